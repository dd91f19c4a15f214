// Canals and other scene elements on the panoramic: one entry per element,
// its centre line projected onto the panoramic scene by searching the nearest
// position on the arch curve for every point.
#include "app/Geometria.h"
#include "views/slices/PanControle.h"
#include "views/slices/vtkPath2.h"

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkCellArray.h>
#include <vtkImageData.h>
#include <vtkImageSlice.h>
#include <vtkLinearTransform.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkTransformPolyDataFilter.h>

#include <limits>

namespace {

constexpr double kPassoBusca = 0.25;  // mm between the curve positions tried

// Returns an independent deep copy, moved by t when there is one, so later changes to the caller's
// data do not reach the stored canal.
vtkSmartPointer<vtkPolyData> copiaTransformada(vtkPolyData* dados, vtkLinearTransform* t) {
    auto copia = vtkSmartPointer<vtkPolyData>::New();
    if (!t) {
        copia->DeepCopy(dados);
        return copia;
    }
    vtkNew<vtkTransformPolyDataFilter> f;
    f->SetInputData(dados);
    f->SetTransform(t);
    f->Update();
    copia->DeepCopy(f->GetOutput());
    return copia;
}

}  // namespace

// Zero stands for "not set yet". With alturaPan 100 and alturaCorte 60 the first call stores 50 -
// 30 = 20, and later calls return it unchanged. Equal heights give 0, which is simply worked out
// again each time.
double PanControle::faixa() {
    // The band is set by the first cut lines; a projection made before
    // them (the first build) uses the value they will give it.
    if (deslocamentoFaixa == 0) deslocamentoFaixa = alturaPan / 2 - alturaCorte / 2;
    return deslocamentoFaixa;
}

// Searches the whole curve, from 0 to its length, for the position nearest to p. Without a curve
// the result is all zeros, and without a source image the upper z bound handed over is 0.
void PanControle::projecaoBruta(const double p[3], double bruta[3]) {
    bruta[0] = bruta[1] = bruta[2] = 0;
    if (!caminho) return;
    vtkImageData* im = imagemFonte();
    double zmax = 0;
    if (im) {
        double b[6];
        im->GetBounds(b);
        zmax = b[5];
    }
    caminho->pontoMaisProximo(p, bruta, 0, caminho->getComprimento(), kPassoBusca, zmax);
}

void PanControle::mundoParaPan(const double mundo[3], double pan[3]) {
    // Written as a negated test so that a NaN length is refused along with zero. The caller then
    // gets NaN in all three coordinates, not a plausible position.
    if (!caminho || !(caminho->getComprimento() > 0)) {
        pan[0] = pan[1] = pan[2] = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    double bruta[3];
    projecaoBruta(mundo, bruta);
    // Height runs backwards along the panoramic's x: with alturaTrabalho 10, band 20, alturaCorte
    // 60 and z 15, x is 10 + 20 + 30 - 15 = 45, and a point 1 mm higher lands at 44.
    pan[0] = alturaTrabalho + faixa() + alturaCorte / 2 - mundo[2];
    pan[1] = bruta[2];
    pan[2] = bruta[0] - 10;
}

vtkSmartPointer<vtkPolyData> PanControle::projetarNaPan(vtkPolyData* dados, bool achatar, bool usarFaixa,
                                                        bool copiarCelulas) {
    if (!dados || dados->GetNumberOfPoints() < 2 || !caminho || !imagemFonte()) return nullptr;
    vtkNew<vtkPoints> pts;
    pts->SetDataTypeToDouble();
    // Gives one output point for each input point, in the same order, so the input's cell indices
    // stay valid for the projected data.
    for (vtkIdType i = 0; i < dados->GetNumberOfPoints(); ++i) {
        double p[3], q[3];
        dados->GetPoint(i, p);
        if (usarFaixa)
            mundoParaPan(p, q);
        else
            projecaoBruta(p, q);
        // Flattening replaces the projected depth, putting the whole line on one plane.
        if (achatar) q[2] = -0.25;
        pts->InsertNextPoint(q);
    }
    auto saida = vtkSmartPointer<vtkPolyData>::New();
    saida->SetPoints(pts);
    if (copiarCelulas) {
        auto copiar = [](vtkCellArray* c) {
            auto r = vtkSmartPointer<vtkCellArray>::New();
            if (c) r->DeepCopy(c);
            return r;
        };
        saida->SetVerts(copiar(dados->GetVerts()));
        saida->SetLines(copiar(dados->GetLines()));
        saida->SetPolys(copiar(dados->GetPolys()));
        saida->SetStrips(copiar(dados->GetStrips()));
        return saida;
    }
    // Only lines are kept here. Input without line cells becomes a single polyline through its
    // points in order, so four loose points give the cell 0, 1, 2, 3.
    vtkNew<vtkCellArray> linhas;
    vtkCellArray* entrada = dados->GetLines();
    if (entrada && entrada->GetNumberOfCells() > 0) {
        vtkIdType n = 0;
        const vtkIdType* ids = nullptr;
        for (entrada->InitTraversal(); entrada->GetNextCell(n, ids);)
            if (n > 1) linhas->InsertNextCell(n, ids);
    } else {
        linhas->InsertNextCell(pts->GetNumberOfPoints());
        for (vtkIdType i = 0; i < pts->GetNumberOfPoints(); ++i) linhas->InsertCellPoint(i);
    }
    saida->SetLines(linhas);
    return saida;
}

// The renderer holds its own reference to each actor, so the actors have to be removed from it
// before the list goes; clearing the list alone would leave them in the scene.
void PanControle::limpar() {
    for (CanalPan& c : canais)
        if (c.ator && rendererPan) rendererPan->RemoveActor(c.ator);
    canais.clear();
    circulos.clear();
    poligonos.clear();
}

void PanControle::adicionarCanal(vtkPolyData* linha, double diametro, int cor, bool canalMandibular, vtkPolyData* sup,
                                 vtkLinearTransform* t) {
    if (!linha || linha->GetNumberOfPoints() == 0) return;
    CanalPan c;
    c.linhaCentral = copiaTransformada(linha, t);
    // A canal without a surface of its own uses its centre line as one, so superficie is set for
    // each entry.
    c.superficie = copiaTransformada(sup ? sup : linha, t);
    c.diametro = diametro;
    c.cor = cor;
    c.canalMandibular = canalMandibular;
    canais << c;
    // A line projects every canal again, not just the new one. A single point cannot form a
    // projected line, so it goes straight to the cut sections.
    if (linha->GetNumberOfPoints() >= 2)
        projetarCanais();
    else
        calcularSecoesCanais();
}

// May be called repeatedly, since each old actor leaves the renderer before its replacement is
// made. The new actors start hidden and at position zero, so any earlier visibility and any shift
// from moverCanais are lost.
void PanControle::projetarCanais() {
    if (!rendererPan || !caminho || !imagemFonte()) return;
    for (CanalPan& c : canais) {
        if (c.ator) rendererPan->RemoveActor(c.ator);
        c.ator = nullptr;
        // Two versions are kept: the flattened one in panoramic coordinates feeds the actor, while
        // the raw one keeps the coordinates the curve search gave.
        c.projecao = projetarNaPan(c.linhaCentral, true, true, false);
        c.projecaoBruta = projetarNaPan(c.linhaCentral, false, false, false);
        if (!c.projecao || c.projecao->GetNumberOfPoints() <= 1) continue;
        vtkNew<vtkPolyDataMapper> m;
        m->SetInputData(c.projecao);
        c.ator = vtkSmartPointer<vtkActor>::New();
        c.ator->SetMapper(m);
        Ponto3d rgb;
        corRgbParaPonto(c.cor, &rgb);
        c.ator->GetProperty()->SetColor(rgb.x, rgb.y, rgb.z);
        c.ator->SetVisibility(false);
        rendererPan->AddActor(c.ator);
    }
}

// Transforms add up, because each result replaces the stored geometry: two calls with a 1 mm shift
// move a canal by 2 mm.
void PanControle::transformarCanais(vtkLinearTransform* t) {
    if (!t) return;
    for (CanalPan& c : canais) {
        if (c.linhaCentral) c.linhaCentral = copiaTransformada(c.linhaCentral, t);
        if (c.superficie) c.superficie = copiaTransformada(c.superficie, t);
    }
    // The flag stays set when the curve, image or renderer is missing, which records that the
    // projections no longer match the geometry. The sections are recalculated in either case.
    geometriaAlterada = true;
    if (caminho && imagemFonte() && rendererPan) {
        projetarCanais();
        geometriaAlterada = false;
    }
    calcularSecoesCanais();
}

// Shifts only the actors, by adding to their present position; the stored lines and projections
// stay as they were. Canals without an actor are passed over.
void PanControle::moverCanais(double dx, double dy, double dz) {
    for (CanalPan& c : canais) {
        if (!c.ator) continue;
        double p[3];
        c.ator->GetPosition(p);
        c.ator->SetPosition(p[0] + dx, p[1] + dy, p[2] + dz);
    }
}

// Changes visibility only: the actors stay in the renderer with their geometry and position, ready
// to be shown again.
void PanControle::ocultarPan() {
    if (atorPan) atorPan->SetVisibility(false);
    if (atorReguaVertical) atorReguaVertical->SetVisibility(false);
    if (atorReguaHorizontal) atorReguaHorizontal->SetVisibility(false);
    for (CanalPan& c : canais)
        if (c.ator) c.ator->SetVisibility(false);
}
