// The main window's voice hooks with synthesized key events: the spoken
// report's push-to-talk key and the findings-search key, the application
// going inactive, text fields that keep their keys; one-shot dictation into
// the phase text and the description combo; the spoken-report windows.
#include "ApoioPaineis.h"
#include "CliqueMenu.h"
#include "app/CConfiguracaoGlobal.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "platform/EntradaAudio.h"
#include "reports/ReportEditorRequest.h"
#include "support/DitadoAoVivo.h"
#include "support/JanelaAtiva.h"
#include "support/PastaSomenteLeitura.h"
#include "support/ServidorHttpTeste.h"
#include "support/ServidorProprio.h"
#include "ui_QUZ3dView.h"
#include "voice/ArquivosLaudoFalado.h"
#include "voice/CLaudoPorVozLog.h"
#include "voice/CLaudoPorVozSession.h"
#include "voice/CPivexPesquisaVozController.h"
#include "voice/ContinuousSpeechRecognizer.h"
#include "voice/ReconhecimentoFala.h"
#include "voice/ui/CFrmLaudoPorVoz.h"
#include "voice/ui/CFrmLogsLaudoPorVoz.h"
#include "volume/CVolumeCTR.h"
#include "web/AcessoNuvem.h"
#include "web/ConfiguracaoRemota.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>

using namespace ozra::teste;

namespace {

/// A findings voice-search controller that counts what it is asked.
class PesquisaVozTeste : public CPivexPesquisaVozController {
    Q_OBJECT
public:
    using CPivexPesquisaVozController::CPivexPesquisaVozController;
    int inicios = 0, paradas = 0;
public slots:
    void iniciar() override { ++inicios; }
    void onEscutaParou() override { ++paradas; }
};

/// A plain widget that counts the keys that reach it.
class Receptor : public QWidget {
public:
    using QWidget::QWidget;
    int teclas = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++teclas; }
    void keyReleaseEvent(QKeyEvent*) override { ++teclas; }
};

/// The window with a study of a study folder open (published as the
/// settings' study), and a line edit in a window of its own.
struct JanelaVoz {
    CConfiguracaoGlobal* c = prepararPaineis();
    RoteiroInstalado r;
    std::unique_ptr<QUZ3dView> j;
    CVolumeCTR estudo;
    QWidget outra;
    QLineEdit* campo = new QLineEdit(&outra);
    Receptor* receptor = new Receptor(&outra);

    explicit JanelaVoz(const QString& capturaVoz = QStringLiteral("Ctrl+F9"),
                       const QString& pesquisaVoz = QStringLiteral("F8")) {
        // The cloud's remote keys are fetched once per process: each test
        // asks the cloud it sets up (or none), as a new start of the
        // program does, never one an earlier test of the process reached.
        ozra::web::esquecerConfiguracaoRemota();
        c->gravarValor(QStringLiteral("AtalhoCapturaLaudoFalado"), capturaVoz, false);
        c->gravarValor(QStringLiteral("AtalhoMicrofonePivex"), pesquisaVoz, false);
        j = std::make_unique<QUZ3dView>();
        EXPECT_TRUE(mostrarJanela(*j));
        estudo.pastaEstudo = pastaPessoal() + QStringLiteral("/caso");
        c->volumeAtual = &estudo;
        entregarEstudoJanela(*j, &estudo);
        auto* layout = new QVBoxLayout(&outra);
        layout->addWidget(campo);
        layout->addWidget(receptor);
        outra.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&outra));
    }
    ~JanelaVoz() {
        if (c->volumeAtual == &estudo) c->volumeAtual = nullptr;
        if (j) entregarEstudoJanela(*j, nullptr);
        if (CFrmLaudoPorVoz* l = laudoPorVozAtual()) delete l;
        if (CFrmLogsLaudoPorVoz* l = logsLaudoPorVozAtual()) delete l;
        ozra::web::esquecerConfiguracaoRemota();
    }
    CLaudoPorVozSession* sessao() const { return j->findChild<CLaudoPorVozSession*>(); }
    bool capturando() const { return sessao() && sessao()->capturando(); }
    /// Hands a key event to the application's filters and then to the
    /// counting widget, as the platform does; true when it got there.
    bool tecla(QEvent::Type tipo, int k, Qt::KeyboardModifiers m = Qt::NoModifier, bool repeticao = false) {
        QKeyEvent e(tipo, k, m, QString(), repeticao);
        const int antes = receptor->teclas;
        QApplication::sendEvent(receptor, &e);
        return receptor->teclas > antes;
    }
    /// `campo` of window `janela` takes the keyboard focus; false when it
    /// did not get it.
    static bool darFoco(QWidget* janela, QWidget* campo) {
        QApplication::setActiveWindow(janela);
        campo->setFocus();
        return QTest::qWaitFor([campo] { return QApplication::focusWidget() == campo; }, 5000);
    }
    /// A text field of the spoken-report window (opened by the window's
    /// command) with the focus; null when it could not get it.
    QLineEdit* editorDoLaudo() {
        j->abrirLaudoPorVoz();
        CFrmLaudoPorVoz* laudo = laudoPorVozAtual();
        if (!laudo) return nullptr;
        auto* editor = new QLineEdit(laudo->centralWidget());
        laudo->centralWidget()->layout()->addWidget(editor);
        if (!QTest::qWaitForWindowExposed(laudo) || !darFoco(laudo, editor)) return nullptr;
        return editor;
    }
    static void inativar() {
        QApplicationStateChangeEvent e(Qt::ApplicationInactive);
        QApplication::sendEvent(qApp, &e);
    }
};

/// Focus-in of a field the window watches (the phase dialog installs the
/// window as its text box's filter).
/// The window Qt's active one and the focus on it, set just before a key:
/// the server may have given its activation to another test's window
/// meanwhile, whose line edit then held the focus. Whether the focus is in
/// no text field.
bool focoNaJanela(QUZ3dView& j) {
    darFoco(&j);
    return !QUZ3dView::focoEmCampoTexto();
}

void focar(QUZ3dView& j, QWidget* campo) {
    campo->installEventFilter(&j);
    QFocusEvent e(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(campo, &e);
}

}  // namespace

namespace {

/// The push-to-talk key's road. The first capture waits in an event loop
/// for the speech key from the cloud, and the application losing the
/// activation there pauses it (the key's release would go to another
/// program): the test runs on an X server of its own, where no other test's
/// window takes the activation meanwhile.
void capturarComATeclaPressionada() {
    JanelaVoz w;
    DitadoAoVivo ditado(w.c);  // a capture starts as with a microphone and a connection
    QUZ3dView& j = *w.j;
    ASSERT_TRUE(w.sessao());
    EXPECT_EQ(j.atalhoCapturaVoz(), QKeySequence(QStringLiteral("Ctrl+F9")));
    EXPECT_EQ(j.atalhoPesquisaVoz(), QKeySequence(QStringLiteral("F8")));
    auto* botao = j.ui->btnLaudoPorVoz;

    // The keys come with the focus set on the window just before them (the
    // key must not start the capture from the other window's line edit, as
    // checked below).
    ASSERT_TRUE(focoNaJanela(j));
    // F9 alone is not the key; Ctrl+F9 held starts the capture.
    QTest::keyPress(&j, Qt::Key_F9);
    EXPECT_FALSE(w.capturando());
    QTest::keyRelease(&j, Qt::Key_F9);
    QTest::keyPress(&j, Qt::Key_F9, Qt::ControlModifier);
    EXPECT_TRUE(w.capturando());
    EXPECT_TRUE(botao->styleSheet().contains("#c0392b"));
    EXPECT_EQ(botao->toolTip(), QString::fromUtf8("Laudo por voz - ouvindo..."));
    // While it holds, repeated keys are swallowed; others still type.
    w.campo->setText(QString());
    QKeyEvent repetida(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
    QApplication::sendEvent(w.campo, &repetida);
    EXPECT_TRUE(w.campo->text().isEmpty());
    QTest::keyClicks(w.campo, "ok");
    EXPECT_EQ(w.campo->text(), "ok");
    // Ctrl let go first: releasing F9 stops it.
    QTest::keyRelease(&j, Qt::Key_F9);
    EXPECT_FALSE(w.capturando());
    EXPECT_TRUE(botao->styleSheet().isEmpty());
    EXPECT_EQ(botao->toolTip(), QStringLiteral("Laudo por voz"));

    // Leaving the application while the key is held pauses the capture.
    ASSERT_TRUE(focoNaJanela(j));
    QTest::keyPress(&j, Qt::Key_F9, Qt::ControlModifier);
    ASSERT_TRUE(w.capturando());
    JanelaVoz::inativar();
    EXPECT_FALSE(w.capturando());
    QTest::keyRelease(&j, Qt::Key_F9);
    EXPECT_FALSE(w.capturando());

    // Typing in a line edit of another window does not start it.
    ASSERT_TRUE(JanelaVoz::darFoco(&w.outra, w.campo));
    QTest::keyPress(w.campo, Qt::Key_F9, Qt::ControlModifier);
    EXPECT_FALSE(w.capturando());
    QTest::keyRelease(w.campo, Qt::Key_F9, Qt::ControlModifier);
    // ...but in the spoken-report window's own editor it does.
    QLineEdit* editor = w.editorDoLaudo();
    ASSERT_TRUE(editor);
    QTest::keyPress(editor, Qt::Key_F9, Qt::ControlModifier);
    EXPECT_TRUE(w.capturando());
    // A new key from the spoken-report window: the held capture stops first.
    emit laudoPorVozAtual()->atalhoCapturaAlterado(QKeySequence(QStringLiteral("F7")));
    EXPECT_FALSE(w.capturando());
    EXPECT_EQ(j.atalhoCapturaVoz(), QKeySequence(QStringLiteral("F7")));

    // Without a study folder the key does nothing.
    ASSERT_TRUE(focoNaJanela(j));
    w.estudo.pastaEstudo.clear();
    QTest::keyPress(&j, Qt::Key_F7);
    EXPECT_FALSE(w.capturando());
}

}  // namespace

TEST(VozJanela, TheSpokenReportKeyCapturesWhileHeldAndOnlyWhereItMay) {
    aplicacao();
    noServidorProprio("OZRA_TECLA_LAUDO_FALADO",
                      QStringLiteral("VozJanela.TheSpokenReportKeyCapturesWhileHeldAndOnlyWhereItMay"),
                      QStringLiteral("1400x1000x24"), capturarComATeclaPressionada);
}

TEST(VozJanela, LeavingTheApplicationWhileTheCaptureWaitsForItsKeyPausesItOnceStarted) {
    JanelaVoz w;
    DitadoAoVivo ditado(w.c);
    QUZ3dView& j = *w.j;
    ASSERT_TRUE(w.sessao());
    QSignalSpy alternada(w.sessao(), &CLaudoPorVozSession::capturaAlternada);
    ASSERT_TRUE(focoNaJanela(j));
    // The first start fetches the speech key from the cloud in an event loop
    // of its own; the application goes inactive there, as when another
    // program takes the focus just as the key is pressed. The recogniser
    // being started was destroyed under its start, which then crashed.
    bool inativada = false;
    QObject vida;  // the timer goes with the test, however the test ends
    QTimer::singleShot(0, &vida, [&inativada] {
        inativada = true;
        JanelaVoz::inativar();
    });
    QTest::keyPress(&j, Qt::Key_F9, Qt::ControlModifier);
    ASSERT_TRUE(inativada) << "the start waited in an event loop";
    EXPECT_FALSE(w.capturando()) << "paused once started";
    ASSERT_EQ(alternada.size(), 2);
    EXPECT_TRUE(alternada[0][0].toBool());
    EXPECT_FALSE(alternada[1][0].toBool());
    QTest::keyRelease(&j, Qt::Key_F9, Qt::ControlModifier);
    EXPECT_EQ(alternada.size(), 2) << "the release finds nothing held";
    // Held again, the key known by now: it captures until let go.
    ASSERT_TRUE(focoNaJanela(j));
    QTest::keyPress(&j, Qt::Key_F9, Qt::ControlModifier);
    EXPECT_TRUE(w.capturando());
    QTest::keyRelease(&j, Qt::Key_F9, Qt::ControlModifier);
    EXPECT_FALSE(w.capturando());
    EXPECT_EQ(alternada.size(), 4);
}

TEST(VozJanela, TheFindingsKeyStartsAndStopsTheVoiceSearchWhenThereIsOne) {
    JanelaVoz w(QString(), QStringLiteral("F8"));
    QUZ3dView& j = *w.j;
    QApplication::setActiveWindow(&j);
    j.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QUZ3dView::focoEmCampoTexto(); }, 5000));
    // No controller yet: the key is not the window's.
    EXPECT_TRUE(w.tecla(QEvent::KeyPress, Qt::Key_F8));
    EXPECT_TRUE(w.tecla(QEvent::KeyRelease, Qt::Key_F8));
    auto* pesquisa = new PesquisaVozTeste(&j);
    j.definirPesquisaVoz(pesquisa);
    EXPECT_FALSE(w.tecla(QEvent::KeyPress, Qt::Key_F8));
    EXPECT_EQ(pesquisa->inicios, 1);
    EXPECT_FALSE(w.tecla(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier, true));  // a repeat
    EXPECT_FALSE(w.tecla(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, true));   // any repeat, while held
    EXPECT_FALSE(w.tecla(QEvent::KeyPress, Qt::Key_F8));                        // still held
    EXPECT_TRUE(w.tecla(QEvent::KeyPress, Qt::Key_A));                          // other keys pass
    EXPECT_EQ(pesquisa->inicios, 1);
    EXPECT_FALSE(w.tecla(QEvent::KeyRelease, Qt::Key_F8));
    EXPECT_EQ(pesquisa->paradas, 1);
    EXPECT_TRUE(w.tecla(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, true));  // nothing held: repeats pass
    // The application going inactive stops a held search.
    EXPECT_FALSE(w.tecla(QEvent::KeyPress, Qt::Key_F8));
    EXPECT_EQ(pesquisa->inicios, 2);
    JanelaVoz::inativar();
    EXPECT_EQ(pesquisa->paradas, 2);
    EXPECT_TRUE(w.tecla(QEvent::KeyRelease, Qt::Key_F8));  // no longer held: not the window's
    // A text field with the focus keeps the key.
    ASSERT_TRUE(JanelaVoz::darFoco(&w.outra, w.campo));
    EXPECT_TRUE(w.tecla(QEvent::KeyPress, Qt::Key_F8));
    EXPECT_EQ(pesquisa->inicios, 2);
    // A new key from the settings: a listening search stops first.
    QApplication::setActiveWindow(&j);
    j.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QUZ3dView::focoEmCampoTexto(); }, 5000));
    EXPECT_FALSE(w.tecla(QEvent::KeyPress, Qt::Key_F8));
    EXPECT_EQ(pesquisa->inicios, 3);
    w.c->gravarValor(QStringLiteral("AtalhoMicrofonePivex"), QStringLiteral("Shift+F6"), false);
    j.atualizarAtalhoMicrofonePivex();
    EXPECT_EQ(pesquisa->paradas, 3);
    EXPECT_EQ(j.atalhoPesquisaVoz(), QKeySequence(QStringLiteral("Shift+F6")));
    EXPECT_TRUE(w.tecla(QEvent::KeyPress, Qt::Key_F6));
    EXPECT_FALSE(w.tecla(QEvent::KeyPress, Qt::Key_F6, Qt::ShiftModifier));
    EXPECT_EQ(pesquisa->inicios, 4);
    // Released after Shift: the key alone matches.
    EXPECT_FALSE(w.tecla(QEvent::KeyRelease, Qt::Key_F6));
    EXPECT_EQ(pesquisa->paradas, 4);
    // A controller that goes away leaves an empty pointer behind.
    delete pesquisa;
    EXPECT_EQ(j.pesquisaVoz(), nullptr);
    EXPECT_TRUE(w.tecla(QEvent::KeyPress, Qt::Key_F6, Qt::ShiftModifier));
}

TEST(VozJanela, ModifierKeysAloneNeverMatchAndOtherEventsPassUntouched) {
    JanelaVoz w(QStringLiteral("Ctrl+F9"));
    QUZ3dView& j = *w.j;
    for (int k : {Qt::Key_Control, Qt::Key_Shift, Qt::Key_Alt, Qt::Key_Meta, Qt::Key_AltGr}) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::ControlModifier);
        EXPECT_FALSE(j.tratarEventoPushToTalk(&e)) << k;
    }
    QEvent outro(QEvent::MouseMove);
    EXPECT_FALSE(j.tratarEventoPushToTalk(&outro));
    EXPECT_FALSE(j.tratarEventoPushToTalk(nullptr));
    EXPECT_FALSE(w.capturando());
}

TEST(VozJanela, DictationLandsInThePhaseTextAndTheDescriptionCombo) {
    JanelaVoz w;
    QUZ3dView& j = *w.j;
    // Before any text field had the focus no recognition starts.
    j.executeWork();
    EXPECT_EQ(j.reconhecimentoEmCurso(), nullptr);
    EXPECT_EQ(j.ultimoCampoTexto(), nullptr);

    QWidget dialogo;
    auto* caixa = new QTextEdit(&dialogo);
    caixa->setObjectName(QStringLiteral("txtDialogoFase"));
    auto* combo = new QComboBox(&dialogo);
    combo->setObjectName(QStringLiteral("cmbDescricao"));
    combo->setEditable(true);
    auto* outro = new QLineEdit(&dialogo);
    outro->setObjectName(QStringLiteral("txtOutro"));
    focar(j, caixa);
    ASSERT_EQ(j.ultimoCampoTexto(), caixa);
    j.recognizeAsync(QString::fromUtf8("Lesão periapical."));
    EXPECT_EQ(caixa->toPlainText(), QString::fromUtf8("Lesão periapical"));
    j.recognizeAsync(QString::fromUtf8("Lesão periapical."));
    EXPECT_EQ(caixa->toPlainText(), QString::fromUtf8("Lesão periapical lesão periapical"));
    // Nothing understood leaves the text as it was.
    j.recognizeAsync(QStringLiteral("."));
    j.recognizeAsync(QString());
    EXPECT_EQ(caixa->toPlainText(), QString::fromUtf8("Lesão periapical lesão periapical"));

    // The worker: without a speech key its result is empty, at once.
    testing::internal::CaptureStdout();
    j.executeWork();
    QPointer<QThread> trabalho = j.reconhecimentoEmCurso();
    ASSERT_TRUE(trabalho);
    EXPECT_TRUE(QTest::qWaitFor([&] { return trabalho.isNull(); }, 20000));  // it deletes itself
    const std::string saida = testing::internal::GetCapturedStdout();
    EXPECT_NE(saida.find("AzureSpeechKey nao configurada - reconhecimento de voz desabilitado."), std::string::npos);
    EXPECT_EQ(caixa->toPlainText(), QString::fromUtf8("Lesão periapical lesão periapical"));

    focar(j, combo);
    j.recognizeAsync(QString::fromUtf8("Cárie oclusal."));
    EXPECT_EQ(combo->currentText(), QString::fromUtf8("Cárie oclusal"));
    focar(j, outro);
    EXPECT_EQ(j.ultimoCampoTexto(), outro);
    j.recognizeAsync(QStringLiteral("nada"));
    EXPECT_TRUE(outro->text().isEmpty());
    EXPECT_EQ(combo->currentText(), QString::fromUtf8("Cárie oclusal"));
}

TEST(VozJanela, TheSpokenReportWindowsExistOnceAndSaySoInTheUsersLanguage) {
    JanelaVoz w;
    QUZ3dView& j = *w.j;
    const auto contar = [] {
        int laudos = 0, logs = 0;
        for (QWidget* t : QApplication::topLevelWidgets()) {
            laudos += qobject_cast<CFrmLaudoPorVoz*>(t) != nullptr;
            logs += qobject_cast<CFrmLogsLaudoPorVoz*>(t) != nullptr;
        }
        return std::make_pair(laudos, logs);
    };
    // Disabled until a study opens, as the open road then enables it.
    EXPECT_FALSE(j.ui->btnLaudoPorVoz->isEnabled());
    j.ui->btnLaudoPorVoz->setEnabled(true);
    QTest::mousePress(j.ui->btnLaudoPorVoz, Qt::LeftButton);
    QTest::mouseRelease(j.ui->btnLaudoPorVoz, Qt::LeftButton);
    QTest::mousePress(j.ui->btnLaudoPorVoz, Qt::LeftButton);
    QTest::mouseRelease(j.ui->btnLaudoPorVoz, Qt::LeftButton);
    CFrmLaudoPorVoz* laudo = laudoPorVozAtual();
    ASSERT_TRUE(laudo);
    EXPECT_EQ(contar().first, 1);
    EXPECT_TRUE(laudo->isVisible());
    EXPECT_EQ(laudo->windowTitle(), QStringLiteral("Laudo por voz"));
    EXPECT_EQ(laudo->sessao(), w.sessao());
    auto* captura = laudo->findChild<QPushButton*>(QStringLiteral("btnCapturaLaudoFalado"));
    ASSERT_TRUE(captura);
    EXPECT_EQ(captura->text(), QStringLiteral("Iniciar captura"));
    EXPECT_EQ(captura->toolTip(), QString::fromUtf8("Inicia ou pausa a transcrição por voz"));
    auto* status = laudo->findChild<QLabel*>(QStringLiteral("lblStatusLaudoFalado"));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->textFormat(), Qt::PlainText);
    // Closed, it goes; the next click makes a new one.
    laudo->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(laudoPorVozAtual(), nullptr);

    for (int vez = 0; vez < 2; ++vez)
        ASSERT_TRUE(clicarMenu(j, QStringLiteral("menuAjuda"), QStringLiteral("actionLogsSistemaLaudoPorVoz")));
    EXPECT_EQ(contar().second, 1);
    ASSERT_TRUE(logsLaudoPorVozAtual());
    EXPECT_EQ(logsLaudoPorVozAtual()->windowTitle(), QStringLiteral("Logs do sistema - Laudo por voz"));

    w.c->idioma = QStringLiteral("en-US");
    j.abrirLaudoPorVoz();
    ASSERT_TRUE(laudoPorVozAtual());
    EXPECT_EQ(laudoPorVozAtual()->windowTitle(), QStringLiteral("Spoken report"));
}

TEST(VozJanela, TheGlobalCaptureToggleKeepsOutOfTheMainWindowsTextFields) {
    JanelaVoz w;
    DitadoAoVivo ditado(w.c);  // a capture starts as with a microphone and a connection
    QUZ3dView& j = *w.j;
    auto* campo = new QLineEdit(j.centralWidget());
    campo->show();
    ASSERT_TRUE(JanelaVoz::darFoco(&j, campo));
    j.alternarCapturaLaudoPorVozGlobal();
    EXPECT_FALSE(w.capturando());
    ASSERT_TRUE(w.editorDoLaudo());
    j.alternarCapturaLaudoPorVozGlobal();
    EXPECT_TRUE(w.capturando());
    j.alternarCapturaLaudoPorVozGlobal();
    EXPECT_FALSE(w.capturando());
}

TEST(VozJanela, TheStepLogOpensFromTheHelpMenuOnceAndListsTheStepsWrittenMeanwhile) {
    JanelaVoz w;
    AvisoEsperado aviso("propagateSizeHints");
    QUZ3dView& j = *w.j;
    const auto janelasLog = [] {
        int n = 0;
        for (QWidget* t : QApplication::topLevelWidgets()) n += qobject_cast<CFrmLogsLaudoPorVoz*>(t) != nullptr;
        return n;
    };
    CLaudoPorVozLog* log = CLaudoPorVozLog::instancia();
    log->reiniciarCronometro();
    log->registrar(QStringLiteral("Captura iniciada"));

    ASSERT_TRUE(clicarMenu(j, QStringLiteral("menuAjuda"), QStringLiteral("actionLogsSistemaLaudoPorVoz")));
    QPointer<CFrmLogsLaudoPorVoz> logs = logsLaudoPorVozAtual();
    ASSERT_TRUE(logs);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(logs.data()));
    EXPECT_EQ(logs->parentWidget(), nullptr);
    auto* lista = logs->findChild<QListWidget*>(QStringLiteral("lstLogLaudoPorVoz"));
    auto* etapa = logs->findChild<QLabel*>(QStringLiteral("lblEtapaAtualLog"));
    ASSERT_TRUE(lista && etapa);
    ASSERT_GE(lista->count(), 1);
    EXPECT_TRUE(lista->item(lista->count() - 1)->text().endsWith(QStringLiteral("  +0ms  Captura iniciada")));
    EXPECT_EQ(etapa->text(), QStringLiteral("Captura iniciada"));
    const QImage antes = lista->viewport()->grab().toImage();

    // Steps the spoken-report session writes during a capture, after the
    // window opened.
    const QStringList etapas{QStringLiteral("Texto parcial recebido: lesão"),
                             QStringLiteral("Texto parcial exibido: lesão periapical"),
                             QStringLiteral("Frase recebida: lesão periapical no 46")};
    const int linhasAntes = lista->count();
    for (const QString& e : etapas) log->registrar(e);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lista->count() == linhasAntes + 3; }, 5000));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(lista->item(linhasAntes + i)->text().endsWith(QStringLiteral("ms  ") + etapas[i]));
    EXPECT_EQ(etapa->text(), etapas.last());
    // The new lines are drawn.
    EXPECT_NE(lista->viewport()->grab().toImage(), antes);

    // Chosen again while it is minimised: the same window, in front.
    logs->showMinimized();
    ASSERT_TRUE(clicarMenu(j, QStringLiteral("menuAjuda"), QStringLiteral("actionLogsSistemaLaudoPorVoz")));
    EXPECT_EQ(janelasLog(), 1);
    EXPECT_EQ(logsLaudoPorVozAtual(), logs.data());
    EXPECT_FALSE(logs->isMinimized());
    EXPECT_TRUE(logs->isVisible());
    EXPECT_EQ(lista->count(), linhasAntes + 3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(logs.data()));
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/voz");
    QDir().mkpath(pasta);
    EXPECT_TRUE(logs->grab().save(pasta + QStringLiteral("/logs-laudo-por-voz-pt.png")));

    // Closed, it goes; in English the next one is rebuilt from the kept steps.
    logs->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(logs.isNull());
    w.c->idioma = QStringLiteral("en-US");
    ASSERT_TRUE(clicarMenu(j, QStringLiteral("menuAjuda"), QStringLiteral("actionLogsSistemaLaudoPorVoz")));
    CFrmLogsLaudoPorVoz* ingles = logsLaudoPorVozAtual();
    ASSERT_TRUE(ingles);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ingles));
    EXPECT_EQ(ingles->windowTitle(), QStringLiteral("System logs - Spoken report"));
    EXPECT_EQ(ingles->findChild<QPushButton*>(QStringLiteral("btnLimparLogLaudoPorVoz"))->text(),
              QStringLiteral("Clear"));
    auto* listaEn = ingles->findChild<QListWidget*>(QStringLiteral("lstLogLaudoPorVoz"));
    EXPECT_EQ(listaEn->count(), log->entradas().size());
    EXPECT_TRUE(listaEn->item(listaEn->count() - 1)->text().endsWith(etapas.last()));
    EXPECT_TRUE(ingles->grab().save(pasta + QStringLiteral("/logs-laudo-por-voz-en.png")));
    w.c->idioma = QStringLiteral("pt-BR");
}

#include "TesteVozJanela.moc"

// With the cloud handing out a speech key (the HTTPS test server, its
// certificate trusted here), the one-shot recognition's worker gets past
// its "no key" line; without an audio input here it is cancelled, and the
// notice goes to the status bar, not into the phase text. The key was asked
// for once, with the application key read at start-up.
TEST(VozJanela, WithASpeechKeyFromTheCloudTheWorkerGetsPastItsNoKeyLine) {
    aplicacao();  // before the server
    ConfiancaCertificadoTeste confianca;
    ServidorHttpTeste nuvem(ServidorHttpTeste::Protocolo::Https);
    nuvem.roteiro(
        "/api/v1/ChaveIntegracao/Lista",
        RespostaRoteiro::json(200, R"({"AzureSpeechKey":"chave-de-fala","AzureSpeechRegion":"brazilsouth"})"));
    JanelaVoz w;
    QUZ3dView& j = *w.j;
    w.c->gravarValor(QStringLiteral("chaveAplicativo"), QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"), true);
    w.c->gravarValor(QStringLiteral("EnderecoNuvem"), nuvem.base(), false);
    prepararAcessoNuvem();  // as the program's start-up does
    QWidget dialogo;
    auto* caixa = new QTextEdit(&dialogo);
    caixa->setObjectName(QStringLiteral("txtDialogoFase"));
    focar(j, caixa);
    // This machine's sound input is none of the test's business: none here.
    definirCapturaAudioContinua([](const QAudioDeviceInfo&) { return nullptr; });
    testing::internal::CaptureStdout();
    j.executeWork();
    QPointer<QThread> trabalho = j.reconhecimentoEmCurso();
    ASSERT_TRUE(trabalho);
    EXPECT_TRUE(QTest::qWaitFor([&] { return trabalho.isNull(); }, 30000));
    definirCapturaAudioContinua(nullptr);
    const std::string saida = testing::internal::GetCapturedStdout();
    EXPECT_EQ(saida.find("AzureSpeechKey nao configurada"), std::string::npos) << saida;
    EXPECT_NE(saida.find("CANCELED: ErrorDetails=no audio input"), std::string::npos) << saida;
    EXPECT_TRUE(caixa->toPlainText().isEmpty()) << "a notice is not speech";
    // Cancelled, and why.
    EXPECT_TRUE(j.statusBar()->currentMessage().startsWith(QStringLiteral("Cancelado! Nenhum microfone disponível.")))
        << j.statusBar()->currentMessage().toStdString();
    EXPECT_EQ(saida.find("chave-de-fala"), std::string::npos) << "the key is never printed";
    const QList<PedidoHttp> pedidos = nuvem.pedidos("/api/v1/ChaveIntegracao/Lista");
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].cabecalhos.value("x-app-key"), "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
}

// A dictated phrase, as the user gets it: the phase text box has the focus,
// `executeWork` is invoked by its name (no control binds it), the audio is
// a phrase spoken by espeak-ng and the speech service the HTTPS test server
// named by "EnderecoServicoFala". The recognised text lands in the box; a
// no-match leaves the box as it was and shows its notice in the status bar.
TEST(VozJanela, ADictatedPhraseLandsInThePhaseTextAndANoticeInTheStatusBar) {
    aplicacao();
    ConfiancaCertificadoTeste confianca;
    ServidorHttpTeste servidor(ServidorHttpTeste::Protocolo::Https);
    servidor.roteiro("/api/v1/ChaveIntegracao/Lista",
                     RespostaRoteiro::json(200, R"({"AzureSpeechKey":"chave-de-fala"})"));
    const QByteArray caminhoFala = "/speech/recognition/conversation/cognitiveservices/v1";
    servidor.roteiro(
        caminhoFala,
        RespostaRoteiro::json(200, R"({"RecognitionStatus":"Success","DisplayText":"Lesão periapical no dente 36."})"));
    QTemporaryDir pasta;
    const QString fala = pasta.filePath(QStringLiteral("fala.wav")),
                  fala16 = pasta.filePath(QStringLiteral("fala16.wav"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("espeak-ng"),
                                {QStringLiteral("-v"), QStringLiteral("pt-br"), QStringLiteral("-w"), fala,
                                 QStringLiteral("lesão periapical no dente trinta e seis")}),
              0);
    ASSERT_EQ(QProcess::execute(QStringLiteral("sox"),
                                {fala, QStringLiteral("-r"), QStringLiteral("16000"), QStringLiteral("-c"),
                                 QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), fala16}),
              0);
    definirFonteAudioFala([fala16] { return std::make_unique<ozra::plataforma::FonteAudioWav>(fala16); });

    JanelaVoz w;
    QUZ3dView& j = *w.j;
    w.c->gravarValor(QStringLiteral("chaveAplicativo"), QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"), true);
    w.c->gravarValor(QStringLiteral("EnderecoNuvem"), servidor.base(), false);
    w.c->gravarValor(QStringLiteral("EnderecoServicoFala"), servidor.base(), false);
    prepararAcessoNuvem();  // as the program's start-up does
    prepararServicosFala();
    QWidget dialogo;
    auto* caixa = new QTextEdit(&dialogo);
    caixa->setObjectName(QStringLiteral("txtDialogoFase"));
    focar(j, caixa);
    auto ditar = [&] {
        const int antes = servidor.pedidos(caminhoFala).size();
        ASSERT_TRUE(QMetaObject::invokeMethod(&j, "executeWork"));
        QPointer<QThread> trabalho = j.reconhecimentoEmCurso();
        ASSERT_TRUE(trabalho);
        ASSERT_TRUE(QTest::qWaitFor([&] { return trabalho.isNull(); }, 30000));
        EXPECT_EQ(servidor.pedidos(caminhoFala).size(), antes + 1);
    };
    ditar();
    EXPECT_EQ(caixa->toPlainText(), QString::fromUtf8("Lesão periapical no dente 36"));

    servidor.roteiro(caminhoFala, RespostaRoteiro::json(200, R"({"RecognitionStatus":"NoMatch"})"));
    j.statusBar()->clearMessage();
    ditar();
    EXPECT_EQ(caixa->toPlainText(), QString::fromUtf8("Lesão periapical no dente 36")) << "the box is unchanged";
    EXPECT_EQ(j.statusBar()->currentMessage(), QString::fromUtf8("Não entendi =("));
    definirFonteAudioFala(nullptr);
}

namespace {

void clicar(QWidget* janela, const char* nome) {
    auto* b = janela->findChild<QPushButton*>(QString::fromLatin1(nome));
    ASSERT_TRUE(b) << nome;
    ASSERT_TRUE(b->isEnabled()) << nome;
    QTest::mouseClick(b, Qt::LeftButton);
}

bool esperar(const std::function<bool()>& f, int ms = 10000) {
    return QTest::qWaitFor(f, ms);
}

}  // namespace

// No key anywhere (neither the cloud's nor the keyring's), as on a fresh
// installation: the spoken report's Start and the one-shot dictation of the
// phase text each say in the window why they stopped and which field of
// the settings dialog takes the key, in the interface's language; the
// spoken report's reason is its last word, not "Pausado.".
TEST(VozJanela, WithoutKeysTheDictationsSayWhyAndWhichSettingTakesTheKey) {
    const struct {
        const char* idioma;
        const char* iniciar;
        const char* chaveIA;
        const char* chaveFala;
        const char* onde;
    } casos[] = {
        {"pt-BR", "Iniciar captura", "Chave do serviço de IA", "Chave do serviço de fala",
         "Configurações > Integração"},
        {"en-US", "Start capture", "AI service key", "Speech service key", "Settings > Integration"},
    };
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/caminho-conectado");
    QDir().mkpath(pasta);
    // The machine's own sound devices are none of the test's business.
    definirDispositivosEntradaAudio([] { return DispositivosEntradaAudio{{QStringLiteral("Entrada de teste")}, {}}; });
    for (const auto& k : casos) {
        SCOPED_TRACE(k.idioma);
        JanelaVoz w;
        w.c->idioma = QLatin1String(k.idioma);
        QTemporaryDir caso;
        w.estudo.pastaEstudo = caso.path();
        AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
        w.j->ui->btnLaudoPorVoz->setEnabled(true);
        QTest::mouseClick(w.j->ui->btnLaudoPorVoz, Qt::LeftButton);
        CFrmLaudoPorVoz* laudo = laudoPorVozAtual();
        ASSERT_TRUE(laudo);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(laudo));
        auto* status = laudo->findChild<QLabel*>(QStringLiteral("lblStatusLaudoFalado"));
        clicar(laudo, "btnCapturaLaudoFalado");
        QTest::qWait(50);
        EXPECT_FALSE(w.capturando());
        const QString motivo = status->text();
        EXPECT_TRUE(motivo.contains(QString::fromUtf8(k.chaveIA))) << motivo.toStdString();
        EXPECT_TRUE(motivo.contains(QString::fromUtf8(k.onde))) << motivo.toStdString();
        EXPECT_EQ(laudo->findChild<QPushButton*>(QStringLiteral("btnCapturaLaudoFalado"))->text(),
                  QString::fromUtf8(k.iniciar));
        EXPECT_TRUE(laudo->grab().save(
            pasta + QStringLiteral("/laudo-falado-sem-chave-%1.png").arg(QLatin1String(k.idioma).left(2))));
        delete laudo;

        QWidget dialogo;
        auto* caixa = new QTextEdit(&dialogo);
        caixa->setObjectName(QStringLiteral("txtDialogoFase"));
        focar(*w.j, caixa);
        w.j->executeWork();
        QPointer<QThread> trabalho = w.j->reconhecimentoEmCurso();
        ASSERT_TRUE(trabalho);
        ASSERT_TRUE(QTest::qWaitFor([&] { return trabalho.isNull(); }, 10000));
        QCoreApplication::processEvents();
        const QString aviso1 = w.j->statusBar()->currentMessage();
        EXPECT_TRUE(aviso1.contains(QString::fromUtf8(k.chaveFala))) << aviso1.toStdString();
        EXPECT_TRUE(aviso1.contains(QString::fromUtf8(k.onde))) << aviso1.toStdString();
        EXPECT_TRUE(caixa->toPlainText().isEmpty());
    }
    definirDispositivosEntradaAudio(nullptr);
}

// The spoken report through the real window: the microphone button opens
// one window, its capture button starts a live run against the scripted
// realtime server, the editor follows the partials and the phrase, the
// spoken commands and the catalogue correction act, the text is saved with
// the case, and the hand-over buttons reach the report dispatcher.
TEST(VozJanela, TheSpokenReportIsDictatedSavedAndHandedOverThroughItsWindow) {
    JanelaVoz w;
    DitadoAoVivo ditado(w.c);
    QUZ3dView& j = *w.j;
    QTemporaryDir pasta;
    w.estudo.pastaEstudo = pasta.path();
    QList<ReportEditorRequest> pedidos;
    instalarEditorRelatorio([&pedidos](const ReportEditorRequest& p) {
        pedidos << p;
        return true;
    });
    j.ui->btnLaudoPorVoz->setEnabled(true);
    QTest::mouseClick(j.ui->btnLaudoPorVoz, Qt::LeftButton);
    QTest::mouseClick(j.ui->btnLaudoPorVoz, Qt::LeftButton);
    CFrmLaudoPorVoz* laudo = laudoPorVozAtual();
    ASSERT_TRUE(laudo);
    int janelas = 0;
    for (QWidget* t : QApplication::topLevelWidgets()) janelas += qobject_cast<CFrmLaudoPorVoz*>(t) != nullptr;
    EXPECT_EQ(janelas, 1);
    auto* editor = laudo->findChild<QTextEdit*>(QStringLiteral("txtLaudoFalado"));
    auto* status = laudo->findChild<QLabel*>(QStringLiteral("lblStatusLaudoFalado"));
    auto* captura = laudo->findChild<QPushButton*>(QStringLiteral("btnCapturaLaudoFalado"));
    ASSERT_TRUE(editor && status && captura);

    clicar(laudo, "btnCapturaLaudoFalado");
    ASSERT_TRUE(w.capturando());
    EXPECT_EQ(captura->text(), QStringLiteral("Pausar"));
    EXPECT_EQ(status->text(), QStringLiteral("Ouvindo... Microfone: Entrada de teste"));
    ASSERT_TRUE(esperar([&] { return ditado.servidor.quadrosDoTipo(QStringLiteral("session.update")).size() == 1; }));
    const auto enviar = [&](const char* tipo, const char* campo, const QString& texto) {
        ditado.servidor.enviar(
            QStringLiteral(R"({"type":"conversation.item.input_audio_transcription.%1","item_id":"i1","%2":"%3"})")
                .arg(QLatin1String(tipo), QLatin1String(campo), texto));
    };
    enviar("delta", "delta", QStringLiteral("Laudo"));
    ASSERT_TRUE(esperar([&] { return editor->toPlainText() == QStringLiteral("Laudo"); }));
    enviar("delta", "delta", QStringLiteral(" dente"));
    ASSERT_TRUE(esperar([&] { return editor->toPlainText() == QStringLiteral("Laudo dente"); }));
    enviar("completed", "transcript", QStringLiteral("Laudo dente onze parágrafo"));
    ASSERT_TRUE(esperar([&] { return editor->toPlainText() == QStringLiteral("Laudo dente onze\n\n"); }));
    enviar("completed", "transcript", QStringLiteral("pausar"));
    ASSERT_TRUE(esperar([&] { return !w.capturando(); }));
    EXPECT_EQ(status->text(), QStringLiteral("Pausado."));
    EXPECT_EQ(captura->text(), QStringLiteral("Iniciar captura"));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Laudo dente onze\n\n"));

    // Typing goes to the session; the session's own changes do not echo.
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, "Fim.");
    EXPECT_EQ(w.sessao()->texto(), QStringLiteral("Laudo dente onze\n\nFim."));

    const QString json = caminhoSessaoVoz(pasta.path());
    clicar(laudo, "btnFinalizarAchadosLaudoFalado");
    EXPECT_EQ(status->text(), QStringLiteral("Laudo falado salvo."));
    EXPECT_EQ(carregarTextoSessaoVoz(json), QStringLiteral("Laudo dente onze\n\nFim."));

    clicar(laudo, "btnGerarRelatorioLaudoFalado");
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].action, QStringLiteral("criar"));
    QTest::keyClicks(editor, " Mais.");
    clicar(laudo, "btnGerarDocumentoLaudoFalado");
    EXPECT_EQ(carregarTextoSessaoVoz(json), QStringLiteral("Laudo dente onze\n\nFim. Mais.")) << "saved first";
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[1].action, QStringLiteral("gerardocumento"));

    // Closing saves silently; the session and its text live on.
    QTest::keyClicks(editor, " Fechado.");
    laudo->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(laudoPorVozAtual());
    EXPECT_EQ(carregarTextoSessaoVoz(json), QStringLiteral("Laudo dente onze\n\nFim. Mais. Fechado."));
    j.abrirLaudoPorVoz();
    ASSERT_TRUE(laudoPorVozAtual());
    editor = laudoPorVozAtual()->findChild<QTextEdit*>(QStringLiteral("txtLaudoFalado"));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Laudo dente onze\n\nFim. Mais. Fechado."));
    instalarEditorRelatorio({});
}

TEST(VozJanela, TheShortcutAndMicrophoneButtonsGoThroughTheirDialogs) {
    JanelaVoz w;
    QUZ3dView& j = *w.j;
    definirDispositivosEntradaAudio([] {
        return DispositivosEntradaAudio{{QStringLiteral("USB"), QStringLiteral("Placa")}, QStringLiteral("USB")};
    });
    j.abrirLaudoPorVoz();
    CFrmLaudoPorVoz* laudo = laudoPorVozAtual();
    ASSERT_TRUE(laudo);
    QList<QKeySequence> avisados;
    QObject::connect(laudo, &CFrmLaudoPorVoz::atalhoCapturaAlterado,
                     [&avisados](const QKeySequence& k) { avisados << k; });
    // Ctrl alone shows the modifier and captures nothing; Ctrl+J is
    // captured, Enter is captured as a key, a held key does not repeat.
    QString rotuloCtrl, rotuloJ;
    w.r.roteiro.responderDialogo([&](QDialog* d) {
        auto* dlg = qobject_cast<CDlgCapturarAtalho*>(d);
        if (!dlg) return int(QDialog::Rejected);
        auto* rotulo = dlg->findChild<QLabel*>(QStringLiteral("lblAtalhoCapturado"));
        QTest::keyPress(dlg, Qt::Key_Control, Qt::ControlModifier);
        rotuloCtrl = rotulo->text();
        const QKeySequence antes = dlg->atalho();
        EXPECT_EQ(antes, QKeySequence(QStringLiteral("Ctrl+F9")));
        QTest::keyPress(dlg, Qt::Key_J, Qt::ControlModifier);
        rotuloJ = rotulo->text();
        EXPECT_EQ(dlg->atalho(), QKeySequence(QStringLiteral("Ctrl+J")));
        QTest::keyPress(dlg, Qt::Key_Return);
        EXPECT_EQ(dlg->atalho(), QKeySequence(Qt::Key_Return));
        QKeyEvent repetida(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(dlg, &repetida);
        EXPECT_EQ(dlg->atalho(), QKeySequence(Qt::Key_Return));
        QTest::keyPress(dlg, Qt::Key_J, Qt::ControlModifier);
        return int(QDialog::Accepted);
    });
    clicar(laudo, "btnAtalhoLaudoFalado");
    EXPECT_EQ(rotuloCtrl, QKeySequence(Qt::ControlModifier).toString(QKeySequence::NativeText));
    EXPECT_EQ(rotuloJ, QKeySequence(QStringLiteral("Ctrl+J")).toString(QKeySequence::NativeText));
    ASSERT_EQ(avisados.size(), 1);
    EXPECT_EQ(avisados[0], QKeySequence(QStringLiteral("Ctrl+J")));
    EXPECT_EQ(w.c->valor(QStringLiteral("AtalhoCapturaLaudoFalado")), QStringLiteral("Ctrl+J"));
    EXPECT_EQ(j.atalhoCapturaVoz(), QKeySequence(QStringLiteral("Ctrl+J")));
    // Escape cancels: nothing changes.
    w.r.roteiro.responderDialogo([](QDialog* d) {
        QTest::keyPress(d, Qt::Key_Escape);
        return d->result();
    });
    clicar(laudo, "btnAtalhoLaudoFalado");
    EXPECT_EQ(avisados.size(), 1);
    EXPECT_EQ(w.c->valor(QStringLiteral("AtalhoCapturaLaudoFalado")), QStringLiteral("Ctrl+J"));

    // The microphone list: the system default first, the saved device
    // preselected, the system default chosen as an empty name.
    w.sessao()->definirMicrofone(QStringLiteral("Placa"));
    w.r.roteiro.responderItem(true, QStringLiteral("Padrão do sistema"));
    clicar(laudo, "btnMicrofoneLaudoFalado");
    ASSERT_EQ(w.r.roteiro.itensPedidos.size(), 1);
    const auto pedido = w.r.roteiro.itensPedidos[0];
    EXPECT_EQ(pedido.titulo, QStringLiteral("Selecionar microfone"));
    EXPECT_EQ(pedido.itens,
              (QStringList{QStringLiteral("Padrão do sistema"), QStringLiteral("USB"), QStringLiteral("Placa")}));
    EXPECT_EQ(pedido.atual, 2);
    EXPECT_TRUE(w.sessao()->microfoneSalvo().isEmpty());
    // No device at all: the warning, no list.
    definirDispositivosEntradaAudio([] { return DispositivosEntradaAudio{}; });
    clicar(laudo, "btnMicrofoneLaudoFalado");
    EXPECT_EQ(w.r.roteiro.itensPedidos.size(), 1);
    ASSERT_FALSE(w.r.roteiro.mostradas.isEmpty());
    EXPECT_EQ(w.r.roteiro.mostradas.last().texto, QStringLiteral("Nenhum microfone foi encontrado neste computador."));
    definirDispositivosEntradaAudio(nullptr);
}

TEST(VozJanela, TheTimeLabelCountsMinutesPastAnHour) {
    const struct {
        qint64 ms;
        const char* texto;
    } casos[] = {{0, "0:00"}, {999, "0:00"}, {65000, "1:05"}, {3725000, "62:05"}};
    for (const auto& k : casos) EXPECT_EQ(CFrmLaudoPorVoz::formatarTempo(k.ms), QString::fromLatin1(k.texto)) << k.ms;
}

TEST(VozJanela, ScreenshotsOfTheSpokenReportWhileListeningAndAfterAPause) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/voz");
    QDir().mkpath(pasta);
    for (const char* idioma : {"pt-BR", "en-US"}) {
        SCOPED_TRACE(idioma);
        JanelaVoz w;
        DitadoAoVivo ditado(w.c);
        QTemporaryDir caso;
        w.estudo.pastaEstudo = caso.path();
        w.c->idioma = QLatin1String(idioma);
        const QString sufixo = QLatin1String(idioma).left(2);
        AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
        w.j->abrirLaudoPorVoz();
        CFrmLaudoPorVoz* laudo = laudoPorVozAtual();
        ASSERT_TRUE(laudo);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(laudo));
        auto* editor = laudo->findChild<QTextEdit*>(QStringLiteral("txtLaudoFalado"));
        ASSERT_TRUE(editor->toPlainText().isEmpty());
        // The editor draws the words: pixels far from its page's colour
        // (taken from the empty bottom corner).
        const auto escuros = [&] {
            const QImage img = editor->viewport()->grab().toImage();
            const int fundo = qGray(img.pixel(img.width() - 2, img.height() - 2));
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) n += std::abs(qGray(img.pixel(x, y)) - fundo) > 80;
            return n;
        };
        const int antes = escuros();
        clicar(laudo, "btnCapturaLaudoFalado");
        ASSERT_TRUE(
            esperar([&] { return ditado.servidor.quadrosDoTipo(QStringLiteral("session.update")).size() == 1; }));
        ditado.servidor.enviar(QStringLiteral(
            R"({"type":"conversation.item.input_audio_transcription.delta","item_id":"i1","delta":"Laudo dente onze"})"));
        ASSERT_TRUE(esperar([&] { return editor->toPlainText().endsWith(QStringLiteral("Laudo dente onze")); }));
        EXPECT_GT(escuros(), antes + 20);
        const QString pausar = QString::fromUtf8(idioma[0] == 'p' ? "Pausar" : "Pause");
        EXPECT_EQ(laudo->findChild<QPushButton*>(QStringLiteral("btnCapturaLaudoFalado"))->text(), pausar);
        EXPECT_TRUE(laudo->grab().save(pasta + QStringLiteral("/laudo_ouvindo_") + sufixo + QStringLiteral(".png")));
        clicar(laudo, "btnCapturaLaudoFalado");
        EXPECT_EQ(laudo->findChild<QLabel*>(QStringLiteral("lblStatusLaudoFalado"))->text(),
                  QString::fromUtf8(idioma[0] == 'p' ? "Pausado." : "Paused."));
        EXPECT_GT(escuros(), antes + 20) << "the partial words stay as text";
        EXPECT_TRUE(laudo->grab().save(pasta + QStringLiteral("/laudo_pausado_") + sufixo + QStringLiteral(".png")));
    }
}

TEST(VozJanela, TheRecordingIsOfferedStoppedAndClearedThroughItsButtons) {
    JanelaVoz w;
    QTemporaryDir caso;
    w.estudo.pastaEstudo = caso.path();
    // A second and a half of a tone at 24 kHz, as a capture leaves it.
    QByteArray pcm(24000 * 3, '\0');
    for (int i = 0; i < pcm.size() / 2; ++i) {
        const qint16 v = qint16((i / 27) % 2 ? 3000 : -3000);
        pcm[2 * i] = char(v & 0xff);
        pcm[2 * i + 1] = char((v >> 8) & 0xff);
    }
    const QString wav = QDir(caso.path()).filePath(QStringLiteral("laudo_falado.wav"));
    gravarArquivo(wav, ozra::plataforma::escreverWav(pcm, 24000));
    w.j->abrirLaudoPorVoz();
    CFrmLaudoPorVoz* laudo = laudoPorVozAtual();
    ASSERT_TRUE(laudo);
    auto* play = laudo->findChild<QPushButton*>(QStringLiteral("btnPlayAudioLaudoFalado"));
    auto* slider = laudo->findChild<QSlider*>(QStringLiteral("sliderPosicaoAudioLaudoFalado"));
    auto* tempo = laudo->findChild<QLabel*>(QStringLiteral("lblDuracaoAudioLaudoFalado"));
    ASSERT_TRUE(play && slider && tempo);
    EXPECT_TRUE(play->isEnabled());
    EXPECT_FALSE(slider->isEnabled());
    clicar(laudo, "btnPlayAudioLaudoFalado");
    EXPECT_TRUE(QFileInfo::exists(wav)) << "playing never touches the file";
    // Another study opening lets the recording go.
    laudo->pararReproducao();
    EXPECT_FALSE(play->isEnabled());
    EXPECT_FALSE(slider->isEnabled());
    EXPECT_EQ(tempo->text(), QStringLiteral("0:00 / 0:00"));
    // The session tells the recording is there (as after a pause).
    laudo->onSessaoAudioDisponibilidadeMudou(QFileInfo::exists(wav));
    clicar(laudo, "btnLimparAudioLaudoFalado");
    EXPECT_FALSE(QFileInfo::exists(wav));
    EXPECT_EQ(laudo->findChild<QLabel*>(QStringLiteral("lblStatusLaudoFalado"))->text(),
              QString::fromUtf8("Áudio apagado."));
    EXPECT_FALSE(play->isEnabled());
    // Play on a recording that is gone only disables the buttons.
    laudo->onSessaoAudioDisponibilidadeMudou(true);
    clicar(laudo, "btnPlayAudioLaudoFalado");
    EXPECT_FALSE(play->isEnabled());
}

// "Gerar documento" saves first: when the case's folder cannot be written,
// the hand-over does not happen, the window says why, and the case's file
// keeps its text.
TEST(VozJanela, GeneratingTheDocumentWithAnUnwritableCaseFolderHandsNothingOverAndKeepsTheFile) {
    JanelaVoz w;
    QTemporaryDir caso;
    w.estudo.pastaEstudo = caso.path();
    const QString json = caminhoSessaoVoz(caso.path());
    ASSERT_TRUE(salvarTextoSessaoVoz(json, QStringLiteral("Laudo anterior.")));
    QList<ReportEditorRequest> pedidos;
    instalarEditorRelatorio([&pedidos](const ReportEditorRequest& p) {
        pedidos << p;
        return true;
    });
    w.j->abrirLaudoPorVoz();
    CFrmLaudoPorVoz* laudo = laudoPorVozAtual();
    ASSERT_TRUE(laudo);
    auto* editor = laudo->findChild<QTextEdit*>(QStringLiteral("txtLaudoFalado"));
    ASSERT_EQ(editor->toPlainText(), QStringLiteral("Laudo anterior."));
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, " Novo.");
    {
        PastaSomenteLeitura fechada(caso.path());
        if (!fechada.ativa()) GTEST_SKIP() << "this file system cannot close a folder to root";
        clicar(laudo, "btnGerarDocumentoLaudoFalado");
        EXPECT_TRUE(pedidos.isEmpty());
        EXPECT_EQ(laudo->findChild<QLabel*>(QStringLiteral("lblStatusLaudoFalado"))->text(),
                  QStringLiteral("Nao foi possivel salvar a transcricao antes de gerar o documento."));
        EXPECT_EQ(carregarTextoSessaoVoz(json), QStringLiteral("Laudo anterior."));
        EXPECT_EQ(editor->toPlainText(), QStringLiteral("Laudo anterior. Novo.")) << "the dictation stays";
    }
    // Writable again, the same click saves and hands over.
    clicar(laudo, "btnGerarDocumentoLaudoFalado");
    EXPECT_EQ(carregarTextoSessaoVoz(json), QStringLiteral("Laudo anterior. Novo."));
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].action, QStringLiteral("gerardocumento"));
    instalarEditorRelatorio({});
}
