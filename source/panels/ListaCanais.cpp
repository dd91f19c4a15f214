/*
 * Fills a side panel's list with the study's canal elements and hands a curve's points to the
 * panoramic controller. A row carries its element's index in the study rather than a pointer, so
 * the list has to be filled again when elements are added, removed or reordered.
 */
#include "panels/ListaCanais.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/RegistroPonto.h"
#include "stores/CAtor.h"
#include "stores/Template.h"
#include "stores/TiposAtor.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <QIcon>
#include <QListWidget>

#include <memory>
#include <vector>

#include <vtkActor.h>
#include <vtkProp.h>

bool elementoVisivelPainel(const CAtor* a) {
    bool visivel = a->status == 0;
    if (a->ator) visivel = a->ator->GetVisibility() != 0;
    if (a->volume) visivel = a->volume->GetVisibility() != 0;
    return visivel;
}

void preencherListaCanaisEstudo(QListWidget* lista, CVolumeCTR* estudo) {
    if (!lista || !estudo || !estudo->elementos) return;
    lista->clear();
    const QList<CAtor*>& elementos = estudo->elementos->elementos;
    for (int i = 0; i < elementos.size(); ++i) {
        const CAtor* a = elementos.at(i);
        if (!a || (a->tipo != kTipoAtorCanal && a->tipo != kTipoAtorTubo && a->tipo != kTipoAtorSegmentacao)) continue;
        const bool visivel = elementoVisivelPainel(a);
        auto* item = new QListWidgetItem(QStringLiteral("%0 - (%1)").arg(a->nome).arg(a->fase));
        // The index counts the skipped elements too: with canals at elements 2 and 5, rows 0 and 1
        // carry 2 and 5.
        item->setData(Qt::StatusTipRole, i);
        item->setIcon(
            QIcon(visivel ? QStringLiteral(":/img/img/ligado.png") : QStringLiteral(":/img/img/desligado.png")));
        lista->addItem(item);
        // The item has to be in the list before it can be current. Deselecting it afterwards
        // leaves the last row current but not highlighted.
        lista->setCurrentItem(item);
        item->setSelected(false);
    }
}

void seguirCurvaNaPan(PanControle* pan, const Template& curva, int modo) {
    if (!pan) return;
    // `pontos` owns the points until this function returns; `lista` only lends their addresses to
    // the controller.
    std::vector<std::unique_ptr<RegistroPonto>> pontos;
    QList<RegistroPonto*> lista;
    for (const ItemTemplate& item : curva.itens) {
        auto p = std::make_unique<RegistroPonto>();
        p->x = item.x;
        p->y = item.y;
        p->z = item.z;
        p->id = item.idPonto;
        lista << p.get();
        pontos.push_back(std::move(p));
    }
    pan->setPontosCurva(lista);
    pan->centralizarCortes(modo);
    atualizarCurvaPan(pan, true);
}
