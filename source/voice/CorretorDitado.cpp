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

/// Offset of the first code point of `s` for which `teste` holds, or
/// s.size() when none does.
template <typename Teste>
int primeiro(const QString& s, Teste teste) {
    const QChar* d = s.constData();
    const int n = s.size();
    for (int i = 0, w = 1; i < n; i += w)
        if (teste(pontoEm(d, n, i, w))) return i;
    return n;
}

/// Offset just past the last code point of `s` for which `teste` holds,
/// together with the marks that follow it (they belong to it), or 0 when
/// none does.
template <typename Teste>
int depoisDoUltimo(const QString& s, Teste teste) {
    const QChar* d = s.constData();
    const int n = s.size();
    int fim = 0;
    for (int i = 0, w = 1; i < n; i += w) {
        const char32_t c = pontoEm(d, n, i, w);
        if (teste(c) || (fim == i && fim > 0 && ehMarca(c))) fim = i + w;
    }
    return fim;
}

/// The key of one word, a letter-only lower-case text without accents; the
/// common all-ASCII word skips the decomposition.
QString chaveDaPalavra(const QString& p) {
    if (!soAscii(p.constData(), p.size())) return normalizarChaveTermo(p);
    QString r;
    r.reserve(p.size());
    for (const QChar c : p) {
        const ushort u = c.unicode() | 0x20;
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
    const QStringList p = palavras(texto);
    if (p.isEmpty()) return texto;
    const int n = p.size();
    QVector<QString> chaves(n);
    for (int k = 0; k < n; ++k) chaves[k] = chaveDaPalavra(p[k]);

    constexpr int kMaiorJanela = 6;
    QStringList saida;
    saida.reserve(n);
    QString juntas;
    int i = 0;
    while (i < n) {
        // A window holds only words with a key: a word of digits or
        // punctuation alone (a tooth number) is never swallowed by a term.
        int alcance = 0;
        QVarLengthArray<int, kMaiorJanela + 1> comprimento;
        comprimento.append(0);
        juntas.clear();
        while (alcance < kMaiorJanela && i + alcance < n && !chaves[i + alcance].isEmpty()) {
            juntas += chaves[i + alcance];
            comprimento.append(juntas.size());
            ++alcance;
        }
        bool trocou = false;
        for (int m = alcance; m >= 2; --m) {
            const auto it = dicionario.constFind(QString::fromRawData(juntas.constData(), comprimento[m]));
            if (it == dicionario.constEnd()) continue;
            // What lies before the first letter and after the last one stays:
            // an opening bracket, the full stop of the sentence.
            const QString& primeira = p[i];
            const QString& ultima = p[i + m - 1];
            saida << primeira.left(primeiro(primeira, ehLetra)) + it.value() +
                         ultima.mid(depoisDoUltimo(ultima, ehLetra));
            i += m;
            trocou = true;
            break;
        }
        if (!trocou) saida << p[i++];
    }
    return saida.join(QLatin1Char(' '));
}

ResultadoFrase processarFrase(const QString& texto, const QMap<QString, QString>& referencias,
                              const QMap<QString, QString>& dicionario) {
    ResultadoFrase r;
    QString t = texto.trimmed();
    QStringList p = palavras(texto);
    if (p.isEmpty()) {
        r.texto = t;
        return r;
    }
    int remover = 0;
    if (p.size() >= 2 &&
        normalizarPalavraComando(p[p.size() - 2]) + QLatin1Char(' ') + normalizarPalavraComando(p.last()) ==
            QLatin1String("novo paragrafo")) {
        remover = 2;
        r.comando = 2;
    } else {
        const QString ultima = normalizarPalavraComando(p.last());
        if (ultima == QLatin1String("pausar") || ultima == QLatin1String("pausa")) {
            remover = 1;
            r.comando = 1;
        } else if (ultima == QLatin1String("paragrafo")) {
            remover = 1;
            r.comando = 2;
        }
    }
    if (remover > 0) {
        p.erase(p.end() - remover, p.end());
        t = p.join(QLatin1Char(' ')).trimmed();
    }
    r.texto = aplicarDicionarioTermos(aplicarReferencias(t, referencias), dicionario);
    return r;
}
