#pragma once
// What the live-dictation tests share: the suite's waiting (Espera.h), a
// capture device the test pushes PCM into, and the capture seam's input
// built on it (silent until the test pushes).

#include "platform/CapturaAudio.h"
#include "support/Espera.h"

#include <QIODevice>
#include <QPointer>

#include <cstring>
#include <memory>

namespace ozra::teste {

/// A capture device the test pushes PCM into.
class DispositivoEmpurrado : public QIODevice {
public:
    DispositivoEmpurrado() { open(QIODevice::ReadOnly); }
    void empurrar(const QByteArray& b) {
        m_dados += b;
        emit readyRead();
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_dados.size() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* d, qint64 n) override {
        n = qMin<qint64>(n, m_dados.size());
        std::memcpy(d, m_dados.constData(), size_t(n));
        m_dados.remove(0, int(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_dados;
};

/// The capture seam's input: the last one started is `atual()`, for the
/// test to push into.
class CapturaEmpurrada : public ozra::plataforma::CapturaAudio {
public:
    using Dispositivo = DispositivoEmpurrado;
    static QPointer<Dispositivo>& atual() {
        static QPointer<Dispositivo> d;
        return d;
    }
    Inicio iniciar() override {
        m_dispositivo = std::make_unique<Dispositivo>();
        atual() = m_dispositivo.get();
        return Inicio::Iniciada;
    }
    QIODevice* dispositivo() const override { return m_dispositivo.get(); }
    int taxaAmostragem() const override { return 24000; }
    void parar() override { m_dispositivo.reset(); }

private:
    std::unique_ptr<Dispositivo> m_dispositivo;
};

}  // namespace ozra::teste
