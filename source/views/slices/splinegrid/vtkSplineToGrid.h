#pragma once
// vtkSplineToGrid: lays a regular grid of sample positions along a curve.
// It fits a parametric spline (parameterised by length) through the points
// of its input poly data and, at even arc-length steps along it, places a
// planar grid of points across the curve. Fed to a probe filter together
// with a volume, the grid gives a stack of cross-section images that follow
// a dental arch (the spline's ends are free, second derivative 0, so that
// its parameter times CurveLength stays an arc length up to the ends of a
// straight stretch): the probed scalars, in point order, form an image with the
// extent OutputExtent and the spacing OutputSpacing.
//
// Grid axes: x (index i) runs across the curve along T x Normal, y (index j)
// along Normal, z (index k) along the curve, T being the curve's tangent.
// Point order is x fastest, then y, then z. All lengths in millimetres, in
// the input's world coordinates.
//
// OutputExtent's upper z index left at -1 is replaced, at the next run, by
// the slice count the curve length gives (CurveLength / OutputSpacing[2],
// truncated); the member keeps that value for later runs.
//
// Bad input: fewer than two points, a curve of zero length, or a grid whose
// point count does not fit a vtkIdType give an empty output and one error
// (vtkErrorMacro); the run still answers 1.
//
// This class is exported by the shared library ozra_spline_grid with
// exactly its own member functions.

#include <vtkPolyDataAlgorithm.h>

#define OZRA_SPLINE_GRID_EXPORT __attribute__((visibility("default")))

class vtkParametricSpline;

class OZRA_SPLINE_GRID_EXPORT vtkSplineToGrid : public vtkPolyDataAlgorithm {
public:
    static vtkSplineToGrid* New();
    vtkTypeMacro(vtkSplineToGrid, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    vtkSplineToGrid(const vtkSplineToGrid&) = delete;
    void operator=(const vtkSplineToGrid&) = delete;

    ///@{
    /// Index ranges of the grid: x min, x max, y min, y max, z min, z max.
    /// Default 0, -1, 0, -1, 0, -1.
    virtual void SetOutputExtent(const int extent[6]);
    virtual void SetOutputExtent(int x0, int x1, int y0, int y1, int z0, int z1);
    virtual void GetOutputExtent(int extent[6]);
    virtual void GetOutputExtent(int& x0, int& x1, int& y0, int& y1, int& z0, int& z1);
    virtual int* GetOutputExtent();
    ///@}

    ///@{
    /// Millimetres per index step in x, y and z. Default 1, 1, 1.
    virtual void SetOutputSpacing(const double spacing[3]);
    virtual void SetOutputSpacing(double sx, double sy, double sz);
    virtual void GetOutputSpacing(double spacing[3]);
    virtual void GetOutputSpacing(double& sx, double& sy, double& sz);
    virtual double* GetOutputSpacing();
    ///@}

    ///@{
    /// The grid's y direction, used as given (not normalised). Default
    /// (0, 0, -1): for a curve in an axial plane, down the z axis.
    virtual void SetNormal(const double normal[3]);
    virtual void SetNormal(double nx, double ny, double nz);
    virtual void GetNormal(double normal[3]);
    virtual void GetNormal(double& nx, double& ny, double& nz);
    virtual double* GetNormal();
    ///@}

    ///@{
    /// Arc length in mm added before the first grid slice. Default 0.
    virtual void SetZOffset(double offset);
    virtual double GetZOffset();
    ///@}

protected:
    vtkSplineToGrid();
    ~vtkSplineToGrid() override;

    int FillInputPortInformation(int port, vtkInformation* info) override;
    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

    vtkParametricSpline* Spline;
    int OutputExtent[6];
    double OutputSpacing[3];
    double CurveLength;
    double ZOffset;
    double Normal[3];
};
