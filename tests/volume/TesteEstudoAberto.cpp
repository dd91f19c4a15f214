/*
 * Checks that the open-study summary follows the volumeAtual pointer in the global settings: no
 * value while it is null, the controller's data once one is assigned. Destroying the published
 * controller clears the pointer, while destroying any other leaves it alone. Both tests share that
 * one global, so the order of publishing and destroying matters.
 */
#include "app/CConfiguracaoGlobal.h"
#include "app/CamposFixos.h"
#include "stores/EstudoAbertoDicom.h"
#include "stores/RegistroCaso.h"
#include "support/AmbienteTeste.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <memory>

TEST(EstudoAberto, TheDicomSummarySeesTheStudyTheSettingsPublish) {
    ozra::teste::aplicacao();
    configuracaoGlobal()->carregarIni();
    CVolumeCTR estudo;
    EXPECT_FALSE(estudoAbertoDicom().has_value());  // built, not yet published

    RegistroCaso caso;
    ozra::binario::definirCampo(caso.aparelho, QString::fromUtf8("Tom\xc3\xb3grafo X"),
                                ozra::binario::Codificacao::Latin1);
    estudo.caso = &caso;
    estudo.pastaEstudo = "/casos/joao";
    estudo.pastaCaso = "/casos/joao_imagens";
    configuracaoGlobal()->volumeAtual = &estudo;
    const auto e = estudoAbertoDicom();
    ASSERT_TRUE(e.has_value());
    // The names shift by one: the summary's pastaOrigem is the controller's pastaEstudo, and its
    // pastaEstudo is the controller's pastaCaso.
    EXPECT_EQ(e->pastaOrigem, "/casos/joao");
    EXPECT_EQ(e->pastaEstudo, "/casos/joao_imagens");
    EXPECT_EQ(e->aparelho, QString::fromUtf8("Tom\xc3\xb3grafo X"));
    EXPECT_FALSE(e->temVolume);

    configuracaoGlobal()->volumeAtual = nullptr;
    EXPECT_FALSE(estudoAbertoDicom().has_value());
}

TEST(EstudoAberto, AClosedStudyIsNoLongerTheOpenOne) {
    ozra::teste::aplicacao();
    configuracaoGlobal()->carregarIni();
    // Outlives both inner scopes, so the last comparison is with a live controller.
    auto outro = std::make_unique<CVolumeCTR>();
    {
        CVolumeCTR estudo;
        configuracaoGlobal()->volumeAtual = &estudo;
    }
    EXPECT_EQ(configuracaoGlobal()->volumeAtual, nullptr);
    configuracaoGlobal()->volumeAtual = outro.get();
    { CVolumeCTR terceiro; }  // another controller going away leaves the open one alone
    EXPECT_EQ(configuracaoGlobal()->volumeAtual, outro.get());
}
