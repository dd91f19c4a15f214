// The cloud workstation from the window as a user reaches it, against the
// test cloud over TLS holding servidor-nuvem-teste's example data: the menu
// entry and the panel's button open it, the sign-in goes through the real
// work-order form behind it and lists the clinic's appointments, a restart
// signs in by itself, and without an address the card says so.
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/CLoginNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "cloud/ui/Workstation.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "support/AmbienteTeste.h"
#include "support/PreparoPaineis.h"
#include "support/nuvem/ServidorNuvemTeste.h"
#include "ui_QUZ3dView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace ozra::teste;

namespace {

struct AmbienteNuvem {
    CConfiguracaoGlobal* cfg = prepararPaineis();
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* antes = CInteracaoUsuario::instalar(&roteiro);
    ConfiancaCertificadoTeste confianca;
    ServidorNuvemTeste nuvem;
    AmbienteNuvem() {
        nuvem.carregarExemplo();
        cfg->gravarValor(QStringLiteral("EnderecoNuvem"), nuvem.base(), false);
        cfg->gravarValor(QStringLiteral("AutoSave"), QStringLiteral("N"), false);
        QFile::remove(caminhoLoginNuvem());
        nuvemLogada() = false;
        loginAutomaticoNuvemPendente() = false;
        sessaoNuvem() = {};
    }
    ~AmbienteNuvem() {
        delete workstationAtual();
        CInteracaoUsuario::instalar(antes);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

CfrmProcessosWorkstation* aberta() {
    QCoreApplication::processEvents();
    return workstationAtual();
}

/// Types into the card the back end lent and clicks "Entrar"; false when
/// the card has no fields (no back end installed).
bool entrar(CfrmProcessosWorkstation* w, const QString& email, const QString& senha, bool lembrar) {
    auto* usuario = w->findChild<QLineEdit*>(QStringLiteral("txtUsuario"));
    auto* campoSenha = w->findChild<QLineEdit*>(QStringLiteral("txtSenha"));
    if (!usuario || !campoSenha) return false;
    usuario->setText(email);
    campoSenha->setText(senha);
    w->findChild<QCheckBox*>(QStringLiteral("chkLembrar"))->setChecked(lembrar);
    w->findChild<QPushButton*>(QStringLiteral("btnEntrar"))->click();
    return true;
}

}  // namespace

TEST(NuvemJanela, TheMenuOpensTheWorkstationWhoseSignInListsTheAppointmentsAndARestartSignsInAlone) {
    AmbienteNuvem a;
    QUZ3dView j;
    j.show();
    j.ui->actionOzraCloud->trigger();
    QPointer<CfrmProcessosWorkstation> w = aberta();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->telaAtual(), CfrmProcessosWorkstation::Tela::Login);
    ASSERT_TRUE(entrar(w, QStringLiteral("dentista@clinica.test"), QStringLiteral("senha-dentista"), true));
    ASSERT_TRUE(nuvemLogada()) << w->findChild<QLabel*>(QStringLiteral("lblErroLogin"))->text().toStdString();
    EXPECT_EQ(w->telaAtual(), CfrmProcessosWorkstation::Tela::Lista);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Ozra Cloud — dentista@clinica.test"));
    auto* grade = w->findChild<QTableWidget*>(QStringLiteral("grdProcessos"));
    ASSERT_TRUE(grade);
    EXPECT_EQ(grade->rowCount(), 20) << "the first page of the example's 25 appointments";
    EXPECT_EQ(grade->columnCount(), 12);
    // The workstation's flags: every filter on its first entry ("Todos").
    for (const char* filtro : {"cmbClinica", "cmbProcessos", "cmbSituacao"})
        EXPECT_EQ(w->findChild<QComboBox*>(QLatin1String(filtro))->currentIndex(), 0) << filtro;
    for (const PedidoHttp& p : a.nuvem.pedidos()) EXPECT_FALSE(p.alvo.contains("senha-dentista")) << p.alvo.constData();
    delete w.data();

    // A restart: the start-up's last step signs in by itself (the password
    // was not stored without a keyring here, so this run serves it from
    // memory, as the user was told).
    nuvemLogada() = false;
    sessaoNuvem() = {};
    const int antes = a.nuvem.pedidos("/api/v1/Clinica/PostListaAcesso").size();
    j.podeExecutar(QString());
    QElapsedTimer t;
    t.start();
    while (loginAutomaticoNuvemPendente() && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(nuvemLogada());
    EXPECT_EQ(a.nuvem.pedidos("/api/v1/Clinica/PostListaAcesso").size(), antes + 1);
    EXPECT_EQ(workstationAtual(), nullptr) << "the start-up window is never registered";
    // The panel's button then opens a window that takes the state over.
    emit j.ui->btnAbrirOzraCloud->pressed();
    w = aberta();
    ASSERT_TRUE(w);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->telaAtual(), CfrmProcessosWorkstation::Tela::Lista);
}

TEST(NuvemJanela, WithoutAnAddressTheCardSaysTheServiceIsNotConfigured) {
    AmbienteNuvem a;
    a.cfg->gravarValor(QStringLiteral("EnderecoNuvem"), QString(), false);
    QUZ3dView j;
    j.show();
    emit j.ui->btnAbrirOzraCloud->pressed();
    CfrmProcessosWorkstation* w = aberta();
    ASSERT_TRUE(w);
    ASSERT_TRUE(entrar(w, QStringLiteral("dentista@clinica.test"), QStringLiteral("senha-dentista"), false));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblErroLogin"))->text(),
              QString::fromUtf8("O serviço de nuvem não está configurado."));
    EXPECT_TRUE(a.nuvem.pedidos().isEmpty());
    EXPECT_FALSE(nuvemLogada());
}
