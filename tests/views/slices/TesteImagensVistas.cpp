// Pictures placed into the study's views: where each image type lands, the
// picture view's row at real size, the landmark fit of a radiograph, files
// dropped on a pane, and pictures from outside that are damaged.

#include "EstudoVistas.h"
#include "support/PngTeste.h"

#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/Geometria.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "app/Traducao.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CPontosPST.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/FiltrosImagem.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <vtkImageActor.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace ozra::teste;

namespace {

class ImagensVistas : public ::testing::Test {
protected:
    void SetUp() override {
        antes = CInteracaoUsuario::instalar(&roteiro);
        pasta = pastaPessoal() + QStringLiteral("/imagens-vistas-") +
                QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        QDir(pasta).removeRecursively();
        QDir().mkpath(pasta);
    }
    void TearDown() override { CInteracaoUsuario::instalar(antes); }

    /// A picture of `w` x `h` pixels (left half red, right half blue) at
    /// `dpm` dots per metre (0: none written).
    QString foto(const QString& nome, int w, int h, int dpm = 0) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QPainter(&img).fillRect(0, 0, w / 2, h, Qt::red);
        if (dpm > 0) {
            img.setDotsPerMeterX(dpm);
            img.setDotsPerMeterY(dpm);
        }
        const QString c = pasta + QLatin1Char('/') + nome;
        EXPECT_TRUE(img.save(c));
        return c;
    }
    /// The PNG at `caminho` without its physical-size chunk.
    static QString semResolucao(const QString& caminho) {
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray d = f.readAll();
        f.close();
        const int i = d.indexOf("pHYs");
        EXPECT_GT(i, 4);
        if (i > 4) d.remove(i - 4, 4 + 4 + 9 + 4);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(d);
        return caminho;
    }
    /// The last element added, when it holds an image actor.
    static vtkImageActor* ultimaImagem(EstudoVistas& e) {
        CAtor* a = e.estudo.elementos->ultimo;
        return a ? vtkImageActor::SafeDownCast(a->prop) : nullptr;
    }
    QStringList mensagens() {
        QStringList r;
        for (const auto& m : roteiro.mostradas) r << m.texto;
        roteiro.mostradas.clear();
        return r;
    }

    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* antes = nullptr;
    QString pasta;
};

TEST_F(ImagensVistas, EachImageTypeLandsInItsPaneAndViewWithItsPlacement) {
    EstudoVistas e({1, 2, 3, 101, 103});
    const QString c = foto(QStringLiteral("foto.png"), 128, 64);
    const double zmax = e.estudo.limites[5], ymax = e.estudo.limites[3];
    struct Caso {
        int tipo, lado;
        CCorte2d* vista;
        double x, y, z;  // position, NaN where the type keeps the actor's
        double escala;
    };
    const double nan = std::nan("");
    // s = xmax / width: the 128-pixel picture (127 units between its first
    // and last pixel centres) over the 63 mm study.
    const double s = e.estudo.limites[1] / 127.0;
    const Caso casos[] = {
        {1, 3, e.cortes->axial, 0, 0, zmax + 1, 0.17402},
        {2, 103, e.cortes->buscarCorte(103), 0, 0.5 * zmax, 0, 0.17402},
        {3, 1, e.cortes->coronal, nan, ymax + 1, zmax + 1, s},
        {4, 101, e.cortes->buscarCorte(101), nan, ymax + 1, zmax + 1, s},
        {5, 2, e.cortes->sagital, 0, nan, zmax - 1, s},
        {6, 4, nullptr, 0, nan, zmax - 1, 0.3},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.tipo);
        ASSERT_TRUE(e.estudo.AbrirImagem(QFile::encodeName(c).constData(), k.tipo, false, false));
        vtkImageActor* a = ultimaImagem(e);
        ASSERT_TRUE(a);
        EXPECT_EQ(e.estudo.elementos->ultimo->lado, k.lado);
        EXPECT_EQ(e.estudo.elementos->ultimo->nome, c);
        if (k.vista) {
            EXPECT_TRUE(k.vista->renderer->HasViewProp(a));
        }
        const double* p = a->GetPosition();
        const double esperado[3] = {k.x, k.y, k.z};
        for (int i = 0; i < 3; ++i)
            if (!std::isnan(esperado[i])) {
                EXPECT_NEAR(p[i], esperado[i], 1e-9) << i;
            }
        EXPECT_NEAR(a->GetScale()[0], k.escala, 1e-9);
        if (k.tipo == 1) {
            EXPECT_EQ(e.estudo.atorImagem1.Get(), a);
        }
        if (k.tipo == 2) {
            EXPECT_EQ(e.estudo.atorImagem2.Get(), a);
        }
    }
    // Placing the study's own pictures is no change of the case.
    EXPECT_FALSE(e.estudo.alterado);
    // Without its view, type 2 places nothing.
    EstudoVistas sem({1, 2, 3});
    const int antes = sem.estudo.elementos->elementos.size();
    EXPECT_FALSE(sem.estudo.AbrirImagem(QFile::encodeName(c).constData(), 2, false, false));
    EXPECT_EQ(sem.estudo.elementos->elementos.size(), antes);
    // Hidden on request.
    ASSERT_TRUE(sem.estudo.AbrirImagem(QFile::encodeName(c).constData(), 1, false, true));
    EXPECT_FALSE(ultimaImagem(sem)->GetVisibility());
    EXPECT_EQ(sem.estudo.elementos->ultimo->status, 1);
}

TEST_F(ImagensVistas, PicturesOfThePictureViewStandSideBySideAtTheirRealSize) {
    EstudoVistas e({1, 2, 3});
    // The picture view shows a picture of its own, an element of the view
    // too: placed pictures start right of it.
    const QString fundo = foto(QStringLiteral("fundo.png"), 8, 8);
    auto janela = vtkSmartPointer<vtkRenderWindow>::New();
    janela->OffScreenRenderingOn();
    e.janelas << janela;
    e.cortes->adicionarCorteNomeado(janela, QFile::encodeName(fundo).constData());
    ASSERT_TRUE(e.cortes->buscarCorte(500));
    // 1000 pixels at 3937 dots per metre: 254 mm.
    const QString a = foto(QStringLiteral("a.png"), 1000, 20, 3937);
    ASSERT_TRUE(e.estudo.AbrirImagem(QFile::encodeName(a).constData(), 7, false, false));
    const double* b = ultimaImagem(e)->GetBounds();
    EXPECT_NEAR(b[1] - b[0], 254.0, 0.5);
    ASSERT_TRUE(e.cortes->buscarCorte(500)->imagemFoto());
    const double proprio = e.cortes->buscarCorte(500)->imagemFoto()->GetBounds()[1];
    EXPECT_GT(proprio, 0);
    EXPECT_NEAR(b[0], proprio, 0.5);
    const double direita = b[1];
    const QString b2 = foto(QStringLiteral("b.png"), 100, 20, 3937);
    ASSERT_TRUE(e.estudo.AbrirImagem(QFile::encodeName(b2).constData(), 7, false, false));
    EXPECT_NEAR(ultimaImagem(e)->GetPosition()[0], direita, 1e-9);
    EXPECT_EQ(e.estudo.elementos->ultimo->lado, 500);
    // A picture that states no resolution keeps one unit per pixel (Qt
    // writes one into every PNG: the chunk is taken out).
    const QString c = semResolucao(foto(QStringLiteral("c.png"), 50, 20));
    ASSERT_TRUE(e.estudo.AbrirImagem(QFile::encodeName(c).constData(), 7, false, false));
    EXPECT_DOUBLE_EQ(ultimaImagem(e)->GetScale()[0], 1.0);
    // Without the picture view nothing is placed.
    EstudoVistas sem({1, 2, 3});
    EXPECT_FALSE(sem.estudo.AbrirImagem(QFile::encodeName(c).constData(), 7, false, false));
}

TEST_F(ImagensVistas, TheResolutionIsWhatThePictureFileStates) {
    const auto escrever = [&](const QString& nome, int dpm) {
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(Qt::gray);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        const QString c = pasta + QLatin1Char('/') + nome;
        EXPECT_TRUE(img.save(c));
        return c;
    };
    const auto unidadeJfif = [](const QString& c, char unidade) {
        QByteArray d = lerArquivo(c);
        const int i = d.indexOf(QByteArray("JFIF\0", 5));
        EXPECT_GT(i, 0);
        if (i > 0) d[i + 7] = unidade;
        gravarArquivo(c, d);
        return c;
    };
    const QByteArray png = lerArquivo(escrever(QStringLiteral("base.png"), 3937));
    const struct {
        QString arquivo;
        int esperado;
    } casos[] = {
        {escrever(QStringLiteral("a.png"), 11811), 11811},
        {semResolucao(escrever(QStringLiteral("b.png"), 11811)), 0},
        {escrever(QStringLiteral("c.jpg"), 11811), 11811},  // 300 dots per inch
        {unidadeJfif(escrever(QStringLiteral("d.jpg"), 11811), 0), 0},
        {unidadeJfif(escrever(QStringLiteral("e.jpg"), 11811), 2), 300 * 100},  // then read as per centimetre
        // Cut inside the header, garbage, nothing: no resolution, no fault.
        {[&] {
             gravarArquivo(pasta + "/f.png", png.left(40));
             return pasta + "/f.png";
         }(),
         0},
        {[&] {
             gravarArquivo(pasta + "/g.png", QByteArray("\x89PNG\r\n\x1a\n\xff\xff\xff\xffpHYs", 16));
             return pasta + "/g.png";
         }(),
         0},
        {[&] {
             gravarArquivo(pasta + "/h.jpg", QByteArray("\xff\xd8\xff\xe0\x00\x01", 6));
             return pasta + "/h.jpg";
         }(),
         0},
        {pasta + QStringLiteral("/nada.png"), 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(filtrosImagem::pontosPorMetro(QFile::encodeName(c.arquivo).constData()), c.esperado)
            << c.arquivo.toStdString();
    EXPECT_EQ(filtrosImagem::pontosPorMetro(nullptr), 0);
}

TEST_F(ImagensVistas, ARadiographIsFittedOntoTheStudysLandmarks) {
    EstudoVistas e({1, 2, 3});
    const QString c = foto(QStringLiteral("rx.jpg"), 64, 64);
    // Study landmarks A (35) and B (39): 20 mm apart along x; the same marked
    // on the picture, C (676) and D (677): 10 units apart along y.
    const struct {
        int id;
        double x, y;
    } marcos[] = {{39, 30, 10}, {35, 10, 10}, {676, 2, 3}, {677, 2, 13}};  // 35 second: its index is not its id
    for (const auto& m : marcos) {
        auto* d = new Ponto();
        d->id = m.id;
        e.estudo.dados->pontos()->lista << d;
        auto* r = new RegistroPonto();
        r->id = m.id;
        definirPonto(r, m.x, m.y, 5);
        e.estudo.pontos->lista1 << r;
    }
    ASSERT_TRUE(e.estudo.AbrirImagem(QFile::encodeName(c).constData(), 1, false, false));
    vtkImageActor* a = ultimaImagem(e);
    ASSERT_TRUE(a);
    const double s = 20.0 / 10.0;
    EXPECT_NEAR(a->GetScale()[0], s, 1e-9);
    EXPECT_NEAR(a->GetPosition()[0], 0 - (s * 2 - 10), 1e-9);
    EXPECT_NEAR(a->GetPosition()[1], 0 - (s * 3 - 10), 1e-9);
    EXPECT_NEAR(a->GetPosition()[2], e.estudo.limites[5] + 1, 1e-9);
    // Turned by the angle between the two lines (the program's angle
    // convention), about z only.
    const double giro = anguloLinhaGraus(2, 3, 2, 13) - anguloLinhaGraus(10, 10, 30, 10);
    ASSERT_NE(std::fmod(giro, 360.0), 0.0);
    EXPECT_NEAR(std::remainder(a->GetOrientation()[2] - giro, 360.0), 0.0, 1e-6);
    EXPECT_NEAR(a->GetOrientation()[0], 0.0, 1e-9);
    EXPECT_NEAR(a->GetOrientation()[1], 0.0, 1e-9);
    // Landmark 35 became the current marked point: the slices cross there.
    EXPECT_EQ(e.cortes->pontoAtual, 1);
    EXPECT_NEAR(e.cortes->centroCortes().x, 10, 1e-9);
    EXPECT_EQ(e.estudo.atorImagem1.Get(), a);
    qDeleteAll(e.estudo.pontos->lista1);
    e.estudo.pontos->lista1.clear();
}

TEST_F(ImagensVistas, DamagedOrForeignPicturesAreRefusedWithAMessageAndAddNothing) {
    EstudoVistas e({1, 2, 3});
    const QString boa = foto(QStringLiteral("boa.png"), 64, 64);
    QByteArray dados;
    {
        QFile f(boa);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        dados = f.readAll();
    }
    const auto gravar = [&](const QString& nome, const QByteArray& conteudo) {
        const QString c = pasta + QLatin1Char('/') + nome;
        QFile f(c);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return c;
    };
    const QString casos[] = {
        gravar(QStringLiteral("cortada.png"), dados.left(dados.size() / 3)),
        gravar(QStringLiteral("lixo.jpg"), QByteArray(4096, '\x5a')),
        gravar(QStringLiteral("cabecalho.jpeg"), QByteArray("\xff\xd8\xff\xe0", 4) + QByteArray(40, '\0')),
        gravar(QStringLiteral("vazia.png"), QByteArray()),
        gravar(QStringLiteral("texto.txt"), QByteArray("nada")),
        pasta + QStringLiteral("/nao-existe.png"),
    };
    // Qt's JPEG reader says what is wrong with the file.
    AvisoEsperado jpeg(QStringLiteral("JPEG"));
    mensagens();
    const int n = e.estudo.elementos->elementos.size();
    const int fases = e.estudo.dados->fases()->fases.size();
    for (const QString& c : casos) {
        SCOPED_TRACE(c.toStdString());
        EXPECT_FALSE(e.estudo.AbrirImagem(QFile::encodeName(c).constData(), 1, false, false));
        QStringList m = mensagens();
        ASSERT_EQ(m.size(), 1);
        EXPECT_TRUE(m.first().contains(c));
        // Dropped on a pane: no element and no phase either.
        e.estudo.adicionarImagem(c, 2);
        m = mensagens();
        ASSERT_EQ(m.size(), 1);
        EXPECT_TRUE(m.first().contains(c));
        EXPECT_EQ(e.estudo.elementos->elementos.size(), n);
        EXPECT_EQ(e.estudo.dados->fases()->fases.size(), fases);
    }
}

namespace {

/// The peak resident memory of this process in kB (VmHWM), or the current
/// one (VmRSS).
long memoriaKb(const char* campo) {
    const QList<QByteArray> linhas = lerArquivo(QStringLiteral("/proc/self/status")).split('\n');
    for (const QByteArray& l : linhas)
        if (l.startsWith(campo)) return l.mid(int(std::strlen(campo))).trimmed().split(' ').first().toLong();
    return -1;
}

}  // namespace

TEST_F(ImagensVistas, HostilePicturesAreRefusedFromTheirHeaderWithAMessageAndAddNothing) {
    EstudoVistas e({1, 2, 3});
    const QByteArray png = lerArquivo(foto(QStringLiteral("base.png"), 64, 48));
    const QByteArray jpeg = lerArquivo(foto(QStringLiteral("base.jpg"), 256, 192));
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    // A PNG whose header claims 100 000 x 100 000 RGB pixels: a sound
    // header (valid CRC), a few bytes of pixels.
    const QByteArray pngEnorme = ozra::teste::pngEnorme(100000, 100000);
    // A JPEG whose frame header claims 65 000 x 65 000.
    QByteArray jpegEnorme = jpeg;
    const int sof = jpegEnorme.indexOf(QByteArray("\xff\xc0", 2));
    ASSERT_GT(sof, 0);
    qToBigEndian(quint16(65000), reinterpret_cast<uchar*>(jpegEnorme.data() + sof + 5));
    qToBigEndian(quint16(65000), reinterpret_cast<uchar*>(jpegEnorme.data() + sof + 7));
    QImage pequena(8, 8, QImage::Format_RGB32);
    pequena.fill(Qt::green);
    const QString bmp = pasta + QStringLiteral("/foto.BMP");
    ASSERT_TRUE(pequena.save(bmp, "BMP"));
    const QString tiff = pasta + QStringLiteral("/foto.tif");
    gravarArquivo(tiff, QByteArray("II*\0\x08\0\0\0", 8) + QByteArray(64, '\0'));
    const QString danificada = textoIdioma(QStringLiteral("danificada"), QStringLiteral("damaged"));
    const QString grande = textoIdioma(QStringLiteral("grande demais"), QStringLiteral("too large"));
    const QString conteudo = textoIdioma(QStringLiteral("como o nome diz"), QStringLiteral("as its name says"));
    const QString vazio = textoIdioma(QStringLiteral("vazio"), QStringLiteral("empty"));
    const QString tipo = textoIdioma(QStringLiteral("PNG e JPEG"), QStringLiteral("PNG and JPEG"));
    const auto gravar = [&](const QString& nome, const QByteArray& d) {
        gravarArquivo(pasta + QLatin1Char('/') + nome, d);
        return pasta + QLatin1Char('/') + nome;
    };
    const struct {
        QString arquivo, motivo;
        bool enorme;
    } casos[] = {
        {gravar(QStringLiteral("cortada.png"), png.left(png.size() - 30)), danificada, false},
        {gravar(QStringLiteral("cortada.jpg"), jpeg.left(jpeg.size() * 2 / 3)), danificada, false},
        {gravar(QStringLiteral("so-cabecalho.jpg"), jpeg.left(jpeg.indexOf(QByteArray("\xff\xda", 2)))), danificada,
         false},
        {gravar(QStringLiteral("enorme.png"), pngEnorme), grande, true},
        {gravar(QStringLiteral("enorme.jpg"), jpegEnorme), grande, true},
        {gravar(QStringLiteral("png-de-nome.jpg"), png), conteudo, false},
        {gravar(QStringLiteral("zero.png"), QByteArray()), vazio, false},
        {bmp, tipo, false},
        {tiff, tipo, false},
        {gravar(QStringLiteral("texto.png"), QByteArray("isto e um texto, nao uma imagem\n")), conteudo, false},
    };
    QDir().mkpath(QFileInfo(configuracaoGlobal()->caminhoLog()).absolutePath());
    QFile::remove(configuracaoGlobal()->caminhoLog());
    mensagens();
    const int n = e.estudo.elementos->elementos.size();
    const int fases = e.estudo.dados->fases()->fases.size();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        // The peak is measured from here (clearing the counts resets it).
        {
            QFile limpar(QStringLiteral("/proc/self/clear_refs"));
            ASSERT_TRUE(limpar.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            limpar.write("5");
        }
        const long antes = memoriaKb("VmRSS:");
        EXPECT_FALSE(e.estudo.AbrirImagem(QFile::encodeName(c.arquivo).constData(), 1, false, false));
        e.estudo.adicionarImagem(c.arquivo, 3);
        const long pico = memoriaKb("VmHWM:");
        if (c.enorme) {
            ASSERT_GT(antes, 0);
            EXPECT_LT(pico - antes, 64 * 1024);
        }
        const QStringList m = mensagens();
        ASSERT_EQ(m.size(), 2);
        for (const QString& t : m) {
            EXPECT_TRUE(t.contains(c.arquivo)) << t.toStdString();
            EXPECT_TRUE(t.contains(c.motivo)) << t.toStdString();
        }
        EXPECT_EQ(e.estudo.elementos->elementos.size(), n);
        EXPECT_EQ(e.estudo.dados->fases()->fases.size(), fases);
    }
    // BMP and TIFF are refused by their extension, which the log names.
    const QString log = QString::fromUtf8(lerArquivo(configuracaoGlobal()->caminhoLog()));
    for (const QString& c : {bmp, tiff})
        EXPECT_TRUE(log.contains(QStringLiteral("filtrosImagem::abreArqImg extensao nao suportada=") + c.toLower()))
            << c.toStdString();
    // A sound picture still opens after them.
    EXPECT_TRUE(e.estudo.AbrirImagem(QFile::encodeName(pasta + "/base.png").constData(), 1, false, false));
}

TEST_F(ImagensVistas, APictureWithAPropertyFileKeepsThatPlacementAndOnlyItsViewIsDrawn) {
    EstudoVistas e({1, 2, 3});
    const QString c = foto(QStringLiteral("com-prop.png"), 40, 30);
    // The property file of a picture placed elsewhere, as saving the case
    // writes it.
    auto outro = vtkSmartPointer<vtkImageActor>::New();
    outro->SetPosition(7, 8, 9);
    outro->SetOrientation(0, 0, 30);
    outro->SetScale(0.5, 0.5, 0.5);
    CAtor modelo;
    modelo.prop = outro;
    ASSERT_TRUE(CListaElementos::salvarProp(c, modelo));
    int renders[3] = {0, 0, 0};  // coronal, sagittal, axial windows
    AoRenderizar r0(e.janelas[0], [&] { ++renders[0]; });
    AoRenderizar r1(e.janelas[1], [&] { ++renders[1]; });
    AoRenderizar r2(e.janelas[2], [&] { ++renders[2]; });
    ASSERT_TRUE(e.estudo.AbrirImagem(QFile::encodeName(c).constData(), 1, false, false));
    vtkImageActor* a = ultimaImagem(e);
    ASSERT_TRUE(a);
    EXPECT_NEAR(a->GetPosition()[0], 7, 1e-3);
    EXPECT_NEAR(a->GetPosition()[2], 9, 1e-3);
    EXPECT_NEAR(a->GetOrientation()[2], 30, 1e-3);
    EXPECT_NEAR(a->GetScale()[0], 0.5, 1e-3);
    EXPECT_EQ(renders[0], 0);
    EXPECT_EQ(renders[1], 0);
    EXPECT_GE(renders[2], 1);
    // Without the file, the type's own placement.
    ASSERT_TRUE(QFile::remove(c + QStringLiteral(".prop")));
    ASSERT_TRUE(e.estudo.AbrirImagem(QFile::encodeName(c).constData(), 1, false, false));
    EXPECT_NEAR(ultimaImagem(e)->GetScale()[0], 0.17402, 1e-9);
    EXPECT_NEAR(ultimaImagem(e)->GetPosition()[2], e.estudo.limites[5] + 1, 1e-9);
}

TEST_F(ImagensVistas, AFileDroppedOnAPaneBecomesItsTypeAndIsRecordedInANewPhase) {
    EstudoVistas e({1, 2, 3});
    const QString c = foto(QStringLiteral("lateral.jpg"), 40, 30);
    const struct { int lado, tipo, ladoElemento; } casos[] = {{2, 5, 2}, {1, 3, 1}, {3, 1, 3}, {4, 1, 3}, {0, 1, 3}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.lado);
        const int fases = e.estudo.dados->fases()->fases.size();
        e.estudo.adicionarImagem(c, k.lado);
        ASSERT_TRUE(ultimaImagem(e));
        EXPECT_EQ(e.estudo.elementos->ultimo->lado, k.ladoElemento);
        const QList<CFases*>& lista = e.estudo.dados->fases()->fases;
        ASSERT_EQ(lista.size(), fases + 1);
        CFases* nova = lista.last();
        EXPECT_EQ(nova->textoDescricao(), QStringLiteral("Arquivos"));
        EXPECT_EQ(e.estudo.faseAtual, nova);
        EXPECT_EQ(nova->tipoElemento, 5);
        EXPECT_EQ(nova->elemento, k.tipo);
        EXPECT_EQ(nova->textoArquivo(), c);
        EXPECT_FALSE(e.cortes->faseSemEstado);
        // A picture the user adds changes the case.
        EXPECT_TRUE(e.estudo.alterado);
        e.estudo.alterado = false;
    }
    // A DICOM file is no picture: it opens as the second volume of the 3D
    // view, with no phase and no picture element; this one cannot be read,
    // which the user is told.
    CVolume3d vista{&e.estudo};
    e.estudo.volume3d = &vista;
    mensagens();
    const int fases = e.estudo.dados->fases()->fases.size();
    ASSERT_FALSE(e.estudo.mapperVolume2);
    e.estudo.adicionarImagem(pasta + QStringLiteral("/Corte.DCM"), 2);
    EXPECT_EQ(e.estudo.dados->fases()->fases.size(), fases);
    for (const CAtor* a : e.estudo.elementos->elementos) EXPECT_NE(a->nome, pasta + QStringLiteral("/Corte.DCM"));
    EXPECT_FALSE(e.estudo.mapperVolume2) << "a file that cannot be read makes no second volume";
    const QStringList m = mensagens();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m.first().contains(QStringLiteral("Corte.DCM")));
    e.estudo.volume3d = nullptr;
}

}  // namespace
