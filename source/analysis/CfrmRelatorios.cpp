#include "analysis/CfrmRelatorios.h"

#include "app/Traducao.h"
#include "app/ui/AvisoIndisponivel.h"

CfrmRelatorios::CfrmRelatorios(QWidget* pai) : QMainWindow(pai) {
    setObjectName(QStringLiteral("frmRelatorios"));
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(800, 600);
    setWindowTitle(textoIdioma(QStringLiteral("Avaliações"), QStringLiteral("Assessments")));
    m_aviso = instalarAvisoIndisponivel(
        this, textoIdioma(QStringLiteral("O editor de avaliações ainda não está disponível nesta versão."),
                          QStringLiteral("The assessment editor is not available in this version yet.")));
}
