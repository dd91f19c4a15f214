/*
 * Shows one race at a time in a form and writes it to a file of its own, with m_modelo as the list
 * behind the table. m_raca is the race on show: it points into the list of m_modelo, or at m_nova,
 * which owns a race not saved yet. Choosing a row or starting a new race moves m_raca and refills
 * the form. Saving and deleting change the file first and then call recarregar, so that m_raca
 * points into the list just read.
 */
#include "analysis/CFrmRaca.h"

#include "analysis/FormularioTabela.h"
#include "app/Traducao.h"
#include "stores/ArquivosRegistro.h"
#include "stores/CRacaPST.h"
#include "stores/Raca.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace ozra::analise;

namespace {

QString nomeArquivo(int id) {
    return QStringLiteral("%1.rca").arg(id);
}

}  // namespace

CFrmRaca::CFrmRaca(QWidget* pai)
    : CJanelaTabela(pai, QStringLiteral("frmRaca"), textoIdioma(QString::fromUtf8("Raça"), QStringLiteral("Race")),
                    Lista::SemBusca) {
    // Only the title of this form follows the language.
    btnNovo->setText(QStringLiteral("Novo"));
    btnSalvar->setText(QStringLiteral("Salvar"));
    btnCancelar->setText(QStringLiteral("Fechar"));
    resize(365, 172);
    m_modelo = new CRacaPST(this);
    tableView->setModel(m_modelo);
    m_raca = m_modelo->lista.isEmpty() ? (m_nova = std::make_unique<Raca>()).get() : m_modelo->lista.first();
    mostrarRegistro(m_raca);
    tableView->resizeColumnsToContents();
}

CFrmRaca::~CFrmRaca() = default;

void CFrmRaca::mostrarRegistro(Raca* registro) {
    if (!registro) return;
    // The next id is worked out on each call, but mostrarId uses it only when the race has id 0.
    mostrarId(registro->id, ozra::registros::proximoIdEmDisco(m_modelo->caminhoPasta(), m_modelo->padrao()));
    txtNome->setText(registro->textoNome());
}

void CFrmRaca::salvar() {
    // The form is read into a copy, so a failed write leaves the race in the list as it was.
    Raca r = *m_raca;
    r.id = lerInteiro(txtId->text());
    r.definirNome(txtNome->text());
    const QString nome = nomeArquivo(r.id);
    if (!m_modelo->salvar(nome, r, true)) {
        informarFalhaGravacao(ozra::registros::caminhoRegistro(m_modelo->pasta(), nome, true));
        return;
    }
    recarregar();
    informarSalvo(QStringLiteral("Protocolo VOK"), AvisoSalvo::Caixa);
}

void CFrmRaca::cancelar() {
    CJanelaTabela::cancelar();
}

void CFrmRaca::novo() {
    // Assigning m_nova destroys the unsaved race it held, so m_raca must be moved to the new one
    // before anything reads it.
    m_nova = std::make_unique<Raca>();
    m_raca = m_nova.get();
    mostrarRegistro(m_raca);
}

void CFrmRaca::seleciona(const QModelIndex& indice) {
    Raca* r = indice.isValid() ? racaDaLinha(indice.row()) : nullptr;
    if (!r) return;
    m_raca = r;
    mostrarRegistro(m_raca);
    selecionarCadastro();
}

void CFrmRaca::contextMenuEvent(const QPoint& ponto) {
    CJanelaTabela::contextMenuEvent(ponto);
}

void CFrmRaca::excluirRegistro() {
    const QModelIndex atual = tableView->currentIndex();
    Raca* r = atual.isValid() ? racaDaLinha(atual.row()) : nullptr;
    if (!r) return;
    m_raca = r;
    const QString caminho = ozra::registros::caminhoRegistro(m_modelo->pasta(), nomeArquivo(r->id), true);
    if (!removerArquivoRegistro(caminho)) {
        informarFalhaExclusao(caminho);
        return;
    }
    recarregar();
}

void CFrmRaca::recarregar() {
    m_modelo->carregar(m_modelo->caminhoPasta());
    tableView->setModel(m_modelo);
    if (m_modelo->lista.isEmpty()) {
        m_nova = std::make_unique<Raca>();
        m_raca = m_nova.get();
    } else {
        m_raca = m_modelo->lista.first();
    }
    mostrarRegistro(m_raca);
    tableView->resizeColumnsToContents();
}

// The view row is used directly as the list position, which holds because the table shows m_modelo
// itself with no sorting layer between. With 3 races, rows 0 to 2 give a race; -1 and 3 give null.
Raca* CFrmRaca::racaDaLinha(int linha) const {
    return linha >= 0 && linha < m_modelo->lista.size() ? m_modelo->lista.at(linha) : nullptr;
}
