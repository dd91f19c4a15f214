// The findings of the case in the findings view: how findings enter the
// "Marcadas" list (the case's plan, the main window, a drawing on either
// canvas), where each lies (teeth and region texts, kept per trimmed
// reference), how they leave it and the host is told, the saving of the
// view's state, and the observation note of the attendance.
#include "findings/ui/ReportPivexView.h"

#include "findings/AchadosDoCaso.h"
#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "findings/ui/ReportPivexDescriptionsPanel.h"

#include "app/ArquivoDanificado.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "reports/ui/ReportCanvas.h"
#include "stores/CCatalogoDescricoes.h"
#include "stores/CCatalogoRegioes.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"

#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Both literals are decoded as UTF-8 before the language is chosen, because the Portuguese texts
// carry accented letters in the source.
QString t(const char* pt, const char* en) {
    return textoIdioma(QString::fromUtf8(pt), QString::fromUtf8(en));
}

/// The tooth key of a location: its tooth number, else its label.
QString chaveDente(const QString& regiaoRef, const QString& regiaoRotulo) {
    // The label counts only when the region gives no tooth number. With neither, the key is empty,
    // and acrescentarUnico then drops it.
    const QString dente = toothNumberOfRegion(regiaoRef);
    return dente.isEmpty() ? regiaoRotulo.trimmed() : dente;
}

// Keeps the order of first entry and compares with letter case, so "a" and "A" are two values. An
// empty value is ignored, which lets callers pass a location they may not have.
void acrescentarUnico(QStringList& lista, const QString& valor) {
    if (!valor.isEmpty() && !lista.contains(valor)) lista.append(valor);
}

}  // namespace

// ------------------------------------------------------------ building

void ReportPivexView::buildFindingsOfCase() {
    // setWidget hands the panel to the dock, which then owns it; a dock that does not exist simply
    // gets no panel.
    if (QDockWidget* obs = dock("pivexDockObservations")) obs->setWidget(buildObservationsPanel());
    if (QDockWidget* dente = dock("pivexDockFindings")) dente->setWidget(buildToothFindingsPanel());
    // Both canvases feed the same slot when a drawing is made. Removal needs two slots, because
    // the odontogram also reports the region the drawing lay on while the document reports only
    // the reference.
    connect(m_canvas, &ReportCanvas::pivexDrawingCreated, this, &ReportPivexView::onAnnotationCreated);
    connect(m_canvas, &ReportCanvas::pivexDrawingRemoved, this, &ReportPivexView::onDocumentAnnotationRemoved);
    if (m_odontograma) {
        connect(m_odontograma, &ReportPivexAnnotationCanvas::regionSelected, this,
                &ReportPivexView::onOdontoRegionSelected);
        connect(m_odontograma, &ReportPivexAnnotationCanvas::annotationCreated, this,
                &ReportPivexView::onAnnotationCreated);
        connect(m_odontograma, &ReportPivexAnnotationCanvas::annotationRemoved, this,
                &ReportPivexView::onOdontoCanvasChanged);
        connect(m_odontograma, &ReportPivexAnnotationCanvas::annotationRelocated, this,
                &ReportPivexView::onAnnotationRelocated);
    }
    updateToothPanelHeader();
    connectTypedEntryAndMenus();
}

// The panel is returned without a parent, so the caller must place it. Everything inside it is a
// child of the panel and goes with it.
QWidget* ReportPivexView::buildObservationsPanel() {
    auto* painel = new QWidget();
    painel->setObjectName(QStringLiteral("pivexObservationsPanel"));
    auto* v = new QVBoxLayout(painel);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(4);
    v->addWidget(new QLabel(t("Usuários deste laudo:", "Users of this report:"), painel));
    // Nothing fills the users of a report yet: the table shows its header.
    auto* usuarios = new QTableWidget(0, 1, painel);
    usuarios->setObjectName(QStringLiteral("pivexReportUsersTable"));
    usuarios->setHorizontalHeaderLabels({t("Nome", "Name")});
    usuarios->horizontalHeader()->setStretchLastSection(true);
    usuarios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    usuarios->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(usuarios, 1);
    v->addWidget(new QLabel(t("Observação:", "Observation:"), painel));
    // A plain-text editor: pasted formatting never reaches the note.
    m_observacoes = new QPlainTextEdit(painel);
    m_observacoes->setObjectName(QStringLiteral("pivexObservationsEdit"));
    // textChanged fires for setPlainText as well as for typing, so code that loads a note has to
    // reset the changed flag afterwards.
    connect(m_observacoes, &QPlainTextEdit::textChanged, this, &ReportPivexView::markObservationsDirty);
    v->addWidget(m_observacoes, 1);
    auto* salvar = new QPushButton(t("Salvar", "Save"), painel);
    salvar->setObjectName(QStringLiteral("pivexObservationsSaveButton"));
    connect(salvar, &QPushButton::clicked, this, [this] { saveObservations(); });
    v->addWidget(salvar);
    return painel;
}

// Called with the trimmed reference once the finding is out of the lists and the state has been
// through a save.
void ReportPivexView::setFindingRemovedHook(std::function<void(const QString&)> gancho) {
    m_ganchoAchadoRemovido = std::move(gancho);
}

// Called once for the whole clearing, in place of one removal call for each finding.
void ReportPivexView::setFindingsClearedHook(std::function<void()> gancho) {
    m_ganchoAchadosLimpos = std::move(gancho);
}

// Asked last by isFindingStillDrawn. An answer of true keeps a finding marked even when neither
// canvas has a drawing of it.
void ReportPivexView::setReferenceKnownHook(std::function<bool(const QString&)> gancho) {
    m_ganchoReferenciaConhecida = std::move(gancho);
}

// Receives the reference, the region reference and the region label. It stays silent for findings
// that come in through markFindingFromHost.
void ReportPivexView::setDrawnFindingHook(std::function<void(const QString&, const QString&, const QString&)> gancho) {
    m_ganchoAchadoDesenhado = std::move(gancho);
}

// The table belongs to the descriptions panel and is null while there is no panel, so callers test
// the result before using it.
QTableWidget* ReportPivexView::markedTable() const {
    return m_descricoes ? m_descricoes->markedTable() : nullptr;
}

QIcon ReportPivexView::stampIcon(const QString& pasta, const QString& referencia) {
    return m_descricoes ? m_descricoes->stampIcon(pasta, referencia) : QIcon();
}

// ---------------------------------------------------- attendance change

void ReportPivexView::leaveAttendance() {
    // Only an attendance that was shown has anything to write.
    if (!m_contexto.reportPath.isEmpty() || !m_contexto.patientFolder.isEmpty()) saveCurrentState();
    // The lists are emptied directly and no removal hook is called: the findings leave the view,
    // not the case.
    m_regiaoAtivaRef.clear();
    m_regiaoAtivaRotulo.clear();
    m_referenciasAchados.clear();
    m_dentesAchado.clear();
    m_regioesAchado.clear();
    m_achadosRegiao.clear();
    if (QTableWidget* marcadas = markedTable()) marcadas->setRowCount(0);
    // The tooth list of the attendance going would stand for the next one.
    if (m_tabelaDente) m_tabelaDente->setRowCount(0);
    updateToothPanelHeader();
}

// The note comes first, then the drawings of both canvases, then the plan. The same finding may
// arrive by several of these ways; onAnnotationCreated merges them into one row and adds only the
// places not yet listed.
void ReportPivexView::reloadFindingsOfCase() {
    if (m_observacoes) {
        QString dano;
        m_observacoes->setPlainText(readObservationsFile(m_contexto.observationsFile, &dano));
        // Has to follow setPlainText, whose textChanged signal reaches markObservationsDirty.
        // Reset earlier, the flag could leave a note nobody touched to be written at the next
        // save.
        m_observacoesSujas = false;
        // A note that did not read whole is shown as it could be read, and
        // not to be edited: a save would replace the file with that.
        m_observacoes->setReadOnly(!dano.isEmpty());
        if (!dano.isEmpty())
            mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                         textoArquivoDanificado(m_contexto.observationsFile, dano,
                                                textoIdioma(QStringLiteral("A observação é mostrada como pôde ser lida "
                                                                           "e não pode ser editada."),
                                                            QStringLiteral("The note is shown as it could be read and "
                                                                           "cannot be edited."))));
    }
    // The drawings both canvases hold announce their findings again, with
    // the regions they lie on; the host finds the phases it has (a finding
    // it lost while the view was away is recorded again).
    if (m_odontograma && !m_odontograma->drawings().isEmpty()) m_odontograma->registerAnnotationRegions();
    if (m_canvas) m_canvas->announcePivexDrawings();
    // A plan item whose finding already has a row adds no second one, only its location if that is
    // new.
    loadPlanFindings();
    updateToothPanelHeader();
}

// --------------------------------------------------- findings entering

void ReportPivexView::loadPlanFindings() {
    if (m_contexto.patientFolder.isEmpty() || !m_descricoes) return;
    // Each pair holds the description to look up and the region reference, in that order.
    const QList<QPair<QString, QString>> pares = readPlanFindings(m_contexto.patientFolder);
    if (pares.isEmpty()) return;
    // Built once, before the loop, and shared by all the lookups.
    const CCatalogoRegioes regioes;
    int contagem = 0;
    for (const auto& par : pares) {
        // markFindingFromHost repeats this lookup and would skip the item too. Testing here gives
        // the message its own wording and keeps the item out of the count: of three pairs with one
        // unknown description, two are reported as loaded.
        const CDescricao d = buscarDescricaoPorNome(descriptionCatalogue(), par.first);
        if (d.referencia.isEmpty()) {
            emit statusMessageRequested(
                QStringLiteral("Achado do painel Laudo ignorado: descricao '%1' nao existe no catalogo atual.")
                    .arg(par.first));
            continue;
        }
        const CRegiao regiao = buscarRegiao(regioes.lista, par.second);
        // A region the catalogue does not know is still marked, with its reference serving as its
        // label.
        const QString rotulo = regiao.nome.isEmpty() ? par.second : regiao.nome;
        markFindingFromHost(par.first, par.second, rotulo);
        ++contagem;
    }
    if (contagem > 0)
        emit statusMessageRequested(
            QStringLiteral("%1 achado(s) da lista \"Novo Detalhe\" carregado(s).").arg(contagem));
}

// Marks a finding without a drawing by lending onAnnotationCreated the given region as the active
// one and putting the user's own region back afterwards. A description missing from the current
// catalogue is reported and not marked.
void ReportPivexView::markFindingFromHost(const QString& referencia, const QString& regiaoRef,
                                          const QString& regiaoRotulo) {
    const QString ref = referencia.trimmed();
    if (ref.isEmpty() || !m_descricoes) return;
    const CDescricao d = buscarDescricaoPorNome(descriptionCatalogue(), ref);
    if (d.referencia.isEmpty()) {
        emit statusMessageRequested(
            QStringLiteral("Achado marcado no Ozra ignorado: descricao '%1' nao existe no catalogo atual.").arg(ref));
        return;
    }
    const QString rotulo = d.nome.isEmpty() ? ref : d.nome;
    // A catalogue colour of 0 counts as no colour, and the current tool colour is used instead.
    // Other values are read as alpha, red, green and blue, so 0xFFFF0000 is an opaque red.
    const QColor cor = d.cor != 0 ? QColor::fromRgba(static_cast<QRgb>(d.cor)) : QColor(m_corFerramenta);
    const QString antesRef = m_regiaoAtivaRef, antesRotulo = m_regiaoAtivaRotulo;
    m_regiaoAtivaRef = regiaoRef.trimmed();
    m_regiaoAtivaRotulo = regiaoRotulo.trimmed();
    // The earlier value is kept, rather than assuming false, so that a nested call does not switch
    // the flag off for the outer one.
    const bool antes = m_aplicandoAchadoHost;
    // While this is set, onAnnotationCreated does not call the drawn-finding hook; without it the
    // host would be told of a finding it has just sent.
    m_aplicandoAchadoHost = true;
    onAnnotationCreated(ref, rotulo, cor);
    m_aplicandoAchadoHost = antes;
    m_regiaoAtivaRef = antesRef;
    m_regiaoAtivaRotulo = antesRotulo;
    // onAnnotationCreated refreshed the tooth list while the lent region was active. If the
    // restored region is another one, header and list must be filled again for it; if it is the
    // same, ignoring letter case, they already fit.
    if (m_regiaoAtivaRef.compare(regiaoRef.trimmed(), Qt::CaseInsensitive) != 0) {
        updateToothPanelHeader();
        fillToothFindings(descriptionCatalogue());
    }
}

// The common entry for a finding, from either canvas or from markFindingFromHost. It may run again
// for the same finding and place: the row, the set and the three location lists each refuse
// duplicates, so a repeated announcement adds nothing to them.
void ReportPivexView::onAnnotationCreated(const QString& referencia, const QString& rotulo, const QColor& cor) {
    const QString ref = referencia.trimmed();
    if (ref.isEmpty()) return;
    QString nome = rotulo.trimmed();
    // An unnamed drawing takes the catalogue name; if that is empty as well, addMarkedFindingRow
    // shows the reference.
    if (nome.isEmpty() && m_descricoes) nome = buscarDescricaoPorNome(descriptionCatalogue(), ref).nome;
    addMarkedFindingRow(ref, nome, cor);
    m_referenciasAchados.insert(ref);

    // The active region is the default location, unless the selected document drawing carries its
    // own.
    QString local = m_regiaoAtivaRef.trimmed(), localRotulo = m_regiaoAtivaRotulo.trimmed();
    // A drawing just made on the document is the selected one: it keeps
    // its location in its tag, and one that has a location brings it back.
    CDesenho* doc = m_canvas ? m_canvas->selectedObject() : nullptr;
    // The selected drawing counts only if its tag names this same finding. Otherwise a finding
    // arriving from the odontogram or the plan could take over the place of an unrelated drawing
    // selected on the document.
    if (doc && findingReferenceOfTag(doc->tag).compare(ref, Qt::CaseInsensitive) == 0) {
        QString r, l;
        if (readLocationMarkers(doc, r, l)) {
            local = r.trimmed();
            localRotulo = l.trimmed();
        } else {
            // Later relocations read these markers back to learn which places the finding still
            // holds on the document.
            writeLocationMarkers(doc, local, localRotulo);
        }
    }
    // The first two indexes go from the finding to its teeth and texts, the third from the region
    // to its findings. For finding X on a region of tooth 36, X gains "36" and the region's text,
    // and the region gains X.
    acrescentarUnico(m_dentesAchado[ref], chaveDente(local, localRotulo));
    acrescentarUnico(m_regioesAchado[ref], regionDisplayText(local, localRotulo));
    // A location with a label but no region reference has no key here. The key is the trimmed
    // reference in its given letter case, and soltarLocal looks it up by exact match.
    if (!local.isEmpty()) acrescentarUnico(m_achadosRegiao[local], ref);
    refreshFindings();
    // Comes last, so the host is called when row and indexes already hold the finding.
    // Announcements repeated on a reload reach it too, so it must accept a finding it already has.
    if (!m_aplicandoAchadoHost && m_ganchoAchadoDesenhado) m_ganchoAchadoDesenhado(ref, local, localRotulo);
}

// The reference in column 2 identifies a row. A second call with the same reference leaves the
// first row as it is, even if the label or colour differs.
void ReportPivexView::addMarkedFindingRow(const QString& referencia, const QString& rotulo, const QColor& cor) {
    const QString ref = referencia.trimmed();
    QTableWidget* tabela = markedTable();
    if (ref.isEmpty() || !tabela) return;
    for (int i = 0; i < tabela->rowCount(); ++i)
        if (tabela->item(i, 2) && tabela->item(i, 2)->text() == ref) return;
    const int linha = tabela->rowCount();
    tabela->insertRow(linha);
    auto* carimbo = new QTableWidgetItem();
    const QIcon icone = stampIcon(m_contexto.stampFolder, ref);
    // The stamp is preferred and the colour stands in for it; with neither, the cell stays blank.
    if (!icone.isNull())
        carimbo->setIcon(icone);
    else if (cor.isValid())
        carimbo->setBackground(cor);
    auto* nome = new QTableWidgetItem(rotulo.isEmpty() ? ref : rotulo);
    // The name cell carries the reference and the colour as data, since its visible text may be a
    // catalogue name from which neither can be recovered.
    nome->setData(Qt::UserRole + 1, ref);
    nome->setData(Qt::UserRole + 3, cor);
    tabela->setItem(linha, 0, carimbo);
    tabela->setItem(linha, 1, nome);
    tabela->setItem(linha, 2, new QTableWidgetItem(ref));
}

// ----------------------------------------------------- where they lie

void ReportPivexView::refreshFindings() {
    // Both displays are rebuilt from the location indexes, so this has to run after the indexes
    // change, not before.
    if (m_descricoes) fillToothFindings(descriptionCatalogue());
    updateFindingsReport();
}

namespace {

/// The locations the other drawings of a finding still hold: on the
/// odontogram, the regions the canvas recorded for them; on the document,
/// the location lines of their tags.
struct LocaisRestantes {
    QStringList dentes, textos, regioes;
    // Regions are stored in upper case because soltarLocal compares them that way. Repeats in that
    // list do no harm, as it is only asked whether it contains a region.
    void somar(const QString& ref, const QString& rotulo) {
        acrescentarUnico(dentes, chaveDente(ref, rotulo));
        acrescentarUnico(textos, regionDisplayText(ref, rotulo));
        if (!ref.trimmed().isEmpty()) regioes << ref.trimmed().toUpper();
    }
};

/// Takes one drawing's location off its finding, except what another of its
/// drawings still lies on.
void soltarLocal(const QString& ref, const QString& regiaoRef, const QString& regiaoRotulo,
                 const LocaisRestantes& restam, QHash<QString, QStringList>& dentes,
                 QHash<QString, QStringList>& textos, QHash<QString, QStringList>& porRegiao) {
    // Region, tooth and text are released separately, since another drawing may share one and not
    // the others. If X lies on two regions of tooth 36 and one drawing goes, that region loses X,
    // but "36" stays because the other drawing still gives it.
    const QString regiao = regiaoRef.trimmed();
    // The key is tested before the index operator is used, which would otherwise insert an empty
    // entry for an unknown region.
    if (!regiao.isEmpty() && !restam.regioes.contains(regiao.toUpper()) && porRegiao.contains(regiao))
        porRegiao[regiao].removeAll(ref);
    const QString dente = chaveDente(regiao, regiaoRotulo);
    if (!dente.isEmpty() && !restam.dentes.contains(dente) && dentes.contains(ref)) dentes[ref].removeAll(dente);
    const QString texto = regionDisplayText(regiao, regiaoRotulo);
    if (!texto.isEmpty() && !restam.textos.contains(texto) && textos.contains(ref)) textos[ref].removeAll(texto);
}

}  // namespace

// Only releases the old place. It does not refresh the displays, because the announcement of the
// new place goes through onAnnotationCreated, which does.
void ReportPivexView::onAnnotationRelocated(const QString& referencia) {
    const QString ref = findingReferenceOfTag(referencia);
    if (ref.isEmpty() || !m_odontograma) return;
    // The moved drawing is the selected one, its old region still recorded
    // by the canvas: only that location goes, the finding's other drawings
    // keep theirs, and the canvas announces the new one next.
    const CDesenho* movido = m_odontograma->drawings().value(m_odontograma->selectedIndex(), nullptr);
    // An index outside the list, such as -1 for no selection, gives null here, and nothing is
    // released.
    if (!movido) return;
    LocaisRestantes restam;
    // The moved drawing is left out by its address. Counted in, it would hold on to the very place
    // it is leaving.
    for (const CDesenho* d : m_odontograma->drawingsForReference(ref))
        if (d != movido) restam.somar(m_odontograma->drawingRegionRef(d), m_odontograma->drawingRegionLabel(d));
    // Document drawings of the same finding hold their places too, but only those whose tag has
    // location markers; one without them names no place.
    if (const CPaginaImpressao* doc = m_copia.get())
        for (const CDesenho* d : doc->desenhos) {
            QString r, l;
            if (d && findingReferenceOfTag(d->tag).compare(ref, Qt::CaseInsensitive) == 0 &&
                readLocationMarkers(d, r, l))
                restam.somar(r, l);
        }
    // The region is asked of the canvas at this moment because it still answers with the old one.
    soltarLocal(ref, m_odontograma->drawingRegionRef(movido), m_odontograma->drawingRegionLabel(movido), restam,
                m_dentesAchado, m_regioesAchado, m_achadosRegiao);
}

// ---------------------------------------------------- findings leaving

bool ReportPivexView::isFindingStillDrawn(const QString& referencia) const {
    // Three sources are asked in turn: the document, the odontogram and the host. One yes is
    // enough to keep the finding marked. An empty reference counts as not drawn, and so does an
    // unset host hook.
    const QString ref = referencia.trimmed();
    if (ref.isEmpty()) return false;
    if (m_canvas && m_canvas->hasPivexDrawing(ref)) return true;
    if (m_odontograma && m_odontograma->annotationReferences().contains(ref, Qt::CaseInsensitive)) return true;
    return m_ganchoReferenciaConhecida && m_ganchoReferenciaConhecida(ref);
}

// Clears the finding from memory and from the table only, without saving or calling a hook;
// callers that need those do them afterwards. The trimmed copy also lets a caller pass a string
// held in one of the containers emptied here.
void ReportPivexView::removeFinding(const QString& referencia) {
    const QString ref = referencia.trimmed();
    if (ref.isEmpty()) return;
    m_referenciasAchados.remove(ref);
    m_dentesAchado.remove(ref);
    m_regioesAchado.remove(ref);
    for (QStringList& lista : m_achadosRegiao) lista.removeAll(ref);
    // addMarkedFindingRow admits one row per reference, so the search stops at the first match.
    if (QTableWidget* tabela = markedTable())
        for (int i = tabela->rowCount() - 1; i >= 0; --i)
            if (tabela->item(i, 2) && tabela->item(i, 2)->text() == ref) {
                tabela->removeRow(i);
                break;
            }
    refreshFindings();
}

// The order matters: the finding leaves the lists, the state is saved, and only then is the host
// called, so its hook runs against a view that no longer holds the finding.
void ReportPivexView::removeFindingAndNotify(const QString& referencia) {
    const QString ref = referencia.trimmed();
    if (ref.isEmpty()) return;
    removeFinding(ref);
    saveCurrentState();
    if (m_ganchoAchadoRemovido) m_ganchoAchadoRemovido(ref);
}

// Relies on the drawing being off the canvas already; if it were still there, isFindingStillDrawn
// would find it and the finding would stay. When another drawing remains, only the displays are
// refreshed.
void ReportPivexView::onDocumentAnnotationRemoved(const QString& referencia) {
    const QString ref = findingReferenceOfTag(referencia);
    if (isFindingStillDrawn(ref)) {
        refreshFindings();
        return;
    }
    removeFindingAndNotify(ref);
}

void ReportPivexView::onOdontoCanvasChanged(const QString& referencia, const QString& regiaoRef,
                                            const QString& regiaoRotulo) {
    const QString ref = findingReferenceOfTag(referencia);
    if (!markedTable() || !m_odontograma || ref.isEmpty()) return;
    // Without a region there is no place to release, and only the question whether the finding is
    // still drawn is left.
    if (!regiaoRef.trimmed().isEmpty()) {
        // The drawing is gone already: what the others lie on stays.
        LocaisRestantes restam;
        for (const CDesenho* d : m_odontograma->drawingsForReference(ref))
            restam.somar(m_odontograma->drawingRegionRef(d), m_odontograma->drawingRegionLabel(d));
        soltarLocal(ref, regiaoRef, regiaoRotulo, restam, m_dentesAchado, m_regioesAchado, m_achadosRegiao);
    }
    if (isFindingStillDrawn(ref))
        refreshFindings();
    else
        removeFindingAndNotify(ref);
}

// For a finding the host has dropped. Nothing happens while a drawing remains on either canvas or
// while the reference-known hook still answers true, so the host has to forget the finding before
// calling this.
void ReportPivexView::removeFindingFromHost(const QString& referencia) {
    const QString ref = referencia.trimmed();
    if (ref.isEmpty() || isFindingStillDrawn(ref)) return;
    removeFinding(ref);
    saveCurrentState();
    if (m_ganchoAchadoRemovido) m_ganchoAchadoRemovido(ref);
}

void ReportPivexView::clearAllAnnotations() {
    const QString texto =
        t("Tem certeza?\n\nIsso vai apagar TODOS os achados odontologicos deste paciente:\n\n"
          "  - as marcacoes desta tela (odontograma e documento);\n"
          "  - os itens e detalhes da lista do painel \"Laudo\";\n"
          "  - os desenhos correspondentes nas janelas do Ozra.\n\n"
          "O projeto sera salvo em seguida. Nao ha como desfazer.",
          "Are you sure?\n\nThis will delete ALL dental findings for this patient:\n\n"
          "  - the marks on this screen (odontogram and document);\n"
          "  - the items and details in the \"Laudo\" panel list;\n"
          "  - the matching drawings in the Ozra windows.\n\n"
          "The project will be saved afterwards. This cannot be undone.");
    // Any answer but yes returns here, before a drawing or list has been touched.
    if (!perguntarSimNao(texto, false, t("Limpar achados", "Clear findings"))) return;
    // The canvases are emptied before the lists, so whatever a canvas may announce while emptying
    // cannot leave an entry behind in them.
    if (m_canvas) m_canvas->removeAutoObjects();
    if (m_odontograma) m_odontograma->clearAnnotations();
    m_referenciasAchados.clear();
    m_dentesAchado.clear();
    m_regioesAchado.clear();
    m_achadosRegiao.clear();
    if (QTableWidget* tabela = markedTable()) tabela->setRowCount(0);
    refreshFindings();
    // Saved before the host hook is called, as in the removal of a single finding.
    saveCurrentState();
    if (m_ganchoAchadosLimpos) m_ganchoAchadosLimpos();
    emit statusMessageRequested(QStringLiteral("Referencias e anotacoes removidas."));
}

// ---------------------------------------------------------------- saving

bool ReportPivexView::saveFindingsDrawings(const CPaginaImpressao* relatorio, const QString& arquivo) {
    // Nothing to write counts as success, so that saveCurrentState does not report a failure for
    // an unchanged or absent document.
    if (!relatorio || arquivo.isEmpty() || !m_overlaySujo) return true;
    // A file marked as damaged is not overwritten, as that would destroy what might still be
    // recovered from it. The drawings stay flagged as changed and the caller sees a failed save.
    if (!m_anotacoesDanificadas.isEmpty() && arquivo == m_anotacoesDanificadas) {
        gravarLog(
            QStringLiteral("[Pivex] desenhos dos achados nao gravados sobre o arquivo danificado: %1").arg(arquivo));
        return false;
    }
    QString erro;
    if (!writeFindingsDrawingsFile(arquivo, findingsDrawingsOf(relatorio), &erro)) {
        // Still changed: the next save writes them.
        gravarLog(QStringLiteral("[Pivex] desenhos dos achados nao gravados: %1").arg(erro));
        return false;
    }
    // Cleared only after a successful write; both failure returns above leave it set.
    m_overlaySujo = false;
    return true;
}

bool ReportPivexView::saveObservations() {
    // No editor, no file path or no change all count as success. A note shown read-only cannot be
    // typed into, so it does not become changed by the user and its file is left alone.
    if (!m_observacoes || m_contexto.observationsFile.isEmpty() || !m_observacoesSujas) return true;
    QString erro;
    if (!writeObservationsFile(m_contexto.observationsFile, m_observacoes->toPlainText(), &erro)) {
        gravarLog(QStringLiteral("[Pivex] observacao nao gravada: %1").arg(erro));
        return false;
    }
    m_observacoesSujas = false;
    return true;
}

// Saves every part that exists and joins the results: one failure makes the whole result false,
// but does not keep the other parts from being tried.
bool ReportPivexView::saveCurrentState() {
    bool sucesso = true;
    // The findings drawings live only in the annotations file; the report
    // file is written only for images unlocked on the document.
    if (m_copia) {
        sucesso = saveFindingsDrawings(m_copia.get(), m_contexto.reportAnnotationsFile.trimmed());
        // The call stands to the left of && on purpose. Written the other way round, a failed
        // drawings save would short-circuit and the unlocked images would not be written; the
        // odontogram and the note below follow the same pattern.
        sucesso = saveUnlockedImages() && sucesso;
    }
    if (m_odontograma) sucesso = m_odontograma->saveAnnotations() && sucesso;
    // A lost note is a failed save too.
    sucesso = saveObservations() && sucesso;
    // One message covers all the parts; details of a failed drawings or note save are in the log.
    emit statusMessageRequested(sucesso ? QStringLiteral("Anotacoes salvas")
                                        : QStringLiteral("Falha ao salvar anotacoes"));
    return sucesso;
}
