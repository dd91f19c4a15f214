#pragma once
// The study's builder of multi-scale levels: one worker thread that makes
// the median of a level (MedianaNivel.h) beside the work of the UI thread.
//
// Everything but the worker runs on the UI thread. A caller asks for a level
// and goes on when the level's slot is filled: at once when it already is,
// else when the worker's result has been posted back and installed in the
// slot there. Each caller (a key of its own) has at most one request
// waiting: a newer one replaces it, and a build nobody waits for any more is
// cancelled. A level is never built twice: a request for a level queued or
// being built waits for that build. A result whose source image changed
// while it was made is dropped (and made again for whoever still waits).
// The study's progress shows the build with Cancel; cancelling leaves the
// slots empty and tells the waiting callers.

#include <vtkSmartPointer.h>

#include <QList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class CVolumeCTR;
class QTimer;
class vtkDataArray;
class vtkImageData;

class ConstrutorNiveis {
public:
    enum class Resultado { Pronto, Cancelado, Substituido };
    /// The level's image (null unless Pronto).
    using Continuacao = std::function<void(Resultado, vtkImageData*)>;

    explicit ConstrutorNiveis(CVolumeCTR* estudo);
    /// Cancels and joins the worker (parar).
    ~ConstrutorNiveis();

    /// Asks for level `nivel` (1 to 10) on behalf of `dono`. Returns true
    /// when the slot was filled and `continuar` already ran.
    bool pedir(int nivel, const void* dono, Continuacao continuar);
    /// Queues levels nobody waits for yet (the background build), skipping
    /// those built, queued or being built.
    void enfileirar(const QList<int>& niveis);
    /// Drops `dono`'s waiting request without calling it.
    void esquecer(const void* dono);
    /// Stops the build in progress and empties the queue; the waiting
    /// callers get Cancelado.
    void cancelar();
    /// Cancels, then joins the worker (the study is closing): the waiting
    /// callers get Cancelado first; results still on their way are dropped.
    void parar();

    /// The level the worker is building, 0 when none (any thread).
    int emConstrucao() const { return m_emConstrucao.load(); }
    /// True while a level is queued, being built, or its result not yet
    /// installed.
    bool ocupado() const;
    /// True when level `nivel` is queued or being built.
    bool pendente(int nivel) const;
    /// Levels the worker finished building (for whoever counts).
    int construidos() const { return m_construidos.load(); }
    /// How far the build in progress is, 0 to 1.
    double andamento() const { return m_andamento.load(); }

private:
    struct Tarefa {
        int nivel = 0;
        vtkSmartPointer<vtkImageData> fonte;  ///< a shallow copy of the source
        vtkSmartPointer<vtkDataArray> escalares;
        unsigned long versao = 0;
        bool fundo = false;  ///< queued by the background build
    };
    struct Pedido {
        const void* dono;
        int nivel;
        Continuacao continuar;
    };

    bool filaContem(int nivel) const;
    /// Queues the level on the current image; false without one.
    bool colocar(int nivel, bool frente, bool fundo);
    void trabalhar();
    void instalar(const Tarefa& t, vtkSmartPointer<vtkImageData> resultado, bool feito, bool cancelado);
    void chamar(int nivel, Resultado r, vtkImageData* imagem);
    bool alguemEspera(int nivel) const;
    void acompanhar(int nivel);
    void fimDoProgresso();

    CVolumeCTR* m_estudo;
    QList<Pedido> m_pedidos;
    mutable std::mutex m_mutex;
    QList<int> m_aInstalar;  ///< levels whose result is on its way to the UI thread (under the mutex)
    std::condition_variable m_sinal;
    std::deque<Tarefa> m_fila;
    int m_atual = 0;  ///< the level the worker took (under the mutex)
    bool m_atualFundo = false;
    bool m_parar = false;
    std::atomic<bool> m_cancelarAtual{false};
    std::atomic<int> m_emConstrucao{0};
    std::atomic<int> m_construidos{0};
    std::atomic<double> m_andamento{0};
    std::thread m_trabalhador;
    QTimer* m_relogio = nullptr;
    bool m_progressoAberto = false;
    std::shared_ptr<int> m_vivo = std::make_shared<int>(0);
};
