// The main window's constructor: what it writes to the settings, the splash
// and push-to-talk filters it installs, the mesh timer, the style sheet,
// the geometry, the language direction, the data check against a small
// HTTP server on 127.0.0.1, the panes and the start lines in the log.
#include "app/CConfiguracaoGlobal.h"
#include "app/Lados.h"
#include "mainwindow/ui/CBloqueioEntradaSplashFilter.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/CPushToTalkLaudoPorVozFilter.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CElementosWidget.h"
#include "panels/CPlanejamentoWidget.h"
#include "segmentation/CDynamicSegEngine.h"
#include "stores/ListaRecentes.h"
#include "support/AmbienteTeste.h"
#include "support/DitadoAoVivo.h"
#include "ui_QUZ3dView.h"
#include "voice/CLaudoPorVozSession.h"
#include "volume/CVolumeCTR.h"
#include "web/LimitesRede.h"

#include <gtest/gtest.h>

#include <QVTKOpenGLNativeWidget.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSplashScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <vtkActor.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkRendererCollection.h>

#include <memory>
#include <mutex>

namespace {
// Puts the shared configuration into a known state before a window is built on it. Given ini text,
// it writes the settings file first, under the [Config] header; without any, the file from before
// stays in force. The pointer returned is the program's one configuration object, so a change made
// through it reaches the next test too.
CConfiguracaoGlobal* preparar(const char* idioma, const QByteArray& ini = QByteArray()) {
    ozra::teste::aplicacao();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    if (!ini.isEmpty())
        ozra::teste::gravarArquivo(ozra::teste::pastaPessoal() + "/quz/OzraDxViewer.ini",
                                   "[Config]\ncaminhoExecutavel=/x\n" + ini);
    c->cacheValores.clear();  // as at a new start of the program
    c->carregarIni();
    // Set after carregarIni(), so the language a test asks for wins over whatever the file holds.
    c->idioma = idioma;
    return c;
}

// Reads the key through its own QSettings rather than the configuration object, so a value only
// held in memory does not count as stored. The default tells a missing key from one stored empty:
// "tryDownload=" gives "", no such line gives "<ausente>".
QString noIni(CConfiguracaoGlobal* c, const QString& chave) {
    QSettings s(c->caminhoIni, QSettings::IniFormat);
    s.beginGroup(c->grupo);
    return s.value(chave, "<ausente>").toString();
}

// A data service that answers every GET with one reply and keeps the
// request lines; as the download service it answers "install/getfile.aspx"
// with the 12 bytes of the manifest's file.
struct ServidorDados {
    QTcpServer servidor;
    // Status and body apply to the manifest request only; the file download is answered with 200
    // whatever stands here.
    QByteArray status = "200 OK";
    QByteArray corpo;
    // One request line per connection, in order of arrival: in a full check the manifest is at 0
    // and its file at 1.
    QStringList pedidos;
    ServidorDados() {
        EXPECT_TRUE(servidor.listen(QHostAddress::LocalHost));
        // The lambda keeps a plain pointer to this object. The signal's sender is a member, so the
        // connection ends with the object and is not called after it.
        QObject::connect(&servidor, &QTcpServer::newConnection, [this] {
            QTcpSocket* s = servidor.nextPendingConnection();
            // Shared by the copies of the lambda below, so the bytes of a request that arrives in
            // pieces add up in one place for as long as the socket's connection lives.
            auto buffer = std::make_shared<QByteArray>();
            auto ler = [this, s, buffer] {
                *buffer += s->readAll();
                // Nothing is sent before the blank line that ends the headers. A leading "-" marks
                // a request already answered, which keeps a later readyRead from recording it
                // twice; a request line starts with its method, so it cannot begin that way by
                // itself.
                if (!buffer->contains("\r\n\r\n") || buffer->startsWith("-")) return;
                pedidos << QString::fromLatin1(buffer->left(buffer->indexOf("\r\n")));
                const bool arquivo = buffer->startsWith("GET /install/getfile.aspx?");
                // Done after the request line and the kind of request were read from the buffer,
                // since both look at its first bytes.
                buffer->prepend("-");
                const QByteArray resposta = arquivo ? QByteArray("0123456789ab") : corpo;
                s->write("HTTP/1.1 " + (arquivo ? QByteArray("200 OK") : status) +
                         "\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: " +
                         QByteArray::number(resposta.size()) + "\r\n\r\n" + resposta);
                // Closes once the pending bytes are written, so the reply goes out whole and the
                // next request needs a new connection.
                s->disconnectFromHost();
            };
            // The socket is also the context object, so the lambda that uses it is disconnected
            // when it is destroyed.
            QObject::connect(s, &QTcpSocket::readyRead, s, ler);
            // Bytes may have arrived before readyRead was connected, and no further signal need
            // come for them. With nothing there yet the call returns at the header test.
            ler();
        });
    }
    QString base() const { return raiz() + QStringLiteral("cli/p/"); }
    QString raiz() const { return QStringLiteral("http://127.0.0.1:%1/").arg(servidor.serverPort()); }
};
}  // namespace

/// The window's start-up end, and its data check come back.
void iniciarEEsperarVerificacao(QUZ3dView& j) {
    // Building the window does not start the data check; this call does, so the pending flag is
    // only worth waiting on afterwards.
    j.podeExecutar(QString());
    // The wait must turn this thread's events: the local server answers from them, and the outcome
    // comes back through them as a queued call. It returns as soon as the flag drops; the 60 s are
    // only the upper limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !j.verificacaoDadosPendente(); }, 60000));
}

TEST(ConstrucaoJanela, FirstStartStoresTheKeysTheConstructorWrites) {
    // Both keys start with the opposite of what is expected below, so a constructor that wrote
    // nothing would fail the test.
    CConfiguracaoGlobal* c = preparar("pt-BR", "RecursosNovos=N\nSharpenAntigo=S\n");
    QUZ3dView j;
    EXPECT_EQ(noIni(c, "RecursosNovos"), "S");
    EXPECT_EQ(noIni(c, "SharpenAntigo"), "N");
    // The data check waits for the window to be shown.
    EXPECT_EQ(noIni(c, "tryDownload"), "<ausente>");
    // No data service configured: the check fails and says so for the next start.
    iniciarEEsperarVerificacao(j);
    EXPECT_EQ(noIni(c, "tryDownload"), "P");
    // Compared as the interface pointer, because a base class part may lie at another address than
    // the window object itself.
    EXPECT_EQ(c->ouvinte, static_cast<IEventListener*>(&j));
}

TEST(ConstrucaoJanela, DataCheckRunsOnceAgainstTheDataServiceAndRecordsItsOutcome) {
    // The name ends in ".deploy", under which the file is requested; it is stored without that
    // ending. The extra empty element must not spoil the manifest.
    const QByteArray valido = "<arqs><file><name>filtros/a.flt.deploy</name><size>12</size></file><x/></arqs>";
    // Each row gives the stored state before the start, the service's reply, and the state and
    // number of requests expected after it. "S" stands while a check runs, "P" after one that
    // failed, and empty after one that succeeded. So "P" with a valid manifest makes two requests
    // and ends empty, while "S" makes none and stays.
    const struct {
        const char* antes;
        bool comServico;
        const char* status;
        QByteArray corpo;
        const char* depois;
        int pedidos;
    } casos[] = {
        {"", true, "200 OK", valido, "", 2},  // the manifest and its file
        {"P", true, "200 OK", valido, "", 2},
        {"S", true, "200 OK", valido, "S", 0},  // an interrupted check is not run again
        {"", true, "404 Not Found", valido, "P", 1},
        {"", true, "200 OK", "<arqs><file><name>../../etc/passwd</name><size>1</size></file></arqs>", "P", 1},
        {"", true, "200 OK", "<arqs><file><name>a</name></file></arqs>", "P", 1},
        {"", true, "200 OK", "nada", "P", 1},
        {"", false, "200 OK", valido, "P", 0},
    };
    ozra::teste::aplicacao();  // the server needs the application's event loop
    for (const auto& caso : casos) {
        // A new server for each row starts with no requests recorded. It is declared outside the
        // window's scope, so it outlives the check that talks to it.
        ServidorDados servidor;
        servidor.status = caso.status;
        servidor.corpo = caso.corpo;
        // The key is written even when empty, which noIni() reports as "" and not as "<ausente>".
        QByteArray ini = "tryDownload=" + QByteArray(caso.antes) + "\n";
        if (caso.comServico)
            ini += "servicoDados=" + servidor.base().toUtf8() +
                   "\nEnderecoServicoDownload=" + servidor.raiz().toUtf8() + "\n";
        CConfiguracaoGlobal* c = preparar("pt-BR", ini);
        // Emptied so that a marker or file left by an earlier row cannot pass for the result of
        // this one.
        QDir(c->pastaDados).removeRecursively();
        {
            QUZ3dView j;
            iniciarEEsperarVerificacao(j);
        }
        const std::string rotulo = std::string(caso.antes) + " " + caso.status + " " + caso.corpo.toStdString();
        EXPECT_EQ(noIni(c, "tryDownload"), caso.depois) << rotulo;
        // Must stop the test on a mismatch, since the request list is indexed by this count below.
        ASSERT_EQ(servidor.pedidos.size(), caso.pedidos) << rotulo;
        const QString marcador = caminhoDados("DataDownload-ozradxviewer-2-b.txt");
        // The marker stands for a completed check only: the rows that end in "P" or "S" must leave
        // none.
        EXPECT_EQ(QFileInfo::exists(marcador), QString(caso.depois).isEmpty()) << rotulo;
        if (caso.pedidos) {
            EXPECT_TRUE(servidor.pedidos[0].startsWith("GET /cli/p/getdados.aspx?app=ozradxviewer&pasta=2&")) << rotulo;
            EXPECT_TRUE(servidor.pedidos[0].contains("&so=windows")) << rotulo;
        }
        if (QString(caso.depois).isEmpty()) {
            EXPECT_TRUE(ozra::teste::lerArquivo(marcador).startsWith("completed-v2\n"));
            // The manifest is kept byte for byte, and the downloaded file loses its ".deploy"
            // ending on disk.
            EXPECT_EQ(ozra::teste::lerArquivo(caminhoDados("atualizar-ozradxviewer-2.xml")), valido);
            EXPECT_EQ(ozra::teste::lerArquivo(caminhoDados("filtros/a.flt")), "0123456789ab");
            EXPECT_TRUE(
                servidor.pedidos[1].startsWith("GET /install/getfile.aspx?app=ozradxviewer&f=filtros%2Fa.flt.deploy "))
                << servidor.pedidos[1].toStdString();
        }
    }
}

// A data service that takes the connection and never answers: the window
// is shown and free at once, the request is made from another thread (it
// arrives while this thread is blocked), and the outcome comes back by a
// queued call once the service gives up. Closed while the service is silent,
// the window does not wait for it, and the next start checks again.
TEST(ConstrucaoJanela, AnUnreachableDataServiceNeverHoldsTheWindow) {
    ozra::teste::aplicacao();
    // The check gives up on the silent service after the web layer's time-out
    // (30 s in the program), which the waits below must outlast on a loaded
    // machine: shortened here, restored however the test ends.
    struct TemposCurtos {
        // exchange() stores the short limit and hands back the old one in a single step; the
        // member keeps it for the destructor. As this object is declared before the windows, it is
        // destroyed after them, so no check of theirs runs into the long limits.
        int requisicao = temposRede().requisicaoMs.exchange(6000);
        int ocioso = temposRede().ociosoMs.exchange(6000);
        ~TemposCurtos() {
            temposRede().requisicaoMs = requisicao;
            temposRede().ociosoMs = ocioso;
        }
    } tempos;
    // Listens with no handler for new connections: a request is accepted and then left without a
    // reply.
    QTcpServer mudo;
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    const QByteArray base = QStringLiteral("http://127.0.0.1:%1/cli/p/").arg(mudo.serverPort()).toUtf8();
    CConfiguracaoGlobal* c = preparar("pt-BR", "tryDownload=\nservicoDados=" + base + "\n");
    QDir(c->pastaDados).removeRecursively();
    {
        QUZ3dView j;
        // The constructor alone must not contact the service; the request belongs to
        // podeExecutar().
        EXPECT_FALSE(mudo.hasPendingConnections());
        j.podeExecutar(QString());
        EXPECT_TRUE(j.isVisible());
        EXPECT_TRUE(j.verificacaoDadosPendente());
        // Stored as soon as the check begins. Were the program to end here, the next start would
        // find "S" and not run the check again, as in the third row of the table above.
        EXPECT_EQ(noIni(c, "tryDownload"), "S");
        // The request comes from the check's own thread. The start page
        // shown without a file turns this thread's events, which may have
        // taken the connection in already (waitForNewConnection would then
        // wait for another).
        ASSERT_TRUE(mudo.hasPendingConnections() || mudo.waitForNewConnection(30000));
        QTcpSocket* conexao = mudo.nextPendingConnection();
        ASSERT_TRUE(conexao);
        // The window answers meanwhile.
        bool chamado = false;
        // A zero timer fires on the next turn of the event loop, so a check that held this thread
        // would keep the flag false.
        QTimer::singleShot(0, &j, [&] { chamado = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return chamado; }, 5000));
        EXPECT_TRUE(j.verificacaoDadosPendente());
        // The service hangs up: the check fails, and says so by the queued call.
        conexao->abort();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !j.verificacaoDadosPendente(); }, 30000));
        EXPECT_EQ(noIni(c, "tryDownload"), "P");
    }
    {
        // The "P" left by the first window lets the check run again, so a second request arrives
        // at the same server.
        QUZ3dView j;
        j.podeExecutar(QString());
        ASSERT_TRUE(mudo.hasPendingConnections() || mudo.waitForNewConnection(30000));
        // The check stored "S" when it began, so closing the window at the end of this scope has
        // to put "P" in its place; an "S" left behind would stop the next start from checking.
        EXPECT_TRUE(j.verificacaoDadosPendente());
    }
    // Closed with the check pending: not a failure of the service's own.
    EXPECT_EQ(noIni(c, "tryDownload"), "P");
}

TEST(ConstrucaoJanela, SplashFilterSwallowsInputUnlessAModalDialogIsOpenAndLeavesWithTheSplash) {
    preparar("pt-BR");
    QPixmap figura(200, 100);
    figura.fill(Qt::darkBlue);
    QSplashScreen splash(figura);
    // The name and the show() both come before the window, because its constructor decides there
    // and then whether to install the filter. The next test uses the same name on a hidden splash
    // and gets none.
    splash.setObjectName("splash");
    splash.show();
    QUZ3dView j;
    ASSERT_TRUE(j.findChild<CBloqueioEntradaSplashFilter*>());

    QLineEdit campo;
    campo.show();
    QTest::keyClicks(&campo, "ab");
    EXPECT_TRUE(campo.text().isEmpty());
    QTest::mouseClick(&campo, Qt::LeftButton);

    {
        QDialog pergunta;
        // Set before show(), so that the dialog becomes the active modal widget, which is the
        // condition for letting input through.
        pergunta.setModal(true);
        auto* resposta = new QLineEdit(&pergunta);
        (new QVBoxLayout(&pergunta))->addWidget(resposta);
        pergunta.show();
        ASSERT_TRUE(QApplication::activeModalWidget());
        // The splash is still visible here: the open dialog alone lets the keys pass.
        QTest::keyClicks(resposta, "sim");
        EXPECT_EQ(resposta->text(), "sim");
    }
    // The dialog is gone with its scope and the splash still stands, so input is blocked again.
    QTest::keyClicks(&campo, "c");
    EXPECT_TRUE(campo.text().isEmpty());

    // Keys pass from the moment the splash is hidden, before the filter object itself is gone.
    splash.hide();
    QTest::keyClicks(&campo, "d");
    EXPECT_EQ(campo.text(), "d");
    // Carries out the deferred deletions by hand, as no event loop is running here to do it; the
    // filter must not be found among the window's children afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(j.findChild<CBloqueioEntradaSplashFilter*>());
    QTest::keyClicks(&campo, "e");
    // The "d" typed while the filter was on its way out is still in the field, hence "de".
    EXPECT_EQ(campo.text(), "de");
}

TEST(ConstrucaoJanela, NoFilterWithoutAVisibleSplash) {
    preparar("pt-BR");
    QSplashScreen escondido;
    escondido.setObjectName("splash");
    QUZ3dView j;
    EXPECT_FALSE(j.findChild<CBloqueioEntradaSplashFilter*>());
    QLineEdit campo;
    campo.show();
    QTest::keyClicks(&campo, "x");
    EXPECT_EQ(campo.text(), "x");
}

TEST(ConstrucaoJanela, PushToTalkKeysAreReadAndTheFilterSeesTheApplicationsKeys) {
    preparar("pt-BR", "AtalhoMicrofonePivex=F9\nAtalhoCapturaLaudoFalado=Ctrl+F8\n");
    // A capture starts as with a microphone and a connection.
    ozra::teste::DitadoAoVivo ditado(configuracaoGlobal());
    QUZ3dView j;
    auto* sessao = j.findChild<CLaudoPorVozSession*>();
    ASSERT_TRUE(sessao);
    ASSERT_TRUE(j.findChild<CPushToTalkLaudoPorVozFilter*>());
    // The spoken report's key and the findings-search key, as stored.
    EXPECT_EQ(j.atalhoCapturaVoz(), QKeySequence(QStringLiteral("Ctrl+F8")));
    EXPECT_EQ(j.atalhoPesquisaVoz(), QKeySequence(QStringLiteral("F9")));
    // With a study open, the spoken report's key captures while it is held,
    // wherever the key goes, and other keys still reach the widgets.
    CVolumeCTR estudo;
    // The study is a local declared after the window, so it is destroyed first. Both places that
    // point to it, the configuration and the window, are therefore set back to null at the end.
    estudo.pastaEstudo = ozra::teste::pastaPessoal() + QStringLiteral("/caso");
    configuracaoGlobal()->volumeAtual = &estudo;
    entregarEstudoJanela(j, &estudo);
    QWidget outra;
    // This widget is never shown and has no part in the window. That the capture still starts
    // shows that the filter watches the whole application.
    QTest::keyPress(&outra, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_TRUE(sessao->capturando());
    QLineEdit campo;
    campo.show();
    QTest::keyClicks(&campo, "ok");
    EXPECT_EQ(campo.text(), "ok");
    // Released without the Ctrl modifier on purpose: letting go of the key ends the capture even
    // if Ctrl was released first.
    QTest::keyRelease(&outra, Qt::Key_F8);
    EXPECT_FALSE(sessao->capturando());
    configuracaoGlobal()->volumeAtual = nullptr;
    entregarEstudoJanela(j, nullptr);
}

TEST(ConstrucaoJanela, StyleSheetOverrideIsAppendedOnce) {
    const QString marca = QUZ3dView::kMarcaArvore;
    // The sheet ends at the NUL, so the text after it must not reach the result. The marker and
    // the tree branch rules then follow on a new line.
    const QString sem = QUZ3dView::folhaDeEstilo("QWidget { color: red; }\0lixo depois do NUL");
    EXPECT_TRUE(sem.startsWith("QWidget { color: red; }\n" + marca + "\n"));
    EXPECT_FALSE(sem.contains("lixo"));
    EXPECT_EQ(sem.count(marca), 1);
    EXPECT_TRUE(
        sem.contains("QTreeWidget::branch:open:has-children:has-siblings:hover { border-image: none; "
                     "image: url(:/img/img/tree_branch_open_v.png); }"));
    EXPECT_TRUE(
        sem.contains("QTreeView::branch:has-children:!has-siblings:closed { border-image: none; "
                     "image: url(:/img/img/tree_branch_closed_gt.png); }"));
    // A sheet that already carries the marker comes back unchanged, which is what keeps the rules
    // from being added twice. The marker is spelled out here and has to match kMarcaArvore.
    const QByteArray com = "QLabel{}\n/*QUZ_TREE_BRANCH_OVERRIDE_V1*/\n";
    EXPECT_EQ(QUZ3dView::folhaDeEstilo(com), QString::fromLatin1(com));
    // The bytes are read as Latin-1. An empty sheet yields a newline followed by the added block,
    // so mid(1) leaves just the block to compare with.
    EXPECT_EQ(QUZ3dView::folhaDeEstilo("\xe7\xe3o"), QString::fromUtf8("ção\n") + QUZ3dView::folhaDeEstilo("").mid(1));

    preparar("pt-BR");
    {
        // The sheet goes to the application and not to the window. Two windows are built one after
        // the other to show that the second does not add the block again.
        QUZ3dView a;
        EXPECT_TRUE(a.styleSheet().isEmpty());
    }
    QUZ3dView b;
    EXPECT_EQ(qApp->styleSheet().count(marca), 1);
}

TEST(ConstrucaoJanela, GeometryOffEveryScreenFallsBackAndANarrowWindowHidesTheObliqueCombo) {
    ozra::teste::aplicacao();
    // The rows are placed relative to the primary screen, so they hold for any screen size or
    // origin.
    const QRect tela = QGuiApplication::primaryScreen()->geometry();
    // Stored at x = -5000 and 1700 wide, the first window would end at -3300, off the screen, and
    // falls back to (2, 35) with the screen's size. The next two lie on the screen and are kept as
    // stored; the last stores nothing and falls back as well.
    const struct {
        QRect guardada;
        QRect esperada;
    } casos[] = {
        {{-5000, 20, 1700, 900}, {2, 35, tela.width(), tela.height()}},
        {{tela.x() + 10, tela.y() + 20, 1700, 900}, {tela.x() + 10, tela.y() + 20, 1700, 900}},
        {{tela.x() + 10, tela.y() + 20, 1200, 800}, {tela.x() + 10, tela.y() + 20, 1200, 800}},
        {{}, {2, 35, tela.width(), tela.height()}},
    };
    for (const auto& caso : casos) {
        CConfiguracaoGlobal* c = preparar("pt-BR");
        // Without this the last row, which saves nothing, would read the geometry of the row
        // before it.
        QFile::remove(c->caminhoJanelas());
        if (caso.guardada.isValid())
            c->salvarJanela("principal", caso.guardada.x(), caso.guardada.y(), caso.guardada.width(),
                            caso.guardada.height());
        QUZ3dView j;
        EXPECT_EQ(j.geometry(), caso.esperada);
        // isHidden() tells what was set on the combo itself; isVisible() would be false in every
        // row, because the window is never shown. 1700 keeps the combo and 1200 hides it, while
        // the fallback rows depend on the screen's width.
        EXPECT_EQ(j.ui->cmbObliquos->isHidden(), caso.esperada.width() < 1600) << caso.esperada.width();
    }
}

TEST(ConstrucaoJanela, LanguageSetsTheLayoutDirectionAndThePlanningTexts) {
    const struct {
        const char* idioma;
        Qt::LayoutDirection direcao;
        bool textosIngleses;
    } casos[] = {
        {"ar-SA", Qt::RightToLeft, true},
        {"pt-BR", Qt::LeftToRight, false},
        {"PT-pt", Qt::LeftToRight, false},
        {"en-US", Qt::LeftToRight, true},
    };
    for (const auto& caso : casos) {
        preparar(caso.idioma);
        // The direction belongs to the application and outlives each window: after the "ar-SA" row
        // the next one would otherwise start from right to left.
        qApp->setLayoutDirection(Qt::LeftToRight);
        QUZ3dView j;
        EXPECT_EQ(qApp->layoutDirection(), caso.direcao) << caso.idioma;
        EXPECT_EQ(j.layoutDirection(), caso.direcao) << caso.idioma;
        auto* ajuda = j.ui->widPlanejamento->findChild<QTextEdit*>(QStringLiteral("lblAjuda"));
        auto* comentarios = j.ui->widPlanejamento->findChild<QTextEdit*>(QStringLiteral("txtComentarios"));
        ASSERT_TRUE(ajuda && comentarios);
        EXPECT_EQ(ajuda->toPlainText().contains("Help window"), caso.textosIngleses) << caso.idioma;
        EXPECT_EQ(ajuda->toPlainText().contains("Confira aqui"), !caso.textosIngleses) << caso.idioma;
        EXPECT_EQ(comentarios->toPlainText().contains("Type your comments here!"), caso.textosIngleses) << caso.idioma;
    }
    // Put back for the tests that follow, which share the application object.
    qApp->setLayoutDirection(Qt::LeftToRight);
}

TEST(ConstrucaoJanela, MeshTimerPutsThePendingMeshIntoTheTargetMapperAndIdlesOtherwise) {
    preparar("pt-BR");
    // The engine is a single instance shared by the whole process, so the actor, callback and mask
    // set here are taken back before the test ends.
    CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
    vtkNew<vtkPolyDataMapper> mapper;
    vtkNew<vtkActor> ator;
    ator->SetMapper(mapper);
    motor.SetTargetActor(ator.Get());
    // The engine's worker publishes the surface of a mask with a block of 5s;
    // the result callback (worker side) tells the test which mesh it was.
    std::mutex m;
    QList<vtkSmartPointer<vtkPolyData>> publicadas;
    // Runs on the engine's worker thread, hence the mutex. The list keeps its own reference to
    // each mesh, which counts in the check near the end.
    motor.SetResultCallback([&](vtkPolyData* p) {
        std::lock_guard<std::mutex> t(m);
        publicadas << p;
    });
    // Gives null until mesh number i (from 0) has been published, so the waits below can poll it.
    // The pointer is copied while the lock is held.
    auto publicada = [&](int i) -> vtkSmartPointer<vtkPolyData> {
        std::lock_guard<std::mutex> t(m);
        return publicadas.size() > i ? publicadas.at(i) : nullptr;
    };
    auto mascara = vtkSmartPointer<vtkImageData>::New();
    mascara->SetDimensions(24, 24, 24);
    mascara->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    // AllocateScalars() leaves the memory unset, so the background has to be cleared before the
    // block is drawn.
    mascara->GetPointData()->GetScalars()->Fill(0);
    // Fills voxels 8 to 15 on each axis, 8 x 8 x 8 = 512 of them, clear of the volume's border on
    // every side.
    for (int z = 8; z < 16; ++z)
        for (int y = 8; y < 16; ++y)
            for (int x = 8; x < 16; ++x) *static_cast<unsigned char*>(mascara->GetScalarPointer(x, y, z)) = 5;
    motor.Initialize(nullptr, mascara);
    QUZ3dView j;

    const vtkMTimeType antes = mapper->GetMTime();
    // Turns the event loop so that the window's mesh timer can fire with nothing to deliver.
    QTest::qWait(350);
    EXPECT_EQ(mapper->GetMTime(), antes);  // nothing pending: nothing touched
    EXPECT_FALSE(mapper->GetInput());

    motor.RequestMeshUpdate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return publicada(0) != nullptr; }, 3000));
    vtkSmartPointer<vtkPolyData> malha = publicada(0);
    ASSERT_TRUE(malha);
    EXPECT_GT(malha->GetNumberOfPoints(), 0);
    // A second wait, because publishing is the worker's part and handing over is the timer's, on
    // this thread. The pointers are compared, so the mapper must hold the very mesh that was
    // published and not a copy.
    EXPECT_TRUE(QTest::qWaitFor([&] { return mapper->GetInput() == malha.Get(); }, 1000));
    EXPECT_FALSE(motor.HasPendingMesh());
    EXPECT_GT(mapper->GetMTime(), antes);

    // Without a target the mesh is still taken, and dropped.
    motor.SetTargetActor(nullptr);
    motor.RequestMeshUpdate();
    // Waits for both halves: after publication alone the timer might not have taken the mesh yet,
    // and the checks below would come too early.
    EXPECT_TRUE(QTest::qWaitFor([&] { return publicada(1) != nullptr && !motor.HasPendingMesh(); }, 3000));
    EXPECT_EQ(mapper->GetInput(), malha.Get());
    // Must come before the list and the mutex go out of scope, since the callback refers to both.
    motor.SetResultCallback(nullptr);
    vtkSmartPointer<vtkPolyData> outra = publicada(1);
    {
        std::lock_guard<std::mutex> t(m);
        publicadas.clear();
    }
    ASSERT_TRUE(outra);
    // The list was cleared just before, so this variable's reference is the only one allowed: any
    // more would mean that the engine or the window still holds the dropped mesh.
    EXPECT_EQ(outra->GetReferenceCount(), 1);
    motor.Initialize(nullptr, nullptr);
}

TEST(ConstrucaoJanela, StartLinesAreLoggedInOrder) {
    CConfiguracaoGlobal* c = preparar("pt-BR");
    // The log is removed so that it holds only the lines of the one window built next.
    QFile::remove(c->caminhoLog());
    { QUZ3dView j; }
    const QString log = QString::fromUtf8(ozra::teste::lerArquivo(c->caminhoLog()));
    QList<int> percentuais;
    // The dot stops at the line break, so each match covers one log line; trimmed() below removes
    // any space or carriage return at its end.
    QRegularExpression linha("Loading (\\d+)% - (.+)");
    auto it = linha.globalMatch(log);
    QStringList textos;
    while (it.hasNext()) {
        const auto m = it.next();
        percentuais << m.captured(1).toInt();
        textos << m.captured(2).trimmed();
    }
    // The exact sequence is fixed here, so a loading step added to, removed from or moved within
    // the constructor needs this list changed with it.
    EXPECT_EQ(percentuais, QList<int>({1,  5,  10, 15, 20, 25, 27, 30, 33, 36, 37, 38, 39, 40, 41,
                                       46, 51, 56, 58, 60, 64, 66, 71, 76, 81, 86, 91, 96, 100}));
    ASSERT_FALSE(textos.isEmpty());
    EXPECT_EQ(textos.first(), "Inicio da construcao da janela principal");
    EXPECT_EQ(textos.last(), "Restaurando controles e finalizando carregamento");
}

TEST(ConstrucaoJanela, PanesHoldARenderWidgetEachAndSurviveShowHideAndResizeWithoutAStudy) {
    preparar("pt-BR");
    QUZ3dView j;
    // The rows stand in the order of formBuilders(), because the loop below pairs the two by
    // index.
    const struct {
        int lado;
        const char* nome;
        QWidget* host;
    } paineis[] = {
        {0, "3d", j.ui->wid3d},       {1, "Coro", j.ui->widCoro},      {2, "Sagi", j.ui->widSagi},
        {3, "Axi", j.ui->widAxi},     {4, "Pan", j.ui->widPan},        {8, "Cortes", j.ui->widCortes},
        {103, "Axi2", j.ui->widAxi2}, {203, "Axi3", j.ui->widOclusao}, {101, "Sorriso", j.ui->widCoro2},
    };
    ASSERT_EQ(j.formBuilders().size(), 9);
    for (int i = 0; i < 9; ++i) {
        CFormBuilder* b = j.formBuilders()[i];
        EXPECT_EQ(b->lado(), paineis[i].lado);
        EXPECT_EQ(b->nome(), paineis[i].nome);
        EXPECT_EQ(b->container(), paineis[i].host);
        // The render widget's name is built from the side's number: side 103 has to hold
        // "janelaVTK_103".
        auto* vtk = paineis[i].host->findChild<QVTKOpenGLNativeWidget*>(QString("janelaVTK_%1").arg(paineis[i].lado));
        ASSERT_TRUE(vtk) << paineis[i].nome;
        // Without a study only the 3D pane has a renderer; the other render windows exist but are
        // empty.
        EXPECT_EQ(b->renderWindow()->GetRenderers()->GetNumberOfItems(), paineis[i].lado == kLado3d ? 1 : 0);
        EXPECT_TRUE(paineis[i].host->findChild<QScrollBar*>("sb")) << paineis[i].nome;
    }
    // The occlusogram window sits in the occlusion pane.
    EXPECT_EQ(j.ui->widOclusao->layout()->indexOf(j.findChild<QWidget*>("frmOclusograma")), 2);

    j.show();
    j.resize(1300, 900);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
    for (QWidget* w : {j.ui->widCoro, j.ui->wid3d}) {
        w->hide();
        // Lets the hiding take effect before the pane is shown again; without it the two calls
        // could pass with little done in between.
        QCoreApplication::processEvents();
        w->show();
    }
    j.ui->widPan->show();
    j.ui->widCortes->show();
    j.resize(700, 500);
    // Several turns, so that the new size passes through the nested layouts before the panes are
    // drawn.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    // Goes through all nine builders, those of hidden panes included, so each has to cope with
    // being rendered without a study.
    for (CFormBuilder* b : j.formBuilders()) b->renderJan();
    auto* vtk3d = j.ui->wid3d->findChild<QVTKOpenGLNativeWidget*>("janelaVTK_0");
    ASSERT_TRUE(vtk3d->isVisible());
    const QImage img = vtk3d->grabFramebuffer();
    ASSERT_FALSE(img.isNull());
    // With nothing in the scene, the centre of the 3D pane shows plain black.
    EXPECT_EQ(QColor(img.pixel(img.width() / 2, img.height() / 2)), QColor(Qt::black));
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/mainwindow";
    QDir().mkpath(pasta);
    EXPECT_TRUE(j.grab().save(pasta + "/janela-construida.png"));
}

TEST(ConstrucaoJanela, MenusAndToolsTheConstructorAdds) {
    CConfiguracaoGlobal* c = preparar("en-US");
    // The files have to exist before the window is built, as its constructor fills the menus from
    // them. The ending counts in either case, so "pele.F2D" is listed and "nota.txt" is not.
    ozra::teste::gravarArquivo(caminhoDados("filtros/osso.f2d"), "x");
    ozra::teste::gravarArquivo(caminhoDados("filtros/pele.F2D"), "x");
    ozra::teste::gravarArquivo(caminhoDados("filtros/nota.txt"), "x");
    ozra::teste::gravarArquivo(caminhoDados("/rotinas/Lesao.jpg"), QByteArray());
    Q_UNUSED(c)
    QUZ3dView j;
    Ui_QUZ3dView& ui = *j.ui;

    const int pontos = ui.verticalLayout_10->indexOf(ui.btnPontos);
    QWidget* importar = ui.verticalLayout_10->itemAt(pontos + 1)->widget();
    ASSERT_TRUE(importar);
    EXPECT_EQ(importar->objectName(), "btnImportarPontosJson");
    EXPECT_EQ(importar->toolTip(), "Import JSON Points");
    // The clearing action it is put before lives in the edit menu: the
    // import action ends the tools menu.
    ASSERT_FALSE(ui.menuFerramentas->actions().isEmpty());
    EXPECT_EQ(ui.menuFerramentas->actions().last()->objectName(), "actionImportar_Pontos_JSON");

    QStringList itens;
    QList<int> dados;
    // Texts and numbers are gathered side by side. An entry without a number would read as 0,
    // which the expected list does not contain.
    for (int i = 0; i < ui.cmbObliquos->count(); ++i) {
        itens << ui.cmbObliquos->itemText(i);
        dados << ui.cmbObliquos->itemData(i).toInt();
    }
    EXPECT_EQ(itens, QStringList({"MPR - Orthogonal planes", "PAN - upper - Curved", "PAN - lower - Curved",
                                  "ATM - Personalized", "More..."}));
    EXPECT_EQ(dados, QList<int>({-1, 1, 2, 7, -2}));

    QStringList padroes;
    for (QAction* a : ui.menuPadroes->actions()) padroes << a->text();
    // Sorted because the order in which a folder lists its files is not fixed.
    padroes.sort();
    EXPECT_EQ(padroes, QStringList({"osso.f2d", "pele.F2D"}));

    // The text is translated and the data keeps the routine's fixed name, so the data can be
    // compared with nomesRotinas() in any language. The fourth entry shows "Lesion" but carries
    // "Lesao".
    QStringList rotinas, dadosRotinas;
    for (QAction* a : ui.menuRotinas->actions()) {
        rotinas << a->text();
        dadosRotinas << a->data().toString();
    }
    EXPECT_EQ(rotinas,
              QStringList({"Registration", "Calculate Volume", "Generate STL", "Lesion", "Create MultiQUZ", "Export",
                           "Generate 3D", "Slice 3D", "Import DICOM", "Endoscopy", "Mixed Filters"}));
    EXPECT_EQ(dadosRotinas, QUZ3dView::nomesRotinas());
    QListWidget* lista = ui.widElementos->listaRotinas();
    // Stops the test on a wrong count, since item(3) gives null when the list is too short.
    ASSERT_EQ(lista->count(), 11);
    EXPECT_EQ(lista->item(3)->data(4).toString(), "Lesao");
    EXPECT_EQ(lista->item(3)->toolTip(), "Lesion");

    // Tool buttons as the constructor leaves them.
    EXPECT_FALSE(ui.btnMpr->isCheckable());
    EXPECT_FALSE(ui.btnFiltros->isCheckable());
    EXPECT_FALSE(ui.btnFiltros->isChecked());
    EXPECT_TRUE(ui.btnNavegar->isChecked());
    EXPECT_TRUE(ui.btnSolumbra->isHidden());
    EXPECT_TRUE(ui.btnAngular->isHidden());  // "giroVolume" is off
    EXPECT_EQ(ui.btnTexto->toolTip(), "Free Text");
    EXPECT_EQ(ui.btnTexto->styleSheet(), ui.btnPontos->styleSheet());
    EXPECT_FALSE(ui.actionMP4->isVisible());
    EXPECT_FALSE(ui.menuInterpolacao->menuAction()->isVisible());
    EXPECT_EQ(ui.actionSite_do_4qjx->text(), "Software web site");  // the table's row wins over the set text
    EXPECT_EQ(ui.lblVersao->text(), QCoreApplication::applicationVersion());
    for (QWidget* w : {ui.widAxi2, ui.widCoro2, ui.widOutras, ui.widAtm, ui.widCortes, ui.widPan, ui.widOclusao})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_TRUE(ui.widPanInferior->isHidden());
    EXPECT_EQ(ui.btnACCPanSuperior->property("accordionOpen"), QVariant(true));
    // A click turns both the pane and the "accordionOpen" property; the two must agree afterwards.
    // This pane starts open and closes, the one below starts hidden and opens.
    ui.btnACCPanSuperior->click();
    EXPECT_TRUE(ui.widPanWidget->isHidden());
    EXPECT_EQ(ui.btnACCPanSuperior->property("accordionOpen"), QVariant(false));
    ui.btnACCPanMPR->click();
    EXPECT_FALSE(ui.widPanInferior->isHidden());
    EXPECT_EQ(ui.btnACCPanMPR->property("accordionOpen"), QVariant(true));

    // Escape brings back the navigation tool.
    ui.btnPontos->click();
    // Without this the last check would prove nothing, as the navigation button was already
    // checked at the start.
    ASSERT_FALSE(ui.btnNavegar->isChecked());
    j.voltarParaNavegar();
    EXPECT_TRUE(ui.btnNavegar->isChecked());
}

TEST(ConstrucaoJanela, RecentCasesMenuHoldsOneActionPerEntry) {
    preparar("pt-BR");
    {
        QUZ3dView vazio;
        EXPECT_TRUE(vazio.ui->menuRecentes->actions().isEmpty());
    }
    QStringList casos;
    for (int i = 0; i < 20; ++i) casos << QStringLiteral("/casos/paciente %1/paciente.cef").arg(i);
    ASSERT_TRUE(salvarRecentes(casos));
    // Built after the list is saved, because the menu is filled by the constructor.
    QUZ3dView j;
    QStringList textos;
    for (QAction* a : j.ui->menuRecentes->actions()) textos << a->text();
    EXPECT_EQ(textos, listaRecentes());
    // The comparison above would also hold if both lists had been cut short alike; the count shows
    // that all 20 entries were kept.
    EXPECT_EQ(textos.size(), 20);
}
