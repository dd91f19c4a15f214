#pragma once
// The implant library dialog: the user points it at a library folder
// (manufacturer / line folders / implant STL files), finds an implant by
// manufacturer, line, size or words of its name, previews it in 3D with
// its envelope and metadata, marks favourites, and confirms. It hands back
// the chosen STL's path and the insertion mode; it never touches the scene.
// The guided implant-guide flow runs it at its implant step.
//
// Caller's order: construct, carregarPastaInicial, run it modally (through
// the question seam's executarDialogo), then arquivoSelecionado and
// modoSubstituir after Accepted, then destroy. Only `accept` with a chosen
// path accepts; the "Use implant" button is enabled only while a preview
// has loaded.
//
// Outside input: every STL is read by the checked STL reader (a damaged,
// truncated or empty file shows "Failed to open the selected STL." and
// cannot be used, though it can still be a favourite); file and folder
// names are shown as plain text and escaped in tooltips. Nothing here
// raises a message box: all feedback is in the labels. Folder walks and
// STL reads run on the UI thread inside the modal loop.
//
// What outlives the dialog lives in the "Implantes" settings group
// (CatalogoImplantes.h): the last folder (every load), the favourites
// (every toggle) and the recents (every accepted use).
//
// The preview's coordinates are the STL file's (millimetres).
//
// Replacement: the dialog keeps a replacement candidate and its mode texts,
// but nothing in this system offers a candidate, so the replace radio
// button stays disabled and modoSubstituir is false.

#include "planning/ImplanteBiblioteca.h"

#include <QDialog>
#include <QString>

#include <vtkSmartPointer.h>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVTKOpenGLNativeWidget;
class vtkActor;
class vtkRenderer;

class CDlgImportaImplante : public QDialog {
    Q_OBJECT
public:
    explicit CDlgImportaImplante(QWidget* parent = nullptr);
    ~CDlgImportaImplante() override;

    /// Loads "Implantes/UltimaPasta" when it names an existing folder, else
    /// `pastaPadrao` (the guided flow gives the study's image folder) when
    /// that exists; with neither nothing is loaded and the hints stay.
    void carregarPastaInicial(const QString& pastaPadrao);
    /// The chosen STL's full path; empty when none.
    QString arquivoSelecionado() const { return m_arquivoSelecionado; }
    /// Whether the replace mode is enabled and checked (never, here).
    bool modoSubstituir() const;

    /// The shown state, for the window's tests.
    QString pastaBiblioteca() const { return m_pastaBiblioteca; }
    const CatalogoImplantes& catalogo() const { return m_catalogo; }
    qint64 pontosPrevia() const { return m_pontos; }
    qint64 celulasPrevia() const { return m_celulas; }
    QVTKOpenGLNativeWidget* vistaPrevia() const { return m_vista; }

public slots:
    /// The folder question (through the question seam), starting in the
    /// chosen file's folder or the library folder; a chosen folder is
    /// loaded, a cancelled question changes nothing.
    void selecionarPasta();
    /// Previews the row's file; the column is ignored, a null row does nothing.
    void selecionarArquivoDaLista(QTreeWidgetItem* item, int coluna);
    /// Rebuilds the list from the filters and the search field (the
    /// argument is ignored), keeping the chosen implant when it is still
    /// shown, else choosing the first row.
    void atualizarBusca(const QString& texto = QString());
    /// A filter changed: the line list follows the manufacturer, then the
    /// list is rebuilt. Ignored while the filter lists are refilled.
    void atualizarFiltros();
    /// Toggles the chosen implant's favourite mark and rebuilds the list.
    void alternarFavorito();
    /// The OK button's text and the mode label, from the mode.
    void atualizarModoInsercao();
    /// With a chosen path: records it as recently used and closes with
    /// Accepted. Without one the dialog stays open.
    void accept() override;

private:
    void carregarPasta(const QString& pasta);
    bool carregarPreview(const QString& caminho);
    void limparPreview();
    void renderizarPreview();
    void preencherFiltros();
    void atualizarDetalhes();
    void atualizarBotaoFavorito();
    void atualizarResumo();
    ImplanteBiblioteca* implanteSelecionado();

    QString m_arquivoSelecionado;
    QString m_pastaBiblioteca;
    CatalogoImplantes m_catalogo;
    bool reconstruindoFiltros = false;
    bool substituicaoDisponivel = false;
    QString nomeImplanteAtual;
    qint64 m_pontos = 0;
    qint64 m_celulas = 0;
    double m_extensao[3] = {0, 0, 0};
    vtkSmartPointer<vtkRenderer> m_renderizador;
    vtkSmartPointer<vtkActor> m_ator;

    QLabel* m_lblPasta = nullptr;
    QLineEdit* m_txtBusca = nullptr;
    QComboBox* m_cboFabricante = nullptr;
    QComboBox* m_cboLinha = nullptr;
    QCheckBox* m_chkFavoritos = nullptr;
    QPushButton* m_btnFavorito = nullptr;
    QTreeWidget* m_lista = nullptr;
    QRadioButton* m_rbNovo = nullptr;
    QRadioButton* m_rbSubstituir = nullptr;
    QLabel* m_lblModo = nullptr;
    QVTKOpenGLNativeWidget* m_vista = nullptr;
    QLabel* m_lblTitulo = nullptr;
    QLabel* m_lblResumo = nullptr;
    QLabel* m_lblDetalhes = nullptr;
    QDialogButtonBox* m_botoes = nullptr;
};
