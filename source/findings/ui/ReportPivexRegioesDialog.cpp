/*
 * Builds and runs a modal editor for the regions of an odontogram, where a region has sub-regions
 * ("details") and each of these owns drawings on a picture. The chosen type names a folder, and
 * that folder supplies both the region catalogue and the picture. Picking a region copies it from
 * the catalogue into regiaoAtual; the fields, the details table and the canvas work on that copy,
 * and the save and delete methods hand the change to the catalogue functions. detalheAtual is an
 * index into the copy's children, with -1 for no detail, so it has to be reset whenever the copy
 * is replaced. Table and combo refills run with signals blocked, which leaves the caller to do
 * whatever the selection slots would have done.
 */
#include "findings/ui/ReportPivexRegioesDialog.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/GravacaoSegura.h"
#include "platform/NomesSeguros.h"
#include "stores/LeituraJson.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The two tables use this role differently: region rows keep the abreviado text under it, while
// detail rows keep their index in regiaoAtual.children.
constexpr int kPapelSigla = Qt::UserRole + 1;
constexpr int kFerramentaPincel = 1;
constexpr int kFerramentaQuadro = 5;

// Both texts go through fromUtf8 because some of the literals hold accented letters, which a
// Latin-1 conversion would garble.
QString t(const char* pt, const char* en) {
    return textoIdioma(QString::fromUtf8(pt), QString::fromUtf8(en));
}

// The detour through quint32 lets a negative stored number keep its bit pattern: -65536 becomes
// 0xFFFF0000, opaque red. fromRgba also keeps the alpha byte, which QColor's QRgb constructor
// would ignore.
QColor corDoDesenho(const CDesenho& d) {
    return QColor::fromRgba(static_cast<QRgb>(static_cast<quint32>(d.cor)));
}

/// A node's drawings, then those of its descendants, depth first.
void juntarDesenhos(const CRegiao& r, QList<CDesenho*>& saida) {
    // The list receives addresses inside r, not copies, so they hold only while that region's
    // drawings and children are neither moved nor destroyed. The const_cast is there because the
    // canvas takes non-const pointers.
    for (const CDesenho& d : r.drawings) saida.append(const_cast<CDesenho*>(&d));
    for (const CRegiao& f : r.children) juntarDesenhos(f, saida);
}

// Set on the dialog, so it also reaches the child widgets. The compiler joins the pieces with
// nothing between them, so a value split over two lines needs its own space: "2px " followed by
// "4px" gives "2px 4px".
const char* const kEstilo =
    "QDialog{background:#1f1f1f;color:#f2f2f2;font-family:'Microsoft Sans Serif','Segoe UI';font-size:11px;}"
    "QGroupBox{color:#f2f2f2;border:1px solid #4a4a4a;margin-top:8px;padding:6px;}"
    "QGroupBox::title{subcontrol-origin:margin;left:8px;padding:0 3px;color:#e8e8e8;}"
    "QLabel{color:#f2f2f2;}"
    "QLineEdit,QComboBox,QSpinBox{background:#2a2a2a;color:#f5f5f5;border:1px solid #5b5b5b;padding:2px "
    "4px;selection-background-color:#0084a8;selection-color:white;}"
    "QLineEdit:disabled,QComboBox:disabled,QSpinBox:disabled{background:#1f1f1f;color:#7b7b7b;border:1px solid "
    "#353535;}"
    "QTableWidget{background:#252525;color:#f0f0f0;gridline-color:#454545;border:1px solid "
    "#4a4a4a;selection-background-color:#0084a8;selection-color:white;}"
    "QTableWidget::item{padding:2px;}"
    "QHeaderView::section{background:#2b2b2b;color:#e8e8e8;border:1px solid #555;padding:3px;}"
    "QPushButton{background:#2b2b2b;color:#f0f0f0;border:1px solid #555;padding:4px 10px;}"
    "QPushButton:hover{background:#353535;border-color:#6a6a6a;}"
    "QPushButton:default{border:1px solid #35b3d6;}"
    "QCheckBox{color:#f2f2f2;}"
    "QScrollBar:vertical,QScrollBar:horizontal{background:#202020;border:1px solid #3a3a3a;}"
    "QScrollBar::handle:vertical,QScrollBar::handle:horizontal{background:#555;border:1px solid "
    "#666;min-height:18px;min-width:18px;}";

// Makes an empty read-only table with one column per header and whole-row, single selection.
// Editing happens in the fields below each table, and the selection slots count on one current
// row.
QTableWidget* novaTabela(QWidget* pai, const QStringList& cabecalhos, const char* nome) {
    auto* tabela = new QTableWidget(0, cabecalhos.size(), pai);
    tabela->setObjectName(QLatin1String(nome));
    tabela->setHorizontalHeaderLabels(cabecalhos);
    tabela->verticalHeader()->setVisible(false);
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    tabela->horizontalHeader()->setStretchLastSection(true);
    // Row numbers have to stay in insertion order: onDetalheSelected uses the row directly as an
    // index into regiaoAtual.children, so a sorted table would open the wrong detail.
    tabela->setSortingEnabled(false);
    return tabela;
}

QPushButton* botao(QWidget* pai, const QString& texto, const char* nome) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter in a text
    // field could then press one of them, such as a delete button.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* campo(QWidget* pai, const char* nome) {
    auto* c = new QLineEdit(pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

QSpinBox* ordem(QWidget* pai, const char* nome) {
    auto* s = new QSpinBox(pai);
    s->setObjectName(QLatin1String(nome));
    // QSpinBox stops at 99 by default. Values outside the range are clamped by setValue, so an
    // order of 12000 would show as 9999.
    s->setRange(0, 9999);
    return s;
}

}  // namespace

// The steps depend on each other: the widgets must exist before the type list is filled, and a
// type must be selected before currentTypeFolder can name the folder for the catalogue and the
// picture. No slot does this loading during construction, because popularTipos blocks the combo's
// signals.
ReportPivexRegioesDialog::ReportPivexRegioesDialog(const ReportAttendanceContext& ctx, QWidget* parent)
    : QDialog(parent), contexto(ctx) {
    setObjectName(QStringLiteral("pivexRegioesDialog"));
    setWindowTitle(t("Cadastro de Regioes", "Region Registration"));
    setSizeGripEnabled(true);
    setModal(true);
    QSize tamanho(1100, 820);
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        const QRect area = tela->availableGeometry();
        // Leaves 150 pixels of the available screen free, within 700 to 1100 wide and 560 to 820
        // high. A 1280x720 area gives 1100x570; an 800x600 area gives the lower bounds, 700x560.
        tamanho = QSize(qMin(1100, qMax(700, area.width() - 150)), qMin(820, qMax(560, area.height() - 150)));
    }
    resize(tamanho);
    // The folder from the context wins; one that is empty or just blanks falls back to the
    // configured local path.
    pastaBase = contexto.odontogramFolder.trimmed();
    if (pastaBase.isEmpty()) pastaBase = configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/Pivex/odontograma"));
    setStyleSheet(QString::fromLatin1(kEstilo));
    montarInterface();
    popularTipos();
    lerCatalogo();
    const QString imagem = localizarImagemOdontograma(currentTypeFolder());
    if (!imagem.isEmpty()) {
        m_canvas->loadImage(imagem, QString());
        // The canvas starts at its own zoom; the list shows what it has.
        onZoomChanged();
    }
    escolherFerramenta();
    popularRegioes(QString());
}

// The widgets need no deletion here: each was created with the dialog or one of its children as
// parent, so Qt destroys them with it.
ReportPivexRegioesDialog::~ReportPivexRegioesDialog() = default;

// Replaces the whole catalogue object with one read from the selected type's folder. A file that
// can't be read or parsed brings up a warning, and the catalogue object exists even then; other
// states pass without a message. regiaoAtual is left alone, so a caller that changes type resets
// it itself.
void ReportPivexRegioesDialog::lerCatalogo() {
    catalogo = std::make_unique<CCatalogoRegioesEditor>(currentTypeFolder());
    const auto e = catalogo->estado;
    if (e == ozra::json::EstadoArquivo::Ilegivel || e == ozra::json::EstadoArquivo::Invalido)
        avisar(t("Cadastro de Regioes", "Region Registration"),
               ozra::json::descreverEstado(e, catalogo->arquivoLido) + QLatin1Char(' ') +
                   t("Ele foi mantido como está: suas regiões não são mostradas e nada será gravado nele.",
                     "It has been kept as it is: its regions are not shown and nothing will be written to it."));
}

// Joins the base folder and the selected type name. The result follows the combo box, so the
// selection must be settled before this is called.
QString ReportPivexRegioesDialog::currentTypeFolder() const {
    const QString tipo = m_tipos ? m_tipos->currentText() : QString();
    // A folder written on another system may differ in letter case.
    return ozra::plataforma::caminhoExistenteOu(QDir(pastaBase).filePath(tipo));
}

// Returns the first match, so a folder with both imgMaior.png and imgMaior.jpg uses the PNG. An
// empty string means no picture was found, and the callers then skip loadImage.
QString ReportPivexRegioesDialog::localizarImagemOdontograma(const QString& pastaTipo) {
    // "imgmaior.png" is looked up last by its exact name; the others are
    // found whatever their case, in the order that decides which wins.
    for (const char* nome : {"imgMaior.png", "imgMaior.jpg", "imgMaior.jpeg", "imgMaior.bmp"}) {
        const QString achado = ozra::plataforma::encontrarSemCaixa(QDir(pastaTipo).filePath(QLatin1String(nome)));
        if (!achado.isEmpty()) return achado;
    }
    const QString ultimo = QDir(pastaTipo).filePath(QStringLiteral("imgmaior.png"));
    return QFileInfo::exists(ultimo) ? ultimo : QString();
}

// Creates the widgets, then connects them, without loading any data. The left column holds the
// regions above their details, and the right column holds the drawing tools above the canvas.
void ReportPivexRegioesDialog::montarInterface() {
    auto* raiz = new QVBoxLayout(this);

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(t("Odontograma:", "Odontogram:"), this));
    m_tipos = new QComboBox(this);
    m_tipos->setObjectName(QStringLiteral("pivexRegioesTypeBox"));
    m_tipos->setMinimumWidth(180);
    topo->addWidget(m_tipos);
    auto* novoOdonto = botao(this, t("Novo Odontograma", "New Odontogram"), "pivexRegioesNewOdontogram");
    topo->addWidget(novoOdonto);
    topo->addStretch();
    raiz->addLayout(topo);

    auto* meio = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;

    auto* grupoRegioes = new QGroupBox(t("Regioes", "Regions"), this);
    auto* vr = new QVBoxLayout(grupoRegioes);
    auto* linhaBusca = new QHBoxLayout;
    m_busca = campo(grupoRegioes, "pivexRegioesSearch");
    m_busca->setPlaceholderText(t("Pesquisar...", "Search..."));
    linhaBusca->addWidget(m_busca);
    auto* buscar = botao(grupoRegioes, t("Buscar", "Search"), "pivexRegioesSearchButton");
    linhaBusca->addWidget(buscar);
    vr->addLayout(linhaBusca);
    m_regioes = novaTabela(grupoRegioes, {t("Nome", "Name"), t("Abreviado", "Abbreviated"), t("Ordem", "Order")},
                           "pivexRegioesTable");
    m_regioes->setMinimumSize(260, 90);
    vr->addWidget(m_regioes, 1);
    auto* gr = new QGridLayout;
    m_nome = campo(grupoRegioes, "pivexRegioesName");
    m_abreviado = campo(grupoRegioes, "pivexRegioesAbbreviated");
    m_ordem = ordem(grupoRegioes, "pivexRegioesOrder");
    m_prefixo = campo(grupoRegioes, "pivexRegioesPrefix");
    gr->addWidget(new QLabel(t("Nome", "Name"), grupoRegioes), 0, 0);
    gr->addWidget(m_nome, 0, 1, 1, 3);
    gr->addWidget(new QLabel(t("Abreviado", "Abbreviated"), grupoRegioes), 1, 0);
    gr->addWidget(m_abreviado, 1, 1);
    gr->addWidget(new QLabel(t("Ordem", "Order"), grupoRegioes), 1, 2);
    gr->addWidget(m_ordem, 1, 3);
    gr->addWidget(new QLabel(t("Prefixo", "Prefix"), grupoRegioes), 2, 0);
    gr->addWidget(m_prefixo, 2, 1, 1, 3);
    gr->setColumnStretch(1, 1);
    gr->setColumnStretch(3, 1);
    vr->addLayout(gr);
    auto* botoesRegiao = new QHBoxLayout;
    auto* novaReg = botao(grupoRegioes, t("Novo", "New"), "pivexRegioesNew");
    auto* salvarReg = botao(grupoRegioes, t("Salvar", "Save"), "pivexRegioesSave");
    auto* excluirReg = botao(grupoRegioes, t("Excluir", "Delete"), "pivexRegioesDelete");
    for (QPushButton* b : {novaReg, salvarReg, excluirReg}) botoesRegiao->addWidget(b);
    vr->addLayout(botoesRegiao);
    esquerda->addWidget(grupoRegioes, 1);

    auto* grupoDetalhes = new QGroupBox(t("Detalhes (sub-regioes)", "Details (sub-regions)"), this);
    auto* vd = new QVBoxLayout(grupoDetalhes);
    m_detalhes = novaTabela(
        grupoDetalhes, {t("Nome", "Name"), t("Abreviado", "Abbreviated"), QStringLiteral("Ord."), t("Cor", "Color")},
        "pivexRegioesDetailsTable");
    m_detalhes->setMinimumHeight(90);
    vd->addWidget(m_detalhes, 1);
    auto* gd = new QGridLayout;
    m_detNome = campo(grupoDetalhes, "pivexRegioesDetailName");
    m_detAbreviado = campo(grupoDetalhes, "pivexRegioesDetailAbbreviated");
    m_detOrdem = ordem(grupoDetalhes, "pivexRegioesDetailOrder");
    m_detTextoAudio = campo(grupoDetalhes, "pivexRegioesDetailAudioText");
    m_detDesativarAudio = new QCheckBox(t("Desativar Audio", "Disable Audio"), grupoDetalhes);
    m_detDesativarAudio->setObjectName(QStringLiteral("pivexRegioesDetailDisableAudio"));
    gd->addWidget(new QLabel(t("Nome", "Name"), grupoDetalhes), 0, 0);
    gd->addWidget(m_detNome, 0, 1, 1, 3);
    gd->addWidget(new QLabel(t("Abreviado", "Abbreviated"), grupoDetalhes), 1, 0);
    gd->addWidget(m_detAbreviado, 1, 1);
    gd->addWidget(new QLabel(t("Ordem", "Order"), grupoDetalhes), 1, 2);
    gd->addWidget(m_detOrdem, 1, 3);
    gd->addWidget(new QLabel(t("Texto Audio", "Audio Text"), grupoDetalhes), 2, 0);
    gd->addWidget(m_detTextoAudio, 2, 1);
    gd->addWidget(m_detDesativarAudio, 2, 2, 1, 2);
    gd->setColumnStretch(1, 1);
    gd->setColumnStretch(3, 1);
    vd->addLayout(gd);
    auto* botoesDetalhe = new QHBoxLayout;
    auto* novoDet = botao(grupoDetalhes, t("Novo", "New"), "pivexRegioesDetailNew");
    auto* salvarDet = botao(grupoDetalhes, t("Salvar", "Save"), "pivexRegioesDetailSave");
    auto* excluirDet = botao(grupoDetalhes, t("Excluir", "Delete"), "pivexRegioesDetailDelete");
    for (QPushButton* b : {novoDet, salvarDet, excluirDet}) botoesDetalhe->addWidget(b);
    vd->addLayout(botoesDetalhe);
    esquerda->addWidget(grupoDetalhes, 1);
    meio->addLayout(esquerda, 1);

    auto* direita = new QVBoxLayout;
    auto* ferramentas = new QHBoxLayout;
    ferramentas->addWidget(new QLabel(t("Espessura", "Thickness"), this));
    m_espessura = new QComboBox(this);
    m_espessura->setObjectName(QStringLiteral("pivexRegioesThickness"));
    for (int i = 1; i <= 5; ++i) m_espessura->addItem(QString::number(i), i);
    // Index 2 is the entry with value 3, the same thickness given to the canvas further down; the
    // two have to be changed together.
    m_espessura->setCurrentIndex(2);
    ferramentas->addWidget(m_espessura);
    ferramentas->addWidget(new QLabel(QStringLiteral("Zoom"), this));
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("pivexRegioesZoom"));
    for (int z : {10, 25, 50, 75, 100, 150, 200, 300, 400}) m_zoom->addItem(QStringLiteral("%1%").arg(z), z);
    // Index 4 of the list is 100, so the editor opens at 100%.
    m_zoom->setCurrentIndex(4);
    ferramentas->addWidget(m_zoom);
    m_cor = botao(this, t("Cor", "Color"), "pivexRegioesColor");
    ferramentas->addWidget(m_cor);
    m_exibirTodos = new QCheckBox(t("Exibir Todos", "Show All"), this);
    m_exibirTodos->setObjectName(QStringLiteral("pivexRegioesShowAll"));
    ferramentas->addWidget(m_exibirTodos);
    ferramentas->addStretch();
    direita->addLayout(ferramentas);
    m_canvas = new ReportPivexAnnotationCanvas(this);
    m_canvas->setObjectName(QStringLiteral("pivexRegioesCanvas"));
    m_canvas->setTool(kFerramentaPincel);
    m_canvas->setColor(corAtual);
    m_canvas->setThickness(3);
    direita->addWidget(m_canvas, 1);
    // With stretch 0 here against 1 for the left column, extra width goes to the tables before the
    // canvas column.
    meio->addLayout(direita, 0);
    raiz->addLayout(meio, 1);

    auto* baixo = new QHBoxLayout;
    baixo->addStretch();
    auto* fechar = botao(this, t("Fechar", "Close"), "pivexRegioesClose");
    baixo->addWidget(fechar);
    raiz->addLayout(baixo);
    pintarBotaoCor();

    // The connections come last because the setup above already changes combo indexes, and the
    // thickness and zoom slots use m_canvas, which is created after those combos.
    connect(m_tipos, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ReportPivexRegioesDialog::onTypeChanged);
    connect(novoOdonto, &QPushButton::clicked, this, &ReportPivexRegioesDialog::novoOdontograma);
    // The list is filtered on each change of the search text; the button next to it repeats the
    // same filter.
    connect(m_busca, &QLineEdit::textChanged, this, &ReportPivexRegioesDialog::filtrar);
    connect(buscar, &QPushButton::clicked, this, &ReportPivexRegioesDialog::filtrar);
    connect(m_regioes, &QTableWidget::itemSelectionChanged, this, &ReportPivexRegioesDialog::onRegionSelected);
    connect(novaReg, &QPushButton::clicked, this, &ReportPivexRegioesDialog::novaRegiao);
    connect(salvarReg, &QPushButton::clicked, this, &ReportPivexRegioesDialog::salvarRegiao);
    connect(excluirReg, &QPushButton::clicked, this, &ReportPivexRegioesDialog::excluirRegiao);
    connect(m_detalhes, &QTableWidget::itemSelectionChanged, this, &ReportPivexRegioesDialog::onDetalheSelected);
    connect(novoDet, &QPushButton::clicked, this, &ReportPivexRegioesDialog::novoDetalhe);
    connect(salvarDet, &QPushButton::clicked, this, &ReportPivexRegioesDialog::salvarDetalhe);
    connect(excluirDet, &QPushButton::clicked, this, &ReportPivexRegioesDialog::excluirDetalhe);
    connect(m_cor, &QPushButton::clicked, this, &ReportPivexRegioesDialog::escolherCor);
    connect(m_espessura, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ReportPivexRegioesDialog::onEspessuraChanged);
    connect(m_zoom, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ReportPivexRegioesDialog::onZoomChanged);
    connect(m_exibirTodos, &QCheckBox::toggled, this, &ReportPivexRegioesDialog::onExibirTodosToggled);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    // Both detail fields feed the canvas description, so a drawing is made under the name and
    // abbreviation that are on screen at that moment.
    connect(m_detAbreviado, &QLineEdit::textChanged, this, &ReportPivexRegioesDialog::onAbreviadoChanged);
    connect(m_detNome, &QLineEdit::textChanged, this, &ReportPivexRegioesDialog::onAbreviadoChanged);
    connect(m_canvas, &ReportPivexAnnotationCanvas::drawingCommitted, this,
            &ReportPivexRegioesDialog::onDrawingCommitted);
    // Belongs to the dialog window and not to the canvas, so undo does not depend on the canvas
    // having the keyboard focus.
    auto* desfazer = new QShortcut(QKeySequence(Qt::CTRL + Qt::Key_Z), this);
    desfazer->setContext(Qt::WindowShortcut);
    connect(desfazer, &QShortcut::activated, m_canvas, &ReportPivexAnnotationCanvas::undoLastDrawing);
}

// Lists the subfolders of the base folder as types and selects the one named by the context, or
// the first if there is no match. It loads neither catalogue nor picture; the constructor and
// novoOdontograma do that afterwards.
void ReportPivexRegioesDialog::popularTipos() {
    // Clearing and refilling the combo moves its current index, and each move would run
    // onTypeChanged and reload a catalogue for a passing selection.
    const QSignalBlocker bloqueio(m_tipos);
    m_tipos->clear();
    QStringList nomes = QDir(pastaBase).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // These names stand in only while the base folder has no subfolder; once one exists, just the
    // real folders are listed.
    if (nomes.isEmpty())
        nomes = QStringList{QStringLiteral("adulto"), QStringLiteral("infantil"), QStringLiteral("numerado"),
                            QStringLiteral("tomografico")};
    m_tipos->addItems(nomes);
    // MatchFixedString ignores case unless told otherwise, so a context type of "Adulto " is
    // trimmed and finds the folder "adulto".
    const int i = m_tipos->findText(contexto.odontogramType.trimmed(), Qt::MatchFixedString);
    m_tipos->setCurrentIndex(i >= 0 ? i : 0);
}

// The tool follows from the type alone: "numerado", in any letter case, gets the frame tool and
// other types get the brush. It has to run again after each change of type.
void ReportPivexRegioesDialog::escolherFerramenta() {
    const bool numerado = m_tipos->currentText().compare(QLatin1String("numerado"), Qt::CaseInsensitive) == 0;
    m_canvas->setTool(numerado ? kFerramentaQuadro : kFerramentaPincel);
}

void ReportPivexRegioesDialog::limparCamposRegiao() {
    m_nome->clear();
    m_abreviado->clear();
    m_ordem->setValue(0);
    m_prefixo->clear();
}

// Clearing filled name or abbreviation fields emits textChanged, so onAbreviadoChanged also
// empties the description held for the canvas. detalheAtual is not touched; callers reset it
// themselves.
void ReportPivexRegioesDialog::limparCamposDetalhe() {
    m_detNome->clear();
    m_detAbreviado->clear();
    m_detOrdem->setValue(0);
    m_detTextoAudio->clear();
    m_detDesativarAudio->setChecked(false);
}

// QColor::name() yields #RRGGBB, so the button shows the colour without its transparency. Call it
// after each change of corAtual, since nothing links the two.
void ReportPivexRegioesDialog::pintarBotaoCor() {
    m_cor->setStyleSheet(QStringLiteral("background:%1;border:1px solid #555;").arg(corAtual.name()));
}

void ReportPivexRegioesDialog::avisar(const QString& titulo, const QString& texto) {
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Aviso;
    m.titulo = titulo;
    m.texto = texto;
    mostrarMensagem(m);
}

// Reloads everything that depends on the type folder. The region copy and the detail index came
// from the previous catalogue, so they are dropped before the tables are refilled; the search text
// stays and filters the new list.
void ReportPivexRegioesDialog::onTypeChanged() {
    lerCatalogo();
    const QString imagem = localizarImagemOdontograma(currentTypeFolder());
    if (!imagem.isEmpty()) {
        m_canvas->loadImage(imagem, QString());
        // The canvas starts at its own zoom; the list shows what it has.
        onZoomChanged();
    }
    escolherFerramenta();
    regiaoAtual = CRegiao();
    detalheAtual = -1;
    limparCamposRegiao();
    limparCamposDetalhe();
    popularDetalhes();
    popularRegioes(m_busca->text());
}

// Rebuilds the region table from the catalogue, keeping rows whose name or abbreviation contains
// the search text in any letter case; an empty search keeps them all. The edit fields and
// regiaoAtual are not changed.
void ReportPivexRegioesDialog::popularRegioes(const QString& busca) {
    if (!catalogo) return;
    // Without the blocker, emptying a table with a selected row would signal a selection change in
    // the middle of the refill.
    const QSignalBlocker bloqueio(m_regioes);
    m_regioes->setRowCount(0);
    for (const CRegiao& r : catalogo->lista) {
        if (!busca.isEmpty() && !r.nome.contains(busca, Qt::CaseInsensitive) &&
            !r.abreviado.contains(busca, Qt::CaseInsensitive))
            continue;
        const int linha = m_regioes->rowCount();
        m_regioes->insertRow(linha);
        auto* nome = new QTableWidgetItem(r.nome);
        // With a filter on, row 0 may be the third region of the catalogue, so the row carries the
        // abbreviation for onRegionSelected to look up instead of relying on its position.
        nome->setData(kPapelSigla, r.abreviado);
        m_regioes->setItem(linha, 0, nome);
        m_regioes->setItem(linha, 1, new QTableWidgetItem(r.abreviado));
        m_regioes->setItem(linha, 2, new QTableWidgetItem(QString::number(r.ordem)));
    }
}

// Fills one row per child of the region copy, in the same order, so row i stands for children[i].
// Callers must refill the table after the children change or the selection would point at the
// wrong detail.
void ReportPivexRegioesDialog::popularDetalhes() {
    const QSignalBlocker bloqueio(m_detalhes);
    m_detalhes->setRowCount(0);
    for (int i = 0; i < int(regiaoAtual.children.size()); ++i) {
        const CRegiao& d = regiaoAtual.children[size_t(i)];
        m_detalhes->insertRow(i);
        auto* nome = new QTableWidgetItem(d.nome);
        nome->setData(kPapelSigla, i);
        m_detalhes->setItem(i, 0, nome);
        m_detalhes->setItem(i, 1, new QTableWidgetItem(d.abreviado));
        m_detalhes->setItem(i, 2, new QTableWidgetItem(QString::number(d.ordem)));
        auto* cor = new QTableWidgetItem;
        // A detail has no colour field of its own here; its first drawing supplies it. Without
        // drawings the cell stays unpainted.
        if (!d.drawings.empty()) cor->setBackground(QBrush(corDoDesenho(d.drawings.front())));
        m_detalhes->setItem(i, 3, cor);
    }
}

// Shows the drawings of the copy's direct children, then the region's own. Unlike juntarDesenhos
// it goes one level down, and the pointers it hands over lead into regiaoAtual.
void ReportPivexRegioesDialog::mostrarDesenhosRegiao() {
    QList<CDesenho*> lista;
    for (const CRegiao& d : regiaoAtual.children)
        for (const CDesenho& x : d.drawings) lista.append(const_cast<CDesenho*>(&x));
    for (const CDesenho& x : regiaoAtual.drawings) lista.append(const_cast<CDesenho*>(&x));
    m_canvas->setDrawings(lista);
}

// Loads the selected region into regiaoAtual as a copy, so edits leave the catalogue list as it is
// until a save.
void ReportPivexRegioesDialog::onRegionSelected() {
    const int linha = m_regioes->currentRow();
    // currentRow() is -1 when the table has no current cell, for example after it was emptied.
    if (linha < 0 || !catalogo) return;
    const QTableWidgetItem* item = m_regioes->item(linha, 0);
    if (!item) return;
    regiaoAtual = buscarRegiao(catalogo->lista, item->data(kPapelSigla).toString());
    regiaoNova = false;
    m_nome->setText(regiaoAtual.nome);
    m_abreviado->setText(regiaoAtual.abreviado);
    m_prefixo->setText(regiaoAtual.prefixo);
    m_ordem->setValue(regiaoAtual.ordem);
    detalheAtual = -1;
    limparCamposDetalhe();
    popularDetalhes();
    mostrarDesenhosRegiao();
    // A region without details is most likely to need one next, so the cursor goes to the detail
    // name.
    if (regiaoAtual.children.empty()) m_detNome->setFocus();
}

// Starts an empty region on screen only; nothing reaches the catalogue until a save. regiaoNova
// makes salvarRegiao pass an empty previous abbreviation.
void ReportPivexRegioesDialog::novaRegiao() {
    regiaoAtual = CRegiao();
    regiaoNova = true;
    detalheAtual = -1;
    limparCamposRegiao();
    limparCamposDetalhe();
    popularDetalhes();
    m_canvas->clearAnnotations();
    m_nome->setFocus();
}

// Copies the region fields into regiaoAtual and saves it with the details it already holds. Text
// still in the detail fields is not included; salvarDetalhe takes care of that.
void ReportPivexRegioesDialog::salvarRegiao() {
    const QString sigla = m_abreviado->text().trimmed();
    if (sigla.isEmpty()) {
        avisar(t("Regioes", "Regions"),
               t("Informe o campo Abreviado da regiao.", "Enter the region's Abbreviation field."));
        return;
    }
    if (!catalogo) return;
    // Taken before the field overwrites it, because the abbreviation is the key and may have been
    // edited: changing "A1" to "A2" passes "A1" as the previous key along with a region now called
    // "A2".
    const QString anterior = regiaoAtual.abreviado;
    regiaoAtual.nome = m_nome->text();
    regiaoAtual.abreviado = sigla;
    regiaoAtual.prefixo = m_prefixo->text();
    regiaoAtual.ordem = m_ordem->value();
    // On a failed write the list goes back to what the file still holds.
    const QList<CRegiao> antes = catalogo->lista;
    QString erro;
    if (!salvarRegiaoCatalogo(*catalogo, regiaoAtual, regiaoNova ? QString() : anterior, &erro)) {
        catalogo->lista = antes;
        avisar(t("Regioes", "Regions"),
               t("Falha ao gravar a regiao.", "Failed to save the region.") + QLatin1Char('\n') + erro);
        return;
    }
    regiaoNova = false;
    alterado = true;
    // The current search text is passed again so that the list stays filtered after the save.
    popularRegioes(m_busca->text());
}

// Deletes by the abbreviation typed in the field, after a confirmation. An empty field ends it
// without a message.
void ReportPivexRegioesDialog::excluirRegiao() {
    const QString sigla = m_abreviado->text().trimmed();
    if (sigla.isEmpty() || !catalogo) return;
    if (!perguntarSimNao(t("Excluir a regiao '%1'?", "Delete region '%1'?").arg(sigla), false,
                         QStringLiteral("Regioes")))
        return;
    // The list is copied before the call so that a failed delete can put it back as it was.
    const QList<CRegiao> antes = catalogo->lista;
    QString erro;
    if (!excluirRegiaoCatalogo(*catalogo, sigla, &erro)) {
        catalogo->lista = antes;
        avisar(t("Regioes", "Regions"), t("Falha ao excluir a regiao.", "Failed to delete the region.") +
                                            (erro.isEmpty() ? QString() : QLatin1Char('\n') + erro));
        return;
    }
    alterado = true;
    // The copy still describes the deleted region, so it is emptied together with the fields, the
    // details and the canvas; a later save would otherwise start from it.
    regiaoAtual = CRegiao();
    detalheAtual = -1;
    limparCamposRegiao();
    limparCamposDetalhe();
    popularDetalhes();
    popularRegioes(m_busca->text());
    m_canvas->clearAnnotations();
}

// Opens a detail for editing by its row, and takes its first drawing's colour, or black if it has
// none, as the current drawing colour.
void ReportPivexRegioesDialog::onDetalheSelected() {
    const int linha = m_detalhes->currentRow();
    if (linha < 0 || linha >= int(regiaoAtual.children.size())) return;
    detalheAtual = linha;
    const CRegiao& d = regiaoAtual.children[size_t(linha)];
    // The colour first: filling the fields describes the detail to the
    // canvas with it.
    corAtual = d.drawings.empty() ? QColor(Qt::black) : corDoDesenho(d.drawings.front());
    m_detNome->setText(d.nome);
    m_detAbreviado->setText(d.abreviado);
    m_detTextoAudio->setText(d.textoAudio);
    m_detOrdem->setValue(d.ordem);
    m_detDesativarAudio->setChecked(d.desativarAudio);
    pintarBotaoCor();
    m_canvas->setColor(corAtual);
    // textChanged stays silent when the new text equals the old one, so two details with the same
    // name and abbreviation but different colours would leave the old description in place without
    // this direct call.
    m_canvas->setDescription(d.abreviado, d.nome, corAtual);
}

// With detalheAtual at -1 the next salvarDetalhe appends a detail instead of replacing one.
void ReportPivexRegioesDialog::novoDetalhe() {
    detalheAtual = -1;
    limparCamposDetalhe();
    m_detNome->setFocus();
}

// Builds the detail from its fields and from the canvas, puts it into the region copy and saves
// the whole region. Both the detail and its region need an abbreviation first.
void ReportPivexRegioesDialog::salvarDetalhe() {
    const QString siglaDetalhe = m_detAbreviado->text().trimmed();
    if (siglaDetalhe.isEmpty()) {
        avisar(t("Detalhe", "Detail"), t("Informe o campo Abreviado do detalhe antes de salvar.",
                                         "Enter the detail's Abbreviation field before saving."));
        return;
    }
    const QString siglaRegiao = m_abreviado->text().trimmed();
    if (siglaRegiao.isEmpty()) {
        avisar(t("Detalhe", "Detail"), t("Selecione/salve uma regiao base antes de adicionar detalhes.",
                                         "Select/save a base region before adding details."));
        return;
    }
    if (!catalogo) return;
    CRegiao detalhe;
    detalhe.nome = m_detNome->text();
    detalhe.abreviado = siglaDetalhe;
    detalhe.textoAudio = m_detTextoAudio->text();
    detalhe.ordem = m_detOrdem->value();
    detalhe.desativarAudio = m_detDesativarAudio->isChecked();
    // The drawings are collected from the canvas by abbreviation and copied by value, so the
    // detail owns them apart from the canvas. This is the step that brings freshly painted
    // drawings into the region.
    for (const CDesenho* d : m_canvas->drawingsForReference(siglaDetalhe)) detalhe.drawings.push_back(*d);
    // An index outside the children means a new detail. With three details, index 1 replaces the
    // second, while -1 appends a fourth.
    if (detalheAtual < 0 || detalheAtual >= int(regiaoAtual.children.size()))
        regiaoAtual.children.push_back(detalhe);
    else
        regiaoAtual.children[size_t(detalheAtual)] = detalhe;
    // A region that has no key yet takes the typed one. An existing key is kept, so a changed
    // region abbreviation is not applied here; renaming goes through salvarRegiao.
    if (regiaoAtual.abreviado.isEmpty()) regiaoAtual.abreviado = siglaRegiao;
    regiaoAtual.nome = m_nome->text();
    regiaoAtual.ordem = m_ordem->value();
    regiaoAtual.prefixo = m_prefixo->text();
    const QList<CRegiao> antes = catalogo->lista;
    QString erro;
    if (!salvarRegiaoCatalogo(*catalogo, regiaoAtual, regiaoAtual.abreviado, &erro)) {
        catalogo->lista = antes;
        avisar(t("Detalhe", "Detail"),
               t("Falha ao gravar o detalhe.", "Failed to save the detail.") + QLatin1Char('\n') + erro);
        return;
    }
    regiaoNova = false;
    alterado = true;
    popularDetalhes();
    popularRegioes(m_busca->text());
}

// Removes the selected detail from the region copy and saves the region without it. No selected
// detail means nothing happens.
void ReportPivexRegioesDialog::excluirDetalhe() {
    if (detalheAtual < 0 || detalheAtual >= int(regiaoAtual.children.size()) || !catalogo) return;
    // Two snapshots are needed because the erase changes the region copy and the save works on the
    // catalogue list; a failure has to undo both.
    const CRegiao comDetalhe = regiaoAtual;
    const QList<CRegiao> antes = catalogo->lista;
    regiaoAtual.children.erase(regiaoAtual.children.begin() + detalheAtual);
    QString erro;
    if (!salvarRegiaoCatalogo(*catalogo, regiaoAtual, regiaoAtual.abreviado, &erro)) {
        // The detail comes back on screen and in the list, as the file still
        // holds it.
        regiaoAtual = comDetalhe;
        catalogo->lista = antes;
        avisar(t("Detalhe", "Detail"),
               t("Falha ao excluir o detalhe.", "Failed to delete the detail.") + QLatin1Char('\n') + erro);
        return;
    }
    // Indexes shift after the erase: removing detail 1 of 0, 1 and 2 turns the old 2 into 1, so
    // keeping the index would let the next save overwrite a neighbour.
    detalheAtual = -1;
    limparCamposDetalhe();
    alterado = true;
    popularDetalhes();
    // The canvas gets a new list so that the removed detail's drawings disappear and no pointer to
    // them remains in the list it is given.
    mostrarDesenhosRegiao();
}

void ReportPivexRegioesDialog::filtrar() {
    popularRegioes(m_busca->text());
}

// A cancelled dialog leaves the colour as it was. An accepted one updates the button and the
// canvas; drawings already made are not recoloured here.
void ReportPivexRegioesDialog::escolherCor() {
    QColorDialog dialogo(corAtual, this);
    dialogo.setObjectName(QStringLiteral("pivexRegioesColorDialog"));
    if (executarDialogo(&dialogo) != QDialog::Accepted) return;
    const QColor cor = dialogo.currentColor();
    if (!cor.isValid()) return;
    corAtual = cor;
    pintarBotaoCor();
    m_canvas->setColor(corAtual);
}

void ReportPivexRegioesDialog::onEspessuraChanged(int) {
    m_canvas->setThickness(m_espessura->currentData().toInt());
}

// Sends the percentage of the selected entry to the canvas. It is also called after loadImage,
// which keeps the picture and the list in agreement.
void ReportPivexRegioesDialog::onZoomChanged() {
    m_canvas->setZoomPercent(m_zoom->currentData().toInt());
}

// Switched on, it shows the drawings of every region in the catalogue at all depths; switched off,
// it returns to the current region. The full view reads the catalogue list, so details changed in
// regiaoAtual but not saved are not part of it.
void ReportPivexRegioesDialog::onExibirTodosToggled(bool ligado) {
    if (!ligado) {
        mostrarDesenhosRegiao();
        return;
    }
    QList<CDesenho*> lista;
    if (catalogo)
        for (const CRegiao& r : catalogo->lista) juntarDesenhos(r, lista);
    m_canvas->setDrawings(lista);
}

// Asks for a name, creates its folder, optionally adds a picture with a half-size version, and
// then selects the new type. The folder is made before the picture is chosen, so cancelling the
// file choice still leaves a new type without a picture.
void ReportPivexRegioesDialog::novoOdontograma() {
    CInteracaoUsuario::PedidoTexto pedido;
    pedido.pai = this;
    pedido.titulo = t("Novo Odontograma", "New Odontogram");
    pedido.rotulo = t("Nome do odontograma:", "Odontogram name:");
    QString texto;
    if (!pedirTextoUsuario(pedido, texto)) return;
    const QString nome = texto.trimmed();
    if (nome.isEmpty()) return;
    const QString titulo = t("Novo Odontograma", "New Odontogram");
    // The name becomes a folder under the base: a separator or ".." would
    // put folders and pictures elsewhere.
    if (!ozra::plataforma::ehNomeArquivoSeguro(nome)) {
        avisar(titulo, t("Nome de odontograma invalido: %1", "Invalid odontogram name: %1").arg(nome));
        return;
    }
    const QString pasta = QDir(pastaBase).filePath(nome);
    // The second test finds a folder that differs in letter case alone, such as "Adulto" beside
    // "adulto". On a case-sensitive system both could exist, yet the type lookups here ignore case
    // and could not tell them apart.
    if (QFileInfo::exists(pasta) || !ozra::plataforma::encontrarSemCaixa(pasta).isEmpty()) {
        avisar(titulo, t("Ja existe um odontograma com esse nome.", "An odontogram with that name already exists."));
        return;
    }
    if (!QDir().mkpath(pasta)) {
        avisar(titulo, t("Nao foi possivel criar a pasta do odontograma.", "Could not create the odontogram folder."));
        return;
    }
    CInteracaoUsuario::PedidoArquivo arquivo;
    arquivo.pai = this;
    arquivo.titulo = t("Imagem do odontograma (imgMaior)", "Odontogram image (imgMaior)");
    arquivo.filtros = QStringList{t("Imagens (*.png *.jpg *.jpeg *.bmp)", "Images (*.png *.jpg *.jpeg *.bmp)")};
    const QString escolhido = escolherArquivoUsuario(arquivo);
    if (!escolhido.isEmpty()) {
        // The chosen file is renamed to the name that localizarImagemOdontograma looks for,
        // keeping its type: "Foto.JPG" becomes "imgMaior.jpg".
        const QString destino =
            QDir(pasta).filePath(QStringLiteral("imgMaior.") + QFileInfo(escolhido).suffix().toLower());
        QString erro;
        if (!ozra::plataforma::copiarArquivoSeguro(escolhido, destino, false, &erro))
            avisar(titulo, t("Falha ao copiar a imagem do odontograma.", "Failed to copy the odontogram image.") +
                               QLatin1Char('\n') + erro);
        const QImage imagem(escolhido);
        // A file that Qt can't decode gives a null image, and the small version is then skipped.
        if (!imagem.isNull()) {
            // Halves both sides, so 2000x1500 becomes 1000x750. Integer division drops the odd
            // pixel, and KeepAspectRatio fits the result inside that box.
            const QImage menor =
                imagem.scaled(imagem.width() / 2, imagem.height() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            if (!menor.save(QDir(pasta).filePath(QStringLiteral("imgMenor.bmp")), "BMP"))
                avisar(titulo, t("Falha ao gravar imgMenor.bmp.", "Failed to save imgMenor.bmp."));
        }
    }
    popularTipos();
    const int i = m_tipos->findText(nome, Qt::MatchFixedString);
    if (i >= 0) {
        // popularTipos has just selected the context's type. The change to the new one is made
        // silently so that the explicit onTypeChanged call below does the loading once, and does
        // it even if the index did not move.
        const QSignalBlocker bloqueio(m_tipos);
        m_tipos->setCurrentIndex(i);
    }
    onTypeChanged();
    alterado = true;
}

// The canvas has already added the drawing when this runs, so refusing it means undoing it. An
// accepted drawing stays on the canvas until salvarDetalhe collects it.
void ReportPivexRegioesDialog::onDrawingCommitted() {
    // With all regions on display, a new drawing would mix with those of other regions, so
    // painting is refused in this mode.
    if (m_exibirTodos->isChecked()) {
        m_canvas->undoLastDrawing();
        avisar(t("Regioes", "Regions"),
               t("Desmarque a opcao Exibir Todos para pintar!", "Uncheck the Show All option to paint!"));
        return;
    }
    // salvarDetalhe finds drawings by the detail's abbreviation, so one made without it could not
    // be assigned to a detail.
    if (m_detAbreviado->text().trimmed().isEmpty()) {
        m_canvas->undoLastDrawing();
        avisar(t("Regioes", "Regions"),
               t("Digite uma sigla para o campo Abreviado!", "Enter an acronym for the Abbreviation field!"));
        return;
    }
    alterado = true;
}

// Passes the trimmed texts, matching the trimmed abbreviation that salvarDetalhe uses to fetch the
// drawings; a stray blank would otherwise make the two differ.
void ReportPivexRegioesDialog::onAbreviadoChanged() {
    m_canvas->setDescription(m_detAbreviado->text().trimmed(), m_detNome->text().trimmed(), corAtual);
}
