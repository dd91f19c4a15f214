/*
 * Fills the study's image slots with median levels computed on a single worker thread. pedir and
 * enfileirar hand tasks to colocar, trabalhar takes them from the front of the queue, and instalar
 * compares the source on the UI thread before it fills the slot and answers the requests. The
 * mutex covers the queue, the level taken and the levels on their way back; the requests, the
 * timer and the progress flag belong to the UI thread and have no lock. Continuations run with the
 * mutex released, because they may ask again.
 */
#include "volume/ConstrutorNiveis.h"

#include "app/PostagemInterface.h"
#include "app/Traducao.h"
#include "volume/CVolumeCTR.h"
#include "volume/IProgressoEstudo.h"
#include "volume/MedianaNivel.h"

#include <QTimer>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>

#include <algorithm>

namespace {
constexpr int kNivelMaximo = CVolumeCTR::kSlotsImagem - 1;
}

ConstrutorNiveis::ConstrutorNiveis(CVolumeCTR* estudo) : m_estudo(estudo) {}

ConstrutorNiveis::~ConstrutorNiveis() {
    parar();
}

// Takes no lock itself: the caller holds the mutex.
bool ConstrutorNiveis::filaContem(int nivel) const {
    return std::any_of(m_fila.begin(), m_fila.end(), [nivel](const Tarefa& t) { return t.nivel == nivel; });
}

// Counts a finished level that is not yet in its slot, so a request made in that gap waits instead
// of starting a second build. Locks the mutex, so it must not be called with it held.
bool ConstrutorNiveis::pendente(int nivel) const {
    std::lock_guard<std::mutex> trava(m_mutex);
    return m_atual == nivel || filaContem(nivel) || m_aInstalar.contains(nivel);
}

bool ConstrutorNiveis::ocupado() const {
    std::lock_guard<std::mutex> trava(m_mutex);
    return m_atual != 0 || !m_fila.empty() || !m_aInstalar.isEmpty();
}

bool ConstrutorNiveis::alguemEspera(int nivel) const {
    return std::any_of(m_pedidos.begin(), m_pedidos.end(), [nivel](const Pedido& p) { return p.nivel == nivel; });
}

// Walks backwards so that takeAt does not shift what is still to be visited; prepend restores the
// order in which the requests came.
void ConstrutorNiveis::chamar(int nivel, Resultado r, vtkImageData* imagem) {
    // Taken out first: a continuation may ask again.
    QList<Pedido> chamados;
    for (int i = m_pedidos.size() - 1; i >= 0; --i)
        if (m_pedidos.at(i).nivel == nivel) chamados.prepend(m_pedidos.takeAt(i));
    for (const Pedido& p : chamados) p.continuar(r, imagem);
}

// The continuation may run before this returns, with the image or with Cancelado when the study
// has none.
bool ConstrutorNiveis::pedir(int nivel, const void* dono, Continuacao continuar) {
    nivel = std::clamp(nivel, 0, kNivelMaximo);
    // The caller's older request gives way; a build it alone waited for is
    // not needed any more.
    for (int i = m_pedidos.size() - 1; i >= 0; --i) {
        if (m_pedidos.at(i).dono != dono) continue;
        const Pedido antigo = m_pedidos.takeAt(i);
        // The old request is already out of the list, so this asks about other callers. Tasks
        // queued by the background build stay, since they were never made for this caller.
        if (antigo.nivel != nivel && !alguemEspera(antigo.nivel)) {
            std::lock_guard<std::mutex> trava(m_mutex);
            const auto fim = std::remove_if(m_fila.begin(), m_fila.end(),
                                            [&](const Tarefa& t) { return t.nivel == antigo.nivel && !t.fundo; });
            m_fila.erase(fim, m_fila.end());
            if (m_atual == antigo.nivel && !m_atualFundo) m_cancelarAtual = true;
        }
        antigo.continuar(Resultado::Substituido, nullptr);
    }
    // Level 0 is the study's own image and is never built.
    vtkImageData* pronto = nivel == 0 ? m_estudo->imagemAtual() : m_estudo->imagens[nivel].Get();
    if (pronto || !m_estudo->imagemAtual()) {
        continuar(pronto ? Resultado::Pronto : Resultado::Cancelado, pronto);
        return true;
    }
    m_pedidos.append({dono, nivel, std::move(continuar)});
    {
        // Someone waits for it now: a level queued behind others goes first.
        std::lock_guard<std::mutex> trava(m_mutex);
        const auto t =
            std::find_if(m_fila.begin(), m_fila.end(), [nivel](const Tarefa& f) { return f.nivel == nivel; });
        // With 2, 3, 4 queued, a request for 4 leaves 4, 2, 3.
        if (t != m_fila.end() && t != m_fila.begin()) {
            Tarefa adiante = std::move(*t);
            m_fila.erase(t);
            m_fila.push_front(std::move(adiante));
        }
    }
    if (!pendente(nivel) && !colocar(nivel, true, false)) chamar(nivel, Resultado::Cancelado, nullptr);
    return false;
}

void ConstrutorNiveis::enfileirar(const QList<int>& niveis) {
    for (int n : niveis) {
        if (n < 1 || n > kNivelMaximo || m_estudo->imagens[n] || pendente(n)) continue;
        colocar(n, false, true);
    }
}

// Must run on the UI thread, since it reads the study's image and starts the timer.
bool ConstrutorNiveis::colocar(int nivel, bool frente, bool fundo) {
    vtkImageData* atual = m_estudo->imagemAtual();
    if (!atual || !atual->GetPointData() || !atual->GetPointData()->GetScalars()) return false;
    Tarefa t;
    t.nivel = nivel;
    t.fundo = fundo;
    // The worker reads a copy of its own of the image's structure; the
    // voxel array is shared and kept alive by the task.
    t.fonte = vtkSmartPointer<vtkImageData>::New();
    t.fonte->ShallowCopy(atual);
    t.escalares = atual->GetPointData()->GetScalars();
    // instalar compares this time stamp to notice voxels changed in place, where the array pointer
    // stays the same.
    t.versao = t.escalares->GetMTime();
    {
        std::lock_guard<std::mutex> trava(m_mutex);
        if (frente)
            m_fila.push_front(std::move(t));
        else
            m_fila.push_back(std::move(t));
        // Undoes an earlier parar, so the builder can work again; the thread is started with the
        // first task.
        m_parar = false;
        if (!m_trabalhador.joinable()) m_trabalhador = std::thread([this] { trabalhar(); });
    }
    m_sinal.notify_one();
    acompanhar(nivel);
    return true;
}

void ConstrutorNiveis::trabalhar() {
    for (;;) {
        Tarefa t;
        {
            std::unique_lock<std::mutex> trava(m_mutex);
            m_sinal.wait(trava, [this] { return m_parar || !m_fila.empty(); });
            if (m_parar) return;
            t = std::move(m_fila.front());
            m_fila.pop_front();
            m_atual = t.nivel;
            m_atualFundo = t.fundo;
            // Cleared while the task is taken, so a cancel meant for the previous build does not
            // stop this one.
            m_cancelarAtual = false;
            m_andamento = 0;
            m_emConstrucao = t.nivel;
        }
        auto resultado = vtkSmartPointer<vtkImageData>::New();
        ozra::volume::ControleMediana controle;
        controle.cancelar = &m_cancelarAtual;
        controle.andamento = &m_andamento;
        const bool feito = ozra::volume::calcularMedianaNivel(t.fonte, t.nivel, resultado, controle);
        // Not done and not cancelled means the computation failed; instalar does not retry that
        // case.
        const bool cancelado = !feito && m_cancelarAtual.load();
        {
            std::lock_guard<std::mutex> trava(m_mutex);
            // Recorded under the same lock that clears m_atual; otherwise pendente and ocupado
            // could find the level nowhere and let it be queued again.
            m_aInstalar.append(t.nivel);
            m_atual = 0;
            m_emConstrucao = 0;
            if (feito) ++m_construidos;
        }
        // Read without the lock: parar replaces m_vivo only after joining this thread.
        std::weak_ptr<int> vivo = m_vivo;
        ozra::volume::postarNaInterface([this, vivo, t, resultado, feito, cancelado] {
            if (vivo.lock()) instalar(t, resultado, feito, cancelado);
        });
    }
}

void ConstrutorNiveis::instalar(const Tarefa& t, vtkSmartPointer<vtkImageData> resultado, bool feito, bool cancelado) {
    {
        std::lock_guard<std::mutex> trava(m_mutex);
        m_aInstalar.removeOne(t.nivel);
    }
    vtkImageData* atual = m_estudo->imagemAtual();
    const bool mesmaFonte = atual && atual->GetPointData() && atual->GetPointData()->GetScalars() == t.escalares &&
                            t.escalares->GetMTime() == t.versao;
    if (feito && mesmaFonte) {
        // The slot is filled before the continuations run, so a request made inside one of them is
        // answered at once.
        m_estudo->imagens[t.nivel] = resultado;
        chamar(t.nivel, Resultado::Pronto, resultado);
    } else if ((feito || cancelado) && alguemEspera(t.nivel)) {
        // Made from an image the study no longer shows, or stopped while
        // nobody wanted it and asked for again since: made anew.
        if (!colocar(t.nivel, true, false)) chamar(t.nivel, Resultado::Cancelado, nullptr);
    } else if (!feito && !cancelado) {
        chamar(t.nivel, Resultado::Cancelado, nullptr);
    }
    if (!ocupado()) fimDoProgresso();
}

// A build already queued or running goes on and still fills the slot.
void ConstrutorNiveis::esquecer(const void* dono) {
    for (int i = m_pedidos.size() - 1; i >= 0; --i)
        if (m_pedidos.at(i).dono == dono) m_pedidos.removeAt(i);
}

void ConstrutorNiveis::cancelar() {
    {
        std::lock_guard<std::mutex> trava(m_mutex);
        m_fila.clear();
        if (m_atual != 0) m_cancelarAtual = true;
    }
    // Swapped out after the queue is emptied: a continuation that asks again gets a new request
    // and a new task, which this cancel does not touch.
    const QList<Pedido> chamados = std::exchange(m_pedidos, {});
    for (const Pedido& p : chamados) p.continuar(Resultado::Cancelado, nullptr);
    if (!ocupado()) fimDoProgresso();
}

void ConstrutorNiveis::parar() {
    // Whoever waits lets go (a wait cursor, a slider), while the study is
    // still whole.
    const QList<Pedido> chamados = std::exchange(m_pedidos, {});
    for (const Pedido& p : chamados) p.continuar(Resultado::Cancelado, nullptr);
    {
        std::lock_guard<std::mutex> trava(m_mutex);
        m_fila.clear();
        m_cancelarAtual = true;
        m_parar = true;
    }
    m_sinal.notify_all();
    // Joined with the mutex released, because the worker locks it to record its result before it
    // can see m_parar.
    if (m_trabalhador.joinable()) m_trabalhador.join();
    // Results still on their way find this builder gone.
    m_vivo = std::make_shared<int>(0);
    {
        // The dropped results never reach instalar, so their levels are struck off here; otherwise
        // ocupado would stay true.
        std::lock_guard<std::mutex> trava(m_mutex);
        m_aInstalar.clear();
        m_atual = 0;
    }
    fimDoProgresso();
    delete m_relogio;
    m_relogio = nullptr;
}

void ConstrutorNiveis::acompanhar(int nivel) {
    if (!m_relogio) {
        m_relogio = new QTimer;
        m_relogio->setInterval(100);
        QObject::connect(m_relogio, &QTimer::timeout, [this] {
            IProgressoEstudo* p = m_estudo->progresso;
            if (p && m_progressoAberto) {
                // Held at 99 until the result is installed: 0.42 shows 42, and 1.0 shows 99.
                p->definirValor(std::min(99.0, 100 * m_andamento.load()));
                if (p->construcaoCancelada()) cancelar();
            }
            if (!ocupado()) fimDoProgresso();
        });
    }
    if (!m_relogio->isActive()) m_relogio->start();
    if (IProgressoEstudo* p = m_estudo->progresso; p && !m_progressoAberto) {
        m_progressoAberto = true;
        p->iniciarConstrucao(textoIdioma(QStringLiteral("Construindo o nível %1 do Multi QUZ..."),
                                         QStringLiteral("Building Multi QUZ level %1..."))
                                 .arg(nivel));
    }
}

// May be called repeatedly; the flag pairs each iniciarConstrucao with one terminarConstrucao.
void ConstrutorNiveis::fimDoProgresso() {
    if (m_relogio) m_relogio->stop();
    if (!m_progressoAberto) return;
    m_progressoAberto = false;
    if (IProgressoEstudo* p = m_estudo->progresso) p->terminarConstrucao();
}
