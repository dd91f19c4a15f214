#pragma once
// A request to the report editor: an action word, the report file, the
// patient's study folder, the host window and nine callback hooks through
// which the editor reaches back into the viewer.
//
// A value record: copies (construction and assignment) copy every field,
// the hooks included, so a copy stays usable after the request it was
// copied from is gone. A new request has empty texts, null pointers, false
// flags, `count` 1 and nine empty hooks; callers test that a hook is set
// and skip the call when it is empty.
//
// execute() hands the request to the report editor installed through
// instalarEditorRelatorio: the main window installs the report editor
// window's dispatcher (reports/ui/ReportEditorWindow.h); tests install a
// fake that records each request.
// With none installed, the one-shot actions (exports, printing, showing
// the patient folder: reports/AcoesRelatorio.h) run here without a window;
// the window actions ("criar", "editar", "visualizar", "pivex",
// "gerardocumento", "abrirmodelosdocumento") are logged and the user is
// told, once per request, that the report editor is not available (it is
// not part of this version yet).

#include "reports/PivexToolState.h"

#include <QString>

#include <cstdint>
#include <functional>

class CBuildPST;
class IConsultaEstudo;
class QObject;
class QWidget;

struct ReportEditorRequest {
    /// The action word ("criar", "editar", "visualizar", "imprimir", "jpg",
    /// "pdf", "abrirmodelosdocumento", ...); compared in lower case.
    QString action;
    /// The report or template file the action works on (".rel", ".rel.xml",
    /// ".xml", or an exported picture whose report is looked for).
    QString reportPath;
    /// The patient's study folder.
    QString patientPath;
    CBuildPST* dataStore = nullptr;  ///< the host's per-study data store
    /// The open study as the records see it, or null. The editor reaches the
    /// study's landmarks, drawings and case through it, never the study.
    IConsultaEstudo* volume = nullptr;
    QWidget* parentWidget = nullptr;  ///< the host window; null from the slide editor
    /// Set by the main window for a template group's action ("grupoJpg",
    /// "grupoPdf", "grupoPpt", "grupoPptNew"); carried, not read by the editor.
    bool groupAction = false;
    std::int32_t count = 1;         ///< a count of the host (copies); carried
    bool hostFlag = false;          ///< a flag of the host (anonymous mode); carried
    bool keepOtherEditors = false;  ///< opening does not first close the open editor

    // The host hooks, in their order.
    /// (editor widget, parent object) -> a new dictation controller whose
    /// parent is the editor widget.
    std::function<QObject*(QWidget* editor, QObject* pai)> createDictationController;
    /// Arms the viewer's drawing tool for the findings view's state.
    std::function<void(const PivexToolState& estado)> armFindingTool;
    /// Removes one finding (by its description reference) from the viewer.
    std::function<void(const QString& referencia)> removeFinding;
    /// Removes every finding from the viewer.
    std::function<void()> clearFindings;
    /// True when a drawing of the open study carries that finding reference.
    std::function<bool(const QString& referencia)> hasFindingDrawing;
    /// Records a finding drawn in the findings view as a phase of the plan.
    std::function<void(const QString& descricao, const QString& regiao, const QString& rotulo)> registerDrawnFinding;
    /// (parent object) -> a new findings voice-search controller.
    std::function<QObject*(QObject* pai)> createVoiceSearchController;
    /// The findings push-to-talk key changed.
    std::function<void()> updateMicrophoneShortcut;
    /// The viewer back to its navigation tool.
    std::function<void()> returnToNavigate;

    /// Runs the request: in the installed report editor, else a one-shot
    /// action here; false when it was not carried out.
    bool execute() const;
    /// The slide editor's entry: runs a copy of the request as "editar".
    bool executeEdit() const;
};

/// The report editor that runs requests: true when it took the request.
using EditorRelatorio = std::function<bool(const ReportEditorRequest& pedido)>;
/// Logs the request and tells the user, once, that the report editor cannot
/// do it in this version; false.
bool avisarEditorIndisponivel(const ReportEditorRequest& pedido);
/// Installs `editor` (an empty one: none) and returns the one it replaces.
EditorRelatorio instalarEditorRelatorio(EditorRelatorio editor);
