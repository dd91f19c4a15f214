#pragma once
// Watches the keys of one editor and expands the auto-text left of the
// caret when the trigger key is pressed:
//   mode 0: F3; mode 1: Tab; mode 2: Space with Control. Other modifiers do
//   not matter (Shift+F3 triggers in mode 0, Control+Shift+Space in mode 2);
//   any other mode triggers nothing.
// An expanded trigger never reaches the editor; a read-only editor expands
// nothing (nor runs a tool action). Any other key reaches the editor, and
// after it has been handled the commands whose shortcut begins with the
// word left of the caret are published (suggestionsUpdated).
//
// On an HtmlTextEdit the adapter listens to its keyPressed hook; on any
// other QTextEdit or QPlainTextEdit it is an event filter. The caret is
// handed to the engine as the UTF-8 byte length of the text left of it
// (a character outside the Basic Multilingual Plane is 2 UTF-16 units and 4
// bytes), and the expansion replaces the shortcut in one undo step.

#include "htmleditor/CommandRequest.h"
#include "htmleditor/CommandResult.h"
#include "htmleditor/TextCommand.h"

#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>

#include <memory>
#include <vector>

class QKeyEvent;

namespace htmleditor {

class HtmlTextEdit;
class TextCommandEngine;

class TextCommandAdapter : public QObject {
    Q_OBJECT
public:
    /// `engine` may be null: then every key goes on to the editor.
    TextCommandAdapter(QObject* target, std::shared_ptr<TextCommandEngine> engine, QObject* parent = nullptr);

    void setTriggerMode(int mode) { m_triggerMode = mode; }
    int triggerMode() const { return m_triggerMode; }

    /// True when the key expanded an auto-text (the editor must not see it).
    bool processKey(QKeyEvent* keyEvent);
    CommandRequest buildRequest() const;
    void applyResult(const CommandResult& result);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void commandExecuted(htmleditor::CommandResult result);
    void suggestionsUpdated(std::vector<htmleditor::TextCommand> suggestions);

public slots:
    void handleKeyPressEvent(QKeyEvent* keyEvent);

private:
    bool isTrigger(const QKeyEvent* keyEvent) const;
    /// Replaces the shortcut left of `lugar` (a caret of the editor's
    /// document) by the result's text in `formato`, the editor's typing
    /// format when the key came, in one undo step; the caret ends after it.
    /// Needs no adapter: the handler may have deleted it.
    static void aplicar(QTextEdit* rico, QPlainTextEdit* simples, const QTextCursor& lugar,
                        const QTextCharFormat& formato, const CommandResult& result);

    // Guarded: the suggestions pass is posted, and the editor may be gone
    // by the time it runs.
    QPointer<QObject> m_target;
    QPointer<QTextEdit> m_textEdit;
    QPointer<QPlainTextEdit> m_plainTextEdit;
    QPointer<HtmlTextEdit> m_htmlTextEdit;
    std::shared_ptr<TextCommandEngine> m_engine;
    int m_triggerMode = 0;
};

}  // namespace htmleditor
