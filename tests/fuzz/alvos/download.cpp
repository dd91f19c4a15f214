// A server's answer to a download, as the downloads take it in
// (RecepcaoDownload: the status and Content-Length checks, the body to a
// file or to memory, the "DataModif" header that sets the file's time) and
// the message of a failed answer (lerErroNuvem). The answer is played by a
// reply that hands the input's body over in pieces, as a slow or lying
// server would.
//
// Input: a byte of switches (to memory or to a file, a 2xx status needed,
// a Content-Length announced), two bytes of status, the announced length's
// difference from the real body (one signed byte), a "DataModif" text up
// to the first line feed, then the body.
//
// What must hold: an answer taken is the body exactly, has a 2xx status
// when one was needed and every announced byte; an answer refused leaves
// the old file as it was and no temporary file behind; a message read from
// a body is never longer than the body.
#include "NucleoFuzz.h"

#include "web/RecepcaoDownload.h"
#include "web/RequisicaoHttp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

namespace {

/// Largest file the target's downloads take (the callers pass their own).
constexpr qint64 kLimite = 64 * 1024;

/// A finished answer whose body is read in pieces of `passo` bytes.
class RespostaFalsa : public QNetworkReply {
public:
    RespostaFalsa(const QByteArray& corpo, int passo) : m_corpo(corpo), m_passo(std::max(1, passo)) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    void definirStatus(int status) { setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status); }
    void definirTamanho(qint64 n) { setHeader(QNetworkRequest::ContentLengthHeader, n); }
    void definirCabecalho(const QByteArray& nome, const QByteArray& valor) { setRawHeader(nome, valor); }
    void terminar() { setFinished(true); }
    void abort() override {
        setError(QNetworkReply::OperationCanceledError, QStringLiteral("cancelled"));
        setFinished(true);
    }
    qint64 bytesAvailable() const override {
        return std::min<qint64>(m_passo, m_corpo.size() - m_lido) + QNetworkReply::bytesAvailable();
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* destino, qint64 maximo) override {
        const qint64 n = std::min<qint64>({maximo, m_passo, m_corpo.size() - m_lido});
        if (n <= 0) return m_lido >= m_corpo.size() ? -1 : 0;
        std::copy_n(m_corpo.constData() + m_lido, n, destino);
        m_lido += n;
        return n;
    }

private:
    QByteArray m_corpo;
    int m_passo;
    qint64 m_lido = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    if (tamanho < 4) return 0;
    const bool memoria = dados[0] & 1;
    const bool exigir2xx = dados[0] & 2;
    const bool anunciar = dados[0] & 4;
    const int passo = 1 + (dados[0] >> 3) * 37;
    const int status = (dados[1] << 8 | dados[2]) % 1000;
    const int diferenca = static_cast<std::int8_t>(dados[3]);
    const QByteArray resto(reinterpret_cast<const char*>(dados) + 4, static_cast<int>(tamanho - 4));
    const int fimLinha = resto.indexOf('\n');
    const QByteArray dataModif = fimLinha >= 0 ? resto.left(fimLinha) : QByteArray();
    const QByteArray corpo = fimLinha >= 0 ? resto.mid(fimLinha + 1) : resto;
    const qint64 anunciado = std::max<qint64>(0, corpo.size() + diferenca);

    // The message a failed answer's body gives the user.
    const QString mensagem = lerErroNuvem(corpo);
    if (mensagem.size() > QString::fromUtf8(corpo).size())
        ozra::fuzz::falha(QStringLiteral("a message longer than the body it was read from"));

    const QString alvo = QDir(ozra::fuzz::pastaEntrada()).filePath(QStringLiteral("baixado.bin"));
    const QByteArray antigo = "the file as it was before the download";
    {
        QFile f(alvo);
        if (!f.open(QIODevice::WriteOnly) || f.write(antigo) != antigo.size())
            ozra::fuzz::falha(QStringLiteral("cannot write the old file"));
    }
    bool aceita = false;
    QByteArray emMemoria;
    {
        RecepcaoDownload recepcao(memoria ? QString() : alvo, kLimite, memoria, exigir2xx, true);
        if (!memoria && !recepcao.abrirTemporario()) ozra::fuzz::falha(QStringLiteral("no temporary file"));
        RespostaFalsa resposta(corpo, passo);
        resposta.definirStatus(status);
        if (anunciar) resposta.definirTamanho(anunciado);
        if (!dataModif.isEmpty()) resposta.definirCabecalho("DataModif", dataModif);
        recepcao.acompanhar(&resposta);
        emit resposta.metaDataChanged();
        for (int i = 0; i <= corpo.size() / passo && !resposta.isFinished(); ++i) emit resposta.readyRead();
        resposta.terminar();
        aceita = recepcao.concluir(&resposta);
        emMemoria = recepcao.corpo();
        if (aceita != (recepcao.falha() == RecepcaoDownload::Falha::Nenhuma))
            ozra::fuzz::falha(QStringLiteral("an answer taken with a failure, or refused without one"));
    }
    if (QFileInfo::exists(alvo + QStringLiteral(".download")))
        ozra::fuzz::falha(QStringLiteral("a temporary file left behind"));
    QFile f(alvo);
    if (!f.open(QIODevice::ReadOnly)) ozra::fuzz::falha(QStringLiteral("the target is gone"));
    const QByteArray noDisco = f.readAll();
    if (!aceita || memoria) {
        if (noDisco != antigo) ozra::fuzz::falha(QStringLiteral("a refused answer changed the old file"));
        if (!aceita) return 0;
    }
    if (exigir2xx && (status < 200 || status > 299))
        ozra::fuzz::falha(QStringLiteral("an answer of status %1 taken where a 2xx was needed").arg(status));
    if (anunciar && anunciado != corpo.size())
        ozra::fuzz::falha(QStringLiteral("an answer taken whose length differs from the announced one"));
    if ((memoria ? emMemoria : noDisco) != corpo) ozra::fuzz::falha(QStringLiteral("an answer taken is not the body"));
    if (!memoria && corpo.size() > kLimite) ozra::fuzz::falha(QStringLiteral("a file above the limit taken"));
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    // Answers as the tests' local server gives them: a file with its length
    // and time, a body to memory, a cut answer, a failure's JSON message.
    const struct {
        const char* nome;
        QByteArray bytes;
    } sementes[] = {
        {"arquivo.bin", QByteArray("\x06\x00\xc8\x00", 4) + "27/12/2026 10:30:05\n" + QByteArray(300, 'x')},
        {"memoria.bin", QByteArray("\x07\x00\xc8\x00", 4) + "\n{\"versao\": 3}"},
        {"cortada.bin", QByteArray("\x06\x00\xc8\x10", 4) + "\n" + QByteArray(100, 'y')},
        {"erro.bin", QByteArray("\x03\x01\xf4\x00", 4) + "\n{\"Message\": \"Falha no servidor\"}"},
    };
    for (const auto& s : sementes) ozra::fuzz::gravarSemente(pasta, QString::fromLatin1(s.nome), s.bytes);
}
