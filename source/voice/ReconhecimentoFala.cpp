#include "voice/ReconhecimentoFala.h"

#include "app/Traducao.h"
#include "web/ConfiguracaoRemota.h"

#include <cstdio>

namespace {
void rastro(const char* linha) {
    std::fputs(linha, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
}  // namespace

QString reconhecerFalaUmaVez() {
    if (configuracaoRemota(QStringLiteral("AzureSpeechKey")).isEmpty()) {
        rastro("AzureSpeechKey nao configurada - reconhecimento de voz desabilitado.");
        return QString();
    }
    // This build carries no speech recogniser: the attempt ends as one the
    // service cancelled with an error.
    rastro("CANCELED: Reason=1");
    rastro("CANCELED: ErrorCode= 1");
    rastro("CANCELED: ErrorDetails=speech recognizer not available in this build");
    rastro("CANCELED: Did you update the subscription info?");
    return textoIdioma(QStringLiteral("Cancelado!"), QStringLiteral("Canceled!"));
}
