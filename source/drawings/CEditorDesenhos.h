#pragma once
// The 2D drawings of the open study, on every slice view. This declaration
// holds the drawing list that the case's drawing sheet stores; creating,
// hit-testing and editing drawings come with the drawings subsystem.

#include <QList>

struct CDesenho;

class CEditorDesenhos {
public:
    /// In creation order; later entries are painted over earlier ones.
    QList<CDesenho*> desenhos;
};
