// The findings text without widgets: marked-findings rows and a catalogue
// built in code, each case's HTML written out in full.
#include "findings/ListaVerificacao.h"
#include "findings/TextoAchados.h"

#include "support/AmbienteTeste.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ozra::teste;

namespace {

// Positional shorthand for one tool entry of a description: texto feeds the findings list, texto2
// the impressions per region and texto3 the general texts. Both flags default to false, so a case
// that wants an impression must pass dente and one that wants a general text must pass geral.
CFerramentaDescricao ferramenta(const char* nome, const char* texto, const char* texto2 = "", bool dente = false,
                                const char* texto3 = "", bool geral = false) {
    CFerramentaDescricao f;
    f.ferramenta = QString::fromUtf8(nome);
    f.texto = QString::fromUtf8(texto);
    f.texto2 = QString::fromUtf8(texto2);
    f.mostrarDente = dente;
    f.texto3 = QString::fromUtf8(texto3);
    f.mostrarGeral = geral;
    return f;
}

// Fixes the default tool to "seta", so wording entered for another tool is a decoy unless a test
// changes ferramentaPadrao. The catalogue gives descriptions without a heading the group id 0 and
// a blank name.
CDescricao descricao(const char* ref, const char* nome, int grupo, const char* nomeGrupo, int ordemGrupo, int ordem,
                     QList<CFerramentaDescricao> ferramentas = {}) {
    CDescricao d;
    d.referencia = QLatin1String(ref);
    d.nome = QString::fromUtf8(nome);
    d.grupoWord.id = grupo;
    d.grupoWord.nome = QString::fromUtf8(nomeGrupo);
    d.grupoWord.ordem = ordemGrupo;
    d.ordem = ordem;
    d.ferramentaPadrao = QStringLiteral("seta");
    d.ferramentas = std::move(ferramentas);
    return d;
}

/// Two groups ("Raiz" comes first by its order), one description without a
/// group.
QList<CDescricao> catalogo() {
    // Each entry sets up one rule. CX has "Errada" under a tool that is not the default and
    // padding around " Cárie ", so both choice and trimming show. IM has an impression text for
    // two tools and the default tool's must win, while IG's only one with mostrarDente set belongs
    // to "linha" and must still be found.
    return {
        descricao("CX", "Carie", 1, "Dentes", 2, 3, {ferramenta("linha", "Errada"), ferramenta("seta", " Cárie ")}),
        descricao("FR", "Fratura", 2, "Raiz", 1, 1),
        descricao("PO", "Perda", 1, "Dentes", 2, 2),
        descricao("AB", "Abrasao", 1, "Dentes", 2, 4),
        descricao("RS", "Restauracao", 0, "  ", 0, 5),
        descricao("V1", "Primeiro,", 0, "", 0, 6),
        descricao("V2", "Segundo,", 0, "", 0, 7),
        descricao("GT", "Lesao", 0, "", 0, 8, {ferramenta("seta", "", "", false, "Lesão em []", true)}),
        descricao("GS", "Sombra", 0, "", 0, 9, {ferramenta("seta", "", "", false, "Sombra", true)}),
        descricao("IM", "Imagem", 0, "", 0, 2,
                  {ferramenta("linha", "", "Outra ferramenta", true), ferramenta("seta", "", " Imagem em [] ", true)}),
        descricao("IG", "Geral", 0, "", 0, 1,
                  {ferramenta("seta", "", "Sem dente", false), ferramenta("linha", "", "Difusa em []", true),
                   ferramenta("seta", "", "", false, "Achado <geral>", true)})};
}

// A marked row as the generator receives it, red unless a case says otherwise. Teeth and regions
// are separate lists and may differ in length, which the tomographic test uses.
MarkedFindingRow linha(const char* ref, QStringList dentes = {}, QStringList regioes = {},
                       QColor cor = QColor(255, 0, 0)) {
    MarkedFindingRow l;
    l.reference = QLatin1String(ref);
    // Kept only for references the catalogue lacks: "ZZ" stays "ZZ (linha)", so its text can be
    // recognised as the row's own.
    l.column1 = QString::fromUtf8(ref) + QStringLiteral(" (linha)");
    // A known reference gets the description's plain name instead. A CX row therefore says
    // "Carie", and "Cárie" in the output proves that the tool's wording was preferred over the
    // row's.
    for (const CDescricao& d : catalogo())
        if (d.referencia == l.reference) l.column1 = d.nome;
    l.colour = cor;
    l.teeth = std::move(dentes);
    l.regions = std::move(regioes);
    return l;
}

// The square drawn for linha()'s default colour, QColor(255, 0, 0) written as #ff0000. Rows with
// another colour spell out their own span in the case.
const char* const kVermelho = "<span style='color:#ff0000;font-size:14px;'>&#9632;</span>&nbsp;";

// The text is inserted as it is, so a case has to write escaped characters such as &lt; itself.
// One arg call fills both places in a single pass, which leaves percent sequences inside an icon,
// like the %3C of an encoded URL, untouched.
QString achado(const QString& texto, const char* icone = kVermelho) {
    return QStringLiteral("<p style='margin:2px 0;'>%1<b>%2</b></p>").arg(QLatin1String(icone), texto);
}

// The name is read as Latin-1, so it must be plain ASCII as "Raiz" and "Dentes" are; a UTF-8
// accent would turn into two characters.
QString grupo(const char* nome) {
    return QStringLiteral("<p style='margin:8px 0 2px 0;'><b>%1</b></p>").arg(QLatin1String(nome));
}

FindingsTextOptions opcoes(const char* ordem) {
    FindingsTextOptions o;
    // Decoded as UTF-8 because the order names carry accents ("Horário", "Marcação"). With a wrong
    // decoding the name would be unknown, and an unknown order silently sorts as ascending.
    o.order = QString::fromUtf8(ordem);
    return o;
}

// One row of the table: esperado is compared with the list and with the whole document text, which
// are equal as long as there are neither impressions nor a check list.
struct CasoLista {
    const char* nome;
    FindingsTextOptions opcoes;
    QList<MarkedFindingRow> linhas;
    QString esperado;
};

}  // namespace

TEST(TextoAchados, TheFindingListInEachOrderWithItsHeadingsTeethAndIcons) {
    // Given in an order that matches no expected result, so a generator that left the rows
    // unsorted would fail.
    const QList<MarkedFindingRow> tresDentes{linha("CX", {"21"}), linha("PO", {"11"}), linha("AB"), linha("RS"),
                                             linha("FR", {"36"})};
    // The group's order outranks the tooth: Raiz (1) puts tooth 36 before the teeth 11 and 21 of
    // Dentes (2). Within Dentes the row without teeth follows the numbered ones, and Restauracao,
    // which has no group, ends the list without a heading.
    const QString crescente = grupo("Raiz") + achado("Fratura: 36") + grupo("Dentes") + achado("Perda: 11") +
                              achado("Cárie: 21") + achado("Abrasao") + achado("Restauracao");
    FindingsTextOptions horario = opcoes("Horário");
    // Tooth 36 is listed only as "D36". AB's "36" therefore finds no index and sorts by its
    // digits, after PO at 1 and CX at 5, while V1's "D36" finds 0 and comes before RS, which falls
    // back to 48.
    horario.regionOrder = {{"11", 5}, {"21", 1}, {"D36", 0}};
    FindingsTextOptions semNumero = opcoes("Marcação");
    semNumero.toothNumberOnly = false;
    FindingsTextOptions semCores = opcoes("Crescente");
    semCores.colours = false;
    const CasoLista casos[] = {
        {"marking order writes a group heading again after another group",
         opcoes("Marcação"),
         {linha("CX", {"11"}), linha("FR", {"21"}), linha("PO", {"12"}), linha("RS")},
         grupo("Dentes") + achado("Cárie: 11") + grupo("Raiz") + achado("Fratura: 21") + grupo("Dentes") +
             achado("Perda: 12") + achado("Restauracao")},
        {"ascending: 000011, 000021, then the wording; no group last", opcoes("Crescente"), tresDentes, crescente},
        {"an unknown order behaves as ascending", opcoes("Qualquer"), tresDentes, crescente},
        {"clockwise: the region index, else the tooth's digits, no teeth last",
         horario,
         {linha("CX", {"11"}), linha("PO", {"21"}), linha("AB", {"36"}), linha("FR"), linha("RS", {"48"}),
          linha("V1", {"D36"})},
         grupo("Raiz") + achado("Fratura") + grupo("Dentes") + achado("Perda: 21") + achado("Cárie: 11") +
             achado("Abrasao: 36") + achado("Primeiro,: D36") + achado("Restauracao: 48")},
        {"catalogue: the description's order within the group",
         opcoes("Cadastro"),
         {linha("AB", {"11"}), linha("CX", {"12"}), linha("PO", {"13"})},
         grupo("Dentes") + achado("Perda: 13") + achado("Cárie: 12") + achado("Abrasao: 11")},
        {"tooth number only off fills a region label into its text as well",
         semNumero,
         {linha("CX", {"11", "Maxila <sup>"})},
         grupo("Dentes") + achado("Cárie: Dente 11, Dente Maxila &lt;sup&gt;")},
        {"colours off: no icon",
         semCores,
         {linha("CX", {"11"}), linha("RS")},
         grupo("Dentes") + achado("Cárie: 11", "") + achado("Restauracao", "")},
        {"the last line's ending comma becomes a full stop, an earlier one stays",
         opcoes("Marcação"),
         {linha("V2"), linha("V1")},
         achado("Segundo,") + achado("Primeiro.")},
        {"a comma followed by the teeth stays",
         opcoes("Marcação"),
         {linha("V1"), linha("V2", {"11"})},
         achado("Primeiro,") + achado("Segundo,: 11")},
        {"a finding not in the catalogue: the row's text, the row's colour, no heading",
         opcoes("Crescente"),
         {linha("ZZ", {"11"}, {}, QColor(0, 128, 0)), linha("FR", {"21"}), linha("QQ", {}, {}, QColor())},
         grupo("Raiz") + achado("Fratura: 21") +
             achado("ZZ (linha): 11", "<span style='color:#008000;font-size:14px;'>&#9632;</span>&nbsp;") +
             achado("QQ (linha)", "<span style='color:#888888;font-size:14px;'>&#9632;</span>&nbsp;")},
        {"no findings: nothing", opcoes("Marcação"), {}, QString()},
    };
    for (const CasoLista& c : casos) {
        // The empty last argument is the check list section; with it empty and the double
        // description left at its default, nothing may follow the list.
        const FindingsText t = generateFindingsText(c.linhas, catalogo(), c.opcoes, QString());
        EXPECT_EQ(t.listHtml, c.esperado) << c.nome;
        EXPECT_EQ(t.documentHtml, c.esperado) << c.nome << " (no impressions, no check list)";
    }
}

TEST(TextoAchados, TheCatalogueGroupsComeByTheirOrderAndTheFirstDescriptionOfEachNamesIt) {
    // D repeats group 3 with order 0 and another name, yet the first description decides, so the
    // group stays "Tres" at order 5. B's blank name is passed over, so group 0 takes both name and
    // order from E.
    const QList<CDescricao> d{descricao("A", "a", 3, "Tres", 5, 0), descricao("B", "b", 0, " ", 1, 0),
                              descricao("C", "c", 1, "Um", 2, 0),   descricao("D", "d", 3, "Outro", 0, 0),
                              descricao("E", "e", 0, "Zero", 5, 0), descricao("F", "f", 2, "Dois", 2, 0)};
    // Equal orders keep the catalogue's sequence: Um before Dois at 2, and Tres before Zero at 5
    // although 0 is the smaller id.
    const QList<QPair<int, QString>> esperado{{1, "Um"}, {2, "Dois"}, {3, "Tres"}, {0, "Zero"}};
    EXPECT_EQ(descriptionGroups(d), esperado);
}

TEST(TextoAchados, TheWordingIsTheDefaultToolsTextElseTheRowsElseTheName) {
    CDescricao d =
        descricao("CX", " Carie ", 1, "G", 0, 0,
                  {ferramenta("linha", "Da linha"), ferramenta("seta", "  "), ferramenta("seta", "Segunda")});
    // The first "seta" entry is blank and ends the search among the tools: neither "Segunda" nor
    // "Da linha" is tried, and the row's text is used, trimmed.
    EXPECT_EQ(findingDisplayText(d, QStringLiteral(" Da tabela ")), QStringLiteral("Da tabela"));
    // With the row's text blank as well, the trimmed name is the last resort.
    EXPECT_EQ(findingDisplayText(d, QStringLiteral("  ")), QStringLiteral("Carie"));
    // Index 1 is the first "seta" entry, the one that was blank above; once filled it wins over
    // the row's text.
    d.ferramentas[1].texto = QStringLiteral(" Da seta ");
    EXPECT_EQ(findingDisplayText(d, QStringLiteral("Da tabela")), QStringLiteral("Da seta"));
    d.ferramentaPadrao = QStringLiteral("Seta");  // compared exactly
    EXPECT_EQ(findingDisplayText(d, QStringLiteral("Da tabela")), QStringLiteral("Da tabela"));
}

TEST(TextoAchados, GeneralTextsFillTheirTeethIntoThePlaceholderOrMarkThatTheyHaveTeeth) {
    FindingsTextOptions o = opcoes("Marcação");
    // The general texts need this setting together with a tomographic odontogram type, so both are
    // set here.
    o.doubleDescription = true;
    o.odontogramType = QStringLiteral("tom");
    // GT's general text contains the placeholder [] and GS's does not; each is marked once with
    // teeth and once without, which gives the four possible results.
    const QList<MarkedFindingRow> linhas{linha("GT", {"11", "12"}), linha("GS", {"11", "12"}), linha("GT"),
                                         linha("GS")};
    const QString lista = achado("Lesao: 11, 12") + achado("Sombra: 11, 12") + achado("Lesao") + achado("Sombra");
    const FindingsText t = generateFindingsText(linhas, catalogo(), o, QString());
    EXPECT_EQ(t.listHtml, lista);
    // With teeth 11 and 12 the placeholder becomes "11, 12", and a text without one gets "[..] "
    // appended. Without teeth the placeholder is just emptied, leaving "Lesão em " with its space,
    // and "Sombra" stays as it is. Neither description has a texto2, so no region heading appears.
    EXPECT_EQ(t.documentHtml,
              lista + QStringLiteral("<p style='margin:12px 0 4px 0;'><b>IMPRESSÕES DIAGNÓSTICAS:</b></p>"
                                     "<p style='margin:4px 0 0 0;'><b>Geral:</b></p><ul style='margin:0;'>"
                                     "<li>Lesão em 11, 12</li><li>Sombra[..] </li><li>Lesão em </li>"
                                     "<li>Sombra</li></ul>"));

    // The tools panel's "Texto Geral" off collects none: no section at all.
    o.generalText = false;
    EXPECT_EQ(generateFindingsText(linhas, catalogo(), o, QString()).documentHtml, lista);
}

TEST(TextoAchados, TheImpressionsOfATomographicCaseComePerRegionThenGeneral) {
    // The first row has two teeth but a single region label, and its teeth are not in ascending
    // order, so padding and sorting can both be seen.
    const QList<MarkedFindingRow> linhas{linha("IM", {"21", "11"}, {"Dente 21"}), linha("IG"),
                                         linha("IG", {"36"}, {"Mandibula (36)"})};
    const QString imagem = achado("Imagem: 21, 11"), semDentes = achado("Geral"), com36 = achado("Geral: 36");
    const QString titulo = QStringLiteral("<p style='margin:12px 0 4px 0;'><b>IMPRESSÕES DIAGNÓSTICAS:</b></p>");
    // Opens the list and leaves it open; the strings below add the items and the closing tag. The
    // small circle sets a region's "Geral" apart from the heading of the general texts, which has
    // none.
    auto cabeca = [](const char* t) {
        return QStringLiteral("<p style='margin:4px 0 0 0;'>&#9702; <b>%1:</b></p><ul style='margin:0;'>")
            .arg(QString::fromUtf8(t));
    };
    // "Dente 21" is the first row's label, "11" its padding; "Geral" for the
    // finding without regions; the general texts last.
    const QString d21 = cabeca("Dente 21") + QStringLiteral("<li>Imagem em Dente 21</li></ul>");
    // The missing second label is filled from the tooth at the same position, so the item reads
    // "Imagem em 11" and not "Imagem em Dente 11".
    const QString d11 = cabeca("11") + QStringLiteral("<li>Imagem em 11</li></ul>");
    const QString geral = cabeca("Geral") + QStringLiteral("<li>Difusa em Geral</li></ul>");
    const QString mand = cabeca("Mandibula (36)") + QStringLiteral("<li>Difusa em Mandibula (36)</li></ul>");
    // One item for each of the two IG rows, the second with "[..] " because it has tooth 36 and
    // its text has no placeholder. IM sets no general text and adds nothing. The angle brackets
    // must come out escaped.
    const QString gerais = QStringLiteral(
        "<p style='margin:4px 0 0 0;'><b>Geral:</b></p><ul style='margin:0;'>"
        "<li>Achado &lt;geral&gt;</li><li>Achado &lt;geral&gt;[..] </li></ul>");
    FindingsTextOptions horario = opcoes("Horário");
    // Turns the numeric order round: 36 at 0 comes first, then 11 at 1 and 21 at 2. "Geral" has no
    // index and goes last.
    horario.regionOrder = {{"36", 0}, {"21", 2}, {"11", 1}};
    const struct {
        const char* nome;
        FindingsTextOptions o;
        QString lista;
        QString impressoes;
    } casos[] = {
        // Row 0 holds both region headings: text order between them.
        {"marking: by first row", opcoes("Marcação"), imagem + semDentes + com36, d11 + d21 + geral + mand},
        // Keys 21, 11, "Geral" and 36: numbers where both have digits.
        {"ascending: the tooth numbers, else the texts", opcoes("Crescente"), imagem + com36 + semDentes,
         d11 + d21 + mand + geral},
        {"clockwise: the region index of the tooth", horario, com36 + imagem + semDentes, mand + d11 + d21 + geral},
    };
    for (const auto& c : casos) {
        FindingsTextOptions o = c.o;
        o.doubleDescription = true;
        // The long spelling here and "tom" in the test above must both count as tomographic.
        o.odontogramType = QStringLiteral("tomografico");
        const FindingsText t = generateFindingsText(linhas, catalogo(), o, QString());
        EXPECT_EQ(t.listHtml, c.lista) << c.nome;
        // The general texts keep the order of the rows in all three cases, also in the clockwise
        // one, where the list itself puts tooth 36 first.
        EXPECT_EQ(t.documentHtml, c.lista + titulo + c.impressoes + gerais) << c.nome;
    }

    // Another odontogram type, or the setting off: neither impressions nor
    // general texts anywhere.
    FindingsTextOptions adulto = opcoes("Marcação");
    adulto.doubleDescription = true;
    adulto.odontogramType = QStringLiteral("adulto");
    const QString lista = imagem + semDentes + com36;
    EXPECT_EQ(generateFindingsText(linhas, catalogo(), adulto, QString()).documentHtml, lista);
    // Here the type is right and the double description is left at its default, the opposite of
    // the case before, so each condition is shown to be needed by itself.
    FindingsTextOptions desligada = opcoes("Marcação");
    desligada.odontogramType = QStringLiteral("tom");
    EXPECT_EQ(generateFindingsText(linhas, catalogo(), desligada, QString()).documentHtml, lista);
}

TEST(TextoAchados, TheCheckListSectionEndsOnlyTheDocumentText) {
    const QString secao = checklistSectionHtml({QStringLiteral("Rever <b>"), QStringLiteral("Orientar")});
    EXPECT_EQ(secao, QStringLiteral("<p style='margin:10px 0 4px 0;'><b>Check List</b></p><ul style='margin:0;'>"
                                    "<li>Rever &lt;b&gt;</li><li>Orientar</li></ul>"));
    EXPECT_EQ(checklistSectionHtml({}), QString());
    // Without findings the section still makes up the document text, while the list stays empty.
    const FindingsText vazio = generateFindingsText({}, catalogo(), opcoes("Marcação"), secao);
    EXPECT_EQ(vazio.listHtml, QString());
    EXPECT_EQ(vazio.documentHtml, secao);
    const FindingsText t = generateFindingsText({linha("RS")}, catalogo(), opcoes("Marcação"), secao);
    EXPECT_EQ(t.listHtml, achado("Restauracao"));
    EXPECT_EQ(t.documentHtml, achado("Restauracao") + secao);
}

TEST(TextoAchados, AStampIconsSourceIsTheFilesUrlEscapedForItsAttribute) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString comum = dir.path() + QStringLiteral("/carimbos");
    const QString apostrofo = dir.path() + QStringLiteral("/O'Brien & <Filhos>");
    // Only CX gets a picture file, so RS has to fall back to its coloured square. The file holds
    // the three letters "png" and is no real image.
    for (const QString& pasta : {comum, apostrofo}) gravarArquivo(pasta + QStringLiteral("/CX.png"), "png");
    const struct {
        const char* nome;
        QString pasta;
        QString src;
    } casos[] = {
        {"backslashes of a Windows-style setting", QString(comum).replace('/', '\\'),
         QStringLiteral("file://") + comum + QStringLiteral("/CX.png")},
        // The URL encodes the brackets itself; the apostrophe would end the
        // attribute.
        {"an apostrophe, an ampersand and brackets", apostrofo,
         QStringLiteral("file://") + dir.path() + QStringLiteral("/O&#39;Brien &amp; %3CFilhos%3E/CX.png")},
    };
    for (const auto& c : casos) {
        FindingsTextOptions o = opcoes("Marcação");
        o.stampFolder = c.pasta;
        const FindingsText t = generateFindingsText({linha("CX", {"11"}), linha("RS")}, catalogo(), o, QString());
        const QString img = QStringLiteral("<img src='%1' width='16' height='16'>&nbsp;").arg(c.src);
        // The stamp replaces the square for CX alone, in the place where the square would stand.
        EXPECT_EQ(t.listHtml, grupo("Dentes") + achado("Cárie: 11", img.toUtf8().constData()) + achado("Restauracao"))
            << c.nome << "\n"
            << t.listHtml.toStdString();
        EXPECT_FALSE(t.listHtml.contains(QLatin1String("file:////"))) << c.nome;
    }
}
