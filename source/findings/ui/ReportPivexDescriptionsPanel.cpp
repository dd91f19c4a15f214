/*
 * Builds the side panel where the user picks a description: a tabbed area over the tools panel,
 * with a table that can be searched or narrowed to one group. The catalogue is read from a file
 * chosen by the kind of odontogram in the shared context and kept until that file changes. Search
 * text, the exact phrase box and the group combo all end in fillDescriptionList, which rebuilds
 * the table and stores each description's drawing settings in its name cell. A double click edits
 * the row's description, saves it and rebuilds the table again. reloadDescriptionGroups leaves the
 * table alone, so a fill has to follow it.
 */
#include "findings/ui/ReportPivexDescriptionsPanel.h"

#include "findings/PivexCatalogo.h"
#include "findings/ReportAttendanceContext.h"
#include "findings/ui/ReportPivexToolsPanel.h"

#include "app/CInteracaoUsuario.h"
#include "app/PesquisaTexto.h"
#include "app/RecusaImagem.h"
#include "app/Traducao.h"
#include "reports/ui/GruposDescricoes.h"
#include "reports/ui/ReportPivexDescriptionDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Takes the literals as UTF-8, so accented text must be stored that way in the source. The text is
// settled at the call: captions set in the constructor are not looked up again later.
QString t(const char* pt, const char* en) {
    return textoIdioma(QString::fromUtf8(pt), QString::fromUtf8(en));
}

// Data roles carried by the name cell (column 1) of the descriptions table. The colour and Ref
// cells carry none of them, so code that needs a row's reference must read column 1.
enum Papel {
    PapelReferencia = Qt::UserRole + 1,
    PapelFerramenta = Qt::UserRole + 2,
    PapelCor = Qt::UserRole + 3,
    PapelRotulo = Qt::UserRole + 4,
    PapelEspessura = Qt::UserRole + 5,
    PapelFonte = Qt::UserRole + 6,
    PapelEstilo = Qt::UserRole + 7,
};

/// Whole-row single selection, no editing, no row numbers, grid shown.
void configurarTabela(QTableWidget* tabela) {
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->verticalHeader()->setVisible(false);
    tabela->setShowGrid(true);
}

/// The three columns of the descriptions and the marked findings.
void configurarColunas(QTableWidget* tabela) {
    configurarTabela(tabela);
    tabela->setColumnCount(3);
    tabela->setHorizontalHeaderLabels({t("Cor", "Color"), t("Descricao", "Description"), QStringLiteral("Ref")});
    QHeaderView* h = tabela->horizontalHeader();
    // With the last section stretching, the Ref column would ignore its fixed width. Colour and
    // Ref keep 38 and 62 pixels and the description takes the rest, about 200 in a 300 pixel wide
    // viewport.
    h->setStretchLastSection(false);
    h->setSectionResizeMode(0, QHeaderView::Fixed);
    h->setSectionResizeMode(1, QHeaderView::Stretch);
    h->setSectionResizeMode(2, QHeaderView::Fixed);
    tabela->setColumnWidth(0, 38);
    tabela->setColumnWidth(2, 62);
    // QIcon shrinks a pixmap to fit this size but never enlarges it: a square stamp kept at 30 by
    // 30 is painted at 22 by 22.
    tabela->setIconSize(QSize(34, 22));
}

QVBoxLayout* pagina(QWidget* w) {
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(4);
    return v;
}

/// A colour of its own for a description without one, from its place in
/// the catalogue, so neighbouring rows differ.
QColor corGerada(int i) {
    return QColor((47 * i) % 255, (31 * i + 80) % 255, (19 * i + 120) % 255, 255);
}

}  // namespace

// Gives a null icon when there is no file, when the image is refused or when it cannot be decoded;
// fillDescriptionList then paints the colour instead. The proportions are kept, so `tamanho`
// bounds the longer side: a 300 by 150 stamp at 30 becomes 30 by 15.
QIcon loadStampIcon(const QString& pasta, const QString& referencia, int tamanho) {
    const QString arquivo = stampFile(pasta, referencia);
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile()) return QIcon();
    // The refusal check comes before the decode, so a refused image never reaches QImageReader.
    if (!motivoRecusa(arquivo).isEmpty()) return QIcon();
    QImageReader leitor(arquivo);
    const QImage imagem = leitor.read();
    if (imagem.isNull()) return QIcon();
    return QIcon(QPixmap::fromImage(imagem.scaled(tamanho, tamanho, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Keeps the context pointer, not a copy: it must not be null once the lists are filled and must
// outlive the panel. The tables and the group combo start empty; only the widgets and their
// connections are made here.
ReportPivexDescriptionsPanel::ReportPivexDescriptionsPanel(const ReportAttendanceContext* contexto, QWidget* parent)
    : QWidget(parent), m_contexto(contexto) {
    setObjectName(QStringLiteral("pivexDescriptionsPanel"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(4);
    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("pivexDescriptionTabs"));
    // The stretch of 1 against 0 gives spare height to the tabs, while the tools panel stays near
    // its preferred height.
    v->addWidget(m_abas, 1);
    m_ferramentas = new ReportPivexToolsPanel(this);
    v->addWidget(m_ferramentas, 0);

    auto* todas = new QWidget(m_abas);
    QVBoxLayout* vt = pagina(todas);
    auto* linhaGrupo = new QHBoxLayout();
    linhaGrupo->addWidget(new QLabel(t("Grupo:", "Group:"), todas), 0);
    m_grupos = new QComboBox(todas);
    m_grupos->setObjectName(QStringLiteral("pivexDescriptionGroupCombo"));
    linhaGrupo->addWidget(m_grupos, 1);
    vt->addLayout(linhaGrupo);
    auto* linhaPesquisa = new QHBoxLayout();
    m_pesquisa = new QLineEdit(todas);
    m_pesquisa->setObjectName(QStringLiteral("pivexDescriptionSearch"));
    m_pesquisa->setPlaceholderText(t("Pesquisa...", "Search..."));
    linhaPesquisa->addWidget(m_pesquisa, 1);
    m_voz = new QToolButton(todas);
    m_voz->setObjectName(QStringLiteral("pivexVoiceSearchButton"));
    m_voz->setIcon(QIcon(QStringLiteral(":/img/img/mic.png")));
    // An explicit hide keeps the button out of sight even when the panel itself is shown; it needs
    // its own show call to appear.
    m_voz->hide();
    linhaPesquisa->addWidget(m_voz, 0);
    m_fraseExata = new QCheckBox(t("Frase exata", "Exact phrase"), todas);
    m_fraseExata->setObjectName(QStringLiteral("pivexExactPhraseCheck"));
    m_fraseExata->setToolTip(t("Pesquisa o texto exatamente como digitado, sem separar em palavras",
                               "Search the text exactly as typed, without splitting into words"));
    linhaPesquisa->addWidget(m_fraseExata, 0);
    vt->addLayout(linhaPesquisa);
    m_tabela = new QTableWidget(todas);
    m_tabela->setObjectName(QStringLiteral("pivexDescriptionsTable"));
    configurarColunas(m_tabela);
    vt->addWidget(m_tabela, 1);
    m_abas->addTab(todas, t("Todas", "All"));

    m_marcadas = new QTableWidget(m_abas);
    m_marcadas->setObjectName(QStringLiteral("pivexMarkedTable"));
    configurarColunas(m_marcadas);
    // With this policy a right click on the table only emits customContextMenuRequested; a menu
    // appears only where a slot answers it.
    m_marcadas->setContextMenuPolicy(Qt::CustomContextMenu);
    m_abas->addTab(m_marcadas, t("Marcadas", "Marked"));

    auto* digitados = new QWidget(m_abas);
    QVBoxLayout* vd = pagina(digitados);
    m_digitado = new QLineEdit(digitados);
    m_digitado->setObjectName(QStringLiteral("pivexTypedEntryField"));
    m_digitado->setPlaceholderText(t("Ex: 11/CX.RES  (Enter)", "E.g.: 11/CX.RES  (Enter)"));
    vd->addWidget(m_digitado);
    m_digitados = new QTableWidget(digitados);
    m_digitados->setObjectName(QStringLiteral("pivexTypedTable"));
    configurarTabela(m_digitados);
    m_digitados->setColumnCount(1);
    m_digitados->setHorizontalHeaderLabels({t("Digitados", "Typed")});
    m_digitados->horizontalHeader()->setStretchLastSection(true);
    vd->addWidget(m_digitados, 1);
    m_abas->addTab(digitados, t("Digitados", "Typed"));

    auto* checklist = new QWidget(m_abas);
    QVBoxLayout* vc = pagina(checklist);
    m_checklist = new QTreeWidget(checklist);
    m_checklist->setObjectName(QStringLiteral("pivexChecklistTree"));
    m_checklist->setColumnCount(1);
    m_checklist->setHeaderHidden(true);
    m_checklist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vc->addWidget(m_checklist, 1);
    m_textoChecklist = new QPlainTextEdit(checklist);
    m_textoChecklist->setObjectName(QStringLiteral("pivexChecklistText"));
    m_textoChecklist->setReadOnly(true);
    m_textoChecklist->setFixedHeight(96);
    m_textoChecklist->setPlaceholderText(
        t("Selecione um item do check list para ver o texto.", "Select a check list item to view the text."));
    vc->addWidget(m_textoChecklist);
    m_abas->addTab(checklist, t("Check List", "Checklist"));

    setVoiceSearchButtonState(false);
    // The row and column of the signal are dropped. The slot reads the table's current row, which
    // the click has already set.
    connect(m_tabela, &QTableWidget::cellDoubleClicked, this, &ReportPivexDescriptionsPanel::openDescriptionDialog);
    connect(m_pesquisa, &QLineEdit::textChanged, this, &ReportPivexDescriptionsPanel::filterDescriptions);
    connect(m_fraseExata, &QCheckBox::toggled, this, &ReportPivexDescriptionsPanel::filterDescriptionsExactToggled);
    connect(m_grupos, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ReportPivexDescriptionsPanel::filterDescriptionsByGroup);
}

ReportPivexDescriptionsPanel::~ReportPivexDescriptionsPanel() = default;

// Changes only the button's look, not the listening itself. The empty style sheet removes the red
// and brings back the inherited style.
void ReportPivexDescriptionsPanel::setVoiceSearchButtonState(bool ouvindo) {
    if (ouvindo) {
        m_voz->setStyleSheet(QStringLiteral("QToolButton { background-color: #c0392b; border-radius: 4px; }"));
        m_voz->setToolTip(t("Ouvindo... clique para parar", "Listening... click to stop"));
    } else {
        m_voz->setStyleSheet(QString());
        m_voz->setToolTip(t("Pesquisar por voz", "Search by voice"));
    }
}

// The reference points into m_catalogo and dies when a later call replaces the catalogue, so a
// caller that keeps the list must copy it. After a call m_catalogo is always set, even if its list
// is empty.
const QList<CDescricao>& ReportPivexDescriptionsPanel::descriptionCatalogue() {
    QString caminho;
    // The tomographic catalogue also serves the other odontogram types when there is no older
    // X-ray catalogue to convert.
    if (isTomographicType(m_contexto->odontogramType) || !temCatalogoRaioXLegado()) {
        caminho = tomographicDescriptionsFile();
    } else if (ensureXRayDescriptionCache()) {
        caminho = xRayDescriptionsFile();
    }
    // Without both X-ray caches the path stays empty: a half-made cache is
    // not read, and the list comes out empty.
    // A cache converted again from the older catalogue is a new file at the
    // same path: its time and size tell.
    const QFileInfo info(caminho);
    // The mark joins the time in milliseconds and the size, as in "1700000000000|5120". A missing
    // file gives an empty mark, so its empty list is reused until the file appears.
    const QString marca = info.exists()
                              ? QStringLiteral("%1|%2").arg(info.lastModified().toMSecsSinceEpoch()).arg(info.size())
                              : QString();
    if (!m_catalogo || m_catalogo->caminho != caminho || m_marcaCatalogo != marca) {
        m_catalogo = std::make_unique<CCatalogoDescricoes>(caminho);
        m_marcaCatalogo = marca;
    }
    return m_catalogo->lista;
}

// Goes back to the first group whatever was chosen before. A selected group of -1, set here when
// the combo is empty, means that the table is not narrowed by group.
void ReportPivexDescriptionsPanel::reloadDescriptionGroups() {
    // Unblocked, the first item added would raise currentIndexChanged and fill the table before
    // the new groups are all in place.
    const QSignalBlocker bloqueio(m_grupos);
    m_grupos->clear();
    QString arquivo;
    if (m_contexto->odontogramType == QLatin1String("tom") || !temCatalogoRaioXLegado()) {
        arquivo = tomographicGroupsFile();
    } else if (ensureXRayDescriptionCache()) {
        arquivo = xRayGroupsFile();
    }
    acrescentarGruposDescricoes(m_grupos, arquivo, descriptionCatalogue());
    m_grupos->setCurrentIndex(m_grupos->count() ? 0 : -1);
    // The signal is blocked, so filterDescriptionsByGroup does not run and the selection has to be
    // copied here.
    m_grupoSelecionado = m_grupos->count() ? m_grupos->itemData(0).toInt() : -1;
}

// Null icons are cached too, so a missing stamp is not sought on disk at every keystroke; a stamp
// added later shows only after m_icones is cleared. The folder is part of the key, so changing it
// does not bring up icons of the old one.
QIcon ReportPivexDescriptionsPanel::stampIcon(const QString& pasta, const QString& referencia) {
    const QString chave = pasta + QLatin1Char('|') + referencia;
    auto it = m_icones.constFind(chave);
    if (it != m_icones.constEnd()) return *it;
    const QIcon icone = loadStampIcon(pasta, referencia, 30);
    m_icones.insert(chave, icone);
    return icone;
}

// Any search text other than blanks looks through the whole catalogue and ignores the group; blank
// text lists the selected group. Rows keep the order of the catalogue.
void ReportPivexDescriptionsPanel::fillDescriptionList(const QString& texto) {
    if (!m_tabela) return;
    // Deletes the old cells, so no item pointer taken from the table may be used after a refill.
    m_tabela->setRowCount(0);
    // A copy, cheap because QList shares its data, that stays valid if the catalogue is replaced.
    const QList<CDescricao> lista = descriptionCatalogue();
    const QString pesquisa = texto.trimmed();
    const QStringList termos = termosPesquisa(pesquisa, m_fraseExata->isChecked());
    const QString pastaCarimbo = resolveStampFolder(m_contexto->stampFolder);
    for (int i = 0; i < lista.size(); ++i) {
        const CDescricao& d = lista.at(i);
        if (pesquisa.isEmpty()) {
            if (m_grupoSelecionado >= 0 && !d.grupo.contains(m_grupoSelecionado)) continue;
        } else if (!contemTodosTermos(termos, d.nome, d.referencia)) {
            continue;
        }
        // A stored colour of 0 counts as none. The generated one uses the catalogue position, not
        // the table row, so a description keeps its colour however the list is filtered.
        const QColor cor = d.cor != 0 ? QColor::fromRgba(static_cast<QRgb>(d.cor)) : corGerada(i);
        const bool carimbo = d.ferramentaPadrao == QLatin1String("referencia");
        int espessura = 3;
        int fonte = 0;
        QString estilo;
        d.parametrosFerramentaPadrao(espessura, fonte, estilo);
        const int linha = m_tabela->rowCount();
        m_tabela->insertRow(linha);
        auto* celulaCor = new QTableWidgetItem();
        const QIcon icone = carimbo ? stampIcon(pastaCarimbo, d.referencia) : QIcon();
        if (!icone.isNull())
            celulaCor->setIcon(icone);
        else
            celulaCor->setBackground(cor);
        auto* nome = new QTableWidgetItem(d.nome);
        nome->setData(PapelReferencia, d.referencia);
        nome->setData(PapelFerramenta, d.ferramentaPadrao);
        nome->setData(PapelCor, cor);
        // Stamps are labelled with their reference even when they have a default text; other tools
        // use that text and fall back to the reference when it is empty.
        nome->setData(PapelRotulo, carimbo || d.textoPadrao.isEmpty() ? d.referencia : d.textoPadrao);
        nome->setData(PapelEspessura, espessura);
        nome->setData(PapelFonte, fonte);
        nome->setData(PapelEstilo, estilo);
        m_tabela->setItem(linha, 0, celulaCor);
        m_tabela->setItem(linha, 1, nome);
        m_tabela->setItem(linha, 2, new QTableWidgetItem(d.referencia));
    }
    // Makes the first match current, so a table with rows has a row to act on.
    if (m_tabela->rowCount() > 0) m_tabela->setCurrentCell(0, 1);
}

// textChanged also fires when code sets the text, so such a change moves the focus to the search
// field as well.
void ReportPivexDescriptionsPanel::filterDescriptions(const QString& texto) {
    fillDescriptionList(texto);
    m_pesquisa->setFocus(Qt::OtherFocusReason);
}

void ReportPivexDescriptionsPanel::filterDescriptionsExactToggled() {
    fillDescriptionList(m_pesquisa->text());
}

// An index of -1, sent when the combo is emptied, leaves the selection as it was. While search
// text is present the new group is only remembered; it takes effect once the text is cleared.
void ReportPivexDescriptionsPanel::filterDescriptionsByGroup(int indice) {
    if (!m_grupos || indice < 0) return;
    m_grupoSelecionado = m_grupos->itemData(indice).toInt();
    fillDescriptionList(m_pesquisa->text());
}

// Works on a copy of the row's reference, since the refill after saving deletes the cell it came
// from. Cancelling the dialog changes nothing here.
void ReportPivexDescriptionsPanel::openDescriptionDialog() {
    if (!m_tabela || m_tabela->currentRow() < 0) return;
    QTableWidgetItem* item = m_tabela->item(m_tabela->currentRow(), 1);
    const QString referencia = item ? item->data(PapelReferencia).toString() : QString();
    if (referencia.isEmpty()) return;
    ReportPivexDescriptionDialog dialogo(buscarDescricaoPorNome(descriptionCatalogue(), referencia), this);
    if (executarDialogo(&dialogo) != QDialog::Accepted) return;
    const CDescricao editada = dialogo.descricao();
    QString erro;
    // The old reference goes along with the edited record because the dialog may have changed it.
    // m_catalogo is set by the descriptionCatalogue call above.
    if (!salvarDescricaoCatalogo(*m_catalogo, editada, referencia, &erro)) {
        // The list in memory may hold the edit the file refused: read the
        // file again, so the table keeps showing what is stored.
        m_catalogo->carregar(m_catalogo->caminho);
        emit statusMessageRequested(erro);
        return;
    }
    if (!dialogo.caminhoCarimbo().isEmpty()) {
        // A new stamp may have been copied under a cached reference.
        m_icones.clear();
        emit stampFolderReported(dialogo.caminhoCarimbo());
    }
    // The refill makes the first row current, so the loop below looks for the edited description
    // again. If the current filter no longer lists it, the first row stays current.
    fillDescriptionList(m_pesquisa->text());
    // An empty reference from the dialog falls back to the one the row had before.
    const QString procurada = editada.referencia.isEmpty() ? referencia : editada.referencia;
    for (int r = 0; r < m_tabela->rowCount(); ++r) {
        QTableWidgetItem* n = m_tabela->item(r, 1);
        if (n && n->data(PapelReferencia).toString().compare(procurada, Qt::CaseInsensitive) == 0) {
            m_tabela->setCurrentCell(r, 1);
            break;
        }
    }
}
