/*
 * Builds the 2D filter form and keeps its sliders, text boxes and histogram in step with the
 * images of one target: 3 for the MPR slices, 4 for the panoramic, 8 for the cross-sections.
 * Values come in through carregaProps and atualizarWL, which block the sliders' signals so that
 * showing a value applies nothing. They go out through sldParametros while a slider moves and
 * through aplicar when it is released. The sliders are the shared state: the text boxes and the
 * histogram are refreshed from them, and edits made there return through them. The target must be
 * settled before values are loaded, since it decides which property is read.
 */
#include "filters/CfrmFiltro2d.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Traducao.h"
#include "app/ui/EscolhaCor.h"
#include "app/ui/FuncoesBotoes.h"
#include "filters/CHistograma2dWidget.h"
#include "filters/HistogramaImagem.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "portas/IEventListener.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CFatiaCTR.h"
#include "views/slices/PanControle.h"
#include "volume/CVolumeCTR.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vtkDataArray.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// The usual ranges of the window and level sliders. The window starts at 1, so a zero width cannot
// be chosen within them. ajusteFino narrows the ranges and comes back to these, while
// mostrarJanelaNivel and onHistogramaWindowLevelEdited may widen them.
constexpr int kJanelaMin = 1, kJanelaMax = 20000, kNivelMin = -10000, kNivelMax = 10000;

/// A decimal number typed with a point or a comma; false for anything else.
bool lerDecimal(const QString& texto, double& valor) {
    bool ok = false;
    QString t = texto.trimmed();
    // With the comma turned into a point, "12,5" and "12.5" both give 12.5. A grouped number such
    // as "1.234,5" becomes "1.234.5" and is refused.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    valor = v;
    return true;
}

// The parent owns the widget, so nothing created here is deleted by hand. The object name is more
// than a label: eventFilter, aplicar, btnTrocaJanela, btnAccordeonClick and setHLayout tell
// widgets apart by it, so renaming one changes behaviour.
template <class T>
T* criar(QWidget* pai, const char* nome) {
    auto* w = new T(pai);
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

/// Blocks the signals of several objects while alive.
class BloqueioSinais {
public:
    explicit BloqueioSinais(std::initializer_list<QObject*> objetos) {
        // blockSignals returns the earlier state, which is kept so that an object already blocked
        // by an outer scope is still blocked when this one ends.
        for (QObject* o : objetos) m_antes.push_back({o, o->blockSignals(true)});
    }
    ~BloqueioSinais() {
        // Restoring backwards matters if an object is listed twice: its second entry recorded
        // "blocked", its first the true earlier state, and the first has to be written last.
        for (auto it = m_antes.rbegin(); it != m_antes.rend(); ++it) it->first->blockSignals(it->second);
    }
    // A copy would restore the saved states a second time, possibly while another blocker is still
    // at work.
    BloqueioSinais(const BloqueioSinais&) = delete;
    BloqueioSinais& operator=(const BloqueioSinais&) = delete;

private:
    std::vector<std::pair<QObject*, bool>> m_antes;
};

/// A restorer of the arrow cursor for the life of an operation.
struct CursorEspera {
    // Qt keeps override cursors on a stack, so each set needs its restore. Tying the pair to an
    // object's life covers the early returns in aplicar too.
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

/// The panoramic controller's settings of target 4 (panoramic) or 8
/// (cross-sections); null for other targets or without a controller.
PanControle::Exibicao* exibicaoPan(CVolumeCTR* e, int t) {
    // The pointer leads into the controller's own settings: the caller may write through it but
    // does not own it. A result that is not null also proves that the study and its controller
    // exist.
    if (!e || !e->panControle) return nullptr;
    if (t == 4) return &e->panControle->pan;
    if (t == 8) return &e->panControle->cortes;
    return nullptr;
}

}  // namespace

// --- the form -------------------------------------------------------------------------

void FormFiltro2d::montar(QMainWindow* janela) {
    // Only builds widgets and gives them starting values. None of the panel's slots is connected
    // yet, so the setValue calls below apply nothing to an image.
    janela->setObjectName(QStringLiteral("frmFiltro2d"));
    janela->resize(373, 1005);
    janela->setWindowTitle(textoIdioma(QStringLiteral("Filtros 2D"), QStringLiteral("2D Filters")));
    auto* central = criar<QWidget>(janela, "centralwidget");
    janela->setCentralWidget(central);
    auto* hl = new QHBoxLayout(central);
    hl->setObjectName(QStringLiteral("horizontalLayout"));
    hl->setSpacing(0);
    hl->setContentsMargins(0, 0, 0, 0);
    // Holds the three sections. getJanelaProp hands out this widget rather than the window, so
    // visibility tests elsewhere have to look at it and not at the panel.
    widget_2 = criar<QWidget>(central, "widget_2");
    hl->addWidget(widget_2);
    auto* vl3 = new QVBoxLayout(widget_2);
    vl3->setObjectName(QStringLiteral("verticalLayout_3"));
    vl3->setSpacing(3);
    vl3->setContentsMargins(0, 0, 0, 0);

    // Section 1: presets.
    btnFiltros2 = criar<QPushButton>(widget_2, "btnFiltros2");
    btnFiltros2->setText(QStringLiteral("Presets"));
    vl3->addWidget(btnFiltros2);
    fmePreset2d = criar<QFrame>(widget_2, "fmePreset2d");
    fmePreset2d->setFrameShape(QFrame::StyledPanel);
    fmePreset2d->setFrameShadow(QFrame::Raised);
    vl3->addWidget(fmePreset2d);
    auto* vl2 = new QVBoxLayout(fmePreset2d);
    vl2->setObjectName(QStringLiteral("verticalLayout_2"));
    vl2->setSpacing(0);
    vl2->setContentsMargins(0, 0, 0, 0);
    tvwFiltros = criar<QTreeWidget>(fmePreset2d, "tvwFiltros");
    tvwFiltros->setColumnCount(1);
    tvwFiltros->setHeaderLabels({textoPtEnIdioma(QStringLiteral("Filtros||Filters"))});
    vl2->addWidget(tvwFiltros);
    const auto lista = [&](const char* rotulo, const char* texto, const char* nome) {
        auto* l = criar<QLabel>(fmePreset2d, rotulo);
        l->setText(textoPtEnIdioma(QString::fromUtf8(texto)));
        vl2->addWidget(l);
        auto* w = criar<QListWidget>(fmePreset2d, nome);
        vl2->addWidget(w);
        return w;
    };
    lstWindowLevel = lista("lblTituloWindowLevel", "Janela/Nível||Window/Level", "lstWindowLevel");
    lstSharpen = lista("lblTituloSharpen", "Sharpen", "lstSharpen");
    for (QListWidget* w : {lstWindowLevel, lstSharpen}) {
        w->setFixedHeight(62);
        w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    }
    lstBar = lista("lblTituloBar", "Filtro BAR||Blooming Artifact Reduction", "lstBar");
    lstBar->setMaximumHeight(58);
    for (QWidget* w : std::initializer_list<QWidget*>{tvwFiltros, lstWindowLevel, lstSharpen})
        w->setContextMenuPolicy(Qt::CustomContextMenu);
    frame = criar<QFrame>(fmePreset2d, "frame");
    frame->setMinimumHeight(32);
    frame->setMaximumHeight(37);
    auto* hlBar = new QHBoxLayout(frame);
    // Addresses of the form's members, in the same order as the names in the loop below. The two
    // lists must stay equal in length and order, or a button lands in the wrong member. The
    // caption comes from the name: btnF1_3 gives "BAR 3".
    QPushButton** botoesBar[] = {&btnF1_1, &btnF1_2, &btnF1_3, &btnF1_4, &btnF1_Off};
    int iBotao = 0;
    for (const char* n : {"btnF1_1", "btnF1_2", "btnF1_3", "btnF1_4", "btnF1_Off"}) {
        auto* b = criar<QPushButton>(frame, n);
        *botoesBar[iBotao++] = b;
        const QString s = QString::fromLatin1(n);
        b->setText(s.endsWith(QLatin1String("Off")) ? QStringLiteral("Off") : QStringLiteral("BAR ") + s.right(1));
        b->setFixedSize(57, 23);
        hlBar->addWidget(b);
    }
    vl2->addWidget(frame);

    // Section 2: the histogram.
    btnHistograma2d = criar<QPushButton>(widget_2, "btnHistograma2d");
    btnHistograma2d->setText(textoPtEnIdioma(QStringLiteral("Histograma 2D||2D Histogram")));
    vl3->addWidget(btnHistograma2d);
    fmeHistograma2d = criar<QFrame>(widget_2, "fmeHistograma2d");
    fmeHistograma2d->setFixedHeight(144);
    vl3->addWidget(fmeHistograma2d);
    // Left empty here: the constructor puts the histogram panel into it, once there is a study.
    verticalLayoutHistograma2d = new QVBoxLayout(fmeHistograma2d);
    verticalLayoutHistograma2d->setObjectName(QStringLiteral("verticalLayoutHistograma2d"));
    verticalLayoutHistograma2d->setSpacing(0);
    verticalLayoutHistograma2d->setContentsMargins(6, 6, 6, 6);

    // Section 3: advanced.
    btnAvancado2d = criar<QPushButton>(widget_2, "btnAvancado2d");
    btnAvancado2d->setText(textoPtEnIdioma(QString::fromUtf8("Avançado||Advanced")));
    vl3->addWidget(btnAvancado2d);
    fmeAvancado2d = criar<QFrame>(widget_2, "fmeAvancado2d");
    fmeAvancado2d->setMinimumHeight(432);
    vl3->addWidget(fmeAvancado2d);
    // setHLayout looks this box up by the name "widget" to learn its size, so the name has to
    // stay.
    auto* caixa = criar<QWidget>(fmeAvancado2d, "widget");
    caixa->setFixedSize(373, 430);
    auto* vl = new QVBoxLayout(caixa);
    vl->setObjectName(QStringLiteral("verticalLayout"));
    vl->setSpacing(0);
    vl->setContentsMargins(0, 0, 0, 0);
    vl3->addStretch(1);

    const auto grupo = [&](const char* nome, const char* titulo, int altura) {
        auto* g = criar<QGroupBox>(caixa, nome);
        g->setTitle(textoPtEnIdioma(QString::fromUtf8(titulo)));
        // A height of 0 leaves the group free, as for groupBox_5, which sets its own minimum and
        // maximum.
        if (altura > 0) g->setFixedHeight(altura);
        vl->addWidget(g);
        return g;
    };
    auto* g1 = grupo("groupBox", "", 37);
    auto* hlAlvo = new QHBoxLayout(g1);
    hlAlvo->setContentsMargins(4, 2, 4, 2);
    const auto botao = [&](QWidget* pai, QLayout* l, const char* nome, const char* texto) {
        auto* b = criar<QToolButton>(pai, nome);
        b->setText(textoPtEnIdioma(QString::fromUtf8(texto)));
        l->addWidget(b);
        return b;
    };
    btnToMPR = botao(g1, hlAlvo, "btnToMPR", "MPR");
    btnToPan = botao(g1, hlAlvo, "btnToPan", "Pan");
    btnToCortes = botao(g1, hlAlvo, "btnToCortes", "Cortes||Slices");
    btnAplicar = botao(g1, hlAlvo, "btnAplicar", "Aplicar||Apply");

    // A row of label, horizontal slider and text box in a group's grid.
    const auto linha = [](QGroupBox* g, QGridLayout* grade, int r, const char* rotulo, const char* texto,
                          const char* sld, const char* txt, int minimo, int maximo, int passo, QLineEdit*& caixaTexto) {
        auto* l = criar<QLabel>(g, rotulo);
        l->setText(textoPtEnIdioma(QString::fromUtf8(texto)));
        auto* s = criar<QSlider>(g, sld);
        s->setOrientation(Qt::Horizontal);
        // A new slider stands at 0, and setRange moves it up to the minimum when that is higher,
        // so the window slider starts at 1 while the level slider stays at 0.
        s->setRange(minimo, maximo);
        s->setTickInterval(passo);
        s->setPageStep(passo);
        // The box goes out through the reference parameter because the return value is already
        // taken by the slider. Each caller passes the form's own member for it.
        caixaTexto = criar<QLineEdit>(g, txt);
        caixaTexto->setMaximumWidth(60);
        grade->addWidget(l, r, 0);
        grade->addWidget(s, r, 1);
        grade->addWidget(caixaTexto, r, 2);
        return s;
    };
    const auto grade = [](QGroupBox* g) {
        auto* l = new QGridLayout(g);
        l->setContentsMargins(4, 2, 4, 2);
        l->setVerticalSpacing(1);
        return l;
    };
    auto* g2 = grupo("groupBox_2", "Todos||All", 45);
    sldPercentagem = linha(g2, grade(g2), 0, "label_19", "Valor (%):||Value (%):", "sldPercentagem", "txtPercentagem",
                           1, 200, 6, txtPercentagem);
    // The text is set by hand next to the value because alteraPercentagem, which normally writes
    // it, is not connected yet.
    sldPercentagem->setValue(100);
    txtPercentagem->setText(QStringLiteral("100"));

    auto* g5 = grupo("groupBox_5", "Brilho e Contraste||Brightness and Contrast", 0);
    g5->setMinimumHeight(65);
    g5->setMaximumHeight(85);
    auto* gr5 = grade(g5);
    sldWindow = linha(g5, gr5, 0, "label_17", "Janela:||Window:", "sldWindow", "txtWindow", kJanelaMin, kJanelaMax, 500,
                      txtWindow);
    sldLevel =
        linha(g5, gr5, 1, "label_18", "Nível:||Level:", "sldLevel", "txtLevel", kNivelMin, kNivelMax, 500, txtLevel);
    sldLevel->setValue(0);
    chkAjusteFino = criar<QCheckBox>(g5, "chkAjusteFino");
    chkAjusteFino->setText(textoPtEnIdioma(QStringLiteral("Ajuste fino||Fine tuning")));
    gr5->addWidget(chkAjusteFino, 2, 1);

    auto* g3 = grupo("groupBox_3", "Sharpen", 155);
    auto* gr3 = grade(g3);
    chkSharpenNovo = criar<QCheckBox>(g3, "chkSharpenNovo");
    chkSharpenNovo->setText(textoPtEnIdioma(QStringLiteral("Na fatia||On the slice")));
    chkSharpenAntigo = criar<QCheckBox>(g3, "chkSharpenAntigo");
    chkSharpenAntigo->setText(textoPtEnIdioma(QStringLiteral("Na tela||On screen")));
    chkMultiQUZ3D = criar<QCheckBox>(g3, "chkMultiQUZ3D");
    chkMultiQUZ3D->setText(QStringLiteral("Multi QUZ 3D"));
    gr3->addWidget(chkSharpenNovo, 0, 0);
    gr3->addWidget(chkSharpenAntigo, 0, 1);
    gr3->addWidget(chkMultiQUZ3D, 0, 2);
    sldAmount = linha(g3, gr3, 1, "label_8", "Sharpen:", "sldAmount", "txtAmount", 1, 100, 3, txtAmount);
    sldRadius = linha(g3, gr3, 2, "label_11", "Raio:||Radius:", "sldRadius", "txtRadius", 1, 100, 3, txtRadius);
    sldMultiQUZ = linha(g3, gr3, 3, "label_23", "Multi QUZ:", "sldMultiQUZ", "txtMultiQUZ", 0, 10, 1, txtMultiQUZ);
    sldMultiQUZ->setTickPosition(QSlider::TicksBelow);
    txtMultiQUZ->setText(QStringLiteral("0"));

    auto* g4 = grupo("groupBox_4", "Imagem||Image", 88);
    auto* gr4 = grade(g4);
    sldAmbiente =
        linha(g4, gr4, 0, "label_15", "Ambiente:||Ambient:", "sldAmbiente", "txtAmbiente", 1, 100, 3, txtAmbiente);
    sldDifuso = linha(g4, gr4, 1, "label_14", "Difuso:||Diffuse:", "sldDifuso", "txtDifuso", 1, 100, 3, txtDifuso);
    sldOpacidade =
        linha(g4, gr4, 2, "label_16", "Opacidade:||Opacity:", "sldOpacidade", "txtOpacidade", 1, 100, 3, txtOpacidade);

    auto* g6 = grupo("groupBox_6", "Espessura||Thickness", 47);
    auto* hl6 = new QHBoxLayout(g6);
    hl6->setContentsMargins(4, 2, 4, 2);
    const auto espessura = [&](const char* rotulo, const char* texto, const char* nome) {
        auto* l = criar<QLabel>(g6, rotulo);
        l->setText(textoPtEnIdioma(QString::fromLatin1(texto)));
        auto* t = criar<QLineEdit>(g6, nome);
        hl6->addWidget(l);
        hl6->addWidget(t);
        return t;
    };
    txtThickMpr = espessura("label_20", "MPR:", "txtThickMpr");
    txtThickPan = espessura("label_21", "Pan:", "txtThickPan");
    txtThickCortes = espessura("label_22", "Cortes:||Slices:", "txtThickCortes");

    auto* f2 = criar<QFrame>(caixa, "frame_2");
    f2->setFixedHeight(26);
    auto* hlF2 = new QHBoxLayout(f2);
    hlF2->setContentsMargins(4, 0, 4, 0);
    btnSalvar = botao(f2, hlF2, "btnSalvar", "Salvar||Save");
    btnSalvarComo = botao(f2, hlF2, "btnSalvarComo", "Salvar como...||Save as...");
    vl->addWidget(f2);

    // The heights above were laid out for a smaller system font: a group
    // grows to what its rows need, so that no row covers the next group or
    // loses its text (none ever shrinks).
    for (QGroupBox* g : caixa->findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A group fixed at 37 whose rows need 44 ends fixed at 44. One allowed 65 to 85 that needs
        // 70 ends with 70 to 85.
        const int precisa = g->minimumSizeHint().height();
        if (g->maximumHeight() < precisa) g->setMaximumHeight(precisa);
        if (g->minimumHeight() < precisa) g->setMinimumHeight(precisa);
    }
    // The box has a fixed height, so groups that grew would be squeezed or overlap unless it grows
    // too. The frame around it keeps the margin of 2 pixels it had at the start (432 against 430).
    const int altura = std::max(caixa->height(), vl->minimumSize().height());
    caixa->setFixedHeight(altura);
    fmeAvancado2d->setMinimumHeight(std::max(fmeAvancado2d->minimumHeight(), altura + 2));
}

// --- the panel --------------------------------------------------------------------------

CfrmFiltro2d::CfrmFiltro2d(QWidget* parent) : QMainWindow(parent), ui(new FormFiltro2d) {
    // Must come first: everything after it uses the pointers that montar fills in.
    ui->montar(this);
    CConfiguracaoGlobal* config = configuracaoGlobal();
    const bool recursosNovos = config->valor(QStringLiteral("RecursosNovos")) == QLatin1String("S");
    if (!recursosNovos) {
        ui->btnHistograma2d->hide();
        ui->fmeHistograma2d->hide();
    }
    setStyleSheet(QString());
    textoSemGrupo =
        config->traduzir(QStringLiteral("Sem Grupo"), QStringLiteral("ltr.semGrupo"), QStringLiteral("No groups"));
    textoGrupo = config->traduzir(QStringLiteral("Grupo:"), QStringLiteral("ltr.Grupo"), QStringLiteral("Group:"));
    CVolumeCTR* e = estudo();
    if (!e) {
        // Without a study the panel stays inert.
        config->traduzirTela(this);
        // On this path no slot is connected and no histogram is created, so methods that can run
        // later test histograma and the study before using them.
        return;
    }
    // The MPR is the default target. With the panoramic visible, the mode of its slices is taken
    // over when it is 3, 4 or 8, and any other mode counts as 4.
    janelaAlvo = 3;
    if (panVisivel() && e->fatCTR) {
        const int modo = e->fatCTR->modoExibicao;
        janelaAlvo = (modo == 4 || modo == 8 || modo == 3) ? modo : 4;
    }
    carregaProps();
    // The radius slider was built with a maximum of 100, so the load just above cuts a radius of
    // 250 to 100. The wider range takes effect for the second carregaProps at the end of the
    // constructor, which then shows 250.
    ui->sldRadius->setMaximum(300);

    for (QSlider* s : {ui->sldAmount, ui->sldRadius, ui->sldMultiQUZ, ui->sldAmbiente, ui->sldDifuso, ui->sldOpacidade,
                       ui->sldWindow, ui->sldLevel})
        connect(s, &QSlider::valueChanged, this, qOverload<int>(&CfrmFiltro2d::sldParametros));
    // sldMultiQUZ is left out because its release goes to setMultiQUZ, connected further down,
    // instead of to aplicar.
    for (QSlider* s :
         {ui->sldAmount, ui->sldRadius, ui->sldAmbiente, ui->sldDifuso, ui->sldOpacidade, ui->sldWindow, ui->sldLevel})
        connect(s, &QSlider::sliderReleased, this, &CfrmFiltro2d::sldSolto);
    connect(ui->btnAplicar, &QToolButton::clicked, this, &CfrmFiltro2d::aplicar);
    connect(ui->sldPercentagem, &QSlider::valueChanged, this, &CfrmFiltro2d::alteraPercentagem);
    connect(ui->sldPercentagem, &QSlider::sliderReleased, this, &CfrmFiltro2d::soltaPercentagem);
    // The check boxes are connected through clicked, which setChecked does not emit. Code can
    // therefore set a mark without running the slot behind it.
    connect(ui->chkAjusteFino, &QCheckBox::clicked, this, &CfrmFiltro2d::ajusteFino);
    for (QToolButton* b : {ui->btnToMPR, ui->btnToPan, ui->btnToCortes})
        connect(b, &QToolButton::clicked, this, &CfrmFiltro2d::btnTrocaJanela);
    connect(ui->btnFiltros2, &QPushButton::clicked, this, &CfrmFiltro2d::btnAccordeonClick);
    connect(ui->btnAvancado2d, &QPushButton::clicked, this, &CfrmFiltro2d::btnAccordeonClick);
    if (recursosNovos) connect(ui->btnHistograma2d, &QPushButton::clicked, this, &CfrmFiltro2d::btnAccordeonClick);
    // These boxes hand Return to eventFilter. txtThickMpr is not among them: aplicar reads it when
    // it is started by btnAplicar.
    for (QLineEdit* t :
         {ui->txtAmbiente, ui->txtDifuso, ui->txtOpacidade, ui->txtWindow, ui->txtLevel, ui->txtAmount, ui->txtRadius})
        t->installEventFilter(this);
    config->traduzirTela(this);

    connect(ui->tvwFiltros, &QTreeWidget::itemClicked, this, &CfrmFiltro2d::selecionaFiltro);
    for (QListWidget* l : {ui->lstWindowLevel, ui->lstSharpen, ui->lstBar})
        connect(l, &QListWidget::itemClicked, this, &CfrmFiltro2d::lstPresetClick);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->tvwFiltros, ui->lstWindowLevel, ui->lstSharpen})
        connect(w, &QWidget::customContextMenuRequested, this, &CfrmFiltro2d::contextMenuFiltros);
    for (QPushButton* b : {ui->btnF1_1, ui->btnF1_2, ui->btnF1_3, ui->btnF1_4, ui->btnF1_Off})
        connect(b, &QPushButton::clicked, this, &CfrmFiltro2d::btnFiltroEspecialClick);
    connect(ui->btnSalvar, &QToolButton::clicked, this, [this] { salvar(); });
    connect(ui->btnSalvarComo, &QToolButton::clicked, this, [this] { salvarComo(); });
    connect(ui->chkSharpenAntigo, &QCheckBox::clicked, this, &CfrmFiltro2d::setSharpenAntigo);
    connect(ui->chkSharpenNovo, &QCheckBox::clicked, this, &CfrmFiltro2d::setSharpenNovo);
    connect(ui->chkMultiQUZ3D, &QCheckBox::clicked, this, [this] { setMultiQUZ(); });
    connect(ui->sldMultiQUZ, &QSlider::sliderReleased, this, &CfrmFiltro2d::setMultiQUZ);
    preencherArvore(false);
    preencherListas();
    // A panel that opens on the panoramic stores SharpenAntigo as "S" and marks the check boxes to
    // match. btnTrocaJanela takes the same steps when the user changes to the panoramic later.
    const bool forcado = panVisivel() && janelaAlvo == 4;
    if (forcado) configuracaoGlobal()->gravarValor(QStringLiteral("SharpenAntigo"), QStringLiteral("S"), true);
    marcarNitidez(modoTela(), forcado);
    if (forcado) ui->chkSharpenAntigo->setEnabled(true);

    // Leaves the presets as the open section. The frames have to be hidden before
    // estilizarCabecalhos, which styles each header by whether its section is open.
    ui->frame->hide();
    ui->fmeHistograma2d->hide();
    ui->fmeAvancado2d->hide();
    estilizarCabecalhos();

    histograma = new CHistograma2dWidget(this);
    histograma->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    ui->verticalLayoutHistograma2d->addWidget(histograma);
    connect(histograma, &CHistograma2dWidget::windowLevelEdited, this, &CfrmFiltro2d::onHistogramaWindowLevelEdited);
    histograma->setLimits(ui->sldWindow->minimum(), ui->sldWindow->maximum(), ui->sldLevel->minimum(),
                          ui->sldLevel->maximum());
    // By the histogram's contract the first call also fixes what its Reset returns to, so the
    // sliders must already hold the target's values. The carregaProps call above saw to that.
    histograma->setWindowLevel(ui->sldWindow->value(), ui->sldLevel->value());
    // Forced, because the histogram section was hidden a few lines up and an unforced call would
    // return without counting.
    calcularHistograma(true);
    carregaProps();
}

CfrmFiltro2d::~CfrmFiltro2d() {
    // A level still on its way finds no panel to come back to.
    soltarPedidoNivel();
    // Frees the record of pointers. The widgets themselves are children of the window and are
    // destroyed later by the base class.
    delete ui;
}

CVolumeCTR* CfrmFiltro2d::estudo() const {
    // Asked for anew on each call instead of being kept, so a change of study is seen at once. The
    // result may be null, and callers have to test it.
    return configuracaoGlobal()->volumeAtual;
}

bool CfrmFiltro2d::panVisivel() const {
    CVolumeCTR* e = estudo();
    // True implies that there is a study. btnTrocaJanela relies on this when it uses e after
    // testing only panVisivel.
    return e && e->listener && e->listener->isPanVisible();
}

int CfrmFiltro2d::alvoEfetivo() const {
    CVolumeCTR* e = estudo();
    // A mode of 4 or 8 in the panoramic's slices wins over the panel's own choice: with janelaAlvo
    // at 3 and the mode at 8 the answer is 8. For other modes, or without those slices, janelaAlvo
    // decides.
    if (e && e->fatCTR && (e->fatCTR->modoExibicao == 4 || e->fatCTR->modoExibicao == 8))
        return e->fatCTR->modoExibicao;
    return janelaAlvo;
}

void CfrmFiltro2d::cancelar() {
    close();
}

void CfrmFiltro2d::copiarParaTextos() {
    const QList<QPair<QSlider*, QLineEdit*>> pares = {
        {ui->sldWindow, ui->txtWindow},       {ui->sldLevel, ui->txtLevel},       {ui->sldAmount, ui->txtAmount},
        {ui->sldMultiQUZ, ui->txtMultiQUZ},   {ui->sldAmbiente, ui->txtAmbiente}, {ui->sldDifuso, ui->txtDifuso},
        {ui->sldOpacidade, ui->txtOpacidade},
    };
    for (const auto& p : pares) {
        // The boxes are blocked so that writing the slider's value into them is not reported as an
        // edit.
        const QSignalBlocker b(p.second);
        p.second->setText(QString::number(p.first->value()));
    }
    const QSignalBlocker b(ui->txtRadius);
    // The radius slider counts in hundredths: 150 is shown as 1.5. It is handled apart from the
    // other boxes because those show the slider's value unchanged.
    ui->txtRadius->setText(comSeparadorDecimal(QString::number(ui->sldRadius->value() / 100.0, 'g', 6)));
}

void CfrmFiltro2d::carregaProps() {
    // The three captions are reset first, so that the star added below marks one target and a
    // former one loses its star.
    ui->btnToCortes->setText(textoIdioma(QStringLiteral("Cortes"), QStringLiteral("Slices")));
    ui->btnToMPR->setText(QStringLiteral("MPR"));
    ui->btnToPan->setText(QStringLiteral("Pan"));
    CVolumeCTR* e = estudo();
    if (!e) return;
    const int t = alvoEfetivo();
    CCortesMPR* cortes = e->cortes;
    CCorte2d* axial = cortes ? cortes->axial : nullptr;
    // The sliders' present values serve as fallback: when the target offers no source, sharpness
    // and radius stay as they are.
    int amount = ui->sldAmount->value();
    int radius = ui->sldRadius->value();
    vtkImageProperty* p = nullptr;
    if (e->fatCTR && (t == 4 || t == 8)) {
        const CFatias& f = t == 8 ? e->fatCTR->cortes : e->fatCTR->panoramica;
        amount = f.nitidezAtiva();
        radius = static_cast<int>(f.valorFiltro());
        p = f.getPropriedadeImagem();
    } else if (t == 3 && axial) {
        amount = axial->nitidez;
        radius = static_cast<int>(axial->raio);
    }
    // The controller's settings come after the slices' own and replace them, property included.
    // The order of these blocks is the order of precedence.
    PanControle::Exibicao* exPan = exibicaoPan(e, t);
    if (exPan) {
        amount = exPan->nitidez;
        radius = static_cast<int>(exPan->raio);
        p = exPan->propriedade;
    }
    if (t == 3 && axial) p = axial->propriedadeImagem();

    if (t == 3) ui->btnToMPR->setText(QStringLiteral("* MPR *"));
    if (t == 4) ui->btnToPan->setText(QStringLiteral("* Pan *"));
    if (t == 8) ui->btnToCortes->setText(textoIdioma(QStringLiteral(" * Cortes *"), QStringLiteral(" * Slices *")));

    {
        // Without the block each setValue would run sldParametros, which writes to the very
        // property being read, with the sliders not yet loaded still holding old values.
        const BloqueioSinais bloqueio{ui->sldAmount, ui->sldRadius,    ui->sldMultiQUZ, ui->sldAmbiente,
                                      ui->sldDifuso, ui->sldOpacidade, ui->sldWindow,   ui->sldLevel};
        ui->sldAmount->setValue(amount);
        ui->sldRadius->setValue(radius);
        if (p) {
            // The property holds fractions and the sliders whole per cents, so 0.25 becomes 25.
            // The sliders start at 1, so a value of 0 is shown as 1.
            ui->sldAmbiente->setValue(static_cast<int>(p->GetAmbient() * 100));
            ui->sldOpacidade->setValue(static_cast<int>(p->GetOpacity() * 100));
            ui->sldDifuso->setValue(static_cast<int>(p->GetDiffuse() * 100));
            ui->sldLevel->setValue(static_cast<int>(p->GetColorLevel()));
            ui->sldWindow->setValue(static_cast<int>(p->GetColorWindow()));
        }
        // Set after the property's values on purpose: where the controller has a record, its
        // window and level are the ones to show.
        if (exPan) {
            ui->sldWindow->setValue(static_cast<int>(exPan->janela));
            ui->sldLevel->setValue(static_cast<int>(exPan->nivel));
        }
    }
    copiarParaTextos();
    if (axial && axial->mapper) {
        const QSignalBlocker b(ui->txtThickMpr);
        ui->txtThickMpr->setText(comSeparadorDecimal(QString::number(axial->mapper->GetSlabThickness(), 'g', 6)));
    }
}

void CfrmFiltro2d::nitidezMpr(int amount, double radius) {
    CCortesMPR* cortes = estudo() ? estudo()->cortes : nullptr;
    if (!cortes) return;
    for (CCorte2d* v : {cortes->axial, cortes->sagital, cortes->coronal}) {
        if (!v) continue;
        v->setNitidezAtiva(1);
        v->setNitidez(amount, radius);
    }
}

void CfrmFiltro2d::aplicarPropriedade(vtkImageProperty* p, bool janelaMinima) const {
    // Null is allowed, so callers can pass on a target for which no property was found.
    if (!p) return;
    p->SetColorLevel(ui->sldLevel->value());
    // aplicar asks for the floor of 1. sldParametros does without it because it has already raised
    // a window slider that moved below 1.
    p->SetColorWindow(janelaMinima ? std::max(1, ui->sldWindow->value()) : ui->sldWindow->value());
    p->SetAmbient(ui->sldAmbiente->value() / 100.0);
    p->SetDiffuse(ui->sldDifuso->value() / 100.0);
    p->SetOpacity(ui->sldOpacidade->value() / 100.0);
}

void CfrmFiltro2d::definirPan(PanControle::Exibicao* ex, int amount, double radius) const {
    // Only updates the record. The panoramic is drawn again by renderizarPan, which aplicar calls
    // after this.
    ex->nitidez = amount;
    ex->raio = radius;
    ex->janela = ui->sldWindow->value();
    ex->nivel = ui->sldLevel->value();
}

void CfrmFiltro2d::sldParametros(int) {
    // One slot serves several sliders, so the sender tells which one moved. Without a slider as
    // sender the boxes and the histogram are not refreshed, but the values below are still
    // applied.
    auto* s = qobject_cast<QSlider*>(sender());
    if (s) {
        // Possible under fine tuning: a window of 400 gives the range -600 to 1400. The signal is
        // blocked so that the correction does not enter this slot again.
        if (s == ui->sldWindow && s->value() < 1) {
            const QSignalBlocker b(s);
            s->setValue(1);
        }
        copiarParaTextos();
        if ((s == ui->sldWindow || s == ui->sldLevel) && histograma)
            histograma->setWindowLevel(ui->sldWindow->value(), ui->sldLevel->value());
    }
    CVolumeCTR* e = estudo();
    if (!e) return;
    CCortesMPR* cortes = e->cortes;
    CCorte2d* axial = cortes ? cortes->axial : nullptr;
    // The slice sharpen is in force only outside the screen mode.
    if (s == ui->sldMultiQUZ && cortes && !modoTela())
        for (CCorte2d* v : {cortes->axial, cortes->sagital, cortes->coronal})
            if (v) v->setNivelNitidez(ui->sldMultiQUZ->value());
    const int t = alvoEfetivo();
    const int amount = ui->sldAmount->value();
    // Passed on in slider units, 150 where the text box shows 1.5. carregaProps reads it back on
    // the same scale.
    const double radius = ui->sldRadius->value();
    vtkImageProperty* p = nullptr;
    const bool pan = panVisivel();
    if (pan) {
        if (e->fatCTR && t == 4) p = e->fatCTR->panoramica.getPropriedadeImagem();
        if (e->fatCTR && t == 8) p = e->fatCTR->cortes.getPropriedadeImagem();
        if (t == 3 && axial) p = axial->propriedadeImagem();
    } else if (axial) {
        p = axial->propriedadeImagem();
    }
    // With the panoramic visible the target decides who gets the sharpness. Without it the three
    // slice views get it whatever the target is.
    if (pan) {
        if (e->fatCTR && (t == 4 || t == 8)) {
            CFatias& f = t == 8 ? e->fatCTR->cortes : e->fatCTR->panoramica;
            f.setNitidezAtiva(1);
            f.setNitidez(amount, radius);
        } else if (e->fatCTR && t == 3) {
            nitidezMpr(amount, radius);
        }
    } else {
        nitidezMpr(amount, radius);
    }
    aplicarPropriedade(p, false);
    if (PanControle::Exibicao* ex = pan ? exibicaoPan(e, t) : nullptr) {
        // While a slider moves, the controller's record is kept up to date but renderizarPan is
        // not called. That step waits for aplicar, when the slider is released.
        definirPan(ex, amount, radius);
        ex->propriedade->SetDiffuse(ui->sldDifuso->value() / 100.0);
    }
    if (cortes) cortes->renderizarCortes();
}

void CfrmFiltro2d::sldSolto() {
    aplicar();
}

void CfrmFiltro2d::aplicar() {
    const CursorEspera cursor;
    // When sldSolto calls this method, sender() is still the slider, so the thickness is left
    // alone. It counts as the button both for a real click and for the click() made by
    // eventFilter.
    const bool doBotao = sender() && sender()->objectName() == QLatin1String("btnAplicar");
    CVolumeCTR* e = estudo();
    if (!e) return;
    CCortesMPR* cortes = e->cortes;
    const int amount = ui->sldAmount->value();
    const double radius = ui->sldRadius->value();
    const int t = alvoEfetivo();
    vtkImageProperty* p = nullptr;
    // Fills p through the reference capture, so the property step after the branches treats the
    // MPR like the other targets.
    const auto casoMpr = [&] {
        nitidezMpr(amount, radius);
        if (cortes && cortes->axial) p = cortes->axial->propriedadeImagem();
    };
    if (panVisivel()) {
        if (e->fatCTR) {
            if (t == 4 || t == 8) {
                CFatias& f = t == 8 ? e->fatCTR->cortes : e->fatCTR->panoramica;
                f.setNitidezAtiva(1);
                f.setNitidez(amount, radius);
                p = f.getPropriedadeImagem();
            } else if (t == 3) {
                casoMpr();
            }
        }
    } else if (cortes) {
        casoMpr();
    }
    aplicarPropriedade(p, true);

    // The second (fused) volume: a coloured or shown second image keeps its
    // own fixed window; otherwise it follows the first with the
    // complementary opacity.
    if (cortes && cortes->propriedade2) {
        vtkImageProperty* p2 = cortes->propriedade2;
        // One slice view is enough: the second image counts as shown if it is visible there with
        // an opacity above 0.
        bool mostrado = false;
        for (CCorte2d* v : {cortes->axial, cortes->sagital, cortes->coronal})
            if (v && v->imagem2 && v->imagem2->GetVisibility() && v->imagem2->GetProperty() &&
                v->imagem2->GetProperty()->GetOpacity() > 0)
                mostrado = true;
        if (p2->GetLookupTable() || mostrado) {
            // A width of 255 around 127.5 spans exactly 0 to 255, independent of the sliders.
            p2->SetColorWindow(255);
            p2->SetColorLevel(127.5);
            if (p2->GetLookupTable()) p2->SetOpacity(0.75);
            p2->Modified();
        } else {
            p2->SetColorLevel(ui->sldLevel->value());
            p2->SetColorWindow(std::max(1, ui->sldWindow->value()));
            p2->SetAmbient(ui->sldAmbiente->value() / 100.0);
            p2->SetDiffuse(ui->sldDifuso->value() / 100.0);
            // The two opacities add up to 1: with the slider at 70 the first volume gets 0.7 and
            // the second 0.3.
            p2->SetOpacity(1 - ui->sldOpacidade->value() / 100.0);
        }
    }

    // The text is parsed only after the button test. If it is not a number the thickness stays as
    // it was, and the rest of the work is done all the same.
    double mm = 0;
    // A slab cannot be thinner than nothing: a negative thickness is refused.
    if (doBotao && cortes && lerDecimal(ui->txtThickMpr->text(), mm) && mm >= 0) {
        cortes->setEspessura(mm, 3);
        cortes->setEspessura(mm, 2);
        cortes->setEspessura(mm, 1);
        espessuraNosPaineis(mm);
    }
    // Not tied to panVisivel, unlike in sldParametros. A record here implies that e->panControle
    // is not null, so it can be drawn without another test.
    if (PanControle::Exibicao* ex = exibicaoPan(e, t)) {
        definirPan(ex, amount, radius);
        renderizarPan(e->panControle);
    }
    if (cortes) cortes->renderizarCortes();
}

void CfrmFiltro2d::espessuraNosPaineis(double mm) {
    CVolumeCTR* e = estudo();
    CCortesMPR* cortes = e ? e->cortes : nullptr;
    if (!cortes) return;
    for (CFormBuilder* fb : e->formBuilders) {
        // A form builder is matched to a slice view by the render window they share. Those without
        // a thickness box, or with a window of their own, are passed over.
        if (!fb || !fb->spnThickness) continue;
        for (CCorte2d* v : {cortes->axial, cortes->sagital, cortes->coronal})
            if (v && v->janela && static_cast<vtkRenderWindow*>(fb->renderWindow()) == v->janela.Get()) {
                // The thickness has already been applied by setEspessura. The block keeps the spin
                // box from reporting it as a new edit.
                const QSignalBlocker b(fb->spnThickness);
                fb->spnThickness->setValue(mm);
            }
    }
}

void CfrmFiltro2d::alteraPercentagem(int valor) {
    {
        const QSignalBlocker b(ui->txtPercentagem);
        // Written before the preset is looked up, so the box follows the slider even when no
        // preset is selected.
        ui->txtPercentagem->setText(QString::number(valor));
    }
    const CFiltroPreset* p = presetDoItem(ui->tvwFiltros->currentItem());
    if (!p) return;
    {
        // Blocked so that the images do not follow while the percentage moves. They are updated on
        // release, by soltaPercentagem.
        const QSignalBlocker bw(ui->sldWindow);
        const QSignalBlocker bl(ui->sldLevel);
        // Truncated toward zero, as the sliders hold whole values.
        const auto escalar = [&](const ParametrosImagem2d& bloco) {
            // At 85 per cent a window of 350 gives 297.5 and is set to 297; at 50 per cent a level
            // of -45 gives -22.5 and is set to -22. Dividing by 100.0 keeps the fraction that
            // integer division would drop.
            ui->sldWindow->setValue(static_cast<int>(valor / 100.0 * bloco.window));
            ui->sldLevel->setValue(static_cast<int>(valor / 100.0 * bloco.level));
        };
        if (janelaAlvo == 3) escalar(p->mpr2d);
        CVolumeCTR* e = estudo();
        if (e && panVisivel() && e->fatCTR) {
            // Runs after the MPR case, so with the panoramic visible the block of target 4 or 8
            // overwrites what the MPR block may have set.
            const int t = alvoEfetivo();
            if (t == 4) escalar(p->pan2d);
            if (t == 8) escalar(p->cortes2d);
        }
    }
    copiarParaTextos();
}

const CFiltroPreset* CfrmFiltro2d::presetDoItem(const QTreeWidgetItem* item) const {
    if (!item) return nullptr;
    bool ok = false;
    // The item carries its position in presets under StatusTipRole. An item without a number
    // there, or with one outside the list, yields null. The pointer returned leads into presets
    // and must not be kept across a change of that list.
    const int i = item->data(0, Qt::StatusTipRole).toInt(&ok);
    if (!ok || i < 0 || i >= presets.size()) return nullptr;
    return &presets.at(i);
}

void CfrmFiltro2d::setFundo() {
    const QColor cor = escolherCorUsuario(Qt::black, this);
    if (!cor.isValid()) return;
    CVolumeCTR* e = estudo();
    if (e && e->cortes) e->cortes->setCorFundo(cor.red(), cor.green(), cor.blue());
}

void CfrmFiltro2d::setHLayout() {
    QWidget* central = centralWidget();
    auto* caixa = ui->fmeAvancado2d ? ui->fmeAvancado2d->findChild<QWidget*>(QStringLiteral("widget")) : nullptr;
    if (!central || !central->layout() || !caixa) return;
    // Room for two columns plus 20 pixels: a box 373 wide gives 766.
    const QSize tamanho(2 * caixa->width() + 20, caixa->height());
    auto* lado = new QWidget(central);
    lado->setObjectName(QStringLiteral("gradeLadoALado"));
    auto* grade = new QGridLayout(lado);
    // Adding a widget to this grid takes it out of widget_2. The histogram's button and frame are
    // not moved, so they disappear with widget_2 when it is hidden below.
    grade->addWidget(ui->btnFiltros2, 0, 0);
    grade->addWidget(ui->fmePreset2d, 1, 0);
    grade->addWidget(ui->btnAvancado2d, 0, 1);
    grade->addWidget(ui->fmeAvancado2d, 1, 1);
    central->layout()->addWidget(lado);
    ui->widget_2->hide();
    const QPoint onde = pos();
    resize(tamanho);
    move(onde);
}

void CfrmFiltro2d::soltaPercentagem() {
    // alteraPercentagem only moved the sliders with their signals blocked. This is the point where
    // the scaled values reach the images.
    aplicar();
    CVolumeCTR* e = estudo();
    if (!e || !panVisivel() || !e->fatCTR) return;
    const int t = alvoEfetivo();
    vtkImageProperty* p = nullptr;
    if (t == 4) p = e->fatCTR->panoramica.getPropriedadeImagem();
    if (t == 8) p = e->fatCTR->cortes.getPropriedadeImagem();
    if (t == 3 && e->cortes && e->cortes->axial) p = e->cortes->axial->propriedadeImagem();
    if (p) {
        p->SetColorWindow(ui->sldWindow->value());
        p->SetColorLevel(ui->sldLevel->value());
    }
    if (PanControle::Exibicao* ex = exibicaoPan(e, t)) {
        ex->janela = ui->sldWindow->value();
        ex->nivel = ui->sldLevel->value();
    }
    if (e->cortes && e->cortes->axial) e->cortes->axial->renderizar();
}

void CfrmFiltro2d::ajusteFino() {
    if (ui->chkAjusteFino->isChecked()) {
        const int w = ui->sldWindow->value();
        const int l = ui->sldLevel->value();
        // The range is centred on the present value, so the value itself does not move: a level of
        // 40 gets -960 to 1040. The same slider length then covers 2000 units instead of 20000.
        ui->sldWindow->setRange(w - 1000, w + 1000);
        ui->sldLevel->setRange(l - 1000, l + 1000);
    } else {
        // Going back may move a slider: a window of 20500 reached under fine tuning is cut to
        // 20000. That emits valueChanged, so sldParametros applies the new value.
        ui->sldWindow->setRange(kJanelaMin, kJanelaMax);
        ui->sldLevel->setRange(kNivelMin, kNivelMax);
    }
    // The histogram takes the same limits as the sliders, so that an edit in one stays within
    // reach of the other. The test is needed because the panel may have no histogram.
    if (histograma)
        histograma->setLimits(ui->sldWindow->minimum(), ui->sldWindow->maximum(), ui->sldLevel->minimum(),
                              ui->sldLevel->maximum());
}

bool CfrmFiltro2d::eventFilter(QObject* alvo, QEvent* e) {
    auto* caixa = qobject_cast<QLineEdit*>(alvo);
    if (!caixa || e->type() != QEvent::KeyPress || !caixa->objectName().startsWith(QLatin1String("txt")))
        return QMainWindow::eventFilter(alvo, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Both Return keys and a native code of 13 count as confirmation. Other keys go on to the box,
    // so ordinary typing is not disturbed.
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter && k->nativeVirtualKey() != 13)
        return QMainWindow::eventFilter(alvo, e);
    double v = 0;
    const bool numero = lerDecimal(caixa->text(), v);
    if (caixa == ui->txtRadius) {
        if (!numero) return true;  // letters change nothing and apply nothing
        // Rounded to whole hundredths: 1.5 gives 150, and 4 gives 400, which is then held at 300.
        // The clamp is done in double, before the cast, because a huge number would not fit an
        // int.
        const double centesimos = std::floor(v * 100 + 0.5);
        ui->sldRadius->setValue(static_cast<int>(
            std::clamp(centesimos, double(ui->sldRadius->minimum()), double(ui->sldRadius->maximum()))));
        // Goes through the button rather than calling aplicar, so the sender is btnAplicar and the
        // MPR thickness is applied as well.
        ui->btnAplicar->click();
        return true;
    }
    QSlider* s = caixa == ui->txtAmbiente    ? ui->sldAmbiente
                 : caixa == ui->txtDifuso    ? ui->sldDifuso
                 : caixa == ui->txtOpacidade ? ui->sldOpacidade
                 : caixa == ui->txtWindow    ? ui->sldWindow
                 : caixa == ui->txtLevel     ? ui->sldLevel
                 : caixa == ui->txtAmount    ? ui->sldAmount
                                             : nullptr;
    // A box without a slider of its own still swallows the key.
    if (!s) return true;
    if (!numero) {
        // Not a number: the slider keeps its value and the box shows it again.
        copiarParaTextos();
        return true;
    }
    // Rounded to the nearest whole number, halves upward: 39.6 gives 40 and -5.5 gives -5.
    // Clamping before the cast keeps very large input within what an int can hold.
    const double limitado = std::clamp(std::floor(v + 0.5), double(s->minimum()), double(s->maximum()));
    // Qt emits valueChanged only on a real change. Typing 40.2 with the slider at 40 would
    // otherwise leave 40.2 in the box. When the value does differ, setValue leads to
    // sldParametros, which refreshes the box and applies it.
    if (static_cast<int>(limitado) == s->value())
        copiarParaTextos();  // the slider would not move: show what is in force
    else
        s->setValue(static_cast<int>(limitado));
    return true;
}

void CfrmFiltro2d::btnTrocaJanela() {
    const QString nome = sender() ? sender()->objectName() : QString();
    CVolumeCTR* e = estudo();
    if (nome == QLatin1String("btnToMPR")) {
        janelaAlvo = 3;
        // The mode has to change together with janelaAlvo. Left at 4 or 8 it would win in
        // alvoEfetivo, and the panel would go on editing the former target.
        if (e && e->fatCTR) e->fatCTR->modoExibicao = 3;
    } else if (panVisivel()) {
        if (nome == QLatin1String("btnToPan")) {
            janelaAlvo = 4;
            if (e->fatCTR) e->fatCTR->modoExibicao = 4;
            ui->chkSharpenAntigo->setEnabled(true);
            configuracaoGlobal()->gravarValor(QStringLiteral("SharpenAntigo"), QStringLiteral("S"), true);
            marcarNitidez(modoTela(), true);
            // Runs before carregaProps, so the values now on the sliders are carried over to the
            // panoramic. Switching to the MPR or the cross-sections only loads what they have.
            aplicar();
            setMultiQUZ();
        } else if (nome == QLatin1String("btnToCortes")) {
            janelaAlvo = 8;
            if (e->fatCTR) e->fatCTR->modoExibicao = 8;
        }
    }
    carregaProps();
}

void CfrmFiltro2d::alternarSecao(QFrame* corpo) {
    // At most one section stays open: the requested one is toggled and the other two are closed. A
    // click on the open section therefore closes all three.
    for (QFrame* f : {ui->fmePreset2d, ui->fmeHistograma2d, ui->fmeAvancado2d})
        f->setVisible(f == corpo ? !f->isVisible() : false);
}

void CfrmFiltro2d::estilizarCabecalhos() {
    // isVisibleTo tells whether the section would be visible if the panel were shown. That is
    // needed in the constructor, where isVisible would be false for each section.
    aplicarEstiloAcordeao(ui->btnFiltros2, ui->fmePreset2d->isVisibleTo(this));
    aplicarEstiloAcordeao(ui->btnHistograma2d, ui->fmeHistograma2d->isVisibleTo(this));
    aplicarEstiloAcordeao(ui->btnAvancado2d, ui->fmeAvancado2d->isVisibleTo(this));
}

void CfrmFiltro2d::btnAccordeonClick() {
    const QString nome = sender() ? sender()->objectName() : QString();
    if (nome == QLatin1String("btnFiltros2")) {
        alternarSecao(ui->fmePreset2d);
    } else if (nome == QLatin1String("btnHistograma2d")) {
        if (configuracaoGlobal()->valor(QStringLiteral("RecursosNovos")) != QLatin1String("S")) return;
        alternarSecao(ui->fmeHistograma2d);
        // Has to follow the opening of the section, because an unforced count is skipped while the
        // section is hidden.
        atualizarWL(false);
    } else if (nome == QLatin1String("btnAvancado2d")) {
        alternarSecao(ui->fmeAvancado2d);
    }
    estilizarCabecalhos();
}

void CfrmFiltro2d::onHistogramaWindowLevelEdited(int windowValue, int levelValue) {
    // The ranges are widened first, since setValue cuts to them: an edit to 25000 would otherwise
    // end at 20000. The window's minimum is not lowered.
    if (windowValue > ui->sldWindow->maximum()) ui->sldWindow->setMaximum(windowValue);
    if (levelValue < ui->sldLevel->minimum()) ui->sldLevel->setMinimum(levelValue);
    if (levelValue > ui->sldLevel->maximum()) ui->sldLevel->setMaximum(levelValue);
    histograma->setLimits(ui->sldWindow->minimum(), ui->sldWindow->maximum(), ui->sldLevel->minimum(),
                          ui->sldLevel->maximum());
    // Each call that changes a value runs sldParametros, which applies it and sends the pair back
    // to the histogram. After the first call that pair is the new window with the old level; the
    // second call completes it.
    ui->sldWindow->setValue(windowValue);
    ui->sldLevel->setValue(levelValue);
}

void CfrmFiltro2d::atualizarWL() {
    atualizarWL(false);
}

void CfrmFiltro2d::atualizarWL(bool forcarHistograma) {
    CVolumeCTR* e = estudo();
    if (!e || !histograma) return;
    const int t = alvoEfetivo();
    // Serves as the fallback: where the controller has a record for the target, its window and
    // level are shown instead of the property's.
    vtkImageProperty* p = nullptr;
    CCorte2d* axial = e->cortes ? e->cortes->axial : nullptr;
    if (panVisivel() && t != 3) {
        if (e->fatCTR && t == 4) p = e->fatCTR->panoramica.getPropriedadeImagem();
        if (e->fatCTR && t == 8) p = e->fatCTR->cortes.getPropriedadeImagem();
    } else if (axial) {
        p = axial->propriedadeImagem();
    }
    calcularHistograma(forcarHistograma);
    if (PanControle::Exibicao* ex = panVisivel() ? exibicaoPan(e, t) : nullptr)
        mostrarJanelaNivel(ex->janela, ex->nivel);
    else if (p)
        mostrarJanelaNivel(p->GetColorWindow(), p->GetColorLevel());
}

void CfrmFiltro2d::mostrarJanelaNivel(double janela, double nivel) {
    // The sliders show what the panes use even past their usual range; moving
    // them here applies nothing.
    const int w = qRound(janela), l = qRound(nivel);
    {
        const BloqueioSinais bloqueio{ui->sldWindow, ui->sldLevel};
        // Only these three limits give way. A width rounded to 0 is shown as the slider's minimum,
        // 1 in the usual range.
        if (w > ui->sldWindow->maximum()) ui->sldWindow->setMaximum(w);
        if (l < ui->sldLevel->minimum()) ui->sldLevel->setMinimum(l);
        if (l > ui->sldLevel->maximum()) ui->sldLevel->setMaximum(l);
        ui->sldWindow->setValue(w);
        ui->sldLevel->setValue(l);
    }
    copiarParaTextos();
    histograma->setLimits(ui->sldWindow->minimum(), ui->sldWindow->maximum(), ui->sldLevel->minimum(),
                          ui->sldLevel->maximum());
    // The histogram gets the values unrounded: at a width of 350.4 the slider shows 350 and the
    // histogram receives 350.4.
    histograma->setWindowLevel(janela, nivel);
}

void CfrmFiltro2d::calcularHistograma(bool forcar) {
    CVolumeCTR* e = estudo();
    if (!histograma || !ui->fmeHistograma2d || !e) return;
    // While cortes->pressionado is set an unforced count is skipped, so that updates arriving
    // during that time stay quick.
    const bool arrastando = e->cortes && e->cortes->pressionado;
    // The panel itself stays hidden: its host shows only its `widget_2`.
    if (!forcar && !(ui->widget_2->isVisible() && ui->fmeHistograma2d->isVisible() && !arrastando)) return;
    vtkImageData* im = e->imagemAtual();
    if (!im) return;
    // The newer of the image's and the scalars' time stamps is used, so a change marked on either
    // of them leads to a new count.
    unsigned long versao = im->GetMTime();
    if (im->GetPointData() && im->GetPointData()->GetScalars())
        versao = std::max<unsigned long>(versao, im->GetPointData()->GetScalars()->GetMTime());
    // Once per image and per change of it: slider moves never recount.
    if (im == m_imagemHistograma && versao == m_versaoHistograma) return;
    const HistogramaImagem h = calcularHistogramaImagem(im);
    // Remembered before the test for empty bins, so an image that yields none is not counted again
    // at each update. The histogram then keeps what it showed before.
    m_imagemHistograma = im;
    m_versaoHistograma = versao;
    if (h.bins.empty()) return;
    histograma->setHistogram(h.bins, h.minimo, h.maximo, true, h.largura);
}

void CfrmFiltro2d::resetarParaNovoPaciente() {
    // A level the panel waited for belongs to the study before.
    soltarPedidoNivel();
    m_nivelEmUso = 0;
    {
        // Blocked so that the reset values stay in the panel. Passed on, they would be written to
        // the images as if the user had moved the sliders.
        const BloqueioSinais bloqueio{ui->sldAmount,    ui->sldRadius, ui->sldWindow,   ui->sldAmbiente,
                                      ui->sldOpacidade, ui->sldDifuso, ui->sldMultiQUZ, ui->sldLevel};
        for (QSlider* s :
             {ui->sldAmount, ui->sldRadius, ui->sldWindow, ui->sldAmbiente, ui->sldOpacidade, ui->sldDifuso})
            s->setValue(s->minimum());
        ui->sldMultiQUZ->setValue(0);
        ui->sldLevel->setValue(0);
    }
    copiarParaTextos();
    // Done by hand, because the blocked sliders did not reach sldParametros, which normally keeps
    // the histogram in step.
    if (histograma) histograma->setWindowLevel(ui->sldWindow->value(), ui->sldLevel->value());
    // The new study's image is counted afresh even if it reuses the memory.
    m_imagemHistograma = nullptr;
    m_versaoHistograma = 0;
    for (QCheckBox* c : {ui->chkSharpenNovo, ui->chkSharpenAntigo, ui->chkMultiQUZ3D}) {
        const QSignalBlocker b(c);
        c->setChecked(false);
    }
    ui->chkMultiQUZ3D->setEnabled(true);
}

// Given in tenths of the slider: 25 returns 2.5.
double CfrmFiltro2d::getAmount() const {
    return ui->sldAmount->value() / 10.0;
}
// Also in tenths, a different scale from the text box: a slider at 150 returns 15.0 here, while
// the box shows 1.5.
double CfrmFiltro2d::getRadius() const {
    return ui->sldRadius->value() / 10.0;
}
int CfrmFiltro2d::getMultiQUZ() const {
    // Answers 0, the slider's lowest value, when the form or the slider does not exist.
    return ui && ui->sldMultiQUZ ? ui->sldMultiQUZ->value() : 0;
}
QTreeWidget* CfrmFiltro2d::getLista() const {
    return ui->tvwFiltros;
}
// The panel stays the owner of the form and its slots. The host places only this widget, so the
// panel object has to live as long as the widget is in use.
QWidget* CfrmFiltro2d::getJanelaProp() const {
    return ui->widget_2;
}
