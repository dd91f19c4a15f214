#pragma once
// A derived DICOM series written by CGuardaDicom's child: what to write and
// what came of it (CGuardaDicom::gravarSerie).
//
// The voxels are signed 16-bit, x fastest, then y, then z; the grid is a
// volume's: its size, the index of its first voxel (a slice's file is
// numbered by its z index), spacing, origin and direction, in world
// millimetres. Each file gets the elements asked for and its own slice's
// geometry (position, orientation, pixel spacing).

#include "platform/CabecalhoDicom.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

namespace ozra::plataforma {

/// One element written into every file of a series: its tag and its value
/// as GDCM's string conversion reads it (values joined by "\").
struct ElementoSerieDicom {
    TagDicom tag;
    QByteArray valor;
};

struct PedidoSerieDicom {
    int dimensoes[3] = {0, 0, 0};
    int inicio[3] = {0, 0, 0};
    double espacamento[3] = {1, 1, 1};
    double origem[3] = {0, 0, 0};
    /// Rows of the direction matrix.
    double direcao[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    /// Writes the dimensoes[0] x dimensoes[1] x dimensoes[2] voxels into
    /// `destino` (memory shared with the child, zeroed).
    std::function<void(std::int16_t* destino)> preencher;
    /// One file per slice, in z order; an existing file is replaced only by
    /// a whole one.
    QStringList arquivos;
    /// In order; a later element of a tag replaces an earlier one.
    QVector<ElementoSerieDicom> elementos;
};

struct ResultadoSerieDicom {
    bool gravada = false;
    /// Why the series is not whole (the writer's own description of its
    /// error, or why the child could not write); empty when `gravada`.
    QString motivo;
    /// The files written, the first ones of the request in order.
    QStringList arquivosGravados;
    /// Elements left out of every file, as "(gggg,eeee) reason": a value
    /// that does not fit its tag's VR, a sequence or binary value, a tag
    /// outside the dictionary.
    QStringList elementosRecusados;
};

}  // namespace ozra::plataforma
