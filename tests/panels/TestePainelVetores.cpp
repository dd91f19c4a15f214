// The vectors and canals panel alone, over a phantom study built
// here: a mesh, and canals of kinds 4 and 13 whose control points lie on
// the x axis (so the length of the spline through them is known). A small
// main window stands in for the real one: it records the slots the panel
// calls by name and holds an elements panel named "widElementos".

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/PerfilDisplay.h"
#include "app/Traducao.h"
#include "app/ui/EscolhaCor.h"
#include "app/ui/Janelas.h"
#include "mainwindow/ui/ApoioPaineis.h"
#include "panels/CElementosWidget.h"
#include "panels/CVectorWidget.h"
#include "panels/CfrmGeometriaEspecial.h"
#include "stores/CAtor.h"
#include "stores/CVetor.h"
#include "stores/ListaVetores.h"
#include "stores/Template.h"
#include "support/AmbienteTeste.h"
#include "support/OuvinteVazio.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/PanControle.h"
#include "views/slices/vtkPath2.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <vtkActor.h>
#include <vtkProperty.h>
#include <vtkSmartPointer.h>

#include <memory>
#include <vector>

using ozra::teste::aplicacao;

namespace {

/// The slots the panel reaches by name on the registered main window.
class JanelaFalsa : public QMainWindow {
    Q_OBJECT
public:
    // Calls in the order they arrive, each as "slot:argument", for example
    // "adicionarCurva:btnCanalEndo". Comparing the whole list also catches extra calls.
    QStringList chamadas;
public slots:
    // The slot name and its single QString parameter form the contract: a call by name is resolved
    // at run time, so a renamed slot would still compile and just stop being reached.
    void adicionarCurva(QString nome) { chamadas << QStringLiteral("adicionarCurva:") + nome; }
    void angularPelaMPR(QString nome) { chamadas << QStringLiteral("angularPelaMPR:") + nome; }
};

// Keeps the command name of each dispatch and drops the second argument.
struct Ouvinte : ozra::teste::OuvinteVazio {
    QStringList comandos;
    void menuController(QString ch, QString) override { comandos << ch; }
};

// Builds a whole study around the panel for one test. Member order matters: the application comes
// before the window, and the window, destroyed in reverse order, goes before the expected-warning
// guard. It changes global state (language, current volume, listener, main window), so two
// fixtures should not be alive together.
struct Vetores {
    // The application exists before the window member below.
    bool pronta = (aplicacao(), true);
    ozra::teste::AvisoEsperado aviso{QStringLiteral("propagateSizeHints")};
    ozra::teste::RoteiroInstalado r;
    Ouvinte ouvinte;
    std::unique_ptr<CVolumeCTR> estudo;
    std::unique_ptr<CCortesMPR> cortes;
    JanelaFalsa janela;
    // A child of janela, which deletes it; this pointer does not own it.
    CElementosWidget* elementos = nullptr;
    std::unique_ptr<CVectorWidget> painel;
    // Holds a reference to each actor, so it outlives the steps of a test even if its element is
    // deleted.
    std::vector<vtkSmartPointer<vtkActor>> atores;
    IEventListener* ouvinteAntes = nullptr;

    // The language is set before the panel is built and the presets are loaded, since the region
    // and preset texts are filled during those steps. The window and its elements panel are
    // registered before the vectors panel exists, so its calls by name have a target from the
    // start.
    explicit Vetores(const char* idioma = "pt-BR") {
        aplicacao();
        configuracaoGlobal()->idioma = QString::fromLatin1(idioma);
        estudo = std::make_unique<CVolumeCTR>();
        estudo->setListener(&ouvinte);
        cortes = std::make_unique<CCortesMPR>(estudo.get());
        estudo->cortes = cortes.get();
        estudo->elementos->volume = estudo.get();
        configuracaoGlobal()->volumeAtual = estudo.get();
        // Saved so that the destructor can put back the listener that was in place before this
        // fixture.
        ouvinteAntes = configuracaoGlobal()->ouvinte;
        configuracaoGlobal()->definirOuvinte(&ouvinte);
        definirJanelaPrincipal(&janela);
        elementos = new CElementosWidget(&janela);
        elementos->setObjectName(QStringLiteral("widElementos"));
        // The study the window would hand the elements panel.
        elementos->callbackVolume = [this] { return estudo.get(); };
        elementos->criarArvoreElementos();
        painel = std::make_unique<CVectorWidget>();
        painel->resize(400, 800);
        painel->carregarPresetsVetores(estudo.get());
    }
    // The panel goes first, while the study, the slices and the listener it works with are still
    // alive. The globals are detached next, and only then are the objects they pointed to freed.
    ~Vetores() {
        painel.reset();
        definirJanelaPrincipal(nullptr);
        configuracaoGlobal()->definirOuvinte(ouvinteAntes);
        configuracaoGlobal()->volumeAtual = nullptr;
        // The study holds a plain pointer to the slices, so it is cleared before they are freed
        // and the study's own destruction finds no dangling pointer.
        estudo->cortes = nullptr;
        cortes.reset();
        estudo.reset();
    }
    CVectorWidgetUi* ui() { return painel->ui; }
    CListaElementos& l() { return *estudo->elementos; }

    /// A new element with an actor, its row in the elements panel too.
    CAtor* adicionar(const QString& nome, int tipo, QList<double> xs = {}) {
        auto* a = new CAtor;
        a->nome = nome;
        a->tipo = tipo;
        auto x = vtkSmartPointer<vtkActor>::New();
        atores.push_back(x);
        a->ator = x;
        // With no positions curva stays null, which is how an element without a curve is made.
        // Otherwise the points differ in x alone, so {0, 25, 50} gives a straight curve 50 long.
        if (!xs.isEmpty()) {
            a->curva = std::make_shared<Template>();
            for (double v : xs) a->curva->adicionarPonto(0, v, 5, 5);
        }
        l().elementos << a;
        // The elements panel gets its row in the same order as the element list, so row and
        // element index agree there.
        elementos->adicionarItemAtor(new QListWidgetItem(nome), false);
        return a;
    }
    /// The row of element i made current and selected, as a click does.
    void escolher(int linha) {
        // The row counts within lstCanal, which leaves out elements that are not canals: with
        // "Maxila" of kind 0 added before "Canal", row 0 is element 1.
        ui()->lstCanal->setCurrentRow(linha);
        ASSERT_TRUE(ui()->lstCanal->currentItem()->isSelected());
    }
    QStringList medidas() {
        QStringList r;
        for (int k = 0; k < ui()->lstMedidas->count(); ++k) r << ui()->lstMedidas->item(k)->text();
        return r;
    }
};

}  // namespace

// Runs one chain of steps on a single canal. The slider counts tenths of a millimetre: 125 puts a
// mark at 12.5 when there is none, and later moves just the last mark. Add repeats the last mark,
// giving {20, 20}, so that the next slider move separates the two. A typed distance is taken from
// the first mark: 20 + 2.5 = 22.5.
TEST(PainelVetores, MarksAlongTheCanalFollowTheSliderAddAndTheTypedDistance) {
    Vetores t;
    t.adicionar(QStringLiteral("Maxila"), 0);
    CAtor* canal = t.adicionar(QStringLiteral("Canal"), 13, {0, 25, 50});
    t.painel->preencherListaCanais();
    ASSERT_EQ(t.ui()->lstCanal->count(), 1);
    t.painel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.painel.get()));
    t.escolher(0);
    QSlider* s = t.ui()->sldMedida;
    // Each step acts on the marks of before it.
    const struct {
        const char* acao;  // "s" slider to valor, "add", "solta", "txt" typed text and Return
        int valor;
        const char* texto;
        QList<double> marcas;
        // The distance from the first mark to the last: 25 - 20 shows "5", and a single mark shows
        // "0". Text that is no number, such as "abc", moves no mark and stays in the field.
        const char* mostrado;
    } passos[] = {
        {"s", 125, "", {12.5}, "0"},          {"s", 200, "", {20}, "0"},       {"add", 0, "", {20, 20}, "0"},
        {"s", 250, "", {20, 25}, "5"},        {"solta", 0, "", {20, 25}, "5"}, {"txt", 0, "abc", {20, 25}, "abc"},
        {"txt", 0, "2.5", {20, 22.5}, "2.5"},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(std::string(p.acao) + " " + std::to_string(p.valor) + " " + p.texto);
        const QString acao = QString::fromLatin1(p.acao);
        if (acao == "s") {
            // A value set from code signals a change just when it differs from the present one, so
            // each slider step uses a new value.
            s->setValue(p.valor);
        } else if (acao == "add") {
            QTest::mouseClick(t.ui()->btnAddMedida, Qt::LeftButton);
        } else if (acao == "solta") {
            // Emitted by hand because setValue moves the slider without a release, and it is the
            // release that refills the list of measures.
            emit s->sliderReleased();
        } else {
            t.ui()->txtMedida->setText(QString::fromLatin1(p.texto));
            QTest::keyClick(t.ui()->txtMedida, Qt::Key_Return);
        }
        EXPECT_EQ(canal->marcas, p.marcas);
        // The expected text goes through the same separator conversion as the interface, so the
        // rows can be written with a point in either language.
        EXPECT_EQ(t.ui()->txtMedida->text(), comSeparadorDecimal(QString::fromLatin1(p.mostrado)));
    }
    // Each entry is a distance from the first mark, so 20 and 25 read "0" and "5". The mark typed
    // afterwards, at 22.5, would read "2.5" had the list been refilled.
    EXPECT_EQ(t.medidas(), (QStringList{"0", "5"})) << "the list as it was at the release";
    EXPECT_EQ(s->maximum(), 500) << "the spline through the points is 50 mm long";
    EXPECT_TRUE(t.estudo->alterado);
}

// The typed 5 is added to the first mark: with {12.5, 30} the last mark goes to 17.5. With one
// mark, first and last are the same, so the mark itself moves to 17.5 and the distance shown falls
// back to "0". Return and the keypad's Enter must act alike.
TEST(PainelVetores, TypingADistanceAndReturnMovesTheLastMarkFromTheFirst) {
    const struct {
        QList<double> antes;
        int tecla;
        QList<double> depois;
        const char* mostrado;  // a single mark is its own origin
    } casos[] = {
        {{12.5, 30}, Qt::Key_Return, {12.5, 17.5}, "5"},
        {{12.5}, Qt::Key_Return, {17.5}, "0"},
        {{12.5, 30}, Qt::Key_Enter, {12.5, 17.5}, "5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.antes.size());
        Vetores t;
        CAtor* canal = t.adicionar(QStringLiteral("Canal"), 13, {0, 25, 50});
        canal->marcas = c.antes;
        t.painel->preencherListaCanais();
        t.escolher(0);
        t.ui()->txtMedida->setText(QStringLiteral("5"));
        QTest::keyClick(t.ui()->txtMedida, static_cast<Qt::Key>(c.tecla));
        EXPECT_EQ(canal->marcas, c.depois);
        // The slider follows the moved mark: 17.5 in tenths is 175, the same for all three rows.
        EXPECT_EQ(t.ui()->sldMedida->value(), 175);
        EXPECT_EQ(t.ui()->txtMedida->text(), comSeparadorDecimal(QString::fromLatin1(c.mostrado)));
    }
}

// Checks both sides of the changed flag: clearing a canal without marks must leave the study
// unmodified, so the user is not asked to save nothing, while clearing real marks must set it.
TEST(PainelVetores, ClearingMarksEmptiesTheListOnceAndAnEmptyListStaysUntouched) {
    Vetores t;
    CAtor* canal = t.adicionar(QStringLiteral("Canal"), 13, {0, 10});
    t.painel->preencherListaCanais();
    t.painel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.painel.get()));
    t.escolher(0);
    // Empty: nothing, not even a changed study.
    QTest::mouseClick(t.ui()->btnCleanMedida, Qt::LeftButton);
    EXPECT_FALSE(t.estudo->alterado);
    canal->marcas = {3, 4};
    // The marks were written straight into the element, so the list is stale until a release
    // refills it: 3 and 4 become "0" and "1".
    emit t.ui()->sldMedida->sliderReleased();
    ASSERT_EQ(t.medidas(), (QStringList{"0", "1"}));
    QTest::mouseClick(t.ui()->btnCleanMedida, Qt::LeftButton);
    EXPECT_TRUE(canal->marcas.isEmpty());
    EXPECT_TRUE(t.estudo->alterado);
    EXPECT_TRUE(t.medidas().isEmpty());
}

TEST(PainelVetores, TheSplineLengthNeedsTwoPoints) {
    Vetores t;
    const struct {
        QList<double> xs;
        double comprimento;
    } casos[] = {{{}, 0}, {{7}, 0}, {{0, 12}, 12}, {{0, 10, 40}, 40}};
    for (const auto& c : casos) {
        CAtor* a = t.adicionar(QStringLiteral("c"), 13, c.xs);
        // The helper leaves curva null for an empty list, so an empty curve is put in here to
        // cover zero points as a case apart from having no curve.
        if (c.xs.isEmpty()) a->curva = std::make_shared<Template>();
        EXPECT_NEAR(CVectorWidget::comprimentoSpline(a), c.comprimento, 1e-3) << c.xs.size();
    }
    // A null element is accepted and measures exactly zero, so callers may pass the result of a
    // failed lookup.
    EXPECT_EQ(CVectorWidget::comprimentoSpline(nullptr), 0.0);
}

// The same index names a different tooth by language: index 22 is "36" in Portuguese and "22" in
// English. The chosen text becomes the prefix of a new canal's name with a trailing space, except
// index 0, which stands for all regions and gives an empty prefix. "EN" must count as English as
// well as "en-US".
TEST(PainelVetores, RegionsNameNewCanalsInEachLanguage) {
    const struct {
        const char* idioma;
        int indice;
        const char* texto;
        const char* nome;
    } casos[] = {
        {"pt-BR", 0, "Todas", ""},
        {"pt-BR", 22, "36", "36 "},
        {"pt-BR", 33, "Mandibula", "Mandibula "},
        {"pt-BR", 1, "11", "11 "},
        {"en-US", 0, "All", ""},
        {"en-US", 22, "22", "22 "},
        {"en-US", 33, "Mandible", "Mandible "},
        {"EN", 32, "32", "32 "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.idioma) + " " + std::to_string(c.indice));
        Vetores t(c.idioma);
        QComboBox* regiao = t.ui()->cmbRegiao;
        // One entry for all regions, 32 teeth and the mandible. Index 33 is therefore the last,
        // and a changed count would shift the expectations of the table.
        ASSERT_EQ(regiao->count(), 34);
        regiao->setCurrentIndex(c.indice);
        EXPECT_EQ(regiao->currentText(), QString::fromLatin1(c.texto));
        EXPECT_EQ(t.painel->nomeCanalComRegiao(), QString::fromLatin1(c.nome));
    }
}

// Separates the text shown from the name stored. In English the combo reads "Palatal canal" while
// the element still gets "Canal palatino", so a study keeps the same canal names whichever
// language it was marked in.
TEST(PainelVetores, APresetShowsItsNameInTheInterfaceLanguageAndTheCanalKeepsTheStoredName) {
    const struct {
        const char* idioma;
        const char* grupo;
        const char* palatino;
    } casos[] = {
        {"en-US", "CANALS - UPPER TEETH", "Palatal canal"},
        {"pt-BR", "CANAIS - DENTES SUPERIORES", "Canal palatino"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        Vetores t(c.idioma);
        QComboBox* combo = t.ui()->cmbCanais;
        ASSERT_GT(combo->count(), 3);
        EXPECT_EQ(combo->itemText(0), QString::fromLatin1(c.grupo));
        // The template element that the preset choice fills in. It is fetched before the choice
        // and must be the same object afterwards, as the name is read through this pointer.
        CAtor* modelo = t.estudo->atorPendente;
        ASSERT_TRUE(modelo);
        combo->setCurrentIndex(3);
        EXPECT_EQ(combo->currentText(), QString::fromLatin1(c.palatino));
        // The element is named as the preset is stored, whatever the window speaks.
        EXPECT_EQ(modelo->nome, QStringLiteral("Canal palatino"));
    }
}

// Goes from a missing preset to a real one and back. The return matters: it proves that the colour
// and thickness of the real preset do not linger when the next name has none.
TEST(PainelVetores, APresetMissingFromTheListGivesTheTemplateRedAndThicknessOne) {
    Vetores t;
    const ListaVetores* presets = t.painel->presets();
    ASSERT_TRUE(presets);
    ASSERT_FALSE(presets->vetores.empty()) << "the built-in canal names";
    QComboBox* combo = t.ui()->cmbCanais;
    // One combo entry per preset is required here, so that the item added next has no counterpart
    // in the presets and index 0 matches the front one.
    ASSERT_EQ(combo->count(), static_cast<int>(presets->vetores.size()));
    combo->addItem(QStringLiteral("sem preset"));
    CAtor* modelo = t.estudo->atorPendente;
    const CVetor& primeiro = presets->vetores.front();
    const struct {
        int indice;
        int cor;
        double espessura;
    } casos[] = {
        {combo->count() - 1, 0xff0000, 1.0},
        {0, primeiro.cor & 0xFFFFFF, primeiro.espessura},
        {combo->count() - 1, 0xff0000, 1.0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.indice);
        // Set beforehand so that the check below proves the choice of a preset clears it.
        modelo->medida = true;
        combo->setCurrentIndex(c.indice);
        EXPECT_EQ(modelo->nome, combo->itemText(c.indice));
        EXPECT_FALSE(modelo->medida);
        EXPECT_EQ(modelo->cor, c.cor);
        EXPECT_DOUBLE_EQ(modelo->espessura, c.espessura);
        EXPECT_DOUBLE_EQ(t.ui()->spbCanalEsp->value(), c.espessura);
        const QColor esperada = QColor::fromRgb(static_cast<QRgb>(c.cor));
        EXPECT_EQ(t.ui()->btnCanalCor->styleSheet(), QStringLiteral("background-color: rgb(%1, %2, %3)")
                                                         .arg(esperada.red())
                                                         .arg(esperada.green())
                                                         .arg(esperada.blue()));
    }
}

// The plane buttons need a canal with at least two points to build a path. Without one, the click
// must not leave the button down: Off is checked again, so the buttons show what the cuts really
// do.
TEST(PainelVetores, APlaneButtonWithoutACanalOfTwoPointsGoesBackToOff) {
    Vetores t;
    // Declared after the fixture and therefore destroyed before it. The study keeps a plain
    // pointer to it, which the test clears before its last steps.
    PanControle pan(t.estudo.get());
    t.estudo->panControle = &pan;
    t.adicionar(QStringLiteral("Ponto"), 13, {4});
    t.painel->preencherListaCanais();
    // Loading the presets hides these buttons, so they are shown here before being clicked.
    t.painel->mostrarBotoesPlanos(true);
    t.painel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.painel.get()));
    const struct {
        const char* caso;
        int linha;
    } casos[] = {{"no current row", -1}, {"a canal of one point", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        t.ui()->lstCanal->setCurrentRow(c.linha);
        for (QPushButton* b : {t.ui()->btnPlanoAxial, t.ui()->btnPlanoCoronal, t.ui()->btnPlanoSagital}) {
            QTest::mouseClick(b, Qt::LeftButton);
            EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
            EXPECT_TRUE(t.ui()->btnPlanoDesligar->isChecked());
        }
    }
    // A canal of two points or more: the cuts follow it in the button's mode.
    t.adicionar(QStringLiteral("Canal"), 13, {0, 10, 20});
    // The list does not follow the elements by itself in this setup; refilling it makes the new
    // canal row 1, after the one of a single point.
    t.painel->preencherListaCanais();
    t.ui()->lstCanal->setCurrentRow(1);
    const struct {
        QPushButton* botao;
        int modo;
    } modos[] = {{t.ui()->btnPlanoAxial, 1}, {t.ui()->btnPlanoCoronal, 2}, {t.ui()->btnPlanoSagital, 3}};
    for (const auto& m : modos) {
        QTest::mouseClick(m.botao, Qt::LeftButton);
        EXPECT_TRUE(m.botao->isChecked());
        // The mode numbers are 1 axial, 2 coronal and 3 sagittal, with 0 for off. A path exists
        // while a mode is on and is dropped when the cuts are switched off.
        EXPECT_EQ(pan.tipoSecao, m.modo);
        ASSERT_TRUE(pan.caminhoSecundario) << m.modo;
        EXPECT_NEAR(pan.caminhoSecundario->getComprimento(), 20, 0.05) << "the canal's path, 20 mm";
    }
    QTest::mouseClick(t.ui()->btnPlanoDesligar, Qt::LeftButton);
    EXPECT_EQ(pan.tipoSecao, 0);
    EXPECT_FALSE(pan.caminhoSecundario);
    // Without the panoramic controller no button stays on either.
    t.estudo->panControle = nullptr;
    // The two-point canal is still current, so the missing controller is the one reason left for
    // the button to fall back to Off.
    QTest::mouseClick(t.ui()->btnPlanoCoronal, Qt::LeftButton);
    EXPECT_TRUE(t.ui()->btnPlanoDesligar->isChecked());
    // Hidden again on a study open.
    t.painel->carregarPresetsVetores(t.estudo.get());
    // The buttons had been turned on earlier in this test, so this shows that reloading hides them
    // again rather than leaving them as they were.
    EXPECT_TRUE(t.ui()->btnPlanoAxial->isHidden());
}

// Covers a row that outlived its element. Such a row must open no menu and its deletion must leave
// the elements alone, whereas deleting a live row has to go through the elements panel and remove
// the element too.
TEST(PainelVetores, DeletingARowWhoseElementIsGoneRemovesOnlyTheRowAndALiveRowDeletesItsElement) {
    Vetores t;
    t.adicionar(QStringLiteral("Maxila"), 0);
    CAtor* canal = t.adicionar(QStringLiteral("Canal D"), 4, {0, 10});
    t.adicionar(QStringLiteral("Canal E"), 13, {0, 10});
    t.painel->preencherListaCanais();
    t.painel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.painel.get()));
    QListWidget* canais = t.ui()->lstCanal;
    auto* velha = new QListWidgetItem(QStringLiteral("velha - (0)"));
    // The row's link to its element is kept under this role. 42 lies beyond the three elements of
    // this study, so the lookup finds nothing.
    velha->setData(Qt::StatusTipRole, 42);
    canais->addItem(velha);
    // Two canals and the stale row; "Maxila" is of kind 0 and is not listed.
    ASSERT_EQ(canais->count(), 3);
    const int elementos = t.l().elementos.size();
    // The context menu appears only over a row naming an element.
    const QPoint sobreVelha = canais->visualItemRect(velha).center();
    const int menus = t.r.roteiro.menusPedidos.size();
    t.painel->contextMenuCanal(sobreVelha);
    EXPECT_EQ(t.r.roteiro.menusPedidos.size(), menus);
    // Deleting it through the panel's slot drops the row only.
    canais->setCurrentItem(velha);
    t.painel->excluirCanal();
    EXPECT_EQ(canais->count(), 2);
    EXPECT_EQ(t.l().elementos.size(), elementos);
    // "Excluir" of the menu on a live row: the elements panel deletes it.
    t.r.roteiro.responderMenu([](QMenu* m) -> QAction* {
        for (QAction* a : m->actions())
            if (a->text() == QStringLiteral("Excluir")) return a;
        return nullptr;
    });
    t.painel->contextMenuCanal(canais->visualItemRect(canais->item(0)).center());
    // Just compares pointer values, so it is valid even after the element has been deleted.
    EXPECT_FALSE(t.l().elementos.contains(canal));
    EXPECT_EQ(t.l().elementos.size(), elementos - 1);
}

// The answer is trimmed before it is judged: three spaces count as empty and keep the old name, as
// does a cancelled dialog. Neither may mark the study as changed. An accepted name is stored as
// typed, tags included, and the row shows it followed by the phase, here "(4)".
TEST(PainelVetores, RenamingThroughTheMenuAsksForTheNameAndKeepsAnEmptyAnswerOut) {
    Vetores t;
    CAtor* canal = t.adicionar(QStringLiteral("Canal D"), 13, {0, 10});
    canal->fase = 4;
    t.painel->preencherListaCanais();
    t.painel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.painel.get()));
    QListWidget* canais = t.ui()->lstCanal;
    const QPoint linha = canais->visualItemRect(canais->item(0)).center();
    const auto renomear = [&t, linha](bool aceito, const QString& nome) {
        // Renaming is the first action of the menu. Both answers are queued beforehand, since the
        // menu and then the text dialog are asked within the one call below.
        t.r.roteiro.responderMenu([](QMenu* m) { return m->actions().value(0); });
        t.r.roteiro.responderTexto(aceito, nome);
        t.painel->contextMenuCanal(linha);
    };
    renomear(true, QStringLiteral("   "));
    EXPECT_EQ(canal->nome, QStringLiteral("Canal D"));
    renomear(false, QStringLiteral("Outro"));
    EXPECT_EQ(canal->nome, QStringLiteral("Canal D"));
    EXPECT_FALSE(t.estudo->alterado);
    renomear(true, QStringLiteral(" Canal <b>M</b> "));
    EXPECT_EQ(canal->nome, QStringLiteral("Canal <b>M</b>"));
    EXPECT_EQ(canais->item(0)->text(), QStringLiteral("Canal <b>M</b> - (4)"));
    EXPECT_TRUE(t.estudo->alterado);
    ASSERT_FALSE(t.r.roteiro.textosPedidos.isEmpty());
    EXPECT_EQ(t.r.roteiro.textosPedidos.last().titulo, QStringLiteral("Renomear Canal"));
    // The dialog proposes the name the canal had when it was asked, so the last request still
    // shows the old one.
    EXPECT_EQ(t.r.roteiro.textosPedidos.last().proposto, QStringLiteral("Canal D"));
}

// Follows one marking session and then the switches. Starting a canal takes its name from the
// preset, resets the slider and locks the combo so that the preset cannot change midway; finishing
// unlocks it. Starting goes to the window by name, while finishing goes to the listener as a
// command.
TEST(PainelVetores, StepsAndSwitchesReachTheWindowTheListenerAndTheStudy) {
    Vetores t;
    t.painel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.painel.get()));
    CAtor* modelo = t.estudo->atorPendente;
    // Mark: an endodontic canal from the preset, the combo locked.
    t.ui()->sldMedida->setValue(300);
    QTest::mouseClick(t.ui()->btnCanalEndo, Qt::LeftButton);
    EXPECT_EQ(modelo->tipo, 13);
    EXPECT_EQ(modelo->nome, t.ui()->cmbCanais->currentText());
    EXPECT_EQ(t.ui()->sldMedida->value(), 0);
    EXPECT_FALSE(t.ui()->cmbCanais->isEnabled());
    EXPECT_EQ(t.janela.chamadas, (QStringList{"adicionarCurva:btnCanalEndo"}));
    // Finish: the combo back, the dispatcher told, the mark button unchecked.
    t.ui()->btnCanalEndo->setChecked(true);
    QTest::mouseClick(t.ui()->btnFinalizarCanal, Qt::LeftButton);
    EXPECT_TRUE(t.ui()->cmbCanais->isEnabled());
    EXPECT_FALSE(t.ui()->btnCanalEndo->isChecked());
    EXPECT_EQ(t.ouvinte.comandos, (QStringList{"btnFinalizarCanal"}));
    QTest::mouseClick(t.ui()->btnMostrarTodos, Qt::LeftButton);
    EXPECT_EQ(t.ouvinte.comandos.last(), QStringLiteral("btnMostrarTodos"));
    QTest::mouseClick(t.ui()->btnAngular_Canal, Qt::LeftButton);
    EXPECT_EQ(t.janela.chamadas.last(), QStringLiteral("angularPelaMPR:btnAngular_Canal"));
    // The boxes set the slice views' and the display profile's switches.
    ASSERT_TRUE(t.estudo->perfilDisplay);
    // The starting value is read rather than assumed, so the click only has to flip it.
    const bool semAjustar = t.cortes->marcarSemAjustar;
    t.ui()->chkMarcarSemAjustar->click();
    EXPECT_NE(t.cortes->marcarSemAjustar, semAjustar);
    const bool canalMpr = t.estudo->perfilDisplay->canalMandibular;
    t.ui()->chkCanalMPR->setChecked(canalMpr);  // the box as the profile, then the user's click
    t.ui()->chkCanalMPR->click();
    EXPECT_EQ(t.estudo->perfilDisplay->canalMandibular, !canalMpr);
    t.ui()->chkOcultarMedidasCurva->click();
    EXPECT_EQ(t.estudo->perfilDisplay->ocultarMedidasCurva, t.ui()->chkOcultarMedidasCurva->isChecked());
    // The control refresh reads them back.
    t.estudo->perfilDisplay->canalMandibular = false;
    t.estudo->perfilDisplay->ocultarMedidasCurva = true;
    t.estudo->angulacaoMPR = true;
    // The button is on for angulation mode 1. Mode 2 further down leaves angulacaoMPR true and
    // must still show it off, so the flag alone does not decide.
    t.estudo->modoAngulacao = 1;
    t.painel->atualizarBotoesCanal();
    EXPECT_FALSE(t.ui()->chkCanalMPR->isChecked());
    EXPECT_TRUE(t.ui()->chkOcultarMedidasCurva->isChecked());
    EXPECT_TRUE(t.ui()->btnAngular_Canal->isChecked());
    t.estudo->modoAngulacao = 2;
    t.painel->atualizarBotoesCanal();
    EXPECT_FALSE(t.ui()->btnAngular_Canal->isChecked());
}

// The target of a colour depends on two states: whether a canal is current and whether marking is
// under way, which the locked combo signals. The steps go through the combinations in order and
// rely on the colours left by the step before.
TEST(PainelVetores, ColourGoesToTheCurrentCanalOrTheTemplateAndWhileMarkingToBoth) {
    Vetores t;
    CAtor* canal = t.adicionar(QStringLiteral("Canal"), 13, {0, 10});
    t.painel->preencherListaCanais();
    t.painel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.painel.get()));
    CAtor* modelo = t.estudo->atorPendente;
    QColor resposta(10, 20, 30);
    // The chooser captures resposta by reference, so assigning a new colour changes the next
    // answer. The previous chooser is put back at the end, before that local variable goes out of
    // scope.
    const EscolhaCor antes = definirEscolhaCor([&resposta](const QColor&, QWidget*) { return resposta; });
    const int i = t.l().elementos.indexOf(canal);
    // No current row: the template.
    t.ui()->lstCanal->setCurrentItem(nullptr);
    modelo->cor = 0;
    QTest::mouseClick(t.ui()->btnCanalCor, Qt::LeftButton);
    // Red, green and blue in one number: 10, 20, 30 are 0a, 14, 1e in hexadecimal.
    EXPECT_EQ(modelo->cor, 0x0a141e);
    EXPECT_NE(t.estudo->corElemento(i), resposta);
    // A current row: the canal, not the template.
    t.escolher(0);
    resposta = QColor(200, 100, 50);
    QTest::mouseClick(t.ui()->btnCanalCor, Qt::LeftButton);
    EXPECT_EQ(t.estudo->corElemento(i), resposta);
    EXPECT_EQ(modelo->cor, 0x0a141e);
    // Marking (combo locked): both.
    t.ui()->cmbCanais->setEnabled(false);
    resposta = QColor(1, 2, 3);
    QTest::mouseClick(t.ui()->btnCanalCor, Qt::LeftButton);
    EXPECT_EQ(t.estudo->corElemento(i), resposta);
    EXPECT_EQ(modelo->cor, 0x010203);
    // Cancelled: nothing.
    resposta = QColor();
    QTest::mouseClick(t.ui()->btnCanalCor, Qt::LeftButton);
    EXPECT_EQ(modelo->cor, 0x010203);
    EXPECT_EQ(t.ui()->btnCanalCor->styleSheet(), QStringLiteral("background-color: rgb(1, 2, 3)"));
    definirEscolhaCor(antes);
}

// The template's colour and thickness are what gets saved, so they are given values that are easy
// to recognise when the file is read back. The typed name remains the preset's visible name, while
// the file name is derived from it.
TEST(PainelVetores, ASavedPresetIsWrittenInsideThePresetsFolderAndListedAfterAReopen) {
    Vetores t;
    CAtor* modelo = t.estudo->atorPendente;
    modelo->cor = 0x336699;
    modelo->espessura = 2.75;
    t.painel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.painel.get()));
    // Counted at run time because the folder may already hold presets, so the checks are relative
    // to this number.
    const int antes = t.ui()->cmbCanais->count();
    // Cancelled: nothing written, the combo refilled as it was.
    t.r.roteiro.responderTexto(false, QStringLiteral("nada"));
    QTest::mouseClick(t.ui()->btnSalvarCanalComo, Qt::LeftButton);
    EXPECT_EQ(t.ui()->cmbCanais->count(), antes);
    // A name with separators stays inside the folder.
    t.r.roteiro.responderTexto(true, QStringLiteral("../Canal/extra"));
    QTest::mouseClick(t.ui()->btnSalvarCanalComo, Qt::LeftButton);
    ASSERT_EQ(t.ui()->cmbCanais->count(), antes + 1);
    EXPECT_EQ(t.r.roteiro.textosPedidos.last().titulo, QStringLiteral("Vectors"));
    EXPECT_EQ(t.r.roteiro.textosPedidos.last().rotulo, QStringLiteral("Nome :"));
    const QString arquivo = QDir(pastaVetores()).filePath(nomeArquivoVetor(QStringLiteral("../Canal/extra"), "ven"));
    ASSERT_TRUE(QFileInfo::exists(arquivo)) << arquivo.toStdString();
    // Canonical paths have ".." and links resolved, so a file written outside the folder would
    // fail here even if its plain path began with the folder's name.
    EXPECT_TRUE(QFileInfo(arquivo).canonicalFilePath().startsWith(QDir(pastaVetores()).canonicalPath()));
    const CVetor lido = lerArquivoVetor(QFileInfo(arquivo).fileName());
    EXPECT_EQ(lido.cor & 0xFFFFFF, 0x336699);
    EXPECT_DOUBLE_EQ(lido.espessura, 2.75);
    // A new panel (the next study open) lists it.
    CVectorWidget outro;
    outro.carregarPresetsVetores(t.estudo.get());
    // findText gives -1 when nothing matches. The full typed name is looked up, separators
    // included, so the list must show the stored name and not the file's.
    EXPECT_GE(outro.ui->cmbCanais->findText(QStringLiteral("../Canal/extra")), 0);
}

// The setting decides the button's presence when the panel is built. It is set to "S" just for
// building the first fixture, then to "N" at once: the first panel keeps its button, and the
// second one is built without it. The inner block ends the first fixture before the second
// registers its own window and listener.
TEST(PainelVetores, TheSpecialGeometryButtonOpensOneDialog) {
    aplicacao();
    configuracaoGlobal()->gravarValor(QStringLiteral("RecursosNovos"), QStringLiteral("S"), false);
    {
        // The offscreen platform cannot raise a window.
        ozra::teste::AvisoEsperado semRaise(QStringLiteral("does not support raise()"));
        Vetores t("en-US");
        configuracaoGlobal()->gravarValor(QStringLiteral("RecursosNovos"), QStringLiteral("N"), false);
        t.painel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(t.painel.get()));
        ASSERT_FALSE(t.ui()->btnGeometriaEspecial->isHidden());
        QTest::mouseClick(t.ui()->btnGeometriaEspecial, Qt::LeftButton);
        // The second click must find the dialog already open and reuse it, hence exactly one child
        // of that name below.
        QTest::mouseClick(t.ui()->btnGeometriaEspecial, Qt::LeftButton);
        const auto dialogos = t.painel->findChildren<CfrmGeometriaEspecial*>(QStringLiteral("CfrmGeometriaEspecial"));
        ASSERT_EQ(dialogos.size(), 1);
        EXPECT_TRUE(dialogos[0]->isVisible());
        EXPECT_EQ(dialogos[0]->windowTitle(), QStringLiteral("Spatial Geometry"));
        EXPECT_EQ(dialogos[0]->ui->btnGerar->text(), QStringLiteral("Generate Geometry"));
        dialogos[0]->close();
    }
    // Without the setting the button is not there.
    Vetores s;
    EXPECT_TRUE(s.ui()->btnGeometriaEspecial->isHidden());
}

// Tells apart a current row and a selected one: the transparency slider acts on selected rows, so
// moving it with just a current row must leave the canal as it is. A click does both, and also
// loads the canal's look into the controls.
TEST(PainelVetores, TransparencyNeedsASelectedRowAndAClickedCanalShowsItsLook) {
    Vetores t;
    t.adicionar(QStringLiteral("Maxila"), 0);
    CAtor* canal = t.adicionar(QStringLiteral("Canal"), 13, {0, 30});
    canal->ator->GetProperty()->SetOpacity(0.8);
    canal->ator->GetProperty()->SetColor(0, 0, 1);
    canal->lado = 3;
    t.painel->preencherListaCanais();
    t.painel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.painel.get()));
    QListWidget* canais = t.ui()->lstCanal;
    // Current, not selected: the slider leaves the canal alone.
    canais->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    ASSERT_TRUE(canais->selectedItems().isEmpty());
    t.ui()->sldCanalTrans->setValue(20);
    EXPECT_NEAR(canal->ator->GetProperty()->GetOpacity(), 0.8, 1e-9);
    // A click on the row: its look shows, the study selects it, its slice view becomes the active one.
    QTest::mouseClick(canais->viewport(), Qt::LeftButton, Qt::NoModifier,
                      canais->visualItemRect(canais->item(0)).center());
    // The slider works in percent, so opacity 0.8 reads 80 and moving it to 40 sets 0.4. It stood
    // at 20 before, so this also shows that the click reloaded it from the canal.
    EXPECT_EQ(t.ui()->sldCanalTrans->value(), 80);
    EXPECT_EQ(t.ui()->btnCanalCor->styleSheet(), QStringLiteral("background-color: rgb(0, 0, 255)"));
    // The canal runs from 0 to 30, and the slider counts tenths: 300.
    EXPECT_EQ(t.ui()->sldMedida->maximum(), 300);
    // Index 1 in the element list although the row is 0, because "Maxila" comes first there and is
    // not shown among the canals.
    EXPECT_TRUE(t.l().selecionado(1));
    EXPECT_EQ(t.cortes->corteClicado, t.cortes->buscarCorte(3));
    // Selected now: the slider reaches it.
    t.ui()->sldCanalTrans->setValue(40);
    EXPECT_NEAR(canal->ator->GetProperty()->GetOpacity(), 0.4, 1e-9);
    // A double click hides it and shows it again.
    const QPoint centro = canais->visualItemRect(canais->item(0)).center();
    // The two double clicks toggle the same actor, so the second must restore what the first one
    // hid.
    QTest::mouseDClick(canais->viewport(), Qt::LeftButton, Qt::NoModifier, centro);
    EXPECT_FALSE(canal->ator->GetVisibility());
    QTest::mouseDClick(canais->viewport(), Qt::LeftButton, Qt::NoModifier, centro);
    EXPECT_TRUE(canal->ator->GetVisibility());
}

#include "TestePainelVetores.moc"
