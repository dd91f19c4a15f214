#pragma once
// PNG files built byte by byte for the tests of hostile pictures: chunks
// with a valid CRC, so that only what a test means to be wrong is wrong.

#include <QByteArray>
#include <QtEndian>

namespace ozra::teste {

inline quint32 crc32Png(const QByteArray& d) {
    quint32 c = 0xFFFFFFFFu;
    for (char ch : d) {
        c ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

inline QByteArray be32(quint32 v) {
    QByteArray r(4, '\0');
    qToBigEndian(v, reinterpret_cast<uchar*>(r.data()));
    return r;
}

/// A PNG chunk with its length and a valid CRC.
inline QByteArray blocoPng(const char* tipo, const QByteArray& dados) {
    const QByteArray corpo = QByteArray(tipo, 4) + dados;
    return be32(quint32(dados.size())) + corpo + be32(crc32Png(corpo));
}

/// A PNG whose sound header claims `largura` x `altura` RGB pixels over a
/// few bytes of pixel data.
inline QByteArray pngEnorme(quint32 largura, quint32 altura) {
    const QByteArray ihdr = be32(largura) + be32(altura) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + blocoPng("IHDR", ihdr) +
           blocoPng("IDAT", QByteArray("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) + blocoPng("IEND", QByteArray());
}

}  // namespace ozra::teste
