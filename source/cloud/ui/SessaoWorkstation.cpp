/*
 * Turns each account action into a JSON body and a route, and sends them all through `postar`,
 * which checks the address, holds the busy token and waits for the reply. The methods report
 * failure by false. The access id is kept between calls so that a known one costs no request, and
 * two one-shot flags hold what should follow a sign-in.
 */
#include "cloud/ui/SessaoWorkstation.h"

#include "app/Traducao.h"
#include "cloud/ConversaChat.h"
#include "cloud/RespostasNuvem.h"
#include "cloud/ui/TemposNuvem.h"
#include "web/AcessoNuvem.h"
#include "web/RequisicaoHttp.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

SessaoWorkstation::SessaoWorkstation(std::function<std::shared_ptr<void>()> ocupar, std::function<bool()> desistiu,
                                     QObject* pai)
    : QObject(pai), m_ocupar(std::move(ocupar)), m_desistiu(std::move(desistiu)) {}

bool SessaoWorkstation::postar(const QString& caminho, const QJsonObject& corpo, QString* resposta,
                               QString* erro) const {
    const QString base = urlBaseNuvem();
    // Tested before the address, so a window that gave up gets false with `erro` left untouched.
    if (m_desistiu && m_desistiu()) return false;
    if (base.isEmpty()) {
        if (erro)
            *erro = textoIdioma(QStringLiteral("O serviço de nuvem não está configurado."),
                                QStringLiteral("The cloud service is not configured."));
        return false;
    }
    // Held in a local, not a member, so it is released on return even if this object was deleted
    // during the wait. No member is read after the request for the same reason.
    const std::shared_ptr<void> ocupado = m_ocupar ? m_ocupar() : nullptr;
    return postJsonNuvem(base + QLatin1Char('/') + caminho, QJsonDocument(corpo), resposta, erro,
                         temposNuvem().requisicaoMs);
}

bool SessaoWorkstation::consultarStatus(const QString& email, const QString& senha, QString* status,
                                        QString* erro) const {
    QString resposta;
    // `status` is written only when the request succeeded; on failure the caller's value stays as
    // it was.
    if (!postar(QStringLiteral("api/v1/Acesso/PostStatusAcesso"),
                QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("senha"), senha}}, &resposta, erro))
        return false;
    if (status) *status = lerStatusAcessoNuvem(resposta.toUtf8());
    return true;
}

bool SessaoWorkstation::trocarSenha(const QString& email, const QString& senha, const QString& novaSenha,
                                    QString* erro) const {
    return postar(QStringLiteral("api/v1/Acesso/PostTrocarSenha"),
                  QJsonObject{{QStringLiteral("email"), email},
                              {QStringLiteral("senha"), senha},
                              {QStringLiteral("novaSenha"), novaSenha}},
                  nullptr, erro);
}

bool SessaoWorkstation::cadastrar(const QString& nome, const QString& telefone, const QString& email,
                                  QString* erro) const {
    return postar(QStringLiteral("api/v1/Acesso/PostCadastrarUsuario"),
                  QJsonObject{{QStringLiteral("nome"), nome.trimmed()},
                              {QStringLiteral("telefone"), telefone.trimmed()},
                              {QStringLiteral("email"), email.trimmed()},
                              {QStringLiteral("clinica"), -1},
                              {QStringLiteral("sistema"), -1}},
                  nullptr, erro);
}

bool SessaoWorkstation::solicitarRedefinicao(const QString& email, QString* erro) const {
    // Trimmed before the test, so "  " is refused like an empty field, and the trimmed form is
    // what gets sent.
    const QString e = email.trimmed();
    if (e.isEmpty()) {
        if (erro) *erro = textoIdioma(QStringLiteral("Informe o e-mail."), QStringLiteral("Enter the e-mail."));
        return false;
    }
    return postar(QStringLiteral("api/v1/Acesso/PostEsqueciSenha"), QJsonObject{{QStringLiteral("email"), e}}, nullptr,
                  erro);
}

bool SessaoWorkstation::obterIdAcesso(const QString& email, const QString& senha, QString* erro) {
    // One access id serves the chat, the notifications and the new
    // appointments; sign-out forgets it.
    if (m_idAcesso > 0) return true;
    // This object may be deleted while the request waits, so the id is stored only after the guard
    // is tested.
    QPointer<SessaoWorkstation> eu(this);
    QString resposta;
    const bool ok =
        postar(QStringLiteral("api/v1/Chat/PostAcessoLogado"),
               QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("senha"), senha}}, &resposta, erro);
    if (!eu || !ok) return false;
    // True means the cloud replied, not that the id is usable: a stored 0 fails the test above 0,
    // so the next call asks again.
    m_idAcesso = lerAcessoLogadoChat(resposta.toUtf8());
    return true;
}

// Reads and clears in one step, so one request to open is acted on once even if the caller runs
// again.
bool SessaoWorkstation::tomarAbertura() {
    const bool havia = m_aberturaPendente;
    m_aberturaPendente = false;
    return havia;
}

// Same take-once rule as the pending opening, with its own flag, so taking one leaves the other
// waiting.
bool SessaoWorkstation::tomarEnvio() {
    const bool havia = m_envioPendente;
    m_envioPendente = false;
    return havia;
}
