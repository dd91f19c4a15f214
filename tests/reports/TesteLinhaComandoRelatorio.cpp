// The report program's command line: which lines become a request (and
// which patient folder it carries) and which are refused, and why.
#include "ApoioRelatorios.h"

#include "reports/LinhaComandoRelatorio.h"

using namespace ozra::teste;

namespace {

// Runs argument lists through lerLinhaComandoRelatorio and compares either the refusal text or
// each part of the resulting request. A table of cases with placeholders for the study folders
// drives the first test; the folders are made beforehand because their presence on disk decides
// the patient folder. The other tests look at the case folder lookup by itself and at the language
// of refusals. The interface language must be set before a line is read, as the refusal texts
// depend on it.
struct CasoLinha {
    const char* nome;
    QStringList argumentos;  ///< "<fonte>" stands for the study's source folder
    const char* erroContem;  ///< empty: the line is valid
    // Joined to pastaPessoal() to give the expected patient folder; it is not looked at when a
    // refusal is expected.
    const char* pacienteFim = "";
    int quantidade = 1;
    // Whether the action is expected to need a window: editing, creating and viewing do, while
    // exporting and printing do not.
    bool janela = false;
};

}  // namespace

TEST(LinhaComandoRelatorio, WhichLinesBecomeARequestAndWhichAreRefused) {
    aplicacaoRelatorios("en-US");
    // A study opened from a folder whose case folder is "<folder>_imagens",
    // and one that is its own case folder.
    const QString comImagens = pasta(QStringLiteral("estudo"));
    // Just by existing, this sibling folder makes "estudo" resolve to "estudo_imagens"; "avulso"
    // has none and stands for itself.
    pasta(QStringLiteral("estudo_imagens"));
    const QString semImagens = pasta(QStringLiteral("avulso"));
    // Nothing is written at this path, so accepted lines also show that the parser does not look
    // for the report on disk.
    const QString relatorio = comImagens + QStringLiteral("_imagens/Laudo");

    // Two to four arguments are accepted. A missing report is refused by action: "editar" needs
    // one, "criar" does not. The count must be a whole number of at least 1, with spaces around it
    // ignored, so " 3 " gives 3.
    const QList<CasoLinha> casos = {
        {"nothing", {}, "Missing arguments"},
        {"only the action", {"pdf"}, "Missing arguments"},
        {"five arguments", {"pdf", "<fonte>", relatorio, "1", "x"}, "Too many arguments"},
        {"an unknown action", {"cortar", "<fonte>", relatorio}, "Unrecognized report action: cortar"},
        {"an empty action", {"", "<fonte>", relatorio}, "Unrecognized report action"},
        {"an empty folder", {"pdf", " ", relatorio}, "Patient folder not given"},
        {"a folder that does not exist", {"pdf", "/nao/existe", relatorio}, "Patient folder not found: /nao/existe"},
        {"a report action without a report", {"editar", "<fonte>"}, "No report given for the action editar"},
        {"the print form without a report", {"exe", "<fonte>"}, "No report given for the action exe"},
        {"a count that is not a number", {"pdf", "<fonte>", relatorio, "dois"}, "Invalid count: dois"},
        {"a count of zero", {"pdf", "<fonte>", relatorio, "0"}, "Invalid count: 0"},
        {"a negative count", {"pdf", "<fonte>", relatorio, "-3"}, "Invalid count: -3"},
        {"a one-shot export", {"pdf", "<fonte>", relatorio}, "", "/estudo_imagens"},
        {"an export with a count", {"jpg", "<fonte>", relatorio, " 3 "}, "", "/estudo_imagens", 3},
        {"an action in capitals", {"Imprimir", "<fonte>", relatorio}, "", "/estudo_imagens"},
        {"editing opens a window", {"editar", "<fonte>", relatorio}, "", "/estudo_imagens", 1, true},
        {"a new report needs none", {"criar", "<fonte>"}, "", "/estudo_imagens", 1, true},
        {"a document needs none", {"GerarDocumento", "<fonte>", "", "1"}, "", "/estudo_imagens", 1, true},
        {"a folder without _imagens", {"visualizar", "<avulso>", relatorio}, "", "/avulso", 1, true},
        {"a trailing slash", {"pdf", "<fonte>/", relatorio}, "", "/estudo_imagens"},
    };
    for (const CasoLinha& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList argumentos = c.argumentos;
        // The placeholder is replaced inside the argument, which lets "<fonte>/" become the folder
        // with a trailing slash.
        for (QString& a : argumentos) {
            a.replace(QStringLiteral("<fonte>"), comImagens);
            a.replace(QStringLiteral("<avulso>"), semImagens);
        }
        const LinhaComandoRelatorio l = lerLinhaComandoRelatorio(argumentos);
        if (*c.erroContem) {
            EXPECT_TRUE(l.erro.contains(QLatin1String(c.erroContem))) << l.erro.toStdString();
            // A refused line has no request worth comparing, so the remaining checks are left to
            // the valid ones.
            continue;
        }
        ASSERT_TRUE(l.erro.isEmpty()) << l.erro.toStdString();
        // The action is stored trimmed but in the letter case typed: "Imprimir" is recognised and
        // stays "Imprimir".
        EXPECT_EQ(l.pedido.action, argumentos.at(0).trimmed());
        EXPECT_EQ(l.pedido.patientPath, pastaPessoal() + QLatin1String(c.pacienteFim));
        // value(2) gives an empty string when the line has no third argument, as for "criar".
        EXPECT_EQ(l.pedido.reportPath, argumentos.value(2));
        EXPECT_EQ(l.pedido.count, c.quantidade);
        EXPECT_EQ(l.janela, c.janela);
        // No host and no hooks, as the slide editor's requests.
        EXPECT_FALSE(l.pedido.parentWidget || l.pedido.dataStore || l.pedido.volume);
        EXPECT_FALSE(l.pedido.groupAction || l.pedido.hostFlag || l.pedido.keepOtherEditors);
        EXPECT_FALSE(l.pedido.createDictationController || l.pedido.armFindingTool || l.pedido.removeFinding ||
                     l.pedido.clearFindings || l.pedido.hasFindingDrawing || l.pedido.registerDrawnFinding ||
                     l.pedido.createVoiceSearchController || l.pedido.updateMicrophoneShortcut ||
                     l.pedido.returnToNavigate);
    }
}

TEST(LinhaComandoRelatorio, TheCaseFolderIsFoundInAnyLetterCaseAndOnlyAsAFolder) {
    aplicacaoRelatorios();
    const QString fonte = pasta(QStringLiteral("maiusculas"));
    // Without a case folder beside it, the source folder is returned as it was given.
    EXPECT_EQ(pastaCasoRelatorio(fonte), fonte);
    // A file of that name is no case folder.
    gravarArquivo(fonte + QStringLiteral("_imagens"), "x");
    EXPECT_EQ(pastaCasoRelatorio(fonte), fonte);
    const QString outra = pasta(QStringLiteral("outra"));
    const QString imagens = pasta(QStringLiteral("outra_IMAGENS"));
    EXPECT_EQ(pastaCasoRelatorio(outra), imagens);
    // Trailing slashes have to go before "_imagens" is added, or the name would be looked for
    // inside the folder.
    EXPECT_EQ(pastaCasoRelatorio(outra + QStringLiteral("//")), imagens);
    EXPECT_TRUE(pastaCasoRelatorio(QString()).isEmpty());
}

TEST(LinhaComandoRelatorio, RefusalsAreInTheInterfaceLanguage) {
    aplicacaoRelatorios("pt-BR");
    EXPECT_TRUE(lerLinhaComandoRelatorio({}).erro.startsWith(QLatin1String("Argumentos insuficientes")));
    // The unknown action is what gets reported, although the line lacks a report too.
    EXPECT_EQ(lerLinhaComandoRelatorio({"xyz", pastaPessoal()}).erro,
              QStringLiteral("Acao de relatorio nao reconhecida: xyz"));
}
