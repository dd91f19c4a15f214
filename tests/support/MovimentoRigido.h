#pragma once
// Rigid motions for the tests of placements and registrations: a turn about
// an axis through a centre followed by a shift (world mm, degrees), and a
// point through a matrix.

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <array>

namespace ozra::teste {

/// Turns by `graus` about `eixo` through `centro`, then shifts by `desloc`.
inline vtkSmartPointer<vtkMatrix4x4> movimentoRigido(std::array<double, 3> centro, std::array<double, 3> eixo,
                                                     double graus, std::array<double, 3> desloc) {
    vtkNew<vtkTransform> t;
    t->PostMultiply();
    t->Translate(-centro[0], -centro[1], -centro[2]);
    t->RotateWXYZ(graus, eixo[0], eixo[1], eixo[2]);
    t->Translate(centro[0] + desloc[0], centro[1] + desloc[1], centro[2] + desloc[2]);
    auto m = vtkSmartPointer<vtkMatrix4x4>::New();
    m->DeepCopy(t->GetMatrix());
    return m;
}

/// `p` through `m`.
inline std::array<double, 3> aplicarMatriz(vtkMatrix4x4* m, std::array<double, 3> p) {
    double a[4] = {p[0], p[1], p[2], 1}, b[4];
    m->MultiplyPoint(a, b);
    return {b[0], b[1], b[2]};
}

}  // namespace ozra::teste
