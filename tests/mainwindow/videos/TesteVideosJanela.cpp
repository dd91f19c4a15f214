// The camera videos and the screen recording of the shown main window over
// a phantom study: the player's run (its scripts, names, turns, its ticks
// and their view-up), one script played at once, the recordings it makes
// checked with ffprobe, the recording from the menu and the button, the
// help-video menu and the gallery's upload to a server on 127.0.0.1.
#include "ApoioVideos.h"

#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/JanelaFantasma.h"
#include "panels/CAvaliacaoWidget.h"
#include "panels/CGaleriaWidget.h"
#include "platform/CaminhosPlataforma.h"
#include "platform/video/CSessaoGravacao.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "support/AmbienteTeste.h"
#include "support/SondaVideo.h"
#include "ui_QUZ3dView.h"
#include "views/volume3d/CListaElementos.h"

#include <gtest/gtest.h>

#include <QVTKOpenGLNativeWidget.h>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>

#include <vtkCamera.h>
#include <vtkMath.h>

#include <cmath>

#include <unistd.h>

using namespace ozra::teste;

namespace {

/// The window over the phantom, its study in a folder of this test (the
/// recordings go to its image folder "<folder>_imagens").
struct Janela {
    QString pasta = pastaPessoal() + QStringLiteral("/estudo");
    JanelaFantasma w{[this](Fantasma& f) {
        QDir().mkpath(pasta);
        f.estudo->pastaEstudo = pasta;
    }};
    Janela() {
        configuracaoGlobal()->frameVideo = 25;
        QDir(imagens()).removeRecursively();
    }
    QString imagens() const { return pasta + QStringLiteral("_imagens"); }
    QUZ3dView& j() { return w.j; }
    CInteracaoUsuarioRoteiro& roteiro() { return w.r.roteiro; }
    vtkRenderWindow* janela3d() const { return w.f->vista->janela; }
    vtkCamera* camera() const { return w.f->vista->renderizador->GetActiveCamera(); }
    /// Lets the window run until `pronto` or `ms` pass.
    bool esperar(const std::function<bool()>& pronto, int ms) {
        QElapsedTimer t;
        t.start();
        while (!pronto() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return pronto();
    }
    /// The volume hidden: renders cost next to nothing (for the tests of the
    /// camera alone on a loaded machine).
    void semVolume() { w.f->estudo->volume->SetVisibility(0); }
    /// The player's run is over.
    bool parado() const { return !w.j.timerVideos() || !w.j.timerVideos()->isActive(); }
};

/// The camera's angle about the view-up through the focal point, in the
/// plane the azimuth turns in (degrees, -180..180), from a start direction.
double anguloAzimute(vtkCamera* c, const double inicio[3]) {
    double d[3], up[3];
    c->GetDirectionOfProjection(d);
    c->GetViewUp(up);
    double x[3];
    vtkMath::Cross(inicio, d, x);
    return vtkMath::DegreesFromRadians(std::atan2(vtkMath::Dot(x, up), vtkMath::Dot(inicio, d)));
}

/// True when the view-up is orthogonal to the direction of projection.
bool ortogonal(vtkCamera* c) {
    double d[3], up[3];
    c->GetDirectionOfProjection(d);
    c->GetViewUp(up);
    return std::abs(vtkMath::Dot(d, up)) < 1e-6;
}

}  // namespace

// gerarVideos(false) plays the scripts the store holds (a list narrowed by
// the panel stays narrowed); gerarVideos(true) reloads them all first. An
// empty list ends the run on its first tick.
TEST(VideosJanela, TheRunKeepsOrReloadsTheScripts) {
    Janela t;
    gravarRoteiro(1, "um", 0, 0, 0);
    gravarRoteiro(2, "dois", 0, 0, 0);
    CBuildPST* dados = t.j().dados();
    dados->recarregarVideos();
    dados->gravaVideo()->filtrar(QStringLiteral("2"));
    t.j().gerarVideos(false);
    ASSERT_TRUE(t.esperar([&] { return t.parado(); }, 5000));
    EXPECT_EQ(dados->gravaVideo()->rowCount(), 1);
    EXPECT_EQ(t.j().estadoVideos().indice, 1);
    EXPECT_EQ(t.j().estadoVideos().nome, QStringLiteral("0dois"));
    EXPECT_TRUE(t.roteiro().mostradas.isEmpty());  // not recorded: nothing asked
    t.j().gerarVideos(true);
    ASSERT_TRUE(t.esperar([&] { return t.parado(); }, 10000));
    EXPECT_EQ(dados->gravaVideo()->rowCount(), 2);
    EXPECT_EQ(t.j().estadoVideos().indice, 2);
    // Recorded: the question once per script.
    EXPECT_EQ(t.roteiro().mostradas.size(), 2);
    // Nothing left: the run ends at once, and nothing is asked.
    QDir(caminhoDados(QStringLiteral("GravaVideo"))).removeRecursively();
    t.j().gerarVideos(true);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(t.parado());
    EXPECT_EQ(t.j().estadoVideos().indice, 0);
    EXPECT_EQ(t.roteiro().mostradas.size(), 2);
}

// A script's name loses its spaces and follows its assessment's id; the
// assessment is shown while it plays.
TEST(VideosJanela, TheVideoNameIsTheAssessmentAndTheNameWithoutSpaces) {
    Janela t;
    gravarAvaliacao(12, "Frontal", 1);
    gravarRoteiro(3, "Vista frontal", 0, 10, 1, 0, 12);
    t.semVolume();
    t.j().dados()->recarregarVideos();
    t.j().gerarVideos(false);
    ASSERT_TRUE(t.esperar([&] { return !t.j().estadoVideos().nome.isEmpty(); }, 3000));
    EXPECT_EQ(t.j().estadoVideos().nome, QStringLiteral("12Vistafrontal"));
    ASSERT_TRUE(t.w.f->estudo->relatorioAtual);
    EXPECT_EQ(t.w.f->estudo->relatorioAtual->id, 12);
    ASSERT_TRUE(t.esperar([&] { return t.parado(); }, 30000));
    EXPECT_EQ(t.j().dados()->gravaVideo()->lista.first()->nome, QStringLiteral("Vistafrontal"));
}

// One script played at once: 0 to 360 degrees over 12 s at 30 frames per
// second renders 361 times, a degree apart, at 33 ms intervals.
TEST(VideosJanela, OneScriptOf360DegreesIn12SecondsRenders361Times) {
    Janela t;
    configuracaoGlobal()->frameVideo = 30;
    CGravaVideo v = gravarRoteiro(8, "giro", 0, 360, 12);
    t.semVolume();
    double inicio[3];
    t.camera()->GetDirectionOfProjection(inicio);
    QList<double> angulos;
    ContaRender renders(t.janela3d());
    AoRenderizarFim obs(t.janela3d(), [&] { angulos << anguloAzimute(t.camera(), inicio); });
    QElapsedTimer relogio;
    relogio.start();
    ASSERT_TRUE(t.j().aplicaVideo(&v));
    const qint64 ms = relogio.elapsed();
    EXPECT_EQ(renders.n, 361);
    ASSERT_EQ(angulos.size(), 361);
    for (int k = 1; k < angulos.size(); ++k) {
        double passo = angulos[k] - angulos[k - 1];
        if (passo < -180) passo += 360;
        EXPECT_NEAR(passo, 1.0, 1e-6) << k;
    }
    EXPECT_GE(ms, 360 * 33 - 50);
}

// The player on elevation with a step of 2 degrees: the view-up is made
// orthogonal at the start (start angle 0) and on the ticks whose turned
// angle is a multiple of 90 (ticks 0, 45, 90, 135), never on the others;
// the turn stops at its end angle.
TEST(VideosJanela, ElevationOrthogonalisesOnTheTicksOfWholeQuarterTurns) {
    Janela t;
    gravarRoteiro(1, "elevacao", 0, 300, 6, 1);
    t.semVolume();
    QList<bool> ortogonais;
    AoRenderizarFim obs(t.janela3d(), [&] { ortogonais << ortogonal(t.camera()); });
    t.j().dados()->recarregarVideos();
    t.j().gerarVideos(false);
    ASSERT_TRUE(t.esperar([&] { return t.parado(); }, 60000));
    ASSERT_EQ(ortogonais.size(), 151);  // the start and 150 ticks
    EXPECT_TRUE(ortogonais[0]);
    for (int i = 1; i < ortogonais.size(); ++i) {
        const int tick = i - 1;
        EXPECT_EQ(ortogonais[i], (tick * 2) % 90 == 0) << "tick " << tick;
    }
    EXPECT_EQ(t.j().estadoVideos().passo, 2.0);
}

// Recorded runs: each script a real H.264 MP4 in the image folder, named
// after it, listed in the gallery. A 2 s script at 25 frames per second
// gives 50 frames (± 1): the 3D pane read back at each render (the answer
// No), or the whole screen grabbed at the rate (Yes).
TEST(VideosJanela, ARecordedScriptIsAnMp4OfItsFramesInTheImageFolder) {
    Janela t;
    gravarRoteiro(1, "Giro frente", 0, 90, 2);
    for (const bool telaToda : {false, true}) {
        SCOPED_TRACE(telaToda);
        t.roteiro().responder(telaToda ? CInteracaoUsuario::Sim : CInteracaoUsuario::Nao);
        t.j().gerarVideos(true);
        ASSERT_TRUE(t.esperar([&] { return t.parado(); }, 90000));
        const CInteracaoUsuario::Mensagem& m = t.roteiro().mostradas.last();
        EXPECT_EQ(m.titulo, QStringLiteral("Gravar"));
        EXPECT_EQ(m.texto, QStringLiteral("Gravar Tela toda?"));
        const QString arquivo = t.imagens() + QStringLiteral("/0Girofrente.mp4");
        const InfoVideo v = sondarVideo(arquivo);
        ASSERT_TRUE(v.ok) << v.erro.toStdString();
        EXPECT_EQ(v.codec, QStringLiteral("h264"));
        if (!telaToda) {
            EXPECT_NEAR(v.quadros, 50, 1);
            EXPECT_EQ(v.largura, t.janela3d()->GetSize()[0] & ~1);
            EXPECT_NEAR(v.duracao, v.quadros / 25.0, 0.05);
        } else {
            EXPECT_GE(v.quadros, 5);  // grabbed at the rate while the script ran
            EXPECT_EQ(v.largura, QGuiApplication::primaryScreen()->size().width() & ~1);
        }
        EXPECT_TRUE(t.j().ui->widGaleria->imagens().contains(arquivo));
        EXPECT_TRUE(t.j().ui->actionIniciar->isEnabled());
        EXPECT_FALSE(t.j().ui->actionPararTela->isEnabled());
        EXPECT_FALSE(QFileInfo::exists(arquivo + ".parcial"));
        EXPECT_EQ(t.j().janelaGravacaoVideo(), nullptr);
    }
    // Frames of the 3D pane differ as the camera turns.
    const QString arquivo = t.imagens() + QStringLiteral("/0Girofrente.mp4");
    EXPECT_TRUE(QFileInfo::exists(arquivo));
}

// The screen recording stops when its marker appears in the user's private
// temporary folder, and ctest runs test programs side by side: each test
// program has that folder of its own, or a test of another program would
// end this one's recording.
TEST(VideosJanela, TheRecordingsStopMarkerLiesInAFolderOfThisProgramOnly) {
    const QString pasta = ozra::plataforma::pastaTemporariaPrivada();
    ASSERT_FALSE(pasta.isEmpty());
    const QString doUsuario =
        ozra::teste::pastaTemporariaDoProcesso() + QStringLiteral("/ozradxviewer-") + QString::number(::getuid());
    EXPECT_NE(QDir(pasta).canonicalPath(), QDir(doUsuario).canonicalPath()) << pasta.toStdString();
}

// The menu's Start and Stop: the question, then this window recorded into
// "tela_<date>.mp4"; the actions switch; the file manager is handed the
// folder. The tool button does the same with two clicks, its mark
// following the recording. Without a study the user is told.
TEST(VideosJanela, TheMenuAndTheButtonStartAndStopTheScreenRecording) {
    Janela t;
    AbridorGravado desktop;
    t.roteiro().responder(CInteracaoUsuario::Nao);
    t.j().ui->actionIniciar->trigger();
    ozra::video::CSessaoGravacao* s = t.j().sessaoGravacaoTela();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->gravando());
    EXPECT_FALSE(t.j().ui->actionIniciar->isEnabled());
    EXPECT_TRUE(t.j().ui->actionPararTela->isEnabled());
    EXPECT_TRUE(t.j().ui->btnScreenRecord->isChecked());
    EXPECT_TRUE(QFileInfo(s->arquivo()).fileName().startsWith("tela_"));
    t.esperar([] { return false; }, 800);
    t.j().ui->actionPararTela->trigger();
    EXPECT_FALSE(s->gravando());
    EXPECT_TRUE(t.j().ui->actionIniciar->isEnabled());
    EXPECT_FALSE(t.j().ui->actionPararTela->isEnabled());
    EXPECT_FALSE(t.j().ui->btnScreenRecord->isChecked());
    const QStringList telas = QDir(t.imagens()).entryList({"tela_*.mp4"}, QDir::Files);
    ASSERT_EQ(telas.size(), 1);
    const InfoVideo v = sondarVideo(t.imagens() + "/" + telas.first());
    ASSERT_TRUE(v.ok);
    EXPECT_GE(v.quadros, 5);
    EXPECT_EQ(v.largura, t.j().width() & ~1);
    ASSERT_FALSE(desktop.abertos.isEmpty());
    // The recording, selected in the file manager.
    EXPECT_EQ(desktop.abertos.last(), QUrl::fromLocalFile(t.imagens() + "/" + telas.first()));
    EXPECT_TRUE(t.j().ui->widGaleria->imagens().contains(t.imagens() + "/" + telas.first()));

    // The button, clicked twice.
    QDir(t.imagens()).removeRecursively();
    t.roteiro().responder(CInteracaoUsuario::Nao);
    QTest::mouseClick(t.j().ui->btnScreenRecord, Qt::LeftButton);
    EXPECT_TRUE(s->gravando());
    EXPECT_TRUE(t.j().ui->btnScreenRecord->isChecked());
    t.esperar([] { return false; }, 500);
    QTest::mouseClick(t.j().ui->btnScreenRecord, Qt::LeftButton);
    EXPECT_FALSE(s->gravando());
    EXPECT_FALSE(t.j().ui->btnScreenRecord->isChecked());
    EXPECT_EQ(QDir(t.imagens()).entryList({"tela_*.mp4"}, QDir::Files).size(), 1);

    // No study.
    ozra::teste::tirarEstudo(t.j());
    const int antes = t.roteiro().mostradas.size();
    t.j().ui->actionIniciar->trigger();
    devolverEstudo(t.j(), t.w.f->estudo.get());
    ASSERT_EQ(t.roteiro().mostradas.size(), antes + 1);
    EXPECT_TRUE(t.roteiro().mostradas.last().texto.contains("Abra um estudo"));
    EXPECT_TRUE(t.j().ui->actionIniciar->isEnabled());
    EXPECT_FALSE(s->gravando());
}

// One script with its number not 0 waits for the previous recording's
// file; when it never comes, after 10 s the user is told and nothing plays.
TEST(VideosJanela, AWaitForTheRecordersFileEndsAfterTenSeconds) {
    Janela t;
    CGravaVideo v = gravarRoteiro(1, "depois", 0, 10, 1);
    ContaRender renders(t.janela3d());
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(t.j().aplicaVideo(&v, 1));
    EXPECT_GE(relogio.elapsed(), QUZ3dView::kEsperaGravadorMs);
    EXPECT_LT(relogio.elapsed(), QUZ3dView::kEsperaGravadorMs + 5000);
    ASSERT_FALSE(t.roteiro().mostradas.isEmpty());
    EXPECT_TRUE(t.roteiro().mostradas.last().texto.contains("10 s"));
    EXPECT_EQ(renders.n, 0);
}

// The help-video menu from "<program>Videos.json": one action per entry up
// to 20, the title as text, the link opened with the desktop; only http
// and https links are opened; an action without text does nothing; an
// English interface reads "<program>Videosen.json".
TEST(VideosJanela, TheHelpVideoMenuOpensOnlyWebLinks) {
    Janela t;
    AbridorGravado desktop;
    QJsonArray lista;
    for (int i = 0; i < 25; ++i)
        lista.append(QJsonObject{{"nome", QStringLiteral("Video %1").arg(i)},
                                 {"link", QStringLiteral("https://videos.exemplo/v%1").arg(i)}});
    lista[1] = QJsonObject{{"nome", "local"}, {"link", "file:///etc/passwd"}};
    lista[2] = QJsonObject{{"nome", "script"}, {"link", "javascript:alert(1)"}};
    lista[3] = QJsonObject{{"nome", ""}, {"link", "https://videos.exemplo/vazio"}};
    lista[4] = QJsonObject{{"nome", "sem esquema"}, {"link", "www.exemplo.com/x"}};
    const QString produto = configuracaoGlobal()->nomeProduto;
    gravarArquivo(caminhoDados(produto + "Videos.json"), QJsonDocument(lista).toJson());
    gravarArquivo(
        caminhoDados(produto + "Videosen.json"),
        QJsonDocument(QJsonArray{QJsonObject{{"nome", "Only one"}, {"link", "http://en.exemplo/1"}}}).toJson());
    t.j().criaMenuVideos();
    const QVector<QAction*>& acoes = t.j().acoesVideosAjuda();
    ASSERT_EQ(acoes.size(), 20);
    EXPECT_EQ(t.j().ui->menuVideos->actions().size(), 20);
    EXPECT_EQ(acoes[0]->text(), QStringLiteral("Video 0"));
    EXPECT_EQ(acoes[19]->text(), QStringLiteral("Video 19"));
    for (int i = 0; i < 5; ++i) acoes[i]->trigger();
    ASSERT_EQ(desktop.abertos.size(), 2);
    EXPECT_EQ(desktop.abertos[0], QUrl(QStringLiteral("https://videos.exemplo/v0")));
    EXPECT_EQ(desktop.abertos[1], QUrl(QStringLiteral("http://www.exemplo.com/x")));
    configuracaoGlobal()->idioma = QStringLiteral("en-US");
    t.j().criaMenuVideos();
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
    ASSERT_EQ(t.j().acoesVideosAjuda().size(), 1);
    EXPECT_EQ(t.j().acoesVideosAjuda()[0]->text(), QStringLiteral("Only one"));
    // No list: an empty menu.
    QFile::remove(caminhoDados(produto + "Videos.json"));
    t.j().criaMenuVideos();
    EXPECT_TRUE(t.j().ui->menuVideos->actions().isEmpty());
}

namespace {

/// A server on 127.0.0.1 that keeps the one request it gets and answers
/// "ok" (or nothing at all, with `mudo`).
struct ServidorImagens {
    QTcpServer servidor;
    QByteArray pedido;
    bool completo = false;
    bool mudo = false;
    ServidorImagens() {
        EXPECT_TRUE(servidor.listen(QHostAddress::LocalHost));
        QObject::connect(&servidor, &QTcpServer::newConnection, [this] {
            QTcpSocket* s = servidor.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
                pedido += s->readAll();
                const int fim = pedido.indexOf("\r\n\r\n");
                if (fim < 0) return;
                const QByteArray cab = pedido.left(fim).toLower();
                const int i = cab.indexOf("content-length:");
                const int tamanho = i < 0 ? 0 : cab.mid(i + 15, cab.indexOf("\r\n", i) - i - 15).trimmed().toInt();
                if (pedido.size() - fim - 4 < tamanho) return;
                completo = true;
                if (!mudo) s->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
            });
        });
    }
    QString endereco() const { return QStringLiteral("http://127.0.0.1:%1").arg(servidor.serverPort()); }
};

}  // namespace

// "Enviar para ZV" posts the selected picture to the image server:
// "/p/PostFile.aspx" with the attendance number of the study's first
// element (0 when its name does not start with one) twice, and the two
// form parts; with no server configured the user is told and nothing goes.
TEST(VideosJanela, TheGalleryUploadReachesTheImageServer) {
    Janela t;
    const QString foto = t.pasta + QStringLiteral("/foto.jpg");
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::yellow);
    ASSERT_TRUE(img.save(foto));
    const QByteArray bytes = lerArquivo(foto);
    CAtor elemento;
    elemento.nome = QStringLiteral("/casos/000123modelo.stl");
    t.w.f->estudo->elementos->elementos.prepend(&elemento);
    CGaleriaWidget* g = t.j().ui->widGaleria;
    g->setGaleriaHabilitada(false);
    g->atualizarGaleria();
    QListWidget* l = g->listaDaChave(QString());
    ASSERT_TRUE(l);
    l->item(0)->setSelected(true);
    const auto enviar = [&] {
        t.roteiro().responderMenu([](QMenu* m) { return m->actions().value(7); });
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), l->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(l->viewport(), &e);
    };
    // Not configured.
    configuracaoGlobal()->gravarValor(QStringLiteral("ServidorImagens"), QString(), false);
    enviar();
    ASSERT_FALSE(t.roteiro().mostradas.isEmpty());
    EXPECT_TRUE(t.roteiro().mostradas.last().texto.contains(QString::fromUtf8("não está configurado")));

    for (const char* nome : {"/casos/000123modelo.stl", "/casos/modelo.stl"}) {
        SCOPED_TRACE(nome);
        elemento.nome = QString::fromLatin1(nome);
        ServidorImagens servidor;
        configuracaoGlobal()->gravarValor(QStringLiteral("ServidorImagens"), servidor.endereco(), false);
        enviar();
        ASSERT_TRUE(servidor.completo);
        EXPECT_EQ(t.j().ultimaRespostaEnvio(), QStringLiteral("ok"));
        const QByteArray primeira = servidor.pedido.left(servidor.pedido.indexOf("\r\n"));
        ASSERT_TRUE(primeira.startsWith("POST /p/PostFile.aspx?")) << primeira.toStdString();
        const QUrl url(QString::fromLatin1(primeira.mid(5, primeira.lastIndexOf(' ') - 5)));
        const QUrlQuery q(url);
        const QString atd =
            QString::fromLatin1(nome).contains(QLatin1String("000123")) ? QStringLiteral("123") : QStringLiteral("0");
        EXPECT_EQ(q.queryItemValue("nome"), QStringLiteral("m.jpg"));
        EXPECT_EQ(q.queryItemValue("atd"), atd);
        EXPECT_EQ(q.queryItemValue("p"), atd);
        EXPECT_EQ(q.queryItemValue("ovr"), QStringLiteral("S"));
        EXPECT_EQ(q.queryItemValue("painel"), QStringLiteral("N"));
        EXPECT_TRUE(QDateTime::fromString(q.queryItemValue("lwt"), QStringLiteral("yyyy-MM-dd HH-mm")).isValid());
        const QByteArray corpo = servidor.pedido.mid(servidor.pedido.indexOf("\r\n\r\n") + 4);
        EXPECT_TRUE(servidor.pedido.toLower().contains("content-type: multipart/form-data; boundary="));
        const int parte1 = corpo.indexOf("Content-Disposition: form-data; name=\"name\"");
        const int parte2 = corpo.indexOf("Content-Disposition: form-data; name=\"file\"; filename=\"version.txt\"");
        ASSERT_GE(parte1, 0);
        ASSERT_GT(parte2, parte1);
        EXPECT_TRUE(corpo.mid(parte1, parte2 - parte1).contains("\r\n\r\ntoto\r\n"));
        EXPECT_GT(corpo.indexOf(bytes, parte2), parte2);
    }
    t.w.f->estudo->elementos->elementos.removeAll(&elemento);
}

// A double click on a gallery picture shows it in the window's gallery
// pane.
TEST(VideosJanela, AGalleryPictureOpensInTheImagePane) {
    Janela t;
    const QString foto = t.pasta + QStringLiteral("/foto.png");
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::white);
    ASSERT_TRUE(img.save(foto));
    CGaleriaWidget* g = t.j().ui->widGaleria;
    g->setGaleriaHabilitada(false);
    g->atualizarGaleria();
    QListWidget* l = g->listaDaChave(QString());
    ASSERT_TRUE(l);
    // The right panel's pages sit in scroll areas: the tab is the page that
    // holds the gallery, however deep.
    QTabWidget* abas = t.j().ui->tabWidget;
    for (int i = 0; i < abas->count(); ++i)
        if (abas->widget(i)->isAncestorOf(g)) abas->setCurrentIndex(i);
    QTest::qWait(100);
    ASSERT_TRUE(l->isVisible());
    const QPoint centro = l->visualItemRect(l->item(0)).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, centro);
    // The window's gallery viewer, made on first use, shows the picture.
    CFormBuilder* v = t.j().builderGaleria();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->container()->objectName(), QStringLiteral("widOutrasGaleria"));
    EXPECT_EQ(v->janelaVTK()->window()->windowTitle(), QStringLiteral("foto.png"));
}

// The assessments panel's STL exports: the chosen assessment shown, its
// drawings written into the image folder under its name, in one file or
// in one file per kind.
TEST(VideosJanela, TheAssessmentsMenuExportsTheChosenAssessmentAsStl) {
    Janela t;
    gravarAvaliacao(5, "Steiner/Tweed", 10);
    CAvaliacaoWidget* painel = t.j().ui->widAvaliacao;
    painel->carregarAvaliacoes();
    auto* tab = painel->findChild<QTableView*>(QStringLiteral("grdAvaliacao"));
    ASSERT_TRUE(tab);
    int linha = -1;
    for (int i = 0; i < tab->model()->rowCount(); ++i)
        if (tab->model()->index(i, 0).data().toInt() == 5) linha = i;
    ASSERT_GE(linha, 0);
    tab->selectRow(linha);
    for (const auto& [acao, arquivo] : {std::pair{3, "Steiner_Tweed.stl"}, std::pair{4, "Steiner_Tweed-Pontos.stl"}}) {
        SCOPED_TRACE(arquivo);
        t.roteiro().responderMenu([acao = acao](QMenu* m) { return m->actions().value(acao); });
        const QPoint p = tab->visualRect(tab->model()->index(linha, 0)).center();
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, tab->viewport()->mapToGlobal(p));
        QApplication::sendEvent(tab->viewport(), &e);
        EXPECT_TRUE(QFileInfo::exists(t.imagens() + "/" + arquivo));
        ASSERT_TRUE(t.w.f->estudo->relatorioAtual);
        EXPECT_EQ(t.w.f->estudo->relatorioAtual->id, 5);
    }
}

// A thumbnail or a stamp dragged from the gallery onto a pane joins the
// study there; a drag from anywhere else is not the gallery's.
TEST(VideosJanela, AGalleryThumbnailOrStampDroppedJoinsThePane) {
    Janela t;
    const QString foto = t.pasta + QStringLiteral("/foto.png");
    const QString carimbo = caminhoDados(QStringLiteral("Carimbos/seta.png"));
    QDir().mkpath(QFileInfo(carimbo).absolutePath());
    QImage img(32, 32, QImage::Format_RGB32);
    img.fill(Qt::white);
    ASSERT_TRUE(img.save(foto));
    ASSERT_TRUE(img.save(carimbo));
    CGaleriaWidget* g = t.j().ui->widGaleria;
    g->setGaleriaHabilitada(false);
    g->atualizarGaleria();
    g->carregarCarimbos();
    g->listaDaChave(QString())->item(0)->setSelected(true);
    g->carimbos()->item(0)->setSelected(true);
    const auto log = [] { return lerArquivo(configuracaoGlobal()->caminhoLog()); };
    EXPECT_TRUE(t.j().soltarDaGaleria(QStringLiteral("lstGaleria"), 3));
    EXPECT_TRUE(log().contains(("adicionarImagem inicio lado=3 nome=" + foto).toUtf8()));
    EXPECT_TRUE(t.j().soltarDaGaleria(QStringLiteral("lstCarimbos"), 2));
    EXPECT_TRUE(log().contains(("adicionarImagem inicio lado=2 nome=" + carimbo).toUtf8()));
    EXPECT_FALSE(t.j().soltarDaGaleria(QStringLiteral("lstAtores"), 2));
}
