/*
 * Edits one description on a private copy, which the caller reads back after the dialog is
 * accepted. The constructor builds the widgets and then loads the copy into them; most edits stay
 * in the widgets until accept, while the tool list is updated in the copy row by row through
 * saveToolRow. The colour button and the transparency slider share m_corAtual, one holding its RGB
 * part and the other its alpha. accept checks the reference, copies a pending stamp image, stores
 * the open tool row and the remaining fields, and then closes. Back drops the copy and the pending
 * stamp.
 */
#include "reports/ui/ReportPivexDescriptionDialog.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "platform/GravacaoSegura.h"
#include "platform/NomesSeguros.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Portuguese first, then English, as textoIdioma expects.
QString t(const char* pt, const char* en) {
    return textoIdioma(QString::fromUtf8(pt), QString::fromUtf8(en));
}

// Makes a 60 x 16 swatch. The ARGB format keeps the colour's alpha, so a partly transparent colour
// looks paler in the list.
QIcon amostraCor(const QColor& cor) {
    QImage img(60, 16, QImage::Format_ARGB32);
    img.fill(cor);
    return QIcon(QPixmap::fromImage(img));
}

QToolButton* botaoPequeno(QWidget* pai, const QString& texto, const QString& dica, const char* nome) {
    auto* b = new QToolButton(pai);
    b->setText(texto);
    b->setToolTip(dica);
    b->setFixedSize(24, 25);
    b->setObjectName(QLatin1String(nome));
    return b;
}

// Names a tool row: its own key if it has one, otherwise the key at the same position. A nameless
// row at index 4 is "seta"; one at index 13 is past the 13 keys and gets an empty name, for which
// loadFields shows "Ferramenta 14".
QString nomeLinhaFerramenta(const CFerramentaDescricao& f, int indice) {
    if (!f.ferramenta.isEmpty()) return f.ferramenta;
    const QStringList& chaves = ReportPivexDescriptionDialog::chavesFerramentas();
    return indice < chaves.size() ? chaves[indice] : QString();
}

}  // namespace

// Shared with the descriptions list dialog, so a change here alters both windows.
QString estiloCatalogoPivex() {
    return QStringLiteral(
        "QDialog { background: #1f1f1f; color: #f2f2f2; font-family: 'Microsoft Sans Serif','Segoe UI'; font-size: "
        "11px; }"
        "QLabel { color: #f2f2f2; }"
        "QLineEdit, QComboBox { background: #2a2a2a; color: #f5f5f5; border: 1px solid #5b5b5b; padding: 2px 4px; "
        "selection-background-color: #0084a8; selection-color: white; }"
        "QTableWidget { background: #252525; color: #f0f0f0; gridline-color: #454545; border: 1px solid #4a4a4a; "
        "selection-background-color: #0084a8; selection-color: white; }"
        "QTableWidget::item { padding: 2px; }"
        "QHeaderView::section { background: #2b2b2b; color: #e8e8e8; border: 1px solid #555; padding: 3px; }"
        "QPushButton { background: #2b2b2b; color: #f0f0f0; border: 1px solid #555; padding: 4px 10px; }"
        "QPushButton:hover { background: #353535; border-color: #6a6a6a; }"
        "QScrollBar:vertical, QScrollBar:horizontal { background: #202020; border: 1px solid #3a3a3a; }"
        "QScrollBar::handle:vertical, QScrollBar::handle:horizontal { background: #555; border: 1px solid #666; "
        "min-height: 18px; min-width: 18px; }");
}

// The keys as they are stored, not translated. Their order counts: it fills the default tool box,
// creates the rows of a description without tools, and names rows that carry no key. The list is
// built once and lives until the program ends, so the returned reference stays valid.
const QStringList& ReportPivexDescriptionDialog::chavesFerramentas() {
    static const QStringList chaves{QStringLiteral("nenhum"),     QStringLiteral("pincel"), QStringLiteral("linha"),
                                    QStringLiteral("medida"),     QStringLiteral("seta"),   QStringLiteral("quadro"),
                                    QStringLiteral("circulo"),    QStringLiteral("carie"),  QStringLiteral("texto"),
                                    QStringLiteral("referencia"), QStringLiteral("xis"),    QStringLiteral("curva"),
                                    QStringLiteral("seta3pontos")};
    return chaves;
}

// The description is copied, so the caller's object is not touched. The reference is kept a second
// time because storeFields overwrites the one in the copy, and the saving side is handed the old
// one as well.
ReportPivexDescriptionDialog::ReportPivexDescriptionDialog(const CDescricao& descricao, QWidget* parent)
    : QDialog(parent), m_descricao(descricao), m_referenciaInicial(descricao.referencia) {
    setObjectName(QStringLiteral("pivexDescriptionDialog"));
    setModal(true);
    setStyleSheet(estiloCatalogoPivex());
    setWindowTitle(t("Descrições de Laudo", "Report Descriptions"));
    // The setting first, then the findings program's INI file (one reader
    // for every caller).
    m_caminhoCarimbo = configuracaoGlobal()->caminhoCarimbo();
    // The signals are connected at the end of buildUi, so the handlers already run while
    // loadFields fills the widgets, and it relies on some of them.
    buildUi();
    loadFields();
}

// Creates and connects the widgets without reading the description, apart from nothing: values
// come later, in loadFields. Object names are fixed and independent of the language.
void ReportPivexDescriptionDialog::buildUi() {
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(12, 12, 12, 12);
    raiz->setSpacing(8);
    auto* linhaGrupos = new QHBoxLayout;
    linhaGrupos->setSpacing(10);
    raiz->addLayout(linhaGrupos);

    // Properties.
    auto* propriedades = new QGroupBox(t("Propriedades", "Properties"), this);
    auto* vp = new QVBoxLayout(propriedades);
    vp->setSpacing(6);
    auto* l1 = new QHBoxLayout;
    l1->addWidget(new QLabel(t("Nome :", "Name:"), propriedades));
    m_nome = new QLineEdit(propriedades);
    m_nome->setObjectName(QStringLiteral("txtNomeDescricao"));
    l1->addWidget(m_nome, 1);
    l1->addSpacing(8);
    l1->addWidget(new QLabel(t("Ferramenta Padrão:", "Default Tool:"), propriedades));
    m_ferramentaPadrao = new QComboBox(propriedades);
    m_ferramentaPadrao->setObjectName(QStringLiteral("cmbFerramentaPadrao"));
    // The key is both text and data, so loadFields can find a stored key with findData and
    // storeFields can write it back unchanged.
    for (const QString& k : chavesFerramentas()) m_ferramentaPadrao->addItem(k, k);
    l1->addWidget(m_ferramentaPadrao);
    vp->addLayout(l1);

    auto* l2 = new QHBoxLayout;
    l2->setSpacing(10);
    auto* coluna = new QVBoxLayout;
    coluna->setSpacing(6);
    auto* grade = new QGridLayout;
    grade->setSpacing(6);
    grade->addWidget(new QLabel(t("Referência :", "Reference:"), propriedades), 0, 0);
    m_referencia = new QLineEdit(propriedades);
    m_referencia->setObjectName(QStringLiteral("txtReferenciaDescricao"));
    m_referencia->setMaximumWidth(110);
    grade->addWidget(m_referencia, 0, 1, Qt::AlignLeft);
    grade->addWidget(new QLabel(t("Ordem :", "Order:"), propriedades), 1, 0);
    m_ordem = new QSpinBox(propriedades);
    m_ordem->setObjectName(QStringLiteral("spnOrdemDescricao"));
    // setValue limits what is loaded to this range: an order of 12000 would show as 9999, and
    // accepting would store 9999.
    m_ordem->setRange(0, 9999);
    m_ordem->setMaximumWidth(110);
    grade->addWidget(m_ordem, 1, 1, Qt::AlignLeft);
    grade->addWidget(new QLabel(t("Cor :", "Color:"), propriedades), 2, 0);
    auto* linhaCor = new QHBoxLayout;
    m_botaoCor = new QPushButton(propriedades);
    m_botaoCor->setObjectName(QStringLiteral("btnCorDescricao"));
    m_botaoCor->setFixedSize(68, 23);
    linhaCor->addWidget(m_botaoCor);
    linhaCor->addStretch();
    grade->addLayout(linhaCor, 2, 1);
    coluna->addLayout(grade);
    m_autoInverter = new QCheckBox(t("Inverter Automático", "Automatic Inversion"), propriedades);
    m_autoInverter->setObjectName(QStringLiteral("chkAutoInverter"));
    m_naoVincula = new QCheckBox(t("Não vincula dente", "Does not link tooth"), propriedades);
    m_naoVincula->setObjectName(QStringLiteral("chkNaoVinculaDente"));
    coluna->addWidget(m_autoInverter);
    coluna->addWidget(m_naoVincula);
    auto* recuo = new QHBoxLayout;
    recuo->addSpacing(20);
    auto* canto = new QLabel(QStringLiteral("└"), propriedades);
    canto->setFixedWidth(14);
    recuo->addWidget(canto);
    m_naoDetalha = new QCheckBox(t("Não detalha região", "Does not detail region"), propriedades);
    m_naoDetalha->setObjectName(QStringLiteral("chkNaoDetalhaRegiao"));
    recuo->addWidget(m_naoDetalha);
    recuo->addStretch();
    coluna->addLayout(recuo);
    m_sombra = new QCheckBox(t("Sombra", "Shadow"), propriedades);
    m_sombra->setObjectName(QStringLiteral("chkSombra"));
    coluna->addWidget(m_sombra);
    l2->addLayout(coluna, 1);

    m_grupoCarimbo = new QGroupBox(t("Carimbo", "Stamp"), propriedades);
    m_grupoCarimbo->setObjectName(QStringLiteral("grpCarimbo"));
    auto* gc = new QGridLayout(m_grupoCarimbo);
    gc->setSpacing(6);
    m_botaoImagem = new QPushButton(t("Selecionar\nImagem", "Select\nImage"), m_grupoCarimbo);
    m_botaoImagem->setObjectName(QStringLiteral("btnImagemCarimbo"));
    m_botaoImagem->setFixedSize(100, 100);
    gc->addWidget(m_botaoImagem, 0, 0, 2, 1);
    gc->addWidget(new QLabel(t("Altura :", "Height:"), m_grupoCarimbo), 0, 1);
    m_altura = new QSpinBox(m_grupoCarimbo);
    m_altura->setObjectName(QStringLiteral("spnAlturaCarimbo"));
    m_altura->setRange(0, 9999);
    gc->addWidget(m_altura, 0, 2);
    gc->addWidget(new QLabel(t("Largura :", "Width:"), m_grupoCarimbo), 1, 1);
    m_largura = new QSpinBox(m_grupoCarimbo);
    m_largura->setObjectName(QStringLiteral("spnLarguraCarimbo"));
    m_largura->setRange(0, 9999);
    gc->addWidget(m_largura, 1, 2);
    m_rotuloTransparencia = new QLabel(t("Transparência: 0%", "Transparency: 0%"), m_grupoCarimbo);
    m_rotuloTransparencia->setObjectName(QStringLiteral("lblTransparencia"));
    gc->addWidget(m_rotuloTransparencia, 2, 0);
    m_transparencia = new QSlider(Qt::Horizontal, m_grupoCarimbo);
    m_transparencia->setObjectName(QStringLiteral("sldTransparencia"));
    // There are 25 steps of 4 percent, and each is worth 10.2 of the 255 alpha levels. loadFields
    // and onTransparencyChanged use the same two factors, so the range and both conversions have
    // to change together.
    m_transparencia->setRange(0, 25);
    gc->addWidget(m_transparencia, 2, 1, 1, 2);
    l2->addWidget(m_grupoCarimbo);
    vp->addLayout(l2);

    auto* l3 = new QHBoxLayout;
    l3->setSpacing(10);
    auto* grupoCores = new QGroupBox(t("Lista de cores", "Color List"), propriedades);
    auto* vc = new QVBoxLayout(grupoCores);
    m_listaCores = new QListWidget(grupoCores);
    m_listaCores->setObjectName(QStringLiteral("lstCoresDescricao"));
    m_listaCores->setFixedSize(95, 110);
    m_listaCores->setToolTip(
        t("Duplo clique para trocar a cor deste item", "Double click to change this item's color"));
    vc->addWidget(m_listaCores);
    auto* botoesCor = new QHBoxLayout;
    botoesCor->addStretch();
    QToolButton* maisCor = botaoPequeno(
        grupoCores, QStringLiteral("+"),
        t("Adicionar a cor escolhida em \"Cor :\" à lista", "Add the color chosen in \"Color:\" to the list"),
        "btnAdicionarCor");
    QToolButton* menosCor = botaoPequeno(
        grupoCores, QStringLiteral("-"),
        t("Remover a cor selecionada da lista", "Remove the selected color from the list"), "btnRemoverCor");
    botoesCor->addWidget(maisCor);
    botoesCor->addWidget(menosCor);
    vc->addLayout(botoesCor);
    l3->addWidget(grupoCores);
    auto* grupoGrupos = new QGroupBox(t("Grupos", "Groups"), propriedades);
    auto* vgr = new QVBoxLayout(grupoGrupos);
    m_tabelaGrupos = new QTableWidget(0, 2, grupoGrupos);
    m_tabelaGrupos->setObjectName(QStringLiteral("tblGruposDescricao"));
    m_tabelaGrupos->horizontalHeader()->hide();
    m_tabelaGrupos->verticalHeader()->hide();
    m_tabelaGrupos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tabelaGrupos->setColumnWidth(1, 36);
    // Group names cannot be typed over; the check box in the second column still works, because it
    // depends on the item's flags and not on the edit triggers.
    m_tabelaGrupos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabelaGrupos->setSelectionMode(QAbstractItemView::NoSelection);
    m_tabelaGrupos->setFixedHeight(110);
    vgr->addWidget(m_tabelaGrupos);
    auto* botoesGrupo = new QHBoxLayout;
    botoesGrupo->addStretch();
    QToolButton* novoGrupo = botaoPequeno(grupoGrupos, QStringLiteral("+"),
                                          t("Novo grupo (pendente)", "New group (pending)"), "btnNovoGrupo");
    novoGrupo->setEnabled(false);
    botoesGrupo->addWidget(novoGrupo);
    vgr->addLayout(botoesGrupo);
    l3->addWidget(grupoGrupos, 1);
    vp->addLayout(l3);

    auto* tomo = new QGroupBox(t("Tomo", "Tomography"), propriedades);
    auto* gt = new QGridLayout(tomo);
    gt->setSpacing(6);
    m_tipoTexto = new QListWidget(tomo);
    m_tipoTexto->setObjectName(QStringLiteral("lstTipoTexto"));
    m_tipoTexto->setFixedWidth(110);
    // The position is what gets stored: tipoTexto is the row plus 1, so "Abreviado" is 1 and
    // "Dente" is 4. Inserting or reordering entries would change the meaning of stored
    // descriptions.
    for (const char* tipo : {"Abreviado", "Nome", "Texto", "Dente"}) {
        auto* item = new QListWidgetItem(QLatin1String(tipo), m_tipoTexto);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // sizeHintForRow can give a value below 1 when it has no usable hint; 30 pixels then stand in.
    const int linha = m_tipoTexto->sizeHintForRow(0) >= 1 ? m_tipoTexto->sizeHintForRow(0) : 30;
    // Sized to show the whole list without scrolling. With a row hint of 18 and a frame of 1 this
    // is 18 * 4 + 2 + 4 = 78 pixels.
    m_tipoTexto->setFixedHeight(linha * m_tipoTexto->count() + 2 * m_tipoTexto->frameWidth() + 4);
    gt->addWidget(m_tipoTexto, 0, 0, 3, 1);
    gt->addWidget(new QLabel(t("Grupo:", "Group:"), tomo), 0, 1);
    auto* comboTomo = new QComboBox(tomo);
    gt->addWidget(comboTomo, 0, 2);
    QToolButton* maisTomo = botaoPequeno(tomo, QStringLiteral("+"), QString(), "btnNovoGrupoTomo");
    maisTomo->setEnabled(false);
    gt->addWidget(maisTomo, 0, 3);
    m_inicioSeta = new QCheckBox(t("Inicio da Seta", "Arrow Start"), tomo);
    m_inicioSeta->setObjectName(QStringLiteral("chkInicioSeta"));
    m_addNumeroDente = new QCheckBox(t("Add. Nº Dente", "Add. Tooth No."), tomo);
    m_addNumeroDente->setObjectName(QStringLiteral("chkAddNumeroDente"));
    gt->addWidget(m_inicioSeta, 1, 1, 1, 2);
    gt->addWidget(m_addNumeroDente, 2, 1, 1, 2);
    gt->setColumnStretch(2, 1);
    vp->addWidget(tomo);
    vp->addStretch();
    linhaGrupos->addWidget(propriedades);

    // The description's tools.
    auto* ferramentas = new QGroupBox(t("Ferramentas da Descrição", "Description Tools"), this);
    auto* vf = new QVBoxLayout(ferramentas);
    m_tabelaFerramentas = new QTableWidget(0, 3, ferramentas);
    m_tabelaFerramentas->setObjectName(QStringLiteral("tblFerramentasDescricao"));
    m_tabelaFerramentas->setHorizontalHeaderLabels(
        {t("Ferramenta", "Tool"), t("Texto", "Text"), t("Espessura", "Thickness")});
    m_tabelaFerramentas->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    m_tabelaFerramentas->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_tabelaFerramentas->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    m_tabelaFerramentas->horizontalHeader()->setStretchLastSection(false);
    m_tabelaFerramentas->setColumnWidth(0, 130);
    m_tabelaFerramentas->setColumnWidth(2, 70);
    m_tabelaFerramentas->verticalHeader()->hide();
    m_tabelaFerramentas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table selects whole single rows because the editor below shows one tool at a time, the
    // one in m_linhaFerramentaAtual.
    m_tabelaFerramentas->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabelaFerramentas->setSelectionMode(QAbstractItemView::SingleSelection);
    vf->addWidget(m_tabelaFerramentas, 1);
    auto* editor = new QFrame(ferramentas);
    editor->setFrameShape(QFrame::Box);
    editor->setFrameShadow(QFrame::Plain);
    editor->setLineWidth(1);
    editor->setStyleSheet(QStringLiteral("QFrame { border: 1px solid #555; }"));
    auto* ve = new QVBoxLayout(editor);
    ve->setSpacing(4);
    ve->setContentsMargins(6, 6, 6, 6);
    auto* linhaSalvar = new QHBoxLayout;
    linhaSalvar->addStretch();
    auto* salvarFerramenta = new QPushButton(t("Salvar Ferramenta", "Save Tool"), editor);
    salvarFerramenta->setObjectName(QStringLiteral("btnSalvarFerramenta"));
    linhaSalvar->addWidget(salvarFerramenta);
    ve->addLayout(linhaSalvar);
    auto* abas = new QTabWidget(editor);
    abas->setMinimumHeight(170);
    auto* abaTexto = new QWidget(abas);
    auto* gtx = new QGridLayout(abaTexto);
    gtx->setSpacing(6);
    gtx->addWidget(new QLabel(t("Siglas :", "Abbreviations:"), abaTexto), 0, 0);
    m_siglas = new QLineEdit(abaTexto);
    m_siglas->setObjectName(QStringLiteral("txtSiglasFerramenta"));
    gtx->addWidget(m_siglas, 0, 1);
    m_mostrarDente = new QCheckBox(t("Dente/\nRegião :", "Tooth/\nRegion:"), abaTexto);
    m_mostrarDente->setObjectName(QStringLiteral("chkMostrarDente"));
    gtx->addWidget(m_mostrarDente, 1, 0, Qt::AlignTop);
    m_texto2 = new QPlainTextEdit(abaTexto);
    m_texto2->setObjectName(QStringLiteral("txtTextoDenteFerramenta"));
    m_texto2->setFixedHeight(56);
    gtx->addWidget(m_texto2, 1, 1);
    m_mostrarGeral = new QCheckBox(t("Geral :", "General:"), abaTexto);
    m_mostrarGeral->setObjectName(QStringLiteral("chkMostrarGeral"));
    gtx->addWidget(m_mostrarGeral, 2, 0, Qt::AlignTop);
    m_texto3 = new QPlainTextEdit(abaTexto);
    m_texto3->setObjectName(QStringLiteral("txtTextoGeralFerramenta"));
    m_texto3->setFixedHeight(48);
    gtx->addWidget(m_texto3, 2, 1);
    gtx->setColumnStretch(1, 1);
    abas->addTab(abaTexto, t("Texto", "Text"));
    auto* abaOutros = new QWidget(abas);
    auto* go = new QGridLayout(abaOutros);
    go->setSpacing(6);
    go->addWidget(new QLabel(t("Espessura :", "Thickness:"), abaOutros), 0, 0);
    m_espessura = new QComboBox(abaOutros);
    m_espessura->setObjectName(QStringLiteral("cmbEspessuraFerramenta"));
    // The number is kept as data as well; saveToolRow reads the data, and findData looks for the
    // same integer when a row is loaded.
    for (int i = 1; i <= 20; ++i) m_espessura->addItem(QString::number(i), i);
    go->addWidget(m_espessura, 0, 1);
    go->addWidget(new QLabel(t("Tam. fonte :", "Font size:"), abaOutros), 0, 2);
    m_tamanhoFonte = new QSpinBox(abaOutros);
    m_tamanhoFonte->setObjectName(QStringLiteral("spnTamanhoFonteFerramenta"));
    m_tamanhoFonte->setRange(6, 72);
    m_tamanhoFonte->setValue(8);
    go->addWidget(m_tamanhoFonte, 0, 3);
    go->addWidget(new QLabel(t("Estilo :", "Style:"), abaOutros), 1, 0);
    m_estilo = new QComboBox(abaOutros);
    m_estilo->setObjectName(QStringLiteral("cmbEstiloFerramenta"));
    m_estilo->addItem(t("Normal", "Normal"), QString());
    // The label is translated, while the code behind it is what the tool stores.
    m_estilo->addItem(t("Triangulo", "Triangle"), QStringLiteral("ST"));
    m_estilo->addItem(t("Circulo", "Circle"), QStringLiteral("SC"));
    go->addWidget(m_estilo, 1, 1, 1, 3);
    go->setRowStretch(2, 1);
    go->setColumnStretch(3, 1);
    abas->addTab(abaOutros, t("Outros", "Other"));
    ve->addWidget(abas);
    vf->addWidget(editor);
    linhaGrupos->addWidget(ferramentas, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    auto* voltar = new QPushButton(t("Voltar", "Back"), this);
    voltar->setObjectName(QStringLiteral("btnVoltarDescricao"));
    voltar->setMinimumSize(110, 32);
    auto* salvar = new QPushButton(t("Salvar", "Save"), this);
    salvar->setObjectName(QStringLiteral("btnSalvarDescricao"));
    salvar->setMinimumSize(120, 32);
    // Enter in a line edit triggers Save, and so goes through the checks in accept.
    salvar->setDefault(true);
    rodape->addWidget(voltar);
    rodape->addWidget(salvar);
    raiz->addLayout(rodape);

    // Connected last on purpose. Filling the default tool box above already changes its index from
    // none to the first entry; onFerramentaChanged would then use m_grupoCarimbo before it exists.
    connect(m_botaoCor, &QPushButton::clicked, this, &ReportPivexDescriptionDialog::chooseColor);
    connect(m_naoVincula, &QCheckBox::toggled, this, &ReportPivexDescriptionDialog::onNaoVinculaToggled);
    connect(m_naoDetalha, &QCheckBox::toggled, this, &ReportPivexDescriptionDialog::onNaoDetalhaToggled);
    connect(m_botaoImagem, &QPushButton::clicked, this, &ReportPivexDescriptionDialog::chooseStampImage);
    connect(m_transparencia, &QSlider::valueChanged, this, &ReportPivexDescriptionDialog::onTransparencyChanged);
    connect(m_ferramentaPadrao, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ReportPivexDescriptionDialog::onFerramentaChanged);
    connect(maisCor, &QToolButton::clicked, this, &ReportPivexDescriptionDialog::addColorToList);
    connect(menosCor, &QToolButton::clicked, this, &ReportPivexDescriptionDialog::removeSelectedColorFromList);
    connect(m_listaCores, &QListWidget::itemDoubleClicked, this, &ReportPivexDescriptionDialog::editColorInList);
    // itemClicked comes only from the user's click. With itemChanged, the check marks that
    // onTipoTextoChecked clears would call it again.
    connect(m_tipoTexto, &QListWidget::itemClicked, this, &ReportPivexDescriptionDialog::onTipoTextoChecked);
    connect(m_tabelaFerramentas, &QTableWidget::itemSelectionChanged, this,
            &ReportPivexDescriptionDialog::onToolSelectionChanged);
    connect(salvarFerramenta, &QPushButton::clicked, this, &ReportPivexDescriptionDialog::saveToolRow);
    connect(voltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(salvar, &QPushButton::clicked, this, &ReportPivexDescriptionDialog::accept);
}

// Uses only the RGB part, so the button shows the colour at full strength whatever the slider
// says.
void ReportPivexDescriptionDialog::pintarBotaoCor() {
    m_botaoCor->setStyleSheet(
        QStringLiteral("background:%1;border:1px solid #555;").arg(m_corAtual.name(QColor::HexRgb)));
}

// Fills the widgets from the copy, and is meant to run once: the list and table rows are appended
// to what is there. It also completes the copy, giving a description without tools a default set.
void ReportPivexDescriptionDialog::loadFields() {
    const CDescricao& d = m_descricao;
    m_nome->setText(d.nome);
    m_referencia->setText(d.referencia);
    const int ferramenta = m_ferramentaPadrao->findData(d.ferramentaPadrao);
    // An unknown or missing key selects the first entry, "nenhum", and that is what gets stored on
    // accepting.
    m_ferramentaPadrao->setCurrentIndex(ferramenta >= 0 ? ferramenta : 0);
    // Set here as well because setCurrentIndex emits nothing when the index stays at 0, and the
    // handler would not run.
    m_grupoCarimbo->setEnabled(m_ferramentaPadrao->currentData().toString() == QLatin1String("referencia"));
    m_ordem->setValue(d.ordem);
    // The colour is stored as a signed 32-bit ARGB value; -65536 is 0xFFFF0000, opaque red.
    // fromRgba keeps the alpha byte, which the plain QColor constructor for a QRgb would replace
    // with 255.
    m_corAtual = QColor::fromRgba(static_cast<QRgb>(d.cor));
    pintarBotaoCor();
    // Turns alpha into a slider step. Alpha 255 gives 25 and shows 100%; alpha 128 gives 12.55,
    // rounded to 13, and shows 52%.
    const int passo = static_cast<int>(std::lround(m_corAtual.alpha() / 10.2));
    // Written directly because a slider that is already at the wanted step emits no change.
    m_rotuloTransparencia->setText(t("Transparência: %1%", "Transparency: %1%").arg(std::clamp(passo, 0, 25) * 4));
    // Moving the slider runs onTransparencyChanged, which sets the alpha to the exact value of the
    // step: 128 becomes 133 through step 13.
    m_transparencia->setValue(std::clamp(passo, 0, 25));
    m_altura->setValue(d.alturaPadrao);
    m_largura->setValue(d.larguraPadrao);
    m_autoInverter->setChecked(d.autoInverter);
    // The handlers apply their rule during loading too. With "does not link tooth" set, the next
    // line cannot leave "does not detail region" off: onNaoDetalhaToggled switches it on again.
    m_naoVincula->setChecked(d.naoVinculaDente);
    m_naoDetalha->setChecked(d.naoDetalhaRegiao);
    m_sombra->setChecked(d.sombra);
    m_inicioSeta->setChecked(d.inicioSeta);
    m_addNumeroDente->setChecked(d.addNumeroDente);

    for (qint32 c : d.listaCores) {
        auto* item = new QListWidgetItem(amostraCor(QColor::fromRgba(static_cast<QRgb>(c))), QString(), m_listaCores);
        // The icon is only a picture; the number kept here is what storeFields collects.
        item->setData(Qt::UserRole, c);
    }

    // One row for each group in the file, ticked when the description belongs to it. A file that
    // cannot be opened or parsed adds no rows, which leads to the fallback below.
    QFile grupos(caminhoDados(QStringLiteral("/grupos.json")));
    if (grupos.open(QIODevice::ReadOnly)) {
        for (const QJsonValue& e : QJsonDocument::fromJson(grupos.readAll()).array()) {
            const QJsonObject o = e.toObject();
            const int id = o.value(QStringLiteral("id")).toInt();
            const int r = m_tabelaGrupos->rowCount();
            m_tabelaGrupos->insertRow(r);
            auto* nome = new QTableWidgetItem(o.value(QStringLiteral("nome")).toString());
            nome->setFlags(Qt::ItemIsEnabled);
            m_tabelaGrupos->setItem(r, 0, nome);
            auto* marca = new QTableWidgetItem;
            marca->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            marca->setCheckState(d.grupo.contains(id) ? Qt::Checked : Qt::Unchecked);
            // storeFields reads the group's id from the check cell, so it has to sit there and not
            // on the name.
            marca->setData(Qt::UserRole, id);
            m_tabelaGrupos->setItem(r, 1, marca);
        }
    }
    // Without a group file the description's own groups become the rows. A description in groups 2
    // and 5 gets "Grupo 2" and "Grupo 5", both ticked. storeFields rebuilds the membership from
    // the table, so an empty table would erase it.
    if (m_tabelaGrupos->rowCount() == 0)
        for (qint32 g : d.grupo) {
            const int r = m_tabelaGrupos->rowCount();
            m_tabelaGrupos->insertRow(r);
            auto* nome = new QTableWidgetItem(QStringLiteral("Grupo %1").arg(g));
            nome->setFlags(Qt::ItemIsEnabled);
            m_tabelaGrupos->setItem(r, 0, nome);
            auto* marca = new QTableWidgetItem;
            marca->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            marca->setCheckState(Qt::Checked);
            marca->setData(Qt::UserRole, g);
            m_tabelaGrupos->setItem(r, 1, marca);
        }

    // Values from 1 to 4 tick the row one below them: 3 ticks row 2, "Texto". Any other value, 0
    // included, leaves the list without a mark, and the test keeps item() from returning null.
    if (d.tipoTexto >= 1 && d.tipoTexto <= 4) m_tipoTexto->item(d.tipoTexto - 1)->setCheckState(Qt::Checked);

    // Gives a description without tools one row for each key, 13 in all, with thickness 3 and font
    // size 8. They go into the copy itself, so accepting stores them.
    if (m_descricao.ferramentas.isEmpty())
        for (const QString& k : chavesFerramentas()) {
            CFerramentaDescricao f;
            f.ferramenta = k;
            f.espessura = 3;
            f.tamanhoFonte = 8;
            m_descricao.ferramentas.append(f);
        }
    const QList<CFerramentaDescricao>& linhas = m_descricao.ferramentas;
    // Table row i stands for ferramentas[i]. onToolSelectionChanged and saveToolRow use the row as
    // the list index, so the rows must not be sorted or filtered.
    for (int i = 0; i < linhas.size(); ++i) {
        const CFerramentaDescricao& f = linhas[i];
        m_tabelaFerramentas->insertRow(i);
        const QString nome = nomeLinhaFerramenta(f, i);
        m_tabelaFerramentas->setItem(
            i, 0, new QTableWidgetItem(nome.isEmpty() ? QStringLiteral("Ferramenta %1").arg(i + 1) : nome));
        m_tabelaFerramentas->setItem(i, 1, new QTableWidgetItem(f.texto));
        m_tabelaFerramentas->setItem(i, 2, new QTableWidgetItem(QString::number(f.espessura)));
    }
    if (!linhas.isEmpty()) {
        // Opens on the description's default tool, or on the first row when there is none or no
        // row carries its key.
        int escolhida = 0;
        if (!m_descricao.ferramentaPadrao.isEmpty())
            for (int i = 0; i < linhas.size(); ++i)
                if (linhas[i].ferramenta == m_descricao.ferramentaPadrao) {
                    escolhida = i;
                    break;
                }
        // The selection change runs onToolSelectionChanged, which loads this row into the editor
        // and remembers its index for saveToolRow.
        m_tabelaFerramentas->selectRow(escolhida);
        m_tabelaFerramentas->setCurrentCell(escolhida, 0);
    }
    // Called explicitly because loading the reference does not refresh the picture, and an unmoved
    // slider does not either.
    updateStampPreview();
}

// Changes only the RGB part of m_corAtual. Cancelling leaves colour and button as they were.
void ReportPivexDescriptionDialog::chooseColor() {
    QColorDialog dialogo(m_corAtual, this);
    dialogo.setWindowTitle(textoIdioma(QString::fromUtf8("Cor da Descrição"), QStringLiteral("Description colour")));
    dialogo.setOption(QColorDialog::ShowAlphaChannel, false);
    if (executarDialogo(&dialogo) != QDialog::Accepted) return;
    QColor cor = dialogo.selectedColor();
    if (!cor.isValid()) return;
    // The dialog offers no alpha, so the value set by the slider is put back; at step 10 that is
    // 102.
    cor.setAlpha(m_corAtual.alpha());
    m_corAtual = cor;
    pintarBotaoCor();
}

// Keeps the alpha of m_corAtual on the slider's step: 13 gives 132.6, rounded to 133, and 25 gives
// 255. The clamp holds the result inside the range setAlpha accepts.
void ReportPivexDescriptionDialog::onTransparencyChanged(int valor) {
    m_corAtual.setAlpha(std::clamp(static_cast<int>(std::lround(valor * 10.2)), 0, 255));
    m_rotuloTransparencia->setText(t("Transparência: %1%", "Transparency: %1%").arg(valor * 4));
    updateStampPreview();
}

// Adds the current colour with its alpha. The same colour may be added more than once, since
// nothing compares it with the entries already there.
void ReportPivexDescriptionDialog::addColorToList() {
    auto* item = new QListWidgetItem(amostraCor(m_corAtual), QString(), m_listaCores);
    item->setData(Qt::UserRole, static_cast<qint32>(m_corAtual.rgba()));
}

void ReportPivexDescriptionDialog::removeSelectedColorFromList() {
    // Destroying an item also takes it out of its list. With no current item the pointer is null
    // and delete does nothing.
    delete m_listaCores->currentItem();
}

// Swatch and stored value have to change together: the first is what the user sees, the second
// what storeFields writes. A cancelled dialog or an invalid colour changes neither.
void ReportPivexDescriptionDialog::editColorInList(QListWidgetItem* item) {
    if (!item) return;
    QColorDialog dialogo(QColor::fromRgba(static_cast<QRgb>(item->data(Qt::UserRole).toInt())), this);
    dialogo.setWindowTitle(textoIdioma(QStringLiteral("Cor da lista"), QStringLiteral("List colour")));
    dialogo.setOption(QColorDialog::ShowAlphaChannel, false);
    if (executarDialogo(&dialogo) != QDialog::Accepted) return;
    const QColor cor = dialogo.selectedColor();
    if (!cor.isValid()) return;
    item->setIcon(amostraCor(cor));
    item->setData(Qt::UserRole, static_cast<qint32>(cor.rgba()));
}

// Together with onNaoDetalhaToggled this keeps one rule: a description that does not link a tooth
// does not detail a region either. Clearing this box leaves the other one as it is.
void ReportPivexDescriptionDialog::onNaoVinculaToggled(bool marcado) {
    if (marcado) m_naoDetalha->setChecked(true);
}

void ReportPivexDescriptionDialog::onNaoDetalhaToggled(bool marcado) {
    // Undoes an attempt to clear the box while "does not link tooth" is on. setChecked calls this
    // slot once more, now with true, and there it stops.
    if (!marcado && m_naoVincula->isChecked()) m_naoDetalha->setChecked(true);
}

void ReportPivexDescriptionDialog::onFerramentaChanged(int) {
    // The stamp controls are open only for the "referencia" tool. Closing them keeps their values,
    // which storeFields still writes.
    m_grupoCarimbo->setEnabled(m_ferramentaPadrao->currentData().toString() == QLatin1String("referencia"));
}

// Makes the check boxes work as a single choice that may also be empty: ticking one clears the
// others, and unticking it leaves none, which storeFields stores as 0.
void ReportPivexDescriptionDialog::onTipoTextoChecked() {
    QListWidgetItem* atual = m_tipoTexto->currentItem();
    if (!atual || atual->checkState() != Qt::Checked) return;
    for (int i = 0; i < m_tipoTexto->count(); ++i)
        if (m_tipoTexto->item(i) != atual) m_tipoTexto->item(i)->setCheckState(Qt::Unchecked);
}

// Loads the selected tool into the editor. What was typed for the previous row is not stored by
// changing rows; only saveToolRow does that.
void ReportPivexDescriptionDialog::onToolSelectionChanged() {
    const int r = m_tabelaFerramentas->currentRow();
    if (r < 0 || r >= m_descricao.ferramentas.size()) {
        // With -1 saveToolRow does nothing, so the editor's content cannot land in a wrong row.
        m_linhaFerramentaAtual = -1;
        return;
    }
    m_linhaFerramentaAtual = r;
    const CFerramentaDescricao& f = m_descricao.ferramentas[r];
    m_siglas->setText(f.texto);
    m_texto2->setPlainText(f.texto2);
    m_mostrarDente->setChecked(f.mostrarDente);
    m_texto3->setPlainText(f.texto3);
    m_mostrarGeral->setChecked(f.mostrarGeral);
    const int espessura = m_espessura->findData(f.espessura);
    // A thickness outside 1 to 20 is not found and shows as the first entry, 1.
    m_espessura->setCurrentIndex(espessura >= 0 ? espessura : 0);
    // A size of 0 or less counts as not set and shows as 8. Other sizes are limited to 6 to 72 by
    // the box.
    m_tamanhoFonte->setValue(f.tamanhoFonte > 0 ? f.tamanhoFonte : 8);
    const int estilo = m_estilo->findData(f.estilo);
    m_estilo->setCurrentIndex(estilo >= 0 ? estilo : 0);
    // The style applies to the arrow tools, "seta" and "seta3pontos". The name comes from
    // nomeLinhaFerramenta, so a row without a key is judged by its position.
    m_estilo->setEnabled(nomeLinhaFerramenta(f, r).startsWith(QLatin1String("seta")));
}

// Writes the editor into the tool it was loaded from and refreshes that table row. It runs from
// its button and once more from accept. The index is the remembered one and is checked against the
// list, so without a selected tool the call has no effect.
void ReportPivexDescriptionDialog::saveToolRow() {
    const int r = m_linhaFerramentaAtual;
    if (r < 0 || r >= m_descricao.ferramentas.size()) return;
    CFerramentaDescricao& f = m_descricao.ferramentas[r];
    f.texto = m_siglas->text();
    f.texto2 = m_texto2->toPlainText();
    f.texto3 = m_texto3->toPlainText();
    f.mostrarDente = m_mostrarDente->isChecked();
    f.mostrarGeral = m_mostrarGeral->isChecked();
    f.espessura = m_espessura->currentData().toInt();
    f.tamanhoFonte = m_tamanhoFonte->value();
    f.estilo = m_estilo->currentData().toString();
    // The table shows just the abbreviations and the thickness, so these two cells are the ones to
    // update.
    if (QTableWidgetItem* texto = m_tabelaFerramentas->item(r, 1)) texto->setText(f.texto);
    if (QTableWidgetItem* espessura = m_tabelaFerramentas->item(r, 2)) espessura->setText(QString::number(f.espessura));
}

// Path of the stamp for the reference as it is typed now, not as it was loaded: "C1" leads to
// "C1.png" in the stamp folder. The result is empty when the folder is not configured or the
// reference is blank, and callers take that as no stored stamp.
QString ReportPivexDescriptionDialog::arquivoCarimbo() const {
    const QString referencia = m_referencia->text().trimmed();
    if (m_caminhoCarimbo.isEmpty() || referencia.isEmpty()) return QString();
    return ozra::plataforma::juntarSeguro(m_caminhoCarimbo, referencia + QStringLiteral(".png"));
}

// Remembers a picture without copying it; accept does the copying, so leaving with Back does not
// touch the stamp folder.
void ReportPivexDescriptionDialog::chooseStampImage() {
    // The reference names the stamp file, so without one the question about replacing could not be
    // decided.
    if (m_referencia->text().trimmed().isEmpty()) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     t("Informe a Referência antes de selecionar a imagem do carimbo.",
                       "Enter the Reference before selecting the stamp image."),
                     QStringLiteral("Pivex"));
        return;
    }
    const QString atual = arquivoCarimbo();
    // Asks only when a stamp for this reference is already on disk. A picture that is merely
    // pending is replaced without a question.
    if (!atual.isEmpty() && QFileInfo::exists(atual) &&
        !perguntarSimNao(t("Deseja substituir a imagem?", "Do you want to replace the image?"), false,
                         QStringLiteral("Pivex")))
        return;
    CInteracaoUsuario::PedidoArquivo pedido;
    pedido.pai = this;
    pedido.titulo = t("Selecionar Imagem", "Select Image");
    // Only PNG files are offered because the copy is stored with the ending .png.
    pedido.filtros = QStringList{t("Imagem (*.png)", "Image (*.png)")};
    const QString escolhida = escolherArquivoUsuario(pedido);
    if (escolhida.isEmpty()) return;
    m_imagemCarimboPendente = escolhida;
    updateStampPreview();
}

// Shows the pending picture if there is one, otherwise the stored stamp, otherwise the button's
// text.
void ReportPivexDescriptionDialog::updateStampPreview() {
    QString caminho = m_imagemCarimboPendente;
    if (caminho.isEmpty()) caminho = arquivoCarimbo();
    if (!caminho.isEmpty() && QFileInfo::exists(caminho)) {
        const QImage imagem(caminho);
        // A file that exists but cannot be read as an image leaves the button showing what it
        // showed before.
        if (imagem.isNull()) return;
        m_botaoImagem->setText(QString());
        // Scaled to fit inside 96 x 96 with its proportions kept, so that it fits the 100 x 100
        // button: 400 x 200 becomes 96 x 48.
        m_botaoImagem->setIcon(
            QIcon(QPixmap::fromImage(imagem.scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation))));
        m_botaoImagem->setIconSize(QSize(96, 96));
        return;
    }
    // Removes an earlier picture, which would otherwise stay beside the text.
    m_botaoImagem->setIcon(QIcon());
    m_botaoImagem->setText(t("Selecionar\nImagem", "Select\nImage"));
}

// Copies the pending picture into the stamp folder under the reference's name. On false `erro`
// holds the reason, for accept to show. accept calls it only with a pending picture and a
// configured folder.
bool ReportPivexDescriptionDialog::copiarCarimbo(QString& erro) const {
    const QString referencia = m_referencia->text().trimmed();
    // The name is tested first, so a reference that cannot be a file name is refused before any
    // folder is created.
    if (!ozra::plataforma::ehNomeArquivoSeguro(referencia + QStringLiteral(".png"))) {
        erro = t("a referência \"%1\" não serve como nome de arquivo", "the reference \"%1\" is not a file name")
                   .arg(referencia);
        return false;
    }
    // mkpath creates missing parent folders too and succeeds when the folder is already there.
    if (!QDir().mkpath(m_caminhoCarimbo)) {
        erro = t("a pasta %1 não pôde ser criada", "the folder %1 could not be created").arg(m_caminhoCarimbo);
        return false;
    }
    const QString destino = arquivoCarimbo();
    // The present stamp chosen again stays as it is.
    const QFileInfo origem(m_imagemCarimboPendente), alvo(destino);
    // The target must exist before the paths are compared, because canonicalFilePath is empty for
    // a missing file and two empty paths would count as equal.
    if (alvo.exists() && origem.canonicalFilePath() == alvo.canonicalFilePath()) return true;
    return ozra::plataforma::copiarArquivoSeguro(m_imagemCarimboPendente, destino, true, &erro);
}

// Takes the place of QDialog::accept for the Save button. The base version is called last, since
// the caller reads the description as soon as the dialog has ended.
void ReportPivexDescriptionDialog::accept() {
    if (m_referencia->text().trimmed().isEmpty()) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso, t("A Referência é obrigatória.", "The Reference is required."),
                     QStringLiteral("Pivex"));
        // Returning without the base call keeps the dialog open with everything the user typed.
        return;
    }
    if (!m_imagemCarimboPendente.isEmpty() && !m_caminhoCarimbo.isEmpty()) {
        // A stamp that could not be copied is told; the old one stays and
        // the description is stored all the same.
        QString erro;
        if (!copiarCarimbo(erro))
            mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                         t("O carimbo não foi gravado: %1", "The stamp was not saved: %1").arg(erro),
                         QStringLiteral("Pivex"));
    }
    // Stores the tool still open in the editor, so its changes count even if the user did not
    // press Save Tool.
    saveToolRow();
    storeFields();
    QDialog::accept();
}

// Writes the widgets back into the copy, except the tools, which saveToolRow keeps up to date.
// Both lists are rebuilt from their widgets and not merged with the old content.
void ReportPivexDescriptionDialog::storeFields() {
    CDescricao& d = m_descricao;
    d.nome = m_nome->text().trimmed();
    d.referencia = m_referencia->text().trimmed();
    d.ferramentaPadrao = m_ferramentaPadrao->currentData().toString();
    d.ordem = m_ordem->value();
    // The slider's alpha travels in the top byte, so an opaque colour is stored as a negative
    // number.
    d.cor = static_cast<qint32>(m_corAtual.rgba());
    d.larguraPadrao = m_largura->value();
    d.alturaPadrao = m_altura->value();
    d.autoInverter = m_autoInverter->isChecked();
    d.naoVinculaDente = m_naoVincula->isChecked();
    d.naoDetalhaRegiao = m_naoDetalha->isChecked();
    d.sombra = m_sombra->isChecked();
    d.inicioSeta = m_inicioSeta->isChecked();
    d.addNumeroDente = m_addNumeroDente->isChecked();
    // Stays 0 when nothing is ticked. Otherwise it is the row plus 1, so a tick on "Nome" gives 2;
    // with several ticks the last one would count.
    d.tipoTexto = 0;
    for (int i = 0; i < m_tipoTexto->count(); ++i)
        if (m_tipoTexto->item(i)->checkState() == Qt::Checked) d.tipoTexto = i + 1;
    d.grupo.clear();
    for (int r = 0; r < m_tabelaGrupos->rowCount(); ++r) {
        QTableWidgetItem* marca = m_tabelaGrupos->item(r, 1);
        if (!marca) continue;
        QTableWidgetItem* nome = m_tabelaGrupos->item(r, 0);
        // A group named exactly "- Todas" is added whether it is ticked or not.
        if (marca->checkState() == Qt::Checked || (nome && nome->text() == QLatin1String("- Todas")))
            d.grupo.append(marca->data(Qt::UserRole).toInt());
    }
    // The colours follow the order of the list on screen, each with the alpha it was stored with.
    d.listaCores.clear();
    for (int i = 0; i < m_listaCores->count(); ++i)
        d.listaCores.append(m_listaCores->item(i)->data(Qt::UserRole).toInt());
}
