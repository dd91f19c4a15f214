/*
 * Fills one process entry and appends it; repeated ids are not merged.
 */
#include "stores/ItemProcesso.h"

void adicionarItemProcesso(QList<ItemProcesso>* lista, std::int32_t id, const QString& nome, std::int32_t codigo) {
    ItemProcesso item;
    item.id = id;
    item.nome = nome;
    item.codigo = codigo;
    lista->append(item);
}
