#pragma once
// The command line of the report program "OzraReport", which the viewer
// starts when the settings choose the external report program:
//
//   OzraReport <action> <folder> [<report>] [<count>]
//
// <action> is a word of the report action dispatcher (ReportEditorRequest),
// compared in any letter case; <folder> is the study's source folder, whose
// case folder becomes the patient folder: "<folder>_imagens" when that
// folder exists (its name in any letter case), else <folder> itself;
// <report> names the report or template (a stem, ".rel", ".rel.xml",
// ".xml" or a preview picture); <count> is a whole number of at least 1
// (the viewer's copies or group flag), carried in the request.
//
// The line becomes a request without host or hooks, as the slide editor's:
// no parent window, no data store, no study, no hooks. A line that cannot
// be run is refused with a message that says why, in the interface
// language: fewer than two arguments, more than four, an empty or unknown
// action, a folder that exists in neither form, a report missing for an
// action that works on one, a count that is not a whole number of at least
// 1. Nothing of the line changes what runs beyond the request it fills.

#include "reports/ReportEditorRequest.h"

#include <QString>
#include <QStringList>

struct LinhaComandoRelatorio {
    /// The request to run; meaningful only when `erro` is empty.
    ReportEditorRequest pedido;
    /// Why the line is refused; empty when it is valid.
    QString erro;
    /// The action opens a window: the program runs until its last window
    /// closes. A one-shot action (an export, printing) ends the program.
    bool janela = false;
};

/// The request of the program's arguments (without the program's own name).
LinhaComandoRelatorio lerLinhaComandoRelatorio(const QStringList& argumentos);

/// The case folder of a study's source folder: "<pasta>_imagens" when that
/// is a folder (found in any letter case), else `pasta`; a trailing "/" is
/// dropped first.
QString pastaCasoRelatorio(const QString& pasta);

/// True for the actions that open a report editor window ("criar",
/// "editar", "visualizar", "pivex", "gerardocumento",
/// "abrirmodelosdocumento"), in any letter case.
bool ehAcaoJanelaRelatorio(const QString& acao);
