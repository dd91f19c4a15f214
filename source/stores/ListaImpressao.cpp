#include "stores/ListaImpressao.h"

#include "app/CConfiguracaoGlobal.h"
#include "stores/CPaginaImpressao.h"
#include "stores/ListagemPastas.h"
#include "volume/CVolumeCTR.h"

namespace {

CPaginaImpressao* paginaListada(const QString& nome, const QString& caminho) {
    auto* p = new CPaginaImpressao();
    p->Nome = nome;
    p->caminho = caminho;
    return p;
}

}  // namespace

ListaImpressao::ListaImpressao() {
    const CConfiguracaoGlobal* cfg = configuracaoGlobal();
    for (const QString& nome :
         listarArquivosFiltro(caminhoDados(QStringLiteral("Impressao/")), QStringLiteral("*.rel"), true))
        modelos.append(paginaListada(nome, cfg->montarCaminho(QStringLiteral("Impressao/"), nome)));
    const CVolumeCTR* estudo = cfg->volumeAtual;
    if (!estudo || estudo->pastaCaso.isEmpty()) return;
    for (const QString& nome : listarArquivosFiltro(estudo->pastaCaso, QStringLiteral("*.rel"), true)) {
        const QString caminho = estudo->pastaCaso + QLatin1Char('/') + nome;
        doCaso.append(paginaListada(caminho, caminho));
    }
}

ListaImpressao::~ListaImpressao() {
    qDeleteAll(modelos);
    qDeleteAll(doCaso);
}
