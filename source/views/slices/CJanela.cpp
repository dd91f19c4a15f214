/*
 * Builds and tears down one VTK window around a study. Apart from an interactor made on request,
 * the setters only store what they are given, and the work waits until a dirty window is rendered.
 * montar then makes each part that is still null, in the order style, render window, renderer with
 * overlay, and last binds a new style to the interactor. The destructor takes back only what this
 * window added.
 */
#include "views/slices/CJanela.h"

#include "views/slices/CImagemInteractorStyle.h"
#include "views/slices/CPintura.h"

#include <vtkContextActor.h>
#include <vtkContextScene.h>
#include <vtkImageData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

namespace {
/// VTK's image interaction mode the style starts in, and the tool code
/// that overwrites it (one field of the style): the panoramic curve editing.
constexpr int kModoInicialEstilo = 4;
constexpr int kFerramentaJanela = 40;
}  // namespace

CJanela::CJanela(CVolumeCTR* estudo) : m_estudo(estudo) {}

CJanela::~CJanela() {
    // The render window is the dialog's widget's and may outlive this
    // window: what this window put there goes with it.
    if (m_interactor && estilo && m_interactor->GetInteractorStyle() == estilo)
        m_interactor->SetInteractorStyle(nullptr);
    if (janelaRender && renderizador && janelaRender->HasRenderer(renderizador) && !m_rendererExterno)
        janelaRender->RemoveRenderer(renderizador);
}

vtkRenderWindowInteractor* CJanela::garantirInteractor() {
    if (!janelaRender) return nullptr;
    if (!janelaRender->GetInteractor()) {
        auto novo = vtkSmartPointer<vtkRenderWindowInteractor>::New();
        novo->SetRenderWindow(janelaRender);
    }
    // Read back from the render window, so a found and a new interactor take the same path.
    // SetRenderWindow has made the render window hold the new one, which therefore outlives novo.
    m_interactor = janelaRender->GetInteractor();
    return m_interactor;
}

void CJanela::montar() {
    bool estiloNovo = false;
    if (!estilo) {
        estilo = vtkSmartPointer<CImagemInteractorStyle>::New();
        estilo->SetInteractionMode(kModoInicialEstilo);
        estiloNovo = true;
    }
    if (!janelaRender) janelaRender = vtkSmartPointer<vtkRenderWindow>::New();
    double limites[6] = {0, 0, 0, 0, 0, 0};
    if (imagem) imagem->GetBounds(limites);
    // A renderer given through setRenderer before the first build skips this whole block, so no
    // overlay is made and pintura stays null.
    if (!renderizador) {
        renderizador = vtkSmartPointer<vtkRenderer>::New();
        janelaRender->AddRenderer(renderizador);
        garantirInteractor();
        auto overlay = vtkSmartPointer<CPintura>::New();
        overlay->configurar(renderizador, estudo());
        overlay->setLimites(limites[1], limites[3], limites[5]);
        // The plain pointer holds while the renderer lives: the renderer keeps the actor, the
        // actor its scene, and the scene the overlay.
        pintura = overlay;
        auto ator = vtkSmartPointer<vtkContextActor>::New();
        ator->GetScene()->AddItem(overlay);
        renderizador->AddActor(ator);
    }
    if (estiloNovo) {
        if (vtkRenderWindowInteractor* i = garantirInteractor()) i->SetInteractorStyle(estilo);
        // Goes through setModo because SetInteractionMode keeps to 2..4 and could not store 40.
        estilo->setModo(kFerramentaJanela);
    }
}

void CJanela::renderizar() {
    if (sujo) montar();
    if (janelaRender) janelaRender->Render();
}

void CJanela::setVolume(vtkImageData* im) {
    imagem = im;
    sujo = 1;
}

// The render window has to be given before the first build, because montar adds the renderer only
// when it makes it.
void CJanela::setJanelaRender(vtkRenderWindow* janela, bool criarInteractor) {
    janelaRender = janela;
    if (criarInteractor) garantirInteractor();
}

void CJanela::setRenderer(vtkRenderer* renderer) {
    renderizador = renderer;
    m_rendererExterno = renderer != nullptr;
}

vtkRenderWindow* CJanela::getJanelaRender() const {
    return janelaRender;
}

vtkRenderer* CJanela::getRenderer() const {
    return renderizador;
}

vtkRenderWindowInteractor* CJanela::interactor() const {
    return m_interactor;
}

CImagemInteractorStyle* CJanela::getEstilo() const {
    return estilo;
}

vtkImageData* CJanela::getImagem() const {
    return imagem;
}
