// The findings view's document page: the page bar (back, forward, "1 de
// 3") over the report canvas that shows the working copy one page at a
// time, at the attendance's document zoom.
#include "findings/ui/ReportPivexView.h"

#include "app/Traducao.h"
#include "reports/ui/ReportCanvas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

// The report canvas must already exist, since it is moved into the page here. Calling
// updatePreviewPageLabel before this has run does nothing, because the label is still null.
QWidget* ReportPivexView::buildDocumentPage() {
    auto* pagina = new QWidget(m_interna);
    pagina->setObjectName(QStringLiteral("pivexDocumentPage"));
    auto* v = new QVBoxLayout(pagina);
    v->setContentsMargins(2, 7, 2, 4);
    v->setSpacing(0);
    auto* barra = new QWidget(pagina);
    barra->setObjectName(QStringLiteral("pivexPageBar"));
    barra->setStyleSheet(QStringLiteral("background:#202020; color:white;"));
    auto* h = new QHBoxLayout(barra);
    h->setContentsMargins(10, 4, 10, 4);
    h->setSpacing(8);
    h->addStretch(1);
    m_paginaAnterior = new QPushButton(QStringLiteral("<-"), barra);
    m_paginaAnterior->setObjectName(QStringLiteral("pivexPreviousPageButton"));
    m_paginaSeguinte = new QPushButton(QStringLiteral("->"), barra);
    m_paginaSeguinte->setObjectName(QStringLiteral("pivexNextPageButton"));
    for (QPushButton* b : {m_paginaAnterior, m_paginaSeguinte}) {
        b->setFixedSize(38, 24);
        // Both buttons share one slot, which tells them apart by sender().
        connect(b, &QPushButton::clicked, this, &ReportPivexView::changePreviewPage);
        h->addWidget(b);
    }
    m_rotuloPagina = new QLabel(textoIdioma(QStringLiteral("1 de 1"), QStringLiteral("1 of 1")), barra);
    m_rotuloPagina->setObjectName(QStringLiteral("pivexPageLabel"));
    m_rotuloPagina->setAlignment(Qt::AlignCenter);
    m_rotuloPagina->setMinimumWidth(44);
    h->addWidget(m_rotuloPagina);
    v->addWidget(barra);
    // The canvas becomes the page's child and is destroyed with it. Its stretch of 1 below gives
    // it all the height the bar leaves.
    m_canvas->setParent(pagina);
    m_canvas->setFocusPolicy(Qt::StrongFocus);
    v->addWidget(m_canvas, 1);
    return pagina;
}

// A zoom of zero or less in the context means none was set and becomes 100. Pages count from 1.
void ReportPivexView::showWorkingCopyFromStart() {
    if (!m_canvas) return;
    m_canvas->setZoom(m_contexto.zoomDocument > 0 ? m_contexto.zoomDocument : 100);
    m_canvas->setCurrentPage(1);
    updatePreviewPageLabel();
}

// The range is held by the buttons: updatePreviewPageLabel disables the one that would leave 1 to
// pageCount, so it has to run after every page change.
void ReportPivexView::changePreviewPage() {
    if (!m_canvas) return;
    if (sender() == m_paginaAnterior)
        m_canvas->setCurrentPage(m_canvas->currentPage() - 1);
    else if (sender() == m_paginaSeguinte)
        m_canvas->setCurrentPage(m_canvas->currentPage() + 1);
    updatePreviewPageLabel();
}

// On page 1 of 3 only the forward button is enabled, on page 3 only the back button, and with a
// single page neither. Checking the label covers both buttons, which are created before it.
void ReportPivexView::updatePreviewPageLabel() {
    if (!m_canvas || !m_rotuloPagina) return;
    const int atual = m_canvas->currentPage(), total = m_canvas->pageCount();
    m_rotuloPagina->setText(textoIdioma(QStringLiteral("%1 de %2"), QStringLiteral("%1 of %2")).arg(atual).arg(total));
    m_paginaAnterior->setEnabled(atual > 1);
    m_paginaSeguinte->setEnabled(atual < total);
}
