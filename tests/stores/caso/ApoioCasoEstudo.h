#pragma once
// The open study of the tests of saving and restoring a whole study: the
// study controller, with its scene element list.

#include "ApoioCasos.h"
#include "support/estudo/EstudoControlador.h"
#include "views/volume3d/CListaElementos.h"

struct EstudoCasoTeste : EstudoTesteDe<CVolumeCTR> {
    CListaElementos elementos{&estudo};

    explicit EstudoCasoTeste(const QString& nomePasta = QStringLiteral("estudo_imagens"))
        : EstudoTesteDe<CVolumeCTR>(nomePasta) {
        estudo.elementos = &elementos;
    }
};
