/*
 * Forwards log lines through one atomic pointer, loaded once per line so test and call agree.
 */
#include "platform/LogPlataforma.h"

#include <atomic>

namespace ozra::plataforma {

namespace {
std::atomic<FuncaoLog> g_funcao{nullptr};
}

void definirFuncaoLog(FuncaoLog funcao) {
    g_funcao.store(funcao);
}

void escreverLog(const QString& mensagem) {
    if (FuncaoLog f = g_funcao.load()) f(mensagem);
}

}  // namespace ozra::plataforma
