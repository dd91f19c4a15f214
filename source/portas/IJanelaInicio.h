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

#include <QCoreApplication>
#include <QString>

class IJanelaPrincipal;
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
    /// Ends the program with `codigo` through the window's close road, so an
    /// unsaved study is asked about first; false when the user kept the
    /// window open. Without a window to close, the loop simply ends.
    virtual bool encerrarPrograma(int codigo) {
        QCoreApplication::exit(codigo);
        return true;
    }
    /// The window's "Salvar como DICOM Multi-Files" of the open study's
    /// first element; nothing without a window or a study.
    virtual void salvarComoDicomMultiArquivos() {}
    /// The window's unpacking of a downloaded case archive: the path of the
    /// case it holds, or an empty text when it was refused or failed.
    virtual QString descompactaEzip(QString arquivo) {
        (void)arquivo;
        return QString();
    }
    /// Adds a downloaded picture to the window's gallery.
    virtual void addGaleria(QString arquivo) { (void)arquivo; }
    /// The window as the work-order list's main window; null without one.
    virtual IJanelaPrincipal* janelaPrincipal() { return nullptr; }
    /// Opens the cloud workstation window, on the open exam's appointment
    /// when `abrirAtendimentoDoExame`.
    virtual void abrirOzraCloud(bool abrirAtendimentoDoExame) = 0;
};
