#pragma once
// One one-shot speech recognition on a thread of its own. The requester
// connects resultReady (or resultadoClassificado, which also tells a notice
// from speech) to its recognizeAsync (the connection crosses threads, so the
// slot runs later on the UI thread), connects finished to the object's
// deleteLater and starts it; the object serves exactly one recognition. It
// touches no widget.

#include <QThread>

class WorkerThread : public QThread {
    Q_OBJECT
public:
    WorkerThread() = default;

signals:
    /// The recognised text, the empty text without a speech key, or a
    /// notice ("Não entendi =(", "Cancelado!"); exactly once per run.
    void resultReady(const QString& s);
    /// Emitted just before resultReady: the recognised text (aviso false),
    /// or the notice for the user (aviso true) that says why nothing was
    /// recognised and what to set (avisoResultadoFala).
    void resultadoClassificado(const QString& s, bool aviso);

protected:
    /// Emits resultadoClassificado and resultReady once each with the
    /// result of the recognition, whatever happened in it.
    void run() override;
};
