// The command bus and the auto-texts reached through the assembled
// document editor: keys typed into the body, the toolbar's own buttons and
// pickers found by their object names, F3 and Ctrl+Z on the body (and on
// the active editor, where the toolbar's undo shortcut also listens), a
// pixel check of what the commands made, and a tool action whose handler
// gives the editor a new engine while its key is being handled.
#include "ApoioEditor.h"
#include "htmleditor/JsonCommandRepository.h"
#include "htmleditor/TextCommandEngine.h"
#include "htmleditor/ui/HtmlEditorWidget.h"
#include "htmleditor/ui/HtmlTextEdit.h"
#include "htmleditor/ui/TextCommandAdapter.h"
#include "support/JanelaAtiva.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace htmleditor;
using namespace ozra::teste;

namespace {

std::vector<TextCommand> autoTextos() {
    TextCommand atm;
    atm.id = "1";
    atm.shortcut = "atm";
    atm.outputText = "articulação temporomandibular";
    TextCommand odo;
    odo.id = "2";
    odo.shortcut = "odo";
    odo.outputText = "[Odontograma aberto]";
    odo.type = TextCommandType::ToolAction;
    odo.action = "abrir_odontograma";
    return {atm, odo};
}

/// The editor shown with an engine over the auto-texts; the window is not
/// activated, so tests running beside this one keep theirs.
struct EditorMontado {
    Idioma idioma{"en-US"};
    HtmlEditorWidget widget;
    std::shared_ptr<JsonCommandRepository> repositorio = std::make_shared<JsonCommandRepository>(autoTextos());

    explicit EditorMontado(std::shared_ptr<ICommandActionHandler> acao = nullptr) {
        widget.setCommandEngine(std::make_shared<TextCommandEngine>(repositorio, std::move(acao), nullptr));
        mostrar(widget, QSize(1200, 900));
    }
    HtmlTextEdit* corpo() const {
        QWidget* cartao = cartaoNoPalco(widget);
        return cartao ? cartao->findChild<HtmlTextEdit*>(QStringLiteral("bodyEdit")) : nullptr;
    }
    /// Clicks the toolbar's button of the action `action_<chave>`: its own
    /// button in a row, or the face of the split button it drives (left of
    /// the menu arrow).
    void clicar(const char* chave) {
        auto* acao = widget.findChild<QAction*>(QStringLiteral("action_") + QLatin1String(chave));
        ASSERT_NE(acao, nullptr) << chave;
        QWidget* botao = nullptr;
        for (auto* linha : widget.findChildren<QToolBar*>())
            if (QWidget* w = linha->widgetForAction(acao)) botao = w;
        for (auto* b : widget.findChildren<QToolButton*>())
            if (!botao && b->defaultAction() == acao) botao = b;
        ASSERT_NE(botao, nullptr) << chave;
        ASSERT_TRUE(botao->isVisible() && botao->isEnabled()) << chave;
        QTest::mouseClick(botao, Qt::LeftButton, Qt::NoModifier, QPoint(botao->width() / 4, botao->height() / 2));
    }
    QTextBlock bloco(int n) const { return corpo()->document()->findBlockByNumber(n); }
    /// Every character of paragraph `n` passes `f`.
    bool todoBloco(int n, const std::function<bool(const QTextCharFormat&)>& f) const {
        const QTextBlock b = bloco(n);
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (!f(it.fragment().charFormat())) return false;
        return b.length() > 1;
    }
};

}  // namespace

TEST(ComandosNoEditor, TheToolbarsButtonsFormatTheBodyAndEachUndoesInOneStep) {
    EditorMontado e;
    HtmlTextEdit* corpo = e.corpo();
    ASSERT_NE(corpo, nullptr);
    QTest::keyClicks(corpo, QStringLiteral("Laudo"));
    QTest::keyClick(corpo, Qt::Key_Return);
    QTest::keyClicks(corpo, QStringLiteral("dor na atm"));
    QTest::keyClick(corpo, Qt::Key_F3);
    const QString expandido = QStringLiteral("Laudo\ndor na articulação temporomandibular");
    const QString digitado = QStringLiteral("Laudo\ndor na atm");
    ASSERT_EQ(corpo->toPlainText(), expandido);

    // The expansion is one step, by the body's own key and by the buttons.
    QTest::keyClick(corpo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(corpo->toPlainText(), digitado);
    e.clicar("redo");
    EXPECT_EQ(corpo->toPlainText(), expandido);
    e.clicar("undo");
    EXPECT_EQ(corpo->toPlainText(), digitado);

    // Bold with the caret inside the first paragraph: all of it, the caret
    // at its end.
    QTest::keyClick(corpo, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(corpo, Qt::Key_Right);
    QTest::keyClick(corpo, Qt::Key_Right);
    e.clicar("bold");
    EXPECT_TRUE(e.todoBloco(0, [](const QTextCharFormat& f) { return f.fontWeight() == 75; }));
    EXPECT_FALSE(e.todoBloco(1, [](const QTextCharFormat& f) { return f.fontWeight() == 75; }));
    EXPECT_EQ(corpo->textCursor().position(), 5);
    EXPECT_FALSE(corpo->textCursor().hasSelection());

    // Heading 1 from the block-style picker, then centred.
    auto* estilo = e.widget.findChild<QComboBox*>(QStringLiteral("blockStyleCombo"));
    ASSERT_NE(estilo, nullptr);
    ASSERT_EQ(estilo->currentIndex(), 0);
    QTest::keyClick(estilo, Qt::Key_Down);
    ASSERT_EQ(estilo->currentData().toString(), QStringLiteral("heading1"));
    EXPECT_EQ(e.bloco(0).blockFormat().property(HtmlTextEdit::HeadingLevelProperty).toInt(), 1);
    EXPECT_TRUE(e.todoBloco(0, [](const QTextCharFormat& f) { return f.fontPointSize() == 20; }));
    EXPECT_EQ(corpo->textCursor().selectedText(), QStringLiteral("Laudo")) << "the heading stays selected";
    e.clicar("align_center");
    EXPECT_EQ(e.bloco(0).blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_NE(e.bloco(1).blockFormat().alignment(), Qt::AlignHCenter);
    e.clicar("undo");
    EXPECT_NE(e.bloco(0).blockFormat().alignment(), Qt::AlignHCenter) << "one undo takes the centring away";
    EXPECT_EQ(e.bloco(0).blockFormat().property(HtmlTextEdit::HeadingLevelProperty).toInt(), 1) << "only that";
    e.clicar("redo");
    EXPECT_EQ(e.bloco(0).blockFormat().alignment(), Qt::AlignHCenter);

    // The second paragraph becomes a bulleted list; Tab (no trigger in mode
    // 0) reaches the body and indents it.
    QTest::keyClick(corpo, Qt::Key_End, Qt::ControlModifier);
    e.clicar("unordered_list");
    ASSERT_NE(e.bloco(1).textList(), nullptr);
    EXPECT_EQ(e.bloco(1).textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(e.bloco(0).textList(), nullptr);
    QTest::keyClick(corpo, Qt::Key_Tab);
    EXPECT_EQ(e.bloco(1).blockFormat().indent(), 1);
    EXPECT_EQ(corpo->toPlainText(), digitado) << "no tab character";

    // F3 again on the list paragraph, then the picture: the centred bold
    // heading is wider on the left of the body's middle as on its right.
    QTest::keyClick(corpo, Qt::Key_F3);
    ASSERT_EQ(corpo->toPlainText(), expandido);
    QTest::qWait(100);
    const QImage q = corpo->viewport()->grab().toImage();
    EXPECT_TRUE(q.save(pastaScreenshots() + QStringLiteral("/comandos-no-editor.png")));
    const QRect titulo = corpo->cursorRect(QTextCursor(e.bloco(0)));
    int esquerda = q.width(), direita = -1;
    for (int y = titulo.top(); y <= titulo.bottom() && y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x)
            if (qGray(q.pixel(x, y)) < 110) {
                esquerda = std::min(esquerda, x);
                direita = std::max(direita, x);
            }
    ASSERT_GE(direita, esquerda) << "the heading is drawn";
    const int meio = (esquerda + direita) / 2;
    EXPECT_NEAR(meio, q.width() / 2, q.width() / 20) << "centred: " << esquerda << ".." << direita;
    EXPECT_GT(direita - esquerda, 50) << "20 points wide letters";
}

TEST(ComandosNoEditor, AHandlerThatGivesTheEditorANewEngineFromInsideItsKeyLeavesTheExpansionStanding) {
    /// Counts its calls and, on the first, gives the editor a new engine
    /// with `proxima` as handler: the adapter running the key is deleted
    /// and the engine it ran loses every other share.
    struct TrocaMotor : ICommandActionHandler {
        HtmlEditorWidget* widget = nullptr;
        std::shared_ptr<JsonCommandRepository> repositorio;
        std::shared_ptr<ICommandActionHandler> proxima;
        int vezes = 0;
        void execute(const TextCommand&) override {
            if (++vezes == 1 && proxima)
                widget->setCommandEngine(std::make_shared<TextCommandEngine>(repositorio, proxima, nullptr));
        }
    };
    auto segunda = std::make_shared<TrocaMotor>();
    auto primeira = std::make_shared<TrocaMotor>();
    primeira->proxima = segunda;
    EditorMontado e(primeira);
    primeira->widget = &e.widget;
    primeira->repositorio = e.repositorio;
    TextCommandAdapter* antes = e.widget.activeCommandAdapter();
    ASSERT_NE(antes, nullptr);
    const QPointer<TextCommandAdapter> adaptador(antes);
    primeira.reset();  // the engine alone holds it now

    HtmlTextEdit* corpo = e.corpo();
    QTest::keyClicks(corpo, QStringLiteral("ver odo"));
    QTest::keyClick(corpo, Qt::Key_F3);
    EXPECT_EQ(corpo->toPlainText(), QStringLiteral("ver [Odontograma aberto]"));
    EXPECT_EQ(corpo->textCursor().position(), corpo->toPlainText().size());
    EXPECT_TRUE(adaptador.isNull()) << "the adapter of the key is gone";
    ASSERT_NE(e.widget.activeCommandAdapter(), nullptr);
    EXPECT_EQ(e.widget.findChildren<TextCommandAdapter*>().size(), 3);

    QTest::keyClicks(corpo, QStringLiteral(" odo"));
    QTest::keyClick(corpo, Qt::Key_F3);
    EXPECT_EQ(corpo->toPlainText(), QStringLiteral("ver [Odontograma aberto] [Odontograma aberto]"));
    EXPECT_EQ(segunda->vezes, 1) << "the new engine's handler";
    QTest::keyClick(corpo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(corpo->toPlainText(), QStringLiteral("ver [Odontograma aberto] odo"));
}

TEST(ComandosNoEditor, OnTheActiveEditorCtrlZUndoesTheExpansionInOneStepByTheBodyOrByTheUndoShortcut) {
    EditorMontado e;
    HtmlTextEdit* corpo = e.corpo();
    // Each key is typed with the window active (the application's own
    // activation, set just before it): only there does the toolbar's undo
    // shortcut compete with the body for Ctrl+Z.
    ASSERT_TRUE(digitarNoFoco(corpo, QStringLiteral("dor na atm")));
    const QString digitado = QStringLiteral("dor na atm");
    const QString expandido = QStringLiteral("dor na articulação temporomandibular");

    // The body holds the focus: the key is its own, the toolbar's undo
    // shortcut does not run as well.
    ASSERT_TRUE(pressionarNoFoco(corpo, Qt::Key_F3));
    ASSERT_EQ(corpo->toPlainText(), expandido);
    ASSERT_TRUE(pressionarNoFoco(corpo, Qt::Key_Z, Qt::ControlModifier));
    EXPECT_EQ(corpo->toPlainText(), digitado);

    // Pressed on the window, the toolbar's shortcut runs "undo" once.
    ASSERT_TRUE(pressionarNoFoco(corpo, Qt::Key_F3));
    ASSERT_EQ(corpo->toPlainText(), expandido);
    ASSERT_TRUE(pressionarAtivo(&e.widget, Qt::Key_Z, Qt::ControlModifier, 2000,
                                [&] { return corpo->toPlainText() != expandido; }));
    QTest::qWait(100);
    EXPECT_EQ(corpo->toPlainText(), digitado);
}
