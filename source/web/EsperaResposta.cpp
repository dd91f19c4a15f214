/*
 * Blocks the caller in a local event loop until the reply finishes, with one timer for the limit
 * and another that polls the cancel flag. Both timers end the wait by aborting the reply, so its
 * finished signal is the one way out of the loop.
 */
#include "web/EsperaResposta.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>

namespace {
/// How often a wait looks at its cancel flag.
constexpr int kOlharCancelamentoMs = 25;
}  // namespace

FimEspera esperarResposta(QNetworkReply* resposta, const OpcoesEspera& opcoes) {
    if (!resposta || resposta->isFinished()) return FimEspera::Respondida;
    // The handlers set this before they call abort(), since abort() emits finished at once and
    // ends the loop.
    FimEspera fim = FimEspera::Respondida;
    QEventLoop laco;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, resposta, [resposta, &fim] {
        fim = FimEspera::Esgotada;
        resposta->abort();
    });
    QObject::connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    if (opcoes.limiteMs > 0) {
        limite.start(opcoes.limiteMs);
        if (opcoes.ocioso) {
            // With an idle limit of 30000 ms, a chunk at 29000 ms moves the deadline to 59000 ms.
            const auto reiniciar = [&limite, &opcoes] { limite.start(opcoes.limiteMs); };
            QObject::connect(resposta, &QNetworkReply::readyRead, &limite, reiniciar);
            QObject::connect(resposta, &QNetworkReply::downloadProgress, &limite, reiniciar);
        }
    }
    QTimer olhar;
    if (opcoes.cancelar) {
        const std::atomic<bool>* cancelar = opcoes.cancelar;
        QObject::connect(&olhar, &QTimer::timeout, resposta, [resposta, cancelar, &fim] {
            // A reply that has already finished keeps its result even if the flag is set
            // afterwards.
            if (!cancelar->load() || resposta->isFinished()) return;
            fim = FimEspera::Cancelada;
            resposta->abort();
        });
        olhar.start(kOlharCancelamentoMs);
    }
    if (!resposta->isFinished())
        laco.exec(opcoes.entradaUsuario ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    // Every connection made here ends with the timers and the loop.
    return fim;
}

void esperarResposta(QNetworkReply* resposta, int limiteMs, const std::atomic<bool>* cancelar) {
    OpcoesEspera o;
    o.limiteMs = limiteMs;
    o.cancelar = cancelar;
    esperarResposta(resposta, o);
}
