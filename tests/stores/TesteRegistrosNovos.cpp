// New records: their initial values, their JSON forms and a byte-identical
// write / read / write round trip.
#include "app/CPosicao.h"
#include "app/CamposFixos.h"
#include "stores/CFases.h"
#include "stores/CPontoCalculado.h"
#include "stores/Ponto.h"
#include "stores/RegistroCaso.h"
#include "stores/RelatorioDetalhe.h"

#include <QJsonArray>
#include <QJsonValue>

#include <gtest/gtest.h>

namespace {
struct ChaveValor {
    const char* chave;
    QJsonValue valor;
};

void conferirChaves(const QJsonObject& o, std::initializer_list<ChaveValor> esperados) {
    for (const auto& e : esperados) {
        ASSERT_TRUE(o.contains(QLatin1String(e.chave))) << e.chave;
        EXPECT_EQ(o.value(QLatin1String(e.chave)), e.valor) << e.chave;
    }
}

template <class R>
void conferirIdaEVolta(const R& original) {
    const QByteArray bytes = original.paraBytes();
    ASSERT_EQ(static_cast<std::size_t>(bytes.size()), R::TAMANHO);
    R lido;
    lido.deBytes(bytes.constData());
    EXPECT_EQ(lido.paraBytes(), bytes);
}
}  // namespace

TEST(RegistrosNovos, PontoStartsClearedWithAnInvalidColour) {
    const Ponto p;
    conferirIdaEVolta(p);
    const QJsonObject o = p.paraJson();
    conferirChaves(
        o, {{"id", 0},     {"sequencia", 0},  {"tipo", 0},     {"tipoCalculo", 0}, {"grupo", 0},    {"nome", ""},
            {"sigla", ""}, {"descricao", ""}, {"filtro1", ""}, {"filtro2", ""},    {"filtro3", ""}, {"ferramenta", ""},
            {"sx", ""},    {"sy", ""},        {"sz", ""},      {"x", 0},           {"y", 0},        {"z", 0},
            {"aux1", 0},   {"aux2", 0},       {"aux3", 0},     {"cor", -16777216}});
    const QJsonObject zero{{"x", 0}, {"y", 0}, {"z", 0}};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(o.value(QStringLiteral("pontoF%1").arg(i)), QJsonValue(0)) << i;
        EXPECT_EQ(o.value(QStringLiteral("desvioFerramenta%1").arg(i)), QJsonValue(zero)) << i;
    }
    EXPECT_EQ(o.size(), 34);
    // Invalid colour: model 0, alpha 65535, components 0.
    const QByteArray b = p.paraBytes();
    EXPECT_EQ(b.mid(848, 16), QByteArray::fromHex("00000000ffff00000000000000000000"));
}

TEST(RegistrosNovos, FactorDefinitionJsonHasTraduzirSAndOpaqueBlack) {
    const CPontoCalculado f;
    conferirIdaEVolta(f);
    EXPECT_EQ(f.traduzir, 'S');
    EXPECT_EQ(f.paraBytes().at(221), 'S');
    EXPECT_EQ(f.paraBytes().at(322), '\0');
    const QJsonObject o = f.paraJson();
    conferirChaves(o, {{"id", 0},
                       {"nome", ""},
                       {"sequencia", 0},
                       {"tipoCalculo", 0},
                       {"tipo", 0},
                       {"cor", -16777216},
                       {"consideraDirecaoX", false},
                       {"consideraDirecaoY", false},
                       {"consideraDirecaoZ", false},
                       {"inverterSinal", false},
                       {"desvio", QJsonObject{{"x", 0}, {"y", 0}, {"z", 0}}},
                       {"posicaoImpressao", 0},
                       {"ponto1", 0},
                       {"ponto2", 0},
                       {"ponto3", 0},
                       {"ponto4", 0},
                       {"fator1", 0},
                       {"fator2", 0},
                       {"fator3", 0},
                       {"fator4", 0},
                       {"ponto1reta1", 0},
                       {"ponto1reta2", 0},
                       {"ponto2reta1", 0},
                       {"ponto2reta2", 0},
                       {"parametro1", 0},
                       {"parametro2", 0},
                       {"espessura", 0},
                       {"estilo", 0},
                       {"vertical", false},
                       {"texto", ""},
                       {"argb", 0},
                       {"traduzir", 83},
                       {"nomeeng", ""},
                       {"nomeesp", ""}});
    EXPECT_EQ(o.size(), 34);
}

TEST(RegistrosNovos, CaseHeaderJsonHasEveryKeyEmptyOrZero) {
    const RegistroCaso r;
    conferirIdaEVolta(r);
    EXPECT_EQ(r.paraBytes(), QByteArray(static_cast<int>(RegistroCaso::TAMANHO), '\0'));
    const QJsonObject o = r.paraJson();
    conferirChaves(o, {{"nome", ""},
                       {"angx", 0},
                       {"angy", 0},
                       {"angz", 0},
                       {"paciente", ""},
                       {"dataNasc", ""},
                       {"sexo", ""},
                       {"indicacao", ""},
                       {"dataAtend", ""},
                       {"idRaca", 0},
                       {"seqAtend", 0},
                       {"aparelho", ""},
                       {"centrox", 0},
                       {"centroy", 0},
                       {"centroz", 0},
                       {"clinica", ""},
                       {"idclinica", ""},
                       {"uuid", ""}});
    EXPECT_EQ(o.size(), 18);
}

TEST(RegistrosNovos, NewPhaseJson) {
    const CFases f;
    const QJsonObject o = f.paraJson();
    conferirChaves(o, {{"numero", 0},
                       {"mostrar", true},
                       {"descricao", ""},
                       {"ordem", 0},
                       {"ferramentaPadrao", 0},
                       {"cor", 0},
                       {"ajuda", ""},
                       {"anotacao", ""},
                       {"icone", ""},
                       {"concluido", false},
                       {"destacar", false},
                       {"tipoElemento", 0},
                       {"elemento", 0},
                       {"tipoImagem", 0},
                       {"relatorio", 0},
                       {"indexPosicao", -1},
                       {"pai", 0},
                       {"arquivo", ""},
                       {"atores", QJsonArray()},
                       {"posicao", QJsonValue(QJsonValue::Null)},
                       {"variaveis", "Nada=0"},
                       {"achado", ""},
                       {"regiao", ""}});
    EXPECT_EQ(o.size(), 23);
}

TEST(RegistrosNovos, DetailRowRoundTripsByteForByte) {
    RelatorioDetalhe d;
    conferirIdaEVolta(d);
    d.fator = 9;
    ozra::binario::definirCampo(d.texto, QString::fromUtf8("Fator \xc3\xa7 <&>"), ozra::binario::Codificacao::Utf8);
    d.formatacao.setFonte("DejaVu Sans");
    d.mostraNomePonto = true;
    conferirIdaEVolta(d);
}
