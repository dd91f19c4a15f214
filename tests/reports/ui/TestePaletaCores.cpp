// The colour palette of the report editor and the special-geometry dialog:
// where its swatches lie (and so what a click selects), what it paints, and
// marking the swatch of a colour from outside.
#include "reports/ui/ReportColorPaletteWidget.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>

using namespace ozra::teste;

namespace {

// One row of the click table: a palette of width `largura` is clicked at `ponto`, given in the
// palette's own pixels.
struct Clique {
    int largura;
    QPoint ponto;
    int esperado;  ///< the swatch selected, -1 none
    const char* caso;
};

}  // namespace

TEST(PaletaCores, StartsWithTheEighteenSwatchesAndTheFirstSelected) {
    aplicacao();
    ReportColorPaletteWidget p;
    // Six columns fill the width: the last begins at 4 + 5 * 12 = 64, is 10 pixels wide and leaves
    // a margin of 4, which makes 78.
    EXPECT_EQ(p.sizeHint(), QSize(78, 58));
    EXPECT_EQ(p.minimumSize(), QSize(78, 58));
    EXPECT_EQ(p.cursor().shape(), Qt::PointingHandCursor);
    ASSERT_EQ(p.cores().size(), 18);
    EXPECT_EQ(p.cores()[0], QColor(55, 55, 55));
    EXPECT_EQ(p.cores()[1], QColor(235, 75, 75));
    EXPECT_EQ(p.cores()[12], QColor(255, 255, 255));
    EXPECT_EQ(p.cores()[15], QColor(20, 20, 20));
    EXPECT_EQ(p.cores()[16], QColor(0, 174, 191));
    EXPECT_EQ(p.cores()[17], QColor(255, 134, 204));
    EXPECT_EQ(p.indiceSelecionado(), 0);
}

// Checks the two results of a click together: the signal with its colour and the selected index. A
// miss must leave both untouched.
TEST(PaletaCores, AClickSelectsTheSwatchUnderItAndNothingInTheGaps) {
    aplicacao();
    // Swatches repeat every 12 pixels across and 16 down, starting at 4. For (70, 24) that is
    // column 66 / 12 = 5 and row 20 / 16 = 1, so index 6 + 5 = 11. At width 178 the grid is
    // centred, 50 pixels further right: x = 107 counts as 57.
    const Clique casos[] = {
        {78, {8, 8}, 0, "first swatch"},
        {78, {4, 4}, 0, "first swatch's top-left pixel"},
        {78, {13, 13}, 0, "first swatch's bottom-right pixel"},
        {78, {14, 8}, -1, "the 2-pixel gap between columns 0 and 1"},
        {78, {15, 8}, -1, "the gap's second pixel"},
        {78, {16, 8}, 1, "second column"},
        {78, {70, 24}, 11, "last column, second row"},
        {78, {8, 17}, -1, "the gap between rows 0 and 1"},
        {78, {57, 43}, 16, "the crossed square's upper part, inside swatch 16"},
        {78, {57, 48}, -1, "the crossed square below swatch 16"},
        {78, {2, 2}, -1, "the border"},
        {178, {8, 8}, -1, "where the first swatch is at 78 pixels"},
        {178, {58, 8}, 0, "the first swatch 50 pixels further right"},
        {178, {107, 43}, 16, "swatch 16 with the offset"},
        {178, {107, 48}, -1, "the crossed square with the offset"},
        {60, {8, 8}, 0, "narrower than the hint: no offset"},
    };
    for (const Clique& c : casos) {
        // A new palette for each row, so neither the selection nor the signal count carries over.
        ReportColorPaletteWidget p;
        p.resize(c.largura, 58);
        p.setCurrentColor(QColor(255, 134, 204));  // swatch 17: not any expected one
        QSignalSpy sinal(&p, &ReportColorPaletteWidget::colorSelected);
        QTest::mouseClick(&p, Qt::LeftButton, Qt::NoModifier, c.ponto);
        if (c.esperado < 0) {
            EXPECT_EQ(sinal.count(), 0) << c.caso;
            EXPECT_EQ(p.indiceSelecionado(), 17) << c.caso;
        } else {
            // Asserted, because the next line reads the first recorded signal, which would not
            // exist after a miss.
            ASSERT_EQ(sinal.count(), 1) << c.caso;
            EXPECT_EQ(sinal.at(0).at(0).value<QColor>(), p.cores()[c.esperado]) << c.caso;
            EXPECT_EQ(p.indiceSelecionado(), c.esperado) << c.caso;
        }
    }
}

TEST(PaletaCores, MarkingAColourComparesRgbOnlyAndEmitsNothing) {
    aplicacao();
    ReportColorPaletteWidget p;
    QSignalSpy sinal(&p, &ReportColorPaletteWidget::colorSelected);
    // Differs from swatch 15 in its alpha alone, which the comparison ignores.
    p.setCurrentColor(QColor(20, 20, 20, 128));
    EXPECT_EQ(p.indiceSelecionado(), 15);
    // One step away in red is already no match: the palette does not look for the nearest colour.
    p.setCurrentColor(QColor(21, 20, 20));
    EXPECT_EQ(p.indiceSelecionado(), 15) << "no swatch matches: the selection stays";
    p.setCurrentColor(QColor(235, 75, 75));
    EXPECT_EQ(p.indiceSelecionado(), 1);
    // Covers all three calls. A caller can thus mirror an object's colour here without it coming
    // back as a user's choice.
    EXPECT_EQ(sinal.count(), 0);
}

TEST(PaletaCores, PaintsTheGridTheSelectionAndTheCrossedSquareWhereItsClicksLand) {
    aplicacao();
    // The first width leaves no room to spare; the second shows that painting moves by the same
    // offset as the clicks.
    for (int largura : {78, 178}) {
        ReportColorPaletteWidget p;
        p.resize(largura, 58);
        p.setCurrentColor(QColor(241, 156, 54));  // swatch 2
        const QImage q = p.grab().toImage();
        // 0 at width 78 and 50 at width 178.
        const int o = (largura - 78) / 2;
        EXPECT_EQ(QColor(q.pixel(1, 30)), QColor(42, 42, 42)) << largura;
        // The border follows the edges of the widget, not the centred grid, so these columns carry
        // no offset.
        EXPECT_EQ(QColor(q.pixel(0, 30)), QColor(82, 82, 82)) << "the border, " << largura;
        EXPECT_EQ(QColor(q.pixel(largura - 1, 30)), QColor(82, 82, 82)) << largura;
        // Stops before swatch 16, whose lower part is covered by the crossed square and is checked
        // separately below.
        for (int i = 0; i < 16; ++i) {
            const QRect r = p.retanguloAmostra(i);
            // Swatch 8, for example, is in column 2 and row 1, so its corner is at (28, 20) plus
            // the offset.
            EXPECT_EQ(r.topLeft(), QPoint(o + (i % 6) * 12 + 4, (i / 6) * 16 + 4)) << i;
            EXPECT_EQ(QColor(q.pixel(r.center())), p.cores()[i]) << "swatch " << i << ", " << largura;
            // The top-left pixel belongs to the outline, which is where the selected swatch 2
            // differs from the rest.
            const QColor contorno = i == 2 ? QColor(0, 190, 210) : QColor(72, 72, 72);
            EXPECT_EQ(QColor(q.pixel(r.topLeft())), contorno) << "outline of " << i << ", " << largura;
        }
        // The crossed white square over swatch 16's lower part: white
        // beside its diagonal, its outline and diagonal dark.
        EXPECT_EQ(QColor(q.pixel(o + 59, 44)), QColor(Qt::white)) << largura;
        EXPECT_EQ(QColor(q.pixel(o + 55, 45)), QColor(50, 50, 50)) << "diagonal, " << largura;
        EXPECT_EQ(QColor(q.pixel(o + 52, 50)), QColor(50, 50, 50)) << "outline, " << largura;
        EXPECT_EQ(QColor(q.pixel(o + 56, 38)), p.cores()[16]) << "swatch 16 above the square, " << largura;
    }
}
