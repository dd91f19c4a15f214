// How the report canvas turns the mouse and the keyboard into edits of the
// shown page: what lies under the pointer, the double click that opens a
// text for typing, the typed text itself and the shortcuts.
#include "reports/ui/ReportCanvas.h"
#include "stores/TiposDesenho.h"

#include "reports/CamposRelatorio.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

/// Ctrl+Y redoes as well: the platform's Redo is Ctrl+Shift+Z on X11, while
/// report users come from systems where Ctrl+Y is Redo.
bool ehRefazer(QKeyEvent* e) {
    // The keypad flag is masked off before the comparison, and what is left must be Ctrl exactly,
    // so Ctrl+Shift+Y does not count as a redo.
    return e->matches(QKeySequence::Redo) ||
           (e->key() == Qt::Key_Y && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier);
}

// The two corners are kept as they were drawn, so x2 may be smaller than x after a drag to the
// left. Normalizing gives the same frame whichever way the drag went.
QRectF molduraDe(const CDesenho& d) {
    return QRectF(QPointF(d.x, d.y), QPointF(d.x2, d.y2)).normalized();
}

// The margin is added on all four sides. It also gives a frame of no width or height an area to
// hit, since QRectF::contains finds nothing in an empty rectangle.
bool dentro(const QRectF& r, const QPointF& p, double margem) {
    return r.adjusted(-margem, -margem, margem, margem).contains(p);
}

}  // namespace

// Projects p onto the line through a and b and clamps the position t to 0..1, so that beyond an
// end the distance is taken to that end. With a (0,0), b (10,0) and p (13,4), t is 130/100,
// clamped to 1, and the result is 5, the distance to b.
double ReportCanvas::distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
    const QPointF ab = b - a;
    const double comprimento2 = ab.x() * ab.x() + ab.y() * ab.y();
    // Two ends that practically coincide would make the division below blow up; the distance to a
    // is the answer then.
    if (comprimento2 <= 0.0001) return QLineF(p, a).length();
    const double t = std::clamp(((p.x() - a.x()) * ab.x() + (p.y() - a.y()) * ab.y()) / comprimento2, 0.0, 1.0);
    return QLineF(p, a + t * ab).length();
}

// Returns the index in desenhos of the object under a page point, or -1. Each kind is tested by
// its own shape, so a click inside the frame of a diagonal line but far from its stroke does not
// pick it.
int ReportCanvas::hitTest(const QPointF& p) const {
    if (!m_documento) return -1;
    constexpr double kTolerancia = 7;
    // Walks from the end of the list, so where objects overlap the one added last wins.
    for (int i = m_documento->desenhos.size() - 1; i >= 0; --i) {
        CDesenho* d = m_documento->desenhos[i];
        if (!d) continue;
        // These three filters let the pointer pass through to whatever lies underneath: in
        // m_modoPivex, objects that are neither automatic nor in m_destravadas; images in
        // m_travadas; and, outside that mode, objects that are not on the current page.
        if (m_modoPivex && !isAutoObject(d) && !m_destravadas.contains(d)) continue;
        if (d->tipo == kDesenhoImagem && m_travadas.contains(d)) continue;
        if (!m_modoPivex && !naPaginaAtual(d)) continue;
        const QPointF a(d->x, d->y), b(d->x2, d->y2);
        bool acertou = false;
        switch (d->tipo) {
            case kDesenhoPincel:
                // A brush stroke is stored as child segments. One without children is tested as
                // the straight line between its own ends.
                if (d->filhos.empty()) {
                    acertou = distanceToSegment(p, a, b) <= kTolerancia;
                    break;
                }
                for (auto f = d->filhos.rbegin(); f != d->filhos.rend() && !acertou; ++f)
                    acertou = distanceToSegment(p, QPointF(f->x, f->y), QPointF(f->x2, f->y2)) <= kTolerancia;
                break;
            case kDesenhoBezier:
                // A curve just begun has one node and no segment yet, so a radius of 10 around the
                // node stands in. With more nodes the test runs along the straight chords between
                // neighbours.
                if (d->filhos.size() == 1) {
                    acertou = QLineF(p, QPointF(d->filhos.front().x, d->filhos.front().y)).length() <= 10;
                } else if (d->filhos.size() > 1) {
                    for (size_t k = 1; k < d->filhos.size() && !acertou; ++k)
                        acertou = distanceToSegment(p, QPointF(d->filhos[k - 1].x, d->filhos[k - 1].y),
                                                    QPointF(d->filhos[k].x, d->filhos[k].y)) <= kTolerancia;
                } else {
                    acertou = dentro(molduraDe(*d), p, kTolerancia);
                }
                break;
            case kDesenhoLinha:
            case kDesenhoMedida:
            case kDesenhoSeta: acertou = distanceToSegment(p, a, b) <= kTolerancia; break;
            case kDesenhoSeta3Pontos:
                if (d->filhos.empty()) {
                    acertou = distanceToSegment(p, a, b) <= kTolerancia;
                } else {
                    // The first child is the bend: the arrow is hit on either of its two legs, a
                    // to n or n to b.
                    const QPointF n(d->filhos.front().x, d->filhos.front().y);
                    acertou = distanceToSegment(p, a, n) <= kTolerancia || distanceToSegment(p, n, b) <= kTolerancia;
                }
                break;
            case kDesenhoTexto: {
                const QRectF r = molduraDe(*d);
                if (r.width() < 2 && r.height() < 2) {
                    // A text placed by a click: the box its first line takes.
                    const double c = std::max(20.0, 2.2 * d->tamanhoFonte);
                    // The point of such a text is near the bottom of its line, so the box reaches
                    // upwards. With a font size of 10, c is 22 and the box goes from y - 22 to y +
                    // 6, 120 wide, before the tolerance is added.
                    acertou = dentro(QRectF(d->x, d->y - c, 120, c + 6), p, kTolerancia);
                } else {
                    acertou = dentro(r, p, kTolerancia);
                }
                break;
            }
            case kDesenhoImagem: {
                const QRectF r = molduraDe(*d);
                const QRectF visivel = imageShownRect(d).intersected(r);
                // A picture may fill just part of its frame, and then the empty bands do not catch
                // the click. If no visible part can be worked out, the whole frame counts.
                acertou = dentro(visivel.isEmpty() ? r : visivel, p, kTolerancia);
                break;
            }
            case kDesenhoSubrelatorio: {
                const QRectF r = molduraDe(*d);
                const double larguraPagina = pageSize().width();
                const double largura = std::min(r.width(), larguraPagina);
                // The clickable box follows the proportions of the subreport instead of the stored
                // height. A frame 1000 wide on a page 800 wide, holding a subreport of 400 by 300,
                // gives a box of 800 by 600. Without a usable size the frame itself is taken.
                const QSizeF sub = tamanhoSubrelatorio(m_documento, d, m_pastaBase);
                QRectF caixa = r;
                if (sub.isValid() && !sub.isEmpty() && largura > 0)
                    caixa = QRectF(r.topLeft(), QSizeF(largura, sub.height() * largura / sub.width()));
                acertou = dentro(caixa, p, kTolerancia);
                break;
            }
            default: acertou = dentro(molduraDe(*d), p, kTolerancia); break;
        }
        if (acertou) return i;
    }
    return -1;
}

// Tool 13 draws the curve node by node, so choosing it again leaves an unfinished curve open; any
// other tool closes it first. Typing ends in either case.
void ReportCanvas::setTool(int ferramenta) {
    if (ferramenta != 13) finishPolyline();
    m_ferramenta = ferramenta;
    if (m_modo == EditandoTexto) m_modo = Ocioso;
}

// Closes the curve that pressionarCurva is building. Calling it with no curve open does nothing,
// which lets setTool call it freely.
void ReportCanvas::finishPolyline() {
    if (!m_curvaEmAndamento) return;
    if (m_documento && m_indiceCurva >= 0 && m_indiceCurva < m_documento->desenhos.size()) {
        CDesenho* curva = m_documento->desenhos[m_indiceCurva];
        // One node draws no line, so a curve with fewer than two is taken out of the document and
        // the selection dropped, as it would point at the removed object.
        if (curva && curva->filhos.size() < 2) {
            removerObjeto(m_indiceCurva);
            limparSelecao();
            emit selectionChanged(nullptr);
        }
    }
    m_curvaEmAndamento = false;
    m_indiceCurva = -1;
    // Stores the snapshot of a node drag still under way, if there is one; otherwise this call has
    // no effect.
    gravarPassoPendente();
    emit reportChanged();
    update();
}

void ReportCanvas::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(e);
        return;
    }
    // Qt delivers the second press of a double click as this event and not as a press, so the
    // curve ends here without gaining another node on the same spot.
    if (m_curvaEmAndamento) {
        finishPolyline();
        e->accept();
        return;
    }
    if (!m_documento || m_somenteLeitura) return;
    const QPointF p = toPagePoint(e->localPos());
    const int i = hitTest(p);
    if (i < 0) return;
    // Must run before selectObject: the image being edited is still the selected one at this
    // point, and afterwards selectedObject() would return the new object.
    if (m_modo == EditandoImagem && i != m_selecionado) commitImageEdit(selectedObject());
    selectObject(i);
    const CDesenho* d = selectedObject();
    if (d && d->tipo == kDesenhoTexto) {
        m_modo = EditandoTexto;
        emit statusText(QStringLiteral("Edicao de texto ativa. Enter para nova linha, Esc para finalizar."));
        update();
        e->accept();
    } else if (d && d->tipo == kDesenhoImagem) {
        abrirEdicaoImagem(i, p);
        e->accept();
    }
}

// Takes a key while a text object is being written and returns true if it was used up. False hands
// the key on to the shortcuts in keyPressEvent. Changes go straight into the object's texto, so
// ending the mode needs no commit.
bool ReportCanvas::digitarTexto(QKeyEvent* e) {
    if (m_modo != EditandoTexto || m_somenteLeitura) return false;
    CDesenho* d = selectedObject();
    if (!d || d->tipo != kDesenhoTexto) return false;
    if (d->texto.isNull()) d->texto = QStringLiteral("");
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Ctrl+Enter ends typing without adding a line. It has to be tested before the plain Enter
    // below, which would append one.
    if (enter && (e->modifiers() & Qt::ControlModifier)) {
        m_modo = Ocioso;
        update();
        return true;
    }
    if (e->key() == Qt::Key_Delete) {
        // Typing always happens at the end of the text, so there is nothing
        // after the insertion point to delete; the key must never reach the
        // object's delete while its text is being written.
        return true;
    }
    if (e->key() == Qt::Key_Backspace) {
        // On an empty text there is nothing to remove, but the key still counts as used and does
        // not travel on to other handlers.
        if (!d->texto.isEmpty()) d->texto.chop(1);
    } else if (enter) {
        d->texto.append(QLatin1Char('\n'));
    } else if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
        d->texto.append(e->text());
    } else {
        // Keys without printable text end up here, among them combinations such as Ctrl+C, whose
        // text is a control character. They stay available as shortcuts during typing.
        return false;
    }
    emit selectionChanged(d);
    emit reportChanged();
    update();
    return true;
}

// The order of the tests is the priority: Escape comes before everything, then typing, then the
// image edit's Enter, and last the shortcuts. Moving the shortcuts ahead of digitarTexto would let
// Delete remove the object whose text is being written.
void ReportCanvas::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (e->key() == Qt::Key_Escape) {
        // With a curve open, Escape just finishes it and the tool stays chosen; a second Escape
        // reaches the branch below and asks for the selection tool.
        if (m_curvaEmAndamento) {
            finishPolyline();
        } else {
            // Read before the mode is reset below; afterwards a running edit with tool 0 could no
            // longer be told from an idle canvas, and the request for the selection tool would not
            // be sent.
            const bool ativo = m_ferramenta != 0 || m_modo != Ocioso;
            if (m_modo == EditandoImagem) commitImageEdit(selectedObject());
            m_modo = Ocioso;
            m_alca = -1;
            m_ativo = -1;
            m_arrasteDentro = false;
            emit statusText(QStringLiteral("Pronto"));
            update();
            if (ativo) emit selectToolRequested();
        }
    } else if (digitarTexto(e)) {
    } else if (m_modo == EditandoImagem && enter) {
        encerrarEdicaoImagem();
    } else if (e->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (e->matches(QKeySequence::Copy)) {
        copySelection();
    } else if (e->matches(QKeySequence::Paste)) {
        paste();
    } else if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier) {
        deleteSelection();
    } else if (e->matches(QKeySequence::Undo)) {
        undo();
    } else if (ehRefazer(e)) {
        redo();
    } else {
        // The base class leaves the event ignored, so the parent widget gets a chance at the key.
        // The return keeps the accept below from undoing that.
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

// ------------------------------------------------------------ the pointer

namespace {

// The kinds whose two ends can be grabbed singly and whose texto is a label that can be dragged on
// its own.
bool ehSeta(int tipo) {
    return tipo == kDesenhoMedida || tipo == kDesenhoSeta || tipo == kDesenhoSeta3Pontos;
}

/// Kinds whose frame handles resize them on a plain press.
bool redimensionavelPorAlca(const CDesenho* d) {
    // For images the answer depends on the particular object, not just on its kind; those refused
    // here are moved when pressed on a handle.
    return d->tipo == kDesenhoLinha || d->tipo == kDesenhoQuadro || d->tipo == kDesenhoCirculo ||
           d->tipo == kDesenhoTexto || (d->tipo == kDesenhoImagem && ReportCanvas::imageFrameResizable(d));
}

// Builds a child for the filhos list. Brush strokes pass two different points and get a real
// segment; curves and the three-point arrow pass the same point twice, so the child is a node and
// its x and y hold the position.
CDesenho noSegmento(const QPointF& a, const QPointF& b) {
    CDesenho n;
    n.tipo = kDesenhoPincel;
    n.x = a.x();
    n.y = a.y();
    n.x2 = b.x();
    n.y2 = b.y();
    n.cor = static_cast<std::int32_t>(0xFFFFFFFFu);
    n.espessura = 1;
    return n;
}

// The label of a measure is its length in page units times 0.25, with one decimal: from (0,0) to
// (300,400) the length is 500 and the text "125.0".
QString comprimentoMedida(const CDesenho* d) {
    return QString::number(QLineF(d->x, d->y, d->x2, d->y2).length() * 0.25, 'f', 1);
}

}  // namespace

// The order is a contract with redimensionar: clockwise from the top left corner, so 0 is top
// left, 2 top right, 4 bottom right, 6 bottom left, and the odd numbers are the middles of the
// sides.
QVector<QPointF> ReportCanvas::handlePoints(const QRectF& r) {
    return {r.topLeft(),     QPointF(r.center().x(), r.top()),    r.topRight(),   QPointF(r.right(), r.center().y()),
            r.bottomRight(), QPointF(r.center().x(), r.bottom()), r.bottomLeft(), QPointF(r.left(), r.center().y())};
}

// Returns the number of the handle within 8 page units of the point, or -1. A frame under 6 on
// either side offers none, which is why a flat line needs the separate end test in grabObjectAt.
// Where handles crowd together the lowest number wins.
int ReportCanvas::handleAt(const QPointF& ponto, const QRectF& r) {
    if (r.isNull() || r.width() < 6 || r.height() < 6) return -1;
    const QVector<QPointF> alcas = handlePoints(r);
    for (int i = 0; i < alcas.size(); ++i)
        if (QLineF(ponto, alcas[i]).length() <= 8) return i;
    return -1;
}

// Indices kept in m_ativo, m_selecionado or m_indiceCurva go through here, so -1 or one past the
// end yields null instead of a bad access. An entry of the list may be null too; callers test the
// result.
CDesenho* ReportCanvas::objetoEm(int indice) const {
    if (!m_documento || indice < 0 || indice >= m_documento->desenhos.size()) return nullptr;
    return m_documento->desenhos[indice];
}

// Takes the state before a drag changes anything, but keeps it apart from the undo list.
// gravarPassoPendente moves it there when the drag ends, so the many mouse moves between make one
// step.
void ReportCanvas::marcarPassoPendente() {
    m_desfazerPendente = takeSnapshot();
}

// Without a pending snapshot this returns at once and leaves the redo list alone. A stored step
// clears the redo list, because its states no longer follow from the present one, and the oldest
// steps drop out past the limit.
void ReportCanvas::gravarPassoPendente() {
    if (!m_desfazerPendente) return;
    m_desfazer.push_back(std::move(*m_desfazerPendente));
    m_desfazerPendente.reset();
    while (static_cast<int>(m_desfazer.size()) > kLimiteDesfazer) m_desfazer.pop_front();
    m_refazer.clear();
}

// Finds the label of an arrow or measure under the point, by measuring its text. Labels can lie
// far from their object, so hitTest would not find them; the press handler asks here first.
int ReportCanvas::labelHitTest(const QPointF& p) const {
    if (!m_documento) return -1;
    for (int i = m_documento->desenhos.size() - 1; i >= 0; --i) {
        const CDesenho* d = m_documento->desenhos[i];
        if (!d || !ehSeta(d->tipo) || d->texto.isEmpty()) continue;
        if (m_modoPivex && !isAutoObject(d) && !m_destravadas.contains(d)) continue;
        if (!m_modoPivex && !naPaginaAtual(d)) continue;
        QFont fonte = QApplication::font();
        // A size of 0 or less falls back to 14, and any other is raised to at least 10: 6 gives
        // 10, 18 stays 18.
        fonte.setPixelSize(std::max(10, d->tamanhoFonte > 0 ? static_cast<int>(d->tamanhoFonte) : 14));
        fonte.setBold(d->tipo != kDesenhoMedida);
        const QFontMetricsF m(fonte);
        QPointF ancora;
        if (d->tipo == kDesenhoMedida)
            ancora = QPointF((d->x + d->x2) / 2, (d->y + d->y2) / 2);
        else
            ancora = d->textoNoInicioSeta ? QPointF(d->x, d->y) : QPointF(d->x2, d->y2);
        // The anchor plus the dragged offset is the start of the baseline, so the box begins one
        // ascent above it. The anchor is the middle of a measure, or the start or end of an arrow.
        const QRectF caixa(ancora.x() + d->medTextoOffsetX, ancora.y() + d->medTextoOffsetY - m.ascent(),
                           m.horizontalAdvance(d->texto), m.height());
        if (caixa.adjusted(-4, -4, 4, 4).contains(p)) return i;
    }
    return -1;
}

// Starts from an m_ultimo already set by mousePressEvent; the moves then add their differences to
// the label's offsets.
void ReportCanvas::iniciarArrasteRotulo(int indice) {
    marcarPassoPendente();
    selectObject(indice);
    m_modo = ArrastandoRotulo;
    m_ativo = indice;
    update();
}

// Tries to catch a single point of an object and, if one is near, starts dragging it.
// m_pontoAgarrado then holds -2 for the start, -3 for the end, or the index of a child; -1 means
// no point, and a move shifts the whole object.
bool ReportCanvas::grabPointAt(int indice, const QPointF& widget) {
    CDesenho* d = objetoEm(indice);
    if (!d) return false;
    // Measured in widget coordinates, so the catching radius of 10 looks the same at every zoom.
    const auto perto = [&](double x, double y) { return QLineF(toWidgetPoint(QPointF(x, y)), widget).length() <= 10; };
    int agarrado = -1;
    if (ehSeta(d->tipo)) {
        if (perto(d->x, d->y))
            agarrado = -2;
        else if (perto(d->x2, d->y2))
            agarrado = -3;
        else if (d->tipo == kDesenhoSeta3Pontos && !d->filhos.empty() && perto(d->filhos[0].x, d->filhos[0].y))
            agarrado = 0;
    } else if (d->tipo == kDesenhoBezier) {
        for (size_t k = 0; k < d->filhos.size() && agarrado == -1; ++k)
            if (perto(d->filhos[k].x, d->filhos[k].y)) agarrado = static_cast<int>(k);
    }
    if (agarrado == -1) return false;
    marcarPassoPendente();
    m_pontoAgarrado = agarrado;
    m_modo = Movendo;
    m_ativo = indice;
    m_ultimo = toPagePoint(widget);
    return true;
}

// The Ctrl press: picks up whatever lies under the pointer with any tool active. Single points are
// tried first, then the ends of a line, then the frame handles; failing those, the object moves as
// a whole.
bool ReportCanvas::grabObjectAt(const QPointF& p, const QPointF& widget) {
    const int i = hitTest(p);
    if (i < 0) return false;
    selectObject(i);
    CDesenho* d = selectedObject();
    if (!d) return false;
    if (grabPointAt(i, widget)) return true;
    const QRectF moldura = QRectF(QPointF(d->x, d->y), QPointF(d->x2, d->y2)).normalized();
    const int alca = handleAt(p, moldura);
    marcarPassoPendente();
    m_ativo = i;
    if (d->tipo == kDesenhoLinha) {
        // Turns 10 screen pixels into page units: 5 at a zoom of 200, 20 at a zoom of 50. The
        // lower bound keeps the division away from zero.
        const double l = 10 / std::max(0.0001, m_zoom / 100.0);
        const QPointF a(d->x, d->y), b(d->x2, d->y2);
        const double da = QLineF(p, a).length(), db = QLineF(p, b).length();
        if (da <= l || db <= l || QLineF(p, (a + b) / 2).length() <= l) {
            m_modo = Redimensionando;
            // Away from the frame handles, the nearer end is chosen: redimensionar takes 0 as the
            // start of a line and 4 as its end. A press at the middle also resizes, and on equal
            // distances the start moves.
            m_alca = alca != -1 ? alca : (da <= db ? 0 : 4);
            return true;
        }
    }
    if (redimensionavelPorAlca(d) && alca != -1) {
        m_modo = Redimensionando;
        m_alca = alca;
    } else {
        m_modo = Movendo;
    }
    return true;
}

// Creates the object with both corners on the pressed point and enters Criando; updateCreation
// then drags the second corner and finishCreation settles the result on release. The caller takes
// the undo step beforehand.
bool ReportCanvas::createObjectForTool(const QPointF& p) {
    if (!m_documento || m_ferramenta < 1 || m_ferramenta > 14) return false;
    auto d = std::make_unique<CDesenho>();
    d->x = d->x2 = p.x();
    d->y = d->y2 = p.y();
    d->cor = static_cast<std::int32_t>((m_modoPivex ? pivexColorForNewObject() : newObjectColor()).rgba());
    d->corFundo = 0;
    d->espessura = m_modoPivex ? m_pivexEspessura : 1;
    d->fonte = QStringLiteral("Microsoft Sans Serif");
    d->tamanhoFonte = m_modoPivex && m_pivexFonte > 0 ? m_pivexFonte : 10;
    d->estiloImagem = QStringLiteral("N");
    d->Haste = 0;
    d->CasasDecimais = 0;
    d->Fase = faseNova();
    const QString rotulo = m_pivexRotuloTexto.isEmpty() ? QStringLiteral("ref") : m_pivexRotuloTexto;
    switch (m_ferramenta) {
        case 1:
            d->tipo = kDesenhoTexto;
            d->texto = QStringLiteral("");
            break;
        case 2: d->tipo = kDesenhoLinha; break;
        case 3: d->tipo = kDesenhoQuadro; break;
        case 4: d->tipo = kDesenhoCirculo; break;
        case 5: {
            d->tipo = kDesenhoImagem;
            const QString arquivo = chooseImageFile();
            // Cancelling the dialog leaves the document untouched; the unique_ptr frees the
            // half-built object.
            if (arquivo.isEmpty()) return false;
            placeImageFile(d.get(), arquivo);
            break;
        }
        case 6:
            d->tipo = kDesenhoSubrelatorio;
            d->texto = QStringLiteral("");
            break;
        case 7:
            d->tipo = kDesenhoSeta;
            d->texto = rotulo;
            d->textoNoInicioSeta = m_pivexRotuloInicio;
            break;
        case 8: d->tipo = kDesenhoPincel; break;
        case 9:
            d->tipo = kDesenhoMedida;
            d->Haste = m_pivexHaste;
            break;
        case 10:
            d->tipo = kDesenhoReferencia;
            d->texto = rotulo;
            break;
        case 11: d->tipo = kDesenhoXis; break;
        case 12: d->tipo = kDesenhoCarie; break;
        case 13: d->tipo = kDesenhoBezier; break;
        case 14:
            d->tipo = kDesenhoSeta3Pontos;
            // The bend has to exist from the start; updateCreation keeps it midway while the arrow
            // is drawn.
            d->filhos.push_back(noSegmento(p, p));
            d->texto = rotulo;
            d->textoNoInicioSeta = m_pivexRotuloInicio;
            break;
        default: return false;
    }
    if (m_modoPivex) d->grupoVisivel = QStringLiteral("auto");
    // From here on the document's list holds the raw pointer. The object is the last entry, which
    // gives its index.
    m_documento->desenhos.append(d.release());
    m_ativo = m_documento->desenhos.size() - 1;
    selectObject(m_ativo);
    m_modo = Criando;
    emit reportChanged();
    return true;
}

void ReportCanvas::updateCreation(CDesenho* d, const QPointF& p) {
    if (!d) return;
    if (m_ferramenta == 8 && d->tipo == kDesenhoPincel) {
        const QPointF fim(d->x2, d->y2);
        // Points closer than 1.5 to the last one are skipped, which keeps slow strokes from piling
        // up tiny segments. x2 and y2 hold the end of the last segment, so the next begins exactly
        // there.
        if (QLineF(fim, p).length() >= 1.5) {
            d->filhos.push_back(noSegmento(fim, p));
            d->x2 = p.x();
            d->y2 = p.y();
        }
    } else if (m_ferramenta == 14 && d->tipo == kDesenhoSeta3Pontos) {
        if (d->filhos.empty()) d->filhos.push_back(noSegmento(p, p));
        // The bend stays halfway, so the new arrow is straight until its node is dragged by
        // itself.
        const QPointF meio = (QPointF(d->x, d->y) + p) / 2;
        d->filhos[0].x = d->filhos[0].x2 = meio.x();
        d->filhos[0].y = d->filhos[0].y2 = meio.y();
        d->x2 = p.x();
        d->y2 = p.y();
    } else {
        d->x2 = p.x();
        d->y2 = p.y();
        if (m_ferramenta == 9) d->texto = comprimentoMedida(d);
    }
}

// Gives an object its final shape when the button comes up. A movement under 2 units on both axes
// counts as a click, and most tools then apply a default size. False means that no object was
// kept, and d must not be used afterwards.
bool ReportCanvas::finishCreation(CDesenho* d) {
    if (!d) return false;
    const bool clique = std::abs(d->x2 - d->x) < 2 && std::abs(d->y2 - d->y) < 2;
    // Sorts the corners of box shapes so that x, y is the top left. Lines, arrows and measures do
    // not go through it: their direction matters, as x, y is their start.
    const auto ordenar = [d] {
        if (d->x > d->x2) std::swap(d->x, d->x2);
        if (d->y > d->y2) std::swap(d->y, d->y2);
    };
    switch (m_ferramenta) {
        case 7:
        case 14:
            if (clique) {
                // A click with an arrow tool leaves a reference mark at the point, with the label
                // kept and the bend removed.
                d->tipo = kDesenhoReferencia;
                d->x2 = d->x;
                d->y2 = d->y;
                d->filhos.clear();
            }
            return true;
        case 2:
        case 9:
            if (clique) {
                // A line or measure of no length is of no use, so the object goes again.
                // removerObjeto takes an index, hence the search.
                const int i = m_documento->desenhos.indexOf(d);
                if (i >= 0) removerObjeto(i);
                return false;
            }
            if (m_ferramenta == 9) d->texto = comprimentoMedida(d);
            return true;
        case 1:
            if (clique) {
                d->x2 = d->x + 180;
                d->y2 = d->y + 60;
            }
            ordenar();
            return true;
        case 3:
        case 4:
        case 5:
        case 6:
            if (clique) {
                const QRectF mostrado = d->tipo == kDesenhoImagem ? imageShownRect(d) : QRectF();
                // A clicked image takes the rectangle it is shown in, so the frame fits the
                // picture. The 120 by 70 box serves the other kinds and images without a valid
                // rectangle.
                if (mostrado.isValid() && !mostrado.isEmpty()) {
                    d->x = mostrado.left();
                    d->y = mostrado.top();
                    d->x2 = mostrado.right();
                    d->y2 = mostrado.bottom();
                } else {
                    d->x2 = d->x + 120;
                    d->y2 = d->y + 70;
                }
            }
            ordenar();
            return true;
        case 8:
            if (clique) {
                d->x2 = d->x + 90;
                d->y2 = d->y;
            }
            // Guarantees at least one child, so a stroke too short to gather segments still has
            // one to test and move.
            if (d->filhos.empty()) d->filhos.push_back(noSegmento(QPointF(d->x, d->y), QPointF(d->x2, d->y2)));
            return true;
        case 10:
        case 12:
            if (clique) {
                d->x2 = d->x;
                d->y2 = d->y;
            }
            return true;
        case 11:
            if (clique) {
                // The clicked point becomes the centre of a box of 40 by 40, where the other
                // shapes grow from their corner.
                const QPointF c(d->x, d->y);
                d->x = c.x() - 20;
                d->y = c.y() - 20;
                d->x2 = c.x() + 20;
                d->y2 = c.y() + 20;
            }
            ordenar();
            return true;
        default: return true;
    }
}

void ReportCanvas::moveObjectBy(CDesenho* d, const QPointF& delta) {
    if (!d) return;
    d->x += delta.x();
    d->y += delta.y();
    d->x2 += delta.x();
    d->y2 += delta.y();
    // Children hold page coordinates, not offsets from the parent. Without this loop a brush
    // stroke or curve would stay behind while its ends moved.
    for (CDesenho& f : d->filhos) {
        f.x += delta.x();
        f.y += delta.y();
        f.x2 += delta.x();
        f.y2 += delta.y();
    }
}

// Applies the drag of handle m_alca, numbered as in handlePoints. A line has no box to stretch:
// handles 0, 1, 6 and 7 move its start, the others its end.
void ReportCanvas::redimensionar(CDesenho* d, const QPointF& p) {
    if (d->tipo == kDesenhoLinha) {
        if (m_alca == 0 || m_alca == 1 || m_alca == 6 || m_alca == 7) {
            d->x = p.x();
            d->y = p.y();
        } else {
            d->x2 = p.x();
            d->y2 = p.y();
        }
        return;
    }
    const QRectF r = QRectF(QPointF(d->x, d->y), QPointF(d->x2, d->y2)).normalized();
    double l = r.left(), t = r.top(), dir = r.right(), b = r.bottom();
    const int h = m_alca;
    // A corner matches one horizontal and one vertical test and moves two sides; a middle handle
    // matches one and moves a single side.
    if (h == 0 || h == 6 || h == 7) l = p.x();
    if (h == 2 || h == 3 || h == 4) dir = p.x();
    if (h == 0 || h == 1 || h == 2) t = p.y();
    if (h == 4 || h == 5 || h == 6) b = p.y();
    // The dragged side stops 6 units short of the opposite one, which stays put. With a right side
    // at 200 and handle 0 pulled to 198, the left side becomes 194. The frame can't turn inside
    // out, and 6 is also the smallest size for which handleAt offers handles.
    if (dir - l < 6) {
        if (h == 0 || h == 6 || h == 7)
            l = dir - 6;
        else
            dir = l + 6;
    }
    if (b - t < 6) {
        if (h == 0 || h == 1 || h == 2)
            t = b - 6;
        else
            b = t + 6;
    }
    d->x = l;
    d->y = t;
    d->x2 = dir;
    d->y2 = b;
}

// One press of tool 13: on a node of the open curve it starts dragging that node, elsewhere it
// adds a node, and with no curve open it begins one.
void ReportCanvas::pressionarCurva(const QPointF& p, const QPointF& widget) {
    CDesenho* curva = m_curvaEmAndamento ? objetoEm(m_indiceCurva) : nullptr;
    if (curva) {
        for (size_t k = 0; k < curva->filhos.size(); ++k)
            if (QLineF(toWidgetPoint(QPointF(curva->filhos[k].x, curva->filhos[k].y)), widget).length() <= 10) {
                marcarPassoPendente();
                m_pontoAgarrado = static_cast<int>(k);
                m_modo = Movendo;
                m_ativo = m_indiceCurva;
                m_ultimo = p;
                update();
                return;
            }
        CDesenho no = noSegmento(p, p);
        curva->filhos.push_back(no);
        // The curve's second corner follows the newest node.
        curva->x2 = p.x();
        curva->y2 = p.y();
        emit reportChanged();
        update();
        return;
    }
    // The one undo step for placing nodes: those added by later presses take none of their own.
    pushUndo();
    auto* d = new CDesenho();
    d->tipo = kDesenhoBezier;
    d->x = d->x2 = p.x();
    d->y = d->y2 = p.y();
    d->cor = static_cast<std::int32_t>((m_modoPivex ? pivexColorForNewObject() : newObjectColor()).rgba());
    d->espessura = m_pivexEspessura;
    d->Fase = faseNova();
    if (m_modoPivex) d->grupoVisivel = QStringLiteral("auto");
    d->filhos.push_back(noSegmento(p, p));
    m_documento->desenhos.append(d);
    m_curvaEmAndamento = true;
    m_indiceCurva = m_documento->desenhos.size() - 1;
    selectObject(m_indiceCurva);
    emit reportChanged();
    update();
}

// A press with the selection tool. What is already selected comes first: its single points in
// m_modoPivex, then the handles and frame of a selected image, even where another object lies over
// it. The search for a new object follows after that.
void ReportCanvas::pressionarSelecao(const QPointF& p, const QPointF& widget) {
    m_pontoAgarrado = -1;
    if (m_modoPivex && m_selecionado >= 0 && grabPointAt(m_selecionado, widget)) {
        update();
        return;
    }
    CDesenho* s = selectedObject();
    if (s && s->tipo == kDesenhoImagem) {
        const QRectF moldura = QRectF(QPointF(s->x, s->y), QPointF(s->x2, s->y2)).normalized();
        const int h = handleAt(p, moldura);
        if (h != -1 && imageFrameResizable(s)) {
            marcarPassoPendente();
            m_modo = Redimensionando;
            m_alca = h;
            m_ativo = m_selecionado;
            update();
            return;
        }
        if (moldura.contains(p) || h != -1) {
            marcarPassoPendente();
            m_modo = Movendo;
            m_ativo = m_selecionado;
            m_ultimo = p;
            update();
            return;
        }
    }
    // A press on empty paper passes -1 here, and with no selected object left the canvas goes idle
    // below.
    selectObject(hitTest(p));
    CDesenho* d = selectedObject();
    if (d) {
        const int h = handleAt(p, QRectF(QPointF(d->x, d->y), QPointF(d->x2, d->y2)).normalized());
        // The snapshot is taken before the mode changes and before the first move can touch the
        // object.
        marcarPassoPendente();
        m_ativo = m_selecionado;
        if (redimensionavelPorAlca(d) && h != -1) {
            m_modo = Redimensionando;
            m_alca = h;
        } else {
            m_modo = Movendo;
        }
    } else {
        m_modo = Ocioso;
    }
    update();
}

// Sorts a press by priority: right button, Ctrl grab, image edit, then the current tool. Every
// left drag starts from the m_ultimo set here, and m_alca and m_ativo are cleared so nothing is
// left over from an earlier drag.
void ReportCanvas::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    if (!m_documento) return;
    if (e->button() == Qt::RightButton) {
        // The right button pans, read-only or not; its menu waits for the
        // release (see event()).
        m_arrasteDireito = true;
        m_pressaoGlobal = m_ultimaGlobal = e->globalPos();
        m_moveuDireito = false;
        setCursor(Qt::ClosedHandCursor);
        e->accept();
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    e->accept();
    if (m_somenteLeitura) return;
    const QPointF p = toPagePoint(e->localPos());
    const QPointF w = e->localPos();
    m_ultimo = p;
    m_alca = -1;
    m_ativo = -1;
    // Ctrl reaches existing objects while a drawing tool is active. With nothing under the pointer
    // the press goes on to the tool as usual.
    if (e->modifiers() & Qt::ControlModifier) {
        m_pontoAgarrado = -1;
        const int i = labelHitTest(p);
        if (i >= 0) {
            iniciarArrasteRotulo(i);
            return;
        }
        if (grabObjectAt(p, w)) {
            m_ultimo = p;
            update();
            return;
        }
    }
    if (m_modo == EditandoImagem && pressionarEdicaoImagem(p)) return;
    // With a drawing tool still chosen, a press while typing ends that text and goes on to draw;
    // so the text tool can place one text after another.
    if (m_modo == EditandoTexto && m_ferramenta != 0) m_modo = Ocioso;
    if (m_ferramenta == 0) {
        const int i = labelHitTest(p);
        if (i >= 0) {
            iniciarArrasteRotulo(i);
            return;
        }
        pressionarSelecao(p, w);
    } else if (m_ferramenta == 13) {
        pressionarCurva(p, w);
    } else if (m_ferramenta >= 1 && m_ferramenta <= 14) {
        // The step stays even when the image dialog is then cancelled.
        pushUndo();
        if (createObjectForTool(p)) update();
    }
}

void ReportCanvas::mouseMoveEvent(QMouseEvent* e) {
    if (m_arrasteDireito) {
        const QPoint agora = e->globalPos();
        m_pan += QPointF(agora - m_ultimaGlobal);
        m_ultimaGlobal = agora;
        // Small jitters count as a click. Once the distance is passed the flag stays set, even if
        // the pointer comes back to where it began.
        if ((agora - m_pressaoGlobal).manhattanLength() > QApplication::startDragDistance()) m_moveuDireito = true;
        update();
        e->accept();
        return;
    }
    if (!m_documento) return;
    const QPointF p = toPagePoint(e->localPos());
    // The object of the current drag has priority; the image edit clears no selection on release,
    // so later moves reach its object through m_selecionado.
    CDesenho* d = objetoEm(m_ativo >= 0 ? m_ativo : m_selecionado);
    // While a curve is open and none of its nodes is held, a move changes nothing in the document
    // and just repaints.
    if (m_curvaEmAndamento && m_modo != Movendo) {
        update();
        return;
    }
    if (!d || m_modo == Ocioso || m_modo == EditandoTexto) return;
    if (m_modo == Criando) {
        updateCreation(d, p);
    } else if (m_somenteLeitura) {
        return;
    } else if (m_modo == Movendo) {
        if (m_pontoAgarrado == -2) {
            d->x = p.x();
            d->y = p.y();
        } else if (m_pontoAgarrado == -3) {
            d->x2 = p.x();
            d->y2 = p.y();
        } else if (m_pontoAgarrado >= 0 && m_pontoAgarrado < static_cast<int>(d->filhos.size())) {
            CDesenho& no = d->filhos[static_cast<size_t>(m_pontoAgarrado)];
            // Both ends of the child move together, which keeps it a single point.
            no.x = no.x2 = p.x();
            no.y = no.y2 = p.y();
        } else {
            // Shifts by the difference from the last event, so the object keeps its distance to
            // the pointer wherever it was grabbed.
            moveObjectBy(d, p - m_ultimo);
        }
        m_ultimo = p;
    } else if (m_modo == Redimensionando) {
        redimensionar(d, p);
    } else if (m_modo == ArrastandoRotulo) {
        if (!ehSeta(d->tipo)) return;
        d->medTextoOffsetX += p.x() - m_ultimo.x();
        d->medTextoOffsetY += p.y() - m_ultimo.y();
        m_ultimo = p;
    } else if (m_modo == EditandoImagem) {
        moverEdicaoImagem(d, p, e->buttons());
        return;
    }
    emit selectionChanged(d);
    emit reportChanged();
    update();
}

void ReportCanvas::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton && m_arrasteDireito) {
        // Set before the menu event is sent below: event() reads it to drop the menu after a pan.
        m_suprimirMenu = m_moveuDireito;
        m_arrasteDireito = false;
        unsetCursor();
        update();
        e->accept();
        // Sent last because sendEvent runs the handlers at once: by then the pan is over and the
        // cursor restored, whatever the menu does.
        entregarMenuContexto(e->pos(), e->globalPos(), e->modifiers());
        return;
    }
    if (e->button() != Qt::LeftButton) return;
    if (m_modo == Criando) {
        CDesenho* d = objetoEm(m_ativo);
        if (d && finishCreation(d)) {
            emit selectionChanged(d);
            emit reportChanged();
            update();
            if (m_modoPivex) {
                const QString ref = m_pivexReferencia.trimmed();
                if (!ref.isEmpty()) {
                    // The object gets the reference as its tag before the signal goes out, so a
                    // receiver finds the two already linked.
                    d->tag = ref;
                    emit pivexDrawingCreated(ref, m_pivexDescricao, QColor::fromRgba(static_cast<QRgb>(d->cor)));
                }
            }
            const CDesenho* s = selectedObject();
            if (m_ferramenta == 1 && s && s->tipo == kDesenhoTexto) {
                // A freshly drawn text goes straight into typing, without a double click;
                // everything else returns to idle.
                m_modo = EditandoTexto;
                emit statusText(QStringLiteral("Digite o texto. Enter para nova linha, Esc para finalizar."));
            } else {
                m_modo = Ocioso;
            }
        } else {
            m_ativo = -1;
            limparSelecao();
            emit selectionChanged(nullptr);
            m_modo = Ocioso;
            update();
        }
        emit editFinished();
    } else if (m_modo == Movendo || m_modo == Redimensionando || m_modo == ArrastandoRotulo) {
        gravarPassoPendente();
        m_modo = Ocioso;
        emit editFinished();
    } else if (m_modo == EditandoImagem) {
        gravarPassoPendente();
        soltarEdicaoImagem();
        emit editFinished();
    }
    m_alca = -1;
    m_ativo = -1;
    m_pontoAgarrado = -1;
    // Drops a snapshot that no branch above stored, so it cannot turn up as the step of a later
    // drag.
    m_desfazerPendente.reset();
}

// Sends the canvas its own menu event. The flag is up just while sendEvent runs, which is
// synchronous, and tells event() this one from those of the platform.
void ReportCanvas::entregarMenuContexto(const QPoint& local, const QPoint& global, Qt::KeyboardModifiers m) {
    QContextMenuEvent menu(QContextMenuEvent::Mouse, local, global, m);
    m_menuNaSoltura = true;
    QApplication::sendEvent(this, &menu);
    m_menuNaSoltura = false;
}

bool ReportCanvas::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride && m_modo == EditandoTexto && !m_somenteLeitura) {
        // The window's Delete shortcut would delete the text object being
        // written: while typing, the canvas takes the key itself.
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier) {
            // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press,
            // where digitarTexto swallows it.
            e->accept();
            return true;
        }
    }
    if (e->type() == QEvent::ContextMenu && static_cast<QContextMenuEvent*>(e)->reason() == QContextMenuEvent::Mouse) {
        // X11 sends the menu at the press, which starts a pan here, and some
        // platforms at the release; the canvas sends its own at the release
        // of a right click, and that is the only mouse menu it takes.
        if (!m_menuNaSoltura || m_suprimirMenu) {
            // Only the canvas's own event uses up the suppression; a menu event from the platform
            // is dropped without touching it. Menus asked for by the keyboard have another reason
            // and pass through.
            if (m_menuNaSoltura) m_suprimirMenu = false;
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

void ReportCanvas::wheelEvent(QWheelEvent* e) {
    // angleDelta counts eighths of a degree, so a usual notch of 120 gives 15. Turns that round to
    // 0 are treated as none.
    const int vertical = qRound(e->angleDelta().y() / 8.0);
    const int horizontal = qRound(e->angleDelta().x() / 8.0);
    // No turn, or a sideways one alone (a touchpad's): the scroll area
    // around the canvas scrolls sideways instead of the page zooming out.
    (void)horizontal;
    if (vertical == 0) {
        e->ignore();
        return;
    }
    if (e->modifiers() & Qt::ControlModifier) {
        // With Ctrl the wheel moves the page up or down instead of zooming: a notch of 15 shifts
        // it by 60 pixels.
        m_pan.ry() += 4.0 * vertical;
        update();
        e->accept();
        return;
    }
    const QPointF centro(width() / 2.0, height() / 2.0);
    // Remembers which page point is at the centre of the widget, so the zoom can keep it there. It
    // must be read before m_zoom changes.
    const QPointF antes = toPagePoint(centro);
    m_zoom = std::clamp(m_zoom + (vertical > 0 ? 10 : -10), 10, 400);
    aplicarTamanhoMinimo();
    const QPointF depois = toPagePoint(centro);
    // The drift in page units becomes pixels at the new zoom. If the centre showed x = 220 at 100
    // and shows 200 at 110, the pan changes by -20 * 1.1 = -22 and 220 is back at the centre.
    m_pan += (depois - antes) * (m_zoom / 100.0);
    const QRectF r = pageRect();
    // A page that fits is pulled fully into view: in a widget 1000 wide, a page of 600 with its
    // left at -50 moves by +50, and at 500 by -100. The condition also keeps the upper bound of
    // the clamp from falling below the lower.
    if (r.width() <= width()) m_pan.rx() += std::clamp(r.left(), 0.0, width() - r.width()) - r.left();
    if (r.height() <= height()) m_pan.ry() += std::clamp(r.top(), 0.0, height() - r.height()) - r.top();
    update();
    e->accept();
}

void ReportCanvas::inputMethodEvent(QInputMethodEvent* e) {
    // Letters composed by dead keys or an input method ("á", "ç") arrive
    // as a commit instead of a key.
    CDesenho* d = selectedObject();
    // Text still being composed has an empty commit string and is not written; the object changes
    // once the input method commits.
    if (m_modo == EditandoTexto && !m_somenteLeitura && d && d->tipo == kDesenhoTexto && !e->commitString().isEmpty()) {
        if (d->texto.isNull()) d->texto = QStringLiteral("");
        d->texto.append(e->commitString());
        emit selectionChanged(d);
        emit reportChanged();
        update();
    }
    e->accept();
}
