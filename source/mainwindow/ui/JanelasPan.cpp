// The window's panoramic display: switching between the four-pane MPR
// display and the panoramic one, showing the panoramic of the current
// angulation position with its scanner preset, and the slice-pane
// magnifier.
#include "mainwindow/ui/QUZ3dView.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Lados.h"
#include "app/Log.h"
#include "app/PerfilDisplay.h"
#include "app/TiposEstudo.h"
#include "filters/CfrmFiltro2d.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/Despachante.h"
#include "panels/CElementosWidget.h"
#include "panels/CPanWidget.h"
#include "panels/CVectorWidget.h"
#include "panels/CfrmOclusograma.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/NomesSeguros.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CFiltroPreset.h"
#include "stores/CListaCortes.h"
#include "stores/CPlanoTratamento.h"
#include "stores/ConsultaResumoDicom.h"
#include "stores/Template.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

#include <QVTKOpenGLNativeWidget.h>

#include <algorithm>
#include <cmath>

namespace {

// Selects an entry without emitting the combo's signals, so a control set by code does not start
// the slot that a user's choice starts. A null combo is accepted, as callers pass controls
// straight from a pane, and an index at or past the count is dropped: entry 2 of a combo with two
// entries leaves the current one in place.
void indiceSemSinais(QComboBox* c, int i) {
    if (!c || i >= c->count()) return;
    // blockSignals returns the earlier state. Putting that state back, rather than passing false,
    // keeps a combo blocked when the caller had already blocked it.
    const bool antes = c->blockSignals(true);
    c->setCurrentIndex(i);
    c->blockSignals(antes);
}

// The same silent change for a spin box. Qt clamps the value to the box's range and rounds it to
// its decimals, so the box may hold something other than v.
void valorSemSinais(QDoubleSpinBox* d, double v) {
    if (!d) return;
    const bool antes = d->blockSignals(true);
    d->setValue(v);
    d->blockSignals(antes);
}

}  // namespace

// --- the two displays ------------------------------------------------------------------

void QUZ3dView::exibirCoronal() {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) return;
    // exibeJanelasPanCortes moves widCoro and widSagi into this layout. indexOf gives -1 for a
    // widget the layout does not hold, so 0 or more means the pane still stands where the
    // panoramic display put it.
    const auto noPainelPan = [this](QWidget* w) { return ui->verticalLayoutPanMPR->indexOf(w) >= 0; };
    // Worked out before painelExpandido is cleared on the next line, which would lose half of the
    // answer. When no pane was expanded and both panes are already outside the panoramic layout,
    // setDisposicao is skipped and the arrangement in use stays.
    const bool refazer = estudo->painelExpandido != 0 || noPainelPan(ui->widCoro) || noPainelPan(ui->widSagi);
    estudo->painelExpandido = 0;
    for (QWidget* w : {ui->widAtm, ui->widPan, ui->widCortes, ui->widOclusao, ui->widOutras}) w->hide();
    if (m_oclusograma) m_oclusograma->hide();
    ui->widVector->mostrarBotoesPlanos(false);
    for (QWidget* w : {ui->wid3d, ui->widSagi, ui->widAxi, ui->widCoro, ui->widAxi2, ui->widCoro2}) w->show();
    if (refazer) setDisposicao(0);
    // Lets the pending show and layout events run now, so that atualizarControles works on panes
    // already in their new places.
    QCoreApplication::processEvents();
    atualizarControles();
    // Silent on purpose: the combo's change signal is joined to cmbObliquoClick, which calls this
    // method again for an entry whose data is -1.
    if (QComboBox* c = findChild<QComboBox*>(QStringLiteral("cmbObliquos"))) indiceSemSinais(c, 0);
    if (estudo->panControle) estudo->panControle->setVisivel(false);
}

// Arranges the panoramic display; novoExibirPan calls it once the current position has an element.
// exibirCoronal is the way back, and it recognises this display by the two panes moved at the end.
void QUZ3dView::exibeJanelasPanCortes() {
    ui->widAtm->hide();
    ui->widPan->setMinimumWidth(500);
    // QSplitter moves a widget it already holds to the end, so adding the three in turn gives this
    // order whatever it was before. widCoro2 takes its place here but is hidden by the next loop.
    for (QWidget* w : {ui->widPan, ui->wid3d, ui->widCoro2}) m_splitterInferior->addWidget(w);
    for (QWidget* w : {ui->widSagi, ui->widCoro, ui->widCoro2, ui->widOclusao, ui->widAxi2, ui->widOutras}) w->hide();
    if (m_oclusograma) m_oclusograma->hide();
    for (QWidget* w : {ui->widPan, ui->widCortes, ui->widAxi}) w->show();
    setDisposicao(0);
    QCoreApplication::processEvents();
    if (CFormBuilder* b = builderDoLado(kLadoCortes); b && b->janelaVTK()) b->janelaVTK()->update();
    // Adding the panes here takes them out of the layout that held them. The hide loop above had
    // hidden both, so they need their own show calls after the move.
    ui->verticalLayoutPanMPR->addWidget(ui->widCoro);
    ui->verticalLayoutPanMPR->addWidget(ui->widSagi);
    ui->widCoro->show();
    ui->widSagi->show();
}

// --- panes and camera presets by the sender's name ---------------------------------------------

void QUZ3dView::mostrarJanela() {
    // One slot serves many actions and a button, told apart by the sender's object name. Called
    // directly, without a sender, it does nothing, and a name that matches no test below has no
    // effect.
    CVolumeCTR* estudo = this->estudo();
    if (!estudo || !sender()) return;
    const QString nome = sender()->objectName();
    if (nome == QLatin1String("actionTodas") && estudo->tipoEstudo == kEstudoVolume)
        for (QWidget* w : {ui->widAxi, ui->widAxi2, ui->wid3d, ui->widSagi, ui->widCoro}) w->show();
    if (nome == QLatin1String("actionAxial_e_Oclusao") || nome == QLatin1String("btnOclusao")) exibirOclusao(estudo);
    if (nome == QLatin1String("actionIntraorais")) exibirIntraorais(estudo);
    // These rows only show their pane; the others stay as they are, so panes can be added to the
    // display one at a time.
    const struct {
        const char* acao;
        QWidget* painel;
    } paineis[] = {{"action3d", ui->wid3d},
                   {"actionSagital", ui->widSagi},
                   {"actionCoronal", ui->widCoro},
                   {"actionAxi2", ui->widAxi2}};
    for (const auto& p : paineis)
        if (nome == QLatin1String(p.acao)) p.painel->show();
    // The place in this list is the code given to setDisposicao: actionDisposicaoPadrao is 0 and
    // actionFatiar_Sagital is 6. Reordering the names changes what each action does, and the bound
    // of the loop below must follow the number of entries.
    static const char* const kDisposicoes[] = {
        "actionDisposicaoPadrao",   "actionAlternativo_1",       "actionAlternativo_2",
        "actionPriorizar_Sag_e_3d", "actionPriorizar_Sag_e_Axi", "actionPriorizar_Sag_e_Coro",
        "actionFatiar_Sagital",     "actionFatiar_Coronal",      "actionFatiar_Axial"};
    for (int i = 0; i < 9; ++i)
        if (nome == QLatin1String(kDisposicoes[i])) setDisposicao(i);
}

// Switches the window to the occlusal display. Expanded panes are dealt with first, then the panes
// are shown and hidden, and only after that are the elements adjusted.
void QUZ3dView::exibirOclusao(CVolumeCTR* estudo) {
    for (CFormBuilder* b : estudo->formBuilders)
        if (b) b->verificarExpandido();
    if (estudo->cortes) estudo->cortes->ocultarElementoPosicao();
    for (QWidget* w : {ui->widAxi, ui->widAxi2}) w->show();
    for (QWidget* w : {ui->wid3d, ui->widSagi, ui->widCoro, ui->widCoro2, ui->widPan, ui->widCortes, ui->widAtm})
        w->hide();
    ui->widOclusao->show();
    ui->widOutras->hide();
    if (m_oclusograma) {
        m_oclusograma->show();
        selecionaReposicao(QString());
    }
    // The upper occlusal plane element is switched by its row.
    CElementosWidget* painel = ui->widElementos;
    // The panel's operation works on the selected rows, so the selection is first reduced to the
    // one wanted. The search ends at the first row that starts with "Axial 3", in either case, and
    // without such a row nothing is switched.
    QListWidget* linhas = painel->listaAtores();
    for (int r = 0; r < linhas->count(); ++r) {
        if (!linhas->item(r)->text().startsWith(QStringLiteral("Axial 3"), Qt::CaseInsensitive)) continue;
        linhas->clearSelection();
        linhas->setCurrentRow(r);
        painel->alternarVisibilidadeSelecionados(estudo);
        break;
    }
    // The jaw elements take the axial views to their height.
    if (estudo->elementos)
        for (int i = 0; i < estudo->elementos->elementos.size(); ++i) {
            // A missing element gives an empty name, which matches neither word. The test looks
            // for the word anywhere in the lower-case name, so "Modelo Superior" matches as well
            // as "superior".
            const CAtor* a = estudo->elementos->elemento(i);
            const QString n = a ? a->nome.toLower() : QString();
            if (n.contains(QLatin1String("superior")) || n.contains(QLatin1String("inferior")))
                estudo->setPosicaoElemento(i, -2);
        }
}

// Shows the study's three intraoral pictures in the gallery pane. The first call builds the pane;
// later calls keep the builder, hide the elements already on the gallery side and open the
// pictures again.
void QUZ3dView::exibirIntraorais(CVolumeCTR* estudo) {
    const QString pasta = pastaImagensEstudo(*estudo);
    const auto foto = [&pasta](const char* nome) {
        // The two-argument form of arg fills both places in one pass, so a "%1" inside the
        // folder's own path is not taken for a place to fill.
        return QFile::encodeName(QStringLiteral("%0/%1.jpg").arg(pasta, QLatin1String(nome)));
    };
    if (m_builderOutras) {
        if (estudo->elementos) estudo->elementos->ocultarLado(kLadoGaleria);
        // A study opened after the gallery was made has no picture view yet.
        if (estudo->cortes && !estudo->cortes->buscarCorte(kLadoGaleria))
            m_builderOutras->addJanelaImagem(QString::fromLocal8Bit(foto("file")));
        // The byte array from foto lives until the end of the full expression, so its constData
        // pointer holds for the length of the call and no longer.
        for (const char* nome : {"file", "fild", "fifr"}) estudo->AbrirImagem(foto(nome).constData(), 7, false, false);
        m_builderOutras->mostrarJanImagens();
    } else {
        m_builderOutras = std::make_unique<CFormBuilder>();
        m_builderOutras->definirEstudoJanela(estudoEnquantoViva());
        m_builderOutras->criarControles(0, QStringLiteral("outras"), ui->widOutras, false);
        m_builderOutras->addJanelaImagem(QString::fromLocal8Bit(foto("file")));
        m_builderOutras->preparaJanImagens();
        // Only two names here: "file" has already gone in through addJanelaImagem above.
        for (const char* nome : {"fild", "fifr"}) estudo->AbrirImagem(foto(nome).constData(), 7, false, false);
    }
    // The pictures stand side by side, each new one right of the last: the
    // view frames the ones shown (the hidden ones stay on the left).
    if (CCorte2d* galeria = estudo->cortes ? estudo->cortes->buscarCorte(kLadoGaleria) : nullptr)
        galeria->resetarCamera();
    m_builderOutras->renderJan();
    ui->widOutras->show();
}

// Each row pairs a menu action with a button for the same camera letter, so actionFrente and
// btn3dFrente both send 'A'. A sender outside the table moves nothing.
void QUZ3dView::posicionar() {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo || !sender()) return;
    const QString nome = sender()->objectName();
    const struct {
        const char *acao, *botao;
        char letra;
    } presets[] = {{"actionFrente", "btn3dFrente", 'A'},   {"actionAtras", "btn3dAtras", 'P'},
                   {"actionDireita", "btn3dDireita", 'R'}, {"actionEsquerda", "btn3dEsquerda", 'L'},
                   {"actionInferior", "btn3dAbaixo", 'I'}, {"actionSuperior", "btn3dCima", 'S'}};
    for (const auto& p : presets)
        if (nome == QLatin1String(p.acao) || nome == QLatin1String(p.botao)) estudo->posicionarCamera3d(p.letra, true);
}

// The choice is read from the entry's data and the text passed by the signal is ignored, so the
// entries can be worded or translated freely. Data -1 returns to the four-pane display, -2 does
// nothing, and other numbers are protocol types.
void QUZ3dView::cmbObliquoClick(QString) {
    auto* combo = findChild<QComboBox*>(QStringLiteral("cmbObliquos"));
    if (!combo) return;
    bool ok = false;
    // An entry without numeric data, or no current entry at all, leaves ok false. Without that
    // test the conversion's 0 would be taken for a protocol type.
    const int tipo = combo->currentData().toInt(&ok);
    if (!ok || tipo == -2) return;
    if (tipo == -1) {
        exibirCoronal();
        return;
    }
    // The panoramic panel makes the protocol of that type current: its
    // angulation position, mirror options and legends.
    ui->widPanWidget->trocaObliquo(tipo);
    if (tipo == 7)
        if (CFormBuilder* b = builderDoLado(kLadoCortes)) indiceSemSinais(b->cmbDirecao, 2);
    // The jaw and joint protocols start with positioning the head.
    if (tipo == 1 || tipo == 2 || tipo == 7) {
        // The setting decides only whether the hint appears; head positioning starts either way.
        if (configuracaoGlobal()->valor(QStringLiteral("Dicas")) == QLatin1String("S"))
            mensagemTrayIcon(QStringLiteral("ATM"), QStringLiteral("Posicione o volume e clique em Gerar Panoramica"),
                             QString());
        ui->widPanWidget->menuControllerPan(QStringLiteral("btnPanPosicaoCabeca"));
    }
}

void QUZ3dView::exibirGuiasMPR() {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo || !estudo->perfilDisplay) return;
    // The flag is only stored here. The slices have to be rendered again for the change to be
    // seen.
    estudo->perfilDisplay->guias = !estudo->perfilDisplay->guias;
    if (estudo->cortes) estudo->cortes->renderizarCortes();
}

// Copies one thickness state to the three slice panes. Signals stay blocked, so that setting each
// pane does not set off its own change handling and come back here.
void QUZ3dView::atualizaChkThickness(bool estado, double valor) {
    for (int lado : {kLadoCoronal, kLadoSagital, kLadoAxial}) {
        CFormBuilder* b = builderDoLado(lado);
        if (!b) continue;
        if (b->chkThicknessTodos) {
            const bool antes = b->chkThicknessTodos->blockSignals(true);
            b->chkThicknessTodos->setChecked(estado);
            b->chkThicknessTodos->blockSignals(antes);
        }
        valorSemSinais(b->spnThickness, valor);
    }
}

QWidget* QUZ3dView::filtros3dWidget() const {
    return ui ? ui->widFiltros3d : nullptr;
}

QWidget* QUZ3dView::containerOutrasWidget() const {
    return ui ? ui->widCoro2 : nullptr;
}

void QUZ3dView::exibirContainerOutras() {
    if (QWidget* w = containerOutrasWidget()) w->show();
}

// The first argument is not used: the widget goes into widAxi2 whatever its value. A pane without
// a layout is still shown, but the widget is not added to it.
void QUZ3dView::addWidget3d2d(int, QWidget* wid) {
    if (!ui || !wid) return;
    ui->widAxi2->show();
    if (QLayout* l = ui->widAxi2->layout()) l->addWidget(wid);
}

void QUZ3dView::prepararAplicacaoFiltroMpr() {
    if (CFormBuilder* b = builderDoLado(kLadoCoronal)) indiceSemSinais(b->cmbMapCor, 1);
}

// --- the panoramic of the current angulation position -------------------------------------

QString QUZ3dView::arquivoPresetPan() const {
    // Looks for a preset in two steps, the scanner's own file and then its default for the pixel
    // spacing. An empty result means there is none, and novoExibirPan then leaves the panoramic's
    // window values alone.
    CBuildPST* d = dados();
    ResumoDicom* resumo = d ? d->resumoDicom() : nullptr;
    if (!resumo || resumo->isEmpty()) return {};
    using ozra::plataforma::ehNomeArquivoSeguro;
    const QString filtros =
        ozra::plataforma::caminhoExistenteOu(caminhoDados(QStringLiteral("filtros"))) + QLatin1Char('/');
    // The scanner's own preset: "<scanner>/<FOV and voxel>.f2d".
    const QString proprio = nomePresetAparelho(*resumo);
    // For "aparelho/10x10.f2d" the bar is at 8, giving "aparelho" and "10x10.f2d", each checked by
    // itself. Requiring more than 0 refuses a name without a bar (-1) and one that starts with it
    // (0), while a second bar stays in the right part and so comes before the name check.
    const int barra = proprio.indexOf(QLatin1Char('/'));
    if (barra > 0 && ehNomeArquivoSeguro(proprio.left(barra)) && ehNomeArquivoSeguro(proprio.mid(barra + 1)) &&
        QFileInfo::exists(filtros + proprio))
        return filtros + proprio;
    // The scanner's default for the pixel spacing. Both names come from the
    // DICOM header: each must stay one component inside "filtros/".
    const QString aparelho = fabricanteModelo(*resumo);
    const QString padrao = QStringLiteral("Padrao_%1.f2d").arg(espacamentoPixel(*resumo));
    if (!ehNomeArquivoSeguro(aparelho) || !ehNomeArquivoSeguro(padrao)) return {};
    const QString arquivo = filtros + aparelho + QLatin1Char('/') + padrao;
    return QFileInfo::exists(arquivo) ? arquivo : QString();
}

void QUZ3dView::novoExibirPan(int) {
    logRecebido("novoExibirPan");
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) return;
    PanControle* pan = estudo->panControle;
    CCortesMPR* cortes = estudo->cortes;
    // Hands the tool in use on the slices to the panoramic, so both respond to the mouse in the
    // same way.
    if (pan && cortes) pan->setFerramenta(cortes->ferramentaAtual());

    // Without a current position the name is empty and the id is -1. No element is then searched
    // for by name, and none of the position tests further down match.
    CListaCortes* posicao = cortes ? cortes->posicaoAngulacaoAtual() : nullptr;
    const QString nome = posicao ? QString::fromLatin1(posicao->nome) : QString();
    const int idPosicao = posicao ? posicao->idobq : -1;
    const int indice = estudo->elementos && !nome.isEmpty() ? estudo->elementos->buscarPorNome(nome) : -1;
    CAtor* elemento = estudo->elementos ? estudo->elementos->elemento(indice) : nullptr;
    if (elemento) {
        estudo->setOpacidadeElemento(indice, 1);
        // The element's phase is found by number. The loop has no break, so if two phases share a
        // number the last one is used.
        const CPlanoTratamento* plano = estudo->dados ? estudo->dados->fases() : nullptr;
        const CFases* fase = nullptr;
        if (plano)
            for (const CFases* f : plano->fases)
                if (f && f->numero == elemento->fase) fase = f;
        // A phase coloured black (0) or white (0xFFFFFF) gives the curve the configured colour
        // instead. The mask drops the alpha byte: 0xFF3366CC becomes 0x3366CC.
        if (fase && (fase->cor == 0 || fase->cor == 0xFFFFFF))
            estudo->elementos->setCorCodigo(indice, static_cast<int>(configuracaoGlobal()->corCurva.rgb() & 0xFFFFFF));
        // The display changes only when the position has its element; otherwise the panes stay as
        // they are while the head is positioned or the arch drawn.
        exibeJanelasPanCortes();
        ui->widVector->mostrarBotoesPlanos(true);
        QCoreApplication::processEvents();
    }
    if (pan && cortes && cortes->axial) pan->setAlturaCurva(cortes->axial->posicaoCorte());

    const QString minusculo = nome.toLower();
    const bool atm = minusculo == QLatin1String("atm lateral") || minusculo == QLatin1String("atm frontal") ||
                     minusculo == QLatin1String("atm");
    // Without the position's curve, the head-position mode has the panel
    // position the head before the arch is drawn.
    const bool posicaoCabeca = atm || minusculo == QLatin1String("upper jaw") ||
                               minusculo == QLatin1String("lower jaw") || minusculo == QLatin1String("maxila") ||
                               minusculo == QLatin1String("mandibula") || idPosicao == 1 || idPosicao == 2 ||
                               idPosicao == 7;

    std::unique_ptr<CFiltroPreset> preset;
    const QString arquivo = arquivoPresetPan();
    if (!arquivo.isEmpty()) {
        preset = std::make_unique<CFiltroPreset>();
        // A file without both of the panoramic's blocks whole and sound
        // leaves the panoramic as it is (zeros would blank it).
        const CFiltroPreset::Leitura lido = preset->carregar(arquivo);
        // Blocks 1 and 2 are the ones applied below, so a file lacking only block 0 is still
        // accepted. Resetting the preset is what makes the later steps skip it.
        if (!lido.lido[1] || !lido.lido[2]) {
            gravarLog(QStringLiteral("[OzraDxViewer] Filtro 2D da panoramica nao aplicado (%1 de 3 blocos lidos): %2")
                          .arg(lido.blocosLidos())
                          .arg(arquivo));
            preset.reset();
        }
    }

    CFormBuilder* painelCortes = builderDoLado(kLadoCortes);
    CFormBuilder* painelPan = builderDoLado(kLadoPan);
    if (pan) pan->setNumeroSeries(atm ? 2 : 1);
    if (painelCortes) {
        indiceSemSinais(painelCortes->cmbDirecao, atm ? 2 : 0);
        if (atm) indiceSemSinais(painelCortes->cmbCortesRelacao, 7);
    }
    if (pan) {
        pan->setNivelMultiEscala(estudo->filtro2d ? estudo->filtro2d->getMultiQUZ() : 0);
        // Read back from the combo, not assumed from atm, because indiceSemSinais drops an index
        // the combo does not have. Without the combo the position decides: 2 for the joint
        // positions and 0 for the rest.
        const int modo =
            painelCortes && painelCortes->cmbDirecao ? painelCortes->cmbDirecao->currentIndex() : (atm ? 2 : 0);
        // An empty combo reports -1, which becomes layout 0 here. modo itself keeps the -1, so the
        // visibility test at the end of this block then hides the panoramic.
        pan->setLayoutCortes(std::clamp(modo, 0, 2));
        pan->setNumeroSeries(modo == 2 ? 2 : 1);
        if (preset) {
            pan->aplicarJanelaPan(&preset->pan2d);
            pan->aplicarJanelaCortes(&preset->cortes2d);
            // In mode 2 the thickness is 3 whatever the preset holds. The spin box below is given
            // the same 3, so that the control agrees with the picture.
            if (modo == 2) pan->setEspessuraPan(3);
            if (painelPan) valorSemSinais(painelPan->spnThickness, modo == 2 ? 3 : preset->pan2d.thickness);
            if (painelCortes) valorSemSinais(painelCortes->cmbCortesEspessura, preset->cortes2d.thickness);
        }
        pan->setVisivel(modo == 0 || modo == 2);
    }

    // An element without a curve, or with a curve that has no points, counts as not drawn yet and
    // goes to the branch that starts a new one.
    const bool temPontos = elemento && elemento->curva && !elemento->curva->itens.isEmpty();
    if (pan && temPontos) {
        // The controller keeps the list: the records live with the window.
        m_registrosPan.clear();
        // This list only borrows the records that m_registrosPan owns. The two are emptied and
        // filled together, as clearing the owner alone would leave these pointers dangling.
        m_pontosPan.clear();
        for (const ItemTemplate& item : elemento->curva->itens) {
            // Each record has its own allocation, so its address stays the same while the owning
            // container grows. The raw pointer taken just below depends on that.
            auto r = std::make_unique<RegistroPonto>();
            r->x = item.x;
            r->y = item.y;
            r->z = item.z;
            m_pontosPan << r.get();
            m_registrosPan.push_back(std::move(r));
        }
        // The order counts: the points go in first, the spline is made from them, and the cuts are
        // built after the spline and before anything is drawn.
        pan->pontosCurva(&m_pontosPan);
        pan->gerarSpline();
        pan->montarCortes(true);
        atualizarCanaisFastPan();
        renderizarPan(pan);
        atualizarPosicaoPersistidaFaseAtualObliquo();
        // The scroll range ends at the curve's length with the fraction cut off: a length of 123.7
        // gives a maximum of 123. It is set after the spline exists, since the length comes from
        // the curve.
        if (painelCortes && painelCortes->barraRolagem())
            painelCortes->barraRolagem()->setMaximum(static_cast<int>(pan->comprimentoCurva()));
    } else if (pan) {
        pan->novaCurva();
        // No curve yet: the panel positions the head first or has the arch drawn.
        if (estudo->atorPendente) estudo->atorPendente->nome = nome;
        if (posicaoCabeca)
            ui->widPanWidget->menuControllerPan(QStringLiteral("btnPanPosicaoCabeca"));
        else
            ui->widPanWidget->desenharObliquo();
    }
    // Reached with or without a curve, so the axial view is drawn again for the new position in
    // both cases.
    if (cortes) cortes->mostrarElementoPosicao();
    if (cortes && cortes->axial) cortes->axial->renderizar();
}

// --- the magnifier ------------------------------------------------------------------------------

QRect QUZ3dView::origemLupa(const QSize& tamanho, const QPoint& local, const QSize& lupa, double zoom) {
    // Finds the part of the view to enlarge. With a 250-wide popup and zoom 2.5, the half width is
    // 250 / 2.5 * 0.5 = 50, so 100 pixels are taken around the cursor. The minimum of 1 keeps a
    // tiny popup from asking for nothing.
    const int meioL = std::max(1, static_cast<int>(std::lround(lupa.width() / zoom * 0.5)));
    const int meioA = std::max(1, static_cast<int>(std::lround(lupa.height() / zoom * 0.5)));
    const int largura = std::min(tamanho.width(), 2 * meioL), altura = std::min(tamanho.height(), 2 * meioA);
    // Near an edge the region slides inward and keeps its size. In a view 400 wide, a cursor at 10
    // gives 0 instead of -40, and one at 390 gives 300 instead of 340. An empty capture gives an
    // empty rectangle, which makes atualizarLupa hide the popup.
    const int x = std::max(0, std::min(local.x() - meioL, tamanho.width() - largura));
    const int y = std::max(0, std::min(local.y() - meioA, tamanho.height() - altura));
    return QRect(x, y, largura, altura);
}

QPoint QUZ3dView::posicaoLupa(const QPoint& global, const QSize& lupa, const QRect& tela) {
    // The popup goes 24 pixels right of and below the cursor and flips to the other side when it
    // would pass the screen's edge. On a screen ending at 1919, a cursor at 1800 and a width of
    // 250 would reach 2073, so x becomes 1526.
    int x = global.x() + 24, y = global.y() + 24;
    if (x + lupa.width() - 1 > tela.right()) x = global.x() - lupa.width() - 24;
    if (y + lupa.height() - 1 > tela.bottom()) y = global.y() - lupa.height() - 24;
    // The inner max keeps the upper bound from falling below the lower one when the popup is
    // larger than the screen, a case std::clamp leaves undefined. For an empty rectangle the
    // result is (0, 0).
    x = std::clamp(x, tela.left(), std::max(tela.left(), tela.right() - lupa.width() + 1));
    y = std::clamp(y, tela.top(), std::max(tela.top(), tela.bottom() - lupa.height() + 1));
    return QPoint(x, y);
}

void QUZ3dView::ocultarLupa() {
    if (m_popupLupa) m_popupLupa->hide();
    // Forgetting the view matters too: filtrarLupa compares a Leave event with it to tell whether
    // the popup still belongs to the view being left.
    m_vistaLupa = nullptr;
}

void QUZ3dView::atualizarLupa(QWidget* vista, const QPoint& local, const QPoint& global) {
    if (!m_popupLupa || !m_labelLupa || !vista) return;
    QPixmap captura;
    // Copies from the screen what is visible over the view's rectangle. When that gives no
    // picture, the widget draws itself through grab instead.
    if (QScreen* s = vista->screen())
        captura = s->grabWindow(0, vista->mapToGlobal(QPoint(0, 0)).x(), vista->mapToGlobal(QPoint(0, 0)).y(),
                                vista->width(), vista->height());
    if (captura.isNull()) captura = vista->grab();
    const QRect origem = origemLupa(captura.size(), local, m_popupLupa->size(), 2.5);
    if (captura.isNull() || origem.isEmpty()) {
        ocultarLupa();
        return;
    }
    m_labelLupa->setPixmap(
        captura.copy(origem).scaled(m_labelLupa->size(), Qt::KeepAspectRatioByExpanding, Qt::FastTransformation));
    QScreen* tela = QGuiApplication::screenAt(global);
    // screenAt gives null for a point outside every screen; the view's own screen then bounds the
    // popup.
    if (!tela) tela = vista->screen();
    m_popupLupa->move(posicaoLupa(global, m_popupLupa->size(), tela ? tela->availableGeometry() : QRect()));
    if (m_popupLupa->isHidden()) m_popupLupa->show();
}

void QUZ3dView::filtrarLupa(QObject* objeto, QEvent* evento) {
    if (!m_lupaLigada) return;
    // Gathered again for each event, so a view created or dropped since the last one is taken into
    // account.
    QList<QWidget*> vistas;
    for (int lado : {kLadoCoronal, kLadoSagital, kLadoAxial})
        if (CFormBuilder* b = builderDoLado(lado); b && b->janelaVTK()) vistas << b->janelaVTK();
    auto* w = qobject_cast<QWidget*>(objeto);
    const QEvent::Type t = evento->type();
    if (w && vistas.contains(w)) {
        // When the cursor goes from one view to another, the move may arrive before the first
        // view's Leave. Recording the view here lets the test below ignore that late Leave, which
        // would otherwise hide a popup already serving the second view.
        if (t == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(evento);
            m_vistaLupa = w;
            atualizarLupa(w, m->pos(), m->globalPos());
        } else if ((t == QEvent::Leave || t == QEvent::Hide) && (!m_vistaLupa || m_vistaLupa == w)) {
            ocultarLupa();
        }
        return;
    }
    // An event from anything other than a slice view means the cursor or the focus has gone
    // elsewhere, so the popup is put away.
    if (t == QEvent::MouseMove || t == QEvent::Leave || t == QEvent::Hide || t == QEvent::WindowDeactivate)
        ocultarLupa();
}
