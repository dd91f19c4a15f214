#pragma once
// What a document section must keep whole while the AI edits it, taken out
// before the section is sent and put back from the answer.
//
// A section is the whole HTML document the rich-text control exports. Before
// sending: the frame around the body stays here (`separarCorpoHtml`);
// images and coloured markers become comment tokens
// "<!--QUZ_KEEP_VISUAL_N-->" (`protegerElementosVisuais`); the control's
// long default paragraph style travels as "-qt-p;"
// (`abreviarEstiloParagrafo`); in the automatic fill from the spoken report
// each paragraph or list item that shows text or holds a visual token is
// anchored by a token "<!--QUZ_KEEP_PIVEX_N-->" standing before it
// (`protegerBlocosBase`). After the answer the same steps run backwards
// (`restaurarBlocosBase`, `restaurarElementosVisuais`,
// `expandirEstiloParagrafo`), and what the model lost is re-inserted after
// the opening tag of the paragraph it stood in.
//
// What the answer may not bring in: an image the section did not have. Only
// the images put back from tokens and those written exactly as a protected
// element stood survive the restore; every other `<img>` (a model's or an
// attacker's path to a local file, say) is removed.
//
// An answer that returns the prepared text unchanged restores the section
// byte for byte: the style is abbreviated and expanded only inside style
// attributes, so a clinician's own "-qt-p;" stays as typed, and identical
// markers (the same red square twice) each come back from their own token.
//
// A coloured marker is the innermost span or font element whose own text
// holds the black square (as the character, "&#9632;" or "&#x25a0;"),
// written before any tag inside it: a bold run earlier in the paragraph is
// not swallowed into the marker's token, so the model can still edit it.
//
// Pure functions of their text; the expressions are compiled once per
// process and may be used from any thread.

#include <QList>
#include <QString>

/// The style the rich-text control writes on each paragraph (107
/// characters, beginning with a blank).
extern const QString estiloParagrafoPadrao;
/// What travels in its place: "-qt-p;".
extern const QString estiloParagrafoAbreviado;

/// One image or coloured marker replaced by its token.
struct ElementoVisualProtegido {
    QString token;            ///< "<!--QUZ_KEEP_VISUAL_N-->", N its index in the list
    QString trecho;           ///< the element exactly as it stood
    int indiceParagrafo = 0;  ///< see `indiceParagrafo`, on the protected text
    bool imagem = false;      ///< an image tag; false for a coloured marker
};

/// The text with its visual elements replaced by tokens.
struct HtmlProtegido {
    QString html;
    QList<ElementoVisualProtegido> elementos;
    int imagens = 0;
    int marcadores = 0;
};

/// One findings block anchored by its token (merge mode).
struct BlocoBaseProtegido {
    QString token;   ///< "<!--QUZ_KEEP_PIVEX_N-->"
    QString trecho;  ///< the paragraph or list item exactly as it stood
    int indiceParagrafo = 0;
};

/// The body's inner part; `cabeca` receives the text up to and including
/// the body's opening tag and `cauda` the text from the last "</body>" on.
/// Without a body (or with a broken one) the whole text is the inner part
/// and both stay empty.
QString separarCorpoHtml(const QString& html, QString& cabeca, QString& cauda);

/// Images and coloured markers replaced by tokens, left to right.
HtmlProtegido protegerElementosVisuais(const QString& html);

/// Merge mode: a token before every paragraph or list item that shows text
/// or holds a visual token. `html` is rewritten only when the list is not
/// empty.
QList<BlocoBaseProtegido> protegerBlocosBase(QString& html);

/// The findings tokens (plain or HTML-escaped) removed; a block whose token
/// the model lost is put back at its paragraph. `reinseridos`, when given,
/// receives how many were put back.
QString restaurarBlocosBase(const QString& html, const QList<BlocoBaseProtegido>& blocos, int* reinseridos = nullptr);

/// The visual tokens (plain or HTML-escaped) turned back into their
/// elements, each once; a lost element is put back at its paragraph;
/// images that are not the section's own are removed. `reinseridos`, when
/// given, receives how many elements were put back.
QString restaurarElementosVisuais(const QString& html, const QList<ElementoVisualProtegido>& elementos,
                                  int* reinseridos = nullptr);

/// The index of the last paragraph opened before `posicao` (0 when none or
/// one was).
int indiceParagrafo(const QString& html, int posicao);

/// `trecho` inserted right after the opening tag of paragraph `indice`
/// (clamped to the paragraphs there are), or at the very beginning when
/// the text has no paragraph.
void inserirNoParagrafo(QString& html, const QString& trecho, int indice);

/// `estiloParagrafoPadrao` replaced by "-qt-p;" inside style attributes.
QString abreviarEstiloParagrafo(const QString& html);

/// "-qt-p;" inside style attributes back to `estiloParagrafoPadrao`, and a
/// paragraph tag without a style attribute given the default style first.
QString expandirEstiloParagrafo(const QString& html);

/// The text the client sends for one section, with what it needs to put the
/// answer back (the frame, the elements, the blocks).
struct SecaoPreparadaIA {
    QString cabeca;
    QString cauda;
    QString texto;          ///< what travels
    HtmlProtegido visuais;  ///< `visuais.html` is not kept: `texto` replaces it
    QList<BlocoBaseProtegido> blocos;
};

/// The whole preparation: frame split, visual protection, abbreviated
/// style and, with `mesclar`, the findings anchors.
SecaoPreparadaIA prepararSecaoIA(const QString& html, bool mesclar);

/// The whole restore of an answer's HTML for a prepared section, framed by
/// the section's own head and tail (a frame in the answer is dropped).
QString restaurarSecaoIA(const SecaoPreparadaIA& secao, const QString& resposta, int* visuaisReinseridos = nullptr,
                         int* blocosReinseridos = nullptr);

/// True when the rich-text control's HTML parser, given the section `html`
/// (a whole document, as restaurarSecaoIA gives it), would not show some
/// text its body holds: an unclosed comment or token that swallows what
/// follows it, a comment holding markup, a "<" that opens no well-formed
/// tag or puts markup inside a quoted value, an element whose content is
/// never shown (a style, title, script or head, closed or not). Such an
/// answer would make the clinician's paragraphs vanish as the editor parses
/// it, so it is never applied.
bool secaoEscondeTexto(const QString& html);

/// The edit an answer makes of a prepared section, as the editor may apply
/// it: restaurarSecaoIA's section, or an empty text when that would hide
/// text (secaoEscondeTexto) and the document must stay as it is.
QString edicaoAplicavelIA(const SecaoPreparadaIA& secao, const QString& resposta, int* visuaisReinseridos = nullptr,
                          int* blocosReinseridos = nullptr);
