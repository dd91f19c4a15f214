#pragma once
// The findings voice-search controller of the report's findings view. The
// main window holds one through a guarded pointer (empty until the findings
// view asks for one) and stops its listening when the application loses
// the focus or the push-to-talk key changes.

#include <QObject>

class CPivexPesquisaVozController : public QObject {
    Q_OBJECT
public:
    explicit CPivexPesquisaVozController(QObject* parent = nullptr) : QObject(parent) {}

public slots:
    /// Stops listening.
    void onEscutaParou() {}
};
