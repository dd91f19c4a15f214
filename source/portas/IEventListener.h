#pragma once
// The main window's call-back interface: through it the study controller,
// the slice and 3D views, their interaction styles, the drawing editor, the
// pane builders and a few tool windows notify or query the window. The study
// controller keeps the pointer as its `listener`; everybody else reaches it
// through the current study (or the settings object's `ouvinte`).
// Implemented by QUZ3dView alone.
//
// A pure interface whose operations stand in a fixed order: every caller is
// compiled against the order of the table of virtual functions, so a new
// operation goes at the end and none is ever moved. The destructor is
// declared after the operations so that the operations keep the first
// slots. An operation that the window does nothing for must still be
// callable. UI thread only; operations 3, 5, 6 and 19 may open modal
// dialogs and so re-enter the event loop.
//
// Pane numbers (`lado`) are named in app/Lados.h: 0 3D, 1 coronal,
// 2 sagittal, 3 axial, 4 panoramic, 8 cross-sections, 101, 103, 203 the
// extra slice panes. The codes of objetoAdicionado and objetoSelecionado
// are named in portas/CodigosEvento.h.

#include <QString>

struct CAtor;
struct CCrop;
struct CFases;
class CDescricao;
class CRegiao;
class vtkRenderWindow;

class IEventListener {
public:
    /// 0: an element was appended to the scene list; it joins the elements
    /// panel unless its type code is 16. A null element is ignored.
    virtual void atorAdicionado(CAtor* ator) = 0;
    /// 1: the landmark grid shows the instruction of the current landmark.
    virtual void PontoSelecionado(int idPonto, int seq) = 0;
    /// 2: tipo 2 an analysis report applied (id), 3 the element selection
    /// changed (id the element index, -2 none), 4 single-pane display of
    /// pane `id`.
    virtual void objetoSelecionado(int tipo, int id) = 0;
    /// 3: a diagnostic, shown only while the system log is switched on. The
    /// text stays the caller's.
    virtual void empilhaLog(QString* msg) = 0;
    /// 4: one line for the assessments panel's log box.
    virtual void addLog(QString msg, int tipo) = 0;
    /// 5: a calibration (tool 9, length in mm) or an angulation (tool 10,
    /// degrees) measured on the selected element.
    virtual void solicitaCalibragem(double valor) = 0;
    /// 6: warning box: the translation of key `controle` (else `msg`) with
    /// "%0" replaced by `parametro1`.
    virtual void showMessage(QString msg, QString controle, QString parametro1) = 0;
    /// 7: a balloon message on the tray icon.
    virtual void mensagemTrayIcon(QString titulo, QString mensagem, QString controle) = 0;
    /// 8: a saved view state's display (0 the expanded pane, 1 coronal,
    /// 26 the TMJ pane, 27 the four main panes).
    virtual void setVisualizacao(int tipo) = 0;
    /// 9: a phase of the planning tree was chosen.
    virtual void ativaPosicaoGUI(CFases* fase) = 0;
    /// 10: event codes of the study and the drawing editor (5 to 10).
    virtual void objetoAdicionado(int tipo, int id) = 0;
    /// 11: the context menu of pane `lado` at the cursor.
    virtual void contextMenuVTK(int lado) = 0;
    /// 12: a capture written to `nomeArq` joins the patient gallery.
    virtual void addGaleria(QString nomeArq) = 0;
    /// 13: captures pane `tipo` and plays the shutter sound.
    virtual void salvarImagemAtual(int tipo) = 0;
    /// 14-16: whether the panoramic, 3D and cross-section panes are visible.
    virtual bool isPanVisible() = 0;
    virtual bool is3dVisible() = 0;
    virtual bool isCortesVisible() = 0;
    /// 17: a mouse cursor by code on the window and on the widget of the
    /// slice view whose render window is `janelaCorte` (null: the 3D pane).
    /// The port names the view by its window, the study's slice views being
    /// above it.
    virtual void setCursorCorte(int tipo, vtkRenderWindow* janelaCorte) = 0;
    /// 18: the same for the slice-view set's current view.
    virtual void setCursorCorte(int tipo) = 0;
    /// 19: asks a colour for the volume's surface.
    virtual void trocaCorHistograma() = 0;
    /// 20: nothing in the window.
    virtual void disparaAcao(int acao) = 0;
    /// 21: the panoramic reconstruction of the current phase's arch curve.
    virtual void novoExibirPan(int tipo) = 0;
    /// 22: the canal and curve elements redrawn on the fast panoramic.
    virtual void atualizarCanaisFastPan() = 0;
    /// 23: a double click in the view of pane `janela`.
    virtual void duploClick(int janela) = 0;
    /// 24: the slice scroll bars follow the slice positions.
    virtual void atualizaSBR() = 0;
    /// 25: nothing in the window.
    virtual void alternaTipoFiltro(int tipo) = 0;
    /// 26: the 2D filter dialog's window and level follow the study.
    virtual void atualizaWL() = 0;
    /// 27: the oblique controls follow an MPR angulation drag.
    virtual void notificarMouseMoveAngulacaoMPR() = 0;
    /// 28: a pinned pane's container goes back into its splitter row.
    virtual void setContainer(int lado) = 0;
    /// 29: opens the study file `arq`.
    virtual void reabrir(const char* arq) = 0;
    /// 30: closes the study's progress dialog.
    virtual void fechaProgresso() = 0;
    /// 31: 0 "centre on the current point", 1 "apply the plane
    /// automatically"; other options false.
    virtual bool getOption(int opt) = 0;
    /// 32: presses the MPR tracking button.
    virtual void ligarRastreamento() = 0;
    /// 33: tool buttons, panels and pane controls follow the study, the
    /// current tool and the toolbar schema.
    virtual void atualizarControles() = 0;
    /// 34: arranges the panes for a layout pattern.
    virtual void setDisposicao(int padraoJanela) = 0;
    /// 35: arms the finding drawing tool for a description and region.
    virtual void setFerramentaDescricao(CDescricao* desc, CRegiao* reg) = 0;
    /// 36-38: nothing in the window.
    virtual void atualizaCameraSolumbra() = 0;
    virtual void atualizaDatasetSolumbra() = 0;
    virtual void atualizaCropSolumbra(CCrop* crop) = 0;
    /// 39: false: the angulation is applied while dragging, not on release.
    virtual bool isMprAngleOnReleaseEnabled() = 0;
    /// 40: the command `ch` through the action dispatcher.
    virtual void menuController(QString ch, QString parametros) = 0;
    /// 41: a key of the views' styles; only (77, 99) does something.
    virtual void teclaVTK(int tecla, int tipo) = 0;
    /// 42: the canal widget follows the visibility of element `actorIndex`.
    virtual void syncMandibularCanalDisplayFromActor(int actorIndex) = 0;
    /// 43: a turn of the slice guides ended: the angulation window shows the
    /// three main slice views' angles again.
    virtual void atualizaFrmAngulacao() = 0;
    /// 44: whether the pane that `janela` draws is shown, or would be once
    /// the window shows (a pane hidden by the layout, or by its container,
    /// is not). A render window of no pane of the window counts as shown.
    /// The slice views skip the renders of a pane not shown and draw it when
    /// it shows.
    virtual bool isJanelaVisivel(vtkRenderWindow* janela) = 0;

    virtual ~IEventListener();
};
