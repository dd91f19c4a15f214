// The least of the support upload, as the gallery's publishing uses it: a
// file posted to an address as a multipart form. The support request page,
// the default upload address and the screen grabs come with the support
// requests.
#include "app/Log.h"
#include "mainwindow/ui/Despachante.h"
#include "mainwindow/ui/QUZ3dView.h"

#include <QEventLoop>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

QString QUZ3dView::sendfile(int tipo, QString* url, QString* arq, bool abrir) {
    if (!url || url->isEmpty() || !arq || arq->isEmpty()) {
        registrarIndisponivel(QStringLiteral("sendfile %1 sem endereco ou arquivo").arg(tipo));
        return QString();
    }
    if (abrir) registrarIndisponivel(QStringLiteral("sendfile pagina de suporte"));
    auto* formulario = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart nome;
    nome.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"name\""));
    nome.setBody("toto");
    formulario->append(nome);
    QHttpPart arquivo;
    arquivo.setHeader(QNetworkRequest::ContentDispositionHeader,
                      QStringLiteral("form-data; name=\"file\"; filename=\"version.txt\""));
    auto* dados = new QFile(*arq, formulario);  // the form owns the file
    if (!dados->open(QIODevice::ReadOnly))
        gravarLog(QStringLiteral("[OzraDxViewer] sendfile: %1 nao lido: %2").arg(*arq, dados->errorString()));
    arquivo.setBodyDevice(dados);
    formulario->append(arquivo);
    QNetworkAccessManager rede;
    QNetworkReply* resposta = rede.post(QNetworkRequest(QUrl(*url)), formulario);
    formulario->setParent(resposta);
    // At most 30 s: a server that never answers does not hold the window.
    QEventLoop espera;
    QTimer limite;
    limite.setSingleShot(true);
    connect(&limite, &QTimer::timeout, &espera, &QEventLoop::quit);
    connect(resposta, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    limite.start(30000);
    if (!resposta->isFinished()) espera.exec();
    QString resultado;
    if (!resposta->isFinished()) {
        resposta->abort();
        gravarLog(QStringLiteral("[OzraDxViewer] sendfile: %1 sem resposta em 30 s").arg(*url));
    } else if (resposta->error() != QNetworkReply::NoError) {
        gravarLog(QStringLiteral("[OzraDxViewer] sendfile: %1: %2").arg(*url, resposta->errorString()));
    } else {
        resultado = QString::fromUtf8(resposta->readAll());
    }
    resposta->deleteLater();
    return resultado;
}
