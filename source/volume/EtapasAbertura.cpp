/*
 * Keeps one record for the whole process: starting clears it and resets the clock, each mark
 * appends the time elapsed, and ending stops the marks but leaves the stages readable. Times count
 * from the start, so marks at 120 and 300 mean the second stage took 180 ms. The observer survives
 * a new start.
 */
#include "volume/EtapasAbertura.h"

#include <chrono>

namespace ozra::volume {

namespace {
struct Registro {
    bool ativo = false;
    std::chrono::steady_clock::time_point inicio;
    QVector<EtapaAbertura> etapas;
    std::function<void(const QString&)> observador;
};
// Built on first use, so no initialisation order matters.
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
    Registro& r = registro();
    if (!r.ativo) return;
    const QString etapa = QString::fromLatin1(nome);
    r.etapas.append({etapa, desdeInicio()});
    // A copy: the observer may replace itself.
    if (const auto observador = r.observador) observador(etapa);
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

void definirObservadorEtapas(std::function<void(const QString& etapa)> observador) {
    registro().observador = std::move(observador);
}

}  // namespace ozra::volume
