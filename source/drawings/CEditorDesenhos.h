#pragma once
// The 2D drawings of the open study, on every slice view. This declaration
// holds the drawing list that the case's drawing sheet stores and what the
// slice-view set sets when the tool changes (the pending drawing kind and
// text); creating, hit-testing and editing drawings come with the drawings
// subsystem.

#include <QList>
#include <QString>

struct CDesenho;

class CEditorDesenhos {
public:
    /// In creation order; later entries are painted over earlier ones.
    QList<CDesenho*> desenhos;
    /// The drawing kind the next drawing takes (0 by the tool).
    int tipoPendente = 0;
    /// The text the next text drawing takes.
    QString textoPendente;

    /// The drawing kind of a drawing tool: 1 -> 3, 4 -> 12, 5 -> 4, 6 -> 15,
    /// 8 -> 2, 14 -> 5, 15 -> 7 (or the pending kind when one is set),
    /// 16 -> 17; any other tool 0.
    int tipoPorFerramenta(int ferramenta) const {
        switch (ferramenta) {
            case 1: return 3;
            case 4: return 12;
            case 5: return 4;
            case 6: return 15;
            case 8: return 2;
            case 14: return 5;
            case 15: return tipoPendente != 0 ? tipoPendente : 7;
            case 16: return 17;
            default: return 0;
        }
    }
};
