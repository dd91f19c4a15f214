#pragma once
// What the record stores ask the open study about its landmark points.
//
// The stores sit below the study controller, so the volume subsystem
// installs the answers here when it is built; without them (and in tests
// that install none) every landmark reads as not marked and not needed.

#include <cstdint>
#include <functional>

namespace ozra::estudo {

struct ConsultaPontosEstudo {
    /// The position of landmark `id` in the open study (a calculated point
    /// or a marked point); false when the study has none with that id or no
    /// study is open.
    std::function<bool(std::int32_t id, double posicao[3])> buscarPonto;
    /// Whether the current analysis needs landmark `id`.
    std::function<bool(std::int32_t id)> pontoNecessario;
};

/// Installs the answers (an empty member answers "no").
void definirConsultaPontosEstudo(ConsultaPontosEstudo consulta);

/// buscarPonto through the installed answer.
bool buscarPontoEstudo(std::int32_t id, double posicao[3]);
/// pontoNecessario through the installed answer.
bool pontoNecessarioEstudo(std::int32_t id);

}  // namespace ozra::estudo
