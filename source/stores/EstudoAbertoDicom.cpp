/*
 * Holds one process-wide callback that the setter replaces and each query calls afresh, so no
 * answer is cached here.
 */
#include "stores/EstudoAbertoDicom.h"

namespace {
FonteEstudoAbertoDicom& fonte() {
    static FonteEstudoAbertoDicom f;
    return f;
}
}  // namespace

void definirFonteEstudoAbertoDicom(FonteEstudoAbertoDicom f) {
    fonte() = std::move(f);
}

std::optional<EstudoAbertoDicom> estudoAbertoDicom() {
    const FonteEstudoAbertoDicom& f = fonte();
    if (!f) return std::nullopt;
    return f();
}
