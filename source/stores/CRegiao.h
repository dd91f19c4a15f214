#pragma once
// One region of the odontogram: a tooth, a group of teeth or an area, known
// by its abbreviation (`abreviado`, the key of look-ups, replacement,
// removal and sorting) and its name.
//
// `x`, `y`, `x2`, `y2` are the corners of the region's box on the odontogram
// picture, in that picture's pixels (-1 in all four when a file gives none).
// A region of the editor catalogue may hold details (`children`, in file
// order) and outline drawings on the picture (`drawings`). A plain value:
// copies are deep (their own texts, child regions and drawings).

#include "stores/CDesenho.h"

#include <QJsonObject>
#include <QString>

#include <vector>

class CRegiao {
public:
    QString nome;
    QString abreviado;
    double giroPadrao = 0.0;  ///< default rotation of the region
    qint32 x = 0;
    qint32 y = 0;
    qint32 x2 = 0;
    qint32 y2 = 0;
    qint32 ordem = 0;  ///< carried as read; nothing orders by it
    QString prefixo;
    QString textoAudio;  ///< the region's text for voice input and spoken reports
    bool desativarAudio = false;
    /// A further text of the record that no catalogue file carries.
    QString textoExtra;
    std::vector<CRegiao> children;
    std::vector<CDesenho> drawings;

    /// The region node of the editor catalogue file: "name", "abbr",
    /// "prefixo", "ordem", "giroPadrao", "textoAudio", "desativarAudio",
    /// "x", "y", "x2", "y2", "drawings" (each drawing's JSON form plus
    /// "drawingType" and "thickness", and "nos" with the point list of one
    /// that has one: an [x, y, x2, y2] array per node) and "children" (the
    /// same, to any depth).
    QJsonObject paraJson() const;
};
