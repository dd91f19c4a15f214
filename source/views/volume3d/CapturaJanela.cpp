#include "views/volume3d/CapturaJanela.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkImageData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkSmartPointer.h>
#include <vtkWindowToImageFilter.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

/// Up to this many pixels the off-screen window of a pane is kept for the
/// pane's next capture: a series captures a pane once per frame, and making
/// a window (its GL context, its compiled shaders) costs more than the
/// frame's render. Bigger print captures make their own window and end it.
constexpr long long kPixelsMantidos = 2048LL * 2048LL;

/// The off-screen window kept for each pane window, ended with it.
std::map<vtkRenderWindow*, vtkSmartPointer<vtkRenderWindow>>& janelasForaDaTela() {
    // Never destroyed: its windows end with their pane windows, which the
    // widgets end before the display goes.
    static auto* mapa = new std::map<vtkRenderWindow*, vtkSmartPointer<vtkRenderWindow>>;
    return *mapa;
}

void janelaPaneTerminada(vtkObject* janela, unsigned long, void*, void*) {
    auto& mapa = janelasForaDaTela();
    const auto it = mapa.find(static_cast<vtkRenderWindow*>(janela));
    if (it == mapa.end()) return;
    it->second->Finalize();
    mapa.erase(it);
}

/// The pane window's kept off-screen window, made on first use.
vtkRenderWindow* janelaForaDaTelaMantida(vtkRenderWindow* janela) {
    auto& mapa = janelasForaDaTela();
    auto it = mapa.find(janela);
    if (it != mapa.end()) return it->second;
    auto fora = vtkSmartPointer<vtkRenderWindow>::New();
    auto fim = vtkSmartPointer<vtkCallbackCommand>::New();
    fim->SetCallback(janelaPaneTerminada);
    janela->AddObserver(vtkCommand::DeleteEvent, fim);
    mapa.emplace(janela, fora);
    return fora;
}

}  // namespace

QImage ozra::cena::paraQImage(vtkImageData* imagem) {
    if (!imagem || imagem->GetScalarType() != VTK_UNSIGNED_CHAR) return QImage();
    int ext[6];
    imagem->GetExtent(ext);
    const int w = ext[1] - ext[0] + 1, h = ext[3] - ext[2] + 1;
    const int n = imagem->GetNumberOfScalarComponents();
    if (w <= 0 || h <= 0 || (n != 3 && n != 4)) return QImage();
    QImage q(w, h, QImage::Format_RGB32);
    // Walked by the image's increments from its first pixel: a look-up of
    // each pixel by its index costs more than the capture's render.
    const auto* origem = static_cast<const unsigned char*>(imagem->GetScalarPointer(ext[0], ext[2], ext[4]));
    if (!origem) return QImage();
    vtkIdType inc[3];
    imagem->GetIncrements(inc);
    for (int y = 0; y < h; ++y) {
        auto* linha = reinterpret_cast<QRgb*>(q.scanLine(h - 1 - y));
        const unsigned char* p = origem + y * inc[1];
        for (int x = 0; x < w; ++x, p += inc[0]) linha[x] = qRgb(p[0], p[1], p[2]);
    }
    return q;
}

QImage ozra::cena::imagemJanela(vtkRenderWindow* janela) {
    if (!janela) return QImage();
    auto filtro = vtkSmartPointer<vtkWindowToImageFilter>::New();
    filtro->SetInput(janela);
    filtro->ReadFrontBufferOff();
    filtro->Update();
    return paraQImage(filtro->GetOutput());
}

bool ozra::cena::renderizarForaDaTela(vtkRenderWindow* janela, vtkRenderer* renderizador, int largura, int altura,
                                      const std::function<void(vtkImageData* quadro)>& usar) {
    if (!janela || !renderizador || largura < 1 || altura < 1) return false;
    // Beyond what a graphics card's off-screen buffer holds.
    if (largura > kLadoMaximoForaDaTela || altura > kLadoMaximoForaDaTela) return false;
    double vp[4];
    renderizador->GetViewport(vp);
    // The pane: the renderer and the overlays over its rectangle.
    std::vector<vtkSmartPointer<vtkRenderer>> pane;
    int camadas = janela->GetNumberOfLayers();
    vtkRendererCollection* todos = janela->GetRenderers();
    vtkCollectionSimpleIterator it;
    todos->InitTraversal(it);
    while (vtkRenderer* r = todos->GetNextRenderer(it)) {
        double v[4];
        r->GetViewport(v);
        if (r == renderizador || std::equal(v, v + 4, vp)) {
            pane.emplace_back(r);
            camadas = std::max(camadas, r->GetLayer() + 1);
        }
    }
    if (std::find(pane.begin(), pane.end(), renderizador) == pane.end()) return false;
    const bool manter = static_cast<long long>(largura) * altura <= kPixelsMantidos;
    vtkSmartPointer<vtkRenderWindow> fora = manter ? vtkSmartPointer<vtkRenderWindow>(janelaForaDaTelaMantida(janela))
                                                   : vtkSmartPointer<vtkRenderWindow>::New();
    fora->SetOffScreenRendering(1);
    fora->SetMultiSamples(0);
    fora->SetNumberOfLayers(camadas);
    fora->SetSize(largura, altura);
    // The renderers stay in the pane window's list (its order is kept); only
    // the window they draw into is the off-screen one meanwhile.
    for (vtkRenderer* r : pane) {
        r->SetViewport(0, 0, 1, 1);
        fora->AddRenderer(r);
    }
    fora->Render();
    auto filtro = vtkSmartPointer<vtkWindowToImageFilter>::New();
    filtro->SetInput(fora);
    filtro->ReadFrontBufferOff();
    filtro->ShouldRerenderOff();
    filtro->Update();
    if (usar) usar(filtro->GetOutput());
    for (vtkRenderer* r : pane) {
        fora->RemoveRenderer(r);
        r->SetViewport(vp);
        r->SetRenderWindow(janela);
    }
    if (!manter) fora->Finalize();
    return true;
}
