// The cloud workstation from the window as a user reaches it, against the
// test cloud over TLS holding servidor-nuvem-teste's example data: the menu
// entry and the panel's button open it, the sign-in goes through the real
// work-order form behind it and lists the clinic's appointments, a restart
// signs in by itself, without an address the card says so, a folder card
// of an appointment downloads a phantom series and opens it as the
// window's study, linked to the appointment, and the viewer's send button
// puts the open case into its appointment, and the 3D pane's cloud tool
// with a linked study signs in onto that appointment.
#include "JanelaFantasma.h"
#include "NuvemJanelaTeste.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/CLoginNuvem.h"
#include "app/CPosicao.h"
#include "app/PerfilDisplay.h"
#include "cloud/PastasNuvem.h"
#include "cloud/ui/CChatWidget.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "cloud/ui/Workstation.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "platform/CGuardaDicom.h"
#include "stores/Filtro.h"
#include "stores/RegistroCaso.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"
#include "support/PreparoPaineis.h"
#include "support/dicom/FabricaDicom.h"
#include "support/dicom/FantasmaPaciente.h"
#include "support/nuvem/ServidorNuvemTeste.h"
#include "ui_QUZ3dView.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <vtkCamera.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstring>
#include <memory>

using namespace ozra::teste;
using namespace nuvemjanela;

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

}  // namespace

TEST(NuvemJanela, TheMenuOpensTheWorkstationWhoseSignInListsTheAppointmentsAndARestartSignsInAlone) {
    AmbienteNuvem a;
    // The first run's window goes before the restart with all it holds: its
    // chat panel, which had seen the sign-in, would otherwise see the reset
    // below as a sign-out and forget the remembered sign-in, as a sign-out
    // does.
    auto primeira = std::make_unique<QUZ3dView>();
    QUZ3dView& j = *primeira;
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
    primeira.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    nuvemLogada() = false;
    sessaoNuvem() = {};
    const int antes = a.nuvem.pedidos("/api/v1/Clinica/PostListaAcesso").size();
    QUZ3dView reiniciada;
    reiniciada.show();
    reiniciada.podeExecutar(QString());
    esperarAte([] { return !loginAutomaticoNuvemPendente(); }, 20000);
    EXPECT_TRUE(nuvemLogada());
    EXPECT_EQ(a.nuvem.pedidos("/api/v1/Clinica/PostListaAcesso").size(), antes + 1);
    EXPECT_EQ(workstationAtual(), nullptr) << "the start-up window is never registered";
    // The panel's button then opens a window that takes the state over.
    emit reiniciada.ui->btnAbrirOzraCloud->pressed();
    w = aberta();
    ASSERT_TRUE(w);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->telaAtual(), CfrmProcessosWorkstation::Tela::Lista);
}

// The sign-in screen reads the remembered sign-in from the keyring while the
// window is being built, and that read waits in an event loop of its own:
// what runs then (the chat panel's check among it) must see a window that is
// not signed in. It once saw the half-built window as on its list, and its
// next check, with the window on its sign-in screen, as a sign-out: the
// remembered sign-in was forgotten.
TEST(NuvemJanela, AWindowStillBeingBuiltIsNotOnItsListForWhatRunsMeanwhile) {
    AmbienteNuvem a;
    QUZ3dView j;
    j.show();
    int comJanela = 0, naLista = 0;
    QTimer amostra;
    amostra.setInterval(0);
    QObject::connect(&amostra, &QTimer::timeout, [&] {
        if (!workstationAtual()) return;
        ++comJanela;
        if (workstationForaDaLista()) ++naLista;
    });
    amostra.start();
    j.ui->actionOzraCloud->trigger();
    QPointer<CfrmProcessosWorkstation> w = aberta();
    ASSERT_TRUE(w);
    QCoreApplication::processEvents();
    amostra.stop();
    EXPECT_GT(comJanela, 0);
    EXPECT_EQ(naLista, 0) << "of " << comJanela << " looks before any sign-in";
    EXPECT_EQ(w->telaAtual(), CfrmProcessosWorkstation::Tela::Login);
}

// The sign-in's requests wait while the window answers: with the credential
// test or the chat's access id answering late, a timer of the window runs
// through the sign-in, which ends signed in, and its progress dialog shows
// over the workstation. Cancel there ends a slow credential test signed
// out, says so on the card, and keeps nothing of the sign-in.
TEST(NuvemJanela, TheSignInAnswersWhileItsRequestsWaitAndCancelEndsItSignedOut) {
    AmbienteNuvem a;
    QUZ3dView j;
    j.show();
    const auto dialogo = []() -> QWidget* {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == QLatin1String("dlgProgressoEntrada") && t->isVisible()) return t;
        return nullptr;
    };
    for (const char* rota : {"/api/v1/Clinica/PostListaAcesso", "/api/v1/Chat/PostAcessoLogado"}) {
        SCOPED_TRACE(rota);
        a.nuvem.falhar(rota, FalhaNuvem::Lento, QStringLiteral("1500"));
        j.ui->actionOzraCloud->trigger();
        QPointer<CfrmProcessosWorkstation> w = aberta();
        ASSERT_TRUE(w);
        int ticks = 0;
        bool mostrou = false;
        QTimer relogio;
        relogio.setInterval(20);
        QObject::connect(&relogio, &QTimer::timeout, [&] {
            ++ticks;
            QWidget* d = dialogo();
            if (!d || mostrou) return;
            mostrou = true;
            const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/caminho-conectado");
            QDir().mkpath(pasta);
            EXPECT_TRUE(w->grab().save(pasta + QStringLiteral("/entrando-nuvem-pt.png")));
            EXPECT_TRUE(d->grab().save(pasta + QStringLiteral("/entrando-nuvem-progresso-pt.png")));
        });
        relogio.start();
        ASSERT_TRUE(entrar(w, QStringLiteral("dentista@clinica.test"), QStringLiteral("senha-dentista"), false));
        relogio.stop();
        ASSERT_TRUE(nuvemLogada()) << w->findChild<QLabel*>(QStringLiteral("lblErroLogin"))->text().toStdString();
        EXPECT_GT(ticks, 10) << "the window ran its timers while the slow request waited";
        EXPECT_TRUE(mostrou);
        EXPECT_EQ(dialogo(), nullptr) << "gone with the sign-in";
        a.nuvem.falhar(rota, FalhaNuvem::Nenhuma);
        w->deslogar();
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QFile::remove(caminhoLoginNuvem());
    a.nuvem.falhar("/api/v1/Clinica/PostListaAcesso", FalhaNuvem::Lento, QStringLiteral("20000"));
    j.ui->actionOzraCloud->trigger();
    QPointer<CfrmProcessosWorkstation> w = aberta();
    ASSERT_TRUE(w);
    bool cancelou = false;
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* d = dialogo();
        if (!d || cancelou) return;
        cancelou = true;
        QTest::mouseClick(d->findChild<QPushButton*>(), Qt::LeftButton);
    });
    vigia.start();
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(entrar(w, QStringLiteral("dentista@clinica.test"), QStringLiteral("senha-dentista"), true));
    vigia.stop();
    EXPECT_TRUE(cancelou);
    EXPECT_LT(t.elapsed(), 15000) << "the sign-in ended at Cancel, not at the slow answer";
    EXPECT_FALSE(nuvemLogada());
    EXPECT_EQ(w->telaAtual(), CfrmProcessosWorkstation::Tela::Login);
    auto* erro = w->findChild<QLabel*>(QStringLiteral("lblErroLogin"));
    EXPECT_FALSE(erro->isHidden());
    EXPECT_EQ(erro->text(), QStringLiteral("Cancelado pelo usuário."));
    EXPECT_TRUE(w->findChild<QLineEdit*>(QStringLiteral("txtUsuario"))->isEnabled());
    EXPECT_TRUE(CLoginNuvem(QStringLiteral("Config")).usuario.isEmpty()) << "nothing of the sign-in was kept";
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

namespace {

QFrame* cardDaPasta(CfrmProcessosWorkstation* w, const QString& pasta) {
    for (QFrame* f : w->findChildren<QFrame*>(QStringLiteral("cardArquivoPaciente")))
        if (f->property("pastaArquivoPaciente").toString() == pasta) return f;
    return nullptr;
}

int pedidosArmazenamento(ServidorNuvemTeste& nuvem) {
    int n = 0;
    for (const PedidoHttp& p : nuvem.pedidos()) n += p.porta == 1;
    return n;
}

}  // namespace

TEST(NuvemJanela, AFolderCardDownloadsAPhantomSeriesAndOpensItInTheWindowLinkedToTheAppointment) {
    AmbienteNuvem a;
    // The series is read through the DICOM guard's child of this build.
    ozra::plataforma::CGuardaDicom::definirCaminhoSonda(caminhoSondaDicom());
    // The example's second appointment: clinic 7, sequence 2.
    const QString uid = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000001");
    QTemporaryDir origem;
    ASSERT_TRUE(origem.isValid());
    const QStringList fatias = FantasmaPaciente{}.gravar(origem.path());
    ASSERT_FALSE(fatias.isEmpty());
    for (const QString& f : fatias) {
        QFile arquivo(f);
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        a.nuvem.adicionarArquivo(uid, QStringLiteral("00"), QFileInfo(f).fileName(), arquivo.readAll());
    }
    a.cfg->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"), a.nuvem.baseArmazenamento(), false);
    const QString pasta = pastaDicomPadrao() + QStringLiteral("/arquivos/00");
    QDir(pasta).removeRecursively();

    QUZ3dView j;
    j.show();
    j.ui->actionOzraCloud->trigger();
    QPointer<CfrmProcessosWorkstation> w = aberta();
    ASSERT_TRUE(w);
    ASSERT_TRUE(entrar(w, QStringLiteral("dentista@clinica.test"), QStringLiteral("senha-dentista"), false));
    ASSERT_TRUE(nuvemLogada());
    auto* grade = w->findChild<QTableWidget*>(QStringLiteral("grdProcessos"));
    ASSERT_TRUE(grade && grade->item(1, 1));
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualItemRect(grade->item(1, 1)).center());
    ASSERT_EQ(w->uidAtendimentoAtual(), uid);
    ASSERT_TRUE(cardDaPasta(w, QStringLiteral("00")));

    // The click: the series downloads, then opens as the window's study.
    QTest::mouseClick(cardDaPasta(w, QStringLiteral("00")), Qt::LeftButton);
    esperarAte([&] { return j.estudo() && j.estudo()->caso && j.estudo()->caso->seqAtend == 2; }, 60000);
    ASSERT_TRUE(j.estudo());
    for (const QString& f : fatias) EXPECT_TRUE(QFileInfo::exists(pasta + QLatin1Char('/') + QFileInfo(f).fileName()));
    EXPECT_EQ(pedidosArmazenamento(a.nuvem), fatias.size());
    const RegistroCaso* caso = j.casoAberto();
    ASSERT_TRUE(caso);
    EXPECT_EQ(caso->seqAtend, 2);
    EXPECT_STREQ(caso->idclinica, "7");
    EXPECT_EQ(QString::fromLatin1(caso->uuid), uid);
    EXPECT_EQ(w->uidUltimoCasoAberto(), uid);
    // The saved case file holds them at their record offsets.
    QFile cef(QDir(j.estudo()->pastaCaso).filePath(QStringLiteral("paciente.cef")));
    ASSERT_TRUE(cef.open(QIODevice::ReadOnly)) << cef.fileName().toStdString();
    const QByteArray bytes = cef.readAll();
    ASSERT_GE(bytes.size(), 640);
    qint32 seq = 0;
    std::memcpy(&seq, bytes.constData() + 56 + 228, sizeof seq);
    EXPECT_EQ(seq, 2);
    EXPECT_EQ(QByteArray(bytes.constData() + 56 + 372), QByteArray("7"));
    EXPECT_EQ(QByteArray(bytes.constData() + 56 + 381), uid.toLatin1());
    EXPECT_FALSE(w->bancoVolumes().caminhoVolume(uid).value(QStringLiteral("00")).isEmpty());

    // Again: the files are here, nothing is downloaded, the study opens.
    CVolumeCTR* primeiro = j.estudo();
    QTest::mouseClick(cardDaPasta(w, QStringLiteral("00")), Qt::LeftButton);
    esperarAte([&] { return j.estudo() && j.estudo() != primeiro; }, 60000);
    EXPECT_NE(j.estudo(), primeiro);
    ASSERT_TRUE(j.casoAberto());
    EXPECT_EQ(QString::fromLatin1(j.casoAberto()->uuid), uid);
    EXPECT_EQ(pedidosArmazenamento(a.nuvem), fatias.size());
    delete w.data();
    QDir(pastaDicomPadrao() + QStringLiteral("/arquivos")).removeRecursively();
    a.cfg->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"), QString(), false);
    ozra::plataforma::CGuardaDicom::definirCaminhoSonda(QString());
}

TEST(NuvemJanela, TheViewersSendButtonPutsTheOpenCaseIntoItsAppointmentAndASecondSendSendsNothingNew) {
    JanelaFantasma w;
    // The chat panel's own tick stays away: only the send makes it evaluate.
    temposNuvem().recheckChatMs = 600000;
    w.j.findChild<CChatWidget*>(QStringLiteral("chatWidget"))
        ->findChild<QTimer*>(QStringLiteral("timerRecheckChat"))
        ->setInterval(600000);
    ConfiancaCertificadoTeste confianca;
    ServidorNuvemTeste nuvem;
    nuvem.carregarExemplo();
    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoNuvem"), nuvem.base(), false);
    configuracaoGlobal()->gravarValor(QStringLiteral("AutoSave"), QStringLiteral("N"), false);
    QFile::remove(caminhoLoginNuvem());
    nuvemLogada() = false;
    loginAutomaticoNuvemPendente() = false;
    sessaoNuvem() = {};
    // The phantom study's folder, with its processed volume; its case is
    // linked to the example's first appointment.
    const QString uid = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000000");
    QTemporaryDir pasta;
    for (const auto& [nome, tamanho] : QList<QPair<QString, int>>{{"volume-0.dfx", 64}, {"IM1.dcm", 32}}) {
        QFile f(QDir(pasta.path()).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(tamanho, 'v'));
    }
    RegistroCaso caso{};
    std::strncpy(caso.uuid, uid.toLatin1().constData(), sizeof caso.uuid - 1);
    caso.seqAtend = 1;
    w.f->estudo->caso = &caso;
    w.f->estudo->pastaEstudo = pasta.path();
    w.j.ui->btnEnviarCloud->setEnabled(true);
    const QByteArray rota = "/api/v1/Storage/Upload/" + uid.toLatin1() + "/00/dcm";

    // Before sign-in the send waits; the sign-in runs it.
    QTest::mouseClick(w.j.ui->btnEnviarCloud, Qt::LeftButton);
    QPointer<CfrmProcessosWorkstation> ws = aberta();
    ASSERT_TRUE(ws);
    ASSERT_TRUE(entrar(ws, QStringLiteral("dentista@clinica.test"), QStringLiteral("senha-dentista"), false));
    ASSERT_FALSE(w.r.roteiro.mostradas.isEmpty());
    EXPECT_EQ(w.r.roteiro.mostradas.last().texto, QStringLiteral("Atendimento atualizado com sucesso (#1)."));
    EXPECT_EQ(nuvem.pedidos(rota).size(), 1);
    // The send prepared the viewer's chat panel for the linked case: it
    // evaluated at once and shows the appointment's conversation.
    auto* chat = w.j.findChild<CChatWidget*>(QStringLiteral("chatWidget"));
    ASSERT_TRUE(chat && chat->temWorkstation());
    EXPECT_EQ(chat->paginaAtual(), chat->paginaConversa());
    EXPECT_EQ(chat->uidAtual(), uid);
    EXPECT_EQ(nuvem.pedidos("/api/v1/Atendimento/PostTemAcesso").size(), 1);

    // The appointment's DICOM tab lists the files.
    ws->abrirTelaPaciente(uid, 7, 1, QStringLiteral("Carla Mendes 1"), QString(), false);
    QStringList nomes;
    for (const SArquivoNuvem& a : ws->arquivosPaciente())
        if (a.pasta == QLatin1String("00")) nomes << a.nome;
    nomes.sort();
    EXPECT_EQ(nomes, (QStringList{"IM1.dcm", "volume-0.dfx", "volume.txt"}));

    // A second send: the same message, nothing new sent.
    const int mensagens = w.r.roteiro.mostradas.size();
    QTest::mouseClick(w.j.ui->btnEnviarCloud, Qt::LeftButton);
    EXPECT_EQ(w.r.roteiro.mostradas.size(), mensagens + 1);
    EXPECT_EQ(w.r.roteiro.mostradas.last().texto, QStringLiteral("Atendimento atualizado com sucesso (#1)."));
    EXPECT_EQ(nuvem.pedidos(rota).size(), 1);

    delete ws.data();
    w.f->estudo->caso = nullptr;
    temposNuvem() = TemposNuvem{};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The 3D pane's cloud tool with a study whose case record carries an
// appointment's uid: the workstation opens, and its sign-in lands on that
// appointment's patient screen instead of the list.
TEST(NuvemJanela, TheCloudToolWithALinkedStudySignsInOntoItsAppointmentsPatientScreen) {
    JanelaFantasma w;
    ConfiancaCertificadoTeste confianca;
    ServidorNuvemTeste nuvem;
    RegistroCaso caso{};
    const QString uid = vincularAoQuintoAtendimento(nuvem, caso, *w.f);

    auto* ferramenta = w.j.findChild<QToolButton*>(QStringLiteral("btnFerramenta_ozra-cloud"));
    ASSERT_TRUE(ferramenta);
    ferramenta->click();
    QPointer<CfrmProcessosWorkstation> ws = aberta();
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws->telaAtual(), CfrmProcessosWorkstation::Tela::Login);
    ASSERT_TRUE(entrar(ws, QStringLiteral("dentista@clinica.test"), QStringLiteral("senha-dentista"), false));
    ASSERT_TRUE(nuvemLogada());
    EXPECT_EQ(ws->telaAtual(), CfrmProcessosWorkstation::Tela::Paciente);
    EXPECT_EQ(ws->uidAtendimentoAtual(), uid);
    EXPECT_EQ(ws->findChild<QLabel*>(QStringLiteral("lblTituloPaciente"))->text(), "Gabriela Dias 5");
    EXPECT_EQ(ws->findChild<QLabel*>(QStringLiteral("lblSubtituloPaciente"))->text(),
              QString::fromUtf8("Clínica Sorriso   #") + uid);
    QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud"));
    EXPECT_TRUE(ws->grab().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud/atendimento-do-caso-aberto.png")));

    delete ws.data();
    w.f->estudo->caso = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// From the viewer, end to end over TLS: the Chat tab of the linked
// appointment attaches a PDF through the File entry and the joined capture
// of the panes through the Windows entry, and sends both as one message;
// the cloud stores both and the thread draws their cards.
TEST(NuvemJanela, TheChatSendsAPdfAndTheJoinedCaptureOfTheViewersPanes) {
    JanelaFantasma w;
    ConfiancaCertificadoTeste confianca;
    ServidorNuvemTeste nuvem;
    RegistroCaso caso{};
    const QString uid = vincularAoQuintoAtendimento(nuvem, caso, *w.f);
    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"), nuvem.baseArmazenamento(), false);

    QPointer<CfrmProcessosWorkstation> ws;
    ASSERT_NO_FATAL_FAILURE(abrirChatDoCaso(w, uid, &ws));

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("laudo.pdf"));
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n%%EOF\n");
    }
    auto* anexar = ws->findChild<QPushButton*>(QStringLiteral("btnAnexarChat"));
    ASSERT_TRUE(anexar);
    const auto escolher = [&](const char* acao) {
        const QString nome = QLatin1String(acao);
        w.r.roteiro.responderMenu([nome](QMenu* m) { return m->findChild<QAction*>(nome); });
    };
    escolher("acaoAnexarArquivoChat");
    w.r.roteiro.responderArquivos({pdf});
    QTest::mouseClick(anexar, Qt::LeftButton);
    escolher("acaoAnexarJanelasChat");
    QTest::mouseClick(anexar, Qt::LeftButton);
    const QStringList pendentes = ws->anexosPendentesChat();
    ASSERT_EQ(pendentes.size(), 2) << "the PDF and the capture";
    EXPECT_EQ(pendentes[0], pdf);
    EXPECT_TRUE(pendentes[1].endsWith(QLatin1String(".jpg")));
    const QImage captura(pendentes[1]);
    EXPECT_FALSE(captura.isNull()) << "the joined capture is a picture";

    QTest::mouseClick(ws->findChild<QPushButton*>(QStringLiteral("btnEnviarChat")), Qt::LeftButton);
    EXPECT_TRUE(ws->anexosPendentesChat().isEmpty());
    const QStringList guardados = nuvem.arquivos(uid, QStringLiteral("chat"));
    ASSERT_EQ(guardados.size(), 2);
    EXPECT_EQ(guardados[0], "laudo.pdf");
    EXPECT_EQ(guardados[1], QFileInfo(pendentes[1]).fileName());
    esperarAte([&] { return ws->findChildren<QFrame*>(QStringLiteral("cardAnexoChatPaciente")).size() >= 2; }, 5000);
    EXPECT_EQ(ws->findChildren<QFrame*>(QStringLiteral("cardAnexoChatPaciente")).size(), 2);
    EXPECT_NE(ws->findChild<QLabel*>(QStringLiteral("miniaturaAnexoChatPaciente")), nullptr);
    QCoreApplication::processEvents();
    QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud"));
    EXPECT_TRUE(ws->grab().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud/chat-viewer-capture-sent.png")));

    delete ws.data();
    w.f->estudo->caso = nullptr;
    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"), QString(), false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

/// The main window over a phantom study with the test cloud, signed out.
struct PainelNuvem {
    JanelaFantasma w;
    ConfiancaCertificadoTeste confianca;
    ServidorNuvemTeste nuvem;
    RegistroCaso caso{};
    CChatWidget* chat = nullptr;
    explicit PainelNuvem(const char* idioma = "pt-BR") : w({}, idioma) {
        nuvem.carregarExemplo();
        nuvem.adicionarConta({QStringLiteral("segundo@clinica.test"), QStringLiteral("senha-segundo"),
                              QStringLiteral("A"), QStringLiteral("Dr. Segundo"), QString()});
        configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoNuvem"), nuvem.base(), false);
        QFile::remove(caminhoLoginNuvem());
        nuvemLogada() = false;
        loginAutomaticoNuvemPendente() = false;
        sessaoNuvem() = {};
        temposNuvem() = TemposNuvem{};
        temposNuvem().requisicaoMs = 4000;
        temposNuvem().recheckChatMs = 600000;  // the tests evaluate by hand
        temposNuvem().pollChatMs = 600000;
        temposNuvem().notificacoesMs = 600000;
        temposNuvem().reconexaoMs = 600000;
        chat = w.j.findChild<CChatWidget*>(QStringLiteral("chatWidget"));
        if (chat) timer()->setInterval(temposNuvem().recheckChatMs);
        w.f->estudo->caso = nullptr;
    }
    QTimer* timer() const { return chat->findChild<QTimer*>(QStringLiteral("timerRecheckChat")); }
    ~PainelNuvem() {
        delete workstationAtual();
        w.f->estudo->caso = nullptr;
        temposNuvem() = TemposNuvem{};
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void vincular(const QString& uid) {
        caso = RegistroCaso{};
        std::strncpy(caso.uuid, uid.toLatin1().constData(), sizeof caso.uuid - 1);
        std::strncpy(caso.idclinica, "7", sizeof caso.idclinica - 1);
        std::strncpy(caso.paciente, "Carla Mendes", sizeof caso.paciente - 1);
        caso.seqAtend = 1;
        w.f->estudo->caso = &caso;
    }
    /// Clicks the main window's "tabChat" tab (away first when current).
    void clicarAbaChat() {
        QTabWidget* abas = w.j.ui->tabWidget;
        auto* barra = abas->findChild<QTabBar*>();
        const int indice = abas->indexOf(w.j.ui->tabChat);
        if (abas->currentIndex() == indice) abas->setCurrentIndex(indice == 0 ? 1 : 0);
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(indice).center());
        ASSERT_EQ(abas->currentWidget(), w.j.ui->tabChat);
    }
    int acessos() const { return nuvem.pedidos("/api/v1/Atendimento/PostTemAcesso").size(); }
};

}  // namespace

TEST(NuvemJanela, TheChatTabShowsLoginMessagesOrTheLinkedConversationAndAsksAccessOncePerAccountAndUid) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    PainelNuvem p;
    ASSERT_TRUE(p.chat);
    temposNuvem().novaConsultaAcessoMs = 300;
    const QString uid = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000000");
    p.vincular(uid);
    // Signed out: the login page, whose button opens the workstation.
    p.clicarAbaChat();
    EXPECT_EQ(p.chat->paginaAtual(), p.chat->paginaLogin());
    QTest::mouseClick(p.chat->findChild<QPushButton*>(QStringLiteral("btnLoginChat")), Qt::LeftButton);
    QPointer<CfrmProcessosWorkstation> ws = aberta();
    ASSERT_TRUE(ws);
    // Signed in without "remember": nothing stored, the session serves.
    ASSERT_TRUE(entrar(ws, QStringLiteral("dentista@clinica.test"), QStringLiteral("senha-dentista"), false));
    ASSERT_TRUE(nuvemLogada());
    EXPECT_TRUE(CLoginNuvem(QStringLiteral("Config")).senha.isEmpty());

    // The three messages.
    p.w.f->estudo->caso = nullptr;
    p.clicarAbaChat();
    EXPECT_EQ(p.chat->paginaAtual(), p.chat->paginaMensagem());
    EXPECT_EQ(p.chat->textoMensagem(), "Abra um exame para ver a conversa do atendimento correspondente.");
    p.vincular(QString());
    p.clicarAbaChat();
    EXPECT_EQ(p.chat->textoMensagem(),
              QString::fromUtf8("Este exame ainda não está vinculado a um atendimento do Ozra Cloud."));
    const QString negado = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000003");
    p.nuvem.negarAcesso(QStringLiteral("dentista@clinica.test"), negado);
    p.vincular(negado);
    p.clicarAbaChat();
    EXPECT_EQ(p.chat->textoMensagem(),
              QString::fromUtf8("Sua conta não tem acesso ao atendimento do Ozra Cloud vinculado a este exame."));
    EXPECT_EQ(p.acessos(), 1);
    for (int i = 0; i < 3; ++i) p.chat->atualizarEstado();
    EXPECT_EQ(p.acessos(), 1) << "a definite answer is kept for the account and uid";

    // With access: the conversation is embedded.
    p.vincular(uid);
    p.clicarAbaChat();
    ASSERT_EQ(p.chat->paginaAtual(), p.chat->paginaConversa());
    EXPECT_EQ(p.chat->uidAtual(), uid);
    EXPECT_TRUE(p.chat->paginaConversa()->findChild<QWidget*>(QStringLiteral("abaChatPaciente")));
    ASSERT_TRUE(p.chat->workstation());
    EXPECT_EQ(p.chat->workstation()->uidAtendimentoAtual(), uid);
    EXPECT_EQ(p.acessos(), 2);
    p.chat->atualizarEstado();
    EXPECT_EQ(p.acessos(), 2);
    p.w.j.resize(1400, 900);
    QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud"));
    EXPECT_TRUE(
        p.w.j.ui->tabChat->grab().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud/chat-visualizador-pt.png")));

    // A request without an answer is asked again after the pause only.
    const QString falho = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000005");
    p.nuvem.falhar("/api/v1/Atendimento/PostTemAcesso", FalhaNuvem::Erro500Message, QStringLiteral("fora"));
    p.vincular(falho);
    p.chat->atualizarEstado();
    EXPECT_EQ(p.chat->paginaAtual(), p.chat->paginaMensagem());
    const int depoisFalha = p.acessos();
    p.chat->atualizarEstado();
    EXPECT_EQ(p.acessos(), depoisFalha);
    QTest::qWait(350);
    p.nuvem.falhar("/api/v1/Atendimento/PostTemAcesso", FalhaNuvem::Nenhuma);
    p.chat->atualizarEstado();
    EXPECT_EQ(p.acessos(), depoisFalha + 1);
    EXPECT_EQ(p.chat->paginaAtual(), p.chat->paginaConversa());

    // Another account signed in: asked again, its conversation shown.
    QTest::mouseClick(ws->findChild<QPushButton*>(QStringLiteral("btnSairLista")), Qt::LeftButton);
    // A logout in the workstation shows the login page within one evaluation.
    p.chat->atualizarEstado();
    EXPECT_EQ(p.chat->paginaAtual(), p.chat->paginaLogin());
    EXPECT_TRUE(p.chat->workstation()->findChild<QLineEdit*>(QStringLiteral("txtSenha"))->text().isEmpty())
        << "the background window logged out too";
    ASSERT_TRUE(entrar(ws, QStringLiteral("segundo@clinica.test"), QStringLiteral("senha-segundo"), false));
    const int antesConta = p.acessos();
    p.chat->atualizarEstado();
    EXPECT_EQ(p.acessos(), antesConta + 1);
    EXPECT_EQ(p.chat->paginaAtual(), p.chat->paginaConversa());
    EXPECT_EQ(p.chat->workstation()->emailLogado(), "segundo@clinica.test");
    delete ws.data();
}

TEST(NuvemJanela, ASlowAccessAnswerWithTicksMeanwhileSendsOneRequest) {
    PainelNuvem p;
    p.vincular(QStringLiteral("6f1c2b3a-0000-4000-8000-000000000000"));
    nuvemLogada() = true;
    sessaoNuvem() = {QStringLiteral("dentista@clinica.test"), QStringLiteral("senha-dentista")};
    p.nuvem.falhar("/api/v1/Atendimento/PostTemAcesso", FalhaNuvem::Lento, QStringLiteral("900"));
    temposNuvem().recheckChatMs = 40;
    p.timer()->setInterval(40);
    p.chat->atualizarEstado();  // waits ~0.9 s; the panel's timer ticks meanwhile
    EXPECT_EQ(p.acessos(), 1);
    EXPECT_EQ(p.chat->paginaAtual(), p.chat->paginaConversa()) << "after a sign-in without a stored password";
    QTest::qWait(200);
    EXPECT_EQ(p.acessos(), 1);
    temposNuvem().recheckChatMs = 600000;
    nuvemLogada() = false;
    sessaoNuvem() = {};
}

// Whether the open case is the appointment on screen's, by the Study
// Instance UID of the open folder's DICOM file against the one of the
// appointment's first stored DICOM file, fetched once through the DICOM
// guard; a record's link answers without a request.
TEST(NuvemJanela, TheOpenCaseBelongsToTheAppointmentOnScreenByItsStudyInstanceUid) {
    PainelNuvem p;
    ozra::plataforma::CGuardaDicom::definirCaminhoSonda(caminhoSondaDicom());
    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"), p.nuvem.baseArmazenamento(), false);
    const QString mesmo = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000001");
    const QString outro = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000002");
    const QString semDicom = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000003");
    QTemporaryDir pasta;
    const QString local = QDir(pasta.path()).filePath(QStringLiteral("IM1.dcm"));
    ASSERT_TRUE(
        FabricaDicom::tomografia("1.2.826.0.1.5", 1).campo(0x0020, 0x000D, "UI", "1.2.826.0.1.77").gravar(local));
    const auto arquivoNuvem = [](const QByteArray& estudo) {
        QTemporaryDir d;
        const QString f = QDir(d.path()).filePath(QStringLiteral("x.dcm"));
        EXPECT_TRUE(FabricaDicom::tomografia("1.2.826.0.1.6", 1).campo(0x0020, 0x000D, "UI", estudo).gravar(f));
        QFile a(f);
        EXPECT_TRUE(a.open(QIODevice::ReadOnly));
        return a.readAll();
    };
    p.nuvem.adicionarArquivo(mesmo, QStringLiteral("img"), QStringLiteral("foto.png"), "png");
    p.nuvem.adicionarArquivo(mesmo, QStringLiteral("00"), QStringLiteral("IM9.dcm"), arquivoNuvem("1.2.826.0.1.77"));
    p.nuvem.adicionarArquivo(outro, QStringLiteral("00"), QStringLiteral("IM9.dcm"), arquivoNuvem("1.2.826.0.1.99"));
    p.nuvem.adicionarArquivo(semDicom, QStringLiteral("img"), QStringLiteral("foto.png"), "png");
    p.vincular(QString());
    p.w.f->estudo->pastaEstudo = pasta.path();

    p.w.j.ui->actionOzraCloud->trigger();
    QPointer<CfrmProcessosWorkstation> ws = aberta();
    ASSERT_TRUE(ws);
    ASSERT_TRUE(entrar(ws, QStringLiteral("dentista@clinica.test"), QStringLiteral("senha-dentista"), false));
    const auto listas = [&](const QString& uid) {
        return p.nuvem.pedidos(("/api/v1/Storage/Lista/" + uid).toLatin1()).size();
    };
    struct Caso {
        QString uid;
        bool pertence;
    } casos[] = {{mesmo, true}, {outro, false}, {semDicom, false}};
    for (const Caso& c : casos) {
        ws->abrirTelaPaciente(c.uid, 7, 2, QStringLiteral("Paciente"), QString(), false);
        const int antes = listas(c.uid);
        EXPECT_EQ(ws->casoAbertoPertenceAoAtendimento(), c.pertence) << c.uid.toStdString();
        EXPECT_EQ(listas(c.uid), antes + 1) << "one storage list to find the file";
        EXPECT_EQ(ws->casoAbertoPertenceAoAtendimento(), c.pertence);
        EXPECT_EQ(listas(c.uid), antes + (c.uid == semDicom ? 2 : 1)) << "a found UID is kept";
    }
    QString lido;
    EXPECT_TRUE(ws->obterStudyInstanceUidNuvem(mesmo, &lido));
    EXPECT_EQ(lido, "1.2.826.0.1.77");
    EXPECT_FALSE(ws->obterStudyInstanceUidNuvem(QString(), &lido));
    // The record's own link answers at once.
    p.vincular(semDicom);
    const int antes = listas(semDicom);
    EXPECT_TRUE(ws->casoAbertoPertenceAoAtendimento());
    EXPECT_EQ(listas(semDicom), antes);
    delete ws.data();
    QDir(pastaDicomPadrao() + QStringLiteral("/arquivos")).removeRecursively();
    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"), QString(), false);
    ozra::plataforma::CGuardaDicom::definirCaminhoSonda(QString());
}

// End to end over TLS: a case linked to an appointment shows its
// conversation in the viewer's chat tab; a message posted by another user
// raises the bell's count on the list; the appointment shared with a second
// user is listed for that user as "Compartilhado", with the share on the
// bell.
TEST(NuvemJanela, ALinkedCasesConversationInTheViewerTheBellAndASharedAppointment) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    PainelNuvem p;
    const QString uid = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000000");
    const QString segundo = QStringLiteral("segundo@clinica.test");
    p.nuvem.publicarMensagemChat(uid, segundo, QStringLiteral("Bom dia"), QStringLiteral("2026-12-28T09:00:00"), false);
    p.vincular(uid);
    p.w.j.ui->actionOzraCloud->trigger();
    QPointer<CfrmProcessosWorkstation> ws = aberta();
    ASSERT_TRUE(ws);
    ASSERT_TRUE(entrar(ws, QStringLiteral("dentista@clinica.test"), QStringLiteral("senha-dentista"), false));
    ASSERT_EQ(ws->telaAtual(), CfrmProcessosWorkstation::Tela::Lista);

    p.clicarAbaChat();
    ASSERT_EQ(p.chat->paginaAtual(), p.chat->paginaConversa());
    CfrmProcessosWorkstation* fundo = p.chat->workstation();
    esperarAte([&] { return fundo->conversaChatPaciente().carregada; }, 5000);
    ASSERT_EQ(fundo->conversaChatPaciente().mensagens.size(), 1);
    EXPECT_EQ(fundo->conversaChatPaciente().mensagens.first().texto, "Bom dia");

    // Another exam is opened (the viewer's conversation is left, as seen);
    // then another user writes: the push socket asks, the bell counts it.
    p.vincular(QString());
    p.chat->atualizarEstado();
    ASSERT_EQ(p.chat->paginaAtual(), p.chat->paginaMensagem());
    esperarAte([&] { return ws->notificacoesConectadas(); }, 5000);
    ASSERT_TRUE(ws->notificacoesConectadas());
    auto* badge = ws->findChild<QLabel*>(QStringLiteral("badgeNotificacoes"));
    // The first message was seen in the viewer: the list's query finds none.
    esperarAte([&] { return !ws->buscandoNotificacoes(); }, 5000);
    ws->buscarNotificacoesNaoLidas();
    esperarAte([&] { return !ws->buscandoNotificacoes(); }, 5000);
    EXPECT_FALSE(badge->isVisible());
    const qint64 id = p.nuvem.publicarMensagemChat(uid, segundo, QStringLiteral("Pode revisar?"));
    esperarAte([&] { return badge->isVisible(); }, 5000);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->text(), "1");
    EXPECT_EQ(ws->naoLidasPorUid().value(uid), 1) << "the row's badge reads it";
    ASSERT_EQ(ws->notificacoes().size(), 1);
    EXPECT_EQ(ws->notificacoes().first().maiorIdMsg, id);

    // Shared with the second user from the row's context menu.
    auto* grade = ws->findChild<QTableWidget*>(QStringLiteral("grdProcessos"));
    ASSERT_TRUE(grade && grade->item(0, 3));
    ASSERT_EQ(grade->item(0, 3)->data(Qt::StatusTipRole).toString(), uid);
    p.w.r.roteiro.responderMenu(
        [](QMenu* menu) -> QAction* { return menu->findChild<QAction*>(QStringLiteral("actionCompartilharAcesso")); });
    p.w.r.roteiro.responderDialogo([](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("txtBuscaUsuario"))->setText(QStringLiteral("segundo"));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnBuscarUsuario")), Qt::LeftButton);
        auto* lista = d->findChild<QListWidget*>(QStringLiteral("listaUsuariosEncontrados"));
        if (lista->count() == 1) lista->setCurrentRow(0);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnAdicionarAcesso")), Qt::LeftButton);
        return 0;
    });
    const QPoint pt = grade->visualItemRect(grade->item(0, 1)).center();
    QContextMenuEvent clique(QContextMenuEvent::Mouse, pt, grade->viewport()->mapToGlobal(pt));
    QApplication::sendEvent(grade->viewport(), &clique);
    EXPECT_EQ(p.nuvem.compartilhamentos(uid), 1);

    // The second user signs in: the row says "Compartilhado" and the bell
    // holds the share.
    QTest::mouseClick(ws->findChild<QPushButton*>(QStringLiteral("btnSairLista")), Qt::LeftButton);
    ASSERT_TRUE(entrar(ws, segundo, QStringLiteral("senha-segundo"), false));
    ASSERT_EQ(ws->telaAtual(), CfrmProcessosWorkstation::Tela::Lista);
    esperarAte([&] { return !ws->buscandoNotificacoes() && !ws->notificacoes().isEmpty(); }, 5000);
    grade = ws->findChild<QTableWidget*>(QStringLiteral("grdProcessos"));
    ASSERT_TRUE(grade && grade->item(0, 6));
    EXPECT_EQ(grade->item(0, 6)->text(), "Compartilhado");
    EXPECT_NE(grade->item(1, 6)->text(), "Compartilhado");
    bool compartilhada = false;
    for (const SNotificacaoAtendimento& n : ws->notificacoes())
        compartilhada |= n.compartilhamento && n.uid == uid && n.compartilhadoPor == "Dra. Ana Souza";
    EXPECT_TRUE(compartilhada);
    delete ws.data();
}

// The viewer's chat tab with the linked appointment's conversation, in
// English (the Portuguese one is written by the chat tab's test).
TEST(NuvemJanela, ScreenshotOfTheViewersChatTabInEnglish) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    PainelNuvem p("en-US");
    const QString uid = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000000");
    p.nuvem.publicarMensagemChat(uid, QStringLiteral("segundo@clinica.test"), QStringLiteral("Good morning"),
                                 QStringLiteral("2026-12-28T09:00:00"), false);
    p.vincular(uid);
    nuvemLogada() = true;
    sessaoNuvem() = {QStringLiteral("dentista@clinica.test"), QStringLiteral("senha-dentista")};
    p.clicarAbaChat();
    ASSERT_EQ(p.chat->paginaAtual(), p.chat->paginaConversa());
    esperarAte([&] { return p.chat->workstation()->conversaChatPaciente().carregada; }, 5000);
    QTest::qWait(100);
    const QImage imagem = p.w.j.ui->tabChat->grab().toImage();
    EXPECT_FALSE(imagem.isNull());
    QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud"));
    EXPECT_TRUE(imagem.save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud/chat-visualizador-en.png")));
    nuvemLogada() = false;
    sessaoNuvem() = {};
}

namespace {

/// The display profile's bytes as its file holds them.
QByteArray bytesPerfil(PerfilDisplay& perfil, const QTemporaryDir& pasta) {
    const QString c = QDir(pasta.path()).filePath(QStringLiteral("perfil.shw"));
    QFile::remove(c);
    EXPECT_TRUE(perfil.salvar(c));
    QFile f(c);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

QByteArray lerTudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// The chat's "Position" over a phantom study, against the test cloud over
// TLS: the payload carries the view state, the joined 3D filter, whether the
// Solumbra view is open and the uploaded picture of the panes; its bubble
// shows the picture, and "Apply", after the views were moved, brings the
// 3D camera and the cuts back, writes the filter into the study folder and
// leaves the display profile as it was. Hostile filter names install
// nothing and leave the case file whole; a twin name in another case adds
// nothing; text that is not JSON gives the error box; a study of another
// appointment is sent only after a Yes, No being the default.
TEST(NuvemJanela, TheChatSharesTheViewingPositionAndApplyBringsItBack) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    JanelaFantasma w;
    ConfiancaCertificadoTeste confianca;
    ServidorNuvemTeste nuvem;
    RegistroCaso caso{};
    const QString uid = vincularAoQuintoAtendimento(nuvem, caso, *w.f);
    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"), nuvem.baseArmazenamento(), false);
    QTemporaryDir pastaEstudo;
    QTemporaryDir pastaPerfil;
    CVolumeCTR* estudo = w.f->estudo.get();
    estudo->pastaEstudo = estudo->pastaCaso = pastaEstudo.path();
    const QString arquivoCaso = QDir(pastaEstudo.path()).filePath(QStringLiteral("paciente.cef"));
    const QByteArray bytesCaso = QByteArray("versao5") + QByteArray(600, 'c');
    {
        QFile f(arquivoCaso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytesCaso);
    }

    QPointer<CfrmProcessosWorkstation> ws;
    ASSERT_NO_FATAL_FAILURE(abrirChatDoCaso(w, uid, &ws));
    const bool pollAntes = ws->timerPollChat()->isActive();

    // The bone filter as the 3D view's one layer, as the filter editor
    // leaves it.
    {
        auto osso = std::make_unique<Filtro>();
        ASSERT_TRUE(osso->carregarTextoBruto(configuracaoGlobal()->pastaDados + "osso.flt"));
        w.f->vista->usarCopiaUnica(std::move(osso));
    }
    // The sender's state, then the position sent from the attach menu.
    CPosicao enviado;
    estudo->capturarEstado(&enviado);
    w.r.roteiro.responderMenu([](QMenu* m) { return m->findChild<QAction*>(QStringLiteral("acaoAnexarPosicaoChat")); });
    QTest::mouseClick(ws->findChild<QPushButton*>(QStringLiteral("btnAnexarChat")), Qt::LeftButton);
    const QList<PedidoHttp> posts = nuvem.pedidos("/api/v1/Chat/PostEnviaPosicaoGrupo");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(nuvem.pedidos(("/api/v1/Chat/PostUploadImagemPosicao/" + uid).toLatin1()).size(), 1);
    EXPECT_EQ(nuvem.arquivos(uid, QStringLiteral("posicao")).size(), 1) << "the picture of the panes";
    const QJsonObject pedido = QJsonDocument::fromJson(posts[0].corpo).object();
    EXPECT_EQ(pedido.value("uid").toString(), uid);
    EXPECT_EQ(pedido.value("email").toString(), "dentista@clinica.test");
    const QJsonObject carga = QJsonDocument::fromJson(pedido.value("posicaoJson").toString().toUtf8()).object();
    EXPECT_TRUE(carga.value("posicao").isObject());
    EXPECT_TRUE(carga.value("filtro3d").isObject()) << "the phantom's 3D view has its bone filter";
    EXPECT_FALSE(carga.value("filtro3d").toObject().value("color").toArray().isEmpty());
    ASSERT_TRUE(carga.contains("solumbraAberto"));
    EXPECT_FALSE(carga.value("solumbraAberto").toBool());
    EXPECT_TRUE(carga.value("imagemUrl").toString().startsWith(nuvem.baseArmazenamento() + "/arquivos/"));
    EXPECT_EQ(ws->timerPollChat()->isActive(), pollAntes) << "the poll resumes after the send";
    const QString nomeFiltro =
        QString::fromLatin1(carga.value("posicao").toObject().value("filtro3d").toString().toLatin1()).trimmed();
    ASSERT_TRUE(nomeFiltro.endsWith(".f3d")) << nomeFiltro.toStdString();

    // The bubble, with its picture, drawn by the reload.
    esperarAte([&] { return !ws->findChildren<QFrame*>(QStringLiteral("bolhaPosicaoChatPaciente")).isEmpty(); }, 5000);
    auto* bolha = ws->findChild<QFrame*>(QStringLiteral("bolhaPosicaoChatPaciente"));
    ASSERT_NE(bolha, nullptr);
    auto* imagem = bolha->findChild<QLabel*>(QStringLiteral("imagemPosicaoChatPaciente"));
    ASSERT_NE(imagem, nullptr);
    EXPECT_EQ(imagem->property("urlImagemPosicaoChatPaciente").toString(), carga.value("imagemUrl").toString());
    EXPECT_EQ(bolha->findChild<QLabel*>(QStringLiteral("legendaPosicaoChatPaciente"))->text(),
              QString::fromUtf8("Posição de visualização compartilhada"));
    EXPECT_TRUE(esperarAte([&] { return imagem->pixmap() && !imagem->pixmap()->isNull(); }, 5000))
        << "the bubble's picture arrives";
    QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud"));
    EXPECT_TRUE(bolha->grab().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud/chat-position-bubble-pt.png")));

    // The views moved, the filter file gone, the profile changed here.
    vtkCamera* camera = w.f->vista->renderizador->GetActiveCamera();
    camera->Azimuth(50);
    camera->Elevation(20);
    const double* e = w.f->imagem->GetSpacing();
    w.f->cortes->moverCortes(20 * e[0], 40 * e[1], 30 * e[2]);
    QFile::remove(QDir(pastaEstudo.path()).filePath(nomeFiltro));
    for (auto it = estudo->filtros3d.begin(); it != estudo->filtros3d.end();)
        it = (*it)->nome.compare(nomeFiltro, Qt::CaseInsensitive) == 0 ? estudo->filtros3d.erase(it) : it + 1;
    estudo->perfilDisplay->regua = !estudo->perfilDisplay->regua;
    const QByteArray perfilAntes = bytesPerfil(*estudo->perfilDisplay, pastaPerfil);
    const auto contarFiltro = [&](const QString& nome) {
        int n = 0;
        for (const auto& f : estudo->filtros3d) n += f->nome.compare(nome, Qt::CaseInsensitive) == 0;
        return n;
    };

    QTest::mouseClick(bolha->findChild<QPushButton*>(QStringLiteral("btnAplicarPosicaoChat")), Qt::LeftButton);
    esperarAte([&] { return contarFiltro(nomeFiltro) > 0; }, 5000);
    ASSERT_EQ(contarFiltro(nomeFiltro), 1);
    EXPECT_TRUE(QFileInfo(QDir(pastaEstudo.path()).filePath(nomeFiltro)).isFile()) << "the filter in the study folder";
    CPosicao aplicado;
    estudo->capturarEstado(&aplicado);
    conferirPosicao(aplicado, enviado);
    EXPECT_EQ(bytesPerfil(*estudo->perfilDisplay, pastaPerfil), perfilAntes) << "the display profile stays";
    EXPECT_TRUE(ws->findChildren<QDialog*>(QStringLiteral("dialogoProgressoChat")).isEmpty() ||
                !ws->findChild<QDialog*>(QStringLiteral("dialogoProgressoChat"))->isVisible())
        << "without the Solumbra view the dialog closes at once";

    // A twin name in another letter case, and hostile names: nothing added,
    // nothing written, the case file whole.
    const auto comNome = [&](const QString& nome) {
        QJsonObject c = carga;
        QJsonObject p = c.value("posicao").toObject();
        p.insert("filtro3d", nome);
        c.insert("posicao", p);
        return QString::fromUtf8(QJsonDocument(c).toJson(QJsonDocument::Compact));
    };
    const int filtrosAntes = int(estudo->filtros3d.size());
    const QStringList antesArquivos = QDir(pastaEstudo.path()).entryList(QDir::Files);
    for (const QString& nome : {nomeFiltro.toUpper(), QStringLiteral("../paciente"), QStringLiteral("paciente.cef"),
                                QStringLiteral("../fora.f3d"), QStringLiteral("sub/x.flt")}) {
        SCOPED_TRACE(nome.toStdString());
        ws->aplicarPosicaoChatPaciente(comNome(nome));
        EXPECT_EQ(int(estudo->filtros3d.size()), filtrosAntes);
        EXPECT_EQ(QDir(pastaEstudo.path()).entryList(QDir::Files), antesArquivos);
        EXPECT_EQ(lerTudo(arquivoCaso), bytesCaso);
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(pastaEstudo.path()).filePath("../fora.f3d")));

    // Text that is not JSON.
    const int mostradas = w.r.roteiro.mostradas.size();
    ws->aplicarPosicaoChatPaciente(QStringLiteral("isto não é json"));
    ASSERT_EQ(w.r.roteiro.mostradas.size(), mostradas + 1);
    EXPECT_EQ(w.r.roteiro.mostradas.last().titulo, "Erro");
    EXPECT_EQ(w.r.roteiro.mostradas.last().texto,
              QString::fromUtf8("Não foi possível interpretar os dados de posição recebidos."));

    // A study of another appointment: asked, No by default, nothing sent.
    std::strncpy(caso.uuid, "6f1c2b3a-0000-4000-8000-000000000009", sizeof caso.uuid - 1);
    w.r.roteiro.responderMenu([](QMenu* m) { return m->findChild<QAction*>(QStringLiteral("acaoAnexarPosicaoChat")); });
    QTest::mouseClick(ws->findChild<QPushButton*>(QStringLiteral("btnAnexarChat")), Qt::LeftButton);
    ASSERT_EQ(w.r.roteiro.mostradas.size(), mostradas + 2);
    EXPECT_EQ(w.r.roteiro.mostradas.last().titulo, "Atendimento diferente");
    EXPECT_EQ(w.r.roteiro.mostradas.last().padrao, int(CInteracaoUsuario::Nao));
    EXPECT_EQ(nuvem.pedidos("/api/v1/Chat/PostEnviaPosicaoGrupo").size(), 1);

    delete ws.data();
    w.f->estudo->caso = nullptr;
    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"), QString(), false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The position bubble in English, as the receiver sees the caption and the
// button.
TEST(NuvemJanela, ScreenshotOfThePositionBubbleInEnglish) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    JanelaFantasma w({}, "en");
    ConfiancaCertificadoTeste confianca;
    ServidorNuvemTeste nuvem;
    RegistroCaso caso{};
    const QString uid = vincularAoQuintoAtendimento(nuvem, caso, *w.f);
    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"), nuvem.baseArmazenamento(), false);
    QPointer<CfrmProcessosWorkstation> ws;
    ASSERT_NO_FATAL_FAILURE(abrirChatDoCaso(w, uid, &ws));
    w.r.roteiro.responderMenu([](QMenu* m) { return m->findChild<QAction*>(QStringLiteral("acaoAnexarPosicaoChat")); });
    QTest::mouseClick(ws->findChild<QPushButton*>(QStringLiteral("btnAnexarChat")), Qt::LeftButton);
    ASSERT_EQ(nuvem.pedidos("/api/v1/Chat/PostEnviaPosicaoGrupo").size(), 1);
    esperarAte([&] { return !ws->findChildren<QFrame*>(QStringLiteral("bolhaPosicaoChatPaciente")).isEmpty(); }, 5000);
    auto* bolha = ws->findChild<QFrame*>(QStringLiteral("bolhaPosicaoChatPaciente"));
    ASSERT_NE(bolha, nullptr);
    EXPECT_EQ(bolha->findChild<QLabel*>(QStringLiteral("legendaPosicaoChatPaciente"))->text(),
              "Shared viewing position");
    EXPECT_EQ(bolha->findChild<QPushButton*>(QStringLiteral("btnAplicarPosicaoChat"))->text(), "Apply");
    auto* imagem = bolha->findChild<QLabel*>(QStringLiteral("imagemPosicaoChatPaciente"));
    ASSERT_NE(imagem, nullptr);
    EXPECT_TRUE(esperarAte([&] { return imagem->pixmap() && !imagem->pixmap()->isNull(); }, 5000))
        << "the bubble's picture arrives";
    QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud"));
    EXPECT_TRUE(bolha->grab().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud/chat-position-bubble-en.png")));
    delete ws.data();
    w.f->estudo->caso = nullptr;
    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"), QString(), false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
