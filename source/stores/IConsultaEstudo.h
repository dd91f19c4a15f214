#pragma once
// What the record stores ask of the open study's controller: a factor's
// value and a landmark's position.
//
// The stores sit below the study controller (source/volume/ links them), so
// they reach it through this interface: the controller implements it and is
// published as the settings object's `volumeAtual`. Nothing here needs the
// volume library at link time.

#include "app/RegistroPonto.h"

#include <cstdint>
#include <optional>

struct CPontoCalculado;

class IConsultaEstudo {
public:
    virtual ~IConsultaEstudo();

    /// The value of the factor definition for the open study (a distance in
    /// millimetres, an angle in degrees or a proportion in percent); 0 for a
    /// null definition and on every failure.
    virtual double calcularFatores(const CPontoCalculado* definicao) = 0;
    /// The position of landmark `id`: the study's record of a marked point,
    /// the calculated position of a calculated point, a record at (0, 0, 0)
    /// for an id without definition; nothing for a landmark the study has
    /// not marked (the id and name are then noted among the missing points).
    virtual std::optional<RegistroPonto> buscarPonto(std::int32_t id) = 0;
};
