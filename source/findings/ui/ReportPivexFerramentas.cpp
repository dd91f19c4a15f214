// The chosen finding and tool in the findings view: a description picked in
// one of the three tables, a tool button, a colour or an option prepares the
// odontogram canvas and the document canvas the same way; the tooth findings
// and information panels follow; the host gets the same tool state through
// its hook, to arm the same tool on its own views.
#include "findings/ui/ReportPivexView.h"

#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "findings/ui/ReportPivexDescriptionsPanel.h"
#include "findings/ui/ReportPivexToolsPanel.h"

#include "app/Traducao.h"
#include "app/ui/CDicaFerramentaCursor.h"
#include "app/ui/EscolhaCor.h"
#include "reports/ui/ReportCanvas.h"
#include "stores/CCatalogoDescricoes.h"
#include "stores/CDesenho.h"
#include "stores/TiposDesenho.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The literals are read as UTF-8 so that accented words survive. When a caller fills in a "%1",
// both languages need the placeholder.
QString t(const char* pt, const char* en) {
    return textoIdioma(QString::fromUtf8(pt), QString::fromUtf8(en));
}

// These values index m_infoValores, so their order must match the rows of the table in
// buildInfoPanel. A row added to one has to be added to the other.
enum LinhaInfo { InfoFerramenta, InfoTexto, InfoSeta, InfoDente, InfoTomo };

/// The digit characters of a region reference, in order.
QString digitos(const QString& texto) {
    // "D18" gives "18"; a reference without digits gives an empty string, which callers take as
    // having no tooth number.
    QString r;
    for (const QChar c : texto)
        if (c.isDigit()) r.append(c);
    return r;
}

/// The column-1 item of a table's current row, or null.
QTableWidgetItem* itemAtual(const QTableWidget* tabela) {
    // The result is also null when the row exists but its column-1 cell was never filled, so
    // callers test the item and not the row.
    if (!tabela || tabela->currentRow() < 0) return nullptr;
    return tabela->item(tabela->currentRow(), 1);
}

// A missing box counts as unchecked.
bool marcada(const QCheckBox* c) {
    return c && c->isChecked();
}

// With signals blocked, the toggled slots do not run, so the label and the information panel are
// not recomputed here; the caller does that when it is wanted.
void marcarSemSinal(QCheckBox* c, bool valor) {
    if (!c) return;
    const QSignalBlocker bloqueio(c);
    c->setChecked(valor);
}

// The box must exist. It still clamps the value to its own range, so it may end up showing a
// different number from the one passed.
void valorSemSinal(QSpinBox* s, int valor) {
    const QSignalBlocker bloqueio(s);
    s->setValue(valor);
}

}  // namespace

// ------------------------------------------------------------ tool names

int toolCodeFromName(const QString& nome) {
    // Case and outer spaces are ignored, so " Seta " gives 4. Accented and plain spellings are
    // both listed because no accent folding is done.
    const QString n = nome.trimmed().toLower();
    static const struct {
        const char* nome;
        int codigo;
    } kNomes[] = {{"pincel", 1},  {"linha", 2},   {"medida", 3},     {"seta", 4},        {"quadro", 5}, {"circulo", 6},
                  {"círculo", 6}, {"texto", 7},   {"referencia", 8}, {"referência", 8},  {"xis", 9},    {"carie", 10},
                  {"cárie", 10},  {"bezier", 11}, {"curvas", 11},    {"seta3pontos", 12}};
    // The exact names go first; the test for a "3" comes after them. "seta 3 pontas" is not listed
    // but gives 12, while a name that is unknown and has no 3 gives 0, no tool.
    for (const auto& e : kNomes)
        if (n == QString::fromUtf8(e.nome)) return e.codigo;
    // The three-point arrow goes by many spellings, every one with its 3.
    return n.contains(QLatin1Char('3')) ? 12 : 0;
}

// The array position is the tool code, so the order must follow the codes in toolCodeFromName.
// Anything outside 1 to 12, such as the -1 of no checked button, gives "nenhum". Aliases do not
// survive the round trip: "curvas" becomes 11 and comes back as "bezier".
QString toolNameFromCode(int codigo) {
    static const char* const kNomes[] = {"nenhum", "pincel",     "linha", "medida", "seta",   "quadro",     "circulo",
                                         "texto",  "referencia", "xis",   "carie",  "bezier", "seta3pontos"};
    return QLatin1String(codigo >= 1 && codigo <= 12 ? kNomes[codigo] : kNomes[0]);
}

// Only the last suffix is dropped: an image "arcada.sup.png" of kind "RX" reads "RX - arcada.sup".
// Without images the result is a dash, the same mark the panel starts with.
QString firstImageSummary(const ReportAttendanceContext& contexto) {
    if (contexto.images.isEmpty()) return QStringLiteral("-");
    const ReportAttendanceImage& img = contexto.images.first();
    const QString nome = QFileInfo(img.path).completeBaseName();
    return img.kind.isEmpty() ? nome : img.kind + QStringLiteral(" - ") + nome;
}

// ---------------------------------------------------------------- panels

QWidget* ReportPivexView::buildToothFindingsPanel() {
    // Created without a parent, so the caller has to place it somewhere that takes ownership.
    auto* painel = new QWidget();
    painel->setObjectName(QStringLiteral("pivexToothPanel"));
    painel->setMinimumWidth(80);
    auto* v = new QVBoxLayout(painel);
    v->setContentsMargins(8, 10, 8, 8);
    v->setSpacing(4);
    m_cabecalhoDente = new QLabel(QStringLiteral("-"), painel);
    m_cabecalhoDente->setObjectName(QStringLiteral("pivexToothHeader"));
    m_cabecalhoDente->setStyleSheet(QStringLiteral("color:#6ee7a8; font-weight:bold; font-size:16px;"));
    m_cabecalhoDente->setAlignment(Qt::AlignCenter);
    m_cabecalhoDente->setWordWrap(true);
    v->addWidget(m_cabecalhoDente, 0);
    m_contagemDente = new QLabel(t("0 itens", "0 items"), painel);
    m_contagemDente->setObjectName(QStringLiteral("pivexToothCount"));
    m_contagemDente->setStyleSheet(QStringLiteral("color:#9ad0ff; font-size:10px;"));
    m_contagemDente->setAlignment(Qt::AlignCenter);
    v->addWidget(m_contagemDente, 0);
    // Column 0 is a colour swatch, column 1 the text that also carries the data roles. Rows come
    // from fillToothFindings alone.
    m_tabelaDente = new QTableWidget(0, 2, painel);
    m_tabelaDente->setObjectName(QStringLiteral("pivexToothFindingsTable"));
    m_tabelaDente->setHorizontalHeaderLabels({QString(), t("Achado", "Finding")});
    m_tabelaDente->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabelaDente->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabelaDente->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabelaDente->verticalHeader()->setVisible(false);
    QHeaderView* cabecalho = m_tabelaDente->horizontalHeader();
    cabecalho->setStretchLastSection(false);
    cabecalho->setSectionResizeMode(0, QHeaderView::Fixed);
    cabecalho->resizeSection(0, 38);
    cabecalho->setSectionResizeMode(1, QHeaderView::Stretch);
    m_tabelaDente->setContextMenuPolicy(Qt::CustomContextMenu);
    // A click is used and not a change of current cell: clicking the same finding again applies it
    // again, and refilling the table applies nothing.
    connect(m_tabelaDente, &QTableWidget::cellClicked, this, &ReportPivexView::applyToothFinding);
    v->addWidget(m_tabelaDente, 1);
    return painel;
}

QWidget* ReportPivexView::buildInfoPanel() {
    auto* painel = new QWidget();
    painel->setObjectName(QStringLiteral("pivexInfoBody"));
    painel->setMinimumWidth(80);
    auto* g = new QGridLayout(painel);
    g->setContentsMargins(12, 14, 10, 10);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(9);
    const struct {
        const char* pt;
        const char* en;
        const char* nome;
        QString valor;
    } linhas[] = {{"Ferramenta:", "Tool:", "pivexInfoTool", t("referencia", "reference")},
                  {"Texto:", "Text:", "pivexInfoText", QStringLiteral("IID+")},
                  {"Seta:", "Arrow:", "pivexInfoArrow", t("Fim (Abreviado)", "End (Abbreviated)")},
                  {"Adiciona Nº Dente:", "Add Tooth No.:", "pivexInfoAddTooth", t("Nao", "No")},
                  {"Tomo:", "Tomography:", "pivexInfoTomography", QStringLiteral("-")}};
    // The row number is also the index into m_infoValores, which is how the LinhaInfo names reach
    // the right label. The texts set here are starting values that refreshInfoPanel and
    // showToolInfo replace.
    for (int i = 0; i < 5; ++i) {
        g->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(t(linhas[i].pt, linhas[i].en)), painel), i, 0);
        auto* valor = new QLabel(linhas[i].valor, painel);
        valor->setObjectName(QLatin1String(linhas[i].nome));
        valor->setStyleSheet(QStringLiteral("color:#6ee7a8;"));
        g->addWidget(valor, i, 1);
        m_infoValores[i] = valor;
    }
    // The empty sixth row takes the spare height and keeps the five others together at the top.
    g->setRowStretch(5, 1);
    return painel;
}

// The information panel is set up even when there is no descriptions panel; everything after that
// check needs its tables and the tools panel it holds.
void ReportPivexView::connectToolChoices() {
    if (QDockWidget* info = dock("pivexDockInfo")) info->setWidget(buildInfoPanel());
    if (m_canvas) connect(m_canvas, &ReportCanvas::selectionChanged, this, &ReportPivexView::onCanvasSelectionChanged);
    if (!m_descricoes) return;
    // The main table applies a description on any change of the current cell, so moving with the
    // keyboard works too. That is why applyDescription blocks this table's signals when it selects
    // a row itself. The marked table reacts to clicks, so the same row can be applied twice in
    // succession.
    connect(m_descricoes->descriptionsTable(), &QTableWidget::currentCellChanged, this,
            &ReportPivexView::applySelectedDescription);
    connect(m_descricoes->markedTable(), &QTableWidget::cellClicked, this, &ReportPivexView::applyMarkedDescription);
    ReportPivexToolsPanel* f = toolsPanel();
    connect(f->addToothCheck(), &QCheckBox::toggled, this, &ReportPivexView::onAddToothCheckToggled);
    connect(f->textArrowCheck(), &QCheckBox::toggled, this, &ReportPivexView::onTextArrowCheckToggled);
    f->colorButton()->setStyleSheet(QStringLiteral("background:%1;").arg(m_corFerramenta.name()));
    // The button and selection state exists before any signal has been received, so the rows and
    // the header are brought in line with it once here.
    updateBarRowVisibility();
    updateFontSizeRowVisibility();
    updateToothPanelHeader();
}

// ------------------------------------------------------------ tooth panel

void ReportPivexView::updateToothPanelHeader() {
    if (m_cabecalhoDente) {
        // A leading D is dropped before the number test: "D18" and "18" both read "Dente 18". A
        // reference such as "D5" or "123" is not two characters long after that and shows the
        // region's own label instead.
        QString resto = m_regiaoAtivaRef.trimmed();
        if (resto.startsWith(QLatin1Char('D'), Qt::CaseInsensitive)) resto.remove(0, 1);
        bool numero = false;
        resto.toInt(&numero, 10);
        const bool dente = numero && resto.size() == 2;
        // An empty label means that no region is selected, whatever the reference holds, so it is
        // tested first.
        if (m_regiaoAtivaRotulo.isEmpty())
            m_cabecalhoDente->setText(t("Nenhuma regiao selecionada", "No region selected"));
        else if (dente)
            m_cabecalhoDente->setText(t("Dente %1", "Tooth %1").arg(resto));
        else
            m_cabecalhoDente->setText(m_regiaoAtivaRotulo);
    }
    if (m_contagemDente && m_tabelaDente)
        m_contagemDente->setText(t("%1 itens", "%1 items").arg(m_tabelaDente->rowCount()));
}

// An unknown or empty region yields an empty list, so the table is cleared and the count returns
// to zero. The catalogue is passed in and each reference is looked up in it, because the region
// stores references only.
void ReportPivexView::fillToothFindings(const QList<CDescricao>& descricoes) {
    if (!m_tabelaDente) return;
    m_tabelaDente->setRowCount(0);
    const QStringList referencias = m_achadosRegiao.value(m_regiaoAtivaRef.trimmed());
    QTableWidget* marcadas = markedTable();
    for (const QString& ref : referencias) {
        const CDescricao d = buscarDescricaoPorNome(descricoes, ref);
        // A finding whose description left the catalogue has nothing to show.
        if (d.nome.isEmpty()) continue;
        QColor cor;
        // The colour comes from the marked table, matched by exact reference. The loop does not
        // stop at a match, so with duplicates the last row's colour is used. Without a match the
        // colour stays invalid and the swatch is left unpainted.
        for (int i = 0; marcadas && i < marcadas->rowCount(); ++i) {
            const QTableWidgetItem* item = marcadas->item(i, 1);
            if (item && item->data(Qt::UserRole + 1).toString() == ref)
                cor = item->data(Qt::UserRole + 3).value<QColor>();
        }
        const int linha = m_tabelaDente->rowCount();
        m_tabelaDente->insertRow(linha);
        auto* amostra = new QTableWidgetItem();
        if (cor.isValid()) amostra->setBackground(cor);
        // With order 3, name "Implante" and reference "IMP" the row reads "3 - Implante (IMP)".
        // The three strings go into one arg call, so a percent sign followed by a digit inside a
        // name is not taken for a placeholder.
        auto* texto =
            new QTableWidgetItem(QStringLiteral("%1 - %2 (%3)").arg(QString::number(d.ordem), d.nome, d.referencia));
        // applyToothFinding reads these two roles back. They carry the same numbers as in the
        // marked table, where the colour above was found.
        texto->setData(Qt::UserRole + 1, ref);
        texto->setData(Qt::UserRole + 3, cor);
        m_tabelaDente->setItem(linha, 0, amostra);
        m_tabelaDente->setItem(linha, 1, texto);
    }
    updateToothPanelHeader();
}

void ReportPivexView::refreshToothFindingsPanel() {
    if (m_descricoes) fillToothFindings(descriptionCatalogue());
}

// Both fields are set first because the three calls read them: the header shows them, the findings
// are looked up by the reference, and the label may take its digits. The header is updated here as
// well as by the refill, which is skipped without a descriptions panel.
void ReportPivexView::setSelectedRegionState(const QString& referencia, const QString& rotulo) {
    m_regiaoAtivaRef = referencia.trimmed();
    m_regiaoAtivaRotulo = rotulo.trimmed();
    updateToothPanelHeader();
    refreshToothFindingsPanel();
    applyLabelOptions();
}

// The refresh after the state change is what sends the new region to the cursor hint and the host;
// setSelectedRegionState alone does not arm the tool.
void ReportPivexView::onOdontoRegionSelected(const QString& referencia, const QString& rotulo) {
    setSelectedRegionState(referencia, rotulo);
    refreshInfoPanel();
}

// ------------------------------------------------------------ information

QString ReportPivexView::labelTextFor(const CDescricao& descricao, const QString& reserva) const {
    // The abbreviation is tested before the name. If the chosen field is empty in the description,
    // or neither box is checked, the fallback is used, so the label is empty only when the
    // fallback is.
    const ReportPivexToolsPanel* f = toolsPanel();
    QString texto = reserva;
    if (f && marcada(f->abbrevCheck()))
        texto = descricao.referencia;
    else if (f && marcada(f->nameCheck()))
        texto = descricao.nome;
    return texto.isEmpty() ? reserva : texto;
}

// "IMP" with region "D18" becomes "IMP 18". A region without digits leaves the text as it is, with
// no trailing space.
QString ReportPivexView::appendToothNumber(const QString& texto, bool acrescentar) const {
    if (!acrescentar) return texto;
    const QString numeros = digitos(m_regiaoAtivaRef);
    return numeros.isEmpty() ? texto : texto + QLatin1Char(' ') + numeros;
}

// Derives the whole panel from the current table row, the option boxes and the region, then arms
// the tool. The option slots end here, which is how a changed box reaches the host.
void ReportPivexView::refreshInfoPanel() {
    ReportPivexToolsPanel* f = toolsPanel();
    CDescricao selecionada;
    if (QTableWidgetItem* item = itemAtual(m_descricoes ? m_descricoes->descriptionsTable() : nullptr)) {
        const QString ref = item->data(Qt::UserRole + 1).toString();
        if (!ref.isEmpty()) {
            const CDescricao d = buscarDescricaoPorNome(descriptionCatalogue(), ref);
            // A reference that is not in the catalogue leaves the description empty, and the tool
            // row then asks for a selection.
            if (!d.nome.isEmpty()) selecionada = d;
        }
    }
    const bool dente = f && marcada(f->addToothCheck());
    if (QLabel* l = m_infoValores[InfoFerramenta])
        l->setText(selecionada.ferramentaPadrao.isEmpty() ? t("selecionar", "select") : selecionada.ferramentaPadrao);
    if (QLabel* l = m_infoValores[InfoTexto]) {
        // Without a chosen description its reference and name are empty, so the active region's
        // reference is shown in their place.
        QString texto = labelTextFor(selecionada, m_regiaoAtivaRef);
        const QString numeros = digitos(m_regiaoAtivaRef);
        if (dente && !numeros.isEmpty()) texto += QLatin1Char(' ') + numeros;
        l->setText(texto);
    }
    // These words are the older product's in both languages.
    if (QLabel* l = m_infoValores[InfoSeta])
        l->setText(QStringLiteral("%1 (%2)").arg(
            f && marcada(f->textArrowCheck()) ? QStringLiteral("Início") : QStringLiteral("Fim"),
            f && marcada(f->nameCheck()) ? QStringLiteral("Nome") : QStringLiteral("Abreviado")));
    if (QLabel* l = m_infoValores[InfoDente]) l->setText(dente ? t("Sim", "Yes") : t("Nao", "No"));
    if (QLabel* l = m_infoValores[InfoTomo]) l->setText(firstImageSummary(m_contexto));
    // Must stay last: currentToolState takes the label text from the panel, so arming earlier
    // would send the previous one.
    armCurrentTool();
}

// Writes the values it is given without looking at the table, and also hands the label to the
// odontogram. refreshInfoPanel rewrites the same five rows but leaves the canvas text alone.
void ReportPivexView::showToolInfo(const QString& ferramenta, const QString& rotulo, const QString& imagem) {
    ReportPivexToolsPanel* f = toolsPanel();
    if (QLabel* l = m_infoValores[InfoFerramenta]) l->setText(ferramenta);
    if (QLabel* l = m_infoValores[InfoTexto]) l->setText(rotulo);
    if (QLabel* l = m_infoValores[InfoSeta])
        l->setText(f && marcada(f->abbrevCheck()) ? t("Fim (Abreviado)", "End (Abbreviated)") : t("Fim", "End"));
    if (QLabel* l = m_infoValores[InfoDente])
        l->setText(f && marcada(f->addToothCheck()) ? t("Sim", "Yes") : t("Nao", "No"));
    if (QLabel* l = m_infoValores[InfoTomo]) l->setText(imagem);
    if (m_odontograma) m_odontograma->setReferenceText(rotulo);
}

// Rebuilds the label of the current row and gives it to both canvases. With no row or an empty
// reference they keep their last label. The information panel is not touched, so the option slots
// call refreshInfoPanel afterwards.
void ReportPivexView::applyLabelOptions() {
    QTableWidgetItem* item = itemAtual(m_descricoes ? m_descricoes->descriptionsTable() : nullptr);
    const QString ref = item ? item->data(Qt::UserRole + 1).toString() : QString();
    if (ref.isEmpty()) return;
    // The item exists here, since a missing one gave an empty reference above. The text recorded
    // in the row is preferred over the reference as the fallback label.
    const QString gravado = item->data(Qt::UserRole + 4).toString();
    const CDescricao d = buscarDescricaoPorNome(descriptionCatalogue(), ref);
    ReportPivexToolsPanel* f = toolsPanel();
    const QString rotulo =
        appendToothNumber(labelTextFor(d, gravado.isEmpty() ? ref : gravado), f && marcada(f->addToothCheck()));
    if (m_odontograma) m_odontograma->setReferenceText(rotulo);
    if (m_canvas) {
        m_canvas->setPivexLabel(rotulo);
        m_canvas->setPivexArrowStartText(f && marcada(f->textArrowCheck()));
    }
}

namespace {

/// Of the pair, at most one is checked; the one the user unchecked while
/// the other is not checked is checked again.
void parExclusivo(QCheckBox* mudou, QCheckBox* outra, bool marcado) {
    // Both corrections are made with signals blocked; otherwise changing one box would run the
    // other box's slot in the middle of this one.
    if (marcado)
        marcarSemSinal(outra, false);
    else if (!marcada(outra))
        marcarSemSinal(mudou, true);
}

}  // namespace

// The pair is settled first because the label and the panel read both boxes. The canvases get the
// label next, and the refresh ends by arming the tool.
void ReportPivexView::onAbbrevCheckToggled(bool marcado) {
    if (ReportPivexToolsPanel* f = toolsPanel()) parExclusivo(f->abbrevCheck(), f->nameCheck(), marcado);
    applyLabelOptions();
    refreshInfoPanel();
}

void ReportPivexView::onNameCheckToggled(bool marcado) {
    if (ReportPivexToolsPanel* f = toolsPanel()) parExclusivo(f->nameCheck(), f->abbrevCheck(), marcado);
    applyLabelOptions();
    refreshInfoPanel();
}

// This box stands alone, so there is no partner to correct before the label is rebuilt.
void ReportPivexView::onAddToothCheckToggled() {
    applyLabelOptions();
    refreshInfoPanel();
}

void ReportPivexView::onTextArrowCheckToggled() {
    applyLabelOptions();
    refreshInfoPanel();
}

// ------------------------------------------------------------------ tools

namespace {

/// The options as the tools panel holds them, or their fall-backs.
struct Opcoes {
    // These values stand when there is no tools panel. The struct is a snapshot: a box changed
    // after construction does not change it.
    int espessura = 3, barra = 6, fonte = 10;
    bool negrito = false;
    explicit Opcoes(const ReportPivexToolsPanel* f) {
        if (!f) return;
        espessura = f->thicknessSpin()->value();
        barra = f->barSpin()->value();
        fonte = f->fontSizeSpin()->value();
        negrito = f->autoBoldCheck()->isChecked();
    }
};

/// The code of the checked tool button; -1 when none is checked.
int codigoMarcado(const ReportPivexToolsPanel* f) {
    // The code is read from the button's "tool" property, while applyDescriptionValues finds
    // buttons by their id in the group. The two must hold the same number for a description to
    // check the button whose code is read here.
    const QAbstractButton* b = f ? f->toolGroup()->checkedButton() : nullptr;
    return b ? b->property("tool").toInt() : -1;
}

}  // namespace

// Gives the tool and the present options to both canvases, so that drawing on either looks the
// same. It does not check a button; callers that start from a code and not from a click do that
// themselves.
void ReportPivexView::selectTool(int codigo) {
    const Opcoes o(toolsPanel());
    if (m_odontograma) {
        m_odontograma->setTool(codigo);
        m_odontograma->setThickness(o.espessura);
        m_odontograma->setColor(m_corFerramenta);
        m_odontograma->setBold(o.negrito);
    }
    if (m_canvas) {
        // The document canvas numbers its tools differently from the odontogram, so the code is
        // translated for it.
        m_canvas->setTool(documentToolForAnnotationTool(codigo));
        m_canvas->setPivexColor(m_corFerramenta);
        m_canvas->setPivexThickness(o.espessura);
        m_canvas->setPivexBarSize(o.barra);
        m_canvas->setPivexFontSize(o.fonte);
        // Keys typed next go to the document canvas and not to the button just pressed.
        m_canvas->setFocus(Qt::OtherFocusReason);
    }
    updateBarRowVisibility();
    updateFontSizeRowVisibility();
    // The label in the panel is read and written back, so choosing a tool keeps the description's
    // text. "IID+" is used only while the panel has not been built.
    const QLabel* texto = m_infoValores[InfoTexto];
    showToolInfo(toolNameFromCode(codigo), texto ? texto->text() : QStringLiteral("IID+"), QStringLiteral("-"));
    armCurrentTool();
}

// Does nothing when the sender is not a button, as on a direct call.
void ReportPivexView::setToolFromButton() {
    if (auto* botao = qobject_cast<QAbstractButton*>(sender())) selectTool(botao->property("tool").toInt());
}

// Passes options on without changing the tool, so it can run on every change of a box. It ends by
// arming, because colour, thickness and text size are part of the state the host receives.
void ReportPivexView::syncToolOptions() {
    ReportPivexToolsPanel* f = toolsPanel();
    const Opcoes o(f);
    if (m_odontograma) {
        m_odontograma->setThickness(o.espessura);
        m_odontograma->setColor(m_corFerramenta);
        m_odontograma->setBold(o.negrito);
        // Without a tools panel the odontogram keeps its own font size and does not take the
        // fall-back of 10.
        if (f) m_odontograma->setFontSize(o.fonte);
    }
    if (m_canvas) {
        m_canvas->setPivexColor(m_corFerramenta);
        m_canvas->setPivexThickness(o.espessura);
        m_canvas->setPivexBarSize(o.barra);
        m_canvas->setPivexFontSize(o.fonte);
        // The selected drawings take the options too, as one change of the
        // document without an undo step of its own.
        m_canvas->applyThicknessToSelection(o.espessura);
        m_canvas->applyBarSizeToSelection(o.barra);
        m_canvas->applyFontSizeToSelection(o.fonte);
    }
    armCurrentTool();
}

// A cancelled choice returns an invalid colour and leaves everything as it was. The chosen colour
// holds until a description is applied, which lifts the fixed mark again and may bring a colour of
// its own.
void ReportPivexView::chooseColor() {
    const QColor cor = escolherCorUsuario(m_corFerramenta, this, QStringLiteral("Cor"));
    if (!cor.isValid()) return;
    m_corFerramenta = cor;
    if (ReportPivexToolsPanel* f = toolsPanel())
        f->colorButton()->setStyleSheet(QStringLiteral("background:%1;").arg(cor.name()));
    // A colour the user chose holds for every new drawing, not the
    // description's cycle.
    if (m_canvas) m_canvas->setPivexColorFixed(true);
    syncToolOptions();
}

// A null drawing means the selection was cleared: the boxes keep their values, and just the
// visibility of the two rows is worked out again.
void ReportPivexView::onCanvasSelectionChanged(CDesenho* desenho) {
    ReportPivexToolsPanel* f = toolsPanel();
    if (desenho && f) {
        // Showing the drawing's values is no choice of the user's: the
        // boxes change without restyling anything.
        if (desenho->espessura > 0) valorSemSinal(f->thicknessSpin(), desenho->espessura);
        // The bar size is taken from measurements alone. The value is cut to a whole number before
        // the test, so 0.8 becomes 0 and leaves the box alone, while 6.9 shows as 6.
        if (desenho->tipo == kDesenhoMedida && static_cast<int>(desenho->Haste) > 0)
            valorSemSinal(f->barSpin(), static_cast<int>(desenho->Haste));
        const int tipo = desenho->tipo;
        const bool rotulado =
            tipo == kDesenhoSeta || tipo == kDesenhoTexto || tipo == kDesenhoReferencia || tipo == kDesenhoSeta3Pontos;
        // The same cut applies to the font size, and only to the four kinds that
        // updateFontSizeRowVisibility shows the row for.
        if (rotulado && static_cast<int>(desenho->tamanhoFonte) > 0)
            valorSemSinal(f->fontSizeSpin(), static_cast<int>(desenho->tamanhoFonte));
    }
    updateBarRowVisibility();
    updateFontSizeRowVisibility();
}

// The row shows for the measure tool, code 3, or for a selected measurement, whichever tool is
// checked. It therefore has to be called after a change of either the tool or the selection.
void ReportPivexView::updateBarRowVisibility() {
    ReportPivexToolsPanel* f = toolsPanel();
    if (!f) return;
    const CDesenho* d = m_canvas ? m_canvas->selectedObject() : nullptr;
    const bool visivel = codigoMarcado(f) == 3 || (d && d->tipo == kDesenhoMedida);
    f->barLabel()->setVisible(visivel);
    f->barSpin()->setVisible(visivel);
}

void ReportPivexView::updateFontSizeRowVisibility() {
    ReportPivexToolsPanel* f = toolsPanel();
    if (!f) return;
    const int c = codigoMarcado(f);
    const CDesenho* d = m_canvas ? m_canvas->selectedObject() : nullptr;
    // 0 stands for no selected drawing.
    const int tipo = d ? d->tipo : 0;
    // The codes are those of the arrow, the text, the reference and the three-point arrow in
    // toolNameFromCode, matched by the same four drawing kinds on the selection side.
    const bool visivel = c == 4 || c == 7 || c == 8 || c == 12 || tipo == kDesenhoSeta || tipo == kDesenhoTexto ||
                         tipo == kDesenhoReferencia || tipo == kDesenhoSeta3Pontos;
    f->fontSizeLabel()->setVisible(visivel);
    f->fontSizeSpin()->setVisible(visivel);
}

// ------------------------------------------------------------ tool state

PivexToolState ReportPivexView::currentToolState() const {
    // Collected from the widgets each time and not kept, so it cannot lag behind them. A field
    // whose source is missing keeps the default of PivexToolState.
    PivexToolState s;
    const ReportPivexToolsPanel* f = toolsPanel();
    // With no button checked the name is left at its default and does not become "nenhum";
    // armCurrentTool accepts both an empty name and that word as no tool.
    if (f && f->toolGroup()->checkedButton()) s.toolName = toolNameFromCode(codigoMarcado(f));
    if (const QTableWidgetItem* item = itemAtual(m_descricoes ? m_descricoes->descriptionsTable() : nullptr))
        s.descriptionReference = item->data(Qt::UserRole + 1).toString();
    s.regionReference = m_regiaoAtivaRef;
    s.regionName = m_regiaoAtivaRotulo;
    if (const QLabel* texto = m_infoValores[InfoTexto]) s.labelText = texto->text();
    // The value holds alpha, red, green and blue from the highest byte down: opaque #0084a8 gives
    // 0xff0084a8. An invalid colour gives 0.
    s.colourArgb = m_corFerramenta.isValid() ? static_cast<std::uint32_t>(m_corFerramenta.rgba()) : 0u;
    if (f) {
        s.lineThickness = f->thicknessSpin()->value();
        s.textSize = f->fontSizeSpin()->value();
        s.autoBold = f->autoBoldCheck()->isChecked();
    }
    return s;
}

// The cursor hint shows the description and region references while a tool is active and is hidden
// otherwise. The hook is called in both cases, so the host also learns that no tool is armed.
void ReportPivexView::armCurrentTool() {
    const PivexToolState s = currentToolState();
    const QString nome = s.toolName.trimmed().toLower();
    if (nome.isEmpty() || nome == QLatin1String("nenhum") || nome == QLatin1String("selecionar"))
        esconderDicaFerramentaCursor();
    else
        mostrarDicaFerramentaCursor(s.descriptionReference, s.regionReference);
    // The host drops repeats itself: every change is sent.
    if (m_ganchoFerramenta) m_ganchoFerramenta(s);
}

// The new hook is called at once, so a host that attaches late starts from the present state. An
// empty function detaches the host. Whatever the hook captures must live until it is replaced or
// the view is gone.
void ReportPivexView::setToolArmHook(std::function<void(const PivexToolState&)> gancho) {
    m_ganchoFerramenta = std::move(gancho);
    armCurrentTool();
}

// ---------------------------------------------------- applying findings

QList<QColor> ReportPivexView::colourListFor(const CDescricao& descricao, const QColor& cor) {
    // The description's own list is preferred; the single colour is used when that list is empty.
    // If that colour is invalid as well, the result is an empty list.
    QList<QColor> cores;
    if (descricao.listaCores.isEmpty()) {
        if (cor.isValid()) cores << cor;
        return cores;
    }
    // The stored number is signed but its bits are alpha, red, green and blue. -16711936 is
    // 0xFF00FF00, opaque green; the cast keeps the bits and fromRgba keeps the alpha.
    for (const qint32 c : descricao.listaCores) cores << QColor::fromRgba(static_cast<QRgb>(c));
    return cores;
}

void ReportPivexView::applyDescriptionValues(const CDescricao& d, const QString& referencia, const QString& nome,
                                             const QString& ferramenta, const QString& rotulo, const QColor& cor,
                                             int espessura, int fonte) {
    // The common end of both ways to apply a description. The order matters: the colour is set
    // before selectTool hands it to the canvases, and the description's own thickness and font
    // follow selectTool, which sends the panel's values.
    ReportPivexToolsPanel* f = toolsPanel();
    if (cor.isValid()) {
        m_corFerramenta = cor;
        if (f) f->colorButton()->setStyleSheet(QStringLiteral("background:%1;").arg(cor.name()));
    }
    // A tool name that is not recognised gives 0, and the canvases are then set to no tool.
    const int codigo = toolCodeFromName(ferramenta);
    selectTool(codigo);
    // The lookup is by group id and gives null for a code without a button; the button checked
    // before then stays checked.
    if (f)
        if (QAbstractButton* b = f->toolGroup()->button(codigo)) b->setChecked(true);
    // A changed value runs syncToolOptions; the settings below then win.
    if (espessura > 0 && f) f->thicknessSpin()->setValue(espessura);
    if (m_odontograma) {
        // Zero means the description sets no value of its own, so the one sent by selectTool
        // remains. The same holds for the font size and for the document canvas below.
        if (espessura > 0) m_odontograma->setThickness(espessura);
        if (fonte > 0) m_odontograma->setFontSize(fonte);
        m_odontograma->setReferenceText(rotulo);
        m_odontograma->setDescription(referencia, nome, cor);
    }
    if (m_canvas) {
        if (espessura > 0) m_canvas->setPivexThickness(espessura);
        if (fonte > 0) m_canvas->setPivexFontSize(fonte);
        m_canvas->setPivexLabel(rotulo);
        m_canvas->setPivexArrowStartText(f ? marcada(f->textArrowCheck()) : d.inicioSeta);
        m_canvas->setPivexDescription(referencia, nome);
        // The colour list and the lifted fixed mark go together: a colour chosen earlier by hand
        // would otherwise keep overriding the description's cycle.
        m_canvas->setPivexColors(colourListFor(d, cor));
        m_canvas->setPivexColorFixed(false);
    }
    // showToolInfo gives the label to the odontogram and fills the panel; the refresh then
    // recomputes the panel from the current row and options and arms the tool. The text sent to
    // the host is therefore the refreshed one.
    showToolInfo(toolNameFromCode(codigo), rotulo, firstImageSummary(m_contexto));
    refreshInfoPanel();
}

namespace {

/// The label options the description asks for, set without their slots.
void opcoesDaDescricao(ReportPivexToolsPanel* f, const CDescricao& d) {
    if (!f) return;
    marcarSemSinal(f->addToothCheck(), d.addNumeroDente);
    // A tipoTexto of 2 asks for the name, and every other value for the abbreviation. The two
    // lines are exact opposites, so one box of the pair is checked and the other is not.
    marcarSemSinal(f->abbrevCheck(), d.tipoTexto != 2);
    marcarSemSinal(f->nameCheck(), d.tipoTexto == 2);
    marcarSemSinal(f->textArrowCheck(), d.inicioSeta);
}

}  // namespace

// Works from the values stored in the row: role 1 past UserRole is the reference, 2 the tool, 3
// the colour, 4 the label text, 5 the thickness and 6 the font size. The catalogue entry adds the
// label options and the colour list. Without a current row, as after the table is emptied, nothing
// changes.
void ReportPivexView::applySelectedDescription() {
    QTableWidgetItem* item = itemAtual(m_descricoes ? m_descricoes->descriptionsTable() : nullptr);
    if (!item) return;
    const QString ref = item->data(Qt::UserRole + 1).toString();
    const QString ferramenta = item->data(Qt::UserRole + 2).toString();
    const QString gravado = item->data(Qt::UserRole + 4).toString();
    const QColor cor = item->data(Qt::UserRole + 3).value<QColor>();
    const int espessura = item->data(Qt::UserRole + 5).toInt();
    const int fonte = item->data(Qt::UserRole + 6).toInt();
    const CDescricao d = buscarDescricaoPorNome(descriptionCatalogue(), ref);
    ReportPivexToolsPanel* f = toolsPanel();
    // Set before the label is built, because labelTextFor and the tooth number read these boxes.
    // The silent setters keep their slots from running on a half-applied description.
    opcoesDaDescricao(f, d);
    const QString rotulo =
        appendToothNumber(labelTextFor(d, gravado.isEmpty() ? ref : gravado), f && marcada(f->addToothCheck()));
    applyDescriptionValues(d, ref, item->text(), ferramenta, rotulo, cor, espessura, fonte);
}

namespace {

/// The row whose column-1 reference is exactly `ref`: the first or the last.
int linhaDaReferencia(const QTableWidget* tabela, const QString& ref, bool ultima) {
    // The comparison is exact, including letter case, and -1 means not found. The table must
    // exist.
    int achada = -1;
    for (int r = 0; r < tabela->rowCount(); ++r) {
        const QTableWidgetItem* item = tabela->item(r, 1);
        if (!item || item->data(Qt::UserRole + 1).toString() != ref) continue;
        achada = r;
        if (!ultima) break;
    }
    return achada;
}

}  // namespace

// Serves the marked and the tooth tables, whose rows hold no tool or sizes, so these come from the
// catalogue. An empty reference changes nothing. An invalid colour is accepted and keeps the
// present tool colour.
void ReportPivexView::applyDescription(const QString& referencia, const QString& rotuloDado, const QColor& cor) {
    const QString ref = referencia.trimmed();
    if (ref.isEmpty() || !m_descricoes) return;
    const CDescricao d = buscarDescricaoPorNome(descriptionCatalogue(), ref);
    // The marked table passes its own row text; the tooth table passes none, so the catalogue's
    // name is used.
    const QString nome = rotuloDado.isEmpty() ? d.nome : rotuloDado;

    QTableWidget* tabela = m_descricoes->descriptionsTable();
    int linha = linhaDaReferencia(tabela, ref, false);
    QComboBox* grupos = m_descricoes->groupCombo();
    // The group box moves only if the description is not in the selected group. A row missing for
    // another reason, such as the search text, leaves the box alone, and the description is then
    // applied without a row of its own.
    if (linha < 0 && grupos && !d.grupo.contains(m_descricoes->selectedGroupId())) {
        // Only in other groups: the group box moves there and refills the
        // table, the last such group staying current.
        bool mudou = false;
        for (int i = 0; i < grupos->count(); ++i)
            if (d.grupo.contains(grupos->itemData(i).toInt())) {
                grupos->setCurrentIndex(i);
                mudou = true;
            }
        if (mudou) linha = linhaDaReferencia(tabela, ref, true);
    }
    if (linha >= 0) {
        // Made current without applying the row a second time.
        const QSignalBlocker bloqueio(tabela);
        tabela->setCurrentCell(linha, 1);
    }

    const QString ferramenta = d.ferramentaPadrao;
    // The fallback label is used when the field chosen by the options is empty. For the tool
    // "referencia" it is the reference; for any other tool it is the default text, if there is
    // one.
    QString reserva = ref;
    if (ferramenta != QLatin1String("referencia") && !d.textoPadrao.isEmpty()) reserva = d.textoPadrao;
    ReportPivexToolsPanel* f = toolsPanel();
    opcoesDaDescricao(f, d);
    const QString rotulo = appendToothNumber(labelTextFor(d, reserva), f && marcada(f->addToothCheck()));
    // These are the values before the description's default parameters are read. A font size still
    // at 0 afterwards leaves the one from the tools panel in force.
    int espessura = 3, fonte = 0;
    QString estilo;
    d.parametrosFerramentaPadrao(espessura, fonte, estilo);
    applyDescriptionValues(d, ref, nome, ferramenta, rotulo, cor, espessura, fonte);
}

// The colour comes from the marked row and not from the catalogue, so a finding is drawn again in
// the colour it is listed with.
void ReportPivexView::applyMarkedDescription() {
    const QTableWidgetItem* item = itemAtual(markedTable());
    if (!item) return;
    applyDescription(item->data(Qt::UserRole + 1).toString(), item->text(),
                     item->data(Qt::UserRole + 3).value<QColor>());
}

// The colour is the one fillToothFindings copied from the marked table. For a finding that had no
// row there it is invalid, and the tool colour stays as it is.
void ReportPivexView::applyToothFinding() {
    const QTableWidgetItem* item = itemAtual(m_tabelaDente);
    if (!item) return;
    applyDescription(item->data(Qt::UserRole + 1).toString().trimmed(), QString(),
                     item->data(Qt::UserRole + 3).value<QColor>());
}
