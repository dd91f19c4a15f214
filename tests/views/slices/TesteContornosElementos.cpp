// Mesh elements as their sections in the slice views: a box model cut by
// each main plane shows as an outline of its colour where the box crosses
// the plane, follows the plane and the model's placement, hides with the
// model and leaves with it.

#include "EstudoVistas.h"

#include "stores/CAtor.h"

#include <vtkActor.h>
#include <vtkCubeSource.h>
#include <vtkCutter.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

using namespace ozra::teste;

namespace {

/// A magenta box model over [10, 30] x [20, 40] x [25, 45] mm (a colour
/// that neither the phantom nor the overlay's guides use).
vtkSmartPointer<vtkActor> caixa() {
    auto fonte = vtkSmartPointer<vtkCubeSource>::New();
    fonte->SetBounds(10, 30, 20, 40, 25, 45);
    auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    mapper->SetInputConnection(fonte->GetOutputPort());
    auto ator = vtkSmartPointer<vtkActor>::New();
    ator->SetMapper(mapper);
    ator->GetProperty()->SetColor(1, 0, 1);
    return ator;
}

/// Magenta pixels of the view's frame.
int magentas(CCorte2d* v) {
    v->renderizar();
    vtkSmartPointer<vtkImageData> q = quadro(v->janela);
    int dims[3];
    q->GetDimensions(dims);
    int n = 0;
    for (int y = 0; y < dims[1]; ++y)
        for (int x = 0; x < dims[0]; ++x) {
            const auto* p = static_cast<const unsigned char*>(q->GetScalarPointer(x, y, 0));
            if (p[0] > 120 && p[1] < 60 && p[2] > 120) ++n;
        }
    return n;
}

/// The bounds of the section shown in view v (0 coronal, 1 sagittal, 2 axial).
bool limitesSecao(const CAtor* a, int triplo, int v, double b[6]) {
    auto* ator = vtkActor::SafeDownCast(a->propsVista[CAtor::slotTriplo(triplo) + v]);
    if (!ator) return false;
    ator->GetMapper()->Update();
    auto* secao = vtkPolyData::SafeDownCast(ator->GetMapper()->GetInputDataObject(0, 0));
    if (!secao || secao->GetNumberOfPoints() == 0) return false;
    secao->GetBounds(b);
    return true;
}

TEST(ContornosElementos, AModelShowsAsItsSectionInEachMainViewAndFollowsThePlanes) {
    EstudoVistas e({1, 2, 3}, 160);
    vtkSmartPointer<vtkActor> modelo = caixa();
    CAtor* a = e.estudo.elementos->adicionarAtor(modelo, QStringLiteral("caixa.stl"), 0, 0, 17, true);
    ASSERT_TRUE(a);
    a->opacidade = 1;
    e.cortes->moverCortes(20, 30, 35);
    for (CCorte2d* v : {e.cortes->coronal, e.cortes->sagital, e.cortes->axial}) v->resetarCamera();
    e.cortes->renderizarCortes();
    // Each view: the section lies in its plane, across the box's extent.
    const struct {
        CCorte2d* vista;
        int eixo;
        double plano;
    } vistas[] = {{e.cortes->coronal, 1, 30}, {e.cortes->sagital, 0, 20}, {e.cortes->axial, 2, 35}};
    const double caixaB[6] = {10, 30, 20, 40, 25, 45};
    for (int v = 0; v < 3; ++v) {
        SCOPED_TRACE(v);
        double b[6];
        ASSERT_TRUE(limitesSecao(a, 20, v, b));
        const int eixo = vistas[v].eixo;
        EXPECT_NEAR(b[2 * eixo], vistas[v].plano, 1e-6);
        EXPECT_NEAR(b[2 * eixo + 1], vistas[v].plano, 1e-6);
        for (int k = 0; k < 3; ++k)
            if (k != eixo) {
                EXPECT_NEAR(b[2 * k], caixaB[2 * k], 1e-6) << k;
                EXPECT_NEAR(b[2 * k + 1], caixaB[2 * k + 1], 1e-6) << k;
            }
        auto* ator = vtkActor::SafeDownCast(a->propsVista[CAtor::slotTriplo(20) + v]);
        EXPECT_NEAR(ator->GetProperty()->GetOpacity(), 0.65, 1e-12);
        EXPECT_EQ(ator->GetProperty()->GetLineWidth(), 2);
        EXPECT_FALSE(ator->GetPickable());
        // The outline is drawn in the model's colour over the grey phantom.
        EXPECT_GT(magentas(vistas[v].vista), 20);
    }
    salvarCaptura(quadro(e.cortes->axial->janela), QStringLiteral("contorno_axial.png"));
    // The axial plane leaves the box: nothing is shown there.
    e.cortes->moverCortes(20, 30, 55);
    e.cortes->renderizarCortes();
    double b[6];
    EXPECT_FALSE(limitesSecao(a, 20, 2, b));
    EXPECT_EQ(magentas(e.cortes->axial), 0);
    // The model moves 5 mm along x: its section follows.
    e.cortes->moverCortes(20, 30, 35);
    auto t = vtkSmartPointer<vtkTransform>::New();
    t->Translate(5, 0, 0);
    modelo->SetUserTransform(t);
    e.cortes->renderizarCortes();
    ASSERT_TRUE(limitesSecao(a, 20, 2, b));
    EXPECT_NEAR(b[0], 15, 1e-6);
    EXPECT_NEAR(b[1], 35, 1e-6);
    // Hidden with the model, gone with it.
    const int i = e.estudo.elementos->elementos.indexOf(a);
    ASSERT_GE(i, 0);
    e.estudo.elementos->ocultar(i);
    e.cortes->renderizarCortes();
    EXPECT_EQ(magentas(e.cortes->axial), 0);
    e.estudo.elementos->mostrar(i);
    e.cortes->renderizarCortes();
    EXPECT_GT(magentas(e.cortes->axial), 20);
    vtkProp* secaoAxial = a->propsVista[CAtor::slotTriplo(20) + 2];
    e.estudo.elementos->removerAtores(i);
    EXPECT_FALSE(e.cortes->axial->renderer->HasViewProp(secaoAxial));
}

TEST(ContornosElementos, GuidesAreYellowAndOpacityIsClampedAndEmptyMeshesShowNothing) {
    EstudoVistas e({1, 2, 3}, 64);
    const struct {
        int tipo;
        bool contorno;
        double opacidade, esperada;
        int triplo;
        double verde;
    } casos[] = {{15, false, 1.0, 0.65, 12, 1.0}, {0, true, 0.2, 0.45, 20, 0.0}, {17, false, 3.0, 0.9, 20, 0.0}};
    CAtor* ultimo = nullptr;
    for (const auto& k : casos) {
        SCOPED_TRACE(k.tipo);
        CAtor* a = e.estudo.elementos->adicionarAtor(caixa(), QStringLiteral("m"), 0, 0, 0, true);
        a->tipo = k.tipo;
        a->contorno = k.contorno;
        a->opacidade = k.opacidade;
        e.cortes->moverCortes(20, 30, 35);
        e.cortes->renderizarCortes();
        auto* ator = vtkActor::SafeDownCast(a->propsVista[CAtor::slotTriplo(k.triplo) + 2]);
        ASSERT_TRUE(ator);
        EXPECT_NEAR(ator->GetProperty()->GetOpacity(), k.esperada, 1e-12);
        EXPECT_DOUBLE_EQ(ator->GetProperty()->GetColor()[0], 1.0);
        EXPECT_DOUBLE_EQ(ator->GetProperty()->GetColor()[1], k.verde);
        ultimo = a;
    }
    // An element without the outline flag and of another kind has none.
    CAtor* sem = e.estudo.elementos->adicionarAtor(caixa(), QStringLiteral("n"), 0, 0, 3, true);
    e.cortes->renderizarCortes();
    for (vtkProp* p : sem->propsVista) EXPECT_EQ(p, nullptr);
    // A mesh that is emptied takes its outlines out of the views.
    auto vazio = vtkSmartPointer<vtkPolyDataMapper>::New();
    vazio->SetInputData(vtkSmartPointer<vtkPolyData>::New());
    CAtor* a = ultimo;
    vtkProp* antes = a->propsVista[CAtor::slotTriplo(20) + 2];
    ASSERT_TRUE(antes);
    a->ator->SetMapper(vazio);
    e.cortes->renderizarCortes();
    EXPECT_EQ(a->propsVista[CAtor::slotTriplo(20) + 2], nullptr);
    EXPECT_FALSE(e.cortes->axial->renderer->HasViewProp(antes));
}

}  // namespace
