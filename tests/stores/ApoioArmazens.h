#pragma once
// Helpers of the record-store tests: the data folder of the test process,
// record files written byte by byte, and a limit that makes writes fail.

#include "support/AmbienteTeste.h"
#include "support/LimiteGravacao.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CamposBinarios.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstring>

namespace ozra::teste {

/// The data folder of this test process ("<HOME>/quz/3d/").
inline QString pastaDadosTeste() {
    return configuracaoGlobal()->pastaDados;
}

/// A path under the data folder.
inline QString emDados(const QString& relativo) {
    return QDir(pastaDadosTeste()).filePath(relativo);
}

/// A zero-filled image of `tamanho` bytes.
inline QByteArray imagemZerada(int tamanho) {
    return QByteArray(tamanho, '\0');
}

/// Little-endian values and texts put into an image at their offsets.
template <class T>
void poe(QByteArray& b, int deslocamento, T v) {
    char t[sizeof(T)];
    ozra::binario::gravar<T>(t, 0, v);
    b.replace(deslocamento, static_cast<int>(sizeof(T)), QByteArray(t, static_cast<int>(sizeof(T))));
}
inline void poeI32(QByteArray& b, int deslocamento, std::int32_t v) {
    poe<std::int32_t>(b, deslocamento, v);
}
inline void poeF64(QByteArray& b, int deslocamento, double v) {
    poe<double>(b, deslocamento, v);
}
inline void poeTexto(QByteArray& b, int deslocamento, const QByteArray& bytes) {
    b.replace(deslocamento, bytes.size(), bytes);
}
inline QByteArray i32(std::int32_t v) {
    QByteArray b(4, '\0');
    ozra::binario::gravarI32(b.data(), 0, v);
    return b;
}

}  // namespace ozra::teste
