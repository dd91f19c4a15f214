#pragma once
// Drawing sheets: a list of drawing items (CDesenho) stored as an XML
// document whose root `ArrayOfDesenho` (attributes xmlns:xsi="?" and
// xmlns:xsd="?") holds one `Desenho` element per item, each with the 48
// child elements Tipo, X, Y, Z, X2, Y2, Z2, Texto, Espessura, Cor, Grupo,
// Fonte, TamanhoFonte, Tag, Negrito, Sublinhado, Italico, Sombra,
// EspelharHorizontal, EspelharVertical, Estilo, EstiloImagem,
// PreviewImagemB64, GrupoVisivel, Ampliacao, Reducao, Giro, CorFundo,
// CorteX, CorteY, CorteX2, CorteY2, PanX, PanY, Lado, Corte, Haste,
// CasasDecimais, Sufixo, Lincar, LnkX, LnkY, LnkZ, Fase, TextoNoInicioSeta,
// MedTextoOffsetX, MedTextoOffsetY, IdOrigemLaudoFalado in that order.
//
// Files in this form: "desenhos.dat" (the slice views' drawings) and
// "desenhos_pan.dat" (the panoramic view's) in the case folder; the
// findings view's annotated pictures; the `Desenho` items of print layouts.
//
// Value forms: reals with 6 significant digits, except Corte (14 decimals)
// and MedTextoOffsetX/Y (4 decimals); booleans "1"/"0", read by
// lerBooleanoXml; the kind as a number, read as a number or a name.

#include <QList>
#include <QString>

struct CDesenho;
class CEscritorXmlNet;
class QXmlStreamReader;

/// True when the text, trimmed, is "true" in any letter case or an integer
/// other than 0.
bool lerBooleanoXml(const QString& texto);

/// The kind of a `Tipo` text: one of the sixteen kind names (exact, case
/// included), else a number from 0 to 18, else 7 (text). `ehTexto` is set
/// when the text is not an integer at all: the item's text then becomes the
/// `Tipo` text.
int tipoDesenhoXml(const QString& texto, bool* ehTexto = nullptr);

/// Writes one `Desenho` element with its children (the 47 of a print layout
/// without `IdOrigemLaudoFalado`, or all 48).
void escreverDesenhoXml(CEscritorXmlNet& escritor, const CDesenho& d, bool comIdOrigemLaudo = true);

/// Writes `items` as a drawing sheet to `caminho` through a temporary file
/// and a rename; empty slots are skipped and an empty list gives a root
/// without items (so a case whose drawings were all deleted says so on
/// disk). Returns false, with the reason in `erro`, when nothing was
/// written; the earlier file then stays as it was.
bool salvarArrayOfDesenho(const QString& caminho, const QList<CDesenho*>& items, QString* erro = nullptr);

/// Appends one new CDesenho (owned by the caller) per `Desenho` element,
/// wherever it stands, to `items`. A file that cannot be opened changes
/// nothing; reading stops at the first XML error, keeping the items
/// completed before it. False, with the reason in `dano`, when the file is
/// there but did not read whole (it cannot be opened, is cut short or holds
/// garbage that breaks its XML): what was read must not be saved over it.
bool carregarArrayOfDesenho(const QString& caminho, QList<CDesenho*>& items, QString* dano = nullptr);

/// With `leitor` on a `Desenho` start element: reads the element to its end
/// tag, the end of input or an XML error, and appends the item built from
/// it. An item cut short by the end of input or an error is dropped.
void lerDesenhoXml(QXmlStreamReader& leitor, QList<CDesenho*>& items);
