// The program's video recorder checked from outside: what ffprobe and
// ffmpeg find in the files it writes (frames, size, duration, codec,
// container), frames that come back in the order they went in, and runs
// that fail leaving nothing behind.
#include "platform/video/CCodificadorVideo.h"
#include "platform/video/CGravadorVideo.h"
#include "platform/video/CSessaoGravacao.h"
#include "support/AmbienteTeste.h"
#include "support/LimiteGravacao.h"
#include "support/SondaVideo.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <functional>
#include <memory>

using namespace ozra::video;
using namespace ozra::teste;

namespace {

constexpr int kLargura = 320;
constexpr int kAltura = 64;
constexpr int kBits = 10;

/// A folder of the running test's own.
QString pastaVideos() {
    const QString p = pastaPessoal() + QStringLiteral("/videos/") +
                      QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    QDir().mkpath(p);
    return p;
}

/// A picture that carries its number: ten columns of 32 pixels, white for a
/// bit set, black for a bit clear (lowest bit on the left), which survives
/// lossy coding; `ruido` adds speckles so that the quality shows in the size.
QuadroVideo quadroNumerado(int n, FormatoPixel formato = FormatoPixel::Rgba, bool ruido = false) {
    QuadroVideo q = QuadroVideo::alocar(kLargura, kAltura, formato);
    const int bpp = QuadroVideo::bytesPorPixel(formato);
    for (int y = 0; y < kAltura; ++y)
        for (int x = 0; x < kLargura; ++x) {
            const bool bit = (n >> (x / 32)) & 1;
            std::uint8_t v = bit ? 230 : 20;
            if (ruido)
                v = static_cast<std::uint8_t>(
                    std::clamp(int(v) + int(QRandomGenerator::global()->bounded(60)) - 30, 0, 255));
            std::uint8_t* p = q.dados.data() + y * q.passo + x * bpp;
            p[0] = p[1] = p[2] = v;
            if (bpp == 4) p[3] = 255;
        }
    return q;
}

int numeroDoQuadro(const QImage& cinza) {
    int n = 0;
    for (int b = 0; b < kBits; ++b)
        if (qGray(cinza.pixel(b * 32 + 16, kAltura / 2)) > 128) n |= 1 << b;
    return n;
}

/// A source of numbered pictures that counts what it gave and fails, when
/// asked, at picture `falhaEm`.
class FonteNumerada : public IFonteQuadros {
public:
    int dados = 0;
    int falhaEm = -1;
    int* contador = nullptr;
    bool capturar(QuadroVideo& q, QString& erro) override {
        if (dados == falhaEm) {
            erro = QStringLiteral("the window is gone");
            return false;
        }
        q = quadroNumerado(dados++);
        if (contador) *contador = dados;
        return true;
    }
};

/// Lets the event loop run until `pronto` or `ms` pass.
bool rodarAte(const std::function<bool()>& pronto, int ms) {
    QElapsedTimer t;
    t.start();
    while (!pronto() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return pronto();
}

}  // namespace

// Each kind of file holds exactly the frames handed in, at the size of the
// first, lasting frames / rate; PNG frames are numbered from 0001.
TEST(GravadorVideo, EachKindHoldsEveryFrameAtItsRate) {
    struct Caso {
        const char* nome;
        const char* codec;
        const char* conteiner;
    };
    for (const Caso& k : {Caso{"giro.mp4", "h264", "mp4"}, Caso{"giro.avi", "mpeg4", "avi"}}) {
        SCOPED_TRACE(k.nome);
        const QString arquivo = pastaVideos() + "/" + k.nome;
        CGravadorVideo g;
        CGravadorVideo::Opcoes o;
        o.arquivo = arquivo;
        o.taxa = 20;
        o.qualidade = 80;
        QString erro;
        ASSERT_TRUE(g.iniciar(o, &erro)) << erro.toStdString();
        for (int i = 0; i < 45; ++i) ASSERT_TRUE(g.adicionar(quadroNumerado(i)));
        ASSERT_TRUE(g.concluir(&erro)) << erro.toStdString();
        EXPECT_EQ(g.quadrosEscritos(), 45);
        EXPECT_FALSE(QFileInfo::exists(arquivo + ".parcial"));
        const InfoVideo v = sondarVideo(arquivo);
        ASSERT_TRUE(v.ok) << v.erro.toStdString();
        EXPECT_EQ(v.codec, k.codec);
        EXPECT_TRUE(v.conteiner.contains(k.conteiner)) << v.conteiner.toStdString();
        EXPECT_EQ(v.quadros, 45);
        EXPECT_EQ(v.largura, kLargura);
        EXPECT_EQ(v.altura, kAltura);
        EXPECT_NEAR(v.duracao, 45 / 20.0, 0.051);
    }
    // PNG frames: "<name>_0001.png" and on, lossless.
    const QString png = pastaVideos() + "/quadros.png";
    CGravadorVideo g;
    ASSERT_TRUE(g.iniciar({png, 10, 20, 8}));
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(g.adicionar(quadroNumerado(i, FormatoPixel::Bgra)));
    ASSERT_TRUE(g.concluir());
    for (int i = 1; i <= 12; ++i) {
        const QImage img(pastaVideos() + QStringLiteral("/quadros_%1.png").arg(i, 4, 10, QLatin1Char('0')));
        ASSERT_FALSE(img.isNull()) << i;
        EXPECT_EQ(img.size(), QSize(kLargura, kAltura));
        EXPECT_EQ(numeroDoQuadro(img), i - 1);
        EXPECT_EQ(qGray(img.pixel(16, 5)), ((i - 1) & 1) ? 230 : 20);  // lossless
    }
    EXPECT_FALSE(QFileInfo::exists(pastaVideos() + "/quadros_0013.png"));
    EXPECT_FALSE(QFileInfo::exists(png));
}

// A queue of one picture: the caller waits each time the worker is busy,
// and still every picture reaches the file, in order, none repeated.
TEST(GravadorVideo, AFullQueueMakesTheCallerWaitAndDropsNothing) {
    const QString arquivo = pastaVideos() + "/fila.mp4";
    CGravadorVideo g;
    ASSERT_TRUE(g.iniciar({arquivo, 25, 90, 1}));
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(g.adicionar(quadroNumerado(i)));
    ASSERT_TRUE(g.concluir());
    EXPECT_GT(g.esperasFilaCheia(), 0);
    EXPECT_EQ(g.quadrosRecebidos(), 120);
    const InfoVideo v = sondarVideo(arquivo);
    ASSERT_TRUE(v.ok) << v.erro.toStdString();
    ASSERT_EQ(v.quadros, 120);
    const std::vector<QImage> q = quadrosCinza(arquivo, v.largura, v.altura);
    ASSERT_EQ(q.size(), 120u);
    for (int i = 0; i < 120; ++i) EXPECT_EQ(numeroDoQuadro(q[i]), i) << "frame " << i;
}

// Pictures of another size are scaled to the first; an odd size is made
// even for 4:2:0; pictures read back bottom-up come out upright.
TEST(GravadorVideo, SizesAndRowOrderOfThePictures) {
    const QString arquivo = pastaVideos() + "/tamanhos.mp4";
    CGravadorVideo g;
    ASSERT_TRUE(g.iniciar({arquivo, 10, 90, 4}));
    QuadroVideo impar = QuadroVideo::alocar(101, 51, FormatoPixel::Rgb, true);
    // Bottom-up: the first rows in memory are the picture's bottom, white.
    for (int y = 0; y < 10; ++y) memset(impar.dados.data() + y * impar.passo, 255, impar.passo);
    ASSERT_TRUE(g.adicionar(impar));
    ASSERT_TRUE(g.adicionar(quadroNumerado(3)));
    ASSERT_TRUE(g.concluir());
    const InfoVideo v = sondarVideo(arquivo);
    ASSERT_TRUE(v.ok);
    EXPECT_EQ(v.largura, 100);
    EXPECT_EQ(v.altura, 50);
    EXPECT_EQ(v.quadros, 2);
    const std::vector<QImage> q = quadrosCinza(arquivo, 100, 50);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_GT(qGray(q[0].pixel(50, 47)), 200);  // bottom white
    EXPECT_LT(qGray(q[0].pixel(50, 3)), 40);    // top black
    EXPECT_GT(qGray(q[1].pixel(5, 25)), 128);   // bit 0 of 3, scaled
}

// Quality 0..100 reaches the encoder: a noisy picture costs more bytes at
// a higher quality, for both movie kinds.
TEST(GravadorVideo, QualityReachesTheEncoder) {
    for (const char* ext : {"mp4", "avi"}) {
        SCOPED_TRACE(ext);
        qint64 tamanho[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            const QString arquivo = pastaVideos() + QStringLiteral("/q%1.%2").arg(i).arg(ext);
            CGravadorVideo g;
            ASSERT_TRUE(g.iniciar({arquivo, 10, i == 0 ? 10 : 95, 4}));
            for (int f = 0; f < 10; ++f) ASSERT_TRUE(g.adicionar(quadroNumerado(f, FormatoPixel::Rgba, true)));
            ASSERT_TRUE(g.concluir());
            tamanho[i] = QFileInfo(arquivo).size();
        }
        EXPECT_GT(tamanho[1], 2 * tamanho[0]);
    }
}

// Bad requests are refused with a reason and write nothing; a run that
// gets no frame, or is cancelled, leaves nothing either.
TEST(GravadorVideo, RefusedAndEmptyRunsLeaveNothing) {
    struct Caso {
        const char* nome;
        QString arquivo;
        int taxa;
    };
    const QString p = pastaVideos();
    for (const Caso& k : {Caso{"unknown kind", p + "/a.gif", 10}, Caso{"rate 0", p + "/b.mp4", 0},
                          Caso{"folder missing", p + "/nao/existe/c.mp4", 10}}) {
        SCOPED_TRACE(k.nome);
        CGravadorVideo g;
        QString erro;
        EXPECT_FALSE(g.iniciar({k.arquivo, k.taxa, 50, 4}, &erro));
        EXPECT_FALSE(erro.isEmpty());
        EXPECT_FALSE(g.gravando());
        EXPECT_FALSE(g.adicionar(quadroNumerado(0)));
    }
    {
        CGravadorVideo g;
        ASSERT_TRUE(g.iniciar({p + "/vazio.mp4", 10, 50, 4}));
        QString erro;
        EXPECT_FALSE(g.concluir(&erro));
        EXPECT_FALSE(erro.isEmpty());
    }
    {
        CGravadorVideo g;
        ASSERT_TRUE(g.iniciar({p + "/cancelado.mp4", 10, 50, 4}));
        ASSERT_TRUE(g.adicionar(quadroNumerado(0)));
        g.cancelar();
    }
    {
        CGravadorVideo g;
        ASSERT_TRUE(g.iniciar({p + "/cancelado.png", 10, 50, 4}));
        ASSERT_TRUE(g.adicionar(quadroNumerado(0)));
        ASSERT_TRUE(g.adicionar(quadroNumerado(1)));
        g.cancelar();
    }
    EXPECT_EQ(QDir(p).entryList(QDir::Files), QStringList());
}

// A disk that fills up mid-way: the run fails with the reason, the partial
// file goes, and the older video of that name is still whole.
TEST(GravadorVideo, AFullDiskKeepsTheOlderVideo) {
    const QString arquivo = pastaVideos() + "/cheio.mp4";
    {
        CGravadorVideo g;
        ASSERT_TRUE(g.iniciar({arquivo, 10, 90, 4}));
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(g.adicionar(quadroNumerado(i)));
        ASSERT_TRUE(g.concluir());
    }
    const QByteArray antes = lerArquivo(arquivo);
    ASSERT_FALSE(antes.isEmpty());
    CGravadorVideo g;
    ASSERT_TRUE(g.iniciar({arquivo, 10, 100, 2}));
    bool falhou = false;
    {
        LimiteGravacao limite(20000);
        for (int i = 0; i < 200 && !falhou; ++i) falhou = !g.adicionar(quadroNumerado(i, FormatoPixel::Rgba, true));
        QString erro;
        EXPECT_FALSE(g.concluir(&erro));
        EXPECT_FALSE(erro.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(arquivo + ".parcial"));
    EXPECT_EQ(lerArquivo(arquivo), antes);
}

// The recording session over a source grabbed at its rate: the stop marker
// ends it and goes; every picture taken is in the file, in order, none
// lost or repeated.
TEST(SessaoGravacao, ANumberingSourceComesBackInOrderUntilTheMarker) {
    aplicacao();
    const QString arquivo = pastaVideos() + "/tela.mp4";
    const QString marcador = pastaVideos() + "/video.quz";
    gravarArquivo(marcador, "");  // stale: removed at the start
    CSessaoGravacao s;
    int dados = 0;
    auto fonte = std::make_unique<FonteNumerada>();
    fonte->contador = &dados;
    bool encerrada = false, ok = false;
    QObject::connect(&s, &CSessaoGravacao::encerrada, [&](bool b, QString, QString) {
        encerrada = true;
        ok = b;
    });
    QString erro;
    ASSERT_TRUE(s.iniciar(std::move(fonte), arquivo, 25, 80, marcador, &erro)) << erro.toStdString();
    EXPECT_FALSE(QFileInfo::exists(marcador));
    EXPECT_EQ(dados, 1);  // the first picture at once
    // The worker opens the file at the first picture.
    EXPECT_TRUE(rodarAte([&] { return QFileInfo(s.arquivoParcial()).size() > 0; }, 3000));
    rodarAte([&] { return dados >= 25; }, 5000);
    gravarArquivo(marcador, "");
    ASSERT_TRUE(rodarAte([&] { return encerrada; }, 3000));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(QFileInfo::exists(marcador));
    EXPECT_FALSE(s.gravando());
    const InfoVideo v = sondarVideo(arquivo);
    ASSERT_TRUE(v.ok) << v.erro.toStdString();
    EXPECT_EQ(v.quadros, dados);
    const std::vector<QImage> q = quadrosCinza(arquivo, v.largura, v.altura);
    ASSERT_EQ(static_cast<int>(q.size()), dados);
    for (int i = 0; i < dados; ++i) EXPECT_EQ(numeroDoQuadro(q[i]), i) << "frame " << i;
}

// A source that fails mid-way ends the recording with its reason and
// leaves no file; one that fails at once never starts.
TEST(SessaoGravacao, ASourceThatFailsLeavesNoFile) {
    aplicacao();
    const QString arquivo = pastaVideos() + "/falha.mp4";
    CSessaoGravacao s;
    auto fonte = std::make_unique<FonteNumerada>();
    fonte->falhaEm = 8;
    QString motivo;
    bool encerrada = false, ok = true;
    QObject::connect(&s, &CSessaoGravacao::encerrada, [&](bool b, QString, QString m) {
        encerrada = true;
        ok = b;
        motivo = m;
    });
    ASSERT_TRUE(s.iniciar(std::move(fonte), arquivo, 50, 80, QString()));
    ASSERT_TRUE(rodarAte([&] { return encerrada; }, 5000));
    EXPECT_FALSE(ok);
    EXPECT_EQ(motivo, QStringLiteral("the window is gone"));
    EXPECT_EQ(s.ultimoErro(), motivo);
    EXPECT_FALSE(QFileInfo::exists(arquivo));
    EXPECT_FALSE(QFileInfo::exists(arquivo + ".parcial"));

    auto morta = std::make_unique<FonteNumerada>();
    morta->falhaEm = 0;
    QString erro;
    EXPECT_FALSE(s.iniciar(std::move(morta), arquivo, 25, 80, QString(), &erro));
    EXPECT_EQ(erro, QStringLiteral("the window is gone"));
    EXPECT_EQ(QDir(pastaVideos()).entryList(QDir::Files), QStringList());
}

// A source that announces its pictures (a render window at the end of each
// render) gives one frame per announcement, none at the start, and is not
// grabbed by the timer.
TEST(SessaoGravacao, AnAnnouncingSourceGivesOneFramePerAnnouncement) {
    aplicacao();
    struct FonteAvisa : FonteNumerada {
        std::function<void()>* saida = nullptr;
        bool avisarQuadros(std::function<void()> a) override {
            *saida = std::move(a);
            return true;
        }
    };
    std::function<void()> avisar;
    auto fonte = std::make_unique<FonteAvisa>();
    fonte->saida = &avisar;
    CSessaoGravacao s;
    const QString arquivo = pastaVideos() + "/renders.mp4";
    ASSERT_TRUE(s.iniciar(std::move(fonte), arquivo, 25, 80, QString()));
    rodarAte([] { return false; }, 200);  // the timer would have given several
    for (int i = 0; i < 9; ++i) avisar();
    ASSERT_TRUE(s.parar());
    const InfoVideo v = sondarVideo(arquivo);
    ASSERT_TRUE(v.ok);
    EXPECT_EQ(v.quadros, 9);  // one per render, none at the start
}
