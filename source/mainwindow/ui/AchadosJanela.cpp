// The plan's findings and the findings tools: the phase dialog that names a
// finding made in the views (description, region and text), the arming of
// the drawing tool for a finding picked in the report editor's findings
// view, the clearing of every finding, and the dynamic report form in the
// planning panel.
//
// Findings are the phases under the dynamic report root (8999); a finding
// drawing carries its finding reference as its tag.
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "app/ui/CDicaFerramentaCursor.h"
#include "mainwindow/ui/LaudoDinamicoJanela.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CPlanejamentoWidget.h"
#include "reports/PivexToolState.h"
#include "stores/CBuildPST.h"
#include "stores/CCatalogoDescricoes.h"
#include "stores/CDesenho.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCortesMPR.h"
#include "voice/ui/CfrmLaudoDinamico.h"
#include "voice/ui/CfrmPesquisaDescricao.h"
#include "volume/CVolumeCTR.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr std::int32_t kRaizLaudo = 8999;

}  // namespace

bool QUZ3dView::getGUI(CFases* fase) {
    if (!fase) return false;
    QDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("dlgFase"));
    dialogo.setWindowTitle(textoIdioma(QStringLiteral("Fase"), QStringLiteral("Phase")));
    dialogo.setMinimumWidth(500);
    auto* coluna = new QVBoxLayout(&dialogo);
    auto* divisor = new QSplitter(Qt::Vertical, &dialogo);
    divisor->setChildrenCollapsible(false);
    coluna->addWidget(divisor);

    // A detail under another finding gets the form's "Inteligente" page.
    const bool detalhe = fase->pai && fase->pai->numero != kRaizLaudo;
    auto* pesquisa = new CfrmPesquisaDescricao(this, detalhe);
    pesquisa->setMinimumHeight(650);
    divisor->addWidget(pesquisa);
    // A clicked search result arms its drawing tool in the slice views.
    connect(pesquisa, &CfrmPesquisaDescricao::ferramentaEscolhida, this, [this](const CDescricao& d, const CRegiao& r) {
        CDescricao descricao = d;
        CRegiao regiao = r;
        setFerramentaDescricao(&descricao, regiao.abreviado.isEmpty() ? nullptr : &regiao);
    });

    // The phase text box is the window's: its event filter (and the voice
    // tools) reach it while the dialog is open. It is lent to the dialog
    // and taken back before the dialog goes.
    auto* painel = new QWidget();
    auto* linhas = new QVBoxLayout(painel);
    linhas->setContentsMargins(0, 0, 0, 0);
    linhas->addWidget(new QLabel(textoIdioma(QStringLiteral("Texto:"), QStringLiteral("Text:")), painel));
    QTextEdit* texto = m_textoFase.get();
    texto->setObjectName(QStringLiteral("txtDialogoFase"));
    texto->setMinimumHeight(80);
    texto->setAcceptRichText(false);
    texto->setPlainText(fase->textoAnotacao());
    texto->installEventFilter(this);
    linhas->addWidget(texto);
    pesquisa->hospedarPainelTexto(painel);
    pesquisa->vincularTextoFase(texto);

    auto* botoes = new QDialogButtonBox(&dialogo);
    QPushButton* ok = botoes->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    botoes->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancel"));
    connect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    coluna->addWidget(botoes);
    dialogo.resize(1437, 976);

    const bool aceito = executarDialogo(&dialogo) == QDialog::Accepted;
    const QString anotacao = texto->toPlainText();
    const CDescricao descricao = pesquisa->descricaoSelecionada();
    const QString regiao = pesquisa->regiaoSelecionada().abreviado;
    texto->removeEventFilter(this);
    texto->setParent(nullptr);
    texto->hide();
    if (!aceito) return false;
    textoParaStd(fase, anotacao.size() >= 500 ? anotacao.left(499) : anotacao);
    if (!descricao.referencia.isEmpty() || !descricao.nome.isEmpty()) {
        fase->setDescricao(descricao.nome);
        fase->achado = descricao.referencia;
    }
    if (!regiao.isEmpty()) fase->regiao = regiao;
    if (CVolumeCTR* estudo = this->estudo()) estudo->alterado = true;
    return true;
}

QString QUZ3dView::chaveFerramentaPivex(const PivexToolState& e) {
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
        .arg(e.toolName.trimmed().toLower(), e.descriptionReference, e.labelText, QString::number(e.colourArgb),
             QString::number(e.lineThickness), QString::number(e.textSize),
             e.autoBold ? QStringLiteral("1") : QStringLiteral("0"), e.regionReference, e.regionName);
}

void QUZ3dView::armarFerramentaPivex(PivexToolState estado) {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) return;
    const QString ferramenta = estado.toolName.trimmed().toLower();
    if (ferramenta.isEmpty() || ferramenta == QLatin1String("nenhum") || ferramenta == QLatin1String("selecionar")) {
        esconderDicaFerramentaCursor();
        // Disarmed: the same state chosen again must arm the views again
        // (a finding removed through the dynamic report leaves them on the
        // navigation tool).
        m_chaveFerramentaPivex.clear();
        return;
    }
    // The findings view arms on every change of its options: the same state
    // twice in a row arms the views once.
    const QString chave = chaveFerramentaPivex(estado);
    if (chave == m_chaveFerramentaPivex) return;
    m_chaveFerramentaPivex = chave;
    bool estilo = true;
    if (!estado.descriptionReference.isEmpty() && m_dados && !m_dados->descricoes()->isEmpty())
        estilo = buscarDescricaoPorNome(*m_dados->descricoes(), estado.descriptionReference).sombra;
    estudo->armarFerramentaDescricao(estado.toolName, estado.labelText, estado.descriptionReference,
                                     static_cast<int>(estado.colourArgb), estado.lineThickness, estado.textSize,
                                     estado.autoBold, estilo, estado.descriptionReference, estado.regionReference,
                                     estado.regionName);
    atualizarControles();
}

void QUZ3dView::limparAchadosPivexNoOzra() {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo || !m_dados) return;
    QList<std::int32_t> ids;
    for (const CFases* f : m_dados->fases()->fases)
        if (f && f->pai && f->pai->numero == kRaizLaudo) ids << f->numero;
    garantirLaudoDinamicoPlanejamento();
    if (m_laudoDinamico)
        for (std::int32_t id : ids) m_laudoDinamico->removerAchado(id);
    // The finding drawings go (the panoramic keeps no drawing list of its
    // own in this system); other drawings stay.
    removerDesenhosAchado(*estudo, [](const CDesenho& d) { return !d.tag.trimmed().isEmpty(); });
    estudo->alterado = true;
    persistirEdicaoAchadosPivex();
}

void QUZ3dView::garantirLaudoDinamicoPlanejamento() {
    if (m_laudoDinamico || !ui || !ui->widPlanejamento) return;
    QWidget* secao = ui->widPlanejamento->frameLaudo();
    if (!secao || !secao->layout()) return;
    auto* form = new CfrmLaudoDinamico(this);
    // A child of the report section's layout, not a window of its own.
    form->setWindowFlags(Qt::Widget);
    m_laudoDinamico = form;
    form->definirVistas(novasVistasLaudo(this));
    form->definirFasesRemovidas([this](const QList<CFases*>& removidas) {
        CVolumeCTR* estudo = this->estudo();
        if (!estudo) return;
        if (removidas.contains(estudo->faseAtual)) estudo->faseAtual = nullptr;
        estudo->alterado = true;
        if (estudo->cortes) estudo->cortes->renderizarCortes();
        estudo->renderizar3d();
    });
    connect(form, &CfrmLaudoDinamico::abrirModelosDocumentoRequested, this,
            [this] { chamaOzraReport(QStringLiteral("abrirmodelosdocumento")); });
    connect(form, &CfrmLaudoDinamico::abrirEditorRelatoriosRequested, this,
            [this] { chamaOzraReport(QStringLiteral("criar")); });
    secao->layout()->addWidget(form);
    connect(form, &CfrmLaudoDinamico::signalFasesLaudoExcluidas, this, &QUZ3dView::onFasesLaudoExcluidas);
    connect(form, &CfrmLaudoDinamico::signalAchadosLaudoExcluidos, this, &QUZ3dView::onAchadosLaudoExcluidos);
}

CfrmLaudoDinamico* QUZ3dView::laudoDinamico() const {
    return m_laudoDinamico;
}
