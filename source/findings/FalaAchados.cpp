/*
 * Finds the tooth, the region and the search words in a phrase with regular expressions and
 * whole-word comparison. The patterns are static locals, compiled on first use and reused by later
 * calls. Region matching normalises the phrase and the words of a region's name in the same way,
 * then tries each word in its singular and plural forms. No function here needs another to have
 * been called before it.
 */
#include "findings/FalaAchados.h"

#include "app/PesquisaTexto.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QRegularExpression& padraoDente() {
    // The number must be a whole word of two digits from 1 to 8: "dente 36" gives 36, while "dente
    // 365" and "dente 19" give nothing.
    static const QRegularExpression r(
        QStringLiteral("\\bdentes?\\b\\s*(?:n[u\\x{00FA}]meros?)?\\s*([1-8][1-8])\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return r;
}

const QRegularExpression& padraoNumeroDente() {
    static const QRegularExpression r(QStringLiteral("\\b([1-8][1-8])\\b"),
                                      QRegularExpression::UseUnicodePropertiesOption);
    return r;
}

const QRegularExpression& padraoPalavrasDente() {
    // Digits of any count are taken, also none, so a half-spoken "no dente 3" goes away whole and
    // leaves no stray digit in the search.
    static const QRegularExpression r(
        QStringLiteral("\\b(?:n[oa]s?|d[oa]s?|em)?\\s*dentes?\\b\\s*(?:n[u\\x{00FA}]meros?)?\\s*\\d*"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return r;
}

QString semEspacosRepetidos(QString texto) {
    static const QRegularExpression espacos(QStringLiteral("\\s+"));
    return texto.replace(espacos, QStringLiteral(" ")).trimmed();
}

/// A tooth entry of the region tree: "D" (either case) and digits only.
bool entradaDente(const QString& sigla) {
    if (sigla.size() < 2 || (sigla[0] != QLatin1Char('D') && sigla[0] != QLatin1Char('d'))) return false;
    for (int i = 1; i < sigla.size(); ++i)
        if (!sigla[i].isDigit()) return false;
    return true;
}

/// The word and its other spoken number: "ais" and "al", a final "s"
/// dropped or added. Words ending in "r" or "z" make their plural with
/// "es" ("radicular", "radiculares"), which the plain "s" rule misses in
/// both directions, so that form is tried as well.
QStringList formas(const QString& palavra) {
    // Tested before the plain "s" ending, which would turn "frontais" into "frontai" instead of
    // "frontal".
    if (palavra.endsWith(QLatin1String("ais")))
        return {palavra, palavra.left(palavra.size() - 3) + QStringLiteral("al")};
    if (palavra.endsWith(QLatin1String("al")))
        return {palavra, palavra.left(palavra.size() - 2) + QStringLiteral("ais")};
    if (palavra.endsWith(QLatin1String("res")) || palavra.endsWith(QLatin1String("zes")))
        return {palavra, palavra.left(palavra.size() - 1), palavra.left(palavra.size() - 2)};
    if (palavra.endsWith(QLatin1Char('s'))) return {palavra, palavra.left(palavra.size() - 1)};
    if (palavra.endsWith(QLatin1Char('r')) || palavra.endsWith(QLatin1Char('z')))
        return {palavra, palavra + QLatin1Char('s'), palavra + QStringLiteral("es")};
    return {palavra, palavra + QLatin1Char('s')};
}

QString rotuloComparavel(const QString& rotulo) {
    return removerAcentos(rotulo).trimmed().toLower();
}

}  // namespace

QString toothNumberFromSpeech(const QString& texto) {
    // A number after the tooth word wins over an earlier bare one: "canal 12 do dente 36" gives
    // 36.
    QRegularExpressionMatch m = padraoDente().match(texto);
    if (m.hasMatch()) return m.captured(1);
    m = padraoNumeroDente().match(texto);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString normalizeSpeechText(const QString& texto) {
    QString r = removerAcentos(texto).toLower();
    for (QChar& c : r)
        if (!c.isLetterOrNumber()) c = QLatin1Char(' ');
    // Collapsing comes last because the replaced characters leave spaces of their own: "cárie -
    // mesial" ends as "carie mesial".
    return semEspacosRepetidos(r);
}

QString speechSearchText(const QString& texto) {
    QString r = texto;
    for (QChar c : {QLatin1Char('.'), QLatin1Char(','), QLatin1Char(';'), QLatin1Char('!'), QLatin1Char('?')})
        r.remove(c);
    // "Cárie, no dente 36." has lost its punctuation by now, and this step leaves "Cárie", with
    // accent and capital kept.
    r.remove(padraoPalavrasDente());
    r.remove(padraoNumeroDente());
    return semEspacosRepetidos(r);
}

QPair<QString, QString> matchRegionByName(const QList<QPair<QString, QString>>& entradas, const QString& texto) {
    // The spaces at both ends let the first and last words match too, while a form must still fill
    // a whole word: "oral" is not found in "temporal".
    const QString palheiro = QLatin1Char(' ') + normalizeSpeechText(texto) + QLatin1Char(' ');
    QString melhorRef, melhorRotulo;
    int melhorPalavras = 0;
    bool ambiguo = false;
    for (const auto& [sigla, rotulo] : entradas) {
        if (rotulo.isEmpty() || entradaDente(sigla)) continue;
        const QStringList palavras = termosPesquisa(rotulo, false);
        if (palavras.isEmpty()) continue;
        bool todas = true;
        for (const QString& palavra : palavras) {
            bool achou = false;
            for (const QString& forma : formas(normalizeSpeechText(palavra)))
                if (palheiro.contains(QLatin1Char(' ') + forma + QLatin1Char(' '))) achou = true;
            if (!achou) {
                todas = false;
                break;
            }
        }
        if (!todas) continue;
        // A longer match also clears the ambiguity, since a tie between two one-word names no
        // longer matters once a two-word name is found.
        if (palavras.size() > melhorPalavras) {
            melhorRef = sigla;
            melhorRotulo = rotulo;
            melhorPalavras = palavras.size();
            ambiguo = false;
        } else if (palavras.size() == melhorPalavras) {
            // The same region listed twice (under its abbreviation or its
            // name again) is no second candidate.
            const bool mesmaRef =
                !sigla.isEmpty() && !melhorRef.isEmpty() && sigla.compare(melhorRef, Qt::CaseInsensitive) == 0;
            if (!mesmaRef && rotuloComparavel(rotulo) != rotuloComparavel(melhorRotulo)) ambiguo = true;
        }
    }
    if (ambiguo) return {};
    return {melhorRef, melhorRotulo};
}
