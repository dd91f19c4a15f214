#pragma once
// Editors that are not the program's, for the AI chat panel that must work
// with any object offering its two slots.

#include <QObject>
#include <QString>
#include <QStringList>

namespace ozra::teste {

/// An editor that is not the program's: only the two slots the panel calls.
class EditorSimples : public QObject {
    Q_OBJECT
public:
    QString html = QStringLiteral("<p>secao simples</p>");
    QStringList gravados;
public slots:
    QString activeSectionHtml() { return html; }
    void setActiveSectionHtml(const QString& novo) {
        gravados << novo;
        html = novo;
    }
};

/// An object without the slots.
class SemSecao : public QObject {
    Q_OBJECT
};

}  // namespace ozra::teste
