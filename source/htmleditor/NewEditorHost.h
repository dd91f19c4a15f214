#pragma once
// The editor host of generated documents: text files and the Portuguese
// file and link questions (through the question seam, so tests answer
// them).
//
// Files: read as UTF-8 (a leading byte-order mark dropped, CR LF taken as
// LF), or as Windows-1252 when any byte sequence is not valid UTF-8, so
// legacy documents open without replacement characters. Written as UTF-8
// without a byte-order mark and with CR LF line ends, as the document files
// have on disk, through a temporary file and a rename: a write that fails
// part-way returns false and leaves the older file byte for byte.
//
// Casting by meta-object name answers "htmleditor::NewEditorHost" with the
// object and "IEditorHost" and "IResourcePicker" with those interfaces.

#include "htmleditor/IEditorHost.h"
#include "htmleditor/IResourcePicker.h"

#include <QObject>
#include <QString>

class QWidget;

namespace htmleditor {

class NewEditorHost : public QObject, public IEditorHost, public IResourcePicker {
    Q_OBJECT
    Q_INTERFACES(htmleditor::IEditorHost htmleditor::IResourcePicker)
public:
    /// `dialogParent` (not owned) parents the questions; `defaultFolder` is
    /// where the save questions propose their file (the patient's documents).
    NewEditorHost(QWidget* dialogParent, QObject* parent, const QString& defaultFolder);

    IResourcePicker* resourcePicker() override;
    QString readTextFile(const QString& path, bool* ok) override;
    bool writeTextFile(const QString& path, const QString& text) override;
    /// A debug line "[RiraDereriDuda]" + message in the Qt message log.
    void log(const QString& message) override;

    QString chooseDocumentToOpen() override;
    QString chooseDocumentSavePath() override;
    QString choosePdfSavePath() override;
    QString chooseImage() override;
    QString askLinkUrl(const QString& currentLink) override;

private:
    QString proposedFile(const QString& name) const;

    QWidget* m_dialogParent;
    QString m_defaultFolder;
};

}  // namespace htmleditor
