// The main window's side of the call-back interface: what the window does
// when the study, its views, their styles and the tools call it. Every
// operation that needs the open study, a pane or a panel returns without
// effect when it is missing.

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Lados.h"
#include "app/Log.h"
#include "app/PerfilDisplay.h"
#include "app/ResumoSenha.h"
#include "app/Traducao.h"
#include "app/ui/Dialogos.h"
#include "drawings/CLegendaMedidaWidget.h"
#include "filters/CfrmFiltro2d.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/CursorPincel.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "mainwindow/ui/segmentacao/MandibularCanalWidget.h"
#include "panels/CAvaliacaoWidget.h"
#include "panels/CElementosWidget.h"
#include "panels/CFiltros3dWidget.h"
#include "panels/CGaleriaWidget.h"
#include "panels/CObliquoWidget.h"
#include "panels/CPanWidget.h"
#include "panels/CPlanejamentoWidget.h"
#include "panels/CfrmOclusograma.h"
#include "panels/frmAngulacao.h"
#include "planning/GuideCropWidget.h"
#include "portas/CodigosEvento.h"
#include "reports/ui/ReportEditorWindow.h"
#include "segmentation/CDynamicSegEngine.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CRelatorios.h"
#include "stores/CRelatoriosPST.h"
#include "stores/ListaRegistros.h"
#include "stores/Template.h"
#include "stores/TiposAtor.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "voice/ui/CfrmLaudoDinamico.h"
#include "volume/CVolumeCTR.h"
#include "volume/LinhaCentralCanal.h"

#include <QVTKOpenGLNativeWidget.h>
#include <vtkActor.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkMapper.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTubeFilter.h>
#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QProgressDialog>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace {
/// The cursor of operation 91: the refresh arrow, else the red mark, hot
/// spot (8, 8) kept inside the picture; the open hand when neither loads.
QCursor cursorGirar() {
    for (const char* arquivo : {":/img/img/refresh-arrow.ico", ":/img/img/M2_Vermelho.ico"}) {
        const QPixmap p(QString::fromLatin1(arquivo));
        if (p.isNull()) continue;
        return QCursor(p, std::max(0, std::min(8, p.width() - 1)), std::max(0, std::min(8, p.height() - 1)));
    }
    return QCursor(Qt::OpenHandCursor);
}

}  // namespace

// An operation whose work belongs to a workflow of the window that is not
// built yet leaves a line in the log (logRecebido), so that the call can be
// traced.

void QUZ3dView::atorAdicionado(CAtor* ator) {
    // Every element gets its row, so that row i stays element i; a placed
    // object's (type 16) row is hidden (adicionaListaAtores).
    if (!ator) return;
    adicionaListaAtores(ator);
}

void QUZ3dView::PontoSelecionado(int idPonto, int seq) {
    if (ui->widFiltros3d) ui->widFiltros3d->selecionarPontoAtual(idPonto, seq);
}

void QUZ3dView::objetoSelecionado(int tipo, int id) {
    CVolumeCTR* estudo = this->estudo();
    switch (tipo) {
        case kSelecaoRelatorio: {
            CRelatoriosPST* relatorios = m_dados ? m_dados->relatorios() : nullptr;
            const CRelatorios* r = relatorios ? relatorios->buscarPorId(id) : nullptr;
            if (!r) break;
            if (r->tipoImagem == 4) exibirPanRx();
            if (r->tipoImagem == 7) exibirPanMIP();
            break;
        }
        case kSelecaoElemento: selecionarElementoNotificado(estudo, id); break;
        case kSelecaoPainel: maximizarPainel(id); break;
        default: break;
    }
}

void QUZ3dView::selecionarElementoNotificado(CVolumeCTR* estudo, int id) {
    CElementosWidget* painel = ui->widElementos;
    const bool etapaDentes = m_fluxoGuia.ativo && m_fluxoGuia.etapa == 3;
    if (id == -2) {
        painel->limparSelecaoAtores();
        if (estudo && estudo->elementos) estudo->elementos->limparSelecao();
        // Nothing picked: the teeth step waits for a tooth again.
        if (etapaDentes) {
            m_fluxoGuia.dente = 0;
            if (m_guia) m_guia->selecionarDente(0);
        }
        return;
    }
    // Every row shows whether its element is in the study's selection; the
    // notified element's row is the current one.
    // Row i is element i; the tree follows the list.
    const QList<int> selecao = estudo && estudo->elementos ? estudo->elementos->selecao : QList<int>();
    QListWidget* lista = painel->listaAtores();
    for (int linha = 0; linha < lista->count(); ++linha) {
        lista->item(linha)->setSelected(selecao.contains(linha) || linha == id);
        if (linha == id) lista->setCurrentRow(linha, QItemSelectionModel::NoUpdate);
    }
    CAtor* a = estudo && estudo->elementos ? estudo->elementos->elemento(id) : nullptr;
    if (!etapaDentes || !a || a->tipo != kTipoAtorObjeto || a->nome.isEmpty()) return;
    // A segmented tooth is named "<word> <FDI number> ...".
    const QStringList palavras = a->nome.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool ok = false;
    const int dente = palavras.size() > 1 ? palavras.at(1).toInt(&ok) : 0;
    if (!ok || dente <= 0) return;
    m_fluxoGuia.dente = dente;
    if (m_guia) m_guia->selecionarDente(dente);
}

void QUZ3dView::maximizarPainel(int lado) {
    // The containers and their pane numbers (the panoramic's has two).
    const struct {
        QWidget* container;
        int lado, outro;
    } paineis[] = {{ui->wid3d, 0, 0},
                   {ui->widCoro, 1, 1},
                   {ui->widSagi, 2, 2},
                   {ui->widAxi, 3, 3},
                   {ui->widCortes, kLadoCortes, kLadoCortes},
                   {ui->widPan, 4, 7},
                   {ui->widAxi2, 103, 103},
                   {ui->widCoro2, 102, 102}};
    QWidget* alvo = nullptr;
    for (const auto& p : paineis)
        if (p.lado == lado || p.outro == lado) alvo = p.container;
    for (const auto& p : paineis) {
        // The cross-section pane lives inside the coronal container: that
        // one stays shown with it.
        const bool manter = p.container == alvo || (alvo == ui->widCortes && p.container == ui->widCoro);
        if (manter && p.container->isHidden()) p.container->show();
        if (!manter && !p.container->isHidden()) p.container->hide();
    }
    QCoreApplication::processEvents();
    if (lado == kLadoCortes)
        if (CFormBuilder* b = builderDoLado(kLadoCortes)) reanexarJanelaRender(b->janelaVTK());
}

void QUZ3dView::reanexarJanelaRender(QVTKOpenGLNativeWidget* widget) {
    if (!widget || !widget->isVisible()) return;
    vtkSmartPointer<vtkGenericOpenGLRenderWindow> janela =
        vtkGenericOpenGLRenderWindow::SafeDownCast(widget->renderWindow());
    if (!janela) return;
    widget->setRenderWindow(static_cast<vtkGenericOpenGLRenderWindow*>(nullptr));
    widget->setRenderWindow(janela);
    janela->Render();
    widget->update();
}

void QUZ3dView::empilhaLog(QString* msg) {
    if (!m_logSistema || !msg) return;
    mostrarAviso(CInteracaoUsuario::Icone::Aviso, *msg);
}

void QUZ3dView::ativarLog_do_sistema() {
    m_logSistema = true;
}

void QUZ3dView::addLog(QString msg, int) {
    ui->widAvaliacao->adicionarLog(msg);
}

void QUZ3dView::solicitaCalibragem(double) {
    logRecebido("solicitaCalibragem");
}

void QUZ3dView::showMessage(QString msg, QString controle, QString parametro1) {
    QString texto = msg;
    if (!controle.isEmpty()) {
        for (const Traducao& e : *configuracaoGlobal()->listaTraducao())
            if (e.Controle == controle) {
                texto = e.Texto;
                break;
            }
    }
    texto.replace(QStringLiteral("%0"), parametro1);
    mostrarAviso(CInteracaoUsuario::Icone::Aviso, texto);
}

void QUZ3dView::mensagemTrayIcon(QString titulo, QString mensagem, QString controle) {
    constexpr int kDuracaoMs = 5000;
    const QString texto = traduzirChave(configuracaoGlobal()->listaTraducao(), controle, mensagem, QString());
    // Many desktops (and Xvfb) have no tray: the balloon's text then shows
    // in the window's status bar for as long, and goes to the log.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        gravarLog(QStringLiteral("[OzraDxViewer] %1: %2").arg(titulo, texto));
        statusBar()->showMessage(titulo.isEmpty() ? texto : titulo + QStringLiteral(": ") + texto, kDuracaoMs);
        return;
    }
    if (!m_tray) {
        const QString nome = configuracaoGlobal()->nomeProduto;
        const QString icone = QStringLiteral(":/img/img/icon%1.png").arg(nome.toLower());
        // The bundle has no such picture: the window's own icon stands in.
        m_tray = new QSystemTrayIcon(QFile::exists(icone) ? QIcon(icone) : windowIcon(), this);
        m_tray->setToolTip(nome);
        connect(m_tray, &QSystemTrayIcon::messageClicked, this, &QUZ3dView::messageClicked);
        connect(m_tray, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason motivo) { iconActivated(static_cast<int>(motivo)); });
        m_tray->show();
    }
    m_tray->showMessage(titulo, texto, QSystemTrayIcon::Information, kDuracaoMs);
}

void QUZ3dView::setVisualizacao(int tipo) {
    QWidget* const principais[] = {ui->wid3d, ui->widCoro, ui->widSagi, ui->widAxi};
    switch (tipo) {
        case 26:
            for (QWidget* w : principais) w->hide();
            for (QWidget* w : {ui->widPan, ui->widAtm, ui->widCortes, ui->widOclusao, ui->widOutras}) w->hide();
            if (m_oclusograma) m_oclusograma->hide();
            ui->widAtm->show();
            break;
        case 27:
            for (QWidget* w : {ui->widPan, ui->widAtm, ui->widCortes, ui->widOclusao, ui->widOutras}) w->hide();
            if (m_oclusograma) m_oclusograma->hide();
            for (QWidget* w : principais) w->show();
            break;
        case 0:
            if (CVolumeCTR* estudo = this->estudo()) {
                static const int lados[] = {kLado3d, kLadoCoronal, kLadoSagital, kLadoAxial};
                const int i = estudo->painelExpandido - 500;
                if (i >= 0 && i < 4)
                    if (CFormBuilder* b = builderDoLado(lados[i])) b->expandir(nullptr);
            }
            break;
        case 1: logRecebido("setVisualizacao coronal"); break;
        default: break;
    }
}

void QUZ3dView::objetoAdicionado(int tipo, int id) {
    CVolumeCTR* estudo = this->estudo();
    switch (tipo) {
        case kEventoFaseAdicionada: faseAdicionada(estudo, id); break;
        case kEventoHistoricoLaudoPendente: {
            QString descricao, regiao, dente, trecho;
            int fase = 0;
            if (!estudo || !estudo->tomarAchadoFaladoPendente(descricao, regiao, dente, trecho, fase)) break;
            if (!ui->widPlanejamento) break;
            ui->widPlanejamento->registrarHistoricoLaudoFalado(descricao, dente, regiao, trecho, fase);
            // The dynamic report form refills its findings after the caller
            // is done (the form comes with the voice reporting).
            QTimer::singleShot(0, this, [] { gravarLog(QStringLiteral("[OzraDxViewer] laudo dinamico ausente")); });
            break;
        }
        case kEventoHistoricoLaudoSalvar:
            if (ui->widPlanejamento) ui->widPlanejamento->salvarHistoricoLaudoFalado();
            break;
        case kEventoHistoricoFaseRemovido:
            if (ui->widPlanejamento) ui->widPlanejamento->removerHistoricoFase(id, false);
            break;
        case kEventoAchadoPendente: {
            QString descricao, regiao, rotulo;
            // The description the findings tool was armed with names the
            // finding just drawn (the tool stays armed, so it is read, not
            // taken).
            if (!estudo || !(estudo->lerContextoDescricao(descricao, regiao, rotulo) ||
                             estudo->achadoDesenhadoPendente(descricao, regiao, rotulo)))
                break;
            // Copies now: the study may change its pending record before the
            // event loop comes back. The report editor's findings view, when
            // one is open, marks it after the drawing is done.
            QTimer::singleShot(0, this, [descricao, regiao, rotulo] {
                ReportEditorWindow::forwardFindingMarked(descricao, regiao, rotulo);
            });
            break;
        }
        case kEventoAchadoRemovido: {
            // The study clears its removed reference on return: the copy is
            // taken here.
            const QString achado = estudo ? estudo->tagRemovida.trimmed() : QString();
            if (achado.isEmpty() || estudo->temDesenhoComAchado(achado)) break;
            QPointer<QUZ3dView> janela(this);
            QTimer::singleShot(0, this, [janela, achado] {
                if (!janela) return;
                // The report editor's findings view, when one is open, drops
                // it; the window keeps what it handed on.
                janela->m_achadosRemovidos << achado;
                gravarLog(QStringLiteral("[OzraDxViewer] achado removido: %1").arg(achado));
                ReportEditorWindow::forwardFindingRemoved(achado);
            });
            break;
        }
        default: break;
    }
}

void QUZ3dView::faseAdicionada(CVolumeCTR* estudo, int id) {
    CBuildPST* dados = estudo && estudo->dados ? estudo->dados : m_dados.get();
    CPlanoTratamento* plano = dados ? dados->fases() : nullptr;
    CFases* fase = plano ? buscarPorIdLista(plano->fases, id) : nullptr;
    if (!fase) return;
    fase->tipoElemento = 12;
    const bool automatica = estudo && estudo->cortes && estudo->cortes->faseSemEstado;
    // The dynamic report shows the phase kept or dropped; the saved-items
    // group (8998) is none of its rows.
    const bool doLaudo = !fase->pai || fase->pai->numero != 8998;
    if (automatica || getGUI(fase)) {
        addItemFase(fase);
        if (estudo) estudo->faseAtual = fase;
        if (doLaudo && m_laudoDinamico) m_laudoDinamico->recarregarAchados(true);
        return;
    }
    // Refused: the phase leaves the plan with its view state, and its
    // parent is current again when it was. The record itself stays alive:
    // the code that made it may still hold it on return.
    if (estudo && estudo->faseAtual == fase) estudo->faseAtual = fase->pai;
    plano->fases.removeAll(fase);
    plano->fasesArquivo.removeAll(fase);
    if (fase->posicao && dados->posicoes()) dados->posicoes()->removeAll(fase->posicao);
    if (doLaudo && m_laudoDinamico) m_laudoDinamico->recarregarAchados(true);
}

void QUZ3dView::contextMenuVTK(int lado) {
    logRecebido("contextMenuVTK");
    // -2: the element menu of the elements panel, for its current row.
    if (lado == -2) ui->widElementos->exibirMenuElemento(QCursor::pos());
    if (lado == kLadoCortes) menuVistaCortes();
    if (lado >= kLado3d && lado <= kLadoAxial) menuVistaCorte(lado);
    // The panoramic and the extra views have no menu.
}

namespace {

/// An entry whose object name is its command: it reaches the dispatcher
/// through menuController.
QAction* entradaComando(QUZ3dView* janela, QMenu* menu, const char* nome, const QString& texto, bool marcavel = false,
                        bool marcada = false) {
    QAction* a = menu->addAction(texto);
    a->setObjectName(QLatin1String(nome));
    a->setCheckable(marcavel);
    if (marcavel) a->setChecked(marcada);
    QObject::connect(a, SIGNAL(triggered()), janela, SLOT(menuController()));
    return a;
}

}  // namespace

void QUZ3dView::menuVistaCortes() {
    QMenu menu(this);
    entradaComando(this, &menu, "mnuSelecionarTodos",
                   textoIdiomaChave(QStringLiteral("ltr.selVisi"), QStringLiteral("Selecionar Visiveis"),
                                    QStringLiteral("Select Visible")));
    entradaComando(this, &menu, "mnuDesselecionarTodos",
                   textoIdiomaChave(QStringLiteral("ltr.desVisi"), QStringLiteral("Desselecionar Visiveis"),
                                    QStringLiteral("Deselect Visible")));
    entradaComando(this, &menu, "mnuLimparSelecao",
                   textoIdiomaChave(QStringLiteral("ltr.limparSelecao"), QStringLiteral("Limpar Seleção"),
                                    QStringLiteral("Clear Selection")));
    // The cross-section windows keep no high-quality switch yet: unchecked.
    m_acaoQualidade = entradaComando(this, &menu, "mnuToggleQualidade", QStringLiteral("UHD"), true, false);
    entradaComando(
        this, &menu, "mnuFiltros2d",
        textoIdiomaChave(QStringLiteral("ltr.filtros"), QStringLiteral("Filtros"), QStringLiteral("Filters")));
    entradaComando(
        this, &menu, "mnuMostrarCanal",
        textoIdiomaChave(QStringLiteral("ltr.mostraCanal"), QStringLiteral("Canal"), QStringLiteral("Canal")));
    acionarMenuUsuario(&menu, QCursor::pos());
}

void QUZ3dView::menuVistaCorte(int lado) {
    CVolumeCTR* estudo = this->estudo();
    QMenu menu(this);
    if (estudo && estudo->angulacaoMPR && estudo->modoAngulacao == 2) {
        entradaComando(this, &menu, "mnuReset", QStringLiteral("Reset"));
        entradaComando(this, &menu, "mnuResetPlano",
                       textoIdioma(QStringLiteral("Resetar Plano"), QStringLiteral("Reset Plane")));
        QMenu* recortar = menu.addMenu(textoIdioma(QStringLiteral("Recortar"), QStringLiteral("Crop")));
        const struct {
            const char* nome;
            const char* pt;
            const char* en;
        } cortes[] = {{"mnuRecorteAA", "Desfazer Recorte", "Undo crop"},
                      {"mnuRecorteBB", "Remover Superior", "Remove upper"},
                      {"mnuRecorteCC", "Remover Inferior", "Remove lower"},
                      {"mnuRecorteDD", "Remover Posterior", "Remove posterior"},
                      {"mnuRecorteEE", "Remover Anterior", "Remove Anterior"},
                      {"mnuRecorteFF", "Remover Direita", "Remove Right"},
                      {"mnuRecorteGG", "Remover Esquerda", "Remove Left"}};
        for (const auto& c : cortes)
            entradaComando(this, recortar, c.nome, textoIdioma(QString::fromUtf8(c.pt), QString::fromUtf8(c.en)));
    }
    entradaComando(
        this, &menu, "mnuFiltros2d",
        textoIdiomaChave(QStringLiteral("ltr.filtros"), QStringLiteral("Filtros"), QStringLiteral("Filters")));
    QAction* legenda = menu.addAction(QString());
    legenda->setObjectName(QStringLiteral("mnuFonteLegendaMedida"));
    if (m_legenda) {
        const CLegendaMedidaWidget::EntradaMenu e = m_legenda->textoMenu();
        legenda->setText(e.texto);
        legenda->setEnabled(e.habilitado);
    } else {
        legenda->setEnabled(false);
    }
    // Slicing the 3D view by this pane's slice: the pane already sliced by
    // offers to switch it off.
    QAction* fatiar = menu.addAction(textoIdiomaChave(
        QStringLiteral("ltr.visFat3d"), QStringLiteral("Visualizar Fatia no 3d"), QStringLiteral("View Slice in 3d")));
    fatiar->setCheckable(true);
    fatiar->setChecked(true);
    if (lado >= kLadoCoronal && lado <= kLadoAxial) {
        static const char* const nomes[] = {"actionFatiarCoronal", "actionFatiarSagital", "actionFatiarAxial"};
        const bool fatiado = estudo && estudo->vistaAtual == lado;
        fatiar->setObjectName(QLatin1String(fatiado ? "actionFatiarDesligar" : nomes[lado - kLadoCoronal]));
        fatiar->setChecked(fatiado);
    }
    connect(fatiar, SIGNAL(triggered()), this, SLOT(menuFatiar3d()));
    QMenu* exibir =
        menu.addMenu(textoIdiomaChave(QStringLiteral("ltr.exibir"), QStringLiteral("Exibir"), QStringLiteral("Show")));
    const PerfilDisplay* perfil = estudo ? estudo->perfilDisplay : nullptr;
    entradaComando(this, exibir, "mnuExibirGuias",
                   textoIdiomaChave(QStringLiteral("ltr.guias"), QStringLiteral("Guias"), QStringLiteral("Guides")),
                   true, perfil && perfil->guias);
    entradaComando(this, exibir, "mnuExibirPontoCentral",
                   textoIdiomaChave(QStringLiteral("ltr.pontoCentral"), QStringLiteral("Ponto Central"),
                                    QStringLiteral("Centre Point")),
                   true, perfil && perfil->pontinho);
    entradaComando(this, exibir, "mnuExibirRegua",
                   textoIdiomaChave(QStringLiteral("ltr.regua"), QStringLiteral("Régua"), QStringLiteral("Ruler")),
                   true, perfil && perfil->regua);
    if (lado >= kLadoCoronal && lado <= kLadoAxial) {
        const QList<CAtor*> curvas = curvasMedidaSelecionadas(estudo);
        const bool todas =
            !curvas.isEmpty() && std::all_of(curvas.begin(), curvas.end(), [](const CAtor* a) { return a->medida; });
        QAction* medida =
            entradaComando(this, exibir, "mnuExibirMostrarMedidaCurva",
                           textoIdiomaChave(QStringLiteral("ltr.mostrarMedida"), QStringLiteral("Mostrar Medida"),
                                            QStringLiteral("Show Measurements")),
                           true, todas);
        medida->setEnabled(!curvas.isEmpty());
    }
    entradaComando(this, exibir, "mnuOcultarFotos",
                   textoIdioma(QStringLiteral("Ocultar Fotos"), QStringLiteral("Hide Photos")));
    entradaComando(this, exibir, "mnuOcultaCanal",
                   textoIdioma(QStringLiteral("Ocultar Canal"), QStringLiteral("Hide Canal")));
    QMenu* zoom =
        menu.addMenu(textoIdiomaChave(QStringLiteral("ltr.Zoom"), QStringLiteral("Zoom"), QStringLiteral("Zoom")));
    entradaComando(this, zoom, "mnuZoomTodos",
                   textoIdiomaChave(QStringLiteral("ltr.mesmoZoomJan"), QStringLiteral("Mesmo Zoom todas as janelas"),
                                    QStringLiteral("Same Zoom in all windows")));
    QMenu* cursor = menu.addMenu(
        textoIdiomaChave(QStringLiteral("ltr.cursor"), QStringLiteral("Cursor"), QStringLiteral("Cursor")));
    entradaComando(this, cursor, "mnuCursor20",
                   textoIdiomaChave(QStringLiteral("ltr.dist20"), QStringLiteral("Distanciar 20"),
                                    QStringLiteral("Distance :20")));
    entradaComando(this, cursor, "mnuCursor40",
                   textoIdiomaChave(QStringLiteral("ltr.dist40"), QStringLiteral("Distanciar 40"),
                                    QStringLiteral("Distance :40")));
    entradaComando(this, cursor, "mnuCursor90",
                   textoIdiomaChave(QStringLiteral("ltr.dist90"), QStringLiteral("Distanciar 90"),
                                    QStringLiteral("Distance :90")));
    QAction* opcoes = menu.addAction(textoIdiomaChave(
        QStringLiteral("ltr.exibirOpcoes"), QStringLiteral("Exibir Opções"), QStringLiteral("Display Options")));
    opcoes->setObjectName(QStringLiteral("btnDisplay"));
    connect(opcoes, SIGNAL(triggered()), this, SLOT(abrirDisplay()));
    // Not connected: the legend's dialog runs once the menu has closed.
    QAction* escolhida = acionarMenuUsuario(&menu, QCursor::pos());
    if (escolhida == legenda && m_legenda) m_legenda->ajustarTamanho();
}

void QUZ3dView::addGaleria(QString nomeArq) {
    ui->widGaleria->adicionarImagem(nomeArq);
}

void QUZ3dView::salvarImagemAtual(int tipo) {
    if (CFormBuilder* b = formBuilderForLado(tipo)) b->salvar(false, false, QString());
    tocarSomCamera();
}

bool QUZ3dView::isPanVisible() {
    return ui->widPan->isVisibleTo(this);
}

bool QUZ3dView::is3dVisible() {
    return ui->wid3d->isVisibleTo(this);
}

bool QUZ3dView::isCortesVisible() {
    return ui->widCortes->isVisibleTo(this);
}

bool QUZ3dView::isJanelaVisivel(vtkRenderWindow* janela) {
    if (!janela) return true;
    for (CFormBuilder* b : m_builders) {
        QVTKOpenGLNativeWidget* w = b ? b->janelaVTK() : nullptr;
        if (!w || (b->renderWindow() != janela && w->renderWindow() != janela)) continue;
        return w->isVisibleTo(this);
    }
    return true;
}

void QUZ3dView::setCursorCorte(int tipo, vtkRenderWindow* janelaCorte) {
    m_ultimoCursorCorte = tipo;
    // The widget of the view: only the slice panes 1, 2, 3, 101 and 103
    // have one; a null window is the 3D pane.
    QWidget* vista = nullptr;
    if (!janelaCorte) {
        if (CFormBuilder* b = builderDoLado(kLado3d)) vista = b->janelaVTK();
    } else {
        for (CFormBuilder* b : m_builders)
            if (b->corte() && b->corte()->janela == janelaCorte &&
                (ladoCortePrincipal(b->lado()) || b->lado() == kLadoCoronal2 || b->lado() == kLadoAxial2))
                vista = b->janelaVTK();
    }
    const auto ambos = [&](const QCursor& c) {
        setCursor(c);
        if (vista) vista->setCursor(c);
    };
    // The brush ring goes on every slice pane (any of them paints), sized
    // by each pane's zoom; the window keeps its own cursor, so the panels
    // beside the panes do not show the ring.
    if (tipo == kCursorPincel || tipo == kCursorBorracha) {
        const double raio = CDynamicSegEngine::Instance().GetBrushRadius();
        for (CFormBuilder* b : m_builders) {
            QWidget* w = b->janelaVTK();
            if (!w || !b->corte() ||
                !(ladoCortePrincipal(b->lado()) || b->lado() == kLadoCoronal2 || b->lado() == kLadoAxial2))
                continue;
            w->setCursor(cursorPincelCanal(tipo == kCursorBorracha, raioPincelNaTela(b->corte(), w, raio)));
            m_panesPincel << w;
        }
        return;
    }
    if (tipo == 0) {
        for (const QPointer<QWidget>& w : std::as_const(m_panesPincel))
            if (w) w->setCursor(Qt::ArrowCursor);
        m_panesPincel.clear();
    }
    switch (tipo) {
        case 0: ambos(QCursor(Qt::ArrowCursor)); break;
        case 1: setCursor(Qt::ClosedHandCursor); break;
        case 2: setCursor(Qt::OpenHandCursor); break;
        case 12: setCursor(Qt::SizeVerCursor); break;
        case 13: setCursor(Qt::SizeHorCursor); break;
        case 14: setCursor(Qt::SizeAllCursor); break;
        case 15: setCursor(Qt::BlankCursor); break;
        case 16: setCursor(Qt::SizeFDiagCursor); break;
        case 17: setCursor(Qt::SizeBDiagCursor); break;
        case 18: setCursor(Qt::CrossCursor); break;
        case 24: setCursor(Qt::ForbiddenCursor); break;
        case 89:
            if (vista)
                vista->setCursor(Qt::PointingHandCursor);
            else
                setCursor(Qt::PointingHandCursor);
            break;
        case 90:
            if (vista) vista->setCursor(Qt::ArrowCursor);
            break;
        case 91:
            ambos(cursorGirar());
            // Leaving the view brings the arrow back; the watch is installed once.
            if (vista && !vista->property("cursorLeaveWatched").toBool()) {
                vista->installEventFilter(this);
                vista->setProperty("cursorLeaveWatched", true);
            }
            break;
        default: break;
    }
}

void QUZ3dView::setCursorCorte(int tipo) {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo || !estudo->cortes) return;
    CCorte2d* sob = estudo->cortes->corteSobMouse;
    setCursorCorte(tipo, sob ? sob->janela.Get() : nullptr);
}

void QUZ3dView::trocaCorHistograma() {
    logRecebido("trocaCorHistograma");
}

void QUZ3dView::disparaAcao(int) {}

void QUZ3dView::atualizarCanaisFastPan() {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo || !estudo->panControle || !estudo->elementos) return;
    PanControle* pan = estudo->panControle;
    // A saved canal not yet in the scene is opened first; one in the scene
    // is never opened a second time.
    if (m_canal && !m_canal->mascaraCanal() && m_canal->existeCanalSalvo() && m_canal->indiceElementoCanal() < 0)
        m_canal->possuiCanal();
    // The canal mask and one-point elements are in the unturned volume's
    // millimetres; on an angulated study the panoramic samples the turned
    // volume, so they are moved by the inverse of the angulation.
    vtkSmartPointer<vtkTransform> giro;
    if (estudo->volume3d && estudo->volume3d->transformacaoAngulacaoAtual) {
        giro = vtkSmartPointer<vtkTransform>::New();
        giro->DeepCopy(estudo->volume3d->transformacaoAngulacaoAtual);
        giro->Inverse();
    }
    pan->limpar();
    if (!m_linhaCanal) m_linhaCanal = std::make_unique<CCacheLinhaCanal>();
    for (CAtor* a : estudo->elementos->elementos) {
        if (!a) continue;
        const bool visivel = a->ator ? a->ator->GetVisibility() != 0 : a->status == 0;
        if (!visivel) continue;
        if (a->tipo == kTipoAtorSegmentacao) {
            if (!m_canal) continue;
            vtkPolyData* linha = m_linhaCanal->linha(m_canal->mascaraCanal());
            if (!linha || linha->GetNumberOfPoints() <= 1) continue;
            vtkPolyData* referencia = a->malha;
            if (!referencia && a->ator && a->ator->GetMapper())
                referencia = vtkPolyData::SafeDownCast(a->ator->GetMapper()->GetInput());
            pan->adicionarCanal(linha, 2.5, 0xff0000, true, referencia, giro);
            continue;
        }
        if (!a->curva || a->curva->itens.isEmpty() || !a->tubo) continue;
        const double raio = a->tubo->GetRadius();
        if (a->curva->itens.size() == 1) {
            const auto& it = a->curva->itens.first();
            vtkNew<vtkPoints> pts;
            pts->InsertNextPoint(it.x, it.y, it.z);
            vtkNew<vtkPolyData> ponto;
            ponto->SetPoints(pts);
            pan->adicionarCanal(ponto, raio, a->cor, false, ponto, giro);
            continue;
        }
        vtkNew<vtkPolyData> linha;
        estudo->elementos->gerarCurva(a, linha, 200);
        a->tubo->SetInputData(linha);
        a->tubo->Update();
        pan->adicionarCanal(linha, raio, a->cor, false, a->tubo->GetOutput(), nullptr);
    }
    pan->projetarCanais();
    renderizarPan(pan);
}

void QUZ3dView::duploClick(int janela) {
    CVolumeCTR* estudo = this->estudo();
    if (janela == kLadoAxial && estudo && estudo->cortes && estudo->cortes->ferramentaAtual() == kFerramentaCurva) {
        // A double click ends the arch curve: the panoramic is generated
        // without a trip to the panel.
        ui->widPanWidget->gerarPanoramica();
        atualizarControles();
        return;
    }
    if (janela >= 1 && janela <= 4) {
        if (CFormBuilder* b = formBuilderForLado(janela)) b->expandir();
    }
}

void QUZ3dView::atualizaSBR() {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) return;
    // Each slice pane's bar follows its view, wherever the slice was moved.
    for (CFormBuilder* b : m_builders)
        if (ladoCortePrincipal(b->lado())) b->atualizarScroll();
    CFormBuilder* tres = builderDoLado(kLado3d);
    CFormBuilder* origem = builderDoLado(estudo->vistaAtual);
    if (!tres || !tres->barraRolagem() || !origem || estudo->vistaAtual < 1 || estudo->vistaAtual > 3 ||
        !origem->barraRolagem())
        return;
    QScrollBar* destino = tres->barraRolagem();
    const bool bloqueado = destino->blockSignals(true);
    destino->setRange(origem->barraRolagem()->minimum(), origem->barraRolagem()->maximum());
    destino->setValue(origem->barraRolagem()->value());
    destino->blockSignals(bloqueado);
}

void QUZ3dView::alternaTipoFiltro(int) {}

void QUZ3dView::atualizaWL() {
    logRecebido("atualizaWL");
    // The 2D filter panel follows window/level drags made in the views.
    CVolumeCTR* estudo = this->estudo();
    if (estudo && estudo->filtro2d) estudo->filtro2d->atualizarWL();
}

void QUZ3dView::notificarMouseMoveAngulacaoMPR() {
    ui->widPanWidget->obliquo()->marcarAngulacaoPendente();
}

void QUZ3dView::reabrir(const char* arq) {
    logRecebido("reabrir");
    if (!arq || !*arq) return;
    // Opened once the caller's command has returned: the study it works on
    // is replaced by the open.
    const QString caminho = QFile::decodeName(arq);
    QTimer::singleShot(0, this, [this, caminho] { podeExecutar(caminho); });
}

void QUZ3dView::fechaProgresso() {
    logRecebido("fechaProgresso");
    if (m_progresso) m_progresso->hide();
}

bool QUZ3dView::getOption(int opt) {
    switch (opt) {
        case 0: return ui->actionCentralizar_Ponto_Atual->isChecked();
        case 1: return ui->actionAplicar_Plano_automaticamente->isChecked();
        default: return false;
    }
}

void QUZ3dView::ligarRastreamento() {
    emit ui->btnMpr->pressed();
}

void QUZ3dView::setFerramentaDescricao(CDescricao* desc, CRegiao* reg) {
    if (CVolumeCTR* estudo = this->estudo()) estudo->setFerramentaDescricao(desc, reg);
}

void QUZ3dView::atualizaCameraSolumbra() {}

void QUZ3dView::atualizaDatasetSolumbra() {}

void QUZ3dView::atualizaCropSolumbra(CCrop*) {}

bool QUZ3dView::isMprAngleOnReleaseEnabled() {
    return false;
}

void QUZ3dView::teclaVTK(int tecla, int tipo) {
    if (tecla != 77 || tipo != 99) return;
    logRecebido("teclaVTK usarAtualContexto");
    garantirLaudoDinamicoPlanejamento();
    // Called without a sender: the form works on the grid clicked last.
    if (m_laudoDinamico) m_laudoDinamico->usarAtualContexto();
}

void QUZ3dView::syncMandibularCanalDisplayFromActor(int actorIndex) {
    CVolumeCTR* estudo = this->estudo();
    if (!m_canal || !estudo || !estudo->elementos || actorIndex < 0 ||
        actorIndex >= estudo->elementos->elementos.size())
        return;
    const CAtor* a = estudo->elementos->elementos.at(actorIndex);
    if (!a || !(a->tipo == kTipoAtorCanal || a->nome.contains(QLatin1String("Canal Mandibular"), Qt::CaseInsensitive)))
        return;
    m_canal->sincronizarVisibilidade(estudo->elementos->visivel(actorIndex));
}

void QUZ3dView::atualizaFrmAngulacao() {
    if (m_angulacao && this->estudo()) m_angulacao->atualizar();
}

void QUZ3dView::keyPressEvent(QKeyEvent* e) {
    if (!e || e->modifiers() != Qt::AltModifier) return;
    switch (e->key()) {
        case Qt::Key_F3: {
            garantirLaudoDinamicoPlanejamento();
            if (!m_laudoDinamico) return;
            CInteracaoUsuario::PedidoTexto pedido;
            pedido.pai = this;
            pedido.titulo = QStringLiteral("Pesquisar");
            pedido.rotulo = QStringLiteral("Pesquisar :");
            QString texto;
            if (pedirTextoUsuario(pedido, texto)) m_laudoDinamico->selecionarItemPorTexto(texto);
            return;
        }
        case Qt::Key_F8: {
            CInteracaoUsuario::PedidoTexto pedido;
            pedido.pai = this;
            pedido.titulo = textoIdioma(QStringLiteral("Desbloqueio dos cadadastros"), QStringLiteral("Unlock forms"));
            pedido.rotulo = textoIdioma(QStringLiteral("Senha:"), QStringLiteral("Password:"));
            pedido.senha = true;
            QString senha;
            CConfiguracaoGlobal* g = configuracaoGlobal();
            const QString chave = QStringLiteral("SenhaCadastros");
            const QString guardada = g->valor(chave);
            // No password set: the forms stay locked.
            if (!pedirTextoUsuario(pedido, senha) || !senhaConfere(senha, guardada)) return;
            // A setting that still holds the password itself is replaced by
            // its digest once the password is known to be right.
            if (!ehResumoSenha(guardada)) g->gravarValor(chave, resumoSenha(senha), true);
            ui->menuCadastros->setEnabled(true);
            ui->actionAddVolume->setEnabled(true);
            ui->actionSalvar_como_STL->setVisible(true);
            CInteracaoUsuario::Mensagem m;
            m.titulo = QCoreApplication::applicationName();
            m.texto = textoIdioma(QStringLiteral("Menu 'Cadastros' desbloqueado com Sucesso!"),
                                  QStringLiteral("Menu Forms successfully unlocked!"));
            mostrarMensagem(m);
            return;
        }
        case Qt::Key_F9: teclaVTK(Qt::Key_F9, 0); return;
        case Qt::Key_F10:
            if (ui->actionIniciar->isEnabled()) {
                ui->actionIniciar->trigger();
                ui->actionIniciar->setEnabled(false);
                ui->actionPararTela->setEnabled(true);
            } else {
                ui->actionPararTela->trigger();
                ui->actionIniciar->setEnabled(true);
                ui->actionPararTela->setEnabled(false);
            }
            return;
        default: return;
    }
}

bool QUZ3dView::eventFilter(QObject* objeto, QEvent* evento) {
    // A view that showed the rotate cursor gets the arrow back when the
    // mouse leaves it.
    if (evento->type() == QEvent::Leave && objeto->property("cursorLeaveWatched").toBool())
        if (auto* w = qobject_cast<QWidget*>(objeto)) w->setCursor(Qt::ArrowCursor);
    filtrarLupa(objeto, evento);
    // The dictation target: the text field that took the focus last.
    if (evento->type() == QEvent::FocusIn) {
        const QLatin1String classe(objeto->metaObject()->className());
        if (classe == QLatin1String("QTextEdit") || classe == QLatin1String("QLineEdit") ||
            classe == QLatin1String("QComboBox"))
            m_ultimoCampoTexto = qobject_cast<QWidget*>(objeto);
    }
    return QMainWindow::eventFilter(objeto, evento);
}
