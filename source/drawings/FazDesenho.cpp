/*
 * Paints the overlay of a slice view or of the 3D view, one frame at a time, by projecting world
 * points to display pixels and drawing them with the context's pen and brush. Paint checks that a
 * study, a renderer and a display profile exist, builds one short-lived Pintura and runs its
 * sections in a fixed order, later ones over earlier ones. The sections share the pen, the brush
 * and one batch of lines, so each sets the colours it needs and draws the batch before it ends or
 * changes the line pattern. Some sections run only when the renderer is the 3D view's own.
 */
#include "drawings/FazDesenho.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CPlano3Pontos.h"
#include "app/Geometria.h"
#include "app/ListasPontos.h"
#include "app/PerfilDisplay.h"
#include "app/Ponto3d.h"
#include "app/RegistroPonto.h"
#include "app/Traducao.h"
#include "drawings/CQUZDesenhos.h"
#include "drawings/LinhasEmLote.h"
#include "drawings/PintorDesenhos.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CFatoresPST.h"
#include "stores/CPontoCalculado.h"
#include "stores/CPontosPST.h"
#include "stores/CRelatorios.h"
#include "stores/CRelatoriosPST.h"
#include "stores/ListaRegistros.h"
#include "stores/Ponto.h"
#include "stores/RelatorioDetalhe.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QColor>
#include <QString>

#include <vtkBrush.h>
#include <vtkCamera.h>
#include <vtkContext2D.h>
#include <vtkPen.h>
#include <vtkPoints.h>
#include <vtkRenderer.h>
#include <vtkTextProperty.h>
#include <vtkVolume.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

namespace {

constexpr const char* kFaltamPontos = "Faltando pontos para o plano";

/// The calculation types of the factor catalogue that this layer tells
/// apart.
bool tipoPlano(int t) {
    // A factor of these types is a plane by itself: its own id goes to planoDoFator, and nothing
    // is drawn for it but the message when no plane results.
    return t == 19 || (t >= 26 && t <= 28) || (t >= 40 && t <= 44);
}
// These types decide what a factor's fator1 means: for kPontoAReta it is the id of the factor
// giving the line, for kPontoAPlano and kRetaPerpendicularPlano that of the factor giving the
// plane.
constexpr int kPontoAReta = 4;
constexpr int kPontoAPlano = 20;
constexpr int kRetaPerpendicularPlano = 24;
constexpr int kReta3d = 37;

// A point in display pixels, with the origin at the bottom left as VTK counts it, so a y of altura
// - 20 lies near the top edge.
struct Tela {
    double x = 0, y = 0;
};

/// Paints one frame: the state every section shares.
class Pintura {
public:
    // The window size is read once here and the pointers are borrowed, so an instance is good for
    // a single frame and must not be kept across a resize.
    Pintura(vtkContext2D* c, vtkRenderer* r, CVolumeCTR* v, const PerfilDisplay* p, double zoom, bool em3d)
        : c(c), r(r), v(v), perfil(p), zoom(zoom), em3d(em3d) {
        const int* s = r->GetSize();
        largura = s[0];
        altura = s[1];
    }

    // Projects through the renderer's active camera and drops the depth, so overlay marks are
    // painted even where the scene would hide them. It overwrites the renderer's stored world and
    // display points.
    Tela tela(double x, double y, double z) const {
        double m[4] = {x, y, z, 1};
        r->SetWorldPoint(m);
        r->WorldToDisplay();
        double d[3];
        r->GetDisplayPoint(d);
        return {d[0], d[1]};
    }
    Tela tela(const Ponto3d& p) const { return tela(p.x, p.y, p.z); }
    void linha(const Tela& a, const Tela& b) { lote.adicionar(c, a.x, a.y, b.x, b.y); }
    void linha(double x0, double y0, double x1, double y1) { lote.adicionar(c, x0, y0, x1, y1); }
    // Draws the waiting lines first, so that text lands on top of what was added before it.
    void texto(double x, double y, const QString& t) {
        lote.desenhar(c);
        c->DrawString(static_cast<float>(x), static_cast<float>(y), t.toUtf8().constData());
    }
    void fluxo() { lote.desenhar(c); }

    void caixaVolume();
    void pontosMarcados();
    void desenhos();
    void analise();
    void medidasCurvas();
    /// False when the contour is being drawn without points: the paint ends.
    bool contornoRecorte();
    void volumeMedido();
    void textoZoom();
    void referenciasCortes();
    void grade();
    void borda();

    vtkContext2D* c;
    vtkRenderer* r;
    CVolumeCTR* v;
    const PerfilDisplay* perfil;
    double zoom;
    bool em3d;
    int largura = 0, altura = 0;
    LinhasEmLote lote;

private:
    void fator(const CPontoCalculado& f);
    /// P -> Q with the kind-1 extensions of `f` (world points).
    void segmentoFator(const CPontoCalculado& f, const Ponto3d& p, const Ponto3d& q);
    // Gives a copy of the position, or nothing when the study has no point with this id; callers
    // then leave out the whole figure instead of drawing it partly.
    std::optional<Ponto3d> posicao(std::int32_t id) {
        const std::optional<RegistroPonto> rp = v->buscarPonto(id);
        if (!rp) return std::nullopt;
        return Ponto3d{rp->x, rp->y, rp->z};
    }
    // The result points into the study's own list and is not owned; it is null without study data
    // or for an unknown id.
    const CPontoCalculado* definicaoFator(std::int32_t id) const {
        return v->dados ? buscarPorIdLista(v->dados->fatores()->lista, id) : nullptr;
    }
    void mensagemPlano() { texto(20, 20, QString::fromLatin1(kFaltamPontos)); }
};

// Sets the pen only; a caller that draws closed shapes must set the brush as well.
void corCaneta(vtkContext2D* c, const QColor& q) {
    c->GetPen()->SetColorF(q.redF(), q.greenF(), q.blueF());
    c->GetPen()->SetOpacityF(q.alphaF());
}

// The field may fill its whole array with no terminating zero, so the length is bounded by n
// before the conversion.
QString latin1(const char* campo, std::size_t n) {
    return QString::fromLatin1(campo, static_cast<int>(strnlen(campo, n)));
}

void Pintura::caixaVolume() {
    // A prop without a mapper holds no volume yet: its bounds mean nothing.
    vtkVolume* prop = v->volume;
    if (!perfil->contornoImagem || !prop || !prop->GetMapper()) return;
    double b[6];
    prop->GetBounds(b);
    const double m[3] = {b[1], b[3], b[5]};
    Tela t[8];
    // Bits 0, 1 and 2 of the index choose the far side in x, y and z: corner 5 (binary 101) is at
    // far x, zero y and far z. The near corner is the world origin, not the prop's lower bounds.
    for (int i = 0; i < 8; ++i) t[i] = tela(i & 1 ? m[0] : 0, i & 2 ? m[1] : 0, i & 4 ? m[2] : 0);
    c->GetPen()->SetColorF(1, 1, 1);
    c->GetPen()->SetOpacityF(1);
    // Corners that differ in one bit share an edge. Drawing only from the corner where the bit is
    // clear gives each of the 12 edges once: corner 0 starts three, corner 7 none.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) linha(t[i], t[i | bit]);
    fluxo();
}

void Pintura::pontosMarcados() {
    if (!v->pontos) return;
    CCortesMPR* set = v->cortes;
    const bool marcando = set && set->ferramentaAtual() == kFerramentaPontos;
    const QList<RegistroPonto*>& lista = v->pontos->lista1;
    for (int i = 0; i < lista.size(); ++i) {
        const RegistroPonto* p = lista.at(i);
        if (!p || p->tipo != 6) continue;
        // Without the show-all switch only the current point is painted, and only while the
        // marking tool is active. The index i counts skipped entries too, since pontoAtual is
        // compared with the position in the unfiltered list.
        if (!perfil->mostrarTodosPontos && !(set && marcando && set->pontoAtual == i)) continue;
        // The colour tells the octant: each channel is 1.0 beyond half the study's extent on its
        // axis and 0.5 otherwise. A point high in x only becomes (1, 0.5, 0.5), and one low in all
        // three is mid grey.
        const double cor[3] = {p->x > v->limites[1] / 2 ? 1.0 : 0.5, p->y > v->limites[3] / 2 ? 1.0 : 0.5,
                               p->z > v->limites[5] / 2 ? 1.0 : 0.5};
        c->GetPen()->SetColorF(cor[0], cor[1], cor[2]);
        c->GetPen()->SetOpacityF(1);
        c->GetBrush()->SetColorF(cor[0], cor[1], cor[2]);
        c->GetBrush()->SetOpacityF(1);
        const Tela t = tela(p->x, p->y, p->z);
        c->DrawEllipse(static_cast<float>(t.x), static_cast<float>(t.y), 1, 1);
    }
}

void Pintura::desenhos() {
    if (!v->cortes || !v->cortes->editorDesenhos) return;
    desenharDesenhos(v->cortes->editorDesenhos, c, 0, 0, 0, 0, 0, zoom, r, perfil, v->limites);
}

void Pintura::analise() {
    CBuildPST* dados = v->dados;
    CRelatorios* rel = v->relatorioAtual;
    if (!dados || dados->relatorios()->lista.isEmpty() || !rel || rel->detalhes.isEmpty()) return;
    const QList<Ponto*>& pontos = dados->pontos()->lista;
    for (const RelatorioDetalhe* item : rel->detalhes) {
        if (!item) continue;
        // A detail whose factor id resolves is handled as a factor; its point is tried only when
        // that lookup fails.
        if (const CPontoCalculado* f = definicaoFator(item->fator)) {
            fator(*f);
            continue;
        }
        const Ponto* p = buscarPorIdLista(pontos, item->ponto);
        if (!p) continue;
        const std::optional<Ponto3d> pos = posicao(item->ponto);
        if (!pos) continue;
        const Tela t = tela(*pos);
        corCaneta(c, p->cor.paraQColor());
        // With a transparent brush the point shows as an outline.
        c->GetBrush()->SetOpacityF(0);
        c->DrawEllipse(static_cast<float>(t.x), static_cast<float>(t.y), 1, 1);
        if (item->mostraNomePonto) texto(t.x + 5, t.y + 5, latin1(p->sigla, sizeof p->sigla));
    }
    fluxo();
    if (!em3d || rel->tipo != 0 || !perfil->fatoresNo3d) return;
    // The value list runs down from the top in steps of 15 pixels. The step is taken for details
    // without a factor too, which leaves a blank row: at a height of 600 the rows are at 580, 565,
    // 550 and so on.
    double y = altura - 20;
    for (const RelatorioDetalhe* item : rel->detalhes) {
        const CPontoCalculado* f = item ? definicaoFator(item->fator) : nullptr;
        if (f) {
            texto(80, y, latin1(f->nome, sizeof f->nome));
            texto(10, y, textoDecimal(v->calcularFatores(f), 2) + CPontoCalculado::unidade(f));
        }
        y -= 15;
    }
}

void Pintura::fator(const CPontoCalculado& f) {
    const int t = f.tipoCalculo;
    // Factors of another kind draw nothing, except the perpendicular to a plane, which still gets
    // its segment but no extensions.
    if (f.tipo != 1 && t != kRetaPerpendicularPlano) return;
    corCaneta(c, f.cor.paraQColor());
    // The thickness follows the zoom: 1.5 at zoom 2 is 3 pixels. Paint puts the old width back
    // after this section.
    c->GetPen()->SetWidth(static_cast<float>(f.espessura * zoom));
    // Angle factors: ponto1 is the vertex, ponto2 and ponto3 the ends of the arms. The angles are
    // taken between projected points, so the arc shows the angle as seen on screen, not the one in
    // space.
    if (t >= 32 && t <= 34) {
        const auto a = posicao(f.ponto1), b = posicao(f.ponto2), cc = posicao(f.ponto3);
        if (!a || !b || !cc) return;
        const Tela ta = tela(*a), tb = tela(*b), tc = tela(*cc);
        double a1 = 360 - anguloLinhaGrausQuadrante(ta.x, ta.y, tb.x, tb.y);
        double a2 = 360 - anguloLinhaGrausQuadrante(ta.x, ta.y, tc.x, tc.y);
        const double d = std::fabs(a2 - a1);
        // Types 33 and 34 shift both angles by the opening, to the arc beside the measured one.
        // From 30 and 70 degrees, type 33 gives 70 to 110 and type 34 gives -10 to 30.
        if (t == 33) a1 += d, a2 += d;
        if (t == 34) a1 -= d, a2 -= d;
        c->GetBrush()->SetOpacityF(0);
        fluxo();
        const float raio = static_cast<float>(25 * zoom);
        const auto arco = [&](double de, double ate) {
            c->DrawEllipticArc(static_cast<float>(ta.x), static_cast<float>(ta.y), raio, raio, static_cast<float>(de),
                               static_cast<float>(ate));
        };
        if (a2 >= a1) {
            // Type 32 with a2 not below a1 paints the outer side, split at zero: for 30 and 70
            // degrees the arcs are 0 to 30 and 70 to 359. With the two angles swapped, the single
            // arc from 30 to 70 is drawn.
            if (t == 32) {
                arco(0, a1);
                arco(a2, 359);
            } else {
                arco(a1, a2);
            }
        } else {
            arco(a2, a1);
        }
        return;
    }
    if (tipoPlano(t)) {
        if (!v->planoDoFator(f.id)) mensagemPlano();
        return;
    }
    if (t == kPontoAPlano || t == kRetaPerpendicularPlano) {
        const std::optional<CPlano3Pontos> plano = v->planoDoFator(f.fator1);
        const auto p = posicao(f.ponto1);
        if (!plano) {
            mensagemPlano();
            return;
        }
        if (!p) return;
        // The projection comes back as a raw pointer that this function must free, hence the
        // unique_ptr; the same holds for the point on the line further down.
        const std::unique_ptr<Ponto3d> q(plano->projetar(*p));
        segmentoFator(f, *p, *q);
        return;
    }
    if (t == kPontoAReta) {
        const CPontoCalculado* reta = definicaoFator(f.fator1);
        if (!reta) return;
        const auto p = posicao(f.ponto1), a = posicao(reta->ponto1), b = posicao(reta->ponto2);
        if (!p || !a || !b) return;
        const std::unique_ptr<Ponto3d> q(projetarPontoSegmento(a->x, a->y, a->z, b->x, b->y, b->z, p->x, p->y, p->z));
        segmentoFator(f, *p, *q);
        return;
    }
    // Such a line is skipped in the 3D view only; in the slice views it goes on to the plain
    // segment between its two points.
    if (t == kReta3d && em3d) return;
    if (f.tipo != 1) return;
    const auto p = posicao(f.ponto1), q = posicao(f.ponto2);
    if (p && q) segmentoFator(f, *p, *q);
}

void Pintura::segmentoFator(const CPontoCalculado& f, const Ponto3d& p, const Ponto3d& q) {
    linha(tela(p), tela(q));
    if (f.tipo != 1) return;
    Ponto3d d{p.x - q.x, p.y - q.y, p.z - q.z};
    const double maior = std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
    if (maior <= 0) return;
    // The direction from Q to P is divided by its largest component, not by its length, so a
    // parameter counts mm along the dominant axis. For (3, 4, 0) it becomes (0.75, 1, 0), and a
    // parametro1 of 10 moves the end by (7.5, 10, 0), which is 12.5 mm. Coincident points have no
    // direction and returned above, which also avoids a division by zero.
    d = {d.x / maior, d.y / maior, d.z / maior};
    if (f.parametro1 != 0)
        linha(tela(p), tela(p.x + f.parametro1 * d.x, p.y + f.parametro1 * d.y, p.z + f.parametro1 * d.z));
    // The sign is reversed here so that a positive value lengthens the segment beyond Q, just as
    // parametro1 does beyond P.
    if (f.parametro2 != 0)
        linha(tela(q), tela(q.x - f.parametro2 * d.x, q.y - f.parametro2 * d.y, q.z - f.parametro2 * d.z));
}

// Falls back to padrao when the setting is absent or does not parse as a number.
double numeroConfig(const char* chave, double padrao) {
    bool ok = false;
    const double n = configuracaoGlobal()->valor(QString::fromLatin1(chave)).toDouble(&ok);
    return ok ? n : padrao;
}

void Pintura::medidasCurvas() {
    CListaElementos* lista = v->elementos;
    if (!lista) return;
    for (int i = 0; i < lista->elementos.size(); ++i) {
        const CAtor* e = lista->elementos.at(i);
        if (!e || !e->tubo || e->status != 0) continue;
        // Only the colour bits of the stored value are used; the alpha is forced to opaque.
        const QColor cor = QColor::fromRgb(static_cast<QRgb>(e->cor) | 0xff000000u);
        c->GetPen()->SetColorF(cor.redF(), cor.greenF(), cor.blueF());
        c->GetPen()->SetOpacityF(e->opacidade);
        c->GetBrush()->SetColorF(cor.redF(), cor.greenF(), cor.blueF());
        c->GetBrush()->SetOpacityF(0);
        c->GetPen()->SetOpacityF(1);
        if (perfil->ocultarMedidasCurva || !e->curva || e->marcas.isEmpty()) continue;
        vtkTextProperty* tp = c->GetTextProp();
        const int fonteAnterior = tp->GetFontSize();
        tp->SetFontSize(static_cast<int>(numeroConfig("FonteEndo", 6)));
        const double marca = numeroConfig("DistanciaEndo", 35);
        const double comprimento = lista->comprimentoCurva(i);
        c->GetPen()->SetLineType(vtkPen::DASH_DOT_DOT_LINE);
        for (double distancia : e->marcas) {
            double w[3];
            // Marks are counted from the far end of the curve: on a length of 120, a mark at 30 is
            // looked up at 90.
            lista->pontoNaCurva(e, comprimento - distancia, w);
            const Tela t = tela(w[0], w[1], w[2]);
            linha(t.x, t.y, t.x + marca + 5, t.y);
            // Labels are relative to the first mark, which therefore reads 0: marks at 30 and 45
            // show 0 and 15.
            texto(t.x + marca + 8, t.y, comSeparadorDecimal(QString::number(distancia - e->marcas.first(), 'g', 6)));
        }
        // The ticks must be drawn while the dashed pattern is set. The pattern and the font size
        // are then put back, because the text property is shared with the sections that follow.
        fluxo();
        c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
        tp->SetFontSize(fonteAnterior);
    }
}

bool Pintura::contornoRecorte() {
    CVolume3d* v3 = v->volume3d;
    if (!em3d || !v3 || !v3->modoRecorte) return true;
    vtkPoints* pts = v3->contorno;
    if (!pts || pts->GetNumberOfPoints() == 0) return false;
    c->GetPen()->SetOpacityF(1);
    c->GetPen()->SetColorF(1, 1, 1);
    c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
    c->GetTextProp()->SetColor(1, 1, 1);
    c->GetTextProp()->SetShadow(1);
    std::vector<Tela> t(static_cast<std::size_t>(pts->GetNumberOfPoints()));
    for (vtkIdType i = 0; i < pts->GetNumberOfPoints(); ++i) {
        double p[3];
        pts->GetPoint(i, p);
        t[static_cast<std::size_t>(i)] = tela(p[0], p[1], p[2]);
    }
    // The contour stays open: n points give n - 1 lines, and a single point shows only its dot.
    for (std::size_t i = 1; i < t.size(); ++i) linha(t[i - 1], t[i]);
    fluxo();
    for (const Tela& p : t) c->DrawEllipse(static_cast<float>(p.x), static_cast<float>(p.y), 2, 2);
    return true;
}

void Pintura::volumeMedido() {
    if (!v->volume3d || v->volume3d->volumeVias <= 0) return;
    texto(20, 20,
          QStringLiteral("      Massa do volume : %0 mm³")
              .replace(QLatin1String("%0"), comSeparadorDecimal(QString::number(v->volume3d->volumeVias, 'g', 6))));
}

void Pintura::textoZoom() {
    if (!em3d || perfil->modoLeitura != 2) return;
    texto(40, altura - 20,
          QStringLiteral("      Zoom : %0 ")
              .replace(QLatin1String("%0"), comSeparadorDecimal(QString::number(zoom, 'g', 6))));
}

void Pintura::referenciasCortes() {
    if (!em3d || !configuracaoGlobal()->referenciaCortes || !v->cortes) return;
    for (CCorte2d* corte : v->cortes->cortesLista) {
        if (!corte || !corte->desenhos || corte->idVista < 1 || corte->idVista > 3) continue;
        const int lado = corte->idVista;
        // View 1 is blue, view 2 green and view 3 red. Other views were skipped above, and so were
        // views without an overlay, whose points are read next.
        const double cor[3] = {lado == 2 ? 0.0 : lado == 1 ? 0.0 : 1.0, lado == 2 ? 1.0 : 0.0, lado == 1 ? 1.0 : 0.0};
        c->GetPen()->SetColorF(cor[0], cor[1], cor[2]);
        c->GetPen()->SetOpacityF(0.5);
        c->GetBrush()->SetColorF(cor[0], cor[1], cor[2]);
        c->GetBrush()->SetOpacityF(0.5);
        const CQUZDesenhos* d = corte->desenhos;
        const Tela meio = tela(d->pontoCruzamento[0], d->pontoCruzamento[1], d->pontoCruzamento[2]);
        // Each guide is an arm from its reference point to the crossing point, so the pair meets
        // there even when the planes are turned.
        linha(tela(d->pontoHorizontal[0], d->pontoHorizontal[1], d->pontoHorizontal[2]), meio);
        linha(tela(d->pontoVertical[0], d->pontoVertical[1], d->pontoVertical[2]), meio);
    }
    fluxo();
}

void Pintura::grade() {
    if (!em3d || !perfil->grades || perfil->capturando) return;
    c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
    c->GetPen()->SetWidth(1);
    if (!v->angulacaoMPR) {
        if (!v->cortes || altura <= 0) return;
        const Ponto3d x = v->cortes->centroCortes();
        const Tela centro = tela(x.x - v->limites[1] / 2, x.y - v->limites[3] / 2, x.z - v->limites[5] / 2);
        vtkCamera* cam = r->GetActiveCamera();
        // Half the visible height in world units: the camera's scale in parallel projection,
        // otherwise the half-height at the focal distance.
        const double s = cam->GetParallelProjection()
                             ? cam->GetParallelScale()
                             : cam->GetDistance() * std::tan(vtkMath::RadiansFromDegrees(cam->GetViewAngle()) / 2);
        // With a half-height of 100 and a window 500 pixels high, one pixel is 0.4 mm and
        // neighbouring grid lines are 2.5 pixels apart.
        const double mmPorPixel = 2 * s / altura;
        if (mmPorPixel <= 0) return;
        c->GetPen()->SetColorF(0.5, 0.5, 0.5);
        // Covers -200 to 399 mm around the centre. Every tenth line is opaque, and as 200 is a
        // multiple of ten the line through the centre is one of them.
        for (int i = 0; i < 600; ++i) {
            c->GetPen()->SetOpacityF(i % 10 == 0 ? 1.0 : 0.5);
            const double px = (i - 200) / mmPorPixel;
            linha(centro.x + px, 0, centro.x + px, altura);
            linha(0, centro.y - px, largura, centro.y - px);
        }
    } else if (v->modoAngulacao != 2) {
        c->GetPen()->SetColorF(1, 1, 1);
        c->GetPen()->SetOpacityF(1);
        // With angled planes the grid is a fixed 50-pixel raster that does not follow the zoom, so
        // it cannot be read as a scale. Angulation mode 2 gets no grid.
        for (int x = 0; x < largura; x += 50) linha(x, 0, x, altura);
        for (int y = 0; y < altura; y += 50) linha(0, y, largura, y);
    }
    fluxo();
}

void Pintura::borda() {
    if (!em3d || !perfil->borda) return;
    c->GetPen()->SetColorF(1, 1, 1);
    c->GetPen()->SetOpacityF(1);
    c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
    // The brush must be transparent here, or the rectangle would cover the image.
    c->GetBrush()->SetOpacityF(0);
    c->DrawRect(1, 1, static_cast<float>(largura - 2), static_cast<float>(altura - 2));
}

}  // namespace

FazDesenho::FazDesenho() : volume(static_cast<CVolumeCTR*>(configuracaoGlobal()->volumeAtual)) {}

FazDesenho::~FazDesenho() = default;

bool FazDesenho::Paint(vtkContext2D* contexto) {
    // The study current at construction may have been null, so the global one is looked up again
    // at each paint when none was kept.
    CVolumeCTR* v = volume ? volume : static_cast<CVolumeCTR*>(configuracaoGlobal()->volumeAtual);
    if (!v || !contexto || !renderizador || !v->perfilDisplay) return true;
    const PerfilDisplay* perfil = v->perfilDisplay;
    vtkCamera* camera = renderizador->GetActiveCamera();
    // The zoom divides by the parallel scale, so a zero scale ends the paint before that.
    if (!camera || camera->GetParallelScale() == 0 || perfil->suspenderDesenhos) return true;
    const bool em3d = v->volume3d && v->volume3d->renderizador.GetPointer() == renderizador;
    // Zoom is 100 over the parallel scale: a scale of 50 gives 2. It is used with a perspective
    // camera too.
    Pintura p(contexto, renderizador, v, perfil, 100.0 / camera->GetParallelScale(), em3d);
    vtkPen* caneta = contexto->GetPen();
    const float largura = caneta->GetWidth();
    p.caixaVolume();
    p.pontosMarcados();
    p.desenhos();
    // The width is restored between sections because factors set their own thickness, and the
    // curve marks would otherwise inherit the last one.
    caneta->SetWidth(largura);
    p.analise();
    caneta->SetWidth(largura);
    p.medidasCurvas();
    if (!p.contornoRecorte()) return true;
    p.volumeMedido();
    p.textoZoom();
    p.referenciasCortes();
    p.grade();
    p.borda();
    caneta->SetWidth(largura);
    return true;
}
