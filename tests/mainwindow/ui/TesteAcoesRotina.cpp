/*
 * Presses the widgets of the routine panels and compares, as text, the calls that the study and
 * the main window of an AmbienteRotinas recorded. The environment is built before a panel is
 * opened, because the panel's actions land in its two logs, a.estudo.chamadas and
 * a.janela.chamadas, and its roteiro supplies the answers to prompts. A test therefore prepares
 * elements, widget values and answers first, triggers one or more actions through acionar or
 * processarAcaoRotina, and then reads the logs. gradesAbertas gives the panels still open, which
 * is how closing is checked.
 */
#include "AmbienteRotinas.h"
#include "app/ui/JanelasFerramenta.h"
#include "mainwindow/ui/Rotinas.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <functional>

namespace {
// Presses the button, or releases the slider, named `nome` (sliders: the
// one of grid row `linhaSlider`).
void acionar(CGUIGrid* g, const QString& nome, int linhaSlider = -1) {
    // Row 0 is a valid slider row, so the button case is marked by -1 and the test is >= 0, not >
    // 0.
    if (linhaSlider >= 0) {
        auto* s = qobject_cast<QSlider*>(g->controleNaCelula(linhaSlider, 1));
        ASSERT_TRUE(s) << nome.toStdString();
        ASSERT_EQ(s->objectName(), nome);
        // setValue does not emit sliderReleased, so the signal is emitted by hand and the action
        // sees whatever value the slider holds at that moment.
        emit s->sliderReleased();
        return;
    }
    auto* b = g->findChild<QPushButton*>(nome);
    // A failed ASSERT_ returns from this helper only; the test that called it carries on and fails
    // again at its own checks.
    ASSERT_TRUE(b) << nome.toStdString();
    b->click();
}

// Gives null when the control is of another type than T; the callers use the result at once, so a
// wrong name or type stops the run there.
template <class T>
T* nome(CGUIGrid* g, const char* n) {
    return qobject_cast<T*>(g->controlePorNome(n));
}

// Ticks the check box in column 2 of the row; the sliders of these grids are read from column 1.
void marcar(CGUIGrid* g, int linha) {
    qobject_cast<QCheckBox*>(g->controleNaCelula(linha, 2))->setChecked(true);
}
}  // namespace

// Each routine action with what it asks of the study (the operations of
// IEstudoRotinas) and of the main window. The study operations are the
// study's; this lists which action reaches which.
TEST(AcoesRotina, EachRoutineActionReachesTheStudyOrTheMainWindow) {
    // One action and its complete effect: both lists are compared whole and in order, so an empty
    // list states that nothing at all was recorded on that side.
    struct Caso {
        const char* rotina;
        const char* acao;
        int linhaSlider;
        // Runs after the panel is loaded and before the action, so it can set both the environment
        // and the panel's widgets; null when the defaults will do.
        std::function<void(AmbienteRotinas&, CGUIGrid*)> preparar;
        QStringList estudo;
        QStringList janela;
    };
    // Replaces %D together with the environment's folder, which is known only once the case's own
    // AmbienteRotinas exists.
    const QString dicom2 = "/dicom2/012";
    const Caso casos[] = {
        {"Gerar STL", "setThreshold", 0, nullptr, {}, {"setThreshold(400;400;4;0;60)"}},
        {"Gerar STL", "setCompactaSTL", 2, nullptr, {}, {"setThreshold(400;400;4;0;60)"}},
        {"Gerar STL",
         "btnAtualizarSTL",
         -1,
         [](AmbienteRotinas&, CGUIGrid* g) { qobject_cast<QSlider*>(g->controleNaCelula(3, 1))->setValue(7); },
         {},
         {"setThreshold(400;400;4;7;60)"}},
        {"Gerar STL",
         "btnGerarSTL",
         -1,
         [](AmbienteRotinas& a, CGUIGrid* g) {
             // Two elements are listed but only the last, index 1, is expected to be exported.
             // Ticking rows 8 and 10 gives the flags 101, where the cases that tick nothing expect
             // 000.
             a.estudo.elementos = {{0, "/e/a.stl"}, {0, "/e/b.stl"}};
             marcar(g, 8);
             marcar(g, 10);
         },
         {"exportarMalha 1 stl 101 0 posicionado"},
         {"setThreshold(400;400;4;0;60)", "objetoSelecionado 3 1"}},
        {"Gerar STL",
         "btnGerarSTL",
         -1,
         [](AmbienteRotinas& a, CGUIGrid*) {
             // An element of kind 17 is asked a name first. Answered with "mandibula", it is
             // renamed and retyped to 0 before the export.
             a.estudo.elementos = {{17, "/e/geometria"}};
             a.roteiro.responderTexto(true, "mandibula");
         },
         {"renomear 0 /estudo/mandibula.stl", "tipo 0 0", "exportarMalha 0 stl 000 0 posicionado"},
         {"setThreshold(400;400;4;0;60)", "objetoSelecionado 3 0"}},
        {"Gerar STL",
         "btnGerarSTL",
         -1,
         [](AmbienteRotinas& a, CGUIGrid*) {
             // The same element with the name prompt declined: no rename and no change of type,
             // but the export still takes place.
             a.estudo.elementos = {{17, "/e/geometria"}};
             a.roteiro.responderTexto(false, QString());
         },
         {"exportarMalha 0 stl 000 0 posicionado"},
         {"setThreshold(400;400;4;0;60)", "objetoSelecionado 3 0"}},
        {"Gerar STL", "mnuOcultarFotos", -1, nullptr, {}, {"mnuOcultarFotos()"}},
        {"Exportar", "btnGerarSTL", -1, nullptr, {}, {}},
        {"Exportar", "btnGerarPLY", -1, nullptr, {"cranio ply"}, {"btnGerarPLY(/caso/Cranio.ply)"}},
        {"Exportar", "btnGerarOBJ", -1, nullptr, {"cranio obj"}, {}},
        {"Criar MultiQUZ",
         "btnGerarMultiQUZ",
         -1,
         [](AmbienteRotinas&, CGUIGrid* g) { qobject_cast<QSlider*>(g->controleNaCelula(1, 1))->setValue(3); },
         {"nivelMediana 3 %D/12345-mquz3.dquz"},
         {"showMessage Gerado! ltr.Gerado "}},
        {"Criar MultiQUZ", "btnGerarMultiQUZ", -1, nullptr, {}, {"showMessage Gerado! ltr.Gerado "}},
        {"Criar MultiQUZ", "nivel2", 1, nullptr, {}, {"nivel2()"}},
        {"FiltrosMix",
         "setThresholdImg",
         1,
         [](AmbienteRotinas&, CGUIGrid* g) {
             // Traced into "limiarImagem 5 400 2500 1": combo index 1 gives 5, the slider of row 1
             // gives 2500 and the ticked box gives the final 1. The next case has index 2, hence
             // 6, and no tick, hence 0.
             qobject_cast<QSlider*>(g->controleNaCelula(1, 1))->setValue(2500);
             qobject_cast<QComboBox*>(g->controleNaCelula(2, 2))->setCurrentIndex(1);
             marcar(g, 3);
         },
         {"limiarImagem 5 400 2500 1"},
         {}},
        {"FiltrosMix",
         "setThresholdImg",
         0,
         [](AmbienteRotinas&, CGUIGrid* g) { qobject_cast<QComboBox*>(g->controleNaCelula(2, 2))->setCurrentIndex(2); },
         {"limiarImagem 6 400 400 0"},
         {}},
        {"Calcular Volume", "btnMostrarVias_Aereas", -1, nullptr, {"viasAereas 1 100", "camera A"}, {}},
        {"Calcular Volume", "btnDesenhar", -1, nullptr, {"ferramenta 4"}, {}},
        {"Calcular Volume", "tabFiltros3d", -1, nullptr, {}, {"tabFiltros3d()"}},
        {"Calcular Volume", "setLevel", 2, nullptr, {}, {"setLevel()"}},
        {"Gerar3d",
         "btnGerar3d",
         -1,
         [](AmbienteRotinas& a, CGUIGrid* g) {
             // The second element carries false and is skipped, so the exports name 0 and 2: the
             // number is the position in this list, not a running count.
             a.estudo.elementos = {{0, "/e/a.stl"}, {0, "/e/b.stl", false}, {0, "/e/c.obj"}};
             // Entry 7 lies past the three elements and must produce no export.
             a.janela.linhas = {0, 1, 2, 7};
             nome<QComboBox>(g, "cmbTipo")->setCurrentIndex(2);
             nome<QComboBox>(g, "cmbArticulador")->setCurrentIndex(1);
             nome<QCheckBox>(g, "chkGirarY")->setChecked(true);
         },
         {"exportarMalha 0 PLY 010 1 posicionado", "exportarMalha 2 PLY 010 1 posicionado"},
         {}},
        {"Endoscopy", "btnEndoscopy", -1, nullptr, {"ajustarZoom3d"}, {}},
        {"Endoscopy", "btnFecharEndo", -1, nullptr, {"camera A"}, {}},
        {"Marcar", "btnMarcarPontos", -1, nullptr, {}, {"btnMarcarPontos(modoRegistro)"}},
        {"Marcar", "btnAbreSegundo", -1, nullptr, {}, {"actionAddVolume()"}},
    };
    for (const Caso& c : casos) {
        // A new environment for each case starts both logs empty. The language is fixed because
        // the expected messages, such as "Gerado!", are Portuguese.
        AmbienteRotinas a("pt-BR");
        CGUIGrid* g = carregarRotina(c.rotina);
        ASSERT_TRUE(g) << c.rotina;
        if (c.preparar) c.preparar(a, g);
        acionar(g, c.acao, c.linhaSlider);
        QStringList esperado = c.estudo;
        esperado.replaceInStrings("%D", a.dados.path() + dicom2);
        EXPECT_EQ(a.estudo.chamadas, esperado) << c.rotina << " " << c.acao;
        EXPECT_EQ(a.janela.chamadas, c.janela) << c.rotina << " " << c.acao;
    }
}

// The export and the closing happen within the click: no events are processed between the click
// and the checks.
TEST(AcoesRotina, GerarStlClosesAndDeletesItsPanelAfterTheExport) {
    AmbienteRotinas a;
    a.estudo.elementos = {{0, "/e/a.stl"}};
    // QPointer turns null when the panel is destroyed; a plain pointer would dangle and could not
    // be tested.
    QPointer<CGUIGrid> g = carregarRotina("Gerar STL");
    acionar(g, "btnGerarSTL");
    EXPECT_TRUE(gradesAbertas().isEmpty());
    EXPECT_TRUE(g.isNull());
    // Without elements nothing is exported and the panel stays.
    a.estudo.elementos.clear();
    // The first export is still in the log and would make the emptiness check below fail.
    a.estudo.chamadas.clear();
    QPointer<CGUIGrid> h = carregarRotina("Gerar STL");
    acionar(h, "btnGerarSTL");
    EXPECT_TRUE(a.estudo.chamadas.isEmpty());
    EXPECT_FALSE(h.isNull());
}

// The "Exportar" panel has a button of the same name but not the sliders the STL action reads, so
// one warning is shown, nothing is called and the panel stays open.
TEST(AcoesRotina, GerarStlWithoutTheSlidersWarnsThatTheRoutineFileIsOld) {
    AmbienteRotinas a("en-US");
    // With an element present, an empty study cannot be the reason that nothing is exported.
    a.estudo.elementos = {{0, "/e/a.stl"}};
    CGUIGrid* g = carregarRotina("Exportar");
    acionar(g, "btnGerarSTL");
    ASSERT_EQ(a.roteiro.mostradas.size(), 1);
    EXPECT_EQ(a.roteiro.mostradas.first().texto, "Delete generate stl file");
    EXPECT_TRUE(a.estudo.chamadas.isEmpty());
    EXPECT_TRUE(a.janela.chamadas.isEmpty());
    EXPECT_EQ(gradesAbertas().size(), 1);
}

TEST(AcoesRotina, ImportaDicomWritesOnlyTheChosenCompressionLevels) {
    AmbienteRotinas a;
    // The answer is registered before the routine is loaded, because the dialog runs inside
    // carregarRotina and is over when that returns.
    a.roteiro.responderDialogo([](QDialog* d) {
        auto* g = qobject_cast<CGUIGrid*>(d);
        // Index 0 writes no volume. The other two expect the level one below their index: 3 gives
        // volume-2 and 6 gives volume-5.
        nome<QComboBox>(g, "cmbVolume1")->setCurrentIndex(0);
        nome<QComboBox>(g, "cmbVolume2")->setCurrentIndex(3);
        nome<QComboBox>(g, "cmbVolume3")->setCurrentIndex(6);
        g->findChild<QPushButton*>("btnGerarVolumes")->click();
        return 0;
    });
    ASSERT_TRUE(carregarRotina("Importa Dicom"));
    // The progress display must be switched on before the first volume and off after the last, so
    // the order of the four entries matters.
    EXPECT_EQ(a.estudo.chamadas, (QStringList{"progresso 1", "volumeCarregado /caso/volume-2.dfx 2",
                                              "volumeCarregado /caso/volume-5.dfx 5", "progresso 0"}));
}

TEST(AcoesRotina, TheRegistrationDialogButtons) {
    struct Caso {
        const char* acao;
        QStringList estudo;
        QStringList janela;
        // Buttons that must be disabled after the action; one that is not listed is not checked.
        QStringList desabilitados;
    };
    const Caso casos[] = {
        {"btnAbreSegundo", {}, {"actionAddVolume()"}, {"btnAbreSegundo", "btnAbreSTL"}},
        {"btnAbreSTL", {}, {"actionAbrir_STL()"}, {"btnSalvarDQUZ", "btnAbreSegundo", "btnAbreSTL", "btnSoldarPos"}},
        {"btnMarcarPontos", {}, {"btnMarcarPontos(modoRegistro)"}, {"btnMarcarPontos"}},
        {"btnPosicionarObj",
         {"prepararPosicionamento"},
         {"pPosicionaVolume(ferramenta=1)"},
         {"btnPosicionarObj", "btnVoltarPonto"}},
        {"btnRefinarPos", {"refinarRegistro"}, {}, {}},
        {"btnSoldarPos", {}, {"pSoldarVolume()"}, {}},
        {"btnSalvarDQUZ", {"salvarVolumeStitch"}, {}, {}},
        {"btnAjusteManualPos", {}, {}, {}},
        {"btnAlterarVolume", {}, {"btnAlterarVolume()"}, {}},
        {"btnDesligarFoto", {}, {"btnDesligarFoto()"}, {}},
    };
    for (const Caso& c : casos) {
        AmbienteRotinas a;
        QWidget vista;
        // The object name is the only link between this widget and the dialog, as the widget is
        // never passed to it. It has to be visible beforehand for hiding it to be noticeable.
        vista.setObjectName("dicomview");
        vista.show();
        CGUIGrid* g = abrirPosicionarVolume();
        ASSERT_TRUE(g);
        // The refine button starts disabled; its action is run as a press would.
        processarAcaoRotina(g, c.acao);
        EXPECT_EQ(a.estudo.chamadas, c.estudo) << c.acao;
        EXPECT_EQ(a.janela.chamadas, c.janela) << c.acao;
        for (const QString& d : c.desabilitados)
            EXPECT_FALSE(g->findChild<QPushButton*>(d)->isEnabled()) << c.acao << " " << d.toStdString();
        // These two actions hide the view; after each of the others it must still be visible.
        const bool oculta = QString(c.acao) == "btnPosicionarObj" || QString(c.acao) == "btnAjusteManualPos";
        EXPECT_EQ(vista.isVisible(), !oculta) << c.acao;
    }
}

// Finishing from the registration dialog closes the two routine panels as well as the dialog
// itself, so registro must not be used afterwards.
TEST(AcoesRotina, FinalizarRemovesEveryGridWindow) {
    AmbienteRotinas a;
    carregarRotina("Exportar");
    carregarRotina("Gerar3d");
    CGUIGrid* registro = abrirPosicionarVolume();
    ASSERT_EQ(gradesAbertas().size(), 3);
    acionar(registro, "btnFinalizar");
    EXPECT_TRUE(gradesAbertas().isEmpty());
}

// Opening the dialog is enough to request the measurement: no button is pressed, and the label
// shows the text for the same 5 that was asked.
TEST(AcoesRotina, TheDensityDialogShowsTheStudysReport) {
    AmbienteRotinas a;
    CGUIGrid* g = abrirDensidadeMedia();
    ASSERT_TRUE(g);
    EXPECT_EQ(a.estudo.chamadas, QStringList{"medirDensidade 5"});
    EXPECT_EQ(g->findChild<QLabel*>("lblsaida")->text(), "media de 5");
}

TEST(AcoesRotina, WithoutAStudyTheStudyActionsDoNothing) {
    // The false leaves the routines without a study, while a.estudo still serves as the log that
    // must stay empty.
    AmbienteRotinas a("pt-BR", false);
    for (const char* rotina : {"Gerar STL", "Criar MultiQUZ", "FiltrosMix", "Calcular Volume", "Gerar3d", "Endoscopy",
                               "Fatira3d", "Exportar"}) {
        CGUIGrid* g = carregarRotina(rotina);
        ASSERT_TRUE(g) << rotina;
        // The button list is gathered before the first click, so the panel has to outlive the
        // loop; btnFechar is left out.
        for (QPushButton* b : g->findChildren<QPushButton*>())
            if (b->objectName() != "btnFechar") b->click();
        for (QSlider* s : g->findChildren<QSlider*>()) emit s->sliderReleased();
    }
    // One log covers all eight panels, so a single study call from any of their buttons or sliders
    // fails here.
    EXPECT_TRUE(a.estudo.chamadas.isEmpty());
    // What needs no study still reaches the main window.
    EXPECT_TRUE(a.janela.chamadas.contains("tabFiltros3d()"));
    // The log mixes the calls of many actions, so only presence is checked, not order. The sliders
    // were released unmoved, hence the initial values.
    EXPECT_TRUE(a.janela.chamadas.contains("setThreshold(400;400;4;0;60)"));
}
