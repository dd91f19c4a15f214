#pragma once
// The chat's attachments waiting in the composer and the uploads that carry
// them: the pending files, the size bound of a file the user chooses, the one
// multipart message that sends them all, and what such a send left out (told
// after the thread's reload, which clears the status line).
//
// Files are streamed from disk into the request (a QFile per part, read by
// the network stack while a local loop waits), never read into memory
// first. The time-out bounds the time without upload progress, so a slow but
// moving upload of a large file is never cut.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QJsonObject;

class AnexosChatPaciente : public QObject {
    Q_OBJECT
public:
    /// A file the user chooses above this many bytes is refused.
    static constexpr qint64 kMaximo = 20971520;

    explicit AnexosChatPaciente(QObject* pai = nullptr);

    /// The files waiting to be sent, in the order they were added (the same
    /// file may be there twice).
    const QStringList& pendentes() const { return m_pendentes; }
    /// Files the user chose: those of at most kMaximo bytes join the list;
    /// the names of the others, in order.
    QStringList adicionarEscolhidos(const QStringList& caminhos);
    /// A file the program wrote (the viewer's joined capture) joins whatever
    /// its size.
    void adicionar(const QString& caminho) { m_pendentes.append(caminho); }
    /// Entry `indice` goes when it still holds `caminho`: a click queued
    /// before the list changed removes nothing.
    bool remover(int indice, const QString& caminho);
    void limpar() { m_pendentes.clear(); }

    /// Sends every pending file as one message to `endereco`, with `legenda`
    /// as its caption when not empty; the list stays as it is. A success
    /// that left out files it could not read names them in aviso(); any
    /// send clears the previous one. `progresso` gets the percentage sent.
    /// Safe when this controller goes while the request waits (false then).
    bool enviarPendentes(const QString& endereco, const QString& email, const QString& senha, const QString& legenda,
                         const std::function<void(int)>& progresso, QString* erro);
    /// What the last send left out ("Não enviado(s), não foi possível ler:
    /// …"); empty otherwise.
    const QString& aviso() const { return m_aviso; }
    void limparAviso() { m_aviso.clear(); }

    /// Posts `caminhos` streamed from disk as one multipart message (parts
    /// "email", "senha", "legenda" when not empty, then "arquivo<i>" with
    /// `i` the file's position in the list). A file that does not open is
    /// left out (named in `naoAbertos`); none opening sends nothing.
    /// `progresso` never moves back.
    static bool enviarMultipart(const QString& endereco, const QStringList& caminhos, const QString& email,
                                const QString& senha, const QString& legenda, const std::function<void(int)>& progresso,
                                QJsonObject* resposta, QString* erro, QStringList* naoAbertos = nullptr);
    /// One file as the parts "email", "senha" and "arquivo", streamed from
    /// disk, within the chat media's time-out: the position's picture and
    /// the voice messages. `erroAbrir` when the file does not open, else the
    /// server's message on failure.
    static bool enviarArquivoUnico(const QString& endereco, const QString& caminho, const QString& email,
                                   const QString& senha, const QString& erroAbrir, QByteArray* corpoResposta,
                                   QString* erro);

private:
    QStringList m_pendentes;
    QString m_aviso;
};
