#pragma once
// The workstation pages the welcome page opens over the viewer: patients
// (the local patient folders), cloud (the legacy sign-in and case list of
// the clinic servers and the cloud) and PACS (query and retrieve).
//
// Each page is a frameless, translucent, rounded dark window with a header
// (logo and version) by which it is dragged, a body and a footer with a
// close button. None carries logic of its own: each hosts a hidden legacy
// start page (`CfrmInicio`) as its back end, takes the controls of one of
// its tabs into the body and connects new buttons to its slots. The back
// end never shows; when it closes itself (after a PACS retrieve, an opened
// case) the page closes too, through a queued call, and is deleted.
//
// The pages reach the main window through the start pages' port
// (portas/IJanelaInicio.h), which the back end opens through.

#include <QMainWindow>
#include <QPoint>

#include <functional>

class BrilhoHover;
class CfrmInicio;
class IJanelaInicio;
class QColor;
class QFrame;
class QLabel;
class QPixmap;
class QPushButton;

class CfrmWorkstationBase : public QMainWindow {
    Q_OBJECT
public:
    explicit CfrmWorkstationBase(QWidget* pai = nullptr, IJanelaInicio* janela = nullptr);
    ~CfrmWorkstationBase() override;

    /// The hidden back end (null before a page hosts one).
    CfrmInicio* backend() const { return m_backend; }
    /// The back end's descendant widget of that name; null without one.
    QWidget* widgetBackend(const QString& nome) const;

public slots:
    void fechar();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

    /// Makes a new legacy start page, over the same main window, the hidden
    /// back end.
    void hospedarBackend();
    /// Makes the back end's tab page of that name current.
    void selecionarAbaBackend(const QString& nome);
    /// A footer (with the dataset labels when asked) with a close button.
    QFrame* criarRodape(bool comDataset, QWidget* pai);
    /// Replaces the base footer by one without dataset labels.
    void trocarRodape();
    void registrarEfeitoHover(QWidget* w, int blurInicio, int blurFim, const QColor& corInicio, const QColor& corFim);
    /// Redraws the body's background layer to the body's size.
    void atualizarFundo();
    /// A button of the body's action rows: no icon, the action look, the
    /// glow, clicks connected to `acao`.
    QPushButton* botaoAcao(const QString& texto, QWidget* pai, std::function<void()> acao);
    /// The rows' "Ok" (74 pixels wide), named `nome`.
    QPushButton* botaoOk(QWidget* pai, const char* nome, std::function<void()> acao);

    IJanelaInicio* m_janela = nullptr;
    QWidget* centralRoot = nullptr;
    QFrame* headerFrame = nullptr;
    QFrame* bodyFrame = nullptr;
    QFrame* footerFrame = nullptr;
    QLabel* lblLogo = nullptr;
    QLabel* lblVersao = nullptr;
    QLabel* lblDatasetTitulo = nullptr;
    QLabel* lblDatasetValor = nullptr;
    QPushButton* btnFechar = nullptr;

private:
    void montarJanela();
    void carregarLogo();

    /// The glow of the buttons; a child made before them.
    BrilhoHover* m_brilho = nullptr;
    CfrmInicio* m_backend = nullptr;
    bool m_arrastando = false;
    QPoint m_deslocamentoArrasto;
};

/// The background layer "workstationBackgroundLayer" of `w`: `cor` with
/// `imagem` over it at 0.56 opacity, scaled to the widget's size.
void aplicarFundoWorkstation(QWidget* w, const QPixmap& imagem, const QColor& cor);

/// The local patient folders: the back end's patients tab.
class CfrmPacientesWorkstation : public CfrmWorkstationBase {
    Q_OBJECT
public:
    explicit CfrmPacientesWorkstation(QWidget* pai = nullptr, IJanelaInicio* janela = nullptr);
};

/// The clinic servers' and the cloud's sign-in and case list.
class CfrmCloudWorkstation : public CfrmWorkstationBase {
    Q_OBJECT
public:
    explicit CfrmCloudWorkstation(QWidget* pai = nullptr, IJanelaInicio* janela = nullptr);
};

/// The PACS query and retrieve. "Baixar" retrieves the selected patient
/// as a double-click on it does.
class CfrmPacsWorkstation : public CfrmWorkstationBase {
    Q_OBJECT
public:
    explicit CfrmPacsWorkstation(QWidget* pai = nullptr, IJanelaInicio* janela = nullptr);
};

/// Retrieves and opens through `backend` the study chosen in its study list,
/// else the patient chosen in its patient list (lists found under `onde`);
/// without either the user is asked to choose one.
void baixarSelecionadoPacs(CfrmInicio* backend, QWidget* onde);
