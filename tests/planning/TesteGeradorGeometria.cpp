// The special-geometry generator on the phantom sphere study, driven by its
// controls: the parameter text, the debounced rebuild, appearance without a
// rebuild, committing a named mesh into the study folder, names that do
// nothing, a failed write told to the user, the crop and filter commands
// sent to the window, and nothing at all without a study.
#include "ApoioGeometria.h"

#include "panels/CfrmGeometriaEspecial.h"
#include "reports/ui/ReportColorPaletteWidget.h"
#include "stores/TiposAtor.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <vtkActor.h>
#include <vtkProperty.h>
#include <vtkSTLReader.h>

using namespace ozra::teste;

namespace {

// Drives the geometry dialog through its own controls and checks the result in three places: the
// study's element list, the STL files written and the commands sent to the window. Slider and
// combo changes start a single-shot wait that ends in a rebuild of one preview element; colour and
// opacity act on that element directly. Generating stops the wait, builds at once, writes the mesh
// and lets go of the element, so the next change starts another. Each scene test creates the study
// before the dialog, so that the dialog is destroyed while its study still exists.
struct Gerador {
    CfrmGeometriaEspecial d;
    Gerador() {
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
    }
    CfrmGeometriaEspecialUi* ui() { return d.ui; }
    /// A rebuild from the controls, waited for.
    bool reconstruir() {
        // The count is taken before the slider moves, so a rebuild that was already done cannot
        // satisfy the wait.
        const int n = d.reconstrucoes();
        // A slider signals only when its value really changes. Alternating 60 and 61 makes
        // repeated calls each start a rebuild, while the surface stays practically the same.
        ui()->sldFeatAngle->setValue(ui()->sldFeatAngle->value() == 60 ? 61 : 60);
        return esperarAte([&] { return d.reconstrucoes() > n; });
    }
};

// Reads a written file back as an independent mesh. The returned smart pointer takes its own
// reference to the output, which therefore outlives the local reader.
vtkSmartPointer<vtkPolyData> lerStlTeste(const QString& caminho) {
    vtkNew<vtkSTLReader> r;
    r->SetFileName(QFile::encodeName(caminho).constData());
    r->Update();
    return r->GetOutput();
}

}  // namespace

// Checks the text made from the controls: first threshold, last threshold, compacting, smoothing,
// angle and filling, in that order. Type 0 divides both thresholds by ten and type 1 passes them
// as they are. No study or visible window is needed for this.
TEST(GeradorGeometria, TheParameterTextFollowsTheControlsAndTheType) {
    prepararGeometria();
    UsuarioRoteiro u;
    CfrmGeometriaEspecial d;
    // The labels are read before any control moves. The first case below sets these same values,
    // which emits no signal, so the captions have to be right from construction.
    EXPECT_EQ(d.ui->lblThresholdInicialValor->text(), QStringLiteral("400"));
    EXPECT_EQ(d.ui->lblCompactarValor->text(), QStringLiteral("4"));
    EXPECT_EQ(d.ui->lblFeatAngleValor->text(), QStringLiteral("60"));
    EXPECT_EQ(d.ui->lblTransparenciaValor->text(), QStringLiteral("100"));
    // Trace of the third case: type 0 turns 405 into 40.5 and -1000 into -100, without a trailing
    // ".0", and the cleared box becomes the final 0. Its first threshold is above its last, and
    // the two are neither swapped nor clamped.
    const struct {
        int tipo, ini, fim, compactar, suavizar, angulo;
        bool preenchido;
        const char* texto;
    } casos[] = {
        {0, 400, 3000, 4, 0, 60, true, "40;300;4;0;60;1"},
        {1, 400, 3000, 4, 0, 60, true, "400;3000;4;0;60;1"},
        {0, 405, -1000, 6, 40, 180, false, "40.5;-100;6;40;180;0"},
        {1, -1000, 0, 0, 1, 0, false, "-1000;0;0;1;0;0"},
        {0, 3, 1, 0, 0, 0, true, "0.3;0.1;0;0;0;1"},
    };
    // Each case sets all seven controls, so none depends on what the case before it left behind.
    for (const auto& c : casos) {
        d.ui->cmbTipos->setCurrentIndex(c.tipo);
        d.ui->sldThresholdInicial->setValue(c.ini);
        d.ui->sldThresholdFinal->setValue(c.fim);
        d.ui->sldCompactar->setValue(c.compactar);
        d.ui->sldSuavizar->setValue(c.suavizar);
        d.ui->sldFeatAngle->setValue(c.angulo);
        d.ui->chkFecharBuracos->setChecked(c.preenchido);
        EXPECT_EQ(d.parametrosGeometria(), QString::fromLatin1(c.texto));
        // The labels show the slider values, also for Lesion.
        EXPECT_EQ(d.ui->lblThresholdInicialValor->text(), QString::number(c.ini));
        EXPECT_EQ(d.ui->lblThresholdFinalValor->text(), QString::number(c.fim));
    }
}

// Each move restarts the same 200 ms wait, so a burst of changes costs one rebuild, made with the
// last value.
TEST(GeradorGeometria, FiveSliderMovesWithin200MsRebuildOnce) {
    prepararGeometria();
    UsuarioRoteiro u;
    EstudoEsfera s;
    Gerador g;
    EXPECT_FALSE(g.d.timer()->isActive()) << "the constructor builds nothing";
    EXPECT_EQ(s.novos(), 0);
    EXPECT_TRUE(g.d.timer()->isSingleShot());
    const int valores[] = {410, 420, 430, 440, 450};
    for (int v : valores) {
        g.ui()->sldThresholdInicial->setValue(v);
        // Gives a timer that is already due the chance to fire. Without it, the zero count after
        // the loop would prove nothing, as no event would have been handled.
        QCoreApplication::processEvents();
        EXPECT_TRUE(g.d.timer()->isActive());
        EXPECT_EQ(g.d.timer()->interval(), 200);
    }
    EXPECT_EQ(g.d.reconstrucoes(), 0);
    ASSERT_TRUE(esperarAte([&] { return g.d.reconstrucoes() > 0; }));
    // Twice the interval, so that a second rebuild left over from the earlier moves would show up
    // in the count.
    esperarMs(400);
    EXPECT_EQ(g.d.reconstrucoes(), 1);
    ASSERT_EQ(s.novos(), 1) << "one preview element";
    CAtor* a = s.novo(0);
    EXPECT_EQ(a->tipo, kTipoAtorGeometria);
    EXPECT_TRUE(a->nome.endsWith(QLatin1String("geometria")));
    // The dialog keeps an index into the study's whole list, while novo(k) counts from the
    // elements present at the start: novo(0) is index s.inicial.
    EXPECT_EQ(g.d.elementoAtual(), s.inicial);
    ASSERT_TRUE(malhaDe(a));
    // Guards against a preview element that exists but holds an empty or token mesh.
    EXPECT_GT(malhaDe(a)->GetNumberOfPolys(), 100);
    EXPECT_FALSE(a->ator->GetProperty()->GetBackfaceCulling());
    double cor[3];
    a->ator->GetProperty()->GetColor(cor);
    EXPECT_DOUBLE_EQ(cor[0], 1.0);
    EXPECT_DOUBLE_EQ(cor[1], 0.0);
    // The type combo restarts the wait too.
    g.ui()->cmbTipos->setCurrentIndex(1);
    EXPECT_TRUE(g.d.timer()->isActive());
    ASSERT_TRUE(esperarAte([&] { return g.d.reconstrucoes() == 2; }));
    // The rebuild for the other type replaces the mesh of the element already listed and adds no
    // second one.
    EXPECT_EQ(s.novos(), 1) << "the same preview, rebuilt";
}

TEST(GeradorGeometria, TransparencyAndColourChangeThePreviewAtOnceWithoutARebuild) {
    prepararGeometria();
    UsuarioRoteiro u;
    EstudoEsfera s;
    Gerador g;
    // Appearance changes act on an existing preview, so one has to be built first.
    ASSERT_TRUE(g.reconstruir());
    const int n = g.d.reconstrucoes();
    // Kept to compare addresses: a recoloured preview keeps this object, a rebuilt one would not
    // be expected to.
    vtkPolyData* antes = malhaDe(s.novo(0));
    g.ui()->sldTransparencia->setValue(40);
    // Opacity is the slider's value over 100, so 40 gives 0.4. Despite the slider's name, 100 is
    // the opaque end and 0 the invisible one.
    EXPECT_DOUBLE_EQ(s.novo(0)->ator->GetProperty()->GetOpacity(), 0.4);
    EXPECT_EQ(g.ui()->lblTransparenciaValor->text(), QStringLiteral("40"));
    g.ui()->sldTransparencia->setValue(0);
    EXPECT_DOUBLE_EQ(s.novo(0)->ator->GetProperty()->GetOpacity(), 0.0) << "fully transparent";
    EXPECT_FALSE(g.d.timer()->isActive());
    ReportColorPaletteWidget* p = g.d.paletaCores();
    // The swatch's rectangle is in the palette's own coordinates, so its centre can be clicked
    // directly.
    QTest::mouseClick(p, Qt::LeftButton, Qt::NoModifier, p->retanguloAmostra(4).center());
    double cor[3];
    s.novo(0)->ator->GetProperty()->GetColor(cor);
    // VTK holds colour channels from 0 to 1, so the swatch's 77, 188 and 90 are compared after
    // division by 255.
    EXPECT_NEAR(cor[0], 77 / 255.0, 1e-9);
    EXPECT_NEAR(cor[1], 188 / 255.0, 1e-9);
    EXPECT_NEAR(cor[2], 90 / 255.0, 1e-9);
    EXPECT_EQ(p->indiceSelecionado(), 4);
    // Longer than the 200 ms wait: a rebuild wrongly started by the slider or the palette would
    // have run by now.
    esperarMs(300);
    EXPECT_EQ(g.d.reconstrucoes(), n);
    EXPECT_EQ(malhaDe(s.novo(0)), antes) << "the same surface";
    // The next rebuild keeps the look.
    ASSERT_TRUE(g.reconstruir());
    EXPECT_DOUBLE_EQ(s.novo(0)->ator->GetProperty()->GetOpacity(), 0.0);
    // A look changed elsewhere (the elements panel) gives way to the
    // dialog's at the next rebuild.
    s.estudo()->setCorElemento(g.d.elementoAtual(), QColor(0, 0, 255));
    // Both changes go straight to the study and leave the dialog's controls alone, which still say
    // opacity 0 and swatch 4.
    s.estudo()->setOpacidadeElemento(g.d.elementoAtual(), 0.7);
    ASSERT_TRUE(g.reconstruir());
    s.novo(0)->ator->GetProperty()->GetColor(cor);
    EXPECT_NEAR(cor[0], 77 / 255.0, 1e-9);
    EXPECT_NEAR(cor[2], 90 / 255.0, 1e-9);
    EXPECT_DOUBLE_EQ(s.novo(0)->ator->GetProperty()->GetOpacity(), 0.0);
    // The element also stores its colour packed as alpha, red, green and blue, here 0xFF4DBC5A.
    // Full alpha sets the top bit, so the signed field holds a negative number and the expected
    // value needs the cast.
    EXPECT_EQ(s.novo(0)->cor, static_cast<std::int32_t>(QColor(77, 188, 90).rgba()));
}

// Follows an element from preview to committed mesh, then checks that the dialog no longer touches
// it. The blanks around the answer are trimmed, so " lesao " becomes lesao.stl.
TEST(GeradorGeometria, CommittingLesaoWritesLesaoStlAndTheNextChangeStartsANewPreview) {
    prepararGeometria();
    UsuarioRoteiro u;
    EstudoEsfera s;
    Gerador g;
    g.ui()->sldThresholdInicial->setValue(410);
    // The commit rebuilds at once, even before the timer fires.
    u.roteiro.responderTexto(true, QStringLiteral(" lesao "));
    // The answer is queued first because the name is asked while this click is being handled. When
    // the call returns, the build, the write and the selection are done.
    QTest::mouseClick(g.ui()->btnGerar, Qt::LeftButton);
    ASSERT_EQ(u.roteiro.textosPedidos.size(), 1);
    EXPECT_EQ(u.roteiro.textosPedidos[0].titulo, QStringLiteral("Generate Geometry"));
    EXPECT_EQ(u.roteiro.textosPedidos[0].rotulo, QStringLiteral("Geometry name:"));
    // The change of threshold had started the wait. Left running, it would build a new preview
    // right after the commit although no control had moved.
    EXPECT_FALSE(g.d.timer()->isActive());
    ASSERT_EQ(s.novos(), 1);
    CAtor* a = s.novo(0);
    const QString arquivo = s.pasta() + QStringLiteral("/lesao.stl");
    EXPECT_EQ(a->tipo, kTipoAtorGenerico);
    // The element's name is the full path without the ending, while both model fields carry the
    // path with ".stl".
    EXPECT_EQ(a->nome, s.pasta() + QStringLiteral("/lesao"));
    EXPECT_EQ(a->arquivoModelo, arquivo);
    EXPECT_EQ(a->nomeModelo, arquivo);
    EXPECT_TRUE(s.estudo()->alterado);
    // With no current element, the next rebuild has to add one instead of overwriting the
    // committed mesh.
    EXPECT_EQ(g.d.elementoAtual(), -1);
    EXPECT_EQ(s.comandos.selecionados, (QList<QPair<int, int>>{{3, s.inicial}})) << "the window selects it";
    ASSERT_TRUE(QFileInfo(arquivo).isFile());
    EXPECT_TRUE(u.roteiro.mostradas.isEmpty()) << "a write that succeeded is not reported";
    vtkSmartPointer<vtkPolyData> lida = lerStlTeste(arquivo);
    EXPECT_EQ(lida->GetNumberOfPolys(), malhaDe(a)->GetNumberOfPolys());
    // Written where it stands in the scene: over the sphere.
    double b[6];
    lida->GetBounds(b);
    // Bounds come as minimum and maximum per axis, so axis 1 reads b[2] and b[3]. A mesh written
    // in local coordinates, or with an offset, would miss these limits.
    for (int e = 0; e < 3; ++e) {
        EXPECT_NEAR(b[2 * e], kCentroEsfera - kRaioEsfera, 1.5) << e;
        EXPECT_NEAR(b[2 * e + 1], kCentroEsfera + kRaioEsfera, 1.5) << e;
    }

    // Both the object and its triangle count are kept: the same object could have been refilled in
    // place, which the pointer comparison alone would not notice.
    vtkPolyData* comprometida = malhaDe(a);
    const vtkIdType triangulos = comprometida->GetNumberOfPolys();
    g.ui()->sldThresholdFinal->setValue(2000);
    ASSERT_TRUE(esperarAte([&] { return s.novos() == 2; }));
    CAtor* nova = s.novo(1);
    EXPECT_EQ(nova->tipo, kTipoAtorGeometria);
    EXPECT_TRUE(nova->nome.endsWith(QLatin1String("geometria")));
    EXPECT_EQ(g.d.elementoAtual(), s.inicial + 1);
    EXPECT_EQ(malhaDe(a), comprometida) << "the committed element keeps its mesh";
    EXPECT_EQ(comprometida->GetNumberOfPolys(), triangulos);
    EXPECT_EQ(a->tipo, kTipoAtorGenerico);
}

// The answer is reduced to its last path part before use, so whatever is typed, the file lands
// directly in the case folder.
TEST(GeradorGeometria, AnswerFilePartsAndNamesThatDoNothing) {
    prepararGeometria();
    UsuarioRoteiro u;
    EstudoEsfera s;
    Gerador g;
    // A folder part is dropped and an ending of another case kept.
    u.roteiro.responderTexto(true, QStringLiteral("a/b.STL"));
    QTest::mouseClick(g.ui()->btnGerar, Qt::LeftButton);
    // From "a/b.STL" the part after the slash is "b.STL"; its ending is recognised regardless of
    // case and taken off, and ".stl" is added to "b".
    EXPECT_TRUE(QFileInfo(s.pasta() + QStringLiteral("/b.stl")).isFile());
    EXPECT_FALSE(QFileInfo(s.pasta() + QStringLiteral("/b.STL.stl")).exists());
    EXPECT_FALSE(QFileInfo(s.pasta() + QStringLiteral("/a")).exists());
    ASSERT_EQ(s.novos(), 1);
    EXPECT_EQ(s.novo(0)->nome, s.pasta() + QStringLiteral("/b"));
    // A backslash is a separator too.
    u.roteiro.responderTexto(true, QStringLiteral("c:\\casos\\raiz"));
    QTest::mouseClick(g.ui()->btnGerar, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo(s.pasta() + QStringLiteral("/raiz.stl")).isFile());
    ASSERT_EQ(s.novos(), 2);

    // Cancelled, blank, "..", a bare folder, control characters: nothing.
    const QStringList nada = {QStringLiteral(".."),  QStringLiteral("../.."),     QStringLiteral("x/"),
                              QStringLiteral("   "), QStringLiteral("li\x01nha"), QStringLiteral("a/\x1b")};
    // Each answer fails once reduced: "../.." ends in "..", "x/" leaves an empty part, blanks trim
    // to nothing, and the other two hold a control character. Both folders are listed because a
    // ".." that got through would write outside the case folder.
    const QStringList antes = QDir(s.pasta()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QStringList acima = QDir(pastaPessoal()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& n : nada) {
        u.roteiro.responderTexto(true, n);
        QTest::mouseClick(g.ui()->btnGerar, Qt::LeftButton);
    }
    // The text would be a valid name, so only the refusal can stop the commit.
    u.roteiro.responderTexto(false, QStringLiteral("cancelado"));
    QTest::mouseClick(g.ui()->btnGerar, Qt::LeftButton);
    EXPECT_EQ(QDir(s.pasta()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), antes);
    EXPECT_EQ(QDir(pastaPessoal()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), acima);
    // The name is judged before anything is built, so a refused one leaves the element list as it
    // was.
    EXPECT_EQ(s.novos(), 2) << "not even a preview was made";
    EXPECT_TRUE(u.roteiro.mostradas.isEmpty());
}

TEST(GeradorGeometria, AFailedWriteIsToldAndAFlipNamesAndTurnsTheFile) {
    prepararGeometria();
    UsuarioRoteiro u;
    EstudoEsfera s;
    Gerador g;
    // A case "folder" that is a file: nothing can be written inside it.
    const QString pasta = s.pasta();
    s.estudo()->pastaCaso = pastaPessoal() + QStringLiteral("/arquivo-comum");
    // A plain file in the folder's place makes the write fail for every user, whereas removed
    // permissions would not stop a privileged one.
    gravarArquivo(s.estudo()->pastaCaso, "x");
    u.roteiro.responderTexto(true, QStringLiteral("lesao"));
    QTest::mouseClick(g.ui()->btnGerar, Qt::LeftButton);
    ASSERT_EQ(u.roteiro.mostradas.size(), 1);
    EXPECT_EQ(u.roteiro.mostradas[0].icone, CInteracaoUsuario::Icone::Aviso);
    EXPECT_EQ(u.roteiro.mostradas[0].titulo, QStringLiteral("Generate Geometry"));
    // The text is compared up to the colon; what follows is the reason for the failure and is left
    // open.
    EXPECT_TRUE(u.roteiro.mostradas[0].texto.startsWith(QStringLiteral("Could not write ") + s.estudo()->pastaCaso +
                                                        QStringLiteral("/lesao.stl: ")))
        << u.roteiro.mostradas[0].texto.toStdString();
    EXPECT_EQ(lerArquivo(s.estudo()->pastaCaso), QByteArray("x"));

    // The flip boxes (set by presets) turn the written mesh and name it.
    s.estudo()->pastaCaso = pasta;
    g.ui()->chkInverterX->setChecked(true);
    g.ui()->chkInverterZ->setChecked(true);
    g.ui()->sldThresholdInicial->setValue(420);
    u.roteiro.responderTexto(true, QStringLiteral("virada"));
    QTest::mouseClick(g.ui()->btnGerar, Qt::LeftButton);
    EXPECT_EQ(u.roteiro.mostradas.size(), 1);
    // The suffix takes the letters of the ticked boxes in order: X and Z here, with Y left out.
    const QString arquivo = pasta + QStringLiteral("/virada_giradoXZ.stl");
    ASSERT_TRUE(QFileInfo(arquivo).isFile());
    EXPECT_FALSE(QFileInfo(pasta + QStringLiteral("/virada.stl")).exists());
    // Turned about x and then z through the origin: the sphere's centre
    // at (16, 16, 16) in the scene becomes (-16, 16, -16).
    double b[6];
    lerStlTeste(arquivo)->GetBounds(b);
    // A half turn about x takes (16, 16, 16) to (16, -16, -16), and one about z then negates x and
    // y. The middle of the bounds serves as the centre because the sphere is symmetric.
    EXPECT_NEAR((b[0] + b[1]) / 2, -kCentroEsfera, 1.0);
    EXPECT_NEAR((b[2] + b[3]) / 2, kCentroEsfera, 1.0);
    EXPECT_NEAR((b[4] + b[5]) / 2, -kCentroEsfera, 1.0);
}

TEST(GeradorGeometria, CropAndFilterSendTheirCommandsToTheWindow) {
    prepararGeometria();
    UsuarioRoteiro u;
    EstudoEsfera s;
    Gerador g;
    // The window's dispatcher toggles the crop; here the listener does.
    s.comandos.aoComando = [&](const QString& ch) {
        // Stands in for the window: the dialog sends the command and then reads this flag to
        // decide how its button looks.
        if (ch == QLatin1String("btnCortar")) s.estudo()->recorteLigado = !s.estudo()->recorteLigado;
    };
    QTest::mouseClick(g.ui()->btnRecortar, Qt::LeftButton);
    EXPECT_EQ(s.comandos.comandos, QStringList{QStringLiteral("btnCortar")});
    EXPECT_EQ(s.comandos.parametros, QStringList{QString()});
    EXPECT_TRUE(g.ui()->btnRecortar->isChecked());
    // The button shows the study's flag, not the click's.
    s.comandos.aoComando = nullptr;
    // The click alone would uncheck the button, but with no listener the flag stays true, so the
    // button is set back to checked.
    QTest::mouseClick(g.ui()->btnRecortar, Qt::LeftButton);
    EXPECT_TRUE(g.ui()->btnRecortar->isChecked());
    s.estudo()->recorteLigado = false;
    // Opening the dialog reads the flag again, which picks up a crop switched off elsewhere in the
    // meantime.
    g.d.abrir();
    EXPECT_FALSE(g.ui()->btnRecortar->isChecked());
    QTest::mouseClick(g.ui()->btnFiltro3d, Qt::LeftButton);
    EXPECT_EQ(s.comandos.comandos.last(), QStringLiteral("tabFiltros3d"));
    EXPECT_EQ(g.d.reconstrucoes(), 0);
}

TEST(GeradorGeometria, WithoutAStudyNothingHappens) {
    prepararGeometria();
    UsuarioRoteiro u;
    OuvinteComandos ouvinte;
    configuracaoGlobal()->definirOuvinte(&ouvinte);
    {
        // The inner block destroys the dialog while the listener is still installed, so commands
        // sent during its closing would be recorded too.
        Gerador g;
        g.ui()->sldThresholdInicial->setValue(900);
        g.ui()->sldTransparencia->setValue(10);
        esperarMs(300);
        EXPECT_EQ(g.d.reconstrucoes(), 0);
        u.roteiro.responderTexto(true, QStringLiteral("lesao"));
        QTest::mouseClick(g.ui()->btnGerar, Qt::LeftButton);
        // The name is requested before the study is looked for, so the question appears even
        // though nothing can come of the answer.
        EXPECT_EQ(u.roteiro.textosPedidos.size(), 1) << "the name is asked";
        // Crop without a study: no command, the button as the click left it.
        QTest::mouseClick(g.ui()->btnRecortar, Qt::LeftButton);
        EXPECT_TRUE(g.ui()->btnRecortar->isChecked());
        EXPECT_TRUE(ouvinte.comandos.isEmpty());
        EXPECT_TRUE(u.roteiro.mostradas.isEmpty());
        EXPECT_EQ(g.ui()->lblFiltroIcon->toolTip(), QStringLiteral("Selected filter: none"));
        EXPECT_FALSE(g.ui()->lblFiltroIcon->pixmap(Qt::ReturnByValue).isNull());
    }
    // The configuration was given the address of a local object, so it has to be cleared before
    // that object goes out of scope.
    configuracaoGlobal()->definirOuvinte(nullptr);
    EXPECT_FALSE(QFileInfo::exists(pastaPessoal() + QStringLiteral("/lesao.stl")));
}

TEST(GeradorGeometria, AStudyWithoutA3dViewKeepsItsOtherElementsMeshes) {
    prepararGeometria();
    UsuarioRoteiro u;
    EstudoEsfera s;
    // An element of the study, then the 3D view gone: the preview cannot be
    // made, and the element last in the list is not taken for it.
    CVolumeCTR* e = s.estudo();
    vtkNew<vtkActor> ator;
    vtkNew<vtkPolyDataMapper> mapper;
    // An empty mesh of the test's own: its address is enough to tell later whether the element
    // still holds it.
    auto propria = vtkSmartPointer<vtkPolyData>::New();
    mapper->SetInputData(propria);
    ator->SetMapper(mapper);
    e->elementos->adicionarAtor(ator, QStringLiteral("modelo.stl"), 0, 0, kTipoAtorGenerico, true);
    CVolume3d* vista = e->volume3d;
    e->volume3d = nullptr;
    {
        Gerador g;
        g.ui()->sldThresholdInicial->setValue(500);
        esperarMs(400);
        EXPECT_EQ(s.novos(), 1);
        // Adding a preview fails without the view, so code that then took the last list entry for
        // its new element would replace this mesh.
        EXPECT_EQ(malhaDe(s.novo(0)), propria.Get());
        EXPECT_EQ(g.d.elementoAtual(), -1);
        u.roteiro.responderTexto(true, QStringLiteral("lesao"));
        QTest::mouseClick(g.ui()->btnGerar, Qt::LeftButton);
        // The same holds for the commit, which must not rename another element or write its mesh
        // under the given name.
        EXPECT_EQ(s.novo(0)->nome, QStringLiteral("modelo.stl"));
        EXPECT_FALSE(QFileInfo::exists(s.pasta() + QStringLiteral("/lesao.stl")));
    }
    // The saved pointer goes back before the study is torn down, leaving it as the fixture built
    // it.
    e->volume3d = vista;
}
