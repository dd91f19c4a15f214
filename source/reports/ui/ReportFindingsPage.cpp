/*
 * Holds one process-wide maker, empty until installed; installing swaps in a new one and returns
 * the old, so a caller can restore it.
 */
#include "reports/ui/ReportFindingsPage.h"

namespace {

FabricaPaginaAchados& fabricaAtual() {
    static FabricaPaginaAchados fabrica;
    return fabrica;
}

}  // namespace

FabricaPaginaAchados instalarPaginaAchados(FabricaPaginaAchados fabrica) {
    FabricaPaginaAchados anterior = std::move(fabricaAtual());
    fabricaAtual() = std::move(fabrica);
    return anterior;
}

ReportFindingsPage* criarPaginaAchados(QWidget* pai) {
    return fabricaAtual() ? fabricaAtual()(pai) : nullptr;
}
