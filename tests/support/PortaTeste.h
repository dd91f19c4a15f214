#pragma once
// A door a test's child program waits at, so that a check of "the caller
// went on while its child still ran" needs no clock: the test opens the door
// only once the code under test has taken the child back, and a loaded
// machine cannot make the child finish first. A caller that waited for its
// child would wait for ever; the door then opens by itself after a while, and
// the test sees that it was open when the caller came back.
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace ozra::teste {

class PortaTeste {
public:
    explicit PortaTeste(QString caminho, std::chrono::seconds sozinha = std::chrono::seconds(30))
        : m_caminho(std::move(caminho)) {
        m_abridor = std::thread([this, sozinha] {
            std::unique_lock<std::mutex> l(m_mutex);
            if (!m_cv.wait_for(l, sozinha, [this] { return m_fim; })) criar();
        });
    }
    ~PortaTeste() {
        parar();
        abrir();
    }
    PortaTeste(const PortaTeste&) = delete;
    PortaTeste& operator=(const PortaTeste&) = delete;

    const QString& caminho() const { return m_caminho; }
    /// The shell line a child program waits at.
    QString esperaSh() const { return QStringLiteral("while [ ! -e '%1' ]; do sleep 0.05; done").arg(m_caminho); }
    bool aberta() const { return QFileInfo::exists(m_caminho); }
    /// Lets the children through; the door no longer opens by itself.
    void abrir() {
        parar();
        criar();
    }

private:
    void parar() {
        {
            std::lock_guard<std::mutex> l(m_mutex);
            m_fim = true;
        }
        m_cv.notify_one();
        if (m_abridor.joinable()) m_abridor.join();
    }
    void criar() const {
        QFile f(m_caminho);
        if (f.open(QIODevice::WriteOnly)) f.write("aberta");
    }

    QString m_caminho;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_fim = false;
    std::thread m_abridor;
};

}  // namespace ozra::teste
