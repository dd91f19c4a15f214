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
// the child is started again and the list goes on after it. A file on
// which the child died is first tried once more on a fresh child: a child
// kept between calls may have died while idle, just before the call. The
// guard remembers a file that killed or hung a child (by its path, size and
// modification time) for the rest of the process: later calls report it
// unreadable at once, without handing it to a child; a file changed since
// is tried again. Every file that is not read is named in the log
// (platform/LogPlataforma.h) with the reason; nothing else is written or
// moved here.
//
// Whole volumes (lerVolume) are read there too, by the reader the caller
// names (VolumeDicom.h): the child plans the read with that reader's own
// order and geometry, then one or more children read the files' voxels
// straight into one anonymous shared memory file, which the program's image
// then holds without a copy. Conversions to uncompressed files run there
// as well, and so are derived series (gravarSerie), from voxels handed to the
// child in shared memory. The program itself links neither GDCM nor ITK's
// GDCM reader or writer nor VTK's DICOM reader.
//
// The child is looked for beside the executable, unless a path was set with
// definirCaminhoSonda (tests and benchmarks do that). Without it every file
// is reported unreadable.
//
// Thread-safe: calls on one guard take their turn.

#include "platform/CabecalhoDicom.h"
#include "platform/SerieDicomDerivada.h"
#include "platform/VolumeDicom.h"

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
    /// the tags that the file holds are returned, tags of group 0002 (the
    /// transfer syntax (0002,0010) ...) from the file meta information.
    QVector<CabecalhoDicom> lerCabecalhos(const QStringList& arquivos, const QVector<TagDicom>& tags = {});
    CabecalhoDicom lerCabecalho(const QString& arquivo, const QVector<TagDicom>& tags = {});

    /// A whole volume read by the reader the request names (VolumeDicom.h).
    /// Every file's header is read first; files that cannot be read, or that
    /// take the child down twice while the voxels are read, are named in the
    /// log and left out, and the rest is read without them. Several children
    /// read shares of the files into one shared memory, which the image then
    /// holds without a copy. Not read (`motivo` says why) when no file is
    /// left or the reader refuses the series.
    VolumeDicom lerVolume(const PedidoVolumeDicom& pedido);
    /// Rewrites `origem` uncompressed into `destino` (little endian; explicit
    /// VR when the source's syntax is, implicit otherwise; the source's
    /// application entity titles (0002,0100) and (0002,0102) dropped; an
    /// empty gantry tilt (0018,1120) written as 0), written beside it and
    /// renamed into place; false with the reason (and `destino` untouched)
    /// when it cannot be read or written.
    bool converterSemCompressao(const QString& origem, const QString& destino, QString* motivo = nullptr);
    /// Copies the DICOM file `origem` to `destino` (replaced only when the
    /// copy is whole) by the basic de-identification profile
    /// (PerfilAnonimizacao.h), at every level of the data set: the name
    /// becomes `nomePaciente` (Latin-1), each attribute the profile names is
    /// removed, emptied or replaced, private attributes go, and each UID
    /// becomes "2.25." and a number made from the UID and `chave` (the same
    /// key gives the same new UID, so files copied with one key stay one
    /// series; the file meta information's instance UID follows the SOP
    /// Instance UID). Everything else, the voxels included, is copied as
    /// read. False, with the reason, when the file cannot be read or written
    /// or kills the child.
    bool anonimizar(const QString& origem, const QString& destino, const QString& nomePaciente,
                    QString* motivo = nullptr, const QByteArray& chave = QByteArray());
    /// Writes the derived series of `pedido` (SerieDicomDerivada.h) in the
    /// child: the voxels go to it in shared memory, the files are written
    /// under temporary names beside their targets and each is renamed into
    /// place when whole. Not written (`motivo` says why) when the writer
    /// fails or the child dies: the files already in place stay, the rest
    /// of an earlier series is not touched. The elements left out are
    /// named in the log. The time limit grows with the number of slices.
    ResultadoSerieDicom gravarSerie(const PedidoSerieDicom& pedido);
    /// Children reading a volume at once (by default one per processor, 2
    /// to 6); from the next read.
    void definirProcessosVolume(int n);

    /// The children's address-space limit in MiB while they parse headers
    /// (default 512; the libraries take about 100 MiB, a header a few at
    /// most): a hostile header that asks for gigabytes fails at once, and one
    /// that makes GDCM grow a buffer step by step fails before the time
    /// limit. Applies from their next start.
    void definirLimiteMemoriaMb(int mb);
    /// The limit while a child reads one file's voxels or converts a file
    /// (default 2048; never below the one above). A child writes a volume
    /// straight into the shared memory's pages without mapping them, so the
    /// volume does not count against it; what counts is the libraries (about
    /// 100 MiB) and one file's reader copies. The largest file is a
    /// multi-frame volume (512 x 512 x 500 int16, 250 MiB): GDCM holds its
    /// bytes and the decoded copy, ITK adds its float image (500 MiB), about
    /// 1.1 GiB in all, which 2 GiB holds with room to spare.
    void definirLimiteMemoriaVolumeMb(int mb);
    /// How long one file may take, in milliseconds (default 10000); the
    /// child's start has the same allowance. Past it on the clock the child
    /// goes on while it works (a loaded machine leaves it waiting for a
    /// processor): it is stopped once it used that much processor time
    /// again, or did no work for a quarter of it (50 ms to 1 s).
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
