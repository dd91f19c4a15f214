// The welcome page with a fake main window recording what it is asked to
// open: its styles read back from the widgets, the hover glow reversed
// mid-way, the background layer's cache, the card previews (pixel checks),
// the logo's two names, the recent cards and what opening one asks of the
// window, the context menu, the course copy, the tab openers by signature.
#include "app/AreaTrabalho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/ListasPontos.h"
#include "app/Versao.h"
#include "cloud/ui/Workstation.h"
#include "portas/IJanelaInicio.h"
#include "stores/ArquivoCaso.h"
#include "stores/CBuildPST.h"
#include "stores/ListaRecentes.h"
#include "stores/RegistroCaso.h"
#include "support/AbaBoasVindas.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"
#include "support/PngTeste.h"
#include "support/RoteiroInstalado.h"
#include "workstation/ui/CfrmInicio.h"
#include "workstation/ui/CfrmWelcomeWorkstation.h"
#include "workstation/ui/CfrmWorkstationBase.h"
#include "workstation/ui/Ui_frmWelcomeWorkstation.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <unistd.h>

#include <algorithm>
#include <memory>

using namespace ozra::teste;

namespace {

// Every request the page makes of its main window lands here as one string, the method name and
// its argument, so a test can compare the whole sequence at once. The file type is folded into the
// prefix: abrirG(b, 3) becomes "abrirG3:" plus the path. Messages keep just their key, which
// leaves the checks independent of the language, and nothing is really opened.
struct JanelaFalsa : IJanelaInicio {
    QStringList abertos;
    QStringList avisos;
    void abrirG(QString arq) override { abertos << QStringLiteral("abrirG:") + arq; }
    void abrirG(QString arq, int tp) override { abertos << QStringLiteral("abrirG%1:").arg(tp) + arq; }
    void abrirPasta(QString ch) override { abertos << QStringLiteral("abrirPasta:") + ch; }
    void abrirPastaBln(QString ch, QWidget*) override { abertos << QStringLiteral("abrirPastaBln:") + ch; }
    void showMessage(QString, QString chave, QString) override { avisos << chave; }
    void mensagemTrayIcon(QString, QString, QString chave) override { avisos << chave; }
    // The bool goes through arg as a number, so a call with true is recorded as
    // "abrirOzraCloud:1".
    void abrirOzraCloud(bool exame) override { abertos << QStringLiteral("abrirOzraCloud:%1").arg(exame); }
};

/// A case folder as the program writes it: "paciente.cef" by the case writer.
void gravarCaso(const QString& arquivo, const char* nome, const char* data, const char* doutor) {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    RegistroCaso caso;
    // The record holds fixed char arrays. qstrncpy cuts a longer text to the array and still ends
    // it with a zero.
    qstrncpy(caso.paciente, nome, sizeof caso.paciente);
    qstrncpy(caso.dataAtend, data, sizeof caso.dataAtend);
    qstrncpy(caso.indicacao, doutor, sizeof caso.indicacao);
    ListasPontos listas;
    // ASSERT_TRUE returns from this helper and not from the test that called it: the test is
    // marked failed but runs on without the case file.
    ASSERT_TRUE(salvarCaso(arquivo, listas, caso));
}

// The folder is made first because save does not create it. QImage::save picks the format from the
// file's suffix, so a ".png" name gives lossless pixels that a test can compare exactly, and a
// ".jpg" name gives JPEG data.
void gravarImagem(const QString& arquivo, QColor cor, QSize tamanho) {
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QImage img(tamanho, QImage::Format_RGB32);
    img.fill(cor);
    ASSERT_TRUE(img.save(arquivo));
}

// A new fixture is built for each test, with its own page, fake window, recent list and folder.
// What the tests do share is process-wide: the configuration, the display name and the desktop
// opener, which is why SetUp sets them and TearDown puts the last two back.
struct Boasvindas : ::testing::Test {
    // Members are initialised in the order they are declared, so the application object is
    // obtained before the members below it. Widgets cannot be created without one.
    QCoreApplication* app = aplicacao();
    RoteiroInstalado r;
    JanelaFalsa janela;
    // Lent to the page by popularRecentes, which keeps the pointer. The store must therefore
    // outlive the page's use of it.
    CBuildPST build;
    QString raiz;
    QString nomeAnterior;
    // Held by pointer so that the page can be created after the configuration is ready, and
    // replaced in the middle of a test when another language is needed.
    std::unique_ptr<CfrmWelcomeWorkstation> p;
    QList<QUrl> desktop;
    AbridorDesktop anterior;

    // The order matters: the language and the display name are read while the page is being
    // constructed, so they are set before it is made on the last lines. Changing them later has no
    // effect on the texts or the logo of a page that already exists.
    void SetUp() override {
        CConfiguracaoGlobal* c = configuracaoGlobal();
        c->idioma = QStringLiteral("pt-BR");
        c->tabelaTraducao = nullptr;
        // The value lives in the shared configuration, and a click on the DICOM button with the
        // box ticked stores "S". Clearing it keeps that choice out of the next test's page.
        c->gravarValor(QStringLiteral("abrirAvancado"), QString(), false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test works below a folder carrying its own name. It is emptied first, since files
        // from an earlier run would change results: a course copy already present would not be
        // written again, and a rename onto an existing file fails.
        raiz = QDir(pastaPessoal()).filePath(QStringLiteral("boasvindas/%1").arg(QLatin1String(info->name())));
        QDir(raiz).removeRecursively();
        QDir().mkpath(raiz);
        // The slash at the end is needed: paths are formed by plain concatenation, as in
        // pastaDados + "exemplos/Caso 1/paciente.cef".
        c->pastaDados = raiz + QStringLiteral("/dados/");
        // The program's pictures are named after its display name.
        nomeAnterior = QGuiApplication::applicationDisplayName();
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Ozra Viewer"));
        build.recentes()->clear();
        // URLs meant for the desktop are collected instead of opened. The function captures this
        // fixture, so the previous opener has to be put back before the fixture is destroyed.
        anterior = instalarAbridorDesktop([this](const QUrl& u) {
            desktop << u;
            return true;
        });
        p = std::make_unique<CfrmWelcomeWorkstation>();
        p->janela = &janela;
    }
    void TearDown() override {
        // The page goes first, while the window, the store and the opener it may refer to are
        // still alive.
        p.reset();
        // Found first, deleted after: a page takes its own windows with it.
        QList<QPointer<QWidget>> inicios;
        // A start page left behind would be picked up by a later test, which looks for the name
        // "frmInicio" among all top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmInicio")) inicios << w;
        // A QPointer becomes null when its widget is deleted through a parent, and deleting null
        // does nothing, so no window is deleted twice.
        for (const QPointer<QWidget>& w : inicios) delete w.data();
        instalarAbridorDesktop(anterior);
        QGuiApplication::setApplicationDisplayName(nomeAnterior);
    }
    template <class T>
    T* w(const char* nome) {
        // The search goes by type and object name together. A miss is reported by name, but null
        // is still returned, because ASSERT macros need a void function. Callers that write
        // w(...)-> directly depend on the object being there.
        auto* x = p->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(x, nullptr) << nome;
        return x;
    }
    QLabel* camada(const char* corpo) {
        // The layer is found by its object name below the given body frame. Null means that no
        // background has been applied to that body yet.
        return w<QFrame>(corpo)->findChild<QLabel*>(QStringLiteral("welcomeBackgroundLayer"));
    }
};

// Checks the page as built, before it is shown or filled. Styles are compared as text read from
// the widgets, so a change of spacing inside a compared style string fails here as well.
TEST_F(Boasvindas, TheFormItsWindowAndItsStylesAreThoseOfThePage) {
    EXPECT_EQ(p->objectName(), QStringLiteral("frmWelcomeWorkstation"));
    EXPECT_TRUE(p->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(p->testAttribute(Qt::WA_TranslucentBackground));
    // The fixture owns the page through a unique_ptr and tests show it again after it closes.
    // Deletion on close would leave that pointer dangling.
    EXPECT_FALSE(p->testAttribute(Qt::WA_DeleteOnClose));
    auto* abas = w<QTabWidget>("tabWidget");
    ASSERT_EQ(abas->count(), 6);
    // This order fixes the tab numbers that the other tests use: 0 recents, 1 patients, 2
    // examples, 3 courses, 4 cloud, 5 PACS.
    const char* paginas[] = {"tabRecentes",   "tabPacientes", "tabExemplosNova",
                             "tabCursosNova", "tabCloudNova", "tabPacsNova"};
    const char* titulos[] = {"Recentes", "Pacientes", "Exemplos", "Cursos", "Ozra Cloud", "PACS"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(abas->widget(i)->objectName(), QLatin1String(paginas[i]));
        EXPECT_EQ(abas->tabText(i), QLatin1String(titulos[i]));
    }
    auto* lista = w<QListWidget>("lstRecentes");
    EXPECT_TRUE(lista->styleSheet().startsWith("QListWidget { background: transparent; border: none; border-radius"));
    // One cell is 4 pixels wider and higher than a card, whose size hint is 252 x 276, which
    // leaves the gap between neighbours. The icon size below equals the canvas of a card preview,
    // 236 x 184.
    EXPECT_EQ(lista->gridSize(), QSize(256, 280));
    EXPECT_EQ(lista->iconSize(), QSize(236, 184));
    // With this policy a right click emits customContextMenuRequested. The menu tests emit that
    // signal themselves and would pass without the policy, so it is checked here.
    EXPECT_EQ(lista->contextMenuPolicy(), Qt::CustomContextMenu);
    // The list sits in its rounded frame.
    auto* moldura = qobject_cast<QFrame*>(lista->parentWidget());
    ASSERT_NE(moldura, nullptr);
    EXPECT_EQ(moldura->styleSheet(),
              "QFrame#molduraRecentes { background: rgba(9,16,24,205); border: 1px solid #1d3f56; border-radius: 16px; "
              "}");
    for (const char* b : {"btnAbrirArquivo", "btnAbrirDicom"}) {
        EXPECT_TRUE(w<QPushButton>(b)->styleSheet().startsWith("QPushButton { text-align: left; color: white;"));
        EXPECT_TRUE(w<QPushButton>(b)->styleSheet().contains("font: 700 10pt \"Segoe UI\";")) << b;
    }
    // The close button takes the window-level rule only.
    EXPECT_TRUE(w<QPushButton>("btnFechar")->styleSheet().isEmpty());
    EXPECT_TRUE(p->styleSheet().contains("QPushButton#btnFechar"));
    EXPECT_EQ(w<QLabel>("lblLogo")->styleSheet(), "background: transparent;");
    EXPECT_EQ(w<QCheckBox>("chkAvancado")->toolTip(), "Use esta opção se o DICOM não abre de modo normal.");
    auto* glow = qobject_cast<QGraphicsDropShadowEffect*>(w<QPushButton>("btnFechar")->graphicsEffect());
    ASSERT_NE(glow, nullptr);
    // The glow's targets are kept as dynamic properties on the button. They can be read at rest,
    // when the effect itself does not yet show them.
    EXPECT_EQ(w<QPushButton>("btnFechar")->property("hoverBlurEnd").toInt(), 18);
    EXPECT_EQ(w<QPushButton>("btnFechar")->property("hoverColorEnd").value<QColor>(), QColor(31, 181, 229, 90));
}

// Follows one button's glow through enter, leave and enter again. The blur animation is paused and
// its time set by hand, so each value read belongs to a known moment.
TEST_F(Boasvindas, AGlowLeftBeforeItsEndTurnsBackFromWhereItStands) {
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    auto* b = w<QPushButton>("btnAbrirDicom");
    auto* efeito = qobject_cast<QGraphicsDropShadowEffect*>(b->graphicsEffect());
    ASSERT_NE(efeito, nullptr);
    EXPECT_EQ(efeito->blurRadius(), 0);
    QPropertyAnimation* blur = nullptr;
    // The button may own several animations as direct children, so the one for the blur is picked
    // by the property it drives.
    for (auto* a : b->findChildren<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly))
        if (a->propertyName() == "blurRadius") blur = a;
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(blur->duration(), 180);
    // Under the mouse, held 60 ms into its 180 (the clock stopped there, so
    // the machine's load cannot move it): part way up.
    QEvent entrar(QEvent::Enter);
    // sendEvent delivers at once, so the animation is already running when the call returns and no
    // event loop is needed here.
    QApplication::sendEvent(b, &entrar);
    ASSERT_EQ(blur->state(), QAbstractAnimation::Running);
    blur->pause();
    blur->setCurrentTime(60);
    // 60 of 180 ms is a third of the way. The exact value depends on the easing curve, so the
    // checks ask for something strictly between 0 and the end value 22.
    const qreal meio = efeito->blurRadius();
    EXPECT_GT(meio, 0);
    EXPECT_LT(meio, 22);
    // Left there, it goes back down from where it stands, never to 22.
    QEvent sair(QEvent::Leave);
    QApplication::sendEvent(b, &sair);
    // The way back starts at the value reached, not at 22. Starting from the full end value would
    // make the glow jump up before fading.
    EXPECT_EQ(blur->startValue().toReal(), meio);
    EXPECT_EQ(blur->endValue().toInt(), 0);
    EXPECT_DOUBLE_EQ(efeito->blurRadius(), meio);
    blur->pause();
    blur->setCurrentTime(90);
    EXPECT_LT(efeito->blurRadius(), meio);
    EXPECT_GT(efeito->blurRadius(), 0);
    // 180 is the animation's full duration, so setting that time applies the end value, 0. The
    // next enter therefore starts from rest.
    blur->setCurrentTime(180);
    EXPECT_EQ(efeito->blurRadius(), 0);
    // Held under the mouse the glow reaches its end, lifted by 4 pixels.
    QApplication::sendEvent(b, &entrar);
    // Offset and blur are separate properties of the effect and may arrive on different ticks. The
    // wait asks for both, up to 3 seconds, so that the checks below do not read one of them too
    // early.
    EXPECT_TRUE(QTest::qWaitFor([&] { return efeito->offset() == QPointF(0, 4) && efeito->blurRadius() == 22; }, 3000));
    EXPECT_EQ(efeito->blurRadius(), 22);
    EXPECT_EQ(efeito->color(), QColor(31, 181, 229, 110));
    EXPECT_EQ(efeito->offset(), QPointF(0, 4));
}

// Rebuilds are detected by the pixmap's cache key, which stays the same while the same picture is
// in use and differs once another one is set. The label itself is kept across a resize, so the
// pointer taken here stays valid.
TEST_F(Boasvindas, TheBackgroundIsRebuiltOncePerSizeAndReusedOnATabSwitch) {
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    // Gives refreshes posted by the first show time to run, so the key stored below belongs to a
    // settled layer and they are not counted as rebuilds.
    QTest::qWait(20);
    QLabel* l = camada("bodyFrame");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->size(), w<QFrame>("bodyFrame")->size());
    qint64 chave = l->pixmap()->cacheKey();
    int reconstrucoes = 0;
    // Compares the key with the one from the previous call and then remembers it. Several rebuilds
    // between two calls count as one, so it is called after each step that could cause one.
    const auto contar = [&] {
        const qint64 k = l->pixmap()->cacheKey();
        reconstrucoes += k != chave;
        chave = k;
    };
    // Away and back at the same size: the layer is reused.
    w<QTabWidget>("tabWidget")->setCurrentIndex(2);
    ASSERT_NE(camada("shellBodyExemplos"), nullptr);
    w<QTabWidget>("tabWidget")->setCurrentIndex(0);
    contar();
    EXPECT_EQ(reconstrucoes, 0);
    // One new size: one rebuild, however many refreshes follow.
    p->resize(p->width() + 40, p->height() + 20);
    QTest::qWait(30);
    contar();
    p->update();
    QTest::qWait(30);
    contar();
    EXPECT_EQ(reconstrucoes, 1);
    EXPECT_EQ(l->size(), w<QFrame>("bodyFrame")->size());
    // The picture is our backdrop at 0.6 over the page colour, not a flat fill.
    const QImage img = l->pixmap()->toImage();
    // The centre pixel must differ from the plain page colour. That is the fill a body without a
    // size gets, as the next test shows.
    EXPECT_NE(img.pixelColor(img.width() / 2, img.height() / 2), QColor("#2d2927"));
}

// The function is static and works on any frame, so a bare QFrame is enough. A pixmap of 0 x 0
// would be null, hence the checks that a layer with at least one readable pixel exists even for an
// empty body.
TEST_F(Boasvindas, ABodyOfSizeZeroGetsAPlainLayer) {
    QFrame corpo;
    corpo.resize(0, 0);
    QPixmap fundo(40, 40);
    fundo.fill(Qt::red);
    CfrmWelcomeWorkstation::aplicarFundoPagina(&corpo, fundo, QColor("#2d2927"));
    auto* l = corpo.findChild<QLabel*>(QStringLiteral("welcomeBackgroundLayer"));
    ASSERT_NE(l, nullptr);
    ASSERT_NE(l->pixmap(), nullptr);
    const QImage img = l->pixmap()->toImage();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixelColor(0, 0), QColor("#2d2927"));
    // Given a size, the picture shows through at 0.6.
    corpo.resize(20, 10);
    // The second call must reuse the label made by the first: the test goes on reading through the
    // same pointer.
    CfrmWelcomeWorkstation::aplicarFundoPagina(&corpo, fundo, QColor("#2d2927"));
    const QColor c = l->pixmap()->toImage().pixelColor(10, 5);
    // With red over #2d2927 the red channel is 0.6 * 255 + 0.4 * 45 = 171 and the green one 0.4 *
    // 41 = 16.4, rounded to 16. The margin of 2 allows for rounding while painting.
    EXPECT_NEAR(c.red(), qRound(0.6 * 255 + 0.4 * 0x2d), 2);
    EXPECT_NEAR(c.green(), qRound(0.4 * 0x29), 2);
}

// Checks single pixels of the 236 x 184 canvas. Source pictures are one flat colour saved as PNG,
// so a pixel inside the scaled picture has exactly that colour.
TEST_F(Boasvindas, CardPreviewsFitThePictureCentredOnTheDarkCanvas) {
    const QColor fundo("#020b12"), cor(200, 40, 40);
    // Unreadable: a full "#122233" preview.
    QFile ruim(raiz + "/ruim.png");
    ASSERT_TRUE(ruim.open(QIODevice::WriteOnly));
    ruim.write("not a picture");
    ruim.close();
    // A header claiming 60000 x 60000 pixels (and a picture lying about its
    // kind) is refused before any pixel buffer is made.
    QFile enorme(raiz + "/enorme.png");
    ASSERT_TRUE(enorme.open(QIODevice::WriteOnly));
    enorme.write(pngEnorme(60000, 60000));
    enorme.close();
    // The format follows the suffix at saving time, so the file is written as a real JPEG and
    // renamed afterwards. Saving straight to ".bmp" would give an honest BMP and miss the case.
    gravarImagem(raiz + "/finge.jpg", cor, QSize(20, 20));
    ASSERT_TRUE(QFile::rename(raiz + "/finge.jpg", raiz + "/finge.bmp"));
    // Four failures share one result: damaged data, no file, an oversized header and a suffix that
    // does not match the content. Both far corners and the centre are read to show that the fill
    // covers the whole canvas.
    for (const QString& c : {raiz + "/ruim.png", raiz + "/nao-existe.png", raiz + "/enorme.png", raiz + "/finge.bmp"}) {
        const QImage img = CfrmWelcomeWorkstation::montarPreview(c).toImage();
        ASSERT_EQ(img.size(), QSize(236, 184));
        for (QPoint pt : {QPoint(0, 0), QPoint(235, 183), QPoint(118, 92)})
            EXPECT_EQ(img.pixelColor(pt), QColor("#122233")) << c.toStdString();
    }
    // Wide (472 x 92 -> 236 x 46, at y 69): a band centred vertically.
    gravarImagem(raiz + "/largo.png", cor, QSize(472, 92));
    // The factor is 236 / 472 = 0.5, giving a height of 46 and a top of (184 - 46) / 2 = 69. The
    // band covers rows 69 to 114, so rows 71 and 113 lie inside it and rows 60 and 120 on the
    // canvas.
    QImage img = CfrmWelcomeWorkstation::montarPreview(raiz + "/largo.png").toImage();
    EXPECT_EQ(img.pixelColor(118, 60), fundo);
    EXPECT_EQ(img.pixelColor(118, 71), cor);
    EXPECT_EQ(img.pixelColor(2, 92), cor);
    EXPECT_EQ(img.pixelColor(118, 113), cor);
    EXPECT_EQ(img.pixelColor(118, 120), fundo);
    // Tall (46 x 368 -> 23 x 184, at x 106): a band centred horizontally.
    gravarImagem(raiz + "/alto.png", cor, QSize(46, 368));
    // Here the height decides: 184 / 368 = 0.5 gives a width of 23 and a left edge of (236 - 23) /
    // 2 = 106.5, cut to 106. Columns 106 to 128 hold the picture, so 108 and 127 are inside, 100
    // and 132 outside.
    img = CfrmWelcomeWorkstation::montarPreview(raiz + "/alto.png").toImage();
    EXPECT_EQ(img.pixelColor(100, 92), fundo);
    EXPECT_EQ(img.pixelColor(108, 2), cor);
    EXPECT_EQ(img.pixelColor(127, 181), cor);
    EXPECT_EQ(img.pixelColor(132, 92), fundo);
}

TEST_F(Boasvindas, TheLogoComesFromItsSecondNameAndNothingShowsWithoutOne) {
    // The bundle has no "icon..." picture of the name: the "logo..." one shows.
    EXPECT_FALSE(QFile::exists(":/img/img/iconozra viewer.png"));
    const QPixmap* logo = w<QLabel>("lblLogo")->pixmap();
    ASSERT_NE(logo, nullptr);
    ASSERT_FALSE(logo->isNull());
    // The logo is held within 300 x 52. Upper limits are tested instead of an exact size, which
    // depends on the proportions of the picture.
    EXPECT_LE(logo->width(), 300);
    EXPECT_LE(logo->height(), 52);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Sem Figura"));
    // A second page is needed because the logo is chosen during construction. TearDown restores
    // the display name.
    CfrmWelcomeWorkstation outra;
    const QPixmap* nenhum = outra.findChild<QLabel*>(QStringLiteral("lblLogo"))->pixmap();
    // A label that never received a pixmap returns a null pointer, and one given an empty pixmap
    // returns a null picture. Both mean that no logo is shown.
    EXPECT_TRUE(!nenhum || nenhum->isNull());
}

// Goes from filling the list to opening: each entry becomes a card in the store's order, and
// whether its path exists matters when it is opened. The missing path is therefore listed like the
// other one.
TEST_F(Boasvindas, RecentCardsShowTheirPathAndOpenWhatTheyName) {
    const QString a = raiz + "/foto.png", b = raiz + "/sumiu";
    gravarImagem(a, QColor(10, 200, 10), QSize(64, 64));
    *build.recentes() << a << b;
    p->popularRecentes(&build);
    EXPECT_EQ(p->build, &build);
    auto* l = w<QListWidget>("lstRecentes");
    ASSERT_EQ(l->count(), 2);
    EXPECT_EQ(l->item(0)->toolTip(), a);
    // The card's preview is the picture itself, fitted into 236 x 184.
    QWidget* cartao = l->itemWidget(l->item(0));
    ASSERT_NE(cartao, nullptr);
    const QImage icone = cartao->findChild<QLabel*>("recentPreview")->pixmap()->toImage();
    // The 64 x 64 picture is enlarged to 184 x 184 and starts at x = (236 - 184) / 2 = 26. Column
    // 118 is therefore inside the picture and column 5 on the dark canvas.
    EXPECT_EQ(icone.pixelColor(118, 92), QColor(10, 200, 10));
    EXPECT_EQ(icone.pixelColor(5, 92), QColor("#020b12"));
    p->selecionarRecente(l->item(1));
    EXPECT_EQ(w<QLabel>("lblDatasetPath")->text(), b);
    // A path that no longer exists is reported, the page stays.
    p->show();
    emit l->itemDoubleClicked(l->item(1));
    // Comparing the whole list also shows that the warning was given once.
    EXPECT_EQ(janela.avisos, QStringList{"msg.arqOuPastaExiste"});
    EXPECT_TRUE(p->isVisible());
    emit l->itemDoubleClicked(l->item(0));
    EXPECT_EQ(janela.abertos, QStringList{"abrirG:" + a});
    EXPECT_FALSE(p->isVisible());
    // The open buttons ask the window.
    p->show();
    w<QCheckBox>("chkAvancado")->setChecked(true);
    // One click has two effects checked below: the ticked box is stored as "S" under
    // "abrirAvancado", and the window is asked for a folder with the key of the DICOM action.
    QTest::mouseClick(w<QPushButton>("btnAbrirDicom"), Qt::LeftButton);
    EXPECT_EQ(janela.abertos.last(), "abrirPastaBln:actionAbrir_DICOM");
    EXPECT_EQ(configuracaoGlobal()->valor("abrirAvancado"), "S");
    QTest::mouseClick(w<QPushButton>("btnAbrirArquivo"), Qt::LeftButton);
    EXPECT_EQ(janela.abertos.last(), "abrirPasta:actionAbrir_DICOM_single_file");
}

// Each menu is answered by a function handed to the script beforehand, which receives the menu and
// returns the chosen action. Entries are picked by position, so the order checked in the first
// list of texts also fixes the meaning of indices 1 and 2 below.
TEST_F(Boasvindas, TheContextMenuOffersRemoverOnRecentCardsOnly) {
    const QString a = raiz + "/casos/A", b = raiz + "/casos/B";
    QDir().mkpath(a);
    // The image folder is a sibling whose name is the case path plus "_imagens", not a folder
    // inside the case. B has none.
    QDir().mkpath(a + "_imagens");
    QDir().mkpath(b);
    *build.recentes() << a << b;
    p->popularRecentes(&build);
    auto* l = w<QListWidget>("lstRecentes");
    QStringList textos;
    // Notes the entries and returns a null action, as when a menu is closed without a choice. The
    // cast gives the lambda the return type QAction*, which a bare nullptr would not.
    const auto guardar = [&textos](QMenu* m) {
        textos.clear();
        for (QAction* x : m->actions()) textos << x->text();
        return static_cast<QAction*>(nullptr);
    };
    // No current card (a fill makes the first one current): no menu.
    l->setCurrentItem(nullptr);
    r.roteiro.responderMenu(guardar);
    // No menu opens for this request, so the answer prepared above is still waiting when the
    // request for row 0 comes.
    emit l->customContextMenuRequested(QPoint());
    EXPECT_TRUE(textos.isEmpty());
    l->setCurrentRow(0);
    emit l->customContextMenuRequested(QPoint());
    EXPECT_EQ(textos, QStringList({"Dicom Info", "Abrir Pasta de imagens", "Remover", "Abrir como Dicom FX"}));
    EXPECT_EQ(p->listaAtual, l);
    // Another card list of the page: no "Remover".
    QListWidget cursos;
    cursos.addItem("x");
    cursos.setCurrentRow(0);
    // The signal carries a point and no list, so the slot has to work out for itself which list
    // asked. Connecting a foreign list shows that the entries depend on it.
    QObject::connect(&cursos, &QWidget::customContextMenuRequested, p.get(),
                     &CfrmWelcomeWorkstation::contextMenuRecentes);
    r.roteiro.responderMenu(guardar);
    emit cursos.customContextMenuRequested(QPoint());
    // The texts still held "Remover" from the menu before, so this also fails if no menu opened
    // and nothing was noted.
    EXPECT_FALSE(textos.contains("Remover"));
    // "Abrir Pasta de imagens" and "Remover" on the first recent card.
    l->setCurrentRow(0);
    r.roteiro.responderMenu([](QMenu* m) { return m->actions().at(1); });
    emit l->customContextMenuRequested(QPoint());
    ASSERT_EQ(desktop.size(), 1);
    EXPECT_EQ(desktop.last(), QUrl::fromLocalFile(a + "_imagens")) << desktop.last().toString().toStdString();
    r.roteiro.responderMenu([](QMenu* m) { return m->actions().at(2); });
    emit l->customContextMenuRequested(QPoint());
    // The card and the store's entry go together. If one of them stayed, the list on screen and
    // the store would disagree from here on.
    EXPECT_EQ(l->count(), 1);
    EXPECT_EQ(*build.recentes(), QStringList{b});
    // A network share opens through "file:" and its two slashes.
    l->item(0)->setToolTip("//servidor/casos/X");
    l->setCurrentRow(0);
    r.roteiro.responderMenu([](QMenu* m) { return m->actions().at(1); });
    emit l->customContextMenuRequested(QPoint());
    EXPECT_EQ(desktop.last().toString(), "file://servidor/casos");
    // "Abrir como Dicom FX": the selected card, as file type 3.
    l->item(0)->setToolTip(b);
    // Selected explicitly, since this entry works on the selection, which Qt keeps apart from the
    // current item.
    l->item(0)->setSelected(true);
    r.roteiro.responderMenu([](QMenu* m) { return m->actions().last(); });
    emit l->customContextMenuRequested(QPoint());
    EXPECT_EQ(janela.abertos, QStringList{"abrirG3:" + b});
}

// The list is created here and connected to the page's slot. That shows that abrirItemLista takes
// what it needs from the item: the tool tip, or the path stored as user data.
TEST_F(Boasvindas, AListItemOpensItsPathAndACourseCopiesItsExerciseOnce) {
    QListWidget listaCursos;
    listaCursos.setObjectName("listaCursos");
    QObject::connect(&listaCursos, &QListWidget::itemDoubleClicked, p.get(), &CfrmWelcomeWorkstation::abrirItemLista);
    // Neither tool tip nor user data: nothing happens, the page stays.
    auto* vazio = new QListWidgetItem("vazio", &listaCursos);
    p->show();
    emit listaCursos.itemDoubleClicked(vazio);
    EXPECT_TRUE(janela.abertos.isEmpty());
    EXPECT_TRUE(p->isVisible());
    const QString curso = raiz + "/cursos/Implante";
    QDir().mkpath(curso);
    // The exercise lies beside the course, in a folder named after it plus " - Exercicio". Opening
    // the course copies Volume.dquz from there into the course folder.
    QDir().mkpath(curso + " - Exercicio");
    QFile ex(curso + " - Exercicio/Volume.dquz");
    ASSERT_TRUE(ex.open(QIODevice::WriteOnly));
    ex.write("exercicio");
    // Closing writes the buffered bytes to disk. Without it the page could copy an empty file.
    ex.close();
    auto* item = new QListWidgetItem("curso", &listaCursos);
    item->setData(Qt::UserRole, curso);
    emit listaCursos.itemDoubleClicked(item);
    EXPECT_EQ(janela.abertos, QStringList{"abrirG:" + curso});
    QFile copia(curso + "/Volume.dquz");
    // ReadWrite does not truncate the file. After readAll the position is at the end, so the write
    // below appends to the exercise and yields "exercicio-trabalho do aluno".
    ASSERT_TRUE(copia.open(QIODevice::ReadWrite));
    EXPECT_EQ(copia.readAll(), "exercicio");
    copia.write("-trabalho do aluno");
    copia.close();
    // The student's copy is never replaced.
    emit listaCursos.itemDoubleClicked(item);
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), "exercicio-trabalho do aluno");
}

TEST_F(Boasvindas, TheTabOpenersCalledBySignature) {
    // The three workstation pages: each opens over the page's main window,
    // shown, and this page closes.
    QWidget principal;
    // The window flags are passed along because setParent without them would turn the page into an
    // embedded child. With them it stays a window of its own that belongs to the main window, and
    // new pages find their parent through it.
    p->setParent(&principal, p->windowFlags());
    const std::pair<const char*, const char*> paginas[] = {{"abrirAbaPacientes", "frmPacientesWorkstation"},
                                                           {"abrirAbaCloud", "frmCloudWorkstation"},
                                                           {"abrirAbaPacs", "frmPacsWorkstation"}};
    for (const auto& [slot, nome] : paginas) {
        p->show();
        const int antes = r.roteiro.mostradas.size();
        // The slot is looked up by name at run time, so renaming it or taking it out of the slots
        // makes invokeMethod return false. Within one thread the call is direct, and its effects
        // are complete when it returns.
        ASSERT_TRUE(QMetaObject::invokeMethod(p.get(), slot)) << slot;
        // The script's record of things shown must not grow: the page has to open without adding
        // an entry there.
        EXPECT_EQ(r.roteiro.mostradas.size(), antes) << slot;
        EXPECT_FALSE(p->isVisible()) << slot;
        QPointer<QWidget> pagina = principal.findChild<QWidget*>(QLatin1String(nome));
        ASSERT_FALSE(pagina.isNull()) << slot;
        EXPECT_TRUE(pagina->isVisible());
        EXPECT_TRUE(pagina->isWindow());
        EXPECT_EQ(pagina->parentWidget(), &principal);
        pagina->close();
        // Closing the page schedules its deletion. No event loop runs here to carry that out, so
        // the deferred deletes are delivered by hand, and the next round begins with no page left
        // below the main window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(pagina.isNull()) << slot;
    }
    // Needed before principal goes out of scope: a parent deletes its children, and the unique_ptr
    // would then delete the page a second time. The change of parent also hides it, hence the show
    // that follows.
    p->setParent(nullptr, p->windowFlags());
    p->show();
    // Examples and courses: the legacy page on its tab, this page closed.
    *build.recentes() << raiz;
    p->popularRecentes(&build);
    // Shown top-level, the legacy page meets the test platform's warning.
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    ASSERT_TRUE(QMetaObject::invokeMethod(p.get(), "abrirAbaCursos"));
    EXPECT_FALSE(p->isVisible());
    CfrmInicio* inicio = nullptr;
    for (QWidget* x : QApplication::topLevelWidgets())
        if (x->objectName() == QLatin1String("frmInicio")) inicio = qobject_cast<CfrmInicio*>(x);
    ASSERT_NE(inicio, nullptr);
    EXPECT_TRUE(inicio->isVisible());
    // The start page receives the same fake window and the same recent list, here a single entry,
    // so that it can go on where this page left off.
    EXPECT_EQ(inicio->janela, &janela);
    EXPECT_EQ(inicio->findChild<QTabWidget*>("tabInicio")->currentWidget()->objectName(), "tabCursos");
    EXPECT_EQ(inicio->findChild<QListWidget*>("lstRecentes")->count(), 1);
    // The pointer found above is used again: the second opener must switch the tab of the existing
    // start page and not leave it on the courses.
    ASSERT_TRUE(QMetaObject::invokeMethod(p.get(), "abrirAbaExemplos"));
    EXPECT_EQ(inicio->findChild<QTabWidget*>("tabInicio")->currentWidget()->objectName(), "tabExemplos");
}

// The footer of the patients, cloud and PACS tabs carries "Abrir em janela",
// which opens that tab's workstation page over the main window and closes
// this page; the recents, examples and courses tabs have no such button.
TEST_F(Boasvindas, TheFooterButtonOfThePatientsCloudAndPacsTabsOpensItsPage) {
    QWidget principal;
    p->setParent(&principal, p->windowFlags());
    // Each row of the table gives the tab's number, the name of the button and the name of the
    // page it opens. A pass visits the tab, clicks, checks and deletes the page, which returns the
    // main window to its starting state.
    for (const PaginaDaAba& c : kPaginasDasAbas) {
        SCOPED_TRACE(c.botao);
        // The tab comes with its first visit: none of the button before.
        EXPECT_EQ(p->findChild<QPushButton*>(QLatin1String(c.botao)), nullptr);
        p->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
        QTabBar* barra = p->findChild<QTabWidget*>(QStringLiteral("tabWidget"))->tabBar();
        // The visit is a real click in the middle of the tab, so it takes the same way as a user's
        // change of tab and causes the tab's content to be built.
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(c.aba).center());
        auto* b = p->findChild<QPushButton*>(QLatin1String(c.botao));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), "Abrir em janela");
        EXPECT_EQ(b->parentWidget()->objectName(), "footerFrame");
        ASSERT_TRUE(clicarNaAbaBoasVindas(p.get(), c.aba, c.botao));
        EXPECT_FALSE(p->isVisible());
        QPointer<QWidget> pagina = principal.findChild<QWidget*>(QLatin1String(c.pagina));
        ASSERT_FALSE(pagina.isNull());
        EXPECT_TRUE(pagina->isVisible());
        EXPECT_TRUE(pagina->isWindow());
        EXPECT_EQ(pagina->parentWidget(), &principal);
        // Counts every workstation page below the main window. A button connected twice would give
        // 2, and the lookup by name above would not notice.
        EXPECT_EQ(principal.findChildren<CfrmWorkstationBase*>().size(), 1) << "one page per click";
        pagina->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(pagina.isNull());
    }
    auto* abas = p->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    for (int aba : {0, 2, 3}) {
        int botoes = 0;
        for (const PaginaDaAba& c : kPaginasDasAbas)
            botoes += abas->widget(aba)->findChild<QPushButton*>(QLatin1String(c.botao)) != nullptr;
        EXPECT_EQ(botoes, 0) << "tab " << aba;
    }
    // The page must leave its parent before principal is destroyed, or it would be deleted twice.
    p->setParent(nullptr, p->windowFlags());
}

// A drag moves the window by the distance between press and current position. From an offset of
// (30, 20) on the header the window must move by exactly that much.
TEST_F(Boasvindas, TheHeaderDragsTheWindowAndABackEndNeverShows) {
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    auto* cabecalho = w<QFrame>("headerFrame");
    const QPoint antes = p->pos();
    const QPoint em = cabecalho->rect().center() + QPoint(100, 0);
    QTest::mousePress(cabecalho, Qt::LeftButton, {}, em);
    // In a move event the button that caused it is NoButton, and the held ones are given
    // separately. The left button must be in that second set for the move to count as a drag.
    QMouseEvent mover(QEvent::MouseMove, em + QPoint(30, 20), cabecalho->mapToGlobal(em + QPoint(30, 20)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cabecalho, &mover);
    QTest::mouseRelease(cabecalho, Qt::LeftButton, {}, em + QPoint(30, 20));
    EXPECT_EQ(p->pos(), antes + QPoint(30, 20));
    // A press on the body drags nothing.
    auto* corpo = w<QFrame>("bodyFrame");
    QTest::mousePress(corpo, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent outro(QEvent::MouseMove, QPoint(60, 60), corpo->mapToGlobal(QPoint(60, 60)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(corpo, &outro);
    QTest::mouseRelease(corpo, Qt::LeftButton, {}, QPoint(60, 60));
    // Still the position reached by the header drag: the press on the body has added nothing.
    EXPECT_EQ(p->pos(), antes + QPoint(30, 20));
    // A start page marked as the page's hidden back end stays off screen.
    auto* fundo = new QMainWindow(p.get());
    fundo->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    fundo->setProperty("hiddenWelcomeBackend", true);
    // The page acts on this window through its event filter. The marking property and the filter
    // both have to be in place before show, since the filter reacts to the events that showing
    // brings.
    fundo->installEventFilter(p.get());
    fundo->show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(fundo->isVisible());
    // Besides being hidden, the window is parked far outside the screen at 1 x 1 pixel, so that
    // even a brief show would not be seen.
    EXPECT_EQ(fundo->geometry(), QRect(-20000, -20000, 1, 1));
}

// Saves a picture of the page for each language and checks that the two previews and the mark are
// really on it. The preview colours are flat, which lets their pixels be counted in the grabbed
// picture.
TEST_F(Boasvindas, ScreenshotsInBothLanguages) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/workstation");
    QDir().mkpath(pasta);
    const QString caso = raiz + "/casos/Ana";
    configuracaoGlobal()->formatoData = QStringLiteral("dd/MM/yyyy");
    gravarCaso(caso + "/paciente.cef", "Ana Souza", "05/03/2024", "Dr. Lima");
    // An "inicio.png" in the case folder serves as the card's preview. At 236 x 184 it has the
    // size of the canvas and fills it without scaling.
    gravarImagem(caso + "/inicio.png", QColor(200, 180, 120), QSize(236, 184));
    *build.recentes() << caso << raiz + "/foto.png";
    gravarImagem(raiz + "/foto.png", QColor(40, 90, 160), QSize(300, 120));
    for (const char* idioma : {"pt-BR", "en-US"}) {
        configuracaoGlobal()->idioma = QLatin1String(idioma);
        // Texts are chosen at construction, so each language needs a new page. The assignment
        // deletes the previous one after the new one is built.
        p = std::make_unique<CfrmWelcomeWorkstation>();
        p->popularRecentes(&build);
        AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
        p->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
        // Both cards' previews are drawn.
        QImage img;
        int ana = 0, foto = 0;
        EXPECT_TRUE(esperarAte([&] {
            img = p->grab().toImage();
            // Reset on each attempt, because the function runs until it returns true or the time
            // is up. Reading every second pixel both ways sees a quarter of them: a full 236 x 184
            // preview gives at most 10856 hits, so 1000 requires a good part of it.
            ana = foto = 0;
            for (int y = 0; y < img.height(); y += 2)
                for (int x = 0; x < img.width(); x += 2) {
                    ana += img.pixelColor(x, y) == QColor(200, 180, 120);
                    foto += img.pixelColor(x, y) == QColor(40, 90, 160);
                }
            return ana > 1000 && foto > 1000;
        })) << idioma
            << ": " << ana << " and " << foto << " pixels of the previews";
        ASSERT_EQ(img.size(), QSize(1188, 676));
        // The first card is marked: its 2 px cyan border shows; the other's does not.
        auto* l = p->findChild<QListWidget*>("lstRecentes");
        const auto borda = [&](int i) {
            QWidget* c = l->itemWidget(l->item(i));
            // The point is at the card's left edge, halfway down: inside the 2 px border and clear
            // of the corners.
            return img.pixelColor(c->mapTo(p.get(), QPoint(0, c->height() / 2)));
        };
        EXPECT_EQ(borda(0), QColor("#1fb5e5")) << idioma;
        EXPECT_NE(borda(1), QColor("#1fb5e5")) << idioma;
        EXPECT_TRUE(img.save(pasta + QStringLiteral("/welcome-page-%1.png").arg(QLatin1String(idioma).left(2))));
    }
    // After the loop the page in the fixture is the English one, the second language of the list.
    EXPECT_EQ(p->findChild<QPushButton*>("btnFechar")->text(), "Close");
    EXPECT_EQ(p->findChild<QTabWidget*>("tabWidget")->tabText(0), "Recents");
    EXPECT_EQ(p->findChild<QCheckBox*>("chkAvancado")->toolTip(),
              "Use this option if your DICOM is not opening normally.");
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
}

// The card of recent entry `i`: the frame set on its item.
QFrame* cartaoDe(QListWidget* l, int i) {
    return qobject_cast<QFrame*>(l->itemWidget(l->item(i)));
}

QString textoDe(QFrame* cartao, const char* rotulo) {
    auto* l = cartao ? cartao->findChild<QLabel*>(QLatin1String(rotulo)) : nullptr;
    return l ? l->text() : QStringLiteral("<none>");
}

// Takes five kinds of entry through the list: a complete case, a case of which the image folder is
// left, a picture, a model and a path with nothing behind it. Their order is the row number used
// in all the checks below.
TEST_F(Boasvindas, RecentCardsShowTheCaseMarkOneCardAndOpenOnADoubleClick) {
    configuracaoGlobal()->formatoData = QStringLiteral("dd/MM/yyyy");
    const QString ana = raiz + "/casos/Ana", movido = raiz + "/casos/Movido", foto = raiz + "/fotos/raio.PNG",
                  malha = raiz + "/malhas/arcada.stl", sumiu = raiz + "/casos/Sumiu";
    // The name contains tags on purpose: they must reach the label unchanged and, with plain text
    // format, be shown as typed.
    gravarCaso(ana + "/paciente.cef", "Ana <b>Souza</b>", "05/03/2024", "Dr. Lima");
    // Moved away: only its image folder is left, with the volume and its record.
    gravarCaso(movido + "_imagens/paciente.cef", "Bruno", "10/11/2023", "Dra. Reis");
    QFile raw(movido + "_imagens/volume.raw");
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
    // The file stays empty. Its presence beside the record is enough for the case to be opened
    // from its image folder.
    raw.close();
    gravarImagem(foto, QColor(10, 200, 10), QSize(64, 64));
    QDir().mkpath(raiz + "/malhas");
    *build.recentes() << ana << movido << foto << malha << sumiu;
    p->popularRecentes(&build);
    auto* l = w<QListWidget>("lstRecentes");
    ASSERT_EQ(l->count(), 5);
    QFrame* primeiro = cartaoDe(l, 0);
    ASSERT_NE(primeiro, nullptr);
    EXPECT_EQ(textoDe(primeiro, "recentName"), "Ana <b>Souza</b>");
    EXPECT_EQ(textoDe(primeiro, "recentDate"), "05/03/2024");
    EXPECT_EQ(textoDe(primeiro, "recentDoctor"), "Dr. Lima");
    // The item carries the date and the doctor in the two roles after UserRole, next to the labels
    // on the card.
    EXPECT_EQ(l->item(0)->data(Qt::UserRole + 1).toString(), "05/03/2024");
    EXPECT_EQ(l->item(0)->data(Qt::UserRole + 2).toString(), "Dr. Lima");
    EXPECT_EQ(l->item(0)->sizeHint(), QSize(252, 276));
    // A name from a case file is never markup.
    EXPECT_EQ(primeiro->findChild<QLabel*>("recentName")->textFormat(), Qt::PlainText);
    // Each card glows on hover, from none to the accent.
    ASSERT_NE(qobject_cast<QGraphicsDropShadowEffect*>(primeiro->graphicsEffect()), nullptr);
    EXPECT_EQ(primeiro->property("hoverBlurEnd").toInt(), 20);
    EXPECT_EQ(primeiro->property("hoverColorEnd").value<QColor>(), QColor(31, 181, 229, 95));
    // A picture or a model is named by its path (cut to what the record
    // holds, then elided to the card); a moved or missing case by its entry.
    for (int i = 1; i < 5; ++i) {
        const QString nome = textoDe(cartaoDe(l, i), "recentName");
        ASSERT_TRUE(nome.endsWith(QChar(0x2026))) << nome.toStdString();
        QLabel* rotulo = cartaoDe(l, i)->findChild<QLabel*>("recentName");
        // 224 pixels is the room for the name on the card. It is measured with the label's own
        // font, because the number of characters that fit depends on it.
        EXPECT_LE(rotulo->fontMetrics().horizontalAdvance(nome), 224) << i;
        // chopped(1) drops the ellipsis. What remains must be the beginning of the path, so the
        // text is cut at its end and not in the middle.
        EXPECT_TRUE(l->item(i)->toolTip().startsWith(nome.chopped(1))) << i;
        // The date is blank for the moved case too, although the record in its image folder has
        // one: the card does not take its texts from there.
        EXPECT_EQ(textoDe(cartaoDe(l, i), "recentDate"), "") << i;
    }

    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    // Collects the rows whose card has the "selectedCard" property set. Comparing with a
    // one-element list checks that the new card is marked and that the old one has lost its mark.
    const auto marcados = [&] {
        QList<int> m;
        for (int i = 0; i < l->count(); ++i)
            if (cartaoDe(l, i)->property("selectedCard").toBool()) m << i;
        return m;
    };
    EXPECT_EQ(marcados(), QList<int>{0});
    EXPECT_EQ(w<QLabel>("lblDatasetPath")->text(), ana);
    // A click on the card itself (the press falls through to the list).
    l->scrollToItem(l->item(2));
    QTest::mouseClick(cartaoDe(l, 2), Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(marcados(), QList<int>{2});
    EXPECT_EQ(w<QLabel>("lblDatasetPath")->text(), foto);

    // A missing case is reported through the window; the page stays.
    l->scrollToItem(l->item(4));
    // The double click goes to the native window, so Qt itself finds the widget under the point,
    // as with a real mouse. The row's rectangle is in viewport coordinates and has to be mapped to
    // the window, after scrolling the row into view.
    QTest::mouseDClick(p->windowHandle(), Qt::LeftButton, {},
                       l->viewport()->mapTo(p.get(), l->visualItemRect(l->item(4)).center()));
    EXPECT_EQ(janela.avisos, QStringList{"msg.arqOuPastaExiste"});
    EXPECT_TRUE(janela.abertos.isEmpty());
    EXPECT_TRUE(p->isVisible());
    // The moved case opens its image folder, the page closing.
    l->scrollToItem(l->item(1));
    QTest::mouseDClick(p->windowHandle(), Qt::LeftButton, {},
                       l->viewport()->mapTo(p.get(), l->visualItemRect(l->item(1)).center()));
    // The folder without the suffix does not exist, so the path asked for is the recent entry plus
    // "_imagens".
    EXPECT_EQ(janela.abertos, QStringList{"abrirG:" + movido + "_imagens"});
    EXPECT_FALSE(p->isVisible());

    // Without a main window nothing opens, and the page stays.
    p->show();
    p->janela = nullptr;
    emit l->itemDoubleClicked(l->item(0));
    EXPECT_TRUE(p->isVisible());
    // Still 1, from the moved case: the double click without a window has added no request.
    EXPECT_EQ(janela.abertos.size(), 1);
    // An empty list: no card, the footer reads "-".
    build.recentes()->clear();
    p->popularRecentes(&build);
    EXPECT_EQ(l->count(), 0);
    EXPECT_EQ(w<QLabel>("lblDatasetPath")->text(), "-");
}

// Removal depends on three things: a store given by popularRecentes, the list on which the menu
// was last opened, and that list's current row. The first two are withheld in turn before the menu
// is used properly.
TEST_F(Boasvindas, RemoverTakesOutTheChosenEntryAndSavesTheList) {
    const QStringList entradas{raiz + "/a", raiz + "/b", raiz + "/c"};
    *build.recentes() << entradas;
    // Saved beforehand, so that the comparison with listaRecentes at the end shows a change in the
    // saved list and not just in memory.
    ASSERT_TRUE(salvarRecentes(*build.recentes()));
    // Without a store the card stays.
    p->removerItem();
    EXPECT_EQ(w<QListWidget>("lstRecentes")->count(), 0);
    p->popularRecentes(&build);
    auto* l = w<QListWidget>("lstRecentes");
    // A menu last opened on another list removes nothing.
    QListWidget outra;
    // Points to a local list. The menu request further down sets it back to the page's list before
    // that one goes out of scope.
    p->listaAtual = &outra;
    l->setCurrentRow(1);
    p->removerItem();
    EXPECT_EQ(l->count(), 3);
    EXPECT_EQ(*build.recentes(), entradas);
    // "Remover" from the card's menu.
    r.roteiro.responderMenu([](QMenu* m) {
        for (QAction* a : m->actions())
            if (a->text() == QLatin1String("Remover")) return a;
        return static_cast<QAction*>(nullptr);
    });
    emit l->customContextMenuRequested(QPoint());
    ASSERT_EQ(l->count(), 2);
    EXPECT_EQ(l->item(0)->toolTip(), entradas[0]);
    EXPECT_EQ(l->item(1)->toolTip(), entradas[2]);
    EXPECT_EQ(*build.recentes(), QStringList({entradas[0], entradas[2]}));
    // Read back from the saved list: the removal has to be stored at once, not when the page
    // closes.
    EXPECT_EQ(listaRecentes(), QStringList({entradas[0], entradas[2]}));
}

TEST_F(Boasvindas, CaseListsSortNaturallyAndLeaveOutTheRootHiddenLinkedAndUnreadableFolders) {
    configuracaoGlobal()->formatoData = QStringLiteral("dd/MM/yyyy");
    // Below a hidden folder the paths are read as they stand.
    const QString base = raiz + "/.dados/exemplos";
    gravarCaso(base + "/paciente.cef", "Raiz", "", "");
    // Created out of order, so the sorted result cannot come from the order of creation. The
    // relative path also serves as the patient's name, which ties each card to its record.
    for (const char* n : {"Caso 10", "Caso 2", "Caso 3a", "Caso 4", "Caso 3", "Grupo/Caso 1"})
        gravarCaso(base + "/" + n + "/paciente.cef", n, "01/02/2020", "Dr. X");
    gravarCaso(base + "/.oculto/paciente.cef", "Oculto", "", "");
    gravarCaso(raiz + "/fora/Ligado/paciente.cef", "Ligado", "", "");
    ASSERT_TRUE(QFile::link(raiz + "/fora/Ligado", base + "/ligacao"));
    // A link back up: followed, the walk would never end.
    ASSERT_TRUE(QFile::link(base, base + "/Grupo/laco"));
    gravarCaso(base + "/Fechado/Dentro/paciente.cef", "Fechado", "", "");
    ASSERT_TRUE(QFile::setPermissions(base + "/Fechado", QFileDevice::Permissions()));

    p->popularListaCasos(base + "/./", p->listaExemplos());
    // Restored straight after the walk and before any check. Left without permissions, the folder
    // could not be emptied by SetUp on the next run.
    QFile::setPermissions(base + "/Fechado", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QStringList achados;
    for (int i = 0; i < p->listaExemplos()->count(); ++i)
        achados << p->listaExemplos()->item(i)->toolTip().mid(base.size() + 1);
    // Runs of digits compare as numbers, so 10 comes after 4, and "3" before "3a". The root's own
    // case, the hidden folder and the linked folders are missing.
    QStringList esperados{"Caso 2", "Caso 3", "Caso 3a", "Caso 4", "Caso 10", "Grupo/Caso 1"};
    // A superuser reads any folder.
    if (geteuid() == 0) esperados.insert(5, "Fechado/Dentro");
    EXPECT_EQ(achados, esperados) << achados.join("|").toStdString();
    // Example cards carry their own look and the case's texts.
    QFrame* c = cartaoDe(p->listaExemplos(), 0);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->styleSheet().contains("background: rgba(9,16,24,205)"));
    EXPECT_EQ(textoDe(c, "recentName"), "Caso 2");
    EXPECT_EQ(p->listaExemplos()->item(0)->text(), "Caso 2\n01/02/2020\nDr. X");
    // The courses list takes plain icon items with the three lines.
    p->popularListaCasos(base + "/Grupo", p->listaCursos());
    ASSERT_EQ(p->listaCursos()->count(), 1);
    EXPECT_EQ(p->listaCursos()->itemWidget(p->listaCursos()->item(0)), nullptr);
    // The first line is the patient's name from the record, not the folder: the folder relative to
    // this root would be just "Caso 1".
    EXPECT_TRUE(p->listaCursos()->item(0)->text().startsWith("Grupo/Caso 1\n"));
    EXPECT_TRUE(p->listaCursos()->item(0)->text().endsWith("\nDr. X"));
    EXPECT_FALSE(p->listaCursos()->item(0)->icon().isNull());
    // A folder chosen by the user fills the examples list.
    r.roteiro.responderPasta(base + "/Grupo");
    QTest::mouseClick(w<QPushButton>("btnProcurarExemplos"), Qt::LeftButton);
    // The count is 1 and not 7: a new folder replaces the content of the list instead of adding to
    // it.
    ASSERT_EQ(p->listaExemplos()->count(), 1);
    EXPECT_EQ(p->listaExemplos()->item(0)->toolTip(), base + "/Grupo/Caso 1");
    ASSERT_FALSE(r.roteiro.pastasPedidas.isEmpty());
    EXPECT_EQ(r.roteiro.pastasPedidas.last().titulo, "Open Directory");
    EXPECT_EQ(r.roteiro.pastasPedidas.last().inicio, configuracaoGlobal()->pastaDicom);
    // Cancelled, the list stays.
    r.roteiro.responderPasta(QString());
    QTest::mouseClick(w<QPushButton>("btnProcurarExemplos"), Qt::LeftButton);
    EXPECT_EQ(p->listaExemplos()->count(), 1);
}

// Files are added step by step to show which one wins. The function is given the recent entry and
// the case folder, and the table covers a picture, a model, a case and a path with nothing in it.
TEST_F(Boasvindas, ThePreviewPathOfACase) {
    const QString dados = configuracaoGlobal()->pastaDados;
    const QString caso = raiz + "/c/Caso";
    QDir().mkpath(caso + "_imagens");
    gravarImagem(caso + "/fs.jpg", Qt::red, QSize(4, 4));
    // Checked while "fs.jpg" is the sole candidate. Once the image folder has an "inicio.png", the
    // same call returns that one instead, as the third row of the table shows.
    EXPECT_EQ(CfrmWelcomeWorkstation::caminhoPreview(caso, caso), caso + "/fs.jpg");
    gravarImagem(caso + "_imagens/inicio.png", Qt::red, QSize(4, 4));
    const struct {
        QString arquivo, pasta, esperado;
    } casos[] = {
        {"/x/FOTO.PNG", caso, "/x/FOTO.PNG"},
        {"/x/modelo.stl", caso, dados + "img/MF.jpg"},
        {caso, caso, caso + "_imagens/inicio.png"},
        {raiz + "/nada", raiz + "/nada", dados + "img/ffr.jpg"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(QDir::cleanPath(CfrmWelcomeWorkstation::caminhoPreview(c.arquivo, c.pasta)),
                  QDir::cleanPath(c.esperado))
            << c.arquivo.toStdString();
    // The path for a model was returned although no such file exists here, so a caller must be
    // prepared for a preview path that cannot be read.
    EXPECT_FALSE(QFile::exists(dados + "img/MF.jpg"));
}

TEST_F(Boasvindas, LimparLayoutEmptiesNestedLayouts) {
    QWidget pai;
    auto* v = new QVBoxLayout(&pai);
    // The pointers become null when the labels are destroyed. They are checked with no event loop
    // in between, so limparLayout has to delete at once and not later.
    QPointer<QLabel> a = new QLabel(&pai), b = new QLabel(&pai);
    v->addWidget(a);
    auto* h = new QHBoxLayout;
    v->addLayout(h);
    h->addWidget(b);
    // A stretch is a layout item with neither a widget nor a layout in it, the third kind that the
    // function must cope with.
    h->addStretch(1);
    limparLayout(v);
    EXPECT_EQ(v->count(), 0);
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    // A null layout is accepted and does nothing.
    limparLayout(nullptr);
}

// Builds the form on a bare main window, without the page's code. The values are thus those of the
// form itself, before language, styles or data change them.
TEST_F(Boasvindas, EveryObjectOfTheFormByNameKindAndParent) {
    QMainWindow janelaForm;
    Ui_frmWelcomeWorkstation f;
    f.setupUi(&janelaForm);
    EXPECT_EQ(janelaForm.objectName(), "frmWelcomeWorkstation");
    EXPECT_EQ(janelaForm.size(), QSize(1188, 676));
    EXPECT_EQ(janelaForm.minimumSize(), QSize(1090, 640));
    // Each row gives name, class and parent. The tab pages have "qt_tabwidget_stackedwidget" as
    // parent because QTabWidget keeps its pages in an internal stack of that name.
    const struct {
        const char *nome, *tipo, *pai;
    } objetos[] = {
        {"centralWidget", "QWidget", "frmWelcomeWorkstation"},
        {"headerFrame", "QFrame", "centralWidget"},
        {"lblLogo", "QLabel", "headerFrame"},
        {"lblVersao", "QLabel", "headerFrame"},
        {"tabWidget", "QTabWidget", "centralWidget"},
        {"tabRecentes", "QWidget", "qt_tabwidget_stackedwidget"},
        {"bodyFrame", "QFrame", "tabRecentes"},
        {"contentFrame", "QFrame", "bodyFrame"},
        {"lstRecentes", "QListWidget", "contentFrame"},
        {"sidePanel", "QFrame", "bodyFrame"},
        {"lblImportTitle", "QLabel", "sidePanel"},
        {"btnAbrirArquivo", "QPushButton", "sidePanel"},
        {"lblArquivoTexto", "QLabel", "sidePanel"},
        {"btnAbrirDicom", "QPushButton", "sidePanel"},
        {"lblDicomTexto", "QLabel", "sidePanel"},
        {"chkAvancado", "QCheckBox", "sidePanel"},
        {"footerFrame", "QFrame", "tabRecentes"},
        {"lblDatasetTitulo", "QLabel", "footerFrame"},
        {"lblDatasetPath", "QLabel", "footerFrame"},
        {"btnFechar", "QPushButton", "footerFrame"},
        {"tabPacientes", "QWidget", "qt_tabwidget_stackedwidget"},
        {"tabExemplosNova", "QWidget", "qt_tabwidget_stackedwidget"},
        {"tabCursosNova", "QWidget", "qt_tabwidget_stackedwidget"},
        {"tabCloudNova", "QWidget", "qt_tabwidget_stackedwidget"},
        {"tabPacsNova", "QWidget", "qt_tabwidget_stackedwidget"},
        {"shellBodyPacientes", "QFrame", "tabPacientes"},
        {"shellBodyExemplos", "QFrame", "tabExemplosNova"},
        {"shellBodyCursos", "QFrame", "tabCursosNova"},
        {"shellBodyCloud", "QFrame", "tabCloudNova"},
        {"shellBodyPacs", "QFrame", "tabPacsNova"},
    };
    for (const auto& o : objetos) {
        auto* x = janelaForm.findChild<QWidget*>(QLatin1String(o.nome));
        ASSERT_NE(x, nullptr) << o.nome;
        // Compares the exact class name, so a subclass does not pass, as it would with findChild
        // or qobject_cast.
        EXPECT_STREQ(x->metaObject()->className(), o.tipo) << o.nome;
        ASSERT_NE(x->parentWidget(), nullptr) << o.nome;
        EXPECT_EQ(x->parentWidget()->objectName(), QLatin1String(o.pai)) << o.nome;
        // QLabel and QListWidget derive from QFrame too, so the cast succeeds for them. The
        // comparison with the table limits the check to plain frames.
        if (auto* q = qobject_cast<QFrame*>(x); q && !qstrcmp(o.tipo, "QFrame")) {
            EXPECT_EQ(q->frameShape(), QFrame::NoFrame) << o.nome;
        }
    }
    EXPECT_EQ(f.tabWidget->currentIndex(), 0);
    EXPECT_TRUE(f.tabWidget->documentMode());
    EXPECT_EQ(f.sidePanel->width(), 344);
    EXPECT_EQ(f.btnAbrirArquivo->minimumHeight(), 82);
    EXPECT_EQ(f.btnAbrirDicom->iconSize(), QSize(44, 44));
    EXPECT_EQ(f.lstRecentes->viewMode(), QListView::IconMode);
    EXPECT_EQ(f.lstRecentes->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The form's own texts, both languages in one where the page splits them.
    EXPECT_EQ(f.btnFechar->text(), "Fechar||Close");
    EXPECT_EQ(f.lblDatasetPath->text(), "-");
    EXPECT_EQ(janelaForm.windowTitle(), "Welcome");
}

TEST_F(Boasvindas, TheLanguageStepGivesTheFinalTexts) {
    // The language is needed just while the page is built. After it is set back, the English page
    // must keep its texts, which are compared further down beside the Portuguese ones.
    configuracaoGlobal()->idioma = QStringLiteral("en-US");
    CfrmWelcomeWorkstation en;
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
    const struct {
        const char* nome;
        const char *pt, *en;
    } textos[] = {
        {"lblImportTitle", "Importar Dataset :", "Import Data :"},
        {"btnAbrirArquivo", "Abrir Arquivo", "Open File"},
        {"btnAbrirDicom", "Abrir Pasta DICOM", "Open DICOM Folder"},
        {"lblDicomTexto", "Clique aqui para importar uma pasta com múltiplos arquivos DICOM.",
         "Click here to import a folder with multiple DICOM files."},
        {"chkAvancado", "Mostrar opções ao abrir...", "Show options before loading..."},
        {"btnFechar", "Fechar", "Close"},
        {"lblDatasetTitulo", "Dataset :", "Dataset :"},
    };
    // Reads the "text" property instead of calling a class's method, so labels, buttons and the
    // check box go through the same table.
    const auto texto = [](QWidget* pagina, const char* nome) {
        QObject* o = pagina->findChild<QObject*>(QLatin1String(nome));
        return o ? o->property("text").toString() : QStringLiteral("<none>");
    };
    for (const auto& t : textos) {
        EXPECT_EQ(texto(p.get(), t.nome), QString::fromUtf8(t.pt)) << t.nome;
        EXPECT_EQ(texto(&en, t.nome), QString::fromUtf8(t.en)) << t.nome;
    }
    EXPECT_EQ(en.findChild<QTabWidget*>("tabWidget")->tabText(0), "Recents");
    EXPECT_EQ(en.findChild<QTabWidget*>("tabWidget")->tabText(3), "Courses");
    // The build's version, even where no application version is set.
    EXPECT_EQ(w<QLabel>("lblVersao")->text(), "Vers.: " + versaoPrograma());
    EXPECT_FALSE(versaoPrograma().isEmpty());
}

TEST_F(Boasvindas, TabsLoadOnceButThePatientSearchRunsOnEveryVisit) {
    // Both cases are written before their tab is first visited, since that visit is when the
    // folder is read.
    gravarCaso(configuracaoGlobal()->pastaDados + "exemplos/Caso 1/paciente.cef", "Um", "", "");
    gravarCaso(configuracaoGlobal()->pastaDados + "cursos/Implante/Aula 1/paciente.cef", "Aula", "", "");
    auto* abas = w<QTabWidget>("tabWidget");
    abas->setCurrentIndex(2);
    ASSERT_EQ(p->listaExemplos()->count(), 1);
    abas->setCurrentIndex(3);
    auto* cursos = w<QComboBox>("cmbPastaCurso");
    EXPECT_EQ(cursos->count(), 2);
    EXPECT_EQ(cursos->itemText(0), "Todos");
    EXPECT_EQ(cursos->itemText(1), "Implante");
    ASSERT_EQ(p->listaCursos()->count(), 1);
    cursos->setCurrentIndex(1);
    EXPECT_EQ(p->listaCursos()->count(), 1);
    // A second visit reloads nothing: cases added since do not show.
    gravarCaso(configuracaoGlobal()->pastaDados + "exemplos/Caso 2/paciente.cef", "Dois", "", "");
    abas->setCurrentIndex(0);
    abas->setCurrentIndex(2);
    EXPECT_EQ(p->listaExemplos()->count(), 1);
    abas->setCurrentIndex(3);
    // The choice made on the first visit is still there. Filling the box again would have put it
    // back to the first entry.
    EXPECT_EQ(cursos->currentIndex(), 1);
    // The patients tab: the folders once, the search on every visit.
    abas->setCurrentIndex(1);
    abas->setCurrentIndex(0);
    abas->setCurrentIndex(1);
    // Two visits to tab 1 give one load of the folders and two searches, counted by the page
    // itself.
    EXPECT_EQ(p->carregamentosPastasPacientes, 1);
    EXPECT_EQ(p->pesquisasPacientes, 2);
}

// Three conditions are tried in turn: not signed in, signed in without a main window, and signed
// in with one. The last is the one that opens the cloud.
TEST_F(Boasvindas, TheCloudTabOpensTheCloudOnlyWhenSignedInAndNoWindowExists) {
    ASSERT_EQ(workstationAtual(), nullptr);
    auto* abas = w<QTabWidget>("tabWidget");
    // nuvemLogada returns a reference to the shared state. The old value is kept and written back
    // at the end, so other tests see what they had before.
    const bool antes = nuvemLogada();
    nuvemLogada() = false;
    abas->setCurrentIndex(4);
    // The request is made on a later turn of the event loop. Without this call the list would be
    // empty in any case and the check would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(janela.abertos.isEmpty());
    // The tab must be left first: setting the index it already has is no change, and the page
    // would not be told of a new visit.
    abas->setCurrentIndex(0);
    nuvemLogada() = true;
    // Without a main window: nothing.
    p->janela = nullptr;
    abas->setCurrentIndex(4);
    QCoreApplication::processEvents();
    EXPECT_TRUE(janela.abertos.isEmpty());
    abas->setCurrentIndex(0);
    p->janela = &janela;
    abas->setCurrentIndex(4);
    // On the next turn of the event loop, not inside the tab change.
    EXPECT_TRUE(janela.abertos.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(janela.abertos, QStringList{"abrirOzraCloud:1"});
    nuvemLogada() = antes;
}

// Complements the drag test above with two widgets that handle mouse presses themselves, and with
// a move whose button is no longer held.
TEST_F(Boasvindas, ADragStartsOnlyFromTheHeader) {
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    const QPoint antes = p->pos();
    // For the list the viewport is used, because in a scroll area that is the widget which
    // receives the mouse events.
    QWidget* fora[] = {w<QTabWidget>("tabWidget")->tabBar(), w<QListWidget>("lstRecentes")->viewport()};
    for (QWidget* alvo : fora) {
        QTest::mousePress(alvo, Qt::LeftButton, {}, QPoint(4, 4));
        QMouseEvent mover(QEvent::MouseMove, QPoint(50, 40), alvo->mapToGlobal(QPoint(50, 40)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(alvo, &mover);
        QTest::mouseRelease(alvo, Qt::LeftButton, {}, QPoint(50, 40));
        EXPECT_EQ(p->pos(), antes) << alvo->metaObject()->className();
    }
    // Pressed on the header, a move without the button held moves nothing.
    auto* cabecalho = w<QFrame>("headerFrame");
    const QPoint em = cabecalho->rect().center();
    QTest::mousePress(cabecalho, Qt::LeftButton, {}, em);
    // Both button arguments are NoButton, as when the release was lost outside the window. The
    // earlier press alone must not keep the drag going.
    QMouseEvent solto(QEvent::MouseMove, em + QPoint(25, 5), cabecalho->mapToGlobal(em + QPoint(25, 5)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(cabecalho, &solto);
    EXPECT_EQ(p->pos(), antes);
    QTest::mouseRelease(cabecalho, Qt::LeftButton, {}, em);
}

}  // namespace
