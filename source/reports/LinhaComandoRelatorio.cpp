/*
 * Turns the program's arguments into a request to run or a refusal text. lerLinhaComandoRelatorio
 * checks the number of arguments, the action, the folder, the report and the count in that order,
 * and the first failure ends the reading. The request's fields are filled after the last check, so
 * a refused line carries a request still at its defaults. The folder is looked up on disk, while
 * the report's existence is not tested here.
 */
#include "reports/LinhaComandoRelatorio.h"

#include "app/Traducao.h"
#include "platform/BuscaSemCaixa.h"
#include "stores/PastaCaso.h"

#include <QDir>
#include <QFileInfo>

namespace {

const char* const kAcoesJanela[] = {"criar", "editar",         "visualizar",
                                    "pivex", "gerardocumento", "abrirmodelosdocumento"};
/// The dispatcher's one-shot words: those it carries out and those it only
/// says it does not offer.
const char* const kAcoesUnicas[] = {"jpg",      "bmp", "pdf",    "gif", "imprimir",    "exe",
                                    "explorer", "ppt", "pptnew", "dry", "impressoras", "compartilhar"};
/// The window actions that start from no report of their own.
const char* const kAcoesSemRelatorio[] = {"criar", "gerardocumento", "abrirmodelosdocumento"};

// The comparison is exact, so the word lists are in lower case and callers lower the word first:
// "PDF" matches nothing, "pdf" does.
template <std::size_t N>
bool contem(const char* const (&lista)[N], const QString& palavra) {
    for (const char* p : lista)
        if (palavra == QLatin1String(p)) return true;
    return false;
}

QString semBarraFinal(QString caminho) {
    // Trimming comes first, since a blank after the last "/" would hide it from the loop.
    // "/casos/ana// " becomes "/casos/ana"; a lone "/" survives through the size test.
    caminho = QDir::fromNativeSeparators(caminho.trimmed());
    while (caminho.size() > 1 && caminho.endsWith(QLatin1Char('/'))) caminho.chop(1);
    return caminho;
}

QString textoUso() {
    return QStringLiteral("OzraReport <%1> <%2> [<%3>] [<%4>]")
        .arg(textoIdioma(QStringLiteral("acao"), QStringLiteral("action")),
             textoIdioma(QStringLiteral("pasta"), QStringLiteral("folder")),
             textoIdioma(QStringLiteral("relatorio"), QStringLiteral("report")),
             textoIdioma(QStringLiteral("quantidade"), QStringLiteral("count")));
}

}  // namespace

bool ehAcaoJanelaRelatorio(const QString& acao) {
    return contem(kAcoesJanela, acao.toLower());
}

QString pastaCasoRelatorio(const QString& pasta) {
    const QString fonte = semBarraFinal(pasta);
    if (fonte.isEmpty()) return fonte;
    const QString caso = ozra::caso::pastaCasoDaAbertura(fonte);
    return QFileInfo(caso).isDir() ? caso : fonte;
}

LinhaComandoRelatorio lerLinhaComandoRelatorio(const QStringList& argumentos) {
    LinhaComandoRelatorio r;
    // Holds `r` by reference but returns a copy, so each check can refuse in a single return
    // statement.
    const auto recusar = [&r](const QString& motivo) {
        r.erro = motivo;
        return r;
    };
    if (argumentos.size() < 2)
        return recusar(textoIdioma(QStringLiteral("Argumentos insuficientes. Uso: %1"),
                                   QStringLiteral("Missing arguments. Usage: %1"))
                           .arg(textoUso()));
    if (argumentos.size() > 4)
        return recusar(
            textoIdioma(QStringLiteral("Argumentos demais. Uso: %1"), QStringLiteral("Too many arguments. Usage: %1"))
                .arg(textoUso()));

    // The spelling as typed goes into the messages and the request; the lowered copy `a` serves
    // the list lookups.
    const QString acao = argumentos.at(0).trimmed();
    const QString a = acao.toLower();
    if (!contem(kAcoesJanela, a) && !contem(kAcoesUnicas, a))
        return recusar(textoIdioma(QStringLiteral("Acao de relatorio nao reconhecida: %1"),
                                   QStringLiteral("Unrecognized report action: %1"))
                           .arg(acao));

    const QString pasta = semBarraFinal(argumentos.at(1));
    if (pasta.isEmpty())
        return recusar(textoIdioma(QStringLiteral("Pasta do paciente nao informada. Uso: %1"),
                                   QStringLiteral("Patient folder not given. Usage: %1"))
                           .arg(textoUso()));
    const QString caso = pastaCasoRelatorio(pasta);
    // `caso` is either a case folder already found or `pasta` itself, so this one test fails just
    // when neither is a folder.
    if (!QFileInfo(caso).isDir())
        return recusar(textoIdioma(QStringLiteral("Pasta do paciente nao encontrada: %1"),
                                   QStringLiteral("Patient folder not found: %1"))
                           .arg(pasta));

    // value(2) gives an empty text when there is no third argument, where at(2) would be out of
    // range.
    const QString relatorio = QDir::fromNativeSeparators(argumentos.value(2).trimmed());
    if (relatorio.isEmpty() && !contem(kAcoesSemRelatorio, a))
        return recusar(textoIdioma(QStringLiteral("Relatorio nao informado para a acao %1. Uso: %2"),
                                   QStringLiteral("No report given for the action %1. Usage: %2"))
                           .arg(acao, textoUso()));

    int quantidade = 1;
    if (argumentos.size() > 3) {
        bool numero = false;
        quantidade = argumentos.at(3).trimmed().toInt(&numero);
        // "abc", "2.5" and numbers too large for an int fail the conversion; "0" and "-3" convert
        // but fall below 1.
        if (!numero || quantidade < 1)
            return recusar(textoIdioma(QStringLiteral("Quantidade invalida: %1 (um numero inteiro a partir de 1)"),
                                       QStringLiteral("Invalid count: %1 (a whole number of at least 1)"))
                               .arg(argumentos.at(3)));
    }

    r.pedido.action = acao;
    // A relative name is fixed against the current working folder: "laudo.rel" started in "/casos"
    // becomes "/casos/laudo.rel". An absent report stays empty, so no path is made up for it.
    r.pedido.reportPath = relatorio.isEmpty() ? relatorio : QFileInfo(relatorio).absoluteFilePath();
    r.pedido.patientPath = caso;
    r.pedido.count = quantidade;
    r.janela = contem(kAcoesJanela, a);
    return r;
}
