/*
 * Keeps one callback for the whole process: one side installs it, the other calls it.
 */
#include "stores/AberturaFiltro3d.h"

namespace ozra::estudo {
namespace {
AbrirFiltro3d& abertura() {
    // Built on first use, so even static start-up code can install into it.
    static AbrirFiltro3d a;
    return a;
}
}  // namespace

void definirAbrirFiltro3d(AbrirFiltro3d abrir) {
    abertura() = std::move(abrir);
}

void abrirFiltro3dEstudo(const QString& caminho, const QString& origem, const QString& nome, bool carregar) {
    if (abertura()) abertura()(caminho, origem, nome, carregar);
}

}  // namespace ozra::estudo
