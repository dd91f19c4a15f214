#pragma once
// For tests of the 3D view's work off the UI thread: a gate that holds the
// gradient workers before every slice, or the thread that casts the
// full-quality frame before it casts (the work stays pending as long as a
// test needs it), and a queue of the calls posted back to the UI thread
// that a test runs itself.

#include "app/PostagemInterface.h"
#include "views/volume3d/PreparoGradientes.h"
#include "views/volume3d/vtkRayCastSombreado.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ozra::teste {

/// Holds the workers before each slice (or the casting thread before it
/// casts) until opened or their work is cancelled; opened when it goes. One
/// of each kind at a time.
class Portao {
public:
    enum class Alvo { Gradientes, Quadro };
    explicit Portao(Alvo alvo = Alvo::Gradientes) : m_alvo(alvo), m_estado(std::make_shared<Estado>()) {
        definir([e = m_estado](const std::atomic<bool>& cancelado) {  // the state outlives this object in the workers
            std::unique_lock<std::mutex> l(e->m);
            ++e->esperando;
            e->cv.notify_all();
            while (!e->aberto && !cancelado) e->cv.wait_for(l, std::chrono::milliseconds(2));
            --e->esperando;
        });
    }
    ~Portao() {
        abrir();
        definir({});
    }
    Portao(const Portao&) = delete;
    Portao& operator=(const Portao&) = delete;
    void abrir() {
        std::lock_guard<std::mutex> l(m_estado->m);
        m_estado->aberto = true;
        m_estado->cv.notify_all();
    }
    /// A worker waits at the gate (up to 10 s).
    bool aguardarAlguem() {
        std::unique_lock<std::mutex> l(m_estado->m);
        return m_estado->cv.wait_for(l, std::chrono::seconds(10), [this] { return m_estado->esperando > 0; });
    }
    /// A worker waits at the gate now (the UI thread goes on with its events
    /// until one does: the work may need them to get there).
    bool alguemEsperando() {
        std::lock_guard<std::mutex> l(m_estado->m);
        return m_estado->esperando > 0;
    }

private:
    void definir(ozra::cena::GanchoTrabalho::Funcao f) {
        if (m_alvo == Alvo::Gradientes)
            ozra::cena::PreparoGradientes::definirGanchoFatia(std::move(f));
        else
            vtkRayCastSombreado::DefinirGanchoQuadro(std::move(f));
    }
    struct Estado {
        std::mutex m;
        std::condition_variable cv;
        bool aberto = false;
        int esperando = 0;
    };
    Alvo m_alvo;
    std::shared_ptr<Estado> m_estado;
};

/// Calls posted to the UI thread, kept until the test runs them.
struct FilaInterface {
    std::mutex m;
    std::vector<std::function<void()>> chamadas;
    ozra::volume::Postagem anterior;
    FilaInterface() {
        anterior = ozra::volume::definirPostagemInterface([this](std::function<void()> f) {
            std::lock_guard<std::mutex> l(m);
            chamadas.push_back(std::move(f));
        });
    }
    ~FilaInterface() { ozra::volume::definirPostagemInterface(anterior); }
    FilaInterface(const FilaInterface&) = delete;
    FilaInterface& operator=(const FilaInterface&) = delete;
    /// Runs what was posted, waiting up to `esperaMs` for something to come;
    /// how many calls ran. The gradient workers run in the idle class: on a
    /// machine busy with other work they get a core only when it idles, and
    /// their news came more than 10 s late beside a build. The limit only
    /// ends a test whose news never comes; a check that nothing comes gives
    /// its own short one.
    int drenar(int esperaMs = 120000) {
        for (int i = 0; i <= esperaMs / 10; ++i) {
            std::vector<std::function<void()>> agora;
            {
                std::lock_guard<std::mutex> l(m);
                agora.swap(chamadas);
            }
            for (auto& f : agora) f();
            if (!agora.empty()) return static_cast<int>(agora.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    }
};

}  // namespace ozra::teste
