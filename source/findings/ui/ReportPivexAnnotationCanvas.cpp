#include "findings/ui/ReportPivexAnnotationCanvas.h"

#include "app/RecusaImagem.h"
#include "drawings/CDesenho.h"
#include "stores/ArrayOfDesenho.h"
#include "stores/NosDesenho.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const QColor kCorPadrao(0, 220, 255);

/// The finding reference a tag carries: its first line, trimmed; a first
/// line that is a marker ("OZ_...") is none.
QString referenciaDoTag(const QString& tag) {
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

QRectF caixaDosInicios(const QList<ReportPivexAnnotationCanvas::RegionDrawing>& desenhos) {
    Caixa c;
    for (const auto& d : desenhos) c.incluir(d.x, d.y);
    return c.retangulo();
}

QRectF retanguloDoDesenho(const ReportPivexAnnotationCanvas::RegionDrawing& d) {
    QRectF r = QRectF(QPointF(d.x, d.y), QPointF(d.x2, d.y2)).normalized();
    if (d.thickness > 0) r.adjust(-d.thickness, -d.thickness, d.thickness, d.thickness);
    return r;
}

int tipoDaFerramenta(int ferramenta) {
    static const int tipos[] = {kDesenhoLinha,  kDesenhoPincel,  kDesenhoLinha,      kDesenhoMedida,     kDesenhoSeta,
                                kDesenhoQuadro, kDesenhoCirculo, kDesenhoTexto,      kDesenhoReferencia, kDesenhoXis,
                                kDesenhoCarie,  kDesenhoBezier,  kDesenhoSeta3Pontos};
    return ferramenta >= 1 && ferramenta <= 12 ? tipos[ferramenta] : kDesenhoLinha;
}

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
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(520, 420);
}

ReportPivexAnnotationCanvas::~ReportPivexAnnotationCanvas() {
    qDeleteAll(m_desenhos);
}

// Setters.

void ReportPivexAnnotationCanvas::setTool(int code) {
    if (m_curveInProgress && code != 11) finishCurve();
    m_ferramenta = code;
}

void ReportPivexAnnotationCanvas::setColor(const QColor& cor) {
    if (cor.isValid()) m_cor = cor;
}

void ReportPivexAnnotationCanvas::setThickness(int espessura) {
    m_espessura = std::clamp(espessura, 1, 30);
}

void ReportPivexAnnotationCanvas::setFontSize(int tamanho) {
    if (tamanho > 0) m_tamanhoFonte = tamanho;
}

void ReportPivexAnnotationCanvas::setBold(bool negrito) {
    m_negrito = negrito;
}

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

void ReportPivexAnnotationCanvas::setRegions(const QList<RegionNode>& arvore) {
    m_regioes = arvore;
}

void ReportPivexAnnotationCanvas::setZoom(int percent) {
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
    if (dx > 0) m_panX = std::clamp(m_panX, -dx, dx);
    if (dy > 0) m_panY = std::clamp(m_panY, -dy, dy);
}

// Picture and drawings.

void ReportPivexAnnotationCanvas::deleteDrawingAt(int i) {
    CDesenho* d = m_desenhos.takeAt(i);
    m_drawingRegionRef.remove(d);
    m_drawingRegionLabel.remove(d);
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
        leitor.setAutoTransform(false);
        lida = leitor.read();
    }
    if (lida.isNull()) {
        emit statusMessage(QStringLiteral("Nao foi possivel abrir a imagem selecionada."));
        update();
        return false;
    }
    m_imagem = lida;
    m_pixmap = QPixmap::fromImage(m_imagem);

    if (!drawingsPath.isEmpty() && QFileInfo::exists(drawingsPath)) {
        QList<CDesenho*> lidos;
        carregarArrayOfDesenho(drawingsPath, lidos);
        carregarNosDesenho(drawingsPath, lidos);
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
            d->filhos.push_back(seg);
        }
        m_desenhos.append(lidos);
    }
    emit statusMessage(QStringLiteral("Imagem aberta: %1").arg(QFileInfo(imagePath).fileName()));
    update();
    return true;
}

bool ReportPivexAnnotationCanvas::saveAnnotations() {
    if (m_caminhoImagem.isEmpty() || m_caminhoDesenhos.isEmpty() || !m_modified) return true;
    QDir().mkpath(QFileInfo(m_caminhoDesenhos).absolutePath());
    if (!salvarArrayOfDesenho(m_caminhoDesenhos, m_desenhos)) return false;
    // Without its side file the next reading gives the sheet's own shapes;
    // the save is not done until both are written.
    if (!salvarNosDesenho(m_caminhoDesenhos, m_desenhos)) return false;
    m_modified = false;
    emit statusMessage(QStringLiteral("Anotacoes salvas: %1").arg(QFileInfo(m_caminhoDesenhos).fileName()));
    return true;
}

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
    m_modified = true;
}

void ReportPivexAnnotationCanvas::removeLastDrawing() {
    if (m_desenhos.isEmpty()) return;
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

QStringList ReportPivexAnnotationCanvas::annotationReferences() const {
    QStringList r;
    for (const CDesenho* d : m_desenhos) {
        const QString ref = referenciaDoTag(d->tag);
        if (!ref.isEmpty() && !r.contains(ref)) r.append(ref);
    }
    return r;
}

QList<CDesenho*> ReportPivexAnnotationCanvas::drawingsForReference(const QString& reference) const {
    QList<CDesenho*> r;
    const QString ref = reference.trimmed();
    if (ref.isEmpty()) return r;
    for (CDesenho* d : m_desenhos)
        if (mesmoTexto(referenciaDoTag(d->tag), ref) || mesmoTexto(d->grupoVisivel.trimmed(), ref)) r.append(d);
    return r;
}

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
    if (tool == 7 || tool == 8) d->texto = m_referenceText;
    if (!m_descriptionRef.isEmpty()) {
        d->tag = m_descriptionRef;
        d->grupoVisivel = m_descriptionRef;
    }
    return d;
}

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
    QString numero = no.abbr;
    numero.remove(QLatin1Char('D'), Qt::CaseInsensitive);
    bool ok = false;
    numero.toInt(&ok, 10);
    return ok;
}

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
            if (d.drawingType != kDesenhoPincel) c.incluir(d.x2, d.y2);
        }
    return c.vazia ? regionRect(no) : c.retangulo();
}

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

bool ReportPivexAnnotationCanvas::selectRegionAt(const QPointF& p) {
    if (m_imagem.isNull()) return false;
    const RegionNode* acerto = nullptr;
    const RegionNode* regiao = nullptr;
    auto tomar = [&](const RegionNode& topo, const RegionNode& filho) {
        acerto = &filho;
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
    m_regionHighlight = regiao == acerto ? regionRect(*acerto) : childrenRect(*regiao);
    emit regionSelected(m_selectedRegionRef, m_selectedRegionLabel);
    emit statusMessage(QStringLiteral("Regiao selecionada: %1").arg(m_selectedRegionRef));
    update();
    return true;
}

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

bool ReportPivexAnnotationCanvas::navigateRegion(int direction) {
    if (direction == 0 || m_imagem.isNull()) return false;
    QList<const RegionNode*> sequencia;
    for (const RegionNode& n : m_regioes) {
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
        const bool achou = anchorWhere([alvo](const RegionNode& x) { return &x == alvo; }, ancora);
        ancoras.append({achou, ancora});
    }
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

void ReportPivexAnnotationCanvas::recordRegion(const CDesenho* d) {
    m_drawingRegionRef.insert(d, m_selectedRegionRef);
    m_drawingRegionLabel.insert(d, m_selectedRegionLabel);
}

void ReportPivexAnnotationCanvas::registerAnnotationRegions() {
    // A receiver of annotationCreated may remove drawings: each is looked
    // up again before it is used.
    const QList<CDesenho*> lista = m_desenhos;
    for (CDesenho* d : lista) {
        if (!m_desenhos.contains(d)) continue;
        const QString ref = referenciaDoTag(d->tag);
        if (ref.isEmpty()) continue;
        const QColor cor = corDoDesenho(*d);
        if (selectRegionAt(QPointF(d->x, d->y)) && m_desenhos.contains(d)) recordRegion(d);
        emit annotationCreated(ref, QString(), cor);
    }
    clearRegionSelection();
    update();
    emit regionSelected(QString(), QString());
}

QList<QPair<QString, QString>> ReportPivexAnnotationCanvas::regionEntries() const {
    QList<QPair<QString, QString>> r;
    preorder(m_regioes, [&](const RegionNode& n) {
        if (!n.abbr.isEmpty() || !n.name.isEmpty()) r.append({n.abbr, n.name});
        return false;
    });
    return r;
}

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

// Pointer and painting: the least the selection needs; the drawing tools
// and the full painting of each kind come with the odontogram's drawing.

void ReportPivexAnnotationCanvas::mousePressEvent(QMouseEvent* evento) {
    if (evento->button() == Qt::LeftButton && !m_imagem.isNull()) {
        selectRegionAt(widgetToImage(evento->localPos()));
        evento->accept();
        return;
    }
    QWidget::mousePressEvent(evento);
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
    if (m_anotacoesVisiveis || ((m_pressing || m_curveInProgress) && m_currentDrawing)) {
        p.save();
        p.setClipRect(r);
        for (const CDesenho* d : m_desenhos) {
            if (!m_anotacoesVisiveis && d != m_currentDrawing) continue;
            const bool pincel = d->tipo == kDesenhoPincel;
            QPen caneta(corDoDesenho(*d), std::max(d->espessura * s, pincel ? 2.0 : 1.0), Qt::SolidLine,
                        pincel ? Qt::RoundCap : Qt::SquareCap, pincel ? Qt::RoundJoin : Qt::BevelJoin);
            p.setPen(caneta);
            p.setBrush(Qt::NoBrush);
            const QPointF a = imageToWidget({d->x, d->y}), b = imageToWidget({d->x2, d->y2});
            if (pincel && !d->filhos.empty()) {
                QPainterPath caminho(imageToWidget({d->filhos.front().x, d->filhos.front().y}));
                for (const CDesenho& seg : d->filhos) caminho.lineTo(imageToWidget({seg.x2, seg.y2}));
                p.drawPath(caminho);
            } else if (pincel) {
                p.setPen(Qt::NoPen);
                p.setBrush(caneta.color());
                const double raio = std::max(caneta.widthF() / 2, 2.0);
                p.drawEllipse(a, raio, raio);
            } else if (d->tipo == kDesenhoQuadro) {
                p.drawRect(QRectF(a, b).normalized());
            } else {
                p.drawLine(a, b);
            }
        }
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
        const QRectF h =
            QRectF(imageToWidget(m_regionHighlight.topLeft()), imageToWidget(m_regionHighlight.bottomRight()))
                .normalized();
        p.setPen(QPen(QColor(255, 200, 0), 2));
        p.setBrush(QColor(255, 200, 0, 40));
        p.drawRect(h);
    }
}
