#pragma once
// The main window's call-back interface, held by the study controller, the
// views, the interaction styles and the tools. Implemented by QUZ3dView
// alone; the settings object keeps the pointer (definirOuvinte).

#include <QString>

struct CAtor;

class IEventListener {
public:
    virtual ~IEventListener();

    /// Shows or hides the toolbar controls by the stored scheme: setting
    /// "Schema" names the scheme, setting "VW<scheme>" holds "id,flag"
    /// entries separated by ";" (flag "1" shows, anything else hides).
    virtual void atualizarControles() = 0;
    /// Warning box: the translation of key `controle` when the table has
    /// it, else `msg`; "%0" is replaced by `parametro1`.
    virtual void showMessage(const QString& msg, const QString& controle, const QString& parametro1) = 0;
    /// A line for the main window's log pane; `tipo` 0 is a plain message.
    /// Without a pane of its own the line goes to the program log.
    virtual void addLog(const QString& texto, int tipo);
    /// A scene element entered the study's element list (the elements
    /// panel lists it). Nothing by default.
    virtual void atorAdicionado(CAtor* ator);
    /// The 3D camera was placed anew (panels that follow it refresh).
    /// Nothing by default.
    virtual void atualizaCameraSolumbra();
    /// A capture was written to `arquivo`: it joins the patient gallery.
    /// Nothing by default.
    virtual void addGaleria(const QString& arquivo);

    // What the slice views tell the window; a window that does not listen
    // to one keeps the default, which does nothing.
    /// The slice positions changed: the slice scroll bars follow them.
    virtual void atualizaSBR();
    /// idPonto 0 with seq a point-definition index: that definition becomes
    /// the current point; another idPonto selects that point's row.
    virtual void PontoSelecionado(int idPonto, int seq);
    /// tipo 3: element `id` became the selection of the element list.
    virtual void objetoSelecionado(int tipo, int id);
    /// The window's action dispatcher (command names as the actions').
    virtual void menuController(const QString& comando, const QString& parametros);
    /// The panoramic pane is visible (false by default).
    /// The panoramic layout is visible. False by default.
    virtual bool isPanVisible();
};
