#include "htmleditor/ui/ToolbarIcons.h"

#include <QAction>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRectF>

#include <functional>

namespace htmleditor {

namespace {

QFont fonteIcone(int pixels, bool negrito, bool italico = false) {
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(pixels);
    if (negrito) f.setWeight(75);
    f.setItalic(italico);
    return f;
}

void texto(QPainter& p, const QRectF& r, const QString& t, int pixels, bool negrito = false, bool italico = false) {
    p.setFont(fonteIcone(pixels, negrito, italico));
    p.drawText(r, Qt::AlignCenter, t);
}

void linha(QPainter& p, double x1, double y1, double x2, double y2) {
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void arcosLink(QPainter& p) {
    p.drawArc(QRectF(3, 6, 7, 7), 560, 4000);
    p.drawArc(QRectF(10, 6, 7, 7), 3440, 4000);
}

/// Three lines at y 5, 10 and 15 from x 7 to 16 (the lists' text lines).
void linhasLista(QPainter& p) {
    for (int y : {5, 10, 15}) linha(p, 7, y, 16, y);
}

QPixmap vazio(int lado) {
    QPixmap px(lado, lado);
    px.fill(Qt::transparent);
    return px;
}

}  // namespace

QIcon paintToolbarIcon(const QString& key, const QColor& color) {
    QPixmap px = vazio(20);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QRectF todo(0, 0, 20, 20);
    if (key == QLatin1String("new")) {
        p.drawRect(QRectF(4, 3, 12, 14));
        linha(p, 10, 7, 10, 13);
        linha(p, 7, 10, 13, 10);
    } else if (key == QLatin1String("open")) {
        p.drawRect(QRectF(3, 7, 10, 8));
        linha(p, 9, 5, 16, 5);
        linha(p, 16, 5, 16, 12);
        linha(p, 10, 11, 16, 5);
    } else if (key == QLatin1String("save")) {
        p.drawRect(QRectF(3, 3, 14, 14));
        linha(p, 6, 3, 6, 8);
        linha(p, 6, 8, 14, 8);
        p.drawRect(QRectF(6, 11, 7, 4));
    } else if (key == QLatin1String("import")) {
        p.drawRect(QRectF(4, 3, 12, 14));
        linha(p, 7, 6, 13, 6);
        linha(p, 7, 9, 13, 9);
        linha(p, 10, 11, 10, 16);
        linha(p, 7, 13, 10, 16);
        linha(p, 13, 13, 10, 16);
    } else if (key == QLatin1String("header")) {
        p.drawRect(QRectF(4, 3, 12, 14));
        linha(p, 6, 6, 14, 6);
        linha(p, 6, 8, 14, 8);
        linha(p, 6, 11, 11, 11);
        linha(p, 6, 14, 12, 14);
    } else if (key == QLatin1String("bold")) {
        texto(p, todo, QStringLiteral("B"), 13, true);
    } else if (key == QLatin1String("italic")) {
        texto(p, todo, QStringLiteral("I"), 13, false, true);
    } else if (key == QLatin1String("underline")) {
        texto(p, QRectF(0, -1, 20, 14), QStringLiteral("U"), 13);
        linha(p, 4, 16, 16, 16);
    } else if (key == QLatin1String("strike")) {
        texto(p, todo, QStringLiteral("S"), 13);
        linha(p, 4, 10, 16, 10);
    } else if (key == QLatin1String("subscript")) {
        texto(p, QRectF(2, 2, 10, 12), QStringLiteral("X"), 10);
        p.drawText(QRectF(10, 10, 7, 7), Qt::AlignCenter, QStringLiteral("2"));
    } else if (key == QLatin1String("superscript")) {
        texto(p, QRectF(2, 5, 10, 12), QStringLiteral("X"), 10);
        p.drawText(QRectF(10, 2, 7, 7), Qt::AlignCenter, QStringLiteral("2"));
    } else if (key == QLatin1String("font_smaller")) {
        texto(p, QRectF(2, 3, 10, 14), QStringLiteral("A"), 10, true);
        linha(p, 12, 12, 17, 12);
    } else if (key == QLatin1String("font_larger")) {
        texto(p, QRectF(2, 3, 10, 14), QStringLiteral("A"), 10, true);
        linha(p, 12, 12, 17, 12);
        linha(p, 14, 10, 14, 15);
    } else if (key == QLatin1String("unordered_list")) {
        p.setBrush(color);
        for (int y : {4, 9, 14}) p.drawEllipse(QRectF(3, y, 2, 2));
        linhasLista(p);
    } else if (key == QLatin1String("ordered_list")) {
        p.setFont(fonteIcone(7, false));
        p.drawText(QRectF(1, 2, 5, 5), Qt::AlignCenter, QStringLiteral("1"));
        p.drawText(QRectF(1, 7, 5, 5), Qt::AlignCenter, QStringLiteral("2"));
        p.drawText(QRectF(1, 12, 5, 5), Qt::AlignCenter, QStringLiteral("3"));
        linhasLista(p);
    } else if (key == QLatin1String("indent_decrease") || key == QLatin1String("indent_increase")) {
        linha(p, 6, 5, 16, 5);
        linha(p, 10, 10, 16, 10);
        linha(p, 6, 15, 16, 15);
        if (key == QLatin1String("indent_decrease")) {
            linha(p, 4, 10, 9, 6);
            linha(p, 4, 10, 9, 14);
        } else {
            linha(p, 9, 6, 14, 10);
            linha(p, 9, 14, 14, 10);
        }
    } else if (key == QLatin1String("align_left")) {
        linha(p, 4, 5, 16, 5);
        linha(p, 4, 8, 12, 8);
        linha(p, 4, 11, 16, 11);
        linha(p, 4, 14, 10, 14);
    } else if (key == QLatin1String("align_center")) {
        linha(p, 4, 5, 16, 5);
        linha(p, 6, 8, 14, 8);
        linha(p, 4, 11, 16, 11);
        linha(p, 6, 14, 14, 14);
    } else if (key == QLatin1String("align_right")) {
        linha(p, 4, 5, 16, 5);
        linha(p, 8, 8, 16, 8);
        linha(p, 4, 11, 16, 11);
        linha(p, 10, 14, 16, 14);
    } else if (key == QLatin1String("link")) {
        arcosLink(p);
        linha(p, 8, 10, 12, 10);
    } else if (key == QLatin1String("unlink")) {
        arcosLink(p);
        linha(p, 5, 15, 15, 5);
    } else if (key == QLatin1String("image")) {
        p.drawRect(QRectF(3, 4, 14, 11));
        p.drawEllipse(QRectF(6, 7, 2, 2));
        linha(p, 5, 14, 10, 9);
        linha(p, 10, 9, 13, 12);
        linha(p, 13, 12, 16, 8);
    } else if (key == QLatin1String("clear")) {
        texto(p, QRectF(2, 2, 10, 10), QStringLiteral("T"), 10, true);
        linha(p, 4, 15, 16, 5);
    } else if (key == QLatin1String("mic")) {
        p.drawRoundedRect(QRectF(7, 2, 6, 9), 3, 3);
        p.drawArc(QRectF(4, 6, 12, 10), 3200, 2240);
        linha(p, 10, 16, 10, 18);
        linha(p, 6, 18, 14, 18);
    } else if (key == QLatin1String("chat")) {
        p.drawRoundedRect(QRectF(3, 3, 14, 10), 3, 3);
        linha(p, 7, 13, 7, 17);
        linha(p, 7, 17, 10, 13);
    } else if (key == QLatin1String("pdf")) {
        p.drawRect(QRectF(4, 2, 10, 16));
        linha(p, 14, 2, 14, 6);
        linha(p, 14, 6, 18, 6);
        linha(p, 14, 2, 18, 6);
        texto(p, QRectF(3, 10, 12, 7), QStringLiteral("PDF"), 6, true);
    }
    p.end();
    return QIcon(px);
}

QIcon paintUndoRedoIcon(bool undo, const QColor& color) {
    QPixmap px = vazio(20);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Redo is undo mirrored about x = 10.
    const auto x = [undo](double v) { return undo ? v : 20.0 - v; };
    QPainterPath caminho(QPointF(x(15), 6));
    caminho.cubicTo(QPointF(x(10), 6), QPointF(x(7), 7), QPointF(x(6), 10));
    caminho.cubicTo(QPointF(x(5.4), 11.8), QPointF(x(6.2), 13.5), QPointF(x(8), 14.5));
    p.drawPath(caminho);
    linha(p, x(6.4), 10, x(9.2), 7.6);
    linha(p, x(6.4), 10, x(9.4), 12.1);
    p.end();
    return QIcon(px);
}

QIcon paintLetterIcon(const QString& text, const QColor& textColor, const QColor& backgroundColor) {
    QPixmap px = vazio(20);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    if (backgroundColor.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(backgroundColor);
        p.drawRoundedRect(QRectF(1, 1, 18, 18), 4, 4);
    }
    p.setPen(textColor);
    texto(p, QRectF(0, 0, 20, 20), text, text.size() <= 2 ? 11 : 9, true);
    p.end();
    return QIcon(px);
}

void paintColorActionIcon(QAction* action, const QColor& color, bool highlight) {
    if (!action) return;
    QPixmap px = vazio(16);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    QFont fonte = p.font();
    fonte.setFamily(QStringLiteral("Segoe UI"));
    fonte.setWeight(75);
    fonte.setPixelSize(11);
    p.setFont(fonte);
    QColor letra(Qt::white);
    if (!highlight) {
        p.setPen(letra);
        p.drawText(QRectF(0, -1, 16, 12), Qt::AlignCenter, QStringLiteral("A"));
        p.setPen(Qt::NoPen);
        p.setBrush(color.isValid() ? color : QColor(Qt::white));
        p.drawRect(QRectF(2, 13, 12, 3));
    } else {
        if (color.isValid() && color.alpha() > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawRoundedRect(QRectF(1, 1, 14, 14), 2, 2);
            const double luminancia = 0.299 * color.red() + 0.587 * color.green() + 0.114 * color.blue();
            if (luminancia >= 128) letra = QColor(0x1B, 0x19, 0x15);
        } else {
            p.setPen(QPen(QColor(0xCF, 0xCA, 0xBB), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(1, 1, 14, 14), 2, 2);
        }
        p.setPen(letra);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("A"));
    }
    p.end();
    action->setIcon(QIcon(px));
}

}  // namespace htmleditor
