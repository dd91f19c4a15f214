#include "volume/CDlgSeries.h"

#include <QApplication>
#include <QListWidget>

CDlgSeries::CDlgSeries(const QStringList& series, QWidget* pai)
    : CGUIGrid(QStringLiteral("Dicom Series"), pai), m_lista(new QListWidget(this)) {
    setObjectName(QStringLiteral("dlgSeries"));
    m_lista->setObjectName(QStringLiteral("lstSeries"));
    m_lista->addItems(series);
    m_lista->setCurrentRow(-1);
    adicionarControle(QString(), m_lista, 2);
    adicionarBotaoOk();
}

QString CDlgSeries::serieEscolhida() const {
    if (const QListWidgetItem* atual = m_lista->currentItem()) return atual->text();
    return m_lista->count() > 0 ? m_lista->item(0)->text() : QString();
}

QString CDlgSeries::escolher(const QStringList& series) {
    CDlgSeries dialogo(series);
    // The open shows a wait cursor: the choice is made with the normal one.
    const bool espera = QApplication::overrideCursor() != nullptr;
    if (espera) QApplication::setOverrideCursor(Qt::ArrowCursor);
    dialogo.executar();
    if (espera) QApplication::restoreOverrideCursor();
    return dialogo.serieEscolhida();
}
