/*
 * Checks how the interface picks its words and number format by language, and how the translation
 * tables are loaded, refreshed and repaired. The tests set the language in the shared global
 * configuration, put an XML table in its data folder where needed, call carregarTraducao and look
 * keys up in the result. The lookups fall back from the table to the texts the caller passes. The
 * configuration outlives each test, so the language must be set anew through carregado.
 */
#include "app/CConfiguracaoGlobal.h"
#include "app/Traducao.h"
#include "support/AmbienteTeste.h"
#include "support/LimiteGravacao.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

using ozra::teste::gravarArquivo;
using ozra::teste::lerArquivo;

namespace {
// The language is set after the ini is loaded, so a stored value cannot replace it. The pointer
// returned is the shared configuration, not a copy: a later call changes the language for earlier
// holders too.
CConfiguracaoGlobal* carregado(const char* idioma) {
    ozra::teste::aplicacao();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->carregarIni();
    c->idioma = idioma;
    return c;
}

// The root element is closed here, so anything a test appends to the result comes after a complete
// document and is an XML error.
QByteArray tabela(const QByteArray& entradas) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ArrayOfTraducao "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n" +
           entradas + "</ArrayOfTraducao>\n";
}

// An empty portugues leaves the element out instead of writing it empty. The nested Extra element
// is there so that the reader has to skip content it does not know without losing its place.
QByteArray entrada(int id, const char* controle, const char* texto, const char* portugues = "") {
    QByteArray e = "<Traducao><Id>" + QByteArray::number(id) + "</Id><Controle>" + controle + "</Controle><Texto>" +
                   texto + "</Texto>";
    if (*portugues) e += QByteArray("<Portugues>") + portugues + "</Portugues>";
    return e + "<Extra><Aninhado>x</Aninhado></Extra></Traducao>\n";
}
}  // namespace

TEST(Traducao, LanguageChoiceOfTheThreeHelpers) {
    const TabelaTraducao t = {Traducao{1, "ltr.salvar", "Save (table)", "", "", "", 0, "en"}};
    // The helpers disagree on purpose-built cases. For "PT-BR" textoIdioma compares case and gives
    // English, while the table lookup still gives Portuguese. For "en-us" the caller's English
    // wins over the table, which is used only when that text is empty. For "es-ES" the table wins
    // even over the caller's English.
    const struct {
        const char* idioma;
        const char* idiomaEsperado;  // textoIdioma
        const char* chaveComIngles;  // textoIdiomaChave / buscarTraducao with English
        const char* chaveSemIngles;  // buscarTraducao without English
    } casos[] = {
        {"pt-BR", "Salvar", "Salvar", "Salvar"},           {"PT-BR", "Save", "Salvar", "Salvar"},
        {"en-us", "Save", "Save", "Save (table)"},         {"EN", "Save", "Save", "Save (table)"},
        {"es-ES", "Save", "Save (table)", "Save (table)"},
    };
    for (const auto& c : casos) {
        carregado(c.idioma);
        EXPECT_EQ(textoIdioma("Salvar", "Save"), QString(c.idiomaEsperado)) << c.idioma;
        EXPECT_EQ(buscarTraducao(&t, "ltr.salvar", "Salvar", "Save"), QString(c.chaveComIngles)) << c.idioma;
        EXPECT_EQ(buscarTraducao(&t, "ltr.salvar", "Salvar", ""), QString(c.chaveSemIngles)) << c.idioma;
        // A key missing from the table, with no English given, returns the Portuguese text in each
        // of these languages.
        EXPECT_EQ(buscarTraducao(&t, "ltr.ausente", "Salvar", ""), QString("Salvar")) << c.idioma;
    }
}

TEST(Traducao, PtEnSplitsAtTheFirstSeparator) {
    EXPECT_EQ(textoPtEn("Abrir||Open", true), "Abrir");
    EXPECT_EQ(textoPtEn("Abrir||Open", false), "Open");
    // Only the first "||" separates, so a later one stays in the English part. A text without a
    // separator serves both languages.
    EXPECT_EQ(textoPtEn("a||b||c", false), "b||c");
    EXPECT_EQ(textoPtEn("Somente", false), "Somente");
}

// Numbers on screen and the program's own "pt||en" texts follow the side
// textoIdioma picks; what the user types is read with either separator.
TEST(Traducao, DecimalSeparatorAndPtEnFollowTheInterfaceLanguage) {
    // "pt-BR" and "pt-br" give the comma, but "PT-BR" falls on the English side, as it does in
    // textoIdioma. The value is rounded to two places, 1234.5678 to 1234.57, and no thousands
    // separator appears.
    const struct {
        const char* idioma;
        const char* decimal;  // textoDecimal(-1234.5678, 2)
        const char* lado;     // textoPtEnIdioma("Implantes||Implants")
        const char* local;    // localeIdioma().toString(1234.5, 'f', 1)
    } casos[] = {
        {"pt-BR", "-1234,57", "Implantes", "1234,5"}, {"pt-br", "-1234,57", "Implantes", "1234,5"},
        {"PT-BR", "-1234.57", "Implants", "1234.5"},  {"en-US", "-1234.57", "Implants", "1234.5"},
        {"ar-SA", "-1234.57", "Implants", "1234.5"},
    };
    for (const auto& c : casos) {
        carregado(c.idioma);
        EXPECT_EQ(textoDecimal(-1234.5678, 2), QString(c.decimal)) << c.idioma;
        EXPECT_EQ(textoPtEnIdioma("Implantes||Implants"), QString(c.lado)) << c.idioma;
        EXPECT_EQ(localeIdioma().toString(1234.5, 'f', 1), QString(c.local)) << c.idioma;
        EXPECT_EQ(textoDecimal(3, 0), QString("3")) << c.idioma;
        EXPECT_EQ(textoPtEnIdioma("Somente"), QString("Somente")) << c.idioma;
    }
    // The loop above ends in "ar-SA", so the language must be set back before the comma is
    // expected. "1e-07" has no decimal point and passes unchanged.
    carregado("pt-BR");
    EXPECT_EQ(comSeparadorDecimal("1e-07"), QString("1e-07"));
    EXPECT_EQ(comSeparadorDecimal("0.25"), QString("0,25"));
    const struct {
        const char* texto;
        double valor;
        bool ok;
    } lidos[] = {{"2,5", 2.5, true}, {" 2.5 ", 2.5, true}, {"-0,75", -0.75, true}, {"x", 0, false}, {"", 0, false}};
    for (const auto& l : lidos) {
        // ok starts as the opposite of what is expected, so the function must write it on success
        // and on failure alike. Failed input also returns 0.
        bool ok = !l.ok;
        EXPECT_DOUBLE_EQ(lerNumeroDigitado(l.texto, &ok), l.valor) << l.texto;
        EXPECT_EQ(ok, l.ok) << l.texto;
    }
}

TEST(Traducao, PhraseLookupTrimsBothSides) {
    carregado("en-us");
    // Phrases share the key ltrPalavraFrase, so the Portuguese text decides the match. The first
    // entry has none and must be passed over instead of winning by its key.
    const TabelaTraducao t = {Traducao{1, "ltrPalavraFrase", "Ignored", "", "", "", 0, "en"},
                              Traducao{2, "ltrPalavraFrase", "Save project?", "  Salvar dados?  ", "", "", 0, "en"}};
    EXPECT_EQ(buscarTraducao(&t, "ltrPalavraFrase", " Salvar dados?", ""), "Save project?");
    // Trimming does not ignore case: "salvar dados?" finds no entry and comes back as it was
    // given.
    EXPECT_EQ(buscarTraducao(&t, "ltrPalavraFrase", "salvar dados?", ""), "salvar dados?");
}

TEST(Traducao, BuiltInTableIsInstalledAndRead) {
    CConfiguracaoGlobal* c = carregado("en-US");
    const TabelaTraducao* t = c->listaTraducao();
    ASSERT_FALSE(t->isEmpty());
    EXPECT_EQ(traduzirChave(t, "ltr.excluir", "Excluir", ""), "Delete");
    EXPECT_EQ(c->traduzirFrase("Salvar dados?"), "Save project?");
    // The key decides, not the Portuguese text: "menuArquivo" gives "File" although the text
    // passed is "Abrir".
    EXPECT_EQ(c->traduzir("Abrir", "menuArquivo", ""), "File");
    const QString arquivo = c->pastaDados + "en-us.xml";
    EXPECT_TRUE(QFileInfo::exists(arquivo));
    QFile recurso(":/lang/lang/en-us.xml");
    ASSERT_TRUE(recurso.open(QIODevice::ReadOnly));
    // The installed file must equal the built-in resource byte for byte, so it is copied and not
    // written anew from the parsed entries.
    EXPECT_EQ(lerArquivo(arquivo), recurso.readAll());
    // Only one file for the language, whatever the case of its code.
    EXPECT_FALSE(QFileInfo::exists(c->pastaDados + "en-US.xml"));
}

TEST(Traducao, StaleOrBrokenTableIsReplacedFromTheBuiltInCopy) {
    const QByteArray casos[] = {
        tabela(entrada(1, "antiga", "Old")),                       // no ltr.excluir: outdated
        tabela(entrada(1, "ltr.excluir", "Del")) + "<lixo",        // broken after the marker
        "<ArrayOfTraducao><Traducao><Id>1</Id><Controle>ltr.exc",  // cut short
    };
    for (const QByteArray& conteudo : casos) {
        CConfiguracaoGlobal* c = carregado("en-us");
        // The bad table is put in place after the configuration is loaded and before
        // carregarTraducao, the call that must notice and replace it.
        gravarArquivo(c->pastaDados + "en-us.xml", conteudo);
        const TabelaTraducao t = carregarTraducao();
        EXPECT_EQ(traduzirChave(&t, "ltr.excluir", "Excluir", ""), "Delete") << conteudo.constData();
        // The old entry is gone, so the key falls back to the Portuguese text: the table was
        // replaced, not merged.
        EXPECT_EQ(traduzirChave(&t, "antiga", "Antiga", ""), "Antiga");
    }
}

TEST(Traducao, ARefreshThatCannotBeWrittenKeepsTheOldTable) {
    CConfiguracaoGlobal* c = carregado("en-us");
    const QByteArray antiga = tabela(entrada(1, "antiga", "Old"));
    gravarArquivo(c->pastaDados + "en-us.xml", antiga);
    // Declared outside the block so that the table can be checked after the write limit has ended.
    TabelaTraducao t;
    {
        ozra::teste::LimiteGravacao limite(100);  // the built-in table is larger
        t = carregarTraducao();
    }
    // A failed refresh must not leave a shortened file behind. The outdated table stays whole on
    // disk and is still used, so "antiga" gives "Old" and not the fallback.
    EXPECT_EQ(lerArquivo(c->pastaDados + "en-us.xml"), antiga);
    EXPECT_EQ(traduzirChave(&t, "antiga", "Antiga", ""), "Old");
}

TEST(Traducao, TableWithoutBuiltInCopyIsKeptAsItIs) {
    CConfiguracaoGlobal* c = carregado("es-es");
    // This table also lacks ltr.excluir, but with no built-in copy to replace it, it is kept and
    // read.
    const QByteArray conteudo = tabela(entrada(1, "btnAbrir", "Abrir (es)"));
    gravarArquivo(c->pastaDados + "es-es.xml", conteudo);
    const TabelaTraducao t = carregarTraducao();
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0].Texto, "Abrir (es)");
    EXPECT_EQ(t[0].Idioma, "pt-BR");  // absent element keeps its default
    EXPECT_EQ(lerArquivo(c->pastaDados + "es-es.xml"), conteudo);
    // With neither a file nor a built-in copy the table is empty and garantirArquivoTraducao
    // reports false.
    c->idioma = "fr-fr";
    EXPECT_TRUE(carregarTraducao().isEmpty());
    EXPECT_FALSE(garantirArquivoTraducao("fr-fr"));
}

TEST(Traducao, ReadingKeepsEntriesBeforeAnXmlError) {
    carregado("en-us");
    const QString arq = configuracaoGlobal()->pastaDados + "x.xml";
    gravarArquivo(arq, tabela(entrada(1, "a", "A") + entrada(2, "b", "B")) + "<c");
    TabelaTraducao t;
    // The result is false because of the text after the root, yet both complete entries are kept,
    // so callers must not take false to mean an empty table.
    EXPECT_FALSE(lerArquivoTraducao(t, arq));
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[1].Controle, "b");
    // A file that cannot be opened empties the table, so entries from the earlier read do not
    // linger.
    EXPECT_FALSE(lerArquivoTraducao(t, arq + ".nao"));
    EXPECT_TRUE(t.isEmpty());
}

TEST(Traducao, ArabicOverridesTheFirstEntryOfAnIdFromTheBaseFolder) {
    CConfiguracaoGlobal* c = carregado("ar-sa");
    // Two entries share id 7 so that the override can be seen to touch the first alone. The first
    // also carries ltr.excluir, the key whose absence marks a table as outdated.
    gravarArquivo(c->pastaDados + "ar-sa.xml",
                  tabela(entrada(7, "ltr.excluir", "Delete") + entrada(7, "dup", "Dup") + entrada(8, "x", "X")));
    // Only the first line applies. Id 99 matches no entry and "lixo" has no separator; both are
    // passed over without adding anything, so the size stays 3.
    gravarArquivo(c->pastaBase + "/arabe.txt",
                  QString::fromUtf8("7|\xd8\xad\xd8\xb0\xd9\x81\n99|nada\nlixo\n").toUtf8());
    const TabelaTraducao t = carregarTraducao();
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0].Texto, QString::fromUtf8("\xd8\xad\xd8\xb0\xd9\x81"));
    EXPECT_EQ(t[1].Texto, "Dup");
    EXPECT_EQ(t[2].Texto, "X");
}
