// Dictation landing in the document editor: a stand-in with the dictation
// controller's signals, connected by signal and slot names as the document
// window connects the real one, drives the editor shown on the X server;
// one table of the phrase, partial text, paragraph and correction cases,
// then the active section, the source view, and the slots the assistant and
// the image panel call by name.
#include "ApoioEditor.h"
#include "htmleditor/ui/HtmlEditorWidget.h"
#include "htmleditor/ui/HtmlTextEdit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFocusEvent>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QToolBar>
#include <QToolButton>

#include <functional>

using namespace htmleditor;
using namespace ozra::teste;

namespace {

/// The dictation controller's signals, in its order.
class DitadoFalso : public QObject {
    Q_OBJECT
signals:
    // String connections match this exact signature at run time, so a changed name or parameter
    // type in these declarations still compiles and shows only as a failed connect in Ditando's
    // constructor.
    void phraseRecognized(QString text);
    void partialResultChanged(QString text);
    void paragraphBreakRequested();
    void listeningChanged(bool listening);
    void dictationError(QString message);
    void correctionReady(QString textoOriginal, QString textoCorrigido);
};

// A shown editor wired to the fake controller. Members are built in declaration order, so the
// English language is in place before the widget creates its texts; the helpers below rely on that
// when they look for "< > Source HTML".
struct Ditando {
    Idioma idioma{"en-US"};
    HtmlEditorWidget widget;
    DitadoFalso ditado;
    Ditando() {
        mostrar(widget, QSize(1200, 900));
        // By names, as the window connects the controller it is given.
        EXPECT_TRUE(QObject::connect(&ditado, SIGNAL(phraseRecognized(QString)), &widget, SLOT(insertText(QString))));
        // A connect by strings reports a wrong signature only through an invalid connection that
        // converts to false. Checking the result makes a renamed slot fail here, and not later as
        // text that did not arrive.
        EXPECT_TRUE(QObject::connect(&ditado, SIGNAL(partialResultChanged(QString)), &widget,
                                     SLOT(updatePartialText(QString))));
        EXPECT_TRUE(
            QObject::connect(&ditado, SIGNAL(paragraphBreakRequested()), &widget, SLOT(insertParagraphBreak())));
        EXPECT_TRUE(
            QObject::connect(&ditado, SIGNAL(listeningChanged(bool)), &widget, SLOT(setVoiceDictationListening(bool))));
        EXPECT_TRUE(QObject::connect(&ditado, SIGNAL(correctionReady(QString, QString)), &widget,
                                     SLOT(applyDictationCorrection(QString, QString))));
    }
    // The card is embedded in a graphics scene and is not a child of the widget, so a section has
    // to be searched from the card. The result is null when no section has that object name.
    HtmlTextEdit* secao(const char* nome) const {
        return cartaoNoPalco(widget)->findChild<HtmlTextEdit*>(QLatin1String(nome));
    }
    HtmlTextEdit* corpo() const { return secao("bodyEdit"); }
    /// A click into a section, with the focus it gives as the window
    /// system hands it (the window is not activated, so tests beside this
    /// one on the same X server keep theirs).
    void clicarEm(HtmlTextEdit* area, const QPoint& ponto = QPoint(20, 10)) {
        // A text edit takes its mouse events on the viewport, while focus events go to the edit
        // itself. sendEvent delivers at once, so the focus change has been handled when the method
        // returns.
        QTest::mouseClick(area->viewport(), Qt::LeftButton, Qt::NoModifier, ponto);
        QFocusEvent entrada(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(area, &entrada);
    }
    /// The body holds `texto` (lines are paragraphs), the caret at `caret`.
    void comecar(const QString& texto, int caret) {
        // Works on a body that is still empty: the cursor starts at position 0 and the text goes
        // there. A paragraph separator counts as one position, so in "Linha\n" the caret 6 is the
        // start of the second paragraph. The editor's own caret moves only with setTextCursor.
        QTextCursor c(corpo()->document());
        c.insertText(texto);
        c.setPosition(caret);
        corpo()->setTextCursor(c);
    }
    QAction* acao(const char* chave) const {
        return widget.findChild<QAction*>(QStringLiteral("action_") + QLatin1String(chave));
    }
    void clicar(const char* chave) {
        // The actions are spread over several toolbars, and widgetForAction gives null for a
        // toolbar that does not hold the action. If none does, the failure is recorded and the
        // test goes on without a click.
        for (auto* linha : widget.findChildren<QToolBar*>())
            if (QWidget* w = linha->widgetForAction(acao(chave))) {
                QTest::mouseClick(w, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no button for " << chave;
    }
    // The button is found by its English text, so it depends on the language chosen in idioma. It
    // is null when no button has that text.
    QToolButton* botaoFonte() const {
        for (auto* b : widget.findChildren<QToolButton*>())
            if (b->text() == QStringLiteral("< > Source HTML")) return b;
        return nullptr;
    }
    // The mode is read from what the stack shows: a plain text edit on top means the source view.
    // A missing stack also gives false.
    bool emFonte() const {
        auto* pilha = cartaoNoPalco(widget)->findChild<QStackedWidget*>(QStringLiteral("editorStack"));
        return pilha && qobject_cast<QPlainTextEdit*>(pilha->currentWidget());
    }
    /// Text put straight into the body's document, away from the caret.
    void inserirEm(int posicao, const QString& texto) {
        // Uses a cursor of its own, so the edit reaches the dictation code only as a document
        // change, with no key press and no caret movement made by the user.
        QTextCursor c(corpo()->document());
        c.setPosition(posicao);
        c.insertText(texto);
    }
};

}  // namespace

TEST(DitadoDocumento, PhrasesPartialsParagraphsAndCorrectionsLandAsTheClinicianExpects) {
    // One row: the body's text and caret before, the steps run on the editor, and the plain text
    // expected after them, where each "\n" is a paragraph boundary.
    struct Caso {
        const char* nome;
        QString inicio;
        int caret;
        std::function<void(Ditando&)> passos;
        QString esperado;
    };
    // Returns a step and does not emit yet: the signal goes out when the row is run. Capturing the
    // bare pointer is enough because the rows pass string literals.
    const auto frase = [](const char* t) {
        return [t](Ditando& d) { emit d.ditado.phraseRecognized(QString::fromUtf8(t)); };
    };
    // Joins steps into one that runs them in order. They are copied into a vector because the
    // array behind an initializer_list ends with the call's expression, long before the returned
    // step runs.
    const auto em = [](std::initializer_list<std::function<void(Ditando&)>> passos) {
        return [v = std::vector<std::function<void(Ditando&)>>(passos)](Ditando& d) {
            for (const auto& p : v) p(d);
        };
    };
    const auto parcial = [](const char* t) {
        return [t](Ditando& d) { emit d.ditado.partialResultChanged(QString::fromUtf8(t)); };
    };
    // The first argument is the phrase as inserted, the second its replacement, in the order of
    // correctionReady. The original is what selects the inserted segment to correct.
    const auto correcao = [](const char* de, const char* para) {
        return
            [de, para](Ditando& d) { emit d.ditado.correctionReady(QString::fromUtf8(de), QString::fromUtf8(para)); };
    };
    // The row with "abc def" and caret 2 shows that the break also moves the insertion point:
    // after it "novo" lands in the last paragraph and gets no leading space, being at a
    // paragraph's start.
    const auto paragrafo = [](Ditando& d) { emit d.ditado.paragraphBreakRequested(); };
    // In the row with the edited partial, "cano" turns "abc" into "abc cano" and position 6 lies
    // between "a" and "n", giving "abc caxno". That text no longer matches the partial, so
    // "canino" starts a new run after it. In the growing partials row the second correction of
    // "canino" finds no segment left, which proves the partials and the phrase registered one
    // segment and not several. The empty phrase removes "pausar" but leaves the space put before
    // it.
    const Caso casos[] = {
        {"after a word a phrase gets one space", QStringLiteral("Dente"), 5, frase("canino"),
         QStringLiteral("Dente canino")},
        {"after a space none", QStringLiteral("Dente "), 6, frase("canino"), QStringLiteral("Dente canino")},
        {"at a paragraph start none", QStringLiteral("Linha\n"), 6, frase("canino"), QStringLiteral("Linha\ncanino")},
        {"in an empty area none", QString(), 0, frase("canino"), QStringLiteral("canino")},
        {"in the middle of a line, at the caret", QStringLiteral("abc def"), 3, frase("canino"),
         QStringLiteral("abc canino def")},
        {"growing partials then the phrase leave it once and one segment", QStringLiteral("Dente"), 5,
         em({parcial("ca"), parcial("cani"), parcial("canino"), frase("canino"), correcao("canino", "molar"),
             correcao("canino", "incisivo")}),
         QStringLiteral("Dente molar")},
        {"text after the caret is untouched by partials", QStringLiteral("abc def"), 3,
         em({parcial("ca"),
             [](Ditando& d) { d.inserirEm(d.corpo()->document()->characterCount() - 1, QStringLiteral("!")); },
             parcial("canino"), parcial("canino forte"), frase("canino forte")}),
         QStringLiteral("abc canino forte def!")},
        {"text typed right after the partial is not taken for it", QStringLiteral("abc def"), 3,
         em({parcial("ca"), [](Ditando& d) { QTest::keyClicks(d.corpo(), QStringLiteral("Z")); }, parcial("canino")}),
         QStringLiteral("abc caninoZ def")},
        {"the phrase replaces the partial in place, before the typed text", QStringLiteral("abc def"), 3,
         em({parcial("ca"), [](Ditando& d) { QTest::keyClicks(d.corpo(), QStringLiteral("Z")); }, parcial("canino"),
             frase("canino")}),
         QStringLiteral("abc caninoZ def")},
        {"a partial the clinician edited stays as text", QStringLiteral("abc"), 3,
         em({parcial("cano"), [](Ditando& d) { d.inserirEm(6, QStringLiteral("x")); }, parcial("canino"),
             frase("canino")}),
         QStringLiteral("abc caxno canino")},
        {"a paragraph break on an empty area does nothing", QString(), 0, paragrafo, QString()},
        {"a paragraph break appends two paragraphs at the end whatever the caret", QStringLiteral("abc def"), 2,
         em({paragrafo, frase("novo")}), QStringLiteral("abc def\n\nnovo")},
        {"one correction of two identical phrases corrects the earlier", QString(), 0,
         em({frase("dor"), frase("dor"), correcao("dor", "dor leve")}), QStringLiteral("dor leve dor")},
        {"a second correction corrects the later", QString(), 0,
         em({frase("dor"), frase("dor"), correcao("dor", "dor leve"), correcao("dor", "dor leve")}),
         QStringLiteral("dor leve dor leve")},
        {"a correction equal to its original removes the segment", QString(), 0,
         em({frase("dor"), correcao("dor", "dor"), correcao("dor", "calor")}), QStringLiteral("dor")},
        {"a correction after the clinician edited the phrase changes nothing", QString(), 0,
         em({frase("dor"), [](Ditando& d) { d.inserirEm(2, QStringLiteral("e")); }, correcao("dor", "calor")}),
         QStringLiteral("doer")},
        {"a correction for a phrase never inserted changes nothing", QStringLiteral("dor"), 3, correcao("dor", "calor"),
         QStringLiteral("dor")},
        {"an empty phrase inserts nothing and ends the partial", QStringLiteral("abc"), 3,
         em({parcial("pausar"), frase("")}), QStringLiteral("abc ")},
    };
    // Each row gets a new editor, because recorded segments and an open partial would otherwise
    // carry over and take the next row's corrections.
    for (const Caso& c : casos) {
        Ditando d;
        d.comecar(c.inicio, c.caret);
        c.passos(d);
        EXPECT_EQ(d.corpo()->toPlainText(), c.esperado) << c.nome;
    }
    // An empty area's break leaves one paragraph.
    Ditando d;
    emit d.ditado.paragraphBreakRequested();
    EXPECT_EQ(d.corpo()->document()->blockCount(), 1);
}

TEST(DitadoDocumento, PartialsInTheHeaderStayThereWhenTheClinicianClicksIntoTheBody) {
    Ditando d;
    d.comecar(QStringLiteral("Corpo"), 5);
    d.clicar("header");
    // The header takes the keyboard focus in a later turn of the event loop, so the loop runs
    // before the partials are sent.
    QTest::qWait(20);
    HtmlTextEdit* cabecalho = d.secao("headerEdit");
    ASSERT_TRUE(cabecalho->isVisible());
    emit d.ditado.partialResultChanged(QStringLiteral("Clinica"));
    emit d.ditado.partialResultChanged(QStringLiteral("Clinica Sorriso"));
    EXPECT_EQ(cabecalho->toPlainText(), QStringLiteral("Clinica Sorriso"));
    // The x of 200 lies to the right of the short word, so the caret goes to the line's end,
    // position 5. That is why the next partial gets a space before it.
    d.clicarEm(d.corpo(), QPoint(200, 10));
    // The partial begun in the header is not carried along: a new one starts in the body, and the
    // header's last partial stays there as ordinary text. The phrase below then replaces only the
    // body's partial.
    emit d.ditado.partialResultChanged(QStringLiteral("dente"));
    EXPECT_EQ(cabecalho->toPlainText(), QStringLiteral("Clinica Sorriso")) << "the header keeps the text";
    EXPECT_EQ(d.corpo()->toPlainText(), QStringLiteral("Corpo dente"));
    emit d.ditado.phraseRecognized(QStringLiteral("dente canino"));
    EXPECT_EQ(d.corpo()->toPlainText(), QStringLiteral("Corpo dente canino"));
    EXPECT_EQ(cabecalho->toPlainText(), QStringLiteral("Clinica Sorriso"));
}

TEST(DitadoDocumento, InTheSourceViewAPhraseLeavesItAndAPartialDoesNothing) {
    Ditando d;
    d.comecar(QStringLiteral("Dente"), 5);
    QTest::mouseClick(d.botaoFonte(), Qt::LeftButton);
    ASSERT_TRUE(d.emFonte());
    emit d.ditado.partialResultChanged(QStringLiteral("ignorado"));
    EXPECT_TRUE(d.emFonte()) << "a partial does not leave the source view";
    EXPECT_FALSE(
        cartaoNoPalco(d.widget)->findChild<QPlainTextEdit*>()->toPlainText().contains(QLatin1String("ignorado")));
    // A phrase must not be lost, so the view goes back to the page first and the text is then
    // inserted there. The reloaded "Dente" plus one space gives "Dente canino".
    emit d.ditado.phraseRecognized(QStringLiteral("canino"));
    EXPECT_FALSE(d.emFonte());
    EXPECT_FALSE(d.botaoFonte()->isChecked());
    EXPECT_EQ(d.corpo()->toPlainText(), QStringLiteral("Dente canino")) << "at the end, as the view was left";
    EXPECT_FALSE(d.corpo()->toPlainText().contains(QLatin1String("ignorado")));
    // A paragraph break leaves it too.
    QTest::mouseClick(d.botaoFonte(), Qt::LeftButton);
    ASSERT_TRUE(d.emFonte());
    emit d.ditado.paragraphBreakRequested();
    EXPECT_FALSE(d.emFonte());
    EXPECT_TRUE(d.corpo()->toPlainText().endsWith(QLatin1String("canino\n\n")));
}

TEST(DitadoDocumento, ListeningChecksTheToolbarsMic) {
    Ditando d;
    QAction* mic = d.acao("mic");
    ASSERT_NE(mic, nullptr);
    EXPECT_FALSE(mic->isChecked());
    // The signal changes the check mark and the tooltip of the toolbar's action, so the button
    // shows the controller's state even when the change did not begin with a click on it.
    emit d.ditado.listeningChanged(true);
    EXPECT_TRUE(mic->isChecked());
    EXPECT_EQ(mic->toolTip(), QStringLiteral("Listening... (click to pause)"));
    emit d.ditado.listeningChanged(false);
    EXPECT_FALSE(mic->isChecked());
}

TEST(DitadoDocumento, TheSlotsCalledByNameReadAndReplaceTheActiveSectionAndInsertAnImage) {
    Ditando d;
    QString html;
    // invokeMethod looks the slot up by name and argument types and returns false when nothing
    // matches. The return value can be filled because caller and widget share a thread and the
    // call is direct.
    ASSERT_TRUE(QMetaObject::invokeMethod(&d.widget, "activeSectionHtml", Q_RETURN_ARG(QString, html)));
    EXPECT_EQ(html, d.corpo()->toHtml()) << "right after construction the body's HTML";
    d.comecar(QStringLiteral("Texto do corpo"), 5);
    ASSERT_TRUE(QMetaObject::invokeMethod(&d.widget, "activeSectionHtml", Q_RETURN_ARG(QString, html)));
    EXPECT_TRUE(html.contains(QLatin1String("Texto do corpo")));

    // The assistant's answer, given while the source view is shown.
    QTest::mouseClick(d.botaoFonte(), Qt::LeftButton);
    ASSERT_TRUE(d.emFonte());
    // Made before the call, so an emission during it would be recorded too. The wait further down
    // runs only if nothing has been counted yet.
    QSignalSpy mudou(&d.widget, &HtmlEditorWidget::htmlChanged);
    // The answer carries a script element between two paragraphs. The checks want the paragraphs
    // kept, as "Resposta nova\nfim", and neither the script's text in the body nor its tag in the
    // reported document.
    ASSERT_TRUE(QMetaObject::invokeMethod(
        &d.widget, "setActiveSectionHtml",
        Q_ARG(QString, QStringLiteral("<p>Resposta <b>nova</b></p><script>alert('x')</script><p>fim</p>"))));
    EXPECT_FALSE(d.emFonte());
    EXPECT_EQ(d.corpo()->toPlainText(), QStringLiteral("Resposta nova\nfim"));
    EXPECT_FALSE(d.corpo()->toHtml().contains(QLatin1String("alert")));
    // The controller reports the change after its pause.
    ASSERT_TRUE(mudou.count() > 0 || mudou.wait(3000));
    const QString documento = mudou.last().at(0).toString();
    EXPECT_TRUE(documento.contains(QLatin1String("nova"))) << "the widget's htmlChanged carries it";
    EXPECT_FALSE(documento.contains(QLatin1String("script")));
    EXPECT_EQ(textosDasPaginas(d.widget).value(0), QStringLiteral("Resposta nova\nfim")) << "the page keeps it";

    // An image from the panel, at the caret, no wider than the page.
    QTemporaryDir pasta;
    // Eight times as wide as high and far wider than the page, so the insertion has to scale it
    // down. The 8 to 1 ratio is checked again below.
    const QString largo = gravarPng(pasta.filePath(QStringLiteral("largo.png")), QSize(2400, 300));
    QTextCursor c(d.corpo()->document());
    // "Resposta" has 8 letters, so the caret is right behind the word. The image takes one
    // position there, and a cursor's charFormat describes the character before it, which is why
    // the check reads at 9.
    c.setPosition(8);
    d.corpo()->setTextCursor(c);
    ASSERT_TRUE(QMetaObject::invokeMethod(&d.widget, "insertImageFromPath", Q_ARG(QString, largo)));
    QTextCursor imagem(d.corpo()->document());
    imagem.setPosition(9);
    const QTextCharFormat f = imagem.charFormat();
    ASSERT_TRUE(f.isImageFormat()) << "the image is at the caret";
    const QTextImageFormat fi = f.toImageFormat();
    EXPECT_EQ(fi.name(), largo);
    EXPECT_GT(fi.width(), 100);
    EXPECT_LE(fi.width(), d.corpo()->viewport()->width());
    // The height must follow the reduced width; a width of 600 would give 75. One pixel is allowed
    // for rounding.
    EXPECT_NEAR(fi.height(), fi.width() / 8, 1);
    EXPECT_TRUE(d.corpo()->toPlainText().startsWith(QLatin1String("Resposta")));
}

#include "TesteDitadoDocumento.moc"
