// The report editor's way to a generated document: the document models of
// the data folder and the patient's own documents in a dialog, the chosen
// one filled with the attendance's values and the findings text, and the
// result handed to the document editor with its image and AI panels.

#include "reports/ui/ReportEditorWindow.h"

#include "app/ArquivoDanificado.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "htmleditor/EditorDocument.h"
#include "htmleditor/ModelosDocumento.h"
#include "htmleditor/PromptModelo.h"
#include "htmleditor/ui/DocxTemplateGalleryWidget.h"
#include "htmleditor/ui/GeneratedDocumentWindow.h"
#include "htmleditor/ui/ReportAIChatPanel.h"
#include "reports/ui/DocumentoGerado.h"
#include "reports/ui/ReportAssetsPanel.h"
#include "reports/ui/ReportCanvas.h"
#include "reports/ui/ReportFindingsPage.h"
#include "stores/CPaginaImpressao.h"
#include "voice/ArquivosLaudoFalado.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include <utility>

namespace {

/// The spoken report of the patient folder, as dictated (plain text).
QString laudoFaladoDe(const QString& pasta) {
    // With no patient folder the result is an empty string and no session path is built, so
    // callers can pass the folder unchecked.
    return pasta.isEmpty() ? QString() : carregarTextoSessaoVoz(caminhoSessaoVoz(pasta));
}

}  // namespace

// The attendance context is loaded again on each call, so the values follow the current request
// and not a snapshot from when the gallery opened. The spoken report comes from
// m_pastaPacienteDocumento, which onGerarDocumentoRequested must have set before. comDicom is
// passed straight on: the template path asks for true, the blank document for false.
QMap<QString, QString> ReportEditorWindow::placeholdersAtendimento(bool comDicom) const {
    const ReportAttendanceContext contexto = ReportAttendanceContext::load(m_pedido, reportReference());
    return placeholdersDocumento(contexto, comDicom, laudoFaladoDe(m_pastaPacienteDocumento));
}

// Replaces the current report with a new empty page, leaves read-only mode and goes straight to
// the gallery.
void ReportEditorWindow::gerarDocumentoEmBranco(const ReportEditorRequest& pedido, bool preencherComTranscricao) {
    m_somenteLeitura = false;
    auto* documento = new CPaginaImpressao();
    documento->Largura = 210;
    documento->Altura = 297;
    documento->Resolucao = 320;
    setReport(documento, pedido);
    // Must be set before the next call: the gallery handlers run inside it, and they read this
    // flag to decide whether the AI panel gets the spoken report. It serves once, since the
    // handler that uses it also clears it.
    m_preencherComTranscricao = preencherComTranscricao;
    gerarDocumentoDireto();
}

// Hands m_pivex the attendance context and the report before reloading it, because the gallery
// handlers take the findings text from it. A reload placed before the two setters would work on
// the previous attendance. Without m_pivex nothing happens.
void ReportEditorWindow::gerarDocumentoDireto() {
    if (!m_pivex) return;
    m_pivex->setAttendanceContext(contextoAtendimento());
    m_pivex->setReport(report(), m_canvas->baseFolder(), relatorioIntocavel());
    m_pivex->reloadFromContext();
    m_pivex->onWordTextOptionsToggled();
    onGerarDocumentoRequested();
}

// Runs the gallery as a dialog and leaves the rest to the onDocx handlers. A non-null
// m_dialogoModelos means a gallery is already open, so a second request, for instance from a
// document editor's callback, is dropped and does not stack another dialog.
void ReportEditorWindow::onGerarDocumentoRequested() {
    if (!m_pivex || m_dialogoModelos) return;
    m_pivex->onWordTextOptionsToggled();
    // Stored in a member because the handlers and placeholdersAtendimento read it while the dialog
    // runs; it has to be current before any choice can arrive.
    m_pastaPacienteDocumento = ReportAttendanceContext::load(m_pedido, reportReference()).patientFolder;
    // The dialog lives on the stack and owns the gallery and layout, so all of them are gone when
    // this method returns. Nothing may keep a pointer to them beyond that.
    QDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("dlgModelosDocumento"));
    dialogo.setWindowTitle(textoIdioma(QStringLiteral("Modelos de Documento"), QStringLiteral("Document Models")));
    dialogo.setMinimumSize(960, 600);
    dialogo.resize(1180, 720);
    // Centres on the window's own screen, or on the primary one if it has none. With 1180 x 720
    // the dialog's centre is (589, 359); on a free area of 1920 x 1040 at the origin, centre (959,
    // 519), the dialog moves to (370, 160).
    if (QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen())
        dialogo.move(tela->availableGeometry().center() - dialogo.rect().center());
    auto* coluna = new QVBoxLayout(&dialogo);
    auto* galeria = new DocxTemplateGalleryWidget(&dialogo);
    coluna->addWidget(galeria);
    galeria->setLibraryFolder(configuracaoGlobal() ? caminhoDados(QStringLiteral("docx-templates/")) : QString());
    // An empty patient folder must stay empty here. Joining "docs" to it would give a relative
    // path, and the gallery would look under the program's working directory.
    galeria->setDocumentsFolder(m_pastaPacienteDocumento.isEmpty()
                                    ? QString()
                                    : QDir(m_pastaPacienteDocumento).filePath(QStringLiteral("docs")));
    // Comes after both folder setters, so that the listing is read from the folders of this
    // attendance.
    galeria->reloadCurrentFolder();
    connect(galeria, &DocxTemplateGalleryWidget::templateChosen, this, &ReportEditorWindow::onDocxTemplateChosen);
    connect(galeria, &DocxTemplateGalleryWidget::documentChosen, this, &ReportEditorWindow::onDocxDocumentChosen);
    connect(galeria, &DocxTemplateGalleryWidget::modeloCriado, this, &ReportEditorWindow::onDocxModeloCriado);
    connect(galeria, &DocxTemplateGalleryWidget::blankDocumentChosen, this,
            &ReportEditorWindow::onDocxBlankDocumentChosen);
    // Lets the handlers close the dialog. The pointer is to a local object, so it is valid only
    // while executarDialogo runs and is cleared right after; that also lets the next request pass
    // the guard at the top.
    m_dialogoModelos = &dialogo;
    executarDialogo(&dialogo);
    m_dialogoModelos = nullptr;
}

// Turns a template into a filled document. Empty HTML counts as failure: the message in erro is
// shown and the method returns with the gallery still open, so another template can be chosen.
void ReportEditorWindow::onDocxTemplateChosen(QString path) {
    if (!m_pivex) return;
    const QMap<QString, QString> campos = placeholdersAtendimento(true);
    QString erro;
    const QString html = htmleditor::convertTemplateToHtml(path, m_pivex->findingsHtml(), campos, &erro);
    if (html.isEmpty()) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso, erro, QStringLiteral("Template"));
        return;
    }
    if (m_dialogoModelos) m_dialogoModelos->accept();
    // Taken only after the conversion worked. Had it been cleared earlier, a failed template would
    // cost the next choice its transcript.
    const bool preencher = std::exchange(m_preencherComTranscricao, false);
    // The template's path is used to read its prompt but is not passed as the document's own path,
    // which stays empty.
    openDocumentEditor(html, campos, m_pastaPacienteDocumento, true, QString(), htmleditor::readTemplatePrompt(path),
                       preencher ? laudoFaladoDe(m_pastaPacienteDocumento) : QString(), QString());
}

// There are three outcomes: an unreadable file warns and keeps the gallery open; a damaged one
// opens without a path; a whole one opens with its path. The placeholder map is empty in both
// openings, so no attendance values are passed for a finished document.
void ReportEditorWindow::onDocxDocumentChosen(QString path) {
    QString html, dano;
    if (!htmleditor::readDocumentFile(path, html, &dano)) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("Nao foi possivel abrir o documento selecionado."),
                                 QStringLiteral("Could not open the selected document.")),
                     textoIdioma(QStringLiteral("Documentos"), QStringLiteral("Documents")));
        return;
    }
    if (m_dialogoModelos) m_dialogoModelos->accept();
    if (!dano.isEmpty()) {
        // What could be read opens as it stands, with no file of its own and
        // no new header or footer around it: Save then asks for a name, and
        // the damaged file keeps its bytes.
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoArquivoDanificado(path, dano,
                                            textoIdioma(QStringLiteral("O que pôde ser lido foi aberto; Salvar pedirá "
                                                                       "um novo nome."),
                                                        QStringLiteral("What could be read has been opened; Save "
                                                                       "will ask for a new name."))),
                     textoIdioma(QStringLiteral("Documentos"), QStringLiteral("Documents")));
        openDocumentEditor(html, {}, m_pivex ? m_pastaPacienteDocumento : QString(), false, QString(), QString(),
                           QString(), QString());
        return;
    }
    // Here the path goes along, which ties the editor to the chosen file, and the header and
    // footer are left on.
    openDocumentEditor(html, {}, m_pivex ? m_pastaPacienteDocumento : QString(), true, path, QString(), QString(),
                       QString());
}

// Opens a model that has just been written to disk, read as UTF-8 HTML. Its path, its prompt and
// its rules file all travel to the editor's AI panel. Unlike a template, it is not converted and
// gets no placeholder values.
void ReportEditorWindow::onDocxModeloCriado(QString path, QString prompt, QString arquivoDeRegras) {
    QFile f(path);
    // Failure is judged by opening the file, not by its content: an empty file still opens as an
    // empty document. Returning here leaves both the gallery and the transcript flag as they were.
    if (!f.open(QIODevice::ReadOnly)) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("Nao foi possivel abrir o modelo recem-criado."),
                                 QStringLiteral("Could not open the newly created model.")),
                     textoIdioma(QStringLiteral("Novo modelo"), QStringLiteral("New model")));
        return;
    }
    const QString html = QString::fromUtf8(f.readAll());
    const bool preencher = std::exchange(m_preencherComTranscricao, false);
    const QString transcricao = preencher ? laudoFaladoDe(m_pastaPacienteDocumento) : QString();
    if (m_dialogoModelos) m_dialogoModelos->accept();
    openDocumentEditor(html, {}, m_pastaPacienteDocumento, true, path, prompt, transcricao, arquivoDeRegras);
}

// Starts from the findings text alone, with no template around it. m_pivex supplies that text, so
// without it the choice has no effect.
void ReportEditorWindow::onDocxBlankDocumentChosen() {
    if (!m_pivex) return;
    const QMap<QString, QString> campos = placeholdersAtendimento(false);
    const bool preencher = std::exchange(m_preencherComTranscricao, false);
    if (m_dialogoModelos) m_dialogoModelos->accept();
    openDocumentEditor(m_pivex->findingsHtml(), campos, m_pastaPacienteDocumento, true, QString(), QString(),
                       preencher ? laudoFaladoDe(m_pastaPacienteDocumento) : QString(), QString());
}

// The common last step of every gallery choice. An empty pastaPaciente is allowed: no docs folder
// is made and the spoken report is empty. An empty caminhoDocumento means the document has no file
// yet.
void ReportEditorWindow::openDocumentEditor(const QString& html, const QMap<QString, QString>& placeholders,
                                            const QString& pastaPaciente, bool comCabecalho,
                                            const QString& caminhoDocumento, const QString& regrasModelo,
                                            const QString& transcricao, const QString& arquivoRegras) {
    const QString docs = pastaPaciente.isEmpty() ? QString() : QDir(pastaPaciente).filePath(QStringLiteral("docs"));
    // Creates missing parent folders too, and succeeds when the folder already exists, so repeated
    // openings do no harm.
    if (!docs.isEmpty()) QDir().mkpath(docs);
    QMap<QString, QString> campos = placeholders;
    // The marker goes into a local copy, leaving the caller's map untouched. It is added before
    // the context text is built, so both that text and the editor receive it.
    if (!comCabecalho) campos.insert(QStringLiteral("__QUZ_SEM_CABECALHO_RODAPE"), QStringLiteral("1"));
    const QString contexto = textoContextoDocumento(campos, laudoFaladoDe(pastaPaciente));

    // The factories capture by value because the editor may call them after this method has
    // returned, when references to its parameters would dangle.
    const htmleditor::PanelFactory imagens = [pastaPaciente](QWidget* pai, QObject* editor) -> QWidget* {
        auto* painel = new ReportAssetsPanel(pai);
        painel->setTitle(textoIdioma(QStringLiteral("Painel de Imagens"), QStringLiteral("Image Panel")));
        painel->setPatientFolder(pastaPaciente);
        // Becomes null when the editor is destroyed, so a picture activated in a panel that is
        // still alive is ignored.
        QPointer<QObject> alvo(editor);
        QObject::connect(painel, &ReportAssetsPanel::assetActivated, painel, [alvo](QString arquivo) {
            // Only a file that reads as a picture goes into the document.
            if (!alvo || !QImageReader(arquivo).canRead()) return;
            // The slot is found by name at run time, so this code needs no knowledge of the
            // editor's class. Renaming insertImageFromPath or changing its QString parameter would
            // still compile, but the call would fail.
            QMetaObject::invokeMethod(alvo.data(), "insertImageFromPath", Q_ARG(QString, arquivo));
        });
        return painel;
    };
    // The order follows the fields of DadosPainelIA, not this method's parameters: the rules file
    // comes before the model's rules. These values are strings, so the compiler would not notice a
    // swap.
    const htmleditor::DadosPainelIA dadosIA{contexto, caminhoDocumento, arquivoRegras, regrasModelo, transcricao};
    const htmleditor::PanelFactory ia = [dadosIA](QWidget* pai, QObject* editor) -> QWidget* {
        return htmleditor::montarPainelIA(pai, editor, dadosIA);
    };
    // Stays empty when the request brings no dictation controller. The function is copied before
    // capture, so the factory does not depend on this window's m_pedido staying alive.
    htmleditor::DictationFactory ditado;
    if (m_pedido.createDictationController) {
        const auto criar = m_pedido.createDictationController;
        ditado = [criar](QWidget* pai, QObject* editor) { return criar(pai, editor); };
    }
    // The document editor can outlast this window. Its callback for opening the gallery again
    // checks this pointer first and does nothing once the window is gone.
    QPointer<ReportEditorWindow> eu(this);
    htmleditor::openGeneratedDocumentEditor(
        this, html, campos, imagens, comCabecalho, ditado, ia, docs,
        [eu] {
            if (eu) eu->onGerarDocumentoRequested();
        },
        caminhoDocumento);
}
