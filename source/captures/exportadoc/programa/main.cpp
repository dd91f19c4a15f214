// The external document exporter: "QUZExportaDoc <print|preview|pdf|ppt>
// <source folder> <true|false> <template>", started by the presentation
// editor. Its work is in the library the tests link (DocumentoExportado.h).
#include "app/ui/CInteracaoUsuarioJanela.h"
#include "captures/exportadoc/DocumentoExportado.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv) {
    // Without a display the documents are still made (nothing is shown).
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    CInteracaoUsuarioJanela perguntas;
    CInteracaoUsuario::instalar(&perguntas);
    const int r = exportaDoc::executarExportador(app.arguments().mid(1));
    CInteracaoUsuario::instalar(nullptr);
    return r;
}
