#pragma once
// What the tests and benchmarks reach inside the brush engine: engines of
// their own (the program's is a singleton), the rebuild run in place, the
// worker, the capacity and the dirty flag.

#include "segmentation/CDynamicSegEngine.h"

#include <memory>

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
};
