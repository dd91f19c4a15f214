// The phases tree of the planning panel and the templates tree of the
// panoramic panel: filled from the plan, one item per phase with its show
// check box and its add button; the check boxes switch phases and their
// elements, the add buttons make new positions, and a phase's saved view
// state is applied to the views.
//
// Items reach their phases only through the id kept as data of role 4 of
// column 0; every load rebuilds the trees from scratch.
#include "mainwindow/ui/QUZ3dView.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CPosicao.h"
#include "app/CamposFixos.h"
#include "app/Lados.h"
#include "app/Traducao.h"
#include "panels/CPanWidget.h"
#include "panels/CPlanejamentoWidget.h"
#include "panels/CfrmOclusograma.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CListaCortes.h"
#include "stores/CPlanoTratamento.h"
#include "stores/ListaRegistros.h"
#include "stores/RegistroCaso.h"
#include "stores/Template.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"
#include "volume/IProgressoEstudo.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QToolButton>
#include <QTreeWidget>

#include <vtkActor.h>

namespace {

// Builds both trees from the treatment plan and keeps the check boxes, the study and the views in
// step with it. carregarFases empties the trees and passes the phases in plan order to
// addItemFase, which can only hang a phase under an item that already exists, so parents must come
// before their children. The item widgets carry the phase number, from which the slots find the
// phase again, and atualizarFases copies the phases' flags back to the boxes. In the other
// direction, carregarTemplatesFases and ativaPosicaoGUI bring stored elements and states into the
// views, with the study's faseAtual and the slices' corteClicado as shared context.
constexpr int kPapelId = Qt::StatusTipRole;  // role 4
constexpr std::int32_t kRaizLaudo = 8999;
constexpr std::int32_t kRaizSalvos = 8998;

/// Parents under which a phase is a top-level item: the plan's root and the
/// root ids that stored plans may carry.
bool paiDeTopo(const CFases* pai, std::int32_t raiz) {
    return !pai || pai->numero == raiz || pai->numero == 1 || pai->numero == 201 || pai->numero == 1048;
}

// Searches depth first for an exact match of column 0 and appends an item before its descendants,
// so the first result is the uppermost one in the tree.
void buscarPorTexto(QTreeWidgetItem* item, const QString& texto, QList<QTreeWidgetItem*>& achados) {
    if (item->text(0) == texto) achados << item;
    for (int k = 0; k < item->childCount(); ++k) buscarPorTexto(item->child(k), texto, achados);
}

// The phase is only built here: the caller still has to add it to the plan and hand it to the data
// store. If the plan's root id is not found the parent is null, which addItemFase treats as top
// level.
CFases* criarFaseFixa(CPlanoTratamento* plano, std::int32_t id, int tipo, const QString& nome) {
    auto* f = new CFases();
    f->numero = id;
    f->ordem = id;
    f->tipoElemento = tipo;
    f->setDescricao(nome);
    f->pai = buscarPorIdLista(plano->fases, plano->idFaseRaiz);
    return f;
}

// Without a case record the angles stay as the constructor left them.
CListaCortes* posicaoObliqua(std::int32_t id, const QString& nome, const RegistroCaso* caso) {
    auto* c = new CListaCortes();
    c->idobq = id;
    ozra::binario::definirCampo(c->nome, nome, ozra::binario::Codificacao::Latin1);
    if (caso) {
        c->angx = caso->angx;
        c->angy = caso->angy;
        c->angz = caso->angz;
    }
    return c;
}

}  // namespace

// Needs m_dados to be set. Without a study the trees are still filled, and only the oblique
// positions and the panel's table are left out.
void QUZ3dView::carregarFases() {
    QTreeWidget* fasesArvore = ui->widPlanejamento->arvoreFases();
    QTreeWidget* templates = ui->widPanWidget->arvoreTemplates();
    fasesArvore->clear();
    fasesArvore->setColumnCount(3);
    templates->clear();
    templates->setColumnWidth(0, 600);

    CPlanoTratamento* plano = m_dados->fases();
    if (plano->fases.isEmpty()) {
        auto* f = new CFases();
        f->setDescricao(QCoreApplication::applicationName());
        plano->fases.append(f);
        m_dados->adotarFase(f);
    }
    // A study that comes without oblique positions takes them from its
    // position phases, or else gets the four defaults.
    CVolumeCTR* estudo = this->estudo();
    // Decided before the loop because the loop itself fills the list. Tested inside it, two
    // position phases would yield only the first position, as the list would no longer be empty
    // for the second.
    const bool semObliquos = estudo && estudo->posicoes.isEmpty();
    QList<CFases*> fasesPosicao;
    for (CFases* f : plano->fases) {
        if (!f) continue;
        addItemFase(f, f->tipoElemento == 8 ? QStringLiteral("laudo.png") : QStringLiteral("lista.ico"));
        if (f->tipoElemento != 6) continue;
        fasesPosicao << f;
        if (semObliquos) estudo->posicoes.append(posicaoObliqua(f->elemento, f->textoDescricao(), nullptr));
    }
    // Only the first position takes the case's angles; the others made from phases keep their
    // constructed ones.
    if (semObliquos && !estudo->posicoes.isEmpty() && estudo->caso) {
        estudo->posicoes.first()->angx = estudo->caso->angx;
        estudo->posicoes.first()->angy = estudo->caso->angy;
        estudo->posicoes.first()->angz = estudo->caso->angz;
    }
    // Reached when neither the study nor the plan brought a position. Of the four, only position 0
    // receives the case's angles.
    if (estudo && estudo->posicoes.isEmpty()) {
        estudo->posicoes << posicaoObliqua(0,
                                           textoIdioma(QStringLiteral("Posicao Natural"), QStringLiteral("Dual Jaw")),
                                           estudo->caso)
                         << posicaoObliqua(1, QStringLiteral("Maxila"), nullptr)
                         << posicaoObliqua(2, QStringLiteral("Mandibula"), nullptr)
                         << posicaoObliqua(7, QStringLiteral("ATM"), nullptr);
    }
    // The oblique panel lists the study's protocols; with no position phase
    // it makes the default protocol phases first (once: the list it is
    // handed stays empty here, so they are not made twice).
    if (estudo) ui->widPanWidget->setupTabela(estudo, fasesPosicao);

    const struct {
        std::int32_t id;
        int tipo;
        QString nome;
    } fixas[] = {
        {kRaizLaudo, 8, textoIdioma(QString::fromUtf8("Laudo Din\xc3\xa2mico"), QStringLiteral("Dynamic Report"))},
        {kRaizSalvos, 9, textoIdioma(QStringLiteral("Salvos"), QStringLiteral("Saved"))},
    };
    for (const auto& fixa : fixas) {
        // On a later load these phases are already in the plan and got their items in the loop
        // above, so skipping them here prevents duplicates.
        if (buscarPorIdLista(plano->fases, fixa.id)) continue;
        CFases* f = criarFaseFixa(plano, fixa.id, fixa.tipo, fixa.nome);
        addItemFase(f, QStringLiteral("laudo.png"));
        adicionarFasePlano(plano, f);
        m_dados->adotarFase(f);
    }

    // The report lists, read again: the templates of the data folder, the
    // case's reports, and the captured pictures (an empty list for now).
    m_dados->recarregarLayoutsImpressao();
    m_itensRelatorio.clear();
    m_contadorRelatorios = 9000;
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    carregarRelatoriosQUZ(
        *m_dados->layoutsImpressao(),
        cfg->traduzir(QStringLiteral("Relatorio Template"), QStringLiteral("ltr.relatorioTemplate"), QString()));
    carregarRelatoriosQUZ(
        *m_dados->layoutsImpressaoCaso(),
        cfg->traduzir(QStringLiteral("Relatorio Paciente"), QStringLiteral("ltr.relatorioPaciente"), QString()));
    carregarRelatoriosQUZ(
        {}, cfg->traduzir(textoIdioma(QStringLiteral("Imagens Capturadas"), QStringLiteral("Captured Images")),
                          QStringLiteral("ltr.relatorioImgCap"), QString()));
    ui->widPlanejamento->ajustarCabecalhoFases();
}

QTreeWidgetItem* QUZ3dView::addItemFase(CFases* nova) {
    return addItemFase(nova, QStringLiteral("lista.ico"));
}

// Returns null, with nothing added, for a null phase or one whose parent has no item in the chosen
// tree. The order is fixed: choose the tree, find the parent, insert the item, and only then
// attach its widgets.
QTreeWidgetItem* QUZ3dView::addItemFase(CFases* nova, const QString& icone) {
    if (!nova) return nullptr;
    QTreeWidget* fasesArvore = ui->widPlanejamento->arvoreFases();
    QTreeWidget* templates = ui->widPanWidget->arvoreTemplates();
    const std::int32_t raiz = m_dados->fases()->idFaseRaiz;
    const CFases* pai = nova->pai;
    QTreeWidget* alvo = fasesArvore;
    // Type 7 always goes to the templates tree. Otherwise the number and parent decide: phase 9005
    // under parent 40 goes to the templates, while under 8998 or 8999, with no parent, or with
    // type 12, it stays in the phases tree.
    if (nova->tipoElemento == 7)
        alvo = templates;
    else if (nova->tipoElemento != 12 && nova->numero >= 9000 && pai && pai->numero != kRaizSalvos &&
             pai->numero != kRaizLaudo)
        alvo = templates;

    QTreeWidgetItem* itemPai = nullptr;
    const bool topo = paiDeTopo(pai, raiz);
    if (!topo) {
        // The parent's text goes through the same language choice as the item texts below;
        // comparing the raw "pt||en" description would find nothing.
        QList<QTreeWidgetItem*> achados;
        for (int k = 0; k < alvo->topLevelItemCount(); ++k)
            buscarPorTexto(alvo->topLevelItem(k), textoPtEnIdioma(pai->textoDescricao()), achados);
        // A phase whose parent has no item is not listed.
        if (achados.isEmpty()) return nullptr;
        // Names may repeat, so the id settles it. If items 40 and 8998 show the same text and the
        // parent is 8998, the first match is item 40 and the loop replaces it; if no id agrees,
        // the first match stands.
        itemPai = achados.first();
        for (QTreeWidgetItem* a : achados)
            if (a->data(0, kPapelId).toInt() == pai->numero) itemPai = a;
    }

    auto* item = new QTreeWidgetItem();
    // The shipped plan names its phases in both languages ("pt||en").
    item->setText(0, textoPtEnIdioma(nova->textoDescricao()));
    item->setData(0, kPapelId, nova->numero);
    item->setIcon(0, QIcon(QStringLiteral(":/img/img/") + icone));
    // Column 1 uses the same role for the phase's file text, so the column must be given when
    // reading either value.
    item->setData(1, kPapelId, nova->textoArquivo());
    if (itemPai)
        itemPai->addChild(item);
    else
        alvo->addTopLevelItem(item);
    // The test reads the raw description, so it does not depend on the interface language. The
    // item is hidden but still gets its check box, so atualizarFases goes on handling the phase.
    if (alvo == fasesArvore && nova->textoDescricao().contains(QLatin1String("Canal Mandibular"))) {
        item->setHidden(true);
        item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
    }

    auto* marca = new QCheckBox();
    marca->setStyleSheet(QStringLiteral("QCheckBox { background: transparent; }"));
    marca->setProperty("Fase", nova->numero);
    // atualizarFases finds the box by this object name, while marcarFase reads the number from the
    // property; both must hold the phase number.
    marca->setObjectName(QString::number(nova->numero));
    marca->setChecked(nova->mostrar);
    // clicked is emitted for user action but not by setChecked, so atualizarFases can set the
    // boxes without re-entering marcarFase.
    connect(marca, &QCheckBox::clicked, this, &QUZ3dView::marcarFase);
    // setItemWidget works only on an item that is already in the tree, which is why the insertion
    // comes first.
    alvo->setItemWidget(item, 1, marca);

    auto* mais = new QToolButton();
    mais->setObjectName(QStringLiteral("btnAddPos"));
    mais->setGeometry(0, 0, 12, 12);
    mais->setCursor(Qt::PointingHandCursor);
    mais->setText(QStringLiteral("+"));
    mais->setProperty("Fase", nova->numero);
    mais->setToolTip(textoIdioma(QStringLiteral("Adicionar"), QStringLiteral("Add")));
    connect(mais, &QToolButton::clicked, this, &QUZ3dView::addPosicaoGUI);
    alvo->setItemWidget(item, 2, mais);

    // Only phases without a parent start open; a top-level item whose parent is one of the root
    // ids starts closed. Expanding also needs the item to be in the tree.
    item->setExpanded(!pai);
    return item;
}

// Works from sender(), so it has to be reached through a signal; a plain call does nothing. An add
// button selects its own phase, and an unknown number leaves the current phase as it was. Any
// other sender selects phase 8999, and the plan's first phase is used when no phase is current.
void QUZ3dView::addPosicaoGUI() {
    CVolumeCTR* estudo = this->estudo();
    QObject* origem = sender();
    if (!estudo || !m_dados || !origem) return;
    QList<CFases*>& fases = m_dados->fases()->fases;
    if (origem->objectName() == QLatin1String("btnAddPos")) {
        if (CFases* f = buscarPorIdLista(fases, origem->property("Fase").toInt())) estudo->faseAtual = f;
    } else {
        estudo->faseAtual = buscarPorIdLista(fases, kRaizLaudo);
    }
    if (!estudo->faseAtual && !fases.isEmpty()) estudo->faseAtual = fases.first();
    if (estudo->faseAtual) estudo->adicionarNovaFase();
}

void QUZ3dView::marcarFase() {
    CVolumeCTR* estudo = this->estudo();
    auto* marca = qobject_cast<QCheckBox*>(sender());
    if (!estudo || !marca) return;
    // After the switch the boxes are all read back from the plan, not just the clicked one.
    estudo->aplicarVisibilidadeFases(marca->property("Fase").toInt(), marca->isChecked() ? 1 : 0, true);
    atualizarFases();
}

// Also rebuilds the study's idsPontosFases from nothing, taking landmarks only from phases that
// are shown and have a box in the planning tree. Without a study the boxes are still updated.
void QUZ3dView::atualizarFases() {
    CVolumeCTR* estudo = this->estudo();
    QList<int>* necessarios = estudo ? estudo->idsPontosFases : nullptr;
    if (necessarios) necessarios->clear();
    QTreeWidget* arvore = ui->widPlanejamento->arvoreFases();
    for (const CFases* f : m_dados->fases()->fases) {
        if (!f) continue;
        // The occlusogram's visibility buttons follow their arch's phase,
        // whether or not the tree shows it.
        if (QToolButton* b = m_oclusograma ? m_oclusograma->botaoFase(f->numero) : nullptr) b->setChecked(f->mostrar);
        // Only the planning tree is searched, so phases listed in the templates tree stop here and
        // add no landmarks.
        auto* marca = arvore->findChild<QCheckBox*>(QString::number(f->numero));
        if (!marca) continue;
        marca->setChecked(f->mostrar);
        if (!f->mostrar || !necessarios) continue;
        // Spaces are trimmed, and empty, non-numeric and repeated parts are dropped: "12;
        // 7;;abc;12" adds 12 and 7.
        for (const QString& parte : f->valorAnotacao(QStringLiteral("Ponto"), QString()).split(QLatin1Char(';'))) {
            bool ok = false;
            const int id = parte.trimmed().toInt(&ok);
            if (ok && !necessarios->contains(id)) necessarios->append(id);
        }
    }
}

// A phase without a stored state is ignored. The mode is read again through the pointer after the
// panoramic step, so a state that started in mode 1 can still go through the branch that leaves
// the panoramic view.
void QUZ3dView::ativaPosicaoGUI(CFases* fase) {
    CVolumeCTR* estudo = this->estudo();
    if (!fase || !fase->posicao || !estudo) return;
    const CPosicao* estado = fase->posicao;
    // A panoramic state goes to the oblique view; the oblique view may
    // change the state's mode.
    if (estado->modo == 1) ui->widPanWidget->ativarPosicaoObliquo(fase);
    if (estado->modo != 1 && isPanVisible()) {
        exibirCoronal();
        if (estado->obliquo[0] == 0 && estudo->cortes) estudo->cortes->indicePosicao = 0;
    }
    // Type 1 phases, which gerarViewerAvaliacao makes for assessments, only redraw the 3D view;
    // their stored state is not restored.
    if (fase->tipoElemento == 1) {
        estudo->renderizar3d();
        return;
    }
    estudo->restaurarEstado(estado);
    if (estudo->cortes) estudo->cortes->renderizarCortes();
    estudo->renderizar3d();
}

int QUZ3dView::carregarTemplatesFases() {
    CVolumeCTR* estudo = this->estudo();
    if (!m_dados) return 0;
    // Iterates over a copy of the list, so phases added to the plan during the rebuild do not
    // disturb the indices or the count.
    const QList<CFases*> fases = m_dados->fases()->fases;
    if (estudo) {
        estudo->setProgresso(0);
        if (estudo->progresso) estudo->progresso->mostrar();
    }
    // The loop below overwrites the current phase for each rebuilt element, so it is saved here
    // and put back at the end.
    CFases* faseAntes = estudo ? estudo->faseAtual : nullptr;
    const int n = fases.size();
    for (int i = 0; i < n; ++i) {
        CFases* f = fases.at(i);
        if (!f || !estudo) continue;
        // Stays below 99 during the loop: with four phases it reports 0, 24.75, 49.5 and 74.25,
        // and 100 is set only after everything is rebuilt.
        estudo->setProgresso(static_cast<double>(i) / n * 99);
        CCortesMPR* cortes = estudo->cortes;
        // The occlusal phases draw in the last extra view, the others in the
        // axial view.
        if (cortes) {
            CCorte2d* extra = nullptr;
            for (CCorte2d* c : cortes->cortesLista)
                if (c && c->idVista > 100) extra = c;
            // Without an extra view, phases 110 and 111 fall back to the axial view too.
            cortes->corteClicado = (f->numero == 110 || f->numero == 111) && extra ? extra : cortes->axial;
        }
        for (CAtor* registro : f->atores) {
            if (!registro) continue;
            // Panoramic elements are only registered, not rebuilt here; the check keeps a repeated
            // load from listing them twice.
            if (registro->lado == kLadoPan) {
                if (!estudo->elementosPan.contains(registro)) estudo->elementosPan.append(registro);
                continue;
            }
            // The element's own phase number is used, not the phase whose list holds it.
            estudo->faseAtual = buscarPorIdLista(fases, registro->fase);
            // The element's side overrides the view chosen for the phase; when no view matches,
            // the one already set stays.
            if (cortes)
                if (CCorte2d* vista = cortes->buscarCorte(registro->lado)) cortes->corteClicado = vista;
            estudo->reconstruirElemento(*registro);
        }
    }
    if (estudo) {
        estudo->faseAtual = faseAntes;
        atualizarFases();
        estudo->setProgresso(100);
        fechaProgresso();
    }
    return 0;
}

void QUZ3dView::inserirTemplate() {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) return;
    CInteracaoUsuario::PedidoArquivo pedido;
    pedido.pai = this;
    pedido.titulo = tr("Abrir arquivo...");
    pedido.pasta = caminhoDados(QStringLiteral("templates"));
    pedido.filtros =
        QStringList{textoIdioma(QStringLiteral("Filtro (*.tpt *.tpt)"), QStringLiteral("Filter (*.tpt *.tpt)")),
                    textoIdioma(QStringLiteral("Todos (*)"), QStringLiteral("All (*)"))};
    const QStringList arquivos = escolherArquivosUsuario(pedido);
    QStringList vazios;
    const QString pastaTemplates = QFileInfo(caminhoDados(QStringLiteral("templates"))).canonicalFilePath();
    for (const QString& arquivo : arquivos) {
        // Templates are known by their name in the data folder's templates;
        // a file elsewhere is not one of them.
        const QFileInfo info(arquivo);
        // canonicalPath and canonicalFilePath return an empty string for a path that does not
        // exist, so the second test keeps two empty results from counting as the same folder. The
        // name loses only its last suffix: "a.b.tpt" is looked up as "a.b".
        CAtor* a = info.canonicalPath() == pastaTemplates && !pastaTemplates.isEmpty()
                       ? estudo->inserirTemplate(info.completeBaseName())
                       : nullptr;
        if (!a) {
            // Files outside the folder and templates that could not be inserted end up in the same
            // list, shown in one warning after the loop so that one failure does not stop the
            // rest.
            vazios << QDir::toNativeSeparators(arquivo);
            continue;
        }
        if (a->ator) a->ator->SetVisibility(true);
        if (a->ator2) a->ator2->SetVisibility(true);
        if (estudo->cortes) estudo->cortes->renderizarCortes();
    }
    if (!vazios.isEmpty())
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("O template nao tem pontos:\n%1"),
                                 QStringLiteral("The template holds no points:\n%1"))
                         .arg(vazios.join(QLatin1Char('\n'))),
                     pedido.titulo);
}

// Acts only when the current phase is a position phase (type 6). The view state is captured first,
// then its axial slice may be replaced by the curve's mean height, and the final value is copied
// to the oblique position.
void QUZ3dView::atualizarPosicaoPersistidaFaseAtualObliquo() {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo || !m_dados || !estudo->faseAtual || estudo->faseAtual->tipoElemento != 6) return;
    CFases* fase = estudo->faseAtual;
    QList<CPosicao*>& estados = *m_dados->posicoes();
    if (!fase->posicao) {
        fase->posicao = new CPosicao();
        m_dados->adotarPosicao(fase->posicao);
    }
    if (!estados.contains(fase->posicao)) estados.append(fase->posicao);
    estudo->capturarEstado(fase->posicao);
    CCortesMPR* cortes = estudo->cortes;
    // With no valid oblique position the captured state is kept; only the height adjustment is
    // skipped.
    if (!cortes || cortes->indicePosicao < 0 || cortes->indicePosicao >= estudo->posicoes.size()) return;
    CListaCortes* obliquo = estudo->posicoes.at(cortes->indicePosicao);
    if (!obliquo) return;
    // The axial slice of a position drawn by a curve is the curve's mean
    // height.
    const QString nome = ozra::binario::textoCampo(obliquo->nome, ozra::binario::Codificacao::Latin1);
    const CAtor* curva =
        estudo->elementos ? estudo->elementos->elemento(estudo->elementos->buscarPorNome(nome)) : nullptr;
    // The test for items also prevents a division by zero. Points at z 10, 12 and 14 give an axial
    // slice of 12; a mean of exactly 0 leaves the captured slice in place.
    if (curva && curva->curva && !curva->curva->itens.isEmpty()) {
        double soma = 0;
        for (const ItemTemplate& it : curva->curva->itens) soma += it.z;
        const double media = soma / curva->curva->itens.size();
        if (media != 0) fase->posicao->corteAxial = media;
    }
    obliquo->alturaCorte = fase->posicao->corteAxial;
}
