#include "views/volume3d/CapturaJanela.h"

#include <vtkImageData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkSmartPointer.h>
#include <vtkWindowToImageFilter.h>

#include <algorithm>
#include <vector>

QImage ozra::cena::paraQImage(vtkImageData* imagem) {
    if (!imagem || imagem->GetScalarType() != VTK_UNSIGNED_CHAR) return QImage();
    int ext[6];
    imagem->GetExtent(ext);
    const int w = ext[1] - ext[0] + 1, h = ext[3] - ext[2] + 1;
    const int n = imagem->GetNumberOfScalarComponents();
    if (w <= 0 || h <= 0 || (n != 3 && n != 4)) return QImage();
    QImage q(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* linha = reinterpret_cast<QRgb*>(q.scanLine(h - 1 - y));
        for (int x = 0; x < w; ++x) {
            const auto* p = static_cast<const unsigned char*>(imagem->GetScalarPointer(ext[0] + x, ext[2] + y, ext[4]));
            linha[x] = qRgb(p[0], p[1], p[2]);
        }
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
    auto fora = vtkSmartPointer<vtkRenderWindow>::New();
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
    fora->Finalize();
    return true;
}
