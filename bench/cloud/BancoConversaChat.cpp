// The appointment's conversation with 10,000 messages held: 10,020 posted
// on the test cloud (over TLS, on the loopback), page 0 fetched by the
// window and 500 older pages after it, as the user scrolling up would.
//
// Ours, each beside its bare baseline in the same run:
// - applying an unchanged page 0 (aplicarUltimaPaginaChatPaciente; the
//   thread's drawing is not part of it) against a bare QJsonDocument parse
//   of the same body reading every field; the target is 2 ms at most;
// - salvarCacheConversaChatPaciente (the 15 newest messages and the state)
//   against a bare QSQLITE connection writing the same 15 rows in one
//   transaction; the target is 1.2 times the bare one at most. The rewrite
//   of the whole held list (what a cache of every held message would cost
//   on every new message) is reported beside them;
// - keeping the conversation in the process map when the user leaves
//   (salvarConversaAtendimentoAnterior), with the messages the map then
//   holds as a counter: 15, whatever is held.
#include "app/CConfiguracaoGlobal.h"
#include "cloud/CBancoLocal.h"
#include "cloud/ConversaChat.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "cloud/ui/Workstation.h"
#include "support/nuvem/RetaguardaFalsa.h"
#include "support/nuvem/ServidorNuvemTeste.h"
#include "web/RequisicaoHttp.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const QString kEmail = QStringLiteral("dentista@clinica.test");
const QString kSenha = QStringLiteral("senha-dentista");
const QString kUid = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000000");

struct Cenario {
    std::unique_ptr<ozra::teste::ConfiancaCertificadoTeste> confianca;
    std::unique_ptr<ozra::teste::ServidorNuvemTeste> nuvem;
    CfrmProcessosWorkstation* janela = nullptr;
    QByteArray pagina0;
    QString pastaBanco;
    bool pronto = false;
};

Cenario& cenario() {
    static Cenario c;
    return c;
}

void esperarAte(const std::function<bool()>& f, int limiteMs) {
    QElapsedTimer t;
    t.start();
    while (!f() && t.elapsed() < limiteMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool preparar() {
    Cenario& c = cenario();
    if (c.pronto) return true;
    c.confianca = std::make_unique<ozra::teste::ConfiancaCertificadoTeste>();
    c.nuvem = std::make_unique<ozra::teste::ServidorNuvemTeste>();
    c.nuvem->carregarExemplo();
    for (int i = 0; i < 10020; ++i)
        c.nuvem->publicarMensagemChat(kUid, i % 3 ? QStringLiteral("primeiro@clinica.test") : kEmail,
                                      QStringLiteral("Mensagem %1 sobre o canal mandibular").arg(i),
                                      QStringLiteral("2026-12-28T10:00:00"), false);
    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoNuvem"), c.nuvem->base(), false);
    instalarRetaguardaNuvem(ozra::teste::fabricaRetaguardaFalsa(std::make_shared<ozra::teste::ContagemRetaguarda>()));
    temposNuvem().pollChatMs = 3600 * 1000;
    c.janela = new CfrmProcessosWorkstation(nullptr, 0, false);
    QCoreApplication::processEvents();
    c.janela->findChild<QLineEdit*>(QStringLiteral("txtUsuario"))->setText(kEmail);
    c.janela->findChild<QLineEdit*>(QStringLiteral("txtSenha"))->setText(kSenha);
    c.janela->btnEntrarClick();
    c.janela->abrirTelaPaciente(kUid, 7, 1, QStringLiteral("Carla Mendes 1"), QString(), false);
    esperarAte([&] { return c.janela->conversaChatPaciente().carregada; }, 10000);
    for (int i = 0; i < 500 && !c.janela->conversaChatPaciente().todasCarregadas; ++i)
        c.janela->carregarPaginaAntigaChatPaciente();
    if (c.janela->conversaChatPaciente().mensagens.size() < 10000) {
        std::fprintf(stderr, "bench_cloud_chat: %d messages held, not 10,000\n",
                     int(c.janela->conversaChatPaciente().mensagens.size()));
        return false;
    }
    QString erro;
    QString resposta;
    requisicaoSincrona(
        c.nuvem->base() +
            QStringLiteral("/api/v1/Chat/ListGroupMessage/%1/%2/0").arg(kUid).arg(c.janela->idAcessoLogado()),
        QString(), std::nullopt, &resposta, &erro, 20000);
    c.pagina0 = resposta.toUtf8();
    c.pastaBanco = QDir::tempPath() + QStringLiteral("/banco-conversa-chat");
    QDir(c.pastaBanco).removeRecursively();
    QDir().mkpath(c.pastaBanco);
    c.pronto = !c.pagina0.isEmpty();
    return c.pronto;
}

void BM_AplicarPagina0Inalterada(benchmark::State& st) {
    if (!preparar()) return st.SkipWithError("no scenario");
    Cenario& c = cenario();
    const qint32 id = c.janela->idAcessoLogado();
    for (auto _ : st) c.janela->aplicarUltimaPaginaChatPaciente(c.pagina0, kUid, id, kEmail);
    st.counters["mensagensMantidas"] = double(c.janela->conversaChatPaciente().mensagens.size());
}

void BM_NuaLeituraPagina0(benchmark::State& st) {
    if (!preparar()) return st.SkipWithError("no scenario");
    const QByteArray corpo = cenario().pagina0;
    for (auto _ : st) {
        qint64 soma = 0;
        for (const QJsonValue& v : QJsonDocument::fromJson(corpo).array()) {
            const QJsonObject o = v.toObject();
            soma += qint64(o.value(QLatin1String("idMsg")).toDouble()) +
                    o.value(QLatin1String("msg")).toString().size() + o.value(QLatin1String("name")).toString().size() +
                    o.value(QLatin1String("date")).toString().size();
        }
        benchmark::DoNotOptimize(soma);
    }
}

void BM_SalvarCacheConversa(benchmark::State& st) {
    if (!preparar()) return st.SkipWithError("no scenario");
    for (auto _ : st) cenario().janela->salvarCacheConversaChatPaciente();
}

void BM_NuaTransacaoSqlite15(benchmark::State& st) {
    if (!preparar()) return st.SkipWithError("no scenario");
    const QList<SMensagemChat> ms = cenario().janela->conversaChatPaciente().mensagens.mid(
        cenario().janela->conversaChatPaciente().mensagens.size() - kMensagensGuardadas);
    const QString arquivo = cenario().pastaBanco + QStringLiteral("/nua.dat");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("nua"));
        db.setDatabaseName(arquivo);
        db.open();
        QSqlQuery(db).exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS chat_mensagens (uid TEXT NOT NULL, id_msg INTEGER NOT NULL, minha INTEGER "
            "NOT NULL, nome TEXT, texto TEXT, hora TEXT, tipo TEXT, PRIMARY KEY (uid, id_msg))"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("nua"));
    for (auto _ : st) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("nua"));
            db.setDatabaseName(arquivo);
            db.open();
            db.transaction();
            QSqlQuery(db).exec(QStringLiteral("DELETE FROM chat_mensagens"));
            QSqlQuery q(db);
            q.prepare(
                QStringLiteral("INSERT INTO chat_mensagens (uid, id_msg, minha, nome, texto, hora, tipo) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"));
            for (const SMensagemChat& m : ms) {
                q.addBindValue(kUid);
                q.addBindValue(m.idMsg);
                q.addBindValue(m.minha ? 1 : 0);
                q.addBindValue(m.nome);
                q.addBindValue(m.texto);
                q.addBindValue(m.hora);
                q.addBindValue(m.tipo);
                q.exec();
            }
            q.finish();
            db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("nua"));
    }
}

void BM_ReescritaCompletaDoCache(benchmark::State& st) {
    if (!preparar()) return st.SkipWithError("no scenario");
    CBancoLocal banco(cenario().pastaBanco + QStringLiteral("/completa/"));
    banco.preparar();
    SEstadoConversaChat e;
    e.mensagens = cenario().janela->conversaChatPaciente().mensagens;
    for (auto _ : st) banco.salvarConversa(kUid, e);
    st.counters["linhas"] = double(e.mensagens.size());
}

void BM_GuardarConversaNoMapa(benchmark::State& st) {
    if (!preparar()) return st.SkipWithError("no scenario");
    for (auto _ : st) cenario().janela->salvarConversaAtendimentoAnterior();
    st.counters["mensagensNoMapa"] = double(conversasChatPorAtendimento().value(kUid).mensagens.size());
    st.counters["mensagensMantidas"] = double(cenario().janela->conversaChatPaciente().mensagens.size());
}

void comum(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK(BM_AplicarPagina0Inalterada)->Apply(comum);
BENCHMARK(BM_NuaLeituraPagina0)->Apply(comum);
BENCHMARK(BM_SalvarCacheConversa)->Apply(comum);
BENCHMARK(BM_NuaTransacaoSqlite15)->Apply(comum);
BENCHMARK(BM_ReescritaCompletaDoCache)->Apply(comum);
BENCHMARK(BM_GuardarConversaNoMapa)->Apply(comum);

int main(int argc, char** argv) {
    // A home of its own: the window's settings, caches and sign-in file.
    char modelo[] = "/tmp/ozra-banco-chat-XXXXXX";
    const char* home = ::mkdtemp(modelo);
    if (home) {
        ::setenv("HOME", home, 1);
        ::setenv("XDG_CONFIG_HOME", (std::string(home) + "/.config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (std::string(home) + "/.local/share").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (std::string(home) + "/.cache").c_str(), 1);
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Everything that needs Qt goes while the application exists: the
    // certificate trust restores Qt's default TLS configuration when it goes.
    delete cenario().janela;
    cenario().janela = nullptr;
    cenario().nuvem.reset();
    cenario().confianca.reset();
    if (home) QDir(QString::fromLocal8Bit(home)).removeRecursively();
    return 0;
}
