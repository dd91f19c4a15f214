// The paged document editor assembled, shown alone: its controls by their
// object names, the stage and card by pixels, the relays from the sections
// and the toolbar, the section painting helpers and the auto-text adapters
// re-made with a new engine.
#include "ApoioEditor.h"
#include "htmleditor/JsonCommandRepository.h"
#include "htmleditor/TextCommandEngine.h"
#include "htmleditor/ui/HtmlEditorController.h"
#include "htmleditor/ui/HtmlEditorPagePanel.h"
#include "htmleditor/ui/HtmlEditorWidget.h"
#include "htmleditor/ui/HtmlTextEdit.h"
#include "htmleditor/ui/TextCommandAdapter.h"
#include "platform/CaminhosPlataforma.h"
#include "support/JanelaAtiva.h"
#include "support/RoteiroInstalado.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

#include <functional>
#include <memory>

using namespace htmleditor;
using namespace ozra::teste;

namespace {

// A shown editor with lookups for its parts. The language member stands before the widget because
// the widget's texts are looked up in that language, and members are built in declaration order.
struct Editor {
    Idioma idioma;
    HtmlEditorWidget widget;
    explicit Editor(const char* codigo = "en-US", const QSize& tamanho = QSize(1200, 900)) : idioma(codigo) {
        mostrar(widget, tamanho);
    }
    /// The focus coming to a section as the window system gives it; the
    /// window is not activated, so tests running beside this one on the
    /// same X server keep theirs.
    void focar(const char* nome) {
        // The event goes straight to the section and is handled before the call returns, so
        // callers can read the active section on the next line without waiting.
        QFocusEvent entrada(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(secao(nome), &entrada);
    }
    /// A control by its object name, in the widget or on the card its
    /// stage shows.
    template <class T = QWidget>
    T* filho(const char* nome) const {
        // Three places in turn: the widget's own tree, the card itself, and the card's children.
        // The card needs its own test because findChild does not consider the object it is called
        // on, and it is outside the widget's tree because it lives in the stage's scene.
        if (T* w = widget.findChild<T*>(QLatin1String(nome))) return w;
        QWidget* cartao = cartaoNoPalco(widget);
        if (cartao && cartao->objectName() == QLatin1String(nome)) return qobject_cast<T*>(cartao);
        return cartao ? cartao->findChild<T*>(QLatin1String(nome)) : nullptr;
    }
    HtmlTextEdit* secao(const char* nome) const { return filho<HtmlTextEdit>(nome); }
    // The controllers are children of the widget while the sections are on the card, so they are
    // matched through editor(). This lets a test emit a controller's signal as if its section had
    // reported something.
    HtmlEditorController* controlador(const char* nome) const {
        for (auto* c : widget.findChildren<HtmlEditorController*>())
            if (c->editor() == secao(nome)) return c;
        return nullptr;
    }
    /// A bottom-bar button by its text (they carry no object names; the
    /// page panel's "+" and "-" lie deeper).
    QToolButton* botao(const QString& texto) const {
        // The grandparent check keeps only buttons whose bar is a direct child of the widget.
        // Without it a search for "+" or "-" could return the page panel's button of the same
        // text.
        for (auto* b : widget.findChildren<QToolButton*>())
            if (b->text() == texto && b->parentWidget()->parentWidget() == &widget) return b;
        return nullptr;
    }
    // Returns the first label that contains the text anywhere, not only at its start. Callers
    // therefore pass a piece that singles out one label, such as " of " for "1 of 3" or "%" for
    // the zoom.
    QLabel* rotulo(const QString& comeco) const {
        for (auto* l : widget.findChildren<QLabel*>())
            if (l->text().contains(comeco)) return l;
        return nullptr;
    }
    /// The toolbar's control for the action with the key.
    QWidget* botaoBarra(const char* chave) const {
        // Only the toolbar that holds the action returns a widget for it. Null means no toolbar
        // shows a button for that key.
        auto* acao = widget.findChild<QAction*>(QStringLiteral("action_") + QLatin1String(chave));
        for (auto* linha : widget.findChildren<QToolBar*>())
            if (QWidget* w = linha->widgetForAction(acao)) return w;
        return nullptr;
    }
};

// Paints one section on a red ground, so that pixels the painting left alone can be told from the
// white sheet and the dark text.
QImage pintar(const QString& html, const QRectF& r) {
    QImage q(200, 100, QImage::Format_RGB32);
    q.fill(QColor(255, 0, 0));
    QPainter p(&q);
    HtmlEditorWidget::renderSectionHtml(&p, html, QFont(HtmlTextEdit::defaultFontFamily(), 11), "#1B1915", r);
    // The painter must be finished before the image is handed back, since its destructor would run
    // only after the return value has been made.
    p.end();
    return q;
}

}  // namespace

TEST(EditorDocumento, AFreshEditorHasItsControlsOnePageAndFitsThePage) {
    Editor e;
    // Each name is looked up through filho, which covers parts in the widget and parts on the card
    // alike. EXPECT lets the loop report all missing names in one run.
    for (const char* nome : {"editorStage", "paperCard", "headerEdit", "bodyEdit", "footerEdit", "editorStack",
                             "htmlEditorPagePanel", "htmlEditorPageList", "editorWorkspace", "editorPage"})
        EXPECT_NE(e.filho(nome), nullptr) << nome;
    EXPECT_EQ(e.filho<QListWidget>("htmlEditorPageList")->count(), 1);
    // Stops here when the label is missing, because the next line reads through the pointer.
    ASSERT_NE(e.rotulo(QStringLiteral(" of ")), nullptr);
    EXPECT_EQ(e.rotulo(QStringLiteral(" of "))->text(), QStringLiteral("1 of 1"));
    // With one page there is nowhere to go in either direction, so both arrows are off.
    EXPECT_FALSE(e.botao(QStringLiteral("<-"))->isEnabled());
    EXPECT_FALSE(e.botao(QStringLiteral("->"))->isEnabled());
    // A new editor fits the sheet to the stage. The two zoom buttons being enabled also tells that
    // the fitted zoom lies between the limits and not on one of them.
    EXPECT_TRUE(e.botao(QStringLiteral("Full page"))->isChecked());
    EXPECT_TRUE(e.botao(QStringLiteral("-"))->isEnabled());
    EXPECT_TRUE(e.botao(QStringLiteral("+"))->isEnabled());
    EXPECT_NE(e.rotulo(QStringLiteral("0 words | 0 characters")), nullptr);
    EXPECT_FALSE(e.secao("headerEdit")->isVisible()) << "header and footer hidden until asked for";
    EXPECT_EQ(e.widget.activeCommandAdapter()->parent(), &e.widget);
    EXPECT_EQ(e.widget.activeSectionHtml(), e.secao("bodyEdit")->toHtml());

    // The separator in the page label depends on the language, " de " here in place of " of ", so
    // the lookup text changes with it.
    Editor pt("pt-BR");
    EXPECT_NE(pt.rotulo(QStringLiteral("0 palavras | 0 caracteres")), nullptr);
    EXPECT_EQ(pt.rotulo(QStringLiteral(" de "))->text(), QStringLiteral("1 de 1"));
}

TEST(EditorDocumento, TheCardLiesWhiteOnTheDarkStageWithAShadowBelow) {
    Editor e;
    auto* palco = e.filho<QGraphicsView>("editorStage");
    QGraphicsProxyWidget* cartao = cartaoNoPalco(e.widget)->graphicsProxyWidget();
    ASSERT_NE(cartao, nullptr);
    EXPECT_EQ(cartao->pos(), QPointF(24, 18));
    // An A4 sheet at the screen's resolution (794 x 1123 at 96 dpi), the
    // body an inch in from every side and two inches above the bottom.
    const double dpi = e.widget.windowHandle()->screen()->logicalDotsPerInchX();
    // An A4 sheet is 210 by 297 mm and an inch 25.4 mm: at 96 dpi 210 / 25.4 * 96 is 793.7,
    // rounded to 794, and the height is 1122.5, rounded to 1123.
    const QSize folha(qRound(dpi * 210 / 25.4),
                      qRound(e.widget.windowHandle()->screen()->logicalDotsPerInchY() * 297 / 25.4));
    const int polegada = qRound(dpi);
    EXPECT_EQ(cartao->widget()->size(), folha);
    HtmlTextEdit* corpo = e.secao("bodyEdit");
    EXPECT_EQ(corpo->mapTo(cartao->widget(), QPoint(0, 0)), QPoint(polegada, polegada));
    // One inch off each side, and off the height one at the top plus two at the bottom: at 96 dpi
    // 794 - 192 = 602 and 1123 - 288 = 835.
    EXPECT_EQ(corpo->size(), QSize(folha.width() - 2 * polegada, folha.height() - 3 * polegada));
    QTest::qWait(50);
    // The viewport is grabbed, not the view with its frame, so the picture's pixels have the same
    // coordinates that mapFromScene returns below.
    const QImage tela = palco->viewport()->grab().toImage();
    tela.save(pastaScreenshots() + QStringLiteral("/editor-palco.png"));
    e.widget.grab().save(pastaScreenshots() + QStringLiteral("/editor-documento.png"));
    // The card's rectangle as it appears after the zoom; the sheet's own size in pixels would not
    // fit the picture. The polygon from mapFromScene is reduced to its bounding rectangle.
    const QRect r = palco->mapFromScene(cartao->sceneBoundingRect()).boundingRect();
    ASSERT_GT(r.height(), 200);
    EXPECT_EQ(QColor(tela.pixel(3, 3)), QColor(50, 50, 50)) << "the stage";
    // Sampled 8 pixels inside the corner, so that the blended pixels of a scaled edge do not
    // count.
    EXPECT_EQ(QColor(tela.pixel(r.left() + 8, r.top() + 8)), QColor(Qt::white)) << "the card from its corner";
    EXPECT_EQ(QColor(tela.pixel(r.center().x(), r.center().y())), QColor(Qt::white));
    EXPECT_NE(QColor(tela.pixel(r.left() - 3, r.top() - 3)), QColor(Qt::white)) << "nothing white before (24, 18)";
    if (r.bottom() + 6 < tela.height())
        EXPECT_LT(qGray(tela.pixel(r.center().x(), r.bottom() + 6)), 50) << "the shadow below the card";
    else
        ADD_FAILURE() << "the card's bottom is off the stage";
}

TEST(EditorDocumento, ASectionsReportsReachTheWidgetOnlyWhileItIsActive) {
    Editor e;
    QSignalSpy formato(&e.widget, &HtmlEditorWidget::formatStateChanged);
    QSignalSpy selecao(&e.widget, &HtmlEditorWidget::selectionChanged);
    SelectionState s;
    // Made-up counts, sent without typing anything: if "7 words | 40 characters" appears in the
    // bar, it can only have come from the report.
    s.wordCount = 7;
    s.characterCount = 40;
    // The body is the active section after construction, so what the header's controller reports
    // must stop at the widget and leave the counts at zero.
    emit e.controlador("headerEdit")->formatStateChanged(s);
    emit e.controlador("headerEdit")->selectionChanged(s);
    EXPECT_EQ(formato.count(), 0);
    EXPECT_EQ(selecao.count(), 0);
    EXPECT_NE(e.rotulo(QStringLiteral("0 words | 0 characters")), nullptr) << "not counted";
    // The same state sent by the active section passes through and also updates the label.
    emit e.controlador("bodyEdit")->formatStateChanged(s);
    EXPECT_EQ(formato.count(), 1);
    EXPECT_NE(e.rotulo(QStringLiteral("7 words | 40 characters")), nullptr);

    QSignalSpy recurso(&e.widget, &HtmlEditorWidget::resourceRequested);
    // Resource requests follow another rule than format and selection reports: the footer is not
    // active here, yet its request is forwarded with its argument unchanged.
    emit e.controlador("footerEdit")->resourceRequested(QStringLiteral("image"));
    ASSERT_EQ(recurso.count(), 1) << "any section's request is forwarded";
    EXPECT_EQ(recurso.at(0).at(0).toString(), QStringLiteral("image"));
}

TEST(EditorDocumento, AnImageDroppedOnTheFooterMakesTheFooterActiveFirst) {
    Editor e;
    QTemporaryDir pasta;
    const QString png = gravarPng(pasta.filePath(QStringLiteral("logo.png")), QSize(100, 50));
    e.controlador("footerEdit")->setHtml(QStringLiteral("<p>rodape</p>"));
    e.controlador("bodyEdit")->setHtml(QStringLiteral("<p>corpo</p>"));
    // The header button shows both bands, so the footer that receives the drop is on the card.
    QTest::mouseClick(e.botaoBarra("header"), Qt::LeftButton);
    HtmlTextEdit* rodape = e.secao("footerEdit");
    // The header gets the focus one turn after the click. Waiting for it keeps that late focus
    // from arriving after the body has been made active below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cartaoNoPalco(e.widget)->focusWidget() == e.secao("headerEdit"); }, 2000));
    e.focar("bodyEdit");
    ASSERT_TRUE(e.widget.activeSectionHtml().contains(QLatin1String("corpo")));
    QMimeData dados;
    // The event holds only a pointer to the data, so the data object has to live until the event
    // has been sent.
    dados.setUrls({QUrl::fromLocalFile(png)});
    QDropEvent largar(QPointF(10, 10), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    // Dropped on the viewport, where the text edit receives drag and drop events; the position is
    // in viewport coordinates.
    QApplication::sendEvent(rodape->viewport(), &largar);
    EXPECT_TRUE(e.controlador("footerEdit")->html().contains(QLatin1String("logo.png")));
    EXPECT_FALSE(e.controlador("bodyEdit")->html().contains(QLatin1String("logo.png")));
    EXPECT_FALSE(e.controlador("headerEdit")->html().contains(QLatin1String("logo.png")));
    // The body was active before the drop. The active section now holding the picture shows that
    // the drop itself made the footer active, and the checks above that the picture went to one
    // section only.
    EXPECT_TRUE(e.widget.activeSectionHtml().contains(QLatin1String("logo.png"))) << "the footer is the active section";
}

TEST(EditorDocumento, TheToolbarsRequestButtonsReachTheWidgetsSignalsAndTheHeader) {
    Editor e;
    QSignalSpy novo(&e.widget, &HtmlEditorWidget::newDocumentRequested);
    QSignalSpy ditado(&e.widget, &HtmlEditorWidget::voiceDictationRequested);
    QSignalSpy chat(&e.widget, &HtmlEditorWidget::aiChatPanelRequested);
    QSignalSpy imagens(&e.widget, &HtmlEditorWidget::imagePanelRequested);
    // Each button is clicked once and each count must be exactly 1, so a signal connected twice
    // would fail as surely as one not connected.
    for (const char* chave : {"new", "mic", "chat", "image_panel"}) {
        ASSERT_NE(e.botaoBarra(chave), nullptr) << chave;
        QTest::mouseClick(e.botaoBarra(chave), Qt::LeftButton);
    }
    EXPECT_EQ(novo.count(), 1);
    EXPECT_EQ(ditado.count(), 1);
    EXPECT_EQ(chat.count(), 1);
    EXPECT_EQ(imagens.count(), 1);

    e.controlador("headerEdit")->setHtml(QStringLiteral("<p>cabecalho</p>"));
    QTest::mouseClick(e.botaoBarra("header"), Qt::LeftButton);
    EXPECT_TRUE(e.secao("headerEdit")->isVisible());
    EXPECT_TRUE(e.secao("footerEdit")->isVisible());
    EXPECT_TRUE(e.widget.activeSectionHtml().contains(QLatin1String("cabecalho")));
    // "cabecalho" has 9 letters, so position 9 is behind the last one.
    EXPECT_EQ(e.secao("headerEdit")->textCursor().position(), 9) << "the caret at the header's end";
    ASSERT_TRUE(QTest::qWaitFor([&] { return cartaoNoPalco(e.widget)->focusWidget() == e.secao("headerEdit"); }, 2000))
        << "focused a turn later";
}

TEST(EditorDocumento, SectionsArePaintedAsAPageAndCountOnlyWhatShows) {
    aplicacao();
    // Blank input is compared with the picture of an empty paragraph, not with untouched red,
    // because a blank section still paints its ground. The check against "x" proves that two
    // pictures can differ at all.
    const QImage vazio = pintar(QStringLiteral("   "), QRectF(0, 0, 200, 100));
    EXPECT_EQ(vazio, pintar(QStringLiteral("<p></p>"), QRectF(0, 0, 200, 100))) << "blank paints an empty paragraph";
    EXPECT_NE(vazio, pintar(QStringLiteral("<p>x</p>"), QRectF(0, 0, 200, 100)));
    // The sample point (20, 10) lies on the top edge of a rectangle without height, where painting
    // would begin if the height were not taken into account.
    const QImage nada = pintar(QStringLiteral("<p>texto</p>"), QRectF(10, 10, 150, 0));
    EXPECT_EQ(QColor(nada.pixel(20, 10)), QColor(255, 0, 0)) << "a zero-height rectangle paints nothing";
    const QImage texto = pintar(QStringLiteral("<p>texto escuro</p>"), QRectF(20, 30, 150, 60));
    EXPECT_EQ(QColor(texto.pixel(10, 10)), QColor(255, 0, 0)) << "nothing outside the rectangle";
    int escuros = 0;
    for (int y = 30; y < 90; ++y)
        for (int x = 20; x < 170; ++x) escuros += qGray(texto.pixel(x, y)) < 100;
    EXPECT_GT(escuros, 20);

    HtmlTextEdit area;
    HtmlEditorController c(&area);
    struct Caso {
        const char* html;
        bool conteudo;
    } casos[] = {{"<IMG src=\"/tmp/x.png\">", true},
                 {"<p><img src=\"/tmp/x.png\"></p>", true},
                 {"<p>     </p><p>&nbsp;</p>", false},
                 {"<p>a</p>", true}};
    for (const auto& caso : casos) {
        // Calls the base class's setHtml directly, so the markup goes into the document without
        // passing through a version that HtmlTextEdit may have. An image counts as content without
        // any text, while ordinary and non-breaking spaces do not.
        area.QTextEdit::setHtml(QLatin1String(caso.html));
        EXPECT_EQ(HtmlEditorWidget::sectionHasContent(&c), caso.conteudo) << caso.html;
    }
    // A missing controller is accepted and means no content.
    EXPECT_FALSE(HtmlEditorWidget::sectionHasContent(nullptr));
    // The whole string is compared, so a change to the colours, the font size or the spacing of
    // painted sections has to be made here as well.
    EXPECT_EQ(HtmlEditorWidget::sectionStyleSheet(QStringLiteral("#5F5A52")),
              QStringLiteral("body { color: #5F5A52; background-color: #FFFFFF; font-size: 11pt; } body, p { "
                             "line-height: 115%; } p { margin-top: 0; margin-bottom: 10pt; }"));
}

TEST(EditorDocumento, ANewEngineRemakesTheThreeAdapters) {
    Editor e;
    // Builds an engine with one command, "atm", which expands to the given text. A different text
    // for each engine tells which one answered the key.
    const auto motor = [](const char* saida) {
        TextCommand c;
        c.id = "1";
        c.shortcut = "atm";
        c.outputText = saida;
        return std::make_shared<TextCommandEngine>(std::make_shared<JsonCommandRepository>(std::vector<TextCommand>{c}),
                                                   nullptr, nullptr);
    };
    HtmlTextEdit* corpo = e.secao("bodyEdit");
    QTest::keyClicks(corpo, QStringLiteral("atm"));
    // F3 asks the adapter to expand the word before the caret. Without a matching command the word
    // must stay as typed.
    QTest::keyClick(corpo, Qt::Key_F3);
    EXPECT_EQ(corpo->toPlainText(), QStringLiteral("atm")) << "the default engine has no commands";

    // Two engines set one after the other: an adapter left from the first would answer the same F3
    // and bring "primeiro" into the text.
    e.widget.setCommandEngine(motor("primeiro"));
    e.widget.setCommandEngine(motor("segundo"));
    // One adapter for each of the header, the body and the footer. Counting them right after the
    // call also shows that the old ones are deleted at once and not in a later turn.
    EXPECT_EQ(e.widget.findChildren<TextCommandAdapter*>().size(), 3) << "the old adapters are gone";
    QTest::keyClick(corpo, Qt::Key_F3);
    // The "atm" typed before any of these engines was set is still there, and the new adapter
    // replaces it.
    EXPECT_EQ(corpo->toPlainText(), QStringLiteral("segundo"));

    // Without an engine there are no adapters, and activeCommandAdapter returns null, so callers
    // have to check for it.
    e.widget.setCommandEngine(nullptr);
    EXPECT_TRUE(e.widget.findChildren<TextCommandAdapter*>().isEmpty());
    EXPECT_EQ(e.widget.activeCommandAdapter(), nullptr);
    // A null handler is a valid argument: the call still creates an engine and, with it, the three
    // adapters.
    e.widget.setActionHandler(nullptr);
    EXPECT_EQ(e.widget.findChildren<TextCommandAdapter*>().size(), 3) << "a new handler makes a new engine";

    // A new handler or context provider makes an engine over the widget's
    // own (empty) store: the engine set before no longer answers F3.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez == 0 ? "action handler" : "context provider");
        e.widget.setCommandEngine(motor("dado"));
        // The first round leaves "dado atm" in the body, which would spoil the exact comparison in
        // the second.
        corpo->clear();
        QTest::keyClicks(corpo, QStringLiteral("atm"));
        QTest::keyClick(corpo, Qt::Key_F3);
        ASSERT_EQ(corpo->toPlainText(), QStringLiteral("dado"));
        if (vez == 0)
            e.widget.setActionHandler(nullptr);
        else
            e.widget.setContextProvider(nullptr);
        EXPECT_EQ(e.widget.findChildren<TextCommandAdapter*>().size(), 3);
        // The leading space makes "atm" a word of its own after "dado". The store behind the new
        // engine is empty, so F3 leaves "dado atm" unchanged.
        QTest::keyClicks(corpo, QStringLiteral(" atm"));
        QTest::keyClick(corpo, Qt::Key_F3);
        EXPECT_EQ(corpo->toPlainText(), QStringLiteral("dado atm"));
    }
}

TEST(EditorDocumento, EveryReportedChangeCarriesTheWholeDocument) {
    Editor e;
    QSignalSpy mudou(&e.widget, &HtmlEditorWidget::htmlChanged);
    HtmlTextEdit* corpo = e.secao("bodyEdit");
    QTest::keyClicks(corpo, QStringLiteral("abc"));
    // The three keys come faster than the controller's pause, so they are reported together, some
    // time after the last one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mudou.count() == 1; }, 3000));
    // Waits on after the first report, so that a late second one for the same keys would be
    // counted.
    QTest::qWait(600);
    EXPECT_EQ(mudou.count(), 1) << "one after the burst";
    // The signal carries the document with its markers, not the bare text of the section;
    // parseDocument reports markers as structured and gives back the one page.
    const auto d = HtmlEditorWidget::parseDocument(mudou.at(0).at(0).toString());
    EXPECT_TRUE(d.structured);
    ASSERT_EQ(d.pages.size(), 1);
    EXPECT_TRUE(d.pages[0].contains(QLatin1String("abc")));

    // Written through a cursor on the header's document, with the body still active. Unlike format
    // reports, text changes are announced from a section that is not active.
    QTextCursor(e.secao("headerEdit")->document()).insertText(QStringLiteral("cab"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return mudou.count() == 2; }, 3000)) << "the header's changes too";
    EXPECT_TRUE(HtmlEditorWidget::parseDocument(mudou.at(1).at(0).toString()).header.contains(QLatin1String("cab")));
}

TEST(EditorDocumento, TheOverflowPicturesLieInThisUsersPrivateFolder) {
    Editor e;
    // Takes the path between the quotes of each url("...") in the widget's style sheet, so the
    // folder is read from what the style really uses.
    const QRegularExpression url(QStringLiteral("url\\(\"([^\"]+)\"\\)"));
    auto it = url.globalMatch(e.widget.styleSheet());
    QStringList caminhos;
    while (it.hasNext()) caminhos << it.next().captured(1);
    ASSERT_EQ(caminhos.size(), 2);
    const QString privada = ozra::plataforma::pastaTemporariaPrivada();
    ASSERT_FALSE(privada.isEmpty());
    for (const QString& c : caminhos) {
        SCOPED_TRACE(c.toStdString());
        // Both sides are made absolute before they are compared, so only the location counts and
        // not how the path is written.
        EXPECT_EQ(QFileInfo(c).absolutePath(), QFileInfo(privada).absoluteFilePath());
        const QImage q(c);
        // The picture is 28 by 16 with a transparent corner and three opaque white dots on row 8,
        // at x 8, 14 and 20.
        ASSERT_EQ(q.size(), QSize(28, 16));
        EXPECT_EQ(qAlpha(q.pixel(1, 1)), 0);
        for (int x : {8, 14, 20}) EXPECT_EQ(q.pixel(x, 8), qRgba(255, 255, 255, 255)) << x;
    }

    // Whatever else lies under those names is replaced by the picture.
    for (const QString& c : caminhos) {
        QFile f(c);
        // Truncating replaces the picture with bytes that are no image. A new editor must
        // therefore write the file again and not merely find that it exists.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("nao e uma imagem");
    }
    {
        HtmlEditorWidget outro;
        // Equal style sheets mean equal paths, so the second editor uses the files overwritten
        // above, and the loop after it can tell whether they were written again.
        EXPECT_EQ(outro.styleSheet(), e.widget.styleSheet());
    }
    for (const QString& c : caminhos) EXPECT_EQ(QImage(c).size(), QSize(28, 16)) << c.toStdString();

    // Where no private folder can be made, the rule goes without pictures.
    const QByteArray antes = qEnvironmentVariableIsSet("TMPDIR") ? qgetenv("TMPDIR") : QByteArray();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("nao-e-pasta"));
    gravarPng(arquivo, QSize(1, 1));
    // The variable now names an ordinary file, in which no folder can be created. That makes the
    // private folder impossible whatever rights the user has.
    qputenv("TMPDIR", arquivo.toLocal8Bit());
    {
        HtmlEditorWidget sem;
        EXPECT_FALSE(sem.styleSheet().contains(QLatin1String("url(")));
        // The placeholders of the style text must be gone as well, not only the url: the rule for
        // the extension button stays, without a picture.
        EXPECT_FALSE(sem.styleSheet().contains(QLatin1String("MORE_")));
        EXPECT_TRUE(sem.styleSheet().contains(QLatin1String("QToolBar::extension")));
    }
    // The environment belongs to the whole process, so later tests would inherit the unusable
    // folder. A null value marks a variable that was absent, which is removed and not set to an
    // empty text.
    if (antes.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", antes);
}

namespace {

/// The editor loaded with pages "p1", "p2", ... and the plain text of each
/// page as the document now holds it.
struct Paginas : Editor {
    // The document is written in the editor's own marked format. In the page pattern %1 appears
    // three times and one arg call fills them all, so page 2 gets "p2" between markers numbered 2.
    // Header and footer are left empty.
    explicit Paginas(int n) {
        QString paginas;
        for (int i = 1; i <= n; ++i)
            paginas += QStringLiteral("<!--OZ_BODY_PAGE_START:%1-->\n<p>p%1</p>\n<!--OZ_BODY_PAGE_END:%1-->\n").arg(i);
        widget.loadDocument(QStringLiteral("<!--OZ_HTML_EDITOR_V3-->\n<!--OZ_HEADER_START-->\n<!--OZ_HEADER_END-->\n") +
                            paginas + QStringLiteral("<!--OZ_FOOTER_START-->\n<!--OZ_FOOTER_END-->"));
    }
    // Reads through documentHtml and parses the result again, so the list includes typing on the
    // shown page that has not been announced yet. A scratch document strips the markup to plain
    // text.
    QStringList textos() const {
        QStringList r;
        for (const QString& p : HtmlEditorWidget::parseDocument(widget.documentHtml()).pages) {
            QTextDocument d;
            d.setHtml(p);
            r << d.toPlainText();
        }
        return r;
    }
    QString atual() const { return secao("bodyEdit")->toPlainText(); }
    // Finds the label by the English " of ", which holds because the base is built with its
    // default language.
    QString rotuloPagina() const { return rotulo(QStringLiteral(" of "))->text(); }
    HtmlEditorPagePanel* painel() const { return filho<HtmlEditorPagePanel>("htmlEditorPagePanel"); }
};

}  // namespace

TEST(EditorDocumento, TheArrowsAndThePanelMoveBetweenPagesKeepingWhatWasTyped) {
    Paginas e(3);
    EXPECT_EQ(e.rotuloPagina(), QStringLiteral("1 of 3"));
    EXPECT_EQ(e.filho<QListWidget>("htmlEditorPageList")->count(), 3);
    // A new cursor stands at position 0, so the page becomes "novo p1" while the editor's own
    // caret is not used.
    QTextCursor(e.secao("bodyEdit")->document()).insertText(QStringLiteral("novo "));
    QTest::mouseClick(e.botao(QStringLiteral("->")), Qt::LeftButton);
    EXPECT_EQ(e.rotuloPagina(), QStringLiteral("2 of 3"));
    EXPECT_EQ(e.atual(), QStringLiteral("p2"));
    EXPECT_TRUE(e.botao(QStringLiteral("<-"))->isEnabled());
    // Emits the panel's signal directly, which is what the widget listens to. It does not depend
    // on where the card lies in the list.
    emit e.painel()->pageSelected(3);
    EXPECT_EQ(e.atual(), QStringLiteral("p3"));
    EXPECT_FALSE(e.botao(QStringLiteral("->"))->isEnabled());
    QTest::mouseClick(e.botao(QStringLiteral("<-")), Qt::LeftButton);
    QTest::mouseClick(e.botao(QStringLiteral("<-")), Qt::LeftButton);
    // The text was stored when page 1 was left, kept through pages 2 and 3, and loaded again on
    // the way back.
    EXPECT_EQ(e.atual(), QStringLiteral("novo p1")) << "the typing was kept with its page";
    EXPECT_FALSE(e.botao(QStringLiteral("<-"))->isEnabled());
    // Numbers outside the document are brought to its nearest end: -5 shows page 1 and 99 shows
    // page 3.
    emit e.painel()->pageSelected(-5);
    EXPECT_EQ(e.rotuloPagina(), QStringLiteral("1 of 3"));
    emit e.painel()->pageSelected(99);
    EXPECT_EQ(e.rotuloPagina(), QStringLiteral("3 of 3"));
}

// Each row starts from three pages with page 1 shown, makes one request and compares the pages,
// the shown text and the number of announcements.
TEST(EditorDocumento, ThePanelsRequestsAddRemoveCopyPasteDuplicateAndReorderPages) {
    struct Caso {
        const char* caso;
        std::function<void(Paginas&)> fazer;
        QStringList paginas;
        QString atual;
        int mudancas;  ///< htmlChanged emitted
    };
    const Caso casos[] = {
        {"+ adds after the current page",
         [](Paginas& e) { QTest::mouseClick(e.filho<QToolButton>("htmlEditorAddPage"), Qt::LeftButton); },
         {"p1", "", "p2", "p3"},
         "",
         1},
        {"- removes the current page",
         [](Paginas& e) { emit e.painel()->removePageRequested(1); },
         {"p2", "p3"},
         "p2",
         1},
        {"removing the last page shows the one before",
         [](Paginas& e) { emit e.painel()->removePageRequested(3); },
         {"p1", "p2"},
         "p2",
         1},
        {"a number past the end removes the last",
         [](Paginas& e) { emit e.painel()->removePageRequested(9); },
         {"p1", "p2"},
         "p2",
         1},
        {"paste before any copy does nothing",
         [](Paginas& e) { emit e.painel()->pastePageRequested(); },
         {"p1", "p2", "p3"},
         "p1",
         0},
        {"copy, then paste twice after the current page",
         [](Paginas& e) {
             // The copy is kept for more than one paste, and each pasted page becomes the current
             // one: p1 p3 p2 p3 after the first with page 2 shown, then p1 p3 p3 p2 p3.
             emit e.painel()->copyPageRequested(3);
             emit e.painel()->pastePageRequested();
             emit e.painel()->pastePageRequested();
         },
         {"p1", "p3", "p3", "p2", "p3"},
         "p3",
         2},
        {"duplicate shows the copy",
         [](Paginas& e) { emit e.painel()->duplicatePageRequested(2); },
         {"p1", "p2", "p2", "p3"},
         "p2",
         1},
        {"a reorder keeps the current text",
         [](Paginas& e) {
             // The list gives the old page numbers in their new order: 3, 1, 2 makes p3 p1 p2. The
             // page shown before stays shown, now in second place.
             emit e.painel()->pagesReordered({3, 1, 2});
         },
         {"p3", "p1", "p2"},
         "p1",
         1},
        {"a repeated number changes nothing",
         [](Paginas& e) {
             // Three numbers for three pages, but 2 comes twice and 3 is missing. Accepting it
             // would lose page 3, so a count of the entries alone is not enough.
             emit e.painel()->pagesReordered({2, 2, 1});
         },
         {"p1", "p2", "p3"},
         "p1",
         0},
        {"a short order changes nothing",
         [](Paginas& e) {
             // Page 3 is not named here, so carrying out the order would drop it.
             emit e.painel()->pagesReordered({1, 2});
         },
         {"p1", "p2", "p3"},
         "p1",
         0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Paginas e(3);
        QSignalSpy mudou(&e.widget, &HtmlEditorWidget::htmlChanged);
        c.fazer(e);
        EXPECT_EQ(e.textos(), c.paginas);
        EXPECT_EQ(e.atual(), c.atual);
        // Counted at once, with no wait: page operations announce themselves during the call,
        // unlike typing, which is reported after a pause. An operation that changed nothing must
        // announce nothing.
        EXPECT_EQ(mudou.count(), c.mudancas);
        EXPECT_EQ(e.filho<QListWidget>("htmlEditorPageList")->count(), c.paginas.size()) << "the panel follows";
    }
    Paginas uma(1);
    QSignalSpy mudou(&uma.widget, &HtmlEditorWidget::htmlChanged);
    // A document keeps at least one page, so the request is ignored and not announced.
    emit uma.painel()->removePageRequested(1);
    EXPECT_EQ(uma.textos(), QStringList{QStringLiteral("p1")}) << "the only page stays";
    EXPECT_EQ(mudou.count(), 0);
}

TEST(EditorDocumento, ZoomButtonsKeepTheirLimitsAndFullPageFitsAgain) {
    Editor e;
    // The search covers labels only, so the button with the text "100%" is not found in place of
    // the zoom label.
    QLabel* zoom = e.rotulo(QStringLiteral("%"));
    ASSERT_NE(zoom, nullptr);
    // One step down from 0.3 would pass the lower limit, so the zoom stops at exactly 25% and the
    // button goes off. The same holds upward from 1.95, which stops at 200%.
    e.widget.setZoom(0.3);
    QTest::mouseClick(e.botao(QStringLiteral("-")), Qt::LeftButton);
    EXPECT_EQ(zoom->text(), QStringLiteral("25%"));
    EXPECT_FALSE(e.botao(QStringLiteral("-"))->isEnabled());
    e.widget.setZoom(1.95);
    QTest::mouseClick(e.botao(QStringLiteral("+")), Qt::LeftButton);
    EXPECT_EQ(zoom->text(), QStringLiteral("200%"));
    EXPECT_FALSE(e.botao(QStringLiteral("+"))->isEnabled());
    QTest::mouseClick(e.botao(QStringLiteral("100%")), Qt::LeftButton);
    EXPECT_EQ(zoom->text(), QStringLiteral("100%"));
    // Choosing a zoom ends the fitting mode, which is why the resize that follows must not change
    // the number.
    EXPECT_FALSE(e.botao(QStringLiteral("Full page"))->isChecked());
    e.widget.resize(1000, 700);
    // Lets the resize reach the stage, so a fit triggered by it would have happened before the
    // label is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(zoom->text(), QStringLiteral("100%")) << "a resize keeps a chosen zoom";
    QTest::mouseClick(e.botao(QStringLiteral("Full page")), Qt::LeftButton);
    EXPECT_TRUE(e.botao(QStringLiteral("Full page"))->isChecked());
    EXPECT_NE(zoom->text(), QStringLiteral("100%")) << "fitted to the stage again";
}

TEST(EditorDocumento, TheSourceViewShowsTheDocumentAndLeavingItLoadsWhatItHolds) {
    Paginas e(2);
    const QStringList antes = e.textos();
    QToolButton* fonte = e.botao(QStringLiteral("< > Source HTML"));
    QTest::mouseClick(fonte, Qt::LeftButton);
    auto* pilha = e.filho<QStackedWidget>("editorStack");
    auto* vista = qobject_cast<QPlainTextEdit*>(pilha->currentWidget());
    ASSERT_NE(vista, nullptr);
    // documentHtml is read while the source view is shown and must agree with the text in it.
    EXPECT_EQ(vista->toPlainText(), e.widget.documentHtml());
    EXPECT_FALSE(e.widget.findChild<QAction*>(QStringLiteral("action_bold"))->isEnabled());
    QTest::mouseClick(fonte, Qt::LeftButton);
    EXPECT_EQ(pilha->currentWidget()->objectName(), QStringLiteral("editorPage"));
    // Going in and out without an edit must change nothing: the markers in the text give back the
    // same two pages.
    EXPECT_EQ(e.textos(), antes) << "the same pages";
    EXPECT_TRUE(e.widget.findChild<QAction*>(QStringLiteral("action_bold"))->isEnabled());

    QTest::mouseClick(fonte, Qt::LeftButton);
    vista->setPlainText(QStringLiteral("<p>so um texto</p>"));
    // While the source is shown this replaces its text, the edit made just before included. The
    // pages are not touched until the view is left.
    e.widget.setDocumentHtml(QStringLiteral("<p>trocado na fonte</p>"));
    EXPECT_EQ(vista->toPlainText(), QStringLiteral("<p>trocado na fonte</p>")) << "in source mode only the text";
    QTest::mouseClick(fonte, Qt::LeftButton);
    // Text without page markers is taken as a single page, so the two former pages are replaced by
    // this one.
    EXPECT_EQ(e.textos(), QStringList{QStringLiteral("trocado na fonte")});
    EXPECT_FALSE(e.secao("headerEdit")->isVisible());
}

namespace {

/// Types numbered paragraphs from `primeiro` on until the body's text no
/// longer fits the shown page and the passes have made page `paginas`; the
/// number of the last one.
int encherPagina(Paginas& e, int paginas = 2, int primeiro = 1) {
    // The caret must already be at the end of the shown page. Pages are divided only after a pause
    // in the typing, so after every tenth paragraph the event loop gets up to 900 ms to do it. The
    // loop gives up after 80 paragraphs and returns 0, which callers treat as a failure.
    HtmlTextEdit* corpo = e.secao("bodyEdit");
    const QString fim = QStringLiteral("of %1").arg(paginas);
    for (int n = primeiro; n < primeiro + 80; ++n) {
        QTest::keyClick(corpo, Qt::Key_Return);
        QTest::keyClicks(corpo, QString::number(n));
        // Waiting after each paragraph would cost up to 900 ms apiece until the page is full, so
        // the label is looked at only when n is a multiple of 10.
        if (n % 10) continue;
        if (QTest::qWaitFor([&] { return e.rotuloPagina().endsWith(fim); }, 900)) return n;
    }
    return 0;
}

}  // namespace

TEST(EditorDocumento, TypingPastThePagesBottomMovesTheParagraphToANewPageWithTheCaret) {
    Paginas e(1);
    QSignalSpy mudou(&e.widget, &HtmlEditorWidget::htmlChanged);
    HtmlTextEdit* corpo = e.secao("bodyEdit");
    corpo->moveCursor(QTextCursor::End);
    const int ultimo = encherPagina(e);
    ASSERT_GT(ultimo, 0) << "page 2 never came";
    EXPECT_EQ(e.rotuloPagina(), QStringLiteral("2 of 2")) << "page 2 shown";
    // characterCount includes the separator that ends the last paragraph, so the last position for
    // a caret is one less.
    EXPECT_EQ(corpo->textCursor().position(), corpo->document()->characterCount() - 1) << "the caret after the text";
    QTest::keyClicks(corpo, QStringLiteral("fim"));
    EXPECT_TRUE(corpo->toPlainText().endsWith(QString::number(ultimo) + QStringLiteral("fim")))
        << "the next keys land on page 2";
    // All reports are searched, since later typing adds further ones and the first with two pages
    // may lie anywhere among them.
    bool duasPaginas = false;
    for (const auto& m : mudou) duasPaginas |= HtmlEditorWidget::parseDocument(m.at(0).toString()).pages.size() == 2;
    EXPECT_TRUE(duasPaginas) << "a two-page document was announced";
    const QStringList paginas = e.textos();
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].startsWith(QLatin1String("p1\n1\n2\n")));
    // Page 1's last line is a number, and page 2 must begin with the next: if page 1 ends with 40,
    // page 2 starts with 41 and a line break. A lost, doubled or blank paragraph at the break
    // would fail here.
    const int primeiraMovida = paginas[0].section(QLatin1Char('\n'), -1).toInt() + 1;
    EXPECT_TRUE(paginas[1].startsWith(QString::number(primeiraMovida) + QLatin1Char('\n')))
        << "page 2 goes on where page 1 ends, with no empty paragraph between";
    // Text past the bottom is moved to another page. A scrolled body would show its first lines
    // cut off at the top of the sheet.
    EXPECT_TRUE(corpo->verticalScrollBar()->value() == corpo->verticalScrollBar()->minimum())
        << "the body never scrolls";

    // Backspace at the very start of page 2 goes back a page, deleting
    // nothing; with a modifier it deletes as usual.
    const QString segunda = corpo->toPlainText();
    corpo->moveCursor(QTextCursor::Start);
    // With the caret at position 0 and nothing selected there is nothing to delete on this page,
    // so the key changes the page. The text of page 2 is compared with its earlier copy to prove
    // it.
    QTest::keyClick(corpo, Qt::Key_Backspace);
    EXPECT_EQ(e.rotuloPagina(), QStringLiteral("1 of 2"));
    EXPECT_EQ(corpo->textCursor().position(), corpo->document()->characterCount() - 1) << "at page 1's end";
    EXPECT_EQ(e.textos().at(1), segunda);
}

TEST(EditorDocumento, TypingAboveTheOverflowKeepsThePageAndTheCaret) {
    Paginas e(1);
    HtmlTextEdit* corpo = e.secao("bodyEdit");
    corpo->moveCursor(QTextCursor::End);
    ASSERT_GT(encherPagina(e), 0);
    QTest::mouseClick(e.botao(QStringLiteral("<-")), Qt::LeftButton);
    ASSERT_EQ(e.rotuloPagina(), QStringLiteral("1 of 2"));
    // The paragraph that has to leave page 1 once a line is added above it.
    const QString ultimaAntes = e.textos().at(0).section(QLatin1Char('\n'), -1);
    // Page 2's line breaks stand for its number of paragraphs, so one more tells that a paragraph
    // has arrived.
    const int paginasAntes = e.textos().at(1).count(QLatin1Char('\n'));
    corpo->moveCursor(QTextCursor::Start);
    corpo->moveCursor(QTextCursor::EndOfBlock);
    QTest::keyClick(corpo, Qt::Key_Return);
    QTest::keyClicks(corpo, QStringLiteral("x"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.textos().at(1).count(QLatin1Char('\n')) > paginasAntes; }, 3000))
        << "the last paragraph moved on";
    // Gives a possible second pass time to run, since it could still change the shown page or the
    // caret.
    QTest::qWait(100);
    EXPECT_EQ(e.rotuloPagina(), QStringLiteral("1 of 2")) << "page 1 stays shown";
    // "p1" takes positions 0 and 1, Return the next and "x" the one after, so the caret stands at
    // 4. The pass must restore it after taking text from the page's end.
    EXPECT_EQ(corpo->textCursor().position(), 4) << "the caret after the typed character";
    EXPECT_TRUE(e.textos().at(1).startsWith(ultimaAntes)) << "page 2 begins with the moved paragraph";
    QTest::keyClicks(corpo, QStringLiteral("y"));
    EXPECT_TRUE(corpo->toPlainText().startsWith(QLatin1String("p1\nxy")))
        << "the next key lands where it was typed: " << corpo->toPlainText().left(20).toStdString();
}

TEST(EditorDocumento, ACascadeOverTwoFullPagesEndsWhereTheClinicianTypes) {
    Paginas e(1);
    HtmlTextEdit* corpo = e.secao("bodyEdit");
    corpo->moveCursor(QTextCursor::End);
    const int ultimo = encherPagina(e);
    ASSERT_GT(ultimo, 0);
    // Page 2 is shown after the first filling, with the caret at its end. Numbering goes on from
    // the next paragraph, so no number occurs twice in the document.
    ASSERT_GT(encherPagina(e, 3, ultimo + 1), 0) << "page 3 never came";
    const QStringList antes = e.textos();
    ASSERT_EQ(antes.size(), 3);
    QTest::mouseClick(e.botao(QStringLiteral("<-")), Qt::LeftButton);
    QTest::mouseClick(e.botao(QStringLiteral("<-")), Qt::LeftButton);
    ASSERT_EQ(e.rotuloPagina(), QStringLiteral("1 of 3"));
    corpo->moveCursor(QTextCursor::Start);
    corpo->moveCursor(QTextCursor::EndOfBlock);
    QTest::keyClick(corpo, Qt::Key_Return);
    QTest::keyClicks(corpo, QStringLiteral("x"));
    // Page 1's last paragraph goes to page 2, whose last one then goes on
    // to page 3.
    const QString ultimaDa1 = antes.at(0).section(QLatin1Char('\n'), -1);
    const QString ultimaDa2 = antes.at(1).section(QLatin1Char('\n'), -1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList t = e.textos();
            // The line break is part of the comparison, so the whole first line must match:
            // without it a moved "4" would be satisfied by a line "41".
            return t.size() == 3 && t.at(1).startsWith(ultimaDa1 + QLatin1Char('\n')) &&
                   t.at(2).startsWith(ultimaDa2 + QLatin1Char('\n'));
        },
        4000))
        << e.textos().join(QLatin1String(" | ")).toStdString();
    QTest::qWait(200);
    // The cascade has to work on pages 2 and 3 as well, and must end with page 1 shown and its
    // caret where it was.
    EXPECT_EQ(e.rotuloPagina(), QStringLiteral("1 of 3")) << "back on the page being typed on";
    EXPECT_EQ(corpo->textCursor().position(), 4) << "after the typed character";
    QTest::keyClicks(corpo, QStringLiteral("y"));
    EXPECT_TRUE(corpo->toPlainText().startsWith(QLatin1String("p1\nxy")));
    EXPECT_EQ(e.textos().size(), 3) << "page 3 had room: no page 4";
}

TEST(EditorDocumento, ThePanelShowsEachPageAsItIsWrittenShortlyAfterAChange) {
    Paginas e(2);
    // Very large bold text, repeated three times, so that it still leaves dark pixels when the
    // sheet is reduced to a thumbnail.
    const QString escuro = QStringLiteral("<p style=\"font-size:40pt; font-weight:700\">TEXTO ESCURO</p>");
    e.widget.loadDocument(QStringLiteral("<!--OZ_HTML_EDITOR_V3-->\n<!--OZ_HEADER_START-->\n<!--OZ_HEADER_END-->\n"
                                         "<!--OZ_BODY_PAGE_START:1-->\n") +
                          escuro + escuro + escuro +
                          QStringLiteral("\n<!--OZ_BODY_PAGE_END:1-->\n<!--OZ_BODY_PAGE_START:2-->\n<p>b</p>\n"
                                         "<!--OZ_BODY_PAGE_END:2-->\n<!--OZ_FOOTER_START-->\n<!--OZ_FOOTER_END-->"));
    auto* lista = e.filho<QListWidget>("htmlEditorPageList");
    // The picture of a card in the list by its 0-based row, at the one size used for all
    // comparisons here.
    const auto cartao = [&](int linha) { return lista->item(linha)->icon().pixmap(QSize(116, 164)).toImage(); };
    // A card made with a null pixmap is the placeholder for page 2. As soon as the list's picture
    // differs from it, the page has been drawn.
    const QImage marcador = HtmlEditorPagePanel::thumbnailCard(2, QPixmap()).toImage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cartao(1) != marcador; }, 3000)) << "page 2 drawn";
    // The text's dark pixels in the body area, none in a blank page's.
    const auto escuros = [](const QImage& q) {
        // Counts only inside the sheet, away from the card's edges, so that a frame or a caption
        // is not taken for text.
        int n = 0;
        for (int y = 20; y < 150; ++y)
            for (int x = 10; x < 106; ++x) n += qGray(q.pixel(x, y)) < 200;
        return n;
    };
    EXPECT_GT(escuros(cartao(0)), 0);
    e.widget.setDocumentHtml(QStringLiteral("<p></p>"));
    // The thumbnails are drawn a moment after the change, so both the shorter list and the blank
    // picture are waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lista->count() == 1 && escuros(cartao(0)) == 0; }, 3000))
        << "a blank page draws nothing on its sheet";
}

namespace {

/// About `paginas` pages of mixed text: paragraphs of several lengths,
/// bold and coloured runs, a list and one small image.
QString textoLongo(int paginas, const QString& imagem) {
    // Twelve paragraphs for each page asked for, each beginning with its number and repeating the
    // sentence one to five times, so the page breaks fall at uneven places. For 10 pages that is
    // 120 paragraphs, with the list after number 40 and the image after number 50. The real page
    // count depends on the layout.
    QString html;
    const QString frase = QStringLiteral("Imagem hipodensa periapical compativel com lesao inflamatoria cronica. ");
    for (int i = 0; i < paginas * 12; ++i) {
        html += QStringLiteral("<p>%1 ").arg(i) + frase.repeated(1 + i % 5);
        if (i % 4 == 1) html += QStringLiteral("<b>negrito %1</b> <span style=\"color:#c03020\">cor</span>").arg(i);
        html += QStringLiteral("</p>");
        if (i == paginas * 4) html += QStringLiteral("<ul><li>um</li><li>dois</li><li>tres</li></ul>");
        if (i == paginas * 5) html += QStringLiteral("<p><img src=\"%1\" width=\"120\" height=\"90\"></p>").arg(imagem);
    }
    return html;
}

/// Waits until no pass has announced a change for a while.
void esperarPaginacao(QSignalSpy& mudou) {
    // Starts at -1, which no count equals, so at least one wait is made. The loop ends after 400
    // ms without a new announcement.
    int antes = -1;
    while (antes != mudou.count()) {
        antes = mudou.count();
        QTest::qWait(400);
    }
}

}  // namespace

// Runs the same paste twice, with one-pass pagination off and on, and compares page count and page
// beginnings. The pass-by-pass result is the reference.
TEST(EditorDocumento, ALongPasteGivesTheSamePagesInOnePassAsPassByPass) {
    QTemporaryDir pasta;
    const QString html = textoLongo(10, gravarPng(pasta.filePath(QStringLiteral("f.png")), QSize(120, 90)));
    QStringList primeiros[2];
    int paginas[2] = {0, 0};
    int passos[2] = {0, 0};
    for (int modo = 0; modo < 2; ++modo) {
        Paginas e(1);
        // Set before the paste, since the pagination it governs starts with that change.
        e.widget.setOnePassPagination(modo == 1);
        QSignalSpy mudou(&e.widget, &HtmlEditorWidget::htmlChanged);
        HtmlTextEdit* corpo = e.secao("bodyEdit");
        corpo->moveCursor(QTextCursor::End);
        const int antes = mudou.count();
        corpo->textCursor().insertHtml(html);
        esperarPaginacao(mudou);
        // Each pass that moves text announces a change, so the number of announcements serves as
        // the measure of the work.
        passos[modo] = mudou.count() - antes;
        const QStringList textos = e.textos();
        paginas[modo] = textos.size();
        // The first 12 characters of each page mark where the breaks fell, without comparing whole
        // pages.
        for (const QString& t : textos) primeiros[modo] << t.section(QLatin1Char('\n'), 0, 0).left(12);
        // Every pasted paragraph is on a page, once and in order.
        QList<int> numeros;
        // Only lines that begin with a digit are numbered paragraphs; the list entries and the
        // image line are passed over.
        for (const QString& linha : textos.join(QLatin1Char('\n')).split(QLatin1Char('\n')))
            if (!linha.isEmpty() && linha.at(0).isDigit()) numeros << linha.section(QLatin1Char(' '), 0, 0).toInt();
        QList<int> esperados;
        // Begins at 1 because the paste continues the existing paragraph: "p1" and the first
        // paragraph's "0" join into a line starting "p10", which begins with a letter. The
        // remaining numbers run to 119.
        for (int i = 1; i < 10 * 12; ++i) esperados << i;
        EXPECT_EQ(numeros, esperados) << "mode " << modo;
        // The pattern uses the page count for both numbers, so the shown page must also be the
        // last.
        EXPECT_EQ(e.rotuloPagina(), QStringLiteral("%1 of %1").arg(textos.size()))
            << "the caret at the pasted text's end, on the last page";
        EXPECT_TRUE(textos.last().endsWith(QStringLiteral("cronica. ")) ||
                    textos.last().endsWith(QStringLiteral("cor")))
            << textos.last().right(30).toStdString();
    }
    EXPECT_GE(paginas[0], 10);
    EXPECT_EQ(paginas[1], paginas[0]);
    // Joined into one string, so a failure prints the beginnings of both page lists side by side.
    EXPECT_EQ(primeiros[1].join(QLatin1Char('|')).toStdString(), primeiros[0].join(QLatin1Char('|')).toStdString());
    EXPECT_LT(passos[1], passos[0]) << "fewer passes in one pass";
}

TEST(EditorDocumento, TheSheetAndItsAreasFollowTheScreensResolution) {
    // The program of this folder runs this once more on a screen of its own
    // at each resolution of the table.
    struct Caso {
        int dpi;
        QSize folha;
        int margem;
        QSize corpo;  ///< without header and footer
        int faixa;    ///< a blank one-line header's band
    };
    // The sizes follow from the resolution. At 144 dpi the sheet is 1191 by 1684, the margin one
    // inch, and the body 1191 - 288 = 903 wide and 1684 - 432 = 1252 high.
    const Caso casos[] = {
        {96, QSize(794, 1123), 96, QSize(602, 835), 76},
        {144, QSize(1191, 1684), 144, QSize(903, 1252), 113},
    };
    Editor e;
    const int dpi = qRound(e.widget.windowHandle()->screen()->logicalDotsPerInchX());
    // Stays null when the screen's resolution is not in the table, and the test is then skipped,
    // not failed.
    const Caso* c = nullptr;
    for (const Caso& k : casos)
        if (k.dpi == dpi) c = &k;
    // The suite's shared screen may have any resolution; the two runs on
    // screens of their own at 96 and 144 dpi always have a case.
    if (!c) GTEST_SKIP() << "no case for a screen at " << dpi << " dpi";
    QWidget* cartao = cartaoNoPalco(e.widget);
    EXPECT_EQ(cartao->size(), c->folha);
    HtmlTextEdit* corpo = e.secao("bodyEdit");
    EXPECT_EQ(corpo->mapTo(cartao, QPoint(0, 0)), QPoint(c->margem, c->margem));
    EXPECT_EQ(corpo->size(), c->corpo);

    // The first body text begins at the margin on the card's picture.
    e.widget.setDocumentHtml(QStringLiteral("<p>llll</p>"));
    QTest::qWait(50);
    const QImage q = cartao->grab().toImage();
    // Looks for the leftmost column with a dark pixel in the first 40 rows below the top margin.
    // The letter l is a plain upright stroke, so its left edge is close to where the line begins;
    // up to two pixels are allowed for the gap before it.
    int primeira = -1;
    for (int x = 0; x < q.width() / 2 && primeira < 0; ++x)
        for (int y = c->margem; y < c->margem + 40; ++y)
            if (qGray(q.pixel(x, y)) < 128) {
                primeira = x;
                break;
            }
    EXPECT_GE(primeira, c->margem);
    EXPECT_LE(primeira, c->margem + 2);

    // Shown, a blank header takes its band; a blank footer not being
    // edited takes none, and the body reaches down to a margin above the
    // sheet's bottom.
    e.widget.focusHeaderSection();
    QTest::qWait(20);
    EXPECT_EQ(e.secao("headerEdit")->parentWidget()->height(), c->faixa);
    EXPECT_EQ(e.secao("footerEdit")->parentWidget()->height(), 0);
    // The body starts one pixel below the header's band and no longer at the inch margin.
    EXPECT_EQ(corpo->mapTo(cartao, QPoint(0, 0)).y(), c->faixa + 1);
    // Without a footer band the body leaves one margin at the bottom: at 96 dpi 1123 - 76 - 96 =
    // 951, at 144 dpi 1684 - 113 - 144 = 1427.
    EXPECT_EQ(corpo->height(), c->folha.height() - c->faixa - c->margem);
}

TEST(EditorDocumento, OnlyThePagesWhoseSheetChangedAreDrawnAgain) {
    Paginas e(3);
    // A pixmap's cache key stays the same as long as it is the same unmodified picture, and a
    // newly drawn one gets another. Equal keys therefore mean that the page was not drawn again,
    // which a comparison of pixels could not tell.
    const auto chaves = [&] {
        QList<qint64> r;
        for (int p = 1; p <= 3; ++p) r << e.widget.pageThumbnail(p).cacheKey();
        return r;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !e.widget.pageThumbnail(3).isNull(); }, 3000));
    const QList<qint64> antes = chaves();
    QTest::mouseClick(e.botao(QStringLiteral("->")), Qt::LeftButton);
    ASSERT_EQ(e.rotuloPagina(), QStringLiteral("2 of 3"));
    HtmlTextEdit* corpo = e.secao("bodyEdit");
    corpo->moveCursor(QTextCursor::End);
    QTest::keyClicks(corpo, QStringLiteral("x"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chaves().at(1) != antes.at(1); }, 3000)) << "page 2 drawn again";
    // Pages 1 and 3 must keep their pictures, so there is time here for a needless redraw to
    // happen and be seen.
    QTest::qWait(400);
    const QList<qint64> depois = chaves();
    EXPECT_EQ(depois.at(0), antes.at(0));
    EXPECT_EQ(depois.at(2), antes.at(2));

    // A header edit changes every sheet.
    e.widget.focusHeaderSection();
    QTest::keyClicks(e.secao("headerEdit"), QStringLiteral("Clinica"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<qint64> k = chaves();
            // Compared with the keys taken after page 2's edit, so page 2 must be drawn once more
            // and not merely differ from the start.
            return k.at(0) != depois.at(0) && k.at(1) != depois.at(1) && k.at(2) != depois.at(2);
        },
        3000))
        << "every page drawn with the new header";
}

namespace {

/// A right click on the panel's card `linha` (0-based) choosing the menu
/// entry `entrada` through the question seam; the entries' enabled states.
QMap<QString, bool> menuDoCartao(Paginas& e, CInteracaoUsuarioRoteiro& r, int linha, const QString& entrada) {
    // The choice is arranged before the click, because the click opens the menu and the answer is
    // needed while it is being handled. An empty entry is passed where only the enabled states are
    // wanted.
    QMap<QString, bool> estados;
    escolherNoMenu(r, entrada, estados);
    auto* lista = e.filho<QListWidget>("htmlEditorPageList");
    // Item rectangles are in viewport coordinates, so the click goes to the viewport at the middle
    // of the card.
    QTest::mouseClick(lista->viewport(), Qt::RightButton, Qt::NoModifier,
                      lista->visualItemRect(lista->item(linha)).center());
    return estados;
}

}  // namespace

TEST(EditorDocumento, ThePanelsButtonsMenuAndListCarryOutThePageOperations) {
    // Declared before the table because the rows capture it by reference and use it for their
    // menus.
    RoteiroInstalado r;
    struct Caso {
        const char* caso;
        int paginas;
        std::function<void(Paginas&)> fazer;
        QStringList depois;
        QString atual;
        QString rotulo;
        int mudancas;  ///< htmlChanged emitted
    };
    const auto clicar = [](Paginas& e, const char* nome) {
        QTest::mouseClick(e.filho<QToolButton>(nome), Qt::LeftButton);
    };
    // Moves forward by clicks on the arrow, so the page is shown in the same way as by a user
    // before the operation under test.
    const auto avancar = [](Paginas& e, int vezes) {
        for (int k = 0; k < vezes; ++k) QTest::mouseClick(e.botao(QStringLiteral("->")), Qt::LeftButton);
    };
    // In these rows the page that takes a removed page's place is shown: with p1 shown, removing
    // p2 shows p3 as "2 of 2". Only when the last page goes does the one before it appear. Added,
    // pasted and duplicated pages are shown as soon as they exist.
    const Caso casos[] = {
        {"\"-\" on the only page does nothing",
         1,
         [&](Paginas& e) {
             // Both ways to remove are tried on the only page, the panel's button and the menu of
             // its card.
             clicar(e, "htmlEditorRemovePage");
             menuDoCartao(e, r.roteiro, 0, QStringLiteral("Remove page"));
         },
         {"p1"},
         "p1",
         "1 of 1",
         0},
        {"\"-\" on page 3 of 3 shows page 2",
         3,
         [&](Paginas& e) {
             avancar(e, 2);
             clicar(e, "htmlEditorRemovePage");
         },
         {"p1", "p2"},
         "p2",
         "2 of 2",
         1},
        {"\"-\" on page 1 of 3 shows the former page 2",
         3,
         [&](Paginas& e) { clicar(e, "htmlEditorRemovePage"); },
         {"p2", "p3"},
         "p2",
         "1 of 2",
         1},
        {"the menu removes the card under the mouse",
         3,
         [&](Paginas& e) { menuDoCartao(e, r.roteiro, 1, QStringLiteral("Remove page")); },
         {"p1", "p3"},
         "p3",
         "2 of 2",
         1},
        {"a request for page 0 removes page 1",
         3,
         [&](Paginas& e) { emit e.painel()->removePageRequested(0); },
         {"p2", "p3"},
         "p2",
         "1 of 2",
         1},
        {"a request past the end removes the last",
         3,
         [&](Paginas& e) { emit e.painel()->removePageRequested(7); },
         {"p1", "p2"},
         "p2",
         "2 of 2",
         1},
        {"paste before any copy does nothing and stays disabled",
         3,
         [&](Paginas& e) {
             const auto estados = menuDoCartao(e, r.roteiro, 0, QStringLiteral("Paste page"));
             // The default of true makes a missing entry fail as well; with the usual default of
             // false a menu without "Paste page" would pass for a disabled one.
             EXPECT_FALSE(estados.value(QStringLiteral("Paste page"), true));
             EXPECT_FALSE(menuDoCartao(e, r.roteiro, 0, QString()).value(QStringLiteral("Paste page"), true));
         },
         {"p1", "p2", "p3"},
         "p1",
         "1 of 3",
         0},
        {"after a copy paste is enabled and puts the copy after the current page",
         3,
         [&](Paginas& e) {
             // The copy is taken from the third card while page 1 is shown, and the paste goes
             // after page 1, not after the card that was copied or clicked.
             menuDoCartao(e, r.roteiro, 2, QStringLiteral("Copy page"));
             const auto estados = menuDoCartao(e, r.roteiro, 0, QStringLiteral("Paste page"));
             EXPECT_TRUE(estados.value(QStringLiteral("Paste page")));
         },
         {"p1", "p3", "p2", "p3"},
         "p3",
         "2 of 4",
         1},
        {"duplicating page 2 of 3 shows the copy as page 3",
         3,
         [&](Paginas& e) { menuDoCartao(e, r.roteiro, 1, QStringLiteral("Duplicar pagina")); },
         {"p1", "p2", "p2", "p3"},
         "p2",
         "3 of 4",
         1},
        {"\"+\" adds a blank page after the current one",
         3,
         [&](Paginas& e) {
             avancar(e, 1);
             clicar(e, "htmlEditorAddPage");
         },
         {"p1", "p2", "", "p3"},
         "",
         "3 of 4",
         1},
        {"the third card moved to the top keeps page 1's text current, as page 2",
         3,
         [&](Paginas& e) {
             auto* lista = e.filho<QListWidget>("htmlEditorPageList");
             // Moves the row in the list's model, as a drag within the list would, so the panel
             // itself has to work out the new order. ASSERT leaves only this lambda; the checks
             // after it still run.
             ASSERT_TRUE(lista->model()->moveRow(QModelIndex(), 2, QModelIndex(), 0));
         },
         {"p3", "p1", "p2"},
         "p1",
         "2 of 3",
         1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Paginas e(c.paginas);
        QSignalSpy mudou(&e.widget, &HtmlEditorWidget::htmlChanged);
        c.fazer(e);
        EXPECT_EQ(e.textos(), c.depois);
        EXPECT_EQ(e.atual(), c.atual);
        EXPECT_EQ(e.rotuloPagina(), c.rotulo);
        EXPECT_EQ(mudou.count(), c.mudancas);
        auto* lista = e.filho<QListWidget>("htmlEditorPageList");
        EXPECT_EQ(lista->count(), c.depois.size()) << "the panel follows";
        // Rows count from 0 and pages from 1. The first word of the label is the page number, so
        // "2 of 4" needs row 1 selected.
        EXPECT_EQ(lista->currentRow() + 1, c.rotulo.section(QLatin1Char(' '), 0, 0).toInt());
    }

    // Orders that do not name every page once change nothing and give the
    // panel its cards back in the real order.
    for (const QList<int>& ordem : {QList<int>{2, 2, 1}, QList<int>{1, 2}, QList<int>{0, 1, 2}}) {
        Paginas e(3);
        auto* lista = e.filho<QListWidget>("htmlEditorPageList");
        // A wrong caption is put on the first card beforehand. Its return to "Pg 1" shows that the
        // panel was filled again after the refusal, since the unchanged pages alone would not
        // tell.
        lista->item(0)->setText(QStringLiteral("Pg 9"));
        QSignalSpy mudou(&e.widget, &HtmlEditorWidget::htmlChanged);
        emit e.painel()->pagesReordered(ordem);
        EXPECT_EQ(e.textos(), (QStringList{"p1", "p2", "p3"}));
        EXPECT_EQ(mudou.count(), 0);
        ASSERT_EQ(lista->count(), 3);
        EXPECT_EQ(lista->item(0)->text(), QStringLiteral("Pg 1")) << "the panel restored";
        EXPECT_EQ(e.rotuloPagina(), QStringLiteral("1 of 3"));
    }
}

TEST(EditorDocumento, TheBottomBarsZoomAndArrowsStopAtTheirEnds) {
    Paginas e(3);
    QLabel* zoom = e.rotulo(QStringLiteral("%"));
    ASSERT_NE(zoom, nullptr);
    QToolButton* menos = e.botao(QStringLiteral("-"));
    QToolButton* mais = e.botao(QStringLiteral("+"));
    QWidget* cartao = cartaoNoPalco(e.widget);
    // The layout sizes of the sheet and the body are kept, to be compared after the zoom has gone
    // from one end to the other.
    const QSize folha = cartao->size();
    const QSize corpo = e.secao("bodyEdit")->size();
    e.widget.setZoom(0.3);
    QTest::mouseClick(menos, Qt::LeftButton);
    EXPECT_EQ(zoom->text(), QStringLiteral("25%"));
    EXPECT_FALSE(menos->isEnabled());
    // The button is off now; the step itself still stops at a quarter.
    e.widget.setZoom(0.25 - 0.1);
    EXPECT_EQ(zoom->text(), QStringLiteral("25%"));
    // The zoom is applied as the scale of the proxy that carries the card. The limit is kept by
    // setZoom itself, not only by switching the button off.
    EXPECT_NEAR(cartao->graphicsProxyWidget()->scale(), 0.25, 1e-9);
    e.widget.setZoom(1.95);
    // A button that was off at its limit comes back as soon as the zoom moves away from it.
    EXPECT_TRUE(menos->isEnabled());
    QTest::mouseClick(mais, Qt::LeftButton);
    EXPECT_EQ(zoom->text(), QStringLiteral("200%"));
    EXPECT_FALSE(mais->isEnabled());
    EXPECT_NEAR(cartao->graphicsProxyWidget()->scale(), 2.0, 1e-9);
    // The text must keep its line and page breaks at any zoom, so the card and the body keep their
    // own sizes and only the picture grows.
    EXPECT_EQ(cartao->size(), folha) << "the zoom scales the picture only";
    EXPECT_EQ(e.secao("bodyEdit")->size(), corpo);
    EXPECT_EQ(e.textos().size(), 3);

    // The page the panel asks for is kept within the document; asking for
    // the shown page only refreshes the controls, the page is not reloaded.
    emit e.painel()->pageSelected(0);
    EXPECT_EQ(e.rotuloPagina(), QStringLiteral("1 of 3"));
    QTest::mouseClick(e.botao(QStringLiteral("->")), Qt::LeftButton);
    EXPECT_EQ(e.rotuloPagina(), QStringLiteral("2 of 3"));
    EXPECT_TRUE(e.botao(QStringLiteral("<-"))->isEnabled());
    EXPECT_TRUE(e.botao(QStringLiteral("->"))->isEnabled());
    HtmlTextEdit* texto = e.secao("bodyEdit");
    texto->moveCursor(QTextCursor::End);
    QTest::keyClicks(texto, QStringLiteral("z"));
    // Loading a page into the document clears its undo history, so an undo still available after
    // the request for page 2 shows that the page was left alone.
    ASSERT_TRUE(texto->document()->isUndoAvailable());
    emit e.painel()->pageSelected(2);
    EXPECT_TRUE(texto->document()->isUndoAvailable()) << "the shown page was not loaded again";
    EXPECT_EQ(texto->toPlainText(), QStringLiteral("p2z"));
    EXPECT_EQ(e.rotuloPagina(), QStringLiteral("2 of 3"));
    emit e.painel()->pageSelected(12);
    EXPECT_EQ(e.rotuloPagina(), QStringLiteral("3 of 3"));
    EXPECT_FALSE(e.botao(QStringLiteral("->"))->isEnabled());
    // The "z" typed on page 2 was stored when page 3 was shown.
    EXPECT_EQ(e.textos().at(1), QStringLiteral("p2z"));
}

TEST(EditorDocumento, BackspaceAtAPagesStartGoesBackUnlessTextIsSelectedOrShiftHeld) {
    Paginas e(3);
    HtmlTextEdit* corpo = e.secao("bodyEdit");
    // Brings back the starting point of each part: page 3 with the caret at position 0.
    const auto paginaTres = [&] {
        emit e.painel()->pageSelected(3);
        corpo->moveCursor(QTextCursor::Start);
    };
    paginaTres();
    ASSERT_EQ(e.rotuloPagina(), QStringLiteral("3 of 3"));
    QTest::keyClick(corpo, Qt::Key_Backspace);
    EXPECT_EQ(e.rotuloPagina(), QStringLiteral("2 of 3"));
    EXPECT_EQ(e.atual(), QStringLiteral("p2"));
    // "p2" has two letters, so 2 is its end, the place where a Backspace across the page break
    // would go on deleting.
    EXPECT_EQ(corpo->textCursor().position(), 2) << "the caret at page 2's end";
    EXPECT_EQ(e.textos(), (QStringList{"p1", "p2", "p3"})) << "nothing deleted";

    // Shift held: the editor's own Backspace, which at the start deletes
    // nothing and stays.
    paginaTres();
    QTest::keyClick(corpo, Qt::Key_Backspace, Qt::ShiftModifier);
    EXPECT_EQ(e.rotuloPagina(), QStringLiteral("3 of 3"));

    // A selection ending at the start is deleted where it is.
    paginaTres();
    QTextCursor c = corpo->textCursor();
    c.setPosition(2);
    // The anchor stays at 2 and the caret goes to 0, so "p3" is selected and the caret is at the
    // page's start. Looking at the caret alone would change the page and leave the selection
    // undeleted.
    c.setPosition(0, QTextCursor::KeepAnchor);
    corpo->setTextCursor(c);
    QTest::keyClick(corpo, Qt::Key_Backspace);
    EXPECT_EQ(e.rotuloPagina(), QStringLiteral("3 of 3"));
    EXPECT_EQ(e.atual(), QString());

    // Page 1 has no page before it.
    emit e.painel()->pageSelected(1);
    corpo->moveCursor(QTextCursor::Start);
    QTest::keyClick(corpo, Qt::Key_Backspace);
    // There is no earlier page to show and no character before the caret, so nothing changes.
    EXPECT_EQ(e.rotuloPagina(), QStringLiteral("1 of 3"));
    EXPECT_EQ(e.atual(), QStringLiteral("p1"));
}

TEST(EditorDocumento, AParagraphTallerThanThePageStaysAndMakesNoPage) {
    QTemporaryDir pasta;
    // At 96 dpi the body is 835 pixels high, so an image of 1400 cannot fit on a page, and moving
    // its paragraph to a new page would only repeat the overflow there.
    const QString png = gravarPng(pasta.filePath(QStringLiteral("alta.png")), QSize(300, 1400));
    Paginas e(1);
    QSignalSpy mudou(&e.widget, &HtmlEditorWidget::htmlChanged);
    HtmlTextEdit* corpo = e.secao("bodyEdit");
    e.controlador("bodyEdit")
        ->setHtml(QStringLiteral("<p><img src=\"%1\" width=\"300\" height=\"1400\"></p>").arg(png));
    corpo->moveCursor(QTextCursor::End);
    QTest::keyClicks(corpo, QStringLiteral("ab"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return mudou.count() > 0; }, 3000)) << "the typing was announced";
    // Time for further passes, since an overflow that cannot be resolved must not go on producing
    // pages.
    QTest::qWait(300);
    // Makes sure the situation under test exists on this screen: at a high enough resolution the
    // image would fit, and the checks below would prove nothing.
    ASSERT_GT(corpo->document()->documentLayout()->documentSize().height(), corpo->height())
        << "the paragraph is taller than the body";
    EXPECT_EQ(e.rotuloPagina(), QStringLiteral("1 of 1"));
    EXPECT_EQ(e.textos().size(), 1);
    EXPECT_TRUE(e.controlador("bodyEdit")->html().contains(QLatin1String("alta.png")));
    EXPECT_TRUE(e.atual().endsWith(QLatin1String("ab")));
    // The paragraph runs past the bottom and the caret is behind it, and still the body must not
    // scroll to follow.
    EXPECT_EQ(corpo->verticalScrollBar()->value(), corpo->verticalScrollBar()->minimum());
}

namespace {

// Writes the editor's marked format with the given header, pages and footer; an empty string
// leaves its band blank. The page's text is put in by the second arg call, so a "%1" inside it is
// not replaced by the page number.
QString documentoComFaixas(const QString& cabecalho, const QStringList& paginas, const QString& rodape) {
    QString texto = QStringLiteral("<!--OZ_HTML_EDITOR_V3-->\n<!--OZ_HEADER_START-->\n") + cabecalho +
                    QStringLiteral("\n<!--OZ_HEADER_END-->\n");
    for (int i = 0; i < paginas.size(); ++i)
        texto +=
            QStringLiteral("<!--OZ_BODY_PAGE_START:%1-->\n%2\n<!--OZ_BODY_PAGE_END:%1-->\n").arg(i + 1).arg(paginas[i]);
    return texto + QStringLiteral("<!--OZ_FOOTER_START-->\n") + rodape + QStringLiteral("\n<!--OZ_FOOTER_END-->");
}

}  // namespace

TEST(EditorDocumento, TheCountsFollowTheClickedAreaAndHidingTheBandsBringsTheCaretToTheBody) {
    Editor e;
    e.widget.loadDocument(documentoComFaixas(QStringLiteral("<p>Clinica Sorriso Centro</p>"),
                                             {QStringLiteral("<p>um dois</p>")}, QStringLiteral("<p>rodape</p>")));
    HtmlTextEdit* cabecalho = e.secao("headerEdit");
    ASSERT_TRUE(cabecalho->isVisible());
    // A real click on the stage where the header lies.
    auto* palco = e.filho<QGraphicsView>("editorStage");
    QWidget* cartao = cartaoNoPalco(e.widget);
    // The point is taken in the header and expressed in the card's own coordinates, which stay
    // valid whatever the zoom.
    const QPoint noCartao = cabecalho->mapTo(cartao, QPoint(40, cabecalho->height() / 2));
    // The load shows the header band, and the card's layout moves the body
    // below it in the event loop's next pass, before a user's click can
    // come; until then the body still lies over the header's place and
    // takes the click.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // childAt returns the innermost widget, which for a text edit is its viewport, so a
            // descendant of the header counts as well.
            QWidget* alvo = cartao->childAt(noCartao);
            return alvo && (alvo == cabecalho || cabecalho->isAncestorOf(alvo));
        },
        5000))
        << "the header under the click's place";
    // A click gives the focus only in the window Qt holds active: the view
    // passes its window's activation to its scene, and an inactive scene
    // lets no item, the card's proxy neither, take the focus. Qt's own
    // activation is set just before the click, with no event of the server
    // in between to take it away.
    const QPointF naCena = cartao->graphicsProxyWidget()->mapToScene(QPointF(noCartao));
    ASSERT_TRUE(comJanelaAtiva(&e.widget, [&] {
        // The click goes through the view, unlike focar: view, scene and proxy have to pass it on
        // to the header. The point is therefore mapped from the card to the scene and then to the
        // viewport.
        QTest::mouseClick(palco->viewport(), Qt::LeftButton, Qt::NoModifier, palco->mapFromScene(naCena));
        return cabecalho->hasFocus();
    })) << "the click gave the header the focus";
    // "Clinica Sorriso Centro" is three words and 7 + 1 + 7 + 1 + 6 = 22 characters, so these
    // numbers can only be the header's.
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.rotulo(QStringLiteral("3 words | 22 characters")) != nullptr; }, 2000))
        << "the header's counts: " << e.rotulo(QStringLiteral(" words"))->text().toStdString();
    EXPECT_TRUE(e.widget.activeSectionHtml().contains(QLatin1String("Sorriso")));

    // In the footer, then the bands hidden by a document without them.
    e.focar("footerEdit");
    ASSERT_TRUE(e.widget.activeSectionHtml().contains(QLatin1String("rodape")));
    EXPECT_NE(e.rotulo(QStringLiteral("1 words | 6 characters")), nullptr);
    // The active footer disappears with this document, so another section must become active, or
    // edits would go into an area nobody sees.
    e.widget.setDocumentHtml(documentoComFaixas(QString(), {QStringLiteral("<p>so o corpo</p>")}, QString()));
    EXPECT_FALSE(e.secao("footerEdit")->isVisible());
    EXPECT_TRUE(e.widget.activeSectionHtml().contains(QLatin1String("so o corpo"))) << "the body is active";
    // "so o corpo" is three words and 2 + 1 + 1 + 1 + 5 = 10 characters: the counts must follow
    // the change of section without a click.
    EXPECT_NE(e.rotulo(QStringLiteral("3 words | 10 characters")), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cartao->focusWidget() == e.secao("bodyEdit"); }, 1000))
        << "the caret in the body";
}

TEST(EditorDocumento, ScreenshotsOfThreePagesWithHeaderFooterAndPanelInBothLanguages) {
    for (const char* idioma : {"pt-BR", "en-US"}) {
        SCOPED_TRACE(idioma);
        Editor e(idioma, QSize(1280, 960));
        QStringList paginas;
        for (int i = 1; i <= 3; ++i)
            paginas << QStringLiteral(
                           "<h2>Pagina %1</h2><p>Imagem hipodensa periapical compativel com lesao "
                           "inflamatoria cronica no dente %2.</p>")
                           .arg(i)
                           .arg(35 + i);
        e.widget.loadDocument(documentoComFaixas(QStringLiteral("<p><b>Clinica Ozra</b> - Radiologia</p>"), paginas,
                                                 QStringLiteral("<p>Rua das Flores, 100</p>")));
        // The whole sheet on the stage, the footer band included.
        e.widget.setZoom(0.6);
        auto* lista = e.filho<QListWidget>("htmlEditorPageList");
        ASSERT_EQ(lista->count(), 3);
        // The placeholder for page 3. Waiting until the last card differs from it keeps undrawn
        // thumbnails out of the saved picture.
        const QImage marcador = HtmlEditorPagePanel::thumbnailCard(3, QPixmap()).toImage();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return lista->item(2)->icon().pixmap(QSize(116, 164)).toImage() != marcador; }, 3000))
            << "the thumbnails drawn";
        EXPECT_TRUE(e.secao("headerEdit")->isVisible());
        EXPECT_TRUE(e.secao("footerEdit")->isVisible());
        EXPECT_GT(e.secao("footerEdit")->parentWidget()->height(), 0) << "a footer with text takes its band";
        const QString rotulo =
            QLatin1String(idioma) == QLatin1String("pt-BR") ? QStringLiteral("1 de 3") : QStringLiteral("1 of 3");
        EXPECT_NE(e.rotulo(rotulo), nullptr);
        QTest::qWait(50);
        const QImage q = e.widget.grab().toImage();
        EXPECT_TRUE(q.save(pastaScreenshots() + QStringLiteral("/editor-tres-paginas-%1.png").arg(idioma)));
        // The panel's column is dark with the white sheets of its cards.
        const QRect painel(e.filho("htmlEditorPagePanel")->mapTo(&e.widget, QPoint(0, 0)),
                           e.filho("htmlEditorPagePanel")->size());
        // Samples every third pixel in both directions, one in nine, which is enough to find the
        // white sheets on the dark column.
        int brancos = 0;
        for (int y = painel.top(); y < painel.bottom(); y += 3)
            for (int x = painel.left(); x < painel.right(); x += 3) brancos += QColor(q.pixel(x, y)) == Qt::white;
        EXPECT_GT(brancos, 200) << "the cards' sheets";
    }
}

TEST(EditorDocumento, TheSheetScaledOnTheStageShowsNoLinesBetweenItsAreas) {
    Editor e;
    e.widget.loadDocument(documentoComFaixas(QStringLiteral("<p>Clinica</p>"), {QStringLiteral("<p></p>")},
                                             QStringLiteral("<p>Rua</p>")));
    auto* palco = e.filho<QGraphicsView>("editorStage");
    QGraphicsProxyWidget* cartao = cartaoNoPalco(e.widget)->graphicsProxyWidget();
    HtmlTextEdit* corpo = e.secao("bodyEdit");
    // Most of these factors put the edges of the areas between two pixels, where neighbours drawn
    // separately can let the ground show through; 1.0 is the plain case.
    for (double zoom : {0.59, 0.75, 0.83, 1.0, 1.37}) {
        SCOPED_TRACE(zoom);
        e.widget.setZoom(zoom);
        QTest::qWait(30);
        const QImage tela = palco->viewport()->grab().toImage();
        // The blank body from just inside its top to its bottom, a little
        // past its right edge: an area ending between two pixels must not
        // show the stage or the shadow through the sheet.
        const QRect r =
            palco
                ->mapFromScene(cartao->mapToScene(
                    QRectF(corpo->mapTo(cartao->widget(), QPoint(0, 0)), corpo->size()).adjusted(0, 4, 6, 0)))
                .boundingRect()
                .intersected(tela.rect().adjusted(0, 0, -1, -1));
        // A visible height of over 100 pixels is needed for the limit of 20 dark pixels in a
        // column to mean something.
        ASSERT_GT(r.height(), 100);
        // Keeps the count of the darkest column. A vertical gap darkens a column along its whole
        // height, while a blank sheet leaves scarcely a pixel below the threshold, so the worst
        // column shows a seam that an average would hide.
        int peor = 0;
        for (int x = r.left(); x <= r.right(); ++x) {
            int escuros = 0;
            for (int y = r.top(); y <= r.bottom(); ++y) escuros += qGray(tela.pixel(x, y)) < 235;
            peor = std::max(peor, escuros);
        }
        EXPECT_LT(peor, 20) << "a column of the blank page drawn dark";
    }
}
