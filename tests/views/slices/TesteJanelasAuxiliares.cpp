// The auxiliary slice windows of the panoramic controller (setting "Teste"
// "S"): the float reslice through the 5-slice slab, the median and the
// unsharp mask computed here, the plane a normal turns the slice to, a
// second build that keeps the window's renderer, style and overlay, three
// windows showing each other's planes with the overlay's dots, and what the
// panes' windows get back when the controller goes.
#include "ApoioJanelas.h"
#include "EstudoVistas.h"
#include "views/slices/CGravuras.h"
#include "views/slices/CNovoInteractor.h"
#include "views/slices/JanelaAuxiliar.h"
#include "views/slices/PanControle.h"

#include <vtkActor.h>
#include <vtkContextActor.h>
#include <vtkContextScene.h>
#include <vtkDataArray.h>
#include <vtkImageReslice.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkMatrix4x4.h>
#include <vtkPlane.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRendererCollection.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace ozra::teste;

namespace {

/// A textured phantom: every voxel holds a value of its own (int16), so
/// each filter changes what it shows.
vtkSmartPointer<vtkImageData> textura() {
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(32, 32, 32);
    im->AllocateScalars(VTK_SHORT, 1);
    auto* v = static_cast<short*>(im->GetScalarPointer());
    for (int z = 0; z < 32; ++z)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) *v++ = static_cast<short>((x * 37 + y * 91 + z * 53) % 200 * 10);
    return im;
}

/// A window built on an offscreen window of its own for `tipo`.
struct Auxiliar {
    QCoreApplication* app = aplicacao();
    vtkSmartPointer<vtkImageData> imagem = textura();
    vtkSmartPointer<vtkRenderWindow> janela = janelaForaDaTela(96, 96);
    JanelaAuxiliar j;
    explicit Auxiliar(int tipo = 3) {
        j.imagem = imagem;
        j.janelaRender = janela;
        j.montar(tipo);
    }
    /// What the mapper shows, as floats, x fastest.
    std::vector<float> mostrado() const {
        vtkImageData* s = vtkImageData::SafeDownCast(j.mapeador->GetInputDataObject(0, 0));
        EXPECT_TRUE(s);
        if (!s) return {};
        EXPECT_EQ(s->GetScalarType(), VTK_FLOAT);
        vtkDataArray* a = s->GetPointData()->GetScalars();
        std::vector<float> r(static_cast<std::size_t>(a->GetNumberOfTuples()));
        for (vtkIdType i = 0; i < a->GetNumberOfTuples(); ++i) r[static_cast<std::size_t>(i)] = float(a->GetTuple1(i));
        return r;
    }
    /// The reslice's own output, as floats.
    std::vector<float> cortado(int* d) const {
        vtkImageData* s = j.reslice->GetOutput();
        s->GetDimensions(d);
        vtkDataArray* a = s->GetPointData()->GetScalars();
        std::vector<float> r(static_cast<std::size_t>(a->GetNumberOfTuples()));
        for (vtkIdType i = 0; i < a->GetNumberOfTuples(); ++i) r[static_cast<std::size_t>(i)] = float(a->GetTuple1(i));
        return r;
    }
};

}  // namespace

// (0, 0, 0) shows the float reslice; median 3 its 3 x 3 median; the
// unsharp mask float + n (float - blur) with the blur computed here.
TEST(JanelasAuxiliares, TheFilterChainOfTheReslice) {
    Auxiliar a;
    int d[3];
    const std::vector<float> f = a.cortado(d);
    ASSERT_GT(d[0], 8);
    ASSERT_EQ(d[2], 1);
    EXPECT_EQ(a.j.reslice->GetSlabNumberOfSlices(), 5);
    EXPECT_EQ(a.j.reslice->GetOutputDimensionality(), 2);
    EXPECT_EQ(a.mostrado(), f);
    const auto em = [&](const std::vector<float>& v, int x, int y) { return v[std::size_t(y * d[0] + x)]; };

    a.j.aplicarFiltro(3, 0, 0);
    std::vector<float> m = a.mostrado();
    for (int y = 1; y < d[1] - 1; ++y)
        for (int x = 1; x < d[0] - 1; ++x) {
            std::vector<float> viz;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) viz.push_back(em(f, x + dx, y + dy));
            std::nth_element(viz.begin(), viz.begin() + 4, viz.end());
            ASSERT_FLOAT_EQ(em(m, x, y), viz[4]) << x << " " << y;
        }

    // Radius factor 2 with a deviation of 0.8: a 3-tap kernel per axis.
    const double n = 1.5;
    a.j.aplicarFiltro(0, n, 2);
    m = a.mostrado();
    const double w1 = std::exp(-1 / (2 * 0.64)), soma = 1 + 2 * w1;
    const double k[3] = {w1 / soma, 1 / soma, w1 / soma};
    for (int y = 1; y < d[1] - 1; ++y)
        for (int x = 1; x < d[0] - 1; ++x) {
            double blur = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) blur += k[dx + 1] * k[dy + 1] * em(f, x + dx, y + dy);
            const double esperado = em(f, x, y) + n * (em(f, x, y) - blur);
            ASSERT_NEAR(em(m, x, y), esperado, 1e-2 * std::max(1.0, std::abs(esperado))) << x << " " << y;
        }
    EXPECT_EQ(a.j.mediana, 0);
    EXPECT_EQ(a.j.nitidez, n);
    EXPECT_EQ(a.j.raio, 2);
}

// The build's axes by type, and a plane of normal (1, 0, 0) turning the
// slice with the auxiliary axis (0, 1, 0): X = (0, 0, 1), Y = (0, -1, 0).
TEST(JanelasAuxiliares, TheSliceAxesByTypeAndByPlane) {
    const struct {
        int tipo;
        double x[3], y[3], n[3], origem[3];
    } casos[] = {{1, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, 15.5, 0}},
                 {2, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {15.5, 0, 0}},
                 {3, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 15.5}}};
    for (const auto& c : casos) {
        Auxiliar a(c.tipo);
        vtkMatrix4x4* m = a.j.reslice->GetResliceAxes();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(m->GetElement(i, 0), c.x[i]) << c.tipo;
            EXPECT_EQ(m->GetElement(i, 1), c.y[i]) << c.tipo;
            EXPECT_EQ(m->GetElement(i, 2), c.n[i]) << c.tipo;
            EXPECT_EQ(m->GetElement(i, 3), c.origem[i]) << c.tipo;
        }
    }
    Auxiliar a;
    auto p = vtkSmartPointer<vtkPlane>::New();
    p->SetNormal(2, 0, 0);
    p->SetOrigin(10, 11, 12);
    a.j.reslicePorPlano(p);
    vtkMatrix4x4* m = a.j.reslice->GetResliceAxes();
    const double x[3] = {0, 0, 1}, y[3] = {0, -1, 0}, n[3] = {1, 0, 0}, o[3] = {10, 11, 12};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(m->GetElement(i, 0), x[i], 1e-12);
        EXPECT_NEAR(m->GetElement(i, 1), y[i], 1e-12);
        EXPECT_NEAR(m->GetElement(i, 2), n[i], 1e-12);
        EXPECT_EQ(m->GetElement(i, 3), o[i]);
        EXPECT_EQ(a.j.plano()->GetOrigin()[i], o[i]);
    }
    a.j.reslicePorPlano(nullptr);
    EXPECT_EQ(a.j.reslice->GetResliceAxes()->GetElement(0, 3), 10);
}

// A second build on the same window keeps renderer, style and overlay and
// shows one new slice.
TEST(JanelasAuxiliares, ASecondBuildKeepsRendererStyleAndOverlay) {
    Auxiliar a(1);
    vtkRenderer* r = a.j.renderizador;
    vtkInteractorObserver* estilo = a.j.getEstilo();
    CGravuras* sobreposicao = a.j.sobreposicao;
    vtkImageReslice* reslice = a.j.reslice;
    vtkImageResliceMapper* mapeador = a.j.mapeador;
    vtkImageSlice* fatia = a.j.getFatia();
    EXPECT_TRUE(CNovoInteractor::SafeDownCast(a.janela->GetInteractor()->GetInteractorStyle()));
    EXPECT_STREQ(estilo->GetClassName(), "CNovoInteractor");
    a.j.montar(2);
    EXPECT_EQ(a.j.renderizador, r);
    EXPECT_EQ(a.j.getEstilo(), estilo);
    EXPECT_EQ(a.j.sobreposicao, sobreposicao);
    EXPECT_NE(a.j.reslice.Get(), reslice);
    EXPECT_NE(a.j.mapeador.Get(), mapeador);
    EXPECT_NE(a.j.getFatia(), fatia);
    EXPECT_EQ(a.janela->GetRenderers()->GetNumberOfItems(), 1);
    int fatias = 0;
    vtkPropCollection* props = r->GetViewProps();
    for (int i = 0; i < props->GetNumberOfItems(); ++i)
        if (vtkImageSlice::SafeDownCast(props->GetItemAsObject(i))) ++fatias;
    EXPECT_EQ(fatias, 1);
    EXPECT_EQ(a.j.tipo, 2);
}

// "Teste" "S": three windows on the coronal, sagittal and axial panes each
// show the other two planes (red, green) and their own (blue), and every
// window's overlay dots the three planes; the axial one carries the
// panoramic's position marks. When the controller goes, the panes' windows
// lose its renderers and get their own styles back.
TEST(JanelasAuxiliares, ThreeWindowsShowEachOthersPlanesAndGoWithTheController) {
    EstudoVistas e({}, 96);
    QList<vtkSmartPointer<vtkRenderWindow>> panes;
    QList<vtkSmartPointer<vtkInteractorObserver>> estilos;
    for (int i = 0; i < 3; ++i) {
        panes << janelaForaDaTela(96, 96);
        estilos << vtkSmartPointer<vtkInteractorStyleTrackballCamera>::New();
        panes.last()->GetInteractor()->SetInteractorStyle(estilos.last());
    }
    auto pan = std::make_unique<PanControle>(&e.estudo);
    {
        // Without windows the overlay draws nothing.
        auto g = vtkSmartPointer<CGravuras>::New();
        g->controlador = pan.get();
        auto r = vtkSmartPointer<vtkRenderer>::New();
        g->renderizador = r;
        auto ator = vtkSmartPointer<vtkContextActor>::New();
        ator->GetScene()->AddItem(g);
        r->AddActor(ator);
        panes[0]->AddRenderer(r);
        panes[0]->Render();
        EXPECT_EQ(g->pontosPintados, 0);
        panes[0]->RemoveRenderer(r);
    }
    for (int t = 1; t <= 3; ++t) pan->criarJanelaAuxiliar(panes[t - 1], t);
    pan->ligarJanelasAuxiliares();
    const QList<JanelaAuxiliar*> js = pan->janelasAuxiliares();
    ASSERT_EQ(js.size(), 3);
    EXPECT_EQ(js[0]->imagem, e.estudo.imagemAtual());
    EXPECT_EQ(pan->rendererAxial.Get(), js[2]->renderizador.Get());
    EXPECT_TRUE(pan->atorContextoAxial);
    const int outros[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    for (int i = 0; i < 3; ++i) {
        JanelaAuxiliar* j = js[i];
        ASSERT_TRUE(j->fontePlano1 && j->fontePlano2 && j->fontePlano3) << i;
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(j->fontePlano1->GetCenter()[c], js[outros[i][0]]->plano()->GetOrigin()[c]);
            EXPECT_EQ(j->fontePlano2->GetCenter()[c], js[outros[i][1]]->plano()->GetOrigin()[c]);
        }
        const double cores[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(j->atorPlano(k));
            EXPECT_EQ(j->atorPlano(k)->GetProperty()->GetOpacity(), 0.5);
            for (int c = 0; c < 3; ++c) EXPECT_EQ(j->atorPlano(k)->GetProperty()->GetColor()[c], cores[k][c]);
        }
        panes[i]->Render();
        EXPECT_EQ(j->sobreposicao->pontosPintados, 9) << i;
        salvarJanela(quadro(panes[i]), QStringLiteral("auxiliar-%1.png").arg(i + 1));
    }
    // A plane handed to window 2 turns it; a later link follows it.
    auto plano = vtkSmartPointer<vtkPlane>::New();
    plano->SetOrigin(20, 20, 20);
    plano->SetNormal(0, 1, 0);
    pan->aplicarAuxiliar(2, plano);
    pan->aplicarAuxiliar(7, plano);
    EXPECT_EQ(js[1]->plano()->GetOrigin()[0], 20);
    pan->ligarJanelasAuxiliares();
    EXPECT_EQ(js[0]->fontePlano1->GetCenter()[0], 20);
    EXPECT_EQ(js[1]->fontePlano3->GetCenter()[0], 20);
    pan->aplicarParametrosAuxiliares(3, 0, 0);
    for (JanelaAuxiliar* j : js) EXPECT_EQ(j->mediana, 3);

    pan.reset();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(panes[i]->GetRenderers()->GetNumberOfItems(), 0) << i;
        EXPECT_EQ(panes[i]->GetInteractor()->GetInteractorStyle(), estilos[i].Get()) << i;
        panes[i]->Render();
    }
}
