/*
 * Keeps the list of pending attachments and runs the chat's uploads. Sending the list goes through
 * the static multipart upload, which works only on its arguments and locals, so it can finish even
 * if the controller is deleted during the wait. Both uploads follow one path: build the form, post
 * it through a manager of their own, block in a local event loop until the reply finishes or a
 * timer fires, then let concluirEnvioChat judge the reply. They differ in the timer: one bounds
 * idle time, the other the whole request.
 */
#include "cloud/ui/AnexosChatPaciente.h"

#include "app/Traducao.h"
#include "cloud/EnvioArquivosNuvem.h"
#include "cloud/RespostasNuvem.h"
#include "cloud/ui/TemposNuvem.h"
#include "platform/JsonExterno.h"
#include "web/RequisicaoHttp.h"

#include <memory>

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {

// The name goes into the quoted header unescaped, so it must hold no quote; the callers here pass
// fixed words.
QHttpPart parteTexto(const QString& nome, const QString& valor) {
    QHttpPart p;
    p.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(nome));
    p.setBody(valor.toUtf8());
    return p;
}

}  // namespace

AnexosChatPaciente::AnexosChatPaciente(QObject* pai) : QObject(pai) {}

QStringList AnexosChatPaciente::adicionarEscolhidos(const QStringList& caminhos) {
    QStringList recusados;
    for (const QString& c : caminhos) {
        const QFileInfo fi(c);
        // A file of exactly 20971520 bytes still joins. A path that does not exist has size 0 and
        // joins too, so its absence shows only when sending.
        if (fi.size() <= kMaximo)
            m_pendentes.append(c);
        else
            recusados << fi.fileName();
    }
    return recusados;
}

bool AnexosChatPaciente::remover(int indice, const QString& caminho) {
    if (indice < 0 || indice >= m_pendentes.size() || m_pendentes[indice] != caminho) return false;
    m_pendentes.removeAt(indice);
    return true;
}

bool AnexosChatPaciente::enviarPendentes(const QString& endereco, const QString& email, const QString& senha,
                                         const QString& legenda, const std::function<void(int)>& progresso,
                                         QString* erro) {
    m_aviso.clear();
    QPointer<AnexosChatPaciente> eu(this);
    QStringList naoAbertos;
    // m_pendentes goes by reference but is read only while the parts are built, before the wait,
    // so changes to the list during the upload do not alter what is sent.
    const bool ok =
        enviarMultipart(endereco, m_pendentes, email, senha, legenda, progresso, nullptr, erro, &naoAbertos);
    // The wait runs the event loop, which may have deleted this object; no member may be touched
    // then, even if the upload succeeded.
    if (!eu) return false;
    // The files that could not be read were not sent: the user is told
    // which, rather than led to believe the whole message went.
    if (ok && !naoAbertos.isEmpty())
        m_aviso = textoIdioma(QString::fromUtf8("Não enviado(s), não foi possível ler: %0"),
                              QStringLiteral("Not sent, could not be read: %0"))
                      .replace(QLatin1String("%0"), naoAbertos.join(QStringLiteral(", ")));
    return ok;
}

bool AnexosChatPaciente::enviarMultipart(const QString& endereco, const QStringList& caminhos, const QString& email,
                                         const QString& senha, const QString& legenda,
                                         const std::function<void(int)>& progresso, QJsonObject* resposta,
                                         QString* erro, QStringList* naoAbertos) {
    auto* corpo = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    corpo->append(parteTexto(QStringLiteral("email"), email));
    corpo->append(parteTexto(QStringLiteral("senha"), senha));
    if (!legenda.isEmpty()) corpo->append(parteTexto(QStringLiteral("legenda"), legenda));
    qint64 total = 0;
    int abertos = 0;
    for (int i = 0; i < caminhos.size(); ++i) {
        const qint64 tamanho = anexarArquivoMultipart(corpo, caminhos[i], i);
        // Only a negative size means the file was left out; a size of 0 still counts as opened.
        // Skipping keeps i, so with the second of three files unreadable the parts are numbered 0
        // and 2.
        if (tamanho < 0) {
            if (naoAbertos) naoAbertos->append(QFileInfo(caminhos[i]).fileName());
            continue;
        }
        total += tamanho;
        ++abertos;
    }
    // Also reached with an empty list. No reply owns the form yet, so it is deleted here.
    if (abertos == 0) {
        delete corpo;
        if (erro)
            *erro = textoIdioma(QString::fromUtf8("Não foi possível abrir os arquivos selecionados."),
                                QStringLiteral("Could not open the selected files."));
        return false;
    }
    // A manager of its own, gone with this request.
    std::unique_ptr<QNetworkAccessManager> gerenciador(novoGerenciadorRede(nullptr));
    QNetworkReply* r = gerenciador->post(QNetworkRequest(QUrl(endereco)), corpo);
    // The network stack reads the form during the upload, so it must live as long as the reply and
    // goes with it.
    corpo->setParent(r);
    QTimer ocioso;
    ocioso.setSingleShot(true);
    ocioso.setInterval(temposNuvem().envioAnexoChatMs);
    QEventLoop laco;
    bool esgotado = false;
    int ultimo = -1;
    // The loop is the context object of these connections: once it is destroyed at return, no late
    // signal can run a lambda that captured the locals.
    QObject::connect(&ocioso, &QTimer::timeout, &laco, [&] {
        esgotado = true;
        laco.quit();
    });
    QObject::connect(r, &QNetworkReply::uploadProgress, &laco, [&](qint64 enviados, qint64) {
        // Restarting the timer makes it measure silence only. After the last progress signal the
        // server has one full interval to answer.
        ocioso.start();
        if (!progresso || total <= 0) return;
        // The total counts file bytes only, while the bytes sent include the form's headers and
        // text parts: 2100 sent of 2000 gives 105, cut to 100.
        const int pct = int(qBound<qint64>(0, enviados * 100 / total, 100));
        // Starting from -1 lets 0 be reported once; repeated or lower percentages are dropped.
        if (pct <= ultimo) return;
        ultimo = pct;
        progresso(pct);
    });
    QObject::connect(r, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    ocioso.start();
    // A quit that comes before exec is lost, so a reply already finished must not enter the loop.
    if (!r->isFinished()) laco.exec();
    ocioso.stop();
    QByteArray corpoResposta;
    if (!concluirEnvioChat(r, esgotado, &corpoResposta, erro)) return false;
    if (resposta) {
        const QJsonDocument d = ozra::plataforma::lerJson(corpoResposta);
        // A body that is not a JSON object leaves the caller's object as it was, and the send
        // still counts as a success.
        if (d.isObject()) *resposta = d.object();
    }
    return true;
}

bool AnexosChatPaciente::enviarArquivoUnico(const QString& endereco, const QString& caminho, const QString& email,
                                            const QString& senha, const QString& erroAbrir, QByteArray* corpoResposta,
                                            QString* erro) {
    auto arquivo = std::make_unique<QFile>(caminho);
    if (caminho.isEmpty() || !arquivo->open(QIODevice::ReadOnly)) {
        if (erro) *erro = erroAbrir;
        return false;
    }
    auto* corpo = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    corpo->append(parteTexto(QStringLiteral("email"), email));
    corpo->append(parteTexto(QStringLiteral("senha"), senha));
    QHttpPart parte;
    QString nome = QFileInfo(caminho).fileName();
    // A quote would end the quoted file name in the header early.
    nome.remove(QLatin1Char('"'));
    parte.setHeader(QNetworkRequest::ContentDispositionHeader,
                    QStringLiteral("form-data; name=\"arquivo\"; filename=\"%1\"").arg(nome));
    parte.setBodyDevice(arquivo.get());
    // The part does not own its device. The form takes the file over before the unique_ptr lets
    // go, so it stays open through the upload and is deleted once.
    arquivo->setParent(corpo);
    arquivo.release();
    corpo->append(parte);
    // A manager of its own, gone with this request.
    std::unique_ptr<QNetworkAccessManager> gerenciador(novoGerenciadorRede(nullptr));
    QNetworkReply* r = gerenciador->post(QNetworkRequest(QUrl(endereco)), corpo);
    corpo->setParent(r);
    QEventLoop laco;
    QTimer limite;
    limite.setSingleShot(true);
    bool esgotado = false;
    QObject::connect(&limite, &QTimer::timeout, &laco, [&] {
        esgotado = true;
        laco.quit();
    });
    QObject::connect(r, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    // Started once and not renewed by progress, so a slow upload is cut at this limit even while
    // it moves.
    limite.start(temposNuvem().envioMidiaChatMs);
    if (!r->isFinished()) laco.exec();
    return concluirEnvioChat(r, esgotado, corpoResposta, erro);
}
