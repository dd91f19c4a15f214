// The 3D transfer-function editor: its chart mapping and histogram, the
// mouse edits of the points (add, delete, drag, select), the opacity scale,
// the property controls, the coalesced rendering of a drag, the pixels of
// the chart and of the 3D and slice views after an edit, and saving.

#include "BancadaEditor3d.h"

#include "panels/HistogramaVolume3d.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTextEdit>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkImageProperty.h>
#include <vtkPiecewiseFunction.h>
#include <vtkVolumeProperty.h>

#include <sys/stat.h>

#include <cmath>

using namespace ozra::teste;

namespace {

// Tests pick filters by position as well as by name: index 0 of both combo boxes is Osso with four
// points, index 1 is TresCores with three. Changing the order or the point counts breaks those
// tests.
std::vector<std::pair<QString, Filtro>> bibliotecaPadrao() {
    // Listed by name: Osso first, as the fixture makes it the current filter.
    return {{QStringLiteral("Osso.f3d"), filtroOssoVermelho()}, {QStringLiteral("TresCores.f3d"), filtroTresCores()}};
}

// Copies the opacities out in point order, so a list taken before an edit stays unchanged and can
// be compared with one taken after it.
std::vector<double> ys(const Filtro& f) {
    std::vector<double> r;
    for (const PontoOpacidade& o : f.scalarOpacity) r.push_back(o.y);
    return r;
}

/// A chart pixel of that colour, within `tol` per channel.
bool perto(QRgb p, const QColor& c, int tol) {
    // The channels are compared one by one and alpha is ignored. The tolerance absorbs the
    // blending at the edge of a drawn dot or inside a gradient.
    return std::abs(qRed(p) - c.red()) <= tol && std::abs(qGreen(p) - c.green()) <= tol &&
           std::abs(qBlue(p) - c.blue()) <= tol;
}

// The ceilings on red and blue keep white lines and yellow points from passing, since both are
// also high in green.
bool verde(QRgb p) {
    return qGreen(p) > 180 && qRed(p) < 90 && qBlue(p) < 90;
}

}  // namespace

// --- histogram and mapping ----------------------------------------------------------

TEST(HistogramaVolume3d, BinsOverTheRangeWithoutACopyOfAnInt16Study) {
    // The first range is 4000 wide, so a bin covers 4000 / 512 = 7.8125 while the integer spacing
    // is cut down to 7. The second is 200 wide, where dividing by 512 would give bins narrower
    // than one density unit, so the width stays at 1.
    const struct {
        short fundo, osso, pico;
        double largura;
        int spacing;
    } casos[] = {
        {-1000, 1800, 3000, 4000.0 / 512, 7},  // a CBCT range: 512 bins of range / 512
        {100, 200, 300, 1.0, 1},               // under 512 HU: bins of width 1
    };
    for (const auto& c : casos) {
        auto img = fantasmaEditor(16, c.fundo, c.osso, c.pico);
        const HistogramaVolume3d h = calcularHistogramaVolume3d(img);
        ASSERT_TRUE(h.valido);
        EXPECT_EQ(h.densidadeMin, c.fundo);
        EXPECT_EQ(h.densidadeMax, c.pico);
        EXPECT_EQ(h.binSpacing, c.spacing);
        EXPECT_DOUBLE_EQ(h.largura, c.largura);
        // Every voxel counted once, in the bin under its density.
        double soma = 0;
        // Added up in double. The expected total is 16 * 16 * 16 = 4096, so a voxel dropped at
        // either end of the range or counted twice shows here.
        for (float b : h.bins) soma += b;
        EXPECT_EQ(soma, 16 * 16 * 16) << c.fundo;
        // The bin is found with the exact width, not the integer spacing: 1800 gives 2800 / 7.8125
        // = 358.4, so bin 358. The maximum 3000 gives 512, one past the last bin, which is why its
        // index is limited to 511 below.
        const auto bin = [&](double v) { return static_cast<std::size_t>(std::floor((v - c.fundo) / c.largura)); };
        EXPECT_EQ(h.bins[bin(c.osso)], voxelsOsso(16));
        // The phantom holds three densities, the peak being a single voxel, so the background
        // count is whatever is left after the bone voxels and that one.
        EXPECT_EQ(h.bins[0], 16 * 16 * 16 - voxelsOsso(16) - 1);
        // The maximum itself is counted (in the last bin of a wide range).
        EXPECT_EQ(h.bins[std::min<std::size_t>(bin(c.pico), 511)], 1);
        // Background is the most common density in both cases, so its bin must also be the
        // reported maximum that the chart scales its bars by.
        EXPECT_EQ(h.maximo, h.bins[0]);
    }
    // Another scalar type is cast to int16 and counted the same way.
    auto f = vtkSmartPointer<vtkImageData>::New();
    f->SetDimensions(4, 4, 1);
    f->AllocateScalars(VTK_FLOAT, 1);
    auto* p = static_cast<float*>(f->GetScalarPointer());
    // Twelve values at the minimum and four at the maximum. The range is 2000 and the bin width
    // 3.90625, so 1000 works out at index 512 and has to be counted in bin 511.
    for (int i = 0; i < 16; ++i) p[i] = i < 12 ? -1000.f : 1000.f;
    const HistogramaVolume3d h = calcularHistogramaVolume3d(f);
    EXPECT_EQ(h.bins[0], 12);
    EXPECT_EQ(h.bins[511], 4);
    // A null image is accepted and gives a result marked as not valid, so callers test the flag
    // before reading the bins.
    EXPECT_FALSE(calcularHistogramaVolume3d(nullptr).valido);
}

// Checks the two mapping functions as inverses of each other. Mouse edits and drawing both depend
// on them, so an error here shifts the points away from the cursor.
TEST(EditorFiltro3d, TheChartSpansTheStudysRangeAndOpacityZeroToOne) {
    BancadaEditor3d b(bibliotecaPadrao());
    CfrmHistograma& e = b.abrir();
    ASSERT_EQ(e.ui.widGrafico->size(), QSize(731, 270));
    EXPECT_EQ(e.densidadeMin, -1000);
    EXPECT_EQ(e.densidadeMax, 3000);
    // The chart is 731 pixels for 4000 density units, about 0.183 pixel per unit. Density 1000
    // lies 2000 above the minimum, at 365.5, and is cut to column 365. Rows count downwards, so
    // opacity 1 is row 0 and opacity 0 is row 270.
    const struct {
        double x, y;
        int px, py;
    } casos[] = {{-1000, 0, 0, 270}, {3000, 1, 731, 0}, {1000, 0.5, 365, 135}, {-1000, 0.5, 0, 135}};
    for (const auto& c : casos) {
        const CFPoint p{c.x, c.y};
        EXPECT_EQ(e.filterToPoint(&p), QPoint(c.px, c.py)) << c.x << " " << c.y;
        const CFPoint volta = e.pointToFilter(QPoint(c.px, c.py));
        // A column is worth about 5.5 density units, so the way back can be off by up to that
        // much. The rows used here map exactly, which allows the far tighter opacity tolerance.
        EXPECT_NEAR(volta.x, c.x, 1 / e.scaleX) << c.x;
        EXPECT_NEAR(volta.y, c.y, 1e-9) << c.y;
    }
    // The grid splits the chart into 12 columns and 5 rows whatever the density range. The step is
    // kept as a fraction, not rounded to pixels.
    EXPECT_DOUBLE_EQ(e.gridX, 731.0 / 12);
    EXPECT_DOUBLE_EQ(e.gridY, 270.0 / 5);
}

TEST(EditorFiltro3d, ANarrowRangeGets512BinsOfWidthOne) {
    // Densities run from 100 to 300, so with bins of width 1 the index is the density minus 100:
    // bone at 200 is bin 100 and the peak at 300 is bin 200.
    BancadaEditor3d b(bibliotecaPadrao(), fantasmaEditor(kLadoEditor, 100, 200, 300));
    CfrmHistograma& e = b.abrir();
    EXPECT_EQ(e.binSpacing, 1);
    EXPECT_DOUBLE_EQ(e.larguraBin, 1);
    EXPECT_EQ(e.histograma[100], voxelsOsso(kLadoEditor));
    EXPECT_EQ(e.histograma[200], 1);
    EXPECT_EQ(e.histograma[0], kLadoEditor * kLadoEditor * kLadoEditor - voxelsOsso(kLadoEditor) - 1);
}

// --- opening and selecting ------------------------------------------------------------

TEST(EditorFiltro3d, OpeningSelectsTheViewsFilterAndStacksACopyWithoutTouchingTheLibrary) {
    BancadaEditor3d b(bibliotecaPadrao());
    // The path has to be set before the window opens, because opening reads it to choose the
    // filter. TresCores is the second entry, so a window that just took the first one would fail.
    b.vista->caminhoFiltro = b.filtro(QStringLiteral("TresCores.f3d"));
    CfrmHistograma& e = b.abrir();
    ListaFiltros& lib = *b.dados->filtros();
    ASSERT_EQ(lib.size(), 2u);
    ASSERT_EQ(e.ui.cmbFiltro->count(), 2);
    ASSERT_EQ(e.ui.cmbAdd->count(), 2);
    // Paths go through the volume class's own comparison, not a plain string comparison, so the
    // test doesn't depend on how the path is spelled.
    ASSERT_TRUE(CVolume3d::mesmoCaminhoFiltro(e.ui.cmbFiltro->currentData().toString(), b.filtro("TresCores.f3d")));
    EXPECT_EQ(e.ui.cmbFiltro->currentText(), QStringLiteral("TresCores"));
    ASSERT_EQ(b.vista->camadasFiltro.size(), 1u);
    Filtro* camada = b.vista->camadasFiltro.front();
    // Pointers are compared, not contents: a layer sharing the library's object would have the
    // same values and pass a check by value.
    for (const auto& f : lib) EXPECT_NE(camada, f.get()) << "the stack holds a copy";
    EXPECT_EQ(ys(*camada), (std::vector<double>{0.3, 0.7, 0.45}));
    // An edit of the stack leaves the library record as it was.
    camada->scalarOpacity[0].y = 0.9;
    const Filtro* registro = buscarFiltro(lib, QStringLiteral("TresCores.f3d"));
    ASSERT_NE(registro, nullptr);
    EXPECT_DOUBLE_EQ(registro->scalarOpacity[0].y, 0.3);
    // The properties shown are the record's.
    EXPECT_EQ(e.ui.sldAmbient->value(), 20);
    EXPECT_EQ(e.ui.lblDiffuse->text(), QStringLiteral("70"));
    EXPECT_EQ(e.ui.sldSpecularPower->value(), 10);
    EXPECT_EQ(e.ui.cmbInterType->currentIndex(), 1);
    EXPECT_FALSE(e.ui.ckbGradientOpacity->isChecked());
}

TEST(EditorFiltro3d, ChoosingAFilterWhileLoadingLoadsNothing) {
    BancadaEditor3d b(bibliotecaPadrao());
    CfrmHistograma& e = b.abrir();
    // The layer's address is kept to show that the stack was not rebuilt. The point count backs it
    // up, as Osso has four points and TresCores three.
    const Filtro* antes = b.vista->camadasFiltro.front();
    ASSERT_EQ(e.ui.cmbFiltro->currentIndex(), 0);
    // The flag is raised by hand to imitate the window filling its own controls. The combo box
    // still sends its change signal, and the handler has to ignore it.
    e.carregando = true;
    e.ui.cmbFiltro->setCurrentIndex(1);
    EXPECT_EQ(b.vista->camadasFiltro.front(), antes);
    EXPECT_EQ(b.camada().scalarOpacity.size(), 4u);
    // The combo box is already at index 1, so setting it again would send no signal. The handler
    // is therefore called directly.
    e.carregando = false;
    // Chosen again when not loading, the other filter becomes the stack.
    e.alteraIndex(1);
    EXPECT_EQ(b.camada().scalarOpacity.size(), 3u);
    EXPECT_TRUE(CVolume3d::mesmoCaminhoFiltro(b.vista->caminhoFiltro, b.filtro("TresCores.f3d")));
}

// --- mouse edits ----------------------------------------------------------------------

TEST(EditorFiltro3d, CtrlClickAddsAPointInTheChosenColourAndCancelAddsNothing) {
    // An invalid colour is what Qt's colour dialog returns on cancel, so the second case expects
    // the three original points and no half-made one.
    const struct {
        QColor resposta;
        std::size_t pontos;
    } casos[] = {{QColor(255, 0, 0), 4}, {QColor(), 3}};
    for (const auto& c : casos) {
        BancadaEditor3d b(bibliotecaPadrao());
        b.vista->caminhoFiltro = b.filtro("TresCores.f3d");
        CfrmHistograma& e = b.abrir();
        // The answer is queued before the click because the colour is asked for during the click.
        // The count of questions then shows whether the editor asked at all.
        b.cores.fila.push_back(c.resposta);
        // Column 200 is density -1000 + 200 * 4000 / 731, about 94, and row 60 is opacity 1 - 60 /
        // 270, about 0.78. No point is near, and the density falls between -600 and 800, so the
        // new point takes index 1.
        const QPoint vazio(200, 60);
        const CFPoint esperado = e.pointToFilter(vazio);
        // Off the chart (over the tab's labels) nothing is asked nor added.
        b.clicar(QPoint(200, -30), Qt::ControlModifier);
        EXPECT_EQ(b.cores.perguntas, 0);
        EXPECT_EQ(b.camada().scalarOpacity.size(), 3u);
        b.clicar(vazio, Qt::ControlModifier);
        EXPECT_EQ(b.cores.perguntas, 1);
        EXPECT_EQ(b.cores.ultimaInicial, QColor(Qt::white));
        ASSERT_EQ(b.camada().scalarOpacity.size(), c.pontos);
        // Opacity and colour points are parallel lists with the same index and the same density.
        // Adding to just one of them would give later points the wrong colour.
        ASSERT_EQ(b.camada().color.size(), c.pontos);
        if (!c.resposta.isValid()) continue;
        // Sorted by density: between the first and the second point.
        const PontoOpacidade& o = b.camada().scalarOpacity[1];
        EXPECT_NEAR(o.x, esperado.x, 1e-9);
        EXPECT_NEAR(o.y, esperado.y, 1e-9);
        const PontoCor& cor = b.camada().color[1];
        EXPECT_EQ(cor.x, o.x);
        EXPECT_DOUBLE_EQ(cor.r, 1);
        EXPECT_DOUBLE_EQ(cor.g, 0);
        EXPECT_DOUBLE_EQ(cor.b, 0);
        // The scale works against the points as they now are.
        ASSERT_EQ(b.vista->filtroOriginal->scalarOpacity.size(), 4u);
        // The slider multiplies the base copy's opacities. Had the new point been left out of that
        // copy, half of its opacity could not come out here and the points after it would read a
        // neighbour's base value.
        e.ui.sldProp->setValue(50);
        EXPECT_NEAR(b.camada().scalarOpacity[1].y, esperado.y / 2, 1e-9);
    }
}

TEST(EditorFiltro3d, ShiftClickDeletesAPointOnlyWithOneFilterInTheStack) {
    const struct {
        bool doisFiltros;
        std::size_t restam;
    } casos[] = {{false, 2}, {true, 3}};
    for (const auto& c : casos) {
        BancadaEditor3d b(bibliotecaPadrao());
        b.vista->caminhoFiltro = b.filtro("TresCores.f3d");
        CfrmHistograma& e = b.abrir();
        if (c.doisFiltros) {
            // Adds Osso on top of TresCores. With two layers the same Shift+click has to leave all
            // three points in place.
            e.ui.cmbAdd->setCurrentIndex(0);
            QTest::mouseClick(e.ui.btnAdd, Qt::LeftButton);
            ASSERT_EQ(b.vista->camadasFiltro.size(), 2u);
        }
        b.clicar(b.pixel(1), Qt::ShiftModifier);
        EXPECT_EQ(b.camada().scalarOpacity.size(), c.restam) << c.doisFiltros;
        EXPECT_EQ(b.camada().color.size(), c.restam);
        if (!c.doisFiltros) {
            // The blue point went with its colour.
            EXPECT_DOUBLE_EQ(b.camada().color[1].r, 1);
            EXPECT_DOUBLE_EQ(b.camada().color[1].g, 1);
            // The deleted index is dropped from the selection, since it would now refer to the
            // next point or lie past the end.
            EXPECT_EQ(e.pontoSelecionado, -1);
            EXPECT_TRUE(e.selecao.isEmpty());
        }
    }
}

TEST(EditorFiltro3d, DraggingKeepsBetweenNeighboursAndFollowsTheMovementMode) {
    // TresCores: (-600, 0.3) (800, 0.7) (2300, 0.45); the middle one is dragged.
    const struct {
        // The last two columns say where the point must end. A value equal to the target means
        // that axis followed the mouse; a different one means it was held back or limited.
        int modo;
        double paraX, paraY;  // filter units
        double x, y;          // the middle point afterwards
    } casos[] = {
        {0, 1200, 0.2, 1200, 0.2},  // both ways
        {1, 1200, 0.2, 1200, 0.7},  // density only
        {2, 1200, 0.2, 800, 0.2},   // opacity only
        {0, 2600, 0.9, 800, 0.9},   // past the right neighbour: x stays
        {0, -900, 0.5, 800, 0.5},   // past the left one
        {0, 1000, 1.4, 1000, 1.0},  // above the chart: opacity 1 at most
    };
    for (const auto& c : casos) {
        BancadaEditor3d b(bibliotecaPadrao());
        b.vista->caminhoFiltro = b.filtro("TresCores.f3d");
        CfrmHistograma& e = b.abrir();
        e.ui.cmbMovimento->setCurrentIndex(c.modo);
        const QPoint de = b.pixel(1);
        const CFPoint alvo{c.paraX, c.paraY};
        // A mouse can only stop on whole pixels, so the target is turned into a pixel and back.
        // The point is compared with that reachable position, not with the ideal one.
        const QPoint para = e.filterToPoint(&alvo);
        const CFPoint real = e.pointToFilter(para);
        b.arrastar(de, para);
        const PontoOpacidade& o = b.camada().scalarOpacity[1];
        const double tolX = 1 / e.scaleX + 1e-9;
        // An axis that moved is checked against the pixel's own value, one that was held against
        // its old value. A target of 2600 lies beyond the neighbour at 2300, so the density stays
        // at 800 while the opacity still follows.
        EXPECT_NEAR(o.x, c.x == c.paraX ? real.x : c.x, tolX) << c.modo << " " << c.paraX;
        EXPECT_NEAR(o.y, c.y == c.paraY ? real.y : c.y, 1e-9) << c.modo << " " << c.paraY;
        EXPECT_DOUBLE_EQ(b.camada().color[1].x, o.x) << "the colour point moves with it";
        // Neighbours are limits, not things to push: they keep their exact densities, so the
        // points stay sorted.
        EXPECT_DOUBLE_EQ(b.camada().scalarOpacity[0].x, -600);
        EXPECT_DOUBLE_EQ(b.camada().scalarOpacity[2].x, 2300);
    }
}

TEST(EditorFiltro3d, AltSelectsEveryPointAndTheGroupMovesTogether) {
    BancadaEditor3d b(bibliotecaPadrao());
    b.vista->caminhoFiltro = b.filtro("TresCores.f3d");
    CfrmHistograma& e = b.abrir();
    b.clicar(b.pixel(0), Qt::AltModifier);
    EXPECT_EQ(e.selecao, (QList<int>{0, 1, 2}));
    EXPECT_EQ(e.filtroSelecionado, 0);
    // A drag of one of them moves all by the same amount (a plain press keeps
    // a selection of two or more).
    const std::vector<double> antes = ys(b.camada());
    // Moving 27 of the 270 rows upwards raises opacity by 0.1. The highest point goes from 0.7 to
    // 0.8, so none reaches the top, where limiting would make the shifts unequal.
    const QPoint de = b.pixel(0);
    b.arrastar(de, de + QPoint(0, -27));
    const double dy = 27 / e.scaleY;
    const std::vector<double> depois = ys(b.camada());
    for (std::size_t i = 0; i < antes.size(); ++i) EXPECT_NEAR(depois[i], antes[i] + dy, 1e-9) << i;
    // Shift+Ctrl adds a point of the grabbed filter to a selection of one.
    b.clicar(QPoint(400, 10));
    EXPECT_TRUE(e.selecao.isEmpty());
    b.clicar(b.pixel(0));
    // Both modifiers together have their own meaning here. Handled as Shift alone the click would
    // delete the point, and as Ctrl alone it would ask for a colour.
    b.clicar(b.pixel(2), Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(e.selecao, (QList<int>{0, 2}));
}

// Selected points are stored as plain indices and belong to one layer. Moving from a layer of four
// points to one of three could leave index 3 behind, past the end of the new list.
TEST(EditorFiltro3d, ASelectionNeverOutlivesItsFiltersPoints) {
    BancadaEditor3d b(bibliotecaPadrao());
    CfrmHistograma& e = b.abrir();  // Osso: four points
    ASSERT_EQ(e.ui.cmbFiltro->currentText(), QStringLiteral("Osso"));
    e.ui.cmbAdd->setCurrentIndex(1);
    QTest::mouseClick(e.ui.btnAdd, Qt::LeftButton);  // Cores: three points
    ASSERT_EQ(b.vista->camadasFiltro.size(), 2u);
    // The second argument of the pixel helper is the layer. Alt+click here selects indices 0 to 3
    // of Osso, the longer list.
    b.clicar(b.pixel(2, 0), Qt::AltModifier);
    ASSERT_EQ(e.selecao.size(), 4);
    // A point of the second filter grabbed: the selection is its own.
    b.clicar(b.pixel(1, 1));
    EXPECT_EQ(e.filtroSelecionado, 1);
    // The selection is checked by its upper limit, as an index of 3 would read outside the second
    // filter's three points during the drag that follows.
    for (int s : e.selecao) EXPECT_LT(s, 3);
    const QPoint de = b.pixel(1, 1);
    b.arrastar(de, de + QPoint(0, -10));
    EXPECT_EQ(b.camada(1).scalarOpacity.size(), 3u);
}

TEST(EditorFiltro3d, DoubleClickRecoloursTheGrabbedPoint) {
    BancadaEditor3d b(bibliotecaPadrao());
    b.vista->caminhoFiltro = b.filtro("TresCores.f3d");
    CfrmHistograma& e = b.abrir();
    b.cores.fila.push_back(QColor(0, 128, 255));
    const QPoint p = b.pixel(2);
    // Qt delivers a double click as press, release, double-click, release. The first press is what
    // grabs the point, so sending the double-click event alone would not test the real path.
    b.pressionar(p);
    b.soltar(p);
    b.enviar(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    b.soltar(p);
    QApplication::processEvents();
    // The dialog starts from the point's present colour, here yellow, where a new point starts
    // from white.
    EXPECT_EQ(b.cores.ultimaInicial, QColor(255, 255, 0));
    EXPECT_DOUBLE_EQ(b.camada().color[2].r, 0);
    // Colours are stored as fractions from 0 to 1, so the dialog's 128 becomes 128 / 255, about
    // 0.502.
    EXPECT_DOUBLE_EQ(b.camada().color[2].g, 128 / 255.0);
    EXPECT_DOUBLE_EQ(b.camada().color[2].b, 1);
    EXPECT_EQ(e.selecao, (QList<int>{2}));
}

// --- the scale and the properties ---------------------------------------------------

TEST(EditorFiltro3d, TheOpacityScaleWorksAgainstTheBaseCopyAndNeverCompounds) {
    BancadaEditor3d b(bibliotecaPadrao());
    b.vista->caminhoFiltro = b.filtro("TresCores.f3d");
    CfrmHistograma& e = b.abrir();
    const std::vector<double> base = ys(b.camada());
    const struct {
        int valor;
        double fator;
    } passos[] = {{50, 0.5}, {100, 1}, {50, 0.5}, {25, 0.25}, {50, 0.5}, {200, 2}, {100, 1}};
    for (const auto& p : passos) {
        e.ui.sldProp->setValue(p.valor);
        const std::vector<double> agora = ys(b.camada());
        // Scaled values are not limited to 1: at 200 the blue point goes from 0.7 to 1.4. Limiting
        // it in the stored points would change the ratios between them.
        for (std::size_t i = 0; i < base.size(); ++i) EXPECT_NEAR(agora[i], base[i] * p.fator, 1e-12) << p.valor;
        EXPECT_EQ(e.ui.lblProp->text(), QString::number(p.valor) + QLatin1Char('%'));
    }
    // A deleted point: the scale reads no base value that is gone.
    e.ui.sldProp->setValue(50);
    b.clicar(b.pixel(0), Qt::ShiftModifier);
    ASSERT_EQ(b.camada().scalarOpacity.size(), 2u);
    // Deleting a point makes the current opacities the new base, so the slider must return to 100.
    // Left at 50 it would show a factor that no longer applies to that base.
    EXPECT_EQ(e.ui.sldProp->value(), 100);
    const std::vector<double> nova = ys(b.camada());
    e.ui.sldProp->setValue(50);
    EXPECT_NEAR(b.camada().scalarOpacity[1].y, nova[1] / 2, 1e-12);
}

TEST(EditorFiltro3d, ThePropertyControlsSetTheFilterAndTheStudyVolume) {
    BancadaEditor3d b(bibliotecaPadrao());
    CfrmHistograma& e = b.abrir();
    e.ui.tabWidget->setCurrentIndex(1);
    // Each row ties a slider to the filter's field, the volume property's getter and its label.
    // Sliders hold whole numbers, so 35 means 0.35 and 80 means 0.8; the specular power is the
    // exception and is used as it stands.
    const struct {
        QSlider* s;
        int valor;
        double Filtro::*campo;
        double esperado;
        double (vtkVolumeProperty::*ler)(int);
        QLabel* rotulo;
    } casos[] = {
        {e.ui.sldAmbient, 35, &Filtro::ambient, 0.35, &vtkVolumeProperty::GetAmbient, e.ui.lblAmbient},
        {e.ui.sldDiffuse, 45, &Filtro::diffuse, 0.45, &vtkVolumeProperty::GetDiffuse, e.ui.lblDiffuse},
        {e.ui.sldSpecular, 15, &Filtro::specular, 0.15, &vtkVolumeProperty::GetSpecular, e.ui.lblSpecular},
        {e.ui.sldSpecularPower, 42, &Filtro::specularPower, 42, &vtkVolumeProperty::GetSpecularPower,
         e.ui.lblSpecularPower},
        {e.ui.sldDistance, 80, &Filtro::scalarOpacityUnitDistance, 0.8,
         &vtkVolumeProperty::GetScalarOpacityUnitDistance, e.ui.lblDistance},
    };
    for (const auto& c : casos) {
        c.s->setValue(c.valor);
        EXPECT_DOUBLE_EQ(b.camada().*c.campo, c.esperado) << c.s->objectName().toStdString();
        // The getter is called for component 0, the one the study's setters write. Checking the
        // filter and the volume separately catches a control that updates one and forgets the
        // other.
        EXPECT_DOUBLE_EQ((b.estudo->volume->GetProperty()->*c.ler)(0), c.esperado) << c.s->objectName().toStdString();
        EXPECT_EQ(c.rotulo->text(), QString::number(c.valor));
    }
    // The check boxes and combos, clicked.
    QTest::mouseClick(e.ui.ckbShade, Qt::LeftButton);
    EXPECT_EQ(b.camada().shade, 1);
    EXPECT_EQ(b.estudo->volume->GetProperty()->GetShade(0), 1);
    QTest::mouseClick(e.ui.ckbGradientOpacity, Qt::LeftButton);
    // The box and the field have opposite senses: ticking it turns gradient opacity on, which is
    // stored as a disable flag of 0.
    EXPECT_EQ(b.camada().disableGradientOpacity, 0);
    e.ui.cmbInterType->setCurrentIndex(0);
    EXPECT_EQ(b.camada().interpolationType, 0);
    EXPECT_EQ(b.estudo->volume->GetProperty()->GetInterpolationType(), VTK_NEAREST_INTERPOLATION);
    e.ui.cmbColorSpace->setCurrentIndex(2);
    EXPECT_EQ(b.camada().colorSpace, 2);
    // The library record is untouched by all of it.
    EXPECT_DOUBLE_EQ(buscarFiltro(*b.dados->filtros(), QStringLiteral("Osso.f3d"))->ambient, 0.2);
}

TEST(EditorFiltro3d, TheStudysVolumeSettersTouchComponentZeroOnlyAndRefuseNoDistance) {
    BancadaEditor3d b(bibliotecaPadrao());
    vtkVolumeProperty* p = b.estudo->volume->GetProperty();
    p->SetIndependentComponents(1);
    b.estudo->setAmbiente(0.11);
    b.estudo->setDifuso(0.22);
    b.estudo->setEspecular(0.33);
    b.estudo->setPotenciaEspecular(44);
    b.estudo->setDistanciaEscalar(0.5);
    EXPECT_DOUBLE_EQ(p->GetAmbient(0), 0.11);
    EXPECT_DOUBLE_EQ(p->GetDiffuse(0), 0.22);
    EXPECT_DOUBLE_EQ(p->GetSpecular(0), 0.33);
    EXPECT_DOUBLE_EQ(p->GetSpecularPower(0), 44);
    EXPECT_DOUBLE_EQ(p->GetScalarOpacityUnitDistance(0), 0.5);
    EXPECT_NE(p->GetAmbient(1), 0.11) << "the other components keep theirs";
    // A unit distance of zero or less has no meaning as a length over which opacity builds up, so
    // the setter ignores it and the last good value, 0.5, stays.
    for (double d : {0.0, -1.0}) {
        b.estudo->setDistanciaEscalar(d);
        EXPECT_DOUBLE_EQ(p->GetScalarOpacityUnitDistance(0), 0.5) << d;
    }
    // Without a volume nothing happens.
    b.estudo->volume = nullptr;
    b.estudo->setAmbiente(0.9);
    b.estudo->setDistanciaEscalar(2);
}

// --- rendering --------------------------------------------------------------------------

TEST(EditorFiltro3d, ABurstOfMovesRendersOnceAtTheLastPosition) {
    BancadaEditor3d b(bibliotecaPadrao());
    b.vista->caminhoFiltro = b.filtro("TresCores.f3d");
    CfrmHistograma& e = b.abrir();
    int quadros = 0;
    auto contar = vtkSmartPointer<vtkCallbackCommand>::New();
    contar->SetClientData(&quadros);
    // The observer runs at the end of every frame of the 3D window, so it counts real renders,
    // while the editor's own counter tells how often the edit was applied.
    contar->SetCallback([](vtkObject*, unsigned long, void* d, void*) { ++*static_cast<int*>(d); });
    b.janela3d->AddObserver(vtkCommand::EndEvent, contar);
    const QPoint de = b.pixel(1);
    b.pressionar(de);
    // Work caused by the press is finished first and the counters are read after it. Otherwise a
    // render left over from the press would be counted as part of the burst.
    QApplication::processEvents();
    const int aplicadas = e.aplicacoes();
    quadros = 0;
    // Ten moves are sent without returning to the event loop, ending 50 pixels up. The editor
    // updates its points but puts the rendering off until events are processed.
    for (int i = 1; i <= 10; ++i) b.mover(de + QPoint(0, -5 * i));
    EXPECT_EQ(e.aplicacoes(), aplicadas) << "nothing renders inside the burst";
    QApplication::processEvents();
    EXPECT_EQ(e.aplicacoes(), aplicadas + 1);
    EXPECT_EQ(quadros, 1);
    b.soltar(de + QPoint(0, -50));
    EXPECT_NEAR(b.camada().scalarOpacity[1].y, e.pointToFilter(de + QPoint(0, -50)).y, 1e-9);
    // What rendered is the last position.
    double no[4];
    // VTK fills four numbers for a node: position, value, midpoint and sharpness. The second one
    // is the opacity, and node 1 is the dragged point.
    b.estudo->volume->GetProperty()->GetScalarOpacity(0)->GetNodeValue(1, no);
    EXPECT_NEAR(no[1], b.camada().scalarOpacity[1].y, 1e-9);
}

TEST(EditorFiltro3d, TheBoneNodeDraggedToZeroRemovesTheBlockAndBackUpRestoresIt) {
    BancadaEditor3d b(bibliotecaPadrao());
    CfrmHistograma& e = b.abrir();
    b.vista->aplicarCamadas(false, true, true, false);
    const QImage antes = b.quadro3d();
    const int blocoAntes = pixelsVermelhos(antes);
    // The later check expects no red pixels at all, which would prove nothing if the block had not
    // been visible to begin with.
    ASSERT_GT(blocoAntes, 100) << "the red block shows";
    // The node at 1700 (opacity 1) pulled below the chart.
    const QPoint no = b.pixel(2);
    // Row 300 is below the chart's 270 rows, so the opacity is limited to exactly 0. The column is
    // unchanged, so the density doesn't move.
    b.arrastar(no, QPoint(no.x(), 300));
    EXPECT_DOUBLE_EQ(b.camada().scalarOpacity[2].y, 0);
    const QImage sem = b.quadro3d();
    EXPECT_EQ(pixelsVermelhos(sem), 0);
    // The node's pixel is read again because it now lies on the floor of the chart. Row 0 is
    // opacity 1, which brings the block back to its first look within a tenth of the pixel count.
    b.arrastar(b.pixel(2), QPoint(no.x(), 0));
    const QImage depois = b.quadro3d();
    EXPECT_NEAR(pixelsVermelhos(depois), blocoAntes, blocoAntes / 10);
    EXPECT_TRUE(sem.save(pastaCapturasFiltros() + QStringLiteral("/editor-3d-sem-osso.png")));
    EXPECT_TRUE(e.ui.chkAplicar3d->isChecked());
    // With "Apply to 3D" off an edit reaches the chart only.
    QTest::mouseClick(e.ui.chkAplicar3d, Qt::LeftButton);
    ASSERT_FALSE(e.ui.chkAplicar3d->isChecked());
    b.arrastar(b.pixel(2), QPoint(no.x(), 300));
    // The node is at zero in the stack again, yet the block still shows, because the 3D view was
    // not given the edit.
    EXPECT_NEAR(pixelsVermelhos(b.quadro3d()), blocoAntes, blocoAntes / 10);
}

TEST(EditorFiltro3d, ApplyToMprColoursTheSliceViewsAndOffGreysThemAgain) {
    // The last argument asks the fixture for the slice views as well, which this test needs and
    // the others leave out.
    BancadaEditor3d b(bibliotecaPadrao(), fantasmaEditor(), true);
    CfrmHistograma& e = b.abrir();
    vtkRenderWindow* axial = b.janelasCortes[2];
    const QImage cinza = BancadaEditor3d::lerJanela(axial);
    ASSERT_EQ(pixelsVermelhos(cinza), 0);
    QTest::mouseClick(e.ui.chkAplicar2d, Qt::LeftButton);
    ASSERT_TRUE(e.ui.chkAplicar2d->isChecked());
    const QImage cor = BancadaEditor3d::lerJanela(axial);
    EXPECT_GT(pixelsVermelhos(cor), 50) << "the block in the filter's red";
    // A palette other than 0 marks a coloured slice view. Both the number and the pixels are
    // checked, so a view that is marked but not redrawn is caught too.
    EXPECT_NE(b.cortes->axial->paleta, 0);
    QTest::mouseClick(e.ui.chkAplicar2d, Qt::LeftButton);
    EXPECT_EQ(b.cortes->axial->paleta, 0);
    EXPECT_EQ(pixelsVermelhos(BancadaEditor3d::lerJanela(axial)), 0);
    EXPECT_TRUE(cor.save(pastaCapturasFiltros() + QStringLiteral("/editor-mpr-colorida.png")));
}

// --- the chart's pixels -------------------------------------------------------------------

TEST(EditorFiltro3d, TheChartDrawsLinesPointsSelectionCentreBarsAndColourBar) {
    BancadaEditor3d b(bibliotecaPadrao());
    b.vista->caminhoFiltro = b.filtro("TresCores.f3d");
    CfrmHistograma& e = b.abrir();
    b.clicar(b.pixel(1));  // the blue point selected
    ASSERT_EQ(e.selecao, (QList<int>{1}));
    const QImage g = e.ui.widGrafico->grab().toImage();
    ASSERT_EQ(g.size(), QSize(731, 270));
    const QColor cores[] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(255, 255, 0)};
    for (int j = 0; j < 3; ++j) {
        const QPoint p = b.pixel(static_cast<std::size_t>(j));
        EXPECT_TRUE(perto(g.pixel(p), cores[j], 10)) << j << " " << QColor(g.pixel(p)).name().toStdString();
    }
    // The green ring of the selected point, outside its coloured dot.
    const QPoint s = b.pixel(1);
    // Five pixels to the right is outside the coloured dot but still on the ring. The same offset
    // at an unselected point must not be green.
    EXPECT_TRUE(verde(g.pixel(s + QPoint(5, 0)))) << QColor(g.pixel(s + QPoint(5, 0))).name().toStdString();
    EXPECT_FALSE(verde(g.pixel(b.pixel(0) + QPoint(5, 0))));
    // The white line halfway between the first two points, off the grid.
    const QPoint meio = (b.pixel(0) + b.pixel(1)) / 2;
    // A guard on the test itself: the middle is near column 200 and the closest vertical grid
    // lines near 183 and 244. If other points were chosen, a grid line could be mistaken for the
    // white line.
    for (int i = 0; i <= 12; ++i) ASSERT_GT(std::abs(meio.x() - i * e.gridX), 3) << "off the grid";
    const QRgb m = g.pixel(meio);
    EXPECT_GT(qRed(m), 180);
    EXPECT_GT(qGreen(m), 180);
    EXPECT_GT(qBlue(m), 180);
    // The centre mark: green lines through the points' mean.
    const int cx = (b.pixel(0).x() + b.pixel(1).x() + b.pixel(2).x()) / 3;
    const int cy = (b.pixel(0).y() + b.pixel(1).y() + b.pixel(2).y()) / 3;
    EXPECT_EQ(e.marcaX, cx);
    EXPECT_EQ(e.marcaY, cy);
    // A thin line at a whole coordinate may be painted on either side of it, so two neighbouring
    // pixels are tried. Row 3 and column 3 are near the edge, away from the points.
    EXPECT_TRUE(verde(g.pixel(cx, 3)) || verde(g.pixel(cx - 1, 3)));
    EXPECT_TRUE(verde(g.pixel(3, cy)) || verde(g.pixel(3, cy - 1)));
    // Bars: the bone bin's at its log height, grey from there to the floor.
    const int barra = static_cast<int>((kOssoEditor + 1000) / e.larguraBin) * e.larguraBin * e.scaleX;
    // Heights are logarithmic with a fifth of headroom: the fullest bin takes 270 / 1.2 = 225
    // pixels and ends at row 45. The bone bin is placed on the same scale.
    const double topo =
        270 - std::log(static_cast<double>(voxelsOsso(kLadoEditor))) * 270 / (std::log(e.histogramaMax) * 1.2);
    const auto cinza = [&](int x, int y) {
        // Grey is judged against a column six pixels to the right, about four bins away, so the
        // chart's own background doesn't matter. The column to the left is tried too in case the
        // bar is rounded that way.
        const QRgb a = g.pixel(x, y), b2 = g.pixel(x - 1, y), fundo = g.pixel(x + 6, y);
        return std::max(qRed(a), qRed(b2)) > qRed(fundo) + 15;
    };
    EXPECT_TRUE(cinza(barra, static_cast<int>(topo) + 4));
    EXPECT_TRUE(cinza(barra, 250));
    EXPECT_FALSE(cinza(barra, static_cast<int>(topo) - 6)) << "a linear bar would be a few pixels high";
    // The colour bar has a stop of each point's colour at its x.
    QApplication::processEvents();
    const QImage barraCores = e.ui.lblCores->grab().toImage();
    for (int j = 0; j < 3; ++j) {
        const QPoint p = b.pixel(static_cast<std::size_t>(j));
        EXPECT_TRUE(perto(barraCores.pixel(p.x(), 10), cores[j], 40))
            << j << " " << QColor(barraCores.pixel(p.x(), 10)).name().toStdString();
    }
    // Left of the first point the bar stays white and doesn't continue that point's red.
    EXPECT_TRUE(perto(barraCores.pixel(1, 10), Qt::white, 40));
    EXPECT_TRUE(e.grab().save(pastaCapturasFiltros() + QStringLiteral("/editor-funcao-transferencia.png")));
}

// --- saving -------------------------------------------------------------------------------

TEST(EditorFiltro3d, SaveAsWritesTheEditedStackAndListsTheNewFilterWithItsPreview) {
    BancadaEditor3d b(bibliotecaPadrao());
    b.vista->caminhoFiltro = b.filtro("TresCores.f3d");
    CfrmHistograma& e = b.abrir();
    b.arrastar(b.pixel(1), b.pixel(1) + QPoint(20, -30));
    e.ui.tabWidget->setCurrentIndex(1);
    e.ui.sldAmbient->setValue(55);
    // Markup, an ampersand, quotes and accented letters together show that the text is neither
    // read as rich text nor damaged by the file's encoding.
    const QString descricao = QStringLiteral("Osso <b>denso</b> & \"ar\" çã");
    e.ui.txtDescricao->setPlainText(descricao);
    e.ui.txtTag->setText(QStringLiteral("tag<1>"));
    // A full copy of the edited layer, taken before saving, because saving changes the library and
    // the lists and the stack may be rebuilt along the way.
    const Filtro editado = b.camada();
    // The name is given without an extension, and the editor adds .f3d itself. The scripted answer
    // must be ready before the button is clicked.
    const QString novo = b.filtro(QStringLiteral("Novo"));
    b.roteiro.responderArquivo(novo);
    QTest::mouseClick(e.ui.btnNovo, Qt::LeftButton);
    ASSERT_EQ(b.roteiro.arquivosSalvarPedidos.size(), 1);
    // In the English window's language.
    EXPECT_EQ(b.roteiro.arquivosSalvarPedidos[0].titulo, QStringLiteral("Save Filter"));
    EXPECT_EQ(b.roteiro.arquivosSalvarPedidos[0].filtros, QStringList{QStringLiteral("Filters (*.f3d)")});
    const QString arquivo = novo + QStringLiteral(".f3d");
    ASSERT_TRUE(QFileInfo(arquivo).isFile());
    Filtro lido;
    ASSERT_TRUE(lido.carregarBinario(arquivo, false));
    ASSERT_EQ(lido.scalarOpacity.size(), editado.scalarOpacity.size());
    // Opacity and colour are read back at the same index, so a file that stored one list in
    // another order would fail.
    for (std::size_t i = 0; i < lido.scalarOpacity.size(); ++i) {
        EXPECT_DOUBLE_EQ(lido.scalarOpacity[i].x, editado.scalarOpacity[i].x) << i;
        EXPECT_DOUBLE_EQ(lido.scalarOpacity[i].y, editado.scalarOpacity[i].y) << i;
        EXPECT_DOUBLE_EQ(lido.color[i].b, editado.color[i].b) << i;
    }
    EXPECT_DOUBLE_EQ(lido.ambient, 0.55);
    EXPECT_EQ(lido.interpolationType, editado.interpolationType);
    EXPECT_EQ(lido.descricao, descricao);
    EXPECT_EQ(lido.tag, QStringLiteral("tag<1>"));
    EXPECT_TRUE(QFileInfo(b.filtro(QStringLiteral("novo.bmp"))).isFile()) << "its preview";
    // In both lists, selected, with the edited points still in the stack.
    EXPECT_EQ(e.ui.cmbFiltro->findText(QStringLiteral("Novo")), e.ui.cmbFiltro->currentIndex());
    EXPECT_GE(e.ui.cmbAdd->findText(QStringLiteral("Novo")), 0);
    EXPECT_FALSE(e.ui.cmbFiltro->itemIcon(e.ui.cmbFiltro->currentIndex()).isNull());
    // Selecting the new entry must not put older points back in the stack: the opacities have to
    // be exactly the edited ones.
    EXPECT_EQ(ys(b.camada()), ys(editado));
    EXPECT_EQ(b.dados->filtros()->size(), 3u);
    // The text is shown as text.
    EXPECT_EQ(e.ui.txtDescricao->toPlainText(), descricao);
}

TEST(EditorFiltro3d, SaveOverwritesTheFiltersOwnFileAndClosesTheWindow) {
    BancadaEditor3d b(bibliotecaPadrao());
    CfrmHistograma& e = b.abrir();
    b.arrastar(b.pixel(2), b.pixel(2) + QPoint(0, 40));
    // Taken before the click, since saving closes the window and reads the library again.
    const std::vector<double> editado = ys(b.camada());
    ASSERT_TRUE(e.isVisible());
    QTest::mouseClick(e.ui.btnSalvar, Qt::LeftButton);
    Filtro lido;
    ASSERT_TRUE(lido.carregarBinario(b.filtro("Osso.f3d"), false));
    // Compared without a tolerance: the binary file has to return the very same doubles.
    EXPECT_EQ(ys(lido), editado);
    EXPECT_FALSE(e.isVisible());
    // A successful save shows no message; closing the window is the sign that it worked.
    EXPECT_TRUE(b.roteiro.mostradas.isEmpty());
    // The library was read again: its record is the saved one.
    EXPECT_EQ(ys(*buscarFiltro(*b.dados->filtros(), QStringLiteral("Osso.f3d"))), editado);
}

TEST(EditorFiltro3d, AFailedSaveLeavesTheOldFileWholeAndTellsTheUser) {
    // A folder that cannot be written (which root ignores) and a full disk.
    for (const bool disco : {false, true}) {
        // Root can write to the folder whatever its permissions, so that save would succeed and
        // the case would fail for the wrong reason. The full-disk case still runs.
        if (!disco && ::geteuid() == 0) continue;
        BancadaEditor3d b(bibliotecaPadrao());
        CfrmHistograma& e = b.abrir();
        const QByteArray antes = lerArquivo(b.filtro("Osso.f3d"));
        ASSERT_GT(antes.size(), 1136);
        b.arrastar(b.pixel(2), b.pixel(2) + QPoint(0, 40));
        const QByteArray pasta = QFile::encodeName(BancadaEditor3d::pastaFiltros());
        {
            // The limit lasts as long as this block. It is lifted, and the folder's permissions
            // put back, before the checks that could leave the test early and spoil the ones after
            // it.
            std::unique_ptr<LimiteGravacao> limite;
            if (disco)
                limite = std::make_unique<LimiteGravacao>(64);
            else
                ASSERT_EQ(::chmod(pasta.constData(), 0555), 0);
            QTest::mouseClick(e.ui.btnSalvar, Qt::LeftButton);
            if (!disco) ::chmod(pasta.constData(), 0755);
        }
        // Compared byte by byte. Writing straight over the old file would leave it cut short once
        // the limit was reached.
        EXPECT_EQ(lerArquivo(b.filtro("Osso.f3d")), antes) << disco;
        ASSERT_EQ(b.roteiro.mostradas.size(), 1) << disco;
        EXPECT_TRUE(b.roteiro.mostradas[0].texto.contains(QLatin1String("Osso.f3d")))
            << b.roteiro.mostradas[0].texto.toStdString();
        EXPECT_TRUE(e.isVisible()) << "the edit is not lost";
        EXPECT_DOUBLE_EQ(b.camada().scalarOpacity[2].y, e.pointToFilter(b.pixel(2)).y);
    }
}

TEST(EditorFiltro3d, SaveWritesNothingOutsideTheFilterFolder) {
    BancadaEditor3d b(bibliotecaPadrao());
    const QString fora = pastaPessoal() + QStringLiteral("/fora.f3d");
    // A copy left by an earlier run would make the check below fail even when nothing was written
    // now.
    QFile::remove(fora);
    (*b.dados->filtros())[0]->nome = fora;
    // The record's name and the view's path both point outside the folder, so the window opens on
    // that filter and Save would aim at that file.
    b.vista->caminhoFiltro = fora;
    CfrmHistograma& e = b.abrir();
    QTest::mouseClick(e.ui.btnSalvar, Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(fora));
    // The refusal is told to the user once and the window stays open, so the edit can still be
    // saved under another name.
    EXPECT_EQ(b.roteiro.mostradas.size(), 1);
    EXPECT_TRUE(e.isVisible());
}
