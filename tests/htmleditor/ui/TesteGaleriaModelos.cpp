// The models gallery shown alone, as the document-generation dialog will
// host it, over a library and a patient's "docs" the tests write: the
// pictures of its cards (beside the file, the rendered first page, the
// extension), the run-long preview store a keystroke must not bypass, the
// documents, one selection over every list, and the new-model, delete and
// prompt flows answered through the user-interaction seam.

#include "ApoioEditor.h"
#include "htmleditor/PromptModelo.h"
#include "htmleditor/ui/DocxTemplateGalleryWidget.h"
#include "htmleditor/ui/DocxTemplatePromptDialog.h"
#include "htmleditor/ui/GalleryGridList.h"
#include "support/PastaSomenteLeitura.h"
#include "support/RoteiroInstalado.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace ozra::teste;

namespace {

/// "<name>.docx" for each name, through python-docx: the name in large
/// letters and a picture inside.
void escreverDocx(const QString& pasta, const QStringList& nomes) {
    // The picture is needed just while the script builds the models, so it is removed once the
    // process has ended and the library is left with the models alone.
    const QString figura = gravarPng(pasta + QStringLiteral("/.figura-interna.png"), QSize(60, 40), Qt::blue);
    QProcess p;
    p.start(
        QStringLiteral("/usr/bin/python3"),
        QStringList{QStringLiteral(OZRA_SOURCE_DIR "/tests/htmleditor/dados/galeria-docx.py"), pasta, figura} + nomes);
    // A failed ASSERT leaves this helper but not its caller, so a test would go on with no models
    // written. ASSERT also needs a function returning void, which is why the helpers using it
    // return nothing.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile::remove(figura);
}

void escreverTexto(const QString& caminho, const QByteArray& texto) {
    // Missing parents are made first, so a caller can name a nested file such as "Orto/Fase
    // 1/Plano.docy" without preparing its folders.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

QByteArray lerTexto(const QString& caminho) {
    QFile f(caminho);
    // The marker keeps a file that cannot be opened apart from one that is there but empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

/// The lists now in the gallery, in layout order.
QList<GalleryGridList*> listas(DocxTemplateGalleryWidget& g) {
    // Walking the layout, not the child widgets, gives the order on screen and leaves out a list
    // that a rebuild has dropped but Qt has not yet deleted, a state the deletion test goes
    // through.
    QList<GalleryGridList*> r;
    auto* conteudo = g.findChild<QWidget*>(QStringLiteral("docxTemplateContent"));
    for (int i = 0; i < conteudo->layout()->count(); ++i)
        if (auto* l = qobject_cast<GalleryGridList*>(conteudo->layout()->itemAt(i)->widget())) r << l;
    return r;
}

/// The object names and texts of the content's rows, in layout order.
QStringList linhas(DocxTemplateGalleryWidget& g) {
    QStringList r;
    auto* conteudo = g.findChild<QWidget*>(QStringLiteral("docxTemplateContent"));
    for (int i = 0; i < conteudo->layout()->count(); ++i) {
        QWidget* w = conteudo->layout()->itemAt(i)->widget();
        if (auto* l = qobject_cast<QLabel*>(w))
            r << l->text();
        else if (auto* lista = qobject_cast<QListWidget*>(w)) {
            // A whole list becomes one entry, such as "[Atestado,Carta]". The full library
            // therefore gives six rows: three labels and three lists.
            QStringList cartoes;
            for (int k = 0; k < lista->count(); ++k) cartoes << lista->item(k)->text();
            r << QLatin1Char('[') + cartoes.join(QLatin1Char(',')) + QLatin1Char(']');
        }
    }
    return r;
}

// Returns the first card with this text, and sets "dono" just when one is found. The item belongs
// to its list, so the pointer is good until the gallery is rebuilt; look the card up again after
// that.
QListWidgetItem* cartao(DocxTemplateGalleryWidget& g, const QString& texto, GalleryGridList** dono = nullptr) {
    for (GalleryGridList* l : listas(g))
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text() == texto) {
                if (dono) *dono = l;
                return l->item(i);
            }
    return nullptr;
}

void clicar(DocxTemplateGalleryWidget& g, const QString& texto) {
    GalleryGridList* l = nullptr;
    QListWidgetItem* item = cartao(g, texto, &l);
    ASSERT_TRUE(item) << texto.toStdString();
    // visualItemRect is in viewport coordinates, so the card is scrolled into view before its
    // centre is taken. Otherwise the click could land outside the viewport.
    l->scrollToItem(item);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(item).center());
}

/// The right button on the card, as the window system delivers it.
void menuDoCartao(DocxTemplateGalleryWidget& g, const QString& texto) {
    GalleryGridList* l = nullptr;
    QListWidgetItem* item = cartao(g, texto, &l);
    ASSERT_TRUE(item) << texto.toStdString();
    l->scrollToItem(item);
    const QPoint ponto = l->visualItemRect(item).center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, ponto, l->viewport()->mapToGlobal(ponto));
    // sendEvent returns after the handler has run, with any menu and the dialogs it opens. The
    // answers must therefore be queued before this helper is called.
    QApplication::sendEvent(l->viewport(), &e);
}

QImage icone(QListWidgetItem* item) {
    // The pixel positions in the tests below assume this 280 by 380 size.
    return item->icon().pixmap(280, 380).toImage();
}

int pixelsDe(const QImage& q, const QRect& r, const std::function<bool(QColor)>& teste) {
    // QRect's bottom and right are the last row and column inside it, hence "<=". QRect(20, 20,
    // 240, 340) covers x from 20 to 259 and y from 20 to 359, which is 81600 pixels.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += teste(QColor(q.pixel(x, y)));
    return n;
}

// All three channels must be low, so the models' blue inner picture (0, 0, 255) does not pass for
// black text.
bool escuro(QColor c) {
    return c.red() < 60 && c.green() < 60 && c.blue() < 60;
}

/// A library with Laudo.docx (no picture beside), Outro.docx with a
/// green Outro.png, Foto.docx with a red Foto.jpg and a green Foto.png, a
/// DOCX that is no zip, Nota.html and a group "Orto/Fase 1"; "docs" with
/// a ".docy", an HTML and a DOCX.
struct Biblioteca {
    // Must stay the first member: members are initialised in order, and both paths below are built
    // from it. Its destructor removes the folder with everything the tests wrote.
    QTemporaryDir tmp;
    QString pasta = tmp.path() + QStringLiteral("/docx-templates");
    QString docs = tmp.path() + QStringLiteral("/paciente/docs");
    Biblioteca() {
        QDir().mkpath(pasta);
        // Comes before the copy into "docs" further down, which needs Laudo.docx to exist.
        escreverDocx(pasta, {QStringLiteral("Laudo"), QStringLiteral("Outro"), QStringLiteral("Foto")});
        gravarPng(pasta + QStringLiteral("/Outro.png"), QSize(100, 100), QColor(20, 180, 40));
        {
            // Foto gets two pictures of different colours, so the colour on its card tells which
            // file was used.
            QImage vermelho(QSize(100, 50), QImage::Format_RGB32);
            vermelho.fill(QColor(220, 20, 20));
            EXPECT_TRUE(vermelho.save(pasta + QStringLiteral("/Foto.jpg"), "JPG", 100));
        }
        gravarPng(pasta + QStringLiteral("/Foto.png"), QSize(100, 100), QColor(20, 180, 40));
        escreverTexto(pasta + QStringLiteral("/Quebrado.docx"), "isto nao e um zip");
        escreverTexto(pasta + QStringLiteral("/Nota.html"), "<p style=\"font-size:72pt\"><b>NOTA CLINICA</b></p>");
        escreverTexto(pasta + QStringLiteral("/Orto/Fase 1/Plano.docy"), "<p>Plano</p>");
        escreverTexto(docs + QStringLiteral("/Carta.docy"), "<p>Carta ao paciente</p>");
        escreverTexto(docs + QStringLiteral("/Atestado.html"), "<p>Atestado</p>");
        // A DOCX among the patient's documents, there to show that the gallery leaves it out.
        QFile::copy(pasta + QStringLiteral("/Laudo.docx"), docs + QStringLiteral("/Antigo.docx"));
    }
    // The absolute form is the one the gallery puts in its cards and signals, so results can be
    // compared as plain strings.
    QString arquivo(const QString& nome) const { return QFileInfo(pasta + "/" + nome).absoluteFilePath(); }
};

struct Galeria {
    DocxTemplateGalleryWidget g;
    explicit Galeria(const Biblioteca& b, bool documentos = true) {
        // The trailing "/./" is deliberate: libraryFolder() is expected to give back the cleaned
        // path.
        g.setLibraryFolder(b.pasta + QStringLiteral("/./"));
        if (documentos) g.setDocumentsFolder(b.docs);
        // Both folders are set before this call, which fills the lists; the tests find the cards
        // ready once the constructor ends.
        g.reloadCurrentFolder();
    }
};

}  // namespace

TEST(GaleriaModelos, CardsShowThePictureBesideElseTheRenderedPageElseTheExtension) {
    AvisoEsperado aviso("propagateSizeHints");
    // The labels compared below depend on the language, so it is set before the gallery is built.
    Idioma idioma("pt-BR");
    Biblioteca b;
    Galeria t(b);
    EXPECT_EQ(t.g.libraryFolder(), QDir::cleanPath(b.pasta));
    // Extensions are dropped from the card texts, a folder inside a folder becomes one heading
    // joined by " / ", and Antigo.docx from "docs" does not appear.
    EXPECT_EQ(linhas(t.g),
              (QStringList{"Documentos", "[Atestado,Carta]", "Modelos",
                           "[Documento em branco,Foto,Laudo,Nota,Outro,Quebrado]", "Grupo: Orto / Fase 1", "[Plano]"}));
    // The inside of the card, away from the border, so that the frame's own colours do not enter
    // the counts.
    const QRect miolo(20, 20, 240, 340);
    // The ".jpg" before the ".png".
    const QImage foto = icone(cartao(t.g, "Foto"));
    // A range and not an exact colour, because JPEG may shift the values slightly. Had the green
    // PNG been chosen, its green of 180 would fail the test for under 60. The 20000 is about a
    // quarter of the 81600 pixels, which leaves room for a picture that does not fill the card.
    EXPECT_GT(pixelsDe(foto, miolo, [](QColor c) { return c.red() > 180 && c.green() < 60; }), 20000);
    const QImage outro = icone(cartao(t.g, "Outro"));
    // PNG keeps colours exactly and a flat colour stays the same when scaled, so equality is fine
    // here.
    EXPECT_GT(pixelsDe(outro, miolo, [](QColor c) { return c == QColor(20, 180, 40); }), 20000);
    // No picture beside: the first page, with the model's large black text
    // on white.
    const QImage laudo = icone(cartao(t.g, "Laudo"));
    // Two fixed points near the edge pin the border and the margin beside the page, which the
    // inner rectangle leaves out.
    EXPECT_EQ(QColor(laudo.pixel(3, 3)), QColor(8, 8, 8));
    EXPECT_EQ(QColor(laudo.pixel(6, 200)), QColor(145, 145, 145));
    EXPECT_GT(pixelsDe(laudo, miolo, [](QColor c) { return c == QColor(Qt::white); }), 40000);
    // The upper band of the card, where the large model name falls. Dark pixels here show that the
    // text was really drawn and not just a white page.
    EXPECT_GT(pixelsDe(laudo, QRect(10, 10, 260, 120), escuro), 100);
    const QImage preview = DocxTemplateGalleryWidget::renderDocumentPreview(b.arquivo("Laudo.docx"), 268, 368);
    ASSERT_FALSE(preview.isNull());
    // The page is fitted inside the 268 by 368 box in proportion: the height is used in full and
    // the width ends at 260, not stretched to 268.
    EXPECT_EQ(preview.size(), QSize(260, 368));
    // A DOCX that cannot be unpacked: "DOCX" on the white page.
    EXPECT_TRUE(DocxTemplateGalleryWidget::renderDocumentPreview(b.arquivo("Quebrado.docx"), 268, 368).isNull());
    const QImage quebrado = icone(cartao(t.g, "Quebrado"));
    EXPECT_GT(pixelsDe(quebrado, miolo, [](QColor c) { return c == QColor(Qt::white); }), 60000);
    // The rectangle is centred on the card: 60 + 160/2 = 140 and 160 + 60/2 = 190, half of 280 and
    // of 380. The limit of 160 also admits the grey edges of smoothed letters.
    const int letras =
        pixelsDe(quebrado, QRect(60, 160, 160, 60), [](QColor c) { return c.red() < 160 && c.red() == c.green(); });
    EXPECT_GT(letras, 40);
    // The same band that held Laudo's text must be empty here, which tells the extension card from
    // a rendered page.
    EXPECT_EQ(pixelsDe(quebrado, QRect(10, 10, 260, 120), escuro), 0);
    // The HTML model is rendered too.
    EXPECT_GT(pixelsDe(icone(cartao(t.g, "Nota")), QRect(10, 10, 260, 120), escuro), 100);
    // The blank card.
    QListWidgetItem* branco = cartao(t.g, "Documento em branco");
    EXPECT_EQ(QColor(icone(branco).pixel(0, 0)), QColor(150, 150, 150));
    // The card's data is what separates the kinds: an empty path in UserRole marks the blank card,
    // and true in UserRole + 1 marks a patient's document.
    EXPECT_EQ(branco->data(Qt::UserRole).toString(), QString());
    EXPECT_EQ(cartao(t.g, "Laudo")->data(Qt::UserRole).toString(), b.arquivo("Laudo.docx"));
    EXPECT_FALSE(cartao(t.g, "Laudo")->data(Qt::UserRole + 1).toBool());
    EXPECT_TRUE(cartao(t.g, "Carta")->data(Qt::UserRole + 1).toBool());
    EXPECT_EQ(cartao(t.g, "Laudo")->toolTip(), b.arquivo("Laudo.docx"));
}

TEST(GaleriaModelos, AKeystrokeConvertsNoModelAndAChangedModelIsRenderedAgain) {
    Idioma idioma("en-US");
    Biblioteca b;
    // The counter runs on for the whole process and other tests add to it, so just differences
    // mean anything. It is read before the gallery is built, because building it already converts.
    const int antes = DocxTemplateGalleryWidget::previewConversionCount();
    Galeria t(b);
    // Laudo, Quebrado, Nota, Plano, Carta, Atestado: the files without a
    // picture beside.
    EXPECT_EQ(DocxTemplateGalleryWidget::previewConversionCount() - antes, 6);
    auto* busca = t.g.findChild<QLineEdit*>(QStringLiteral("docxTemplateSearch"));
    ASSERT_TRUE(busca);
    const int primeira = DocxTemplateGalleryWidget::previewConversionCount();
    // Typing and erasing a letter changes the filter twice and ends with the full list again. The
    // count must not move, although the cards are shown anew.
    QTest::keyClicks(busca, QStringLiteral("l"));
    QTest::keyClick(busca, Qt::Key_Backspace);
    EXPECT_EQ(DocxTemplateGalleryWidget::previewConversionCount(), primeira);
    EXPECT_EQ(linhas(t.g).size(), 6);
    // A changed model (new size and time) is converted again, alone.
    QTest::qWait(20);
    escreverTexto(b.arquivo("Nota.html"), "<p>outra nota, mais longa</p>");
    QFile f(b.arquivo("Nota.html"));
    // setFileTime works on an open file, hence the reopening. The time is put five seconds ahead
    // so that it differs from the first one even where file times are coarse.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    f.close();
    t.g.reloadCurrentFolder();
    // One more conversion, for Nota alone: the other five previews come from the store.
    EXPECT_EQ(DocxTemplateGalleryWidget::previewConversionCount(), primeira + 1);
}

TEST(GaleriaModelos, DocumentsAreListedWithoutMenuOrDeleteAndOneSelectionSpansTheLists) {
    AvisoEsperado aviso("propagateSizeHints");
    Idioma idioma("pt-BR");
    RoteiroInstalado r;
    Biblioteca b;
    Galeria t(b);
    mostrar(t.g, QSize(1200, 900));
    EXPECT_EQ(cartao(t.g, "Antigo"), nullptr);  // a DOCX in "docs"
    auto* excluir = t.g.findChild<QPushButton*>(QStringLiteral("docxTemplateDeleteButton"));
    ASSERT_TRUE(excluir);
    // Nothing is selected yet, so there is nothing to delete.
    EXPECT_FALSE(excluir->isEnabled());
    clicar(t.g, "Carta");
    EXPECT_TRUE(cartao(t.g, "Carta")->isSelected());
    // The card is selected, but it is a patient's document, and the gallery deletes models only.
    EXPECT_FALSE(excluir->isEnabled());
    menuDoCartao(t.g, "Carta");
    EXPECT_TRUE(r.roteiro.menusPedidos.isEmpty());
    menuDoCartao(t.g, "Documento em branco");
    EXPECT_TRUE(r.roteiro.menusPedidos.isEmpty());
    clicar(t.g, "Laudo");
    EXPECT_TRUE(excluir->isEnabled());
    // Carta, Laudo and Plano sit in three different lists. Qt keeps a selection for each list by
    // itself, so the gallery has to clear the others when a card is clicked.
    EXPECT_FALSE(cartao(t.g, "Carta")->isSelected());
    clicar(t.g, "Plano");
    EXPECT_TRUE(excluir->isEnabled());
    EXPECT_FALSE(cartao(t.g, "Laudo")->isSelected());
    clicar(t.g, "Documento em branco");
    EXPECT_FALSE(excluir->isEnabled());
    EXPECT_FALSE(cartao(t.g, "Plano")->isSelected());
    // The sum over all the lists catches a selection left behind in a list that the checks above
    // did not look at.
    int selecionados = 0;
    for (GalleryGridList* l : listas(t.g)) selecionados += l->selectedItems().size();
    EXPECT_EQ(selecionados, 1);

    // The choices: model, document, blank.
    QSignalSpy modelo(&t.g, &DocxTemplateGalleryWidget::templateChosen);
    QSignalSpy documento(&t.g, &DocxTemplateGalleryWidget::documentChosen);
    QSignalSpy branco(&t.g, &DocxTemplateGalleryWidget::blankDocumentChosen);
    for (const char* nome : {"Laudo", "Carta", "Documento em branco"}) {
        clicar(t.g, nome);
        GalleryGridList* l = nullptr;
        cartao(t.g, nome, &l);
        // Return goes to the list that owns the clicked card, so the list is looked up again in
        // each pass.
        QTest::keyClick(l, Qt::Key_Return);
    }
    // One signal in each spy after three choices shows that no choice also fired another kind's
    // signal. ASSERT guards the indexing that follows.
    ASSERT_EQ(modelo.size(), 1);
    EXPECT_EQ(modelo[0][0].toString(), b.arquivo("Laudo.docx"));
    ASSERT_EQ(documento.size(), 1);
    EXPECT_EQ(documento[0][0].toString(), QFileInfo(b.docs + "/Carta.docy").absoluteFilePath());
    EXPECT_EQ(branco.size(), 1);
}

TEST(GaleriaModelos, AFilterMatchingNothingLeavesTheModelsLabelTheEmptyTextAndTheBlankCard) {
    Idioma idioma("en-US");
    Biblioteca b;
    Galeria t(b);
    EXPECT_EQ(linhas(t.g).at(0), QStringLiteral("Documents"));
    auto* busca = t.g.findChild<QLineEdit*>(QStringLiteral("docxTemplateSearch"));
    QTest::keyClicks(busca, QStringLiteral("CART"));
    // "CART" finds "Carta", so case does not count. The Models label and the blank card stay
    // although no model matches.
    EXPECT_EQ(linhas(t.g), (QStringList{"Documents", "[Carta]", "Models", "[Blank document]"}));
    busca->setText(QStringLiteral("plan"));
    // "No item found." is absent here: the Models list has no match, but the group does. The text
    // appears when nothing matches anywhere, as with "zzz".
    EXPECT_EQ(linhas(t.g), (QStringList{"Models", "[Blank document]", "Group: Orto / Fase 1", "[Plano]"}));
    busca->setText(QStringLiteral("zzz"));
    EXPECT_EQ(linhas(t.g), (QStringList{"Models", "No item found.", "[Blank document]"}));
    // Spaces only are no filter.
    busca->setText(QStringLiteral("   "));
    EXPECT_EQ(linhas(t.g).size(), 6);
}

TEST(GaleriaModelos, TheNewModelFlowMakesADocyWithItsPromptOrSaysWhyNot) {
    Idioma idioma("en-US");
    RoteiroInstalado r;
    Biblioteca b;
    Galeria t(b);
    mostrar(t.g, QSize(1200, 900));
    auto* adicionar = t.g.findChild<QPushButton*>(QStringLiteral("docxTemplateAddButton"));
    ASSERT_TRUE(adicionar);
    QSignalSpy criado(&t.g, &DocxTemplateGalleryWidget::modeloCriado);
    // The rules file is kept outside the library, so it cannot be mistaken for something the
    // gallery wrote there.
    const QString regras = b.tmp.path() + QStringLiteral("/regras.txt");
    escreverTexto(regras, "  sempre em topicos  ");

    // Yes, the prompt loaded from a file, and the name "a/b:c".
    r.roteiro.responder(CInteracaoUsuario::Sim);
    r.roteiro.responderArquivo(regras);
    r.roteiro.responderDialogo([](QDialog* d) {
        auto* dialogo = qobject_cast<htmleditor::DocxTemplatePromptDialog*>(d);
        // If another dialog comes up, rejecting it ends the flow, and the checks below fail
        // instead of a null pointer being used.
        if (!dialogo) return int(QDialog::Rejected);
        dialogo->anexarArquivoDeRegras();
        return int(QDialog::Accepted);
    });
    // The outer spaces are trimmed and "/" and ":" are dropped, so "  a/b:c  " gives "abc.docy".
    r.roteiro.responderTexto(true, QStringLiteral("  a/b:c  "));
    QTest::mouseClick(adicionar, Qt::LeftButton);
    const QString abc = b.arquivo("abc.docy");
    EXPECT_EQ(lerTexto(abc), QByteArray("<p></p>"));
    EXPECT_EQ(lerTexto(abc + ".prompt"), QByteArray("sempre em topicos"));
    // The signal carries the model's path, the trimmed prompt and the path of the rules file it
    // came from.
    ASSERT_EQ(criado.size(), 1);
    EXPECT_EQ(criado[0][0].toString(), abc);
    EXPECT_EQ(criado[0][1].toString(), QStringLiteral("sempre em topicos"));
    EXPECT_EQ(criado[0][2].toString(), regras);
    ASSERT_FALSE(r.roteiro.mostradas.isEmpty());
    EXPECT_EQ(r.roteiro.mostradas[0].titulo, QStringLiteral("New model"));
    EXPECT_EQ(r.roteiro.mostradas[0].icone, CInteracaoUsuario::Icone::Pergunta);
    EXPECT_EQ(r.roteiro.mostradas[0].padrao, int(CInteracaoUsuario::Sim));
    EXPECT_TRUE(r.roteiro.mostradas[0].texto.startsWith(QStringLiteral("Do you want to enter a prompt?")));
    ASSERT_FALSE(r.roteiro.textosPedidos.isEmpty());
    EXPECT_EQ(r.roteiro.textosPedidos.last().rotulo, QStringLiteral("What should the model be called?"));
    // The test does not reload, so the new card shows that the gallery rebuilt itself.
    EXPECT_TRUE(cartao(t.g, "abc"));  // rebuilt

    // Each refusal: the answers, then the warning it must give.
    const QString valido = QStringLiteral("Enter a valid model name (without the characters \\ / : * ? \" < > |).");
    // The first name holds nothing but spaces and forbidden characters, so nothing is left of it.
    // The second collides with the "abc.docy" made above.
    const struct {
        const char* nome;
        const char* aviso;
    } casos[] = {
        {" \\/:*?\"<>| ", "Enter a valid model name (without the characters \\ / : * ? \" < > |)."},
        {"abc", "A model with this name already exists in the library."},
    };
    for (const auto& c : casos) {
        r.roteiro.mostradas.clear();
        r.roteiro.responder(CInteracaoUsuario::Nao);
        r.roteiro.responderTexto(true, QString::fromUtf8(c.nome));
        QTest::mouseClick(adicionar, Qt::LeftButton);
        // With the record cleared in each pass, entry 0 is the prompt question and entry 1 the
        // warning.
        ASSERT_EQ(r.roteiro.mostradas.size(), 2) << c.nome;
        EXPECT_EQ(r.roteiro.mostradas[1].texto, QString::fromUtf8(c.aviso));
        EXPECT_EQ(r.roteiro.mostradas[1].icone, CInteracaoUsuario::Icone::Aviso);
        EXPECT_EQ(r.roteiro.mostradas[1].titulo, QStringLiteral("New model"));
    }
    EXPECT_EQ(casos[0].aviso, valido);
    // Still the one model from before: a refused name must not announce anything.
    EXPECT_EQ(criado.size(), 1);

    // Cancel at the question, or at the name: nothing.
    r.roteiro.mostradas.clear();
    // Cancel stops the flow at once, so no name is queued for this click. "Nao" would go on to ask
    // for it.
    r.roteiro.responder(CInteracaoUsuario::Cancelar);
    QTest::mouseClick(adicionar, Qt::LeftButton);
    r.roteiro.responder(CInteracaoUsuario::Nao);
    r.roteiro.responderTexto(false, QStringLiteral("novo"));
    QTest::mouseClick(adicionar, Qt::LeftButton);
    // Two clicks gave two questions and no warning: giving up is not an error. The name "novo"
    // came with a refusal and must be ignored.
    EXPECT_EQ(r.roteiro.mostradas.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(b.arquivo("novo.docy")));

    // No prompt: the model alone, no prompt file.
    r.roteiro.responder(CInteracaoUsuario::Nao);
    r.roteiro.responderTexto(true, QStringLiteral("sem prompt"));
    QTest::mouseClick(adicionar, Qt::LeftButton);
    EXPECT_EQ(lerTexto(b.arquivo("sem prompt.docy")), QByteArray("<p></p>"));
    EXPECT_FALSE(QFileInfo::exists(b.arquivo("sem prompt.docy.prompt")));
    ASSERT_EQ(criado.size(), 2);
    EXPECT_EQ(criado[1][1].toString(), QString());
    EXPECT_EQ(criado[1][2].toString(), QString());

    // A library that cannot be written.
    {
        PastaSomenteLeitura fechada(b.pasta);
        // Where the folder cannot be closed to writing, ativa() is false and these checks are
        // skipped, since the file would simply be created.
        if (fechada.ativa()) {
            r.roteiro.mostradas.clear();
            r.roteiro.responder(CInteracaoUsuario::Nao);
            r.roteiro.responderTexto(true, QStringLiteral("falha"));
            QTest::mouseClick(adicionar, Qt::LeftButton);
            ASSERT_EQ(r.roteiro.mostradas.size(), 2);
            EXPECT_EQ(r.roteiro.mostradas[1].texto, QStringLiteral("Could not create the model file in the library."));
            EXPECT_FALSE(QFileInfo::exists(b.arquivo("falha.docy")));
        }
    }
    // Holds whether or not the block above ran.
    EXPECT_EQ(criado.size(), 2);

    // No library set.
    DocxTemplateGalleryWidget sem;
    r.roteiro.mostradas.clear();
    QTest::mouseClick(sem.findChild<QPushButton*>(QStringLiteral("docxTemplateAddButton")), Qt::LeftButton);
    // The warning is the first and only message: the folder is checked before the prompt question,
    // so no answer is queued.
    ASSERT_EQ(r.roteiro.mostradas.size(), 1);
    EXPECT_EQ(r.roteiro.mostradas[0].texto, QStringLiteral("The model library folder is not configured."));
    EXPECT_TRUE(r.roteiro.textosPedidos.size() >= 1);
}

TEST(GaleriaModelos, DeletingByTheButtonOrTheCardsMenuRemovesTheModelAndItsPrompt) {
    Idioma idioma("pt-BR");
    RoteiroInstalado r;
    Biblioteca b;
    Galeria t(b);
    mostrar(t.g, QSize(1200, 900));
    // Gives the model a prompt file, "Laudo.docx.prompt", so that deletion has a companion to
    // remove.
    ASSERT_TRUE(htmleditor::writeTemplatePrompt(b.arquivo("Laudo.docx"), QStringLiteral("regras do laudo")));
    auto* excluir = t.g.findChild<QPushButton*>(QStringLiteral("docxTemplateDeleteButton"));

    // No keeps it.
    clicar(t.g, "Laudo");
    r.roteiro.responder(CInteracaoUsuario::Nao);
    QTest::mouseClick(excluir, Qt::LeftButton);
    ASSERT_EQ(r.roteiro.mostradas.size(), 1);
    EXPECT_EQ(r.roteiro.mostradas[0].titulo, QStringLiteral("Excluir modelo"));
    EXPECT_EQ(r.roteiro.mostradas[0].texto,
              QStringLiteral("Deseja excluir o modelo \"Laudo\"?\nO arquivo sera removido da biblioteca."));
    // No is the default here, unlike the Yes of the new-model question: a stray Enter must not
    // delete.
    EXPECT_EQ(r.roteiro.mostradas[0].padrao, int(CInteracaoUsuario::Nao));
    EXPECT_TRUE(QFileInfo::exists(b.arquivo("Laudo.docx")));
    EXPECT_TRUE(QFileInfo::exists(b.arquivo("Laudo.docx.prompt")));

    // Yes by the button: the file and its prompt go, the gallery is rebuilt.
    r.roteiro.responder(CInteracaoUsuario::Sim);
    // No new click on the card is needed: after the No, Laudo is still selected.
    QTest::mouseClick(excluir, Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(b.arquivo("Laudo.docx")));
    EXPECT_FALSE(QFileInfo::exists(b.arquivo("Laudo.docx.prompt")));
    EXPECT_EQ(cartao(t.g, "Laudo"), nullptr);
    // The rebuild leaves nothing selected, so the button goes back to disabled.
    EXPECT_FALSE(excluir->isEnabled());

    // Yes from the card's menu: the list that asked is rebuilt away inside
    // its own signal and deleted only afterwards.
    GalleryGridList* dona = nullptr;
    ASSERT_TRUE(cartao(t.g, "Plano", &dona));
    // QPointer turns null when its object is destroyed, which lets the test see exactly when the
    // list goes.
    QPointer<GalleryGridList> viva = dona;
    // The first action of the card's menu deletes the model; the second, used in the next test,
    // edits its prompt.
    r.roteiro.responderMenu([](QMenu* m) { return m->actions().value(0); });
    r.roteiro.responder(CInteracaoUsuario::Sim);
    menuDoCartao(t.g, "Plano");
    ASSERT_EQ(r.roteiro.menusPedidos.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(b.arquivo("Orto/Fase 1/Plano.docy")));
    EXPECT_EQ(cartao(t.g, "Plano"), nullptr);
    // The list is still on the call stack when its menu asks for the deletion. Destroying it
    // during the rebuild would return into a dead object.
    EXPECT_TRUE(viva);
    // Deferred deletions wait for the event loop, which a test does not enter by itself, so they
    // are delivered here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(viva);

    // A file already gone: no question, just the rebuild.
    ASSERT_TRUE(QFile::remove(b.arquivo("Nota.html")));
    r.roteiro.mostradas.clear();
    r.roteiro.responderMenu([](QMenu* m) { return m->actions().value(0); });
    menuDoCartao(t.g, "Nota");
    EXPECT_TRUE(r.roteiro.mostradas.isEmpty());
    EXPECT_EQ(cartao(t.g, "Nota"), nullptr);

    // A model that cannot be removed: the warning, and it stays.
    {
        // On Linux, removing a file needs write permission on its folder, not on the file, so
        // closing the folder is enough to make the deletion fail.
        PastaSomenteLeitura fechada(b.pasta);
        if (fechada.ativa()) {
            clicar(t.g, "Outro");
            r.roteiro.responder(CInteracaoUsuario::Sim);
            QTest::mouseClick(excluir, Qt::LeftButton);
            // Counted from the clear() in the step before: the question, then the warning.
            ASSERT_EQ(r.roteiro.mostradas.size(), 2);
            EXPECT_EQ(r.roteiro.mostradas[1].texto, QStringLiteral("Nao foi possivel excluir o modelo."));
            EXPECT_TRUE(QFileInfo::exists(b.arquivo("Outro.docx")));
        }
    }
}

TEST(GaleriaModelos, EditPromptFromTheCardsMenuRewritesThePromptFile) {
    Idioma idioma("en-US");
    RoteiroInstalado r;
    Biblioteca b;
    Galeria t(b);
    mostrar(t.g, QSize(1200, 900));
    // The prompt starts under the other accepted name, ".prompt.txt". The dialog must show it, and
    // saving must move it to ".prompt" and leave no second copy.
    escreverTexto(b.arquivo("Outro.docx.prompt.txt"), "antigo");
    QString lidoNoDialogo;
    QString tituloDialogo;
    // value(1) gives null instead of failing when the menu has fewer actions.
    r.roteiro.responderMenu([](QMenu* m) { return m->actions().value(1); });
    r.roteiro.responderDialogo([&](QDialog* d) {
        auto* texto = d->findChild<QPlainTextEdit*>(QStringLiteral("docxPromptText"));
        if (!texto) return int(QDialog::Rejected);
        // The old text is read before it is replaced, to show that the dialog opened with the
        // stored prompt.
        lidoNoDialogo = texto->toPlainText();
        tituloDialogo = d->windowTitle();
        texto->setPlainText(QStringLiteral("novas regras"));
        return int(QDialog::Accepted);
    });
    menuDoCartao(t.g, "Outro");
    ASSERT_EQ(r.roteiro.menusPedidos.size(), 1);
    EXPECT_EQ(lidoNoDialogo, QStringLiteral("antigo"));
    EXPECT_TRUE(tituloDialogo.contains(QStringLiteral("Outro")));
    EXPECT_EQ(lerTexto(b.arquivo("Outro.docx.prompt")), QByteArray("novas regras"));
    EXPECT_FALSE(QFileInfo::exists(b.arquivo("Outro.docx.prompt.txt")));
    // Rejected: the prompt stays.
    r.roteiro.responderMenu([](QMenu* m) { return m->actions().value(1); });
    // The text is compared with the one saved above, so a write after a rejected dialog would
    // show.
    r.roteiro.responderDialogo([](QDialog*) { return int(QDialog::Rejected); });
    menuDoCartao(t.g, "Outro");
    EXPECT_EQ(lerTexto(b.arquivo("Outro.docx.prompt")), QByteArray("novas regras"));
    EXPECT_TRUE(r.roteiro.mostradas.isEmpty());
}

TEST(GaleriaModelos, HostedInADialogInBothLanguagesAChosenModelClosesIt) {
    for (const char* codigo : {"pt-BR", "en-US"}) {
        AvisoEsperado aviso("propagateSizeHints");
        Idioma idioma(codigo);
        // Declared before the dialog, so it is destroyed after it and the folder outlives the
        // gallery that reads it.
        Biblioteca b;
        // Hosted as the document-generation dialog will host it: a dialog
        // holding the gallery alone, the folders set, then reloaded.
        QDialog dialogo;
        auto* coluna = new QVBoxLayout(&dialogo);
        coluna->setContentsMargins(0, 0, 0, 0);
        auto* g = new DocxTemplateGalleryWidget(&dialogo);
        coluna->addWidget(g);
        g->setLibraryFolder(b.pasta);
        g->setDocumentsFolder(b.docs);
        g->reloadCurrentFolder();
        QSignalSpy escolhido(g, &DocxTemplateGalleryWidget::templateChosen);
        QObject::connect(g, &DocxTemplateGalleryWidget::templateChosen, &dialogo, &QDialog::accept);
        mostrar(dialogo, QSize(1100, 1300));
        // Lets pending layout and paint events run, so that the grab shows the finished page.
        QCoreApplication::processEvents();
        const QImage q = dialogo.grab().toImage();
        // The green picture beside "Outro" is on the page.
        EXPECT_GT(pixelsDe(q, q.rect(), [](QColor c) { return c == QColor(20, 180, 40); }), 10000) << codigo;
        // The first two letters of the code name the file, "pt" or "en", so the second pass does
        // not overwrite the first one's image.
        EXPECT_TRUE(
            q.save(pastaScreenshots() + QStringLiteral("/models-gallery-%1.png").arg(QLatin1String(codigo).left(2))));
        // A model chosen with Enter closes the dialog with its path.
        clicar(*g, "Laudo");
        GalleryGridList* lista = nullptr;
        cartao(*g, "Laudo", &lista);
        QTest::keyClick(lista, Qt::Key_Return);
        ASSERT_EQ(escolhido.size(), 1);
        EXPECT_EQ(escolhido[0][0].toString(), b.arquivo("Laudo.docx"));
        EXPECT_EQ(dialogo.result(), int(QDialog::Accepted));
        // The signal is connected to accept(), so the key press alone must leave the dialog closed
        // with an accepted result.
        EXPECT_FALSE(dialogo.isVisible());
    }
}
