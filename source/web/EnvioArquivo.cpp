/*
 * Builds a two-part form around a file, posts it through a network manager of its own and blocks
 * in esperarResposta until the reply ends. A refused address, a transport error and a time-out all
 * come back as an empty string, with the reason only in the log.
 */
#include "web/EnvioArquivo.h"

#include "app/Log.h"
#include "web/EsperaResposta.h"
#include "web/RequisicaoHttp.h"

#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace {
QHttpPart parteFormulario(const QByteArray& disposicao) {
    QHttpPart parte;
    parte.setHeader(QNetworkRequest::ContentDispositionHeader, QVariant(disposicao));
    return parte;
}
}  // namespace

QString enviarArquivoFormulario(const QUrl& endereco, const QString& arquivo, int limiteMs) {
    if (!enderecoWebValido(endereco)) {
        gravarLog(QStringLiteral("[OzraDxViewer] Envio recusado, endereco invalido: %1").arg(endereco.toString()));
        return QString();
    }
    auto* formulario = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart nome = parteFormulario("form-data; name=\"name\"");
    nome.setBody("toto");
    formulario->append(nome);
    QHttpPart parte = parteFormulario("form-data; name=\"file\"; filename=\"version.txt\"");
    // The file belongs to the form and goes with it. One that cannot be
    // opened is sent as an empty part: the service answers what it makes of it.
    auto* dados = new QFile(arquivo, formulario);
    if (!dados->open(QIODevice::ReadOnly))
        gravarLog(QStringLiteral("[OzraDxViewer] Arquivo do envio nao lido: %1").arg(arquivo));
    else
        parte.setBodyDevice(dados);
    formulario->append(parte);

    // Declared before the reply so that it outlives it: the reply is deleted by hand below, the
    // manager only on return.
    const std::unique_ptr<QNetworkAccessManager> gerenciador(novoGerenciadorRede(nullptr));
    QNetworkAccessManager& rede = *gerenciador;
    QNetworkRequest pedido(endereco);
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* resposta = rede.post(pedido, formulario);
    // The form must live as long as the transfer reads from it; as a child of the reply it is
    // deleted with it, and the open file with the form.
    formulario->setParent(resposta);
    esperarResposta(resposta, limiteMs);
    // When the limit runs out the reply is aborted, which sets its error, so a time-out also takes
    // the logging branch and leaves this empty.
    QString texto;
    if (resposta->error() == QNetworkReply::NoError)
        texto = QString::fromUtf8(resposta->readAll());
    else
        gravarLog(QStringLiteral("[OzraDxViewer] Envio falhou: %1 (%2)")
                      .arg(endereco.toString(QUrl::RemoveQuery), resposta->errorString()));
    delete resposta;
    return texto;
}
