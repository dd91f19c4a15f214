#pragma once
// The welcome page's patient search: the case folders below a folder tree
// and their rows (code, name, referring doctor, exam date, folder).
//
// The walk lists hidden and system folders too, in name order ignoring
// case, and follows no links (a link to a parent would never end, and a
// link out of the tree would list what is not in it). A sub-folder named
// exactly "bk" is skipped with everything below it; the rows of folders
// below a "BK" (any other case) are dropped afterwards by the "/bk/" rule.
// DICOM headers are read by the DICOM guard's child, all in one call.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

/// Appends "<representative file>;<folder>" for every folder below `pasta`
/// (a path ending in "/") that directly holds a ".cef" or ".dcm" file (any
/// case); the representative is the first such name ignoring case.
void procurarCasosPasta(const QString& pasta, QStringList& lista);

/// The folder a combo entry searches: the DICOM folder's sub-folder of that
/// name, the entry itself when it is an existing folder (not "/"), the old
/// drive folders "d:/dicom/" and "c:/dicom/" mapped under the base folder;
/// always ending in "/".
QString raizPesquisaPacientes(const QString& entrada);

struct LinhaPacientePesquisa {
    QString codigo;
    QString nome;
    QString indicacao;
    QDate data;
    QString pasta;
};

/// The rows of the case folders below `raiz`, sorted by the representative
/// file's name and then the folder (ignoring case), with the "/bk/" rule
/// and the name filter (ignoring case; empty keeps all) applied. A case
/// file or DICOM file that does not read gives the folder as the name.
QVector<LinhaPacientePesquisa> pesquisarCasosPacientes(const QString& raiz, const QString& filtro);
