// What reading a hostile older file allocates: no single request of the
// reader is sized from a count or length the file only claims. The test
// program's malloc, realloc and calloc pass through a counter of the largest
// request while a measurement runs (glibc's own allocator does the work);
// under a sanitizer, which has an allocator of its own, the test is skipped.
#include "findings/ConversaoLegado.h"

#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QFile>

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define OZRA_ALOCADOR_PROPRIO 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define OZRA_ALOCADOR_PROPRIO 1
#endif
#endif
#ifndef OZRA_ALOCADOR_PROPRIO
#define OZRA_ALOCADOR_PROPRIO 0
#endif

namespace {

std::atomic<bool> g_medindo{false};
std::atomic<std::size_t> g_maior{0};

void anotar(std::size_t n) {
    if (!g_medindo.load(std::memory_order_relaxed)) return;
    std::size_t atual = g_maior.load(std::memory_order_relaxed);
    while (n > atual && !g_maior.compare_exchange_weak(atual, n, std::memory_order_relaxed)) {
    }
}

}  // namespace

#if !OZRA_ALOCADOR_PROPRIO
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_calloc(std::size_t, std::size_t);

void* malloc(std::size_t n) {
    anotar(n);
    return __libc_malloc(n);
}
void* realloc(void* p, std::size_t n) {
    anotar(n);
    return __libc_realloc(p, n);
}
void* calloc(std::size_t a, std::size_t b) {
    anotar(a * b);
    return __libc_calloc(a, b);
}
}
#endif

namespace {

/// The largest single request made while reading `bytes` as a region,
/// a description and a group.
std::size_t maiorPedido(const QByteArray& bytes) {
    JsonOrdenado j;
    QString erro;
    g_maior = 0;
    g_medindo = true;
    lerRegiaoLegado(bytes, QStringLiteral("h.ldr"), QStringLiteral("adulto"), j, &erro);
    lerDescricaoLegado(bytes, QStringLiteral("h.ldd"), j, &erro);
    lerGrupoLegado(bytes, j, &erro);
    g_medindo = false;
    return g_maior;
}

QByteArray le32(qint32 v) {
    QByteArray b;
    for (int i = 0; i < 4; ++i) b.append(static_cast<char>((static_cast<quint32>(v) >> (8 * i)) & 0xff));
    return b;
}

QByteArray cabecalho() {
    return QByteArray(1, '\0') + le32(1) + le32(-1) + le32(1) + le32(0);
}

}  // namespace

TEST(AlocacaoLegado, NoRequestIsSizedFromACountTheFileOnlyClaims) {
    if (OZRA_ALOCADOR_PROPRIO) GTEST_SKIP() << "the sanitizer's allocator is not counted";
    // The counter sees the program's requests: a plain one is seen.
    g_maior = 0;
    g_medindo = true;
    QByteArray visto(1 << 20, 'x');
    g_medindo = false;
    ASSERT_GE(g_maior.load(), std::size_t(1) << 20);

    const QByteArray fim(1, '\x0b');
    struct Caso {
        const char* nome;
        QByteArray bytes;
    };
    const Caso casos[] = {
        // A string claiming 2^31 bytes; a class claiming 2^31 - 1 members.
        {"string length", cabecalho() + "\x06" + le32(1) + QByteArray("\x80\x80\x80\x80\x08", 5) + "abc" + fim},
        {"member count", cabecalho() + "\x05" + le32(1) + "\x01R" + le32(0x7fffffff) + fim},
        // Arrays of 2^31 - 1 doubles, objects and strings; a general array.
        {"primitive array", cabecalho() + "\x0f" + le32(1) + le32(0x7fffffff) + "\x06" + fim},
        {"object array", cabecalho() + "\x10" + le32(1) + le32(0x7fffffff) + "\x0a" + fim},
        {"string array", cabecalho() + "\x11" + le32(1) + le32(0x7fffffff) + "\x0a" + fim},
        {"general array", cabecalho() + "\x07" + le32(1) + "\x00" + le32(1) + le32(0x7fffffff) + "\x02" + fim},
        // A null run of 2^31 - 1 in an array of one.
        {"null run", cabecalho() + "\x10" + le32(1) + le32(1) + "\x0e" + le32(0x7fffffff) + fim},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::size_t maior = maiorPedido(c.bytes);
        EXPECT_LE(maior, static_cast<std::size_t>(c.bytes.size()) + 64 * 1024) << maior;
    }
    const QByteArray regiao = ozra::teste::lerArquivo(
        QStringLiteral(OZRA_SOURCE_DIR "/tests/support/legado/quz/Pivex/odontograma/numerado/a_dente21.ldr"));
    ASSERT_FALSE(regiao.isEmpty());
    for (int n = 0; n <= regiao.size(); ++n) {
        const std::size_t maior = maiorPedido(regiao.left(n));
        EXPECT_LE(maior, static_cast<std::size_t>(n) + 64 * 1024) << "cut at " << n;
    }
}
