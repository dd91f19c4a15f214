// End to end with two users of the test cloud over TLS, taking turns at one
// window over a phantom study linked to an appointment: the first shares
// the viewing position in the appointment's chat; the second, signed in,
// applies it from the first's bubble, which brings the first's 3D camera
// and cuts back, then records a voice message through the microphone (the
// monitor of this process's own PulseAudio), and sends it; the first,
// signed in again, plays it back to its end.
#include "JanelaFantasma.h"
#include "NuvemJanelaTeste.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CPosicao.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "cloud/ui/Workstation.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"
#include "support/PulseAudioPrivado.h"
#include "support/nuvem/ServidorNuvemTeste.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QFrame>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>

#include <cmath>

using namespace ozra::teste;
using namespace nuvemjanela;

namespace {

/// Signs out as the user does: back from the patient screen to the list,
/// its sign-out, and the workstation closed.
void sair(QPointer<CfrmProcessosWorkstation>& ws) {
    QTest::mouseClick(ws->findChild<QPushButton*>(QStringLiteral("btnVoltarPaciente")), Qt::LeftButton);
    QTest::mouseClick(ws->findChild<QPushButton*>(QStringLiteral("btnSairLista")), Qt::LeftButton);
    EXPECT_FALSE(nuvemLogada());
    delete ws.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// The two users' turns; with `voz` the second answers with a voice
/// message that the first plays back.
void doisUsuarios(bool voz) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    // Before any audio use: Qt's audio stays with the server it first found.
    ASSERT_TRUE(pulseAudioPrivado());
    JanelaFantasma w;
    ConfiancaCertificadoTeste confianca;
    ServidorNuvemTeste nuvem;
    ServidorNuvemTeste midia(ServidorHttpTeste::Protocolo::Http);
    RegistroCaso caso{};
    const QString uid = vincularAoQuintoAtendimento(nuvem, caso, *w.f);
    const QString segundo = QStringLiteral("segundo@clinica.test");
    nuvem.adicionarConta(
        {segundo, QStringLiteral("senha-segundo"), QStringLiteral("A"), QStringLiteral("Dr. Segundo"), QString()});
    nuvem.espelharMidiaChat(midia);
    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"), midia.baseArmazenamento(), false);
    CVolumeCTR* estudo = w.f->estudo.get();
    QTemporaryDir pastaEstudo;
    estudo->pastaEstudo = estudo->pastaCaso = pastaEstudo.path();

    // The first user shares what the viewer shows.
    QPointer<CfrmProcessosWorkstation> ws;
    ASSERT_NO_FATAL_FAILURE(abrirChatDoCaso(w, uid, &ws));
    CPosicao enviado;
    estudo->capturarEstado(&enviado);
    w.r.roteiro.responderMenu([](QMenu* m) { return m->findChild<QAction*>(QStringLiteral("acaoAnexarPosicaoChat")); });
    QTest::mouseClick(ws->findChild<QPushButton*>(QStringLiteral("btnAnexarChat")), Qt::LeftButton);
    ASSERT_EQ(nuvem.pedidos("/api/v1/Chat/PostEnviaPosicaoGrupo").size(), 1);
    ASSERT_EQ(nuvem.mensagensChat(uid), 1);
    sair(ws);

    // The second user's viewer shows another camera and other cuts.
    vtkCamera* camera = w.f->vista->renderizador->GetActiveCamera();
    camera->Azimuth(60);
    camera->Elevation(25);
    const double* e = w.f->imagem->GetSpacing();
    w.f->cortes->moverCortes(20 * e[0], 40 * e[1], 30 * e[2]);
    CPosicao movido;
    estudo->capturarEstado(&movido);
    ASSERT_GT(std::abs(movido.corteSagital - enviado.corteSagital) + std::abs(movido.pos3d.x - enviado.pos3d.x), 1e-3);

    ASSERT_NO_FATAL_FAILURE(abrirChatDoCaso(w, uid, &ws, segundo, QStringLiteral("senha-segundo")));
    ASSERT_TRUE(esperarAte(
        [&] { return ws->findChild<QFrame*>(QStringLiteral("bolhaPosicaoChatPaciente")) != nullptr; }, 5000));
    auto* bolha = ws->findChild<QFrame*>(QStringLiteral("bolhaPosicaoChatPaciente"));
    QTest::mouseClick(bolha->findChild<QPushButton*>(QStringLiteral("btnAplicarPosicaoChat")), Qt::LeftButton);
    CPosicao aplicado;
    ASSERT_TRUE(esperarAte(
        [&] {
            estudo->capturarEstado(&aplicado);
            return std::abs(aplicado.corteSagital - enviado.corteSagital) < 1e-6;
        },
        5000));
    conferirPosicao(aplicado, enviado);

    if (!voz) {
        delete ws.data();
        w.f->estudo->caso = nullptr;
        configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"), QString(), false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return;
    }
    // ... and answers with a voice message, recorded for a second and more.
    QTest::mouseClick(ws->findChild<QPushButton*>(QStringLiteral("btnMicrofoneChat")), Qt::LeftButton);
    ASSERT_TRUE(ws->findChild<QWidget*>(QStringLiteral("barraGravacaoChat"))->isVisibleTo(ws));
    auto* rotulo = ws->findChild<QLabel*>(QStringLiteral("rotuloGravacaoChat"));
    ASSERT_TRUE(esperarAte([&] { return rotulo->text() == QStringLiteral("Gravando... 0:01"); }, 5000))
        << rotulo->text().toStdString();
    // The sound server may start delivering late on a loaded machine: sent
    // once a tenth of a second of samples is in the file.
    ASSERT_TRUE(esperarAte([&] { return QFileInfo(ws->arquivoAudioChat()).size() > 44 + 3200; }, 15000));
    QTest::mouseClick(ws->findChild<QPushButton*>(QStringLiteral("btnEnviarGravacaoChat")), Qt::LeftButton);
    const QByteArray rotaAudio = "/api/v1/Chat/PostEnviaAudioGrupo/" + uid.toLatin1();
    ASSERT_EQ(nuvem.pedidos(rotaAudio).size(), 1)
        << ws->findChild<QLabel*>(QStringLiteral("lblStatusChatPaciente"))->text().toStdString();
    ASSERT_EQ(nuvem.mensagensChat(uid), 2)
        << ws->findChild<QLabel*>(QStringLiteral("lblStatusChatPaciente"))->text().toStdString() << " / "
        << "the upload's e-mail part: "
        << ServidorHttpTeste::partes(nuvem.pedidos(rotaAudio).first())[0].corpo.toStdString();
    // A 16 kHz one-channel PCM WAV with samples in it (how many depends on
    // when the sound server starts delivering under load).
    const QList<ParteFormulario> partes = ServidorHttpTeste::partes(nuvem.pedidos(rotaAudio).first());
    ASSERT_EQ(partes.size(), 3);
    const QByteArray wav = partes[2].corpo;
    ASSERT_GT(wav.size(), 44);
    EXPECT_EQ(wav.left(4), "RIFF");
    EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 22), 1);
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 24), 16000u);
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 40), quint32(wav.size() - 44)) << "the header finished";
    const QStringList audios = midia.arquivos(uid, QStringLiteral("audio"));
    ASSERT_EQ(audios.size(), 1);
    sair(ws);

    // The first user, back, plays it to its end.
    ASSERT_NO_FATAL_FAILURE(abrirChatDoCaso(w, uid, &ws));
    ASSERT_TRUE(
        esperarAte([&] { return ws->findChild<QFrame*>(QStringLiteral("bolhaAudioChatPaciente")) != nullptr; }, 5000));
    auto* audio = ws->findChild<QFrame*>(QStringLiteral("bolhaAudioChatPaciente"));
    auto* tocar = audio->findChild<QPushButton*>(QStringLiteral("btnTocarAudioChat"));
    auto* barra = audio->findChild<QSlider*>(QStringLiteral("barraAudioChat"));
    ASSERT_TRUE(tocar && barra);
    QTest::mouseClick(tocar, Qt::LeftButton);
    ASSERT_TRUE(esperarAte([&] { return tocar->text() == QString::fromUtf8("⏸"); }, 10000));
    ASSERT_TRUE(esperarAte([&] { return barra->maximum() > 0; }, 10000));
    EXPECT_GT(barra->maximum(), 0);
    ASSERT_TRUE(esperarAte([&] { return tocar->text() == QString::fromUtf8("▶"); }, 20000));
    EXPECT_GE(midia.pedidos(("/arquivos/" + uid + "/audio/" + audios.first()).toUtf8()).size(), 1)
        << "played from the plain HTTP storage";

    delete ws.data();
    w.f->estudo->caso = nullptr;
    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"), QString(), false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(NuvemDoisUsuarios, OneSharesThePositionAndTheOtherSignedInAfterAppliesIt) {
    doisUsuarios(false);
}

// The second user's sign-in after the first's sign-out, not remembered,
// keeps its password in the workstation: the voice upload goes with it.
TEST(NuvemDoisUsuarios, TheOtherAnswersWithAVoiceMessageThatTheFirstPlaysBack) {
    doisUsuarios(true);
}

// A position sent while the sender's Solumbra view was open, applied in a
// window whose Solumbra button is shown: the window is asked to open its
// Solumbra view and runs the rest as soon as the view is ready, which in
// this build, without a Solumbra view, is at once: the progress dialog is
// gone when the apply returns (the time-out's wait never needed) and the
// poll runs as it did before.
TEST(NuvemDoisUsuarios, APositionFromAnOpenSolumbraViewEndsAtOnceAndThePollGoesOn) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    JanelaFantasma w;
    ConfiancaCertificadoTeste confianca;
    ServidorNuvemTeste nuvem;
    RegistroCaso caso{};
    const QString uid = vincularAoQuintoAtendimento(nuvem, caso, *w.f);
    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"), nuvem.baseArmazenamento(), false);
    temposNuvem().esperaSolumbraMs = 600000;
    QPointer<CfrmProcessosWorkstation> ws;
    ASSERT_NO_FATAL_FAILURE(abrirChatDoCaso(w, uid, &ws));
    w.j.LigarSolumbra();
    ASSERT_FALSE(w.j.findChild<QToolButton*>(QStringLiteral("btnSolumbra"))->isHidden());
    CPosicao enviado;
    w.f->estudo->capturarEstado(&enviado);
    w.r.roteiro.responderMenu([](QMenu* m) { return m->findChild<QAction*>(QStringLiteral("acaoAnexarPosicaoChat")); });
    QTest::mouseClick(ws->findChild<QPushButton*>(QStringLiteral("btnAnexarChat")), Qt::LeftButton);
    const QList<PedidoHttp> posts = nuvem.pedidos("/api/v1/Chat/PostEnviaPosicaoGrupo");
    ASSERT_EQ(posts.size(), 1);
    QJsonObject carga = QJsonDocument::fromJson(
                            QJsonDocument::fromJson(posts[0].corpo).object().value("posicaoJson").toString().toUtf8())
                            .object();
    EXPECT_FALSE(carga.value("solumbraAberto").toBool()) << "this window has no Solumbra view open";
    carga.insert("solumbraAberto", true);

    w.f->vista->renderizador->GetActiveCamera()->Azimuth(45);
    const bool pollAntes = ws->timerPollChat()->isActive();
    ws->aplicarPosicaoChatPaciente(QString::fromUtf8(QJsonDocument(carga).toJson(QJsonDocument::Compact)));
    bool aberto = false;
    for (QDialog* d : ws->findChildren<QDialog*>(QStringLiteral("dialogoProgressoChat"))) aberto |= d->isVisible();
    EXPECT_FALSE(aberto) << "ended without waiting for the time-out";
    EXPECT_EQ(ws->timerPollChat()->isActive(), pollAntes);
    CPosicao aplicado;
    w.f->estudo->capturarEstado(&aplicado);
    EXPECT_NEAR(aplicado.pos3d.x, enviado.pos3d.x, 1e-6);
    EXPECT_NEAR(aplicado.pos3d.y, enviado.pos3d.y, 1e-6);
    EXPECT_NEAR(aplicado.pos3d.z, enviado.pos3d.z, 1e-6);

    delete ws.data();
    temposNuvem() = TemposNuvem{};
    w.f->estudo->caso = nullptr;
    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"), QString(), false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
