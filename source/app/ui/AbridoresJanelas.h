#pragma once
// One-line openers for windows that belong to parts of the program above the
// shell: the routine panel, the scanner threshold window, the batch
// converter, the patient window and the report editor. The shell cannot
// create those windows itself, so whoever owns each one registers how to make
// it (abridoresJanelas()); the openers do the rest that is common to them
// (the main window as parent, the title, showing it). An opener whose window
// is not registered logs that and opens nothing.

#include <QString>
#include <QStringList>

#include <functional>

class CBuildPST;
class CLayoutRelatorio;
class QWidget;

struct AbridoresJanelas {
    /// Opens the routine panel of the named routine.
    std::function<void(const QString& rotina)> rotina;
    /// Creates the scanner threshold window as a child of `pai`.
    std::function<QWidget*(QWidget* pai)> aparelho;
    /// Creates the batch conversion window (a top-level window).
    std::function<QWidget*()> converterLote;
    /// Creates the patient window as a child of `pai`, filled from the
    /// study's DICOM files when asked.
    std::function<QWidget*(QWidget* pai, bool preencherDoDicom)> cadastroPaciente;
    /// Opens a report layout of the study in the report editor and returns
    /// it (null when it cannot be opened).
    std::function<CLayoutRelatorio*(const QString& layout)> editorRelatorio;
    /// The series name the user picks in the modal series list; empty when
    /// the list is cancelled.
    std::function<QString(const QStringList& series)> escolherSerie;

    /// The editors of the records menu: each makes a new, not yet shown
    /// editor window as a child of `pai` (the main window), one per call.
    /// The analysis catalogues' editors (registered by the analysis tables),
    /// the presentations editor (by the slides) and the patient form
    /// (cadastroPaciente, above) write their records under the data folder.
    using EditorRegistro = std::function<QWidget*(QWidget* pai)>;
    EditorRegistro editorRaca;                ///< CFrmRaca, races (".rca" in "Raca/")
    EditorRegistro editorVariavel;            ///< CfrmVariavel, variables ("Variavel/")
    EditorRegistro editorFatores;             ///< CfrmFatores, factors ("Fatores/")
    EditorRegistro editorFatoresNormalidade;  ///< CfrmFatoresNormalidade ("FatoresNormalidade/")
    EditorRegistro editorPontos;              ///< CfrmPontos, landmarks ("Pontos/")
    EditorRegistro editorPontosCalculados;    ///< CfrmPontosCalculados
    EditorRegistro editorSlides;              ///< CfrmSlides, presentations ("Slide/")
    /// CfrmRelatorios, the analyses ("Relatorios/"), prepared on the main
    /// window's data store `dados` (CfrmRelatorios::prepararEdicao).
    std::function<QWidget*(QWidget* pai, CBuildPST* dados)> editorRelatorios;
};

/// The registrations; the program fills them at start-up.
AbridoresJanelas& abridoresJanelas();

/// Each returns whether the window was opened (false: not registered).
bool abrirRotina(const QString& rotina);
bool abrirFrmAparelho();
/// The window is titled "Converter".
bool abrirConverterLote();
bool abrirCadastroPaciente(bool preencherDoDicom);
/// Also stores the opened layout in layoutRelatorioAberto().
bool abrirEditorRelatorio(const QString& layout);
/// The picked name; empty when cancelled, when the list is empty or when no
/// series list is registered.
QString escolherSerieDicom(const QStringList& series);
/// Shows the editor `abrir` makes as a child of the main window; false
/// (logged under `nome`) when it is not registered or made nothing.
bool abrirEditorRegistro(const AbridoresJanelas::EditorRegistro& abrir, const char* nome);
/// As abrirEditorRegistro, with `pai` as the editor's parent: an editor that
/// opens another over itself (the landmark editor's calculated points).
bool abrirEditorRegistroSobre(const AbridoresJanelas::EditorRegistro& abrir, QWidget* pai, const char* nome);
