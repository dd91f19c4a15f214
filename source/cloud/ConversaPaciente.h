#pragma once
// The conversation of the appointment on the patient screen as the
// workstation holds it: the held messages and their paging, the read and
// seen watermarks, the unread count of the Chat tab's badge and the scroll
// state of the thread. A conversation is kept (the process-wide map, the
// account's cache) while the user is elsewhere and taken back when its
// appointment opens again.

#include "cloud/ConversaChat.h"
#include "cloud/MensagemChat.h"

#include <QList>
#include <QString>

class CBancoLocal;

class ConversaPaciente {
public:
    struct Estado {
        QList<SMensagemChat> mensagens;  ///< ascending ids
        qint32 proximaPagina = 1;
        bool todasCarregadas = false;
        qint64 maiorIdLido = 0;
        qint32 naoLidas = 0;
        qint64 maiorIdVisto = 0;
        bool carregada = false;
        bool carregando = false;
        bool carregandoAntigas = false;
        bool seguirFinal = true;
        qint32 posicaoRolagem = 0;
        bool restaurarRolagem = false;
    };
    Estado& estado() { return m_estado; }
    const Estado& estado() const { return m_estado; }

    /// The highest id held; 0 for none.
    qint64 maiorIdHeld() const;
    /// Merges page 0 (oldest first) into the held messages and moves the
    /// read watermark to the highest id held. With `vista` (the Chat tab on
    /// screen) the unread count is 0; else it grows, saturating, by the
    /// other side's messages above the old watermark. True when the
    /// watermark moved.
    bool aplicarUltimaPagina(const QList<SMensagemChat>& pagina, bool vista);
    /// The conversation as it is kept (conversaParaGuardar).
    SEstadoConversaChat paraGuardar() const;
    /// Keeps a loaded conversation of `uid` in the process-wide map, noting
    /// whether keeping it trimmed it.
    void guardarNoMapa(const QString& uid) const;
    /// Takes appointment `uid`'s conversation back: from the map, else from
    /// the account's cache, else empty; trimmed as a restore trims. It
    /// counts as loaded only when it came whole from the map.
    void restaurar(const QString& uid, CBancoLocal& cache);
    /// Sign-out: nothing held counts as loaded, the counters and
    /// watermarks start again and the process-wide map is emptied.
    void reiniciar();

private:
    Estado m_estado;
};
