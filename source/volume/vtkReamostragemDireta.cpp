/*
 * Chooses per execution between handing on the input's voxels and the superclass's resampling.
 * RequestData asks Unitaria, which reads the magnification factors, so a factor changed between
 * two runs takes the other path at the next run.
 */
#include "volume/vtkReamostragemDireta.h"

#include <vtkImageData.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkStreamingDemandDrivenPipeline.h>

vtkStandardNewMacro(vtkReamostragemDireta);

bool vtkReamostragemDireta::Unitaria() {
    // The comparison is exact: a factor of 0.999 on one axis is enough to resample the whole
    // image.
    for (int eixo = 0; eixo < 3; ++eixo)
        if (GetAxisMagnificationFactor(eixo, nullptr) != 1.0) return false;
    return true;
}

int vtkReamostragemDireta::RequestData(vtkInformation* pedido, vtkInformationVector** entradas,
                                       vtkInformationVector* saidas) {
    if (!Unitaria()) return Superclass::RequestData(pedido, entradas, saidas);
    vtkImageData* entrada = vtkImageData::GetData(entradas[0]);
    vtkImageData* saida = vtkImageData::GetData(saidas);
    if (!entrada || !saida) {
        vtkErrorMacro("the resample stage has no input or output image");
        // Returning 0 tells the VTK pipeline that the request failed.
        return 0;
    }
    // The whole input, voxels shared: nothing downstream writes in place.
    saida->ShallowCopy(entrada);
    return 1;
}

void vtkReamostragemDireta::PrintSelf(ostream& os, vtkIndent indent) {
    Superclass::PrintSelf(os, indent);
    os << indent << "Unitaria: " << (Unitaria() ? "yes" : "no") << "\n";
}
