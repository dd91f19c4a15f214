// The least of the image viewer that the gallery opens a picture in: the
// picture alone in the window's gallery pane ("widOutras").
#include "app/CConfiguracaoGlobal.h"
#include "app/Lados.h"
#include "app/Log.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <QFile>

void QUZ3dView::abrirImageViewer(QString caminho) {
    auto* estudo = static_cast<CVolumeCTR*>(configuracaoGlobal()->volumeAtual);
    if (!estudo || caminho.isEmpty()) {
        gravarLog(QStringLiteral("[OzraDxViewer] abrirImageViewer sem estudo: %1").arg(caminho));
        return;
    }
    const QByteArray arquivo = QFile::encodeName(caminho);
    if (!m_builderOutras) {
        m_builderOutras = std::make_unique<CFormBuilder>();
        m_builderOutras->criarControles(0, QStringLiteral("outras"), ui->widOutras, false);
        m_builderOutras->addJanelaImagem(caminho);
        m_builderOutras->preparaJanImagens();
    } else if (estudo->cortes && !estudo->cortes->buscarCorte(kLadoGaleria)) {
        m_builderOutras->addJanelaImagem(caminho);
    } else {
        // The pane shows only this picture.
        if (estudo->elementos) estudo->elementos->ocultarLado(kLadoGaleria);
        estudo->AbrirImagem(arquivo.constData(), 7, false, false);
    }
    if (CCorte2d* galeria = estudo->cortes ? estudo->cortes->buscarCorte(kLadoGaleria) : nullptr)
        galeria->resetarCamera();
    m_builderOutras->mostrarJanImagens();
    m_builderOutras->renderJan();
    ui->widOutras->show();
}
