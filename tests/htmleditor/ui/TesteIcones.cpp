// The toolbar's painted icons: where each key's strokes fall (pixels on its
// lines and rectangles, none where it draws nothing), the text icons'
// sizes by their bounding boxes (not glyph shapes: "Segoe UI" is a
// substitute here), the colour buttons and the mirrored redo arrow.
#include "ApoioEditor.h"
#include "htmleditor/ui/ToolbarIcons.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPainter>

#include <cmath>
#include <vector>

using namespace htmleditor;
using namespace ozra::teste;

namespace {

// The icon is converted to plain ARGB32, where colours are not multiplied by alpha. A half-covered
// edge pixel of a white stroke therefore still reads as white, which the colour check below
// depends on.
QImage imagem(const QIcon& icone, int lado = 20) {
    return icone.pixmap(QSize(lado, lado)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Even the faintest antialiased edge counts as painted, so the points listed as empty must lie
// clear of a stroke's soft border as well.
bool opaco(const QImage& q, int x, int y) {
    return qAlpha(q.pixel(x, y)) > 0;
}

/// The bounding box of every pixel that is not fully transparent.
QRect caixa(const QImage& q) {
    // Starts as a null rectangle, and uniting a null one with a pixel gives that pixel. An icon
    // with nothing painted therefore returns an empty box, which the unknown-key test looks for.
    QRect r;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x)
            if (opaco(q, x, y)) r |= QRect(x, y, 1, 1);
    return r;
}

// The bounds are inclusive because QRect::bottom() and right() name the last row and column
// inside, so QRect(4, 3, 12, 14) covers x 4 to 15 and y 3 to 16.
bool algumOpaco(const QImage& q, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (opaco(q, x, y)) return true;
    return false;
}

// What is expected of one key on the 20 x 20 canvas. Letters are checked by area and strokes by
// exact points, since a glyph's shape depends on the font installed.
struct Icone {
    const char* chave;
    std::vector<QPoint> traco;  ///< points on a stroke: painted
    std::vector<QPoint> vazio;  ///< where the key draws nothing
    std::vector<QRect> textos;  ///< text rectangles that hold some ink
};

}  // namespace

// Points on strokes and points off them are both needed: the first alone would pass for a filled
// square, the second alone for an empty icon. Pairs that look alike are told apart the same way:
// "link" is painted at (12, 10), where "unlink" has its gap, and the two indent icons differ at
// (4, 10).
TEST(IconesBarra, EachKeyPaintsItsStrokesWhereTheyLieAndNothingElsewhere) {
    aplicacao();
    const Icone icones[] = {
        {"new", {{10, 10}, {10, 7}, {7, 10}, {4, 10}, {16, 10}, {10, 3}}, {{7, 5}, {1, 1}, {18, 18}}, {}},
        {"open", {{3, 11}, {16, 8}, {13, 8}, {12, 5}}, {{1, 1}, {18, 18}, {18, 10}}, {}},
        {"save", {{3, 10}, {6, 5}, {10, 8}, {9, 15}, {17, 10}}, {{1, 1}, {18, 18}}, {}},
        {"import", {{4, 10}, {10, 14}, {10, 6}, {8, 14}}, {{1, 1}, {18, 1}}, {}},
        {"header", {{4, 10}, {10, 6}, {8, 14}, {9, 11}}, {{1, 1}, {13, 11}}, {}},
        {"bold", {}, {{0, 0}, {19, 19}}, {QRect(4, 3, 12, 14)}},
        {"italic", {}, {{0, 0}, {19, 19}}, {QRect(4, 3, 12, 14)}},
        {"underline", {{10, 16}, {5, 16}}, {{10, 19}, {1, 18}}, {QRect(4, 0, 12, 13)}},
        {"strike", {{6, 10}, {15, 10}}, {{0, 0}, {1, 10}}, {QRect(4, 3, 12, 14)}},
        {"subscript", {}, {{16, 1}, {1, 18}}, {QRect(2, 2, 10, 12), QRect(10, 10, 7, 7)}},
        {"superscript", {}, {{15, 16}, {1, 18}}, {QRect(2, 5, 10, 12), QRect(10, 2, 7, 7)}},
        {"font_smaller", {{15, 12}, {12, 12}}, {{14, 9}, {18, 18}}, {QRect(2, 3, 10, 14)}},
        {"font_larger", {{15, 12}, {14, 10}, {14, 14}}, {{18, 18}}, {QRect(2, 3, 10, 14)}},
        {"unordered_list", {{4, 5}, {4, 10}, {4, 15}, {10, 5}, {10, 10}, {10, 15}}, {{4, 7}, {18, 18}}, {}},
        {"ordered_list",
         {{10, 5}, {10, 10}, {10, 15}},
         {{18, 18}},
         {QRect(1, 2, 5, 5), QRect(1, 7, 5, 5), QRect(1, 12, 5, 5)}},
        {"indent_decrease", {{11, 5}, {13, 10}, {11, 15}, {4, 10}, {6, 8}}, {{13, 7}, {18, 18}}, {}},
        {"indent_increase", {{11, 5}, {13, 10}, {11, 15}, {14, 10}, {11, 8}}, {{4, 10}, {13, 7}}, {}},
        {"align_left", {{4, 8}, {11, 8}, {4, 14}, {9, 14}}, {{14, 8}, {15, 14}}, {}},
        {"align_center", {{6, 8}, {13, 8}, {10, 14}}, {{4, 8}, {4, 14}}, {}},
        {"align_right", {{8, 8}, {15, 8}, {10, 14}, {15, 14}}, {{6, 8}, {4, 14}}, {}},
        {"link", {{12, 10}, {9, 10}, {3, 9}, {16, 9}}, {{6, 14}, {15, 15}}, {}},
        {"unlink", {{6, 14}, {14, 6}, {10, 10}, {3, 9}, {16, 9}}, {{12, 10}}, {}},
        {"image", {{3, 10}, {16, 10}, {7, 11}, {12, 11}, {6, 7}}, {{1, 1}, {18, 18}}, {}},
        {"clear", {{10, 9}, {15, 5}, {4, 15}}, {{18, 18}, {1, 18}}, {QRect(2, 2, 10, 10)}},
        {"mic", {{10, 16}, {8, 18}, {7, 6}, {12, 6}}, {{1, 1}, {18, 2}}, {}},
        {"chat", {{3, 8}, {7, 15}, {10, 3}}, {{15, 16}, {1, 18}}, {}},
        {"pdf", {{4, 10}, {14, 4}, {16, 6}}, {{1, 1}, {18, 18}}, {QRect(3, 10, 12, 7)}},
    };
    for (const Icone& k : icones) {
        // Adds the key to each failure below, since the same lines run for all the keys.
        SCOPED_TRACE(k.chave);
        const QImage q = imagem(paintToolbarIcon(QString::fromLatin1(k.chave), Qt::white));
        ASSERT_EQ(q.size(), QSize(20, 20));
        for (const QPoint& p : k.traco) EXPECT_TRUE(opaco(q, p.x(), p.y())) << "stroke at " << p.x() << "," << p.y();
        for (const QPoint& p : k.vazio) EXPECT_FALSE(opaco(q, p.x(), p.y())) << "nothing at " << p.x() << "," << p.y();
        for (const QRect& r : k.textos) EXPECT_TRUE(algumOpaco(q, r)) << "text in " << r.x() << "," << r.y();
        EXPECT_FALSE(caixa(q).isEmpty());
        // Every painted pixel is the colour asked for.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                if (opaco(q, x, y)) {
                    // QColor made from a QRgb drops the alpha, so this compares colour alone and
                    // faint edge pixels must be white as well. White suits this: it survives the
                    // multiplying and dividing by alpha without rounding, while other colours may
                    // shift a little at low alpha.
                    ASSERT_EQ(QColor(q.pixel(x, y)).rgb() | 0xFF000000, 0xFFFFFFFFu) << x << "," << y;
                }
    }
    // A second colour shows that white is not fixed in the painting. It is read at the middle of
    // the plus sign, on a stroke and away from soft edges.
    const QImage cinza = imagem(paintToolbarIcon(QStringLiteral("new"), QColor(0x33, 0x66, 0xFF)));
    EXPECT_EQ(QColor(cinza.pixel(10, 10)).rgb() & 0xFFFFFF, 0x3366FFu) << "the colour given";
}

// Keys are matched exactly: "Bold" is not "bold", and "strikethrough" is not "strike". The result
// is still a 20 x 20 picture and not a null one, so a button keeps its size.
TEST(IconesBarra, AnUnknownKeyIsFullyTransparent) {
    aplicacao();
    for (const char* chave : {"", "Bold", "nada", "strikethrough"}) {
        const QImage q = imagem(paintToolbarIcon(QString::fromLatin1(chave), Qt::white));
        ASSERT_EQ(q.size(), QSize(20, 20)) << chave;
        EXPECT_TRUE(caixa(q).isEmpty()) << chave;
    }
}

TEST(IconesBarra, LetterIconsUse11PixelsUpToTwoCharactersAnd9Beyond) {
    aplicacao();
    // Draws the text with the font and size expected and returns only its bounding box. Comparing
    // boxes made on the same machine keeps the test independent of which font stands in for the
    // one named.
    const auto referencia = [](const QString& t, int pixels) {
        QPixmap px(20, 20);
        px.fill(Qt::transparent);
        QPainter p(&px);
        p.setRenderHint(QPainter::Antialiasing);
        QFont f(QStringLiteral("Segoe UI"));
        f.setWeight(75);
        f.setPixelSize(pixels);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, t);
        // The painter must be finished before its pixmap is read.
        p.end();
        return caixa(px.toImage().convertToFormat(QImage::Format_ARGB32));
    };
    struct Caso {
        const char* texto;
        int pixels;
    };
    for (const Caso& c : {Caso{"Ex", 11}, Caso{"N", 11}, Caso{"Sb", 11}, Caso{"Exx", 9}, Caso{"Abc", 9}}) {
        const QString t = QString::fromLatin1(c.texto);
        const QRect r = caixa(imagem(paintLetterIcon(t, Qt::white, QColor())));
        EXPECT_EQ(r, referencia(t, c.pixels)) << c.texto;
        // The equality proves the size only if the other size would give another box, so that is
        // checked for each text as well.
        EXPECT_NE(r, referencia(t, c.pixels == 11 ? 9 : 11)) << c.texto << ": not the other size";
        EXPECT_LE(std::abs(r.center().x() - 10), 1) << c.texto << " is centred";
    }
    const QImage comFundo = imagem(paintLetterIcon(QStringLiteral("N"), Qt::white, QColor(200, 0, 0)));
    // (3, 10) lies left of the narrow letter, so it shows the background and not the glyph.
    EXPECT_EQ(QColor(comFundo.pixel(3, 10)), QColor(200, 0, 0)) << "the rounded background";
    EXPECT_FALSE(opaco(comFundo, 0, 0)) << "rounded corners";
    const QImage semFundo = imagem(paintLetterIcon(QStringLiteral("N"), Qt::white, QColor()));
    EXPECT_FALSE(opaco(semFundo, 3, 10)) << "no background for an invalid colour";
}

TEST(IconesBarra, TheColourButtonsShowTheColourABarOrADashedOutline) {
    aplicacao();
    QAction acao(nullptr);
    // All cases repaint one action and read its icon back at 16 x 16, so a painting that failed to
    // replace the previous icon would show in the next case.
    const auto desenhar = [&](const QColor& cor, bool realce) {
        paintColorActionIcon(&acao, cor, realce);
        return imagem(acao.icon(), 16);
    };
    const QColor contorno(0xCF, 0xCA, 0xBB);
    // An invalid colour and a fully transparent one both mean that no highlight is set, and both
    // must give the dashed outline.
    for (const QColor& cor : {QColor(), QColor(Qt::transparent)}) {
        const QImage q = desenhar(cor, true);
        ASSERT_EQ(q.size(), QSize(16, 16));
        int tracos = 0, vaos = 0;
        for (int x = 3; x <= 12; ++x) {
            const QColor p = QColor::fromRgba(q.pixel(x, 1));
            // Walks the ten pixels x 3 to 12 of row 1, the top edge. A pixel counts as a dash when
            // it is visible and each channel is within 8 of the outline colour, and as a gap when
            // nearly transparent; what falls between counts as neither, so soft ends do not decide
            // the result.
            if (p.alpha() > 60 && std::abs(p.red() - contorno.red()) < 8 &&
                std::abs(p.green() - contorno.green()) < 8 && std::abs(p.blue() - contorno.blue()) < 8)
                ++tracos;
            else if (p.alpha() < 30)
                ++vaos;
        }
        EXPECT_GE(tracos, 3) << "the outline in #CFCABB, colour valid " << cor.isValid();
        EXPECT_GE(vaos, 2) << "dashed";
        EXPECT_FALSE(opaco(q, 3, 3)) << "not filled";
    }
    const QImage vermelho = desenhar(QColor(Qt::red), true);
    EXPECT_EQ(QColor(vermelho.pixel(3, 3)), QColor(Qt::red)) << "a valid highlight fills the square";
    const QImage escuro = desenhar(QColor(0, 0, 120), true);
    const QImage claro = desenhar(QColor(Qt::yellow), true);
    // Searches the inner 10 x 10 pixels for one that is nearly white or nearly black. Yellow has a
    // lightness of about 127, so the light background meets neither limit and what is found there
    // must be the letter.
    const auto letra = [](const QImage& q, bool brancaProcurada) {
        for (int y = 3; y < 13; ++y)
            for (int x = 3; x < 13; ++x) {
                const QColor p(q.pixel(x, y));
                if (brancaProcurada ? p.lightness() > 230 : p.lightness() < 60) return true;
            }
        return false;
    };
    EXPECT_TRUE(letra(escuro, true)) << "a white letter on a dark highlight";
    EXPECT_TRUE(letra(claro, false)) << "a dark letter on a light one";
    EXPECT_FALSE(letra(claro, true));

    const QImage semCor = desenhar(QColor(), false);
    // The corners and the middle of a bar covering x 2 to 13 and y 13 to 15; the two checks below
    // fix its ends at 1 and 14.
    for (const QPoint& p : {QPoint(2, 13), QPoint(7, 14), QPoint(13, 15)})
        EXPECT_EQ(QColor::fromRgba(semCor.pixel(p)), QColor(Qt::white)) << "a white bar for an invalid colour";
    EXPECT_FALSE(opaco(semCor, 1, 14)) << "the bar starts at 2";
    EXPECT_FALSE(opaco(semCor, 14, 14)) << "and is 12 wide";
    const QImage verde = desenhar(QColor(0, 160, 0), false);
    EXPECT_EQ(QColor(verde.pixel(7, 14)), QColor(0, 160, 0));
    EXPECT_TRUE(algumOpaco(verde, QRect(3, 0, 10, 11))) << "the letter above the bar";
    // A null action must be accepted without effect; the call passes by returning.
    paintColorActionIcon(nullptr, Qt::red, false);
}

// The undo picture is flipped left to right and compared by alpha alone, as both are white. No
// pixel may differ by more than 48 of 255, and the sum of 400 over 400 pixels allows one step each
// on average.
TEST(IconesBarra, RedoIsTheUndoArrowMirroredAboutTheMiddle) {
    aplicacao();
    const QImage desfazer = imagem(paintUndoRedoIcon(true, Qt::white));
    const QImage refazer = imagem(paintUndoRedoIcon(false, Qt::white));
    const QImage espelho = desfazer.mirrored(true, false);
    int diferenca = 0, maior = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const int d = std::abs(qAlpha(espelho.pixel(x, y)) - qAlpha(refazer.pixel(x, y)));
            diferenca += d;
            maior = std::max(maior, d);
        }
    EXPECT_LE(maior, 48) << "antialiasing differs by little";
    EXPECT_LE(diferenca, 400);
    EXPECT_GT(caixa(desfazer).width(), 8);
    // A symmetrical or empty picture would also match its own mirror image, so the two icons must
    // differ and the arrow must have some width.
    EXPECT_NE(desfazer, refazer) << "they are not the same picture";
    EXPECT_TRUE(opaco(desfazer, 6, 10) || opaco(desfazer, 7, 10)) << "the undo head points left";
    // A column x mirrors to 19 - x, so the undo head looked for at 6 or 7 is looked for here at 13
    // or 12.
    EXPECT_TRUE(opaco(refazer, 13, 10) || opaco(refazer, 12, 10));
    EXPECT_TRUE(opaco(desfazer, 14, 6)) << "the undo tail starts at the right";
    EXPECT_FALSE(opaco(desfazer, 18, 14));
}
