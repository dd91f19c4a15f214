/*
 * Sends each colour question to the installed function, or to QColorDialog when none is installed.
 */
#include "app/ui/EscolhaCor.h"

#include <QColorDialog>

namespace {
EscolhaCor& instalada() {
    static EscolhaCor e;
    return e;
}
}  // namespace

QColor escolherCorUsuario(const QColor& inicial, QWidget* pai, const QString& titulo) {
    // The installed function receives no title; only the real dialog uses titulo.
    if (instalada()) return instalada()(inicial, pai);
    return titulo.isEmpty() ? QColorDialog::getColor(inicial, pai) : QColorDialog::getColor(inicial, pai, titulo);
}

EscolhaCor definirEscolhaCor(EscolhaCor escolha) {
    EscolhaCor anterior = std::move(instalada());
    instalada() = std::move(escolha);
    return anterior;
}
