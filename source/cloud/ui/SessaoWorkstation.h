#pragma once
// The account side of the cloud window's sign-in: the account requests (the
// access status, the forced password change, the sign-up and the password
// reset), the signed-in user's access id that the chat, the notifications
// and new appointments share, and what waits for the end of a sign-in (the
// open study's appointment to open, the open case to send).
//
// Every request goes to the cloud's base address from the settings and
// holds the token the window hands in (its busy count) while it waits; a
// window that gave up sends nothing. The controller may go with its window
// while a request waits: nothing of it is touched afterwards then.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QJsonObject;

class SessaoWorkstation : public QObject {
    Q_OBJECT
public:
    /// `ocupar`: a token held for the length of each request (null: none);
    /// `desistiu`: true once the window gave up (null: never).
    SessaoWorkstation(std::function<std::shared_ptr<void>()> ocupar, std::function<bool()> desistiu,
                      QObject* pai = nullptr);

    /// The one POST of the account routes (`caminho` below the base, without
    /// its leading "/"); false with the error text, or the settings' want of
    /// a cloud address.
    bool postar(const QString& caminho, const QJsonObject& corpo, QString* resposta, QString* erro) const;
    /// The account's status ("P" asks for a password change; empty when the
    /// reply names none).
    bool consultarStatus(const QString& email, const QString& senha, QString* status, QString* erro) const;
    bool trocarSenha(const QString& email, const QString& senha, const QString& novaSenha, QString* erro) const;
    /// The sign-up (trimmed fields; the installation carries no clinic or
    /// system identifier of its own).
    bool cadastrar(const QString& nome, const QString& telefone, const QString& email, QString* erro) const;
    /// A blank e-mail is refused here without a request.
    bool solicitarRedefinicao(const QString& email, QString* erro) const;

    /// The access id: -1 until asked, then the cloud's answer (0 when it
    /// does not say) until forgotten.
    qint32 idAcesso() const { return m_idAcesso; }
    /// Asks the access id unless one above 0 is known; false with the error
    /// text when the cloud did not answer (the id is left as it was) or this
    /// controller went meanwhile.
    bool obterIdAcesso(const QString& email, const QString& senha, QString* erro);
    /// Sign-out: the next access id is asked again.
    void esquecerAcesso() { m_idAcesso = -1; }

    /// The open study's appointment opens once the sign-in ends.
    void pedirAbertura() { m_aberturaPendente = true; }
    bool aberturaPendente() const { return m_aberturaPendente; }
    /// The pending opening, taken: true once, until asked again.
    bool tomarAbertura();
    /// The open case is sent once the sign-in ends.
    void pedirEnvio() { m_envioPendente = true; }
    bool envioPendente() const { return m_envioPendente; }
    bool tomarEnvio();

private:
    std::function<std::shared_ptr<void>()> m_ocupar;
    std::function<bool()> m_desistiu;
    qint32 m_idAcesso = -1;
    bool m_aberturaPendente = false;
    bool m_envioPendente = false;
};
