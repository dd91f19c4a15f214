// Spoken text into one text area: the running hypothesis replaced in place,
// the space before a phrase, the paragraph break at the section's end, and
// a correction that finds its phrase only while the phrase stands as put.
#include "ApoioEditor.h"
#include "htmleditor/ui/DictationInsertion.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextEdit>

#include <functional>

using namespace htmleditor;
using namespace ozra::teste;

// Each case starts from a text with the caret at its end, runs its steps against a new area and a
// new DictationInsertion, and compares the whole plain text. Nothing carries over from one case to
// the next.
TEST(InsercaoDitado, PhrasesHypothesesBreaksAndCorrections) {
    aplicacao();
    struct Caso {
        const char* nome;
        const char* inicial;  ///< the area's text, caret at its end
        std::function<void(DictationInsertion&, QTextEdit&)> passos;
        const char* esperado;
    };
    const Caso casos[] = {
        {"a phrase after a word gets one space", "Laudo",
         [](DictationInsertion& d, QTextEdit& a) { d.insertText(&a, QStringLiteral("normal")); }, "Laudo normal"},
        {"no second space after one", "Laudo ",
         [](DictationInsertion& d, QTextEdit& a) { d.insertText(&a, QStringLiteral("normal")); }, "Laudo normal"},
        {"hypotheses replace each other, the phrase replaces the last", "",
         [](DictationInsertion& d, QTextEdit& a) {
             // Each hypothesis takes the place of the last, and the final phrase takes the place
             // of "dente trinta", so one text remains and not three.
             d.updatePartialText(&a, QStringLiteral("den"));
             d.updatePartialText(&a, QStringLiteral("dente trinta"));
             d.insertText(&a, QStringLiteral("dente 36"));
         },
         "dente 36"},
        {"an empty phrase only clears the hypothesis", "A",
         [](DictationInsertion& d, QTextEdit& a) {
             // The hypothesis is put after "A" with a space before it. Clearing removes the word
             // but leaves that space, hence the expected "A ".
             d.updatePartialText(&a, QStringLiteral("talvez"));
             d.insertText(&a, QString());
         },
         "A "},
        {"a break on an empty section does nothing", "",
         [](DictationInsertion& d, QTextEdit& a) { d.insertParagraphBreak(&a); }, ""},
        {"a break goes to the section's end wherever the caret is", "um dois",
         [](DictationInsertion& d, QTextEdit& a) {
             QTextCursor c = a.textCursor();
             c.setPosition(2);
             a.setTextCursor(c);
             // Although the caret stands after "um", the break goes after "dois". The phrase that
             // follows starts the new paragraph without a leading space.
             d.insertParagraphBreak(&a);
             d.insertText(&a, QStringLiteral("tres"));
         },
         "um dois\n\ntres"},
        {"the oldest equal phrase is corrected, text after it stays", "",
         [](DictationInsertion& d, QTextEdit& a) {
             d.insertText(&a, QStringLiteral("lesao"));
             d.insertText(&a, QStringLiteral("lesao"));
             // Both phrases read the same, so the order decides: the first one put in is
             // corrected.
             d.applyCorrection(QStringLiteral("lesao"), QStringLiteral("Lesão"));
         },
         "Lesão lesao"},
        {"a phrase the user edited is left alone", "",
         [](DictationInsertion& d, QTextEdit& a) {
             d.insertText(&a, QStringLiteral("lesao"));
             QTextCursor c = a.textCursor();
             c.setPosition(2);
             // The X lands inside the phrase, so the text at the remembered place now reads
             // "leXsao" and no longer matches.
             c.insertText(QStringLiteral("X"));
             d.applyCorrection(QStringLiteral("lesao"), QStringLiteral("Lesão"));
         },
         "leXsao"},
        {"a correction is used once", "",
         [](DictationInsertion& d, QTextEdit& a) {
             d.insertText(&a, QStringLiteral("osso"));
             d.applyCorrection(QStringLiteral("osso"), QStringLiteral("Osso"));
             // The first correction used up the phrase. Neither the old text nor the corrected one
             // can be found again, so both later calls change nothing.
             d.applyCorrection(QStringLiteral("osso"), QStringLiteral("OSSO"));
             d.applyCorrection(QStringLiteral("Osso"), QStringLiteral("OSSO"));
         },
         "Osso"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        QTextEdit area;
        area.setPlainText(QString::fromUtf8(k.inicial));
        // setPlainText leaves the caret at the start, while the cases are written for a caret at
        // the end.
        area.moveCursor(QTextCursor::End);
        DictationInsertion d;
        k.passos(d, area);
        EXPECT_EQ(area.toPlainText(), QString::fromUtf8(k.esperado));
    }
}
