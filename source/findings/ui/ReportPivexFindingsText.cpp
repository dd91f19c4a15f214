// The findings text in the findings view: the "Marcadas" rows with their
// teeth and region texts handed to the text generation, the finding list
// shown in the "Prévia do Word" dock, and the check list whose ticked items
// end the text for documents. The generation itself has no widgets
// (findings/TextoAchados.h, findings/ListaVerificacao.h).
#include "findings/ui/ReportPivexView.h"

#include "findings/ListaVerificacao.h"
#include "findings/PivexCatalogo.h"
#include "findings/TextoAchados.h"
#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "findings/ui/ReportPivexDescriptionsPanel.h"
#include "findings/ui/ReportPivexOdontograma.h"
#include "findings/ui/ReportPivexToolsPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

// Both roles sit on column 0 of each check list item and must stay distinct. loadChecklist() fills
// them; showChecklistText() reads the help text and coletarMarcados() the annotation.
constexpr int kPapelAjuda = Qt::UserRole;
constexpr int kPapelAnotacao = Qt::UserRole + 1;

/// Ticked items depth first, each before its children, whatever the
/// parent's own state.
void coletarMarcados(const QTreeWidgetItem* item, QStringList& textos) {
    if (item->checkState(0) == Qt::Checked) {
        const QString anotacao = item->data(0, kPapelAnotacao).toString();
        // An item without an annotation contributes its visible text, so a ticked item is never
        // dropped for lacking one.
        textos << (anotacao.isEmpty() ? item->text(0) : anotacao);
    }
    for (int i = 0; i < item->childCount(); ++i) coletarMarcados(item->child(i), textos);
}

// A check box that does not exist counts as ticked, so a panel not built yet leaves its option on.
bool marcada(const QCheckBox* caixa) {
    return !caixa || caixa->isChecked();
}

}  // namespace

// Item ticks are deliberately left unconnected here: findingsHtml() reads them on demand. The slot
// takes no arguments and asks the tree for its current item itself.
void ReportPivexView::connectFindingsText() {
    if (!m_descricoes) return;
    if (QTreeWidget* arvore = m_descricoes->checklistTree())
        connect(arvore, &QTreeWidget::currentItemChanged, this, &ReportPivexView::showChecklistText);
    if (ReportPivexToolsPanel* painel = m_descricoes->toolsPanel())
        for (QCheckBox* caixa : {painel->generalTextCheck(), painel->toothTextCheck()})
            if (caixa) connect(caixa, &QCheckBox::toggled, this, &ReportPivexView::onWordTextOptionsToggled);
}

void ReportPivexView::onWordTextOptionsToggled() {
    updateFindingsReport();
}

QList<QPair<int, QString>> ReportPivexView::descriptionGroups(const QList<CDescricao>& descricoes) {
    // The leading :: reaches the free function; without it the name would find this member again
    // and recurse without end.
    return ::descriptionGroups(descricoes);
}

// A null list means the text is generated from descriptionCatalogue(). Without the preview or the
// table it returns before touching the stored texts, which then keep their earlier content.
void ReportPivexView::updateFindingsReport(const QList<CDescricao>* descricoes) {
    auto* previa = findChild<QTextEdit*>(QStringLiteral("pivexWordPreview"));
    QTableWidget* tabela = markedTable();
    if (!previa || !tabela) return;
    const QList<CDescricao>& catalogo = descricoes ? *descricoes : descriptionCatalogue();

    FindingsTextOptions opcoes;
    if (m_ordemAchados) opcoes.order = m_ordemAchados->currentText();
    opcoes.toothNumberOnly = marcada(m_apenasNumeroDente);
    opcoes.colours = marcada(m_coresNoWord);
    if (m_descricoes && m_descricoes->toolsPanel())
        opcoes.generalText = marcada(m_descricoes->toolsPanel()->generalTextCheck());
    // Read again at each regeneration, so a changed flag takes effect with the next one.
    opcoes.doubleDescription = readPivexIniFlag(QStringLiteral("DescricaoDupla"));
    opcoes.odontogramType = m_contexto.odontogramType;
    opcoes.stampFolder = resolveStampFolder(m_contexto.stampFolder);
    // Positions run depth first: a region A with children A1 and A2, followed by B, gives 0, 1, 2
    // and 3.
    if (m_odontograma) opcoes.regionOrder = regionOrderOf(m_odontograma->regions());

    QList<MarkedFindingRow> linhas;
    // Column 0 carries the colour, column 1 the finding's name and column 2 the reference from
    // which teeth and regions are taken. A row without a name cell is skipped; one without a
    // reference cell goes on with an empty reference.
    for (int i = 0; i < tabela->rowCount(); ++i) {
        const QTableWidgetItem* nome = tabela->item(i, 1);
        if (!nome) continue;
        MarkedFindingRow linha;
        const QTableWidgetItem* ref = tabela->item(i, 2);
        linha.reference = ref ? ref->text() : QString();
        // A cell that was never painted has a brush without style whose colour reads as black, so
        // the style is checked first to keep that black out of the text.
        if (const QTableWidgetItem* cor = tabela->item(i, 0))
            if (cor->background().style() != Qt::NoBrush) linha.colour = cor->background().color();
        linha.column1 = nome->text();
        linha.teeth = findingTeeth(linha.reference);
        linha.regions = findingRegionTexts(linha.reference);
        linhas << linha;
    }
    // Taken once, because the same string is handed to the generation and measured below.
    const QString checklist = checklistHtml();
    const FindingsText texto = generateFindingsText(linhas, catalogo, opcoes, checklist);
    m_findingsListHtml = texto.listHtml;
    m_findingsDocumentHtml = texto.documentHtml;
    // The check list is cut off by length, which relies on the document text ending with exactly
    // this string: with 500 characters, 120 of them check list, the first 380 stay. findingsHtml()
    // then appends the current ticks without doubling the old ones.
    m_findingsBodyHtml = texto.documentHtml.left(texto.documentHtml.size() - checklist.size());
    previa->setHtml(m_findingsListHtml);
}

QString ReportPivexView::findingsHtml() const {
    // Ticking does not regenerate the text; document generation reads the
    // ticks as they are when it asks.
    const QString documento = m_findingsBodyHtml + checklistHtml();
    // With neither findings text nor check list text, the caller gets the list shown in the
    // preview instead.
    return documento.isEmpty() ? m_findingsListHtml : documento;
}

QString ReportPivexView::checklistHtml() const {
    QTreeWidget* arvore = m_descricoes ? m_descricoes->checklistTree() : nullptr;
    if (!arvore) return QString();
    QStringList textos;
    for (int i = 0; i < arvore->topLevelItemCount(); ++i) coletarMarcados(arvore->topLevelItem(i), textos);
    return checklistSectionHtml(textos);
}

// Rebuilds the tree from the stored check list, so ticks made by the user are replaced by the
// initial ones. The help text is emptied even when the new list has no items.
void ReportPivexView::loadChecklist() {
    QTreeWidget* arvore = m_descricoes ? m_descricoes->checklistTree() : nullptr;
    if (!arvore) return;
    arvore->clear();
    if (QPlainTextEdit* texto = m_descricoes->checklistText()) texto->clear();
    const QList<ChecklistNode> nos = arrangeChecklist(readChecklist());
    if (nos.isEmpty()) return;
    QList<QTreeWidgetItem*> itens;
    // Items are all created before any is linked, so itens[i] matches nos[i] and a parent may
    // stand anywhere in the list.
    for (const ChecklistNode& no : nos) {
        auto* item = new QTreeWidgetItem(QStringList{no.item.description});
        item->setData(0, kPapelAjuda, no.item.help);
        item->setData(0, kPapelAnotacao, no.item.annotation);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Setting a state, even unchecked, is what makes the tree draw a box for the item.
        item->setCheckState(0, no.item.initiallyTicked ? Qt::Checked : Qt::Unchecked);
        itens << item;
    }
    // A negative parent marks a top item, other values are indexes into the same list: parents -1,
    // 0, 0, -1 put items 1 and 2 under item 0 and leave 0 and 3 at the top. Linking also hands
    // each item's ownership to the tree.
    for (int i = 0; i < nos.size(); ++i) {
        if (nos[i].parent < 0)
            arvore->addTopLevelItem(itens[i]);
        else
            itens[nos[i].parent]->addChild(itens[i]);
    }
    // Opens the top items so their direct children show; it works on items already present, hence
    // after the linking.
    arvore->expandToDepth(0);
}

void ReportPivexView::showChecklistText() {
    QTreeWidget* arvore = m_descricoes ? m_descricoes->checklistTree() : nullptr;
    QPlainTextEdit* texto = m_descricoes ? m_descricoes->checklistText() : nullptr;
    if (!arvore || !texto) return;
    const QTreeWidgetItem* atual = arvore->currentItem();
    texto->setPlainText(atual ? atual->data(0, kPapelAjuda).toString() : QString());
}
