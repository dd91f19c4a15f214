#pragma once
// The odontogram of the tests: a picture they write and a region tree in
// the shape the regions editor's file gives.

#include "findings/ui/ReportPivexAnnotationCanvas.h"

#include <QColor>
#include <QImage>
#include <QString>

namespace ozra::teste {

using No = ReportPivexAnnotationCanvas::RegionNode;
using Traco = ReportPivexAnnotationCanvas::RegionDrawing;

/// The picture every test shows: 400 x 300, a dark grey.
inline QString gravarFigura(const QString& pasta, const char* nome = "odonto.png") {
    QImage figura(400, 300, QImage::Format_RGB32);
    figura.fill(QColor(60, 60, 70));
    const QString caminho = pasta + QLatin1Char('/') + QLatin1String(nome);
    figura.save(caminho);
    return caminho;
}

/// A region outlined by marker strokes at the corners of (x0, y0)-(x1, y1).
inline No contorno(const char* sigla, const char* nome, double x0, double y0, double x1, double y1) {
    No n;
    n.abbr = QLatin1String(sigla);
    n.name = QLatin1String(nome);
    for (const QPointF& p : {QPointF(x0, y0), QPointF(x1, y0), QPointF(x1, y1), QPointF(x0, y1)}) {
        Traco t;
        t.x = p.x();
        t.y = p.y();
        t.x2 = p.x() + 1;
        t.y2 = p.y();
        t.drawingType = 1;
        n.drawings.append(t);
    }
    return n;
}

inline No dente(const char* sigla, const char* nome, const No& parte) {
    No n;
    n.abbr = QLatin1String(sigla);
    n.name = QLatin1String(nome);
    n.children.append(parte);
    return n;
}

/// The tree as the regions editor's file gives it: teeth D11, D12 and D21
/// with marker strokes on their crowns; a tomographic group whose children
/// D36 (with its mesial part) and D37 are the selectable regions; a
/// numbered tooth 31 drawn as a frame only.
inline QList<No> arvoreTeste() {
    QList<No> r;
    r << dente("D11", "Dente 11", contorno("D11C", "Coroa 11", 40, 40, 80, 120));
    r << dente("D12", "Dente 12", contorno("D12C", "Coroa 12", 100, 40, 140, 120));
    r << dente("D21", "Dente 21", contorno("D21C", "Coroa 21", 200, 40, 240, 120));
    No tom;
    tom.abbr = QStringLiteral("TOM");
    tom.name = QStringLiteral("Tomografico");
    tom.type = QStringLiteral("tomografico");
    No d36 = contorno("D36", "Dente 36", 280, 40, 320, 100);
    d36.children << contorno("D36M", "Mesial 36", 290, 50, 310, 90);
    tom.children << d36 << contorno("D37", "Dente 37", 322, 40, 370, 100);
    r << tom;
    No moldura;
    moldura.abbr = QStringLiteral("31F");
    Traco q;
    q.x = 130;
    q.y = 115;
    q.x2 = 190;
    q.y2 = 200;
    q.drawingType = 5;
    q.thickness = 2;
    moldura.drawings << q;
    r << dente("31", "Dente 31", moldura);
    return r;
}

}  // namespace ozra::teste
