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
//
// And the chat page over those messages, the window shown offscreen:
// - opening the Chat tab (at most 300 rows drawn) against a bare build of
//   as many rows of the same labels and layouts; the target is 1.5 times;
// - an unchanged page 0, its render included; the target is 2 ms;
// - one new message against a bare one-row append to a thread of 300 rows
//   (its oldest row taken out, as ours drops one); the target is 1.5 times;
// - one scroll step to the top, which draws 50 held messages above; the
//   target is 50 ms;
// - the resident memory's rise from the empty thread to the top of the
//   conversation and back (counter subidaMiB); the target is 60 MiB.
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
#include <QFile>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <malloc.h>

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
    // Under the bench's own home, which goes with it: a fixed folder in the
    // shared temporary folder stayed after every run, and two runs at once
    // wrote each other's database.
    c.pastaBanco = QDir::homePath() + QStringLiteral("/banco-conversa-chat");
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

// ---- The chat page with those 10,000 messages held: the drawn thread ----

/// The window shown on its Chat tab, following the end.
CfrmProcessosWorkstation* paginaMostrada() {
    CfrmProcessosWorkstation* j = cenario().janela;
    if (!j->isVisible()) {
        j->resize(1600, 940);
        j->show();
        QCoreApplication::processEvents();
    }
    return j;
}

QList<QWidget*> linhasDesenhadas(QWidget* j) {
    return j->findChildren<QWidget*>(QStringLiteral("linhaMensagemChatPaciente"));
}

/// The Chat tab opened afresh: the DICOM tab first, every drawn row gone.
void fecharAbaChat(CfrmProcessosWorkstation* j) {
    j->mostrarAbaPacienteDicom();
    qDeleteAll(linhasDesenhadas(j));
    QCoreApplication::processEvents();
}

void abrirAbaChat(CfrmProcessosWorkstation* j) {
    j->mostrarAbaPacienteChat();
    QCoreApplication::processEvents();
}

qint64 residenteKiB() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> campos = f.readAll().split(' ');
    return campos.value(1).toLongLong() * 4;
}

const char* const kEstiloNuaBolha =
    "QLabel { background: #2e2e2e; color: #E6E6E6; font: 9pt \"Segoe UI\"; padding: 9px 15px; border-radius: 14px; }";

/// The bare row: the labels and layouts of one drawn message, nothing else.
QWidget* linhaNua(const SMensagemChat& m, QWidget* pai) {
    auto* linha = new QWidget(pai);
    auto* lh = new QHBoxLayout(linha);
    lh->setContentsMargins(0, 4, 0, 4);
    auto* coluna = new QWidget(linha);
    auto* lc = new QVBoxLayout(coluna);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->setSpacing(2);
    auto* nome = new QLabel(m.nome, coluna);
    nome->setStyleSheet(QStringLiteral("QLabel { color: #7FD4EE; font: 700 8pt \"Segoe UI\"; }"));
    lc->addWidget(nome);
    auto* bolha = new QLabel(m.texto, coluna);
    bolha->setStyleSheet(QLatin1String(kEstiloNuaBolha));
    bolha->setWordWrap(true);
    bolha->setFixedWidth(qMin(420, bolha->sizeHint().width()));
    lc->addWidget(bolha);
    lc->addWidget(new QLabel(m.hora, coluna));
    lh->addWidget(coluna);
    lh->addStretch(1);
    return linha;
}

/// A bare thread: a scroll area whose column holds `n` bare rows.
struct ThreadNua {
    QScrollArea area;
    QWidget* conteudo = new QWidget;
    QVBoxLayout* layout = new QVBoxLayout(conteudo);
    QList<SMensagemChat> ms;
    int proxima = 0;
    ThreadNua() {
        const QList<SMensagemChat>& todas = cenario().janela->conversaChatPaciente().mensagens;
        ms = todas.mid(todas.size() - CfrmProcessosWorkstation::kLinhasDesenhadasChat * 2);
        area.setWidgetResizable(true);
        area.setWidget(conteudo);
        area.resize(1600, 760);
        area.show();
    }
    void encher(int n) {
        for (int i = 0; i < n; ++i) layout->addWidget(linhaNua(ms[proxima++ % ms.size()], conteudo));
        layout->activate();
        QCoreApplication::processEvents();
    }
};

void BM_AbrirAbaChat(benchmark::State& st) {
    if (!preparar()) return st.SkipWithError("no scenario");
    CfrmProcessosWorkstation* j = paginaMostrada();
    for (auto _ : st) {
        st.PauseTiming();
        fecharAbaChat(j);
        st.ResumeTiming();
        abrirAbaChat(j);
    }
    st.counters["linhas"] = double(linhasDesenhadas(j).size());
}

void BM_NuaConstrucaoLinhas(benchmark::State& st) {
    if (!preparar()) return st.SkipWithError("no scenario");
    ThreadNua nua;
    for (auto _ : st) {
        st.PauseTiming();
        while (QLayoutItem* item = nua.layout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        QCoreApplication::processEvents();
        st.ResumeTiming();
        nua.encher(CfrmProcessosWorkstation::kLinhasDesenhadasChat);
    }
}

void BM_Pagina0InalteradaComDesenho(benchmark::State& st) {
    if (!preparar()) return st.SkipWithError("no scenario");
    CfrmProcessosWorkstation* j = paginaMostrada();
    fecharAbaChat(j);
    abrirAbaChat(j);
    const qint32 id = j->idAcessoLogado();
    for (auto _ : st) {
        j->aplicarUltimaPaginaChatPaciente(cenario().pagina0, kUid, id, kEmail);
        QCoreApplication::processEvents();
    }
    st.counters["linhas"] = double(linhasDesenhadas(j).size());
}

void BM_UmaMensagemNova(benchmark::State& st) {
    if (!preparar()) return st.SkipWithError("no scenario");
    CfrmProcessosWorkstation* j = paginaMostrada();
    fecharAbaChat(j);
    abrirAbaChat(j);
    const qint32 id = j->idAcessoLogado();
    QJsonArray pagina = QJsonDocument::fromJson(cenario().pagina0).array();
    qint64 proximo = qint64(pagina.first().toObject().value(QLatin1String("idMsg")).toDouble()) + 1;
    for (auto _ : st) {
        st.PauseTiming();
        QJsonObject m = pagina.first().toObject();
        m.insert(QStringLiteral("idMsg"), double(proximo++));
        pagina.prepend(m);
        pagina.removeLast();
        const QByteArray corpo = QJsonDocument(pagina).toJson(QJsonDocument::Compact);
        st.ResumeTiming();
        j->aplicarUltimaPaginaChatPaciente(corpo, kUid, id, kEmail);
        QCoreApplication::processEvents();
    }
    st.counters["linhas"] = double(linhasDesenhadas(j).size());
}

void BM_NuaUmaLinhaAcrescentada(benchmark::State& st) {
    if (!preparar()) return st.SkipWithError("no scenario");
    ThreadNua nua;
    nua.encher(CfrmProcessosWorkstation::kLinhasDesenhadasChat);
    for (auto _ : st) {
        // One row in at the end, the oldest out: the thread stays as long.
        QLayoutItem* primeira = nua.layout->takeAt(0);
        delete primeira->widget();
        delete primeira;
        nua.encher(1);
    }
}

void BM_PassoDeRolagemParaCima(benchmark::State& st) {
    if (!preparar()) return st.SkipWithError("no scenario");
    CfrmProcessosWorkstation* j = paginaMostrada();
    QScrollBar* barra = j->findChild<QScrollArea*>(QStringLiteral("scrollThreadChatPaciente"))->verticalScrollBar();
    for (auto _ : st) {
        st.PauseTiming();
        fecharAbaChat(j);
        abrirAbaChat(j);
        barra->setValue(barra->maximum());
        QCoreApplication::processEvents();
        st.ResumeTiming();
        barra->setValue(0);
        QCoreApplication::processEvents();
    }
    st.counters["linhas"] = double(linhasDesenhadas(j).size());
}

void BM_MemoriaDaThread(benchmark::State& st) {
    if (!preparar()) return st.SkipWithError("no scenario");
    CfrmProcessosWorkstation* j = paginaMostrada();
    QScrollBar* barra = j->findChild<QScrollArea*>(QStringLiteral("scrollThreadChatPaciente"))->verticalScrollBar();
    fecharAbaChat(j);
    // What the rows drawn before this had taken goes back first, so that
    // the rise is the drawn thread's own.
    ::malloc_trim(0);
    const qint64 vazia = residenteKiB();
    qint64 maior = vazia;
    int maisLinhas = 0;
    for (auto _ : st) {
        abrirAbaChat(j);
        // To the oldest held message, step by step, and back to the newest;
        // a step that draws nothing more leaves the bar where it was put.
        for (int i = 0; i < 400; ++i) {
            barra->setValue(0);
            QCoreApplication::processEvents();
            maisLinhas = qMax(maisLinhas, int(linhasDesenhadas(j).size()));
            maior = qMax(maior, residenteKiB());
            if (barra->value() == 0) break;
        }
        for (int i = 0; i < 400; ++i) {
            barra->setValue(barra->maximum());
            QCoreApplication::processEvents();
            maisLinhas = qMax(maisLinhas, int(linhasDesenhadas(j).size()));
            maior = qMax(maior, residenteKiB());
            if (barra->value() == barra->maximum()) break;
        }
    }
    st.counters["subidaMiB"] = double(maior - vazia) / 1024.0;
    st.counters["maisLinhas"] = double(maisLinhas);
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
BENCHMARK(BM_AbrirAbaChat)->Apply(comum);
BENCHMARK(BM_NuaConstrucaoLinhas)->Apply(comum);
BENCHMARK(BM_Pagina0InalteradaComDesenho)->Apply(comum);
BENCHMARK(BM_UmaMensagemNova)->Apply(comum);
BENCHMARK(BM_NuaUmaLinhaAcrescentada)->Apply(comum);
BENCHMARK(BM_PassoDeRolagemParaCima)->Apply(comum);
BENCHMARK(BM_MemoriaDaThread)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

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
