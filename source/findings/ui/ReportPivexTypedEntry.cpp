// The quick ways to work with findings in the findings view without
// drawing: a typed entry such as "11/CX.RES" places one annotation per
// reference on that tooth of the odontogram, and the context menus of the
// marked-findings list and of the tooth findings list delete a finding
// from both canvases and from the view's list.
#include "findings/ui/ReportPivexView.h"

#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "findings/ui/ReportPivexDescriptionsPanel.h"

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "reports/ui/ReportCanvas.h"
#include "stores/CCatalogoDescricoes.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>

// Splits "11/CX.RES" into tooth "11" and references "CX" and "RES". Blank input, or input without
// a slash, comes back with valid false, and the caller tells the two apart by text being empty.
// "11/" is valid with no references, and "/CX" is valid with an empty tooth. Text after a second
// slash is ignored, empty pieces as in "CX..RES" are dropped, and repeated references are kept.
ReportPivexTypedEntry parseTypedEntry(const QString& texto) {
    ReportPivexTypedEntry r;
    r.text = texto.trimmed();
    if (r.text.isEmpty()) return r;
    const QStringList partes = r.text.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    if (partes.size() < 2) return r;
    r.valid = true;
    r.tooth = partes.at(0).trimmed();
    for (const QString& p : partes.at(1).split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        const QString ref = p.trimmed();
        if (!ref.isEmpty()) r.references << ref;
    }
    return r;
}

// Needs the panels to be built already; a widget that does not exist is passed over. The tooth
// table is connected first because it does not depend on the descriptions panel, whose absence
// ends the method.
void ReportPivexView::connectTypedEntryAndMenus() {
    if (m_tabelaDente)
        connect(m_tabelaDente, &QTableWidget::customContextMenuRequested, this,
                &ReportPivexView::showToothFindingsContextMenu);
    if (!m_descricoes) return;
    if (QLineEdit* campo = m_descricoes->typedEntryField())
        connect(campo, &QLineEdit::returnPressed, this, &ReportPivexView::processTypedEntry);
    if (QTableWidget* marcadas = m_descricoes->markedTable())
        connect(marcadas, &QTableWidget::customContextMenuRequested, this, &ReportPivexView::showMarkedContextMenu);
}

// Parses the field, finds the tooth's anchor, then places one annotation for each reference found
// in the catalogue. On a format error or an unknown tooth it returns early and leaves the typed
// text in the field, so that it can be corrected.
void ReportPivexView::processTypedEntry() {
    QLineEdit* campo = m_descricoes ? m_descricoes->typedEntryField() : nullptr;
    if (!campo || !m_odontograma) return;
    const ReportPivexTypedEntry entrada = parseTypedEntry(campo->text());
    if (entrada.text.isEmpty()) return;
    if (!entrada.valid) {
        emit statusMessageRequested(QStringLiteral("Formato invalido. Use DENTE/REF.REF (ex.: 11/CX)."));
        return;
    }
    QPointF ancora;
    // The name with "D" in front is tried first and the bare text second, so "11" matches a region
    // "D11" or else "11". The second call fills the anchor only when the first one failed.
    if (!m_odontograma->regionAnchor(QStringLiteral("D") + entrada.tooth, ancora) &&
        !m_odontograma->regionAnchor(entrada.tooth, ancora)) {
        emit statusMessageRequested(QStringLiteral("Dente %1 nao encontrado no odontograma atual.").arg(entrada.tooth));
        return;
    }
    int colocadas = 0;
    for (const QString& ref : entrada.references) {
        const CDescricao d = buscarDescricaoPorNome(descriptionCatalogue(), ref);
        // A description with a blank reference counts as not found. Such a reference is skipped
        // before the counter moves, so it leaves no gap between the placed annotations.
        if (d.referencia.trimmed().isEmpty()) continue;
        const QString rotulo = d.nome.isEmpty() ? ref : d.nome;
        const QColor cor = d.cor != 0 ? QColor::fromRgba(static_cast<QRgb>(d.cor)) : toolColor();
        // The annotations are stacked downwards, 10 units apart, starting 10 above the anchor.
        // With an anchor at y = 100 the first three land at 90, 100 and 110.
        const QPointF ponto(ancora.x(), ancora.y() - 10 + 10 * colocadas);
        // The reference as typed: the finding carries what the user wrote.
        m_odontograma->addAnnotationAt(ponto, ref, rotulo, cor, toolCodeFromName(d.ferramentaPadrao));
        ++colocadas;
    }
    // The typed list gets one row with the whole entry, however many references were placed, and
    // no row when none was.
    if (colocadas > 0)
        if (QTableWidget* digitados = m_descricoes->typedTable()) {
            const int linha = digitados->rowCount();
            digitados->insertRow(linha);
            digitados->setItem(linha, 0, new QTableWidgetItem(entrada.text));
        }
    campo->clear();
}

// Removes the finding from both canvases, then from the view's list, then saves, and tells the
// hook last. The list must be changed before saveCurrentState, or the saving would still see the
// finding. The hook receives the trimmed reference.
void ReportPivexView::deleteFindingEverywhere(const QString& referencia) {
    // The canvases remove the drawings silently; the view drops the finding
    // itself, so the host hears of it once.
    if (m_odontograma) m_odontograma->removeAnnotationsWithReference(referencia);
    if (m_canvas) m_canvas->removePivexDrawings(referencia);
    const QString ref = referencia.trimmed();
    if (ref.isEmpty()) return;
    removeFinding(ref);
    saveCurrentState();
    if (m_ganchoAchadoRemovido) m_ganchoAchadoRemovido(ref);
}

// Reads the reference from the clicked row and asks with a one-entry menu. A negative papel takes
// the cell's text, otherwise that data role is read and a blank value ends the call without a
// menu. It returns true only when the entry was chosen; referencia may be filled even when it
// returns false, so callers must test the result first.
bool ReportPivexView::askDeleteFromRow(QTableWidget* tabela, const QPoint& ponto, const QString& acaoTexto, int coluna,
                                       int papel, QString& referencia) {
    if (!tabela) return false;
    // ponto is in the coordinates of the table's viewport, as rowAt expects, and for the same
    // reason the viewport maps it to the screen below. A click under the last row gives -1.
    const int linha = tabela->rowAt(ponto.y());
    if (linha < 0) return false;
    QTableWidgetItem* item = tabela->item(linha, coluna);
    if (!item) return false;
    referencia = papel < 0 ? item->text() : item->data(papel).toString();
    if (papel >= 0 && referencia.trimmed().isEmpty()) return false;
    // The row is selected before the menu opens, so the user sees which finding the entry would
    // delete.
    tabela->selectRow(linha);
    QMenu menu(tabela);
    QAction* excluir = menu.addAction(acaoTexto);
    return escolherMenuUsuario(&menu, tabela->viewport()->mapToGlobal(ponto)) == excluir;
}

void ReportPivexView::showMarkedContextMenu(const QPoint& ponto) {
    // Portuguese in both languages, as the older installation shows it.
    QString ref;
    // The reference is the plain text of column 2 in this table, hence the role -1. A missing
    // table is caught by askDeleteFromRow.
    if (askDeleteFromRow(markedTable(), ponto, QStringLiteral("Excluir marcacao"), 2, -1, ref))
        deleteFindingEverywhere(ref);
}

void ReportPivexView::showToothFindingsContextMenu(const QPoint& ponto) {
    QString ref;
    // Here the reference sits behind column 1 as item data, not in the visible text, so the role
    // must match the one used when the table is filled.
    if (askDeleteFromRow(m_tabelaDente, ponto,
                         textoIdioma(QStringLiteral("Excluir achado"), QStringLiteral("Delete finding")), 1,
                         Qt::UserRole + 1, ref))
        deleteFindingEverywhere(ref);
}
