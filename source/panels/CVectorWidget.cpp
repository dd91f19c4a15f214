/*
 * Turns clicks, slider moves and a typed distance into changes on the open study's elements, then
 * asks the slice and 3D views to redraw. List rows hold an element index, which elementoAtual and
 * elemento resolve again at each use, so a stale row ends in -1 or null instead of an old pointer.
 * The look controls serve two targets: the current row's element and atorPendente, the model for
 * the canal being marked; cmbCanais being disabled tells that marking is under way. Nothing
 * reaches an element until carregarPresetsVetores has supplied the study. Where refreshing a
 * control would write its value back into an element, the refresh runs under QSignalBlocker.
 */
#include "panels/CVectorWidget.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "app/Traducao.h"
#include "app/ui/EscolhaCor.h"
#include "app/ui/FuncoesBotoes.h"
#include "app/ui/Janelas.h"
#include "panels/CElementosWidget.h"
#include "panels/CfrmGeometriaEspecial.h"
#include "panels/ListaCanais.h"
#include "portas/IEventListener.h"
#include "stores/CAtor.h"
#include "stores/CVetor.h"
#include "stores/ListaVetores.h"
#include "stores/Template.h"
#include "stores/TiposAtor.h"
#include "stores/ui/ComboVetores.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMetaObject>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <vtkNew.h>
#include <vtkParametricSpline.h>
#include <vtkPoints.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

const QString kIconeVisivel = QStringLiteral(":/img/img/ligado.png");
const QString kIconeOculto = QStringLiteral(":/img/img/desligado.png");

// Format 'g' with 6 keeps six significant digits and drops trailing zeros: 7.50 becomes "7.5" and
// 12.34567 becomes "12.3457", before the decimal separator is adapted.
QString numeroCurto(double v) {
    return comSeparadorDecimal(QString::number(v, 'g', 6));
}

/// sldMedida's maximum for a canal: its length in tenths of a millimetre,
/// truncated (a length a rounding error short of a whole tenth counts whole).
int maximoMedida(const CAtor* a) {
    // 12.37 mm gives 123.7 and so 123. A length computed as 12.29999999 mm gives 122.9999999,
    // which the added 1e-6 lifts over 123 before the cast cuts the fraction.
    return static_cast<int>(CVectorWidget::comprimentoSpline(a) * 10 + 1e-6);
}

QString estiloCor(const QColor& c) {
    return QStringLiteral("background-color: rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

}  // namespace

CVectorWidget::CVectorWidget(QWidget* parent) : QWidget(parent), ui(new CVectorWidgetUi) {
    ui->setupUi(this);
    ui->btnCanalEndo->setText(textoIdioma(QStringLiteral("Marcar"), QStringLiteral("Mark")));
    ui->lblPosLabel->setText(textoIdioma(QStringLiteral("Posicionar"), QStringLiteral("Position")));
    ui->btnAngular_Canal->setToolTip(textoIdioma(QStringLiteral("Angular planos"), QStringLiteral("Angulate planes")));

    connect(ui->cmbCanais, qOverload<const QString&>(&QComboBox::currentIndexChanged), this,
            &CVectorWidget::cmbCanaisClique);
    // One slot serves all these buttons and tells them apart by objectName, so renaming a control
    // in the form also means changing executarComando. They use pressed, so the command runs on
    // mouse down.
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(ui->btnAngular_Canal), static_cast<QAbstractButton*>(ui->btnEspelharCanal),
          static_cast<QAbstractButton*>(ui->btnCanalEndo), static_cast<QAbstractButton*>(ui->btnFinalizarCanal),
          static_cast<QAbstractButton*>(ui->btnMostrarTodos), static_cast<QAbstractButton*>(ui->btnAddMedida),
          static_cast<QAbstractButton*>(ui->btnCleanMedida)})
        connect(b, &QAbstractButton::pressed, this, &CVectorWidget::menuControllerVector);
    // clicked comes after the box has toggled, so executarComando reads the new state from
    // isChecked(). setChecked does not emit it, so a refresh from code never runs the command.
    for (QCheckBox* c : {ui->chkMarcarSemAjustar, ui->chkCanalMPR, ui->chkOcultarMedidasCurva})
        connect(c, &QCheckBox::clicked, this, &CVectorWidget::menuControllerVector);
    connect(ui->lstCanal, &QListWidget::itemClicked, this, &CVectorWidget::selecionaCanal);
    connect(ui->lstCanal, &QListWidget::itemDoubleClicked, this, &CVectorWidget::selecionaCanalDuploClique);
    ui->lstCanal->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->lstCanal, &QListWidget::customContextMenuRequested, this, &CVectorWidget::contextMenuCanal);
    connect(ui->spbCanalEsp, qOverload<const QString&>(&QDoubleSpinBox::valueChanged), this,
            &CVectorWidget::setCanalEsp);
    connect(ui->sldCanalTrans, &QSlider::valueChanged, this, &CVectorWidget::setCanalTrans);
    // valueChanged also fires for setValue calls, which is how a typed distance reaches
    // setNovaMedida. The list of marks is rebuilt on sliderReleased, once per drag instead of at
    // each step.
    connect(ui->sldMedida, &QSlider::valueChanged, this, &CVectorWidget::setNovaMedida);
    connect(ui->sldMedida, &QSlider::sliderReleased, this, &CVectorWidget::soltaMedida);
    connect(ui->btnCanalCor, &QPushButton::pressed, this, &CVectorWidget::setCanalCor);
    connect(ui->btnSalvarCanalComo, &QPushButton::pressed, this, &CVectorWidget::salvarVetorComo);
    connect(ui->btnGeometriaEspecial, &QPushButton::pressed, this, &CVectorWidget::abrirGeometriaEspecial);

    m_grupoPlanos = new QButtonGroup(this);
    m_grupoPlanos->setExclusive(true);
    const std::pair<QPushButton*, int> planos[] = {
        {ui->btnPlanoAxial, 1}, {ui->btnPlanoCoronal, 2}, {ui->btnPlanoSagital, 3}, {ui->btnPlanoDesligar, 0}};
    for (const auto& [b, modo] : planos) {
        m_grupoPlanos->addButton(b);
        // A structured binding cannot be captured by a lambda before C++20, hence the plain copy.
        // Mode 0 goes to desligarPlanos, and 1 to 3 are passed on to planoAoLongoDoCanal.
        const int m = modo;
        connect(b, &QPushButton::clicked, this, [this, m] { m ? planoAoLongoDoCanal(m) : desligarPlanos(); });
    }
    mostrarBotoesPlanos(false);

    ui->txtMedida->installEventFilter(this);

    // Outside Portuguese the teeth take the universal numbering.
    if (!configuracaoGlobal()->idioma.startsWith(QLatin1String("pt"), Qt::CaseInsensitive)) {
        // The entry meaning all regions must stay first: nomeCanalComRegiao treats index 0 as no
        // region chosen.
        ui->cmbRegiao->clear();
        ui->cmbRegiao->addItem(QStringLiteral("All"));
        for (int dente = 1; dente <= 32; ++dente) ui->cmbRegiao->addItem(QString::number(dente));
        ui->cmbRegiao->addItem(QStringLiteral("Mandible"));
    }
    if (configuracaoGlobal()->valor(QStringLiteral("RecursosNovos")) != QLatin1String("S"))
        ui->btnGeometriaEspecial->hide();
}

CVectorWidget::~CVectorWidget() {
    // Frees the struct of pointers and not the controls it points to, since the struct has no
    // destructor. The controls go with their Qt parent, after this body has run.
    delete ui;
}

// --- the window's operations ------------------------------------------------------------------

void CVectorWidget::carregarPresetsVetores(CVolumeCTR* estudo) {
    m_estudo = estudo;
    // Each call replaces the list and destroys the earlier one, so a pointer taken from presets()
    // must not be kept across it.
    m_presets = std::make_unique<ListaVetores>(QStringLiteral("ven"));
    preencherComboPresets();
    mostrarBotoesPlanos(false);
}

void CVectorWidget::preencherComboPresets() {
    // cmbCanaisClique uses the combo's row as an index into m_presets->vetores, so both must keep
    // the same order, and the combo has to be refilled whenever the list changes.
    if (m_presets) preencherComboVetores(*m_presets, ui->cmbCanais, true);
}

void CVectorWidget::preencherListaCanais() {
    preencherListaCanaisEstudo(ui->lstCanal, m_estudo);
}

void CVectorWidget::adicionarItemCanal(const QListWidgetItem* item) {
    if (!item) return;
    // lstCanal takes ownership of the copy. Text, icon and the element index are all that is
    // carried over; other item data is not.
    auto* copia = new QListWidgetItem(item->text());
    copia->setIcon(item->icon());
    copia->setData(Qt::StatusTipRole, item->data(Qt::StatusTipRole));
    ui->lstCanal->addItem(copia);
    ui->lstCanal->setCurrentItem(copia);
    // Making a row current can also select it, so the selection is taken back. With no row
    // selected, setNovaMedida works on the study's last element and setCanalTrans ignores its
    // slider.
    copia->setSelected(false);
}

QString CVectorWidget::nomeCanalComRegiao() const {
    // Index -1, an empty combo, counts as no region too. With "12" chosen the result is "12 ",
    // whose trailing space lets it stand directly before a name.
    if (ui->cmbRegiao->currentIndex() <= 0) return QString();
    return QStringLiteral("%0 ").arg(ui->cmbRegiao->currentText());
}

double CVectorWidget::espessuraCanal() const {
    return ui->spbCanalEsp->value();
}

void CVectorWidget::mostrarBotoesPlanos(bool mostrar) {
    for (QPushButton* b : {ui->btnPlanoAxial, ui->btnPlanoSagital, ui->btnPlanoCoronal, ui->btnPlanoDesligar})
        b->setVisible(mostrar);
}

void CVectorWidget::atualizarBotoesCanal() {
    CVolumeCTR* e = m_estudo;
    if (!e) return;
    marcarBotaoExclusivoSemSinal(ui->btnAngular_Canal, e->angulacaoMPR && e->modoAngulacao == 1);
    // The reverse direction of executarComando, which writes these two flags from the boxes.
    // Without a profile the boxes keep their last state.
    if (PerfilDisplay* perfil = e->perfilDisplay) {
        const QSignalBlocker b1(ui->chkCanalMPR);
        const QSignalBlocker b2(ui->chkOcultarMedidasCurva);
        ui->chkCanalMPR->setChecked(perfil->canalMandibular);
        ui->chkOcultarMedidasCurva->setChecked(perfil->ocultarMedidasCurva);
    }
}

// Adds up straight chords between 2001 evenly spaced parameter values of the spline. The sum
// approaches the curve's length from below; a straight canal with two points 10 mm apart gives
// about 10.
double CVectorWidget::comprimentoSpline(const CAtor* a) {
    if (!a || !a->curva || a->curva->itens.size() < 2) return 0.0;
    vtkNew<vtkPoints> pontos;
    for (const ItemTemplate& p : a->curva->itens) pontos->InsertNextPoint(p.x, p.y, p.z);
    vtkNew<vtkParametricSpline> spline;
    spline->SetPoints(pontos);
    // For a closed curve the spline also joins the last point to the first, so that stretch counts
    // in the length.
    spline->SetClosed(a->curva->fechada);
    // Enough samples that the polyline is within a micrometre of the curve
    // for the canal lengths of a jaw.
    constexpr int kAmostras = 2000;
    double anterior[3];
    // A spline has one parameter, so u[0] alone moves along the curve. du receives derivatives
    // that Evaluate insists on writing and that are not used here.
    double u[3] = {0, 0, 0};
    double du[9];
    spline->Evaluate(u, anterior, du);
    double total = 0;
    for (int k = 1; k <= kAmostras; ++k) {
        // The cast comes before the division; in integers k / kAmostras would be 0 for every k but
        // the last.
        u[0] = static_cast<double>(k) / kAmostras;
        double p[3];
        spline->Evaluate(u, p, du);
        total += std::sqrt((p[0] - anterior[0]) * (p[0] - anterior[0]) + (p[1] - anterior[1]) * (p[1] - anterior[1]) +
                           (p[2] - anterior[2]) * (p[2] - anterior[2]));
        for (int c = 0; c < 3; ++c) anterior[c] = p[c];
    }
    return total;
}

// --- helpers ----------------------------------------------------------------------------------

CAtor* CVectorWidget::elemento(int i) const {
    // A null result is the common signal for nothing to do: callers pass on elementoAtual's -1 or
    // a row's old index and test the pointer alone.
    return m_estudo && m_estudo->elementos ? m_estudo->elementos->elemento(i) : nullptr;
}

int CVectorWidget::elementoAtual() const {
    const QListWidgetItem* atual = ui->lstCanal->currentItem();
    if (!atual) return -1;
    bool ok = false;
    // A row without an index converts to 0, which would look like the first element; ok tells the
    // two apart.
    const int i = atual->data(Qt::StatusTipRole).toInt(&ok);
    return ok && elemento(i) ? i : -1;
}

void CVectorWidget::renderizarCortes() {
    if (m_estudo && m_estudo->cortes) m_estudo->cortes->renderizarCortes();
}

void CVectorWidget::mostrarCor(const QColor& cor) {
    ui->btnCanalCor->setStyleSheet(estiloCor(cor));
    ui->btnCanalCor->setAutoFillBackground(true);
}

bool CVectorWidget::chamarJanela(const char* slot, const QString& argumento) {
    QMainWindow* janela = janelaPrincipal();
    if (!janela) return false;
    // Builds the signature Qt looks up, for example "adicionarCurva(QString)". Checking it first
    // makes a window without that slot a quiet false instead of a runtime warning.
    const QByteArray assinatura = QByteArray(slot) + "(QString)";
    if (janela->metaObject()->indexOfMethod(assinatura.constData()) < 0) return false;
    // The direct connection runs the slot before this returns, so whatever the slot reads must
    // already be set by the caller.
    return QMetaObject::invokeMethod(janela, slot, Qt::DirectConnection, Q_ARG(QString, argumento));
}

// --- the canal list ---------------------------------------------------------------------------

void CVectorWidget::atualizarElementos() {
    if (!m_estudo || !m_estudo->elementos) return;
    // Runs from the last row to the first, so that removing a row does not shift those still to be
    // visited. takeItem hands the item over, hence the delete.
    for (int k = ui->lstCanal->count() - 1; k >= 0; --k) {
        const CAtor* a = elemento(ui->lstCanal->item(k)->data(Qt::StatusTipRole).toInt());
        if (!a) {
            delete ui->lstCanal->takeItem(k);
            continue;
        }
        ui->lstCanal->item(k)->setIcon(QIcon(elementoVisivelPainel(a) ? kIconeVisivel : kIconeOculto));
    }
}

// Ignores the row passed in and toggles every selected row, so a double click switches a multiple
// selection at once. Rows whose index names no element are dropped on the way.
void CVectorWidget::selecionaCanalDuploClique(QListWidgetItem*) {
    CVolumeCTR* e = m_estudo;
    if (!e || !e->elementos) return;
    for (int k = ui->lstCanal->count() - 1; k >= 0; --k) {
        QListWidgetItem* item = ui->lstCanal->item(k);
        if (!item->isSelected()) continue;
        const int i = item->data(Qt::StatusTipRole).toInt();
        if (!elemento(i)) {
            delete ui->lstCanal->takeItem(k);
            continue;
        }
        const int estado = e->alternarVisibilidadeElemento(i);
        // State 0 is the one shown with the visible icon; any other value gets the hidden one.
        item->setIcon(QIcon(estado == 0 ? kIconeVisivel : kIconeOculto));
    }
    // Both redraws wait until all rows are toggled, so the cost does not grow with the selection.
    e->renderizar3d();
    renderizarCortes();
}

void CVectorWidget::selecionaCanal(QListWidgetItem*) {
    CVolumeCTR* e = m_estudo;
    if (!e || !e->elementos || !e->cortes) return;
    const int i = elementoAtual();
    const CAtor* a = elemento(i);
    if (!a) return;
    if (a->ator) {
        {
            // Without these blockers, loading the controls would run setCanalEsp, setCanalTrans
            // and setNovaMedida and write to the element being shown. setMaximum needs its blocker
            // as well: a shorter canal can clamp the slider, and that change would move the last
            // mark.
            const QSignalBlocker b1(ui->spbCanalEsp);
            const QSignalBlocker b2(ui->sldCanalTrans);
            const QSignalBlocker b3(ui->sldMedida);
            ui->spbCanalEsp->setValue(e->espessuraElemento(i));
            mostrarCor(e->corElemento(i));
            // The slider works in percent, so an opacity of 0.5 shows as 50; setCanalTrans divides
            // by 100 on the way back.
            ui->sldCanalTrans->setValue(static_cast<int>(e->opacidadeElemento(i) * 100));
            ui->sldMedida->setMaximum(maximoMedida(a));
        }
        soltaMedida();
    }
    e->selecionarElemento(i);
    if (a->curva && !a->curva->itens.isEmpty()) {
        // Mirrors the list's multiple selection into the study's element list. It is cleared first
        // so that rows no longer selected drop out, and an index already selected is skipped.
        e->elementos->limparSelecao();
        for (QListWidgetItem* item : ui->lstCanal->selectedItems()) {
            const int s = item->data(Qt::StatusTipRole).toInt();
            const CAtor* sel = elemento(s);
            if (!sel || e->elementos->selecionado(s)) continue;
            e->elementos->selecionar(s);
            // The view of the last row added here becomes the clicked one, which is also the view
            // btnEspelharCanal mirrors.
            if (CCorte2d* vista = e->cortes->buscarCorte(sel->lado)) e->cortes->corteClicado = vista;
        }
    }
    e->cortes->renderizarCortes();
}

void CVectorWidget::contextMenuCanal(QPoint pt) {
    if (!m_estudo || !m_estudo->elementos) return;
    QListWidgetItem* item = ui->lstCanal->itemAt(pt);
    if (!item || !elemento(item->data(Qt::StatusTipRole).toInt())) return;
    // excluirCanal takes the current row and not this item, so the row under the pointer has to
    // become current before the menu acts.
    ui->lstCanal->setCurrentItem(item);
    CConfiguracaoGlobal* g = configuracaoGlobal();
    QMenu menu(this);
    QAction* renomear =
        menu.addAction(g->traduzir(QStringLiteral("Renomear Canal"), QStringLiteral("ltr.renomearCanal"), QString()));
    QAction* excluir = menu.addAction(g->traduzir(QStringLiteral("Excluir"), QStringLiteral("ltr.excluir"), QString()));
    QAction* escolhida = escolherMenuUsuario(&menu, ui->lstCanal->viewport()->mapToGlobal(pt));
    // A menu closed without a choice gives null, which equals neither action.
    if (escolhida == renomear) renomearCanal(item);
    if (escolhida == excluir) excluirCanal();
}

void CVectorWidget::renomearCanal(QListWidgetItem* item) {
    CAtor* a = elemento(item->data(Qt::StatusTipRole).toInt());
    if (!a) return;
    CConfiguracaoGlobal* g = configuracaoGlobal();
    CInteracaoUsuario::PedidoTexto pedido;
    pedido.pai = this;
    pedido.titulo = g->traduzir(QStringLiteral("Renomear Canal"), QStringLiteral("ltr.renomearCanal"), QString());
    pedido.rotulo = g->traduzir(QStringLiteral("Nome :"), QStringLiteral("ltr.nome"), QString());
    pedido.proposto = a->nome;
    QString nome;
    // A cancelled dialog or a name of blanks alone leaves the element, its row and the changed
    // flag as they were.
    if (!pedirTextoUsuario(pedido, nome) || nome.trimmed().isEmpty()) return;
    a->nome = nome.trimmed();
    item->setText(QStringLiteral("%1 - (%2)").arg(a->nome).arg(a->fase));
    m_estudo->alterado = true;
}

void CVectorWidget::excluirCanal() {
    QListWidgetItem* atual = ui->lstCanal->currentItem();
    if (!m_estudo || !m_estudo->elementos || !atual) return;
    const int i = atual->data(Qt::StatusTipRole).toInt();
    if (!elemento(i)) {
        // A row that names no element has nothing to delete in the study, so the row alone goes.
        delete ui->lstCanal->takeItem(ui->lstCanal->row(atual));
        return;
    }
    QMainWindow* janela = janelaPrincipal();
    auto* elementos = janela ? janela->findChild<CElementosWidget*>(QStringLiteral("widElementos")) : nullptr;
    // The deletion is left to the elements panel, found by object name under the main window. If
    // either is absent, both the element and its row stay.
    if (elementos) elementos->excluirElemento(i);
}

// --- presets and look -------------------------------------------------------------------------

void CVectorWidget::cmbCanaisClique(QString) {
    // Loads the chosen preset into atorPendente, never into a canal already in the list. The text
    // argument is unused; the row number picks the preset.
    CVolumeCTR* e = m_estudo;
    if (!e || !m_presets || !e->atorPendente) return;
    CAtor* modelo = e->atorPendente;
    modelo->medida = false;
    const int k = ui->cmbCanais->currentIndex();
    // The combo shows the preset's name in the interface's language; the
    // element keeps the preset's stored name.
    modelo->nome = ui->cmbCanais->currentText();
    if (k >= 0 && k < static_cast<int>(m_presets->vetores.size())) {
        const CVetor& v = m_presets->vetores.at(static_cast<std::size_t>(k));
        modelo->nome = v.nome;
        // Keeps the low 24 bits, red, green and blue: 0xFF102030 becomes 0x102030.
        modelo->cor = v.cor & 0xFFFFFF;
        modelo->espessura = v.espessura;
    } else {
        // With no preset behind the row, the canal is red and 1.0 thick, under the name shown in
        // the combo.
        modelo->cor = 0xff0000;
        modelo->espessura = 1.0;
    }
    {
        // Unblocked, this would reach setCanalEsp and give the preset's thickness to the canal
        // current in the list.
        const QSignalBlocker bloqueio(ui->spbCanalEsp);
        ui->spbCanalEsp->setValue(modelo->espessura);
    }
    mostrarCor(QColor::fromRgb(static_cast<QRgb>(modelo->cor)));
}

void CVectorWidget::setCanalCor() {
    CVolumeCTR* e = m_estudo;
    if (!e) return;
    CAtor* modelo = e->atorPendente;
    QColor inicial = modelo ? QColor::fromRgb(static_cast<QRgb>(modelo->cor)) : QColor();
    if (!inicial.isValid()) inicial = Qt::white;
    const QColor cor = escolherCorUsuario(inicial, this);
    if (!cor.isValid()) return;
    mostrarCor(cor);
    const int i = elementoAtual();
    const auto rgb = static_cast<std::int32_t>(cor.rgb() & 0xFFFFFF);
    // btnCanalEndo disables this combo and btnFinalizarCanal enables it again, so its state stands
    // for marking in progress. Outside marking, the colour goes to the current canal, or to the
    // model when there is none; during marking it goes to both.
    if (ui->cmbCanais->isEnabled()) {
        if (i >= 0)
            e->setCorElemento(i, cor);
        else if (modelo)
            modelo->cor = rgb;
    } else {
        // A canal being marked takes the colour for its next points too.
        if (modelo) modelo->cor = rgb;
        if (i >= 0) e->setCorElemento(i, cor);
    }
}

void CVectorWidget::setCanalEsp(QString) {
    const int i = elementoAtual();
    // Reads the numeric value because the text argument carries the locale's formatting, prefix
    // and suffix.
    if (m_estudo && i >= 0) m_estudo->setEspessuraElemento(i, ui->spbCanalEsp->value());
}

void CVectorWidget::setCanalTrans(int valor) {
    // Needs a selected row, not just a current one, so moving the slider after adicionarItemCanal
    // changes nothing.
    if (!m_estudo || ui->lstCanal->selectedItems().isEmpty()) return;
    const int i = elementoAtual();
    if (i >= 0) m_estudo->setOpacidadeElemento(i, valor / 100.0);
}

void CVectorWidget::salvarVetorComo() {
    CVolumeCTR* e = m_estudo;
    if (!e) return;
    CInteracaoUsuario::PedidoTexto pedido;
    pedido.pai = this;
    pedido.titulo = QStringLiteral("Vectors");
    pedido.rotulo = textoIdioma(QStringLiteral("Nome :"), QStringLiteral("Name:"));
    QString nome;
    if (pedirTextoUsuario(pedido, nome) && !nome.trimmed().isEmpty() && m_presets) {
        CVetor v;
        v.setNome(nome.trimmed());
        // The preset takes the look of atorPendente, not that of the canal selected in the list.
        // Without a model, the CVetor keeps its default colour and thickness.
        if (const CAtor* modelo = e->atorPendente) {
            v.cor = modelo->cor & 0xFFFFFF;
            v.espessura = modelo->espessura;
        }
        if (!salvarVetor(*m_presets, v))
            mostrarAviso(CInteracaoUsuario::Icone::Critico,
                         textoIdioma(QStringLiteral("Vetor nao gravado: %1"), QStringLiteral("Vector not written: %1"))
                             .arg(nomeArquivoVetor(v.nome, m_presets->extensao)),
                         pedido.titulo);
    }
    // Runs after a cancelled dialog or a failed write as well, which leaves the combo matching the
    // list in memory.
    preencherComboPresets();
}

// --- steps and switches -----------------------------------------------------------------------

void CVectorWidget::menuControllerVector() {
    // sender() is null when this is called directly and not through a signal; the empty name then
    // matches no branch.
    executarComando(sender() ? sender()->objectName() : QString());
}

void CVectorWidget::executarComando(const QString& nome) {
    CVolumeCTR* e = m_estudo;
    IEventListener* ouvinte = configuracaoGlobal()->ouvinte;
    if (nome == QLatin1String("btnAngular_Canal")) {
        chamarJanela("angularPelaMPR", nome);
    } else if (nome == QLatin1String("btnEspelharCanal")) {
        if (!e || !e->cortes) return;
        // Mirrors the view last clicked, or the sagittal one when none has been.
        CCorte2d* vista = e->cortes->corteClicado ? e->cortes->corteClicado : e->cortes->sagital;
        if (vista) vista->espelhar(true, true, true);
    } else if (nome == QLatin1String("btnCanalEndo")) {
        // The order matters: the type is set, the preset reloaded into the model and the combo
        // locked before adicionarCurva runs, since that call is synchronous and starts from this
        // state.
        if (e && e->atorPendente) e->atorPendente->tipo = kTipoAtorTubo;
        cmbCanaisClique(ui->cmbCanais->currentText());
        {
            // An unblocked reset would reach setNovaMedida and move an existing canal's last mark
            // to 0.
            const QSignalBlocker bloqueio(ui->sldMedida);
            ui->sldMedida->setValue(0);
        }
        ui->cmbCanais->setEnabled(false);
        chamarJanela("adicionarCurva", nome);
    } else if (nome == QLatin1String("btnFinalizarCanal")) {
        ui->cmbCanais->setEnabled(true);
        if (ouvinte) ouvinte->menuController(nome, QString());
        const QSignalBlocker bloqueio(ui->btnCanalEndo);
        marcarBotaoExclusivoSemSinal(ui->btnCanalEndo, false);
    } else if (nome == QLatin1String("btnMostrarTodos")) {
        if (ouvinte) ouvinte->menuController(nome, QString());
    } else if (nome == QLatin1String("chkMarcarSemAjustar")) {
        if (e && e->cortes) e->cortes->marcarSemAjustar = ui->chkMarcarSemAjustar->isChecked();
    } else if (nome == QLatin1String("chkCanalMPR") || nome == QLatin1String("chkOcultarMedidasCurva")) {
        if (!e || !e->perfilDisplay) return;
        if (nome == QLatin1String("chkCanalMPR"))
            e->perfilDisplay->canalMandibular = ui->chkCanalMPR->isChecked();
        else
            e->perfilDisplay->ocultarMedidasCurva = ui->chkOcultarMedidasCurva->isChecked();
        renderizarCortes();
    } else if (nome == QLatin1String("btnAddMedida")) {
        CAtor* a = elemento(elementoAtual());
        if (!a) return;
        // The new mark starts at the slider's position and becomes the one the slider moves. From
        // marks [5.0] with the slider at 50, this gives [5.0, 5.0]; dragging to 125 then gives
        // [5.0, 12.5].
        a->marcas.append(ui->sldMedida->value() / 10.0);
        // e needs no test of its own here: elemento returns null without a study, so a valid a
        // implies a valid e.
        e->alterado = true;
        ui->sldMedida->setMaximum(maximoMedida(a));
    } else if (nome == QLatin1String("btnCleanMedida")) {
        CAtor* a = elemento(elementoAtual());
        if (!a || a->marcas.isEmpty()) return;
        a->marcas.clear();
        e->alterado = true;
        renderizarCortes();
        e->renderizar3d();
        // Comes after the clear, so lstMedidas is emptied along with the marks.
        soltaMedida();
    }
}

// --- measures along the canal -----------------------------------------------------------------

void CVectorWidget::setNovaMedida(int valor) {
    CVolumeCTR* e = m_estudo;
    if (!e || !e->elementos) return;
    CAtor* a = nullptr;
    // With no row selected, the slider acts on the newest entry of the element list, whatever that
    // element is.
    if (!ui->lstCanal->selectedItems().isEmpty()) {
        if (!ui->lstCanal->currentItem()) return;
        a = elemento(elementoAtual());
    } else if (!e->elementos->elementos.isEmpty()) {
        a = e->elementos->elementos.last();
    }
    if (!a) return;
    const double x = valor / 10.0;
    // The first move on a canal without marks creates the origin, and later moves shift that same
    // mark until btnAddMedida appends another. While there is one mark, the distance shown is
    // therefore 0.
    if (a->marcas.isEmpty())
        a->marcas.append(x);
    else
        a->marcas.last() = x;
    ui->txtMedida->setText(numeroCurto(x - a->marcas.first()));
    renderizarCortes();
    e->renderizar3d();
}

void CVectorWidget::soltaMedida() {
    const CAtor* a = m_estudo ? elemento(elementoAtual()) : nullptr;
    if (!a) return;
    ui->lstMedidas->clear();
    // Distances count from the first mark, so the first line reads 0: marks 5.0, 12.5 and 20.0 are
    // listed as 0, 7.5 and 15.
    for (double v : a->marcas) ui->lstMedidas->addItem(numeroCurto(v - a->marcas.first()));
}

bool CVectorWidget::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == ui->txtMedida && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            const CAtor* a = elemento(elementoAtual());
            bool ok = false;
            const double distancia = lerNumeroDigitado(ui->txtMedida->text(), &ok);
            // Infinity and NaN are refused because converting them to int is undefined.
            if (a && ok && std::isfinite(distancia)) {
                const double origem = a->marcas.isEmpty() ? 0.0 : a->marcas.first();
                // Turns a distance from the origin into a slider position in tenths: 7.5 typed
                // with the origin at 5.0 gives 75 + 50 = 125. The slider clamps it to its range,
                // and setNovaMedida moves the mark if the value changed.
                ui->sldMedida->setValue(static_cast<int>(distancia * 10 + origem * 10));
            }
            // The key is consumed even when the text is not a number, so neither the line edit nor
            // a parent acts on it.
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// --- planes along the canal -------------------------------------------------------------------

void CVectorWidget::desligarPlanos() {
    PanControle* pan = m_estudo ? m_estudo->panControle : nullptr;
    if (!pan) return;
    pan->centralizarCortes(0);
    atualizarCurvaPan(pan, true);
    renderizarPan(pan);
}

void CVectorWidget::planoAoLongoDoCanal(int modo) {
    PanControle* pan = m_estudo ? m_estudo->panControle : nullptr;
    const CAtor* a = elemento(elementoAtual());
    // Nothing to follow: the buttons show the cuts as they are.
    if (!pan || !a || !a->curva || a->curva->itens.size() < 2) {
        // The exclusive group releases the button just clicked. setChecked emits no clicked, so
        // desligarPlanos does not run and the cuts stay put.
        ui->btnPlanoDesligar->setChecked(true);
        return;
    }
    seguirCurvaNaPan(pan, *a->curva, modo);
    renderizarPan(pan);
}

// --- special geometry -------------------------------------------------------------------------

void CVectorWidget::abrirGeometriaEspecial() {
    // Created on first use and then reused, with this panel as owner. The QPointer turns null if
    // the form is destroyed earlier, and the next call builds a new one.
    if (!m_geometria) m_geometria = new CfrmGeometriaEspecial(this);
    m_geometria->abrir();
}
