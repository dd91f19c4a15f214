// The mandibular-canal panel by itself (never shown on the screen: its
// parent stays hidden), over a phantom study with a call-back interface
// that does nothing: the brush and eraser sizes and the engine's radius,
// the size slider's ends, the accordion, the opacity applied on release,
// delete with nothing to delete, cancel during a crop, the captions
// without a translator, and every state of the panel with its texts in
// both languages. The canal is made from a mask file (the generation's
// path that runs no model).

#include "ApoioCanal.h"
#include "FantasmaJanela.h"
#include "app/Traducao.h"

#include "app/ui/EscolhaCor.h"
#include "mainwindow/ui/segmentacao/ControladorCanalMandibular.h"
#include "mainwindow/ui/segmentacao/MandibularCanalWidget.h"
#include "stores/CAtor.h"
#include "support/OuvinteVazio.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/nifti/NIfTIUtils.h"

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <vtkRenderWindow.h>

using namespace ozra::teste;

namespace {

/// The panel over a phantom study in a study folder of its own, in one
/// interface language (`ingles`), or with no translator at all.
struct Painel {
    /// The application and the interface language come first.
    struct Idioma {
        // Members are built in declaration order, so this runs before `pai`, a QWidget, which Qt
        // cannot build without an application object. Keep `idioma` the first member.
        explicit Idioma(bool ingles) {
            prepararPaineis()->idioma = ingles ? QStringLiteral("en-US") : QStringLiteral("pt-BR");
        }
    } idioma;
    // Gathers the message boxes shown in the meantime; the tests read them from
    // `r.roteiro.mostradas` and clear the list when they want to count afresh.
    RoteiroInstalado r;
    // `f` is given this object's address, so it stands above `f`: members are destroyed in reverse
    // order, and the listener outlives the phantom.
    OuvinteVazio ouvinte;
    QWidget pai;
    QList<vtkSmartPointer<vtkRenderWindow>> janelas;
    std::unique_ptr<Fantasma> f;
    // A child of `pai`, but deleted by hand in the destructor, while the study it points to is
    // still there. Deleting a child takes it off its parent's list, so `pai` does not delete it
    // again.
    MandibularCanalWidget* w = nullptr;
    // `aoConsultar` is copied into each fake at the moment the fake is made, so a test has to set
    // it before the click that starts the work.
    RegistroProgresso progresso;
    // Owns the fakes for the whole life of the panel. The panel gets thin views over them, and
    // `progresso.criados` keeps plain pointers to them, which stay valid after the view is gone.
    std::vector<std::unique_ptr<ProgressoFalso>> fakes;
    QString pasta;

    explicit Painel(bool ingles, bool comTradutor = true) : idioma(ingles) {
        f = std::make_unique<Fantasma>(&ouvinte);
        // The three slice views, each in a small window off the screen.
        for (int lado : {1, 2, 3}) {
            auto j = vtkSmartPointer<vtkRenderWindow>::New();
            j->SetSize(64, 64);
            j->OffScreenRenderingOn();
            j->SetMultiSamples(0);
            janelas << j;
            f->cortes->adicionarCorte(j, lado);
        }
        pasta = pastaPessoal() + QStringLiteral("/painel-canal");
        // The folder has the same name for each panel, so it is emptied here. Otherwise a mask or
        // an appearance file from one case would change the next: the opacity case, for one, needs
        // `canal_mandibular.json` to be absent at first.
        QDir(pasta).removeRecursively();
        QDir().mkpath(pasta);
        f->estudo->pastaCaso = pasta;
        instalarCanalMandibular();
        // The factory is global and captures `this`, so it has to be taken back before this object
        // dies, and two panels must not be alive at the same time.
        definirFabricaProgressoCanal([this](const QString& rotulo, const QString& botao) {
            auto d = std::make_unique<ProgressoFalso>();
            d->aoConsultar = progresso.aoConsultar;
            progresso.criados.push_back({rotulo, botao, d.get()});
            fakes.push_back(std::move(d));
            return std::unique_ptr<IProgressoCanal>(new VistaProgresso(fakes.back().get()));
        });
        w = new MandibularCanalWidget(&pai);
        CallbacksCanalMandibular c;
        // A plain pointer is enough: `f` owns the study and is destroyed after `w`, the one that
        // calls the lambda.
        CVolumeCTR* e = f->estudo.get();
        c.estudo = [e] { return e; };
        // Left unset, the panel falls back to its Portuguese captions whatever the interface
        // language is.
        if (comTradutor) c.traduzir = &textoIdioma;
        w->configurar(c);
        // As the window leaves it.
        w->hide();
    }
    // The order matters. The panel goes first, with its study and parent still alive; then the
    // factory that captures `this`. The brush engine is one object for the whole process, so its
    // callback, actor and mask are detached last; left in place, they would reach into this
    // panel's study from the next test.
    ~Painel() {
        delete w;
        definirFabricaProgressoCanal({});
        CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
        motor.SetMaskModifiedCallback({});
        motor.SetTargetActor(nullptr);
        motor.Initialize(nullptr, nullptr);
    }
    // Finds a child of the panel by object name. GoogleTest's ASSERT macros need a void function,
    // so a missing name is recorded as a failure and null is returned to the caller.
    template <class T>
    T* filho(const char* nome) const {
        T* t = w->findChild<T*>(QLatin1String(nome));
        EXPECT_TRUE(t) << nome;
        return t;
    }
    // Buttons are looked up before labels, since the two classes share no base with a `text()`. A
    // name that is neither adds a failure and gives an empty string, so the test goes on.
    QString texto(const char* nome) const {
        if (auto* b = w->findChild<QAbstractButton*>(QLatin1String(nome))) return b->text();
        if (auto* l = w->findChild<QLabel*>(QLatin1String(nome))) return l->text();
        ADD_FAILURE() << nome;
        return {};
    }
    // Reads the widget's own hidden flag. `isVisible()` would be of no use here: with `pai` never
    // shown it is false for each child, open section or not.
    bool oculto(const char* nome) const { return filho<QWidget>(nome)->isHidden(); }
    // Qt ignores `click()` on a disabled button, so a click that has no effect may mean the button
    // was disabled. On a checkable button a click also toggles it, unless the panel holds it
    // checked.
    void clicar(const char* nome) { filho<QAbstractButton>(nome)->click(); }
    // The file whose presence makes the panel offer Open Canal instead of Start Crop.
    QString mascara() const { return pasta + QStringLiteral("/canal_mandibular.nii"); }
    /// A saved canal: the bar mask written as the mask file.
    void salvarMascara() const {
        // A failed ASSERT leaves this function and not the calling test, which would then carry on
        // without a mask file.
        ASSERT_TRUE(NIfTIUtils::SaveNIfTI(QFile::encodeName(mascara()).toStdString(), barra(), -1));
    }
    /// The panel as drawn, under the build folder's screenshots/canal-mandibular/.
    void foto(const QString& nome) const {
        // The build folder comes in as a string literal joined at compile time. `grab()` paints a
        // widget that is not on the screen, and `adjustSize()` first gives it the size its present
        // contents ask for.
        const QString d = QStringLiteral(OZRA_BINARY_DIR "/screenshots/canal-mandibular");
        QDir().mkpath(d);
        w->adjustSize();
        EXPECT_TRUE(w->grab().save(d + QLatin1Char('/') + nome + QStringLiteral(".png")));
    }
    /// The canal elements (type 14) of the study.
    int elementos() const {
        // A study with no element list counts as 0, and null entries add nothing: the condition is
        // a bool, added as 0 or 1.
        int n = 0;
        if (f->estudo->elementos)
            for (const CAtor* a : f->estudo->elementos->elementos) n += a && a->tipo == 14;
        return n;
    }
};

}  // namespace

TEST(PainelCanal, TheEdgeCasesOfThePanel) {
    // Each case gets a new panel in each language, so the eight cases run sixteen times and none
    // depends on what another left behind.
    const struct {
        const char* nome;
        std::function<void(Painel&)> caso;
    } casos[] = {
        {"brush 3.5 mm, eraser 2.0 mm and back, the engine's radius following",
         [](Painel& p) {
             CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
             p.clicar("btnCanalPincel");
             EXPECT_EQ(p.f->cortes->ferramentaAtual(), 17);
             auto* tamanho = p.filho<QSlider>("sldCanalBrushSize");
             EXPECT_FALSE(tamanho->isHidden());
             // The slider counts tenths of a millimetre: 20 is 2.0 mm, and the 35 set next is 3.5
             // mm, both in the label and as the engine's radius.
             EXPECT_EQ(tamanho->value(), 20);
             tamanho->setValue(35);
             EXPECT_EQ(p.texto("lblCanalBrushSize"), comSeparadorDecimal(QStringLiteral("3.5 mm")));
             EXPECT_DOUBLE_EQ(motor.GetBrushRadius(), 3.5);
             // One slider serves both tools, but each keeps its own size. Picking the eraser
             // brings back its 2.0 mm although the brush was just set to 3.5 mm, and going back to
             // the brush restores 35.
             p.clicar("btnCanalBorracha");
             EXPECT_EQ(p.f->cortes->ferramentaAtual(), 18);
             EXPECT_FALSE(p.filho<QToolButton>("btnCanalPincel")->isChecked());
             EXPECT_EQ(tamanho->value(), 20);
             EXPECT_EQ(p.texto("lblCanalBrushSize"), comSeparadorDecimal(QStringLiteral("2.0 mm")));
             EXPECT_DOUBLE_EQ(motor.GetBrushRadius(), 2.0);
             p.clicar("btnCanalPincel");
             EXPECT_EQ(tamanho->value(), 35);
             EXPECT_EQ(p.texto("lblCanalBrushSize"), comSeparadorDecimal(QStringLiteral("3.5 mm")));
             EXPECT_DOUBLE_EQ(motor.GetBrushRadius(), 3.5);
             EXPECT_DOUBLE_EQ(p.w->tamanhoBorracha(), 2.0);
             // Off again: navigation, the size hidden.
             p.clicar("btnCanalPincel");
             EXPECT_EQ(p.f->cortes->ferramentaAtual(), 2);
             EXPECT_TRUE(tamanho->isHidden());
         }},
        {"the window's size slider and spin box follow without signals; the hide-on-edit widget hides",
         [](Painel& p) {
             // The ranges hold the value used below without clamping: 42 on the slider and 4.2 in
             // the spin box.
             QSlider fora;
             fora.setRange(1, 100);
             QDoubleSpinBox spin;
             spin.setRange(0, 20);
             QWidget ocultar(&p.pai);
             // Clears the hidden flag even though `pai` is hidden, so finding it set later shows
             // that the panel did it.
             ocultar.show();
             // Starts from the callbacks already in use, so that the study and the translator are
             // kept when the panel is configured again.
             CallbacksCanalMandibular c = p.w->callbacks();
             c.sliderTamanho = &fora;
             c.spinTamanho = &spin;
             c.ocultarNaEdicao = &ocultar;
             // Counts the calls to refresh the cursor. It goes up by one for each step below:
             // brush on, new size, tools off.
             int cursores = 0;
             c.cursorCorte = [&cursores] { ++cursores; };
             p.w->configurar(c);
             // The spies are attached after `configurar`, so they count just the changes made by
             // the steps that follow.
             QSignalSpy sinalSlider(&fora, &QSlider::valueChanged);
             QSignalSpy sinalSpin(&spin, qOverload<double>(&QDoubleSpinBox::valueChanged));
             p.clicar("btnCanalPincel");
             EXPECT_TRUE(ocultar.isHidden());
             EXPECT_EQ(cursores, 1);
             p.filho<QSlider>("sldCanalBrushSize")->setValue(42);
             EXPECT_EQ(fora.value(), 42);
             EXPECT_DOUBLE_EQ(spin.value(), 4.2);
             // Both values have moved and yet no signal came out. If one did, a window listening
             // to its own slider would send the size back to the panel.
             EXPECT_EQ(sinalSlider.count(), 0);
             EXPECT_EQ(sinalSpin.count(), 0);
             EXPECT_EQ(cursores, 2);
             // Another tool of the window: both tools off, the size hidden.
             p.w->desligarEdicao();
             EXPECT_FALSE(p.filho<QToolButton>("btnCanalPincel")->isChecked());
             EXPECT_TRUE(p.oculto("sldCanalBrushSize"));
             EXPECT_EQ(p.f->cortes->ferramentaAtual(), 2);
             EXPECT_EQ(cursores, 3);
         }},
        {"a palette colour and the colour dialog colour the canal and are kept; a cancelled dialog changes nothing",
         [](Painel& p) {
             const QString aparencia = p.pasta + QStringLiteral("/canal_mandibular.json");
             p.clicar("btnCanalPaleta2");
             // 0xE5 is 229, so this colour is expected in the JSON file below as [0, 229, 255].
             EXPECT_EQ(p.w->controlador().estado().color, QColor(0x00, 0xE5, 0xFF));
             EXPECT_EQ(p.w->corAtual(), QColor(0x00, 0xE5, 0xFF));
             // This colour in the style sheet marks the chosen palette button; the button not
             // chosen must be without it.
             EXPECT_TRUE(p.filho<QToolButton>("btnCanalPaleta2")->styleSheet().contains("#2b9fff"));
             EXPECT_FALSE(p.filho<QToolButton>("btnCanalPaleta0")->styleSheet().contains("#2b9fff"));
             EXPECT_TRUE(p.filho<QLabel>("lblCorPreview")->styleSheet().contains("#00e5ff"));
             EXPECT_EQ(QJsonDocument::fromJson(lerArquivo(aparencia)).object().value("color").toArray(),
                       (QJsonArray{0, 229, 255}));
             QColor pedida;
             // Replaces the colour dialog for the whole process and returns the chooser that was
             // there, kept to be put back at the end. The replacement captures `pedida` by
             // reference, so it must not stay installed after this case.
             EscolhaCor antes = definirEscolhaCor([&pedida](const QColor& inicial, QWidget*) {
                 pedida = inicial;
                 return QColor(10, 20, 30);
             });
             p.clicar("btnCanalCorIA");
             EXPECT_EQ(pedida, QColor(0x00, 0xE5, 0xFF)) << "the dialog starts from the current colour";
             EXPECT_EQ(p.w->controlador().estado().color, QColor(10, 20, 30));
             // An invalid QColor is what a cancelled dialog gives back. The returned chooser is
             // dropped on purpose: `antes` already holds the one to restore.
             definirEscolhaCor([](const QColor&, QWidget*) { return QColor(); });
             p.clicar("btnCanalCorIA");
             EXPECT_EQ(p.w->controlador().estado().color, QColor(10, 20, 30));
             // The file is checked as well as the state, since a cancel that wrote an invalid
             // colour would show up only when the study is opened again.
             EXPECT_EQ(QJsonDocument::fromJson(lerArquivo(aparencia)).object().value("color").toArray(),
                       (QJsonArray{10, 20, 30}));
             definirEscolhaCor(antes);
         }},
        {"slider 1 reads 0.1 mm; 12 mm puts the slider at 100",
         [](Painel& p) {
             p.clicar("btnCanalPincel");
             auto* tamanho = p.filho<QSlider>("sldCanalBrushSize");
             tamanho->setValue(1);
             EXPECT_EQ(p.texto("lblCanalBrushSize"), comSeparadorDecimal(QStringLiteral("0.1 mm")));
             EXPECT_DOUBLE_EQ(CDynamicSegEngine::Instance().GetBrushRadius(), 0.1);
             // 12 mm would be 120 on the slider, past its end at 100. The label and the engine
             // still get 12, so the size must be kept apart from the slider: read back from it, it
             // would be 10.0 mm.
             p.w->definirTamanhoPincel(12);
             EXPECT_EQ(tamanho->value(), 100);
             EXPECT_EQ(p.texto("lblCanalBrushSize"), comSeparadorDecimal(QStringLiteral("12.0 mm")));
             EXPECT_DOUBLE_EQ(CDynamicSegEngine::Instance().GetBrushRadius(), 12);
         }},
        {"the open header stays open when clicked",
         [](Painel& p) {
             auto* aparencia = p.filho<QToolButton>("btnCanalSecAparencia");
             ASSERT_TRUE(aparencia->isChecked());
             // Two clicks, because a plain checkable button would be unchecked by the first and
             // checked again by the second; testing after each one catches that.
             for (int i = 0; i < 2; ++i) {
                 aparencia->click();
                 EXPECT_TRUE(aparencia->isChecked());
                 EXPECT_FALSE(p.oculto("secAparenciaCanal"));
                 EXPECT_TRUE(p.oculto("secGeracaoCanal"));
                 EXPECT_TRUE(p.oculto("secEdicaoCanal"));
             }
             p.clicar("btnCanalSecGeracao");
             EXPECT_FALSE(aparencia->isChecked());
             EXPECT_TRUE(p.oculto("secAparenciaCanal"));
             EXPECT_FALSE(p.oculto("secGeracaoCanal"));
             // The `accordionOpen` property has to follow the checked state on both headers, the
             // one that opens and the one that closes.
             EXPECT_TRUE(p.filho<QToolButton>("btnCanalSecGeracao")->property("accordionOpen").toBool());
             EXPECT_FALSE(aparencia->property("accordionOpen").toBool());
         }},
        {"the opacity is applied only on release",
         [](Painel& p) {
             auto* o = p.filho<QSlider>("sldOpacidadeCanal");
             const QString aparencia = p.pasta + QStringLiteral("/canal_mandibular.json");
             // Moving the slider changes the label alone: the state keeps 0.5 and no appearance
             // file is written yet.
             o->setValue(20);
             EXPECT_EQ(p.texto("lblOpacidadeValor"), "20%");
             EXPECT_DOUBLE_EQ(p.w->controlador().estado().opacity, 0.5);
             EXPECT_FALSE(QFileInfo::exists(aparencia));
             // `setValue` does not emit this signal, which Qt ties to the mouse letting go, so it
             // is sent by hand. Then 20 becomes 20 / 100 = 0.2 in the state and in the file.
             emit o->sliderReleased();
             EXPECT_DOUBLE_EQ(p.w->controlador().estado().opacity, 0.2);
             const QJsonObject j = QJsonDocument::fromJson(lerArquivo(aparencia)).object();
             EXPECT_DOUBLE_EQ(j.value("opacity").toDouble(), 0.2);
         }},
        {"delete with nothing to delete hides its button and does nothing else",
         [](Painel& p) {
             p.w->abrirAbaCanal();
             auto* apagar = p.filho<QPushButton>("btnApagarCanal");
             // With no canal the button is hidden, so it is shown by force to reach the path where
             // there is nothing to delete.
             apagar->show();
             const int antes = p.elementos();
             const QString legenda = p.texto("btnGerarCanal");
             apagar->click();
             EXPECT_TRUE(apagar->isHidden());
             EXPECT_FALSE(p.w->isHidden());
             EXPECT_EQ(p.elementos(), antes);
             EXPECT_EQ(p.texto("btnGerarCanal"), legenda);
             // No message box either: neither a question nor a warning.
             EXPECT_TRUE(p.r.roteiro.mostradas.isEmpty());
         }},
        {"cancel during a crop restores Start Crop, or Open Canal with a saved canal",
         [](Painel& p) {
             // Both rounds use the same panel. The first has no file and ends at Start Crop; the
             // second writes the mask before opening, so the same two steps, crop and cancel, must
             // end at Open Canal.
             for (const bool salvo : {false, true}) {
                 SCOPED_TRACE(salvo);
                 if (salvo) p.salvarMascara();
                 p.w->abrirAbaCanal();
                 // With a saved canal: it opens first, and its generation
                 // button starts a new crop.
                 if (salvo) {
                     p.clicar("btnGerarCanal");
                     ASSERT_TRUE(p.w->controlador().estado().possuiCanal);
                 }
                 p.clicar("btnGerarCanal");
                 EXPECT_TRUE(p.f->estudo->recorteLigado);
                 EXPECT_EQ(p.texto("btnGerarCanal"), textoIdioma("  Confirmar e Gerar  ", "  Confirm & Generate  "));
                 EXPECT_FALSE(p.oculto("btnCancelarCanal"));
                 p.clicar("btnCancelarCanal");
                 EXPECT_FALSE(p.f->estudo->recorteLigado);
                 EXPECT_TRUE(p.oculto("btnCancelarCanal"));
                 // The cancel must not lose track of the file: `canalSalvo` is what separates the
                 // two captions expected next.
                 EXPECT_EQ(p.w->controlador().estado().canalSalvo, salvo);
                 EXPECT_EQ(p.texto("btnGerarCanal"), salvo ? textoIdioma("  Abrir Canal  ", "  Open Canal  ")
                                                           : textoIdioma("  Iniciar Recorte  ", "  Start Crop  "));
                 // The canal in the scene stays, with its mask.
                 EXPECT_EQ(p.elementos(), salvo ? 1 : 0);
                 EXPECT_EQ(p.w->mascaraCanal() != nullptr, salvo);
             }
         }},
    };
    for (const auto& c : casos) {
        // The trace names the case and the language in each failure, as the checks inside the
        // cases do not say which round they belong to.
        for (const bool ingles : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (ingles ? " (en)" : " (pt)"));
            Painel p(ingles);
            c.caso(p);
        }
    }
}

TEST(PainelCanal, WithNoTranslatorThePortugueseCaptionsShow) {
    // The language is English on purpose: Portuguese captions can then come only from the missing
    // translator, not from the language setting.
    Painel p(true, false);
    EXPECT_EQ(p.w->botaoAcordeao()->text(), "Canal Mandibular");
    EXPECT_EQ(p.w->botaoAcordeao()->toolTip(), "Abrir a interface do canal mandibular");
    EXPECT_EQ(p.w->botaoAcordeao()->objectName(), "btnACCCanalIA");
    // This button hangs from the panel's parent and not from the panel, so `texto()` would not
    // find it; it is reached through its getter.
    EXPECT_EQ(p.w->botaoAcordeao()->parentWidget(), &p.pai);
    const struct {
        const char* nome;
        const char* texto;
    } legendas[] = {{"btnGerarCanal", "  Iniciar Recorte  "},
                    {"btnCanalSecAparencia", "Aparência"},
                    {"btnCanalSecGeracao", "Geração"},
                    {"btnCanalSecEdicao", "Edição"},
                    {"btnCanalVoltar", "Desfazer"},
                    {"btnCanalAvancar", "Refazer"},
                    {"btnCanalPincel", "Pincel"},
                    {"btnCanalBorracha", "Borracha"},
                    {"lblEdicaoMaskTexto", "Edição da máscara:"},
                    {"btnSalvarCanalEdicao", "Salvar Alterações"},
                    {"btnApagarCanal", "Apagar Canal"},
                    {"btnFecharPainel", "Fechar"}};
    for (const auto& l : legendas) EXPECT_EQ(p.texto(l.nome), QString::fromUtf8(l.texto)) << l.nome;
    p.w->abrirAbaCanal();
    EXPECT_TRUE(p.texto("lblCanalGuiaGeracao").startsWith(QString::fromUtf8("Passo 1: clicar em \"Iniciar Recorte\"")));
}

TEST(PainelCanal, EveryStateShowsItsTextsInBothLanguages) {
    for (const bool ingles : {false, true}) {
        SCOPED_TRACE(ingles ? "en" : "pt");
        // Picks the expected text from the test's own `ingles`, not through `textoIdioma`, so a
        // panel that used the wrong language would not go unnoticed.
        const auto t = [ingles](const char* p, const char* e) { return QString::fromUtf8(ingles ? e : p); };
        // No study: opening warns.
        {
            // This panel lives in a block of its own so that it is gone before the next one is
            // built: its destructor clears the global factory and the engine that the next one
            // needs.
            Painel p(ingles);
            // The study object is still there; the missing raw image is enough for the panel to
            // treat the volume as not loaded.
            p.f->estudo->imagemBruta = nullptr;
            p.w->abrirAbaCanal();
            // An ASSERT, because the lines below index the first message and an empty list would
            // be read out of range.
            ASSERT_EQ(p.r.roteiro.mostradas.size(), 1);
            EXPECT_EQ(p.r.roteiro.mostradas[0].titulo, "Canal");
            EXPECT_EQ(p.r.roteiro.mostradas[0].texto, t("Volume DICOM não carregado.", "DICOM volume not loaded."));
            EXPECT_EQ(p.r.roteiro.mostradas[0].icone, CInteracaoUsuario::Icone::Aviso);
            EXPECT_TRUE(p.w->isHidden());
            // The generate button does nothing without one.
            p.clicar("btnGerarCanal");
            EXPECT_FALSE(p.f->estudo->recorteLigado);
        }
        // From here one panel goes through the states in turn, each starting from where the one
        // before ended, so the steps cannot be reordered.
        Painel p(ingles);
        // No canal: the steps, Generation open, Editing hidden.
        p.w->abrirAbaCanal();
        EXPECT_FALSE(p.w->isHidden());
        EXPECT_EQ(p.texto("btnGerarCanal"), t("  Iniciar Recorte  ", "  Start Crop  "));
        EXPECT_EQ(p.texto("lblCanalGuiaGeracao"),
                  t("Passo 1: clicar em \"Iniciar Recorte\" para localizar a mandíbula.\nPasso 2: confirmar o "
                    "recorte.\nPasso 3: concluir a geração e ir para edição.",
                    "Step 1: click \"Start Crop\" to locate the mandible.\nStep 2: confirm the crop.\nStep 3: finish "
                    "generation and move to editing."));
        EXPECT_TRUE(p.oculto("secCacheCanal"));
        EXPECT_FALSE(p.oculto("secGeracaoCanal"));
        EXPECT_TRUE(p.oculto("secEdicaoCanal"));
        EXPECT_TRUE(p.oculto("widNavegacaoCanal"));
        EXPECT_TRUE(p.oculto("btnApagarCanal"));
        const QString idioma = ingles ? QStringLiteral("-en") : QStringLiteral("-pt");
        p.foto(QStringLiteral("painel-sem-canal") + idioma);
        // Cropping: the box around the bright block, crop mode on.
        p.clicar("btnGerarCanal");
        EXPECT_TRUE(p.f->estudo->recorteLigado);
        EXPECT_EQ(p.texto("btnGerarCanal"), t("  Confirmar e Gerar  ", "  Confirm & Generate  "));
        EXPECT_FALSE(p.oculto("btnCancelarCanal"));
        p.foto(QStringLiteral("painel-recorte") + idioma);
        p.clicar("btnCancelarCanal");
        // Saved: a mask file in the study folder.
        p.salvarMascara();
        // The mask was written after the panel had been opened, so the panel is made to look at
        // the study folder again.
        p.w->reiniciarParaEstudo();
        EXPECT_EQ(p.texto("btnGerarCanal"), t("  Abrir Canal  ", "  Open Canal  "));
        EXPECT_EQ(p.texto("lblCanalGuiaGeracao"),
                  t("Canal já encontrado.\nAbra o canal apenas quando quiser editar ou visualizar.",
                    "Canal already found.\nOpen the canal only when you want to edit or view it."));
        EXPECT_EQ(p.texto("lblCacheCanal"), t("Canal salvo detectado e pronto para abrir sob demanda.",
                                              "Saved canal detected and ready to open on demand."));
        EXPECT_FALSE(p.oculto("secCacheCanal"));
        EXPECT_TRUE(p.oculto("secEdicaoCanal"));
        // Busy: while the saved canal opens, the headers and buttons are
        // disabled, the caption says so and the wait cursor shows.
        bool consultado = false;
        // Runs whenever the work asks its progress object something, which may be many times; the
        // flag limits the checks to the first. It is set before the click because the factory
        // copies it when the progress is made.
        p.progresso.aoConsultar = [&] {
            if (consultado) return;
            consultado = true;
            EXPECT_EQ(p.texto("btnGerarCanal"), t("  Carregando...  ", "  Loading...  "));
            EXPECT_FALSE(p.filho<QPushButton>("btnGerarCanal")->isEnabled());
            EXPECT_FALSE(p.filho<QPushButton>("btnCancelarCanal")->isEnabled());
            for (const char* c : {"btnCanalSecAparencia", "btnCanalSecGeracao", "btnCanalSecEdicao"})
                EXPECT_FALSE(p.filho<QToolButton>(c)->isEnabled()) << c;
            ASSERT_TRUE(QApplication::overrideCursor());
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        };
        const int antes = p.elementos();
        p.clicar("btnGerarCanal");
        // Without this, a progress object that was never asked would let all the busy checks be
        // skipped in silence.
        EXPECT_TRUE(consultado);
        EXPECT_FALSE(QApplication::overrideCursor());
        // Canal present: its element, Editing open with the undo strip.
        EXPECT_EQ(p.elementos(), antes + 1);
        EXPECT_TRUE(p.w->controlador().estado().possuiCanal);
        EXPECT_GE(p.w->indiceElementoCanal(), 0);
        EXPECT_FALSE(p.oculto("secEdicaoCanal"));
        EXPECT_FALSE(p.oculto("widNavegacaoCanal"));
        EXPECT_TRUE(p.oculto("secGeracaoCanal"));
        EXPECT_FALSE(p.oculto("btnApagarCanal"));
        EXPECT_TRUE(p.filho<QToolButton>("btnCanalSecEdicao")->isChecked());
        EXPECT_EQ(p.texto("btnGerarCanal"), t("  Abrir Canal  ", "  Open Canal  "));
        p.foto(QStringLiteral("painel-edicao") + idioma);
        for (const char* c : {"btnGerarCanal", "btnCanalSecGeracao"})
            EXPECT_TRUE(p.filho<QAbstractButton>(c)->isEnabled()) << c;
        // Nothing to save: the information box; then delete takes it all.
        p.clicar("btnApagarCanal");
        EXPECT_TRUE(p.w->isHidden());
        EXPECT_EQ(p.elementos(), antes);
        EXPECT_FALSE(QFileInfo::exists(p.mascara()));
        // Drops whatever the delete may have shown, so that the count of 1 below is about saving
        // alone.
        p.r.roteiro.mostradas.clear();
        p.w->abrirAbaCanal();
        p.clicar("btnSalvarCanalEdicao");
        ASSERT_EQ(p.r.roteiro.mostradas.size(), 1);
        EXPECT_EQ(p.r.roteiro.mostradas[0].texto, t("Nao ha mascara/STL do canal mandibular para salvar.",
                                                    "There is no mandibular canal mask/STL to save."));
        EXPECT_EQ(p.r.roteiro.mostradas[0].titulo, t("Salvar Alteracoes", "Save Changes"));
        // A study with no canal saves whole.
        EXPECT_TRUE(p.w->salvarCanais());
    }
}

TEST(PainelCanal, AMaskFileThatCannotBeReadLeavesThePanelUsableAndTheLogSaysWhy) {
    Painel p(false);
    {
        QFile f(p.mascara());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a NIfTI file at all");
    }
    p.w->reiniciarParaEstudo();
    p.w->abrirAbaCanal();
    // The presence of the file is enough for this caption; its contents are read at the click,
    // which is where the failure comes.
    ASSERT_EQ(p.texto("btnGerarCanal"), "  Abrir Canal  ");
    const QString log = configuracaoGlobal()->caminhoLog();
    // The log may already hold lines from earlier tests. Its size is noted so that `mid(tamanho)`
    // below leaves just the bytes added by this click.
    const qint64 tamanho = QFileInfo(log).size();
    p.clicar("btnGerarCanal");
    // A failed read has to undo the busy state as well: no canal and no element, but the button
    // enabled and the wait cursor gone.
    EXPECT_FALSE(p.w->controlador().estado().possuiCanal);
    EXPECT_EQ(p.elementos(), 0);
    EXPECT_EQ(p.texto("btnGerarCanal"), "  Abrir Canal  ");
    EXPECT_TRUE(p.filho<QPushButton>("btnGerarCanal")->isEnabled());
    EXPECT_FALSE(QApplication::overrideCursor());
    const QByteArray novo = lerArquivo(log).mid(tamanho);
    EXPECT_TRUE(novo.contains("canal_mandibular.nii")) << novo.constData();
    EXPECT_TRUE(novo.contains("recusada ou nao pode ser lida")) << novo.constData();
    // The panel still works: the crop starts.
    QFile::remove(p.mascara());
    p.clicar("btnGerarCanal");
    EXPECT_TRUE(p.f->estudo->recorteLigado);
}

TEST(PainelCanal, ANewStudyTakesTheBrushEngineOffThePreviousCanal) {
    Painel p(false);
    p.salvarMascara();
    p.w->reiniciarParaEstudo();
    // The canal, the engine's mask and its target actor are all required at this point; without
    // them the empty engine expected at the end would prove nothing.
    ASSERT_TRUE(p.w->possuiCanal());
    CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
    ASSERT_TRUE(motor.GetMaskSnapshot());
    ASSERT_TRUE(motor.GetTargetActor());
    p.w->abrirAbaCanal();
    p.clicar("btnCanalPincel");
    const double centro[3] = {25, 30, 30};
    // The snapshot is taken before the stroke, since it is the state that undo would go back to.
    motor.SaveUndoSnapshot();
    motor.ApplyBrush(centro, 2, 5, BrushMode::Erase);
    ASSERT_TRUE(motor.CanUndo());
    // The window opens another study: nothing of the canal before is left
    // for the brush or for undo.
    p.w->reiniciarParaEstudo();
    EXPECT_FALSE(motor.GetMaskSnapshot());
    EXPECT_FALSE(motor.GetTargetActor());
    EXPECT_FALSE(motor.CanUndo());
    // `Undo()` is called too, and must report that it did nothing: a step left over would put the
    // previous canal's mask back under the new study.
    EXPECT_FALSE(motor.Undo());
    // The panel has to agree with the engine: brush button up, the slices back on the tool they
    // have when no editing is on, and the undo button disabled.
    EXPECT_FALSE(p.filho<QToolButton>("btnCanalPincel")->isChecked());
    EXPECT_EQ(p.f->cortes->ferramentaAtual(), 2);
    EXPECT_FALSE(p.filho<QToolButton>("btnCanalVoltar")->isEnabled());
}
