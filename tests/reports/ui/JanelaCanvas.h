#pragma once
// The test window of the report canvas: the canvas in a scroll area
// "canvasScrollArea", as the report editor window hosts it, shown on the X
// server; the events go to the window as the windowing system delivers
// them. Also: objects and pictures built in code, and pixel looks.

#include "reports/ui/ReportCanvas.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <memory>

namespace ozra::teste {

inline CDesenho* novoObjeto(int tipo, double x, double y, double x2, double y2, const QString& texto = QString()) {
    auto* d = new CDesenho();
    d->tipo = tipo;
    d->x = x;
    d->y = y;
    d->x2 = x2;
    d->y2 = y2;
    d->texto = texto;
    return d;
}

/// A filled frame (kind 5) whose inside shows `cor`.
inline CDesenho* quadroCheio(double x, double y, double x2, double y2, QRgb cor, int fase = 0) {
    CDesenho* d = novoObjeto(5, x, y, x2, y2);
    d->cor = static_cast<std::int32_t>(cor);
    d->corFundo = static_cast<std::int32_t>(cor);
    d->Fase = fase;
    return d;
}

/// A page of 150 × 90 mm (600 × 360 document pixels): it fits the window
/// at 100 %.
inline std::unique_ptr<CPaginaImpressao> documentoPequeno() {
    auto d = std::make_unique<CPaginaImpressao>();
    d->Largura = 150;
    d->Altura = 90;
    return d;
}

/// A picture of four coloured quarters (red, green, blue, yellow from the
/// top left, clockwise), saved at `pontosPorMetro` (0: no resolution).
inline QString gravarQuadrantes(const QString& caminho, int largura, int altura, int pontosPorMetro) {
    QImage img(largura, altura, QImage::Format_RGB32);
    for (int y = 0; y < altura; ++y)
        for (int x = 0; x < largura; ++x) {
            const bool direita = x >= largura / 2, baixo = y >= altura / 2;
            img.setPixel(x, y,
                         !baixo ? (!direita ? qRgb(220, 0, 0) : qRgb(0, 200, 0))
                                : (direita ? qRgb(0, 0, 230) : qRgb(240, 220, 0)));
        }
    img.setDotsPerMeterX(pontosPorMetro);
    img.setDotsPerMeterY(pontosPorMetro);
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    EXPECT_TRUE(img.save(caminho, "PNG")) << caminho.toStdString();
    return caminho;
}

inline bool perto(const QColor& a, const QColor& b, int tolerancia = 12) {
    return std::abs(a.red() - b.red()) <= tolerancia && std::abs(a.green() - b.green()) <= tolerancia &&
           std::abs(a.blue() - b.blue()) <= tolerancia;
}

inline std::string cor(const QColor& c) {
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue()).toStdString();
}

/// How many pixels of the rectangle are within `tolerancia` of `alvo`.
inline int contarCor(const QImage& img, const QRect& r, const QColor& alvo, int tolerancia = 12) {
    int n = 0;
    const QRect dentro = r.intersected(img.rect());
    for (int y = dentro.top(); y <= dentro.bottom(); ++y)
        for (int x = dentro.left(); x <= dentro.right(); ++x)
            if (perto(img.pixelColor(x, y), alvo, tolerancia)) ++n;
    return n;
}

struct JanelaCanvas {
    // The application before the first widget.
    bool comAplicacao = aplicacao() != nullptr;
    QWidget janela;
    QScrollArea* area = nullptr;
    ReportCanvas* canvas = nullptr;
    QHBoxLayout* leiaute = nullptr;

    JanelaCanvas() {
        janela.resize(1000, 760);
        leiaute = new QHBoxLayout(&janela);
        leiaute->setContentsMargins(0, 0, 0, 0);
        area = new QScrollArea;
        area->setObjectName(QStringLiteral("canvasScrollArea"));
        area->setWidgetResizable(true);
        canvas = new ReportCanvas;
        area->setWidget(canvas);
        leiaute->addWidget(area, 1);
    }

    /// Shows the window and gives the canvas the keyboard.
    void mostrar() {
        janela.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&janela));
        QApplication::setActiveWindow(&janela);
        canvas->setFocus();
        QApplication::processEvents();
    }

    QWindow* qjanela() { return janela.windowHandle(); }

    QImage tela() {
        QApplication::processEvents();
        return canvas->grab().toImage();
    }
    /// The pixel shown at a page point.
    QColor em(const QPointF& pagina) { return tela().pixelColor(canvas->toWidgetPoint(pagina).toPoint()); }
    /// A page point in the window's coordinates, for events sent to it.
    QPoint naJanela(const QPointF& pagina) { return canvas->mapTo(&janela, canvas->toWidgetPoint(pagina).toPoint()); }
    QPoint naJanelaWidget(const QPoint& widget) { return canvas->mapTo(&janela, widget); }

    void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(qjanela(), k, m);
        QApplication::processEvents();
    }

    void salvarTela(const QString& nome) {
        const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/report-canvas");
        QDir().mkpath(pasta);
        tela().save(QDir(pasta).filePath(nome));
    }
};

}  // namespace ozra::teste
