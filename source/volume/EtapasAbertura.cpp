#include "volume/EtapasAbertura.h"

#include <chrono>

namespace ozra::volume {

namespace {
struct Registro {
    bool ativo = false;
    std::chrono::steady_clock::time_point inicio;
    QVector<EtapaAbertura> etapas;
};
Registro& registro() {
    static Registro r;
    return r;
}
double desdeInicio() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - registro().inicio).count();
}
}  // namespace

void iniciarEtapasAbertura() {
    Registro& r = registro();
    r.etapas.clear();
    r.ativo = true;
    r.inicio = std::chrono::steady_clock::now();
}

void marcarEtapaAbertura(const char* nome) {
    if (registro().ativo) registro().etapas.append({QString::fromLatin1(nome), desdeInicio()});
}

double terminarEtapasAbertura() {
    Registro& r = registro();
    if (!r.ativo) return 0;
    r.ativo = false;
    return desdeInicio();
}

QVector<EtapaAbertura> etapasAbertura() {
    return registro().etapas;
}

}  // namespace ozra::volume
