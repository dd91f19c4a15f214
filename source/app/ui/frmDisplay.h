#pragma once
// The Display window ("Exibir"): edits the display profile in force for the
// open study and applies each change at once, manages the named profiles
// (".shw" files of the data folder), holds a few display actions of the 3D
// view and lets the user choose which toolbar controls the main window shows
// (toolbar schemes: the setting "VW<scheme>" = "id,1;id,0;...", ids 1-38).
//
// It works on the study through IExibicaoEstudo (not owned). A profile name
// typed by the user becomes a file name only when it is one safe component;
// otherwise it is refused with a message.
//
// One window per main window, found again by its object name "frmDisplay".

#include <QMainWindow>

#include <memory>

class IExibicaoEstudo;
class QListWidgetItem;

class frmDisplay : public QMainWindow {
    Q_OBJECT
public:
    frmDisplay(QWidget* parent, IExibicaoEstudo* estudo);
    ~frmDisplay() override;

    /// Binds the window to `estudo` and, when it has a profile, loads the
    /// switches from it.
    void carregarDaVista(IExibicaoEstudo* estudo);

    static constexpr int kControles = 38;
    /// The toolbar controls' visibility, by id (index 0 unused).
    bool visivelControle[kControles + 1] = {};

public slots:
    virtual void aplicar();
    virtual void aplicar3d();
    virtual void aplicar2d();
    virtual void cancelar();
    virtual void selecionaJanela(int j);
    virtual void novoPerfil();
    virtual void salvarPerfil();
    virtual void excluirPerfil();
    virtual void setFundo2d();
    virtual void setFundo3d();
    virtual void setOrientacao();
    virtual void ligaLogomarca();
    virtual void setZoomFonte(int);
    virtual void setTamanhoEsfera(int v);
    virtual void setCorFerramenta();
    virtual void toggleStereo();
    virtual void btnCorEsferaClick();
    virtual void alteraEspCap(double v);
    virtual void trocaFatiar(const QString& texto);
    virtual void highlightChecked(QListWidgetItem* item);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    struct Formulario;
    void montar();
    void carregarControles();
    void listarPerfis();
    void montarListaControles();
    /// The file of the profile named by the list's current text (any case);
    /// empty when that name is not a plain file name.
    QString arquivoPerfilAtual() const;

    IExibicaoEstudo* m_estudo = nullptr;
    bool perfilSalvo = false;
    std::unique_ptr<Formulario> m_form;
};
