// The window's side of the planning tree: choosing a phase or a report
// item (the views return to the phase's saved state, the help and comment
// boxes show it, the report page appears as a preview), removing items,
// the comment, the assessment choice, and the deletions and additions of
// findings made elsewhere carried into the study's phases, drawings and
// case files.
//
// Tree items: column 0 the description with the phase id under
// Qt::StatusTipRole (0 no phase); column 1 the report file name under the
// same role. Ids: 8999 the dynamic report root, 8998 the saved views, 9000
// and above special groups, 7000 to 7999 report groups of the templates
// tree.
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CPosicao.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "drawings/CEditorDesenhos.h"
#include "mainwindow/ui/Despachante.h"
#include "mainwindow/ui/PaginasRelatorio.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CPanWidget.h"
#include "panels/CPlanejamentoWidget.h"
#include "reports/ui/ReportEditorWindow.h"
#include "stores/CBuildPST.h"
#include "stores/CDesenho.h"
#include "stores/CFases.h"
#include "stores/CListaCortes.h"
#include "stores/CPaginaImpressao.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CRelatorios.h"
#include "stores/CRelatoriosPST.h"
#include "stores/LayoutImpressao.h"
#include "stores/LeituraPlano.h"
#include "stores/ListaRegistros.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCortesMPR.h"
#include "voice/ui/CfrmLaudoDinamico.h"
#include "volume/CVolumeCTR.h"

#include <QDir>
#include <QFileInfo>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>

namespace {

constexpr int kPapelFase = Qt::StatusTipRole;
constexpr int kRaizLaudo = 8999;
constexpr int kRaizSalvos = 8998;

int idDoItem(const QTreeWidgetItem* item) {
    return item ? item->data(0, kPapelFase).toInt() : 0;
}

/// The item's report file name, else its nearest ancestor's.
QString relatorioDoItem(const QTreeWidgetItem* item) {
    for (const QTreeWidgetItem* i = item; i; i = i->parent()) {
        const QString nome = i->data(1, kPapelFase).toString().trimmed();
        if (!nome.isEmpty()) return nome;
    }
    return QString();
}

bool ehSalvosOuLaudo(const CFases* f) {
    return f && (f->numero == kRaizLaudo || f->numero == kRaizSalvos);
}

}  // namespace

void QUZ3dView::selecionaFase(QTreeWidgetItem* item, int) {
    // The templates tree reaches this slot too: a stored position chosen
    // there is only a report item.
    const bool deTemplates = sender() && sender()->objectName() == QLatin1String("tvwTemplates");
    bool previewMostrado = false;
    bool grupoRelatorio = false;
    CVolumeCTR* estudo = this->estudo();
    if (item) {
        const int id = idDoItem(item);
        const QString nomeRelatorio = relatorioDoItem(item);
        CFases* fase = buscarPorIdLista(m_dados->fases()->fases, id);
        if (fase && id >= 9000 && fase->textoDescricao().startsWith(QLatin1String("Posicao")) && deTemplates)
            fase = nullptr;
        if (fase) {
            ui->widPlanejamento->setAjuda(QStringLiteral("<html><strong>%2<br>%0<br></strong>%1</html>")
                                              .arg(textoPtEnIdioma(fase->textoDescricao()).toHtmlEscaped(),
                                                   textoPtEnIdioma(fase->textoAjuda()).toHtmlEscaped(),
                                                   textoIdioma(QStringLiteral("Ajuda"), QStringLiteral("Help"))));
            // The comments are stored as plain text: shown as such, so that
            // their lines and any "<" come back as they were typed.
            ui->widPlanejamento->setComentarios(Qt::convertFromPlainText(fase->textoAnotacao()));
        }
        if (fase && estudo) {
            if (fase->tipoElemento == 1) selecionaAvaliacao(fase->elemento);
            estudo->faseAtual = fase;
            const bool restaurar = fase->tipoElemento == 8 || fase->tipoElemento == 9 || fase->tipoElemento == 12 ||
                                   (fase->pai && (fase->pai->tipoElemento == 8 || fase->pai->tipoElemento == 9)) ||
                                   !fase->atores.isEmpty();
            if (fase->tipoElemento == 6 && !deTemplates) {
                if (fase->posicao && fase->elemento >= 0 && fase->elemento < estudo->posicoes.size())
                    estudo->posicoes.at(fase->elemento)->alturaCorte = fase->posicao->corteAxial;
                if (estudo->cortes) estudo->cortes->selecionarPosicaoAngulacao(fase->elemento);
                if (!ui->actionManter_Obl_quo_na_MPR->isChecked()) exibirPanRx();
            }
            if (fase->posicao && restaurar) {
                if (!deTemplates) {
                    ativaPosicaoGUI(fase);
                    if (estudo->cortes) estudo->cortes->renderizarCortes();
                }
            } else if (!deTemplates && estudo->cortes) {
                estudo->cortes->renderizarCortes();
            }
        }
        QTreeWidget* templates = ui->widPanWidget->arvoreTemplates();
        const bool selecaoTemplates = templates && !templates->selectedItems().isEmpty();
        bool mostrarPreview = !nomeRelatorio.isEmpty();
        if (id >= 9000 && id <= 9999) {
            if (!fase || !fase->pai)
                mostrarPreview = true;
            else if (ehSalvosOuLaudo(fase->pai) || fase->tipoElemento == 12)
                mostrarPreview = !nomeRelatorio.isEmpty();
            else
                mostrarPreview = selecaoTemplates || !nomeRelatorio.isEmpty();
        }
        if (mostrarPreview) {
            QString nome = nomeRelatorio;
            if (nome.isEmpty() && selecaoTemplates && templates->currentItem())
                nome = templates->currentItem()->data(1, kPapelFase).toString().trimmed();
            if (!nome.isEmpty()) {
                ui->widPanWidget->setImagemObliquo(
                    previewRelatorio(nome, m_dados->layoutsImpressao(), estudo ? estudo->pastaCaso : QString()));
                previewMostrado = true;
                if (item->childCount() == 0) {
                    const QString documento = documentoRelatorio(nome);
                    std::shared_ptr<CPaginaImpressao> layout;
                    if (!documento.isEmpty()) layout = carregarLayoutImpressao(documento);
                    if (estudo) estudo->layoutRelatorioAtual = layout;
                    // The loose pictures a report places become its children
                    // (once: an item with children skips this).
                    if (layout)
                        for (const CDesenho* d : layout->desenhos) {
                            if (!d || !d->texto.toLower().contains(QLatin1String("[avulsas]"))) continue;
                            QString texto = d->texto;
                            texto.remove(QStringLiteral("[avulsas]\\"));
                            const int ponto = texto.lastIndexOf(QLatin1Char('.'));
                            if (ponto >= 0) texto.truncate(ponto);
                            auto* filho = new QTreeWidgetItem(item);
                            filho->setText(0, texto);
                        }
                }
            }
        }
        if (id == 0 && estudo && item->text(0).split(QLatin1Char('_')).size() > 1)
            ui->widPanWidget->setImagemObliquo(
                QDir(estudo->pastaCaso).filePath(QStringLiteral("%1.jpg").arg(item->text(0))));
        grupoRelatorio = id >= 7000 && id <= 7999;
    }
    ui->widPanWidget->configurarFerramentasFase(grupoRelatorio, previewMostrado, true);
}

void QUZ3dView::removerNode() {
    QTreeWidgetItem* item = ui->widPlanejamento->faseAtual();
    if (!item) return;
    CPlanoTratamento* plano = m_dados->fases();
    CFases* fase = buscarPorIdLista(plano->fases, idDoItem(item));
    if (!fase) return;
    removerTodosSubs(item);
    if (QTreeWidgetItem* pai = item->parent())
        delete pai->takeChild(pai->indexOfChild(item));
    else
        delete item;
    plano->fases.removeOne(fase);
    if (fase->posicao) m_dados->posicoes()->removeOne(fase->posicao);
    if (CVolumeCTR* e = this->estudo())
        if (e->faseAtual == fase) e->faseAtual = nullptr;
}

void QUZ3dView::removerFaseCriada(CFases* fase) {
    if (!fase || !m_dados) return;
    QTreeWidgetItem* item = ui->widPlanejamento->faseAtual();
    if (item && idDoItem(item) == fase->numero) {
        removerNode();
        return;
    }
    // Not the tree's current item: out of the plan only.
    m_dados->fases()->fases.removeOne(fase);
    if (fase->posicao) m_dados->posicoes()->removeOne(fase->posicao);
    if (CVolumeCTR* e = this->estudo())
        if (e->faseAtual == fase) e->faseAtual = nullptr;
}

void QUZ3dView::removerTodosSubs() {
    removerTodosSubs(ui->widPlanejamento->faseAtual());
}

void QUZ3dView::removerTodosSubs(QTreeWidgetItem* selecionado) {
    if (!selecionado || idDoItem(selecionado) == 0) return;
    CPlanoTratamento* plano = m_dados->fases();
    CVolumeCTR* estudo = this->estudo();
    // Children that name no phase (a report's loose pictures) stay where
    // they are: walking past them, never looping on them.
    int k = 0;
    while (k < selecionado->childCount()) {
        QTreeWidgetItem* filho = selecionado->child(k);
        CFases* fase = buscarPorIdLista(plano->fases, idDoItem(filho));
        if (!fase || idDoItem(filho) == 0) {
            ++k;
            continue;
        }
        removerTodosSubs(filho);
        delete selecionado->takeChild(k);
        plano->fases.removeOne(fase);
        if (fase->posicao) m_dados->posicoes()->removeOne(fase->posicao);
        if (estudo && estudo->faseAtual == fase) estudo->faseAtual = nullptr;
    }
}

void QUZ3dView::salvaComentario() {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo || !estudo->faseAtual) return;
    textoParaStd(estudo->faseAtual, ui->widPlanejamento->textoComentarios());
    estudo->alterado = true;
}

void QUZ3dView::sincronizarFasesGUI() {
    // A fresh plan's phases (the installation's reference plan and
    // protocols) merged into this plan: the texts and kinds of the phases
    // both have come from the reference, the phases it lacks are appended.
    const QList<CFases*> referencia = ozra::plano::lerFasesReferencia();
    QList<CFases*>& fases = m_dados->fases()->fases;
    for (CFases* f : fases) {
        const CFases* ref = f ? buscarPorIdLista(referencia, f->numero) : nullptr;
        if (!ref || ref == f) continue;
        f->setAjuda(ref->textoAjuda());
        f->setArquivo(ref->textoArquivo());
        f->setDescricao(ref->textoDescricao());
        f->setIcone(ref->textoIcone());
        f->destacar = ref->destacar;
        f->elemento = ref->elemento;
        f->ferramentaPadrao = ref->ferramentaPadrao;
        f->tipoElemento = ref->tipoElemento;
        f->cor = ref->cor;
    }
    for (CFases* ref : referencia) {
        if (ref && !buscarPorIdLista(fases, ref->numero))
            fases.append(ref);
        else
            delete ref;
    }
    carregarFases();
}

void QUZ3dView::onFasesLaudoExcluidas(QList<int> idsExcluidos) {
    for (int id : idsExcluidos) ui->widPlanejamento->removerHistoricoFase(id, false);
}

void QUZ3dView::onFaseLaudoRemovidaPorHistorico(int) {
    // The dynamic report form removes the phase from its grid once it
    // exists; without it there is nothing to tell.
    garantirLaudoDinamicoPlanejamento();
}

void QUZ3dView::onAchadosLaudoExcluidos(QStringList achados) {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) return;
    for (const QString& a : achados) {
        const QString achado = a.trimmed();
        if (achado.isEmpty() || estudo->temDesenhoComAchado(achado)) continue;
        // One notice per finding of the list, as for one removed in the
        // views.
        m_achadosRemovidos << achado;
        gravarLog(QStringLiteral("[OzraDxViewer] achado removido: %1").arg(achado));
        ReportEditorWindow::forwardFindingRemoved(achado);
    }
}

void QUZ3dView::registrarAchadoDesenhadoNoPivex(QString descricaoRef, QString regiaoRef, QString regiaoLabel) {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo || descricaoRef.trimmed().isEmpty()) return;
    if (!estudo->buscarOuCriarFase(descricaoRef.trimmed(), regiaoRef.trimmed(), regiaoLabel.trimmed(), true)) return;
    estudo->alterado = true;
    garantirLaudoDinamicoPlanejamento();
    persistirEdicaoAchadosPivex();
}

void QUZ3dView::removerAchadoPivexNoOzra(QString descricaoRef) {
    const QString ref = descricaoRef.trimmed();
    CVolumeCTR* estudo = this->estudo();
    if (ref.isEmpty() || !estudo || !m_dados) return;
    // The finding phases of the reference go through the dynamic report
    // form, which takes their details with them and refreshes its grid; a
    // detail whose item goes is not looked up again.
    QList<std::int32_t> ids;
    for (const CFases* f : m_dados->fases()->fases)
        if (f && f->achado.trimmed().compare(ref, Qt::CaseInsensitive) == 0) ids << f->numero;
    garantirLaudoDinamicoPlanejamento();
    if (m_laudoDinamico)
        for (std::int32_t id : ids)
            if (buscarPorIdLista(m_dados->fases()->fases, id)) m_laudoDinamico->removerAchado(id);
    removerDesenhosAchado(*estudo, [&ref](const CDesenho& d) { return d.tag.compare(ref, Qt::CaseInsensitive) == 0; });
    estudo->alterado = true;
    persistirEdicaoAchadosPivex();
}

void QUZ3dView::removerDesenhosAchado(CVolumeCTR& estudo, const std::function<bool(const CDesenho&)>& remover) {
    CEditorDesenhos* editor = estudo.cortes ? estudo.cortes->editorDesenhos : nullptr;
    if (!editor) return;
    for (int i = editor->desenhos.size() - 1; i >= 0; --i) {
        CDesenho* d = editor->desenhos.at(i);
        if (!d || !remover(*d)) continue;
        if (editor->desenhoAtual == d) editor->desenhoAtual = nullptr;
        editor->desenhos.removeAt(i);
        delete d;
    }
}

void QUZ3dView::persistirEdicaoAchadosPivex() {
    if (persistenciaAchadosPendente) return;
    persistenciaAchadosPendente = true;
    QTimer::singleShot(0, this, [this] {
        persistenciaAchadosPendente = false;
        CVolumeCTR* estudo = this->estudo();
        if (!estudo) return;
        ++m_gravacoesAchados;
        estudo->salvarProjeto();
        if (estudo->cortes) estudo->cortes->renderizarCortes();
        estudo->renderizar3d();
    });
}
