#pragma once
// A section's text as its controller last stored it, and whether it changed
// since the last load or save. Only the controller writes it.

#include <QObject>
#include <QString>

namespace htmleditor {

class EditorDocument : public QObject {
    Q_OBJECT
public:
    explicit EditorDocument(QObject* parent = nullptr);

    QString html() const { return m_html; }
    /// Stores the text and emits htmlChanged; nothing when it is the stored one.
    void setHtml(const QString& html);
    bool isModified() const { return m_modified; }
    /// Stores the flag and emits modifiedChanged; nothing when unchanged.
    void setModified(bool modified);

signals:
    void htmlChanged(QString html);
    void modifiedChanged(bool modified);

private:
    QString m_html;
    bool m_modified = false;
};

}  // namespace htmleditor
