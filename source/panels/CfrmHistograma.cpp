/*
 * Edits the colour and opacity points of a volume's filter on a chart of its density histogram.
 * The window works on copies: choosing a library entry hands a copy to the 3D view, and the mouse,
 * slider and property handlers change the layers in that view's camadasFiltro. calcularHistograma
 * supplies the density range and calcularGeometria turns it into the scales used for both painting
 * and hit tests, so they run in that order. Edits reach the views through atualizarFiltroHisto,
 * directly or, for the mouse, through a zero timer that merges bursts. The carregando flag
 * silences handlers while code fills the controls. Saving writes the file, reloads the library and
 * rebuilds the lists.
 */
#include "panels/CfrmHistograma.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "app/ui/EscolhaCor.h"
#include "platform/BuscaSemCaixa.h"
#include "stores/BibliotecaFiltros.h"
#include "stores/CBuildPST.h"
#include "stores/Filtro.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <vtkImageData.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kRaioAgarre = 10;  // pixels around a point or the centre mark

/// The library of the study's data store; null without one.
ListaFiltros* biblioteca(CVolumeCTR* estudo) {
    // The list is borrowed from the data store. Callers fetch it again each time and do not keep
    // the pointer, since saving a filter has the store load its filters anew.
    return estudo && estudo->dados ? estudo->dados->filtros() : nullptr;
}

/// A label at (x, y) sized to its text.
QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto, int x, int y) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    // No layout manages these labels. The size is taken from the text once, so a longer text set
    // later would be cut off unless adjustSize runs again.
    l->adjustSize();
    l->move(x, y);
    return l;
}

QCheckBox* caixa(QWidget* pai, const char* nome, const QString& texto, int x, int y) {
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(QLatin1String(nome));
    c->adjustSize();
    c->move(x, y);
    return c;
}

QComboBox* combo(QWidget* pai, const char* nome, const QRect& r) {
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->setGeometry(r);
    return c;
}

/// The preview picture next to a filter file, found whatever its case
/// (previews are written lower-cased); empty when there is none.
QString previaDoFiltro(const QString& caminho) {
    QString p = caminho;
    const int ponto = p.lastIndexOf(QLatin1Char('.'));
    // Just the two filter extensions have a preview: "Osso.F3D" leads to a search for "Osso.bmp",
    // while "Osso.txt" or a name without a dot gives an empty string.
    if (ponto > 0 && (p.endsWith(QLatin1String(".flt"), Qt::CaseInsensitive) ||
                      p.endsWith(QLatin1String(".f3d"), Qt::CaseInsensitive)))
        p = p.left(ponto) + QStringLiteral(".bmp");
    else
        return QString();
    return ozra::plataforma::encontrarSemCaixa(p);
}

/// `caminho` names a file inside `pasta` (links and ".." resolved).
bool dentroDaPasta(const QString& caminho, const QString& pasta) {
    const QString raiz = QFileInfo(pasta).canonicalFilePath();
    // canonicalFilePath returns an empty string for a folder that does not exist. Without this
    // test an empty root would reduce the prefix below to "/", which absolute paths on Unix begin
    // with.
    if (raiz.isEmpty() || caminho.trimmed().isEmpty()) return false;
    const QFileInfo arquivo(caminho);
    // The folder is resolved, not the file, because the canonical path of a file that does not
    // exist yet would be empty.
    const QString dono = QFileInfo(arquivo.absolutePath()).canonicalFilePath();
    if (dono.isEmpty()) return false;
    // The slash keeps neighbours out: with the root "/d/filtros", a file in "/d/filtros2" is
    // refused, while one in "/d/filtros/novos" is accepted.
    return dono == raiz || dono.startsWith(raiz + QLatin1Char('/'));
}

/// `caminho` is the path of a record of the library.
bool daBiblioteca(const ListaFiltros& lista, const QString& caminho) {
    // Layers are copies of library records, so pointers can't be compared; the path is what links
    // the two. Empty records are passed over.
    return std::any_of(lista.begin(), lista.end(), [&caminho](const std::unique_ptr<Filtro>& f) {
        return f && CVolume3d::mesmoCaminhoFiltro(f->nome, caminho);
    });
}

}  // namespace

CfrmHistograma::CfrmHistograma(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmHistograma"));
    montarFormulario();
    // Both widgets are painted from eventFilter, so without these two lines the chart and its axis
    // numbers would not be drawn.
    ui.tab->installEventFilter(this);
    ui.widGrafico->installEventFilter(this);
    preencherListas();
    // Connected after the first fill. The handler passes the text shown, and a text that is not
    // empty makes selecionaFiltro apply the filter as well as load it.
    connect(ui.cmbFiltro, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int) { selecionaFiltro(ui.cmbFiltro->currentText()); });
    // The range must be known before the geometry, which divides the chart's width by it.
    calcularHistograma();
    calcularGeometria();
}

CfrmHistograma::~CfrmHistograma() = default;

// Places everything at fixed coordinates; resizeEvent later shifts the chart's parts by hand.
// Object names matter here beyond styling, because the property handlers tell their senders apart
// by them. The signals are connected at the end, so the starting values set on the way trigger no
// handler.
void CfrmHistograma::montarFormulario() {
    resize(819, 436);
    setWindowTitle(textoIdioma(QStringLiteral("Histograma"), QStringLiteral("Histogram")));
    auto* centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("centralwidget"));
    setCentralWidget(centro);

    ui.label = rotulo(centro, "label", textoIdioma(QStringLiteral("Filtro:"), QStringLiteral("Filter:")), 16, 13);
    ui.cmbFiltro = combo(centro, "cmbFiltro", QRect(50, 10, 200, 22));
    ui.cmbFiltro->setIconSize(QSize(40, 40));
    ui.label_2 =
        rotulo(centro, "label_2", textoIdioma(QStringLiteral("Adicional:"), QStringLiteral("Extra:")), 272, 10);
    ui.cmbAdd = combo(centro, "cmbAdd", QRect(324, 10, 200, 22));
    ui.cmbAdd->setIconSize(QSize(40, 40));
    ui.btnAdd = new QPushButton(QStringLiteral("Add"), centro);
    ui.btnAdd->setObjectName(QStringLiteral("btnAdd"));
    ui.btnAdd->setGeometry(532, 10, 49, 23);
    ui.label_10 =
        rotulo(centro, "label_10", textoIdioma(QStringLiteral("Movimento:"), QStringLiteral("Motion:")), 600, 10);
    ui.cmbMovimento = combo(centro, "cmbMovimento", QRect(664, 10, 93, 22));
    // mouseMoveEvent reads the index, not the text: 0 moves points both ways, 1 changes density
    // alone and 2 transparency alone. The order of the entries must stay as it is.
    ui.cmbMovimento->addItems({textoIdioma(QStringLiteral("Ambos"), QStringLiteral("Both")),
                               textoIdioma(QStringLiteral("Densidade"), QStringLiteral("Density")),
                               textoIdioma(QStringLiteral("Transparência"), QStringLiteral("Transparency"))});
    ui.ckbOrdem = caixa(centro, "ckbOrdem", QString(), 768, 12);
    ui.ckbOrdem->setToolTip(textoIdioma(QStringLiteral("Ordenado"), QStringLiteral("Sorted")));
    ui.btnNovo = new QPushButton(textoIdioma(QStringLiteral("Salvar Como..."), QStringLiteral("Save As...")), centro);
    ui.btnNovo->setObjectName(QStringLiteral("btnNovo"));
    ui.btnNovo->setGeometry(50, 36, 90, 23);
    ui.btnSalvar = new QPushButton(textoIdioma(QStringLiteral("Salvar"), QStringLiteral("Save")), centro);
    ui.btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    ui.btnSalvar->setGeometry(160, 36, 90, 23);
    ui.chkAplicar3d = caixa(centro, "chkAplicar3d",
                            textoIdioma(QStringLiteral("Aplicar no 3d"), QStringLiteral("Apply to 3D")), 360, 60);
    ui.chkAplicar3d->setToolTip(textoIdioma(QStringLiteral("Ordenado"), QStringLiteral("Sorted")));
    // A new window therefore applies its filter to the 3D view and leaves the slice views
    // uncoloured until the other box is ticked.
    ui.chkAplicar3d->setChecked(true);
    ui.chkAplicar2d = caixa(centro, "chkAplicar2d",
                            textoIdioma(QStringLiteral("Aplicar na MPR"), QStringLiteral("Apply to MPR")), 560, 60);
    ui.chkAplicar2d->setToolTip(textoIdioma(QStringLiteral("Ordenado"), QStringLiteral("Sorted")));

    ui.tabWidget = new QTabWidget(centro);
    ui.tabWidget->setObjectName(QStringLiteral("tabWidget"));
    ui.tabWidget->setGeometry(8, 72, 801, 357);
    ui.tab = new QWidget();
    ui.tab->setObjectName(QStringLiteral("tab"));
    ui.tabWidget->addTab(ui.tab, textoIdioma(QStringLiteral("Gráfico"), QStringLiteral("Chart")));
    ui.lblCores = new QLabel(ui.tab);
    ui.lblCores->setObjectName(QStringLiteral("lblCores"));
    ui.lblCores->setGeometry(28, 8, 731, 21);
    ui.lblCores->setStyleSheet(
        QStringLiteral("background: qlineargradient( x1:0 y1:0, x2:1 y2:0, stop:0 cyan, stop:1 blue);"));
    ui.widGrafico = new QWidget(ui.tab);
    ui.widGrafico->setObjectName(QStringLiteral("widGrafico"));
    ui.widGrafico->setGeometry(28, 38, 731, 270);
    // A plain QWidget draws a style sheet background only with this attribute. Qt paints that
    // background before it delivers the paint event, so the gradient survives even though
    // eventFilter keeps the event from the widget.
    ui.widGrafico->setAttribute(Qt::WA_StyledBackground, true);
    ui.widGrafico->setStyleSheet(QStringLiteral(
        "background-color: QLinearGradient( x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #203050, stop: 0.1 #253555, stop: 1 "
        "#5d5d5d);"));
    ui.sldProp = new QSlider(Qt::Vertical, ui.tab);
    ui.sldProp->setObjectName(QStringLiteral("sldProp"));
    ui.sldProp->setGeometry(768, 38, 22, 270);
    // The value is a percentage of the opacities held in the base copy: 0 makes the points fully
    // transparent, 100 gives the base values and 200 doubles them.
    ui.sldProp->setRange(0, 200);
    ui.sldProp->setValue(100);
    ui.lblProp = new QLabel(QStringLiteral("100%"), ui.tab);
    ui.lblProp->setObjectName(QStringLiteral("lblProp"));
    ui.lblProp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Right-aligned, its text ending over the slider's right edge.
    ui.lblProp->setGeometry(750, 20, 42, 16);

    ui.tab_2 = new QWidget();
    ui.tab_2->setObjectName(QStringLiteral("tab_2"));
    ui.tabWidget->addTab(ui.tab_2, textoIdioma(QStringLiteral("Propriedades"), QStringLiteral("Properties")));
    rotulo(ui.tab_2, "label_3",
           textoIdioma(QStringLiteral("Tipo de Interpolação:"), QStringLiteral("Interpolation Type:")), 26, 28);
    ui.cmbInterType = combo(ui.tab_2, "cmbInterType", QRect(140, 25, 100, 22));
    // The index is stored directly as the filter's interpolationType, so reordering the entries
    // would change the meaning of stored filters. The colour space list below works the same way.
    ui.cmbInterType->addItems({textoIdioma(QStringLiteral("Mais Próximo"), QStringLiteral("Nearest")),
                               QStringLiteral("Linear"),
                               textoIdioma(QStringLiteral("Cúbico"), QStringLiteral("Cubic"))});
    rotulo(ui.tab_2, "label_4", textoIdioma(QStringLiteral("Espaço de Cores:"), QStringLiteral("Color Space:")), 246,
           28);
    ui.cmbColorSpace = combo(ui.tab_2, "cmbColorSpace", QRect(340, 25, 100, 22));
    ui.cmbColorSpace->addItems({QStringLiteral("RGB"), QStringLiteral("HSV"), QStringLiteral("LAB"),
                                textoIdioma(QStringLiteral("Divergente"), QStringLiteral("Diverging"))});
    ui.ckbShade = caixa(ui.tab_2, "ckbShade", textoIdioma(QStringLiteral("Sombra"), QStringLiteral("Shade")), 456, 28);
    ui.ckbGradientOpacity =
        caixa(ui.tab_2, "ckbGradientOpacity",
              textoIdioma(QStringLiteral("Gradiente Opacidade"), QStringLiteral("Gradient Opacity")), 526, 28);
    ui.ckbClamping =
        caixa(ui.tab_2, "ckbClamping", textoIdioma(QStringLiteral("Aperto"), QStringLiteral("Clamping")), 666, 28);
    // Describes the five slider rows. The double pointers hold the addresses of the ui members,
    // which lets one loop create the widgets and still store each in its own member.
    const struct {
        const char* rotulo;
        QString texto;
        const char* slider;
        const char* valor;
        QSlider** sld;
        QLabel** lbl;
        int y;
    } linhas[] = {
        {"label_5", textoIdioma(QStringLiteral("Ambiente:"), QStringLiteral("Ambient:")), "sldAmbient", "lblAmbient",
         &ui.sldAmbient, &ui.lblAmbient, 76},
        {"label_6", textoIdioma(QStringLiteral("Difuso:"), QStringLiteral("Diffuse:")), "sldDiffuse", "lblDiffuse",
         &ui.sldDiffuse, &ui.lblDiffuse, 112},
        {"label_7", textoIdioma(QStringLiteral("Iluminação Especular:"), QStringLiteral("Specular Lighting:")),
         "sldSpecular", "lblSpecular", &ui.sldSpecular, &ui.lblSpecular, 148},
        {"label_8", textoIdioma(QStringLiteral("Intensidade:"), QStringLiteral("Intensity:")), "sldSpecularPower",
         "lblSpecularPower", &ui.sldSpecularPower, &ui.lblSpecularPower, 184},
        {"label_9", textoIdioma(QStringLiteral("Distância Escalar:"), QStringLiteral("Scalar Distance:")),
         "sldDistance", "lblDistance", &ui.sldDistance, &ui.lblDistance, 220},
    };
    for (const auto& l : linhas) {
        rotulo(ui.tab_2, l.rotulo, l.texto, 26, l.y);
        auto* s = new QSlider(Qt::Horizontal, ui.tab_2);
        s->setObjectName(QLatin1String(l.slider));
        s->setGeometry(140, l.y, 545, 20);
        s->setRange(0, 100);
        s->setValue(100);
        *l.sld = s;
        auto* v = new QLabel(QStringLiteral("100"), ui.tab_2);
        v->setObjectName(QLatin1String(l.valor));
        v->setGeometry(692, l.y, 40, 20);
        *l.lbl = v;
    }
    rotulo(ui.tab_2, "label_12", textoIdioma(QStringLiteral("Descrição:"), QStringLiteral("Description:")), 75, 260);
    ui.txtDescricao = new QTextEdit(ui.tab_2);
    ui.txtDescricao->setObjectName(QStringLiteral("txtDescricao"));
    // Pasted formatting is dropped, which matches what is saved: gravarFiltro reads the box as
    // plain text.
    ui.txtDescricao->setAcceptRichText(false);
    ui.txtDescricao->setGeometry(140, 255, 476, 66);
    rotulo(ui.tab_2, "label_11", QStringLiteral("Tag:"), 630, 255);
    ui.txtTag = new QLineEdit(ui.tab_2);
    ui.txtTag->setObjectName(QStringLiteral("txtTag"));
    ui.txtTag->setGeometry(660, 255, 61, 20);
    ui.tabWidget->setCurrentIndex(0);

    connect(ui.btnNovo, &QPushButton::clicked, this, &CfrmHistograma::novo);
    connect(ui.btnSalvar, &QPushButton::clicked, this, &CfrmHistograma::salvar);
    connect(ui.btnAdd, &QPushButton::clicked, this, &CfrmHistograma::adicionar);
    connect(ui.ckbOrdem, &QCheckBox::clicked, this, &CfrmHistograma::checkOrdem);
    for (QComboBox* c : {ui.cmbInterType, ui.cmbColorSpace})
        connect(c, &QComboBox::currentTextChanged, this, &CfrmHistograma::comboPropriedades);
    // clicked is sent for user actions and not for setChecked. Combos and sliders do signal
    // changes made by code, which is why their handlers depend on carregando to stay quiet during
    // a fill.
    for (QCheckBox* c : {ui.ckbShade, ui.ckbGradientOpacity, ui.ckbClamping})
        connect(c, &QCheckBox::clicked, this, &CfrmHistograma::checkPropriedades);
    for (QSlider* s : {ui.sldAmbient, ui.sldDiffuse, ui.sldSpecular, ui.sldSpecularPower, ui.sldDistance, ui.sldProp})
        connect(s, &QSlider::valueChanged, this, &CfrmHistograma::sldPropriedades);
    for (QCheckBox* c : {ui.chkAplicar2d, ui.chkAplicar3d})
        connect(c, &QCheckBox::released, this, &CfrmHistograma::atualizarFiltroHisto);
}

// --- study, library and stack ---------------------------------------------------

CVolumeCTR* CfrmHistograma::estudo() const {
    // Looked up at each call and never stored, so the window follows the current study when it
    // changes.
    return static_cast<CVolumeCTR*>(configuracaoGlobal()->volumeAtual);
}

CVolume3d* CfrmHistograma::vista() const {
    CVolumeCTR* e = estudo();
    return e ? e->volume3d : nullptr;
}

// Returns the layer that property changes go to. An index of -1, or one past the end, falls back
// to layer 0: with two layers, index 1 gives the second and index 5 the first. The result is null
// without a view or with an empty stack, so callers test it.
Filtro* CfrmHistograma::filtroEditado() const {
    CVolume3d* v = vista();
    if (!v || v->camadasFiltro.empty()) return nullptr;
    const int i =
        filtroSelecionado >= 0 && filtroSelecionado < static_cast<int>(v->camadasFiltro.size()) ? filtroSelecionado : 0;
    return v->camadasFiltro[static_cast<std::size_t>(i)];
}

QString CfrmHistograma::pastaFiltros() {
    return ozra::plataforma::caminhoExistenteOu(caminhoDados(QStringLiteral("filtros")));
}

// Records the filter's present points as the reference that the opacity slider scales from, and
// puts the slider back to 100%. It has to run whenever points are added or removed, since
// sldPropriedades matches the two lists by index.
void CfrmHistograma::tomarBase(const Filtro& f) {
    CVolume3d* v = vista();
    if (!v) return;
    auto base = std::make_unique<Filtro>();
    base->nome = f.nome;
    base->deslocamento = f.deslocamento;
    base->color = f.color;
    base->scalarOpacity = f.scalarOpacity;
    v->filtroOriginal = std::move(base);
    // The previous value is restored instead of false, so a caller that had already silenced the
    // handlers stays silent. With the flag down, moving the slider to 100 would itself trigger a
    // rescale and an application.
    const bool antes = carregando;
    carregando = true;
    ui.sldProp->setValue(100);
    ui.lblProp->setText(QStringLiteral("100%"));
    carregando = antes;
}

// Rebuilds both combos from the library and selects the entry whose path the view holds. It then
// loads that entry, which replaces the edited stack with a fresh copy of the record.
void CfrmHistograma::preencherListas() {
    carregando = true;
    ui.cmbFiltro->clear();
    ui.cmbAdd->clear();
    int atual = -1;
    CVolume3d* v = vista();
    if (ListaFiltros* lista = biblioteca(estudo())) {
        for (const auto& f : *lista) {
            // An empty record still gets an item. selecionaFiltro and adicionar use the combo
            // index as the library index, so skipping one here would shift all the entries after
            // it.
            const QString caminho = f ? f->nome : QString();
            const QString previa = previaDoFiltro(caminho);
            const QIcon icone = previa.isEmpty() ? QIcon() : QIcon(QPixmap(previa));
            const QString texto = rotuloFiltro(QFileInfo(caminho).completeBaseName());
            ui.cmbFiltro->addItem(icone, texto, caminho);
            ui.cmbAdd->addItem(icone, texto, caminho);
            if (v && CVolume3d::mesmoCaminhoFiltro(caminho, v->caminhoFiltro)) atual = ui.cmbFiltro->count() - 1;
        }
    }
    // When no path matched, atual is -1 and the clamp selects entry 0. An empty library has no
    // valid range for the clamp, hence the test on the count.
    if (ui.cmbFiltro->count() > 0) ui.cmbFiltro->setCurrentIndex(std::clamp(atual, 0, ui.cmbFiltro->count() - 1));
    // Must be cleared before the next call, because selecionaFiltro returns at once while it is
    // set. The empty name passed there loads the filter without applying it to the views.
    carregando = false;
    selecionaFiltro(QString());
}

// Makes the chosen library record the sole layer. The record is found by combo index; the text
// decides just whether the result is applied. If study, view or record is missing, the current
// stack stays untouched.
void CfrmHistograma::selecionaFiltro(QString send) {
    if (carregando) return;
    const int i = ui.cmbFiltro->currentIndex();
    ListaFiltros* lista = biblioteca(estudo());
    CVolume3d* v = vista();
    if (i < 0 || !lista || !v || i >= static_cast<int>(lista->size()) || !(*lista)[static_cast<std::size_t>(i)]) return;
    const Filtro& registro = *(*lista)[static_cast<std::size_t>(i)];
    // These indices refer to points of the stack about to be replaced, so they are dropped first.
    selecao.clear();
    filtroSelecionado = pontoSelecionado = -1;
    v->caminhoFiltro = ui.cmbFiltro->itemData(i).toString();
    tomarBase(registro);
    // The view gets a copy of its own, so editing points or properties leaves the library record
    // unchanged until the file is saved and loaded again.
    v->usarCopiaUnica(std::make_unique<Filtro>(registro));
    preencherPropriedades(registro);
    ui.widGrafico->update();
    if (!send.isEmpty()) atualizarFiltroHisto();
}

void CfrmHistograma::alteraIndex(int index) {
    if (index == ui.cmbFiltro->currentIndex())
        // The combo signals nothing for its own index: the filter is loaded
        // (and applied) all the same, as the panel expects.
        selecionaFiltro(ui.cmbFiltro->currentText());
    else
        ui.cmbFiltro->setCurrentIndex(index);
}

// Shows a filter's values without changing the filter. The handlers are silenced, since otherwise
// the first control set would write back and apply values while the others still show the previous
// filter.
void CfrmHistograma::preencherPropriedades(const Filtro& f) {
    const bool antes = carregando;
    carregando = true;
    // A stored value outside the list is shown as the nearest entry and left alone in the filter:
    // a colorSpace of 7 shows entry 3, the last of four.
    ui.cmbInterType->setCurrentIndex(std::clamp(f.interpolationType, 0, ui.cmbInterType->count() - 1));
    ui.cmbColorSpace->setCurrentIndex(std::clamp(f.colorSpace, 0, ui.cmbColorSpace->count() - 1));
    ui.ckbShade->setChecked(f.shade != 0);
    // The filter stores the opposite of what the box says: ticked means disableGradientOpacity is
    // 0. checkPropriedades makes the same inversion on the way back.
    ui.ckbGradientOpacity->setChecked(f.disableGradientOpacity == 0);
    ui.ckbClamping->setChecked(f.clamping != 0);
    // Four of the values are fractions shown as hundredths. The specular power is shown as it is,
    // so sldPropriedades must not divide it either.
    const struct {
        QSlider* s;
        QLabel* l;
        double v;
    } valores[] = {{ui.sldAmbient, ui.lblAmbient, 100 * f.ambient},
                   {ui.sldDiffuse, ui.lblDiffuse, 100 * f.diffuse},
                   {ui.sldSpecular, ui.lblSpecular, 100 * f.specular},
                   {ui.sldSpecularPower, ui.lblSpecularPower, f.specularPower},
                   {ui.sldDistance, ui.lblDistance, 100 * f.scalarOpacityUnitDistance}};
    for (const auto& x : valores) {
        // Rounding matters because 100 * 0.29 is slightly below 29 in floating point, and a plain
        // cast would show 28.
        x.s->setValue(static_cast<int>(std::lround(x.v)));
        // The label reads the slider back, so both agree when the range limits the value: a power
        // of 150 is shown as 100 in both places.
        x.l->setText(QString::number(x.s->value()));
    }
    ui.txtDescricao->setPlainText(f.descricao);
    ui.txtTag->setText(f.tag);
    ui.sldProp->setValue(100);
    ui.lblProp->setText(QStringLiteral("100%"));
    carregando = antes;
}

void CfrmHistograma::adicionar() {
    if (carregando) return;
    const int i = ui.cmbAdd->currentIndex();
    ListaFiltros* lista = biblioteca(estudo());
    CVolume3d* v = vista();
    if (i < 0 || !lista || !v || i >= static_cast<int>(lista->size()) || !(*lista)[static_cast<std::size_t>(i)]) return;
    // A further copy goes to the view while the existing layers stay. With more than one layer,
    // mouse actions that add, delete or recolour points are refused, as they ask for a stack of
    // exactly one.
    v->acrescentarCopia(std::make_unique<Filtro>(*(*lista)[static_cast<std::size_t>(i)]));
    ui.widGrafico->update();
    atualizarFiltroHisto();
}

void CfrmHistograma::checkOrdem() {
    ui.widGrafico->update();
    atualizarFiltroHisto();
}

void CfrmHistograma::cancelar() {
    close();
}

// --- properties -----------------------------------------------------------------

void CfrmHistograma::comboPropriedades(QString) {
    if (carregando) return;
    Filtro* f = filtroEditado();
    // sender() is set only during a signal, so a direct call to this slot finds no combo and
    // returns without a change.
    auto* c = qobject_cast<QComboBox*>(sender());
    if (!f || !c) return;
    if (c->objectName() == QLatin1String("cmbInterType"))
        f->interpolationType = c->currentIndex();
    else if (c->objectName() == QLatin1String("cmbColorSpace"))
        f->colorSpace = c->currentIndex();
    atualizarFiltroHisto();
}

void CfrmHistograma::checkPropriedades() {
    if (carregando) return;
    Filtro* f = filtroEditado();
    auto* c = qobject_cast<QCheckBox*>(sender());
    if (!f || !c) return;
    const QString n = c->objectName();
    if (n == QLatin1String("ckbShade"))
        f->shade = c->isChecked() ? 1 : 0;
    else if (n == QLatin1String("ckbGradientOpacity"))
        f->disableGradientOpacity = c->isChecked() ? 0 : 1;
    else if (n == QLatin1String("ckbClamping"))
        f->clamping = c->isChecked() ? 1 : 0;
    atualizarFiltroHisto();
}

// Serves all six sliders. A property slider writes the filter, its label and the study's own
// setting, while sldProp rescales the opacity points; in both cases the whole stack is applied at
// the end.
void CfrmHistograma::sldPropriedades(int valor) {
    if (carregando) return;
    Filtro* f = filtroEditado();
    auto* s = qobject_cast<QSlider*>(sender());
    CVolumeCTR* e = estudo();
    if (!f || !s || !e) return;
    const QString n = s->objectName();
    const double centesimo = valor / 100.0;
    if (n == QLatin1String("sldProp")) {
        CVolume3d* v = vista();
        const Filtro* base = v ? v->filtroOriginal.get() : nullptr;
        if (base) {
            // Only the points the base copy describes: it is taken again
            // whenever the point count changes, so this is every point.
            const std::size_t k = std::min(f->scalarOpacity.size(), base->scalarOpacity.size());
            // Scaling from the base and not from the current points makes the slider reversible: a
            // base opacity of 0.4 gives 0.2 at 50 and exactly 0.4 again at 100, however often it
            // moved in between.
            for (std::size_t i = 0; i < k; ++i) f->scalarOpacity[i].y = centesimo * base->scalarOpacity[i].y;
        }
        ui.lblProp->setText(QString::number(valor) + QLatin1Char('%'));
        ui.widGrafico->update();
    } else if (n == QLatin1String("sldAmbient")) {
        f->ambient = centesimo;
        ui.lblAmbient->setText(QString::number(valor));
        e->setAmbiente(centesimo);
    } else if (n == QLatin1String("sldDiffuse")) {
        f->diffuse = centesimo;
        ui.lblDiffuse->setText(QString::number(valor));
        e->setDifuso(centesimo);
    } else if (n == QLatin1String("sldSpecular")) {
        f->specular = centesimo;
        ui.lblSpecular->setText(QString::number(valor));
        e->setEspecular(centesimo);
    } else if (n == QLatin1String("sldSpecularPower")) {
        f->specularPower = valor;
        ui.lblSpecularPower->setText(QString::number(valor));
        e->setPotenciaEspecular(valor);
    } else if (n == QLatin1String("sldDistance")) {
        f->scalarOpacityUnitDistance = centesimo;
        ui.lblDistance->setText(QString::number(valor));
        e->setDistanciaEscalar(centesimo);
    }
    atualizarFiltroHisto();
}

// --- applying -------------------------------------------------------------------

void CfrmHistograma::atualizarFiltroHisto() {
    // Cleared before anything else, so a zero timer still waiting finds nothing left to do once a
    // direct application has run.
    m_aplicacaoPendente = false;
    CVolumeCTR* e = estudo();
    CVolume3d* v = vista();
    if (!e || !v) return;
    ++m_aplicacoes;
    const bool cortes2d = ui.chkAplicar2d->isChecked();
    bool renderizarCortes = false;
    CCortesMPR* cortes = e->cortes;
    // Acts just when slice colouring is off and a palette is still set. After the first pass the
    // palette is 0, so the repeated applications of a drag do not redraw the slices.
    if (!cortes2d && cortes && cortes->axial && cortes->axial->paleta != 0) {
        // The filter's colours are taken off the slice views.
        cortes->axial->setPaleta(0);
        renderizarCortes = true;
    }
    const bool tres = ui.chkAplicar3d->isChecked();
    v->aplicarCamadas(false, tres, tres, cortes2d);
    // Coloured slice views rendered themselves; untouched ones need no frame.
    if (renderizarCortes) cortes->renderizarCortes();
}

void CfrmHistograma::agendarAplicacao() {
    // Joins bursts of mouse events into one application. The first call starts a zero timer, which
    // fires when control returns to the event loop; further calls before that find the flag set
    // and return, so three moves in a row cost one update.
    if (m_aplicacaoPendente) return;
    m_aplicacaoPendente = true;
    // With this window as the context object, Qt drops the call if the window is destroyed before
    // the timer fires.
    QTimer::singleShot(0, this, [this] {
        if (m_aplicacaoPendente) atualizarFiltroHisto();
    });
}

// --- saving ---------------------------------------------------------------------

bool CfrmHistograma::gravarFiltro(const QString& caminho) {
    CVolume3d* v = vista();
    if (!v) return false;
    // Description and tag are taken from their boxes at this point; no handler copies them into
    // the filter while they are typed.
    if (v->abrirFiltro(caminho, ui.txtDescricao->toPlainText(), ui.txtTag->text(), false)) return true;
    mostrarAviso(CInteracaoUsuario::Icone::Critico, textoIdioma(QStringLiteral("Não foi possível gravar o filtro:\n%1"),
                                                                QStringLiteral("The filter could not be saved:\n%1"))
                                                        .arg(Filtro::caminhoSaida(caminho)));
    return false;
}

// Saves under a path chosen by the user and makes that file the current filter. An empty path, as
// well as a failed write, returns before the view's path or the lists are touched.
void CfrmHistograma::novo() {
    CVolumeCTR* e = estudo();
    CVolume3d* v = vista();
    if (!e || !v) return;
    CInteracaoUsuario::PedidoArquivo pedido;
    pedido.pai = this;
    pedido.titulo = textoIdioma(QStringLiteral("Salvar Filtro"), QStringLiteral("Save Filter"));
    pedido.pasta = pastaFiltros();
    pedido.filtros = QStringList{textoIdioma(QStringLiteral("Filtros (*.f3d)"), QStringLiteral("Filters (*.f3d)"))};
    QString caminho = escolherArquivoSalvarUsuario(pedido);
    if (caminho.trimmed().isEmpty()) return;
    // An extension is added unless one of the two known ones is there: "Osso" becomes "Osso.f3d"
    // and "Osso.v2" becomes "Osso.v2.f3d", while "Osso.flt" stays as typed.
    if (!caminho.endsWith(QLatin1String(".f3d"), Qt::CaseInsensitive) &&
        !caminho.endsWith(QLatin1String(".flt"), Qt::CaseInsensitive))
        caminho += QStringLiteral(".f3d");
    if (!gravarFiltro(caminho)) return;
    // The new file is the filter shown: the lists select it, and its copy,
    // the edited filter as written, stays the stack.
    v->caminhoFiltro = Filtro::caminhoSaida(caminho);
    // The library is loaded before the lists are rebuilt, because preencherListas walks the
    // records in memory and would not find a new file by itself.
    if (e->dados) e->dados->iniciarFiltros();
    preencherListas();
}

// Writes over the file of the entry selected in the filter combo. The window closes after a
// successful save; a path outside the filter folder or a failed write leaves it open with the
// edits in place.
void CfrmHistograma::salvar() {
    CVolumeCTR* e = estudo();
    CVolume3d* v = vista();
    const int i = ui.cmbFiltro->currentIndex();
    if (!e || !v || i < 0) return;
    const QString caminho = ui.cmbFiltro->itemData(i).toString();
    if (!dentroDaPasta(caminho, pastaFiltros())) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("O filtro não está na pasta de filtros e não foi gravado:\n%1"),
                                 QStringLiteral("The filter is not in the filter folder and was not saved:\n%1"))
                         .arg(caminho));
        return;
    }
    if (!gravarFiltro(caminho)) return;
    v->caminhoFiltro = Filtro::caminhoSaida(caminho);
    if (e->dados) e->dados->iniciarFiltros();
    preencherListas();
    close();
}

// --- histogram and geometry -----------------------------------------------------

void CfrmHistograma::calcularHistograma() {
    CVolumeCTR* e = estudo();
    vtkImageData* imagem = e ? e->imagemAtual() : nullptr;
    const HistogramaVolume3d h = calcularHistogramaVolume3d(imagem);
    histograma = h.bins;
    histogramaMax = h.maximo;
    densidadeMin = h.densidadeMin;
    // A flat or missing image still gets a chart one unit wide.
    densidadeMax = h.densidadeMax > h.densidadeMin ? h.densidadeMax : h.densidadeMin + 1;
    binSpacing = h.binSpacing;
    larguraBin = h.largura;
    // Kept so that showEvent can tell whether the image now current is the one that was measured.
    m_imagemHistograma = imagem;
    m_versaoHistograma = imagem ? imagem->GetMTime() : 0;
}

// Works out the grid spacing and the pixels per unit. A chart 731 pixels wide over a range of 3655
// densities gives a scaleX of 0.2, so five densities share a pixel. It must run again after a
// change of range or size, or painting and hit tests would use old scales.
void CfrmHistograma::calcularGeometria() {
    const double w = ui.widGrafico->width();
    const double h = ui.widGrafico->height();
    gridX = w / 12;
    gridY = h / 5;
    scaleX = w / (densidadeMax - densidadeMin);
    scaleY = h;
    // Turns a pixel column into a fraction of the colour bar, as gradient stops need. The test
    // avoids a division by zero when the bar has no width.
    colourBarScale = ui.lblCores->width() > 0 ? 1.0 / ui.lblCores->width() : 1.0;
}

// Opacity grows upwards while pixels grow downwards, hence the subtraction from the height. In a
// chart 270 pixels high an opacity of 0.25 lands at 270 - 67.5, cut to row 202. A null point gives
// (0, 0).
QPoint CfrmHistograma::filterToPoint(const CFPoint* p) const {
    if (!p) return QPoint();
    const double h = ui.widGrafico->height();
    return QPoint(static_cast<int>((p->x - densidadeMin) * scaleX), static_cast<int>(h - p->y * scaleY));
}

// The inverse of filterToPoint, without limits: a pixel outside the chart gives a density or
// opacity outside its range, which callers have to check or clamp. The round trip is not exact, as
// row 202 of 270 comes back as about 0.252 and not 0.25.
CFPoint CfrmHistograma::pointToFilter(QPoint ponto) const {
    const double h = ui.widGrafico->height();
    CFPoint r;
    r.x = ponto.x() / scaleX + densidadeMin;
    r.y = (h - ponto.y()) / scaleY;
    return r;
}

void CfrmHistograma::showEvent(QShowEvent* e) {
    CVolumeCTR* est = estudo();
    vtkImageData* imagem = est ? est->imagemAtual() : nullptr;
    // With the same image, hiding and showing the window keeps the selection and the unsaved
    // edits, since reloading the lists would replace the stack.
    if (imagem != m_imagemHistograma.GetPointer()) {
        // Another study since the histogram was taken.
        calcularHistograma();
        calcularGeometria();
        preencherListas();
    }
    QMainWindow::showEvent(e);
}

void CfrmHistograma::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // The first resize carries an invalid old size of (-1, -1). Taken as a real size, it would add
    // 820 pixels to a window 819 wide.
    if (isActiveWindow() && e->oldSize().isValid()) {
        const int dx = e->size().width() - e->oldSize().width();
        const int dy = e->size().height() - e->oldSize().height();
        ui.tabWidget->resize(ui.tabWidget->width() + dx, ui.tabWidget->height() + dy);
        ui.widGrafico->resize(ui.widGrafico->width() + dx, ui.widGrafico->height() + dy);
        // The bar must keep the chart's left edge and width, because its colour stops are computed
        // from the chart's pixel columns.
        ui.lblCores->resize(ui.lblCores->width() + dx, ui.lblCores->height());
        ui.lblProp->move(ui.lblProp->x() + dx, ui.lblProp->y());
        ui.sldProp->setGeometry(ui.sldProp->x() + dx, ui.sldProp->y(), ui.sldProp->width(), ui.sldProp->height() + dy);
    }
    // Runs after the widgets have their new sizes, since it reads the widths and heights from
    // them.
    calcularGeometria();
}

// --- painting -------------------------------------------------------------------

bool CfrmHistograma::eventFilter(QObject* objeto, QEvent* evento) {
    // A widget may be painted only while it handles its paint event, so both drawings start here.
    // Returning true ends the event, and the widget's own painting does not follow.
    if (evento->type() == QEvent::Paint) {
        if (objeto == ui.widGrafico) {
            pintarGrafico();
            return true;
        }
        if (objeto == ui.tab) {
            pintarEixos();
            return true;
        }
    }
    return QMainWindow::eventFilter(objeto, evento);
}

// Draws grid, histogram and filter layers from back to front. It also leaves results behind: the
// centre mark that mousePressEvent tests against, and the style sheet of the colour bar.
void CfrmHistograma::pintarGrafico() {
    QPainter p(ui.widGrafico);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const int w = ui.widGrafico->width();
    const int h = ui.widGrafico->height();
    p.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i <= 12; ++i) {
        const int x = static_cast<int>(i * gridX);
        p.drawLine(x, 0, x, h);
    }
    for (int i = 0; i <= 5; ++i) p.drawLine(QLineF(0, i * gridY, w, i * gridY));

    // A maximum of 1 has a logarithm of 0, which would make topo zero and the bar heights below a
    // division by zero.
    if (histogramaMax > 1) {
        p.setPen(QPen(Qt::gray));
        // The factor leaves headroom: the fullest bin reaches 1 / 1.2 of the height, or 225 pixels
        // out of 270. The logarithm keeps small bins visible beside very large ones.
        const double topo = std::log(static_cast<double>(histogramaMax)) * 1.2;
        for (int i = 0; i < kBinsHistograma3d; ++i) {
            const double c = histograma[static_cast<std::size_t>(i)];
            // One voxel would give a bar of height zero, and an empty bin has no finite logarithm.
            if (c <= 1) continue;
            const int x = static_cast<int>(i * larguraBin * scaleX);
            const int y = static_cast<int>(h - std::log(c) * h / topo);
            p.drawLine(x, y, x, h);
        }
    }

    QString estilo = QStringLiteral("background-color: QLinearGradient( x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 white");
    CVolume3d* v = vista();
    if (v) {
        for (std::size_t k = 0; k < v->camadasFiltro.size(); ++k) {
            const Filtro* f = v->camadasFiltro[k];
            if (!f) continue;
            const std::size_t n = f->scalarOpacity.size();
            long somaX = 0, somaY = 0;
            for (std::size_t j = 0; j < n; ++j) {
                const CFPoint cp{f->scalarOpacity[j].x, f->scalarOpacity[j].y};
                const QPoint q = filterToPoint(&cp);
                if (j + 1 < n) {
                    const CFPoint prox{f->scalarOpacity[j + 1].x, f->scalarOpacity[j + 1].y};
                    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
                    p.drawLine(q, filterToPoint(&prox));
                }
                // Opacity points and colours are paired by index. A point beyond the end of the
                // colour list gets its line but no dot and no stop in the bar.
                if (j >= f->color.size()) continue;
                if (static_cast<int>(k) == filtroSelecionado && selecao.contains(static_cast<int>(j))) {
                    // Drawn before the coloured dot: 12 pixels of green under a dot of 8 leave a
                    // ring 2 pixels wide around a selected point.
                    p.setPen(QPen(Qt::green, 12, Qt::SolidLine, Qt::RoundCap));
                    p.drawPoint(q);
                }
                const PontoCor& c = f->color[j];
                const QColor cor =
                    QColor::fromRgbF(std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.b, 0.0, 1.0));
                p.setPen(QPen(cor, 8, Qt::SolidLine, Qt::RoundCap));
                p.drawPoint(q);
                somaX += q.x();
                somaY += q.y();
                // A stop outside [0, 1] would make the whole gradient invalid.
                estilo += QStringLiteral(", stop: %0 %1")
                              .arg(QString::number(std::clamp(q.x() * colourBarScale, 0.0, 1.0)), cor.name());
            }
            if (n == 0) continue;
            // The mark sits at the mean pixel position: points at columns 100, 200 and 600 put it
            // at 300. With several layers, the last one that has points sets the members that
            // mouse presses are compared with.
            marcaX = static_cast<int>(somaX / static_cast<long>(n));
            marcaY = static_cast<int>(somaY / static_cast<long>(n));
            p.setPen(QPen(Qt::green, 2));
            p.drawLine(marcaX, 0, marcaX, h);
            p.drawLine(0, marcaY, w, marcaY);
        }
    }
    // One bar for the whole stack, closed once.
    estilo += QStringLiteral(", stop: 1 white);");
    // Setting a style sheet restyles and repaints the bar, so it is skipped when the text is the
    // same as before.
    if (ui.lblCores->styleSheet() != estilo) ui.lblCores->setStyleSheet(estilo);
}

// The numbers stand outside the chart widget, so they are drawn on the tab that holds it, in the
// tab's coordinates.
void CfrmHistograma::pintarEixos() {
    QPainter p(ui.tab);
    const QRect g = ui.widGrafico->geometry();
    const int h = g.height();
    for (int i = 0; i <= 12; ++i) {
        // For a range from -1000 to 3000, the label at i = 3 is 4000 * 3 / 12 - 1000 = 0.
        const int valor = static_cast<int>((densidadeMax - densidadeMin) * i / 12 + static_cast<int>(densidadeMin));
        p.drawText(QPointF(g.x() + i * gridX - 12, g.y() + h + 10), QString::number(valor));
    }
    // The labels fall from 1 at the top to 0 at the bottom. Six significant digits hide floating
    // point noise, so i = 3 prints 0.4 and not 0.3999999999999999.
    for (int i = 0; i <= 5; ++i)
        p.drawText(QPointF(g.x() - 20, g.y() + i * gridY + 2), QString::number(1 - 0.2 * i, 'g', 6));
}

// --- mouse and keys -------------------------------------------------------------

void CfrmHistograma::mousePressEvent(QMouseEvent* e) {
    // pontoSelecionado holds a point's index, -1 for nothing or -2 for the centre mark. Code that
    // uses it as an index must therefore test for negative values first.
    filtroSelecionado = pontoSelecionado = -1;
    if (e->button() != Qt::LeftButton) {
        e->accept();
        return;
    }
    arrastando = true;
    // The press arrives in the window's coordinates, while points are placed in the chart's, so
    // the position goes through the screen.
    const QPoint pix = ui.widGrafico->mapFromGlobal(e->globalPos());
    const CFPoint ponteiro = pointToFilter(pix);
    ultimoX = ponteiro.x;
    ultimoY = ponteiro.y;
    CVolume3d* v = vista();
    if (!v) return;
    ListaFiltros* lista = biblioteca(estudo());
    // An empty selection belongs to no layer, whatever m_filtroSelecao still holds.
    const int filtroAnterior = selecao.isEmpty() ? -1 : m_filtroSelecao;
    for (std::size_t k = 0; k < v->camadasFiltro.size(); ++k) {
        Filtro* f = v->camadasFiltro[k];
        if (!f) continue;
        for (std::size_t j = 0; j < f->scalarOpacity.size(); ++j) {
            const CFPoint cp{f->scalarOpacity[j].x, f->scalarOpacity[j].y};
            const QPoint q = filterToPoint(&cp);
            // The test is strict, so a point can be grabbed from up to 9 pixels away on either
            // axis. The break leaves just the inner loop: where points of several layers overlap,
            // the last layer wins.
            if (std::abs(q.x() - pix.x()) < kRaioAgarre && std::abs(q.y() - pix.y()) < kRaioAgarre) {
                filtroSelecionado = static_cast<int>(k);
                pontoSelecionado = static_cast<int>(j);
                // For a layer that comes from the library, the press makes its present points the
                // new 100% of the opacity slider.
                if (lista && daBiblioteca(*lista, f->nome)) tomarBase(*f);
                break;
            }
        }
        if (pix.x() >= marcaX - kRaioAgarre && pix.x() < marcaX + kRaioAgarre &&
            std::abs(pix.y() - marcaY) < kRaioAgarre)
            pontoSelecionado = -2;
    }
    // A selection belongs to one filter: grabbing a point of another one
    // starts a new selection, so no index outlives its filter's points.
    if (filtroSelecionado >= 0 && filtroSelecionado != filtroAnterior) selecao.clear();
    const Qt::KeyboardModifiers mod = e->modifiers();
    // Adding and deleting points are limited to a stack of one layer; selecting and dragging work
    // with several.
    const bool umFiltro = v->camadasFiltro.size() == 1;
    if (pontoSelecionado < 0) {
        Filtro* f = umFiltro ? v->camadasFiltro.front() : nullptr;
        // A point is added only where the chart is: a press that reached
        // the window elsewhere would put it off the density range.
        if (f && (mod & Qt::ControlModifier) && ui.widGrafico->rect().contains(pix)) {
            const QColor cor = escolherCorUsuario(Qt::white, this);
            if (cor.isValid()) {
                PontoCor c;
                c.x = ponteiro.x;
                c.r = cor.redF();
                c.g = cor.greenF();
                c.b = cor.blueF();
                c.midpoint = 0;
                c.sharpness = 0;
                f->color.push_back(c);
                PontoOpacidade o;
                o.x = ponteiro.x;
                // The opacity is clamped, while the density needs no clamp because the press was
                // checked to be inside the chart. Both lists receive an entry at the same density
                // to keep their indices paired.
                o.y = std::clamp(ponteiro.y, 0.0, 1.0);
                o.midpoint = 0;
                o.sharpness = 0;
                f->scalarOpacity.push_back(o);
                f->ordenarPontos();
                // Indices moved with the sort; the scale starts again from
                // the points as they now are.
                selecao.clear();
                tomarBase(*f);
            }
            // The colour dialog can swallow the button's release. Without this reset the window
            // would go on treating mouse moves as a drag.
            arrastando = false;
        } else {
            selecao.clear();
        }
    } else {
        Filtro* f = v->camadasFiltro[static_cast<std::size_t>(filtroSelecionado)];
        const int j = pontoSelecionado;
        // Tested before Shift alone, since otherwise this combination would delete the point in a
        // stack of one layer instead of extending the selection.
        if ((mod & Qt::ShiftModifier) && (mod & Qt::ControlModifier)) {
            if (!selecao.contains(j)) selecao.append(j);
        } else if (umFiltro && (mod & Qt::ShiftModifier)) {
            // The lists may differ in length, so each erase has its own bounds test. The remaining
            // indices shift down by one, which is why the selection is dropped and the base taken
            // again afterwards.
            if (j < static_cast<int>(f->scalarOpacity.size())) f->scalarOpacity.erase(f->scalarOpacity.begin() + j);
            if (j < static_cast<int>(f->color.size())) f->color.erase(f->color.begin() + j);
            pontoSelecionado = filtroSelecionado = -1;
            selecao.clear();
            tomarBase(*f);
        } else if (mod & Qt::AltModifier) {
            // Selects the whole curve, so the drag that follows shifts all of its points together.
            selecao.clear();
            for (int i = 0; i < static_cast<int>(f->scalarOpacity.size()); ++i) selecao.append(i);
        } else if (selecao.size() < 2) {
            // Replaces a selection of none or one. A larger selection is kept, so that a plain
            // press can start dragging the group.
            selecao = {j};
        }
    }
    m_filtroSelecao = filtroSelecionado;
    ui.widGrafico->update();
    agendarAplicacao();
}

void CfrmHistograma::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    CVolume3d* v = vista();
    // A press may have ended on no point or deleted one, and the stack may have changed since, so
    // the indices are checked again before they are used.
    if (!arrastando || pontoSelecionado < 0 || selecao.isEmpty() || !v || filtroSelecionado < 0 ||
        filtroSelecionado >= static_cast<int>(v->camadasFiltro.size()))
        return;
    Filtro* f = v->camadasFiltro[static_cast<std::size_t>(filtroSelecionado)];
    if (!f) return;
    const int n = static_cast<int>(f->scalarOpacity.size());
    const int ps = pontoSelecionado;
    if (ps >= n) return;
    const CFPoint g = pointToFilter(ui.widGrafico->mapFromGlobal(e->globalPos()));
    // A point dragged alone stays between its neighbours, which keeps the densities in order. With
    // neighbours at 300 and 500, a pointer at 520 no longer moves the point sideways, though its
    // opacity still follows. For a group the limits are those of the whole range.
    double lo = densidadeMin, hi = densidadeMax;
    if (selecao.size() == 1) {
        if (ps > 0) lo = f->scalarOpacity[static_cast<std::size_t>(ps - 1)].x;
        if (ps + 1 < n) hi = f->scalarOpacity[static_cast<std::size_t>(ps + 1)].x;
    }
    const int modo = ui.cmbMovimento->currentIndex();
    const bool moverX = modo != 2 && g.x >= lo && g.x <= hi;
    for (int s : selecao) {
        if (s < 0 || s >= n) continue;
        PontoOpacidade& o = f->scalarOpacity[static_cast<std::size_t>(s)];
        // The grabbed point takes the pointer's value and the others move by the same step: a
        // pointer going from 0.50 to 0.55 lifts a point at 0.20 to 0.25. The clamp is applied to
        // each point separately.
        if (modo != 1) o.y = std::clamp(s == ps ? g.y : o.y + (g.y - ultimoY), 0.0, 1.0);
        if (moverX) {
            const double x = s == ps ? g.x : o.x + (g.x - ultimoX);
            o.x = x;
            // The colour entry moves along with its opacity point, so that the pair stays at one
            // density.
            if (s < static_cast<int>(f->color.size())) f->color[static_cast<std::size_t>(s)].x = x;
        }
    }
    // Updated after the loop, which still needs the previous position to work out the step.
    ultimoX = g.x;
    ultimoY = g.y;
    ui.widGrafico->update();
    agendarAplicacao();
}

void CfrmHistograma::mouseReleaseEvent(QMouseEvent* e) {
    arrastando = false;
    e->accept();
}

// Recolours a point. Qt delivers an ordinary press before the double click, so mousePressEvent has
// already set pontoSelecionado. The stack must hold exactly one layer, which is then the one the
// point belongs to.
void CfrmHistograma::mouseDoubleClickEvent(QMouseEvent* e) {
    e->accept();
    CVolume3d* v = vista();
    if (!v || pontoSelecionado < 0 || v->camadasFiltro.size() != 1) return;
    Filtro* f = v->camadasFiltro.front();
    if (!f || pontoSelecionado >= static_cast<int>(f->color.size())) return;
    PontoCor& c = f->color[static_cast<std::size_t>(pontoSelecionado)];
    const QColor inicial =
        QColor::fromRgbF(std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.b, 0.0, 1.0));
    // Ends the drag before the dialog opens, as the dialog may receive the release. Cancelling
    // returns an invalid colour and leaves the point as it was.
    arrastando = false;
    const QColor cor = escolherCorUsuario(inicial, this);
    if (!cor.isValid()) return;
    c.r = cor.red() / 255.0;
    c.g = cor.green() / 255.0;
    c.b = cor.blue() / 255.0;
    ui.widGrafico->update();
    agendarAplicacao();
}

// Keys that the focused control does not use end here and are not passed on to a parent widget.
void CfrmHistograma::keyPressEvent(QKeyEvent* e) {
    e->accept();
}
