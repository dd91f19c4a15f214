#pragma once
// The spoken-report session of the main window: whether speech is being
// captured. The push-to-talk key and the voice-capture shortcut switch it;
// capturaAlternada tells every change.

#include <QObject>

class CLaudoPorVozSession : public QObject {
    Q_OBJECT
public:
    explicit CLaudoPorVozSession(QObject* parent = nullptr) : QObject(parent) {}

    bool capturando() const { return m_capturando; }
    void alternarCaptura() { definirCaptura(!m_capturando); }
    /// Switches capture on or off; a change emits capturaAlternada.
    void definirCaptura(bool ligar) {
        if (ligar == m_capturando) return;
        m_capturando = ligar;
        emit capturaAlternada(ligar);
    }
    /// Pauses capture.
    void resetar() { definirCaptura(false); }

signals:
    void capturaAlternada(bool ligada);

private:
    bool m_capturando = false;
};
