/*
 * Sweeps a flat grid of points along a curve: at each step it finds a point and a direction on a
 * spline through the input points, then lays out rows and columns across that direction. The
 * setters only store values and mark the filter modified, so the work happens in RequestData at
 * the next pipeline update. There the curve is measured first, since the slice count and the
 * spline parameter both depend on its length. Points come out with the column index running
 * fastest, then the row, then the slice, and a consumer has to read them in that order. Input that
 * cannot be used leaves the output empty.
 */
#include "views/slices/splinegrid/vtkSplineToGrid.h"

#include <vtkCellArray.h>
#include <vtkIdTypeArray.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkMath.h>
#include <vtkObjectFactory.h>
#include <vtkParametricSpline.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>
#include <limits>

vtkStandardNewMacro(vtkSplineToGrid);

namespace {
/// Offset in the spline parameter of the tangent's central difference.
constexpr double kPassoTangente = 0.01;

// The type functions that vtkTypeMacro defines inline are emitted here, so
// that the library exports them with the rest of the class.
[[gnu::used]] void* const kFuncoesTipo[] = {
    reinterpret_cast<void*>(&vtkSplineToGrid::IsTypeOf),
    reinterpret_cast<void*>(&vtkSplineToGrid::SafeDownCast),
    reinterpret_cast<void*>(&vtkSplineToGrid::GetNumberOfGenerationsFromBaseType),
};
// NewInstance is a non-static member, and a pointer to member cannot be cast to void* like the
// static functions above, so it has a constant of its own type.
[[gnu::used]] vtkSplineToGrid* (vtkSplineToGrid::*const kNovaInstancia)() const = &vtkSplineToGrid::NewInstance;
}  // namespace

// The extent starts empty on every axis (0 to -1), so the filter yields no points until x and y
// are set. In z, an end of -1 asks for the slice count to be taken from the curve length.
vtkSplineToGrid::vtkSplineToGrid()
    : Spline(vtkParametricSpline::New()),
      OutputExtent{0, -1, 0, -1, 0, -1},
      OutputSpacing{1, 1, 1},
      CurveLength(0),
      ZOffset(0),
      Normal{0, 0, -1} {
    // The spline's own default holds its ends still (first derivative 0),
    // so that near them its parameter no longer measures arc length: a grid
    // 12.5 mm along a straight curve would land at 4 mm. Free ends (second
    // derivative 0) keep the length parameter true along a straight curve
    // and close to it along an arch.
    Spline->SetLeftConstraint(2);
    Spline->SetLeftValue(0);
    Spline->SetRightConstraint(2);
    Spline->SetRightValue(0);
}

// The raw pointer holds the reference that New returned, and this releases it.
vtkSplineToGrid::~vtkSplineToGrid() {
    Spline->Delete();
}

// --- accessors: each setter changes the object only when a component differs ----

void vtkSplineToGrid::SetOutputExtent(const int extent[6]) {
    SetOutputExtent(extent[0], extent[1], extent[2], extent[3], extent[4], extent[5]);
}

// Setting equal values leaves the modification time alone, so the pipeline does not compute the
// same grid again.
void vtkSplineToGrid::SetOutputExtent(int x0, int x1, int y0, int y1, int z0, int z1) {
    const int e[6] = {x0, x1, y0, y1, z0, z1};
    bool igual = true;
    for (int i = 0; i < 6; ++i) igual = igual && OutputExtent[i] == e[i];
    if (igual) return;
    for (int i = 0; i < 6; ++i) OutputExtent[i] = e[i];
    Modified();
}

void vtkSplineToGrid::GetOutputExtent(int extent[6]) {
    for (int i = 0; i < 6; ++i) extent[i] = OutputExtent[i];
}

void vtkSplineToGrid::GetOutputExtent(int& x0, int& x1, int& y0, int& y1, int& z0, int& z1) {
    x0 = OutputExtent[0];
    x1 = OutputExtent[1];
    y0 = OutputExtent[2];
    y1 = OutputExtent[3];
    z0 = OutputExtent[4];
    z1 = OutputExtent[5];
}

// Points at the member itself: a write through it would bypass Modified, and the pipeline would
// not notice the change.
int* vtkSplineToGrid::GetOutputExtent() {
    return OutputExtent;
}

namespace {
/// Stores (a, b, c) in `v` when a component differs; whether it did.
bool trocar3(double v[3], double a, double b, double c) {
    if (v[0] == a && v[1] == b && v[2] == c) return false;
    v[0] = a;
    v[1] = b;
    v[2] = c;
    return true;
}
}  // namespace

void vtkSplineToGrid::SetOutputSpacing(const double spacing[3]) {
    SetOutputSpacing(spacing[0], spacing[1], spacing[2]);
}

void vtkSplineToGrid::SetOutputSpacing(double sx, double sy, double sz) {
    if (trocar3(OutputSpacing, sx, sy, sz)) Modified();
}

void vtkSplineToGrid::GetOutputSpacing(double spacing[3]) {
    for (int i = 0; i < 3; ++i) spacing[i] = OutputSpacing[i];
}

void vtkSplineToGrid::GetOutputSpacing(double& sx, double& sy, double& sz) {
    sx = OutputSpacing[0];
    sy = OutputSpacing[1];
    sz = OutputSpacing[2];
}

double* vtkSplineToGrid::GetOutputSpacing() {
    return OutputSpacing;
}

void vtkSplineToGrid::SetNormal(const double normal[3]) {
    SetNormal(normal[0], normal[1], normal[2]);
}

void vtkSplineToGrid::SetNormal(double nx, double ny, double nz) {
    if (trocar3(Normal, nx, ny, nz)) Modified();
}

void vtkSplineToGrid::GetNormal(double normal[3]) {
    for (int i = 0; i < 3; ++i) normal[i] = Normal[i];
}

void vtkSplineToGrid::GetNormal(double& nx, double& ny, double& nz) {
    nx = Normal[0];
    ny = Normal[1];
    nz = Normal[2];
}

double* vtkSplineToGrid::GetNormal() {
    return Normal;
}

void vtkSplineToGrid::SetZOffset(double offset) {
    if (ZOffset == offset) return;
    ZOffset = offset;
    Modified();
}

double vtkSplineToGrid::GetZOffset() {
    return ZOffset;
}

// --- pipeline ----------------------------------------------------------------------

int vtkSplineToGrid::FillInputPortInformation(int port, vtkInformation* info) {
    if (port == 0) info->Set(vtkAlgorithm::INPUT_REQUIRED_DATA_TYPE(), "vtkPolyData");
    return 1;
}

// Returns 1 on every path. A failed check is reported through vtkErrorMacro and seen downstream as
// an output without points, because the output is cleared before anything else.
int vtkSplineToGrid::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                 vtkInformationVector* outputVector) {
    vtkPolyData* entrada = vtkPolyData::GetData(inputVector[0], 0);
    vtkPolyData* saida = vtkPolyData::GetData(outputVector, 0);
    if (!saida) return 1;
    saida->Initialize();
    vtkPoints* pontosEntrada = entrada ? entrada->GetPoints() : nullptr;
    const vtkIdType n = pontosEntrada ? pontosEntrada->GetNumberOfPoints() : 0;

    // The curve length: the polyline through the points in order.
    CurveLength = 0;
    if (n > 0) {
        double anterior[3], atual[3];
        pontosEntrada->GetPoint(0, anterior);
        for (vtkIdType i = 1; i < n; ++i) {
            pontosEntrada->GetPoint(i, atual);
            // Sums the straight distances between neighbours: (0, 0, 0), (3, 4, 0), (3, 4, 5)
            // gives 5 + 5 = 10. Repeated points add nothing.
            CurveLength += std::sqrt(vtkMath::Distance2BetweenPoints(anterior, atual));
            for (int c = 0; c < 3; ++c) anterior[c] = atual[c];
        }
    }
    // Written as a negated comparison so that a NaN length is refused too. This also protects the
    // divisions by the length below.
    if (n < 2 || !(CurveLength > 0)) {
        vtkErrorMacro(<< "The curve needs at least two distinct points (it has " << n << ", length " << CurveLength
                      << " mm): the output is empty.");
        return 1;
    }

    // The slice spacing as a fraction of the curve, because the spline parameter runs from 0 to 1
    // over its whole length.
    const double dz = OutputSpacing[2] / CurveLength;
    // The derived end is stored in the member, so GetOutputExtent reports it after the update, and
    // later runs take it as given until the caller sets -1 again. With a length of 10 and a
    // spacing of 3, dz is 0.3 and the end is 3: from start 0, slices 0 to 3 lie at 0, 3, 6 and 9
    // mm.
    if (OutputExtent[5] == -1) {
        const double fatias = std::trunc(1 / dz);
        // A spacing of 0 makes the quotient infinite, and converting a value outside the range of
        // int would be undefined, so both stop here.
        if (!std::isfinite(fatias) || std::fabs(fatias) > std::numeric_limits<int>::max()) {
            vtkErrorMacro(<< "A z spacing of " << OutputSpacing[2] << " mm gives no slice count along a curve of "
                          << CurveLength << " mm: the output is empty.");
            return 1;
        }
        OutputExtent[5] = static_cast<int>(fatias);
    }

    // Sizes as 64-bit products, checked before anything is allocated (a
    // point takes three components).
    const auto tamanho = [this](int eixo) {
        // Widened before subtracting, so extreme ends cannot overflow an int. Both ends count: -10
        // to 10 gives 21, and 0 to -1 gives 0.
        const long long t = static_cast<long long>(OutputExtent[2 * eixo + 1]) - OutputExtent[2 * eixo] + 1;
        return t > 0 ? t : 0LL;
    };
    const long long nx = tamanho(0), ny = tamanho(1), nz = tamanho(2);
    const long long limite = std::numeric_limits<vtkIdType>::max() / 3;
    // Compares by division, so no product is formed before it is known to fit. The tests for zero
    // come first because ny and nz are divisors.
    const bool cabe = nx == 0 || ny == 0 || nz == 0 || (nx <= limite / ny && nx * ny <= limite / nz);
    if (!cabe) {
        vtkErrorMacro(<< "A grid of " << nx << " x " << ny << " x " << nz
                      << " points does not fit a vtkIdType: the output is empty.");
        return 1;
    }
    const vtkIdType total = static_cast<vtkIdType>(nx * ny * nz);
    // An empty extent is a valid request, so the output stays empty without an error.
    if (total == 0) return 1;

    auto pontos = vtkSmartPointer<vtkPoints>::New();
    pontos->SetDataTypeToDouble();
    pontos->SetNumberOfPoints(total);
    auto ids = vtkSmartPointer<vtkIdTypeArray>::New();
    ids->SetNumberOfValues(total);

    Spline->SetPoints(pontosEntrada);
    // The first slice's place on the curve: start index 2, spacing 3, offset 1 and length 10 give
    // (2 * 3 + 1) / 10 = 0.7. ZOffset is therefore a length along the curve, in the same unit as
    // the spacing.
    double u = (OutputExtent[4] * OutputSpacing[2] + ZOffset) / CurveLength;
    vtkIdType k = 0;
    double du[9];
    for (long long fatia = 0; fatia < nz; ++fatia) {
        double p[3], antes[3], depois[3];
        double t[3] = {u, 0, 0};
        Spline->Evaluate(t, p, du);
        // The spline's Evaluate gives only the point, so the direction comes from two neighbours.
        // It clamps the parameter to 0 to 1, so at an end one neighbour is the end point itself
        // and the difference becomes one-sided, still giving a direction.
        t[0] = u + kPassoTangente;
        Spline->Evaluate(t, depois, du);
        t[0] = u - kPassoTangente;
        Spline->Evaluate(t, antes, du);
        double tangente[3] = {depois[0] - antes[0], depois[1] - antes[1], depois[2] - antes[2]};
        // Only the direction matters, so the difference is not divided by the parameter step.
        vtkMath::Normalize(tangente);
        double lateral[3];
        // The column direction, across both curve and normal: tangent (1, 0, 0) with the default
        // normal (0, 0, -1) gives (0, 1, 0). Normal is used as stored, so the grid keeps its
        // spacing exactly only if it has length 1 and is perpendicular to the curve.
        vtkMath::Cross(tangente, Normal, lateral);
        const double l[3] = {lateral[0] * OutputSpacing[0], lateral[1] * OutputSpacing[0],
                             lateral[2] * OutputSpacing[0]};
        const double m[3] = {Normal[0] * OutputSpacing[1], Normal[1] * OutputSpacing[1], Normal[2] * OutputSpacing[1]};
        for (int j = OutputExtent[2]; j <= OutputExtent[3]; ++j)
            for (int i = OutputExtent[0]; i <= OutputExtent[1]; ++i) {
                // Index 0, 0 falls on the curve itself, so an extent of -10 to 10 centres the grid
                // there, reaching 5 mm to each side at a spacing of 0.5.
                pontos->SetPoint(k, p[0] + i * l[0] + j * m[0], p[1] + i * l[1] + j * m[1], p[2] + i * l[2] + j * m[2]);
                ids->SetValue(k, k);
                ++k;
            }
        u += dz;
    }

    auto celulas = vtkSmartPointer<vtkCellArray>::New();
    // One vertex cell lists all the points; the grid's rows and slices are not recorded in the
    // output, only implied by the point order.
    celulas->InsertNextCell(total, ids->GetPointer(0));
    saida->SetPoints(pontos);
    saida->SetVerts(celulas);
    return 1;
}

void vtkSplineToGrid::PrintSelf(ostream& os, vtkIndent indent) {
    Superclass::PrintSelf(os, indent);
    os << indent << "Spline: " << Spline << "\n";
    if (Spline) Spline->PrintSelf(os, indent.GetNextIndent());
    os << indent << "OutputExtent: (" << OutputExtent[0] << ", " << OutputExtent[1] << ", " << OutputExtent[2] << ", "
       << OutputExtent[3] << ", " << OutputExtent[4] << ", " << OutputExtent[5] << ")\n";
    os << indent << "OutputSpacing: (" << OutputSpacing[0] << ", " << OutputSpacing[1] << ", " << OutputSpacing[2]
       << ")\n";
    os << indent << "CurveLength: " << CurveLength << "\n";
    os << indent << "ZOffset: " << ZOffset << "\n";
    os << indent << "Normal: (" << Normal[0] << ", " << Normal[1] << ", " << Normal[2] << ")\n";
}
