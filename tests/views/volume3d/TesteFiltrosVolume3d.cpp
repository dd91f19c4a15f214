// The 3D filter text files, the default filter of a study, the filter
// layers with the threshold shift and the opacity factor, and the default
// volume look.
#include "ApoioVista3d.h"

#include "stores/BibliotecaFiltros.h"
#include "views/slices/EstudoVistas.h"
#include "views/volume3d/PropriedadePadraoVolume.h"
#include "volume/UtilitariosVolume.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <vtkCamera.h>
#include <vtkColorTransferFunction.h>
#include <vtkDiscretizableColorTransferFunction.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageProperty.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderer.h>
#include <vtkVolumeCollection.h>
#include <vtkVolumeProperty.h>

using namespace ozra::teste;

namespace {

// Returns the x position of each colour node in the function's own order. vtkColorTransferFunction
// keeps its nodes sorted by x, so expected lists in the tests are written in ascending order
// whatever order the nodes were added in.
std::vector<double> posicoesCor(vtkVolume* v) {
    std::vector<double> xs;
    vtkColorTransferFunction* c = v->GetProperty()->GetRGBTransferFunction(0);
    // GetNodeValue writes six doubles here: x, red, green, blue, midpoint and sharpness. A shorter
    // buffer would be overrun.
    double no[6];
    for (int i = 0; i < c->GetSize(); ++i) {
        c->GetNodeValue(i, no);
        xs.push_back(no[0]);
    }
    return xs;
}

// Returns the x and y of each node and drops midpoint and sharpness, so a comparison with this
// result says nothing about the shape of the curve between nodes.
std::vector<std::array<double, 2>> nosOpacidade(vtkPiecewiseFunction* f) {
    std::vector<std::array<double, 2>> r;
    double no[4];
    for (int i = 0; i < f->GetSize(); ++i) {
        f->GetNodeValue(i, no);
        r.push_back({{no[0], no[1]}});
    }
    return r;
}

// Writes the key "shift" in the section "Config". The QSettings object is local, so its destructor
// flushes the value to disk before the caller goes on to read the file.
void gravarShift(const QString& ini, int valor) {
    QSettings s(ini, QSettings::IniFormat);
    s.setValue(QStringLiteral("Config/shift"), valor);
}

}  // namespace

TEST(PropriedadePadrao, TransparentAtZeroAndBelowEightyFivePercentFrom1150) {
    auto a = vtkSmartPointer<vtkVolume>::New();
    auto b = vtkSmartPointer<vtkVolume>::New();
    propriedadePadraoVolume(a);
    propriedadePadraoVolume(b);
    // A null volume must be accepted without a crash; the call has no result to check.
    propriedadePadraoVolume(nullptr);
    vtkVolumeProperty* p = a->GetProperty();
    // The samples trace the opacity curve: nothing up to 0, a plateau of 0.15 that covers 500 and
    // 750, and 0.85 from 1150 on. The values -500 and 3000 probe the far ends.
    const struct {
        double valor, opacidade;
    } casos[] = {{-500, 0}, {0, 0}, {500, 0.15}, {750, 0.15}, {1150, 0.85}, {3000, 0.85}};
    for (const auto& c : casos) EXPECT_NEAR(p->GetScalarOpacity(0)->GetValue(c.valor), c.opacidade, 1e-9) << c.valor;
    double rgb[3];
    p->GetRGBTransferFunction(0)->GetColor(5000, rgb);
    EXPECT_NEAR(rgb[0], 1, 1e-9);
    EXPECT_NEAR(rgb[1], 1, 1e-9);
    EXPECT_NEAR(rgb[2], 0.9, 1e-9);
    EXPECT_NEAR(p->GetGradientOpacity(0)->GetValue(90), 0.5, 1e-9);
    EXPECT_EQ(p->GetShade(0), 1);
    EXPECT_EQ(p->GetInterpolationType(), VTK_LINEAR_INTERPOLATION);
    EXPECT_DOUBLE_EQ(p->GetAmbient(0), 0.4);
    EXPECT_DOUBLE_EQ(p->GetDiffuse(0), 0.6);
    EXPECT_DOUBLE_EQ(p->GetSpecular(0), 0.3);
    // Each volume its own property.
    ASSERT_NE(a->GetProperty(), b->GetProperty());
    // Different pointers alone would not show that the settings are independent, so one volume is
    // changed and the other must still read 0.4.
    a->GetProperty()->SetAmbient(0, 0.9);
    EXPECT_DOUBLE_EQ(b->GetProperty()->GetAmbient(0), 0.4);
}

TEST(FiltroTexto, BackgroundIsBlackWhenTheFileEndsAfterTheColourSpaceLine) {
    EstudoVista e;
    TextoFiltro f = filtroOsso();
    f.gravar(e.dados("sem-fundo.flt"));
    // Background components are written on a 0-255 scale and reach the renderer on a 0-1 scale: 51
    // / 255 = 0.2 and 204 / 255 = 0.8.
    const double fundo[3] = {51, 102, 204};
    f.fundo = fundo;
    f.gravar(e.dados("com-fundo.flt"));
    // Grey is neither the file's colour nor black, so the checks below can pass only if the load
    // really sets the background.
    e.vista->renderizador->SetBackground(0.5, 0.5, 0.5);
    e.vista->carregarFiltro(e.dados("com-fundo.flt"));
    double bg[3];
    e.vista->renderizador->GetBackground(bg);
    EXPECT_NEAR(bg[0], 0.2, 1e-9);
    EXPECT_NEAR(bg[2], 0.8, 1e-9);
    // The renderer still holds the colour of the previous filter at this point. A loader that
    // skipped a missing background would leave it there instead of going to black.
    e.vista->carregarFiltro(e.dados("sem-fundo.flt"));
    e.vista->renderizador->GetBackground(bg);
    EXPECT_EQ(bg[0] + bg[1] + bg[2], 0);
    // A file without a background line is a valid form, so loading it must not raise a message.
    EXPECT_TRUE(e.ouvinte.mensagens.isEmpty());
}

TEST(FiltroTexto, WriterRoundTripKeepsNodesLightingAndBackground) {
    EstudoVista e;
    TextoFiltro f = filtroOsso();
    f.shade = 1;
    f.ambient = 0.125;
    const double fundo[3] = {10, 20, 30};
    f.fundo = fundo;
    f.gravar(e.dados("origem.flt"));
    e.vista->carregarFiltro(e.dados("origem.flt"));
    ASSERT_TRUE(e.estudo->salvarFiltro3d(e.dados("copia.flt")));
    // Background and ambient are spoiled on purpose before the copy is loaded. Otherwise values
    // left over from the first load would hide anything the writer had dropped.
    e.vista->renderizador->SetBackground(1, 1, 1);
    e.estudo->volume->GetProperty()->SetAmbient(0, 0.9);
    e.vista->carregarFiltro(e.dados("copia.flt"));
    vtkVolumeProperty* p = e.estudo->volume->GetProperty();
    EXPECT_EQ(posicoesCor(e.estudo->volume), (std::vector<double>{-1000, 500, 1000, 3000}));
    EXPECT_EQ(p->GetShade(0), 1);
    EXPECT_NEAR(p->GetAmbient(0), 0.125, 1e-9);
    double bg[3];
    e.vista->renderizador->GetBackground(bg);
    // The comparison is made on the 0-255 scale with a tolerance of 0.001, which matches the three
    // decimals the writer prints.
    EXPECT_NEAR(bg[0] * 255, 10, 1e-3);
    EXPECT_NEAR(bg[1] * 255, 20, 1e-3);
    EXPECT_NEAR(bg[2] * 255, 30, 1e-3);
    // While the panoramic layout is shown nothing is written.
    struct Pan : OuvinteTeste {
        bool isPanVisible() override { return true; }
    } pan;
    e.estudo->listener = &pan;
    EXPECT_FALSE(e.estudo->salvarFiltro3d(e.dados("nao.flt")));
    EXPECT_FALSE(QFile::exists(e.dados("nao.flt")));
    // The local listener was declared after the fixture and is destroyed before it, so the study
    // must get the fixture's listener back first or it would keep a dangling pointer.
    e.estudo->listener = &e.ouvinte;
}

// The two filters differ in ambient and shade, so the result shows which one the lighting came
// from, while the colour nodes of both end up in one function.
TEST(FiltroTexto, TwoFilesAddTheirNodesAndTheFirstSetsTheLighting) {
    EstudoVista e;
    TextoFiltro a = filtroOsso();
    a.ambient = 0.11;
    a.gravar(e.dados("a.flt"));
    TextoFiltro b;
    b.cores = {{{200, 1, 0, 0}}, {{250, 0, 1, 0}}};
    b.opacidades = {{{200, 0.2}}};
    b.ambient = 0.77;
    b.shade = 1;
    b.gravar(e.dados("b.flt"));
    e.vista->carregarFiltro(e.dados("a.flt"));
    e.vista->adicionarArquivoFiltro(e.dados("b.flt"));
    // The nodes at 200 and 250 from the second file fall between -1000 and 500 of the first; none
    // of the first file's four nodes is lost.
    EXPECT_EQ(posicoesCor(e.estudo->volume), (std::vector<double>{-1000, 200, 250, 500, 1000, 3000}));
    EXPECT_NEAR(e.estudo->volume->GetProperty()->GetAmbient(0), 0.11, 1e-9);
    EXPECT_EQ(e.estudo->volume->GetProperty()->GetShade(0), 0);
}

TEST(FiltroTexto, MissingFileGivesTheDefaultLookAndTheMessageButTheOthersAreRead) {
    EstudoVista e;
    filtroOsso().gravar(e.dados("bom.flt"));
    // A text file under the ".f3d" name is found for its ".flt" name.
    filtroOsso().gravar(e.dados("outro.f3d"));
    // The missing file comes first, so reading must carry on past a failure to reach the second
    // one.
    e.vista->arquivosFiltro = QStringList{e.dados("nao-existe.flt"), e.dados("outro.flt")};
    e.vista->lerFiltroTexto(e.estudo->volume);
    EXPECT_EQ(e.ouvinte.controles, QStringList{QStringLiteral("msg.filtroAusente")});
    // Exactly the four nodes of the readable file: the missing one must not mix nodes of the
    // default look into the result.
    EXPECT_EQ(posicoesCor(e.estudo->volume), (std::vector<double>{-1000, 500, 1000, 3000}));

    // The listener collects messages over the whole test, so the list is emptied to count only
    // those of the next read.
    e.ouvinte.controles.clear();
    e.vista->arquivosFiltro = QStringList{e.dados("nenhum.flt")};
    e.vista->lerFiltroTexto(e.estudo->volume);
    EXPECT_EQ(e.ouvinte.controles.size(), 1);
    // The default look: 1150 and above at 85 %.
    EXPECT_NEAR(e.estudo->volume->GetProperty()->GetScalarOpacity(0)->GetValue(2000), 0.85, 1e-9);

    // A binary file that cannot be read: the same.
    e.ouvinte.controles.clear();
    e.vista->carregarFiltro(e.dados("ausente.f3d"));
    EXPECT_EQ(e.ouvinte.controles.size(), 1);
    EXPECT_NEAR(e.estudo->volume->GetProperty()->GetScalarOpacity(0)->GetValue(2000), 0.85, 1e-9);
}

TEST(FiltroTexto, ScannerAndThresholdShiftsMoveColourAndOpacityNodesOnly) {
    EstudoVista e(nullptr, "X");
    gravarShift(configuracaoGlobal()->pastaBase + QStringLiteral("/ozradx.ini"), 7);
    gravarShift(e.dados("Filtros/X.ini"), 50);
    // The scanner's own value replaces the installation's value and is not added to it: the result
    // is 50, not 57.
    EXPECT_EQ(e.vista->lerDeslocamentoScanner(), 50);
    TextoFiltro f;
    f.cores = {{{100, 1, 1, 1}}};
    f.opacidades = {{{100, 0.5}}};
    f.gradientes = {{{100, 1}}};
    f.gravar(e.dados("f.flt"));
    e.vista->deslocamentoLimiar = 20;
    e.vista->carregarFiltro(e.dados("f.flt"));
    // The total shift is 50 from the scanner plus 20 from the threshold, so the node at 100 lands
    // at 170.
    EXPECT_EQ(posicoesCor(e.estudo->volume), (std::vector<double>{170}));
    vtkVolumeProperty* p = e.estudo->volume->GetProperty();
    EXPECT_EQ(nosOpacidade(p->GetScalarOpacity(0)), (std::vector<std::array<double, 2>>{{{170, 0.5}}}));
    // Gradient opacity is indexed by gradient magnitude, not by voxel value, so a shift of the
    // values must leave its node at 100.
    EXPECT_EQ(nosOpacidade(p->GetGradientOpacity(0)), (std::vector<std::array<double, 2>>{{{100, 1}}}));
    // A filter written while a total shift is in force holds its nodes that
    // much higher; reading it again adds the shift once more.
    ASSERT_TRUE(e.estudo->salvarFiltro3d(e.dados("g.flt")));
    e.vista->carregarFiltro(e.dados("g.flt"));
    // The file holds the node at 170, already shifted; loading adds 70 again and gives 240.
    EXPECT_EQ(posicoesCor(e.estudo->volume), (std::vector<double>{240}));
    // Without the scanner's file the installation's shift holds.
    QFile::remove(e.dados("Filtros/X.ini"));
    EXPECT_EQ(e.vista->lerDeslocamentoScanner(), 7);
}

TEST(FiltroTexto, ScannerModelNeverLeavesTheFiltersFolder) {
    EstudoVista e(nullptr, "../fora");
    // From the folder "Filtros" the model "../fora" would lead to this file. Its value of 99 would
    // show up in the result if the name were used as a path.
    gravarShift(e.dados("fora.ini"), 99);
    // This second file catches a reader that strips the folder part and goes on with "fora". The
    // expected shift is 0, so such a model name counts as having no file of its own.
    gravarShift(e.dados("Filtros/fora.ini"), 99);
    EXPECT_EQ(e.vista->lerDeslocamentoScanner(), 0);
    filtroOsso().gravar(e.dados("fora.flt"));
    // The folder must exist, since on some systems a path that goes through a missing folder and
    // back up with ".." does not resolve, and the check would then pass for the wrong reason.
    QDir().mkpath(e.dados("filtros"));
    const QString escolhido = CVolume3d::caminhoFiltroPadrao(QStringLiteral("../../fora"), e.estudo.get());
    EXPECT_FALSE(escolhido.contains(QLatin1String(".."))) << escolhido.toStdString();
}

TEST(FiltroPadrao, SearchOrderOfTheDefaultFilter) {
    EstudoVista e;
    QDir().mkpath(e.dados("filtros/default"));
    const QString padrao = e.dados("filtros/Padrao-X.flt");
    const QString f3d = e.dados("filtros/default/X.f3d");
    const QString flt = e.dados("filtros/default/X.flt");
    const QString flt016 = e.dados("filtros/FLT016.flt");
    // The array is in order of precedence, highest first, and the loop below depends on that
    // order.
    const QString arquivos[] = {padrao, f3d, flt, flt016};
    for (const QString& a : arquivos) filtroOsso().gravar(a);
    // All four files exist at the start. Each round expects the best candidate left and then
    // deletes it, so the next round must fall through to the following one.
    for (const QString& esperado : arquivos) {
        EXPECT_EQ(CVolume3d::caminhoFiltroPadrao(QStringLiteral("X"), e.estudo.get()), esperado);
        QFile::remove(esperado);
    }
    // Nothing exists and the library is empty: the program's built-in filter,
    // so a fresh install still shows the volume.
    EXPECT_EQ(CVolume3d::caminhoFiltroPadrao(QStringLiteral("X"), e.estudo.get()),
              QStringLiteral(":/img/img/FLT020.flt"));
}

TEST(FiltroPadrao, FirstDisplayLoadsTheScannersFilterAndPlacesTheAnteriorCamera) {
    const int caixa[6] = {0, 0, 0, 0, 0, 0};
    auto img = fantoma(16, 0, 0, caixa);
    EstudoVista e(img, "Y");
    QDir().mkpath(e.dados("filtros"));
    TextoFiltro f = filtroOsso();
    // Moves the third colour node from 1000 to 1234, a position that marks this file, so the check
    // on node 2 below proves which filter was loaded.
    f.cores[2] = {{1234, 1, 1, 1}};
    f.gravar(e.dados("filtros/Padrao-Y.flt"));
    e.vista->iniciarVolume3d(100, 0);
    // The full path of the file loaded, which the editor compares with the
    // library's paths.
    EXPECT_EQ(QFileInfo(e.vista->caminhoFiltro).canonicalFilePath(),
              QFileInfo(e.dados("filtros/Padrao-Y.flt")).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(e.vista->caminhoFiltro).isAbsolute()) << e.vista->caminhoFiltro.toStdString();
    EXPECT_EQ(posicoesCor(e.estudo->volume)[2], 1234);
    EXPECT_TRUE(e.vista->renderizador->GetVolumes()->IsItemPresent(e.estudo->volume));
    double up[3], dop[3];
    e.vista->renderizador->GetActiveCamera()->GetViewUp(up);
    e.vista->renderizador->GetActiveCamera()->GetDirectionOfProjection(dop);
    // The camera looks along negative y with negative z pointing up on the screen.
    EXPECT_NEAR(up[2], -1, 1e-6);
    EXPECT_NEAR(dop[1], -1, 1e-6);
}

TEST(CamadasFiltro, LibraryMatchIgnoresCaseFoldersAndExtensionAndUpperCaseFltIsText) {
    EstudoVista e;
    auto registro = std::make_unique<Filtro>();
    registro->nome = QStringLiteral("/biblioteca/a.f3d");
    registro->color = {PontoCor{333, 1, 1, 1, 0.5, 0}};
    registro->scalarOpacity = {PontoOpacidade{333, 0.4, 0.5, 0}};
    // The raw pointer is taken before the move. The study owns the record from then on, and the
    // pointer stays valid because moving a unique_ptr does not move the object it owns.
    Filtro* r = registro.get();
    e.estudo->filtrosUsados.push_back(std::move(registro));
    // No file is written at this path. The load succeeds because the name "A" matches the record
    // "a" among the filters already used in the study.
    e.vista->carregarFiltro(QStringLiteral("C:/x/A.flt"));
    ASSERT_EQ(e.vista->camadasFiltro.size(), 1u);
    // The layer is the study's record itself, not a copy of it, so a change to the record is also
    // a change to the layer.
    EXPECT_EQ(e.vista->camadasFiltro.front(), r);
    EXPECT_EQ(posicoesCor(e.estudo->volume), (std::vector<double>{333}));

    TextoFiltro t;
    t.cores = {{{77, 1, 1, 1}}};
    t.opacidades = {{{77, 1}}};
    t.gravar(e.dados("MAIUSCULO.FLT"));
    e.vista->carregarFiltro(e.dados("MAIUSCULO.FLT"));
    // Only the node at 77 remains: a new load replaces the earlier filter instead of adding to it.
    EXPECT_EQ(posicoesCor(e.estudo->volume), (std::vector<double>{77}));
}

TEST(CamadasFiltro, OpacityFactorScalesTheVolumeNotTheLayer) {
    EstudoVista e;
    Filtro f;
    f.color = {PontoCor{100, 1, 1, 1, 0.5, 0}, PontoCor{900, 1, 1, 1, 0.5, 0}};
    f.scalarOpacity = {PontoOpacidade{100, 0.2, 0.5, 0}, PontoOpacidade{900, 0.8, 0.5, 0}};
    f.gradientOpacity = {PontoOpacidade{0, 1, 0.5, 0}};
    ASSERT_TRUE(f.salvar(e.dados("camada.f3d")));
    e.vista->carregarFiltro(e.dados("camada.f3d"));
    ASSERT_EQ(e.vista->camadasFiltro.size(), 1u);
    e.vista->setOpacidade(0.5);
    vtkVolumeProperty* p = e.estudo->volume->GetProperty();
    // Exact comparison of doubles works here because halving a binary floating-point number loses
    // nothing: 0.2 gives 0.1 and 0.8 gives 0.4.
    EXPECT_EQ(nosOpacidade(p->GetScalarOpacity(0)), (std::vector<std::array<double, 2>>{{{100, 0.1}}, {{900, 0.4}}}));
    const Filtro* camada = e.vista->camadasFiltro.front();
    // The layer must keep its original values. If the factor were written into it, setting the
    // opacity a second time would scale values that were already scaled.
    EXPECT_DOUBLE_EQ(camada->scalarOpacity[0].y, 0.2);
    EXPECT_DOUBLE_EQ(camada->scalarOpacity[1].y, 0.8);
    // The threshold shift keeps the factor and moves the nodes.
    e.vista->setLimiar(-50);
    // The property is fetched again, so the check reads whichever object the volume holds after
    // the shift.
    p = e.estudo->volume->GetProperty();
    EXPECT_EQ(nosOpacidade(p->GetScalarOpacity(0)), (std::vector<std::array<double, 2>>{{{50, 0.1}}, {{850, 0.4}}}));
    // The shift of -50 shows only on the volume, where 100 became 50; the layer's own node stays
    // where it was.
    EXPECT_EQ(camada->color[0].x, 100);
}

TEST(CamadasFiltro, InstallationShiftOfABinaryRecordIsCountedOnce) {
    EstudoVista e;
    Filtro f;
    f.color = {PontoCor{100, 1, 1, 1, 0.5, 0}};
    f.scalarOpacity = {PontoOpacidade{100, 1, 0.5, 0}};
    ASSERT_TRUE(f.salvar(e.dados("base.f3d")));
    gravarShift(configuracaoGlobal()->pastaBase + QStringLiteral("/ozradx.ini"), 30);
    e.vista->carregarFiltro(e.dados("base.f3d"));
    // One shift of 30 moves the node from 100 to 130. Applied both when the record is read and
    // when it is shown, it would give 160.
    EXPECT_EQ(posicoesCor(e.estudo->volume), (std::vector<double>{130}));
}

TEST(CamadasFiltro, MergedLayersAreSortedAndTheAirwayRampFollows) {
    EstudoVista e;
    Filtro a, b;
    a.color = {PontoCor{500, 1, 1, 1, 0.5, 0}};
    a.scalarOpacity = {PontoOpacidade{500, 1, 0.5, 0}};
    a.ambient = 0.25;
    b.color = {PontoCor{100, 1, 0, 0, 0.5, 0}};
    b.scalarOpacity = {PontoOpacidade{100, 0.5, 0.5, 0}};
    b.ambient = 0.75;
    // The layers are plain pointers that own nothing, here to two local records. They are given
    // with the higher node first so that the merge has something to sort.
    e.vista->camadasFiltro = {&a, &b};
    const std::unique_ptr<Filtro> fundido = e.vista->fundirCamadas();
    ASSERT_NE(fundido, nullptr);
    ASSERT_EQ(fundido->color.size(), 2u);
    EXPECT_EQ(fundido->color[0].x, 100);
    // Lighting comes from the first layer in the list, even though its node is the last after
    // sorting.
    EXPECT_EQ(fundido->ambient, 0.25);
    e.vista->volumeVias = 10;
    // The ramp is placed at this base plus the counts: 18000 + 10, + 20 and + 30 give the colour
    // nodes 18010, 18020 and 18030.
    e.vista->baseMarcacao = 18000;
    e.vista->contagemMinima = 10;
    e.vista->contagemMedia = 20;
    e.vista->contagemMaxima = 30;
    e.vista->quartoFaixa = 5;
    e.vista->aplicarCamadas(true, true, true, false);
    EXPECT_EQ(posicoesCor(e.estudo->volume), (std::vector<double>{100, 500, 18010, 18020, 18030}));
    // The opacity of the ramp starts at 0 at 18010, reaches 0.5 at 18015, which is the lower end
    // plus quartoFaixa, and holds 0.5 up to 18030.
    EXPECT_EQ(
        nosOpacidade(e.estudo->volume->GetProperty()->GetScalarOpacity(0)),
        (std::vector<std::array<double, 2>>{{{100, 0.5}}, {{500, 1}}, {{18010, 0}}, {{18015, 0.5}}, {{18030, 0.5}}}));
    EXPECT_NEAR(e.estudo->volume->GetProperty()->GetAmbient(0), 0.25, 1e-9);
    // Without applying the properties the volume keeps what it had.
    vtkVolumeProperty* antes = e.estudo->volume->GetProperty();
    e.vista->aplicarCamadas(false, false, true, false);
    EXPECT_EQ(e.estudo->volume->GetProperty(), antes);
    // The local records are destroyed before the fixture, so the view must drop its pointers to
    // them first.
    e.vista->camadasFiltro.clear();
}

TEST(CamadasFiltro, RegisteringAFilterMatchesByFileName) {
    EstudoVista e;
    // Builds a record with a single colour node. Its position serves as a serial number that tells
    // which record survived a registration.
    auto novo = [](const char* nome, double x) {
        auto f = std::make_unique<Filtro>();
        f->nome = QString::fromLatin1(nome);
        f->color = {PontoCor{x, 1, 1, 1, 0.5, 0}};
        return f;
    };
    e.vista->registrarFiltroEstudo(novo("/a/Osso.f3d", 1), QStringLiteral("/a/Osso.f3d"), false);
    ASSERT_EQ(e.estudo->filtrosUsados.size(), 1u);
    // Same file name with another folder and another case, and without the replace flag: the
    // stored record wins and the new one is discarded, so node 1 remains.
    e.vista->registrarFiltroEstudo(novo("/b/osso.f3d", 2), QStringLiteral("/b/OSSO.f3d"), false);
    ASSERT_EQ(e.estudo->filtrosUsados.size(), 1u);
    EXPECT_EQ(e.estudo->filtrosUsados[0]->color[0].x, 1);
    // Makes the stored record the active layer, so that the replacement below has a pointer it
    // must bring up to date.
    e.vista->camadasFiltro = {e.estudo->filtrosUsados[0].get()};
    e.vista->registrarFiltroEstudo(novo("/b/osso.f3d", 3), QStringLiteral("/b/osso.f3d"), true);
    ASSERT_EQ(e.estudo->filtrosUsados.size(), 1u);
    EXPECT_EQ(e.estudo->filtrosUsados[0]->color[0].x, 3);
    // The layer follows the record that replaced its own.
    EXPECT_EQ(e.vista->camadasFiltro.front(), e.estudo->filtrosUsados[0].get());
    // With the replace flag but no record of that name, the filter is appended.
    e.vista->registrarFiltroEstudo(novo("/c/pele.f3d", 4), QStringLiteral("/c/pele.f3d"), true);
    EXPECT_EQ(e.estudo->filtrosUsados.size(), 2u);
    // Saving the edited filter into the study names and tags it.
    e.vista->abrirFiltro(QStringLiteral("/d/novo.f3d"), QStringLiteral("descrição"), QStringLiteral("paciente"), true);
    // The record lands in third place, after the two registered above.
    ASSERT_EQ(e.estudo->filtrosUsados.size(), 3u);
    EXPECT_EQ(e.estudo->filtrosUsados[2]->nome, QStringLiteral("/d/novo.f3d"));
    EXPECT_EQ(e.estudo->filtrosUsados[2]->tag, QStringLiteral("paciente"));
    EXPECT_EQ(e.estudo->filtrosUsados[2]->descricao, QStringLiteral("descrição"));
}

TEST(CamadasFiltro, SavingTheEditedFilterWritesTheMergedRecord) {
    EstudoVista e;
    Filtro a;
    a.color = {PontoCor{10, 1, 1, 1, 0.5, 0}};
    Filtro b;
    b.color = {PontoCor{5, 1, 1, 1, 0.5, 0}};
    e.vista->camadasFiltro = {&a, &b};
    // With false as the last argument the filter goes to a file instead of the study's list; the
    // file is then read back with a fresh record.
    e.vista->abrirFiltro(e.dados("editado.f3d"), QStringLiteral("d"), QStringLiteral("t"), false);
    Filtro lido;
    ASSERT_TRUE(lido.carregarBinario(e.dados("editado.f3d"), false));
    ASSERT_EQ(lido.color.size(), 2u);
    // The node at 5 comes from the second layer, which shows that both layers were merged and
    // sorted before the write.
    EXPECT_EQ(lido.color[0].x, 5);
    EXPECT_EQ(lido.tag, QStringLiteral("t"));
    e.vista->camadasFiltro.clear();
}

TEST(CamadasFiltro, StudyFiltersAreRefreshedFromTheLibraryInPlace) {
    EstudoVista e;
    Filtro naBiblioteca;
    naBiblioteca.color = {PontoCor{900, 1, 1, 1, 0.5, 0}};
    ASSERT_TRUE(naBiblioteca.salvar(e.dados("Filtros/osso.f3d")));
    auto usado = std::make_unique<Filtro>();
    usado->nome = QStringLiteral("osso.f3d");
    usado->color = {PontoCor{100, 1, 1, 1, 0.5, 0}};
    // This address is kept to prove that the refresh changes the contents of the same object. The
    // active layer points at it, so a newly allocated record would leave the layer dangling.
    Filtro* registro = usado.get();
    e.estudo->filtrosUsados.push_back(std::move(usado));
    auto outro = std::make_unique<Filtro>();
    outro->nome = QStringLiteral("pele.f3d");
    outro->color = {PontoCor{5, 1, 1, 1, 0.5, 0}};
    e.estudo->filtrosUsados.push_back(std::move(outro));
    e.vista->camadasFiltro = {registro};
    e.vista->atualizarFiltrosEstudo();
    ASSERT_EQ(e.estudo->filtrosUsados.size(), 2u);
    EXPECT_EQ(e.estudo->filtrosUsados[0].get(), registro);
    ASSERT_EQ(registro->color.size(), 1u);
    EXPECT_EQ(registro->color[0].x, 900);
    // No library file exists for this record, so it must keep the node it had.
    EXPECT_EQ(e.estudo->filtrosUsados[1]->color[0].x, 5);
    e.vista->camadasFiltro.clear();
}

TEST(FiltroPadrao, FirstDisplayWithoutAnyFilterFileUsesTheBuiltInFilterWithoutAMessage) {
    const int caixa[6] = {0, 0, 0, 0, 0, 0};
    auto img = fantoma(8, 0, 0, caixa);
    EstudoVista e(img, "Z");
    e.vista->iniciarVolume3d(100, 0);
    EXPECT_EQ(e.vista->caminhoFiltro, QString::fromLatin1(CVolume3d::kFiltroEmbutido));
    EXPECT_TRUE(e.ouvinte.controles.isEmpty()) << e.ouvinte.controles.join(',').toStdString();
    // The built-in filter's nodes, not the default look of a missing filter.
    Filtro embutido;
    // Reads the nodes as they stand in the file. The exact comparison below therefore also relies
    // on a total shift of zero for this study.
    ASSERT_TRUE(embutido.carregarTextoBruto(QString::fromLatin1(CVolume3d::kFiltroEmbutido)));
    std::vector<double> esperado;
    for (const PontoCor& c : embutido.color) esperado.push_back(c.x);
    EXPECT_EQ(posicoesCor(e.estudo->volume), esperado);
}

TEST(CamadasFiltro, SliceColouringSharesTheFirstLayersLookupTableAndMarksTheAxialView) {
    EstudoVistas e({1, 2, 3}, 64);
    CVolume3d vista(&e.estudo);
    e.estudo.volume3d = &vista;
    // The fixture for the slice views has no 3D view wired up, so the test connects image stage,
    // mapper and volume by hand before it loads a filter.
    e.estudo.mapperVolume->SetInputConnection(e.estudo.estagioImagem->GetOutputPort());
    e.estudo.volume->SetMapper(e.estudo.mapperVolume);
    auto registro = std::make_unique<Filtro>();
    registro->nome = QStringLiteral("cor.f3d");
    registro->color = {PontoCor{333, 1, 0, 0, 0.5, 0}, PontoCor{900, 0, 0, 1, 0.5, 0}};
    registro->scalarOpacity = {PontoOpacidade{333, 0.4, 0.5, 0}};
    e.estudo.filtrosUsados.push_back(std::move(registro));
    vista.carregarFiltro(QStringLiteral("cor.f3d"));
    int renders = 0;
    AoRenderizar contar(e.janelas[2], [&renders] { ++renders; });
    vista.aplicarPreset(false, 2);
    EXPECT_EQ(e.cortes->axial->paleta, 22);
    // The cast gives null if the slices use another kind of lookup table, so the test stops below
    // before the pointer is used.
    auto* tabela = vtkDiscretizableColorTransferFunction::SafeDownCast(e.cortes->propriedade->GetLookupTable());
    ASSERT_NE(tabela, nullptr);
    double no[6];
    tabela->GetNodeValue(0, no);
    // The table carries shifted nodes, as the volume does; the expected position adds whatever
    // shift the view reports instead of assuming zero.
    EXPECT_EQ(no[0], 333 + vista.lerDeslocamentoScanner());
    EXPECT_TRUE(tabela->GetEnableOpacityMapping());
    EXPECT_GE(renders, 1);  // the slice views show it at once
    // The view is a local object that is destroyed before the fixture, so the study must let go of
    // it here.
    e.estudo.volume3d = nullptr;
}

TEST(FiltroTexto, TheWriterPrintsCountsNodesAndTheBackgroundAsTheFileFormHasThem) {
    EstudoVista e;
    vtkVolumeProperty* p = e.estudo->volume->GetProperty();
    vtkColorTransferFunction* cor = p->GetRGBTransferFunction(0);
    cor->RemoveAllPoints();
    cor->AddRGBPoint(-500, 0, 0, 0);
    cor->AddRGBPoint(1500, 1, 1, 1);
    vtkPiecewiseFunction* opacidade = p->GetScalarOpacity(0);
    opacidade->RemoveAllPoints();
    // Midpoint and sharpness are both given as 0 instead of the defaults 0.5 and 0, which makes
    // the last two columns of the printed node predictable.
    opacidade->AddPoint(-1000, 0.5, 0, 0);
    opacidade->AddPoint(0, 0.25);
    opacidade->AddPoint(2000, 1);
    p->GetGradientOpacity(0)->RemoveAllPoints();
    e.vista->renderizador->SetBackground(1, 1, 1);
    ASSERT_TRUE(e.estudo->salvarFiltro3d(e.dados("branco.flt")));
    const QList<QByteArray> linhas = lerArquivo(e.dados("branco.flt")).split('\n');
    // The highest index used below is 18, so fewer than 19 lines would read past the end of the
    // list.
    ASSERT_GE(linhas.size(), 19);
    EXPECT_EQ(linhas[0], "2");
    EXPECT_EQ(linhas[3], "3");
    EXPECT_EQ(linhas[4], "-1000.000 0.500 0.000 0.000");
    EXPECT_EQ(linhas[7], "0") << "an empty gradient function: its count";
    EXPECT_EQ(linhas[8], QByteArray::number(p->GetInterpolationType())) << "and no node line after it";
    EXPECT_EQ(linhas[18], "255.000 255.000 255.000");

    // Read back by the view's loader the background is white again.
    e.vista->renderizador->SetBackground(0, 0, 0);
    e.vista->carregarFiltro(e.dados("branco.flt"));
    double fundo[3];
    e.vista->renderizador->GetBackground(fundo);
    for (double c : fundo) EXPECT_NEAR(c, 1, 1e-9);

    // While the panoramic pane is shown an existing file stays as it was.
    struct Pan : OuvinteTeste {
        bool isPanVisible() override { return true; }
    } pan;
    const QByteArray antes = lerArquivo(e.dados("branco.flt"));
    // The background now differs from the one in the file, so a writer that ignored the panoramic
    // pane would change the bytes compared below.
    e.vista->renderizador->SetBackground(0.2, 0.2, 0.2);
    e.estudo->listener = &pan;
    EXPECT_FALSE(e.estudo->salvarFiltro3d(e.dados("branco.flt")));
    e.estudo->listener = &e.ouvinte;
    EXPECT_EQ(lerArquivo(e.dados("branco.flt")), antes);
}

namespace {

/// The bone look as a filter record, on a grey background (0-255).
Filtro registroOsso() {
    Filtro f;
    f.color = {PontoCor{-1000, 0, 0, 0, 0.5, 0}, PontoCor{500, 0, 0, 0, 0.5, 0}, PontoCor{1000, 1, 1, 1, 0.5, 0},
               PontoCor{3000, 1, 1, 1, 0.5, 0}};
    // Values up to 500 are invisible, opacity rises in a straight line to 1 at 1000, and it stays
    // there up to 3000.
    f.scalarOpacity = {PontoOpacidade{-1000, 0, 0.5, 0}, PontoOpacidade{500, 0, 0.5, 0},
                       PontoOpacidade{1000, 1, 0.5, 0}, PontoOpacidade{3000, 1, 0.5, 0}};
    f.gradientOpacity = {PontoOpacidade{0, 1, 0.5, 0}, PontoOpacidade{255, 1, 0.5, 0}};
    f.ambient = 0.4;
    f.diffuse = 0.6;
    f.scalarOpacityUnitDistance = 1;
    f.background = {{51, 102, 153}};
    return f;
}

// Counts the pixels with a grey value above 200. The background 51, 102, 153 has a grey value of
// about 92, so only brightly rendered material is counted.
int brancos(const QImage& q) {
    int n = 0;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x) n += qGray(q.pixel(x, y)) > 200;
    return n;
}

}  // namespace

TEST(PreviaFiltro, TheFilterRecordFillsThePropertyShiftedByTheViewsOffsetsAndTheBackground) {
    EstudoVista e;
    // The two offsets are different, so the sum of 25 shows that both are used: 1000 becomes 1025
    // and -1000 becomes -975.
    e.vista->deslocamentoLimiar = 20;
    e.vista->deslocamentoExtra = 5;
    const Filtro f = registroOsso();
    vtkNew<vtkVolumeProperty> p;
    vtkNew<vtkRenderer> r;
    ASSERT_TRUE(aplicarFiltroPropriedade(e.estudo.get(), &f, p, r));
    double no[6];
    p->GetRGBTransferFunction(0)->GetNodeValue(2, no);
    EXPECT_EQ(no[0], 1025) << "colour nodes move by the threshold shift and the extra offset";
    p->GetScalarOpacity(0)->GetNodeValue(0, no);
    EXPECT_EQ(no[0], -975);
    p->GetGradientOpacity(0)->GetNodeValue(1, no);
    EXPECT_EQ(no[0], 255) << "gradient nodes stay";
    EXPECT_NEAR(p->GetAmbient(0), 0.4, 1e-12);
    double fundo[3];
    r->GetBackground(fundo);
    EXPECT_NEAR(fundo[0], 0.2, 1e-12);
    EXPECT_NEAR(fundo[1], 0.4, 1e-12);
    EXPECT_NEAR(fundo[2], 0.6, 1e-12);
    // A null filter or a null study is refused with false instead of being dereferenced.
    EXPECT_FALSE(aplicarFiltroPropriedade(e.estudo.get(), nullptr, p, r));
    EXPECT_FALSE(aplicarFiltroPropriedade(nullptr, &f, p, r));
}

TEST(PreviaFiltro, ThePreviewShowsTheStudyThroughTheFilterAtItsSizeAndZeroIsOnePixel) {
    PaneVista3d pane;
    pane.e.vista->posicionarCamera('A', true);
    const Filtro osso = registroOsso();
    const QImage q = gerarMiniaturaFiltro(pane.e.estudo.get(), &osso, QSize(120, 90));
    ASSERT_FALSE(q.isNull());
    EXPECT_EQ(q.size(), QSize(120, 90));
    EXPECT_TRUE(q.save(pastaCapturasVista3d() + QStringLiteral("/previa_filtro.png")));
    EXPECT_GT(brancos(q), 100) << "the bone block through the bone filter";
    EXPECT_EQ(q.pixel(0, 0), qRgb(51, 102, 153)) << "the filter's background";
    // The same study through a filter that shows nothing: only background.
    Filtro vazio = osso;
    // Works on a copy because the unchanged filter is needed again below. Without opacity nothing
    // covers the background, so not one bright pixel may be left.
    for (PontoOpacidade& o : vazio.scalarOpacity) o.y = 0;
    EXPECT_EQ(brancos(gerarMiniaturaFiltro(pane.e.estudo.get(), &vazio, QSize(120, 90))), 0);
    EXPECT_EQ(gerarMiniaturaFiltro(pane.e.estudo.get(), &osso, QSize(0, 0)).size(), QSize(1, 1));
    // A missing filter or a study without an image yields a null image, which callers can tell
    // apart from the valid one-pixel image for size zero.
    EXPECT_TRUE(gerarMiniaturaFiltro(pane.e.estudo.get(), nullptr, QSize(10, 10)).isNull());
    EstudoVista semImagem;
    EXPECT_TRUE(gerarMiniaturaFiltro(semImagem.estudo.get(), &osso, QSize(10, 10)).isNull());
}

TEST(UtilitariosVolume, TheStudysFlipTurnsTheRawVoxelsAlongZOrZThenYForBothHandles) {
    // Each case gives the two arguments of the flip and the axes that must end up reversed: 2 and
    // 0 reverse z alone, 2 and 1 reverse z and y.
    const struct {
        int a, b;
        bool y, z;
    } casos[] = {{2, 0, false, true}, {2, 1, true, true}};
    for (const auto& c : casos) {
        // The box touches the corner at the origin and has a different extent along each axis, so
        // a flip along an axis moves it away from that corner.
        const int caixa[6] = {0, 4, 0, 2, 0, 1};
        auto img = fantoma(8, 0, 100, caixa);
        EstudoVista e(img);
        // Both handles start on the same image. The flip must leave them on one common voxel block
        // again, since code that reads one would otherwise see another orientation than code that
        // reads the other.
        e.estudo->imagemBruta = img;
        e.estudo->imagem2 = img;
        e.estudo->espelharVolume(c.a, c.b);
        vtkImageData* bruta = e.estudo->imagemBruta;
        // With 8 voxels per axis, index 0 moves to 7 on a flipped axis and stays 0 on the others.
        // For the second case the bright corner is expected at (0, 7, 7).
        const int y = c.y ? 7 : 0, z = c.z ? 7 : 0;
        EXPECT_EQ(bruta->GetScalarComponentAsDouble(0, y, z, 0), 100) << c.a << "," << c.b;
        EXPECT_EQ(bruta->GetScalarComponentAsDouble(0, 0, 0, 0), c.y || c.z ? 0 : 100);
        EXPECT_EQ(e.estudo->imagem2->GetScalarPointer(), bruta->GetScalarPointer()) << "both handles share the voxels";
        // The raw stage shows the flipped voxels.
        auto* estagio = vtkImageData::SafeDownCast(e.estudo->estagioImagem->GetOutput());
        // The output is read without an update call, so the flip itself must have brought the
        // stage up to date.
        EXPECT_EQ(estagio->GetScalarComponentAsDouble(0, y, z, 0), 100);
    }
}
