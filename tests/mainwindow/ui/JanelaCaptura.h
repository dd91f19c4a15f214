#pragma once
// The window of the capture tests: shown, with the block phantom study
// attached and drawn, its study folder in a fresh temporary folder.

#include "ApoioPaineis.h"
#include "FantasmaJanela.h"

#include "mainwindow/ui/QUZ3dView.h"
#include "volume/CVolumeCTR.h"

#include <QString>
#include <QTemporaryDir>

namespace ozra::teste {

/// The window shown with the phantom study attached and drawn, its study
/// folder in a fresh temporary folder.
struct JanelaCaptura {
    JanelaCaptura() : f(&j) {
        mostrada = mostrarJanela(j);
        f.ligarMontado(j);
        f.estudo->pastaEstudo = caso.filePath(QStringLiteral("estudo"));
        imagens = f.estudo->pastaEstudo + QStringLiteral("_imagens");
    }
    ~JanelaCaptura() { j.desligarPaineis(); }
    bool preparado = (prepararPaineis(), true);  ///< before the window is built
    QUZ3dView j;
    Fantasma f;
    QTemporaryDir caso;
    QString imagens;  ///< the study's picture folder
    bool mostrada = false;
};

}  // namespace ozra::teste
