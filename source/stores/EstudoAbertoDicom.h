#pragma once
// What the DICOM summary needs of the study that is open.
//
// The volume controller of the open study answers through the function set
// here (tests set one of their own); with none set, or when it answers
// nothing, no study is open.

#include <QString>

#include <functional>
#include <optional>

struct EstudoAbertoDicom {
    /// The folder that was opened, or the folder of the file that was opened.
    QString pastaOrigem;
    /// The study folder: for a folder-opened study the source folder's path
    /// followed by "_imagens", else the source folder.
    QString pastaEstudo;
    /// The scanner text (`aparelho`) of the case record; empty without one.
    QString aparelho;
    /// Whether a volume is loaded, and its bounds in world millimetres:
    /// x min, x max, y min, y max, z min, z max.
    bool temVolume = false;
    double limites[6] = {0, 0, 0, 0, 0, 0};
};

using FonteEstudoAbertoDicom = std::function<std::optional<EstudoAbertoDicom>()>;

/// Sets where the open study is asked for (an empty function: none open).
void definirFonteEstudoAbertoDicom(FonteEstudoAbertoDicom fonte);

/// The open study, or nothing when none is open.
std::optional<EstudoAbertoDicom> estudoAbertoDicom();
