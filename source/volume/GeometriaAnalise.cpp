/*
 * Collects the planes, points and lines of an analysis and writes them, with the study's curves,
 * as STL surfaces. exportarDesenhosStl turns each drawing into poly data and hands it to a single
 * Grupo, in the order points, lines, planes, curves. When separate files are wanted the group is
 * written and emptied after each kind; otherwise it keeps growing and is written once at the end.
 * The first failed write stops the export.
 */
#include "volume/GeometriaAnalise.h"

#include "stores/CAtor.h"
#include "stores/Template.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"
#include "volume/ExportacaoMalha.h"
#include "volume/ReferencialPaciente.h"

#include <vtkAppendPolyData.h>
#include <vtkBox.h>
#include <vtkCellArray.h>
#include <vtkClipPolyData.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>
#include <vtkTubeFilter.h>

// The kept source is independent of the caller's, so moving or resizing the original plane later
// does not change what is exported.
void GeometriaAnalise::adicionarPlano(vtkPlaneSource* plano) {
    if (!plano) return;
    auto p = vtkSmartPointer<vtkPlaneSource>::New();
    p->SetPoint1(plano->GetPoint1());
    p->SetPoint2(plano->GetPoint2());
    p->SetOrigin(plano->GetOrigin());
    p->SetResolution(22, 22);
    p->Update();
    planos << p;
}

// Both lists must grow together, because a name is matched to its point by position alone.
void GeometriaAnalise::adicionarPonto(double x, double y, double z, const QString& nome) {
    pontos << std::array<double, 3>{x, y, z};
    nomesPontos << nome;
}

void GeometriaAnalise::limpar() {
    planos.clear();
    pontos.clear();
    nomesPontos.clear();
    linhas.clear();
}

namespace {

/// One group of the drawings being gathered for a file.
class Grupo {
public:
    void adicionar(vtkPolyData* dados) {
        m_juntar->AddInputData(dados);
        ++m_partes;
    }
    int partes() const { return m_partes; }
    /// The group (with the earlier groups when they were not written
    /// apart) written with its twin; an empty group as an STL without
    /// facets.
    bool gravar(const QString& caminho, QString* erro, const EixosPaciente& referencial) {
        auto dados = vtkSmartPointer<vtkPolyData>::New();
        // The append filter is run only when it has an input. An empty group goes on with blank
        // poly data, which the next steps give points and polygons so that a file can still be
        // written.
        if (m_partes > 0) {
            m_juntar->Update();
            dados->DeepCopy(m_juntar->GetOutput());
        }
        if (!dados->GetPoints()) dados->SetPoints(vtkSmartPointer<vtkPoints>::New());
        if (dados->GetNumberOfPolys() == 0 && dados->GetNumberOfStrips() == 0)
            dados->SetPolys(vtkSmartPointer<vtkCellArray>::New());
        return exportacaoMalha::gravarStlComGirado(caminho, dados, erro, &referencial);
    }
    /// Starts again, empty.
    void recomecar() {
        // A new filter drops the inputs of the previous group, which would otherwise be written
        // again with the next one.
        m_juntar = vtkSmartPointer<vtkAppendPolyData>::New();
        m_partes = 0;
    }

private:
    vtkSmartPointer<vtkAppendPolyData> m_juntar = vtkSmartPointer<vtkAppendPolyData>::New();
    int m_partes = 0;
};

/// The output of `algoritmo`, up to date, as data of its own.
vtkSmartPointer<vtkPolyData> saidaDe(vtkPolyDataAlgorithm* algoritmo) {
    // The deep copy cuts the tie to the algorithm, so the gathered data outlives the filters made
    // within one pass of a loop.
    algoritmo->Update();
    auto d = vtkSmartPointer<vtkPolyData>::New();
    d->DeepCopy(algoritmo->GetOutput());
    return d;
}

}  // namespace

bool exportarDesenhosStl(CVolumeCTR& estudo, const QString& caminho, bool separado, QString* erro) {
    const GeometriaAnalise* g = estudo.geometriaAnalise;
    if (!g) return false;
    // Takes off an extension of three letters and its dot: "exame.stl" becomes "exame", and the
    // points go to "exame-Pontos.stl".
    const QString b = caminho.left(caminho.size() - 4);
    // The drawings go where the study lies in the patient.
    const EixosPaciente referencial = ozra::volume::referencialAtual(estudo);
    Grupo grupo;
    // Each group goes to its own file when separate, otherwise everything
    // gathers in one.
    const auto fechar = [&](const char* sufixo, bool escrever) {
        // Returning before recomecar is what lets the kinds pile up for the single file.
        if (!separado) return true;
        // With `escrever` false the kind is skipped and counts as success.
        const bool ok = !escrever || grupo.gravar(b + QLatin1String(sufixo), erro, referencial);
        grupo.recomecar();
        return ok;
    };

    for (const auto& p : g->pontos) {
        vtkNew<vtkSphereSource> esfera;
        esfera->SetRadius(1);
        esfera->SetPhiResolution(30);
        esfera->SetCenter(p.data());
        grupo.adicionar(saidaDe(esfera));
    }
    if (!fechar("-Pontos.stl", true)) return false;

    for (const auto& linha : g->linhas)
        if (linha) grupo.adicionar(saidaDe(linha));
    if (!fechar("-Linhas.stl", grupo.partes() > 0)) return false;

    for (const auto& plano : g->planos) {
        if (!plano) continue;
        // Inside the study's bounds only.
        vtkNew<vtkBox> caixa;
        caixa->SetBounds(estudo.limites);
        vtkNew<vtkClipPolyData> recorte;
        recorte->SetInputConnection(plano->GetOutputPort());
        recorte->SetClipFunction(caixa);
        // vtkBox is negative inside and the clip keeps the positive side by default, so without
        // this the part outside the bounds would remain.
        recorte->InsideOutOn();
        // Clipped cells can have more than three corners, while an STL facet is a triangle.
        vtkNew<vtkTriangleFilter> triangulos;
        triangulos->SetInputConnection(recorte->GetOutputPort());
        grupo.adicionar(saidaDe(triangulos));
    }
    if (!fechar("-Planos.stl", grupo.partes() > 0)) return false;

    if (estudo.elementos)
        for (CAtor* a : estudo.elementos->elementos) {
            // A curve needs two points to have any length; elements whose status is not 0 are left
            // out.
            if (!a || !a->curva || a->curva->itens.size() < 2 || a->status != 0) continue;
            vtkNew<vtkPolyData> linha;
            estudo.elementos->gerarCurva(a, linha, 50);
            // A bare line has no surface to store as facets, so the curve is given a thin round
            // body.
            vtkNew<vtkTubeFilter> tubo;
            tubo->SetInputData(linha);
            tubo->SetRadius(0.3);
            tubo->SetNumberOfSides(20);
            grupo.adicionar(saidaDe(tubo));
        }
    if (separado) return fechar("-Curvas.stl", grupo.partes() > 0);
    // Reached only for the single file, which is written even when nothing was drawn.
    return grupo.gravar(caminho, erro, referencial);
}
