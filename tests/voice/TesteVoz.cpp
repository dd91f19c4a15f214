// The service side of voice reporting, without a window: the spoken-report
// session's switch without a key, and the one-shot recognition on its worker thread.
#include "support/AmbienteTeste.h"
#include "voice/CLaudoPorVozSession.h"
#include "voice/ReconhecimentoFala.h"
#include "voice/WorkerThread.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QThread>

using namespace ozra::teste;

TEST(SessaoLaudoPorVoz, ASwitchWithNoChangeIsSilentAndAStartWithoutAKeyEndsPaused) {
    aplicacao();
    definirDispositivosEntradaAudio([] { return DispositivosEntradaAudio{{}, QStringLiteral("padrao")}; });
    CLaudoPorVozSession s;
    QSignalSpy mudancas(&s, &CLaudoPorVozSession::capturaAlternada);
    s.definirCaptura(false);
    EXPECT_EQ(mudancas.count(), 0) << "already off";
    // No speech key here: the start fails, and its reason pauses.
    s.definirCaptura(true);
    EXPECT_FALSE(s.capturando());
    QCoreApplication::processEvents();
    ASSERT_EQ(mudancas.count(), 1);
    EXPECT_FALSE(mudancas.takeFirst().at(0).toBool());
    s.resetar();
    ASSERT_EQ(mudancas.count(), 1) << "a reset pauses even when stopped";
    EXPECT_FALSE(s.capturando());
    definirDispositivosEntradaAudio(nullptr);
}

TEST(ReconhecimentoFala, WithoutASpeechKeyTheRecognitionEndsAtOnceEmpty) {
    aplicacao();
    EXPECT_TRUE(reconhecerFalaUmaVez().isEmpty());
}

TEST(ReconhecimentoFala, TheWorkerRecognisesOffTheCallingThreadAndHandsOneResultBack) {
    aplicacao();
    auto* w = new WorkerThread;
    QThread* deQuem = nullptr;
    QStringList resultados;
    // Queued: the result comes back on this thread's event loop.
    QObject receptor;
    QObject::connect(w, &WorkerThread::resultReady, &receptor, [&](const QString& s) {
        resultados << s;
        deQuem = QThread::currentThread();
    });
    QThread* trabalho = nullptr;
    QObject::connect(
        w, &WorkerThread::resultReady, w, [&] { trabalho = QThread::currentThread(); }, Qt::DirectConnection);
    w->start();
    // Waited on the thread itself: without a key the run can end before a
    // signal spy's wait begins, and such a spy then waits for a second
    // `finished` that never comes (its list is also written from the
    // worker's thread while this one reads it).
    ASSERT_TRUE(w->wait(10000));
    QCoreApplication::processEvents();
    ASSERT_EQ(resultados.size(), 1);
    EXPECT_TRUE(resultados[0].isEmpty()) << "no speech key configured";
    EXPECT_EQ(deQuem, QThread::currentThread());
    EXPECT_NE(trabalho, QThread::currentThread()) << "recognised on the worker's own thread";
    delete w;
}
