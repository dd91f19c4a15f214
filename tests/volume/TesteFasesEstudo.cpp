// The phases the study creates: ids outside the reserved band, finding and
// group phases, capture phases, the dictation context and the merge with
// the reference phases.
#include "app/CPosicao.h"
#include "stores/CBuildPST.h"
#include "stores/CDescricao.h"
#include "stores/CDesenho.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CRegiao.h"
#include "stores/ListaRegistros.h"
#include "support/AmbienteTeste.h"
#include "support/OuvinteVazio.h"
#include "views/slices/CCortesMPR.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Records each announcement as a (kind, id) pair, together with the state of faseSemEstado at the
// moment of the call. A check made after the call returns could not see a flag that is raised only
// while the listener runs.
class OuvinteFases : public ozra::teste::OuvinteVazio {
public:
    void objetoAdicionado(int tipo, int id) override {
        eventos << qMakePair(tipo, id);
        semEstado << (cortes && cortes->faseSemEstado);
    }
    QList<QPair<int, int>> eventos;
    QList<bool> semEstado;
    const CCortesMPR* cortes = nullptr;
};

// The study holds plain pointers to the slice views and the listener. Both are declared before it,
// and members are destroyed in reverse order, so they are still alive when the study goes.
class FasesEstudo : public ::testing::Test {
protected:
    void SetUp() override {
        ozra::teste::aplicacao();
        estudo.listener = &ouvinte;
        estudo.cortes = &cortes;
        ouvinte.cortes = &cortes;
    }
    // Runs before the members are destroyed, so the study's destructor finds no slice views
    // attached.
    void TearDown() override { estudo.cortes = nullptr; }
    QList<CFases*>& fases() { return estudo.dados->fases()->fases; }
    // Plants a phase with a chosen id directly in the list. Going around criarFase avoids its id
    // rule, so a test can place ids such as 8998 and 8999, and neither a view state nor an
    // announcement is produced.
    CFases* fase(int id, const char* nome, CFases* pai = nullptr) {
        auto* f = new CFases();
        f->numero = id;
        f->ordem = id;
        f->setDescricao(QString::fromLatin1(nome));
        f->pai = pai;
        fases() << f;
        // The store frees it, with the phases the study made.
        estudo.dados->adotarFase(f);
        return f;
    }
    // Counts direct children only; a finding inside a group does not count for the root above the
    // group.
    int filhosDe(const CFases* pai) {
        int n = 0;
        for (const CFases* f : fases())
            if (f->pai == pai) ++n;
        return n;
    }

    CCortesMPR cortes;
    OuvinteFases ouvinte;
    CVolumeCTR estudo;
};

}  // namespace

TEST_F(FasesEstudo, NewIdsSkipTheReservedBandAndCarryAViewState) {
    struct Caso {
        int maior;
        int esperado;
    };
    // The new id is the largest one plus 1, unless that falls within 8900 to 9100, when it becomes
    // 9101. So 8898 gives 8899, but 8899 would give 8900 and jumps to 9101; 9100 gives 9101 either
    // way.
    const Caso casos[] = {{0, 1}, {5, 6}, {8898, 8899}, {8899, 9101}, {9099, 9101}, {9100, 9101}, {9101, 9102}};
    for (const Caso& c : casos) {
        // Empties only the list of phases. The view states of earlier rounds remain, which is why
        // their number is taken before each creation and compared as a difference.
        fases().clear();
        if (c.maior > 0) fase(c.maior, "existente");
        const int estados = estudo.dados->posicoes()->size();
        CFases* nova = estudo.criarFase(QStringLiteral("Nova"), nullptr);
        ASSERT_NE(nova, nullptr);
        EXPECT_EQ(nova->numero, c.esperado) << "largest id " << c.maior;
        EXPECT_EQ(nova->ordem, nova->numero);
        EXPECT_EQ(fases().last(), nova);
        ASSERT_NE(nova->posicao, nullptr);
        EXPECT_EQ(estudo.dados->posicoes()->size(), estados + 1);
        EXPECT_EQ(estudo.dados->posicoes()->last(), nova->posicao);
    }
    EXPECT_TRUE(ouvinte.eventos.isEmpty());  // creating alone tells nobody
    EXPECT_FALSE(estudo.alterado);
}

TEST_F(FasesEstudo, ANewPositionGoesUnderTheCurrentPhaseAndIsAnnounced) {
    CFases* atual = fase(3, "Planejamento");
    estudo.faseAtual = atual;
    CFases* nova = estudo.adicionarNovaFase();
    ASSERT_NE(nova, nullptr);
    EXPECT_EQ(nova->pai, atual);
    EXPECT_EQ(nova->textoDescricao(), "Nova posicao");
    // Unlike criarFase, this path does notify: exactly one event of kind 5, carrying the new
    // phase's id.
    ASSERT_EQ(ouvinte.eventos.size(), 1);
    EXPECT_EQ(ouvinte.eventos[0], qMakePair(5, nova->numero));
}

TEST_F(FasesEstudo, ACaptureHangsUnderTheCurrentFindingOrTheSavedRoot) {
    EXPECT_EQ(estudo.adicionarFaseCaptura(QStringLiteral("cap1")), nullptr);  // neither root exists
    EXPECT_TRUE(ouvinte.eventos.isEmpty());

    // The roots are recognised by their ids, 8999 for the report and 8998 for the saved captures.
    // With no current phase the capture falls back to 8998; once the current phase is a child of
    // 8999, it goes under that phase.
    CFases* laudo = fase(8999, "Laudo");
    CFases* salvos = fase(8998, "Salvos");
    CFases* captura = estudo.adicionarFaseCaptura(QStringLiteral("cap2"));
    ASSERT_NE(captura, nullptr);
    EXPECT_EQ(captura->pai, salvos);

    CFases* achado = fase(20, "Achado", laudo);
    estudo.faseAtual = achado;
    CFases* sob = estudo.adicionarFaseCaptura(QStringLiteral("cap3"));
    ASSERT_NE(sob, nullptr);
    EXPECT_EQ(sob->pai, achado);
    // The window is told while the flag is up, and it is down afterwards.
    EXPECT_EQ(ouvinte.semEstado, (QList<bool>{true, true}));
    EXPECT_FALSE(cortes.faseSemEstado);
}

// A finding is identified by its key and region, and hangs under a group phase for the region,
// which hangs under the report root. The catalogues supply only the displayed texts.
TEST_F(FasesEstudo, AFindingRegisteredTwiceGivesOnePhase) {
    CFases* laudo = fase(8999, "Laudo");
    CDescricao d;
    d.referencia = QStringLiteral("CARIE");
    d.nome = QStringLiteral("Carie oclusal");
    estudo.dados->descricoes()->append(d);
    CRegiao r;
    r.abreviado = QStringLiteral("36");
    r.nome = QStringLiteral("Primeiro molar inferior esquerdo");
    estudo.dados->regioes()->append(r);

    bool criada = false;
    CFases* primeira = estudo.buscarOuCriarFase("CARIE", "36", "", true, &criada);
    ASSERT_NE(primeira, nullptr);
    EXPECT_TRUE(criada);
    EXPECT_EQ(primeira->textoDescricao(), "Carie oclusal");
    EXPECT_EQ(primeira->achado, "CARIE");  // the key, not the catalogue name
    ASSERT_NE(primeira->pai, nullptr);
    CFases* grupo = primeira->pai;
    EXPECT_EQ(grupo->pai, laudo);
    EXPECT_EQ(grupo->regiao, "36");
    EXPECT_TRUE(grupo->achado.isEmpty());
    EXPECT_EQ(grupo->textoDescricao(), "Primeiro molar inferior esquerdo");
    // Root, region group and finding: one call created the last two.
    EXPECT_EQ(fases().size(), 3);

    // The key differs only in case and must still match the existing phase, so the count stays at
    // 3.
    CFases* segunda = estudo.buscarOuCriarFase("carie", "36", "", true, &criada);
    EXPECT_EQ(segunda, primeira);
    EXPECT_FALSE(criada);
    EXPECT_EQ(fases().size(), 3);

    // A key the catalogue does not know names the phase by itself.
    CFases* outra = estudo.buscarOuCriarFase("FRATURA", "36", "", true, &criada);
    ASSERT_NE(outra, nullptr);
    EXPECT_EQ(outra->textoDescricao(), "FRATURA");
    EXPECT_EQ(outra->pai, grupo);
    // The second finding reused the group for region 36, so the root still has a single child.
    EXPECT_EQ(filhosDe(laudo), 1);
}

TEST_F(FasesEstudo, AFindingNeedsTheReportRootAndTheSliceViews) {
    // Starts as true to prove that a refused call resets the flag instead of leaving the caller's
    // value.
    bool criada = true;
    EXPECT_EQ(estudo.buscarOuCriarFase("CARIE", "", "", true, &criada), nullptr);
    EXPECT_FALSE(criada);
    fase(8999, "Laudo");
    estudo.cortes = nullptr;
    EXPECT_EQ(estudo.buscarOuCriarFase("CARIE", "", "", true, &criada), nullptr);
    // Only the planted root is left: the refusal came before any group was created.
    EXPECT_EQ(fases().size(), 1);
}

TEST_F(FasesEstudo, AFinishedDrawingJoinsThePendingDescription) {
    fase(8999, "Laudo");
    estudo.descricaoPendente = true;
    estudo.descricaoChave = QStringLiteral("LESAO");
    estudo.descricaoGrupo = QStringLiteral("11");
    estudo.descricaoNome = QStringLiteral("Incisivo");
    CDesenho d1, d2;
    estudo.abrirFaseContexto(&d1);
    ASSERT_NE(estudo.faseAtual, nullptr);
    const int id = estudo.faseAtual->numero;
    EXPECT_EQ(d1.Fase, id);
    EXPECT_EQ(estudo.faseAtual->pai->textoDescricao(), "Incisivo");
    // Cleared so that the check below would notice if the second call selected a phase again.
    estudo.faseAtual = nullptr;
    estudo.abrirFaseContexto(&d2);  // found again: the drawing keeps its phase
    EXPECT_EQ(d2.Fase, 0);
    EXPECT_EQ(estudo.faseAtual, nullptr);
    // Both drawings are announced with kind 9 and the same id, whether the phase was created or
    // found.
    EXPECT_EQ(ouvinte.eventos, (QList<QPair<int, int>>{{9, id}, {9, id}}));
    EXPECT_TRUE(estudo.descricaoPendente);  // the window takes it
}

// Unlike a pending description, the same key is not looked up here: two drawings give two phases.
// No group is set, so both are direct children of the report root.
TEST_F(FasesEstudo, ADictationContextAlwaysOpensAPhaseOfItsOwn) {
    CFases* laudo = fase(8999, "Laudo");
    estudo.contextoPendente = true;
    estudo.contextoChave = QStringLiteral("CARIE");
    CDesenho d1, d2;
    estudo.abrirFaseContexto(&d1);
    // Copied because the next call overwrites contextoFase.
    const int primeiro = estudo.contextoFase;
    estudo.abrirFaseContexto(&d2);
    EXPECT_NE(estudo.contextoFase, primeiro);
    EXPECT_EQ(d1.IdOrigemLaudoFalado, primeiro);
    EXPECT_EQ(d2.Fase, estudo.contextoFase);
    EXPECT_EQ(filhosDe(laudo), 2);
    // The event carries id 0, not the phase's id; the phase is to be read from contextoFase.
    EXPECT_EQ(ouvinte.eventos, (QList<QPair<int, int>>{{6, 0}, {6, 0}}));

    // Without the report root the window still hears of the context.
    fases().removeOne(laudo);
    estudo.abrirFaseContexto(nullptr);
    // -1 means no phase was opened, and the third event arrives all the same, even with a null
    // drawing.
    EXPECT_EQ(estudo.contextoFase, -1);
    EXPECT_EQ(ouvinte.eventos.size(), 3);
}

// Phases are paired by number. Description, help, icon and colour come from the reference;
// annotation, order, parent and the done and shown flags stay the study's own.
TEST_F(FasesEstudo, SynchronisingKeepsTheStudysOwnFieldsAndAddsMissingPhases) {
    CFases* pai = fase(1, "Raiz");
    CFases* propria = fase(10, "Nome antigo", pai);
    textoParaStd(propria, QStringLiteral("Ponto=3;7"));
    propria->ordem = 77;
    propria->concluido = true;
    propria->mostrar = false;
    // Has no counterpart in the reference, and must survive the merge.
    CFases* soDoEstudo = fase(11, "So do estudo");

    QList<CFases*> referencia;
    auto* r10 = new CFases();
    r10->numero = 10;
    r10->setDescricao(QStringLiteral("Nome novo"));
    r10->setAjuda(QStringLiteral("Ajuda nova"));
    r10->setIcone(QStringLiteral("dente.png"));
    r10->cor = 0x00FF00;
    r10->ordem = 1;
    auto* r12 = new CFases();
    r12->numero = 12;
    r12->setDescricao(QStringLiteral("Nova da referencia"));
    referencia << r10 << r12;

    estudo.sincronizarFasesCom(referencia);
    EXPECT_EQ(propria->textoDescricao(), "Nome novo");
    EXPECT_EQ(propria->textoAjuda(), "Ajuda nova");
    EXPECT_EQ(propria->textoIcone(), "dente.png");
    EXPECT_EQ(propria->cor, 0x00FF00);
    EXPECT_EQ(propria->textoAnotacao(), "Ponto=3;7");
    EXPECT_EQ(propria->ordem, 77);
    EXPECT_EQ(propria->pai, pai);
    EXPECT_TRUE(propria->concluido);
    EXPECT_FALSE(propria->mostrar);
    EXPECT_TRUE(fases().contains(soDoEstudo));
    ASSERT_EQ(fases().size(), 4);
    // The very object from the reference joins the list rather than a copy, so the test must not
    // delete r12, whereas r10 only lent its texts and colour and remains the caller's to free.
    EXPECT_EQ(fases().last(), r12);
    delete r10;  // not taken over
}
