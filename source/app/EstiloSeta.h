#pragma once
// Stored style of the arrow tool (free-form keys "Seta..." of the main INI).

#include <QString>

struct EstiloSeta {
    int espessura = 5;
    int cor = 0;  ///< colour as packed by the drawing code
    float tamanhoFonte = 11;
    bool negrito = false;
    bool italico = false;
    bool sombra = false;
    QString fonte = QStringLiteral("Arial");
};
