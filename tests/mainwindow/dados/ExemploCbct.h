#pragma once
// The example study made the way the setup makes it (scripts/exemplo-cbct),
// at a coarser voxel to keep the tests short.

#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/DadosDistribuidos.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "platform/CGuardaDicom.h"
#include "support/AmbienteTeste.h"
#include "support/PreparoPaineis.h"
#include "support/dicom/FabricaDicom.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

#include <vtkImageData.h>

namespace ozra::teste {

/// Writes the example series into `pasta` (by default the test's
/// "exemplos/FantasmaCBCT") and gives its folder; fails the test when the
/// generator fails.
inline QString gerarExemploCbct(const char* voxel, const QString& pasta = QString()) {
    const QString exemplo = pasta.isEmpty() ? pastaPessoal() + QStringLiteral("/exemplos/FantasmaCBCT") : pasta;
    QProcess gerador;
    gerador.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(OZRA_SOURCE_DIR "/scripts/exemplo-cbct"), exemplo,
                                                       QStringLiteral("--voxel"), QLatin1String(voxel)});
    EXPECT_TRUE(gerador.waitForFinished(180000));
    EXPECT_EQ(gerador.exitCode(), 0) << gerador.readAllStandardError().toStdString();
    return exemplo;
}

/// A first start as the example's tests meet it: fresh settings, the DICOM
/// guard's child of this build, the scripted user (the one before is put
/// back at the end) and the program's shipped data folder.
struct PrimeiroInicio {
    CConfiguracaoGlobal* cfg = prepararPaineis();
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* antes = CInteracaoUsuario::instalar(&roteiro);
    PrimeiroInicio() {
        ozra::plataforma::CGuardaDicom::definirCaminhoSonda(caminhoSondaDicom());
        ozra::dados::definirPastaDistribuida(QStringLiteral(OZRA_BINARY_DIR "/source/app/dados"));
    }
    ~PrimeiroInicio() { CInteracaoUsuario::instalar(antes); }
    PrimeiroInicio(const PrimeiroInicio&) = delete;
    PrimeiroInicio& operator=(const PrimeiroInicio&) = delete;
    /// The example's folder in the data folder, as the setup writes it.
    QString exemplo() const { return cfg->pastaDados + QStringLiteral("exemplos/FantasmaCBCT"); }
};

/// The slices of the study open in `j` (0 without one).
inline int fatiasAbertas(QUZ3dView& j) {
    int dim[3] = {0, 0, 0};
    if (j.estudo())
        if (vtkImageData* v = j.estudo()->imagemAtual()) v->GetDimensions(dim);
    return dim[2];
}

}  // namespace ozra::teste
