#include "web/EsperaResposta.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>

namespace {
/// How often a wait looks at its cancel flag.
constexpr int kOlharCancelamentoMs = 25;
}  // namespace

void esperarResposta(QNetworkReply* resposta, int limiteMs, const std::atomic<bool>* cancelar) {
    if (!resposta || resposta->isFinished()) return;
    QEventLoop laco;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, resposta, &QNetworkReply::abort);
    QObject::connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    limite.start(limiteMs);
    QTimer olhar;
    if (cancelar) {
        QObject::connect(&olhar, &QTimer::timeout, resposta, [resposta, cancelar] {
            if (cancelar->load()) resposta->abort();
        });
        olhar.start(kOlharCancelamentoMs);
    }
    if (!resposta->isFinished()) laco.exec(QEventLoop::ExcludeUserInputEvents);
}
