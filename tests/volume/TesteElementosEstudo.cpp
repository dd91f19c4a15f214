// The study's element operations on a real element list of a phantom study
// with its slice views: change marks, selection, visibility, phases and the
// removal of the placed objects.
#include "../views/slices/EstudoVistas.h"

#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/Template.h"

#include <QColor>

#include <vtkActor.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>

#include <gtest/gtest.h>

namespace {

// The sphere's centre lies in its geometry, so the actor itself starts with no position or
// rotation of its own. The source and mapper outlive this function because the actor holds the
// mapper, which holds the source.
vtkSmartPointer<vtkActor> esfera() {
    auto fonte = vtkSmartPointer<vtkSphereSource>::New();
    fonte->SetCenter(32, 32, 32);
    fonte->SetRadius(4);
    auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    mapper->SetInputConnection(fonte->GetOutputPort());
    auto a = vtkSmartPointer<vtkActor>::New();
    a->SetMapper(mapper);
    return a;
}

// GoogleTest builds a fresh fixture for each test, so indexes, selection and the change mark never
// carry over from one test to the next.
class ElementosEstudo : public ::testing::Test {
protected:
    // The phases a test adds are raw pointers made with new, and this frees them. qDeleteAll
    // leaves the pointers in the list, so the list is emptied too, before the study is destroyed.
    void TearDown() override {
        qDeleteAll(v.estudo.dados->fases()->fases);
        v.estudo.dados->fases()->fases.clear();
    }
    /// A new element of `tipo` in pane `lado`; its index.
    int elemento(int tipo, int lado = 3, int fase = 0) {
        // The fixture keeps its own reference to every actor, so a test can go on using one
        // whatever the element list does with it.
        atores << esfera();
        CAtor* a = v.estudo.elementos->adicionarAtor(atores.last(), QStringLiteral("modelo"), lado, fase, tipo, false);
        // The index is found by looking the new element up, not by assuming it went to the end; it
        // would be -1 if the element were not in the list.
        return v.estudo.elementos->elementos.indexOf(a);
    }
    // The tests dereference this result unchecked, so pass only an index that `elemento` returned.
    CAtor* at(int i) { return v.estudo.elementos->elemento(i); }

    ozra::teste::EstudoVistas v;
    QList<vtkSmartPointer<vtkActor>> atores;
};

}  // namespace

TEST_F(ElementosEstudo, TheSameColourStoredAsRgbCountsAsAChangeOnce) {
    const int i = elemento(11);
    at(i)->cor = 0x00FF00;  // as the mesh import stores it
    at(i)->ator->GetProperty()->SetColor(0, 1, 0);
    // The actor is already green, yet this first call must count as a change. The second identical
    // call below must not, which is why the mark is cleared by hand in between.
    v.estudo.setCorElemento(i, QColor(0, 255, 0));
    EXPECT_TRUE(v.estudo.alterado);
    v.estudo.alterado = false;
    v.estudo.setCorElemento(i, QColor(0, 255, 0));
    EXPECT_FALSE(v.estudo.alterado);
    EXPECT_EQ(v.estudo.corElemento(i), QColor(0, 255, 0));

    // No element: only the colour of the next canal changes.
    v.estudo.setCorElemento(-1, QColor(0, 0, 255));
    EXPECT_EQ(v.estudo.atorCanal->cor, 0x0000FF);
    EXPECT_FALSE(v.estudo.alterado);
    // Index -1 does not read back the blue just set: red is expected here.
    EXPECT_EQ(v.estudo.corElemento(-1), QColor(255, 0, 0));
}

TEST_F(ElementosEstudo, PropertyChangesMarkOnlyRealChanges) {
    const int i = elemento(11);
    struct Caso {
        const char* nome;
        std::function<void(double)> definir;
        std::function<double()> ler;
        double inicial;
    };
    CVolumeCTR& e = v.estudo;
    const Caso casos[] = {
        {"opacity", [&](double x) { e.setOpacidadeElemento(i, x); }, [&] { return e.opacidadeElemento(i); }, 1},
        {"scale", [&](double x) { e.setEscalaElemento(i, x); }, [&] { return e.escalaElemento(i); }, 1},
    };
    for (const Caso& c : casos) {
        e.alterado = false;
        // 1.0000005 is too close to the starting 1 to count as a change, while 0.5 further down
        // clearly does.
        c.definir(c.inicial + 5e-7);
        EXPECT_FALSE(e.alterado) << c.nome;
        c.definir(0.5);
        EXPECT_TRUE(e.alterado) << c.nome;
        EXPECT_DOUBLE_EQ(c.ler(), 0.5) << c.nome;
    }
    // Ordinary elements store a tenth of the opacity; placed objects the value.
    EXPECT_DOUBLE_EQ(at(i)->opacidade, 0.05);
    const int objeto = elemento(16);
    e.setOpacidadeElemento(objeto, 0.4);
    EXPECT_DOUBLE_EQ(at(objeto)->opacidade, 0.4);
    // An element without tube keeps thickness 1 and marks nothing.
    e.alterado = false;
    e.setEspessuraElemento(i, 3);
    EXPECT_DOUBLE_EQ(e.espessuraElemento(i), 1);
    EXPECT_FALSE(e.alterado);
    // Implants are never scaled here.
    const int implante = elemento(10);
    e.setEscalaElemento(implante, 2);
    EXPECT_DOUBLE_EQ(e.escalaElemento(implante), 1);
}

TEST_F(ElementosEstudo, ATinyRotationTurnsWithoutMarkingAndImplantsStay) {
    const int i = elemento(11);
    v.estudo.girarElemento(i, 0.0000005, 2);
    // The turn reaches the actor even though it is too small to mark the study, so small steps are
    // not lost.
    EXPECT_NE(at(i)->ator->GetOrientation()[2], 0.0);
    EXPECT_FALSE(v.estudo.alterado);
    v.estudo.girarElemento(i, 30, 2);
    // The earlier tiny turn is still included, about 30.0000005 degrees in all, hence the
    // tolerance.
    EXPECT_NEAR(at(i)->ator->GetOrientation()[2], 30, 1e-3);
    EXPECT_TRUE(v.estudo.alterado);

    const int implante = elemento(10);
    v.estudo.girarElemento(implante, 30, 2);
    EXPECT_DOUBLE_EQ(at(implante)->ator->GetOrientation()[2], 0);
}

TEST_F(ElementosEstudo, ACurveFollowsItsSliceAndTheShowCommandServesOnlyAxialPanes) {
    const int i = elemento(3, 2);
    auto curva = std::make_shared<Template>();
    curva->adicionarPonto(1, 10, 10, 5);
    curva->adicionarPonto(2, 20, 10, 5);
    at(i)->curva = curva;
    v.estudo.setPosicaoElemento(i, -2);  // lado 2: nothing at all
    EXPECT_DOUBLE_EQ(curva->itens[0].z, 5);
    EXPECT_FALSE(v.estudo.alterado);

    v.cortes->sagital->setPosicaoCorte(25);
    v.estudo.setPosicaoElemento(i, -1);  // follows the sagittal view
    // Compared with the position the view reports rather than with 25, so the test holds even if
    // the view adjusts the value it is given.
    EXPECT_DOUBLE_EQ(curva->itens[0].z, v.cortes->sagital->posicaoCorte());
    EXPECT_DOUBLE_EQ(curva->itens[1].z, v.cortes->sagital->posicaoCorte());
    EXPECT_TRUE(v.estudo.alterado);
    // The element lets go of the curve before teardown; the local shared pointer then frees it
    // when the test ends.
    at(i)->curva = nullptr;
}

TEST_F(ElementosEstudo, SelectionStaysOnlyForAVisibleImplantOrAPlacedObject) {
    const int modelo = elemento(11);
    const int objeto = elemento(16);
    v.estudo.selecionarElemento(modelo);
    EXPECT_EQ(v.estudo.elementoSelecionado, -1);
    v.estudo.selecionarObjeto(objeto, false);
    EXPECT_EQ(v.estudo.elementoSelecionado, objeto);
    EXPECT_EQ(v.estudo.elementos->selecao, QList<int>{objeto});
    // Asking for an ordinary element does more than fail: it also drops the object selected
    // before, from both the index and the selection list.
    v.estudo.selecionarObjeto(modelo, false);
    EXPECT_EQ(v.estudo.elementoSelecionado, -1);
    EXPECT_TRUE(v.estudo.elementos->selecao.isEmpty());
}

TEST_F(ElementosEstudo, TogglingOutsideTheListRendersNothing) {
    const int i = elemento(11);
    int renders = 0;
    ozra::teste::AoRenderizar contar(v.janelas[2], [&] { ++renders; });
    v.estudo.alterado = false;
    // The size is the first index past the end, so this and -1 test both edges of the list.
    EXPECT_EQ(v.estudo.alternarVisibilidadeElemento(v.estudo.elementos->elementos.size()), -1);
    EXPECT_EQ(v.estudo.alternarVisibilidadeElemento(-1), -1);
    EXPECT_EQ(renders, 0);
    EXPECT_FALSE(v.estudo.alterado);
    // The result tells the new state: 1 for now hidden, 0 for shown again, -1 for no such element.
    EXPECT_EQ(v.estudo.alternarVisibilidadeElemento(i), 1);
    // The shown or hidden state is saved with the plan: a change.
    EXPECT_TRUE(v.estudo.alterado);
    EXPECT_FALSE(v.estudo.elementos->visivel(i));
    EXPECT_EQ(v.estudo.alternarVisibilidadeElemento(i), 0);
    EXPECT_TRUE(v.estudo.elementos->visivel(i));
}

TEST_F(ElementosEstudo, PhaseVisibilityReachesDescendantsAndLeavesUnknownPhases) {
    QList<CFases*>& fases = v.estudo.dados->fases()->fases;
    auto* pai = new CFases();
    pai->numero = 40;
    auto* filho = new CFases();
    filho->numero = 41;
    filho->pai = pai;
    auto* outra = new CFases();
    outra->numero = 50;
    // From here the list owns the three phases and TearDown deletes them, so the test must not.
    fases << pai << filho << outra;
    const int doPai = elemento(11, 3, 40);
    const int doFilho = elemento(11, 3, 41);
    const int daOutra = elemento(11, 3, 50);
    // No phase 77 is in the list, so neither hiding nor showing phase 40 may touch this element.
    const int semFase = elemento(11, 3, 77);

    v.estudo.aplicarVisibilidadeFases(40, 0, true);
    EXPECT_FALSE(pai->mostrar);
    EXPECT_FALSE(filho->mostrar);
    EXPECT_TRUE(outra->mostrar);
    EXPECT_FALSE(v.estudo.elementos->visivel(doPai));
    EXPECT_FALSE(v.estudo.elementos->visivel(doFilho));
    EXPECT_TRUE(v.estudo.elementos->visivel(daOutra));
    EXPECT_TRUE(v.estudo.elementos->visivel(semFase));

    // Hidden by hand first; otherwise it would be visible anyway, and the check after showing
    // phase 40 would prove nothing.
    v.estudo.elementos->ocultar(semFase);
    v.estudo.aplicarVisibilidadeFases(40, 1, false);
    EXPECT_TRUE(v.estudo.elementos->visivel(doPai));
    EXPECT_TRUE(v.estudo.elementos->visivel(doFilho));
    EXPECT_FALSE(v.estudo.elementos->visivel(semFase));  // its phase is not listed
}

TEST_F(ElementosEstudo, ClearingPlacedObjectsKeepsTheirRecords) {
    const int objeto = elemento(16);
    const int modelo = elemento(11);
    vtkRenderer* r = v.cortes->axial->renderer;
    // Both actors are put into the renderer by hand, so that the checks below can tell a removed
    // one from one that was never there.
    r->AddActor(at(objeto)->ator);
    r->AddActor(at(modelo)->ator);
    // The element list is given the same renderer, so that clearing can reach the actors added
    // above.
    v.estudo.elementos->renderizadoresCortes[2] = r;
    v.estudo.selecionarObjeto(objeto, false);
    const int antes = v.estudo.elementos->elementos.size();

    v.estudo.limparObjetos();
    EXPECT_EQ(v.estudo.elementos->elementos.size(), antes);
    // The record stays at its old index with its type, so indexes held elsewhere still point to
    // the same elements.
    EXPECT_EQ(v.estudo.elementos->elemento(objeto)->tipo, 16);
    EXPECT_FALSE(r->HasViewProp(at(objeto)->ator));
    EXPECT_TRUE(r->HasViewProp(at(modelo)->ator));
    EXPECT_EQ(v.estudo.elementoSelecionado, -1);
}
