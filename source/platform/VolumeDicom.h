#pragma once
// A whole DICOM volume read by CGuardaDicom's child: what to read and what
// came back.
//
// The readers are those the program's open modes use; each runs in the
// child exactly as it would here, its voxels and geometry are handed over
// unchanged:
//   Vtk       VTK's DICOM reader: a folder (or a list, as a folder of just
//             those files) ordered by slice position, one file by its name;
//             the files' own scalar type, no rescale, no direction.
//   ItkSerie  ITK's series reader with GDCM's image I/O; the files ordered
//             and grouped by GDCM's series-name generator with series
//             details and the series date as restriction; 32-bit float with
//             the rescale applied.
//   ItkPasta  The same without the series details (the generator's default
//             settings): every file of the folder as one series.
//   Gdcm      GDCM's image reader on one file (also multi-frame): stored
//             values in the file's scalar type.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <atomic>

namespace ozra::plataforma {

enum class LeitorDicom { Vtk, ItkSerie, ItkPasta, Gdcm };

struct PedidoVolumeDicom {
    LeitorDicom leitor = LeitorDicom::Vtk;
    /// The files to read; or, when `pasta` is set, every file of that folder
    /// (not its subfolders).
    QStringList arquivos;
    QString pasta;
    /// The series identifier to read, as the ITK readers name series
    /// (VolumeDicom::series); empty reads the first.
    QString serie;
    /// Children reading shares of the files at once; 0 takes the guard's
    /// setting (CGuardaDicom::definirProcessosVolume).
    int processos = 0;
    /// When given, the read stops once it becomes true (another open
    /// replaced the one that asked, or the program ends): the children still
    /// reading voxels are stopped (the next call starts them again) and
    /// nothing is returned (`cancelado`). Read from the calling thread only.
    const std::atomic<bool>* cancelar = nullptr;
};

struct VolumeDicom {
    bool lido = false;
    /// The request's `cancelar` stopped the read.
    bool cancelado = false;
    /// Why nothing was read; empty when `lido`.
    QString motivo;
    /// The voxels, in memory shared with the child that wrote them (no copy
    /// was made); origin, spacing and direction as the reader gave them.
    vtkSmartPointer<vtkImageData> imagem;
    /// Patient name and study instance UID as the reader reports them.
    QByteArray nomePaciente;
    QByteArray uidEstudo;
    /// The series read, and every series the reader found among the files.
    QString serieLida;
    QStringList series;
    /// The files of each of `series`, in the reader's order (ITK's readers;
    /// empty for the others).
    QList<QStringList> arquivosSeries;
    /// The files read, in the reader's order.
    QStringList arquivosLidos;
    /// Files left out: unreadable, or they took the child down (named in the
    /// log with the reason).
    QStringList arquivosIgnorados;
    /// Those of `arquivosIgnorados` left out because the child ran out of
    /// time on them (it spun or stopped working): the caller tells the user,
    /// since the volume lacks them.
    QStringList arquivosDemorados;
};

}  // namespace ozra::plataforma
