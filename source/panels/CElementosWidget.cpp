/*
 * Runs a side panel with collapsible sections for a study's elements, meshes, canals and implants.
 * The study arrives through callbackVolume and does most of the real work; without one the element
 * commands return early. The list lstAtores holds the elements by row number, and its selection
 * and current row are what the commands read. Once the tree is created it replaces the list on
 * screen and shows the same rows in groups, while the sincronizando flag stops the two from
 * answering each other's signals. Since rows are the keys, the tree has to be rebuilt after
 * elements are removed.
 */
#include "panels/CElementosWidget.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Lados.h"
#include "app/Traducao.h"
#include "app/ui/Dialogos.h"
#include "app/ui/EscolhaCor.h"
#include "app/ui/FuncoesBotoes.h"
#include "app/ui/Janelas.h"
#include "panels/CAtorRotacaoWidget.h"
#include "panels/CVectorWidget.h"
#include "panels/CfrmDuplicaArco.h"
#include "panels/CfrmSalvarTemplate.h"
#include "panels/ListaCanais.h"
#include "portas/IEventListener.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CListaCortes.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CVetor.h"
#include "stores/ListaRegistros.h"
#include "stores/Template.h"
#include "stores/TiposAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vtkActor.h>
#include <vtkProp.h>
#include <vtkProp3D.h>
#include <vtkVolume.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

const QString kIconeVisivel = QStringLiteral(":/img/img/ligado.png");
const QString kIconeOculto = QStringLiteral(":/img/img/desligado.png");
const QString kIconeBloqueado = QStringLiteral(":/img/img/Nao.png");

// The element must not be null. Besides three fixed types, an element of the curve type counts
// only while it has neither an actor nor the measurement flag.
bool ehCurva(const CAtor* a) {
    return a->tipo == 11 || a->tipo == 12 || a->tipo == 13 || (a->tipo == kTipoAtorCurva && !a->ator && !a->medida);
}

// Letter case does not matter, but the words must stand together: "Canal Mandibular D" is found,
// while "Canal D" is not.
bool contemCanal(const QString& nome) {
    const QString n = nome.toLower();
    return n.contains(QStringLiteral("canal mandibular")) ||
           n.contains(QStringLiteral("segmentacao do canal mandibular"));
}

}  // namespace

// Moves some widgets, sets default callbacks that can be replaced later, and wires the controls.
// Where one signal has several connections, Qt runs them in the order they were made, so the order
// of the connect lines matters: a click on an element emits signalSelecionaAtor before
// selecionarElementoDaLista runs.
CElementosWidget::CElementosWidget(QWidget* parent) : QWidget(parent), ui(new CElementosWidgetUi) {
    ui->setupUi(this);

    // The occlusion button and the rotation host live in the STL section.
    auto* stl = qobject_cast<QVBoxLayout*>(ui->fmeSTL->layout());
    // Each widget is taken out of its old layout and given the STL frame as parent before it is
    // inserted there; positions 0 and 1 put them above the routine list.
    ui->fmeElementos->layout()->removeWidget(ui->btnOclusaoAtor);
    ui->fmeElementos->layout()->removeWidget(ui->widAtorRotacaoHost);
    ui->btnOclusaoAtor->setParent(ui->fmeSTL);
    ui->widAtorRotacaoHost->setParent(ui->fmeSTL);
    stl->insertWidget(0, ui->btnOclusaoAtor);
    stl->insertWidget(1, ui->widAtorRotacaoHost);
    ui->btnOclusaoAtor->setFixedHeight(23);
    stl->setAlignment(ui->btnOclusaoAtor, Qt::AlignTop);
    stl->setAlignment(ui->widAtorRotacaoHost, Qt::AlignTop);
    stl->setAlignment(ui->lstRotinas, Qt::AlignTop);
    stl->addStretch(1);
    ui->fmeElementos->setMinimumHeight(0);

    // The study is the one the window hands through callbackVolume (none
    // until it does, so the panel does nothing); the data store and the
    // renders follow that study. The window is reached through the
    // process-wide listener.
    callbackTexto = [](QString pt, QString en) { return textoIdioma(pt, en); };
    callbackVolume = [] { return static_cast<CVolumeCTR*>(nullptr); };
    // Looks callbackVolume up at each call instead of copying it, so when the window replaces that
    // callback the defaults below follow it.
    const auto estudoAtual = [this]() -> CVolumeCTR* { return callbackVolume ? callbackVolume() : nullptr; };
    callbackDados = [estudoAtual]() -> CBuildPST* {
        CVolumeCTR* e = estudoAtual();
        return e ? e->dados : nullptr;
    };
    callbackRenderizar3d = [estudoAtual] {
        if (CVolumeCTR* e = estudoAtual()) e->renderizar3d();
    };
    callbackRenderizarCortes = [estudoAtual] {
        CVolumeCTR* e = estudoAtual();
        if (e && e->cortes) e->cortes->renderizarCortes();
    };
    callbackAtualizarControles = [] {
        if (IEventListener* o = configuracaoGlobal()->ouvinte) o->atualizarControles();
    };
    callbackAtualizarArvore = [this] { atualizarArvoreElementos(); };
    callbackSincronizarCanal = [](int i) {
        if (IEventListener* o = configuracaoGlobal()->ouvinte) o->syncMandibularCanalDisplayFromActor(i);
    };
    callbackMenu = [](QString nome, QString parametros) {
        if (IEventListener* o = configuracaoGlobal()->ouvinte) o->menuController(nome, parametros);
    };
    callbackConverterAtor = [] {
        // The registered main window, else the window known by its name.
        QObject* janela = janelaPrincipal();
        if (!janela) janela = encontrarJanelaPorNome(QStringLiteral("QUZ3dView"));
        if (janela) QMetaObject::invokeMethod(janela, "converterAtor_MF");
    };
    // Falls back to searching each top-level window when the lookup by name gives no vector panel;
    // there it refills the match of each window instead of stopping at the first.
    callbackAtualizarVetores = [] {
        if (auto* v = qobject_cast<CVectorWidget*>(encontrarJanelaPorNome(QStringLiteral("widVector"))))
            v->preencherListaCanais();
        else
            for (QWidget* topo : QApplication::topLevelWidgets())
                if (auto* achado = topo->findChild<CVectorWidget*>(QStringLiteral("widVector")))
                    achado->preencherListaCanais();
    };
    callbackCanalExcluido = [] {};

    // The setting must be exactly S: any other value hides the rotation and occlusion controls and
    // leaves the occlusion button unconnected further down.
    const bool recursosNovos = configuracaoGlobal()->valor(QStringLiteral("RecursosNovos")) == QLatin1String("S");
    if (!recursosNovos) {
        ui->widAtorRotacaoHost->hide();
        ui->btnOclusaoAtor->hide();
    }

    auto* host = new QVBoxLayout(ui->widAtorRotacaoHost);
    host->setContentsMargins(0, 0, 0, 0);
    host->setSpacing(0);
    rotacaoWidget = new CAtorRotacaoWidget(ui->widAtorRotacaoHost);
    rotacaoWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    host->addWidget(rotacaoWidget, 0, Qt::AlignTop);
    // The first number passed on is the axis that girarElementoAtual and moverElemento expect: for
    // turns 0 is coronal, 1 sagittal and 2 axial; for moves 0, 1 and 2 are x, y and z.
    connect(rotacaoWidget, &CAtorRotacaoWidget::signalDeltaCoronal, this,
            [this](double d) { girarElementoAtual(0, d); });
    connect(rotacaoWidget, &CAtorRotacaoWidget::signalDeltaSagital, this,
            [this](double d) { girarElementoAtual(1, d); });
    connect(rotacaoWidget, &CAtorRotacaoWidget::signalDeltaAxial, this, [this](double d) { girarElementoAtual(2, d); });
    connect(rotacaoWidget, &CAtorRotacaoWidget::signalDeltaMovX, this, [this](double d) { moverElemento(0, d); });
    connect(rotacaoWidget, &CAtorRotacaoWidget::signalDeltaMovY, this, [this](double d) { moverElemento(1, d); });
    connect(rotacaoWidget, &CAtorRotacaoWidget::signalDeltaMovZ, this, [this](double d) { moverElemento(2, d); });

    ui->lstAtores->setContextMenuPolicy(Qt::CustomContextMenu);
    ui->lstCanal->setContextMenuPolicy(Qt::CustomContextMenu);

    connect(ui->lstRotinas, &QListWidget::itemDoubleClicked, this, &CElementosWidget::signalSelecionaRotina);
    // The slot sends the sender's object name as the command, so renaming one of these widgets
    // changes the command that goes out.
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(ui->btnFinalizarCanal), static_cast<QAbstractButton*>(ui->btnEspelharCanal)})
        connect(b, &QAbstractButton::pressed, this, qOverload<>(&CElementosWidget::onEmitMenuController));
    for (QCheckBox* c : {ui->chkMarcarSemAjustar, ui->chkCanalMPR})
        connect(c, &QCheckBox::clicked, this, qOverload<bool>(&CElementosWidget::onEmitMenuController));
    connect(ui->btnCanal, &QToolButton::pressed, this, &CElementosWidget::onEmitAdicionarCurva);
    connect(ui->btnAddImplante, &QToolButton::pressed, this, &CElementosWidget::onEmitAdicionarCurva);
    connect(ui->btnGerarCanalVetores, &QPushButton::pressed, this, &CElementosWidget::signalAbrirCanalMandibular);
    connect(ui->btnSalvarCanalComo, &QPushButton::pressed, this, &CElementosWidget::signalSalvarVetorComo);
    connect(ui->btnAngular_Canal, &QToolButton::pressed, this, &CElementosWidget::onEmitAngularPelaMPR);
    connect(ui->btnGiroA, &QPushButton::pressed, this, &CElementosWidget::onEmitSetGiro);
    connect(ui->btnGiroH, &QPushButton::pressed, this, &CElementosWidget::onEmitSetGiro);
    if (recursosNovos) connect(ui->btnOclusaoAtor, &QPushButton::pressed, this, &CElementosWidget::onToggleOclusaoAtor);
    for (QPushButton* b : {ui->btnACCElementos, ui->btnACCSTL, ui->btnACCCanal, ui->btnACCPino})
        connect(b, &QPushButton::pressed, this, &CElementosWidget::onAccordionPressed);
    connect(ui->lstAtores, &QListWidget::itemDoubleClicked, this, &CElementosWidget::signalSelecionaAtorDuploClique);
    connect(ui->lstAtores, &QListWidget::itemClicked, this, &CElementosWidget::signalSelecionaAtor);
    connect(ui->lstCanal, &QListWidget::itemClicked, this, &CElementosWidget::signalSelecionaCanal);
    connect(ui->lstCanal, &QListWidget::itemDoubleClicked, this, &CElementosWidget::signalSelecionaCanalDuploClique);
    connect(ui->lstCanal, &QListWidget::customContextMenuRequested, this, &CElementosWidget::onCanalContextMenu);
    connect(ui->spbCanalEsp, qOverload<const QString&>(&QDoubleSpinBox::valueChanged), this,
            &CElementosWidget::signalSetCanalEsp);
    connect(ui->sldCanalTrans, &QSlider::valueChanged, this, &CElementosWidget::signalSetCanalTrans);
    connect(ui->btnCanalCor, &QPushButton::pressed, this, &CElementosWidget::signalSetCanalCor);
    connect(ui->sldTransparencia, &QSlider::valueChanged, this, &CElementosWidget::signalSetTransparencia);
    connect(ui->sldAmpliacao, &QSlider::valueChanged, this, &CElementosWidget::signalSetAmpliacao);
    connect(ui->cmbCanais, qOverload<const QString&>(&QComboBox::currentIndexChanged), this,
            &CElementosWidget::signalCmbCanaisClique);
    // The canal section's own work, before the signals' listeners.
    connect(ui->cmbCanais, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { aplicarPresetCanal(); });
    connect(ui->spbCanalEsp, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            [this] { aplicarEspessuraCanal(); });
    connect(ui->sldCanalTrans, &QSlider::valueChanged, this, [this](int v) { aplicarTransparenciaCanal(v); });
    connect(ui->btnCanalCor, &QPushButton::pressed, this, [this] { escolherCorCanal(); });
    connect(ui->lstCanal, &QListWidget::itemClicked, this, [this] { selecionarCanalDaLista(); });
    connect(ui->lstCanal, &QListWidget::itemDoubleClicked, this, [this] { alternarVisibilidadeCanais(); });

    // Hidden before the headers are styled, because estilizarCabecalhos reads the state of the
    // frames.
    ui->fmeSTL->hide();
    estilizarCabecalhos();

    connect(ui->lstAtores, &QListWidget::itemClicked, this, [this] { selecionarElementoDaLista(); });
    connect(ui->lstAtores, &QListWidget::itemDoubleClicked, this,
            [this] { alternarVisibilidadeSelecionados(callbackVolume ? callbackVolume() : nullptr); });
    // The rotation readings and the occlusion label belong to the element that was current, so
    // both start afresh on another row.
    connect(ui->lstAtores, &QListWidget::currentRowChanged, this, [this] {
        rotacaoWidget->reiniciar();
        oclusaoAplicada = false;
        atualizarTextoOclusao();
    });
    connect(ui->lstAtores, &QListWidget::customContextMenuRequested, this, &CElementosWidget::exibirMenuElemento);
    connect(ui->sldTransparencia, &QSlider::valueChanged, this, &CElementosWidget::aplicarTransparencia);
    connect(ui->sldAmpliacao, &QSlider::valueChanged, this, &CElementosWidget::aplicarAmpliacao);

    atualizarTextoOclusao();
}

CElementosWidget::~CElementosWidget() {
    delete ui;
}

// --- helpers ---------------------------------------------------------------------

QString CElementosWidget::texto(const QString& pt, const QString& en) const {
    return callbackTexto ? callbackTexto(pt, en) : textoIdioma(pt, en);
}

CVolumeCTR* CElementosWidget::estudo() const {
    return callbackVolume ? callbackVolume() : nullptr;
}

void CElementosWidget::renderizar3d() {
    if (callbackRenderizar3d) {
        callbackRenderizar3d();
    } else if (CVolumeCTR* e = estudo()) {
        e->renderizar3d();
    }
}

void CElementosWidget::renderizarCortes() {
    if (callbackRenderizarCortes) {
        callbackRenderizarCortes();
    } else if (CVolumeCTR* e = estudo(); e && e->cortes) {
        e->cortes->renderizarCortes();
    }
}

// Takes one route only, the callback if set and else the signal. Using both could run the command
// twice for a window reached by each of them.
void CElementosWidget::enviarComando(const QString& nome) {
    if (callbackMenu)
        callbackMenu(nome, QString());
    else
        emit signalMenuController(nome, QString());
}

void CElementosWidget::estilizarCabecalhos() {
    // isVisibleTo asks whether the frame would show if this panel did. isVisible would answer
    // false for all of them while the panel itself is not yet shown, as in the constructor.
    aplicarEstiloAcordeao(ui->btnACCElementos, ui->fmeElementos->isVisibleTo(this));
    aplicarEstiloAcordeao(ui->btnACCSTL, ui->fmeSTL->isVisibleTo(this));
    aplicarEstiloAcordeao(ui->btnACCCanal, ui->fmeCanalMand->isVisibleTo(this));
    aplicarEstiloAcordeao(ui->btnACCPino, ui->fmePinos->isVisibleTo(this));
    if (auto* b = qobject_cast<QPushButton*>(botaoCanalIA))
        aplicarEstiloAcordeao(b, widgetCanalIA && widgetCanalIA->isVisibleTo(this));
}

// Gives the selected list rows that also have an element, in ascending order. With 4 elements and
// rows 1 and 4 selected it returns only 1; a null study gives an empty list. The deletion relies
// on the order, since it walks the result backwards to remove the highest row first.
QList<int> CElementosWidget::linhasValidas(CVolumeCTR* e) const {
    QList<int> linhas;
    const int n = e && e->elementos ? static_cast<int>(e->elementos->elementos.size()) : 0;
    for (int linha : linhasSelecionadas())
        if (linha < n) linhas << linha;
    return linhas;
}

// --- construction by the window ---------------------------------------------------

void CElementosWidget::conectarSinais(QObject* janela) {
    if (!janela) return;
    // Connected by text, so janela can be of any class that has slots with these signatures. Qt
    // reports a mismatch only at run time and leaves that signal unconnected.
    connect(this, SIGNAL(signalSelecionaRotina(QListWidgetItem*)), janela, SLOT(selecionaRotina(QListWidgetItem*)));
    connect(this, SIGNAL(signalMenuController(QString, QString)), janela, SLOT(menuController(QString, QString)));
    connect(this, SIGNAL(signalAdicionarCurva(QString)), janela, SLOT(adicionarCurva(QString)));
    connect(this, SIGNAL(signalSalvarVetorComo()), janela, SLOT(salvarVetorComo()));
    connect(this, SIGNAL(signalAngularPelaMPR(QString)), janela, SLOT(angularPelaMPR(QString)));
}

void CElementosWidget::configurarListaRotinas() {
    QListWidget* l = ui->lstRotinas;
    l->setFlow(QListView::LeftToRight);
    l->setIconSize(QSize(50, 50));
    l->setViewMode(QListView::IconMode);
    l->setResizeMode(QListView::Adjust);
    l->setLayoutMode(QListView::SinglePass);
    l->setMovement(QListView::Static);
    l->setWrapping(true);
    l->setWordWrap(true);
    l->setGridSize(QSize(72, 84));
    l->setStyleSheet(QStringLiteral("QListWidget { padding-top: 8px; }"));
    l->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    l->verticalScrollBar()->setSingleStep(24);
    l->verticalScrollBar()->setPageStep(120);
    l->setModelColumn(0);
}

// Places an extra section right below the canal frame and records its widgets, so that the
// accordion can open and close it along with the four built-in ones. The header and the panel may
// each be null.
void CElementosWidget::inserirSecaoCanalIA(QWidget* painel, QWidget* cabecalho, bool visivel) {
    auto* layout = qobject_cast<QBoxLayout*>(ui->btnACCCanal->parentWidget()->layout());
    if (!layout) return;
    const int posCanal = layout->indexOf(ui->fmeCanalMand);
    if (cabecalho) {
        botaoCanalIA = cabecalho;
        if (auto* b = qobject_cast<QPushButton*>(cabecalho)) aplicarEstiloAcordeao(b, false);
        cabecalho->setVisible(visivel);
        // If the canal frame sits at index 5, the header goes to 6 and the panel to 7. When the
        // frame is not in the layout, -1 makes the box layout append at the end.
        layout->insertWidget(posCanal < 0 ? -1 : posCanal + 1, cabecalho);
    }
    if (painel) layout->insertWidget(posCanal < 0 ? -1 : posCanal + 2, painel);
    widgetCanalIA = painel;
    // The lambda keeps the bare painel pointer, so the panel has to live as long as this callback
    // can be called.
    callbackAbrirCanalIA = [painel](bool abrir) {
        if (!painel) return;
        if (abrir) {
            // The panel comes in as a plain QWidget, so the method is looked up by name, and a
            // panel without openCanalTab is left as it is.
            const QMetaObject* meta = painel->metaObject();
            if (meta->indexOfMethod("openCanalTab()") >= 0) QMetaObject::invokeMethod(painel, "openCanalTab");
        } else {
            painel->hide();
        }
    };
}

void CElementosWidget::inserirWidgetAposPinos(QWidget* w) {
    if (!w) return;
    auto* layout = qobject_cast<QBoxLayout*>(this->layout());
    if (!layout) return;
    const int pos = layout->indexOf(ui->fmePinos);
    layout->insertWidget(pos < 0 ? -1 : pos + 1, w);
    w->hide();
}

void CElementosWidget::traduzirBotoesSecoes() {
    ui->btnACCElementos->setText(texto(QStringLiteral("Elementos"), QStringLiteral("Elements")));
    ui->btnACCSTL->setText(QStringLiteral("STL"));
    ui->btnACCCanal->setText(texto(QStringLiteral("Vetores"), QStringLiteral("Vectors")));
    atualizarTextoOclusao();
}

void CElementosWidget::atualizarTextoOclusao() {
    ui->btnOclusaoAtor->setText(oclusaoAplicada
                                    ? texto(QString::fromUtf8("Desfazer Oclusão"), QStringLiteral("Undo Occlusion"))
                                    : texto(QString::fromUtf8("Oclusão"), QStringLiteral("Occlusion")));
}

// --- the accordion ---------------------------------------------------------------------

void CElementosWidget::onAccordionPressed() {
    const QString nome = sender() ? sender()->objectName() : QString();
    abrirAcordeon(nome);
    emit signalAccordion(nome);
}

// Opens one section and closes the rest; pressing the header of the open section closes it and
// leaves none open. The name must be a header's object name. An unknown name changes no frame and
// only restyles the headers.
void CElementosWidget::abrirAcordeon(const QString& nome) {
    QWidget* frames[4] = {ui->fmeElementos, ui->fmeSTL, ui->fmeCanalMand, ui->fmePinos};
    const char* cabecalhos[4] = {"btnACCElementos", "btnACCSTL", "btnACCCanal", "btnACCPino"};
    int escolhido = -1;
    for (int k = 0; k < 4; ++k)
        if (nome == QLatin1String(cabecalhos[k])) escolhido = k;
    if (escolhido >= 0) {
        // Read before any frame changes. isHidden reports the frame's own hidden state, so the
        // answer is right even when the panel itself is not on screen.
        const bool abrir = frames[escolhido]->isHidden();
        for (int k = 0; k < 4; ++k)
            if (k != escolhido) frames[k]->hide();
        if (widgetCanalIA) widgetCanalIA->hide();
        frames[escolhido]->setVisible(abrir);
    } else if (nome == QLatin1String("btnACCCanalIA")) {
        // With no panel inserted this is false: the four frames close and nothing opens in their
        // place.
        const bool abrir = widgetCanalIA && widgetCanalIA->isHidden();
        for (QWidget* f : frames) f->hide();
        if (widgetCanalIA) widgetCanalIA->setVisible(abrir);
        // Comes after setVisible, so the panel has already been made visible when its openCanalTab
        // runs.
        if (callbackAbrirCanalIA) callbackAbrirCanalIA(abrir);
    }
    estilizarCabecalhos();
}

void CElementosWidget::ocultarSecoesParaGuia(bool ocultar) {
    for (QWidget* w : {static_cast<QWidget*>(ui->btnACCElementos), static_cast<QWidget*>(ui->btnACCSTL),
                       static_cast<QWidget*>(ui->btnACCCanal), static_cast<QWidget*>(ui->btnACCPino),
                       static_cast<QWidget*>(ui->fmeElementos), static_cast<QWidget*>(ui->fmeSTL),
                       static_cast<QWidget*>(ui->fmeCanalMand), static_cast<QWidget*>(ui->fmePinos), botaoCanalIA})
        if (w) w->setVisible(!ocultar);
}

// --- thin accessors ------------------------------------------------------------------------

void CElementosWidget::adicionarItemAtor(QListWidgetItem* item, bool tornarAtual) {
    if (!item) return;
    ui->lstAtores->addItem(item);
    if (tornarAtual) ui->lstAtores->setCurrentItem(item);
}

void CElementosWidget::adicionarItemRotina(QListWidgetItem* item) {
    if (item) ui->lstRotinas->addItem(item);
}

void CElementosWidget::setTextoElemento(int i, const QString& t) {
    // Both views are written, since the tree copies the list's text only when it is rebuilt.
    if (QListWidgetItem* item = itemAtor(i)) item->setText(t);
    if (QTreeWidgetItem* item = itemArvoreDaLinha(i)) item->setText(1, t);
}

QList<QListWidgetItem*> CElementosWidget::procurarItensAtores(const QString& t, Qt::MatchFlags flags) const {
    return ui->lstAtores->findItems(t, flags);
}

// Walks the rows in order instead of asking for selectedItems, whose order need not follow the
// rows; linhasValidas gets its ascending order from here.
QList<int> CElementosWidget::linhasSelecionadas() const {
    QList<int> linhas;
    for (int k = 0; k < ui->lstAtores->count(); ++k)
        if (ui->lstAtores->item(k)->isSelected()) linhas << k;
    return linhas;
}

int CElementosWidget::linhaAtual() const {
    return ui->lstAtores->currentRow();
}

void CElementosWidget::setLinhaAtual(int linha) {
    ui->lstAtores->setCurrentRow(linha);
}

void CElementosWidget::setItemAtual(QListWidgetItem* item) {
    ui->lstAtores->setCurrentItem(item);
}

void CElementosWidget::selecionarLinha(int linha) {
    if (QListWidgetItem* item = itemAtor(linha)) item->setSelected(true);
}

QListWidgetItem* CElementosWidget::itemAtor(int linha) const {
    return linha >= 0 && linha < ui->lstAtores->count() ? ui->lstAtores->item(linha) : nullptr;
}

// Returns the item taken out of the list; the caller now owns it and must delete it. A row out of
// range gives null, which delete accepts.
QListWidgetItem* CElementosWidget::removerItemAtor(int linha) {
    return itemAtor(linha) ? ui->lstAtores->takeItem(linha) : nullptr;
}

int CElementosWidget::quantidadeAtores() const {
    return ui->lstAtores->count();
}

void CElementosWidget::limparListaAtores() {
    ui->lstAtores->clear();
}

void CElementosWidget::limparSelecaoAtores() {
    ui->lstAtores->clearSelection();
}

QListWidget* CElementosWidget::listaAtores() const {
    return ui->lstAtores;
}

QListWidget* CElementosWidget::listaRotinas() const {
    return ui->lstRotinas;
}

// --- selection, look and pose ---------------------------------------------------------------

void CElementosWidget::mostrarValoresElemento(int i) {
    CVolumeCTR* e = estudo();
    const CAtor* a = e && e->elementos ? e->elementos->elemento(i) : nullptr;
    if (!a || (!a->ator && !a->prop)) return;
    // Without the blockers setValue would call aplicarAmpliacao and aplicarTransparencia, which
    // write to the current row, and i need not be that row.
    const QSignalBlocker b1(ui->sldAmpliacao);
    const QSignalBlocker b2(ui->sldTransparencia);
    // The cast cuts off the decimals: a scale of 1.237 shows as 123. aplicarAmpliacao compares
    // against the same cut value.
    ui->sldAmpliacao->setValue(static_cast<int>(100 * e->escalaElemento(i)));
    ui->sldTransparencia->setValue(static_cast<int>(100 * e->opacidadeElemento(i)));
}

// Makes the clicked row the study's element. For a curve the study's selection is then rebuilt
// from all the selected rows, so several can be handled together; other elements stop after the
// single selection.
void CElementosWidget::selecionarElementoDaLista() {
    CVolumeCTR* e = estudo();
    const int i = linhaAtual();
    QListWidgetItem* item = itemAtor(i);
    if (!e || !e->elementos || !item || item->isHidden()) return;
    const CAtor* a = e->elementos->elemento(i);
    if (!a) return;
    mostrarValoresElemento(i);
    e->selecionarElemento(i);
    if (!ehCurva(a) && !a->curva) return;
    e->elementos->limparSelecao();
    for (int linha : linhasValidas(e)) {
        if (e->elementos->selecionado(linha)) continue;
        e->elementos->selecionar(linha);
        const CAtor* s = e->elementos->elemento(linha);
        // Each pass overwrites corteClicado, so it ends up as the view of the last row added here
        // whose side has one.
        if (s && e->cortes)
            if (CCorte2d* vista = e->cortes->buscarCorte(s->lado)) e->cortes->corteClicado = vista;
    }
}

void CElementosWidget::aplicarTransparencia(int v) {
    CVolumeCTR* e = estudo();
    const int i = linhaAtual();
    if (!e || !e->elementos || !e->elementos->elemento(i)) return;
    e->setOpacidadeElemento(i, v / 100.0);
}

void CElementosWidget::aplicarAmpliacao(int v) {
    CVolumeCTR* e = estudo();
    const int i = linhaAtual();
    const CAtor* a = e && e->elementos ? e->elementos->elemento(i) : nullptr;
    if (!a || a->tipo == kTipoAtorCaixa) return;
    // A slider value that already stands for the current scale is ignored. An element at 1.237
    // shows 123, and writing that back would cut its scale to 1.23.
    if (v == static_cast<int>(100 * e->escalaElemento(i))) return;
    e->setEscalaElemento(i, v / 100.0);
}

// A curve with points is moved by shifting each point and rebuilding the curve from them; anything
// else by shifting the position of its actor and prop. Only one of the two ways is used for an
// element, and a shift below 1e-6 counts as none.
void CElementosWidget::moverElemento(int eixo, double d) {
    CVolumeCTR* e = estudo();
    const int i = linhaAtual();
    CAtor* a = e && e->elementos ? e->elementos->elemento(i) : nullptr;
    if (std::abs(d) < 1e-6 || !a) return;
    if (a->curva && !a->curva->itens.isEmpty()) {
        for (ItemTemplate& p : a->curva->itens) (eixo == 0 ? p.x : eixo == 1 ? p.y : p.z) += d;
        e->elementos->reconstruirCurva(i);
    } else {
        if (!a->ator && !a->prop) return;
        // Either one may be null: the element can have an actor, a prop or both, and each one
        // present moves by the same amount.
        for (vtkProp3D* p : {static_cast<vtkProp3D*>(a->ator), a->prop}) {
            if (!p) continue;
            double pos[3];
            p->GetPosition(pos);
            pos[eixo] += d;
            p->SetPosition(pos);
        }
    }
    renderizar3d();
    renderizarCortes();
    e->alterado = true;
}

void CElementosWidget::girarElementoAtual(int eixo, double d) {
    CVolumeCTR* e = estudo();
    const int i = linhaAtual();
    const CAtor* a = e && e->elementos ? e->elementos->elemento(i) : nullptr;
    if (std::abs(d) < 1e-6 || !a) return;
    // The study does the turning. An element with no actor, prop or curve has nothing to turn and
    // is passed over.
    if (a->ator || a->prop || a->curva) e->girarElemento(i, d, eixo);
}

void CElementosWidget::onEmitSetGiro() {
    const QString nome = sender() ? sender()->objectName() : QString();
    CVolumeCTR* e = estudo();
    const int i = linhaAtual();
    if (e && e->elementos && e->elementos->elemento(i)) {
        // btnGiroH turns the other way by negating the angle: 15 in the field becomes -15. The
        // index of the combo is passed as the axis, so its entries must keep the axis order.
        const double sinal = nome == QLatin1String("btnGiroH") ? -1 : 1;
        e->girarElemento(i, ui->updGiro->value() * sinal, ui->cmbDirecaoGiro->currentIndex());
    }
    emit signalSetGiro(nome);
}

void CElementosWidget::onToggleOclusaoAtor() {
    CVolumeCTR* e = estudo();
    if (!e || !e->elementos || !e->elementos->elemento(linhaAtual())) return;
    // The same command is sent in both states; oclusaoAplicada only follows the presses to choose
    // the label, and is cleared when the current row changes.
    enviarComando(QStringLiteral("pMovimentarBX"));
    oclusaoAplicada = !oclusaoAplicada;
    atualizarTextoOclusao();
}

void CElementosWidget::onEmitMenuController() {
    emit signalMenuController(sender() ? sender()->objectName() : QString(), QString());
}

// Needed because clicked carries a bool. The state is not passed on: a receiver gets only the name
// and must read the box, for instance through canalNaMPR.
void CElementosWidget::onEmitMenuController(bool) {
    emit signalMenuController(sender() ? sender()->objectName() : QString(), QString());
}

void CElementosWidget::onEmitAdicionarCurva() {
    // Set before the signal goes out, so a directly connected receiver already finds the pending
    // element typed as a canal.
    if (CVolumeCTR* e = estudo(); e && e->atorPendente) e->atorPendente->tipo = kTipoAtorCanal;
    emit signalAdicionarCurva(sender() ? sender()->objectName() : QString());
}

void CElementosWidget::onEmitAngularPelaMPR() {
    emit signalAngularPelaMPR(QStringLiteral("btnAngular_Canal"));
}

// --- visibility ---------------------------------------------------------------------------

void CElementosWidget::definirIconeLinha(int linha, const QString& icone) {
    const QIcon i(icone);
    if (QListWidgetItem* item = itemAtor(linha)) item->setIcon(i);
    if (QTreeWidgetItem* item = itemArvoreDaLinha(linha)) item->setIcon(0, i);
}

void CElementosWidget::alternarVisibilidadeSelecionados(CVolumeCTR* e) {
    if (!e || !e->elementos) return;
    bool primeiro = true;
    for (int linha : linhasValidas(e)) {
        // A negative state means that nothing was toggled and the row keeps its icon; 0 means now
        // visible, and anything above it hidden.
        const int estado = e->alternarVisibilidadeElemento(linha);
        if (estado < 0) continue;
        definirIconeLinha(linha, estado == 0 ? kIconeVisivel : kIconeOculto);
        {
            // Blocking the list keeps currentRowChanged from resetting the rotation and syncing
            // the tree for each row; NoUpdate moves the current row without touching the selection
            // being worked on.
            const QSignalBlocker bloqueio(ui->lstAtores);
            ui->lstAtores->setCurrentRow(linha, QItemSelectionModel::NoUpdate);
        }
        if (primeiro) mostrarValoresElemento(linha);
        primeiro = false;
    }
    renderizar3d();
    renderizarCortes();
    if (callbackAtualizarControles) callbackAtualizarControles();
}

void CElementosWidget::atualizarIconesVisibilidade(CVolumeCTR* e) {
    if (!e || !e->elementos) return;
    const int n = static_cast<int>(e->elementos->elementos.size());
    // Stops at the shorter of the two, since the list and the elements may differ in length.
    for (int i = 0; i < n && i < quantidadeAtores(); ++i) {
        const CAtor* a = e->elementos->elemento(i);
        if (a) definirIconeLinha(i, elementoVisivelPainel(a) ? kIconeVisivel : kIconeOculto);
    }
    // Walks backwards because entries whose element is gone are deleted on the way; going forward,
    // takeItem would shift the next entry into position k and it would be skipped.
    for (int k = ui->lstCanal->count() - 1; k >= 0; --k) {
        const int i = ui->lstCanal->item(k)->data(Qt::StatusTipRole).toInt();
        const CAtor* a = i >= 0 && i < n ? e->elementos->elemento(i) : nullptr;
        if (!a) {
            delete ui->lstCanal->takeItem(k);
            continue;
        }
        ui->lstCanal->item(k)->setIcon(QIcon(elementoVisivelPainel(a) ? kIconeVisivel : kIconeOculto));
    }
}

// --- canal and implant sections ------------------------------------------------------------

void CElementosWidget::abrirSecaoCanal(bool aberta) {
    ui->fmeCanalMand->setVisible(aberta);
    aplicarEstiloAcordeao(ui->btnACCCanal, aberta);
}

void CElementosWidget::abrirSecaoPinos(bool aberta) {
    ui->fmePinos->setVisible(aberta);
    aplicarEstiloAcordeao(ui->btnACCPino, aberta);
}

void CElementosWidget::mostrarSubCanal(bool mostrar) {
    ui->widSubCanal->setVisible(mostrar);
}

QWidget* CElementosWidget::containerSecaoCanal() const {
    return ui->btnACCCanal->parentWidget();
}

void CElementosWidget::inicializarCorCanal() {
    ui->btnCanalCor->setStyleSheet(QStringLiteral("background-color: rgb(255, 0, 0)"));
    ui->btnCanalCor->setAutoFillBackground(true);
}

void CElementosWidget::preencherComboCanais(CBuildPST* dados, int selecionado) {
    if (!dados || !dados->vetores()) return;
    std::optional<QSignalBlocker> bloqueio;
    // A nonzero selecionado silences the combo while it is refilled. With 0 its index changes are
    // signalled and aplicarPresetCanal runs on them, which loads the first preset into a pending
    // element.
    if (selecionado) bloqueio.emplace(ui->cmbCanais);
    ui->cmbCanais->clear();
    int i = 0;
    // The entries must stay in the order of vetores(), because aplicarPresetCanal uses the combo's
    // index to look up the preset.
    for (const CVetor& v : *dados->vetores()) ui->cmbCanais->addItem(configuracaoGlobal()->traduzirFrase(v.nome), i++);
}

bool CElementosWidget::possuiComboCanais() const {
    return ui->cmbCanais != nullptr;
}

int CElementosWidget::indiceCanalAtual() const {
    return ui->cmbCanais->currentIndex();
}

void CElementosWidget::adicionarItemCanal(QListWidgetItem* item, bool tornarAtual) {
    if (!item) return;
    ui->lstCanal->addItem(item);
    if (tornarAtual) ui->lstCanal->setCurrentItem(item);
}

void CElementosWidget::preencherListaCanais(CVolumeCTR* e) {
    preencherListaCanaisEstudo(ui->lstCanal, e);
}

QListWidget* CElementosWidget::listaCanais() const {
    return ui->lstCanal;
}

void CElementosWidget::setMarcarCanalHabilitado(bool v) {
    ui->btnCanal->setEnabled(v);
}
void CElementosWidget::setAngularCanalHabilitado(bool v) {
    ui->btnAngular_Canal->setEnabled(v);
}
void CElementosWidget::setPassosCanalHabilitados(bool v) {
    ui->frame->setEnabled(v);
}
void CElementosWidget::setOpcoesCanalHabilitadas(bool v) {
    ui->widget->setEnabled(v);
}
void CElementosWidget::setListaCanaisHabilitada(bool v) {
    ui->lstCanal->setEnabled(v);
}
void CElementosWidget::marcarBotaoSemSinal(QAbstractButton* botao, bool marcado) {
    marcarBotaoExclusivoSemSinal(botao, marcado);
}
void CElementosWidget::setMarcarCanalMarcado(bool v) {
    marcarBotaoSemSinal(ui->btnCanal, v);
}
void CElementosWidget::setEspelharCanalMarcado(bool v) {
    marcarBotaoSemSinal(ui->btnEspelharCanal, v);
}
void CElementosWidget::setAngularCanalMarcado(bool v) {
    marcarBotaoSemSinal(ui->btnAngular_Canal, v);
}
void CElementosWidget::setDicaAngularCanal(const QString& dica) {
    ui->btnAngular_Canal->setToolTip(dica);
}
void CElementosWidget::setCanalNaMPR(bool v) {
    const QSignalBlocker bloqueio(ui->chkCanalMPR);
    ui->chkCanalMPR->setChecked(v);
}
bool CElementosWidget::canalNaMPR() const {
    return ui->chkCanalMPR->isChecked();
}
bool CElementosWidget::marcarSemAjustar() const {
    return ui->chkMarcarSemAjustar->isChecked();
}
double CElementosWidget::espessuraCanal() const {
    return ui->spbCanalEsp->value();
}
QToolButton* CElementosWidget::botaoAdicionarImplante() const {
    return ui->btnAddImplante;
}
void CElementosWidget::setAdicionarImplanteMarcado(bool v) {
    ui->btnAddImplante->setChecked(v);
}
double CElementosWidget::comprimentoImplante() const {
    return ui->spnComprimento->value();
}
double CElementosWidget::espessuraImplante() const {
    return ui->sldEspesImpl->value();
}

// Gives the element row of the current canal entry, or -1. The entry keeps that row under
// StatusTipRole; its own position in lstCanal means nothing to the study.
int CElementosWidget::canalAtual() const {
    const QListWidgetItem* atual = ui->lstCanal->currentItem();
    CVolumeCTR* e = estudo();
    if (!atual || !e || !e->elementos) return -1;
    bool ok = false;
    // toInt gives 0 for missing data, which is also a valid row; ok tells the two apart.
    const int i = atual->data(Qt::StatusTipRole).toInt(&ok);
    return ok && e->elementos->elemento(i) ? i : -1;
}

void CElementosWidget::mostrarCorCanal(const QColor& cor) {
    ui->btnCanalCor->setStyleSheet(
        QStringLiteral("background-color: rgb(%1, %2, %3)").arg(cor.red()).arg(cor.green()).arg(cor.blue()));
    ui->btnCanalCor->setAutoFillBackground(true);
}

// Prepares the study's pending element from the preset chosen in the combo, and shows its
// thickness and colour in the controls. Canals already in the list are not touched.
void CElementosWidget::aplicarPresetCanal() {
    CVolumeCTR* e = estudo();
    CBuildPST* dados = callbackDados ? callbackDados() : nullptr;
    const std::vector<CVetor>* biblioteca = dados ? dados->vetores() : nullptr;
    if (!e || !e->atorPendente || !biblioteca) return;
    CAtor* modelo = e->atorPendente;
    modelo->medida = false;
    const int k = ui->cmbCanais->currentIndex();
    // The combo shows the preset's name in the interface's language; the
    // element keeps the preset's stored name.
    modelo->nome = ui->cmbCanais->currentText();
    // An index outside the library, such as the -1 of an empty combo, falls to the defaults: red
    // and a thickness of 1.0.
    if (k >= 0 && k < static_cast<int>(biblioteca->size())) {
        modelo->nome = biblioteca->at(static_cast<std::size_t>(k)).nome;
        // The mask keeps the 24 colour bits and drops whatever lies above them: 0xFF00FF00 becomes
        // 0x00FF00.
        modelo->cor = biblioteca->at(static_cast<std::size_t>(k)).cor & 0xFFFFFF;
        modelo->espessura = biblioteca->at(static_cast<std::size_t>(k)).espessura;
    } else {
        modelo->cor = 0xFF0000;
        modelo->espessura = 1.0;
    }
    {
        // Otherwise the new value would come back through aplicarEspessuraCanal and change the
        // canal that is current in the list, which is not the pending element.
        const QSignalBlocker bloqueio(ui->spbCanalEsp);
        ui->spbCanalEsp->setValue(modelo->espessura);
    }
    mostrarCorCanal(QColor::fromRgb(static_cast<QRgb>(modelo->cor)));
}

void CElementosWidget::aplicarEspessuraCanal() {
    const int i = canalAtual();
    if (i >= 0) estudo()->setEspessuraElemento(i, ui->spbCanalEsp->value());
}

void CElementosWidget::aplicarTransparenciaCanal(int v) {
    // An entry can stay current after the selection is cleared, so a slider move with nothing
    // selected changes nothing.
    if (ui->lstCanal->selectedItems().isEmpty()) return;
    const int i = canalAtual();
    if (i >= 0) estudo()->setOpacidadeElemento(i, v / 100.0);
}

void CElementosWidget::escolherCorCanal() {
    const int i = canalAtual();
    if (i < 0) return;
    // An invalid colour means that none was chosen; the button and the element then keep theirs.
    const QColor cor = escolherCorUsuario(Qt::white, this);
    if (!cor.isValid()) return;
    mostrarCorCanal(cor);
    estudo()->setCorElemento(i, cor);
}

// Loads the clicked canal's values into the controls and selects it in the study. The study's
// selection is then rebuilt from all selected entries, so a group can be handled at once. Once the
// first checks pass, the slices are drawn on either way out.
void CElementosWidget::selecionarCanalDaLista() {
    CVolumeCTR* e = estudo();
    if (!e || !e->elementos || !e->cortes) return;
    const int i = canalAtual();
    const CAtor* a = e->elementos->elemento(i);
    if (a && a->ator) {
        {
            // The spin box and the slider would otherwise write the displayed values back: the
            // slider shows whole percents, so an opacity of 0.456 would become 0.45.
            const QSignalBlocker b1(ui->spbCanalEsp);
            const QSignalBlocker b2(ui->sldCanalTrans);
            ui->spbCanalEsp->setValue(e->espessuraElemento(i));
            mostrarCorCanal(e->corElemento(i));
            ui->sldCanalTrans->setValue(static_cast<int>(100 * e->opacidadeElemento(i)));
        }
        e->selecionarElemento(i);
    } else {
        e->selecionarElemento(i);
        // Reached with i at -1 when the entry has no element. The return also protects the uses of
        // a below.
        if (!a) {
            e->cortes->renderizarCortes();
            return;
        }
    }
    if (a->tipo == kTipoAtorCanal || a->tipo == kTipoAtorSegmentacao || (a->curva && !a->curva->itens.isEmpty())) {
        e->elementos->limparSelecao();
        for (QListWidgetItem* item : ui->lstCanal->selectedItems()) {
            const int s = item->data(Qt::StatusTipRole).toInt();
            const CAtor* sel = e->elementos->elemento(s);
            if (!sel || e->elementos->selecionado(s)) continue;
            e->elementos->selecionar(s);
            if (CCorte2d* vista = e->cortes->buscarCorte(sel->lado)) e->cortes->corteClicado = vista;
        }
    }
    e->cortes->renderizarCortes();
}

void CElementosWidget::alternarVisibilidadeCanais() {
    CVolumeCTR* e = estudo();
    if (!e || !e->elementos) return;
    for (int k = ui->lstCanal->count() - 1; k >= 0; --k) {
        QListWidgetItem* item = ui->lstCanal->item(k);
        if (!item->isSelected()) continue;
        const int i = item->data(Qt::StatusTipRole).toInt();
        if (!e->elementos->elemento(i)) {
            delete ui->lstCanal->takeItem(k);
            continue;
        }
        const int estado = e->alternarVisibilidadeElemento(i);
        const QString icone = estado == 0 ? kIconeVisivel : kIconeOculto;
        item->setIcon(QIcon(icone));
        if (QListWidgetItem* linha = itemAtor(i)) linha->setIcon(QIcon(icone));
    }
    e->renderizar3d();
    if (e->cortes) e->cortes->renderizarCortes();
}

void CElementosWidget::onCanalContextMenu(QPoint pt) {
    QMenu menu(this);
    QAction* excluir = menu.addAction(texto(QStringLiteral("Excluir"), QStringLiteral("Delete")));
    connect(excluir, &QAction::triggered, this, &CElementosWidget::onExcluirCanalAcionado);
    acionarMenuUsuario(&menu, ui->lstCanal->viewport()->mapToGlobal(pt));
}

void CElementosWidget::onExcluirCanalAcionado() {
    QListWidgetItem* atual = ui->lstCanal->currentItem();
    CVolumeCTR* e = estudo();
    if (!atual || !e || !e->elementos) return;
    const int i = atual->data(Qt::StatusTipRole).toInt();
    // A stale entry points at no element, so it is just dropped from this list and the study is
    // not touched. Otherwise excluirElemento deletes the element and refills this list.
    if (i < 0 || i >= static_cast<int>(e->elementos->elementos.size()) || !itemAtor(i)) {
        delete ui->lstCanal->takeItem(ui->lstCanal->row(atual));
        return;
    }
    excluirElemento(i);
}

// --- the tree ------------------------------------------------------------------------------

bool CElementosWidget::ehNomeMalha(const QString& t) {
    // Trimmed and in lower case, so " Molar.STL " counts as a mesh name; only the ending matters.
    const QString n = t.trimmed().toLower();
    for (const char* ext : {".stl", ".obj", ".ply", ".wrl", ".pd"})
        if (n.endsWith(QLatin1String(ext))) return true;
    return false;
}

// Returns the tree group: 0 elements, 1 curves, 2 canal, 3 files, or -1 to leave the element out.
// The first test that matches wins, so their order is part of the result: an ordinary element
// named "canal mandibular.stl" goes to the canal group and not to the files, and a curve in a
// phase imported from an .stl goes to the files and not to the curves.
int CElementosWidget::grupoElemento(int i) const {
    CVolumeCTR* e = estudo();
    const CAtor* a = e && e->elementos ? e->elementos->elemento(i) : nullptr;
    if (!a) return -1;
    if (a->tipo == kTipoAtorObjeto) return -1;
    if (a->tipo == kTipoAtorCanal || a->tipo == kTipoAtorTubo || a->tipo == kTipoAtorSegmentacao) return 2;
    if (contemCanal(a->nome)) return 2;
    CBuildPST* dados = callbackDados ? callbackDados() : nullptr;
    if (a->fase > 0 && dados && dados->fases()) {
        const CFases* f = buscarPorIdLista(dados->fases()->fases, a->fase);
        if (f && !f->textoArquivo().isEmpty() && ehNomeMalha(f->textoArquivo())) return 3;
    }
    if (ehNomeMalha(a->nome) || ehNomeMalha(a->arquivoModelo) || ehNomeMalha(a->nomeModelo)) return 3;
    if (ehCurva(a) || a->curva) return 1;
    const QString nome = a->nome.toLower();
    // Catches curves that carry no curva, by the measurement flag or by a name containing curva or
    // curve, but only when they have an actor and neither prop nor volume.
    if (a->ator && !a->prop && !a->volume && a->tipo != kTipoAtorCanal && a->tipo != kTipoAtorSegmentacao &&
        (a->medida || nome.contains(QStringLiteral("curva")) || nome.contains(QStringLiteral("curve"))))
        return 1;
    return 0;
}

// Does its work once: a second call finds arvore set and returns. From here on the tree is what
// the user sees, while the hidden list stays the holder of order, selection and current row.
void CElementosWidget::criarArvoreElementos() {
    if (arvore || !ui->fmeElementos || !ui->lstAtores) return;
    arvore = new QTreeWidget(ui->fmeElementos);
    arvore->setObjectName(QStringLiteral("tvwElemAtores"));
    arvore->setColumnCount(2);
    arvore->setSelectionMode(QAbstractItemView::ExtendedSelection);
    arvore->setItemsExpandable(true);
    arvore->setRootIsDecorated(true);
    arvore->setIndentation(12);
    arvore->setExpandsOnDoubleClick(true);
    arvore->setContextMenuPolicy(Qt::CustomContextMenu);
    arvore->setAllColumnsShowFocus(true);
    arvore->setIconSize(QSize(16, 16));
    arvore->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    arvore->header()->resizeSection(0, 42);
    arvore->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    auto* layout = qobject_cast<QBoxLayout*>(ui->fmeElementos->layout());
    // The list is taken out of the layout and hidden but not deleted, because the tree is filled
    // from its rows.
    layout->removeWidget(ui->lstAtores);
    ui->lstAtores->hide();
    layout->insertWidget(0, arvore, 1);
    // Mouse events of an item view go to its viewport, so the filter is installed there and not on
    // the tree.
    arvore->viewport()->installEventFilter(this);
    connect(arvore, &QTreeWidget::itemPressed, this, &CElementosWidget::itemArvoreElementosPressionado);
    connect(arvore, &QTreeWidget::itemClicked, this, &CElementosWidget::itemArvoreElementosClicado);
    connect(arvore, &QTreeWidget::itemDoubleClicked, this, &CElementosWidget::itemArvoreElementosDuploClique);
    connect(arvore, &QTreeWidget::itemSelectionChanged, this, &CElementosWidget::selecaoArvoreElementosMudou);
    // The current item moves without the selection (keyboard, a click on a
    // selected item): the list's current row follows it too.
    connect(arvore, &QTreeWidget::currentItemChanged, this, &CElementosWidget::selecaoArvoreElementosMudou);
    connect(arvore, &QTreeWidget::customContextMenuRequested, this, &CElementosWidget::contextoArvoreElementos);
    connect(ui->lstAtores, &QListWidget::itemSelectionChanged, this,
            &CElementosWidget::sincronizarArvoreElementosComListaSelecao);
    connect(ui->lstAtores, &QListWidget::currentRowChanged, this,
            &CElementosWidget::sincronizarArvoreElementosComListaSelecao);
    traduzirArvoreElementos();
    atualizarArvoreElementos();
}

void CElementosWidget::traduzirArvoreElementos() {
    if (!arvore) return;
    arvore->setHeaderLabels({QString(), texto(QStringLiteral("Elementos"), QStringLiteral("Elements"))});
    // The titles stand in the order of the numbers that grupoElemento returns, so the two must
    // change together.
    static const char* const kTitulos[kGrupos][2] = {
        {"Elementos", "Elements"}, {"Curvas", "Curves"}, {"Canal", "Canal"}, {"Arquivos 3D", "3D Files"}};
    for (int g = 0; g < kGrupos; ++g) {
        QTreeWidgetItem* item = gruposArvore[static_cast<std::size_t>(g)];
        // The groups do not exist yet on the direct call from criarArvoreElementos, which sets
        // only the header.
        if (!item) continue;
        item->setText(0, QString());
        item->setText(1, texto(QString::fromLatin1(kTitulos[g][0]), QString::fromLatin1(kTitulos[g][1])));
    }
}

// Searches the groups' children for the stored row. Returns null for elements the tree leaves out
// and while there is no tree. The filler child of an empty group holds -1 and cannot match, as
// negative rows are refused first.
QTreeWidgetItem* CElementosWidget::itemArvoreDaLinha(int linha) const {
    if (!arvore || linha < 0) return nullptr;
    for (QTreeWidgetItem* g : gruposArvore) {
        if (!g) continue;
        for (int k = 0; k < g->childCount(); ++k)
            if (g->child(k)->data(0, Qt::UserRole).toInt() == linha) return g->child(k);
    }
    return nullptr;
}

int CElementosWidget::linhaDoItemArvore(const QTreeWidgetItem* item) const {
    // Group items hold their group number under the same role, so without the parent test group 2
    // would pass for row 2.
    if (!item || !item->parent()) return -1;
    QVariant v = item->data(0, Qt::UserRole);
    if (!v.isValid()) v = item->data(1, Qt::UserRole);
    bool ok = false;
    const int linha = v.toInt(&ok);
    return ok && linha >= 0 && linha < quantidadeAtores() ? linha : -1;
}

// Holds back rebuilds of the tree until the matching soltarArvoreElementos. Holds nest: after two
// of them, one release leaves the count at 1 and the tree still held.
void CElementosWidget::segurarArvoreElementos() {
    ++m_arvoreSegura;
}

void CElementosWidget::soltarArvoreElementos() {
    // Returns on a release without a hold, while other holds remain, or when no rebuild was asked
    // for meanwhile. However many were asked for, a single one follows.
    if (m_arvoreSegura == 0 || --m_arvoreSegura > 0 || !m_arvoreDevida) return;
    m_arvoreDevida = false;
    atualizarArvoreElementos();
}

// Rebuilds the tree from the list: group expansion, selection and current row are read first, the
// items are all recreated, then that state is applied again. Item pointers kept from before are
// invalid afterwards, while row numbers still work.
void CElementosWidget::atualizarArvoreElementos() {
    if (m_arvoreSegura > 0) {
        m_arvoreDevida = true;
        return;
    }
    if (!arvore || !ui->lstAtores) return;
    for (int g = 0; g < kGrupos; ++g)
        if (QTreeWidgetItem* item = gruposArvore[static_cast<std::size_t>(g)])
            gruposExpandidos[static_cast<std::size_t>(g)] = item->isExpanded();
    const QList<int> selecionadas = linhasSelecionadas();
    const int atual = linhaAtual();
    // Rebuilding and selecting can make the tree emit its signals; the flag makes
    // selecaoArvoreElementosMudou ignore them, which would otherwise replace the list's selection
    // with that of a half-built tree.
    sincronizando = true;
    // It may point at an item that clear is about to delete.
    m_itemOlho = nullptr;
    arvore->clear();
    for (int g = 0; g < kGrupos; ++g) {
        auto* item = new QTreeWidgetItem(arvore);
        // Enabled but not selectable, so a group does not end up among the selected items.
        item->setFlags(Qt::ItemIsEnabled);
        item->setData(0, Qt::UserRole, g);
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        gruposArvore[static_cast<std::size_t>(g)] = item;
    }
    int contagem[kGrupos] = {0, 0, 0, 0};
    CVolumeCTR* e = estudo();
    for (int i = 0; i < quantidadeAtores(); ++i) {
        const CAtor* a = e && e->elementos ? e->elementos->elemento(i) : nullptr;
        // Left out of the tree, yet its list row stays, so the row numbers of the others do not
        // move.
        if (a && a->lado == kLadoGaleria) continue;
        const int g = grupoElemento(i);
        if (g < 0 || g >= kGrupos) continue;
        ++contagem[g];
        const QListWidgetItem* linha = ui->lstAtores->item(i);
        auto* filho = new QTreeWidgetItem(gruposArvore[static_cast<std::size_t>(g)]);
        filho->setText(1, linha->text());
        filho->setIcon(0, linha->icon());
        filho->setToolTip(0, linha->toolTip());
        filho->setToolTip(1, linha->toolTip());
        filho->setData(0, Qt::UserRole, i);
    }
    traduzirArvoreElementos();
    for (int g = 0; g < kGrupos; ++g) {
        QTreeWidgetItem* grupo = gruposArvore[static_cast<std::size_t>(g)];
        if (contagem[g] > 0) {
            grupo->setExpanded(gruposExpandidos[static_cast<std::size_t>(g)]);
        } else {
            // This child of zero size has no flags and holds row -1, so it can be neither selected
            // nor taken for an element.
            auto* vazio = new QTreeWidgetItem(grupo);
            vazio->setFlags(Qt::NoItemFlags);
            vazio->setData(0, Qt::UserRole, -1);
            vazio->setSizeHint(0, QSize(0, 0));
            vazio->setSizeHint(1, QSize(0, 0));
            grupo->setExpanded(false);
        }
    }
    QTreeWidgetItem* primeiro = nullptr;
    for (int linha : selecionadas)
        if (QTreeWidgetItem* item = itemArvoreDaLinha(linha)) {
            item->setSelected(true);
            if (!primeiro) primeiro = item;
        }
    // The current row may be absent from the tree; the first selected item then stands in for it.
    // NoUpdate keeps the selection just restored.
    if (QTreeWidgetItem* item = itemArvoreDaLinha(atual))
        arvore->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    else if (primeiro)
        arvore->setCurrentItem(primeiro, 0, QItemSelectionModel::NoUpdate);
    sincronizando = false;
}

// Copies the tree's selection to the list, which the commands read. The flag is up meanwhile so
// that the list's signals do not start the copy in the other direction; the rotation reset tied to
// the list's current row still runs.
void CElementosWidget::selecaoArvoreElementosMudou() {
    if (sincronizando || !arvore) return;
    sincronizando = true;
    ui->lstAtores->clearSelection();
    int primeira = -1;
    for (QTreeWidgetItem* item : arvore->selectedItems()) {
        const int linha = linhaDoItemArvore(item);
        if (linha < 0) continue;
        ui->lstAtores->item(linha)->setSelected(true);
        if (primeira < 0) primeira = linha;
    }
    int atual = linhaDoItemArvore(arvore->currentItem());
    // A group can be the current item; then the first selected row serves. With neither, the list
    // keeps its current row.
    if (atual < 0) atual = primeira;
    if (atual >= 0) ui->lstAtores->setCurrentRow(atual, QItemSelectionModel::NoUpdate);
    sincronizando = false;
}

void CElementosWidget::sincronizarArvoreElementosComListaSelecao() {
    if (sincronizando || !arvore) return;
    sincronizando = true;
    arvore->clearSelection();
    for (int linha : linhasSelecionadas())
        if (QTreeWidgetItem* item = itemArvoreDaLinha(linha)) item->setSelected(true);
    if (QTreeWidgetItem* item = itemArvoreDaLinha(linhaAtual()))
        arvore->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    // A selection change from the list makes the state saved at a press out of date, so it is
    // dropped and a later click has nothing to restore.
    pressionadoNoOlho = false;
    selecaoPressionada.clear();
    atualPressionado = -1;
    sincronizando = false;
}

// Saves the selection and the current row when the press falls on the eye column, so that the
// click can put them back. A press in another column, or on a group, discards what was saved.
void CElementosWidget::itemArvoreElementosPressionado(QTreeWidgetItem* item, int coluna) {
    const int linha = linhaDoItemArvore(item);
    if (coluna != 0 || linha < 0) {
        pressionadoNoOlho = false;
        selecaoPressionada.clear();
        atualPressionado = -1;
        return;
    }
    pressionadoNoOlho = true;
    selecaoPressionada.clear();
    for (QTreeWidgetItem* t : arvore->selectedItems())
        if (const int s = linhaDoItemArvore(t); s >= 0) selecaoPressionada << s;
    std::sort(selecaoPressionada.begin(), selecaoPressionada.end());
    const int atual = linhaDoItemArvore(arvore->currentItem());
    // With no current element the lowest selected row serves, which is why the rows are sorted,
    // and -1 if nothing is selected.
    atualPressionado = atual >= 0 ? atual : selecaoPressionada.value(0, -1);
}

void CElementosWidget::itemArvoreElementosClicado(QTreeWidgetItem* item, int coluna) {
    const int linha = linhaDoItemArvore(item);
    if (linha < 0) return;
    CVolumeCTR* e = estudo();
    if (coluna == 0) {
        // The eye toggles only the row that was hit, even when several are selected; a double
        // click on the name toggles the whole selection.
        const int estado = e ? e->alternarVisibilidadeElemento(linha) : -1;
        if (estado >= 0) definirIconeLinha(linha, estado == 1 ? kIconeOculto : kIconeVisivel);
        restaurarSelecaoPressionada();
        if (callbackSincronizarCanal) callbackSincronizarCanal(linha);
        renderizar3d();
        renderizarCortes();
        if (callbackAtualizarControles) callbackAtualizarControles();
        return;
    }
    // The list must take over the tree's selection first, because selecionarElementoDaLista reads
    // its rows and the current row from there.
    selecaoArvoreElementosMudou();
    ui->lstAtores->setCurrentRow(linha, QItemSelectionModel::NoUpdate);
    selecionarElementoDaLista();
}

void CElementosWidget::restaurarSelecaoPressionada() {
    // Both views are set by hand under the flag, so neither handler copies a half-restored
    // selection to the other.
    if (pressionadoNoOlho) {
        sincronizando = true;
        arvore->clearSelection();
        ui->lstAtores->clearSelection();
        for (int s : selecaoPressionada) {
            if (QTreeWidgetItem* t = itemArvoreDaLinha(s)) t->setSelected(true);
            if (QListWidgetItem* l = itemAtor(s)) l->setSelected(true);
        }
        if (atualPressionado >= 0) {
            arvore->setCurrentItem(itemArvoreDaLinha(atualPressionado), 0, QItemSelectionModel::NoUpdate);
            ui->lstAtores->setCurrentRow(atualPressionado, QItemSelectionModel::NoUpdate);
        } else {
            arvore->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
            ui->lstAtores->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
        }
        sincronizando = false;
    }
    pressionadoNoOlho = false;
    selecaoPressionada.clear();
    atualPressionado = -1;
}

void CElementosWidget::itemArvoreElementosDuploClique(QTreeWidgetItem* item, int coluna) {
    const int linha = linhaDoItemArvore(item);
    if (linha < 0 || coluna == 0) return;
    selecaoArvoreElementosMudou();
    ui->lstAtores->setCurrentRow(linha, QItemSelectionModel::NoUpdate);
    alternarVisibilidadeSelecionados(estudo());
}

void CElementosWidget::contextoArvoreElementos(QPoint pt) {
    if (!arvore) return;
    QTreeWidgetItem* item = arvore->itemAt(pt);
    if (!item || !item->parent() || linhaDoItemArvore(item) < 0) return;
    // A right click outside the selection makes that row the only one selected; inside it the
    // selection stays whole, so the menu's commands can act on all of it.
    if (!item->isSelected()) {
        sincronizando = true;
        arvore->clearSelection();
        item->setSelected(true);
        arvore->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        sincronizando = false;
    }
    // exibirMenuElemento takes its element from the list's current row, so the list is brought up
    // to date first.
    selecaoArvoreElementosMudou();
    exibirMenuElemento(arvore->viewport()->mapToGlobal(pt));
}

// Takes over left-button presses, releases and double clicks on an element's eye column; returning
// true keeps them from the tree. Everything else goes on to the base class.
bool CElementosWidget::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (!arvore || objeto != arvore->viewport() ||
        (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonRelease && tipo != QEvent::MouseButtonDblClick))
        return QWidget::eventFilter(objeto, evento);
    auto* mouse = static_cast<QMouseEvent*>(evento);
    QTreeWidgetItem* item = arvore->itemAt(mouse->pos());
    const bool olho = mouse->button() == Qt::LeftButton && item && linhaDoItemArvore(item) >= 0 &&
                      arvore->columnAt(mouse->pos().x()) == 0;
    if (!olho) {
        // A release away from any eye cancels the pending click.
        if (tipo == QEvent::MouseButtonRelease) m_itemOlho = nullptr;
        return QWidget::eventFilter(objeto, evento);
    }
    // The eye column is the panel's own: the view never sees these presses,
    // so they cannot move the selection or the current item.
    if (tipo == QEvent::MouseButtonPress) {
        m_itemOlho = item;
        itemArvoreElementosPressionado(item, 0);
    } else if (tipo == QEvent::MouseButtonRelease) {
        // Toggles only if press and release hit the same item. A double click arrives as press,
        // release, double click, release: the first release toggles, the double click clears
        // m_itemOlho, and the last release finds no match, so the eye flips once.
        if (m_itemOlho == item) itemArvoreElementosClicado(item, 0);
        m_itemOlho = nullptr;
    } else {
        m_itemOlho = nullptr;
        itemArvoreElementosDuploClique(item, 0);
    }
    return true;
}
