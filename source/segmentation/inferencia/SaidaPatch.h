#pragma once
// The result of one patch run through a segmentation model: the model's
// output read in place, and the input tensor that wrapped the caller's patch
// buffer. Both runtime values are released when this object goes (output
// first, then input); the caller's buffer stays the caller's.
//
// The output is read as consecutive blocks of D x H x W floats, one per
// class (class-major); element (z, y, x) of a block lies at x + W (y + H z).
// The run has already checked that the output holds the class blocks its
// caller reads.

#include <cstddef>

struct OrtValue;

class SaidaPatch {
public:
    SaidaPatch(OrtValue* entrada, OrtValue* saida, const float* dados, size_t tamanhoBloco, int classes);
    ~SaidaPatch();
    SaidaPatch(SaidaPatch&& outra) noexcept;
    SaidaPatch& operator=(SaidaPatch&&) = delete;
    SaidaPatch(const SaidaPatch&) = delete;
    SaidaPatch& operator=(const SaidaPatch&) = delete;

    /// The block of class `c` (0 <= c < classes()).
    const float* classe(int c) const { return m_dados + static_cast<size_t>(c) * m_tamanhoBloco; }
    /// The class blocks the output holds (at least what the run asked for).
    int classes() const { return m_classes; }
    /// D x H x W.
    size_t tamanhoBloco() const { return m_tamanhoBloco; }
    /// The input tensor's data: the caller's patch buffer itself, not a copy.
    const float* dadosEntrada() const;

private:
    OrtValue* m_entrada;
    OrtValue* m_saida;
    const float* m_dados;
    size_t m_tamanhoBloco;
    int m_classes;
};
