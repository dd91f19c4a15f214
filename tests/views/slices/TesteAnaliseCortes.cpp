// What an analysis does to the slice views by its image kind: kind 9 looks
// square at the plane of its depth landmarks in the pane-9 view; kinds 4
// and 7 lay the panoramic curve along its corner landmarks, extended.
#include "EstudoVistas.h"

#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "stores/CBuildPST.h"
#include "stores/CPontosPST.h"
#include "stores/CRelatorios.h"
#include "support/estudo/RegistrosAnalise.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"

#include <gtest/gtest.h>

#include <vtkCamera.h>
#include <vtkInteractorStyleMultiTouchCamera.h>
#include <vtkPlane.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <cstring>
#include <memory>

using namespace ozra::teste;

namespace {

struct EstudoAnalise {
    EstudoVistas e{{1, 2, 3}};
    CRelatorios r;
    vtkSmartPointer<vtkRenderWindow> janela9 = vtkSmartPointer<vtkRenderWindow>::New();
    // The pane-9 view, as its owner registers it with the set.
    std::unique_ptr<CCorte2d> vista9;
    EstudoAnalise() {
        janela9->SetSize(200, 200);
        janela9->OffScreenRenderingOn();
        vista9 = std::make_unique<CCorte2d>(janela9, 9, &e.estudo);
        e.cortes->corteLado9 = vista9.get();
        std::memset(r.lado, 0, sizeof r.lado);
        e.estudo.relatorioAtual = &r;
    }
    ~EstudoAnalise() {
        e.cortes->corteLado9 = nullptr;
        e.estudo.relatorioAtual = nullptr;
        qDeleteAll(e.estudo.pontos->lista1);
        e.estudo.pontos->lista1.clear();
    }
    void marcar(int id, double x, double y, double z) {
        e.estudo.dados->pontos()->lista << novoMarco(id, QString());
        auto* p = new RegistroPonto();
        p->id = id;
        definirPonto(p, x, y, z);
        e.estudo.pontos->lista1 << p;
    }
};

}  // namespace

TEST(AnaliseCortes, OTipo9OlhaDeFrenteOPlanoDosPontosDeProfundidade) {
    EstudoAnalise a;
    ASSERT_TRUE(a.e.cortes->corteLado9);
    a.marcar(1, 10, 20, 30);
    a.marcar(2, 10, 40, 30);
    a.r.tipoImagem = 9;
    a.r.lado[0] = 'A';
    a.r.profInicial = 1;
    a.r.profFinal = 2;
    a.e.estudo.aplicarRelatorio(&a.r, true);
    // Q (10, 20, 30), R (10, 40, 30), B = Q + 10 x: (R - Q) x (B - Q) =
    // (0, 0, -200), scaled to its largest component: (0, 0, 1).
    CCorte2d* v = a.e.cortes->corteLado9;
    ASSERT_TRUE(v->planoCorte());
    const double* n = v->planoCorte()->GetNormal();
    EXPECT_DOUBLE_EQ(n[0], 0);
    EXPECT_DOUBLE_EQ(n[1], 0);
    EXPECT_DOUBLE_EQ(n[2], 1);
    vtkCamera* c = v->renderer->GetActiveCamera();
    EXPECT_DOUBLE_EQ(c->GetFocalPoint()[2], 30);
    EXPECT_DOUBLE_EQ(c->GetPosition()[0], 10);
    EXPECT_DOUBLE_EQ(c->GetPosition()[1], 20);
    EXPECT_DOUBLE_EQ(c->GetPosition()[2], 30 - 300);
    EXPECT_TRUE(vtkInteractorStyleMultiTouchCamera::SafeDownCast(v->interactor->GetInteractorStyle()));

    // "L" moves B along y: Q, R and B on one line give no plane, and the
    // view stays where it was.
    a.r.lado[0] = 'L';
    c->SetPosition(1, 2, 3);
    a.e.estudo.aplicarRelatorio(&a.r, true);
    EXPECT_DOUBLE_EQ(c->GetPosition()[2], 3);
}

TEST(AnaliseCortes, OsTipos4E7EstendemACurvaPanoramicaPelosCantos) {
    for (const int tipo : {4, 7}) {
        EstudoAnalise a;
        a.marcar(1, 10, 20, 30);
        a.marcar(2, 30, 20, 34);
        auto* velho = new RegistroPonto();
        a.e.estudo.pontos->lista2 << velho;
        a.r.tipoImagem = tipo;
        a.r.superiorEsquerdo = 1;
        a.r.inferiorDireito = 2;
        a.e.estudo.aplicarRelatorio(&a.r, false);
        // R - (Q - R) and Q + (Q - R), with Q - R = (-20, 0, -4).
        const QList<RegistroPonto*>& curva = a.e.estudo.pontos->lista2;
        ASSERT_EQ(curva.size(), 2) << tipo;
        EXPECT_DOUBLE_EQ(curva[0]->x, 50);
        EXPECT_DOUBLE_EQ(curva[0]->z, 38);
        EXPECT_DOUBLE_EQ(curva[1]->x, -10);
        EXPECT_DOUBLE_EQ(curva[1]->z, 26);
        EXPECT_EQ(a.e.cortes->pontoAtual, 0);  // the upper left landmark selected
        qDeleteAll(a.e.estudo.pontos->lista2);
        a.e.estudo.pontos->lista2.clear();
        // A missing corner: the list is emptied, no point invented.
        a.r.inferiorDireito = 99;
        a.e.estudo.aplicarRelatorio(&a.r, false);
        EXPECT_TRUE(a.e.estudo.pontos->lista2.isEmpty()) << tipo;
    }
}
