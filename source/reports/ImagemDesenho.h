#pragma once
// Picture objects of reports (kind 10): their placement, crop window,
// pictures and the embedded preview, with the preview lock.
//
// Coordinates: page units (0.25 mm, origin at the page's top left, y
// down) for rectangles on the page; pixels of the decoded picture for the
// pixel crop window.
//
// Crop window (CorteX, CorteY, CorteX2, CorteY2): active only when
// CorteX < CorteX2 and CorteY < CorteY2. When both spans are at most 1000
// the values are percent of the picture's width and height (spans above 100
// allowed) and PanX, PanY shift the picture inside the window, in percent;
// otherwise they are pixel coordinates. round() is the nearest integer,
// halves upwards.
//
// Preview lock: the Tag line "OZ_PREVIEW_LOCK=" (reports/MarcadoresRelatorio.h)
// makes the object show its embedded preview (PreviewImagemB64) instead of
// its file. The system sets it the first time the file is found unreadable
// while a preview exists; what the user does to the picture clears it.
//
// Pictures come from other machines: a file or preview is decoded only
// after its header passed motivoRecusa (app/RecusaImagem.h): PNG, JPEG, BMP
// and TIFF files by their extension, PNG, JPEG and BMP previews by their
// content. A refused one is an empty picture, drawn as missing.
//
// Caches, process-wide, UI thread only: decoded files by path, modification
// time and size (a picture is decoded again only when its file changed),
// decoded previews by their text, both keeping the least recently used
// pictures out once their budget (256 MB of files, 64 MB of previews) is
// reached, and the set of objects locked to their preview by the system.

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstdint>

class CPaginaImpressao;
struct CDesenho;

/// EstiloImagem trimmed and upper-cased; "N" for no object or an empty one.
QString estiloImagem(const CDesenho* objeto);
/// The rectangle of the same centre scaled by `fator` (at least 0.001).
QRectF escalarRetangulo(const QRectF& retangulo, double fator);
/// Where the whole picture lies on the page for an image object whose frame
/// is `moldura`, by its style letter: "N" its natural size (pixels × 4000 /
/// dots per metre, the pixel size without a resolution) times the zoom
/// factor at the frame's top left; "E" half its pixel size, centred; "P"
/// the frame scaled about its centre by the factor; any other letter fitted
/// into the frame keeping its proportions, centred, then scaled by the
/// factor. The factor is (100 + Ampliacao − Reducao) / 100, at least 0.05.
/// Empty for no object or an empty picture.
QRectF colocacaoImagem(const CDesenho* objeto, const QRectF& moldura, const QImage& imagem);
/// Where on the page the crop window of a picture placed at `colocacao`
/// lies; `colocacao` unchanged when the window is not active or the sizes
/// are empty. The pan does not move it.
QRectF retanguloCorte(const CDesenho* objeto, const QRectF& colocacao, const QSize& tamanhoImagem);
/// The source window of the crop, in the picture's pixels: in percent
/// mode the panned window (it may reach beyond the picture), in pixel mode
/// the window clamped to the picture; the whole picture when no crop
/// applies (no window, an empty picture, a pixel window of one row or
/// column).
QRect janelaRecorte(const CDesenho* objeto, const QSize& tamanhoImagem);
/// The part of `imagem` the crop window shows: in percent mode a new ARGB
/// picture of the window's size, transparent where the panned window lies
/// outside the picture; in pixel mode the window clamped to the picture.
QImage recortarImagem(const CDesenho* objeto, const QImage& imagem);

/// The decoded picture at `caminho` through the cache; empty when there is
/// no file or it does not pass the header check or decode.
QImage carregarImagemCache(const QString& caminho);
/// The decoded PreviewImagemB64 through the cache; empty for no object, a
/// blank text, text that is no base64 or a refused picture.
QImage imagemPreview(const CDesenho* objeto);
/// The preview lock of the first "OZ_PREVIEW_LOCK=" line: "1", "true" or
/// "yes" (any case) lock, another value unlocks; `padrao` without a line.
bool previewTravado(const CDesenho* objeto, bool padrao);
/// Replaces the lock line by "OZ_PREVIEW_LOCK=1" or "=0", dropping blank lines.
void definirPreviewTravado(CDesenho* objeto, bool travado);
/// The picture an image object shows for the (expanded) file reference
/// `texto`: its preview while locked; else the file, resolved in the search
/// folders; else its preview, locking the object the first time. Sets
/// `previewUsado` when the preview is what came back, and `resolvido` to
/// the file the reference was resolved to (resolverCaminhoImagem).
QImage carregarImagemDesenho(CDesenho* objeto, const QString& texto, const CPaginaImpressao* documento,
                             const QString& pastaBase, bool* previewUsado = nullptr, QString* resolvido = nullptr);
/// Whether an image object shows its preview (and so may lock it, as
/// carregarImagemDesenho does); false for any other kind.
bool usaPreviewImagem(CDesenho* objeto, CPaginaImpressao* documento, const QString& pastaBase);
/// Stores a PNG of the picture at `caminho` (fitted within 4096 × 4096) as
/// the object's preview. False, the preview left as it was, for another
/// kind than 10, an empty path, a picture that does not load or encode.
bool refreshImagePreview(CDesenho* objeto, const QString& caminho);

/// What a picture cache holds and has done.
struct EstadoCacheImagens {
    std::int64_t bytes = 0;           ///< pixels held
    int entradas = 0;                 ///< pictures held
    std::int64_t decodificacoes = 0;  ///< decodes since the start
    std::int64_t orcamento = 0;       ///< the most bytes it holds
};
EstadoCacheImagens estadoCacheImagens();
EstadoCacheImagens estadoCachePreviews();
