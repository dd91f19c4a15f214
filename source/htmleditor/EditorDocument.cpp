#include "htmleditor/EditorDocument.h"

namespace htmleditor {

EditorDocument::EditorDocument(QObject* parent) : QObject(parent) {}

void EditorDocument::setHtml(const QString& html) {
    if (html == m_html) return;
    m_html = html;
    emit htmlChanged(m_html);
}

void EditorDocument::setModified(bool modified) {
    if (modified == m_modified) return;
    m_modified = modified;
    emit modifiedChanged(m_modified);
}

}  // namespace htmleditor
