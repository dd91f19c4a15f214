#pragma once
// The odontogram regions editor: the clinician picks an odontogram type (one
// folder of pictures under the odontogram base folder), lists and searches
// its regions, edits regions and their details (sub-regions), and draws each
// detail's outline on the picture with the findings view's own canvas. Every
// save and deletion is written at once to the type's editable catalogue;
// every failure is told, with the catalogue's or the copy's reason.
//
// The caller runs it through executarDialogo and reloads its odontogram
// regions when changed() is true.

#include "findings/ReportAttendanceContext.h"
#include "stores/CCatalogoRegioesEditor.h"

#include <QColor>
#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class ReportPivexAnnotationCanvas;

class ReportPivexRegioesDialog : public QDialog {
    Q_OBJECT

public:
    ReportPivexRegioesDialog(const ReportAttendanceContext& contexto, QWidget* parent = nullptr);
    ~ReportPivexRegioesDialog() override;

    /// True once a region or detail was saved or deleted, a drawing accepted
    /// or an odontogram created; never reset.
    bool changed() const { return alterado; }
    /// For a caller that changed the catalogue files itself while the dialog
    /// ran: the findings view then reloads its tree as after an edit.
    void markChanged() { alterado = true; }

    /// The base folder and the current type's folder.
    QString baseFolder() const { return pastaBase; }
    QString currentTypeFolder() const;
    /// The region being edited (a copy, not the catalogue's entry).
    const CRegiao& currentRegion() const { return regiaoAtual; }
    int currentDetail() const { return detalheAtual; }
    QColor currentColor() const { return corAtual; }
    ReportPivexAnnotationCanvas* canvas() const { return m_canvas; }

    /// The type folder's odontogram picture, or empty: the first of
    /// "imgMaior.png", ".jpg", ".jpeg", ".bmp" and "imgmaior.png" found,
    /// whatever the letter case on disk.
    static QString localizarImagemOdontograma(const QString& pastaTipo);

private slots:
    void onTypeChanged();
    void onRegionSelected();
    void novaRegiao();
    void salvarRegiao();
    void excluirRegiao();
    void onDetalheSelected();
    void novoDetalhe();
    void salvarDetalhe();
    void excluirDetalhe();
    void filtrar();
    void escolherCor();
    void onEspessuraChanged(int);
    void onZoomChanged();
    void onExibirTodosToggled(bool);
    void novoOdontograma();
    void onDrawingCommitted();
    void onAbreviadoChanged();

private:
    void montarInterface();
    void popularTipos();
    void popularRegioes(const QString& busca);
    void popularDetalhes();
    void mostrarDesenhosRegiao();
    void escolherFerramenta();
    void limparCamposRegiao();
    void limparCamposDetalhe();
    void pintarBotaoCor();
    void avisar(const QString& titulo, const QString& texto);

    ReportAttendanceContext contexto;
    QString pastaBase;
    std::unique_ptr<CCatalogoRegioesEditor> catalogo;
    /// The catalogue of the current type read anew; the user is told when
    /// its file is damaged (it is then shown empty and never written).
    void lerCatalogo();
    CRegiao regiaoAtual;
    int detalheAtual = -1;
    bool regiaoNova = false;
    bool alterado = false;
    QColor corAtual = Qt::red;

    QComboBox* m_tipos = nullptr;
    QLineEdit* m_busca = nullptr;
    QTableWidget* m_regioes = nullptr;
    QLineEdit* m_nome = nullptr;
    QLineEdit* m_abreviado = nullptr;
    QSpinBox* m_ordem = nullptr;
    QLineEdit* m_prefixo = nullptr;
    QTableWidget* m_detalhes = nullptr;
    QLineEdit* m_detNome = nullptr;
    QLineEdit* m_detAbreviado = nullptr;
    QSpinBox* m_detOrdem = nullptr;
    QLineEdit* m_detTextoAudio = nullptr;
    QCheckBox* m_detDesativarAudio = nullptr;
    ReportPivexAnnotationCanvas* m_canvas = nullptr;
    QComboBox* m_espessura = nullptr;
    QComboBox* m_zoom = nullptr;
    QPushButton* m_cor = nullptr;
    QCheckBox* m_exibirTodos = nullptr;
};
