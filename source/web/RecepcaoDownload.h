#pragma once
// One download's answer received as it arrives: into the temporary file
// "<target>.download" beside the target, into memory, or both; and, once
// the reply finished, checked and put in place. Used by the downloads of
// web/DownloadArquivo.h and the cloud's case download (cloud/DownloadNuvem.h),
// not by other code.
//
// The temporary file is always a new file of mode 0600: whatever lay under
// its name (a file, a link) is removed first and never opened. Bytes are
// written as they come; a write that stores fewer bytes than it was given
// fails the download. The target is replaced by one rename(2) after a
// complete answer, so it is never deleted first and never half-written; on
// any failure the temporary file goes and the old target stays.
//
// A complete answer: no error of the network layer, a 2xx status when the
// caller asks for one (a redirect is not the file), every announced byte and
// no more than the limits allow (the caller's limit for a file, 64 MiB in
// memory). A Content-Length above a limit or above the free space of the
// target's disk is refused as soon as the headers arrive. Nothing arriving
// for temposRede().ociosoMs aborts the transfer.
//
// Lives on the thread of the reply it follows.

#include <QByteArray>
#include <QString>
#include <QTimer>

class QNetworkReply;

class RecepcaoDownload {
public:
    enum class Falha {
        Nenhuma,
        ArquivoTemporario,  ///< the temporary file could not be made
        Rede,               ///< a transport error or an HTTP error status
        Status,             ///< a status other than 2xx where one was needed
        Truncada,           ///< fewer bytes than the Content-Length
        Tamanho,            ///< above a limit
        Espaco,             ///< a Content-Length above the free disk space
        Escrita,            ///< the temporary file took fewer bytes
        Renomear,           ///< the target could not be replaced
        Esgotada,           ///< nothing arrived for the idle time-out
    };

    /// `alvo` empty: nothing goes to disk. `memoria`: the body is kept.
    /// `exigir2xx`: only a 2xx status is a complete answer. `dataServidor`:
    /// the "DataModif" header sets the target's time.
    RecepcaoDownload(const QString& alvo, qint64 limiteArquivo, bool memoria, bool exigir2xx, bool dataServidor);
    /// Removes a temporary file that was not put in place.
    ~RecepcaoDownload();
    RecepcaoDownload(const RecepcaoDownload&) = delete;
    RecepcaoDownload& operator=(const RecepcaoDownload&) = delete;

    /// Makes the temporary file (a target is needed); false on failure.
    bool abrirTemporario();
    /// Follows `resposta` from now on and starts the idle time-out.
    void acompanhar(QNetworkReply* resposta);
    /// Once the reply finished: takes what is left, checks the answer and
    /// renames the temporary file over the target (then applies the
    /// "DataModif" header to it, when asked). True when the answer was
    /// complete.
    bool concluir(QNetworkReply* resposta);

    Falha falha() const { return m_falha; }
    /// The body kept in memory.
    const QByteArray& corpo() const { return m_corpo; }

private:
    void receber(QNetworkReply* resposta);
    void cabecalhos(QNetworkReply* resposta);
    void falhar(Falha f, QNetworkReply* resposta);
    bool gravar(const char* dados, qint64 tamanho);

    QString m_alvo;
    QString m_temporario;
    qint64 m_limiteArquivo;
    bool m_memoria;
    bool m_exigir2xx;
    bool m_dataServidor;
    int m_fd = -1;
    bool m_criado = false;
    qint64 m_recebidos = 0;
    QByteArray m_corpo;
    Falha m_falha = Falha::Nenhuma;
    QTimer m_ocioso;
};
