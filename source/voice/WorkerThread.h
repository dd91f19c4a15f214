#pragma once
// One one-shot speech recognition on a thread of its own. The requester
// connects resultReady to its recognizeAsync (the connection crosses
// threads, so the slot runs later on the UI thread), connects finished to
// the object's deleteLater and starts it; the object serves exactly one
// recognition. It touches no widget.

#include <QThread>

class WorkerThread : public QThread {
    Q_OBJECT
public:
    WorkerThread() = default;

signals:
    void resultReady(const QString& s);

protected:
    /// Emits resultReady once with the result of reconhecerFalaUmaVez.
    void run() override;
};
