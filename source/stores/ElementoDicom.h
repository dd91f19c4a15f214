#pragma once
// One entry of a study's DICOM summary, and the summary itself.

#include <QString>
#include <QVector>

struct ElementoDicom {
    /// "GGGG,EEEE" in upper-case hexadecimal when built from a header; as the
    /// document has it when read from "dicom.xml" (the export writes
    /// "(gggg,eeee)"). In a series list: the dictionary name of the Series
    /// Instance UID.
    QString tag;
    /// The element's dictionary name. In a series list: the file name.
    QString nome;
    /// The value as display text. In a series list: the Series Instance UID.
    QString valor;
};

/// A DICOM summary: from a header, the elements of the main data set in
/// ascending tag order; from a document, its entries in document order.
using ResumoDicom = QVector<ElementoDicom>;
