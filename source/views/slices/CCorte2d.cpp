#include "views/slices/CCorte2d.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Lados.h"
#include "app/Log.h"
#include "app/PerfilDisplay.h"
#include "app/TiposEstudo.h"
#include "drawings/CQUZDesenhos.h"
#include "drawings/EventosBezier.h"
#include "drawings/EventosMouse.h"
#include "drawings/FazDesenho.h"
#include "portas/IEventListener.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CImagemInteractorStyle.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/slices/EventosAtores.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"
#include "volume/FiltrosImagem.h"

#include <QImage>

#include <vtkCamera.h>
#include <vtkContextActor.h>
#include <vtkContextScene.h>
#include <vtkGenericRenderWindowInteractor.h>
#include <vtkImageActor.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkImageMapper3D.h>
#include <vtkImageProperty.h>
#include <vtkImageReslice.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkImageSliceMapper.h>
#include <vtkLinearTransform.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <chrono>
#include <cmath>

namespace {

double relogioPadrao() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

CCorte2d::Relogio g_relogio = relogioPadrao;
CCorte2d::Registro g_registro = gravarLog;

QString nomeLado(int lado) {
    switch (lado) {
        case kLadoCoronal: return QStringLiteral("coronal");
        case kLadoSagital: return QStringLiteral("sagital");
        case kLadoAxial: return QStringLiteral("axial");
        default: return QStringLiteral("outro");
    }
}

QString duasCasas(double v) {
    return QString::number(v, 'f', 2);
}

/// Counters of `registrarEstatisticaRender`, shared by all views.
struct EstatisticaRender {
    long chamadas = 0;
    double somaAtualizacao = 0, somaRender = 0;
    double maxAtualizacao = 0, maxRender = 0;
    long axial = 0, coronal = 0, sagital = 0, pulados = 0;
    bool temRelatorio = false;
    double ultimoRelatorio = 0;
} g_render;

/// Counters and the slowest render's state of `registrarEstadoVtk`.
struct EstadoVtk {
    long chamadas = 0;
    double somaRender = 0, maxRender = 0;
    int piorLado = -1;
    int largura = 0, altura = 0;
    int interp = -1, modoMapper = -1, planosRecorte = 0, sobreposicao = 0, forcaTranslucido = 0;
    int tipoSlab = -1, fatorSlab = -1;
    double espessuraSlab = 0, opacidade = 0;
    long chamadasLado[4] = {};
    double somaLado[4] = {};
    bool temRelatorio = false;
    double ultimoRelatorio = 0;
} g_estado;

double media(double soma, long n) {
    return n > 0 ? soma / static_cast<double>(n) : 0.0;
}

/// The axis of a view kind: y for 1, x for 2, z for 3; -1 for other kinds.
int eixoDoLado(int lado) {
    switch (lado) {
        case kLadoCoronal: return 1;
        case kLadoSagital: return 0;
        case kLadoAxial: return 2;
        default: return -1;
    }
}

/// The view's own interactor, for the window it is handed: a generic one,
/// which takes the events its host passes on. The program's panes hand
/// those on from their widgets; VTK 9.1's X interactor would open an X
/// connection of its own at the first render and never close it, and
/// reads a window it does not own.
vtkSmartPointer<vtkRenderWindowInteractor> novoInterador() {
    return vtkSmartPointer<vtkGenericRenderWindowInteractor>::New();
}

/// The interactor a view's style goes on: a pane's window already has the
/// one its widget feeds, which the pane hands the view's style to as soon
/// as it takes the view; another window gets one of the view's own. (A
/// second interactor for a pane, with the default style VTK makes for it,
/// cost each pane's view some milliseconds of the open before its slice
/// showed, only to be swapped for the widget's.)
vtkSmartPointer<vtkRenderWindowInteractor> interadorPara(vtkRenderWindow* janela) {
    vtkRenderWindowInteractor* doPainel = janela ? janela->GetInteractor() : nullptr;
    if (doPainel && doPainel->IsA("QVTKInteractor")) return doPainel;
    return novoInterador();
}

}  // namespace

CCorte2d::CCorte2d(vtkRenderWindow* j, int id, CVolumeCTR* estudo) {
    volume = estudo;
    espelhado = false;
    inverterVertical = false;
    montar(j, id);
    criarEstiloCurva();
}

CCorte2d::CCorte2d(vtkRenderWindow* j, int id, const char* arquivo, CVolumeCTR* estudo) {
    volume = estudo;
    idVista = id;
    ladoVista = id;
    janela = j;
    interactor = novoInterador();
    renderer = vtkSmartPointer<vtkRenderer>::New();
    renderer->SetBackground(0, 0, 0);
    // Made for the style's sake; a picture has no overlay layer of its own.
    rendererSobreposicao = vtkSmartPointer<vtkRenderer>::New();
    criarDesenhos(renderer);
    if (janela) janela->AddRenderer(renderer);
    estilo = vtkSmartPointer<EventosMouse>::New();
    estilo->setVolume(volume);
    estilo->setLado(ladoVista);
    estilo->setDesenhos(desenhos);
    interactor->SetInteractorStyle(estilo);
    if (janela) janela->SetInteractor(interactor);
    criarEstiloCurva();
    carregarImagem(id, arquivo);
    resetarCamera();
}

CCorte2d::CCorte2d(CVolumeCTR* estudo) {
    volume = estudo;
    criarDesenhos(nullptr);
    criarEstiloCurva();
}

void CCorte2d::criarDesenhos(vtkRenderer* onde) {
    m_desenhos = vtkSmartPointer<CQUZDesenhos>::New();
    desenhos = m_desenhos;
    desenhos->corte = this;
    desenhos->volume = volume;
    desenhos->setLado(ladoVista);
    m_desenhoContexto = vtkSmartPointer<FazDesenho>::New();
    m_desenhoContexto->renderizador = renderer;
    m_desenhoContexto->volume = volume;
    desenhoContexto = m_desenhoContexto;
    m_atorContexto = vtkSmartPointer<vtkContextActor>::New();
    m_atorContexto->GetScene()->AddItem(desenhos);
    m_atorContexto->GetScene()->AddItem(desenhoContexto);
    if (onde) onde->AddActor(m_atorContexto);
}

void CCorte2d::criarEstiloCurva() {
    estiloCurva = vtkSmartPointer<EventosBezier>::New();
    estiloCurva->setVolume(volume);
    // The pane number: the curve style tells the second and third axial
    // views from the main one (their curves and guides are their own).
    estiloCurva->setModo(idVista);
    estiloCurva->setDesenhos(desenhos);
}

CCorte2d::~CCorte2d() {
    // The overlay outlives the view when its context actor is still held by
    // a renderer: it must not point back at a freed view.
    if (desenhos) desenhos->corte = nullptr;
}

int CCorte2d::ladoDoId(int id) {
    int lado = id;
    if (lado > 100) lado -= 100;
    if (lado > 100) lado -= 100;
    return lado;
}

QString CCorte2d::nomeVista(int id) {
    switch (id) {
        case kLadoCoronal: return QStringLiteral("Coronal");
        case kLadoSagital: return QStringLiteral("Sagital");
        case kLadoAxial: return QStringLiteral("Axial");
        case kLadoPan: return QStringLiteral("Pan");
        case kLadoCortes: return QStringLiteral("Cortes");
        case kLadoCoronal2: return QStringLiteral("Coronal 2");
        case kLadoSagital2: return QStringLiteral("Sagital 2");
        case kLadoAxial2: return QStringLiteral("Axial 2");
        case kLadoAxial3: return QStringLiteral("Axial 3");
        default: return QStringLiteral("2d");
    }
}

CCortesMPR* CCorte2d::conjunto() const {
    return volume ? volume->cortes : nullptr;
}

IEventListener* CCorte2d::ouvinte() const {
    if (volume && volume->listener) return volume->listener;
    return configuracaoGlobal()->ouvinte;
}

void CCorte2d::avisarPosicao() const {
    // While the set moves all its planes at once, it tells the window once
    // at the end.
    if (CCortesMPR* set = conjunto(); set && set->adiarAvisoPosicao()) return;
    if (IEventListener* o = ouvinte()) o->atualizaSBR();
}

void CCorte2d::montar(vtkRenderWindow* j, int id) {
    idVista = id;
    ladoVista = ladoDoId(id);
    janela = j;
    CCortesMPR* set = conjunto();
    // The mapper wraps the study's image stage: no view copies the volume.
    // A stage without an image yet (nothing read) makes no mapper: its
    // bounds would have nothing to come from.
    const bool estudoVolume = volume && volume->estagioImagem && volume->tipoEstudo == kEstudoVolume &&
                              volume->estagioImagem->GetNumberOfInputConnections(0) > 0;
    if (estudoVolume) {
        mapper = vtkSmartPointer<vtkImageResliceMapper>::New();
        mapper->SetInputConnection(volume->estagioImagem->GetOutputPort());
        // The image's edge voxels are shown whole, not cut at their centres.
        mapper->BorderOn();
        mapper->GetBounds(volume->limites);
        mapper->SetSlabSampleFactor(1);
        // A pane's slice is a few hundred thousand pixels: VTK's threads
        // for it are started anew at every render, and a thread's start
        // waits for the process's memory map, which the 3D preparation's
        // workers hold while they fill their arrays (a render then waited
        // 60 to 130 ms at 800 x 800 x 600). One thread draws it in a few.
        mapper->SetNumberOfThreads(1);
        imagem = vtkSmartPointer<vtkImageSlice>::New();
        imagem->SetMapper(mapper);
        if (set && set->propriedade) imagem->SetProperty(set->propriedade);
    }
    interactor = interadorPara(j);
    // The slice renders below, the overlay with the drawings in a layer above it.
    renderer = vtkSmartPointer<vtkRenderer>::New();
    renderer->TwoSidedLightingOn();
    renderer->SetBackground(0, 0, 0);
    rendererSobreposicao = vtkSmartPointer<vtkRenderer>::New();
    criarDesenhos(rendererSobreposicao);
    // The slice image joins its renderer; every view but the cross-sections lists it as a scene element.
    if (estudoVolume) {
        renderer->AddViewProp(imagem);
        atualizarTranslucidez();
        if (id != kLadoCortes) registrarElemento(id);
        imagem->PickableOff();
    }
    rendererSobreposicao->SetLayer(1);
    rendererSobreposicao->InteractiveOff();
    renderer->SetLayer(0);
    if (janela) {
        janela->SetNumberOfLayers(2);
        janela->AddRenderer(rendererSobreposicao);
        janela->AddRenderer(renderer);
    }
    // The measurement style takes the mouse, with the view's pane and drawings.
    estilo = vtkSmartPointer<EventosMouse>::New();
    estilo->setVolume(volume);
    estilo->setLado(ladoVista);
    estilo->setDesenhos(desenhos);
    interactor->SetInteractorStyle(estilo);
    if (janela) {
        janela->SetInteractor(interactor);
        // Overlay lines are drawn as they are, without smoothing.
        janela->LineSmoothingOff();
    }
    // Volumes, pictures and the sagittal view start with their camera fitted to the image.
    const int tipo = volume ? volume->tipoEstudo : 0;
    if (tipo == 0 || tipo == 2 || ladoVista == kLadoSagital) resetarCamera();
}

// --- planes -------------------------------------------------------------------

void CCorte2d::moverPara(double x, double y, double z) {
    const int eixo = eixoDoLado(ladoVista);
    if (eixo >= 0 && mapper) {
        vtkPlane* plano = mapper->GetSlicePlane();
        double n[3] = {0, 0, 0};
        n[eixo] = 1;
        plano->SetNormal(n);
        plano->SetOrigin(x, y, z);
        setPlano(plano);
    }
    avisarPosicao();
}

void CCorte2d::setPosicaoCorte(double p) {
    if (!mapper) return;
    // moverPara tells the window itself; other kinds do not move.
    switch (ladoVista) {
        case kLadoCoronal: moverPara(0, p, 0); break;
        case kLadoSagital: moverPara(p, 0, 0); break;
        case kLadoAxial: moverPara(0, 0, p); break;
        default: avisarPosicao(); break;
    }
}

double CCorte2d::posicaoCorte() const {
    const int eixo = eixoDoLado(ladoVista);
    if (eixo < 0 || !mapper) return 0;
    vtkPlane* plano = mapper->GetSlicePlane();
    if (!plano) return 0;
    const double* o = plano->GetOrigin();
    if (!o || !std::isfinite(o[eixo])) return 0;
    return o[eixo];
}

vtkPlane* CCorte2d::planoCorte() const {
    return mapper ? mapper->GetSlicePlane() : nullptr;
}

void CCorte2d::setOrigem(double x, double y, double z) {
    if (!mapper) return;
    vtkPlane* plano = mapper->GetSlicePlane();
    plano->SetOrigin(x, y, z);
    setPlano(plano);
}

void CCorte2d::moverObliquo(double x, double y, double z) {
    CCortesMPR* set = conjunto();
    if (!set) return;
    for (CCorte2d* c : {set->coronal, set->sagital, set->axial})
        if (c) c->setOrigem(x, y, z);
    for (CCorte2d* c : {set->coronal, set->sagital, set->axial})
        if (c) c->atualizarPlano();
    const Ponto3d p = set->centroCortes();
    alinharOutrasVistas(true);
    // The 3D cursor follows the crossing when the display profile shows it.
    if (volume && volume->perfilDisplay && volume->perfilDisplay->posicaoCirculo)
        volume->posicionarCursor3d(p.x, p.y, p.z);
    // A slab crop is cut again around the moved slice.
    if (volume && volume->fatiaRecorte != 0) volume->recortarPelaFatia(volume->fatiaRecorte, false);
}

void CCorte2d::endireitarPlano() {
    const int eixo = eixoDoLado(ladoVista);
    if (eixo < 0 || !mapper) return;
    double n[3] = {0, 0, 0};
    n[eixo] = 1;
    vtkPlane* plano = mapper->GetSlicePlane();
    plano->SetNormal(n);
    mapper->SetSlicePlane(plano);
    if (mapper2) mapper2->SetSlicePlane(plano);
}

// --- cameras ------------------------------------------------------------------

void CCorte2d::resetarCamera() {
    if (!renderer) return;
    auto camera = vtkSmartPointer<vtkCamera>::New();
    camera->SetFocalPoint(0, 0, 0);
    double posicao[3] = {0, 0, 1};
    double cima[3] = {0, 1, 0};
    switch (ladoVista) {
        case kLadoCoronal:
            posicao[1] = 1, posicao[2] = 0;
            cima[1] = 0, cima[2] = -1;
            break;
        case kLadoSagital:
            posicao[0] = -1, posicao[2] = 0;
            cima[1] = 0, cima[2] = -1;
            break;
        case kLadoAxial:
            if (idVista == kLadoAxial2) posicao[2] = -1;
            break;
        case kLadoNenhum: posicao[2] = -1; break;
        default: break;
    }
    camera->SetPosition(posicao);
    camera->SetViewUp(cima);
    camera->ComputeViewPlaneNormal();
    camera->ParallelProjectionOn();
    renderer->SetActiveCamera(camera);
    ajustarZoom();
    if (idVista == kLadoAxial2) camera->Roll(180);
    if (espelhado) inverterCamera(camera, inverterVertical);
}

void CCorte2d::ajustarZoom() {
    if (!renderer) return;
    renderer->ResetCamera();
    renderer->ResetCameraClippingRange();
    if (mapper && volume) {
        const double e = ladoVista == kLadoAxial ? volume->limites[1] : volume->limites[5];
        renderer->GetActiveCamera()->SetParallelScale((e + 2) * 0.5);
    }
    if (ladoVista == kLadoGaleria && renderer->GetActiveCamera())
        renderer->GetActiveCamera()->SetClippingRange(0.1, 100000);
}

double CCorte2d::extensaoEixo() const {
    if (!volume) return 400;
    switch (ladoVista) {
        case kLadoCoronal: return volume->limites[1];
        case kLadoSagital: return volume->limites[3];
        case kLadoAxial: return volume->limites[5];
        default: return 400;
    }
}

void CCorte2d::centralizarCamera(double x, double y, double z) {
    if (!renderer) return;
    vtkCamera* camera = renderer->GetActiveCamera();
    double f[3], p[3];
    camera->GetFocalPoint(f);
    camera->GetPosition(p);
    camera->SetFocalPoint(x, y, z);
    camera->SetPosition(x + p[0] - f[0], y + p[1] - f[1], z + p[2] - f[2]);
    renderer->ResetCameraClippingRange();
}

void CCorte2d::centralizarNoCruzamento() {
    CCortesMPR* set = conjunto();
    if (!set) return;
    const double x = set->sagital ? set->sagital->posicaoCorte() : 0;
    const double y = set->coronal ? set->coronal->posicaoCorte() : 0;
    const double z = set->axial ? set->axial->posicaoCorte() : 0;
    centralizarCamera(x, y, z);
    renderizar();
}

void CCorte2d::alinharOutrasVistas(bool renderizarVistas) {
    CCortesMPR* set = conjunto();
    if (!set) return;
    CCorte2d* outras[2] = {nullptr, nullptr};
    if (ladoVista == kLadoSagital)
        outras[0] = set->axial, outras[1] = set->coronal;
    else if (ladoVista == kLadoCoronal)
        outras[0] = set->axial, outras[1] = set->sagital;
    else if (ladoVista == kLadoAxial || idVista == kLadoGaleria)
        outras[0] = set->sagital, outras[1] = set->coronal;
    for (CCorte2d* c : outras) {
        if (!c || !c->renderer || !c->mapper) continue;
        vtkCamera* camera = c->renderer->GetActiveCamera();
        double f[3], p[3], n[3], o[3];
        camera->GetFocalPoint(f);
        camera->GetPosition(p);
        c->mapper->GetSlicePlane()->GetNormal(n);
        c->mapper->GetSlicePlane()->GetOrigin(o);
        double d[3];
        vtkMath::Subtract(p, f, d);
        double dist = vtkMath::Norm(d);
        if (dist >= 1e-6) {
            vtkMath::Normalize(d);
            if (vtkMath::Dot(d, n) < 0)
                for (double& v : n) v = -v;
        }
        if (dist < 1e-6) dist = 1;
        double fo[3];
        vtkMath::Subtract(f, o, fo);
        const double m = vtkMath::Dot(fo, n);
        const double novo[3] = {f[0] - m * n[0], f[1] - m * n[1], f[2] - m * n[2]};
        camera->SetFocalPoint(novo);
        camera->SetPosition(novo[0] + dist * n[0], novo[1] + dist * n[1], novo[2] + dist * n[2]);
        c->renderer->ResetCameraClippingRange();
        if (renderizarVistas && c->janela) c->janela->Render();
    }
    // The angled and the search-mode crop follow the planes.
    if (volume && (volume->recorteAnguladoAtivo() || volume->modoRecorteAtivo())) volume->setRecorte(true);
}

void CCorte2d::inverterCamera(vtkCamera* camera, bool vertical) {
    if (!camera) return;
    double f[3], p[3], u[3];
    camera->GetFocalPoint(f);
    camera->GetPosition(p);
    camera->GetViewUp(u);
    camera->SetPosition(2 * f[0] - p[0], 2 * f[1] - p[1], 2 * f[2] - p[2]);
    if (vertical) camera->SetViewUp(u[0], -u[1], u[2]);
}

void CCorte2d::espelhar(bool renderizarVista, bool alternar, bool espelharCamera) {
    if (alternar) espelhado = !espelhado;
    if (espelharCamera && renderer) inverterCamera(renderer->GetActiveCamera(), inverterVertical);
    if (!volume || volume->modoAngulacao != 2) {
        ajustarZoom();
        if (renderizarVista && janela) janela->Render();
        return;
    }
    if (mapper) {
        vtkPlane* plano = mapper->GetSlicePlane();
        double n[3];
        plano->GetNormal(n);
        plano->SetNormal(-n[0], -n[1], -n[2]);
        mapper->SetSlicePlane(plano);
        if (mapper2) mapper2->SetSlicePlane(plano);
    }
    if (CCortesMPR* set = conjunto())
        for (CCorte2d* c : {set->coronal, set->sagital, set->axial})
            if (c) c->alinharOutrasVistas(renderizarVista);
}

void CCorte2d::reaplicarEspelho(bool renderizarVista, bool espelharCamera) {
    if (espelhado) espelhar(renderizarVista, false, espelharCamera);
}

// --- display --------------------------------------------------------------------

void CCorte2d::setEspessura(double mm) {
    if (!mapper) return;
    mapper->SetSlabThickness(mm);
    renderizar();
}

void CCorte2d::setTipoSlab(int codigo) {
    if (!mapper) return;
    switch (codigo) {
        case 0: mapper->SetSlabTypeToMean(); break;
        case 1: mapper->SetSlabTypeToMax(); break;
        case 2: mapper->SetSlabTypeToSum(); break;
        case 3: mapper->SetSlabTypeToMin(); break;
        default: return;
    }
    renderizar();
}

void CCorte2d::setImagemMapper(vtkImageData* im) {
    if (mapper && im) mapper->SetInputData(im);
}

vtkImageProperty* CCorte2d::propriedadeImagem() const {
    return imagem ? imagem->GetProperty() : nullptr;
}

void CCorte2d::setImagem(vtkImageData* im) {
    CCortesMPR* set = conjunto();
    if (!im) {
        if (imagem2) {
            if (renderer) renderer->RemoveViewProp(imagem2);
            imagem2->SetMapper(nullptr);
            imagem2->ForceTranslucentOff();
        }
        imagem2 = nullptr;
        mapper2 = nullptr;
        if (set) {
            if (set->propriedade) set->propriedade->SetOpacity(1);
            if (set->propriedade2) set->propriedade2->SetOpacity(0);
        }
        atualizarTranslucidez();
        return;
    }
    if (mapper2) {
        mapper2->SetInputData(im);
    } else {
        mapper2 = vtkSmartPointer<vtkImageResliceMapper>::New();
        mapper2->SetInputData(im);
        mapper2->BorderOn();
        // As the first image's mapper: one thread.
        mapper2->SetNumberOfThreads(1);
        if (mapper) {
            mapper2->SetSlabThickness(mapper->GetSlabThickness());
            mapper2->SetSlabSampleFactor(mapper->GetSlabSampleFactor());
            mapper2->SetSlicePlane(mapper->GetSlicePlane());
        }
        imagem2 = vtkSmartPointer<vtkImageSlice>::New();
        imagem2->SetMapper(mapper2);
        if (set && set->propriedade2) imagem2->SetProperty(set->propriedade2);
        imagem2->PickableOff();
        imagem2->ForceTranslucentOff();
        if (renderer) renderer->AddViewProp(imagem2);
    }
    if (set && set->propriedade2) set->propriedade2->SetOpacity(0);
}

void CCorte2d::atualizarTranslucidez() {
    vtkImageProperty* p = propriedadeImagem();
    if (!p) return;
    // An opaque slice stays in the opaque pass even under a second image:
    // the second image (translucent, drawn after it) then lies over it at its
    // own opacity. Two translucent coplanar slices are blended by VTK's
    // order-independent pass as a weighted average instead (a mask at 0.75
    // would show at 0.43 over an opaque slice).
    imagem->SetForceTranslucent(p->GetOpacity() < 0.999);
}

void CCorte2d::sincronizarSegundaImagem(bool reinserir) {
    if (!imagem2 || !mapper || !mapper2 || !renderer) return;
    if (mapper2->GetSlicePlane() != mapper->GetSlicePlane()) mapper2->SetSlicePlane(mapper->GetSlicePlane());
    mapper2->SetSlabThickness(mapper->GetSlabThickness());
    mapper2->SetSlabSampleFactor(mapper->GetSlabSampleFactor());
    mapper2->SetSlabType(mapper->GetSlabType());
    vtkImageProperty* p2 = imagem2->GetProperty();
    const bool visivel = p2 && p2->GetOpacity() > 0;
    imagem2->SetForceTranslucent(visivel);
    if (reinserir && visivel) {
        renderer->RemoveViewProp(imagem2);
        renderer->AddViewProp(imagem2);
    }
}

void CCorte2d::prepararReslice() {
    if (!ladoCortePrincipal(ladoVista) || !mapper || !volume || !volume->estagioImagem) return;
    if (!reslice) {
        reslice = vtkSmartPointer<vtkImageReslice>::New();
        reslice->SetOutputDimensionality(2);
        reslice->SetInterpolationModeToLinear();
        // The slice plane cuts the volume anywhere: keep the output extent
        // of the whole plane, not only of the input's bounding box.
        reslice->AutoCropOutputOn();
        if (vtkImageData* im = volume->imagemAtual()) {
            double faixa[2];
            im->GetScalarRange(faixa);
            reslice->SetBackgroundLevel(faixa[0]);
        }
        matrizEixos = vtkSmartPointer<vtkMatrix4x4>::New();
        eixosValidos = false;
        fatiasSlabCache = -1;
        modoSlabCache = -1;
    }
    reslice->SetInputConnection(volume->estagioImagem->GetOutputPort());
}

void CCorte2d::atualizarEixosReslice() {
    if (!reslice || !mapper) return;
    vtkPlane* plano = mapper->GetSlicePlane();
    if (!plano) return;
    double n[3], o[3];
    plano->GetNormal(n);
    plano->GetOrigin(o);
    if (vtkMath::Norm(n) < 1e-6) return;
    vtkMath::Normalize(n);
    double u[3] = {0, 1, 0};
    vtkCamera* camera = renderer ? renderer->GetActiveCamera() : nullptr;
    if (camera) {
        camera->GetViewUp(u);
        if (vtkMath::Norm(u) < 1e-6) u[0] = 0, u[1] = 1, u[2] = 0;
        double pos[3], foco[3], v[3];
        camera->GetPosition(pos);
        camera->GetFocalPoint(foco);
        vtkMath::Subtract(pos, foco, v);
        const double dist = vtkMath::Norm(v);
        if (dist > 0 && vtkMath::Dot(n, v) / dist < 0)
            for (double& c : n) c = -c;
    }
    vtkMath::Normalize(u);
    double x[3], y[3];
    vtkMath::Cross(u, n, x);
    if (vtkMath::Norm(x) < 1e-6) {
        double base[3] = {1, 0, 0};
        if (std::abs(n[0]) > 0.9) base[0] = 0, base[1] = 1;
        vtkMath::Cross(base, n, x);
        if (vtkMath::Norm(x) < 1e-6) return;
    }
    vtkMath::Normalize(x);
    vtkMath::Cross(n, x, y);
    if (vtkMath::Norm(y) < 1e-6) return;
    vtkMath::Normalize(y);
    const double novos[12] = {o[0], o[1], o[2], n[0], n[1], n[2], x[0], x[1], x[2], y[0], y[1], y[2]};
    bool mudou = !eixosValidos;
    for (int i = 0; i < 12 && !mudou; ++i) mudou = std::abs(novos[i] - eixosCache[i]) > 1e-6;
    if (mudou) {
        matrizEixos->Identity();
        for (int i = 0; i < 3; ++i) {
            matrizEixos->SetElement(i, 0, x[i]);
            matrizEixos->SetElement(i, 1, y[i]);
            matrizEixos->SetElement(i, 2, n[i]);
            matrizEixos->SetElement(i, 3, o[i]);
        }
        // Under a plane angulation the volume is sampled through the turn's
        // inverse: shown through the axes it then lies where the turned
        // plain slice does.
        if (giroImagem) {
            if (!eixosDados) eixosDados = vtkSmartPointer<vtkMatrix4x4>::New();
            vtkNew<vtkMatrix4x4> inversa;
            vtkMatrix4x4::Invert(giroImagem->GetMatrix(), inversa);
            vtkMatrix4x4::Multiply4x4(inversa, matrizEixos, eixosDados);
            reslice->SetResliceAxes(eixosDados);
        } else {
            reslice->SetResliceAxes(matrizEixos);
        }
        for (int i = 0; i < 12; ++i) eixosCache[i] = novos[i];
        eixosValidos = true;
    }
    double s[3] = {1, 1, 1};
    if (vtkImageData* im = volume ? volume->imagemAtual() : nullptr) im->GetSpacing(s);
    double d = std::sqrt(std::pow(n[0] * s[0], 2) + std::pow(n[1] * s[1], 2) + std::pow(n[2] * s[2], 2));
    if (d < 1e-6) d = std::max({std::abs(s[0]), std::abs(s[1]), std::abs(s[2])});
    if (d < 1e-6) d = 1;
    const int fatias = std::max(1, static_cast<int>(std::ceil(std::max(mapper->GetSlabThickness(), 0.0) / d)));
    if (fatias != fatiasSlabCache) {
        reslice->SetSlabNumberOfSlices(fatias);
        fatiasSlabCache = fatias;
    }
    if (mapper->GetSlabType() != modoSlabCache) {
        reslice->SetSlabMode(mapper->GetSlabType());
        modoSlabCache = mapper->GetSlabType();
    }
}

// --- rendering --------------------------------------------------------------------

void CCorte2d::setRelogio(Relogio relogio) {
    g_relogio = relogio ? relogio : relogioPadrao;
}

double CCorte2d::agoraMs() {
    return g_relogio();
}

void CCorte2d::setRegistro(Registro registro) {
    g_registro = registro ? registro : gravarLog;
}

bool CCorte2d::paneVisivel() const {
    IEventListener* o = ouvinte();
    return !o || o->isJanelaVisivel(janela);
}

void CCorte2d::renderizarPendente() {
    if (m_renderPendente) renderizar();
}

void CCorte2d::renderizar() {
    // A pane the user cannot see is drawn when it shows: everything below
    // reads the view's state then.
    if (ladoVista != kLadoCortes && janela && !paneVisivel()) {
        m_renderPendente = true;
        return;
    }
    m_renderPendente = false;
    // The slice image's translucency follows its opacity and the second image.
    atualizarTranslucidez();
    // While a drag or an animated move runs, one sample per slab slice.
    CCortesMPR* set = conjunto();
    int fatorGuardado = 0;
    if (imagem && imagem->GetProperty() && set && set->pressionado && mapper) {
        const int fator = mapper->GetSlabSampleFactor();
        if (fator > 1) {
            fatorGuardado = fator;
            mapper->SetSlabSampleFactor(1);
        }
    }
    // The filtered slice (once it exists) and the second image follow
    // the plane.
    const double t0 = agoraMs();
    atualizarNitidez();
    sincronizarSegundaImagem(false);
    const double atualizacao = agoraMs() - t0;
    // The cross-section pane's window is the panoramic controller's to
    // render.
    double render = 0;
    const bool pulado = ladoVista == kLadoCortes;
    if (!pulado && janela) {
        const double t1 = agoraMs();
        janela->Render();
        render = agoraMs() - t1;
    }
    // The slab sample factor lowered for the drag comes back.
    if (fatorGuardado > 1) mapper->SetSlabSampleFactor(fatorGuardado);
    registrarEstatisticaRender(atualizacao, render, pulado);
    if (!pulado) registrarEstadoVtk(render);
}

void CCorte2d::registrarEstatisticaRender(double atualizacao, double render, bool pulado) {
    EstatisticaRender& e = g_render;
    ++e.chamadas;
    e.somaAtualizacao += atualizacao;
    e.somaRender += render;
    e.maxAtualizacao = std::max(e.maxAtualizacao, atualizacao);
    e.maxRender = std::max(e.maxRender, render);
    if (pulado) ++e.pulados;
    if (ladoVista == kLadoCoronal) ++e.coronal;
    if (ladoVista == kLadoSagital) ++e.sagital;
    if (ladoVista == kLadoAxial) ++e.axial;
    const double agora = agoraMs();
    if (e.temRelatorio && agora - e.ultimoRelatorio < 1000) return;
    if (e.temRelatorio) {
        const CCortesMPR* set = conjunto();
        const QString ladoAtual = ladoCortePrincipal(ladoVista) ? nomeLado(ladoVista) : QStringLiteral("outro");
        g_registro(QStringLiteral("[MPR-PERF] corte2d.render calls=%1 updateAvgMs=%2 updateMaxMs=%3 renderAvgMs=%4 "
                                  "renderMaxMs=%5 axial=%6 coronal=%7 sagital=%8 renderPulado=%9 pressed=%10 "
                                  "ladoAtual=%11")
                       .arg(e.chamadas)
                       .arg(duasCasas(media(e.somaAtualizacao, e.chamadas)), duasCasas(e.maxAtualizacao),
                            duasCasas(media(e.somaRender, e.chamadas)), duasCasas(e.maxRender))
                       .arg(e.axial)
                       .arg(e.coronal)
                       .arg(e.sagital)
                       .arg(e.pulados)
                       .arg(set && set->pressionado ? 1 : 0)
                       .arg(ladoAtual));
        const bool tem = e.temRelatorio;
        e = EstatisticaRender();
        e.temRelatorio = tem;
    }
    e.temRelatorio = true;
    e.ultimoRelatorio = agora;
}

void CCorte2d::registrarEstadoVtk(double render) {
    EstadoVtk& e = g_estado;
    ++e.chamadas;
    e.somaRender += render;
    if (render > e.maxRender || e.chamadas == 1) {
        e.maxRender = std::max(e.maxRender, render);
        e.piorLado = ladoVista;
        e.largura = janela ? janela->GetSize()[0] : 0;
        e.altura = janela ? janela->GetSize()[1] : 0;
        vtkImageProperty* p = propriedadeImagem();
        e.interp = p ? p->GetInterpolationType() : -1;
        vtkImageMapper3D* m = imagem ? imagem->GetMapper() : nullptr;
        e.modoMapper = !m                                       ? -1
                       : vtkImageResliceMapper::SafeDownCast(m) ? 0
                       : vtkImageSliceMapper::SafeDownCast(m)   ? 1
                                                                : 2;
        e.planosRecorte = mapper && mapper->GetClippingPlanes() ? mapper->GetClippingPlanes()->GetNumberOfItems() : 0;
        e.sobreposicao = imagem2 && imagem2->GetVisibility() ? 1 : 0;
        e.forcaTranslucido = imagem ? imagem->GetForceTranslucent() : 0;
        e.tipoSlab = mapper ? mapper->GetSlabType() : -1;
        e.fatorSlab = mapper ? mapper->GetSlabSampleFactor() : -1;
        e.espessuraSlab = mapper ? mapper->GetSlabThickness() : 0;
        e.opacidade = p ? p->GetOpacity() : 0;
    }
    if (ladoCortePrincipal(ladoVista)) {
        ++e.chamadasLado[ladoVista];
        e.somaLado[ladoVista] += render;
    }
    const double agora = agoraMs();
    if (e.temRelatorio && agora - e.ultimoRelatorio < 1000) return;
    if (e.temRelatorio) {
        const CCortesMPR* set = conjunto();
        g_registro(QStringLiteral("[MPR-PERF] corte2d.vtkstate calls=%1 renderAvgMs=%2 renderMaxMs=%3 worstSide=%4 "
                                  "size=%5x%6 interp=%7 mapperMode=%8 clipPlanes=%9 overlay=%10 forceTranslucent=%11 "
                                  "slabType=%12 slabSampleFactor=%13 slabThickness=%14 opacity=%15 pressed=%16")
                       .arg(e.chamadas)
                       .arg(duasCasas(media(e.somaRender, e.chamadas)), duasCasas(e.maxRender), nomeLado(e.piorLado))
                       .arg(e.largura)
                       .arg(e.altura)
                       .arg(e.interp)
                       .arg(e.modoMapper)
                       .arg(e.planosRecorte)
                       .arg(e.sobreposicao)
                       .arg(e.forcaTranslucido)
                       .arg(e.tipoSlab)
                       .arg(e.fatorSlab)
                       .arg(duasCasas(e.espessuraSlab), duasCasas(e.opacidade))
                       .arg(set && set->pressionado ? 1 : 0));
        g_registro(QStringLiteral("[MPR-PERF] corte2d.vtkstate.side axialCalls=%1 axialAvgMs=%2 coronalCalls=%3 "
                                  "coronalAvgMs=%4 sagitalCalls=%5 sagitalAvgMs=%6")
                       .arg(e.chamadasLado[3])
                       .arg(duasCasas(media(e.somaLado[3], e.chamadasLado[3])))
                       .arg(e.chamadasLado[1])
                       .arg(duasCasas(media(e.somaLado[1], e.chamadasLado[1])))
                       .arg(e.chamadasLado[2])
                       .arg(duasCasas(media(e.somaLado[2], e.chamadasLado[2]))));
        e = EstadoVtk();
        e.temRelatorio = true;
    }
    e.temRelatorio = true;
    e.ultimoRelatorio = agora;
}

// --- tools --------------------------------------------------------------------------

void CCorte2d::setFerramenta(int f) {
    if (imagem) imagem->SetPickable(f == kFerramentaJanelaNivel);
    if (f == kFerramentaCurva) {
        // A click on the cross-section pane is a point of the volume that
        // only the panoramic controller's style can map (its cuts are laid
        // side by side): the curve style there would put the canal's points
        // on the plane of the mosaic, nowhere near the cut clicked.
        PanControle* pan = volume ? volume->panControle : nullptr;
        vtkInteractorObserver* estiloPainel = ladoVista == kLadoCortes && pan && pan->estiloCortes
                                                  ? static_cast<vtkInteractorObserver*>(pan->estiloCortes)
                                                  : estiloCurva.Get();
        if (interactor && estiloPainel) interactor->SetInteractorStyle(estiloPainel);
        if (estilo) estilo->setFerramenta(kFerramentaCurva);
        if (estiloCurva) {
            estiloCurva->noSelecionado = -1;
            estiloCurva->ativo = true;
            estiloCurva->inicio = false;
            estiloCurva->limparElemento();
            estiloCurva->modoCurva = true;
        }
        return;
    }
    if (interactor && estilo) interactor->SetInteractorStyle(estilo);
    if (estilo) estilo->setFerramenta(f);
}

int CCorte2d::ferramenta() const {
    return estilo ? estilo->ferramenta() : 0;
}

void CCorte2d::usarEstiloAtores() {
    if (!janela || !janela->GetInteractor()) return;
    auto atores = vtkSmartPointer<EventosAtores>::New();
    atores->setEstudo(volume);
    janela->GetInteractor()->SetInteractorStyle(atores);
}

void CCorte2d::reativarEstilo() {
    if (imagem) imagem->PickableOff();
    restaurarEstilo();
}

void CCorte2d::restaurarEstilo() {
    if (interactor && estilo) interactor->SetInteractorStyle(estilo);
}

// --- registration and queries -----------------------------------------------------------

void CCorte2d::registrarElemento(int id) {
    if (volume && volume->elementos && imagem) volume->elementos->adicionarVolume(imagem, nomeVista(id));
}

void CCorte2d::carregarImagem(int id, const char* arquivo) {
    if (!arquivo || !renderer) return;
    QImage foto;
    vtkSmartPointer<vtkImageData> imagemFoto = filtrosImagem::abreArqImg(arquivo, &foto);
    if (!imagemFoto) return;
    m_foto = vtkSmartPointer<vtkImageActor>::New();
    m_foto->GetMapper()->SetInputData(imagemFoto);
    m_foto->GetProperty()->SetOpacity(1);
    m_foto->GetProperty()->SetColorWindow(255);
    m_foto->GetProperty()->SetColorLevel(127.5);
    renderer->AddActor(m_foto);
    // The picture at its printed size: millimetres per pixel. A file that
    // states no resolution keeps one millimetre per pixel.
    const QString nome = QString::fromLocal8Bit(arquivo);
    const int dpm = filtrosImagem::pontosPorMetro(arquivo);
    if (id == 500 && foto.width() > 0 && dpm > 0) m_foto->SetScale(1000.0 / dpm);
    if (volume && volume->elementos)
        if (CAtor* a = volume->elementos->adicionarVolume(m_foto, nome)) a->lado = id;
}

void CCorte2d::adicionarPonto(double x, double y, double z, int tipo) {
    if (desenhos) desenhos->adicionarPonto(x, y, z, tipo);
}

vtkImageActor* CCorte2d::imagemFoto() const {
    return m_foto;
}

int CCorte2d::larguraJanela() const {
    return janela ? janela->GetSize()[0] : 0;
}

int CCorte2d::alturaJanela() const {
    return janela ? janela->GetSize()[1] : 0;
}
