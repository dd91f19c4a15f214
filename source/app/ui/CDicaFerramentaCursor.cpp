/*
 * Keeps a small tip window beside the mouse pointer. The free functions at the end are the entry
 * points: they compose the text, create the shared instance when needed and pass the text to
 * aplicarTexto, which starts or stops a polling timer. Each timer tick runs acompanharCursor,
 * which decides from the active window and the registered areas whether the tip is shown, and
 * where. Hiding because of the pointer's place leaves the timer running, so the tip comes back by
 * itself; an empty text stops it.
 */
#include "app/ui/CDicaFerramentaCursor.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {
// Owned by the application object: gone with it, and null again.
QPointer<CDicaFerramentaCursor> g_instancia;

// Registration order matters: the first live area under the pointer wins.
QList<QPointer<QWidget>>& areasRegistradas() {
    // The list holds guarded pointers, so a widget destroyed while registered reads as null and is
    // skipped by areaSobCursor.
    static QList<QPointer<QWidget>> areas;
    return areas;
}

bool areaSobCursor(QWidget* w, const QPoint& cursor) {
    if (!w || !w->isVisible()) return false;
    // Qt still reports the widgets of a minimised window as visible, so this needs its own test.
    if (w->window()->windowState() & Qt::WindowMinimized) return false;
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(cursor);
}
}  // namespace

// m_janela must be initialised before m_rotulo, which takes it as parent; the declaration order in
// the class ensures this.
CDicaFerramentaCursor::CDicaFerramentaCursor(QObject* parent)
    : QObject(parent),
      m_janela(new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)),
      m_rotulo(new QLabel(m_janela)),
      m_timer(new QTimer(this)) {
    m_janela->setObjectName(QStringLiteral("dicaFerramentaCursor"));
    m_janela->setAttribute(Qt::WA_ShowWithoutActivating);
    // The tip sits close to the pointer; letting mouse events through keeps it from intercepting
    // input meant for the image below.
    m_janela->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_janela->setFocusPolicy(Qt::NoFocus);
    m_janela->setStyleSheet(
        QStringLiteral("#dicaFerramentaCursor { background:#202020; border:1px solid #8a8a8a; }"
                       "#dicaFerramentaCursor QLabel { color:#f0f0f0; font-weight:bold; "
                       "border:0px; }"));
    m_rotulo->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The tool and region names come from the catalogues: never rich text.
    m_rotulo->setTextFormat(Qt::PlainText);
    auto* layout = new QHBoxLayout(m_janela);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->setSpacing(0);
    layout->addWidget(m_rotulo);
    m_timer->setInterval(30);
    connect(m_timer, &QTimer::timeout, this, &CDicaFerramentaCursor::acompanharCursor);
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &CDicaFerramentaCursor::encerrar);
}

CDicaFerramentaCursor::~CDicaFerramentaCursor() {
    // The label is a child of this window and goes with it; if the window is already gone the
    // pointer is null and delete does nothing.
    delete m_janela.data();
}

QWidget* CDicaFerramentaCursor::janela() const {
    return m_janela.data();
}

CDicaFerramentaCursor* CDicaFerramentaCursor::instancia() {
    return g_instancia;
}

void CDicaFerramentaCursor::aplicarTexto(const QString& bruto) {
    const QString texto = bruto.trimmed();
    // Repeated requests with the same text end here, without a new layout or a timer restart.
    if (texto == m_texto) return;
    m_texto = texto;
    if (m_texto.isEmpty()) {
        m_timer->stop();
        m_janela->hide();
        return;
    }
    m_rotulo->setText(m_texto);
    // The size must be settled before acompanharCursor, which uses it to place the tip.
    m_janela->adjustSize();
    acompanharCursor();
    if (!m_timer->isActive()) m_timer->start();
}

QPoint CDicaFerramentaCursor::posicaoDica(const QPoint& cursor, const QSize& tamanho, const QRect& area) {
    const int w = tamanho.width();
    const int h = tamanho.height();
    int x = cursor.x() + 18;
    int y = cursor.y() + 20;
    // Example: in an area 0 to 1919, a 100-wide tip at pointer x = 1900 would reach 2018, so it
    // flips to 1900 - 100 - 18 = 1782.
    if (area.right() < cursor.x() + w + 18) x = cursor.x() - w - 18;
    if (area.bottom() < y + h) y = cursor.y() - h - 20;
    // QRect::right() is the last pixel inside, hence the + 1. For a tip wider than the area the
    // inner qMax yields the left edge, so the start of the text stays in view.
    x = qMax(area.left(), qMin(x, qMax(area.left(), area.right() + 1 - w)));
    y = qMax(area.top(), qMin(y, qMax(area.top(), area.bottom() + 1 - h)));
    return QPoint(x, y);
}

void CDicaFerramentaCursor::acompanharCursor() {
    if (m_texto.isEmpty()) {
        m_timer->stop();
        m_janela->hide();
        return;
    }
    // No active window means another program has the focus; the timer is left running so the tip
    // returns with it.
    if (!qApp || !QApplication::activeWindow()) {
        m_janela->hide();
        return;
    }
    const QPoint cursor = QCursor::pos();
    bool sobArea = false;
    for (const QPointer<QWidget>& area : areasRegistradas()) {
        if (areaSobCursor(area.data(), cursor)) {
            sobArea = true;
            break;
        }
    }
    if (!sobArea) {
        m_janela->hide();
        return;
    }
    QScreen* tela = QGuiApplication::screenAt(cursor);
    // The pointer may lie on no screen, for instance in a gap between monitors; the primary one
    // then serves.
    if (!tela) tela = QGuiApplication::primaryScreen();
    if (tela) m_janela->move(posicaoDica(cursor, m_janela->size(), tela->availableGeometry()));
    if (m_janela->isHidden()) m_janela->show();
}

void CDicaFerramentaCursor::encerrar() {
    m_texto.clear();
    m_timer->stop();
    m_janela->hide();
}

QString textoDicaFerramentaCursor(const QString& ferramenta, const QString& regiao) {
    const QString nome = ferramenta.trimmed();
    if (nome.isEmpty()) return QString();
    const QString r = regiao.trimmed();
    QString digitos;
    // Digits are joined without separators: tool "Regua" with region "Seg. 4-5" gives "Regua 45".
    for (const QChar c : r)
        if (c.isDigit()) digitos.append(c);
    if (digitos.isEmpty()) digitos = r;
    return digitos.isEmpty() ? nome : nome + QLatin1Char(' ') + digitos;
}

void mostrarDicaFerramentaCursor(const QString& ferramenta, const QString& regiao) {
    const QString texto = textoDicaFerramentaCursor(ferramenta, regiao);
    if (!g_instancia) {
        // Hiding a tip that was never shown creates nothing, and without an application there is
        // no owner for the instance.
        if (texto.isEmpty() || !qApp) return;
        g_instancia = new CDicaFerramentaCursor(qApp);
    }
    g_instancia->aplicarTexto(texto);
}

void esconderDicaFerramentaCursor() {
    if (g_instancia) g_instancia->aplicarTexto(QString());
}

void registrarAreaDicaFerramenta(QWidget* area) {
    if (!area) return;
    auto& areas = areasRegistradas();
    for (const QPointer<QWidget>& a : areas)
        if (a.data() == area) return;
    areas.append(area);
}

void removerAreaDicaFerramenta(QWidget* area) {
    auto& areas = areasRegistradas();
    // Going backwards keeps the indices still to be visited valid after a removal. A null area
    // matches the entries whose widgets were destroyed.
    for (int i = areas.size() - 1; i >= 0; --i)
        if (areas.at(i).data() == area) areas.removeAt(i);
}
