// The report list of the templates tree: each list of print layouts (the
// report templates of the data folder, the case's reports, the captured
// pictures) becomes one group of items, sub-grouped by the sub-folders of
// the layouts' names; and the two commands of the planning context menu
// that work on those items, duplicating a report and copying a template
// group into the case folder.
//
// Items are phase records that never join the plan: the window keeps them
// until the trees are rebuilt. Ids: each group item takes the window's
// report counter (9000 at every load); the items below a group count up from
// one more than the plan's largest id, again for every group.
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "mainwindow/ui/PaginasRelatorio.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CPanWidget.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/GravacaoSegura.h"
#include "stores/CBuildPST.h"
#include "stores/CDesenho.h"
#include "stores/CFases.h"
#include "stores/CPaginaImpressao.h"
#include "stores/CPlanoTratamento.h"
#include "stores/LayoutImpressao.h"
#include "stores/ListaRegistros.h"
#include "ui_QUZ3dView.h"
#include "volume/CVolumeCTR.h"

#include <QFileInfo>
#include <QHash>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int kPapelCaminho = Qt::StatusTipRole;

/// The file name up to its first dot ("Laudo.rel.xml" -> "Laudo"), with
/// "\" read as a separator too.
QString nomeBase(const QString& caminho) {
    return QFileInfo(QString(caminho).replace(QLatin1Char('\\'), QLatin1Char('/'))).baseName();
}

std::int32_t maiorIdPlano(const CPlanoTratamento* plano) {
    std::int32_t maior = 0;
    for (const CFases* f : plano->fases)
        if (f) maior = std::max(maior, f->numero);
    return maior;
}

/// The path without a trailing ".rel.xml", else ".rel" (any case).
QString semExtensaoRelatorio(QString caminho) {
    caminho = caminho.trimmed();
    if (caminho.endsWith(QLatin1String(".rel.xml"), Qt::CaseInsensitive))
        caminho.chop(8);
    else if (caminho.endsWith(QLatin1String(".rel"), Qt::CaseInsensitive))
        caminho.chop(4);
    return caminho;
}

/// A copy that never overwrites: an existing target, or a missing source,
/// copies nothing (and is only logged).
void copiarSemSobrescrever(const QString& origem, const QString& destino) {
    QString erro;
    if (!ozra::plataforma::copiarArquivoSeguro(origem, destino, false, &erro))
        gravarLog(
            QStringLiteral("[OzraDxViewer] copia de relatorio nao feita: %1 -> %2 (%3)").arg(origem, destino, erro));
}

}  // namespace

CFases* QUZ3dView::novoItemRelatorio(std::int32_t id, int tipo, const QString& descricao, CFases* pai,
                                     const QString& arquivo, const QString& icone) {
    auto item = std::make_unique<CFases>();
    item->numero = id;
    item->ordem = id;
    item->tipoElemento = tipo;
    item->setDescricao(descricao);
    item->setArquivo(arquivo);
    item->pai = pai;
    CFases* f = item.get();
    m_itensRelatorio.push_back(std::move(item));
    addItemFase(f, icone);
    return f;
}

void QUZ3dView::carregarRelatoriosQUZ(const QList<CPaginaImpressao*>& lista, const QString& nomeGrupo) {
    CPlanoTratamento* plano = m_dados->fases();
    CFases* grupo =
        novoItemRelatorio(m_contadorRelatorios++, 7, nomeGrupo, buscarPorIdLista(plano->fases, plano->idFaseRaiz),
                          QString(), QStringLiteral("rel.ico"));
    std::int32_t proximo = maiorIdPlano(plano) + 1;
    // The groups met so far, by their key (the first part of the name, or
    // the first two joined). A layout goes under the group its own name
    // gives, whatever came in between.
    QHash<QString, CFases*> grupos;
    for (const CPaginaImpressao* layout : lista) {
        if (!layout) continue;
        const QStringList partes = layout->Nome.split(QLatin1Char('/'), Qt::KeepEmptyParts);
        const int n = partes.size();
        CFases* pai = grupo;
        if (n == 2 || n == 3) {
            CFases*& primeiro = grupos[partes[0]];
            if (!primeiro)
                primeiro = novoItemRelatorio(proximo++, 0, QStringLiteral("Grupo: %0").arg(partes[0]), grupo, QString(),
                                             QStringLiteral("lista.ico"));
            pai = primeiro;
        }
        if (n == 3) {
            CFases*& segundo = grupos[QLatin1Char('/') + partes[0] + partes[1]];
            if (!segundo)
                segundo = novoItemRelatorio(proximo++, 7, QStringLiteral("Grupo: %0").arg(partes[1]), pai, QString(),
                                            QStringLiteral("lista.ico"));
            pai = segundo;
        }
        CFases* item =
            novoItemRelatorio(proximo++, 7, nomeBase(layout->Nome), pai, layout->caminho, QStringLiteral("rel.ico"));
        // The report's separately generated pages: the drawings that place
        // loose pictures. The list holds names and paths only; the drawings
        // are read from the layout's document.
        const QString documento = documentoRelatorio(layout->caminho);
        if (documento.isEmpty()) continue;
        const std::unique_ptr<CPaginaImpressao> pagina = carregarLayoutImpressao(documento);
        for (const CDesenho* d : pagina->desenhos)
            if (d && d->texto.contains(QLatin1String("[avulsas]"), Qt::CaseInsensitive))
                novoItemRelatorio(proximo++, 7, nomeBase(d->texto), item, QString(), QStringLiteral("lista.ico"));
    }
}

void QUZ3dView::duplicaRelatorio() {
    CInteracaoUsuario::PedidoArquivo pedido;
    pedido.pai = this;
    pedido.titulo = tr("Save File");
    pedido.pasta = caminhoDados(QStringLiteral("Impressao"));
    pedido.filtros = QStringList{tr("Relatorio (*.rel)")};
    const QString nome = escolherArquivoSalvarUsuario(pedido);
    QTreeWidgetItem* atual = ui->widPanWidget->arvoreTemplates()->currentItem();
    if (!atual) return;
    const QString base = semExtensaoRelatorio(atual->data(1, kPapelCaminho).toString());
    if (!nome.isEmpty()) {
        copiarSemSobrescrever(base + QStringLiteral(".rel"), nome);
        copiarSemSobrescrever(base + QStringLiteral(".rel.xml"), nome + QStringLiteral(".xml"));
    }
    carregarFases();
}

void QUZ3dView::grupoRelPaciente() {
    QTreeWidgetItem* atual = ui->widPanWidget->arvoreTemplates()->currentItem();
    if (!atual) return;
    CVolumeCTR* estudo = this->estudo();
    const QString pastaCaso = estudo ? estudo->pastaCaso : QString();
    if (pastaCaso.isEmpty()) {
        gravarLog(QStringLiteral("[OzraDxViewer] grupo nao copiado: nenhum estudo aberto"));
        return;
    }
    for (int k = 0; k < atual->childCount(); ++k) {
        // The path is taken in lower case: the file is found whatever the
        // case of its name on disk, and keeps that name in the case folder.
        const QString pedido = atual->child(k)->data(1, kPapelCaminho).toString().trimmed().toLower();
        if (pedido.isEmpty()) continue;
        const QString origem = ozra::plataforma::caminhoExistenteOu(pedido);
        const QString destino = pastaCaso + QLatin1Char('/') + QFileInfo(origem).fileName();
        copiarSemSobrescrever(origem, destino);
        // A ".rel.xml" document brings its ".rel" companion along.
        QString companheira = pedido;
        companheira.remove(QStringLiteral(".xml"));
        if (companheira == pedido) continue;
        const QString origemCompanheira = ozra::plataforma::caminhoExistenteOu(companheira);
        QString destinoCompanheira = destino;
        destinoCompanheira.remove(QStringLiteral(".xml"), Qt::CaseInsensitive);
        copiarSemSobrescrever(origemCompanheira, destinoCompanheira);
    }
    carregarFases();
}

QString QUZ3dView::caminhoBaseRelatorio(const QString& caminho) {
    QString c = caminho.trimmed();
    if (c.isEmpty()) return c;
    for (const char* fim : {".rel.xml", ".rel", ".xml"})
        if (c.endsWith(QLatin1String(fim), Qt::CaseInsensitive)) {
            c.chop(static_cast<int>(qstrlen(fim)));
            return c;
        }
    for (const char* fim : {".jpg", ".bmp", ".jpeg"})
        if (c.endsWith(QLatin1String(fim), Qt::CaseInsensitive)) {
            const QFileInfo info(c);
            return info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
        }
    return c;
}

void QUZ3dView::removerItemRelatorioAtual() {
    QTreeWidget* arvore = ui->widPanWidget->arvoreTemplates();
    QTreeWidgetItem* item = arvore->currentItem();
    if (!item) return;
    // The next current item: a sibling (next, else previous), never a
    // descendant of the item that goes.
    QTreeWidgetItem* pai = item->parent();
    QTreeWidgetItem* proximo = nullptr;
    if (pai) {
        const int i = pai->indexOfChild(item);
        proximo = i + 1 < pai->childCount() ? pai->child(i + 1) : (i > 0 ? pai->child(i - 1) : nullptr);
    } else {
        const int i = arvore->indexOfTopLevelItem(item);
        proximo = i + 1 < arvore->topLevelItemCount() ? arvore->topLevelItem(i + 1)
                                                      : (i > 0 ? arvore->topLevelItem(i - 1) : nullptr);
    }
    delete item;
    // Ancestors left without children go too, upwards.
    while (pai && pai->childCount() == 0) {
        QTreeWidgetItem* acima = pai->parent();
        delete pai;
        pai = acima;
    }
    // The chosen item may have gone with an emptied ancestor.
    if (proximo) {
        bool presente = false;
        for (QTreeWidgetItemIterator it(arvore); *it && !presente; ++it) presente = *it == proximo;
        if (presente) arvore->setCurrentItem(proximo);
    }
}
