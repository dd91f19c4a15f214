#include "voice/CorretorDitado.h"

#include "voice/PontosCodigo.h"

#include <QVarLengthArray>

using namespace ozra::voz;

namespace {

/// The words of a text: its maximal runs of non-blank characters.
QStringList palavras(const QString& texto) {
    QStringList r;
    const QChar* d = texto.constData();
    const int n = texto.size();
    int i = 0;
    while (i < n) {
        while (i < n && d[i].isSpace()) ++i;
        const int inicio = i;
        while (i < n && !d[i].isSpace()) ++i;
        if (i > inicio) r << texto.mid(inicio, i - inicio);
    }
    return r;
}

/// Offset of the first code point of d[0..n) for which `teste` holds, or n
/// when none does.
template <typename Teste>
int primeiro(const QChar* d, int n, Teste teste) {
    for (int i = 0, w = 1; i < n; i += w)
        if (teste(pontoEm(d, n, i, w))) return i;
    return n;
}

/// Offset just past the last code point of d[0..n) for which `teste` holds,
/// together with the marks that follow it (they belong to it), or 0 when
/// none does.
template <typename Teste>
int depoisDoUltimo(const QChar* d, int n, Teste teste) {
    int fim = 0;
    for (int i = 0, w = 1; i < n; i += w) {
        const char32_t c = pontoEm(d, n, i, w);
        if (teste(c) || (fim == i && fim > 0 && ehMarca(c))) fim = i + w;
    }
    return fim;
}

template <typename Teste>
int primeiro(const QString& s, Teste teste) {
    return primeiro(s.constData(), s.size(), teste);
}

template <typename Teste>
int depoisDoUltimo(const QString& s, Teste teste) {
    return depoisDoUltimo(s.constData(), s.size(), teste);
}

/// The key of the word d[0..n), a letter-only lower-case text without
/// accents; the common all-ASCII word skips the decomposition.
QString chaveDaPalavra(const QChar* d, int n) {
    if (!soAscii(d, n)) return normalizarChaveTermo(QString(d, n));
    QString r;
    r.reserve(n);
    for (int i = 0; i < n; ++i) {
        const ushort u = d[i].unicode() | 0x20;
        if (u >= 'a' && u <= 'z') r.append(QChar(u));
    }
    return r;
}

}  // namespace

QString removerAcentosUnicode(const QString& texto) {
    if (soAscii(texto.constData(), texto.size())) return texto;
    const QString d = texto.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(d.size());
    const QChar* p = d.constData();
    const int n = d.size();
    for (int i = 0, w = 1; i < n; i += w)
        if (!ehMarca(pontoEm(p, n, i, w))) r.append(p + i, w);
    return r;
}

QString normalizarPalavraComando(const QString& palavra) {
    const QString s = removerAcentosUnicode(palavra.toLower());
    const int fim = depoisDoUltimo(s, ehLetra);
    if (fim == 0) return QString();
    const int inicio = primeiro(s, ehLetra);
    return s.mid(inicio, fim - inicio);
}

QString normalizarChaveTermo(const QString& texto) {
    const QString s = removerAcentosUnicode(texto.toLower());
    QString r;
    r.reserve(s.size());
    const QChar* d = s.constData();
    const int n = s.size();
    for (int i = 0, w = 1; i < n; i += w)
        if (ehLetra(pontoEm(d, n, i, w))) r.append(d + i, w);
    return r;
}

QStringList termosComandoDitado() {
    return {QStringLiteral("Pausar"), QStringLiteral("Parágrafo"), QStringLiteral("Novo Parágrafo")};
}

QMap<QString, QString> montarDicionarioTermos(const QStringList& termos) {
    QMap<QString, QString> dicionario;
    for (const QString& t : termos) {
        const QString termo = t.trimmed();
        if (palavras(termo).size() < 2) continue;
        const QString chave = normalizarChaveTermo(termo);
        if (chave.isEmpty() || dicionario.contains(chave)) continue;
        dicionario.insert(chave, termo);
    }
    return dicionario;
}

QString aplicarReferencias(const QString& texto, const QMap<QString, QString>& referencias) {
    if (referencias.isEmpty()) return texto;
    QStringList p = palavras(texto);
    for (QString& palavra : p) {
        const int fim = depoisDoUltimo(palavra, ehLetraOuDigito);
        if (fim == 0) continue;
        const int inicio = primeiro(palavra, ehLetraOuDigito);
        const auto it = referencias.constFind(palavra.mid(inicio, fim - inicio).toUpper());
        if (it == referencias.constEnd()) continue;
        palavra = palavra.left(inicio) + it.value() + palavra.mid(fim);
    }
    return p.join(QLatin1Char(' '));
}

QString aplicarDicionarioTermos(const QString& texto, const QMap<QString, QString>& dicionario) {
    if (dicionario.isEmpty()) return texto;
    // The words as spans of the text: no copy of a word unless it is written.
    struct Palavra {
        int inicio, tamanho;
    };
    QVarLengthArray<Palavra, 64> p;
    const QChar* d = texto.constData();
    for (int i = 0, n = texto.size(); i < n;) {
        while (i < n && d[i].isSpace()) ++i;
        const int inicio = i;
        while (i < n && !d[i].isSpace()) ++i;
        if (i > inicio) p.append({inicio, i - inicio});
    }
    if (p.isEmpty()) return texto;
    const int n = p.size();
    QVector<QString> chaves(n);
    for (int k = 0; k < n; ++k) chaves[k] = chaveDaPalavra(d + p[k].inicio, p[k].tamanho);

    constexpr int kMaiorJanela = 6;
    QString saida;
    saida.reserve(texto.size() + 16);
    QString juntas;
    int i = 0;
    while (i < n) {
        // A window holds only words with a key: a word of digits or
        // punctuation alone (a tooth number) is never swallowed by a term.
        int alcance = 0;
        int comprimento[kMaiorJanela + 1] = {0};
        juntas.clear();
        while (alcance < kMaiorJanela && i + alcance < n && !chaves[i + alcance].isEmpty()) {
            juntas += chaves[i + alcance];
            comprimento[++alcance] = juntas.size();
        }
        // Every window's key begins with the keys of its first two words:
        // when no term's key does, no window at this word can match, and one
        // look-up spares the five.
        if (alcance >= 2) {
            const QString doisPrimeiros = QString::fromRawData(juntas.constData(), comprimento[2]);
            const auto candidato = dicionario.lowerBound(doisPrimeiros);
            if (candidato == dicionario.constEnd() || !candidato.key().startsWith(doisPrimeiros)) alcance = 0;
        }
        if (i > 0) saida += QLatin1Char(' ');
        bool trocou = false;
        for (int m = alcance; m >= 2; --m) {
            const auto it = dicionario.constFind(QString::fromRawData(juntas.constData(), comprimento[m]));
            if (it == dicionario.constEnd()) continue;
            // What lies before the first letter and after the last one stays:
            // an opening bracket, the full stop of the sentence.
            const QChar* primeira = d + p[i].inicio;
            const QChar* ultima = d + p[i + m - 1].inicio;
            const int tamanhoUltima = p[i + m - 1].tamanho;
            saida.append(primeira, primeiro(primeira, p[i].tamanho, ehLetra));
            saida += it.value();
            const int depois = depoisDoUltimo(ultima, tamanhoUltima, ehLetra);
            saida.append(ultima + depois, tamanhoUltima - depois);
            i += m;
            trocou = true;
            break;
        }
        if (!trocou) {
            saida.append(d + p[i].inicio, p[i].tamanho);
            ++i;
        }
    }
    return saida;
}

ResultadoFrase processarFrase(const QString& texto, const QMap<QString, QString>& referencias,
                              const QMap<QString, QString>& dicionario) {
    ResultadoFrase r;
    QString t = texto.trimmed();
    // The last two words, found from the end: the rest of the phrase is
    // split only when a command goes.
    const QChar* d = texto.constData();
    int fimUltima = texto.size();
    while (fimUltima > 0 && d[fimUltima - 1].isSpace()) --fimUltima;
    if (fimUltima == 0) {
        r.texto = t;
        return r;
    }
    int inicioUltima = fimUltima;
    while (inicioUltima > 0 && !d[inicioUltima - 1].isSpace()) --inicioUltima;
    int fimPenultima = inicioUltima;
    while (fimPenultima > 0 && d[fimPenultima - 1].isSpace()) --fimPenultima;
    int inicioPenultima = fimPenultima;
    while (inicioPenultima > 0 && !d[inicioPenultima - 1].isSpace()) --inicioPenultima;

    const QString ultima = normalizarPalavraComando(texto.mid(inicioUltima, fimUltima - inicioUltima));
    int corte = -1;
    if (fimPenultima > 0 && ultima == QLatin1String("paragrafo") &&
        normalizarPalavraComando(texto.mid(inicioPenultima, fimPenultima - inicioPenultima)) == QLatin1String("novo")) {
        corte = inicioPenultima;
        r.comando = 2;
    } else if (ultima == QLatin1String("pausar") || ultima == QLatin1String("pausa")) {
        corte = inicioUltima;
        r.comando = 1;
    } else if (ultima == QLatin1String("paragrafo")) {
        corte = inicioUltima;
        r.comando = 2;
    }
    if (corte >= 0) t = palavras(texto.left(corte)).join(QLatin1Char(' ')).trimmed();
    r.texto = aplicarDicionarioTermos(aplicarReferencias(t, referencias), dicionario);
    return r;
}
