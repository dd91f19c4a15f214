/*
 * Shows one picture, lets the user draw on it with numbered tools and ties drawings to the
 * odontogram regions they lie on. Drawings, regions and the highlight are kept in image pixels,
 * and imageRect fixes where they appear in the widget. A left press creates or grabs a drawing,
 * moves stretch or shift it, and leftRelease completes it and announces it through
 * notifyCommitted. The canvas owns the drawings by raw pointer, and receivers of its signals may
 * delete them in mid-gesture, so a pointer has to be looked up in m_desenhos again after an emit.
 */
#include "findings/ui/ReportPivexAnnotationCanvas.h"

#include "app/ArquivoDanificado.h"
#include "app/CInteracaoUsuario.h"
#include "app/RecusaImagem.h"
#include "app/Traducao.h"
#include "findings/AchadosDoCaso.h"
#include "stores/ArrayOfDesenho.h"
#include "stores/CDesenho.h"
#include "stores/NosDesenho.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineF>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Used for drawings whose stored colour is 0, which corDoDesenho reads as no colour set.
const QColor kCorPadrao(0, 220, 255);

/// The finding reference a tag carries: its first line, trimmed; a first
/// line that is a marker ("OZ_...") is none.
QString referenciaDoTag(const QString& tag) {
    // A tag "REF1", newline, "more" gives "REF1", while one starting with "OZ_X" gives an empty
    // reference, which callers treat as an untagged drawing. The prefix test is case-sensitive,
    // unlike the later comparison of references.
    const QString primeira = tag.section(QLatin1Char('\n'), 0, 0).trimmed();
    return primeira.startsWith(QLatin1String("OZ_")) ? QString() : primeira;
}

QColor corDoDesenho(const CDesenho& d) {
    return d.cor ? QColor::fromRgba(static_cast<QRgb>(d.cor)) : kCorPadrao;
}

bool mesmoTexto(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

/// The smallest rectangle holding every point (of no area for one point).
struct Caixa {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Tells an empty box from one at the origin. Without it the points (5, 5) and (9, 2) would
    // give a box reaching back to (0, 0) instead of one from (5, 2) to (9, 5).
    bool vazia = true;
    void incluir(double x, double y) {
        if (vazia) {
            x0 = x1 = x;
            y0 = y1 = y;
            vazia = false;
            return;
        }
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    QRectF retangulo() const { return vazia ? QRectF() : QRectF(QPointF(x0, y0), QPointF(x1, y1)); }
};

// Only the first corner of each drawing counts. A single drawing gives a rectangle without area,
// whose center() is still that point, so it can serve as an anchor.
QRectF caixaDosInicios(const QList<ReportPivexAnnotationCanvas::RegionDrawing>& desenhos) {
    Caixa c;
    for (const auto& d : desenhos) c.incluir(d.x, d.y);
    return c.retangulo();
}

QRectF retanguloDoDesenho(const ReportPivexAnnotationCanvas::RegionDrawing& d) {
    QRectF r = QRectF(QPointF(d.x, d.y), QPointF(d.x2, d.y2)).normalized();
    // The line's thickness is added on each side, so the highlight encloses the stroke instead of
    // running along its middle.
    if (d.thickness > 0) r.adjust(-d.thickness, -d.thickness, d.thickness, d.thickness);
    return r;
}

// Maps a tool code to the drawing type it creates. The table is indexed by the code itself: 1 is
// the pencil, 3 the measure, 4 the arrow, 7 text, 8 a reference, 11 the curve and 12 the
// three-point arrow. Codes outside 1 to 12 give a line, so a new tool needs both a table entry and
// a wider range check.
int tipoDaFerramenta(int ferramenta) {
    static const int tipos[] = {kDesenhoLinha,  kDesenhoPincel,  kDesenhoLinha,      kDesenhoMedida,     kDesenhoSeta,
                                kDesenhoQuadro, kDesenhoCirculo, kDesenhoTexto,      kDesenhoReferencia, kDesenhoXis,
                                kDesenhoCarie,  kDesenhoBezier,  kDesenhoSeta3Pontos};
    return ferramenta >= 1 && ferramenta <= 12 ? tipos[ferramenta] : kDesenhoLinha;
}

// Visits a node before its children, in tree order, until `visitar` returns true. The result of
// the nested call is relayed through `parou`; without that, a stop deep in the tree would end only
// its own branch and the siblings of its ancestors would still be visited.
void preorder(const QList<ReportPivexAnnotationCanvas::RegionNode>& nos,
              const std::function<bool(const ReportPivexAnnotationCanvas::RegionNode&)>& visitar) {
    for (const auto& n : nos) {
        if (visitar(n)) return;
        bool parou = false;
        preorder(n.children, [&](const ReportPivexAnnotationCanvas::RegionNode& f) {
            parou = visitar(f);
            return parou;
        });
        if (parou) return;
    }
}

}  // namespace

ReportPivexAnnotationCanvas::ReportPivexAnnotationCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pivexAnnotationCanvas"));
    // Key events are needed for Escape, which ends a curve, and Delete, which removes the
    // selection.
    setFocusPolicy(Qt::StrongFocus);
    // A curve is built by separate clicks, so its preview has to follow the mouse while no button
    // is held.
    setMouseTracking(true);
    setMinimumSize(520, 420);
}

ReportPivexAnnotationCanvas::~ReportPivexAnnotationCanvas() {
    qDeleteAll(m_desenhos);
}

// Setters.

void ReportPivexAnnotationCanvas::setTool(int code) {
    // Only the curve tool can add points to an open curve, so a change to another tool completes
    // and announces it first. Setting tool 11 again leaves it open.
    if (m_curveInProgress && code != 11) finishCurve();
    m_ferramenta = code;
}

void ReportPivexAnnotationCanvas::setColor(const QColor& cor) {
    if (cor.isValid()) m_cor = cor;
}

// Holds the thickness to 1..30; it applies to drawings made from now on and leaves existing ones
// as they are.
void ReportPivexAnnotationCanvas::setThickness(int espessura) {
    m_espessura = std::clamp(espessura, 1, 30);
}

void ReportPivexAnnotationCanvas::setFontSize(int tamanho) {
    if (tamanho > 0) m_tamanhoFonte = tamanho;
}

void ReportPivexAnnotationCanvas::setBold(bool negrito) {
    m_negrito = negrito;
}

// Sets what createDrawing writes into the next drawings: the reference becomes their tag and
// visible group. The label goes out only with annotationCreated. An invalid colour keeps the
// current one.
void ReportPivexAnnotationCanvas::setDescription(const QString& reference, const QString& label, const QColor& cor) {
    m_descriptionRef = reference.trimmed();
    m_descriptionLabel = label.trimmed();
    if (cor.isValid()) m_cor = cor;
}

void ReportPivexAnnotationCanvas::setReferenceText(const QString& texto) {
    m_referenceText = texto.trimmed();
    if (m_referenceText.isEmpty()) m_referenceText = QStringLiteral("IID+");
}

void ReportPivexAnnotationCanvas::setStampFolder(const QString& pasta) {
    m_pastaCarimbos = pasta;
}

void ReportPivexAnnotationCanvas::setAnnotationsVisible(bool visivel) {
    m_anotacoesVisiveis = visivel;
}

void ReportPivexAnnotationCanvas::setCenterLinesVisible(bool visivel) {
    m_linhasCentraisVisiveis = visivel;
}

// The selection survives a new tree, because it is held as copied strings and a rectangle and not
// as pointers into the old nodes.
void ReportPivexAnnotationCanvas::setRegions(const QList<RegionNode>& arvore) {
    m_regioes = arvore;
}

void ReportPivexAnnotationCanvas::setZoom(int percent) {
    // The percentage is relative to the size that fits the widget, not to the picture's own
    // pixels.
    m_zoomPercent = std::clamp(percent, 5, 2000);
    clampPan();
    update();
}

void ReportPivexAnnotationCanvas::setPan(const QPointF& deslocamento) {
    m_panX = deslocamento.x();
    m_panY = deslocamento.y();
    clampPan();
    update();
}

// The view transform.

QRectF ReportPivexAnnotationCanvas::imageRect() const {
    // Fits the picture inside the widget, applies the zoom, centres the result and adds the pan. A
    // 1000 x 500 picture in an 800 x 600 widget has a fit of min(0.8, 1.2) = 0.8; at 200 percent
    // the scale is 1.6, the size 1600 x 800 and the left edge -400 + m_panX.
    if (m_imagem.isNull()) return QRectF();
    const double w0 = m_imagem.width(), h0 = m_imagem.height();
    const double ajuste = std::min(width() / w0, height() / h0);
    const double s = m_zoomPercent / 100.0 * ajuste;
    return QRectF((width() - w0 * s) / 2 + m_panX, (height() - h0 * s) / 2 + m_panY, w0 * s, h0 * s);
}

QPointF ReportPivexAnnotationCanvas::imageToWidget(const QPointF& p) const {
    const QRectF r = imageRect();
    if (r.isNull()) return QPointF();
    return {r.left() + r.width() * p.x() / m_imagem.width(), r.top() + r.height() * p.y() / m_imagem.height()};
}

// The inverse of imageToWidget. Points outside the picture give coordinates below 0 or beyond its
// size and are not clamped, so leftPress checks the range itself. Without a picture the result is
// (0, 0).
QPointF ReportPivexAnnotationCanvas::widgetToImage(const QPointF& p) const {
    const QRectF r = imageRect();
    if (r.isNull() || r.width() <= 0 || r.height() <= 0) return QPointF();
    return {(p.x() - r.left()) * m_imagem.width() / r.width(), (p.y() - r.top()) * m_imagem.height() / r.height()};
}

void ReportPivexAnnotationCanvas::clampPan() {
    const QRectF r = imageRect();
    if (r.isNull() || r.width() <= 0 || r.height() <= 0) return;
    // Only along an axis where the picture is larger than the widget: there
    // the pan may go as far as the picture's edge and no farther.
    const double dx = (r.width() - width()) / 2;
    const double dy = (r.height() - height()) / 2;
    // With a picture shown at 1600 x 800 in an 800 x 600 widget, dx is 400 and dy 100: the pan may
    // run from -400 to 400 across and from -100 to 100 down.
    if (dx > 0) m_panX = std::clamp(m_panX, -dx, dx);
    if (dy > 0) m_panY = std::clamp(m_panY, -dy, dy);
}

// Picture and drawings.

void ReportPivexAnnotationCanvas::deleteDrawingAt(int i) {
    // Removes one drawing with everything that refers to its address. It emits nothing and leaves
    // m_selectedIndex alone, so callers that keep the canvas running must reset the selection
    // themselves.
    CDesenho* d = m_desenhos.takeAt(i);
    // The maps are keyed by address. A drawing allocated later could get the same address and
    // would inherit this one's region if the entries stayed.
    m_drawingRegionRef.remove(d);
    m_drawingRegionLabel.remove(d);
    // A gesture in progress on this drawing ends here; otherwise the next move or release would
    // write through a dangling pointer.
    if (d == m_currentDrawing) {
        m_currentDrawing = nullptr;
        m_curveInProgress = false;
        m_pressing = false;
    }
    delete d;
}

void ReportPivexAnnotationCanvas::deleteAllDrawings() {
    while (!m_desenhos.isEmpty()) deleteDrawingAt(m_desenhos.size() - 1);
    m_drawingRegionRef.clear();
    m_drawingRegionLabel.clear();
}

void ReportPivexAnnotationCanvas::clearRegionSelection() {
    m_selectedRegionRef.clear();
    m_selectedRegionLabel.clear();
    m_regionHighlight = QRectF();
}

// Replaces picture and drawings together. A false result has two meanings: the old drawings could
// not be written and nothing has changed, or the new picture could not be read and the canvas is
// left empty. The caller keeps the old view only in the first case.
bool ReportPivexAnnotationCanvas::loadImage(const QString& imagePath, const QString& drawingsPath) {
    // The drawings of the picture shown so far go first; dropping them after
    // a failed write would lose the clinician's annotations.
    if (!saveAnnotations()) return false;
    deleteAllDrawings();
    m_imagem = QImage();
    m_pixmap = QPixmap();
    m_caminhoImagem = imagePath;
    m_caminhoDesenhos = drawingsPath;
    m_selectedIndex = -1;
    m_currentDrawing = nullptr;
    m_curveInProgress = false;
    m_pressing = false;
    m_panning = false;
    clearRegionSelection();

    // The picture comes from outside: its header is judged before a decoder
    // allocates what it claims.
    QImage lida;
    if (motivoRecusa(imagePath, formatoImagemLida(imagePath)).isEmpty()) {
        QImageReader leitor(imagePath);
        // Drawings are stored in pixels of the file as it lies on disk. Applying an orientation
        // mark would turn the picture under them.
        leitor.setAutoTransform(false);
        lida = leitor.read();
    }
    if (lida.isNull()) {
        emit statusMessage(QStringLiteral("Nao foi possivel abrir a imagem selecionada."));
        update();
        return false;
    }
    m_imagem = lida;
    // Kept for measurementText, which needs the resolution to turn pixels into millimetres.
    m_pontosPorMetro = pontosPorMetro(QFile::encodeName(imagePath).constData());
    m_pixmap = QPixmap::fromImage(m_imagem);

    if (!drawingsPath.isEmpty() && QFileInfo::exists(drawingsPath)) {
        QString dano;
        // The objects read become the canvas's own through the append below and are deleted by
        // deleteDrawingAt or the destructor.
        const QList<CDesenho*> lidos = readFindingsDrawingsFile(drawingsPath, &dano);
        if (!dano.isEmpty()) {
            // What could be read is shown with no file of its own: a save
            // would replace the drawings with the part before the damage.
            m_caminhoDesenhos.clear();
            mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                         textoArquivoDanificado(drawingsPath, dano,
                                                textoIdioma(QStringLiteral("As anotações que puderam ser lidas são "
                                                                           "mostradas, mas não serão gravadas nele."),
                                                            QStringLiteral("The annotations that could be read are "
                                                                           "shown, but will not be written to it."))));
        }
        for (CDesenho* d : lidos) {
            if (d->tipo != kDesenhoPincel || !d->filhos.empty()) continue;
            // A stroke without its segments shows as one segment across its
            // corners, or a dot when its second corner was never set.
            CDesenho seg;
            seg.tipo = kDesenhoPincel;
            seg.x = d->x;
            seg.y = d->y;
            const bool ponto = d->x2 == 0 && d->y2 == 0;
            seg.x2 = ponto ? d->x : d->x2;
            seg.y2 = ponto ? d->y : d->y2;
            seg.cor = d->cor;
            seg.espessura = d->espessura;
            // With a child in place, paintEvent draws the stroke by itself. A childless stroke
            // that has a visible group would be taken for a point of a mask and joined with its
            // neighbours.
            d->filhos.push_back(seg);
        }
        m_desenhos.append(lidos);
    }
    emit statusMessage(QStringLiteral("Imagem aberta: %1").arg(QFileInfo(imagePath).fileName()));
    update();
    return true;
}

// Returns true also when there is nothing to write: no picture, no drawings path or no change. The
// path is empty after loadImage met a damaged file, and this early return is what keeps that file
// from being overwritten.
bool ReportPivexAnnotationCanvas::saveAnnotations() {
    if (m_caminhoImagem.isEmpty() || m_caminhoDesenhos.isEmpty() || !m_modified) return true;
    QDir().mkpath(QFileInfo(m_caminhoDesenhos).absolutePath());
    if (!salvarArrayOfDesenho(m_caminhoDesenhos, m_desenhos)) return false;
    // Without its side file the next reading gives the sheet's own shapes;
    // the save is not done until both are written.
    if (!salvarNosDesenho(m_caminhoDesenhos, m_desenhos)) return false;
    // Cleared only after both files are written, so a failed save is tried again on the next call.
    m_modified = false;
    emit statusMessage(QStringLiteral("Anotacoes salvas: %1").arg(QFileInfo(m_caminhoDesenhos).fileName()));
    return true;
}

// The canvas keeps deep copies and the caller keeps its own objects. Null entries are skipped.
// Recorded regions are dropped with the old drawings, and no signal is emitted.
void ReportPivexAnnotationCanvas::setDrawings(const QList<CDesenho*>& lista) {
    // Copies first: `lista` may hold the canvas's own drawings.
    QList<CDesenho*> copias;
    for (const CDesenho* d : lista)
        if (d) copias.append(new CDesenho(*d));
    deleteAllDrawings();
    m_desenhos = copias;
    m_selectedIndex = -1;
    update();
    m_modified = true;
}

void ReportPivexAnnotationCanvas::clearAnnotations() {
    saveAnnotations();
    deleteAllDrawings();
    m_selectedIndex = -1;
    clearRegionSelection();
    update();
    // Set after the save above, which clears the flag, so that the emptied list counts as a
    // change.
    m_modified = true;
}

void ReportPivexAnnotationCanvas::removeLastDrawing() {
    if (m_desenhos.isEmpty()) return;
    // The last entry is the one painted on top; normally the newest drawing.
    deleteDrawingAt(m_desenhos.size() - 1);
    m_selectedIndex = -1;
    m_currentDrawing = nullptr;
    update();
    m_modified = true;
    emit changed();
}

void ReportPivexAnnotationCanvas::removeAnnotationsWithReference(const QString& reference) {
    const QString ref = reference.trimmed();
    if (ref.isEmpty()) return;
    bool algum = false;
    // Runs from the end, since each removal shifts the indices of the drawings after it.
    for (int i = m_desenhos.size() - 1; i >= 0; --i)
        if (mesmoTexto(referenciaDoTag(m_desenhos[i]->tag), ref)) {
            deleteDrawingAt(i);
            algum = true;
        }
    if (!algum) return;
    m_selectedIndex = -1;
    update();
    m_modified = true;
    emit changed();
}

// Lists the references in the order in which they first appear in m_desenhos, each spelling once.
// Drawings without a reference are left out.
QStringList ReportPivexAnnotationCanvas::annotationReferences() const {
    QStringList r;
    for (const CDesenho* d : m_desenhos) {
        const QString ref = referenciaDoTag(d->tag);
        if (!ref.isEmpty() && !r.contains(ref)) r.append(ref);
    }
    return r;
}

// A drawing matches by the first line of its tag or by its whole visible group, ignoring case. The
// pointers returned still belong to the canvas and are good only until the drawing is removed.
QList<CDesenho*> ReportPivexAnnotationCanvas::drawingsForReference(const QString& reference) const {
    QList<CDesenho*> r;
    const QString ref = reference.trimmed();
    if (ref.isEmpty()) return r;
    for (CDesenho* d : m_desenhos)
        if (mesmoTexto(referenciaDoTag(d->tag), ref) || mesmoTexto(d->grupoVisivel.trimmed(), ref)) r.append(d);
    return r;
}

// Builds a drawing from the current tool settings without adding it to m_desenhos. Until the
// caller appends it, nobody else will delete it.
CDesenho* ReportPivexAnnotationCanvas::createDrawing(int tool, const QPointF& inicio, const QPointF& fim) const {
    auto* d = new CDesenho();
    d->tipo = tipoDaFerramenta(tool);
    d->x = inicio.x();
    d->y = inicio.y();
    d->x2 = fim.x();
    d->y2 = fim.y();
    d->espessura = m_espessura;
    d->cor = static_cast<std::int32_t>(m_cor.rgba());
    d->tamanhoFonte = static_cast<float>(m_tamanhoFonte);
    d->negrito = m_negrito;
    d->fonte = QStringLiteral("Arial");
    // Tool 8 shows this text when no stamp is found; tool 7 offers it as the proposal in the text
    // dialog.
    if (tool == 7 || tool == 8) d->texto = m_referenceText;
    if (!m_descriptionRef.isEmpty()) {
        d->tag = m_descriptionRef;
        d->grupoVisivel = m_descriptionRef;
    }
    return d;
}

// Emits drawingCommitted for each drawing and annotationCreated only for those with a reference,
// in that order. After the call the drawing may have been deleted, so callers must look it up
// before they use it again.
void ReportPivexAnnotationCanvas::notifyCommitted(CDesenho* desenho) {
    if (!desenho) return;
    // A receiver of drawingCommitted may take the drawing back (the region
    // editor does): what the next signal needs is taken now.
    const QString ref = referenciaDoTag(desenho->tag);
    const QColor cor = corDoDesenho(*desenho);
    const QString rotulo = m_descriptionLabel.isEmpty() ? ref : m_descriptionLabel;
    emit drawingCommitted();
    if (!ref.isEmpty()) emit annotationCreated(ref, rotulo, cor);
}

void ReportPivexAnnotationCanvas::finishCurve() {
    // The curve's state is cleared before the signals go out, so a receiver that calls back, for
    // example to set a tool, finds no open curve and does not finish it twice.
    m_curveInProgress = false;
    CDesenho* d = m_currentDrawing;
    m_currentDrawing = nullptr;
    if (d) notifyCommitted(d);
    update();
    m_modified = true;
    emit changed();
}

// Regions.

bool ReportPivexAnnotationCanvas::isToothRegion(const RegionNode& no) {
    // Tells a tooth by its abbreviation: "D18" becomes "18" and is a number, while "MAX" is not.
    // Letters D are removed wherever they stand and in either case.
    QString numero = no.abbr;
    numero.remove(QLatin1Char('D'), Qt::CaseInsensitive);
    bool ok = false;
    numero.toInt(&ok, 10);
    return ok;
}

// Picks the first source that has something to show. For a tooth that is the first drawing of its
// first child, then its own first drawing; for other nodes the box over the starts of their
// drawings. The node's stored box comes last.
QRectF ReportPivexAnnotationCanvas::regionRect(const RegionNode& no) {
    const bool dente = isToothRegion(no);
    if (dente && !no.children.isEmpty() && !no.children.first().drawings.isEmpty())
        return retanguloDoDesenho(no.children.first().drawings.first());
    if (dente && !no.drawings.isEmpty()) return retanguloDoDesenho(no.drawings.first());
    if (!no.drawings.isEmpty()) return caixaDosInicios(no.drawings);
    return no.box;
}

QRectF ReportPivexAnnotationCanvas::childrenRect(const RegionNode& no) {
    Caixa c;
    for (const RegionNode& f : no.children)
        for (const RegionDrawing& d : f.drawings) {
            c.incluir(d.x, d.y);
            // A stroke's second corner may never have been set, as loadImage allows for. Counting
            // a corner of (0, 0) would stretch the box to the picture's origin.
            if (d.drawingType != kDesenhoPincel) c.incluir(d.x2, d.y2);
        }
    return c.vazia ? regionRect(no) : c.retangulo();
}

// Searches with a stack, so the tree is walked from its end: among several matching nodes the one
// nearer the end wins, unlike in preorder. `ponto` is written only when the result is true.
bool ReportPivexAnnotationCanvas::anchorWhere(const TesteNo& teste, QPointF& ponto) const {
    QList<const RegionNode*> pilha;
    for (const RegionNode& n : m_regioes) pilha.append(&n);
    while (!pilha.isEmpty()) {
        const RegionNode* n = pilha.takeLast();
        if (teste(*n)) {
            if (!n->drawings.isEmpty())
                ponto = caixaDosInicios(n->drawings).center();
            else if (!n->children.isEmpty())
                ponto = childrenRect(*n).center();
            else
                ponto = n->box.center();
            return true;
        }
        for (const RegionNode& f : n->children) pilha.append(&f);
    }
    return false;
}

// Tries three kinds of hit in falling precision: markers close to the point, frames around it,
// then outlines around it. Later passes run only while nothing is found, so a small marker inside
// a large frame stays reachable. On a miss the previous selection is kept.
bool ReportPivexAnnotationCanvas::selectRegionAt(const QPointF& p) {
    if (m_imagem.isNull()) return false;
    const RegionNode* acerto = nullptr;
    const RegionNode* regiao = nullptr;
    auto tomar = [&](const RegionNode& topo, const RegionNode& filho) {
        acerto = &filho;
        // Under a "tomografico" node each child is a region of its own. Under other nodes the
        // child is only a part, such as a face, and its parent is what gets selected.
        regiao = topo.type == QLatin1String("tomografico") ? &filho : &topo;
    };
    // Markers: a stroke starting within 10 pixels of the point.
    for (const RegionNode& topo : m_regioes) {
        for (const RegionNode& f : topo.children) {
            for (const RegionDrawing& d : f.drawings)
                if (d.drawingType == kDesenhoPincel && QLineF(QPointF(d.x, d.y), p).length() < 10) {
                    tomar(topo, f);
                    break;
                }
            if (acerto) break;
        }
        if (acerto) break;
    }
    // Frames, edges included: the tooth itself.
    for (int i = 0; !acerto && i < m_regioes.size(); ++i) {
        const RegionNode& topo = m_regioes[i];
        for (const RegionNode& f : topo.children) {
            for (const RegionDrawing& d : f.drawings) {
                const QRectF r = QRectF(QPointF(d.x, d.y), QPointF(d.x2, d.y2)).normalized();
                if (d.drawingType == kDesenhoQuadro && p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() &&
                    p.y() <= r.bottom()) {
                    acerto = regiao = &topo;
                    break;
                }
            }
            if (acerto) break;
        }
    }
    // Outlines: strictly inside the box over a child's stroke starts.
    for (int i = 0; !acerto && i < m_regioes.size(); ++i) {
        const RegionNode& topo = m_regioes[i];
        for (const RegionNode& f : topo.children) {
            // One stroke is enough for the child to count as an outline, but the box below covers
            // the starts of its other drawings too.
            const bool traco = std::any_of(f.drawings.begin(), f.drawings.end(),
                                           [](const RegionDrawing& d) { return d.drawingType == kDesenhoPincel; });
            if (!traco) continue;
            const QRectF r = caixaDosInicios(f.drawings);
            if (p.x() > r.left() && p.x() < r.right() && p.y() > r.top() && p.y() < r.bottom()) {
                tomar(topo, f);
                break;
            }
        }
    }
    if (!acerto) {
        if (m_regioes.isEmpty())
            emit statusMessage(
                QStringLiteral("Regioes do odontograma nao carregadas: nao foi possivel identificar o dente clicado."));
        return false;
    }
    m_selectedRegionRef = regiao->abbr;
    m_selectedRegionLabel = regiao->name.isEmpty() ? regiao->abbr : regiao->name;
    // When the reported node is the one hit, its own rectangle is shown. When a part was hit and
    // its parent is reported, the highlight covers the drawings of all the parent's children.
    m_regionHighlight = regiao == acerto ? regionRect(*acerto) : childrenRect(*regiao);
    // The signals carry the copied members, not the nodes: a receiver may replace the tree, after
    // which `acerto` and `regiao` point nowhere.
    emit regionSelected(m_selectedRegionRef, m_selectedRegionLabel);
    emit statusMessage(QStringLiteral("Regiao selecionada: %1").arg(m_selectedRegionRef));
    update();
    return true;
}

// Looks for the abbreviation in the whole tree before it tries the name, both ignoring case. It
// then probes the node's anchor as a click would, so that the same part is selected as by a click
// there, and falls back to the node itself.
bool ReportPivexAnnotationCanvas::selectRegion(const QString& reference, const QString& label) {
    const QString ref = reference.trimmed(), rotulo = label.trimmed();
    const RegionNode* achado = nullptr;
    if (!ref.isEmpty())
        preorder(m_regioes, [&](const RegionNode& n) {
            if (mesmoTexto(n.abbr, ref)) achado = &n;
            return achado != nullptr;
        });
    if (!achado && !rotulo.isEmpty())
        preorder(m_regioes, [&](const RegionNode& n) {
            if (mesmoTexto(n.name, rotulo)) achado = &n;
            return achado != nullptr;
        });
    if (!achado) return false;
    const RegionNode& n = *achado;

    QStringList daArvore;
    // Collects the abbreviations of the node and its descendants in upper case, as the set of
    // answers the probe may give.
    preorder({n}, [&](const RegionNode& f) {
        if (!f.abbr.isEmpty()) daArvore.append(f.abbr.toUpper());
        return false;
    });
    // The part of the tooth under its anchor is probed quietly: only the
    // selection that stands is announced.
    const bool bloqueados = blockSignals(true);
    QPointF ancora;
    const QString sigla = n.abbr.trimmed(), nome = n.name.trimmed();
    bool temAncora =
        !sigla.isEmpty() && anchorWhere([&](const RegionNode& x) { return mesmoTexto(x.abbr, sigla); }, ancora);
    if (!temAncora) temAncora = anchorWhere([&](const RegionNode& x) { return mesmoTexto(x.name, nome); }, ancora);
    // The probe can land on a neighbour whose marker or frame overlaps the anchor. If tooth 11 is
    // asked for and the point answers 12, 12 is not in `daArvore` and the node for 11 is selected
    // directly.
    const bool fica = temAncora && selectRegionAt(ancora) && daArvore.contains(m_selectedRegionRef.toUpper());
    blockSignals(bloqueados);
    if (fica) {
        emit regionSelected(m_selectedRegionRef, m_selectedRegionLabel);
        emit statusMessage(QStringLiteral("Regiao selecionada: %1").arg(m_selectedRegionRef));
    } else {
        // The probe's selection is not kept: the node itself is selected.
        m_selectedRegionRef = n.abbr;
        m_selectedRegionLabel = n.name.isEmpty() ? n.abbr : n.name;
        m_regionHighlight = n.children.isEmpty() ? regionRect(n) : childrenRect(n);
        emit regionSelected(m_selectedRegionRef, m_selectedRegionLabel);
        emit statusMessage(QStringLiteral("Regiao selecionada: %1").arg(m_selectedRegionLabel));
    }
    update();
    return true;
}

// Selects the next or previous region in tree order and returns false at either end; it does not
// wrap round. The sign of `direction` is all that counts.
bool ReportPivexAnnotationCanvas::navigateRegion(int direction) {
    if (direction == 0 || m_imagem.isNull()) return false;
    QList<const RegionNode*> sequencia;
    for (const RegionNode& n : m_regioes) {
        // Here the children are the regions, as in selectRegionAt, so they are stepped through one
        // by one in place of their parent.
        if (n.type == QLatin1String("tomografico") && !n.children.isEmpty())
            for (const RegionNode& f : n.children) sequencia.append(&f);
        else
            sequencia.append(&n);
    }
    if (sequencia.isEmpty()) {
        emit statusMessage(
            QStringLiteral("Regioes do odontograma nao carregadas: nao ha como navegar entre os dentes."));
        return false;
    }
    const int passo = direction > 0 ? 1 : -1;
    const QString inicial = m_selectedRegionRef;
    // Without a selection, or with one that is not in the sequence, stepping forward starts at the
    // first region and stepping back at the last. With A, B, C and B selected, a step back starts
    // at index 0; from C a step forward starts at 3 and the loop below does not run.
    int i = passo > 0 ? 0 : sequencia.size() - 1;
    if (!inicial.isEmpty())
        for (int k = 0; k < sequencia.size(); ++k)
            if (mesmoTexto(sequencia[k]->abbr, inicial)) {
                i = k + passo;
                break;
            }
    // The anchors are found before any selection is announced: a receiver
    // of regionSelected may hand the canvas another tree.
    QList<QPair<bool, QPointF>> ancoras;
    for (const RegionNode* alvo : sequencia) {
        QPointF ancora;
        // Nodes are compared by address, so two with the same abbreviation keep separate anchors.
        const bool achou = anchorWhere([alvo](const RegionNode& x) { return &x == alvo; }, ancora);
        ancoras.append({achou, ancora});
    }
    // Entries without an anchor, and those whose anchor still answers with the starting region,
    // are passed over, so one call always moves on or fails.
    for (; i >= 0 && i < ancoras.size(); i += passo)
        if (ancoras[i].first && selectRegionAt(ancoras[i].second) && !mesmoTexto(m_selectedRegionRef, inicial))
            return true;
    return false;
}

bool ReportPivexAnnotationCanvas::regionAnchor(const QString& reference, QPointF& ponto) const {
    const QString ref = reference.trimmed();
    if (ref.isEmpty()) return false;
    return anchorWhere([&](const RegionNode& x) { return mesmoTexto(x.abbr, ref); }, ponto);
}

// Notes the currently selected region for the drawing. It has to follow a successful
// selectRegionAt directly, before another selection changes the members. deleteSelectedDrawing
// reads the note back to say which region lost an annotation.
void ReportPivexAnnotationCanvas::recordRegion(const CDesenho* d) {
    m_drawingRegionRef.insert(d, m_selectedRegionRef);
    m_drawingRegionLabel.insert(d, m_selectedRegionLabel);
}

// Announces each tagged drawing anew, for example after a file was read, and records the region
// under its first corner.
void ReportPivexAnnotationCanvas::registerAnnotationRegions() {
    // A receiver of annotationCreated may remove drawings: each is looked
    // up again before it is used.
    const QList<CDesenho*> lista = m_desenhos;
    for (CDesenho* d : lista) {
        if (!m_desenhos.contains(d)) continue;
        const QString ref = referenciaDoTag(d->tag);
        if (ref.isEmpty()) continue;
        const QColor cor = corDoDesenho(*d);
        // selectRegionAt emits too, so the drawing is looked up once more before it is recorded.
        // The reference and colour were copied earlier and remain usable if it is gone.
        if (selectRegionAt(QPointF(d->x, d->y)) && m_desenhos.contains(d)) recordRegion(d);
        emit annotationCreated(ref, QString(), cor);
    }
    // The selections above served only to find regions. They are dropped, and the empty signal
    // below tells receivers so.
    clearRegionSelection();
    update();
    emit regionSelected(QString(), QString());
}

QList<QPair<QString, QString>> ReportPivexAnnotationCanvas::regionEntries() const {
    QList<QPair<QString, QString>> r;
    preorder(m_regioes, [&](const RegionNode& n) {
        // A node with neither abbreviation nor name has nothing to list, but its children are
        // still visited.
        if (!n.abbr.isEmpty() || !n.name.isEmpty()) r.append({n.abbr, n.name});
        return false;
    });
    return r;
}

// Places a finished drawing without a gesture. The description and colour are swapped in for the
// duration of the call, because createDrawing and notifyCommitted read them from the members, and
// put back at the end so that the user's own settings remain.
void ReportPivexAnnotationCanvas::addAnnotationAt(const QPointF& p, const QString& reference, const QString& label,
                                                  const QColor& cor, int tool) {
    const QString antesRef = m_descriptionRef, antesRotulo = m_descriptionLabel;
    const QColor antesCor = m_cor;
    m_descriptionRef = reference.trimmed();
    m_descriptionLabel = label.trimmed();
    if (cor.isValid()) m_cor = cor;
    const bool naRegiao = selectRegionAt(p);
    CDesenho* d = createDrawing(tool, p, p);
    m_desenhos.append(d);
    // Appended and selected before the signals, so that a receiver finds the drawing in the list.
    m_selectedIndex = m_desenhos.size() - 1;
    if (naRegiao) recordRegion(d);
    notifyCommitted(d);
    // The receivers may have taken it back.
    if (m_selectedIndex >= m_desenhos.size()) m_selectedIndex = -1;
    m_descriptionRef = antesRef;
    m_descriptionLabel = antesRotulo;
    m_cor = antesCor;
    update();
    m_modified = true;
    emit changed();
}

// Gestures.

namespace {

constexpr double kTolerancia = 8;  // around a drawing, image pixels
constexpr double kAgarrar = 10;    // of a handle, widget pixels
// The least movement, in image pixels, that adds a segment to a pencil stroke.
constexpr double kPassoPincel = 1.5;
// A press and release less than this many image pixels apart count as a click.
constexpr double kClique = 4;

// Projects the point on the line and holds the foot between both ends. From (0, 0) to (10, 0), the
// point (5, 3) is 3 away; for (14, 3) the foot is held at (10, 0) and the distance is 5. A segment
// without length is treated as its first point, which avoids a division by zero.
double distanciaAoSegmento(const QPointF& p, const QPointF& a, const QPointF& b) {
    const QPointF ab = b - a;
    const double l2 = ab.x() * ab.x() + ab.y() * ab.y();
    if (l2 <= 1e-9) return QLineF(p, a).length();
    const double t = std::clamp(((p.x() - a.x()) * ab.x() + (p.y() - a.y()) * ab.y()) / l2, 0.0, 1.0);
    return QLineF(p, a + t * ab).length();
}

bool contem(const QRectF& r, const QPointF& p) {
    return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
}

QRectF retangulo(double x, double y, double x2, double y2) {
    return QRectF(QPointF(x, y), QPointF(x2, y2)).normalized();
}

// Makes a child record. Points of curves and bends of arrows pass the same point twice, and code
// that moves them must keep both corners equal.
CDesenho registroPonto(int tipo, const QPointF& a, const QPointF& b) {
    CDesenho n;
    n.tipo = tipo;
    n.x = a.x();
    n.y = a.y();
    n.x2 = b.x();
    n.y2 = b.y();
    return n;
}

int arredondar(double v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

// Unites the boxes of a stroke's segments. Records without area are skipped, and that includes
// curve points, so a curve is measured by its own two corners.
QRectF ReportPivexAnnotationCanvas::drawingBounds(const CDesenho& d) {
    if ((d.tipo == kDesenhoPincel || d.tipo == kDesenhoBezier) && !d.filhos.empty()) {
        QRectF uniao;
        for (const CDesenho& n : d.filhos) {
            const QRectF r = retangulo(n.x, n.y, n.x2, n.y2);
            if (r.isEmpty()) continue;
            uniao = uniao.isNull() ? r : uniao.united(r);
        }
        if (!uniao.isNull()) return uniao;
    }
    QRectF r = retangulo(d.x, d.y, d.x2, d.y2);
    // A drawing put down with a click has almost no size and could hardly be hit. It grows by 10
    // on each side; a reference grows by 1.2 times its font size and at least 14, so a font of 22
    // gives 26.4.
    if (std::abs(r.width()) < 2 && std::abs(r.height()) < 2) {
        double g = 10;
        if (d.tipo == kDesenhoReferencia) g = std::max(14.0, 1.2 * (d.tamanhoFonte > 0 ? d.tamanhoFonte : 22.0));
        r.adjust(-g, -g, g, g);
    }
    return r;
}

// Returns the index of the topmost drawing at an image point, or -1. The search runs backwards
// because later entries are painted over earlier ones.
int ReportPivexAnnotationCanvas::hitTest(const QPointF& p) const {
    for (int i = m_desenhos.size() - 1; i >= 0; --i) {
        const CDesenho& d = *m_desenhos[i];
        const QPointF a(d.x, d.y), b(d.x2, d.y2);
        if (d.tipo == kDesenhoPincel && !d.filhos.empty()) {
            for (auto n = d.filhos.rbegin(); n != d.filhos.rend(); ++n)
                if (contem(retangulo(n->x, n->y, n->x2, n->y2)
                               .adjusted(-kTolerancia, -kTolerancia, kTolerancia, kTolerancia),
                           p))
                    return i;
            // A stroke is hit only near its segments. Going on to the test at the end would make
            // the whole area it encloses react.
            continue;
        }
        // A bent arrow is tested against its two legs, so a press in the open angle between them
        // goes to what lies below.
        if (d.tipo == kDesenhoSeta3Pontos) {
            if (!d.filhos.empty()) {
                const QPointF c(d.filhos.front().x, d.filhos.front().y);
                if (distanciaAoSegmento(p, a, c) <= kTolerancia || distanciaAoSegmento(p, c, b) <= kTolerancia)
                    return i;
            } else if (distanciaAoSegmento(p, a, b) <= kTolerancia) {
                return i;
            }
            continue;
        }
        if (contem(drawingBounds(d).adjusted(-kTolerancia, -kTolerancia, kTolerancia, kTolerancia), p)) return i;
    }
    return -1;
}

QString ReportPivexAnnotationCanvas::measurementText(const CDesenho& d) const {
    const double l = QLineF(QPointF(d.x, d.y), QPointF(d.x2, d.y2)).length();
    // Dots per metre become dots per inch, with 96 when the picture states none. At 4000 dots per
    // metre this gives 101.6, and a line of 400 pixels reads "100.0" millimetres.
    const double dpi = m_pontosPorMetro > 0 ? m_pontosPorMetro * 25.4 / 1000 : 96;
    return QString::number(l * 25.4 / dpi, 'f', 1);
}

CDesenho* ReportPivexAnnotationCanvas::selectedDrawing() const {
    // The range check covers an index left behind after a receiver removed drawings.
    return m_selectedIndex >= 0 && m_selectedIndex < m_desenhos.size() ? m_desenhos[m_selectedIndex] : nullptr;
}

// `p` is in image pixels and `mouse` in widget pixels. Measuring in the widget keeps a handle
// equally easy to grab at each zoom, whereas hitTest's tolerance grows and shrinks with the
// picture.
bool ReportPivexAnnotationCanvas::withinGrab(const QPointF& p, const QPointF& mouse) const {
    return QLineF(imageToWidget(p), mouse).length() <= kAgarrar;
}

int ReportPivexAnnotationCanvas::grabbedPoint(const CDesenho& d, const QPointF& mouse) const {
    for (int k = 0; k < static_cast<int>(d.filhos.size()); ++k)
        if (withinGrab(QPointF(d.filhos[k].x, d.filhos[k].y), mouse)) return k;
    return -1;
}

void ReportPivexAnnotationCanvas::mousePressEvent(QMouseEvent* evento) {
    if (evento->button() == Qt::RightButton) {
        // Panning starts before the check for a picture and does not touch the drawing gesture.
        m_panning = true;
        m_panLastGlobal = evento->globalPos();
        setCursor(Qt::ClosedHandCursor);
        evento->accept();
        return;
    }
    if (evento->button() != Qt::LeftButton || m_imagem.isNull()) {
        QWidget::mousePressEvent(evento);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    leftPress(evento->localPos());
    evento->accept();
}

// Decides what a press does and sets m_dragHandle for the moves that follow: -1 is no handle, -2
// the first corner, -3 the second corner, -4 the whole drawing, and 0 or more the index of a child
// point. leftRelease sets it back to -1.
void ReportPivexAnnotationCanvas::leftPress(const QPointF& mouse) {
    const QPointF p = widgetToImage(mouse);
    // A press beside the picture is ignored and leaves m_pressing false, so the moves and the
    // release after it do nothing either.
    if (p.x() < 0 || p.y() < 0 || p.x() > m_imagem.width() || p.y() > m_imagem.height()) return;
    m_pressPoint = m_lastPoint = p;
    m_pressing = true;

    const auto agarrar = [&](int indice) {
        m_selectedIndex = indice;
        const CDesenho& d = *m_desenhos[indice];
        const int ponto = d.tipo == kDesenhoBezier ? grabbedPoint(d, mouse) : -1;
        m_dragHandle = ponto >= 0 ? ponto : -4;
    };
    // A press on another drawing while a curve is built ends the curve and
    // takes that drawing.
    if (m_ferramenta == 11 && m_curveInProgress) {
        const int i = hitTest(p);
        if (i >= 0 && m_desenhos[i] != m_currentDrawing) {
            // finishCurve emits, and receivers may remove drawings. The pointer is therefore only
            // compared, and the index is taken anew.
            CDesenho* alvo = m_desenhos[i];
            finishCurve();
            const int j = m_desenhos.indexOf(alvo);
            if (j >= 0) agarrar(j);
            update();
            return;
        }
    }
    // The drawing tools grab what lies under the press instead of starting
    // a new drawing on top (the pencil always starts a stroke).
    if (m_ferramenta >= 2 && !(m_ferramenta == 11 && m_curveInProgress)) {
        m_dragHandle = -1;
        // The selected drawing's handles come before hitTest: at low zoom a point within 10 widget
        // pixels of a handle can lie outside the 8 image pixels hitTest allows, or over another
        // drawing.
        if (const CDesenho* s = selectedDrawing()) {
            if (s->tipo == kDesenhoSeta3Pontos && !s->filhos.empty() &&
                withinGrab(QPointF(s->filhos.front().x, s->filhos.front().y), mouse)) {
                m_dragHandle = 0;
                update();
                return;
            }
            if (s->tipo == kDesenhoBezier) {
                const int k = grabbedPoint(*s, mouse);
                if (k >= 0) {
                    m_dragHandle = k;
                    update();
                    return;
                }
            }
        }
        const int i = hitTest(p);
        if (i >= 0) {
            m_selectedIndex = i;
            m_dragHandle = -4;
            update();
            return;
        }
    }

    if (m_ferramenta == 0) {
        // Stays at -1 when no handle is taken. With tool 0 a drag then moves the whole selected
        // drawing.
        m_dragHandle = -1;
        if (const CDesenho* s = selectedDrawing()) {
            if (s->tipo == kDesenhoSeta || s->tipo == kDesenhoSeta3Pontos) {
                if (withinGrab(QPointF(s->x, s->y), mouse))
                    m_dragHandle = -2;
                else if (withinGrab(QPointF(s->x2, s->y2), mouse))
                    m_dragHandle = -3;
                else if (s->tipo == kDesenhoSeta3Pontos && !s->filhos.empty() &&
                         withinGrab(QPointF(s->filhos.front().x, s->filhos.front().y), mouse))
                    m_dragHandle = 0;
            } else if (s->tipo == kDesenhoBezier) {
                m_dragHandle = grabbedPoint(*s, mouse);
            }
            if (m_dragHandle != -1) {
                update();
                return;
            }
        }
        m_selectedIndex = hitTest(p);
        // A press on the bare picture is taken as a choice of region.
        if (m_selectedIndex == -1) selectRegionAt(p);
        update();
        return;
    }
    if (m_ferramenta == 8) {
        // The region is chosen at the press here, so the mark belongs to the place where it was
        // put down even if the mouse moves before the release.
        const bool naRegiao = selectRegionAt(p);
        m_currentDrawing = createDrawing(8, p, p);
        m_desenhos.append(m_currentDrawing);
        m_selectedIndex = m_desenhos.size() - 1;
        if (naRegiao) recordRegion(m_currentDrawing);
        update();
        return;
    }
    if (m_ferramenta == 11) {
        // Curve points come from single clicks. Without this, moving between clicks would drag the
        // drawing and the release would commit the curve after its first point.
        m_pressing = false;
        if (!m_curveInProgress || !m_currentDrawing) {
            m_currentDrawing = createDrawing(11, p, p);
            m_currentDrawing->filhos.push_back(registroPonto(kDesenhoBezier, p, p));
            m_desenhos.append(m_currentDrawing);
            m_selectedIndex = m_desenhos.size() - 1;
            m_curveInProgress = true;
        } else {
            const int k = grabbedPoint(*m_currentDrawing, mouse);
            if (k >= 0) {
                m_dragHandle = k;
                // A press on an existing point is a real drag, so the moves must be handled again.
                m_pressing = true;
                update();
                return;
            }
            m_currentDrawing->filhos.push_back(registroPonto(kDesenhoBezier, p, p));
            // The curve's second corner follows the newest point, which drawingBounds relies on.
            m_currentDrawing->x2 = p.x();
            m_currentDrawing->y2 = p.y();
        }
        // Starts the preview at the new point, so the extra segment has no length until the mouse
        // moves.
        m_rubberPoint = p;
        update();
        m_modified = true;
        emit changed();
        return;
    }
    // The other tools start with both ends at the press; mouseMoveEvent pulls out the second end
    // and leftRelease gives a bare click its default size.
    m_currentDrawing = createDrawing(m_ferramenta, p, p);
    m_desenhos.append(m_currentDrawing);
    m_selectedIndex = m_desenhos.size() - 1;
    update();
}

void ReportPivexAnnotationCanvas::mouseMoveEvent(QMouseEvent* evento) {
    if (m_panning) {
        const QPoint delta = evento->globalPos() - m_panLastGlobal;
        m_panLastGlobal = evento->globalPos();
        m_panX += delta.x();
        m_panY += delta.y();
        clampPan();
        update();
        evento->accept();
        return;
    }
    // An open curve only needs its preview moved. This is no change to the drawings, so m_modified
    // and changed() are left alone.
    if (m_curveInProgress && !m_imagem.isNull() && m_dragHandle == -1) {
        m_rubberPoint = widgetToImage(evento->localPos());
        update();
        return;
    }
    if (!m_pressing || m_imagem.isNull()) return;
    const QPointF a = widgetToImage(evento->localPos());
    CDesenho* s = selectedDrawing();
    if ((m_ferramenta == 0 || m_dragHandle != -1) && s) {
        if (m_dragHandle == -2) {
            s->x = a.x();
            s->y = a.y();
        } else if (m_dragHandle == -3) {
            s->x2 = a.x();
            s->y2 = a.y();
        } else if (m_dragHandle >= 0 && m_dragHandle < static_cast<int>(s->filhos.size())) {
            CDesenho& n = s->filhos[static_cast<std::size_t>(m_dragHandle)];
            // A child point keeps equal corners, as registroPonto made it.
            n.x = n.x2 = a.x();
            n.y = n.y2 = a.y();
        } else {
            // The shift since the last move is added to both corners and each child, since
            // children hold absolute positions and would otherwise stay behind.
            const QPointF d = a - m_lastPoint;
            s->x += d.x();
            s->y += d.y();
            s->x2 += d.x();
            s->y2 += d.y();
            for (CDesenho& n : s->filhos) {
                n.x += d.x();
                n.y += d.y();
                n.x2 += d.x();
                n.y2 += d.y();
            }
        }
    } else if (CDesenho* d = m_currentDrawing) {
        if (m_ferramenta == 1) {
            // Returns before m_lastPoint advances, so slow movement adds up: three moves of 0.6
            // pixels in one direction give no segment at 0.6 and 1.2 and one at 1.8.
            if (QLineF(a, m_lastPoint).length() < kPassoPincel) return;
            CDesenho seg = registroPonto(kDesenhoPincel, m_lastPoint, a);
            seg.cor = static_cast<std::int32_t>(m_cor.rgba());
            seg.espessura = m_espessura;
            d->filhos.push_back(seg);
            // The line itself lies in the children; the stroke's own corners are only widened
            // along with them.
            d->x = std::min(d->x, seg.x);
            d->y = std::min(d->y, seg.y);
            d->x2 = std::max(d->x2, seg.x2);
            d->y2 = std::max(d->y2, seg.y2);
        } else {
            d->x2 = a.x();
            d->y2 = a.y();
            if (m_ferramenta == 3) d->texto = measurementText(*d);
        }
    }
    m_lastPoint = a;
    update();
    m_modified = true;
    emit changed();
}

void ReportPivexAnnotationCanvas::mouseReleaseEvent(QMouseEvent* evento) {
    if (evento->button() == Qt::RightButton && m_panning) {
        m_panning = false;
        unsetCursor();
        evento->accept();
        return;
    }
    if (evento->button() == Qt::LeftButton && m_pressing) {
        leftRelease();
        evento->accept();
        return;
    }
    QWidget::mouseReleaseEvent(evento);
}

void ReportPivexAnnotationCanvas::leftRelease() {
    // Kept before the reset, because the handle decides at the end whether a moved arrow tip must
    // be tied to another region.
    const int h = m_dragHandle;
    m_pressing = false;
    m_dragHandle = -1;
    CDesenho* d = m_currentDrawing;
    const bool clique = QLineF(m_pressPoint, m_lastPoint).length() < kClique;
    const int t = m_ferramenta;
    bool medidaDescartada = false;
    if (d && clique) {
        if (t == 4 || t == 12) {
            // The click becomes the arrow's tip and the tail goes 30 pixels below it: a click at
            // (100, 50) gives an arrow from (100, 80) up to (100, 50).
            d->x2 = d->x;
            d->y2 = d->y;
            d->y = d->y2 + 30;
        } else if (t == 2) {
            d->x2 = d->x + 40;
            d->y2 = d->y;
        } else if (t == 3) {
            // A click measures nothing: no drawing is left behind.
            const int i = m_desenhos.indexOf(d);
            if (i >= 0) deleteDrawingAt(i);
            d = nullptr;
            m_currentDrawing = nullptr;
            m_selectedIndex = -1;
            medidaDescartada = true;
        } else if (t == 9) {
            // Centres a cross of 40 x 40 on the click: at (100, 100) it runs from (80, 80) to
            // (120, 120). The first corner moves first, and the second is counted from it.
            d->x -= 20;
            d->y -= 20;
            d->x2 = d->x + 40;
            d->y2 = d->y + 40;
        } else if (t == 8) {
            // Small tremors are removed. With equal corners paintDrawing shows a stamp in its own
            // proportions and not squeezed into a tiny box.
            d->x2 = d->x;
            d->y2 = d->y;
        }
    }
    if (!medidaDescartada) {
        if (d && t == 1 && d->filhos.empty()) {
            // A pencil press without movement becomes one segment of almost no length, shown as a
            // dot. Left childless, it could be painted as part of a mask.
            CDesenho seg = registroPonto(kDesenhoPincel, m_pressPoint, m_lastPoint);
            seg.cor = static_cast<std::int32_t>(m_cor.rgba());
            seg.espessura = m_espessura;
            d->filhos.push_back(seg);
        }
        // Computed again from the final corners, so text and line agree.
        if (d && t == 3) d->texto = measurementText(*d);
        if (d && t == 12 && d->filhos.empty()) {
            // The bend starts halfway, so the arrow is straight until the user drags it: from
            // (100, 80) to (100, 50) it lies at (100, 65).
            const QPointF meio((d->x + d->x2) / 2, (d->y + d->y2) / 2);
            d->filhos.push_back(registroPonto(kDesenhoSeta3Pontos, meio, meio));
        }
        if (d && t == 7) {
            CInteracaoUsuario::PedidoTexto pedido;
            pedido.pai = this;
            pedido.titulo = textoIdioma(QStringLiteral("Texto"), QStringLiteral("Text"));
            pedido.rotulo = textoIdioma(QStringLiteral("Conteudo:"), QStringLiteral("Content:"));
            // Cancelling the dialog leaves this text in the drawing.
            pedido.proposto = d->texto;
            QString texto = d->texto;
            // The dialog runs its own loop: the drawing may be gone after it.
            if (pedirTextoUsuario(pedido, texto) && m_desenhos.contains(d)) d->texto = texto;
            if (!m_desenhos.contains(d)) d = nullptr;
        }
        if (t == 2 || t == 4 || t == 10 || t == 12) {
            // The end of the gesture is asked first, as an arrow points at its subject there; the
            // start is the fallback.
            const bool achou = selectRegionAt(m_lastPoint) || selectRegionAt(m_pressPoint);
            if (achou && d) recordRegion(d);
        }
        if (d) {
            notifyCommitted(d);
        } else if (h == -2 || h == -3) {
            CDesenho* s = selectedDrawing();
            if (s && (s->tipo == kDesenhoLinha || s->tipo == kDesenhoSeta || s->tipo == kDesenhoCarie ||
                      s->tipo == kDesenhoSeta3Pontos)) {
                // An end that was dragged may now lie on another region. Only the moved end is
                // asked.
                const QPointF q = h == -3 ? QPointF(s->x2, s->y2) : QPointF(s->x, s->y);
                if (selectRegionAt(q) && m_desenhos.contains(s)) {
                    // The move is announced before the new region is recorded and the drawing
                    // committed again, so receivers can let go of the old place first. Each emit
                    // is followed by another look in m_desenhos.
                    if (!s->tag.isEmpty()) emit annotationRelocated(s->tag);
                    if (m_desenhos.contains(s)) {
                        recordRegion(s);
                        notifyCommitted(s);
                    }
                }
            }
        }
    }
    m_currentDrawing = nullptr;
    update();
    m_modified = true;
    emit changed();
}

// The second press of a double click arrives here and not in mousePressEvent, so ending a curve
// this way adds no further point for it.
void ReportPivexAnnotationCanvas::mouseDoubleClickEvent(QMouseEvent* evento) {
    if (evento->button() == Qt::LeftButton && m_curveInProgress) {
        finishCurve();
        evento->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(evento);
}

void ReportPivexAnnotationCanvas::keyPressEvent(QKeyEvent* evento) {
    // Escape completes the curve with the points set so far; it does not discard it.
    if (evento->key() == Qt::Key_Escape && m_curveInProgress) {
        finishCurve();
        evento->accept();
        return;
    }
    if (evento->key() == Qt::Key_Delete && selectedDrawing()) {
        deleteSelectedDrawing();
        evento->accept();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void ReportPivexAnnotationCanvas::deleteSelectedDrawing() {
    CDesenho* d = selectedDrawing();
    if (!d) return;
    // Delete takes a curve back one point at a time: with three points, two presses leave one and
    // the third removes the drawing. The second corner is moved back to the point that is now
    // last.
    if (d->tipo == kDesenhoBezier && d->filhos.size() > 1) {
        d->filhos.pop_back();
        d->x2 = d->filhos.back().x;
        d->y2 = d->filhos.back().y;
        update();
        m_modified = true;
        emit changed();
        return;
    }
    const QString ref = d->tag;
    // Read before the removal, which erases the map entries and frees the drawing that `ref` is
    // copied from.
    const QString regiaoRef = m_drawingRegionRef.value(d), regiaoRotulo = m_drawingRegionLabel.value(d);
    deleteDrawingAt(m_selectedIndex);
    m_selectedIndex = -1;
    update();
    m_modified = true;
    emit changed();
    emit statusMessage(QStringLiteral("Desenho removido de %1").arg(QFileInfo(m_caminhoImagem).fileName()));
    if (!ref.isEmpty()) emit annotationRemoved(ref, regiaoRef, regiaoRotulo);
}

void ReportPivexAnnotationCanvas::wheelEvent(QWheelEvent* evento) {
    const int dy = arredondar(evento->angleDelta().y() / 8.0);
    const int dx = arredondar(evento->angleDelta().x() / 8.0);
    if (dy == 0 && dx == 0) {
        evento->ignore();
        return;
    }
    if (dy != 0 && (evento->modifiers() & Qt::ControlModifier)) {
        m_panY += 4.0 * dy;
        clampPan();
        update();
        evento->accept();
        return;
    }
    // A horizontal-only turn zooms out.
    const int passo = std::max(m_zoomPercent / 10, 5);
    const QPointF centro(width() / 2.0, height() / 2.0);
    // Zooms about the widget's centre. The picture point there is taken before and after the
    // change, and the pan is moved by the difference in widget pixels, which brings the first
    // point back. clampPan may hold it short near an edge.
    const QPointF b = widgetToImage(centro);
    m_zoomPercent = std::clamp(m_zoomPercent + (dy > 0 ? passo : -passo), 5, 2000);
    clampPan();
    update();
    const QPointF b2 = widgetToImage(centro);
    const QRectF r = imageRect();
    if (m_imagem.width() > 0 && r.width() > 0) {
        const double k = r.width() / m_imagem.width();
        m_panX += (b2.x() - b.x()) * k;
        m_panY += (b2.y() - b.y()) * k;
        clampPan();
        update();
    }
    evento->accept();
}

// Painting.

QImage ReportPivexAnnotationCanvas::stampFor(const QString& tag) const {
    // The reference names a file inside the stamp folder and nothing else.
    if (tag.isEmpty() || m_pastaCarimbos.isEmpty() || tag.contains(QLatin1Char('/')) ||
        tag.contains(QLatin1Char('\\')) || tag.contains(QLatin1String("..")))
        return QImage();
    const QString caminho = QDir(m_pastaCarimbos).filePath(tag + QStringLiteral(".png"));
    const QFileInfo info(caminho);
    if (!info.isFile()) {
        m_carimbos.remove(caminho);
        return QImage();
    }
    // Time and size are mixed into one value, so a stamp file that is replaced while the canvas is
    // open is read again.
    const qint64 modificado = info.lastModified().toMSecsSinceEpoch() ^ info.size();
    const auto achado = m_carimbos.constFind(caminho);
    if (achado != m_carimbos.constEnd() && achado->modificado == modificado) return achado->imagem;
    Carimbo c;
    c.modificado = modificado;
    // A stamp is a file like any other from outside: its header is judged
    // before a decoder sees it.
    if (motivoRecusa(caminho, formatoImagemLida(caminho)).isEmpty()) {
        QImageReader leitor(caminho);
        leitor.setAutoTransform(false);
        c.imagem = leitor.read();
    }
    // A refused or unreadable stamp is stored as a null image too, so it is not tried again on
    // each repaint until the file changes.
    m_carimbos.insert(caminho, c);
    return c.imagem;
}

// Draws one drawing; `s` is the number of widget pixels per image pixel. Line widths and fonts
// scale with it but have lower limits, so annotations stay visible when the picture is zoomed far
// out.
void ReportPivexAnnotationCanvas::paintDrawing(QPainter& p, const CDesenho& d, double s) const {
    const bool pincel = d.tipo == kDesenhoPincel;
    const QColor cor = corDoDesenho(d);
    QPen caneta(cor, std::max(d.espessura * s, pincel ? 2.0 : 1.0), Qt::SolidLine,
                pincel ? Qt::RoundCap : Qt::SquareCap, pincel ? Qt::RoundJoin : Qt::BevelJoin);
    p.setPen(caneta);
    p.setBrush(Qt::NoBrush);
    const QPointF a = imageToWidget({d.x, d.y}), b = imageToWidget({d.x2, d.y2});
    const auto seta = [&p](const QPointF& de, const QPointF& ate) {
        p.drawLine(de, ate);
        // Both barbs are 14 widget pixels long at 30 degrees from the shaft, whatever the zoom.
        // For an arrow pointing right they end about 12 pixels back and 7 above and below the tip.
        const double theta = std::atan2(ate.y() - de.y(), ate.x() - de.x());
        for (double lado : {-M_PI / 6, M_PI / 6})
            p.drawLine(ate, ate - 14 * QPointF(std::cos(theta + lado), std::sin(theta + lado)));
    };
    const auto fonte = [this](double tamanho, bool negrito, const QString& familia) {
        QFont f = font();
        if (!familia.isEmpty()) f.setFamily(familia);
        f.setPixelSize(std::max(1, static_cast<int>(tamanho)));
        f.setBold(negrito);
        return f;
    };
    switch (d.tipo) {
        case kDesenhoPincel:
            // A press without movement leaves one segment of no length: a dot.
            if (!d.filhos.empty() && !(d.filhos.size() == 1 && d.filhos.front().x == d.filhos.front().x2 &&
                                       d.filhos.front().y == d.filhos.front().y2)) {
                QPainterPath caminho(imageToWidget({d.filhos.front().x, d.filhos.front().y}));
                // Only the segments' ends are used, since each segment starts where the one before
                // it ended.
                for (const CDesenho& seg : d.filhos) caminho.lineTo(imageToWidget({seg.x2, seg.y2}));
                p.drawPath(caminho);
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(cor);
                const double raio = std::max(caneta.widthF() / 2, 2.0);
                p.drawEllipse(d.filhos.empty() ? a : imageToWidget({d.filhos.front().x, d.filhos.front().y}), raio,
                              raio);
            }
            break;
        case kDesenhoMedida: {
            p.drawLine(a, b);
            const QLineF linha(a, b);
            // Cross ticks of 6 pixels to either side mark the ends. A line without length has no
            // direction, and the division would be by zero.
            if (linha.length() > 0.1) {
                const QPointF n = QPointF(-(b.y() - a.y()), b.x() - a.x()) / linha.length() * 6;
                p.drawLine(a - n, a + n);
                p.drawLine(b - n, b + n);
            }
            if (!d.texto.isEmpty()) {
                // At scale 2 the font is 28 pixels high; at 0.5 the 7 pixels are raised to 10.
                p.setFont(fonte(std::max(std::trunc(14 * s), 10.0), false, QString()));
                p.drawText(QPointF((a.x() + b.x()) / 2 + 6, (a.y() + b.y()) / 2 - 6), d.texto);
            }
            break;
        }
        case kDesenhoSeta: seta(a, b); break;
        case kDesenhoQuadro: p.drawRect(QRectF(a, b).normalized()); break;
        case kDesenhoCirculo: p.drawEllipse(QRectF(a, b).normalized()); break;
        case kDesenhoTexto:
            p.setFont(fonte(std::max(std::trunc(d.tamanhoFonte * s), 10.0), d.negrito, d.fonte));
            p.drawText(QRectF(a, b).normalized().adjusted(4, 4, -4, -4),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, d.texto);
            break;
        case kDesenhoCarie: {
            p.setBrush(cor);
            const double raio = std::max(5 * s, 3.0);
            p.drawEllipse(a, raio, raio);
            p.setBrush(Qt::NoBrush);
            p.drawLine(a, b);
            break;
        }
        case kDesenhoReferencia: {
            const QImage carimbo = stampFor(d.tag);
            if (!carimbo.isNull()) {
                QRectF alvo;
                // A reference pulled out to a box fills that box. One set by a click shows the
                // stamp at its own size times the scale, centred on the point.
                if (std::abs(d.x2 - d.x) > 2 || std::abs(d.y2 - d.y) > 2)
                    alvo = QRectF(a, b).normalized();
                else {
                    const QSizeF lado(carimbo.width() * s, carimbo.height() * s);
                    alvo = QRectF(a - QPointF(lado.width() / 2, lado.height() / 2), lado);
                }
                // The stamp keeps its own colours and takes only the opacity from the drawing. It
                // is set back to 1 because the drawings after this one share the painter.
                p.setOpacity(cor.alpha() > 0 ? cor.alphaF() : 1.0);
                p.drawImage(alvo, carimbo);
                p.setOpacity(1);
                break;
            }
            const double tamanho = d.tamanhoFonte > 0 ? d.tamanhoFonte : 22;
            const QFont f = fonte(std::max(std::trunc(tamanho * s), 6.0), d.negrito, QString());
            p.setFont(f);
            const QString texto = d.texto.isEmpty() ? QStringLiteral("ref") : d.texto;
            const QFontMetricsF m(f);
            p.drawText(QPointF(a.x() - m.horizontalAdvance(texto) / 2, a.y() + m.height() / 4), texto);
            break;
        }
        case kDesenhoXis:
            p.drawLine(a, b);
            p.drawLine(QPointF(b.x(), a.y()), QPointF(a.x(), b.y()));
            break;
        case kDesenhoBezier: {
            if (d.filhos.empty()) {
                p.drawLine(a, b);
                break;
            }
            QList<QPointF> pts;
            for (const CDesenho& n : d.filhos) pts.append(imageToWidget({n.x, n.y}));
            // While the curve is open the mouse position acts as its last point; it is not stored.
            if (&d == m_currentDrawing && m_curveInProgress) pts.append(imageToWidget(m_rubberPoint));
            QPainterPath caminho(pts.first());
            const int n = pts.size();
            if (n == 2) caminho.lineTo(pts[1]);
            for (int i = 0; n > 2 && i + 1 < n; ++i) {
                // Each span becomes a cubic whose control points lie a sixth of the distance
                // between the neighbouring points away, which makes the curve pass through every
                // point without a kink. At the ends the missing neighbour is replaced by the end
                // point itself.
                const QPointF& anterior = pts[std::max(i - 1, 0)];
                const QPointF& seguinte = pts[std::min(i + 2, n - 1)];
                caminho.cubicTo(pts[i] + (pts[i + 1] - anterior) / 6, pts[i + 1] - (seguinte - pts[i]) / 6, pts[i + 1]);
            }
            p.drawPath(caminho);
            break;
        }
        case kDesenhoSeta3Pontos:
            if (!d.filhos.empty()) {
                const QPointF c = imageToWidget({d.filhos.front().x, d.filhos.front().y});
                p.drawLine(a, c);
                seta(c, b);
            } else {
                seta(a, b);
            }
            break;
        default: p.drawLine(a, b);
    }
}

// Paints a run of single mask points as a filled area: the points are sorted into rows by rounded
// y, and each row becomes one thick line from its smallest to its largest x. Gaps inside a row are
// therefore closed. `run` must hold at least one point.
void ReportPivexAnnotationCanvas::paintMaskRun(QPainter& p, const QList<const CDesenho*>& run, double s) const {
    QMap<int, QPair<double, double>> linhas;
    for (const CDesenho* d : run) {
        const int y = arredondar(d->y);
        auto it = linhas.find(y);
        if (it == linhas.end())
            linhas.insert(y, {d->x, d->x});
        else
            *it = {std::min(it->first, d->x), std::max(it->second, d->x)};
    }
    const QList<int> ys = linhas.keys();
    double g = 6;
    if (ys.size() >= 2) {
        double soma = 0;
        for (int i = 1; i < ys.size(); ++i) soma += std::abs(ys[i] - ys[i - 1]);
        // The mean distance between rows sets the pen width, so neighbouring lines meet. Rows at
        // 10, 14 and 18 give 8 / 2 = 4, and with thickness 1 at scale 1 the pen is 5 wide. A
        // single row uses 6.
        g = std::max(soma / (ys.size() - 1), 2.0);
    }
    // The first point stands for the whole run in colour and thickness.
    const CDesenho& m = *run.first();
    p.setPen(QPen(corDoDesenho(m), std::max((g + std::max(double(m.espessura), 1.0)) * s, 2.0), Qt::SolidLine,
                  Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    for (auto it = linhas.cbegin(); it != linhas.cend(); ++it) {
        const QPointF a = imageToWidget({it.value().first, double(it.key())});
        const QPointF b = imageToWidget({it.value().second, double(it.key())});
        if (a == b)
            p.drawPoint(a);
        else
            p.drawLine(a, b);
    }
}

// Shows the points that can be dragged one by one, as squares of 7 widget pixels at each zoom.
// Other types show none, as they are moved only as a whole.
void ReportPivexAnnotationCanvas::paintHandles(QPainter& p, const CDesenho& d) const {
    QList<QPointF> pontos;
    if (d.tipo == kDesenhoSeta3Pontos && !d.filhos.empty())
        pontos << QPointF(d.x, d.y) << QPointF(d.x2, d.y2) << QPointF(d.filhos.front().x, d.filhos.front().y);
    else if (d.tipo == kDesenhoSeta)
        pontos << QPointF(d.x, d.y) << QPointF(d.x2, d.y2);
    else if (d.tipo == kDesenhoBezier)
        for (const CDesenho& n : d.filhos) pontos << QPointF(n.x, n.y);
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.setBrush(QColor(0, 190, 210));
    for (const QPointF& c : pontos) p.drawRect(QRectF(imageToWidget(c) - QPointF(3.5, 3.5), QSizeF(7, 7)));
}

void ReportPivexAnnotationCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), QColor(18, 20, 22));
    if (m_imagem.isNull()) {
        p.setPen(QColor(150, 160, 165));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Nenhuma imagem selecionada"));
        return;
    }
    const QRectF r = imageRect();
    p.fillRect(r.adjusted(-1, -1, 1, 1), Qt::black);
    // Only the visible part of the picture is drawn.
    const QRectF v = r.intersected(QRectF(rect()));
    if (!v.isEmpty()) {
        const double w0 = m_imagem.width(), h0 = m_imagem.height();
        const QRectF origem = QRectF((v.left() - r.left()) * w0 / r.width(), (v.top() - r.top()) * h0 / r.height(),
                                     v.width() * w0 / r.width(), v.height() * h0 / r.height())
                                  .intersected(QRectF(0, 0, w0, h0));
        if (!m_pixmap.isNull())
            p.drawPixmap(v, m_pixmap, origem);
        else
            p.drawImage(v, m_imagem, origem);
    }
    const double s = r.width() / std::max(m_imagem.width(), 1);
    // With the annotations hidden, the drawing being made is still shown, since the user could not
    // see the gesture otherwise.
    if (m_anotacoesVisiveis || ((m_pressing || m_curveInProgress) && m_currentDrawing)) {
        p.save();
        p.setClipRect(r);
        const auto pontoDeMascara = [this](const CDesenho* d) {
            // A pencil stroke just begun has no segments yet, so the current drawing is excluded;
            // it is no mask point.
            return d != m_currentDrawing && d->tipo == kDesenhoPincel && d->filhos.empty();
        };
        for (int i = 0; i < m_desenhos.size(); ++i) {
            const CDesenho* d = m_desenhos[i];
            if (!m_anotacoesVisiveis && d != m_currentDrawing) continue;
            if (pontoDeMascara(d) && !d->grupoVisivel.isEmpty()) {
                QList<const CDesenho*> run{d};
                // Only neighbours in the list with the same visible group are joined. The inner
                // step advances `i`, so they are not painted again.
                while (i + 1 < m_desenhos.size() && pontoDeMascara(m_desenhos[i + 1]) &&
                       m_desenhos[i + 1]->grupoVisivel == d->grupoVisivel)
                    run.append(m_desenhos[++i]);
                paintMaskRun(p, run, s);
                continue;
            }
            paintDrawing(p, *d, s);
        }
        if (m_anotacoesVisiveis)
            if (const CDesenho* sel = selectedDrawing()) paintHandles(p, *sel);
        p.restore();
    }
    if (m_linhasCentraisVisiveis) {
        p.save();
        p.setClipRect(r);
        p.setPen(QPen(QColor(0, 210, 230, 190), 1, Qt::DashLine));
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        p.restore();
    }
    if (!m_regionHighlight.isNull()) {
        // The highlight is kept in image pixels and converted at each paint, so it follows zoom
        // and pan.
        const QRectF h =
            QRectF(imageToWidget(m_regionHighlight.topLeft()), imageToWidget(m_regionHighlight.bottomRight()))
                .normalized();
        p.setPen(QPen(QColor(255, 200, 0), 2));
        p.setBrush(QColor(255, 200, 0, 40));
        p.drawRect(h);
    }
}
