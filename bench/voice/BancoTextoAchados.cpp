// Every dictated sentence of the findings voice search is ranked against the
// whole description catalogue (ranquearDescricoesPorTermos: the frequency
// table of the name stems, then the scoring of every name), to choose the
// values offered to the chat-completions service. Input built here: a
// catalogue of 5000 descriptions with Portuguese dental names (accents,
// plurals, shared adjectives, numbered variants) and 500 dictated sentences
// (findings, teeth spelled out, ignored words, punctuation).
//
// Baseline, same run: a bare version of the same algorithm over
// std::u16string terms with an open-addressing hash table for the stem
// frequencies (the same splitting, lower case, accent folding, plural and
// 4-character rule). Only the Unicode primitives (categories, decomposition,
// case) come from Qt. Both sides are first checked to give the same keys
// for every sentence; a difference stops the benchmark with an error.
//
// Reported beside them, with no baseline: normalizarNumerosPorExtenso per
// sentence and dividirFrases over the sentences joined into one text.
#include "comum/ExecucaoBanco.h"
#include "stores/CDescricao.h"
#include "voice/TextoAchados.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using U16 = std::u16string;
namespace av = ozra::achadosVoz;

// --- The input ------------------------------------------------------------

const char* const kNucleos[] = {"Cárie",
                                "Lesão",
                                "Reabsorção",
                                "Fratura",
                                "Fraturas",
                                "Lesões",
                                "Espessamento",
                                "Perda",
                                "Restauração",
                                "Restaurações",
                                "Tratamento",
                                "Implante",
                                "Pino",
                                "Núcleo",
                                "Prótese",
                                "Cisto",
                                "Granuloma",
                                "Abscesso",
                                "Osteíte",
                                "Hipercementose",
                                "Calcificação",
                                "Calcificações",
                                "Nódulo",
                                "Agenesia",
                                "Dente incluso",
                                "Sinusopatia",
                                "Desvio",
                                "Hipertrofia",
                                "Rizogênese",
                                "Dilaceração",
                                "Taurodontia",
                                "Odontoma",
                                "Displasia",
                                "Esclerose",
                                "Fenestração",
                                "Deiscência",
                                "Retentor intracanal e tratamento endodôntico",
                                "Lesão de furca",
                                "Imagem radiolúcida",
                                "Imagem radiopaca"};

// Drawn with replacement, so a name can hold the same adjective twice. Some entries are several
// words, and "cemento-óssea" splits at the hyphen into two terms.
const char* const kAdjetivos[] = {"oclusal",
                                  "periapical",
                                  "radicular",
                                  "externa",
                                  "interna",
                                  "vertical",
                                  "horizontal",
                                  "mesial",
                                  "distal",
                                  "vestibular",
                                  "lingual",
                                  "palatina",
                                  "mandibular",
                                  "maxilar",
                                  "endodôntico",
                                  "óssea",
                                  "metálica",
                                  "cervical",
                                  "apical",
                                  "periodontal",
                                  "incompleta",
                                  "condensante",
                                  "pulpar",
                                  "extensa",
                                  "recorrente",
                                  "inicial",
                                  "cemento-óssea",
                                  "do ligamento",
                                  "em resina",
                                  "no seio",
                                  "com sinais de reabsorção",
                                  "das raízes",
                                  "sem contato",
                                  "alveolar",
                                  "mucoso",
                                  "cortical"};

// The inflected forms exercise the matching rules: "verticais" meets "vertical" through the shared
// "vert", and "lesões" meets "Lesão" only after the plural rule. Some entries hold their own full
// stop, "!" or "?", so one entry can be more than one sentence to a splitter.
const char* const kFalas[] = {"lesão nos dentes trinta e quatro e trinta e cinco",
                              "tratamento endodôntico espessamento do ligamento periodontal apical",
                              "cárie oclusal no dente dezesseis",
                              "fraturas radiculares verticais no quarenta e seis",
                              "reabsorções externas cervicais no dente onze e no vinte e um",
                              "perda óssea horizontal generalizada",
                              "restaurações metálicas extensas nos dentes catorze, quinze e dezessete",
                              "imagem radiolúcida periapical no trinta e seis. Também cisto no seio maxilar!",
                              "implante no dente quarenta e sete com perda óssea cervical",
                              "nódulo pulpar e calcificação pulpar no dente dezoito?",
                              "de no dente",
                              "agenesia do dente vinte e dois",
                              "hipercementose apical no quarenta e quatro",
                              "sinusopatia maxilar com espessamento mucoso",
                              "fenestração da cortical vestibular no trinta e três",
                              "lesões de furca nos dentes trinta e seis e quarenta e seis",
                              "dente incluso quarenta e oito horizontal",
                              "pino intracanal metálico no vinte e cinco"};

struct Entrada {
    QList<CDescricao> catalogo;
    QStringList frases;
    QString ditado;  // the sentences as one dictated text
};

// Built once, on the first call, and then shared read-only by both sides and by all benchmarks.
// The fixed seed gives the same draws in each run, so changing the number or order of the draws
// below changes all the input that follows.
const Entrada& entrada() {
    static const Entrada e = [] {
        Entrada r;
        std::mt19937 gerador(142);
        // Gives 0 to n - 1, so sorteio(5) == 0 holds about one time in five. n must be above zero.
        auto sorteio = [&](int n) { return int(gerador() % unsigned(n)); };
        const int nNucleos = int(std::size(kNucleos)), nAdjetivos = int(std::size(kAdjetivos));
        // Each pass appends exactly one description, nameless ones included, so i runs from 0 to
        // 4999 and the ids from 1 to 5000.
        for (int i = 0; r.catalogo.size() < 5000; ++i) {
            QString nome = QString::fromUtf8(kNucleos[sorteio(nNucleos)]);
            const int adjetivos = sorteio(4);
            for (int a = 0; a < adjetivos; ++a) nome += ' ' + QString::fromUtf8(kAdjetivos[sorteio(nAdjetivos)]);
            // Numbered variants and odd spellings, as real catalogues hold.
            if (sorteio(5) == 0) nome += QStringLiteral(" tipo %1").arg(i % 97);
            // An upper-case name has the same terms as its mixed-case twin but another spelling,
            // which is what the case-folded duplicate test in the ranking needs as input.
            if (sorteio(20) == 0) nome = nome.toUpper();
            CDescricao d;
            d.id = i + 1;
            // About one description in fifty has no name. Both sides have to pass over these
            // without offering an empty key.
            d.nome = sorteio(50) == 0 ? QString() : nome;
            d.referencia = QStringLiteral("REF%1").arg(i);
            r.catalogo << d;
        }
        const int nFalas = int(std::size(kFalas));
        for (int i = 0; i < 500; ++i) {
            QString f = QString::fromUtf8(kFalas[sorteio(nFalas)]);
            if (sorteio(3) == 0) f += ' ' + QString::fromUtf8(kAdjetivos[sorteio(nAdjetivos)]);
            if (sorteio(4) == 0) f = QString::fromUtf8(kNucleos[sorteio(nNucleos)]) + QStringLiteral(", ") + f;
            if (sorteio(6) == 0) f = f.toUpper();
            r.frases << f;
        }
        // Entries with inner punctuation make the joined text hold more sentences than `frases`
        // has entries, so the entry count is a lower bound for the split and not the exact result.
        r.ditado = r.frases.join(QStringLiteral(". "));
        return r;
    }();
    return e;
}

// --- The bare version -----------------------------------------------------

bool palavraBase(char32_t c) {
    // ASCII is settled here without a Unicode table lookup. The underscore counts as a word
    // character, in line with the connector category accepted below.
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    const int g = QChar::category(uint(c));
    // The range tests rely on the order of Qt's category enum, where marks, numbers and letters
    // each form a contiguous run. Marks count as word characters so that an accent stored as a
    // separate code point does not cut its word in two.
    return (g >= QChar::Mark_NonSpacing && g <= QChar::Mark_Enclosing) ||
           (g >= QChar::Number_DecimalDigit && g <= QChar::Number_Other) ||
           (g >= QChar::Letter_Uppercase && g <= QChar::Letter_Other) || g == QChar::Punctuation_Connector;
}

// Appends c without its accents: "ç" decomposes to "c" plus a combining cedilla, the "c" is kept
// and the cedilla is dropped. It recurses because a part may itself decompose. Compatibility forms
// such as ligatures carry another tag and stay whole.
void decomporBase(char32_t c, U16& saida) {
    if (QChar::decompositionTag(uint(c)) == QChar::Canonical) {
        const QString d = QChar::decomposition(uint(c));
        const QVector<uint> ucs = d.toUcs4();
        for (uint u : ucs) decomporBase(u, saida);
        return;
    }
    // A word made only of such marks therefore ends up as an empty term, which the counting and
    // matching code has to tolerate.
    if (QChar::category(uint(c)) == QChar::Mark_NonSpacing) return;
    if (c > 0xFFFF) {
        saida += char16_t(QChar::highSurrogate(uint(c)));
        saida += char16_t(QChar::lowSurrogate(uint(c)));
    } else {
        saida += char16_t(c);
    }
}

/// The folded terms of a text, appended to `termos`.
void termosBase(const U16& texto, std::vector<U16>& termos) {
    U16 atual;
    // Kept apart from atual.empty(), since a word of combining marks alone is a word with no
    // remaining characters and still yields a term.
    bool dentro = false;
    for (size_t i = 0; i < texto.size(); ++i) {
        char32_t c = texto[i];
        // Joins a valid surrogate pair into one code point and steps over its second half. An
        // unpaired surrogate goes on alone, and its category makes it a separator.
        if (QChar::isHighSurrogate(uint(c)) && i + 1 < texto.size() && QChar::isLowSurrogate(texto[i + 1])) {
            c = QChar::surrogateToUcs4(char16_t(c), texto[i + 1]);
            ++i;
        }
        c = c < 0x80 ? (c >= 'A' && c <= 'Z' ? c + 32 : c) : QChar::toLower(uint(c));
        if (palavraBase(c)) {
            dentro = true;
            // No character below U+00C0 has a canonical decomposition, so these are appended
            // directly and skip the costlier path.
            if (c < 0xC0)
                atual += char16_t(c);
            else
                decomporBase(c, atual);
        } else if (dentro) {
            // The move leaves `atual` in an unspecified state, so the clear is needed before the
            // next word is collected.
            termos.push_back(std::move(atual));
            atual.clear();
            dentro = false;
        }
    }
    // Stores the last word when the text ends without a separator.
    if (dentro) termos.push_back(std::move(atual));
}

void singularBase(U16& p) {
    // Expects an already folded term, as it compares with the plain "oes": "lesoes" becomes
    // "lesao". Without this the four-character prefixes "leso" and "lesa" would not match. Plurals
    // such as "fraturas" need no rule, because "frat" is shared. The size test leaves a bare "oes"
    // alone.
    if (p.size() > 3 && p.compare(p.size() - 3, 3, u"oes") == 0) {
        p.resize(p.size() - 3);
        p += u"ao";
    }
}

bool casamBase(const U16& a, const U16& b) {
    // Empty terms match nothing, not even each other, so a name containing one can never count as
    // fully matched.
    if (a.empty() || b.empty()) return false;
    // Two terms of four or more characters match on their first four: "dentes" matches "dente",
    // and "externas" also matches "extensa". If either is shorter the whole terms must be equal,
    // so "35" does not match "355". memcmp counts bytes, hence the sizeof.
    if (a.size() >= 4 && b.size() >= 4) return std::memcmp(a.data(), b.data(), 4 * sizeof(char16_t)) == 0;
    return a == b;
}

/// Open addressing, linear probing, power-of-two size.
class FrequenciaBase {
public:
    // Must run before any lookup, since the index mask needs a non-empty table whose size is a
    // power of two. For 5000 names the size doubles from 16 to 16384, the first power not below
    // 10000. The size follows the number of names, while the keys are distinct stems; these must
    // stay fewer than the slots, because an unsuccessful probe ends only at a free one.
    void limpar(size_t n) {
        size_t t = 16;
        while (t < 2 * n) t <<= 1;
        chaves_.assign(t, U16());
        contagens_.assign(t, 0);
    }
    // A count of zero marks a free slot. The caller must raise the returned count at once; left at
    // zero, the slot still reads as free and a later key could take it over.
    int& operator[](const U16& k) {
        size_t i = std::hash<U16>()(k) & (chaves_.size() - 1);
        while (contagens_[i] != 0 && chaves_[i] != k) i = (i + 1) & (chaves_.size() - 1);
        if (contagens_[i] == 0) chaves_[i] = k;
        return contagens_[i];
    }
    // Reads without inserting, so it works on a const table and gives 0 for a stem that was not
    // counted.
    int valor(const U16& k) const {
        size_t i = std::hash<U16>()(k) & (chaves_.size() - 1);
        while (contagens_[i] != 0) {
            if (chaves_[i] == k) return contagens_[i];
            i = (i + 1) & (chaves_.size() - 1);
        }
        return 0;
    }

private:
    std::vector<U16> chaves_;
    std::vector<int> contagens_;
};

// The catalogue and sentences as std::u16string, converted beforehand so that the timed loop does
// not pay for it. `nomes` and `frases` keep the order of Entrada, which lets the check pair
// sentences by index.
struct Base {
    std::vector<U16> nomes;  // empty for a description without a name
    std::vector<U16> frases;
    std::vector<U16> ignoradas;
};

const Base& base() {
    static const Base b = [] {
        Base r;
        for (const CDescricao& d : entrada().catalogo) r.nomes.push_back(d.nome.toStdU16String());
        for (const QString& f : entrada().frases) r.frases.push_back(f.toStdU16String());
        for (const QString& w : av::palavrasIgnoradas()) r.ignoradas.push_back(w.toStdU16String());
        // binary_search needs this order, and both use the default comparison.
        std::sort(r.ignoradas.begin(), r.ignoradas.end());
        return r;
    }();
    return b;
}

// Compares the whole folded term exactly, so a listed word takes effect only if the list has it in
// lower case and without accents.
bool ignoradaBase(const Base& b, const U16& t) {
    return std::binary_search(b.ignoradas.begin(), b.ignoradas.end(), t);
}

// Folds case only and keeps accents: "CÁRIE" and "Cárie" become equal, while "Carie" stays
// different. It works on single UTF-16 units, so surrogates pass unchanged.
U16 dobrarBase(const U16& s) {
    U16 r;
    for (char16_t c : s) r += char16_t(QChar::toCaseFolded(uint(c)));
    return r;
}

// Names whose stems are all matched come first, in catalogue order, and are neither cut to
// `limite` nor freed of duplicates. Partly matched names then fill the places left, best score
// first. The result can therefore be longer than `limite`.
std::vector<U16> ranquearBase(const Base& b, const U16& texto, int limite) {
    std::vector<U16> termos, consulta;
    termosBase(texto, termos);
    // The ignored words are tested before the plural rule, so the list is compared with the term
    // as dictated. Names go through the same order below, which keeps both sides comparable.
    for (U16& t : termos)
        if (!ignoradaBase(b, t)) {
            singularBase(t);
            consulta.push_back(std::move(t));
        }
    // A sentence with nothing but ignored words, or no words, ends here before any work on the
    // catalogue.
    if (consulta.empty()) return {};

    const size_t n = b.nomes.size();
    std::vector<U16> radicais;
    // The stems of all names lie in one flat vector; those of name i are radicais[inicio[i]] up
    // to, but not including, radicais[inicio[i + 1]]. The extra entry closes the last slice.
    std::vector<size_t> inicio(n + 1, 0);
    FrequenciaBase freq;
    freq.limpar(n);
    for (size_t i = 0; i < n; ++i) {
        // Set before the empty-name test, so that a nameless description gets an empty slice and
        // the end of the previous slice is still right.
        inicio[i] = radicais.size();
        if (b.nomes[i].empty()) continue;
        termos.clear();
        termosBase(b.nomes[i], termos);
        const size_t primeiro = radicais.size();
        for (U16& t : termos)
            if (!ignoradaBase(b, t)) {
                singularBase(t);
                radicais.push_back(std::move(t));
            }
        // Counts in how many names a stem occurs, not how often: a name with "oclusal" twice adds
        // one. Only this name's slice is searched for an earlier copy. Whole stems are the keys,
        // so "fratura" and "fraturas" are counted apart although they match each other.
        for (size_t k = primeiro; k < radicais.size(); ++k) {
            if (radicais[k].empty()) continue;
            if (std::find(radicais.begin() + long(primeiro), radicais.begin() + long(k), radicais[k]) ==
                radicais.begin() + long(k))
                ++freq[radicais[k]];
        }
    }
    inicio[n] = radicais.size();

    std::vector<U16> resultado;
    std::vector<std::pair<double, size_t>> parciais;
    for (size_t i = 0; i < n; ++i) {
        if (b.nomes[i].empty()) continue;
        size_t casados = 0;
        double nota = 0;
        for (size_t k = inicio[i]; k < inicio[i + 1]; ++k)
            for (const U16& q : consulta)
                if (casamBase(radicais[k], q)) {
                    ++casados;
                    // A stem weighs the inverse of its frequency, so rare words decide: one found
                    // in 4 names adds 0.25, one found in 200 adds 0.005.
                    const int f = freq.valor(radicais[k]);
                    nota += 1.0 / (f < 1 ? 1 : f);
                    // Each stem of the name counts once, even if several dictated terms match it;
                    // otherwise `casados` could pass the number of stems.
                    break;
                }
        // Also needed for names made only of ignored words: they have zero matches and zero stems,
        // and the equality below would take them for full matches.
        if (casados == 0) continue;
        // For "cárie oclusal no dente dezesseis", the name "Cárie oclusal" has both stems matched
        // and goes straight to the result. "Cárie oclusal extensa" has two of three and is only
        // scored.
        if (casados == inicio[i + 1] - inicio[i])
            resultado.push_back(b.nomes[i]);
        else
            parciais.emplace_back(nota, i);
    }
    if (int(resultado.size()) >= limite || parciais.empty()) return resultado;
    // Stability keeps equal scores in catalogue order. Ties are common among names with the same
    // stems, and the check compares the order of the keys too.
    std::stable_sort(parciais.begin(), parciais.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    // Seeded with the full matches so that a partial name is added only if no earlier key equals
    // it apart from case. Of "Lesão apical" and "LESÃO APICAL", the one ranked first supplies the
    // spelling.
    std::vector<U16> dobradas;
    for (const U16& k : resultado) dobradas.push_back(dobrarBase(k));
    for (const auto& p : parciais) {
        if (int(resultado.size()) >= limite) break;
        const U16 d = dobrarBase(b.nomes[p.second]);
        if (std::find(dobradas.begin(), dobradas.end(), d) != dobradas.end()) continue;
        dobradas.push_back(d);
        resultado.push_back(b.nomes[p.second]);
    }
    return resultado;
}

// --- The check --------------------------------------------------------------

/// Empty when both sides give the same keys for every sentence, else the
/// first difference; also counts the keys ranked, so an input that ranks
/// nothing shows.
std::string conferir(long& chaves) {
    // The outcome is kept in statics, with -1 for not yet run, so the costly comparison runs once
    // and later calls return the stored result. There is no locking, so it expects calls from one
    // thread.
    static std::string resultado;
    static long total = -1;
    if (total < 0) {
        const Entrada& e = entrada();
        const Base& b = base();
        total = 0;
        for (int i = 0; i < e.frases.size(); ++i) {
            const QStringList nossa = av::ranquearDescricoesPorTermos(e.catalogo, e.frases[i], 15);
            const std::vector<U16> nua = ranquearBase(b, b.frases[size_t(i)], 15);
            QStringList nuaQt;
            for (const U16& k : nua) nuaQt << QString::fromStdU16String(k);
            // List inequality covers the order and the number of keys as well as their text.
            if (nossa != nuaQt) {
                resultado = "sentence " + std::to_string(i) + " differs: " + nossa.join('|').toStdString() +
                            " against " + nuaQt.join('|').toStdString();
                break;
            }
            total += nossa.size();
        }
        // Two empty results agree with each other, so without this test an input that matches
        // nothing would pass.
        if (resultado.empty() && total == 0) resultado = "no sentence ranked anything";
    }
    chaves = total;
    return resultado;
}

// Returns false after marking the benchmark as skipped; the caller must then return without
// entering its timing loop.
bool conferido(benchmark::State& estado) {
    long chaves = 0;
    const std::string erro = conferir(chaves);
    if (!erro.empty()) {
        estado.SkipWithError(erro.c_str());
        return false;
    }
    estado.counters["chaves"] = double(chaves);
    estado.counters["descricoes"] = entrada().catalogo.size();
    return true;
}

void BM_RanquearDescricoes(benchmark::State& estado) {
    // Fetched before the loop, so building the input is not timed. One iteration ranks all 500
    // sentences, and the items processed are sentences, which makes the reported rate comparable
    // with the bare version.
    const Entrada& e = entrada();
    if (!conferido(estado)) return;
    for (auto _ : estado)
        for (const QString& f : e.frases) benchmark::DoNotOptimize(av::ranquearDescricoesPorTermos(e.catalogo, f, 15));
    estado.SetItemsProcessed(estado.iterations() * e.frases.size());
}

void BM_RanquearDescricoesBase(benchmark::State& estado) {
    const Base& b = base();
    if (!conferido(estado)) return;
    for (auto _ : estado)
        for (const U16& f : b.frases) benchmark::DoNotOptimize(ranquearBase(b, f, 15));
    estado.SetItemsProcessed(estado.iterations() * int64_t(b.frases.size()));
}

void BM_NormalizarNumeros(benchmark::State& estado) {
    const Entrada& e = entrada();
    int alteradas = 0;
    // Adds one for each sentence the function changes. With none changed, the timing would cover
    // only the path that finds nothing to replace.
    for (const QString& f : e.frases) alteradas += av::normalizarNumerosPorExtenso(f) != f;
    if (alteradas == 0) {
        estado.SkipWithError("no sentence holds a spelled-out number");
        return;
    }
    for (auto _ : estado)
        for (const QString& f : e.frases) benchmark::DoNotOptimize(av::normalizarNumerosPorExtenso(f));
    estado.SetItemsProcessed(estado.iterations() * e.frases.size());
    estado.counters["alteradas"] = alteradas;
}

void BM_DividirFrases(benchmark::State& estado) {
    const Entrada& e = entrada();
    const int n = av::dividirFrases(e.ditado).size();
    // Only fewer is an error, since punctuation inside the entries may give more. The actual count
    // n is used for the rate and the counter.
    if (n < e.frases.size()) {
        estado.SkipWithError("the dictated text split into fewer sentences than it was built from");
        return;
    }
    for (auto _ : estado) benchmark::DoNotOptimize(av::dividirFrases(e.ditado));
    estado.SetItemsProcessed(estado.iterations() * n);
    estado.counters["frases"] = n;
}

// Only the aggregates over the repetitions are reported, not the single runs. The expansion has no
// final semicolon, so each use supplies it.
#define OZRA_BANCO_ACHADOS(f, unidade) \
    BENCHMARK(f)->Unit(unidade)->MinTime(tempoBanco(1.0))->Repetitions(repeticoesBanco(5))->ReportAggregatesOnly(true)

OZRA_BANCO_ACHADOS(BM_RanquearDescricoes, benchmark::kMillisecond);
OZRA_BANCO_ACHADOS(BM_RanquearDescricoesBase, benchmark::kMillisecond);
OZRA_BANCO_ACHADOS(BM_NormalizarNumeros, benchmark::kMicrosecond);
OZRA_BANCO_ACHADOS(BM_DividirFrases, benchmark::kMicrosecond);

}  // namespace

// The benchmarks are registered by static initialisers before main starts, while the input is
// built only when a benchmark first asks for it.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return rodarBancos(argc, argv, true);
}
