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
#include <mutex>

class vtkActor;
class vtkPolyData;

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

    CDynamicSegEngine(const CDynamicSegEngine&) = delete;
    CDynamicSegEngine& operator=(const CDynamicSegEngine&) = delete;

private:
    CDynamicSegEngine() = default;

    mutable std::mutex m_mutex;
    std::atomic<bool> m_pendente{false};
    vtkSmartPointer<vtkPolyData> m_malha;
    vtkSmartPointer<vtkActor> m_alvo;
};
