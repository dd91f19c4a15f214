#pragma once
// The desktop seam answered by a recorder while it lives: what the program
// hands to the desktop (a page, a file, a folder) is kept, never opened on
// the machine running the tests.

#include "app/AreaTrabalho.h"

#include <QList>
#include <QUrl>

namespace ozra::teste {

struct Desktop {
    QList<QUrl> abertos;
    AbridorDesktop anterior;
    Desktop() {
        anterior = instalarAbridorDesktop([this](const QUrl& u) {
            abertos << u;
            return true;
        });
    }
    ~Desktop() { instalarAbridorDesktop(anterior); }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
};

}  // namespace ozra::teste
