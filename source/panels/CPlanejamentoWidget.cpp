#include "panels/CPlanejamentoWidget.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "app/ui/Dialogos.h"
#include "app/ui/FuncoesBotoes.h"
#include "drawings/CEditorDesenhos.h"
#include "panels/FormularioPaineis.h"
#include "panels/HistoricoLaudoFalado.h"
#include "platform/BuscaSemCaixa.h"
#include "stores/CDesenho.h"
#include "views/slices/CCortesMPR.h"
#include "volume/CVolumeCTR.h"

#include <QCursor>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kPapelFase = Qt::StatusTipRole;
// The report program of this system: the file menu's entry 11 and the
// action word the report launcher knows it by.
const char* const kProdutoRelatorio = "OzraReport";

QString traduzirMenu(const char* chave, const char* portugues) {
    return configuracaoGlobal()->traduzir(QString::fromUtf8(portugues), QString::fromLatin1(chave), QString());
}

QVBoxLayout* coluna(QWidget* dono, const char* nome) {
    return ozra::paineis::layoutSemMargens<QVBoxLayout>(dono, nome);
}

QTextEdit* caixa(QWidget* pai, const char* nome, const char* html) {
    auto* t = new QTextEdit(pai);
    t->setObjectName(QLatin1String(nome));
    t->setMinimumSize(0, 100);
    t->setMaximumSize(16777215, 100);
    t->setHtml(QString::fromLatin1(html));
    return t;
}

}  // namespace

void FormularioPlanejamento::setupUi(QWidget* painel) {
    if (painel->objectName().isEmpty()) painel->setObjectName(QStringLiteral("CPlanejamentoWidget"));
    painel->resize(400, 560);
    verticalLayout_17 = new QVBoxLayout(painel);
    verticalLayout_17->setObjectName(QStringLiteral("verticalLayout_17"));
    verticalLayout_17->setSpacing(3);
    verticalLayout_17->setContentsMargins(0, 0, 0, 0);
    btnACCPlanejamento = new QPushButton(QStringLiteral("Planejamento||Planning"), painel);
    btnACCPlanejamento->setObjectName(QStringLiteral("btnACCPlanejamento"));
    fmeHoldPlanejamento = new QFrame(painel);
    fmeHoldPlanejamento->setObjectName(QStringLiteral("fmeHoldPlanejamento"));
    verticalLayout_7 = coluna(fmeHoldPlanejamento, "verticalLayout_7");
    tvwFases = new QTreeWidget(fmeHoldPlanejamento);
    tvwFases->setObjectName(QStringLiteral("tvwFases"));
    tvwFases->headerItem()->setText(0, textoIdioma(QStringLiteral("Fases"), QStringLiteral("Phases")));
    tvwFases->headerItem()->setText(1, QStringLiteral("X"));
    lblAjuda = caixa(fmeHoldPlanejamento, "lblAjuda",
                     "<html><body><p><strong>Ajuda</strong></p><p>Confira aqui o que devera ser feito para executar "
                     "esta fase.</p></body></html>");
    lblAjuda->setReadOnly(true);
    txtComentarios = caixa(fmeHoldPlanejamento, "txtComentarios",
                           "<html><body><p><strong>Comentarios</strong></p><p>Digite seus comentarios "
                           "aqui.</p></body></html>");
    btnConfirmar = new QPushButton(QStringLiteral("Confirmar||Confirm"), fmeHoldPlanejamento);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    verticalLayout_7->addWidget(tvwFases);
    verticalLayout_7->addWidget(lblAjuda);
    verticalLayout_7->addWidget(txtComentarios);
    verticalLayout_7->addWidget(btnConfirmar);
    btnACCLaudo = new QPushButton(QStringLiteral("Laudo||Report"), painel);
    btnACCLaudo->setObjectName(QStringLiteral("btnACCLaudo"));
    fmeHoldLaudo = new QFrame(painel);
    fmeHoldLaudo->setObjectName(QStringLiteral("fmeHoldLaudo"));
    fmeHoldLaudo->setMinimumHeight(100);
    verticalLayout_18 = coluna(fmeHoldLaudo, "verticalLayout_18");
    frame_5 = new QFrame(painel);
    frame_5->setObjectName(QStringLiteral("frame_5"));
    frame_5->setFrameShape(QFrame::StyledPanel);
    frame_5->setFrameShadow(QFrame::Raised);
    verticalLayout_17->addWidget(btnACCPlanejamento);
    verticalLayout_17->addWidget(fmeHoldPlanejamento);
    verticalLayout_17->addWidget(btnACCLaudo);
    verticalLayout_17->addWidget(fmeHoldLaudo);
    verticalLayout_17->addWidget(frame_5);
}

CPlanejamentoWidget::CPlanejamentoWidget(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<FormularioPlanejamento>()) {
    m_ui->setupUi(this);
    m_ui->fmeHoldLaudo->hide();
    m_ui->tvwFases->setContextMenuPolicy(Qt::CustomContextMenu);
    m_ui->txtComentarios->installEventFilter(this);
    connect(m_ui->tvwFases, &QTreeWidget::customContextMenuRequested, this, &CPlanejamentoWidget::onContextMenuFases);
    connect(m_ui->tvwFases, &QTreeWidget::itemClicked, this, &CPlanejamentoWidget::signalSelecionaFase);
    connect(m_ui->tvwFases, &QTreeWidget::itemDoubleClicked, this, &CPlanejamentoWidget::faseDuploClique);
    connect(m_ui->btnConfirmar, &QPushButton::pressed, this, &CPlanejamentoWidget::signalConfirmarFase);
    connect(m_ui->btnACCPlanejamento, &QPushButton::pressed, this, &CPlanejamentoWidget::onAccordionPressed);
    connect(m_ui->btnACCLaudo, &QPushButton::pressed, this, &CPlanejamentoWidget::onAccordionPressed);
    estilizarAcordeao();
}

CPlanejamentoWidget::~CPlanejamentoWidget() {
    qDeleteAll(m_pendentes);
}

void CPlanejamentoWidget::setChamadas(ChamadasPlanejamento chamadas) {
    m_chamadas = std::move(chamadas);
}

CVolumeCTR* CPlanejamentoWidget::estudoAberto() const {
    // The window hands its study; without the hook the panel has none.
    return m_chamadas.estudo ? m_chamadas.estudo() : nullptr;
}

QString CPlanejamentoWidget::pastaCasoAberta() const {
    const CVolumeCTR* e = estudoAberto();
    return e ? e->pastaCaso : QString();
}

void CPlanejamentoWidget::estilizarAcordeao() {
    aplicarEstiloAcordeao(m_ui->btnACCPlanejamento, !m_ui->fmeHoldPlanejamento->isHidden());
    aplicarEstiloAcordeao(m_ui->btnACCLaudo, !m_ui->fmeHoldLaudo->isHidden());
}

void CPlanejamentoWidget::ajustarCabecalhoFases() {
    QTreeWidget* t = m_ui->tvwFases;
    if (t->headerItem())
        t->headerItem()->setText(2, QStringLiteral("+"));
    else
        t->setHeaderLabel(QStringLiteral("+"));
    t->setColumnWidth(0, 350);
    t->setColumnWidth(1, 16);
    t->setColumnWidth(2, 8);
}

QTreeWidgetItem* CPlanejamentoWidget::faseAtual() const {
    return m_ui->tvwFases->currentItem();
}
QTreeWidget* CPlanejamentoWidget::arvoreFases() const {
    return m_ui->tvwFases;
}
void CPlanejamentoWidget::setAjuda(const QString& html) {
    m_ui->lblAjuda->setHtml(html);
}
void CPlanejamentoWidget::setComentarios(const QString& html) {
    m_ui->txtComentarios->setHtml(html);
}
QString CPlanejamentoWidget::textoComentarios() const {
    return m_ui->txtComentarios->toPlainText();
}
void CPlanejamentoWidget::textosIniciais() {
    m_ui->lblAjuda->setHtml(
        QStringLiteral("<br><strong>Help window</strong><br><br>Check here what should be done for each step!"));
    m_ui->txtComentarios->setHtml(QStringLiteral("<br><strong>Comments</strong><br><br>Type your comments here!"));
}
QWidget* CPlanejamentoWidget::frameLaudo() const {
    return m_ui->fmeHoldLaudo;
}
bool CPlanejamentoWidget::laudoAberto() const {
    return m_ui->fmeHoldLaudo->isVisible();
}

void CPlanejamentoWidget::onAccordionPressed() {
    if (sender()) abrirAcordeon(sender()->objectName());
}

void CPlanejamentoWidget::abrirAcordeon(const QString& nomeBotao) {
    QFrame* plan = m_ui->fmeHoldPlanejamento;
    QFrame* laudo = m_ui->fmeHoldLaudo;
    if (nomeBotao == QLatin1String("btnACCPlanejamento")) {
        plan->setHidden(!plan->isHidden());
        laudo->hide();
    } else if (nomeBotao == QLatin1String("btnACCLaudo")) {
        plan->hide();
        laudo->setHidden(!laudo->isHidden());
        if (!laudo->isHidden() && m_chamadas.janela)
            QMetaObject::invokeMethod(m_chamadas.janela, "garantirLaudoDinamicoPlanejamento");
    }
    estilizarAcordeao();
}

void CPlanejamentoWidget::onTxtComentariosFocusAboutToChange() {
    emit signalSalvarComentario();
}

bool CPlanejamentoWidget::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == m_ui->txtComentarios && evento->type() == QEvent::FocusAboutToChange) {
        onTxtComentariosFocusAboutToChange();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

// --- the pane-configuration double click ---------------------------------------------------

namespace {

/// The pane a phase name's first part names (-1 none) and whether it waits
/// for the panoramic (4) or the cross-section (8) pane to be visible.
int ladoDaChave(const QString& chave) {
    if (chave == QLatin1String("3d")) return 0;
    if (chave == QLatin1String("axi")) return 3;
    if (chave == QLatin1String("coro")) return 1;
    if (chave == QLatin1String("sagi")) return 2;
    if (chave == QLatin1String("pan")) return 4;
    static const char* const cortes[] = {"cortes", "md", "mx", "ctsa", "ctsb", "ctsc", "ctsd", "ctse", "ctsf"};
    for (const char* c : cortes)
        if (chave == QLatin1String(c)) return 8;
    return -1;
}

}  // namespace

void CPlanejamentoWidget::faseDuploClique(QTreeWidgetItem* item, int) {
    if (!item || !m_chamadas.janela || !m_chamadas.aplicarFaseNoLado) return;
    const QStringList partes = item->text(0).split(QLatin1Char('_'));
    const int lado = ladoDaChave(partes.first().toLower());
    if (lado < 0) return;
    if (lado == 4 && !(m_chamadas.panVisivel && m_chamadas.panVisivel())) return;
    if (lado == 8 && !(m_chamadas.cortesVisivel && m_chamadas.cortesVisivel())) return;
    // The pane's controls are the window's: it applies the name's pieces.
    m_chamadas.aplicarFaseNoLado(lado, partes);
}

// --- the context menu ----------------------------------------------------------------------

void CPlanejamentoWidget::onContextMenuFases(QPoint) {
    exibirMenuFases(m_ui->tvwFases);
}

void CPlanejamentoWidget::acaoJanela(QMenu* menu, const QString& texto, const char* nome, const char* slot) {
    QAction* a = menu->addAction(texto);
    if (nome) a->setObjectName(QLatin1String(nome));
    QPointer<QObject> janela = m_chamadas.janela;
    const QByteArray metodo(slot);
    if (metodo == "menuController")
        // The dispatcher reads the command from its sender's object name.
        connect(a, SIGNAL(triggered()), janela.data(), SLOT(menuController()));
    else
        connect(a, &QAction::triggered, this, [janela, metodo] {
            if (janela) QMetaObject::invokeMethod(janela, metodo.constData());
        });
}

void CPlanejamentoWidget::acaoRelatorio(QMenu* menu, const QString& texto, const QString& acao) {
    QAction* a = menu->addAction(texto);
    a->setObjectName(acao);
    connect(a, &QAction::triggered, this, [this, acao] { emit signalReportAction(acao); });
}

void CPlanejamentoWidget::preencherMenuArquivo(QMenu* m) {
    for (const char* f : {"jpg", "bmp", "gif", "pdf"})
        acaoRelatorio(m, QString::fromLatin1(f).toUpper(), QLatin1String(f));
    m->addSeparator();
    const bool anonimo = m_chamadas.modoAnonimo && m_chamadas.modoAnonimo();
    acaoJanela(m,
               anonimo ? traduzirMenu("ltr.desligarAnonimo", "Desligar modo anonimo")
                       : traduzirMenu("ltr.ligarAnonimo", "Ligar modo anonimo"),
               "mnuModoAnonimo", "menuController");
    m->addSeparator();
    acaoRelatorio(m, traduzirMenu("ltr.abrirPivex", "Abrir no Pivex"), QStringLiteral("pivex"));
    acaoRelatorio(m, traduzirMenu("ltr.abrirNoI", "Abrir imagens no I:"), QStringLiteral("explorer"));
    acaoRelatorio(m, traduzirMenu("ltr.editar", "Editar"), QStringLiteral("editar"));
    acaoJanela(m, traduzirMenu("ltr.duplicar", "Duplicar"), nullptr, "duplicaRelatorio");
    acaoRelatorio(m, traduzirMenu("ltr.visualizar", "Visualizar"), QStringLiteral("visualizar"));
    const QString produto = QString::fromLatin1(kProdutoRelatorio);
    acaoRelatorio(m, configuracaoGlobal()->traduzir(produto, QStringLiteral("ltr.") + produto, QString()), produto);
    acaoRelatorio(m, traduzirMenu("ltr.imprimir", "Imprimir"), QStringLiteral("imprimir"));
    acaoRelatorio(m, traduzirMenu("ltr.dry", "Dry"), QStringLiteral("dry"));
    m->addSeparator();
    acaoRelatorio(m, traduzirMenu("ltr.impressoras", "Impressoras"), QStringLiteral("impressoras"));
    acaoRelatorio(m, traduzirMenu("ltr.excluir", "Excluir"), QStringLiteral("excluir"));
    acaoRelatorio(m, traduzirMenu("ltr.compartilhar", "Compartilhar"), QStringLiteral("compartilhar"));
    acaoJanela(m, traduzirMenu("ltr.atualizar", "Atualizar"), nullptr, "carregarFases");
}

void CPlanejamentoWidget::preencherMenuFase(QMenu* m) {
    acaoJanela(m, traduzirMenu("ltr.remover", "Remover"), "removerNode", "removerNode");
    acaoRelatorio(m, traduzirMenu("ltr.gerarAvGrupo", "Gerar Avaliações do Grupo"), QStringLiteral("avaliacao"));
    acaoJanela(m, traduzirMenu("ltr.gerarListaViewer", "Gerar Lista Viewer"), "pGerarViewerAction", "menuController");
    acaoJanela(m, traduzirMenu("ltr.traduzirIngles", "Traduzir para ingles"), "pTraduzirInglesAction",
               "menuController");
    acaoJanela(m, traduzirMenu("ltr.traduzirEspanhol", "Traduzir para espanhol"), "pTraduzirEspanholAction",
               "menuController");
    acaoJanela(m, traduzirMenu("ltr.removerTraducao", "Remover tradução"), "pRemoverTraducaoAction", "menuController");
    acaoRelatorio(m, traduzirMenu("ltr.gerarJPGGrupo", "Gerar JPG do Grupo"), QStringLiteral("grupoJpg"));
    acaoRelatorio(m, traduzirMenu("ltr.gerarPDFGrupo", "Gerar PDF do Grupo"), QStringLiteral("grupoPdf"));
    acaoRelatorio(m, traduzirMenu("ltr.gerarPPTGrupo", "Gerar PPT do Grupo"), QStringLiteral("grupoPpt"));
    acaoRelatorio(m, traduzirMenu("ltr.gerarPPTNewGrupo", "Novo PPT do Grupo"), QStringLiteral("grupoPptNew"));
    acaoJanela(m, traduzirMenu("ltr.repararFiltros", "Reparar filtros"), "pRepararFiltros", "menuController");
    acaoJanela(m, traduzirMenu("ltr.copiarParaPac", "Copiar para o Paciente"), "copiarPaci", "grupoRelPaciente");
    acaoJanela(m, traduzirMenu("ltr.sincronizar", "Sincronizar"), nullptr, "sincronizarFasesGUI");
    acaoJanela(m, traduzirMenu("ltr.atualizar", "Atualizar"), nullptr, "carregarFases");
}

void CPlanejamentoWidget::preencherMenuGrupo(QMenu* m) {
    acaoJanela(m, traduzirMenu("ltr.limpar", "Limpar"), "pRemoverTodosAction", "removerTodosSubs");
    acaoJanela(m, traduzirMenu("ltr.remover", "Remover"), "removerNode", "removerNode");
    acaoJanela(m, traduzirMenu("ltr.sincronizar", "Sincronizar"), nullptr, "sincronizarFasesGUI");
    acaoJanela(m, traduzirMenu("ltr.atualizar", "Atualizar"), nullptr, "carregarFases");
}

void CPlanejamentoWidget::exibirMenuFases(QTreeWidget* arvore) {
    if (!arvore || !arvore->currentItem() || !m_chamadas.janela) return;
    QTreeWidgetItem* item = arvore->currentItem();
    auto* menu = new QMenu(this);
    const QString arquivo = item->data(1, kPapelFase).toString().toLower();
    if (!item->parent() && arvore->objectName() != QLatin1String("tvwTemplates")) preencherMenuGrupo(menu);
    // The name is lower-cased as the stored plans hold it; the file is found
    // whatever its case.
    else if (estudoAberto() && !arquivo.isEmpty() && QFileInfo(ozra::plataforma::encontrarSemCaixa(arquivo)).isFile())
        preencherMenuArquivo(menu);
    else
        preencherMenuFase(menu);
    acionarMenuUsuario(menu, QCursor::pos());
    delete menu;
}

// --- the spoken-report history -------------------------------------------------------------

void CPlanejamentoWidget::registrarHistoricoLaudoFalado(const QString& descricao, const QString& dente,
                                                        const QString& regiao, const QString& trecho, int numeroFase) {
    if (pastaCasoAberta().isEmpty()) return;
    auto* r = new RegistroHistoricoLaudoFalado();
    r->referenciaDescricao = descricao;
    r->referenciaDente = dente;
    r->referenciaRegiao = regiao;
    r->textoOriginal = trecho;
    r->timestamp = QDateTime::currentDateTime().toString(Qt::ISODate);
    r->numeroFase = numeroFase;
    m_pendentes.append(r);
}

void CPlanejamentoWidget::salvarHistoricoLaudoFalado() {
    if (m_pendentes.isEmpty()) return;
    const QString caminho = caminhoHistoricoLaudoFalado(pastaCasoAberta());
    if (!caminho.isEmpty())
        for (const RegistroHistoricoLaudoFalado* r : m_pendentes) acrescentarHistoricoLaudoFalado(caminho, *r);
    limparHistoricoLaudoFalado();
}

bool CPlanejamentoWidget::removerHistoricoFase(int numeroFase, bool notificar) {
    if (numeroFase < 0) return false;
    bool removido = false;
    for (int i = 0; i < m_pendentes.size(); ++i)
        if (m_pendentes.at(i)->numeroFase == numeroFase) {
            delete m_pendentes.takeAt(i);
            removido = true;
            break;
        }
    const QString caminho = caminhoHistoricoLaudoFalado(pastaCasoAberta());
    if (!caminho.isEmpty() && removerHistoricoLaudoFalado(caminho, numeroFase)) removido = true;
    if (notificar) {
        CVolumeCTR* e = estudoAberto();
        CEditorDesenhos* editor = e && e->cortes ? e->cortes->editorDesenhos : nullptr;
        if (editor)
            for (CDesenho* d : editor->desenhos)
                if (d && d->Fase == numeroFase) {
                    editor->desenhoAtual = d;
                    editor->excluirDesenhoSelecionado(d->lado);
                    break;
                }
        emit signalFaseLaudoRemovidaPorHistorico(numeroFase);
    }
    return removido;
}

void CPlanejamentoWidget::limparHistoricoLaudoFalado() {
    qDeleteAll(m_pendentes);
    m_pendentes.clear();
}
