/*
 * Answers both questions from text alone: the folder comes from the settings' mapping of a fixed
 * path, the volume test from suffixes.
 */
#include "cloud/PastasNuvem.h"

#include "app/CConfiguracaoGlobal.h"

QString pastaDicomPadrao() {
    return configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/DICOM"));
}

bool contemVolumeProcessado(const QStringList& arquivos) {
    for (const QString& a : arquivos)
        if (a.endsWith(QLatin1String(".dquz"), Qt::CaseInsensitive) ||
            a.endsWith(QLatin1String(".dfx"), Qt::CaseInsensitive))
            return true;
    return false;
}
