// A stamp of the gallery placed on the panoramic view.
#include "app/CConfiguracaoGlobal.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/NomesSeguros.h"
#include "stores/CAtor.h"
#include "stores/CListaCortes.h"
#include "stores/Template.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidgetItem>

#include <memory>

void QUZ3dView::selecionaCarimbosDuploClique(QListWidgetItem* item) {
    CVolumeCTR* estudo = m_estudo.get();
    if (!item || !estudo || estudo->naoConvertido || !isPanVisible()) return;
    // The item names its picture; only a file of the data folder's stamps
    // is opened, whatever the item says.
    const QString pasta = ozra::plataforma::caminhoExistenteOu(caminhoDados(QStringLiteral("Carimbos")));
    const QString arquivo = QFileInfo(item->toolTip().trimmed()).absoluteFilePath();
    if (item->toolTip().trimmed().isEmpty() || !ozra::plataforma::caminhoDentroDe(pasta, arquivo) ||
        !QFileInfo(arquivo).isFile())
        return;
    const int antes = estudo->elementos ? estudo->elementos->elementos.size() : 0;
    if (!estudo->AbrirImagem(QFile::encodeName(arquivo).constData(), 6, false, false)) return;
    if (!estudo->elementos || estudo->elementos->elementos.size() <= antes) return;
    // The stamp belongs to the orientation entry shown, which keeps its
    // elements as records of its own (it frees them with itself).
    CListaCortes* entrada = estudo->cortes ? estudo->cortes->posicaoAngulacaoAtual() : nullptr;
    const CAtor* novo = estudo->elementos->elementos.last();
    if (!entrada || !novo) return;
    CAtor* copia = novo->copiar();
    copia->curva = novo->curva ? std::make_shared<Template>(*novo->curva) : nullptr;
    entrada->elementos << copia;
}
