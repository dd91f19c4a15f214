#include "volume/FiltrosImagem.h"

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

#include <cstring>

namespace filtrosImagem {

namespace {

vtkSmartPointer<vtkImageData> ler(const char* caminho, const char* formato, QImage* lida) {
    if (!caminho) return nullptr;
    const QString nome = QString::fromLocal8Bit(caminho);
    if (!QFileInfo(nome).isFile()) return nullptr;
    QImageReader leitor(nome, formato);
    leitor.setAutoTransform(false);
    QImage foto = leitor.read();
    if (foto.isNull() || foto.width() <= 0 || foto.height() <= 0) return nullptr;
    const bool alfa = foto.hasAlphaChannel();
    const QImage rgb = foto.convertToFormat(alfa ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int componentes = alfa ? 4 : 3;
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(rgb.width(), rgb.height(), 1);
    im->AllocateScalars(VTK_UNSIGNED_CHAR, componentes);
    auto* destino = static_cast<unsigned char*>(im->GetScalarPointer());
    const size_t linha = static_cast<size_t>(rgb.width()) * componentes;
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(destino + static_cast<size_t>(rgb.height() - 1 - y) * linha, rgb.constScanLine(y), linha);
    if (lida) *lida = foto;
    return im;
}

}  // namespace

vtkSmartPointer<vtkImageData> abreJpeg(const char* caminho, QImage* lida) {
    return ler(caminho, "jpeg", lida);
}

vtkSmartPointer<vtkImageData> abrePng(const char* caminho, QImage* lida) {
    return ler(caminho, "png", lida);
}

vtkSmartPointer<vtkImageData> abreArqImg(const char* caminho, QImage* lida) {
    if (!caminho) return nullptr;
    const QString sufixo = QFileInfo(QString::fromLocal8Bit(caminho)).suffix().toLower();
    if (sufixo == QLatin1String("jpg") || sufixo == QLatin1String("jpeg")) return abreJpeg(caminho, lida);
    if (sufixo == QLatin1String("png")) return abrePng(caminho, lida);
    return nullptr;
}

}  // namespace filtrosImagem

namespace ozra::volume {

bool converterItkParaVtk(vtkImageData* destino, int tipoEscalar, const ImagemItk* imagem) {
    if (!destino || !imagem) return false;
    const ImagemItk::RegionType regiao = imagem->GetBufferedRegion();
    const ImagemItk::SizeType tamanho = regiao.GetSize();
    const vtkIdType n = vtkIdType(regiao.GetNumberOfPixels());
    if (n <= 0 || !imagem->GetBufferPointer()) return false;

    // ITK's buffer is lent to a VTK image for the cast, which makes the copy.
    vtkNew<vtkFloatArray> voxels;
    voxels->SetArray(const_cast<float*>(imagem->GetBufferPointer()), n, 1);
    vtkNew<vtkImageData> vista;
    const ImagemItk::IndexType inicio = regiao.GetIndex();
    vista->SetExtent(int(inicio[0]), int(inicio[0] + tamanho[0]) - 1, int(inicio[1]), int(inicio[1] + tamanho[1]) - 1,
                     int(inicio[2]), int(inicio[2] + tamanho[2]) - 1);
    vista->SetSpacing(imagem->GetSpacing()[0], imagem->GetSpacing()[1], imagem->GetSpacing()[2]);
    vista->SetOrigin(imagem->GetOrigin()[0], imagem->GetOrigin()[1], imagem->GetOrigin()[2]);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) vista->GetDirectionMatrix()->SetElement(i, j, imagem->GetDirection()[i][j]);
    vista->GetPointData()->SetScalars(voxels);

    vtkNew<vtkImageCast> cast;
    cast->SetInputData(vista);
    cast->SetOutputScalarType(tipoEscalar);
    cast->Update();
    // The cast wrote a buffer of its own (never ITK's): destino takes it
    // over, which is the deep copy without copying twice.
    destino->ShallowCopy(cast->GetOutput());
    return true;
}

}  // namespace ozra::volume
