/*
 * Forwards the conversion window's two requests to the free functions of the same names and packs
 * the import's counts into the result it returns.
 */
#include "volume/ConversaoDicomEstudo.h"

#include "stores/SeriesDicom.h"
#include "volume/ImportacaoDicom.h"

// The leading :: picks the free function; without it the method would call itself.
void ConversaoDicomEstudo::separarSeries(const QString& pasta) {
    ::separarSeries(pasta);
}

ResultadoConversaoDicom ConversaoDicomEstudo::salvarVolumeInterno(const QString& origem, const QString& destino,
                                                                  int nivel, int arquivos, bool completo,
                                                                  QProgressDialog* progresso) {
    // The import logs what failed.
    ContagemImportacao contagem;
    ::salvarVolumeInterno(origem, destino, nivel, arquivos != 0, completo, progresso, nullptr, &contagem);
    ResultadoConversaoDicom r;
    // Set even when files failed; falhas carries that.
    r.executada = true;
    r.reescritos = contagem.reescritos;
    r.falhas = contagem.falhas;
    return r;
}
