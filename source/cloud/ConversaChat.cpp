/*
 * Turns the chat's outside bytes into plain values and keeps the order of a conversation. A reply
 * body is cut to a bounded page by lerPaginaChat, turned into ascending messages by
 * lerMensagensChatPaciente and merged into the held ones by mesclarUltimaPaginaChat, which relies
 * on that order. Snapshots are trimmed the same way when kept and when restored. The two static
 * containers, the conversations and the uids trimmed on the way in, describe the same snapshots
 * and have to be changed together.
 */
#include "cloud/ConversaChat.h"

#include "platform/JsonExterno.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>

#include <cmath>

qint64 lerInteiroNuvem(const QJsonValue& v) {
    if (!v.isDouble()) return 0;
    // The range is checked on the double, because casting one that does not fit an integer is
    // undefined in C++.
    const double d = v.toDouble();
    // 2^63 itself does not fit; every double below it in magnitude does.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) return 0;
    return static_cast<qint64>(d);
}

qint32 lerInteiro32Nuvem(const QJsonValue& v) {
    if (!v.isDouble()) return 0;
    const double d = v.toDouble();
    // The lower bound differs from the 64-bit one because truncation happens after the test:
    // -2147483648.5 passes and becomes -2147483648, and 2147483647.9 becomes 2147483647.
    if (!std::isfinite(d) || d >= 2147483648.0 || d <= -2147483649.0) return 0;
    return static_cast<qint32>(d);
}

QString horaMensagemChat(const QString& data) {
    const QDateTime t = QDateTime::fromString(data, Qt::ISODate);
    return t.isValid() ? t.toString(QStringLiteral("dd/MM HH:mm")) : QString();
}

QList<SMensagemChat> lerMensagensChatPaciente(const QJsonArray& pagina) {
    QList<SMensagemChat> r;
    r.reserve(pagina.size());
    // The page comes newest first; reading it backwards gives the ascending ids the merge needs.
    for (int i = pagina.size() - 1; i >= 0; --i) {
        const QJsonObject o = pagina.at(i).toObject();
        SMensagemChat m;
        m.idMsg = lerInteiroNuvem(o.value(QLatin1String("idMsg")));
        m.minha = o.value(QLatin1String("owner")).toBool();
        m.nome = o.value(QLatin1String("name")).toString();
        m.texto = o.value(QLatin1String("msg")).toString();
        m.hora = horaMensagemChat(o.value(QLatin1String("date")).toString());
        m.tipo = o.value(QLatin1String("type")).toString();
        if (m.tipo == QLatin1String("file")) {
            const QJsonArray anexos = o.value(QLatin1String("anexos")).toArray();
            for (const QJsonValue& va : anexos) {
                const QJsonObject a = va.toObject();
                SAnexoChat x;
                x.idAnexo = lerInteiroNuvem(a.value(QLatin1String("idAnexo")));
                x.nomeArquivo = a.value(QLatin1String("nomeArquivo")).toString();
                x.tamanho = lerInteiroNuvem(a.value(QLatin1String("tamanho")));
                x.extensao = a.value(QLatin1String("extensao")).toString();
                x.link = a.value(QLatin1String("link")).toString();
                m.anexos << x;
            }
        }
        r << m;
    }
    return r;
}

QJsonArray lerPaginaChat(const QByteArray& corpo, bool* cortada) {
    // Written before anything can return, so the caller's flag is also defined for a body that is
    // not an array.
    if (cortada) *cortada = false;
    const QJsonDocument doc = ozra::plataforma::lerJson(corpo);
    if (!doc.isArray()) return {};
    QJsonArray a = doc.array();
    // The page is newest first, so cutting at its end drops the oldest messages: of 130 elements
    // the newest 100 stay.
    if (a.size() > kMaximoMensagensPagina) {
        qWarning("Chat paciente: pagina com %d mensagens cortada em %d.", int(a.size()), kMaximoMensagensPagina);
        while (a.size() > kMaximoMensagensPagina) a.removeLast();
        if (cortada) *cortada = true;
    }
    return a;
}

void mesclarUltimaPaginaChat(QList<SMensagemChat>& mensagens, const QList<SMensagemChat>& pagina) {
    // Handled apart because first() must not be called on an empty list.
    if (pagina.isEmpty()) {
        mensagens.clear();
        return;
    }
    // Held ids 5, 6, 7, 8 and a page of 7, 8, 9: manter stops at 2, the held 7 and 8 are erased,
    // and the result is 5, 6, 7, 8, 9 without duplicates.
    const qint64 primeiro = pagina.first().idMsg;
    int manter = 0;
    while (manter < mensagens.size() && mensagens[manter].idMsg < primeiro) ++manter;
    // Held messages are ascending, so those below the page's oldest id are
    // a prefix; everything from there on is the page's.
    mensagens.erase(mensagens.begin() + manter, mensagens.end());
    mensagens.append(pagina);
}

SEstadoConversaChat conversaParaGuardar(const QList<SMensagemChat>& mensagens, qint32 proximaPagina,
                                        bool todasCarregadas, qint64 maiorIdLido, qint32 naoLidas,
                                        qint64 maiorIdVisto) {
    SEstadoConversaChat e;
    e.mensagens = mensagens;
    e.proximaPagina = proximaPagina;
    e.todasCarregadas = todasCarregadas;
    e.maiorIdLido = maiorIdLido;
    e.naoLidas = naoLidas;
    e.maiorIdVisto = maiorIdVisto;
    // Kept as a restore would leave it, so that restoring gives the same.
    aparaConversaRestaurada(e);
    return e;
}

bool aparaConversaRestaurada(SEstadoConversaChat& estado) {
    if (estado.mensagens.size() <= kMensagensGuardadas) return false;
    // Of 40 ascending messages mid(25) keeps the last 15, the newest.
    estado.mensagens = estado.mensagens.mid(estado.mensagens.size() - kMensagensGuardadas);
    // The 15 kept messages are fewer than the 20 of page 0, so the next older page is 1 whatever
    // had been loaded before. The messages cut from page 0 itself return when that page is fetched
    // again.
    estado.proximaPagina = 1;
    estado.todasCarregadas = false;
    return true;
}

QHash<QString, SEstadoConversaChat>& conversasChatPorAtendimento() {
    // Built on the first call and shared by every later one; callers change the map itself through
    // the reference.
    static QHash<QString, SEstadoConversaChat> mapa;
    return mapa;
}

QSet<QString>& conversasChatAparadas() {
    static QSet<QString> aparadas;
    return aparadas;
}

QString enderecoSocketChat(const QString& base, const QString& uid, qint32 idAcesso) {
    QString b = base;
    b.replace(QStringLiteral("https://"), QStringLiteral("wss://"));
    b.replace(QStringLiteral("http://"), QStringLiteral("ws://"));
    // Encoding keeps a character of the uid from ending the parameter: "a&b" is sent as "a%26b".
    return b + QStringLiteral("/ws/chat?uid=") + QString::fromLatin1(QUrl::toPercentEncoding(uid)) +
           QStringLiteral("&id=") + QString::number(idAcesso);
}

bool enderecoSocketChatPermitido(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    if (url.scheme() == QLatin1String("wss")) return true;
    // Unencrypted ws is left to the three loopback spellings below, compared as text without a
    // name lookup.
    if (url.scheme() != QLatin1String("ws")) return false;
    const QString h = url.host().toLower();
    return h == QLatin1String("127.0.0.1") || h == QLatin1String("::1") || h == QLatin1String("localhost");
}

qint32 lerAcessoLogadoChat(const QByteArray& corpo) {
    const QJsonDocument doc = ozra::plataforma::lerJson(corpo);
    if (!doc.isObject()) return 0;
    return lerInteiro32Nuvem(doc.object().value(QLatin1String("Id")));
}

QuadroSocketChat lerQuadroSocketChat(const QString& texto) {
    QuadroSocketChat q;
    const QJsonDocument doc = ozra::plataforma::lerJson(texto.toUtf8());
    if (!doc.isObject()) return q;
    const QJsonObject o = doc.object();
    q.tipo = o.value(QLatin1String("type")).toString();
    // Any other frame type returns with its type set and no users.
    if (q.tipo != QLatin1String("presence")) return q;
    for (const QJsonValue& v : o.value(QLatin1String("users")).toArray()) {
        const QJsonObject u = v.toObject();
        // An element that is not an object still adds an entry, with id 0 and an empty name.
        q.usuarios.append({lerInteiro32Nuvem(u.value(QLatin1String("id"))), u.value(QLatin1String("nome")).toString()});
    }
    return q;
}
