#pragma once
// One DICOM file copied without what names the patient.

#include <QString>

/// The name every anonymised copy carries as Patient's Name.
inline constexpr const char* kNomePacienteAnonimo = "Paciente QUZ";

/// Copies the DICOM file `origem` to `destino` with Patient's Name
/// (0010,0010) replaced by "Paciente QUZ", (0008,1313) and (0008,1317)
/// emptied, the Source Image (0008,2112) and Derivation Code (0008,9215)
/// sequences removed, and the other identifiers of the patient and the
/// visit (ID, birth date, address, the institution, the physicians,
/// accession number, comments) emptied where present. The voxels and every
/// other element are copied as read. The file is read in the DICOM guard's
/// child, so a hostile file fails here instead of taking the program down;
/// an existing `destino` is replaced only by a whole copy. False when
/// nothing was written.
bool anonimizarDicom(const QString& origem, const QString& destino);
