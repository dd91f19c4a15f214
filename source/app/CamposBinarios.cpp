/*
 * Turns record text into bytes and back in one of three encodings, and bounds record counts by the
 * bytes present. Writing runs from gravarTexto through cortarTexto to codificar; reading runs from
 * lerTexto through comprimentoCampo to decodificar. A field must be read with the Codificacao it
 * was written in, since the bytes do not record it.
 */
#include "app/CamposBinarios.h"

#include <QTextCodec>

namespace ozra::binario {

namespace {
QTextCodec* codec1252() {
    // Looked up once and owned by Qt, so it must not be deleted; null when Qt lacks the codec, and
    // both directions then fall back to Latin-1.
    static QTextCodec* c = QTextCodec::codecForName("windows-1252");
    return c;
}

QByteArray codificarCaractere(const QString& s, Codificacao c) {
    switch (c) {
        case Codificacao::Latin1: return s.toLatin1();
        case Codificacao::Utf8: return s.toUtf8();
        case Codificacao::Windows1252: return codec1252() ? codec1252()->fromUnicode(s) : s.toLatin1();
    }
    return s.toLatin1();
}
}  // namespace

QByteArray codificar(const QString& texto, Codificacao c) {
    return codificarCaractere(texto, c);
}

QString decodificar(const char* dados, std::size_t n, Codificacao c) {
    const int tam = static_cast<int>(n);
    switch (c) {
        case Codificacao::Latin1: return QString::fromLatin1(dados, tam);
        case Codificacao::Utf8: return QString::fromUtf8(dados, tam);
        case Codificacao::Windows1252:
            return codec1252() ? codec1252()->toUnicode(dados, tam) : QString::fromLatin1(dados, tam);
    }
    return QString::fromLatin1(dados, tam);
}

QString lerTexto(const char* base, std::size_t deslocamento, std::size_t largura, Codificacao c) {
    const char* p = base + deslocamento;
    return decodificar(p, comprimentoCampo(p, largura), c);
}

QByteArray cortarTexto(const QString& texto, std::size_t largura, Codificacao c) {
    if (largura == 0) return {};
    const std::size_t maximo = largura - 1;
    QByteArray todo = codificar(texto, c);
    if (static_cast<std::size_t>(todo.size()) <= maximo) return todo;
    // Cut on a character boundary: add whole characters (surrogate pairs
    // together) while they fit.
    QByteArray r;
    // With width 5 in UTF-8, "ação" needs 6 bytes: "a" and "ç" make 3, "ã" would make 5 > 4, so
    // "aç" remains.
    for (int i = 0; i < texto.size();) {
        // Half a surrogate pair cannot be encoded alone, so both units go together.
        const int n = (texto.at(i).isHighSurrogate() && i + 1 < texto.size()) ? 2 : 1;
        const QByteArray b = codificar(texto.mid(i, n), c);
        if (static_cast<std::size_t>(r.size() + b.size()) > maximo) break;
        r += b;
        i += n;
    }
    return r;
}

void gravarTexto(char* base, std::size_t deslocamento, std::size_t largura, const QString& texto, Codificacao c) {
    if (largura == 0) return;
    // Zeroing first supplies the NUL, as the copy below takes at most largura - 1 bytes.
    std::memset(base + deslocamento, 0, largura);
    const QByteArray b = cortarTexto(texto, largura, c);
    std::memcpy(base + deslocamento, b.constData(), static_cast<std::size_t>(b.size()));
}

std::size_t registrosPresentes(std::int64_t contagem, std::int64_t bytesDisponiveis, std::size_t tamanhoRegistro) {
    if (contagem <= 0 || bytesDisponiveis <= 0 || tamanhoRegistro == 0) return 0;
    // Integer division drops a partial last record: 3000 bytes at 1472 each hold 2, even if the
    // count says 5.
    const auto cabem = static_cast<std::uint64_t>(bytesDisponiveis) / tamanhoRegistro;
    return static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(contagem), cabem));
}

}  // namespace ozra::binario
