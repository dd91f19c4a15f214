/*
 * Edits a voxel mask in place with ball-shaped dabs, keeps an undo and redo history of the blocks
 * they change, and rebuilds the mask's surface on a worker thread. Initialize binds the mask;
 * SaveUndoSnapshot opens a history step, and later dabs put the old bytes of each block into it
 * before writing. Dabs and history steps raise m_malhaSuja, which the worker polls; it copies the
 * labelled region, builds the surface, leaves it for TakePendingMesh and then runs the surface
 * callbacks. m_mutexMascara guards mask, grid and history, m_mutexPendente the waiting surface,
 * m_mutexCallbacks the surface callbacks.
 */
#include "segmentation/CDynamicSegEngine.h"

#include "segmentation/nucleo/MedidorPerf.h"
#include "segmentation/nucleo/SuperficieMascara.h"

#include <vtkActor.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <new>
#include <sstream>
#include <thread>

namespace {

// Blocks of 16 x 16 x 16 voxels: small enough that a stroke's history holds
// little more than the voxels it touched, large enough that a dab touches a
// handful of them.
constexpr int kBitsBloco = 4;
constexpr int kLadoBloco = 1 << kBitsBloco;
// The wait between two looks at the rebuild flag; changes that fall within one wait share one
// rebuild.
constexpr auto kPeriodoWorker = std::chrono::milliseconds(50);
// The worker (and the threads its filters start) runs below the UI thread,
// so that dabs keep their time while a surface is built.
constexpr int kReducaoPrioridadeWorker = 10;
// Centres and radii beyond this many voxels are refused: their indices
// would not fit the voxel arithmetic.
constexpr double kLimiteIndice = 1e15;

// Guards g_servicos, which is read from the worker thread as well when a failed rebuild is
// reported.
std::mutex g_mutexServicos;
CDynamicSegEngine::HostServices g_servicos;

// Hands out a copy, so the lock is free again before a service is called and a service may itself
// replace the services.
CDynamicSegEngine::HostServices servicos() {
    std::lock_guard<std::mutex> trava(g_mutexServicos);
    return g_servicos;
}

/// The voxel box of one block, [inicio, fim) on each axis.
struct CaixaBloco {
    int inicio[3];
    int fim[3];
    // Blocks at the far edges are smaller than 4096 bytes: one that is 8 voxels wide in x has 8 *
    // 16 * 16 = 2048.
    std::size_t bytes() const {
        return static_cast<std::size_t>(fim[0] - inicio[0]) * (fim[1] - inicio[1]) * (fim[2] - inicio[2]);
    }
};

/// The box of block `b` of a grid of `blocos` blocks over `dims` voxels.
CaixaBloco caixaDoBloco(std::uint32_t b, const int blocos[3], const int dims[3]) {
    // Blocks are numbered with x fastest, then y, then z. In a grid 4 wide and 3 high, block 17 is
    // at x = 17 % 4 = 1, y = (17 / 4) % 3 = 1 and z = 17 / 12 = 1.
    const std::uint32_t nbx = static_cast<std::uint32_t>(blocos[0]), nby = static_cast<std::uint32_t>(blocos[1]);
    const int q[3] = {static_cast<int>(b % nbx), static_cast<int>((b / nbx) % nby), static_cast<int>(b / (nbx * nby))};
    CaixaBloco c{};
    for (int i = 0; i < 3; ++i) {
        c.inicio[i] = q[i] * kLadoBloco;
        // The last block of an axis stops at the image's edge: of 40 voxels, block 2 covers 32 to
        // 39.
        c.fim[i] = std::min(c.inicio[i] + kLadoBloco, dims[i]);
    }
    return c;
}

/// The voxels of a mask the engine can edit: one unsigned 8-bit component
/// per voxel, as many as the image has points; null for anything else.
vtkUnsignedCharArray* escalaresMascara(vtkImageData* mascara) {
    if (!mascara) return nullptr;
    auto* s = vtkUnsignedCharArray::SafeDownCast(mascara->GetPointData()->GetScalars());
    if (!s || s->GetNumberOfComponents() != 1) return nullptr;
    const int* d = mascara->GetDimensions();
    if (d[0] <= 0 || d[1] <= 0 || d[2] <= 0) return nullptr;
    const std::size_t n = static_cast<std::size_t>(d[0]) * d[1] * d[2];
    // The row loops trust the dimensions, so an array with fewer voxels than that would be read
    // past its end.
    if (static_cast<std::size_t>(s->GetNumberOfTuples()) < n) return nullptr;
    return s;
}

/// Calls `linha(offset, largura)` for every row of the box, in order.
template <class F>
void percorrerLinhas(const CaixaBloco& c, const int dims[3], F&& linha) {
    const std::size_t nx = static_cast<std::size_t>(dims[0]);
    const std::size_t fatia = nx * static_cast<std::size_t>(dims[1]);
    const std::size_t largura = static_cast<std::size_t>(c.fim[0] - c.inicio[0]);
    // guardarBloco packs a block in this row order and trocarNivel unpacks it in the same one;
    // changing the order in one place only would scramble the history.
    for (int z = c.inicio[2]; z < c.fim[2]; ++z)
        for (int y = c.inicio[1]; y < c.fim[1]; ++y)
            linha(static_cast<std::size_t>(z) * fatia + static_cast<std::size_t>(y) * nx + c.inicio[0], largura);
}

std::size_t naoNulos(const std::uint8_t* p, std::size_t n) {
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) k += p[i] != 0;
    return k;
}

}  // namespace

// Limit of the undo and of the redo history, each on its own; a full one loses its oldest step.
const int CDynamicSegEngine::kMaxUndo = 20;

// Initialize asks for the source image once, at binding, so a sourceImage service set later counts
// from the next Initialize on.
void CDynamicSegEngine::SetHostServices(HostServices s) {
    std::lock_guard<std::mutex> trava(g_mutexServicos);
    g_servicos = std::move(s);
}

// Built on the first call, which also starts the worker thread, and destroyed at the program's
// end.
CDynamicSegEngine& CDynamicSegEngine::Instance() {
    static CDynamicSegEngine motor;
    return motor;
}

// The loop may start before this returns. The members are constructed by then, and with no mask
// bound a rebuild returns at once.
CDynamicSegEngine::CDynamicSegEngine() {
    m_worker.iniciar([this] { MeshWorkerLoop(); }, kReducaoPrioridadeWorker);
}

// The worker is stopped before the members its loop uses are destroyed.
CDynamicSegEngine::~CDynamicSegEngine() {
    m_worker.parar();
}

// Runs on the worker thread too, so the log service has to accept calls from there.
void CDynamicSegEngine::relatar(const std::string& linha) const {
    const HostServices s = servicos();
    if (s.log)
        s.log(linha);
    else
        std::cerr << linha << '\n';
}

// --- binding -----------------------------------------------------------------------------

void CDynamicSegEngine::Initialize(CVolumeCTR* controlador, vtkImageData* mascara) {
    const HostServices s = servicos();
    std::function<void()> historico;
    bool outraMascara = false;
    {
        std::lock_guard<std::mutex> trava(m_mutexMascara);
        // Compared before the new mask is stored. Binding the same mask again clears the history
        // all the same, but keeps a surface that is waiting to be taken.
        outraMascara = m_mascara.Get() != mascara;
        m_controlador = controlador;
        m_mascara = mascara;
        // The service runs with m_mutexMascara held, so it must not call engine methods that take
        // that mutex.
        m_fonte = controlador && s.sourceImage ? s.sourceImage(controlador) : nullptr;
        m_desfazer.clear();
        m_refazer.clear();
        m_temUltimoToque = false;
        // With no known array, mascaraValida below takes the voxels for new ones and lays out the
        // grid afresh, even when the same image is bound again. With a null or unusable mask the
        // grid stays empty.
        m_escalares = nullptr;
        m_bytesConhecidos = nullptr;
        m_grade = Grade{};
        m_salvoNaGeracao.clear();
        m_ocupados.clear();
        mascaraValida();  // lays out the block grid of the new mask
        novaGeracao();
        // Needed besides the increment in conferirEscalares, which does not run for a null mask: a
        // rebuild under way compares this number and gives up.
        ++m_versaoMascara;
        historico = m_aoHistorico;
    }
    // A rebuild of the mask let go may still be running on the worker: it is
    // waited for (it publishes nothing, its mask being another now), so that
    // none outlives the study that went, into the next study's canal or into
    // the program's end, where what it uses is being torn down. A surface of
    // that mask still waiting to be taken goes too: it is not the new mask's.
    if (m_worker.idThread() != std::this_thread::get_id()) {
        // The worker skips this wait: when a surface callback calls Initialize, its thread already
        // holds the mutex and would wait for itself.
        std::lock_guard<std::mutex> reconstrucao(m_mutexReconstrucao);
    }
    if (outraMascara) {
        std::lock_guard<std::mutex> trava(m_mutexPendente);
        m_malhaPendente = nullptr;
        m_pendente.store(false, std::memory_order_release);
    }
    // Called after the lock is released, so the callback may ask CanUndo or CanRedo, which take
    // the same mutex.
    if (historico) historico();
}

// Call it with m_mutexMascara held, and use the pointer only until that lock is released. Going
// through it before touching voxels keeps grid, counts and history in line with the array the
// image holds now; null means there is no mask that can be edited.
std::uint8_t* CDynamicSegEngine::mascaraValida() {
    vtkUnsignedCharArray* s = escalaresMascara(m_mascara);
    if (!s) return nullptr;
    conferirEscalares();
    return static_cast<std::uint8_t*>(s->GetVoidPointer(0));
}

// Recognises the voxels by array, byte address and shape. If one of them differs, either the
// differences are folded into the newest history steps or the history is discarded and the grid
// laid out again.
void CDynamicSegEngine::conferirEscalares() {
    vtkDataArray* s = m_mascara->GetPointData()->GetScalars();
    void* bytes = s->GetVoidPointer(0);
    const int* d = m_mascara->GetDimensions();
    const bool mesmaForma = d[0] == m_grade.dims[0] && d[1] == m_grade.dims[1] && d[2] == m_grade.dims[2];
    if (s == m_escalares && bytes == m_bytesConhecidos && mesmaForma) return;

    // The image holds other voxels than those the history is relative to.
    // When the old ones are still whole and of the same shape, the blocks
    // that differ go into the newest steps as they were, and the history
    // stays exact; otherwise every step is of another mask.
    const vtkSmartPointer<vtkDataArray> antigo = m_escalares;
    const bool dobrar = antigo && s != antigo && mesmaForma && antigo->GetVoidPointer(0) == m_bytesConhecidos &&
                        static_cast<std::size_t>(antigo->GetNumberOfTuples()) >= m_grade.bytes;
    // Taken before m_bytesConhecidos is overwritten; antigo holds a reference, so the old bytes
    // stay readable during the comparison.
    const auto* antigos = static_cast<const std::uint8_t*>(m_bytesConhecidos);
    m_escalares = s;
    m_bytesConhecidos = bytes;
    // Makes a rebuild that is halfway through copying the old voxels start over.
    ++m_versaoMascara;
    novaGeracao();
    if (!dobrar) {
        descartarNiveis();
        novaGrade();
        return;
    }
    const auto* novos = static_cast<const std::uint8_t*>(bytes);
    for (std::uint32_t b = 0; b < m_grade.total(); ++b) {
        bool igual = true;
        percorrerLinhas(caixaDoBloco(b, m_grade.blocos, m_grade.dims), m_grade.dims, [&](std::size_t o, std::size_t n) {
            if (igual && std::memcmp(antigos + o, novos + o, n) != 0) igual = false;
        });
        if (igual) continue;
        // The newest undo step and the newest redo step are both told relative to the current
        // voxels, so both need the block's old bytes. Older steps are relative to the newer ones
        // and need nothing.
        guardarBloco(m_desfazer, b, antigos);
        guardarBloco(m_refazer, b, antigos);
        contarBloco(b);
    }
}

// Reads the voxels through m_bytesConhecidos, which must already point to the mask's present
// array.
void CDynamicSegEngine::novaGrade() {
    const int* d = m_mascara->GetDimensions();
    for (int i = 0; i < 3; ++i) {
        m_grade.dims[i] = d[i];
        // Rounded up, so a partial block counts: 40 voxels give (40 + 15) / 16 = 3 blocks, 32 give
        // 2.
        m_grade.blocos[i] = (d[i] + kLadoBloco - 1) / kLadoBloco;
    }
    m_grade.bytes = static_cast<std::size_t>(d[0]) * d[1] * d[2];
    // Zero is never a current generation, so no block of the new grid counts as saved.
    m_salvoNaGeracao.assign(m_grade.total(), 0);
    m_ocupados.assign(m_grade.total(), 0);
    // One pass over the rows, one block's width at a time.
    const auto* v = static_cast<const std::uint8_t*>(m_bytesConhecidos);
    const int nx = d[0];
    for (int z = 0; z < d[2]; ++z)
        for (int y = 0; y < d[1]; ++y) {
            const std::uint8_t* linha = v + (static_cast<std::size_t>(z) * d[1] + y) * nx;
            // Number of the first block this row runs through. In a grid of 3 x 3 blocks per
            // layer, row y = 5 of slice z = 20 starts in block (1 * 3 + 0) * 3 = 9.
            const std::uint32_t b0 = (static_cast<std::uint32_t>(z >> kBitsBloco) * m_grade.blocos[1] +
                                      static_cast<std::uint32_t>(y >> kBitsBloco)) *
                                     m_grade.blocos[0];
            for (int x = 0; x < nx; x += kLadoBloco)
                m_ocupados[b0 + static_cast<std::uint32_t>(x >> kBitsBloco)] += static_cast<std::uint16_t>(
                    naoNulos(linha + x, static_cast<std::size_t>(std::min(kLadoBloco, nx - x))));
        }
}

// Counts the block from scratch, for callers that replace its bytes wholesale; ApplyBrush adjusts
// the count voxel by voxel instead.
void CDynamicSegEngine::contarBloco(std::uint32_t b) {
    const auto* v = static_cast<const std::uint8_t*>(m_bytesConhecidos);
    std::size_t k = 0;
    percorrerLinhas(caixaDoBloco(b, m_grade.blocos, m_grade.dims), m_grade.dims,
                    [&](std::size_t o, std::size_t n) { k += naoNulos(v + o, n); });
    // A block has at most 4096 voxels, so its count fits 16 bits.
    m_ocupados[b] = static_cast<std::uint16_t>(k);
}

// Copies the block from `origem` into the newest step of `pilha`, unless the step has it already:
// the first copy wins, since it shows the block as it was when the step was opened. With an empty
// history or a step marked invalid it does nothing.
void CDynamicSegEngine::guardarBloco(std::deque<Nivel>& pilha, std::uint32_t b, const std::uint8_t* origem) {
    if (pilha.empty()) return;
    Nivel& n = pilha.back();
    if (!n.valido || n.blocos.count(b)) return;
    const CaixaBloco c = caixaDoBloco(b, m_grade.blocos, m_grade.dims);
    try {
        auto dados = std::make_unique<std::uint8_t[]>(c.bytes());
        std::uint8_t* q = dados.get();
        // The saved rows lie packed one after another, while `o` is an offset into the whole mask.
        percorrerLinhas(c, m_grade.dims, [&](std::size_t o, std::size_t k) {
            std::memcpy(q, origem + o, k);
            q += k;
        });
        n.blocos.emplace(b, std::move(dados));
    } catch (const std::bad_alloc&) {
        // A step that cannot keep its bytes is lost, and with it every older
        // step of its history, which is told relative to it.
        for (Nivel& m : pilha) {
            // The step stays in the pile without its bytes; passo sees the mark and leaves the
            // mask alone rather than restoring part of it.
            m.valido = false;
            m.blocos.clear();
        }
    }
}

// Must run before the block's first write since the last history step. The mark then spares the
// rest of the stroke the two map lookups; it holds only while the newest steps stay the same,
// which is why each change of them calls novaGeracao.
void CDynamicSegEngine::salvarBloco(std::uint32_t b) {
    if (m_salvoNaGeracao[b] == m_geracao) return;
    m_salvoNaGeracao[b] = m_geracao;
    const auto* v = static_cast<const std::uint8_t*>(m_bytesConhecidos);
    guardarBloco(m_desfazer, b, v);
    guardarBloco(m_refazer, b, v);
}

// Exchanges the step's bytes with the mask's, so one step serves both directions. If a dab turned
// a voxel from 0 to 1, the step holds 0; Undo leaves 0 in the mask and 1 in the step, and Redo
// swaps them back. Blocks the step does not hold are not touched.
void CDynamicSegEngine::trocarNivel(Nivel& n) {
    auto* v = static_cast<std::uint8_t*>(m_bytesConhecidos);
    for (auto& [b, dados] : n.blocos) {
        std::uint8_t* q = dados.get();
        percorrerLinhas(caixaDoBloco(b, m_grade.blocos, m_grade.dims), m_grade.dims, [&](std::size_t o, std::size_t k) {
            std::swap_ranges(q, q + k, v + o);
            q += k;
        });
        // The swap bypasses the voxel-by-voxel counting, and ReconstructMesh finds the labelled
        // region by these counts.
        contarBloco(b);
    }
}

// Empties the steps but leaves them in their piles, so CanUndo and CanRedo go on counting them
// until passo reaches them.
void CDynamicSegEngine::descartarNiveis() {
    for (std::deque<Nivel>* pilha : {&m_desfazer, &m_refazer})
        for (Nivel& n : *pilha) {
            n.valido = false;
            n.blocos.clear();
        }
}
// Raising the number makes all marks in m_salvoNaGeracao stale at once, without a pass over the
// array.
void CDynamicSegEngine::novaGeracao() {
    if (++m_geracao == 0) {
        // After four billion history steps the marks start over.
        std::fill(m_salvoNaGeracao.begin(), m_salvoNaGeracao.end(), 0);
        // Zero stays reserved for blocks never saved.
        m_geracao = 1;
    }
}

// --- dabs ------------------------------------------------------------------------------------

void CDynamicSegEngine::BeginBrushStroke() {
    // Turns on the spacing test of ApplyBrush and forgets the last dab, so the first one of the
    // stroke is not held back. It opens no history step; SaveUndoSnapshot does that.
    std::lock_guard<std::mutex> trava(m_mutexMascara);
    m_tracoAtivo.store(true, std::memory_order_release);
    m_temUltimoToque = false;
}

void CDynamicSegEngine::EndBrushStroke() {
    std::lock_guard<std::mutex> trava(m_mutexMascara);
    m_tracoAtivo.store(false, std::memory_order_release);
    m_temUltimoToque = false;
}

// Writes the voxels within `raio` of `centro`, both in the units of the mask's origin and spacing.
// Returns true only if at least one voxel changed; refused input, a missing mask or controller and
// a dab too close to the last one all give false.
bool CDynamicSegEngine::ApplyBrush(const double centro[3], double raio, int rotulo, BrushMode modo) {
    // Written as a negation so that a NaN radius is refused too.
    if (!centro || !(raio > 0) || !std::isfinite(raio)) return false;
    const std::int64_t inicio = agoraNs();
    bool modificou = false;
    std::function<void(vtkImageData*)> aviso;
    vtkImageData* mascara = nullptr;
    {
        std::lock_guard<std::mutex> trava(m_mutexMascara);
        if (!m_controlador) return false;
        std::uint8_t* base = mascaraValida();
        if (!base) return false;
        m_rotulo = rotulo;
        double s[3], o[3];
        m_mascara->GetSpacing(s);
        m_mascara->GetOrigin(o);
        for (int i = 0; i < 3; ++i)
            if (!(s[i] > 0) || !std::isfinite(s[i]) || !std::isfinite(o[i]) || !std::isfinite(centro[i])) return false;
        if (m_tracoAtivo.load(std::memory_order_acquire) && m_temUltimoToque) {
            // Within a stroke, dabs closer than this to the last one that changed something are
            // skipped. With a largest spacing of 1.0, a radius of 5 gives max(0.75, 1.75) = 1.75
            // and a radius of 2 gives max(0.75, 0.7) = 0.75.
            const double t = std::max(0.75 * std::max({s[0], s[1], s[2]}), 0.35 * raio);
            double d2 = 0;
            for (int i = 0; i < 3; ++i) d2 += (centro[i] - m_ultimoToque[i]) * (centro[i] - m_ultimoToque[i]);
            if (d2 < t * t) return false;
        }
        const int* ext = m_mascara->GetExtent();
        const int* n = m_grade.dims;
        long long c[3], caixa[6];
        for (int i = 0; i < 3; ++i) {
            // The added half makes the truncation below round to the nearest voxel: origin 0,
            // spacing 0.5 and centre 10.1 give 20.2 + 0.5 = 20.7, so 20. If the extent starts at
            // 4, that is index 16 in the array.
            const double q = (centro[i] - o[i]) / s[i] + 0.5;
            const double rv = raio / s[i];
            // Checked before the conversion, because converting a double that does not fit the
            // integer type is undefined.
            if (!std::isfinite(q) || std::fabs(q) > kLimiteIndice || !(rv < kLimiteIndice)) return false;
            // Truncation toward zero; indices counted from the extent's start.
            c[i] = static_cast<long long>(q) - ext[2 * i];
            const long long r = static_cast<long long>(rv);
            // The extra voxel on each side covers a quotient that falls just under a whole number
            // (0.3 / 0.1 truncates to 2); the distance test decides which voxels count.
            caixa[2 * i] = std::max(c[i] - r - 1, 0LL);
            caixa[2 * i + 1] = std::min(c[i] + r + 1, static_cast<long long>(n[i]) - 1);
            // The box misses the mask on this axis: centre -10 with r = 3 gives 0 to -6.
            if (caixa[2 * i] > caixa[2 * i + 1]) return false;
        }

        // One byte per voxel: 257 is written as 1, and a label whose low byte is 0 clears voxels
        // as Erase does.
        const std::uint8_t rotuloByte = static_cast<std::uint8_t>(rotulo & 0xff);
        // The source is read at the mask's voxel index: only a source of the
        // mask's shape, one component, with all its voxels.
        vtkDataArray* fonte = nullptr;
        if (modo == BrushMode::PaintInHURange && m_fonte) {
            const int* df = m_fonte->GetDimensions();
            vtkDataArray* sf = m_fonte->GetPointData()->GetScalars();
            if (sf && df[0] == n[0] && df[1] == n[1] && df[2] == n[2] && sf->GetNumberOfComponents() == 1 &&
                static_cast<std::size_t>(sf->GetNumberOfTuples()) >= m_grade.bytes)
                fonte = sf;
        }
        const double huMin = m_huMinimo, huMax = m_huMaximo;
        const std::size_t nx = static_cast<std::size_t>(n[0]), fatia = nx * static_cast<std::size_t>(n[1]);
        const std::uint32_t bx = static_cast<std::uint32_t>(m_grade.blocos[0]),
                            bxy = bx * static_cast<std::uint32_t>(m_grade.blocos[1]);
        const double r2 = raio * raio;

        // One pass over the box; `valor(indice, novo)` says whether the voxel
        // is written and with what.
        auto percorrer = [&](auto&& valor) {
            for (long long z = caixa[4]; z <= caixa[5]; ++z) {
                // Distances run from the centre voxel, not from the exact point, and in real units
                // on each axis: with spacing 0.5, 0.5, 2 and radius 3 the ball reaches 6 voxels in
                // x and y but 1 slice in z.
                const double ez = static_cast<double>(z - c[2]) * s[2];
                for (long long y = caixa[2]; y <= caixa[3]; ++y) {
                    const double ey = static_cast<double>(y - c[1]) * s[1];
                    const std::size_t linha = static_cast<std::size_t>(z) * fatia + static_cast<std::size_t>(y) * nx;
                    const std::uint32_t bLinha = static_cast<std::uint32_t>(z >> kBitsBloco) * bxy +
                                                 static_cast<std::uint32_t>(y >> kBitsBloco) * bx;
                    for (long long x = caixa[0]; x <= caixa[1]; ++x) {
                        const double ex = static_cast<double>(x - c[0]) * s[0];
                        if (ex * ex + ey * ey + ez * ez > r2) continue;
                        const std::size_t i = linha + static_cast<std::size_t>(x);
                        std::uint8_t novo;
                        if (!valor(i, novo)) continue;
                        std::uint8_t& atual = base[i];
                        // Painting over voxels that already have the label saves no block, asks
                        // for no rebuild and lets the method return false.
                        if (atual == novo) continue;
                        const std::uint32_t b = bLinha + static_cast<std::uint32_t>(x >> kBitsBloco);
                        // Must come before the write below, or the history would keep the new
                        // value as the old one.
                        if (m_salvoNaGeracao[b] != m_geracao) salvarBloco(b);
                        // Only a change between zero and a label moves the count; replacing one
                        // label by another leaves it.
                        if (!atual)
                            ++m_ocupados[b];
                        else if (!novo)
                            --m_ocupados[b];
                        atual = novo;
                        modificou = true;
                    }
                }
            }
        };
        switch (modo) {
            case BrushMode::Paint:
                percorrer([&](std::size_t, std::uint8_t& v) {
                    v = rotuloByte;
                    return true;
                });
                break;
            case BrushMode::Erase:
                percorrer([&](std::size_t, std::uint8_t& v) {
                    v = 0;
                    return true;
                });
                break;
            case BrushMode::PaintInHURange:
                // Without a source that matches the mask voxel for voxel, this mode paints
                // nothing.
                if (!fonte) break;
                switch (fonte->GetDataType()) {
                    // The macro makes one case per VTK scalar type, with VTK_TT as that type, so
                    // the values are read directly from the typed array.
                    vtkTemplateMacro({
                        const auto* hu = static_cast<const VTK_TT*>(fonte->GetVoidPointer(0));
                        percorrer([&](std::size_t i, std::uint8_t& v) {
                            const double h = static_cast<double>(hu[i]);
                            // Both limits are included: with 300 and 1500, a value of 300 is
                            // painted and 299 is not. A NaN fails the test and is left alone.
                            if (!(h >= huMin && h <= huMax)) return false;
                            v = rotuloByte;
                            return true;
                        });
                    });
                    default: break;
                }
                break;
        }
        if (modificou) {
            // Array and image both get a new modification time, by which VTK filters and mappers
            // see that their input changed.
            m_escalares->Modified();
            m_mascara->Modified();
            m_malhaSuja.store(true, std::memory_order_release);
            // Stored only for dabs that changed something, so one that did nothing does not hold
            // back the next.
            std::copy(centro, centro + 3, m_ultimoToque);
            m_temUltimoToque = true;
            aviso = m_aoModificar;
            mascara = m_mascara;
        }
    }
    // Run outside the lock, so that the callback may call GetMaskSnapshot or other methods that
    // take the mutex.
    if (aviso) aviso(mascara);
    std::ostringstream linha;
    linha << "[PAN-PERF] ApplyBrush modified=" << (modificou ? 1 : 0) << " radius=" << raio
          << " mode=" << static_cast<int>(modo) << " took " << milissegundosEntre(inicio, agoraNs()) << " ms";
    registrarPerf(linha.str());
    return modificou;
}

// --- history -----------------------------------------------------------------------------------

void CDynamicSegEngine::SaveUndoSnapshot() {
    // Opens an empty step, so it copies no voxels; salvarBloco fills it as blocks change. Call it
    // before the dabs that one Undo is to take back. Without a usable mask no step is made and no
    // callback runs.
    std::function<void()> historico;
    {
        std::lock_guard<std::mutex> trava(m_mutexMascara);
        if (!mascaraValida()) return;
        try {
            Nivel n;
            n.bytes = m_grade.bytes;
            if (m_desfazer.size() >= static_cast<std::size_t>(kMaxUndo)) m_desfazer.pop_front();
            m_desfazer.push_back(std::move(n));
            // Done after the push, so that a push that throws leaves the redo steps alone.
            m_refazer.clear();
        } catch (const std::bad_alloc&) {
            // Skipped: the redo history stays as it was.
        }
        // Without it, blocks saved for the previous step would still count as saved, and the new
        // step would miss their bytes.
        novaGeracao();
        historico = m_aoHistorico;
    }
    if (historico) historico();
}

// Undo and Redo are this one method with the piles exchanged: from 3 undo and 0 redo steps, an
// Undo leads to 2 and 1. Returns false when there is no step or no usable mask.
bool CDynamicSegEngine::passo(std::deque<Nivel>& de, std::deque<Nivel>& para) {
    std::function<void()> historico;
    std::function<void(vtkImageData*)> aviso;
    vtkImageData* mascara = nullptr;
    {
        std::lock_guard<std::mutex> trava(m_mutexMascara);
        // mascaraValida has to run before the step is taken out, since it may still add blocks to
        // it.
        if (de.empty() || !mascaraValida()) return false;
        Nivel n = std::move(de.back());
        de.pop_back();
        if (para.size() >= static_cast<std::size_t>(kMaxUndo)) para.pop_front();
        if (n.valido && n.bytes == m_grade.bytes) {
            // The step's blocks and the mask's trade places: the step now
            // holds the mask as it was, which is the other history's step.
            trocarNivel(n);
            para.push_back(std::move(n));
        } else {
            // A step of another mask: dropped, the mask kept as it is.
            Nivel atual;
            // An empty step crosses over instead, so that the other history gains a step here too.
            atual.bytes = m_grade.bytes;
            para.push_back(std::move(atual));
        }
        // Both histories have another newest step now, so blocks must be saved again before the
        // next write.
        novaGeracao();
        m_escalares->Modified();
        m_mascara->Modified();
        m_malhaSuja.store(true, std::memory_order_release);
        historico = m_aoHistorico;
        aviso = m_aoModificar;
        mascara = m_mascara;
    }
    if (historico) historico();
    if (aviso) aviso(mascara);
    return true;
}

bool CDynamicSegEngine::Undo() {
    return passo(m_desfazer, m_refazer);
}

bool CDynamicSegEngine::Redo() {
    return passo(m_refazer, m_desfazer);
}

bool CDynamicSegEngine::CanUndo() const {
    std::lock_guard<std::mutex> trava(m_mutexMascara);
    // Discarded steps count as well.
    return !m_desfazer.empty();
}

bool CDynamicSegEngine::CanRedo() const {
    std::lock_guard<std::mutex> trava(m_mutexMascara);
    return !m_refazer.empty();
}

// --- the mask for others -------------------------------------------------------------------------

vtkSmartPointer<vtkImageData> CDynamicSegEngine::GetMaskSnapshot() const {
    // Dabs wait for the whole copy; the caller gets an image of its own that later dabs do not
    // change.
    std::lock_guard<std::mutex> trava(m_mutexMascara);
    // This method is const and so cannot use mascaraValida, which may update grid and history.
    if (!escalaresMascara(m_mascara)) return nullptr;
    auto copia = vtkSmartPointer<vtkImageData>::New();
    copia->DeepCopy(m_mascara);
    return copia;
}

// Announces the mask as it stands; it neither changes a voxel nor asks for a new surface.
void CDynamicSegEngine::FlushMaskModifiedCallback() {
    std::function<void(vtkImageData*)> aviso;
    vtkImageData* mascara = nullptr;
    {
        std::lock_guard<std::mutex> trava(m_mutexMascara);
        if (!escalaresMascara(m_mascara)) return;
        aviso = m_aoModificar;
        mascara = m_mascara;
    }
    if (aviso) aviso(mascara);
}

// Hands over the newest surface and empties the slot: a second call gives null until another one
// is published. A surface not taken in time is replaced by the next.
vtkSmartPointer<vtkPolyData> CDynamicSegEngine::TakePendingMesh() {
    std::lock_guard<std::mutex> trava(m_mutexPendente);
    vtkSmartPointer<vtkPolyData> malha = std::move(m_malhaPendente);
    m_malhaPendente = nullptr;
    m_pendente.store(false, std::memory_order_release);
    return malha;
}

// --- settings and callbacks ------------------------------------------------------------------------

bool CDynamicSegEngine::IsBrushStrokeActive() const {
    return m_tracoAtivo.load(std::memory_order_acquire);
}

// Only raises the flag; the worker builds at its next look, once for however many requests came
// before it.
void CDynamicSegEngine::RequestMeshUpdate() {
    m_malhaSuja.store(true, std::memory_order_release);
}

// Reads the flag without a lock. Another caller may take the surface in between, so the result of
// TakePendingMesh still needs a null check.
bool CDynamicSegEngine::HasPendingMesh() const {
    return m_pendente.load(std::memory_order_acquire);
}

// ApplyBrush does not read this value; it works with the radius passed to it.
void CDynamicSegEngine::SetBrushRadius(double mm) {
    m_raio = mm;
}

double CDynamicSegEngine::GetBrushRadius() const {
    return m_raio;
}

// Stores the bare pointer and takes no reference, so the actor must outlive its use through
// GetTargetActor.
void CDynamicSegEngine::SetTargetActor(vtkActor* ator) {
    m_alvo.store(ator, std::memory_order_release);
}

vtkActor* CDynamicSegEngine::GetTargetActor() const {
    return m_alvo.load(std::memory_order_acquire);
}

void CDynamicSegEngine::SetLabel(int rotulo) {
    std::lock_guard<std::mutex> trava(m_mutexMascara);
    // The next dab that finds a usable mask overwrites this with its own label argument.
    m_rotulo = rotulo;
}

// Both limits change under one lock, so a dab never mixes an old one with a new one. A minimum
// above the maximum makes PaintInHURange paint nothing.
void CDynamicSegEngine::SetHUConstraints(int minimo, int maximo) {
    std::lock_guard<std::mutex> trava(m_mutexMascara);
    m_huMinimo = minimo;
    m_huMaximo = maximo;
}

// The callback runs on the thread that made the change, and a call already under way may still use
// the previous one.
void CDynamicSegEngine::SetMaskModifiedCallback(std::function<void(vtkImageData*)> f) {
    std::lock_guard<std::mutex> trava(m_mutexMascara);
    m_aoModificar = std::move(f);
}

void CDynamicSegEngine::SetHistoryCallback(std::function<void()> f) {
    std::lock_guard<std::mutex> trava(m_mutexMascara);
    m_aoHistorico = std::move(f);
}

// This callback and the two set below run on the worker thread, so work that belongs to the UI
// thread has to be passed on to it.
void CDynamicSegEngine::SetMeshUpdateCallback(std::function<void(vtkPolyData*)> f) {
    std::lock_guard<std::mutex> trava(m_mutexCallbacks);
    m_aoAtualizarMalha = std::move(f);
}

void CDynamicSegEngine::SetResultCallback(std::function<void(vtkPolyData*)> f) {
    std::lock_guard<std::mutex> trava(m_mutexCallbacks);
    m_aoResultado = std::move(f);
}

void CDynamicSegEngine::SetRenderCallback(std::function<void()> f) {
    std::lock_guard<std::mutex> trava(m_mutexCallbacks);
    m_aoRenderizar = std::move(f);
}

// --- the mesh worker -------------------------------------------------------------------------------

void CDynamicSegEngine::MeshWorkerLoop() {
    while (m_worker.rodando()) {
        // Cleared before the rebuild: a request made during it makes one more.
        if (m_malhaSuja.exchange(false, std::memory_order_acq_rel)) {
            // An exception leaving the thread's function would end the program. The flag is
            // already cleared, so a failed rebuild is not repeated until something asks again.
            try {
                ReconstructMesh();
            } catch (const std::exception& e) {
                relatar(std::string("[CDynamicSegEngine] mesh rebuild failed: ") + e.what());
            } catch (...) {
                relatar("[CDynamicSegEngine] mesh rebuild failed");
            }
        }
        m_worker.aguardar(kPeriodoWorker);
    }
}

// Finds the labelled region, copies it, trims the copy and builds the surface from it without
// holding the mask's lock. m_mutexReconstrucao is held to the end, callbacks included, and
// Initialize waits on it.
void CDynamicSegEngine::ReconstructMesh() {
    std::lock_guard<std::mutex> reconstrucao(m_mutexReconstrucao);
    const std::int64_t inicio = agoraNs();
    // The labelled blocks' box, under the lock; then the box with the
    // filters' reach, copied one slice per lock so that a dab never waits
    // for more than a slice.
    int dims[3], ext[6], regiao[6];
    double origem[3], espacamento[3];
    std::uint64_t versao = 0;
    {
        std::lock_guard<std::mutex> trava(m_mutexMascara);
        if (!mascaraValida()) return;
        // Starts inside out, the minimum past the last block and the maximum at -1, so it stays
        // recognisable when no block is occupied.
        int caixa[6] = {m_grade.blocos[0], -1, m_grade.blocos[1], -1, m_grade.blocos[2], -1};
        const std::uint32_t nbx = static_cast<std::uint32_t>(m_grade.blocos[0]),
                            nby = static_cast<std::uint32_t>(m_grade.blocos[1]);
        for (std::uint32_t b = 0; b < m_grade.total(); ++b) {
            // The kept counts spare a scan of all voxels while the lock is held.
            if (!m_ocupados[b]) continue;
            const int q[3] = {static_cast<int>(b % nbx), static_cast<int>((b / nbx) % nby),
                              static_cast<int>(b / (nbx * nby))};
            for (int i = 0; i < 3; ++i) {
                caixa[2 * i] = std::min(caixa[2 * i], q[i]);
                caixa[2 * i + 1] = std::max(caixa[2 * i + 1], q[i]);
            }
        }
        // An all-zero mask has no surface: nothing is published.
        if (caixa[1] < 0) return;
        std::copy(m_grade.dims, m_grade.dims + 3, dims);
        m_mascara->GetExtent(ext);
        m_mascara->GetOrigin(origem);
        m_mascara->GetSpacing(espacamento);
        for (int i = 0; i < 3; ++i) {
            // From blocks to voxels: blocks 2 to 3 cover voxels 32 to 63, which are then widened
            // by the reach and clipped to the image.
            regiao[2 * i] = std::max(caixa[2 * i] * kLadoBloco - kAlcanceSuperficieMascara, 0);
            regiao[2 * i + 1] =
                std::min((caixa[2 * i + 1] + 1) * kLadoBloco - 1 + kAlcanceSuperficieMascara, dims[i] - 1);
        }
        versao = m_versaoMascara;
    }
    auto copia = vtkSmartPointer<vtkImageData>::New();
    copia->SetOrigin(origem);
    copia->SetSpacing(espacamento);
    // The copy keeps the mask's own indices, so with the same origin and spacing the surface lands
    // in the mask's place.
    copia->SetExtent(ext[0] + regiao[0], ext[0] + regiao[1], ext[2] + regiao[2], ext[2] + regiao[3], ext[4] + regiao[4],
                     ext[4] + regiao[5]);
    copia->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    auto* destino = static_cast<std::uint8_t*>(copia->GetScalarPointer());
    const std::size_t largura = static_cast<std::size_t>(regiao[1] - regiao[0] + 1);
    const std::size_t nx = static_cast<std::size_t>(dims[0]), fatia = nx * static_cast<std::size_t>(dims[1]);
    // A dab may fall between two slices and be copied only in part. It raises the flag again, so a
    // further rebuild follows with the finished state.
    for (int z = regiao[4]; z <= regiao[5]; ++z) {
        std::lock_guard<std::mutex> trava(m_mutexMascara);
        // Asked anew for each slice, because the image may have been given another array while the
        // lock was free.
        const std::uint8_t* base = mascaraValida();
        if (!base || m_versaoMascara != versao) {
            // Another mask meanwhile: the next poll starts over.
            m_malhaSuja.store(true, std::memory_order_release);
            return;
        }
        for (int y = regiao[2]; y <= regiao[3]; ++y) {
            std::memcpy(destino,
                        base + static_cast<std::size_t>(z) * fatia + static_cast<std::size_t>(y) * nx + regiao[0],
                        largura);
            destino += largura;
        }
    }

    // The exact labelled box of the copy, with the reach: beyond it the
    // filters see zeros only, so the surface equals the whole mask's.
    const auto* v = static_cast<const std::uint8_t*>(copia->GetScalarPointer());
    // Inside out again, until the first labelled row narrows it.
    int justo[6] = {regiao[1] + 1, regiao[0] - 1, regiao[3] + 1, regiao[2] - 1, regiao[5] + 1, regiao[4] - 1};
    for (int z = regiao[4]; z <= regiao[5]; ++z)
        for (int y = regiao[2]; y <= regiao[3]; ++y) {
            const std::uint8_t* linha = v;
            v += largura;
            const std::uint8_t* primeiro = std::find_if(linha, linha + largura, [](std::uint8_t b) { return b != 0; });
            if (primeiro == linha + largura) continue;
            // The search from the right needs no bound: the row is known to hold a nonzero voxel.
            const std::uint8_t* ultimo = linha + largura - 1;
            while (!*ultimo) --ultimo;
            justo[0] = std::min(justo[0], regiao[0] + static_cast<int>(primeiro - linha));
            justo[1] = std::max(justo[1], regiao[0] + static_cast<int>(ultimo - linha));
            justo[2] = std::min(justo[2], y);
            justo[3] = std::max(justo[3], y);
            justo[4] = std::min(justo[4], z);
            justo[5] = std::max(justo[5], z);
        }
    // The labels counted at the start may have been erased before their slices were copied.
    if (justo[1] < justo[0]) return;
    int corte[6];
    for (int i = 0; i < 3; ++i) {
        corte[2 * i] = std::max(justo[2 * i] - kAlcanceSuperficieMascara, regiao[2 * i]);
        corte[2 * i + 1] = std::min(justo[2 * i + 1] + kAlcanceSuperficieMascara, regiao[2 * i + 1]);
    }
    vtkSmartPointer<vtkImageData> recorte = copia;
    // When the trimmed box is the whole region, the first copy is used as it is.
    if (!std::equal(corte, corte + 6, regiao)) {
        recorte = vtkSmartPointer<vtkImageData>::New();
        recorte->SetOrigin(origem);
        recorte->SetSpacing(espacamento);
        recorte->SetExtent(ext[0] + corte[0], ext[0] + corte[1], ext[2] + corte[2], ext[2] + corte[3],
                           ext[4] + corte[4], ext[4] + corte[5]);
        recorte->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
        auto* q = static_cast<std::uint8_t*>(recorte->GetScalarPointer());
        const auto* p = static_cast<const std::uint8_t*>(copia->GetScalarPointer());
        const std::size_t alturaRegiao = static_cast<std::size_t>(regiao[3] - regiao[2] + 1);
        const std::size_t larguraCorte = static_cast<std::size_t>(corte[1] - corte[0] + 1);
        for (int z = corte[4]; z <= corte[5]; ++z)
            for (int y = corte[2]; y <= corte[3]; ++y) {
                // Offsets count within the packed copy of the region, hence the subtraction of its
                // first slice, row and column.
                std::memcpy(q,
                            p + (static_cast<std::size_t>(z - regiao[4]) * alturaRegiao + (y - regiao[2])) * largura +
                                (corte[0] - regiao[0]),
                            larguraCorte);
                q += larguraCorte;
            }
    }
    // Frees the larger copy before the surface is built, unless recorte is that same image.
    copia = nullptr;

    vtkSmartPointer<vtkPolyData> malha = BuildMaskSurface(recorte, MaskSurfaceOptions{});
    // A stopped worker hands back nothing; an empty surface changes nothing.
    if (!m_worker.rodando() || !malha || malha->GetNumberOfPoints() == 0) return;
    {
        // Another mask was bound while the surface was built: this one is of
        // a mask that went (another study's canal), and the next poll builds
        // the new one's.
        std::lock_guard<std::mutex> trava(m_mutexMascara);
        if (m_versaoMascara != versao) {
            m_malhaSuja.store(true, std::memory_order_release);
            return;
        }
    }
    {
        // If another mask is bound just after the check above, Initialize waits for this method to
        // finish and then empties the slot, so a surface published here is dropped.
        std::lock_guard<std::mutex> trava(m_mutexPendente);
        m_malhaPendente = malha;
        m_pendente.store(true, std::memory_order_release);
    }
    std::function<void(vtkPolyData*)> aoAtualizar, aoResultado;
    std::function<void()> aoRenderizar;
    {
        std::lock_guard<std::mutex> trava(m_mutexCallbacks);
        aoAtualizar = m_aoAtualizarMalha;
        aoResultado = m_aoResultado;
        aoRenderizar = m_aoRenderizar;
    }
    // The surface is already in the slot, so a callback can have TakePendingMesh called. No
    // callback may wait for a thread that is inside Initialize, which is itself waiting for this
    // method.
    if (aoAtualizar) aoAtualizar(malha);
    if (aoResultado) aoResultado(malha);
    if (aoRenderizar) aoRenderizar();
    registrarPerf("[PAN-PERF] ReconstructMesh took " + std::to_string(milissegundosEntre(inicio, agoraNs())) + " ms");
}
