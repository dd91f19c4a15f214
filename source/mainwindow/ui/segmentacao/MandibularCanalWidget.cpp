/*
 * Shows the state of the open study's mandibular canal and turns the user's clicks into calls on a
 * ControladorCanalMandibular. The controller's state record is the source of truth: an action
 * changes the record, and aplicarEstado then copies it into the widgets and into the panel's own
 * mirror fields. Generation runs in two clicks of one button, the first starting a crop and the
 * second confirming it, while a saved mask is opened directly. Brush size, undo and redo go to the
 * shared CDynamicSegEngine, and the active slice tool goes to the study's slice views. The host
 * window is reached through optional callbacks and widgets, each tested before use.
 */
#include "mainwindow/ui/segmentacao/MandibularCanalWidget.h"

#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "app/ui/EscolhaCor.h"
#include "mainwindow/ui/segmentacao/ControladorCanalMandibular.h"
#include "segmentation/CDynamicSegEngine.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <vtkImageData.h>
#include <vtkPoints.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Entry i is the colour of palette button i: ligarControles applies it on a click and
// atualizarControlesCor marks it when it is the current one.
const char* const kCoresPaleta[5] = {"#FF4D4D", "#FFB800", "#00E5FF", "#69FF47", "#FFFFFF"};

// These values index m_cabecalhos and m_secoes, and abrirSecao loops over 0 to 2, so a new section
// needs the arrays and that loop extended too.
enum Secao { kAparencia = 0, kGeracao = 1, kEdicao = 2 };

/// x rounded half up.
int arredondar(double x) {
    // An opacity of 0.29 times 100 is 28.999999999999996 in double; this gives 29 where a plain
    // cast would give 28.
    return static_cast<int>(std::floor(x + 0.5));
}

/// The icon at `caminho`, or at `alternativa` when the bundle lacks it.
QIcon icone(const char* caminho, const char* alternativa = nullptr) {
    const QString c = QString::fromLatin1(caminho);
    // Without an alternative the first path is used even when nothing is there, which gives an
    // empty icon instead of a failure.
    if (QFile::exists(c) || !alternativa) return QIcon(c);
    return QIcon(QString::fromLatin1(alternativa));
}

// The # selectors match the object names given in montarFormulario, so renaming a widget there
// drops its style. accordionOpen is a dynamic property that abrirSecao sets on the section
// headers.
const char* const kEstilo = R"(
MandibularCanalWidget { background: transparent; }
QLabel { color: #e0e0e0; font-family: 'Segoe UI'; font-size: 11px; }
QPushButton { background: #2b2b2b; color: #e0e0e0; border: 1px solid #444; border-radius: 6px; padding: 5px 8px; }
QPushButton:hover { background: #353535; }
QPushButton:disabled { color: #777; }
QPushButton#btnGerarCanal { background: #0078d4; border-color: #0078d4; color: white; font-weight: bold; }
QPushButton#btnApagarCanal { background: transparent; color: #ff6b6b; }
QWidget#secAparenciaCanal, QWidget#secGeracaoCanal, QWidget#secEdicaoCanal { background: #222; border-radius: 8px; }
QToolButton { color: #e0e0e0; }
QToolButton#btnCanalSecAparencia, QToolButton#btnCanalSecGeracao, QToolButton#btnCanalSecEdicao {
  background: #30353a; border: none; border-left: 3px solid #3f8fca; padding: 6px; text-align: left; }
QToolButton#btnCanalSecAparencia[accordionOpen="true"], QToolButton#btnCanalSecGeracao[accordionOpen="true"],
QToolButton#btnCanalSecEdicao[accordionOpen="true"] { background: #344b5d; border-left: 3px solid #79c7ff; }
QSlider::handle:horizontal { background: #0078d4; width: 12px; margin: -5px 0; border-radius: 6px; }
QSlider::groove:horizontal { background: #444; height: 4px; border-radius: 2px; }
)";

}  // namespace

// The order matters: the form is filled before any signal is connected, so the initial slider
// values trigger nothing. The slots use m_controlador without testing it, which holds because no
// user event can arrive before the constructor has made it.
MandibularCanalWidget::MandibularCanalWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MandibularCanalWidget"));
    // The accordion button belongs to the parent when there is one, so it stays outside this
    // panel's layout and remains visible while the panel is hidden. It gets its cursor here
    // because the loop at the end of montarFormulario covers this panel's own buttons.
    m_botaoAcordeao = new QPushButton(parent ? parent : this);
    m_botaoAcordeao->setObjectName(QStringLiteral("btnACCCanalIA"));
    m_botaoAcordeao->setCursor(Qt::PointingHandCursor);
    montarFormulario();
    ligarControles();
    traduzirTextos();

    // The engine outlives the panel: its history callback reaches the panel
    // only while the panel exists.
    QPointer<MandibularCanalWidget> guarda(this);
    CDynamicSegEngine::Instance().SetHistoryCallback([guarda] {
        if (guarda) guarda->atualizarFaixaDesfazer();
    });

    CallbacksCanalMandibular doControlador = m_callbacks;
    // The controller gets its own copy of the callbacks, in which a request to refresh the panel
    // leads back to aplicarEstado.
    doControlador.atualizarPainel = [this] { aplicarEstado(); };
    m_controlador = std::make_unique<ControladorCanalMandibular>(this, doControlador);
    atualizarControlesCor();
    abrirSecao(kAparencia);
    atualizarFaixaDesfazer();
}

// The override cursor belongs to the whole application, so a panel destroyed while busy must take
// its own one back or the wait cursor would stay.
MandibularCanalWidget::~MandibularCanalWidget() {
    if (m_cursorEspera) QApplication::restoreOverrideCursor();
    CDynamicSegEngine::Instance().SetHistoryCallback(std::function<void()>());
}

// Builds the widgets from top to bottom in the order they appear: undo strip, then a header and a
// body for each section, then the close button. The lambdas name each widget, because the style
// sheet finds several of them by object name. Texts come later from traduzirTextos, apart from the
// few that need no translation.
void MandibularCanalWidget::montarFormulario() {
    resize(420, 700);
    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("mainLayout"));
    m_layout->setSpacing(8);
    m_layout->setContentsMargins(10, 10, 10, 10);

    const auto botaoFerramenta = [this](const char* nome) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        return b;
    };
    const auto botao = [this](const char* nome) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(nome));
        return b;
    };
    const auto rotulo = [this](const char* nome) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    const auto secao = [this](const char* nome, const char* nomeLayout, int margem) {
        auto* w = new QWidget(this);
        w->setObjectName(QLatin1String(nome));
        // A plain QWidget needs this attribute to paint the background that the style sheet gives
        // it.
        w->setAttribute(Qt::WA_StyledBackground, true);
        auto* l = new QVBoxLayout(w);
        l->setObjectName(QLatin1String(nomeLayout));
        l->setSpacing(8);
        l->setContentsMargins(margem, margem, margem, margem);
        return w;
    };
    const auto cabecalho = [&](const char* nome) {
        QToolButton* b = botaoFerramenta(nome);
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return b;
    };

    // The undo strip.
    m_navegacao = new QWidget(this);
    m_navegacao->setObjectName(QStringLiteral("widNavegacaoCanal"));
    auto* nav = new QHBoxLayout(m_navegacao);
    nav->setObjectName(QStringLiteral("layoutNavegacaoCanal"));
    nav->setSpacing(6);
    nav->setContentsMargins(0, 0, 0, 0);
    m_voltar = new QToolButton(m_navegacao);
    m_voltar->setObjectName(QStringLiteral("btnCanalVoltar"));
    m_avancar = new QToolButton(m_navegacao);
    m_avancar->setObjectName(QStringLiteral("btnCanalAvancar"));
    m_voltar->setIcon(icone(":/img/img/undo_canal.svg"));
    m_avancar->setIcon(icone(":/img/img/redo_canal.svg"));
    for (QToolButton* b : {m_voltar, m_avancar}) {
        b->setIconSize(QSize(18, 18));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // Both start disabled; atualizarFaixaDesfazer enables them once the engine reports
        // something to undo or redo.
        b->setEnabled(false);
        nav->addWidget(b);
    }
    nav->addStretch();
    m_layout->addWidget(m_navegacao);

    // Appearance.
    m_cabecalhos[kAparencia] = cabecalho("btnCanalSecAparencia");
    m_layout->addWidget(m_cabecalhos[kAparencia]);
    m_secoes[kAparencia] = secao("secAparenciaCanal", "layoutSecAparenciaCanal", 10);
    // The cast holds because the secao lambda gives every section a QVBoxLayout.
    auto* aparencia = static_cast<QVBoxLayout*>(m_secoes[kAparencia]->layout());
    m_lblCor = rotulo("lblCorTexto");
    aparencia->addWidget(m_lblCor);
    auto* paleta = new QHBoxLayout();
    paleta->setObjectName(QStringLiteral("layoutPaletaCanal"));
    for (int i = 0; i < 5; ++i) {
        // The temporary strings live until the end of this statement, so the pointer stays valid
        // while botaoFerramenta copies the name.
        m_paleta[i] = botaoFerramenta(QStringLiteral("btnCanalPaleta%1").arg(i).toLatin1().constData());
        m_paleta[i]->setMaximumSize(30, 30);
        m_paleta[i]->setMinimumSize(30, 30);
        paleta->addWidget(m_paleta[i]);
    }
    m_previaCor = rotulo("lblCorPreview");
    m_previaCor->setMaximumSize(30, 30);
    m_previaCor->setMinimumSize(30, 30);
    paleta->addWidget(m_previaCor);
    m_botaoCor = botao("btnCanalCorIA");
    m_botaoCor->setText(QStringLiteral("..."));
    m_botaoCor->setMaximumSize(30, 30);
    paleta->addWidget(m_botaoCor);
    paleta->addStretch();
    aparencia->addLayout(paleta);
    auto* opacidade = new QHBoxLayout();
    opacidade->setObjectName(QStringLiteral("layoutOpacidadeCanal"));
    m_lblOpacidade = rotulo("lblOpacidadeTexto");
    m_opacidadeSlider = new QSlider(Qt::Horizontal, this);
    m_opacidadeSlider->setObjectName(QStringLiteral("sldOpacidadeCanal"));
    // The slider works in whole percent and the record in 0 to 1, so 50 here stands for 0.5.
    m_opacidadeSlider->setRange(0, 100);
    m_opacidadeSlider->setValue(50);
    m_opacidadeValor = rotulo("lblOpacidadeValor");
    m_opacidadeValor->setText(QStringLiteral("50%"));
    opacidade->addWidget(m_lblOpacidade);
    opacidade->addWidget(m_opacidadeSlider, 1);
    opacidade->addWidget(m_opacidadeValor);
    aparencia->addLayout(opacidade);
    m_layout->addWidget(m_secoes[kAparencia]);

    // Generation.
    m_cabecalhos[kGeracao] = cabecalho("btnCanalSecGeracao");
    m_layout->addWidget(m_cabecalhos[kGeracao]);
    m_secoes[kGeracao] = secao("secGeracaoCanal", "layoutSecGeracaoCanal", 10);
    auto* geracao = static_cast<QVBoxLayout*>(m_secoes[kGeracao]->layout());
    m_guiaGeracao = rotulo("lblCanalGuiaGeracao");
    m_guiaGeracao->setWordWrap(true);
    m_guiaGeracao->setTextFormat(Qt::PlainText);
    geracao->addWidget(m_guiaGeracao);
    m_gerar = botao("btnGerarCanal");
    geracao->addWidget(m_gerar);
    m_cancelar = botao("btnCancelarCanal");
    // Shown while a crop is in progress; aplicarEstado sets it from the record's recortando.
    m_cancelar->hide();
    geracao->addWidget(m_cancelar);
    m_secaoCache = new QWidget(m_secoes[kGeracao]);
    m_secaoCache->setObjectName(QStringLiteral("secCacheCanal"));
    auto* cache = new QVBoxLayout(m_secaoCache);
    cache->setObjectName(QStringLiteral("layoutSecCacheCanal"));
    cache->setContentsMargins(0, 4, 0, 0);
    m_cache = rotulo("lblCacheCanal");
    m_cache->setWordWrap(true);
    m_cache->setTextFormat(Qt::PlainText);
    cache->addWidget(m_cache);
    geracao->addWidget(m_secaoCache);
    m_layout->addWidget(m_secoes[kGeracao]);

    // Editing.
    m_cabecalhos[kEdicao] = cabecalho("btnCanalSecEdicao");
    m_layout->addWidget(m_cabecalhos[kEdicao]);
    m_secoes[kEdicao] = secao("secEdicaoCanal", "layoutSecEdicaoCanal", 10);
    auto* edicao = static_cast<QVBoxLayout*>(m_secoes[kEdicao]->layout());
    m_lblEdicao = rotulo("lblEdicaoMaskTexto");
    edicao->addWidget(m_lblEdicao);
    auto* ferramentas = new QHBoxLayout();
    ferramentas->setObjectName(QStringLiteral("layoutFerramentasCanal"));
    m_pincel = botaoFerramenta("btnCanalPincel");
    m_pincel->setIcon(icone(":/img/img/Pincel.png", ":/img/img/desenho.png"));
    m_borracha = botaoFerramenta("btnCanalBorracha");
    m_borracha->setIcon(icone(":/img/img/Borracha.png", ":/img/img/lixeira.png"));
    for (QToolButton* b : {m_pincel, m_borracha}) {
        b->setCheckable(true);
        b->setIconSize(QSize(20, 20));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        ferramentas->addWidget(b);
    }
    ferramentas->addStretch();
    edicao->addLayout(ferramentas);
    auto* tamanho = new QHBoxLayout();
    tamanho->setObjectName(QStringLiteral("layoutTamanhoCanal"));
    m_lblTamanho = rotulo("lblTamanhoCanalTexto");
    m_tamanhoSlider = new QSlider(Qt::Horizontal, this);
    m_tamanhoSlider->setObjectName(QStringLiteral("sldCanalBrushSize"));
    // The slider counts tenths of a millimetre: 1 to 100 covers 0.1 to 10.0 mm, and the initial 20
    // matches the "2.0 mm" label below.
    m_tamanhoSlider->setRange(1, 100);
    m_tamanhoSlider->setValue(20);
    // The slider and its value stay hidden until the brush or the eraser is on.
    m_tamanhoSlider->hide();
    m_tamanhoValor = rotulo("lblCanalBrushSize");
    m_tamanhoValor->setText(QStringLiteral("2.0 mm"));
    m_tamanhoValor->hide();
    tamanho->addWidget(m_lblTamanho);
    tamanho->addWidget(m_tamanhoSlider, 1);
    tamanho->addWidget(m_tamanhoValor);
    edicao->addLayout(tamanho);
    m_separador = new QFrame(this);
    m_separador->setObjectName(QStringLiteral("lineSeparadorEdicao"));
    m_separador->setFrameShape(QFrame::HLine);
    m_separador->setFrameShadow(QFrame::Sunken);
    edicao->addWidget(m_separador);
    m_regenerar = botao("btnRegenerarCanal");
    m_salvar = botao("btnSalvarCanalEdicao");
    m_apagar = botao("btnApagarCanal");
    for (QPushButton* b : {m_regenerar, m_salvar, m_apagar}) edicao->addWidget(b);
    m_layout->addWidget(m_secoes[kEdicao]);

    m_fechar = botao("btnFecharPainel");
    m_layout->addWidget(m_fechar);

    // Runs after the last button is made, since findChildren sees just those that exist at this
    // moment.
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) b->setCursor(Qt::PointingHandCursor);
    setStyleSheet(QString::fromLatin1(kEstilo));
    setAttribute(Qt::WA_StyledBackground, true);
    // Maximum makes the size hint the greatest height, so the panel shrinks when a shorter section
    // is open instead of stretching over the free space.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
}

// Connects clicked rather than toggled on the checkable buttons, because setChecked does not emit
// clicked: abrirSecao and alternarFerramenta can change the checks from code without starting
// themselves again.
void MandibularCanalWidget::ligarControles() {
    // A click on the header of the open section unchecks it, and abrirSecao checks it again, so
    // one section stays open.
    for (int k = 0; k < 3; ++k) connect(m_cabecalhos[k], &QToolButton::clicked, this, [this, k] { abrirSecao(k); });
    for (int i = 0; i < 5; ++i)
        connect(m_paleta[i], &QToolButton::clicked, this,
                [this, i] { escolherCor(QColor(QLatin1String(kCoresPaleta[i]))); });
    connect(m_botaoCor, &QPushButton::clicked, this, [this] { escolherCorDialogo(); });
    // While the handle moves just the label follows. The record, the scene and the appearance file
    // change when the handle is released, which avoids a file write and a render for every step of
    // a drag.
    connect(m_opacidadeSlider, &QSlider::valueChanged, this,
            [this](int v) { m_opacidadeValor->setText(QStringLiteral("%1%").arg(v)); });
    connect(m_opacidadeSlider, &QSlider::sliderReleased, this, [this] {
        m_controlador->estado().opacity = m_opacidadeSlider->value() / 100.0;
        m_opacidade = m_controlador->estado().opacity;
        m_controlador->aplicarAparencia();
        m_controlador->salvarAparencia();
    });
    connect(m_gerar, &QPushButton::clicked, this, [this] { acionarGeracao(); });
    connect(m_cancelar, &QPushButton::clicked, this, [this] { cancelarRecorte(); });
    connect(m_fechar, &QPushButton::clicked, this, [this] { fecharPainel(); });
    connect(m_regenerar, &QPushButton::clicked, this, [this] { regenerarCanal(); });
    connect(m_apagar, &QPushButton::clicked, this, [this] { apagarCanal(); });
    connect(m_salvar, &QPushButton::clicked, this, [this] { salvarAlteracoes(); });
    // The bool that clicked carries is the state after the click, so true means the tool has just
    // been switched on. The first argument tells brush (true) from eraser (false).
    connect(m_pincel, &QToolButton::clicked, this, [this](bool ligado) { alternarFerramenta(true, ligado); });
    connect(m_borracha, &QToolButton::clicked, this, [this](bool ligado) { alternarFerramenta(false, ligado); });
    connect(m_tamanhoSlider, &QSlider::valueChanged, this, [this](int v) { tamanhoAlterado(v); });
    connect(m_voltar, &QToolButton::clicked, this, [this] { desfazer(false); });
    connect(m_avancar, &QToolButton::clicked, this, [this] { desfazer(true); });
}

// Falls back to the Portuguese text when the host gave no translator. Both literals are read as
// UTF-8 because they contain accented letters.
QString MandibularCanalWidget::tr2(const char* portugues, const char* ingles) const {
    const QString pt = QString::fromUtf8(portugues);
    if (!m_callbacks.traduzir) return pt;
    return m_callbacks.traduzir(pt, QString::fromUtf8(ingles));
}

// Called from the constructor and again by configurar, which may bring a translator. It gives the
// generate button its starting caption whatever the record says; the next aplicarEstado picks the
// caption that fits the state.
void MandibularCanalWidget::traduzirTextos() {
    m_botaoAcordeao->setText(tr2("Canal Mandibular", "Mandibular Canal"));
    m_botaoAcordeao->setToolTip(tr2("Abrir a interface do canal mandibular", "Open the mandibular canal interface"));
    m_voltar->setText(tr2("Desfazer", "Undo"));
    m_avancar->setText(tr2("Refazer", "Redo"));
    m_cabecalhos[kAparencia]->setText(tr2("Aparência", "Appearance"));
    m_cabecalhos[kGeracao]->setText(tr2("Geração", "Generation"));
    m_cabecalhos[kEdicao]->setText(tr2("Edição", "Editing"));
    m_lblCor->setText(tr2("Cor:", "Color:"));
    m_lblOpacidade->setText(tr2("Opacidade:", "Opacity:"));
    m_gerar->setText(tr2("  Iniciar Recorte  ", "  Start Crop  "));
    m_cancelar->setText(tr2("Cancelar", "Cancel"));
    m_lblEdicao->setText(tr2("Edição da máscara:", "Mask editing:"));
    m_pincel->setText(tr2("Pincel", "Brush"));
    m_borracha->setText(tr2("Borracha", "Eraser"));
    m_lblTamanho->setText(tr2("Tamanho:", "Size:"));
    m_regenerar->setText(tr2("Regenerar Canal", "Regenerate Canal"));
    m_salvar->setText(tr2("Salvar Alterações", "Save Changes"));
    m_apagar->setText(tr2("Apagar Canal", "Delete Canal"));
    m_fechar->setText(tr2("Fechar", "Close"));
}

// The panel keeps the host's callbacks as given and hands the controller a changed copy. The new
// callbacks must be in place before atualizarCaminhos, which needs the study they lead to, and
// before traduzirTextos, which uses their translator.
void MandibularCanalWidget::configurar(CallbacksCanalMandibular callbacks) {
    m_callbacks = std::move(callbacks);
    CallbacksCanalMandibular doControlador = m_callbacks;
    doControlador.atualizarPainel = [this] { aplicarEstado(); };
    m_controlador->setCallbacks(std::move(doControlador));
    m_controlador->atualizarCaminhos();
    traduzirTextos();
}

// The test covers calls made before the constructor has created the controller.
CVolumeCTR* MandibularCanalWidget::estudo() const {
    return m_controlador ? m_controlador->estudo() : nullptr;
}

// A study without its raw image counts as no volume, and generation and abrirAbaCanal stop on it.
bool MandibularCanalWidget::temVolume() const {
    const CVolumeCTR* e = estudo();
    return e && e->imagemBruta;
}

// --- the accordion and the undo strip -----------------------------------------------------

void MandibularCanalWidget::abrirSecao(int secao) {
    // Opens one section and closes the other two, keeping the check, arrow, visibility and style
    // of each header in step.
    for (int k = 0; k < 3; ++k) {
        const bool aberta = k == secao;
        m_cabecalhos[k]->setChecked(aberta);
        m_cabecalhos[k]->setArrowType(aberta ? Qt::DownArrow : Qt::RightArrow);
        m_secoes[k]->setVisible(aberta);
        m_cabecalhos[k]->setProperty("accordionOpen", aberta);
        // Qt does not evaluate style sheet selectors again when a dynamic property changes, so
        // without unpolish and polish the header would keep its old colours.
        m_cabecalhos[k]->style()->unpolish(m_cabecalhos[k]);
        m_cabecalhos[k]->style()->polish(m_cabecalhos[k]);
    }
    // The undo strip depends on whether the editing section is open, so it is refreshed after the
    // visibilities are set.
    atualizarFaixaDesfazer();
}

void MandibularCanalWidget::atualizarFaixaDesfazer() {
    // isHidden reports whether the section itself was hidden. isVisible would also be false while
    // the panel or one of its parents is hidden, and the strip would then be left out of a panel
    // that is shown later.
    const bool edicao = !m_secoes[kEdicao]->isHidden();
    m_navegacao->setVisible(edicao);
    const CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
    m_voltar->setEnabled(motor.CanUndo());
    m_avancar->setEnabled(motor.CanRedo());
}

// --- the refresh from the record --------------------------------------------------------------

void MandibularCanalWidget::atualizarControlesCor() {
    for (int i = 0; i < 5; ++i) {
        const QColor c(QLatin1String(kCoresPaleta[i]));
        // rgb() ignores alpha, so a palette colour is marked as current whatever transparency the
        // recorded colour carries.
        const bool atual = c.rgb() == m_cor.rgb();
        m_paleta[i]->setStyleSheet(
            QStringLiteral("QToolButton { background-color: %1; border-radius: 15px; border: 2px solid %2; }")
                .arg(c.name(), atual ? QStringLiteral("#2b9fff") : QStringLiteral("rgba(255,255,255,0.15)")));
    }
    m_previaCor->setStyleSheet(
        QStringLiteral("QLabel { background-color: %1; border: 2px solid #555; border-radius: 6px; }")
            .arg(m_cor.name()));
}

// Copies the record into the mirror fields and the widgets, and is the normal last step of an
// operation that changed the record. It chooses the open section as well: editing when there is a
// canal, generation otherwise. Call it after the flags have their final values, since captions and
// visibility follow from them.
void MandibularCanalWidget::aplicarEstado() {
    const EstadoCanalMandibular& s = m_controlador->estado();
    m_cor = s.color;
    m_opacidade = s.opacity;
    atualizarControlesCor();
    const int pct = arredondar(m_opacidade * 100);
    {
        // The blocker keeps this refresh from looking like a user's change. It also silences the
        // slot that writes the percent label, so the label is set by hand below.
        const QSignalBlocker b(m_opacidadeSlider);
        m_opacidadeSlider->setValue(pct);
    }
    m_opacidadeValor->setText(QStringLiteral("%1%").arg(pct));

    m_possuiCanal = s.possuiCanal;
    m_canalSalvo = s.canalSalvo;
    m_recortando = s.recortando;
    m_ocupado = s.ocupado;
    if (m_canalSalvo) {
        m_guiaGeracao->setText(tr2("Canal já encontrado.\nAbra o canal apenas quando quiser editar ou visualizar.",
                                   "Canal already found.\nOpen the canal only when you want to edit or view it."));
        m_cache->setText(tr2("Canal salvo detectado e pronto para abrir sob demanda.",
                             "Saved canal detected and ready to open on demand."));
    } else {
        m_guiaGeracao->setText(
            tr2("Passo 1: clicar em \"Iniciar Recorte\" para localizar a mandíbula.\nPasso 2: confirmar o "
                "recorte.\nPasso 3: concluir a geração e ir para edição.",
                "Step 1: click \"Start Crop\" to locate the mandible.\nStep 2: confirm the crop.\nStep 3: finish "
                "generation and move to editing."));
        m_cache->clear();
    }
    m_secaoCache->setVisible(m_canalSalvo);
    // While busy, the button keeps the progress caption from setOcupado. Otherwise a running crop
    // comes first, even with a saved canal: with recortando and canalSalvo both true the caption
    // is "Confirm & Generate".
    if (!m_ocupado) {
        if (m_recortando)
            m_gerar->setText(tr2("  Confirmar e Gerar  ", "  Confirm & Generate  "));
        else if (m_canalSalvo)
            m_gerar->setText(tr2("  Abrir Canal  ", "  Open Canal  "));
        else
            m_gerar->setText(tr2("  Iniciar Recorte  ", "  Start Crop  "));
    }
    abrirSecao(m_possuiCanal ? kEdicao : kGeracao);
    m_cancelar->setVisible(m_recortando);
    m_apagar->setVisible(s.possuiMascara || m_possuiCanal);
    atualizarControlesTamanho();
}

// Switches the busy state in the record, the mirror field, the cursor and the buttons together.
// Leaving it does not restore the caption of the generate button, so callers follow with
// aplicarEstado or set the caption themselves.
void MandibularCanalWidget::setOcupado(bool ocupado, const QString& texto) {
    m_controlador->estado().ocupado = ocupado;
    m_ocupado = ocupado;
    if (ocupado) {
        // Override cursors stack up in Qt. The flag pushes one at most, so a repeated busy call is
        // still undone by a single restore.
        if (!m_cursorEspera) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_cursorEspera = true;
        }
        // An empty text leaves the current caption in place.
        if (!texto.isEmpty()) m_gerar->setText(texto);
    } else if (m_cursorEspera) {
        QApplication::restoreOverrideCursor();
        m_cursorEspera = false;
    }
    m_gerar->setEnabled(!ocupado);
    m_cancelar->setEnabled(!ocupado);
    for (QToolButton* c : m_cabecalhos) c->setEnabled(!ocupado);
    // The caption and the cursor show before the long step; a click queued
    // meanwhile cannot start a second one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// --- generation -----------------------------------------------------------------------------

void MandibularCanalWidget::mostrarErro(const std::exception& ex) {
    // Shows the exception's text, read as UTF-8, in a critical message. Callers leave the busy
    // state first, so the wait cursor is gone when the message appears.
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Critico;
    m.titulo = tr2("Erro", "Error");
    m.texto = QString::fromUtf8(ex.what());
    mostrarMensagem(m);
}

// Touches the study and asks for renders only when a crop was on, but clears both flags in any
// case. Just the record changes here; the buttons follow at the next aplicarEstado.
void MandibularCanalWidget::desligarRecorte() {
    CVolumeCTR* e = estudo();
    if (m_controlador->estado().recortando && e) {
        e->setRecorte(false);
        m_controlador->agendarRenderizacao(true, true);
    }
    m_controlador->estado().recortando = false;
    m_controlador->estado().ocupado = false;
}

// One button serves three actions, chosen from the mask file and the record. With a mask on disk
// and no canal yet, it opens the saved canal, or confirms if a crop is running. In the other cases
// it confirms a running crop, does nothing while busy, or starts a crop.
void MandibularCanalWidget::acionarGeracao() {
    if (!temVolume()) return;
    EstadoCanalMandibular& s = m_controlador->estado();
    if (m_controlador->existeMascara() && !s.possuiCanal) {
        s.canalSalvo = true;
        if (s.recortando) {
            confirmarEGerar();
            return;
        }
        setOcupado(true, tr2("  Carregando...  ", "  Loading...  "));
        const bool criado = m_controlador->abrirCanalSalvo();
        // The busy state must end before aplicarEstado, which leaves the "Loading..." caption
        // alone while ocupado is set.
        setOcupado(false);
        // A mask that could not be read leaves the panel as it was, usable.
        aplicarEstado();
        if (criado) m_controlador->atualizarPanoramica();
        return;
    }
    // The file may have gone since the record was filled, so the flag is corrected from the disk
    // before the panel relies on it.
    if (!m_controlador->existeMascara()) s.canalSalvo = false;
    if (s.recortando) {
        confirmarEGerar();
        return;
    }
    if (s.ocupado) return;
    iniciarRecorte();
}

// Relies on acionarGeracao having found a volume, so the study is not tested again. On success
// recortando is set before aplicarEstado, which turns the same button into "Confirm & Generate".
void MandibularCanalWidget::iniciarRecorte() {
    EstadoCanalMandibular& s = m_controlador->estado();
    CVolumeCTR* e = estudo();
    setOcupado(true, tr2("  Carregando...  ", "  Loading...  "));
    try {
        e->ajustarCaixaConteudo();
        e->setRecorte(true);
        m_controlador->agendarRenderizacao(true, true);
        s.recortando = true;
        s.ocupado = false;
        setOcupado(false);
        m_cancelar->show();
        aplicarEstado();
    } catch (const std::exception& ex) {
        // Clearing recortando makes the next click start a new crop instead of confirming one that
        // failed to start.
        s.recortando = false;
        s.ocupado = false;
        setOcupado(false);
        m_gerar->setText(tr2("  Iniciar Recorte  ", "  Start Crop  "));
        mostrarErro(ex);
    }
}

// Second click of the generation: applies a drawn outline, takes the crop image, turns the crop
// off, then builds the canal. A readable saved mask is reused for this; otherwise the canal is
// generated from the crop. It needs an open study, which acionarGeracao has checked.
void MandibularCanalWidget::confirmarEGerar() {
    EstadoCanalMandibular& s = m_controlador->estado();
    CVolumeCTR* e = estudo();
    setOcupado(true, tr2("  Processando...  ", "  Processing...  "));
    try {
        // An outline cuts the volume only from three points on, since fewer enclose no area.
        if (CVolume3d* v = e->volume3d; v && v->contorno && v->contorno->GetNumberOfPoints() > 2)
            v->recortarVolumeDesenhado();
        m_controlador->agendarRenderizacao(true, false);
        auto recorte = vtkSmartPointer<vtkImageData>::New();
        // The image is taken while the crop is still on, and handed to the controller before the
        // crop is turned off.
        e->extrairRecorteObliquo(0, recorte);
        m_controlador->setImagemRecorte(recorte);
        e->setRecorte(false);
        m_controlador->agendarRenderizacao(true, true);
        s.recortando = false;
        vtkSmartPointer<vtkImageData> salva = m_controlador->carregarMascaraSalva();
        if (salva) {
            m_controlador->setMascaraCanal(salva);
            m_controlador->gerarCanal(recorte, salva, false);
        } else {
            // A mask file that exists but was refused on reading also ends up here. When nothing
            // is generated or the save fails, canalSalvo still becomes true if a file is on disk.
            m_controlador->gerarCanal(recorte, nullptr, false);
            // The new canal is saved at once.
            s.canalSalvo = (s.possuiCanal && m_controlador->salvarMascara()) || m_controlador->existeMascara();
        }
        // The flags are final before aplicarEstado reads them, so the caption and the open section
        // fit the result.
        s.ocupado = false;
        setOcupado(false);
        aplicarEstado();
        if (salva || s.possuiCanal) m_controlador->atualizarPanoramica();
    } catch (const std::exception& ex) {
        // A failure at any step must not leave the study in crop mode. This path does not go
        // through aplicarEstado, so the caption and the cancel button are reset by hand below, and
        // the message comes last.
        if (e) {
            e->setRecorte(false);
            m_controlador->agendarRenderizacao(true, true);
        }
        s.recortando = false;
        s.ocupado = false;
        setOcupado(false);
        m_gerar->setText(tr2("  Iniciar Recorte  ", "  Start Crop  "));
        m_cancelar->hide();
        mostrarErro(ex);
    }
}

// Ends the crop and drops its image, but leaves a canal that already exists alone. Reading
// canalSalvo from the disk again decides whether the button returns to "Open Canal" or "Start
// Crop".
void MandibularCanalWidget::cancelarRecorte() {
    desligarRecorte();
    m_controlador->setImagemRecorte(nullptr);
    // The canal in the scene keeps its mask (the panoramic draws it).
    if (m_controlador->indiceElementoCanal() < 0) m_controlador->setMascaraCanal(nullptr);
    m_controlador->estado().canalSalvo = m_controlador->existeMascara();
    aplicarEstado();
}

// Closing ends a running crop but deletes nothing: the canal, its mask and its files stay. The
// host's tool button is unchecked and the host is told to go back to its element list, where those
// callbacks are set.
void MandibularCanalWidget::fecharPainel() {
    desligarRecorte();
    if (m_callbacks.botaoFerramenta) m_callbacks.botaoFerramenta->setChecked(false);
    hide();
    if (m_callbacks.voltarElementos) m_callbacks.voltarElementos();
}

// Clears everything the panel holds about the canal, including the saved files. It does not call
// removerElementosCanal itself: regenerarCanal and apagarCanal do that first, and descartarCanal
// does not.
void MandibularCanalWidget::esquecerCanal() {
    // The brush has nothing left to paint.
    desligarEdicao();
    // Editing ends before the mask is dropped, so the brush is not left working on a mask that is
    // being cleared. The record is reset after that, and aplicarEstado shows the result.
    m_controlador->encerrarEdicaoMascara();
    m_controlador->limparCanal(true);
    m_controlador->resetar();
    aplicarEstado();
}

// Starts no generation by itself. It removes the canal and its files, and the user then goes
// through the crop again with the generate button.
void MandibularCanalWidget::regenerarCanal() {
    m_controlador->removerElementosCanal();
    esquecerCanal();
}

void MandibularCanalWidget::apagarCanal() {
    // A canal can exist in three places: as a mask in memory, as a file, or as an element in the
    // scene. When all three are empty there is nothing to delete, and the button that should not
    // be offered is hidden. salvarAlteracoes and salvarCanais use the same test.
    if (!m_controlador->mascaraCanal() && !m_controlador->existeMascara() && m_controlador->indiceElementoCanal() < 0) {
        m_apagar->hide();
        return;
    }
    m_controlador->removerElementosCanal();
    esquecerCanal();
    hide();
}

// Same clearing as apagarCanal, but without its test for an existing canal and without the call
// that removes the scene elements.
void MandibularCanalWidget::descartarCanal() {
    esquecerCanal();
    hide();
}

// A successful save shows no message and just refreshes the panel. A failed save and a study with
// nothing to save each get their own message, and without a study the click does nothing.
void MandibularCanalWidget::salvarAlteracoes() {
    if (!estudo()) return;
    CInteracaoUsuario::Mensagem m;
    m.titulo = tr2("Salvar Alteracoes", "Save Changes");
    if (m_controlador->mascaraCanal() || m_controlador->existeMascara() || m_controlador->indiceElementoCanal() >= 0) {
        if (m_controlador->salvarMascara()) {
            aplicarEstado();
            return;
        }
        m.icone = CInteracaoUsuario::Icone::Critico;
        m.texto = tr2("Falha ao salvar as alteracoes do canal.", "Failed to save the canal changes.");
    } else {
        m.icone = CInteracaoUsuario::Icone::Informacao;
        m.texto = tr2("Nao ha mascara/STL do canal mandibular para salvar.",
                      "There is no mandibular canal mask/STL to save.");
    }
    mostrarMensagem(m);
}

// --- the window's entry points ---------------------------------------------------------------

void MandibularCanalWidget::abrirAbaCanal() {
    // Prepares and shows the panel for the open study. It notes that a saved canal exists but does
    // not load it; that waits for a click on "Open Canal".
    if (m_callbacks.abas && m_callbacks.abaAtores) m_callbacks.abas->setCurrentWidget(m_callbacks.abaAtores);
    if (!temVolume()) {
        CInteracaoUsuario::Mensagem m;
        m.icone = CInteracaoUsuario::Icone::Aviso;
        m.titulo = QStringLiteral("Canal");
        m.texto = tr2("Volume DICOM não carregado.", "DICOM volume not loaded.");
        mostrarMensagem(m);
        return;
    }
    // The paths are brought up to date first, because existeMascara below depends on them.
    m_controlador->atualizarCaminhos();
    EstadoCanalMandibular& s = m_controlador->estado();
    // Flags left from an earlier visit are cleared, so the panel does not offer to confirm a crop
    // that is no longer running.
    s.recortando = false;
    s.ocupado = false;
    s.canalSalvo = m_controlador->existeMascara();
    m_controlador->setImagemRecorte(nullptr);
    // The canal in the scene keeps its mask: the panoramic draws it, and
    // without it a panoramic refresh would open the saved canal a second
    // time.
    if (m_controlador->indiceElementoCanal() < 0) m_controlador->setMascaraCanal(nullptr);
    show();
    raise();
    if (m_callbacks.botaoFerramenta) m_callbacks.botaoFerramenta->setChecked(true);
    aplicarEstado();
}

void MandibularCanalWidget::reiniciarParaEstudo() {
    // The brush engine still holds the previous study's mask, history and
    // overlay hook, all of which went with that study: an undo would write
    // into them.
    desligarEdicao();
    m_controlador->encerrarEdicaoMascara();
    CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
    // The callback goes first, then the engine is given the new study with no mask and no target
    // actor, so nothing in it points to the old study any more.
    motor.SetMaskModifiedCallback({});
    motor.Initialize(estudo(), nullptr);
    motor.SetTargetActor(nullptr);
    m_controlador->setImagemRecorte(nullptr);
    m_controlador->setMascaraCanal(nullptr);
    m_controlador->resetar();
    // Must follow resetar, which sets the record to its defaults and updates the paths; only then
    // does the file test look in the new study's folder.
    m_controlador->estado().canalSalvo = m_controlador->existeMascara();
    aplicarEstado();
}

bool MandibularCanalWidget::existeCanalSalvo() const {
    return m_controlador && m_controlador->existeMascara();
}

// This acts rather than just asks: it tries to open the saved canal and returns true when the
// canal element was created. Use existeCanalSalvo to test for the file without loading it.
bool MandibularCanalWidget::possuiCanal() {
    return m_controlador && m_controlador->abrirCanalSalvo();
}

int MandibularCanalWidget::indiceElementoCanal() const {
    return m_controlador ? m_controlador->indiceElementoCanal() : -1;
}

vtkImageData* MandibularCanalWidget::mascaraCanal() const {
    return m_controlador ? m_controlador->mascaraCanal() : nullptr;
}

// False means that a canal exists and could not be saved. Having no canal, or no controller,
// counts as success, so the caller can treat false as a real failure.
bool MandibularCanalWidget::salvarCanais() {
    if (!m_controlador) return true;
    // A study without a canal has nothing to write: its save is whole.
    if (!m_controlador->mascaraCanal() && !m_controlador->existeMascara() && m_controlador->indiceElementoCanal() < 0)
        return true;
    return m_controlador->salvarMascara();
}

// Takes over a visibility changed elsewhere: the record first, then the scene and the panoramic
// that are drawn from it. It does not call salvarAparencia.
void MandibularCanalWidget::sincronizarVisibilidade(bool visivel) {
    m_controlador->estado().visible = visivel;
    m_controlador->aplicarAparencia();
    m_controlador->atualizarPanoramica();
}

// --- brush and eraser -------------------------------------------------------------------------

void MandibularCanalWidget::alternarFerramenta(bool pincel, bool ligado) {
    // Brush and eraser exclude each other. Switching one on unchecks the other and selects its
    // tool in the slice views; switching the last one off returns the views to navigation and
    // hides the size controls. Without a study the buttons still change, but no tool is set.
    QToolButton* outro = pincel ? m_borracha : m_pincel;
    CVolumeCTR* e = estudo();
    if (ligado) {
        {
            const QSignalBlocker b(outro);
            outro->setChecked(false);
        }
        if (e && e->cortes) e->cortes->setFerramenta(pincel ? kFerramentaPincel : kFerramentaBorracha);
        // Runs after both checks are settled, because it picks the size of whichever tool is
        // checked and sends it to the engine.
        atualizarControlesTamanho();
        if (m_callbacks.ocultarNaEdicao) m_callbacks.ocultarNaEdicao->hide();
        if (m_callbacks.cursorCorte) m_callbacks.cursorCorte();
    } else if (!outro->isChecked()) {
        if (e && e->cortes) e->cortes->setFerramenta(kFerramentaNavegar);
        m_tamanhoSlider->hide();
        m_tamanhoValor->hide();
        if (m_callbacks.cursorCorte) m_callbacks.cursorCorte();
    }
}

// Brush and eraser each remember their own size, so changing tool brings back the size last used
// with it. With neither checked, the controls are hidden and the engine's radius is left as it
// was.
void MandibularCanalWidget::atualizarControlesTamanho() {
    const bool pincel = m_pincel->isChecked(), borracha = m_borracha->isChecked();
    if (!pincel && !borracha) {
        m_tamanhoSlider->hide();
        m_tamanhoValor->hide();
        return;
    }
    const double tamanho = pincel ? m_tamanhoPincel : m_tamanhoBorracha;
    m_tamanhoSlider->show();
    m_tamanhoValor->show();
    {
        // A size set through definirTamanhoPincel may lie beyond the slider: 12.5 mm becomes 125
        // and is clamped to 100. Without the blocker, tamanhoAlterado would then store 10.0 mm in
        // place of 12.5. The label and the engine still get 12.5.
        const QSignalBlocker b(m_tamanhoSlider);
        m_tamanhoSlider->setValue(std::clamp(arredondar(tamanho * 10), 1, 100));
    }
    m_tamanhoValor->setText(QStringLiteral("%1 mm").arg(textoDecimal(tamanho, 1)));
    CDynamicSegEngine::Instance().SetBrushRadius(tamanho);
}

// Stores a new brush size. It reaches the engine now if the brush is on, and otherwise when the
// brush is next switched on.
void MandibularCanalWidget::definirTamanhoPincel(double mm) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes;
    // isfinite refuses infinity.
    if (!(mm > 0) || !std::isfinite(mm)) return;
    m_tamanhoPincel = mm;
    atualizarControlesTamanho();
}

// The slider value is in tenths of a millimetre, so 35 gives 3.5 mm. The engine gets it at once,
// and it is remembered for the tool that is checked.
void MandibularCanalWidget::tamanhoAlterado(int valor) {
    const double raio = valor / 10.0;
    m_tamanhoValor->setText(QStringLiteral("%1 mm").arg(textoDecimal(raio, 1)));
    CDynamicSegEngine::Instance().SetBrushRadius(raio);
    if (m_pincel->isChecked())
        m_tamanhoPincel = raio;
    else if (m_borracha->isChecked())
        m_tamanhoBorracha = raio;
    // The host's slider takes the raw tenths and its spin box takes millimetres. Their signals are
    // blocked so that neither sends the change back here.
    if (QSlider* s = m_callbacks.sliderTamanho) {
        const QSignalBlocker b(s);
        s->setValue(valor);
    }
    if (QDoubleSpinBox* s = m_callbacks.spinTamanho) {
        const QSignalBlocker b(s);
        s->setValue(raio);
    }
    if (m_callbacks.cursorCorte) m_callbacks.cursorCorte();
}

void MandibularCanalWidget::desligarEdicao() {
    // Read before the buttons are unchecked below. The slice views return to navigation only if
    // the brush or eraser was on, so a different tool chosen elsewhere is not replaced.
    const bool ligada = m_pincel->isChecked() || m_borracha->isChecked();
    for (QToolButton* b : {m_pincel, m_borracha}) {
        const QSignalBlocker bloqueio(b);
        b->setChecked(false);
    }
    m_tamanhoSlider->hide();
    m_tamanhoValor->hide();
    CVolumeCTR* e = estudo();
    if (ligada && e && e->cortes) e->cortes->setFerramenta(kFerramentaNavegar);
    if (m_callbacks.cursorCorte) m_callbacks.cursorCorte();
}

// Steps the engine's history back, or forward when refazer is true. Slices and 3D are redrawn only
// when the engine reports a change and a study is open.
void MandibularCanalWidget::desfazer(bool refazer) {
    CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
    const bool feito = refazer ? motor.Redo() : motor.Undo();
    CVolumeCTR* e = estudo();
    if (feito && e) {
        if (e->cortes) e->cortes->renderizarCortes();
        e->renderizar3d();
    }
    // Refreshed even when nothing was done, so the two buttons match what the engine can still do.
    atualizarFaixaDesfazer();
}

// --- appearance -------------------------------------------------------------------------------

void MandibularCanalWidget::escolherCor(const QColor& cor) {
    // The record is changed first, because the panel, the canal in the scene and the appearance
    // file are all updated from it.
    m_controlador->estado().color = cor;
    aplicarEstado();
    m_controlador->aplicarAparencia();
    m_controlador->salvarAparencia();
}

void MandibularCanalWidget::escolherCorDialogo() {
    const QColor c = escolherCorUsuario(m_cor, this, tr2("Cor do Canal Mandibular", "Mandibular Canal Color"));
    // An invalid colour means the dialog was cancelled, and the current colour stays.
    if (c.isValid()) escolherCor(c);
}
