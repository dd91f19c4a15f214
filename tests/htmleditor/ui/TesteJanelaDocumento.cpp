// The generated-document window opened as the report editor's "Generate
// document" opens it: a base folder of its own with the clinic's header
// template, the data file's auto-texts, the caller's panels, the save
// question answered by the scripted user, and a screenshot in each
// language.
#include "ApoioEditor.h"
#include "htmleditor/ui/GeneratedDocumentWindow.h"
#include "htmleditor/ui/HtmlEditorWidget.h"
#include "htmleditor/ui/HtmlTextEdit.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"
#include "support/JanelaAtiva.h"
#include "support/LimiteGravacao.h"
#include "support/RoteiroInstalado.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>

#include <optional>

using namespace htmleditor;
using namespace ozra::teste;

namespace {

/// A base folder with the reports folder's header template, and the
/// settings pointed at it while the fixture lives.
struct Clinica {
    Idioma idioma;
    RoteiroInstalado r;
    QTemporaryDir pasta;
    // The settings are global, so both folders are saved here. Member initialisers run before the
    // constructor's body, which is where the settings are changed.
    QString baseAntes = configuracaoGlobal()->pastaBase;
    QString dadosAntes = configuracaoGlobal()->pastaDados;
    explicit Clinica(const char* codigo = "en-US") : idioma(codigo) {
        configuracaoGlobal()->pastaBase = pasta.path();
        // The trailing slash is needed, as banco() joins the file name straight onto this folder.
        configuracaoGlobal()->pastaDados = pasta.path() + QStringLiteral("/dados/");
        QDir().mkpath(configuracaoGlobal()->pastaDados);
        // The header template at the place under the base folder where the window finds it.
        // [NomePaciente] is the placeholder that the fields given to abrir() fill.
        gravarArquivo(pasta.filePath(QStringLiteral("3d/laudos/cabecalho.docy")),
                      QByteArrayLiteral("<p>Clinica Sorriso - Paciente: [NomePaciente]</p>"));
    }
    // A window left open by a test is closed here, with "No" ready for its save question, so that
    // it cannot reach the next test. The settings go back last, after the short wait in which the
    // window is deleted, so that it never sees the restored folders.
    ~Clinica() {
        if (QWidget* w = currentGeneratedDocumentWindow()) {
            r.roteiro.responder(CInteracaoUsuario::Nao);
            w->close();
            QTest::qWait(20);
        }
        configuracaoGlobal()->pastaBase = baseAntes;
        configuracaoGlobal()->pastaDados = dadosAntes;
    }
    QString banco() const { return configuracaoGlobal()->pastaDados + QStringLiteral("Ozra.dat"); }
    // Opens the window as most tests need it and returns the result: 0 when it opened, -1 when a
    // window already open refused to close. No dictation factory can be given here, so the
    // dictation test calls openGeneratedDocumentEditor itself.
    int abrir(const QMap<QString, QString>& campos = {}, const QString& caminho = QString(),
              const PanelFactory& ia = {}, const PanelFactory& imagens = {}) {
        return openGeneratedDocumentEditor(nullptr, QString(), campos, imagens, true, {}, ia, pasta.path(), {},
                                           caminho);
    }
    // Null when no window is open. editor(), secao() and botao() use the result unchecked, so they
    // need an open window.
    static QMainWindow* janela() { return qobject_cast<QMainWindow*>(currentGeneratedDocumentWindow()); }
    static HtmlEditorWidget* editor() { return janela()->findChild<HtmlEditorWidget*>(); }
    // Looks inside the card on the stage only, because other cards may hold sections with the same
    // object names.
    static HtmlTextEdit* secao(const char* nome) {
        return cartaoNoPalco(*editor())->findChild<HtmlTextEdit*>(QLatin1String(nome));
    }
    // Turns an action's short name, such as "save", into the widget that shows it, trying each
    // toolbar row in turn. Tests click that widget and do not trigger the action, so the button
    // itself is exercised too.
    static QWidget* botao(const char* acao) {
        auto* a = editor()->findChild<QAction*>(QStringLiteral("action_") + QLatin1String(acao));
        for (auto* linha : editor()->findChildren<QToolBar*>())
            if (QWidget* w = linha->widgetForAction(a)) return w;
        return nullptr;
    }
};

// Reads or changes the data file with the sqlite3 program, in a process apart from the window's
// own connection. What it prints was therefore really written to the file. Columns are split by
// "|", rows by line breaks, and the outer white space is cut.
QString sqlite(const QString& arquivo, const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {arquivo, sql});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Compares the file byte by byte in effect, so even a rewrite that kept the same rows would be
// noticed.
QByteArray sha256(const QString& arquivo) {
    return QCryptographicHash::hash(lerArquivo(arquivo), QCryptographicHash::Sha256);
}

/// A recogniser with the dictation controller's six signals, counting the
/// window's toggles.
class ReconhecedorTeste : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // One step for each toggle, so a test can tell one call from two or none.
    int alternancias = 0;
    // Q_INVOKABLE lets the method be called by name through the meta-object. A Q_OBJECT class
    // defined in a .cpp file also needs the moc include at the end of that file.
    Q_INVOKABLE void toggle() { ++alternancias; }
signals:
    void phraseRecognized(const QString& text);
    void partialResultChanged(const QString& text);
    void paragraphBreakRequested();
    void listeningChanged(bool listening);
    void correctionReady(const QString& textoOriginal, const QString& textoCorrigido);
    void dictationError(const QString& mensagem);
};

}  // namespace

// One opening, checked from several sides: window state and title, the stored document, the header
// on screen and the rows put into a new data file.
TEST(JanelaDocumento, OpensMaximisedWithTheFilledHeaderOnePageAndTheSeeds) {
    Clinica c;
    // The value holds characters that mean something in HTML. They must be escaped when the header
    // is filled; otherwise "<b>" would vanish as a tag and the name would read differently.
    const QMap<QString, QString> campos{{QStringLiteral("NomePaciente"), QStringLiteral("Ana <b> & Cia")},
                                        {QStringLiteral("__QUZ_SEM_CABECALHO_RODAPE"), QStringLiteral("1")}};
    ASSERT_EQ(c.abrir(campos), 0);
    QMainWindow* j = Clinica::janela();
    ASSERT_NE(j, nullptr);
    EXPECT_TRUE(j->isMaximized());
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Text Editor - Untitled document *"));
    const QString documento = Clinica::editor()->documentHtml();
    // The document's first line is the format marker, ahead of the pages that parseDocument splits
    // off.
    EXPECT_EQ(documento.section(QLatin1Char('\n'), 0, 0), QStringLiteral("<!--OZ_HTML_EDITOR_V3-->"));
    const HtmlEditorWidget::ParsedDocument d = HtmlEditorWidget::parseDocument(documento);
    ASSERT_EQ(d.pages.size(), 1);
    QTextDocument pagina;
    // The page's HTML goes through a QTextDocument, as an empty page still has markup and only its
    // plain text is empty.
    pagina.setHtml(d.pages.first());
    EXPECT_TRUE(pagina.toPlainText().isEmpty());
    EXPECT_EQ(Clinica::secao("headerEdit")->toPlainText(), QStringLiteral("Clinica Sorriso - Paciente: Ana <b> & Cia"))
        << "the name shows as typed";
    // The header shows although the marker field was given with the value 1.
    EXPECT_TRUE(Clinica::secao("headerEdit")->isVisible());
    // A new data file gets three starting commands, one of each type: "atm" expands a text, "frat"
    // is a macro and "odo" starts a tool action. Later tests type these shortcuts and count on
    // these ids.
    EXPECT_EQ(sqlite(c.banco(), QStringLiteral("select id,shortcut,type,enabled from commands")),
              QStringLiteral("1|atm|text_expansion|1\n2|frat|macro|1\n3|odo|tool_action|1"));

    // The header's text is drawn dark on the white card.
    QTest::qWait(50);
    const QImage cabecalho = Clinica::secao("headerEdit")->grab().toImage();
    // Counts the pixels darker than a grey of 100. Correct text in a colour too light for the
    // white card would pass the text check above and fail here.
    int escuros = 0;
    for (int y = 0; y < cabecalho.height(); ++y)
        for (int x = 0; x < cabecalho.width(); ++x) escuros += qGray(cabecalho.pixel(x, y)) < 100;
    EXPECT_GT(escuros, 50);
}

// Opening again replaces the first window, whose deletion comes later. The shortcut must still
// work then, so the old window going away must not take the second one's auto-texts with it.
TEST(JanelaDocumento, F3ExpandsTheSeedAndStillDoesInASecondWindow) {
    Clinica c;
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        c.r.roteiro.responder(CInteracaoUsuario::Nao);  // the first window's question
        ASSERT_EQ(c.abrir(), 0);
        QTest::qWait(vez == 0 ? 10 : 100);  // the first window is deleted later
        HtmlTextEdit* corpo = Clinica::secao("bodyEdit");
        corpo->setFocus();
        QTest::keyClicks(corpo, QStringLiteral("atm"));
        QTest::keyClick(corpo, Qt::Key_F3);
        EXPECT_EQ(corpo->toPlainText(), QStringLiteral("Alteracao compativel com disfuncao de ATM."));
    }
}

// Opening a second window makes the first ask whether to save. Each way of not getting the
// document saved after "Yes", as well as "Cancel", must keep the first window with its text; only
// "No" lets it go unsaved.
TEST(JanelaDocumento, ClosingAChangedDocumentClosesOnlyOnceItIsSaved) {
    struct Caso {
        const char* nome;
        int resposta;
        QString arquivo;  ///< the save question's answer ("" cancels); "-" none asked
        bool fecha;
        bool discoCheio = false;  ///< writes fail part-way
    };
    const Caso casos[] = {
        {"Cancel", CInteracaoUsuario::Cancelar, QStringLiteral("-"), false},
        {"Yes, the save question cancelled", CInteracaoUsuario::Sim, QString(), false},
        {"Yes, a folder that cannot be written", CInteracaoUsuario::Sim, QStringLiteral("/proc/nao/doc.docy"), false},
        {"Yes, the disk full part-way", CInteracaoUsuario::Sim, QStringLiteral("doc.docy"), false, true},
        {"No", CInteracaoUsuario::Nao, QStringLiteral("-"), true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Clinica c;
        ASSERT_EQ(c.abrir(), 0);
        // Kept to compare with the window open afterwards, and a QPointer because the "No" case
        // deletes it.
        QPointer<QMainWindow> primeira = Clinica::janela();
        QTest::keyClicks(Clinica::secao("bodyEdit"), QStringLiteral("laudo"));
        c.r.roteiro.responder(k.resposta);
        // For the full disk the file must lie in the temporary folder, where its absence can be
        // checked. The other cases use their answer as it stands.
        const QString destino = k.discoCheio ? c.pasta.filePath(k.arquivo) : k.arquivo;
        if (k.arquivo != QLatin1String("-")) c.r.roteiro.responderArquivo(destino);
        // The limit starts just before the save and ends right after it, so that only the save
        // meets it and not what the test writes later.
        std::optional<LimiteGravacao> limite;
        if (k.discoCheio) limite.emplace(64);
        const int resultado = c.abrir();
        limite.reset();
        EXPECT_EQ(resultado, k.fecha ? 0 : -1);
        if (k.discoCheio) {
            EXPECT_FALSE(QFile::exists(destino)) << "no half-written document";
        }
        // Checked even where the save then fails: the question must have come first.
        ASSERT_FALSE(c.r.roteiro.mostradas.isEmpty());
        EXPECT_EQ(c.r.roteiro.mostradas.first().texto, QStringLiteral("Save the document?"));
        // Once the first window is closed, the two checks below no longer apply to it.
        if (k.fecha) continue;
        EXPECT_EQ(Clinica::janela(), primeira.data()) << "the first window stays";
        EXPECT_EQ(Clinica::secao("bodyEdit")->toPlainText(), QStringLiteral("laudo")) << "with its text";
    }
}

// A new document carries the star from the start and asks even when nothing was typed. An opened
// one asks only after a change, and the last case closes before the title has had time to show the
// star, so closing cannot rely on the star alone.
TEST(JanelaDocumento, ANewDocumentAsksBeforeAnyTypingAnOpenedOneOnlyAfterAChange) {
    struct Caso {
        const char* nome;
        bool aberto;  ///< a document path given
        bool altera;
        bool espera;  ///< until the change is told (the title's star)
        bool pergunta;
    };
    const Caso casos[] = {
        {"new, nothing typed", false, false, false, true},
        {"opened, unchanged a while", true, false, true, false},
        {"opened, changed", true, true, true, true},
        {"opened, closed right after typing", true, true, false, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Clinica c;
        const QString arquivo = c.pasta.filePath(QStringLiteral("docs/laudo.docy"));
        gravarArquivo(arquivo, QByteArrayLiteral("<p>x</p>"));
        ASSERT_EQ(c.abrir({}, k.aberto ? arquivo : QString()), 0);
        // The title uses the file's name without folder or ending, and has no star until something
        // changes.
        EXPECT_EQ(Clinica::janela()->windowTitle(), k.aberto ? QStringLiteral("Text Editor - laudo")
                                                             : QStringLiteral("Text Editor - Untitled document *"));
        if (k.altera) QTest::keyClicks(Clinica::secao("bodyEdit"), QStringLiteral("y"));
        if (k.espera) {
            // The sections tell their changes after a pause: a change is
            // waited for; no change, for longer than that pause.
            if (k.altera)
                EXPECT_TRUE(esperarAte([] { return Clinica::janela()->windowTitle() == "Text Editor - laudo *"; }))
                    << Clinica::janela()->windowTitle().toStdString();
            else
                rodarPor(1500);
            EXPECT_EQ(Clinica::janela()->windowTitle(),
                      k.altera ? QStringLiteral("Text Editor - laudo *") : QStringLiteral("Text Editor - laudo"));
        }
        // Closing deletes the window a little later; the pointer turns null then, which the last
        // check of the loop looks for.
        QPointer<QMainWindow> j = Clinica::janela();
        c.r.roteiro.responder(CInteracaoUsuario::Nao);
        EXPECT_TRUE(j->close());
        QTest::qWait(20);
        // No question at all for the unchanged document, and exactly one in the other cases, even
        // right after typing.
        EXPECT_EQ(c.r.roteiro.mostradas.size(), k.pergunta ? 1 : 0);
        if (k.pergunta) {
            EXPECT_EQ(c.r.roteiro.mostradas.first().texto, QStringLiteral("Save the document?"));
        }
        EXPECT_TRUE(j.isNull());
    }
}

// Two kinds of damage: bytes that are no database, and a sound database in which "commands" is a
// view and so cannot take rows. In both the window must still open, say so once, work without
// auto-texts, refuse an import and leave the file's bytes alone.
TEST(JanelaDocumento, ADamagedDataFileIsToldOnceAndLeftAsItIs) {
    struct Caso {
        const char* nome;
        const char* sql;  ///< made by sqlite3; null: random bytes
    };
    const Caso casos[] = {
        {"random bytes", nullptr},
        {"a view named commands", "CREATE TABLE t (a TEXT); CREATE VIEW commands AS SELECT a FROM t;"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Clinica c;
        if (k.sql) {
            sqlite(c.banco(), QString::fromLatin1(k.sql));
        } else {
            QByteArray lixo;
            // A fixed formula in place of a random generator, so each run sees the same bytes. The
            // first is 13, and not the "S" that begins an SQLite file.
            for (int i = 0; i < 3000; ++i) lixo.append(char((i * 7919 + 13) % 251));
            gravarArquivo(c.banco(), lixo);
        }
        const QByteArray antes = sha256(c.banco());
        // Set up before the window opens, so that the logged warning is expected and can be
        // counted.
        AvisoEsperado aviso(QStringLiteral("falha ao abrir banco de auto-textos"));
        ASSERT_EQ(c.abrir(), 0);
        QTest::qWait(50);
        EXPECT_EQ(aviso.vezes(), 1);
        ASSERT_EQ(c.r.roteiro.mostradas.size(), 1);
        EXPECT_TRUE(c.r.roteiro.mostradas.first().texto.startsWith(QLatin1String("Auto-texts are not available.\n")));
        // The fixed line with its line break has 30 characters, so more than 31 means that a
        // reason follows it.
        EXPECT_GT(c.r.roteiro.mostradas.first().texto.size(), 31) << "with SQLite's reason";
        HtmlTextEdit* corpo = Clinica::secao("bodyEdit");
        QTest::keyClicks(corpo, QStringLiteral("atm"));
        QTest::keyClick(corpo, Qt::Key_F3);
        // F3 finds no command and must leave the typed word as it was.
        EXPECT_EQ(corpo->toPlainText(), QStringLiteral("atm")) << "no auto-text";

        const QString json = c.pasta.filePath(QStringLiteral("autotextos.json"));
        gravarArquivo(json, QByteArrayLiteral(R"({"AutoTextEntries":[{"Name":"novo","Value":"x"}]})"));
        // The import still asks for a file, and only then says that the data file could not be
        // opened. The file given is a valid one, so the refusal can come only from the database.
        c.r.roteiro.responderArquivo(json);
        QTest::mouseClick(Clinica::botao("import"), Qt::LeftButton);
        ASSERT_EQ(c.r.roteiro.mostradas.size(), 2);
        EXPECT_EQ(c.r.roteiro.mostradas[1].texto,
                  QStringLiteral("Could not import the auto-texts.\nNao foi possivel abrir o banco de auto-textos."));
        EXPECT_EQ(sha256(c.banco()), antes) << "never deleted, recreated or written";
    }
}

// The caller's two factories are used differently: the assistant's dock is there when the window
// opens and its button hides and shows it, while the image panel is built at each click and
// deleted when closed.
TEST(JanelaDocumento, TheAssistantDockAndTheImagePanelOpenBesideTheDocument) {
    Clinica c;
    // The label is made as a child of the parent handed in, which then owns it.
    const PanelFactory ia = [](QWidget* pai, QObject*) { return new QLabel(QStringLiteral("assistente"), pai); };
    int paineis = 0;
    const PanelFactory imagens = [&](QWidget* pai, QObject* editor) {
        ++paineis;
        // The factory must receive the editor of this window, since that is what a panel would act
        // on.
        EXPECT_EQ(editor, Clinica::editor());
        return new QLabel(QStringLiteral("imagens"), pai);
    };
    ASSERT_EQ(c.abrir({}, QString(), ia, imagens), 0);
    QTest::qWait(20);
    auto* doca = Clinica::janela()->findChild<QDockWidget*>(QStringLiteral("generatedDocumentAiDock"));
    ASSERT_NE(doca, nullptr) << "open from the start";
    EXPECT_TRUE(doca->isVisible());
    EXPECT_EQ(doca->windowTitle(), QStringLiteral("AI Assistant"));
    QTest::mouseClick(Clinica::botao("chat"), Qt::LeftButton);
    EXPECT_FALSE(doca->isVisible());
    QTest::mouseClick(Clinica::botao("chat"), Qt::LeftButton);
    EXPECT_TRUE(doca->isVisible());

    QTest::mouseClick(Clinica::botao("image_panel"), Qt::LeftButton);
    // Held by a QPointer so that the deletion after close() can be seen without touching the
    // object.
    QPointer<QDialog> painel = Clinica::janela()->findChild<QDialog*>(QStringLiteral("generatedDocumentImagePanel"));
    ASSERT_FALSE(painel.isNull());
    EXPECT_EQ(painel->windowTitle(), QStringLiteral("Images panel"));
    EXPECT_EQ(painel->size(), QSize(420, 560));
    painel->close();
    QTest::qWait(20);
    EXPECT_TRUE(painel.isNull()) << "closing deletes it";
    QTest::mouseClick(Clinica::botao("image_panel"), Qt::LeftButton);
    EXPECT_NE(Clinica::janela()->findChild<QDialog*>(QStringLiteral("generatedDocumentImagePanel")), nullptr);
    // The second click could not bring back the deleted panel, so the factory was called once
    // more.
    EXPECT_EQ(paineis, 2) << "built again";
}

// Besides writing the pictures, this checks that the title's first part follows the language set
// by the fixture.
TEST(JanelaDocumento, ScreenshotsInBothLanguages) {
    for (const char* idioma : {"pt-BR", "en-US"}) {
        Clinica c(idioma);
        ASSERT_EQ(c.abrir({{QStringLiteral("NomePaciente"), QStringLiteral("Ana Souza")}}), 0);
        QTest::keyClicks(Clinica::secao("bodyEdit"), QStringLiteral("Laudo gerado"));
        QTest::qWait(100);
        const QImage q = Clinica::janela()->grab().toImage();
        EXPECT_TRUE(q.save(pastaScreenshots() + QStringLiteral("/janela-documento-%1.png").arg(idioma)));
        EXPECT_TRUE(Clinica::janela()->windowTitle().startsWith(
            QLatin1String(QByteArray(idioma) == "pt-BR" ? "Editor de Texto - " : "Text Editor - ")));
    }
}

// Opens with a text and the patient's folder, saves by the shortcut and then closes. It shows that
// saving updates the title, drops the star and ends the need to ask.
TEST(JanelaDocumento, CtrlSSavesIntoThePatientsDocumentsAndClosingThenAsksNothing) {
    Clinica c;
    const QString docs = c.pasta.filePath(QStringLiteral("paciente/docs"));
    QDir().mkpath(docs);
    ASSERT_EQ(
        openGeneratedDocumentEditor(nullptr, QStringLiteral("<p>Laudo</p>"), {}, {}, true, {}, {}, docs, {}, QString()),
        0);
    QPointer<QMainWindow> j = Clinica::janela();
    const QString arquivo = docs + QStringLiteral("/laudo.docy");
    // The answer is put ready before the key press, because the file question comes up while the
    // key is being handled.
    c.r.roteiro.responderArquivo(arquivo);
    ASSERT_TRUE(pressionarNoFoco(j, Qt::Key_S, Qt::ControlModifier));
    // Waits for the file and does not look at once, so the save may take a few turns of the event
    // loop.
    ASSERT_TRUE(esperarAte([&] { return QFile::exists(arquivo); }));
    ASSERT_EQ(c.r.roteiro.arquivosSalvarPedidos.size(), 1);
    // The folder offered must lie in the patient's documents. A prefix is compared, as the
    // proposal may carry a file name after the folder.
    EXPECT_TRUE(c.r.roteiro.arquivosSalvarPedidos.first().pasta.startsWith(docs))
        << c.r.roteiro.arquivosSalvarPedidos.first().pasta.toStdString();
    EXPECT_TRUE(lerArquivo(arquivo).contains("Laudo"));
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Text Editor - laudo"));
    EXPECT_TRUE(j->close());
    QTest::qWait(20);
    EXPECT_TRUE(c.r.roteiro.mostradas.isEmpty()) << "nothing asked";
    EXPECT_TRUE(j.isNull());
}

// Follows one picture from the file dialog to the saved tag. Each step needs the one before it:
// the picture is found by its place in the text, selected by a click, and only then has handles to
// drag.
TEST(JanelaDocumento, AnImageFromTheToolbarIsSelectedResizedByItsHandleAndSavedAtItsNewSize) {
    Clinica c;
    const QString docs = c.pasta.filePath(QStringLiteral("paciente/docs"));
    QDir().mkpath(docs);
    const QString png = gravarPng(c.pasta.filePath(QStringLiteral("foto.png")), QSize(100, 50));
    ASSERT_EQ(openGeneratedDocumentEditor(nullptr, QString(), {}, {}, true, {}, {}, docs, {}, QString()), 0);
    HtmlTextEdit* corpo = Clinica::secao("bodyEdit");
    // Puts the caret into the body, so that the toolbar's picture goes there and not into another
    // section.
    QTest::mouseClick(corpo->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    c.r.roteiro.responderArquivo(png);
    QTest::mouseClick(Clinica::botao("image"), Qt::LeftButton);
    ASSERT_EQ(c.r.roteiro.arquivosPedidos.size(), 1);
    EXPECT_EQ(c.r.roteiro.arquivosPedidos[0].titulo, QStringLiteral("Select image"));
    int posicao = -1;
    // A picture takes one character place in a text document, so each place is tried until imageAt
    // answers for one.
    for (int p = 0; p < corpo->document()->characterCount() && posicao < 0; ++p)
        if (corpo->imageAt(p)) posicao = p;
    ASSERT_GE(posicao, 0) << "the chosen picture is in the body";
    // Pending layout work is done first; otherwise the rectangle could be that of the page before
    // the picture was placed.
    QCoreApplication::processEvents();
    const QRect r = corpo->imageRect(posicao);
    ASSERT_EQ(r.size(), QSize(100, 50));

    QTest::mouseClick(corpo->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    ASSERT_EQ(corpo->selectedImage(), posicao);
    // 4 is the number of the handle at the bottom right corner, the one dragged below.
    EXPECT_EQ(corpo->handleAt(r.bottomRight()), 4);
    QTest::qWait(50);
    ASSERT_TRUE(Clinica::janela()->grab().save(pastaScreenshots() + QStringLiteral("/janela-imagem-selecionada.png")));
    const QImage vista = corpo->viewport()->grab().toImage();
    int azuis = 0;
    // Looks along the picture's top edge, 5 pixels in from each end, so 90 pixels of the 100. The
    // outline is dashed, so only more than 20 of them need to be blue.
    for (int x = r.left() + 5; x <= r.right() - 5; ++x)
        azuis += QColor(vista.pixel(x, r.top())) == QColor(0x33, 0x66, 0xFF);
    EXPECT_GT(azuis, 20) << "the dashed outline on the page";
    arrastar(corpo->viewport(), r.bottomRight(), r.bottomRight() + QPoint(30, 2));
    // Dragging by (30, 2) gives 130 x 65 and not 130 x 52: the width follows the mouse and the
    // height keeps the proportion, 130 x 50 / 100 = 65.
    EXPECT_EQ(corpo->imageRect(posicao).size(), QSize(130, 65));

    const QString arquivo = docs + QStringLiteral("/laudo.docy");
    c.r.roteiro.responderArquivo(arquivo);
    QTest::mouseClick(Clinica::botao("save"), Qt::LeftButton);
    ASSERT_EQ(c.r.roteiro.arquivosSalvarPedidos.size(), 1);
    EXPECT_EQ(c.r.roteiro.arquivosSalvarPedidos[0].titulo, QStringLiteral("Save Document"));
    // With no name yet, the question offers "documento.docy" in the patient's folder.
    EXPECT_EQ(c.r.roteiro.arquivosSalvarPedidos[0].pasta, QDir(docs).filePath(QStringLiteral("documento.docy")));
    const QByteArray bytes = lerArquivo(arquivo);
    const QRegularExpression img(QStringLiteral("<img[^>]*foto\\.png[^>]*>"));
    const QString tag = img.match(QString::fromUtf8(bytes)).captured(0);
    // The new size must be in the tag itself, so that the picture opens at that size again.
    EXPECT_TRUE(tag.contains(QLatin1String("width=\"130\"")) && tag.contains(QLatin1String("height=\"65\"")))
        << tag.toStdString();
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << "no byte-order mark";
    EXPECT_GT(bytes.count("\r\n"), 3);
    // If each line feed belongs to a CR LF pair, the two counts are equal; a single bare line feed
    // would make the first one larger.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << "every line ends in CR LF";
}

// The link question is asked twice: first over plain text, where it must offer nothing, then with
// the caret inside the link just made, where it must offer that link's address.
TEST(JanelaDocumento, TheLinkQuestionOffersTheLinkUnderTheCaret) {
    Clinica c;
    ASSERT_EQ(c.abrir(), 0);
    HtmlTextEdit* corpo = Clinica::secao("bodyEdit");
    QTest::mouseClick(corpo->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QTest::keyClicks(corpo, QStringLiteral("site"));
    corpo->selectAll();
    c.r.roteiro.responderTexto(true, QStringLiteral("https://clinica.example/"));
    QTest::mouseClick(Clinica::botao("link"), Qt::LeftButton);
    QTextCursor meio(corpo->document());
    // Position 2 lies in the middle of "site", with nothing selected, so the address has to come
    // from the character format at the caret.
    meio.setPosition(2);
    corpo->setTextCursor(meio);
    ASSERT_EQ(corpo->selectionState().linkHref, QStringLiteral("https://clinica.example/"));
    // The false stands for a cancelled question. The empty text that comes with it must not be
    // taken as a wish to remove the link.
    c.r.roteiro.responderTexto(false, QString());
    QTest::mouseClick(Clinica::botao("link"), Qt::LeftButton);
    ASSERT_EQ(c.r.roteiro.textosPedidos.size(), 2);
    EXPECT_EQ(c.r.roteiro.textosPedidos[0].titulo, QStringLiteral("Insert link"));
    EXPECT_EQ(c.r.roteiro.textosPedidos[0].rotulo, QStringLiteral("URL:"));
    EXPECT_TRUE(c.r.roteiro.textosPedidos[0].proposto.isEmpty()) << "no link yet";
    EXPECT_EQ(c.r.roteiro.textosPedidos[1].proposto, QStringLiteral("https://clinica.example/"));
    EXPECT_EQ(corpo->selectionState().linkHref, QStringLiteral("https://clinica.example/")) << "cancelled: kept";
}

// With no fields given, the macro "frat" falls back on its sample words. "odo" leaves a note in
// the text and tells of its action in a message.
TEST(JanelaDocumento, WithoutPlaceholdersTheMacroTakesTheSamplesAndTheToolActionIsTold) {
    Clinica c;
    ASSERT_EQ(c.abrir(), 0);
    HtmlTextEdit* corpo = Clinica::secao("bodyEdit");
    corpo->setFocus();
    QTest::keyClicks(corpo, QStringLiteral("frat"));
    QTest::keyClick(corpo, Qt::Key_F3);
    EXPECT_EQ(corpo->toPlainText(), QStringLiteral("Fratura em Mandibula, com extensao para o lado Esquerdo."));
    // The leading space parts "odo" from the sentence before it, so that F3 sees it as a word of
    // its own.
    QTest::keyClicks(corpo, QStringLiteral(" odo"));
    QTest::keyClick(corpo, Qt::Key_F3);
    EXPECT_TRUE(corpo->toPlainText().endsWith(QLatin1String(" [Odontograma aberto]")));
    ASSERT_EQ(c.r.roteiro.mostradas.size(), 1);
    EXPECT_EQ(c.r.roteiro.mostradas[0].titulo, QStringLiteral("Acao externa"));
    EXPECT_EQ(c.r.roteiro.mostradas[0].texto, QStringLiteral("Acao 'abrir_odontograma' disparada pelo atalho 'odo'."));
}

// QMap runs through its keys in ascending order and each value is put into the text that the
// earlier ones left. "NomePaciente" puts in "[Zeta]", and the later key Zeta then fills it; "Alfa"
// has already had its turn when "[Alfa]" arrives, so that one stays. "_" sorts after "N", so the
// marker's value is filled in too.
TEST(JanelaDocumento, TheHeaderIsFilledKeyByKeyInAscendingOrder) {
    struct Caso {
        const char* nome;
        QMap<QString, QString> campos;
        const char* esperado;
    };
    const Caso casos[] = {
        {"a value naming a later key is filled again",
         {{QStringLiteral("NomePaciente"), QStringLiteral("[Zeta]")}, {QStringLiteral("Zeta"), QStringLiteral("z")}},
         "Clinica Sorriso - Paciente: z"},
        {"a value naming an earlier key stays as written",
         {{QStringLiteral("NomePaciente"), QStringLiteral("[Alfa]")}, {QStringLiteral("Alfa"), QStringLiteral("a")}},
         "Clinica Sorriso - Paciente: [Alfa]"},
        {"no value: the name stays", {}, "Clinica Sorriso - Paciente: [NomePaciente]"},
        {"the marker without header and footer is carried like any value",
         {{QStringLiteral("NomePaciente"), QStringLiteral("[__QUZ_SEM_CABECALHO_RODAPE]")},
          {QStringLiteral("__QUZ_SEM_CABECALHO_RODAPE"), QStringLiteral("1")}},
         "Clinica Sorriso - Paciente: 1"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // A new fixture for each case: its destructor closes the window, so the next opening meets
        // no older one that would ask.
        Clinica c;
        ASSERT_EQ(c.abrir(k.campos), 0);
        EXPECT_EQ(Clinica::secao("headerEdit")->toPlainText(), QString::fromUtf8(k.esperado));
    }
}

// The steps run one after another on the same data file, so each count builds on the last: 3
// seeds, 4 after "novo", 5 after "lin". The three refused files leave it at 5.
TEST(JanelaDocumento, TheToolbarsImportMergesAFileIntoTheDataFile) {
    Clinica c;
    ASSERT_EQ(c.abrir(), 0);
    // The seed 'atm' made a macro, as a user may have changed it.
    sqlite(c.banco(), QStringLiteral("update commands set type = 'macro' where shortcut = 'atm'"));
    // Builds the message expected from its six counts, in the order in which the message shows
    // them.
    const auto resumo = [](int lidas, int unicos, int inseridos, int atualizados, int iguais, int duplicados) {
        return QStringLiteral(
                   "Auto-texts imported successfully.\n\nEntries read: %1\nUnique shortcuts: %2\n"
                   "Inserted: %3\nUpdated: %4\nUnchanged: %5\nDuplicates in file: %6")
            .arg(lidas)
            .arg(unicos)
            .arg(inseridos)
            .arg(atualizados)
            .arg(iguais)
            .arg(duplicados);
    };
    const QString formato = QStringLiteral("O arquivo selecionado nao esta no formato AutoTextEntries esperado.");
    struct Passo {
        const char* nome;
        QByteArray arquivo;
        QString mensagem;
        // Run after each import, so the step is judged by what is stored as well as by the
        // message.
        const char* consulta;  ///< what sqlite3 then shows
        const char* linhas;
    };
    // "atm" comes twice and the later value wins: three entries read, two shortcuts, one
    // duplicate. Both shortcuts exist as seeds, so both are updated and keep their ids 1 and 3,
    // and the macro made above turns back into a text expansion.
    const QByteArray duasAtm = R"({"AutoTextEntries":[{"Name":"atm","Value":"um"},{"Name":"odo","Value":"dente"},)"
                               R"({"Name":"atm","Value":"dois"}]})";
    // A malformed entry refuses the whole file: "b1" is good but is not stored. With raw line
    // breaks the value is taken as written: the stored 0A is the line break itself, and 5C74 is
    // the backslash and the t, not turned into a tab. Bytes such as \xED and \xE0, which are not
    // valid UTF-8 here, are read as Windows-1252 and stored as "í" and "à".
    const Passo passos[] = {
        {"atm twice and odo", duasAtm, resumo(3, 2, 0, 2, 0, 1),
         "select id, type, outputText, tags from commands where shortcut in ('atm', 'odo') order by id",
         "1|text_expansion|dois|atext\n3|text_expansion|dente|atext"},
        {"the same file again", duasAtm, resumo(3, 2, 0, 0, 2, 1), "select count(*) from commands", "3"},
        {"an empty name is read only",
         R"({"AutoTextEntries":[{"Name":"","Value":"nada"},{"Name":"novo","Value":"Texto novo."}]})",
         resumo(2, 1, 1, 0, 0, 0), "select count(*), sum(outputText = 'nada') from commands", "4|0"},
        {"raw line breaks, taken verbatim",
         "{\"AutoTextEntries\":[\n{\"Name\":\"lin\",\"Value\":\"linha 1\nlinha\\t2\"}\n]}", resumo(1, 1, 1, 0, 0, 0),
         "select hex(outputText) from commands where shortcut = 'lin'", "6C696E686120310A6C696E68615C7432"},
        {"one malformed entry among good ones",
         "{\"AutoTextEntries\":[{\"Name\":\"b1\",\"Value\":\"x\ny\"},{\"Name\":\"b2\" \"Value\":\"z\"}]}", formato,
         "select count(*) from commands", "5"},
        {"an array root", R"([{"Name":"c1","Value":"x"}])", formato, "select count(*) from commands", "5"},
        {"an empty array", R"({"AutoTextEntries":[]})", formato, "select count(*) from commands", "5"},
        {"Windows-1252 accents",
         "{\"AutoTextEntries\":[{\"Name\":\"mand\xED"
         "bula\",\"Value\":\"\xE0 esquerda\"}]}",
         resumo(1, 1, 1, 0, 0, 0), "select shortcut, outputText, tags from commands where shortcut like 'mand%'",
         "mandíbula|à esquerda|atext"},
    };
    const QString json = c.pasta.filePath(QStringLiteral("autotextos.json"));
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        gravarArquivo(json, p.arquivo);
        // The recorded questions and messages are cleared so that the sizes of 1 below count this
        // step alone.
        c.r.roteiro.mostradas.clear();
        c.r.roteiro.arquivosPedidos.clear();
        c.r.roteiro.responderArquivo(json);
        QTest::mouseClick(Clinica::botao("import"), Qt::LeftButton);
        ASSERT_EQ(c.r.roteiro.arquivosPedidos.size(), 1);
        EXPECT_EQ(c.r.roteiro.arquivosPedidos[0].titulo, QStringLiteral("Importar auto-textos"));
        ASSERT_EQ(c.r.roteiro.mostradas.size(), 1);
        EXPECT_EQ(c.r.roteiro.mostradas[0].titulo, QStringLiteral("Import auto-texts"));
        EXPECT_EQ(c.r.roteiro.mostradas[0].texto, p.mensagem);
        // Read through the sqlite3 program while the window is still open, so the import must
        // already be committed.
        EXPECT_EQ(sqlite(c.banco(), QString::fromLatin1(p.consulta)), QString::fromUtf8(p.linhas));
    }
    // What was imported expands at once.
    HtmlTextEdit* corpo = Clinica::secao("bodyEdit");
    corpo->setFocus();
    QTest::keyClicks(corpo, QStringLiteral("novo"));
    // The command came in after the window had opened, so the window must look it up afresh and
    // not use a list read at the start.
    QTest::keyClick(corpo, Qt::Key_F3);
    EXPECT_EQ(corpo->toPlainText(), QStringLiteral("Texto novo."));
    // A cancelled file question ends the flow without a word.
    c.r.roteiro.mostradas.clear();
    // A path of spaces alone is treated as no choice.
    c.r.roteiro.responderArquivo(QStringLiteral("  "));
    QTest::mouseClick(Clinica::botao("import"), Qt::LeftButton);
    EXPECT_TRUE(c.r.roteiro.mostradas.isEmpty());
}

// The file updates "atm" first and then has to insert "odo", which fails. That order matters: a
// change has already been made when the error comes, so only a rollback can restore the rows.
TEST(JanelaDocumento, AnImportThatFailsPartWayLeavesTheDataFileAsItWas) {
    Clinica c;
    ASSERT_EQ(c.abrir(), 0);
    // The id the import of 'odo' will want, held by a row of another shortcut.
    const QString idOdo = QStringLiteral("atext:") + QCryptographicHash::hash("odo", QCryptographicHash::Sha1).toHex();
    // With the seed "odo" deleted, the import must insert a row, and the id it derives from the
    // shortcut is already held by "outro". The clash of ids is what makes the import fail.
    sqlite(c.banco(), QStringLiteral("delete from commands where shortcut = 'odo'; insert into commands values ('%1', "
                                     "'', 'outro', 'text_expansion', 'x', '', '', 1);")
                          .arg(idOdo));
    // All columns of all rows, in a fixed order, so that the two texts can be compared directly.
    const QString antes = sqlite(c.banco(), QStringLiteral("select * from commands order by id"));
    const QString json = c.pasta.filePath(QStringLiteral("autotextos.json"));
    gravarArquivo(json, R"({"AutoTextEntries":[{"Name":"atm","Value":"mudado"},{"Name":"odo","Value":"y"}]})");
    c.r.roteiro.responderArquivo(json);
    QTest::mouseClick(Clinica::botao("import"), Qt::LeftButton);
    ASSERT_EQ(c.r.roteiro.mostradas.size(), 1);
    EXPECT_TRUE(c.r.roteiro.mostradas[0].texto.startsWith(QLatin1String("Could not import the auto-texts.\n")));
    // The fixed first line has 33 characters with its line break, so more than 34 means that a
    // reason follows.
    EXPECT_GT(c.r.roteiro.mostradas[0].texto.size(), 34) << "with SQLite's reason";
    EXPECT_EQ(sqlite(c.banco(), QStringLiteral("select * from commands order by id")), antes)
        << "the 'atm' updated before the failure is rolled back";
}

// An editor without the document window keeps its auto-texts in memory. The import button must
// then explain itself and stop before it asks for a file.
TEST(JanelaDocumento, ABareEditorsInMemoryStoreTakesNoImport) {
    aplicacao();
    RoteiroInstalado r;
    // Showing a bare top-level widget can make Qt's platform plugin log this message, so it is
    // declared as expected.
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    HtmlEditorWidget editor;
    editor.resize(1000, 800);
    editor.show();
    QTest::qWait(20);
    QAction* a = editor.findChild<QAction*>(QStringLiteral("action_import"));
    ASSERT_NE(a, nullptr);
    QWidget* botao = nullptr;
    // The same search as in Clinica::botao, written out because that one starts from the document
    // window and there is none here.
    for (auto* linha : editor.findChildren<QToolBar*>())
        if (QWidget* w = linha->widgetForAction(a)) botao = w;
    ASSERT_NE(botao, nullptr);
    QTest::mouseClick(botao, Qt::LeftButton);
    ASSERT_EQ(r.roteiro.mostradas.size(), 1);
    EXPECT_EQ(r.roteiro.mostradas[0].texto,
              QStringLiteral("Import is only available when the auto-texts SQLite database is active."));
    EXPECT_TRUE(r.roteiro.arquivosPedidos.isEmpty()) << "no file dialog";
}

// Sends the recogniser's signals by hand and follows one text through hypothesis, phrase,
// correction and paragraph break. It also covers a factory that has nothing to offer at first.
TEST(JanelaDocumento, DictationFromTheMicButtonLandsInTheBody) {
    Clinica c;
    int pedidos = 0;
    QPointer<ReconhecedorTeste> reconhecedor;
    // Called when the mic is clicked and not when the window opens; the count of calls shows when
    // the window asks for a recogniser again.
    const DictationFactory fabrica = [&](QWidget* pai, QObject* editor) -> QObject* {
        ++pedidos;
        EXPECT_EQ(editor, Clinica::editor());
        if (pedidos == 1) return nullptr;  // not available the first time
        // The parent handed in owns the recogniser, so the test holds it only by a QPointer.
        reconhecedor = new ReconhecedorTeste(pai);
        return reconhecedor.data();
    };
    ASSERT_EQ(openGeneratedDocumentEditor(nullptr, QString(), {}, {}, true, fabrica, {}, c.pasta.path(), {}, QString()),
              0);
    QTest::mouseClick(Clinica::botao("mic"), Qt::LeftButton);
    EXPECT_EQ(pedidos, 1);
    EXPECT_TRUE(reconhecedor.isNull()) << "a null recogniser does nothing";
    QTest::mouseClick(Clinica::botao("mic"), Qt::LeftButton);
    ASSERT_FALSE(reconhecedor.isNull()) << "the next click tries again";
    // The click that makes the recogniser also toggles it, so a single click starts the dictation.
    EXPECT_EQ(reconhecedor->alternancias, 1);
    QTest::mouseClick(Clinica::botao("mic"), Qt::LeftButton);
    EXPECT_EQ(pedidos, 2) << "the recogniser is kept";
    EXPECT_EQ(reconhecedor->alternancias, 2) << "each click toggles it";

    HtmlTextEdit* corpo = Clinica::secao("bodyEdit");
    emit reconhecedor->listeningChanged(true);
    // The button's checked state follows the recogniser's own signal, so it shows whether it is
    // listening and not merely that it was clicked.
    EXPECT_TRUE(Clinica::editor()->findChild<QAction*>(QStringLiteral("action_mic"))->isChecked());
    emit reconhecedor->partialResultChanged(QStringLiteral("lesao"));
    EXPECT_EQ(corpo->toPlainText(), QStringLiteral("lesao"));
    emit reconhecedor->partialResultChanged(QStringLiteral("lesao peri"));
    EXPECT_EQ(corpo->toPlainText(), QStringLiteral("lesao peri"));
    emit reconhecedor->phraseRecognized(QStringLiteral("lesao periapical"));
    EXPECT_EQ(corpo->toPlainText(), QStringLiteral("lesao periapical")) << "the hypothesis gave way to the phrase";
    emit reconhecedor->phraseRecognized(QStringLiteral("no dente 36"));
    EXPECT_EQ(corpo->toPlainText(), QStringLiteral("lesao periapical no dente 36")) << "a space between phrases";
    // The phrase is corrected although another already follows it; " no dente 36" must stay as it
    // is.
    emit reconhecedor->correctionReady(QStringLiteral("lesao periapical"), QStringLiteral("Lesão periapical"));
    EXPECT_EQ(corpo->toPlainText(), QStringLiteral("Lesão periapical no dente 36"));
    emit reconhecedor->paragraphBreakRequested();
    emit reconhecedor->phraseRecognized(QStringLiteral("conclusao"));
    // The break leaves an empty line, and "conclusao" starts without the space that would
    // otherwise come before a phrase.
    EXPECT_EQ(corpo->toPlainText(), QStringLiteral("Lesão periapical no dente 36\n\nconclusao"));
    emit reconhecedor->listeningChanged(false);
    EXPECT_FALSE(Clinica::editor()->findChild<QAction*>(QStringLiteral("action_mic"))->isChecked());
    // Why a dictation stopped stays on the window's status line.
    const QString motivo = QStringLiteral("The connection to the AI service was lost.");
    emit reconhecedor->dictationError(motivo);
    EXPECT_EQ(Clinica::janela()->statusBar()->currentMessage(), motivo);
}

#include "TesteJanelaDocumento.moc"
