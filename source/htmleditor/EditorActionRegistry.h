#pragma once
// The named-action table each section controller owns, created empty and
// destroyed with it. Nothing registers actions in it yet; the table is kept
// so the controller's parts stay as its peers expect.

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

namespace htmleditor {

class EditorActionRegistry : public QObject {
    Q_OBJECT
public:
    explicit EditorActionRegistry(QObject* parent = nullptr);
    int size() const { return m_actions.size(); }

private:
    QHash<QString, QVariant> m_actions;
};

}  // namespace htmleditor
