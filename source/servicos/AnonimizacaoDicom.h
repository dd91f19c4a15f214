#pragma once
// DICOM leaving the program without what names the patient, by the basic
// de-identification profile (platform/protocolo/PerfilAnonimizacao.h): the copy of a
// file, and the keys and UIDs an anonymised export uses.

#include <QByteArray>
#include <QString>

/// The name every anonymised copy carries as Patient's Name.
inline constexpr const char* kNomePacienteAnonimo = "Paciente QUZ";

/// A fresh random key for one export: every UID of the export is made from
/// its old value and this key, so that what was one study and one series
/// stays so, and nothing leads back to the old UIDs once the key is gone
/// (it is never written).
QByteArray novaChaveAnonimizacao();

/// The new UID of `uid` under `chave`: "2.25." and the number of the MD5
/// digest of the key and the UID (padding spaces and NULs of the old value
/// ignored). The file copy in the guard's child makes the same UID.
QByteArray uidAnonimo(const QByteArray& chave, const QByteArray& uid);

/// Copies the DICOM file `origem` to `destino` by the profile, at every
/// level of the data set: Patient's Name "Paciente QUZ", each attribute the
/// profile names removed, emptied or replaced, private attributes removed,
/// UIDs made from `chave` (a fresh key when empty: the file is then a study
/// of its own). The voxels and every other element are copied as read. The
/// file is read in the DICOM guard's child, so a hostile file fails here
/// instead of taking the program down; an existing `destino` is replaced
/// only by a whole copy. False when nothing was written.
bool anonimizarArquivoDicom(const QString& origem, const QString& destino, const QByteArray& chave = QByteArray());
