// How the report canvas turns the mouse and the keyboard into edits of the
// shown page: what lies under the pointer, the double click that opens a
// text for typing, the typed text itself and the shortcuts.
#include "drawings/TiposDesenho.h"
#include "reports/ui/ReportCanvas.h"

#include "drawings/CDesenho.h"
#include "reports/CamposRelatorio.h"
#include "stores/CPaginaImpressao.h"

#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>

#include <cmath>

namespace {

/// Ctrl+Y redoes as well: the platform's Redo is Ctrl+Shift+Z on X11, while
/// report users come from systems where Ctrl+Y is Redo.
bool ehRefazer(QKeyEvent* e) {
    return e->matches(QKeySequence::Redo) ||
           (e->key() == Qt::Key_Y && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier);
}

QRectF molduraDe(const CDesenho& d) {
    return QRectF(QPointF(d.x, d.y), QPointF(d.x2, d.y2)).normalized();
}

bool dentro(const QRectF& r, const QPointF& p, double margem) {
    return r.adjusted(-margem, -margem, margem, margem).contains(p);
}

}  // namespace

double ReportCanvas::distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
    const QPointF ab = b - a;
    const double comprimento2 = ab.x() * ab.x() + ab.y() * ab.y();
    if (comprimento2 <= 0.0001) return QLineF(p, a).length();
    const double t = std::clamp(((p.x() - a.x()) * ab.x() + (p.y() - a.y()) * ab.y()) / comprimento2, 0.0, 1.0);
    return QLineF(p, a + t * ab).length();
}

int ReportCanvas::hitTest(const QPointF& p) const {
    if (!m_documento) return -1;
    constexpr double kTolerancia = 7;
    for (int i = m_documento->desenhos.size() - 1; i >= 0; --i) {
        CDesenho* d = m_documento->desenhos[i];
        if (!d) continue;
        if (m_modoPivex && !isAutoObject(d) && !m_destravadas.contains(d)) continue;
        if (d->tipo == kDesenhoImagem && m_travadas.contains(d)) continue;
        if (!m_modoPivex && !naPaginaAtual(d)) continue;
        const QPointF a(d->x, d->y), b(d->x2, d->y2);
        bool acertou = false;
        switch (d->tipo) {
            case kDesenhoPincel:
                if (d->filhos.empty()) {
                    acertou = distanceToSegment(p, a, b) <= kTolerancia;
                    break;
                }
                for (auto f = d->filhos.rbegin(); f != d->filhos.rend() && !acertou; ++f)
                    acertou = distanceToSegment(p, QPointF(f->x, f->y), QPointF(f->x2, f->y2)) <= kTolerancia;
                break;
            case kDesenhoBezier:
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
                    const QPointF n(d->filhos.front().x, d->filhos.front().y);
                    acertou = distanceToSegment(p, a, n) <= kTolerancia || distanceToSegment(p, n, b) <= kTolerancia;
                }
                break;
            case kDesenhoTexto: {
                const QRectF r = molduraDe(*d);
                if (r.width() < 2 && r.height() < 2) {
                    // A text placed by a click: the box its first line takes.
                    const double c = std::max(20.0, 2.2 * d->tamanhoFonte);
                    acertou = dentro(QRectF(d->x, d->y - c, 120, c + 6), p, kTolerancia);
                } else {
                    acertou = dentro(r, p, kTolerancia);
                }
                break;
            }
            case kDesenhoImagem: {
                const QRectF r = molduraDe(*d);
                const QRectF visivel = imageShownRect(d).intersected(r);
                acertou = dentro(visivel.isEmpty() ? r : visivel, p, kTolerancia);
                break;
            }
            case kDesenhoSubrelatorio: {
                const QRectF r = molduraDe(*d);
                const double larguraPagina = pageSize().width();
                const double largura = std::min(r.width(), larguraPagina);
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

void ReportCanvas::setTool(int ferramenta) {
    if (ferramenta != 13) finishPolyline();
    m_ferramenta = ferramenta;
    if (m_modo == EditandoTexto) m_modo = Ocioso;
}

void ReportCanvas::finishPolyline() {
    if (!m_curvaEmAndamento) return;
    if (m_documento && m_indiceCurva >= 0 && m_indiceCurva < m_documento->desenhos.size()) {
        CDesenho* curva = m_documento->desenhos[m_indiceCurva];
        if (curva && curva->filhos.size() < 2) {
            removerObjeto(m_indiceCurva);
            limparSelecao();
            emit selectionChanged(nullptr);
        }
    }
    m_curvaEmAndamento = false;
    m_indiceCurva = -1;
    if (m_desfazerPendente) {
        m_desfazer.push_back(std::move(*m_desfazerPendente));
        m_desfazerPendente.reset();
        while (static_cast<int>(m_desfazer.size()) > kLimiteDesfazer) m_desfazer.pop_front();
        m_refazer.clear();
    }
    emit reportChanged();
    update();
}

void ReportCanvas::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(e);
        return;
    }
    if (m_curvaEmAndamento) {
        finishPolyline();
        e->accept();
        return;
    }
    if (!m_documento || m_somenteLeitura) return;
    const int i = hitTest(toPagePoint(e->localPos()));
    if (i < 0) return;
    selectObject(i);
    const CDesenho* d = selectedObject();
    if (d && d->tipo == kDesenhoTexto) {
        m_modo = EditandoTexto;
        emit statusText(QStringLiteral("Edicao de texto ativa. Enter para nova linha, Esc para finalizar."));
        update();
        e->accept();
    }
}

bool ReportCanvas::digitarTexto(QKeyEvent* e) {
    if (m_modo != EditandoTexto || m_somenteLeitura) return false;
    CDesenho* d = selectedObject();
    if (!d || d->tipo != kDesenhoTexto) return false;
    if (d->texto.isNull()) d->texto = QStringLiteral("");
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && (e->modifiers() & Qt::ControlModifier)) {
        m_modo = Ocioso;
        update();
        return true;
    }
    if (e->key() == Qt::Key_Backspace) {
        if (!d->texto.isEmpty()) d->texto.chop(1);
    } else if (enter) {
        d->texto.append(QLatin1Char('\n'));
    } else if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
        d->texto.append(e->text());
    } else {
        return false;
    }
    emit selectionChanged(d);
    emit reportChanged();
    update();
    return true;
}

void ReportCanvas::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        if (m_curvaEmAndamento) {
            finishPolyline();
        } else {
            const bool ativo = m_ferramenta != 0 || m_modo != Ocioso;
            m_modo = Ocioso;
            m_alca = -1;
            m_ativo = -1;
            m_arrasteDentro = false;
            emit statusText(QStringLiteral("Pronto"));
            update();
            if (ativo) emit selectToolRequested();
        }
    } else if (digitarTexto(e)) {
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
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}
