#include "panels/CObliquoWidget.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CPosicao.h"
#include "app/PerfilDisplay.h"
#include "app/Traducao.h"
#include "panels/CElementosWidget.h"
#include "panels/FormularioPaineis.h"
#include "portas/CodigosEvento.h"
#include "portas/IEventListener.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/RegistroCaso.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"
#include "volume/CurvaObq.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kPapelTipo = Qt::StatusTipRole;
constexpr int kPapelChave = Qt::WhatsThisRole;

bool portugues() {
    return configuracaoGlobal()->idioma.startsWith(QLatin1String("pt"));
}

using ozra::paineis::moldura;
using ozra::paineis::nomeado;

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    return nomeado<QPushButton>(pai, nome, texto);
}

QCheckBox* caixa(QWidget* pai, const char* nome, const QString& texto) {
    return nomeado<QCheckBox>(pai, nome, texto);
}

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto) {
    return nomeado<QLabel>(pai, nome, texto);
}

/// The entry of `tv` (top level or child) for which `aceita` holds.
template <class F>
QTreeWidgetItem* buscarItem(QTreeWidget* tv, F aceita) {
    for (int i = 0; i < tv->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = tv->topLevelItem(i);
        if (aceita(it)) return it;
        for (int k = 0; k < it->childCount(); ++k)
            if (aceita(it->child(k))) return it->child(k);
    }
    return nullptr;
}

CFases* novaFase(std::int32_t id, int elemento, int tipo, const QString& nome, CFases* pai, std::int32_t cor) {
    auto* f = new CFases();
    f->numero = id;
    f->ordem = id;
    f->elemento = elemento;
    f->tipoElemento = tipo;
    f->setDescricao(nome);
    f->pai = pai;
    f->cor = cor;
    return f;
}

/// Where the legend and mirror rules read the protocol's options.
CFases* faseAtualDe(CVolumeCTR* v) {
    return v ? v->faseAtual : nullptr;
}

}  // namespace

// --- form ------------------------------------------------------------------------------

void FormObliquo::setupUi(QWidget* p) {
    p->setObjectName(QStringLiteral("CObliquoWidget"));
    verticalLayout = new QVBoxLayout(p);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    fmePan_2 = moldura(p, "fmePan_2");
    auto* g = new QGridLayout(fmePan_2);
    chkEspelharAntes = caixa(fmePan_2, "chkEspelharAntes", QStringLiteral("Espelhar corte"));
    btnVoltarMPR = botao(fmePan_2, "btnVoltarMPR", QStringLiteral("Voltar para a MPR"));
    btnVoltarMPR->setIcon(QIcon(QStringLiteral(":/img/img/large-tiles.png")));
    label = rotulo(fmePan_2, "label", QStringLiteral("A esquerda da linha média"));
    cmbLegenda4 = nomeado<QComboBox>(fmePan_2, "cmbLegenda4");
    cmbLegenda1 = nomeado<QComboBox>(fmePan_2, "cmbLegenda1");
    cmbLegenda3 = nomeado<QComboBox>(fmePan_2, "cmbLegenda3");
    label_2 = rotulo(fmePan_2, "label_2", QStringLiteral("A direita da linha média"));
    cmbLegenda2 = nomeado<QComboBox>(fmePan_2, "cmbLegenda2");
    chkEspelharDepois = caixa(fmePan_2, "chkEspelharDepois", QStringLiteral("Espelhar corte"));
    lblAjuda_2 = rotulo(fmePan_2, "lblAjuda_2", QString());
    lblAjuda_2->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    lblAjuda_2->setWordWrap(true);
    lblAjuda_2->setScaledContents(false);
    grdObliquo = new QTreeWidget(fmePan_2);
    grdObliquo->setObjectName(QStringLiteral("grdObliquo"));
    grdObliquo->headerItem()->setText(0, QStringLiteral("1"));
    g->addWidget(btnVoltarMPR, 0, 0, 1, 4);
    g->addWidget(label, 1, 0, 1, 2);
    g->addWidget(label_2, 1, 2, 1, 2);
    g->addWidget(chkEspelharAntes, 2, 0, 1, 2);
    g->addWidget(chkEspelharDepois, 2, 2, 1, 2);
    g->addWidget(cmbLegenda4, 3, 0);
    g->addWidget(cmbLegenda1, 3, 1);
    g->addWidget(cmbLegenda3, 3, 2);
    g->addWidget(cmbLegenda2, 3, 3);
    g->addWidget(grdObliquo, 4, 0, 1, 4);
    g->addWidget(lblAjuda_2, 5, 0, 1, 4);
    verticalLayout->addWidget(fmePan_2);

    fmePan = moldura(p, "fmePan");
    auto* v = new QVBoxLayout(fmePan);
    lblPassos_3 =
        rotulo(fmePan, "lblPassos_3", QStringLiteral("Sigas estes passos para compor uma panoramica/corte obliquo"));
    lblPassos_3->setWordWrap(true);
    btnPanVoltar = botao(fmePan, "btnPanVoltar", QStringLiteral("Cancelar"));
    btnPanPosicaoCabeca = botao(fmePan, "btnPanPosicaoCabeca", QStringLiteral("Posicionar \nVolume"));
    btnPanAplicarAngulacao = botao(fmePan, "btnPanAplicarAngulacao", QStringLiteral("Aplicar"));
    btnPanDesenhaObliquo = botao(fmePan, "btnPanDesenhaObliquo", QStringLiteral("Desenhar\nArco"));
    btnPanGerar = botao(fmePan, "btnPanGerar", QStringLiteral("Gerar \nPanoramica"));
    chkUsarCentro = caixa(fmePan, "chkUsarCentro", QStringLiteral("Usar centro do volume||Use volume center"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblPassos_3, btnPanVoltar, btnPanPosicaoCabeca, btnPanAplicarAngulacao,
                                         btnPanDesenhaObliquo, btnPanGerar, chkUsarCentro})
        v->addWidget(w);
    verticalLayout->addWidget(fmePan);
}

// --- construction ------------------------------------------------------------------------

CObliquoWidget::CObliquoWidget(QWidget* parent) : QWidget(parent), ui(new FormObliquo) {
    ui->setupUi(this);
    const bool pt = portugues();
    ui->btnVoltarMPR->hide();
    ui->fmePan->hide();
    ui->label->setText(
        textoIdioma(QStringLiteral("A esquerda da linha média"), QStringLiteral("To the left of the midline")));
    ui->label_2->setText(
        textoIdioma(QStringLiteral("A direita da linha média"), QStringLiteral("To the right of the midline")));
    ui->btnPanAplicarAngulacao->setText(textoIdioma(QStringLiteral("Aplicar"), QStringLiteral("Apply")));
    ui->btnPanGerar->setText(textoIdioma(QStringLiteral("Finalizar"), QStringLiteral("Finish")));
    Q_UNUSED(pt)
    preencherLegendas();

    ui->grdObliquo->setColumnCount(2);
    ui->grdObliquo->setHeaderLabels(
        {textoIdiomaChave(QStringLiteral("ltrNome"), QStringLiteral("Nome"), QStringLiteral("Name")),
         QStringLiteral("#")});
    ui->grdObliquo->setContextMenuPolicy(Qt::CustomContextMenu);

    for (QPushButton* b : {ui->btnVoltarMPR, ui->btnPanPosicaoCabeca, ui->btnPanAplicarAngulacao,
                           ui->btnPanDesenhaObliquo, ui->btnPanGerar, ui->btnPanVoltar})
        connect(b, &QPushButton::pressed, this, qOverload<>(&CObliquoWidget::menuControllerPan));
    for (QComboBox* c : {ui->cmbLegenda1, ui->cmbLegenda2, ui->cmbLegenda3, ui->cmbLegenda4})
        connect(c, qOverload<const QString&>(&QComboBox::currentIndexChanged), this, &CObliquoWidget::trocaLegenda);
    for (QCheckBox* c : {ui->chkEspelharAntes, ui->chkEspelharDepois})
        connect(c, &QCheckBox::toggled, this, &CObliquoWidget::espelharClicado);
    connect(ui->grdObliquo, &QTreeWidget::itemClicked, this, &CObliquoWidget::selecionaObliquo);
    connect(ui->grdObliquo, &QTreeWidget::customContextMenuRequested, this, &CObliquoWidget::contextMenuObliquo);
    connect(ui->chkUsarCentro, &QCheckBox::toggled, this, &CObliquoWidget::usarCentro);
}

CObliquoWidget::~CObliquoWidget() {
    delete ui;
}

void CObliquoWidget::preencherLegendas() {
    const QStringList pt{QStringLiteral("Direito"),  QStringLiteral("Esquerdo"),  QStringLiteral("Superior"),
                         QStringLiteral("Inferior"), QStringLiteral(" - Branco"), QStringLiteral("Vestibular"),
                         QStringLiteral("Mesial"),   QStringLiteral("Distal"),    QStringLiteral("Labial"),
                         QStringLiteral("Palatino"), QStringLiteral("A"),         QStringLiteral("B"),
                         QStringLiteral("C"),        QStringLiteral("F"),         QStringLiteral("G"),
                         QStringLiteral("H")};
    QStringList en = pt;
    en[0] = QStringLiteral("Right");
    en[1] = QStringLiteral("Left");
    en[4] = QStringLiteral(" - Blank");
    en[5] = QStringLiteral("Buccal");
    const QStringList& itens = portugues() ? pt : en;
    // Filling the lists must not write letters into a position.
    for (QComboBox* c : {ui->cmbLegenda1, ui->cmbLegenda2, ui->cmbLegenda3, ui->cmbLegenda4}) {
        const bool antes = c->blockSignals(true);
        c->clear();
        c->addItems(itens);
        c->blockSignals(antes);
    }
}

// --- calls out ---------------------------------------------------------------------------

bool CObliquoWidget::chamarJanela(const char* slot, const QString& argumento) {
    if (!m_janela) return false;
    const QByteArray assinatura = QByteArray(slot) + (argumento.isNull() ? "()" : "(QString)");
    if (m_janela->metaObject()->indexOfMethod(assinatura.constData()) < 0) return false;
    if (argumento.isNull()) return QMetaObject::invokeMethod(m_janela, slot, Qt::DirectConnection);
    return QMetaObject::invokeMethod(m_janela, slot, Qt::DirectConnection, Q_ARG(QString, argumento));
}

bool CObliquoWidget::chamarJanela(const char* slot, int argumento) {
    if (!m_janela) return false;
    const QByteArray assinatura = QByteArray(slot) + "(int)";
    if (m_janela->metaObject()->indexOfMethod(assinatura.constData()) < 0) return false;
    return QMetaObject::invokeMethod(m_janela, slot, Qt::DirectConnection, Q_ARG(int, argumento));
}

// --- protocol list -----------------------------------------------------------------------

QString CObliquoWidget::traduzirProtocolo(const QString& nome) {
    if (nome == QString::fromUtf8("Posição Natural") || nome == QLatin1String("Posicao Natural"))
        return textoIdioma(QString::fromUtf8("Posição Natural"), QStringLiteral("Natural Position"));
    if (nome == QLatin1String("Maxila")) return textoIdioma(nome, QStringLiteral("Maxilla"));
    if (nome == QString::fromUtf8("Mandíbula") || nome == QLatin1String("Mandibula"))
        return textoIdioma(QString::fromUtf8("Mandíbula"), QStringLiteral("Mandible"));
    if (nome == QLatin1String("Pesquisa 1")) return textoIdioma(nome, QStringLiteral("Search 1"));
    if (nome == QLatin1String("Pesquisa 2")) return textoIdioma(nome, QStringLiteral("Search 2"));
    // The shipped protocols carry both names ("pt||en").
    return textoPtEnIdioma(nome);
}

QString CObliquoWidget::chaveItem(const QTreeWidgetItem* item) {
    if (!item) return QString();
    const QString chave = item->data(0, kPapelChave).toString();
    return chave.isEmpty() ? item->text(0) : chave;
}

void CObliquoWidget::prepararTabela(CVolumeCTR* estudo, QList<CFases*> fases) {
    volume = estudo;
    if (ui->grdObliquo->topLevelItemCount() != 0) return;
    if (fases.isEmpty()) carregarObliquos(fases);
    setupTabela(ui->grdObliquo, fases);
}

void CObliquoWidget::carregarObliquos(QList<CFases*>& fases) {
    CPlanoTratamento* plano = volume && volume->dados ? volume->dados->fases() : nullptr;
    CFases* primeira = plano && !plano->fases.isEmpty() ? plano->fases.first() : nullptr;
    const std::int32_t cor = primeira ? primeira->cor : 0;
    CFases* grupo =
        novaFase(0, 0, 0, textoIdioma(QStringLiteral("Protocolos Obliquos"), QStringLiteral("Oblique protocols")),
                 primeira, cor);
    const struct {
        std::int32_t id;
        int elemento;
        const char* pt;
        const char* en;
    } padrao[] = {{283, 0, "Posicao Natural", "Dual Jaw"},
                  {284, 1, "Maxila", "Maxilla"},
                  {285, 2, "Mandibula", "Mandible"},
                  {288, 7, "ATM", "TMJ"}};
    QList<CFases*> novas{grupo};
    for (const auto& p : padrao) {
        CFases* f = novaFase(p.id, p.elemento, 6, textoIdioma(QLatin1String(p.pt), QLatin1String(p.en)), grupo, cor);
        fases.append(f);
        novas.append(f);
    }
    for (CFases* f : novas) {
        // The plan lists the phases first, so that the tree finds their
        // parents; the study's store frees them.
        if (plano) {
            adicionarFasePlano(plano, f);
            volume->dados->adotarFase(f);
        }
        if (m_janela) QMetaObject::invokeMethod(m_janela, "addItemFase", Qt::DirectConnection, Q_ARG(CFases*, f));
    }
}

void CObliquoWidget::setupTabela(QTreeWidget* tv, QList<CFases*> lstFases) {
    if (!tv) return;
    tv->clear();
    tv->setColumnCount(2);
    tv->setHeaderLabels({traduzirChave(configuracaoGlobal()->tabelaTraducao, QStringLiteral("ltrNome"),
                                       QStringLiteral("Nome"), QStringLiteral("Name")),
                         QStringLiteral("#")});
    tv->setColumnWidth(0, 300);
    tv->setColumnWidth(1, 30);
    tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv->setSelectionBehavior(QAbstractItemView::SelectRows);
    tv->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* mpr = new QTreeWidgetItem(tv, {QStringLiteral("MPR - Multiplanar"), QString()});
    mpr->setData(0, kPapelTipo, -1);
    mpr->setIcon(0, QIcon(QStringLiteral(":img/img/large-tiles.png")));

    QTreeWidgetItem* topo = nullptr;
    std::int32_t idTopo = -1;
    for (CFases* f : lstFases) {
        if (!f) continue;
        const QString chave = f->textoDescricao();
        QTreeWidgetItem* it = nullptr;
        if (topo && f->pai && f->pai->numero == idTopo) {
            it = new QTreeWidgetItem(topo);
        } else {
            it = new QTreeWidgetItem(tv);
            topo = it;
            idTopo = f->numero;
        }
        it->setText(0, traduzirProtocolo(chave));
        it->setText(1, QString());
        it->setData(0, kPapelTipo, f->elemento);
        it->setData(0, kPapelChave, chave);
        it->setIcon(0, QIcon(QStringLiteral(":img/img/pan.png")));
    }
}

void CObliquoWidget::atualizarEstadoObliquos() {
    if (!volume || !volume->cortes) return;
    QTreeWidget* tv = ui->grdObliquo;
    auto marcar = [this](QTreeWidgetItem* it) {
        const bool temArco = volume->cortes->buscarCurvaPorNome(chaveItem(it)) >= 0;
        it->setText(1, temArco ? QStringLiteral("*") : QString());
        it->setForeground(0, temArco ? QColor(0, 0, 255) : QColor(255, 255, 255));
    };
    for (int i = 0; i < tv->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = tv->topLevelItem(i);
        marcar(it);
        for (int k = 0; k < it->childCount(); ++k) marcar(it->child(k));
    }
}

void CObliquoWidget::ativarPosicao(CFases* fase) {
    if (!fase || !fase->posicao) return;
    const char* obliquo = fase->posicao->obliquo;
    const QString nome =
        QString::fromLatin1(obliquo, static_cast<int>(qstrnlen(obliquo, sizeof fase->posicao->obliquo))).trimmed();
    if (nome.isEmpty()) return;
    if (volume)
        for (CListaCortes* c : volume->posicoes)
            if (c && nomeCurva(c) == nome) c->alturaCorte = fase->posicao->corteAxial;
    QTreeWidgetItem* it = buscarItem(ui->grdObliquo, [&](QTreeWidgetItem* i) { return chaveItem(i) == nome; });
    if (!it) return;
    ui->grdObliquo->setCurrentItem(it);
    it->setSelected(true);
    selecionaObliquo(it, 0);
    chamarJanela("selecionaAba", 33);
}

void CObliquoWidget::selecionarPorTipo(int tipo) {
    QTreeWidgetItem* it = buscarItem(ui->grdObliquo, [&](QTreeWidgetItem* i) {
        bool ok = false;
        return i->data(0, kPapelTipo).toInt(&ok) == tipo && ok;
    });
    if (it) ui->grdObliquo->setCurrentItem(it);
    trocaObliquo(tipo);
    atualizarEstadoObliquos();
    if (volume && volume->cortes) {
        QCoreApplication::processEvents();
        volume->cortes->renderizarCortes();
    }
}

void CObliquoWidget::gerarPanoramica() {
    emit ui->btnPanGerar->pressed();
}

void CObliquoWidget::desenharObliquo() {
    emit ui->btnPanDesenhaObliquo->pressed();
}

void CObliquoWidget::setImagemObliquo(const QString& caminho) {
    const QPixmap p(caminho);
    if (p.isNull()) {
        ui->lblAjuda_2->clear();
        return;
    }
    ui->lblAjuda_2->setPixmap(p.scaled(ui->lblAjuda_2->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void CObliquoWidget::marcarAngulacaoPendente() {
    if (!posicionando || angulacaoPendente) return;
    angulacaoPendente = true;
    ui->btnPanDesenhaObliquo->setEnabled(false);
    ui->btnPanGerar->setEnabled(false);
}

// --- choosing a protocol -----------------------------------------------------------------

void CObliquoWidget::selecionaObliquo(QTreeWidgetItem*, int) {
    if (!volume) return;
    if (volume->angulacaoMPR) {
        if (volume->modoAngulacao == 2) volume->modoAngulacao = 0;
        if (volume->cortes) volume->cortes->resetarCortes(true, true, true);
        volume->angulacaoMPR = false;
        volume->modoAngulacao = 0;
    }
    QTreeWidgetItem* atual = ui->grdObliquo->currentItem();
    if (!atual) return;
    const int tipo = atual->data(0, kPapelTipo).toInt();
    if (tipo == -1) {
        chamarJanela("exibirCoronal");
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    trocaObliquo(tipo);
    atualizarEstadoObliquos();
    QCoreApplication::processEvents();
    if (volume && volume->cortes) volume->cortes->renderizarCortes();
    QApplication::restoreOverrideCursor();
    if (volume && volume->listener) volume->listener->atualizarControles();
}

void CObliquoWidget::resetarEstado() {
    estadoSalvo = false;
    posicaoSalva = -1;
    posicionando = false;
    angulacaoPendente = false;
    ui->btnPanDesenhaObliquo->setEnabled(true);
    ui->btnPanGerar->setEnabled(!angulacaoPendente);
}

void CObliquoWidget::preservarVistas() {
    CCortesMPR* c = volume->cortes;
    if (!c) return;
    CListaCortes* p = c->posicaoAngulacaoAtual();
    const double angulos[3] = {p ? p->angx : 0, p ? p->angy : 0, p ? p->angz : 0};
    c->resetarCortes(true, true, true);
    if (p) {
        p->angx = angulos[0];
        p->angy = angulos[1];
        p->angz = angulos[2];
    }
}

void CObliquoWidget::trocaObliquo(int i) {
    resetarEstado();
    if (!volume) return;
    preservarVistas();
    if (volume->dados)
        for (CFases* f : volume->dados->fases()->fases)
            if (f && f->tipoElemento == 6 && f->elemento == i) {
                volume->faseAtual = f;
                break;
            }
    int j = 0;
    for (int k = 0; k < volume->posicoes.size(); ++k)
        if (volume->posicoes.at(k) && volume->posicoes.at(k)->idobq == i) {
            j = k;
            break;
        }
    if (volume->cortes) volume->cortes->selecionarPosicaoAngulacao(j);
    aplicarProtocolo(j, i);
    chamarJanela("exibirPanRx");
    if (!portugues() && j < volume->posicoes.size()) {
        definirLetraOrientacao(volume->posicoes.at(j), 2, QStringLiteral("R"));
        definirLetraOrientacao(volume->posicoes.at(j), 3, QStringLiteral("L"));
    }
}

void CObliquoWidget::aplicarProtocolo(int j, int i) {
    CListaCortes* p = j >= 0 && j < volume->posicoes.size() ? volume->posicoes.at(j) : nullptr;
    const CFases* fase = faseAtualDe(volume);
    const bool antes0 = ui->chkEspelharAntes->blockSignals(true);
    bool antes = false, depois = false;
    switch (i) {
        case 1:
        case 2:
        case 6:
        case 8: antes = true; break;
        case 7:
        case 10:
        case 12:
        case 13:
        case 15:
        case 16:
            antes = fase && fase->valorAnotacao(QStringLiteral("espelharantes"), QString()) == QLatin1String("S");
            depois = fase && fase->valorAnotacao(QStringLiteral("espelhardepois"), QString()) == QLatin1String("S");
            break;
        default: break;
    }
    if (p) {
        p->espelharAntes = antes;
        p->espelharDepois = depois;
    }
    ui->chkEspelharAntes->setChecked(antes);
    // The after box writes the same value the position has just taken.
    ui->chkEspelharDepois->setChecked(depois);
    ui->chkEspelharAntes->blockSignals(antes0);

    const QString nome = p ? nomeCurva(p) : QString();
    const bool temArco = volume->cortes && volume->cortes->buscarCurvaPorNome(nome) >= 0;
    if (temArco) {
        ui->fmePan_2->show();
        ui->fmePan->hide();
        return;
    }
    ui->fmePan_2->hide();
    ui->fmePan->show();
    auto legenda = [&](const char* chave, const char* padrao) {
        QString t = fase ? fase->valorAnotacao(QLatin1String(chave), QLatin1String(padrao)) : QLatin1String(padrao);
        if (!portugues()) {
            t.replace(QLatin1String("Direito"), QLatin1String("Right"));
            t.replace(QLatin1String("Esquerdo"), QLatin1String("Left"));
        }
        return t;
    };
    ui->cmbLegenda1->setCurrentText(legenda("Legenda1", "Vestibular"));
    ui->cmbLegenda2->setCurrentText(legenda("Legenda2", "Direito"));
    ui->cmbLegenda4->setCurrentText(legenda("Legenda3", "Vestibular"));
    ui->cmbLegenda3->setCurrentText(legenda("Legenda4", "Esquerdo"));
    static const QStringList logo{QStringLiteral("atm lateral"), QStringLiteral("atm frontal"),
                                  QStringLiteral("atm"),         QStringLiteral("upper jaw"),
                                  QStringLiteral("lower jaw"),   QStringLiteral("maxila"),
                                  QStringLiteral("mandibula")};
    if (i == 1 || i == 2 || i == 7 || logo.contains(nome.toLower()))
        menuControllerPan(QStringLiteral("btnPanPosicaoCabeca"));
}

void CObliquoWidget::trocaLegenda(QString texto) {
    if (!volume) return;
    QObject* s = sender();
    int posicao = 0;
    if (s == ui->cmbLegenda1) posicao = 1;
    if (s == ui->cmbLegenda2) posicao = 2;
    if (s == ui->cmbLegenda3) posicao = 3;
    if (s == ui->cmbLegenda4) posicao = 4;
    CListaCortes* p = volume->cortes ? volume->cortes->posicaoAngulacaoAtual() : nullptr;
    if (p && posicao) definirLetraOrientacao(p, posicao, texto.left(1));
    if (volume->cortes) volume->cortes->renderizarCortes();
}

void CObliquoWidget::espelharClicado(bool marcado) {
    if (!volume || !volume->cortes) return;
    CListaCortes* p = volume->cortes->posicaoAngulacaoAtual();
    if (!p) return;
    if (sender() == ui->chkEspelharAntes) p->espelharAntes = marcado;
    if (sender() == ui->chkEspelharDepois) p->espelharDepois = marcado;
}

void CObliquoWidget::usarCentro(bool) {
    configuracaoGlobal()->gravarValor(QStringLiteral("angularNoCentro"),
                                      ui->chkUsarCentro->isChecked() ? QStringLiteral("S") : QStringLiteral("N"),
                                      false);
}

// --- composing ---------------------------------------------------------------------------

void CObliquoWidget::menuControllerPan() {
    menuControllerPan(sender() ? sender()->objectName() : QString());
}

void CObliquoWidget::iniciarPosicionamento() {
    posicionando = true;
    ui->btnPanDesenhaObliquo->setEnabled(true);
    ui->btnPanGerar->setEnabled(!angulacaoPendente);
}

void CObliquoWidget::menuControllerPan(QString ch) {
    // Without a study only applying has an effect: it ends the positioning.
    if (!volume && ch != QLatin1String("btnPanAplicarAngulacao")) return;
    const QString posReal = configuracaoGlobal()->valor(QStringLiteral("PosReal"));
    const bool real = posReal == QLatin1String("2");
    IEventListener* ouvinte = volume ? volume->listener : nullptr;
    PerfilDisplay* perfil = volume ? volume->perfilDisplay : nullptr;
    if (ch == QLatin1String("btnPanGerar")) {
        if (angulacaoPendente) return;
        resetarEstado();
        chamarJanela("setFerramenta", QStringLiteral("btnNavegar"));
        if (ouvinte) ouvinte->menuController(QStringLiteral("resetSBRCortes"), QString());
        ui->fmePan->hide();
        ui->fmePan_2->show();
        if (perfil) perfil->guias = true;
    } else if (ch == QLatin1String("btnPanVoltar")) {
        restaurarAngulacao();
        chamarJanela("exibirCoronal");
        ui->fmePan->hide();
        ui->fmePan_2->show();
        ui->btnVoltarMPR->show();
        chamarJanela("setFerramenta", QStringLiteral("btnNavegar"));
    } else if (ch == QLatin1String("btnVoltarMPR")) {
        restaurarAngulacao();
        chamarJanela("exibirCoronal");
        ui->fmePan_2->show();
        ui->fmePan->hide();
        chamarJanela("setFerramenta", QStringLiteral("btnNavegar"));
    } else if (ch == QLatin1String("btnPanPosicaoCabeca")) {
        salvarAngulacao();
        if (real) {
            if (ouvinte) ouvinte->ligarRastreamento();
            if (volume && volume->cortes) volume->cortes->resetarCortes(true, true, true);
            if (perfil) perfil->posicaoCabeca = perfil->grades = true;
        } else {
            if (volume && volume->cortes) volume->cortes->atualizarLinhasReferencia();
            chamarJanela("angularPelaMPR", ch);
        }
        iniciarPosicionamento();
    } else if (ch == QLatin1String("btnPanAplicarAngulacao")) {
        CCortesMPR* c = volume ? volume->cortes : nullptr;
        if (c && volume->volume3d && c->coronal && c->sagital && c->axial) {
            const double a = c->coronal->anguloRotacao(), b = c->sagital->anguloRotacao(),
                         d = c->axial->anguloRotacao();
            QApplication::setOverrideCursor(Qt::WaitCursor);
            c->resetarCortes(false, false, true);
            volume->modoAngulacao = 0;
            volume->angulacaoMPR = false;
            volume->volume3d->setAngulacao(-a, -b, -d, true, true);
            if (CListaCortes* p = c->posicaoAngulacaoAtual()) {
                p->angx = -a;
                p->angy = -b;
                p->angz = -d;
            }
            volume->setProgresso(100);
            volume->renderizar3d();
            QApplication::restoreOverrideCursor();
        }
        resetarEstado();
        if (c) c->renderizarCortes();
    } else if (ch == QLatin1String("btnPanDesenhaObliquo")) {
        if (angulacaoPendente) return;
        resetarEstado();
        chamarJanela("exibeJanelasPanCortes");
        QCoreApplication::processEvents();
        if (real && volume && volume->cortes && volume->volume3d) {
            CCortesMPR* c = volume->cortes;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            if (c->coronal && c->sagital && c->axial)
                volume->volume3d->setAngulacao(c->coronal->anguloRotacao(), c->sagital->anguloRotacao(),
                                               c->axial->anguloRotacao(), true, true);
            volume->setProgresso(100);
            volume->renderizar3d();
            c->resetarCortes(true, true, true);
            volume->posicionarCamera3d('A', true);
            QApplication::restoreOverrideCursor();
            if (perfil) perfil->posicaoCabeca = perfil->grades = false;
        }
        chamarJanela("adicionarCurva", ch);
    }
}

void CObliquoWidget::salvarAngulacao() {
    if (!volume || !volume->caso || !volume->perfilDisplay) return;
    CListaCortes* p = volume->cortes ? volume->cortes->posicaoAngulacaoAtual() : nullptr;
    const int id = p ? p->idobq : -1;
    if (estadoSalvo && posicaoSalva == id) return;
    angulacaoSalva[0] = volume->caso->angx;
    angulacaoSalva[1] = volume->caso->angy;
    angulacaoSalva[2] = volume->caso->angz;
    anguladoSalvo = volume->angulacaoMPR;
    layoutSalvo = volume->modoAngulacao;
    chaveSalva1 = volume->perfilDisplay->grades;
    chaveSalva2 = volume->perfilDisplay->guias;
    posicaoSalva = id;
    estadoSalvo = true;
}

void CObliquoWidget::restaurarAngulacao() {
    if (!estadoSalvo || !volume || !volume->volume3d || !volume->perfilDisplay) return;
    if (angulacaoSalva[0] != 0 || angulacaoSalva[1] != 0 || angulacaoSalva[2] != 0)
        volume->volume3d->setAngulacao(angulacaoSalva[0], angulacaoSalva[1], angulacaoSalva[2], true, true);
    else
        volume->volume3d->resetarAngulacao();
    volume->angulacaoMPR = anguladoSalvo;
    volume->modoAngulacao = layoutSalvo;
    volume->perfilDisplay->grades = chaveSalva1;
    volume->perfilDisplay->guias = chaveSalva2;
    if (volume->cortes) volume->cortes->renderizarCortes();
    volume->renderizar3d();
    resetarEstado();
}

// --- context menu ------------------------------------------------------------------------

void CObliquoWidget::contextMenuObliquo(QPoint pt) {
    if (!volume) return;
    QTreeWidgetItem* it = ui->grdObliquo->itemAt(pt);
    if (!it) return;
    ui->grdObliquo->setCurrentItem(it);
    QMenu menu(this);
    const TabelaTraducao* t = configuracaoGlobal()->tabelaTraducao;
    menu.addAction(traduzirChave(t, QStringLiteral("ltr.editarCurva"), QStringLiteral("Editar Curva"), QString()), this,
                   &CObliquoWidget::editarCurva);
    menu.addAction(traduzirChave(t, QStringLiteral("ltr.excluirCurva"), QStringLiteral("Excluir Curva"), QString()),
                   this, &CObliquoWidget::excluirObliquo);
    // Through the question seam, as every menu the window pops up (the menu
    // triggers the entry chosen).
    escolherMenuUsuario(&menu, ui->grdObliquo->viewport()->mapToGlobal(pt));
}

void CObliquoWidget::editarCurva() {
    if (!volume || !volume->elementos || !m_janela) return;
    const QString chave = chaveItem(ui->grdObliquo->currentItem()).trimmed();
    if (chave.isEmpty()) return;
    const int i = volume->elementos->buscarPorNome(chave);
    if (i < 0) return;
    volume->elementos->limparSelecao();
    volume->elementos->selecionar(i);
    if (volume->listener) volume->listener->objetoSelecionado(kSelecaoElemento, i);
    chamarJanela("setFerramenta", QStringLiteral("btnDesenhar"));
    if (volume->cortes) volume->cortes->renderizarCortes();
}

void CObliquoWidget::excluirObliquo() {
    if (!volume) return;
    chamarJanela("exibirCoronal");
    const QString chave = chaveItem(ui->grdObliquo->currentItem()).trimmed();
    const int i = volume->elementos && !chave.isEmpty() ? volume->elementos->buscarPorNome(chave) : -1;
    if (volume->listener) volume->listener->objetoSelecionado(kSelecaoElemento, i);
    if (m_janela)
        if (auto* elementos = m_janela->findChild<CElementosWidget*>(QStringLiteral("widElementos")))
            elementos->excluirElementosSelecionados();
    atualizarEstadoObliquos();
}
