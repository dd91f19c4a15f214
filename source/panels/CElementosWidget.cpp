#include "panels/CElementosWidget.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

CElementosWidget::CElementosWidget(QWidget* parent) : QWidget(parent) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    m_btnAdicionarImplante = new QToolButton(this);
    m_btnAdicionarImplante->setObjectName(QStringLiteral("btnAdicionarImplante"));
    m_btnAdicionarImplante->setCheckable(true);
    m_secaoCanal = new QWidget(this);
    m_secaoCanal->setObjectName(QStringLiteral("widSecaoCanal"));
    m_layoutCanal = new QVBoxLayout(m_secaoCanal);
    m_layoutCanal->setContentsMargins(0, 0, 0, 0);
    m_lstRotinas = new QListWidget(this);
    m_lstRotinas->setObjectName(QStringLiteral("lstRotinas"));
    l->addWidget(m_btnAdicionarImplante);
    l->addWidget(m_secaoCanal);
    l->addWidget(m_lstRotinas);
}

void CElementosWidget::abrirSecaoCanal(bool aberta) {
    const bool fechando = !aberta && !m_secaoCanal->isHidden();
    m_secaoCanal->setVisible(aberta);
    if (fechando && m_fecharCanal) m_fecharCanal();
}

void CElementosWidget::mostrarSubCanal(bool mostrar) {
    for (QWidget* w : m_secaoCanal->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->property("subCanal").toBool()) w->setVisible(mostrar);
}

void CElementosWidget::inserirSecaoCanalIA(QWidget* canal, QAbstractButton* botaoIA, bool visivel) {
    if (botaoIA) {
        m_layoutCanal->insertWidget(0, botaoIA);
        botaoIA->setVisible(visivel);
    }
    if (canal) {
        m_layoutCanal->insertWidget(botaoIA ? 1 : 0, canal);
        canal->setProperty("subCanal", true);
    }
}

void CElementosWidget::inserirWidgetAposPinos(QWidget* w) {
    if (w) m_layoutCanal->addWidget(w);
}

void CElementosWidget::configurarListaRotinas() {
    m_lstRotinas->clear();
}

void CElementosWidget::adicionarItemRotina(QListWidgetItem* item) {
    if (item) m_lstRotinas->addItem(item);
}

void CElementosWidget::adicionaListaAtores(CAtor* ator, const QString& icone) {
    Q_UNUSED(icone)
    if (ator && !m_atores.contains(ator)) m_atores << ator;
}
