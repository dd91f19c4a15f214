/*
 * Keeps one replaceable handler in a function-local static, made on first use, and falls back to
 * QDesktopServices while it is empty; invalid URLs reach neither.
 */
#include "app/AreaTrabalho.h"

#include <QDesktopServices>

namespace {
AbridorDesktop& abridorAtual() {
    static AbridorDesktop abridor;
    return abridor;
}
}  // namespace

AbridorDesktop instalarAbridorDesktop(AbridorDesktop abridor) {
    AbridorDesktop anterior = std::move(abridorAtual());
    abridorAtual() = std::move(abridor);
    return anterior;
}

bool abrirUrlDesktop(const QUrl& url) {
    if (!url.isValid()) return false;
    if (abridorAtual()) return abridorAtual()(url);
    return QDesktopServices::openUrl(url);
}
