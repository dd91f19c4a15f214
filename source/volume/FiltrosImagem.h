#pragma once
// The image helpers of the study.
//
// Moving images between the two image toolkits: ITK's 3D float image, the
// intermediate form of the filters, and the VTK images of the study.
//
// The picture readers: a 2D picture as a one-slice image
// (RGB, or RGBA when the picture has transparency; row 0 at the bottom as
// VTK draws images; spacing 1, origin 0). This declaration holds what the
// picture views read; the rest of the image helpers come with the pictures
// placed into views.
//
// Pictures come from outside: they are decoded by Qt's image readers, which
// refuse a damaged file, not by VTK's PNG and JPEG readers, which abort the
// process on a truncated file. Before decoding, the header is judged
// (motivoRecusa, app/RecusaImagem.h): a file whose content is not the
// format its extension names, or whose sides or pixel count are beyond
// what can be held, is refused before any pixel buffer is made. A file
// that is missing, of another kind, lying or damaged gives null.

#include "app/RecusaImagem.h"

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

namespace filtrosImagem {

/// By extension, any case: ".jpg"/".jpeg" as JPEG, ".png" as PNG; null
/// for other extensions. `caminho` is in the local 8-bit file encoding.
/// With `lida`, the decoded picture is left there too (its resolution).
vtkSmartPointer<vtkImageData> abreArqImg(const char* caminho, QImage* lida = nullptr);
vtkSmartPointer<vtkImageData> abreJpeg(const char* caminho, QImage* lida = nullptr);
vtkSmartPointer<vtkImageData> abrePng(const char* caminho, QImage* lida = nullptr);
/// Any picture the program reads (a texture, a gallery icon): by extension,
/// any case, PNG, JPEG, BMP (".bmp") and TIFF (".tif"/".tiff"), through the
/// same checks; null for another extension. `caminho` is a path as Qt
/// holds it (no 8-bit encoding on the way).
vtkSmartPointer<vtkImageData> abreImagem(const QString& caminho, QImage* lida = nullptr);
/// The picture at `caminho` (by extension as abreImagem) decoded through
/// the same checks to fit within `lado` x `lado` pixels, its aspect kept (a
/// smaller picture keeps its size): a JPEG is decoded at the reduced size,
/// so a thumbnail never holds the whole photo. Only a regular file is read
/// (a FIFO or a device would never end). Null, with the reason for the user
/// in `motivo`, when it cannot be decoded.
QImage abreMiniatura(const QString& caminho, int lado, QString* motivo = nullptr);
/// Whether `caminho` is a regular file (a link to one counts): what the
/// program copies or lists from outside. Devices, FIFOs, sockets and
/// folders are not.
bool arquivoComum(const QString& caminho);
/// The resolution a picture file states (app/RecusaImagem.h).
using ::pontosPorMetro;

/// The 2D sharpening kernel: n = 2 raio + 1 and n × n weights, row by row.
struct NucleoNitidez {
    int n = 0;
    std::vector<double> pesos;
};

/// (1 + quantidade) times the unit impulse minus quantidade times the
/// normalised Gaussian of deviation `sigma` (pixels): its weights sum to 1.
void nucleoNitidez(NucleoNitidez& nucleo, int raio, double sigma, double quantidade);
/// A picture larger by `margem` on every side, the border repeating the
/// nearest edge pixel (in `imagem`'s format).
QImage expandirBordas(const QImage& imagem, int margem);
/// Sharpens the pixels of `retangulo` of `imagem` in place: each of red,
/// green and blue is the kernel's weighted sum of the unsharpened
/// neighbourhood (edges repeated) as value / 255, clamped to [0, 1] and
/// stored as ⌊255 × sum⌋; the pixel becomes opaque.
void aplicarNucleo(QImage& imagem, const QRect& retangulo, const NucleoNitidez& nucleo);

}  // namespace filtrosImagem

class IEventListener;
class PanControle;
class vtkRenderWindow;
class vtkRenderer;

/// Writes `imagem` to `arquivo` in the format its extension names, through
/// a temporary file in the same folder that is then renamed (a file that was
/// there stays whole when writing fails); JPEG at quality 95. False, with
/// `erro`, when nothing was written.
bool gravarImagemArquivo(const QImage& imagem, const QString& arquivo, QString* erro = nullptr);

/// Writes a rendered picture (8-bit RGB or RGBA, VTK rows bottom-up) to
/// `arquivo` stamped with `dpi` dots per inch. A name holding "3d" (any
/// case) is cropped to its content, the pixels that are not pure black
/// (every pixel when the setting "cortarPorCor" is "N"), unless `inteira`;
/// a picture with no content pixel is kept whole. The name "imprimir" is a
/// print, never a file: the picture goes to the printer the user chooses
/// (the print seam), at its page origin at the size `dpi` gives. False
/// when nothing was written or printed.
bool imprimirImagem(vtkImageData* imagem, const QString& arquivo, int dpi, bool inteira, QString* erro = nullptr);

/// Whether `arquivo` names the print ("imprimir") rather than a file.
inline bool ehImpressao(const QString& arquivo) {
    return arquivo == QLatin1String("imprimir");
}

/// A picture written as the program saves its standard pictures: through
/// imprimirImagem at `dpi`, cropped by its name's rule (`caminho` in the
/// local 8-bit file encoding). False when nothing was written.
bool salvarImagemPadrao(vtkImageData* imagem, const char* caminho, int dpi);

/// The sharpening a capture applies to its picture: none while `raio` or
/// `quantidade` is not above 0.
struct NitidezCaptura {
    int raio = 0;
    double quantidade = 0;
};

/// The pixel size of `milimetros` at 96 dots per inch (nearest, halves up).
int pixelsA96Dpi(double milimetros);

/// Captures `renderizador`'s pane of `janela` at physical size: `largura` ×
/// `altura` millimetres times the magnification `ampliacao` become pixels
/// at 96 dots per inch; the camera frames `limites` (xmin, ymin, xmax,
/// ymax, zmin, zmax; null: the visible scene) with a parallel scale of
/// `altura` / (2 × ampliacao), the picture is rendered at that size off
/// screen, sharpened by `nitidez` and written by imprimirImagem at 96 ×
/// ampliacao dpi. The pane keeps its size and camera. A size below one
/// pixel tells `ouvinte` "msg.erroCrop" and writes nothing; a written file
/// is added to `ouvinte`'s gallery (a print is not). A name ending ".avi"
/// (any case) is a video of the cross-sections along the arch instead: the
/// recorder sweeps `panoramica`'s cross-section page in `janela`, one frame
/// per 0.25 mm step, at 20 frames per second and quality 92
/// (quzVideo::gravarCortes), and the gallery hears of the file only when it
/// exists. Without a panoramic, or when the recording fails, nothing is
/// written and the reason is left for ultimaFalhaGravacao. False when
/// nothing was written.
bool recortarParaVideo(const QString& arquivo, int ampliacao, vtkRenderWindow* janela, vtkRenderer* renderizador,
                       double altura, double largura, const double* limites, IEventListener* ouvinte,
                       const NitidezCaptura& nitidez = {}, PanControle* panoramica = nullptr);

namespace itk {
template <typename TPixel, unsigned int VImageDimension>
class Image;
template <typename TObjectType>
class SmartPointer;
}  // namespace itk

namespace ozra::volume {

using ImagemItk = itk::Image<float, 3>;

/// `imagem` as a VTK image (its size, spacing, origin and direction), cast
/// to the VTK scalar type `tipoEscalar` (VTK_FLOAT is 10) into a buffer of
/// its own that `destino` then holds. False, with `destino` untouched, for
/// a null or empty image.
bool converterItkParaVtk(vtkImageData* destino, int tipoEscalar, const ImagemItk* imagem);

/// Unsharp masking of the whole volume `entrada` into `saida`, which takes
/// `entrada`'s scalar type: ITK's unsharp-mask filter on the float form
/// with amount `quantidade`, a Gaussian of deviation `sigma` (mm) on each
/// axis, `limiar` and `limitar` (the filter's threshold and clamping), 100
/// work units. Voxels beyond the range of the scalar type take its nearest
/// end rather than wrapping round. False, with `saida` untouched, for a null
/// or empty image, a deviation that is not above 0 or a failing filter.
bool aplicarMascaraNitidezItk(vtkImageData* entrada, vtkImageData* saida, double quantidade, double sigma,
                              double limiar, bool limitar);

/// The float form of `imagem` (its extent, spacing, origin and direction)
/// as an ITK image in a buffer of its own; null for a null image or one
/// without voxels.
itk::SmartPointer<ImagemItk> converterVtkParaItk(vtkImageData* imagem);
/// Gives `destino` the grid of `imagem`: its extent as the region (index
/// and size), its spacing, origin and direction; no voxels are allocated.
void copiarGradeParaItk(vtkImageData* imagem, ImagemItk* destino);

/// The air connected to the seed voxel (trunc(x), trunc(y), trunc(z)) of
/// `entrada`: ITK's connected threshold on the float form, the voxels of
/// [-1024, -999] reached from the seed at -200 and all others 0, into
/// `saida` with `entrada`'s scalar type. A seed whose value lies outside
/// that range gives zeros. False, with `saida` untouched, for a null or
/// empty image or a seed outside it.
bool crescerRegiaoAr(vtkImageData* entrada, vtkImageData* saida, double x, double y, double z);

/// A picture of an image of three 8-bit components (a captured frame):
/// 32-bit RGB of the same width and height, its top row the image's last
/// (VTK rows run bottom-up), alpha 255. Null for any other image.
QImage imagemVtkParaQImage(vtkImageData* imagem);

}  // namespace ozra::volume
