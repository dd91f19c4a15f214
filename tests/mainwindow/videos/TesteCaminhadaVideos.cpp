// The camera videos tried as a new user would, in Portuguese and in
// English: the "Aval." tab, its Videos page, a script made with New, typed
// in and saved, "Gerar Vídeos" with the question answered, the video in
// the gallery page opened with a double click, then the screen recorded
// from the menu bar's "Gravar Tela" (Start, then Stop) and that recording
// in the gallery too. Every control is found by its object name and
// clicked with the mouse; the pictures go to the build folder's
// screenshots/videos/.
#include "ApoioVideos.h"

#include "mainwindow/ui/FantasmaJanela.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CGaleriaWidget.h"
#include "support/SondaVideo.h"
#include "ui_QUZ3dView.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace ozra::teste;

namespace {

QString pastaFotos() {
    const QString p = QStringLiteral(OZRA_BINARY_DIR "/screenshots/videos");
    QDir().mkpath(p);
    return p;
}

/// The shown window, built in `idioma`, over the phantom study kept in a
/// folder of this test.
struct Caminhada {
    struct Preparo {
        explicit Preparo(const char* idioma) {
            prepararIdioma(idioma);
            QDir(caminhoDados(QStringLiteral("GravaVideo"))).removeRecursively();
        }
    } preparo;
    RoteiroInstalado r;
    AbridorGravado desktop;
    QUZ3dView j;
    std::unique_ptr<Fantasma> f;
    QString pasta = pastaPessoal() + QStringLiteral("/paciente");
    explicit Caminhada(const char* idioma) : preparo(idioma) {
        configuracaoGlobal()->frameVideo = 25;
        j.resize(1400, 900);
        j.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&j));
        f = std::make_unique<Fantasma>(&j, 0, 1.0, 64);
        QDir(pasta + QStringLiteral("_imagens")).removeRecursively();
        QDir().mkpath(pasta);
        f->estudo->pastaEstudo = pasta;
        f->ligarMontado(j);
        // The 3D pane drawn once, as the open road leaves it.
        f->estudo->renderizar3d();
        esperar(100);
    }
    ~Caminhada() {
        j.desligarPaineis();
        if (f->cortes) f->cortes->editorDesenhos = nullptr;
    }
    static void esperar(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    template <class W>
    W* w(const char* nome) {
        W* x = j.findChild<W*>(QLatin1String(nome));
        EXPECT_TRUE(x) << nome;
        return x;
    }
    /// Clicks the tab of `tabs` that holds `pagina`.
    void aba(QTabWidget* tabs, QWidget* pagina) {
        const int i = tabs->indexOf(pagina);
        ASSERT_GE(i, 0);
        QTabBar* barra = tabs->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
        esperar(50);
        EXPECT_EQ(tabs->currentIndex(), i);
    }
    void clicar(const char* nome) {
        QTest::mouseClick(w<QPushButton>(nome), Qt::LeftButton);
        esperar(30);
    }
    /// Opens the menu bar's `menu` with the mouse and clicks its `acao`.
    void menu(const char* menu, const char* acao) {
        auto* m = w<QMenu>(menu);
        auto* a = w<QAction>(acao);
        ASSERT_TRUE(m && a);
        QMenuBar* barra = j.menuBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(m->menuAction()).center());
        QElapsedTimer t;
        t.start();
        while (!m->isVisible() && t.elapsed() < 3000) esperar(20);
        ASSERT_TRUE(m->isVisible()) << menu;
        ASSERT_TRUE(a->isEnabled()) << acao;
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
        esperar(30);
        EXPECT_FALSE(m->isVisible()) << menu;
    }
    void digitar(const char* nome, const QString& texto) {
        QLineEdit* e = w<QLineEdit>(nome);
        QTest::mouseClick(e, Qt::LeftButton);
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    /// The window drawn by itself (the OpenGL panes included), whatever
    /// other windows of the display lie over it.
    void foto(const QString& nome) {
        esperar(100);
        const QPixmap p = j.grab();
        EXPECT_TRUE(p.save(QDir(pastaFotos()).filePath(nome)));
    }
};

void caminhar(const char* idioma, const char* sufixo) {
    Caminhada c(idioma);
    // The assessments tab of the right panel, then its Videos page.
    auto* abas = c.w<QTabWidget>("tabWidget");
    c.aba(abas, c.w<QWidget>("tabAvaliacao"));
    auto* paginas = c.w<QTabWidget>("tabWidget2");
    c.aba(paginas, c.w<QWidget>("tabVideo"));
    QTableView* roteiros = c.w<QTableView>("grdVideos");
    ASSERT_TRUE(roteiros->model());
    EXPECT_EQ(roteiros->model()->rowCount(), 0)
        << caminhoDados("GravaVideo").toStdString() << " "
        << QDir(caminhoDados("GravaVideo")).entryList(QDir::Files).join(",").toStdString();
    // A new script: a quarter turn of the 3D view in 2 seconds.
    c.clicar("btnVideoNovo");
    c.digitar("txtVideoNome", QStringLiteral("Giro frontal"));
    c.digitar("txtVideoIni", QStringLiteral("0"));
    c.digitar("txtVideoFim", QStringLiteral("90"));
    c.digitar("txtVideoTempo", QStringLiteral("2"));
    c.clicar("btnVideoSalvar");
    ASSERT_EQ(roteiros->model()->rowCount(), 1);
    EXPECT_EQ(roteiros->model()->index(0, 1).data().toString(), QStringLiteral("Giro frontal"));
    c.foto(QStringLiteral("roteiro-%1.png").arg(QLatin1String(sufixo)));
    // Generate: the whole screen? No, the 3D pane.
    c.r.roteiro.responder(CInteracaoUsuario::Nao);
    c.clicar("btnVideoGerar");
    QElapsedTimer t;
    t.start();
    while ((c.j.timerVideos() && c.j.timerVideos()->isActive()) && t.elapsed() < 90000) Caminhada::esperar(20);
    ASSERT_FALSE(c.j.timerVideos()->isActive());
    const QString esperado = textoIdioma(QStringLiteral("Gravar Tela toda?"), QStringLiteral("Record entire screen?"));
    ASSERT_FALSE(c.r.roteiro.mostradas.isEmpty());
    EXPECT_EQ(c.r.roteiro.mostradas.last().texto, esperado);
    // A new script names no assessment (0): the video is "0" + its name.
    const QString video = c.pasta + QStringLiteral("_imagens/0Girofrontal.mp4");
    const InfoVideo v = sondarVideo(video);
    ASSERT_TRUE(v.ok) << video.toStdString() << " " << v.erro.toStdString();
    EXPECT_NEAR(v.quadros, 50, 1);
    // The gallery page shows it, with its first frame as the thumbnail.
    c.aba(abas, c.w<QWidget>("tab_2"));
    auto* galeria = c.w<CGaleriaWidget>("widGaleria");
    Caminhada::esperar(200);
    EXPECT_TRUE(galeria->isVisible()) << abas->currentIndex() << " "
                                      << abas->currentWidget()->objectName().toStdString();
    EXPECT_TRUE(galeria->imagens().contains(video));
    QListWidget* lista = galeria->listaDaChave(QStringLiteral("paciente_imagens"));
    ASSERT_TRUE(lista) << galeria->chaves().join(QLatin1Char(',')).toStdString();
    ASSERT_EQ(lista->count(), 1);
    EXPECT_FALSE(lista->item(0)->icon().isNull());
    c.foto(QStringLiteral("galeria-%1.png").arg(QLatin1String(sufixo)));
    // A double click on the thumbnail hands the video to the desktop's
    // player.
    const QPoint miniatura = lista->visualItemRect(lista->item(0)).center();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, miniatura);
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, miniatura);
    ASSERT_FALSE(c.desktop.abertos.isEmpty());
    EXPECT_EQ(c.desktop.abertos.last(), QUrl::fromLocalFile(video));

    // The screen recorded from the menu bar: Start, this window only (No),
    // a moment of work, then Stop.
    auto* iniciar = c.w<QAction>("actionIniciar");
    auto* parar = c.w<QAction>("actionPararTela");
    auto* botao = c.w<QToolButton>("btnScreenRecord");
    c.r.roteiro.responder(CInteracaoUsuario::Nao);
    c.menu("menuCapturar_Tela", "actionIniciar");
    EXPECT_FALSE(iniciar->isEnabled());
    EXPECT_TRUE(parar->isEnabled());
    EXPECT_TRUE(botao->isChecked());
    c.aba(abas, c.w<QWidget>("tabAvaliacao"));
    Caminhada::esperar(600);
    c.foto(QStringLiteral("gravando-%1.png").arg(QLatin1String(sufixo)));
    c.menu("menuCapturar_Tela", "actionPararTela");
    EXPECT_TRUE(iniciar->isEnabled());
    EXPECT_FALSE(parar->isEnabled());
    EXPECT_FALSE(botao->isChecked());
    const QStringList telas = QDir(c.pasta + QStringLiteral("_imagens")).entryList({"tela_*.mp4"}, QDir::Files);
    ASSERT_EQ(telas.size(), 1);
    const QString tela = c.pasta + QStringLiteral("_imagens/") + telas.first();
    const InfoVideo t2 = sondarVideo(tela);
    ASSERT_TRUE(t2.ok) << t2.erro.toStdString();
    EXPECT_GE(t2.quadros, 5);
    EXPECT_EQ(t2.largura, c.j.width() & ~1);
    // The camera video is still the script's.
    EXPECT_NEAR(sondarVideo(video).quadros, 50, 1);
    // The recording selected in the file manager, and both videos in the gallery.
    EXPECT_EQ(c.desktop.abertos.last(), QUrl::fromLocalFile(tela));
    c.aba(abas, c.w<QWidget>("tab_2"));
    Caminhada::esperar(200);
    EXPECT_TRUE(galeria->imagens().contains(tela));
    lista = galeria->listaDaChave(QStringLiteral("paciente_imagens"));
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->count(), 2);
    c.foto(QStringLiteral("galeria-tela-%1.png").arg(QLatin1String(sufixo)));
}

}  // namespace

TEST(CaminhadaVideos, ANewUserMakesAScriptAndFindsItsVideoInTheGalleryPt) {
    caminhar("pt-BR", "pt");
}

TEST(CaminhadaVideos, ANewUserMakesAScriptAndFindsItsVideoInTheGalleryEn) {
    caminhar("en-US", "en");
}
