// The unread query's watermark step with 200 cached conversations of 15
// messages each (CBancoLocal::marcasConversas: one SELECT of the state row
// per file), beside a bare read of the same 200 state rows (one QSQLITE
// connection and one SELECT each) in the same run. The target is 1.5 times
// the bare read at most. The full load of every conversation, what reading
// the watermarks through carregarConversa costs, is reported beside them.
#include "cloud/CBancoLocal.h"
#include "comum/ExecucaoBanco.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

namespace {

// Message ids are built as i * 100 + m, so they stay distinct between conversations only while
// kMensagens is at most 100.
constexpr int kConversas = 200;
constexpr int kMensagens = 15;

// `arquivos` and `uids` run in parallel: index i is the same conversation in both, and the bare
// read relies on it.
struct Cache {
    std::unique_ptr<QTemporaryDir> pasta;
    std::unique_ptr<CBancoLocal> banco;
    QStringList arquivos;
    QStringList uids;
};

// Built on the first call, with `banco` as the sign that it is there. Each benchmark calls it
// before its timed loop, so the filling is not measured.
Cache& cache() {
    static Cache c;
    if (c.banco) return c;
    c.pasta = std::make_unique<QTemporaryDir>();
    c.banco = std::make_unique<CBancoLocal>(c.pasta->path());
    c.banco->preparar();
    c.banco->abrirConta(QStringLiteral("dentista@clinica.test"));
    for (int i = 0; i < kConversas; ++i) {
        // The index is padded with zeros to 12 digits: i = 7 ends in 000000000007.
        const QString uid = QStringLiteral("6f1c2b3a-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        SEstadoConversaChat e;
        for (int m = 1; m <= kMensagens; ++m) {
            SMensagemChat msg;
            msg.idMsg = i * 100 + m;
            msg.nome = QStringLiteral("Dra. Ana Souza");
            msg.texto = QStringLiteral("Mensagem de teste número %1 do atendimento").arg(m);
            msg.hora = QStringLiteral("28/12 10:00");
            msg.tipo = QStringLiteral("text");
            e.mensagens << msg;
        }
        // Conversation 3 holds ids 301 to 315 and is read up to 315; the seen mark set below is
        // 310, which leaves five messages above it.
        e.maiorIdLido = i * 100 + kMensagens;
        c.banco->salvarConversa(uid, e);
        c.banco->marcarMensagensVistas(uid, i * 100 + 10);
        c.uids << uid;
        c.arquivos << c.banco->pastaConta() + CBancoLocal::nomeArquivoSeguro(uid) + QStringLiteral(".dat");
    }
    return c;
}

void BM_MarcasConversas(benchmark::State& state) {
    Cache& c = cache();
    qint64 soma = 0;
    for (auto _ : state) {
        const QList<SMarcaConversaChat> m = c.banco->marcasConversas();
        soma += m.size();
        benchmark::DoNotOptimize(soma);
    }
    // `soma` adds up over the iterations, so the quotient is the number of marks one call returns.
    state.counters["conversas"] = double(soma) / double(state.iterations());
}

void BM_NuaLeituraEstados(benchmark::State& state) {
    Cache& c = cache();
    int n = 0;
    qint64 soma = 0;
    for (auto _ : state) {
        for (int i = 0; i < c.arquivos.size(); ++i) {
            const QString& arquivo = c.arquivos[i];
            // `n` is not reset between iterations, so no connection name comes back: the second
            // pass starts at bench_nua_200. Qt would replace a connection whose name is reused.
            const QString nome = QStringLiteral("bench_nua_%1").arg(n++);
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
                db.setDatabaseName(arquivo);
                if (db.open()) {
                    QSqlQuery q(db);
                    q.prepare(
                        QStringLiteral("SELECT maior_id_msg_visto, ultimo_id_compartilhamento_visto FROM "
                                       "chat_estado_conversa WHERE uid = :u"));
                    q.bindValue(QStringLiteral(":u"), c.uids[i]);
                    if (q.exec() && q.next()) soma += q.value(0).toLongLong();
                }
            }
            // Only after the block above has destroyed `q` and `db`: Qt wants no query or handle
            // left on a connection being removed.
            QSqlDatabase::removeDatabase(nome);
        }
        benchmark::DoNotOptimize(soma);
    }
}

void BM_CarregarConversasInteiras(benchmark::State& state) {
    Cache& c = cache();
    for (auto _ : state) {
        qint64 soma = 0;
        // The listing is inside the timed loop, so its cost counts along with the loads.
        for (const QString& nome : c.banco->listarConversas()) {
            SEstadoConversaChat e;
            if (c.banco->carregarConversa(nome, e)) soma += e.maiorIdVisto;
        }
        benchmark::DoNotOptimize(soma);
    }
}

// One second at least per benchmark, or 1e-9 s in a smoke run. Apply calls this during static
// initialisation, so the environment variable is read before main starts.
void comum(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->MinTime(tempoBanco(1.0));
}

}  // namespace

BENCHMARK(BM_MarcasConversas)->Apply(comum);
BENCHMARK(BM_NuaLeituraEstados)->Apply(comum);
BENCHMARK(BM_CarregarConversasInteiras)->Apply(comum);

int main(int argc, char** argv) {
    // Qt's SQL drivers are plugins and need the application object before the first connection
    // opens.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cache().banco.reset();
    cache().pasta.reset();
    return 0;
}
