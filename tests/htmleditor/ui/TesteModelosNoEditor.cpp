// A document model's AI rules typed or loaded in their dialog (the file
// question answered by the scripted user), and a DOCX model with the
// patient's name and a picture converted and opened in the generated-
// document window as the report editor's "Generate document" opens it.
#include "ApoioEditor.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "htmleditor/ModelosDocumento.h"
#include "htmleditor/ui/DocxTemplatePromptDialog.h"
#include "htmleditor/ui/GeneratedDocumentWindow.h"
#include "htmleditor/ui/HtmlEditorWidget.h"
#include "htmleditor/ui/HtmlTextEdit.h"
#include "support/AmbienteTeste.h"
#include "support/RoteiroInstalado.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <memory>

using namespace htmleditor;
using namespace ozra::teste;

namespace {

// Writes the bytes under the personal folder's "regras" and returns the full path, so a test can
// both hand it to the scripted user and compare it with what the dialog reports. The same name
// twice would give the same path, so each fixture has its own.
QString arquivo(const QString& nome, const QByteArray& bytes) {
    const QString c = pastaPessoal() + QStringLiteral("/regras/") + nome;
    gravarArquivo(c, bytes);
    return c;
}

}  // namespace

// Three dialogs are built in turn: one for loading files and cancelling, one for accepting blank
// text, one for the English wording. Each starts from its own constructor arguments, so nothing
// loaded in the first can reach the next.
TEST(DialogoRegrasModelo, RulesAreTypedOrLoadedAndOnlyAnAcceptedTextCounts) {
    RoteiroInstalado r;
    // Held by pointer so that it can be destroyed before the English one is built further down;
    // two plain locals would overlap and end in reverse order.
    auto portugues = std::make_unique<Idioma>("pt-BR");
    const QString um = arquivo(QStringLiteral("um.txt"), "Regra do primeiro.\n");
    const QString dois = arquivo(QStringLiteral("dois.json"), "{\"regra\": \"segundo\"}");
    // Not zero bytes long: it holds two spaces, a newline and a space, so the dialog has to judge
    // the content and not the file size.
    const QString vazio = arquivo(QStringLiteral("vazio.txt"), "  \n ");

    {
        DocxTemplatePromptDialog d(QStringLiteral("   "), QStringLiteral("inicial"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Prompt do modelo")) << "a blank name gives no dash part";
        EXPECT_EQ(d.size(), QSize(620, 460));
        auto* texto = d.findChild<QPlainTextEdit*>(QStringLiteral("docxPromptText"));
        auto* anexar = d.findChild<QPushButton*>(QStringLiteral("docxPromptAttachButton"));
        auto* status = d.findChild<QLabel*>(QStringLiteral("docxPromptStatus"));
        ASSERT_TRUE(texto && anexar && status);
        EXPECT_EQ(texto->toPlainText(), QStringLiteral("inicial"));
        d.show();
        // Two files one after the other: the second replaces the first.
        r.roteiro.responderArquivo(um);
        // The answer must be queued before the click, because the click runs the button's handler
        // at once and the file question is asked inside it.
        QTest::mouseClick(anexar, Qt::LeftButton);
        EXPECT_EQ(texto->toPlainText(), QStringLiteral("Regra do primeiro.\n"));
        EXPECT_EQ(d.arquivoCarregado(), um);
        r.roteiro.responderArquivo(dois);
        QTest::mouseClick(anexar, Qt::LeftButton);
        EXPECT_EQ(texto->toPlainText(), QStringLiteral("{\"regra\": \"segundo\"}"));
        EXPECT_EQ(d.arquivoCarregado(), dois);
        EXPECT_EQ(status->text(), QStringLiteral("Carregado de: dois.json"));
        // An empty file and a missing one leave the box; the status says why.
        r.roteiro.responderArquivo(vazio);
        QTest::mouseClick(anexar, Qt::LeftButton);
        EXPECT_EQ(texto->toPlainText(), QStringLiteral("{\"regra\": \"segundo\"}"));
        // A file that opens but holds only blanks gets a different message from one that cannot be
        // opened, checked just below.
        EXPECT_EQ(status->text(), QStringLiteral("Nao foi possivel ler regras do arquivo escolhido."));
        r.roteiro.responderArquivo(pastaPessoal() + QStringLiteral("/regras/nao.txt"));
        QTest::mouseClick(anexar, Qt::LeftButton);
        EXPECT_EQ(status->text(), QStringLiteral("Nao foi possivel abrir o arquivo."));
        // The path still names the last file that loaded, so after two failed attempts it keeps
        // matching the text in the box.
        EXPECT_EQ(d.arquivoCarregado(), dois);
        // A cancelled question changes nothing.
        QTest::mouseClick(anexar, Qt::LeftButton);
        EXPECT_EQ(d.arquivoCarregado(), dois);
        // Cancel: the caller reads nothing of it.
        auto* botoes = d.findChild<QDialogButtonBox*>();
        ASSERT_TRUE(botoes);
        // The button is relabelled but is still found by its standard Ok role, so the lookup does
        // not depend on the language.
        EXPECT_EQ(botoes->button(QDialogButtonBox::Ok)->text(), QStringLiteral("Salvar"));
        QTest::mouseClick(botoes->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        EXPECT_EQ(d.result(), int(QDialog::Rejected));
    }
    {
        DocxTemplatePromptDialog d(QStringLiteral(" Laudo "), QString());
        // The name is tested for being blank but shown untrimmed: " Laudo " after the dash and its
        // space gives two spaces in the title.
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Prompt do modelo -  Laudo "));
        d.findChild<QPlainTextEdit*>(QStringLiteral("docxPromptText"))->setPlainText(QStringLiteral(" \n\t "));
        d.show();
        QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        EXPECT_EQ(d.result(), int(QDialog::Accepted));
        // Accepting is not enough to have rules: the result is Accepted, yet the text comes back
        // empty, so a caller has to look at both.
        EXPECT_TRUE(d.textoRegras().isEmpty()) << "blanks only are no rules";
        EXPECT_TRUE(d.arquivoCarregado().isEmpty());
    }
    portugues.reset();
    Idioma ingles("en-US");
    DocxTemplatePromptDialog d(QStringLiteral("Laudo"), QString());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Model prompt - Laudo"));
    EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("docxPromptAttachButton"))->text(),
              QStringLiteral("Attach rules..."));
}

// Runs the whole path: a script makes the DOCX, the conversion turns it into HTML, the window
// opens that HTML, and the checks read the body's text, its image resource and finally the painted
// pixels.
TEST(ModelosNoEditor, ADocxModelWithTheNameAndAPictureOpensFilledInTheGeneratedDocumentWindow) {
    aplicacao();
    RoteiroInstalado r;
    QTemporaryDir base;
    // The configuration is shared by the whole process, so the old folders are kept here and put
    // back at the end; the temporary ones vanish with the QTemporaryDir.
    const QString baseAntes = configuracaoGlobal()->pastaBase;
    const QString dadosAntes = configuracaoGlobal()->pastaDados;
    configuracaoGlobal()->pastaBase = base.path();
    configuracaoGlobal()->pastaDados = base.path() + QStringLiteral("/dados/");
    QDir().mkpath(configuracaoGlobal()->pastaDados);

    // The model, made by python-docx with the patient's name and a picture.
    const QString modelos = pastaPessoal() + QStringLiteral("/modelos");
    const QString figura = pastaPessoal() + QStringLiteral("/figura.png");
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(QColor(200, 30, 30));
    ASSERT_TRUE(img.save(figura));
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(OZRA_SOURCE_DIR "/tests/htmleditor/dados/modelos-docx.py"), modelos, figura, figura});
    // The limit is two minutes. False also comes back if the interpreter never started, so the
    // exit code is read only after a real run.
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    QString erro;
    // The name carries markup characters on purpose. Were it inserted unescaped, the "<b>" would
    // be parsed as a tag and be missing from the plain text compared below; the findings, in
    // contrast, are passed as HTML and lose their "<p>".
    const QString html =
        convertTemplateToHtml(modelos + QStringLiteral("/modelo.docx"), QStringLiteral("<p>Achados do exame</p>"),
                              {{QStringLiteral("NomePaciente"), QStringLiteral("Ana <b> & Cia")}}, &erro);
    ASSERT_FALSE(html.isEmpty()) << erro.toStdString();
    const QString docs = base.path() + QStringLiteral("/docs");
    ASSERT_EQ(openGeneratedDocumentEditor(nullptr, html, {}, {}, true, {}, {}, docs, {}, QString()), 0);
    // The opening call returns with the window still up and hands back only a code, so the window
    // is fetched separately. The cast gives null if there is none or it is of another type.
    auto* janela = qobject_cast<QMainWindow*>(currentGeneratedDocumentWindow());
    ASSERT_TRUE(janela);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    auto* editor = janela->findChild<HtmlEditorWidget*>();
    ASSERT_TRUE(editor);
    HtmlTextEdit* corpo = cartaoNoPalco(*editor)->findChild<HtmlTextEdit*>(QStringLiteral("bodyEdit"));
    ASSERT_TRUE(corpo);
    const QString texto = corpo->toPlainText();
    EXPECT_TRUE(texto.contains(QStringLiteral("Paciente: Ana <b> & Cia"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Achados do exame")));
    // The picture is in the body, at its own size.
    QSize tamanho;
    // Qt keeps an inline picture as a text fragment with an image format, whose name is the key to
    // the document's resource. The size is read from the stored image, not from the format's width
    // and height. With no picture, the size stays at QSize's invalid default and the check fails.
    for (QTextBlock b = corpo->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                const QImage i =
                    corpo->document()->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
                tamanho = i.size();
            }
    EXPECT_EQ(tamanho, QSize(40, 30));
    // Its red shows on screen.
    QCoreApplication::processEvents();
    const QImage tela = janela->grab().toImage();
    int vermelhos = 0;
    for (int y = 0; y < tela.height(); ++y)
        for (int x = 0; x < tela.width(); ++x) {
            const QColor c = tela.pixelColor(x, y);
            // Adds one for each pixel that passes. The fill of 200, 30, 30 meets all three limits,
            // and the margins leave room for slight colour changes. At full size the picture
            // covers 40 x 30 = 1200 pixels, well above the 200 asked for.
            vermelhos += c.red() > 170 && c.green() < 70 && c.blue() < 70;
        }
    EXPECT_GT(vermelhos, 200);
    tela.save(pastaCapturasTeste(QStringLiteral("htmleditor")) + QStringLiteral("modelo-docx.png"));
    // Saving an image does not create folders, so the path is made first.
    QDir().mkpath(OZRA_BINARY_DIR "/screenshots/htmleditor");
    tela.save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/htmleditor/modelo-docx.png"));

    // Queued before closing, so the reply is ready if the window asks a question while it closes.
    r.roteiro.responder(CInteracaoUsuario::Nao);
    janela->close();
    // Runs the event loop briefly so that work posted by the close is handled while the temporary
    // folders are still configured.
    QTest::qWait(20);
    configuracaoGlobal()->pastaBase = baseAntes;
    configuracaoGlobal()->pastaDados = dadosAntes;
}
