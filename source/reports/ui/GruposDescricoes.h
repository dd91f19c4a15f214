#pragma once
// The description groups offered in a group box: the findings catalogue's
// groups file, or, without one, the group numbers its descriptions use.

#include "stores/CDescricao.h"

#include <QList>
#include <QString>

class QComboBox;

/// Appends the groups of `arquivo` (a JSON array of {"id", "nome"}: the
/// name as text, the id as data); when it gives none, "Grupo N" / "Group N"
/// for each group number of `lista`, ascending. Then the first item named
/// with "TOMO" (any case) of the whole box moves to the end.
void acrescentarGruposDescricoes(QComboBox* caixa, const QString& arquivo, const QList<CDescricao>& lista);
