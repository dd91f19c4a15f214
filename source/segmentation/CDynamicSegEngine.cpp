#include "segmentation/CDynamicSegEngine.h"

#include <vtkActor.h>
#include <vtkImageData.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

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

void CDynamicSegEngine::SetMask(vtkImageData* mascara) {
    m_mascara = mascara;
    m_desfazer.clear();
    m_modificada = false;
}

void CDynamicSegEngine::BeginBrushStroke() {
    m_tracoAtivo = true;
}

void CDynamicSegEngine::EndBrushStroke() {
    m_tracoAtivo = false;
}

void CDynamicSegEngine::SaveUndoSnapshot() {
    if (!m_mascara) return;
    constexpr std::size_t kMaxDesfazer = 20;
    auto copia = vtkSmartPointer<vtkImageData>::New();
    copia->DeepCopy(m_mascara);
    m_desfazer.push_back(copia);
    if (m_desfazer.size() > kMaxDesfazer) m_desfazer.erase(m_desfazer.begin());
}

bool CDynamicSegEngine::Undo() {
    if (!m_mascara || m_desfazer.empty()) return false;
    m_mascara->DeepCopy(m_desfazer.back());
    m_desfazer.pop_back();
    m_modificada = true;
    return true;
}

void CDynamicSegEngine::ApplyBrush(const double centro[3], double raio, int rotulo, BrushMode modo) {
    if (!m_mascara || !(raio > 0) || m_mascara->GetScalarType() != VTK_UNSIGNED_CHAR) return;
    int ext[6];
    double origem[3], esp[3];
    m_mascara->GetExtent(ext);
    m_mascara->GetOrigin(origem);
    m_mascara->GetSpacing(esp);
    int de[3], ate[3];
    for (int i = 0; i < 3; ++i) {
        if (!(esp[i] > 0)) return;
        de[i] = std::max(ext[2 * i], static_cast<int>(std::floor((centro[i] - raio - origem[i]) / esp[i])));
        ate[i] = std::min(ext[2 * i + 1], static_cast<int>(std::ceil((centro[i] + raio - origem[i]) / esp[i])));
    }
    const auto valor = static_cast<unsigned char>(modo == BrushMode::Erase ? 0 : rotulo);
    for (int z = de[2]; z <= ate[2]; ++z)
        for (int y = de[1]; y <= ate[1]; ++y)
            for (int x = de[0]; x <= ate[0]; ++x) {
                const double d[3] = {origem[0] + x * esp[0] - centro[0], origem[1] + y * esp[1] - centro[1],
                                     origem[2] + z * esp[2] - centro[2]};
                if (d[0] * d[0] + d[1] * d[1] + d[2] * d[2] > raio * raio) continue;
                auto* v = static_cast<unsigned char*>(m_mascara->GetScalarPointer(x, y, z));
                if (*v != valor) {
                    *v = valor;
                    m_modificada = true;
                }
            }
    if (m_modificada) m_mascara->Modified();
}

void CDynamicSegEngine::FlushMaskModifiedCallback() {
    if (!m_modificada) return;
    m_modificada = false;
    if (m_aoModificar) m_aoModificar(m_mascara);
}

vtkImageData* CDynamicSegEngine::GetMask() const {
    return m_mascara;
}
