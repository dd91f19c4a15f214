/*
 * Fills a window with a single label that carries the given text; setting it as the central widget
 * hands its ownership to the window.
 */
#include "app/ui/AvisoIndisponivel.h"

#include <QLabel>
#include <QMainWindow>

QLabel* instalarAvisoIndisponivel(QMainWindow* janela, const QString& texto) {
    auto* aviso = new QLabel(janela);
    aviso->setObjectName(QStringLiteral("lblIndisponivel"));
    aviso->setTextFormat(Qt::PlainText);
    aviso->setWordWrap(true);
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setMargin(24);
    aviso->setText(texto);
    janela->setCentralWidget(aviso);
    return aviso;
}
