// The chat's attachments controller on its own, against the test cloud over
// TLS: the pending files and the size bound of a chosen one, the removal of
// a chip's entry only while it is still that file, the one multipart
// message with the files that could not be read left out and told, the
// one-file upload of the chat's media, and a controller that goes while its
// request waits.
#include "app/CConfiguracaoGlobal.h"
#include "cloud/ui/AnexosChatPaciente.h"
#include "cloud/ui/TemposNuvem.h"
#include "support/AmbienteTeste.h"
#include "support/nuvem/ServidorNuvemTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

// The multipart parts' names, read as the window's chat tests read them.
#include "ChatPacienteTeste.h"

using namespace ozra::teste;
using chatpaciente::nomesPartes;

namespace {

const QString kEmail = QStringLiteral("anexos@clinica.test");
const QString kSenha = QStringLiteral("senha-anexos");
const QString kUid = QStringLiteral("5e6f7a8b-0000-4000-8000-000000000195");

class AnexosControle : public ::testing::Test {
protected:
    void SetUp() override {
        aplicacao();
        configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
        ASSERT_TRUE(pasta.isValid());
        nuvem = std::make_unique<ServidorNuvemTeste>();
        ASSERT_TRUE(nuvem->ouvindo());
        nuvem->adicionarConta({kEmail, kSenha, QString(), QStringLiteral("Dra. Anexos"), QString()});
        configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoNuvem"), nuvem->base(), false);
    }
    void TearDown() override { configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoNuvem"), QString(), false); }

    /// A file of `tamanho` bytes (sparse), or holding `dados`.
    QString criar(const QString& nome, qint64 tamanho, const QByteArray& dados = QByteArray()) {
        const QString c = QDir(pasta.path()).filePath(nome);
        QFile f(c);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        if (dados.isEmpty())
            EXPECT_TRUE(f.resize(tamanho));
        else
            f.write(dados);
        return c;
    }
    QString rotaAnexos() const { return nuvem->base() + QStringLiteral("/api/v1/Chat/PostEnviaAnexoGrupo/") + kUid; }
    QList<PedidoHttp> pedidosAnexos() const {
        return nuvem->pedidos(QByteArray("/api/v1/Chat/PostEnviaAnexoGrupo/") + kUid.toLatin1());
    }
    ConfiancaCertificadoTeste confianca;
    QTemporaryDir pasta;
    std::unique_ptr<ServidorNuvemTeste> nuvem;
};

// The bound is inclusive and a refused file is named; a file the program
// wrote (the viewer's capture) joins whatever its size; the same file may
// be there twice.
TEST_F(AnexosControle, ChosenFilesUpToTheBoundJoinAndTheOthersAreNamed) {
    const QString pequeno = criar("pequeno.pdf", 10);
    const QString exato = criar("exato.pdf", AnexosChatPaciente::kMaximo);
    const QString grande = criar("grande.pdf", AnexosChatPaciente::kMaximo + 1);
    const QString outroGrande = criar("outro.png", AnexosChatPaciente::kMaximo * 2);
    const QString captura = criar("captura.jpg", AnexosChatPaciente::kMaximo + 10);
    struct Caso {
        QStringList escolhidos;
        QStringList pendentesDepois;
        QStringList recusados;
    } casos[] = {
        {{pequeno, grande, exato}, {pequeno, exato}, {"grande.pdf"}},
        {{outroGrande, grande}, {pequeno, exato}, {"outro.png", "grande.pdf"}},
        {{pequeno}, {pequeno, exato, pequeno}, {}},
        {{}, {pequeno, exato, pequeno}, {}},
    };
    AnexosChatPaciente anexos;
    for (const Caso& c : casos) {
        EXPECT_EQ(anexos.adicionarEscolhidos(c.escolhidos), c.recusados) << c.escolhidos.join(',').toStdString();
        EXPECT_EQ(anexos.pendentes(), c.pendentesDepois);
    }
    anexos.adicionar(captura);
    EXPECT_EQ(anexos.pendentes().last(), captura);
    anexos.limpar();
    EXPECT_TRUE(anexos.pendentes().isEmpty());
}

// A chip's click is queued: by the time it runs the list may have changed,
// and then it removes nothing.
TEST_F(AnexosControle, AnEntryGoesOnlyWhileItStillHoldsThatFile) {
    const QString a = criar("a.txt", 1);
    const QString b = criar("b.txt", 1);
    struct Caso {
        int indice;
        QString caminho;
        bool removido;
        QStringList depois;
    } casos[] = {
        {3, a, false, {a, b, a}},                       // past the end
        {-1, a, false, {a, b, a}},                      // before the start
        {1, a, false, {a, b, a}},                       // another file is there now
        {2, a, true, {a, b}},                           // the second copy goes, the first stays
        {0, a, true, {b}},         {0, a, false, {b}},  // the same click a second time
    };
    AnexosChatPaciente anexos;
    anexos.adicionarEscolhidos({a, b, a});
    for (const Caso& c : casos) {
        EXPECT_EQ(anexos.remover(c.indice, c.caminho), c.removido) << c.indice;
        EXPECT_EQ(anexos.pendentes(), c.depois) << c.indice;
    }
}

// One message: the caption part only when there is one, the parts named by
// each file's place in the list, a file gone from disk left out and told,
// the list itself left to the caller; nothing readable sends nothing.
TEST_F(AnexosControle, ThePendingFilesGoAsOneMessageAndWhatCouldNotBeReadIsTold) {
    const QByteArray pdf = "%PDF-1.4\n%%EOF\n";
    const QString a = criar("laudo.pdf", 0, pdf);
    const QString sumiu = criar("sumiu.txt", 0, "bbb");
    const QString c = criar("c.txt", 0, "ccc");
    AnexosChatPaciente anexos;
    anexos.adicionarEscolhidos({a, sumiu, c});
    ASSERT_TRUE(QFile::remove(sumiu));
    QList<int> progresso;
    QString erro;
    ASSERT_TRUE(anexos.enviarPendentes(
        rotaAnexos(), kEmail, kSenha, QStringLiteral("tres"), [&](int p) { progresso << p; }, &erro))
        << erro.toStdString();
    ASSERT_EQ(pedidosAnexos().size(), 1);
    const PedidoHttp p = pedidosAnexos()[0];
    EXPECT_EQ(nomesPartes(p), QStringList({"email", "senha", "legenda", "arquivo0", "arquivo2"}));
    EXPECT_EQ(nomesPartes(p, true), QStringList({"laudo.pdf", "c.txt"}));
    EXPECT_EQ(ServidorHttpTeste::partes(p).value(3).corpo, pdf);
    EXPECT_EQ(nuvem->arquivos(kUid, "chat"), QStringList({"laudo.pdf", "c.txt"}));
    EXPECT_EQ(anexos.aviso(), QString::fromUtf8("Não enviado(s), não foi possível ler: sumiu.txt"));
    EXPECT_EQ(anexos.pendentes(), QStringList({a, sumiu, c})) << "the caller clears the list after a success";
    ASSERT_FALSE(progresso.isEmpty());
    for (int i = 1; i < progresso.size(); ++i) EXPECT_GT(progresso[i], progresso[i - 1]) << i;
    EXPECT_LE(progresso.last(), 100);

    // No caption, every file read: no caption part and no warning left over.
    anexos.limpar();
    anexos.adicionarEscolhidos({c});
    ASSERT_TRUE(anexos.enviarPendentes(rotaAnexos(), kEmail, kSenha, QString(), {}, &erro));
    ASSERT_EQ(pedidosAnexos().size(), 2);
    EXPECT_EQ(nomesPartes(pedidosAnexos()[1]), QStringList({"email", "senha", "arquivo0"}));
    EXPECT_TRUE(anexos.aviso().isEmpty());

    // Nothing readable: no request, the reason.
    anexos.limpar();
    anexos.adicionar(QDir(pasta.path()).filePath("nunca.txt"));
    erro.clear();
    EXPECT_FALSE(anexos.enviarPendentes(rotaAnexos(), kEmail, kSenha, QString(), {}, &erro));
    EXPECT_EQ(erro, QString::fromUtf8("Não foi possível abrir os arquivos selecionados."));
    EXPECT_EQ(pedidosAnexos().size(), 2);

    // The cloud's refusal: its message, no warning.
    anexos.limpar();
    anexos.adicionarEscolhidos({a, sumiu});
    nuvem->falhar(QByteArray("/api/v1/Chat/PostEnviaAnexoGrupo/") + kUid.toLatin1(), FalhaNuvem::Erro500Message,
                  QString::fromUtf8("Sem espaço no grupo."));
    EXPECT_FALSE(anexos.enviarPendentes(rotaAnexos(), kEmail, kSenha, QString(), {}, &erro));
    EXPECT_EQ(erro, QString::fromUtf8("Sem espaço no grupo."));
    EXPECT_TRUE(anexos.aviso().isEmpty());
}

// The window that holds the controller may close while the request waits:
// the send then reports nothing sent and touches nothing of the controller.
TEST_F(AnexosControle, AControllerGoneWhileItsRequestWaitsReportsNothingSent) {
    const QString a = criar("a.txt", 0, "aaaa");
    const QString sumiu = QDir(pasta.path()).filePath("sumiu.txt");
    auto* anexos = new AnexosChatPaciente;
    anexos->adicionarEscolhidos({a, sumiu});
    nuvem->falhar(QByteArray("/api/v1/Chat/PostEnviaAnexoGrupo/") + kUid.toLatin1(), FalhaNuvem::Lento,
                  QStringLiteral("400"));
    QObject vida;  // the timer goes with the test, however the test ends
    QTimer::singleShot(100, &vida, [&] {
        delete anexos;
        anexos = nullptr;
    });
    QString erro;
    EXPECT_FALSE(anexos->enviarPendentes(rotaAnexos(), kEmail, kSenha, QString(), {}, &erro));
    EXPECT_EQ(anexos, nullptr);
    EXPECT_EQ(nuvem->arquivos(kUid, "chat"), QStringList({"a.txt"})) << "the cloud took the file all the same";
}

// The one-file upload of a position's picture and a voice message: the three
// parts, the file name without quotes, and a file that does not open never
// sent.
TEST_F(AnexosControle, OneFileGoesAsThreePartsAndAFileThatDoesNotOpenIsNotSent) {
    const QByteArray rota = QByteArray("/api/v1/Chat/PostUploadImagemPosicao/") + kUid.toLatin1();
    const QString endereco = nuvem->base() + QString::fromLatin1(rota);
    const QString aspas = criar(QStringLiteral("vista \"frontal\".png"), 0, "PNGDADOS");
    struct Caso {
        QString caminho;
        bool ok;
        QString erro;
        QString nomeEnviado;
    } casos[] = {
        {aspas, true, QString(), QStringLiteral("vista frontal.png")},
        {QDir(pasta.path()).filePath("nunca.png"), false, QStringLiteral("sem arquivo"), QString()},
        {QString(), false, QStringLiteral("sem arquivo"), QString()},
    };
    int esperados = 0;
    for (const Caso& c : casos) {
        QByteArray corpo;
        QString erro;
        EXPECT_EQ(AnexosChatPaciente::enviarArquivoUnico(endereco, c.caminho, kEmail, kSenha,
                                                         QStringLiteral("sem arquivo"), &corpo, &erro),
                  c.ok)
            << c.caminho.toStdString();
        EXPECT_EQ(erro, c.erro);
        if (c.ok) ++esperados;
        ASSERT_EQ(nuvem->pedidos(rota).size(), esperados) << c.caminho.toStdString();
        if (!c.ok) continue;
        const PedidoHttp p = nuvem->pedidos(rota).last();
        EXPECT_EQ(nomesPartes(p), QStringList({"email", "senha", "arquivo"}));
        EXPECT_EQ(nomesPartes(p, true), QStringList({c.nomeEnviado}));
        EXPECT_TRUE(corpo.contains("\"Link\"")) << corpo.constData();
    }
    EXPECT_EQ(nuvem->arquivos(kUid, "posicao"), QStringList({"vista frontal.png"}));
}

}  // namespace
