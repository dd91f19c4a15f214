// The scene element list's rules: creation and kinds, duplicates, selection,
// visibility, removal and look-up.
#include "app/CConfiguracaoGlobal.h"
#include "app/Lados.h"
#include "stores/CCrop.h"
#include "stores/CListaCortes.h"
#include "stores/Template.h"
#include "support/OuvinteVazio.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkImageActor.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTubeFilter.h>
#include <vtkVolume.h>

#include <memory>
#include <vector>

namespace {

/// A list whose records are freed with it (the list itself never frees one).
struct Lista {
    CListaElementos l;
    explicit Lista(CVolumeCTR* estudo = nullptr) : l(estudo) {}
    std::vector<std::unique_ptr<CAtor>> donos;
    // Walks only `elementos`, so a record taken out by removerAtores, or never put in, must have
    // gone through guardar to be freed.
    ~Lista() {
        // Records held by `donos` are skipped because their unique_ptr deletes them right after
        // this body; deleting them here too would free them twice.
        for (CAtor* a : l.elementos)
            if (std::none_of(donos.begin(), donos.end(), [a](const auto& d) { return d.get() == a; })) delete a;
    }
    // Takes ownership and hands the same pointer back, so the call can wrap a `new`. Pass each
    // record once: two entries in `donos` for one pointer would delete it twice.
    CAtor* guardar(CAtor* a) {
        donos.emplace_back(a);
        return a;
    }
};

}  // namespace

// Kind 0 asks the list to choose: exactly "mm" gives 12 and the measured flag, while "MM" or "mm "
// with a trailing space gives 11. A kind other than 0 is kept, yet the name still sets the flag,
// so "mm" with 14 stays 14 and is measured.
TEST(CListaElementos, KindsAndMeasuredFlagFromTheName) {
    const struct {
        const char* nome;
        int tipo;
        int tipoEsperado;
        bool medida;
    } casos[] = {
        {"mm", 0, 12, true},        {"MM", 0, 11, false}, {"mm ", 0, 11, false},
        {"guia.stl", 0, 11, false}, {"mm", 14, 14, true}, {"canal", 4, 4, false},
    };
    // One list serves all six rows, so `ultimo` has to move on with each addition and the final
    // size has to equal the number of cases.
    Lista lista;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto ator = vtkSmartPointer<vtkActor>::New();
        // The arguments after the name are pane 1, phase 3, the kind, and the value that ends up
        // in `respeitaAngular`.
        CAtor* a = lista.l.adicionarAtor(ator, QString::fromLatin1(c.nome), 1, 3, c.tipo, false);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->tipo, c.tipoEsperado);
        EXPECT_EQ(a->medida, c.medida);
        EXPECT_EQ(a->lado, 1);
        EXPECT_EQ(a->fase, 3);
        EXPECT_FALSE(a->respeitaAngular);
        EXPECT_EQ(a->ator, ator.Get());
        EXPECT_EQ(lista.l.ultimo, a);
    }
    EXPECT_EQ(lista.l.elementos.size(), static_cast<int>(std::size(casos)));
}

TEST(CListaElementos, DuplicateCopiesTheStoredFieldsAndSharesTheCurve) {
    Lista lista;
    auto curva = std::make_shared<Template>();
    // The source is never added to the list: duplicar works from the record alone, and guardar
    // sees to its release.
    auto* origem = lista.guardar(new CAtor());
    origem->nome = QStringLiteral("mm");
    origem->curva = curva;
    origem->tipo = 0;
    origem->cor = 0x123456;
    origem->espessura = 2.5;
    origem->comprimento = 12;
    origem->opacidade = 0.4;
    origem->regiao = QStringLiteral("36");
    origem->marcas = {1.5, 3};
    // Each array gets one marked entry with its own index and value, so a copy that mixed up two
    // arrays would show.
    origem->matriz[3] = 7;
    origem->posicao[1] = 4;
    origem->escala[2] = 2;
    origem->orientacao[0] = 30;
    origem->limites[5] = 9;
    origem->status = 1;
    origem->respeitaAngular = false;
    auto outroAtor = vtkSmartPointer<vtkActor>::New();
    // The prop, the pane (2) and the phase (5) come from the arguments; the checks below expect
    // the rest to come from the source, except the kind, which is worked out again from 0 to 12.
    CAtor* d = lista.l.duplicar(outroAtor, origem, 2, 5);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ator, outroAtor.Get());
    EXPECT_EQ(d->lado, 2);
    EXPECT_EQ(d->fase, 5);
    // Compares shared pointers, not contents: both records hold the same Template, so a change to
    // the curve through one is seen through the other.
    EXPECT_EQ(d->curva, curva);
    EXPECT_TRUE(d->medida);
    EXPECT_EQ(d->tipo, 12);
    EXPECT_EQ(d->cor, 0x123456);
    EXPECT_EQ(d->espessura, 2.5);
    EXPECT_EQ(d->comprimento, 12);
    EXPECT_EQ(d->opacidade, 0.4);
    EXPECT_EQ(d->regiao, QStringLiteral("36"));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(d->marcas, (QList<double>{1.5, 3}));
    EXPECT_EQ(d->matriz[3], 7);
    EXPECT_EQ(d->posicao[1], 4);
    EXPECT_EQ(d->escala[2], 2);
    EXPECT_EQ(d->orientacao[0], 30);
    EXPECT_EQ(d->limites[5], 9);
    EXPECT_EQ(d->status, 1);
    EXPECT_FALSE(d->respeitaAngular);
    // A curve of kind 0 without the measured flag becomes a path.
    origem->nome = QStringLiteral("trajeto");
    origem->medida = false;
    // A null prop is accepted and still yields a record; only a null source, tried last, gives
    // null back.
    CAtor* d2 = lista.l.duplicar(nullptr, origem, 1, 0);
    EXPECT_EQ(d2->tipo, 11);
    EXPECT_FALSE(d2->medida);
    // Without a curve the kind is copied as it stands.
    origem->curva = nullptr;
    EXPECT_EQ(lista.l.duplicar(nullptr, origem, 1, 0)->tipo, 0);
    EXPECT_EQ(lista.l.duplicar(nullptr, nullptr, 1, 0), nullptr);
}

// With no prop to ask, visibility is read from `status`, where 1 means hidden and 0 shown.
// alternarVisibilidade returns the new status, hence 1 and then 0, and keeps -1 for a row that
// does not exist.
TEST(CListaElementos, ElementWithoutPropsFollowsItsStatus) {
    Lista lista;
    CAtor* a = lista.l.adicionar(new CAtor());
    lista.l.ocultar(0);
    EXPECT_FALSE(lista.l.visivel(0));
    EXPECT_EQ(a->status, 1);
    lista.l.mostrar(0);
    EXPECT_TRUE(lista.l.visivel(0));
    EXPECT_EQ(a->status, 0);
    EXPECT_EQ(lista.l.alternarVisibilidade(0), 1);
    EXPECT_EQ(lista.l.alternarVisibilidade(0), 0);
    // Numbers out of range are ignored.
    EXPECT_EQ(lista.l.alternarVisibilidade(1), -1);
    EXPECT_EQ(lista.l.alternarVisibilidade(-1), -1);
    // A missing row reads as not visible, the same answer as for a hidden element, so a caller
    // cannot tell the two apart here.
    EXPECT_FALSE(lista.l.visivel(7));
    lista.l.ocultar(7);
    // False for a missing row is also what unlocking returns; on row 0 the result is the new lock
    // state, true and then false.
    EXPECT_FALSE(lista.l.alternarBloqueio(9));
    EXPECT_TRUE(lista.l.alternarBloqueio(0));
    EXPECT_FALSE(lista.l.alternarBloqueio(0));
}

TEST(CListaElementos, VisibilityReachesThePropsAndTheKindsViewProps) {
    Lista lista;
    auto ator = vtkSmartPointer<vtkActor>::New();
    auto segundo = vtkSmartPointer<vtkActor>::New();
    CAtor* caixa = lista.l.adicionarAtor(ator, QStringLiteral("implante"), 0, 0, 10, true);
    caixa->ator2 = segundo;
    std::vector<vtkSmartPointer<vtkActor>> vistas;
    // Takes the first, middle and last member of three different triples (slots 6, 16 and 26) and
    // one single (slot 29), so a loop that reached only part of a triple would fail. Slot 0 comes
    // last as the control that must not move.
    for (int k : {CAtor::slotTriplo(3), CAtor::slotTriplo(6) + 1, CAtor::slotTriplo(9) + 2, CAtor::slotSimples(3),
                  CAtor::slotTriplo(1)}) {
        vistas.push_back(vtkSmartPointer<vtkActor>::New());
        caixa->propsVista[k] = vistas.back();
    }
    lista.l.ocultar(0);
    EXPECT_FALSE(ator->GetVisibility());
    EXPECT_FALSE(segundo->GetVisibility());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(vistas[i]->GetVisibility()) << i;
    // Triple 1 is not one the box element's visibility moves.
    EXPECT_TRUE(vistas[4]->GetVisibility());
    lista.l.mostrar(0);
    // Slot 0 is left out because it was never hidden; a new vtkActor starts visible.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(vistas[i]->GetVisibility()) << i;
}

// Triples take three slots and singles one, laid out in alternating blocks: triples 1-9 fill 0-26,
// singles 1-6 fill 27-32, triples 10-12 fill 33-41, and so on up to triple 20 at 72-74. With 20
// triples and 15 singles, PROPS_VISTA is 20 * 3 + 15 = 75. The checks sit on block edges, where a
// wrong offset shows first.
TEST(CListaElementos, ViewPropSlotsFollowTheBlockOrder) {
    EXPECT_EQ(CAtor::slotTriplo(1), 0);
    EXPECT_EQ(CAtor::slotTriplo(9), 24);
    EXPECT_EQ(CAtor::slotSimples(1), 27);
    EXPECT_EQ(CAtor::slotSimples(6), 32);
    EXPECT_EQ(CAtor::slotTriplo(10), 33);
    EXPECT_EQ(CAtor::slotTriplo(12), 39);
    EXPECT_EQ(CAtor::slotSimples(7), 42);
    EXPECT_EQ(CAtor::slotSimples(10), 45);
    EXPECT_EQ(CAtor::slotTriplo(13), 46);
    EXPECT_EQ(CAtor::slotTriplo(14), 49);
    EXPECT_EQ(CAtor::slotSimples(11), 52);
    EXPECT_EQ(CAtor::slotTriplo(15), 54);
    EXPECT_EQ(CAtor::slotTriplo(17), 60);
    EXPECT_EQ(CAtor::slotSimples(13), 63);
    EXPECT_EQ(CAtor::slotSimples(15), 65);
    EXPECT_EQ(CAtor::slotTriplo(18), 66);
    EXPECT_EQ(CAtor::slotTriplo(20) + 2, CAtor::PROPS_VISTA - 1);
}

TEST(CListaElementos, RemovalRenumbersEmptiesTheSelectionAndSparesVolumes) {
    Lista lista;
    auto volume = vtkSmartPointer<vtkVolume>::New();
    // The volume takes row 0, so the actors e1 to e4 sit in rows 1 to 4 and `atores[i]` belongs to
    // row i + 1.
    CAtor* elementoVolume = lista.l.adicionarVolume(volume, QStringLiteral("volume.dquz"));
    std::vector<vtkSmartPointer<vtkActor>> atores;
    for (int i = 0; i < 4; ++i) {
        atores.push_back(vtkSmartPointer<vtkActor>::New());
        lista.l.adicionarAtor(atores.back(), QStringLiteral("e%1").arg(i + 1), 1, 0, 11, true);
    }
    ASSERT_EQ(lista.l.elementos.size(), 5);
    lista.l.selecionar(1);
    lista.l.selecionar(3);
    // Selecting row 1 again neither adds a second entry nor changes the order.
    lista.l.selecionar(1);
    EXPECT_EQ(lista.l.selecao, (QList<int>{1, 3}));
    EXPECT_EQ(lista.l.primeiroSelecionado(), lista.l.elementos.at(1));

    // The volume element stays.
    lista.l.removerAtores(0);
    EXPECT_EQ(lista.l.elementos.size(), 5);
    EXPECT_EQ(lista.l.elementos.first(), elementoVolume);
    // A refused removal leaves the selection as it was, unlike a successful one.
    EXPECT_EQ(lista.l.selecao.size(), 2);

    // Both pointers are read before the removal, since the record in row 3 then moves down to row
    // 2.
    CAtor* segundo = lista.l.elementos.at(2);
    CAtor* terceiro = lista.l.elementos.at(3);
    // Once removed, the record is no longer in `elementos`, where the helper's destructor would
    // find it.
    lista.guardar(segundo);
    lista.l.removerAtores(2);
    EXPECT_EQ(lista.l.elementos.size(), 4);
    EXPECT_EQ(lista.l.elementos.at(2), terceiro);
    // The selection holds row numbers, not records. After row 2 goes, a kept 3 would point at a
    // different element, so the whole selection is dropped even though neither selected row was
    // removed.
    EXPECT_TRUE(lista.l.selecao.isEmpty());
    EXPECT_EQ(lista.l.primeiroSelecionado(), nullptr);
    // The removed record stays readable: it is marked with pane 9 and status 1, and its prop is
    // hidden.
    EXPECT_EQ(segundo->lado, 9);
    EXPECT_EQ(segundo->status, 1);
    EXPECT_FALSE(atores[1]->GetVisibility());
    lista.l.removerAtores(17);
    EXPECT_EQ(lista.l.elementos.size(), 4);
}

TEST(CListaElementos, LookUpsAreCaseSensitiveAndKnowThePathPrefix) {
    Lista lista;
    auto tubo = vtkSmartPointer<vtkActor>::New();
    lista.l.adicionarAtor(nullptr, QStringLiteral("logo"), 0, 0, 16, true);                  // row 0
    lista.l.adicionarAtor(nullptr, QStringLiteral("Caminho canal"), 1, 0, 11, true);         // row 1
    CAtor* medida = lista.l.adicionarAtor(nullptr, QStringLiteral("curva"), 1, 0, 3, true);  // row 2
    // Rows 2 and 3 now differ only in this flag, so it alone explains why "curva" gives row 2 in
    // one search and row 3 in the other.
    medida->medida = true;
    lista.l.adicionarAtor(nullptr, QStringLiteral("curva"), 1, 0, 3, true);  // row 3
    // Expected rows for each search, -1 meaning not found. "canal" reaches row 1, stored as
    // "Caminho canal", but "Canal" does not; "logo" is found by buscarPorPrefixo only.
    const struct {
        const char* texto;
        int prefixo;
        int nome;
    } casos[] = {
        {"canal", 1, 1}, {"Canal", -1, -1}, {"logo", 0, -1}, {"curva", 2, 3}, {"Caminho", 1, 1}, {"nada", -1, -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(lista.l.buscarPorPrefixo(QString::fromLatin1(c.texto)), c.prefixo);
        EXPECT_EQ(lista.l.buscarPorNome(QString::fromLatin1(c.texto)), c.nome);
    }
}

TEST(CListaElementos, HidingAPaneLeavesHiddenElementsHiddenAndOtherPanesAlone) {
    Lista lista;
    std::vector<vtkSmartPointer<vtkActor>> a;
    const int lados[] = {1, 1, 2, 1};
    for (int lado : lados) {
        a.push_back(vtkSmartPointer<vtkActor>::New());
        lista.l.adicionarAtor(a.back(), QStringLiteral("x"), lado, 0, 11, true);
    }
    // Row 1 is hidden beforehand: an ocultarLado that toggled instead of hiding would bring it
    // back.
    lista.l.ocultar(1);
    lista.l.ocultarLado(kLadoCoronal);
    EXPECT_FALSE(lista.l.visivel(0));
    EXPECT_FALSE(lista.l.visivel(1));
    EXPECT_TRUE(lista.l.visivel(2));
    EXPECT_FALSE(lista.l.visivel(3));
    for (int i : {0, 1, 3}) EXPECT_EQ(lista.l.elementos.at(i)->status, 1);
}

TEST(CListaElementos, OwnCropBoxToggleKeepsTheBox) {
    CAtor a;
    CCrop atual;
    atual.xmin = 1;
    atual.ymin = 2;
    atual.xmax = 3;
    atual.ymax = 4;
    atual.zmin = 5;
    atual.zmax = 6;
    a.alternarRecorte(atual);
    ASSERT_TRUE(a.recortado);
    ASSERT_NE(a.caixaRecorte, nullptr);
    EXPECT_EQ(a.caixaRecorte->xmin, 1);
    EXPECT_EQ(a.caixaRecorte->zmax, 6);
    // Switching off ignores the box passed in: the stored one keeps its ymax of 4 rather than
    // taking the values of a fresh CCrop.
    a.alternarRecorte(CCrop());
    EXPECT_FALSE(a.recortado);
    ASSERT_NE(a.caixaRecorte, nullptr);
    EXPECT_EQ(a.caixaRecorte->ymax, 4);
}

// The prop starts at the origin and moves one unit: along y for pane 1, x for pane 2 and z for
// pane 3. Pane 0 has no slice axis and stays put.
TEST(CListaElementos, PropMovesOffItsSlicePlaneAlongItsPanesAxis) {
    const struct {
        int lado;
        double esperado[3];
    } casos[] = {{1, {0, 1, 0}}, {2, {1, 0, 0}}, {3, {0, 0, 1}}, {0, {0, 0, 0}}};
    for (const auto& c : casos) {
        Lista lista;
        auto prop = vtkSmartPointer<vtkImageActor>::New();
        lista.l.adicionarProp(prop, QStringLiteral("foto"), c.lado);
        lista.l.destacarDoCorte(0);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(prop->GetPosition()[k], c.esperado[k]) << c.lado << " " << k;
    }
}

TEST(CListaElementos, TubesHideAndShowTogetherAndCurveColourLeavesTheCode) {
    Lista lista;
    auto tubo = vtkSmartPointer<vtkTubeFilter>::New();
    std::vector<vtkSmartPointer<vtkActor>> a;
    for (int i = 0; i < 3; ++i) {
        a.push_back(vtkSmartPointer<vtkActor>::New());
        CAtor* e = lista.l.adicionarAtor(a.back(), QStringLiteral("c"), 0, 0, 13, true);
        // Rows 0 and 2 share one tube filter; row 1 has none and must be left alone by both tube
        // calls.
        if (i != 1) e->tubo = tubo;
    }
    lista.l.ocultarTubos();
    EXPECT_FALSE(lista.l.visivel(0));
    EXPECT_TRUE(lista.l.visivel(1));
    EXPECT_FALSE(lista.l.visivel(2));
    // Hidden by hand so that mostrarTubos can be seen not to show an element without a tube.
    lista.l.ocultar(1);
    lista.l.mostrarTubos();
    EXPECT_TRUE(lista.l.visivel(0));
    EXPECT_FALSE(lista.l.visivel(1));
    EXPECT_TRUE(lista.l.visivel(2));

    lista.l.elementos[0]->curva = std::make_shared<Template>();
    lista.l.elementos[0]->cor = 0x00ff00;
    // Red is the high byte: 0xff8000 splits into 255, 128 and 0, which VTK holds as 1, 128/255 and
    // 0. Only the prop is recoloured; the record's `cor` keeps 0x00ff00.
    lista.l.setCorCodigo(0, 0xff8000);
    lista.l.setCorCodigo(1, 0xff8000);  // no curve: nothing
    double rgb[3];
    a[0]->GetProperty()->GetColor(rgb);
    EXPECT_DOUBLE_EQ(rgb[0], 1);
    EXPECT_NEAR(rgb[1], 128 / 255.0, 1e-12);
    EXPECT_DOUBLE_EQ(rgb[2], 0);
    EXPECT_EQ(lista.l.elementos[0]->cor, 0x00ff00);
    a[1]->GetProperty()->GetColor(rgb);
    // Green is the channel to check: a new actor is white, so green is still 1, whereas the colour
    // code would have made it about 0.5. Red would be 1 either way.
    EXPECT_DOUBLE_EQ(rgb[1], 1);
}

TEST(CListaElementos, LinkedCopiesTakeTheElementsGeometryAndPose) {
    Lista lista;
    auto fonte = vtkSmartPointer<vtkSphereSource>::New();
    auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    mapper->SetInputConnection(fonte->GetOutputPort());
    auto ator = vtkSmartPointer<vtkActor>::New();
    ator->SetMapper(mapper);
    ator->SetPosition(1, 2, 3);
    ator->SetOrientation(10, 20, 30);
    auto copia = vtkSmartPointer<vtkActor>::New();
    // The copy starts with an empty mapper of its own; sincronizarCopias has to connect it to the
    // source that feeds the original.
    copia->SetMapper(vtkSmartPointer<vtkPolyDataMapper>::New());
    CAtor* e = lista.l.adicionarAtor(ator, QStringLiteral("modelo.stl"), 0, 0, 15, true);
    e->copias.append(copia);
    lista.l.sincronizarCopias();
    EXPECT_EQ(copia->GetMapper()->GetInputAlgorithm(), fonte.Get());
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(copia->GetPosition()[i], ator->GetPosition()[i]);
        // VTK works the angles back out of a matrix, so they are compared with a tolerance.
        EXPECT_NEAR(copia->GetOrientation()[i], ator->GetOrientation()[i], 1e-9);
    }
    // A sphere source has no points until its pipeline runs, and the test never calls Update
    // itself, so points here show that it has run by the time the copies are synchronised.
    EXPECT_GT(vtkPolyData::SafeDownCast(copia->GetMapper()->GetInput())->GetNumberOfPoints(), 0);
}

TEST(CListaElementos, NewElementsAreAnnouncedToTheMainWindow) {
    struct Ouvinte : ozra::teste::OuvinteVazio {
        void atorAdicionado(CAtor* a) override { anunciados.append(a); }
        QList<CAtor*> anunciados;
    } ouvinte;
    CVolumeCTR estudo;
    estudo.listener = &ouvinte;
    {
        // The inner scope ends the list before the study and the listener it refers to.
        Lista lista(&estudo);
        EXPECT_EQ(lista.l.volume, &estudo);
        CAtor* a = lista.l.adicionarVolume(estudo.volume, QStringLiteral("v"));
        CAtor* b = lista.l.adicionarProp(nullptr, QStringLiteral("p"), 1);
        CAtor* c = lista.l.adicionar(new CAtor());
        // Each way of adding announces the very record it returns, in order, and a null prop does
        // not prevent it.
        EXPECT_EQ(ouvinte.anunciados, (QList<CAtor*>{a, b, c}));
        EXPECT_EQ(a->volume, estudo.volume.Get());
        // A study without a listener, or a list of no study, tells nobody.
        estudo.listener = nullptr;
        // The listener is looked up at each addition, not remembered when the list is built, so
        // clearing it silences a list that already exists.
        lista.l.adicionar(new CAtor());
        Lista solta;
        solta.l.adicionar(new CAtor());
        EXPECT_EQ(ouvinte.anunciados.size(), 3);
    }
}

TEST(CListaElementos, FreeingTheRecordsFreesTheRemovedOnesEachOnce) {
    CListaElementos l;
    // Each curve is owned by its record alone, so an expired weak_ptr proves that the record was
    // deleted.
    std::weak_ptr<Template> curvas[3];
    for (int i = 0; i < 3; ++i) {
        CAtor* a = l.adicionar(new CAtor());
        a->curva = std::make_shared<Template>();
        curvas[i] = a->curva;
    }
    CAtor* devolvido = l.elementos.at(2);
    l.removerAtores(2);
    l.removerAtores(0);
    EXPECT_EQ(l.removidos.size(), 2);
    // `elementos` now holds the records first added as 1 and 2, and `removidos` holds 2 and 0:
    // four entries for three records. Freeing each list on its own would delete record 2 twice.
    l.elementos.append(devolvido);  // put back: in both lists now
    l.selecionar(0);
    l.liberarRegistros();
    for (const auto& c : curvas) EXPECT_TRUE(c.expired());
    EXPECT_TRUE(l.elementos.isEmpty());
    EXPECT_TRUE(l.removidos.isEmpty());
    EXPECT_TRUE(l.selecao.isEmpty());
    EXPECT_EQ(l.ultimo, nullptr);
}

TEST(CListaElementos, TheStudyFreesItsElementsTheRemovedOnesAndItsObliquePositions) {
    std::weak_ptr<Template> ativa, removida, obliqua, daListaAnterior;
    {
        CVolumeCTR estudo;
        // Even a null listener gives the study its list, which must exist before `elementos` is
        // used.
        estudo.setListener(nullptr);
        CAtor* a = estudo.elementos->adicionar(new CAtor());
        a->curva = std::make_shared<Template>();
        daListaAnterior = a->curva;
        // A new listener gives the study a new list: the old one's records go.
        estudo.setListener(nullptr);
        EXPECT_TRUE(daListaAnterior.expired());

        // `a` has to be assigned again, since the record it pointed to went with the previous
        // list.
        a = estudo.elementos->adicionar(new CAtor());
        a->curva = std::make_shared<Template>();
        ativa = a->curva;
        CAtor* b = estudo.elementos->adicionar(new CAtor());
        b->curva = std::make_shared<Template>();
        removida = b->curva;
        estudo.elementos->removerAtores(1);
        // The position and the element inside it are handed over to the study, which frees both
        // when it is destroyed at the end of this scope.
        auto* posicao = new CListaCortes();
        posicao->elementos.append(new CAtor());
        posicao->elementos.first()->curva = std::make_shared<Template>();
        obliqua = posicao->elementos.first()->curva;
        estudo.posicoes.append(posicao);
        EXPECT_FALSE(removida.expired()) << "a removed element lives as long as the study";
    }
    EXPECT_TRUE(ativa.expired());
    EXPECT_TRUE(removida.expired());
    EXPECT_TRUE(obliqua.expired());
}
