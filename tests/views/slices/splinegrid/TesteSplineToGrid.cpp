// vtkSplineToGrid: the automatic slice count, the grid across a straight
// curve, the offset, what a later run keeps, the refusals, PrintSelf, a
// phantom arch probed through the grid, and the names its library exports.
#include "support/NomesExportados.h"
#include "views/slices/splinegrid/vtkSplineToGrid.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkExecutive.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProbeFilter.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

namespace {

/// A polyline through `pontos` (world mm).
vtkSmartPointer<vtkPolyData> curva(std::initializer_list<std::array<double, 3>> pontos) {
    auto p = vtkSmartPointer<vtkPoints>::New();
    for (const auto& x : pontos) p->InsertNextPoint(x.data());
    auto c = vtkSmartPointer<vtkPolyData>::New();
    c->SetPoints(p);
    return c;
}

/// Counts the error events of `filtro` while `f` runs (the errors are not
/// printed).
int errosDurante(vtkObject* filtro, const std::function<void()>& f) {
    int erros = 0;
    vtkNew<vtkCallbackCommand> cb;
    cb->SetClientData(&erros);
    cb->SetCallback([](vtkObject*, unsigned long, void* d, void*) { ++*static_cast<int*>(d); });
    const unsigned long tag = filtro->AddObserver(vtkCommand::ErrorEvent, cb);
    f();
    filtro->RemoveObserver(tag);
    return erros;
}

int extentZ(vtkSplineToGrid* g) {
    return g->GetOutputExtent()[5];
}

}  // namespace

TEST(SplineToGrid, TheDefaultsGiveNoPointsButSetTheSliceCountFromTheCurveLength) {
    const struct {
        double comprimento, espacamento;
        int esperado;
    } casos[] = {{100, 1, 100}, {100, 0.3, 333}, {7.9, 2, 3}};
    for (const auto& c : casos) {
        vtkNew<vtkSplineToGrid> g;
        g->SetInputData(curva({{{0, 0, 0}}, {{c.comprimento * 0.6, 0, 0}}, {{c.comprimento, 0, 0}}}));
        g->SetOutputSpacing(1, 1, c.espacamento);
        EXPECT_EQ(extentZ(g), -1);
        g->Update();
        EXPECT_EQ(g->GetOutput()->GetNumberOfPoints(), 0) << c.comprimento;
        int e[6];
        g->GetOutputExtent(e);
        EXPECT_EQ(e[4], 0);
        EXPECT_EQ(e[5], c.esperado) << c.comprimento << " " << c.espacamento;
        EXPECT_EQ(e[1], -1);
    }
}

// x -20..20, y -10..10, spacing 0.25: per slice 41 x 21 points, 10 mm
// across the curve, 5 mm along the normal; j = +10 lies 2.5 mm below.
TEST(SplineToGrid, AGridLiesAcrossTheCurveCentredOnItsPoint) {
    vtkNew<vtkSplineToGrid> g;
    // A straight curve along +y in the axial plane z = 30.
    g->SetInputData(curva({{{5, 0, 30}}, {{5, 25, 30}}, {{5, 50, 30}}}));
    g->SetOutputExtent(-20, 20, -10, 10, 0, 4);
    g->SetOutputSpacing(0.25, 0.25, 1);
    g->Update();
    vtkPolyData* s = g->GetOutput();
    ASSERT_EQ(s->GetNumberOfPoints(), 41 * 21 * 5);
    ASSERT_EQ(s->GetNumberOfVerts(), 1);
    const auto ponto = [&](int i, int j, int k) {
        std::array<double, 3> p;
        s->GetPoint(((k * 21) + (j + 10)) * 41 + (i + 20), p.data());
        return p;
    };
    for (int k = 0; k < 5; ++k) {
        const auto centro = ponto(0, 0, k);
        EXPECT_NEAR(centro[0], 5, 1e-3) << k;
        EXPECT_NEAR(centro[1], k, 1e-2) << k;
        EXPECT_NEAR(centro[2], 30, 1e-9) << k;
        // T = +y, Normal = -z: lateral T x N = -x.
        const auto esquerda = ponto(-20, 0, k), direita = ponto(20, 0, k);
        EXPECT_NEAR(esquerda[0] - direita[0], 10, 1e-3);
        EXPECT_NEAR(direita[0], 5 - 5, 1e-3);
        const auto abaixo = ponto(0, 10, k), acima = ponto(0, -10, k);
        EXPECT_NEAR(abaixo[2], 30 - 2.5, 1e-9);
        EXPECT_NEAR(acima[2], 30 + 2.5, 1e-9);
    }
    // The one cell lists every point in creation order.
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    s->GetVerts()->InitTraversal();
    ASSERT_TRUE(s->GetVerts()->GetNextCell(n, ids));
    ASSERT_EQ(n, s->GetNumberOfPoints());
    for (vtkIdType i = 0; i < n; ++i) ASSERT_EQ(ids[i], i);
}

TEST(SplineToGrid, TheOffsetAndALaterRunOnAShorterCurve) {
    vtkNew<vtkSplineToGrid> g;
    g->SetInputData(curva({{{0, 0, 0}}, {{50, 0, 0}}, {{100, 0, 0}}}));
    g->SetOutputExtent(0, 0, 0, 0, 0, 0);
    g->SetZOffset(12.5);
    g->Update();
    ASSERT_EQ(g->GetOutput()->GetNumberOfPoints(), 1);
    double p[3];
    g->GetOutput()->GetPoint(0, p);
    EXPECT_NEAR(p[0], 12.5, 1e-2);
    EXPECT_NEAR(p[1], 0, 1e-9);

    // The slice count of the first run stays for a shorter curve.
    vtkNew<vtkSplineToGrid> h;
    h->SetInputData(curva({{{0, 0, 0}}, {{40, 0, 0}}}));
    h->Update();
    EXPECT_EQ(extentZ(h), 40);
    h->SetInputData(curva({{{0, 0, 0}}, {{10, 0, 0}}}));
    h->Update();
    EXPECT_EQ(extentZ(h), 40);
    // Set again, the extent counts from the curve once more.
    h->SetOutputExtent(0, -1, 0, -1, 0, -1);
    h->Update();
    EXPECT_EQ(extentZ(h), 10);
}

TEST(SplineToGrid, TheSettersChangeTheFilterOnlyWhenAComponentDiffers) {
    vtkNew<vtkSplineToGrid> g;
    const auto mudou = [&](const std::function<void()>& f) {
        const vtkMTimeType antes = g->GetMTime();
        f();
        return g->GetMTime() != antes;
    };
    EXPECT_FALSE(mudou([&] { g->SetOutputExtent(0, -1, 0, -1, 0, -1); }));
    EXPECT_TRUE(mudou([&] { g->SetOutputExtent(0, -1, 0, -1, 0, 5); }));
    const int e[6] = {0, -1, 0, -1, 0, 5};
    EXPECT_FALSE(mudou([&] { g->SetOutputExtent(e); }));
    EXPECT_FALSE(mudou([&] { g->SetOutputSpacing(1, 1, 1); }));
    EXPECT_TRUE(mudou([&] { g->SetOutputSpacing(1, 1, 2); }));
    const double n[3] = {0, 0, -1};
    EXPECT_FALSE(mudou([&] { g->SetNormal(n); }));
    EXPECT_TRUE(mudou([&] { g->SetNormal(0, 1, 0); }));
    EXPECT_FALSE(mudou([&] { g->SetZOffset(0); }));
    EXPECT_TRUE(mudou([&] { g->SetZOffset(3); }));
    double a, b, c;
    g->GetNormal(a, b, c);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(g->GetNormal()[1], 1);
    g->GetOutputSpacing(a, b, c);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(g->GetZOffset(), 3);
    int x0, x1, y0, y1, z0, z1;
    g->GetOutputExtent(x0, x1, y0, y1, z0, z1);
    EXPECT_EQ(z1, 5);
}

// One point, two equal points, an empty input and a grid too large for a
// vtkIdType: an empty output, one error, and the run still succeeds.
TEST(SplineToGrid, BadInputGivesAnEmptyOutputAndOneError) {
    const int grande = std::numeric_limits<int>::max() - 1;
    const struct {
        const char* nome;
        vtkSmartPointer<vtkPolyData> entrada;
        int extensao[6];
    } casos[] = {
        {"one point", curva({{{1, 2, 3}}}), {0, 0, 0, 0, 0, 0}},
        {"zero length", curva({{{1, 2, 3}}, {{1, 2, 3}}}), {0, 0, 0, 0, 0, 0}},
        {"no points", vtkSmartPointer<vtkPolyData>::New(), {0, 0, 0, 0, 0, 0}},
        {"overflow", curva({{{0, 0, 0}}, {{10, 0, 0}}}), {0, grande, 0, grande, 0, grande}},
    };
    for (const auto& c : casos) {
        vtkNew<vtkSplineToGrid> g;
        g->SetInputData(c.entrada);
        g->SetOutputExtent(c.extensao);
        int resultado = 0;
        EXPECT_EQ(errosDurante(g, [&] { resultado = g->GetExecutive()->Update(); }), 1) << c.nome;
        EXPECT_EQ(resultado, 1) << c.nome;
        EXPECT_EQ(g->GetOutput()->GetNumberOfPoints(), 0) << c.nome;
        EXPECT_EQ(g->GetOutput()->GetNumberOfCells(), 0) << c.nome;
    }
}

TEST(SplineToGrid, PrintSelfNamesEveryMember) {
    vtkNew<vtkSplineToGrid> g;
    g->SetOutputExtent(-3, 3, -2, 2, 0, 7);
    g->SetZOffset(12.5);
    std::ostringstream s;
    g->Print(s);
    const std::string t = s.str();
    for (const char* m : {"Spline: ", "OutputExtent: (-3, 3, -2, 2, 0, 7)", "OutputSpacing: (1, 1, 1)",
                          "CurveLength: ", "ZOffset: 12.5", "Normal: (0, 0, -1)"})
        EXPECT_NE(t.find(m), std::string::npos) << m;
    EXPECT_STREQ(g->GetClassName(), "vtkSplineToGrid");
    EXPECT_TRUE(g->IsA("vtkPolyDataAlgorithm"));
    EXPECT_EQ(vtkSplineToGrid::SafeDownCast(g.Get()), g.Get());
    vtkSmartPointer<vtkSplineToGrid> outro;
    outro.TakeReference(g->NewInstance());
    EXPECT_TRUE(outro);
}

// A tube of 1000 (radius 2 mm) along a half circle in the plane z = 20 of a
// volume of 0: the grid's cross-sections, probed, show the tube at their
// centre and nothing 6 mm aside, all along the arch.
TEST(SplineToGrid, ProbingAPhantomArchGivesItsCrossSections) {
    constexpr double kCentro[2] = {40, 20}, kRaio = 25, kAltura = 20;
    vtkNew<vtkImageData> volume;
    volume->SetDimensions(80, 60, 40);
    volume->AllocateScalars(VTK_SHORT, 1);
    auto* v = static_cast<short*>(volume->GetScalarPointer());
    for (int z = 0; z < 40; ++z)
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) {
                const double r = std::hypot(x - kCentro[0], y - kCentro[1]);
                const bool tubo = y >= kCentro[1] - 1 && std::hypot(r - kRaio, z - kAltura) <= 2;
                *v++ = tubo ? 1000 : 0;
            }
    auto arco = vtkSmartPointer<vtkPoints>::New();
    for (int i = 0; i <= 12; ++i) {
        const double a = vtkMath::Pi() * i / 12;
        arco->InsertNextPoint(kCentro[0] + kRaio * std::cos(a), kCentro[1] + kRaio * std::sin(a), kAltura);
    }
    vtkNew<vtkPolyData> curvaArco;
    curvaArco->SetPoints(arco);
    vtkNew<vtkSplineToGrid> g;
    g->SetInputData(curvaArco);
    g->SetOutputExtent(-12, 12, -6, 6, 0, -1);
    g->SetOutputSpacing(0.5, 0.5, 4);
    vtkNew<vtkProbeFilter> sonda;
    sonda->SetInputConnection(g->GetOutputPort());
    sonda->SetSourceData(volume);
    sonda->Update();
    const int nx = 25, ny = 13, nz = extentZ(g) + 1;
    ASSERT_GE(nz, 15);
    vtkDataArray* valores = sonda->GetOutput()->GetPointData()->GetScalars();
    ASSERT_TRUE(valores);
    ASSERT_EQ(valores->GetNumberOfTuples(), nx * ny * nz);
    const auto valor = [&](int i, int j, int k) { return valores->GetTuple1((k * ny + j + 6) * nx + i + 12); };
    // The slices whose centre lies on the arch (the last ones may run past
    // the curve's end, where the spline keeps its last point).
    for (int k = 1; k < nz - 1; ++k) {
        EXPECT_EQ(valor(0, 0, k), 1000) << k;
        EXPECT_EQ(valor(12, 0, k), 0) << k;
        EXPECT_EQ(valor(-12, 0, k), 0) << k;
        EXPECT_EQ(valor(0, 6, k), 0) << k;
    }
}

TEST(SplineToGrid, TheLibraryExportsTheFilterAlone) {
    const QSet<QString> nomes = ozra::teste::nomesExportados(QStringLiteral(OZRA_SPLINE_GRID_BIBLIOTECA));
    for (const QString& n : nomes) EXPECT_TRUE(n.startsWith(QLatin1String("vtkSplineToGrid::"))) << n.toStdString();
    for (const char* f : {"New",
                          "vtkSplineToGrid",
                          "~vtkSplineToGrid",
                          "RequestData",
                          "FillInputPortInformation",
                          "PrintSelf",
                          "SetOutputExtent",
                          "GetOutputExtent",
                          "SetOutputSpacing",
                          "GetOutputSpacing",
                          "SetNormal",
                          "GetNormal",
                          "SetZOffset",
                          "GetZOffset",
                          "IsA",
                          "IsTypeOf",
                          "SafeDownCast",
                          "NewInstance",
                          "NewInstanceInternal",
                          "GetNumberOfGenerationsFromBase",
                          "GetNumberOfGenerationsFromBaseType",
                          "GetClassNameInternal"})
        EXPECT_TRUE(nomes.contains(QStringLiteral("vtkSplineToGrid::") + QLatin1String(f))) << f;
}
