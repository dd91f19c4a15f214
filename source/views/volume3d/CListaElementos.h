#pragma once
// The scene element list of a study: its elements in order of creation
// (indexes into it are the element numbers used everywhere), the jaw
// repositioning values and the two angles of the treatment plan.
//
// This declaration holds what the plan file reads and writes; creating,
// showing and removing elements comes with the 3D view. The list holds the
// element pointers; whoever adds an element hands it over.

#include "views/volume3d/CAtor.h"
#include "views/volume3d/Reposicao.h"

#include <QList>
#include <QString>

class vtkProp3D;

class CListaElementos {
public:
    QList<CAtor*> elementos;
    /// Filled by the plan reader; zero when the plan has none.
    Reposicao reposicao;
    /// The plan's upper and lower angle ("Angulo": "superior", "inferior").
    double anguloSuperior = 0;
    double anguloInferior = 0;
    /// The element last added, or null.
    CAtor* ultimoAdicionado = nullptr;

    /// Appends an element wrapping the volume (or image slice) `prop`, named
    /// `nome`, and makes it the last added. The list's owner frees it.
    CAtor* adicionarVolume(vtkProp3D* prop, const QString& nome) {
        auto* a = new CAtor();
        a->prop = prop;
        a->nome = nome;
        elementos.append(a);
        ultimoAdicionado = a;
        return a;
    }
};
