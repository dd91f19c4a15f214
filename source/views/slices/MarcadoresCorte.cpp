// The cut markers of the main slice views on the panoramic: where each
// view's slice plane crosses the curved sheet. The sheet stands on the arch
// path; a point of it is a sample of the path (its distance s along the
// curve) at a world height z, shown at h = alturaTrabalho + faixa() +
// alturaCorte / 2 - z (as mundoParaPan places points). Between two samples
// the plane's signed distance is linear in s and in h, so its zero line
// crosses each strip of the sheet as one straight segment.

#include "views/slices/PanControle.h"

#include "views/slices/vtkPath2.h"

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>

#include <array>
#include <vector>

namespace {

constexpr double kProfundidade = -0.3;  // just over the image, under the canals' captions

/// The colour of each kind, as the views' own guides: coronal green,
/// sagittal red, axial blue.
void corDoTipo(int tipo, double cor[3]) {
    cor[0] = tipo == 2 ? 1.0 : 0.0;
    cor[1] = tipo == 1 ? 0.8 : 0.0;
    cor[2] = tipo == 3 ? 1.0 : 0.0;
}

}  // namespace

void PanControle::setPlanoMarcador(int tipo, vtkPlane* plano) {
    if (tipo < 1 || tipo > 3 || !plano) return;
    MarcadorCorte* m = nullptr;
    for (MarcadorCorte& existente : marcadores)
        if (existente.tipo == tipo) m = &existente;
    if (!m) {
        MarcadorCorte novo;
        novo.tipo = tipo;
        novo.plano = vtkSmartPointer<vtkPlane>::New();
        novo.linhas = vtkSmartPointer<vtkPolyData>::New();
        auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
        mapper->SetInputData(novo.linhas);
        novo.ator = vtkSmartPointer<vtkActor>::New();
        novo.ator->SetMapper(mapper);
        novo.ator->PickableOff();
        double cor[3];
        corDoTipo(tipo, cor);
        novo.ator->GetProperty()->SetColor(cor);
        novo.ator->GetProperty()->SetLineWidth(1.5);
        novo.ator->GetProperty()->LightingOff();
        marcadores.append(novo);
        m = &marcadores.last();
    }
    // A copy: the view keeps moving its own plane.
    m->plano->SetOrigin(plano->GetOrigin());
    m->plano->SetNormal(plano->GetNormal());
}

void PanControle::atualizarMarcadores() {
    vtkPoints* amostras = caminho ? caminho->getPontos() : nullptr;
    const double* distancias = caminho ? caminho->getDistancias() : nullptr;
    const vtkIdType n = amostras && distancias ? amostras->GetNumberOfPoints() : 0;
    const double topo = alturaTrabalho + faixa() + alturaCorte / 2;  // h = topo - z
    for (MarcadorCorte& m : marcadores) {
        auto pontosCena = vtkSmartPointer<vtkPoints>::New();
        pontosCena->SetDataTypeToDouble();
        auto segmentos = vtkSmartPointer<vtkCellArray>::New();
        const double* nrm = m.plano->GetNormal();
        const double* o = m.plano->GetOrigin();
        // Signed distance of the sheet point at sample i and height h.
        const auto f = [&](vtkIdType i, double h) {
            double p[3];
            amostras->GetPoint(i, p);
            p[2] = topo - h;
            return nrm[0] * (p[0] - o[0]) + nrm[1] * (p[1] - o[1]) + nrm[2] * (p[2] - o[2]);
        };
        for (vtkIdType i = 0; i + 1 < n && alturaPan > 0; ++i) {
            const double s0 = distancias[i], s1 = distancias[i + 1];
            // The strip's corners: (s0, 0), (s1, 0), (s1, H), (s0, H).
            const double cs[4][2] = {{s0, 0}, {s1, 0}, {s1, alturaPan}, {s0, alturaPan}};
            const double fs[4] = {f(i, 0), f(i + 1, 0), f(i + 1, alturaPan), f(i, alturaPan)};
            std::vector<std::array<double, 2>> cruzamentos;
            for (int k = 0; k < 4 && cruzamentos.size() < 2; ++k) {
                const double a = fs[k], b = fs[(k + 1) % 4];
                // A corner on the plane counts for the edge it starts.
                if (a == 0) {
                    cruzamentos.push_back({cs[k][0], cs[k][1]});
                } else if ((a < 0) != (b < 0) && b != 0) {
                    const double t = a / (a - b);
                    const double* p = cs[k];
                    const double* q = cs[(k + 1) % 4];
                    cruzamentos.push_back({p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])});
                }
            }
            if (cruzamentos.size() < 2) continue;
            const vtkIdType a = pontosCena->InsertNextPoint(cruzamentos[0][1], cruzamentos[0][0], kProfundidade);
            const vtkIdType b = pontosCena->InsertNextPoint(cruzamentos[1][1], cruzamentos[1][0], kProfundidade);
            const vtkIdType ids[2] = {a, b};
            segmentos->InsertNextCell(2, ids);
        }
        m.linhas->SetPoints(pontosCena);
        m.linhas->SetLines(segmentos);
        m.linhas->Modified();
        if (rendererPan && !rendererPan->HasViewProp(m.ator)) rendererPan->AddActor(m.ator);
    }
}
