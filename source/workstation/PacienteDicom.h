#pragma once
// A patient record (stores/Paciente.h) from a DICOM file's header, for the
// start page's patients list.
//
// The header is read by the DICOM guard's child (platform/CGuardaDicom.h),
// never in this process: a damaged or hostile file from a patients folder
// is reported unreadable there and the record stays as it was.
//
// Read: patient id (0010,0020) as a number (0 when it is not one), patient
// name (0010,0010, Latin-1), birth date (0010,0030, "yyyyMMdd"), sex
// (0010,0040, "F" or else "M"), study date (0008,0020) and referring
// physician (0008,0090, Windows-1252; the patient comments (0010,4000) when
// it is empty). Values are taken without their DICOM padding.

#include "platform/CabecalhoDicom.h"

#include <QString>
#include <QStringList>
#include <QVector>

struct Paciente;

/// The tags lerPacienteDicom asks the guard for.
QVector<ozra::plataforma::TagDicom> tagsPacienteDicom();

/// Reads `arquivo`'s header through the shared guard into `p`; an unreadable
/// file leaves `p` unchanged. Returns whether the file was read.
bool lerPacienteDicom(const QString& arquivo, Paciente* p);

/// The same for a header the guard already read (a batch read of many
/// files costs one child start): a header that was not read leaves `p`
/// unchanged.
bool pacienteDeCabecalho(const ozra::plataforma::CabecalhoDicom& cab, Paciente* p);
