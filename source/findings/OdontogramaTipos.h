#pragma once
// The odontogram types of the findings view ("adulto", "infantil",
// "numerado", "tomografico"), their codes ("tom", "num", else the name)
// and where a type's picture and region files lie.

#include <QString>
#include <QStringList>

/// The type box's items, in order.
QStringList odontogramTypeNames();

/// The code of a type name (trimmed, any case): "tom" for "tomografico",
/// "num" for "numerado", else the trimmed lower-case text itself.
QString odontogramTypeCode(const QString& nome);
/// The long name of a type name or code: "tomografico", "numerado", else
/// the code itself.
QString odontogramTypeName(const QString& nomeOuCodigo);
/// The folder of a type's region files inside the older odontogram folder:
/// the type unchanged when it is exactly one of the four names, else its
/// long name.
QString odontogramRegionFolderName(const QString& tipo);

/// The data folder's odontogram folder ("odontograma", found whatever its
/// letter case), where the program's own odontograms lie: one subfolder per
/// type with its picture and its regions file. An older installation's
/// odontogram folder, when there is one, comes before it everywhere.
QString pastaOdontogramasDados();

/// The base picture of a type: "imgMaior.png", then "imgMaior.jpg" (any
/// case), in the subfolder named by the type, its lower case, its code, its
/// long name, "tom", "tomografico", "pan" or "panoramico" (in that order)
/// of `pastaOdontograma` and then of the older odontogram folder. Empty
/// when none exists.
QString findOdontogramImageForType(const QString& pastaOdontograma, const QString& tipo);

/// The patient's odontogram annotations file of a type code, "%1%2.pt" of
/// the attendance code and the type code in the patient folder (one safe
/// name); empty without a patient folder, so nothing is written elsewhere.
QString odontogramAnnotationsFileFor(const QString& pastaPaciente, const QString& codigoAtendimento,
                                     const QString& codigoTipo);
