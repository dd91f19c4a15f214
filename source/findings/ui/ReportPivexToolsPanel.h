#pragma once
// The findings view's annotation tools: thirteen tool buttons (one
// exclusive group, the tool code as id and as the button's "tool" property)
// and the options of new annotations ("Geral": thickness, zoom, colour,
// weight, automatic bold, bar and font sizes) and of the text that goes
// with a findings drawing ("Texto Tomo"). The panel only builds and lays
// out the controls; the view connects them to its slots and reads them.

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

class ReportPivexToolsPanel : public QWidget {
    Q_OBJECT

public:
    explicit ReportPivexToolsPanel(QWidget* parent = nullptr);

    /// One tool button: `texto` shown when there is no picture, the tool's
    /// tooltip and picture from the tool table (a code outside it gets its
    /// text as tooltip and no picture).
    static QToolButton* buildToolButton(QWidget* pai, const QString& texto, int ferramenta);

    QButtonGroup* toolGroup() const { return m_grupo; }
    QSpinBox* thicknessSpin() const { return m_espessura; }
    QComboBox* zoomCombo() const { return m_zoom; }
    QPushButton* colorButton() const { return m_cor; }
    QComboBox* weightCombo() const { return m_peso; }
    QCheckBox* autoBoldCheck() const { return m_negrito; }
    QLabel* barLabel() const { return m_rotuloBarra; }
    QSpinBox* barSpin() const { return m_barra; }
    QLabel* fontSizeLabel() const { return m_rotuloFonte; }
    QSpinBox* fontSizeSpin() const { return m_fonte; }
    QCheckBox* textArrowCheck() const { return m_inicioSeta; }
    QCheckBox* abbrevCheck() const { return m_abreviado; }
    QCheckBox* addToothCheck() const { return m_addDente; }
    QCheckBox* nameCheck() const { return m_nome; }
    QCheckBox* toothTextCheck() const { return m_textoDente; }
    QCheckBox* generalTextCheck() const { return m_textoGeral; }

    /// Shows the bar row and the font-size row as the tool asks: the bar for
    /// the measurement, the font size for the tools that write text.
    void showRowsForTool(int ferramenta);

private:
    QButtonGroup* m_grupo = nullptr;
    QSpinBox* m_espessura = nullptr;
    QComboBox* m_zoom = nullptr;
    QPushButton* m_cor = nullptr;
    QComboBox* m_peso = nullptr;
    QCheckBox* m_negrito = nullptr;
    QLabel* m_rotuloBarra = nullptr;
    QSpinBox* m_barra = nullptr;
    QLabel* m_rotuloFonte = nullptr;
    QSpinBox* m_fonte = nullptr;
    QCheckBox* m_inicioSeta = nullptr;
    QCheckBox* m_abreviado = nullptr;
    QCheckBox* m_addDente = nullptr;
    QCheckBox* m_nome = nullptr;
    QCheckBox* m_textoDente = nullptr;
    QCheckBox* m_textoGeral = nullptr;
};

/// The document canvas's own tool for an annotation tool code (0 outside
/// 0..12).
int documentToolForAnnotationTool(int ferramenta);
