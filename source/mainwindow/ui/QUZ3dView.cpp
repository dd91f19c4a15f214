#include "mainwindow/ui/QUZ3dView.h"
#include "mainwindow/ui/PaginaInicioJanela.h"

#include "analysis/CFrmRaca.h"
#include "analysis/CfrmFatores.h"
#include "analysis/CfrmFatoresNormalidade.h"
#include "analysis/CfrmPontos.h"
#include "analysis/CfrmPontosCalculados.h"
#include "analysis/CfrmRelatorios.h"
#include "analysis/CfrmVariavel.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/DadosDistribuidos.h"
#include "app/Lados.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "app/TraducaoQt.h"
#include "app/ui/AbridoresJanelas.h"
#include "app/ui/CDicaFerramentaCursor.h"
#include "app/ui/FuncoesBotoes.h"
#include "app/ui/IServicosEstudo.h"
#include "app/ui/Janelas.h"
#include "app/ui/RegrasInterface.h"
#include "captures/CfrmEditor.h"
#include "captures/CfrmSlides.h"
#include "cloud/ui/CChatWidget.h"
#include "cloud/ui/Workstation.h"
#include "drawings/CLegendaMedidaWidget.h"
#include "filters/Cwid2dFilter.h"
#include "filters/frmAparelho.h"
#include "findings/ui/ReportPivexView.h"
#include "mainwindow/ui/AberturaJanela.h"
#include "mainwindow/ui/AcoesDialogosShell.h"
#include "mainwindow/ui/CBloqueioEntradaSplashFilter.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/CPushToTalkLaudoPorVozFilter.h"
#include "mainwindow/ui/CursorPincel.h"
#include "mainwindow/ui/Despachante.h"
#include "mainwindow/ui/FasePlanejamentoJanela.h"
#include "mainwindow/ui/MarcadorBeta.h"
#include "mainwindow/ui/NuvemJanela.h"
#include "mainwindow/ui/PacienteJanela.h"
#include "mainwindow/ui/ProgressoDadosJanela.h"
#include "mainwindow/ui/Rotinas.h"
#include "mainwindow/ui/ServicosEstudoJanela.h"
#include "mainwindow/ui/segmentacao/MandibularCanalWidget.h"
#include "panels/CAvaliacaoWidget.h"
#include "panels/CElementosWidget.h"
#include "panels/CFiltros3dWidget.h"
#include "panels/CGaleriaWidget.h"
#include "panels/CObliquoWidget.h"
#include "panels/CPanWidget.h"
#include "panels/CPlanejamentoWidget.h"
#include "panels/CVectorWidget.h"
#include "panels/CfrmOclusograma.h"
#include "panels/frmAngulacao.h"
#include "planning/GuideCropWidget.h"
#include "platform/BuscaSemCaixa.h"
#include "reports/ReportEditorRequest.h"
#include "reports/ui/ReportEditorWindow.h"
#include "reports/ui/ReportFindingsPage.h"
#include "segmentation/CDynamicSegEngine.h"
#include "stores/CBuildPST.h"
#include "stores/CDescricao.h"
#include "stores/CFases.h"
#include "stores/CPaginaImpressao.h"
#include "stores/ListagemPastas.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"
#include "voice/CLaudoPorVozSession.h"
#include "volume/CVolumeCTR.h"
#include "volume/EditorImpressao.h"
#include "volume/LinhaCentralCanal.h"
#include "volume/frmConverterLote.h"
#include "web/CVerificacaoDadosFundo.h"
#include "web/ProgressoDados.h"
#include "web/VerificacaoDados.h"

#include <QVTKOpenGLNativeWidget.h>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidgetItem>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplashScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <vtkActor.h>
#include <vtkImageData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderWindow.h>

const char* const QUZ3dView::kMarcaArvore = "/*QUZ_TREE_BRANCH_OVERRIDE_V1*/";

namespace {

/// The narrowest the top bar's patient line and product picture become.
constexpr int kLarguraMinimaCabecalho = 40;

/// Each page of the right panel scrolls: what it holds (accordion sections,
/// the implant steps, lists) moves into a scroll area of the page, so that
/// a page taller than the screen scrolls instead of growing the window past
/// it. The page keeps its object name and layout, and the layouts the
/// construction fills later stay where they were in it.
void rolarPaginasPainelDireito(QTabWidget* abas) {
    for (int i = 0; abas && i < abas->count(); ++i) {
        QWidget* pagina = abas->widget(i);
        auto* externo = qobject_cast<QBoxLayout*>(pagina ? pagina->layout() : nullptr);
        if (!externo) continue;
        auto* conteudo = new QWidget;
        conteudo->setObjectName(pagina->objectName() + QStringLiteral("Rolagem"));
        auto* interno = new QVBoxLayout(conteudo);
        interno->setSpacing(externo->spacing());
        interno->setContentsMargins(externo->contentsMargins());
        while (externo->count() > 0) {
            const int esticar = externo->stretch(0);
            QLayoutItem* item = externo->takeAt(0);
            if (QLayout* sub = item->layout())
                interno->addLayout(sub, esticar);
            else if (QWidget* w = item->widget()) {
                interno->addWidget(w, esticar);
                delete item;
            } else
                interno->addItem(item);
        }
        externo->setContentsMargins(0, 0, 0, 0);
        auto* area = new QScrollArea(pagina);
        area->setObjectName(pagina->objectName() + QStringLiteral("Area"));
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area->setWidget(conteudo);
        externo->addWidget(area);
    }
}

QString estiloBotoesPagina(const QString& pagina) {
    const QString s = QStringLiteral("QWidget#%1 QToolButton").arg(pagina);
    return QStringLiteral(
               "%1 { background: rgba(255, 255, 255, 8); border: 1px solid rgba(170, 170, 170, 70); "
               "border-radius: 3px; padding: 1px; }\n"
               "%1:hover { background: rgba(90, 150, 255, 85); border: 1px solid rgba(170, 210, 255, 210); }\n"
               "%1:pressed { background: rgba(90, 150, 255, 130); border: 1px solid rgba(200, 230, 255, 255); }\n"
               "%1:checked { background: rgba(90, 150, 255, 170); border: 1px solid rgba(90, 150, 230, 220); }\n"
               "%1:checked:hover { background: rgba(90, 150, 255, 205); border: 1px solid rgba(110, 170, 240, 240); }\n"
               "%1:disabled { background: rgba(0, 0, 0, 0); border: 1px solid rgba(90, 90, 90, 60); }")
        .arg(s);
}

QString substituicaoRamosArvore() {
    QString r = QString::fromLatin1(QUZ3dView::kMarcaArvore) + QLatin1Char('\n');
    const char* const fechados[] = {"has-children:!has-siblings:closed", "closed:has-children:has-siblings",
                                    "has-children:!has-siblings:closed:hover",
                                    "closed:has-children:has-siblings:hover"};
    const char* const abertos[] = {"open:has-children:!has-siblings", "open:has-children:has-siblings",
                                   "open:has-children:!has-siblings:hover", "open:has-children:has-siblings:hover"};
    for (const char* classe : {"QTreeView", "QTreeWidget"}) {
        for (const char* e : fechados)
            r += QStringLiteral(
                     "%1::branch:%2 { border-image: none; image: url(:/img/img/tree_branch_closed_gt.png); }\n")
                     .arg(QLatin1String(classe), QLatin1String(e));
        for (const char* e : abertos)
            r += QStringLiteral("%1::branch:%2 { border-image: none; image: url(:/img/img/tree_branch_open_v.png); }\n")
                     .arg(QLatin1String(classe), QLatin1String(e));
    }
    return r;
}

struct Etapa {
    int percentual;
    const char* texto;
};
}  // namespace

QUZ3dView::QUZ3dView(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("QUZ3dView"));
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    // Every later test of "RecursosNovos" takes its "S" branch.
    cfg->gravarValor(QStringLiteral("RecursosNovos"), QStringLiteral("S"), true);
    cfg->gravarValor(QStringLiteral("SharpenAntigo"), QStringLiteral("N"), true);
    definirJanelaPrincipal(this);
    // The window and all it opens follow the program's size, Esc, naming and
    // wheel rules, under whatever application object builds it (for as long
    // as the window lives, when that object did not install them itself),
    // and Qt's own buttons and dialogs speak the interface's language.
    instalarRegrasInterface(this);
    aplicarTraducaoQt();
    // The data downloads of the window's commands show their progress.
    instalarProgressoDados(&criarProgressoDadosJanela);
    // The cloud workstation's hidden back end is a work-order list.
    instalarNuvemJanela();
    // The spin boxes and every locale-aware number of the window and its
    // dialogs show the interface's decimal separator, not the system's (the
    // window's own locale was taken before this line: it is set too).
    QLocale::setDefault(localeIdioma());
    setLocale(localeIdioma());

    m_splash = qobject_cast<QSplashScreen*>(encontrarJanelaPorNome(QStringLiteral("splash")));
    if (m_splash && m_splash->isVisible()) qApp->installEventFilter(new CBloqueioEntradaSplashFilter(m_splash, this));

    m_dados = std::make_unique<CBuildPST>();
    setAcceptDrops(true);
    mostraLoading(1, QStringLiteral("Inicio da construcao da janela principal"));

    // The application's style sheet comes before the widgets it styles: each
    // is then styled as it is polished. Set after the form, it made Qt
    // restyle every widget already built, about half of a start's time.
    aplicarFolhaDeEstilo();
    montarInterface();
    criarFerramentas();
    rolarPaginasPainelDireito(ui->tabWidget);

    grabGesture(Qt::PinchGesture);
    grabGesture(Qt::SwipeGesture);
    grabGesture(Qt::PanGesture);
    grabGesture(Qt::TapGesture);
    grabGesture(Qt::TapAndHoldGesture);
    mostraLoading(5, QStringLiteral("Configurando geometria da janela e gestos"));
    m_textoFase = std::make_unique<QTextEdit>();

    // The form's own sheet of the window gives way to the application's.
    setStyleSheet(QString());
    mostraLoading(10, QStringLiteral("Aplicando folha de estilos (QSS)"));
    if (cfg->idioma.startsWith(QLatin1String("ar"))) qApp->setLayoutDirection(Qt::RightToLeft);
    // The program's own data is copied into the data folder, for every file
    // missing there, at every start: the filters and presets loaded below
    // come from it. The data service's check waits for the window.
    instalarDadosDoPrograma();

    ajustarMenusEBotoes();
    criarPaineis();
    criarMenus();
    criarRotinas();
    ligarVideosEGaleria();

    m_angulacao = new frmAngulacao(this);
    m_angulacao->callbackVolume = [this] { return estudo(); };
    atualizarControles();
    mostraLoading(100, QStringLiteral("Restaurando controles e finalizando carregamento"));
    restaurarGeometria();
    ligarDialogosShell(this);
    ligarSinais();
    ligarDespachante();
    // The print preview editor opens over this window, one new window per
    // opening: shown, titled with the layout and loaded with the folder.
    instalarAbridorEditorImpressao([this](std::shared_ptr<CPaginaImpressao> layout, const QString& pasta) {
        auto* editor = new CfrmEditor(this);
        editor->show();
        editor->setRelatorio(std::move(layout));
        editor->carregarPasta(pasta);
    });
    // The report requests of this window (and of the slide editor) open the
    // report editor window.
    instalarEditorRelatorio(&ReportEditorWindow::executarPedido);
    // Its findings page is the findings view, built over the editor's canvas.
    instalarPaginaAchados([](QWidget* pai) { return new ReportPivexView(pai); });
}

QUZ3dView::~QUZ3dView() {
    // A pane asked for while the window goes is not made.
    m_montandoPaineis = true;
    m_vidaParaEditores.reset();
    // The push-to-talk filter watches the whole application and calls back
    // into this window: it goes first, since QWidget's own destructor still
    // sends events (hide, focus) after this class's part is gone.
    qDeleteAll(findChildren<CPushToTalkLaudoPorVozFilter*>(QString(), Qt::FindDirectChildrenOnly));
    // The spoken-report session saves its text into the study's folder when
    // it goes, and asks this window for that folder: it goes while both are
    // still here.
    delete m_sessaoVoz;
    m_sessaoVoz = nullptr;
    if (servicosEstudo() == m_servicosEstudo.get()) definirServicosEstudo(nullptr);
    // A data check cut short by the close did not fail for a reason of its
    // own: the next start tries again.
    m_verificacaoDados.reset();
    if (m_verificacaoDadosPendente)
        configuracaoGlobal()->gravarValor(QStringLiteral("tryDownload"), QStringLiteral("P"), true);
    desligarDespachante();
    instalarAbridorEditorImpressao({});
    instalarEditorRelatorio({});
    instalarPaginaAchados({});
    // The gallery's builder takes its window ("widOutras") with it.
    m_builderOutras.reset();
    // The panes let the window's study go before it is freed (a study
    // somebody else attached is theirs to free, and may be gone already).
    CConfiguracaoGlobal* c = configuracaoGlobal();
    if (m_estudo && c->volumeAtual == m_estudo.get()) desligarPaineis();
    if (m_estudo || m_estudoAnterior) {
        // The brush engine outlives the window: it lets the window's study
        // and canal go with it, as at a study change, and no rebuild of that
        // canal is left running into the program's end.
        CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
        motor.Initialize(nullptr, nullptr);
        motor.SetTargetActor(nullptr);
    }
    if (c->volumeAtual == m_estudoAnterior.get()) c->volumeAtual = nullptr;
    if (c->volumeAtual == m_estudo.get()) c->volumeAtual = nullptr;
    m_estudo.reset();
    m_estudoAnterior.reset();
    if (configuracaoGlobal()->ouvinte == this) configuracaoGlobal()->definirOuvinte(nullptr);
    if (janelaPrincipal() == this) definirJanelaPrincipal(nullptr);
}

void QUZ3dView::mostraLoading(int percentual, const QString& etapa) {
    gravarLog(QStringLiteral("[OzraDxViewer] Loading %1% - %2").arg(percentual).arg(etapa));
    if (!m_splash || !m_splash->isVisible()) return;
    m_splash->showMessage(QStringLiteral("Loading %1%...").arg(percentual), Qt::AlignHCenter | Qt::AlignBottom,
                          Qt::white);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QUZ3dView::montarInterface() {
    ui.reset(new Ui_QUZ3dView);
    ui->setupUi(this);

    ui->widPanWidget->show();
    ui->widPanInferior->hide();
    aplicarEstiloAcordeao(ui->btnACCPanSuperior, true);
    aplicarEstiloAcordeao(ui->btnACCPanMPR, false);
    connect(ui->btnACCPanSuperior, &QPushButton::clicked, this, [this] {
        const bool aberto = ui->widPanWidget->isHidden();
        ui->widPanWidget->setVisible(aberto);
        ui->widPanInferior->hide();
        aplicarEstiloAcordeao(ui->btnACCPanSuperior, aberto);
        aplicarEstiloAcordeao(ui->btnACCPanMPR, false);
    });
    connect(ui->btnACCPanMPR, &QPushButton::clicked, this, [this] {
        if (configuracaoGlobal()->valor(QStringLiteral("RecursosNovos")) != QLatin1String("S")) return;
        const bool aberto = ui->widPanInferior->isHidden();
        ui->widPanInferior->setVisible(aberto);
        ui->widPanWidget->hide();
        aplicarEstiloAcordeao(ui->btnACCPanSuperior, false);
        aplicarEstiloAcordeao(ui->btnACCPanMPR, aberto);
    });
}

void QUZ3dView::criarFerramentas() {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    m_legenda = new CLegendaMedidaWidget(this);
    m_legenda->setCallbacks(&textoIdioma, [this] { return estudo(); });

    m_filtro2d = new Cwid2dFilter(this);
    ui->verticalLayout_13->setSpacing(0);
    ui->verticalLayout_13->setContentsMargins(0, 0, 0, 0);
    ui->verticalLayout_13->addWidget(m_filtro2d);

    m_chat = new CChatWidget(this);
    ui->verticalLayout_22->setSpacing(0);
    ui->verticalLayout_22->setContentsMargins(0, 0, 0, 0);
    ui->verticalLayout_22->addWidget(m_chat);
    m_chat->definirCallbacks(
        {[this] { abrirOzraCloud(true); }, [this]() -> IConsultaEstudo* { return this->estudo(); }});

    // The panels ask the window for its study.
    ui->widElementos->callbackVolume = [this] { return estudo(); };
    ui->widGaleria->setVolumeAtual([this] { return estudo(); });
    ui->widElementos->criarArvoreElementos();

    for (QWidget* pagina : {ui->stackedWidgetPage1, ui->stackedWidget_2Page1})
        pagina->setStyleSheet(estiloBotoesPagina(pagina->objectName()));

    ui->btnMpr->setAutoExclusive(false);
    ui->btnMpr->setCheckable(false);
    ui->btnAngular->setAutoExclusive(false);
    ui->btnFiltros->setAutoExclusive(false);
    ui->btnFiltros->setCheckable(false);
    ui->btnTexto->setSizePolicy(ui->btnPontos->sizePolicy());
    ui->btnTexto->setMinimumSize(ui->btnPontos->minimumSize());
    ui->btnTexto->setMaximumSize(ui->btnPontos->maximumSize());
    ui->btnTexto->setFont(ui->btnPontos->font());
    ui->btnTexto->setStyleSheet(ui->btnPontos->styleSheet());
    ui->btnTexto->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ui->btnTexto->setText(QStringLiteral("..."));
    ui->btnTexto->setIcon(QIcon(QStringLiteral(":/img/img/texto.png")));
    ui->btnTexto->setIconSize(QSize(24, 24));
    marcarBotaoExclusivoSemSinal(ui->btnFiltros, false);
    marcarBotaoExclusivoSemSinal(ui->btnNavegar, true);

    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QUZ3dView::voltarParaNavegar);

    m_sessaoVoz = new CLaudoPorVozSession(this);
    {
        // The session knows no study: the window's own study tells it.
        FonteEstudoLaudoFalado fonte;
        fonte.pasta = [this] {
            const CVolumeCTR* e = estudo();
            return e ? e->pastaEstudo : QString();
        };
        const auto catalogo = [this]() -> const QList<CDescricao>* {
            const CVolumeCTR* e = estudo();
            CBuildPST* d = e && e->dados ? e->dados : m_dados.get();
            return d ? d->descricoes() : nullptr;
        };
        fonte.termos = [catalogo] {
            const QList<CDescricao>* l = catalogo();
            return l ? listarTermosDescricoes(*l) : QStringList();
        };
        fonte.referencias = [catalogo] {
            const QList<CDescricao>* l = catalogo();
            return l ? mapearReferenciasDescricoes(*l) : QMap<QString, QString>();
        };
        m_sessaoVoz->definirFonteEstudo(std::move(fonte));
    }
    connect(m_sessaoVoz, &CLaudoPorVozSession::capturaAlternada, this, &QUZ3dView::atualizarIconeCapturaVoz);
    m_atalhoCapturaVoz = QKeySequence(cfg->valor(QStringLiteral("AtalhoCapturaLaudoFalado")));
    m_atalhoPesquisaVoz = QKeySequence(cfg->valor(QStringLiteral("AtalhoMicrofonePivex")));
    m_capturaPorTecla = false;
    m_pesquisaPorTecla = false;
    qApp->installEventFilter(new CPushToTalkLaudoPorVozFilter(this));

    ui->widFiltros3d->abrirAcordeon(true, false, false);

    // JSON points import, right after the points button.
    auto* importar = new QToolButton(ui->stackedWidgetPage1);
    importar->setObjectName(QStringLiteral("btnImportarPontosJson"));
    importar->setText(QStringLiteral("..."));
    const QString textoImportar =
        textoIdioma(QStringLiteral("Importar Pontos JSON"), QStringLiteral("Import JSON Points"));
    importar->setToolTip(textoImportar);
    importar->setIcon(QIcon(QStringLiteral(":/img/img/abrir.png")));
    importar->setIconSize(QSize(24, 24));
    importar->setMaximumSize(QWIDGETSIZE_MAX, 38);
    importar->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);"));
    importar->setCursor(Qt::PointingHandCursor);
    const int posPontos = ui->verticalLayout_10->indexOf(ui->btnPontos);
    ui->verticalLayout_10->insertWidget(posPontos >= 0 ? posPontos + 1 : ui->verticalLayout_10->count(), importar);
    auto* acaoImportar = new QAction(textoImportar, this);
    acaoImportar->setObjectName(QStringLiteral("actionImportar_Pontos_JSON"));
    if (ui->menuFerramentas) ui->menuFerramentas->insertAction(ui->actionLimpar_Pontos, acaoImportar);

    // Mandibular canal and implant guide, in the canal section of the elements panel.
    CElementosWidget* elementos = ui->widElementos;
    elementos->abrirSecaoCanal(false);
    elementos->mostrarSubCanal(true);
    m_canal = new MandibularCanalWidget(elementos->containerSecaoCanal());
    // A deleted segmentation canal: the canal panel lets its canal and its files go.
    elementos->setCallbackElemento([this] {
        if (m_canal) m_canal->descartarCanal();
    });
    elementos->inserirSecaoCanalIA(m_canal, m_canal->botaoAcordeao(), true);
    m_canal->hide();
    ligarFerramentasCanal();

    // The guide panel keeps its own object name, which its style sheet
    // selects; its signals are connected here by name.
    m_guia = new GuideCropWidget(elementos->containerSecaoCanal());
    m_guia->configurar({&textoIdioma, elementos->botaoAdicionarImplante()});
    elementos->inserirWidgetAposPinos(m_guia);
    connect(m_guia, &GuideCropWidget::signalArcadaSelecionada, this, &QUZ3dView::selecionarArcadaGuia);
    connect(m_guia, &GuideCropWidget::signalModoSelecaoAlterado, this, &QUZ3dView::selecionarModoSelecaoGuia);
    connect(m_guia, &GuideCropWidget::signalAvancar, this, &QUZ3dView::avancarFluxoGuia);
    connect(m_guia, &GuideCropWidget::signalDenteSelecionado, this, &QUZ3dView::selecionarDenteGuia);
    connect(m_guia, &GuideCropWidget::signalChecklistEtapaSelecionada, this, &QUZ3dView::selecionarEtapaChecklistGuia);
    connect(m_guia, &GuideCropWidget::signalCancelar, this, &QUZ3dView::cancelarRecorteGuia);
    m_guia->ocultarEtapaGuia();

    m_timerMalha = new QTimer(this);
    connect(
        m_timerMalha, &QTimer::timeout, m_timerMalha, [this] { tratarMalhaPendente(); }, Qt::DirectConnection);
    m_timerMalha->start(100);

    elementos->abrirSecaoPinos(false);
    ui->btnSolumbra->hide();
    ui->widFiltros3d->mostrarFerramentaSolumbra(false);
    ui->widFiltros3d->mostrarSecoesSolumbra(false);
    ui->widPlanejamento->frameLaudo()->hide();
}

void QUZ3dView::ligarFerramentasCanal() {
    const auto estudoAtual = [this] { return estudo(); };
    CElementosWidget* elementos = ui->widElementos;

    CallbacksFiltros3d f;
    f.volumeAtual = estudoAtual;
    f.dadosEstudo = [this] { return m_dados.get(); };
    f.aoAplicarNaMpr = [this] {
        CFormBuilder* coronal = builderDoLado(kLadoCoronal);
        if (!coronal || !coronal->cmbMapCor) return;
        const QSignalBlocker bloqueio(coronal->cmbMapCor);
        coronal->cmbMapCor->setCurrentIndex(1);
    };
    f.ferramentaSolumbra = [this] { sincronizarRealista(); };
    f.ferramentaCefalometria = [this] { selecionarAnalisesPontos(); };
    f.ferramentaLaudoFalado = [this] { abrirLaudoPorVoz(); };
    f.ferramentaPivex = [this] { chamaOzraReport(QStringLiteral("pivex")); };
    f.ferramentaEditorTexto = [this] { chamaOzraReport(QStringLiteral("gerardocumento")); };
    f.ferramentaNuvem = [this] { abrirOzraCloud(true); };
    f.ferramentaPanoramica = [this] {
        ui->tabWidget->setCurrentWidget(ui->tabPan);
        exibirPanRx();
    };
    f.ferramentaAtualizacao = [this] { verificarAtualizacao_UI(); };
    f.segmentarCanal = [this] { abrirFerramentaCanal(); };
    f.segmentarDentes = [this] { slotGerarSegmentacaoDental(); };
    f.sincronizarFiltro = [this](const QString& filtro, int shift, double transparencia, int faixa) {
        filtroAlterado(filtro, shift, transparencia, faixa);
    };
    ui->widFiltros3d->setCallbacks(f);
    abridoresJanelas().aparelho = [](QWidget* pai) -> QWidget* { return new frmAparelho(pai); };
    abridoresJanelas().editorRelatorios = [](QWidget* pai, CBuildPST* dados) -> QWidget* {
        auto* editor = new CfrmRelatorios(pai);
        editor->prepararEdicao(dados);
        return editor;
    };
    abridoresJanelas().editorPontos = [](QWidget* pai) -> QWidget* { return new CfrmPontos(pai); };
    abridoresJanelas().editorPontosCalculados = [](QWidget* pai) -> QWidget* { return new CfrmPontosCalculados(pai); };
    abridoresJanelas().editorVariavel = [](QWidget* pai) -> QWidget* { return new CfrmVariavel(pai); };
    abridoresJanelas().editorFatores = [](QWidget* pai) -> QWidget* { return new CfrmFatores(pai); };
    abridoresJanelas().editorFatoresNormalidade = [](QWidget* pai) -> QWidget* {
        return new CfrmFatoresNormalidade(pai);
    };
    abridoresJanelas().editorRaca = [](QWidget* pai) -> QWidget* { return new CFrmRaca(pai); };
    instalarCadastroPaciente();
    // The editor opens over a main window and works on that window's study.
    abridoresJanelas().editorSlides = [](QWidget* pai) -> QWidget* {
        return new CfrmSlides(pai, [janela = QPointer<QUZ3dView>(qobject_cast<QUZ3dView*>(pai))]() -> CVolumeCTR* {
            return janela ? janela->estudo() : nullptr;
        });
    };
    abridoresJanelas().converterLote = []() -> QWidget* {
        auto* lote = new frmConverterLote();
        lote->setAttribute(Qt::WA_DeleteOnClose);
        return lote;
    };
    m_servicosEstudo = std::make_unique<ServicosEstudoJanela>([this] { return m_estudo.get(); },
                                                              [this] { ui->widElementos->atualizarArvoreElementos(); });
    definirServicosEstudo(m_servicosEstudo.get());

    CallbacksCanalMandibular c;
    c.estudo = estudoAtual;
    c.botaoFerramenta = findChild<QToolButton*>(QStringLiteral("btnFerramenta_segmentacao"));
    c.abas = ui->tabWidget;
    c.abaAtores = ui->tabAtores;
    c.listaElementos = elementos->arvore;
    c.elementosAlterados = [this] {
        CElementosWidget* painel = ui->widElementos;
        if (painel) {
            painel->limparListaAtores();
            painel->listaCanais()->clear();
            auto* estudo = this->estudo();
            if (estudo && estudo->elementos)
                for (CAtor* a : estudo->elementos->elementos) adicionaListaAtores(a);
            painel->atualizarArvoreElementos();
        }
        if (ui->widVector) ui->widVector->atualizarElementos();
    };
    c.atualizarPanoramica = [this] {
        if (isPanVisible()) novoExibirPan(0);
    };
    c.cursorCorte = [this] {
        auto* estudo = this->estudo();
        if (!estudo || !estudo->cortes) return;
        const int ferramenta = estudo->cortes->ferramentaAtual();
        CCorte2d* primeira = estudo->cortes->cortesLista.isEmpty() ? nullptr : estudo->cortes->cortesLista.first();
        setCursorCorte(ferramenta == kFerramentaPincel     ? kCursorPincel
                       : ferramenta == kFerramentaBorracha ? kCursorBorracha
                                                           : 0,
                       primeira ? primeira->janela.Get() : nullptr);
        estudo->cortes->renderizarCortes();
    };
    c.voltarElementos = [this] { ui->widElementos->abrirAcordeon(QStringLiteral("btnACCElementos")); };
    c.traduzir = &textoIdioma;
    m_canal->configurar(std::move(c));

    connect(ui->widPlanejamento, &CPlanejamentoWidget::signalFaseLaudoRemovidaPorHistorico, this,
            &QUZ3dView::onFaseLaudoRemovidaPorHistorico);
    connect(ui->widPanWidget, &CPanWidget::signalTemplateDoubleClicked, ui->widPlanejamento,
            &CPlanejamentoWidget::faseDuploClique);
    connect(ui->widPanWidget, &CPanWidget::signalTemplateContextMenu, this,
            [this](QPoint) { ui->widPlanejamento->exibirMenuFases(ui->widPanWidget->arvoreTemplates()); });
    {
        ChamadasPlanejamento chamadas;
        chamadas.janela = this;
        chamadas.panVisivel = [this] { return isPanVisible(); };
        chamadas.cortesVisivel = [this] { return isCortesVisible(); };
        chamadas.modoAnonimo = [this] { return isModoAnonimoAtivo(); };
        chamadas.aplicarFaseNoLado = [this](int lado, const QStringList& partes) {
            aplicarFaseNoPainel(formBuilderForLado(lado), lado, partes);
        };
        chamadas.estudo = [this] { return estudo(); };
        ui->widPlanejamento->setChamadas(std::move(chamadas));
    }
    connect(ui->actionOzraCloud, &QAction::triggered, this, [this] { abrirOzraCloud(false); });
    if (QPushButton* ia = m_canal->botaoAcordeao())
        connect(ia, &QPushButton::pressed, this,
                [this] { ui->widElementos->abrirAcordeon(QStringLiteral("btnACCCanalIA")); });
}

void QUZ3dView::abrirFerramentaCanal() {
    slotGerarCanalMandibular();
}

void QUZ3dView::filtroAlterado(const QString& filtro, int shift, double transparencia, int faixa) {
    Q_UNUSED(filtro)
    Q_UNUSED(shift)
    Q_UNUSED(transparencia)
    Q_UNUSED(faixa)
    sincronizarRealista();
    if (QObject* geometria = findChild<QObject*>(QStringLiteral("CfrmGeometriaEspecial")))
        QMetaObject::invokeMethod(geometria, "atualizarFiltroSelecionadoPreview", Qt::QueuedConnection);
}

void QUZ3dView::tratarMalhaPendente() {
    CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
    if (!motor.HasPendingMesh()) return;
    vtkSmartPointer<vtkPolyData> malha = motor.TakePendingMesh();
    vtkSmartPointer<vtkActor> alvo = motor.GetTargetActor();
    if (alvo && malha) {
        if (auto* mapper = vtkPolyDataMapper::SafeDownCast(alvo->GetMapper())) {
            mapper->SetInputData(malha);
            mapper->Modified();
        }
    }
    // The study's views are drawn in the panes' render windows.
    if (!estudo()) return;
    for (CFormBuilder* b : m_builders) b->renderJan();
}

QString QUZ3dView::folhaDeEstilo(const QByteArray& recurso) {
    const int nul = recurso.indexOf('\0');
    QString qss = QString::fromLatin1(nul >= 0 ? recurso.left(nul) : recurso);
    if (!qss.contains(QLatin1String(kMarcaArvore))) qss += QLatin1Char('\n') + substituicaoRamosArvore();
    return qss;
}

void QUZ3dView::aplicarFolhaDeEstilo() {
    QFile f(QStringLiteral(":img/img/ozradxviewer.qss"));
    const QByteArray texto = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    qApp->setStyleSheet(folhaDeEstilo(texto));
}

void QUZ3dView::verificarDados() {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    if (m_verificacaoDados || cfg->valor(QStringLiteral("tryDownload")) == QLatin1String("S")) return;
    // "S" stays behind only when the check does not come back (a crash or
    // a kill during it); later starts then skip it.
    cfg->gravarValor(QStringLiteral("tryDownload"), QStringLiteral("S"), true);
    QList<PedidoVerificacaoDados> pedidos{pedidoVerificacaoDados(cfg->nomeProduto.toLower())};
    const QString segundo = cfg->valor(QStringLiteral("appDadosServico")).trimmed().toLower();
    if (!segundo.isEmpty() && segundo != cfg->nomeProduto.toLower()) pedidos << pedidoVerificacaoDados(segundo);
    // The service may not answer for its whole time limit: the window goes
    // on meanwhile, and the outcome comes back to this thread.
    m_verificacaoDadosPendente = true;
    m_verificacaoDados = std::make_unique<CVerificacaoDadosFundo>(pedidos, this, [this](bool ok) {
        m_verificacaoDadosPendente = false;
        configuracaoGlobal()->gravarValor(QStringLiteral("tryDownload"), ok ? QString() : QStringLiteral("P"), true);
    });
}

void QUZ3dView::instalarDadosDoPrograma() {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    const ozra::dados::ResultadoInstalacao r =
        ozra::dados::instalarDadosDistribuidos(ozra::dados::pastaDistribuida(), cfg->pastaDados);
    if (!r.manifestoLido) {
        gravarLog(
            QStringLiteral("[OzraDxViewer] Dados do programa ausentes em %1").arg(ozra::dados::pastaDistribuida()));
        return;
    }
    if (!r.copiados.isEmpty() || !r.atualizados.isEmpty())
        gravarLog(QStringLiteral("[OzraDxViewer] Dados do programa: %1 copiados, %2 atualizados")
                      .arg(r.copiados.size())
                      .arg(r.atualizados.size()));
    for (const QString& f : r.falhas) gravarLog(QStringLiteral("[OzraDxViewer] Dados do programa: falha em %1").arg(f));
    // In the file the implant library reads its group from.
    ozra::dados::definirPastaImplantesPadrao(caminhoIniPrincipal(), cfg->pastaDados);
}

void QUZ3dView::ajustarMenusEBotoes() {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    ui->btnAbrirOzraCloud->setIcon(criarIconeNuvem());
    ui->btnEnviarCloud->setIcon(criarIconeEnviarNuvem());
    ui->widElementos->conectarSinais(this);
    ui->widPanWidget->conectarSelecaoFase(this);
    if (!cfg->giroVolume) ui->btnAngular->hide();
    for (QAction* a : {ui->actionAngular_Eixo, ui->actionAngular_3, ui->actionAngular_4, ui->actionMP4,
                       ui->menuInterpolacao->menuAction()})
        a->setVisible(false);
    ui->actionSite_do_4qjx->setText(textoIdioma(QStringLiteral("Site do sistema"), QStringLiteral("System Website")));
    mostraLoading(15, QStringLiteral("Conectando sinais de menu de video"));

    struct Corte {
        const char* pt;
        const char* en;
        int dado;
        const char* icone;
    };
    const Corte cortes[] = {
        {"MPR - Cortes Ortogonais", "MPR - Orthogonal planes", -1, ":img/img/large-tiles.png"},
        {"PAN Sup- Cortes em Curva", "PAN - upper - Curved", 1, ":img/img/pan.png"},
        {"PAN Inf- Cortes em Curva", "PAN - lower - Curved", 2, ":img/img/pan.png"},
        {"ATM - Cortes personalizados", "ATM - Personalized", 7, ":img/img/poligono.png"},
        {"Outros...", "More...", -2, ":img/img/Angular.png"},
    };
    ui->cmbObliquos->clear();
    for (const Corte& c : cortes)
        ui->cmbObliquos->addItem(QIcon(QString::fromLatin1(c.icone)),
                                 textoIdioma(QString::fromUtf8(c.pt), QString::fromUtf8(c.en)), c.dado);
    // The box and its list as wide as their longest entry in either language.
    ui->cmbObliquos->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ui->cmbObliquos->view()->setMinimumWidth(ui->cmbObliquos->view()->sizeHintForColumn(0) + 8);
    mostraLoading(20, QStringLiteral("Configurando combo de cortes obliquos"));

    m_botaoRealista = ui->btnSolumbra;
    ui->widElementos->inicializarCorCanal();
    m_opcoesTexto.tamanhoFonte = cfg->fontMedida > 0 ? static_cast<int>(cfg->fontMedida) : 11;
    m_opcoesTexto.fonte = QStringLiteral("Arial");
    cfg->lerEstiloSeta();

    ui->widFiltros3d->traduzirTextos();
    ui->widElementos->traduzirBotoesSecoes();
    mostraLoading(25, QStringLiteral("Traduzindo controles da arvore de elementos"));
    cfg->traduzirTela(this);
    ui->widElementos->traduzirArvoreElementos();
    ui->widFiltros3d->carregarFiltros3d();
    mostraLoading(27, QStringLiteral("Carregando filtros 3D"));
    ui->widGaleria->carregarCarimbos();
    mostraLoading(30, QStringLiteral("Carregando carimbos da galeria"));

    m_oclusograma = new CfrmOclusograma(this);
    m_oclusograma->setWindowFlags(Qt::WindowFlags(2049));
    for (QWidget* w : {ui->widAxi2, ui->widCoro2, ui->widOutras, ui->widAtm, ui->widCortes, ui->widPan, ui->widOclusao,
                       static_cast<QWidget*>(m_oclusograma)})
        w->hide();
    mostraLoading(33, QStringLiteral("Ocultando widgets de oclusograma"));
    mostraLoading(36, QStringLiteral("Verificando recursos de volume/posicao"));
}

void QUZ3dView::criarPaineis() {
    // The panes' builders (a render window each, whose first show creates
    // its OpenGL surface and draws) come when a pane is first needed: the
    // window before any study shows their empty areas. The splash's steps
    // keep their places.
    mostraLoading(37, QStringLiteral("Criando form builder da view 3D"));
    mostraLoading(38, QStringLiteral("Construindo controles da view 3D"));
    mostraLoading(39, QStringLiteral("Construindo controles da view Coronal"));
    mostraLoading(40, QStringLiteral("Construindo controles da view Sagital"));
    mostraLoading(41, QStringLiteral("Construindo controles da view Axial"));

    mostraLoading(46, QStringLiteral("Configurando disposicao inicial das views"));
    m_splitterPrincipal = new QSplitter(Qt::Horizontal);
    m_splitterVertical = new QSplitter(Qt::Vertical);
    m_splitterVertical->setStretchFactor(1, 1);
    m_splitterVertical->setStyleSheet(QStringLiteral("QSplitter::handle {\t\tbackground: #343434; }"));
    m_splitterSuperior = new QSplitter(Qt::Horizontal);
    m_splitterInferior = new QSplitter(Qt::Horizontal);
    m_splitterExtra1 = new QSplitter(Qt::Horizontal);
    m_splitterExtra2 = new QSplitter(Qt::Horizontal);
    for (QSplitter* s : {m_splitterSuperior, m_splitterInferior, m_splitterExtra1, m_splitterExtra2})
        s->setStretchFactor(1, 1);
    m_splitterVertical->addWidget(m_splitterSuperior);
    m_splitterVertical->addWidget(m_splitterInferior);
    m_splitterExtra1->hide();
    m_splitterExtra2->hide();
    m_frameVertical = new QFrame;
    m_frameVertical->setLayout(new QVBoxLayout);
    m_frameVertical->hide();
    setDisposicao(0);
    mostraLoading(51, QStringLiteral("Montando splitters e layout das janelas VTK"));
    m_splitterPrincipal->addWidget(ui->widOclusao);
    m_splitterPrincipal->addWidget(m_splitterVertical);
    m_splitterPrincipal->setSizes({100, 100});
    QLayout* janelas = ui->widJanelasVtk->layout();
    janelas->addWidget(m_splitterPrincipal);
    for (QWidget* w : {static_cast<QWidget*>(m_splitterExtra1), static_cast<QWidget*>(m_splitterExtra2),
                       static_cast<QWidget*>(m_frameVertical)})
        janelas->addWidget(w);
    mostraLoading(56, QStringLiteral("Adicionando janelas VTK ao layout principal"));
}

void QUZ3dView::montarPaineis() {
    if (!m_builders.isEmpty() || m_montandoPaineis) return;
    m_montandoPaineis = true;
    struct Painel {
        int lado;
        QString nome;
        QWidget* host;
    };
    const Painel paineis[] = {
        {kLado3d, QStringLiteral("3d"), ui->wid3d},
        {kLadoCoronal, QStringLiteral("Coro"), ui->widCoro},
        {kLadoSagital, QStringLiteral("Sagi"), ui->widSagi},
        {kLadoAxial, QStringLiteral("Axi"), ui->widAxi},
        {kLadoPan, QStringLiteral("Pan"), ui->widPan},
        {kLadoCortes, textoIdioma(QStringLiteral("Cortes"), QStringLiteral("Slices")), ui->widCortes},
        {kLadoAxial2, QStringLiteral("Axi2"), ui->widAxi2},
        {kLadoAxial3, QStringLiteral("Axi3"), ui->widOclusao},
        {kLadoCoronal2, textoIdioma(QStringLiteral("Sorriso"), QStringLiteral("Smile")), ui->widCoro2},
    };
    QVector<CFormBuilder*> feitos;
    for (const Painel& p : paineis) {
        auto* b = new CFormBuilder;
        b->setParent(this);
        b->definirEstudoJanela(estudoEnquantoViva());
        b->criarControles(p.lado, p.nome, p.host, p.lado == kLado3d);
        feitos << b;
        switch (p.lado) {
            case kLado3d: break;
            case kLadoPan:
            case kLadoCortes: b->renderJan(); break;
            default: registrarAreaDicaFerramenta(b->janelaVTK()); break;
        }
    }
    // Published whole: a builder's own calls back into the window while
    // the others are made find no half set.
    m_builders = feitos;
    m_montandoPaineis = false;
    // The panoramic and axial panes reach the cross-section pane's builder.
    for (int lado : {kLadoPan, kLadoAxial})
        if (CFormBuilder* b = builderDoLado(lado)) b->setCortes(builderDoLado(kLadoCortes));
    if (ui->widOclusao->layout()) ui->widOclusao->layout()->addWidget(m_oclusograma);
    // The panes take the tool schema's pane commands, for the study open
    // now. Only theirs: the window's own controls and panels (the oblique
    // panel beside the panoramic, the tool buttons) stand as the window
    // last set them, and made during an open with a study they were set
    // again for no pane layout the user had chosen.
    aplicarEsquema(true);
}

const QVector<CFormBuilder*>& QUZ3dView::formBuilders() const {
    const_cast<QUZ3dView*>(this)->montarPaineis();
    return m_builders;
}

void QUZ3dView::criarMenus() {
    criaMenuRecentes();
    criaMenuVideos();
    mostraLoading(58, QStringLiteral("Criando menus de recentes e videos"));
    ui->widAvaliacao->carregarAvaliacoes();
    mostraLoading(60, QStringLiteral("Carregando relatorios SEG"));
    const QString nome = QGuiApplication::applicationDisplayName();
    setWindowTitle(nome);
    const QString icone = QDir(configuracaoGlobal()->pastaExecutavel()).filePath(nome + QStringLiteral(".png"));
    setWindowIcon(QFileInfo::exists(icone) ? QIcon(icone) : QIcon(QStringLiteral(":/img/Icons/ozra.png")));

    ui->widFiltros3d->configurarGradePontos();
    mostraLoading(64, QStringLiteral("Configurando selecao de pontos"));
    mostraLoading(66, QStringLiteral("Ajustando abas de avaliacao conforme recursos"));
    mostraLoading(71, QStringLiteral("Ajustando visibilidade de acoes conforme recursos do produto"));
    m_logSistema = false;
    m_entradaOclusograma = true;
    ui->widGaleria->setGaleriaHabilitada(false);
    if (!configuracaoGlobal()->idioma.toLower().startsWith(QLatin1String("pt"))) ui->widPlanejamento->textosIniciais();

    ui->menuPadroes->clear();
    mostraLoading(76, QStringLiteral("Limpando menu de padroes"));
    const QString pastaFiltros = ozra::plataforma::caminhoExistenteOu(caminhoDados(QStringLiteral("filtros")));
    for (const QString& f : listarArquivos(pastaFiltros + QLatin1Char('/'), QStringLiteral("*.f2d"))) {
        auto* a = new QAction(f, this);
        connect(a, &QAction::triggered, this, &QUZ3dView::carregaFiltro2d);
        ui->menuPadroes->addAction(a);
    }
    mostraLoading(81, QStringLiteral("Carregando lista de filtros 2D salvos"));

    selecionaFase(ui->widPlanejamento->faseAtual(), 0);
    const QString angular = textoIdioma(QStringLiteral("Angular planos"), QStringLiteral("Angulate planes"));
    ui->btnAngular->setToolTip(angular);
    ui->btnTexto->setToolTip(textoIdioma(QStringLiteral("Texto Livre"), QStringLiteral("Free Text")));
    ui->btnLupa->setToolTip(QStringLiteral("Lupa|Magnifier"));
    ui->btnSolumbra->setToolTip(QStringLiteral("Solumbra"));
    mostraLoading(86, QStringLiteral("Ajustando fase/tooltips dos botoes principais"));

    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    if (cfg->valor(QStringLiteral("RecolherPainel")) == QLatin1String("S")) {
        ui->widRightframe->hide();
        ui->btnPainelDireito->setIcon(QIcon(QStringLiteral(":/img/img/%1").arg(QStringLiteral("seta_esq.png"))));
    }
    ui->lblImagemTitulo->setPixmap(QPixmap(QStringLiteral(":/img/img/%1bar.png").arg(cfg->nomeProduto.toLower())));
    // The top bar's patient line and product picture give way on a narrow
    // screen (1366 pixels less the right panel): they narrow, cut at their
    // right end, instead of widening the window past the screen; the
    // patient line keeps its whole text in its tool tip.
    for (QLabel* l : {ui->lblClinica, ui->lblImagemTitulo}) {
        l->setSizePolicy(QSizePolicy::Ignored, l->sizePolicy().verticalPolicy());
        l->setMinimumWidth(kLarguraMinimaCabecalho);
    }
    aplicarMarcadorBeta(ui->lblVersao);
    cfg->definirOuvinte(this);
    mostraLoading(91, QStringLiteral("Configurando lista de rotinas"));
}

QStringList QUZ3dView::nomesRotinas() {
    return ::nomesRotinas();
}

QString QUZ3dView::nomeRotinaTraduzido(const QString& nome) {
    static const struct {
        const char* nome;
        const char* pt;
        const char* en;
    } tabela[] = {
        {"Registro", "Registro", "Registration"},
        {"Calcular Volume", "Calcular Volume", "Calculate Volume"},
        {"Gerar STL", "Gerar STL", "Generate STL"},
        {"Lesao", "Lesão", "Lesion"},
        {"Criar MultiQUZ", "Criar MultiQUZ", "Create MultiQUZ"},
        {"Exportar", "Exportar", "Export"},
        {"Gerar3d", "Gerar 3d", "Generate 3D"},
        {"Fatira3d", "Fatiar 3d", "Slice 3D"},
        {"Importa Dicom", "Importar DICOM", "Import DICOM"},
        {"Endoscopy", "Endoscopia", "Endoscopy"},
        {"FiltrosMix", "Filtros Mix", "Mixed Filters"},
    };
    for (const auto& t : tabela)
        if (nome == QLatin1String(t.nome)) return textoIdioma(QString::fromUtf8(t.pt), QString::fromUtf8(t.en));
    return nome;
}

void QUZ3dView::criarRotinas() {
    CElementosWidget* elementos = ui->widElementos;
    elementos->configurarListaRotinas();
    ui->menuRotinas->clear();
    for (const QString& rotina : nomesRotinas()) {
        const QString exibido = nomeRotinaTraduzido(rotina);
        const QString figura = caminhoDados(QStringLiteral("/rotinas/") + rotina + QStringLiteral(".jpg"));
        auto* item = new QListWidgetItem(exibido);
        item->setToolTip(exibido);
        item->setData(4, rotina);
        item->setIcon(QIcon(QFileInfo::exists(figura) ? figura : QStringLiteral(":/img/img/run.png")));
        elementos->adicionarItemRotina(item);
        auto* a = new QAction(exibido, this);
        a->setData(rotina);
        connect(a, &QAction::triggered, this, &QUZ3dView::abreRotina);
        ui->menuRotinas->addAction(a);
    }
    mostraLoading(96, QStringLiteral("Populando menu de rotinas"));
}

void QUZ3dView::restaurarGeometria() {
    const QScreen* primaria = QGuiApplication::primaryScreen();
    const QSize tela = primaria ? primaria->size() : QSize(1600, 900);
    const QRect padrao(2, 35, tela.width(), tela.height());
    QRect r = padrao;
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    cfg->restaurarJanela(QStringLiteral("principal"), &r, this);
    bool naTela = false;
    for (const QScreen* s : QGuiApplication::screens()) naTela = naTela || s->geometry().contains(r.topLeft());
    if (!naTela) {
        r = padrao;
        setGeometry(r);
    }
    if (r.width() < 1600) ui->cmbObliquos->hide();
}

CFormBuilder* QUZ3dView::builderDoLado(int lado) const {
    for (CFormBuilder* b : formBuilders())
        if (b->lado() == lado) return b;
    return nullptr;
}

CFormBuilder* QUZ3dView::formBuilderForLado(int lado) const {
    switch (lado) {
        case kLado3d:
        case kLadoCoronal:
        case kLadoSagital:
        case kLadoAxial:
        case kLadoPan:
        case kLadoCortes: return builderDoLado(lado);
        default: return nullptr;
    }
}

QWidget* QUZ3dView::containerDoLado(int lado) const {
    switch (lado) {
        case kLado3d: return ui->wid3d;
        case kLadoCoronal: return ui->widCoro;
        case kLadoSagital: return ui->widSagi;
        case kLadoAxial: return ui->widAxi;
        case kLadoPan:
        case kLadoPan2: return ui->widPan;
        case kLadoCortes: return ui->widCortes;
        case kLadoCoronal2: return ui->widCoro2;
        case kLadoAxial2: return ui->widAxi2;
        case kLadoAxial3: return ui->widOclusao;
        default: return nullptr;
    }
}

void QUZ3dView::ligarPaineis() {
    CVolumeCTR* estudo = this->estudo();
    for (int lado : {kLado3d, kLadoCoronal, kLadoCoronal2, kLadoSagital, kLadoAxial, kLadoPan, kLadoCortes, kLadoAxial2,
                     kLadoAxial3})
        if (CFormBuilder* b = builderDoLado(lado)) b->ligarVolume(estudo);
}

void QUZ3dView::desligarPaineis() {
    for (CFormBuilder* b : m_builders) b->desligarVolume();
    if (m_builderOutras) m_builderOutras->desligarVolume();
    // The element rows and the oblique panel point into the study.
    ui->widElementos->limparListaAtores();
    ui->widElementos->listaCanais()->clear();
    ui->widElementos->atualizarArvoreElementos();
    ui->widPanWidget->obliquo()->volume = nullptr;
}

void QUZ3dView::logRecebido(const char* slot) {
    gravarLog(QStringLiteral("[OzraDxViewer] %1: %2")
                  .arg(QLatin1String(slot), sender() ? sender()->objectName() : QString()));
}

void QUZ3dView::carregaFiltro2d() {
    logRecebido("carregaFiltro2d");
}
void QUZ3dView::abreRotina() {
    logRecebido("abreRotina");
    if (auto* a = qobject_cast<QAction*>(sender())) selecionaRotina(a->data().toString());
}

void QUZ3dView::montarPaineisAposPintura(QWidget* pagina) {
    if (!pagina || paineisMontados()) return;
    // Once the start page has painted, the panes are built while the user
    // looks at it: built in the first study's open they held its slices
    // back by the time they take (builders, render windows, tool areas).
    class AposPintura : public QObject {
    public:
        AposPintura(QWidget* p, QUZ3dView* j) : QObject(p), m_janela(j) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint && !m_agendado) {
                m_agendado = true;
                QPointer<QUZ3dView> j(m_janela);
                QTimer::singleShot(0, m_janela, [j] {
                    if (j && !j->paineisMontados()) j->montarPaineis();
                });
                deleteLater();
            }
            return false;
        }

    private:
        QUZ3dView* m_janela;
        bool m_agendado = false;
    };
    pagina->installEventFilter(new AposPintura(pagina, this));
}

int QUZ3dView::podeExecutar(QString arquivo) {
    showMaximized();
    QCoreApplication::processEvents();
    verificarDados();
    // A file of the example's series, given before its case is made, opens
    // that case: the case is begun now and the open waits for it (opened
    // bare, the series was read twice and opened unconverted, without the
    // planning tab's report).
    if (!arquivo.isEmpty() && naSerieExemplo(arquivo)) prepararCasoExemploAoFundo(this);
    switch (tipoAbertura(arquivo)) {
        // Without a file the start page comes up over the window.
        case TipoAbertura::Nenhum: montarPaineisAposPintura(mostrarPaginaInicial(this)); break;
        case TipoAbertura::PastaDoArquivo:
            arquivo.replace(QLatin1Char('\\'), QLatin1Char('/'));
            abrirG(QFileInfo(arquivo).absolutePath());
            break;
        case TipoAbertura::Pacote: {
            const QString aberto = descompactaEzip(arquivo);
            // A refused archive was reported; the window stays empty.
            if (!aberto.isEmpty()) return podeExecutar(aberto);
            break;
        }
        case TipoAbertura::Arquivo: abrirG(arquivo); break;
    }
    // A window the user closed while its study opened ends the program:
    // there is no loop to enter for it.
    if (!isVisible()) return -1;
    // The example study's case card, made once from its series at the
    // first start that finds the series, comes when it is made: the page
    // or the study shows first.
    prepararCasoExemploAoFundo(this);
    // Last: a remembered cloud sign-in, in a hidden window of its own.
    iniciarLoginAutomaticoNuvem(this);
    return 0;
}

QUZ3dView::TipoAbertura QUZ3dView::tipoAbertura(const QString& arquivo) {
    if (arquivo.isEmpty()) return TipoAbertura::Nenhum;
    const QString ext = QFileInfo(arquivo).suffix().toLower();
    if (ext == QLatin1String("cef") || ext == QLatin1String("plan") || ext == QLatin1String("dcm"))
        return TipoAbertura::PastaDoArquivo;
    if (ext == QLatin1String("ezip") || ext == QLatin1String("zip")) return TipoAbertura::Pacote;
    return TipoAbertura::Arquivo;
}

CVolumeCTR* QUZ3dView::estudo() const {
    if (m_estudo) return m_estudo.get();
    return m_estudoEntregue;
}

std::function<CVolumeCTR*()> QUZ3dView::estudoEnquantoViva() const {
    const std::weak_ptr<QUZ3dView*> vida = m_vidaParaEditores;
    return [vida]() -> CVolumeCTR* {
        const std::shared_ptr<QUZ3dView*> j = vida.lock();
        return j ? (*j)->estudo() : nullptr;
    };
}

void entregarEstudoJanela(QUZ3dView& janela, CVolumeCTR* estudo) {
    janela.m_estudoEntregue = estudo;
}
