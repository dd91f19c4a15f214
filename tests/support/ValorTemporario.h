#pragma once
// A process-wide value a test changes for its own run, put back when the
// test ends however it ends (an ASSERT that returns early included): the
// next test of a program run whole finds it as it was.
#include <atomic>

namespace ozra::teste {

template <class T>
class ValorTemporario {
public:
    ValorTemporario(std::atomic<T>& valor, T novo) : m_valor(valor), m_antes(valor.exchange(novo)) {}
    ~ValorTemporario() { m_valor = m_antes; }
    ValorTemporario(const ValorTemporario&) = delete;
    ValorTemporario& operator=(const ValorTemporario&) = delete;

private:
    std::atomic<T>& m_valor;
    T m_antes;
};

}  // namespace ozra::teste
