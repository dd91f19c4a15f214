#pragma once
// The gradients the CPU ray caster (vtkFixedPointVolumeRayCastMapper) needs
// for a shaded frame or for gradient opacity, computed by worker threads of
// our own instead of on the thread that renders.
//
// VTK computes them at the first such frame, inside the render: for a
// 512 x 512 x 500 study about a second of work (an encoded direction per
// voxel, through atan2 and asin) during which the window answers nothing.
// The numbers computed here are VTK's own, bit for bit, so that the frame
// drawn with them is the frame VTK draws: the same central differences
// divided by the spacing's aspect, one-sided differences on the edges, the
// same magnitude scale (255 per quarter of the scalar range) and the same
// direction encoder. VTK splits the slices into one block per thread of the
// mapper and takes the last slice of every block as an edge (a difference
// towards the slice before only); `blocos` reproduces that split, whatever
// the number of threads that compute here.
//
// Only what the frame can show. VTK reads a voxel's gradient only for a
// sample of a cell the voxel is a corner of, and only when the scalar
// opacity of that sample is above zero; the sample's value lies between the
// cell's smallest and largest voxel. So the gradients of a row of voxels
// (slice z, row y) can matter only when the values of rows y - 1 to y + 1 of
// slices z - 1 to z + 1 span a value the opacity function may make visible
// (`FaixasVisiveis`); the other rows are left as they are. The arrays are
// allocated without being touched, in small pages, so the pages that hold
// only such rows are never made resident: they read as zeros, and VTK never
// reads them. (VTK's space leaping takes each block's largest magnitude for
// gradient opacity: over computed rows only it can be smaller, which only
// skips blocks whose visible samples the gradient opacity hides anyway.)
// The rows computed are recorded (`LinhasGradientes`), with
// each row's value range, so that a filter that shows more of the volume
// later is completed row by row into the same arrays.
//
// Coordinates: voxel indices x, y, z of the image (x fastest), spacing in
// millimetres; rows indexed z * ny + y. Normals: the encoder's 16-bit code
// per voxel; magnitudes: 0 to 255 per voxel. Both arrays are one block for
// the whole volume, allocated with new[] (the mapper frees them with
// delete[]).
//
// Threads: `PreparoGradientes` reads the voxels only (it keeps a reference
// to their array, so they outlive a study that lets them go) and writes
// arrays of its own, or, when it completes arrays held by the mapper, the
// rows of them it computes (the owner keeps them until the workers ended).
// Its workers run at a lower priority than the window's thread.
// `aoTerminar` runs on a worker thread when the workers ended; the owner
// brings the news back to the UI thread. `cancelar` stops the workers at
// their next slice and waits for them; the destructor cancels. A worker that
// fails (an exception) ends the work as failed, never the program.
//
// Bad input: scalar types other than char, unsigned char and the 16-bit
// integers (VTK computes signed char and float voxels by other rules, some
// of which were not reproduced: the normal it gives a voxel without
// gradient), more than one component, or fewer slices than twice the blocks (VTK then
// reads before the first slice) are not handled here (`gradientesSuportados`
// false): the mapper computes those itself. An opacity function without
// points shows nothing; a negative opacity counts as visible.

#include <vtkSmartPointer.h>
#include <vtkType.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class vtkDataArray;
class vtkDirectionEncoder;
class vtkPiecewiseFunction;

namespace ozra::cena {

/// What the gradients are computed for.
struct GeometriaGradientes {
    int dimensoes[3] = {0, 0, 0};
    double espacamento[3] = {1, 1, 1};
    /// The voxels' scalar range (the mapper's: the array's range).
    double faixa[2] = {0, 0};
    /// The threads of the mapper: its blocks of slices.
    int blocos = 1;
    /// The volume property's independent components.
    bool independentes = true;
    /// Magnitudes wanted as well as normals (gradient opacity reads them).
    bool magnitudes = true;
};

/// The scalar values an opacity function may make visible: closed
/// intervals of scalar values, sorted and apart, each widened by a margin on
/// both sides. Between two points of the function whose opacities are both
/// zero the function is zero; any other stretch may be above zero.
class FaixasVisiveis {
public:
    /// Every value (what the function is not known to hide).
    static FaixasVisiveis todas();
    /// The values `funcao` may show, widened by `folga` (scalar units; the
    /// mapper's table steps and rounding); its clamping decides the values
    /// beyond its first and last points.
    static FaixasVisiveis daFuncao(vtkPiecewiseFunction* funcao, double folga);
    /// Some value from `minimo` to `maximo` may be visible.
    bool cruza(double minimo, double maximo) const;
    bool vazia() const { return m_faixas.empty(); }
    bool operator==(const FaixasVisiveis& o) const { return m_faixas == o.m_faixas; }
    bool operator!=(const FaixasVisiveis& o) const { return !(*this == o); }

private:
    std::vector<std::pair<double, double>> m_faixas;
};

/// The rows of the volume a gradient array describes, made by the first
/// preparation for its voxels: per row (index z * ny + y) the smallest and
/// the largest voxel of rows y - 1 to y + 1 of slices z - 1 to z + 1 (the
/// cells a voxel of the row is a corner of), and whether the row's
/// gradients were computed.
struct LinhasGradientes {
    GeometriaGradientes geometria;
    std::vector<int> minimo, maximo;
    std::vector<unsigned char> calculada;
    /// Rows whose cells may be visible under `faixas` and whose gradients
    /// were not computed.
    std::size_t faltantes(const FaixasVisiveis& faixas) const;
    /// Rows computed.
    std::size_t calculadas() const;
};

/// Runs the calling thread (and the threads it starts after) at a lower
/// priority than the window's: for the 3D view's work off the UI thread.
void rebaixarPrioridade();

/// Where tests hold or break the 3D view's work off the UI thread: a
/// function called by that work's threads with its cancel flag, which may
/// be replaced at any time (a thread inside the one replaced finishes that
/// call; what it captured must outlive it).
class GanchoTrabalho {
public:
    using Funcao = std::function<void(const std::atomic<bool>& cancelado)>;
    void definir(Funcao funcao);
    void chamar(const std::atomic<bool>& cancelado) const;

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const Funcao> m_funcao;
};

/// True when voxels of this type and component count can be handled here.
bool gradientesSuportados(int tipoEscalar, int componentes, const GeometriaGradientes& g);

/// Computes rows [y0, y1) of slice z of the whole-volume arrays `normais`
/// and `magnitudes` (null: not wanted) from `voxels` (the whole volume). The
/// encoder is only read; a thread that calls this holds one of its own.
void calcularGradientes(const void* voxels, int tipoEscalar, const GeometriaGradientes& g, int z, int y0, int y1,
                        vtkDirectionEncoder* codificador, unsigned short* normais, unsigned char* magnitudes);

class PreparoGradientes : public std::enable_shared_from_this<PreparoGradientes> {
public:
    /// Called by a worker before each slice it reads, with the work's cancel
    /// flag (GanchoTrabalho).
    using GanchoFatia = GanchoTrabalho::Funcao;
    static void definirGanchoFatia(GanchoFatia gancho);

    /// The gradients of the rows visible under `faixas`, into arrays of its
    /// own (every row by default). Keeps a reference to `escalares` until
    /// the workers end.
    PreparoGradientes(vtkDataArray* escalares, const GeometriaGradientes& g,
                      FaixasVisiveis faixas = FaixasVisiveis::todas());
    /// Completes arrays held by the mapper: the rows visible under `faixas`
    /// that `linhas` does not record as computed, written into `normais` and
    /// `magnitudes` (null when the held gradients have none) and recorded in
    /// `linhas`. The caller keeps all three until the workers ended.
    PreparoGradientes(vtkDataArray* escalares, FaixasVisiveis faixas, std::shared_ptr<LinhasGradientes> linhas,
                      unsigned short* normais, unsigned char* magnitudes);
    ~PreparoGradientes();
    PreparoGradientes(const PreparoGradientes&) = delete;
    PreparoGradientes& operator=(const PreparoGradientes&) = delete;

    /// Starts the workers (`threads` 0: one per processor), on the thread
    /// that owns the object. `aoTerminar` runs once, on a worker, when the
    /// workers ended: with true when every slice was computed, false when a
    /// worker failed; never after a cancel. False (nothing started) when
    /// the work was started before or its arrays could not be allocated.
    bool iniciar(std::function<void(bool ok)> aoTerminar, int threads = 0);
    /// Stops the workers at their next slice and waits for them; the
    /// results go (rows already written into held arrays stay written and
    /// recorded).
    void cancelar();
    /// Waits until the workers ended.
    void aguardar();
    /// Every slice was computed.
    bool concluido() const { return m_concluido.load(); }
    /// The workers ended without completing (a worker failed).
    bool falhou() const { return m_falhou.load(); }
    /// It completes arrays held by the mapper.
    bool complemento() const { return m_complemento; }

    const GeometriaGradientes& geometria() const { return m_geometria; }
    vtkDataArray* escalares() const { return m_escalares; }
    /// The array's modification time when the work was asked for.
    vtkMTimeType versao() const { return m_versao; }
    /// The arrays it writes into (its own, or the held ones it completes).
    const unsigned short* destinoNormais() const { return m_destinoNormais; }

    /// The results, once, after `concluido`: arrays of one element per
    /// voxel made with new[]; the caller owns them. Null otherwise (and
    /// magnitudes when they were not wanted, and both for a completion).
    unsigned short* tomarNormais();
    unsigned char* tomarMagnitudes();
    /// The rows of the gradients, after `concluido`.
    std::shared_ptr<LinhasGradientes> linhas() const { return m_concluido ? m_linhas : nullptr; }

    /// Objects alive in the process (tests: nothing of a study stays).
    static int ativos();

private:
    void trabalhar(vtkDirectionEncoder* codificador);
    void faixasDaFatia(int z);
    void linhasDaFatia(int z, vtkDirectionEncoder* codificador);

    vtkSmartPointer<vtkDataArray> m_escalares;
    GeometriaGradientes m_geometria;
    FaixasVisiveis m_faixas;
    vtkMTimeType m_versao = 0;
    bool m_complemento = false;
    const void* m_voxels = nullptr;
    int m_tipo = 0;
    std::unique_ptr<unsigned short[]> m_normais;
    std::unique_ptr<unsigned char[]> m_magnitudes;
    unsigned short* m_destinoNormais = nullptr;
    unsigned char* m_destinoMagnitudes = nullptr;
    std::shared_ptr<LinhasGradientes> m_linhas;
    /// Each row's own smallest and largest voxel, while the rows' ranges are
    /// made; a slice is marked once its rows are in.
    std::vector<int> m_minimoLinha, m_maximoLinha;
    std::unique_ptr<std::atomic<bool>[]> m_faixaPronta;
    std::vector<std::thread> m_threads;
    std::vector<vtkSmartPointer<vtkDirectionEncoder>> m_codificadores;
    std::function<void(bool)> m_aoTerminar;
    std::atomic<int> m_proximaFaixa{0};
    std::atomic<int> m_proximaFatia{0};
    std::atomic<int> m_fatiasFeitas{0};
    std::atomic<int> m_threadsAtivas{0};
    std::atomic<bool> m_cancelado{false};
    std::atomic<bool> m_concluido{false};
    std::atomic<bool> m_falhou{false};
};

}  // namespace ozra::cena
