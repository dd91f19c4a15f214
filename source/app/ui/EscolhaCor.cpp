#include "app/ui/EscolhaCor.h"

#include <QColorDialog>

namespace {
EscolhaCor& instalada() {
    static EscolhaCor e;
    return e;
}
}  // namespace

QColor escolherCorUsuario(const QColor& inicial, QWidget* pai) {
    if (instalada()) return instalada()(inicial, pai);
    return QColorDialog::getColor(inicial, pai);
}

EscolhaCor definirEscolhaCor(EscolhaCor escolha) {
    EscolhaCor anterior = std::move(instalada());
    instalada() = std::move(escolha);
    return anterior;
}
