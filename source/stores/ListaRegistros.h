#pragma once
// Look-ups over lists of records whose first field is an int32 id (phases,
// landmark points, factor definitions ...). New records of such a list are
// numbered maiorId + 1 by their creators.

#include <QList>

#include <cstdint>

struct CFases;

/// The id of a record: its leading int32 (`id`; a phase's `numero`).
template <class T>
std::int32_t idRegistro(const T& registro) {
    return registro.id;
}
std::int32_t idRegistro(const CFases& fase);

/// The first record whose id equals `id`, or null (null entries skipped).
template <class T>
T* buscarPorIdLista(const QList<T*>& lista, std::int32_t id) {
    for (T* r : lista)
        if (r && idRegistro(*r) == id) return r;
    return nullptr;
}

/// The largest id in the list; 0 for an empty list (ids below 1 never win
/// over 0).
template <class T>
std::int32_t maiorId(const QList<T*>& lista) {
    std::int32_t maior = 0;
    for (const T* r : lista)
        if (r && idRegistro(*r) > maior) maior = idRegistro(*r);
    return maior;
}

/// Puts `registro` into `lista` by its id: the first entry with that id is
/// replaced by it, else it is appended. An entry that already is this very
/// object stays as it is (the list then holds it once). How an editor hands
/// a saved record to the open study's table of the same kind.
template <class T>
void substituirOuAcrescentar(QList<T*>& lista, T* registro) {
    if (!registro) return;
    for (T*& r : lista)
        if (r && idRegistro(*r) == idRegistro(*registro)) {
            r = registro;
            return;
        }
    lista << registro;
}
