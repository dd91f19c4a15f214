#pragma once
// What the document editor's widget tests share: an area shown on the X
// server, a picture file of a given size, a drag made of a real press, the
// moves on the way and a real release, a menu answered through the
// question seam, and the screenshot folder.

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "htmleditor/ui/HtmlEditorWidget.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QMap>
#include <QMenu>
#include <QMouseEvent>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTextDocument>
#include <QWidget>

namespace ozra::teste {

/// A base that makes the application before the members it precedes.
struct ComAplicacao {
    ComAplicacao() { aplicacao(); }
};

/// The interface language while alive (the widgets read it when built).
struct Idioma : ComAplicacao {
    QString antes = configuracaoGlobal()->idioma;
    explicit Idioma(const char* codigo) { configuracaoGlobal()->idioma = QLatin1String(codigo); }
    ~Idioma() { configuracaoGlobal()->idioma = antes; }
};

/// Shows `w` at `tamanho` and waits until the X server has mapped it.
inline void mostrar(QWidget& w, const QSize& tamanho) {
    aplicacao();
    w.resize(tamanho);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
}

/// A PNG of one colour written to `caminho`.
inline QString gravarPng(const QString& caminho, const QSize& tamanho, const QColor& cor = QColor(200, 30, 30)) {
    QImage q(tamanho, QImage::Format_RGB32);
    q.fill(cor);
    EXPECT_TRUE(q.save(caminho, "PNG")) << caminho.toStdString();
    return caminho;
}

/// Press at `de`, moves in eight steps to `ate` with the left button held,
/// release there: the press and release as QTest sends them, the moves as
/// the window system delivers them while a button is down.
inline void arrastar(QWidget* w, const QPoint& de, const QPoint& ate) {
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, de);
    for (int k = 1; k <= 8; ++k) {
        const QPoint p = de + (ate - de) * k / 8;
        QMouseEvent mover(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &mover);
    }
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, ate);
    QCoreApplication::processEvents();
}

/// The paper card the document editor's stage shows: it belongs to the
/// scene, not to the editor, so the editor's findChild does not reach it.
inline QWidget* cartaoNoPalco(const QWidget& editor) {
    auto* palco = editor.findChild<QGraphicsView*>(QStringLiteral("editorStage"));
    if (!palco || !palco->scene()) return nullptr;
    for (auto* item : palco->scene()->items())
        if (auto* p = dynamic_cast<QGraphicsProxyWidget*>(item)) return p->widget();
    return nullptr;
}

/// The plain text of each body page of the editor's document as it now holds it.
inline QStringList textosDasPaginas(const htmleditor::HtmlEditorWidget& editor) {
    QStringList r;
    for (const QString& p : htmleditor::HtmlEditorWidget::parseDocument(editor.documentHtml()).pages) {
        QTextDocument d;
        d.setHtml(p);
        r << d.toPlainText();
    }
    return r;
}

/// The pixels of `r` in `q` lighter than `claro` and darker than `escuro`
/// (by lightness): an icon painted white on a dark row has both.
struct ClarosEscuros {
    int claros = 0;
    int escuros = 0;
};
inline ClarosEscuros contarClarosEscuros(const QImage& q, const QRect& r, int claro, int escuro) {
    ClarosEscuros c;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const int l = QColor(q.pixel(x, y)).lightness();
            c.claros += l > claro;
            c.escuros += l < escuro;
        }
    return c;
}

/// The bytes of a file; empty when it cannot be read.
inline QByteArray bytesDoArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Answers the next menu through the question seam with its entry
/// `entrada` (none: dismissed), writing every entry's enabled state into
/// `estados`, which must outlive the menu.
inline void escolherNoMenu(CInteracaoUsuarioRoteiro& r, const QString& entrada, QMap<QString, bool>& estados) {
    r.responderMenu([&estados, entrada](QMenu* m) -> QAction* {
        QAction* escolhida = nullptr;
        for (QAction* a : m->actions()) {
            if (a->isSeparator()) continue;
            estados[a->text()] = a->isEnabled();
            if (a->text() == entrada) escolhida = a;
        }
        return escolhida;
    });
}

/// The build folder's screenshots/htmleditor/, made when missing.
inline QString pastaScreenshots() {
    const QString p = QStringLiteral(OZRA_BINARY_DIR "/screenshots/htmleditor");
    QDir().mkpath(p);
    return p;
}

}  // namespace ozra::teste
