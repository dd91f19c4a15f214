/*
 * Lists the print layouts of the data folder and, when a study with a case folder is open, those
 * of that folder too. Each page gets only a name and a path; the layout files are not read here.
 */
#include "stores/ListaImpressao.h"

#include "app/CConfiguracaoGlobal.h"
#include "stores/CPaginaImpressao.h"
#include "stores/IConsultaEstudo.h"
#include "stores/ListagemPastas.h"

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
    const IConsultaEstudo* estudo = estudoConsultado();
    const QString pastaCaso = estudo ? estudo->pastaCasoConsulta() : QString();
    if (pastaCaso.isEmpty()) return;
    for (const QString& nome : listarArquivosFiltro(pastaCaso, QStringLiteral("*.rel"), true)) {
        const QString caminho = pastaCaso + QLatin1Char('/') + nome;
        // A case layout carries its path as its name as well, unlike the models above, which keep
        // the listed name.
        doCaso.append(paginaListada(caminho, caminho));
    }
}

ListaImpressao::~ListaImpressao() {
    // The lists own their pages.
    qDeleteAll(modelos);
    qDeleteAll(doCaso);
}
