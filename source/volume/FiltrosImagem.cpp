/*
 * Loads picture files as VTK images or thumbnails, sharpens QImages with a convolution kernel, and
 * converts images from ITK to VTK and from VTK to Qt. The VTK loaders pass through ler, which asks
 * motivoRecusa before decoding, logs the outcome and turns the rows bottom-up; imagemVtkParaQImage
 * turns them back. abreMiniatura makes the same check but hands the reason to its caller. For
 * sharpening, nucleoNitidez has to fill the kernel before aplicarNucleo uses it on a padded copy
 * made by expandirBordas. The functions share no state of their own.
 */
#include "volume/FiltrosImagem.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <itkImage.h>

#include <vtkFloatArray.h>
#include <vtkImageCast.h>
#include <vtkImageData.h>
#include <vtkMatrix3x3.h>
#include <vtkNew.h>
#include <vtkPointData.h>

#include <QSysInfo>

#include "app/Log.h"
#include "app/RecusaImagem.h"
#include "app/Traducao.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <sys/stat.h>

namespace filtrosImagem {

namespace {

// Returns null on failure and leaves lida untouched then. On success lida receives the picture as
// decoded, before the conversion to RGB or RGBA.
vtkSmartPointer<vtkImageData> ler(const QString& nome, const char* formato, const char* rotulo, QImage* lida) {
    // Serves the log alone; a missing file is turned away by the steps further down.
    const bool existe = QFileInfo(nome).isFile();
    registrarLogGaleria(QStringLiteral("filtrosImagem::%1 inicio caminho=%2 existe=%3")
                            .arg(QLatin1String(rotulo), nome, existe ? QStringLiteral("1") : QStringLiteral("0")));
    // The failure exits go through here so that each logged start is matched by a logged end.
    const auto semSaida = [&]() {
        registrarLogGaleria(QStringLiteral("filtrosImagem::%1 fim sem output").arg(QLatin1String(rotulo)));
        return vtkSmartPointer<vtkImageData>();
    };
    // The header is judged before a decoder allocates anything.
    if (!motivoRecusa(nome, formato).isEmpty()) return semSaida();
    QFile arquivo(nome);
    if (!arquivo.open(QIODevice::ReadOnly)) return semSaida();
    QImageReader leitor(&arquivo, formato);
    // Holds the reader to the format that motivoRecusa was asked about; otherwise the content
    // could select another decoder.
    leitor.setDecideFormatFromContent(false);
    // Pixels stay in their stored orientation; a rotation noted in the metadata is not applied.
    leitor.setAutoTransform(false);
    QImage foto = leitor.read();
    if (foto.isNull() || foto.width() <= 0 || foto.height() <= 0) return semSaida();
    const bool alfa = foto.hasAlphaChannel();
    // These two formats have a fixed byte order, R, G, B and then A, which is the interleaved
    // layout the VTK scalars take. Palette and grey pictures become three or four components too.
    const QImage rgb = foto.convertToFormat(alfa ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int componentes = alfa ? 4 : 3;
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(rgb.width(), rgb.height(), 1);
    im->AllocateScalars(VTK_UNSIGNED_CHAR, componentes);
    auto* destino = static_cast<unsigned char*>(im->GetScalarPointer());
    // Bytes of real pixels in a row. QImage pads its rows to four bytes and VTK does not: an RGB
    // row 5 pixels wide holds 15 bytes but takes 16, so the picture cannot be copied as one block.
    const size_t linha = static_cast<size_t>(rgb.width()) * componentes;
    // VTK's first row is the bottom one: in a picture 3 rows high, row 0 goes to row 2 and row 2
    // to row 0.
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(destino + static_cast<size_t>(rgb.height() - 1 - y) * linha, rgb.constScanLine(y), linha);
    if (lida) *lida = foto;
    // The range in the longer message is the fixed span of the type, not one measured on the
    // pixels.
    if (std::strcmp(formato, "png") == 0)
        registrarLogGaleria(QStringLiteral("filtrosImagem::%1 fim dims=%2x%3x1")
                                .arg(QLatin1String(rotulo))
                                .arg(rgb.width())
                                .arg(rgb.height()));
    else
        registrarLogGaleria(QStringLiteral("filtrosImagem::%1 fim dims=%2x%3x1 comps=%4 scalarType=unsigned char "
                                           "range=[0,255]")
                                .arg(QLatin1String(rotulo))
                                .arg(rgb.width())
                                .arg(rgb.height())
                                .arg(componentes));
    return im;
}

}  // namespace

// stat follows symbolic links, so a link to a regular file passes. Directories, devices and pipes
// do not; opening a pipe could block while waiting for a writer.
bool arquivoComum(const QString& caminho) {
    struct stat s {};
    return !caminho.isEmpty() && ::stat(QFile::encodeName(caminho).constData(), &s) == 0 && S_ISREG(s.st_mode);
}

// On refusal returns a null image with the reason in motivo, if given; on success motivo is
// cleared. A lado of zero or less keeps the full size.
QImage abreMiniatura(const QString& caminho, int lado, QString* motivo) {
    const auto recusar = [motivo](const QString& m) {
        if (motivo) *motivo = m;
        return QImage();
    };
    if (!arquivoComum(caminho))
        return recusar(
            textoIdioma(QStringLiteral("nao e um arquivo comum"), QStringLiteral("it is not a regular file")));
    const QByteArray formato = formatoImagemLida(caminho);
    if (formato.isEmpty())
        return recusar(textoIdioma(QStringLiteral("o nome nao e de uma imagem PNG, JPEG, BMP ou TIFF"),
                                   QStringLiteral("its name is not that of a PNG, JPEG, BMP or TIFF picture")));
    const QString m = motivoRecusa(caminho, formato);
    if (!m.isEmpty()) return recusar(m);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return recusar(
            textoIdioma(QStringLiteral("o arquivo nao pode ser lido"), QStringLiteral("the file cannot be read")));
    QImageReader leitor(&arquivo, formato);
    leitor.setDecideFormatFromContent(false);
    leitor.setAutoTransform(false);
    // If the reader cannot tell the size it gives -1 x -1, which fails the test below, and the
    // picture is read unscaled.
    const QSize tamanho = leitor.size();
    // Pictures are shrunk but not enlarged. With lado 200, 4000 x 3000 becomes 200 x 150. With
    // lado 100, 5000 x 10 would become 100 x 0, and expandedTo raises it to 100 x 1.
    if (lado > 0 && (tamanho.width() > lado || tamanho.height() > lado))
        leitor.setScaledSize(tamanho.scaled(lado, lado, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage foto = leitor.read();
    if (foto.isNull())
        return recusar(textoIdioma(QStringLiteral("a imagem esta danificada ou incompleta"),
                                   QStringLiteral("the picture is damaged or incomplete")));
    if (motivo) motivo->clear();
    return foto;
}

vtkSmartPointer<vtkImageData> abreJpeg(const char* caminho, QImage* lida) {
    if (!caminho) return nullptr;
    return ler(QString::fromLocal8Bit(caminho), "jpeg", "abreJpeg", lida);
}

vtkSmartPointer<vtkImageData> abrePng(const char* caminho, QImage* lida) {
    if (!caminho) return nullptr;
    return ler(QString::fromLocal8Bit(caminho), "png", "abrePng", lida);
}

vtkSmartPointer<vtkImageData> abreImagem(const QString& caminho, QImage* lida) {
    const QByteArray formato = formatoImagemLida(caminho);
    if (formato.isEmpty()) {
        registrarLogGaleria(QStringLiteral("filtrosImagem::abreImagem extensao nao suportada=%1").arg(caminho));
        return nullptr;
    }
    // formato outlives the call, so the bare pointer passed to ler stays valid.
    return ler(caminho, formato.constData(), "abreImagem", lida);
}

// Narrower than abreImagem: whatever formatoImagemPosicionavel returns other than jpeg or png is
// logged and gives null.
vtkSmartPointer<vtkImageData> abreArqImg(const char* caminho, QImage* lida) {
    if (!caminho) return nullptr;
    const QString nome = QString::fromLocal8Bit(caminho);
    registrarLogGaleria(QStringLiteral("filtrosImagem::abreArqImg caminho=%1").arg(nome));
    const QByteArray formato = formatoImagemPosicionavel(nome);
    if (formato == "jpeg") return abreJpeg(caminho, lida);
    if (formato == "png") return abrePng(caminho, lida);
    registrarLogGaleria(QStringLiteral("filtrosImagem::abreArqImg extensao nao suportada=%1").arg(nome.toLower()));
    return nullptr;
}

// Builds an unsharp mask in one kernel: the picture times 1 + quantidade, less quantidade times
// its Gaussian blur. The weights add up to 1, so flat areas keep their value.
void nucleoNitidez(NucleoNitidez& nucleo, int raio, double sigma, double quantidade) {
    raio = std::max(raio, 0);
    nucleo.n = 2 * raio + 1;
    nucleo.pesos.assign(std::size_t(nucleo.n) * std::size_t(nucleo.n), 0.0);
    double soma = 0;
    for (int i = 0; i < nucleo.n; ++i)
        for (int j = 0; j < nucleo.n; ++j) {
            const double d2 = double((i - raio) * (i - raio) + (j - raio) * (j - raio));
            // A sigma of zero or less would break the division, so the blur shrinks to the centre
            // pixel; the final centre weight is then -quantidade + 1 + quantidade = 1 and the
            // kernel changes nothing.
            const double p = sigma > 0 ? std::exp(-d2 / (2 * sigma * sigma)) : (d2 == 0 ? 1.0 : 0.0);
            nucleo.pesos[std::size_t(i * nucleo.n + j)] = p;
            soma += p;
        }
    // After this step the weights add up to -quantidade, and the centre's 1 + quantidade brings
    // them to 1. With raio 1, sigma 1 and quantidade 0.5, the centre ends near 1.398, the four
    // sides near -0.062 and the corners near -0.038.
    for (double& p : nucleo.pesos) p = -quantidade * p / soma;
    nucleo.pesos[std::size_t(raio * nucleo.n + raio)] += 1 + quantidade;
}

// Repeats the border pixels outwards. A row of 3 pixels with margem 2 becomes 7, read from columns
// 0, 0, 0, 1, 2, 2, 2.
QImage expandirBordas(const QImage& imagem, int margem) {
    if (imagem.isNull()) return imagem;
    margem = std::max(margem, 0);
    const int w = imagem.width(), h = imagem.height();
    QImage r(w + 2 * margem, h + 2 * margem, imagem.format());
    // Pixels are copied as whole bytes, so the depth has to be a multiple of 8; aplicarNucleo
    // passes 32-bit pictures.
    const int bpp = imagem.depth() / 8;
    for (int i = 0; i < r.height(); ++i) {
        const uchar* origem = imagem.constScanLine(std::clamp(i - margem, 0, h - 1));
        uchar* destino = r.scanLine(i);
        for (int j = 0; j < r.width(); ++j)
            std::memcpy(destino + j * bpp, origem + std::clamp(j - margem, 0, w - 1) * bpp, std::size_t(bpp));
    }
    return r;
}

// Works in place and leaves the picture as it was when the kernel's weights do not match its size
// n.
void aplicarNucleo(QImage& imagem, const QRect& retangulo, const NucleoNitidez& nucleo) {
    if (imagem.isNull() || nucleo.n < 1 || nucleo.pesos.size() != std::size_t(nucleo.n) * std::size_t(nucleo.n)) return;
    // Channels are read and written as bytes of 32-bit pixels.
    if (imagem.depth() != 32) imagem = imagem.convertToFormat(QImage::Format_ARGB32);
    const QRect area = retangulo.intersected(imagem.rect());
    if (area.isEmpty()) return;
    const int h = (nucleo.n - 1) / 2;
    // The copy keeps the source values, so pixels already written do not feed into their
    // neighbours. Its margin shifts pixel (x, y) to (x + h, y + h), so kernel cell (i, j) reads
    // column x + j of row y + i with no border test. This relies on the odd n that nucleoNitidez
    // produces.
    const QImage copia = expandirBordas(imagem, h);
    // Which bytes of a pixel hold red, green, blue and alpha.
    int ir = 2, ig = 1, ib = 0, ia = 3;
    if (imagem.format() == QImage::Format_RGBA8888 || imagem.format() == QImage::Format_RGBX8888 ||
        imagem.format() == QImage::Format_RGBA8888_Premultiplied)
        ir = 0, ig = 1, ib = 2, ia = 3;
    else if (QSysInfo::ByteOrder == QSysInfo::BigEndian)
        ir = 1, ig = 2, ib = 3, ia = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        uchar* linha = imagem.scanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            double soma[3] = {0, 0, 0};
            const double* peso = nucleo.pesos.data();
            for (int i = 0; i < nucleo.n; ++i) {
                const uchar* viz = copia.constScanLine(y + i) + std::size_t(x) * 4;
                for (int j = 0; j < nucleo.n; ++j, ++peso, viz += 4) {
                    soma[0] += *peso * (viz[ir] / 255.0);
                    soma[1] += *peso * (viz[ig] / 255.0);
                    soma[2] += *peso * (viz[ib] / 255.0);
                }
            }
            uchar* px = linha + std::size_t(x) * 4;
            // Negative weights can push a sum outside 0 to 1 at strong edges, and without the
            // clamp the byte would wrap. The cast drops the fraction, so 127.9 becomes 127.
            px[ir] = static_cast<uchar>(255 * std::clamp(soma[0], 0.0, 1.0));
            px[ig] = static_cast<uchar>(255 * std::clamp(soma[1], 0.0, 1.0));
            px[ib] = static_cast<uchar>(255 * std::clamp(soma[2], 0.0, 1.0));
            // Pixels inside the area become opaque whatever their alpha was; those outside keep
            // theirs.
            px[ia] = 255;
        }
    }
}

}  // namespace filtrosImagem

namespace ozra::volume {

// Returns false for null arguments or an empty buffer, before destino is touched.
bool converterItkParaVtk(vtkImageData* destino, int tipoEscalar, const ImagemItk* imagem) {
    if (!destino || !imagem) return false;
    // The buffer pointer covers the buffered region, which can be smaller than the largest
    // possible one, so size and start index come from it.
    const ImagemItk::RegionType regiao = imagem->GetBufferedRegion();
    const ImagemItk::SizeType tamanho = regiao.GetSize();
    const vtkIdType n = vtkIdType(regiao.GetNumberOfPixels());
    if (n <= 0 || !imagem->GetBufferPointer()) return false;

    // ITK's buffer is lent to a VTK image for the cast, which makes the copy.
    vtkNew<vtkFloatArray> voxels;
    // The last argument, 1, tells VTK not to free the memory, which stays ITK's. The const_cast
    // serves the signature, as the cast below just reads. imagem has to stay alive until Update
    // returns.
    voxels->SetArray(const_cast<float*>(imagem->GetBufferPointer()), n, 1);
    vtkNew<vtkImageData> vista;
    const ImagemItk::IndexType inicio = regiao.GetIndex();
    // VTK extents include their last index: start 0 with size 512 gives 0 to 511. Keeping ITK's
    // start index leaves a region that does not begin at 0 in its place relative to the origin.
    vista->SetExtent(int(inicio[0]), int(inicio[0] + tamanho[0]) - 1, int(inicio[1]), int(inicio[1] + tamanho[1]) - 1,
                     int(inicio[2]), int(inicio[2] + tamanho[2]) - 1);
    vista->SetSpacing(imagem->GetSpacing()[0], imagem->GetSpacing()[1], imagem->GetSpacing()[2]);
    vista->SetOrigin(imagem->GetOrigin()[0], imagem->GetOrigin()[1], imagem->GetOrigin()[2]);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) vista->GetDirectionMatrix()->SetElement(i, j, imagem->GetDirection()[i][j]);
    vista->GetPointData()->SetScalars(voxels);

    vtkNew<vtkImageCast> cast;
    cast->SetInputData(vista);
    // vtkImageCast does not clamp by default, so the voxel values have to fit the range of
    // tipoEscalar.
    cast->SetOutputScalarType(tipoEscalar);
    cast->Update();
    // The cast wrote a buffer of its own (never ITK's): destino takes it
    // over, which is the deep copy without copying twice.
    destino->ShallowCopy(cast->GetOutput());
    return true;
}

// Takes three-component unsigned char images and gives a null QImage for others. The depth is not
// looked at: of a volume, the first slice is converted.
QImage imagemVtkParaQImage(vtkImageData* imagem) {
    if (!imagem || imagem->GetScalarType() != VTK_UNSIGNED_CHAR || imagem->GetNumberOfScalarComponents() != 3 ||
        !imagem->GetScalarPointer())
        return QImage();
    int d[3];
    imagem->GetDimensions(d);
    if (d[0] <= 0 || d[1] <= 0) return QImage();
    QImage figura(d[0], d[1], QImage::Format_RGB32);
    const auto* p = static_cast<const unsigned char*>(imagem->GetScalarPointer());
    for (int y = 0; y < d[1]; ++y) {
        // VTK's rows run bottom-up, a picture's top-down.
        auto* linha = reinterpret_cast<QRgb*>(figura.scanLine(d[1] - 1 - y));
        // VTK rows are packed without padding, so at width 5 row 2 starts at byte 30.
        const unsigned char* origem = p + std::size_t(y) * std::size_t(d[0]) * 3;
        for (int x = 0; x < d[0]; ++x) linha[x] = qRgb(origem[3 * x], origem[3 * x + 1], origem[3 * x + 2]);
    }
    return figura;
}

}  // namespace ozra::volume
