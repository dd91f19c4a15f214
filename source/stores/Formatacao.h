#pragma once
// The font record that formats a detail row of an analysis: 32 bytes where
// it is stored, a 24-byte font family text (UTF-8, NUL-terminated) and the
// point size as a double at offset 24.

#include <QJsonObject>
#include <QString>

#include <cstddef>

struct Formatacao {
    static constexpr std::size_t TAMANHO = 32;

    char fonte[24];
    double tamanho;

    /// "Arial" at 8.25 points.
    Formatacao();

    QString textoFonte() const;
    void setFonte(const QString& familia);

    /// {"fonte": family, "tamanho": size}.
    QJsonObject paraJson() const;

    void gravar(char* base, std::size_t deslocamento) const;
    void ler(const char* base, std::size_t deslocamento);
};
static_assert(sizeof(Formatacao) == Formatacao::TAMANHO, "Formatacao is 32 bytes");
static_assert(offsetof(Formatacao, tamanho) == 24, "Formatacao layout");
