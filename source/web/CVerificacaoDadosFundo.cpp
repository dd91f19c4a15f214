#include "web/CVerificacaoDadosFundo.h"

#include <QMetaObject>
#include <QObject>

CVerificacaoDadosFundo::CVerificacaoDadosFundo(QList<PedidoVerificacaoDados> pedidos, QObject* contexto,
                                               std::function<void(bool)> pronto) {
    m_fio = std::thread([this, pedidos = std::move(pedidos), alvo = contexto, pronto = std::move(pronto)] {
        bool primeiro = false;
        for (int i = 0; i < pedidos.size() && !m_cancelar.load(); ++i) {
            const bool ok = verificarDownloadDados(pedidos.at(i), &m_cancelar);
            if (i == 0) primeiro = ok;
        }
        m_terminou.store(true);
        if (m_cancelar.load() || !alvo) return;
        // The call waits in the context's queue; it is dropped with the
        // context if that goes first.
        QMetaObject::invokeMethod(
            alvo, [pronto, primeiro] { pronto(primeiro); }, Qt::QueuedConnection);
    });
}

CVerificacaoDadosFundo::~CVerificacaoDadosFundo() {
    m_cancelar.store(true);
    if (m_fio.joinable()) m_fio.join();
}
