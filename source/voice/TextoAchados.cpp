/*
 * Cuts text into lower-case, accent-free terms, ranks catalogue names by the terms they share with
 * a dictated sentence, rewrites spelled-out numbers as digits and splits text into sentences. The
 * ranking sends the query and each name through the same steps (word scan, accent removal, ignored
 * words, plural folding), so stems from both sides compare directly. Number rewriting and sentence
 * splitting are separate entry points that the ranking does not call. The ignored-word set is
 * shared by all threads, while the number patterns exist once per thread.
 */
#include "voice/TextoAchados.h"

#include <QHash>
#include <QRegularExpression>
#include <QVector>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace ozra::achadosVoz {

namespace {

/// Letters of any alphabet, digits, combining marks and "_" make words.
bool caractereDePalavra(uint c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    // Marks count as word characters so that a decomposed "a" plus tilde does not break "lesão" in
    // two; removerDiacriticos drops the mark afterwards.
    switch (QChar::category(c)) {
        case QChar::Letter_Uppercase:
        case QChar::Letter_Lowercase:
        case QChar::Letter_Titlecase:
        case QChar::Letter_Modifier:
        case QChar::Letter_Other:
        case QChar::Number_DecimalDigit:
        case QChar::Number_Letter:
        case QChar::Number_Other:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Punctuation_Connector: return true;
        default: return false;
    }
}

/// Calls `f`(start, end) for every word of `t`, in order (UTF-16 offsets).
template <typename F>
void paraCadaPalavra(const QString& t, F&& f) {
    const QChar* d = t.constData();
    const int n = t.size();
    // -1 means outside a word. "dente 36, lesão" gives (0,5), (6,8) and (10,15), the end being
    // exclusive.
    int inicio = -1;
    for (int i = 0; i < n;) {
        uint c = d[i].unicode();
        int largura = 1;
        // A surrogate pair is classified as one code point and stepped over whole, so no offset
        // falls inside it. An unpaired surrogate has no word category and ends a word.
        if (d[i].isHighSurrogate() && i + 1 < n && d[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(d[i], d[i + 1]);
            largura = 2;
        }
        if (caractereDePalavra(c)) {
            if (inicio < 0) inicio = i;
        } else if (inicio >= 0) {
            f(inicio, i);
            inicio = -1;
        }
        i += largura;
    }
    // A word that runs to the end of the text has no separator after it to report it.
    if (inicio >= 0) f(inicio, n);
}

/// The terms of a text as removerDiacriticos leaves them, passed to `f` one
/// by one.
template <typename F>
void paraCadaTermo(const QString& texto, F&& f) {
    const QString baixo = texto.toLower();
    // The offsets belong to the lowered copy, whose length may differ from the original's, so the
    // slice must come from that copy too.
    paraCadaPalavra(baixo, [&](int inicio, int fim) { f(removerDiacriticos(baixo.mid(inicio, fim - inicio))); });
}

/// Equal, or sharing their first 4 characters when both have at least 4;
/// an empty term matches nothing.
bool termosCasam(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    // Four UTF-16 units decide, whatever follows: "restauracao" matches "restaurar" through
    // "rest". Shorter terms need equality, so "cor" does not match "coroa" and "36" matches only
    // "36".
    if (a.size() >= 4 && b.size() >= 4) return std::memcmp(a.constData(), b.constData(), 4 * sizeof(QChar)) == 0;
    return a == b;
}

struct Numero {
    const char* palavra;
    int valor;
};

// The position in these tables is also the index into the patterns built from them, so a pattern
// and its value stay paired only while both follow table order.
const Numero kDezenas[] = {{"vinte", 20},    {"trinta", 30},  {"quarenta", 40}, {"cinquenta", 50},
                           {"sessenta", 60}, {"setenta", 70}, {"oitenta", 80}};
// "tr.s": the word for 3 with or without its accent.
const Numero kUnidades[] = {{"um", 1},   {"dois", 2}, {"tr.s", 3}, {"quatro", 4}, {"cinco", 5},
                            {"seis", 6}, {"sete", 7}, {"oito", 8}, {"nove", 9}};
const Numero kUnicas[] = {{"dez", 10},       {"onze", 11},     {"doze", 12},    {"treze", 13},
                          {"catorze", 14},   {"quatorze", 14}, {"quinze", 15},  {"dezesseis", 16},
                          {"dezessete", 17}, {"dezoito", 18},  {"dezenove", 19}};

struct PadroesNumeros {
    QVector<QString> dezenas;                        // the tens words, to skip their patterns quickly
    QVector<QVector<QRegularExpression>> compostos;  // per tens word, one per unit word
    QVector<QRegularExpression> unicas;
    QVector<QString> unicasPalavras;

    PadroesNumeros() {
        // With Unicode properties, \b treats accented letters as word characters, so a number word
        // touching one is not cut out of a longer word.
        const auto opcoes = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
        for (const Numero& d : kDezenas) {
            dezenas << QString::fromLatin1(d.palavra);
            QVector<QRegularExpression> linha;
            for (const Numero& u : kUnidades) {
                QRegularExpression r(
                    QStringLiteral("\\b%1\\s+e\\s+%2\\b").arg(QLatin1String(d.palavra), QLatin1String(u.palavra)),
                    opcoes);
                // Compiles the pattern now instead of during the first replacements.
                r.optimize();
                linha << r;
            }
            compostos << linha;
        }
        for (const Numero& w : kUnicas) {
            unicasPalavras << QString::fromLatin1(w.palavra);
            QRegularExpression r(QStringLiteral("\\b%1\\b").arg(QLatin1String(w.palavra)), opcoes);
            r.optimize();
            unicas << r;
        }
    }
};

/// The patterns, one set per thread (a pattern object is reentrant, not
/// meant to be shared between threads).
const PadroesNumeros& padroesNumeros() {
    // Built on a thread's first call and destroyed when that thread ends, so the returned
    // reference must not be kept beyond it or handed to another thread.
    thread_local const PadroesNumeros p;
    return p;
}

}  // namespace

QString chaveDescricao(const CDescricao& descricao) {
    return descricao.nome.isEmpty() ? descricao.referencia : descricao.nome;
}

QString removerDiacriticos(const QString& texto) {
    // Nothing below U+00C0 decomposes or is a mark: most terms go as they are.
    const QChar* d = texto.constData();
    const int n = texto.size();
    int i = 0;
    while (i < n && d[i].unicode() < 0xC0) ++i;
    if (i == n) return texto;

    // Form D splits "ç" into "c" and a cedilla mark, and the loop then keeps only the "c".
    const QString decomposto = texto.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(decomposto.size());
    const QChar* e = decomposto.constData();
    const int m = decomposto.size();
    for (int k = 0; k < m; ++k) {
        // Marks outside the basic plane are recognisable only from the joined pair; each half
        // alone has the surrogate category and would be kept.
        if (e[k].isHighSurrogate() && k + 1 < m && e[k + 1].isLowSurrogate()) {
            if (QChar::category(QChar::surrogateToUcs4(e[k], e[k + 1])) != QChar::Mark_NonSpacing) {
                r += e[k];
                r += e[k + 1];
            }
            ++k;
        } else if (e[k].category() != QChar::Mark_NonSpacing) {
            r += e[k];
        }
    }
    return r;
}

QString singularizar(const QString& palavra) {
    // Expects accents already removed: "lesões" reaches it as "lesoes" and becomes "lesao", the
    // same stem that "lesão" gives. The size test leaves a bare "oes" alone.
    if (palavra.size() > 3 && palavra.endsWith(QLatin1String("oes"), Qt::CaseSensitive))
        return palavra.left(palavra.size() - 3) + QLatin1String("ao");
    return palavra;
}

const QSet<QString>& palavrasIgnoradas() {
    // Entries are lower case and without accents because they are looked up after accent removal;
    // "à" is therefore ignored through "a".
    static const QSet<QString> palavras = {
        QStringLiteral("a"),     QStringLiteral("ao"),     QStringLiteral("aos"), QStringLiteral("as"),
        QStringLiteral("com"),   QStringLiteral("da"),     QStringLiteral("das"), QStringLiteral("de"),
        QStringLiteral("dente"), QStringLiteral("dentes"), QStringLiteral("do"),  QStringLiteral("dos"),
        QStringLiteral("e"),     QStringLiteral("em"),     QStringLiteral("na"),  QStringLiteral("nas"),
        QStringLiteral("no"),    QStringLiteral("nos"),    QStringLiteral("o"),   QStringLiteral("os"),
        QStringLiteral("ou"),    QStringLiteral("para"),   QStringLiteral("por"), QStringLiteral("que"),
        QStringLiteral("se"),    QStringLiteral("sem"),    QStringLiteral("um"),  QStringLiteral("uma"),
        QStringLiteral("umas"),  QStringLiteral("uns")};
    return palavras;
}

QStringList termosTexto(const QString& texto) {
    QStringList termos;
    paraCadaTermo(texto, [&](const QString& t) { termos << t; });
    return termos;
}

// For "cárie mesial no 36" the query stems are "carie", "mesial" and "36". The name "Cárie mesial"
// matches completely; "Cárie oclusal" matches one stem of two and scores 1/2 if two names hold
// "carie".
QStringList ranquearDescricoesPorTermos(const QList<CDescricao>& descricoes, const QString& texto, int limite) {
    const QSet<QString>& ignoradas = palavrasIgnoradas();

    // The query's stems, duplicates kept (the first that matches counts).
    QVector<QString> consulta;
    paraCadaTermo(texto, [&](const QString& t) {
        if (!ignoradas.contains(t)) consulta << singularizar(t);
    });
    if (consulta.isEmpty()) return {};

    // Each name is split once: its counted stems, flat, with where each
    // description's run starts. The runs serve the frequency table and then
    // the scoring.
    const int n = descricoes.size();
    std::vector<QString> radicais;
    radicais.reserve(size_t(n) * 4);
    // One extra entry closes the last run, so description i owns the stems from inicio[i] up to,
    // not including, inicio[i + 1]. A description without a name gets an empty run.
    std::vector<int> inicio(size_t(n) + 1, 0);
    QHash<QString, int> frequencia;
    frequencia.reserve(n);
    for (int i = 0; i < n; ++i) {
        inicio[size_t(i)] = int(radicais.size());
        const QString& nome = descricoes[i].nome;
        if (nome.isEmpty()) continue;
        const size_t primeiro = radicais.size();
        paraCadaTermo(nome, [&](const QString& t) {
            if (!ignoradas.contains(t)) radicais.push_back(singularizar(t));
        });
        for (size_t k = primeiro; k < radicais.size(); ++k) {
            const QString& r = radicais[k];
            // A word made only of marks becomes empty once they are removed; it matches nothing,
            // so it needs no frequency.
            if (r.isEmpty()) continue;
            bool repetido = false;
            // A stem repeated within one name counts once, since the frequency is the number of
            // names holding it, not of occurrences.
            for (size_t j = primeiro; j < k && !repetido; ++j) repetido = radicais[j] == r;
            if (!repetido) ++frequencia[r];
        }
    }
    inicio[size_t(n)] = int(radicais.size());

    QStringList resultado;
    std::vector<std::pair<double, int>> parciais;
    for (int i = 0; i < n; ++i) {
        const CDescricao& d = descricoes[i];
        if (d.nome.isEmpty()) continue;  // the key is then the name, never empty
        const int de = inicio[size_t(i)], ate = inicio[size_t(i) + 1];
        int casados = 0;
        double nota = 0;
        for (int k = de; k < ate; ++k) {
            const QString& r = radicais[size_t(k)];
            for (const QString& q : consulta) {
                if (!termosCasam(r, q)) continue;
                ++casados;
                const int f = frequencia.value(r, 0);
                // Rare stems weigh more: one found in a single name adds 1, one found in four adds
                // 0.25. The floor of 1 keeps the division defined.
                nota += 1.0 / (f < 1 ? 1 : f);
                // Stopping at the first matching query stem counts each name term at most once, so
                // casados equals the run's length only when every term matched.
                break;
            }
        }
        if (casados == 0) continue;
        if (casados == ate - de)
            resultado << d.nome;
        else
            parciais.emplace_back(nota, i);
    }

    // The limit restricts only partial matches. With a limit of 3 and five complete matches, all
    // five are returned.
    if (resultado.size() >= limite || parciais.empty()) return resultado;
    // The sort must be stable: equal scores keep the catalogue order in which they were added.
    std::stable_sort(
        parciais.begin(), parciais.end(),
        [](const std::pair<double, int>& a, const std::pair<double, int>& b) { return a.first > b.first; });
    QSet<QString> presentes;
    for (const QString& k : resultado) presentes.insert(k.toCaseFolded());
    for (const auto& p : parciais) {
        if (resultado.size() >= limite) break;
        const QString& chave = descricoes[p.second].nome;
        const QString dobrada = chave.toCaseFolded();
        if (presentes.contains(dobrada)) continue;
        presentes.insert(dobrada);
        resultado << chave;
    }
    return resultado;
}

QString normalizarNumerosPorExtenso(const QString& texto) {
    const PadroesNumeros& p = padroesNumeros();
    QString r = texto;
    for (int d = 0; d < p.dezenas.size(); ++d) {
        // A tens word absent from the text cannot start any of its patterns.
        if (!r.contains(p.dezenas[d], Qt::CaseInsensitive)) continue;
        for (int u = 0; u < p.compostos[d].size(); ++u)
            r.replace(p.compostos[d][u], QString::number(kDezenas[d].valor + kUnidades[u].valor));
    }
    for (int w = 0; w < p.unicas.size(); ++w) {
        if (!r.contains(p.unicasPalavras[w], Qt::CaseInsensitive)) continue;
        // "dezoito" passes the substring filter for "dez", but \b keeps that pattern from matching
        // inside it, so it is replaced only by its own, giving "18".
        r.replace(p.unicas[w], QString::number(kUnicas[w].valor));
    }
    return r;
}

QStringList dividirFrases(const QString& texto) {
    QStringList frases;
    int corte = 0;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?') || c == QLatin1Char('\n')) {
            const QString frase = texto.mid(corte, i + 1 - corte).trimmed();
            if (!frase.isEmpty()) frases << frase;
            // The next sentence starts after the mark even when the piece was blank, so blank
            // lines vanish instead of joining the following sentence.
            corte = i + 1;
        }
    }
    // Dictated text may end without a mark: "Cárie no 36. Fratura" yields "Cárie no 36." in the
    // loop and "Fratura" here. After a final mark the rest is empty and nothing is added.
    const QString resto = texto.mid(corte).trimmed();
    if (!resto.isEmpty()) frases << resto;
    return frases;
}

}  // namespace ozra::achadosVoz
