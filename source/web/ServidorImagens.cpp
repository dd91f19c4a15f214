/*
 * Resolves a client code to the base address of an image server, reads that server's image list
 * and fetches the images whose local copy is missing or stale. A synchronisation goes in order:
 * address, list, group folder, log of refused names, one batch of downloads. A failure in the
 * first two steps ends it before any folder is made. A listed name must work both as a local file
 * name and as a query value.
 */
#include "web/ServidorImagens.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "platform/JsonExterno.h"
#include "platform/NomesSeguros.h"
#include "web/CaminhosServidorClinica.h"
#include "web/DownloadArquivo.h"
#include "web/EnderecoWeb.h"
#include "web/RequisicaoHttp.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

namespace {
const char kErro[] = "erro";

QString semBarraFinal(QString s) {
    while (s.endsWith(QLatin1Char('/'))) s.chop(1);
    return s;
}
}  // namespace

QString urlServidorImagens(const QString& codigo) {
    if (!codigo.isEmpty() && codigo.at(0).isDigit() && codigo.contains(QLatin1Char('.')))
        return QStringLiteral("http://") + codigo + QStringLiteral(":8089");
    if (codigo.startsWith(QLatin1String("http://"))) return codigo;
    const QString consulta = enderecoServicoConsulta();
    if (consulta.isEmpty()) {
        const QString servidor =
            semBarraFinal(configuracaoGlobal()->valor(QStringLiteral("ServidorImagens")).trimmed());
        return servidor.isEmpty() ? QString::fromLatin1(kErro) : servidor;
    }
    // Only the look-up needs a code; the setting above answers even for an empty one.
    if (codigo.isEmpty()) return QString::fromLatin1(kErro);
    const QUrl pagina = enderecoPaginaServico(consulta, QStringLiteral("cli/p/so.ashx"));
    if (!pagina.isValid()) return QString::fromLatin1(kErro);
    const QUrl pedido =
        comConsulta(pagina, QStringLiteral("so=") + codificarParametro(codigo) + QStringLiteral("&geturl=S"));
    // A failed request gives an empty or non-address text, which the reader turns down, so it ends
    // as "erro" like a useless answer.
    const QString endereco = lerEnderecoServidorImagens(requisicaoGet(pedido.toString(QUrl::FullyEncoded)));
    return endereco.isEmpty() ? QString::fromLatin1(kErro) : endereco;
}

QString lerEnderecoServidorImagens(const QString& resposta) {
    // Blanks go first: a line feed after the last slash would otherwise keep that slash in place.
    const QString endereco = semBarraFinal(resposta.trimmed());
    // An answer is an address only when it reads as one: a "file:" or a
    // text that merely mentions "http" would become the base of every
    // later request.
    if (!enderecoWebValido(QUrl(endereco, QUrl::StrictMode))) return QString();
    return endereco;
}

bool lerListaImagens(const QString& resposta, const QString& prefixo, QList<ImagemServidor>& imagens,
                     QStringList& recusados) {
    const QJsonArray lista = ozra::plataforma::lerJson(resposta.toUtf8()).array();
    // A reply that is no JSON array also shows up here as an empty array. True can still come with
    // no image accepted, when each element was refused or passed over.
    if (lista.isEmpty()) return false;
    for (const QJsonValue& v : lista) {
        // An element that is not an object names no image.
        if (!v.isObject()) continue;
        const QJsonObject o = v.toObject();
        const QString complemento = o.value(QLatin1String("Complemento")).toString();
        const QString nome = prefixo + complemento;
        // The download address carries the Complemento as a query value;
        // one that does not come back whole from it (a noncharacter such as
        // U+FFFF, which the address's decoding drops) would fetch another
        // image under this name, or none.
        const QUrl endereco(caminhoArquivoServidorClinica(QStringLiteral("http://servidor"), 0, complemento));
        if (!ozra::plataforma::ehNomeArquivoSeguro(nome) ||
            QUrlQuery(endereco).queryItemValue(QStringLiteral("cmp"), QUrl::FullyDecoded) != complemento) {
            recusados.append(complemento);
            continue;
        }
        imagens.append({complemento, nome,
                        QDateTime::fromString(o.value(QLatin1String("DataAlteracao")).toString(), Qt::ISODateWithMs)});
    }
    return true;
}

void sincronizarImagensAgendamento(unsigned codigoCliente, unsigned atendimento, const QString&) {
    const QString servidor = urlServidorImagens(QString::number(codigoCliente));
    if (servidor == QLatin1String(kErro)) return;
    // The path's last part is the file-name prefix and its parent the target folder: with a path
    // ending in "012/012345", the Complemento "a.jpg" is stored in "012" as "012345a.jpg".
    const QFileInfo pastaCodigo(configuracaoGlobal()->pastaImagensCodigo(atendimento));
    const QString grupo = pastaCodigo.absolutePath();
    QList<ImagemServidor> imagens;
    QStringList recusados;
    if (!lerListaImagens(requisicaoGet(caminhoListaImagensAgendamento(servidor, atendimento)), pastaCodigo.fileName(),
                         imagens, recusados))
        return;
    // Without the group folder every download would fail.
    QDir().mkpath(grupo);
    for (const QString& complemento : qAsConst(recusados))
        gravarLog(QStringLiteral("[OzraDxViewer] Imagem do agendamento %1 ignorada, nome recusado: %2")
                      .arg(atendimento)
                      .arg(complemento));
    QList<QPair<QString, QString>> pares;
    for (const ImagemServidor& imagem : qAsConst(imagens)) {
        const QString local = QDir(grupo).filePath(imagem.nome);
        const QFileInfo info(local);
        const QDateTime& data = imagem.dataAlteracao;
        // An existing file is replaced only for a strictly later server date; equal times, an
        // unreadable date or one before 2021 leave it alone.
        const bool baixar =
            !info.exists() || (data.isValid() && data.date().year() >= 2021 && info.lastModified() < data);
        if (baixar) pares.append({caminhoArquivoServidorClinica(servidor, atendimento, imagem.complemento), local});
    }
    baixarListaParalela(pares);
}
