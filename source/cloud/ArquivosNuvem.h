#pragma once
// An appointment's files in the cloud's storage: the storage list answer,
// the split of a folder's processed volumes by resolution, and where a
// file lands on this computer.
//
// The storage list is outside input: its links are only trusted when they
// begin with the storage service's own address (the setting
// "EnderecoArmazenamentoNuvem"), and every local path made from a link or a
// name stays inside the DICOM root, one safe name per component.

#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QString>
#include <QVector>

#include <array>

/// One file of the storage list.
struct SArquivoNuvem {
    QString nome;        ///< "Name"
    QString pasta;       ///< the answer's key the file was listed under
    qint64 tamanho = 0;  ///< "Size", truncated; 0 when not finite, negative or beyond any file
    QDateTime data;      ///< "Date" as ISO 8601 in UTC; invalid when it does not parse
    QString dataTexto;   ///< local "dd/MM/yyyy HH:mm", or the raw "Date"
    QString link;        ///< "Link"
};

/// The files of a storage list answer, folder by folder in key order and
/// in array order within a folder; nothing for anything but an object.
QVector<SArquivoNuvem> lerListaArquivosNuvem(const QJsonDocument& documento);
/// The same from the raw body (UTF-8 JSON read through the guarded reader).
QVector<SArquivoNuvem> lerListaArquivosNuvem(const QByteArray& corpo);

/// The resolution level of a file name: 1 Max ("-0.dfx", "-1.dfx"),
/// 2 Medium ("-2.dfx", "-3.dfx"), 3 Low ("-4.dfx", "-5.dfx"), else 0; any
/// case.
int nivelResolucao(const QString& nome);
/// The level's name in the user's language; empty for 0.
QString nomeResolucao(int nivel);
bool ehArquivoImagem(const QString& nome);

/// A folder's files split by resolution: the first file of each level
/// fills its slot, later ones of a filled level are dropped; level-0 files
/// go to `outros`.
struct SResolucoesArquivo {
    std::array<SArquivoNuvem, 3> variantes;
    std::array<bool, 3> presente{{false, false, false}};
    QVector<SArquivoNuvem> outros;
    bool algumaVariante() const { return presente[0] || presente[1] || presente[2]; }
};
SResolucoesArquivo separarResolucoes(const QVector<SArquivoNuvem>& arquivos);

QVector<SArquivoNuvem> filtrarArquivosPorPasta(const QVector<SArquivoNuvem>& arquivos, const QString& pasta);

/// "0 B", "1023 B", "1.5 KB", "1.5 MB": always a point, whatever the locale.
QString textoTamanhoArquivo(qint64 bytes);

/// The storage service's address: the setting "EnderecoArmazenamentoNuvem",
/// trimmed and without a trailing "/", allowed on the same terms as the
/// back end's (https, or http on a loopback host); else empty.
QString urlArmazenamentoNuvem();

/// The local path of a file below a root ("/<folder>/<name>...", percent
/// blanks made blanks, the uid and the "dcm"/"dfx" levels dropped). Empty
/// when the link does not begin with `armazenamento` + "/", or any
/// component is not one safe name (a "..", an empty or hostile one).
QString caminhoRelativoArquivoNuvem(const QString& link, const QString& uid, const QString& armazenamento);
QString caminhoRelativoArquivoNuvem(const QString& link, const QString& uid);

/// Where the file downloads to: `raiz` + the relative path, provided the
/// result stays inside `raiz` once its existing folders are resolved (no
/// link out); empty otherwise.
QString destinoArquivoNuvem(const SArquivoNuvem& arquivo, const QString& uid, const QString& raiz);

/// The file's local copy: in the folder the register knows for its cloud
/// folder (with the listed size), then under the configured DICOM folder
/// when it is another, then under `pastaDicomPadrao`; empty when none.
QString localizarArquivoLocal(const SArquivoNuvem& arquivo, const QString& uid,
                              const QHash<QString, QString>& pastaLocalArquivos);
