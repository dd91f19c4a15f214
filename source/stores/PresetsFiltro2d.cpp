/*
 * Builds the 2D preset list by checking the sub-folder part by part, listing its files, then
 * loading, adjusting and naming each preset.
 */
#include "stores/PresetsFiltro2d.h"

#include "app/CConfiguracaoGlobal.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/NomesSeguros.h"
#include "stores/ListagemPastas.h"

#include <QDir>

void difusoPadraoPreset(CFiltroPreset& p) {
    for (ParametrosImagem2d* b : {&p.mpr2d, &p.pan2d, &p.cortes2d})
        if (b->difuso == 1.0) b->difuso = 0.5;
}

QList<CFiltroPreset> listarFiltros2d() {
    QList<CFiltroPreset> lista;
    listarFiltros2dPasta(lista, QString());
    return lista;
}

void listarFiltros2dPasta(QList<CFiltroPreset>& lista, const QString& subpasta) {
    using namespace ozra::plataforma;
    // Emptied before any check, so a refused sub-folder leaves an empty list and not the previous
    // contents.
    lista.clear();
    QString pasta = caminhoExistenteOu(caminhoDados(QStringLiteral("Filtros")));
    for (const QString& parte : subpasta.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!ehNomeArquivoSeguro(parte)) return;
        pasta = caminhoExistenteOu(juntarSeguro(pasta, parte));
    }
    // The split above drops empty parts, so "/grupo" passes the loop as "grupo"; the leading
    // separator has to be tested on the whole text.
    if (subpasta.startsWith(QLatin1Char('/')) || subpasta.contains(QLatin1Char('\\'))) return;
    const QDir d(pasta);
    for (const QString& relativo : listarArquivosFiltro(pasta, QStringLiteral("*.f2d"), true)) {
        CFiltroPreset p;
        p.carregar(d.filePath(relativo));
        difusoPadraoPreset(p);
        // Set after loading, so the relative path is the name the list shows whatever carregar put
        // there.
        p.nome = relativo;
        lista.append(p);
    }
}
