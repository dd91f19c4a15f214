// The scale and scene-element layers of the slice-view overlay: the two
// rulers, the captions of measured curves, the arch markers, the canal dots
// where a tube curve crosses the slice, the endodontic distance marks and
// the control points of the curve being edited.
#include "drawings/CQUZDesenhos.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Geometria.h"
#include "app/Lados.h"
#include "app/PerfilDisplay.h"
#include "app/Ponto3d.h"
#include "app/Traducao.h"
#include "drawings/LinhasEmLote.h"
#include "drawings/Tradutores.h"
#include "stores/CAtor.h"
#include "stores/Template.h"
#include "stores/TiposAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <vtkBrush.h>
#include <vtkCamera.h>
#include <vtkContext2D.h>
#include <vtkPen.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProp3D.h>
#include <vtkRenderer.h>
#include <vtkStdString.h>
#include <vtkTextProperty.h>

#include <QColor>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Font size stored under the key, or 6 when there is no configuration or the value is missing, not
// a whole number, zero or negative.
int fonteDaChave(const char* chave) {
    CConfiguracaoGlobal* g = configuracaoGlobal();
    if (!g) return 6;
    bool ok = false;
    const int v = g->valor(QString::fromLatin1(chave)).toInt(&ok);
    return ok && v > 0 ? v : 6;
}

void texto(vtkContext2D* c, double x, double y, const QString& t) {
    c->DrawString(static_cast<float>(x), static_cast<float>(y), vtkStdString(t.toStdString()));
}

void linha(vtkContext2D* c, double x0, double y0, double x1, double y1) {
    c->DrawLine(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1));
}

void circulo(vtkContext2D* c, double x, double y, double r) {
    c->DrawEllipse(static_cast<float>(x), static_cast<float>(y), static_cast<float>(r), static_cast<float>(r));
}

/// A ruler tick in the ruler's colour with its black shadow one pixel
/// beside it (dx, dy).
void tracoRegua(LinhasEmLote& l, vtkContext2D* c, const double cor[3], double x0, double y0, double x1, double y1,
                double dx, double dy) {
    // The batch reads the pen at each call, so changing the colour between the two calls is
    // enough. The pen is left black, and its opacity is not touched, so the caller's opacity
    // applies to tick and shadow alike.
    vtkPen* p = c->GetPen();
    p->SetColorF(cor[0], cor[1], cor[2]);
    l.adicionar(c, x0, y0, x1, y1);
    p->SetColorF(0, 0, 0);
    l.adicionar(c, x0 + dx, y0 + dy, x1 + dx, y1 + dy);
}

// Alpha is dropped here; a caller that wants it must set the pen or brush opacity itself.
void corDe(const QColor& q, double rgb[3]) {
    rgb[0] = q.redF();
    rgb[1] = q.greenF();
    rgb[2] = q.blueF();
}

/// Distance from p to the view's slice plane; a view without plane counts
/// every point as on it.
double distanciaAoCorte(CCorte2d* v, const double p[3]) {
    vtkPlane* plano = v ? v->planoCorte() : nullptr;
    return plano ? std::fabs(plano->DistanceToPlane(const_cast<double*>(p))) : 0;
}

}  // namespace

int fonteCurvaMedida() {
    return fonteDaChave("FonteCurvaMedida");
}

int fonteEndo() {
    return fonteDaChave("FonteEndo");
}

// Zero in all three coordinates means the caption stays at its default place beside the curve;
// otherwise posicao is the point where the caption is drawn.
bool temDeslocamentoLegenda(const CAtor* a) {
    if (!a) return false;
    for (double v : a->posicao)
        if (!(v == 0)) return true;  // NaN counts as set
    return false;
}

// An area loses its trailing zeros, a length keeps one decimal: 12.0 gives "12mm2" or "12.0mm".
// The trimming stops at the decimal point, which is removed afterwards, so 100.0 becomes "100" and
// not "1".
QString textoMedidaCurva(double valor, bool area) {
    QString t = QString::number(valor, 'f', 1);
    if (area) {
        while (t.contains(QLatin1Char('.')) && t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
        return QStringLiteral("%0mm2").arg(comSeparadorDecimal(t));
    }
    return QStringLiteral("%0mm").arg(comSeparadorDecimal(t));
}

// Draws one of two rulers along the bottom and left edges. Without reguaMM it is a fixed set of 11
// ticks around the middle of each edge, spaced from the camera scale; with reguaMM the ticks are
// placed by the two translators and every tenth one is numbered.
void CQUZDesenhos::pintarReguas(vtkContext2D* c, double esq, double baixo, double hei, double e) {
    const PerfilDisplay padrao;
    const PerfilDisplay& perfil = volume && volume->perfilDisplay ? *volume->perfilDisplay : padrao;
    if (!perfil.regua || m_lado == kLadoCortes || !corte || !corte->renderer) return;
    CConfiguracaoGlobal* g = configuracaoGlobal();
    vtkRenderer* ren = corte->renderer;
    const double escala = e;  // the capture magnification while capturing, else 1
    double cor[3];
    corDe(g->corRegua.isValid() ? g->corRegua : QColor(Qt::white), cor);
    c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
    if (!perfil.reguaMM) {
        vtkCamera* cam = ren->GetActiveCamera();
        if (!cam || hei <= 0) return;
        const double H = cam->GetParallelProjection()
                             ? cam->GetParallelScale()
                             : 2 * cam->GetDistance() * std::tan(cam->GetViewAngle() * M_PI / 180 / 2);
        // In parallel projection the camera scale is half the visible height, so this gives world
        // units per pixel: a scale of 50 over 400 pixels gives 0.25, and ticks one unit apart
        // stand 4 pixels apart.
        const double m = H / hei * 2;
        // Written as a negation so that NaN is turned away along with zero and negatives; m is a
        // divisor below.
        if (!(m > 0)) return;
        const int* tam = ren->GetSize();
        const double cx = tam[0] / 2.0, cy = tam[1] / 2.0;
        LinhasEmLote tracos;
        // Must be set before the ticks are added, since the batch copies the opacity with each
        // segment.
        c->GetPen()->SetOpacityF(g->corRegua.isValid() ? g->corRegua.alphaF() : 1);
        for (int i = -5; i <= 5; ++i) {
            const double o = i / m;
            // The middle tick is longest, the two at -5 and 5 are shorter and the rest shortest.
            // With m at 0.25 and no magnification t is 3, 2 or 1 pixels, on top of a fixed 5.
            const double t = (i % 10 == 0 ? 0.75 : i % 5 == 0 ? 0.5 : 0.25) * escala / m;
            // The shadow is shifted across the tick: sideways for the upright ticks at the bottom,
            // upwards for the flat ones at the left.
            tracoRegua(tracos, c, cor, cx + o, baixo + 5, cx + o, baixo + 10 + t, 1, 0);
            tracoRegua(tracos, c, cor, esq + 5, cy + o, esq + 10 + t, cy + o, 0, 1);
        }
        tracos.desenhar(c);
        c->GetPen()->SetOpacityF(1);
        return;
    }
    if (!tradutorInicio || !tradutorFim || !volume) return;
    vtkTextProperty* tp = c->GetTextProp();
    const QColor numero(g->valor(QStringLiteral("corNumeroRegua")));
    double corTexto[3] = {1, 1, 1};
    if (numero.isValid()) corDe(numero, corTexto);
    tp->SetColor(corTexto[0], corTexto[1], corTexto[2]);
    tp->SetFontSize(std::max(1, static_cast<int>(10 * e)));
    tp->SetJustificationToCentered();
    const double* lim = volume->limites;
    // The largest upper bound covers both rulers in one loop; extensaoH and extensaoV then end
    // each ruler at its own length.
    const double maior = std::max({lim[1], lim[3], lim[5]});
    LinhasEmLote tracos;
    struct Rotulo {
        double x, y;
        int mm;
    };
    // Numbers wait until the ticks are drawn, so that the ticks can go out as a batch and the text
    // lies over them.
    std::vector<Rotulo> rotulos;
    for (int j = 0; j <= maior; ++j) {
        const bool comRotulo = j % 10 == 0;
        // At j = 20 without magnification h is 3, so the tick is 9 pixels long and its number sits
        // 12 pixels from the edge; at j = 5 the tick is 6 pixels, at j = 1 it is 3.
        const double f = j % 10 == 0 ? 3 : j % 5 == 0 ? 2 : 1;
        const double h = f * escala;
        double P[3], Q[3];
        if (j < extensaoH) {
            // Only the x of both converted points is used; the heights are pixels counted from
            // baixo. The left ruler below does the same with y and esq.
            tradutorInicio->converter(corte->renderer, j, 0, 0, P);
            tradutorFim->converter(corte->renderer, j, h, 0, Q);
            tracoRegua(tracos, c, cor, P[0], baixo, Q[0], baixo + 3 * h, 1, 0);
            if (comRotulo) rotulos.push_back({P[0], baixo + 4 * h, j});
        }
        if (j < extensaoV) {
            tradutorInicio->converter(corte->renderer, 0, j, 0, P);
            tradutorFim->converter(corte->renderer, h, j, 0, Q);
            tracoRegua(tracos, c, cor, esq, P[1], esq + 3 * h, Q[1], 0, 1);
            if (comRotulo) rotulos.push_back({esq + 4 * h, P[1], j});
        }
    }
    tracos.desenhar(c);
    for (const Rotulo& r : rotulos) texto(c, r.x, r.y, QString::number(r.mm));
    tp->SetColor(1, 1, 1);
}

// Works in three passes: captions of measured curves, marks of each element, then the handles of
// selected curves, which are for interactive editing and are skipped in a capture. Fonts, canal
// dots and distance marks scale with w; wid and hei bound the captions. The passes share one pen
// and brush, so each leaves behind state that the next may inherit.
void CQUZDesenhos::pintarMarcasElementos(vtkContext2D* c, double w, double wid, double hei, bool capturando,
                                         int ferramenta, bool principal) {
    if (!volume || !volume->elementos || !corte || !corte->renderer) return;
    const PerfilDisplay padrao;
    const PerfilDisplay& perfil = volume->perfilDisplay ? *volume->perfilDisplay : padrao;
    CListaElementos& lista = *volume->elementos;
    vtkRenderer* ren = corte->renderer;
    vtkTextProperty* tp = c->GetTextProp();
    CConfiguracaoGlobal* g = configuracaoGlobal();
    TradutorReal t;
    const int vista = corte->idVista;

    // Captions of measured curves
    if (ladoCortePrincipal(m_lado)) {
        // The index is kept because areaCurva and comprimentoCurva take the position in the list,
        // not the element.
        for (int i = 0; i < lista.elementos.size(); ++i) {
            const CAtor* a = lista.elementos.at(i);
            if (!a || !a->curva || a->curva->itens.isEmpty() || a->status == 1 || a->lado != vista ||
                a->tipo != kTipoAtorCurvaMedida)
                continue;
            const ItemTemplate& u = a->curva->itens.last();
            double A[3];
            // The caption is anchored 2 units in x and y from the curve's last point, before
            // conversion to screen coordinates.
            t.converter(ren, u.x + 2, u.y + 2, u.z, A);
            const bool deslocada = temDeslocamentoLegenda(a);
            // A caption at its default place is dropped when the anchor is outside the view. A
            // moved one is still drawn, because its own position may be visible.
            if (!deslocada && !(A[0] >= 0 && A[0] <= wid && A[1] >= 0 && A[1] <= hei)) continue;
            // The element's own size wins over the configured one. Truncation could give 0, as
            // with 6 * 0.1, hence the floor of 1.
            tp->SetFontSize(
                std::max(1, static_cast<int>(w * (a->tamanhoLegenda > 0 ? a->tamanhoLegenda : fonteCurvaMedida()))));
            double onde[3] = {A[0], A[1], A[2]};
            if (deslocada) {
                t.converter(ren, a->posicao[0], a->posicao[1], a->posicao[2], onde);
                // A dashed white leader ties the moved caption to its curve. Line type and width
                // are put back afterwards, the colour is not.
                c->GetPen()->SetColorF(1, 1, 1);
                c->GetPen()->SetWidth(1);
                c->GetPen()->SetLineType(vtkPen::DASH_LINE);
                linha(c, A[0], A[1], onde[0], onde[1]);
                c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
                c->GetPen()->SetWidth(static_cast<float>(g->espLinha));
            }
            const bool fechada = a->curva->fechada;
            texto(c, onde[0], onde[1],
                  textoMedidaCurva(fechada ? lista.areaCurva(i) : lista.comprimentoCurva(i), fechada));
        }
    }

    // Element marks
    if (m_lado != kLadoGaleria) {
        for (int i = 0; i < lista.elementos.size(); ++i) {
            CAtor* a = lista.elementos.at(i);
            if (!a) continue;
            // This dot does not look at status, unlike the marks below.
            if (!capturando && a->prop && a->lado == vista) {
                double p[3], d[3];
                a->prop->GetPosition(p);
                t.converter(ren, p[0], p[1], p[2], d);
                circulo(c, d[0], d[1], 2);
            }
            const bool comPontos = a->curva && !a->curva->itens.isEmpty();
            if (comPontos && !a->nome.isEmpty() && !a->curva->fechada && a->status != 1 && a->lado == vista &&
                a->nome.toLower().contains(QLatin1String("arco"))) {
                const QList<ItemTemplate>& it = a->curva->itens;
                // Short upright mark at the top of the arch: x is halfway between the first point
                // and the largest x, y is the largest y, both truncated to integers. Points
                // (10,4), (30,20), (50,5) give a line from (30,20) to (30,25).
                const int x0 = static_cast<int>(it.first().x);
                int xm = static_cast<int>(it.first().x), ym = static_cast<int>(it.first().y);
                for (const ItemTemplate& p : it) {
                    xm = std::max(xm, static_cast<int>(p.x));
                    ym = std::max(ym, static_cast<int>(p.y));
                }
                const int xc = (x0 + xm) / 2;
                double d0[3], d1[3];
                t.converter(ren, xc, ym, 0, d0);
                t.converter(ren, xc, ym + 5, 0, d1);
                linha(c, d0[0], d0[1], d1[0], d1[1]);
            }
            // From here on the marks belong to tubes. They are not tied to the element's own view:
            // nearness to this view's slice plane decides what shows.
            if (!a->tubo || a->status == 1) continue;
            if (perfil.canalMandibular) {
                c->GetBrush()->SetOpacityF(1);
                auto pd = vtkSmartPointer<vtkPolyData>::New();
                lista.gerarCurva(a, pd, 500);
                Ponto3d cor;
                corRgbParaPonto(a->cor, &cor);
                if (vtkPoints* pts = pd->GetPoints())
                    for (vtkIdType k = 0; k < pts->GetNumberOfPoints(); ++k) {
                        double p[3], d[3];
                        pts->GetPoint(k, p);
                        const double dist = distanciaAoCorte(corte, p);
                        if (dist >= 1) continue;
                        // Dots fade with distance from the slice: 0.25 away with opacidade 0.8
                        // gives 0.6. Points at distance 1 or more were skipped, so the factor
                        // stays above zero.
                        const double alfa = (1 - dist) * a->opacidade;
                        c->GetPen()->SetColorF(cor.x, cor.y, cor.z);
                        c->GetBrush()->SetColorF(cor.x, cor.y, cor.z);
                        c->GetPen()->SetOpacityF(alfa);
                        c->GetBrush()->SetOpacityF(alfa);
                        t.converter(ren, p[0], p[1], p[2], d);
                        circulo(c, d[0], d[1], (capturando ? 4 * w : 2 * w) * a->espessura);
                    }
                // A transparent brush makes the position circles of later elements in this loop
                // outlines instead of filled discs.
                c->GetBrush()->SetOpacityF(0);
                c->GetPen()->SetOpacityF(1);
            }
            if (!perfil.ocultarMedidasCurva && comPontos && !a->marcas.isEmpty()) {
                const double L = lista.comprimentoCurva(i);
                const int antes = tp->GetFontSize();
                tp->SetFontSize(std::max(1, static_cast<int>(fonteEndo() * w)));
                const QString distancia = g->valor(QStringLiteral("DistanciaEndo"));
                // An empty setting means 35.
                const int D = distancia.isEmpty() ? 35 : distancia.toInt();  // not a number: 0
                const double m0 = a->marcas.first();
                for (double m : a->marcas) {
                    double p[3], Q[3];
                    // Marks are stored as distances from the curve's end, so they are turned round
                    // against its length: with L = 20, a mark of 5 is looked up at 15.
                    lista.pontoNaCurva(a, L - m, p);
                    if (distanciaAoCorte(corte, p) > 1) continue;
                    t.converter(ren, p[0], p[1], p[2], Q);
                    c->GetPen()->SetLineType(vtkPen::DASH_DOT_DOT_LINE);
                    // The line runs to the right and the text starts 3 * w beyond its end: with D
                    // = 35 and w = 1, at 40 and 43 pixels. The text is relative to the first mark,
                    // so marks 5 and 8 read 0 and 3.
                    linha(c, Q[0], Q[1], Q[0] + (D + 5) * w, Q[1]);
                    texto(c, Q[0] + (D + 8) * w, Q[1], QString::number(m - m0));
                    c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
                }
                tp->SetFontSize(antes);
            }
        }
    }

    // Control points of the curve being edited
    CCortesMPR* set = volume->cortes;
    // The null test on set must stay ahead of edicaoCurva, and everything below relies on it.
    if (capturando || ferramenta != kFerramentaCurva || lista.selecao.isEmpty() || lista.girando || !principal ||
        !set || set->edicaoCurva)
        return;
    const bool sobreposicao = set->temSobreposicao();
    for (int k : lista.selecao) {
        const CAtor* a = lista.elemento(k);
        if (!a || !a->curva || a->curva->itens.isEmpty() || a->status == 1) continue;
        // With an overlay active, curves that belong to other views get their handles here too.
        if (a->lado != vista && !sobreposicao) continue;
        c->GetPen()->SetLineType(vtkPen::DASH_LINE);
        c->GetPen()->SetColorF(0, 1, 0);
        c->GetBrush()->SetColorF(0, 1, 0);
        c->GetBrush()->SetOpacityF(0.8);
        for (const ItemTemplate& p : a->curva->itens) {
            double d[3];
            t.converter(ren, p.x, p.y, p.z, d);
            // Two discs of 0.8 opacity overlap, so the centre reaches about 0.96 while the rim
            // stays lighter.
            circulo(c, d[0], d[1], 2.2);
            circulo(c, d[0], d[1], 1.8);
        }
        if (!a->tubo) {
            double m[3];
            centroCurva(*a->curva, m);
            // A black disc of radius 3 under a coloured one of radius 2 leaves a dark rim that
            // stands out on any image.
            auto marca = [&](const double q[3], const QColor& cor) {
                double d[3];
                t.converter(ren, q[0], q[1], q[2], d);
                c->GetPen()->SetColorF(0, 0, 0);
                c->GetBrush()->SetColorF(0, 0, 0);
                c->GetBrush()->SetOpacityF(1);
                circulo(c, d[0], d[1], 3);
                c->GetPen()->SetColorF(cor.redF(), cor.greenF(), cor.blueF());
                c->GetBrush()->SetColorF(cor.redF(), cor.greenF(), cor.blueF());
                c->GetBrush()->SetOpacityF(cor.alphaF());
                circulo(c, d[0], d[1], 2);
            };
            marca(m, QColor(Qt::yellow));
            // The yellow mark has to be drawn before m is shifted for the blue one. The 6 is added
            // before conversion, so the gap between them on screen follows the zoom.
            if (m_lado == kLadoCoronal || m_lado == kLadoAxial || m_lado == kLadoAxial2) m[0] += 6;
            if (m_lado == kLadoSagital) m[1] += 6;
            marca(m, QColor(Qt::blue));
        }
    }
    // A negative index means no node is selected. Otherwise the node is painted yellow over its
    // green handle, at the same radii.
    const int sel = set->noCurvaSelecionado;
    if (sel >= 0 && ladoCortePrincipal(m_lado)) {
        c->GetPen()->SetLineType(vtkPen::DASH_LINE);
        c->GetPen()->SetColorF(1, 1, 0);
        c->GetBrush()->SetColorF(1, 1, 0);
        c->GetBrush()->SetOpacityF(0.8);
        for (int k : lista.selecao) {
            const CAtor* a = lista.elemento(k);
            if (!a || !a->curva || a->curva->itens.isEmpty() || a->status == 1) continue;
            // One index serves every selected curve, so it is clamped to the last point of a
            // shorter one: 7 on a curve of 5 points picks point 4.
            const ItemTemplate& p = a->curva->itens.at(std::min(sel, int(a->curva->itens.size()) - 1));
            double d[3];
            t.converter(ren, p.x, p.y, p.z, d);
            circulo(c, d[0], d[1], 2.2);
            circulo(c, d[0], d[1], 1.8);
        }
    }
    // Undoes the dashed line and the translucent brush used for the handles, so later drawing does
    // not inherit them.
    c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
    c->GetBrush()->SetOpacityF(1);
}
