#pragma once
// One work-order process of the list the per-study data store caches for
// the work-order page: id, name and the selection code the list was fetched
// for (the page compares it with its current selection before reusing it).

#include <QList>
#include <QString>

#include <cstdint>

struct ItemProcesso {
    std::int32_t id = 0;
    QString nome;
    std::int32_t codigo = 0;
};

/// Appends a new entry with these values.
void adicionarItemProcesso(QList<ItemProcesso>* lista, std::int32_t id, const QString& nome, std::int32_t codigo);
