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
/// study's summary, and "LaudoFalado" when `laudoFalado` is not empty. A
/// missing patient name reads "Paciente nao identificado", a missing
/// indication "Sem indicacao local", a missing attendance date the report
/// file's modification date as "dd/MM/yyyy".
QMap<QString, QString> placeholdersDocumento(const ReportAttendanceContext& contexto, const QString& arquivoRelatorio,
                                             bool comDicom, const QString& laudoFalado,
                                             const QDateTime& agora = QDateTime::currentDateTime());

/// "key: value" for every placeholder in ascending key order but keys
/// starting "__QUZ_", "LaudoFalado" and empty values, then the dictated text
/// as its own entry when there is one; entries joined by line feeds.
QString textoContextoDocumento(const QMap<QString, QString>& placeholders, const QString& laudoFalado);
