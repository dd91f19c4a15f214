/*
 * Turns DICOM value bytes into the summary's display text and back. Both directions pick the rule
 * by tag, through ehData for dates and a direct test for Exposure Time, so a tag given a special
 * form in one needs its inverse in the other.
 */
#include "stores/ValorDicom.h"

#include "app/CamposBinarios.h"

#include <QStringList>

#include <cstdlib>

namespace {
bool ehData(quint16 g, quint16 e) {
    if (g == 0x0008) return e == 0x0012 || e == 0x0020 || e == 0x0021 || e == 0x0022 || e == 0x0023;
    return g == 0x0010 && e == 0x0030;
}
}  // namespace

QByteArray valorExibicaoDicom(quint16 grupo, quint16 elemento, const QByteArray& bruto) {
    const int nul = bruto.indexOf('\0');
    const QByteArray v = nul < 0 ? bruto : bruto.left(nul);
    if (ehData(grupo, elemento)) return v.mid(6, 2) + '/' + v.mid(4, 2) + '/' + v.mid(0, 4);
    if (grupo == 0x0018 && elemento == 0x1150) {
        const long long ms = std::strtoll(v.constData(), nullptr, 10);
        // Whole seconds only: 1999 shows as 1, which valorDicomDoResumo turns into 1000.
        return QByteArray::number(ms / 1000);
    }
    return v;
}

QByteArray valorDicomDoResumo(quint16 grupo, quint16 elemento, const QString& exibido) {
    if (ehData(grupo, elemento)) {
        const QStringList partes = exibido.split(QLatin1Char('/'));
        // The split keeps empty parts, so "//", the display of an empty date, has three and
        // becomes an empty value again.
        if (partes.size() == 3) return (partes[2] + partes[1] + partes[0]).toLatin1();
    } else if (grupo == 0x0018 && elemento == 0x1150) {
        bool ok = false;
        const qlonglong segundos = exibido.trimmed().toLongLong(&ok);
        if (ok) return QByteArray::number(segundos * 1000);
    }
    return ozra::binario::codificar(exibido, ozra::binario::Codificacao::Windows1252);
}

QString textoDicomWindows1252(const QByteArray& bytes) {
    return ozra::binario::decodificar(bytes.constData(), static_cast<std::size_t>(bytes.size()),
                                      ozra::binario::Codificacao::Windows1252);
}
