/*
 * Turns the server's notification JSON into plain records and derives from them the total and the
 * badge text. It also builds the push socket's address, recognises the frames that ask for a new
 * query, and escapes text for the log. The functions share no state, so they can be called in any
 * order.
 */
#include "cloud/NotificacoesNuvem.h"

#include "platform/JsonExterno.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <climits>
#include <cmath>

namespace {

// The range is tested before the cast, because converting an out-of-range double to an integer is
// undefined. Fractions are cut toward zero: 7.9 gives 7, while 2147483648 and the string "7" give
// 0.
qint32 inteiro32(const QJsonValue& v) {
    if (!v.isDouble()) return 0;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d < double(INT_MIN) || d > double(INT_MAX)) return 0;
    return qint32(d);
}

// The value passes through a double, which is exact for whole numbers up to 2^53; larger ids may
// be rounded to a neighbour.
qint64 inteiro64(const QJsonValue& v) {
    if (!v.isDouble()) return 0;
    const double d = std::trunc(v.toDouble());
    // 2^63 itself is out of range; every double below it converts.
    if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) return 0;
    return qint64(d);
}

}  // namespace

QList<SNotificacaoAtendimento> lerNotificacoesNaoLidas(const QByteArray& corpo) {
    QList<SNotificacaoAtendimento> lista;
    const QJsonDocument doc = ozra::plataforma::lerJson(corpo);
    if (!doc.isArray()) return lista;
    for (const QJsonValue& v : doc.array()) {
        if (!v.isObject()) continue;
        const QJsonObject o = v.toObject();
        SNotificacaoAtendimento n;
        n.uid = o.value(QLatin1String("Uid")).toString();
        n.idClinica = inteiro32(o.value(QLatin1String("IdClinica")));
        n.id = inteiro32(o.value(QLatin1String("Id")));
        n.seqAtend = inteiro32(o.value(QLatin1String("SeqAtend")));
        n.paciente = o.value(QLatin1String("Paciente")).toString();
        n.nomeClinica = o.value(QLatin1String("NomeClinica")).toString();
        n.naoLidas = inteiro32(o.value(QLatin1String("NaoLidas")));
        n.compartilhamento = o.value(QLatin1String("Compartilhamento")).toBool();
        n.compartilhadoPor = o.value(QLatin1String("CompartilhadoPor")).toString();
        n.maiorIdMsg = inteiro64(o.value(QLatin1String("MaiorIdMsg")));
        // A missing or unreadable date gives an invalid QDateTime and the record is still kept, so
        // users of dataEvento must check isValid().
        n.dataEvento = QDateTime::fromString(o.value(QLatin1String("DataEvento")).toString(), Qt::ISODate);
        n.idCompartilhamento = inteiro32(o.value(QLatin1String("IdCompartilhamento")));
        lista.append(n);
    }
    return lista;
}

int totalNotificacoes(const QList<SNotificacaoAtendimento>& lista) {
    qint64 total = 0;
    for (const SNotificacaoAtendimento& n : lista) {
        // A share counts once whatever its naoLidas says: a share with 5, a message record with 3
        // and one with -2 total 4.
        total += n.compartilhamento ? 1 : qMax(n.naoLidas, 0);
        if (total >= INT_MAX) return INT_MAX;
    }
    return int(total);
}

QString textoContagemNotificacoes(int n) {
    return n >= 100 ? QStringLiteral("99+") : QString::number(n);
}

QString enderecoSocketNotificacoes(const QString& base, qint32 idAcesso) {
    QString b = base;
    // The match is case-sensitive and the path is appended as is, so base needs a lower-case
    // scheme and no trailing slash.
    b.replace(QLatin1String("https://"), QLatin1String("wss://"));
    b.replace(QLatin1String("http://"), QLatin1String("ws://"));
    return b + QStringLiteral("/ws/notificacoes?id=") + QString::number(idAcesso);
}

bool quadroPedeNotificacoes(const QString& quadro) {
    const QJsonDocument doc = ozra::plataforma::lerJson(quadro.toUtf8());
    return doc.isObject() && doc.object().value(QLatin1String("type")).toString() == QLatin1String("notificacao");
}

QString escaparTextoLog(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const ushort u = c.unicode();
        // Escaping the backslash keeps the result unambiguous: a real line feed becomes one
        // backslash and n, while a backslash and n already in the text become two backslashes and
        // n.
        if (c == QLatin1Char('\\'))
            r += QLatin1String("\\\\");
        else if (c == QLatin1Char('\r'))
            r += QLatin1String("\\r");
        else if (c == QLatin1Char('\n'))
            r += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            r += QLatin1String("\\t");
        else if (u < 0x20 || u == 0x7f)
            r += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else if (u == 0x2028 || u == 0x2029 || u == 0x85)
            r += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        else
            r += c;
    }
    return r;
}
