// The findings push-to-talk key of the report editor's findings view.
#include "app/CConfiguracaoGlobal.h"
#include "mainwindow/ui/QUZ3dView.h"

void QUZ3dView::atualizarAtalhoMicrofonePivex() {
    m_teclaPushToTalk =
        QKeySequence(configuracaoGlobal()->valor(QStringLiteral("AtalhoMicrofonePivex")), QKeySequence::NativeText);
}
