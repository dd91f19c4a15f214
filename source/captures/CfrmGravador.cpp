#include "captures/CfrmGravador.h"

#include "app/Traducao.h"
#include "app/ui/AvisoIndisponivel.h"

CfrmGravador::CfrmGravador(QWidget* pai) : QMainWindow(pai) {
    setObjectName(QStringLiteral("frmGravador"));
    setWindowFlag(Qt::Window);
    resize(441, 471);
    setWindowTitle(textoIdioma(QStringLiteral("Gravar / Publicar"), QStringLiteral("Burn / Publish")));
    m_aviso = instalarAvisoIndisponivel(
        this,
        textoIdioma(
            QStringLiteral("A compactação, a cópia para CD e a publicação ainda não estão disponíveis nesta versão."),
            QStringLiteral("Compacting, copying to CD and publishing are not available in this version yet.")));
}
