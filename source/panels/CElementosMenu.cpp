// The element menu of the elements panel and the commands it runs: the
// panel's own (through the study) and the dispatcher's (by object name).
#include "app/Traducao.h"
#include "panels/CElementosWidget.h"
#include "panels/ListaCanais.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/ListasPontos.h"
#include "app/ui/Dialogos.h"
#include "panels/CfrmDuplicaArco.h"
#include "panels/CfrmSalvarTemplate.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CListaCortes.h"
#include "stores/CPlanoTratamento.h"
#include "stores/ListaRegistros.h"
#include "stores/Template.h"
#include "stores/TiposAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <QAction>
#include <QCursor>
#include <QListWidget>
#include <QMenu>
#include <QSet>
#include <QTreeWidget>

#include <vtkVolume.h>

#include <memory>

namespace {

const QString kIconeVisivel = QStringLiteral(":/img/img/ligado.png");
const QString kIconeBloqueado = QStringLiteral(":/img/img/Nao.png");

/// The phase a study without one works in: it lives as long as the program,
/// as the plan's phases do.
CFases* faseVazia() {
    // The static local is built on the first call and handed out by pointer, so studies without a
    // phase share this one object and nobody may delete it.
    static CFases fase;
    return &fase;
}

}  // namespace

// Builds the menu for the list's current row, not for the point: pt is ignored and the menu opens
// at the cursor, so a caller must set the current row first, as contextoArvoreElementos does. The
// prop, curva and volume of the element each decide on their own group of entries, and an element
// with both prop and curva gets both groups.
void CElementosWidget::exibirMenuElemento(const QPoint& pt) {
    Q_UNUSED(pt)
    CVolumeCTR* e = estudo();
    const int r = linhaAtual();
    // The row must exist in the list and among the study's elements, since the two are matched by
    // position only. With 5 list rows and 4 elements, row 4 passes the list test and stops at the
    // last one.
    if (!e || !e->elementos || r < 0 || r >= quantidadeAtores() || r >= e->elementos->elementos.size()) return;
    if (itemAtor(r)->isHidden()) return;
    CAtor* a = e->elementos->elemento(r);
    if (!a) return;
    e->elementoSelecionado = r;
    // Duplicate and Transfer return at once when faseAtual is null; filling it here lets them run
    // in a study that has no phase yet.
    if (!e->faseAtual) e->faseAtual = faseVazia();

    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuElemento"));
    auto acao = [&](const char* pt, const char* en, const char* nome, auto manipulador) {
        QAction* x = menu.addAction(texto(QString::fromUtf8(pt), QString::fromUtf8(en)));
        if (nome) x->setObjectName(QString::fromLatin1(nome));
        connect(x, &QAction::triggered, this, manipulador);
        return x;
    };
    auto comando = [&](const char* pt, const char* en, const char* nome) {
        const QString n = QString::fromLatin1(nome);
        return acao(pt, en, nome, [this, n] { enviarComando(n); });
    };

    // True also for an element with no volume at all; only one showing a volume other than the
    // study's loses Delete and Lock. excluirElementosSelecionados repeats the test per row,
    // because the selection may hold other kinds of element than the current row.
    const bool volumeProprio = !a->volume || a->volume == e->volume.Get();
    acao("Ocultar / Mostrar", "Hide / Show", nullptr, [this] { alternarVisibilidadeSelecionados(estudo()); });
    if (volumeProprio) {
        acao("Excluir", "Delete", nullptr, [this] { excluirElementosSelecionados(); });
        acao("Bloquear", "Lock", nullptr, [this] { bloquearSelecionados(); });
    }
    menu.addSeparator();
    // Used from both branches below. The prop branch leaves it out when there is a curva, because
    // the curva branch adds it, so an element with both gets the entry once.
    auto fixarAltura = [&] {
        acao("Fixar mesma altura do corte", "Fix same cut height", nullptr, [this] { posicionarSelecionados(-1); });
    };
    if (a->prop) {
        acao("Calibrar", "Calibrate", nullptr, [this] {
            if (CVolumeCTR* v = estudo(); v && v->cortes) v->cortes->setFerramenta(9);
        });
        acao("Alinhar", "Align", nullptr, [this] {
            if (CVolumeCTR* v = estudo(); v && v->cortes) v->cortes->setFerramenta(10);
        });
        acao("Deixar Plano", "Flatten", nullptr, [this] { planificarSelecionados(); });
        acao("Ir para Posicao de trabalho", "Go to work position", nullptr, [this] { posicionarSelecionados(-2); });
        if (!a->curva) fixarAltura();
    }
    if (a->curva) {
        acao("Axial em curva", "Curved axial", nullptr, [this] { axialEmCurva(); });
        acao("Salvar como template", "Save as template", nullptr, [this] { salvarComoTemplate(); });
        acao("Fechar Curva", "Close Curve", nullptr, [this] { fecharCurvasSelecionadas(); });
        acao("Duplicar...", "Duplicate...", nullptr, [this] { duplicarSelecionados(); });
        acao("Renomear", "Rename", nullptr, [this] { renomearAtual(); });
        acao("Mostrar Medida", "Show Measurements", nullptr, [this] { alternarMedidaSelecionados(); });
        acao("Transferir para a fase atual", "Transfer to current phase", nullptr,
             [this] { transferirParaFaseAtual(); });
        fixarAltura();
    }
    comando("Exportar STL/PLY/OBJ", "Export STL/PLY/OBJ", "pExportarSTL");
    comando("Selecionar Cor", "Select Color", "pSelectColor");
    if (a->volume) {
        acao("Exportar Dicom Multi Files", "Export Dicom Multi Files", "pExportarDICOMMF", [this] {
            if (callbackConverterAtor) callbackConverterAtor();
        });
        comando("Registro...", "Registration...", "pWizardRegistro");
        comando("Adicionar STL/PLY/OBJ", "Add STL/PLY/OBJ", "pAddSTL");
    } else {
        comando("Posicionar em (0,0,0)", "Position at (0,0,0)", "pPosicionarEmZero");
        comando("Posicionar Escaneamento", "Position Actor", "pPosicionarScan");
        if (a->recortado)
            comando("Remover Recorte", "Remove cropping", "pIncorporarRecorte");
        else
            comando("Incorporar Recorte", "Use cropping", "pIncorporarRecorte");
        comando("Registro...", "Registration...", "pWizardRegistro");
        comando("Girar 180gr", "Rotate 180dg", "pGirar90");
        comando("Girar -180gr", "Rotate -180dg", "pGirar90N");
        comando("Posicionar Abaixo", "Position below", "pMovimentarBX");
        comando("Adicionar STL/PLY/OBJ", "Add STL/PLY/OBJ", "pAddSTL");
    }
    acionarMenuUsuario(&menu, QCursor::pos());
}

// Narrows the selection to row i and reuses the deletion of selected rows. The old selection is
// cleared first because linhasValidas reads the list's selection: a row left selected would be
// deleted as well.
void CElementosWidget::excluirElemento(int i) {
    if (!itemAtor(i)) return;
    limparSelecaoAtores();
    setLinhaAtual(i);
    selecionarLinha(i);
    excluirElementosSelecionados();
    renderizar3d();
}

// Works in two passes: the first picks the rows that may go and notes their phases, the second
// removes them. Phases, lists and tree are then brought in line with what is left, and the slices
// are drawn last.
void CElementosWidget::excluirElementosSelecionados() {
    CVolumeCTR* e = estudo();
    if (!e || !e->elementos) return;
    const QList<int> linhas = linhasValidas(e);
    bool segmentacao = false;
    QList<int> excluidas;
    QList<int> fasesExcluidas;
    for (int linha : linhas) {
        const CAtor* a = e->elementos->elemento(linha);
        if (!a) continue;
        if (a->tipo == kTipoAtorSegmentacao) segmentacao = true;
        if (a->volume && a->volume != e->volume.Get()) continue;
        excluidas << linha;
        if (a->fase > 0 && !fasesExcluidas.contains(a->fase)) fasesExcluidas << a->fase;
    }
    // From the highest row down: every row still to go keeps naming its element.
    for (int k = excluidas.size() - 1; k >= 0; --k) {
        const int linha = excluidas.at(k);
        const CAtor* a = e->elementos->elemento(linha);
        // The item taken out of the list belongs to the caller, so it is deleted here. List row
        // and element go in the same turn, which keeps row k naming element k; with rows 2 and 5
        // chosen, 5 goes first and 2 is still the same element.
        delete removerItemAtor(linha);
        if (a && a->volume && a->volume == e->volume.Get())
            e->removerVolumeProprio();
        else
            e->elementos->removerAtores(linha);
    }
    if (!excluidas.isEmpty()) {
        e->alterado = true;
        e->elementoSelecionado = -1;
    }
    CBuildPST* dados = callbackDados ? callbackDados() : nullptr;
    if (dados && dados->fases()) {
        CPlanoTratamento* plano = dados->fases();
        for (int numero : fasesExcluidas) {
            bool usada = false;
            // Runs after the removal, so it looks only at the survivors. If phase 4 had elements
            // in rows 2 and 5 and only row 2 was deleted, the one left sets usada and the phase
            // stays.
            for (const CAtor* a : e->elementos->elementos)
                if (a && a->fase == numero) usada = true;
            CFases* f = usada ? nullptr : buscarPorIdLista(plano->fases, numero);
            if (!f || f->textoArquivo().isEmpty()) continue;
            // The phase only held an imported file: it goes with its last element.
            plano->fases.removeAll(f);
            plano->fasesArquivo.removeAll(f);
        }
    }
    // The first entry of the position's list is its own curve: it stays.
    if (e->cortes)
        if (CListaCortes* posicao = e->cortes->posicaoAngulacaoAtual())
            for (int k = posicao->elementos.size() - 1; k >= 1; --k)
                if (posicao->elementos.at(k) && posicao->elementos.at(k)->tipo == 9) posicao->elementos.removeAt(k);
    // The canal list and the tree both store element rows as numbers, so they are rebuilt once the
    // rows have shifted.
    preencherListaCanais(e);
    atualizarArvoreElementos();
    if (callbackAtualizarArvore) callbackAtualizarArvore();
    if (callbackAtualizarVetores) callbackAtualizarVetores();
    if (segmentacao && callbackCanalExcluido) callbackCanalExcluido();
    renderizarCortes();
}

void CElementosWidget::bloquearSelecionados() {
    CVolumeCTR* e = estudo();
    if (!e || !e->elementos) return;
    bool mudou = false;
    for (int linha : linhasValidas(e)) {
        CAtor* a = e->elementos->elemento(linha);
        if (!a) continue;
        // Each row flips on its own: a selection of one locked and one free element comes out with
        // the two swapped.
        a->bloqueado = !a->bloqueado;
        mudou = true;
        definirIconeLinha(linha, a->bloqueado ? kIconeBloqueado : kIconeVisivel);
    }
    if (mudou) e->alterado = true;
}

void CElementosWidget::planificarSelecionados() {
    CVolumeCTR* e = estudo();
    if (!e) return;
    for (int linha : linhasValidas(e)) e->planificarElemento(linha);
}

// p goes to the study as it is. The menu passes -1 for the same cut height and -2 for the work
// position, so these two values must keep their meaning next to ordinary positions.
void CElementosWidget::posicionarSelecionados(double p) {
    CVolumeCTR* e = estudo();
    if (!e) return;
    for (int linha : linhasValidas(e)) e->setPosicaoElemento(linha, p);
}

void CElementosWidget::axialEmCurva() {
    CVolumeCTR* e = estudo();
    const CAtor* a = e && e->elementos ? e->elementos->elemento(linhaAtual()) : nullptr;
    PanControle* pan = e ? e->panControle : nullptr;
    if (!a || !a->curva || !pan) return;
    seguirCurvaNaPan(pan, *a->curva, 1);
}

void CElementosWidget::salvarComoTemplate() {
    CVolumeCTR* e = estudo();
    const int i = linhaAtual();
    const CAtor* a = e && e->elementos ? e->elementos->elemento(i) : nullptr;
    // Any element with a control set: the wizard itself tells the user
    // when it has no legs.
    if (!a || !a->curva) return;
    CfrmSalvarTemplate dialogo(this);
    dialogo.indiceElemento = i;
    dialogo.setControlador(e);
    executarDialogo(&dialogo);
}

void CElementosWidget::fecharCurvasSelecionadas() {
    CVolumeCTR* e = estudo();
    if (!e) return;
    for (int linha : linhasValidas(e)) e->fecharCurva(linha);
}

// Duplicates the selected curves into the phase and view chosen in the dialog. The study's
// duplicarCurva takes only a name and a value; the target phase, the clicked view, the mirror
// choice and the selected element reach it through fields of the study, so these are set first,
// and the view and phase are put back afterwards.
void CElementosWidget::duplicarSelecionados() {
    CVolumeCTR* e = estudo();
    const int i = linhaAtual();
    const CAtor* a = e && e->elementos ? e->elementos->elemento(i) : nullptr;
    CBuildPST* dados = callbackDados ? callbackDados() : nullptr;
    if (!a || !e->faseAtual || !dados || !e->cortes) return;
    CfrmDuplicaArco dialogo(this, Qt::Window | Qt::FramelessWindowHint, dados);
    // resultado goes in as the current phase number and comes back as the chosen one; 0 means
    // there is nothing to duplicate.
    dialogo.resultado = e->faseAtual->numero;
    if (a->lado != 3) dialogo.alteraCorteAtual();
    executarDialogo(&dialogo);
    if (dialogo.resultado == 0) return;
    CCorte2d* vistaAntes = e->cortes->buscarCorte(a->lado);
    CFases* faseAntes = e->faseAtual;
    if (CCorte2d* vista = e->cortes->buscarCorte(dialogo.getLado())) e->cortes->corteClicado = vista;
    if (CFases* f = dados->fases() ? buscarPorIdLista(dados->fases()->fases, dialogo.resultado) : nullptr)
        e->faseAtual = f;
    e->espelharDuplicacao = dialogo.espelhar();
    // Read before the selection is cleared: linhasValidas takes its rows from that selection and
    // would return none afterwards.
    const QList<int> linhas = linhasValidas(e);
    limparSelecaoAtores();
    for (int linha : linhas) {
        e->selecionarElemento(linha);
        e->elementoSelecionado = linha;
        e->duplicarCurva(dialogo.getNome(), dialogo.getValor());
    }
    renderizarCortes();
    if (vistaAntes) e->cortes->corteClicado = vistaAntes;
    e->faseAtual = faseAntes;
}

void CElementosWidget::renomearAtual() {
    const int r = linhaAtual();
    QListWidgetItem* item = itemAtor(r);
    if (!item) return;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // Once the tree stands in for the list, the list is hidden: the name is
    // edited where the user sees it, in the row's tree item.
    if (QTreeWidgetItem* t = itemArvoreDaLinha(r)) {
        t->setFlags(t->flags() | Qt::ItemIsEditable);
        arvore->editItem(t, 1);
        // The same delegate serves every rename in the tree, so a plain connect would add one more
        // call to the slot each time; UniqueConnection keeps it at one.
        connect(arvore->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, &CElementosWidget::onElementoEditEnd,
                Qt::UniqueConnection);
        return;
    }
    ui->lstAtores->editItem(item);
    connect(ui->lstAtores->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            &CElementosWidget::onElementoEditEnd, Qt::UniqueConnection);
}

// Runs whenever the editor closes, confirmed or cancelled, since the hint is not looked at. It
// works on the current row, and the study is marked as changed only if the row's text differs from
// the stored name.
void CElementosWidget::onElementoEditEnd(QWidget*, QAbstractItemDelegate::EndEditHint) {
    CVolumeCTR* e = estudo();
    const int r = linhaAtual();
    QListWidgetItem* item = itemAtor(r);
    if (!e || !e->elementos || !item || r >= e->elementos->elementos.size()) return;
    QTreeWidgetItem* t = itemArvoreDaLinha(r);
    // The tree item's editable flag tells that the edit took place in the tree; its text is then
    // copied to the list item, from which the name is read.
    if (t && (t->flags() & Qt::ItemIsEditable)) {
        item->setText(t->text(1));
        t->setFlags(t->flags() & ~Qt::ItemIsEditable);
    }
    // The name is kept as typed; whoever makes a file name of it later
    // makes it a safe one.
    if (CAtor* a = e->elementos->elemento(r)) {
        const QString novo = item->text();
        if (novo != a->nome) e->alterado = true;
        a->nome = novo;
    }
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    if (t) t->setText(1, item->text());
}

void CElementosWidget::alternarMedidaSelecionados() {
    CVolumeCTR* e = estudo();
    if (!e || !e->elementos) return;
    bool mudou = false;
    for (int linha : linhasValidas(e))
        if (CAtor* a = e->elementos->elemento(linha)) {
            a->medida = !a->medida;
            mudou = true;
        }
    renderizarCortes();
    if (mudou) e->alterado = true;
}

void CElementosWidget::transferirParaFaseAtual() {
    CVolumeCTR* e = estudo();
    if (!e || !e->elementos || !e->faseAtual) return;
    const CFases* f = e->faseAtual;
    bool mudou = false;
    for (int linha : linhasValidas(e)) {
        CAtor* a = e->elementos->elemento(linha);
        QListWidgetItem* item = itemAtor(linha);
        if (!a || !item) continue;
        // Only the shown text gets the phase; the element's name stays bare. The two-argument arg
        // fills both places in one pass, so a name that itself contains %1 is left alone.
        setTextoElemento(linha, QStringLiteral("%0 - (%1)").arg(a->nome, textoPtEnIdioma(f->textoDescricao())));
        // Compared before the assignment, which would make the two equal. An element already in
        // this phase gets its text and colour set again but does not mark the study as changed.
        if (a->fase != f->numero) mudou = true;
        a->fase = f->numero;
        e->elementos->setCorCodigo(linha, f->cor);
        renderizarCortes();
    }
    if (mudou) e->alterado = true;
}
