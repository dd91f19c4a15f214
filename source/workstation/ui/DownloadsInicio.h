#pragma once
// The examples and courses downloads of the start pages (the legacy page's
// two "Download" buttons and the welcome page's): the data-package
// downloader brings the package in line with its manifest, and the user is
// told how it ended. Nothing is asked of a data service whose address is
// not set; "Download Concluído!" only follows a download that succeeded.
//
// UI thread; the downloads block it under a wait cursor (the course's with
// the downloader's progress dialog).

#include <QString>

class QObject;

enum class ResultadoDownloadInicio {
    Concluido,      ///< manifest refreshed and every needed file came
    Falhou,         ///< the manifest or a file could not be brought
    NaoConfigurado  ///< the data service's address is empty: nothing sent
};

/// The examples package ("exemplos", folder number 3) into the data
/// folder's "exemplos".
ResultadoDownloadInicio baixarPacoteExemplos();
/// The course `curso` ("cursos", folder number 3, the name as sub-folder,
/// unchanged) into the data folder's "cursos/<curso>"; `pai` is the window
/// the progress dialog is modal to. The name must not be empty.
ResultadoDownloadInicio baixarPacoteCurso(const QString& curso, QObject* pai);
/// Tells the user how a download ended, in a box titled "Download".
void avisarDownloadInicio(ResultadoDownloadInicio r);
