#pragma once
// The kinds of study (`CVolumeCTR::tipoEstudo`), by name, as the pane numbers
// (app/Lados.h) and the tool codes are. The numbers are those the case files
// store.

/// A volume: a DICOM series or one of the volume files.
constexpr int kEstudoVolume = 0;
/// A surface mesh (STL, PLY, OBJ) opened as the study.
constexpr int kEstudoMalha = 1;
/// A picture opened as the study.
constexpr int kEstudoImagem = 2;
