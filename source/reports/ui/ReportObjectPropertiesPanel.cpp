// The report object properties panel: its controls, what they show of the
// selected object and how every change is written back.
#include "reports/ui/ReportObjectPropertiesPanel.h"

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "app/ui/EscolhaCor.h"
#include "reports/FontesRelatorio.h"
#include "reports/ui/ReportColorPaletteWidget.h"
#include "stores/CDesenho.h"
#include "stores/TiposDesenho.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The object's coordinates divided by this give the millimetres shown, and multiplying converts
// them back: x = 100 shows as 25.0 and is written as 100 again.
constexpr double kPixelsPorMm = 4.0;
constexpr int kLarguraMinima = 220;
// Shown for an object whose own family is empty, and selected again when the extra font entry is
// removed while it is the current one.
const QString kFontePadrao = QStringLiteral("Microsoft Sans Serif");

// Takes the English text first, while textoIdioma takes the Portuguese first, so the arguments are
// swapped here. Both literals are read as UTF-8.
QString t(const char* ingles, const char* portugues) {
    return textoIdioma(QString::fromUtf8(portugues), QString::fromUtf8(ingles));
}

QLabel* rotulo(const QString& texto) {
    auto* l = new QLabel(texto);
    l->setObjectName(QStringLiteral("propertyLabel"));
    return l;
}

// The range has to be set: a QDoubleSpinBox starts at 0 to 99.99 and clamps what setValue gives
// it, and applyToDrawing would then write the clamped number into the object. Negative values are
// allowed because a position or a width (x2 less than x) can be below zero. One decimal means a
// millimetre field works in steps no finer than 0.1 mm, or 0.4 pixel.
QDoubleSpinBox* caixaDecimal(const QString& sufixo, int larguraMinima) {
    auto* c = new QDoubleSpinBox;
    c->setLocale(localeIdioma());
    c->setRange(-10000, 10000);
    c->setDecimals(1);
    c->setSingleStep(1);
    c->setSuffix(sufixo);
    c->setMinimumWidth(larguraMinima);
    return c;
}

// The title follows the language, while the object name stays the same in both, so a style sheet
// or a lookup can rely on it.
QGroupBox* grupo(const QString& titulo, const char* nome) {
    auto* g = new QGroupBox(titulo);
    g->setObjectName(QLatin1String(nome));
    return g;
}

// Passing the group to the constructor installs the layout on it, so widgets added later, also
// through nested layouts, become its children. The panel reaches them that way in setDrawing,
// through findChildren.
template <typename Leiaute>
Leiaute* leiauteDoGrupo(QGroupBox* g) {
    auto* l = new Leiaute(g);
    l->setContentsMargins(8, 16, 8, 8);
    return l;
}

QToolButton* botaoMarcavel(const QString& texto, int larguraMinima) {
    auto* b = new QToolButton;
    b->setText(texto);
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumSize(larguraMinima, 22);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

// The cast keeps the bits of the signed number: -1 becomes 0xFFFFFFFF, opaque white. Alpha is kept
// too, so 0 is a fully transparent black, which corFundo uses to mean no fill.
QColor corDe(std::int32_t argb) {
    return QColor::fromRgba(static_cast<QRgb>(argb));
}

// The inverse of corDe. An opaque colour has its top byte at 0xFF and comes out negative:
// QColor(42, 42, 42) is 0xFF2A2A2A, stored as -14013910. It can therefore not be mistaken for the
// 0 of no fill.
std::int32_t argbDe(const QColor& cor) {
    return static_cast<std::int32_t>(cor.rgba());
}

// Brings two spellings of a fitting style to one form before applyToDrawing compares them: an
// empty one and "N" are equal, and so are " a" and "A".
QString normalizarEstilo(const QString& letra) {
    const QString s = letra.trimmed().toUpper();
    return s.isEmpty() ? QStringLiteral("N") : s;
}

}  // namespace

// Builds the groups from top to bottom, connects the signals once every control exists, and ends
// by showing no object. Widgets are made without a parent and get one when their layout is
// installed, so they are freed with the panel.
ReportObjectPropertiesPanel::ReportObjectPropertiesPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("propertiesPanel"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    auto* externo = new QVBoxLayout(this);
    externo->setContentsMargins(0, 0, 0, 0);
    externo->setSpacing(0);
    m_titulo = new QLabel(t("Object Properties", "Propriedades do Objeto"));
    m_titulo->setObjectName(QStringLiteral("panelTitle"));
    externo->addWidget(m_titulo);
    auto* conteudo = new QWidget;
    externo->addWidget(conteudo, 1);
    auto* coluna = new QVBoxLayout(conteudo);
    coluna->setContentsMargins(8, 6, 8, 8);
    coluna->setSpacing(8);

    // Geometry.
    QGroupBox* geometria = grupo(t("Geometry", "Geometria"), "geometryGroup");
    auto* grade = leiauteDoGrupo<QGridLayout>(geometria);
    grade->setHorizontalSpacing(6);
    grade->setVerticalSpacing(6);
    const QString mm = QStringLiteral(" mm");
    m_x = caixaDecimal(mm, 76);
    m_y = caixaDecimal(mm, 76);
    m_largura = caixaDecimal(mm, 76);
    m_altura = caixaDecimal(mm, 76);
    grade->addWidget(rotulo(QStringLiteral("X")), 0, 0);
    grade->addWidget(m_x, 0, 1);
    grade->addWidget(rotulo(QStringLiteral("Y")), 0, 2);
    grade->addWidget(m_y, 0, 3);
    grade->addWidget(rotulo(QStringLiteral("L")), 1, 0);
    grade->addWidget(m_largura, 1, 1);
    grade->addWidget(rotulo(QStringLiteral("A")), 1, 2);
    grade->addWidget(m_altura, 1, 3);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    coluna->addWidget(geometria);

    // Alignment.
    QGroupBox* alinhamento = grupo(t("Alignment", "Alinhamento"), "alignmentGroup");
    auto* gradeAlinhamento = leiauteDoGrupo<QGridLayout>(alinhamento);
    gradeAlinhamento->setHorizontalSpacing(4);
    gradeAlinhamento->setVerticalSpacing(6);
    gradeAlinhamento->addWidget(rotulo(t("Text", "Texto")), 0, 0);
    m_alinhamento = new QButtonGroup(this);
    m_alinhamento->setExclusive(true);
    const QStringList letras{QStringLiteral("L"), QStringLiteral("C"), QStringLiteral("R")};
    // The button ids are the contract with setDrawing and applyToDrawing: 0 is left, 1 is centre,
    // 2 is right. The letters on the buttons are only captions; the column is i + 1 because column
    // 0 holds the label.
    for (int i = 0; i < 3; ++i) {
        QToolButton* b = botaoMarcavel(letras[i], 34);
        m_alinhamento->addButton(b, i);
        gradeAlinhamento->addWidget(b, 0, i + 1);
        gradeAlinhamento->setColumnStretch(i + 1, 1);
    }
    coluna->addWidget(alinhamento);

    // Style.
    QGroupBox* estilo = grupo(t("Style", "Estilo"), "styleGroup");
    auto* linhasEstilo = leiauteDoGrupo<QVBoxLayout>(estilo);
    linhasEstilo->setSpacing(6);
    auto* linhaFonte = new QHBoxLayout;
    linhaFonte->setSpacing(4);
    m_fonte = new QComboBox;
    // With typing off, the current text is one of the listed families or the extra entry
    // setDrawing adds, and applyToDrawing can store it as it stands.
    m_fonte->setEditable(false);
    m_fonte->addItems(reportFontFamilies());
    m_tamanhoFonte = new QSpinBox;
    m_tamanhoFonte->setRange(1, 200);
    m_tamanhoFonte->setMinimumWidth(56);
    m_tamanhoFonte->setMaximumWidth(66);
    linhaFonte->addWidget(rotulo(t("Font", "Fonte")));
    linhaFonte->addWidget(m_fonte, 1);
    linhaFonte->addWidget(rotulo(t("Size", "Tam.")));
    linhaFonte->addWidget(m_tamanhoFonte);
    linhasEstilo->addLayout(linhaFonte);
    auto* linhaFace = new QHBoxLayout;
    linhaFace->setSpacing(4);
    m_negrito = botaoMarcavel(QStringLiteral("N"), 28);
    m_negrito->setToolTip(t("Bold", "Negrito"));
    QFont negrito = m_negrito->font();
    negrito.setBold(true);
    m_negrito->setFont(negrito);
    m_italico = botaoMarcavel(QStringLiteral("I"), 28);
    m_italico->setToolTip(t("Italic", "Italico"));
    QFont italico = m_italico->font();
    italico.setItalic(true);
    m_italico->setFont(italico);
    m_sublinhado = botaoMarcavel(QStringLiteral("S"), 28);
    m_sublinhado->setToolTip(t("Underline", "Sublinhado"));
    QFont sublinhado = m_sublinhado->font();
    sublinhado.setUnderline(true);
    m_sublinhado->setFont(sublinhado);
    linhaFace->addWidget(m_negrito);
    linhaFace->addWidget(m_italico);
    linhaFace->addWidget(m_sublinhado);
    linhasEstilo->addLayout(linhaFace);
    auto* linhaCor = new QHBoxLayout;
    linhaCor->setSpacing(4);
    const auto botaoCor = [](const QString& dica) {
        auto* b = new QPushButton;
        b->setObjectName(QStringLiteral("colorPreview"));
        b->setMinimumHeight(22);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setToolTip(dica);
        return b;
    };
    m_corLinha = botaoCor(t("Text/line color", "Cor do texto/linha"));
    m_corFundo = botaoCor(t("Background color", "Cor de fundo"));
    m_preencher = new QCheckBox(t("Fill", "Preencher"));
    linhaCor->addWidget(rotulo(t("Color", "Cor")));
    linhaCor->addWidget(m_corLinha, 1);
    linhaCor->addWidget(rotulo(t("Background", "Fundo")));
    linhaCor->addWidget(m_corFundo, 1);
    linhaCor->addWidget(m_preencher);
    linhasEstilo->addLayout(linhaCor);
    m_paleta = new ReportColorPaletteWidget;
    linhasEstilo->addWidget(m_paleta, 0, Qt::AlignHCenter);
    coluna->addWidget(estilo);

    // Transform.
    QGroupBox* transformacao = grupo(t("Transform", "Transformacao"), "transformGroup");
    auto* linhasTransformacao = leiauteDoGrupo<QVBoxLayout>(transformacao);
    linhasTransformacao->setSpacing(6);
    auto* linhaEstilo = new QHBoxLayout;
    linhaEstilo->setSpacing(4);
    m_estiloImagem = new QComboBox;
    // The second argument is the letter stored in estiloImagem; setDrawing looks an entry up by it
    // and applyToDrawing writes it. The visible text may be translated or reordered freely, but
    // the letters must stay, and index 0 is the entry used for an unknown letter.
    m_estiloImagem->addItem(QStringLiteral("1:1"), QStringLiteral("N"));
    m_estiloImagem->addItem(t("Fit", "Ajustar"), QStringLiteral("A"));
    m_estiloImagem->addItem(t("Fill", "Preencher"), QStringLiteral("P"));
    m_estiloImagem->addItem(QStringLiteral("Ozra 200%"), QStringLiteral("E"));
    linhaEstilo->addWidget(rotulo(t("Style", "Estilo")));
    linhaEstilo->addWidget(m_estiloImagem, 1);
    linhasTransformacao->addLayout(linhaEstilo);
    auto* linhaEscala = new QHBoxLayout;
    linhaEscala->setSpacing(4);
    m_ampliacao = caixaDecimal(QString(), 56);
    m_reducao = caixaDecimal(QString(), 56);
    m_giro = caixaDecimal(QString(), 56);
    linhaEscala->addWidget(rotulo(t("Increase %", "Ampliar %")));
    linhaEscala->addWidget(m_ampliacao, 1);
    linhaEscala->addSpacing(4);
    linhaEscala->addWidget(rotulo(t("Decrease %", "Reduzir %")));
    linhaEscala->addWidget(m_reducao, 1);
    linhasTransformacao->addLayout(linhaEscala);
    auto* linhaGiro = new QHBoxLayout;
    linhaGiro->setSpacing(4);
    linhaGiro->addWidget(rotulo(t("Rotation", "Giro")));
    linhaGiro->addWidget(m_giro, 1);
    const QString rotacaoPendente =
        t("Button rotation pending; use the Rotation field.", "Rotacao por botao pendente; use o campo Giro.");
    for (const char* texto : {"G-", "G+"}) {
        auto* b = new QPushButton(QLatin1String(texto));
        b->setEnabled(false);
        b->setToolTip(rotacaoPendente);
        linhaGiro->addWidget(b);
    }
    auto* umPorUm = new QPushButton(QStringLiteral("1:1"));
    umPorUm->setToolTip(
        t("Visual 1:1 fit; does not change the image backend.", "Ajuste visual 1:1; nao altera backend de imagem."));
    linhaGiro->addWidget(umPorUm);
    linhasTransformacao->addLayout(linhaGiro);
    auto* linhaEspelho = new QHBoxLayout;
    linhaEspelho->setSpacing(8);
    m_espelharH = new QCheckBox(t("Mirror H", "Esp. H"));
    m_espelharV = new QCheckBox(t("Mirror V", "Esp. V"));
    linhaEspelho->addWidget(m_espelharH);
    linhaEspelho->addWidget(m_espelharV);
    linhaEspelho->addStretch();
    linhasTransformacao->addLayout(linhaEspelho);
    auto* linhaCorte = new QHBoxLayout;
    linhaCorte->setSpacing(8);
    m_cortar = new QCheckBox(t("Crop", "Cortar"));
    m_filtros = new QCheckBox(t("Filters", "Filtros"));
    m_filtros->setEnabled(false);
    m_filtros->setToolTip(t("Brightness/contrast/sharpen filters still depend on a dedicated C++ backend.",
                            "Filtros de brilho/contraste/sharpen ainda dependem de backend C++ dedicado."));
    linhaCorte->addWidget(m_cortar);
    linhaCorte->addWidget(m_filtros);
    linhaCorte->addStretch();
    linhasTransformacao->addLayout(linhaCorte);
    coluna->addWidget(transformacao);
    coluna->addStretch();

    // The slot takes no argument and reads the controls itself, so one slot serves signals of
    // different types. valueChanged also fires when code sets a value, which is why setDrawing
    // blocks signals while it fills the fields.
    for (QDoubleSpinBox* c : {m_x, m_y, m_largura, m_altura, m_ampliacao, m_reducao, m_giro})
        connect(c, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                &ReportObjectPropertiesPanel::applyToDrawing);
    connect(m_tamanhoFonte, qOverload<int>(&QSpinBox::valueChanged), this,
            &ReportObjectPropertiesPanel::applyToDrawing);
    for (QComboBox* c : {m_fonte, m_estiloImagem})
        connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, &ReportObjectPropertiesPanel::applyToDrawing);
    // buttonClicked comes from a click and not from setChecked, so selecting a button in code does
    // not write to the object.
    connect(m_alinhamento, qOverload<int>(&QButtonGroup::buttonClicked), this,
            &ReportObjectPropertiesPanel::applyToDrawing);
    // The list type is spelled out because check boxes and tool buttons have different pointer
    // types, from which no common type would be deduced.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{m_preencher, m_negrito, m_italico, m_sublinhado,
                                                                      m_espelharH, m_espelharV, m_cortar})
        connect(b, &QAbstractButton::toggled, this, &ReportObjectPropertiesPanel::applyToDrawing);
    // Both colour buttons share one slot, which tells them apart by sender().
    connect(m_corLinha, &QPushButton::clicked, this, &ReportObjectPropertiesPanel::chooseColor);
    connect(m_corFundo, &QPushButton::clicked, this, &ReportObjectPropertiesPanel::chooseColor);
    connect(m_paleta, &ReportColorPaletteWidget::colorSelected, this, &ReportObjectPropertiesPanel::applyPaletteColor);
    connect(m_filtros, &QCheckBox::clicked, this, &ReportObjectPropertiesPanel::showPendingFilter);

    // Must come last: it walks all the child widgets and touches every control, so each one has to
    // exist by now.
    setDrawing(nullptr);
}

QSize ReportObjectPropertiesPanel::minimumSizeHint() const {
    // 220 pixels at least, and never less than its rows need: a fixed
    // minimum let the splitter squeeze the rows below their captions
    // ("Backgr", "Increase %" cut in English).
    return QWidget::minimumSizeHint().expandedTo(QSize(kLarguraMinima, 0));
}

ReportObjectPropertiesPanel::~ReportObjectPropertiesPanel() = default;

// Fills the controls with every signal blocked. Without that, the first setValue would run
// applyToDrawing, which writes all controls, and the previous object's width, font and the rest
// would land in the new object before its own values were read.
void ReportObjectPropertiesPanel::setDrawing(CDesenho* objeto) {
    m_objeto = objeto;
    const QList<QWidget*> filhos = findChildren<QWidget*>();
    QList<bool> bloqueios;
    // blockSignals returns the former state, kept in the same order as filhos so that each widget
    // gets its own state back at the end, even if a caller had blocked it already.
    for (QWidget* w : filhos) bloqueios.append(w->blockSignals(true));
    // A button group is a QObject but not a widget, so findChildren<QWidget*> does not find it and
    // it is blocked separately.
    const bool bloqueioGrupo = m_alinhamento->blockSignals(true);

    // This coarse pass also covers captions and group boxes, which depend only on whether there is
    // an object. The type of the object and the read-only state are applied to the controls at the
    // end, by atualizarHabilitados.
    for (QWidget* w : filhos)
        if (w->objectName() != QLatin1String("panelTitle")) w->setEnabled(objeto != nullptr);
    m_filtros->setEnabled(false);

    // The extra entry of the object shown before goes with it.
    if (m_fonteExtra >= 0) {
        // Asked before the removal, since removeItem moves the current index. If the extra entry
        // was current, the default family is chosen instead of whichever neighbour Qt would pick;
        // if that family is not listed, findText gives -1 and the box shows no selection.
        const bool eraAtual = m_fonte->currentIndex() == m_fonteExtra;
        m_fonte->removeItem(m_fonteExtra);
        m_fonteExtra = -1;
        if (eraAtual) m_fonte->setCurrentIndex(m_fonte->findText(kFontePadrao));
    }

    if (objeto) {
        m_x->setValue(objeto->x / kPixelsPorMm);
        m_y->setValue(objeto->y / kPixelsPorMm);
        // Width and height are derived from the two corners: x = 40 and x2 = 240 give 50.0 mm.
        // applyToDrawing does the reverse.
        m_largura->setValue((objeto->x2 - objeto->x) / kPixelsPorMm);
        m_altura->setValue((objeto->y2 - objeto->y) / kPixelsPorMm);

        const QString familia = objeto->fonte.isEmpty() ? kFontePadrao : objeto->fonte;
        // The match is exact, including case. A family that differs from a listed one only in case
        // gets its own entry, and its spelling survives the next write.
        int indiceFonte = m_fonte->findText(familia, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (indiceFonte < 0) {
            m_fonte->addItem(familia);
            m_fonteExtra = m_fonte->count() - 1;
            indiceFonte = m_fonteExtra;
        }
        m_fonte->setCurrentIndex(indiceFonte);

        // A size of zero or less shows as 10. A fraction is dropped, as the box holds whole
        // numbers: 9.75 shows as 9.
        m_tamanhoFonte->setValue(objeto->tamanhoFonte > 0 ? static_cast<int>(objeto->tamanhoFonte) : 10);
        const QString letra = objeto->estiloImagem.isEmpty() ? QStringLiteral("N") : objeto->estiloImagem.trimmed();
        const int indiceEstilo = m_estiloImagem->findData(letra);
        m_estiloImagem->setCurrentIndex(indiceEstilo >= 0 ? indiceEstilo : 0);
        m_ampliacao->setValue(objeto->ampliacao);
        m_reducao->setValue(objeto->reducao);
        m_giro->setValue(objeto->giro);
        m_espelharH->setChecked(objeto->espelharHorizontal);
        m_espelharV->setChecked(objeto->espelharVertical);
        // Only the second corner tells whether there is a crop: both values at 0 mean none.
        // applyToDrawing uses the same test before it gives an object its starting crop.
        m_cortar->setChecked(objeto->corteX2 != 0 || objeto->corteY2 != 0);
        m_preencher->setChecked(objeto->corFundo != 0);
        m_negrito->setChecked(objeto->negrito);
        m_italico->setChecked(objeto->italico);
        m_sublinhado->setChecked(objeto->sublinhado);
        m_paleta->setCurrentColor(corDe(objeto->cor));
        // A style holding neither "C" nor "R", an empty one included, counts as left; with both
        // letters, centre wins.
        int alinhamento = 0;
        if (objeto->estilo.contains(QLatin1Char('C')))
            alinhamento = 1;
        else if (objeto->estilo.contains(QLatin1Char('R')))
            alinhamento = 2;
        m_alinhamento->button(alinhamento)->setChecked(true);
        m_corLinha->setStyleSheet(QStringLiteral("background:%1;").arg(corDe(objeto->cor).name()));
        mostrarCorFundo();
    }

    // Signals come back only after the last control is filled. What follows merely enables or
    // disables controls and writes nothing to the object.
    m_alinhamento->blockSignals(bloqueioGrupo);
    for (int i = 0; i < filhos.size(); ++i) filhos[i]->blockSignals(bloqueios[i]);
    atualizarHabilitados();
}

// Leaves the values shown as they are. Disabling the controls is one half of the rule; the slots
// that write to the object also test the flag themselves, so a call made from code changes nothing
// either.
void ReportObjectPropertiesPanel::setReadOnly(bool somenteLeitura) {
    m_somenteLeitura = somenteLeitura;
    atualizarHabilitados();
}

// Called after the object or the read-only flag changes, since a control's state depends on both
// and on the object's type. For a frame (kDesenhoQuadro), position, size, line colour, palette,
// background and fill are on, while alignment, font and picture controls are off. Without an
// object editavel is false and everything handled here is off.
void ReportObjectPropertiesPanel::atualizarHabilitados() {
    const bool editavel = m_objeto && !m_somenteLeitura;
    const int tipo = m_objeto ? m_objeto->tipo : -1;
    const bool texto = tipo == kDesenhoTexto;
    for (QWidget* w :
         {static_cast<QWidget*>(m_x), static_cast<QWidget*>(m_y), static_cast<QWidget*>(m_largura),
          static_cast<QWidget*>(m_altura), static_cast<QWidget*>(m_corLinha), static_cast<QWidget*>(m_paleta)})
        w->setEnabled(editavel);
    // The group has no enabled state of its own, so each button is set.
    for (QAbstractButton* b : m_alinhamento->buttons())
        b->setEnabled(editavel && (texto || tipo == kDesenhoSubrelatorio));
    for (QWidget* w :
         {static_cast<QWidget*>(m_fonte), static_cast<QWidget*>(m_tamanhoFonte), static_cast<QWidget*>(m_negrito),
          static_cast<QWidget*>(m_italico), static_cast<QWidget*>(m_sublinhado)})
        w->setEnabled(editavel && texto);
    const bool fundo = tipo == kDesenhoQuadro || tipo == kDesenhoCirculo || texto || tipo == kDesenhoSubrelatorio;
    m_corFundo->setEnabled(editavel && fundo);
    m_preencher->setEnabled(editavel && fundo);
    for (QWidget* w :
         {static_cast<QWidget*>(m_estiloImagem), static_cast<QWidget*>(m_ampliacao), static_cast<QWidget*>(m_reducao),
          static_cast<QWidget*>(m_giro), static_cast<QWidget*>(m_espelharH), static_cast<QWidget*>(m_espelharV),
          static_cast<QWidget*>(m_cortar)})
        w->setEnabled(editavel && tipo == kDesenhoImagem);
    m_filtros->setEnabled(false);
}

// Needs an object: m_objeto is read without a test, and the callers make sure of it. No fill shows
// as #242424, because the 0 would otherwise be painted as #000000, like a real black.
void ReportObjectPropertiesPanel::mostrarCorFundo() {
    const QString nome = m_objeto->corFundo == 0 ? QStringLiteral("#242424") : corDe(m_objeto->corFundo).name();
    m_corFundo->setStyleSheet(QStringLiteral("background:%1;").arg(nome));
}

// Writes controls that are disabled for this type as well, which is why setDrawing fills them all.
// The line colour is not among them: chooseColor and applyPaletteColor store it directly.
void ReportObjectPropertiesPanel::applyToDrawing() {
    if (!m_objeto || m_somenteLeitura) return;
    CDesenho* d = m_objeto;
    d->x = m_x->value() * kPixelsPorMm;
    d->y = m_y->value() * kPixelsPorMm;
    // Uses the x and y just written, so the order matters. Changing X moves the object and keeps
    // its width: X = 10 and width 50 give x = 40 and x2 = 240; X = 20 then gives 80 and 280.
    d->x2 = m_largura->value() * kPixelsPorMm + d->x;
    d->y2 = m_altura->value() * kPixelsPorMm + d->y;
    d->fonte = m_fonte->currentText();
    d->tamanhoFonte = static_cast<float>(m_tamanhoFonte->value());
    d->negrito = m_negrito->isChecked();
    d->italico = m_italico->isChecked();
    d->sublinhado = m_sublinhado->isChecked();
    // The whole style string is replaced by one letter, so other types are left out and keep what
    // theirs holds. Having no button checked (id -1) counts as left.
    if (d->tipo == kDesenhoTexto || d->tipo == kDesenhoSubrelatorio) {
        const int id = m_alinhamento->checkedId();
        d->estilo = id == 1 ? QStringLiteral("C") : id == 2 ? QStringLiteral("R") : QStringLiteral("L");
    }
    // Kept before the overwrite, for the comparison below.
    const QString anterior = d->estiloImagem;
    d->estiloImagem = m_estiloImagem->currentData().toString();
    // A real change of fitting style discards the crop and pan made for the old one; going from
    // empty to "N" is no change. The 0 to 100 set here lasts only while Crop is checked, because
    // the block further down zeroes it otherwise. As corteX2 is then 100, that block does not
    // replace it with 5 to 95.
    if (d->tipo == kDesenhoImagem && normalizarEstilo(anterior) != normalizarEstilo(d->estiloImagem)) {
        d->corteX = 0;
        d->corteY = 0;
        d->corteX2 = 100;
        d->corteY2 = 100;
        d->panX = 0;
        d->panY = 0;
    }
    d->ampliacao = m_ampliacao->value();
    d->reducao = m_reducao->value();
    d->giro = m_giro->value();
    d->espelharHorizontal = m_espelharH->isChecked();
    d->espelharVertical = m_espelharV->isChecked();
    // Unchecking forgets the colour, as 0 is both the value and the mark of no fill. Checking
    // again starts from the dark grey (42, 42, 42), while a colour already there is kept.
    if (!m_preencher->isChecked())
        d->corFundo = 0;
    else if (d->corFundo == 0)
        d->corFundo = argbDe(QColor(42, 42, 42));
    // An existing crop is left alone as long as the box stays checked. Checking it on an object
    // without one starts at 5 to 95 on both axes.
    if (!m_cortar->isChecked()) {
        d->corteX = d->corteY = d->corteX2 = d->corteY2 = 0;
    } else if (d->corteX2 == 0 && d->corteY2 == 0) {
        d->corteX = 5;
        d->corteY = 5;
        d->corteX2 = 95;
        d->corteY2 = 95;
    }
    // Comes after corFundo has its final value. The signal is last, so that a listener reads a
    // completely updated object.
    mostrarCorFundo();
    emit objectChanged();
}

// Any sender other than the background button, or none on a direct call, means the line colour.
void ReportObjectPropertiesPanel::chooseColor() {
    if (!m_objeto || m_somenteLeitura) return;
    const bool fundo = sender() == m_corFundo;
    const QColor inicial = corDe(fundo ? m_objeto->corFundo : m_objeto->cor);
    const QColor cor = escolherCorUsuario(inicial, this);
    // An invalid colour means that nothing was chosen; object and buttons stay as they were.
    if (!cor.isValid()) return;
    if (fundo) {
        // The colour has to be stored before the box is checked. Checking an unchecked box runs
        // applyToDrawing at once, which would find corFundo at 0 and put the default grey there.
        // In that case objectChanged is emitted twice, once from there and once below.
        m_objeto->corFundo = argbDe(cor);
        m_preencher->setChecked(true);
        mostrarCorFundo();
    } else {
        m_objeto->cor = argbDe(cor);
        m_paleta->setCurrentColor(cor);
        m_corLinha->setStyleSheet(QStringLiteral("background:%1;").arg(cor.name()));
    }
    emit objectChanged();
    // Sent for the line colour alone, after the object already holds it.
    if (!fundo) emit lineColorChosen(cor);
}

// Stores only the colour and leaves the other fields untouched, unlike applyToDrawing. The palette
// is not updated, being where the colour came from.
void ReportObjectPropertiesPanel::applyPaletteColor(const QColor& cor) {
    if (!m_objeto || m_somenteLeitura || !cor.isValid()) return;
    m_objeto->cor = argbDe(cor);
    m_corLinha->setStyleSheet(QStringLiteral("background:%1;").arg(cor.name()));
    emit objectChanged();
    emit lineColorChosen(cor);
}

// Connected to clicked, which setChecked does not emit, so unchecking the box here does not call
// this slot again.
void ReportObjectPropertiesPanel::showPendingFilter() {
    if (m_filtros->isChecked()) m_filtros->setChecked(false);
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Informacao;
    m.titulo = t("Filters", "Filtros");
    m.texto = t("Brightness, contrast, gamma and sharpen filters still depend on a dedicated C++ backend.",
                "Filtros de brilho, contraste, gama e sharpen ainda dependem de backend C++ dedicado.");
    m.botoes = CInteracaoUsuario::Ok;
    m.padrao = CInteracaoUsuario::Ok;
    mostrarMensagem(m);
}
