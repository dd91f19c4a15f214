#pragma once
// The dictation controller of the report editor's document editor: the
// report editor asks the main window for one (a host hook) and gives it the
// editor widget as parent. Dictation into the document editor comes with
// that editor; so far the controller only exists, owned by its parent.

#include <QObject>

class CEditorDictationController : public QObject {
    Q_OBJECT
public:
    explicit CEditorDictationController(QObject* parent = nullptr) : QObject(parent) {}
};
