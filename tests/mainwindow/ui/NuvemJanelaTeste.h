#pragma once
// The cloud workstation reached from the window in the window's cloud
// tests: the open workstation, its sign-in card, and the phantom's study
// linked to an appointment of the test cloud's example data.

#include "JanelaFantasma.h"
#include "app/CLoginNuvem.h"
#include "app/CPosicao.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/Workstation.h"
#include "stores/RegistroCaso.h"
#include "support/nuvem/ServidorNuvemTeste.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cstring>

namespace nuvemjanela {

using namespace ozra::teste;

inline CfrmProcessosWorkstation* aberta() {
    QCoreApplication::processEvents();
    return workstationAtual();
}

/// Types into the card the back end lent and clicks "Entrar"; false when
/// the card has no fields (no back end installed).
inline bool entrar(CfrmProcessosWorkstation* w, const QString& email, const QString& senha, bool lembrar) {
    auto* usuario = w->findChild<QLineEdit*>(QStringLiteral("txtUsuario"));
    auto* campoSenha = w->findChild<QLineEdit*>(QStringLiteral("txtSenha"));
    if (!usuario || !campoSenha) return false;
    usuario->setText(email);
    campoSenha->setText(senha);
    w->findChild<QCheckBox*>(QStringLiteral("chkLembrar"))->setChecked(lembrar);
    w->findChild<QPushButton*>(QStringLiteral("btnEntrar"))->click();
    return true;
}

/// The test cloud with its example data in the settings, no sign-in
/// remembered, and the phantom's study linked through `caso` to the
/// example's fifth appointment (clinic 7, sequence 5), whose uid it returns.
inline QString vincularAoQuintoAtendimento(ServidorNuvemTeste& nuvem, RegistroCaso& caso, Fantasma& f) {
    nuvem.carregarExemplo();
    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoNuvem"), nuvem.base(), false);
    QFile::remove(caminhoLoginNuvem());
    nuvemLogada() = false;
    loginAutomaticoNuvemPendente() = false;
    sessaoNuvem() = {};
    CfrmProcessosWorkstation::cacheAtendimentoPorUid().clear();
    const QString uid = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000004");
    std::strncpy(caso.uuid, uid.toLatin1().constData(), sizeof caso.uuid - 1);
    std::strncpy(caso.paciente, "Gabriela", sizeof caso.paciente - 1);
    caso.seqAtend = 5;
    f.estudo->caso = &caso;
    return uid;
}

/// The 3D pane's cloud tool, the sign-in (as the first account unless
/// told) onto the linked case's appointment `uid`, and its Chat tab loaded.
inline void abrirChatDoCaso(JanelaFantasma& w, const QString& uid, QPointer<CfrmProcessosWorkstation>* ws,
                            const QString& email = QStringLiteral("dentista@clinica.test"),
                            const QString& senha = QStringLiteral("senha-dentista")) {
    w.j.findChild<QToolButton*>(QStringLiteral("btnFerramenta_ozra-cloud"))->click();
    *ws = aberta();
    ASSERT_TRUE(*ws);
    ASSERT_TRUE(entrar(*ws, email, senha, false));
    ASSERT_EQ((*ws)->uidAtendimentoAtual(), uid);
    QTest::mouseClick((*ws)->findChild<QPushButton*>(QStringLiteral("btnAbaChat")), Qt::LeftButton);
    QElapsedTimer t;
    t.start();
    while (!(*ws)->conversaChatPaciente().carregada && t.elapsed() < 5000) QCoreApplication::processEvents();
    ASSERT_TRUE((*ws)->conversaChatPaciente().carregada);
}

/// A viewing position applied from a chat bubble is the one sent: the 3D
/// camera (position and view-up) and the three slices.
inline void conferirPosicao(const CPosicao& aplicado, const CPosicao& enviado) {
    EXPECT_NEAR(aplicado.pos3d.x, enviado.pos3d.x, 1e-6);
    EXPECT_NEAR(aplicado.pos3d.y, enviado.pos3d.y, 1e-6);
    EXPECT_NEAR(aplicado.pos3d.z, enviado.pos3d.z, 1e-6);
    EXPECT_NEAR(aplicado.vu3d.x, enviado.vu3d.x, 1e-6);
    EXPECT_NEAR(aplicado.vu3d.y, enviado.vu3d.y, 1e-6);
    EXPECT_NEAR(aplicado.vu3d.z, enviado.vu3d.z, 1e-6);
    EXPECT_NEAR(aplicado.corteAxial, enviado.corteAxial, 1e-6);
    EXPECT_NEAR(aplicado.corteSagital, enviado.corteSagital, 1e-6);
    EXPECT_NEAR(aplicado.corteCoronal, enviado.corteCoronal, 1e-6);
}

}  // namespace nuvemjanela
