/*
 * Lists the open study's phases next to the naming, side, offset and mirror options, and turns a
 * click into a phase id that the opener reads after the dialog closes. The tree carries each
 * phase's number in its item data, and confirming or double-clicking copies that number into
 * `resultado`. The name choice drives the offset and side fields through a slot; the getters read
 * the widgets directly, so they give the current state whenever they are called.
 */
#include "planning/CfrmDuplicaArco.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Traducao.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "volume/CVolumeCTR.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CfrmDuplicaArco::CfrmDuplicaArco(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
    setObjectName(QStringLiteral("frmDuplicaArco"));
    setWindowTitle(QStringLiteral("Duplicar Elemento"));
    resize(349, 370);
    auto* corpo = new QVBoxLayout(this);
    m_fases = new QTreeWidget(this);
    m_fases->setObjectName(QStringLiteral("tvwFases"));
    m_fases->setColumnCount(1);
    m_fases->setHeaderLabels({QStringLiteral("Fases")});
    auto* grupo = new QGroupBox(textoIdioma(QString::fromUtf8("Opções"), QStringLiteral("Options")), this);
    grupo->setObjectName(QStringLiteral("groupBox"));
    auto* g = new QGridLayout(grupo);
    m_nome = new QComboBox(grupo);
    m_nome->setObjectName(QStringLiteral("cmbNome"));
    m_nome->addItems({QStringLiteral("Manter"), QStringLiteral("Arco Superior"), QStringLiteral("Arco Inferior")});
    m_valor = new QDoubleSpinBox(grupo);
    m_valor->setObjectName(QStringLiteral("spinMaisMenos"));
    m_valor->setRange(-99.99, 99.99);
    m_valor->setSingleStep(0.5);
    m_valor->setDecimals(2);
    m_valor->setEnabled(false);
    m_lado = new QComboBox(grupo);
    m_lado->setObjectName(QStringLiteral("cmbLado"));
    m_lado->addItems({QStringLiteral("Axial Superior"), QStringLiteral("Axial Inferior")});
    m_espelhar = new QCheckBox(QStringLiteral("Espelhar:"), grupo);
    m_espelhar->setObjectName(QStringLiteral("ckbEspelhar"));
    m_espelhar->setLayoutDirection(Qt::RightToLeft);
    g->addWidget(new QLabel(QStringLiteral("Nome:"), grupo), 0, 0);
    g->addWidget(m_nome, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Aumentar / Diminuir:"), grupo), 0, 2);
    g->addWidget(m_valor, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Lado:"), grupo), 1, 0);
    g->addWidget(m_lado, 1, 1);
    g->addWidget(m_espelhar, 1, 2);
    auto* botoes = new QHBoxLayout();
    auto* cancelarBotao = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelarBotao->setObjectName(QStringLiteral("btnCancelar"));
    auto* okBotao = new QPushButton(QStringLiteral("OK"), this);
    okBotao->setObjectName(QStringLiteral("btnOk"));
    botoes->addWidget(cancelarBotao);
    botoes->addWidget(okBotao);
    corpo->addWidget(m_fases, 1);
    corpo->addWidget(grupo);
    corpo->addLayout(botoes);
    // The slots end in close(), which QDialog treats as a rejection, so the return value of exec()
    // does not tell OK from Cancel. The opener has to look at `resultado`.
    connect(okBotao, &QPushButton::pressed, this, &CfrmDuplicaArco::ok);
    connect(cancelarBotao, &QPushButton::pressed, this, &CfrmDuplicaArco::cancelar);
    // Connected only after the lists are filled and every field exists: adding the first name
    // already changes the index, and the slot touches both m_valor and m_lado.
    connect(m_nome, qOverload<const QString&>(&QComboBox::currentIndexChanged), this,
            &CfrmDuplicaArco::nomeAlteraIndex);
    connect(m_fases, &QTreeWidget::itemDoubleClicked, this, &CfrmDuplicaArco::selecionaFase);
    carregaFases();
}

void CfrmDuplicaArco::cancelar() {
    resultado = 0;
    close();
}

void CfrmDuplicaArco::ok() {
    // With no current item the result is 0, the same as cancelling.
    resultado = m_fases->currentItem() ? m_fases->currentItem()->data(0, Qt::StatusTipRole).toInt() : 0;
    close();
}

void CfrmDuplicaArco::selecionaFase(QTreeWidgetItem* item, int) {
    resultado = item ? item->data(0, Qt::StatusTipRole).toInt() : 0;
    close();
}

void CfrmDuplicaArco::nomeAlteraIndex(const QString&) {
    const int i = m_nome->currentIndex();
    // An arch name presets the other fields: index 1 gives side 0 and +2.5, index 2 gives side 1
    // and -2.5. The user may still edit both afterwards. Going back to index 0 zeroes and locks
    // the offset but leaves the side where it was.
    if (i == 1 || i == 2) {
        m_valor->setEnabled(true);
        m_lado->setCurrentIndex(i - 1);
        m_valor->setValue(i == 1 ? 2.5 : -2.5);
    } else {
        m_valor->setValue(0);
        m_valor->setEnabled(false);
    }
}

void CfrmDuplicaArco::carregaFases() {
    // Emptied first, so that a repeated call does not list the phases twice. Without an open study
    // the list stays empty.
    m_fases->clear();
    CVolumeCTR* estudo = configuracaoGlobal()->volumeAtual;
    CBuildPST* dados = estudo ? estudo->dados : nullptr;
    if (!dados || !dados->fases()) return;
    for (const CFases* f : dados->fases()->fases) {
        if (!f) continue;
        auto* item = new QTreeWidgetItem(m_fases, {f->textoDescricao()});
        // The number is kept as item data because the visible text is only the description; ok()
        // and selecionaFase() read this same role back.
        item->setData(0, Qt::StatusTipRole, f->numero);
    }
}

void CfrmDuplicaArco::alteraCorteAtual() {
    m_lado->setCurrentIndex(1);
}

bool CfrmDuplicaArco::espelhar() const {
    return m_espelhar->isChecked();
}

double CfrmDuplicaArco::getValor() const {
    return m_valor->value();
}

QString CfrmDuplicaArco::getNome() const {
    return m_nome->currentIndex() == 0 ? QString() : m_nome->currentText();
}

int CfrmDuplicaArco::getLado() const {
    // Any index other than 1 gives 3, including -1 for no selection.
    return m_lado->currentIndex() == 1 ? 103 : 3;
}
