// Each dictated phrase is cleaned while the clinician speaks: the term
// dictionary's window walk (processarFrase) and the close-term correction
// (corrigirTermosAproximados), the latter scoring up to four windows per
// word against every catalogue entry of as many words. Input built here: a
// catalogue of about 3000 terms and references of one to four Portuguese
// dental words (accents, numbered names, synonyms) and 1000 phrases of 20 to
// 40 words with misspelt, split, hyphenated and accent-free terms, tooth
// numbers and punctuation.
//
// Baselines, same run: bare versions of the same two algorithms over
// std::u16string with the entries bucketed by word count, keys computed
// once, a two-row Levenshtein over preallocated arrays (the same length
// bound and row cut-off) and a hash map for the dictionary. Only the Unicode
// primitives (categories, decomposition, case) come from Qt. Every
// benchmark first checks that its output equals the other side's for every
// phrase and stops with an error when one differs.
#include "comum/ExecucaoBanco.h"
#include "stores/CDescricao.h"
#include "voice/CorrecaoTermosAproximados.h"
#include "voice/CorretorDitado.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using U16 = std::u16string;

U16 u16(const QString& s) {
    return s.toStdU16String();
}

// --- The input ------------------------------------------------------------

const char* const kPalavrasDentais[] = {
    "cárie",          "oclusal",
    "lesão",          "periapical",
    "reabsorção",     "radicular",
    "externa",        "interna",
    "fratura",        "coroa",
    "raiz",           "vertical",
    "horizontal",     "mesial",
    "distal",         "vestibular",
    "lingual",        "palatina",
    "canal",          "mandibular",
    "tratamento",     "endodôntico",
    "incluso",        "impactado",
    "supranumerário", "agenesia",
    "cisto",          "granuloma",
    "abscesso",       "osteíte",
    "condensante",    "hipercementose",
    "calcificação",   "pulpar",
    "nódulo",         "espessamento",
    "ligamento",      "periodontal",
    "perda",          "óssea",
    "restauração",    "metálica",
    "resina",         "implante",
    "pino",           "intrarradicular",
    "núcleo",         "prótese",
    "fixa",           "seio",
    "maxilar",        "forame",
    "mentual",        "côndilo",
    "articulação",    "temporomandibular",
    "sinusopatia",    "mucoso",
    "septo",          "nasal",
    "desvio",         "concha",
    "hipertrofia",    "rizogênese",
    "incompleta",     "dilaceração",
    "taurodontia",    "odontoma",
    "ameloblastoma",  "displasia",
    "cemento-óssea",  "esclerose",
    "alveolar",       "crista",
    "fenestração",    "deiscência",
    "tábua",          "cortical",
    "canino",         "molar",
    "pré-molar",      "terceiro",
    "primeiro",       "segundo",
    "superior",       "inferior",
    "direito",        "esquerdo",
    "lâmina",         "dura",
    "ápice",          "aberto",
    "profunda",       "extensa",
    "cariosa",        "residual",
};

const char* const kEnchimento[] = {
    "paciente",
    "apresenta",
    "na",
    "região",
    "do",
    "dente",
    "com",
    "sem",
    "de",
    "e",
    "o",
    "a",
    "observa-se",
    "imagem",
    "sugestiva",
    "compatível",
    "área",
    "hipodensa",
    "hiperdensa",
    "presença",
    "ausência",
    "nota-se",
    "em",
    "lado",
    "corte",
    "axial",
    "coronal",
    "sagital",
    "medindo",
    "mm",
    "aproximadamente",
    "limites",
    "definidos",
    "bordas",
    "regulares",
    "conteúdo",
    "no",
    "da",
    "entre",
    "junto",
};

template <size_t N>
QString sortear(std::mt19937& g, const char* const (&lista)[N]) {
    return QString::fromUtf8(lista[g() % N]);
}

QString maiuscula(const QString& s) {
    return s.isEmpty() ? s : s.left(1).toUpper() + s.mid(1);
}

/// A name of one to four words, in title case or sentence case.
QString nomeTermo(std::mt19937& g) {
    const int pesos[] = {15, 35, 30, 20};
    int r = int(g() % 100);
    int n = 1;
    while (r >= pesos[n - 1]) r -= pesos[n++ - 1];
    const bool titulo = g() % 3 != 0;
    QStringList p;
    for (int i = 0; i < n; ++i) {
        const QString w = sortear(g, kPalavrasDentais);
        p << (titulo || i == 0 ? maiuscula(w) : w);
    }
    return p.join(QLatin1Char(' '));
}

struct Entrada {
    QStringList termos;
    QMap<QString, QString> referencias;
    QVector<EntradaTermo> indice;
    QMap<QString, QString> dicionario;
    QStringList frases;
};

QString semAcentos(const QString& s) {
    return removerAcentosUnicode(s);
}

/// The term as a recogniser might give it back.
QString estragar(std::mt19937& g, const QString& termo) {
    QStringList p = termo.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int longa = 0;
    for (int i = 1; i < p.size(); ++i)
        if (p[i].size() > p[longa].size()) longa = i;
    switch (g() % 7) {
        case 0: return termo;
        case 1: return semAcentos(termo).toLower();
        case 2: return termo.toUpper();
        case 3: {  // one letter wrong
            QString& w = p[longa];
            if (w.size() >= 7) w[int(g() % w.size())] = QLatin1Char("aeiorst"[g() % 7]);
            return p.join(QLatin1Char(' '));
        }
        case 4: {  // a word split in two
            QString& w = p[longa];
            if (w.size() >= 6) w.insert(w.size() / 2, QLatin1Char(' '));
            return semAcentos(p.join(QLatin1Char(' ')));
        }
        case 5: return p.join(QLatin1Char('-'));
        default: return semAcentos(p.join(QLatin1Char('-'))).toLower();
    }
}

const Entrada& entrada() {
    static const Entrada e = [] {
        Entrada r;
        std::mt19937 g(138);
        QList<CDescricao> lista;
        QSet<QString> vistos;
        for (int tentativa = 0; lista.size() < 1800 && tentativa < 100000; ++tentativa) {
            const QString nome = nomeTermo(g);
            if (vistos.contains(nome.toLower())) continue;
            vistos.insert(nome.toLower());
            CDescricao d;
            d.nome = lista.size() % 8 == 0 ? QStringLiteral("%1%2 - %3")
                                                 .arg(lista.size() % 90 + 10)
                                                 .arg(QChar(char16_t('A' + lista.size() % 4)))
                                                 .arg(nome)
                                           : nome;
            if (g() % 3 == 0) d.sinonimos << nomeTermo(g);
            if (g() % 3 == 0) {
                QString ref;
                for (int i = 0, n = 2 + int(g() % 3); i < n; ++i) ref += QLatin1Char(char('A' + g() % 26));
                if (g() % 2) ref += QString::number(11 + g() % 38);
                d.referencia = ref;
            }
            lista << d;
        }
        r.termos = listarTermosDescricoes(lista);
        r.referencias = mapearReferenciasDescricoes(lista);
        montarIndiceTermos(r.indice, r.termos, r.referencias);
        r.dicionario = montarDicionarioTermos(r.termos);

        const char* const pontuacao[] = {",", ".", ";", ":", ""};
        for (int f = 0; f < 1000; ++f) {
            const int alvo = 20 + int(g() % 21);
            QStringList p;
            int n = 0;
            while (n < alvo) {
                const int k = int(g() % 10);
                QString trecho;
                if (k < 3) {
                    trecho = estragar(g, r.termos[int(g() % r.termos.size())]);
                } else if (k < 4) {
                    trecho = g() % 2 ? QString::number(11 + g() % 38) : QStringLiteral("(%1)").arg(11 + g() % 38);
                } else if (k < 5 && !r.referencias.isEmpty()) {
                    trecho = (r.referencias.cbegin() + int(g() % r.referencias.size())).value().toLower();
                } else {
                    trecho = sortear(g, kEnchimento);
                }
                if (g() % 6 == 0) trecho += QString::fromLatin1(pontuacao[g() % 5]);
                n += trecho.count(QLatin1Char(' ')) + trecho.count(QLatin1Char('-')) + 1;
                p << trecho;
            }
            r.frases << p.join(QLatin1Char(' ')) + QLatin1Char('.');
        }
        return r;
    }();
    return e;
}

// --- Bare versions --------------------------------------------------------

char32_t ponto(const U16& s, size_t i, int& w) {
    const char16_t c = s[i];
    if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1])) {
        w = 2;
        return QChar::surrogateToUcs4(c, s[i + 1]);
    }
    w = 1;
    return c;
}

bool ascii(const U16& s) {
    return std::all_of(s.begin(), s.end(), [](char16_t c) { return c < 0x80; });
}

bool marca(QChar::Category k) {
    return k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining || k == QChar::Mark_Enclosing;
}

/// Decomposed and lower-cased by Qt (the one Unicode step without a bare
/// equivalent), then filtered here.
template <typename Manter>
U16 filtrar(const U16& s, bool minusculasPrimeiro, Manter manter) {
    U16 r;
    if (ascii(s)) {
        for (char16_t c : s) {
            const char16_t m = c >= 'A' && c <= 'Z' ? char16_t(c | 0x20) : c;
            if (manter(char32_t(m))) r += m;
        }
        return r;
    }
    QString q = QString::fromStdU16String(s);
    q = minusculasPrimeiro ? q.toLower().normalized(QString::NormalizationForm_D)
                           : q.normalized(QString::NormalizationForm_D).toLower();
    const U16 d = q.toStdU16String();
    for (size_t i = 0; i < d.size();) {
        int w = 1;
        const char32_t c = ponto(d, i, w);
        if (manter(c)) r.append(d, i, size_t(w));
        i += size_t(w);
    }
    return r;
}

/// The comparison key of one word: no non-spacing marks.
U16 chaveToken(const U16& t) {
    return filtrar(t, false, [](char32_t c) { return QChar::category(uint(c)) != QChar::Mark_NonSpacing; });
}

/// The dictionary key of one word: letters only.
U16 chavePalavra(const U16& t) {
    return filtrar(t, true, [](char32_t c) { return QChar::isLetter(uint(c)); });
}

struct IndiceBase {
    std::vector<U16> chaves[4];
    std::vector<U16> textos[4];
    size_t maiorChave = 0;
};

IndiceBase indiceBase(const QVector<EntradaTermo>& indice) {
    IndiceBase b;
    for (const EntradaTermo& e : indice) {
        const int n = e.tokens.size();
        if (n < 1 || n > 4) continue;
        b.chaves[n - 1].push_back(u16(e.chave));
        b.textos[n - 1].push_back(u16(e.textoCatalogo));
        b.maiorChave = std::max(b.maiorChave, size_t(e.chave.size()));
    }
    return b;
}

/// Two rows over plain arrays; stops once every cell of a row exceeds
/// `limite`.
int levenshteinBase(const char16_t* a, int n, const char16_t* b, int m, int* anterior, int* atual, int limite) {
    for (int j = 0; j <= m; ++j) anterior[j] = j;
    for (int i = 1; i <= n; ++i) {
        atual[0] = i;
        int menor = i;
        for (int j = 1; j <= m; ++j) {
            const int v =
                std::min({anterior[j] + 1, atual[j - 1] + 1, anterior[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            atual[j] = v;
            menor = std::min(menor, v);
        }
        if (menor > limite) return limite + 1;
        std::swap(anterior, atual);
    }
    return anterior[m];
}

struct Trabalho {
    std::vector<int> linhaA, linhaB;
    U16 h, f;
};

U16 corrigirBase(const IndiceBase& ix, const U16& frase, Trabalho& w) {
    struct Tok {
        int inicio, fim;
    };
    std::vector<Tok> tokens;
    for (size_t i = 0; i < frase.size();) {
        int l = 1;
        char32_t c = ponto(frase, i, l);
        if (!QChar::isLetterOrNumber(uint(c))) {
            i += size_t(l);
            continue;
        }
        const size_t inicio = i;
        i += size_t(l);
        while (i < frase.size()) {
            c = ponto(frase, i, l);
            if (!QChar::isLetterOrNumber(uint(c)) && !marca(QChar::category(uint(c)))) break;
            i += size_t(l);
        }
        tokens.push_back({int(inicio), int(i)});
    }
    const int total = int(tokens.size());
    const size_t contagem = size_t(total);
    std::vector<U16> textos(contagem), chaves(contagem);
    for (int k = 0; k < total; ++k) {
        textos[size_t(k)] =
            frase.substr(size_t(tokens[size_t(k)].inicio), size_t(tokens[size_t(k)].fim - tokens[size_t(k)].inicio));
        chaves[size_t(k)] = chaveToken(textos[size_t(k)]);
    }
    U16 resultado = frase;
    int limite = total;
    for (int n = total - 1; n >= 0; --n) {
        const int maior = std::min(4, limite - n);
        size_t fimH[5] = {0}, fimF[5] = {0};
        w.h.clear();
        w.f.clear();
        for (int k = 0; k < maior; ++k) {
            if (k > 0) {
                w.h += u' ';
                w.f += u' ';
            }
            w.h += chaves[size_t(n + k)];
            w.f += textos[size_t(n + k)];
            fimH[k + 1] = w.h.size();
            fimF[k + 1] = w.f.size();
        }
        for (int i = maior; i >= 1; --i) {
            const std::vector<U16>& balde = ix.chaves[i - 1];
            const int lh = int(fimH[i]);
            double melhor = 0, segundo = 0;
            int qual = -1, dMelhor = 0;
            for (size_t e = 0; e < balde.size(); ++e) {
                const U16& k = balde[e];
                const int lk = int(k.size());
                const int L = std::max(lh, lk);
                double nota;
                int d = 0;
                if (lh == lk && std::equal(w.h.data(), w.h.data() + lh, k.data())) {
                    nota = 1;
                } else {
                    const int teto = 31 * L / 100;
                    if (std::abs(lh - lk) > teto) continue;
                    d = levenshteinBase(w.h.data(), lh, k.data(), lk, w.linhaA.data(), w.linhaB.data(), teto);
                    if (d > teto) continue;
                    nota = 1.0 - double(d) / L;
                }
                if (nota > melhor) {
                    segundo = melhor;
                    melhor = nota;
                    qual = int(e);
                    dMelhor = d;
                } else if (nota > segundo) {
                    segundo = nota;
                }
            }
            if (qual < 0) continue;
            const U16& texto = ix.textos[i - 1][size_t(qual)];
            if (w.f.compare(0, fimF[i], texto) == 0) continue;
            const int L = std::max(lh, int(balde[size_t(qual)].size()));
            const bool curta = L <= 5;
            if (melhor < (curta ? 0.86 : 0.78) - 1e-9 || dMelhor > (curta ? 1 : 2)) continue;
            if (segundo != 0.0 && melhor - segundo < 0.08 - 1e-9) continue;
            const size_t inicio = size_t(tokens[size_t(n)].inicio);
            resultado.replace(inicio, size_t(tokens[size_t(n + i - 1)].fim) - inicio, texto);
            limite = n;
            break;
        }
    }
    return resultado;
}

using DicionarioBase = std::unordered_map<U16, U16>;

bool letraBase(char32_t c) {
    return QChar::isLetter(uint(c));
}

/// Where the first letter of `p` starts, and where its last letter (with
/// the marks after it) ends.
void limitesLetras(const U16& p, size_t& primeira, size_t& depois) {
    primeira = p.size();
    depois = 0;
    for (size_t i = 0; i < p.size();) {
        int l = 1;
        const char32_t c = ponto(p, i, l);
        if (letraBase(c)) {
            if (primeira == p.size()) primeira = i;
            depois = i + size_t(l);
        } else if (depois == i && depois > 0 && marca(QChar::category(uint(c)))) {
            depois = i + size_t(l);
        }
        i += size_t(l);
    }
}

U16 janelasBase(const DicionarioBase& dic, const U16& texto) {
    std::vector<U16> p;
    for (size_t i = 0; i < texto.size();) {
        while (i < texto.size() && QChar::isSpace(texto[i])) ++i;
        const size_t inicio = i;
        while (i < texto.size() && !QChar::isSpace(texto[i])) ++i;
        if (i > inicio) p.push_back(texto.substr(inicio, i - inicio));
    }
    const size_t n = p.size();
    std::vector<U16> chaves(n);
    for (size_t k = 0; k < n; ++k) chaves[k] = chavePalavra(p[k]);
    U16 saida;
    U16 juntas;
    size_t i = 0;
    while (i < n) {
        size_t alcance = 0;
        size_t comprimento[7] = {0};
        juntas.clear();
        while (alcance < 6 && i + alcance < n && !chaves[i + alcance].empty()) {
            juntas += chaves[i + alcance];
            comprimento[++alcance] = juntas.size();
        }
        if (!saida.empty()) saida += u' ';
        bool trocou = false;
        for (size_t m = alcance; m >= 2; --m) {
            const auto it = dic.find(juntas.substr(0, comprimento[m]));
            if (it == dic.end()) continue;
            size_t a, b, c, d;
            limitesLetras(p[i], a, b);
            limitesLetras(p[i + m - 1], c, d);
            saida.append(p[i], 0, a);
            saida += it->second;
            saida.append(p[i + m - 1], d, U16::npos);
            i += m;
            trocou = true;
            break;
        }
        if (!trocou) saida += p[i++];
    }
    return saida;
}

// --- The checks and benchmarks --------------------------------------------

struct Base {
    IndiceBase indice;
    DicionarioBase dicionario;
    std::vector<U16> frases;
};

const Base& base() {
    static const Base b = [] {
        const Entrada& e = entrada();
        Base r;
        r.indice = indiceBase(e.indice);
        for (auto it = e.dicionario.cbegin(); it != e.dicionario.cend(); ++it)
            r.dicionario.emplace(u16(it.key()), u16(it.value()));
        for (const QString& f : e.frases) r.frases.push_back(u16(f));
        return r;
    }();
    return b;
}

Trabalho trabalho() {
    Trabalho w;
    w.linhaA.resize(base().indice.maiorChave + 1);
    w.linhaB.resize(base().indice.maiorChave + 1);
    return w;
}

/// Empty when both sides agree on every phrase, else the first difference.
/// Also counts the phrases either side changed, so a check of nothing
/// changing anywhere shows.
std::string conferir(bool correcao, int& alteradas) {
    static std::string resultado[2];
    static int contagem[2] = {-1, -1};
    if (contagem[correcao] < 0) {
        const Entrada& e = entrada();
        const Base& b = base();
        Trabalho w = trabalho();
        contagem[correcao] = 0;
        for (int i = 0; i < e.frases.size(); ++i) {
            const QString nossa = correcao ? corrigirTermosAproximados(e.indice, e.frases[i])
                                           : processarFrase(e.frases[i], {}, e.dicionario).texto;
            const U16 nua = correcao ? corrigirBase(b.indice, b.frases[size_t(i)], w)
                                     : janelasBase(b.dicionario, b.frases[size_t(i)]);
            if (nossa != QString::fromStdU16String(nua)) {
                resultado[correcao] = "phrase " + std::to_string(i) + " differs: \"" + nossa.toStdString() +
                                      "\" against \"" + QString::fromStdU16String(nua).toStdString() + "\"";
                break;
            }
            if (nossa != e.frases[i].trimmed()) ++contagem[correcao];
        }
        if (resultado[correcao].empty() && contagem[correcao] == 0) resultado[correcao] = "no phrase was changed";
    }
    alteradas = contagem[correcao];
    return resultado[correcao];
}

bool conferido(benchmark::State& estado, bool correcao) {
    int alteradas = 0;
    const std::string erro = conferir(correcao, alteradas);
    if (!erro.empty()) {
        estado.SkipWithError(erro.c_str());
        return false;
    }
    estado.counters["alteradas"] = alteradas;
    estado.counters["entradas"] = entrada().indice.size();
    return true;
}

void BM_CorrigirTermosAproximados(benchmark::State& estado) {
    const Entrada& e = entrada();
    if (!conferido(estado, true)) return;
    for (auto _ : estado)
        for (const QString& f : e.frases) benchmark::DoNotOptimize(corrigirTermosAproximados(e.indice, f));
    estado.SetItemsProcessed(estado.iterations() * e.frases.size());
}

void BM_CorrigirTermosBase(benchmark::State& estado) {
    const Base& b = base();
    if (!conferido(estado, true)) return;
    Trabalho w = trabalho();
    for (auto _ : estado)
        for (const U16& f : b.frases) benchmark::DoNotOptimize(corrigirBase(b.indice, f, w));
    estado.SetItemsProcessed(estado.iterations() * int64_t(b.frases.size()));
}

void BM_ProcessarFrase(benchmark::State& estado) {
    const Entrada& e = entrada();
    if (!conferido(estado, false)) return;
    const QMap<QString, QString> semReferencias;
    for (auto _ : estado)
        for (const QString& f : e.frases) benchmark::DoNotOptimize(processarFrase(f, semReferencias, e.dicionario));
    estado.SetItemsProcessed(estado.iterations() * e.frases.size());
}

/// The same with the catalogue's references too: reported, no baseline.
void BM_ProcessarFraseComReferencias(benchmark::State& estado) {
    const Entrada& e = entrada();
    for (auto _ : estado)
        for (const QString& f : e.frases) benchmark::DoNotOptimize(processarFrase(f, e.referencias, e.dicionario));
    estado.SetItemsProcessed(estado.iterations() * e.frases.size());
}

void BM_JanelasDicionarioBase(benchmark::State& estado) {
    const Base& b = base();
    if (!conferido(estado, false)) return;
    for (auto _ : estado)
        for (const U16& f : b.frases) benchmark::DoNotOptimize(janelasBase(b.dicionario, f));
    estado.SetItemsProcessed(estado.iterations() * int64_t(b.frases.size()));
}

void BM_MontarIndiceTermos(benchmark::State& estado) {
    const Entrada& e = entrada();
    QVector<EntradaTermo> indice;
    for (auto _ : estado) {
        montarIndiceTermos(indice, e.termos, e.referencias);
        benchmark::DoNotOptimize(indice.size());
    }
    estado.counters["entradas"] = indice.size();
}

#define OZRA_BANCO_VOZ(f)                 \
    BENCHMARK(f)                          \
        ->Unit(benchmark::kMillisecond)   \
        ->MinTime(tempoBanco(1.0))        \
        ->Repetitions(repeticoesBanco(5)) \
        ->ReportAggregatesOnly(true)

OZRA_BANCO_VOZ(BM_CorrigirTermosAproximados);
OZRA_BANCO_VOZ(BM_CorrigirTermosBase);
OZRA_BANCO_VOZ(BM_ProcessarFrase);
OZRA_BANCO_VOZ(BM_JanelasDicionarioBase);
OZRA_BANCO_VOZ(BM_ProcessarFraseComReferencias);
OZRA_BANCO_VOZ(BM_MontarIndiceTermos);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return rodarBancos(argc, argv, true);
}
