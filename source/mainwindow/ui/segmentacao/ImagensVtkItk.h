#pragma once
// The study's VTK volume copied into the ITK float image the segmentation
// models are fed from, and an ITK float image copied back into VTK, for the
// canal generation and the AI dental segmentation.
//
// Images in world millimetres. A VTK volume's ITK copy keeps its
// dimensions and spacing; its origin is that of the volume's first voxel
// (the VTK origin plus extent start x spacing, the VTK origin itself for an
// extent from 0). Voxel x varies fastest in both.

#include "segmentation/inferencia/ImagensInferencia.h"

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

/// Copies `volume` into `destino` (reallocated): short and unsigned short
/// values converted to float, float copied as it is. Throws
/// std::runtime_error "Tipo escalar nao suportado" for any other scalar
/// type, and `semDados` when the volume has voxels but no scalars.
void copiarVolumeParaItk(vtkImageData* volume, ImagemItkFloat* destino, const char* semDados);

/// A new VTK image of one float component with `imagem`'s buffered size,
/// spacing and origin, holding a copy of its voxels (null for a null image).
vtkSmartPointer<vtkImageData> imagemItkParaVtk(const ImagemItkFloat* imagem);

/// A new VTK image of one `tipoEscalar` component (allocated, not filled)
/// with `imagem`'s buffered size, spacing and origin.
template <typename TImagem>
vtkSmartPointer<vtkImageData> novaImagemVtkNaGrade(const TImagem* imagem, int tipoEscalar) {
    const auto tamanho = imagem->GetBufferedRegion().GetSize();
    auto r = vtkSmartPointer<vtkImageData>::New();
    r->SetDimensions(static_cast<int>(tamanho[0]), static_cast<int>(tamanho[1]), static_cast<int>(tamanho[2]));
    r->SetSpacing(imagem->GetSpacing()[0], imagem->GetSpacing()[1], imagem->GetSpacing()[2]);
    r->SetOrigin(imagem->GetOrigin()[0], imagem->GetOrigin()[1], imagem->GetOrigin()[2]);
    r->AllocateScalars(tipoEscalar, 1);
    return r;
}
