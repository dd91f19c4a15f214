#pragma once
// A slide of a presentation: 240 bytes in the presentation file (int32 id
// at 0, the title from 4 to 207, then four 8-byte slots of the in-memory
// lists: zero in a file), followed there by its four lists (see CSlidePST).
//
// The first list holds the slide's pictures, which the slide editor hands
// to CImagemSlidePST; the other three are saved unchanged.

#include "stores/CurvaSlide.h"
#include "stores/ImagemSlide.h"
#include "stores/MarcaSlide.h"
#include "stores/SobreposicaoSlide.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

struct Slide {
    static constexpr std::size_t TAMANHO = 240;
    static constexpr std::size_t kTamanhoTitulo = 204;

    std::int32_t id = 0;
    char titulo[kTamanhoTitulo] = {};
    /// The pictures (the records live as long as the program; the editor and
    /// the picture model keep pointers to them).
    QList<ImagemSlide*> imagens;
    QList<SobreposicaoSlide> sobreposicoes;
    QList<MarcaSlide> marcas;
    QList<CurvaSlide> curvas;

    /// Id 0, empty title, four empty lists.
    Slide() = default;

    /// The 240 record bytes.
    QByteArray paraBytes() const;
    /// Lays the first `n` bytes of a record image over the record.
    void lerBytes(const char* dados, std::size_t n);

    QString textoTitulo() const;
    void definirTitulo(const QString& texto);
};
