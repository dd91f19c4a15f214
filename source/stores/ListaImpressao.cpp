#include "stores/ListaImpressao.h"

#include "app/CConfiguracaoGlobal.h"
#include "stores/CPaginaImpressao.h"
#include "volume/CVolumeCTR.h"

#include <QDir>
#include <QFileInfo>

namespace {

/// The "*.rel" files of `pasta` (names sorted without regard to case), then
/// those of each sub-folder not beginning with "." as "sub/name". Links to
/// folders are not followed, so a link cycle cannot make this endless.
QStringList listarLayouts(const QString& pasta) {
    QStringList r;
    QDir dir(pasta);
    if (!dir.exists()) return r;
    const QDir::SortFlags ordem = QDir::Name | QDir::IgnoreCase;
    r = dir.entryList({QStringLiteral("*.rel")}, QDir::Files | QDir::Hidden, ordem);
    const QFileInfoList subpastas = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, ordem);
    for (const QFileInfo& sub : subpastas) {
        if (sub.fileName().startsWith(QLatin1Char('.')) || sub.isSymLink()) continue;
        for (const QString& nome : listarLayouts(sub.filePath())) r.append(sub.fileName() + QLatin1Char('/') + nome);
    }
    return r;
}

CPaginaImpressao* paginaListada(const QString& nome, const QString& caminho) {
    auto* p = new CPaginaImpressao();
    p->Nome = nome;
    p->caminho = caminho;
    return p;
}

}  // namespace

ListaImpressao::ListaImpressao() {
    const CConfiguracaoGlobal* cfg = configuracaoGlobal();
    for (const QString& nome : listarLayouts(caminhoDados(QStringLiteral("Impressao"))))
        modelos.append(paginaListada(nome, cfg->montarCaminho(QStringLiteral("Impressao/"), nome)));
    const CVolumeCTR* estudo = cfg->volumeAtual;
    if (!estudo || estudo->pastaCaso.isEmpty()) return;
    for (const QString& nome : listarLayouts(estudo->pastaCaso)) {
        const QString caminho = estudo->pastaCaso + QLatin1Char('/') + nome;
        doCaso.append(paginaListada(caminho, caminho));
    }
}

ListaImpressao::~ListaImpressao() {
    qDeleteAll(modelos);
    qDeleteAll(doCaso);
}
