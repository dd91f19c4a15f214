// The help menu's support requests against a support service on 127.0.0.1
// started here: the screens photographed, the upload's two form parts and
// query, the request page (recorded by the desktop seam) with the answer,
// the limits of a service that is missing or never answers; the clinic
// logo's reply, the update check from the Help menu and the start-up
// check's offer (screenshots under build/screenshots/updates/).
#include "ApoioPaineis.h"
#include "CliqueMenu.h"
#include "DesktopGravado.h"
#include "app/AreaTrabalho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/IdentificacaoInstalacao.h"
#include "mainwindow/ui/MarcadorBeta.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "mainwindow/ui/TelasSuporte.h"
#include "support/AtualizacaoFalsa.h"
#include "support/ServidorHttpTeste.h"
#include "ui_QUZ3dView.h"
#include "web/EnvioArquivo.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QUrlQuery>

using namespace ozra::teste;

namespace {

/// Two screens, 1920 and 1280 pixels wide, each grab a plain picture of
/// its own colour; the grabbed rectangles are kept.
struct DuasTelas {
    QList<QRect> capturas;
    TelasSuporte anterior;
    DuasTelas() {
        TelasSuporte t;
        t.tamanhos = [] { return QList<QSize>{QSize(1920, 1080), QSize(1280, 1024)}; };
        t.capturar = [this](const QRect& area) {
            capturas << area;
            QPixmap p(area.size());
            p.fill(area.x() == 0 ? Qt::red : Qt::blue);
            return p;
        };
        anterior = instalarTelasSuporte(t);
    }
    ~DuasTelas() { instalarTelasSuporte(anterior); }
};

struct JanelaSuporte {
    CConfiguracaoGlobal* c = prepararPaineis();
    RoteiroInstalado r;
    Desktop desktop;
    DuasTelas telas;
    ServidorHttpTeste servidor;
    QUZ3dView j;
    JanelaSuporte() {
        c->gravarValor(QStringLiteral("EnderecoServicoDados"), servidor.base(), false);
        EXPECT_TRUE(mostrarJanela(j));
    }
    QString tela(int n) const { return QDir(QUZ3dView::pastaSuporte()).filePath(QStringLiteral("tela%1.jpg").arg(n)); }
    int mensagens() const { return r.roteiro.mostradas.size(); }
};

QByteArray png(const QSize& tamanho, Qt::GlobalColor cor) {
    QImage im(tamanho, QImage::Format_RGB32);
    im.fill(cor);
    QByteArray b;
    QBuffer buffer(&b);
    buffer.open(QIODevice::WriteOnly);
    im.save(&buffer, "PNG");
    return b;
}

}  // namespace

TEST(Suporte, TheRequestPhotographsEveryScreenUploadsTheFirstAndOpensThePageWithItsAnswer) {
    JanelaSuporte w;
    // An answer with the query's own delimiters: it travels as one value.
    const QString resposta = QString::fromUtf8("id=42&x=1 + ç#fim");
    w.servidor.responderPadrao(RespostaRoteiro::texto(200, resposta.toUtf8()));
    ASSERT_TRUE(clicarMenu(w.j, QStringLiteral("menuAjuda"), QStringLiteral("actionSolicitar_Suporte")));

    // Each screen from the sum of the widths before it.
    EXPECT_EQ(w.telas.capturas, (QList<QRect>{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)}));
    const QImage primeira(w.tela(1)), segunda(w.tela(2));
    EXPECT_EQ(primeira.size(), QSize(1920, 1080));
    EXPECT_EQ(segunda.size(), QSize(1280, 1024));
    EXPECT_GT(qRed(primeira.pixel(10, 10)), 200);
    EXPECT_GT(qBlue(segunda.pixel(10, 10)), 200);

    // The installation's identifier: made once, kept in the settings.
    const QString id = w.c->valor(QStringLiteral("IdentificadorInstalacao"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(QSettings(w.c->caminhoIni, QSettings::IniFormat).value(w.c->grupo + "/IdentificadorInstalacao"), id);

    ASSERT_EQ(w.servidor.pedidos().size(), 1);
    const PedidoHttp envio = w.servidor.pedidos().first();
    EXPECT_EQ(envio.metodo, "POST");
    EXPECT_EQ(envio.alvo, "/cli/p/upload.aspx?maquina=" + id.toLatin1() + "&f=novo&t=1");
    const QList<ParteFormulario> partes = ServidorHttpTeste::partes(envio);
    ASSERT_EQ(partes.size(), 2) << envio.corpo.left(300).toStdString();
    EXPECT_EQ(partes[0].disposicao, "form-data; name=\"name\"");
    EXPECT_EQ(partes[0].corpo, "toto");
    EXPECT_EQ(partes[1].disposicao, "form-data; name=\"file\"; filename=\"version.txt\"");
    EXPECT_EQ(partes[1].corpo, lerArquivo(w.tela(1)));

    ASSERT_EQ(w.desktop.abertos.size(), 1);
    const QUrl pagina = w.desktop.abertos.first();
    EXPECT_EQ(pagina.toString(QUrl::RemoveQuery), w.servidor.base() + "cli/p/solicitarSuporte.aspx");
    const QUrlQuery q(pagina);
    EXPECT_EQ(q.queryItems(QUrl::FullyDecoded).size(), 4);
    EXPECT_EQ(q.queryItemValue("maquina", QUrl::FullyDecoded), id);
    EXPECT_EQ(q.queryItemValue("s", QUrl::FullyDecoded), QString::number(kCodigoProduto));
    EXPECT_EQ(q.queryItemValue("tipo", QUrl::FullyDecoded), "2");
    EXPECT_EQ(q.queryItemValue("tela", QUrl::FullyDecoded), resposta);
    EXPECT_FALSE(pagina.toEncoded().contains(' '));

    // A problem report: the same road with 3, the same identifier.
    ASSERT_TRUE(clicarMenu(w.j, QStringLiteral("menuAjuda"), QStringLiteral("actionRelatar_um_problema")));
    ASSERT_EQ(w.desktop.abertos.size(), 2);
    EXPECT_EQ(QUrlQuery(w.desktop.abertos.last()).queryItemValue("tipo"), "3");
    EXPECT_EQ(QUrlQuery(w.desktop.abertos.last()).queryItemValue("maquina"), id);
    EXPECT_EQ(w.mensagens(), 0);
}

TEST(Suporte, SendfileUploadsAndOpensOnlyWhenAskedAndTakesTheGallerysAddressAndFile) {
    JanelaSuporte w;
    ASSERT_TRUE(QDir().mkpath(QUZ3dView::pastaSuporte()));
    gravarArquivo(w.tela(1), "bytes of the first screen");
    w.servidor.responderPadrao(RespostaRoteiro::texto(200, "77"));
    EXPECT_EQ(w.j.sendfile(3), "77");
    ASSERT_EQ(w.servidor.pedidos().size(), 1);
    EXPECT_TRUE(w.servidor.pedidos()[0].alvo.startsWith("/cli/p/upload.aspx?maquina="));
    ASSERT_EQ(ServidorHttpTeste::partes(w.servidor.pedidos()[0]).size(), 2);
    EXPECT_EQ(ServidorHttpTeste::partes(w.servidor.pedidos()[0])[1].corpo, "bytes of the first screen");
    EXPECT_TRUE(w.desktop.abertos.isEmpty());

    // The gallery's publishing: its own address and picture, nothing opened.
    QString url = w.servidor.base() + "p/PostFile.aspx?nome=foto.jpg&atd=9&p=1&ovr=S&lwt=0&painel=N";
    QString foto = pastaPessoal() + "/foto.jpg";
    gravarArquivo(foto, "a gallery picture");
    EXPECT_EQ(w.j.sendfile(0, &url, &foto, false), "77");
    ASSERT_EQ(w.servidor.pedidos().size(), 2);
    EXPECT_EQ(w.servidor.pedidos()[1].alvo, "/p/PostFile.aspx?nome=foto.jpg&atd=9&p=1&ovr=S&lwt=0&painel=N");
    EXPECT_EQ(ServidorHttpTeste::partes(w.servidor.pedidos()[1])[1].corpo, "a gallery picture");
    EXPECT_TRUE(w.desktop.abertos.isEmpty());

    // A failed upload gives an empty answer, and the asked-for page still
    // opens, with an empty "tela".
    w.servidor.responderPadrao(RespostaRoteiro::texto(500, "77"));
    EXPECT_EQ(w.j.sendfile(2, nullptr, nullptr, true), QString());
    ASSERT_EQ(w.desktop.abertos.size(), 1);
    EXPECT_TRUE(QUrlQuery(w.desktop.abertos[0]).hasQueryItem("tela"));
    EXPECT_TRUE(QUrlQuery(w.desktop.abertos[0]).queryItemValue("tela").isEmpty());
    EXPECT_EQ(w.mensagens(), 0);
}

TEST(Suporte, WithoutAUsableServiceTheUserIsToldAndNothingIsGrabbedSentOrOpened) {
    for (const char* base : {"", "   ", "file:///etc/", "ftp://127.0.0.1/", "127.0.0.1:8080", "http://"}) {
        SCOPED_TRACE(base);
        JanelaSuporte w;
        w.c->gravarValor(QStringLiteral("EnderecoServicoDados"), QString::fromLatin1(base), false);
        ASSERT_TRUE(clicarMenu(w.j, QStringLiteral("menuAjuda"), QStringLiteral("actionSolicitar_Suporte")));
        ASSERT_EQ(w.mensagens(), 1);
        EXPECT_TRUE(w.r.roteiro.mostradas.last().texto.contains(QString::fromUtf8("não está configurado")));
        EXPECT_TRUE(w.telas.capturas.isEmpty());
        EXPECT_FALSE(QFile::exists(w.tela(1)));
        EXPECT_EQ(w.j.sendfile(3), QString());
        EXPECT_EQ(w.mensagens(), 2);
        EXPECT_TRUE(w.servidor.pedidos().isEmpty());
        EXPECT_TRUE(w.desktop.abertos.isEmpty());
    }
    JanelaSuporte w;
    QString local = QStringLiteral("file:///etc/passwd");
    EXPECT_EQ(w.j.sendfile(0, &local), QString());
    ASSERT_EQ(w.mensagens(), 1);
    EXPECT_TRUE(w.r.roteiro.mostradas.last().texto.contains(local));
    EXPECT_TRUE(w.servidor.pedidos().isEmpty());
}

TEST(Suporte, AScreenThatCannotBeGrabbedSendsNoPictureOfAnEarlierRequest) {
    JanelaSuporte w;
    ASSERT_TRUE(QDir().mkpath(QUZ3dView::pastaSuporte()));
    gravarArquivo(w.tela(1), "the screen of yesterday's request");
    TelasSuporte falha;
    falha.tamanhos = [] { return QList<QSize>{QSize(800, 600)}; };
    falha.capturar = [](const QRect&) { return QPixmap(); };
    const TelasSuporte antes = instalarTelasSuporte(falha);
    ASSERT_TRUE(clicarMenu(w.j, QStringLiteral("menuAjuda"), QStringLiteral("actionSolicitar_Suporte")));
    instalarTelasSuporte(antes);
    EXPECT_FALSE(QFile::exists(w.tela(1)));
    ASSERT_EQ(w.servidor.pedidos().size(), 1);
    const auto partes = ServidorHttpTeste::partes(w.servidor.pedidos()[0]);
    ASSERT_EQ(partes.size(), 2);
    EXPECT_TRUE(partes[1].corpo.isEmpty());
    EXPECT_EQ(w.desktop.abertos.size(), 1);
}

TEST(Suporte, AnUploadToAServerThatNeverAnswersEndsWithinItsLimit) {
    EXPECT_EQ(kLimiteEnvioMs, 30000);
    prepararPaineis();
    ServidorHttpTeste mudo;
    mudo.responderPadrao(RespostaRoteiro::mudo());
    const QString arquivo = pastaPessoal() + "/tela.jpg";
    gravarArquivo(arquivo, "x");
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(enviarArquivoFormulario(QUrl(mudo.base() + "cli/p/upload.aspx"), arquivo, 500), QString());
    // Given up at its limit, not at the server's whim (generous for a
    // loaded machine; the server never answers at all).
    EXPECT_LT(relogio.elapsed(), 20000);
    // No second attempt; 500 ms may end the wait before a loaded machine
    // has the one request whole at the server.
    EXPECT_LE(mudo.pedidos().size(), 1);
    // A file that cannot be read still posts its two parts, the second empty.
    ServidorHttpTeste servidor;
    EXPECT_EQ(enviarArquivoFormulario(QUrl(servidor.base()), pastaPessoal() + "/nao-existe.jpg"), "ok");
    ASSERT_EQ(servidor.pedidos().size(), 1);
    const auto partes = ServidorHttpTeste::partes(servidor.pedidos()[0]);
    ASSERT_EQ(partes.size(), 2);
    EXPECT_TRUE(partes[1].corpo.isEmpty());
}

TEST(Suporte, TheLogoReplyShowsInTheBannerButNeverReplacesTheClinicsLogo) {
    JanelaSuporte w;
    const QString logo = w.c->pastaBase + QStringLiteral("/logo3d.png");
    QNetworkAccessManager rede;
    const auto responder = [&](const QByteArray& corpo, int status) {
        w.servidor.responderPadrao(RespostaRoteiro::texto(status, corpo, "image/png"));
        QNetworkReply* resposta = rede.get(QNetworkRequest(QUrl(w.servidor.base() + "cli/p/getImagem.aspx")));
        EXPECT_TRUE(QTest::qWaitFor([resposta] { return resposta->isFinished(); }, 30000));
        w.j.slot_netwManagerFinished(resposta);
        QCoreApplication::processEvents();
    };
    // No logo yet: the reply becomes it.
    QFile::remove(logo);
    responder(png(QSize(109, 38), Qt::blue), 200);
    ASSERT_TRUE(w.j.ui->lblFrag->pixmap());
    EXPECT_EQ(w.j.ui->lblFrag->pixmap()->size(), QSize(109, 38));
    EXPECT_EQ(QImage(logo).size(), QSize(109, 38));
    // The clinic's own logo stays; the banner shows the new picture.
    gravarArquivo(logo, png(QSize(10, 10), Qt::red));
    responder(png(QSize(60, 20), Qt::green), 200);
    EXPECT_EQ(w.j.ui->lblFrag->pixmap()->size(), QSize(60, 20));
    EXPECT_EQ(QImage(logo).size(), QSize(10, 10));
    EXPECT_GT(qRed(QImage(logo).pixel(1, 1)), 200);
    // A reply with an error only reaches the log: the banner keeps its picture.
    responder("not found", 404);
    EXPECT_EQ(w.j.ui->lblFrag->pixmap()->size(), QSize(60, 20));
    EXPECT_EQ(QImage(logo).size(), QSize(10, 10));
}

/// The message box a user sees for `m`, photographed under
/// build/screenshots/updates/.
void fotografar(const CInteracaoUsuario::Mensagem& m, const QString& nome) {
    QMessageBox caixa(m.icone == CInteracaoUsuario::Icone::Pergunta ? QMessageBox::Question : QMessageBox::Warning,
                      QStringLiteral("Ozra Dx Viewer"), m.texto, QMessageBox::StandardButtons(m.botoes));
    caixa.show();
    QTest::qWait(50);
    const QImage imagem = caixa.grab().toImage();
    EXPECT_GT(imagem.width(), 100);
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/updates");
    QDir().mkpath(pasta);
    EXPECT_TRUE(imagem.save(QDir(pasta).filePath(nome)));
}

// Help > "Check for updates" runs the whole road against the services on
// the test server; with no signing certificate configured it refuses, tells
// the user so, starts nothing and leaves the program folder as it was.
TEST(Suporte, TheUpdateCheckRestoresTheBuiltInTranslationAndRefusesWithoutACertificate) {
    struct Caso {
        const char* idioma;
        const char* texto;
        const char* foto;
    };
    const Caso casos[] = {
        {"en-us", "Updates need a configured signing certificate (CertificadoAtualizacao): no update was applied.",
         "refusal-en.png"},
        {"pt-br",
         "As atualizações precisam de um certificado de assinatura configurado (CertificadoAtualizacao): nenhuma "
         "atualização foi aplicada.",
         "refusal-pt.png"},
    };
    JanelaSuporte w;
    AtualizacaoFalsa falsa;
    ASSERT_TRUE(falsa.chaves.pronto());
    falsa.configurar(w.c, false);
    const QByteArray assinado = falsa.chaves.assinar(AtualizacaoFalsa::stub());
    falsa.atualizador(assinado, assinado);
    falsa.novoPrograma(RespostaRoteiro::texto(200, assinado));
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.idioma);
        w.c->idioma = QString::fromLatin1(k.idioma);
        const QString arquivo = w.c->pastaDados + w.c->idioma + QStringLiteral(".xml");
        gravarArquivo(arquivo, "<ArrayOfTraducao><Traducao><Id>1</Id></Traducao>");
        w.r.roteiro.mostradas.clear();
        const auto antes = falsa.retrato();
        ASSERT_TRUE(clicarMenu(w.j, QStringLiteral("menuAjuda"), QStringLiteral("actionVerificar_Atualiza_o")));
        // Portuguese is the built-in language: only English has a table
        // of its own to restore.
        QFile recurso(QStringLiteral(":/lang/lang/%1.xml").arg(w.c->idioma));
        if (w.c->idioma == QLatin1String("en-us")) {
            ASSERT_TRUE(recurso.open(QIODevice::ReadOnly));
            EXPECT_EQ(lerArquivo(arquivo), recurso.readAll());
        }
        ASSERT_EQ(w.mensagens(), 1);
        EXPECT_EQ(w.r.roteiro.mostradas.last().texto, QString::fromUtf8(k.texto));
        EXPECT_TRUE(falsa.iniciados.isEmpty());
        EXPECT_TRUE(falsa.saidas.isEmpty());
        EXPECT_EQ(falsa.retrato(), antes);
        EXPECT_FALSE(falsa.servico.servidor.pedidos("/install/getupdate.aspx").isEmpty());
        fotografar(w.r.roteiro.mostradas.last(), QString::fromLatin1(k.foto));
    }
}

// The start-up check once the window shows: a newer beta marks the version
// label, a newer release is offered with three answers; "not yet" (Cancel)
// leaves everything as it was.
TEST(Suporte, TheStartUpCheckMarksTheBetaAndOffersTheRelease) {
    JanelaSuporte w;
    AtualizacaoFalsa falsa;
    falsa.configurar(w.c, true);
    falsa.versao(RespostaRoteiro::json(200, R"({"versaoRelease":"99.1","versaoBeta":"99.2","data":"01/12/2026"})"));
    for (const char* idioma : {"pt-br", "en-us"}) {
        w.c->idioma = QString::fromLatin1(idioma);
        w.r.roteiro.mostradas.clear();
        w.r.roteiro.responder(CInteracaoUsuario::Cancelar);
        verificarAtualizacaoJanela(&w.j);
        EXPECT_TRUE(w.j.ui->lblVersao->text().endsWith(QLatin1Char('*')));
        ASSERT_EQ(w.mensagens(), 1);
        const CInteracaoUsuario::Mensagem m = w.r.roteiro.mostradas.last();
        EXPECT_EQ(m.botoes, CInteracaoUsuario::Sim | CInteracaoUsuario::Nao | CInteracaoUsuario::Cancelar);
        EXPECT_TRUE(m.texto.contains(QStringLiteral("99.1.0.0"))) << m.texto.toStdString();
        fotografar(m, QStringLiteral("offer-%1.png").arg(QString::fromLatin1(idioma).left(2)));
    }
    EXPECT_TRUE(falsa.servico.servidor.pedidos("/install/getupdate.aspx").isEmpty());
    EXPECT_TRUE(falsa.iniciados.isEmpty());
    // Without the version service configured nothing is asked.
    w.c->gravarValor(QStringLiteral("EnderecoServicoVersao"), QString(), false);
    const int pedidos = falsa.servico.servidor.pedidos().size();
    w.r.roteiro.mostradas.clear();
    verificarAtualizacaoJanela(&w.j);
    EXPECT_EQ(falsa.servico.servidor.pedidos().size(), pedidos);
    EXPECT_EQ(w.mensagens(), 0);
}
