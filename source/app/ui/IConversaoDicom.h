#pragma once
// What the conversion progress window (mostrarProgressoConversao) runs. The
// DICOM series split belongs to the record stores and the conversion into
// the program's volume format to the volume module, both above the shell;
// the program hands the shell an implementation once at start-up.

#include <QString>

class QProgressDialog;

/// What a conversion did to the files of its folder.
struct ResultadoConversaoDicom {
    bool executada = false;  ///< a conversion was installed and ran
    int reescritos = 0;      ///< files rewritten
    int falhas = 0;          ///< DICOM files that could not be rewritten (each named in the log)
};

class IConversaoDicom {
public:
    virtual ~IConversaoDicom();
    /// Moves the folder's DICOM files into one sub-folder per series.
    virtual void separarSeries(const QString& pasta) = 0;
    /// Converts the DICOM series found in `origem` into the program's volume
    /// format, advancing `progresso` (0 to 100); says how many files were
    /// rewritten and how many failed.
    virtual ResultadoConversaoDicom salvarVolumeInterno(const QString& origem, const QString& destino, int nivel,
                                                        int arquivos, bool completo, QProgressDialog* progresso) = 0;
};

/// Installs the implementation (not owned); returns the one it replaces.
IConversaoDicom* definirConversaoDicom(IConversaoDicom* conversao);
/// The implementation in use, or null.
IConversaoDicom* conversaoDicom();
