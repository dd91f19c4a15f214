#pragma once
// What the start page asks of the main window it leads into a study: the
// window's open operations and its warning. The main window installs an
// implementation over itself (mainwindow/ui/PaginaInicioJanela.h); a test
// hands a fake that records what the window is asked to open.
//
// Paths are the page's own (a file, a case folder or a DICOM folder), as
// the window's open slots take them.
//
// Threads: the user-interface thread only.

#include <QString>

class QWidget;

class IJanelaInicio {
public:
    virtual ~IJanelaInicio() = default;

    /// Opens a study from a volume file, a case folder or an image.
    virtual void abrirG(QString arq) = 0;
    /// The same, opening the path as the file type `tpExtensao` (3: DICOM).
    virtual void abrirG(QString arq, int tpExtensao) = 0;
    /// The window's open command named `ch` ("actionAbrir_DICOM_single_file").
    virtual void abrirPasta(QString ch) = 0;
    /// The same, closing `oquefechar` when the open goes on.
    virtual void abrirPastaBln(QString ch, QWidget* oquefechar) = 0;
    /// The window's warning: text, translation key, argument.
    virtual void showMessage(QString msg, QString controle, QString parametro1) = 0;
    /// The window's tray message: title, text, translation key.
    virtual void mensagemTrayIcon(QString titulo, QString mensagem, QString controle) = 0;
    /// Opens the cloud workstation window, on the open exam's appointment
    /// when `abrirAtendimentoDoExame`.
    virtual void abrirOzraCloud(bool abrirAtendimentoDoExame) = 0;
};
