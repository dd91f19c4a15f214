// The cloud, GPU and tray entry points of the main window, and the records,
// help and cloud menus tried as a new user would: every entry, clicked in
// Portuguese and in English with the real message boxes, answers with its
// window or a clear message, and none waits. Each answer is photographed
// under the build folder's screenshots/entradas/.
#include "ApoioPaineis.h"
#include "CliqueMenu.h"
#include "DesktopGravado.h"
#include "FantasmaJanela.h"
#include "JanelaFantasma.h"
#include "app/AreaTrabalho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/ui/CInteracaoUsuarioJanela.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/Workstation.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "stores/RegistroCaso.h"
#include "ui_QUZ3dView.h"
#include "voice/ui/CFrmLaudoPorVoz.h"
#include "voice/ui/CFrmLogsLaudoPorVoz.h"
#include "workstation/ui/CFrmProcessos.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace ozra::teste;

namespace {

QString pastaFotos() {
    const QString p = QStringLiteral(OZRA_BINARY_DIR "/screenshots/entradas");
    QDir().mkpath(p);
    return p;
}

/// The real message boxes, each photographed once it shows and then
/// answered with its default button, as a person reading it would; the
/// records password typed when asked.
class UsuarioNovo : public CInteracaoUsuarioJanela {
public:
    QString foto;  ///< the file name of the next box's picture
    QStringList textos;
    qint64 msComCaixas = 0;  ///< how long the boxes stood, photographed and answered

    int mostrar(const Mensagem& m) override {
        textos << m.texto;
        QElapsedTimer relogio;
        relogio.start();
        QTimer::singleShot(0, &m_vida, [this] { fotografarEResponder(); });
        const int resposta = CInteracaoUsuarioJanela::mostrar(m);
        msComCaixas += relogio.elapsed();
        return resposta;
    }
    bool pedirTexto(const PedidoTexto&, QString& texto) override {
        texto = QStringLiteral("segredo");
        return true;
    }

private:
    // The polls for the box go with this user: one still waiting when its
    // test ends would answer a later test's boxes.
    QObject m_vida;

    void fotografarEResponder() {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa) {
            QTimer::singleShot(20, &m_vida, [this] { fotografarEResponder(); });
            return;
        }
        if (QTest::qWaitForWindowExposed(caixa) && !foto.isEmpty())
            caixa->grab().save(QDir(pastaFotos()).filePath(foto));
        QAbstractButton* botao = caixa->defaultButton();
        if (!botao && !caixa->buttons().isEmpty()) botao = caixa->buttons().first();
        if (botao)
            botao->click();
        else
            caixa->done(0);
    }
};

struct UsuarioInstalado {
    UsuarioNovo usuario;
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&usuario);
    ~UsuarioInstalado() { CInteracaoUsuario::instalar(anterior); }
};

/// The windows shown, menus and tooltips left out: a tooltip comes up on its
/// own where another test on the server left the pointer over a tool
/// button of the window, and it is no entry's answer (it also goes away,
/// and is deleted, by itself).
QSet<QWidget*> janelasAbertas() {
    QSet<QWidget*> r;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMenu*>(w) && w->windowType() != Qt::ToolTip) r << w;
    return r;
}

}  // namespace

TEST(EntradasJanela, ANewUserTriesTheRecordsHelpAndCloudMenusInBothLanguages) {
    for (const char* idioma : {"pt-BR", "en-US"}) {
        SCOPED_TRACE(idioma);
        CConfiguracaoGlobal* c = prepararPaineis();
        c->idioma = QString::fromLatin1(idioma);
        const QString sufixo = QString::fromLatin1(idioma).left(2);
        // A new installation: the records password set by the clinic, no
        // support or data service configured yet.
        c->gravarValor(QStringLiteral("SenhaCadastros"), QStringLiteral("segredo"), false);
        c->gravarValor(QStringLiteral("EnderecoServicoDados"), QString(), false);
        c->gravarValor(QStringLiteral("servicoDados"), QString(), false);
        UsuarioInstalado u;
        Desktop desktop;
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        Fantasma f(&j, 0, 1.0, 64);
        f.ligarMontado(j);
        RegistroCaso caso{};
        f.estudo->caso = &caso;
        f.estudo->pastaEstudo = pastaPessoal() + QStringLiteral("/caso");
        // As the open road leaves them once a study is open.
        j.ui->btnEnviarCloud->setEnabled(true);
        j.ui->btnLaudoPorVoz->setEnabled(true);
        j.grab().save(QDir(pastaFotos()).filePath("janela-" + sufixo + ".png"));

        // Alt+F8 and the password unlock the records.
        u.usuario.foto = "cadastros-desbloqueados-" + sufixo + ".png";
        QTest::keyClick(&j, Qt::Key_F8, Qt::AltModifier);
        ASSERT_TRUE(j.ui->menuCadastros->isEnabled());

        struct Entrada {
            const char* menu;  ///< null: a tool button of the window
            const char* nome;
        };
        const Entrada entradas[] = {
            {"menuCadastros", "actionNovo_Ponto"},
            {"menuCadastros", "actionPontos_Calculados"},
            {"menuCadastros", "actionNova_Raca"},
            {"menuCadastros", "actionNovo_Paciente"},
            {"menuCadastros", "actionNovo_Fator"},
            {"menuCadastros", "actionFatores_Normalidade"},
            {"menuCadastros", "actionSlides"},
            {"menuCadastros", "actionNova_Variavel"},
            {"menuCadastros", "actionNovo_Relatorio"},
            {"menuAjuda", "actionMouse"},
            {"menuAjuda", "actionSite_do_4qjx"},
            {"menuAjuda", "actionNovidades"},
            {"menuAjuda", "actionVerificar_Atualiza_o"},
            {"menuAjuda", "actionDownload_Filtros"},
            {"menuAjuda", "actionLogsSistemaLaudoPorVoz"},
            {"menuAjuda", "actionSolicitar_Suporte"},
            {"menuAjuda", "actionRelatar_um_problema"},
            {"menuAjuda", "actionGPU_Test"},
            {"menuAjuda", "actionSobre"},
            {"menuExibir", "actionOzraCloud"},
            {nullptr, "btnAbrirOzraCloud"},
            {nullptr, "btnEnviarCloud"},
            {nullptr, "btnProcessos"},
            {nullptr, "btnLaudoPorVoz"},
        };
        for (const Entrada& e : entradas) {
            SCOPED_TRACE(e.nome);
            const QString nome = QString::fromLatin1(e.nome);
            const int mensagens = u.usuario.textos.size();
            const int enderecos = desktop.abertos.size();
            const QSet<QWidget*> antes = janelasAbertas();
            u.usuario.foto = nome + "-" + sufixo + ".png";
            // The time the program itself took: from the click's start (for a
            // menu entry the menu's hiding, which comes just before the entry
            // runs) to the end of the entry's handlers, less the time its
            // boxes stood for their photo and answer. The server's own waits
            // (the popup shown and taken down, again where a late focus
            // change took it away) are not the program's.
            QElapsedTimer relogio;
            relogio.start();
            qint64 inicio = 0, fim = -1;
            const qint64 caixasAntes = u.usuario.msComCaixas;
            if (e.menu) {
                auto* menu = j.findChild<QMenu*>(QLatin1String(e.menu));
                auto* acao = j.findChild<QAction*>(nome);
                ASSERT_TRUE(menu && acao);
                const QMetaObject::Connection escondido =
                    QObject::connect(menu, &QMenu::aboutToHide, menu, [&] { inicio = relogio.elapsed(); });
                const QMetaObject::Connection feito =
                    QObject::connect(acao, &QAction::triggered, acao, [&] { fim = relogio.elapsed(); });
                const bool clicado = clicarMenu(j, QLatin1String(e.menu), nome);
                QObject::disconnect(escondido);
                QObject::disconnect(feito);
                ASSERT_TRUE(clicado);
            } else {
                auto* botao = j.findChild<QToolButton*>(nome);
                ASSERT_TRUE(botao);
                QTest::mousePress(botao, Qt::LeftButton);
                QTest::mouseRelease(botao, Qt::LeftButton);
                fim = relogio.elapsed();
            }
            ASSERT_GE(fim, inicio) << "the entry ran";
            // Nothing waits for a service that is not there.
            EXPECT_LT(fim - inicio - (u.usuario.msComCaixas - caixasAntes), 15000);
            // An answer that comes through the event loop (a window shown
            // once the caller returned) is waited for, not read before it.
            const auto respondeu = [&] {
                return u.usuario.textos.size() > mensagens || desktop.abertos.size() > enderecos ||
                       !(janelasAbertas() - antes).isEmpty();
            };
            const bool veio = QTest::qWaitFor(respondeu, 5000);
            QSet<QWidget*> novas = janelasAbertas() - antes;
            const bool mensagem = u.usuario.textos.size() > mensagens;
            const bool endereco = desktop.abertos.size() > enderecos;
            EXPECT_TRUE(mensagem || endereco || !novas.isEmpty()) << "no answer" << (veio ? "" : " in 5 s");
            if (mensagem) {
                EXPECT_FALSE(u.usuario.textos.last().trimmed().isEmpty());
                // Every message is in the user's language.
                if (sufixo == "en") {
                    EXPECT_FALSE(u.usuario.textos.last().contains(QString::fromUtf8("não está")))
                        << u.usuario.textos.last().toStdString();
                }
            }
            for (QWidget* w : novas) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
                w->grab().save(QDir(pastaFotos()).filePath(nome + "-janela-" + sufixo + ".png"));
                w->close();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The addresses of the help menu go to the desktop, never to a
        // browser the test would start.
        EXPECT_EQ(desktop.abertos.size(), 2);
        f.estudo->caso = nullptr;
        j.desligarPaineis();
        if (f.cortes) f.cortes->editorDesenhos = nullptr;
    }
}

TEST(EntradasJanela, TheCloudEntriesOpenTheWorkstationAndTheWorkOrdersWarnFirst) {
    JanelaFantasma w;
    CInteracaoUsuarioRoteiro& r = w.r.roteiro;
    // Which boxes came, when a count is not the expected one.
    const auto textos = [&r] {
        QStringList t;
        for (const auto& m : r.mostradas) t << m.texto;
        return t.join(QStringLiteral(" | ")).toStdString();
    };
    // Sending without a case record does nothing at all.
    w.f->estudo->caso = nullptr;
    emit w.j.ui->btnEnviarCloud->pressed();
    EXPECT_TRUE(r.mostradas.isEmpty()) << textos();
    EXPECT_EQ(workstationAtual(), nullptr);
    RegistroCaso caso{};
    w.f->estudo->caso = &caso;
    emit w.j.ui->btnEnviarCloud->pressed();
    QPointer<CfrmProcessosWorkstation> nuvem = workstationAtual();
    ASSERT_TRUE(nuvem) << "the send opened the workstation";
    EXPECT_TRUE(nuvem->isVisible());
    EXPECT_EQ(nuvem->janelaPrincipal(), &w.j);
    EXPECT_TRUE(r.mostradas.isEmpty()) << textos();
    // The work orders: a changed study is to be saved first, and nothing
    // opens; a saved one opens the work-order list, made for this window.
    w.f->estudo->alterado = true;
    emit w.j.ui->btnProcessos->pressed();
    ASSERT_EQ(r.mostradas.size(), 1) << textos();
    EXPECT_EQ(r.mostradas.last().texto, QStringLiteral("Salve antes de enviar para o OzraCloud server!"));
    EXPECT_EQ(w.j.findChild<CFrmProcessos*>(), nullptr);
    w.f->estudo->alterado = false;
    emit w.j.ui->btnProcessos->pressed();
    auto* lista = w.j.findChild<CFrmProcessos*>();
    ASSERT_NE(lista, nullptr);
    EXPECT_TRUE(lista->isVisible());
    EXPECT_EQ(lista->janelaPrincipal, static_cast<IJanelaPrincipal*>(&w.j));
    delete lista;
    EXPECT_EQ(r.mostradas.size(), 1) << textos();
    // The menu and the panel's button bring the same window back.
    nuvem->hide();
    w.j.ui->actionOzraCloud->trigger();
    EXPECT_EQ(workstationAtual(), nuvem.data());
    EXPECT_TRUE(nuvem->isVisible());
    delete nuvem.data();
    emit w.j.ui->btnAbrirOzraCloud->pressed();
    ASSERT_TRUE(workstationAtual());
    EXPECT_TRUE(workstationAtual()->isVisible());
    EXPECT_EQ(r.mostradas.size(), 1) << textos();
    delete workstationAtual();
    w.f->estudo->caso = nullptr;
}

TEST(EntradasJanela, TheGpuTestLogsTheAdaptersAndTheAxialWindowsReportThenShowsTheReport) {
    JanelaFantasma w;
    const QString log = configuracaoGlobal()->caminhoLog();
    const int tamanho = lerArquivo(log).size();
    ASSERT_TRUE(clicarMenu(w.j, QStringLiteral("menuAjuda"), QStringLiteral("actionGPU_Test")));
    const QByteArray novo = lerArquivo(log).mid(tamanho);
    // VTK's adapter list holds none on Linux; the axial view's render
    // window reports its OpenGL context.
    EXPECT_TRUE(novo.contains("GPUs : 0")) << novo.left(400).toStdString();
    EXPECT_TRUE(novo.contains("OpenGL")) << novo.left(400).toStdString();
    ASSERT_FALSE(w.r.roteiro.mostradas.isEmpty());
    EXPECT_EQ(w.r.roteiro.mostradas.last().titulo, QStringLiteral("Config"));
    // Without a study only the report.
    tirarEstudo(w.j);
    const int antes = lerArquivo(log).size();
    const int mensagens = w.r.roteiro.mostradas.size();
    w.j.gpuTeste();
    EXPECT_FALSE(lerArquivo(log).mid(antes).contains("GPUs : "));
    EXPECT_EQ(w.r.roteiro.mostradas.size(), mensagens + 1);
    devolverEstudo(w.j, w.f->estudo.get());
}

TEST(EntradasJanela, WithoutATrayTheBalloonGoesToTheStatusBarAndTheLog) {
    prepararPaineis();
    RoteiroInstalado r;
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    if (QSystemTrayIcon::isSystemTrayAvailable()) GTEST_SKIP() << "this desktop has a system tray";
    const QString log = configuracaoGlobal()->caminhoLog();
    const int tamanho = lerArquivo(log).size();
    j.mensagemTrayIcon(QStringLiteral("ATM"), QStringLiteral("Posicione o volume e clique em Gerar Panoramica"),
                       QString());
    EXPECT_EQ(j.statusBar()->currentMessage(), QStringLiteral("ATM: Posicione o volume e clique em Gerar Panoramica"));
    EXPECT_TRUE(lerArquivo(log).mid(tamanho).contains("Posicione o volume"));
    EXPECT_TRUE(r.roteiro.mostradas.isEmpty());
    // It goes after the balloon's 5 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return j.statusBar()->currentMessage().isEmpty(); }, 15000));
}
