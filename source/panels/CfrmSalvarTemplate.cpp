/*
 * Walks the user through the points ("legs") of one element's curve, pairs each with a point from
 * a sorted list and writes the pairing as a template. The combo box holds the choice for the
 * current leg only; m_pontosPerna keeps one id per leg, 0 meaning none. So each move, and the
 * save, first stores the combo's choice and only then goes on. The caller sets indiceElemento,
 * then calls setControlador, then exec; without that the list stays empty and exec does not open
 * the dialog.
 */
#include "panels/CfrmSalvarTemplate.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CamposFixos.h"
#include "app/Traducao.h"
#include "stores/CAtor.h"
#include "stores/CPontosPST.h"
#include "stores/Template.h"
#include "ui_frmSalvarTemplate.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <QDir>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// One literal carries both languages, as in "Voltar||Back"; both halves are extracted and
// textoIdioma picks between them.
QString textoDuplo(const char* ptEn) {
    const QString t = QString::fromUtf8(ptEn);
    return textoIdioma(textoPtEn(t, true), textoPtEn(t, false));
}

// A missing study, element list, element or curve counts as 0 legs, so callers need no null checks
// of their own.
int numeroPernas(const CVolumeCTR* estudo, int indice) {
    const CAtor* a = estudo && estudo->elementos ? estudo->elementos->elemento(indice) : nullptr;
    return a && a->curva ? static_cast<int>(a->curva->itens.size()) : 0;
}

}  // namespace

// Legs count from 1, items from 0: with 5 legs, leg 5 reads item 4 and leg 6 returns early. The
// range check also covers a null study, whose count is 0, so the dereferences below depend on it.
void marcarPernaAtual(int indiceElemento, int perna) {
    auto* estudo = static_cast<CVolumeCTR*>(configuracaoGlobal()->volumeAtual);
    if (perna < 1 || perna > numeroPernas(estudo, indiceElemento)) return;
    const ItemTemplate& p = estudo->elementos->elemento(indiceElemento)->curva->itens.at(perna - 1);
    estudo->pernaMarcada[0] = p.x;
    estudo->pernaMarcada[1] = p.y;
    estudo->pernaMarcada[2] = p.z;
    if (estudo->cortes) estudo->cortes->renderizarCortes();
}

CfrmSalvarTemplate::CfrmSalvarTemplate(QWidget* parent) : QDialog(parent), ui(new Ui::frmSalvarTemplate) {
    ui->setupUi(this);
    ui->btnVoltar->setToolTip(textoDuplo("Voltar||Back"));
    ui->btnAvancar->setToolTip(textoDuplo("Avançar||Next"));
    connect(ui->btnAvancar, &QPushButton::pressed, this, &CfrmSalvarTemplate::avancar);
    connect(ui->btnVoltar, &QPushButton::pressed, this, &CfrmSalvarTemplate::voltar);
    connect(ui->btnSalvar, &QPushButton::pressed, this, &CfrmSalvarTemplate::salvar);
    m_pernaAtual = 1;
    mostrarPerna();
    carregaPontos();
}

CfrmSalvarTemplate::~CfrmSalvarTemplate() {
    delete ui;
}

void CfrmSalvarTemplate::mostrarPerna() {
    ui->lblPerna->setText(textoIdioma(QStringLiteral("# Perna: %0"), QStringLiteral("# Leg: %0"))
                              .replace(QLatin1String("%0"), QString::number(m_pernaAtual)));
}

void CfrmSalvarTemplate::carregaPontos() {
    ui->cmbPonto->clear();
    const CPontosPST modelo;
    std::vector<std::pair<QString, int>> pontos;
    for (const Ponto* p : modelo.lista)
        if (p) pontos.emplace_back(ozra::binario::textoCampo(p->nome, ozra::binario::Codificacao::Utf8), p->id);
    // By name, as the user looks for them; equal names by id.
    std::stable_sort(pontos.begin(), pontos.end(), [](const auto& a, const auto& b) {
        const int c = QString::compare(a.first, b.first, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.second < b.second;
    });
    // The id travels as item data, so stored choices do not depend on the sorted position.
    for (const auto& p : pontos) ui->cmbPonto->addItem(p.first, p.second);
    ui->cmbPonto->setCurrentIndex(ui->cmbPonto->count() > 0 ? 0 : -1);
}

// Sizes the list to one 0 per leg by appending, so it is meant to run once per dialog.
void CfrmSalvarTemplate::setControlador(CVolumeCTR* estudo) {
    m_estudo = estudo;
    const int pernas = numeroPernas(estudo, indiceElemento);
    for (int i = 0; i < pernas; ++i) m_pontosPerna.append(0);
    if (pernas == 0) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("O elemento nao tem pontos para o template."),
                                 QStringLiteral("The element has no points for a template.")),
                     windowTitle());
        return;
    }
    marcarPernaAtual(indiceElemento, m_pernaAtual);
}

// An element without legs was already reported by setControlador, so the dialog is refused without
// a second message.
int CfrmSalvarTemplate::exec() {
    if (m_pontosPerna.isEmpty()) return QDialog::Rejected;
    return QDialog::exec();
}

void CfrmSalvarTemplate::guardarPontoAtual() {
    const int i = m_pernaAtual - 1;
    if (i < 0 || i >= m_pontosPerna.size()) return;
    m_pontosPerna[i] = ui->cmbPonto->currentIndex() >= 0 ? ui->cmbPonto->currentData().toInt() : 0;
}

// Call guardarPontoAtual first: this may change the combo's selection, and the leaving leg's
// choice would be lost.
void CfrmSalvarTemplate::irParaPerna(int perna) {
    const int ponto = m_pontosPerna.value(perna - 1);
    if (ponto != 0) {
        const int k = ui->cmbPonto->findData(ponto);
        if (k >= 0) ui->cmbPonto->setCurrentIndex(k);
    }
    m_pernaAtual = perna;
    mostrarPerna();
    marcarPernaAtual(indiceElemento, m_pernaAtual);
}

void CfrmSalvarTemplate::avancar() {
    const int n = m_pontosPerna.size();
    if (n == 0) return;
    guardarPontoAtual();
    // Wraps around: with 3 legs, next from 3 gives 1, and voltar from 1 gives 3.
    irParaPerna(m_pernaAtual >= n ? 1 : m_pernaAtual + 1);
}

void CfrmSalvarTemplate::voltar() {
    const int n = m_pontosPerna.size();
    if (n == 0) return;
    guardarPontoAtual();
    irParaPerna(m_pernaAtual <= 1 ? n : m_pernaAtual - 1);
}

void CfrmSalvarTemplate::salvar() {
    // The leg on screen may have a choice that no move has stored yet.
    guardarPontoAtual();
    CInteracaoUsuario::PedidoArquivo pedido;
    pedido.pai = this;
    pedido.titulo = QStringLiteral("Salvar template");
    pedido.pasta = caminhoDados(QStringLiteral("templates"));
    pedido.filtros = QStringList{QStringLiteral("Templates (*.tpt)")};
    // The folder the dialog opens in is there even before the first template.
    CConfiguracaoGlobal::criarPasta(pedido.pasta);
    QString caminho = escolherArquivoSalvarUsuario(pedido);
    if (!caminho.isEmpty() && m_estudo) {
        // The file dialog does not add the filter's suffix by itself.
        if (!caminho.endsWith(QLatin1String(".tpt"), Qt::CaseInsensitive)) caminho += QStringLiteral(".tpt");
        if (!m_estudo->gravarTemplate(indiceElemento, caminho, m_pontosPerna))
            mostrarAviso(
                CInteracaoUsuario::Icone::Critico,
                textoIdioma(QStringLiteral("Template nao gravado: %1"), QStringLiteral("Template not written: %1"))
                    .arg(QDir::toNativeSeparators(caminho)),
                windowTitle());
    }
    // Closing a visible QDialog goes through reject(), so exec's result does not tell whether a
    // template was written.
    close();
}
