/*
 * Fills the phase tree from the study's plan and turns the user's choices into values the opener
 * reads back. The constructor wires the form and loads the tree; OK, Cancel, a double-click and
 * Escape each write resultado before the dialog closes. The getters read the live widgets, so they
 * must be called while the dialog still exists. A preset of resultado has to come after
 * construction, which sets it to 0.
 */
#include "panels/CfrmDuplicaArco.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Traducao.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "ui_frmDuplicaArco.h"

#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>

namespace {

// The loader and both readers must use this same role: an item without it reads as 0, which means
// cancelled.
constexpr int kPapelId = Qt::StatusTipRole;

/// The phase icon of the data folder; the built-in one when the data
/// folder has none.
QIcon iconeFase() {
    const QString arquivo = caminhoDados(QStringLiteral("icones/lista.ico"));
    return QIcon(QFileInfo::exists(arquivo) ? arquivo : QStringLiteral(":/img/img/lista.ico"));
}

}  // namespace

CfrmDuplicaArco::CfrmDuplicaArco(QWidget* parent, Qt::WindowFlags flags, CBuildPST* dados)
    : QDialog(parent, flags), ui(new Ui::frmDuplicaArco), m_dados(dados) {
    ui->setupUi(this);
    ui->groupBox->setTitle(textoIdioma(QString::fromUtf8("Opções"), QStringLiteral("Options")));
    // Reacts to pressed, not clicked, so the dialog closes as the mouse button goes down.
    connect(ui->btnOk, &QPushButton::pressed, this, &CfrmDuplicaArco::ok);
    connect(ui->btnCancelar, &QPushButton::pressed, this, &CfrmDuplicaArco::cancelar);
    connect(ui->cmbNome, qOverload<const QString&>(&QComboBox::currentIndexChanged), this,
            &CfrmDuplicaArco::nomeAlteraIndex);
    connect(ui->tvwFases, &QTreeWidget::itemDoubleClicked, this, &CfrmDuplicaArco::selecionaFase);
    // setupUi ran before the connections, so nomeAlteraIndex has not seen the starting entry and
    // the value is disabled by hand.
    ui->spinMaisMenos->setEnabled(false);
    resultado = 0;
    carregaFases();
}

CfrmDuplicaArco::~CfrmDuplicaArco() {
    // Only the form object is freed; m_dados is borrowed.
    delete ui;
}

void CfrmDuplicaArco::cancelar() {
    resultado = 0;
    close();
}

void CfrmDuplicaArco::ok() {
    const QTreeWidgetItem* item = ui->tvwFases->currentItem();
    resultado = item ? item->data(0, kPapelId).toInt() : 0;
    close();
}

void CfrmDuplicaArco::selecionaFase(QTreeWidgetItem* item, int) {
    resultado = item ? item->data(0, kPapelId).toInt() : 0;
    close();
}

void CfrmDuplicaArco::nomeAlteraIndex(const QString&) {
    const int i = ui->cmbNome->currentIndex();
    // Index 1 gives side row 0 and +2.5; index 2 gives side row 1, for which getLado() returns
    // 103, and -2.5.
    if (i == 1 || i == 2) {
        ui->spinMaisMenos->setEnabled(true);
        ui->cmbLado->setCurrentIndex(i - 1);
        ui->spinMaisMenos->setValue(i == 1 ? 2.5 : -2.5);
    } else {
        ui->spinMaisMenos->setValue(0);
        ui->spinMaisMenos->setEnabled(false);
    }
}

void CfrmDuplicaArco::carregaFases() {
    QTreeWidget* arvore = ui->tvwFases;
    arvore->clear();
    const CPlanoTratamento* plano = m_dados ? m_dados->fases() : nullptr;
    if (plano) {
        const QIcon icone = iconeFase();
        // The items made so far by phase id: a child goes under the latest
        // item of its parent's id.
        QHash<std::int32_t, QTreeWidgetItem*> feitos;
        for (const CFases* f : plano->fases) {
            if (!f) continue;
            // value() gives null for an id not made yet. If phase 9 has parent 4, the order 4, 9
            // nests it, while 9, 4 leaves it at the top level.
            QTreeWidgetItem* pai = f->pai ? feitos.value(f->pai->numero) : nullptr;
            auto* item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(arvore);
            item->setText(0, textoPtEnIdioma(f->textoDescricao()));
            item->setData(0, kPapelId, f->numero);
            item->setIcon(0, icone);
            feitos.insert(f->numero, item);
        }
    }
    arvore->setColumnWidth(0, 280);
    arvore->expandAll();
}

void CfrmDuplicaArco::alteraCorteAtual() {
    ui->cmbLado->setCurrentIndex(1);
}

bool CfrmDuplicaArco::espelhar() const {
    return ui->ckbEspelhar->isChecked();
}

double CfrmDuplicaArco::getValor() const {
    return ui->spinMaisMenos->value();
}

QString CfrmDuplicaArco::getNome() const {
    return ui->cmbNome->currentIndex() == 0 ? QString() : ui->cmbNome->currentText();
}

int CfrmDuplicaArco::getLado() const {
    // Any index but 1 counts as 3, including -1 when nothing is selected.
    return ui->cmbLado->currentIndex() == 1 ? 103 : 3;
}

void CfrmDuplicaArco::keyPressEvent(QKeyEvent* e) {
    // Set before the base handler, which rejects the dialog on Escape and so returns control to
    // the opener.
    if (e->key() == Qt::Key_Escape) resultado = 0;
    QDialog::keyPressEvent(e);
}
