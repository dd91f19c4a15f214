#pragma once
// Whether this test program was built with AddressSanitizer (scripts/test-asan).
//
// Its allocator keeps freed blocks in a quarantine, never hands heap pages
// back to the system and keeps no glibc arena statistics; and a read past an
// uninstrumented library's buffer lands in memory it owns rather than on an
// unmapped page. A test that measures resident memory, the allocator's own
// counts, or that an outside library's overrun crashes, checks something the
// sanitized program does not have, and skips there with the reason.

#include <gtest/gtest.h>

namespace ozra::teste {

constexpr bool comSanitizadorEnderecos() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

}  // namespace ozra::teste

/// Skips the running test under AddressSanitizer, naming what it measures.
#define OZRA_PULAR_SOB_SANITIZADOR(oQueMede)                                                                \
    do {                                                                                                    \
        if (ozra::teste::comSanitizadorEnderecos())                                                         \
            GTEST_SKIP() << "AddressSanitizer's allocator changes " << (oQueMede) << ": not measured here"; \
    } while (false)
