#pragma once
// Who the patient of a report or a document is, as their placeholders print
// it, and the filling of those placeholders. The report pages ("=Nome",
// "=Idade", ...), the document models ("[NomePaciente]", ...) and the
// findings view take the patient from here, so the three never disagree.
//
// Where each value comes from, field by field: the patient record when it
// holds the field, else the study's DICOM attributes. The patient record is
// the open study's case record, or, for a case folder, the patient
// dictionary the viewer hands over beside it ("paci.xml", anonymised when
// the hand-off was) and then its case record ("paciente.cef"). The DICOM
// attributes are PatientName (0010,0010), shown as a person's name,
// PatientBirthDate (0010,0030), StudyDate (0008,0020) and, for the
// indication, ReferringPhysicianName (0008,0090). Dates are shown in the
// settings' date form; the age is the whole years on the exam date.
//
// A placeholder whose value is unknown takes its whole phrase with it (the
// words that lead to it and follow it up to the phrase's end), so a page
// never reads "Idade:  anos" or "Atendimento de .".
//
// The open study is asked through IConsultaEstudo; a folder's files are
// read again only when they change (a small process-wide cache). UI thread
// only.

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

#include "app/NomePessoa.h"
#include "stores/ElementoDicom.h"

class IConsultaEstudo;
struct RegistroCaso;

struct DadosPaciente {
    QString nome;       ///< as a person's name: "Ysolde Quelbrant", never "Quelbrant^Ysolde"
    QString indicacao;  ///< the referring dentist
    QDate nascimento;
    QDate exame;  ///< the exam (attendance) date

    /// Whole years on the exam date (on today's when the exam date is
    /// unknown); empty without a birth date or for a birth after it.
    QString idade() const;
    /// The exam date in the settings' date form; empty when unknown.
    QString textoExame() const;
    /// Each empty field takes the value `outro` has for it.
    void completar(const DadosPaciente& outro);
};

/// A date as the records and the DICOM summary write it: "dd/MM/yyyy"
/// (anything after its first ten characters ignored), "yyyyMMdd",
/// "yyyy-MM-dd" or "yyyy.MM.dd"; invalid for anything else.
QDate lerDataPaciente(const QString& texto);

/// The fields of a case record (a name in caret form turned into a
/// person's name).
DadosPaciente dadosRegistroCaso(const RegistroCaso& caso);
/// The fields of a DICOM summary.
DadosPaciente dadosResumoDicom(const ResumoDicom& resumo);
/// The fields of a patient dictionary ("paci.xml", either of its two
/// forms: DicionarioPaciente.h); none for a file that cannot be read.
DadosPaciente dadosDicionarioPaciente(const QString& arquivo);

/// The open study's patient: its case record, completed from its DICOM
/// summary; none without a study.
std::optional<DadosPaciente> dadosPacienteEstudo(IConsultaEstudo* estudo);
/// The patient of a case folder: its "paci.xml", then "paciente.cef", then
/// the DICOM summary ("dicom.xml" of the folder, else the study's series:
/// the folder without its "_imagens", or the folder's own ".dcm" files).
/// None when the folder holds none of them (no patient there).
std::optional<DadosPaciente> dadosPacientePasta(const QString& pasta);
/// The patient of the report or document whose patient folder is `pasta`:
/// the open study's when `pasta` is empty or is the study's case or source
/// folder; else the folder's; else the open study's; none when there is
/// neither a study nor a patient in the folder.
std::optional<DadosPaciente> pacienteDoCaso(const QString& pasta);

/// `texto` without each phrase that holds one of `marcadores`: from the end
/// of the phrase before it (a ".", "!" or "?" followed by a blank, or ";"
/// outside HTML) or the start of its line, to its own end mark or the end
/// of its line; a tab, a "|", two blanks in a row and, in HTML, a block
/// element's tag end a phrase too. A phrase that was its whole line takes
/// its line break along. With `html` the text is HTML: tags are never
/// removed, inline ones (span, b, i, ...) do not end a phrase.
QString removerFrasesComMarcadores(const QString& texto, const QStringList& marcadores, bool html,
                                   Qt::CaseSensitivity caixa = Qt::CaseInsensitive);

/// The patient placeholders of a report text ("=Nome", "=Indicacao",
/// "=DataAtendimento", "=Idade", any letter case) replaced by `dados`, the
/// phrase of each unknown one removed. Other text as it stands.
QString preencherCamposPaciente(const QString& texto, const DadosPaciente& dados);
