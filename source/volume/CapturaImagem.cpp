// Writing rendered pictures, and the capture of a pane at physical size.
#include "volume/FiltrosImagem.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "app/ui/Dialogos.h"
#include "platform/GravacaoSegura.h"
#include "portas/IEventListener.h"
#include "views/volume3d/CapturaJanela.h"
#include "views/volume3d/quzVideo.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>

bool gravarImagemArquivo(const QImage& imagem, const QString& arquivo, QString* erro) {
    const auto falha = [erro](const QString& motivo) {
        if (erro) *erro = motivo;
        return false;
    };
    if (imagem.isNull()) return falha(QStringLiteral("no picture to write"));
    const QByteArray formato = QFileInfo(arquivo).suffix().toLower().toLatin1();
    if (formato.isEmpty() || !QImageWriter::supportedImageFormats().contains(formato))
        return falha(QStringLiteral("%1: no picture format of that name").arg(arquivo));
    // Encoded in memory first: a write that fails while a file's buffer is
    // flushed (a full disk, a file-size limit) goes unnoticed by the file's
    // commit, which would rename a cut picture into place and call it saved.
    QByteArray dados;
    QBuffer memoria(&dados);
    // The writer below needs an open device. The bytes collect in `dados`, so a failed encoding
    // returns before anything reaches the target path.
    memoria.open(QIODevice::WriteOnly);
    QImageWriter escritor(&memoria, formato);
    escritor.setQuality(95);
    if (!escritor.write(imagem)) return falha(escritor.errorString());
    return ozra::plataforma::gravarArquivoSeguro(arquivo, dados, erro);
}

// The narrow path is decoded by the platform's file name rules. Passing false for `inteira` leaves
// the trimming on, so a path containing "3d" can come out smaller than the picture handed in.
bool salvarImagemPadrao(vtkImageData* imagem, const char* caminho, int dpi) {
    if (!caminho) return false;
    return imprimirImagem(imagem, QFile::decodeName(caminho), dpi, false);
}

// Works on its own QImage, so trimming and the resolution mark leave the caller's image data as it
// was. `dpi` only marks the physical size and never resamples: 96 dpi becomes 3779 dots per metre.
// `erro` may be null.
bool imprimirImagem(vtkImageData* imagem, const QString& arquivo, int dpi, bool inteira, QString* erro) {
    QImage quadro = ozra::cena::paraQImage(imagem);
    if (quadro.isNull()) {
        if (erro) *erro = QStringLiteral("no picture to write");
        return false;
    }
    const int pontosPorMetro = static_cast<int>(dpi / 0.0254);
    // Tested before the trimming, so a print goes out with its black margins and keeps its place
    // on the page.
    if (ehImpressao(arquivo)) {
        // The print: never a file; the picture at the page's origin, at the
        // size its magnification gives.
        quadro.setDotsPerMeterX(pontosPorMetro);
        quadro.setDotsPerMeterY(pontosPorMetro);
        const bool impresso = imprimirImagemNaOrigem(quadro);
        if (!impresso && erro) *erro = QStringLiteral("not printed");
        return impresso;
    }
    // The whole path is searched for "3d" in either case, folders included, not just the file
    // name. `inteira` switches the trimming off whatever the path says.
    if (!inteira && arquivo.toLower().contains(QLatin1String("3d"))) {
        const CConfiguracaoGlobal* cfg = configuracaoGlobal();
        // Trimming is the default: without a configuration, or with another value than exactly
        // "N", it goes ahead.
        const bool porCor = !cfg || cfg->valor(QStringLiteral("cortarPorCor")) != QLatin1String("N");
        if (porCor) {
            // The box starts inside out, so the first coloured pixel sets all four sides. `x1`
            // still at -1 afterwards means that no such pixel was found.
            int x0 = quadro.width(), y0 = quadro.height(), x1 = -1, y1 = -1;
            for (int y = 0; y < quadro.height(); ++y) {
                // Rows are read as 32-bit pixels and the mask drops the alpha byte, so only pure
                // black counts as background. Content in columns 10 to 19 gives x0 = 10, x1 = 19
                // and a width of 10, since both ends are included.
                const auto* linha = reinterpret_cast<const QRgb*>(quadro.constScanLine(y));
                for (int x = 0; x < quadro.width(); ++x)
                    if ((linha[x] & 0xFFFFFF) != 0) {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                        y0 = std::min(y0, y);
                        y1 = std::max(y1, y);
                    }
            }
            // A picture with nothing on it stays whole rather than vanish.
            if (x1 >= 0) quadro = quadro.copy(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
        }
    }
    // Set on the final picture, after a trim may have replaced it. The trim changes the pixel
    // count but not the dots per metre, so what is left keeps its physical scale.
    quadro.setDotsPerMeterX(pontosPorMetro);
    quadro.setDotsPerMeterY(pontosPorMetro);
    return gravarImagemArquivo(quadro, arquivo, erro);
}

namespace {

/// The cross-sections along the arch as a video: a recorder of its own,
/// set as the capture asks (20 frames per second, quality 92, the azimuth
/// axis, 180 frames: the sweep takes its own count), run once and let go.
bool gravarVideoCortes(const QString& arquivo, vtkRenderWindow* janela, IEventListener* ouvinte,
                       PanControle* panoramica) {
    // Without a panoramic there are no cross-sections to sweep. The failure goes to the log and to
    // the record of failed writes, since the caller only gets false.
    if (!panoramica) {
        const QString motivo = textoIdioma(QStringLiteral("o estudo não tem panorâmica com os seus cortes"),
                                           QStringLiteral("the study has no panoramic with its cross-sections"));
        gravarLog(QStringLiteral("recortarParaVideo: %1 not recorded: %2").arg(arquivo, motivo));
        ozra::plataforma::registrarFalhaGravacao(arquivo, motivo);
        return false;
    }
    quzVideo video;
    video.setArquivo(arquivo);
    video.setRenderWindow(janela);
    video.setTaxa(20);
    video.setQualidade(92);
    video.setEixoVertical(0);
    video.setQuadros(180);
    // The lambda holds the caller's pointer and does not own it, so the panoramic must outlive the
    // recording made below.
    video.panoramica = [panoramica] { return panoramica; };
    // Both are required: the recorder reports success and the file is really on disk. Otherwise
    // the gallery would be given a path with nothing behind it.
    const bool gravado = video.gravarCortes() && QFileInfo(arquivo).isFile();
    if (!gravado) {
        gravarLog(QStringLiteral("recortarParaVideo: %1 not recorded: %2").arg(arquivo, video.ultimoErro()));
        ozra::plataforma::registrarFalhaGravacao(arquivo, video.ultimoErro());
        return false;
    }
    if (ouvinte) ouvinte->addGaleria(arquivo);
    return true;
}

}  // namespace

// Rounds to the nearest pixel: 25.4 mm gives 96 and 100 mm gives 378 (377.95). Sizes below about
// 0.13 mm give 0, which the capture refuses.
int pixelsA96Dpi(double milimetros) {
    return static_cast<int>(std::floor(milimetros / 25.4 * 96 + 0.5));
}

// Takes the picture at the size asked for in millimetres, with the camera reframed for it and then
// restored. A path ending in ".avi" goes to the video recorder instead. `limites` may be null,
// which frames all that the renderer shows; `ouvinte` may be null too.
bool recortarParaVideo(const QString& arquivo, int ampliacao, vtkRenderWindow* janela, vtkRenderer* renderizador,
                       double altura, double largura, const double* limites, IEventListener* ouvinte,
                       const NitidezCaptura& nitidez, PanControle* panoramica) {
    if (!janela || !renderizador || arquivo.isEmpty()) return false;
    // The magnification divides the camera's scale and multiplies the dpi below, so zero or a
    // negative value counts as 1.
    ampliacao = std::max(ampliacao, 1);
    const int w = pixelsA96Dpi(largura), h = pixelsA96Dpi(altura);
    // This check comes before the video branch, so a video request also needs a height and width
    // of at least one pixel.
    if (w < 1 || h < 1) {
        if (ouvinte)
            ouvinte->showMessage(textoIdioma(QStringLiteral("Erro de Crop!"), QStringLiteral("Cropping error!")),
                                 QStringLiteral("msg.erroCrop"), QString());
        return false;
    }
    if (arquivo.toLower().endsWith(QLatin1String(".avi")))
        return gravarVideoCortes(arquivo, janela, ouvinte, panoramica);
    // The pane's camera is put back exactly as it was.
    vtkCamera* camera = renderizador->GetActiveCamera();
    auto guardada = vtkSmartPointer<vtkCamera>::New();
    // A deep copy, because the framing below changes the live camera in place; a second pointer to
    // it would change along with it.
    guardada->DeepCopy(camera);
    bool escrito = false;
    QString erro;
    // The camera is framed at the capture's size, then the picture taken.
    const auto enquadrar = [&]() {
        if (limites) {
            // `limites` comes as x min, y min, x max, y max, z min, z max, while VTK wants min and
            // max in pairs, hence the swapped middle two.
            const double b[6] = {limites[0], limites[2], limites[1], limites[3], limites[4], limites[5]};
            renderizador->ResetCamera(b);
            // The clipping range is widened by 3000 on both z sides, so props lying before or
            // behind the framed box are not cut away.
            const double c[6] = {b[0], b[1], b[2], b[3], b[4] - 3000, b[5] + 3000};
            renderizador->ResetCameraClippingRange(c);
        } else {
            renderizador->ResetCamera();
            renderizador->ResetCameraClippingRange();
        }
        // Parallel scale is half the visible height in world units, and ResetCamera sets its own,
        // so this must come last. With `altura` 100 and magnification 2 it is 25: 50 mm of scene
        // fill 378 pixels, and at the 192 dpi marked below those pixels measure 50 mm again.
        renderizador->GetActiveCamera()->SetParallelScale(altura / (2.0 * ampliacao));
    };
    enquadrar();
    // The lambda writes to `escrito` and `erro` by reference. If it is not run, `escrito` stays
    // false and the capture counts as failed.
    ozra::cena::renderizarForaDaTela(janela, renderizador, w, h, [&](vtkImageData* quadro) {
        vtkSmartPointer<vtkImageData> saida = quadro;
        // Sharpening needs both a radius and an amount above zero; otherwise the rendered image
        // goes on to the writer as it is.
        if (nitidez.raio > 0 && nitidez.quantidade > 0) {
            QImage q = ozra::cena::paraQImage(quadro);
            filtrosImagem::NucleoNitidez nucleo;
            filtrosImagem::nucleoNitidez(nucleo, nitidez.raio, nitidez.raio, nitidez.quantidade);
            filtrosImagem::aplicarNucleo(q, q.rect(), nucleo);
            q = q.convertToFormat(QImage::Format_RGB888);
            saida = vtkSmartPointer<vtkImageData>::New();
            saida->SetDimensions(q.width(), q.height(), 1);
            saida->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
            auto* d = static_cast<unsigned char*>(saida->GetScalarPointer());
            // QImage keeps its top row first and VTK its bottom row first, so rows are copied in
            // reverse. They go one at a time because QImage pads each row to four bytes: a row 101
            // pixels wide has 303 bytes of colour but takes up 304.
            for (int y = 0; y < q.height(); ++y)
                std::copy_n(q.constScanLine(q.height() - 1 - y), q.width() * 3, d + std::size_t(y) * q.width() * 3);
        }
        escrito = imprimirImagem(saida, arquivo, 96 * ampliacao, false, &erro);
    });
    // Restored before the window is rendered again below, so the pane shows the user's view and
    // not the capture's framing.
    camera->DeepCopy(guardada);
    if (!escrito) gravarLog(QStringLiteral("recortarParaVideo: %1 not written: %2").arg(arquivo, erro));
    // A print leaves no file, so there is nothing to add to the gallery.
    if (escrito && ouvinte && !ehImpressao(arquivo)) ouvinte->addGaleria(arquivo);
    janela->Render();
    return escrito;
}
