#pragma once
// The one way the program reaches GDCM with a DICOM file from outside.
//
// GDCM as Debian ships it is built with assertions on: some malformed files
// abort the whole process and some make it allocate gigabytes. A study folder
// of a clinic holds stray and damaged files every day, so files from outside
// (folders, archives, PACS) are never parsed in the program's own process.
// The guard hands them to its child program ozra_dicom_sonda, which parses
// each with GDCM's reader (up to the pixel data) under an address-space
// limit, and answers per file whether it parsed, with the header elements
// that were asked for (dictionary name and value text, from GDCM's string
// conversion). The parent waits for each answer at most the time limit.
//
// A list of files costs one child start: the files go to it one after the
// other, and the child stays alive for later calls. When it dies on a file
// (an abort, a signal, the time limit), that file is reported unreadable,
// the child is started again and the list goes on after it. Every file that
// is not read is named in the log (platform/LogPlataforma.h) with the
// reason; nothing else is written or moved here.
//
// The child is looked for beside the executable, unless a path was set with
// definirCaminhoSonda (tests and benchmarks do that). Without it every file
// is reported unreadable.
//
// Thread-safe: calls on one guard take their turn.

#include "platform/CabecalhoDicom.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

namespace ozra::plataforma {

class CGuardaDicom {
public:
    CGuardaDicom();
    ~CGuardaDicom();
    CGuardaDicom(const CGuardaDicom&) = delete;
    CGuardaDicom& operator=(const CGuardaDicom&) = delete;

    /// The headers of `arquivos`, one result per file in the same order.
    /// `tags` empty asks for every element of the main data set (the file
    /// meta information, group 0002, is left out); otherwise only those of
    /// the tags that the file holds are returned.
    QVector<CabecalhoDicom> lerCabecalhos(const QStringList& arquivos, const QVector<TagDicom>& tags = {});
    CabecalhoDicom lerCabecalho(const QString& arquivo, const QVector<TagDicom>& tags = {});

    /// The child's address-space limit in MiB (default 1024); applies from
    /// the next start of the child.
    void definirLimiteMemoriaMb(int mb);
    /// How long one file may take, in milliseconds (default 10000); the
    /// child's start has the same allowance.
    void definirLimiteTempoMs(int ms);
    /// How many times this guard started its child.
    int processosIniciados() const;

    /// The guard the program shares; its child ends with the process.
    static CGuardaDicom& compartilhada();

    /// The child program to run; empty goes back to the one beside the
    /// executable.
    static void definirCaminhoSonda(const QString& caminho);
    static QString caminhoSonda();

private:
    struct Privado;
    std::unique_ptr<Privado> d;
};

}  // namespace ozra::plataforma
