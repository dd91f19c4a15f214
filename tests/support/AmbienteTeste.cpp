#include "AmbienteTeste.h"
#include "TrocaPastaPessoal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace ozra::teste {

namespace {
struct Esperado {
    QString trecho;
    int vezes = 0;
    bool ativo = true;
};
std::mutex g_mutex;
std::vector<Esperado> g_esperados;
}  // namespace

QString pastaCapturasTeste(const QString& grupo, bool limpar) {
    const QString p = QStringLiteral(OZRA_BINARY_DIR "/capturas-teste/") + grupo + QLatin1Char('/') +
                      QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name())
                          .replace(QLatin1String("3d"), QLatin1String("3-d"), Qt::CaseInsensitive) +
                      QLatin1Char('/');
    if (limpar) QDir(p).removeRecursively();
    QDir().mkpath(p);
    return p;
}

QString pastaPessoal() {
    return QString::fromLocal8Bit(qgetenv("HOME"));
}

namespace {
// Read before main, before any test moved it.
const QByteArray g_tmpInicial = qgetenv("TMPDIR");
}  // namespace

QString pastaTemporariaDoProcesso() {
    return g_tmpInicial.isEmpty() ? QStringLiteral("/tmp") : QFile::decodeName(g_tmpInicial);
}

std::vector<std::function<void()>>& reiniciosPastaPessoal() {
    static std::vector<std::function<void()>> r;
    return r;
}

void aoTrocarPastaPessoal(std::function<void()> reinicio) {
    reiniciosPastaPessoal().push_back(std::move(reinicio));
}

void encerrarAplicacao() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (qobject_cast<QApplication*>(app)) {
        // Only the windows no widget owns: a window with a parent (a dialog,
        // a list's popup, a tool window) goes with its owner, as at the
        // program's end. Deleted first, it leaves its owner pointing at it:
        // a combo box whose popup went before it reads the freed popup when
        // its window hides it. The order of Qt's list changes from run to
        // run, so that came out now and then, as a crash after the tests.
        QList<QPointer<QWidget>> janelas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget()) janelas << w;
        for (const QPointer<QWidget>& w : janelas) delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    delete app;
}

QCoreApplication* aplicacao() {
    if (QCoreApplication::instance()) return QCoreApplication::instance();
    static int argc = 1;
    static char nome[] = "ozra-teste";
    static char* argv[] = {nome, nullptr};
    // Not kept: a test that needs an application of its own (a command line
    // of its own) destroys this one, and the next test gets a new one. The
    // test main destroys the last one at the end.
    return new QApplication(argc, argv);
}

QByteArray lerArquivo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void gravarArquivo(const QString& caminho, const QByteArray& dados) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    ASSERT_EQ(f.write(dados), dados.size());
}

AvisoEsperado::AvisoEsperado(const QString& trecho) {
    std::lock_guard<std::mutex> l(g_mutex);
    g_esperados.push_back({trecho, 0, true});
    m_indice = static_cast<int>(g_esperados.size()) - 1;
}

AvisoEsperado::~AvisoEsperado() {
    std::lock_guard<std::mutex> l(g_mutex);
    g_esperados[static_cast<size_t>(m_indice)].ativo = false;
}

int AvisoEsperado::vezes() const {
    std::lock_guard<std::mutex> l(g_mutex);
    return g_esperados[static_cast<size_t>(m_indice)].vezes;
}

// Called by the test main's message handler.
bool avisoFoiEsperado(const QString& mensagem) {
    std::lock_guard<std::mutex> l(g_mutex);
    for (auto& e : g_esperados)
        if (e.ativo && mensagem.contains(e.trecho)) {
            ++e.vezes;
            return true;
        }
    return false;
}

}  // namespace ozra::teste
