// The dynamic report form over the records alone: removing a finding takes
// its sub-phases and their saved view states out of the open study's plan and
// hands the study's part to the window's hook.
#include "app/CPosicao.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "support/AmbienteTeste.h"
#include "support/estudo/EstudoFalso.h"
#include "voice/ui/CfrmLaudoDinamico.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

using namespace ozra::teste;

namespace {

struct Plano {
    EstudoFalso estudo;
    std::vector<std::unique_ptr<CFases>> fases;
    std::vector<std::unique_ptr<CPosicao>> posicoes;
    Plano() { publicarEstudoTeste(&estudo); }
    CFases* fase(std::int32_t id, CFases* pai, bool comPosicao = false) {
        fases.push_back(std::make_unique<CFases>());
        CFases* f = fases.back().get();
        f->numero = id;
        f->pai = pai;
        estudo.dados->fases()->fases << f;
        if (comPosicao) {
            posicoes.push_back(std::make_unique<CPosicao>());
            f->posicao = posicoes.back().get();
            estudo.dados->posicoes()->append(f->posicao);
        }
        return f;
    }
};

}  // namespace

TEST(LaudoDinamico, RemovingAFindingTakesItsSubPhasesAndTellsTheStudyOnce) {
    aplicacao();
    Plano p;
    CFases* raiz = p.fase(8999, nullptr);
    CFases* item = p.fase(9200, raiz, true);
    CFases* detalhe = p.fase(9201, item);
    CFases* neto = p.fase(9202, detalhe, true);
    CFases* vizinho = p.fase(9203, raiz, true);
    p.estudo.dados->fases()->fasesArquivo << detalhe << vizinho;
    CfrmLaudoDinamico form;
    QList<QList<CFases*>> avisos;
    form.definirFasesRemovidas([&](const QList<CFases*>& removidas) { avisos << removidas; });
    QSignalSpy sinais(&form, &CfrmLaudoDinamico::signalFasesLaudoExcluidas);

    ASSERT_TRUE(form.removerAchado(9200));
    const QList<CFases*>& plano = p.estudo.dados->fases()->fases;
    EXPECT_EQ(plano, (QList<CFases*>{raiz, vizinho}));
    EXPECT_EQ(p.estudo.dados->fases()->fasesArquivo, QList<CFases*>{vizinho});
    EXPECT_EQ(*p.estudo.dados->posicoes(), QList<CPosicao*>{vizinho->posicao});
    ASSERT_EQ(avisos.size(), 1);
    // Children go before their parents.
    EXPECT_EQ(avisos[0], (QList<CFases*>{neto, detalhe, item}));
    EXPECT_EQ(sinais.count(), 0) << "removed on request: the form tells nothing";
}

TEST(LaudoDinamico, NothingIsRemovedOrToldWithoutAPhaseOrAStudy) {
    aplicacao();
    Plano p;
    CFases* raiz = p.fase(8999, nullptr);
    CFases* item = p.fase(9200, raiz);
    // A parent chain that loops back ends.
    raiz->pai = item;
    CfrmLaudoDinamico form;
    int avisos = 0;
    form.definirFasesRemovidas([&](const QList<CFases*>&) { ++avisos; });
    EXPECT_FALSE(form.removerAchado(0));
    EXPECT_FALSE(form.removerAchado(-3));
    EXPECT_FALSE(form.removerAchado(4242));
    EXPECT_EQ(avisos, 0);
    EXPECT_EQ(p.estudo.dados->fases()->fases.size(), 2);
    ASSERT_TRUE(form.removerAchado(9200));
    EXPECT_TRUE(p.estudo.dados->fases()->fases.isEmpty());
    EXPECT_EQ(avisos, 1);
    raiz->pai = nullptr;
    configuracaoGlobal()->volumeAtual = nullptr;
    p.fase(9300, nullptr);
    EXPECT_FALSE(form.removerAchado(9300)) << "no study open";
    EXPECT_EQ(avisos, 1);
}
