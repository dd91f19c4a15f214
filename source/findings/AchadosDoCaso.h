#pragma once
// The findings of a case without widgets: where a finding lies (the tooth
// number and the text of a region), the location lines a findings drawing
// of the report keeps after its reference, the findings the case's plan
// "paciente.plan" lists under its report root, and the two files the
// findings view writes beside the report and the patient: the report's
// findings drawings (a drawing sheet with its side file of point lists) and
// the attendance's observation note (plain UTF-8 text).
//
// Every write goes through a temporary file and a rename: a failed write
// leaves the earlier file whole.

#include <QList>
#include <QPair>
#include <QString>

struct CDesenho;
class CPaginaImpressao;

/// The id of the report root phase: the findings of a case hang under it.
inline constexpr int kFaseRaizLaudo = 8999;

/// The tooth number of a region reference: the trimmed reference without a
/// leading "D" (any case) when the rest is exactly two decimal digits (D11
/// and 11 give 11; D5, D111, D+1 and LI give nothing).
QString toothNumberOfRegion(const QString& regiaoRef);

/// How a region reads in the findings: "Molar (36)" for the label Molar on
/// D36, the label alone when it already holds the tooth number or there is
/// none, the tooth number when the label is empty.
QString regionDisplayText(const QString& regiaoRef, const QString& regiaoRotulo);

/// The finding reference of a drawing's tag: its first line, trimmed; empty
/// when that line is empty or is a marker ("OZ_...").
QString findingReferenceOfTag(const QString& tag);

/// Reads the "OZ_LOC_REF=" and "OZ_LOC_LABEL=" lines of the drawing's tag
/// (prefixes in any case); true when at least one was there.
bool readLocationMarkers(const CDesenho* desenho, QString& regiaoRef, QString& regiaoRotulo);

/// Keeps the tag's first line and replaces the lines after it with the
/// location lines of the region (each only when not empty).
void writeLocationMarkers(CDesenho* desenho, const QString& regiaoRef, const QString& regiaoRotulo);

/// The report's findings drawings: the objects marked "auto" (GrupoVisivel,
/// trimmed, any case), in report order. The report keeps them.
QList<CDesenho*> findingsDrawingsOf(const CPaginaImpressao* relatorio);

/// The (Achado, Regiao) pairs of the plan in `pastaCaso`, in document
/// order: each `Fase` with an `Achado` whose `Pai` is the report root or a
/// phase directly under it. A missing file gives none; a malformed one the
/// phases read before its first error.
QList<QPair<QString, QString>> readPlanFindings(const QString& pastaCaso);

/// Writes the findings drawings to `arquivo` (its folder made first) and
/// their point lists to the side file; false, with the reason in `erro`,
/// when either could not be written.
bool writeFindingsDrawingsFile(const QString& arquivo, const QList<CDesenho*>& desenhos, QString* erro = nullptr);

/// The drawings of a findings drawings file with the point lists of its
/// side file (new objects the caller owns); none for a missing file.
/// `dano` receives why the sheet or its side file did not read whole
/// (empty when they did): such drawings are never written back over them.
QList<CDesenho*> readFindingsDrawingsFile(const QString& arquivo, QString* dano = nullptr);

/// Gives a report just written to a new file the findings drawn for it:
/// the drawings file `de` and its side file copied byte for byte to `para`
/// (the side file names the sheet by its digest) and, with `mover`, taken
/// away from `de`, so that they stay with that report alone. Nothing to
/// carry (no file `de`, or `para` itself) is no failure; false, with the
/// reason in `erro`, when the copy could not be written (`de` then stays).
bool carryFindingsDrawings(const QString& de, const QString& para, bool mover, QString* erro = nullptr);

/// The observation note of `arquivo` as UTF-8 with single line breaks;
/// empty when the path is empty or the file cannot be read. `dano`
/// receives why an existing note did not read whole (it cannot be opened,
/// bytes in it are no UTF-8 or NUL), and is emptied when it did: the note
/// shown then is not the file's, and is never written back over it.
QString readObservationsFile(const QString& arquivo, QString* dano = nullptr);

/// Writes the note to `arquivo`, its folder (with every parent) made first;
/// false, with the reason in `erro`, when nothing was written.
bool writeObservationsFile(const QString& arquivo, const QString& texto, QString* erro = nullptr);
