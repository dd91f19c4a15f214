/*
 * Builds the annotation tool buttons and option boxes, with one table giving each tool its code,
 * fallback text, tooltips and picture. The constructor runs through that table, so a tool's code
 * becomes its button group id and its "tool" property, while its place in the table decides only
 * where it stands in the grid. The bar and font controls lie on top of each other in the same grid
 * cells and start hidden; showRowsForTool then shows at most one pair. The tool codes are the
 * annotation canvas's numbering, and documentToolForAnnotationTool turns them into the document
 * canvas's.
 */
#include "findings/ui/ReportPivexToolsPanel.h"

#include "findings/PivexCatalogo.h"

#include "app/Traducao.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The literals hold accents and symbols in UTF-8, hence fromUtf8. The language is settled at the
// call, so a control keeps the text it was built with.
QString t(const char* pt, const char* en) {
    return textoIdioma(QString::fromUtf8(pt), QString::fromUtf8(en));
}

// The code identifies the tool everywhere outside this table. The short text is drawn on the
// button only when the picture cannot be loaded.
struct Ferramenta {
    int codigo;
    const char* texto;
    const char* dicaPt;
    const char* dicaEn;
    const char* icone;
};

// Panel order: the position gives the grid's row (i / 7) and column (i % 7).
const Ferramenta kFerramentas[] = {
    {0, "⌖", "Selecionar", "Select", ":/img/img/pivex-select.png"},
    {1, "✎", "Pincel", "Pencil", ":/img/img/pivex-pincel.png"},
    {2, "╲", "Linha", "Line", ":/img/img/pivex-linha.png"},
    {3, "Medida", "Medida", "Measure", ":/img/img/pivex-medida.png"},
    {4, "↖", "Seta", "Arrow", ":/img/img/pivex-seta.png"},
    {5, "▰", "Quadro", "Rectangle", ":/img/img/pivex-quadro.png"},
    {6, "●", "Circulo", "Circle", ":/img/img/pivex-circulo.png"},
    {10, "Car", "Carie", "Cavity", ":/img/img/pivex-carie.png"},
    {7, "Texto", "Texto", "Text", ":/img/img/pivex-texto.png"},
    {8, "ref", "Referencia", "Reference", ":/img/img/pivex-ref.png"},
    {9, "X", "Xis", "X", ":/img/img/pivex-xis.png"},
    {11, "∿", "Curvas", "Curves", ":/img/img/pivex-curva.png"},
    {12, "↗3", "Seta 3 pontos", "3-point Arrow", ":/img/img/pivex-arrow3.png"},
};

// The search goes by code because codes and positions differ: code 10 stands at position 7. A code
// outside the table gives null, which buildToolButton handles.
const Ferramenta* ferramenta(int codigo) {
    for (const Ferramenta& f : kFerramentas)
        if (f.codigo == codigo) return &f;
    return nullptr;
}

// A tooltip needs both languages, since dicaEn is used whenever dicaPt is given. Without dicaPt
// the box has no tooltip.
QCheckBox* caixa(QWidget* pai, const char* pt, const char* en, const char* dicaPt = nullptr,
                 const char* dicaEn = nullptr, bool marcada = false) {
    auto* c = new QCheckBox(t(pt, en), pai);
    if (dicaPt) c->setToolTip(t(dicaPt, dicaEn));
    c->setChecked(marcada);
    return c;
}

}  // namespace

// The table is indexed by the annotation code, so its order must follow the codes 0 to 12 and not
// the panel's grid. Code 3 gives 9 and code 7 gives 1; -1 or 13 gives 0, the same result as the
// select tool, code 0.
int documentToolForAnnotationTool(int codigo) {
    static const int kDocumento[] = {0, 8, 2, 9, 7, 3, 4, 1, 10, 11, 12, 13, 14};
    return codigo >= 0 && codigo <= 12 ? kDocumento[codigo] : 0;
}

// Static, so a button can be built without a panel. The caller adds it to a group and a layout;
// the code travels with it in the "tool" property.
QToolButton* ReportPivexToolsPanel::buildToolButton(QWidget* pai, const QString& texto, int codigo) {
    auto* b = new QToolButton(pai);
    b->setObjectName(QStringLiteral("pivexAnnotationToolButton"));
    b->setText(texto);
    const Ferramenta* f = ferramenta(codigo);
    const QString dica = f ? t(f->dicaPt, f->dicaEn) : texto;
    b->setToolTip(dica);
    b->setStatusTip(dica);
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setFixedSize(38, 38);
    b->setIconSize(QSize(32, 32));
    const QIcon icone = f ? QIcon(QString::fromLatin1(f->icone)) : QIcon();
    // An icon made from a file name is not null even when the file is missing, so the available
    // sizes are tested too. Without that test a missing picture would leave an icon-only button
    // blank.
    if (!icone.isNull() && !icone.availableSizes().isEmpty()) {
        b->setIcon(icone);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    b->setProperty("tool", codigo);
    return b;
}

ReportPivexToolsPanel::ReportPivexToolsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pivexToolsPanel"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(4);

    auto* grade = new QGridLayout();
    grade->setSpacing(3);
    grade->setContentsMargins(0, 0, 0, 0);
    m_grupo = new QButtonGroup(this);
    m_grupo->setExclusive(true);
    int i = 0;
    for (const Ferramenta& f : kFerramentas) {
        QToolButton* b = buildToolButton(this, QString::fromUtf8(f.texto), f.codigo);
        // The group id is the code, not the loop counter. The eighth button (i = 7) has id 10 and
        // stands at row 1, column 0, because 7 / 7 = 1 and 7 % 7 = 0.
        m_grupo->addButton(b, f.codigo);
        grade->addWidget(b, i / 7, i % 7);
        ++i;
    }
    // Id 0 must be in the table, or button(0) is null here. It starts checked before the view has
    // connected the buttons, so no slot runs for it.
    m_grupo->button(0)->setChecked(true);
    v->addLayout(grade);

    auto* geral = new QGroupBox(t("Geral", "General"), this);
    geral->setObjectName(QStringLiteral("pivexToolsGeneralGroup"));
    auto* g = new QGridLayout(geral);
    g->setContentsMargins(8, 8, 8, 8);
    m_espessura = new QSpinBox(geral);
    m_espessura->setObjectName(QStringLiteral("pivexThicknessSpin"));
    m_espessura->setRange(1, 30);
    m_espessura->setValue(3);
    m_zoom = new QComboBox(geral);
    m_zoom->setObjectName(QStringLiteral("pivexToolZoomCombo"));
    m_zoom->addItems({QStringLiteral("30%"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                      QStringLiteral("150%"), QStringLiteral("200%")});
    m_zoom->setCurrentIndex(0);
    m_cor = new QPushButton(geral);
    m_cor->setObjectName(QStringLiteral("pivexToolColorButton"));
    m_cor->setFixedWidth(54);
    // The button shows the current colour through a style sheet of its own, which wins over the
    // background that the view's sheet gives to push buttons.
    m_cor->setStyleSheet(QStringLiteral("background:#008080;"));
    m_peso = new QComboBox(geral);
    m_peso->setObjectName(QStringLiteral("pivexToolWeightCombo"));
    m_peso->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    m_negrito = caixa(geral, "Negrito autom.", "Automatic bold");
    m_negrito->setObjectName(QStringLiteral("pivexAutoBoldCheck"));
    // The stored flag is read while nothing is connected to the box yet, so setting it does not
    // count as a change by the user.
    m_negrito->setChecked(readPivexIniFlag(QStringLiteral("Negrito")));
    m_rotuloBarra = new QLabel(t("Barra:", "Bar:"), geral);
    m_barra = new QSpinBox(geral);
    m_barra->setObjectName(QStringLiteral("pivexBarSpin"));
    m_barra->setRange(1, 30);
    m_barra->setValue(6);
    m_rotuloFonte = new QLabel(t("Tam. Fonte:", "Font size:"), geral);
    m_fonte = new QSpinBox(geral);
    m_fonte->setObjectName(QStringLiteral("pivexFontSizeSpin"));
    m_fonte->setRange(6, 72);
    m_fonte->setValue(10);
    // An explicit hide() outlasts the showing of the parent, so both pairs stay out of sight until
    // showRowsForTool asks for one.
    for (QWidget* w : {static_cast<QWidget*>(m_rotuloBarra), static_cast<QWidget*>(m_barra),
                       static_cast<QWidget*>(m_rotuloFonte), static_cast<QWidget*>(m_fonte)})
        w->hide();
    g->addWidget(new QLabel(t("Espessura:", "Thickness:"), geral), 0, 0);
    g->addWidget(m_espessura, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Zoom:"), geral), 0, 2);
    g->addWidget(m_zoom, 0, 3);
    g->addWidget(new QLabel(t("Cor:", "Color:"), geral), 1, 0);
    g->addWidget(m_cor, 1, 1);
    g->addWidget(new QLabel(t("Peso:", "Weight:"), geral), 1, 2);
    g->addWidget(m_peso, 1, 3);
    g->addWidget(m_negrito, 2, 0, 1, 2);
    // Bar and font size share columns 2 and 3 of this row. This works only while the two are never
    // visible together.
    g->addWidget(m_rotuloBarra, 2, 2);
    g->addWidget(m_rotuloFonte, 2, 2);
    g->addWidget(m_barra, 2, 3);
    g->addWidget(m_fonte, 2, 3);
    v->addWidget(geral);

    auto* tomo = new QGroupBox(t("Texto Tomo", "Tomography Text"), this);
    tomo->setObjectName(QStringLiteral("pivexToolsTomoTextGroup"));
    auto* gt = new QGridLayout(tomo);
    gt->setContentsMargins(8, 8, 8, 8);
    // The boxes of this group that pass true as the last argument start checked: abbreviated,
    // tooth text and general text. The others start unchecked.
    m_inicioSeta =
        caixa(tomo, "Inicio da Seta", "Arrow Start", "Texto no inicio da seta", "Text at the start of the arrow");
    m_abreviado = caixa(tomo, "Abreviado", "Abbreviated", nullptr, nullptr, true);
    m_addDente = caixa(tomo, "Add. Nº Dente", "Add. Tooth No.", "Adiciona Numero do Dente ao Texto",
                       "Adds Tooth Number to the Text");
    m_nome = caixa(tomo, "Nome", "Name");
    m_textoDente =
        caixa(tomo, "Texto Dente/Reg", "Tooth/Region Text", "Adiciona texto que foi cadastrado no Dente/Região",
              "Adds text registered on the Tooth/Region", true);
    m_textoGeral = caixa(tomo, "Texto Geral", "General Text", "Adiciona texto cadastrado no Geral",
                         "Adds text registered in General", true);
    m_inicioSeta->setObjectName(QStringLiteral("pivexTextArrowCheck"));
    m_abreviado->setObjectName(QStringLiteral("pivexAbbrevCheck"));
    m_addDente->setObjectName(QStringLiteral("pivexAddToothCheck"));
    m_nome->setObjectName(QStringLiteral("pivexNameCheck"));
    m_textoDente->setObjectName(QStringLiteral("pivexToothTextCheck"));
    m_textoGeral->setObjectName(QStringLiteral("pivexGeneralTextCheck"));
    gt->addWidget(m_inicioSeta, 0, 0);
    gt->addWidget(m_abreviado, 0, 1);
    gt->addWidget(m_addDente, 1, 0);
    gt->addWidget(m_nome, 1, 1);
    gt->addWidget(m_textoDente, 2, 0, 1, 2);
    gt->addWidget(m_textoGeral, 3, 0, 1, 2);
    v->addWidget(tomo);
}

// The two conditions must stay disjoint because the controls share cells. Code 3 shows the bar,
// codes 4, 7, 8 and 12 show the font size, and another code such as 1 hides both pairs.
void ReportPivexToolsPanel::showRowsForTool(int codigo) {
    const bool barra = codigo == 3;
    const bool fonte = codigo == 4 || codigo == 7 || codigo == 8 || codigo == 12;
    m_rotuloBarra->setVisible(barra);
    m_barra->setVisible(barra);
    m_rotuloFonte->setVisible(fonte);
    m_fonte->setVisible(fonte);
}
