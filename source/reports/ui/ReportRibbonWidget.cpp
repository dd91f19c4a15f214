// The report editor's ribbon: its groups and large buttons, the boxes the
// window fills, and the filters pop-up built on first use.
#include "reports/ui/ReportRibbonWidget.h"

#include "app/Traducao.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <functional>

namespace {

// Set on the widget itself, so it is combined with the style sheet inherited from above and wins
// where both set the same property. Plain buttons, wide buttons and the filters button all take
// it, which keeps their icons aligned on the left.
const QString kEstiloBotao = QStringLiteral("text-align:left; padding-left:8px;");
const QSize kIcone(24, 24);
// Which command a large button gives: the buttons share their object name
// (the style sheet's), so the property tells them apart.
constexpr const char* kComando = "ribbonCommand";

// The arguments arrive as English then Portuguese and are handed to textoIdioma in the opposite
// order, so swapping either side would show the wrong language. The choice is made at the call, so
// a caption keeps the language in force when its widget was built.
QString t(const char* ingles, const char* portugues) {
    return textoIdioma(QString::fromUtf8(portugues), QString::fromUtf8(ingles));
}

// Returned without a parent; the layout it is added to gives it one, and with that an owner.
QLabel* rotulo(const QString& texto) {
    auto* l = new QLabel(texto);
    l->setObjectName(QStringLiteral("ribbonLabel"));
    return l;
}

QComboBox* caixa(const char* nome, int larguraMinima) {
    auto* c = new QComboBox;
    c->setObjectName(QLatin1String(nome));
    c->setMinimumWidth(larguraMinima);
    return c;
}

/// A slider of the filters pop-up whose value label shows `texto(valor)`.
QSlider* deslizador(const char* nome, int minimo, int maximo, int inicio, QLabel* valor,
                    const std::function<QString(int)>& texto) {
    auto* s = new QSlider(Qt::Horizontal);
    s->setObjectName(QLatin1String(nome));
    s->setRange(minimo, maximo);
    s->setValue(inicio);
    // Written by hand because the connection below does not exist yet when setValue runs, and
    // valueChanged would not fire anyway if the start equals the slider's current value.
    valor->setText(texto(inicio));
    // The label is the connection's context object, so the connection ends when the label is
    // destroyed. The lambda holds its own copy of the formatter, which therefore outlives this
    // call.
    QObject::connect(s, &QSlider::valueChanged, valor, [valor, texto](int v) { valor->setText(texto(v)); });
    return s;
}

// The slider counts tenths above 1, since it can only hold integers: 0 shows "1.0", 5 shows "1.5"
// and -5 shows "0.5".
QString fatorDecimos(int v) {
    return QString::number(1.0 + v / 10.0, 'f', 1);
}

}  // namespace

// Reduces a name or path to a file name ending in ".rel", whatever the case of the extension.
// "dir/Ana.rel.xml", "Ana.xml" and "Ana" all give "Ana.rel", while "Ana.REL" is left as it is. An
// empty input gives ".rel".
QString reportDisplayName(const QString& nomeOuCaminho) {
    QString nome = QFileInfo(nomeOuCaminho).fileName();
    // A path ending in a slash has no file name part, so the whole text is used instead.
    if (nome.isEmpty()) nome = nomeOuCaminho;
    if (nome.endsWith(QLatin1String(".rel.xml"), Qt::CaseInsensitive)) nome.chop(4);
    if (nome.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) nome.chop(4);
    if (!nome.endsWith(QLatin1String(".rel"), Qt::CaseInsensitive)) nome += QLatin1String(".rel");
    return nome;
}

// Builds the groups from left to right, then connects the signals, then sets the enabled state.
// The boxes start empty: setPageCount and setReportLists fill them later.
ReportRibbonWidget::ReportRibbonWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("reportRibbon"));
    // The tallest button stack is the two-row grid: 34 + 4 + 34 = 72, plus 16 for the caption and
    // 6 for the margins makes 94, which fits under the maximum of 100.
    setMinimumHeight(82);
    setMaximumHeight(100);

    auto* leiaute = new QHBoxLayout(this);
    leiaute->setContentsMargins(10, 4, 10, 2);
    leiaute->setSpacing(0);

    // Main.
    m_novo = makeLargeButton(t("New", "Novo"), QStringLiteral(":/img/img/Default.ico"));
    // Replaces the icon makeLargeButton has just set from the path with the current style's own
    // file icon.
    m_novo->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    m_salvar = makeLargeButton(t("Save", "Salvar"), QStringLiteral(":/img/img/salvar.png"));
    m_abrir = makeLargeButton(t("Open", "Abrir"), QStringLiteral(":/img/img/abrir.png"));
    m_novo->setProperty(kComando, QStringLiteral("new"));
    m_salvar->setProperty(kComando, QStringLiteral("save"));
    m_abrir->setProperty(kComando, QStringLiteral("open"));
    auto* principal = new QHBoxLayout;
    principal->setSpacing(7);
    principal->addWidget(m_novo);
    principal->addWidget(m_salvar);
    principal->addWidget(m_abrir);
    leiaute->addWidget(makeGroup(t("Main", "Principal"), principal));

    // Template and patient.
    m_template = caixa("ribbonTemplateBox", 210);
    m_paciente = caixa("ribbonPatientBox", 210);
    m_pagina = caixa("ribbonPageBox", 64);
    // Makes a wide, low button for the two-row grid. The legend with the line break survives only
    // as the tooltip, because setText then puts the one-line text on the button.
    auto largo = [this](const QString& legenda, const QString& icone, const QString& texto) {
        QPushButton* b = makeLargeButton(legenda, icone);
        b->setText(texto);
        // The minimum height drops from 48 to 30 before the maximum drops from 50 to 34, so the
        // maximum is not below the minimum at any step.
        b->setMinimumSize(148, 30);
        b->setMaximumHeight(34);
        b->setIconSize(kIcone);
        b->setStyleSheet(kEstiloBotao);
        return b;
    };
    m_pivex = largo(t("Open in\nPivex", "Abrir no\nPivex"), QStringLiteral(":/img/img/pivex.png"),
                    t("Open in Pivex", "Abrir no Pivex"));
    m_pivex->setProperty(kComando, QStringLiteral("pivex"));
    m_salvarPaciente = largo(t("Save to\npatient", "Salvar no\npaciente"), QStringLiteral(":/img/img/salvar.png"),
                             t("Save to patient", "Salvar no paciente"));
    m_salvarPaciente->setProperty(kComando, QStringLiteral("savePatient"));
    // Wraps the label and the box in one widget so that together they take a single grid cell.
    auto* pagina = new QWidget;
    auto* linhaPagina = new QHBoxLayout(pagina);
    linhaPagina->setContentsMargins(0, 0, 0, 0);
    linhaPagina->setSpacing(4);
    linhaPagina->addWidget(rotulo(t("Page", "Pg")));
    linhaPagina->addWidget(m_pagina);
    auto* grade = new QGridLayout;
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setHorizontalSpacing(6);
    grade->setVerticalSpacing(4);
    grade->addWidget(rotulo(QStringLiteral("Template")), 0, 0);
    grade->addWidget(m_template, 0, 1);
    grade->addWidget(m_pivex, 0, 2);
    grade->addWidget(pagina, 0, 3);
    grade->addWidget(rotulo(t("Patient", "Paciente")), 1, 0);
    grade->addWidget(m_paciente, 1, 1);
    grade->addWidget(m_salvarPaciente, 1, 2);
    grade->setColumnMinimumWidth(2, 148);
    grade->setColumnMinimumWidth(3, 92);
    leiaute->addWidget(makeGroup(t("Template and Patient", "Template e Paciente"), grade));

    // Export.
    m_salvarJpg = makeLargeButton(t("Save JPG", "Salvar JPG"), QStringLiteral(":/img/img/jpeg.png"));
    m_salvarJpg->setProperty(kComando, QStringLiteral("saveJpg"));
    auto* exportacao = new QVBoxLayout;
    exportacao->setContentsMargins(0, 0, 0, 0);
    exportacao->setSpacing(0);
    exportacao->addWidget(m_salvarJpg);
    leiaute->addWidget(makeGroup(t("Export", "Exportacao"), exportacao));

    // Filters.
    m_filtros = new QToolButton;
    m_filtros->setObjectName(QStringLiteral("ribbonLargeButton"));
    m_filtros->setProperty(kComando, QStringLiteral("filters"));
    m_filtros->setText(t("Filters", "Filtros"));
    m_filtros->setIcon(QIcon(QStringLiteral(":/img/img/ajustes.png")));
    m_filtros->setIconSize(kIcone);
    // A tool button shows only its icon by default, so the text has to be asked for.
    m_filtros->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_filtros->setMinimumSize(88, 38);
    m_filtros->setMaximumHeight(42);
    m_filtros->setStyleSheet(kEstiloBotao);
    auto* filtros = new QVBoxLayout;
    filtros->setContentsMargins(0, 0, 0, 0);
    filtros->setSpacing(0);
    filtros->addWidget(m_filtros);
    leiaute->addWidget(makeGroup(t("Filters", "Filtros"), filtros));
    // Takes the spare width, which keeps the groups packed to the left when the window grows.
    leiaute->addStretch();

    connect(m_novo, &QPushButton::clicked, this, &ReportRibbonWidget::newRequested);
    connect(m_salvar, &QPushButton::clicked, this, &ReportRibbonWidget::saveRequested);
    connect(m_salvarPaciente, &QPushButton::clicked, this, &ReportRibbonWidget::savePatientRequested);
    connect(m_salvarJpg, &QPushButton::clicked, this, &ReportRibbonWidget::saveJpgRequested);
    connect(m_abrir, &QPushButton::clicked, this, &ReportRibbonWidget::openRequested);
    connect(m_pivex, &QPushButton::clicked, this, &ReportRibbonWidget::pivexRequested);
    // Some Qt releases also have a form of this signal that carries text, so the int form is named
    // to avoid an ambiguous address.
    connect(m_pagina, qOverload<int>(&QComboBox::currentIndexChanged), this, &ReportRibbonWidget::onPageComboChanged);
    connect(m_paciente, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ReportRibbonWidget::onPatientComboChanged);
    connect(m_filtros, &QToolButton::clicked, this, &ReportRibbonWidget::showFiltersPanel);

    // Has to come after all the buttons and boxes are created, since it uses their pointers
    // without a null check.
    updateEnabledState();
}

// Puts the content above a caption of fixed height. The layout passed in must not already belong
// to a widget: setLayout hands it to the inner widget, which also becomes the parent of the
// widgets in it. The two stretches centre the content in the height left over.
QWidget* ReportRibbonWidget::makeGroup(const QString& legenda, QLayout* conteudo) {
    auto* grupo = new QWidget;
    grupo->setObjectName(QStringLiteral("ribbonGroup"));
    auto* vertical = new QVBoxLayout(grupo);
    vertical->setContentsMargins(10, 0, 10, 0);
    vertical->setSpacing(0);
    auto* dentro = new QWidget;
    dentro->setLayout(conteudo);
    vertical->addStretch();
    vertical->addWidget(dentro, 0, Qt::AlignVCenter);
    vertical->addStretch();
    auto* rotuloGrupo = new QLabel(legenda);
    rotuloGrupo->setObjectName(QStringLiteral("ribbonCaption"));
    rotuloGrupo->setAlignment(Qt::AlignCenter);
    rotuloGrupo->setFixedHeight(16);
    vertical->addWidget(rotuloGrupo);
    return grupo;
}

// The text doubles as the tooltip. The button has no parent until a layout takes it, and callers
// add the kComando property themselves, as the object name is the same for all large buttons.
QPushButton* ReportRibbonWidget::makeLargeButton(const QString& texto, const QString& icone) {
    auto* b = new QPushButton(texto);
    b->setObjectName(QStringLiteral("ribbonLargeButton"));
    b->setToolTip(texto);
    b->setIcon(QIcon(icone));
    b->setIconSize(kIcone);
    b->setMinimumSize(54, 48);
    b->setMaximumHeight(50);
    b->setStyleSheet(kEstiloBotao);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Does its work once, so slider positions last from one opening to the next and the signals are
// not connected twice. This relies on m_menuFiltros being null before the first call.
void ReportRibbonWidget::buildFiltersPanel() {
    if (m_menuFiltros) return;
    m_menuFiltros = new QMenu(this);
    m_menuFiltros->setObjectName(QStringLiteral("reportFiltersMenu"));
    auto* conteudo = new QWidget;
    conteudo->setObjectName(QStringLiteral("reportFiltersPanel"));
    auto* vertical = new QVBoxLayout(conteudo);
    vertical->setContentsMargins(10, 8, 10, 8);
    vertical->setSpacing(8);

    auto* nitidez = new QGroupBox(QStringLiteral("Sharpen"));
    auto* grade = new QGridLayout(nitidez);
    grade->setContentsMargins(8, 10, 8, 8);
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(6);
    m_nitidez = new QCheckBox(QStringLiteral("Sharpen"));
    m_nitidez->setObjectName(QStringLiteral("filterSharpenCheck"));
    grade->addWidget(m_nitidez, 0, 0, 1, 3);
    auto* valorQuantidade = new QLabel;
    valorQuantidade->setObjectName(QStringLiteral("filterAmountValue"));
    m_quantidade =
        deslizador("filterAmountSlider", 0, 10, 1, valorQuantidade, [](int v) { return QString::number(v); });
    grade->addWidget(new QLabel(t("Amount:", "Quantidade:")), 1, 0);
    grade->addWidget(m_quantidade, 1, 1);
    grade->addWidget(valorQuantidade, 1, 2);
    auto* valorRaio = new QLabel;
    valorRaio->setObjectName(QStringLiteral("filterRadiusValue"));
    // The slider holds tenths, so the starting value 1 reads "0.1" and the top value 10 reads
    // "1.0".
    m_raio =
        deslizador("filterRadiusSlider", 0, 10, 1, valorRaio, [](int v) { return QString::number(v / 10.0, 'f', 1); });
    grade->addWidget(new QLabel(t("Radius:", "Raio:")), 2, 0);
    grade->addWidget(m_raio, 2, 1);
    grade->addWidget(valorRaio, 2, 2);
    vertical->addWidget(nitidez);

    // A factor of 1.0 in tenths above 1.
    const int inicio = static_cast<int>(10.0 * 1.0 - 10.0);
    // Captures by reference, which is sound because it is called only within this method, while
    // the layout and the start value still exist.
    auto linha = [&](const char* nome, const char* nomeValor, const QString& legenda) {
        auto* valor = new QLabel;
        valor->setObjectName(QLatin1String(nomeValor));
        QSlider* s = deslizador(nome, -100, 100, inicio, valor, fatorDecimos);
        auto* h = new QHBoxLayout;
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        h->addWidget(new QLabel(legenda));
        h->addWidget(s, 1);
        h->addWidget(valor);
        vertical->addLayout(h);
        return s;
    };
    m_brilho = linha("filterBrightnessSlider", "filterBrightnessValue", QStringLiteral("Brilho:"));
    m_contraste = linha("filterContrastSlider", "filterContrastValue", QStringLiteral("Contraste:"));
    m_gama = linha("filterGammaSlider", "filterGammaValue", QStringLiteral("Gama:"));

    // A menu holds actions rather than plain widgets, so the panel is wrapped in one.
    // setDefaultWidget passes ownership of the panel to the action, which the menu owns in turn.
    m_acaoFiltros = new QWidgetAction(m_menuFiltros);
    m_acaoFiltros->setDefaultWidget(conteudo);
    m_menuFiltros->addAction(m_acaoFiltros);

    // Connected after the starting values are set, so building the panel does not announce a
    // change to the drawing.
    connect(m_nitidez, &QCheckBox::toggled, this, &ReportRibbonWidget::applyFiltersUi);
    for (QSlider* s : {m_quantidade, m_raio, m_brilho, m_contraste, m_gama})
        connect(s, &QSlider::valueChanged, this, &ReportRibbonWidget::applyFiltersUi);
}

// Null is accepted and silences objectChanged, because both apply methods test the pointer before
// emitting. The enabled state itself depends on the read-only flag and not on the drawing.
void ReportRibbonWidget::setDrawing(CDesenho* objeto) {
    m_objeto = objeto;
    updateEnabledState();
}

void ReportRibbonWidget::setReadOnly(bool somenteLeitura) {
    m_somenteLeitura = somenteLeitura;
    updateEnabledState();
}

// Read-only mode turns off the commands and the page box, but leaves the template and patient
// boxes and the Pivex button usable.
void ReportRibbonWidget::updateEnabledState() {
    const bool editavel = !m_somenteLeitura;
    // The list type is spelled out because the members have different pointer types, from which a
    // braced list could not deduce a common one.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_novo, m_abrir, m_salvar, m_salvarPaciente, m_salvarJpg, m_pagina, m_filtros})
        w->setEnabled(editavel);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pivex, m_template, m_paciente}) w->setEnabled(true);
}

void ReportRibbonWidget::setPageCount(int quantidade, int atual) {
    // The count is limited first because it is the upper bound for the current page, and clamp
    // needs a lower bound no greater than the upper. A count of 0 with page 5 ends as one page
    // with page 1 selected.
    const int n = std::clamp(quantidade, 1, kMaximoPaginas);
    const int c = std::clamp(atual, 1, n);
    // Clearing, refilling and selecting each change the index, which would otherwise send
    // pageChanged for a choice the user did not make. The block lasts until the method returns.
    const QSignalBlocker bloqueio(m_pagina);
    m_pagina->clear();
    for (int i = 1; i <= n; ++i) m_pagina->addItem(QStringLiteral("Pg%1").arg(i), i);
    // The item data is the page number from 1, so page 3 is found at index 2.
    m_pagina->setCurrentIndex(std::max(0, m_pagina->findData(c)));
}

// Fills both boxes without emitting patientChanged. The location may be a folder or a report file;
// a file also says which entry to select, ahead of the name.
void ReportRibbonWidget::setReportLists(const QString& nomeDocumento, const QString& caminhoDocumento,
                                        const QString& nomeSelecionar, const QString& local) {
    const QSignalBlocker bloqueioTemplate(m_template);
    const QSignalBlocker bloqueioPaciente(m_paciente);

    m_template->clear();
    m_template->addItem(reportDisplayName(nomeDocumento.isEmpty() ? caminhoDocumento : nomeDocumento),
                        caminhoDocumento);

    m_paciente->clear();
    QString caminhoSelecionar;
    QString nome = nomeSelecionar;
    QString pasta = local;
    const QFileInfo infoLocal(local);
    // A file is split into the folder to list and the path to select. A name given by the caller
    // is kept.
    if (!local.isEmpty() && infoLocal.isFile()) {
        pasta = infoLocal.absolutePath();
        caminhoSelecionar = infoLocal.absoluteFilePath();
        if (nome.isEmpty()) nome = infoLocal.baseName();
    }
    const QDir dir(pasta);
    // The empty check matters because QDir reads an empty path as the current directory, whose
    // reports would then be listed.
    if (!pasta.isEmpty() && dir.exists()) {
        const QFileInfoList arquivos = dir.entryInfoList({QStringLiteral("*.rel")}, QDir::Files, QDir::Name);
        // Stores the absolute path in the same form as caminhoSelecionar, so the exact search
        // below can match them.
        for (const QFileInfo& f : arquivos) m_paciente->addItem(reportDisplayName(f.fileName()), f.absoluteFilePath());
    }
    int indice = -1;
    if (!caminhoSelecionar.isEmpty()) indice = m_paciente->findData(caminhoSelecionar, Qt::UserRole, Qt::MatchExactly);
    // The fallback compares the whole displayed text, extension included: "Ana.rel" can match
    // where "Ana" does not.
    if (indice < 0 && !nome.isEmpty()) indice = m_paciente->findText(nome, Qt::MatchExactly);
    // Adding the first item selects it automatically, so -1 is set explicitly to show no patient
    // when nothing matched.
    m_paciente->setCurrentIndex(indice);
}

void ReportRibbonWidget::applyToDrawing() {
    if (m_objeto && !m_somenteLeitura) emit objectChanged();
}

// Runs on each slider change and each toggle of the check box. The read-only test still counts
// with the pop-up open, since updateEnabledState disables the button that opens it and not the
// controls inside.
void ReportRibbonWidget::applyFiltersUi() {
    if (m_objeto && !m_somenteLeitura) emit objectChanged();
}

// An index of -1 means nothing is selected and there is no page to report. Otherwise the number
// comes from the item data, so listeners receive pages counted from 1.
void ReportRibbonWidget::onPageComboChanged(int indice) {
    if (indice < 0) return;
    emit pageChanged(m_pagina->itemData(indice).toInt());
}

// Unlike the page box, losing the selection is passed on, as an empty path.
void ReportRibbonWidget::onPatientComboChanged(int indice) {
    emit patientChanged(indice < 0 ? QString() : m_paciente->itemData(indice).toString());
}

// The panel must be built first, as the menu does not exist before the first click. It opens at
// the button's lower left corner, converted to screen coordinates as popup expects, and popup
// returns without waiting for it to close.
void ReportRibbonWidget::showFiltersPanel() {
    buildFiltersPanel();
    m_menuFiltros->popup(m_filtros->mapToGlobal(QPoint(0, m_filtros->height())));
}
