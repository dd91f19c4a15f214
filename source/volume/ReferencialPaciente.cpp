/*
 * Carries points, meshes and voxel grids from the study's world into the patient's LPS frame, and
 * builds the matrix for the way back. A caller takes the current frame from the study first and
 * hands it to the other functions, which keep no state of their own. The matrix to LPS is the
 * common base: the inverse and the mesh conversion both start from it, while the grid reads the
 * frame's columns directly.
 */
#include "volume/ReferencialPaciente.h"

#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <vtkCellArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkReverseSense.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

namespace ozra::volume {

EixosPaciente referencialAtual(const CVolumeCTR& estudo) {
    // A copy, so composing the angulation below leaves the study's own reading frame untouched.
    EixosPaciente r = estudo.eixosPaciente;
    const CVolume3d* v = estudo.volume3d;
    if (r.conhecido && estudo.angulado && v && v->transformacaoAngulacaoAtual) {
        // The angulated image at x shows the raw image at T(x).
        vtkMatrix4x4* t = v->transformacaoAngulacaoAtual->GetMatrix();
        double m[3][4];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j) m[i][j] = t->GetElement(i, j);
        r.compor(m);
    }
    return r;
}

void matrizParaPaciente(const EixosPaciente& referencial, vtkMatrix4x4* saida) {
    if (!saida) return;
    saida->Identity();
    if (!referencial.conhecido) return;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) saida->SetElement(i, j, referencial.paraLps[i][j]);
}

// An unknown frame counts as the identity, with determinant 1, so it returns true: success does
// not mean the frame is known.
bool matrizDoPaciente(const EixosPaciente& referencial, vtkMatrix4x4* saida) {
    if (!saida) return false;
    vtkNew<vtkMatrix4x4> m;
    matrizParaPaciente(referencial, m);
    // Written as a negated comparison so that a NaN determinant is refused too.
    if (!(std::abs(m->Determinant()) > 1e-12)) {
        saida->Identity();
        return false;
    }
    vtkMatrix4x4::Invert(m, saida);
    return true;
}

vtkSmartPointer<vtkPolyData> malhaParaPaciente(const EixosPaciente& referencial, vtkPolyData* malha) {
    auto saida = vtkSmartPointer<vtkPolyData>::New();
    // A null mesh gives an empty one, never a null pointer.
    if (!malha) return saida;
    if (!referencial.conhecido) {
        saida->DeepCopy(malha);
        return saida;
    }
    vtkNew<vtkMatrix4x4> m;
    matrizParaPaciente(referencial, m);
    vtkNew<vtkTransform> t;
    t->SetMatrix(m);
    vtkNew<vtkTransformPolyDataFilter> f;
    f->SetInputData(malha);
    f->SetTransform(t);
    f->Update();
    if (m->Determinant() >= 0) {
        saida->DeepCopy(f->GetOutput());
        return saida;
    }
    // A mirror turns every triangle inside out: its points in the other
    // order put the outside back where it was (the STL writer takes each
    // facet's normal from that order).
    vtkNew<vtkReverseSense> avesso;
    avesso->SetInputConnection(f->GetOutputPort());
    avesso->ReverseCellsOn();
    avesso->ReverseNormalsOn();
    avesso->Update();
    saida->DeepCopy(avesso->GetOutput());
    return saida;
}

GradePaciente gradePaciente(const EixosPaciente& referencial, vtkImageData* imagem) {
    GradePaciente g;
    if (!imagem) return g;
    double o[3], s[3];
    int e[6];
    imagem->GetOrigin(o);
    imagem->GetSpacing(s);
    imagem->GetExtent(e);
    // The origin belongs to index 0, which the extent may not start at: origin 10, spacing 0.5 and
    // a start of 4 put the first voxel at 12.
    const double primeiro[3] = {o[0] + e[0] * s[0], o[1] + e[2] * s[1], o[2] + e[4] * s[2]};
    referencial.paraPaciente(primeiro, g.origem);
    for (int c = 0; c < 3; ++c) {
        double passo[3];
        for (int r = 0; r < 3; ++r)
            passo[r] = referencial.conhecido ? referencial.paraLps[r][c] * s[c] : (r == c ? s[c] : 0);
        // The column's length is the step in LPS: a column (0, -1, 0) with spacing 0.4 gives step
        // 0.4 and direction (0, -1, 0). A negative spacing ends up in the direction's sign.
        const double n = std::sqrt(passo[0] * passo[0] + passo[1] * passo[1] + passo[2] * passo[2]);
        g.espacamento[c] = n;
        // A zero step keeps the plain axis, avoiding a division by zero.
        for (int r = 0; r < 3; ++r) g.direcao[r][c] = n > 0 ? passo[r] / n : (r == c ? 1 : 0);
    }
    return g;
}

}  // namespace ozra::volume
