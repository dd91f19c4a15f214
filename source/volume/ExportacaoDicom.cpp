// The study's anonymised DICOM series: its voxels where they lie in the
// patient and its DICOM summary without the patient's identity.

#include "volume/CVolumeCTR.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "stores/CBuildPST.h"
#include "stores/ResumoDicom.h"
#include "volume/ExportacaoSerieDicom.h"

#include <vtkImageData.h>
#include <vtkPointData.h>

int CVolumeCTR::exportarDicomAnonimo(const QString& pasta) {
    const QString alvo = QStringLiteral("%0/anonimo").arg(pasta);
    CConfiguracaoGlobal::criarPasta(alvo);
    // The voxels as read (never compacted, never angulated), in the frame
    // the study was read in; the same whether the study came from its DICOM
    // files or from its case, which keeps the volume and the summary.
    vtkImageData* imagem = imagem2 && imagem2->GetNumberOfPoints() > 0 ? imagem2.Get() : imagemBruta.Get();
    const auto nenhum = [] {
        avisoTraduzido(textoIdioma(QStringLiteral("Nenhum dicom encontrado"), QStringLiteral("No dicom found!")),
                       QStringLiteral("ltr.nenhumdicom"), QString());
        return 0;
    };
    if (!imagem || imagem->GetNumberOfPoints() == 0 || !imagem->GetPointData()->GetScalars()) return nenhum();
    const ResumoDicom resumo = dados && dados->resumoDicom() ? *dados->resumoDicom() : listarResumoDicom(pastaEstudo);
    QString erro;
    if (!salvarSerieDicomAnonima(imagem, alvo, &resumo, &eixosPaciente, &erro)) {
        gravarLog(QStringLiteral("[DICOM] Serie anonima nao gravada em %1: %2").arg(alvo, erro));
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("A serie anonima nao foi gravada em %1: %2"),
                                 QStringLiteral("The anonymous series was not written to %1: %2"))
                         .arg(alvo, erro),
                     QStringLiteral("DICOM"));
        return 0;
    }
    return 1;
}
