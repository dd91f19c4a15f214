/*
 * Refills a combo box from a preset list, numbering the items from 0; a null box is ignored, and
 * blocked signals resume on return.
 */
#include "stores/ui/ComboVetores.h"

#include "app/CConfiguracaoGlobal.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <optional>

void preencherComboVetores(const ListaVetores& lista, QComboBox* combo, bool silencioso) {
    if (!combo) return;
    std::optional<QSignalBlocker> bloqueio;
    if (silencioso) bloqueio.emplace(combo);
    combo->clear();
    int i = 0;
    for (const CVetor& v : lista.vetores) combo->addItem(configuracaoGlobal()->traduzirFrase(v.nome), i++);
}
