// The codes of a factor definition: the kinds, the line styles and the 45
// calculation types with their texts in both languages and the inputs each
// calculation type shows in the factor editor, with their placement.
#include "ApoioArmazens.h"

#include "stores/TiposCalculoFator.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Traducao.h"

#include <iterator>

using namespace ozra::fatores;

namespace {

/// Sets the interface language while it lives.
struct Idioma {
    // Member initialisers run before the constructor body, so this holds the language in force
    // before codigo is set, and the destructor can put it back.
    QString antes = configuracaoGlobal()->idioma;
    explicit Idioma(const char* codigo) { configuracaoGlobal()->idioma = QLatin1String(codigo); }
    ~Idioma() { configuracaoGlobal()->idioma = antes; }
};

/// The inputs written as the table of types lists them ("p1 f2").
QString entradas(int valor) {
    QStringList t;
    for (Entrada e : entradasTipoCalculo(valor)) {
        // Relies on the order of Entrada: 0 to 3 are points, 4 and up are factors. Value 2 becomes
        // p3 (2 + 1) and value 5 becomes f2 (5 - 3).
        const int n = static_cast<int>(e);
        t << (n < 4 ? QStringLiteral("p%1").arg(n + 1) : QStringLiteral("f%1").arg(n - 3));
    }
    return t.join(QLatin1Char(' '));
}

}  // namespace

TEST(TiposCalculoFator, TheKindAndLineStyleListsInBothLanguages) {
    {
        // The braces end the Portuguese setting before English is chosen, so en saves the original
        // language and not pt-BR.
        Idioma pt("pt-BR");
        EXPECT_EQ(textosTiposFator(),
                  QStringList({"Fator", QString::fromUtf8("Gráfico"), QString::fromUtf8("Gráfico 3d")}));
        EXPECT_EQ(textosEstilosLinha(),
                  QStringList({"Solida", QString::fromUtf8("Traço"), "Ponto", QString::fromUtf8("Traço Ponto"),
                               QString::fromUtf8("Traço Ponto Ponto")}));
    }
    Idioma en("en-US");
    EXPECT_EQ(textosTiposFator(), QStringList({"Factor", "Chart", "3D Chart"}));
    EXPECT_EQ(textosEstilosLinha(), QStringList({"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot"}));
    // Outside a list: no text.
    EXPECT_STREQ(tipoFator(3).portugues, "");
    // EXPECT_STREQ treats a null pointer and an empty string as different, so a value outside the
    // list must still give a real, empty text. -1 lies just below the first entry, as 3 lies just
    // past the three kinds.
    EXPECT_STREQ(estiloLinha(-1).ingles, "");
}

TEST(TiposCalculoFator, EveryCalculationTypeHasItsTextsAndItsInputs) {
    // valor doubles as the index into the text lists below. The inputs are compared as one string,
    // so their order counts too: type 27 must give "f1 f2 p1", not "p1 f1 f2".
    const struct {
        int valor;
        const char* portugues;
        const char* ingles;
        const char* entradas;
    } casos[] = {
        {0, "Linha (G)", "Line (G)", "p1 p2"},
        {1, "Curva (G)", "Curve (G)", "p1 p2 p3 p4"},
        {2, "Ponto/Circulo (G)", "Point/Circle (G)", "p1"},
        {3, "Reservado (G)", "Reserved (G)", ""},
        {4, "Ponto a Linha (G/F)", "Point to Line (G/F)", "p1 f1"},
        {5, "Ponto a Ponto (F)", "Point to Point (F)", "p1 p2"},
        {6, "Ponto a Ponto paralelo a linha (F)", "Point to Point parallel to line (F)", "p1 f1"},
        {7, "Ângulo 2 Fatores (F)", "Angle 2 Factors (F)", "f1 f2"},
        {8, "Ângulo 2 Fatores - 90º (F)", "Angle 2 Factors - 90º (F)", "f1 f2"},
        {9, "[Primeiro Fator] - [Segundo Fator] (F)", "[First Factor] - [Second Factor] (F)", "f1 f2"},
        {10, "[Fator 1]+[Fator 2]+[Fator 3]+[Fator 4] (F)", "[Factor 1]+[Factor 2]+[Factor 3]+[Factor 4] (F)",
         "f1 f2 f3 f4"},
        {11, "[Fator 1]*100/[Fator 2] (F)", "[Factor 1]*100/[Factor 2] (F)", "f1 f2"},
        {12, "1: [Fator 2]/[Fator 1] (F)", "1: [Factor 2]/[Factor 1] (F)", "f1 f2"},
        {13, "Cabecalho (F)", "Header (F)", ""},
        {14, "Formula (F)", "Formula (F)", ""},
        {15, "Sub-Total (F)", "Sub-Total (F)", ""},
        {16, "Total (F)", "Total (F)", ""},
        {17, "Titulo (F)", "Title (F)", ""},
        {18, "Normalidade de um Fator (F)", "Normality of a Factor (F)", "f1"},
        {19, "Plano (F)", "Plane (F)", "p1 p2 p3"},
        {20, "Ponto ao Plano (F)", "Point to Plane (F)", "p1 f1"},
        {21, "Plano Perpendicular a Outro Plano (F)", "Plane Perpendicular to Another Plane (F)", "f1 f2"},
        {22, "Plano Paralelo a Outro Plano (F)", "Plane Parallel to Another Plane (F)", "f1 f2"},
        {23, "Linha Perpendicular (F)", "Perpendicular Line (F)", "p1 f1"},
        {24, "Linha Por Ponto Perpendicular a Plano (F)", "Line Through Point Perpendicular to Plane (F)", "p1 f1"},
        {25, "Linha Por Ponto Paralelo a Linha (F)", "Line Through Point Parallel to Line (F)", "p1 f1"},
        {26, "Plano Por 2 Pontos Perpendiculares a 1 Plano (F)", "Plane Through 2 Points Perpendicular to 1 Plane (F)",
         "p1 p2 f1"},
        {27, "Plano Por Ponto Perpendicular a 2 Planos (F)", "Plane Through Point Perpendicular to 2 Planes (F)",
         "f1 f2 p1"},
        {28, "Plano Por Ponto Paralelo a Plano (F)", "Plane Through Point Parallel to Plane (F)", "p1 f1"},
        {29, "Ângulo 3 Pontos (F)", "Angle 3 Points (F)", "p1 p2 p3"},
        {30, "Ângulo 3 Pontos - 90º (F)", "Angle 3 Points - 90º (F)", "p1 p2 p3"},
        {31, "Ângulo 4 pontos (F)", "Angle 4 Points (F)", "p1 p2 p3 p4"},
        {32, "Ângulo - Desenho (G)", "Angle - Drawing (G)", "p1 p2 p3"},
        {33, "Ângulo - Desenho + 90º (G)", "Angle - Drawing + 90º (G)", "p1 p2 p3"},
        {34, "Ângulo - Desenho - 90º (G)", "Angle - Drawing - 90º (G)", "p1 p2 p3"},
        {35, "180º - Ângulo Desenho (G)", "180º - Angle Drawing (G)", "p1 p2 p3"},
        {36, "180º - Ângulo 2 Fatores (F)", "180º - Angle 2 Factors (F)", "f1 f2"},
        {37, "Linha 3d (G)", "Line 3D (G)", "p1 p2"},
        {38, "Comprimento do Elemento (F)", "Element Length (F)", ""},
        {39, "Ângulo 4 pontos + Parametro (F)", "Angle 4 Points + Parameter (F)", "p1 p2 p3 p4"},
        {40, "Plano H Selecionado (F)", "Selected Plane H (F)", ""},
        {41, "Plano V Selecionado (F)", "Selected Plane V (F)", ""},
        {42, "Axial por ponto (F)", "Axial by point (F)", "p1"},
        {43, "Coronal por ponto (F)", "Coronal by point (F)", "p1"},
        {44, "Sagital por Ponto (F)", "Sagittal by Point (F)", "p1"},
    };
    // Stops the test when a type is added or removed without a matching row here. With 45 rows the
    // values run from 0 to 44.
    ASSERT_EQ(std::size(casos), static_cast<std::size_t>(kTiposCalculo));
    // Each list is filled while its language is set and read after both Idioma objects are gone,
    // so the loop can compare the two languages side by side.
    QStringList pt, en;
    {
        Idioma i("pt-BR");
        pt = textosTiposCalculo();
    }
    {
        Idioma i("en-US");
        en = textosTiposCalculo();
    }
    // Asserted because the loop indexes both lists by valor, and a short list would be read past
    // its end.
    ASSERT_EQ(pt.size(), kTiposCalculo);
    ASSERT_EQ(en.size(), kTiposCalculo);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(pt[c.valor], QString::fromUtf8(c.portugues));
        EXPECT_EQ(en[c.valor], QString::fromUtf8(c.ingles));
        EXPECT_EQ(entradas(c.valor), QLatin1String(c.entradas));
    }
    // The sign is the masculine ordinal U+00BA, not the degree sign U+00B0.
    for (int v : {8, 30, 33, 34, 35, 36}) {
        EXPECT_TRUE(pt[v].contains(QChar(0x00BA))) << v;
        EXPECT_TRUE(en[v].contains(QChar(0x00BA))) << v;
        EXPECT_FALSE(pt[v].contains(QChar(0x00B0))) << v;
    }
    // A value read from a record outside 0 .. 44: no text, no input.
    for (int v : {-1, 45, 1000}) {
        EXPECT_TRUE(entradasTipoCalculo(v).isEmpty()) << v;
        EXPECT_STREQ(tipoCalculo(v).portugues, "") << v;
    }
}

TEST(TiposCalculoFator, InputsStandOneARowFromTheTop) {
    // Four rows, the most inputs a type shows. Row 3 puts its label at y = 10 + 30 * 3 = 100. A
    // list is 22 high, which leaves 8 before the next row, and a label ends 4 short of the list
    // beside it.
    for (int linha = 0; linha < 4; ++linha) {
        SCOPED_TRACE(linha);
        EXPECT_EQ(posicaoRotulo(linha), QRect(10, 10 + 30 * linha, 51, 20));
        EXPECT_EQ(posicaoLista(linha), QRect(65, 10 + 30 * linha, 211, 22));
    }
    // The third row of type 26 holds factor 1, that of type 27 point 1.
    EXPECT_EQ(entradasTipoCalculo(26).value(2), Entrada::Fator1);
    // A row follows the position in the type's list, not the kind of input, so index 2 of "f1 f2
    // p1" is a point.
    EXPECT_EQ(entradasTipoCalculo(27).value(2), Entrada::Ponto1);
    EXPECT_EQ(rotuloEntrada(Entrada::Ponto1), QStringLiteral("Ponto 1 : "));
    EXPECT_EQ(rotuloEntrada(Entrada::Fator4), QStringLiteral("Fator 4 : "));
    Idioma en("en-US");
    EXPECT_EQ(rotuloEntrada(Entrada::Fator1), QStringLiteral("Fator 1 : ")) << "the same in both languages";
}

TEST(TiposCalculoFator, ThePlaneTypesAnEvaluationMayReferTo) {
    QList<int> planos;
    for (int v = -1; v <= kTiposCalculo; ++v)
        if (defineFatorPlano(v)) planos << v;
    EXPECT_EQ(planos, QList<int>({19, 20, 21, 22, 24, 26, 27, 28, 39, 40, 41, 42, 43, 44}));
}
