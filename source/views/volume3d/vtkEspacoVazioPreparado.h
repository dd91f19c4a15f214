#pragma once
// The 3D view's space-leaping ranges: VTK's filter, computed ahead of the
// first frame (vtkRayCastSombreado.h says when) and handed to the mapper.
//
// VTK's own pass visits each voxel once and spreads it, through a float
// mapping, into the up to eight blocks of 4 x 4 x 4 cells that share it: at
// 512 x 512 x 500 int16 it took about 270 ms on eight cores, the longest
// wait of a study's open. One-component 8- and 16-bit voxels (a CT's) are
// counted here block row by block row instead: the 5 x 5 rows of samples a
// row of blocks covers are folded into one row of minima and maxima, eight
// voxels at a time, and only each block's extremes go through VTK's mapping
// (it keeps the order of the voxels, so the block's mapped extremes are the
// extremes of its mapped voxels). The output is VTK's to the bit; anything
// else is left to VTK's pass.

#include <vtkVolumeRayCastSpaceLeapingImageFilter.h>

class vtkEspacoVazioPreparado : public vtkVolumeRayCastSpaceLeapingImageFilter {
public:
    static vtkEspacoVazioPreparado* New();
    vtkTypeMacro(vtkEspacoVazioPreparado, vtkVolumeRayCastSpaceLeapingImageFilter);
    /// The ranges kept are current for the input the mapper taking this
    /// filter renders: its time of the last ranges computed is now.
    void MarcarConstruido() { LastMinMaxBuildTime.Modified(); }

protected:
    vtkEspacoVazioPreparado() = default;
    ~vtkEspacoVazioPreparado() override = default;
    void ThreadedRequestData(vtkInformation* request, vtkInformationVector** entradas, vtkInformationVector* saidas,
                             vtkImageData*** dadosEntrada, vtkImageData** dadosSaida, int extensao[6], int id) override;

private:
    vtkEspacoVazioPreparado(const vtkEspacoVazioPreparado&) = delete;
    void operator=(const vtkEspacoVazioPreparado&) = delete;
};
