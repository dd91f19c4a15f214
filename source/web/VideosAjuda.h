#pragma once
// The help-video list of the Help menu: "<program>Videos.json" (interface
// language starting with "pt") or "<program>Videosen.json" (any other) in
// the data folder, <program> being the settings object's product name. A
// JSON array of objects with the string members "nome" (the title) and
// "link" (the video's address). It is read as it lies in the data folder
// (the data package brings it); a missing or malformed file, or an entry
// that is not an object, gives no entries.

#include <QList>
#include <QString>

struct VideoAjuda {
    QString nome;
    QString link;
};

/// The file of the interface language.
QString arquivoVideosAjuda();
/// Its entries, in file order.
QList<VideoAjuda> listarVideosAjuda();
