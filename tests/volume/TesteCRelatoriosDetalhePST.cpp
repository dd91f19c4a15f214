// The factor table of an analysis, its text export and the results files,
// on a hand-made landmark set: the values are worked out here from the
// coordinates, the rounding and age rules are the ones the table and the
// exports must follow.

#include "ApoioArmazens.h"
#include "ApoioCasos.h"

#include "support/estudo/EstudoControlador.h"

#include "stores/CRelatoriosDetalhePST.h"
#include "stores/RelatorioDetalhe.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

#include <cmath>

using namespace ozra::teste;
using ozra::binario::Codificacao;

namespace {

const QString kGrau = QString::fromUtf8(" \xc2\xb0");

/// The program's degrees between u = a - b and v = c - d.
double graus(double ux, double uy, double vx, double vy) {
    return std::acos((ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy))) * 180.0 / 3.14;
}

/// The study: a patient born 15/06/2000 seen on 15/06/2010 (age 10, the
/// last year of the first band below), landmarks 1 (0, 0, 0), 2 (12.349, 0,
/// 0), 3 (0.005, 0, 0) and 4 (0, 5, 0), and these factors:
///   10  distance 1-2 = 12.349, two ranges (age 0-10 "Normal", 10-20 "Adulto")
///   11  signed distance 3-1 = -0.005, no ranges
///   12  element length (kind 38)
///   13  |factor 14 - factor 15|, unit of its angle sub-factor
///   14  angle of 1-2 against 2-4 (kind 7)
///   15  distance 1-4 = 5, one range 100-200
///   16  a plane (kind 19), 17 a chart factor (kind 8, tipo 1), 18 kind 11
class TabelaFatores : public ::testing::Test {
protected:
    TabelaFatores() : e(QDir(pastaPessoal()).filePath(QStringLiteral("caso_imagens"))) {}

    void SetUp() override {
        QDir().mkpath(e.estudo.pastaCaso);
        e.definirPaciente(QStringLiteral("15/06/2000"), QStringLiteral("15/06/2010"), 3, 'F');
        e.definirPonto(2, "Pogônio");
        e.marcar(1, 0, 0, 0);
        e.marcar(2, 12.349, 0, 0);
        e.marcar(3, 0.005, 0, 0);
        e.marcar(4, 0, 5, 0);
        e.definirFator(10, 5, {1, 2, 0, 0}, {}, QStringLiteral("Ângulo & <ANB>"));
        e.definirFator(11, 5, {3, 1, 0, 0})->consideraDirecaoX = true;
        e.definirFator(12, 38);
        e.definirFator(13, 9, {}, {14, 15, 0, 0});
        e.definirFator(14, 7, {1, 2, 4, 0});
        e.definirFator(15, 5, {1, 4, 0, 0});
        e.definirFator(16, 19, {1, 2, 4, 0});
        e.definirFator(17, 8)->tipo = 1;
        e.definirFator(18, 11, {}, {10, 15, 0, 0});
        FatorNormalidade* n1 = e.definirFaixa(1, 10, 12, 13, 0, 10, QStringLiteral("Normal"), QColor(10, 200, 30));
        ozra::binario::definirCampo(n1->normal, QStringLiteral("12,5"), Codificacao::Utf8);
        ozra::binario::definirCampo(n1->variacao, QStringLiteral("0,5"), Codificacao::Utf8);
        FatorNormalidade* n2 = e.definirFaixa(2, 10, 0, 100, 10, 20, QStringLiteral("Adulto & <1>"), QColor(1, 2, 3));
        ozra::binario::definirCampo(n2->normal, QStringLiteral("50"), Codificacao::Utf8);
        ozra::binario::definirCampo(n2->variacao, QStringLiteral("±50"), Codificacao::Utf8);
        e.definirFaixa(3, 15, 100, 200, 0, 99, QStringLiteral("Grande"));
        // Ranges of another sex and race never apply.
        FatorNormalidade* outra = e.definirFaixa(4, 11, -1, 1, 0, 99, QStringLiteral("Outro sexo"));
        outra->sexo[0] = 'M';
        e.definirFaixa(5, 11, -1, 1, 0, 99, QStringLiteral("Outra raca"))->raca = 4;

        for (int fator : {10, 11, 12, 13, 15, 16, 17, 18}) linhas << linhaFator(fator);
        modelo.detalhes = &linhas;
        modelo.normalidades = e.dados().fatoresNormalidade();
        modelo.fatores = e.dados().fatores();
    }
    void TearDown() override { qDeleteAll(linhas); }

    static RelatorioDetalhe* linhaFator(int fator) {
        auto* l = new RelatorioDetalhe();
        l->fator = fator;
        l->tipo = 1;
        return l;
    }
    QVariant celula(int linha, int coluna, int papel = Qt::DisplayRole) const {
        return modelo.data(modelo.index(linha, coluna), papel);
    }
    /// The export's line for `linha`.
    static QString linhaDe(const QString& texto, int linha) { return texto.split(QLatin1Char('\n')).at(linha); }

    double angulo14() const { return graus(0 - 12.349, 0, 12.349 - 0, 0 - 5); }

    EstudoComPontos e;
    QList<RelatorioDetalhe*> linhas;
    CRelatoriosDetalhePST modelo{4, 1};
};

}  // namespace

TEST_F(TabelaFatores, TableShowsValuesUnitsAndTheMatchingRange) {
    EXPECT_EQ(modelo.rowCount(), linhas.size());
    EXPECT_EQ(modelo.columnCount(), 4);
    // Six significant digits, the unit right after.
    EXPECT_EQ(celula(0, 1).toString(), QStringLiteral("12.349 mm"));
    EXPECT_EQ(celula(1, 1).toString(), QStringLiteral("-0.005 mm"));
    EXPECT_EQ(celula(0, 0).toString(), QString::fromUtf8("Ângulo & <ANB>"));
    // Age 10 is inside the band 0-10 in the table.
    EXPECT_EQ(celula(0, 3).toString(), QStringLiteral("Normal"));
    EXPECT_EQ(celula(0, 2, Qt::DecorationRole).value<QColor>(), QColor(10, 200, 30));
    EXPECT_EQ(celula(1, 3).toString(), QStringLiteral("Sem normalidade"));
    EXPECT_FALSE(celula(1, 2, Qt::DecorationRole).isValid());
    // Kind 38 shows its value in the table (no element: 0).
    EXPECT_EQ(celula(2, 1).toString(), QStringLiteral("0 mm"));
    // The sub-factor's angle gives the composed factor its unit.
    const double v13 = std::fabs(angulo14() - 5.0);
    EXPECT_EQ(celula(3, 1).toString(), QString::number(v13, 'g', 6) + kGrau);
    EXPECT_EQ(celula(4, 3).toString(), QStringLiteral("Fora das normalidades"));
    EXPECT_FALSE(celula(4, 2, Qt::DecorationRole).isValid());
    EXPECT_EQ(celula(5, 1).toString(), QStringLiteral("Somente grafico 19"));
    EXPECT_EQ(celula(6, 1).toString(), QStringLiteral("Somente grafico 8"));
    EXPECT_EQ(celula(7, 1).toString(), QStringLiteral("Calculo 11"));
    // Other roles and columns give nothing.
    EXPECT_FALSE(celula(0, 2).isValid());
    EXPECT_FALSE(celula(0, 3, Qt::DecorationRole).isValid());
    EXPECT_FALSE(celula(0, 1, Qt::ToolTipRole).isValid());
    EXPECT_FALSE(celula(99, 1).isValid());
}

TEST_F(TabelaFatores, HeadersAndPointRows) {
    const char* titulos[] = {"Texto", "Fator", "Status", "Descricao"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(modelo.headerData(i, Qt::Horizontal).toString(), QString::fromLatin1(titulos[i]));
    EXPECT_FALSE(modelo.headerData(4, Qt::Horizontal).isValid());
    EXPECT_FALSE(modelo.headerData(0, Qt::Vertical).isValid());
    EXPECT_FALSE(modelo.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());

    // A point row: no factor, the point's name and its marked position.
    auto* ponto = new RelatorioDetalhe();
    ponto->tipo = 2;
    ponto->ponto = 2;
    ponto->mostraNomePonto = true;
    // A factor that does not exist: named after the row's text.
    auto* semFator = new RelatorioDetalhe();
    semFator->fator = 999;
    semFator->tipo = 1;
    ozra::binario::definirCampo(semFator->texto, QStringLiteral("Linha sem fator"), Codificacao::Utf8);
    qDeleteAll(linhas);
    linhas = {ponto, semFator};
    EXPECT_EQ(celula(0, 0).toString(), QString::fromUtf8("Pogônio"));
    EXPECT_EQ(celula(0, 1).toString(), QStringLiteral("x=12.3 y=0.0 z=0.0"));
    EXPECT_EQ(celula(1, 0).toString(), QStringLiteral("Linha sem fator"));
    EXPECT_EQ(celula(1, 1).toString(), QStringLiteral("Calculo 0"));
    // A point that is not marked shows no position.
    e.definirPonto(77, "Nao marcado");
    ponto->ponto = 77;
    EXPECT_EQ(celula(0, 1).toString(), QString());

    // The plain view: the row's text and the factor's name, "Erro" for a
    // factor row without factor.
    CRelatoriosDetalhePST simples;
    EXPECT_EQ(simples.columnCount(), 2);
    QList<RelatorioDetalhe*> duas = {linhaFator(10), semFator};
    simples.detalhes = &duas;
    EXPECT_EQ(simples.data(simples.index(0, 1)).toString(), QString::fromUtf8("Ângulo & <ANB>"));
    EXPECT_EQ(simples.data(simples.index(1, 0)).toString(), QStringLiteral("Linha sem fator"));
    EXPECT_EQ(simples.data(simples.index(1, 1)).toString(), QStringLiteral("Erro"));
    semFator->tipo = 3;
    EXPECT_EQ(simples.data(simples.index(1, 1)).toString(), QString());
    EXPECT_FALSE(simples.data(simples.index(0, 1), Qt::DecorationRole).isValid());
    delete duas.at(0);
}

TEST_F(TabelaFatores, TextExportCutsToHundredthsAndEndsTheAgeBandBefore) {
    const QString com6 = modelo.avaliar(6, true);
    EXPECT_TRUE(com6.endsWith(QLatin1Char('\n')));
    EXPECT_EQ(com6.count(QLatin1Char('\n')), linhas.size());
    // 12.349 is exported as 12.34; age 10 is past the band 0-10 here, so the
    // band 10-20 matches.
    EXPECT_EQ(linhaDe(com6, 0), QString::fromUtf8("Ângulo & <ANB>;12.34 mm;1,2,3;50 mm;±50 mm;Adulto & <1>"));
    EXPECT_EQ(linhaDe(modelo.avaliar(4, true), 0), QString::fromUtf8("Ângulo & <ANB>;12.34 mm;1,2,3;Adulto & <1>"));
    EXPECT_EQ(linhaDe(modelo.avaliar(6, false), 0), QString::fromUtf8("Ângulo & <ANB>;12.34 mm; ; "));
    // -0.005 is exported as 0; without ranges " ; ".
    EXPECT_EQ(linhaDe(com6, 1), QStringLiteral("Fator 11;0 mm; ; "));
    // Kind 38 has no value in the export.
    EXPECT_EQ(linhaDe(com6, 2), QStringLiteral("Fator 12;Calculo 38"));
    const double v13 = std::trunc(std::fabs(angulo14() - 5.0) * 100) / 100;
    EXPECT_EQ(linhaDe(com6, 3), QStringLiteral("Fator 13;%1%2; ; ").arg(QString::number(v13, 'g', 6), kGrau));
    EXPECT_EQ(linhaDe(com6, 4), QStringLiteral("Fator 15;5 mm; ; "));
    EXPECT_EQ(linhaDe(com6, 5), QStringLiteral("Fator 16;Somente grafico 19"));
    EXPECT_EQ(linhaDe(com6, 6), QStringLiteral("Fator 17;Somente grafico 8"));
    EXPECT_EQ(linhaDe(com6, 7), QStringLiteral("Fator 18;Calculo 11"));

    // One day younger, the first band applies in the export too.
    e.definirPaciente(QStringLiteral("15/06/2000"), QStringLiteral("14/06/2010"), 3, 'F');
    EXPECT_EQ(linhaDe(modelo.avaliar(6, true), 0),
              QString::fromUtf8("Ângulo & <ANB>;12.34 mm;10,200,30;12,5 mm;0,5 mm;Normal"));
    EXPECT_EQ(celula(0, 3).toString(), QStringLiteral("Normal"));
}

TEST_F(TabelaFatores, ResultsFilesHoldEveryFactorOfTheCatalogue) {
    e.definirFator(19, 5, {1, 2, 0, 0}, {}, QString::fromUtf8("Ω \"q\" 'a'"));
    QStringList falhas;
    const QString xml = modelo.gravarFatoresCalc(&falhas);
    EXPECT_TRUE(falhas.isEmpty());
    const QDir pasta(e.estudo.pastaCaso);
    const QByteArray bytes = lerArquivo(pasta.filePath(QStringLiteral("FatoresCalc.xml")));
    EXPECT_EQ(bytes, xml.toLatin1());

    // Line by line with CR LF; the declaration kept as the report program
    // expects it; Latin-1 bytes.
    QList<QByteArray> linhasXml = bytes.split('\n');
    ASSERT_TRUE(linhasXml.last().isEmpty());
    linhasXml.removeLast();
    for (const QByteArray& l : linhasXml) EXPECT_TRUE(l.endsWith('\r')) << l.constData();
    EXPECT_EQ(linhasXml.at(0), QByteArray("<?xml version=\"1.0\" encoding=\"utf - 8\"?>\r"));
    EXPECT_TRUE(linhasXml.at(1).startsWith("<Fatores "));
    EXPECT_TRUE(linhasXml.at(1).contains("xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""));
    EXPECT_TRUE(linhasXml.at(1).contains("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""));
    EXPECT_EQ(linhasXml.size(), 3 + 10 * 10);  // declaration, root tags, ten lines per factor
    EXPECT_EQ(linhasXml.at(2), QByteArray("    <Fator>\r"));
    EXPECT_EQ(linhasXml.at(3), QByteArray("            <Id>10</Id>\r"));
    EXPECT_EQ(linhasXml.at(4), QByteArray("            <Nome>\xc2ngulo &amp; &lt;ANB&gt;</Nome>\r"));

    // The body is well-formed XML: xmllint accepts it under the declaration
    // of its real encoding (XML names no encoding with spaces).
    QByteArray corpo = bytes;
    corpo.replace(0, linhasXml.at(0).size(), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    const QString verificado = QDir(pastaPessoal()).filePath(QStringLiteral("verificado.xml"));
    gravarArquivo(verificado, corpo);
    QString saida;
    EXPECT_TRUE(xmllintAceita(verificado, &saida)) << saida.toStdString();

    // Read back: every factor in catalogue order with its eight fields.
    QXmlStreamReader leitor(corpo);
    QList<QMap<QString, QString>> fatores;
    while (!leitor.atEnd()) {
        leitor.readNext();
        if (leitor.isStartElement() && leitor.name() == QLatin1String("Fator"))
            fatores.append(QMap<QString, QString>());
        else if (leitor.isStartElement() && !fatores.isEmpty())
            fatores.last().insert(leitor.name().toString(), leitor.readElementText());
    }
    ASSERT_FALSE(leitor.hasError()) << leitor.errorString().toStdString();
    ASSERT_EQ(fatores.size(), 10);
    const QMap<QString, QString>& f10 = fatores.at(0);
    EXPECT_EQ(f10.value(QStringLiteral("Nome")), QString::fromUtf8("Ângulo & <ANB>"));
    EXPECT_EQ(f10.value(QStringLiteral("valor")), QStringLiteral("12.34"));
    EXPECT_EQ(f10.value(QStringLiteral("unidade")), QStringLiteral(" mm"));
    EXPECT_EQ(f10.value(QStringLiteral("cor")), QStringLiteral("1,2,3"));
    EXPECT_EQ(f10.value(QStringLiteral("descricao")), QStringLiteral("Adulto & <1>"));
    EXPECT_EQ(f10.value(QStringLiteral("normal")), QStringLiteral("50 mm"));
    EXPECT_EQ(f10.value(QStringLiteral("variacao")), QString::fromUtf8("±50 mm"));
    EXPECT_EQ(fatores.at(1).value(QStringLiteral("valor")), QStringLiteral("0"));
    EXPECT_EQ(fatores.at(1).value(QStringLiteral("cor")), QString());
    EXPECT_EQ(fatores.at(2).value(QStringLiteral("valor")), QString());  // kind 38: not in the export
    EXPECT_EQ(fatores.at(3).value(QStringLiteral("unidade")), kGrau);
    EXPECT_EQ(fatores.at(6).value(QStringLiteral("valor")), QString());  // the plane
    EXPECT_EQ(fatores.at(6).value(QStringLiteral("unidade")), QString());
    // A character outside Latin-1 becomes "?" in the XML only.
    EXPECT_EQ(fatores.at(9).value(QStringLiteral("Nome")), QStringLiteral("? \"q\" 'a'"));

    // The JSON form: the same factors and fields.
    QJsonParseError erro{};
    const QJsonObject raiz =
        QJsonDocument::fromJson(lerArquivo(pasta.filePath(QStringLiteral("FatoresCalc.json"))), &erro).object();
    ASSERT_EQ(erro.error, QJsonParseError::NoError);
    EXPECT_EQ(raiz.keys(), QStringList{"fatores"});
    const QJsonArray lista = raiz.value(QStringLiteral("fatores")).toArray();
    ASSERT_EQ(lista.size(), 10);
    const QJsonObject j10 = lista.at(0).toObject();
    EXPECT_EQ(j10.keys(), (QStringList{"cor", "descricao", "id", "nome", "normal", "unid", "valor", "variacao"}));
    EXPECT_TRUE(j10.value(QStringLiteral("id")).isDouble());
    EXPECT_EQ(j10.value(QStringLiteral("id")).toInt(), 10);
    const std::pair<const char*, const char*> mesmos[] = {
        {"nome", "Nome"},           {"valor", "valor"},   {"unid", "unidade"},     {"cor", "cor"},
        {"descricao", "descricao"}, {"normal", "normal"}, {"variacao", "variacao"}};
    for (const auto& m : mesmos)
        EXPECT_EQ(j10.value(QLatin1String(m.first)).toString(), f10.value(QLatin1String(m.second))) << m.first;
    EXPECT_EQ(lista.at(9).toObject().value(QStringLiteral("nome")).toString(), QString::fromUtf8("Ω \"q\" 'a'"));
}

TEST_F(TabelaFatores, UnwrittenResultsFilesAreReported) {
    gravarArquivo(QDir(pastaPessoal()).filePath(QStringLiteral("arquivo")), "x");
    e.estudo.pastaCaso = QDir(pastaPessoal()).filePath(QStringLiteral("arquivo/caso"));
    QStringList falhas;
    const QString xml = modelo.gravarFatoresCalc(&falhas);
    EXPECT_FALSE(xml.isEmpty());
    EXPECT_EQ(falhas.size(), 2);
    // Without an open study there is nothing to write.
    configuracaoGlobal()->volumeAtual = nullptr;
    EXPECT_TRUE(modelo.gravarFatoresCalc(&falhas).isEmpty());
    EXPECT_TRUE(falhas.isEmpty());
    configuracaoGlobal()->volumeAtual = &e.estudo;
}

TEST(CalcularIdade, WholeYearsBetweenTwoDates) {
    const struct {
        const char* data;
        const char* nascimento;
        int anos;
    } casos[] = {
        {"14/06/2010", "15/06/2000", 9},  {"15/06/2010", "15/06/2000", 10}, {"16/05/2010", "15/06/2000", 9},
        {"01/07/2010", "15/06/2000", 10}, {"31/12/2000", "01/01/2000", 0},  {"28/02/2021", "29/02/2020", 0},
        {"01/03/2021", "29/02/2020", 1},
    };
    for (const auto& c : casos)
        EXPECT_EQ(calcularIdade(QString::fromLatin1(c.data), QString::fromLatin1(c.nascimento)), c.anos)
            << c.data << " " << c.nascimento;
}
