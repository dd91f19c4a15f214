#pragma once
// What a document generated from the report editor is given: the values of
// the patient's attendance for a model's placeholders, and the context text
// the AI panel beside the document reads.
//
// Values are plain text: the model's merge escapes every one of them once
// (htmleditor/ModelosDocumento.h), "LaudoFalado" included, whose line feeds
// it writes as "<br>". Nothing here escapes a value.

#include "findings/ReportAttendanceContext.h"

#include <QDateTime>
#include <QMap>
#include <QString>

/// The placeholders of a document made from a model: "NomePaciente",
/// "DataAtend", "HoraAtend" (`agora` as "HH:mm"), "NomeIndicacao", "Idade",
/// "Exames", "NomeClinica", with `comDicom` the six "Dicom…" keys of the
/// study's summary, and "LaudoFalado" when `laudoFalado` is not empty.
/// The patient's values are the context's (ReportAttendanceContext: the
/// patient record, else the study's DICOM attributes); one nobody knows is
/// empty, and the merge leaves its phrase out.
QMap<QString, QString> placeholdersDocumento(const ReportAttendanceContext& contexto, bool comDicom,
                                             const QString& laudoFalado,
                                             const QDateTime& agora = QDateTime::currentDateTime());

/// "key: value" for every placeholder in ascending key order but keys
/// starting "__QUZ_", "LaudoFalado" and empty values, then the dictated text
/// as its own entry when there is one; entries joined by line feeds.
QString textoContextoDocumento(const QMap<QString, QString>& placeholders, const QString& laudoFalado);
