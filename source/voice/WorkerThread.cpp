#include "voice/WorkerThread.h"

#include "voice/ReconhecimentoFala.h"

#include <exception>

void WorkerThread::run() {
    ResultadoFala r;
    try {
        r = reconhecerFala();
    } catch (const std::exception&) {
        // Its users wait for one answer per request: a failure inside the
        // recognition is a cancelled one, never a missing signal.
        r = ResultadoFala{};
    }
    const QString texto = textoResultadoFala(r);
    const bool aviso = r.motivo != ResultadoFala::Motivo::Reconhecido;
    emit resultadoClassificado(aviso ? avisoResultadoFala(r) : texto, aviso);
    emit resultReady(texto);
}
