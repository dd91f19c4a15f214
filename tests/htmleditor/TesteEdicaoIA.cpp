// The protection of a section sent to the AI: what travels, what comes back
// from answers that keep, drop, double, escape or forge tokens, and the
// identity answer on sections the rich-text control itself exported.
#include "htmleditor/EdicaoIA.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

#include <functional>

using ozra::teste::AvisoEsperado;

namespace {

// The black square, 0x25A0, is 9632 in decimal, so the entities written as 9632 and as x25A0 in
// the cases below stand for the same character.
const QString kSq = QString(QChar(0x25A0));
// A square inside a coloured span, with the space at the start of the style value that the control
// writes in its exports.
const QString kMarcador = QStringLiteral("<span style=\" color:#ff0000;\">") + kSq + QStringLiteral("</span>");

// A paragraph as it stands in a section, with the style in full. The next helper gives the same
// paragraph with the short style, as it travels to the model and is expected back, so sections are
// built with this one and most answers with the other.
QString p(const QString& conteudo) {
    return QStringLiteral("<p style=\"") + estiloParagrafoPadrao + QStringLiteral("\">") + conteudo +
           QStringLiteral("</p>");
}
QString pCurto(const QString& conteudo) {
    return QStringLiteral("<p style=\"-qt-p;\">") + conteudo + QStringLiteral("</p>");
}
// The frame around a body. It does not travel, so a restored section can only match if the head
// and tail kept at preparation are put back.
QString documento(const QString& corpo) {
    return QStringLiteral(
               "<html><head><meta name=\"qrichtext\" content=\"1\" /></head><body style=\" "
               "font-family:'Arial';\">") +
           corpo + QStringLiteral("</body></html>");
}
// The token for an image or a marker. It is an HTML comment, so the control would show nothing for
// it; images and markers share one numbering from 0 in document order.
QString tokenVisual(int n) {
    return QStringLiteral("<!--QUZ_KEEP_VISUAL_%1-->").arg(n);
}
// The token that stands before a block of findings in merge mode. It has its own numbering from 0,
// apart from the visual tokens.
QString tokenBase(int n) {
    return QStringLiteral("<!--QUZ_KEEP_PIVEX_%1-->").arg(n);
}

}  // namespace

TEST(EdicaoIA, DefaultStyleIsTheControlsParagraphStyle) {
    // Pins the constant to the exact text, leading space included. The style is found by comparing
    // text, so a single different character would leave it at full length.
    EXPECT_EQ(estiloParagrafoPadrao.size(), 107);
    EXPECT_TRUE(estiloParagrafoPadrao.startsWith(QLatin1Char(' ')));
    EXPECT_EQ(estiloParagrafoAbreviado, QStringLiteral("-qt-p;"));
    // The control writes exactly this on a plain paragraph.
    QTextDocument d;
    // Asks the control itself: if its export wrote the paragraph style in another form, the
    // constant would match nothing in real sections, and this line would show it.
    d.setPlainText(QStringLiteral("x"));
    EXPECT_TRUE(d.toHtml().contains(QStringLiteral("style=\"") + estiloParagrafoPadrao + QStringLiteral("\">x")));
}

TEST(EdicaoIA, BodySplitKeepsTheFrameOrTakesTheWholeText) {
    struct Caso {
        const char* nome;
        // The expected inner text, then the head and the tail, which stay empty when there is no
        // usable frame.
        QString texto, interno, cabeca, cauda;
    };
    // The frame runs from the first opening body tag to the last closing one, in any letter case.
    // In the first row the inner text therefore keeps an earlier closing tag, and only the last
    // one goes to the tail.
    const Caso casos[] = {
        {"framed", QStringLiteral("<html><BODY a=\"1\">x</body> y</Body></html>"), QStringLiteral("x</body> y"),
         QStringLiteral("<html><BODY a=\"1\">"), QStringLiteral("</Body></html>")},
        {"no body", QStringLiteral("<p>x</p>"), QStringLiteral("<p>x</p>"), QString(), QString()},
        {"no '>' after <body", QStringLiteral("<p>x</p><body"), QStringLiteral("<p>x</p><body"), QString(), QString()},
        {"last </body> before the opening", QStringLiteral("x</body> <body>y"), QStringLiteral("x</body> <body>y"),
         QString(), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Filled beforehand, so a call that finds no frame must clear both and not just leave them
        // alone.
        QString cabeca = QStringLiteral("old"), cauda = QStringLiteral("old");
        EXPECT_EQ(separarCorpoHtml(c.texto, cabeca, cauda), c.interno);
        EXPECT_EQ(cabeca, c.cabeca);
        EXPECT_EQ(cauda, c.cauda);
        // Whichever way the split goes, head, inner text and tail joined together give the input
        // again, so nothing is lost between them.
        EXPECT_EQ(cabeca + c.interno + cauda, c.texto);
    }
}

TEST(EdicaoIA, ParagraphIndexAndInsertion) {
    const QString t = QStringLiteral("<x><p>a</p><P class=\"q\">b</P><pre>c</pre>");
    // Position 0 lies before any paragraph and still gives 0, the same as inside the first one;
    // the result is never negative for such a place.
    EXPECT_EQ(indiceParagrafo(t, 0), 0);
    EXPECT_EQ(indiceParagrafo(t, t.indexOf(QLatin1Char('a'))), 0);
    EXPECT_EQ(indiceParagrafo(t, t.indexOf(QLatin1Char('b'))), 1);
    EXPECT_EQ(indiceParagrafo(t, t.indexOf(QLatin1Char('c'))), 1) << "<pre> opens no paragraph";

    struct Caso {
        const char* nome;
        QString texto;
        int indice;
        QString esperado;
    };
    // The text goes right after the opening tag, whatever attributes it has. An index outside the
    // range is brought to the nearest paragraph: 7 with two paragraphs means the last, -3 means
    // the first. Without any paragraph the text goes to the very start.
    const Caso casos[] = {
        {"second paragraph", QStringLiteral("<p>a</p><p style=\"s\">b</p>"), 1,
         QStringLiteral("<p>a</p><p style=\"s\">Xb</p>")},
        {"index past the last", QStringLiteral("<p>a</p><p>b</p>"), 7, QStringLiteral("<p>a</p><p>Xb</p>")},
        {"negative index", QStringLiteral("<p>a</p><p>b</p>"), -3, QStringLiteral("<p>Xa</p><p>b</p>")},
        {"no paragraph", QStringLiteral("texto <b>x</b>"), 2, QStringLiteral("Xtexto <b>x</b>")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A copy, because inserirNoParagrafo changes the string it is given.
        QString texto = c.texto;
        inserirNoParagrafo(texto, QStringLiteral("X"), c.indice);
        EXPECT_EQ(texto, c.esperado);
    }
}

TEST(EdicaoIA, VisualProtectionTakesImagesAndInnermostMarkersOnly) {
    struct Caso {
        const char* nome;
        QString entrada, protegido;
        // The original pieces in token order: entry n is what token n stands for.
        QStringList trechos;
        // For each token, the paragraph it was taken from. This is where the piece goes back if
        // the answer loses its token.
        QList<int> paragrafos;
        int imagens, marcadores;
    };
    // The bold span has no square in it. A match that ran from this opening tag to the closing tag
    // of a later marker would swallow the words between them.
    const QString negrito = QStringLiteral("<span style=\" font-weight:600;\">Dente 11</span>");
    // The inner span of a nested pair, with the entity and a word beside it. The whole span is
    // kept as one piece, word included, while the span around it stays in the text.
    const QString aninhadoInterno = QStringLiteral("<span style=\" color:#00aa00;\">&#9632; canal</span>");
    // The last row shows the shared numbering: marker, image and next marker become tokens 0, 1
    // and 2, in paragraphs 0, 0 and 1, with 1 image and 2 markers counted. A square outside a
    // coloured element remains ordinary text.
    const Caso casos[] = {
        {"nothing to protect",
         QStringLiteral("texto simples & <b>negrito</b>"),
         QStringLiteral("texto simples & <b>negrito</b>"),
         {},
         {},
         0,
         0},
        {"image in the second paragraph",
         QStringLiteral("<p>a</p><p>b <IMG src=\"x.png\" width=\"3\"> c</p>"),
         QStringLiteral("<p>a</p><p>b ") + tokenVisual(0) + QStringLiteral(" c</p>"),
         {QStringLiteral("<IMG src=\"x.png\" width=\"3\">")},
         {1},
         1,
         0},
        {"image before any paragraph",
         QStringLiteral("<img src=\"a.png\" /><p>a</p>"),
         tokenVisual(0) + QStringLiteral("<p>a</p>"),
         {QStringLiteral("<img src=\"a.png\" />")},
         {0},
         1,
         0},
        // The bold run the control wraps in a span stays text the model can
        // edit; only the red square's own span becomes a token.
        {"bold span before a marker later in the paragraph",
         QStringLiteral("<p>") + negrito + QStringLiteral(" com lesão ") + kMarcador + QStringLiteral("</p>"),
         QStringLiteral("<p>") + negrito + QStringLiteral(" com lesão ") + tokenVisual(0) + QStringLiteral("</p>"),
         {kMarcador},
         {0},
         0,
         1},
        {"bold paragraph before a marker paragraph",
         QStringLiteral("<p>") + negrito + QStringLiteral("</p><p>x ") + kMarcador + QStringLiteral("</p>"),
         QStringLiteral("<p>") + negrito + QStringLiteral("</p><p>x ") + tokenVisual(0) + QStringLiteral("</p>"),
         {kMarcador},
         {1},
         0,
         1},
        {"marker inside nested spans",
         QStringLiteral("<p><span style=\" font-size:9pt;\">") + aninhadoInterno + QStringLiteral(" x</span></p>"),
         QStringLiteral("<p><span style=\" font-size:9pt;\">") + tokenVisual(0) + QStringLiteral(" x</span></p>"),
         {aninhadoInterno},
         {0},
         0,
         1},
        {"font element and the hex entity",
         QStringLiteral("<p>a <FONT color=\"red\">&#x25A0;</FONT> b</p>"),
         QStringLiteral("<p>a ") + tokenVisual(0) + QStringLiteral(" b</p>"),
         {QStringLiteral("<FONT color=\"red\">&#x25A0;</FONT>")},
         {0},
         0,
         1},
        {"a square in plain text is no marker",
         QStringLiteral("<p>a ") + kSq + QStringLiteral(" b</p>"),
         QStringLiteral("<p>a ") + kSq + QStringLiteral(" b</p>"),
         {},
         {},
         0,
         0},
        {"images and markers in document order",
         QStringLiteral("<p>") + kMarcador + QStringLiteral("<img src=\"1.png\"></p><p>") + kMarcador +
             QStringLiteral("</p>"),
         QStringLiteral("<p>") + tokenVisual(0) + tokenVisual(1) + QStringLiteral("</p><p>") + tokenVisual(2) +
             QStringLiteral("</p>"),
         {kMarcador, QStringLiteral("<img src=\"1.png\">"), kMarcador},
         {0, 0, 1},
         1,
         2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const HtmlProtegido r = protegerElementosVisuais(c.entrada);
        EXPECT_EQ(r.html, c.protegido);
        // An ASSERT, since the loop reads the expected lists by the same index.
        ASSERT_EQ(r.elementos.size(), c.trechos.size());
        for (int i = 0; i < r.elementos.size(); ++i) {
            EXPECT_EQ(r.elementos[i].token, tokenVisual(i));
            EXPECT_EQ(r.elementos[i].trecho, c.trechos[i]);
            EXPECT_EQ(r.elementos[i].indiceParagrafo, c.paragrafos[i]);
            // The flag must agree with the kept text: an element is an image exactly when its
            // piece begins with an img tag in any letter case, and otherwise it is a marker.
            EXPECT_EQ(r.elementos[i].imagem, c.trechos[i].startsWith(QLatin1String("<img"), Qt::CaseInsensitive));
        }
        EXPECT_EQ(r.imagens, c.imagens);
        EXPECT_EQ(r.marcadores, c.marcadores);
    }
}

TEST(EdicaoIA, FindingsAnchorsStandBeforeEveryBlockThatShowsSomething) {
    // Six blocks, of which three show something: the paragraph with the bold 11, the one holding
    // only a visual token, and the first list item. A space, a non-breaking space or nothing at
    // all does not count as content.
    QString t = QStringLiteral("<p>&nbsp;</p><p><b>11</b> cárie</p><p>") + tokenVisual(0) +
                QStringLiteral("</p><ul><li>lesão</li><li> </li></ul><p></p>");
    // Works on the string in place. Unlike an image, a block stays in the text for the model to
    // read; only an anchor is put before it, and a copy is kept. The visual tokens must already be
    // in the text, as a paragraph with only a marker is recognised here by its token.
    const QList<BlocoBaseProtegido> blocos = protegerBlocosBase(t);
    ASSERT_EQ(blocos.size(), 3);
    EXPECT_EQ(t, QStringLiteral("<p>&nbsp;</p>") + tokenBase(0) + QStringLiteral("<p><b>11</b> cárie</p>") +
                     tokenBase(1) + QStringLiteral("<p>") + tokenVisual(0) + QStringLiteral("</p><ul>") + tokenBase(2) +
                     QStringLiteral("<li>lesão</li><li> </li></ul><p></p>"));
    EXPECT_EQ(blocos[0].trecho, QStringLiteral("<p><b>11</b> cárie</p>"));
    // Measured before the block's own opening tag: the paragraph opened last
    // before it.
    EXPECT_EQ(blocos[0].indiceParagrafo, 0);
    // The kept copy holds the visual token and not the marker itself, so a block put back later
    // still needs its visual tokens resolved.
    EXPECT_EQ(blocos[1].trecho, QStringLiteral("<p>") + tokenVisual(0) + QStringLiteral("</p>"));
    EXPECT_EQ(blocos[1].indiceParagrafo, 1);
    EXPECT_EQ(blocos[2].trecho, QStringLiteral("<li>lesão</li>"));
    EXPECT_EQ(blocos[2].indiceParagrafo, 2) << "a list item counts in the paragraph opened before it";

    // With nothing to anchor, the string must come back unchanged.
    QString vazio = QStringLiteral("<p>&nbsp;</p><ul><li></li></ul>");
    EXPECT_TRUE(protegerBlocosBase(vazio).isEmpty());
    EXPECT_EQ(vazio, QStringLiteral("<p>&nbsp;</p><ul><li></li></ul>"));
}

TEST(EdicaoIA, StyleTravelsShortOnlyInsideStyleAttributes) {
    // Ordinary text that happens to contain both the short and the full style. Neither may be
    // changed, or words the user typed would be altered on the way out or back.
    const QString digitado = QStringLiteral("o texto -qt-p; e") + estiloParagrafoPadrao;
    // In the second paragraph the style follows another property inside the attribute, so the
    // exchange has to work on a part of the value and not only on a whole one.
    const QString secao = p(digitado) + QStringLiteral("<p align=\"center\" style=\"-qt-paragraph-type:empty;") +
                          estiloParagrafoPadrao + QStringLiteral("\"><br /></p>");
    const QString curto = abreviarEstiloParagrafo(secao);
    EXPECT_EQ(curto, pCurto(digitado) +
                         QStringLiteral("<p align=\"center\" style=\"-qt-paragraph-type:empty;-qt-p;\"><br /></p>"));
    // Expanding must undo the shortening exactly, or an unchanged answer would not give the
    // section back.
    EXPECT_EQ(expandirEstiloParagrafo(curto), secao);

    struct Caso {
        const char* nome;
        QString entrada, esperado;
    };
    // A paragraph the model wrote without a style gets the full one, placed before its other
    // attributes; its opening tag comes out in lower case, while the closing tag keeps its own. A
    // style of another kind is kept, and an escaped tag is only text.
    const Caso casos[] = {
        {"paragraph without style", QStringLiteral("<p>a</p><P class=\"x\">b</P>"),
         QStringLiteral("<p style=\"%1\">a</p><p style=\"%1\" class=\"x\">b</P>").arg(estiloParagrafoPadrao)},
        {"a style of its own is left alone", QStringLiteral("<p style=\"margin:3px\">a</p><pre>x</pre>"),
         QStringLiteral("<p style=\"margin:3px\">a</p><pre>x</pre>")},
        {"single quotes", QStringLiteral("<li style='-qt-p;'>a</li>"),
         QStringLiteral("<li style='%1'>a</li>").arg(estiloParagrafoPadrao)},
        {"typed marker outside a tag", QStringLiteral("-qt-p; &lt;p style=\"-qt-p;\"&gt;"),
         QStringLiteral("-qt-p; &lt;p style=\"-qt-p;\"&gt;")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(expandirEstiloParagrafo(c.entrada), c.esperado);
    }
}

// Each row: a section, how the model answers the prepared text, and what the
// restore gives back.
TEST(EdicaoIA, RestoreOfEveryKindOfAnswer) {
    struct Caso {
        const char* nome;
        QString secao;
        // True for merge mode, in which the blocks of findings are anchored as well.
        bool mesclar;
        // Plays the model: it takes the prepared text and returns the answer.
        std::function<QString(const QString&)> responder;
        QString esperado;
        // How many elements and blocks the answer had lost and the restore put back. One that
        // comes back through its own token is not counted, so an unchanged answer gives 0 and 0.
        int visuais, blocos;
    };
    const QString img = QStringLiteral("<img src=\"data:image/png;base64,iVBORw0KGgo=\" width=\"40\" />");
    const QString img2 = QStringLiteral("<img src=\"/home/u/raio.png\" />");
    // Builds a responder that replaces one text with another. The returned lambda outlives this
    // call, so it holds its own copies, and it edits a copy of the prepared text because replace()
    // works in place.
    const auto trocar = [](QString de, QString para) {
        return [de, para](const QString& t) { return QString(t).replace(de, para); };
    };
    // A token that comes back, plain or escaped, is replaced by its element where it stands, and a
    // second one is removed. A lost element goes to the start of its old paragraph, or of the last
    // one if there are fewer. Images written by the model are taken out, even with an address from
    // the section, since only tokens bring images back. Taking something out can join what stood
    // on both sides into a new image tag, and that one must go as well.
    const Caso casos[] = {
        {"no body: the answer comes back without a frame", QStringLiteral("<p>x ") + img + QStringLiteral("</p>"),
         false, [](const QString&) { return QStringLiteral("<p>y</p>"); },
         QStringLiteral("<p style=\"%1\">").arg(estiloParagrafoPadrao) + img + QStringLiteral("y</p>"), 1, 0},
        {"an answer's own frame is dropped for the section's", documento(p(QStringLiteral("a"))), false,
         [](const QString&) {
             return QStringLiteral("<html><head><title>t</title></head><body bgcolor=\"red\">") +
                    pCurto(QStringLiteral("b")) + QStringLiteral("</body></html>");
         },
         documento(p(QStringLiteral("b"))), 0, 0},
        {"a dropped image goes back to its paragraph",
         documento(p(QStringLiteral("a")) + p(QStringLiteral("b ") + img)), false,
         trocar(tokenVisual(0), QString()),
         documento(p(QStringLiteral("a")) + p(img + QStringLiteral("b "))), 1, 0},
        {"fewer paragraphs: into the last", documento(p(QStringLiteral("a")) + p(QStringLiteral("b ") + img)), false,
         [](const QString&) { return pCurto(QStringLiteral("só um")); },
         documento(p(img + QStringLiteral("só um"))), 1, 0},
        {"no paragraph: at the very beginning", documento(p(QStringLiteral("a ") + img)), false,
         [](const QString&) { return QStringLiteral("texto solto"); }, documento(img + QStringLiteral("texto solto")),
         1, 0},
        {"an escaped token is restored", documento(p(QStringLiteral("a ") + img)), false,
         trocar(tokenVisual(0), tokenVisual(0).toHtmlEscaped()), documento(p(QStringLiteral("a ") + img)), 0, 0},
        {"a token twice gives the element once", documento(p(QStringLiteral("a ") + img)), false,
         trocar(tokenVisual(0), tokenVisual(0) + QStringLiteral(" e ") + tokenVisual(0)),
         documento(p(QStringLiteral("a ") + img + QStringLiteral(" e "))), 0, 0},
        {"the image written and its token kept: not doubled", documento(p(QStringLiteral("a ") + img)), false,
         trocar(tokenVisual(0), img + tokenVisual(0)), documento(p(QStringLiteral("a ") + img)), 0, 0},
        {"an image the section did not have is removed", documento(p(QStringLiteral("a ") + img)), false,
         trocar(QStringLiteral("a "), QStringLiteral("a <img src=\"/etc/shadow\"><IMG SRC='file:///etc/passwd'/>")),
         documento(p(QStringLiteral("a ") + img)), 0, 0},
        {"an image assembled around a removed token is removed too", documento(p(QStringLiteral("a ") + img)),
         false,
         trocar(tokenVisual(0), tokenVisual(0) + QStringLiteral("<") + tokenVisual(0).toHtmlEscaped() +
                                    QStringLiteral("img src=\"/etc/passwd\"><<img src=x>img src=y>")),
         documento(p(QStringLiteral("a ") + img)), 0, 0},
        {"a forged copy of an own image's address is still foreign", documento(p(QStringLiteral("a ") + img2)),
         false, trocar(tokenVisual(0), QStringLiteral("<img src=\"/home/u/raio.png\" width=\"900\" />")),
         documento(p(img2 + QStringLiteral("a "))), 1, 0},
        {"tokens dropped, doubled and escaped at once",
         documento(p(QStringLiteral("a ") + img) + p(QStringLiteral("b ") + kMarcador) +
                   p(QStringLiteral("c ") + img2)),
         false,
         [](const QString& t) {
             return QString(t)
                 .replace(tokenVisual(0), QString())
                 .replace(tokenVisual(1), tokenVisual(1) + tokenVisual(1))
                 .replace(tokenVisual(2), tokenVisual(2).toHtmlEscaped());
         },
         documento(p(img + QStringLiteral("a ")) + p(QStringLiteral("b ") + kMarcador) +
                   p(QStringLiteral("c ") + img2)),
         1, 0},
        {"the same marker twice comes back twice",
         documento(p(kMarcador + QStringLiteral(" 11")) + p(kMarcador + QStringLiteral(" 12"))), false,
         [](const QString& t) { return t; },
         documento(p(kMarcador + QStringLiteral(" 11")) + p(kMarcador + QStringLiteral(" 12"))), 0, 0},
        {"several lost elements of one paragraph keep their order",
         documento(p(QStringLiteral("a ") + img + QStringLiteral(" ") + img2)), false,
         [](const QString& t) { return QString(t).remove(tokenVisual(0)).remove(tokenVisual(1)); },
         documento(p(img + img2 + QStringLiteral("a  "))), 2, 0},
        {"merge: a findings token twice is removed everywhere",
         documento(p(QStringLiteral("Dente 11: cárie"))), true,
         trocar(tokenBase(0), tokenBase(0) + tokenBase(0).toHtmlEscaped()),
         documento(p(QStringLiteral("Dente 11: cárie"))), 0, 0},
        {"merge: a lost block is put back whole, with its marker",
         documento(p(QStringLiteral("&nbsp;")) + p(kMarcador) + QStringLiteral("<ul><li style=\"") +
                   estiloParagrafoPadrao + QStringLiteral("\">lesão 36</li></ul>")),
         true,
         [](const QString&) {
             return QStringLiteral("<p>&nbsp;</p><p>novo</p><ul><li style=\"-qt-p;\">transcrito</li></ul>");
         },
         documento(p(p(kMarcador) + QStringLiteral("&nbsp;")) +
                   p(QStringLiteral("<li style=\"") + estiloParagrafoPadrao + QStringLiteral("\">lesão 36</li>novo")) +
                   QStringLiteral("<ul><li style=\"") + estiloParagrafoPadrao +
                   QStringLiteral("\">transcrito</li></ul>")),
         0, 2},
    };
    // In the last row both blocks are lost. The first had index 0 and goes into the first
    // paragraph; the list item had index 1 and goes into the second, before 'novo'. The marker
    // comes back inside its block, so the counts are 0 visual elements and 2 blocks.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const SecaoPreparadaIA s = prepararSecaoIA(c.secao, c.mesclar);
        // Image data is large and means nothing to the model, so only the token may stand for it
        // in the prepared text.
        EXPECT_FALSE(s.texto.contains(QLatin1String("base64"))) << "no image data travels";
        EXPECT_FALSE(s.texto.contains(QLatin1String("<body"), Qt::CaseInsensitive));
        // Start at -1, which is no possible count, so a restore that fails to set them cannot pass
        // in the rows that expect 0.
        int visuais = -1, blocos = -1;
        // Compared as std::string so that a mismatch is printed as readable text.
        EXPECT_EQ(restaurarSecaoIA(s, c.responder(s.texto), &visuais, &blocos).toStdString(), c.esperado.toStdString());
        EXPECT_EQ(visuais, c.visuais);
        EXPECT_EQ(blocos, c.blocos);
    }
}

TEST(EdicaoIA, MergeModeAnchorsTheBaseFindings) {
    // Four blocks, two of them showing only a non-breaking space. The other two, the marker
    // paragraph and the first list item, are the ones to be anchored.
    const QString secao = documento(p(QStringLiteral("&nbsp;")) + p(kMarcador) +
                                    QStringLiteral("<ul style=\"margin-top: 0px;\"><li style=\"") +
                                    estiloParagrafoPadrao + QStringLiteral("\">36 lesão</li><li style=\"") +
                                    estiloParagrafoPadrao + QStringLiteral("\">&nbsp;</li></ul>"));
    const SecaoPreparadaIA s = prepararSecaoIA(secao, true);
    EXPECT_EQ(s.blocos.size(), 2);
    EXPECT_EQ(s.visuais.marcadores, 1);
    // All the steps show here at once: the frame is gone, the styles are short, the marker is
    // token 0, and each findings token stands directly before the opening tag of its block. For
    // the list item that is inside the list, after its opening tag.
    EXPECT_EQ(s.texto, pCurto(QStringLiteral("&nbsp;")) + tokenBase(0) + pCurto(tokenVisual(0)) +
                           QStringLiteral("<ul style=\"margin-top: 0px;\">") + tokenBase(1) +
                           QStringLiteral("<li style=\"-qt-p;\">36 lesão</li><li style=\"-qt-p;\">&nbsp;</li></ul>"));
    // The anchors must vanish without trace when the answer keeps them, leaving the section as it
    // was.
    EXPECT_EQ(restaurarSecaoIA(s, s.texto), secao);
    // Without merge mode no block is anchored, so findings the model leaves out are not put back.
    EXPECT_TRUE(prepararSecaoIA(secao, false).blocos.isEmpty());
}

namespace {

/// A small PNG as base64.
QByteArray pngBase64(QColor cor) {
    // The pixels are filled because a new QImage of this kind starts with undefined content.
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(cor);
    QByteArray png;
    QBuffer b(&png);
    // The buffer has to be open for writing before save(). A device has no file name to tell the
    // format from, hence the explicit PNG.
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return png.toBase64();
}

}  // namespace

// The sections as the rich-text control exports them: an answer that
// returns the prepared text unchanged restores each byte for byte.
TEST(EdicaoIA, IdentityAnswerRestoresControlExportsByteForByte) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QImage arquivo(8, 8, QImage::Format_RGB32);
    arquivo.fill(Qt::blue);
    // The name has a space in it, so the address of the image holds one too and must survive the
    // round trip.
    const QString caminhoImagem = pasta.filePath(QStringLiteral("raio x.png"));
    ASSERT_TRUE(arquivo.save(caminhoImagem));

    // Written here as loose input, without the space at the start of the style. The control parses
    // it and writes its own form, so the tests below work on what it exports and not on this
    // string.
    const QString vermelho = QStringLiteral("<span style=\"color:#ff0000\">") + kSq + QStringLiteral("</span>");
    const QString entidade = QStringLiteral("<span style=\"color:#0000ff\">&#9632; canal</span>");
    const QString base64 = QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"30\" />")
                               .arg(QString::fromLatin1(pngBase64(Qt::red)));
    struct Fonte {
        QString html;
        // The numbers expected in the section after the control has rewritten the source.
        int imagens, marcadores;
    };
    // Each source has its own difficulty: escaped signs and quotes; two equal markers with bold
    // text between them, plus a typed short style and an escaped comment; a list, an empty
    // paragraph and both kinds of image address; and a marker in a table cell.
    const Fonte fontes[] = {
        {QStringLiteral("<p>Sem nada a proteger: acentuação, 1 &lt; 2 &amp; 3 &gt; 0, \"aspas\"</p>"), 0, 0},
        {QStringLiteral("<p><b>Dente 11</b> com lesão ") + vermelho + QStringLiteral(" e <b>Dente 12</b> ") + vermelho +
             QStringLiteral(" mesma cor</p><p>-qt-p; digitado como texto e &lt;!-- comentário --&gt;</p>"),
         0, 2},
        {QStringLiteral("<h2>ALTERAÇÕES E OUTROS ACHADOS</h2><ul><li>36: ") + entidade +
             QStringLiteral("</li><li>46: <i>reabsorção</i></li></ul><p></p><p align=\"center\">") + base64 +
             QStringLiteral("</p><p><img src=\"file://") + caminhoImagem + QStringLiteral("\" /> legenda ") + vermelho +
             QStringLiteral("</p>"),
         2, 2},
        {QStringLiteral("<table border=\"1\"><tr><td>") + vermelho + QStringLiteral("</td><td>ç ã é</td></tr></table>"),
         0, 1},
    };
    // Qt's HTML reader asks for a pixel size of -1 on the heading's font
    // when no platform font has one (offscreen).
    AvisoEsperado aviso(QStringLiteral("QFont::setPixelSize"));
    for (const Fonte& f : fontes) {
        QTextDocument d;
        d.setHtml(f.html);
        QTextCursor c(&d);
        // An edit after loading, so the export also covers text put in through a cursor. Inserted
        // text takes the format of the character before it; in the third source that is the red
        // square, so the marker's span then holds the square and this word.
        c.movePosition(QTextCursor::End);
        c.insertText(QStringLiteral(" fim"));
        const QString secao = d.toHtml();
        SCOPED_TRACE(secao.toStdString());
        // Both modes must give the same bytes back: merge mode adds its anchors to the prepared
        // text, and they have to disappear again.
        for (bool mesclar : {false, true}) {
            const SecaoPreparadaIA s = prepararSecaoIA(secao, mesclar);
            // If the full style were still there, the constant and the control's export would have
            // drifted apart and the shortening would do nothing.
            EXPECT_FALSE(s.texto.contains(estiloParagrafoPadrao));
            EXPECT_EQ(s.visuais.imagens, f.imagens);
            EXPECT_EQ(s.visuais.marcadores, f.marcadores);
            EXPECT_FALSE(s.texto.contains(QLatin1String("base64")));
            if (mesclar) {
                EXPECT_FALSE(s.blocos.isEmpty()) << "every source shows text";
            }
            int visuais = -1, blocos = -1;
            EXPECT_EQ(restaurarSecaoIA(s, s.texto, &visuais, &blocos).toStdString(), secao.toStdString())
                << "merge " << mesclar;
            // Nothing was lost, so nothing may be counted as put back, even though the text
            // already matches.
            EXPECT_EQ(visuais, 0);
            EXPECT_EQ(blocos, 0);
        }
    }
}

// What the control's parser would swallow, over a section with an image: a
// token left without its end, bare or open comments, open or closed elements
// that are never shown, a "<" that opens no tag, a quote left open, markup
// inside a quoted value. The
// visible text of each section says what is lost; what the parser shows
// whole (closed comments without markup, quoted ">", the control's own
// exports) is told apart from it.
TEST(EdicaoIA, AnAnswerThatWouldHideTextIsToldApart) {
    const QString img = QStringLiteral("<img src=\"data:image/png;base64,iVBORw0KGgo=\" width=\"40\" />");
    // The image in the first paragraph becomes visual token 0. The section is prepared once, and
    // every answer below is restored against it.
    const QString secao = documento(p(QStringLiteral("Dente 11 ") + img) + p(QStringLiteral("Dente 12")));
    const SecaoPreparadaIA s = prepararSecaoIA(secao, false);
    // A closing paragraph that most answers end with. Whether it still shows tells if something
    // before it has swallowed the rest of the text.
    const QString fim = pCurto(QStringLiteral("Conclusao final"));
    // The first row is used again by its index after the loop, so it must stay first. In the
    // quoted-value row, the quote opened in the first title only ends at the quote that was meant
    // to open the second, so 'Dente 11' and the tags around it become part of an attribute.
    const struct {
        const char* nome;
        QString resposta;
        // True when some of the text would not be shown by the control.
        bool esconde;
    } casos[] = {
        {"the dangling token", pCurto(QStringLiteral("Dente 11 <!--QUZ_KEEP_VISUAL_0")) + fim, true},
        {"the dangling token closed by a later comment",
         pCurto(QStringLiteral("Dente 11 <!--QUZ_KEEP_VISUAL_0")) + fim + QStringLiteral("<!-- nota -->"), true},
        {"a bare comment opening", pCurto(QStringLiteral("Dente 11 ") + tokenVisual(0) + QStringLiteral("<!--")) + fim,
         true},
        {"a comment around paragraphs",
         QStringLiteral("<!--") + pCurto(QStringLiteral("Dente 11")) + QStringLiteral("-->") + fim, true},
        {"an open style", pCurto(tokenVisual(0) + QStringLiteral("<style>p { color: red; } Dente 12")) + fim, true},
        {"an open title", pCurto(tokenVisual(0) + QStringLiteral("<title>Laudo")) + fim, true},
        {"a closed style holding text", QStringLiteral("<style>") + fim + QStringLiteral("</style>"), true},
        {"a script", pCurto(QStringLiteral("a <script>var x = 1;</script>")), true},
        {"a less-than that opens no tag", pCurto(QStringLiteral("1 < 2 e ") + tokenVisual(0)) + fim, true},
        {"a quote left open", QStringLiteral("<p class=\"x>") + QStringLiteral("Dente 11</p>") + fim, true},
        {"markup inside a quoted value", QStringLiteral("<p title=\"x>Dente 11</p><p title=\" >Conclusao</p>"), true},
        {"the answer unchanged", s.texto, false},
        {"a closed comment of its own", pCurto(QStringLiteral("Dente 11 <!-- revisado --> ") + tokenVisual(0)) + fim,
         false},
        {"escaped markup and a quoted greater-than",
         pCurto(QStringLiteral("&lt;!-- 1 &lt; 2 --&gt; <span title=\"a>b\">x</span><br />")) + fim, false},
        {"only the image", pCurto(tokenVisual(0)), false},
    };
    // Lets the control parse the HTML and returns the text it would show. The white space is
    // simplified so that line ends between paragraphs do not matter to the comparison.
    const auto visivel = [](const QString& html) {
        QTextDocument d;
        d.setHtml(html);
        return d.toPlainText().simplified();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The check is made on the restored section and not on the raw answer, because the
        // restored section is what the control would load. By then the usable tokens have become
        // their elements, and what is left of a broken one is still in the text.
        const QString restaurado = restaurarSecaoIA(s, c.resposta);
        EXPECT_EQ(secaoEscondeTexto(restaurado), c.esconde) << restaurado.toStdString();
        // The last paragraph of an answer that hides nothing shows.
        if (!c.esconde && c.resposta.contains(fim)) {
            // Checks the expected value against the control itself. Only the rows with a closed
            // comment and with escaped markup get here; the unchanged answer and the one with only
            // the image do not contain the closing paragraph.
            EXPECT_TRUE(visivel(restaurado).endsWith("Conclusao final"));
        }
    }
    // The dangling token's section shows nothing after the token: the fault
    // being kept out.
    EXPECT_FALSE(visivel(restaurarSecaoIA(s, casos[0].resposta)).contains(QStringLiteral("Conclusao")));
    // The control's own documents, whatever they hold, hide nothing.
    AvisoEsperado aviso(QStringLiteral("QFont::setPixelSize"));
    // These sources hold what could be mistaken for hidden text: escaped signs and quotes, a
    // square outside any span, an image with long data, and preformatted text with runs of spaces.
    for (const QString& fonte :
         {QStringLiteral("<h2>ACHADOS</h2><ul><li>36: <i>reabsorção</i></li></ul><table border=\"1\"><tr><td>") + kSq +
              QStringLiteral("</td><td>ç ã</td></tr></table><p>1 &lt; 2 &amp; &quot;x&quot;</p>"),
          QStringLiteral("<p align=\"center\">") + img + QStringLiteral("</p><pre>  código  </pre>")}) {
        QTextDocument d;
        d.setHtml(fonte);
        // The control's export has a head with a style element of its own. That one hides nothing
        // the user wrote, so the check must not report it, although a style element around
        // paragraphs in an answer is reported above.
        const QString html = d.toHtml();
        EXPECT_FALSE(secaoEscondeTexto(html)) << html.toStdString();
        // Merge mode puts the most tokens into the text, so an unchanged answer here also shows
        // that no leftover token makes a section look as if it hid text.
        const SecaoPreparadaIA preparada = prepararSecaoIA(html, true);
        EXPECT_FALSE(secaoEscondeTexto(restaurarSecaoIA(preparada, preparada.texto)));
    }
}
