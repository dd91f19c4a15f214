// The allocator's free pages go back to the system: the heap left by many
// blocks freed in its middle (the last one kept, so that the heap cannot
// simply shrink) stops being resident.
#include "platform/MemoriaProcesso.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstring>
#include <memory>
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

}  // namespace

TEST(MemoriaProcesso, TheFreePagesOfTheHeapGoBackToTheSystem) {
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
