/*
 * Turns a folder of DICOM slices into plainly rewritten files and, on request, into a saved
 * volume, and separately writes the volume of an already loaded study into its case folder. The
 * folder path runs in two stages: a loop rewrites the files one by one through the shared guard,
 * then the target folder is read back as a single image and exported. The second stage depends on
 * the first, because it reads the rewritten files and not the source. A file that fails in the
 * loop is logged and counted, while a failure to read or save the volume ends the call through one
 * helper that fills the error text and logs it.
 */
#include "volume/ImportacaoDicom.h"

#include "app/Log.h"
#include "app/Traducao.h"
#include "platform/CGuardaDicom.h"
#include "stores/ListagemPastas.h"
#include "stores/ResumoDicom.h"
#include "volume/AberturaDicom.h"
#include "volume/ArquivosVolume.h"
#include "volume/CVolumeCTR.h"
#include "volume/ReferencialPaciente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>

#include <vtkImageData.h>
#include <vtkPointData.h>

using ozra::plataforma::CGuardaDicom;

bool corrigirArquivoDicom(const QString& origem, const QString& destino) {
    QString motivo;
    if (CGuardaDicom::compartilhada().converterSemCompressao(origem, destino, &motivo)) return false;
    gravarLog(QStringLiteral("DICOM file not converted: %1 (%2)").arg(origem, motivo));
    return true;
}

namespace {

/// The name a file is rewritten under, without ".dcm": lower case, every
/// ".dcm" removed.
QString nomeReescrito(const QString& nome) {
    // Lowering the case first lets the removal catch ".DCM" too: "IM001.DCM" and "im001" both give
    // "im001".
    QString base = nome.toLower();
    base.remove(QStringLiteral(".dcm"));
    return base;
}

/// True when backup holds the original of a file rewritten as `base`.
bool guardadoNoBackup(const QStringList& backup, const QString& base) {
    // Compares reduced names, not literal ones, so a backup "IM001" is recognised when the folder
    // now holds "im001.dcm".
    for (const QString& b : backup)
        if (nomeReescrito(b) == base) return true;
    return false;
}

// An image can have dimensions and still no scalars, so each level is tested before the next is
// used; null counts as empty.
bool temVoxels(vtkImageData* imagem) {
    return imagem && imagem->GetPointData() && imagem->GetPointData()->GetScalars() && imagem->GetNumberOfPoints() > 0;
}

// Returns false in every case, so callers can set the reason, log it and leave in one return
// statement.
bool falhar(QString* erro, const QString& motivo) {
    if (erro) *erro = motivo;
    gravarLog(QStringLiteral("DICOM import failed: %1").arg(motivo));
    return false;
}

}  // namespace

bool salvarVolumeInterno(const QString& origem, const QString& destinoDado, int nivel, bool salvar, bool completo,
                         QProgressDialog* progresso, QString* erro, ContagemImportacao* contagem) {
    if (erro) erro->clear();
    ContagemImportacao soma;
    const QString destino = destinoDado.isEmpty() ? origem : destinoDado;
    const bool noLugar = origem == destino;
    // The list is taken before anything is written, so files created by the loop are not visited
    // as new input.
    const QStringList arquivos = listarArquivos(origem, QStringLiteral("*"));
    const QString pastaBackup = destino + QStringLiteral("/backup");
    QStringList backup = listarArquivos(pastaBackup, QStringLiteral("*"));
    const int total = int(arquivos.size());
    for (int i = 0; i < total; ++i) {
        const QString& nome = arquivos.at(i);
        // DICOMDIR, notes and the like keep their names: only numbered files.
        const QString base = nomeReescrito(nome);
        // The empty test must come first: a file named just ".dcm" reduces to nothing and has no
        // last character to look at.
        if (base.isEmpty() || !base.at(base.size() - 1).isDigit()) continue;
        const QString reescrito = QStringLiteral("%1/%2.dcm").arg(destino, base);
        QString entrada = QStringLiteral("%1/%2").arg(origem, nome);
        if (noLugar) {
            QDir().mkpath(pastaBackup);
            // On a first run "IM001" moves to backup and is read from there to write "im001.dcm";
            // on a second run "im001.dcm" matches that backup and stays both input and output.
            if (!guardadoNoBackup(backup, base)) {
                const QString guardado = QStringLiteral("%1/%2").arg(pastaBackup, nome);
                // Qt's rename does not overwrite an existing file, so an original already in
                // backup under this name survives and the move counts as a failure.
                if (!QFile::rename(entrada, guardado)) {
                    // Not kept, so not touched.
                    gravarLog(QStringLiteral("DICOM file not moved to backup, left as it is: %1").arg(entrada));
                    ++soma.falhas;
                    continue;
                }
                // Keeps the list in step with the disk, since it was read only once before the
                // loop.
                backup << nome;
                entrada = guardado;
            }
            // Otherwise backup keeps the original of an earlier conversion:
            // the file is rewritten from itself.
        } else {
            QDir().mkpath(destino);
        }
        // True means failure here, the reverse of the guard's own result.
        if (corrigirArquivoDicom(entrada, reescrito))
            ++soma.falhas;
        else
            ++soma.reescritos;
        // i * 100 / total: i / (total / 100) would pass 100 for 200 files
        // and more, where the dialog resets itself.
        if (progresso && total >= 100) progresso->setValue(int(qint64(i) * 100 / total));
    }
    // Handed over before the volume stage, so the caller has the counts even when that stage
    // fails.
    if (contagem) *contagem = soma;
    // Rewrite failures do not change this result; they show only in the counts and the log.
    if (!salvar) return true;

    if (progresso) {
        progresso->setLabelText(textoIdioma(QStringLiteral("Salvando DQUZ"), QStringLiteral("Saving DQUZ")));
        progresso->setValue(1);
    }
    ozra::plataforma::PedidoVolumeDicom pedido;
    pedido.leitor = ozra::plataforma::LeitorDicom::Vtk;
    pedido.pasta = destino;
    const ozra::plataforma::VolumeDicom lido = CGuardaDicom::compartilhada().lerVolume(pedido);
    if (!lido.lido || !temVoxels(lido.imagem))
        return falhar(erro, QStringLiteral("no DICOM volume could be read from %1: %2").arg(destino, lido.motivo));
    avisarArquivosDemorados(lido);
    const QString imagens = destino + QStringLiteral("_Imagens");
    if (!QDir().mkpath(imagens)) return falhar(erro, QStringLiteral("could not create %1").arg(imagens));
    QString motivo;
    // Level 0 writes only the full volume; level 2 writes only the compressed one, or both when
    // `completo` is set.
    if ((completo || nivel == 0) &&
        !ozra::volume::salvarVolumeArquivo(imagens + QStringLiteral("/Volume.dquz"), lido.imagem, 0, &motivo))
        return falhar(erro, motivo);
    if (nivel > 0 &&
        !ozra::volume::salvarVolumeArquivo(imagens + QStringLiteral("/VolumeComp.dquz"), lido.imagem, nivel, &motivo))
        return falhar(erro, motivo);
    // A missing summary fails the import, whereas the patient's frame below is only logged when it
    // cannot be recorded.
    if (!exportarDicomInfoPasta(imagens + QStringLiteral("/Dicom.xml"), destino))
        return falhar(erro, QStringLiteral("the DICOM summary of %1 could not be written").arg(destino));
    // Where the volume lies in the patient, for the exports of the case.
    if (!ozra::volume::gravarReferencial(referencialLeitorVtk(lido.arquivosLidos, lido.imagem), imagens, &motivo))
        gravarLog(QStringLiteral("The patient's frame of %1 was not recorded: %2").arg(imagens, motivo));
    return true;
}

bool gravarVolumeCaso(CVolumeCTR& estudo, QString* erro) {
    if (erro) erro->clear();
    // A borrowed pointer: the study keeps ownership. The fallback may itself be null or empty,
    // hence the second test below.
    vtkImageData* imagem = temVoxels(estudo.imagem2) ? estudo.imagem2.Get() : estudo.imagemBruta.Get();
    if (!temVoxels(imagem)) return falhar(erro, QStringLiteral("the study holds no volume to write"));
    // mkpath also succeeds when the folder already exists, so saving a case again passes here.
    if (estudo.pastaCaso.isEmpty() || !QDir().mkpath(estudo.pastaCaso))
        return falhar(erro, QStringLiteral("could not create the case folder %1").arg(estudo.pastaCaso));
    const QDir caso(estudo.pastaCaso);
    QString motivo;
    if (!ozra::volume::salvarVolumeArquivo(caso.filePath(QStringLiteral("Volume.dquz")), imagem, 0, &motivo))
        return falhar(erro, motivo);
    if (!exportarDicomInfoPasta(caso.filePath(QStringLiteral("Dicom.xml")), estudo.pastaEstudo))
        gravarLog(QStringLiteral("DICOM summary not written beside the case volume: %1").arg(estudo.pastaCaso));
    // Where the volume lies in the patient, for the exports once the case
    // is opened again (the volume file knows only its own grid).
    if (!ozra::volume::gravarReferencial(estudo.eixosPaciente, estudo.pastaCaso, &motivo))
        gravarLog(QStringLiteral("The patient's frame of %1 was not recorded: %2").arg(estudo.pastaCaso, motivo));
    // Reached only once the volume file is written; a summary or frame that failed above does not
    // hold it back.
    estudo.naoConvertido = false;
    return true;
}
