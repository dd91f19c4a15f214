/*
 * Writes binary images of factors and normal ranges into the test data folder, loads them through
 * the two table models and checks what the models list, find, copy and export. The image builders
 * place each value at a fixed offset, so the readers are tested against bytes and not against the
 * program's own writer. Models read the folder when they are constructed, so a test must write its
 * files first. Loaded records are shared through an arena for each record kind, and the lists hold
 * plain pointers that stay good while some store of that kind lives. The last tests cover the JSON
 * export of both stores together and the lifetime of the arena's records.
 */
#include "ApoioArmazens.h"

#include "stores/ArenaRegistros.h"
#include "stores/CFatoresNormalidadePST.h"
#include "stores/CFatoresPST.h"
#include "stores/ListaRegistros.h"
#include "stores/RelatorioDetalhe.h"

#include "app/CamposFixos.h"

#include <QJsonDocument>

using namespace ozra::teste;
using ozra::binario::Codificacao;

namespace {
// Holds the values a test wants in a factor image. An array given as {} is all zeros, so a case
// spells out just the references it needs.
struct DadosFator {
    int id;
    const char* nome;
    int tipoCalculo;
    std::array<int, 4> pontos;
    std::array<int, 4> fatores;
};

/// A factor file image laid out from the record table.
QByteArray imagemFator(const DadosFator& d) {
    // Starts from zeros so that each field not set below reads as 0. One record takes 728 bytes, a
    // size the copy test relies on.
    QByteArray b = imagemZerada(728);
    poeI32(b, 0, d.id);
    poeTexto(b, 4, d.nome);
    poeI32(b, 60, d.tipoCalculo);
    poe<std::uint16_t>(b, 72, 0xffff);
    // The two arrays lie next to each other: points at 116, 120, 124 and 128, factors at 132, 136,
    // 140 and 144. The next field starts at 148, which one test patches by hand.
    for (int i = 0; i < 4; ++i) {
        poeI32(b, 116 + 4 * i, d.pontos[static_cast<size_t>(i)]);
        poeI32(b, 132 + 4 * i, d.fatores[static_cast<size_t>(i)]);
    }
    b[220] = 1;  // consideraDirecaoZ
    b[221] = 'S';
    return b;
}

// Holds the values for a range image. Members follow the order of their offsets in the record, so
// variacao comes before normal although the table shows them the other way round.
struct DadosFaixa {
    int id;
    int fator;
    const char* sexo;
    int tabela;
    int raca;
    const char* descricao;
    double idadeInicio, idadeFim, valorInicio, valorFim;
    const char* variacao;
    const char* normal;
};

// Texts have to fit the room before the next field: sexo has 12 bytes from 8, descricao 500 bytes
// from 44 and variacao 20 bytes from 576.
QByteArray imagemFaixa(const DadosFaixa& d) {
    QByteArray b = imagemZerada(1120);
    poeI32(b, 0, d.id);
    poeI32(b, 4, d.fator);
    poeTexto(b, 8, d.sexo);
    poeI32(b, 20, d.tabela);
    poeI32(b, 24, d.raca);
    poe<std::uint16_t>(b, 32, 0xffff);
    poeTexto(b, 44, d.descricao);
    poeF64(b, 544, d.idadeInicio);
    poeF64(b, 552, d.idadeFim);
    poeF64(b, 560, d.valorInicio);
    poeF64(b, 568, d.valorFim);
    poeTexto(b, 576, d.variacao);
    poeTexto(b, 596, d.normal);
    return b;
}

// Names each file after its id for convenience. The store takes the id from the record, as a test
// with a file called qualquer.ftr shows, but the name still decides the listing order.
void gravarFatores(const QList<DadosFator>& l) {
    for (const auto& d : l) gravarArquivo(emDados(QStringLiteral("Fatores/%1.ftr").arg(d.id)), imagemFator(d));
}
void gravarFaixas(const QList<DadosFaixa>& l) {
    for (const auto& d : l)
        gravarArquivo(emDados(QStringLiteral("FatoresNormalidade/%1.ftn").arg(d.id)), imagemFaixa(d));
}

// Reduces a list of record pointers to its ids, so that content and order can be compared in one
// step and a failure prints numbers rather than addresses.
template <class L>
QList<int> ids(const L& l) {
    QList<int> r;
    for (const auto* x : l) r << x->id;
    return r;
}

// Chosen so that the rules show: the types are out of order and 5 occurs twice, two names contain
// "sn" in different case, and the name "Comprimento 7" contains the id of another factor.
const QList<DadosFator> kFatores = {
    {7, "Angulo SNA", 29, {1, 2, 3, 0}, {0, 0, 0, 0}},
    {3, "Comprimento 7", 5, {4, 0, 0, 0}, {0, 0, 0, 0}},
    {10, "sn-GoGn", 7, {0, 0, 0, 0}, {7, 3, 0, 0}},
    {12, "Eixo Y", 5, {5, 6, 0, 0}, {0, 0, 0, 0}},
};
}  // namespace

TEST(CFatoresPST, LoadsSortedByCalculationTypeAndNumbersAfterTheLargest) {
    CFatoresPST vazio;
    EXPECT_EQ(vazio.rowCount(), 0);
    // With no records the numbering starts at 1.
    EXPECT_EQ(vazio.proximoId(), 1);
    gravarFatores(kFatores);
    CFatoresPST m;
    ASSERT_EQ(m.rowCount(), 4);
    QList<int> tipos;
    for (const auto* f : m.lista) tipos << f->tipoCalculo;
    // Compares the types and not the ids, which leaves the order of the two factors of type 5
    // open.
    EXPECT_EQ(tipos, QList<int>({5, 5, 7, 29}));
    EXPECT_EQ(m.proximoId(), 13);
}

TEST(CFatoresPST, NextIdAfterThreeAndTenIsEleven) {
    gravarFatores({{3, "a", 0, {}, {}}});
    // The file name says nothing about the id, so the 10 must come from the record for the next id
    // to be 11.
    gravarArquivo(emDados(QStringLiteral("Fatores/qualquer.ftr")), imagemFator({10, "b", 0, {}, {}}));
    CFatoresPST m;
    EXPECT_EQ(m.proximoId(), 11);
    CFatoresPST outroEditor;
    // An id counts as taken once it is handed out, even though no record with 11 has been saved.
    // Without that, two open editors would create factors with the same id.
    EXPECT_EQ(outroEditor.proximoId(), 12) << "not the id the first editor holds";
}

// A number is matched against the id alone, so "7" finds factor 7 and not "Comprimento 7". Other
// text is matched inside the name in any case, and an empty text lists everything. Results keep
// the listing order of the file names, where "10" sorts before "3", and not the order by type that
// loading gives.
TEST(CFatoresPST, SearchByIdOrByNameInAnyCase) {
    gravarFatores(kFatores);
    CFatoresPST m;
    const struct {
        const char* texto;
        QList<int> esperado;  // listing order: 10, 12, 3, 7
    } casos[] = {
        {"7", {7}}, {"sn", {10, 7}}, {"SN", {10, 7}}, {"", {10, 12, 3, 7}}, {"eixo", {12}}, {"99", {}},
    };
    for (const auto& c : casos) {
        // The same model serves every case, so a search must start from the full set again: the
        // empty text after "SN" brings back all four.
        m.pesquisar(QString::fromUtf8(c.texto));
        EXPECT_EQ(ids(m.lista), c.esperado) << c.texto;
    }
}

TEST(CFatoresPST, ReadingCorrectsOldAndNegativeReferences) {
    // Cuts the image from 728 to 600 bytes. The flag at 220 is still present and set, as the
    // assertion below confirms, so it is the file's length that turns it off.
    QByteArray curto = imagemFator({1, "Curto", 0, {}, {}}).left(600);
    gravarArquivo(emDados(QStringLiteral("Fatores/1.ftr")), curto);
    // The negative references become 0 and the others stay: points 1, -1, 0, -5 read as 1, 0, 0, 0
    // and factors -2, 4 as 0, 4.
    QByteArray negativo = imagemFator({2, "Negativo", 0, {1, -1, 0, -5}, {-2, 4, 0, 0}});
    poeI32(negativo, 148, -1);  // ponto1reta1 stays as read
    gravarArquivo(emDados(QStringLiteral("Fatores/2.ftr")), negativo);
    gravarArquivo(emDados(QStringLiteral("Fatores/3.ftr")), imagemFator({3, "Inteiro", 0, {}, {}}));
    ASSERT_EQ(static_cast<unsigned char>(curto.at(220)), 1);

    // A factor read this way belongs to the caller, which frees it here.
    std::unique_ptr<CPontoCalculado> a(CFatoresPST::lerFator(QStringLiteral("1.ftr"), true));
    EXPECT_FALSE(a->consideraDirecaoZ) << "a file of 600 bytes predates the flag";
    std::unique_ptr<CPontoCalculado> b(CFatoresPST::lerFator(QStringLiteral("2.ftr"), true));
    EXPECT_EQ(b->ponto1, 1);
    EXPECT_EQ(b->ponto2, 0);
    EXPECT_EQ(b->ponto4, 0);
    EXPECT_EQ(b->fator1, 0);
    EXPECT_EQ(b->fator2, 4);
    EXPECT_EQ(b->ponto1reta1, -1);
    EXPECT_TRUE(b->consideraDirecaoZ);
    CFatoresPST m;
    for (const auto* f : m.lista) EXPECT_GE(f->ponto2, 0) << "loading corrects too";
}

TEST(CFatoresPST, CellsHeadersNameLookUpAndJson) {
    gravarFatores(kFatores);
    CFatoresPST m;
    // Narrows the model to one factor so that row 0 is known in the checks below.
    m.pesquisar(QStringLiteral("3"));
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.columnCount(), 5);
    EXPECT_EQ(m.data(m.index(0, 0)), QVariant(3));
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), QStringLiteral("Comprimento 7"));
    EXPECT_EQ(m.data(m.index(0, 2)), QVariant(5));
    // The four point references share one cell, separated by blanks, and the four factor
    // references share the next.
    EXPECT_EQ(m.data(m.index(0, 3)).toString(), QStringLiteral("4 0 0 0"));
    EXPECT_EQ(m.data(m.index(0, 4)).toString(), QStringLiteral("0 0 0 0"));
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Calculo"));
    // Columns 3 and 4 carry data, yet column 3 has no header text.
    EXPECT_FALSE(m.headerData(3, Qt::Horizontal).isValid());
    EXPECT_EQ(m.buscarPorNome(QStringLiteral("Comprimento 7")), m.lista.at(0));
    // A failed name look-up gives a new empty record instead of null, and the caller has to free
    // it. A hit is the listed record itself and must not be freed, so callers need to tell the two
    // apart.
    std::unique_ptr<CPontoCalculado> ausente(m.buscarPorNome(QStringLiteral("comprimento 7")));
    EXPECT_EQ(ausente->id, 0) << "the name look-up is exact";
    EXPECT_FALSE(m.lista.contains(ausente.get()));
    const QJsonArray j = m.paraJson();
    ASSERT_EQ(j.size(), 1);
    EXPECT_EQ(j.at(0).toObject().value("ponto1").toInt(), 4);
}

TEST(CFatoresPST, PerCaseCopyRoundTripsWithoutCorrections) {
    gravarFatores(kFatores);
    CFatoresPST m;
    QByteArray cru = imagemFator({20, "Cru", 1, {-1, 0, 0, 0}, {}});
    // Puts a raw negative reference straight into a listed record, past the correction that
    // reading from the data folder makes.
    m.lista.at(0)->lerBytes(cru.constData(), 728);
    const QString copia = pastaPessoal() + QStringLiteral("/fatores.dat");
    ASSERT_TRUE(m.salvarArquivo(copia));
    // The copy is a 4-byte count followed by whole records, here 4 + 4 * 728 = 2916 bytes.
    EXPECT_EQ(lerArquivo(copia).size(), 4 + 4 * 728);
    CFatoresPST outro;
    // Empties the list filled from the folder, so that what follows can come from the copy alone.
    outro.lista.clear();
    ASSERT_TRUE(outro.carregarArquivo(copia));
    ASSERT_EQ(outro.rowCount(), 4);
    EXPECT_EQ(outro.lista.at(0)->ponto1, -1) << "the copy is taken as it stands";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(outro.lista.at(i)->paraBytes(), m.lista.at(i)->paraBytes());
    // The count promises three records but two follow; the load succeeds with those two. They stay
    // in file order, 7 before 3, though their types 29 and 5 would sort the other way.
    gravarArquivo(copia, i32(3) + imagemFator(kFatores[0]) + imagemFator(kFatores[1]));
    ASSERT_TRUE(outro.carregarArquivo(copia));
    EXPECT_EQ(ids(outro.lista), QList<int>({7, 3}));
    EXPECT_FALSE(outro.carregarArquivo(pastaPessoal() + QStringLiteral("/nao.dat")));
    // The failed load of a file that does not exist leaves the earlier two rows in place.
    EXPECT_EQ(outro.rowCount(), 2);
}

TEST(CFatoresPST, DetailRowFindsItsFactor) {
    gravarFatores(kFatores);
    CFatoresPST estudo;
    RelatorioDetalhe linha;
    linha.fator = 12;
    CPontoCalculado* doze = buscarPorIdLista(estudo.lista, 12);
    ASSERT_NE(doze, nullptr);
    // With a study given, the factor comes from its own list and the row remembers the pointer.
    EXPECT_EQ(CFatoresPST::fatorDoDetalhe(linha, &estudo), doze);
    EXPECT_EQ(linha.definicaoCache, doze) << "cached";
    RelatorioDetalhe ausente;
    ausente.fator = 99;
    // An unknown factor gives null when a study is given, but an empty record with id 0 when the
    // factor is read from the folder, so callers must expect both forms.
    EXPECT_EQ(CFatoresPST::fatorDoDetalhe(ausente, &estudo), nullptr);
    RelatorioDetalhe semEstudo;
    semEstudo.fator = 10;
    // Without a study the factor is read from its file in the data folder, named after the id.
    CPontoCalculado* lido = CFatoresPST::fatorDoDetalhe(semEstudo, nullptr);
    ASSERT_NE(lido, nullptr);
    EXPECT_EQ(lido->id, 10);
    EXPECT_EQ(lido->textoNome(), QStringLiteral("sn-GoGn"));
    RelatorioDetalhe semArquivo;
    semArquivo.fator = 55;
    EXPECT_EQ(CFatoresPST::fatorDoDetalhe(semArquivo, nullptr)->id, 0);
}

// Rows are counted from listaFiltrada, so seven loaded records still show none until a filter or
// selection runs.
TEST(CFatoresNormalidadePST, ShowsNoRowsUntilSelectedAndFiltersForACase) {
    // The reference is factor 3, sex male, table 0, race 1. Records 5, 6, 8 and 2 each differ from
    // it in one field, so each criterion has a record that it alone must reject.
    gravarFaixas({
        {9, 3, "Masculino", 0, 1, "nove", 0, 0, 0, 0, "", ""},
        {4, 3, "M", 0, 1, "quatro", 0, 0, 0, 0, "", ""},
        {7, 3, "Masculino", 0, 1, "sete", 0, 0, 0, 0, "", ""},
        {5, 3, "Feminino", 0, 1, "feminino", 0, 0, 0, 0, "", ""},
        {6, 3, "Masculino", 1, 1, "michigan", 0, 0, 0, 0, "", ""},
        {8, 3, "Masculino", 0, 2, "outra raca", 0, 0, 0, 0, "", ""},
        {2, 4, "Masculino", 0, 1, "outro fator", 0, 0, 0, 0, "", ""},
    });
    CFatoresNormalidadePST m;
    EXPECT_EQ(m.lista.size(), 7);
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.columnCount(), 6);
    const struct {
        const char* sexo;
        int tabela;
        QList<int> esperado;
    } casos[] = {
        {"M", 0, {4, 7, 9}}, {"Masculino", 0, {4, 7, 9}}, {"Feminino", 0, {5}}, {"M", 1, {6}}, {"", 0, {}},
    };
    for (const auto& c : casos) {
        // "M" and "Masculino" count as the same sex on both sides: record 4 stores the short form,
        // 7 and 9 the long one, and either query finds the three. An empty sex matches nothing.
        m.filtrar(3, 1, QString::fromUtf8(c.sexo), c.tabela);
        EXPECT_EQ(ids(m.listaFiltrada), c.esperado) << c.sexo << c.tabela;
        EXPECT_EQ(m.rowCount(), c.esperado.size());
    }
}

// The file that sorts first holds the larger id, so the result 7, 4 follows the files and not the
// ids. Sex, table and race differ between the two and play no part in this selection.
TEST(CFatoresNormalidadePST, FactorSelectionKeepsTheLoadingOrder) {
    gravarArquivo(emDados(QStringLiteral("FatoresNormalidade/a.ftn")),
                  imagemFaixa({7, 3, "M", 0, 0, "", 0, 0, 0, 0, "", ""}));
    gravarArquivo(emDados(QStringLiteral("FatoresNormalidade/b.ftn")),
                  imagemFaixa({4, 3, "F", 1, 2, "", 0, 0, 0, 0, "", ""}));
    CFatoresNormalidadePST m;
    m.selecionarFator(3);
    EXPECT_EQ(ids(m.listaFiltrada), QList<int>({7, 4}));
    // Selecting a factor without ranges empties the earlier selection instead of keeping it.
    m.selecionarFator(8);
    EXPECT_EQ(m.rowCount(), 0);
}

TEST(CFatoresNormalidadePST, CellsShowTheValuesAsPrintfG) {
    gravarFaixas({{1, 3, "M", 0, 0, "Adulto", 0, 0, 0.125, 1234567, "+-2", "82"}});
    CFatoresNormalidadePST m;
    m.selecionarFator(3);
    ASSERT_EQ(m.rowCount(), 1);
    // Six significant digits are kept: 0.125 fits unchanged, while 1234567 needs seven and turns
    // into 1.23457e+06.
    const QStringList esperado = {"1", "Adulto", "82", "+-2", "0.125", "1.23457e+06"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(m.data(m.index(0, c)).toString(), esperado.at(c)) << c;
    const QStringList cabecalhos = {"ID", "Descricao", "Normal", "Variacao", "V. Inicial", "V. Final"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(m.headerData(c, Qt::Horizontal).toString(), cabecalhos.at(c));
    EXPECT_FALSE(m.headerData(6, Qt::Horizontal).isValid());
}

TEST(CFatoresNormalidadePST, PerCaseCopyReplacesTheListAndLeavesTheSelection) {
    gravarFaixas({{1, 3, "M", 0, 0, "", 0, 0, 0, 0, "", ""}, {2, 3, "M", 0, 0, "", 0, 0, 0, 0, "", ""}});
    CFatoresNormalidadePST m;
    m.selecionarFator(3);
    // Copies the pointers and not the records, so the comparison after the reload checks for the
    // very same objects.
    const QList<FatorNormalidade*> antes = m.listaFiltrada;
    const QString copia = pastaPessoal() + QStringLiteral("/fatoresNormalidade.dat");
    ASSERT_TRUE(m.salvarArquivo(copia));
    // Appends 1000 of a record's 1120 bytes, an incomplete third record behind two whole ones.
    gravarArquivo(copia, lerArquivo(copia) + imagemFaixa({3, 3, "M", 0, 0, "", 0, 0, 0, 0, "", ""}).left(1000));
    ASSERT_TRUE(m.carregarArquivo(copia));
    EXPECT_EQ(ids(m.lista), QList<int>({1, 2})) << "the cut third record is not there";
    // Reloading replaces lista but does not refresh listaFiltrada, so the view goes on showing the
    // earlier records until the caller selects again.
    EXPECT_EQ(m.listaFiltrada, antes);
    EXPECT_EQ(m.listaFiltrada.at(0)->id, 1) << "the earlier records stay valid";
}

TEST(NormalidadesIA, ExportMatchesTheFormat) {
    gravarFatores({
        {1, "Angulo \"SNA\"", 7, {}, {}},
        {2, "Sem faixas", 8, {}, {}},
        {3, "Comprimento", 9, {}, {}},
    });
    // Line breaks, tabs, quotes and a non-ASCII letter have to be escaped or encoded for the JSON
    // to stay readable. The numbers mix whole, fractional, very large and very small values.
    // Factor 2 gets no range on purpose.
    gravarFaixas({
        {11, 1, "Masculino", 0, 0, "Adulto\r\nmasculino\tpadrao", 7.5, 18, 0, 1234567, "2", "82"},
        {12, 1, "Feminino", 0, 0, "Adulta \"jovem\"", 0.125, 100000, -3.25, 1e-05, "1,5", "80"},
        {13, 3, "M", 0, 0, "\xc3\x9anica", 10, 20, 45.5, 50, "+-2", "47"},
    });
    CFatoresPST fatores;
    CFatoresNormalidadePST normalidades;
    ASSERT_TRUE(exportarNormalidadesIA(fatores, normalidades));
    // Compares byte for byte, so the layout of the text counts as well as its meaning.
    EXPECT_EQ(lerArquivo(emDados(QStringLiteral("normalidades.json"))),
              lerArquivo(QStringLiteral(OZRA_TEST_DATA_DIR "/normalidades.json")));
    // The export selects the ranges factor by factor in the model it is given, which changes the
    // rows that model shows afterwards.
    EXPECT_EQ(ids(normalidades.listaFiltrada), QList<int>({13})) << "the last factor's ranges stay selected";
    // The text is a JSON array of {"nome", "normalidade"} (minus the tabs
    // the format puts in values' indentation, which JSON allows).
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(lerArquivo(emDados(QStringLiteral("normalidades.json"))), &erro);
    ASSERT_EQ(erro.error, QJsonParseError::NoError) << erro.errorString().toStdString();
    // Three factors give two entries, because the one without ranges is left out.
    ASSERT_EQ(doc.array().size(), 2);
    // The age is written as a JSON string and not as a number.
    EXPECT_EQ(doc.array().at(0).toObject().value("normalidade").toArray().at(1).toObject().value("idadeInicio"),
              QJsonValue(QStringLiteral("0.125")));
}

TEST(NormalidadesIA, WithoutRangesOnlyTheBracketsAreWritten) {
    const QByteArray vazio = lerArquivo(QStringLiteral(OZRA_TEST_DATA_DIR "/normalidades_vazio.json"));
    ASSERT_FALSE(vazio.isEmpty());
    // No record has been written yet, so nothing has created the folder the export writes into.
    QDir().mkpath(pastaDadosTeste());
    {
        CFatoresPST fatores;
        CFatoresNormalidadePST normalidades;
        ASSERT_TRUE(exportarNormalidadesIA(fatores, normalidades));
        EXPECT_EQ(lerArquivo(emDados(QStringLiteral("normalidades.json"))), vazio);
    }
    gravarFatores({{1, "Sem faixas", 7, {}, {}}});
    CFatoresPST fatores;
    CFatoresNormalidadePST normalidades;
    // Builds the text without writing a file. A factor that has no ranges must give the same bytes
    // as having no factors at all.
    EXPECT_EQ(textoNormalidadesIA(fatores, normalidades), vazio);
}

TEST(NormalidadesIA, FailedExportKeepsTheOldFileAndIsReported) {
    gravarArquivo(emDados(QStringLiteral("normalidades.json")), "antigo");
    gravarFatores({{1, "A", 7, {}, {}}});
    gravarFaixas({{11, 1, "M", 0, 0, "x", 0, 0, 0, 0, "", ""}});
    CFatoresPST fatores;
    CFatoresNormalidadePST normalidades;
    {
        // The limit lasts as long as this object, so it is gone again when the old file is read
        // back below.
        LimiteGravacao limite(50);
        EXPECT_FALSE(exportarNormalidadesIA(fatores, normalidades));
    }
    EXPECT_EQ(lerArquivo(emDados(QStringLiteral("normalidades.json"))), QByteArray("antigo"));
}

TEST(CArmazemFixo, RecordsOfAKindLiveWhileOneOfItsStoresLivesAndGoWithTheLast) {
    // Under the sanitizers (scripts/test-asan) a record freed while a store
    // of its kind lives is a use after free below, one never freed a leak
    // report, one freed twice an error at the last store's end.
    using Fatores = ArenaRegistros<CPontoCalculado>;
    using Faixas = ArenaRegistros<FatorNormalidade>;
    // The count belongs to the record kind and not to one store, so a factor store still alive
    // elsewhere would spoil the checks at the end.
    ASSERT_EQ(Fatores::lojasVivas(), 0) << "no other factor store lives in this test";
    gravarFatores(kFatores);
    gravarFaixas({{1, 3, "M", 0, 0, "", 0, 0, 0, 0, "", ""}, {2, 7, "F", 0, 0, "", 0, 0, 0, 0, "", ""}});
    // These pointers outlive the block on purpose. Inside it they are read through; after it they
    // serve as plain addresses to ask the arena about.
    CPontoCalculado* daBusca = nullptr;
    CPontoCalculado* daCopia = nullptr;
    CPontoCalculado* doDetalhe = nullptr;
    FatorNormalidade* faixa = nullptr;
    {
        auto editor = std::make_unique<CFatoresPST>();
        editor->pesquisar(QStringLiteral("eixo"));
        ASSERT_EQ(ids(editor->lista), QList<int>({12}));
        daBusca = editor->lista.first();
        editor->pesquisar(QString());  // the searched record left the list
        // A record that no list holds any longer must still belong to the arena, since a caller
        // may have kept its pointer.
        EXPECT_TRUE(Fatores::adotado(daBusca));

        CFatoresPST estudo;
        const QString copia = pastaPessoal() + QStringLiteral("/fatores.dat");
        ASSERT_TRUE(estudo.salvarArquivo(copia));
        ASSERT_TRUE(estudo.carregarArquivo(copia));
        daCopia = buscarPorIdLista(estudo.lista, 7);
        ASSERT_NE(daCopia, nullptr);
        EXPECT_TRUE(Fatores::adotado(daCopia));
        RelatorioDetalhe linha;
        linha.fator = 10;
        // A factor read for a row without a study joins the arena too, so the row's cached pointer
        // has an owner.
        doDetalhe = CFatoresPST::fatorDoDetalhe(linha, nullptr);
        EXPECT_TRUE(Fatores::adotado(doDetalhe)) << "the row's cached factor";

        auto normais = std::make_unique<CFatoresNormalidadePST>();
        normais->selecionarFator(7);
        ASSERT_EQ(normais->listaFiltrada.size(), 1);
        faixa = normais->listaFiltrada.first();
        // Must exist before normais is destroyed: it keeps the range kind alive, as estudo does
        // for the factors when editor goes.
        CFatoresNormalidadePST outra;
        normais.reset();
        editor.reset();
        // Other stores of each kind live: the records are still whole.
        EXPECT_EQ(daBusca->textoNome(), QStringLiteral("Eixo Y"));
        EXPECT_EQ(doDetalhe->textoNome(), QStringLiteral("sn-GoGn"));
        EXPECT_EQ(faixa->fator, 7);
        EXPECT_TRUE(Faixas::adotado(faixa));
    }
    EXPECT_EQ(Fatores::lojasVivas(), 0);
    // The block's end destroyed the last store of each kind and the records with it, so the
    // pointers may be compared but no longer followed.
    for (const CPontoCalculado* f : {daBusca, daCopia, doDetalhe}) EXPECT_FALSE(Fatores::adotado(f));
    EXPECT_FALSE(Faixas::adotado(faixa));
}
