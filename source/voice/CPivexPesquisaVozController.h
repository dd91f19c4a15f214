#pragma once
// The findings voice-search controller of the report editor's findings view:
// the report editor asks the main window for one (a host hook); the window
// keeps a guarded pointer to the last one, so that changing the findings
// push-to-talk key can stop a search that is listening. Listening itself
// comes with the findings view; so far the controller keeps only whether it
// listens.

#include <QObject>

class CPivexPesquisaVozController : public QObject {
    Q_OBJECT
public:
    explicit CPivexPesquisaVozController(QObject* parent = nullptr) : QObject(parent) {}

    bool escutando() const { return m_escutando; }

public slots:
    /// Starts listening (the findings push-to-talk key went down).
    virtual void iniciar() { m_escutando = true; }
    /// Stops listening.
    virtual void onEscutaParou() { m_escutando = false; }

private:
    bool m_escutando = false;
};
