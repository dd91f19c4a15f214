/*
 * Shows one cut of a volume through a VTK chain: reslice, cast to float, optional median and
 * unsharp mask, then the slice mapper. montar creates the chain and reads imagem, janelaRender and
 * controlador, so these are set before it runs. It shares filtrar with aplicarFiltro and
 * reslicePorPlano; that step rebuilds everything between reslice and mapper from the stored filter
 * parameters. planoAtual links the last two jobs: reslicePorPlano writes the cut's plane into it
 * and mostrarPlanos places the blue rectangle from it.
 */
#include "views/slices/JanelaAuxiliar.h"

#include "views/slices/CGravuras.h"
#include "views/slices/CNovoInteractor.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkContextActor.h>
#include <vtkContextScene.h>
#include <vtkImageCast.h>
#include <vtkImageData.h>
#include <vtkImageGaussianSmooth.h>
#include <vtkImageMathematics.h>
#include <vtkImageMedian3D.h>
#include <vtkImageProperty.h>
#include <vtkImageReslice.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkMath.h>
#include <vtkPlane.h>
#include <vtkPlaneSource.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <cmath>

namespace {
/// Slices averaged by the reslice's slab.
constexpr int kFatiasSlab = 5;
// Grey ramp of the slice: level minus and plus half the window, so values from -1593.5 (black) to
// 2725.5 (white) are told apart.
constexpr double kJanela = 4319, kNivel = 566;
/// Standard deviation (pixels) of the unsharp mask's blur in x and y.
constexpr double kDesvioBlur = 0.8;
/// Side in mm of the plane rectangles, and their resolution.
constexpr double kLadoPlano = 100;
constexpr int kResolucaoPlano[2] = {300, 400};
}  // namespace

JanelaAuxiliar::JanelaAuxiliar() = default;

JanelaAuxiliar::~JanelaAuxiliar() {
    // The pane's window outlives the controller: it keeps nothing of this
    // window, and its own style comes back.
    if (sobreposicao) sobreposicao->controlador = nullptr;
    // Only a style that is still this window's is replaced; one installed by others in the
    // meantime stays.
    if (m_interactor && m_estilo && m_interactor->GetInteractorStyle() == m_estilo)
        m_interactor->SetInteractorStyle(m_estiloAnterior);
    if (janelaRender && renderizador) janelaRender->RemoveRenderer(renderizador);
}

vtkInteractorObserver* JanelaAuxiliar::getEstilo() const {
    return m_estilo;
}

// Null before montar, and each montar makes a new slice, so a kept pointer does not outlast the
// next build.
vtkImageSlice* JanelaAuxiliar::getFatia() const {
    return m_fatia;
}

vtkActor* JanelaAuxiliar::atorPlano(int i) const {
    return i >= 0 && i < 3 ? m_atoresPlano[i].Get() : nullptr;
}

void JanelaAuxiliar::montar(int t) {
    tipo = t;
    if (!janelaRender) {
        m_janelaPropria = vtkSmartPointer<vtkRenderWindow>::New();
        janelaRender = m_janelaPropria;
    }
    // Done on the first build only. The overlay gets its copy of controlador here, so a controller
    // assigned later does not reach it.
    if (!renderizador) {
        renderizador = vtkSmartPointer<vtkRenderer>::New();
        janelaRender->AddRenderer(renderizador);
        if (!janelaRender->GetInteractor()) {
            auto novo = vtkSmartPointer<vtkRenderWindowInteractor>::New();
            // SetRenderWindow also registers the interactor with the window, which keeps it alive
            // after `novo` goes out of scope.
            novo->SetRenderWindow(janelaRender);
        }
        m_interactor = janelaRender->GetInteractor();
        m_estiloAnterior = m_interactor->GetInteractorStyle();
        m_estilo = vtkSmartPointer<CNovoInteractor>::New();
        m_interactor->SetInteractorStyle(m_estilo);
        auto overlay = vtkSmartPointer<CGravuras>::New();
        overlay->renderizador = renderizador;
        overlay->controlador = controlador;
        sobreposicao = overlay;
        m_atorContexto = vtkSmartPointer<vtkContextActor>::New();
        m_atorContexto->GetScene()->AddItem(overlay);
        renderizador->AddActor(m_atorContexto);
    }

    reslice = vtkSmartPointer<vtkImageReslice>::New();
    reslice->SetInputData(imagem);
    reslice->SetOutputDimensionality(2);
    reslice->SetSlabNumberOfSlices(kFatiasSlab);
    reslice->SetInterpolationModeToCubic();
    double l[6] = {0, 0, 0, 0, 0, 0};
    if (imagem) imagem->GetBounds(l);
    if (tipo == 1) {
        // The nine numbers are the output's x axis, y axis and normal in world axes. Here output x
        // runs along world x, output y along world z, and the normal is their cross product (0,
        // -1, 0).
        reslice->SetResliceAxesDirectionCosines(1, 0, 0, 0, 0, 1, 0, -1, 0);
        reslice->SetResliceAxesOrigin(0, (l[0] + l[1]) / 2, 0);
    } else if (tipo == 2) {
        reslice->SetResliceAxesDirectionCosines(0, 1, 0, 0, 0, 1, 1, 0, 0);
        reslice->SetResliceAxesOrigin((l[2] + l[3]) / 2, 0, 0);
    } else {
        reslice->SetResliceAxesDirectionCosines(1, 0, 0, 0, 1, 0, 0, 0, 1);
        reslice->SetResliceAxesOrigin(0, 0, (l[4] + l[5]) / 2);
    }
    if (imagem) reslice->Update();

    // A second build replaces the slice it showed.
    if (m_fatia) renderizador->RemoveViewProp(m_fatia);
    mapeador = vtkSmartPointer<vtkImageResliceMapper>::New();
    // Each build starts unfiltered. The zeroes must come before filtrar, which reads them; a
    // filter wanted on the new slice is applied again with aplicarFiltro.
    mediana = nitidez = raio = 0;
    if (imagem) filtrar();
    m_fatia = vtkSmartPointer<vtkImageSlice>::New();
    m_fatia->SetMapper(mapeador);
    m_fatia->GetProperty()->SetColorWindow(kJanela);
    m_fatia->GetProperty()->SetColorLevel(kNivel);
    m_fatia->SetVisibility(imagem != nullptr);
    renderizador->AddViewProp(m_fatia);
    renderizador->SetBackground(0.1, 0.1, 0.1);

    vtkCamera* c = renderizador->GetActiveCamera();
    c->SetFocalPoint(0, 0, 0);
    // From z = -1 with -y as up, output x still points right on the screen but output y points
    // down. The axial view, from z = +1, has x right and y up.
    if (tipo == 1 || tipo == 2) {
        c->SetPosition(0, 0, -1);
        c->SetViewUp(0, -1, 0);
    } else {
        c->SetPosition(0, 0, 1);
        c->SetViewUp(0, 1, 0);
    }
    c->ComputeViewPlaneNormal();
    c->ParallelProjectionOn();
    // Fits the visible props and keeps the viewing direction, so the unit distances above only
    // choose the side the camera looks from.
    renderizador->ResetCamera();
    janelaRender->Render();
}

void JanelaAuxiliar::filtrar() {
    if (!reslice || !mapeador || !imagem) return;
    // Float keeps the negative values that the subtraction below yields, and gives the image maths
    // inputs of one scalar type.
    auto real = vtkSmartPointer<vtkImageCast>::New();
    real->SetInputConnection(reslice->GetOutputPort());
    real->SetOutputScalarTypeToFloat();
    real->Update();
    vtkSmartPointer<vtkAlgorithm> ultimo = real;
    vtkSmartPointer<vtkImageMedian3D> med;
    if (mediana != 0) {
        med = vtkSmartPointer<vtkImageMedian3D>::New();
        med->SetInputConnection(real->GetOutputPort());
        // The fraction is cut off: 3.7 gives a kernel of 3.
        const int k = static_cast<int>(mediana);
        med->SetKernelSize(k, k, k);
        ultimo = med;
    }
    if (nitidez != 0) {
        // Unsharp mask: float + nitidez x (float - blur); the blur is taken
        // of the median image when there is one.
        auto blur = vtkSmartPointer<vtkImageGaussianSmooth>::New();
        blur->SetInputConnection(ultimo->GetOutputPort());
        blur->SetStandardDeviations(kDesvioBlur, kDesvioBlur, 0);
        // The blur reaches deviation x factor pixels, cut to an integer: raio 3 gives 0.8 x 3 =
        // 2.4, so 2 pixels to each side. A raio under 1.25 reaches 0 pixels and leaves nothing to
        // sharpen.
        blur->SetRadiusFactors(raio, raio, 0);
        auto diferenca = vtkSmartPointer<vtkImageMathematics>::New();
        diferenca->SetOperationToSubtract();
        diferenca->SetInputConnection(0, real->GetOutputPort());
        diferenca->SetInputConnection(1, blur->GetOutputPort());
        auto vezes = vtkSmartPointer<vtkImageMathematics>::New();
        vezes->SetOperationToMultiplyByK();
        // With nitidez 0.5, a pixel of 1000 whose blur is 900 gains 0.5 x 100 and ends at 1050.
        vezes->SetConstantK(nitidez);
        vezes->SetInputConnection(diferenca->GetOutputPort());
        auto soma = vtkSmartPointer<vtkImageMathematics>::New();
        soma->SetOperationToAdd();
        soma->SetInputConnection(0, real->GetOutputPort());
        soma->SetInputConnection(1, vezes->GetOutputPort());
        ultimo = soma;
    }
    ultimo->Update();
    // The connection keeps the chain's filters alive after the local pointers go, and releases the
    // previous chain.
    mapeador->SetInputConnection(ultimo->GetOutputPort());
}

// The values stay in the fields, so a later reslicePorPlano filters the new cut in the same way.
void JanelaAuxiliar::aplicarFiltro(double m, double n, double r) {
    mediana = m;
    nitidez = n;
    raio = r;
    filtrar();
    if (janelaRender) janelaRender->Render();
}

void JanelaAuxiliar::reslicePorPlano(vtkPlane* p) {
    if (!p || !reslice) return;
    vtkPlane* copia = plano();
    copia->SetNormal(p->GetNormal());
    copia->SetOrigin(p->GetOrigin());
    double n[3];
    p->GetNormal(n);
    vtkMath::Normalize(n);
    // A helper axis well away from n, since the cross product of near-parallel vectors vanishes:
    // world x, or world y when n leans 0.9 or more towards x. For n = (0, 0, 1), v is (1, 0, 0), x
    // becomes (0, 1, 0) and y (-1, 0, 0), so x, y, n stay right-handed.
    const double v[3] = {std::abs(n[0]) < 0.9 ? 1.0 : 0.0, std::abs(n[0]) < 0.9 ? 0.0 : 1.0, 0};
    double x[3], y[3];
    vtkMath::Cross(n, v, x);
    vtkMath::Normalize(x);
    vtkMath::Cross(n, x, y);
    reslice->SetResliceAxesDirectionCosines(x, y, n);
    reslice->SetResliceAxesOrigin(p->GetOrigin());
    if (imagem) reslice->Update();
    filtrar();
    if (janelaRender) janelaRender->Render();
}

// Later calls return the same object, still owned by the window. It does not follow the mapper
// after that; reslicePorPlano updates it.
vtkPlane* JanelaAuxiliar::plano() {
    if (!planoAtual) {
        planoAtual = vtkSmartPointer<vtkPlane>::New();
        if (mapeador) {
            vtkPlane* s = mapeador->GetSlicePlane();
            planoAtual->SetOrigin(s->GetOrigin());
            planoAtual->SetNormal(s->GetNormal());
        }
    }
    return planoAtual;
}

namespace {
/// A rectangle of `largura` x `altura` mm about `centro`, turned to `normal`.
void posicionarPlano(vtkPlaneSource* f, double largura, double altura, const double* centro, const double* normal) {
    // The corners come first: SetCenter shifts the rectangle they span and SetNormal turns it
    // about that centre. A 40 x 100 one centred on 0 starts at (-20, -50, 0).
    f->SetOrigin(0, 0, 0);
    f->SetPoint1(largura, 0, 0);
    f->SetPoint2(0, altura, 0);
    f->SetCenter(centro[0], centro[1], centro[2]);
    f->SetNormal(normal[0], normal[1], normal[2]);
}
}  // namespace

void JanelaAuxiliar::mostrarPlanos(vtkPlane* a, vtkPlane* b) {
    if (!renderizador || !a || !b) return;
    // Sizes, colours and actors are fixed by the first call; later ones only move the three
    // sources. Neither path renders, so the caller does.
    if (!fontePlano1) {
        // The rectangles are built about their plane's origin, so that a
        // plane through the scene's origin still gives a rectangle.
        // The window's own rectangle: 100 x 100 mm coronal, 40 x 100
        // sagittal, 50 x 100 axial.
        double lados[2] = {kLadoPlano, kLadoPlano};
        if (tipo == 2) lados[0] = 40;
        if (tipo == 3) lados[0] = 50;
        const double cores[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        fontePlano1 = vtkSmartPointer<vtkPlaneSource>::New();
        fontePlano2 = vtkSmartPointer<vtkPlaneSource>::New();
        fontePlano3 = vtkSmartPointer<vtkPlaneSource>::New();
        posicionarPlano(fontePlano1, kLadoPlano, kLadoPlano, a->GetOrigin(), a->GetNormal());
        posicionarPlano(fontePlano2, kLadoPlano, kLadoPlano, b->GetOrigin(), b->GetNormal());
        const double origem[3] = {0, 0, 0};
        posicionarPlano(fontePlano3, lados[0], lados[1], origem, b->GetNormal());
        vtkPlaneSource* fontes[3] = {fontePlano1, fontePlano2, fontePlano3};
        for (int i = 0; i < 3; ++i) {
            fontes[i]->SetResolution(kResolucaoPlano[0], kResolucaoPlano[1]);
            auto m = vtkSmartPointer<vtkPolyDataMapper>::New();
            m->SetInputConnection(fontes[i]->GetOutputPort());
            m_atoresPlano[i] = vtkSmartPointer<vtkActor>::New();
            m_atoresPlano[i]->SetMapper(m);
            m_atoresPlano[i]->GetProperty()->SetColor(cores[i][0], cores[i][1], cores[i][2]);
            m_atoresPlano[i]->GetProperty()->SetOpacity(0.5);
            renderizador->AddActor(m_atoresPlano[i]);
        }
        return;
    }
    fontePlano1->SetCenter(a->GetOrigin());
    fontePlano1->SetNormal(a->GetNormal());
    fontePlano2->SetCenter(b->GetOrigin());
    fontePlano2->SetNormal(b->GetNormal());
    vtkPlane* proprio = plano();
    fontePlano3->SetCenter(proprio->GetOrigin());
    fontePlano3->SetNormal(proprio->GetNormal());
    for (vtkPlaneSource* f : {fontePlano1.Get(), fontePlano2.Get(), fontePlano3.Get()}) f->Update();
}

void JanelaAuxiliar::adicionarProp(vtkProp* prop) {
    if (renderizador && prop) renderizador->AddViewProp(prop);
}
