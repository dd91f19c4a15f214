// What the viewer's chat panel asks of its hidden background window: the
// sign-in fields filled from this run's session (else the stored record,
// read through the keyring), kept in step with the account signed in
// elsewhere, the access question, and the chat page the panel embeds.
#include "app/CLoginNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "cloud/ui/Workstation.h"
#include "platform/JsonExterno.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>

namespace {

/// This run's credentials, else the stored ones; both empty when neither
/// has an e-mail and a password. Without "remember" nothing was stored, so
/// the session comes first; the remember flag plays no part.
SessaoNuvem credenciaisEmVigor() {
    const SessaoNuvem s = sessaoNuvem();
    if (!s.email.trimmed().isEmpty() && !s.senha.isEmpty()) return s;
    const CLoginNuvem registro(QStringLiteral("Config"));
    if (registro.usuario.trimmed().isEmpty() || registro.senha.isEmpty()) return {};
    return {registro.usuario, registro.senha};
}

}  // namespace

bool CfrmProcessosWorkstation::carregarCredenciaisSalvas() {
    if (!m_txtUsuario || !m_txtSenha) return false;
    const SessaoNuvem c = credenciaisEmVigor();
    if (c.email.isEmpty()) return false;
    m_txtUsuario->setText(c.email);
    m_txtSenha->setText(c.senha);
    return true;
}

bool CfrmProcessosWorkstation::sincronizarCredenciaisSalvas() {
    if (!m_txtUsuario || !m_txtSenha) return false;
    const SessaoNuvem c = credenciaisEmVigor();
    if (c.email.isEmpty()) return false;
    if (m_txtUsuario->text() == c.email && m_txtSenha->text() == c.senha) return false;
    // Another account: this window's conversation, chat and notification
    // state go, without a logout's process-wide effects (the signed-in flag
    // and the stored remember flag belong to the account signed in now).
    sairConversaChatPaciente();
    reiniciarNotificacoesNoLogout();
    reiniciarChatNoLogout();
    m_txtSenha->clear();
    m_txtUsuario->setText(c.email);
    m_txtSenha->setText(c.senha);
    return true;
}

QString CfrmProcessosWorkstation::emailLogado() const {
    return m_txtUsuario ? m_txtUsuario->text().trimmed().toLower() : QString();
}

int CfrmProcessosWorkstation::temAcessoAtendimento(const QString& uid) {
    if (!m_txtUsuario || !m_txtSenha || uid.isEmpty() || m_txtUsuario->text().trimmed().isEmpty()) return -1;
    QString resposta;
    if (!postarNuvem(QStringLiteral("api/v1/Atendimento/PostTemAcesso"),
                     QJsonObject{{QStringLiteral("email"), m_txtUsuario->text()},
                                 {QStringLiteral("senha"), m_txtSenha->text()},
                                 {QStringLiteral("uid"), uid}},
                     &resposta, nullptr))
        return -1;
    const QJsonValue v = ozra::plataforma::lerJson(resposta.toUtf8()).object().value(QLatin1String("TemAcesso"));
    if (!v.isBool()) return -1;
    return v.toBool() ? 1 : 0;
}

QWidget* CfrmProcessosWorkstation::paginaChatPaciente() const {
    return findChild<QWidget*>(QStringLiteral("abaChatPaciente"));
}
