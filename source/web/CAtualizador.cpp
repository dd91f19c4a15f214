/*
 * Brings an installation folder up to the file list a server publishes as XML. A run goes from
 * verificar, which builds the list and file addresses, to implantar, which takes a lock, downloads
 * and parses the list, then handles its entries in order: decide whether the local copy is older,
 * download, check size and signature, replace, record. The record, an INI file in the same folder,
 * holds what the last replacement left on disk, so later runs can compare without guessing. Errors
 * travel as a false result plus an optional text, and the first one ends the run; files replaced
 * before it stay replaced.
 */
#include "web/CAtualizador.h"

#include "app/CConfiguracaoGlobal.h"
#include "platform/AssinaturaPacote.h"
#include "web/Atualizacao.h"
#include "web/EnderecoWeb.h"
#include "web/LimitesRede.h"
#include "web/RequisicaoHttp.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <QVector>
#include <QXmlStreamReader>

#include <memory>

namespace {

// Ceiling in bytes (16 MiB) for the list, which is collected in memory and whose size nobody
// announces beforehand. The listed files are limited by their own declared size instead.
constexpr qint64 kLimiteLista = 16777216;

// Always returns false, so a caller can store the reason and leave in one statement. A null `erro`
// just drops the text.
bool falhar(QString* erro, const QString& texto) {
    if (erro) *erro = texto;
    return false;
}

// Decides whether an existing file must be compared by version even when the list gives none for
// it. Program binaries are recognised by suffix ("Quz.DLL" counts, case is ignored) or, since
// executables in a macOS bundle usually have no suffix, by their place in the bundle.
bool modoVersaoPorNome(const QString& destino, const QString& alvo) {
    static const QStringList sufixos{QStringLiteral("exe"), QStringLiteral("dll"), QStringLiteral("dylib"),
                                     QStringLiteral("so")};
    return sufixos.contains(QFileInfo(alvo).suffix().toLower()) ||
           destino.contains(QStringLiteral(".app/Contents/MacOS/"));
}

// The path becomes hex because QSettings reads "/" in a key as a group separator, and other
// characters would need escaping. "a/b" gives "612f62", one flat group per destination.
QString grupoEstado(const QString& destino) {
    return QString::fromLatin1(destino.toUtf8().toHex());
}

/// The first path on the way from `pasta` to `destino` (itself included)
/// that is a symbolic link; empty when none is.
QString linkNoCaminho(const QString& pasta, const QString& destino) {
    // `pasta` itself may be a link; the test starts with the first segment below it. For "x/y.dll"
    // it looks at pasta/x, then pasta/x/y.dll; segments that do not exist yet are no links and
    // pass.
    QString atual = QDir(pasta).absolutePath();
    for (const QString& segmento : destino.split(QLatin1Char('/'))) {
        atual += QLatin1Char('/') + segmento;
        if (QFileInfo(atual).isSymLink()) return atual;
    }
    return QString();
}

}  // namespace

// Returns the version without trailing zeros, so "1.4.0" and "1.4" come out equal. A text of zeros
// only, such as "0.0", therefore gives a null version, just like unreadable text; callers that
// must tell the two apart have to look at the text. Nine digits per segment keep each number
// within an int.
QVersionNumber CAtualizador::lerVersao(const QString& texto) {
    // Decimal segments joined by "." and nothing else: a text with a tail
    // ("1.2a") gives no version.
    static const QRegularExpression forma(QStringLiteral("^\\d{1,9}(\\.\\d{1,9})*$"));
    const QString t = texto.trimmed();
    if (!forma.match(t).hasMatch()) return QVersionNumber();
    QVector<int> partes;
    for (const QString& p : t.split(QLatin1Char('.'))) partes << p.toInt();
    return QVersionNumber(partes).normalized();
}

// Takes the version from a companion file, "quz.dll.versao" for "quz.dll", of which at most 256
// bytes are read. On failure `versao` keeps its previous value, which implantar relies on when it
// goes on to its next source.
bool CAtualizador::versaoArquivo(const QString& caminho, QVersionNumber& versao) {
    QFile f(caminho + QStringLiteral(".versao"));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QVersionNumber v = lerVersao(QString::fromUtf8(f.read(256)));
    if (v.isNull()) return false;
    versao = v;
    return true;
}

// Turns a listed name into a path relative to the installation folder, or an empty string when it
// is refused. "\bin#quz.dll.deploy" becomes "bin/quz.dll". The suffix goes before the segments are
// examined, so "bin/.deploy", which shrinks to "bin/", fails on its empty last segment.
QString CAtualizador::destinoSeguro(const QString& nome) {
    QString n = nome;
    n.replace(QLatin1Char('\\'), QLatin1Char('/')).replace(QLatin1Char('#'), QLatin1Char('/'));
    // Two leading slashes would name a network share and a colon a drive or an alternate stream on
    // Windows, so neither is reduced to a relative path.
    if (n.startsWith(QStringLiteral("//")) || n.contains(QLatin1Char(':'))) return QString();
    if (n.startsWith(QLatin1Char('/'))) n.remove(0, 1);
    if (n.endsWith(QStringLiteral(".deploy"), Qt::CaseInsensitive)) n.chop(7);
    for (const QString& s : n.split(QLatin1Char('/'))) {
        // Dot segments could climb out of the folder. Windows drops trailing dots and spaces, so
        // "quz.dll." would reach the same file as "quz.dll" while passing the duplicate test as
        // another name.
        if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String("..") || s.endsWith(QLatin1Char('.')) ||
            s.endsWith(QLatin1Char(' ')))
            return QString();
        // Control characters never become part of a path.
        for (const QChar c : s)
            if (c.category() == QChar::Other_Control) return QString();
    }
    // Names starting like this belong to the updater's own lock and record; a listed file must not
    // overwrite them during the run.
    if (n.startsWith(QStringLiteral(".quz-update"), Qt::CaseInsensitive)) return QString();
    return n;
}

// Fills `lista` entirely or leaves it empty: one bad entry rejects the whole list, so no update
// starts from part of it. Unknown elements are skipped at both levels, which lets the format grow.
bool CAtualizador::lerListaArquivos(const QByteArray& dados, QList<ArquivoAtualizacao>& lista, QString* erro) {
    lista.clear();
    QXmlStreamReader r(dados);
    if (!r.readNextStartElement() || r.name() != QLatin1String("arqs"))
        return falhar(erro, QStringLiteral("Lista de atualizacao invalida: esperado <arqs>."));
    static const QRegularExpression zeros(QStringLiteral("^0+(\\.0+)*$"));
    QSet<QString> vistos;
    while (r.readNextStartElement()) {
        if (r.name() != QLatin1String("file")) {
            r.skipCurrentElement();
            continue;
        }
        ArquivoAtualizacao a;
        QString textoVersao;
        while (r.readNextStartElement()) {
            const QString nome = r.name().toString();
            if (nome == QLatin1String("name"))
                a.nome = r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            else if (nome == QLatin1String("subpasta"))
                a.subpasta = r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            else if (nome == QLatin1String("versao"))
                textoVersao = r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            else if (nome == QLatin1String("date"))
                a.data = QDateTime::fromString(r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed(),
                                               QStringLiteral("dd/MM/yyyy HH:mm"));
            else if (nome == QLatin1String("size")) {
                // A size that is not a number becomes -1, which the entry check below refuses.
                bool ok = false;
                const qint64 t = r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().toLongLong(&ok);
                a.tamanho = ok ? t : -1;
            } else
                r.skipCurrentElement();
        }
        // Leaving here lets broken XML be reported as such below, not as an invalid entry made
        // from half-read fields.
        if (r.hasError()) break;
        a.destino = destinoSeguro(a.nome);
        a.versao = lerVersao(textoVersao);
        // Duplicates are compared by final destination with case folded, since "Bin/A.dll" and
        // "bin\a.dll" are one file on a case-insensitive disk.
        const QString chave = a.destino.toCaseFolded();
        // An absent version is allowed, and so is one of zeros only, though both leave `a.versao`
        // null. "1.2a" is also null but has neither excuse, and is refused.
        const bool versaoOk = textoVersao.isEmpty() || !a.versao.isNull() || zeros.match(textoVersao).hasMatch();
        if (a.destino.isEmpty() || a.tamanho < 0 || !a.data.isValid() || !versaoOk || vistos.contains(chave)) {
            lista.clear();
            return falhar(erro, QStringLiteral("Entrada invalida ou duplicada: ") + a.nome);
        }
        vistos.insert(chave);
        lista.append(a);
    }
    while (!r.atEnd()) r.readNext();
    // The rest of the document has been read by now, so a cut-off end or text after the root
    // element also invalidates the entries already gathered.
    if (r.hasError()) {
        lista.clear();
        return falhar(erro, QStringLiteral("XML invalido: ") + r.errorString());
    }
    return true;
}

// Writes the reply to `saida` as it arrives and blocks in a local event loop until it ends.
// `saida` must be open for writing, and after a failure it may hold part of the data, so the
// caller must not use its content then.
bool CAtualizador::baixar(QNetworkAccessManager* gerenciador, const QString& url, QIODevice* saida, qint64 limite,
                          QString* erro) {
    const QUrl endereco(url);
    if (!gerenciador || !saida || !enderecoWebValido(endereco))
        return falhar(erro,
                      QStringLiteral("Falha no download de %1: %2").arg(url, QStringLiteral("endereco invalido")));
    QNetworkRequest pedido(endereco);
    // Redirects are followed, except from https to http.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    std::unique_ptr<QNetworkReply> resposta(gerenciador->get(pedido));
    // Declared after the reply, so the loop is destroyed first; as the context of the connections
    // it ends them before the locals captured by reference are gone.
    QEventLoop laco;
    QTimer ocioso;
    ocioso.setSingleShot(true);
    bool esgotado = false;
    bool falhou = false;
    qint64 recebidos = 0;
    const int ociosoMs = temposRede().ociosoMs;
    // Runs for each arrival and once more after the loop. The limit is tested before writing, so a
    // chunk that exceeds it never reaches `saida`. The flag is set before abort(), because abort()
    // emits signals at once and could lead back here.
    const auto ler = [&] {
        if (falhou || !resposta->isOpen()) return;
        const QByteArray pedaco = resposta->readAll();
        recebidos += pedaco.size();
        if (recebidos > limite || saida->write(pedaco) != pedaco.size()) {
            falhou = true;
            resposta->abort();
            return;
        }
        // Only real data restarts the timer: it limits silence, not total time, so a slow but
        // steady download may go on.
        if (!pedaco.isEmpty()) ocioso.start(ociosoMs);
    };
    QObject::connect(resposta.get(), &QNetworkReply::readyRead, &laco, ler);
    QObject::connect(resposta.get(), &QNetworkReply::finished, &laco, &QEventLoop::quit);
    QObject::connect(&ocioso, &QTimer::timeout, &laco, [&] {
        esgotado = true;
        resposta->abort();
        laco.quit();
    });
    ocioso.start(ociosoMs);
    // A reply that has already finished will not emit the signal that ends the loop, so waiting
    // for it would last until the idle timeout. User input stays queued meanwhile, which keeps
    // clicks from starting something else in the middle of a download.
    if (!resposta->isFinished()) laco.exec(QEventLoop::ExcludeUserInputEvents);
    // Collects bytes that arrived with the end of the reply. It may restart the timer, hence the
    // stop right after it.
    ler();
    ocioso.stop();
    const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Anything but 200 fails, other success codes included, since they do not promise the complete
    // file. The flags come first in the reason below because an abort also sets a network error,
    // which would hide the real cause.
    if (esgotado || falhou || resposta->error() != QNetworkReply::NoError || status != 200) {
        const QString motivo = esgotado ? QStringLiteral("tempo esgotado")
                               : falhou ? QStringLiteral("tamanho excedido ou falha de escrita")
                               : resposta->error() != QNetworkReply::NoError ? resposta->errorString()
                                                                             : QStringLiteral("HTTP %1").arg(status);
        return falhar(erro, QStringLiteral("Falha no download de %1: %2").arg(url, motivo));
    }
    const QString tipo = resposta->header(QNetworkRequest::ContentTypeHeader).toString();
    // A server may send an error page with status 200. HTML is accepted only for the list page or
    // when the requested file is itself HTML: "arquivo=quz.dll" answered with text/html fails,
    // "arquivo=ajuda.htm.deploy" passes.
    if (tipo.contains(QStringLiteral("text/html"), Qt::CaseInsensitive)) {
        const QString arquivo =
            QUrlQuery(endereco).queryItemValue(QStringLiteral("arquivo"), QUrl::FullyDecoded).toLower();
        const bool aceito = endereco.path().endsWith(QStringLiteral("getdados.aspx"), Qt::CaseInsensitive) ||
                            arquivo.endsWith(QStringLiteral(".html.deploy")) ||
                            arquivo.endsWith(QStringLiteral(".htm.deploy")) ||
                            arquivo.endsWith(QStringLiteral(".html")) || arquivo.endsWith(QStringLiteral(".htm"));
        if (!aceito) return falhar(erro, QStringLiteral("Servidor devolveu HTML em vez do arquivo: ") + url);
    }
    return true;
}

// Entry point with the configured services. An empty `pasta` means the configured local folder. An
// address that is not valid is passed on as empty text, leaving its refusal to the download's own
// address check.
bool CAtualizador::verificar(const QString& pasta, const QString& app, const QString& versao, QString* erro) {
    if (erro) erro->clear();
    // The downloads wait in an event loop, which needs the application object.
    if (!QCoreApplication::instance()) return falhar(erro, QStringLiteral("Crie QCoreApplication antes de atualizar."));
    const QString alvo =
        pasta.isEmpty() ? configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/ozradx7/bin")) : pasta;
    QUrl lista = enderecoPaginaServico(enderecoServicoDados(), QStringLiteral("cli/p/getdados.aspx"));
    if (lista.isValid())
        lista = comConsulta(
            lista, QStringLiteral("app=%1&pasta=1&v=%2").arg(codificarParametro(app), codificarParametro(versao)));
    const QUrl base = enderecoPaginaServico(enderecoServicoDownload(), QStringLiteral("install/getfileupdate.aspx"));
    return implantar(lista.isValid() ? lista.toString(QUrl::FullyEncoded) : QString(), alvo, erro,
                     base.isValid() ? base.toString(QUrl::FullyEncoded) : QString());
}

bool CAtualizador::implantar(const QString& urlLista, const QString& pasta, QString* erro, const QString& base) {
    // Without a certificate nothing could be committed: nothing is written
    // at all, not even the lock.
    const QString certificado = certificadoAtualizacao();
    if (certificado.isEmpty())
        return falhar(erro, QStringLiteral("Nenhum certificado de assinatura configurado (CertificadoAtualizacao): "
                                           "atualizacao recusada."));
    if (!QDir().mkpath(pasta)) return falhar(erro, QStringLiteral("Nao foi possivel criar a pasta: ") + pasta);
    QLockFile trava(QDir(pasta).filePath(QStringLiteral(".quz-update.lock")));
    // Does not wait: a second updater on the same folder fails at once. The lock lasts until this
    // method returns, by whatever path.
    if (!trava.tryLock(0)) return falhar(erro, QStringLiteral("A pasta esta sendo atualizada ou nao permite escrita."));

    std::unique_ptr<QNetworkAccessManager> gerenciador(novoGerenciadorRede(nullptr));
    QByteArray corpo;
    QBuffer buffer(&corpo);
    buffer.open(QIODevice::WriteOnly);
    if (!baixar(gerenciador.get(), urlLista, &buffer, kLimiteLista, erro)) return false;
    QList<ArquivoAtualizacao> lista;
    if (!lerListaArquivos(corpo, lista, erro)) return false;

    const QUrl urlDaLista(urlLista);
    const QUrlQuery consultaLista(urlDaLista);
    // The application and version are read back from the list's address, so the file requests
    // below repeat the values the list was asked with.
    const QString app = consultaLista.queryItemValue(QStringLiteral("app"), QUrl::FullyDecoded);
    const QString v = consultaLista.queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded);
    QSettings estado(QDir(pasta).filePath(QStringLiteral(".quz-update.ini")), QSettings::IniFormat);
    estado.setFallbacksEnabled(false);
    const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    // Removed with its content on return, so a refused download leaves nothing behind.
    QTemporaryDir privada(QDir(QDir::tempPath()).filePath(QStringLiteral("ozra-implantacao-XXXXXX")));
    if (!privada.isValid()) return falhar(erro, QStringLiteral("Nao foi possivel gravar: ") + privada.path());

    for (const ArquivoAtualizacao& a : lista) {
        // Tested before the subfolder is made and the file saved, because both would follow a link
        // to a place outside `pasta`.
        const QString link = linkNoCaminho(pasta, a.destino);
        if (!link.isEmpty()) return falhar(erro, QStringLiteral("Destino contem link simbolico: ") + link);
        const QString alvo = QDir(pasta).filePath(a.destino);
        const QFileInfo info(alvo);
        estado.beginGroup(grupoEstado(a.destino));
        const bool existia = info.exists();
        if (existia) {
            if (!info.isFile()) return falhar(erro, QStringLiteral("Destino nao e arquivo: ") + alvo);
            // The record counts only while size and modification time are still those noted after
            // the last replacement. A file changed by other means since then is judged by what it
            // shows itself.
            const bool confere = estado.contains(QStringLiteral("size")) &&
                                 estado.value(QStringLiteral("size")).toLongLong() == info.size() &&
                                 estado.value(QStringLiteral("modified")).toDateTime() == info.lastModified();
            bool substituir = false;
            // A listed version, or a binary's name, selects comparison by version; other files go
            // by date. A file that does not exist yet skips all this and is installed even without
            // a version.
            if (!a.versao.isNull() || modoVersaoPorNome(a.destino, alvo)) {
                QVersionNumber local;
                if (info.canonicalFilePath() == programa) local = lerVersao(QCoreApplication::applicationVersion());
                // Sources in order: the running program's own version, the companion file, then
                // the record if it still matches. Each is asked only when the one before gave
                // nothing.
                if (local.isNull() && !versaoArquivo(alvo, local) && confere)
                    local = lerVersao(estado.value(QStringLiteral("version")).toString());
                // Without both versions there is no telling which is newer, so the run stops
                // rather than risk a downgrade.
                if (local.isNull() || a.versao.isNull())
                    return falhar(erro, QStringLiteral("Versao indisponivel para comparar: ") + alvo);
                // Segments compare as numbers: 1.10 replaces 1.9, while 1.4.0 does not replace
                // 1.4.
                substituir = QVersionNumber::compare(a.versao.normalized(), local.normalized()) > 0;
            } else {
                const QDateTime local =
                    confere ? estado.value(QStringLiteral("date")).toDateTime() : info.lastModified();
                // Equal dates keep the file. Replaced files get the list's date as their
                // modification time, so this also works when the record is lost.
                substituir = local < a.data;
            }
            if (!substituir) {
                // Groups nest, so without this the next entry would be recorded inside this one's
                // group.
                estado.endGroup();
                continue;
            }
        }
        // The file comes into a private folder first: only what verified
        // reaches the installation folder.
        QFile carga(privada.filePath(QStringLiteral("carga")));
        if (!carga.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return falhar(erro, QStringLiteral("Nao foi possivel gravar: ") + alvo);
        QString versaoConsulta = a.subpasta;
        versaoConsulta.replace(QLatin1Char('\\'), QLatin1Char('/'));
        while (versaoConsulta.startsWith(QLatin1Char('/'))) versaoConsulta.remove(0, 1);
        while (versaoConsulta.endsWith(QLatin1Char('/'))) versaoConsulta.chop(1);
        // The server's version folder is the entry's own, without outer slashes ("\2.1\" gives
        // "2.1"), or else "v" plus the list's version: v=7 gives "v7".
        if (versaoConsulta.isEmpty()) versaoConsulta = QStringLiteral("v") + v;
        // The request uses the published name, including any ".deploy", and not the shortened
        // `a.destino`, which only names the local file.
        QString arquivo = a.nome;
        arquivo.replace(QLatin1Char('\\'), QLatin1Char('/')).replace(QLatin1Char('#'), QLatin1Char('/'));
        const QUrl url = comConsulta(QUrl(base), QStringLiteral("app=%1&versao=%2&arquivo=%3")
                                                     .arg(codificarParametro(app), codificarParametro(versaoConsulta),
                                                          codificarParametro(arquivo)));
        // The declared size is also the limit, so a longer reply is cut off during the transfer; a
        // shorter one shows in the size check below.
        if (!baixar(gerenciador.get(), url.toString(QUrl::FullyEncoded), &carga, a.tamanho, erro)) return false;
        // Closing flushes the buffered bytes; the size and signature checks need the complete file
        // on disk.
        carga.close();
        if (carga.size() != a.tamanho) return falhar(erro, QStringLiteral("Tamanho recebido difere do XML: ") + alvo);
        const auto verificacao = ozra::plataforma::verificarAssinaturaArquivo(carga.fileName(), certificado);
        if (!verificacao.valida())
            return falhar(erro, QStringLiteral("Assinatura nao verificada, arquivo recusado: ") + alvo);
        if (!QDir(pasta).mkpath(QFileInfo(a.destino).path()))
            return falhar(erro, QStringLiteral("Falha ao criar subpasta: ") + alvo);
        QSaveFile salvar(alvo);
        // The new content goes to a temporary file that replaces the target only on commit. With
        // the fallback off, a folder that does not allow this gives an error instead of the target
        // being overwritten in place, where an interruption would leave it half written.
        salvar.setDirectWriteFallback(false);
        if (!carga.open(QIODevice::ReadOnly) || !salvar.open(QIODevice::WriteOnly))
            return falhar(erro, QStringLiteral("Nao foi possivel gravar: ") + alvo);
        while (!carga.atEnd()) {
            const QByteArray bloco = carga.read(1 << 20);
            if (salvar.write(bloco) != bloco.size()) {
                salvar.cancelWriting();
                return falhar(erro, QStringLiteral("Nao foi possivel gravar: ") + alvo);
            }
        }
        // The temporary file replaces the old one with its own permissions, so the old ones are
        // copied over. A new file inside a macOS bundle's program folder gets the execute bits,
        // without which it could not start.
        if (existia)
            salvar.setPermissions(info.permissions());
        else if (a.destino.contains(QStringLiteral(".app/Contents/MacOS/")))
            salvar.setPermissions(salvar.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                  QFileDevice::ExeOther);
        // Flushed first, because bytes written after setting the time would move it again.
        if (!a.data.isValid() || !salvar.flush() || salvar.handle() < 0 ||
            !salvar.setFileTime(a.data, QFileDevice::FileModificationTime)) {
            salvar.cancelWriting();
            return falhar(erro, QStringLiteral("Nao foi possivel definir a data do XML: ") + alvo);
        }
        if (!salvar.commit())
            return falhar(erro, QStringLiteral("Nao foi possivel substituir (arquivo em uso?): ") + alvo);
        // Read anew after the commit, since `info` still describes the replaced file. Size and
        // time are noted as the disk reports them, so the next run compares like with like.
        const QFileInfo novo(alvo);
        estado.setValue(QStringLiteral("version"), a.versao.toString());
        estado.setValue(QStringLiteral("date"), a.data);
        estado.setValue(QStringLiteral("size"), novo.size());
        estado.setValue(QStringLiteral("modified"), novo.lastModified());
        estado.endGroup();
        // Saved after each file, so when a later entry fails, the next run still knows about this
        // one.
        estado.sync();
        if (estado.status() != QSettings::NoError)
            return falhar(erro, QStringLiteral("Falha ao salvar o controle da atualizacao."));
    }
    return true;
}
