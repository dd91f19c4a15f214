/*
 * Copies voxel grids between VTK and ITK in both directions, always as float on the ITK side. The
 * two functions are independent, and each returns or fills an image with its own buffer, so later
 * changes to the source do not reach the copy.
 */
#include "mainwindow/ui/segmentacao/ImagensVtkItk.h"

#include <vtkImageData.h>

#include <cstring>
#include <stdexcept>

void copiarVolumeParaItk(vtkImageData* volume, ImagemItkFloat* destino, const char* semDados) {
    int d[3];
    volume->GetDimensions(d);
    int ext[6];
    volume->GetExtent(ext);
    const double* e = volume->GetSpacing();
    const double* o = volume->GetOrigin();
    ImagemItkFloat::SizeType tamanho;
    double origem[3];
    for (int a = 0; a < 3; ++a) {
        tamanho[a] = static_cast<itk::SizeValueType>(d[a] > 0 ? d[a] : 0);
        // An extent starting at 10 with spacing 0.5 and origin 0 gives 5.0, the position of the
        // first stored voxel.
        origem[a] = o[a] + ext[2 * a] * e[a];
    }
    const int tipo = volume->GetScalarType();
    // Tested before destino is touched, so a refused type leaves it as it was.
    if (tipo != VTK_SHORT && tipo != VTK_UNSIGNED_SHORT && tipo != VTK_FLOAT)
        throw std::runtime_error("Tipo escalar nao suportado");
    destino->SetRegions(tamanho);
    destino->SetSpacing(e);
    destino->SetOrigin(origem);
    destino->Allocate();
    const size_t n = size_t(tamanho[0]) * tamanho[1] * tamanho[2];
    // An empty volume ends here with an empty image, without needing scalars.
    if (n == 0) return;
    float* saida = destino->GetBufferPointer();
    const void* entrada = volume->GetScalarPointer();
    if (!entrada) throw std::runtime_error(semDados);
    switch (tipo) {
        case VTK_SHORT:
            for (size_t i = 0; i < n; ++i) saida[i] = static_cast<const short*>(entrada)[i];
            break;
        case VTK_UNSIGNED_SHORT:
            for (size_t i = 0; i < n; ++i) saida[i] = static_cast<const unsigned short*>(entrada)[i];
            break;
        default: std::memcpy(saida, entrada, n * sizeof(float));
    }
}

vtkSmartPointer<vtkImageData> imagemItkParaVtk(const ImagemItkFloat* imagem) {
    if (!imagem) return nullptr;
    vtkSmartPointer<vtkImageData> r = novaImagemVtkNaGrade(imagem, VTK_FLOAT);
    const size_t n = imagem->GetBufferedRegion().GetNumberOfPixels();
    if (n) std::memcpy(r->GetScalarPointer(), imagem->GetBufferPointer(), n * sizeof(float));
    return r;
}
