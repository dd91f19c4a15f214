#pragma once
// The band across the top of the report editor: the document commands (New,
// Save, Open, Save to patient, Save JPG, Open in Pivex), the open report
// ("Template" box), the patient folder's reports to switch to ("Patient"
// box), the page to show ("Page" box) and the pop-up of image filter sliders
// ("reportFiltersMenu"). It performs no command: each emits a signal and the
// window feeds the lists and states back through the setters. Filling a box
// emits nothing.
//
// The filter sliders and the Sharpen check hold their values only in the
// pop-up; nothing writes them into the document. Moving one with an object
// selected (and the ribbon not read-only) emits objectChanged(), which the
// window takes as a change of the document.
//
// The selected object is not owned; the window hands null before it frees
// it. UI thread only.

#include <QString>
#include <QWidget>

struct CDesenho;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QMenu;
class QPushButton;
class QSlider;
class QToolButton;
class QWidgetAction;

/// The name a report file is shown by: the file name with ".rel.xml" or
/// ".xml" dropped and ".rel" added when it does not end so (case ignored):
/// laudo.rel.xml, laudo.xml and laudo give laudo.rel; LAUDO.REL stays.
QString reportDisplayName(const QString& nomeOuCaminho);

class ReportRibbonWidget : public QWidget {
    Q_OBJECT

public:
    /// The most pages the page box lists (the canvas's limit too).
    static constexpr int kMaximoPaginas = 99;

    explicit ReportRibbonWidget(QWidget* parent = nullptr);

    /// The selected object (null: none); only tells whether the filters
    /// announce a change.
    void setDrawing(CDesenho* objeto);
    CDesenho* drawing() const { return m_objeto; }
    /// Read-only disables New, Open, Save, Save to patient, Save JPG, the
    /// page box and Filters; Open in Pivex and the boxes of the template and
    /// the patient stay usable.
    void setReadOnly(bool somenteLeitura);
    bool isReadOnly() const { return m_somenteLeitura; }
    /// Fills the page box with pages 1 … `quantidade` (1 to 99) and selects
    /// `atual` (limited to them).
    void setPageCount(int quantidade, int atual);
    /// The template box gets the document (its display name, its path as
    /// data); the patient box the "*.rel" files of `local` (a folder, or a
    /// file whose folder is listed and which is selected), with the entry
    /// whose path or else whose text (`nomeSelecionar`) matches selected.
    void setReportLists(const QString& nomeDocumento, const QString& caminhoDocumento, const QString& nomeSelecionar,
                        const QString& local);

    /// The filters pop-up; null until first shown.
    QMenu* filtersMenu() const { return m_menuFiltros; }

signals:
    void newRequested();
    void pageChanged(int pagina);
    void patientChanged(const QString& caminho);
    void openRequested();
    void saveRequested();
    void savePatientRequested();
    void saveJpgRequested();
    void pivexRequested();
    void objectChanged();

public slots:
    void applyToDrawing();
    void applyFiltersUi();
    void onPageComboChanged(int indice);
    void onPatientComboChanged(int indice);
    void showFiltersPanel();

private:
    QWidget* makeGroup(const QString& legenda, QLayout* conteudo);
    QPushButton* makeLargeButton(const QString& texto, const QString& icone);
    void buildFiltersPanel();
    void updateEnabledState();

    CDesenho* m_objeto = nullptr;
    bool m_somenteLeitura = false;
    QComboBox* m_template = nullptr;
    QComboBox* m_paciente = nullptr;
    QComboBox* m_pagina = nullptr;
    QPushButton* m_novo = nullptr;
    QPushButton* m_abrir = nullptr;
    QPushButton* m_salvar = nullptr;
    QPushButton* m_salvarPaciente = nullptr;
    QPushButton* m_salvarJpg = nullptr;
    QPushButton* m_pivex = nullptr;
    QToolButton* m_filtros = nullptr;
    QMenu* m_menuFiltros = nullptr;
    QWidgetAction* m_acaoFiltros = nullptr;
    QCheckBox* m_nitidez = nullptr;
    QSlider* m_quantidade = nullptr;
    QSlider* m_raio = nullptr;
    QSlider* m_brilho = nullptr;
    QSlider* m_contraste = nullptr;
    QSlider* m_gama = nullptr;
};
