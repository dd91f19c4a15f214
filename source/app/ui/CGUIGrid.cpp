#include "app/ui/CGUIGrid.h"

#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/ui/IServicosEstudo.h"
#include "app/ui/Janelas.h"
#include "app/ui/JanelasFerramenta.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
CGUIGrid::Despachante& despachanteAtual() {
    static CGUIGrid::Despachante d;
    return d;
}

QWidget* paiDaGrade(QWidget* pai) {
    return pai ? pai : janelaPrincipal();
}
}  // namespace

CGUIGrid::CGUIGrid(const QString& titulo, QWidget* pai)
    : QDialog(paiDaGrade(pai), pai ? Qt::WindowFlags() : Qt::WindowFlags(Qt::Tool)),
      m_vertical(new QVBoxLayout(this)),
      m_grade(new QGridLayout) {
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
        rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grade->addWidget(rotulo, m_linha, 0);
    }
    if (controle) m_grade->addWidget(controle, m_linha, tipo == 2 ? 0 : 1);
    if (extra) m_grade->addWidget(extra, m_linha, 0, Qt::AlignRight);
    ++m_linha;
}

void CGUIGrid::adicionarBotaoOk() {
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    connect(ok, &QPushButton::pressed, this, &QDialog::accept);
    adicionarControle(QString(), ok);
}

void CGUIGrid::mostrar() {
    show();
}

int CGUIGrid::executar() {
    return executarDialogo(this);
}

CGUIGrid::Despachante CGUIGrid::definirDespachante(Despachante despachante) {
    Despachante antigo = std::move(despachanteAtual());
    despachanteAtual() = std::move(despachante);
    return antigo;
}

void CGUIGrid::processarAcoes() {
    const QString nome = sender() ? sender()->objectName() : QString();
    if (despachanteAtual())
        despachanteAtual()(this, nome);
    else
        gravarLog(QStringLiteral("[OzraDxViewer] Acao sem tratador: %1").arg(nome));
}

void CGUIGrid::cmbGrupoFiltroClique(const QString&) {
    auto* grupos = findChild<QComboBox*>(QStringLiteral("cmbGrupos"));
    auto* galeria = findChild<QListWidget*>(QStringLiteral("galeria"));
    if (!grupos || !galeria) return;
    preencherGaleriaFiltros(galeria, this, grupos->currentData().toString());
}

void CGUIGrid::galeriaItemClique(QListWidgetItem* item) {
    IServicosEstudo* estudo = servicosEstudo();
    if (!item || !estudo) return;
    estudo->carregarFiltro3d(item->data(Qt::StatusTipRole).toString());
    estudo->renderizar3d();
}
