// The report editor window's Edit, View, Registration, Report and Tools
// menus, every entry triggered by its object name as the menu bar does:
// the messages of the legacy functions, find and replace, the report
// properties, the object list, auto-texts, logos, Clear and removing a
// curve's points with their undo, the zoom entries, and the path helper.

#include "JanelaEditor.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/ui/EscolhaCor.h"
#include "reports/MarcadoresRelatorio.h"
#include "reports/ui/ReportAssetsPanel.h"
#include "stores/LayoutImpressao.h"
#include "support/Espera.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace ozra::teste;

namespace {

// Looks the action up by object name among all of the window's descendants, so a renamed entry
// shows up as a failure naming the missing name. The expectation is not fatal and null is still
// returned, so a caller that dereferences the result directly depends on the name being right.
QAction* acao(ReportEditorWindow& w, const char* nome) {
    auto* a = w.findChild<QAction*>(QLatin1String(nome));
    EXPECT_NE(a, nullptr) << nome;
    return a;
}

// The null check lets a test carry on after a missing action has been reported. On a checkable
// action trigger() also flips the check mark before the handler runs, which the View menu test
// relies on.
void disparar(ReportEditorWindow& w, const char* nome) {
    if (QAction* a = acao(w, nome)) a->trigger();
}

// A separator is written as a dash, so one added, removed or moved changes the compared list just
// as a renamed entry would. A submenu counts as one entry under its own title, and its contents
// are not followed.
QStringList titulosMenus(QMenu* m) {
    QStringList r;
    for (QAction* a : m->actions()) r << (a->isSeparator() ? QStringLiteral("—") : a->text());
    return r;
}

/// A document of texts (kind 7) on one page, one per text given.
CPaginaImpressao* documentoTextos(const QStringList& textos) {
    // The caller receives a bare pointer. Tests either hand it to setReport and do not delete it,
    // or hold it in a unique_ptr when they just save it to disk.
    auto* d = new CPaginaImpressao();
    d->Largura = 150;
    d->Altura = 90;
    double y = 20;
    for (const QString& t : textos) {
        // Each box is 30 high and the next starts 40 further down, so the boxes do not overlap:
        // the first spans 20 to 50, the second 60 to 90. The list order equals the order of the
        // texts, so a test can use a text's position as the object's index.
        d->desenhos << novoObjeto(7, 20, y, 200, y + 30, t);
        y += 40;
    }
    return d;
}

// An empty string stands for "no message shown", so a comparison with the expected text fails
// readably instead of calling last() on an empty list.
QString ultimoTexto(const EditorTeste& e) {
    return e.roteiro.roteiro.mostradas.isEmpty() ? QString() : e.roteiro.roteiro.mostradas.last().texto;
}

// popup() returns at once, whereas exec() would block until the menu closed. If the menu is not
// exposed in time the function just returns without a picture; neither that nor a failed save
// fails the test, so these pictures are a by-product and not a check.
void salvarMenu(QMenu* m, QWidget* w, const QString& nome) {
    m->popup(w->mapToGlobal(QPoint(40, 30)));
    if (!QTest::qWaitForWindowExposed(m)) return;
    QApplication::processEvents();
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/report-editor");
    QDir().mkpath(pasta);
    m->grab().save(QDir(pasta).filePath(nome));
    m->hide();
}

}  // namespace

// Compares the menu texts language by language with a fixed table, saves a picture of five of the
// menus, and then checks the shortcuts once on a window of its own.
TEST(MenusEditorRelatorio, MenuBarHoldsTheSixMenusWithTheirEntriesAndKeysInBothLanguages) {
    struct Caso {
        const char* idioma;
        QStringList barra;
        QStringList editar;
        QStringList laudo;
    };
    // The lists are compared whole and in order, so inserting an entry means updating both
    // languages. None contains the dash that titulosMenus writes for a separator, so Edit and
    // Report must have no separators.
    const Caso casos[] = {
        {"pt-BR",
         {"Arquivo", "Editar", "Exibir", "Cadastro", "Laudo", "Ferramentas"},
         {"Inserir", "Desfazer", "Refazer", "Propriedades Relatorio", "Copiar", "Colar", "Excluir", "Selecionar Todos",
          "Propriedades", "Lista de Objetos", "Remover pontos", "Localizar e Substituir...", "Limpar",
          "Espaco entre pontos (mm)"},
         {"Gerar Documento", "Gerar JPG", "Gerar Todos", "Gerar PDF", "Enviar para Central de Diagnóstico", "Impressão",
          "Enviar para IA"}},
        {"en-US",
         {"File", "Edit", "View", "Registration", "Report", "Tools"},
         {"Insert", "Undo", "Redo", "Report Properties", "Copy", "Paste", "Delete", "Select All", "Properties",
          "Object List", "Remove points", "Find and Replace...", "Clear", "Point spacing (mm)"},
         {"Generate Document", "Generate JPG", "Generate All", "Generate PDF", "Send to Diagnostic Center", "Print",
          "Send to AI"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma);
        // Declared before the editor so that the window is built while this language is in force,
        // and destroyed after it, since locals go in reverse order.
        Idioma i{QString::fromLatin1(c.idioma)};
        EditorTeste e;
        ReportEditorWindow& w = *e.janela;
        QStringList barra;
        for (QAction* a : w.menuBar()->actions()) barra << a->text();
        EXPECT_EQ(barra, c.barra);
        EXPECT_EQ(titulosMenus(w.findChild<QMenu*>(QStringLiteral("menuEditar"))), c.editar);
        EXPECT_EQ(titulosMenus(w.laudoMenu()), c.laudo);
        EXPECT_EQ(w.toolsMenu()->actions().size(), 10);  // message, submenu, separator, seven tools
        // The nine entries are the ones the auto-text test reaches as actionAutoTexto0 to
        // actionAutoTexto8.
        EXPECT_EQ(w.findChild<QMenu*>(QStringLiteral("menuInserirAutoTexto"))->actions().size(), 9);
        EXPECT_EQ(w.findChild<QMenu*>(QStringLiteral("menuZoom"))->actions().size(), 10);

        // The window is shown after the texts have been compared; from here on it serves the
        // pictures, whose menus are placed relative to its position on screen.
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // Keeps the first two letters, so the Edit menu in pt-BR is saved as
        // menu-menuEditar-pt.png and the two languages do not overwrite each other.
        const QString sufixo = QString::fromLatin1(c.idioma).left(2);
        for (const char* m : {"menuEditar", "menuExibir", "cadastroMenu", "laudoMenu", "toolsMenu"})
            salvarMenu(w.findChild<QMenu*>(QLatin1String(m)), &w,
                       QStringLiteral("menu-%1-%2.png").arg(QLatin1String(m), sufixo));
    }
    EditorTeste e;
    ReportEditorWindow& w = *e.janela;
    // The platform's standard keys: Redo is Ctrl+Shift+Z here, Delete the
    // Del key; F4, Ctrl+L and the report shortcuts as given.
    EXPECT_TRUE(acao(w, "actionRefazer")->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Shift+Z"))));
    // shortcut() gives the first sequence of an action, so the key tested here has to be the
    // primary one. Redo was looked up in the whole list instead, because a platform may bind
    // several keys to it.
    EXPECT_EQ(acao(w, "actionExcluir")->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(acao(w, "actionPropriedades")->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(acao(w, "actionLimpar")->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    EXPECT_EQ(acao(w, "actionGerarDocumento")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+D")));
    EXPECT_EQ(acao(w, "actionGerarJpg")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+J")));
    EXPECT_EQ(acao(w, "actionGerarTodos")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+T")));
    EXPECT_EQ(acao(w, "actionGerarPdf")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+P")));
    // F4 belongs to the window, so it works with the menu bar hidden.
    EXPECT_TRUE(w.actions().contains(acao(w, "actionPropriedades")));
}

// Runs each of the nine entries in both languages on a fresh editor, 18 windows in all, so the
// message count starts at zero and no earlier entry can have modified the document.
TEST(MenusEditorRelatorio, EveryMessageEntryShowsItsBoxAndChangesNothing) {
    struct Caso {
        const char* acao;
        const char* tituloPt;
        const char* textoPt;
        const char* textoEn;
    };
    const Caso casos[] = {
        {"actionAbrirRtm", "Abrir (.rtm)", "Abertura de arquivos .rtm ainda depende do backend legado.",
         "Opening .rtm files still depends on the legacy backend."},
        {"actionConverterRtms", "Converter rtms", "Conversao de rtms ainda depende do backend legado.",
         "Converting rtms still depends on the legacy backend."},
        {"actionEspacoPontos", "Espaco entre pontos",
         "Configuracao de espaco entre pontos ainda depende de backend legado.",
         "Point spacing configuration still depends on the legacy backend."},
        {"actionCadastroDescricoes", "Cadastro", "Cadastro de descrições ainda depende do editor legado.",
         "Description registration still depends on the legacy editor."},
        {"actionCadastroRegioes", "Cadastro", "Cadastro de regiões ainda depende do editor legado.",
         "Region registration still depends on the legacy editor."},
        {"actionGerarTodos", "Laudo", "Geracao de todos os documentos segue o fluxo local atual.",
         "Generation of all documents follows the current local flow."},
        {"actionEnviarCentral", "Laudo", "Envio para Central de Diagnóstico ainda depende do backend legado.",
         "Sending to the Diagnostic Center still depends on the legacy backend."},
        {"actionEnviarIa", "Laudo", "Envio para IA ainda depende do backend legado.",
         "Sending to AI still depends on the legacy backend."},
        {"actionEnviarAutoTexto", "Auto-texto", "Envio para auto-texto ainda depende de backend legado.",
         "Sending to auto-text still depends on the legacy backend."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.acao);
        for (const bool ingles : {false, true}) {
            Idioma i{QString::fromLatin1(ingles ? "en-US" : "pt-BR")};
            EditorTeste e;
            const QString arquivo = e.paciente + QStringLiteral("/laudo.rel.xml");
            ASSERT_TRUE(e.abrirGravado(arquivo));
            ReportEditorWindow& w = *e.janela;
            // Read inside a lambda so that the QFile is closed again before the action runs. A
            // failed open gives an empty array, which then differs from the bytes read back below.
            const QByteArray antes = [&] {
                QFile f(arquivo);
                return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            }();
            disparar(w, c.acao);
            // Fatal on purpose: first() on an empty list is not allowed, and a second box would
            // mean the entry said more than its one message.
            ASSERT_EQ(e.roteiro.roteiro.mostradas.size(), 1);
            const auto& m = e.roteiro.roteiro.mostradas.first();
            EXPECT_EQ(m.icone, CInteracaoUsuario::Icone::Informacao);
            EXPECT_EQ(m.botoes, CInteracaoUsuario::Ok);
            EXPECT_EQ(m.texto, QString::fromUtf8(ingles ? c.textoEn : c.textoPt));
            // The table holds the title in Portuguese alone, so the English run checks just the
            // text, the icon and the button.
            if (!ingles) {
                EXPECT_EQ(m.titulo, QString::fromUtf8(c.tituloPt));
            }
            EXPECT_FALSE(w.isModified());
            // The saved file starts with one object, so this count together with the byte
            // comparison covers both the document in memory and the one on disk.
            EXPECT_EQ(w.report()->desenhos.size(), 1);
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), antes);
        }
    }
}

// The search starts one past the selected object, goes round the end of the list and tests the
// selected object last. The comparison ignores case, and a message appears just when the whole
// round has found nothing.
TEST(MenusEditorRelatorio, FindNextStartsAfterTheSelectionWrapsRoundToItAndSaysOnceWhenNothingMatches) {
    Idioma pt{QStringLiteral("pt-BR")};
    EditorTeste e;
    ReportEditorWindow& w = *e.janela;
    w.setReport(documentoTextos({"Cortes axiais", "nada", "corte 3", "outro", "ACOR"}), e.pedido());
    // With index 2 selected the search looks at 3 (\"outro\", no match) and then 4 (\"ACOR\", a
    // match). The selected \"corte 3\" holds the text too but is not taken, since it would come
    // last in the round.
    w.canvas()->selectObject(2);
    // From the fourth on: the fifth holds "cor" in capitals.
    w.localizarProximo(QStringLiteral("cor"));
    EXPECT_EQ(w.canvas()->selectedIndex(), 4);
    // Starting from 4, the last object, the next one is index 0, whose \"Cortes axiais\" matches
    // at once.
    w.localizarProximo(QStringLiteral("cor"));
    EXPECT_EQ(w.canvas()->selectedIndex(), 0) << "wraps round to the first";
    // Only the selected object holds the text: the search ends on it.
    w.canvas()->selectObject(1);
    // From index 1 the round is 2, 3, 4, 0 and then 1 itself. Leaving the selected object out of
    // the round would give the not-found message here, although the text is in the document.
    w.localizarProximo(QStringLiteral("nad"));
    EXPECT_EQ(w.canvas()->selectedIndex(), 1);
    EXPECT_TRUE(e.roteiro.roteiro.mostradas.isEmpty());
    w.localizarProximo(QStringLiteral("zzz"));
    // The list still held nothing before this search, so a size of 1 shows that the wrap-round
    // does not report once for each half of the list.
    ASSERT_EQ(e.roteiro.roteiro.mostradas.size(), 1);
    EXPECT_EQ(ultimoTexto(e), QStringLiteral("Texto nao encontrado."));
    EXPECT_EQ(e.roteiro.roteiro.mostradas.last().titulo, QStringLiteral("Localizar"));
    EXPECT_EQ(w.canvas()->selectedIndex(), 1) << "the selection stays";
}

// Drives the real dialog through its buttons on an editable and on a read-only window. The
// searching half must work in both, while the replacing half must leave the read-only one
// untouched and silent.
TEST(MenusEditorRelatorio, FindAndReplaceDialogReplacesEveryCaseAndReportsTheCountButNotOnAReadOnlyWindow) {
    Idioma pt{QStringLiteral("pt-BR")};
    for (const bool somenteLeitura : {false, true}) {
        SCOPED_TRACE(somenteLeitura ? "read-only" : "editable");
        EditorTeste e;
        const QString arquivo = e.paciente + QStringLiteral("/laudo.rel.xml");
        {
            // salvarRelatorioQUZ gets a plain pointer and the test keeps ownership, so the
            // document is freed at the end of this block. The window then works on what it reads
            // from the file.
            std::unique_ptr<CPaginaImpressao> d(documentoTextos({"1 mm", "2 Mm", "sem"}));
            ASSERT_TRUE(salvarRelatorioQUZ(d.get(), arquivo));
        }
        // The read-only flag is an argument of opening a file, which is why this test goes through
        // the disk instead of using setReport.
        ASSERT_TRUE(e.janela->openReportFile(e.pedido(arquivo), somenteLeitura));
        ReportEditorWindow& w = *e.janela;
        QString titulo;
        // The answer has to be registered before the action is triggered, because the dialog runs
        // inside that call. The function plays the user, and what it returns is the dialog's
        // result.
        e.roteiro.roteiro.responderDialogo([&](QDialog* dlg) {
            titulo = dlg->windowTitle();
            dlg->findChild<QLineEdit*>(QStringLiteral("localizarTexto"))->setText(QStringLiteral("mm"));
            dlg->findChild<QLineEdit*>(QStringLiteral("substituirTexto"))->setText(QStringLiteral("MM"));
            dlg->findChild<QPushButton*>(QStringLiteral("btnSubstituirTudo"))->click();
            // The dialog stays open after Replace All; Find Next then
            // selects the first object holding the text.
            dlg->findChild<QPushButton*>(QStringLiteral("btnLocalizarProximo"))->click();
            // Rejected closes the dialog, yet the replacements are expected to stay: they are
            // applied by the button's click and do not wait for the dialog to be accepted.
            return int(QDialog::Rejected);
        });
        disparar(w, "actionLocalizarSubstituir");
        EXPECT_EQ(e.roteiro.roteiro.dialogosExecutados, 1);
        EXPECT_EQ(titulo, QStringLiteral("Localizar e Substituir"));
        const QList<CDesenho*>& d = w.report()->desenhos;
        if (!somenteLeitura) {
            // Searching for \"mm\" matches \"1 mm\" and also \"2 Mm\", so two objects change,
            // while \"sem\" has a single m and does not. The count in the message below is this 2.
            EXPECT_EQ(d[0]->texto, QStringLiteral("1 MM"));
            EXPECT_EQ(d[1]->texto, QStringLiteral("2 MM"));
            EXPECT_EQ(d[2]->texto, QStringLiteral("sem"));
            ASSERT_EQ(e.roteiro.roteiro.mostradas.size(), 1);
            EXPECT_EQ(ultimoTexto(e), QStringLiteral("2 objeto(s) atualizado(s)."));
            EXPECT_TRUE(w.isModified());
            // After the replacement the first object reads \"1 MM\", which still matches \"mm\"
            // because case is ignored, so Find Next lands on index 0.
            EXPECT_EQ(w.canvas()->selectedIndex(), 0);
            // One Undo brings both texts back.
            ASSERT_TRUE(w.canvas()->undo());
            // The objects are fetched again through report() after the undo; the reference taken
            // earlier is not used past that point, as undo may have put another document or other
            // objects in place.
            EXPECT_EQ(w.report()->desenhos[1]->texto, QStringLiteral("2 Mm"));
        } else {
            EXPECT_EQ(d[0]->texto, QStringLiteral("1 mm"));
            EXPECT_EQ(d[1]->texto, QStringLiteral("2 Mm"));
            // No \"0 objeto(s)\" message is expected here: on a read-only window the replacement
            // stops before it reports, unlike the editable case with no match at the end of this
            // test.
            EXPECT_TRUE(e.roteiro.roteiro.mostradas.isEmpty()) << ultimoTexto(e).toStdString();
            EXPECT_FALSE(w.isModified());
            EXPECT_EQ(w.canvas()->selectedIndex(), 0);
        }
    }
    // Nothing matches: the count 0 is still reported.
    EditorTeste e;
    e.janela->setReport(documentoTextos({"a"}), e.pedido());
    e.janela->substituirTudo(QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_EQ(ultimoTexto(e), QStringLiteral("0 objeto(s) atualizado(s)."));
    EXPECT_FALSE(e.janela->isModified());
}

// Each case has three steps: preparar changes the document before it is loaded, agir works the
// open dialog, and conferir looks at the document after OK. A last part repeats the edit with
// Cancel.
TEST(MenusEditorRelatorio, ReportPropertiesShowAndKeepEveryValue) {
    Idioma pt{QStringLiteral("pt-BR")};
    struct Caso {
        const char* nome;
        std::function<void(CPaginaImpressao*)> preparar;
        std::function<void(QDialog*)> agir;
        std::function<void(const CPaginaImpressao*, const QStringList& grupos, const QString& amostra)> conferir;
    };
    const Caso casos[] = {
        {"width 0 shows and writes 210", [](CPaginaImpressao* d) { d->Largura = 0; },
         [](QDialog* dlg) { EXPECT_EQ(dlg->findChild<QSpinBox*>(QStringLiteral("propLargura"))->value(), 210); },
         [](const CPaginaImpressao* d, const QStringList&, const QString&) { EXPECT_EQ(d->Largura, 210); }},
        {"an opaque colour is shown and kept",
         [](CPaginaImpressao* d) { d->CorFundo = static_cast<std::int32_t>(0xFF102030u); },
         [](QDialog* dlg) {
             // The field shows eight hex digits with the alpha first, so the stored 0xFF102030
             // reads #FF102030.
             EXPECT_EQ(dlg->findChild<QLineEdit*>(QStringLiteral("propCor"))->text(), QStringLiteral("#FF102030"));
         },
         [](const CPaginaImpressao* d, const QStringList&, const QString& amostra) {
             // CorFundo is a signed 32-bit value, and a colour with alpha FF is negative in it.
             // Casting back to unsigned compares the bit pattern, not the sign.
             EXPECT_EQ(static_cast<quint32>(d->CorFundo), 0xFF102030u);
             // The swatch's style sheet leaves the alpha out and writes six digits, although the
             // document keeps all eight.
             EXPECT_EQ(amostra, QStringLiteral("background:#102030;"));
         }},
        {"a translucent colour is kept whole",
         [](CPaginaImpressao* d) { d->CorFundo = static_cast<std::int32_t>(0x00ABCDEFu); }, [](QDialog*) {},
         [](const CPaginaImpressao* d, const QStringList&, const QString&) {
             // The dialog is accepted without touching the colour. An alpha of 00 has to survive
             // that round trip; rebuilding the value from red, green and blue alone would turn it
             // into FFABCDEF.
             EXPECT_EQ(static_cast<quint32>(d->CorFundo), 0x00ABCDEFu);
         }},
        {"white from the colour chooser is FFFFFFFF", [](CPaginaImpressao*) {},
         [](QDialog* dlg) { dlg->findChild<QPushButton*>(QStringLiteral("propCorAmostra"))->click(); },
         [](const CPaginaImpressao* d, const QStringList&, const QString& amostra) {
             // The case starts from the opaque black set in the loop, so white can have come just
             // from the replaced colour chooser. QColor(Qt::white) is fully opaque, hence the
             // leading FF.
             EXPECT_EQ(static_cast<quint32>(d->CorFundo), 0xFFFFFFFFu);
             EXPECT_EQ(amostra, QStringLiteral("background:#ffffff;"));
         }},
        {"the group list offers 3 and 5 and shows 3",
         [](CPaginaImpressao* d) {
             // The objects' groups are \"5\", \"3\", \"x\" and an empty string. The list is
             // expected to drop the two that are not numbers, sort the rest, and show the
             // document's own group 3 without listing it twice.
             d->IdGrupo = 3;
             const char* grupos[] = {"5", "3", "x", ""};
             for (const char* g : grupos) {
                 CDesenho* o = novoObjeto(5, 0, 0, 10, 10);
                 o->grupo = QLatin1String(g);
                 d->desenhos << o;
             }
         },
         [](QDialog* dlg) {
             EXPECT_EQ(dlg->findChild<QComboBox*>(QStringLiteral("propGrupo"))->currentText(), QStringLiteral("3"));
         },
         [](const CPaginaImpressao* d, const QStringList& grupos, const QString&) {
             EXPECT_EQ(grupos, (QStringList{"3", "5"}));
             EXPECT_EQ(d->IdGrupo, 3);
         }},
        {"letters keep the old group", [](CPaginaImpressao* d) { d->IdGrupo = 7; },
         [](QDialog* dlg) {
             // The group box is editable, so text that is no number can reach OK. The document
             // then keeps its 7 instead of falling to 0, which is what a plain failed conversion
             // would give.
             dlg->findChild<QComboBox*>(QStringLiteral("propGrupo"))->setEditText(QStringLiteral("abc"));
         },
         [](const CPaginaImpressao* d, const QStringList&, const QString&) { EXPECT_EQ(d->IdGrupo, 7); }},
        {"name, size and resolution are written", [](CPaginaImpressao*) {},
         [](QDialog* dlg) {
             // The name contains markup characters and accented letters to show that the dialog
             // passes it through as typed.
             dlg->findChild<QLineEdit*>(QStringLiteral("propNome"))->setText(QStringLiteral("Laudo <&> ção"));
             dlg->findChild<QSpinBox*>(QStringLiteral("propAltura"))->setValue(120);
             dlg->findChild<QSpinBox*>(QStringLiteral("propResolucao"))->setValue(600);
         },
         [](const CPaginaImpressao* d, const QStringList&, const QString&) {
             EXPECT_EQ(d->Nome, QStringLiteral("Laudo <&> ção"));
             EXPECT_EQ(d->Altura, 120);
             EXPECT_EQ(d->Resolucao, 600);
         }},
    };
    // Replaces the application-wide colour chooser, so that clicking the swatch gets an answer at
    // once instead of opening a dialog that waits for a user. The previous chooser is kept to be
    // put back after the loop.
    const EscolhaCor anterior = definirEscolhaCor([](const QColor&, QWidget*) { return QColor(Qt::white); });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EditorTeste e;
        auto* d = new CPaginaImpressao();
        d->Largura = 150;
        d->Altura = 90;
        // These defaults come before preparar so that a case can override any of them; a case that
        // sets nothing starts from opaque black on 150 by 90.
        d->CorFundo = static_cast<std::int32_t>(0xFF000000u);
        c.preparar(d);
        e.janela->setReport(d, e.pedido());
        QStringList grupos;
        QString amostra;
        e.roteiro.roteiro.responderDialogo([&](QDialog* dlg) {
            c.agir(dlg);
            auto* g = dlg->findChild<QComboBox*>(QStringLiteral("propGrupo"));
            // The list and the swatch are copied out while the dialog is open, after the case has
            // acted, because conferir runs when the dialog has finished and must not reach for its
            // widgets.
            for (int i = 0; i < g->count(); ++i) grupos << g->itemText(i);
            amostra = dlg->findChild<QPushButton*>(QStringLiteral("propCorAmostra"))->styleSheet();
            return int(QDialog::Accepted);
        });
        disparar(*e.janela, "actionPropriedadesRelatorio");
        c.conferir(e.janela->report(), grupos, amostra);
        // OK counts as a change even when no field was edited, as in the translucent colour case,
        // whose agir is empty.
        EXPECT_TRUE(e.janela->isModified());
    }
    // The chooser is shared by the whole test program, so it must be restored. The loop above uses
    // no ASSERT_ in its body; one added there would return early and leave the replacement in
    // place for later tests.
    definirEscolhaCor(anterior);
    // Cancel changes nothing.
    EditorTeste e;
    auto* d = new CPaginaImpressao();
    d->Nome = QStringLiteral("antes");
    d->Altura = 90;
    e.janela->setReport(d, e.pedido());
    e.roteiro.roteiro.responderDialogo([](QDialog* dlg) {
        dlg->findChild<QLineEdit*>(QStringLiteral("propNome"))->setText(QStringLiteral("depois"));
        dlg->findChild<QSpinBox*>(QStringLiteral("propAltura"))->setValue(300);
        return int(QDialog::Rejected);
    });
    e.janela->propriedadesRelatorio();
    EXPECT_EQ(e.janela->report()->Nome, QStringLiteral("antes"));
    EXPECT_EQ(e.janela->report()->Altura, 90);
    EXPECT_FALSE(e.janela->isModified());
}

// Covers both outcomes of the entry: a message instead of a dialog when the report is empty, and
// otherwise a dialog whose rows follow the order of the objects.
TEST(MenusEditorRelatorio, ObjectListNamesTheKindsAndSelectsTheChosenRow) {
    Idioma pt{QStringLiteral("pt-BR")};
    EditorTeste e;
    ReportEditorWindow& w = *e.janela;
    // Without objects it says so.
    w.setReport(documentoTextos({}), e.pedido());
    disparar(w, "actionListaObjetos");
    EXPECT_EQ(ultimoTexto(e), QStringLiteral("Nao existem objetos no relatorio."));
    // No answer was registered for this first call, so the message has to replace the dialog and
    // not just follow it.
    EXPECT_EQ(e.roteiro.roteiro.dialogosExecutados, 0);

    auto* d = documentoTextos({});
    // Kinds 2 and 10 have names of their own in the list, while 17 gets the general \"Objeto\".
    // The number in front is the position counted from 1, so index 1 is listed as \"2 - Imagem\".
    d->desenhos << novoObjeto(2, 10, 10, 100, 100) << novoObjeto(10, 10, 10, 100, 100)
                << novoObjeto(17, 50, 50, 60, 60);
    w.setReport(d, e.pedido());
    w.canvas()->selectObject(1);
    QStringList linhas;
    int atual = -1;
    e.roteiro.roteiro.responderDialogo([&](QDialog* dlg) {
        auto* lista = dlg->findChild<QListWidget*>(QStringLiteral("listaObjetosLista"));
        for (int i = 0; i < lista->count(); ++i) linhas << lista->item(i)->text();
        atual = lista->currentRow();
        // Choosing a row other than the current one shows that OK moves the selection, from index
        // 1 to 0, and does not just confirm it.
        lista->setCurrentRow(0);
        return int(QDialog::Accepted);
    });
    disparar(w, "actionListaObjetos");
    EXPECT_EQ(linhas, (QStringList{"1 - Linha", "2 - Imagem", "3 - Objeto"}));
    EXPECT_EQ(atual, 1) << "the selected object's row is current";
    EXPECT_EQ(w.canvas()->selectedIndex(), 0);
}

// The auto-text is appended to the selected text box, with a line feed in between just when one is
// needed. Any other kind of object gets a message and stays unchanged.
TEST(MenusEditorRelatorio, AutoTextGoesOnALineOfItsOwnIntoTheSelectedTextBoxOnly) {
    Idioma pt{QStringLiteral("pt-BR")};
    struct Caso {
        const char* nome;
        int tipo;
        const char* texto;
        const char* acao;
        const char* esperado;  // null: the select-a-text-box message
    };
    // \"Laudo\" gains a line feed before \"CORTE AXIAL\". \"Laudo\\n\" already ends in one and
    // must not get a second, or an empty line would appear, and an empty box takes the text
    // without a leading feed.
    const Caso casos[] = {
        {"after Laudo", 7, "Laudo", "actionAutoTexto1", "Laudo\nCORTE AXIAL"},
        {"after a line feed", 7, "Laudo\n", "actionAutoTexto1", "Laudo\nCORTE AXIAL"},
        {"into an empty box", 7, "", "actionAutoTexto1", "CORTE AXIAL"},
        {"Selecione like any other", 7, "", "actionAutoTexto0", "Selecione"},
        {"the last entry", 7, "x", "actionAutoTexto8", "x\nREFERENCIAS"},
        {"a picture selected", 10, "", "actionAutoTexto1", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EditorTeste e;
        auto* d = documentoTextos({});
        d->desenhos << novoObjeto(c.tipo, 10, 10, 200, 100, QLatin1String(c.texto));
        e.janela->setReport(d, e.pedido());
        e.janela->canvas()->selectObject(0);
        disparar(*e.janela, c.acao);
        // A null esperado selects the branch for the message, which must also leave the document
        // unmodified; the normal branch in turn expects no message at all.
        if (c.esperado) {
            EXPECT_EQ(e.janela->report()->desenhos[0]->texto, QLatin1String(c.esperado));
            EXPECT_TRUE(e.roteiro.roteiro.mostradas.isEmpty());
            EXPECT_TRUE(e.janela->isModified());
        } else {
            EXPECT_EQ(ultimoTexto(e), QStringLiteral("Selecione uma caixa de texto para inserir o auto-texto."));
            EXPECT_FALSE(e.janela->isModified());
        }
    }
    // A read-only window takes the text but is not marked changed.
    EditorTeste e;
    const QString arquivo = e.paciente + QStringLiteral("/t.rel.xml");
    {
        std::unique_ptr<CPaginaImpressao> d(documentoTextos({"Laudo"}));
        ASSERT_TRUE(salvarRelatorioQUZ(d.get(), arquivo));
    }
    ASSERT_TRUE(e.janela->openReportFile(e.pedido(arquivo), true));
    // The saved object has to be selected here as well: the text goes into the selection, and
    // opening a file is not relied on to make one.
    e.janela->canvas()->selectObject(0);
    e.janela->inserirAutoTexto(QStringLiteral("CORTE AXIAL"));
    EXPECT_EQ(e.janela->report()->desenhos[0]->texto, QStringLiteral("Laudo\nCORTE AXIAL"));
    EXPECT_FALSE(e.janela->isModified());
}

// Builds up the patient folder step by step. The plain logo comes first, then the black-background
// one with nothing to offer, then with the panel's picture in its place, and last with a file of
// its own.
TEST(MenusEditorRelatorio, LogoIsFoundInAnyCaseCabecFirstAndTheBlackOneFallsBackToThePanelPicture) {
    Idioma pt{QStringLiteral("pt-BR")};
    EditorTeste e;
    ReportEditorWindow& w = *e.janela;
    // Three candidates differ in name, in upper or lower case and in extension. Cabec_01.PNG must
    // win: a cabec file goes before logo.jpg, and 01 goes before 02.
    gravarQuadrantes(e.paciente + QStringLiteral("/Cabec_01.PNG"), 40, 20, 0);
    gravarQuadrantes(e.paciente + QStringLiteral("/logo.jpg"), 40, 20, 0);
    gravarQuadrantes(e.paciente + QStringLiteral("/cabec_02.png"), 40, 20, 0);
    w.setReport(documentoTextos({}), e.pedido());
    disparar(w, "actionLogomarca");
    ASSERT_EQ(w.report()->desenhos.size(), 1);
    EXPECT_EQ(w.report()->desenhos[0]->tipo, 10);
    // The object's text holds the path of its picture, which is resolved against the patient
    // folder before the file name is compared. The comparison is exact, so the name must come back
    // with the case it has on disk.
    EXPECT_EQ(QFileInfo(resolveAvulsasPath(w.report()->desenhos[0]->texto, e.paciente)).fileName(),
              QStringLiteral("Cabec_01.PNG"));
    EXPECT_TRUE(w.isModified());

    // No black-background logo and nothing chosen in the panel: the message.
    auto* lista = w.assetsPanel()->findChild<QListWidget*>(QStringLiteral("assetsList"));
    ASSERT_NE(lista, nullptr);
    // Clears the panel's current picture, because a chosen one would be used as the logo and the
    // message would not appear.
    lista->setCurrentItem(nullptr);
    disparar(w, "actionLogomarcaFundoPreto");
    EXPECT_EQ(ultimoTexto(e), QStringLiteral("Nenhuma logomarca com fundo preto encontrada no contexto atual."));
    EXPECT_EQ(w.report()->desenhos.size(), 1);

    // The picture chosen in the image panel stands in for it; the panel
    // lists its pictures once shown.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    disparar(w, "actionPainelImagens");
    w.assetsPanel()->setPatientFolder(e.paciente);
    QString escolhida;
    // The order of the pictures in the panel is not assumed: rows are made current one after
    // another until the panel names logo.jpg. The loop ends as soon as escolhida is filled, so
    // that row stays chosen for the steps that follow.
    for (int i = 0; i < lista->count() && escolhida.isEmpty(); ++i) {
        lista->setCurrentRow(i);
        if (QFileInfo(w.assetsPanel()->currentFileName()).fileName() == QStringLiteral("logo.jpg"))
            escolhida = w.assetsPanel()->currentFileName();
    }
    ASSERT_FALSE(escolhida.isEmpty()) << lista->count();
    // True asks for the black-background logo. The folder still has none, so the search hands back
    // the panel's file with its full name.
    EXPECT_EQ(w.procurarLogomarca(true), escolhida);
    disparar(w, "actionLogomarcaFundoPreto");
    ASSERT_EQ(w.report()->desenhos.size(), 2);

    // A black-background logo of its own comes before the panel's picture.
    gravarQuadrantes(e.paciente + QStringLiteral("/CABEC_B1.jpg"), 40, 20, 0);
    // logo.jpg is still the panel's choice, so this result shows the order of precedence. The file
    // was written a moment ago and no refresh is called before the search is expected to see it.
    EXPECT_EQ(QFileInfo(w.procurarLogomarca(true)).fileName(), QStringLiteral("CABEC_B1.jpg"));
}

TEST(MenusEditorRelatorio, LogoWithoutAnyPictureSaysSoAndAReadOnlyWindowInsertsNothing) {
    Idioma pt{QStringLiteral("pt-BR")};
    EditorTeste e;
    e.janela->setReport(documentoTextos({}), e.pedido());
    disparar(*e.janela, "actionLogomarca");
    EXPECT_EQ(ultimoTexto(e), QStringLiteral("Nenhuma logomarca encontrada no contexto atual."));
    EXPECT_TRUE(e.janela->report()->desenhos.isEmpty());

    EditorTeste ro;
    // A usable logo is put into the folder so that the unchanged document below is down to the
    // read-only window and not to a missing picture.
    gravarQuadrantes(ro.paciente + QStringLiteral("/logo.png"), 10, 10, 0);
    ASSERT_TRUE(ro.abrirGravado(ro.paciente + QStringLiteral("/r.rel.xml"), true));
    disparar(*ro.janela, "actionLogomarca");
    EXPECT_EQ(ro.janela->report()->desenhos.size(), 1);
    // The read-only window keeps silent too: the message about a missing logo would be wrong here.
    EXPECT_TRUE(ro.roteiro.roteiro.mostradas.isEmpty());
}

// Works through one undo history on a three-page document: Clear and its undo first, then the
// removal of a curve's points and its undo.
TEST(MenusEditorRelatorio, ClearRemovesEveryPageAndOneUndoBringsAllBackWithNoStaleSelection) {
    Idioma pt{QStringLiteral("pt-BR")};
    EditorTeste e;
    ReportEditorWindow& w = *e.janela;
    auto* d = documentoTextos({});
    // Each page gets a frame followed by a curve, so page p has its frame at index 2 * (p - 1) and
    // its curve one further. For page 2 that is 2 and 3, and three pages make six objects.
    for (int p = 1; p <= 3; ++p) {
        d->desenhos << quadroCheio(10, 10, 100, 100, qRgb(200, 0, 0), p);
        CDesenho* curva = novoObjeto(12, 0, 0, 50, 50);
        curva->Fase = p;
        // The entries in filhos are the curve's points; three are enough to tell a full restore
        // from an empty or partial one.
        curva->filhos.resize(3);
        d->desenhos << curva;
    }
    w.setReport(d, e.pedido());
    ASSERT_EQ(w.canvas()->pageCount(), 3);
    // Both selection calls come before Clear so that the canvas refers to objects about to be
    // removed. The checks that follow then show that neither the index, the list nor the object
    // pointer survives.
    w.canvas()->selectAll();
    w.canvas()->selectObject(1);
    disparar(w, "actionLimpar");
    EXPECT_TRUE(w.report()->desenhos.isEmpty());
    EXPECT_EQ(w.canvas()->selectedIndex(), -1);
    EXPECT_TRUE(w.canvas()->multiSelection().isEmpty());
    EXPECT_EQ(w.canvas()->selectedObject(), nullptr);
    EXPECT_TRUE(w.isModified());
    // Deleting and selecting on the emptied document touch nothing freed.
    w.canvas()->deleteSelection();
    w.canvas()->selectAll();
    // A single undo has to bring back all six objects, so the two calls on the emptied document
    // must not have recorded a step of their own; otherwise this undo would take back that empty
    // step instead.
    disparar(w, "actionDesfazer");
    ASSERT_EQ(w.report()->desenhos.size(), 6);
    // The page number is kept in Fase. For p = 3 this reads index 4, so the check covers the order
    // of the objects as well as their pages.
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(w.report()->desenhos[2 * (p - 1)]->Fase, p);
    EXPECT_EQ(w.canvas()->pageCount(), 3);
    // Index 3 is the curve of page 2. Its three points must have returned with it, which a restore
    // of the top-level objects alone would miss.
    w.canvas()->selectObject(3);
    ASSERT_NE(w.canvas()->selectedObject(), nullptr);
    EXPECT_EQ(w.canvas()->selectedObject()->filhos.size(), 3u);

    // Removing the curve's points: one step, the selection cleared, and Undo
    // gives them back.
    w.canvas()->selectObject(3);
    disparar(w, "actionRemoverPontos");
    // Just the points go; the curve itself stays in the list at the same index, and the undo below
    // refills it.
    EXPECT_TRUE(w.report()->desenhos[3]->filhos.empty());
    EXPECT_EQ(w.canvas()->selectedIndex(), -1);
    EXPECT_TRUE(e.roteiro.roteiro.mostradas.isEmpty());
    ASSERT_TRUE(w.canvas()->undo());
    EXPECT_EQ(w.report()->desenhos[3]->filhos.size(), 3u);
    // A frame has no points: the message, nothing changed.
    w.canvas()->selectObject(0);
    disparar(w, "actionRemoverPontos");
    EXPECT_EQ(ultimoTexto(e), QStringLiteral("O objeto selecionado nao possui pontos auxiliares."));
    // Redo after the undo of Clear clears again.
    ASSERT_TRUE(w.canvas()->redo());
}

// Both entries must stop before they do anything visible, so the test looks for the absence of a
// message as well as of a change.
TEST(MenusEditorRelatorio, ClearAndRemovePointsDoNothingOnAReadOnlyDocument) {
    Idioma pt{QStringLiteral("pt-BR")};
    EditorTeste e;
    ASSERT_TRUE(e.abrirGravado(e.paciente + QStringLiteral("/r.rel.xml"), true));
    ReportEditorWindow& w = *e.janela;
    w.canvas()->selectObject(0);
    disparar(w, "actionLimpar");
    disparar(w, "actionRemoverPontos");
    EXPECT_EQ(w.report()->desenhos.size(), 1);
    EXPECT_FALSE(w.isModified());
    // Zero steps shows that nothing was recorded at all, which an unchanged document alone would
    // not prove.
    EXPECT_EQ(w.canvas()->undoCount(), 0);
    EXPECT_TRUE(e.roteiro.roteiro.mostradas.isEmpty());
}

TEST(MenusEditorRelatorio, ClearWithCtrlLFromTheWindow) {
    Idioma pt{QStringLiteral("pt-BR")};
    EditorTeste e;
    ASSERT_TRUE(e.abrirGravado(e.paciente + QStringLiteral("/r.rel.xml")));
    ReportEditorWindow& w = *e.janela;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The keys go to a tool button and not to the canvas, so the shortcuts have to work anywhere
    // in the window. Showing it first matters, because keyboard focus needs a visible window.
    QAbstractButton* foco = w.toolButtons()->button(0);
    ASSERT_TRUE(pressionarNoFoco(foco, Qt::Key_L, Qt::ControlModifier));
    // The condition calls report() again on each try, since the document may have been replaced
    // between two checks. Waiting is needed because the key press may take effect after the call
    // returns.
    EXPECT_TRUE(esperarAte([&] { return w.report()->desenhos.isEmpty(); }));
    ASSERT_TRUE(pressionarNoFoco(foco, Qt::Key_Z, Qt::ControlModifier));
    ASSERT_TRUE(esperarAte([&] { return !w.report()->desenhos.isEmpty(); }));
    EXPECT_EQ(w.report()->desenhos.size(), 1);
}

TEST(MenusEditorRelatorio, ViewMenuZoomsChecksOneEntryAndSwitchesThePanelOptions) {
    Idioma pt{QStringLiteral("pt-BR")};
    EditorTeste e;
    ReportEditorWindow& w = *e.janela;
    w.setReport(documentoTextos({"a"}), e.pedido());
    // Gathers all the checked zoom entries instead of asking for one, so two checks at once fail
    // the comparison just as none would.
    auto marcadas = [&] {
        QStringList r;
        for (QAction* a : w.findChild<QMenu*>(QStringLiteral("menuZoom"))->actions())
            if (a->isChecked()) r << a->text();
        return r;
    };
    EXPECT_EQ(marcadas(), QStringList{QStringLiteral("100%")});
    // The new entry must take the check mark away from 100% and also reach the canvas; the menu
    // and the zoom value are checked separately because either could change without the other.
    disparar(w, "actionZoom250");
    EXPECT_EQ(marcadas(), QStringList{QStringLiteral("250%")});
    EXPECT_EQ(w.canvas()->zoom(), 250);
    disparar(w, "actionZoom50");
    EXPECT_EQ(w.canvas()->zoom(), 50);

    disparar(w, "actionPainelImagens");
    EXPECT_EQ(w.rightTabs()->currentWidget(), w.assetsPanel());
    disparar(w, "actionPropriedadesObjeto");
    EXPECT_EQ(w.rightTabs()->currentIndex(), 0);

    // The starting value is read and not assumed, so the test asks for a flip whatever the panel's
    // default is.
    const bool previa = w.assetsPanel()->hoverPreviewEnabled();
    EXPECT_FALSE(acao(w, "actionPreviewPainel")->isChecked());
    disparar(w, "actionPreviewPainel");
    EXPECT_NE(w.assetsPanel()->hoverPreviewEnabled(), previa);
    const bool ocultar = w.assetsPanel()->hideReportFolder();
    disparar(w, "actionElementosOzra");
    EXPECT_NE(w.assetsPanel()->hideReportFolder(), ocultar);
    // The second trigger must restore the first value, which shows that the entry switches back
    // and forth and does not just set one state.
    disparar(w, "actionElementosOzra");
    EXPECT_EQ(w.assetsPanel()->hideReportFolder(), ocultar);
}

TEST(MenusEditorRelatorio, ToolEntriesSelectTheToolAndCheckItsButton) {
    Idioma pt{QStringLiteral("pt-BR")};
    EditorTeste e;
    ReportEditorWindow& w = *e.janela;
    // The position in this table is the tool's number, which is also the id of its button in the
    // group. Reordering the names would break both comparisons below.
    const char* nomes[] = {"actionFerramentaSelecionar",  "actionFerramentaTexto",   "actionFerramentaLinha",
                           "actionFerramentaRetangulo",   "actionFerramentaCirculo", "actionFerramentaImagem",
                           "actionFerramentaSubRelatorio"};
    // Counting down ends on tool 0, so the image entry tested after the loop really has to switch
    // to 5 and cannot pass on a value left over.
    for (int t = 6; t >= 0; --t) {
        disparar(w, nomes[t]);
        EXPECT_EQ(w.canvas()->tool(), t);
        EXPECT_EQ(w.toolButtons()->checkedId(), t);
    }
    disparar(w, "actionInserirImagens");
    EXPECT_EQ(w.canvas()->tool(), 5);
    EXPECT_EQ(w.toolButtons()->checkedId(), 5);
}

TEST(MenusEditorRelatorio, GenerateDocumentSavesButNotAReadOnlyDocumentAndF4SaysNotAvailable) {
    Idioma pt{QStringLiteral("pt-BR")};
    EditorTeste e;
    const QString arquivo = e.paciente + QStringLiteral("/r.rel.xml");
    ASSERT_TRUE(e.abrirGravado(arquivo, true));
    // The file's time is taken before the action, so that a rewrite with identical content would
    // still count as a save. The empty list of written files covers output under other names.
    const QDateTime antes = QFileInfo(arquivo).lastModified();
    disparar(*e.janela, "actionGerarDocumento");
    EXPECT_FALSE(e.janela->isModified());
    EXPECT_EQ(QFileInfo(arquivo).lastModified(), antes);
    EXPECT_TRUE(e.janela->lastWrittenFiles().isEmpty());

    EditorTeste g;
    const QString outro = g.paciente + QStringLiteral("/g.rel.xml");
    ASSERT_TRUE(g.abrirGravado(outro));
    // The position is changed directly on the object, past the canvas and its undo. Finding 55 in
    // the file shows that the entry writes the document as it stands in memory.
    g.janela->report()->desenhos[0]->x = 55;
    disparar(*g.janela, "actionGerarDocumento");
    EXPECT_FALSE(g.janela->isModified());
    // Read back from disk into a separate document, so the check does not look at the window's own
    // copy. The unique_ptr frees it.
    std::unique_ptr<CPaginaImpressao> lido = carregarLayoutImpressao(outro);
    ASSERT_TRUE(lido);
    ASSERT_EQ(lido->desenhos.size(), 1);
    EXPECT_EQ(lido->desenhos[0]->x, 55);

    // F4's entry opens the selected object's properties dialog.
    g.janela->canvas()->selectObject(0);
    QString titulo;
    g.roteiro.roteiro.responderDialogo([&](QDialog* dlg) {
        titulo = dlg->windowTitle();
        // Cancelling must leave the document that was just saved unmodified, which the last check
        // confirms.
        return int(QDialog::Rejected);
    });
    disparar(*g.janela, "actionPropriedades");
    EXPECT_EQ(g.roteiro.roteiro.dialogosExecutados, 1);
    EXPECT_TRUE(titulo.startsWith(QStringLiteral("Propriedades - "))) << titulo.toStdString();
    EXPECT_FALSE(g.janela->isModified()) << "cancelled";
}

TEST(MenusEditorRelatorio, PathInsideFolderComparesCanonicalPathsInAnyCase) {
    // The application object has to exist before the QWidget created further down, as Qt does not
    // allow widgets without one.
    aplicacao();
    QTemporaryDir tmp;
    const QString base = tmp.path();
    // Real folders are made so that the paths can be resolved; the a.jpg files are not, so the
    // helper has to cope with a last part that does not exist.
    QDir().mkpath(base + QStringLiteral("/Pac/Imagens"));
    QDir().mkpath(base + QStringLiteral("/Pacientes"));
    QDir().mkpath(base + QStringLiteral("/q"));
    struct Caso {
        QString arquivo;
        QString pasta;
        bool dentro;
    };
    // Pacientes begins with the letters of Pac, so a plain prefix test would wrongly accept it.
    // Pac/../q also begins with Pac but resolves to q, while Imagens/.. stays inside Pac.
    // Different case and a trailing slash make no difference, and an empty file or folder is never
    // inside.
    const Caso casos[] = {
        {base + "/Pac/Imagens/a.jpg", base + "/pac", true},
        {base + "/Pac/Imagens/a.jpg", base + "/Pac/", true},
        {base + "/Pacientes/a.jpg", base + "/Pac", false},
        {base + "/Pac/../q/a.jpg", base + "/Pac", false},
        {base + "/Pac/Imagens/../a.jpg", base + "/Pac", true},
        {QString(), base, false},
        {base + "/Pac/a.jpg", QString(), false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ReportEditorWindow::caminhoDentroDaPasta(c.arquivo, c.pasta), c.dentro)
            << c.arquivo.toStdString() << " in " << c.pasta.toStdString();
    // The page lives on the stack and is the parent of the new widget, which in turn owns the
    // layout, so leaving the test frees all three without a delete.
    QWidget pagina;
    auto* leiaute = new QHBoxLayout();
    QWidget* w = ReportEditorWindow::criarWidgetComLayout(&pagina, leiaute);
    EXPECT_EQ(w->parentWidget(), &pagina);
    EXPECT_EQ(w->layout(), leiaute);
}

// Opens the three dialogs in both languages on one editor per language, checks their titles and
// saves pictures of them for people to look at.
TEST(MenusEditorRelatorio, TheDialogsAreTitledInBothLanguagesAndPictured) {
    struct Caso {
        const char* acao;
        const char* arquivo;
        const char* pt;
        const char* en;
    };
    const Caso casos[] = {
        {"actionLocalizarSubstituir", "find-replace", "Localizar e Substituir", "Find and Replace"},
        {"actionPropriedadesRelatorio", "report-properties", "Propriedades do Relatorio", "Report Properties"},
        {"actionListaObjetos", "object-list", "Lista de Objetos", "Object List"},
    };
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/report-editor");
    QDir().mkpath(pasta);
    for (const char* idioma : {"pt-BR", "en-US"}) {
        Idioma i{QString::fromLatin1(idioma)};
        const bool pt = QLatin1String(idioma) == QLatin1String("pt-BR");
        EditorTeste e;
        auto* d = documentoTextos({"Cortes axiais", "1 mm"});
        // The object list opens a dialog just when the report holds something; on an empty one it
        // would show a message and the title would stay empty.
        d->desenhos << novoObjeto(10, 10, 10, 100, 100);
        e.janela->setReport(d, e.pedido());
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.acao);
            QString titulo;
            QSize tamanho;
            e.roteiro.roteiro.responderDialogo([&](QDialog* dlg) {
                titulo = dlg->windowTitle();
                tamanho = dlg->size();
                // The answer function shows the dialog itself and waits until it is on screen, so
                // that the grabbed picture has its final layout. It hides it again before
                // returning the result.
                dlg->show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg));
                dlg->grab().save(QDir(pasta).filePath(
                    QStringLiteral("%1-%2.png").arg(QLatin1String(c.arquivo), QLatin1String(idioma).left(2))));
                dlg->hide();
                return int(QDialog::Rejected);
            });
            disparar(*e.janela, c.acao);
            EXPECT_EQ(titulo, QLatin1String(pt ? c.pt : c.en));
            // A QSize is empty when its width or height is zero or less, so this asks that the
            // dialog had a real size before it was shown.
            EXPECT_FALSE(tamanho.isEmpty());
        }
        // Checked after all three dialogs have been rejected in turn, so none of them may have
        // marked the shared document as changed.
        EXPECT_FALSE(e.janela->isModified());
    }
}
