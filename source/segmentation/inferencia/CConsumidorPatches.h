#pragma once
// Blends each patch's output on a thread of its own while the next patch is
// filled and run, so the model's run and the work on its result overlap.
//
// One consumption at a time, in the order given: entregar waits for the
// previous one before it starts the next, so windows that share voxels are
// added in the same order as one loop would, with the same result. At most
// two outputs are alive: the one being blended and the one being made.
//
// The consumer must not throw. Destruction (and esperar) waits for the
// consumption under way, so the buffers it writes may go after this object
// goes: declare it after them.

#include "segmentation/inferencia/SaidaPatch.h"

#include <functional>
#include <memory>
#include <thread>

class CConsumidorPatches {
public:
    CConsumidorPatches() = default;
    ~CConsumidorPatches() { esperar(); }
    CConsumidorPatches(const CConsumidorPatches&) = delete;
    CConsumidorPatches& operator=(const CConsumidorPatches&) = delete;

    /// Waits for the consumption under way, then starts `consumir` on
    /// `saida` (which it keeps until done) on a thread of its own, or here
    /// when no thread can be started.
    void entregar(SaidaPatch saida, std::function<void(const SaidaPatch&)> consumir);

    /// Waits for the consumption under way and releases its output.
    void esperar();

private:
    std::unique_ptr<SaidaPatch> m_saida;
    std::function<void(const SaidaPatch&)> m_consumir;
    std::thread m_thread;
};
