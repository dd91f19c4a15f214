// The embeddings cache of the findings catalogue at the size the voice
// features meet: 1,000 descriptions of a name and one synonym, 2,000 texts
// of 1,536 components (about 100 MB of indented JSON).
//
// Ours, each beside its bare baseline in the same run:
// - maisSimilares (15 names) against a bare loop over the same vectors in
//   one contiguous float array, computing the same scores and the same best
//   15 (goal: at most 1.3x);
// - carregar against a bare read of the file and QJsonDocument::fromJson
//   (goal: at most 1.5x);
// - salvar against a bare toJson of the document already built and its
//   write (goal: at most 1.5x);
// - sincronizar of the unchanged catalogue: no request and no write, its
//   time reported.
// Wall time, medians of five repetitions. Files go to a temporary folder of
// the run and are removed at its end.

#include "app/CConfiguracaoGlobal.h"
#include "stores/embeddings/CCacheEmbeddings.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kDescricoes = 1000;
constexpr int kDimensoes = 1536;

struct Dados {
    QTemporaryDir pasta;
    QString catalogo;
    QList<CDescricao> descricoes;
    std::unique_ptr<CCacheEmbeddings> cache;
    // The bare form: every vector in one array, with its name's index.
    std::vector<float> contiguos;
    std::vector<int> nomeDaLinha;
    QStringList nomes;
    VetorEmbedding consulta;
    QJsonDocument documento;

    Dados() {
        catalogo = pasta.filePath(QStringLiteral("descricoes.json"));
        cache = std::make_unique<CCacheEmbeddings>(catalogo);
        quint32 semente = 12345;
        const auto aleatorio = [&semente] {
            semente = semente * 1664525u + 1013904223u;
            return float(semente >> 8) / float(1u << 24) * 2.0f - 1.0f;
        };
        for (int i = 0; i < kDescricoes; ++i) {
            CDescricao d;
            d.nome = QStringLiteral("Achado %1").arg(i, 4, 10, QLatin1Char('0'));
            d.sinonimos = QStringList{QStringLiteral("sinonimo do achado %1").arg(i)};
            descricoes << d;
            for (const QString& t : {d.nome, d.sinonimos.first()}) {
                VetorEmbedding v(kDimensoes);
                for (float& c : v) c = aleatorio();
                cache->itens[d.nome].insert(t, v);
            }
        }
        for (auto n = cache->itens.constBegin(); n != cache->itens.constEnd(); ++n) {
            nomes << n.key();
            for (const VetorEmbedding& v : n.value()) {
                contiguos.insert(contiguos.end(), v.begin(), v.end());
                nomeDaLinha.push_back(nomes.size() - 1);
            }
        }
        consulta.resize(kDimensoes);
        for (float& c : consulta) c = aleatorio();
        cache->salvar();
        documento = QJsonDocument::fromJson(lerTudo());
    }
    QByteArray lerTudo() const {
        QFile f(cache->caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

Dados& dados() {
    static Dados d;
    return d;
}

void BM_MaisSimilares(benchmark::State& s) {
    Dados& d = dados();
    for (auto _ : s) benchmark::DoNotOptimize(d.cache->maisSimilares(d.consulta, 15));
}

void BM_MaisSimilaresNu(benchmark::State& s) {
    Dados& d = dados();
    const int linhas = int(d.nomeDaLinha.size());
    for (auto _ : s) {
        float soma = 0;
        for (const float c : d.consulta) soma += c * c;
        const float normaConsulta = std::sqrt(soma);
        std::vector<float> melhor(d.nomes.size(), -1.0f);
        const float* q = d.consulta.constData();
        for (int l = 0; l < linhas; ++l) {
            const float* p = d.contiguos.data() + size_t(l) * kDimensoes;
            float produto = 0, norma = 0;
            for (int i = 0; i < kDimensoes; ++i) {
                produto += q[i] * p[i];
                norma += p[i] * p[i];
            }
            norma = std::sqrt(norma);
            if (norma > 0)
                melhor[d.nomeDaLinha[l]] = std::max(melhor[d.nomeDaLinha[l]], produto / (norma * normaConsulta));
        }
        std::vector<std::pair<float, int>> pares;
        for (int i = 0; i < int(melhor.size()); ++i)
            if (melhor[i] > -1.0f) pares.push_back({melhor[i], i});
        std::stable_sort(pares.begin(), pares.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        QStringList r;
        for (int i = 0; i < 15 && i < int(pares.size()); ++i) r << d.nomes[pares[i].second];
        benchmark::DoNotOptimize(r);
    }
}

void BM_Carregar(benchmark::State& s) {
    Dados& d = dados();
    CCacheEmbeddings leitor(d.catalogo);
    for (auto _ : s) {
        leitor.carregar();
        if (leitor.itens.size() != kDescricoes) s.SkipWithError("cache not read");
    }
}

void BM_CarregarNu(benchmark::State& s) {
    Dados& d = dados();
    for (auto _ : s) {
        const QJsonDocument doc = QJsonDocument::fromJson(d.lerTudo());
        if (!doc.isObject()) s.SkipWithError("not JSON");
    }
}

void BM_Salvar(benchmark::State& s) {
    Dados& d = dados();
    for (auto _ : s) d.cache->salvar();
}

void BM_SalvarNu(benchmark::State& s) {
    Dados& d = dados();
    const QString caminho = d.pasta.filePath(QStringLiteral("nu.json"));
    for (auto _ : s) {
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(d.documento.toJson()) <= 0)
            s.SkipWithError("not written");
    }
}

void BM_SincronizarInalterado(benchmark::State& s) {
    Dados& d = dados();
    QString erro;
    for (auto _ : s)
        if (!d.cache->sincronizar(d.descricoes, erro)) s.SkipWithError("sincronizar failed");
}

void comum(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK(BM_MaisSimilaresNu)->Apply(comum);
BENCHMARK(BM_MaisSimilares)->Apply(comum);
BENCHMARK(BM_CarregarNu)->Iterations(1)->Apply(comum);
BENCHMARK(BM_Carregar)->Iterations(1)->Apply(comum);
BENCHMARK(BM_SalvarNu)->Iterations(1)->Apply(comum);
BENCHMARK(BM_Salvar)->Iterations(1)->Apply(comum);
BENCHMARK(BM_SincronizarInalterado)->Apply(comum);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The run's own base folder: the log and settings stay in it.
    QTemporaryDir base;
    configuracaoGlobal()->pastaBase = base.path();
    configuracaoGlobal()->caminhoIni = base.filePath(QStringLiteral("bench.ini"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
