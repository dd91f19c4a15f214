#include "voice/CorrecaoTermosAproximados.h"

#include "voice/PontosCodigo.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace ozra::voz;

namespace {

constexpr int kMaiorJanela = 4;

/// The comparison key: trimmed, decomposed, lower case, no non-spacing
/// marks, white space simplified.
QString chaveComparacao(const QString& texto) {
    const QString t = texto.trimmed();
    if (soAscii(t.constData(), t.size())) return t.toLower().simplified();
    const QString d = t.normalized(QString::NormalizationForm_D).toLower();
    QString r;
    r.reserve(d.size());
    const QChar* p = d.constData();
    const int n = d.size();
    for (int i = 0, w = 1; i < n; i += w)
        if (QChar::category(uint(pontoEm(p, n, i, w))) != QChar::Mark_NonSpacing) r.append(p + i, w);
    return r.simplified();
}

/// Levenshtein distance of a[0..n) and b[0..m) in one row of m + 1 cells.
/// With `limite` >= 0 it stops as soon as the distance must exceed it and
/// returns limite + 1 (the smallest cell of a row never shrinks below).
int levenshtein(const ushort* a, int n, const ushort* b, int m, int* linha, int limite) {
    for (int j = 0; j <= m; ++j) linha[j] = j;
    for (int i = 1; i <= n; ++i) {
        int diagonal = linha[0];
        linha[0] = i;
        int menor = i;
        const ushort ca = a[i - 1];
        for (int j = 1; j <= m; ++j) {
            const int cima = linha[j];
            const int v = std::min(std::min(cima, linha[j - 1]) + 1, diagonal + (ca == b[j - 1] ? 0 : 1));
            diagonal = cima;
            linha[j] = v;
            menor = std::min(menor, v);
        }
        if (limite >= 0 && menor > limite) return limite + 1;
    }
    return linha[m];
}

/// The entries of one word count, in index order, with their keys at hand.
struct Balde {
    std::vector<int> entradas;
    std::vector<const ushort*> chaves;
    std::vector<int> comprimentos;
};

/// Whether the best entry is taken (see the header); the small allowance
/// keeps exact fractions such as 1 - 0.92 from falling short of 0.08.
bool aceito(double melhor, double segundo, int distancia, int maior) {
    constexpr double kFolga = 1e-9;
    const bool curta = maior <= 5;
    if (melhor < (curta ? 0.86 : 0.78) - kFolga) return false;
    if (distancia > (curta ? 1 : 2)) return false;
    return segundo == 0.0 || melhor - segundo >= 0.08 - kFolga;
}

}  // namespace

void montarIndiceTermos(QVector<EntradaTermo>& indice, const QStringList& termos,
                        const QMap<QString, QString>& referencias) {
    indice.clear();
    QMap<QString, QString> porChave;
    const auto juntar = [&](const QString& texto) {
        const QString t = texto.trimmed();
        const QString chave = chaveComparacao(t);
        if (!chave.isEmpty()) porChave.insert(chave, t);
    };
    for (const QString& t : termos) juntar(t);
    for (const QString& r : referencias) juntar(r);
    indice.reserve(porChave.size());
    for (auto it = porChave.cbegin(); it != porChave.cend(); ++it) {
        const QStringList tokens = it.key().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!tokens.isEmpty()) indice.append({it.value(), it.key(), tokens});
    }
    std::stable_sort(indice.begin(), indice.end(), [](const EntradaTermo& a, const EntradaTermo& b) {
        if (a.tokens.size() != b.tokens.size()) return a.tokens.size() > b.tokens.size();
        return a.chave.size() > b.chave.size();
    });
}

QVector<TokenTexto> tokenizarPalavras(const QString& texto) {
    QVector<TokenTexto> r;
    const QChar* d = texto.constData();
    const int n = texto.size();
    int i = 0;
    int w = 1;
    while (i < n) {
        if (!ehLetraOuNumero(pontoEm(d, n, i, w))) {
            i += w;
            continue;
        }
        const int inicio = i;
        i += w;
        while (i < n) {
            const char32_t c = pontoEm(d, n, i, w);
            // A mark belongs to the letter before it: a decomposed "é" does
            // not cut its word in two.
            if (!ehLetraOuNumero(c) && !ehMarca(c)) break;
            i += w;
        }
        r.append({inicio, i, texto.mid(inicio, i - inicio)});
    }
    return r;
}

int distanciaEdicao(const QString& a, const QString& b) {
    QVarLengthArray<int, 128> linha(b.size() + 1);
    return levenshtein(a.utf16(), a.size(), b.utf16(), b.size(), linha.data(), -1);
}

QString corrigirTermosAproximados(const QVector<EntradaTermo>& indice, const QString& texto) {
    if (indice.isEmpty() || texto.trimmed().isEmpty()) return texto;
    const QVector<TokenTexto> tokens = tokenizarPalavras(texto);
    const int total = tokens.size();
    if (total == 0) return texto;

    Balde baldes[kMaiorJanela];
    int maiorChave = 0;
    for (int e = 0; e < indice.size(); ++e) {
        const int contagem = indice[e].tokens.size();
        if (contagem < 1 || contagem > kMaiorJanela) continue;
        Balde& b = baldes[contagem - 1];
        b.entradas.push_back(e);
        b.chaves.push_back(indice[e].chave.utf16());
        b.comprimentos.push_back(indice[e].chave.size());
        maiorChave = std::max(maiorChave, int(indice[e].chave.size()));
    }
    std::vector<int> linha(maiorChave + 1);
    QVector<QString> chaves(total);
    for (int k = 0; k < total; ++k) chaves[k] = chaveComparacao(tokens[k].texto);

    QString resultado = texto;
    QString h;
    QString f;
    // The first token of the earliest span replaced so far: windows end
    // before it, so their offsets are still those of the phrase.
    int limite = total;
    for (int n = total - 1; n >= 0; --n) {
        const int maior = std::min(kMaiorJanela, limite - n);
        int fimH[kMaiorJanela + 1] = {0};
        int fimF[kMaiorJanela + 1] = {0};
        h.clear();
        f.clear();
        for (int k = 0; k < maior; ++k) {
            if (k > 0) {
                h += QLatin1Char(' ');
                f += QLatin1Char(' ');
            }
            h += chaves[n + k];
            f += tokens[n + k].texto;
            fimH[k + 1] = h.size();
            fimF[k + 1] = f.size();
        }
        for (int i = maior; i >= 1; --i) {
            const Balde& b = baldes[i - 1];
            if (b.entradas.empty()) continue;
            const ushort* ph = h.utf16();
            const int lh = fimH[i];
            double melhor = 0;
            double segundo = 0;
            int qual = -1;
            int distanciaMelhor = 0;
            for (size_t e = 0; e < b.entradas.size(); ++e) {
                const int lk = b.comprimentos[e];
                const int maiorL = std::max(lh, lk);
                double nota;
                int d;
                if (lh == lk && std::equal(ph, ph + lh, b.chaves[e])) {
                    nota = 1;
                    d = 0;
                } else {
                    // An entry scoring under 0.69 cannot be taken, and as the
                    // second best it cannot block one that can (0.78 - 0.69
                    // > 0.08), so it is not scored at all. Exact: the outcome
                    // is that of scoring every entry.
                    const int teto = 31 * maiorL / 100;
                    if (std::abs(lh - lk) > teto) continue;
                    d = levenshtein(ph, lh, b.chaves[e], lk, linha.data(), teto);
                    if (d > teto) continue;
                    nota = maiorL == 0 ? 1.0 : 1.0 - double(d) / maiorL;
                }
                if (nota > melhor) {
                    segundo = melhor;
                    melhor = nota;
                    qual = b.entradas[e];
                    distanciaMelhor = d;
                } else if (nota > segundo) {
                    segundo = nota;
                }
            }
            if (qual < 0) continue;
            const EntradaTermo& entrada = indice[qual];
            if (QString::fromRawData(f.constData(), fimF[i]) == entrada.textoCatalogo) continue;
            if (!aceito(melhor, segundo, distanciaMelhor, std::max(lh, int(entrada.chave.size())))) continue;
            const int inicio = tokens[n].inicio;
            resultado.replace(inicio, tokens[n + i - 1].fim - inicio, entrada.textoCatalogo);
            limite = n;
            break;
        }
    }
    return resultado;
}
