#pragma once
// The side panel in which the user edits the one report object selected on
// the report canvas: position and size in millimetres (the object holds
// document pixels, 4 per millimetre), text alignment, font, size and face,
// line and background colours and, for pictures, the fitting style,
// enlargement, reduction, rotation, mirrors and crop.
//
// Every change of a control writes every control into the object at once
// and announces it with objectChanged(); the panel never talks to the
// canvas: its host passes the selection in (setDrawing) and repaints. The
// object is not owned; the host shows another one (or none) before it frees
// it. Changes are not undo steps.
//
// A font family the object carries that the font box does not list (one the
// document brought from another machine) is shown as one extra entry while
// that object is shown, so a change of another control writes it back as it
// was instead of the box's neighbouring entry.
//
// The colour dialog goes through escolherCorUsuario (app/ui/EscolhaCor.h),
// the Filters message through the question seam. UI thread only.

#include <QColor>
#include <QWidget>

struct CDesenho;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;
class ReportColorPaletteWidget;

class ReportObjectPropertiesPanel : public QWidget {
    Q_OBJECT

public:
    explicit ReportObjectPropertiesPanel(QWidget* parent = nullptr);
    ~ReportObjectPropertiesPanel() override;

    /// The width its rows need to show their captions whole, 220 at least.
    QSize minimumSizeHint() const override;

    /// Shows the object (null: nothing) in the controls, writing nothing.
    void setDrawing(CDesenho* objeto);
    CDesenho* drawing() const { return m_objeto; }
    void setReadOnly(bool somenteLeitura);
    bool isReadOnly() const { return m_somenteLeitura; }

signals:
    void objectChanged();
    /// The user chose a line colour (a swatch or the colour dialog): the
    /// editor's new objects take it.
    void lineColorChosen(QColor color);

public slots:
    void applyToDrawing();
    void chooseColor();
    void applyPaletteColor(const QColor& cor);
    void showPendingFilter();

private:
    void atualizarHabilitados();
    void mostrarCorFundo();

    CDesenho* m_objeto = nullptr;
    bool m_somenteLeitura = false;
    QDoubleSpinBox* m_x = nullptr;
    QDoubleSpinBox* m_y = nullptr;
    QDoubleSpinBox* m_largura = nullptr;
    QDoubleSpinBox* m_altura = nullptr;
    QSpinBox* m_tamanhoFonte = nullptr;
    QComboBox* m_fonte = nullptr;
    QComboBox* m_estiloImagem = nullptr;
    QDoubleSpinBox* m_ampliacao = nullptr;
    QDoubleSpinBox* m_reducao = nullptr;
    QDoubleSpinBox* m_giro = nullptr;
    QCheckBox* m_preencher = nullptr;
    QCheckBox* m_espelharH = nullptr;
    QCheckBox* m_espelharV = nullptr;
    QCheckBox* m_cortar = nullptr;
    QCheckBox* m_filtros = nullptr;
    QPushButton* m_corLinha = nullptr;
    QPushButton* m_corFundo = nullptr;
    QToolButton* m_negrito = nullptr;
    QToolButton* m_italico = nullptr;
    QToolButton* m_sublinhado = nullptr;
    ReportColorPaletteWidget* m_paleta = nullptr;
    QButtonGroup* m_alinhamento = nullptr;
    QLabel* m_titulo = nullptr;
    /// The index of the font box's extra entry for an unlisted family, or -1.
    int m_fonteExtra = -1;
};
