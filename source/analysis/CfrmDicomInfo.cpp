/*
 * Lists DICOM header entries in a read-only table of three columns. The constructor builds the
 * empty table and its captions; popular then fills it from a list, and carregarArquivo reads such
 * a list from a path and passes it on to popular.
 */
#include "analysis/CfrmDicomInfo.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Traducao.h"
#include "stores/ResumoDicom.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QTableWidgetItem>

namespace {

/// A cell that shows `texto` as it is and cannot be edited.
QTableWidgetItem* novaCelula(const QString& texto) {
    auto* item = new QTableWidgetItem(texto);
    // Setting the flags replaces the default set, which includes editing; the cell can still be
    // selected.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

// Qt::Window makes this a separate top-level window even when it has a parent, which still owns
// it.
CfrmDicomInfo::CfrmDicomInfo(QWidget* pai)
    : QMainWindow(pai, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmDicomInfo"));
    setWindowTitle(QStringLiteral("Dicom Info"));
    centralwidget = new QWidget(this);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    horizontalLayout = new QHBoxLayout(centralwidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    grdInfo = new QTableWidget(centralwidget);
    grdInfo->setObjectName(QStringLiteral("grdInfo"));
    grdInfo->setColumnCount(3);
    grdInfo->setHorizontalHeaderLabels({QStringLiteral("Tag"), QStringLiteral("Nome"), QStringLiteral("Valor")});
    grdInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalLayout->addWidget(grdInfo);
    setCentralWidget(centralwidget);
    resize(900, 600);
    configuracaoGlobal()->traduzirTela(this);
    // These two captions are set after traduzirTela, so the text chosen here is the one that
    // stays.
    grdInfo->horizontalHeaderItem(1)->setText(textoIdioma(QStringLiteral("Nome"), QStringLiteral("Name")));
    grdInfo->horizontalHeaderItem(2)->setText(textoIdioma(QStringLiteral("Valor"), QStringLiteral("Value")));
}

void CfrmDicomInfo::popular(const ResumoDicom& itens) {
    // A second call is fine: surplus rows are dropped here, and setItem deletes the cell it
    // replaces.
    grdInfo->setRowCount(itens.size());
    for (int linha = 0; linha < itens.size(); ++linha) {
        const ElementoDicom& e = itens.at(linha);
        grdInfo->setItem(linha, 0, novaCelula(e.tag));
        grdInfo->setItem(linha, 1, novaCelula(e.nome));
        grdInfo->setItem(linha, 2, novaCelula(e.valor));
    }
    grdInfo->resizeColumnsToContents();
    // Set after the sizing to contents, so the value column takes the width left by the other two.
    grdInfo->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
}

void CfrmDicomInfo::carregarArquivo(const QString& caminho) {
    popular(listarResumoDicom(caminho));
}
