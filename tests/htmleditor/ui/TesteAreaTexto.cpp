// One text area of a document page, shown under Xvfb: its default format,
// the image selection and resize by real mouse events (with a screenshot
// and pixel checks), file drops, Tab, Backtab and plain paste, the format
// state at the caret, and its change notices.
#include "ApoioEditor.h"
#include "htmleditor/ui/HtmlTextEdit.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>
#include <QUrl>

#include <functional>

using namespace htmleditor;
using namespace ozra::teste;

namespace {

/// A shown area holding one picture of `tamanho` at its start.
struct AreaComImagem : ::testing::Test, ComAplicacao {
    QTemporaryDir pasta;
    // A widget cannot be built before the QApplication. The ComAplicacao base is constructed ahead
    // of this member, so the application already exists here without a SetUp.
    HtmlTextEdit area;
    QString png;

    // Called first in each test of the fixture, since the helpers below read the picture at
    // position 0. The area is shown before the picture goes in, so the layout has a real viewport
    // width to work with. A second call in the same test needs area.clear() first, or the new
    // picture would go in beside the old content.
    void preparar(const QSize& tamanho, const QSize& janela = QSize(480, 320)) {
        ASSERT_TRUE(pasta.isValid());
        mostrar(area, janela);
        png = gravarPng(pasta.filePath(QStringLiteral("figura.png")), tamanho);
        QTextImageFormat f;
        // The format carries only the file name, no width or height. The exported tag therefore
        // has neither attribute until a resize writes them, which is how the tests tell an
        // untouched picture from a resized one.
        f.setName(png);
        QTextCursor c = area.textCursor();
        c.insertImage(f);
        // The text after the picture gives the tests a place on the same line that is not the
        // picture, for hovering and for moving the caret away with the Right key.
        c.insertText(QStringLiteral(" texto depois"));
        area.setTextCursor(c);
        QCoreApplication::processEvents();
    }
    // The picture is the document's first character, hence 0. The rectangle is in viewport
    // coordinates, the same ones the mouse events and the grabbed pixels use, and it is asked for
    // anew at each call, so it follows a resize.
    QRect retangulo() const { return area.imageRect(0); }
    // The centre is far from the handles, which reach only 4 pixels from a corner, so the press
    // selects the picture instead of starting a resize.
    void clicarNaImagem() { QTest::mouseClick(area.viewport(), Qt::LeftButton, Qt::NoModifier, retangulo().center()); }
    /// The image's width and height attributes in the exported HTML; -1 when absent.
    QSize tamanhoExportado() const {
        // Only the first img tag is read, which is enough because the fixture puts in a single
        // picture. The attributes are looked for inside that tag alone, so a width elsewhere in
        // the exported HTML cannot be taken for the picture's.
        static const QRegularExpression img(QStringLiteral("<img[^>]*>"));
        const QString tag = img.match(area.toHtml()).captured(0);
        const QRegularExpression l(QStringLiteral("width=\"([0-9.]+)\"")), a(QStringLiteral("height=\"([0-9.]+)\""));
        const auto ml = l.match(tag), ma = a.match(tag);
        // The attributes may hold fractions, as the pattern allows, so they are rounded to whole
        // pixels before a test compares them.
        return QSize(ml.hasMatch() ? qRound(ml.captured(1).toDouble()) : -1,
                     ma.hasMatch() ? qRound(ma.captured(1).toDouble()) : -1);
    }
    /// The centre of handle h (1 top-left .. 4 bottom-right) of the image.
    QPoint alca(int h) const {
        // QRect's right and bottom are the last pixels inside: a picture 100 wide starting at x =
        // 4 has its right handles centred on x = 103, not 104.
        const QRect r = retangulo();
        switch (h) {
            case 1: return r.topLeft();
            case 2: return r.topRight();
            case 3: return r.bottomLeft();
            default: return r.bottomRight();
        }
    }
};

}  // namespace

TEST(AreaTexto, TypesInTheDocumentFontAt11PointsWith115PercentLines) {
    aplicacao();
    const QStringList familias = QFontDatabase().families();
    // These two checks are conditions on the machine. The expected default below holds only where
    // Carlito is installed and no font is really called Calibri; elsewhere the test stops here
    // instead of failing with a puzzling family name.
    ASSERT_TRUE(familias.contains(QStringLiteral("Carlito"))) << "the setup installs fonts-crosextra-carlito";
    ASSERT_FALSE(familias.contains(QStringLiteral("Calibri")));
    EXPECT_EQ(HtmlTextEdit::defaultFontFamily(), QStringLiteral("Arial")) << "Carlito is not the exact name Calibri";
    // Documents written in Arial or Calibri lay out with the same metrics here.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Arial"))).family(), QStringLiteral("Liberation Sans"));
    // QFont keeps the name asked for, while QFontInfo tells the font really used. That is why the
    // area can report Arial below although Liberation Sans draws it.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Calibri"))).family(), QStringLiteral("Carlito"));

    HtmlTextEdit area;
    EXPECT_EQ(area.font().family(), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(area.font().pointSizeF(), 11.0);
    // The block format is read before any text goes in, so it is what the very first typed
    // paragraph gets.
    const QTextBlockFormat b = area.textCursor().blockFormat();
    EXPECT_EQ(b.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    EXPECT_DOUBLE_EQ(b.lineHeight(), 115.0);
    EXPECT_DOUBLE_EQ(b.bottomMargin(), 10.0);
    EXPECT_TRUE(area.acceptDrops());
}

TEST(AreaTexto, LoadingABlankTextGivesTheDefaultFormatAndATextWithAnImageKeepsItsOwn) {
    aplicacao();
    struct Caso {
        const char* html;
        bool padrao;
        const char* caso;
    };
    // Each paragraph with markup carries a 3 px margin, which differs from the default 10, so the
    // margin read afterwards shows whether the loaded format was kept or replaced. The picture
    // case has no text at all and writes its tag in capitals: a test for blankness by plain text,
    // or a search for a lower-case tag, would wrongly reset it.
    const Caso casos[] = {
        {"", true, "an empty text"},
        {"<p style=\"margin-bottom:3px\">   </p>", true, "a blank paragraph"},
        {"<p style=\"margin-bottom:3px\"><IMG src=\"/nada/x.png\" width=\"5\" height=\"5\"></p>", false,
         "a blank text holding <IMG"},
        {"<p style=\"margin-bottom:3px\">texto</p>", false, "a text"},
    };
    for (const Caso& c : casos) {
        HtmlTextEdit area;
        area.setHtml(QString::fromUtf8(c.html));
        const QTextBlockFormat b = area.document()->firstBlock().blockFormat();
        if (c.padrao) {
            EXPECT_EQ(b.lineHeightType(), int(QTextBlockFormat::ProportionalHeight)) << c.caso;
            EXPECT_DOUBLE_EQ(b.lineHeight(), 115.0) << c.caso;
            EXPECT_DOUBLE_EQ(b.bottomMargin(), 10.0) << c.caso;
            // A blank load must also leave the caret with the default character format, since
            // there is no text to take a font from when typing starts.
            EXPECT_EQ(area.currentCharFormat().fontFamily(), QStringLiteral("Arial")) << c.caso;
            EXPECT_DOUBLE_EQ(area.currentCharFormat().fontPointSize(), 11.0) << c.caso;
        } else {
            EXPECT_NE(b.lineHeightType(), int(QTextBlockFormat::ProportionalHeight)) << c.caso;
            EXPECT_DOUBLE_EQ(b.bottomMargin(), 3.0) << c.caso;
        }
        // The widget's own font is expected in both branches: loading a text may keep the text's
        // format but never changes the area's font.
        EXPECT_EQ(area.font().family(), QStringLiteral("Arial")) << c.caso;
        EXPECT_DOUBLE_EQ(area.font().pointSizeF(), 11.0) << c.caso;
    }
}

TEST(AreaTexto, SetHtmlAnnouncesTheLoadAtOnceAndOnlyOnce) {
    aplicacao();
    HtmlTextEdit area;
    mostrar(area, QSize(300, 200));
    QSignalSpy estado(&area, &HtmlTextEdit::selectionStateChanged);
    QSignalSpy html(&area, &HtmlTextEdit::htmlChanged);
    area.setHtml(QStringLiteral("<p>um texto</p>"));
    // Both spies are read straight after setHtml with no event processing between, so the signals
    // must have been emitted inside the call. The state may be announced more than once on the
    // way, hence at least 1, but the HTML exactly once.
    ASSERT_GE(estado.count(), 1) << "no event loop turn needed";
    ASSERT_EQ(html.count(), 1);
    EXPECT_EQ(html.at(0).at(0).toString(), area.toHtml());
    // "um texto" is 2 + 1 + 5 = 8 characters. The last notice is the one checked because earlier
    // ones may describe the document halfway through the load.
    EXPECT_EQ(estado.last().at(0).value<SelectionState>().characterCount, 8);
    // 450 ms is longer than the 300 ms debounce, so a change notice left pending by the load would
    // have arrived by now.
    QTest::qWait(450);
    EXPECT_EQ(html.count(), 1) << "the load is not reported again when the debounce would have fired";
}

TEST(AreaTexto, ABurstOfKeysGivesOneChangeNoticeAfterTheLast) {
    aplicacao();
    HtmlTextEdit area;
    mostrar(area, QSize(300, 200));
    area.setFocus();
    // Lets any notice still pending from building and showing the area pass before the spy is
    // attached, so only the typed keys are counted.
    QTest::qWait(350);
    QSignalSpy html(&area, &HtmlTextEdit::htmlChanged);
    QElapsedTimer relogio;
    relogio.start();
    // The keys go in without a turn of the event loop, so the debounce
    // cannot fire between them however long a loaded machine takes.
    QTest::keyClicks(&area, QStringLiteral("abc"));
    // The quiet time is counted from the last key, so the clock starts again here. Timing from
    // before the typing would also count the time the keys took, and a notice that came too early
    // could go unseen.
    relogio.restart();
    EXPECT_EQ(html.count(), 0) << "nothing before the quiet time";
    ASSERT_TRUE(html.wait(2000));
    // A coarse timer may fire up to 5 % early.
    EXPECT_GE(relogio.elapsed(), 284) << "300 ms after the last key";
    // Waits longer than one more debounce, so a second notice for the same burst would show in the
    // count.
    QTest::qWait(400);
    ASSERT_EQ(html.count(), 1);
    EXPECT_TRUE(html.at(0).at(0).toString().contains(QStringLiteral("abc")));
}

TEST_F(AreaComImagem, AClickSelectsTheImageWithTheDashedOutlineAndFourWhiteHandles) {
    preparar(QSize(100, 50));
    const QRect r = retangulo();
    ASSERT_EQ(r.size(), QSize(100, 50));
    EXPECT_EQ(area.selectedImage(), -1);
    QSignalSpy estado(&area, &HtmlTextEdit::selectionStateChanged);
    clicarNaImagem();
    EXPECT_EQ(area.selectedImage(), 0);
    // A picture takes one character of the document, so selecting it is an ordinary text selection
    // from 0 to 1. This is also why the state reports hasSelection.
    EXPECT_EQ(area.textCursor().selectionStart(), 0);
    EXPECT_EQ(area.textCursor().selectionEnd(), 1);
    EXPECT_GE(estado.count(), 1);
    EXPECT_TRUE(estado.last().at(0).value<SelectionState>().hasSelection);

    QCoreApplication::processEvents();
    // The viewport is grabbed, not the whole area, so the pixels are addressed with the same
    // coordinates as retangulo() and alca(), with no offset for the frame. This relies on one
    // image pixel for each screen pixel.
    const QImage q = area.viewport()->grab().toImage();
    ASSERT_TRUE(q.save(pastaScreenshots() + QStringLiteral("/imagem-selecionada.png")));
    const QColor azul(0x33, 0x66, 0xFF), escuro(0x1B, 0x19, 0x15), branco(Qt::white);
    // The dashed outline along the top and left edges, between the handles.
    int azuis = 0, outros = 0;
    // A handle covers from 4 pixels before its corner to 3 after it, so starting 5 pixels in keeps
    // the handles out of the count. On a picture 100 wide that leaves 90 pixels, and both the blue
    // dashes and the gaps must take more than 20 of them.
    for (int x = r.left() + 5; x <= r.right() - 5; ++x) (QColor(q.pixel(x, r.top())) == azul ? azuis : outros)++;
    EXPECT_GT(azuis, 20) << "the outline is drawn";
    EXPECT_GT(outros, 20) << "and dashed";
    azuis = 0;
    // The left edge is shorter: 50 high less 5 at each end leaves 40 pixels, hence the lower
    // threshold.
    for (int y = r.top() + 5; y <= r.bottom() - 5; ++y) azuis += QColor(q.pixel(r.left(), y)) == azul;
    EXPECT_GT(azuis, 10);
    // Inside, the picture as the area paints a selected character: no fill
    // and no second outline.
    EXPECT_NE(QColor(q.pixel(r.center())), azul);
    // The points are compared with the centre and not with the PNG's red, because a selected
    // character is painted with a highlight that changes the colour. Being 12 pixels in from the
    // corner, they are clear of the handles and the outline.
    EXPECT_EQ(QColor(q.pixel(r.left() + 12, r.top() + 12)), QColor(q.pixel(r.center()))) << "no fill";
    EXPECT_EQ(QColor(q.pixel(r.right() - 12, r.bottom() - 12)), QColor(q.pixel(r.center())));
    for (int h = 1; h <= 4; ++h) {
        // Eight pixels centred on the corner: from corner - 4 to corner + 3. Handles therefore
        // stick out of the picture and are painted over the outline.
        const QRect a(alca(h) - QPoint(4, 4), QSize(8, 8));
        for (int x = a.left(); x <= a.right(); ++x)
            for (int y = a.top(); y <= a.bottom(); ++y) {
                // The dark border is one pixel wide, which leaves a white square of 6 by 6 inside.
                const bool borda = x == a.left() || x == a.right() || y == a.top() || y == a.bottom();
                ASSERT_EQ(QColor(q.pixel(x, y)), borda ? escuro : branco) << "handle " << h << " at " << x << "," << y;
            }
        // The pixel just past the right or bottom border must not be dark. Together with the loop
        // above this fixes the size at exactly 8, as a larger handle would continue there.
        EXPECT_NE(QColor(q.pixel(a.right() + 1, a.center().y())), escuro) << "handle " << h << " is 8 wide";
        EXPECT_NE(QColor(q.pixel(a.center().x(), a.bottom() + 1)), escuro) << "handle " << h << " is 8 high";
        EXPECT_EQ(area.handleAt(a.center()), h);
    }
    EXPECT_EQ(area.handleAt(r.center()), 0);
}

TEST_F(AreaComImagem, TheHandlesShowTheirResizeCursorsAndTheTextKeepsItsOwn) {
    preparar(QSize(100, 50));
    // No button is held in this event, so it is a plain hover and can neither select nor resize.
    // The shape is read from the viewport, since that is the widget under the pointer.
    const auto mover = [&](const QPoint& p) {
        QMouseEvent e(QEvent::MouseMove, p, area.viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(area.viewport(), &e);
        return area.viewport()->cursor().shape();
    };
    // The picture stands on the text's baseline, so a point a little above its bottom edge and 40
    // pixels to its right falls on the text that follows it.
    const QPoint texto(retangulo().right() + 40, retangulo().bottom() - 5);
    EXPECT_EQ(area.viewport()->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(mover(texto), Qt::IBeamCursor) << "moving over the text, nothing selected";
    clicarNaImagem();
    ASSERT_EQ(area.selectedImage(), 0);
    const struct {
        int alca;
        Qt::CursorShape forma;
    } casos[] = {
        {1, Qt::SizeFDiagCursor}, {2, Qt::SizeBDiagCursor}, {3, Qt::SizeBDiagCursor}, {4, Qt::SizeFDiagCursor}};
    // The pointer goes back to the text after each handle, so every resize cursor is set from the
    // I-beam and cannot be left over from the handle before.
    for (const auto& c : casos) {
        EXPECT_EQ(mover(alca(c.alca)), c.forma) << "handle " << c.alca;
        EXPECT_EQ(mover(texto), Qt::IBeamCursor) << "off handle " << c.alca;
    }
    EXPECT_EQ(mover(retangulo().center()), Qt::IBeamCursor) << "inside the image, off its handles";
    // The pointer is left resting on a handle while a key ends the selection. No mouse move
    // follows, so dropping the selection must itself bring the I-beam back.
    mover(alca(4));
    QTest::keyClick(&area, Qt::Key_Right);
    EXPECT_EQ(area.selectedImage(), -1);
    EXPECT_EQ(area.viewport()->cursor().shape(), Qt::IBeamCursor) << "forgetting the selection";
}

TEST_F(AreaComImagem, TheBottomRightHandleResizesKeepingTheRatio) {
    preparar(QSize(100, 50));
    clicarNaImagem();
    ASSERT_EQ(area.selectedImage(), 0);
    // The picture is twice as wide as high, so a change in height counts double across: 2 down is
    // worth 4, less than the 30 across. The width becomes 130 and the height follows as 130 / 2 =
    // 65.
    arrastar(area.viewport(), alca(4), alca(4) + QPoint(30, 2));
    EXPECT_EQ(tamanhoExportado(), QSize(130, 65)) << "the larger change wins: 30 across against 2 x 2 down";
    EXPECT_EQ(area.selectedImage(), 0) << "the release keeps the image selected";
    // The first check reads the exported attributes and this one the laid-out rectangle: the new
    // size must reach both the saved document and the screen.
    EXPECT_EQ(retangulo().size(), QSize(130, 65));
}

TEST_F(AreaComImagem, ResizingStopsAt16And16AndAtTheTextWidth) {
    struct Caso {
        int alca;
        QPoint arrasto;
        // A function and not a fixed size, because the width limit depends on the viewport and is
        // known only once the area is shown.
        std::function<QSize(const HtmlTextEdit&)> esperado;
        const char* caso;
    };
    // The start is always 100 x 50. Far left, the width stops at 16, its matching height of 8 is
    // raised to 16, and the ratio is lost. The top-left handle moved by 30, 30 loses 30 across,
    // but 30 down is worth 60 across and wins: 40 x 20. Bottom-left by -20, 10 gains 20 either
    // way: 120 x 60.
    const Caso casos[] = {
        {4,
         {-300, 0},
         [](const HtmlTextEdit&) { return QSize(16, 16); },
         "far left: the height floor breaks the ratio"},
        {4,
         {600, 0},
         [](const HtmlTextEdit& a) {
             // The height is taken from the unrounded width; halving the rounded one could differ
             // by a pixel.
             const int l = qRound(a.availableImageWidth());
             return QSize(l, qRound(a.availableImageWidth() / 2));
         },
         "past the text width"},
        {1, {30, 30}, [](const HtmlTextEdit&) { return QSize(40, 20); }, "the top-left handle shrinks towards it"},
        {3, {-20, 10}, [](const HtmlTextEdit&) { return QSize(120, 60); }, "bottom-left: left grows"},
    };
    for (const Caso& c : casos) {
        // The fixture is built once for the whole loop, so the previous case's resized picture has
        // to go before preparar() puts a fresh one at position 0.
        area.clear();
        preparar(QSize(100, 50));
        clicarNaImagem();
        ASSERT_EQ(area.selectedImage(), 0) << c.caso;
        // The end point may lie outside the window, as with 600 to the right. The events are sent
        // straight to the viewport, so they arrive there all the same.
        arrastar(area.viewport(), alca(c.alca), alca(c.alca) + c.arrasto);
        EXPECT_EQ(tamanhoExportado(), c.esperado(area)) << c.caso;
    }
}

TEST_F(AreaComImagem, AnImageWiderThanTheTextKeepsItsOwnWidthAsTheLimit) {
    preparar(QSize(600, 40), QSize(360, 240));
    ASSERT_LT(area.availableImageWidth(), 600);
    // The picture runs past the right edge of the window, so the click is measured from its
    // top-left corner, far enough in to miss that handle. The drags below use handle 1 for the
    // same reason: the right-hand handles are out of view.
    QTest::mouseClick(area.viewport(), Qt::LeftButton, Qt::NoModifier, retangulo().topLeft() + QPoint(20, 20));
    ASSERT_EQ(area.selectedImage(), 0);
    // Moving the top-left handle 40 to the left asks for 640. The limit is the larger of the text
    // width and the picture's own 600, so nothing changes.
    arrastar(area.viewport(), alca(1), alca(1) + QPoint(-40, 0));
    EXPECT_EQ(tamanhoExportado(), QSize(600, 40)) << "grown no wider than it was";
    arrastar(area.viewport(), alca(1), alca(1) + QPoint(150, 0));
    // 600 - 150 = 450, and at 15 to 1 the height is 30. The result is still wider than the text:
    // the text width does not cut down a picture that began wider.
    EXPECT_EQ(tamanhoExportado(), QSize(450, 30));
}

TEST_F(AreaComImagem, AKeyDropsTheSelectionAndAReadOnlyAreaSelectsButRefusesTheDrag) {
    preparar(QSize(100, 50));
    clicarNaImagem();
    ASSERT_EQ(area.selectedImage(), 0);
    QTest::keyClick(&area, Qt::Key_Right);
    EXPECT_EQ(area.selectedImage(), -1);
    clicarNaImagem();
    // The point lies below and to the right of the 100 x 50 picture, in the empty part of the
    // area.
    QTest::mouseClick(area.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    EXPECT_EQ(area.selectedImage(), -1) << "a click elsewhere";

    area.setReadOnly(true);
    EXPECT_TRUE(area.isReadOnly());
    clicarNaImagem();
    EXPECT_EQ(area.selectedImage(), 0) << "a read-only area still selects";
    arrastar(area.viewport(), alca(4), alca(4) + QPoint(30, 2));
    // The fixture inserts the picture without a size, so -1 in both shows the refused drag wrote
    // no attribute, not even the unchanged 100 x 50.
    EXPECT_EQ(tamanhoExportado(), QSize(-1, -1)) << "no size was given to the image";
    EXPECT_EQ(retangulo().size(), QSize(100, 50));
}

TEST_F(AreaComImagem, AnImageEditedAwayIsForgottenAtTheNextResizeMove) {
    preparar(QSize(100, 50));
    clicarNaImagem();
    const QPoint de = alca(4);
    // The drag is written out step by step because the document has to change while the button is
    // down, which arrastar() leaves no room for.
    QTest::mousePress(area.viewport(), Qt::LeftButton, Qt::NoModifier, de);
    QTextCursor c(area.document());
    // Positions 0 to 1 hold just the picture's character, so the insertion below replaces it with
    // a letter. Position 0 still exists afterwards but is no longer a picture, and the move must
    // look at what is there now.
    c.setPosition(0);
    c.setPosition(1, QTextCursor::KeepAnchor);
    c.insertText(QStringLiteral("x"));
    QMouseEvent mover(QEvent::MouseMove, de + QPoint(10, 0), area.viewport()->mapToGlobal(de + QPoint(10, 0)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area.viewport(), &mover);
    QTest::mouseRelease(area.viewport(), Qt::LeftButton, Qt::NoModifier, de + QPoint(10, 0));
    EXPECT_EQ(area.selectedImage(), -1);
    // The letter and the text after it are intact: the interrupted resize applied no picture
    // format to the character that took its place.
    EXPECT_EQ(area.toPlainText(), QStringLiteral("x texto depois"));
}

TEST(AreaTexto, TakesTheFirstReadableLocalImageOfADropAndInsertsNothingItself) {
    aplicacao();
    QTemporaryDir pasta;
    HtmlTextEdit area;
    mostrar(area, QSize(400, 300));
    area.setHtml(QStringLiteral("<p>um texto</p>"));
    const QString png = gravarPng(pasta.filePath(QStringLiteral("a.png")), QSize(10, 10));
    const QString segunda = gravarPng(pasta.filePath(QStringLiteral("b.png")), QSize(10, 10));
    const QString txt = pasta.filePath(QStringLiteral("nota.txt"));
    gravarArquivo(txt, "texto simples");
    // The name ends in .png but the content is not a picture, so only really reading the file, not
    // checking its extension, can refuse it.
    const QString falso = pasta.filePath(QStringLiteral("falso.png"));
    gravarArquivo(falso, "not a picture");

    struct Caso {
        QList<QUrl> urls;
        QString texto;
        bool somenteLeitura;
        QString esperado;  ///< empty: refused
        const char* caso;
    };
    // The first case puts a text file, a remote address and a false picture ahead of two good
    // ones: the search must go past the unusable entries and then stop at a.png without going on
    // to b.png.
    const QList<Caso> casos = {
        {{QUrl::fromLocalFile(txt), QUrl(QStringLiteral("https://exemplo.org/x.png")), QUrl::fromLocalFile(falso),
          QUrl::fromLocalFile(png), QUrl::fromLocalFile(segunda)},
         QString(),
         false,
         png,
         "the first readable local image"},
        {{QUrl::fromLocalFile(txt)}, QString(), false, QString(), "a text file"},
        {{QUrl(QStringLiteral("https://exemplo.org/x.png"))}, QString(), false, QString(), "a URL that is not local"},
        {{QUrl::fromLocalFile(falso)}, QString(), false, QString(), "a .png that is no picture"},
        {{}, QStringLiteral("texto solto"), false, QString(), "plain text"},
        {{QUrl::fromLocalFile(png)}, QString(), true, QString(), "a read-only area"},
    };
    const QString antes = area.toHtml();
    const QPoint ponto(20, 10);
    for (const Caso& c : casos) {
        area.setReadOnly(c.somenteLeitura);
        QMimeData dados;
        if (!c.urls.isEmpty()) dados.setUrls(c.urls);
        if (!c.texto.isEmpty()) dados.setText(c.texto);
        // Reading the path from the dragged data knows nothing of the area's state, so it finds
        // the picture even in the read-only case. The refusal there comes from the event handling
        // tested below.
        EXPECT_EQ(HtmlTextEdit::imagePathFromMime(&dados), c.somenteLeitura ? png : c.esperado) << c.caso;
        QSignalSpy largada(&area, &HtmlTextEdit::imageDropped);
        // Enter, move and drop go in the order a real drag delivers them, each with its own
        // acceptance checked. They are sent to the viewport, which is where a scroll area receives
        // drags.
        QDragEnterEvent entrada(ponto, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area.viewport(), &entrada);
        EXPECT_EQ(entrada.isAccepted(), !c.esperado.isEmpty()) << c.caso;
        QDragMoveEvent movimento(ponto, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area.viewport(), &movimento);
        EXPECT_EQ(movimento.isAccepted(), !c.esperado.isEmpty()) << c.caso;
        QDropEvent largar(ponto, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area.viewport(), &largar);
        EXPECT_EQ(largar.isAccepted(), !c.esperado.isEmpty()) << c.caso;
        if (c.esperado.isEmpty()) {
            EXPECT_EQ(largada.count(), 0) << c.caso;
        } else {
            ASSERT_EQ(largada.count(), 1) << c.caso;
            EXPECT_EQ(largada.at(0).at(0).toString(), c.esperado) << c.caso;
            EXPECT_EQ(area.textCursor().position(), area.cursorForPosition(ponto).position())
                << "the caret goes to the drop point";
        }
        // An accepted drop only announces the path and places the caret; inserting the picture is
        // left to whoever receives imageDropped. Plain text, which a QTextEdit would normally
        // take, must not get in either.
        EXPECT_EQ(area.toHtml(), antes) << c.caso << ": the area inserts nothing";
    }
}

TEST(AreaTexto, TabIndentsListsBacktabOutdentsAndTabElsewhereInsertsATab) {
    aplicacao();
    HtmlTextEdit area;
    mostrar(area, QSize(300, 200));
    area.setFocus();
    QTest::keyClicks(&area, QStringLiteral("solto"));
    QTest::keyClick(&area, Qt::Key_Tab);
    EXPECT_EQ(area.toPlainText(), QStringLiteral("solto\t"));

    QTextCursor c = area.textCursor();
    c.insertBlock();
    c.insertText(QStringLiteral("item"));
    c.createList(QTextListFormat::ListDisc);
    area.setTextCursor(c);
    ASSERT_TRUE(area.textCursor().currentList());
    // Takes a fresh cursor at each call, because textCursor() returns a copy. The indent read is
    // the paragraph's own, separate from the one in the list's format, and so starts at 0 although
    // the item is already in a list.
    const auto recuo = [&] { return area.textCursor().blockFormat().indent(); };
    EXPECT_EQ(recuo(), 0);
    QTest::keyClick(&area, Qt::Key_Tab);
    EXPECT_EQ(recuo(), 1);
    QTest::keyClick(&area, Qt::Key_Tab);
    QTest::keyClick(&area, Qt::Key_Tab);
    EXPECT_EQ(recuo(), 3);
    EXPECT_EQ(area.textCursor().block().text(), QStringLiteral("item")) << "no tab character in a list";
    QTest::keyClick(&area, Qt::Key_Backtab);
    EXPECT_EQ(recuo(), 2);
    QTest::keyClick(&area, Qt::Key_Backtab);
    EXPECT_EQ(recuo(), 1);
    QTest::keyClick(&area, Qt::Key_Backtab);
    EXPECT_EQ(recuo(), 0) << "indent 1 goes to 0";
    // One Backtab more than there are levels: the indent stays at 0 and does not go negative.
    QTest::keyClick(&area, Qt::Key_Backtab);
    EXPECT_EQ(recuo(), 0);

    area.setReadOnly(true);
    QTest::keyClick(&area, Qt::Key_Tab);
    EXPECT_EQ(recuo(), 0) << "a read-only area is not indented";
}

TEST(AreaTexto, CtrlShiftVPastesTheClipboardTextWithoutItsFormat) {
    aplicacao();
    HtmlTextEdit area;
    mostrar(area, QSize(300, 200));
    area.setFocus();
    // Allocated with new and never deleted here, because setMimeData hands the object over to the
    // clipboard.
    auto* dados = new QMimeData;
    dados->setHtml(QStringLiteral("<b style=\"color:#ff0000\">forte</b>"));
    dados->setText(QStringLiteral("forte"));
    QApplication::clipboard()->setMimeData(dados);
    QTest::keyClick(&area, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(area.toPlainText(), QStringLiteral("forte"));
    QTextCursor c(area.document());
    // A cursor's character format is that of the character to its left, so position 2 reads the
    // "o" of the pasted word.
    c.setPosition(2);
    EXPECT_LT(c.charFormat().fontWeight(), 75) << "not bold";
    // NoBrush means that no text colour was set at all, which is stronger than the colour merely
    // not being red.
    EXPECT_EQ(c.charFormat().foreground().style(), Qt::NoBrush) << "not red";

    QTest::keyClick(&area, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(area.toPlainText(), QStringLiteral("forteforte")) << "a plain Ctrl+V still pastes, formatted";
    // The second word takes characters 5 to 9, so position 7 falls within it. The bold found here
    // shows that the clipboard did hold formatted text, so its absence after the first paste was
    // the shortcut's doing.
    c.setPosition(7);
    EXPECT_GE(c.charFormat().fontWeight(), 75);

    area.setReadOnly(true);
    QTest::keyClick(&area, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(area.toPlainText(), QStringLiteral("forteforte")) << "nothing pasted into a read-only area";
}

TEST(AreaTexto, AReceiverThatAcceptsTheKeyStopsTheAreasOwnHandling) {
    aplicacao();
    HtmlTextEdit area;
    mostrar(area, QSize(300, 200));
    area.setFocus();
    int vistas = 0;
    // The receiver runs inside the key press, before the area acts on the key. Whether the event
    // comes back accepted decides if the area goes on to its own handling.
    QObject::connect(&area, &HtmlTextEdit::keyPressed, [&](QKeyEvent* e) {
        ++vistas;
        EXPECT_FALSE(e->isAccepted()) << "the area offers the key unclaimed";
        if (e->key() == Qt::Key_X || e->key() == Qt::Key_Tab) e->accept();
    });
    QTest::keyClicks(&area, QStringLiteral("axb"));
    QTest::keyClick(&area, Qt::Key_Tab);
    EXPECT_EQ(area.toPlainText(), QStringLiteral("ab"));
    // The three letters and the Tab: the signal is sent for keys the receiver leaves alone as well
    // as for those it claims.
    EXPECT_EQ(vistas, 4);
}

TEST(AreaTexto, TheFormatStateReadsTheCaretOrTheFirstSelectedCharacter) {
    aplicacao();
    struct Caso {
        const char* caso;
        std::function<void(HtmlTextEdit&)> preparar;
        std::function<void(const SelectionState&)> verificar;
    };
    // textCursor() returns a copy, so it is set back to leave the caret after the new text.
    // Without a format given, the text carries no character properties, which is what the fallback
    // cases need.
    const auto texto = [](HtmlTextEdit& a, const QString& t, const QTextCharFormat& f = QTextCharFormat()) {
        QTextCursor c = a.textCursor();
        c.insertText(t, f);
        a.setTextCursor(c);
    };
    const auto peso = [](int p) {
        QTextCharFormat f;
        f.setFontWeight(p);
        return f;
    };
    const auto lista = [](HtmlTextEdit& a, QTextListFormat::Style s) {
        QTextCursor c = a.textCursor();
        c.insertText(QStringLiteral("item"));
        c.createList(s);
        a.setTextCursor(c);
    };
    // The anchor goes to `de` and the caret to `ate`, so passing the larger position first gives a
    // selection made backwards.
    const auto selecionar = [](HtmlTextEdit& a, int de, int ate) {
        QTextCursor c(a.document());
        c.setPosition(de);
        c.setPosition(ate, QTextCursor::KeepAnchor);
        a.setTextCursor(c);
    };
    std::vector<Caso> casos = {
        {"a weight absent",
         [&](HtmlTextEdit& a) {
             a.setHtml(QStringLiteral("<p>abc</p>"));
             a.moveCursor(QTextCursor::End);
         },
         [](const SelectionState& s) {
             // The loaded text sets no weight, so the state must give the normal 50 and not the 0
             // of an unset property.
             EXPECT_EQ(s.fontWeight, 50);
             EXPECT_FALSE(s.bold);
         }},
        {"weight 74", [&](HtmlTextEdit& a) { texto(a, QStringLiteral("ab"), peso(74)); },
         [](const SelectionState& s) {
             EXPECT_EQ(s.fontWeight, 74);
             EXPECT_FALSE(s.bold);
         }},
        {"weight 75", [&](HtmlTextEdit& a) { texto(a, QStringLiteral("ab"), peso(75)); },
         [](const SelectionState& s) {
             EXPECT_EQ(s.fontWeight, 75);
             EXPECT_TRUE(s.bold);
         }},
        {"the character left of the caret, not the one before it",
         [&](HtmlTextEdit& a) {
             texto(a, QStringLiteral("a"), peso(50));
             // The caret ends at position 2, with the bold "b" to its left. Reading one character
             // too early would find the normal "a".
             texto(a, QStringLiteral("b"), peso(75));
         },
         [](const SelectionState& s) { EXPECT_TRUE(s.bold); }},
        {"with a selection, its first character",
         [&](HtmlTextEdit& a) {
             texto(a, QStringLiteral("a"), peso(75));
             texto(a, QStringLiteral("bc"), peso(50));
             // The caret is at 3, after a normal "c", while the selection begins with the bold
             // "a": reading at the caret would give the wrong answer.
             selecionar(a, 0, 3);
         },
         [](const SelectionState& s) {
             EXPECT_TRUE(s.hasSelection);
             EXPECT_TRUE(s.bold);
         }},
        {"a selection from its end",
         [&](HtmlTextEdit& a) {
             texto(a, QStringLiteral("a"), peso(75));
             texto(a, QStringLiteral("bc"), peso(50));
             // The anchor is at 3 and the caret at 1, so the selection holds "bc" and starts with
             // a normal "b". The character left of the caret is the bold "a", outside the
             // selection, and must not be the one read.
             selecionar(a, 3, 1);
         },
         [](const SelectionState& s) {
             EXPECT_TRUE(s.hasSelection);
             EXPECT_FALSE(s.bold);
         }},
        {"disc", [&](HtmlTextEdit& a) { lista(a, QTextListFormat::ListDisc); },
         [](const SelectionState& s) { EXPECT_TRUE(s.bulletList && !s.numberedList); }},
        {"circle", [&](HtmlTextEdit& a) { lista(a, QTextListFormat::ListCircle); },
         [](const SelectionState& s) { EXPECT_TRUE(s.bulletList && !s.numberedList); }},
        {"square", [&](HtmlTextEdit& a) { lista(a, QTextListFormat::ListSquare); },
         [](const SelectionState& s) { EXPECT_TRUE(s.bulletList && !s.numberedList); }},
        {"decimal", [&](HtmlTextEdit& a) { lista(a, QTextListFormat::ListDecimal); },
         [](const SelectionState& s) { EXPECT_TRUE(s.numberedList && !s.bulletList); }},
        {"lower alpha", [&](HtmlTextEdit& a) { lista(a, QTextListFormat::ListLowerAlpha); },
         [](const SelectionState& s) { EXPECT_TRUE(s.numberedList && !s.bulletList); }},
        {"upper alpha", [&](HtmlTextEdit& a) { lista(a, QTextListFormat::ListUpperAlpha); },
         [](const SelectionState& s) { EXPECT_TRUE(s.numberedList && !s.bulletList); }},
        {"lower roman", [&](HtmlTextEdit& a) { lista(a, QTextListFormat::ListLowerRoman); },
         [](const SelectionState& s) { EXPECT_TRUE(s.numberedList && !s.bulletList); }},
        {"upper roman", [&](HtmlTextEdit& a) { lista(a, QTextListFormat::ListUpperRoman); },
         [](const SelectionState& s) { EXPECT_TRUE(s.numberedList && !s.bulletList); }},
        {"no list", [&](HtmlTextEdit& a) { texto(a, QStringLiteral("x")); },
         [](const SelectionState& s) { EXPECT_FALSE(s.numberedList || s.bulletList); }},
        {"115 %", [&](HtmlTextEdit& a) { texto(a, QStringLiteral("x")); },
         [](const SelectionState& s) {
             // The block format stores a percentage, 115, and the state gives it as a factor.
             EXPECT_DOUBLE_EQ(s.lineHeight, 1.15);
             EXPECT_DOUBLE_EQ(s.paragraphSpacing, 10.0);
         }},
        {"a fixed line height",
         [&](HtmlTextEdit& a) {
             QTextBlockFormat b;
             b.setLineHeight(20, QTextBlockFormat::FixedHeight);
             b.setBottomMargin(4);
             b.setIndent(2);
             b.setAlignment(Qt::AlignRight);
             // Setting the format through a temporary cursor is enough, since it changes the
             // document's paragraph and not the cursor. It replaces the whole format, so none of
             // the area's defaults remain.
             a.textCursor().setBlockFormat(b);
         },
         [](const SelectionState& s) {
             // A fixed height in pixels has no factor to report, so 0 stands for a line height
             // that is not proportional. The 20 must not come out as one.
             EXPECT_DOUBLE_EQ(s.lineHeight, 0.0);
             EXPECT_DOUBLE_EQ(s.paragraphSpacing, 4.0);
             EXPECT_EQ(s.indentLevel, 2);
             EXPECT_EQ(s.alignment, int(Qt::AlignRight));
         }},
        {"property 0x100001",
         [&](HtmlTextEdit& a) {
             QTextBlockFormat b;
             b.setProperty(0x100001, 2);
             a.textCursor().mergeBlockFormat(b);
         },
         [](const SelectionState& s) { EXPECT_EQ(s.headingLevel, 2); }},
        {"words among runs of spaces", [&](HtmlTextEdit& a) { texto(a, QStringLiteral("  um   dois \t\t tres   ")); },
         [](const SelectionState& s) {
             EXPECT_EQ(s.wordCount, 3);
             // Every space and tab counts: 2 + "um" 2 + 3 + "dois" 4 + 4 (space, two tabs, space)
             // + "tres" 4 + 3 = 22. The word count treats each run of them as one gap and ignores
             // those at both ends.
             EXPECT_EQ(s.characterCount, 22);
         }},
        {"words over paragraphs", [&](HtmlTextEdit& a) { a.setHtml(QStringLiteral("<p>um</p><p>dois tres</p>")); },
         [](const SelectionState& s) {
             EXPECT_EQ(s.wordCount, 3);
             // 2 for "um", 1 for the break and 9 for "dois tres".
             EXPECT_EQ(s.characterCount, 12) << "a line feed between paragraphs";
         }},
        {"an empty area", [](HtmlTextEdit&) {},
         [](const SelectionState& s) {
             EXPECT_EQ(s.wordCount, 0);
             EXPECT_EQ(s.characterCount, 0);
             EXPECT_FALSE(s.hasSelection);
             EXPECT_EQ(s.alignment, int(Qt::AlignLeft));
             EXPECT_DOUBLE_EQ(s.fontSize, 11.0) << "the area's own font";
             EXPECT_EQ(s.fontFamily, QStringLiteral("Arial"));
         }},
        {"a loaded text without a font of its own shows in the area's",
         [&](HtmlTextEdit& a) {
             a.setHtml(QStringLiteral("<p>abc def</p>"));
             QTextCursor c = a.textCursor();
             c.setPosition(2);
             a.setTextCursor(c);
         },
         [](const SelectionState& s) {
             EXPECT_EQ(s.fontFamily, QStringLiteral("Arial"));
             EXPECT_DOUBLE_EQ(s.fontSize, 11.0);
         }},
        {"a selection of such text",
         [&](HtmlTextEdit& a) {
             a.setHtml(QStringLiteral("<p>abc def</p>"));
             // Positions 4 to 7 are "def". The fallback to the area's font has to work on the
             // selection's path as well as at a lone caret.
             selecionar(a, 4, 7);
         },
         [](const SelectionState& s) {
             EXPECT_EQ(s.fontFamily, QStringLiteral("Arial"));
             EXPECT_DOUBLE_EQ(s.fontSize, 11.0);
         }},
        {"colours of its own fall back", [&](HtmlTextEdit& a) { texto(a, QStringLiteral("x")); },
         [](const SelectionState& s) {
             EXPECT_EQ(s.textColor, QColor(0x1B, 0x19, 0x15));
             EXPECT_EQ(s.backgroundColor, QColor(Qt::transparent));
             EXPECT_FALSE(s.isLink);
         }},
        {"colours, a link, styles and a size",
         [&](HtmlTextEdit& a) {
             QTextCharFormat f;
             f.setForeground(QColor(Qt::red));
             f.setBackground(QColor(Qt::yellow));
             f.setAnchor(true);
             f.setAnchorHref(QStringLiteral("https://exemplo.org/"));
             f.setFontItalic(true);
             f.setFontUnderline(true);
             f.setFontStrikeOut(true);
             f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
             f.setFontPointSize(14.5);
             f.setFontFamily(QStringLiteral("DejaVu Serif"));
             texto(a, QStringLiteral("ab"), f);
         },
         [](const SelectionState& s) {
             EXPECT_EQ(s.textColor, QColor(Qt::red));
             EXPECT_EQ(s.backgroundColor, QColor(Qt::yellow));
             EXPECT_TRUE(s.isLink);
             EXPECT_EQ(s.linkHref, QStringLiteral("https://exemplo.org/"));
             // Both raised and lowered text come from one vertical alignment value, so at most one
             // of the two can be true.
             EXPECT_TRUE(s.italic && s.underline && s.strikeOut && s.subscript && !s.superscript);
             EXPECT_DOUBLE_EQ(s.fontSize, 14.5);
             EXPECT_EQ(s.fontFamily, QStringLiteral("DejaVu Serif"));
         }},
    };
    for (const Caso& c : casos) {
        // A new area for each case, so no format or list carries over. It is never shown: the
        // state is read from the document and the cursor and needs no window.
        HtmlTextEdit area;
        c.preparar(area);
        // The checks inside the cases do not name their case, so the trace adds it to whatever
        // failure verificar() reports.
        SCOPED_TRACE(c.caso);
        c.verificar(area.selectionState());
    }
}

TEST(AreaTexto, TheImageWidthIsTheViewportLessTheMarginsAndAtLeast16) {
    aplicacao();
    HtmlTextEdit area;
    mostrar(area, QSize(300, 200));
    const double margem = area.document()->documentMargin();
    EXPECT_DOUBLE_EQ(area.availableImageWidth(), area.viewport()->width() - 2 * margem);
    // The margin counts on both sides, so 40 takes away 80. The width is worked out at the call
    // and follows the new margin with no further step.
    area.document()->setDocumentMargin(40);
    EXPECT_DOUBLE_EQ(area.availableImageWidth(), area.viewport()->width() - 80.0);
    area.resize(60, 200);
    QCoreApplication::processEvents();
    // 60 less the two margins of 40 would be negative, so the floor of 16 applies, the same
    // smallest size at which a resize stops.
    EXPECT_DOUBLE_EQ(area.availableImageWidth(), 16.0);
}
