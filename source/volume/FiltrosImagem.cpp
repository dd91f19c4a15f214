#include "volume/FiltrosImagem.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>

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
