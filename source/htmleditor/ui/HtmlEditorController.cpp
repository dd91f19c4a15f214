/*
 * Runs named editing commands on an HtmlTextEdit and reports its changes and format state to
 * listeners. A table filled once in the constructor maps each command name to a handler, and
 * execute looks it up; the handlers change the text through cursors that are then given back to
 * the editor. Edits return as the editor's htmlChanged signal, which marks the document modified
 * at once and restarts a timer; when typing pauses, the serialized text is copied into the
 * document object and announced. Text is sanitized on its way into the editor and serialized on
 * its way out, while files and pickers are reached through the host, without which opening and
 * saving fail.
 */
#include "htmleditor/ui/HtmlEditorController.h"

#include "htmleditor/EditorActionRegistry.h"
#include "htmleditor/EditorDocument.h"
#include "htmleditor/IEditorHost.h"
#include "htmleditor/IResourcePicker.h"
#include "htmleditor/QtHtmlSerializer.h"
#include "htmleditor/ui/FormatoCaractere.h"
#include "htmleditor/ui/HtmlTextEdit.h"

#include <QColor>
#include <QFileInfo>
#include <QImageReader>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>

#include <algorithm>

namespace htmleditor {

namespace {

// True for anything QVariant can turn into a string, numbers included, not just for strings.
// Commands use it to tell a given argument from a missing one.
bool ehTexto(const QVariant& v) {
    return v.isValid() && v.canConvert<QString>();
}

}  // namespace

// The document, the registry and the timer are children of this object. The editor is only pointed
// to and must outlive its use here.
HtmlEditorController::HtmlEditorController(HtmlTextEdit* editor, QObject* parent)
    : QObject(parent),
      m_editor(editor),
      m_serializer(std::make_unique<QtHtmlSerializer>()),
      m_document(new EditorDocument(this)),
      m_registry(new EditorActionRegistry(this)),
      m_changeTimer(new QTimer(this)) {
    m_changeTimer->setSingleShot(true);
    // Each edit starts the wait again, so edits at 0, 200 and 400 ms give a single notice at about
    // 900 ms.
    m_changeTimer->setInterval(500);
    fillCommandTable();
    // The modified flag is set immediately, while the stored HTML follows only when the timer
    // fires; serializing at each keystroke would be costly.
    connect(m_editor, &HtmlTextEdit::htmlChanged, this, [this] {
        m_document->setModified(true);
        m_changeTimer->start();
    });
    // The sync comes first, so listeners that read the document during the signal find the same
    // text they are given.
    connect(m_changeTimer, &QTimer::timeout, this, [this] {
        syncDocument();
        emit htmlChanged(m_document->html());
    });
    connect(m_editor, &HtmlTextEdit::selectionStateChanged, this, [this](const SelectionState& s) {
        emit selectionChanged(s);
        emit formatStateChanged(s);
    });
    // These connections belong to the QTextDocument the editor has now; they would not follow if
    // the editor were given another one.
    connect(m_editor->document(), &QTextDocument::undoAvailable, this, &HtmlEditorController::undoAvailable);
    connect(m_editor->document(), &QTextDocument::redoAvailable, this, &HtmlEditorController::redoAvailable);
    syncDocument();
}

HtmlEditorController::~HtmlEditorController() = default;

// False means an unknown name or a handler that refused. True means the command was accepted, not
// that the text changed: a link with a blank address also returns true.
bool HtmlEditorController::execute(const QString& name, const QVariant& argument) {
    const auto h = m_commands.constFind(name);
    if (h == m_commands.constEnd()) return false;
    return h.value()(argument);
}

// Serializes the live text, so it includes edits that are still waiting for the timer and are not
// yet in m_document.
QString HtmlEditorController::html() const {
    return m_serializer->serialize(m_editor->toHtml());
}

// Stopping the timer drops a pending notice about the old text. The modified flag is cleared after
// the load because a change reported by the editor while loading would set it.
void HtmlEditorController::setHtml(const QString& html) {
    m_changeTimer->stop();
    m_editor->setHtml(m_serializer->sanitize(html));
    m_document->setModified(false);
    syncDocument();
}

void HtmlEditorController::syncDocument() {
    m_document->setHtml(m_serializer->serialize(m_editor->toHtml()));
}

void HtmlEditorController::emitFormatState() {
    emit formatStateChanged(m_editor->selectionState());
}

// Each handler answers whether it accepted its argument. Handlers that take no argument are built
// with one of the two wrappers below.
void HtmlEditorController::fillCommandTable() {
    // For actions that do not report the format state themselves. The action is captured by value
    // because the handler stays in the table after this function has ended.
    const auto estado = [this](const std::function<void()>& f) {
        return [this, f](const QVariant&) {
            f();
            emitFormatState();
            return true;
        };
    };
    // For actions that report the state themselves or need no report from here.
    const auto simples = [](const std::function<void()>& f) {
        return [f](const QVariant&) {
            f();
            return true;
        };
    };

    // A weight above 74 counts as bold, and a text without an explicit weight does not. Weight 63
    // is thus switched to 75 first, and to 50 by the next use.
    m_commands.insert(QStringLiteral("bold"), [this](const QVariant&) {
        toggleCharFormat(
            [](const QTextCharFormat& f) { return f.hasProperty(QTextFormat::FontWeight) && f.fontWeight() > 74; },
            [](QTextCharFormat& f, bool on) { f.setFontWeight(on ? 75 : 50); });
        return true;
    });
    m_commands.insert(QStringLiteral("font_weight"), [this](const QVariant& a) {
        if (!a.isValid() || !a.canConvert<int>()) return false;
        const int peso = a.toInt();
        applyCharFormat([peso](QTextCharFormat& f) { f.setFontWeight(peso); });
        return true;
    });
    // Numbers and numeric text such as "12" are both accepted; zero, negative sizes and other text
    // are refused without touching the document.
    m_commands.insert(QStringLiteral("font_size"), [this](const QVariant& a) {
        bool ok = false;
        double tamanho = a.toDouble(&ok);
        if (!ok) tamanho = a.toInt(&ok);
        if (!ok || tamanho <= 0) return false;
        applyCharFormat([tamanho](QTextCharFormat& f) { f.setFontPointSize(tamanho); });
        return true;
    });
    m_commands.insert(QStringLiteral("font_family"), [this](const QVariant& a) {
        if (!ehTexto(a)) return false;
        const QString familia = a.toString();
        applyCharFormat([familia](QTextCharFormat& f) { f.setFontFamily(familia); });
        return true;
    });
    m_commands.insert(QStringLiteral("italic"), [this](const QVariant&) {
        toggleCharFormat([](const QTextCharFormat& f) { return f.fontItalic(); },
                         [](QTextCharFormat& f, bool on) { f.setFontItalic(on); });
        return true;
    });
    m_commands.insert(QStringLiteral("font_smaller"), [this](const QVariant&) {
        stepFontSize(-1);
        return true;
    });
    m_commands.insert(QStringLiteral("font_larger"), [this](const QVariant&) {
        stepFontSize(+1);
        return true;
    });
    m_commands.insert(QStringLiteral("underline"), [this](const QVariant&) {
        toggleCharFormat([](const QTextCharFormat& f) { return f.fontUnderline(); },
                         [](QTextCharFormat& f, bool on) {
                             f.setUnderlineStyle(on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline);
                         });
        return true;
    });
    m_commands.insert(QStringLiteral("strikethrough"), [this](const QVariant&) {
        toggleCharFormat([](const QTextCharFormat& f) { return f.fontStrikeOut(); },
                         [](QTextCharFormat& f, bool on) { f.setFontStrikeOut(on); });
        return true;
    });
    // Both commands set the same property, so switching one on replaces the other, and switching
    // it off returns the text to the normal line.
    for (const auto& [nome, alinhamento] :
         {std::make_pair(QStringLiteral("subscript"), QTextCharFormat::AlignSubScript),
          std::make_pair(QStringLiteral("superscript"), QTextCharFormat::AlignSuperScript)}) {
        // A plain copy, because before C++20 a lambda cannot capture a structured binding.
        const QTextCharFormat::VerticalAlignment v = alinhamento;
        m_commands.insert(nome, [this, v](const QVariant&) {
            toggleCharFormat(
                [v](const QTextCharFormat& f) { return f.verticalAlignment() == v; },
                [v](QTextCharFormat& f, bool on) { f.setVerticalAlignment(on ? v : QTextCharFormat::AlignNormal); });
            return true;
        });
    }
    // One handler body serves both colour commands; the captured flag picks the brush to set.
    for (const bool fundo : {false, true}) {
        m_commands.insert(fundo ? QStringLiteral("background_color") : QStringLiteral("foreground_color"),
                          [this, fundo](const QVariant& a) {
                              if (!a.isValid() || !a.canConvert<QColor>()) return false;
                              const QColor cor = a.value<QColor>();
                              if (cor.isValid()) {
                                  applyCharFormat([cor, fundo](QTextCharFormat& f) {
                                      if (fundo)
                                          f.setBackground(QBrush(cor));
                                      else
                                          f.setForeground(QBrush(cor));
                                  });
                              } else {
                                  // An invalid colour changes nothing, but the state is still sent
                                  // so that listeners can show the actual colour again.
                                  emitFormatState();
                              }
                              return true;
                          });
    }
    // Without a selection the whole paragraph is cleared. The empty format is set, not merged,
    // because merging an empty format would change nothing.
    m_commands.insert(QStringLiteral("clear_format"), estado([this] {
                          QTextCursor c = m_editor->textCursor();
                          if (!c.hasSelection()) {
                              c.movePosition(QTextCursor::StartOfBlock);
                              c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
                          }
                          c.beginEditBlock();
                          c.setCharFormat(QTextCharFormat());
                          c.endEditBlock();
                          m_editor->setTextCursor(c);
                          // With a selection the typing format is the
                          // cleared text's (as in applyCharFormat).
                          if (!c.hasSelection()) m_editor->setCurrentCharFormat(QTextCharFormat());
                      }));
    m_commands.insert(QStringLiteral("heading1"), simples([this] { setHeading(1); }));
    m_commands.insert(QStringLiteral("heading2"), simples([this] { setHeading(2); }));
    m_commands.insert(QStringLiteral("paragraph"), simples([this] { setHeading(0); }));
    m_commands.insert(QStringLiteral("unordered_list"), simples([this] { toggleList(QTextListFormat::ListDisc); }));
    m_commands.insert(QStringLiteral("ordered_list"), simples([this] { toggleList(QTextListFormat::ListDecimal); }));
    m_commands.insert(QStringLiteral("indent_increase"),
                      simples([this] { applyBlockFormat([](QTextBlockFormat& b) { b.setIndent(b.indent() + 1); }); }));
    // The indent stops at 0, so repeated use at the margin has no further effect.
    m_commands.insert(QStringLiteral("indent_decrease"), simples([this] {
                          applyBlockFormat([](QTextBlockFormat& b) { b.setIndent(std::max(0, b.indent() - 1)); });
                      }));
    m_commands.insert(QStringLiteral("align_left"), simples([this] { setAlignment(Qt::AlignLeft); }));
    m_commands.insert(QStringLiteral("align_center"), simples([this] { setAlignment(Qt::AlignHCenter); }));
    m_commands.insert(QStringLiteral("align_right"), simples([this] { setAlignment(Qt::AlignRight); }));
    m_commands.insert(QStringLiteral("undo"), simples([this] { m_editor->undo(); }));
    m_commands.insert(QStringLiteral("redo"), simples([this] { m_editor->redo(); }));
    // Text given as the argument is used as the address. Without it the host's picker asks,
    // starting from the link at the selection.
    m_commands.insert(QStringLiteral("link"), [this](const QVariant& a) {
        if (ehTexto(a)) {
            insertLink(a.toString());
            return true;
        }
        // Without a picker this emits resourceRequested and the command returns false; a listener
        // can get the address and run the command again with it.
        IResourcePicker* picker = resourcePickerOrRequest(QStringLiteral("link"));
        if (!picker) return false;
        insertLink(picker->askLinkUrl(m_editor->selectionState().linkHref));
        return true;
    });
    // removeLink does not report the format state, so the wrapper does it.
    m_commands.insert(QStringLiteral("unlink"), estado([this] { removeLink(); }));
    m_commands.insert(QStringLiteral("image"), [this](const QVariant& a) {
        if (ehTexto(a)) {
            insertImage(a.toString());
            return true;
        }
        IResourcePicker* picker = resourcePickerOrRequest(QStringLiteral("image"));
        if (!picker) return false;
        insertImage(picker->chooseImage());
        return true;
    });
    // The empty resource type means that no request signal is sent when there is no picker; the
    // command then just fails. The save command works the same way.
    m_commands.insert(QStringLiteral("open"), [this](const QVariant& a) {
        if (ehTexto(a)) return openDocument(a.toString());
        IResourcePicker* picker = resourcePickerOrRequest(QString());
        return picker && openDocument(picker->chooseDocumentToOpen());
    });
    m_commands.insert(QStringLiteral("save"), [this](const QVariant& a) {
        if (ehTexto(a)) return saveDocument(a.toString());
        IResourcePicker* picker = resourcePickerOrRequest(QString());
        return picker && saveDocument(picker->chooseDocumentSavePath());
    });
    m_commands.insert(QStringLiteral("line_spacing"), [this](const QVariant& a) { return setLineSpacing(a); });
    // Negative values become 0, and an argument that is not a number is refused.
    m_commands.insert(QStringLiteral("paragraph_spacing"), [this](const QVariant& a) {
        bool ok = false;
        const double valor = a.toDouble(&ok);
        if (!ok) return false;
        applyBlockFormat([valor](QTextBlockFormat& b) { b.setBottomMargin(valor > 0 ? valor : 0); });
        return true;
    });
}

// Returns null if there is no host or the host has no picker. The request signal is sent only for
// a named resource type.
IResourcePicker* HtmlEditorController::resourcePickerOrRequest(const QString& resourceType) {
    IResourcePicker* picker = m_host ? m_host->resourcePicker() : nullptr;
    if (!picker && !resourceType.isEmpty()) emit resourceRequested(resourceType);
    return picker;
}

// The common path for character formatting. The change is written into an empty format and merged,
// so only the properties it sets are altered and the rest of each character's format stays.
// Without a selection it applies to the whole paragraph around the caret.
void HtmlEditorController::applyCharFormat(const std::function<void(QTextCharFormat&)>& change) {
    QTextCursor c = m_editor->textCursor();
    const bool tinhaSelecao = c.hasSelection();
    if (!tinhaSelecao) {
        c.movePosition(QTextCursor::StartOfBlock);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    }
    QTextCharFormat f;
    change(f);
    // The edit block makes both merges a single undo step.
    c.beginEditBlock();
    if (c.hasSelection()) {
        c.mergeCharFormat(f);
        // The paragraph's own character format is what Qt uses for text typed into it while it is
        // empty, so it has to change as well.
        c.mergeBlockCharFormat(f);
    }
    c.endEditBlock();
    m_editor->setTextCursor(c);
    // With a selection the typing format is the selected text's, already
    // merged: merging it through the editor again would change the text a
    // second time, an undo step of its own whose redo puts the caret past
    // the end.
    if (!c.hasSelection()) m_editor->mergeCurrentCharFormat(f);
    // Drops the selection made above. The caret then stands at the end of the paragraph, and the
    // format is merged again there so that the text typed next has it.
    if (!tinhaSelecao) {
        QTextCursor fim = m_editor->textCursor();
        fim.clearSelection();
        m_editor->setTextCursor(fim);
        m_editor->mergeCurrentCharFormat(f);
    }
    emitFormatState();
}

// True only if all text in the selection passes the test; the first failing fragment settles it.
// Empty paragraphs have no fragments and do not count against the result.
bool HtmlEditorController::selectionHasFormat(const std::function<bool(const QTextCharFormat&)>& test) const {
    const QTextCursor c = m_editor->textCursor();
    // Without a selection the format is the one of the character before the caret.
    if (!c.hasSelection()) return test(c.charFormat());
    const int inicio = c.selectionStart(), fim = c.selectionEnd();
    for (QTextBlock b = m_editor->document()->findBlock(inicio); b.isValid() && b.position() <= fim; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Fragments that only touch the selection are skipped. For a selection from 5 to 10,
            // one covering 2 to 5 and one starting at 10 are both ignored.
            if (f.position() < fim && f.position() + f.length() > inicio && !test(f.charFormat())) return false;
        }
    }
    return true;
}

// A mixed selection is switched on as a whole, and only a uniform one is switched off. The test
// must run before the change, as it reads the old formats.
void HtmlEditorController::toggleCharFormat(const std::function<bool(const QTextCharFormat&)>& test,
                                            const std::function<void(QTextCharFormat&, bool on)>& set) {
    const bool ligar = !selectionHasFormat(test);
    applyCharFormat([&set, ligar](QTextCharFormat& f) { set(f, ligar); });
}

// The block format is read at the caret, changed, and merged as a whole into all selected
// paragraphs. With indents 0 and 2 and the caret in the second paragraph, an indent increase gives
// both 3.
void HtmlEditorController::applyBlockFormat(const std::function<void(QTextBlockFormat&)>& change) {
    QTextCursor c = m_editor->textCursor();
    QTextBlockFormat b = c.blockFormat();
    change(b);
    c.mergeBlockFormat(b);
    m_editor->setTextCursor(c);
}

// The new size comes from the one size the editor reports, so a selection of mixed sizes ends up
// with a single size. An unknown size counts as 12, so a step up gives 13, and a step down from 6
// stays at 6.
void HtmlEditorController::stepFontSize(double step) {
    double base = m_editor->selectionState().fontSize;
    if (base <= 0) base = 12;
    const double tamanho = std::max(6.0, base + step);
    applyCharFormat([tamanho](QTextCharFormat& f) { f.setFontPointSize(tamanho); });
}

// Levels 1 and 2 make headings of 20 and 16 points in bold; other values turn the paragraph back
// into body text of 12 points and normal weight. The level is kept as a paragraph property apart
// from the look of the text.
void HtmlEditorController::setHeading(int level) {
    QTextCursor c = m_editor->textCursor();
    c.beginEditBlock();
    QTextBlockFormat b = c.blockFormat();
    if (level == 1 || level == 2)
        b.setProperty(HtmlTextEdit::HeadingLevelProperty, level);
    else
        b.clearProperty(HtmlTextEdit::HeadingLevelProperty);
    // Set, not merged: a merge cannot take the level away again. The
    // selected paragraphs get the first one's paragraph properties either
    // way, and keep their lists.
    c.setBlockFormat(b);
    QTextCharFormat f;
    f.setFontPointSize(level == 1 ? 20 : level == 2 ? 16 : 12);
    f.setFontWeight(level == 1 || level == 2 ? 75 : 50);
    // Without a selection the whole paragraph takes the look. With one, only the selected
    // characters do, though the level applies to their entire paragraphs.
    if (!c.hasSelection()) {
        c.movePosition(QTextCursor::StartOfBlock);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    }
    c.mergeCharFormat(f);
    c.endEditBlock();
    // A paragraph selected by the step above stays selected, unlike in applyCharFormat.
    m_editor->setTextCursor(c);
    emitFormatState();
}

// Takes each paragraph's own format and changes only the alignment, so differing indents and
// spacings survive, which a merge through applyBlockFormat would level out.
void HtmlEditorController::setAlignment(Qt::Alignment alignment) {
    QTextCursor c = m_editor->textCursor();
    const int fim = c.selectionEnd();
    // Edit blocks count for the whole document, so the changes made through the temporary cursors
    // also join this one undo step.
    c.beginEditBlock();
    for (QTextBlock b = m_editor->document()->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        f.setAlignment(alignment);
        QTextCursor(b).setBlockFormat(f);
        // The length includes the paragraph separator. With "abc" at position 0 the length is 4,
        // so a selection from 0 to 4, which ends at the start of the next paragraph, leaves that
        // paragraph alone.
        if (b.position() + b.length() >= fim) break;
    }
    c.endEditBlock();
    m_editor->setTextCursor(c);
    emitFormatState();
}

// Using the style the caret's list already has removes the list; another style, or no list, makes
// a new one from the selected paragraphs.
void HtmlEditorController::toggleList(int style) {
    QTextCursor c = m_editor->textCursor();
    const auto estilo = static_cast<QTextListFormat::Style>(style);
    c.beginEditBlock();
    QTextList* lista = c.currentList();
    if (lista && lista->format().style() == estilo) {
        const int fim = c.selectionEnd();
        for (QTextBlock b = m_editor->document()->findBlock(c.selectionStart()); b.isValid() && b.position() <= fim;
             b = b.next()) {
            // Each paragraph leaves its own list, which need not be the caret's. Removing it turns
            // the list's indent into an indent of the paragraph, so the format is read afterwards
            // and the indent set to 0.
            if (QTextList* l = b.textList()) l->remove(b);
            QTextCursor bc(b);
            QTextBlockFormat f = bc.blockFormat();
            f.setIndent(0);
            bc.setBlockFormat(f);
        }
    } else {
        // An existing list's format is the starting point, so its other properties are kept when
        // only the style changes.
        QTextListFormat f = lista ? lista->format() : QTextListFormat();
        f.setStyle(estilo);
        c.createList(f);
    }
    c.endEditBlock();
    m_editor->setTextCursor(c);
}

// Turns existing text into a link and does not insert the address as text. Through
// applyCharFormat, having no selection means the whole paragraph becomes the link. A blank address
// changes nothing.
void HtmlEditorController::insertLink(const QString& url) {
    if (url.trimmed().isEmpty()) return;
    applyCharFormat([url](QTextCharFormat& f) {
        f.setAnchor(true);
        f.setAnchorHref(url);
        f.setForeground(QBrush(Qt::blue));
        f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    });
}

// With only a caret, the whole link around it is found first; with a selection, exactly the
// selected text is treated.
void HtmlEditorController::removeLink() {
    QTextCursor c = m_editor->textCursor();
    const QTextDocument* doc = m_editor->document();
    if (!c.hasSelection() && c.charFormat().isAnchor()) {
        const QString alvo = c.charFormat().anchorHref();
        // Characters belong together if they carry the same address, so a link split into pieces
        // by bold or other formats is still removed as one.
        const auto mesmoLink = [&](int p) {
            const QTextCharFormat f = formatoDoCaractere(doc, p);
            return f.isAnchor() && f.anchorHref() == alvo;
        };
        // Both ends move outwards from the caret. For a link over positions 4 to 9 and the caret
        // at 6, the result is 4 and 9. The right end stops before the separator that closes the
        // document.
        int inicio = c.position(), fim = c.position();
        while (inicio > 0 && mesmoLink(inicio - 1)) --inicio;
        while (fim < doc->characterCount() - 1 && mesmoLink(fim)) ++fim;
        c.setPosition(inicio);
        c.setPosition(fim, QTextCursor::KeepAnchor);
    }
    if (c.hasSelection()) {
        // The format at the caret, without its link parts, is set on the whole range. Setting is
        // needed because a merge cannot take the address away; it also means that the range ends
        // up with one uniform format.
        QTextCharFormat f = c.charFormat();
        f.setAnchor(false);
        f.clearProperty(QTextFormat::AnchorHref);
        // insertLink set the underline and the colour directly, so they have to be taken back here
        // along with the anchor.
        f.setUnderlineStyle(QTextCharFormat::NoUnderline);
        f.setForeground(QBrush());
        c.beginEditBlock();
        c.setCharFormat(f);
        c.endEditBlock();
    }
    m_editor->setTextCursor(c);
}

// The image is inserted as a reference to its absolute path; its data is not embedded. A blank
// path does nothing.
void HtmlEditorController::insertImage(const QString& path) {
    if (path.trimmed().isEmpty()) return;
    QTextImageFormat f;
    f.setName(QFileInfo(path).absoluteFilePath());
    // Asks the reader for the size without decoding the picture. If the size cannot be read, the
    // image goes in with no size set.
    const QSize tamanho = QImageReader(path).size();
    const double disponivel = m_editor->availableImageWidth();
    // Only images that are too wide are scaled, and the proportions are kept: 1200 by 800 with 600
    // available becomes 600 by 400.
    if (tamanho.isValid() && tamanho.width() > disponivel) {
        f.setWidth(disponivel);
        f.setHeight(disponivel / tamanho.width() * tamanho.height());
    }
    QTextCursor c = m_editor->textCursor();
    c.insertImage(f);
    m_editor->setTextCursor(c);
}

// Accepts the four names or a number as a factor of the normal line height, and returns false for
// anything else without changing the text.
bool HtmlEditorController::setLineSpacing(const QVariant& argument) {
    double valor = 0;
    bool ok = false;
    if (ehTexto(argument)) {
        const QString t = argument.toString();
        if (t == QLatin1String("default")) {
            valor = 0;
            ok = true;
        } else if (t == QLatin1String("simple")) {
            valor = 1;
            ok = true;
        } else if (t == QLatin1String("1.5")) {
            valor = 1.5;
            ok = true;
        } else if (t == QLatin1String("double")) {
            valor = 2;
            ok = true;
        }
    }
    // Numbers also pass the text test above without matching a name, as does numeric text such as
    // "2"; both are converted here.
    if (!ok) valor = argument.toDouble(&ok);
    if (!ok) return false;
    // Zero or less returns to Qt's single height. Other values become a percentage: 1.5 gives 150,
    // and "simple" gives a proportional 100.
    applyBlockFormat([valor](QTextBlockFormat& b) {
        if (valor <= 0)
            b.setLineHeight(0, QTextBlockFormat::SingleHeight);
        else
            b.setLineHeight(valor * 100, QTextBlockFormat::ProportionalHeight);
    });
    return true;
}

// The file is read before anything is touched, so a failed read leaves the text, the timer and the
// modified flag as they were. The loading itself follows the same steps as setHtml.
bool HtmlEditorController::openDocument(const QString& path) {
    if (!m_host) return false;
    bool ok = false;
    const QString texto = m_host->readTextFile(path, &ok);
    if (!ok) return false;
    m_changeTimer->stop();
    m_editor->setHtml(m_serializer->sanitize(texto));
    m_document->setModified(false);
    syncDocument();
    return true;
}

// Writes the live text, so edits still waiting for the timer are included. The modified flag is
// cleared only if the host reports success; a failed write leaves the document marked as changed.
bool HtmlEditorController::saveDocument(const QString& path) {
    if (!m_host) return false;
    const bool ok = m_host->writeTextFile(path, m_serializer->serialize(m_editor->toHtml()));
    if (ok) m_document->setModified(false);
    return ok;
}

}  // namespace htmleditor
