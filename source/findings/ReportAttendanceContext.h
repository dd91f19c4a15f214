#pragma once
// One attendance of the findings view: the patient folder, the report file
// and what the files around them say about the patient, the exam and the
// clinic, read into one value record.
//
// Loading never fails: every source is optional, and what was missing or
// unreadable is written into `notes`. A patient field nobody knows is
// empty (a document then leaves its phrase out, never prints a stand-in).

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

struct ReportEditorRequest;

/// A local image of the attendance.
struct ReportAttendanceImage {
    QString label;            ///< "<kind> - <file name>"
    QString kind;             ///< "Odontograma", "Panoramica", "Tomografia" or "Avulsa"
    QString path;             ///< absolute path of the image file
    QString annotationsFile;  ///< the image's folder, "/", its complete base name, ".pt"
};

struct ReportAttendanceContext {
    QString reportPath;
    QString patientFolder;
    QString reportFile;
    QString reportAnnotationsFile;
    /// The report is not the patient's own (a shared template, or a report
    /// of another folder): nothing of the patient is written beside it.
    bool reportIsShared = false;
    QString attendanceCode;
    QString patientName;
    QString patientAge;
    QString indication;
    QString attendanceDate;
    QString exams;
    QString clinicName;
    QString clinicId;
    QString odontogramType;
    QString odontogramFolder;
    QString odontogramImage;
    QString odontogramAnnotationsFile;
    QString cursorFolder;
    QString stampFolder;
    std::int32_t zoomOdonto = 100;
    std::int32_t zoomGallery = 100;
    std::int32_t zoomDocument = 100;
    QString patientDataFile;
    QString dicomSummaryFile;
    QString observationsFile;
    QString dicomKvp;
    QString dicomSliceThickness;
    QString dicomTubeCurrent;
    QString dicomManufacturer;
    QString dicomModel;
    QString dicomAcquisitionDate;
    QStringList notes;
    QList<ReportAttendanceImage> images;

    /// The record of the request's attendance and the report file the
    /// editor holds. Only the request's report path and patient folder are
    /// read.
    static ReportAttendanceContext load(const ReportEditorRequest& pedido, const QString& reportFile);
    /// Fills the patient fields from `patientDataFile`.
    static void readPatientData(ReportAttendanceContext& contexto);
    /// What the patient data file leaves empty, from the patient of
    /// `patientFolder` (pacienteDoCaso, stores/DadosPaciente.h: the patient
    /// record, else the study's DICOM attributes), as the report's fields
    /// take it; a DICOM-form name as a person's, the date in the settings'
    /// form. What nobody knows stays empty.
    static void completePatientData(ReportAttendanceContext& contexto);
    /// The sorted local images of `patientFolder`.
    static QList<ReportAttendanceImage> findImages(const ReportAttendanceContext& contexto);
};

/// Whole years between the two "dd/MM/yyyy" dates as decimal text, or empty;
/// a reference date that does not parse is today.
QString ageFromBirthDate(const QString& nascimento, const QString& referencia);
/// Exam names, joined by "; ", of the first exam file of the folder that
/// names any.
QString findExamsInFolder(const QString& pasta);
/// Exam names of one JSON file joined by "; "; empty for a missing or bad file.
QString readExamsFile(const QString& arquivo);
/// Gathers the exam names of a JSON value into `nomes` (repeats, ignoring
/// case, are dropped).
void collectExamNames(const QJsonValue& valor, QStringList& nomes);
/// "Panoramica", "Tomografia", "Odontograma" or "Avulsa" by the file name.
QString imageKindFromFileName(const QString& nome);
/// The report's findings annotations file ("<base>.pivex.pt"), or empty.
QString reportAnnotationsFileFor(const QString& arquivoRelatorio);
/// Whether the report file is the patient's own: it lies in the patient
/// folder, or in the folder an older save split off it (the folder's name
/// with "_imagens" once more). Without a patient folder every report is.
bool reportBelongsToPatient(const QString& arquivoRelatorio, const QString& pastaPaciente);
/// Where the findings drawn on a report for the patient are kept: beside
/// the patient's own report; for any other report (a shared template) in
/// the patient folder's "rep/pivex_template", under the report's name,
/// until the patient has a copy of the report to keep them beside.
QString patientAnnotationsFileFor(const QString& arquivoRelatorio, const QString& pastaPaciente);
/// The absolute path of the odontogram base image of the type, or empty.
QString findOdontogramImage(const QString& pastaBase, const QString& tipo);
/// The three default zooms read again from the settings (a value that is
/// no number or below 1 counts as 100), as after the settings dialog.
void reloadContextZooms(ReportAttendanceContext& contexto);
