#pragma once
// The property file ("<model>.prop": placement, crop and kind) of a model
// the user brought into a case belongs to the case: it is kept in the case
// folder, never beside the model in the folder the user picked it from (a
// DICOM source, a read-only share, someone else's folder). Cases saved
// before kept it beside the model, and are still read.

#include <QString>
#include <QStringList>

class CListaElementos;
struct CAtor;

/// Where the property file of the model at `modelo` belongs: inside the
/// case folder `pastaCaso`, as "<file name of the model>.prop", for a model
/// from anywhere else; beside the model ("<modelo>.prop") for a model
/// inside the case folder or when there is no case folder.
QString caminhoPropCaso(const QString& modelo, const QString& pastaCaso);

/// CListaElementos::lerProp for the model `modelo` of the case in
/// `pastaCaso`: its property file there (caminhoPropCaso) when it exists,
/// else the one beside the model.
bool lerPropCaso(CListaElementos& lista, const QString& modelo, CAtor* a, const QString& pastaCaso);

/// salvarPropriedadesElementos with each file where caminhoPropCaso puts it
/// for the case folder `pastaCaso`. The property files not written.
QStringList salvarPropriedadesElementos(const CListaElementos& lista, const QString& pastaCaso);
