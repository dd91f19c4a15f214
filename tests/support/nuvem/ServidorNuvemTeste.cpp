/*
 * Plays a dental cloud for tests: JSON routes on one port, stored files on the next and a separate
 * redirect target. A request loses its query string, takes the data mutex, may be replaced by a
 * fault set through falhar(), and otherwise goes through rest(), which hands chat and sharing
 * paths to their own functions. The test's public methods and the request handler work on one
 * shared Dados, so a test can seed state, let a client act, then inspect the result. The free
 * functions take no lock themselves and rely on the caller holding it.
 */
#include "support/nuvem/ServidorNuvemTeste.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QUrl>

#include <functional>
#include <mutex>

namespace ozra::teste {

// The state behind the server. It is held by a shared pointer, and the request handler keeps its
// own copy of that pointer, so the data lives as long as either the server object or the handler
// does.
struct ServidorNuvemTeste::Dados {
    struct Arquivo {
        QString serie;
        QString nome;
        QByteArray dados;
        QDateTime data;  ///< listed as "Date" when valid
    };
    // Held by the handler for the whole of a request and by the public methods that touch Dados.
    // It is not recursive: code running inside a request must not call a public method of the same
    // server that locks it.
    std::mutex mutex;
    // The sort order of the keys matters beyond lookup, because idAcesso() and contaPorId() number
    // the accounts by their position here.
    QMap<QString, ContaNuvemTeste> contas;  ///< by e-mail in lower case
    QList<QPair<int, QString>> clinicas;
    // Kept in the order in which the list route returns them: adicionarAtendimento() puts a row at
    // the end, the Salvar route puts a new one in front.
    QList<QJsonObject> atendimentos;
    QMap<QString, QList<Arquivo>> arquivos;  ///< by uid in lower case
    // Keyed by the exact path without its query. The text's meaning depends on the fault: an error
    // message, a raw JSON value for ValorTotal, or a delay in milliseconds for Lento.
    QMap<QByteArray, QPair<FalhaNuvem, QString>> falhas;
    QString baseArmazenamento;
    /// Where the links of position pictures and voice messages point, and
    /// a second store they are also put in (see espelharMidiaChat).
    QString baseMidiaChat;
    // Called while this server's mutex is held, and it locks the destination's mutex in turn.
    std::function<void(const QString&, const QString&, const QString&, const QByteArray&)> espelho;
    QString baseDesvio;
    // Raised before each use, so the first provisional password is "provisoria-1". Registration
    // and the forgotten-password route share the count.
    int provisorias = 0;
    /// The group chats, by uid in lower case, oldest first; "autor" is the
    /// writer's access id, turned into "owner" per reader.
    QMap<QString, QList<QJsonObject>> chat;
    // One count for all chats together, so ids rise within a chat but may have gaps there. Unread
    // marks rely on a later message having a larger id.
    qint64 proximoIdMsg = 1;
    /// Access granted by a share or an invitation ("IdAcesso" 0 and the
    /// invited name and e-mail for an invitation, which stays pending).
    struct Compartilhamento {
        // Starts at 1, so a reader with no mark, which reads as 0, gets the share as new.
        // Invitations also build their public number from it.
        int id = 0;
        QString uid;  ///< lower case
        int idAcesso = 0;
        QString nome;
        QString email;
        QString concedeu;
        bool pendente = false;
    };
    QList<Compartilhamento> compartilhamentos;
    int proximoIdCompartilhamento = 1;
    /// "e-mail|uid" (lower case) that PostTemAcesso answers false.
    QStringList semAcesso;
    // Not owned. It points to the server's m_http, so that handlers holding only Dados can
    // announce on the web sockets.
    ServidorHttpTeste* http = nullptr;
};

namespace {

using Dados = ServidorNuvemTeste::Dados;

/// The access id of every account.

QByteArray compacto(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray compacto(const QJsonArray& a) {
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

// The usual error shape of the JSON routes: an object with the text under "Message".
RespostaRoteiro erro(int status, const QString& mensagem) {
    return RespostaRoteiro::json(status, compacto(QJsonObject{{QStringLiteral("Message"), mensagem}}));
}

// Builds the reply for a fault that replaces the real answer. The handler deals with Lento,
// RepetirPrimeiraPagina and Nenhuma before calling this, so those cases have no reply of their own
// here.
RespostaRoteiro respostaFalha(FalhaNuvem f, const QString& texto, const QByteArray& caminho, const QString& desvio) {
    switch (f) {
        case FalhaNuvem::Erro500Message: return erro(500, texto);
        case FalhaNuvem::Erro500ExceptionMessage:
            return RespostaRoteiro::json(500, compacto(QJsonObject{{QStringLiteral("ExceptionMessage"), texto}}));
        case FalhaNuvem::Html:
            return RespostaRoteiro::texto(200, "<html><body><h1>Bem-vindo</h1></body></html>",
                                          "text/html; charset=utf-8");
        case FalhaNuvem::JsonMalformado: return RespostaRoteiro::json(200, "[{\"Id\": 1, \"Nome\": \"Cl");
        case FalhaNuvem::Truncado: return RespostaRoteiro::cortar("[{\"Id\": 1, \"Nome\"", 4096);
        case FalhaNuvem::Mudo: return RespostaRoteiro::mudo();
        case FalhaNuvem::Redirecionar: return RespostaRoteiro::redirecionar(302, desvio.toUtf8() + caminho.mid(1));
        case FalhaNuvem::Gigante: return RespostaRoteiro::semFim(QByteArray(64 * 1024, ' '));
        // The text goes in unquoted, so a test chooses the JSON type as well as the value: 25
        // gives a number, while a text that carries its own quotes gives a string.
        case FalhaNuvem::ValorTotal: return RespostaRoteiro::json(200, "{\"Total\": " + texto.toUtf8() + "}");
        case FalhaNuvem::RepetirPrimeiraPagina:
        case FalhaNuvem::Lento:
        case FalhaNuvem::Nenhuma: break;
    }
    return erro(500, texto);
}

// A body that is not a JSON object comes out as an empty object, not as an error. Its fields then
// read as empty strings or defaults, and the route's own checks refuse it.
QJsonObject corpoJson(const PedidoHttp& p) {
    return QJsonDocument::fromJson(p.corpo).object();
}

/// The account the body names when its password matches; null otherwise.
ContaNuvemTeste* autenticar(Dados& d, const QJsonObject& corpo) {
    // The e-mail is trimmed and lowered to match the map's keys, while the password must match
    // exactly. The status is not looked at, so an account still in state "P" gets in too. The
    // pointer leads into the map itself: PostTrocarSenha changes the account through it, and it
    // must not be kept once the account may be removed.
    auto it = d.contas.find(corpo.value(QStringLiteral("email")).toString().trimmed().toLower());
    if (it == d.contas.end() || it->senha != corpo.value(QStringLiteral("senha")).toString()) return nullptr;
    return &*it;
}

// An unknown e-mail and a wrong password get this same reply.
RespostaRoteiro negado() {
    return erro(401, QString::fromUtf8("E-mail ou senha incorretos."));
}

/// The chat's access id of an account: fixed per e-mail, from 41 up in the
/// accounts' order.
int idAcesso(const Dados& d, const QString& email) {
    int i = 41;
    for (auto it = d.contas.begin(); it != d.contas.end(); ++it, ++i)
        if (it.key() == email.trimmed().toLower()) return i;
    // 0 stands for no account, which cannot collide with a real id because those start at 41.
    return 0;
}

// Appends a message of kind "text" and returns its id. Routes for other kinds call this first and
// then change the "type" of the chat's last entry, which is still the new message because the lock
// is held throughout.
qint64 publicar(Dados& d, const QString& uid, int autor, const QString& nome, const QString& texto,
                const QString& data) {
    const qint64 id = d.proximoIdMsg++;
    d.chat[uid.toLower()].append(
        QJsonObject{{"idMsg", id}, {"autor", autor}, {"name", nome}, {"msg", texto}, {"date", data}, {"type", "text"}});
    return id;
}

/// One part of a multipart body: its name, its file name (empty for a
/// field) and its bytes.
struct ParteLida {
    QString nome;
    QString arquivo;
    QByteArray corpo;
};

/// The parts of `p`; false when one has no name.
bool lerPartes(const PedidoHttp& p, QList<ParteLida>* r) {
    // Takes what stands between the key, which includes the opening quote, and the next quote.
    // From name="legenda" with the key name=" it returns legenda; a key that is absent gives a
    // null string.
    const auto aspas = [](const QByteArray& disposicao, const QByteArray& chave) {
        const int i = disposicao.indexOf(chave);
        if (i < 0) return QString();
        const QByteArray resto = disposicao.mid(i + chave.size());
        return QString::fromUtf8(resto.left(resto.indexOf('"')));
    };
    for (const ParteFormulario& parte : ServidorHttpTeste::partes(p)) {
        if (parte.disposicao.indexOf("name=\"") < 0) return false;
        const int f = parte.disposicao.indexOf("filename=\"");
        // "filename=" holds "name=" too: the name is the one before it.
        const QByteArray antes = f < 0 ? parte.disposicao : parte.disposicao.left(f);
        // For form-data; name="arquivo"; filename="voz.ogg" this yields the name arquivo and the
        // file voz.ogg. Callers tell a field from a file by the empty file name. Parts read before
        // a failure stay in the list, so callers drop it when the result is false.
        r->append({aspas(antes, "name=\""), f < 0 ? QString() : aspas(parte.disposicao, "filename=\""), parte.corpo});
    }
    return true;
}

// Answers the chat paths. Routes with a fixed path are compared whole; those that carry the uid in
// the path are told apart by prefix, method and number of segments.
RespostaRoteiro chat(Dados& d, const PedidoHttp& p, const QByteArray& caminho) {
    // Empty for the multipart routes below, which take the account from their form fields instead.
    const QJsonObject corpo = corpoJson(p);
    // The leading slash makes the first segment empty. "/api/v1/Chat/PostEnviaAudioGrupo/u1"
    // splits into "", api, v1, Chat, PostEnviaAudioGrupo and u1: six segments, with the uid at
    // index 5.
    const QList<QByteArray> partes = caminho.split('/');
    if (caminho == "/api/v1/Chat/PostAcessoLogado") {
        const ContaNuvemTeste* c = autenticar(d, corpo);
        if (!c) return negado();
        return RespostaRoteiro::json(200, compacto(QJsonObject{{"Id", idAcesso(d, c->email)}, {"Nome", c->nome}}));
    }
    if (caminho == "/api/v1/Chat/ListaNaoLidas") {
        const ContaNuvemTeste* c = autenticar(d, corpo);
        if (!c) return negado();
        const int leitor = idAcesso(d, c->email);
        // What the reader has already seen, per chat: the last message id and the last share id. A
        // chat the client does not name reads as 0 and 0, so everything in it counts as new.
        QHash<QString, QPair<qint64, int>> marcas;
        for (const QJsonValue& v : corpo.value(QStringLiteral("watermarks")).toArray()) {
            const QJsonObject m = v.toObject();
            marcas.insert(m.value(QStringLiteral("uid")).toString().toLower(),
                          {qint64(m.value(QStringLiteral("ultimoIdLido")).toDouble()),
                           m.value(QStringLiteral("idCompartilhamentoVisto")).toInt()});
        }
        // Finds the appointment row of a chat. A chat may exist without one; the empty object then
        // leaves the descriptive fields null, and "Uid" falls back to the lower-case key.
        const auto atendimento = [&](const QString& uid) {
            for (const QJsonObject& l : d.atendimentos)
                if (l.value(QStringLiteral("Uid")).toString().toLower() == uid) return l;
            return QJsonObject();
        };
        QJsonArray a;
        for (auto it = d.chat.begin(); it != d.chat.end(); ++it) {
            int novas = 0;
            qint64 maior = 0;
            for (const QJsonObject& m : it.value()) {
                const qint64 id = qint64(m.value(QStringLiteral("idMsg")).toDouble());
                maior = qMax(maior, id);
                // The reader's own messages are not counted as unread, yet they do raise the
                // largest id. With the mark at 4, message 5 from someone else and message 6 from
                // the reader, the answer is one unread and MaiorIdMsg 6.
                if (id > marcas.value(it.key()).first && m.value(QStringLiteral("autor")).toInt() != leitor) ++novas;
            }
            if (novas == 0) continue;
            const QJsonObject l = atendimento(it.key());
            a.append(QJsonObject{{"Uid", l.value(QStringLiteral("Uid")).toString(it.key())},
                                 {"IdClinica", l.value(QStringLiteral("IdClinica"))},
                                 {"Id", l.value(QStringLiteral("IdAtendimento"))},
                                 {"SeqAtend", l.value(QStringLiteral("SeqAtend"))},
                                 {"Paciente", l.value(QStringLiteral("Paciente"))},
                                 {"NomeClinica", l.value(QStringLiteral("NomeClinica"))},
                                 {"NaoLidas", novas},
                                 {"Compartilhamento", false},
                                 {"MaiorIdMsg", double(maior)},
                                 {"DataEvento", "2026-12-28T10:00:00"}});
        }
        // Shares come as entries of their own, marked by "Compartilhamento", even if the same chat
        // was listed above for its messages. A pending invitation has access id 0 and so matches
        // no signed-in reader.
        for (const Dados::Compartilhamento& s : d.compartilhamentos) {
            if (s.idAcesso != leitor || s.id <= marcas.value(s.uid).second) continue;
            const QJsonObject l = atendimento(s.uid);
            a.append(QJsonObject{{"Uid", l.value(QStringLiteral("Uid")).toString(s.uid)},
                                 {"IdClinica", l.value(QStringLiteral("IdClinica"))},
                                 {"SeqAtend", l.value(QStringLiteral("SeqAtend"))},
                                 {"Paciente", l.value(QStringLiteral("Paciente"))},
                                 {"NomeClinica", l.value(QStringLiteral("NomeClinica"))},
                                 {"NaoLidas", 0},
                                 {"Compartilhamento", true},
                                 {"CompartilhadoPor", s.concedeu},
                                 {"IdCompartilhamento", s.id},
                                 {"DataEvento", "2026-12-28T10:00:00"}});
        }
        return RespostaRoteiro::json(200, compacto(a));
    }
    if (caminho == "/api/v1/Chat/PostEnviaMensagemGrupo") {
        const ContaNuvemTeste* c = autenticar(d, corpo);
        if (!c) return negado();
        const QString uid = corpo.value(QStringLiteral("uid")).toString();
        publicar(d, uid, idAcesso(d, c->email), c->nome, corpo.value(QStringLiteral("mensagem")).toString(),
                 QStringLiteral("2026-12-28T10:00:00"));
        // Announced after the message is stored. A client that reloads at once waits on the mutex
        // until this request is answered, and then finds the message.
        d.http->anunciarWebSocket("/ws/chat", compacto(QJsonObject{{"type", "message"}, {"uid", uid}}));
        d.http->anunciarWebSocket("/ws/notificacoes", compacto(QJsonObject{{"type", "notificacao"}}));
        return RespostaRoteiro::json(200, "{}");
    }
    // An attachment message: the account in its "email" and "senha" parts,
    // the caption in "legenda", one stored file per "arquivoN" part (kept
    // in the appointment's folder "chat"); the message lists them with
    // links to the storage port.
    if (caminho.startsWith("/api/v1/Chat/PostEnviaAnexoGrupo/") && partes.size() == 6 && p.metodo == "POST") {
        if (!p.cabecalhos.value("content-type").startsWith("multipart/form-data"))
            return erro(400, QStringLiteral("Corpo multipart esperado."));
        const QString uid = QUrl::fromPercentEncoding(partes[5]).toLower();
        QJsonObject campos;
        QJsonArray anexos;
        QList<Dados::Arquivo>& lista = d.arquivos[uid];
        QList<ParteLida> lidas;
        if (!lerPartes(p, &lidas)) return erro(400, QStringLiteral("Parte sem nome."));
        for (const ParteLida& parte : lidas) {
            // A part without a file name is a form field; this is how "email", "senha" and
            // "legenda" arrive.
            if (parte.arquivo.isEmpty()) {
                campos.insert(parte.nome, QString::fromUtf8(parte.corpo));
                continue;
            }
            const QString& arquivo = parte.arquivo;
            lista.append({QStringLiteral("chat"), arquivo, parte.corpo, QDateTime::currentDateTimeUtc()});
            // The attachment id is built from the id publicar() will give out below, which cannot
            // change in between under the lock. If the next message is 7, its files get 700, 701
            // and so on; the scheme leaves room for 100 files a message.
            anexos.append(
                QJsonObject{{"idAnexo", d.proximoIdMsg * 100 + anexos.size()},
                            {"nomeArquivo", arquivo},
                            {"extensao", QFileInfo(arquivo).suffix()},
                            {"tamanho", parte.corpo.size()},
                            {"link", QStringLiteral("%1/arquivos/%2/chat/%3").arg(d.baseArmazenamento, uid, arquivo)}});
        }
        const ContaNuvemTeste* c = autenticar(d, campos);
        if (!c) return negado();
        if (anexos.isEmpty()) return erro(400, QStringLiteral("Nenhum arquivo."));
        const qint64 id = publicar(d, uid, idAcesso(d, c->email), c->nome, campos.value("legenda").toString(),
                                   QStringLiteral("2026-12-28T10:00:00"));
        // publicar() has just appended this entry under the same lower-case uid, so last() is the
        // new message. It was stored as "text" and becomes "file" here.
        QJsonObject& m = d.chat[uid].last();
        m.insert("type", "file");
        m.insert("anexos", anexos);
        d.http->anunciarWebSocket("/ws/chat", compacto(QJsonObject{{"type", "message"}, {"uid", uid}}));
        return RespostaRoteiro::json(200, compacto(QJsonObject{{"idMsg", id}}));
    }
    // The one-file uploads of the chat's media, as multipart with the parts
    // "email", "senha" and "arquivo": a viewing position's picture (stored
    // in the appointment's folder "posicao", its link answered as "Link")
    // and a voice message (stored in "audio" and posted as a message of
    // kind "audio" whose text is its link).
    const bool imagemPosicao = caminho.startsWith("/api/v1/Chat/PostUploadImagemPosicao/");
    const bool audio = caminho.startsWith("/api/v1/Chat/PostEnviaAudioGrupo/");
    if ((imagemPosicao || audio) && partes.size() == 6 && p.metodo == "POST") {
        if (!p.cabecalhos.value("content-type").startsWith("multipart/form-data"))
            return erro(400, QStringLiteral("Corpo multipart esperado."));
        const QString uid = QUrl::fromPercentEncoding(partes[5]).toLower();
        QJsonObject campos;
        QString arquivo;
        QByteArray dados;
        QList<ParteLida> lidas;
        if (!lerPartes(p, &lidas)) return erro(400, QStringLiteral("Parte sem nome."));
        for (const ParteLida& parte : lidas) {
            if (parte.arquivo.isEmpty()) {
                campos.insert(parte.nome, QString::fromUtf8(parte.corpo));
                continue;
            }
            // Only a file part named "arquivo" is accepted. If it is repeated, the last one wins.
            if (parte.nome != QLatin1String("arquivo")) return erro(400, QStringLiteral("Parte inesperada."));
            arquivo = parte.arquivo;
            dados = parte.corpo;
        }
        // The fields may stand in any order in the body, so the account is checked once the parts
        // have been read. Nothing has been stored up to this point.
        const ContaNuvemTeste* c = autenticar(d, campos);
        if (!c) return negado();
        // A file of zero bytes counts as no file.
        if (arquivo.isEmpty() || dados.isEmpty()) return erro(400, QStringLiteral("Nenhum arquivo."));
        const QString serie = imagemPosicao ? QStringLiteral("posicao") : QStringLiteral("audio");
        d.arquivos[uid].append({serie, arquivo, dados, QDateTime::currentDateTimeUtc()});
        if (d.espelho) d.espelho(uid, serie, arquivo, dados);
        // The base is this server's own storage unless espelharMidiaChat() pointed it at another
        // one, in which case the line above has already put the file there too.
        const QString link = QStringLiteral("%1/arquivos/%2/%3/%4").arg(d.baseMidiaChat, uid, serie, arquivo);
        // A picture is stored and its link returned, with no chat message. A voice message goes on
        // to be posted and announced.
        if (imagemPosicao) return RespostaRoteiro::json(200, compacto(QJsonObject{{"Link", link}}));
        const qint64 id = publicar(d, uid, idAcesso(d, c->email), c->nome, link, QStringLiteral("2026-12-28T10:00:00"));
        d.chat[uid].last().insert("type", "audio");
        d.http->anunciarWebSocket("/ws/chat", compacto(QJsonObject{{"type", "message"}, {"uid", uid}}));
        return RespostaRoteiro::json(200, compacto(QJsonObject{{"idMsg", id}}));
    }
    // A viewing position: its payload, as the text of a message of kind
    // "position".
    if (caminho == "/api/v1/Chat/PostEnviaPosicaoGrupo") {
        const ContaNuvemTeste* c = autenticar(d, corpo);
        if (!c) return negado();
        // Lowered here, not just inside publicar(), because the entry is looked up again below.
        // With a mixed-case uid that lookup would create a second, empty chat, and last() needs a
        // list that is not empty.
        const QString uid = corpo.value(QStringLiteral("uid")).toString().toLower();
        // Kept as an opaque string: it must not be empty, but it is not parsed.
        const QString carga = corpo.value(QStringLiteral("posicaoJson")).toString();
        if (uid.isEmpty() || carga.isEmpty()) return erro(400, QStringLiteral("Posição vazia."));
        const qint64 id =
            publicar(d, uid, idAcesso(d, c->email), c->nome, carga, QStringLiteral("2026-12-28T10:00:00"));
        d.chat[uid].last().insert("type", "position");
        d.http->anunciarWebSocket("/ws/chat", compacto(QJsonObject{{"type", "message"}, {"uid", uid}}));
        return RespostaRoteiro::json(200, compacto(QJsonObject{{"idMsg", id}}));
    }
    // ListGroupMessage/<uid>/<access id>/<page>: 20 a page, newest first.
    if (partes.size() == 8 && p.metodo == "GET") {
        const QString uid = QUrl::fromPercentEncoding(partes[5]).toLower();
        const int leitor = partes[6].toInt();
        const int pagina = partes[7].toInt();
        // The path names the reader by access id alone. With two accounts, 41 and 42 pass and
        // anything else gets 403.
        if (leitor <= 40 || leitor > 40 + d.contas.size()) return erro(403, QStringLiteral("Acesso negado."));
        const QList<QJsonObject>& todas = d.chat.value(uid);
        QJsonArray a;
        // Pages count from the newest end. With 45 messages, page 0 covers indexes 44 to 25, page
        // 1 covers 24 to 5 and page 2 covers 4 to 0; page 3 would start at -16 and comes back
        // empty.
        for (int i = todas.size() - 1 - pagina * 20; i >= 0 && i > todas.size() - 1 - (pagina + 1) * 20; --i) {
            QJsonObject m = todas[i];
            // Works on a copy: the writer's id is taken out and replaced by whether it is the
            // reader's own, so the stored message can serve the next reader.
            m.insert("owner", m.take("autor").toInt() == leitor);
            a.append(m);
        }
        return RespostaRoteiro::json(200, compacto(a));
    }
    return erro(404, QStringLiteral("Rota desconhecida."));
}

/// The name and e-mail of the account with chat access id `id`.
const ContaNuvemTeste* contaPorId(const Dados& d, int id) {
    // The same count as in idAcesso(), from 41 in key order. Null when the id belongs to no
    // account.
    int i = 41;
    for (auto it = d.contas.begin(); it != d.contas.end(); ++it, ++i)
        if (i == id) return &*it;
    return nullptr;
}

// Answers the sharing paths. All of them need a valid account, and all but the user search need a
// uid, which is why the search comes before that check.
RespostaRoteiro compartilhamento(Dados& d, const PedidoHttp&, const QByteArray& caminho, const QJsonObject& corpo) {
    const ContaNuvemTeste* c = autenticar(d, corpo);
    if (!c) return negado();
    const QString uid = corpo.value(QStringLiteral("uid")).toString().toLower();
    if (caminho == "/api/v1/Compartilhamento/BuscarUsuario") {
        const QString termo = corpo.value(QStringLiteral("termo")).toString().trimmed();
        QJsonArray a;
        int i = 41;
        // The term matches a whole access id, or part of an e-mail or name in either case. An
        // empty term matches everybody, and the person asking is not left out.
        for (auto it = d.contas.begin(); it != d.contas.end(); ++it, ++i)
            if (QString::number(i) == termo || it->email.contains(termo, Qt::CaseInsensitive) ||
                it->nome.contains(termo, Qt::CaseInsensitive))
                a.append(QJsonObject{{"Id", i}, {"Nome", it->nome}, {"Email", it->email}});
        return RespostaRoteiro::json(200, compacto(a));
    }
    if (uid.isEmpty()) return erro(400, QStringLiteral("Informe o atendimento."));
    if (caminho == "/api/v1/Compartilhamento/PostCompartilhar") {
        const QJsonValue destino = corpo.value(QStringLiteral("idAcessoDestino"));
        // The id must be a JSON number: the string "42" is answered as an unknown user even if
        // account 42 exists.
        const ContaNuvemTeste* alvo = destino.isDouble() ? contaPorId(d, destino.toInt()) : nullptr;
        if (!alvo) return erro(404, QString::fromUtf8("Usuário não encontrado."));
        // Sharing twice with the same person adds a second entry. Its fresh id is larger than the
        // one already seen, so the reader is told again.
        d.compartilhamentos.append(
            {d.proximoIdCompartilhamento++, uid, destino.toInt(), alvo->nome, alvo->email, c->nome, false});
        d.http->anunciarWebSocket("/ws/notificacoes", compacto(QJsonObject{{"type", "notificacao"}}));
        return RespostaRoteiro::json(200, "{}");
    }
    if (caminho == "/api/v1/Compartilhamento/PostConvidar") {
        const QString nome = corpo.value(QStringLiteral("nomeConvidado")).toString().trimmed();
        const QString email = corpo.value(QStringLiteral("emailConvidado")).toString().trimmed();
        if (nome.isEmpty() || !email.contains(QLatin1Char('@')))
            return erro(400, QString::fromUtf8("Convite inválido."));
        // Stored with access id 0, since the guest need not have an account. No web socket message
        // goes out, unlike for a share.
        d.compartilhamentos.append({d.proximoIdCompartilhamento++, uid, 0, nome, email, c->nome, true});
        return RespostaRoteiro::json(200, "{}");
    }
    if (caminho == "/api/v1/Compartilhamento/ListaCompartilhamentos") {
        QJsonArray a;
        // An invitation has no access id, so it is shown under 1000 plus its own id: entry 3
        // appears as 1003. PostRevogar works the number out in the same way, and the two must stay
        // in step.
        for (const Dados::Compartilhamento& s : d.compartilhamentos)
            if (s.uid == uid)
                a.append(QJsonObject{{"IdAcesso", s.idAcesso > 0 ? s.idAcesso : 1000 + s.id},
                                     {"Nome", s.nome},
                                     {"Email", s.email},
                                     {"NomeConcedeu", s.concedeu},
                                     {"DataCriacao", "2026-12-28T10:00:00"},
                                     {"DataValidade", QJsonValue()},
                                     {"Pendente", s.pendente}});
        return RespostaRoteiro::json(200, compacto(a));
    }
    if (caminho == "/api/v1/Compartilhamento/PostRevogar") {
        const int id = corpo.value(QStringLiteral("idAcessoDestino")).toInt();
        for (int i = 0; i < d.compartilhamentos.size(); ++i) {
            const Dados::Compartilhamento& s = d.compartilhamentos[i];
            if (s.uid == uid && (s.idAcesso > 0 ? s.idAcesso : 1000 + s.id) == id) {
                // Removes the first match and returns at once, because the reference and the loop
                // index no longer fit the list afterwards. If the same share was made twice, one
                // call takes away one of them.
                d.compartilhamentos.removeAt(i);
                return RespostaRoteiro::json(200, "{}");
            }
        }
        return erro(404, QString::fromUtf8("Acesso não encontrado."));
    }
    return erro(404, QStringLiteral("Rota desconhecida."));
}

// Picks the route for the main port. Chat and sharing paths leave first; a path that matches
// nothing ends in the 404 at the bottom.
RespostaRoteiro rest(Dados& d, const PedidoHttp& p, const QByteArray& caminho) {
    if (caminho.startsWith("/api/v1/Chat/")) return chat(d, p, caminho);
    if (caminho.startsWith("/api/v1/Compartilhamento/")) return compartilhamento(d, p, caminho, corpoJson(p));
    if (caminho == "/api/v1/Atendimento/PostTemAcesso") {
        const QJsonObject corpo = corpoJson(p);
        const ContaNuvemTeste* c = autenticar(d, corpo);
        if (!c) return negado();
        const QString uid = corpo.value(QStringLiteral("uid")).toString().toLower();
        bool existe = false;
        for (const QJsonObject& l : d.atendimentos)
            if (l.value(QStringLiteral("Uid")).toString().toLower() == uid) existe = true;
        // An uid with no appointment is answered false as well. The key is built just as
        // negarAcesso() builds it, and both must use lower case.
        const bool tem = existe && !d.semAcesso.contains(c->email.toLower() + QLatin1Char('|') + uid);
        return RespostaRoteiro::json(200, compacto(QJsonObject{{"TemAcesso", tem}}));
    }
    const QJsonObject corpo = corpoJson(p);
    const QList<QByteArray> partes = caminho.split('/');
    if (caminho == "/api/v1/Clinica/PostListaAcesso") {
        if (!autenticar(d, corpo)) return negado();
        QJsonArray a;
        // The clinics are not tied to accounts: whoever signs in gets the full list.
        for (const auto& [id, nome] : d.clinicas) a.append(QJsonObject{{"Id", id}, {"Nome", nome}});
        return RespostaRoteiro::json(200, compacto(a));
    }
    if (caminho == "/api/v1/Acesso/PostStatusAcesso") {
        const ContaNuvemTeste* c = autenticar(d, corpo);
        if (!c) return negado();
        return RespostaRoteiro::json(200, compacto(QJsonObject{{"Status", c->status}}));
    }
    if (caminho == "/api/v1/Acesso/PostTrocarSenha") {
        ContaNuvemTeste* c = autenticar(d, corpo);
        if (!c) return negado();
        const QString nova = corpo.value(QStringLiteral("novaSenha")).toString();
        if (nova.isEmpty()) return erro(400, QString::fromUtf8("A nova senha não pode ser vazia."));
        // Written straight into the stored account, so the old password stops working with the
        // next request. The status becomes "A", ending the provisional state.
        c->senha = nova;
        c->status = QStringLiteral("A");
        return RespostaRoteiro::json(200, "{}");
    }
    if (caminho == "/api/v1/Acesso/PostCadastrarUsuario") {
        ContaNuvemTeste c;
        c.nome = corpo.value(QStringLiteral("nome")).toString();
        c.telefone = corpo.value(QStringLiteral("telefone")).toString();
        c.email = corpo.value(QStringLiteral("email")).toString();
        // The clinic and the system must be JSON numbers; their values are not stored.
        if (c.nome.isEmpty() || c.telefone.isEmpty() || c.email.isEmpty() ||
            !corpo.value(QStringLiteral("clinica")).isDouble() || !corpo.value(QStringLiteral("sistema")).isDouble())
            return erro(400, QString::fromUtf8("Dados de cadastro incompletos."));
        if (d.contas.contains(c.email.toLower())) return erro(409, QString::fromUtf8("E-mail já cadastrado."));
        c.status = QStringLiteral("P");
        // The reply does not contain the password. A test reads it through conta().
        c.senha = QStringLiteral("provisoria-%1").arg(++d.provisorias);
        d.contas.insert(c.email.toLower(), c);
        return RespostaRoteiro::json(200, "{}");
    }
    if (caminho == "/api/v1/Acesso/PostEsqueciSenha") {
        const QString email = corpo.value(QStringLiteral("email")).toString();
        if (email.isEmpty()) return erro(400, QString::fromUtf8("Informe o e-mail."));
        // The same answer for an unknown address: the form tells nobody
        // which addresses have accounts.
        auto it = d.contas.find(email.toLower());
        if (it != d.contas.end()) {
            it->senha = QStringLiteral("provisoria-%1").arg(++d.provisorias);
            it->status = QStringLiteral("P");
        }
        return RespostaRoteiro::json(200, "{}");
    }
    // The list and its count share the filter below, so "Total" agrees with the rows the pages
    // deliver.
    if (caminho == "/api/v1/Atendimento/PostListaProcesso" || caminho == "/api/v1/Atendimento/PostQtdeListaProcesso") {
        if (!autenticar(d, corpo)) return negado();
        // A clinic that is missing or not a number becomes -1, which means no filter by clinic.
        const int clinica = corpo.value(QStringLiteral("clinica")).toInt(-1);
        // The name field searches the patient's name and the code shown
        // (the sequence number with at least two digits).
        const QString termo = corpo.value(QStringLiteral("nomePaciente")).toString().trimmed();
        const int leitor = idAcesso(d, corpo.value(QStringLiteral("email")).toString());
        QList<QJsonObject> linhas;
        // The row is a copy, so the "Compartilhado" mark set for this reader stays out of the
        // stored appointment.
        for (QJsonObject l : d.atendimentos) {
            for (const Dados::Compartilhamento& s : d.compartilhamentos)
                if (s.idAcesso == leitor && s.uid == l.value(QStringLiteral("Uid")).toString().toLower())
                    l.insert(QStringLiteral("Compartilhado"), true);
            if (clinica >= 0 && l.value(QStringLiteral("IdClinica")).toInt() != clinica) continue;
            // Sequence number 7 becomes "07". The term "7" finds 07 and 17 alike, while "07"
            // narrows it to codes that contain both digits in that order.
            const QString codigo =
                QStringLiteral("%1").arg(l.value(QStringLiteral("SeqAtend")).toInt(), 2, 10, QLatin1Char('0'));
            if (!termo.isEmpty() && !codigo.contains(termo) &&
                !l.value(QStringLiteral("Paciente")).toString().contains(termo, Qt::CaseInsensitive))
                continue;
            linhas << l;
        }
        if (caminho.endsWith("PostQtdeListaProcesso"))
            return RespostaRoteiro::json(200, compacto(QJsonObject{{"Total", linhas.size()}}));
        // The one fault that still runs the real route: whatever page is asked for, page 0 is
        // returned. The count is not affected.
        const bool repetir = d.falhas.value(caminho).first == FalhaNuvem::RepetirPrimeiraPagina;
        const int pagina = repetir ? 0 : qMax(0, corpo.value(QStringLiteral("pagina")).toInt());
        QJsonArray a;
        // With 25 rows, page 0 holds 20, page 1 holds 5 and page 2 is an empty array. A negative
        // page number has already been raised to 0.
        for (int i = pagina * 20; i < qMin(linhas.size(), pagina * 20 + 20); ++i) a.append(linhas[i]);
        return RespostaRoteiro::json(200, compacto(a));
    }
    if (caminho.startsWith("/api/v1/Processo/Lista/") && p.metodo == "GET") {
        // A fixed answer that needs no account. Id 1, "Tomografia", is the process the example
        // appointments refer to.
        return RespostaRoteiro::json(200, compacto(QJsonArray{QJsonObject{{"Id", 1}, {"Nome", "Tomografia"}},
                                                              QJsonObject{{"Id", 2}, {"Nome", "Laudo"}}}));
    }
    if (caminho.startsWith("/api/v1/Storage/Lista/") && partes.size() == 6) {
        const QString uid = QUrl::fromPercentEncoding(partes[5]).toLower();
        // Groups the files by folder: one array per folder name. An unknown uid gives an empty
        // object, not an error.
        QJsonObject o;
        for (const Dados::Arquivo& a : d.arquivos.value(uid)) {
            QJsonArray serie = o.value(a.serie).toArray();
            QJsonObject item{
                {"Name", a.nome},
                {"Size", a.dados.size()},
                {"Link", QStringLiteral("%1/arquivos/%2/%3/%4").arg(d.baseArmazenamento, uid, a.serie, a.nome)}};
            if (a.data.isValid()) item.insert(QStringLiteral("Date"), a.data.toUTC().toString(Qt::ISODate));
            serie.append(item);
            // The array read above is a copy, so it has to be put back after the new item is
            // added.
            o.insert(a.serie, serie);
        }
        return RespostaRoteiro::json(200, compacto(o));
    }
    // A new appointment, whose body is checked as the cloud reads it: the
    // professional is an account's access id (PostAcessoLogado, in chat()).
    if (caminho.startsWith("/api/v1/Atendimento/Salvar/") && partes.size() == 6) {
        const int clinica = partes[5].toInt();
        const QString nome = corpo.value(QStringLiteral("NomePaciente")).toString();
        const QString sexo = corpo.value(QStringLiteral("Sexo")).toString();
        static const QStringList sexos{"Masculino", "Feminino", "Male", "Female"};
        const QDate nasc = QDate::fromString(corpo.value(QStringLiteral("DataNasc")).toString(), Qt::ISODate);
        const QDateTime quando =
            QDateTime::fromString(corpo.value(QStringLiteral("DataAtend")).toString(), "yyyy-MM-dd'T'HH:mm:ss");
        const int profissional = corpo.value(QStringLiteral("IdProfissional")).toInt();
        // The professional's id must fall in the accounts' range, 41 or 42 with two accounts. The
        // sex must be one of the four words exactly as written, and the date and time must have no
        // fraction or time zone.
        if (profissional < 41 || profissional >= 41 + d.contas.size() || nome.trimmed().isEmpty() ||
            !sexos.contains(sexo) || !nasc.isValid() || !quando.isValid() || clinica < 1)
            return erro(400, QString::fromUtf8("Dados do atendimento inválidos."));
        // Numbers follow from the size of the list. After the 25 example rows, the first new
        // appointment gets 125 and a uid ending in 000000000125; the number stays unique because
        // rows are not removed.
        const int seq = 100 + d.atendimentos.size();
        const QString uid = QStringLiteral("7e57a0b1-0000-4000-8000-%1").arg(seq, 12, 10, QLatin1Char('0'));
        // Put in front so that it shows on the first page. The sex is cut to its first letter, M
        // or F, which is the form the example rows use in either language.
        d.atendimentos.prepend(QJsonObject{{"Uid", uid},
                                           {"IdClinica", clinica},
                                           {"SeqAtend", seq},
                                           {"Paciente", nome},
                                           {"Sexo", sexo.left(1)},
                                           {"DataAtend", quando.toString(Qt::ISODate)},
                                           {"DataNasc", nasc.toString(Qt::ISODate) + "T00:00:00"}});
        return RespostaRoteiro::json(200, compacto(QJsonObject{{"Uid", uid}, {"SeqAtend", QString::number(seq)}}));
    }
    // The upload: one stored file per part, named by its filename, in the
    // path's folder; a body too large to keep is taken and not stored.
    if (caminho.startsWith("/api/v1/Storage/Upload/") && partes.size() == 8 && p.metodo == "POST") {
        const QString uid = QUrl::fromPercentEncoding(partes[5]).toLower();
        const QString serie = QUrl::fromPercentEncoding(partes[6]);
        if (!p.cabecalhos.value("content-type").startsWith("multipart/form-data"))
            return erro(400, QStringLiteral("Corpo multipart esperado."));
        if (p.corpo.size() < p.tamanhoCorpo) return RespostaRoteiro::json(200, "{}");
        QList<Dados::Arquivo>& lista = d.arquivos[uid];
        for (const ParteFormulario& parte : ServidorHttpTeste::partes(p)) {
            const int i = parte.disposicao.indexOf("filename=\"");
            if (i < 0) return erro(400, QStringLiteral("Parte sem nome de arquivo."));
            // Skips the 10 characters of filename=" and keeps the text up to the closing quote.
            const QByteArray resto = parte.disposicao.mid(i + 10);
            const QString nome = QString::fromUtf8(resto.left(resto.indexOf('"')));
            // Uploading a name again in the same folder replaces the earlier file. The loop runs
            // backwards so that a removal does not shift the entries still to be looked at.
            for (int k = lista.size() - 1; k >= 0; --k)
                if (lista[k].serie == serie && lista[k].nome == nome) lista.removeAt(k);
            lista.append({serie, nome, parte.corpo, QDateTime::currentDateTimeUtc()});
        }
        return RespostaRoteiro::json(200, "{}");
    }
    return erro(404, QStringLiteral("Rota desconhecida."));
}

// Serves "/arquivos/uid/folder/name", which splits into five segments counting the empty first
// one. Segments are decoded after the split, so an encoded slash in a name does not break the
// path. The uid ignores case, but the folder and name do not, and no account is asked for.
RespostaRoteiro armazenamento(Dados& d, const QByteArray& caminho) {
    const QList<QByteArray> partes = caminho.split('/');
    if (partes.size() == 5 && partes[1] == "arquivos") {
        const QString uid = QUrl::fromPercentEncoding(partes[2]).toLower();
        for (const Dados::Arquivo& a : d.arquivos.value(uid))
            if (a.serie == QUrl::fromPercentEncoding(partes[3]) && a.nome == QUrl::fromPercentEncoding(partes[4]))
                return RespostaRoteiro::texto(200, a.dados, "application/octet-stream");
    }
    return RespostaRoteiro::texto(404, "not found");
}

}  // namespace

// The main server gets two ports, index 0 for the routes and index 1 for storage. The redirect
// target is a server of its own and speaks plain HTTP even when the main one does not. A first
// port of 0 is passed on as 0 to both, instead of becoming 2 for the redirect target.
ServidorNuvemTeste::ServidorNuvemTeste(ServidorHttpTeste::Protocolo protocolo, quint16 primeiraPorta)
    : m_http(std::make_unique<ServidorHttpTeste>(protocolo, 2, primeiraPorta)),
      m_desvio(std::make_unique<ServidorHttpTeste>(ServidorHttpTeste::Protocolo::Http, 1,
                                                   primeiraPorta > 0 ? primeiraPorta + 2 : 0)),
      m_dados(std::make_shared<Dados>()) {
    m_http->aceitarWebSocket("/ws/chat");
    m_http->aceitarWebSocket("/ws/notificacoes");
    m_dados->baseArmazenamento = baseArmazenamento();
    m_dados->baseMidiaChat = m_dados->baseArmazenamento;
    m_dados->baseDesvio = m_desvio->base();
    m_dados->http = m_http.get();
    // The handler captures the data and not this object, so it does not depend on the address of
    // the ServidorNuvemTeste.
    std::shared_ptr<Dados> d = m_dados;
    m_http->responderPadraoDinamico([d](const PedidoHttp& p) {
        // Drops the query so that routes and faults match on the path alone: "/a/b?x=1" becomes
        // "/a/b".
        const QByteArray caminho = p.alvo.left(p.alvo.indexOf('?') < 0 ? p.alvo.size() : p.alvo.indexOf('?'));
        std::lock_guard<std::mutex> trava(d->mutex);
        // Storage requests leave here, before the faults are looked up, so falhar() has no effect
        // on file downloads.
        if (p.porta == 1) return armazenamento(*d, caminho);
        const auto f = d->falhas.value(caminho, {FalhaNuvem::Nenhuma, QString()});
        // The real request is carried out first, with its changes to the data, and only the reply
        // is held back. The fault's text is the delay: "1500" means 1500 ms, and a text that is no
        // number means 0.
        if (f.first == FalhaNuvem::Lento) {
            RespostaRoteiro r = rest(*d, p, caminho);
            r.atrasoInicioMs = f.second.toInt();
            return r;
        }
        // The other faults answer in place of the route, so a POST that fails this way changes
        // nothing.
        if (f.first != FalhaNuvem::Nenhuma && f.first != FalhaNuvem::RepetirPrimeiraPagina)
            return respostaFalha(f.first, f.second, caminho, d->baseDesvio);
        return rest(*d, p, caminho);
    });
}

ServidorNuvemTeste::~ServidorNuvemTeste() = default;

QString ServidorNuvemTeste::base() const {
    // Drops the trailing slash, so that callers can append a path that begins with one.
    return m_http->base(0).chopped(1);
}

QString ServidorNuvemTeste::baseArmazenamento() const {
    return m_http->base(1).chopped(1);
}

bool ServidorNuvemTeste::ouvindo() const {
    // Both servers must have got their ports: a taken redirect port counts as a failure too.
    return m_http->ouvindo() && m_desvio->ouvindo();
}

void ServidorNuvemTeste::adicionarConta(const ContaNuvemTeste& conta) {
    std::lock_guard<std::mutex> trava(m_dados->mutex);
    // An account with the same e-mail, whatever its case, is replaced.
    m_dados->contas.insert(conta.email.toLower(), conta);
}

ContaNuvemTeste ServidorNuvemTeste::conta(const QString& email) const {
    std::lock_guard<std::mutex> trava(m_dados->mutex);
    // Returns a copy, so changing it does not change the server. An unknown e-mail gives a default
    // account.
    return m_dados->contas.value(email.toLower());
}

void ServidorNuvemTeste::adicionarClinica(int id, const QString& nome) {
    std::lock_guard<std::mutex> trava(m_dados->mutex);
    m_dados->clinicas.append({id, nome});
}

void ServidorNuvemTeste::adicionarAtendimento(const QJsonObject& linha) {
    std::lock_guard<std::mutex> trava(m_dados->mutex);
    m_dados->atendimentos << linha;
}

void ServidorNuvemTeste::adicionarArquivo(const QString& uid, const QString& serie, const QString& nome,
                                          const QByteArray& dados, const QDateTime& data) {
    std::lock_guard<std::mutex> trava(m_dados->mutex);
    // Does not replace a file of the same name, unlike the upload route; both stay listed and a
    // download finds the older one. Without a valid date the listing leaves out "Date".
    m_dados->arquivos[uid.toLower()].append({serie, nome, dados, data});
}

// From here on, position pictures and voice messages are stored in both servers and linked to the
// other one; attachments and plain uploads stay here. The other server must be a different object,
// because its mutex is taken while this one is held, and it must outlive the requests served here,
// because just its address is kept.
void ServidorNuvemTeste::espelharMidiaChat(ServidorNuvemTeste& outro) {
    std::lock_guard<std::mutex> trava(m_dados->mutex);
    m_dados->baseMidiaChat = outro.baseArmazenamento();
    ServidorNuvemTeste* destino = &outro;
    m_dados->espelho = [destino](const QString& uid, const QString& serie, const QString& nome,
                                 const QByteArray& dados) { destino->adicionarArquivo(uid, serie, nome, dados); };
}

// Takes no lock itself: it is built from public methods that each take the mutex.
void ServidorNuvemTeste::carregarExemplo() {
    adicionarConta({QStringLiteral("dentista@clinica.test"), QStringLiteral("senha-dentista"), QStringLiteral("A"),
                    QStringLiteral("Dra. Ana Souza"), QStringLiteral("(11) 91234-5678")});
    adicionarConta({QStringLiteral("primeiro@clinica.test"), QStringLiteral("senha-provisoria"), QStringLiteral("P"),
                    QStringLiteral("Dr. Bruno Lima"), QStringLiteral("(21) 3456-7890")});
    adicionarClinica(7, QString::fromUtf8("Clínica Sorriso"));
    adicionarClinica(9, QStringLiteral("Radiologia Centro"));
    const char* nomes[] = {"Carla Mendes", "Diego Alves", "Elisa Rocha", "Fábio Nunes", "Gabriela Dias"};
    // 25 rows make one full page of 20 and a second of 5. Rows where i % 3 is 2 belong to clinic
    // 9, which gives 8 there and 17 in clinic 7.
    for (int i = 0; i < 25; ++i) {
        const QString uid = QStringLiteral("6f1c2b3a-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        QJsonObject l{{"Uid", uid},
                      {"IdClinica", i % 3 == 2 ? 9 : 7},
                      {"IdAtendimento", 1000 + i},
                      {"SeqAtend", i + 1},
                      {"Paciente", QString::fromUtf8(nomes[i % 5]) + QStringLiteral(" %1").arg(i + 1)},
                      {"Indicacao", QString::fromUtf8("Avaliação de implante")},
                      {"DataAtend", QStringLiteral("2026-12-%1T09:30:00").arg(1 + i % 27, 2, 10, QLatin1Char('0'))},
                      {"DataNasc", QStringLiteral("1980-05-17T00:00:00")},
                      {"Sexo", i % 2 ? "M" : "F"},
                      {"NomeClinica", i % 3 == 2 ? "Radiologia Centro" : QString::fromUtf8("Clínica Sorriso")},
                      {"Compartilhado", false},
                      {"TodosExames", "Tomografia"},
                      {"DataUpload", i % 4 == 0 ? QJsonValue(QStringLiteral("2026-12-20T10:00:00")) : QJsonValue()},
                      {"ControleProcessos", QJsonArray{QJsonObject{{"Processo", "Tomografia"},
                                                                   {"IdProcesso", 1},
                                                                   {"Funcionario", "Ana Souza"},
                                                                   {"Situacao", i % 2 ? "Aberto" : "Fechado"}}}}};
        adicionarAtendimento(l);
        // The same condition sets "DataUpload" above, so the 7 rows with an upload date are the
        // ones that have a file. Change both together.
        if (i % 4 == 0) adicionarArquivo(uid, QStringLiteral("00"), QStringLiteral("volume.txt"), "exemplo");
    }
}

// Posts as the given account without a request or a password. An e-mail with no account is stored
// with writer 0, so the message counts as unread for every reader.
qint64 ServidorNuvemTeste::publicarMensagemChat(const QString& uid, const QString& email, const QString& texto,
                                                const QString& data, bool anunciar) {
    qint64 id = 0;
    {
        // The block ends the lock before anything is sent, so handlers can use the data while the
        // sockets are served.
        std::lock_guard<std::mutex> trava(m_dados->mutex);
        id = publicar(*m_dados, uid, idAcesso(*m_dados, email), m_dados->contas.value(email.toLower()).nome, texto,
                      data);
    }
    // Without the announcement the message is still stored, and a client finds it by asking for
    // its unread list.
    if (anunciar) {
        m_http->enviarWebSocket("/ws/chat", compacto(QJsonObject{{"type", "message"}, {"uid", uid}}));
        m_http->enviarWebSocket("/ws/notificacoes", compacto(QJsonObject{{"type", "notificacao"}}));
    }
    return id;
}

void ServidorNuvemTeste::negarAcesso(const QString& email, const QString& uid) {
    std::lock_guard<std::mutex> trava(m_dados->mutex);
    // Must have the same form as the key PostTemAcesso looks up. It affects that answer alone; the
    // other routes do not consult the list.
    m_dados->semAcesso << email.toLower() + QLatin1Char('|') + uid.toLower();
}

int ServidorNuvemTeste::compartilhamentos(const QString& uid) const {
    std::lock_guard<std::mutex> trava(m_dados->mutex);
    int n = 0;
    // Adds 1 for each match. Pending invitations are included.
    for (const Dados::Compartilhamento& s : m_dados->compartilhamentos) n += s.uid == uid.toLower();
    return n;
}

int ServidorNuvemTeste::mensagensChat(const QString& uid) const {
    std::lock_guard<std::mutex> trava(m_dados->mutex);
    return m_dados->chat.value(uid.toLower()).size();
}

int ServidorNuvemTeste::idAcessoChat(const QString& email) const {
    std::lock_guard<std::mutex> trava(m_dados->mutex);
    return idAcesso(*m_dados, email);
}

// The fault stays in force for every request to the path until Nenhuma clears it; setting another
// one replaces it. The path must be given without a query and in the exact case used by the
// client.
void ServidorNuvemTeste::falhar(const QByteArray& caminho, FalhaNuvem falha, const QString& texto) {
    std::lock_guard<std::mutex> trava(m_dados->mutex);
    if (falha == FalhaNuvem::Nenhuma)
        m_dados->falhas.remove(caminho);
    else
        m_dados->falhas.insert(caminho, {falha, texto});
}

QList<PedidoHttp> ServidorNuvemTeste::pedidos() const {
    return m_http->pedidos();
}

// Leaves out the requests for the appointment list, its count, unread chats, the chat sign-in and
// the notification socket, so a test can count what else was asked for. The "/ws/chat" socket is
// counted.
int ServidorNuvemTeste::pedidosForaDaLista() const {
    int n = 0;
    for (const PedidoHttp& p : pedidos())
        if (!p.alvo.startsWith("/api/v1/Atendimento/PostListaProcesso") &&
            !p.alvo.startsWith("/api/v1/Atendimento/PostQtdeListaProcesso") &&
            !p.alvo.startsWith("/api/v1/Chat/ListaNaoLidas") && !p.alvo.startsWith("/api/v1/Chat/PostAcessoLogado") &&
            !p.alvo.startsWith("/ws/notificacoes"))
            ++n;
    return n;
}

// Names in stored order, repeated if the same file was added twice through adicionarArquivo(). The
// folder must match in case; the uid need not.
QStringList ServidorNuvemTeste::arquivos(const QString& uid, const QString& serie) const {
    std::lock_guard<std::mutex> trava(m_dados->mutex);
    QStringList nomes;
    for (const Dados::Arquivo& a : m_dados->arquivos.value(uid.toLower()))
        if (a.serie == serie) nomes << a.nome;
    return nomes;
}

QList<PedidoHttp> ServidorNuvemTeste::pedidos(const QByteArray& caminho) const {
    return m_http->pedidos(caminho);
}

// Comes from the redirect server alone, so traffic on the two main ports does not enter into it.
int ServidorNuvemTeste::conexoesDesvio() const {
    return m_desvio->maximoConexoes();
}

// The server stays owned by this object, so the reference must not outlive it.
ServidorHttpTeste& ServidorNuvemTeste::http() {
    return *m_http;
}

}  // namespace ozra::teste
