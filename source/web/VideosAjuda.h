#pragma once
// The help-video list of the Help menu: "<program>Videos.json" (interface
// language starting with "pt") or "<program>Videosen.json" (any other) in
// the data folder, <program> being the settings object's product name. A
// JSON array of objects with the string members "nome" (the title) and
// "link" (the video's address); a missing or malformed file, or an entry
// that is not an object, gives no entries.
//
// When the file is missing it is fetched first from the download service
// ("install/getfile.aspx" with app = the program name in lower case and
// f = "/" + the file name + ".deploy", the "/" sent as "%2F"), through a
// blocking download (DownloadArquivo.h). No download service set: nothing
// is asked. The settings are read, so on their thread.

#include <QList>
#include <QString>
#include <QUrl>

struct VideoAjuda {
    QString nome;
    QString link;
};

/// The file of the interface language.
QString arquivoVideosAjuda();
/// Its entries, in file order, as the file lies in the data folder.
QList<VideoAjuda> listarVideosAjuda();
/// The entries of a list file's bytes, in file order: one for each element
/// of a JSON array that is an object, its "nome" and "link" (the empty text
/// where a member is missing or not a string). Anything but a JSON array
/// gives no entries. The link is not checked here: the window opens only
/// http(s) addresses.
QList<VideoAjuda> lerVideosAjuda(const QByteArray& bytes);
/// The address the list of the interface language is fetched from; invalid
/// without a download service.
QUrl enderecoVideosAjuda();
/// The list of the interface language, fetched first when the file is
/// missing.
QList<VideoAjuda> carregarVideosAjuda();
