#pragma once
// Moving images between the two image toolkits: ITK's 3D float image, the
// intermediate form of the filters, and the VTK images of the study.

class vtkImageData;

namespace itk {
template <typename TPixel, unsigned int VImageDimension>
class Image;
}

namespace ozra::volume {

using ImagemItk = itk::Image<float, 3>;

/// `imagem` as a VTK image (its size, spacing, origin and direction), cast
/// to the VTK scalar type `tipoEscalar` (VTK_FLOAT is 10) into a buffer of
/// its own that `destino` then holds. False, with `destino` untouched, for
/// a null or empty image.
bool converterItkParaVtk(vtkImageData* destino, int tipoEscalar, const ImagemItk* imagem);

}  // namespace ozra::volume
