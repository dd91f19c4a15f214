#include "segmentation/CDynamicSegEngine.h"

#include <vtkActor.h>
#include <vtkPolyData.h>

CDynamicSegEngine& CDynamicSegEngine::Instance() {
    static CDynamicSegEngine motor;
    return motor;
}

vtkSmartPointer<vtkPolyData> CDynamicSegEngine::TakePendingMesh() {
    std::lock_guard<std::mutex> trava(m_mutex);
    vtkSmartPointer<vtkPolyData> malha = m_malha;
    m_malha = nullptr;
    m_pendente.store(false, std::memory_order_release);
    return malha;
}

void CDynamicSegEngine::SetPendingMesh(vtkSmartPointer<vtkPolyData> malha) {
    std::lock_guard<std::mutex> trava(m_mutex);
    m_malha = malha;
    m_pendente.store(malha != nullptr, std::memory_order_release);
}

vtkSmartPointer<vtkActor> CDynamicSegEngine::GetTargetActor() const {
    std::lock_guard<std::mutex> trava(m_mutex);
    return m_alvo;
}

void CDynamicSegEngine::SetTargetActor(vtkSmartPointer<vtkActor> ator) {
    std::lock_guard<std::mutex> trava(m_mutex);
    m_alvo = ator;
}
