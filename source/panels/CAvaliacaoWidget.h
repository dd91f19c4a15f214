#pragma once
// The assessments and camera videos panel of the "Aval." tab
// ("widAvaliacao"), created by the main window's form with its tab page as
// parent.
//
// Tab "Lista" (`tabRelatorio`): the assessment definitions of the data
// folder ("Relatorios/", one record file each, plus "Nenhum" with id -1)
// sorted by their order number, an incremental search, the button that
// clears the study's assessment, the context actions (edit, planes, STL
// export, reload) and the log box of program messages. A double click
// applies the row's assessment to the open study (signalSelecionaAvaliacaoId).
//
// Tab "Vídeos" (`tabVideo`): the camera-video scripts of the data folder
// ("GravaVideo/<id>.gvd", one JSON record each) and the form that edits
// one (id, assessment, name, start and end angles, axis, time, pane,
// complement). The four script buttons act on the mouse press. "Gerar
// Vídeos" asks the window to record every script (signalGerarVideos(true));
// a double click on a script replays only that one, without recording,
// when a study with its 3D view is open (signalGerarVideos(false)).
//
// The panel reaches the window only through its six signals and the two
// call-backs below; it computes nothing of the videos itself. Both table
// models are built fresh from the record files at every load (the old one
// is released), so edits made elsewhere appear after the next load. Texts
// made of a Portuguese and an English part joined by "||" are split by the
// form's translation. UI thread only.

#include <QModelIndex>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class CBuildPST;
class CGravaVideo;
class CGravaVideoPST;
class CRelatoriosPST;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTextEdit;
class vtkRenderWindow;

class CAvaliacaoWidget : public QWidget {
    Q_OBJECT
public:
    /// Builds the form and its connections; loads nothing.
    explicit CAvaliacaoWidget(QWidget* parent = nullptr);
    ~CAvaliacaoWidget() override;

    /// A fresh assessment model (by order number) on `grdAvaliacao`; the
    /// assessment combo of the script form refilled in the same order (text
    /// the name, user-role data the id); then a fresh script model.
    void carregarAvaliacoes();
    /// A fresh script model on `grdVideos`, its columns sized.
    void carregarVideos();
    /// The message and a line break as a new paragraph of the log box.
    void adicionarLog(const QString& linha);
    /// Empties the log box.
    void limparLog();
    /// The lines of the log box, in order (blank lines left out).
    QStringList log() const;
    /// The id (first column) of the current assessment row; 0 for none.
    int avaliacaoSelecionada() const;
    /// The id of the current script row; 0 for none or without a model.
    int videoSelecionado() const;
    /// Fills the script form from the record; null does nothing.
    void mostrarVideo(const CGravaVideo* video);
    /// A new record read from the script form (the caller owns it).
    CGravaVideo* lerVideo() const;
    /// Shows and enables, or hides and disables, "Gerar Vídeos".
    void mostrarGerarVideos(bool mostrar);

    /// What the double-click replay needs of the window: the open study's
    /// 3D render window (null without one) and the window's data store
    /// (null without one). Empty call-backs answer null.
    void setJanela3d(std::function<vtkRenderWindow*()> f) { m_janela3d = std::move(f); }
    void setDadosEstudo(std::function<CBuildPST*()> f) { m_dados = std::move(f); }

    /// The models on the two tables (owned by the panel; replaced at each
    /// load).
    CRelatoriosPST* modeloAvaliacoes() const { return m_modeloAvaliacoes; }
    CGravaVideoPST* modeloVideos() const { return m_modeloVideos; }

signals:
    void signalSelecionaAvaliacao(QModelIndex index);
    /// An assessment chosen by its record id (-1: "Nenhum").
    void signalSelecionaAvaliacaoId(int id);
    void signalEditarRelatorio();
    void signalRemoverAvaliacao();
    /// A command of the context menu for the window's dispatcher.
    void signalMenuController(QString objectName, QString parametros);
    /// Record every script (true) or replay the narrowed list (false).
    void signalGerarVideos(bool gravar);

public slots:
    void onContextMenuAvaliacao(QPoint pt);
    void onPesquisarAvaliacaoTextChanged(QString texto);
    void onVideoNovo();
    void onVideoSalvar();
    void onVideoExcluir();
    void onVideoGerar();
    void onVideoClicked(QModelIndex index);
    void onVideoDoubleClicked(QModelIndex index);
    void onAvaliacaoSelecionar(QString text);
    void onAvaliacaoDoubleClicked(QModelIndex index);

private:
    struct Formulario;
    std::unique_ptr<Formulario> ui;
    CRelatoriosPST* m_modeloAvaliacoes = nullptr;
    CGravaVideoPST* m_modeloVideos = nullptr;
    std::function<vtkRenderWindow*()> m_janela3d;
    std::function<CBuildPST*()> m_dados;
};
