#pragma once
// The time-outs and size bounds of the web requests and downloads.
//
// The time-outs are the ones the callers were written against: 30,000 ms
// for a request with its time-out flag (`requisicaoGet`), 30,000 ms
// without any received byte for a download, 10,000 ms for the remote
// settings and 20,000 ms for a batch of embeddings. They are read at every request
// from `temposRede()`, the one place where a test shortens them; any thread
// may read or set them.
//
// The bounds keep an answer from filling the memory or the disk: a body
// kept in memory stops at 64 MiB, a file at the caller's limit (8 GiB
// unless it gives another), a data manifest at 16 MiB and the remote
// settings at 1 MiB.

#include <QtGlobal>

#include <atomic>

/// A body kept in memory (a request's answer, a download's text).
inline constexpr qint64 kLimiteCorpoMemoria = qint64(64) << 20;
/// A downloaded file, unless the caller gives another limit.
inline constexpr qint64 kLimiteArquivoPadrao = qint64(8) << 30;
/// A data package's manifest (downloaded or cached).
inline constexpr qint64 kLimiteManifesto = qint64(16) << 20;
/// The remote settings' list.
inline constexpr qint64 kLimiteConfiguracaoRemota = qint64(1) << 20;

struct TemposRede {
    /// `executarRequisicao` with its time-out flag, from the send.
    std::atomic<int> requisicaoMs{30000};
    /// A download without any received byte.
    std::atomic<int> ociosoMs{30000};
    /// The remote settings' list, from the send.
    std::atomic<int> configuracaoRemotaMs{10000};
    /// One batch of the embedding endpoint, from the send.
    std::atomic<int> embeddingMs{20000};
    /// A work-order request of the cloud (the lists, the count, the process
    /// types, a state change), from the send.
    std::atomic<int> processosNuvemMs{20000};
    /// A cloud upload request that sends nothing (and gets no answer).
    std::atomic<int> envioOciosoMs{30000};
};

/// The time-outs in force.
TemposRede& temposRede();
