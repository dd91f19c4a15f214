/*
 * Hands one output at a time to a worker thread, joining the previous thread before its data is
 * replaced.
 */
#include "segmentation/inferencia/CConsumidorPatches.h"

#include <system_error>

void CConsumidorPatches::entregar(SaidaPatch saida, std::function<void(const SaidaPatch&)> consumir) {
    esperar();
    // The thread reads both members through `this`, so they stay untouched until the next join.
    m_saida = std::make_unique<SaidaPatch>(std::move(saida));
    m_consumir = std::move(consumir);
    try {
        m_thread = std::thread([this] { m_consumir(*m_saida); });
    } catch (const std::system_error&) {
        // No thread to be had: blended here, without the overlap.
        m_consumir(*m_saida);
    }
}

void CConsumidorPatches::esperar() {
    if (m_thread.joinable()) m_thread.join();
    m_saida.reset();
    m_consumir = nullptr;
}
