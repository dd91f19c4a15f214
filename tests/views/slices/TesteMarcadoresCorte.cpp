// The cut markers of the main slice views on the panoramic of the arch
// phantom: where each slice plane crosses the curved sheet, found again
// from the curve's own samples; the views hand their planes over when a
// plane changes; the markers show on the panoramic's pixels.

#include "PanoramicaArco.h"

#include "app/Ponto3d.h"
#include "views/slices/vtkPath2.h"

#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace ozra::teste;

namespace {

vtkSmartPointer<vtkPlane> plano(double ox, double oy, double oz, double nx, double ny, double nz) {
    auto p = vtkSmartPointer<vtkPlane>::New();
    p->SetOrigin(ox, oy, oz);
    p->SetNormal(nx, ny, nz);
    return p;
}

const MarcadorCorte* marcador(const PanControle& pan, int tipo) {
    for (const MarcadorCorte& m : pan.marcadores)
        if (m.tipo == tipo) return &m;
    return nullptr;
}

/// The world point of the sheet at scene point (h, s): the curve sample
/// nearest to s, at the height that h stands for.
void mundoDaCena(PanControle& pan, double h, double s, double mundo[3]) {
    vtkPoints* pts = pan.caminho->getPontos();
    const double* d = pan.caminho->getDistancias();
    vtkIdType melhor = 0;
    for (vtkIdType i = 1; i < pts->GetNumberOfPoints(); ++i)
        if (std::abs(d[i] - s) < std::abs(d[melhor] - s)) melhor = i;
    pts->GetPoint(melhor, mundo);
    mundo[2] = pan.alturaTrabalho + pan.faixa() + pan.alturaCorte / 2 - h;
}

}  // namespace

TEST(MarcadoresCorte, EachPlaneCrossesTheSheetWhereTheCurveMeetsIt) {
    Panoramica p;
    ASSERT_GT(p.pan.comprimentoPan, 100);
    struct Caso {
        int tipo;
        vtkSmartPointer<vtkPlane> plano;
        int linhasVerticais;  ///< distinct curve positions crossed (0: one line along the curve)
    };
    const Caso casos[] = {
        {3, plano(0, 0, kZArco, 0, 0, 1), 0},  // axial: one line along the whole curve
        {1, plano(0, 25, 0, 0, 1, 0), 2},      // coronal through both legs
        {2, plano(48, 0, 0, 1, 0, 0), 1},      // sagittal through the front of the arch
    };
    for (const Caso& c : casos) {
        p.pan.setPlanoMarcador(c.tipo, c.plano);
        p.pan.atualizarMarcadores();
        const MarcadorCorte* m = marcador(p.pan, c.tipo);
        ASSERT_NE(m, nullptr);
        vtkPolyData* l = m->linhas;
        ASSERT_GT(l->GetNumberOfCells(), 0) << c.tipo;
        std::set<long> posicoes;
        double hMin = 1e9, hMax = -1e9, sMin = 1e9, sMax = -1e9;
        for (vtkIdType i = 0; i < l->GetNumberOfPoints(); ++i) {
            double q[3], mundo[3];
            l->GetPoint(i, q);
            hMin = std::min(hMin, q[0]);
            hMax = std::max(hMax, q[0]);
            sMin = std::min(sMin, q[1]);
            sMax = std::max(sMax, q[1]);
            // Every marker point lies on the plane (within the curve's sampling).
            mundoDaCena(p.pan, q[0], q[1], mundo);
            EXPECT_NEAR(c.plano->EvaluateFunction(mundo), 0, 0.2) << c.tipo << " point " << i;
            posicoes.insert(std::lround(q[1]));
        }
        if (c.linhasVerticais == 0) {
            // Height as mundoParaPan places the slice's height, all along.
            double w[3] = {18, 20, kZArco}, cena[3];
            p.pan.mundoParaPan(w, cena);
            EXPECT_NEAR(hMin, cena[0], 1e-6);
            EXPECT_NEAR(hMax, cena[0], 1e-6);
            EXPECT_NEAR(sMin, 0, 1e-6);
            EXPECT_NEAR(sMax, p.pan.caminho->getComprimento(), 1e-6);
        } else {
            // Full-height lines at as many places along the curve.
            EXPECT_NEAR(hMin, 0, 1e-6);
            EXPECT_NEAR(hMax, p.pan.alturaPan, 1e-6);
            std::set<long> grupos;
            for (long s : posicoes) {
                bool perto = false;
                for (long g : grupos) perto = perto || std::abs(g - s) <= 2;
                if (!perto) grupos.insert(s);
            }
            EXPECT_EQ(static_cast<int>(grupos.size()), c.linhasVerticais) << c.tipo;
        }
    }
    // A plane above the sheet crosses nothing: its marker is emptied.
    p.pan.setPlanoMarcador(3, plano(0, 0, 500, 0, 0, 1));
    p.pan.atualizarMarcadores();
    EXPECT_EQ(marcador(p.pan, 3)->linhas->GetNumberOfCells(), 0);
    // Kinds other than the three main views have no marker.
    p.pan.setPlanoMarcador(4, plano(0, 0, 0, 0, 0, 1));
    p.pan.setPlanoMarcador(0, plano(0, 0, 0, 0, 0, 1));
    EXPECT_EQ(p.pan.marcadoresCorte().size(), 3);
}

TEST(MarcadoresCorte, TheViewsHandTheirPlanesOverAndTheMarkerShowsOnThePanoramic) {
    Panoramica p;
    for (int pane : {1, 2, 3}) p.e.adicionar(pane, 96);
    CCortesMPR* cortes = p.e.cortes.get();
    ASSERT_TRUE(cortes->axial && cortes->sagital && cortes->coronal);
    // A move of the axial plane reaches the axial marker.
    cortes->axial->setPosicaoCorte(kZArco);
    cortes->axial->atualizarPlano();
    const MarcadorCorte* m = marcador(p.pan, 3);
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->plano->GetOrigin()[2], kZArco, 1e-6);
    EXPECT_NEAR(std::abs(m->plano->GetNormal()[2]), 1, 1e-9);
    // The marker holds a copy: moving the view's plane without telling
    // the controller leaves it.
    cortes->axial->planoCorte()->SetOrigin(0, 0, 30);
    EXPECT_NEAR(m->plano->GetOrigin()[2], kZArco, 1e-6);

    // A plane through three points, tilted about x: the coronal marker turns with it.
    cortes->coronal->definirPlanoPorPontos(Ponto3d{0, 25, 20}, Ponto3d{48, 25, 20}, Ponto3d{48, 35, 30});
    const MarcadorCorte* mc = marcador(p.pan, 1);
    ASSERT_NE(mc, nullptr);
    double n[3];
    cortes->coronal->planoCorte()->GetNormal(n);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(mc->plano->GetNormal()[k], n[k], 1e-9);
    EXPECT_GT(mc->linhas->GetNumberOfCells(), 0);

    // On screen the axial marker is a blue line at the slice's height.
    renderizarPan(&p.pan);
    auto q = quadro(p.janela);
    salvarPanoramica(q, QStringLiteral("marcadores-corte.png"));
    double w[3] = {18, 20, kZArco}, cena[3];
    p.pan.mundoParaPan(w, cena);
    int azuis = 0;
    for (double frac : {0.1, 0.25, 0.4, 0.65, 0.85}) {
        int px, py;
        p.tela(cena[0], frac * p.pan.comprimentoPan, px, py);
        bool achou = false;
        // The line is 1.5 px wide: look at the pixel and its neighbours across it.
        for (int dx = -1; dx <= 1 && !achou; ++dx)
            for (int dy = -1; dy <= 1 && !achou; ++dy) {
                const auto* c = static_cast<const unsigned char*>(q->GetScalarPointer(px + dx, py + dy, 0));
                achou = c[2] > 200 && c[0] < 80 && c[1] < 80;
            }
        azuis += achou;
    }
    EXPECT_EQ(azuis, 5);
    // Away from the line the panoramic is grey, not blue.
    int px, py;
    p.tela(cena[0] + 8, 0.3 * p.pan.comprimentoPan, px, py);
    const auto* c = static_cast<const unsigned char*>(q->GetScalarPointer(px, py, 0));
    EXPECT_EQ(c[0], c[2]);
}
