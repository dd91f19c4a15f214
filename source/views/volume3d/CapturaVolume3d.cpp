// Captures of the 3D view's render window and the preview pictures of the
// 3D filters.
#include "views/volume3d/CVolume3d.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Lados.h"
#include "app/Traducao.h"
#include "mainwindow/IEventListener.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CapturaJanela.h"
#include "views/volume3d/vtkMapperVolumeEstudo.h"
#include "volume/CVolumeCTR.h"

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

/// An 8-bit RGB or RGBA VTK picture as a QImage (VTK's rows run bottom-up).
QImage paraQImage(vtkImageData* imagem) {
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

/// A capture of the 3D window is its full-quality frame: gradients still
/// being prepared for the study's volume are waited for first (its render
/// takes them).
void concluirPreparo3d(CVolumeCTR* estudo, vtkRenderWindow* janela3d, vtkRenderWindow* capturada) {
    if (!estudo || !capturada || capturada != janela3d) return;
    for (vtkSmartVolumeMapper* m : {estudo->mapperVolume.GetPointer(), estudo->mapperVolume2.GetPointer()})
        if (auto* proprio = vtkMapperVolumeEstudo::SafeDownCast(m)) proprio->ConcluirPreparo();
}

bool gravarBmpPrevia(const QImage& janela, const QString& destino) {
    if (janela.isNull() || destino.isEmpty()) return false;
    const QImage previa = janela.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return previa.save(destino, "BMP");
}

}  // namespace

QImage ozra::cena::imagemJanela(vtkRenderWindow* janela) {
    if (!janela) return QImage();
    auto filtro = vtkSmartPointer<vtkWindowToImageFilter>::New();
    filtro->SetInput(janela);
    filtro->ReadFrontBufferOff();
    filtro->Update();
    return paraQImage(filtro->GetOutput());
}

QString CVolume3d::nomePrevia(const QString& caminhoFiltroArquivo) {
    // Only the file name is lower-cased: on this platform the folders keep
    // their case.
    const QFileInfo info(caminhoFiltroArquivo);
    QString nome = info.fileName().toLower();
    nome.replace(QLatin1String(".f3d"), QLatin1String(".bmp")).replace(QLatin1String(".flt"), QLatin1String(".bmp"));
    const int barra = caminhoFiltroArquivo.lastIndexOf(QLatin1Char('/'));
    return barra < 0 ? nome : caminhoFiltroArquivo.left(barra + 1) + nome;
}

bool CVolume3d::gravarPrevia(const QString& caminhoFiltroArquivo, bool forcar) {
    if (caminhoFiltroArquivo.isEmpty()) return false;
    const QString destino = nomePrevia(caminhoFiltroArquivo);
    if (!forcar && QFileInfo::exists(destino)) return true;
    concluirPreparo3d(volumeCTR, janela, janela);
    return gravarBmpPrevia(ozra::cena::imagemJanela(janela), destino);
}

bool CVolume3d::capturarJanela(const QString& arquivo, int lado, vtkRenderer* ren, vtkRenderWindow* jan, int dpi,
                               bool galeria, bool inteira) {
    (void)lado;
    if (!jan || arquivo.isEmpty()) return false;
    concluirPreparo3d(volumeCTR, janela, jan);
    auto filtro = vtkSmartPointer<vtkWindowToImageFilter>::New();
    filtro->SetInput(jan);
    filtro->ReadFrontBufferOff();
    filtro->Update();
    vtkImageData* completa = filtro->GetOutput();
    const QImage janelaInteira = paraQImage(completa);
    if (janelaInteira.isNull()) return false;
    QImage quadro = janelaInteira;
    if (!inteira && ren) {
        // Only the renderer's part of a window shared by several renderers.
        const int w = janelaInteira.width(), h = janelaInteira.height();
        double vp[4];
        ren->GetViewport(vp);
        const int x0 = std::max(0, std::min(w - 1, static_cast<int>(std::floor(w * vp[0]))));
        const int x1 = std::max(x0, std::min(w - 1, static_cast<int>(std::ceil(w * vp[2])) - 1));
        const int y0 = std::max(0, std::min(h - 1, static_cast<int>(std::floor(h * vp[1]))));
        const int y1 = std::max(y0, std::min(h - 1, static_cast<int>(std::ceil(h * vp[3])) - 1));
        if (x0 != 0 || y0 != 0 || x1 != w - 1 || y1 != h - 1) {
            auto recorte = vtkSmartPointer<vtkImageClip>::New();
            recorte->SetInputData(completa);
            recorte->SetOutputWholeExtent(x0, x1, y0, y1, 0, 0);
            recorte->ClipDataOn();
            recorte->Update();
            quadro = paraQImage(recorte->GetOutput());
        }
    }
    if (dpi > 0) {
        const int pontosPorMetro = static_cast<int>(std::lround(dpi / 0.0254));
        quadro.setDotsPerMeterX(pontosPorMetro);
        quadro.setDotsPerMeterY(pontosPorMetro);
    }
    if (!quadro.save(arquivo)) return false;
    if (galeria && volumeCTR && volumeCTR->listener) volumeCTR->listener->addGaleria(arquivo);
    if (!caminhoFiltro.isEmpty()) {
        const QString previa = previaFiltroAtual();
        if (!QFileInfo::exists(previa)) gravarBmpPrevia(janelaInteira, previa);
    }
    return true;
}

bool CVolume3d::capturar(const QString& arquivo, int lado, double fator) {
    if (arquivo.isEmpty()) return false;
    // The panoramic and cross-section panes are captured by the panoramic
    // controller, which has no capture of its own yet.
    if (lado == kLadoPan || lado == kLadoCortes) return false;
    if (lado == kLado3d) {
        if (fator == -1) return capturarJanela(arquivo, kLado3d, renderizador, janela, 96, true, false);
        return capturarTamanhoReal(arquivo, kLado3d, renderizador, janela, fator);
    }
    CCortesMPR* set = volumeCTR ? volumeCTR->cortes : nullptr;
    CCorte2d* vista = set ? set->buscarCorte(lado) : nullptr;
    if (!vista || !vista->renderer || !vista->janela) return false;
    const bool vistaPrincipal = lado == kLadoCoronal || lado == kLadoSagital || lado == kLadoAxial ||
                                lado == kLadoAxial2 || lado == kLadoAxial3;
    // A main slice view captures its own pane: at screen size, or print
    // scale at a magnification.
    if (vistaPrincipal) {
        if (fator == -1) return capturarJanela(arquivo, lado, vista->renderer, vista->janela, 96, true, false);
        return capturarTamanhoReal(arquivo, lado, vista->renderer, vista->janela, fator);
    }
    if (arquivo.contains(QLatin1String("uhd.jpg"))) {
        QString nome = arquivo;
        nome.replace(QLatin1String("uhd.jpg"), QLatin1String(".jpg"));
        return capturarTamanhoReal(nome, lado, vista->renderer, vista->janela, 4);
    }
    return capturarJanela(arquivo, lado, vista->renderer, vista->janela, 96, true, false);
}

bool CVolume3d::tamanhoCapturaReal(double escala, int dpi, int largura, int altura, double fator, double& w, double& h,
                                   double& dpiSaida) {
    w = h = dpiSaida = 0;
    if (largura <= 0 || altura <= 0) return false;
    // The parallel scale is half the visible height in millimetres.
    const double g = std::trunc(escala * 2 * dpi / 25.4 * fator);
    const double l = std::trunc(largura * g / altura);
    if (!std::isfinite(g) || !std::isfinite(l) || g < 1 || l < 1) return false;
    h = g;
    w = l;
    dpiSaida = fator * 96;
    const double maior = std::max(h, w);
    if (maior > kLadoMaximoCaptura) {
        const double r = kLadoMaximoCaptura / maior;
        h = std::max(1.0, std::trunc(h * r));
        w = std::max(1.0, std::trunc(w * r));
        dpiSaida *= h / g;
    }
    return true;
}

bool CVolume3d::capturarTamanhoReal(const QString& arquivo, int lado, vtkRenderer* ren, vtkRenderWindow* jan,
                                    double fator) {
    (void)lado;
    if (!ren || !jan || arquivo.isEmpty() || !ren->GetActiveCamera()) return false;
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
    // Rendered in tiles at the smallest whole magnification that reaches the
    // target, then scaled to it: the window keeps its size, so the pane and
    // its neighbours never leave the screen.
    const int ampliacao =
        std::max(1, static_cast<int>(std::ceil(std::max(alvoAltura / tamanhoRen[1], alvoLargura / tamanhoRen[0]))));
    auto grande = vtkSmartPointer<vtkRenderLargeImage>::New();
    grande->SetInput(ren);
    grande->SetMagnification(ampliacao);
    grande->Update();
    QImage quadro = paraQImage(grande->GetOutput());
    if (quadro.isNull()) return false;
    const QSize alvo(static_cast<int>(alvoLargura), static_cast<int>(alvoAltura));
    if (quadro.size() != alvo) quadro = quadro.scaled(alvo, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int pontosPorMetro = static_cast<int>(std::lround(static_cast<int>(pontosPorPolegada) / 0.0254));
    quadro.setDotsPerMeterX(pontosPorMetro);
    quadro.setDotsPerMeterY(pontosPorMetro);
    if (!quadro.save(arquivo)) return false;
    if (volumeCTR && volumeCTR->listener) volumeCTR->listener->addGaleria(arquivo);
    if (volumeCTR && volumeCTR->disposicao == 0 && !caminhoFiltro.isEmpty()) {
        const QString previa = previaFiltroAtual();
        if (!QFileInfo::exists(previa)) gravarBmpPrevia(ozra::cena::imagemJanela(jan), previa);
    }
    camera->SetParallelScale(escala);
    jan->Render();
    return true;
}
