#include "app/ui/CAplicacao3d.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/ui/RegrasInterface.h"
#include "web/FilaAbrirUrls.h"

#include <QFileInfo>
#include <QFileOpenEvent>

CAplicacao3d::CAplicacao3d(int& argc, char** argv) : QApplication(argc, argv) {
    // Every window and control of the program follows the same size, Esc,
    // naming and wheel rules.
    instalarRegrasInterface();
}

CAplicacao3d::~CAplicacao3d() = default;

void CAplicacao3d::filaAbrirUrls(const QUrl& url) {
    ozra::web::filaAbrirUrls(url);
}

bool CAplicacao3d::event(QEvent* e) {
    if (e->type() != QEvent::FileOpen) return QApplication::event(e);
    auto* fe = static_cast<QFileOpenEvent*>(e);
    QUrl url = fe->url();
    // A bare or relative file name becomes an absolute local-file URL.
    if (url.isEmpty() || (url.isLocalFile() && QFileInfo(url.toLocalFile()).isRelative()))
        url = QUrl::fromLocalFile(QFileInfo(fe->file()).absoluteFilePath());
    filaAbrirUrls(url);
    configuracaoGlobal()->arquivoAbrir = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    return true;
}
