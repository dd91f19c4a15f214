/*
 * Builds and shows the window around one HtmlEditorWidget and connects the editor's signals to the
 * state, status bar and optional panels. The window's close handler and the signal handlers share
 * one DocumentState: htmlChanged marks it modified, documentSaved clears it, and closeEvent reads
 * it to decide whether to ask. Opening a document first closes the window that is still open, and
 * stops there if that close is refused. The text is loaded and read back before the change handler
 * is connected, so the state knows what the unchanged text looks like. The panels, the dictation
 * object and the new-document handler come from factories and callbacks, and an empty one leaves
 * its request unconnected.
 */
#include "htmleditor/ui/GeneratedDocumentWindow.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "htmleditor/HtmlEscape.h"
#include "htmleditor/NewActionHandler.h"
#include "htmleditor/NewContextProvider.h"
#include "htmleditor/NewEditorHost.h"
#include "htmleditor/SqliteCommandRepository.h"
#include "htmleditor/TextCommandEngine.h"
#include "htmleditor/ui/HtmlEditorWidget.h"
#include "htmleditor/ui/TextCommandAdapter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace htmleditor {

namespace {

// Held by shared_ptr in the window and in the signal handlers, so both see the same flags, and it
// lives as long as one of them does.
struct DocumentState {
    // Empty until the first save of a new document; the title then shows the untitled text.
    QString path;
    // Starts true for a document without a path, so closing a new document asks even if nothing
    // was typed.
    bool modified = false;
    bool saved = false;  ///< documentSaved came since the close asked
    QString savedHtml;   ///< the document as loaded or last saved
};

// openGeneratedDocumentEditor fills in both members after construction, so closeEvent copes with
// either being null.
class GeneratedDocumentWindow : public QMainWindow {
public:
    std::shared_ptr<DocumentState> state;
    // A child of this window and its central widget, so Qt's parent ownership deletes it.
    HtmlEditorWidget* editor = nullptr;

protected:
    // Accepting or ignoring the event is what QWidget::close() returns, and
    // openGeneratedDocumentEditor relies on that result before it replaces the window.
    void closeEvent(QCloseEvent* event) override {
        // The sections tell their changes after a pause: a close right after
        // typing finds the text changed though no change was told yet.
        if (!state || (!state->modified && !(editor && editor->documentHtml() != state->savedHtml))) {
            event->accept();
            return;
        }
        CInteracaoUsuario::Mensagem m;
        m.icone = CInteracaoUsuario::Icone::Pergunta;
        m.titulo = textoIdioma(QStringLiteral("Salvar"), QStringLiteral("Save"));
        m.texto = textoIdioma(QStringLiteral("Salvar o documento?"), QStringLiteral("Save the document?"));
        m.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao | CInteracaoUsuario::Cancelar;
        m.padrao = CInteracaoUsuario::Sim;
        const int answer = mostrarMensagem(m);
        if (answer == CInteracaoUsuario::Nao) {
            event->accept();
            return;
        }
        if (answer == CInteracaoUsuario::Sim && editor) {
            // Only a save that happened lets the document go: a cancelled
            // save question or a failed write keeps the window and its text.
            state->saved = false;
            // The slot is called by name and, within one thread, runs before this call returns.
            // The documentSaved handler therefore sets the flag in time for the test below; a save
            // that reports later counts here as not saved.
            QMetaObject::invokeMethod(editor, "saveDocument");
            if (state->saved) {
                event->accept();
                return;
            }
        }
        // Reached after Cancel, after any answer other than yes or no, and after a save that did
        // not report success.
        event->ignore();
    }
};

// Returned by reference so that callers can assign it. The QPointer turns null by itself once the
// window is destroyed, so it never dangles.
QPointer<GeneratedDocumentWindow>& currentWindow() {
    static QPointer<GeneratedDocumentWindow> w;
    return w;
}

// The starting set handed to seedIfEmpty. The braces in the second text are kept literally here,
// and only the third entry names an action.
std::vector<TextCommand> seeds() {
    const auto command = [](const char* id, const char* shortcut, TextCommandType type, const char* text,
                            const char* action) {
        TextCommand c;
        c.id = id;
        c.shortcut = shortcut;
        c.type = type;
        c.outputText = text;
        c.action = action;
        return c;
    };
    return {command("1", "atm", TextCommandType::TextExpansion, "Alteracao compativel com disfuncao de ATM.", ""),
            command("2", "frat", TextCommandType::Macro, "Fratura em {regiao}, com extensao para o lado {lado}.", ""),
            command("3", "odo", TextCommandType::ToolAction, "[Odontograma aberto]", "abrir_odontograma")};
}

/// A template of the reports folder with every "[key]" replaced by its
/// value, keys in ascending order; a missing file is empty text.
QString filledTemplate(const QString& name, const QMap<QString, QString>& placeholders) {
    // The template name is appended to the fixed folder and caminhoLocal turns the whole into the
    // path that is opened.
    QFile f(configuracaoGlobal()->caminhoLocal(QStringLiteral("c:/quz/3d/laudos/") + name));
    QString text = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    // The key "nome" replaces each "[nome]", case included. A marker with no entry in the map
    // stays in the text. Every pass works on the result of the passes before it, which is why the
    // key order matters.
    for (auto it = placeholders.cbegin(); it != placeholders.cend(); ++it)
        text.replace(QStringLiteral("[%1]").arg(it.key()), escapeHtmlValue(it.value()));
    return text;
}

// Chooses the text to load. A document that has a path is returned untouched, since the header and
// footer are added only when a new document is made.
QString firstHtml(const QString& html, const QMap<QString, QString>& placeholders, bool withHeaderFooter,
                  const QString& documentPath) {
    if (!documentPath.isEmpty() || !withHeaderFooter) return html;
    // The comment markers enclose the header, the first body page and the footer in this order. A
    // blank body is replaced by an empty paragraph, so the page between its markers is not empty.
    return QStringLiteral("<!--OZ_HTML_EDITOR_V3-->\n<!--OZ_HEADER_START-->\n") +
           filledTemplate(QStringLiteral("cabecalho.docy"), placeholders) +
           QStringLiteral("\n<!--OZ_HEADER_END-->\n<!--OZ_BODY_PAGE_START:1-->\n") +
           (html.trimmed().isEmpty() ? QStringLiteral("<p></p>") : html) +
           QStringLiteral("\n<!--OZ_BODY_PAGE_END:1-->\n<!--OZ_FOOTER_START-->\n") +
           filledTemplate(QStringLiteral("rodape.docy"), placeholders) + QStringLiteral("\n<!--OZ_FOOTER_END-->");
}

// completeBaseName drops only the last suffix: "laudo.v2.docy", when modified, gives "Text Editor
// - laudo.v2 *".
void updateTitle(QMainWindow* window, const DocumentState& s) {
    const QString name = s.path.isEmpty()
                             ? textoIdioma(QStringLiteral("Documento sem titulo"), QStringLiteral("Untitled document"))
                             : QFileInfo(s.path).completeBaseName();
    // Both values go into one arg() call, so a "%1" or "%2" inside a file name is not taken for a
    // place to fill.
    window->setWindowTitle(textoIdioma(QStringLiteral("Editor de Texto - %1%2"), QStringLiteral("Text Editor - %1%2"))
                               .arg(name, s.modified ? QStringLiteral(" *") : QString()));
}

}  // namespace

QWidget* currentGeneratedDocumentWindow() {
    return currentWindow().data();
}

// The order of the steps matters: the old window goes first, then the services are set, the text
// is loaded, its baseline is taken, and only then are the change signals connected.
int openGeneratedDocumentEditor(ReportEditorWindow*, const QString& html, const QMap<QString, QString>& placeholders,
                                const PanelFactory& imagePanelFactory, bool withHeaderFooter,
                                const DictationFactory& dictationFactory, const PanelFactory& aiChatFactory,
                                const QString& documentsFolder, const std::function<void()>& newDocumentHandler,
                                const QString& documentPath) {
    if (GeneratedDocumentWindow* open = currentWindow()) {
        // close() runs closeEvent, which may show the save question; false means that the user
        // kept the window.
        if (!open->close()) return -1;
        // Delete-on-close destroys the window later, from the event loop, so the QPointer would
        // still point at the closed window here.
        currentWindow() = nullptr;
    }
    auto* window = new GeneratedDocumentWindow;
    // The window has no parent, so closing it is what frees it together with its children.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("generatedDocumentWindow"));
    window->resize(1280, 840);
    currentWindow() = window;

    auto* editor = new HtmlEditorWidget(window);
    auto* host = new NewEditorHost(editor, window, documentsFolder);
    editor->setEditorHost(host);
    if (!documentPath.isEmpty()) editor->setDocumentPath(documentPath);
    auto state = std::make_shared<DocumentState>();
    state->path = documentPath;
    // Text generated for a new document exists in no file yet, so it counts as unsaved from the
    // start.
    state->modified = documentPath.isEmpty();
    window->state = state;
    window->editor = editor;
    updateTitle(window, *state);

    // The same context and action objects go to the editor and, further down, to the command
    // engine.
    auto context = std::make_shared<NewContextProvider>(placeholders);
    auto actions = std::make_shared<NewActionHandler>();
    editor->setContextProvider(context);
    editor->setActionHandler(actions);

    const QString database = caminhoDados(QStringLiteral("Ozra.dat"));
    auto store = std::make_shared<SqliteCommandRepository>(database);
    // Seeding needs an open store, so it happens only on this branch.
    if (store->open()) {
        store->seedIfEmpty(seeds());
    } else {
        qWarning("HtmlEditor: falha ao abrir banco de auto-textos (%s). Driver QSQLITE ausente?",
                 database.toUtf8().constData());
        // The editor goes on without auto-texts; the file is left as it is.
        QTimer::singleShot(0, window, [reason = store->errorText()] {
            CInteracaoUsuario::Mensagem m;
            m.icone = CInteracaoUsuario::Icone::Aviso;
            m.titulo = textoIdioma(QStringLiteral("Auto-textos"), QStringLiteral("Auto-texts"));
            m.texto = textoIdioma(QStringLiteral("Os auto-textos nao estao disponiveis.\n%1"),
                                  QStringLiteral("Auto-texts are not available.\n%1"))
                          .arg(reason);
            mostrarMensagem(m);
        });
    }
    // The engine is created even when the store failed to open, so the editor has one in both
    // cases.
    editor->setCommandEngine(std::make_shared<TextCommandEngine>(store, actions, context));
    if (TextCommandAdapter* adapter = editor->activeCommandAdapter()) adapter->setTriggerMode(0);

    editor->setDocumentHtml(firstHtml(html, placeholders, withHeaderFooter, documentPath));
    editor->setZoom(1.0);
    // Read back from the editor instead of using the input text: later comparisons are made with
    // the editor's own output, which may be written differently from what was loaded.
    state->savedHtml = editor->documentHtml();

    // The window is the context object, so the connection ends with it and the captured pointer is
    // not used afterwards.
    QObject::connect(editor, &HtmlEditorWidget::htmlChanged, window, [window, state](const QString& html) {
        // The load's own notice comes back later with the text as loaded:
        // an opened document counts as changed only by a real change.
        if (html == state->savedHtml && !state->modified) return;
        // Once set, the flag stays until a save, even if undo brings back the loaded text.
        state->modified = true;
        updateTitle(window, *state);
        window->statusBar()->showMessage(QStringLiteral("HTML atualizado"), 1500);
    });
    // This is the confirmation closeEvent waits for. It takes over the path, which may be new, and
    // makes the current text the new baseline.
    QObject::connect(editor, &HtmlEditorWidget::documentSaved, window, [window, editor, state](const QString& path) {
        state->path = path;
        state->modified = false;
        state->saved = true;
        state->savedHtml = editor->documentHtml();
        updateTitle(window, *state);
        window->statusBar()->showMessage(
            textoIdioma(QStringLiteral("Documento salvo"), QStringLiteral("Document saved")), 2000);
    });
    // Calling an empty std::function throws, so the signal is connected only when there is a
    // handler.
    if (newDocumentHandler)
        QObject::connect(editor, &HtmlEditorWidget::newDocumentRequested, window,
                         [newDocumentHandler] { newDocumentHandler(); });
    if (imagePanelFactory) {
        // Remembers the dialog between requests. It turns null when the closed dialog is deleted,
        // and the next request then builds a new one.
        auto panel = std::make_shared<QPointer<QDialog>>();
        QObject::connect(
            editor, &HtmlEditorWidget::imagePanelRequested, window, [window, editor, panel, imagePanelFactory] {
                if (!*panel) {
                    auto* d = new QDialog(window, Qt::Window);
                    d->setAttribute(Qt::WA_DeleteOnClose);
                    d->setObjectName(QStringLiteral("generatedDocumentImagePanel"));
                    d->setWindowTitle(textoIdioma(QStringLiteral("Painel de Imagens"), QStringLiteral("Images panel")));
                    d->resize(420, 560);
                    auto* layout = new QVBoxLayout(d);
                    layout->setContentsMargins(0, 0, 0, 0);
                    layout->setSpacing(0);
                    // The factory may return null; the dialog is then shown empty.
                    if (QWidget* w = imagePanelFactory(d, editor)) layout->addWidget(w);
                    *panel = d;
                }
                (*panel)->show();
                (*panel)->raise();
                (*panel)->activateWindow();
            });
    }
    if (dictationFactory) {
        // The recognizer is made at the first request and used again for the later ones; a
        // destroyed one turns null here and is replaced.
        auto recognizer = std::make_shared<QPointer<QObject>>();
        QObject::connect(
            editor, &HtmlEditorWidget::voiceDictationRequested, window, [window, editor, recognizer, dictationFactory] {
                if (!*recognizer) {
                    QObject* r = dictationFactory(editor, editor);
                    if (!r) return;  // the next request tries again
                    // Why a dictation stopped (no key, the microphone, the
                    // connection) stays on the status line until the next word.
                    if (r->metaObject()->indexOfSignal("dictationError(QString)") >= 0)
                        QObject::connect(r, SIGNAL(dictationError(QString)), window->statusBar(),
                                         SLOT(showMessage(QString)));
                    // The recognizer is known only as a QObject, so its signals are connected by
                    // name at run time. A signal it lacks gives a warning and no compile error;
                    // dictationError is looked up beforehand because it is optional.
                    QObject::connect(r, SIGNAL(phraseRecognized(QString)), editor, SLOT(insertText(QString)));
                    QObject::connect(r, SIGNAL(partialResultChanged(QString)), editor,
                                     SLOT(updatePartialText(QString)));
                    QObject::connect(r, SIGNAL(paragraphBreakRequested()), editor, SLOT(insertParagraphBreak()));
                    QObject::connect(r, SIGNAL(listeningChanged(bool)), editor, SLOT(setVoiceDictationListening(bool)));
                    QObject::connect(r, SIGNAL(correctionReady(QString, QString)), editor,
                                     SLOT(applyDictationCorrection(QString, QString)));
                    *recognizer = r;
                }
                // Runs for the first request too, so creating the recognizer also switches it.
                QMetaObject::invokeMethod(recognizer->data(), "toggle");
            });
    }
    if (aiChatFactory) {
        // Closing a dock only hides it, so this pointer normally stays set for the life of the
        // window.
        auto dock = std::make_shared<QPointer<QDockWidget>>();
        // Used by both the request handler and the timer below. Whichever comes first creates the
        // dock, and the other finds it there.
        const auto ensureDock = [window, editor, dock, aiChatFactory] {
            if (*dock) return;
            auto* d =
                new QDockWidget(textoIdioma(QStringLiteral("Assistente IA"), QStringLiteral("AI Assistant")), window);
            d->setObjectName(QStringLiteral("generatedDocumentAiDock"));
            d->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                           QDockWidget::DockWidgetFloatable);
            d->setMinimumWidth(320);
            if (QWidget* w = aiChatFactory(d, editor)) d->setWidget(w);
            window->addDockWidget(Qt::RightDockWidgetArea, d);
            *dock = d;
        };
        // Works as a switch: a visible dock is hidden, and a hidden or closed one is shown again
        // and raised.
        QObject::connect(editor, &HtmlEditorWidget::aiChatPanelRequested, window, [dock, ensureDock] {
            ensureDock();
            (*dock)->setVisible(!(*dock)->isVisible());
            if ((*dock)->isVisible()) (*dock)->raise();
        });
        // Creates the panel at the start without waiting for a request, but only from the event
        // loop, after the window has been set up.
        QTimer::singleShot(0, window, ensureDock);
    }

    window->setCentralWidget(editor);
    window->statusBar()->showMessage(QStringLiteral("New pronta"));
    window->showMaximized();
    window->raise();
    window->activateWindow();
    // Handles waiting events before returning, so the zero timers set above can already run here,
    // with the window shown.
    QApplication::processEvents();
    return 0;
}

}  // namespace htmleditor
