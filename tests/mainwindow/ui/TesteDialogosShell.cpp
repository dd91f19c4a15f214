// The shell's dialogs opened from the main window's actions, under the X
// server: they show the stored values and their changes reach the INI file
// and the study's display profile. Screenshots of each dialog in both
// languages go to the build folder's screenshots/shell/.
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/PerfilDisplay.h"
#include "app/ProcessoExterno.h"
#include "app/ui/CfrmConfig.h"
#include "app/ui/frmDisplay.h"
#include "mainwindow/ui/AcoesDialogosShell.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "support/AmbienteTeste.h"
#include "support/LacoEventos.h"
#include "ui_QUZ3dView.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {
// Runs each test with a scripted user in place of the real one and with the program's global
// settings. A test calls carregar first, then makes its main window, so that the window starts
// from the INI just written.
struct DialogosShell : ::testing::Test {
    CInteracaoUsuarioRoteiro roteiro;
    // What was installed before this test; TearDown puts it back while roteiro still exists.
    CInteracaoUsuario* anterior = nullptr;
    CConfiguracaoGlobal* cfg = nullptr;

    void SetUp() override {
        // Comes first because Qt needs its application object before any widget is made.
        ozra::teste::aplicacao();
        anterior = CInteracaoUsuario::instalar(&roteiro);
        cfg = configuracaoGlobal();
    }
    void TearDown() override {
        // A test points this at a study on its own stack, which is gone by now; a failed ASSERT
        // leaves the test before it can clear the pointer itself.
        cfg->volumeAtual = nullptr;
        CInteracaoUsuario::instalar(anterior);
    }

    // The given lines follow the [Config] header, so they are keys of that group, and each needs
    // its own line end. The cache is emptied after loading so that no value read under an earlier
    // INI answers for this one.
    void carregar(const QByteArray& ini) {
        ozra::teste::gravarArquivo(ozra::teste::pastaPessoal() + "/quz/OzraDxViewer.ini",
                                   "[Config]\ncaminhoExecutavel=/x\n" + ini);
        cfg->carregarIni();
        cfg->cacheValores.clear();
    }

    // Reads through a QSettings of its own and not through cfg's fields, so it shows what was
    // stored. A missing key gives an empty string.
    QString valorIni(const QString& chave) const {
        return QSettings(cfg->caminhoIni, QSettings::IniFormat).value(cfg->grupo + "/" + chave).toString();
    }

    static void capturar(QWidget* w, const QString& nome) {
        const QString pasta = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/shell";
        QDir().mkpath(pasta);
        // Lets a tab change or a first show be laid out and painted before the grab.
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(pasta + "/" + nome + ".png")) << nome.toStdString();
    }

    // Uses EXPECT because gtest's ASSERT returns without a value, which a function returning a
    // pointer cannot do; the failure message carries the widget's name.
    template <class T>
    static T* achar(QWidget* janela, const char* nome) {
        T* w = janela->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
};
}  // namespace

TEST_F(DialogosShell, SettingsOpenFromTheWindowShowTheIniAndWriteItBack) {
    for (const char* idioma : {"pt-br", "en-us"}) {
        SCOPED_TRACE(idioma);
        // Gives Inicio/Pacs but leaves Inicio/Recentes out, to check below that a missing key
        // counts as on and is written as "S" on saving.
        carregar(QByteArray("lang2=") + idioma +
                 "\nep=7\nfontMedida=9\nframeVideo=25\nDicas=S\nNaoFechar=F\n"
                 "Inicio/Pacs=N\nfilmePadrao=14x17\n");
        QUZ3dView janela;
        janela.show();
        janela.ui->actionConfig->trigger();
        auto* config = janela.findChild<CfrmConfig*>(QStringLiteral("frmConfig"));
        ASSERT_NE(config, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(config));
        const bool pt = QByteArray(idioma).startsWith("pt");
        EXPECT_EQ(config->windowTitle(), pt ? "Configurações" : "Settings");
        auto& f = config->formulario();
        EXPECT_EQ(f.spEsp->value(), 7);
        EXPECT_EQ(f.cmbIdioma->currentText(), idioma);
        EXPECT_EQ(f.cmbFilme->currentText(), "14x17");
        EXPECT_TRUE(f.chkDicas->isChecked());
        EXPECT_FALSE(f.chkNaoFechar->isChecked());
        EXPECT_FALSE(f.chkInicioPacs->isChecked());
        EXPECT_TRUE(f.chkInicioRecentes->isChecked());
        EXPECT_EQ(f.chkAnonimo->text(), pt ? "Modo Anônimo/curso" : "Anonimous Mode/Course");
        // One picture per tab, numbered from 1: "configuracoes_pt-br_1" and so on.
        for (int i = 0; i < f.tabWidget->count(); ++i) {
            f.tabWidget->setCurrentIndex(i);
            capturar(config, QStringLiteral("configuracoes_%1_%2").arg(idioma).arg(i + 1));
        }
        f.spEsp->setValue(12);
        f.chkNaoFechar->setChecked(true);
        f.chkDicas->setChecked(false);
        // These two were not touched and still show the INI's values when the dialog is saved.
        EXPECT_EQ(f.txtFonte->text(), "9");
        EXPECT_EQ(f.txtFrame->text(), "25");
        // Taken before the click: a QPointer turns null when its object is deleted, while config
        // would keep the old address.
        QPointer<CfrmConfig> aberta(config);
        QTest::mouseClick(f.btnSalvar, Qt::LeftButton);
        EXPECT_EQ(valorIni("ep"), "12");
        // The switches do not share one pair of letters: NaoFechar goes from F to T, Dicas from S
        // to N.
        EXPECT_EQ(valorIni("NaoFechar"), "T");
        EXPECT_EQ(valorIni("Dicas"), "N");
        EXPECT_EQ(valorIni("Inicio/Pacs"), "N");
        EXPECT_EQ(valorIni("Inicio/Recentes"), "S");
        EXPECT_EQ(valorIni("filmePadrao"), "14x17");
        // Delivers the pending deleteLater calls, which wait for an event loop that this test
        // never returns to.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(aberta.isNull()) << "closed after saving";
    }
}

// A language chosen in the settings is the next start's, and the dialog
// says so when it was changed (in the new language) and offers to restart:
// "No" keeps the window as it is; "Yes" closes it through its own close and
// starts the program again; a save that keeps the language asks nothing.
TEST_F(DialogosShell, ANewLanguageIsTheNextStartsAndTheDialogOffersToRestart) {
    carregar("lang2=pt-br\nAutoSave=N\n");
    QList<PedidoProcesso> iniciados;
    // Records the request and reports a successful start, so no second program runs. This local
    // holds the earlier process executor and hides the fixture's member of the same name, which
    // TearDown still uses.
    const ExecutorProcesso anterior = instalarExecutorProcesso([&](const PedidoProcesso& p) {
        iniciados << p;
        ResultadoProcesso r;
        r.iniciado = true;
        return r;
    });
    QUZ3dView janela;
    janela.show();
    // One round through the dialog: open by the action, choose, save. The deferred deletes are
    // delivered at the end so that the next round's search by name does not find the closed
    // dialog.
    const auto salvarCom = [&](const QString& idioma) {
        janela.ui->actionConfig->trigger();
        auto* config = janela.findChild<CfrmConfig*>(QStringLiteral("frmConfig"));
        EXPECT_NE(config, nullptr);
        if (!config) return;
        config->formulario().cmbIdioma->setCurrentText(idioma);
        QTest::mouseClick(config->formulario().btnSalvar, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    salvarCom(QStringLiteral("pt-br"));
    EXPECT_TRUE(roteiro.mostradas.isEmpty()) << "the language stayed";

    // The answer is set before saving because the question comes up during the click on the save
    // button.
    roteiro.responder(CInteracaoUsuario::Nao);
    salvarCom(QStringLiteral("en-us"));
    ASSERT_EQ(roteiro.mostradas.size(), 1);
    const CInteracaoUsuario::Mensagem pergunta = roteiro.mostradas.last();
    EXPECT_EQ(pergunta.texto,
              QStringLiteral("The new language applies the next time the program starts.\nRestart the program now?"));
    EXPECT_EQ(pergunta.botoes, CInteracaoUsuario::Sim | CInteracaoUsuario::Nao);
    // Answering "No" refuses only the restart; the language has already been stored.
    EXPECT_EQ(valorIni("lang2"), "en-us");
    EXPECT_TRUE(janela.isVisible());
    EXPECT_TRUE(iniciados.isEmpty());

    roteiro.responder(CInteracaoUsuario::Sim);
    // "Yes" closes the program, so this save runs inside an event loop, and the loop has to end
    // with code 0.
    EXPECT_EQ(ozra::teste::codigoDoLaco([&] { salvarCom(QStringLiteral("pt-br")); }, 5000), 0);
    // One question from the previous save and one from this one.
    ASSERT_EQ(roteiro.mostradas.size(), 2);
    EXPECT_TRUE(roteiro.mostradas.last().texto.startsWith(
        QStringLiteral("O novo idioma será aplicado na próxima vez que o programa for aberto.")));
    EXPECT_EQ(valorIni("lang2"), "pt-br");
    EXPECT_FALSE(janela.isVisible());
    ASSERT_EQ(iniciados.size(), 1);
    EXPECT_EQ(iniciados[0].programa, QCoreApplication::applicationFilePath());
    // The new program is started without waiting for it, so this one can end.
    EXPECT_FALSE(iniciados[0].esperar);
    // The installed function refers to the local iniciados and must not outlive it.
    instalarExecutorProcesso(anterior);
}

TEST(ReinicioPrograma, TheRestartKeepsTheSwitchesButNoFileToOpen) {
    // "de" begins with the program's own name, which is dropped. A "1" or "2" is followed by
    // "reabrir", added once only: {"ozra", "1"} gives {"1", "reabrir"}, while "2 reabrir" stays as
    // it is. "/cfg" keeps the name after it, though a path that also starts with a slash is left
    // out.
    const struct {
        QStringList de;
        QStringList para;
    } casos[] = {
        {{"ozra"}, {}},
        {{"ozra", "1"}, {"1", "reabrir"}},
        {{"ozra", "2", "reabrir"}, {"2", "reabrir"}},
        {{"ozra", "/cfg", "Clinica2", "/casos/a/paciente.cef"}, {"/cfg", "Clinica2"}},
        {{"ozra", "/casos/a/paciente.cef"}, {}},
        {{"ozra", "super"}, {"super"}},
    };
    for (const auto& k : casos) EXPECT_EQ(argumentosReinicio(k.de), k.para) << k.de.join(' ').toStdString();
}

TEST_F(DialogosShell, DisplayOpensOnlyWithAStudyAndItsSwitchesReachTheProfile) {
    for (const char* idioma : {"pt-br", "en-us"}) {
        SCOPED_TRACE(idioma);
        carregar(QByteArray("lang2=") + idioma + "\n");
        // Removes the profiles saved in the previous language's round, so that each round starts
        // with an empty data folder.
        QDir(cfg->pastaDados).removeRecursively();
        QDir().mkpath(cfg->pastaDados);
        QUZ3dView janela;
        janela.show();
        janela.ui->btnDisplay->click();
        EXPECT_EQ(janela.findChild<frmDisplay*>(QStringLiteral("frmDisplay")), nullptr) << "no study, no window";

        CVolumeCTR estudo;
        // One switch on and one off, so a dialog that ignored the profile and showed both alike
        // would fail.
        estudo.perfilDisplay->degrade = true;
        estudo.perfilDisplay->regua = false;
        // The study is handed over twice, to the global settings and to the window, and both are
        // undone at the end of the round.
        cfg->volumeAtual = &estudo;
        entregarEstudoJanela(janela, &estudo);
        PerfilDisplay salvo;
        salvo.degrade = true;
        salvo.regua = false;
        // The same values are stored as the "design" profile, the one the dialog's list has
        // selected when it opens.
        ASSERT_TRUE(salvo.salvar(cfg->pastaDados + "Design.shw"));
        janela.ui->btnDisplay->click();
        auto* display = janela.findChild<frmDisplay*>(QStringLiteral("frmDisplay"));
        ASSERT_NE(display, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(display));
        auto* degrade = achar<QCheckBox>(display, "chkDegrade");
        auto* regua = achar<QCheckBox>(display, "chkRegua");
        EXPECT_EQ(achar<QComboBox>(display, "cmbJanela")->currentText(), "design");
        EXPECT_TRUE(degrade->isChecked());
        EXPECT_FALSE(regua->isChecked());
        auto* abas = achar<QTabWidget>(display, "tabWidget");
        for (int i = 0; i < abas->count(); ++i) {
            abas->setCurrentIndex(i);
            capturar(display, QStringLiteral("exibir_%1_%2").arg(idioma).arg(i + 1));
        }
        abas->setCurrentIndex(0);
        degrade->click();
        // The click reaches the open study at once, before the profile is saved.
        EXPECT_FALSE(estudo.perfilDisplay->degrade);
        achar<QPushButton>(display, "btnSalvarPerfil")->click();
        const QByteArray arquivo = ozra::teste::lerArquivo(cfg->pastaDados + "Design.shw");
        // An ASSERT, because the bytes read next must exist: at() does not accept a position
        // outside the array.
        ASSERT_EQ(arquivo.size(), int(PerfilDisplay::TAMANHO));
        EXPECT_EQ(arquivo.at(15), 0) << "degrade written off";
        EXPECT_EQ(arquivo.at(0), 0) << "regua kept off";
        // Saving the profile also stores its name in the INI as the current one.
        EXPECT_EQ(valorIni("DisplayPerfilAtual"), "design");

        // Found again by its name, not made twice.
        janela.ui->btnDisplay->click();
        EXPECT_EQ(janela.findChildren<frmDisplay*>().size(), 1);
        display->close();
        // The study is declared after the window and so is destroyed before it; both references
        // are dropped while it still exists.
        cfg->volumeAtual = nullptr;
        entregarEstudoJanela(janela, nullptr);
    }
}

TEST_F(DialogosShell, GpuReportNamesTheRendererAndTheRenderingMode) {
    carregar("lang2=en-us\n");
    // Cleared first, so that the "0" found at the end can only have been set by the action.
    qunsetenv("CUDA_VISIBLE_DEVICES");
    QUZ3dView janela;
    janela.ui->actionGPU_Test->trigger();
    ASSERT_EQ(roteiro.mostradas.size(), 1);
    const auto& m = roteiro.mostradas.first();
    EXPECT_EQ(m.titulo, "Config");
    EXPECT_TRUE(m.texto.startsWith("=== Starting GPU Management ===\r\n")) << m.texto.toStdString();
    EXPECT_TRUE(m.texto.contains("OpenGL RenderWindow configured for hardware acceleration")) << m.texto.toStdString();
    // Xvfb's Mesa names its renderer; "Unknown" would mean no context was made.
    const QString renderer = m.texto.section("  Renderer: ", 1).section('\n', 0, 0);
    // Also catches a report without the label: section() then finds no second part and gives an
    // empty string.
    EXPECT_FALSE(renderer.isEmpty());
    EXPECT_NE(renderer, "Unknown");
    EXPECT_TRUE(m.texto.contains("Volume rendering mode: no study open\r\n")) << m.texto.toStdString();
    EXPECT_EQ(qgetenv("CUDA_VISIBLE_DEVICES"), "0");
}
