#pragma once
// Collector of what an analysis draws in 3D (planes, named points, lines),
// kept so that it can be exported as one mesh. This declaration holds the
// collected items; building and exporting the mesh come with the mesh
// export.

#include "app/Ponto3d.h"

#include <QList>
#include <QString>

struct GeometriaAnalise {
    struct PontoNomeado {
        Ponto3d posicao;
        QString nome;
    };
    QList<QList<Ponto3d>> planos;  ///< each plane by its corner points, world mm
    QList<PontoNomeado> pontos;
    QList<QPair<Ponto3d, Ponto3d>> linhas;
    void limpar() {
        planos.clear();
        pontos.clear();
        linhas.clear();
    }
};
