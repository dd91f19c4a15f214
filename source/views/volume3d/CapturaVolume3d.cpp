// Captures of the 3D view's render window and the preview pictures of the
// 3D filters.
#include "views/volume3d/CVolume3d.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Lados.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "portas/IEventListener.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CapturaJanela.h"
#include "views/volume3d/vtkMapperVolumeEstudo.h"
#include "volume/CVolumeCTR.h"
#include "volume/FiltrosImagem.h"

#include <QFileInfo>
#include <QImage>

#include <vtkCamera.h>
#include <vtkImageClip.h>
#include <vtkImageData.h>
#include <vtkRenderLargeImage.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkWindowToImageFilter.h>

#include <algorithm>
#include <cmath>

namespace {

/// A capture of the 3D window is its full-quality frame: gradients still
/// being prepared for the study's volume are waited for first (its render
/// takes them).
void concluirPreparo3d(CVolumeCTR* estudo, vtkRenderWindow* janela3d, vtkRenderWindow* capturada) {
    // Captures of slice and panoramic panes come through here too; their windows differ from the
    // 3D one, so they return without waiting.
    if (!estudo || !capturada || capturada != janela3d) return;
    // SafeDownCast gives null for an unset mapper or one of another class, so only the study's own
    // mappers are waited for.
    for (vtkSmartVolumeMapper* m : {estudo->mapperVolume.GetPointer(), estudo->mapperVolume2.GetPointer()})
        if (auto* proprio = vtkMapperVolumeEstudo::SafeDownCast(m)) proprio->ConcluirPreparo();
}

bool gravarBmpPrevia(const QImage& janela, const QString& destino) {
    if (janela.isNull() || destino.isEmpty()) return false;
    // The longer side becomes 100 pixels, the other its share, truncated.
    const int w = janela.width(), h = janela.height();
    // A window of 800 × 600 gives 100 × 75, one of 600 × 800 gives 75 × 100, and a square one
    // takes the second branch. The lower bound of 1 matters for extreme shapes: 1000 × 5 would
    // otherwise truncate to a height of 0.
    const QSize tamanho = w < h ? QSize(std::max(1, w * 100 / h), 100) : QSize(100, std::max(1, h * 100 / w));
    const QImage previa = janela.scaled(tamanho, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return gravarImagemArquivo(previa, destino);
}

}  // namespace

// The preview sits beside its filter file: "/filtros/Osso.F3D" gives "/filtros/osso.bmp".
// Lower-casing comes before the replacements because these are case-sensitive and would miss
// ".F3D".
QString CVolume3d::nomePrevia(const QString& caminhoFiltroArquivo) {
    // Only the file name is lower-cased: on this platform the folders keep
    // their case.
    const QFileInfo info(caminhoFiltroArquivo);
    QString nome = info.fileName().toLower();
    nome.replace(QLatin1String(".f3d"), QLatin1String(".bmp")).replace(QLatin1String(".flt"), QLatin1String(".bmp"));
    const int barra = caminhoFiltroArquivo.lastIndexOf(QLatin1Char('/'));
    return barra < 0 ? nome : caminhoFiltroArquivo.left(barra + 1) + nome;
}

// True means that a preview is there, not that it was written now: without forcar an existing file
// is kept and nothing is rendered.
bool CVolume3d::gravarPrevia(const QString& caminhoFiltroArquivo, bool forcar) {
    if (caminhoFiltroArquivo.isEmpty()) return false;
    const QString destino = nomePrevia(caminhoFiltroArquivo);
    if (!forcar && QFileInfo::exists(destino)) return true;
    // The 3D window is passed as the captured one as well, so the wait applies whenever there is a
    // study and a window.
    concluirPreparo3d(volumeCTR, janela, janela);
    return gravarBmpPrevia(ozra::cena::imagemJanela(janela), destino);
}

bool CVolume3d::capturarJanela(const QString& arquivo, int lado, vtkRenderer* ren, vtkRenderWindow* jan, int dpi,
                               bool galeria, bool inteira) {
    (void)lado;
    if (!jan || arquivo.isEmpty()) return false;
    // Has to precede the filter's Update, which renders the window again before reading its
    // pixels.
    concluirPreparo3d(volumeCTR, janela, jan);
    auto filtro = vtkSmartPointer<vtkWindowToImageFilter>::New();
    filtro->SetInput(jan);
    filtro->ReadFrontBufferOff();
    filtro->Update();
    vtkImageData* completa = filtro->GetOutput();
    // The conversion also checks the capture: a picture that is empty or not 8-bit RGB or RGBA
    // comes back null and ends here. Its size drives the crop below, and it is the source of the
    // filter preview.
    const QImage janelaInteira = ozra::cena::paraQImage(completa);
    if (janelaInteira.isNull()) return false;
    vtkImageData* quadro = completa;
    // Declared outside the crop block because quadro may point to its output, which this filter
    // owns and which must last until the picture is written.
    auto recorte = vtkSmartPointer<vtkImageClip>::New();
    if (!inteira && ren) {
        // Only the renderer's part of a window shared by several renderers.
        const int w = janelaInteira.width(), h = janelaInteira.height();
        double vp[4];
        ren->GetViewport(vp);
        // Viewport fractions become inclusive pixel indices, rounded outwards and clamped to the
        // window. With a width of 801, the viewport 0 to 0.5 gives columns 0 to 400 and 0.5 to 1
        // gives 400 to 800, so neighbours share the split column. Rows count from the bottom in
        // both the viewport and the VTK picture, so no flip is needed.
        const int x0 = std::max(0, std::min(w - 1, static_cast<int>(std::floor(w * vp[0]))));
        const int x1 = std::max(x0, std::min(w - 1, static_cast<int>(std::ceil(w * vp[2])) - 1));
        const int y0 = std::max(0, std::min(h - 1, static_cast<int>(std::floor(h * vp[1]))));
        const int y1 = std::max(y0, std::min(h - 1, static_cast<int>(std::ceil(h * vp[3])) - 1));
        if (x0 != 0 || y0 != 0 || x1 != w - 1 || y1 != h - 1) {
            recorte->SetInputData(completa);
            recorte->SetOutputWholeExtent(x0, x1, y0, y1, 0, 0);
            // Makes the output hold just the cropped pixels; when off, vtkImageClip changes the
            // extent but may pass on the larger buffer.
            recorte->ClipDataOn();
            recorte->Update();
            quadro = recorte->GetOutput();
        }
    }
    QString erro;
    if (!imprimirImagem(quadro, arquivo, dpi > 0 ? dpi : 96, false, &erro)) {
        gravarLog(QStringLiteral("Pane picture not written: %1 %2").arg(arquivo, erro));
        return false;
    }
    if (galeria && volumeCTR && volumeCTR->listener && !ehImpressao(arquivo)) volumeCTR->listener->addGaleria(arquivo);
    // Fills in a preview the current filter lacks and never replaces one. Its result is ignored,
    // since the capture itself is already written.
    if (!caminhoFiltro.isEmpty()) {
        const QString previa = previaFiltroAtual();
        if (!QFileInfo::exists(previa)) gravarBmpPrevia(janelaInteira, previa);
    }
    return true;
}

bool CVolume3d::capturar(const QString& arquivo, int lado, double fator) {
    if (arquivo.isEmpty()) return false;
    PanControle* pan = volumeCTR ? volumeCTR->panControle : nullptr;
    // The panoramic controller's panes. Factor -1, the screen-size capture,
    // is no magnification: it takes the pane's window as it is.
    if (lado == kLadoPan || lado == kLadoCortes) {
        if (!pan) return false;
        if (fator == -1) {
            vtkRenderer* ren = lado == kLadoPan ? pan->rendererPan.Get() : pan->rendererCortes.Get();
            vtkRenderWindow* jan = lado == kLadoPan ? pan->janelaRenderPan.Get() : pan->janelaRenderCortes.Get();
            return capturarJanela(arquivo, lado, ren, jan, 96, true, false);
        }
        // The panoramic pane takes a fixed 2 here whatever fator is; the cuts pane below uses
        // fator truncated and at least 1, so 2.7 gives 2 and 0.5 gives 1.
        if (lado == kLadoPan) return !pan->capturarPan(arquivo, 2).isEmpty();
        return pan->capturarCortes(arquivo, std::max(1, static_cast<int>(fator)));
    }
    if (lado == kLado3d) {
        if (fator == -1) return capturarJanela(arquivo, kLado3d, renderizador, janela, 96, true, false);
        return capturarTamanhoReal(arquivo, kLado3d, renderizador, janela, fator);
    }
    CCortesMPR* set = volumeCTR ? volumeCTR->cortes : nullptr;
    CCorte2d* vista = !set ? nullptr : lado == kLadoNenhum ? set->corteLado9 : set->buscarCorte(lado);
    // Without a slice set vista is null, so past this return set can be used unchecked.
    if (!vista || !vista->renderer || !vista->janela) return false;
    // The slice panes capture themselves at the print scale: the coronal,
    // sagittal and axial views (the axial for its extra panes) with the
    // pane's renderer and window.
    CCorte2d* captura = nullptr;
    if (lado == kLadoCoronal) captura = set->coronal;
    if (lado == kLadoSagital) captura = set->sagital;
    if (lado == kLadoAxial || lado == kLadoAxial2 || lado == kLadoAxial3) captura = set->axial;
    if (captura) {
        if (fator == -1) return capturarJanela(arquivo, lado, vista->renderer, vista->janela, 96, true, false);
        return captura->capturarImagem(arquivo, vista->renderer, vista->janela, std::max(1, static_cast<int>(fator)));
    }
    // Reached by the slice views not handled above, for which fator plays no part: the marker in
    // the name asks for magnification 4. The file is written without it, "cortuhd.jpg" becoming
    // "cort.jpg".
    if (arquivo.contains(QLatin1String("uhd.jpg"))) {
        QString nome = arquivo;
        nome.replace(QLatin1String("uhd.jpg"), QLatin1String(".jpg"));
        return capturarTamanhoReal(nome, lado, vista->renderer, vista->janela, 4);
    }
    return capturarJanela(arquivo, lado, vista->renderer, vista->janela, 96, true, false);
}

bool CVolume3d::tamanhoCapturaReal(double escala, int dpi, int largura, int altura, double fator, double& w, double& h,
                                   double& dpiSaida) {
    // Cleared first, so that a refused size leaves zeros in all three outputs.
    w = h = dpiSaida = 0;
    if (largura <= 0 || altura <= 0) return false;
    // The parallel scale is half the visible height in millimetres.
    const double g = std::trunc(escala * 2 * dpi / 25.4 * fator);
    // The width follows from the already truncated height. With scale 100, 96 dpi, a pane of 800 ×
    // 600 and factor 1, the height is 200 × 96 / 25.4 = 755 and the width 800 × 755 / 600 = 1006.
    const double l = std::trunc(largura * g / altura);
    // The finite test is needed on its own, because NaN passes both comparisons with 1. A zero or
    // negative factor is refused by them.
    if (!std::isfinite(g) || !std::isfinite(l) || g < 1 || l < 1) return false;
    h = g;
    w = l;
    dpiSaida = fator * 96;
    const double maior = std::max(h, w);
    if (maior > kLadoMaximoCaptura) {
        const double r = kLadoMaximoCaptura / maior;
        h = std::max(1.0, std::trunc(h * r));
        w = std::max(1.0, std::trunc(w * r));
        // g is still the height before the reduction, so the resolution falls by the ratio really
        // applied and the printed size stays about the same: half the pixels at half the dpi.
        dpiSaida *= h / g;
    }
    return true;
}

bool CVolume3d::capturarTamanhoReal(const QString& arquivo, int lado, vtkRenderer* ren, vtkRenderWindow* jan,
                                    double fator) {
    (void)lado;
    if (!ren || !jan || arquivo.isEmpty() || !ren->GetActiveCamera()) return false;
    // Compared by the pane's window, although the drawing below goes to an off-screen one.
    concluirPreparo3d(volumeCTR, janela, jan);
    vtkCamera* camera = ren->GetActiveCamera();
    const double escala = camera->GetParallelScale();
    const int dpi = jan->GetDPI();
    const int* tamanhoRen = ren->GetSize();
    double alvoAltura = 0, alvoLargura = 0, pontosPorPolegada = 0;
    if (!tamanhoCapturaReal(escala, dpi, tamanhoRen[0], tamanhoRen[1], fator, alvoLargura, alvoAltura,
                            pontosPorPolegada)) {
        if (volumeCTR && volumeCTR->listener)
            volumeCTR->listener->showMessage(
                textoIdioma(QStringLiteral("O volume parece incompleto ou inválido!"),
                            QStringLiteral("This volume appears to be incomplete ou invalid!")),
                QStringLiteral("msg.volumeInvalido"), QString());
        return false;
    }
    // Rendered off screen at exactly the target size: what a window of that
    // size with this camera shows (the pane's window keeps its size).
    const int w = static_cast<int>(alvoLargura), h = static_cast<int>(alvoAltura);
    // Stays false when the off-screen rendering refuses the size or renderer, as the callback then
    // never runs; that is why its return value is not needed.
    bool escrito = false;
    QString erro;
    QImage previaJanela;
    ozra::cena::renderizarForaDaTela(jan, ren, w, h, [&](vtkImageData* quadro) {
        escrito = imprimirImagem(quadro, arquivo, static_cast<int>(pontosPorPolegada), false, &erro);
        // Copied into a QImage of its own here, because quadro belongs to a filter that ends with
        // the off-screen rendering.
        previaJanela = ozra::cena::paraQImage(quadro);
    });
    // By now the renderers are back in the pane's window. The redraw comes before the check of
    // escrito, so the pane is refreshed after a failed write too.
    camera->SetParallelScale(escala);
    jan->Render();
    if (!escrito) {
        gravarLog(QStringLiteral("Pane picture not written: %1 %2").arg(arquivo, erro));
        return false;
    }
    if (volumeCTR && volumeCTR->listener && !ehImpressao(arquivo)) volumeCTR->listener->addGaleria(arquivo);
    // The preview is made from the magnified picture, and just in disposition 0.
    if (volumeCTR && volumeCTR->disposicao == 0 && !caminhoFiltro.isEmpty()) {
        const QString previa = previaFiltroAtual();
        if (!QFileInfo::exists(previa)) gravarBmpPrevia(previaJanela, previa);
    }
    return true;
}
