#include "captures/CfrmGravador.h"

#include "app/Traducao.h"

#include <QLabel>

CfrmGravador::CfrmGravador(QWidget* pai) : QMainWindow(pai) {
    setObjectName(QStringLiteral("frmGravador"));
    setWindowFlag(Qt::Window);
    resize(441, 471);
    setWindowTitle(textoIdioma(QStringLiteral("Gravar / Publicar"), QStringLiteral("Burn / Publish")));
    m_aviso = new QLabel(this);
    m_aviso->setObjectName(QStringLiteral("lblIndisponivel"));
    m_aviso->setTextFormat(Qt::PlainText);
    m_aviso->setWordWrap(true);
    m_aviso->setAlignment(Qt::AlignCenter);
    m_aviso->setMargin(24);
    m_aviso->setText(textoIdioma(
        QStringLiteral("A compactação, a cópia para CD e a publicação ainda não estão disponíveis nesta versão."),
        QStringLiteral("Compacting, copying to CD and publishing are not available in this version yet.")));
    setCentralWidget(m_aviso);
}
