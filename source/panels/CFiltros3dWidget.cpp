/*
 * Runs the 3D filter panel: the filter gallery and its menu, the density, opacity and smoothing
 * sliders, the light, the 3D cursor and the landmark grid. Each handler asks a call-back for the
 * current study, gives up quietly when there is none, passes the control's value to the 3D view
 * and then renders. Choosing a filter, from the gallery, the favourites or the menu, ends in
 * aplicarFiltro3d, which finds the library record, resets the shift slider and hands the record to
 * the open editor or to the view. The last gallery list touched is shared state that the menu
 * actions read their filter from. Control changes made by code block signals where a handler would
 * otherwise push a half-finished state to the view.
 */
#include "panels/CFiltros3dWidget.h"

#include "app/ArquivoAparelho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CamposFixos.h"
#include "app/PerfilDisplay.h"
#include "app/Traducao.h"
#include "app/ui/AbridoresJanelas.h"
#include "app/ui/EscolhaCor.h"
#include "app/ui/FuncoesBotoes.h"
#include "app/ui/JanelasFerramenta.h"
#include "panels/CFiltrosFavoritosWidget.h"
#include "panels/CfrmHistograma.h"
#include "panels/FerramentasWidget.h"
#include "platform/NomesSeguros.h"
#include "portas/IEventListener.h"
#include "stores/BibliotecaFiltros.h"
#include "stores/CBuildPST.h"
#include "stores/CModeloLista.h"
#include "stores/CPontosPST.h"
#include "stores/CRelatorios.h"
#include "stores/ListagemPastas.h"
#include "stores/RegistroCaso.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vtkProp.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>

#include <array>
#include <cmath>

using ozra::binario::Codificacao;
using ozra::binario::textoCampo;

namespace {

constexpr int kPapelCaminho = Qt::StatusTipRole;  // role 4: the path relative to "Filtros/"
// These size a gallery list by its number of icons: five to a row, 60 pixels per row, at most 600
// pixels high.
constexpr int kIconesPorLinha = 5;
constexpr int kAlturaLinha = 60;
constexpr int kAlturaMaxima = 600;
// Full range of the shift slider. kAjusteFino is the distance to either side of the current value
// that fine adjustment leaves.
constexpr int kShiftMinimo = -1500;
constexpr int kShiftMaximo = 3000;
constexpr int kAjusteFino = 150;

// Gives a key for comparing only: "Osso\Molar.FLT" becomes "osso/molar.flt". The lowered text must
// not be used to open a file, since file systems may tell upper and lower case apart.
QString normalizarCaminho(QString c) {
    return c.replace(QLatin1Char('\\'), QLatin1Char('/')).toLower();
}

// Minimum and maximum are set alike, so the list cannot be resized by its tree. Seven icons need
// ceil(7 / 5) = 2 rows, 120 pixels; fifty need 600. From 51 on the height stays at 600 and the
// list scrolls inside. An empty list gets height 0.
void ajustarAltura(QListWidget* lista) {
    const int n = lista->count();
    const int altura =
        n < 51 ? static_cast<int>(std::ceil(n / static_cast<double>(kIconesPorLinha))) * kAlturaLinha : kAlturaMaxima;
    lista->setMinimumHeight(altura);
    lista->setMaximumHeight(altura);
}

/// A library entry (relative to "Filtros/", or absolute) as a path that
/// stays inside the library folder; empty when it would leave it.
QString caminhoNaBiblioteca(const QString& entrada) {
    const QString pasta = ozra::aparelho::pastaFiltrosDados();
    QString c = entrada.trimmed();
    // Entries may be written with backslashes. They are turned into slashes first, so that folder
    // parts, ".." among them, are seen as such by the checks that follow on every platform.
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (c.isEmpty()) return QString();
    const QString completo = QFileInfo(c).isAbsolute() ? c : QDir(pasta).filePath(c);
    // The check sees the full path and not the entry, so an absolute entry and a relative one with
    // ".." parts meet the same rule. Callers take the empty result as "no such filter" and must
    // test for it before touching a file.
    if (!ozra::plataforma::caminhoDentroDe(pasta, completo)) return QString();
    return QDir::cleanPath(completo);
}

// Turns a filter path into the path of its preview picture in the same folder: "Osso/Molar.flt"
// and "Osso/Molar.f3d" both give "Osso/Molar.bmp".
QString semExtensaoFiltro(QString c) {
    return c.replace(QLatin1String(".flt"), QLatin1String(".bmp"))
        .replace(QLatin1String(".f3d"), QLatin1String(".bmp"));
}

QString traduzirMenu(const QString& pt, const QString& chave) {
    return configuracaoGlobal()->traduzir(pt, chave, QString());
}

}  // namespace

CFiltros3dWidget::CFiltros3dWidget(QWidget* parent) : QWidget(parent), ui(std::make_unique<FormularioFiltros3d>()) {
    ui->montar(this);
    // Only the name CFiltros3d is cleared after the form is built; a name of any other kind is
    // kept.
    if (objectName() == QLatin1String("CFiltros3d")) setObjectName(QString());

    // The sections scroll; the tools panel stays above them.
    auto* conteudo = new QWidget;
    conteudo->setObjectName(QStringLiteral("filtros3dScrollContent"));
    auto* layoutConteudo = new QVBoxLayout(conteudo);
    layoutConteudo->setContentsMargins(ui->verticalLayout->contentsMargins());
    layoutConteudo->setSpacing(ui->verticalLayout->spacing());
    // takeAt removes the item from the form's layout and leaves it to the caller, hence the
    // delete; the widget itself is not owned by the item and moves to the scrolled content, in the
    // same order. Items without a widget, such as spacers, are dropped. This must run before the
    // scroll area is added, or the loop would take that too.
    while (QLayoutItem* item = ui->verticalLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) layoutConteudo->addWidget(w);
        delete item;
    }
    auto* rolagem = new QScrollArea(this);
    rolagem->setObjectName(QStringLiteral("filtros3dScrollArea"));
    rolagem->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the scroll area, which is why the horizontal bar can be
    // switched off; only the height scrolls.
    rolagem->setWidgetResizable(true);
    rolagem->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    rolagem->setWidget(conteudo);
    ui->verticalLayout->addWidget(rolagem);

    ferramentas = new FerramentasWidget(this);
    // Index 0 puts the tools above the scroll area added just before, so they stay in sight while
    // the sections scroll. The tools panel has no buttons until setCallbacks runs.
    ui->verticalLayout->insertWidget(0, ferramentas);

    // All six headers share one slot, which recognises the pressed one by its object name. Those
    // names must therefore stay unique among the headers.
    for (QPushButton* b : {ui->btnACCFiltros, ui->btnACCLuzes, ui->btnACCPontos, ui->btnACCSolumbraAparencia,
                           ui->btnACCSolumbraLuzes, ui->btnACCSolumbraCamera})
        connect(b, &QPushButton::pressed, this, &CFiltros3dWidget::onAcordeonPressed);

    favoritos = new CFiltrosFavoritosWidget(ui->twFavoritos);
    connect(favoritos, &CFiltrosFavoritosWidget::signalFavoritoDoubleClicked, this,
            &CFiltros3dWidget::onFavoritoDoubleClicked);
    connect(ui->btnCorFundo, &QPushButton::pressed, this, &CFiltros3dWidget::onSetCorFundo);
    connect(ui->btnShiftPadrao, &QPushButton::pressed, this, &CFiltros3dWidget::onShiftPadraoPressed);
    connect(ui->sldShift, &QSlider::valueChanged, this, &CFiltros3dWidget::onSetShiftFiltroGUI);
    connect(ui->sldShift, &QSlider::sliderReleased, this, &CFiltros3dWidget::onSldShiftRelease);
    connect(ui->chkAjusteFino, &QCheckBox::clicked, this, &CFiltros3dWidget::onAjusteFino);
    connect(ui->sldShiftAltura, &QSlider::valueChanged, this, &CFiltros3dWidget::onSetShiftAlturaFiltro);
    connect(ui->sldShiftPaciente, &QSlider::valueChanged, this, &CFiltros3dWidget::onSetShiftPaciente);
    connect(ui->sldReducaoRuido, &QSlider::valueChanged, this, &CFiltros3dWidget::onSetReducaoRuido);
    connect(ui->sldReducaoRuido, &QSlider::valueChanged, ui->lblRuido, qOverload<int>(&QLabel::setNum));
    connect(ui->sldGaussian, &QSlider::valueChanged, this, &CFiltros3dWidget::onSetGaussian);
    connect(ui->sldGaussian, &QSlider::valueChanged, ui->lblSuavizacao, qOverload<int>(&QLabel::setNum));
    connect(ui->btnLimparPlanosERecorte, &QPushButton::clicked, this, &CFiltros3dWidget::onLimparPlanosERecortePressed);
    connect(ui->btnAdicionarAnalise, &QPushButton::clicked, this, &CFiltros3dWidget::signalAdicionarAnalise);
    connect(ui->grdPontos, &QTableView::pressed, this, &CFiltros3dWidget::onPontosPressed);
    connect(ui->txtPesquisarPonto, &QLineEdit::textChanged, this, &CFiltros3dWidget::onPesquisarPontoTextChanged);
    for (QSlider* s : {ui->sldLuzX, ui->sldLuzY, ui->sldLuzZ}) {
        // sliderMoved covers dragging, valueChanged also covers keys, wheel and values set by
        // code. Code that sets these sliders without wanting a new light has to block their
        // signals, as onAplicarLuz does.
        connect(s, &QSlider::sliderMoved, this, &CFiltros3dWidget::onLuzSliderMoved);
        connect(s, &QSlider::valueChanged, this, &CFiltros3dWidget::onLuzSliderMoved);
    }
    for (QSpinBox* c : {ui->txtLuzX, ui->txtLuzY, ui->txtLuzZ})
        connect(c, &QSpinBox::editingFinished, this, &CFiltros3dWidget::onAplicarLuz);
    connect(ui->btnAplicarLuz, &QPushButton::clicked, this, &CFiltros3dWidget::onAplicarLuz);
    connect(ui->btnResetLuzes, &QPushButton::clicked, this, &CFiltros3dWidget::onAplicarLuz);
    connect(ui->chkPosicaoCirculo, &QCheckBox::clicked, this, &CFiltros3dWidget::onChkPosicaoCirculoClicked);
    connect(ui->chkPosicaoLinhas, &QCheckBox::clicked, this, &CFiltros3dWidget::onChkPosicaoCirculoClicked);
    connect(ui->sldTamEsfera, &QSlider::valueChanged, this, &CFiltros3dWidget::onSetTamanhoEsfera);

    abrirAcordeon(true, false, false);
    mostrarSecoesSolumbra(false);
}

CFiltros3dWidget::~CFiltros3dWidget() = default;

QTreeWidget* CFiltros3dWidget::arvoreFiltros() const {
    return ui->twFiltros;
}

QTreeWidget* CFiltros3dWidget::arvoreFavoritos() const {
    return ui->twFavoritos;
}

// --- call-backs and their fallbacks ----------------------------------------------

CVolumeCTR* CFiltros3dWidget::volume() const {
    // The window hands its study; without the hook the panel has none.
    return m_callbacks.volumeAtual ? m_callbacks.volumeAtual() : nullptr;
}

// The call-back wins whenever it is set, even if it answers null; the study's own data store is
// used only without one. The result may be null, and callers check it.
CBuildPST* CFiltros3dWidget::dados() const {
    if (m_callbacks.dadosEstudo) return m_callbacks.dadosEstudo();
    CVolumeCTR* v = volume();
    return v ? v->dados : nullptr;
}

bool CFiltros3dWidget::panoramicaVisivel() const {
    if (m_callbacks.panoramicaVisivel) return m_callbacks.panoramicaVisivel();
    IEventListener* janela = configuracaoGlobal()->ouvinte;
    return janela && janela->isPanVisible();
}

// Returns the study only if it also has a 3D view. Handlers that start with this call may use
// estudo->volume3d without a further test.
CVolumeCTR* CFiltros3dWidget::volumeCom3d() const {
    CVolumeCTR* v = volume();
    return v && v->volume3d ? v : nullptr;
}

// Replaces the whole set, so call-backs left empty in `c` are lost, not kept from before. This is
// also the step that fills the tools panel.
void CFiltros3dWidget::setCallbacks(const CallbacksFiltros3d& c) {
    m_callbacks = c;
    if (ferramentas) construirFerramentas();
}

// Runs again with every setCallbacks and hands over the complete list. The first text of each
// entry is its key: botao() finds a button by it, so "solumbra" must match the key used in
// mostrarFerramentaSolumbra.
void CFiltros3dWidget::construirFerramentas() {
    // Each action looks its call-back up when clicked, so call-backs set
    // later are honoured and an empty one does nothing.
    const auto chamar = [this](std::function<void()> CallbacksFiltros3d::*membro) {
        return [this, membro] {
            if (m_callbacks.*membro) (m_callbacks.*membro)();
        };
    };
    std::vector<DefinicaoFerramenta> lista = {
        {QStringLiteral("solumbra"), QStringLiteral("Solumbra"), QStringLiteral("Solumbra"),
         QStringLiteral(":/img/img/solumbra-mesh-48.png"), chamar(&CallbacksFiltros3d::ferramentaSolumbra)},
        {QStringLiteral("cefalometria"), QStringLiteral("Cefalometria"), QStringLiteral("Cephalometry"),
         QStringLiteral(":/img/img/pontos.png"), chamar(&CallbacksFiltros3d::ferramentaCefalometria)},
        {QStringLiteral("laudo-falado"), QStringLiteral("Laudo Falado"), QStringLiteral("Spoken Report"),
         QStringLiteral(":/img/img/mic.png"), chamar(&CallbacksFiltros3d::ferramentaLaudoFalado)},
        {QStringLiteral("pivex"), QStringLiteral("Pivex"), QStringLiteral("Pivex"),
         QStringLiteral(":/img/img/pivex.png"), chamar(&CallbacksFiltros3d::ferramentaPivex)},
        {QStringLiteral("editor-texto"), QStringLiteral("Editor de Texto"), QStringLiteral("Text Editor"),
         QStringLiteral(":/img/img/texto.png"), chamar(&CallbacksFiltros3d::ferramentaEditorTexto)},
        {QStringLiteral("ozra-cloud"), QStringLiteral("Ozra Cloud"), QStringLiteral("Ozra Cloud"),
         QStringLiteral(":/img/img/ozracloud_logo.png"), chamar(&CallbacksFiltros3d::ferramentaNuvem)},
        {QStringLiteral("segmentacao"), QString::fromUtf8("Segmentação"), QStringLiteral("Segmentation"),
         QStringLiteral(":/img/img/large-tiles.png"), [this] { escolherSegmentacao(); }},
    };
    ferramentas->setFerramentas(lista);
    ferramentas->show();
    ferramentas->setPersonalizarVisivel(true);
    // The list has just been set anew, so the remembered visibility is applied again; otherwise a
    // hidden Solumbra button could come back with the next setCallbacks.
    if (QWidget* b = ferramentas->botao(QStringLiteral("solumbra"))) b->setVisible(m_ferramentaSolumbra);
}

// Offers two kinds of segmentation and runs the call-back of the chosen one. Closing the dialog
// without a choice runs nothing, and a choice whose call-back is empty merely closes it.
void CFiltros3dWidget::escolherSegmentacao() {
    QDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("dlgEscolherSegmentacao"));
    dialogo.setWindowTitle(textoIdioma(QString::fromUtf8("Segmentação"), QStringLiteral("Segmentation")));
    dialogo.setMinimumWidth(280);
    auto* layout = new QVBoxLayout(&dialogo);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    layout->addWidget(new QLabel(textoIdioma(QString::fromUtf8("Escolha o tipo de segmentação:"),
                                             QStringLiteral("Choose the segmentation type:"))));
    const auto botao = [&](const char* nome, const QString& icone, const QString& texto,
                           std::function<void()> CallbacksFiltros3d::*membro) {
        auto* b = new QPushButton(QIcon(icone), texto, &dialogo);
        b->setObjectName(QLatin1String(nome));
        b->setMinimumHeight(36);
        // The handler refers to the dialog on this function's stack. That holds because the dialog
        // is both the button's parent and the context of the connection, so the handler cannot
        // outlive it. `membro` is copied, since the helper's parameter is gone by the time of the
        // click.
        connect(b, &QPushButton::clicked, &dialogo, [this, membro, &dialogo] {
            // The task runs while the chooser is open; it closes after.
            if (m_callbacks.*membro) (m_callbacks.*membro)();
            dialogo.accept();
        });
        layout->addWidget(b);
    };
    botao("btnSegmentarCanal", QStringLiteral(":/img/img/nerve.png"),
          textoIdioma(QStringLiteral("Canal Mandibular"), QStringLiteral("Mandibular Canal")),
          &CallbacksFiltros3d::segmentarCanal);
    botao("btnSegmentarDentes", QStringLiteral(":/img/img/large-tiles.png"),
          textoIdioma(QString::fromUtf8("Maxila/Mandíbula/Dentes"), QStringLiteral("Maxilla/Mandible/Teeth")),
          &CallbacksFiltros3d::segmentarDentes);
    executarDialogo(&dialogo);
}

// --- sections --------------------------------------------------------------------

namespace {

/// The six accordion headers with their sections, in form order.
struct ParAcordeao {
    QPushButton* cabecalho;
    QWidget* secao;
};

// The one place that ties a header to its section. Opening, closing and styling all walk this
// array, so a new section added here takes part in all three.
std::array<ParAcordeao, 6> paresAcordeao(FormularioFiltros3d& f) {
    return {{{f.btnACCFiltros, f.fmACFiltros},
             {f.btnACCLuzes, f.wgACLuzes},
             {f.btnACCPontos, f.fmACPontos},
             {f.btnACCSolumbraAparencia, f.fmACCSolumbraAparencia},
             {f.btnACCSolumbraLuzes, f.fmACCSolumbraLuzes},
             {f.btnACCSolumbraCamera, f.fmACCSolumbraCamera}}};
}

}  // namespace

// The state is read with isHidden(), not isVisible(): a section that is open inside a panel not
// yet shown, or on a tab in the back, is not visible but still counts as open.
void CFiltros3dWidget::restilizarCabecalhos() {
    for (const ParAcordeao& p : paresAcordeao(*ui)) aplicarEstiloAcordeao(p.cabecalho, !p.secao->isHidden());
}

// At most one section opens, with filters before lights before points: (true, true, false) opens
// the filters. Points need pontosDisponiveis as well, so (false, false, true) without them closes
// everything. The Solumbra sections are closed in each case.
void CFiltros3dWidget::abrirAcordeon(bool filtros, bool luzes, bool pontos) {
    const Secao secao = filtros                       ? Secao::Filtros
                        : luzes                       ? Secao::Luzes
                        : pontos && pontosDisponiveis ? Secao::Pontos
                                                      : Secao::Nenhuma;
    for (const ParAcordeao& p : paresAcordeao(*ui)) p.secao->hide();
    if (secao == Secao::Filtros) ui->fmACFiltros->show();
    if (secao == Secao::Luzes) ui->wgACLuzes->show();
    if (secao == Secao::Pontos) ui->fmACPontos->show();
    restilizarCabecalhos();
}

// Knows the three main sections only; an open Solumbra section gives Nenhuma too.
CFiltros3dWidget::Secao CFiltros3dWidget::secaoAberta() const {
    if (!ui->fmACFiltros->isHidden()) return Secao::Filtros;
    if (!ui->wgACLuzes->isHidden()) return Secao::Luzes;
    if (!ui->fmACPontos->isHidden()) return Secao::Pontos;
    return Secao::Nenhuma;
}

// Works only as a slot, since it depends on sender(); a direct call does nothing. The pressed
// section's state is read before all are hidden, because afterwards each of them would look closed
// and a second press could not close one.
void CFiltros3dWidget::onAcordeonPressed() {
    QObject* s = sender();
    if (!s) return;
    const QString nome = s->objectName();
    for (const ParAcordeao& p : paresAcordeao(*ui)) {
        if (p.cabecalho->objectName() != nome) continue;
        // A press on the open section closes it and leaves all closed.
        const bool estavaOculta = p.secao->isHidden();
        for (const ParAcordeao& q : paresAcordeao(*ui)) q.secao->hide();
        if (estavaOculta) p.secao->show();
        restilizarCabecalhos();
        return;
    }
}

// The choice is stored even while there is no such button, and construirFerramentas applies it
// when the tools are built.
void CFiltros3dWidget::mostrarFerramentaSolumbra(bool mostrar) {
    m_ferramentaSolumbra = mostrar;
    if (ferramentas)
        if (QWidget* b = ferramentas->botao(QStringLiteral("solumbra"))) b->setVisible(mostrar);
}

// Showing brings back only the appearance header and does not open its section; the light and
// camera headers stay hidden either way. Hiding also closes the three sections, so none is left
// open without a header to close it.
void CFiltros3dWidget::mostrarSecoesSolumbra(bool mostrar) {
    m_secoesSolumbra = mostrar;
    ui->btnACCSolumbraAparencia->setVisible(mostrar);
    ui->btnACCSolumbraLuzes->hide();
    ui->btnACCSolumbraCamera->hide();
    if (!mostrar)
        for (QFrame* f : {ui->fmACCSolumbraAparencia, ui->fmACCSolumbraLuzes, ui->fmACCSolumbraCamera}) f->hide();
    aplicarEstiloAcordeao(ui->btnACCSolumbraAparencia, mostrar && !ui->fmACCSolumbraAparencia->isHidden());
    aplicarEstiloAcordeao(ui->btnACCSolumbraLuzes, mostrar && !ui->fmACCSolumbraLuzes->isHidden());
    aplicarEstiloAcordeao(ui->btnACCSolumbraCamera, mostrar && !ui->fmACCSolumbraCamera->isHidden());
}

// --- landmark points ------------------------------------------------------------

void CFiltros3dWidget::setModeloPontos(QAbstractItemModel* modelo) {
    // Giving the view another model also gives it another selection model, so the connection has
    // to be made again after each change. Qt::UniqueConnection keeps a repeated call with the same
    // model from making the slot run twice per change.
    ui->grdPontos->setModel(modelo);
    if (QItemSelectionModel* s = ui->grdPontos->selectionModel())
        connect(s, &QItemSelectionModel::currentChanged, this, &CFiltros3dWidget::onPontosCurrentChanged,
                Qt::UniqueConnection);
}

void CFiltros3dWidget::configurarGradePontos() {
    ui->grdPontos->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->grdPontos->setSelectionMode(QAbstractItemView::SingleSelection);
}

void CFiltros3dWidget::ajustarColunasPontos() {
    ui->grdPontos->resizeColumnsToContents();
}

void CFiltros3dWidget::repintarPontos() {
    ui->grdPontos->repaint();
}

// Only queues a paint of the cells; several calls before the next pass of the event loop end in
// one paint.
void CFiltros3dWidget::atualizarPontos() {
    ui->grdPontos->viewport()->update();
}

// Hides header and section together when points are not available. Making them available shows the
// header but leaves the section closed.
void CFiltros3dWidget::setPontosDisponiveis(bool disponivel) {
    pontosDisponiveis = disponivel;
    ui->btnACCPontos->setVisible(disponivel);
    if (!disponivel) {
        ui->fmACPontos->hide();
        restilizarCabecalhos();
    }
}

void CFiltros3dWidget::mostrarControlesPontos(bool mostrar) {
    for (QWidget* w : {static_cast<QWidget*>(ui->btnAdicionarAnalise), static_cast<QWidget*>(ui->grdPontos),
                       static_cast<QWidget*>(ui->lblPontos)})
        w->setVisible(mostrar);
}

// The grid row is an index into the case's point list. That entry's id leads to the catalogue
// record, which holds the name, description and filter. Null is returned for a row outside the
// list, an empty entry or when no case is open.
const Ponto* CFiltros3dWidget::definicaoDaLinha(int linha) const {
    CBuildPST* d = dados();
    CPontosPST* caso = d ? d->pontosCaso() : nullptr;
    if (!caso || linha < 0 || linha >= caso->lista.size() || !caso->lista.at(linha)) return nullptr;
    return buscarPorId(*d->pontos(), caso->lista.at(linha)->id);
}

void CFiltros3dWidget::selecionarLinhaGrade(int linha) {
    QAbstractItemModel* m = ui->grdPontos->model();
    if (!m || linha < 0 || linha >= m->rowCount()) return;
    ui->grdPontos->setCurrentIndex(m->index(linha, 0));
}

void CFiltros3dWidget::onPontosPressed(const QModelIndex& indice) {
    escolherLinhaPonto(indice.row());
}

// If the new index is invalid, the row that was current before is used. If that is invalid too,
// its row is -1 and escolherLinhaPonto refuses it.
void CFiltros3dWidget::onPontosCurrentChanged(const QModelIndex& atual, const QModelIndex& anterior) {
    escolherLinhaPonto(atual.isValid() ? atual.row() : anterior.row());
}

// Two cases: a landmark already marked in the study is selected and the cursor goes to it; one not
// yet marked becomes the next to be placed, with its instruction and filter shown.
void CFiltros3dWidget::escolherLinhaPonto(int linha) {
    CBuildPST* d = dados();
    CVolumeCTR* estudo = volume();
    if (!d || !estudo || !d->pontosCaso()) return;
    const QList<Ponto*>& lista = d->pontosCaso()->lista;
    if (linha < 0 || linha >= lista.size() || !lista.at(linha)) return;
    const int indice = estudo->selecionarPonto(lista.at(linha)->id);
    if (indice < 0) {
        // Not marked yet: it becomes the landmark the marking tool places next.
        if (estudo->cortes) estudo->cortes->indicePontoDefinicao = linha;
        // An id of 0 stands for "not marked". The call can come back here once, because it moves
        // the current cell to column 0 of the row and so fires currentChanged; on the second pass
        // the cell is already current and the chain ends.
        selecionarPontoAtual(0, linha);
        return;
    }
    CCortesMPR* cortes = estudo->cortes;
    if (!cortes) return;
    // The cameras are centred only if the call-back exists and says yes, and if all three slice
    // views are there. The positions go in the order sagittal, coronal, axial, the same as for the
    // 3D cursor below.
    if (m_callbacks.centralizarNoPonto && m_callbacks.centralizarNoPonto() && cortes->coronal && cortes->sagital &&
        cortes->axial)
        cortes->centralizarCameras(cortes->sagital->posicaoCorte(), cortes->coronal->posicaoCorte(),
                                   cortes->axial->posicaoCorte());
    cortes->posicionarCursorPonto();
}

// Id and row are remembered first, even if no study is open. With a non-zero id only the grid row
// follows, looked up by id and not by `linha`; with 0 the landmark of `linha` is prepared for
// marking.
void CFiltros3dWidget::selecionarPontoAtual(int idPonto, int linha) {
    m_pontoAtual = idPonto;
    m_seqPonto = linha;
    CBuildPST* d = dados();
    CVolumeCTR* estudo = volume();
    if (!d || !estudo || !estudo->cortes || !d->pontosCaso()) return;
    if (idPonto != 0) {
        const int l = d->pontosCaso()->indicePorId(idPonto);
        if (l >= 0) selecionarLinhaGrade(l);
        return;
    }
    const Ponto* definicao = definicaoDaLinha(linha);
    if (!definicao) return;
    // The slices get a pointer into the landmark catalogue, not a record of their own, so it is
    // valid only while that catalogue record exists.
    estudo->cortes->pontoPendente = definicao;
    selecionarLinhaGrade(linha);
    // Name and description come from catalogue files: escaped, they show
    // as typed inside the rich-text instruction.
    ui->lblPontos->setText(textoIdioma(QStringLiteral("Ajuste o ponto atual nas 3 vistas ou marque o ponto descrito "
                                                      "abaixo<br><b>%1</b><br><br>%2"),
                                       QStringLiteral("Adjust the current point in the 3 views or mark the point "
                                                      "described below<br><b>%1</b><br><br>%2"))
                               .arg(textoCampo(definicao->nome, Codificacao::Utf8).toHtmlEscaped(),
                                    textoCampo(definicao->descricao, Codificacao::Utf8).toHtmlEscaped()));
    // A landmark may name a filter that shows its anatomy best. Without one the 3D view keeps its
    // present filter and nothing is rendered.
    const QString filtro = textoCampo(definicao->filtro1, Codificacao::Utf8).trimmed();
    if (filtro.isEmpty()) return;
    // The stored name has no extension. For "Osso" the file Osso.flt is tried first, then
    // Osso.f3d, and the first one that exists is loaded. If neither exists, the view is still
    // rendered with the filter it has.
    for (const QString& extensao : {QStringLiteral(".flt"), QStringLiteral(".f3d")}) {
        const QString caminho = caminhoNaBiblioteca(filtro + extensao);
        if (!caminho.isEmpty() && QFileInfo(caminho).isFile()) {
            estudo->carregarFiltro3d(caminho);
            break;
        }
    }
    estudo->renderizar3d();
}

void CFiltros3dWidget::onPesquisarPontoTextChanged(const QString& texto) {
    CBuildPST* d = dados();
    if (!d || !d->pontosCaso() || texto.isEmpty()) return;
    const QList<Ponto*>& lista = d->pontosCaso()->lista;
    const QModelIndex atual = ui->grdPontos->currentIndex();
    // The search begins at the current row itself, not after it, so the row stays put while
    // further letters still match. With row 5 current and matches on 2 and 8 it goes to 8; with a
    // match on 2 alone, the second search from the top finds it.
    const int inicio = atual.isValid() ? atual.row() : 0;
    const auto procurar = [&](int de) {
        for (int i = de; i < lista.size(); ++i)
            if (lista.at(i) && textoCampo(lista.at(i)->nome, Codificacao::Utf8).contains(texto, Qt::CaseInsensitive))
                return i;
        return -1;
    };
    int achado = procurar(inicio);
    if (achado < 0) achado = procurar(0);
    // Moving the current row also fires currentChanged, so a hit in the search acts like choosing
    // that landmark by hand. Without a hit the grid stays as it is.
    if (achado >= 0) selecionarLinhaGrade(achado);
}

// --- light and 3D cursor ---------------------------------------------------------

void CFiltros3dWidget::onLuzSliderMoved(int valor) {
    CVolumeCTR* estudo = volumeCom3d();
    if (!estudo) return;
    QObject* s = sender();
    if (s == ui->sldLuzX) ui->txtLuzX->setValue(valor);
    if (s == ui->sldLuzY) ui->txtLuzY->setValue(valor);
    if (s == ui->sldLuzZ) ui->txtLuzZ->setValue(valor);
    estudo->volume3d->setLuz(ui->txtLuzX->value(), ui->txtLuzY->value(), ui->txtLuzZ->value());
}

void CFiltros3dWidget::onAplicarLuz() {
    CVolumeCTR* estudo = volumeCom3d();
    if (!estudo) return;
    QSpinBox* caixas[3] = {ui->txtLuzX, ui->txtLuzY, ui->txtLuzZ};
    QSlider* deslizantes[3] = {ui->sldLuzX, ui->sldLuzY, ui->sldLuzZ};
    const bool reset = sender() == ui->btnResetLuzes;
    int p[3];
    for (int i = 0; i < 3; ++i) {
        // Takes over text still being typed, so the button applies what the user sees in the box.
        // The value is read back after that, and is therefore already within the box's range.
        caixas[i]->interpretText();
        if (reset) caixas[i]->setValue(0);
        p[i] = caixas[i]->value();
        // Without the block each of the three sliders would call onLuzSliderMoved and light the
        // scene with a mix of old and new axes. The earlier block state is put back instead of
        // plain false, in case a caller had blocked the slider already.
        const bool bloqueado = deslizantes[i]->blockSignals(true);
        deslizantes[i]->setValue(p[i]);
        deslizantes[i]->blockSignals(bloqueado);
    }
    // The view renders the new lighting itself.
    estudo->volume3d->setLuz(p[0], p[1], p[2]);
}

// Serves both check boxes. When the sphere is shown it is first moved to where the three slices
// stand now, so it does not appear at an old place. The choice is also kept in the display
// profile, if there is one.
void CFiltros3dWidget::onChkPosicaoCirculoClicked() {
    CVolumeCTR* estudo = volumeCom3d();
    if (!estudo) return;
    const bool mostrar = ui->chkPosicaoCirculo->isChecked();
    if (estudo->perfilDisplay) estudo->perfilDisplay->posicaoCirculo = mostrar;
    CCortesMPR* c = estudo->cortes;
    if (mostrar && c && c->coronal && c->sagital && c->axial)
        estudo->posicionarCursor3d(c->sagital->posicaoCorte(), c->coronal->posicaoCorte(), c->axial->posicaoCorte());
    // Besides being made invisible, the sphere is moved to a far-off point.
    if (!mostrar && estudo->cursor3d.esfera) estudo->cursor3d.esfera->SetCenter(-1000, -1000, -1000);
    estudo->setVisibilidadeCursor(mostrar, ui->chkPosicaoLinhas->isChecked());
    estudo->renderizar3d();
}

void CFiltros3dWidget::onSetTamanhoEsfera(int valor) {
    CVolumeCTR* estudo = volumeCom3d();
    if (!estudo || !estudo->cursor3d.esfera) return;
    // The slider counts in hundredths: 250 gives a radius of 2.5. Dividing by 100.0 keeps the
    // fraction that an integer division would drop.
    estudo->cursor3d.esfera->SetRadius(valor / 100.0);
    estudo->cursor3d.esfera->SetThetaResolution(20);
    estudo->cursor3d.esfera->SetPhiResolution(20);
    estudo->renderizar3d();
}

void CFiltros3dWidget::traduzirTextos() {
    ui->btnACCPontos->setText(textoIdioma(QStringLiteral("Pontos"), QStringLiteral("Landmarks")));
    ui->btnLimparPlanosERecorte->setText(
        textoIdioma(QStringLiteral("Remover planos e recorte"), QStringLiteral("Remove planes and crop")));
    ui->btnACCLuzes->setText(textoIdioma(QStringLiteral("Luzes"), QStringLiteral("Lights")));
    ui->btnACCFiltros->setText(textoIdioma(QStringLiteral("Filtros"), QStringLiteral("Filters")));
    ui->chkPosicaoLinhas->setText(textoIdioma(QStringLiteral("Com Linhas"), QStringLiteral("With Lines")));
    ui->btnACCSolumbraAparencia->setText(QStringLiteral("Solumbra"));
}

void CFiltros3dWidget::aplicarEstiloControles(const QString& estiloSliders, const QString& estiloSliderVertical) {
    for (QSlider* s : {ui->sldShift, ui->sldReducaoRuido, ui->sldGaussian, ui->sldTamEsfera, ui->sldShiftPaciente})
        s->setStyleSheet(estiloSliders);
    // The opacity slider is the only one styled with the vertical sheet, so it must not be added
    // to the list above.
    ui->sldShiftAltura->setStyleSheet(estiloSliderVertical);
    ui->chkPosicaoCirculo->setStyleSheet(
        QStringLiteral("QCheckBox::indicator {border: 1px solid #5A5A5A;background-color:white;color:black;}"
                       "QCheckBox::indicator:unchecked{background-color:black;}"));
}

// Adding the frame to a splitter makes the splitter its parent. It has to return through
// reanexarFrameFiltro before the splitter is destroyed, or it would be deleted with it while `ui`
// still points to it.
void CFiltros3dWidget::adicionarAoSplitterFiltros(QSplitter* splitter) {
    if (splitter) splitter->addWidget(ui->frameFiltro);
}

void CFiltros3dWidget::reanexarFrameFiltro() {
    if (QLayout* l = ui->holdFltPrincipal->layout()) l->addWidget(ui->frameFiltro);
}

void CFiltros3dWidget::mostrarFrameFiltro(bool mostrar) {
    ui->frameFiltro->setVisible(mostrar);
}

// --- gallery ---------------------------------------------------------------------

void CFiltros3dWidget::onFavoritoDoubleClicked(QString nomeFiltro) {
    if (!nomeFiltro.trimmed().isEmpty()) aplicarFiltro3d(nomeFiltro.trimmed(), 0);
}

CfrmHistograma* CFiltros3dWidget::abrirEditorFiltro() {
    QWidget* janela = window();
    // One editor per window: an existing one is found by its object name among the window's direct
    // children and brought to the front. aplicarFiltro3d searches with the same name and depth, so
    // both must change together.
    auto* editor = janela->findChild<CfrmHistograma*>(QStringLiteral("frmHistograma"), Qt::FindDirectChildrenOnly);
    if (!editor) editor = new CfrmHistograma(janela);
    editor->showNormal();
    editor->raise();
    editor->activateWindow();
    return editor;
}

void CFiltros3dWidget::carregarFiltros3d() {
    ui->twFiltros->clear();
    // clear() does away with the gallery lists, so the pointer to the last one used is dropped at
    // once. Until the user touches a list again, filtroSelecionado answers with an empty text.
    listaFiltrosAtual = nullptr;
    if (favoritos) favoritos->recarregarFavoritos();
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    const QString pasta = ozra::aparelho::pastaFiltrosDados();
    const QStringList entradas = listarArquivosFiltro(pasta + QLatin1Char('/'), QStringLiteral("*.flt;*.f3d"), true);
    QString grupo = QStringLiteral("---");
    QListWidget* lista = nullptr;
    for (int i = 0; i < entradas.size(); ++i) {
        const QString& entrada = entradas.at(i);
        // A new group begins when a path no longer starts with the current folder. "Osso/A.flt"
        // opens "Osso", "Osso/Sub/B.flt" stays in it and "Pele/C.flt" opens "Pele". A file without
        // a folder joins the group in progress, or "---" if it comes first. This relies on the
        // entries of one folder standing together.
        const int barra = entrada.lastIndexOf(QLatin1Char('/'));
        // Entries of a nested folder stay in the group of the folder their
        // path begins with.
        if (i == 0 || (barra > 0 && !entrada.startsWith(grupo))) {
            if (barra > 0) grupo = entrada.left(barra);
            // The previous list has all its icons by now, so its height can be worked out. The
            // last list has no successor and is sized after the loop.
            if (lista) ajustarAltura(lista);
            auto* item = new QTreeWidgetItem(ui->twFiltros);
            // Only the shown text is translated. `grupo` keeps the folder's real name, since the
            // next entries are compared with it.
            item->setText(0, cfg->traduzir(grupo, QStringLiteral("ltrPalavraFrase"), QString()));
            auto* filho = new QTreeWidgetItem(item);
            lista = new QListWidget();
            lista->setObjectName(QStringLiteral("lstFiltros"));
            lista->setLayoutDirection(Qt::LeftToRight);
            lista->setViewMode(QListView::IconMode);
            lista->setIconSize(QSize(50, 50));
            lista->setResizeMode(QListView::Adjust);
            lista->setLayoutMode(QListView::SinglePass);
            lista->setModelColumn(0);
            lista->setContextMenuPolicy(Qt::CustomContextMenu);
            // The list sits in a child row of the group, so collapsing the group hides the icons.
            ui->twFiltros->setItemWidget(filho, 0, lista);
            // True only for the first group, which starts open; the others start collapsed.
            item->setExpanded(ui->twFiltros->topLevelItemCount() == 1);
            connect(lista, &QListWidget::customContextMenuRequested, this, &CFiltros3dWidget::onContextMenuFiltros);
            connect(lista, &QListWidget::itemDoubleClicked, this, &CFiltros3dWidget::onSelecionaFiltroItem);
            connect(lista, &QListWidget::itemClicked, this, &CFiltros3dWidget::onCliqueFiltro);
        }
        // The tool tip drops the first folder and the extension: "Osso/A.flt" shows as "A",
        // "Osso/Sub/B.flt" as "Sub/B".
        QString nome = entrada;
        const int primeiraBarra = nome.indexOf(QLatin1Char('/'));
        if (primeiraBarra > 0) nome = nome.mid(primeiraBarra + 1);
        const int ponto = nome.lastIndexOf(QLatin1Char('.'));
        if (ponto > 0) nome = nome.left(ponto);
        auto* item = new QListWidgetItem(lista);
        item->setToolTip(cfg->traduzir(nome, QStringLiteral("ltrPalavraFrase"), QString()));
        // The item carries the untranslated path with folder and extension. Applying, locking and
        // the icon update all read it from this role, never from the tool tip.
        item->setData(kPapelCaminho, entrada);
        const QString arquivoPrevia = QDir(pasta).filePath(semExtensaoFiltro(entrada));
        item->setIcon(QIcon(QFileInfo(arquivoPrevia).isFile() ? arquivoPrevia : QStringLiteral(":/img/img/Sim.png")));
    }
    if (lista) ajustarAltura(lista);
}

// Takes the first selected entry of the list used last. `usarAtual` decides whether the current
// entry may stand in when nothing is selected. Empty means there is no filter to act on, and
// callers have to expect that.
QString CFiltros3dWidget::filtroSelecionado(bool usarAtual) const {
    if (!listaFiltrosAtual) return QString();
    const QList<QListWidgetItem*> selecionados = listaFiltrosAtual->selectedItems();
    if (!selecionados.isEmpty()) return selecionados.first()->data(kPapelCaminho).toString();
    if (usarAtual && listaFiltrosAtual->currentItem())
        return listaFiltrosAtual->currentItem()->data(kPapelCaminho).toString();
    return QString();
}

void CFiltros3dWidget::onCliqueFiltro(QListWidgetItem* item) {
    if (item) listaFiltrosAtual = item->listWidget();
}

void CFiltros3dWidget::onSelecionaFiltroItem(QListWidgetItem* item) {
    if (!item) return;
    listaFiltrosAtual = item->listWidget();
    aplicarFiltro3d(item->data(kPapelCaminho).toString(), 0);
}

// Finds `caminho` in the library and makes it the view's filter. It takes a path relative to the
// library, an absolute path inside it or a bare file name. An unknown filter leaves view and
// sliders untouched. `modo` is passed on to the view, and 2 is the MPR case.
void CFiltros3dWidget::aplicarFiltro3d(const QString& caminho, int modo) {
    CVolumeCTR* estudo = volume();
    CBuildPST* biblioteca = dados();
    if (!estudo || !biblioteca) return;
    // Comes before the test for a 3D view, so the call-back is told of an MPR request even if the
    // study has none.
    if (modo == 2 && m_callbacks.aoAplicarNaMpr) m_callbacks.aoAplicarNaMpr();
    if (!estudo->volume3d) return;
    const QString alvo = normalizarCaminho(caminho.trimmed());
    const bool temSeparador = caminho.contains(QLatin1Char('/')) || caminho.contains(QLatin1Char('\\'));
    // A name becomes a path only inside the library folder.
    const QString completo = caminhoNaBiblioteca(caminho);
    if (temSeparador && completo.isEmpty()) return;
    const QString alvoCompleto = normalizarCaminho(completo);
    Filtro* achado = nullptr;
    int indice = -1;
    for (const auto& f : *biblioteca->filtros()) {
        // Counted before the null test, so empty entries count too. The number is the record's
        // place in the library list, which is what the editor is given below; skipping empty
        // entries would shift it.
        ++indice;
        if (!f) continue;
        const QString nome = normalizarCaminho(f->nome);
        const QString arquivo = QFileInfo(nome).fileName();
        // A bare name matches a record's whole name or just its file name, so "molar.flt" finds
        // "Osso/Molar.flt", and the first hit wins. A text with a separator has to match by path,
        // which keeps files of the same name in two folders apart.
        if ((!alvoCompleto.isEmpty() && CVolume3d::mesmoCaminhoFiltro(f->nome, completo)) ||
            (!temSeparador && (nome == alvo || arquivo == alvo))) {
            achado = f.get();
            break;
        }
    }
    if (!achado) return;
    CVolume3d* vista = estudo->volume3d;
    vista->setCorFundo(achado->background[0], achado->background[1], achado->background[2]);
    // The view gets a separate record with only the opacity and colour of the chosen filter, kept
    // apart from the record it works on.
    auto base = std::make_unique<Filtro>();
    base->scalarOpacity = achado->scalarOpacity;
    base->color = achado->color;
    vista->filtroOriginal = std::move(base);
    vista->caminhoFiltro = achado->nome;
    {
        // With signals on, setting the slider to 0 would call onSetShiftFiltroGUI and shift the
        // filter that is about to be replaced.
        const QSignalBlocker b1(ui->sldShift);
        const QSignalBlocker b2(ui->chkAjusteFino);
        // The range has to be widened before the value is set. After fine adjustment around 500
        // the slider runs from 350 to 650, and a 0 would be cut to 350.
        ui->sldShift->setRange(kShiftMinimo, kShiftMaximo);
        ui->sldShift->setValue(0);
        ui->chkAjusteFino->setChecked(false);
    }
    if (auto* editor =
            window()->findChild<CfrmHistograma*>(QStringLiteral("frmHistograma"), Qt::FindDirectChildrenOnly)) {
        // The open editor loads and applies the library filter itself.
        editor->alteraIndex(indice);
        estudo->renderizar3d();
        sincronizarFiltroAtual(caminho);
        return;
    }
    // The stack holds the view's own copy of the library record: a library
    // re-read (iniciarFiltros, the editor's Save) frees the records, and the
    // stack must never point at a freed one.
    vista->usarCopiaUnica(std::make_unique<Filtro>(*achado));
    vista->aplicarPreset(false, modo);
    estudo->renderizar3d();
    sincronizarFiltroAtual(caminho);
}

// Reports the filter name, shift, opacity as a fraction and patient range to whoever mirrors them.
// An empty name is replaced by the filter chosen in the gallery, and may still be empty.
void CFiltros3dWidget::sincronizarFiltroAtual(QString nome) {
    if (nome.isEmpty()) nome = filtroSelecionado(true);
    const int shift = ui->sldShift->value();
    const double transparencia = ui->sldShiftAltura->value() / 100.0;
    const int faixa = ui->sldShiftPaciente->value();
    if (m_callbacks.sincronizarFiltro) {
        m_callbacks.sincronizarFiltro(nome, shift, transparencia, faixa);
        return;
    }
    // Without a call-back the process-wide listener is used, provided it is also a QObject. A null
    // listener gives null here, so nothing is sent.
    auto* janela = dynamic_cast<QObject*>(configuracaoGlobal()->ouvinte);
    // The listener is asked for the method by its exact normalised signature, without spaces. A
    // change to its parameters has to be made here and in the call below, or the update quietly
    // stops arriving.
    if (janela && janela->metaObject()->indexOfMethod("sincronizaFiltro3dSolumbra(QString,int,double,int)") >= 0)
        QMetaObject::invokeMethod(janela, "sincronizaFiltro3dSolumbra", Q_ARG(QString, nome), Q_ARG(int, shift),
                                  Q_ARG(double, transparencia), Q_ARG(int, faixa));
}

// --- context menu and actions ---------------------------------------------------

void CFiltros3dWidget::onContextMenuFiltros(QPoint pt) {
    auto* lista = qobject_cast<QListWidget*>(sender());
    if (lista) {
        listaFiltrosAtual = lista;
        if (QListWidgetItem* item = lista->itemAt(pt)) {
            // A right click first selects the entry under the mouse, because the menu actions ask
            // filtroSelecionado and would otherwise act on an older selection. On an empty spot
            // the selection stays as it was.
            lista->setCurrentItem(item);
            item->setSelected(true);
        }
    }
    QMenu menu(this);
    // The chosen entry is run from the answer, so the seam's scripted
    // answers and the real menu act alike.
    QHash<QAction*, std::function<void()>> efeitos;
    // Links a menu entry to what it does without connecting it, so nothing runs while the menu is
    // open. The object name identifies the entry independently of its translated text.
    const auto acao = [&](const QString& texto, const char* nome, std::function<void()> efeito) {
        QAction* a = menu.addAction(texto);
        a->setObjectName(QLatin1String(nome));
        efeitos.insert(a, std::move(efeito));
    };
    acao(traduzirMenu(QStringLiteral("Editar"), QStringLiteral("ltr.editar")), "menuEditar",
         [this] { editarFiltroSelecionado(); });
    acao(traduzirMenu(QString::fromUtf8("Definir como padrão"), QStringLiteral("ltr.definirPadrao")),
         "menuDefinirPadrao", [this] { defineFiltroPadraoSelecionado(); });
    acao(traduzirMenu(QStringLiteral("Aplicar na MPR"), QStringLiteral("ltr.aplicarMPR")), "menuAplicarMPR", [this] {
        const QString f = filtroSelecionado(false);
        if (!f.isEmpty()) aplicarFiltro3d(f, 2);
    });
    acao(textoIdioma(QStringLiteral("Adicionar aos Favoritos"), QStringLiteral("Add to Favorites")), "menuFavoritos",
         [this] {
             if (favoritos) favoritos->adicionarFavorito(filtroSelecionado(true));
         });
    acao(traduzirMenu(QStringLiteral("Limpar Lista de video"), QStringLiteral("ltr.limparListaVideo")),
         "menuLimparVideo", [this] { m_filtrosVideo.clear(); });
    acao(traduzirMenu(QStringLiteral("Adicionar a lista de video"), QStringLiteral("ltr.addListaVideo")),
         "menuAddVideo", [this] {
             const QString f = filtroSelecionado(false);
             if (!f.isEmpty()) m_filtrosVideo << f;
         });
    acao(traduzirMenu(QStringLiteral("Bloquear"), QStringLiteral("ltr.bloquear")), "menuBloquear",
         [this] { definirBloqueioFiltro(true); });
    acao(traduzirMenu(QStringLiteral("Desbloquear"), QStringLiteral("ltr.desbloquear")), "menuDesbloquear",
         [this] { definirBloqueioFiltro(false); });
    acao(configuracaoGlobal()->traduzir(
             textoIdioma(QStringLiteral("Galeria do Paciente"), QStringLiteral("Patients galery")),
             QStringLiteral("ltr.galeriaPaciente"), QString()),
         "menuGaleriaPaciente", [this] { executarAcaoFiltro(QStringLiteral("pGaleriaPaciente"), QString()); });
    acao(configuracaoGlobal()->traduzir(textoIdioma(QStringLiteral("Atualizar Icon usando este paciente"),
                                                    QStringLiteral("Update Icon with this patients image")),
                                        QStringLiteral("ltr.atualizarIcon"), QString()),
         "menuAtualizarIcone", [this] { atualizarIconeFiltro(); });
    // The position comes relative to the list's viewport and is mapped from there. Called without
    // a list as sender, it is taken as relative to the panel.
    const QPoint global = lista ? lista->viewport()->mapToGlobal(pt) : mapToGlobal(pt);
    QAction* escolhida = escolherMenuUsuario(&menu, global);
    // Closing the menu without a choice finds no entry, and value() then gives an empty function,
    // which is not called.
    const auto efeito = efeitos.value(escolhida);
    if (efeito) efeito();
}

// The gate for executarAcaoFiltro: a name not listed here is refused even if a branch exists for
// it, so a new action needs both.
QStringList CFiltros3dWidget::acoesFiltro() {
    return {QStringLiteral("actionCadastro3D"), QStringLiteral("pRepararFiltros"),
            QStringLiteral("pGaleriaPaciente"), QStringLiteral("pLimparVideo"),
            QStringLiteral("pAddVideo"),        QStringLiteral("pAplicarMPR"),
            QStringLiteral("pBloquearFiltro"),  QStringLiteral("pDesbloquearFiltro"),
            QStringLiteral("pAtualizarIcone"),  QStringLiteral("btnShiftPadrao")};
}

bool CFiltros3dWidget::executarAcaoFiltro(const QString& nome, const QString& parametros) {
    // The result says whether the name belongs to this panel, not whether something happened:
    // "pAplicarMPR" with no filter selected still returns true. Where a call-back exists for an
    // action it replaces the panel's own handling.
    Q_UNUSED(parametros)
    if (!acoesFiltro().contains(nome)) return false;
    const CallbacksFiltros3d& c = m_callbacks;
    if (nome == QLatin1String("actionCadastro3D")) {
        if (c.acaoCadastro3D)
            c.acaoCadastro3D();
        else
            abrirEditorFiltro();
    } else if (nome == QLatin1String("pRepararFiltros")) {
        if (c.acaoRepararFiltros) {
            c.acaoRepararFiltros();
        } else if (CVolumeCTR* v = volumeCom3d()) {
            v->volume3d->atualizarFiltrosEstudo();
        }
    } else if (nome == QLatin1String("pGaleriaPaciente")) {
        if (c.acaoGaleriaFiltros)
            c.acaoGaleriaFiltros();
        else
            abrirGaleriaFiltros();
    } else if (nome == QLatin1String("pLimparVideo")) {
        m_filtrosVideo.clear();
    } else if (nome == QLatin1String("pAddVideo")) {
        const QString f = filtroSelecionado(false);
        if (!f.isEmpty()) m_filtrosVideo << f;
    } else if (nome == QLatin1String("pAplicarMPR")) {
        const QString f = filtroSelecionado(false);
        if (!f.isEmpty()) aplicarFiltro3d(f, 2);
    } else if (nome == QLatin1String("pBloquearFiltro")) {
        definirBloqueioFiltro(true);
    } else if (nome == QLatin1String("pDesbloquearFiltro")) {
        definirBloqueioFiltro(false);
    } else if (nome == QLatin1String("pAtualizarIcone")) {
        atualizarIconeFiltro();
    } else if (nome == QLatin1String("btnShiftPadrao")) {
        if (c.acaoFaixaAparelho)
            c.acaoFaixaAparelho();
        else
            abrirFrmAparelho();
    }
    return true;
}

// The filter is applied only if exactly one is selected; with none or several the editor opens on
// what the view has now.
void CFiltros3dWidget::editarFiltroSelecionado() {
    if (listaFiltrosAtual && listaFiltrosAtual->selectedItems().size() == 1)
        aplicarFiltro3d(listaFiltrosAtual->selectedItems().first()->data(kPapelCaminho).toString(), 0);
    abrirEditorFiltro();
}

// Saves the chosen filter as the default of the device that made the open study. It needs a real
// selection; a merely current entry brings up the notice instead.
void CFiltros3dWidget::defineFiltroPadraoSelecionado() {
    CVolumeCTR* estudo = volume();
    if (!estudo || !estudo->caso) return;
    const QList<QListWidgetItem*> selecionados =
        listaFiltrosAtual ? listaFiltrosAtual->selectedItems() : QList<QListWidgetItem*>();
    if (selecionados.isEmpty()) {
        avisoTraduzido(textoIdioma(QStringLiteral("Selecione um filtro"), QStringLiteral("Select filter")), QString(),
                       QString());
        return;
    }
    // The device name is a fixed-size character field that may fill its space without a closing
    // zero, so the length is limited to the size of the field.
    const char* texto = estudo->caso->aparelho;
    const QString aparelho =
        QString::fromLatin1(texto, static_cast<int>(qstrnlen(texto, sizeof(estudo->caso->aparelho))));
    // Applied first, because the file is written by the study from its own current 3D filter and
    // not copied from the library file.
    aplicarFiltro3d(selecionados.first()->data(kPapelCaminho).toString(), 0);
    const QString antigo = ozra::aparelho::arquivoPadraoAntigo(aparelho);
    if (QFileInfo::exists(antigo)) QFile::remove(antigo);
    const QString destino = ozra::aparelho::arquivoFiltroPadrao(aparelho);
    // The target folder may not exist yet on a first save, and writing a file does not create it.
    QDir().mkpath(QFileInfo(destino).absolutePath());
    estudo->salvarFiltro3d(destino);
}

// Changes the flag in the loaded library record and then writes that record to its file, so memory
// and disk agree. Nothing changes if the path leaves the library or the filter is not loaded.
void CFiltros3dWidget::definirBloqueioFiltro(bool bloquear) {
    CBuildPST* biblioteca = dados();
    if (!biblioteca) return;
    const QString nome = filtroSelecionado(true);
    if (nome.isEmpty()) return;
    const QString caminho = caminhoNaBiblioteca(nome);
    if (caminho.isEmpty()) return;
    Filtro* f = buscarFiltro(*biblioteca->filtros(), nome);
    if (!f) return;
    // The flag is a character: 'V' for locked, 'F' for unlocked.
    f->bloqueado = bloquear ? 'V' : 'F';
    f->salvar(caminho);
}

// Has the 3D view write a preview for the current filter, then shows it in the gallery. The
// picture is of the open study with the filter the view has at that moment, so the filter should
// be applied beforehand.
void CFiltros3dWidget::atualizarIconeFiltro() {
    if (!listaFiltrosAtual || !listaFiltrosAtual->currentItem()) return;
    CVolumeCTR* registrado = volume();
    if (!registrado || !registrado->volume3d) return;
    QListWidgetItem* item = listaFiltrosAtual->currentItem();
    const QString caminho = caminhoNaBiblioteca(item->data(kPapelCaminho).toString());
    if (caminho.isEmpty()) return;
    registrado->volume3d->gravarPrevia(caminho, true);
    // The preview may be under either of two names: the filter's path ending in .bmp, or the one
    // the view works out. The first that exists becomes the icon; if neither does, the old icon
    // stays.
    for (const QString& bmp : {semExtensaoFiltro(caminho), CVolume3d::nomePrevia(caminho)})
        if (QFileInfo(bmp).isFile()) {
            item->setIcon(QIcon(bmp));
            return;
        }
}

// --- sliders ---------------------------------------------------------------------

void CFiltros3dWidget::mostrarAnalises(CVolumeCTR* estudo, bool mostrar) {
    for (vtkProp* p : estudo->desenhosAnalise3d)
        if (p) p->SetVisibility(mostrar);
}

// Expects a study with a 3D view; the callers get theirs from volumeCom3d.
void CFiltros3dWidget::renderizarSeSemCamadas(CVolumeCTR* estudo) {
    // With layers the view has just rendered the new frame.
    if (estudo->volume3d->camadasFiltro.empty()) estudo->renderizar3d();
}

void CFiltros3dWidget::onSetShiftFiltroGUI(int valor) {
    CVolumeCTR* estudo = volumeCom3d();
    if (!estudo) return;
    // The first arg() fills the lowest marker, %0, with the number and the second fills %1 with
    // the word, so 300 reads "Value = 300".
    ui->lblDensidade->setText(
        QStringLiteral("%1 = %0").arg(valor).arg(textoIdioma(QStringLiteral("Valor"), QStringLiteral("Value"))));
    // The view re-applies its layers and renders the frame itself; the
    // analysis drawings are hidden first so that frame is the one shown
    // (one frame per value while the slider is dragged).
    const bool em3d = !panoramicaVisivel();
    if (em3d) mostrarAnalises(estudo, false);
    estudo->volume3d->setLimiar(valor);
    if (em3d) renderizarSeSemCamadas(estudo);
    sincronizarFiltroAtual(filtroSelecionado(true));
}

// Brings back the analysis drawings hidden during the drag and renders once more, so they show
// over the final filter.
void CFiltros3dWidget::onSldShiftRelease() {
    CVolumeCTR* estudo = volumeCom3d();
    if (!estudo) return;
    mostrarAnalises(estudo, true);
    estudo->renderizar3d();
}

// Narrows the slider around its present value: at 400 it runs from 250 to 550, and the value
// itself does not move. Back on the full range, a value that had gone past an end is cut to it,
// 3100 to 3000 for example, and that change is applied like any other.
void CFiltros3dWidget::onAjusteFino() {
    QSlider* s = ui->sldShift;
    if (ui->chkAjusteFino->isChecked())
        s->setRange(s->value() - kAjusteFino, s->value() + kAjusteFino);
    else
        s->setRange(kShiftMinimo, kShiftMaximo);
}

// Setting a slider to the value it already has emits nothing, so in that case the handler is
// called directly and the filter is still applied again. A value outside the slider's range is cut
// to it.
void CFiltros3dWidget::setShiftFiltro(int valor) {
    if (valor == ui->sldShift->value())
        onSetShiftFiltroGUI(valor);
    else
        ui->sldShift->setValue(valor);
}

void CFiltros3dWidget::onShiftPadraoPressed() {
    executarAcaoFiltro(QStringLiteral("btnShiftPadrao"), QString());
}

void CFiltros3dWidget::onSetShiftAlturaFiltro(int valor) {
    CVolumeCTR* estudo = volumeCom3d();
    if (!estudo) return;
    ui->lblTransparencia->setText(textoIdioma(QStringLiteral("Valor = %0"), QStringLiteral("Value = %0")).arg(valor));
    // The view takes the opacity as a fraction: slider value 40 is passed as 0.4.
    estudo->volume3d->setOpacidade(valor / 100.0);
    if (!panoramicaVisivel()) renderizarSeSemCamadas(estudo);
    sincronizarFiltroAtual(filtroSelecionado(true));
}

// Changes the slider alone. With signals blocked, neither the view's faixaPaciente nor the filter
// is touched, so a caller that wants the value applied has to do that itself.
void CFiltros3dWidget::setShiftPaciente(int valor) {
    const QSignalBlocker b(ui->sldShiftPaciente);
    ui->sldShiftPaciente->setValue(valor);
}

int CFiltros3dWidget::shiftPaciente() const {
    return ui->sldShiftPaciente->value();
}

void CFiltros3dWidget::onSetShiftPaciente(int) {
    CVolumeCTR* estudo = volumeCom3d();
    if (!estudo) return;
    estudo->volume3d->faixaPaciente = ui->sldShiftPaciente->value();
    // The shift has not changed; it is sent again after faixaPaciente is stored, so that the view
    // works out the filter with the new range.
    estudo->volume3d->setLimiar(ui->sldShift->value());
    if (!panoramicaVisivel()) renderizarSeSemCamadas(estudo);
    sincronizarFiltroAtual(filtroSelecionado(true));
}

void CFiltros3dWidget::onSetReducaoRuido(int) {
    CVolumeCTR* estudo = volumeCom3d();
    if (!estudo) return;
    // Both sliders are read each time, so either one can trigger the update without losing the
    // other's value. Noise reduction counts backwards: 0 gives 80 and 3 gives 50. Smoothing is in
    // tenths, so 15 gives 1.5.
    estudo->volume3d->setResolucao3d((8 - ui->sldReducaoRuido->value()) * 10, ui->sldGaussian->value() / 10.0);
    estudo->renderizar3d();
}

void CFiltros3dWidget::onSetGaussian(int valor) {
    onSetReducaoRuido(valor);
}

void CFiltros3dWidget::onSetCorFundo() {
    CVolumeCTR* estudo = volumeCom3d();
    if (!estudo) return;
    const QColor cor = escolherCorUsuario(Qt::black, this);
    // A cancelled colour dialog gives an invalid colour, and the background stays as it is.
    if (!cor.isValid()) return;
    CVolume3d* vista = estudo->volume3d;
    vista->setCorFundo(cor.red(), cor.green(), cor.blue());
    // Each filter layer has a background of its own. It is set along with the view's, so the two
    // do not drift apart.
    for (Filtro* f : vista->camadasFiltro) {
        if (!f) continue;
        f->background[0] = cor.red();
        f->background[1] = cor.green();
        f->background[2] = cor.blue();
    }
    estudo->renderizar3d();
}

// Takes the study back to a plain view: analysis drawings go, an empty report replaces the shown
// one, and the crop is switched off and its box reset.
void CFiltros3dWidget::onLimparPlanosERecortePressed() {
    CVolumeCTR* estudo = volumeCom3d();
    if (!estudo) return;
    estudo->limparDesenhosAnalise();
    estudo->mostrarRelatorio(estudo->adotarRelatorio(new CRelatorios()));
    // The flags are cleared and the box reset before setRecorte(false), and rendering waits until
    // the end, so no frame shows a half-removed crop. The slices are drawn again last, if the
    // study has them.
    estudo->recorteLigado = false;
    estudo->recorteAngulado = false;
    estudo->resetarCaixaRecorte();
    estudo->setRecorte(false);
    estudo->renderizar3d();
    if (estudo->cortes) estudo->cortes->renderizarCortes();
}
