#include "voice/WorkerThread.h"

#include "voice/ReconhecimentoFala.h"

void WorkerThread::run() {
    emit resultReady(reconhecerFalaUmaVez());
}
