// The spoken report on the example study, as a clinician meets it: the
// example opens in the window, the microphone button opens the spoken-report
// window, a capture sends the spoken words (espeak-ng's phrase pushed into
// the capture seam) to the scripted realtime service while the step log
// lists what happens, the spoken commands act, the case's recording plays
// back on this process's own PulseAudio with the slider and the time
// following it, the text is saved with the case, and after the study is
// opened again the window shows it.
#include "ExemploCbct.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/DadosDistribuidos.h"
#include "mainwindow/ui/CliqueMenu.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "platform/CGuardaDicom.h"
#include "support/AmbienteTeste.h"
#include "support/CapturaEmpurrada.h"
#include "support/DitadoAoVivo.h"
#include "support/Espera.h"
#include "support/PreparoPaineis.h"
#include "support/PulseAudioPrivado.h"
#include "support/dicom/FabricaDicom.h"
#include "voice/ArquivosLaudoFalado.h"
#include "voice/CLaudoPorVozSession.h"
#include "voice/RodarProcesso.h"
#include "voice/ui/CFrmLaudoPorVoz.h"
#include "voice/ui/CFrmLogsLaudoPorVoz.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using namespace ozra::teste;

namespace {

/// Opens `pasta` in the window (the open runs to its end before it
/// returns); true when a study with its folder is there.
bool abrirEstudo(QUZ3dView& j, const QString& pasta) {
    j.abrirG(pasta);
    return j.estudo() && j.estudo()->imagemAtual() && !j.estudo()->pastaEstudo.isEmpty();
}

void clicar(QWidget* janela, const char* nome) {
    auto* b = janela->findChild<QPushButton*>(QString::fromLatin1(nome));
    ASSERT_TRUE(b) << nome;
    ASSERT_TRUE(b->isEnabled()) << nome;
    QTest::mouseClick(b, Qt::LeftButton);
}

void enviar(ServidorRealtimeTeste& s, const char* tipo, const char* campo, const QString& texto) {
    s.enviar(QStringLiteral(R"({"type":"conversation.item.input_audio_transcription.%1","item_id":"i1","%2":"%3"})")
                 .arg(QLatin1String(tipo), QLatin1String(campo), texto));
}

TEST(LaudoFaladoExemplo, TheExamplesSpokenReportIsDictatedHeardBackSavedAndBackAfterTheStudyOpensAgain) {
    PrimeiroInicio inicio;
    CConfiguracaoGlobal* cfg = inicio.cfg;
    const QString exemplo = gerarExemploCbct("1.5", inicio.exemplo());
    ASSERT_FALSE(HasFailure());
    const QByteArray fala = falaPcm24(QStringLiteral("laudo dente onze"));
    ASSERT_GT(fala.size(), 24000) << "at least half a second of speech";
    {
        DitadoAoVivo ditado(cfg);
        AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        ASSERT_TRUE(abrirEstudo(j, exemplo));
        CVolumeCTR* estudo = j.estudo();
        const QString caso = estudo->pastaEstudo;
        const QString json = caminhoSessaoVoz(caso);
        QFile::remove(json);

        // The step log, open beside the dictation.
        ASSERT_TRUE(clicarMenu(j, QStringLiteral("menuAjuda"), QStringLiteral("actionLogsSistemaLaudoPorVoz")));
        QPointer<CFrmLogsLaudoPorVoz> logs = logsLaudoPorVozAtual();
        ASSERT_TRUE(logs);
        auto* passos = logs->findChild<QListWidget*>(QStringLiteral("lstLogLaudoPorVoz"));
        ASSERT_TRUE(passos);
        const int passosAntes = passos->count();

        auto* microfone = j.findChild<QToolButton*>(QStringLiteral("btnLaudoPorVoz"));
        ASSERT_TRUE(microfone && microfone->isEnabled());
        QTest::mouseClick(microfone, Qt::LeftButton);
        QPointer<CFrmLaudoPorVoz> laudo = laudoPorVozAtual();
        ASSERT_TRUE(laudo);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(laudo.data()));
        auto* editor = laudo->findChild<QTextEdit*>(QStringLiteral("txtLaudoFalado"));
        auto* status = laudo->findChild<QLabel*>(QStringLiteral("lblStatusLaudoFalado"));
        ASSERT_TRUE(editor && status);
        EXPECT_TRUE(editor->toPlainText().isEmpty());

        clicar(laudo, "btnCapturaLaudoFalado");
        ASSERT_TRUE(
            esperarAte([&] { return ditado.servidor.quadrosDoTipo(QStringLiteral("session.update")).size() == 1; }));
        ASSERT_TRUE(CapturaEmpurrada::atual());
        CapturaEmpurrada::atual()->empurrar(fala);
        ASSERT_TRUE(esperarAte([&] {
            return !ditado.servidor.quadrosDoTipo(QStringLiteral("input_audio_buffer.append")).isEmpty();
        })) << "the spoken words reach the service";
        enviar(ditado.servidor, "delta", "delta", QStringLiteral("Laudo"));
        ASSERT_TRUE(esperarAte([&] { return editor->toPlainText() == QStringLiteral("Laudo"); }));
        enviar(ditado.servidor, "completed", "transcript", QStringLiteral("Laudo dente onze parágrafo"));
        ASSERT_TRUE(esperarAte([&] { return editor->toPlainText() == QStringLiteral("Laudo dente onze\n\n"); }));
        enviar(ditado.servidor, "completed", "transcript", QStringLiteral("pausar"));
        ASSERT_TRUE(esperarAte([&] { return status->text() == QStringLiteral("Pausado."); }));

        // The step log listed the run as it went. Its lines reach the window
        // a turn after the step (a queued signal): each is waited for.
        const auto linhas = [&] {
            QStringList l;
            for (int i = passosAntes; i < passos->count(); ++i) l << passos->item(i)->text();
            return l;
        };
        const auto listou = [&](const QString& etapa) {
            return esperarAte([&] { return !linhas().filter(etapa).isEmpty(); });
        };
        EXPECT_TRUE(listou(QStringLiteral("Captura iniciada (microfone: Entrada de teste).")))
            << linhas().join('\n').toStdString();
        EXPECT_TRUE(listou(QStringLiteral("Delta parcial recebido (5 caractere(s)).")));
        EXPECT_TRUE(listou(QStringLiteral("Frase transcrita recebida")));
        EXPECT_TRUE(listou(QStringLiteral("Captura pausada."))) << linhas().join('\n').toStdString();

        // The case's recording holds the pushed speech, and plays back.
        auto* sessao = j.findChild<CLaudoPorVozSession*>();
        ASSERT_TRUE(sessao);
        const QString gravacao = sessao->caminhoAudio();
        ASSERT_TRUE(QFileInfo(gravacao).isFile());
        EXPECT_GE(QFileInfo(gravacao).size(), fala.size()) << "the whole phrase is in the recording";
        auto* play = laudo->findChild<QPushButton*>(QStringLiteral("btnPlayAudioLaudoFalado"));
        auto* slider = laudo->findChild<QSlider*>(QStringLiteral("sliderPosicaoAudioLaudoFalado"));
        auto* tempo = laudo->findChild<QLabel*>(QStringLiteral("lblDuracaoAudioLaudoFalado"));
        ASSERT_TRUE(play && slider && tempo);
        const qint64 duracaoMs = fala.size() * 1000 / (2 * 24000);
        // Started now: a sound server without clients goes after a while.
        ASSERT_TRUE(pulseAudioPrivado());
        clicar(laudo, "btnPlayAudioLaudoFalado");
        ASSERT_TRUE(esperarAte([&] { return slider->isEnabled() && slider->maximum() > 0; }))
            << tempo->text().toStdString();
        EXPECT_NEAR(slider->maximum(), duracaoMs, 150);
        EXPECT_EQ(play->text(), QString::fromUtf8("Pausar reprodução"));
        const QString total = CFrmLaudoPorVoz::formatarTempo(slider->maximum());
        // The slider and the time label follow the position to the end.
        int visto = 0;
        ASSERT_TRUE(esperarAte(
            [&] {
                visto = qMax(visto, slider->value());
                return play->text() == QString::fromUtf8("Ouvir gravação");
            },
            20000));
        EXPECT_GT(visto, slider->maximum() / 2);
        EXPECT_TRUE(tempo->text().endsWith(QStringLiteral(" / ") + total)) << tempo->text().toStdString();

        // Saved with the case, and kept when the window closes.
        clicar(laudo, "btnFinalizarAchadosLaudoFalado");
        EXPECT_EQ(status->text(), QStringLiteral("Laudo falado salvo."));
        EXPECT_EQ(carregarTextoSessaoVoz(json), QStringLiteral("Laudo dente onze\n\n"));
        QTest::keyClicks(editor, "Revisado.");
        laudo->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(laudo.isNull());
        EXPECT_EQ(carregarTextoSessaoVoz(json), QStringLiteral("Laudo dente onze\n\nRevisado."));

        // The study opened again: the spoken report shows the case's text.
        estudo->alterado = false;
        ASSERT_TRUE(abrirEstudo(j, exemplo));
        EXPECT_EQ(j.estudo()->pastaEstudo, caso);
        QTest::mouseClick(microfone, Qt::LeftButton);
        ASSERT_TRUE(laudoPorVozAtual());
        editor = laudoPorVozAtual()->findChild<QTextEdit*>(QStringLiteral("txtLaudoFalado"));
        EXPECT_EQ(editor->toPlainText(), QStringLiteral("Laudo dente onze\n\nRevisado."));
        delete laudoPorVozAtual();
        delete logs.data();
    }
}

}  // namespace
