#pragma once
// What the conversion progress window (mostrarProgressoConversao) runs. The
// DICOM series split belongs to the record stores and the conversion into
// the program's volume format to the volume module, both above the shell;
// the program hands the shell an implementation once at start-up.

#include <QString>

class QProgressDialog;

class IConversaoDicom {
public:
    virtual ~IConversaoDicom();
    /// Moves the folder's DICOM files into one sub-folder per series.
    virtual void separarSeries(const QString& pasta) = 0;
    /// Converts the DICOM series found in `origem` into the program's volume
    /// format, advancing `progresso` (0 to 100).
    virtual void salvarVolumeInterno(const QString& origem, const QString& destino, int nivel, int arquivos,
                                     bool completo, QProgressDialog* progresso) = 0;
};

/// Installs the implementation (not owned); returns the one it replaces.
IConversaoDicom* definirConversaoDicom(IConversaoDicom* conversao);
/// The implementation in use, or null.
IConversaoDicom* conversaoDicom();
