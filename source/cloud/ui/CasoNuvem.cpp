#include "cloud/ui/CasoNuvem.h"

#include "stores/ArquivoCaso.h"
#include "stores/RegistroCaso.h"

#include <QByteArray>
#include <QFile>

#include <cstddef>
#include <cstring>

QString uidDoCaso(const QString& pasta) {
    if (pasta.isEmpty()) return QString();
    QFile f(pasta + QStringLiteral("/paciente.cef"));
    constexpr qint64 minimo = ozra::caso::TAMANHO_CABECALHO + RegistroCaso::TAMANHO;
    if (!f.exists() || f.size() < minimo || !f.open(QIODevice::ReadOnly)) return QString();
    const QByteArray bytes = f.read(minimo);
    if (bytes.size() != minimo) return QString();
    // The version text stands at header bytes 4 to 11, NUL included.
    const QByteArray versao = bytes.mid(4, 8);
    if (versao != QByteArray("versao4", 8) && versao != QByteArray("versao5", 8)) return QString();
    RegistroCaso r;
    std::memcpy(&r, bytes.constData() + ozra::caso::TAMANHO_CABECALHO, sizeof r);
    const std::size_t n = strnlen(r.uuid, 39);
    return QString::fromLatin1(r.uuid, static_cast<int>(n)).trimmed();
}
