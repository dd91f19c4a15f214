#pragma once
// The remote key/value settings of the maker's service (the speech and AI
// service keys among them). This version has no remote settings service:
// every key reads as absent, which the callers treat as "not configured".
// Safe to call from any thread.

#include <QString>

/// The value of `chave` in the remote settings; empty when the key is
/// absent or the settings cannot be reached.
QString configuracaoRemota(const QString& chave);
