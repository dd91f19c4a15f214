// The records menu of the main window, clicked as a user does once the
// menu is unlocked: each entry makes its folder under the data folder and
// opens a new editor of its records, or says the editor is not available
// in this version when no part registered it.
#include "ApoioPaineis.h"
#include "CliqueMenu.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/ui/AbridoresJanelas.h"
#include "captures/CfrmSlides.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "stores/CBuildPST.h"
#include "stores/CSlidePST.h"
#include "stores/Slide.h"
#include "ui_QUZ3dView.h"
#include "workstation/ui/CfrmPaciente.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>

using namespace ozra::teste;

namespace {

using Registro = AbridoresJanelas::EditorRegistro AbridoresJanelas::*;

// Ties a menu action to the hook that opens its editor and to what a click must leave behind. The
// tests walk these rows, so a new entry of the menu is covered by adding a row. A row whose hook
// has another signature keeps `registro` null, and the tests then set that hook by name.
struct Entrada {
    const char* acao;
    Registro registro;  ///< null: registered otherwise (the analyses, the patient form)
    const char* nome;   ///< the editor as the message names it (Portuguese)
    // Names relative to the data folder. The list is empty for an entry that is checked for no
    // folder, as "Pontos Calculados", and the folder loops then run zero times.
    QStringList pastas;
};

/// The window shown with the records menu unlocked by its password (Alt+F8).
struct JanelaRegistros {
    // The order of these members matters, as C++ initializes them in the order they are declared:
    // the configuration is prepared and the script of answers installed before the window is
    // built, and the window is destroyed before the script.
    CConfiguracaoGlobal* c = prepararPaineis();
    RoteiroInstalado r;
    QUZ3dView j;
    // A copy taken after the window is built, so it holds the hooks registered up to then,
    // including the one the window sets itself. The destructor puts it back, otherwise hooks that
    // capture the locals of one test would be called in the next.
    AbridoresJanelas antes = abridoresJanelas();

    JanelaRegistros() {
        c->gravarValor(QStringLiteral("SenhaCadastros"), QStringLiteral("segredo"), false);
        // EXPECT and not ASSERT: a fatal assertion of googletest returns from the function, which
        // a constructor does not allow.
        EXPECT_TRUE(mostrarJanela(j));
        // Queued before the key press, because the password is asked for while the key is handled.
        // The text must equal the one stored above, or the menu stays locked.
        r.roteiro.responderTexto(true, QStringLiteral("segredo"));
        QTest::keyClick(&j, Qt::Key_F8, Qt::AltModifier);
        EXPECT_TRUE(j.ui->menuCadastros->isEnabled());
    }
    ~JanelaRegistros() { abridoresJanelas() = antes; }
    // Grows through the life of the window, so the tests compare it with a count taken before the
    // click and not with a fixed number.
    int mensagens() const { return r.roteiro.mostradas.size(); }
};

// The first text is the object name by which clicarMenu finds the action. The last two rows have
// no hook here, so their hooks, editorRelatorios and cadastroPaciente, are set apart in both tests
// that walk the table.
const Entrada kEntradas[] = {
    {"actionNova_Raca", &AbridoresJanelas::editorRaca, "Raças", {"Raca"}},
    {"actionNova_Variavel", &AbridoresJanelas::editorVariavel, "Variaveis", {"Variavel"}},
    {"actionNovo_Fator", &AbridoresJanelas::editorFatores, "Fatores", {"Fatores"}},
    {"actionFatores_Normalidade",
     &AbridoresJanelas::editorFatoresNormalidade,
     "Fatores Normalidade",
     {"FatoresNormalidade"}},
    {"actionNovo_Ponto", &AbridoresJanelas::editorPontos, "Pontos", {"Pontos", "Filtros"}},
    {"actionPontos_Calculados", &AbridoresJanelas::editorPontosCalculados, "Pontos Calculados", {}},
    {"actionSlides", &AbridoresJanelas::editorSlides, "Apresentações", {"Slide"}},
    {"actionNovo_Relatorio", nullptr, "Avaliações", {"Relatorios"}},
    {"actionNovo_Paciente", nullptr, "Paciente", {"Paciente"}},
};

}  // namespace

TEST(RegistrosJanela, AnEntryWithoutItsEditorSaysSoAndStillMakesTheFolder) {
    JanelaRegistros w;
    // The window registers the evaluation editor itself.
    abridoresJanelas().editorRelatorios = nullptr;
    abridoresJanelas().editorPontos = nullptr;
    // And the editors built since: here none is registered.
    for (const Entrada& e : kEntradas)
        if (e.registro) abridoresJanelas().*(e.registro) = nullptr;
    // and the factor and normal values editors.
    abridoresJanelas().editorFatores = nullptr;
    abridoresJanelas().editorFatoresNormalidade = nullptr;
    abridoresJanelas().editorRaca = nullptr;        // and the race editor
    // The loop above skips this hook, as its row has a null `registro`.
    abridoresJanelas().cadastroPaciente = nullptr;  // and the patient form
    for (const Entrada& e : kEntradas) {
        SCOPED_TRACE(e.acao);
        // Without this a folder left by an earlier test would make the check at the end of the
        // loop pass even if the click made nothing.
        for (const QString& p : e.pastas) QDir(caminhoDados(p)).removeRecursively();
        const int antes = w.mensagens();
        // Hidden top-level widgets are counted too, so an editor that was created but not shown
        // would also change the number.
        const int janelas = QApplication::topLevelWidgets().size();
        ASSERT_TRUE(clicarMenu(w.j, QStringLiteral("menuCadastros"), QLatin1String(e.acao)));
        // Fatal, because the next line takes the last message and an empty list has none.
        ASSERT_EQ(w.mensagens(), antes + 1);
        const QString texto = w.r.roteiro.mostradas.last().texto;
        EXPECT_TRUE(texto.contains(QString::fromUtf8("não está disponível nesta versão"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(e.nome))) << texto.toStdString();
        EXPECT_EQ(QApplication::topLevelWidgets().size(), janelas);
        for (const QString& p : e.pastas) EXPECT_TRUE(QFileInfo(caminhoDados(p)).isDir()) << p.toStdString();
    }
    // In English the message names the editor in English.
    w.c->idioma = QStringLiteral("en-US");
    // The window is the one built before the language changed, so the message must take the
    // language at the moment of the click. The hook for the landmarks is still null from above.
    ASSERT_TRUE(clicarMenu(w.j, QStringLiteral("menuCadastros"), QStringLiteral("actionNovo_Ponto")));
    EXPECT_EQ(w.r.roteiro.mostradas.last().texto,
              QStringLiteral("The \"Landmarks\" editor is not available in this version."));
}

TEST(RegistrosJanela, EveryCallOpensANewEditorOverTheWindowAndThenMakesItsFolders) {
    JanelaRegistros w;
    // A QPointer turns null when its widget is deleted, so the checks and the closing loop below
    // can tell a window that is already gone.
    QList<QPointer<QWidget>> abertas;
    // Gets one "sim" or "nao" for each call of an editor hook, whatever the entry, and is cleared
    // before each row.
    QStringList pastasAoCriar;
    CBuildPST* dadosRecebidos = nullptr;
    int preenchidos = 0;
    const auto editor = [&](QWidget* pai) -> QWidget* {
        // The folder is made after the window is shown, not before.
        pastasAoCriar << (QFileInfo(caminhoDados(QStringLiteral("Pontos"))).isDir() ? "sim" : "nao");
        // With Qt::Window the widget is a window of its own although it has a parent. It is still
        // owned by the main window, which deletes it if nothing else does first.
        auto* janela = new QWidget(pai, Qt::Window);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        abertas << janela;
        return janela;
    };
    for (const Entrada& e : kEntradas)
        if (e.registro) abridoresJanelas().*(e.registro) = editor;
    // This hook also receives the data store, so it notes the pointer and leaves the window to the
    // common lambda.
    abridoresJanelas().editorRelatorios = [&](QWidget* pai, CBuildPST* dados) {
        dadosRecebidos = dados;
        return editor(pai);
    };
    abridoresJanelas().cadastroPaciente = [&](QWidget* pai, bool preencherDoDicom) {
        // The bool adds 0 or 1, so the sum counts the calls that asked for the form to be filled
        // from the open study.
        preenchidos += preencherDoDicom;
        return editor(pai);
    };
    for (const Entrada& e : kEntradas) {
        SCOPED_TRACE(e.acao);
        for (const QString& p : e.pastas) QDir(caminhoDados(p)).removeRecursively();
        // Windows of earlier rows stay open and in the list, so the two of this row start at
        // `antes`. For the fifth row, "actionNovo_Ponto", that is 8: its windows are at 8 and 9.
        const int antes = abertas.size(), mensagens = w.mensagens();
        pastasAoCriar.clear();
        // Two calls, two editors: none looks for one already open.
        for (int vez = 0; vez < 2; ++vez)
            ASSERT_TRUE(clicarMenu(w.j, QStringLiteral("menuCadastros"), QLatin1String(e.acao)));
        ASSERT_EQ(abertas.size(), antes + 2);
        EXPECT_EQ(w.mensagens(), mensagens);
        for (int k = antes; k < abertas.size(); ++k) {
            // Fatal, as the next lines dereference the pointer, which is null if the window was
            // deleted right after it was shown.
            ASSERT_TRUE(abertas[k]);
            EXPECT_EQ(abertas[k]->parentWidget(), &w.j);
            EXPECT_TRUE(abertas[k]->isVisible());
        }
        EXPECT_NE(abertas[antes], abertas[antes + 1]);
        for (const QString& p : e.pastas) EXPECT_TRUE(QFileInfo(caminhoDados(p)).isDir()) << p.toStdString();
        if (QLatin1String(e.acao) == QLatin1String("actionNovo_Ponto")) {
            // The folder was removed above, so the first call does not find it and the second
            // finds the one made after the first. If the folder were made before the editor, both
            // would read "sim".
            EXPECT_EQ(pastasAoCriar, QStringList({"nao", "sim"}));
            EXPECT_TRUE(QFileInfo(caminhoDados(QStringLiteral("Filtros"))).isDir());
        }
    }
    // The analyses editor works on the window's own data store; the patient
    // form opens empty, whatever study is open.
    EXPECT_EQ(dadosRecebidos, w.j.dados());
    EXPECT_EQ(preenchidos, 0);
    for (const QPointer<QWidget>& a : abertas)
        if (a) a->close();
}

TEST(RegistrosJanela, ThePresentationsEntryOpensTheEditorInWhichASlideIsEdited) {
    for (const char* idioma : {"pt-BR", "en-US"}) {
        SCOPED_TRACE(idioma);
        JanelaRegistros w;
        w.c->idioma = QLatin1String(idioma);
        ApresentacaoLida inicial;
        QDir(caminhoDados(QStringLiteral("Slide"))).removeRecursively();
        // The presentation is saved before the entry is clicked, so the test makes the folder that
        // the click would otherwise make.
        QDir().mkpath(caminhoDados(QStringLiteral("Slide")));
        ASSERT_TRUE(inicial.salvar(QStringLiteral("Aula")));
        ASSERT_TRUE(clicarMenu(w.j, QStringLiteral("menuCadastros"), QStringLiteral("actionSlides")));
        // This test installs no hook, so the click goes to the registered editor, which is found
        // as a child of the main window.
        const QList<CfrmSlides*> editores = w.j.findChildren<CfrmSlides*>();
        ASSERT_EQ(editores.size(), 1);
        CfrmSlides* e = editores[0];
        ASSERT_TRUE(QTest::qWaitForWindowExposed(e));
        const CfrmSlides::Controles& u = e->ui();
        // The whole editor: both tabs, new and duplicate enabled.
        EXPECT_EQ(u.tabWidget->count(), 2);
        EXPECT_TRUE(u.btnNovo->isEnabled());
        const auto achados = u.lstArqs->findItems(QStringLiteral("Aula"), Qt::MatchExactly);
        ASSERT_EQ(achados.size(), 1);
        // The rectangle is in coordinates of the viewport, so the mouse events go to the viewport
        // and not to the list itself.
        const QRect linha = u.lstArqs->visualItemRect(achados.first());
        // The press first: the list acts on a double click only on the row
        // the press chose.
        QTest::mousePress(u.lstArqs->viewport(), Qt::LeftButton, Qt::NoModifier, linha.center());
        QTest::mouseRelease(u.lstArqs->viewport(), Qt::LeftButton, Qt::NoModifier, linha.center());
        QTest::mouseDClick(u.lstArqs->viewport(), Qt::LeftButton, Qt::NoModifier, linha.center());
        QCoreApplication::processEvents();
        // Fatal, because the title typed next must go into the presentation that the double click
        // loaded.
        ASSERT_EQ(e->nomeApresentacao(), QStringLiteral("Aula"));
        u.txtSlideTitulo->setText(QStringLiteral("Vista lateral"));
        QTest::mousePress(u.btnSlideSalvar, Qt::LeftButton);
        QTest::mouseRelease(u.btnSlideSalvar, Qt::LeftButton);
        QCoreApplication::processEvents();
        // Read back into a new object, so the check sees what was written to disk and not what the
        // editor holds in memory.
        ApresentacaoLida lido;
        lido.carregar(QStringLiteral("Aula"));
        ASSERT_EQ(lido.lista.size(), 1);
        EXPECT_EQ(lido.lista[0]->textoTitulo(), QStringLiteral("Vista lateral"));
        const QString capturas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/captures");
        QDir().mkpath(capturas);
        // The first two letters of the language, "pt" or "en", keep the pictures of the two passes
        // apart.
        e->grab().save(capturas + QStringLiteral("/editor-apresentacoes-%1.png").arg(QLatin1String(idioma).left(2)));
        e->close();
        // Deleted before the main window goes away. The destructor of a widget takes it out of its
        // parent, so it is not deleted twice.
        delete e;
    }
}

TEST(RegistrosJanela, TheNewPatientEntryOpensThePatientFormOverTheWindowAndItSavesARecord) {
    for (const char* idioma : {"pt-BR", "en-us"}) {
        SCOPED_TRACE(idioma);
        JanelaRegistros w;
        w.c->idioma = QLatin1String(idioma);
        w.c->tabelaTraducao = nullptr;
        QDir(caminhoDados(QStringLiteral("Paciente"))).removeRecursively();
        ASSERT_TRUE(clicarMenu(w.j, QStringLiteral("menuCadastros"), QStringLiteral("actionNovo_Paciente")));
        const QList<CfrmPaciente*> forms = w.j.findChildren<CfrmPaciente*>();
        ASSERT_EQ(forms.size(), 1);
        // Watches the form, which must be deleted by its own save button further down.
        QPointer<CfrmPaciente> f = forms[0];
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
        EXPECT_EQ(f->objectName(), QStringLiteral("frmPaciente"));
        EXPECT_EQ(f->windowTitle(), QLatin1String(idioma) == QLatin1String("en-us") ? QStringLiteral("Patient")
                                                                                    : QStringLiteral("Paciente"));
        EXPECT_EQ(f->size(), QSize(410, 322));
        // Both tabs, as the user sees them.
        const QString capturas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/workstation");
        QDir().mkpath(capturas);
        f->txtNome->setText(QStringLiteral("Maria Souza"));
        f->txtIndicacao->setText(QStringLiteral("Dr. Paulo"));
        f->grab().save(capturas + QStringLiteral("/paciente-cadastro-%1.png").arg(QLatin1String(idioma).left(2)));
        f->tabWidget->setCurrentIndex(1);
        f->grab().save(capturas + QStringLiteral("/paciente-lista-%1.png").arg(QLatin1String(idioma).left(2)));
        f->tabWidget->setCurrentIndex(0);
        QTest::mouseClick(f->btnNovo, Qt::LeftButton);
        // Copied now, as the form is gone once the record is saved. toInt() gives 0 for an empty
        // or non-numeric text, so the check below also catches a missing number.
        const int id = f->txtId->text().toInt();
        EXPECT_GE(id, 1);
        // Set after btnNovo, so the record has a name whatever that button does to the texts
        // filled in for the pictures.
        f->txtNome->setText(QStringLiteral("Maria Souza"));
        QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
        // A widget deleted with deleteLater() lives until its deferred delete event is handled. No
        // event loop runs here to do that, so the event is delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(f.isNull());
        // The file is named after the number, as Paciente/1.pac for 1. A missing file has size 0,
        // so this one check covers both that the record exists and that it has its full length.
        EXPECT_EQ(QFileInfo(caminhoDados(QStringLiteral("Paciente/%1.pac").arg(id))).size(), 136);
    }
}
