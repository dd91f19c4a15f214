#pragma once
// The time-outs and size bounds of the web requests and downloads.
//
// The time-outs are the ones the callers were written against: 30,000 ms
// for a request with its time-out flag (`requisicaoGet`), and 30,000 ms
// without any received byte for a download. They are read at every request
// from `temposRede()`, the one place where a test shortens them; any thread
// may read or set them.
//
// The bounds keep an answer from filling the memory or the disk: a body
// kept in memory stops at 64 MiB, a file at the caller's limit (8 GiB
// unless it gives another).

#include <QtGlobal>

#include <atomic>

/// A body kept in memory (a request's answer, a download's text).
inline constexpr qint64 kLimiteCorpoMemoria = qint64(64) << 20;
/// A downloaded file, unless the caller gives another limit.
inline constexpr qint64 kLimiteArquivoPadrao = qint64(8) << 30;

struct TemposRede {
    /// `executarRequisicao` with its time-out flag, from the send.
    std::atomic<int> requisicaoMs{30000};
    /// A download without any received byte.
    std::atomic<int> ociosoMs{30000};
};

/// The time-outs in force.
TemposRede& temposRede();
