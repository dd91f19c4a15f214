/*
 * Builds a pop-up board of cells and turns pointer events on them into a size of rows by columns.
 * The cells carry their position as properties, and one event filter on all of them lights the
 * rectangle on hover and reports the choice on a press. m_escolhido ties the ways out together: it
 * is set before a callback runs, so the hide that follows does not also count as a cancel. Hiding
 * schedules the deletion, and mostrarPopupDimensoes places the finished pop-up on the screen.
 */
#include "workstation/ui/CDimensionGridPopup.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

const char* const kFolha =
    "QWidget { background: #000000; border: 1px solid #5A5A5A; }"
    "QLabel { border: 0; color: #D0D0D0; padding: 2px 4px; }"
    "QToolButton { background: #242424; border: 1px solid #4A4A4A; }"
    "QToolButton:hover { background: #3366FF; border: 1px solid #6699FF; }"
    "QToolButton[selecionado=\"true\"] { background: #6699FF; border: 1px solid #3366FF; }"
    "QToolButton[selecionado=\"true\"]:hover { background: #3366FF; border: 1px solid #6699FF; }"
    "QPushButton { background: #242424; border: 0; color: #D0D0D0; text-align: left; padding: 4px 6px; }"
    "QPushButton:hover { background: #3366FF; color: #FFFFFF; }";

}  // namespace

CDimensionGridPopup::CDimensionGridPopup(QWidget* parent, int linhas, int colunas,
                                         std::function<void(int, int)> aoEscolher, std::function<void()> aoNenhum,
                                         std::function<void()> aoCancelar)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint),
      m_aoEscolher(std::move(aoEscolher)),
      m_aoNenhum(std::move(aoNenhum)),
      m_aoCancelar(std::move(aoCancelar)) {
    setObjectName(QStringLiteral("popupDimensoes"));
    // Deletion is left to hideEvent, which runs for a close and for a plain hide alike.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    setStyleSheet(QLatin1String(kFolha));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(7, 5, 7, 5);
    v->setSpacing(4);
    m_indicador = new QLabel(QStringLiteral("Dimensao / Dimension"), this);
    m_indicador->setObjectName(QStringLiteral("indicadorDimensao"));
    m_indicador->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    v->addWidget(m_indicador);
    auto* grade = new QGridLayout;
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setSpacing(2);
    for (int l = 1; l <= kLado; ++l)
        for (int c = 1; c <= kLado; ++c) {
            auto* celula = new QToolButton(this);
            celula->setFixedSize(22, 22);
            // Positions count from 1 while the layout counts from 0; cell 2x3 goes to layout place
            // (1, 2) and to index 16 of m_celulas.
            celula->setProperty("linha", l);
            celula->setProperty("coluna", c);
            celula->setToolTip(QStringLiteral("%1x%2").arg(l).arg(c));
            celula->installEventFilter(this);
            grade->addWidget(celula, l - 1, c - 1);
            m_celulas.append(celula);
        }
    v->addLayout(grade);
    auto* nenhum = new QPushButton(QStringLiteral("Nenhum"), this);
    nenhum->setObjectName(QStringLiteral("btnNenhum"));
    v->addWidget(nenhum);
    connect(nenhum, &QPushButton::clicked, this, [this] {
        // Marked before the callback, so the hide that follows cannot add a cancel.
        m_escolhido = true;
        if (m_aoNenhum) m_aoNenhum();
        hide();
    });
    // A size outside 1 to kLado, such as 0 by 0, lights nothing and leaves the neutral caption in
    // place.
    if (linhas >= 1 && linhas <= kLado && colunas >= 1 && colunas <= kLado) destacar(linhas, colunas);
}

void CDimensionGridPopup::destacar(int linhas, int colunas) {
    m_indicador->setText(QStringLiteral("%1x%2").arg(linhas).arg(colunas));
    for (QToolButton* celula : m_celulas) {
        const bool dentro =
            celula->property("linha").toInt() <= linhas && celula->property("coluna").toInt() <= colunas;
        celula->setProperty("selecionado", dentro);
        // The style sheet selects on the property "selecionado", and Qt does not restyle a widget
        // when a dynamic property changes. Without unpolish and polish the cell would keep its old
        // colours.
        celula->style()->unpolish(celula);
        celula->style()->polish(celula);
        celula->update();
    }
}

bool CDimensionGridPopup::eventFilter(QObject* objeto, QEvent* evento) {
    auto* celula = qobject_cast<QToolButton*>(objeto);
    if (!celula || !m_celulas.contains(celula)) return QWidget::eventFilter(objeto, evento);
    const int linha = celula->property("linha").toInt();
    const int coluna = celula->property("coluna").toInt();
    switch (evento->type()) {
        case QEvent::MouseButtonPress:
            // A second press while the pop-up is still going away is swallowed without another
            // callback.
            if (m_escolhido) return true;
            m_escolhido = true;
            if (m_aoEscolher) m_aoEscolher(linha, coluna);
            hide();
            return true;
        case QEvent::MouseMove:
        case QEvent::Enter: destacar(linha, coluna); break;
        default: break;
    }
    return QWidget::eventFilter(objeto, evento);
}

void CDimensionGridPopup::hideEvent(QHideEvent* evento) {
    QWidget::hideEvent(evento);
    // A pop-up hides once; shown again by its user, it would have no callback left.
    if (!m_escolhido) {
        m_escolhido = true;
        if (m_aoCancelar) m_aoCancelar();
    }
    deleteLater();
}

void mostrarPopupDimensoes(CDimensionGridPopup* popup, const QPoint& ponto) {
    if (!popup) return;
    popup->adjustSize();
    QScreen* tela = QGuiApplication::screenAt(ponto);
    if (!tela) tela = QGuiApplication::primaryScreen();
    // With no screen at all the area is the pop-up's own rectangle at the point, so neither test
    // below moves it.
    const QRect area = tela ? tela->availableGeometry() : QRect(ponto, popup->size());
    QPoint canto = ponto;
    // QRect::right() is the last column inside, hence the + 1. On an area of x 0 to 1919, a pop-up
    // 350 wide at x 1700 would end at 2050, past 1920, and moves to 1570.
    if (canto.x() + popup->width() > area.right() + 1) canto.setX(area.right() + 1 - popup->width());
    // Vertically the pop-up flips to end at the point instead of sliding, so it does not cover it.
    if (canto.y() + popup->height() > area.bottom() + 1) canto.setY(ponto.y() - popup->height());
    popup->move(canto);
    popup->show();
    popup->raise();
}
