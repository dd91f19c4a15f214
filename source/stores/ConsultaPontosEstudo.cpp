/*
 * Keeps one replaceable set of callbacks and forwards the landmark questions to it, answering
 * false where a callback is empty.
 */
#include "stores/ConsultaPontosEstudo.h"

namespace ozra::estudo {

namespace {
ConsultaPontosEstudo& instalada() {
    // Built on first use, so it exists whichever caller comes first.
    static ConsultaPontosEstudo c;
    return c;
}
}  // namespace

void definirConsultaPontosEstudo(ConsultaPontosEstudo consulta) {
    instalada() = std::move(consulta);
}

bool buscarPontoEstudo(std::int32_t id, double posicao[3]) {
    return instalada().buscarPonto ? instalada().buscarPonto(id, posicao) : false;
}

bool pontoNecessarioEstudo(std::int32_t id) {
    return instalada().pontoNecessario ? instalada().pontoNecessario(id) : false;
}

}  // namespace ozra::estudo
