// The study's DICOM files copied without the patient's identity.

#include "volume/CVolumeCTR.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "platform/BuscaSemCaixa.h"
#include "servicos/AnonimizacaoDicom.h"
#include "stores/ListagemPastas.h"

#include <QDir>
#include <QFileInfo>

int CVolumeCTR::exportarDicomAnonimo(const QString& pasta) {
    const QString alvo = QStringLiteral("%0/anonimo").arg(pasta);
    CConfiguracaoGlobal::criarPasta(alvo);
    const QStringList nomes = listarArquivos(pasta, QStringLiteral("*"));
    int escritos = 0;
    for (int i = 0; i < nomes.size(); ++i) {
        const QString n = nomes[i].toLower().remove(QStringLiteral(".dcm"));
        if (n.isEmpty() || !n.back().isDigit()) continue;
        // The files were named on a file system that ignores case: "IM0001.DCM"
        // is "im0001.dcm". A file with no ".dcm" at all (names of a DICOMDIR
        // set) is copied from its own name.
        QString origem = ozra::plataforma::encontrarSemCaixa(QStringLiteral("%0/%1.dcm").arg(pasta, n));
        if (origem.isEmpty()) origem = QDir(pasta).filePath(nomes[i]);
        const QString destino = QStringLiteral("%0/%1 %2.dcm").arg(alvo, QLatin1String(kNomePacienteAnonimo)).arg(i);
        if (anonimizarDicom(origem, destino))
            ++escritos;
        else
            gravarLog(QStringLiteral("[DICOM] Copia anonima nao gravada: %1").arg(origem));
    }
    // Files that qualified but none of which could be copied are no export
    // either: the folder would be reported with nothing in it.
    if (escritos == 0) {
        avisoTraduzido(textoIdioma(QStringLiteral("Nenhum dicom encontrado"), QStringLiteral("No dicom found!")),
                       QStringLiteral("ltr.nenhumdicom"), QString());
        return 0;
    }
    return 1;
}
