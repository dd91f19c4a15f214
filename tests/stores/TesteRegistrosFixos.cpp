// The fixed records of the analysis protocol and the case header: files
// made from the documented layouts read into the right fields and write
// back byte for byte; texts keep their encoding and are cut on character
// boundaries; short files fill only what they hold.
#include "stores/CPontoCalculado.h"
#include "stores/FatorNormalidade.h"
#include "stores/Ponto.h"
#include "stores/RegistroCaso.h"
#include "stores/RelatorioDetalhe.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CamposFixos.h"
#include "support/AmbienteTeste.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using ozra::binario::Codificacao;
using ozra::binario::textoCampo;

namespace {
QByteArray dado(const char* nome) {
    return ozra::teste::lerArquivo(QStringLiteral(OZRA_TEST_DATA_DIR "/") + QLatin1String(nome));
}
QString u(const char* s) {
    return QString::fromUtf8(s);
}

template <class R>
R lerRegistro(const QByteArray& dados) {
    R r;
    r.lerBytes(dados.constData(), static_cast<std::size_t>(dados.size()));
    return r;
}
}  // namespace

TEST(RegistrosFixos, LandmarkPointFixture) {
    const QByteArray arquivo = dado("ponto.pto");
    ASSERT_EQ(arquivo.size(), 928);
    const Ponto p = lerRegistro<Ponto>(arquivo);
    EXPECT_EQ(p.id, 42);
    EXPECT_EQ(textoCampo(p.nome, Codificacao::Utf8), u("Sela T\xc3\xbarcica"));
    EXPECT_EQ(textoCampo(p.sigla, Codificacao::Utf8), u("S"));
    EXPECT_EQ(textoCampo(p.descricao, Codificacao::Utf8), u("Centro da sela t\xc3\xbarcica <&> \"aspas\""));
    EXPECT_EQ(p.sequencia, 3);
    EXPECT_DOUBLE_EQ(p.x, 10.5);
    EXPECT_DOUBLE_EQ(p.y, -20.25);
    EXPECT_DOUBLE_EQ(p.z, 30.125);
    EXPECT_EQ(textoCampo(p.filtro2, Codificacao::Utf8), u("\xc3\x93sseo"));
    EXPECT_EQ(p.tipo, 1);
    EXPECT_EQ(textoCampo(p.ferramenta, Codificacao::Utf8), u("Linha Paralela Mov"));
    EXPECT_EQ(p.pontoF1, 11);
    EXPECT_EQ(p.pontoF6, 16);
    EXPECT_DOUBLE_EQ(p.desvioFerramenta1.x, 0.5);
    EXPECT_DOUBLE_EQ(p.desvioFerramenta4.y, -3.25);
    EXPECT_DOUBLE_EQ(p.desvioFerramenta6.z, 50.0);
    EXPECT_EQ(p.cor.paraQColor(), QColor(255, 128, 0));
    EXPECT_DOUBLE_EQ(p.aux1, 1.5);
    EXPECT_DOUBLE_EQ(p.aux2, 2.5);
    EXPECT_EQ(p.tipoCalculo, 7);
    EXPECT_EQ(p.grupo, 2);
    EXPECT_DOUBLE_EQ(p.aux3, 3.5);
    EXPECT_EQ(textoCampo(p.sz, Codificacao::Utf8), u("sz"));
    EXPECT_EQ(p.paraBytes(), arquivo);

    const QJsonObject o = p.paraJson();
    EXPECT_EQ(o.value("nome").toString(), u("Sela T\xc3\xbarcica"));
    EXPECT_EQ(o.value("cor").toInt(), static_cast<int>(0xffff8000u));
    EXPECT_EQ(o.value("pontoF3").toInt(), 13);
    EXPECT_DOUBLE_EQ(o.value("desvioFerramenta2").toObject().value("x").toDouble(), 1.5);
    EXPECT_EQ(gruposPonto(), QStringList({"SEG", "4qjx", "cef"}));
}

TEST(RegistrosFixos, FactorDefinitionFixture) {
    const QByteArray arquivo = dado("fator.ftr");
    ASSERT_EQ(arquivo.size(), 728);
    const CPontoCalculado f = lerRegistro<CPontoCalculado>(arquivo);
    EXPECT_EQ(f.id, 7);
    EXPECT_EQ(f.textoNome(), u("\xc3\x82ngulo SNA"));
    EXPECT_EQ(f.sequencia, 4);
    EXPECT_EQ(f.tipoCalculo, 29);
    EXPECT_EQ(f.tipo, 1);
    EXPECT_EQ(f.cor.paraQColor(), QColor(10, 20, 30, 200));
    EXPECT_TRUE(f.consideraDirecaoX);
    EXPECT_FALSE(f.consideraDirecaoY);
    EXPECT_TRUE(f.inverterSinal);
    EXPECT_DOUBLE_EQ(f.desvio.z, -2.5);
    EXPECT_EQ(f.posicaoImpressao, 9);
    EXPECT_EQ(f.ponto1, 101);
    EXPECT_EQ(f.ponto4, 104);
    EXPECT_EQ(f.fator1, 201);
    EXPECT_EQ(f.fator4, 204);
    EXPECT_EQ(f.ponto1reta1, 301);
    EXPECT_EQ(f.ponto1reta2, 302);
    EXPECT_EQ(f.ponto2reta1, 303);
    EXPECT_EQ(f.ponto2reta2, 304);
    EXPECT_DOUBLE_EQ(f.parametro1, 90.0);
    EXPECT_DOUBLE_EQ(f.parametro2, -1.25);
    EXPECT_EQ(f.espessura, 2);
    EXPECT_EQ(f.estilo, 3);
    EXPECT_TRUE(f.vertical);
    EXPECT_EQ(textoCampo(f.texto, Codificacao::Utf8), u("graus"));
    EXPECT_EQ(f.argb, 0x11223344);
    EXPECT_TRUE(f.consideraDirecaoZ);
    EXPECT_EQ(f.traduzir, 'S');
    EXPECT_EQ(textoCampo(f.nomeeng, Codificacao::Utf8), u("SNA Angle"));
    EXPECT_EQ(textoCampo(f.nomeesp, Codificacao::Utf8), u("\xc3\x81ngulo SNA"));
    EXPECT_EQ(f.paraBytes(), arquivo);

    const QJsonObject o = f.paraJson();
    EXPECT_EQ(o.value("argb").toInt(), 0x11223344);
    EXPECT_EQ(o.value("cor").toInt(), static_cast<int>(0xc80a141eu));
    EXPECT_TRUE(o.value("consideraDirecaoZ").toBool());
    EXPECT_EQ(o.value("ponto2reta1").toInt(), 303);
    EXPECT_EQ(o.value("nomeesp").toString(), u("\xc3\x81ngulo SNA"));
}

TEST(RegistrosFixos, NormalRangeFixtureAndNewRecord) {
    const QByteArray arquivo = dado("normalidade.ftn");
    ASSERT_EQ(arquivo.size(), 1120);
    const FatorNormalidade n = lerRegistro<FatorNormalidade>(arquivo);
    EXPECT_EQ(n.id, 5);
    EXPECT_EQ(n.fator, 7);
    EXPECT_TRUE(n.mesmoSexo('F'));
    EXPECT_FALSE(n.mesmoSexo('M'));
    EXPECT_EQ(n.tabela, 1);
    EXPECT_EQ(n.raca, 3);
    EXPECT_EQ(n.cor.paraQColor(), QColor(0, 255, 0));
    EXPECT_EQ(textoCampo(n.descricao, Codificacao::Utf8), u("Faixa de 12 a 15 anos"));
    EXPECT_DOUBLE_EQ(n.idadeInicio, 12);
    EXPECT_DOUBLE_EQ(n.idadeFim, 15);
    EXPECT_DOUBLE_EQ(n.valorInicio, 80.5);
    EXPECT_DOUBLE_EQ(n.valorFim, 84.5);
    EXPECT_EQ(textoCampo(n.variacao, Codificacao::Utf8), u("\xc2\xb1"
                                                           "2"));
    EXPECT_EQ(textoCampo(n.normal, Codificacao::Utf8), u("82"));
    EXPECT_EQ(n.codigo, 99);
    EXPECT_EQ(n.paraBytes(), arquivo);

    const FatorNormalidade novo;
    EXPECT_TRUE(novo.mesmoSexo('M'));
    EXPECT_STREQ(novo.sexo, "M");
    EXPECT_FALSE(novo.cor.paraQColor().isValid());
    FatorNormalidade lido;
    lido.deBytes(novo.paraBytes().constData());
    EXPECT_EQ(lido.paraBytes(), novo.paraBytes());
}

TEST(RegistrosFixos, DetailRowFixtureAndNewRecord) {
    const QByteArray arquivo = dado("detalhe.bin");
    ASSERT_EQ(arquivo.size(), 752);
    RelatorioDetalhe d = lerRegistro<RelatorioDetalhe>(arquivo);
    EXPECT_EQ(d.fator, 7);
    EXPECT_EQ(d.tipo, 1);
    EXPECT_EQ(textoCampo(d.texto, Codificacao::Utf8), u("SNA (Steiner)"));
    EXPECT_EQ(d.formatacao.textoFonte(), u("Times New Roman"));
    EXPECT_DOUBLE_EQ(d.formatacao.tamanho, 10.5);
    EXPECT_EQ(d.ponto, 42);
    EXPECT_TRUE(d.mostraNomePonto);
    EXPECT_EQ(d.paraBytes(), arquivo);
    const QJsonObject o = d.paraJson();
    EXPECT_FALSE(o.contains("texto"));
    EXPECT_EQ(o.value("formatacao").toObject().value("fonte").toString(), u("Times New Roman"));

    const RelatorioDetalhe novo;
    EXPECT_EQ(novo.definicaoCache, nullptr);
    const QJsonObject n = novo.paraJson();
    EXPECT_EQ(n.size(), 5);
    EXPECT_EQ(n.value("fator").toInt(-1), 0);
    EXPECT_EQ(n.value("tipo").toInt(-1), 0);
    EXPECT_EQ(n.value("ponto").toInt(-1), 0);
    EXPECT_FALSE(n.value("mostraNomePonto").toBool(true));
    const QJsonObject fmt = n.value("formatacao").toObject();
    EXPECT_EQ(fmt.value("fonte").toString(), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(fmt.value("tamanho").toDouble(), 8.25);
    EXPECT_EQ(fmt.size(), 2);
    EXPECT_EQ(novo.paraBytes().mid(208, 6), QByteArray("Arial\0", 6));
}

TEST(RegistrosFixos, CaseHeaderFixtureKeepsLatin1Texts) {
    const QByteArray arquivo = dado("caso.bin");
    ASSERT_EQ(arquivo.size(), 584);
    const RegistroCaso c = lerRegistro<RegistroCaso>(arquivo);
    EXPECT_EQ(RegistroCaso::texto(c.nome), u("Caso 2020"));
    EXPECT_DOUBLE_EQ(c.angx, 1.5);
    EXPECT_DOUBLE_EQ(c.angy, -2.5);
    EXPECT_DOUBLE_EQ(c.angz, 3.25);
    EXPECT_EQ(RegistroCaso::texto(c.paciente), u("Jo\xc3\xa3o Concei\xc3\xa7\xc3\xa3o"));
    EXPECT_EQ(RegistroCaso::texto(c.dataNasc), u("01/02/1980"));
    EXPECT_EQ(c.sexo, 'F');
    EXPECT_EQ(RegistroCaso::texto(c.indicacao), u("Dr. A\xc3\xa7ores"));
    EXPECT_EQ(RegistroCaso::texto(c.dataAtend), u("31/12/2020"));
    EXPECT_EQ(c.idRaca, 2);
    EXPECT_EQ(c.seqAtend, 1234);
    EXPECT_EQ(RegistroCaso::texto(c.aparelho), u("Tom\xc3\xb3grafo X"));
    EXPECT_DOUBLE_EQ(c.centrox, 100.25);
    EXPECT_DOUBLE_EQ(c.centroz, 300.75);
    EXPECT_EQ(RegistroCaso::texto(c.clinica), u("Cl\xc3\xadnica Sorriso"));
    EXPECT_EQ(RegistroCaso::texto(c.idclinica), u("12345678"));
    EXPECT_EQ(RegistroCaso::texto(c.uuid), u("0f8fad5b-d9cb-469f-a165-70867728950e"));
    EXPECT_EQ(c.paraBytes(), arquivo);

    const QJsonObject o = c.paraJson();
    EXPECT_EQ(o.value("paciente").toString(), u("Jo\xc3\xa3o Concei\xc3\xa7\xc3\xa3o"));
    EXPECT_EQ(o.value("sexo").toString(), u("F"));
    EXPECT_EQ(o.value("seqAtend").toInt(), 1234);
    EXPECT_TRUE(o.value("idRaca").isDouble());
    EXPECT_DOUBLE_EQ(o.value("centroy").toDouble(), 200.5);
    EXPECT_EQ(o.value("clinica").toString(), u("Cl\xc3\xadnica Sorriso"));
    EXPECT_FALSE(o.contains("textoExtra"));

    RegistroCaso limpo = c;
    EXPECT_EQ(limpo.limpar(), &limpo);
    EXPECT_EQ(limpo.paraBytes(), QByteArray(584, '\0'));
}

TEST(RegistrosFixos, CaseHeaderNameAndDate) {
    RegistroCaso c;
    c.setNome(QString(60, QLatin1Char('a')));
    EXPECT_EQ(RegistroCaso::texto(c.paciente), QString(49, QLatin1Char('a')));
    EXPECT_EQ(c.paciente[49], '\0');
    c.setNome(u("Jos\xc3\xa9 \"<&>\""));
    RegistroCaso lido;
    lido.deBytes(c.paraBytes().constData());
    EXPECT_EQ(RegistroCaso::texto(lido.paciente), u("Jos\xc3\xa9 \"<&>\""));

    configuracaoGlobal()->formatoData = QStringLiteral("yyyy-MM-dd");
    const struct {
        const char* data;
        const char* esperado;
    } casos[] = {
        {"31/12/2020", "2020-12-31"}, {"", ""},           {"2020-12-31", ""}, {"31/02/2020", ""},
        {"29/02/2024", "2024-02-29"}, {"3a/12/2020", ""}, {"31.12.2020", ""},
    };
    for (const auto& caso : casos) {
        RegistroCaso::definirTexto(c.dataAtend, u(caso.data));
        EXPECT_EQ(c.dataFormatada(), u(caso.esperado)) << caso.data;
    }
}

TEST(RegistrosFixos, ShortFilesFillOnlyWhatTheyHold) {
    const QByteArray arquivo = dado("fator.ftr");
    const CPontoCalculado f = lerRegistro<CPontoCalculado>(arquivo.left(64));
    EXPECT_EQ(f.id, 7);
    EXPECT_EQ(f.tipoCalculo, 29);
    EXPECT_EQ(f.tipo, 0);        // at 64: not in the file
    EXPECT_EQ(f.traduzir, 'S');  // the initial value stays
    EXPECT_FALSE(f.cor.paraQColor().isValid());

    const Ponto p = lerRegistro<Ponto>(dado("ponto.pto").left(10));
    EXPECT_EQ(p.id, 42);
    EXPECT_EQ(textoCampo(p.nome, Codificacao::Utf8), u("Sela T"));  // bytes 4..9; the rest is beyond the file
    EXPECT_EQ(p.sequencia, 0);
}

TEST(RegistrosFixos, LongUtf8TextsAreCutOnCharacterBoundaries) {
    Ponto p;
    // 9 characters of 2 bytes = 18 bytes; the 10-byte sigla holds 9 bytes:
    // 4 whole characters.
    ozra::binario::definirCampo(p.sigla, u("\xc3\xa7\xc3\xa7\xc3\xa7\xc3\xa7\xc3\xa7\xc3\xa7\xc3\xa7\xc3\xa7\xc3\xa7"),
                                Codificacao::Utf8);
    Ponto lido;
    lido.deBytes(p.paraBytes().constData());
    EXPECT_EQ(textoCampo(lido.sigla, Codificacao::Utf8), u("\xc3\xa7\xc3\xa7\xc3\xa7\xc3\xa7"));
    EXPECT_EQ(lido.paraBytes(), p.paraBytes());
    // "Movable Parallel Line" (21 bytes) in the 20-byte tool field.
    ozra::binario::definirCampo(p.ferramenta, u("Movable Parallel Line"), Codificacao::Utf8);
    EXPECT_EQ(textoCampo(p.ferramenta, Codificacao::Utf8), u("Movable Parallel Li"));
}

TEST(RegistrosFixos, FactorUnitByCalculationType) {
    const struct {
        int tipo, outro;
        const char* esperado;
    } casos[] = {
        {7, 0, " \xc2\xb0"},  {8, 0, " \xc2\xb0"}, {29, 0, " \xc2\xb0"}, {34, 0, " \xc2\xb0"},
        {39, 0, " \xc2\xb0"}, {12, 0, " %"},       {11, 0, " mm"},       {35, 0, " mm"},
        {36, 0, " mm"},       {0, 0, " mm"},       {5, 31, " \xc2\xb0"}, {12, 7, " %"},
    };
    for (const auto& c : casos) {
        CPontoCalculado f, o;
        f.tipoCalculo = c.tipo;
        o.tipoCalculo = c.outro;
        EXPECT_EQ(CPontoCalculado::unidade(&f, c.outro ? &o : nullptr), u(c.esperado)) << c.tipo << "/" << c.outro;
    }
}

TEST(RegistrosFixos, ColourFieldKeepsItsModelAndComponents) {
    const QColor cores[] = {QColor(), QColor(1, 2, 3), QColor::fromHsv(200, 100, 50, 128),
                            QColor::fromCmyk(10, 20, 30, 40), QColor::fromHsl(300, 80, 120)};
    for (const QColor& c : cores) {
        const CorBinaria b = CorBinaria::deQColor(c);
        char imagem[16];
        b.gravar(imagem, 0);
        const CorBinaria lida = CorBinaria::ler(imagem, 0);
        EXPECT_EQ(lida.paraQColor(), c) << c.name().toStdString();
        EXPECT_EQ(CorBinaria::deQColor(lida.paraQColor()).modelo, b.modelo);
        EXPECT_EQ(lida.argb(), static_cast<std::int32_t>(c.rgba()));
    }
    EXPECT_EQ(CorBinaria().argb(), -16777216);
}
