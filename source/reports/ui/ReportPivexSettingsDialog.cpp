#include "reports/ui/ReportPivexSettingsDialog.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "voice/ui/CDlgCapturarAtalho.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString t(const char* pt, const char* en) {
    return textoIdioma(QString::fromUtf8(pt), QString::fromUtf8(en));
}

const char* const kEstilo =
    "QDialog { background: #1f1f1f; color: #f2f2f2; font-family: 'Microsoft Sans Serif','Segoe UI'; font-size: 11px; }"
    "QLabel { color: #f2f2f2; }"
    "QGroupBox { border: 1px solid #4a4a4a; margin-top: 8px; padding: 6px; }"
    "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; color: #e8e8e8; }"
    "QCheckBox { color: #f2f2f2; }"
    "QTabWidget::pane { border: 1px solid #555; background: #2a2a2a; }"
    "QTabBar::tab { background: #2b2b2b; color: #ddd; border: 1px solid #555; padding: 4px 12px; }"
    "QTabBar::tab:selected { background: #393939; color: #fff; }"
    "QComboBox { background: #2a2a2a; color: #f5f5f5; border: 1px solid #5b5b5b; padding: 2px 4px; "
    "selection-background-color: #0084a8; selection-color: white; }"
    "QPushButton { background: #2b2b2b; color: #f0f0f0; border: 1px solid #555; padding: 4px 14px; }"
    "QPushButton:default { border: 1px solid #35b3d6; }";

const int kZooms[] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 125, 150, 175, 200, 250, 300, 350, 400};

QComboBox* listaZoom(QWidget* pai, const char* nome) {
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    for (int z : kZooms) c->addItem(QStringLiteral("%1%").arg(z), z);
    return c;
}

/// The stored zoom's item: a text that is no number counts as 0, and 0 or
/// less, or a zoom the list does not hold, shows 100 %.
void escolherZoom(QComboBox* c, const QString& valor) {
    int z = valor.toInt();
    if (z <= 0) z = 100;
    int i = c->findData(z);
    if (i < 0) i = c->findData(100);
    c->setCurrentIndex(i);
}

bool marcado(const QString& valor) {
    return valor.compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0;
}

}  // namespace

ReportPivexSettingsDialog::ReportPivexSettingsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("pivexSettingsDialog"));
    setModal(true);
    setStyleSheet(QLatin1String(kEstilo));
    setWindowTitle(t("Configurações", "Settings"));
    montarInterface();
    carregarValores();
}

void ReportPivexSettingsDialog::montarInterface() {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 12, 12, 12);
    v->setSpacing(8);
    auto* abas = new QTabWidget(this);
    abas->setObjectName(QStringLiteral("pivexSettingsTabs"));
    v->addWidget(abas, 1);

    auto* geral = new QWidget(abas);
    auto* vg = new QVBoxLayout(geral);
    auto* opcoes = new QGroupBox(t("Opções", "Options"), geral);
    auto* grade = new QGridLayout(opcoes);
    grade->setSpacing(6);
    m_descricaoDupla = new QCheckBox(t("Descrição dupla no word", "Dual description in Word"), opcoes);
    m_descricaoDupla->setObjectName(QStringLiteral("chkDescricaoDupla"));
    m_negrito = new QCheckBox(t("Negrito automático", "Automatic bold"), opcoes);
    m_negrito->setObjectName(QStringLiteral("chkNegrito"));
    grade->addWidget(m_descricaoDupla, 0, 0);
    grade->addWidget(m_negrito, 0, 1);
    vg->addWidget(opcoes);
    vg->addStretch();
    abas->addTab(geral, t("Geral", "General"));

    auto* outros = new QWidget(abas);
    auto* vo = new QVBoxLayout(outros);
    auto* zoom = new QGroupBox(t("Zoom Padrão", "Default Zoom"), outros);
    auto* fz = new QFormLayout(zoom);
    m_zoomOdonto = listaZoom(zoom, "cmbZoomOdonto");
    m_zoomGaleria = listaZoom(zoom, "cmbZoomGaleria");
    m_zoomDocumento = listaZoom(zoom, "cmbZoomDocumento");
    fz->addRow(t("Odontograma", "Odontogram"), m_zoomOdonto);
    fz->addRow(t("Galeria Ozra", "Ozra Gallery"), m_zoomGaleria);
    fz->addRow(t("Documento (tela principal)", "Document (main screen)"), m_zoomDocumento);
    vo->addWidget(zoom);
    auto* galeria = new QGroupBox(t("Galeria Ozra", "Ozra Gallery"), outros);
    auto* fg = new QFormLayout(galeria);
    m_prefixo = new QLineEdit(galeria);
    m_prefixo->setObjectName(QStringLiteral("txtPrefixoPesquisa"));
    fg->addRow(t("Prefixo de pesquisa", "Search prefix"), m_prefixo);
    vo->addWidget(galeria);
    auto* atalhos = new QGroupBox(t("Atalhos", "Shortcuts"), outros);
    auto* fa = new QFormLayout(atalhos);
    auto* linha = new QHBoxLayout;
    m_campoAtalho = new QLineEdit(atalhos);
    m_campoAtalho->setObjectName(QStringLiteral("txtAtalhoMicrofone"));
    m_campoAtalho->setReadOnly(true);
    auto* configurar = new QPushButton(t("Configurar", "Configure"), atalhos);
    configurar->setObjectName(QStringLiteral("btnConfigurarAtalho"));
    auto* limpar = new QPushButton(t("Limpar", "Clear"), atalhos);
    limpar->setObjectName(QStringLiteral("btnLimparAtalho"));
    linha->addWidget(m_campoAtalho, 1);
    linha->addWidget(configurar);
    linha->addWidget(limpar);
    fa->addRow(t("Microfone do Pivex", "Pivex microphone"), linha);
    auto* dica = new QLabel(
        t("Segure a tecla para falar; solte para parar. A tecla cadastrada substitui a função original dela no Ozra "
          "e vale em qualquer tela do sistema, mas NÃO enquanto o cursor estiver num campo de digitação de texto - "
          "ali ela continua sendo digitação.",
          "Hold the key to talk; release to stop. The registered key overrides its original function in Ozra and "
          "applies on any screen of the system, but NOT while the cursor is in a text input field - there it still "
          "types."),
        atalhos);
    dica->setWordWrap(true);
    fa->addRow(dica);
    vo->addWidget(atalhos);
    vo->addStretch();
    abas->addTab(outros, t("Outros", "Other"));

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOkConfiguracoes"));
    ok->setDefault(true);
    auto* cancelar = new QPushButton(t("Cancelar", "Cancel"), this);
    cancelar->setObjectName(QStringLiteral("btnCancelarConfiguracoes"));
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    v->addLayout(botoes);

    connect(ok, &QPushButton::clicked, this, &ReportPivexSettingsDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(configurar, &QPushButton::clicked, this, &ReportPivexSettingsDialog::configurarAtalho);
    connect(limpar, &QPushButton::clicked, this, &ReportPivexSettingsDialog::limparAtalho);
}

void ReportPivexSettingsDialog::carregarValores() {
    CConfiguracaoGlobal* c = configuracaoGlobal();
    m_descricaoDupla->setChecked(marcado(c->valor(QStringLiteral("DescricaoDupla"))));
    m_negrito->setChecked(marcado(c->valor(QStringLiteral("Negrito"))));
    escolherZoom(m_zoomOdonto, c->valor(QStringLiteral("ZoomOdonto")));
    escolherZoom(m_zoomGaleria, c->valor(QStringLiteral("ZoomGaleria")));
    escolherZoom(m_zoomDocumento, c->valor(QStringLiteral("ZoomDocumento")));
    m_prefixo->setText(c->valor(QStringLiteral("PrefixoPadraoPesquisaOzra")));
    m_atalho = QKeySequence::fromString(c->valor(QStringLiteral("AtalhoMicrofonePivex")), QKeySequence::NativeText);
    mostrarAtalho();
}

void ReportPivexSettingsDialog::mostrarAtalho() {
    m_campoAtalho->setText(m_atalho.isEmpty() ? t("Nenhum atalho cadastrado", "No shortcut configured")
                                              : m_atalho.toString(QKeySequence::NativeText));
}

void ReportPivexSettingsDialog::configurarAtalho() {
    CDlgCapturarAtalho dialogo(m_atalho, this);
    if (executarDialogo(&dialogo) != QDialog::Accepted) return;
    m_atalho = dialogo.atalho();
    mostrarAtalho();
}

void ReportPivexSettingsDialog::limparAtalho() {
    m_atalho = QKeySequence();
    mostrarAtalho();
}

void ReportPivexSettingsDialog::accept() {
    CConfiguracaoGlobal* c = configuracaoGlobal();
    const auto sn = [](bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); };
    c->gravarValor(QStringLiteral("DescricaoDupla"), sn(m_descricaoDupla->isChecked()), true);
    c->gravarValor(QStringLiteral("Negrito"), sn(m_negrito->isChecked()), true);
    c->gravarValor(QStringLiteral("ZoomOdonto"), QString::number(m_zoomOdonto->currentData().toInt()), true);
    c->gravarValor(QStringLiteral("ZoomGaleria"), QString::number(m_zoomGaleria->currentData().toInt()), true);
    c->gravarValor(QStringLiteral("ZoomDocumento"), QString::number(m_zoomDocumento->currentData().toInt()), true);
    c->gravarValor(QStringLiteral("PrefixoPadraoPesquisaOzra"), m_prefixo->text(), true);
    c->gravarValor(QStringLiteral("AtalhoMicrofonePivex"), m_atalho.toString(QKeySequence::PortableText), true);
    QDialog::accept();
}
