/*
 * Turns down both kinds of document request with false, logging those that pass their first
 * checks.
 */
#include "mainwindow/ui/LayoutRelatorioAnalise.h"

#include "app/Log.h"

bool LayoutRelatorioAnalise::indisponivel(const char* operacao, const QStringList& nomes, bool graficos,
                                          bool fatores) const {
    gravarLog(QStringLiteral("[OzraDxViewer] LayoutRelatorioAnalise::%1 graficos=%2 fatores=%3 analises=%4: "
                             "analysis documents are not available yet")
                  .arg(QLatin1String(operacao))
                  .arg(graficos ? 1 : 0)
                  .arg(fatores ? 1 : 0)
                  .arg(nomes.join(QLatin1Char(';'))));
    return false;
}

bool LayoutRelatorioAnalise::gerarPdf(const QStringList& nomes, bool graficos, bool fatores) {
    // A request without a study, or with neither kind chosen, ends before the log.
    if (!m_estudo || (!graficos && !fatores)) return false;
    return indisponivel("gerarPdf", nomes, graficos, fatores);
}

bool LayoutRelatorioAnalise::gerarDocumentos(const QStringList& nomes, bool graficos, bool fatores) {
    // The kinds are not checked here, so a request with both off is still logged, as graficos=0
    // fatores=0.
    if (!m_estudo) return false;
    return indisponivel("gerarDocumentos", nomes, graficos, fatores);
}
