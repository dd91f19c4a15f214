#pragma once
// The command bus of one section of the paged document (header, body or
// footer): it formats its text area by command name, runs undo and redo,
// inserts links and images, opens and saves through the editor host, keeps
// the section's document in step with the text, and republishes the area's
// format state and undo state.
//
// Commands (ICommandBus::execute; names matched exactly, one argument):
//   character: "bold" "italic" "underline" "strikethrough" "subscript"
//     "superscript" (toggles: off when the whole selection has it, else on
//     for all of it), "font_weight" (an integer), "font_size" (points > 0),
//     "font_family", "font_smaller" "font_larger" (one point, at least 6),
//     "foreground_color" "background_color" (a colour or its name),
//     "clear_format", "link" (a URL, or asked), "unlink";
//   paragraph: "heading1" "heading2" "paragraph", "unordered_list"
//     "ordered_list" (toggles), "indent_increase" "indent_decrease",
//     "align_left" "align_center" "align_right", "line_spacing" ("default",
//     "simple", "1.5", "double" or a factor), "paragraph_spacing" (points
//     below);
//   other: "undo" "redo", "image" (a path, or asked), "open" "save" (a path,
//     or asked).
// A character command without a selection formats the caret's whole
// paragraph and leaves the caret at its end; in an empty paragraph only the
// typing format changes. Each command that changes text is one undo step.
// An unknown name or an argument that does not convert returns false and
// changes nothing. Nothing here shows a message: failures are results.
//
// Change notices: every change of the area marks the document modified and
// restarts a 500 ms timer, whose end stores the HTML in the document and
// emits htmlChanged; a load (setHtml, a successful open) ends not modified,
// with one htmlChanged 500 ms later.

#include "htmleditor/ICommandBus.h"
#include "htmleditor/SelectionState.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTextCharFormat>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>

class QTextBlockFormat;

namespace htmleditor {

class EditorActionRegistry;
class EditorDocument;
class HtmlTextEdit;
class IEditorHost;
class IHtmlSerializer;
class IResourcePicker;

class HtmlEditorController : public QObject, public ICommandBus {
    Q_OBJECT
    Q_INTERFACES(htmleditor::ICommandBus)
public:
    /// `editor` is not owned and outlives the controller.
    HtmlEditorController(HtmlTextEdit* editor, QObject* parent = nullptr);
    ~HtmlEditorController() override;

    bool execute(const QString& name, const QVariant& argument) override;

    /// The section's HTML as it goes out of the editor.
    QString html() const;
    /// Loads the HTML (filtered), not modified afterwards.
    void setHtml(const QString& html);
    /// Stores the area's current HTML in the document (it emits only on a change).
    void syncDocument();

    /// The host for files and questions; not owned, null until given.
    void setEditorHost(IEditorHost* host) { m_host = host; }
    IEditorHost* editorHost() const { return m_host; }
    HtmlTextEdit* editor() const { return m_editor; }
    EditorDocument* document() const { return m_document; }

    bool openDocument(const QString& path);
    bool saveDocument(const QString& path);

signals:
    void htmlChanged(QString html);
    void selectionChanged(htmleditor::SelectionState state);
    void formatStateChanged(htmleditor::SelectionState state);
    void undoAvailable(bool available);
    void redoAvailable(bool available);
    void resourceRequested(QString resourceType);

private:
    using Handler = std::function<bool(const QVariant&)>;

    void fillCommandTable();
    /// The host's questions; without them, resourceRequested(resourceType)
    /// unless the type is empty (open and save ask silently).
    IResourcePicker* resourcePickerOrRequest(const QString& resourceType);
    void applyCharFormat(const std::function<void(QTextCharFormat&)>& change);
    bool selectionHasFormat(const std::function<bool(const QTextCharFormat&)>& test) const;
    /// A toggle: off when the whole selection passes `test`, else on.
    void toggleCharFormat(const std::function<bool(const QTextCharFormat&)>& test,
                          const std::function<void(QTextCharFormat&, bool on)>& set);
    void applyBlockFormat(const std::function<void(QTextBlockFormat&)>& change);
    void stepFontSize(double step);
    void setHeading(int level);
    void setAlignment(Qt::Alignment alignment);
    void toggleList(int style);
    void insertLink(const QString& url);
    void removeLink();
    void insertImage(const QString& path);
    bool setLineSpacing(const QVariant& argument);
    void emitFormatState();

    HtmlTextEdit* m_editor;
    IEditorHost* m_host = nullptr;
    std::unique_ptr<IHtmlSerializer> m_serializer;
    EditorDocument* m_document;
    EditorActionRegistry* m_registry;
    QTimer* m_changeTimer;
    QHash<QString, Handler> m_commands;
};

}  // namespace htmleditor
