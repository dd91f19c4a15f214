#pragma once
// The brush segmentation engine (one per process). Its worker rebuilds the
// surface mesh of the label mask and publishes it as the pending mesh; the
// main window's 100 ms timer is the only consumer: it takes the mesh and puts
// it into the target actor's mapper on the UI thread.
//
// The pending flag is atomic, so an idle consumer costs one load; the mesh
// itself and the target actor are guarded by the engine's mutex.

#include <vtkSmartPointer.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

class vtkActor;
class vtkImageData;
class vtkPolyData;

/// What a brush dab does to the mask.
enum class BrushMode { Paint = 0, Erase = 1 };

class CDynamicSegEngine {
public:
    static CDynamicSegEngine& Instance();

    /// True while a finished mesh waits to be taken.
    bool HasPendingMesh() const { return m_pendente.load(std::memory_order_acquire); }
    /// Hands over the pending mesh and clears it (null when none).
    vtkSmartPointer<vtkPolyData> TakePendingMesh();
    /// Publishes a finished mesh, replacing one that was not taken yet
    /// (called by the worker thread).
    void SetPendingMesh(vtkSmartPointer<vtkPolyData> malha);

    /// The scene actor whose mapper shows the segmentation (may be null).
    vtkSmartPointer<vtkActor> GetTargetActor() const;
    void SetTargetActor(vtkSmartPointer<vtkActor> ator);

    // --- brush strokes (UI thread) -------------------------------------------
    /// The label mask the brush edits (unsigned char, the study's geometry);
    /// null: the brush does nothing.
    void SetMask(vtkImageData* mascara);
    vtkImageData* GetMask() const;
    double GetBrushRadius() const { return m_raio; }
    void SetBrushRadius(double mm) { m_raio = mm > 0 ? mm : m_raio; }
    /// Marks a stroke as active and forgets the last dab.
    void BeginBrushStroke();
    /// A copy of the mask on the undo stack (at most 20; the oldest goes).
    void SaveUndoSnapshot();
    /// Restores the last snapshot; false when none.
    bool Undo();
    /// One spherical dab: voxels within `raio` mm of `centro` take `rotulo`
    /// (Paint) or 0 (Erase).
    void ApplyBrush(const double centro[3], double raio, int rotulo, BrushMode modo);
    void EndBrushStroke();
    bool StrokeActive() const { return m_tracoAtivo; }
    /// Hands the mask to the callback when it changed since the last flush.
    void FlushMaskModifiedCallback();
    void SetMaskModifiedCallback(std::function<void(vtkImageData*)> f) { m_aoModificar = std::move(f); }
    /// Asks the mesh worker to rebuild the surface on its next poll.
    void RequestMeshUpdate() { m_malhaPedida.store(true, std::memory_order_release); }
    bool MeshUpdateRequested() const { return m_malhaPedida.load(std::memory_order_acquire); }

    CDynamicSegEngine(const CDynamicSegEngine&) = delete;
    CDynamicSegEngine& operator=(const CDynamicSegEngine&) = delete;

private:
    CDynamicSegEngine() = default;

    mutable std::mutex m_mutex;
    std::atomic<bool> m_pendente{false};
    vtkSmartPointer<vtkPolyData> m_malha;
    vtkSmartPointer<vtkActor> m_alvo;
    vtkSmartPointer<vtkImageData> m_mascara;
    std::vector<vtkSmartPointer<vtkImageData>> m_desfazer;
    std::function<void(vtkImageData*)> m_aoModificar;
    std::atomic<bool> m_malhaPedida{false};
    double m_raio = 2;
    bool m_tracoAtivo = false;
    bool m_modificada = false;
};
