/*
 * Decodes 8-bit record text by trial: UTF-8 first, Windows-1252 where that fails, and a second
 * UTF-8 pass for text encoded twice. The overload without a width measures the string and hands it
 * to the other.
 */
#include "app/TextoWindows1252.h"

#include "app/CamposBinarios.h"

#include <QByteArray>

#include <cstring>

namespace {
const QChar kSubstituto(0xFFFD);

bool todoLatin1(const QString& texto) {
    for (const QChar c : texto)
        if (c.unicode() > 0xFF) return false;
    return true;
}
}  // namespace

QString textoWindows1252(const char* bytes) {
    return bytes ? textoWindows1252(bytes, std::strlen(bytes)) : QString();
}

QString textoWindows1252(const char* bytes, std::size_t largura) {
    if (!bytes) return QString();
    const std::size_t n = ozra::binario::comprimentoCampo(bytes, largura);
    const QByteArray dados(bytes, static_cast<int>(n));
    const QString utf8 = QString::fromUtf8(dados);
    if (utf8.contains(kSubstituto))
        return ozra::binario::decodificar(dados.constData(), n, ozra::binario::Codificacao::Windows1252);
    // toLatin1 would lose characters above 0xFF, hence the check. "Ã¡" becomes the bytes C3 A1,
    // which read as "á".
    if ((utf8.contains(QChar(0xC3)) || utf8.contains(QChar(0xC2))) && todoLatin1(utf8)) {
        const QString outra = QString::fromUtf8(utf8.toLatin1());
        if (!outra.contains(kSubstituto)) return outra;
    }
    return utf8;
}
