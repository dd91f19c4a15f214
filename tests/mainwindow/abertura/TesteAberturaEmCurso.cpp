// The open's runner on its own: its work runs off the UI thread while the
// event loop runs, an exception comes back where it was asked for, a cancel
// stops the work and every later step, and its input filter lets through
// only what an open may be given; a reader's progress from the worker
// reaches the dialog on the UI thread.
#include "mainwindow/ui/AberturaJanela.h"
#include "mainwindow/ui/AberturaJanelaEmCurso.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include <vtkSmartPointer.h>

namespace {

class AberturaEmCursoTeste : public ::testing::Test {
protected:
    void SetUp() override { ozra::teste::aplicacao(); }
};

TEST_F(AberturaEmCursoTeste, TheWorkRunsOffTheUiThreadWhileTheEventLoopRuns) {
    QWidget janela;
    AberturaEmCurso abertura(&janela);
    std::atomic<bool> filaAtendida{false};
    Qt::HANDLE fioTrabalho = nullptr;
    // A call queued for the UI thread before the work: the work ends only
    // once the event loop ran it.
    QTimer::singleShot(0, &janela, [&] { filaAtendida = true; });
    const bool feito = abertura.foraDaInterface([&](const std::atomic<bool>& cancelado) {
        fioTrabalho = QThread::currentThreadId();
        while (!filaAtendida && !cancelado) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    EXPECT_TRUE(feito);
    EXPECT_TRUE(filaAtendida);
    EXPECT_NE(fioTrabalho, QThread::currentThreadId());
    EXPECT_FALSE(abertura.cancelada());
}

// A reader run on the worker reports its progress there, many times a
// second, while the UI thread runs the changes it queued: each reaches the
// dialog, and the observer's count of references is never touched (a
// command's count is not safe across threads: a reference taken on the
// worker and dropped on the UI thread lost updates and freed the observer
// under the reader).
TEST_F(AberturaEmCursoTeste, AReadersProgressFromTheWorkerReachesTheDialogAndLeavesTheObserverWhole) {
    QWidget janela;
    QPointer<QProgressDialog> dialogo = criarDialogoProgresso(&janela);
    auto observador = vtkSmartPointer<AbreVolumeCallback>::New();
    observador->dialogo = dialogo;
    std::atomic<bool> fim{false};
    std::thread leitor([&] {
        for (int i = 0; i < 20000; ++i) {
            double f = (i % 100) / 100.0;
            observador->Execute(nullptr, vtkCommand::ProgressEvent, &f);
        }
        double metade = 0.5;
        observador->Execute(nullptr, vtkCommand::ProgressEvent, &metade);
        observador->Execute(nullptr, 99, nullptr);
        fim = true;
    });
    while (!fim) QCoreApplication::processEvents();
    leitor.join();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(observador->GetReferenceCount(), 1);
    EXPECT_EQ(dialogo->value(), 49);
    // The translation table's text in the test's English interface.
    EXPECT_EQ(dialogo->labelText(), QStringLiteral("Opening images..."));

    // The dialog gone (the window closed): a late event changes nothing.
    delete dialogo.data();
    std::thread([&] {
        double f = 0.9;
        observador->Execute(nullptr, vtkCommand::ProgressEvent, &f);
    }).join();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(observador->GetReferenceCount(), 1);
}

TEST_F(AberturaEmCursoTeste, AnExceptionOfTheWorkComesBackFromTheCall) {
    QWidget janela;
    AberturaEmCurso abertura(&janela);
    EXPECT_THROW(
        abertura.foraDaInterface([](const std::atomic<bool>&) { throw std::runtime_error("lido pela metade"); }),
        std::runtime_error);
    // The open goes on: the next work runs.
    bool rodou = false;
    EXPECT_TRUE(abertura.foraDaInterface([&](const std::atomic<bool>&) { rodou = true; }));
    EXPECT_TRUE(rodou);
}

TEST_F(AberturaEmCursoTeste, ACancelStopsTheWorkAtOnceAndEveryLaterStep) {
    QWidget janela;
    AberturaEmCurso abertura(&janela);
    std::atomic<bool> comecou{false}, viuCancelamento{false}, terminou{false};
    // The user cancels once the work is under way.
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        if (comecou) abertura.cancelar();
    });
    relogio.start(1);
    const bool feito = abertura.foraDaInterface([&](const std::atomic<bool>& cancelado) {
        comecou = true;
        // Only the cancel ends this work.
        while (!cancelado) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        viuCancelamento = true;
        terminou = true;
    });
    EXPECT_FALSE(feito);
    EXPECT_TRUE(viuCancelamento);
    EXPECT_TRUE(terminou) << "the work was waited for";
    EXPECT_TRUE(abertura.cancelada());
    bool rodou = false;
    EXPECT_FALSE(abertura.foraDaInterface([&](const std::atomic<bool>&) { rodou = true; }));
    EXPECT_FALSE(rodou);
    EXPECT_FALSE(abertura.ceder());
    EXPECT_FALSE(abertura.aguardar([] { return false; }));
}

/// A wait for three turns of a 1 ms timer ends once they came.
void esperarTresVoltas(AberturaEmCurso& abertura) {
    int voltas = 0;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] { ++voltas; });
    relogio.start(1);
    EXPECT_TRUE(abertura.aguardar([&] { return voltas >= 3; }));
    EXPECT_GE(voltas, 3);
}

TEST_F(AberturaEmCursoTeste, AWaitEndsWhenItsConditionHoldsAndACancelEndsItFirst) {
    QWidget janela;
    {
        AberturaEmCurso abertura(&janela);
        esperarTresVoltas(abertura);
    }
    AberturaEmCurso abertura(&janela);
    QTimer::singleShot(5, &janela, [&] { abertura.cancelar(); });
    EXPECT_FALSE(abertura.aguardar([] { return false; }));
}

TEST_F(AberturaEmCursoTeste, AnExitAskedWhenNoLoopRanLeavesTheWaitsOfALaterOpenWhole) {
    // File > Exit with no event loop running (a window closed, then the
    // program started again in this process): the quit stays asked.
    QCoreApplication::exit(0);
    QWidget janela;
    AberturaEmCurso abertura(&janela);
    std::atomic<bool> feito{false};
    EXPECT_TRUE(abertura.foraDaInterface([&](const std::atomic<bool>& cancelado) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        feito = !cancelado;
    }));
    EXPECT_TRUE(feito) << "the wait ended before its work";
    esperarTresVoltas(abertura);
    EXPECT_FALSE(abertura.cancelada());
    // The program's own loop clears the quit for the tests after this one.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

TEST_F(AberturaEmCursoTeste, ClosingTheWindowCancelsTheOpen) {
    QMainWindow janela;
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    AberturaEmCurso abertura(&janela);
    // Minimised or hidden for a moment is not closed.
    QWidget filho(&janela);
    filho.show();
    filho.hide();
    EXPECT_FALSE(abertura.cancelada());
    QTimer::singleShot(0, &janela, [&] { janela.close(); });
    EXPECT_FALSE(abertura.aguardar([] { return false; }));
    EXPECT_TRUE(abertura.cancelada());
}

TEST_F(AberturaEmCursoTeste, OnlyTheOpenAndExitCommandsTheAllowedPanesAndDialogsTakeInput) {
    QMainWindow janela;
    auto* centro = new QWidget(&janela);
    auto* layout = new QVBoxLayout(centro);
    auto* salvar = new QPushButton(QStringLiteral("salvar"), centro);
    salvar->setObjectName(QStringLiteral("btnSalvar"));
    auto* abrir = new QPushButton(QStringLiteral("abrir"), centro);
    abrir->setObjectName(QStringLiteral("btnAbrir"));
    auto* painel = new QWidget(centro);
    auto* dentroPainel = new QPushButton(QStringLiteral("no painel"), painel);
    for (QWidget* w : {static_cast<QWidget*>(salvar), static_cast<QWidget*>(abrir), painel}) layout->addWidget(w);
    janela.setCentralWidget(centro);
    auto* acaoSalvar = new QAction(&janela);
    acaoSalvar->setObjectName(QStringLiteral("actionSalvar"));
    auto* acaoSair = new QAction(&janela);
    acaoSair->setObjectName(QStringLiteral("actionSair"));
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    int cliquesSalvar = 0, cliquesAbrir = 0, cliquesPainel = 0, salvos = 0, saidas = 0;
    QObject::connect(salvar, &QPushButton::clicked, [&] { ++cliquesSalvar; });
    QObject::connect(abrir, &QPushButton::clicked, [&] { ++cliquesAbrir; });
    QObject::connect(dentroPainel, &QPushButton::clicked, [&] { ++cliquesPainel; });
    QObject::connect(acaoSalvar, &QAction::triggered, [&] { ++salvos; });
    QObject::connect(acaoSair, &QAction::triggered, [&] { ++saidas; });
    const auto atalho = [](QAction* a) {
        QShortcutEvent e(QKeySequence(Qt::CTRL + Qt::Key_S), 0);
        QApplication::sendEvent(a, &e);
    };
    {
        AberturaEmCurso abertura(&janela);
        // Before the panes show the new study, input to them is swallowed.
        QTest::mouseClick(dentroPainel, Qt::LeftButton);
        abertura.permitirEntrada(painel);
        const struct {
            QPushButton* botao;
            int* contagem;
            int esperado;
        } casos[] = {{salvar, &cliquesSalvar, 0}, {abrir, &cliquesAbrir, 1}, {dentroPainel, &cliquesPainel, 1}};
        for (const auto& c : casos) {
            SCOPED_TRACE(c.botao->objectName().toStdString());
            QTest::mouseClick(c.botao, Qt::LeftButton);
            EXPECT_EQ(*c.contagem, c.esperado);
        }
        atalho(acaoSalvar);
        atalho(acaoSair);
        EXPECT_EQ(salvos, 0);
        EXPECT_EQ(saidas, 1);
        // A dialog asked for meanwhile answers.
        QDialog dialogo(&janela);
        auto* ok = new QPushButton(QStringLiteral("ok"), &dialogo);
        QObject::connect(ok, &QPushButton::clicked, &dialogo, &QDialog::accept);
        QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
        EXPECT_EQ(dialogo.exec(), QDialog::Accepted);
    }
    // The open over, everything takes input again.
    QTest::mouseClick(salvar, Qt::LeftButton);
    atalho(acaoSalvar);
    EXPECT_EQ(cliquesSalvar, 1);
    EXPECT_EQ(salvos, 1);
}

}  // namespace
