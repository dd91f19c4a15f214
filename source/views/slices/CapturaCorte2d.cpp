// The capture of a slice view at a physical scale.
#include "views/slices/CCorte2d.h"

#include "app/Log.h"
#include "app/PerfilDisplay.h"
#include "drawings/CQUZDesenhos.h"
#include "portas/IEventListener.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CapturaJanela.h"
#include "volume/CVolumeCTR.h"
#include "volume/FiltrosImagem.h"

#include <vtkCamera.h>
#include <vtkImageClip.h>
#include <vtkImageData.h>
#include <vtkImageResliceMapper.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>

namespace {

// At most one of modoRecorte and ajustarCaixa is set, and manterJanela comes only together with
// modoRecorte. With the three false the capture frames the whole scene.
struct CondicoesCaptura {
    bool modoRecorte = false;   ///< cut to where the image is drawn
    bool ajustarCaixa = false;  ///< the camera frames the crop box
    bool manterJanela = false;  ///< the pane's size times the magnification
};

// The flags stay false unless the volume has its crop on with fatiaRecorte at 0 and the view has
// drawings. Both the size and the picture are derived from this one decision, so they must keep
// using it.
CondicoesCaptura condicoes(const CCorte2d& c) {
    CondicoesCaptura r;
    const CVolumeCTR* v = c.volume;
    const bool recorte = v && v->recorteLigado && c.desenhos && v->fatiaRecorte == 0;
    if (!recorte) return r;
    const bool angulado = v->recorteAnguladoAtivo();
    r.modoRecorte = angulado || v->modoRecorteAtivo();
    r.ajustarCaixa = !r.modoRecorte;
    r.manterJanela = r.modoRecorte && angulado && v->modoAngulacao != 2;
    return r;
}

}  // namespace

// Gives the width and height in the units of the image spacing, before magnification. Without a
// volume both are 0 and the result is false; with a volume but no image or box the result is true
// and the sizes can still be 0.
bool CCorte2d::tamanhoCaptura(double& largura, double& altura) const {
    largura = altura = 0;
    CVolumeCTR* v = volume;
    if (!v) return false;
    const CCortesMPR* set = v->cortes;
    const double* b = set ? set->caixaRecorte : nullptr;
    double caixa[3] = {0, 0, 0};  // x, y, z extents of the crop box
    // The box holds x and y of the lower corner, then x and y of the upper corner, then the two z
    // limits, which is not the order of VTK bounds.
    if (b) {
        caixa[0] = b[2] - b[0];
        caixa[1] = b[3] - b[1];
        caixa[2] = b[5] - b[4];
    }
    double img[3] = {0, 0, 0};  // x, y, z sizes of the current image
    if (vtkImageData* atual = v->imagemAtual()) {
        int d[3];
        double e[3];
        atual->GetDimensions(d);
        atual->GetSpacing(e);
        for (int i = 0; i < 3; ++i) img[i] = d[i] * e[i];
    }
    // The two axes of the view's plane: coronal x and z, sagittal y and z,
    // the others x and y.
    const auto plano = [this](const double* t, double& w, double& h) {
        if (ladoVista == 1) {
            w = t[0];
            h = t[2];
        } else if (ladoVista == 2) {
            w = t[1];
            h = t[2];
        } else {
            w = t[0];
            h = t[1];
        }
    };
    const CondicoesCaptura k = condicoes(*this);
    if (k.modoRecorte && v->modoAngulacao == 2) {
        // The planes turn freely: the image's size, the coronal across y
        // and the sagittal across x; other kinds keep the crop box's.
        const double trocado[3] = {img[1], img[0], img[2]};
        // An image of 100 x 120 x 80 gives 120 x 80 for the coronal view and 100 x 80 for the
        // sagittal one.
        plano(ladoVista == 1 || ladoVista == 2 ? trocado : ladoVista == 3 ? img : caixa, largura, altura);
        return true;
    }
    plano(v->recorteLigado && b ? caixa : img, largura, altura);
    return true;
}

bool CCorte2d::capturarImagem(const QString& arquivo, vtkRenderer* ren, vtkRenderWindow* jan, int ampliacao) {
    return capturarImagemCompleta(arquivo, ren, jan, ampliacao, true);
}

// Changes the pane's camera for the picture and puts it back before returning, also when the
// writing fails. A null renderer or window or an empty path returns before anything is touched.
bool CCorte2d::capturarImagemCompleta(const QString& arquivo, vtkRenderer* ren, vtkRenderWindow* jan, int ampliacao,
                                      bool galeria) {
    if (!ren || !jan || arquivo.isEmpty()) return false;
    const int a = std::max(ampliacao, 1);
    CVolumeCTR* v = volume;
    const CondicoesCaptura k = condicoes(*this);
    // The pane's own size (its window may be shared).
    const int* t = ren->GetSize();
    const int w0 = std::max(t[0], 1), h0 = std::max(t[1], 1);
    vtkCamera* camera = ren->GetActiveCamera();
    auto guardada = vtkSmartPointer<vtkCamera>::New();
    guardada->DeepCopy(camera);
    double W = 0, H = 0;
    // The result is not tested because a size of 0 shows up below as a pixel count under 1, and
    // that side then falls back to the pane's own.
    tamanhoCaptura(W, H);
    W *= a;
    H *= a;
    int w = w0, h = h0;
    if (!k.manterJanela) {
        w = pixelsA96Dpi(W);
        h = pixelsA96Dpi(H);
        if (w < 1) w = w0;
        if (h < 1) h = h0;
        const double* b = v && v->cortes ? v->cortes->caixaRecorte : nullptr;
        if (k.ajustarCaixa && b) {
            // Reordered into the minimum and maximum pairs per axis that ResetCamera expects.
            const double limites[6] = {b[0], b[2], b[1], b[3], b[4], b[5]};
            ren->ResetCamera(limites);
            ren->ResetCameraClippingRange(limites);
        } else {
            ren->ResetCamera();
            ren->ResetCameraClippingRange();
        }
        // The parallel scale is half the visible height in world units, so the magnification is
        // divided out again: a height of 80 at magnification 2 makes H 160 and the scale 40.
        ren->GetActiveCamera()->SetParallelScale(H / (2.0 * a));
    }
    if (k.manterJanela) {
        w = w0 * a;
        h = h0 * a;
    }
    if (k.modoRecorte && v && v->modoAngulacao == 2)
        for (vtkImageResliceMapper* m : {mapper.GetPointer(), mapper2.GetPointer()})
            if (m) m->RemoveAllClippingPlanes();
    bool escrito = false;
    QString erro;
    ozra::cena::renderizarForaDaTela(jan, ren, w, h, [&](vtkImageData* quadro) {
        vtkImageData* saida = quadro;
        auto recorte = vtkSmartPointer<vtkImageClip>::New();
        if (k.modoRecorte && desenhos) {
            // Only where the image is drawn, in the capture's pixels.
            double c0[3], c1[3];
            int e[6];
            quadro->GetExtent(e);
            if (desenhos->retanguloRecorte(c0, c1)) {
                // The rectangle refers to the requested w x h, and these factors carry it over to
                // the frame really delivered; they are 1 when both sizes agree. Rounding inwards
                // keeps only pixels wholly inside: corners at 10.2 and 50.7 give columns 11 to 49.
                const double fx = w ? double(e[1] - e[0] + 1) / w : 1, fy = h ? double(e[3] - e[2] + 1) / h : 1;
                int x0 = e[0] + int(std::ceil(fx * std::min(c0[0], c1[0])));
                int x1 = e[0] + int(std::floor(fx * std::max(c0[0], c1[0]))) - 1;
                int y0 = e[2] + int(std::ceil(fy * std::min(c0[1], c1[1])));
                int y1 = e[2] + int(std::floor(fy * std::max(c0[1], c1[1]))) - 1;
                x0 = std::max(x0, e[0]);
                x1 = std::min(x1, e[1]);
                y0 = std::max(y0, e[2]);
                y1 = std::min(y1, e[3]);
                recorte->SetInputData(quadro);
                // A rectangle that misses the frame leaves an empty range, and the whole frame is
                // kept instead.
                if (x0 > x1 || y0 > y1)
                    recorte->SetOutputWholeExtent(e);
                else
                    recorte->SetOutputWholeExtent(x0, x1, y0, y1, e[4], e[5]);
                // Without this the filter only reports the smaller extent and still hands on the
                // uncut pixels.
                recorte->ClipDataOn();
                recorte->Update();
                saida = recorte->GetOutput();
            }
        }
        // Written inside the callback because the clipped image belongs to a filter that ends with
        // it. The resolution grows with the magnification, as the pixel count does.
        escrito = imprimirImagem(saida, arquivo, 96 * a, false, &erro);
    });
    if (!escrito) gravarLog(QStringLiteral("Slice view picture not written: %1 %2").arg(arquivo, erro));
    if (escrito && galeria && v && v->listener && !ehImpressao(arquivo)) v->listener->addGaleria(arquivo);
    // The pane as it was.
    if (k.modoRecorte && v) v->setRecorte(true);
    // The copy goes back into the same camera object, so whoever shares it sees the old view
    // again; the render after it refreshes the pane.
    camera->DeepCopy(guardada);
    if (v && v->perfilDisplay) v->perfilDisplay->capturando = false;
    jan->Render();
    return escrito;
}
