// The page panel shown under Xvfb: its cards (placeholder, letterboxed
// thumbnails, the shadow), the current page, the buttons, the context menu
// through the seam (on the card under the mouse, never changing the
// current one) and a real drag of a card with xdotool, since QDrag runs its
// own loop that synthetic events do not start.
#include "ApoioEditor.h"
#include "ApoioPainel.h"
#include "htmleditor/ui/HtmlEditorPagePanel.h"
#include "support/RoteiroInstalado.h"
#include "support/ServidorProprio.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>

using namespace htmleditor;
using namespace ozra::teste;

namespace {

// Fixture that shows a real panel for each test. ComAplicacao is a base class, so it is
// constructed before the panel, a QWidget that cannot exist without an application object. The
// three pointers are looked up inside the panel and so must stay declared after it.
struct Painel : ComAplicacao {
    HtmlEditorPagePanel painel;
    // The lookups go by object name and give null when the name is not found; the first test
    // asserts all three before using them.
    QListWidget* lista = painel.findChild<QListWidget*>(QStringLiteral("htmlEditorPageList"));
    QToolButton* mais = painel.findChild<QToolButton*>(QStringLiteral("htmlEditorAddPage"));
    QToolButton* menos = painel.findChild<QToolButton*>(QStringLiteral("htmlEditorRemovePage"));

    Painel() {
        painel.move(40, 30);
        mostrar(painel, QSize(192, 700));
    }
    // Converting to ARGB32 gives every card one format, so whole images can be compared with ==
    // and the transparency around the page can be read.
    QImage cartao(int linha) const {
        return lista->item(linha)->icon().pixmap(QSize(116, 164)).toImage().convertToFormat(QImage::Format_ARGB32);
    }
    // The point is in viewport coordinates, as QTest::mouseClick on the viewport and itemAt
    // expect; callers that need a screen position pass it through mapToGlobal. The row counts from
    // 0, so centro(2) is the card of page 3.
    QPoint centro(int linha) const { return lista->visualItemRect(lista->item(linha)).center(); }
    // Opens the list's context menu at the point and picks the given entry through the script; an
    // empty entry dismisses the menu. The map returned tells for each entry text whether it was
    // enabled.
    QMap<QString, bool> menu(CInteracaoUsuarioRoteiro& r, const QPoint& ponto, const QString& entrada) {
        return menuDaLista(r, lista, ponto, entrada);
    }
};

/// The pixels of the placeholder's dark grey text inside the card's page.
int pixelsDeTexto(const QImage& q) {
    // The page covers x 8 to 107 and y 6 to 151 of the card, so the scanned area stays a few
    // pixels inside it and leaves out the shadow.
    int n = 0;
    for (int y = 20; y < 140; ++y)
        for (int x = 14; x < 102; ++x) {
            const QColor p(q.pixel(x, y));
            // Both limits are needed. The green thumbnail (0, 150, 0) has lightness 75 and would
            // pass as dark, but its saturation of 255 keeps it from being counted as grey text.
            if (p.lightness() < 128 && p.hslSaturation() < 60) ++n;
        }
    return n;
}

}  // namespace

TEST(PainelPaginas, ACountOfZeroGivesOneCardWithThePlaceholderAndNoMinus) {
    Painel p;
    ASSERT_TRUE(p.lista && p.mais && p.menos);
    EXPECT_EQ(p.painel.objectName(), QStringLiteral("htmlEditorPagePanel"));
    EXPECT_EQ(p.painel.width(), 192);
    EXPECT_EQ(p.lista->dragDropMode(), QAbstractItemView::InternalMove);
    // Connected before setPages, so a signal sent while the list is being filled would be counted
    // too.
    QSignalSpy selecionada(&p.painel, &HtmlEditorPagePanel::pageSelected);
    // Both numbers are out of range: the count of 0 becomes one page, and the current page 5 is
    // brought down to 1.
    p.painel.setPages(0, 5, {});
    ASSERT_EQ(p.lista->count(), 1);
    EXPECT_EQ(p.lista->item(0)->text(), QStringLiteral("Pg 1"));
    EXPECT_EQ(p.lista->item(0)->data(Qt::UserRole).toInt(), 1);
    EXPECT_EQ(p.lista->item(0)->sizeHint(), QSize(124, 188));
    EXPECT_EQ(p.painel.currentPage(), 1);
    EXPECT_FALSE(p.menos->isEnabled());
    EXPECT_TRUE(p.mais->isEnabled());
    EXPECT_EQ(selecionada.count(), 0);
    const QImage c = p.cartao(0);
    // Image equality includes the size, so this also shows that the icon hands the card back
    // unscaled.
    EXPECT_EQ(c, HtmlEditorPagePanel::thumbnailCard(1, QPixmap()).toImage().convertToFormat(QImage::Format_ARGB32));
    EXPECT_GT(pixelsDeTexto(c), 20) << "\"Pagina 1\" is written on the card";
    EXPECT_EQ(QColor(c.pixel(20, 20)), QColor(Qt::white)) << "a white page";
    EXPECT_EQ(qAlpha(c.pixel(2, 2)), 0) << "transparent around it";
    EXPECT_GT(qAlpha(c.pixel(109, 100)), 0) << "the shadow right of the page";
    // The page ends at row 151, so row 154 lies in the shadow. An exact comparison works because
    // black keeps its value when colours are multiplied by alpha and back.
    EXPECT_EQ(c.pixel(11, 154), qRgba(0, 0, 0, 55)) << "and below it, black at alpha 55";
}

TEST(PainelPaginas, TheCurrentPageIsClampedWithoutPageSelected) {
    Painel p;
    QSignalSpy selecionada(&p.painel, &HtmlEditorPagePanel::pageSelected);
    // A current page of 7 among 3 is brought down to 3, which is row 2; further down, 0 is brought
    // up to 1.
    p.painel.setPages(3, 7, {});
    EXPECT_EQ(p.painel.currentPage(), 3);
    EXPECT_EQ(p.lista->currentRow(), 2);
    EXPECT_TRUE(p.menos->isEnabled());
    p.painel.setPages(3, 0, {});
    EXPECT_EQ(p.painel.currentPage(), 1);
    EXPECT_EQ(selecionada.count(), 0);
    // Page 1 is current after the second call, so a click on row 1 really changes the page and
    // pageSelected must come from the mouse.
    QTest::mouseClick(p.lista->viewport(), Qt::LeftButton, Qt::NoModifier, p.centro(1));
    ASSERT_EQ(selecionada.count(), 1) << "a click on a card selects its page";
    EXPECT_EQ(selecionada.at(0).at(0).toInt(), 2);
}

TEST(PainelPaginas, PagesWithoutAThumbnailShowThePlaceholderAndALandscapeOneIsLetterboxed) {
    Painel p;
    QPixmap verde(80, 120);
    verde.fill(QColor(0, 150, 0));
    QPixmap paisagem(400, 100);
    paisagem.fill(QColor(200, 0, 0));
    // Two thumbnails for four pages: pages 3 and 4 lie past the end of the list and get the
    // placeholder.
    p.painel.setPages(4, 1, {verde, paisagem});
    ASSERT_EQ(p.lista->count(), 4);
    const QImage c1 = p.cartao(0), c2 = p.cartao(1), c3 = p.cartao(2), c4 = p.cartao(3);
    // This is the centre of the page: 8 + 100 / 2 = 58 across and 6 + 146 / 2 = 79 down.
    EXPECT_EQ(QColor(c1.pixel(58, 79)), QColor(0, 150, 0)) << "the thumbnail fills the page's middle";
    EXPECT_EQ(pixelsDeTexto(c1), 0) << "no placeholder over a thumbnail";
    // 400 x 100 fits the 100 x 146 page as 100 x 25, at y 6 + (146 - 25) / 2 = 66.
    EXPECT_EQ(QColor(c2.pixel(58, 30)), QColor(Qt::white)) << "white above";
    // The picture covers rows 66 to 90. The probes at 67 and 89 lie just inside it and those at 64
    // and 93 just outside, which leaves a pixel of room for rounding.
    EXPECT_EQ(QColor(c2.pixel(58, 67)), QColor(200, 0, 0));
    EXPECT_EQ(QColor(c2.pixel(58, 89)), QColor(200, 0, 0));
    EXPECT_EQ(QColor(c2.pixel(58, 64)), QColor(Qt::white)) << "the top edge of the letterbox";
    EXPECT_EQ(QColor(c2.pixel(58, 93)), QColor(Qt::white)) << "its bottom edge";
    EXPECT_EQ(QColor(c2.pixel(58, 130)), QColor(Qt::white)) << "white below";
    EXPECT_EQ(QColor(c2.pixel(10, 79)), QColor(200, 0, 0)) << "the whole width";
    for (const QImage* c : {&c3, &c4}) {
        EXPECT_GT(pixelsDeTexto(*c), 20) << "the placeholder";
        EXPECT_EQ(QColor(c->pixel(58, 30)), QColor(Qt::white));
    }
    EXPECT_NE(c3, c4) << "each names its own page";
    EXPECT_EQ(c3, HtmlEditorPagePanel::thumbnailCard(3, QPixmap()).toImage().convertToFormat(QImage::Format_ARGB32));
}

TEST(PainelPaginas, ACallWithTheSameCountRedrawsTheCardsInPlace) {
    Painel p;
    QSignalSpy selecionada(&p.painel, &HtmlEditorPagePanel::pageSelected);
    p.painel.setPages(3, 1, {});
    // Kept to compare addresses later: clearing and refilling the list would replace the items,
    // and a press or drag under way would lose its row.
    const QListWidgetItem* primeiro = p.lista->item(0);
    QPixmap verde(80, 120);
    verde.fill(QColor(0, 150, 0));
    p.painel.setPages(3, 2, {verde});
    ASSERT_EQ(p.lista->count(), 3);
    EXPECT_EQ(p.lista->item(0), primeiro) << "the same rows: a press on one survives";
    EXPECT_EQ(QColor(p.cartao(0).pixel(58, 79)), QColor(0, 150, 0)) << "drawn again";
    EXPECT_EQ(p.cartao(1),
              HtmlEditorPagePanel::thumbnailCard(2, QPixmap()).toImage().convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(p.painel.currentPage(), 2);
    EXPECT_EQ(selecionada.count(), 0);

    // After a drag the rows hold the old numbers; the next call numbers them again.
    p.lista->model()->moveRow(QModelIndex(), 2, QModelIndex(), 0);
    // Confirms that the move left the rows as 3, 1, 2; otherwise the numbering checked below could
    // pass without setPages having done anything.
    ASSERT_EQ(p.lista->item(0)->text(), QStringLiteral("Pg 3"));
    p.painel.setPages(3, 1, {});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p.lista->item(i)->text(), QStringLiteral("Pg %1").arg(i + 1));
        EXPECT_EQ(p.lista->item(i)->data(Qt::UserRole).toInt(), i + 1);
        EXPECT_EQ(p.lista->item(i)->sizeHint(), QSize(124, 188));
    }
    EXPECT_EQ(p.cartao(0),
              HtmlEditorPagePanel::thumbnailCard(1, QPixmap()).toImage().convertToFormat(QImage::Format_ARGB32));
    // Shrinking takes the other path, with rows removed, and the current page 5 is brought down to
    // the new last page, 2.
    p.painel.setPages(2, 5, {});
    EXPECT_EQ(p.lista->count(), 2);
    EXPECT_EQ(p.painel.currentPage(), 2);
    EXPECT_EQ(selecionada.count(), 0);
}

TEST(PainelPaginas, TheContextMenuActsOnTheCardUnderTheMouseOrTheCurrentPage) {
    // Declared before the panel, so it is destroyed after it and the scripted answers are there
    // for the panel's whole life.
    RoteiroInstalado r;
    Painel p;
    p.painel.setPages(3, 1, {});
    QSignalSpy copiar(&p.painel, &HtmlEditorPagePanel::copyPageRequested);
    QSignalSpy duplicar(&p.painel, &HtmlEditorPagePanel::duplicatePageRequested);
    QSignalSpy remover(&p.painel, &HtmlEditorPagePanel::removePageRequested);
    QSignalSpy adicionar(&p.painel, &HtmlEditorPagePanel::addPageRequested);
    QSignalSpy colar(&p.painel, &HtmlEditorPagePanel::pastePageRequested);
    QSignalSpy selecionada(&p.painel, &HtmlEditorPagePanel::pageSelected);

    // Page 1 is current and the mouse is over page 3, so the number in the signal tells which of
    // the two the menu used.
    const auto estados = p.menu(r.roteiro, p.centro(2), QStringLiteral("Copy page"));
    // QMap keeps its keys sorted, so this is alphabetical order and says nothing of the order
    // shown in the menu.
    EXPECT_EQ(estados.keys(), (QStringList{"Add page", "Copy page", "Duplicar pagina", "Paste page", "Remove page"}));
    EXPECT_FALSE(estados.value(QStringLiteral("Paste page"))) << "nothing copied yet";
    EXPECT_TRUE(estados.value(QStringLiteral("Remove page")));
    ASSERT_EQ(copiar.count(), 1);
    EXPECT_EQ(copiar.at(0).at(0).toInt(), 3) << "the card under the mouse";
    EXPECT_EQ(p.painel.currentPage(), 1) << "the current card is unchanged";
    EXPECT_EQ(selecionada.count(), 0);
    ASSERT_EQ(r.roteiro.menusPedidos.size(), 1);
    EXPECT_EQ(r.roteiro.menusPedidos[0], p.lista->viewport()->mapToGlobal(p.centro(2)));

    // Three cards of 188 px take at least 564 px, which leaves bare space at the bottom of the
    // list in a 700 px panel; the assertion below confirms it for this layout.
    const QPoint vazio(60, p.lista->viewport()->height() - 10);
    ASSERT_EQ(p.lista->itemAt(vazio), nullptr);
    p.menu(r.roteiro, vazio, QStringLiteral("Duplicar pagina"));
    ASSERT_EQ(duplicar.count(), 1);
    EXPECT_EQ(duplicar.at(0).at(0).toInt(), 1) << "empty space: the current page";
    p.menu(r.roteiro, p.centro(1), QStringLiteral("Remove page"));
    ASSERT_EQ(remover.count(), 1);
    EXPECT_EQ(remover.at(0).at(0).toInt(), 2);
    p.menu(r.roteiro, p.centro(1), QStringLiteral("Add page"));
    EXPECT_EQ(adicionar.count(), 1);
    p.menu(r.roteiro, p.centro(1), QString());
    // The four are one each of copy, duplicate, remove and add from the steps above; paste is
    // still at 0.
    EXPECT_EQ(copiar.count() + duplicar.count() + remover.count() + adicionar.count() + colar.count(), 4)
        << "a dismissed menu emits nothing";

    p.menu(r.roteiro, p.centro(0), QStringLiteral("Paste page"));
    EXPECT_EQ(colar.count(), 0) << "a disabled entry does nothing";
    // The flag shows in the next menu opened, where the entry is now enabled and the same choice
    // sends the signal.
    p.painel.setPasteEnabled(true);
    const auto depois = p.menu(r.roteiro, p.centro(0), QStringLiteral("Paste page"));
    EXPECT_TRUE(depois.value(QStringLiteral("Paste page")));
    EXPECT_EQ(colar.count(), 1);
    EXPECT_EQ(selecionada.count(), 0) << "right clicks never select";
}

TEST(PainelPaginas, WithOnePageNothingRemovesIt) {
    RoteiroInstalado r;
    Painel p;
    QSignalSpy remover(&p.painel, &HtmlEditorPagePanel::removePageRequested);
    QSignalSpy adicionar(&p.painel, &HtmlEditorPagePanel::addPageRequested);
    p.painel.setPages(3, 2, {});
    // With three pages and page 2 current, the number sent can be neither the first nor the last
    // page by accident.
    p.menos->click();
    ASSERT_EQ(remover.count(), 1);
    EXPECT_EQ(remover.at(0).at(0).toInt(), 2) << "\"-\" removes the current page";
    p.mais->click();
    EXPECT_EQ(adicionar.count(), 1);

    p.painel.setPages(1, 1, {});
    EXPECT_FALSE(p.menos->isEnabled());
    p.menos->click();
    // QAbstractButton::click does nothing on a disabled button, so the slot is called directly to
    // reach its own check. It is found by name at run time, so a rename of the slot has to be
    // repeated here.
    QMetaObject::invokeMethod(&p.painel, "onRemoveClicked");
    EXPECT_EQ(remover.count(), 1) << "not even when the button's slot runs";
    const auto estados = p.menu(r.roteiro, p.centro(0), QStringLiteral("Remove page"));
    EXPECT_FALSE(estados.value(QStringLiteral("Remove page")));
    EXPECT_EQ(remover.count(), 1);
}

namespace {

/// The drag itself, on a display where no other window lies under the pointer.
void arrastarTerceiroCartaoAoTopo() {
    Painel p;
    p.painel.setPages(3, 1, {});
    p.painel.activateWindow();
    QSignalSpy ordem(&p.painel, &HtmlEditorPagePanel::pagesReordered);
    // Screen coordinates, since the pointer is moved on the display itself and not through Qt
    // events.
    const QPoint de = p.lista->viewport()->mapToGlobal(p.centro(2));
    // The drop point is 12 px below the top of a card 188 px high, close enough to the edge for
    // the drop to land before the first card.
    const QPoint ate =
        p.lista->viewport()->mapToGlobal(p.lista->visualItemRect(p.lista->item(0)).topLeft() + QPoint(60, 12));
    // A fatal failure inside the helper only leaves the helper; this wrapper makes it end this
    // function as well.
    ASSERT_NO_FATAL_FAILURE(arrastarComPonteiro(de, ate));
    // The event loop has to run for the drop to be handled; waiting on the signal ends as soon as
    // it comes, with 3 seconds as the limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ordem.count() > 0; }, 3000)) << "the drop moved the card";
    ASSERT_EQ(ordem.count(), 1);
    // The list holds the old page numbers in their new order: page 3 first, then 1 and 2.
    EXPECT_EQ(ordem.at(0).at(0).value<QList<int>>(), (QList<int>{3, 1, 2}));
    EXPECT_EQ(p.lista->item(0)->text(), QStringLiteral("Pg 3")) << "cards keep their numbers until setPages";
}

}  // namespace

// The test plays two parts. Without the variable it hands its own full name to
// rodarEmServidorProprio, to be run on a separate display; with the variable set it does the drag
// in this process. The name in the string must follow any rename of the test.
TEST(PainelPaginas, DraggingTheThirdCardToTheTopReordersThePages) {
    aplicacao();
    if (qEnvironmentVariableIsSet("OZRA_ARRASTO_PAINEL")) {
        arrastarTerceiroCartaoAoTopo();
        return;
    }
    rodarEmServidorProprio("OZRA_ARRASTO_PAINEL",
                           QStringLiteral("PainelPaginas.DraggingTheThirdCardToTheTopReordersThePages"),
                           QStringLiteral("1024x768x24"));
}
