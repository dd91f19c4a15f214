/*
 * Creates the form and owns it until the destructor deletes it, with one lookup from phase number
 * to button.
 */
#include "panels/CfrmOclusograma.h"

#include "app/Traducao.h"
#include "ui_frmOclusograma.h"

CfrmOclusograma::CfrmOclusograma(QWidget* parent) : QMainWindow(parent), ui(new Ui::frmOclusograma) {
    ui->setupUi(this);
    // Follows setupUi, which writes the form's own captions and would overwrite a title set
    // earlier.
    ui->groupBox_2->setTitle(textoIdioma(QString::fromUtf8("Movimentação Oclusograma 4QJX : "),
                                         QStringLiteral("4QJX Oclusogram Movement: ")));
}

CfrmOclusograma::~CfrmOclusograma() {
    delete ui;
}

QToolButton* CfrmOclusograma::botaoFase(int fase) const {
    switch (fase) {
        case 92: return ui->btnAtualSup;
        case 110: return ui->btnAtualInf;
        case 128: return ui->btn4qjxSup;
        case 129: return ui->btn4qjxInf;
        default: return nullptr;
    }
}
