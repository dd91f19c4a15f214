#pragma once
// Filling a combo box with the curve presets of a library.

#include "stores/ListaVetores.h"

class QComboBox;

/// Clears the box and adds one item per preset in list order: the text is
/// the preset's name in the interface language (traduzirFrase), the item
/// data the preset's index in the library. With `silencioso` the box emits
/// no signals while it is filled.
void preencherComboVetores(const ListaVetores& lista, QComboBox* combo, bool silencioso);
