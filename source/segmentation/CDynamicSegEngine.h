#pragma once
// The brush segmentation engine: the one process-wide editor of a label mask
// over the open study. The slice views' brush (tool 17) and eraser (tool 18)
// turn mouse strokes into spherical dabs; each dab that changes voxels calls
// the mask-modified callback (the 2D canal overlay); a worker thread rebuilds
// the mask's surface every 50 ms while the mask is dirty and leaves it in the
// pending slot, which the main window's 100 ms timer puts into the target
// actor. Undo and redo keep at most kMaxUndo (20) steps each.
//
// Exported: this class (every member and kMaxUndo, nothing else of ours) is
// the whole interface of a shared library, so that other modules loaded into
// the process drive the same engine. The library holds no copy of the
// program's settings or log: the study library hands it what it needs of
// them (HostServices).
//
// Coordinates: dab centres and radii are world millimetres; the mask's
// voxel (i, j, k) (counted from its extent's first voxel) lies at origin +
// (extent start + index) x spacing; dabs are spheres in millimetres, hence
// ellipsoids in voxels on anisotropic grids.
//
// The mask: a vtkImageData of one unsigned 8-bit component per voxel, edited
// in place (the caller's image object). Any other image counts as no mask:
// dabs, snapshots, undo and redo then do nothing. The study's raw image is
// the source of Hounsfield values of PaintInHURange, read at the mask's
// voxel index only when its dimensions equal the mask's (the canal mask lies
// on its own 0.45 mm grid: no source value belongs to its voxels then).
//
// Undo keeps what changed, not copies: each history step holds the 16 x 16 x
// 16 voxel blocks that the following edits changed, saved just before a dab
// (or an undo or redo) first writes them, so a step costs the bytes of its
// stroke's blocks, not the mask's. Undo and redo restore exactly the bytes
// the mask had at the step. A mask whose scalars were replaced by others of
// the same size and shape outside the engine keeps its history (the engine
// still holds the old voxels and folds the difference in); after a change of
// size or shape every older step is discarded as the whole-copy rule says
// for a snapshot of another size (the step still counts and notifies).
// Writes into the mask's own voxel buffer outside the engine are not seen.
//
// Threads: every public member is called on the UI thread; the worker reads
// the mask under the mask lock in pieces of one slice and filters its copy
// with no lock held. The mask-modified and history callbacks run on the
// calling thread after the lock is released (they may call the engine
// again); the mesh-update, result and render callbacks run on the worker
// thread (a host posts from them; this program installs none and polls).
// The worker reads the image between calls too, so a change made to a
// bound image from outside (new scalars, another size, which frees the
// array the worker reads) must not overlap a rebuild: this program changes
// a bound mask only through the engine and binds a new one with Initialize.

#include <vtkSmartPointer.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "segmentation/nucleo/TrabalhadorPeriodico.h"

class CVolumeCTR;
class vtkActor;
class vtkDataArray;
class vtkImageData;
class vtkPolyData;

/// What a brush dab does to the mask.
enum class BrushMode {
    Paint = 0,          ///< write the label
    Erase = 1,          ///< write 0
    PaintInHURange = 2  ///< write the label where the source value lies in the HU range
};

#define OZRA_SEGMENTACAO_EXPORT __attribute__((visibility("default")))

class OZRA_SEGMENTACAO_EXPORT CDynamicSegEngine {
public:
    /// What the program lends the engine: the study's raw image (signed 16-bit
    /// CT values) of a study, and the program log. Installed by the study
    /// library when a study is made; without it a study has no source image
    /// and the log lines go to the standard error output.
    struct HostServices {
        std::function<vtkImageData*(CVolumeCTR*)> sourceImage;
        std::function<void(const std::string&)> log;
    };
    static void SetHostServices(HostServices servicos);

    /// The single engine, made on the first call (its worker starts then).
    static CDynamicSegEngine& Instance();

    /// Binds a study and a mask (null mask: unbound, every later edit does
    /// nothing): the source image becomes the study's raw image, both
    /// histories are cleared and the last dab forgotten; a rebuild running on
    /// the worker has ended, publishing nothing, when this returns, and a
    /// pending mesh goes unless the mask is the one bound already; then the
    /// history callback. The stroke, the dirty flag, the
    /// target actor, label, HU range and radius stay.
    void Initialize(CVolumeCTR* controlador, vtkImageData* mascara);

    /// One dab of radius `raio` mm at the world point `centro`: false, doing
    /// nothing, for no mask or study, a radius that is not a positive finite
    /// number, or a centre or radius that would overflow a voxel index; false
    /// also for a dab closer to the stroke's last changing dab than
    /// max(0.75 x coarsest spacing, 0.35 x radius). Writes the label's low
    /// byte (Paint, and PaintInHURange where the source allows) or 0 (Erase)
    /// into the voxels whose centre lies within the sphere around the centre
    /// voxel; true when one changed, after the mask was marked modified, the
    /// mesh marked dirty and the mask-modified callback called. Every dab
    /// that reached its voxels appends its "[PAN-PERF] ApplyBrush" line.
    bool ApplyBrush(const double centro[3], double raio, int rotulo, BrushMode modo);
    void BeginBrushStroke();
    void EndBrushStroke();
    bool IsBrushStrokeActive() const;

    /// A new undo step of the mask as it is now (the oldest of 20 goes), the
    /// redo history cleared; then the history callback. Nothing without mask.
    void SaveUndoSnapshot();
    /// The mask back to the newest undo step (the current mask becomes a redo
    /// step); history callback, then mask-modified callback. False, with no
    /// callback, when there is no step or no mask.
    bool Undo();
    /// Undo's mirror image.
    bool Redo();
    bool CanUndo() const;
    bool CanRedo() const;

    /// A deep copy of the mask (null without one).
    vtkSmartPointer<vtkImageData> GetMaskSnapshot() const;
    /// Calls the mask-modified callback with the mask, changed or not.
    void FlushMaskModifiedCallback();
    /// The worker rebuilds the surface at its next poll.
    void RequestMeshUpdate();
    /// Lock-free: a finished mesh waits in the pending slot.
    bool HasPendingMesh() const;
    /// The pending mesh, once (null when none).
    vtkSmartPointer<vtkPolyData> TakePendingMesh();

    void SetBrushRadius(double mm);
    double GetBrushRadius() const;
    void SetLabel(int rotulo);
    /// The inclusive range of source values PaintInHURange paints.
    void SetHUConstraints(int minimo, int maximo);
    /// The actor whose poly-data mapper shows the surface; not owned.
    void SetTargetActor(vtkActor* ator);
    vtkActor* GetTargetActor() const;

    void SetMaskModifiedCallback(std::function<void(vtkImageData*)> f);
    void SetMeshUpdateCallback(std::function<void(vtkPolyData*)> f);
    void SetResultCallback(std::function<void(vtkPolyData*)> f);
    void SetRenderCallback(std::function<void()> f);
    void SetHistoryCallback(std::function<void()> f);

    CDynamicSegEngine(const CDynamicSegEngine&) = delete;
    CDynamicSegEngine& operator=(const CDynamicSegEngine&) = delete;

private:
    friend class CDynamicSegEngineTeste;  // tests make engines of their own

    CDynamicSegEngine();
    ~CDynamicSegEngine();

    /// The worker thread's body: rebuild when dirty, then 50 ms of sleep.
    void MeshWorkerLoop();
    /// One rebuild: the mask's labelled region (with the filters' reach) is
    /// copied under the lock, its surface built with no lock held and, unless
    /// empty or the worker was stopped meanwhile, published.
    void ReconstructMesh();

    static const int kMaxUndo;

    /// One history step: the blocks the edits after it changed, with their
    /// bytes at the step; `bytes` is the mask's size then. A step without
    /// data (`valido` false) stands for a mask of another size or shape.
    struct Nivel {
        std::size_t bytes = 0;
        bool valido = true;
        std::unordered_map<std::uint32_t, std::unique_ptr<std::uint8_t[]>> blocos;
    };
    /// The block grid of the bound mask.
    struct Grade {
        int dims[3] = {0, 0, 0};
        int blocos[3] = {0, 0, 0};
        std::size_t bytes = 0;
        std::uint32_t total() const { return static_cast<std::uint32_t>(blocos[0]) * blocos[1] * blocos[2]; }
    };

    // Mask-lock helpers (called with the lock held).
    std::uint8_t* mascaraValida();
    void conferirEscalares();
    void novaGrade();
    void contarBloco(std::uint32_t b);
    void salvarBloco(std::uint32_t b);
    void guardarBloco(std::deque<Nivel>& pilha, std::uint32_t b, const std::uint8_t* origem);
    void trocarNivel(Nivel& n);
    void descartarNiveis();
    void novaGeracao();
    void relatar(const std::string& linha) const;
    bool passo(std::deque<Nivel>& de, std::deque<Nivel>& para);

    // --- the engine's state: the study, the mask and its source, the label -----
    CVolumeCTR* m_controlador = nullptr;
    vtkSmartPointer<vtkImageData> m_mascara;
    vtkSmartPointer<vtkImageData> m_fonte;
    int m_rotulo = 5;
    int m_huMinimo = -1000;
    int m_huMaximo = 3000;
    double m_raio = 2.0;
    std::atomic<bool> m_malhaSuja{false};
    std::atomic<bool> m_tracoAtivo{false};
    bool m_temUltimoToque = false;
    double m_ultimoToque[3] = {0, 0, 0};
    mutable std::mutex m_mutexMascara;
    std::function<void(vtkPolyData*)> m_aoAtualizarMalha;
    std::function<void(vtkPolyData*)> m_aoResultado;
    std::deque<Nivel> m_desfazer;
    std::deque<Nivel> m_refazer;
    std::atomic<vtkActor*> m_alvo{nullptr};
    std::function<void()> m_aoRenderizar;
    std::function<void()> m_aoHistorico;
    std::function<void(vtkImageData*)> m_aoModificar;
    std::atomic<bool> m_pendente{false};
    vtkSmartPointer<vtkPolyData> m_malhaPendente;
    std::mutex m_mutexPendente;

    // --- what the block history and the worker's copy need -----------------------
    /// The scalars the history is relative to (kept while the mask's image
    /// holds others, until the next edit folds the difference in).
    vtkSmartPointer<vtkDataArray> m_escalares;
    void* m_bytesConhecidos = nullptr;
    Grade m_grade;
    /// Per block: the history generation in which it was last saved into the
    /// newest steps, and its number of non-zero voxels.
    std::vector<std::uint32_t> m_salvoNaGeracao;
    std::vector<std::uint16_t> m_ocupados;
    std::uint32_t m_geracao = 1;
    /// Rises whenever the mask, its size or shape changes under the worker.
    std::uint64_t m_versaoMascara = 0;
    /// Guards the worker-side callbacks (set on the UI thread, called on the
    /// worker).
    mutable std::mutex m_mutexCallbacks;
    /// Held through each rebuild, callbacks included: binding another mask
    /// waits on it for the rebuild of the one that goes.
    std::mutex m_mutexReconstrucao;
    TrabalhadorPeriodico m_worker;
};
