/*
 * Finds the DICOM series in a folder by the series UID in each file's header, and can move the
 * files of other series into subfolders. Listing and separating both take their names from
 * listarArquivosDicom and read the headers in one batch through the shared guard, asking for few
 * tags. Both depend on the order of the files: listing compares each UID with the one before it,
 * and separating takes the first UID found as the series that stays.
 */
#include "stores/SeriesDicom.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "platform/CGuardaDicom.h"
#include "platform/NomesSeguros.h"
#include "stores/ResumoDicom.h"
#include "stores/ValorDicom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

using ozra::plataforma::CabecalhoDicom;
using ozra::plataforma::CGuardaDicom;
using ozra::plataforma::TagDicom;

namespace {

const TagDicom kSerie{0x0020, 0x000E};

// A header without the tag gives an empty text and leaves `nome` as the caller set it.
QString textoSerie(const CabecalhoDicom& c, QString* nome = nullptr) {
    const auto* e = c.buscar(kSerie.grupo, kSerie.elemento);
    if (!e) return {};
    if (nome) *nome = QString::fromUtf8(e->nome);
    return textoDicomWindows1252(valorExibicaoDicom(e->grupo, e->elemento, e->valor));
}

/// "f-" and the UID with every character outside a safe set replaced.
QString pastaDaSerie(const QString& uid) {
    // Replacing the other characters keeps the UID to a single folder name: "1.2/3" becomes
    // "f-1.2_3", not a path with two levels.
    QString r = QStringLiteral("f-");
    for (QChar c : uid) {
        const ushort u = c.unicode();
        const bool seguro = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '.' ||
                            u == '-' || u == '_';
        r += seguro ? c : QLatin1Char('_');
    }
    return r;
}

bool nomeSlxSly(const QString& nome) {
    const QString n = nome.toLower();
    return n.startsWith(QLatin1String("slx")) || n.startsWith(QLatin1String("sly"));
}

}  // namespace

ResumoDicom listarSeriesDicom(const QString& pasta, bool amostrar) {
    return listarSeriesDicom(pasta, listarArquivosDicom(pasta), amostrar, {}, nullptr);
}

ResumoDicom listarSeriesDicom(const QString& pasta, const QStringList& arquivos, bool amostrar,
                              const QVector<TagDicom>& tags, CabecalhoDicom* primeiro) {
    const int n = arquivos.size();
    // Sampling takes about a tenth as the step: 95 files give step 9 and visit indexes 0, 9, ...
    // 90, which is 11 files. Below 20 files the step is 1 and all are read. A series lying wholly
    // between two visited files is missed.
    const int passo = amostrar ? qMax(1, n / 10) : 1;
    QStringList visitados;
    const QDir dir(pasta);
    for (int i = 0; i < n; i += passo) visitados << dir.filePath(arquivos[i]);
    QVector<TagDicom> lidas{kSerie};
    // The series tag is already in the list, so a caller that also asks for it does not add it
    // twice.
    for (const TagDicom& t : tags)
        if (t.grupo != kSerie.grupo || t.elemento != kSerie.elemento) lidas << t;
    const QVector<CabecalhoDicom> cabecalhos = CGuardaDicom::compartilhada().lerCabecalhos(visitados, lidas);
    // value(0) gives a default header when there were no files. The header may also be one that
    // could not be read, so the caller must check `lido`.
    if (primeiro) *primeiro = cabecalhos.value(0);
    ResumoDicom r;
    QString ultimo;
    for (const CabecalhoDicom& c : cabecalhos) {
        if (!c.lido) continue;
        QString nomeTag;
        const QString uid = textoSerie(c, &nomeTag);
        // Only neighbours are compared: UIDs A, A, B, A give three entries. `ultimo` starts empty,
        // so files without a UID at the start add none.
        if (uid == ultimo) continue;
        r.push_back(ElementoDicom{nomeTag, QFileInfo(c.caminho).fileName(), uid});
        ultimo = uid;
    }
    return r;
}

void separarSeries(const QString& pasta) {
    const QStringList arquivos = listarArquivosDicom(pasta);
    if (arquivos.isEmpty()) return;
    const QDir dir(pasta);
    QStringList aLer;
    for (const QString& nome : arquivos)
        if (!nomeSlxSly(nome)) aLer << dir.filePath(nome);
    // Holds headers for the names that are not slx/sly, in their order, so its indexes do not
    // match those of `arquivos`.
    const QVector<CabecalhoDicom> cabecalhos = CGuardaDicom::compartilhada().lerCabecalhos(aLer, {kSerie});

    QString referencia;
    int lido = 0;
    for (const QString& nome : arquivos) {
        QString destino;
        if (nomeSlxSly(nome)) {
            // The first three letters keep their case: "SLX001" goes to "f-SLX".
            destino = QStringLiteral("f-") + nome.left(3);
        } else {
            // `lido` advances only in this branch, and before the check for an unreadable file,
            // which keeps names and headers paired. For "slx1", "a", "b", header 0 belongs to "a".
            const CabecalhoDicom& c = cabecalhos[lido++];
            if (!c.lido) continue;
            const QString uid = textoSerie(c);
            // The first UID that is not empty becomes the reference, and its files stay where they
            // are.
            if (referencia.isEmpty()) referencia = uid;
            if (uid == referencia) continue;
            destino = pastaDaSerie(uid);
        }
        const QString alvo = dir.filePath(destino);
        // The target must stay inside the folder, also through links.
        if (!ozra::plataforma::caminhoDentroDe(pasta, alvo)) {
            gravarLog(
                QStringLiteral("[DICOM] %1 nao movido: destino fora da pasta (%2)").arg(dir.filePath(nome), alvo));
            continue;
        }
        CConfiguracaoGlobal::criarPasta(alvo);
        // Checked again now that the folder should exist: creation may have failed, or the name
        // may be a link leading elsewhere. The file then stays in place.
        if (!QFileInfo(alvo).isDir() || !ozra::plataforma::caminhoDentroDe(pasta, alvo)) continue;
        // QFile::rename refuses an existing target: nothing is overwritten.
        QFile::rename(dir.filePath(nome), QDir(alvo).filePath(nome));
    }
}
