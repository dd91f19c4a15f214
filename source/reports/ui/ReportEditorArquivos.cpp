// The report editor window's document flow: opening, the title, the save
// question, the three saves, the template gallery, the patient's other
// reports, exports, printing and closing.

#include "app/ArquivoDanificado.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CPosicao.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "findings/AchadosDoCaso.h"
#include "findings/ReportAttendanceContext.h"
#include "htmleditor/ui/ReportTemplateGalleryWidget.h"
#include "platform/GravacaoSegura.h"
#include "reports/DesenharRelatorio.h"
#include "reports/ExportarRelatorio.h"
#include "reports/ImagemDesenho.h"
#include "reports/MarcadoresRelatorio.h"
#include "reports/RelatorioQUZ.h"
#include "reports/ui/ReportAssetsPanel.h"
#include "reports/ui/ReportCanvas.h"
#include "reports/ui/ReportEditorWindow.h"
#include "reports/ui/ReportFindingsPage.h"
#include "reports/ui/ReportObjectPropertiesPanel.h"
#include "reports/ui/ReportPagePanel.h"
#include "reports/ui/ReportRibbonWidget.h"
#include "stores/CPaginaImpressao.h"
#include "stores/LayoutImpressao.h"
#include "stores/TiposDesenho.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMetaObject>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Both literals are read as UTF-8 before textoIdioma gets them, so accented letters such as the
// one in "pôde" survive; a literal in another encoding would come out garbled.
QString tr2(const char* pt, const char* en) {
    return textoIdioma(QString::fromUtf8(pt), QString::fromUtf8(en));
}

// The test ignores case, so "LAUDO.REL" counts as ".rel". A name ending in ".rel.xml" also ends in
// ".xml", which is why callers that treat the two differently test the longer ending first.
bool termina(const QString& s, const char* fim) {
    return s.endsWith(QLatin1String(fim), Qt::CaseInsensitive);
}

// The path is made absolute against the current directory. Links are not followed and the file
// need not exist, so this also serves for names about to be written.
QString absoluto(const QString& caminho) {
    return QFileInfo(caminho).absoluteFilePath();
}

/// The path as this file system names it: canonical when it exists, else
/// cleaned and absolute.
QString canonico(const QString& caminho) {
    const QFileInfo f(caminho);
    // canonicalFilePath returns an empty text for a path that does not exist. Without the
    // fallback, all missing files would compare equal to one another in mesmoCaminho.
    const QString c = f.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(f.absoluteFilePath()) : c;
}

// Two spellings of one file count as the same: a link and its target when both exist, or
// "p/../q.rel" and "q.rel" when neither does. The comparison itself is case-sensitive.
bool mesmoCaminho(const QString& a, const QString& b) {
    return canonico(a) == canonico(b);
}

/// A new blank A4 page at 320 dots per inch.
CPaginaImpressao* documentoEmBranco() {
    // The caller owns the new page. Both callers pass it straight to setReport, which puts it in
    // m_documento. Its caminho is not set here, so reportReference falls back to the request's
    // path.
    auto* d = new CPaginaImpressao();
    d->Largura = 210;
    d->Altura = 297;
    d->CorFundo = 0;
    d->Resolucao = 320;
    return d;
}

}  // namespace

// Turns any reference to a report (marker, XML file, preview picture or bare name) into the
// absolute path of the file to read. An empty reference stays empty. When no candidate exists, the
// result is a name a save could use, so callers that mean to open it must check for the file
// themselves, as openReportFile does.
QString ReportEditorWindow::resolveReportFile(const QString& ref) {
    if (ref.isEmpty()) return ref;
    QStringList candidatos;
    if (termina(ref, ".rel.xml")) {
        candidatos << ref;
    } else if (termina(ref, ".rel")) {
        // A ".rel" beside a ".rel.xml" may be just the empty marker salvarNoPaciente writes, so
        // the XML is tried first. The ".rel" itself is taken when it stands alone.
        candidatos << ref + QStringLiteral(".xml") << ref;
    } else if (termina(ref, ".xml")) {
        candidatos << ref;
    } else {
        // A picture name leads to the report it previews: "laudo_01.jpg" gives the base
        // "laudo_01", then "laudo_01.rel.xml", "laudo_01.xml" and "laudo_01.rel" are tried in that
        // order.
        QString base = ref;
        if (termina(ref, ".jpg") || termina(ref, ".jpeg") || termina(ref, ".bmp")) {
            const int ponto = ref.lastIndexOf(QLatin1Char('.'));
            if (ponto > 0) base = ref.left(ponto);
        }
        candidatos << base + QStringLiteral(".rel.xml") << base + QStringLiteral(".xml")
                   << base + QStringLiteral(".rel");
    }
    // The first candidate that is a regular file wins, so the order of the list is the order of
    // preference. A folder with a matching name is passed over.
    for (const QString& c : candidatos)
        if (QFileInfo(c).isFile()) return absoluto(c);
    // Nothing was found, so the name is completed for a file yet to be written: "x.rel" becomes
    // "x.rel.xml", "x.xml" stays, and a bare "x" becomes "x.rel.xml".
    if (termina(ref, ".rel")) return absoluto(ref) + QStringLiteral(".xml");
    if (termina(ref, ".xml")) return absoluto(ref);
    return absoluto(ref) + QStringLiteral(".rel.xml");
}

// Gives the short name shown to the user, which ends in ".rel": "laudo.rel.xml", "laudo.xml" and
// "laudo" are all shown as "laudo.rel". Since ".xml" and the tail of ".rel.xml" are both four
// characters, one chop serves both.
QString ReportEditorWindow::reportDisplayFileName(const QString& caminho) {
    QString nome = QFileInfo(caminho).fileName();
    if (nome.isEmpty()) nome = caminho;
    if (termina(nome, ".rel.xml") || termina(nome, ".xml")) nome.chop(4);
    if (!termina(nome, ".rel")) nome += QStringLiteral(".rel");
    return nome;
}

// Finds a free name for an export by counting on from the report's own number. For
// "exame_03.rel.xml" the stem is "exame" and the count starts at 3, giving "exame_03_trab.jpg", or
// "exame_04_trab.jpg" when that one exists. A document without a path exports as
// "relatorio_01_trab".
QString ReportEditorWindow::exportFileName(const CPaginaImpressao* documento, const QString& pasta,
                                           const QString& extensao) {
    QString nome = QStringLiteral("relatorio");
    if (documento && !documento->caminho.isEmpty()) {
        // completeBaseName cuts just the last suffix, so "exame_03.rel.xml" leaves "exame_03.rel"
        // and the ".rel" has to be removed separately.
        nome = QFileInfo(documento->caminho).completeBaseName();
        if (termina(nome, ".rel")) nome.chop(4);
    }
    QString tronco = nome;
    int k = 1;
    // The part after the last underscore counts as a number when it is a whole positive integer.
    // "laudo_final" therefore keeps its full name and becomes "laudo_final_01_trab". An underscore
    // in first place is not split off, as that would leave no stem.
    const int sub = nome.lastIndexOf(QLatin1Char('_'));
    if (sub > 0) {
        bool ok = false;
        const int n = nome.mid(sub + 1).toInt(&ok);
        if (ok && n > 0) {
            tronco = nome.left(sub);
            k = n;
        }
    }
    if (tronco.isEmpty()) tronco = QStringLiteral("relatorio");
    const QDir dir(pasta);
    for (;; ++k) {
        // Numbers are padded to two digits and simply grow wider from 100 on. The name is free at
        // the moment of the check; nothing is created here to reserve it.
        const QString c =
            dir.filePath(QStringLiteral("%1_%2_trab.%3").arg(tronco).arg(k, 2, 10, QLatin1Char('0')).arg(extensao));
        if (!QFileInfo::exists(c)) return c;
    }
}

// Returns the path, without extension, under which the next report of this series goes into the
// patient's folder. With "laudo_02.rel.xml" as reference and the markers "laudo_01.rel" and
// "laudo_05.rel" present, the base is "laudo", the highest number is 5 and the result ends in
// "laudo_06". Gaps in the series are not filled.
QString ReportEditorWindow::patientReportBase(const QString& referencia, const QString& pastaPaciente) {
    QString base = QFileInfo(resolveReportFile(referencia)).fileName();
    if (base.isEmpty()) base = QStringLiteral("relatorio.rel");
    if (termina(base, ".rel.xml"))
        base.chop(8);
    else if (termina(base, ".xml") || termina(base, ".rel"))
        base = base.left(base.lastIndexOf(QLatin1Char('.')));
    // The old number is dropped so that a copy of "laudo_02" continues the series instead of
    // becoming "laudo_02_01". A name that was nothing but a number, such as "_07", is left empty
    // and falls back to "relatorio".
    const QRegularExpressionMatch sufixo = QRegularExpression(QStringLiteral("_(\\d+)$")).match(base);
    if (sufixo.hasMatch()) base = base.left(sufixo.capturedStart());
    if (base.isEmpty()) base = QStringLiteral("relatorio");

    const QDir dir(pastaPaciente);
    // The base comes from a file name and may hold characters such as "(" or "+", so it is escaped
    // before it becomes part of the pattern. The anchors keep "outro_laudo_09" from counting
    // towards "laudo".
    const QRegularExpression numerado(QStringLiteral("^%1_(\\d+)$").arg(QRegularExpression::escape(base)));
    qint64 maior = 0;
    // The filter matches the markers, not the ".rel.xml" files, so the highest number is taken
    // from reports whose save got as far as the marker.
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.rel")}, QDir::Files)) {
        QString nome = f.fileName();
        if (termina(nome, ".rel")) nome.chop(4);
        const QRegularExpressionMatch m = numerado.match(nome);
        // ok stays false both for a name outside the series and for a number too large for 64
        // bits, so neither can change the maximum.
        bool ok = false;
        const qint64 n = m.hasMatch() ? m.captured(1).toLongLong(&ok) : 0;
        if (ok) maior = std::max(maior, n);
    }
    // A report or preview left without its marker keeps its number: the
    // new save takes the next free one rather than replacing it.
    for (qint64 n = maior + 1;; ++n) {
        const QString nome = dir.filePath(QStringLiteral("%1_%2").arg(base).arg(n, 2, 10, QLatin1Char('0')));
        if (!QFileInfo::exists(nome + QStringLiteral(".rel")) &&
            !QFileInfo::exists(nome + QStringLiteral(".rel.xml")) && !QFileInfo::exists(nome + QStringLiteral(".jpg")))
            return nome;
    }
}

// The document's own path goes before the one in the request. A blank document has no path, and
// the request then still names the report that was open before it. That is why the saves look at
// m_semArquivoProprio and do not rely on this path alone.
QString ReportEditorWindow::reportReference() const {
    if (m_documento && !m_documento->caminho.isEmpty()) return m_documento->caminho;
    return m_pedido.reportPath;
}

// Both values go into one arg call, which fills the places in a single pass, so a file name that
// contains "%2" is shown as it is.
void ReportEditorWindow::updateWindowTitle() {
    setWindowTitle(tr2("Editor de Relatorios - %1%2", "Report Editor - %1%2")
                       .arg(reportDisplayFileName(resolveReportFile(reportReference())),
                            m_modificado ? QStringLiteral(" *") : QString()));
}

// True means the caller may go on and replace or close the document. Nothing is asked for an
// unchanged or read-only report. A failed save, or a file name dialog cancelled on the way, comes
// back as false and stops the caller, so the changes are still there.
bool ReportEditorWindow::maybeSave() {
    if (!m_modificado || m_somenteLeitura) return true;
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Pergunta;
    m.titulo = tr2("Salvar", "Save");
    m.texto = tr2("Salvar o relatorio?", "Save the report?");
    m.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao | CInteracaoUsuario::Cancelar;
    m.padrao = CInteracaoUsuario::Sim;
    const int r = mostrarMensagem(m);
    if (r == CInteracaoUsuario::Cancelar) return false;
    if (r == CInteracaoUsuario::Nao) return true;
    // Yes counts only when the changes are now on disk.
    return salvarRelatorio();
}

// Takes ownership of the document and makes it the window's current one. It also clears
// m_arquivoDanificado, m_copiaPaciente and m_modificado, so callers that need one of these set
// must do so after this call. m_somenteLeitura, by contrast, must be right beforehand, because it
// is passed on to the panels here.
void ReportEditorWindow::setReport(CPaginaImpressao* documento, const ReportEditorRequest& pedido) {
    m_arquivoDanificado.clear();
    std::unique_ptr<CPaginaImpressao> anterior;
    // The canvas was given the old document as a plain pointer. It is moved aside here instead of
    // being freed, and lives until the canvas has received the new one.
    if (m_documento.get() != documento) anterior = std::move(m_documento);
    m_pedido = pedido;
    m_documento.reset(documento);
    // Another document: no copy of it was made for the patient yet.
    m_copiaPaciente.clear();
    if (documento) {
        documento->pastaAvulsas = m_pedido.patientPath;
        // A size or resolution below 1 would leave a page that cannot be drawn. Such values become
        // those of the blank page, 210 x 297 at 320, while values of 1 or more are kept.
        if (documento->Largura < 1) documento->Largura = 210;
        if (documento->Altura < 1) documento->Altura = 297;
        if (documento->Resolucao < 1) documento->Resolucao = 320;
    }
    m_canvas->setReport(documento, m_pedido.patientPath);
    // Another document may take the freed one's address: the view must not
    // take it for the report it copied.
    if (m_pivex) m_pivex->clearPreviewFlag();
    anterior.reset();
    m_canvas->setOpenInOzraEnabled(m_pedido.parentWidget != nullptr);
    m_painelImagens->setPatientFolder(m_pedido.patientPath);
    m_painelImagens->setEnabled(!m_somenteLeitura);
    m_canvas->setReadOnly(m_somenteLeitura);
    m_painelPropriedades->setReadOnly(m_somenteLeitura);
    m_ribbon->setReadOnly(m_somenteLeitura);
    preencherSeletores();
    atualizarPaginas();
    // The thumbnails wait for the event loop, so the window can show the new report first. With
    // this window as the timer's context, the call is dropped if the window is destroyed
    // meanwhile.
    QTimer::singleShot(50, this, &ReportEditorWindow::refreshThumbnails);
    // Cleared once the panels and lists are filled, so nothing done while loading leaves the
    // report marked as changed. newReport sets the mark again afterwards.
    m_modificado = false;
    updateSelection(m_canvas->selectedObject());
    updateWindowTitle();
}

// Fills the ribbon's report lists from the current reference. It is also called to put them back
// after the user cancelled a change of report or the chosen one did not open.
void ReportEditorWindow::preencherSeletores() {
    const QString arquivo = resolveReportFile(reportReference());
    const QString nome = QFileInfo(arquivo).fileName();
    const QString pasta = m_pedido.patientPath;
    const bool noPaciente = !pasta.isEmpty() && reportBelongsToPatient(arquivo, pasta);
    // While this is set, changePatientReport returns at once, so a list that announces its new
    // selection during filling does not open a report. The rollback restores the earlier value on
    // leaving.
    const QScopedValueRollback<bool> suprimir(m_suprimirPaciente, true);
    if (noPaciente) {
        // The ribbon lists the patient's markers: name the open one by its
        // marker when it has one.
        QString marcador = arquivo;
        // "laudo_01.rel.xml" gives "laudo_01.rel", the marker salvarNoPaciente puts beside the
        // report. If there is no such file, the ribbon gets the patient's folder in its place.
        if (termina(marcador, ".rel.xml")) marcador.chop(4);
        m_ribbon->setReportLists(nome, arquivo, reportDisplayFileName(arquivo),
                                 QFileInfo(marcador).isFile() ? marcador : pasta);
    } else {
        m_ribbon->setReportLists(nome, arquivo, QString(), pasta);
    }
}

// Returns true once a document is shown, even if just part of a damaged file could be read. When
// it returns false, the open document and the flags are as they were, because nothing is assigned
// until the load has succeeded.
bool ReportEditorWindow::openReportFile(const ReportEditorRequest& pedido, bool somenteLeitura) {
    const QString caminho = resolveReportFile(pedido.reportPath);
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile()) return false;
    QString dano;
    std::unique_ptr<CPaginaImpressao> documento = carregarLayoutImpressao(caminho, &dano);
    if (!documento) return false;
    // These must be set before setReport, which hands m_somenteLeitura to the canvas, the ribbon
    // and the panels.
    m_somenteLeitura = somenteLeitura;
    m_semArquivoProprio = false;
    documento->caminho = caminho;
    ReportEditorRequest copia = pedido;
    copia.reportPath = caminho;
    setReport(documento.release(), copia);
    if (dano.isEmpty()) return true;
    // What could be read is shown, with no file of its own: a save of it
    // would replace the whole report with the part before the damage.
    m_arquivoDanificado = canonico(caminho);
    // Set after setReport, which clears m_arquivoDanificado. The flag sends Save to salvarComo,
    // and gravar refuses the damaged path should the user pick it again there.
    m_semArquivoProprio = true;
    mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                 textoArquivoDanificado(caminho, dano,
                                        somenteLeitura ? QString()
                                                       : tr2("O que pôde ser lido foi aberto; Salvar pedirá um novo "
                                                             "nome.",
                                                             "What could be read has been opened; Save will ask for "
                                                             "a new name.")),
                 tr2("Editor de Relatorios", "Report Editor"));
    return true;
}

// maybeSave comes last in the condition so that no question appears when the command is not
// allowed anyway. If the dialog is cancelled or the file does not open, the current report stays,
// still marked as changed when the user had answered No.
void ReportEditorWindow::openReport() {
    if (m_somenteLeitura || m_salvandoPaciente || !maybeSave()) return;
    CInteracaoUsuario::PedidoArquivo p;
    p.pai = this;
    p.titulo = QStringLiteral("Abrir relatorio");
    p.pasta = QFileInfo(resolveReportFile(reportReference())).absolutePath();
    p.filtros = QStringList{QStringLiteral("Relatorios (*.rel *.rel.xml *.xml)")};
    const QString arquivo = escolherArquivoUsuario(p);
    if (arquivo.isEmpty()) return;
    // Copying the request carries the patient's folder and the parent widget over to the new
    // report; the path is all that differs.
    ReportEditorRequest copia = m_pedido;
    copia.reportPath = arquivo;
    openReportFile(copia, m_somenteLeitura);
}

void ReportEditorWindow::newReport() {
    if (m_somenteLeitura || m_salvandoPaciente || !maybeSave()) return;
    setReport(documentoEmBranco(), m_pedido);
    // m_pedido still names the report that was open before, so without this flag Save would write
    // the blank page over that file. The change mark has to follow setReport, which clears it.
    m_semArquivoProprio = true;
    m_modificado = true;
    updateWindowTitle();
}

// Switches the window to the gallery page and hides the ribbon and menu. The current document
// stays loaded behind it, and the back button is offered when there is one to return to. Without a
// global configuration the gallery gets an empty folder name.
void ReportEditorWindow::showTemplateGallery(const ReportEditorRequest& pedido) {
    m_pedido = pedido;
    m_somenteLeitura = false;
    m_galeria->loadFolder(configuracaoGlobal() ? caminhoDados(QStringLiteral("Impressao/")) : QString());
    m_galeria->setBackButtonVisible(m_documento != nullptr);
    m_pilha->setCurrentWidget(m_galeria);
    m_ribbon->hide();
    menuBar()->hide();
    setWindowTitle(tr2("Editor de Relatorios - Novo Relatorio", "Report Editor - New Report"));
}

void ReportEditorWindow::mostrarEdicao() {
    m_ribbon->show();
    menuBar()->show();
    m_pilha->setCurrentWidget(m_paginaEdicao);
}

// Opens the chosen template as an editable report. The ribbon and menu are shown before the
// attempt; on failure, showTemplateGallery hides them again and reloads the gallery.
void ReportEditorWindow::onGalleryTemplateChosen(QString relPath) {
    m_ribbon->show();
    menuBar()->show();
    ReportEditorRequest copia = m_pedido;
    copia.reportPath = relPath;
    if (openReportFile(copia, false)) {
        // The shared template stays as it is: the first Save asks for a name.
        m_semArquivoProprio = true;
        updateWindowTitle();
        m_pilha->setCurrentWidget(m_paginaEdicao);
        return;
    }
    mostrarAviso(
        CInteracaoUsuario::Icone::Aviso,
        tr2("Nao foi possivel abrir o template selecionado.", "It was not possible to open the selected template."),
        tr2("Editor de Relatorios", "Report Editor"));
    showTemplateGallery(m_pedido);
}

// The blank page replaces the current document once maybeSave agrees. If the user cancels the
// question, the window still goes to the editing page, with the earlier document as it was.
void ReportEditorWindow::onGalleryBlankDocumentChosen() {
    m_ribbon->show();
    menuBar()->show();
    if (!m_somenteLeitura && maybeSave()) {
        setReport(documentoEmBranco(), m_pedido);
        m_semArquivoProprio = true;
        m_modificado = true;
        updateWindowTitle();
    }
    mostrarEdicao();
}

// The gallery put its own text in the title bar, so the report's title must be set again on the
// way back.
void ReportEditorWindow::onGalleryBackRequested() {
    mostrarEdicao();
    updateWindowTitle();
}

// Completes the document in memory just before it is written: the page count, the image previews
// and the view states of images that carry none. It runs for each write attempt that gravar lets
// through.
void ReportEditorWindow::prepararGravacao() {
    if (!m_documento) return;
    m_documento->PageCount = m_canvas->pageCount();
    const QString pasta = m_pedido.patientPath;
    for (CDesenho* d : m_documento->desenhos) {
        // An image keeps its file reference in texto. Images without a reference, and those whose
        // preview is locked, keep the preview they already have.
        if (!d || d->tipo != kDesenhoImagem) continue;
        if (!d->texto.isEmpty() && !previewTravado(d, false))
            refreshImagePreview(d, resolveAvulsasPath(d->texto, pasta));
    }
    for (CDesenho* d : m_documento->desenhos) {
        if (!d || d->tipo != kDesenhoImagem) continue;
        CPosicao lido;
        // A view state already stored in the object is left alone; a sidecar file is consulted
        // just for images without one.
        if (readEmbeddedViewState(d, &lido)) continue;
        const QString imagem = d->texto.isEmpty() ? QString() : resolveAvulsasPath(d->texto, pasta);
        // The sidecar named by the template goes first, then the one belonging to the image file.
        // With neither on disk the object is written without a view state, and a sidecar that
        // cannot be read is skipped without stopping the save.
        QString lateral = resolveAvulsasPath(templateSidecarPath(d), pasta);
        if (lateral.isEmpty() || !QFileInfo::exists(lateral)) lateral = imageSidecarPath(imagem);
        if (lateral.isEmpty() || !QFileInfo(lateral).isFile()) continue;
        CPosicao registro;
        QString erro;
        if (carregarPosicao(lateral, &registro, &erro)) writeEmbeddedViewState(d, &registro);
    }
}

// The way to disk shared by Save, Save As and the save into the patient's folder. The damaged
// file's path is compared in canonical form, so another spelling of it or a link to it is refused
// too. The document must not be null, which the callers check. erro may be null for the refusal.
bool ReportEditorWindow::gravar(const QString& caminho, QString* erro) {
    if (!m_arquivoDanificado.isEmpty() && canonico(caminho) == m_arquivoDanificado) {
        if (erro)
            *erro = tr2("o arquivo está danificado e não é gravado por cima; escolha outro nome",
                        "the file is damaged and is not written over; choose another name");
        return false;
    }
    prepararGravacao();
    return salvarRelatorioQUZ(m_documento.get(), caminho, erro);
}

// The picture is encoded in memory first, so a page that cannot be rendered or encoded leaves an
// existing preview file untouched. The JPEG quality is 90 on Qt's scale of 0 to 100.
bool ReportEditorWindow::gravarPrevia(CPaginaImpressao* documento, const QString& pastaPaciente,
                                      const QString& caminho) {
    const QImage img = renderizarPaginaImagem(documento, pastaPaciente, 96, -1, 0);
    if (img.isNull()) return false;
    QByteArray dados;
    QBuffer buffer(&dados);
    buffer.open(QIODevice::WriteOnly);
    if (!img.save(&buffer, "JPG", 90)) return false;
    return ozra::plataforma::gravarArquivoSeguro(caminho, dados);
}

void ReportEditorWindow::avisarFalha(const QString& titulo, const QString& caminho, const QString& erro) {
    mostrarAviso(CInteracaoUsuario::Icone::Critico,
                 tr2("Nao foi possivel gravar o relatorio em %1: %2", "Could not write the report to %1: %2")
                     .arg(QDir::toNativeSeparators(caminho), erro),
                 titulo);
}

// On success the document and the request both take the new path, so reportReference gives the
// same answer from either. On failure the path and the change mark stay, and the user is told.
// m_semArquivoProprio is left to the caller: salvarComo clears it.
bool ReportEditorWindow::gravarArquivoProprio(const QString& caminho) {
    QString erro;
    if (!gravar(caminho, &erro)) {
        avisarFalha(tr2("Salvar", "Save"), caminho, erro);
        return false;
    }
    m_documento->caminho = caminho;
    m_pedido.reportPath = caminho;
    m_modificado = false;
    updateWindowTitle();
    return true;
}

void ReportEditorWindow::saveReport() {
    salvarRelatorio();
}

// Returns true once the report itself is on disk; maybeSave relies on this before it lets a
// document go. A report with no file of its own, or one from outside the patient's folder, is
// never written in place but goes through salvarComo.
bool ReportEditorWindow::salvarRelatorio() {
    if (m_somenteLeitura || m_salvandoPaciente || !m_documento) return false;
    const QString caminho = resolveReportFile(reportReference());
    if (m_semArquivoProprio || relatorioCompartilhado() || caminho.isEmpty() || caminho == QLatin1String(".xml"))
        return salvarComo();
    if (!gravarArquivoProprio(caminho)) return false;
    showStatusMessage(textoIdioma(QStringLiteral("Relatorio salvo"), QStringLiteral("Report saved")));
    QString previa = caminho;
    if (termina(previa, ".xml") || termina(previa, ".rel")) previa = previa.left(previa.lastIndexOf(QLatin1Char('.')));
    previa += QStringLiteral(".jpg");
    // The preview is a convenience: the save counts without it.
    gravarPrevia(m_documento.get(), m_pedido.patientPath, previa);
    m_gravados = QStringList{caminho, previa};
    return true;
}

void ReportEditorWindow::saveReportAs() {
    salvarComo();
}

// Asks for a name, writes the report there and makes that file the report's own. False covers both
// a cancelled dialog and a failed write.
bool ReportEditorWindow::salvarComo() {
    if (m_somenteLeitura || m_salvandoPaciente || !m_documento) return false;
    CInteracaoUsuario::PedidoArquivo p;
    p.pai = this;
    p.titulo = QStringLiteral("Salvar relatorio");
    // A report that has no file of its own, or is not the patient's,
    // starts in the patient's folder, away from the template or report it
    // began from.
    p.pasta = (m_semArquivoProprio || relatorioCompartilhado()) && !m_pedido.patientPath.isEmpty()
                  ? m_pedido.patientPath
                  : QFileInfo(resolveReportFile(reportReference())).absolutePath();
    p.filtros = QStringList{QStringLiteral("Relatorios (*.rel.xml)")};
    QString nome = escolherArquivoSalvarUsuario(p);
    if (nome.isEmpty()) return false;
    // The suffix is completed so that the file ends in ".xml": "laudo.rel" becomes
    // "laudo.rel.xml", "laudo" becomes "laudo.rel.xml", and "laudo.xml" is kept as typed.
    if (termina(nome, ".rel"))
        nome += QStringLiteral(".xml");
    else if (!termina(nome, ".xml"))
        nome += QStringLiteral(".rel.xml");
    const QString caminho = resolveReportFile(nome);
    // Both values must be read before the write. gravarArquivoProprio changes the path behind
    // reportReference, and relatorioCompartilhado would then judge the new file instead of the one
    // the findings belong to. pendentes is true for a shared report with no copy in the patient's
    // folder yet.
    const QString achados = arquivoAchados();
    const bool pendentes = relatorioCompartilhado() && m_copiaPaciente.isEmpty();
    if (!gravarArquivoProprio(caminho)) return false;
    m_semArquivoProprio = false;
    m_gravados = QStringList{caminho};
    // Written into the case, the report is the patient's own from now on:
    // what was drawn for it goes beside it.
    if (!m_pedido.patientPath.isEmpty() && reportBelongsToPatient(caminho, m_pedido.patientPath) &&
        levarAchados(achados, pendentes, caminho))
        m_copiaPaciente.clear();
    return true;
}

void ReportEditorWindow::saveReportToPatient() {
    salvarNoPaciente();
}

// Writes a new numbered copy into the patient's folder on each call. For the base "laudo_06" it
// creates "laudo_06.rel.xml", the marker "laudo_06.rel" and the preview "laudo_06.jpg". The report
// must succeed; the marker, findings and preview do not change the result.
bool ReportEditorWindow::salvarNoPaciente() {
    if (m_somenteLeitura || !m_documento || m_salvandoPaciente) return false;
    if (m_pedido.patientPath.isEmpty()) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     tr2("Pasta do paciente nao definida.", "Patient folder not defined."),
                     tr2("Salvar no paciente", "Save to patient"));
        return false;
    }
    // While this is set, openReport, newReport, the saves and closeEvent turn the user away, so
    // none of them can replace the document halfway through. The rollback releases it on each way
    // out, failures included.
    const QScopedValueRollback<bool> emCurso(m_salvandoPaciente, true);
    // The pictures of a cut series beside page 1's become pages of their
    // own first; a refusal or no series leaves the document as it was.
    if (expandCortesPagination(m_documento.get(), m_canvas, m_pedido.patientPath)) atualizarPaginas();
    const QString nome = patientReportBase(reportReference(), m_pedido.patientPath);
    const QString marcador = nome + QStringLiteral(".rel");
    const QString relatorio = marcador + QStringLiteral(".xml");
    refreshThumbnails();
    // The document goes on naming the file it was opened from.
    const QString proprio = m_documento->caminho;
    const QString achados = arquivoAchados();
    const bool pendentes = relatorioCompartilhado() && m_copiaPaciente.isEmpty();
    QString erro;
    const bool ok = gravar(relatorio, &erro);
    m_documento->caminho = proprio;
    if (!ok) {
        avisarFalha(tr2("Salvar no paciente", "Save to patient"), relatorio, erro);
        return false;
    }
    // The marker follows the report, so a failed write leaves no marker pointing to nothing. It is
    // an empty file, since its name alone is what patientReportBase counts.
    if (!QFileInfo::exists(marcador)) ozra::plataforma::gravarArquivoSeguro(marcador, QByteArray());
    // The copy takes what was drawn for the report along; a shared report's
    // findings are kept beside this copy from now on.
    if (levarAchados(achados, pendentes, relatorio) && relatorioCompartilhado()) m_copiaPaciente = relatorio;
    // The copy counts as the save: closing the window now asks nothing, although the file the
    // document was opened from has not been written.
    m_modificado = false;
    updateWindowTitle();
    showStatusMessage(textoIdioma(QStringLiteral("Relatorio salvo no paciente: %1"),
                                  QStringLiteral("Report saved to the patient: %1"))
                          .arg(QFileInfo(marcador).fileName()));
    const QString previa = nome + QStringLiteral(".jpg");
    gravarPrevia(m_documento.get(), m_pedido.patientPath, previa);
    m_gravados = QStringList{relatorio, marcador, previa};
    {
        // The ribbon is to show the new marker as selected. Without the suppression, setting it
        // could reach changePatientReport and open the copy in place of the current document.
        const QScopedValueRollback<bool> suprimir(m_suprimirPaciente, true);
        const QString arquivo = resolveReportFile(reportReference());
        m_ribbon->setReportLists(QFileInfo(arquivo).fileName(), arquivo, QFileInfo(marcador).fileName(), marcador);
        m_ribbon->setPageCount(m_canvas->pageCount(), m_canvas->currentPage());
    }
    // The parent is called by method name and through the event queue, so its reload runs after
    // this save has returned. Renaming carregarFases there would break the link without a compile
    // error.
    if (m_pedido.parentWidget) QMetaObject::invokeMethod(m_pedido.parentWidget, "carregarFases", Qt::QueuedConnection);
    return true;
}

// True when the open report lies outside the patient's folder, as a template or another common
// file does. Without a patient or without a report the answer is false, since there is nothing to
// compare.
bool ReportEditorWindow::relatorioCompartilhado() const {
    const QString pasta = m_pedido.patientPath;
    const QString arquivo = reportReference();
    return !pasta.isEmpty() && !arquivo.isEmpty() && !reportBelongsToPatient(resolveReportFile(arquivo), pasta);
}

// Moves the findings file along with a saved report; antes has to be found before the save changes
// the report's path. A failure is logged and returned, and the callers then leave m_copiaPaciente
// as it was.
bool ReportEditorWindow::levarAchados(const QString& antes, bool pendentes, const QString& relatorio) {
    QString erro;
    if (carryFindingsDrawings(antes, reportAnnotationsFileFor(relatorio), pendentes, &erro)) return true;
    // The report is written; its findings stay where they were kept, and
    // the findings view goes on showing them from there.
    gravarLog(QStringLiteral("[Relatorio] achados nao levados para %1: %2").arg(relatorio, erro));
    return false;
}

void ReportEditorWindow::changePatientReport(QString patientPath) {
    if (m_suprimirPaciente || patientPath.isEmpty()) return;
    // The value may be a bare marker name or a full path. A relative one is taken from the
    // patient's folder, not from the current directory.
    QString alvo = patientPath;
    if (QFileInfo(alvo).isRelative()) alvo = QDir(m_pedido.patientPath).filePath(alvo);
    alvo = absoluto(alvo);
    const QString atual = resolveReportFile(reportReference());
    // Both sides go through resolveReportFile, so choosing the marker "laudo_01.rel" while
    // "laudo_01.rel.xml" is open does nothing and asks nothing.
    if (mesmoCaminho(resolveReportFile(alvo), atual)) return;
    if (!m_somenteLeitura && !maybeSave()) {
        // The list already shows the report the user picked. It is filled again so that it names
        // the one still open.
        preencherSeletores();
        atualizarPaginas();
        return;
    }
    ReportEditorRequest copia = m_pedido;
    copia.reportPath = alvo;
    if (!openReportFile(copia, m_somenteLeitura)) preencherSeletores();
}

// Shared by the JPG and PDF commands; the extension picks the exporter. The text in ok must hold
// "%1" for the file name. m_gravados takes the list of files on success and otherwise keeps its
// earlier content.
void ReportEditorWindow::exportar(const char* subpasta, const char* extensao, const QString& ok, const QString& falha) {
    if (!m_documento) return;
    const QString pasta = QDir(m_pedido.patientPath).filePath(QLatin1String(subpasta));
    const QString nome = exportFileName(m_documento.get(), pasta, QLatin1String(extensao));
    QStringList arquivos;
    const bool pdf = QLatin1String(extensao) == QLatin1String("pdf");
    // Without a patient folder the name would be relative: nothing is written.
    const bool gravou = !m_pedido.patientPath.isEmpty() &&
                        (pdf ? exportarPdf(m_documento.get(), m_pedido.patientPath, nome, nullptr, &arquivos)
                             : exportarJpg(m_documento.get(), m_pedido.patientPath, nome, nullptr, &arquivos));
    if (gravou) {
        m_gravados = arquivos;
        m_status->setText(ok.arg(nome));
        // The success message gives way to the normal status text after five seconds. A failure
        // message has no timer and stays until something else writes to the label.
        QTimer::singleShot(5000, this, &ReportEditorWindow::mostrarPronto);
    } else {
        m_status->setText(falha);
    }
}

void ReportEditorWindow::exportJpg() {
    exportar("Imagens", "jpg", tr2("JPG salvo em %1", "JPG saved to %1"),
             tr2("Falha ao salvar JPG", "Failed to save JPG"));
}

void ReportEditorWindow::exportPdf() {
    exportar("Documentos", "pdf", tr2("PDF salvo em %1", "PDF saved to %1"),
             tr2("Falha ao salvar PDF", "Failed to save PDF"));
}

// Works without a status message. When the export fails, m_gravados goes on listing the files of
// the last successful write.
void ReportEditorWindow::exportBmp() {
    if (!m_documento || m_pedido.patientPath.isEmpty()) return;
    const QString pasta = QDir(m_pedido.patientPath).filePath(QStringLiteral("Imagens"));
    QStringList arquivos;
    if (exportarBmp(m_documento.get(), m_pedido.patientPath,
                    exportFileName(m_documento.get(), pasta, QStringLiteral("bmp")), nullptr, &arquivos))
        m_gravados = arquivos;
}

void ReportEditorWindow::printReport() {
    if (m_documento) imprimirRelatorio(m_documento.get(), m_pedido.patientPath, this);
}

// A running save is tested before maybeSave, so the user is not asked about a document that is
// being written at that moment.
void ReportEditorWindow::closeEvent(QCloseEvent* event) {
    // A save into the patient that is still running keeps the window.
    if (m_salvandoPaciente || !maybeSave()) {
        event->ignore();
        return;
    }
    event->accept();
}
