// The clinic image server's answers: the look-up service's answer that
// gives the server's base address, and the server's image list
// (GetListaImagens) of an appointment. Every input is read as both.
//
// What must hold: an address taken is http(s) with a host, without blanks
// around it or a final "/", and the list's address built on it stays on
// that host; every image taken names one safe file, the appointment's
// prefix followed by its Complemento, inside the group folder, and its
// download address stays on the server's host and page whatever the
// Complemento holds.
#include "NucleoFuzz.h"

#include "platform/JsonExterno.h"

#include "platform/NomesSeguros.h"
#include "web/CaminhosServidorClinica.h"
#include "web/ServidorImagens.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

namespace {

constexpr qint64 kAtendimento = 123456;
const char kPrefixo[] = "123456";
const char kServidor[] = "http://127.0.0.1:8089";

void verificarEndereco(const QString& resposta) {
    const QString endereco = lerEnderecoServidorImagens(resposta);
    if (endereco.isEmpty()) return;
    if (endereco != endereco.trimmed() || endereco.endsWith(QLatin1Char('/')))
        ozra::fuzz::falha(QStringLiteral("an address taken with blanks or a final \"/\": ") + endereco);
    const QUrl url(endereco, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (esquema != QLatin1String("http") && esquema != QLatin1String("https")))
        ozra::fuzz::falha(QStringLiteral("an address taken that is not http(s) with a host: ") + endereco);
    const QUrl lista(caminhoListaImagensAgendamento(endereco, kAtendimento));
    if (lista.host() != url.host())
        ozra::fuzz::falha(QStringLiteral("the image list leaves the server's host: ") + endereco);
}

void verificarLista(const QString& resposta) {
    QList<ImagemServidor> imagens;
    QStringList recusados;
    const bool lida = lerListaImagens(resposta, QString::fromLatin1(kPrefixo), imagens, recusados);
    if (!lida && (!imagens.isEmpty() || !recusados.isEmpty()))
        ozra::fuzz::falha(QStringLiteral("a refused list gave images"));
    if (lida && imagens.size() + recusados.size() > ozra::plataforma::lerJson(resposta.toUtf8()).array().size())
        ozra::fuzz::falha(QStringLiteral("more images than the list's elements"));
    const QString grupo = ozra::fuzz::pastaPrivada() + QStringLiteral("/imagens/123");
    const QUrl servidor(QString::fromLatin1(kServidor));
    for (const ImagemServidor& i : imagens) {
        if (i.nome != QString::fromLatin1(kPrefixo) + i.complemento)
            ozra::fuzz::falha(QStringLiteral("a name that is not the prefix and the Complemento: ") + i.nome);
        if (!ozra::plataforma::ehNomeArquivoSeguro(i.nome))
            ozra::fuzz::falha(QStringLiteral("a name that is not one safe file name: ") + i.nome);
        const QString local = QDir::cleanPath(QDir(grupo).filePath(i.nome));
        if (QFileInfo(local).absolutePath() != grupo || QFileInfo(local).fileName() != i.nome)
            ozra::fuzz::falha(QStringLiteral("an image outside its group folder: ") + i.nome);
        const QUrl arquivo(caminhoArquivoServidorClinica(servidor.toString(), kAtendimento, i.complemento));
        if (arquivo.host() != servidor.host() || arquivo.port() != servidor.port() ||
            arquivo.path() != QLatin1String("/p/getfile.aspx") ||
            QUrlQuery(arquivo).queryItemValue(QStringLiteral("cmp"), QUrl::FullyDecoded) != i.complemento)
            ozra::fuzz::falha(QStringLiteral("a Complemento changes the image's address: ") + i.complemento);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    // requisicaoGet hands its callers the body as UTF-8 text.
    const QString resposta =
        QString::fromUtf8(QByteArray(reinterpret_cast<const char*>(dados), static_cast<int>(tamanho)));
    verificarEndereco(resposta);
    verificarLista(resposta);
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    const QJsonArray lista{QJsonObject{{QStringLiteral("Complemento"), QStringLiteral("_1.jpg")},
                                       {QStringLiteral("DataAlteracao"), QStringLiteral("2024-05-06T07:08:09.123")}},
                           QJsonObject{{QStringLiteral("Complemento"), QStringLiteral("_2 pan.png")},
                                       {QStringLiteral("DataAlteracao"), QStringLiteral("2019-01-01T00:00:00")}},
                           QJsonObject{{QStringLiteral("Complemento"), QStringLiteral("/../../fora.jpg")}},
                           QStringLiteral("nao e objeto")};
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("lista.json"), QJsonDocument(lista).toJson());
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("endereco.txt"), " https://clinica.exemplo:8089/base/ \r\n");
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("arquivo.txt"), "file:///etc/passwd");
}
