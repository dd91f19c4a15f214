// The allocator's free pages go back to the system: the heap left by many
// blocks freed in its middle (the last one kept, so that the heap cannot
// simply shrink) stops being resident; and with one heap for every thread, a
// large buffer a worker thread frees stops being resident too, even after a
// larger one freed before let the allocator serve it from a heap.
#include "platform/MemoriaProcesso.h"
#include "support/CasoProcessoProprio.h"
#include "support/SobSanitizador.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

/// The process's private resident memory, in kB.
long residenteAnonimaKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("RssAnon:")) return linha.mid(8).trimmed().split(' ').value(0).toLong();
    return -1;
}

/// Writes every page of a buffer, in a way the compiler keeps.
void tocar(char* p, std::size_t n) {
    volatile char* v = p;
    for (std::size_t i = 0; i < n; i += 4096) v[i] = 1;
}

}  // namespace

TEST(MemoriaProcesso, TheFreePagesOfTheHeapGoBackToTheSystem) {
    OZRA_PULAR_SOB_SANITIZADOR("the heap pages it keeps resident");
    // Blocks below the size the allocator maps on their own: they come from
    // its heap, and freeing them leaves the pages resident there.
    constexpr std::size_t kBloco = 64 * 1024, kBlocos = 800;
    std::vector<std::unique_ptr<char[]>> blocos;
    for (std::size_t i = 0; i < kBlocos; ++i) {
        blocos.emplace_back(new char[kBloco]);
        std::memset(blocos.back().get(), int(i), kBloco);
    }
    const long cheio = residenteAnonimaKb();
    ASSERT_GT(cheio, 0);
    for (std::size_t i = 0; i + 1 < kBlocos; ++i) blocos[i].reset();
    const long liberado = residenteAnonimaKb();
    ozra::plataforma::devolverMemoriaLivre();
    const long devolvido = residenteAnonimaKb();
    const long bytesBlocosKb = long(kBloco * (kBlocos - 1) / 1024);
    EXPECT_GT(liberado - devolvido, bytesBlocosKb / 2) << "full " << cheio << " kB, freed " << liberado << " kB";
    EXPECT_EQ(blocos.back()[kBloco - 1], char(kBlocos - 1)) << "what is in use stays";
}

// Run only by the test below, in a process of its own: the one heap is
// chosen at the start of the process, before any thread, as the program
// does; the earlier tests of a program run whole made threads with heaps of
// their own.
TEST(MemoriaProcesso, DISABLED_ALargeBufferAWorkerFreesLeavesNothingResidentWithOneHeapFromTheStart) {
    ozra::plataforma::usarHeapUnico();
    // As an open after an earlier study: a larger buffer freed first (after
    // which the allocator serves buffers up to that size from a heap), then
    // the next study's structure built and later freed on a worker thread.
    constexpr std::size_t kAnterior = 16 << 20, kBuffer = 12 << 20;
    {
        std::unique_ptr<char[]> anterior(new char[kAnterior]);
        tocar(anterior.get(), kAnterior);
    }
    const long antes = residenteAnonimaKb();
    ASSERT_GT(antes, 0);
    long cheio = 0;
    std::thread([&] {
        std::unique_ptr<char[]> buffer(new char[kBuffer]);
        tocar(buffer.get(), kBuffer);
        cheio = residenteAnonimaKb();
    }).join();
    ozra::plataforma::devolverMemoriaLivre();
    const long depois = residenteAnonimaKb();
    EXPECT_GT(cheio - antes, long(kBuffer / 1024) * 9 / 10) << "the buffer was resident while in use";
    EXPECT_LT(depois - antes, long(kBuffer / 1024) / 10)
        << "before " << antes << " kB, in use " << cheio << " kB, after " << depois << " kB";
}

TEST(MemoriaProcesso, ALargeBufferAWorkerFreesLeavesNothingResidentWithOneHeap) {
    OZRA_PULAR_SOB_SANITIZADOR("what a freed buffer leaves resident");
    ozra::teste::casoNumProcessoProprio(QStringLiteral(
        "MemoriaProcesso.DISABLED_ALargeBufferAWorkerFreesLeavesNothingResidentWithOneHeapFromTheStart"));
}
