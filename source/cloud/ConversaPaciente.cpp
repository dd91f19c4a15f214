/*
 * Moves one appointment's conversation between the screen's state, the process-wide map and the
 * local cache. aplicarUltimaPagina merges the newest page and derives the watermark and unread
 * count from the result. guardarNoMapa stores a trimmed snapshot and notes the trimming, which
 * restaurar reads later to decide whether the conversation still counts as loaded.
 */
#include "cloud/ConversaPaciente.h"

#include "cloud/CBancoLocal.h"

#include <climits>

qint64 ConversaPaciente::maiorIdHeld() const {
    qint64 d = 0;
    for (const SMensagemChat& m : m_estado.mensagens) d = qMax(d, m.idMsg);
    return d;
}

bool ConversaPaciente::aplicarUltimaPagina(const QList<SMensagemChat>& pagina, bool vista) {
    Estado& c = m_estado;
    mesclarUltimaPaginaChat(c.mensagens, pagina);
    // The old watermark is held fixed during the loop. With 10 as the old one and ids 9, 11 (own)
    // and 12, only 12 is counted as new, and the watermark moves to 12.
    const qint64 b = c.maiorIdLido;
    qint64 d = b;
    int novas = 0;
    for (const SMensagemChat& m : c.mensagens) {
        if (!m.minha && m.idMsg > b) ++novas;
        d = qMax(d, m.idMsg);
    }
    c.maiorIdLido = d;
    // Saturating: a hostile stream of ids cannot wrap the count.
    c.naoLidas = vista ? 0 : int(qMin<qint64>(qint64(c.naoLidas) + novas, INT_MAX));
    return d > b;
}

SEstadoConversaChat ConversaPaciente::paraGuardar() const {
    const Estado& c = m_estado;
    return conversaParaGuardar(c.mensagens, c.proximaPagina, c.todasCarregadas, c.maiorIdLido, c.naoLidas,
                               c.maiorIdVisto);
}

void ConversaPaciente::guardarNoMapa(const QString& uid) const {
    // A conversation that never finished loading must not replace a fuller snapshot in the map.
    if (uid.isEmpty() || !m_estado.carregada) return;
    conversasChatPorAtendimento().insert(uid, paraGuardar());
    // The mark is updated both ways, or an earlier trimming would outlive a newer, whole snapshot.
    if (m_estado.mensagens.size() > kMensagensGuardadas)
        conversasChatAparadas().insert(uid);
    else
        conversasChatAparadas().remove(uid);
}

void ConversaPaciente::restaurar(const QString& uid, CBancoLocal& cache) {
    Estado& c = m_estado;
    SEstadoConversaChat e;
    bool daMemoria = false;
    const auto it = conversasChatPorAtendimento().constFind(uid);
    if (it != conversasChatPorAtendimento().constEnd()) {
        e = it.value();
        daMemoria = !conversasChatAparadas().contains(uid);
    } else if (!(cache.estaAberto() && cache.carregarConversa(uid, e))) {
        e = SEstadoConversaChat{};
    }
    const bool aparada = aparaConversaRestaurada(e);
    c.mensagens = e.mensagens;
    c.proximaPagina = e.proximaPagina;
    c.todasCarregadas = e.todasCarregadas;
    c.maiorIdLido = e.maiorIdLido;
    c.naoLidas = e.naoLidas;
    c.maiorIdVisto = e.maiorIdVisto;
    // A copy from the cache, or a trimmed one, has messages to show but does not count as loaded.
    c.carregada = daMemoria && !aparada;
    c.carregandoAntigas = false;
    c.seguirFinal = true;
    c.posicaoRolagem = 0;
    c.restaurarRolagem = false;
}

void ConversaPaciente::reiniciar() {
    Estado& c = m_estado;
    c.carregada = c.carregando = c.todasCarregadas = c.carregandoAntigas = false;
    c.naoLidas = 0;
    c.maiorIdLido = c.maiorIdVisto = 0;
    c.proximaPagina = 1;
    conversasChatPorAtendimento().clear();
    conversasChatAparadas().clear();
}
