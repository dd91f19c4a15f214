#include "captures/CfrmSlides.h"

#include "app/Traducao.h"
#include "app/ui/AvisoIndisponivel.h"

CfrmSlides::CfrmSlides(QWidget* pai) : QMainWindow(pai) {
    setObjectName(QStringLiteral("frmSlides"));
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(800, 600);
    setWindowTitle(QStringLiteral("Slides"));
    m_aviso = instalarAvisoIndisponivel(
        this, textoIdioma(QStringLiteral("O editor de apresentações ainda não está disponível nesta versão."),
                          QStringLiteral("The presentation editor is not available in this version yet.")));
}
