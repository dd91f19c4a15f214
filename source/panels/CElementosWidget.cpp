#include "panels/CElementosWidget.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Traducao.h"
#include "views/volume3d/CAtor.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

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
    m_lstAtores = new QListWidget(this);
    m_lstAtores->setObjectName(QStringLiteral("lstAtores"));
    m_lstAtores->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_arvore = new QTreeWidget(this);
    m_arvore->setObjectName(QStringLiteral("tvwElementos"));
    m_arvore->setHeaderHidden(true);
    m_lstCanais = new QListWidget(m_secaoCanal);
    m_lstCanais->setObjectName(QStringLiteral("lstCanais"));
    m_cmbPresetCanal = new QComboBox(m_secaoCanal);
    m_cmbPresetCanal->setObjectName(QStringLiteral("cmbPresetCanal"));
    m_cmbPresetCanal->addItem(QStringLiteral("-"));
    m_spbEspessuraCanal = new QDoubleSpinBox(m_secaoCanal);
    m_spbEspessuraCanal->setObjectName(QStringLiteral("spbEspessuraCanal"));
    m_spbEspessuraCanal->setRange(0.1, 10);
    m_spbEspessuraCanal->setValue(1);
    m_chkMarcarSemAjustar = new QCheckBox(
        textoIdioma(QStringLiteral("Marcar sem ajustar"), QStringLiteral("Mark without adjusting")), m_secaoCanal);
    m_chkMarcarSemAjustar->setObjectName(QStringLiteral("chkMarcarSemAjustar"));
    connect(m_chkMarcarSemAjustar, &QCheckBox::clicked, this,
            [this] { emit signalMenuController(m_chkMarcarSemAjustar->objectName(), QString()); });
    m_layoutCanal->addWidget(m_chkMarcarSemAjustar);
    m_layoutCanal->addWidget(m_cmbPresetCanal);
    m_layoutCanal->addWidget(m_spbEspessuraCanal);
    m_layoutCanal->addWidget(m_lstCanais);
    l->addWidget(m_btnAdicionarImplante);
    l->addWidget(m_lstAtores);
    l->addWidget(m_arvore);
    l->addWidget(m_secaoCanal);
    l->addWidget(m_lstRotinas);
    connect(m_lstAtores, &QListWidget::itemClicked, this, &CElementosWidget::linhaClicada);
}

namespace {

CVolumeCTR* estudoAtual() {
    return static_cast<CVolumeCTR*>(configuracaoGlobal()->volumeAtual);
}

}  // namespace

bool CElementosWidget::marcarSemAjustar() const {
    return m_chkMarcarSemAjustar->isChecked();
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
    if (!ator || m_atores.contains(ator)) return;
    m_atores << ator;
    auto* linha = new QListWidgetItem(QIcon(QStringLiteral(":/img/img/%0").arg(icone)), ator->nome);
    m_lstAtores->addItem(linha);
    m_lstAtores->setCurrentItem(linha);
}

QListWidgetItem* CElementosWidget::linhaDoElemento(const CAtor* ator) const {
    const int k = m_atores.indexOf(const_cast<CAtor*>(ator));
    return k < 0 ? nullptr : m_lstAtores->item(k);
}

void CElementosWidget::atualizarArvoreElementos() {
    m_arvore->clear();
    for (int k = 0; k < m_lstAtores->count(); ++k) new QTreeWidgetItem(m_arvore, {m_lstAtores->item(k)->text()});
}

int CElementosWidget::indiceDaLinha(int linha) const {
    CVolumeCTR* v = estudoAtual();
    if (!v || !v->elementos || linha < 0 || linha >= m_atores.size()) return -1;
    return v->elementos->elementos.indexOf(m_atores.at(linha));
}

void CElementosWidget::selecionarElemento(int indice) {
    m_selecionado = indice < 0 ? -1 : indice;
    CVolumeCTR* v = estudoAtual();
    CAtor* a = v && v->elementos ? v->elementos->elemento(m_selecionado) : nullptr;
    const int linha = a ? m_atores.indexOf(a) : -1;
    const QSignalBlocker bloqueio(m_lstAtores);
    m_lstAtores->clearSelection();
    if (linha >= 0) {
        m_lstAtores->setCurrentRow(linha);
        m_lstAtores->item(linha)->setSelected(true);
    }
}

void CElementosWidget::linhaClicada(QListWidgetItem* item) {
    CVolumeCTR* v = estudoAtual();
    const int i = indiceDaLinha(m_lstAtores->row(item));
    if (!v || i < 0) return;
    v->elementos->limparSelecao();
    for (QListWidgetItem* s : m_lstAtores->selectedItems()) {
        const int k = indiceDaLinha(m_lstAtores->row(s));
        if (k >= 0) v->elementos->selecionar(k);
    }
    m_selecionado = i;
    v->selecionarElemento(i);
}

void CElementosWidget::limparSelecao() {
    m_lstAtores->clearSelection();
    m_selecionado = -1;
    if (CVolumeCTR* v = estudoAtual(); v && v->elementos) v->elementos->limparSelecao();
}

int CElementosWidget::alternarVisibilidade(int linha) {
    CVolumeCTR* v = estudoAtual();
    const int i = indiceDaLinha(linha);
    if (!v || i < 0) return -1;
    const int estado = v->alternarVisibilidadeElemento(i);
    if (estado < 0) return -1;
    m_lstAtores->item(linha)->setIcon(
        QIcon(estado == 1 ? QStringLiteral(":/img/img/desligado.png") : QStringLiteral(":/img/img/ligado.png")));
    v->renderizarVistas();
    return estado;
}

void CElementosWidget::definirCor(int linha, const QColor& cor) {
    CVolumeCTR* v = estudoAtual();
    const int i = indiceDaLinha(linha);
    if (!v || i < 0 || !cor.isValid()) return;
    v->setCorElemento(i, cor);
}

void CElementosWidget::excluirSelecionados() {
    CVolumeCTR* v = estudoAtual();
    if (!v || !v->elementos) return;
    // Rows picked in the panel, else the element the study has selected
    // (the window selects it by number).
    QList<int> linhas;
    for (QListWidgetItem* s : m_lstAtores->selectedItems()) linhas << m_lstAtores->row(s);
    if (linhas.isEmpty() && m_selecionado >= 0) {
        const int k = m_atores.indexOf(v->elementos->elemento(m_selecionado));
        if (k >= 0) linhas << k;
    }
    std::sort(linhas.begin(), linhas.end(), std::greater<int>());
    for (int linha : linhas) {
        const int i = indiceDaLinha(linha);
        if (i >= 0) v->elementos->removerAtores(i);
        delete m_lstAtores->takeItem(linha);
        m_atores.removeAt(linha);
    }
    if (linhas.isEmpty()) return;
    m_selecionado = -1;
    v->elementoSelecionado = -1;
    v->alterado = true;
    atualizarArvoreElementos();
    v->renderizarVistas();
}

void CElementosWidget::limparElementos() {
    m_atores.clear();
    m_lstAtores->clear();
    m_lstCanais->clear();
    m_arvore->clear();
    m_selecionado = -1;
}
