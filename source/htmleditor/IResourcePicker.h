#pragma once
// The editor's questions for files and links. Every answer is empty when the
// user cancels; callers then do nothing.

#include <QObject>
#include <QString>

namespace htmleditor {

class IResourcePicker {
public:
    virtual ~IResourcePicker() = default;
    virtual QString chooseDocumentToOpen() = 0;
    virtual QString chooseDocumentSavePath() = 0;
    virtual QString choosePdfSavePath() = 0;
    virtual QString chooseImage() = 0;
    /// The URL of a link, offered for editing with `currentLink`.
    virtual QString askLinkUrl(const QString& currentLink) = 0;
};

}  // namespace htmleditor

Q_DECLARE_INTERFACE(htmleditor::IResourcePicker, "IResourcePicker")
