/*
 * Keeps the program-wide window references in function-local statics and offers path, cursor and
 * placement helpers beside them. Placement is a chain: posicionarJanelaNaTela asks
 * retanguloNaTela, which collects the screens' areas and leaves the arithmetic to retanguloNaArea,
 * so that part works on plain rectangles.
 */
#include "app/ui/Janelas.h"

#include "app/CConfiguracaoGlobal.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <climits>

namespace {
QPointer<QMainWindow>& referenciaJanelaPrincipal() {
    static QPointer<QMainWindow> janela;
    return janela;
}

// Squared distance from a point to a rectangle (0 inside).
qint64 distancia2(const QRect& r, const QPoint& p) {
    // QRect's right() is left + width - 1: for a rectangle at 0 of width 100, x = 109 gives dx =
    // 109 - 99 = 10.
    const qint64 dx = p.x() < r.left() ? r.left() - p.x() : (p.x() > r.right() ? p.x() - r.right() : 0);
    const qint64 dy = p.y() < r.top() ? r.top() - p.y() : (p.y() > r.bottom() ? p.y() - r.bottom() : 0);
    return dx * dx + dy * dy;
}
}  // namespace

QWidget* encontrarJanelaPorNome(const QString& nome) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome) return w;
    return nullptr;
}

void definirJanelaPrincipal(QMainWindow* janela) {
    referenciaJanelaPrincipal() = janela;
}

QMainWindow* janelaPrincipal() {
    return referenciaJanelaPrincipal().data();
}

LayoutRelatorioAberto& layoutRelatorioAberto() {
    static LayoutRelatorioAberto holder;
    return holder;
}

QString nomeArquivo(const QString& caminho) {
    const int barra = caminho.lastIndexOf(QLatin1Char('/'));
    // A slash at index 0 does not count: "/a.png" falls through to the backslash test and comes
    // back whole, while "/d/a.png" gives "a.png".
    if (barra > 0) return caminho.mid(barra + 1);
    const int invertida = caminho.lastIndexOf(QLatin1Char('\\'));
    if (invertida >= 0) return caminho.mid(invertida + 1);
    return caminho;
}

QString grupoDicom2(unsigned id) {
    // Twelve zeros before the decimal id, the last six characters, the
    // first three of those.
    const QString texto = QStringLiteral("000000000000") + QString::number(id);
    // Id 1234567 ends in "234567" and gives "234"; id 42 gives "000".
    return texto.right(6).left(3);
}

QString pastaDicom2Grupo(unsigned id) {
    return QStringLiteral("%1/%2").arg(configuracaoGlobal()->caminhoDicom2, grupoDicom2(id));
}

void setCursorOcupado(int ocupado) {
    // Cursors need the GUI application; a process without one has none.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    // Override cursors stack, so two calls with 1 need two calls with 0 before the earlier cursor
    // returns.
    if (ocupado == 1)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (ocupado == 0 && QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

QRect retanguloNaTela(const QRect& r) {
    QList<QRect> areas;
    for (QScreen* tela : QGuiApplication::screens()) areas.append(tela->availableGeometry());
    return retanguloNaArea(r, areas);
}

QRect retanguloNaArea(const QRect& r, const QList<QRect>& areas) {
    if (areas.isEmpty()) return r;
    const QPoint centro = r.center();
    QRect area;
    qint64 melhor = LLONG_MAX;
    for (const QRect& a : areas) {
        const qint64 d = distancia2(a, centro);
        // Strictly less, so the first area in the list wins a tie.
        if (d < melhor) {
            melhor = d;
            area = a;
        }
    }
    QRect saida(r.topLeft(), QSize(qMin(r.width(), area.width()), qMin(r.height(), area.height())));
    // The size is already capped to the area, so pulling one edge in cannot push the opposite one
    // out. In an area from 0 to 1919, a rectangle 300 wide at 1800 ends at 2099 and moves to 1620.
    if (saida.right() > area.right()) saida.moveRight(area.right());
    if (saida.bottom() > area.bottom()) saida.moveBottom(area.bottom());
    if (saida.left() < area.left()) saida.moveLeft(area.left());
    if (saida.top() < area.top()) saida.moveTop(area.top());
    return saida;
}

void posicionarJanelaNaTela(QWidget* janela, const QRect& r) {
    if (janela) janela->setGeometry(retanguloNaTela(r));
}

bool trazerParaFrente(QWidget* janela) {
    if (!janela) return false;
    janela->showNormal();
    janela->raise();
    janela->activateWindow();
    return true;
}
