#pragma once
// What the document editor asks of its surroundings: text files in and out,
// diagnostics, and the questions for files and links. Failures come back as
// results (an empty text with ok false, a false write); the caller reports
// them.

#include <QObject>
#include <QString>

namespace htmleditor {

class IResourcePicker;

class IEditorHost {
public:
    virtual ~IEditorHost() = default;
    /// The host's questions; null when it offers none.
    virtual IResourcePicker* resourcePicker() = 0;
    /// The file's text; `ok` (may be null) says whether it could be read.
    virtual QString readTextFile(const QString& path, bool* ok) = 0;
    /// True when the whole text was written.
    virtual bool writeTextFile(const QString& path, const QString& text) = 0;
    virtual void log(const QString& message) = 0;
};

}  // namespace htmleditor

Q_DECLARE_INTERFACE(htmleditor::IEditorHost, "IEditorHost")
