/*
 * Admits one unread query at a time and decides whether its answer may replace the held records.
 * iniciarBusca hands out the current watermark version, marking something seen raises it, and
 * concluirBusca drops an answer whose version no longer matches. The record list and the count per
 * uid are changed together, so badges and records agree.
 */
#include "cloud/ControleNotificacoes.h"

bool ControleNotificacoes::iniciarBusca(quint64* versao) {
    if (m_buscando) return false;
    m_buscando = true;
    if (versao) *versao = m_versaoMarcas;
    return true;
}

ControleNotificacoes::Fim ControleNotificacoes::concluirBusca(bool erroRede, int status, const QString& emailPedido,
                                                              const QString* emailAtual, quint64 versao,
                                                              const QByteArray& corpo) {
    // Lowered before the checks, so that a refused answer does not block the next query.
    m_buscando = false;
    if (erroRede) return Fim::ErroRede;
    // An error page is no list: the previous one stays.
    if (status < 200 || status >= 300) return Fim::ErroHttp;
    if (!emailAtual || *emailAtual != emailPedido) return Fim::EmailDefasado;
    // The next tick, push or menu asks with the new watermarks.
    if (versao != m_versaoMarcas) return Fim::MarcasDefasadas;
    m_lista = lerNotificacoesNaoLidas(corpo);
    m_naoLidasPorUid.clear();
    for (const SNotificacaoAtendimento& n : m_lista) m_naoLidasPorUid.insert(n.uid, n.naoLidas);
    return Fim::Aceita;
}

void ControleNotificacoes::removerAtendimento(const QString& uid) {
    // Walked from the end, so a removal does not shift the indices still to be visited.
    for (int i = m_lista.size() - 1; i >= 0; --i)
        if (m_lista[i].uid == uid) m_lista.removeAt(i);
    m_naoLidasPorUid.remove(uid);
}

bool ControleNotificacoes::conversaVista(const QString& uid) {
    // Without unread messages the version stays as it is, and an answer in flight can still be
    // accepted.
    if (m_naoLidasPorUid.value(uid, 0) == 0) return false;
    marcasMudaram();
    removerAtendimento(uid);
    return true;
}

void ControleNotificacoes::compartilhamentoVisto(const QString& uid) {
    marcasMudaram();
    removerAtendimento(uid);
}

void ControleNotificacoes::limpar() {
    marcasMudaram();
    m_lista.clear();
    m_naoLidasPorUid.clear();
}

void ControleNotificacoes::reiniciar() {
    m_lista.clear();
    m_naoLidasPorUid.clear();
    m_buscando = false;
}
