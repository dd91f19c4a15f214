// Landmark points brought into the open study from a markups JSON file.
#include "mainwindow/ui/QUZ3dView.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/TiposEstudo.h"
#include "app/Traducao.h"
#include "panels/CFiltros3dWidget.h"
#include "stores/CBuildPST.h"
#include "stores/CPontosPST.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCortesMPR.h"
#include "volume/CVolumeCTR.h"

#include <QDir>
#include <QFileInfo>

// Checks the study, asks for a file, lets the study read it, and refreshes the slice tools and the
// 3D filters panel only once at least one point was read. Every way out shows a message except an
// empty file choice.
void QUZ3dView::importarPontosJson() {
    auto* estudo = this->estudo();
    // Landmarks belong to a volume: a mesh or photo study takes none.
    if (!estudo || estudo->tipoEstudo != kEstudoVolume) {
        showMessage(textoIdioma(QStringLiteral("Abra um volume DICOM para importar pontos."),
                                QStringLiteral("Open a DICOM volume before importing points.")),
                    QStringLiteral("msg.importarPontosJsonSemVolume"), QString());
        return;
    }
    CInteracaoUsuario::PedidoArquivo pedido;
    pedido.pai = this;
    pedido.titulo = textoIdioma(QStringLiteral("Importar pontos do arquivo JSON..."),
                                QStringLiteral("Import points from JSON file..."));
    // The dialog opens in the study's folder when that is an existing directory, else in the
    // configured DICOM folder. The latter has its backslashes replaced by hand because
    // fromNativeSeparators converts them only on Windows.
    pedido.pasta =
        QFileInfo(estudo->pastaEstudo).isDir()
            ? QDir::fromNativeSeparators(estudo->pastaEstudo)
            : configuracaoGlobal()->valor(QStringLiteral("pastaDicom")).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // One translated text holds all the filters, so each translation must keep the ";;" separators
    // for the split to yield separate entries.
    pedido.filtros = textoIdioma(QStringLiteral("Markups JSON (*.mrk.json *.json);;JSON (*.json);;Todos (*)"),
                                 QStringLiteral("Markups JSON (*.mrk.json *.json);;JSON (*.json);;All (*)"))
                         .split(QStringLiteral(";;"));
    const QString arquivo = escolherArquivoUsuario(pedido);
    if (arquivo.isEmpty()) return;
    const int lidos = estudo->lerMarkups(arquivo, false, true);
    if (lidos < 1) {
        showMessage(textoIdioma(QStringLiteral("Nenhum ponto valido foi importado do arquivo selecionado."),
                                QStringLiteral("No valid points were imported from the selected file.")),
                    QStringLiteral("msg.importarPontosJsonFalha"), QString());
        return;
    }
    // The total is read again from the case's own list, not increased by lidos, so it matches what
    // the list holds after the import.
    if (estudo->cortes && m_dados && m_dados->pontosCaso()) {
        estudo->cortes->totalPontosDefinicao = m_dados->pontosCaso()->lista.size();
        estudo->cortes->proximoPontoPendente();
    }
    if (ui->widFiltros3d) {
        ui->widFiltros3d->atualizarPontos();
        ui->widFiltros3d->repintarPontos();
    }
    ui->tabWidget->setCurrentWidget(ui->tabFiltros3d);
    if (ui->widFiltros3d) ui->widFiltros3d->abrirAcordeon(false, false, true);
    // showMessage puts the count in place of %0 after it has picked the translation, so a
    // translated text without %0 would show no number.
    showMessage(textoIdioma(QStringLiteral("Importacao concluida: %0 ponto(s)."),
                            QStringLiteral("Import finished: %0 point(s).")),
                QStringLiteral("msg.importarPontosJsonOk"), QString::number(lidos));
}
