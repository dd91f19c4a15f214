#pragma once
// The state of the workstation's notifications: the records of the last
// accepted unread query, the unread count per appointment the list's badges
// read, the one query in flight and the version of what was seen here.
//
// An answer is dropped when the account changed while it was asked, or when
// something was marked seen here after it was sent (it would bring back what
// the user just dismissed); an error answer keeps the previous records.

#include "cloud/NotificacoesNuvem.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

class ControleNotificacoes {
public:
    /// The records of the last accepted answer, in answer order.
    const QList<SNotificacaoAtendimento>& lista() const { return m_lista; }
    /// Unread messages per appointment uid.
    QHash<QString, int>& naoLidasPorUid() { return m_naoLidasPorUid; }
    const QHash<QString, int>& naoLidasPorUid() const { return m_naoLidasPorUid; }
    /// What the bell's badge counts.
    int total() const { return totalNotificacoes(m_lista); }

    bool buscando() const { return m_buscando; }
    /// Starts a query unless one is in flight; true with the version of the
    /// watermarks it is asked with.
    bool iniciarBusca(quint64* versao);

    enum class Fim { Aceita, ErroRede, ErroHttp, EmailDefasado, MarcasDefasadas };
    /// The end of the query asked for `emailPedido` at `versao`: `emailAtual`
    /// is the sign-in field's text now (null when the field is gone). Only
    /// an Aceita answer replaces the records and the unread counts.
    Fim concluirBusca(bool erroRede, int status, const QString& emailPedido, const QString* emailAtual, quint64 versao,
                      const QByteArray& corpo);

    /// Something was marked seen here: an answer in flight is stale.
    void marcasMudaram() { ++m_versaoMarcas; }
    /// Appointment `uid`'s conversation was read: when it had unread
    /// messages its records go and the watermarks changed (true).
    bool conversaVista(const QString& uid);
    /// A share of `uid` was opened: its records go and the watermarks changed.
    void compartilhamentoVisto(const QString& uid);
    /// Clear: every record goes and the watermarks changed.
    void limpar();
    /// Sign-out: every record goes and no query is in flight any more.
    void reiniciar();

private:
    void removerAtendimento(const QString& uid);

    QList<SNotificacaoAtendimento> m_lista;
    QHash<QString, int> m_naoLidasPorUid;
    bool m_buscando = false;
    quint64 m_versaoMarcas = 0;
};
