#pragma once
// The platform log of a test, kept for its checks.

#include "platform/LogPlataforma.h"

#include <QString>
#include <QStringList>

#include <mutex>

namespace ozra::teste {

inline std::mutex g_mutexLog;
inline QStringList g_log;

inline void capturarLog(const QString& m) {
    std::lock_guard<std::mutex> t(g_mutexLog);
    g_log << m;
}

/// Starts keeping the log, from empty.
inline void capturarLogDoTeste() {
    {
        std::lock_guard<std::mutex> t(g_mutexLog);
        g_log.clear();
    }
    ozra::plataforma::definirFuncaoLog(&capturarLog);
}

inline QString logInteiro() {
    std::lock_guard<std::mutex> t(g_mutexLog);
    return g_log.join(QLatin1Char('\n'));
}

}  // namespace ozra::teste
