/*
 * Answers from a process-wide override when one is set, else from the settings.
 */
#include "app/ModoTeste.h"

#include "app/CConfiguracaoGlobal.h"

namespace {

std::optional<bool>& modoForcado() {
    static std::optional<bool> modo;
    return modo;
}

}  // namespace

bool modoTeste() {
    // Tests whether a value is present, so a forced false also wins.
    if (modoForcado()) return *modoForcado();
    return configuracaoGlobal()->valor(QStringLiteral("Teste")) == QLatin1String("S");
}

void definirModoTeste(std::optional<bool> modo) {
    modoForcado() = modo;
}
