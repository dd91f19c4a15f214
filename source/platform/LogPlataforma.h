#pragma once
// Where the platform layer writes its log lines.
//
// The platform layer sits below the application shell, which owns the
// program log; the program entry hands the log function down here once at
// start. Until then (or in a program that sets none) lines go nowhere.

#include <QString>

namespace ozra::plataforma {

using FuncaoLog = void (*)(const QString& mensagem);

/// Sets the function that takes the platform's log lines (may be null).
void definirFuncaoLog(FuncaoLog funcao);

/// Hands one line to the function set, if any. Safe from any thread.
void escreverLog(const QString& mensagem);

}  // namespace ozra::plataforma
