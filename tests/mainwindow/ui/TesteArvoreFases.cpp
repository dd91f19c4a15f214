// The phases tree of the planning panel: filled from a plan written and read
// by the case-file code, its items, check boxes and add buttons, and a
// phase's saved view state applied to a phantom study's views.
#include "../../views/slices/EstudoVistas.h"
#include "ApoioPaineis.h"
#include "app/CPosicao.h"
#include "app/CamposFixos.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CPanWidget.h"
#include "panels/CPlanejamentoWidget.h"
#include "panels/CfrmOclusograma.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CListaCortes.h"
#include "stores/CPlanoTratamento.h"
#include "stores/ListaRegistros.h"
#include "stores/Template.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/caso/PlanoTratamentoArquivo.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QHash>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <vtkActor.h>
#include <vtkProperty.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// The tree items keep their phase number under this role in column 0, so it is the key for finding
// an item, not a text to show.
constexpr int kPapelId = Qt::StatusTipRole;

// Allocates a phase and appends it to the list without taking ownership. The parent is kept as a
// plain pointer, so it has to exist before its children, and the name is read as Latin-1.
CFases* nova(QList<CFases*>& lista, int id, const char* nome, CFases* pai) {
    auto* f = new CFases();
    f->numero = id;
    f->ordem = id;
    f->setDescricao(QString::fromLatin1(nome));
    f->pai = pai;
    lista << f;
    return f;
}

// Walks the whole tree level by level and returns the first item with the number, hidden and
// collapsed ones included, or null. An item without a stored number reads as 0 and would match id
// 0.
QTreeWidgetItem* itemDe(QTreeWidget* arvore, int id) {
    QList<QTreeWidgetItem*> pilha;
    for (int k = 0; k < arvore->topLevelItemCount(); ++k) pilha << arvore->topLevelItem(k);
    while (!pilha.isEmpty()) {
        // Taking from the front while children are added at the back makes this list a queue,
        // despite its name.
        QTreeWidgetItem* i = pilha.takeFirst();
        if (i->data(0, kPapelId).toInt() == id) return i;
        for (int k = 0; k < i->childCount(); ++k) pilha << i->child(k);
    }
    return nullptr;
}

// The check box lives in column 1 of the item's row. Null covers both a phase without an item and
// a row without a check box.
QCheckBox* marcaDe(QTreeWidget* arvore, int id) {
    QTreeWidgetItem* i = itemDe(arvore, id);
    return i ? qobject_cast<QCheckBox*>(arvore->itemWidget(i, 1)) : nullptr;
}

/// A sample plan written by the plan writer and read back into the window's
/// store: root 248, "Implantes" (10) with the canal (11) and a position
/// (12) under it and a report template entry (9001, kind 7).
void planoExemplo(QUZ3dView& j, const QString& pasta) {
    CPlanoTratamento escrito;
    QList<CFases*>& l = escrito.fases;
    CFases* raiz = nova(l, 248, "Plano", nullptr);
    CFases* implantes = nova(l, 10, "Implantes", raiz);
    nova(l, 11, "Canal Mandibular Direito", implantes);
    CFases* posicao = nova(l, 12, "Posicao", implantes);
    // The empty field and the repeated 3 are deliberate input: the check box test expects just the
    // points 3 and 7 from this text.
    textoParaStd(posicao, QStringLiteral("Ponto=3;7;;3"));
    // Kind 7 sends the phase to the template tree of the other panel instead of the planning tree.
    nova(l, 9001, "Modelo de laudo", raiz)->tipoElemento = 7;
    CListaElementos elementos;
    const QString caminho = QDir(pasta).filePath(QStringLiteral("paciente.plan"));
    QString erro;
    // An ASSERT_ here leaves only this helper, so a caller goes on with whatever the store holds
    // by then.
    ASSERT_TRUE(salvarPlano(&escrito, caminho, &elementos, j.estudo(), &erro)) << erro.toStdString();
    // The written phases are no longer needed once the file exists; the ones the tests look at are
    // created by carregarPlano.
    qDeleteAll(l);
    carregarPlano(j.dados()->fases(), caminho, &elementos, j.estudo());
    // As the case's open does: the phases read are the store's.
    j.dados()->adotarFasesPlano();
    // Five phases were written: 248, 10, 11, 12 and 9001. Fewer would mean that some were lost
    // between writing and reading.
    ASSERT_EQ(j.dados()->fases()->fases.size(), 5);
}

/// The window with the sample plan loaded into its trees and a phantom study
/// working with the window's data store.
class JanelaComPlano : public ::testing::Test {
protected:
    // The order matters: the plan is in the store before the study shares it, and the study is
    // handed to the window before carregarFases, which fills the trees and also gives the study
    // its default positions.
    void SetUp() override {
        ozra::teste::prepararPaineis();
        j = std::make_unique<QUZ3dView>();
        planoExemplo(*j, pasta.path());
        v = std::make_unique<ozra::teste::EstudoVistas>();
        // The study borrows the window's store, so phases changed through one are seen by the
        // other.
        v->estudo.dados = j->dados();
        entregarEstudoJanela(*j, &v->estudo);
        j->carregarFases();
        arvore = j->ui->widPlanejamento->arvoreFases();
    }
    // Undoes the links before the objects go: the window drops the study and the study drops the
    // store, so neither is left with a pointer to something already destroyed.
    void TearDown() override {
        entregarEstudoJanela(*j, nullptr);
        v->estudo.dados = nullptr;
        v.reset();
        j.reset();
    }
    // Removes its folder when destroyed, together with the plan file written into it.
    QTemporaryDir pasta;
    std::unique_ptr<QUZ3dView> j;
    std::unique_ptr<ozra::teste::EstudoVistas> v;
    // Belongs to the window's panel and is valid only from the end of SetUp until TearDown resets
    // j.
    QTreeWidget* arvore = nullptr;
};

}  // namespace

TEST(ArvoreFases, AnEmptyPlanGetsItsDefaultPhasesInOrder) {
    ozra::teste::prepararPaineis();
    QUZ3dView j;
    j.carregarFases();
    // A reference to the live list, so the size check after the second load sees any phase added
    // by it.
    const QList<CFases*>& fases = j.dados()->fases()->fases;
    ASSERT_EQ(fases.size(), 3);
    // The order is 0, 8999, 8998, so the fixed phases are not sorted by number.
    EXPECT_EQ(fases[0]->numero, 0);
    EXPECT_EQ(fases[1]->numero, 8999);
    EXPECT_EQ(fases[1]->tipoElemento, 8);
    // The two escapes are the UTF-8 bytes of one accented letter. A hex escape runs on over hex
    // digits, and the "m" that follows is not one, so the literal needs no split.
    EXPECT_EQ(fases[1]->textoDescricao(), QString::fromUtf8("Laudo Din\xc3\xa2mico"));
    EXPECT_EQ(fases[2]->numero, 8998);
    EXPECT_EQ(fases[2]->textoDescricao(), "Salvos");
    QTreeWidget* arvore = j.ui->widPlanejamento->arvoreFases();
    EXPECT_EQ(arvore->topLevelItemCount(), 3);
    EXPECT_EQ(arvore->columnCount(), 3);
    // A second load adds no second fixed phase.
    j.carregarFases();
    EXPECT_EQ(fases.size(), 3);
}

TEST(ArvoreFases, ASamplePlanShowsItsItemsWithTheirWidgets) {
    ozra::teste::prepararPaineis();
    QTemporaryDir pasta;
    QUZ3dView j;
    planoExemplo(j, pasta.path());
    // A phase whose parent is not in the plan.
    CFases fora;
    // This parent never enters the plan's list, so phase 13 has a parent but no row to hang under.
    fora.numero = 99;
    fora.setDescricao(QStringLiteral("Fora do plano"));
    nova(j.dados()->fases()->fases, 13, "Orfa", &fora);
    j.carregarFases();
    QTreeWidget* arvore = j.ui->widPlanejamento->arvoreFases();
    QTreeWidget* modelos = j.ui->widPanWidget->arvoreTemplates();

    QTreeWidgetItem* implantes = itemDe(arvore, 10);
    ASSERT_NE(implantes, nullptr);
    EXPECT_EQ(implantes->parent(), nullptr);  // the root's children are top-level
    QTreeWidgetItem* canal = itemDe(arvore, 11);
    ASSERT_NE(canal, nullptr);
    EXPECT_EQ(canal->parent(), implantes);
    // The canal is an item like the others, with its own check box, but is hidden and cannot be
    // selected; code that walks the tree still meets it.
    EXPECT_TRUE(canal->isHidden());
    EXPECT_FALSE(canal->flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(itemDe(arvore, 12)->parent(), implantes);
    EXPECT_EQ(itemDe(arvore, 13), nullptr);  // its parent has no item
    // The report template is missing here on purpose and is found in the other panel's tree on the
    // next line.
    EXPECT_EQ(itemDe(arvore, 9001), nullptr);
    EXPECT_NE(itemDe(modelos, 9001), nullptr);

    QCheckBox* marca = marcaDe(arvore, 10);
    ASSERT_NE(marca, nullptr);
    // The phase number is carried twice, as the object name in text and as the "Fase" property.
    EXPECT_EQ(marca->objectName(), "10");
    EXPECT_EQ(marca->property("Fase").toInt(), 10);
    EXPECT_TRUE(marca->isChecked());
    auto* mais = qobject_cast<QToolButton*>(arvore->itemWidget(implantes, 2));
    ASSERT_NE(mais, nullptr);
    EXPECT_EQ(mais->objectName(), "btnAddPos");
    EXPECT_EQ(mais->text(), "+");
    EXPECT_EQ(mais->toolTip(), "Adicionar");

    arvore->resize(320, 200);
    arvore->expandAll();
    // The picture is for looking at only; no check depends on it.
    QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/fases"));
    arvore->grab().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/fases/arvore_fases.png"));
}

// The positions were created by the carregarFases call of SetUp, as the phantom study came without
// any.
TEST_F(JanelaComPlano, AStudyWithoutObliquePositionsGetsTheFourDefaults) {
    ASSERT_EQ(v->estudo.posicoes.size(), 4);
    // The ids are not the list positions: "ATM" has id 7 but stands at index 3.
    const int ids[] = {0, 1, 2, 7};
    const char* nomes[] = {"Posicao Natural", "Maxila", "Mandibula", "ATM"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(v->estudo.posicoes[k]->idobq, ids[k]);
        EXPECT_EQ(nomeCurva(v->estudo.posicoes[k]), nomes[k]);
    }
    // A second load keeps them.
    j->carregarFases();
    EXPECT_EQ(v->estudo.posicoes.size(), 4);
}

TEST_F(JanelaComPlano, CheckBoxesSwitchPhasesTheirElementsAndTheNeededPoints) {
    auto ator = vtkSmartPointer<vtkActor>::New();
    // The 11 ties the actor to the canal phase, so it should follow that phase's visibility and,
    // through it, that of phase 10 above.
    CAtor* doCanal =
        v->estudo.elementos->adicionarAtor(ator, QStringLiteral("Canal Mandibular Direito"), 3, 11, 0, false);
    // visivel takes a position in the list, not the element, so the index is looked up once here.
    const int iCanal = v->estudo.elementos->elementos.indexOf(doCanal);

    j->atualizarFases();
    // The points come from phase 12, whose text is "Ponto=3;7;;3": the empty field is skipped and
    // the second 3 adds nothing.
    EXPECT_EQ(*v->estudo.idsPontosFases, (QList<int>{3, 7}));

    QCheckBox* marca = marcaDe(arvore, 10);
    // Only phase 10 is clicked. Phases 11 and 12 are its children, so the canal's actor disappears
    // and the points asked for by 12 are dropped too.
    marca->click();  // off: the phase and its children hide
    QList<CFases*>& fases = j->dados()->fases()->fases;
    EXPECT_FALSE(buscarPorIdLista(fases, 10)->mostrar);
    EXPECT_FALSE(buscarPorIdLista(fases, 11)->mostrar);
    EXPECT_FALSE(v->estudo.elementos->visivel(iCanal));
    // The hidden canal item's check box follows all the same.
    EXPECT_FALSE(marcaDe(arvore, 11)->isChecked());
    EXPECT_TRUE(v->estudo.idsPontosFases->isEmpty());

    // Switching the parent on again brings the children back with it, so nothing has to be clicked
    // in their own rows.
    marca->click();
    EXPECT_TRUE(v->estudo.elementos->visivel(iCanal));
    EXPECT_TRUE(marcaDe(arvore, 11)->isChecked());
}

TEST_F(JanelaComPlano, TheAddButtonMakesANewPositionUnderItsRow) {
    QList<CFases*>& fases = j->dados()->fases()->fases;
    const int antes = fases.size();

    // The add button sits in column 2. The row it belongs to decides the parent: phase 12 becomes
    // the current phase and the new one, appended last, hangs under it.
    qobject_cast<QToolButton*>(arvore->itemWidget(itemDe(arvore, 12), 2))->click();
    ASSERT_EQ(fases.size(), antes + 1);
    EXPECT_EQ(v->estudo.faseAtual, buscarPorIdLista(fases, 12));
    EXPECT_EQ(fases.last()->pai, buscarPorIdLista(fases, 12));
    EXPECT_EQ(fases.last()->textoDescricao(), "Nova posicao");
    // The new phase comes with a view state of its own from the start, so it can be activated at
    // once.
    ASSERT_NE(fases.last()->posicao, nullptr);
}

TEST_F(JanelaComPlano, AnyOtherSenderMakesThePositionUnderTheDynamicReport) {
    QPushButton outro;
    QObject::connect(&outro, &QPushButton::clicked, j.get(), &QUZ3dView::addPosicaoGUI);
    QList<CFases*>& fases = j->dados()->fases()->fases;
    // With 12 as the current phase, a parent of 8999 shows that the choice depends on who sent the
    // click and not on the current phase.
    v->estudo.faseAtual = buscarPorIdLista(fases, 12);
    outro.click();
    EXPECT_EQ(fases.last()->pai, buscarPorIdLista(fases, 8999));
    // Without a sender nothing happens.
    const int antes = fases.size();
    // Called directly rather than through a signal, the slot has no sender, and it must then leave
    // the list alone.
    j->addPosicaoGUI();
    EXPECT_EQ(fases.size(), antes);
}

TEST(ArvoreFases, ASavedViewStateIsAppliedToThePhantomsViews) {
    ozra::teste::prepararPaineis();
    QUZ3dView j;
    ozra::teste::EstudoVistas v;
    entregarEstudoJanela(j, &v.estudo);
    CCortesMPR& c = *v.cortes;
    // Three different slices, so that a state restored into the wrong view would be noticed.
    c.axial->setPosicaoCorte(31);
    c.sagital->setPosicaoCorte(21);
    c.coronal->setPosicaoCorte(41);
    c.renderizarCortes();
    CPosicao estado;
    v.estudo.capturarEstado(&estado);
    CFases fase;
    fase.posicao = &estado;

    // Moves all three views away; without this the checks after the restore would pass even if
    // nothing were applied.
    c.axial->setPosicaoCorte(5);
    c.sagital->setPosicaoCorte(5);
    c.coronal->setPosicaoCorte(5);
    // Neither a null phase nor a phase without a state may move the views: the axial one must
    // still be at 5.
    j.ativaPosicaoGUI(nullptr);
    CFases semEstado;
    j.ativaPosicaoGUI(&semEstado);
    EXPECT_DOUBLE_EQ(c.axial->posicaoCorte(), 5);

    j.ativaPosicaoGUI(&fase);
    EXPECT_DOUBLE_EQ(c.axial->posicaoCorte(), 31);
    EXPECT_DOUBLE_EQ(c.sagital->posicaoCorte(), 21);
    EXPECT_DOUBLE_EQ(c.coronal->posicaoCorte(), 41);
    const auto q = ozra::teste::quadro(v.janelas[2]);
    // The point is given as sagittal 21, coronal 41, axial 31, the slices just restored. A bright
    // pixel there shows that the view was drawn again and not merely given a new number.
    EXPECT_GT(ozra::teste::cinzaEm(c.axial, q, 21, 41, 31), 200);  // the marker's slice again
    // v is declared after j and so is destroyed first; the window has to let go of the study
    // before that.
    entregarEstudoJanela(j, nullptr);
}

TEST(ArvoreFases, TheCurvesStoredInThePhasesAreRebuiltInTheViews) {
    ozra::teste::prepararPaineis();
    QUZ3dView j;
    QTemporaryDir pasta;
    // A plan whose phases hold a curve of the axial view, a canal tube and a
    // panoramic element, written by the plan writer.
    CPlanoTratamento escrito;
    CFases* raiz = nova(escrito.fases, 248, "Plano", nullptr);
    nova(escrito.fases, 10, "Implantes", raiz);
    nova(escrito.fases, 12, "Canais", raiz);
    CListaElementos gravados;
    const struct {
        const char* nome;
        int lado, fase, tipo, cor;
        QList<std::array<double, 3>> pontos;
    } registros[] = {
        {"Curva A", 3, 10, 11, 0x00FF00, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
        {"Canal B", 3, 12, 13, 0x0000FF, {{10, 0, 0}, {20, 0, 5}}},
        {"Panoramica", 4, 10, 11, 0xFF0000, {{0, 0, 0}, {1, 1, 1}}},
    };
    // Owns the elements for the time of writing, while gravados holds plain pointers to them.
    std::vector<std::unique_ptr<CAtor>> donos;
    for (const auto& r : registros) {
        auto a = std::make_unique<CAtor>();
        a->nome = QString::fromLatin1(r.nome);
        a->lado = r.lado;
        a->fase = r.fase;
        a->tipo = r.tipo;
        a->cor = r.cor;
        a->opacidade = 0.5;
        a->curva = std::make_shared<Template>();
        for (const auto& p : r.pontos) a->curva->adicionarPonto(0, p[0], p[1], p[2]);
        // The plain pointer is taken before the move below, which leaves a empty.
        gravados.elementos.append(a.get());
        donos.push_back(std::move(a));
    }
    const QString caminho = QDir(pasta.path()).filePath(QStringLiteral("paciente.plan"));
    QString erro;
    ASSERT_TRUE(salvarPlano(&escrito, caminho, &gravados, j.estudo(), &erro)) << erro.toStdString();
    // The elements still belong to donos; the list only forgets its pointers to them.
    gravados.elementos.clear();
    qDeleteAll(escrito.fases);
    // What is read into this list is not handed to the study. The elements checked below are put
    // there by carregarTemplatesFases, from the phases in the store.
    CListaElementos lidos;
    carregarPlano(j.dados()->fases(), caminho, &lidos, j.estudo());
    j.dados()->adotarFasesPlano();

    ozra::teste::EstudoVistas v;
    v.estudo.dados = j.dados();
    entregarEstudoJanela(j, &v.estudo);
    // The phantom may already have elements, so the new ones are counted and indexed from here.
    const int antes = v.estudo.elementos->elementos.size();
    // The 0 is not the number of elements rebuilt, since two are added by this same call.
    EXPECT_EQ(j.carregarTemplatesFases(), 0);
    // Two and not three: the element with lado 4 goes to elementosPan instead.
    ASSERT_EQ(v.estudo.elementos->elementos.size(), antes + 2);
    const CAtor* curva = v.estudo.elementos->elementos.at(antes);
    const CAtor* tubo = v.estudo.elementos->elementos.at(antes + 1);
    EXPECT_EQ(curva->nome, QStringLiteral("Curva A"));
    EXPECT_EQ(curva->fase, 10);
    EXPECT_EQ(curva->lado, 3);
    EXPECT_EQ(curva->tipo, 11);
    EXPECT_EQ(curva->cor, 0x00FF00);
    ASSERT_EQ(curva->curva->itens.size(), 3);
    // The third point was written as 7, 8, 9, so its y is 8; a lost or reordered point would show
    // here.
    EXPECT_DOUBLE_EQ(curva->curva->itens[2].y, 8);
    EXPECT_FALSE(curva->tubo);
    double rgb[3];
    curva->ator->GetProperty()->GetColor(rgb);
    // The stored colour 0x00FF00 has its middle byte full, which becomes 1.0 for green on the
    // actor's scale of 0 to 1.
    EXPECT_DOUBLE_EQ(rgb[1], 1.0);
    EXPECT_DOUBLE_EQ(curva->ator->GetProperty()->GetOpacity(), 0.5);
    EXPECT_EQ(tubo->nome, QStringLiteral("Canal B"));
    EXPECT_EQ(tubo->fase, 12);
    EXPECT_EQ(tubo->tipo, 13);
    // Type 13 is rebuilt as a tube, whereas the curve of type 11 above is not.
    EXPECT_TRUE(tubo->tubo);
    ASSERT_EQ(tubo->curva->itens.size(), 2);
    EXPECT_DOUBLE_EQ(tubo->curva->itens[1].z, 5);
    // The panoramic element waits for the panoramic.
    ASSERT_EQ(v.estudo.elementosPan.size(), 1);
    EXPECT_EQ(v.estudo.elementosPan.first()->nome, QStringLiteral("Panoramica"));
    entregarEstudoJanela(j, nullptr);
    v.estudo.dados = nullptr;
}

TEST_F(JanelaComPlano, TheCurrentPositionPhaseKeepsTheViewStateAndItsCurvesHeight) {
    CFases* posicao = buscarPorIdLista(j->dados()->fases()->fases, 12);
    ASSERT_TRUE(posicao);
    // Kind 6 lets the phase take the view state; the last part of the test sets 0 and expects no
    // update.
    posicao->tipoElemento = 6;
    // Starting without a state makes the call create one and add it to the store, hence one more
    // entry in posicoes.
    posicao->posicao = nullptr;
    v->estudo.faseAtual = posicao;
    // Created by the test and only lent to the study, so it is taken out of the list before it is
    // deleted at the end.
    auto* obliquo = new CListaCortes();
    ozra::binario::definirCampo(obliquo->nome, QStringLiteral("Maxila"), ozra::binario::Codificacao::Latin1);
    v->estudo.posicoes.append(obliquo);
    // The current position is chosen by its index in the list. A default "Maxila" already stands
    // at index 1, so the index is that of the position just appended.
    v->cortes->indicePosicao = v->estudo.posicoes.indexOf(obliquo);
    const int estados = j->dados()->posicoes()->size();

    // No curve of that position: the captured axial slice stands.
    j->atualizarPosicaoPersistidaFaseAtualObliquo();
    ASSERT_TRUE(posicao->posicao);
    EXPECT_EQ(j->dados()->posicoes()->size(), estados + 1);
    EXPECT_EQ(j->dados()->posicoes()->last(), posicao->posicao);
    // The same height goes to two places, the phase's state and the oblique position, and both are
    // compared.
    EXPECT_DOUBLE_EQ(posicao->posicao->corteAxial, v->cortes->axial->posicaoCorte());
    EXPECT_DOUBLE_EQ(obliquo->alturaCorte, posicao->posicao->corteAxial);

    // A curve named for the position gives its mean height; the state is
    // stored once.
    CAtor* curva = v->estudo.elementos->adicionarCurva(QStringLiteral("Maxila arco"));
    ASSERT_TRUE(curva);
    // The heights are 10, 14 and 18, so the mean is 42 / 3 = 14, which replaces the captured axial
    // slice.
    curva->curva->adicionarPonto(0, 0, 0, 10);
    curva->curva->adicionarPonto(0, 5, 0, 14);
    curva->curva->adicionarPonto(0, 9, 0, 18);
    j->atualizarPosicaoPersistidaFaseAtualObliquo();
    // The phase already has a state, so this call updates it in place and the store gains no
    // second entry.
    EXPECT_EQ(j->dados()->posicoes()->size(), estados + 1);
    EXPECT_DOUBLE_EQ(posicao->posicao->corteAxial, 14);
    EXPECT_DOUBLE_EQ(obliquo->alturaCorte, 14);

    // Another kind of phase stores nothing.
    posicao->tipoElemento = 0;
    // With this change the mean would be (100 + 14 + 18) / 3 = 44, so a height still at 14 proves
    // that nothing was stored.
    curva->curva->itens[0].z = 100;
    j->atualizarPosicaoPersistidaFaseAtualObliquo();
    EXPECT_DOUBLE_EQ(posicao->posicao->corteAxial, 14);
    v->estudo.posicoes.removeAll(obliquo);
    delete obliquo;
}

// The occlusogram's four visibility buttons stand for the arch phases 92,
// 110, 128 and 129: a click hides or shows that phase (with the phases
// below it) and its elements, and the phase tree's check boxes follow; the
// buttons in turn follow the phases whenever the tree is refreshed.
TEST_F(JanelaComPlano, TheOcclusogramButtonsShowAndHideTheirArchPhasesAndFollowThePhaseTree) {
    QList<CFases*>& fases = j->dados()->fases()->fases;
    CFases* raiz = buscarPorIdLista(fases, 248);
    ASSERT_TRUE(raiz);
    // The sample plan has none of the arch phases. They are added to the live list, and the tree
    // shows them only after the carregarFases below.
    nova(fases, 92, "Arco superior atual", raiz);
    nova(fases, 110, "Arco inferior atual", raiz);
    CFases* sup4 = nova(fases, 128, "Arco superior 4QJX", raiz);
    nova(fases, 129, "Arco inferior 4QJX", raiz);
    // Hangs under 128 rather than the root, to show that a button also takes along the phases
    // below its own.
    nova(fases, 130, "Guia superior 4QJX", sup4);
    j->carregarFases();
    auto* oclusograma = j->findChild<CfrmOclusograma*>(QStringLiteral("frmOclusograma"));
    ASSERT_TRUE(oclusograma);
    CListaElementos& lista = *v->estudo.elementos;
    // Maps a phase to the index of its element, as visivel asks by index. The indices hold because
    // no element is removed during the test.
    QHash<int, int> elementoDaFase;
    for (int fase : {92, 110, 128, 129, 130}) {
        auto ator = vtkSmartPointer<vtkActor>::New();
        // Each actor is tied to one phase by the fourth argument, so its visibility can be
        // followed separately.
        CAtor* a = lista.adicionarAtor(ator, QStringLiteral("arco %1").arg(fase), 3, fase, 0, false);
        elementoDaFase.insert(fase, lista.elementos.indexOf(a));
    }
    const struct {
        const char* botao;
        int fase;
        QList<int> abaixo;  // the phases that go with it
    } casos[] = {
        {"btnAtualSup", 92, {}}, {"btnAtualInf", 110, {}}, {"btn4qjxSup", 128, {130}}, {"btn4qjxInf", 129, {}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        auto* b = oclusograma->findChild<QToolButton*>(QString::fromLatin1(c.botao));
        ASSERT_TRUE(b);
        // Each case must begin switched on, otherwise the first click would turn the button on and
        // every check after it would be reversed.
        ASSERT_TRUE(b->isChecked());
        b->click();  // off: the phase hides
        EXPECT_FALSE(b->isChecked());
        // For btn4qjxSup this runs over 128 and 130; for the other buttons it is their own phase
        // alone.
        for (int f : QList<int>{c.fase} + c.abaixo) {
            EXPECT_FALSE(buscarPorIdLista(fases, f)->mostrar) << f;
            EXPECT_FALSE(lista.visivel(elementoDaFase.value(f))) << f;
        }
        EXPECT_FALSE(marcaDe(arvore, c.fase)->isChecked());
        // The other arches stay as they were.
        for (const auto& outro : casos)
            if (outro.fase != c.fase) {
                // Compared with the phase's own flag and not with a fixed value: button, phase and
                // element of the other arches must agree with each other.
                EXPECT_EQ(oclusograma->botaoFase(outro.fase)->isChecked(),
                          buscarPorIdLista(fases, outro.fase)->mostrar);
                EXPECT_EQ(lista.visivel(elementoDaFase.value(outro.fase)),
                          buscarPorIdLista(fases, outro.fase)->mostrar);
            }
        b->click();  // on again
        EXPECT_TRUE(b->isChecked());
        // Showing the phase must bring back its element and tick its row, not just change the
        // button.
        EXPECT_TRUE(lista.visivel(elementoDaFase.value(c.fase)));
        EXPECT_TRUE(marcaDe(arvore, c.fase)->isChecked());
        // The phase tree's own check box: the button follows it.
        marcaDe(arvore, c.fase)->click();
        // Here the control goes the other way: the click was made in the tree, and the button has
        // to change without being pressed.
        EXPECT_FALSE(b->isChecked());
        EXPECT_FALSE(lista.visivel(elementoDaFase.value(c.fase)));
        // Switched on again so that the next case finds all four arches visible.
        marcaDe(arvore, c.fase)->click();
        EXPECT_TRUE(b->isChecked());
    }
    // The study keeps the four switches as the buttons stand.
    oclusograma->findChild<QToolButton*>(QStringLiteral("btnAtualInf"))->click();
    // The order is that of the cases: 92, 110, 128, 129. Only btnAtualInf, for 110, was switched
    // off, so the second entry is false.
    const bool esperadas[4] = {true, false, true, true};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v->estudo.chavesOclusograma[i], esperadas[i]) << i;
}
