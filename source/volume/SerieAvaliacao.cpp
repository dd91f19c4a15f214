/*
 * Captures one evaluation's image series by stepping a single slice plane through a loop of
 * offsets. serieCapturasAvaliacao applies the evaluation first, then relies on the push at the end
 * of one pass to set the plane for the next. The same offset goes to arquivoSerieAvaliacao for the
 * file name. prepararVistasCaptura is not called by the series, so a caller that wants the
 * overlays hidden runs it beforehand.
 */
#include "volume/SerieAvaliacao.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "app/PerfilDisplay.h"
#include "app/TextoWindows1252.h"
#include "stores/CRelatorios.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "volume/CVolumeCTR.h"

#include <algorithm>
#include <cstring>

void prepararVistasCaptura(CVolumeCTR* estudo) {
    if (!estudo) return;
    if (PerfilDisplay* p = estudo->perfilDisplay) {
        p->regua = false;
        p->borda = false;
        p->numero = false;
        p->guias = false;
        p->legenda = false;
    }
    estudo->setMostrarTodosPontos(false);
}

QString arquivoSerieAvaliacao(const QString& pasta, int id, int deslocamento, int antes, bool uhd) {
    QString sufixo;
    // With antes = 3 the offsets -3, -2, -1 become an0, an1, an2, so the numbers rise in capture
    // order.
    if (deslocamento < 0)
        sufixo = QStringLiteral("an%0").arg(deslocamento + antes);
    else if (deslocamento > 0)
        sufixo = QStringLiteral("dp%0").arg(deslocamento);
    return QStringLiteral("%0/%1%2%3.jpg")
        .arg(pasta, QString::number(id), sufixo, uhd ? QStringLiteral("uhd") : QString());
}

QStringList serieCapturasAvaliacao(CVolumeCTR* estudo, CRelatorios* avaliacao,
                                   const std::function<void(int vista)>& selecionar, bool uhd) {
    QStringList imagens;
    if (!estudo || !avaliacao) return imagens;
    const int vista = avaliacao->tipoImagem;
    if (selecionar) selecionar(vista);
    estudo->aplicarRelatorio(avaliacao, true);
    if (selecionar) selecionar(vista);
    const bool eCorte = vista >= 1 && vista <= 3;
    CCorte2d* corte = eCorte && estudo->cortes ? estudo->cortes->buscarCorte(vista) : nullptr;
    const int antes = std::max(0, avaliacao->quadrosAntes);
    const int depois = std::max(0, avaliacao->quadrosDepois);
    if (corte) corte->empurrarPlano(-antes);
    const bool pedeEspelho = avaliacao->espelhar[0] == 'S';
    // Remembers a mirroring done here; a view that was already mirrored is neither flipped now nor
    // flipped back at the end.
    const bool espelhou = corte && pedeEspelho && !corte->espelhado;
    if (espelhou) corte->espelhar();
    for (int i = -antes; i <= depois; ++i) {
        CConfiguracaoGlobal::criarPasta(estudo->pastaCaso);
        estudo->renderizar3d();
        const QString arquivo = arquivoSerieAvaliacao(estudo->pastaCaso, avaliacao->id, i, antes, uhd);
        if (estudo->capturarImagem3d(arquivo, vista, 2, false))
            imagens << arquivo;
        else
            gravarLog(QStringLiteral("[OzraDxViewer] imagem de avaliacao nao gravada: %1").arg(arquivo));
        // Pushed after a failed capture too, so the later files still match their offsets.
        if (corte) corte->empurrarPlano(1);
    }
    if (espelhou) corte->espelhar();
    return imagens;
}
