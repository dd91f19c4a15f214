/*
 * Builds a dialog row by row and routes the actions of its controls. The adding methods share
 * m_linha, the next free row, so the order of calls is the order on screen; some also record
 * widgets in m_controles, where controlePorNome searches. Once the rows are in, mostrar or
 * mostrarModal grows the window and shows it. Signals arriving at processarAcoes go on to one
 * dispatcher shared by all grid windows, while the filter slots find their widgets by name and act
 * directly.
 */
#include "app/ui/CGUIGrid.h"

#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "app/ui/IServicosEstudo.h"
#include "app/ui/Janelas.h"
#include "app/ui/JanelasFerramenta.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {
// A function-local static is constructed on first use, so the dispatcher can be installed at any
// point of start-up.
CGUIGrid::Despachante& despachanteAtual() {
    static CGUIGrid::Despachante d;
    return d;
}

QWidget* paiDaGrade(QWidget* pai) {
    return pai ? pai : janelaPrincipal();
}

Qt::WindowFlags bandeirasDaGrade(QWidget* pai) {
    // With empty flags QDialog makes the window an ordinary dialog; the tool-window flags apply
    // when the caller gave no parent.
    if (pai) return Qt::WindowFlags();
    return Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}
}  // namespace

CGUIGrid::CGUIGrid(const QString& titulo, QWidget* pai)
    : QDialog(paiDaGrade(pai), bandeirasDaGrade(pai)), m_vertical(new QVBoxLayout(this)), m_grade(new QGridLayout) {
    // The grid is on the dialog from the start, so every control added is
    // the dialog's child at once (and goes with it).
    m_vertical->addLayout(m_grade);
    setWindowTitle(titulo);
    setMinimumSize(300, 150);
}

CGUIGrid::~CGUIGrid() = default;

void CGUIGrid::adicionarControle(const QString& legenda, QWidget* controle, int tipo, QWidget* extra) {
    if (!legenda.isEmpty()) {
        auto* rotulo = new QLabel(legenda, this);
        rotulo->setAttribute(Qt::WA_NoSystemBackground);
        m_grade->addWidget(rotulo, m_linha, 1, Qt::AlignRight);
    }
    if (controle) {
        m_grade->addWidget(controle, m_linha, tipo == 2 ? 1 : 2);
        m_controles.append(controle);
    }
    if (extra) m_grade->addWidget(extra, m_linha, 1, Qt::AlignRight);
    // The row advances even when caption, control and extra are all absent, leaving an empty row.
    ++m_linha;
}

void CGUIGrid::adicionarLinha(QWidget* a, QWidget* b, QWidget* c) {
    QWidget* celulas[3] = {a, b, c};
    for (int coluna = 0; coluna < 3; ++coluna)
        if (celulas[coluna]) m_grade->addWidget(celulas[coluna], m_linha, coluna);
    ++m_linha;
}

void CGUIGrid::adicionarLinhaFechamento(QWidget* botao) {
    auto* vazio = new QLabel(this);
    m_grade->addWidget(vazio, m_linha, 2);
    // The empty label is recorded like a control, but the button is not: controlePorNome does not
    // find "btnOk" or "btnFechar".
    m_controles.append(vazio);
    ++m_linha;
    m_vertical->addWidget(botao);
}

void CGUIGrid::adicionarBotaoOk() {
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    // Reacts as the button goes down, without waiting for the release.
    connect(ok, &QPushButton::pressed, this, &QDialog::accept);
    adicionarLinhaFechamento(ok);
}

void CGUIGrid::adicionarBotaoFechar() {
    auto* fechar = new QPushButton(textoIdioma(QStringLiteral("Fechar"), QStringLiteral("Close")), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    connect(fechar, &QPushButton::pressed, this, &QWidget::close);
    adicionarLinhaFechamento(fechar);
}

// Grows each dimension separately and shrinks neither: a 640 × 480 window with a hint of 400 × 500
// becomes 640 × 500.
void CGUIGrid::ajustarAoConteudo() {
    // The fixed minimum size set by the constructor turns off the layout's
    // own minimum: a window sized before its rows were known would cut
    // captions short.
    resize(size().expandedTo(minimumSizeHint()));
}

void CGUIGrid::mostrar() {
    ajustarAoConteudo();
    show();
}

int CGUIGrid::mostrarModal() {
    ajustarAoConteudo();
    return executarDialogo(this);
}

QWidget* CGUIGrid::controlePorNome(const QString& nome) const {
    for (QWidget* w : m_controles)
        if (w && w->objectName() == nome) return w;
    return nullptr;
}

QWidget* CGUIGrid::controleNaCelula(int linha, int coluna) const {
    QLayoutItem* item = m_grade->itemAtPosition(linha, coluna);
    return item ? item->widget() : nullptr;
}

// Returns the former dispatcher so that a caller can put it back later; installing an empty one
// makes processarAcoes log the action instead.
CGUIGrid::Despachante CGUIGrid::definirDespachante(Despachante despachante) {
    Despachante antigo = std::move(despachanteAtual());
    despachanteAtual() = std::move(despachante);
    return antigo;
}

void CGUIGrid::processarAcoes() {
    // sender() is null when the slot is called directly rather than by a signal; the name is then
    // empty.
    const QString nome = sender() ? sender()->objectName() : QString();
    if (despachanteAtual())
        despachanteAtual()(this, nome);
    else
        gravarLog(QStringLiteral("[OzraDxViewer] Acao sem tratador: %1").arg(nome));
}

// The signal's text is ignored: the group comes from the data of the current entry. Both widgets
// must have been added through adicionarControle, otherwise nothing happens.
void CGUIGrid::cmbGrupoFiltroClique(const QString&) {
    auto* grupos = qobject_cast<QComboBox*>(controlePorNome(QStringLiteral("cmbGrupos")));
    auto* galeria = qobject_cast<QListWidget*>(controlePorNome(QStringLiteral("galeria")));
    if (!grupos || !galeria) return;
    preencherGaleriaFiltros(galeria, this, grupos->currentData().toString());
}

void CGUIGrid::galeriaItemClique(QListWidgetItem* item) {
    IServicosEstudo* estudo = servicosEstudo();
    if (!item || !estudo) return;
    // The filter has to be loaded before the render call for the picture to reflect it.
    estudo->carregarFiltro3d(item->data(Qt::StatusTipRole).toString());
    estudo->renderizar3d();
}

// The buddy set on the label is the link to its slider; a slider at 42 makes the label read " 42".
void CGUIGrid::onMapped(QWidget* wid) {
    auto* rotulo = qobject_cast<QLabel*>(wid);
    if (!rotulo) return;
    auto* slider = qobject_cast<QSlider*>(rotulo->buddy());
    if (!slider) return;
    rotulo->setText(QStringLiteral(" %1").arg(slider->value()));
}

void CGUIGrid::girarE() {}

void CGUIGrid::sldChange(int) {}

void CGUIGrid::lwItemClique(int) {}
