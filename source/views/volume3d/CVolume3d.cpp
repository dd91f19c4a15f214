/*
 * Runs the 3D view of a study: its renderer, interaction styles, camera presets, orientation cube,
 * logo and movable light. iniciar builds the renderer with an observer that settles the volume
 * mapper's mode once a render finds both window and mapper present. A preset runs from
 * posicionarCamera through orientarCameraPorLetra and ajustarCamera to atualizarVista, which
 * reapplies the crop, renders on request and notifies the listener. setLuz saves the lighting
 * state before its own light goes on and puts it back when the light goes off. The window and the
 * study may be absent, and steps that need them are then skipped.
 */
#include "views/volume3d/CVolume3d.h"

#include "app/RelatorioGpu.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "drawings/CQUZDesenhos.h"
#include "drawings/FazDesenho.h"
#include "portas/IEventListener.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/EventosAtores.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3dInteractorStyle.h"
#include "views/volume3d/RecorteInteractorStyle.h"
#include "volume/CVolumeCTR.h"

#include <QFileInfo>

#include <vtkActor2D.h>
#include <vtkAnnotatedCubeActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkContextActor.h>
#include <vtkContextScene.h>
#include <vtkImageData.h>
#include <vtkImageMapper.h>
#include <vtkImageResize.h>
#include <vtkLight.h>
#include <vtkLightCollection.h>
#include <vtkMath.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkPNGReader.h>
#include <vtkPoints.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkProperty2D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>
#include <vtkVolumePicker.h>
#include <vtkVolumeProperty.h>
#include <vtkWorldPointPicker.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

/// Camera distance of the presets from the volume centre (mm).
constexpr double kDistanciaPreset = 3000;
/// Frames per second asked of the renderer while the user turns the camera.
constexpr double kQuadrosInterativos = 25;

/// The volume has a mapper with an input, so its bounds mean something.
bool volumeComDados(vtkVolume* v) {
    // Callers also use this as their null check: a true result means that the volume, and so the
    // study it came from, exists.
    return v && v->GetMapper() && v->GetMapper()->GetDataSetInput();
}

/// Decides the mapper mode at the first render of the view's renderer: then
/// the render window's context is current and its renderer text known.
void aoIniciarRender(vtkObject*, unsigned long, void* dados, void*) {
    // The client data is the raw view pointer set in iniciar, valid because the destructor removes
    // the observer first.
    auto* vista = static_cast<CVolume3d*>(dados);
    vista->escolherModoMapper();
}

}  // namespace

CVolume3d::CVolume3d(CVolumeCTR* estudo) : volumeCTR(estudo) {
    iniciar();
}

CVolume3d::~CVolume3d() {
    // The render window may outlive the view: its renderer must not call back.
    renderizador->RemoveObservers(vtkCommand::StartEvent);
    // The drawing layer's overlay stays in the renderer: it must not point
    // back at its freed view record.
    if (overlayDesenho) overlayDesenho->corte = nullptr;
    // The widget is switched off while its interactor is still set, as SetEnabled works through
    // it.
    if (marcadorOrientacao && marcadorOrientacao->GetInteractor()) marcadorOrientacao->SetEnabled(0);
}

void CVolume3d::iniciar() {
    renderizador = vtkSmartPointer<vtkRenderer>::New();
    renderizador->SetUseDepthPeeling(1);
    // A ratio of 0 lets peeling go on until no translucent pixel is left; the limit of 17 passes
    // then bounds the cost of a frame.
    renderizador->SetOcclusionRatio(0);
    renderizador->SetMaximumNumberOfPeels(17);
    renderizador->SetUseDepthPeelingForVolumes(true);
    contorno = vtkSmartPointer<vtkPoints>::New();
    auto aoRender = vtkSmartPointer<vtkCallbackCommand>::New();
    aoRender->SetCallback(aoIniciarRender);
    aoRender->SetClientData(this);
    // The observer stays through renders that come before the mapper exists; escolherModoMapper
    // removes it once it can decide.
    renderizador->AddObserver(vtkCommand::StartEvent, aoRender);
}

vtkVolume* CVolume3d::volumePrincipal() const {
    return volumeCTR ? volumeCTR->volume.Get() : nullptr;
}

void CVolume3d::renderizarJanela() {
    if (janela) janela->Render();
}

// --- pane ---------------------------------------------------------------------

void CVolume3d::configurarFundo() {
    renderizador->SetBackground(0, 0, 0);
    renderizador->SetBackground2(0.2, 0.3, 0.5);
    renderizador->GradientBackgroundOn();
    if (!janela) return;
    vtkRenderer* primeiro = janela->GetRenderers()->GetFirstRenderer();
    // On a repeated call the renderer is already first, so only the background colours are set
    // again and the window's renderers stay as they are.
    if (primeiro == renderizador.Get()) return;
    // The window's former first renderer gives way to this one; any others stay.
    if (primeiro) janela->RemoveRenderer(primeiro);
    janela->AddRenderer(renderizador);
    mostradoNaJanela = true;
}

void CVolume3d::voltarParaJanela() {
    // Acts only when configurarFundo once put the renderer into the window and it has since been
    // taken out; otherwise the window is left untouched.
    if (!janela || !mostradoNaJanela || janela->HasRenderer(renderizador)) return;
    // Drawn first, under the layers the pane's other renderers (the
    // orientation cube) keep; an empty renderer of layer 0 would paint
    // over it and goes.
    std::vector<vtkSmartPointer<vtkRenderer>> outros;
    vtkRendererCollection* todos = janela->GetRenderers();
    todos->InitTraversal();
    while (vtkRenderer* r = todos->GetNextItem())
        if (r->GetLayer() > 0 || r->GetViewProps()->GetNumberOfItems() > 0) outros.emplace_back(r);
    while (vtkRenderer* r = todos->GetFirstRenderer()) janela->RemoveRenderer(r);
    janela->AddRenderer(renderizador);
    // RemoveRenderer drops the window's reference, so `outros` holds strong ones. The kept
    // renderers survive the emptying and return in their former order.
    for (const auto& r : outros) janela->AddRenderer(r);
}

void CVolume3d::setCorFundo(double r, double g, double b) {
    // Takes channels from 0 to 255, so 128 becomes 0.502. The gradient set in configurarFundo
    // stays on, so this changes its lower colour only.
    renderizador->SetBackground(r / 255.0, g / 255.0, b / 255.0);
}

bool CVolume3d::rendererPorSoftware(const QString& relatorio) {
    // The line "OpenGL renderer string: ..." of the window's capabilities.
    const int i = relatorio.indexOf(QLatin1String("renderer string"), 0, Qt::CaseInsensitive);
    // Only the line with the renderer name is judged, so words elsewhere in the long report cannot
    // decide the result. Without that label the whole text is used.
    const QString linha = i < 0 ? relatorio : relatorio.mid(i).section(QLatin1Char('\n'), 0, 0);
    // The leading :: reaches the free function of the same name; without it the member would call
    // itself.
    return ::rendererPorSoftware(linha);
}

bool CVolume3d::escolherModoMapper() {
    // Returning before the observer is removed makes the next render try again, for instance when
    // the window is drawn before a study has its mapper.
    if (!janela || !volumeCTR || !volumeCTR->mapperVolume) return false;
    // Asked once per window: the renderer does not change under a window.
    renderizador->RemoveObservers(vtkCommand::StartEvent);
    const QString relatorio = QString::fromLatin1(janela->ReportCapabilities());
    rayCastCpu = rendererPorSoftware(relatorio);
    if (rayCastCpu) {
        // The CPU ray caster draws in the opaque pass; with depth peeling on,
        // translucent props beside it (the box handles' rings, a mesh made
        // see-through) are lost or leave garbage in the pane's frame. Without
        // peeling they blend over the volume in one pass.
        renderizador->SetUseDepthPeeling(0);
        renderizador->SetUseDepthPeelingForVolumes(false);
        volumeCTR->mapperVolume->SetRequestedRenderModeToRayCast();
        if (volumeCTR->mapperVolume2) volumeCTR->mapperVolume2->SetRequestedRenderModeToRayCast();
    }
    gravarLog(rayCastCpu ? QStringLiteral("3D view: software OpenGL renderer, volume mapper in CPU ray-cast mode "
                                          "without depth peeling)")
                         : QStringLiteral("3D view: volume mapper in its default mode"));
    return rayCastCpu;
}

// The first call loads the logo and registers it as an element; later calls find that element by
// its name and only flip its visibility. A missing or unreadable picture leaves the view without a
// logo. Nothing is rendered here, so the change shows at the next render.
void CVolume3d::ligarLogomarca() {
    CListaElementos* lista = volumeCTR ? volumeCTR->elementos : nullptr;
    if (lista) {
        const int i = lista->buscarPorPrefixo(QStringLiteral("logo"));
        if (i >= 0) {
            lista->alternarVisibilidade(i);
            return;
        }
    }
    const QString arquivo = configuracaoGlobal()->pastaBase + QStringLiteral("/logo3d.png");
    if (!QFileInfo(arquivo).isFile()) return;
    auto leitor = vtkSmartPointer<vtkPNGReader>::New();
    if (!leitor->CanReadFile(arquivo.toLocal8Bit().constData())) return;
    leitor->SetFileName(arquivo.toLocal8Bit().constData());
    leitor->Update();
    const int* ext = leitor->GetOutput()->GetExtent();
    const int w = ext[1], h = ext[3];
    if (w <= 0 || h <= 0) return;
    auto redimensionar = vtkSmartPointer<vtkImageResize>::New();
    redimensionar->SetInputConnection(leitor->GetOutputPort());
    // The shorter side becomes 50 pixels and the other keeps the proportion. Multiplying before
    // the integer division matters: for 200 by 100, 50 * 200 / 100 gives 100 by 50.
    if (w >= h)
        redimensionar->SetOutputDimensions(50 * w / h, 50, 1);
    else
        redimensionar->SetOutputDimensions(50, 50 * h / w, 1);
    auto mapper = vtkSmartPointer<vtkImageMapper>::New();
    mapper->SetInputConnection(redimensionar->GetOutputPort());
    // A window of 255 centred on 127.5 covers 0 to 255, so the picture's bytes are shown
    // unchanged.
    mapper->SetColorWindow(255);
    mapper->SetColorLevel(127.5);
    auto ator = vtkSmartPointer<vtkActor2D>::New();
    ator->SetMapper(mapper);
    ator->GetProperty()->SetOpacity(0.85);
    ator->SetDisplayPosition(0, 0);
    renderizador->AddActor2D(ator);
    m_logo = ator;
    // Stored as a volume element, which removerAtores refuses to take out, so the lookup above
    // keeps finding it.
    if (lista) lista->adicionarVolume(ator, QStringLiteral("logo"));
}

// The first call builds the cube; each later call toggles it on or off. Without a window or
// interactor nothing is created, so a later call can still build it.
void CVolume3d::criarMarcadorOrientacao() {
    if (marcadorOrientacao) {
        marcadorOrientacao->SetEnabled(marcadorOrientacao->GetEnabled() ? 0 : 1);
        return;
    }
    if (!janela || !janela->GetInteractor()) return;
    auto cubo = vtkSmartPointer<vtkAnnotatedCubeActor>::New();
    cubo->GetTextEdgesProperty()->SetColor(1, 1, 0);
    cubo->GetCubeProperty()->SetColor(0, 0, 1);
    cubo->SetXFaceTextRotation(180);
    cubo->SetYFaceTextRotation(180);
    cubo->SetZFaceTextRotation(-90);
    marcadorOrientacao = vtkSmartPointer<vtkOrientationMarkerWidget>::New();
    marcadorOrientacao->SetOrientationMarker(cubo);
    // Must follow SetOrientationMarker: rotularCubo reaches the cube through the widget and
    // returns silently when there is none.
    rotularCubo();
    // The interactor has to be set before the widget is enabled, since enabling attaches it to
    // that interactor.
    marcadorOrientacao->SetInteractor(janela->GetInteractor());
    marcadorOrientacao->SetEnabled(1);
    marcadorOrientacao->InteractiveOn();
}

void CVolume3d::criarInteracao() {
    if (janela) criarInteracaoJanela(janela->GetInteractor());
}

// Installs the normal camera style. The volume is made pickable again here because
// ativarModoAtores turns that off, and the volume picker needs it to hit the volume.
void CVolume3d::criarInteracaoJanela(vtkRenderWindowInteractor* interador) {
    if (!interador) return;
    auto estilo = vtkSmartPointer<CVolume3dInteractorStyle>::New();
    estilo->setEstudo(volumeCTR);
    auto picker = vtkSmartPointer<vtkVolumePicker>::New();
    picker->SetTolerance(1e-6);
    // Samples below an opacity of 0.1 do not count as a hit, so a pick passes through nearly
    // transparent material to the visible surface.
    picker->SetVolumeOpacityIsovalue(0.1);
    interador->SetPicker(picker);
    interador->SetInteractorStyle(estilo);
    // While the camera turns the mapper may coarsen its sampling to keep 25
    // frames a second; the still frame after it is rendered at full quality.
    interador->SetDesiredUpdateRate(kQuadrosInterativos);
    m_estilo = estilo;
    if (vtkVolume* v = volumePrincipal()) v->PickableOn();
}

void CVolume3d::ativarModoAtores() {
    vtkRenderWindowInteractor* interador = janela ? janela->GetInteractor() : nullptr;
    if (!interador) return;
    auto estilo = vtkSmartPointer<EventosAtores>::New();
    estilo->setEstudo(volumeCTR);
    interador->SetInteractorStyle(estilo);
    m_estilo = estilo;
    // With the volume out of picking, a pick can reach the actors that lie inside or behind it.
    if (vtkVolume* v = volumePrincipal()) v->PickableOff();
}

void CVolume3d::ativarRecorte(bool malha) {
    vtkRenderWindowInteractor* interador = janela ? janela->GetInteractor() : nullptr;
    if (!interador) return;
    auto estilo = vtkSmartPointer<RecorteInteractorStyle>::New();
    estilo->setEstudo(volumeCTR);
    estilo->recorteMalha = malha;
    // This picker takes its point from the depth buffer rather than by casting a ray through the
    // volume, and replaces the volume picker until criarInteracaoJanela installs that one again.
    interador->SetPicker(vtkSmartPointer<vtkWorldPointPicker>::New());
    interador->SetInteractorStyle(estilo);
    m_estilo = estilo;
    modoRecorte = true;
    recorteMalha = malha;
}

void CVolume3d::ativarRecorteImagem() {
    ativarRecorte(false);
}

void CVolume3d::ativarRecorteMalha() {
    ativarRecorte(true);
}

void CVolume3d::criarOverlay3d() {
    // Created once; a second context actor would draw the overlay twice.
    if (overlay3d) return;
    overlay3d = vtkSmartPointer<FazDesenho>::New();
    overlay3d->renderizador = renderizador;
    overlay3d->volume = volumeCTR;
    auto ator = vtkSmartPointer<vtkContextActor>::New();
    ator->GetScene()->AddItem(overlay3d);
    renderizador->AddActor(ator);
    sobreposicaoCriada = true;
}

// --- camera -------------------------------------------------------------------

void CVolume3d::posicionarCamera(char letra, bool renderizar) {
    vtkVolume* v = volumePrincipal();
    if (!volumeComDados(v)) return;
    vtkCamera* camera = renderizador->GetActiveCamera();
    double centro[3];
    std::copy_n(v->GetCenter(), 3, centro);
    camera->SetFocalPoint(centro);
    double posicao[3] = {centro[0], centro[1], centro[2]};
    // strchr also finds the terminating zero of its string, so a zero letter has to be excluded
    // separately.
    if (std::strchr("APLRIS", letra) && letra != '\0') {
        // The camera stands on the patient's side the preset names, as the
        // study's geometry places it in the world.
        double lado[3];
        eixosDoEstudo().direcaoMundo(letra, lado);
        // The distance matters for direction only: ResetCamera, called from ajustarCamera, places
        // the camera anew along the same line of sight.
        for (int i = 0; i < 3; ++i) posicao[i] += kDistanciaPreset * lado[i];
    } else {
        camera->GetPosition(posicao);
    }
    camera->SetPosition(posicao);
    orientarCameraPorLetra(camera, letra);
    rotularCubo();
    ajustarCamera(camera, true, false);
    // Reading the study without a null check is sound here, as volumePrincipal returned a volume
    // with data and that requires a study.
    if (volumeCTR->disposicao != 1) ajustarZoom();
    atualizarVista(camera, renderizar);
}

void CVolume3d::orientarCameraPorLetra(vtkCamera* camera, char letra) {
    if (!camera) return;
    // The head up in the side views; seen from above the back is up, seen
    // from below the face.
    char cima = 0;
    switch (letra) {
        case 'A':
        case 'L':
        case 'P':
        case 'R': cima = 'S'; break;
        case 'S': cima = 'P'; break;
        case 'I': cima = 'A'; break;
        // An unknown letter keeps the present view-up, which suits the branch of posicionarCamera
        // that keeps the position.
        default: return;
    }
    double u[3];
    // The up direction is asked of the study's geometry too, so that a study whose axes are
    // flipped in the world still stands the right way up.
    eixosDoEstudo().direcaoMundo(cima, u);
    camera->SetViewUp(u);
}

EixosPaciente CVolume3d::eixosDoEstudo() const {
    // Without a study the default axes are used, so the cube and the presets still get an answer.
    return volumeCTR ? volumeCTR->eixosPaciente : EixosPaciente{};
}

// Called when the cube is created and again at each preset, so the labels follow a study whose
// axes have changed meanwhile. Does nothing while there is no cube.
void CVolume3d::rotularCubo() {
    auto* cubo =
        marcadorOrientacao ? vtkAnnotatedCubeActor::SafeDownCast(marcadorOrientacao->GetOrientationMarker()) : nullptr;
    if (!cubo) return;
    const bool portugues = configuracaoGlobal()->idioma.compare(QLatin1String("pt-br"), Qt::CaseInsensitive) == 0;
    const auto texto = [portugues](char lado) -> const char* {
        switch (lado) {
            case 'L': return portugues ? "E" : "L";
            case 'R': return portugues ? "D" : "R";
            case 'A': return "A";
            case 'P': return "P";
            case 'S': return portugues ? "S" : "T";
            case 'I': return portugues ? "I" : "B";
            default: return "?";
        }
    };
    // Each face names the patient's side its world axis points to.
    const EixosPaciente eixos = eixosDoEstudo();
    // Example: when the world's +x axis points to side 'L', this face reads "E" in Portuguese and
    // "L" in any other language.
    cubo->SetXPlusFaceText(texto(eixos.ladoDoEixo(0, false)));
    cubo->SetXMinusFaceText(texto(eixos.ladoDoEixo(0, true)));
    cubo->SetYPlusFaceText(texto(eixos.ladoDoEixo(1, false)));
    cubo->SetYMinusFaceText(texto(eixos.ladoDoEixo(1, true)));
    cubo->SetZPlusFaceText(texto(eixos.ladoDoEixo(2, false)));
    cubo->SetZMinusFaceText(texto(eixos.ladoDoEixo(2, true)));
}

void CVolume3d::atualizarVista(vtkCamera* camera, bool renderizar) {
    if (!camera) return;
    // In the normal layout the crop planes are applied again for the
    // camera as it stands after each half of the nudge.
    const auto reaplicarRecorte = [this] {
        if (volumeCTR && volumeCTR->disposicao == 0 && volumeCTR->recorteLigado) volumeCTR->setRecorte(true);
    };
    // Turns the camera by one degree each way and then undoes it in reverse order, so the view
    // ends about where it began. The crop and the clipping range are brought up to date after each
    // half.
    camera->Azimuth(-1);
    camera->Elevation(1);
    camera->OrthogonalizeViewUp();
    reaplicarRecorte();
    renderizador->ResetCameraClippingRange();
    camera->Elevation(-1);
    camera->Azimuth(1);
    camera->OrthogonalizeViewUp();
    reaplicarRecorte();
    renderizador->ResetCameraClippingRange();
    if (renderizar) renderizarJanela();
    // The listener is told even when no render was asked for, because the camera may have moved
    // all the same.
    if (volumeCTR && volumeCTR->listener) volumeCTR->listener->atualizaCameraSolumbra();
}

void CVolume3d::ajustarCamera(vtkCamera* camera, bool resetar, bool ajustarEscala) {
    if (!camera) return;
    camera->ComputeViewPlaneNormal();
    // The view-up given by a preset need not be perpendicular to the line of sight; this corrects
    // it without moving the camera.
    camera->OrthogonalizeViewUp();
    camera->ParallelProjectionOn();
    renderizador->UpdateLightsGeometryToFollowCamera();
    // ResetCamera fits everything visible in the renderer and so overwrites the parallel scale.
    // The zoom below must therefore come after it.
    if (resetar) renderizador->ResetCamera();
    if (ajustarEscala) ajustarZoom();
}

void CVolume3d::ajustarZoom() {
    vtkVolume* v = volumePrincipal();
    if (!volumeComDados(v)) return;
    const double zmax = v->GetBounds()[5];
    // The parallel scale is half the height shown in the pane, so an upper z bound of 160 gives 80
    // and the pane shows 160 mm from bottom to top. A bound of zero or less leaves the scale
    // alone.
    if (zmax > 0) renderizador->GetActiveCamera()->SetParallelScale(zmax / 2);
}

void CVolume3d::zoom(double fator) {
    // Zero, negative, infinite and NaN factors are ignored, as they would spoil the camera's
    // scale. With parallel projection a factor of 2 halves the scale, so objects look twice as
    // large.
    if (fator > 0 && std::isfinite(fator)) renderizador->GetActiveCamera()->Zoom(fator);
}

// --- light --------------------------------------------------------------------

void CVolume3d::setLuz(double x, double y, double z) {
    const bool ligar = x != 0 || y != 0 || z != 0;
    // Must run before lights and shading are changed below. Moving a light that is already on
    // skips it, so the saved state stays the one from before the light.
    if (ligar && !luzAtiva) salvarEstadoLuz();
    vtkVolume* v = volumePrincipal();
    if (ligar) {
        const bool nova = !luz;
        if (nova) {
            renderizador->SetLightFollowCamera(1);
            renderizador->RemoveAllLights();
            luz = vtkSmartPointer<vtkLight>::New();
            luz->SetFocalPoint(0, 0, 0);
            luz->SetPosition(-550, 500, 500);
            luz->SetLightTypeToCameraLight();
            renderizador->AddLight(luz);
            renderizador->UpdateLightsGeometryToFollowCamera();
        }
        // From here on the light is fixed in world coordinates: it no longer turns with the
        // camera, and `x`, `y`, `z` are a world position.
        renderizador->SetLightFollowCamera(0);
        luz->SetLightTypeToSceneLight();
        luz->PositionalOn();
        // An angle of 90 degrees or more gives no spotlight cone, so the light shines in all
        // directions from its point.
        luz->SetConeAngle(180);
        luz->SwitchOn();
        double focal[3];
        // Aims at the volume centre, or at the camera's focal point while there is no volume data.
        if (volumeComDados(v)) {
            std::copy_n(v->GetCenter(), 3, focal);
        } else {
            renderizador->GetActiveCamera()->GetFocalPoint(focal);
        }
        luz->SetFocalPoint(focal);
        luz->SetPosition(x, y, z);
        auto sombrear = [](vtkVolume* vol) {
            if (!vol || !vol->GetProperty()) return;
            // The first argument is the component and the second the switch: shading goes on for
            // component 0. Without shading a light has no effect on a ray-cast volume.
            vol->GetProperty()->SetShade(0, 1);
            vol->GetProperty()->Modified();
        };
        if (volumeCTR) {
            sombrear(v);
            sombrear(volumeCTR->volume2);
            for (vtkVolume* extra : volumeCTR->volumesExtras) sombrear(extra);
        }
        luzAtiva = true;
        // Only a newly made light applies the crop state again; moving an existing one leaves it
        // alone.
        if (nova && volumeCTR) volumeCTR->setRecorte(volumeCTR->recorteLigado);
    } else {
        renderizador->RemoveAllLights();
        luz = nullptr;
        luzAtiva = false;
        renderizador->SetLightFollowCamera(1);
        renderizador->UpdateLightsGeometryToFollowCamera();
        // When the saved state cannot be used, the layers are applied anew instead, provided there
        // is a volume to apply them to.
        if (!restaurarEstadoLuz() && volumeComDados(v)) aplicarCamadas(false, true, true, false);
        // Clearing the record lets the next switch-on save a fresh state; salvarEstadoLuz returns
        // early while `salvo` is set.
        estadoLuz = EstadoLuz();
    }
    // Without a window of its own the view asks the study to render.
    if (janela)
        renderizarJanela();
    else if (volumeCTR)
        volumeCTR->renderizar3d();
}

void CVolume3d::salvarEstadoLuz() {
    if (estadoLuz.salvo) return;
    estadoLuz = EstadoLuz();
    // Remembers which layer was in front, so that restaurarEstadoLuz can tell whether the saved
    // shading still belongs to the filter in use. Null stands for no layers, and the comparison is
    // then skipped.
    estadoLuz.filtroSalvo = camadasFiltro.empty() ? nullptr : camadasFiltro.front();
    estadoLuz.seguirCamera = renderizador->GetLightFollowCamera();
    vtkVolume* v = volumePrincipal();
    // Only the main volume's shading is saved; on restoring, the second and the extra volumes
    // receive these same values.
    if (v && v->GetProperty()) {
        vtkVolumeProperty* p = v->GetProperty();
        estadoLuz.propriedadeSalva = true;
        estadoLuz.shade = p->GetShade(0);
        estadoLuz.ambient = p->GetAmbient(0);
        estadoLuz.diffuse = p->GetDiffuse(0);
        estadoLuz.specular = p->GetSpecular(0);
        estadoLuz.specularPower = p->GetSpecularPower(0);
        estadoLuz.unidadeOpacidade = p->GetScalarOpacityUnitDistance(0);
    }
    if (luz) {
        estadoLuz.luzSalva = true;
        estadoLuz.tipoLuz = luz->GetLightType();
        estadoLuz.luzLigada = luz->GetSwitch();
        estadoLuz.posicional = luz->GetPositional();
        estadoLuz.angulo = luz->GetConeAngle();
        luz->GetPosition(estadoLuz.posicao);
        luz->GetFocalPoint(estadoLuz.focal);
    }
    // Set last, once the record is complete; restaurarEstadoLuz uses nothing from a record without
    // it.
    estadoLuz.salvo = true;
}

bool CVolume3d::restaurarEstadoLuz() {
    if (!estadoLuz.salvo) return false;
    // With another filter in front the old shading values would overwrite those of the new one.
    // Returning here, before any light is touched, leaves the choice to setLuz.
    if (estadoLuz.filtroSalvo && (camadasFiltro.empty() || camadasFiltro.front() != estadoLuz.filtroSalvo))
        return false;
    renderizador->RemoveAllLights();
    // The restored light goes to the renderer only, not into `luz`, so the next switch-on counts
    // as new and builds its own light.
    luz = nullptr;
    if (estadoLuz.luzSalva) {
        auto l = vtkSmartPointer<vtkLight>::New();
        l->SetLightType(estadoLuz.tipoLuz);
        l->SetSwitch(estadoLuz.luzLigada);
        l->SetPositional(estadoLuz.posicional);
        l->SetConeAngle(estadoLuz.angulo);
        l->SetPosition(estadoLuz.posicao);
        l->SetFocalPoint(estadoLuz.focal);
        renderizador->AddLight(l);
    }
    // The follow mode goes back before the geometry update, which moves the lights according to
    // their type.
    renderizador->SetLightFollowCamera(estadoLuz.seguirCamera);
    renderizador->UpdateLightsGeometryToFollowCamera();
    if (estadoLuz.propriedadeSalva && volumeCTR) {
        auto repor = [this](vtkVolume* vol) {
            if (!vol || !vol->GetProperty()) return;
            aplicarEstadoLuz(vol->GetProperty());
            // Marks the property as changed so that the next render takes up the restored values.
            vol->GetProperty()->Modified();
        };
        repor(volumePrincipal());
        repor(volumeCTR->volume2);
        for (vtkVolume* extra : volumeCTR->volumesExtras) repor(extra);
    }
    return true;
}

// Writes component 0 only, the one salvarEstadoLuz reads. It expects a saved property state, which
// its caller above checks first.
void CVolume3d::aplicarEstadoLuz(vtkVolumeProperty* p) const {
    if (!p) return;
    p->SetShade(0, estadoLuz.shade);
    p->SetAmbient(0, estadoLuz.ambient);
    p->SetDiffuse(0, estadoLuz.diffuse);
    p->SetSpecular(0, estadoLuz.specular);
    p->SetSpecularPower(0, estadoLuz.specularPower);
    // A zero unit distance would make every sample opaque or void.
    p->SetScalarOpacityUnitDistance(0, estadoLuz.unidadeOpacidade > 0 ? estadoLuz.unidadeOpacidade : 1.0);
}
