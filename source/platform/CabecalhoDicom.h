#pragma once
// What CGuardaDicom learnt of one DICOM file: whether it parsed, and the
// header elements that were asked for, as GDCM renders them.

#include <QByteArray>
#include <QString>
#include <QVector>

namespace ozra::plataforma {

/// A DICOM tag: group and element.
struct TagDicom {
    quint16 grupo = 0;
    quint16 elemento = 0;
};

/// One element of the main data set: its tag, its dictionary name and its
/// value text as GDCM's string conversion gives them (bytes as found: the
/// value is in the file's character set, padding included).
struct ElementoCabecalhoDicom {
    quint16 grupo = 0;
    quint16 elemento = 0;
    QByteArray nome;
    QByteArray valor;
};

struct CabecalhoDicom {
    /// The file as it was handed to the guard.
    QString caminho;
    /// True when GDCM parsed the header (up to the pixel data).
    bool lido = false;
    /// Why the file is unreadable; empty when it was read.
    QString motivo;
    /// In ascending tag order; of a file that was not read, none.
    QVector<ElementoCabecalhoDicom> elementos;

    /// The element with this tag, or null.
    const ElementoCabecalhoDicom* buscar(quint16 grupo, quint16 elemento) const {
        for (const ElementoCabecalhoDicom& e : elementos)
            if (e.grupo == grupo && e.elemento == elemento) return &e;
        return nullptr;
    }
};

}  // namespace ozra::plataforma
