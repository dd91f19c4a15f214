#pragma once
// What the tests and benchmarks reach inside the brush engine: engines of
// their own (the program's is a singleton), the rebuild run in place, the
// worker, the capacity, the dirty flag and the mask lock.

#include "segmentation/CDynamicSegEngine.h"

#include <memory>
#include <mutex>

class CDynamicSegEngineTeste {
public:
    static void apagar(CDynamicSegEngine* m) { delete m; }
    struct Apagador {
        void operator()(CDynamicSegEngine* m) const { CDynamicSegEngineTeste::apagar(m); }
    };
    using Motor = std::unique_ptr<CDynamicSegEngine, Apagador>;
    /// A new engine, its worker started.
    static Motor novo() { return Motor(new CDynamicSegEngine); }
    static void reconstruir(CDynamicSegEngine& m) { m.ReconstructMesh(); }
    static int maxUndo() { return CDynamicSegEngine::kMaxUndo; }
    static bool sujo(const CDynamicSegEngine& m) { return m.m_malhaSuja.load(); }
    static TrabalhadorPeriodico& worker(CDynamicSegEngine& m) { return m.m_worker; }
    /// The lock the worker reads the mask under. A test that changes the
    /// bound image from outside the engine (new scalars, another size)
    /// holds it meanwhile: the worker may be reading that image, and a
    /// resize frees the array it reads. Released before the next call into
    /// the engine, which takes it itself.
    static std::unique_lock<std::mutex> travarMascara(CDynamicSegEngine& m) {
        return std::unique_lock<std::mutex>(m.m_mutexMascara);
    }
};
