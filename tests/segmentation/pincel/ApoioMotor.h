#pragma once
// Engines of the tests' own (the engine is a singleton in the program), the
// masks they edit, a stand-in study whose raw image the host services hand
// over, the performance file's lines, and waits for the worker.

#include "segmentation/CDynamicSegEngine.h"
#include "segmentation/nucleo/MedidorPerf.h"
#include "support/AmbienteTeste.h"
#include "support/MotorPincelTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ozra::teste {

/// Stand-in studies: the engine never looks inside one, it asks the host
/// services for its raw image.
struct EstudosFalsos {
    int a = 0, b = 0;
    CVolumeCTR* estudo() { return reinterpret_cast<CVolumeCTR*>(&a); }
    CVolumeCTR* outro() { return reinterpret_cast<CVolumeCTR*>(&b); }
};

inline void limparPerf();

/// Installs host services whose source image is `fontes[study]` and whose
/// log lines go to `log`; the performance file starts empty, its folder made.
class ServicosTeste {
public:
    ServicosTeste() {
        limparPerf();
        CDynamicSegEngine::HostServices s;
        s.sourceImage = [this](CVolumeCTR* e) -> vtkImageData* {
            std::lock_guard<std::mutex> t(m_mutex);
            auto it = fontes.find(e);
            return it == fontes.end() ? nullptr : it->second.Get();
        };
        s.log = [this](const std::string& l) {
            std::lock_guard<std::mutex> t(m_mutex);
            m_log.push_back(l);
        };
        CDynamicSegEngine::SetHostServices(std::move(s));
    }
    ~ServicosTeste() { CDynamicSegEngine::SetHostServices({}); }
    std::vector<std::string> log() const {
        std::lock_guard<std::mutex> t(m_mutex);
        return m_log;
    }
    std::map<CVolumeCTR*, vtkSmartPointer<vtkImageData>> fontes;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_log;
};

/// A mask of zeros, one unsigned 8-bit component, origin 0.
inline vtkSmartPointer<vtkImageData> mascaraVazia(int nx, int ny, int nz, double sx = 1, double sy = 1, double sz = 1) {
    auto m = vtkSmartPointer<vtkImageData>::New();
    m->SetDimensions(nx, ny, nz);
    m->SetSpacing(sx, sy, sz);
    m->SetOrigin(0, 0, 0);
    m->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    std::memset(m->GetScalarPointer(), 0, static_cast<std::size_t>(nx) * ny * nz);
    return m;
}

inline unsigned char* bytes(vtkImageData* m) {
    return static_cast<unsigned char*>(m->GetScalarPointer());
}

inline std::size_t tamanho(vtkImageData* m) {
    const int* d = m->GetDimensions();
    return static_cast<std::size_t>(d[0]) * d[1] * d[2];
}

inline unsigned char& voxel(vtkImageData* m, int x, int y, int z) {
    return *static_cast<unsigned char*>(m->GetScalarPointer(x, y, z));
}

/// Fills the voxels whose centre lies inside `dentro(x, y, z)` (world mm)
/// with `valor`; voxels are given by their structured index (the extent's).
template <class F>
void pintar(vtkImageData* m, unsigned char valor, F&& dentro) {
    const int* e = m->GetExtent();
    double p[3];
    for (int z = e[4]; z <= e[5]; ++z)
        for (int y = e[2]; y <= e[3]; ++y)
            for (int x = e[0]; x <= e[1]; ++x) {
                m->TransformIndexToPhysicalPoint(x, y, z, p);
                if (dentro(p[0], p[1], p[2])) voxel(m, x, y, z) = valor;
            }
}

/// The lines of the performance file (made ready, empty, by `limparPerf`).
inline QStringList linhasPerf() {
    QFile f(QString::fromStdString(caminhoArquivoPerf()));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline void limparPerf() {
    const QString c = QString::fromStdString(caminhoArquivoPerf());
    QDir().mkpath(QFileInfo(c).absolutePath());
    QFile::remove(c);
}

inline QStringList linhasPerfCom(const QString& trecho) {
    return linhasPerf().filter(trecho);
}

/// Polls `pronto` every 5 ms for up to `ms` milliseconds.
inline bool esperar(const std::function<bool()>& pronto, int ms = 5000) {
    const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < fim) {
        if (pronto()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pronto();
}

/// The worker-side callbacks of an engine filled with a queue the test
/// drains: the meshes handed back and the threads they came on.
class FilaResultados {
public:
    explicit FilaResultados(CDynamicSegEngine& m) : m_motor(m) {
        m.SetResultCallback([this](vtkPolyData* p) {
            std::lock_guard<std::mutex> t(m_mutex);
            m_malhas.emplace_back(p);
            m_threads.push_back(std::this_thread::get_id());
        });
    }
    ~FilaResultados() { m_motor.SetResultCallback(nullptr); }
    std::size_t tamanho() const {
        std::lock_guard<std::mutex> t(m_mutex);
        return m_malhas.size();
    }
    vtkSmartPointer<vtkPolyData> malha(std::size_t i) const {
        std::lock_guard<std::mutex> t(m_mutex);
        return i < m_malhas.size() ? m_malhas[i] : nullptr;
    }
    std::thread::id thread(std::size_t i) const {
        std::lock_guard<std::mutex> t(m_mutex);
        return i < m_threads.size() ? m_threads[i] : std::thread::id();
    }

private:
    CDynamicSegEngine& m_motor;
    mutable std::mutex m_mutex;
    std::vector<vtkSmartPointer<vtkPolyData>> m_malhas;
    std::vector<std::thread::id> m_threads;
};

}  // namespace ozra::teste
