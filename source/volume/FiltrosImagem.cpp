#include "volume/FiltrosImagem.h"

#include <itkImage.h>

#include <vtkFloatArray.h>
#include <vtkImageCast.h>
#include <vtkImageData.h>
#include <vtkMatrix3x3.h>
#include <vtkNew.h>
#include <vtkPointData.h>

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
