#pragma once
// The object properties dialog of the report editor: every stored property
// of one report object typed in exactly ("Geral"), the image filters of the
// older editor shown disabled ("Outros"), and the viewer state a captured
// picture carries ("OzraDx").
//
// The dialog edits one CDesenho of the open report, and only when Save runs
// (aplicar): building it, changing its controls and closing it any other
// way leave the object, its Tag included, byte for byte.
//
// The "OzraDx" tab works on a copy of the picture's view-state record: the
// one embedded in the object's Tag when there is one, else the capture
// state file beside the picture. Save embeds the edited record in the
// object (every kind, so a stamp's name line stays first and untouched); it
// never writes a state file. The 3D filter's name is UTF-8 in the record,
// as the capture and the viewer write and read it.

#include "app/CPosicao.h"

#include <QColor>
#include <QDialog>
#include <QString>
#include <QStringList>

struct CDesenho;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

/// What the "OzraDx" tab loaded for an object, before any control exists.
struct EstadoCapturaObjeto {
    QString imagePath;  ///< the object's Texto resolved; empty when it is not
    bool embedded = false;
    QString sidecarPath;
    bool sidecarExists = false;
    int srcLado = 0;
    bool aplicarProporcao = true;
    bool aplicarFiltro = true;
    bool aplicarRecorte = true;
    bool filter3dAvailable = false;
    CPosicao registro;
};

/// Loads the capture state of `objeto` as the tab shows it: the embedded
/// record wins over the state file, and the derived pane and switches.
EstadoCapturaObjeto carregarEstadoCapturaObjeto(const CDesenho* objeto, const QString& pastaPaciente);

/// "Normal" when the crop box has no extent in x or y, else "<x>x<y>" of the
/// rounded extents.
QString defaultMprRatioLabel(const CPosicao& registro);

/// One entry of the 3D filter list: its shown name, its file (empty for
/// "Sem Filtro") and its picture (empty when none).
struct EntradaFiltro3d {
    QString nome;
    QString caminho;
    QString icone;
};
/// The filter files of the search folders, in order (data folder's
/// "Filtros/", the picture's folder, its parent), each full path once; the
/// first entry is "Sem Filtro".
QList<EntradaFiltro3d> listarFiltros3d(const QString& imagePath);
/// The entry a saved reference selects; -1 when none does (the caller then
/// adds "Filtro salvo: %1"). A reference naming an "fltPac" file finds the
/// listed file of the same bytes; files above the twin bound are no twin.
int escolherFiltro3d(const QList<EntradaFiltro3d>& entradas, const QString& referencia, const QString& imagePath);
/// The largest filter file compared byte for byte as an "fltPac" twin.
constexpr qint64 kLimiteGemeoFiltro = 4 * 1024 * 1024;

class ReportPropertiesDialog : public QDialog {
    Q_OBJECT

public:
    /// Builds the dialog for `objeto` (not null); `pastaPaciente` is the
    /// folder "[avulsas]" stands for.
    ReportPropertiesDialog(CDesenho* objeto, const QString& pastaPaciente, QWidget* pai = nullptr);
    ~ReportPropertiesDialog() override;

    /// Save: writes every field of the dialog into the object and embeds
    /// the view-state record. The caller repaints and marks the report.
    void aplicar();

    const EstadoCapturaObjeto& estadoCaptura() const { return m_estado; }
    QTabWidget* abas() const { return m_abas; }

private:
    QWidget* construirGeral();
    QWidget* construirOutros();
    QWidget* construirOzraDx();
    void escolherConteudo();
    void escolherCor();
    void pintarBotaoCor();
    void marcarTodos(bool marcado);
    void recalcularTodos();
    void aplicarOzraDx();

    CDesenho* m_objeto;
    QString m_pasta;
    EstadoCapturaObjeto m_estado;
    QTabWidget* m_abas = nullptr;

    // "Geral"
    QDoubleSpinBox* m_x = nullptr;
    QDoubleSpinBox* m_y = nullptr;
    QDoubleSpinBox* m_largura = nullptr;
    QDoubleSpinBox* m_altura = nullptr;
    QLineEdit* m_conteudo = nullptr;
    QSpinBox* m_espessura = nullptr;
    QPushButton* m_botaoCor = nullptr;
    QColor m_cor;
    QComboBox* m_fonte = nullptr;
    QSpinBox* m_tamanhoFonte = nullptr;
    QToolButton* m_negrito = nullptr;
    QToolButton* m_italico = nullptr;
    QToolButton* m_sublinhado = nullptr;
    QComboBox* m_alinhamento = nullptr;
    QComboBox* m_estiloImagem = nullptr;
    QDoubleSpinBox* m_ampliar = nullptr;
    QDoubleSpinBox* m_reduzir = nullptr;
    QDoubleSpinBox* m_giro = nullptr;
    QCheckBox* m_espelharH = nullptr;
    QCheckBox* m_espelharV = nullptr;
    // What the decimal boxes showed when the dialog opened: a box left as
    // it was gives back the stored value, not its rounded display.
    double m_mostrado[7] = {};

    // "OzraDx"
    QLabel* m_status = nullptr;
    QCheckBox* m_todos = nullptr;
    QCheckBox* m_proporcao = nullptr;
    QCheckBox* m_filtro = nullptr;
    QCheckBox* m_recorte = nullptr;
    QComboBox* m_proporcaoMpr = nullptr;
    QComboBox* m_listaFiltros = nullptr;
    QDoubleSpinBox* m_cortesEspessura = nullptr;
    QComboBox* m_cortesProporcao = nullptr;
    QComboBox* m_cortesDimensoes = nullptr;
    QDoubleSpinBox* m_cortesPasso = nullptr;
    QComboBox* m_cortesExibir = nullptr;
    QComboBox* m_cortesObliquo = nullptr;
    QDoubleSpinBox* m_cortesPaginas = nullptr;
    QDoubleSpinBox* m_panEspessura = nullptr;
    QComboBox* m_panAltura = nullptr;
    QComboBox* m_panTipo = nullptr;
    QCheckBox* m_exibicao[6] = {};
    bool m_atualizandoTodos = false;
};

/// "Preparar no OzraDx" before the main window reopens the picture: the
/// state file beside `imagePath` takes the object's embedded record, or else
/// a copy of its own template state file when that is another file. The old
/// file is replaced only by a whole new one. False, with the reason in
/// `erro`, when the picture is no file or the state file could not be
/// written; true when nothing had to be written.
bool prepararEstadoNoOzra(const CDesenho* objeto, const QString& imagePath, const QString& pastaPaciente,
                          QString* erro);
