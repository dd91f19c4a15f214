/*
 * Paints a drawing editor's lines, measurements, arrows, pins, pictures, texts and dots over a
 * slice or 3D view through a VTK 2D context. desenharDesenhos walks the editor's list, converts
 * stored points to screen points and hands them to the helpers. While it runs, g_lote points at
 * its local batch, so linha and texto queue their work, and the batch is emptied after the loop;
 * outside a paint the same helpers draw at once. The context's text property is shared by them
 * all, so it has to be styled before a text is measured or queued. g_lote and the static caches
 * have no locking, so paints must not run in parallel.
 */
#include "drawings/PintorDesenhos.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Geometria.h"
#include "app/Lados.h"
#include "app/PerfilDisplay.h"
#include "drawings/CEditorDesenhos.h"
#include "drawings/LinhasEmLote.h"
#include "platform/NomesSeguros.h"
#include "stores/CDesenho.h"
#include "stores/TiposDesenho.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QFile>
#include <QHash>
#include <QImage>

#include <vtkBrush.h>
#include <vtkContext2D.h>
#include <vtkContextDevice2D.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPen.h>
#include <vtkRect.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkStdString.h>
#include <vtkTextProperty.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// False for NaN or infinity in either coordinate, which lets desenharSeta drop a point that could
// not be projected.
bool finito(PontoTela p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

/// Lines and texts of one paint, drawn together at its end: the lines in
/// one call per line width and kind, the texts after them, in painting
/// order. Pictures, boxes and dots are drawn at once, below them.
class Lote {
public:
    // Only queues the segment; nothing reaches the screen before descarregar.
    void linha(vtkContext2D* c, PontoTela a, PontoTela b) { linhas.adicionar(c, a.x, a.y, b.x, b.y); }
    // Takes a copy of the text property as it stands now. The painter goes on restyling the one
    // shared property for later drawings, so without the copy the queued texts would all come out
    // in the last style. The text is escaped here, so descarregar must not escape it again.
    void texto(vtkContext2D* c, double x, double y, const QString& t) {
        vtkTextProperty* p = c->GetTextProp();
        Texto e;
        e.x = static_cast<float>(x);
        e.y = static_cast<float>(y);
        e.s = textoSimples(t).toStdString();
        e.propriedade = vtkSmartPointer<vtkTextProperty>::New();
        e.propriedade->ShallowCopy(p);
        textos.push_back(std::move(e));
    }
    // Lines go first so that labels end up above them. The texts keep their queueing order, which
    // textoComHalo needs to have its dark copies under the coloured one.
    void descarregar(vtkContext2D* c) {
        linhas.desenhar(c);
        vtkTextProperty* tp = c->GetTextProp();
        vtkNew<vtkTextProperty> guardada;
        guardada->ShallowCopy(tp);
        for (const Texto& e : textos) {
            tp->ShallowCopy(e.propriedade);
            c->DrawString(e.x, e.y, vtkStdString(e.s));
        }
        // The loop overwrote the context's own property with each text's style; this puts back
        // what the caller had.
        tp->ShallowCopy(guardada);
        textos.clear();
    }

private:
    struct Texto {
        float x, y;
        std::string s;
        vtkSmartPointer<vtkTextProperty> propriedade;
    };
    LinhasEmLote linhas;
    std::vector<Texto> textos;
};

/// The context's bounds of a text in the current text property, kept per
/// text and font: measuring a text costs as much as drawing it.
void limitesTexto(vtkContext2D* c, const QString& t, float limites[4]) {
    // Lives as long as the process. The text is the last part of the key and the parts before it
    // are numbers, so a "|" inside a text cannot make two keys collide. Colour is left out because
    // it does not change the size.
    static QHash<QString, std::array<float, 4>> cache;
    vtkTextProperty* p = c->GetTextProp();
    const QString chave = QStringLiteral("%1|%2|%3|%4|%5|%6")
                              .arg(p->GetFontSize())
                              .arg(p->GetFontFamily())
                              .arg(p->GetBold())
                              .arg(p->GetItalic())
                              .arg(p->GetShadow())
                              .arg(t);
    auto it = cache.constFind(chave);
    if (it == cache.constEnd()) {
        std::array<float, 4> l{0, 0, 0, 0};
        c->ComputeStringBounds(vtkStdString(textoSimples(t).toStdString()), l.data());
        // The whole cache is emptied once it has passed 4096 entries, rather than single entries
        // being evicted. This has to come before the insert, as clearing afterwards would leave
        // `it` dangling.
        if (cache.size() > 4096) cache.clear();
        it = cache.insert(chave, l);
    }
    std::copy(it->begin(), it->end(), limites);
}

/// The paint in progress; null outside desenharDesenhos (the parts then
/// draw at once).
Lote* g_lote = nullptr;

// Lote::texto does its own escaping, so only the direct branch calls textoSimples.
void texto(vtkContext2D* c, double x, double y, const QString& t) {
    if (g_lote)
        g_lote->texto(c, x, y, t);
    else
        c->DrawString(static_cast<float>(x), static_cast<float>(y), vtkStdString(textoSimples(t).toStdString()));
}

/// A measurement's label over the image: a dark halo (the text drawn dark a
/// pixel or so to each side, under it) keeps it readable over bone and
/// teeth as over air.
void textoComHalo(vtkContext2D* c, double x, double y, const QString& t) {
    // The halo offset grows with the font: size 28 gives 2 pixels, and sizes up to 14 give 1.
    // Colour and opacity are put back before the last call because that text is queued with the
    // property as it is then, and because EstadoTexto does not hold the opacity.
    vtkTextProperty* p = c->GetTextProp();
    double cor[3];
    p->GetColor(cor);
    const double opacidade = p->GetOpacity();
    const double d = std::max(1.0, p->GetFontSize() / 14.0);
    p->SetColor(0, 0, 0);
    p->SetOpacity(0.8 * opacidade);
    const double desvios[4][2] = {{-d, -d}, {d, -d}, {-d, d}, {d, d}};
    for (const auto& o : desvios) texto(c, x + o[0], y + o[1], t);
    p->SetColor(cor);
    p->SetOpacity(opacidade);
    texto(c, x, y, t);
}

void linha(vtkContext2D* c, PontoTela a, PontoTela b) {
    if (g_lote)
        g_lote->linha(c, a, b);
    else
        c->DrawLine(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x), static_cast<float>(b.y));
}

// Snapshot of the text property, taken on construction. desenharDesenhos takes it before its first
// change and restores it as its last step, so the caller's font, alignment and colour survive a
// paint.
struct EstadoTexto {
    int tamanho, familia, negrito, italico, sombra, horizontal, vertical;
    double cor[3];
    explicit EstadoTexto(vtkTextProperty* p)
        : tamanho(p->GetFontSize()),
          familia(p->GetFontFamily()),
          negrito(p->GetBold()),
          italico(p->GetItalic()),
          sombra(p->GetShadow()),
          horizontal(p->GetJustification()),
          vertical(p->GetVerticalJustification()) {
        p->GetColor(cor);
    }
    void restaurar(vtkTextProperty* p) const {
        p->SetFontSize(tamanho);
        p->SetFontFamily(familia);
        p->SetBold(negrito);
        p->SetItalic(italico);
        p->SetShadow(sombra);
        p->SetJustification(horizontal);
        p->SetVerticalJustification(vertical);
        p->SetColor(cor);
    }
};

// The known pen state at the start and the end of a paint: opaque, solid, one pixel, green.
void penPadrao(vtkContext2D* c) {
    c->GetPen()->SetOpacityF(1.0);
    c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
    c->GetPen()->SetWidth(1.0f);
    c->GetPen()->SetColorF(0, 1, 0);
}

// Sizes below 1 are raised to 1. Colour is left to the caller, and with `centrado` false the
// justification stays as the property had it.
void estiloTexto(vtkTextProperty* p, int tamanho, const CDesenho& d, bool centrado) {
    p->SetFontSize(std::max(tamanho, 1));
    p->SetBold(d.negrito);
    p->SetItalic(d.italico);
    p->SetShadow(d.sombra);
    p->SetFontFamily(familiaFonteVtk(d.fonte));
    if (centrado) {
        p->SetJustificationToCentered();
        p->SetVerticalJustificationToCentered();
    }
}

// Six significant digits: 123.456789 becomes "123.457", and 1234567 becomes "1.23457e+06".
QString numeroG(double v) {
    return QString::number(v, 'g', 6);
}

}  // namespace

// "R$ 5" becomes "R\$ 5". A second pass would add another backslash, so a text is escaped once,
// just before it goes to VTK.
QString textoSimples(QString t) {
    // The text renderer takes a "$...$" pair as math markup; escaped dollars
    // are shown as they are.
    t.replace(QLatin1Char('$'), QLatin1String("\\$"));
    return t;
}

// Matches by substring on the normalised, lower-cased name, so "times new roman" gives Times. A
// name that matches nothing falls back to Arial.
int familiaFonteVtk(const QString& fonte) {
    const QString f = normalizarFonte(fonte).toLower();
    if (f.contains(QLatin1String("courier"))) return VTK_COURIER;
    for (const char* t : {"times", "georgia", "cambria", "garamond"})
        if (f.contains(QLatin1String(t))) return VTK_TIMES;
    return VTK_ARIAL;
}

// Liang-Barsky clipping: t runs from 0 at the first end to 1 at the second, and each rectangle
// side narrows the range [t0, t1] that lies inside. For (0,0)-(10,0) against x 4 to 6, y -1 to 1
// with no margin, the left side raises t0 to 0.4 and the right side lowers t1 to 0.6, so they
// cross. Corners may come in any order; touching a side, or lying wholly inside, counts as
// crossing.
bool segmentoCruzaRetangulo(double x1, double y1, double x2, double y2, double rx1, double ry1, double rx2, double ry2,
                            double margem) {
    const double xmin = std::min(rx1, rx2) - margem, xmax = std::max(rx1, rx2) + margem;
    const double ymin = std::min(ry1, ry2) - margem, ymax = std::max(ry1, ry2) + margem;
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - xmin, xmax - x1, y1 - ymin, ymax - y1};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this side, so dividing would be meaningless: the segment is either outside
        // it for its whole length or not limited by it. A segment of zero length thus becomes a
        // test of one point.
        if (std::fabs(p[i]) <= 1e-9) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
    }
    return t0 <= t1;
}

// Places an arrow's text behind its tail `a`, pointing away from the head `b`, and moves the start
// of the shaft a little forward. The text property must already carry the final style, because the
// text is measured with it. If nothing can be placed (no context, blank text, sizes not positive,
// arrow too short) `posicionado` stays false and both points stay at `a`.
RotuloSeta posicionarRotuloSeta(vtkContext2D* contexto, PontoTela a, PontoTela b, const QString& t, double f,
                                double m) {
    RotuloSeta r;
    r.inicio[0] = a.x;
    r.inicio[1] = a.y;
    r.centro[0] = a.x;
    r.centro[1] = a.y;
    const QString limpo = t.trimmed();
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (!contexto || f <= 0 || m <= 0 || limpo.isEmpty() || len <= 1e-4) return r;
    const double e = f * m;
    // Estimate used when the measured bounds are not usable: with e = 15, four characters give 36
    // by 15.
    double largura = e * 0.6 * t.size(), altura = e;
    float limites[4] = {0, 0, 0, 0};
    limitesTexto(contexto, t, limites);
    if (std::isfinite(limites[2]) && std::isfinite(limites[3]) && limites[2] > 0 && limites[3] > 0) {
        largura = limites[2];
        altura = limites[3];
    }
    const double wd = std::max(largura, 1.0);
    // Gap between tail and shaft: 18 % of the text size and at least 2 pixels, but capped so that
    // 2.5 pixels of arrow remain. With e = 20 it is 3.6; on an arrow 4 pixels long it drops to
    // 1.5.
    const double folga = std::min(std::max(e * 0.18, 2.0), std::max(len - 2.5, 0.0));
    const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    const PontoTela s{a.x + folga * ux, a.y + folga * uy};
    const double ma = std::max(e * 0.06, 1.0), mb = std::max(e * 0.04, 1.0);
    const double ht = std::max(altura, 1.0);
    // Half of the text box as seen along the arrow, plus a margin. A horizontal arrow counts half
    // the width and a vertical one half the height, so the box clears the tail at any slope.
    const double ao = (std::fabs(uy) * ht + std::fabs(ux) * wd) * 0.5 + ma;
    const double lado = ht * 0.5 + mb;
    // Of the two perpendiculars, takes the one whose y is not negative, so the text sits on the
    // upper side whether the arrow points left or right.
    const double nx = ux < 0 ? uy : -uy, ny = ux < 0 ? -ux : ux;
    double cx = s.x - ao * ux + lado * nx, cy = s.y - ao * uy + lado * ny;
    const double lsb = std::hypot(b.x - s.x, b.y - s.y);
    if (lsb > 1e-4) {
        const double passo = std::max(e * 0.15, 2.0);
        const double hw = std::max(wd * 0.5, 0.5), hh = std::max(ht * 0.5, 0.5);
        const double vx = (b.x - s.x) / lsb, vy = (b.y - s.y) / lsb;
        // Slides the box backwards along the arrow until the shaft clears it by 2 pixels. The
        // limit of 64 steps ensures that the loop ends: with e = 20 a step is 3 pixels, so the
        // text moves 192 at most.
        for (int i = 0; i < 64 && segmentoCruzaRetangulo(s.x, s.y, b.x, b.y, cx - hw, cy - hh, cx + hw, cy + hh, 2);
             ++i) {
            cx -= passo * vx;
            cy -= passo * vy;
        }
    }
    r.posicionado = true;
    r.inicio[0] = s.x;
    r.inicio[1] = s.y;
    r.centro[0] = cx;
    r.centro[1] = cy;
    return r;
}

// Draws the shaft from `p` to the tip `q` and an open head of two strokes starting at the tip.
// Points that are not finite and arrows of almost no length are skipped, which also keeps the
// division by `len` valid.
void desenharSeta(vtkContext2D* c, PontoTela p, PontoTela q, double r, double g, double b, double t) {
    if (!finito(p) || !finito(q)) return;
    const double len = std::hypot(q.x - p.x, q.y - p.y);
    if (len <= 1e-4 || 0.8 * len <= 0) return;
    if (t <= 0) t = 0.001;
    // Softens the thickness: 1 becomes a pen of 0.9 and 3 becomes 1.8.
    const double w = (t - 1) * 0.45 + 0.9;
    c->GetPen()->SetWidth(static_cast<float>(w));
    c->GetPen()->SetColorF(r, g, b);
    // The head is 5 % of the length or three pen widths, whichever is larger, and never over 80 %
    // of the arrow. At thickness 1 a length of 100 gives a head of 5, and a length of 20 gives
    // 2.7.
    const double hl = std::max(std::min(0.05 * len, 0.8 * len), std::min(0.8 * len, 3 * w));
    const double hwid = 1.8 * w;
    const double ux = (q.x - p.x) / len, uy = (q.y - p.y) / len;
    const PontoTela base{q.x - hl * ux, q.y - hl * uy};
    linha(c, p, q);
    linha(c, q, {base.x - hwid * uy, base.y + hwid * ux});
    linha(c, q, {base.x + hwid * uy, base.y - hwid * ux});
}

// Draws a four-sided outline: the line a-b, its copy shifted sideways by twice Haste times the
// scale, and the two sides joining them. Haste 5 at scale 1.5 shifts by 15 pixels; 1.57 is the
// quarter turn in radians.
void desenharPino(vtkContext2D* c, const CDesenho& d, double escala, PontoTela a, PontoTela b) {
    Ponto3d cor{1, 1, 1};
    // A stored colour of 0 counts as unset and leaves the white above.
    if (d.cor != 0) corRgbParaPonto(d.cor, &cor);
    c->GetPen()->SetColorF(cor.x, cor.y, cor.z);
    c->GetPen()->SetWidth(1.5f);
    const double phi = anguloLinhaRadianos(a.x, a.y, b.x, b.y) + 1.57;
    const double sigma = a.x > b.x ? -1 : 1;
    const double vx = sigma * d.Haste * 2 * escala * std::cos(phi), vy = sigma * d.Haste * 2 * escala * std::sin(phi);
    linha(c, b, {b.x + vx, b.y + vy});
    linha(c, a, {a.x + vx, a.y + vy});
    linha(c, b, a);
    linha(c, {b.x + vx, b.y + vy}, {a.x + vx, a.y + vy});
}

// Loads a picture once per path and keeps it for the life of the process. A failed load is stored
// as null too, so a missing file is not tried again at each paint, and a file replaced on disk
// later is not noticed. The cache owns the image; the caller must not delete it.
vtkImageData* imagemCacheada(const QString& caminho) {
    static QHash<QString, vtkSmartPointer<vtkImageData>> cache;
    auto it = cache.constFind(caminho);
    if (it != cache.constEnd()) return it.value();
    vtkSmartPointer<vtkImageData> vtk;
    QImage im;
    if (!caminho.isEmpty() && im.load(caminho)) {
        // Fixes the byte order to R, G, B, A, matching the four unsigned char components allocated
        // below. At four bytes per pixel the rows have no padding, so a row is exactly width * 4
        // bytes.
        const QImage rgba = im.convertToFormat(QImage::Format_RGBA8888);
        vtk = vtkSmartPointer<vtkImageData>::New();
        vtk->SetDimensions(rgba.width(), rgba.height(), 1);
        vtk->AllocateScalars(VTK_UNSIGNED_CHAR, 4);
        auto* destino = static_cast<unsigned char*>(vtk->GetScalarPointer());
        const int h = rgba.height(), linhaBytes = rgba.width() * 4;
        for (int i = 0; i < h; ++i)
            std::memcpy(destino + static_cast<long>(i) * linhaBytes, rgba.constScanLine(h - 1 - i), linhaBytes);
    }
    cache.insert(caminho, vtk);
    return vtk;
}

// Turns a drawing's tag into a picture path: " molar " gives "molar.png" in `pasta`. The tag is
// drawing data, so the name is checked before joining and the joined path is checked against the
// folder. A refusal at any step returns an empty string, and desenharDesenhos then paints the
// drawing's text instead.
QString caminhoCarimboDesenho(const QString& pasta, const QString& tag) {
    const QString t = tag.trimmed();
    if (pasta.isEmpty() || t.isEmpty()) return {};
    const QString nome = t + QStringLiteral(".png");
    namespace p = ozra::plataforma;
    if (!p::ehNomeArquivoSeguro(nome)) return {};
    const QString caminho = p::juntarSeguro(pasta, nome);
    if (caminho.isEmpty() || !p::caminhoDentroDe(pasta, caminho)) return {};
    return caminho;
}

// `dx`, `dy` and `dz` are added to stored coordinates before projection. `perfil` may be null,
// which means no capture is running, and a null `referencia` turns off the pins carried over from
// the slices at the end of the loop.
void desenharDesenhos(CEditorDesenhos* editor, vtkContext2D* c, double dx, double dy, double dz, double corte, int lado,
                      double escala, vtkRenderer* renderer, const PerfilDisplay* perfil, const double* referencia) {
    if (!editor || !c || !renderer) return;
    vtkTextProperty* tp = c->GetTextProp();
    const EstadoTexto guardado(tp);
    penPadrao(c);
    // Screen y grows upwards here; the text dump subtracts it from this height to count from the
    // top.
    const int altura = renderer->GetSize()[1];
    const bool fatia = ladoCortePrincipal(lado);
    // Text factor for slice views, held within 0.85 and 1.6: a scale of 0.5 gives 0.85 and a scale
    // of 2 gives 1.6.
    const double s = std::min(std::max(escala, 0.85), 1.6);
    const bool capturando = perfil && perfil->capturando;
    const double ampliacao = perfil ? perfil->fatorCaptura : 2;
    // In this mode lines, measurements, arrows and their texts are written to a file as "DX="
    // records and not painted. Pins, pictures and dots are still painted.
    const bool separado = capturando && perfil->salvarAnotacaoSep;
    const double fonteConfig = configuracaoGlobal()->fontMedida;
    QString despejo;
    Lote lote;
    // Points at a local object, so it has to be reset before this function ends; a return added
    // inside the loop would leave it dangling.
    g_lote = &lote;
    const ConversorTela conversor(renderer);
    auto tela = [&](double x, double y, double z) { return conversor(dx + x, dy + y, dz + z); };

    CVolumeCTR* estudo = editor->volume;
    // Null when the study has no 3D view; `renderer` is not null at this point, so `vista3d` is
    // then false.
    vtkRenderer* r3 = estudo && estudo->volume3d ? estudo->volume3d->renderizador.Get() : nullptr;
    const bool vista3d = renderer == r3;
    const int largura = renderer->GetSize()[0];
    // A curve being edited shows its own points, not the selection handles.
    const bool editandoCurva = (lado == kLadoPan || lado == kLadoCortes) && estudo &&
                               ((estudo->panControle && estudo->panControle->tipoDesenho == 12) ||
                                (estudo->cortes && estudo->cortes->ferramentaAtual() == kFerramentaCurva));
    for (CDesenho* pd : editor->desenhos) {
        const CDesenho& d = *pd;
        // The 3D view takes only its own drawings of the current phase. A slice view asks for a
        // visible group, a drawing lying on this cut and a visible phase.
        const bool pintar =
            vista3d ? d.lado == kLado3d && d.Fase == editor->idFaseAtual()
                    : editor->grupoVisivel(d) && CEditorDesenhos::estaNoCorte(d, lado, corte) && editor->faseVisivel(d);
        if (pintar) {
            PontoTela a = tela(d.x, d.y, d.z);
            const PontoTela b = tela(d.x2, d.y2, d.z2);
            if (vista3d && d.tipo == kDesenhoSeta && d.lado == kLado3d) {
                // The tail is pinned to the window border at the head's height.
                a.y = b.y;
                // In a window 800 wide, a head at x = 500 puts the tail at 770 and a head at 300
                // puts it at 20.
                a.x = b.x > largura / 2 ? largura - 30 : 20;
            }
            // Red squares at the four corners of the box spanned by both points mark the selected
            // drawing; they are kept out of captures.
            if (&d == editor->desenhoAtual && !capturando && d.tipo != kDesenhoMedida && d.tipo != kDesenhoSeta &&
                d.tipo != kDesenhoTexto && d.tipo != kDesenhoReferencia &&
                !(editandoCurva && d.tipo == kDesenhoBezier)) {
                c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
                c->GetPen()->SetColor(1, 0, 0);
                c->GetBrush()->SetColor(1, 0, 0);
                for (const PontoTela& p : {a, b, PontoTela{a.x, b.y}, PontoTela{b.x, a.y}})
                    c->DrawRect(static_cast<float>(p.x + 1), static_cast<float>(p.y + 1), 4, 4);
            }
            Ponto3d cor{1, 1, 1};
            if (d.cor != 0) corRgbParaPonto(d.cor, &cor);
            const QString textoLimpo = d.texto.trimmed();
            RotuloSeta rotulo;
            bool rotuloNoTerceiro = false;
            PontoTela centroRotulo = a;
            // Settled before the arrow is drawn, because a placed label also moves the start of
            // the shaft. On a slice a third point set by the user wins over the computed place.
            if (d.tipo == kDesenhoSeta && !textoLimpo.isEmpty()) {
                if (fatia && terceiroPontoDefinido(d)) {
                    rotuloNoTerceiro = true;
                    centroRotulo = tela(d.lnkX, d.lnkY, d.lnkZ);
                } else {
                    // This factor and the size below must match those used where the text is
                    // painted further down, otherwise the place is computed for a text of another
                    // size. A capture factor of 3 gives 2.
                    const double m = capturando ? ampliacao / 1.5 : (fatia ? s : 1.5);
                    const double o = d.tamanhoFonte > 0 ? d.tamanhoFonte : fonteConfig;
                    estiloTexto(tp, static_cast<int>(m * o), d, true);
                    rotulo = posicionarRotuloSeta(c, a, b, d.texto, o, m);
                    if (rotulo.posicionado) centroRotulo = {rotulo.centro[0], rotulo.centro[1]};
                }
            }
            if (d.tipo == kDesenhoLinha || d.tipo == kDesenhoMedida || d.tipo == kDesenhoSeta) {
                if (separado) {
                    despejo +=
                        QStringLiteral("DX= %0, %1, %2, %3, %4, %5, %6 , %7, %8\n")
                            .arg(d.tipo)
                            .arg(numeroG(a.x + 1), numeroG(altura - a.y + 1), numeroG(b.x + 1),
                                 numeroG(altura - b.y + 1), numeroG(cor.x), numeroG(cor.y), numeroG(cor.z), d.texto);
                } else {
                    double t = std::max(d.espessura, 1);
                    if (d.tipo == kDesenhoSeta) {
                        // On screen the arrow follows the zoom within limits: a scale of 3 would
                        // double it but is cut to 1.35, so a thickness of 2 becomes 2.7.
                        if (fatia && !capturando) t *= std::min(std::max(escala / 1.5, 0.75), 1.35);
                        const PontoTela inicio = rotulo.posicionado ? PontoTela{rotulo.inicio[0], rotulo.inicio[1]} : a;
                        desenharSeta(c, inicio, b, cor.x, cor.y, cor.z, t);
                    } else {
                        c->GetPen()->SetWidth(static_cast<float>(t));
                        // A black line on the true points and the coloured one shifted by a pixel
                        // give the line a dark edge against bright images.
                        c->GetPen()->SetColorF(0, 0, 0);
                        linha(c, a, b);
                        c->GetPen()->SetColorF(cor.x, cor.y, cor.z);
                        linha(c, {a.x + 1, a.y + 1}, {b.x + 1, b.y + 1});
                    }
                    if (d.tipo == kDesenhoMedida) {
                        // Half length of the end strokes per unit of Haste: on screen a Haste of 4
                        // reaches 6 pixels to each side of the line, at both ends.
                        const double n = capturando ? escala : 1.5;
                        const double phi = anguloLinhaRadianos(a.x, a.y, b.x, b.y);
                        const double sg = a.x > b.x ? -1 : 1;
                        const PontoTela u1{sg * n * d.Haste * std::cos(phi + 1.57),
                                           sg * n * d.Haste * std::sin(phi + 1.57)};
                        const PontoTela u2{sg * n * d.Haste * std::cos(phi - 1.57),
                                           sg * n * d.Haste * std::sin(phi - 1.57)};
                        for (const PontoTela& p : {b, a}) {
                            linha(c, p, {p.x + u1.x, p.y + u1.y});
                            linha(c, p, {p.x + u2.x, p.y + u2.y});
                        }
                        tp->SetColor(cor.x, cor.y, cor.z);
                        tp->SetFontSize(static_cast<int>(std::lround(tamanhoRotuloMedida(d.tamanhoFonte, escala))));
                        // The anchor is the lower left corner of the value, and the positions
                        // computed below count on that.
                        tp->SetJustificationToLeft();
                        tp->SetVerticalJustificationToBottom();
                        // The hit test takes a third point with any coordinate
                        // other than 0 (negative ones included) as set: the
                        // painter puts the value where the hit test looks.
                        if (terceiroPontoDefinido(d)) {
                            // A degree sign in the suffix is what tells an angle from a distance
                            // here.
                            const bool graus = d.Sufixo.contains(QChar(0x00B0));
                            PontoTela t3 = tela(d.lnkX, d.lnkY, d.lnkZ);
                            // For an angle this line is its second arm and stays solid; for a
                            // distance it is a dashed leader to the value. It is drawn before the
                            // shift below so that it ends on the real third point.
                            if (d.lincar) {
                                if (!graus) c->GetPen()->SetLineType(vtkPen::DASH_LINE);
                                linha(c, b, t3);
                                c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
                            }
                            if (lado == kLadoCortes) {
                                // Moves the value left and down from its point: a label size of 20
                                // shifts it by 18 and 12 pixels.
                                t3.x -= tamanhoRotuloMedida(d.tamanhoFonte, escala) * 0.9;
                                t3.y -= tamanhoRotuloMedida(d.tamanhoFonte, escala) * 0.6;
                            }
                            if (graus) {
                                const double v = 180 - anguloEntreVetores(d.x2, d.y2, d.z2, d.x, d.y, d.z, d.lnkX,
                                                                          d.lnkY, d.lnkZ, d.x2, d.y2, d.z2);
                                // Projected again because `t3` may have been shifted for the
                                // label, which would tilt the start of the arc.
                                const PontoTela tb = tela(d.lnkX, d.lnkY, d.lnkZ);
                                const double inicio = 360 - anguloLinhaGrausQuadrante(b.x, b.y, tb.x, tb.y);
                                // With a transparent brush only the outline of the arc shows. The
                                // brush is shared with the handles and dots, so its opacity is put
                                // back afterwards.
                                c->GetBrush()->SetOpacityF(0);
                                // Skips the arc when the angle is zero, negative or not a number.
                                // Its radius follows the scale: 12 pixels at 1.5.
                                if (inicio + v > inicio)
                                    c->DrawArc(static_cast<float>(b.x), static_cast<float>(b.y),
                                               static_cast<float>(8 * escala), static_cast<float>(inicio),
                                               static_cast<float>(inicio + v));
                                c->GetBrush()->SetOpacityF(1);
                            }
                            textoComHalo(c, t3.x, t3.y, textoMedida(d, true));
                        } else {
                            const PontoTela t3 = posicaoTextoMedida(a, b, d.tamanhoFonte, escala, lado);
                            textoComHalo(c, t3.x, t3.y, textoMedida(d, false));
                        }
                    }
                }
            }
            if (d.tipo == kDesenhoPino) desenharPino(c, d, escala, a, b);
            if (d.tipo == kDesenhoReferencia) {
                const QString caminho = caminhoCarimboDesenho(configuracaoGlobal()->caminhoCarimbo(), d.tag);
                // No path and a picture that failed to load both end as null and lead to the text
                // below.
                vtkImageData* im = caminho.isEmpty() ? nullptr : imagemCacheada(caminho);
                if (im) {
                    int dims[3];
                    im->GetDimensions(dims);
                    // With both points together the picture keeps its own size, centred on the
                    // first: 40 by 20 at (100,100) starts at (80,90). Once the second point is
                    // more than 2 pixels away on either axis, the picture is stretched to the box
                    // between them.
                    vtkRectf r(static_cast<float>(a.x - dims[0] * 0.5), static_cast<float>(a.y - dims[1] * 0.5),
                               static_cast<float>(dims[0]), static_cast<float>(dims[1]));
                    if (std::fabs(b.x - a.x) > 2 || std::fabs(b.y - a.y) > 2)
                        r = vtkRectf(static_cast<float>(std::min(a.x, b.x)), static_cast<float>(std::min(a.y, b.y)),
                                     static_cast<float>(std::fabs(b.x - a.x)),
                                     static_cast<float>(std::fabs(b.y - a.y)));
                    c->DrawImage(r, im);
                } else if (!textoLimpo.isEmpty()) {
                    tp->SetColor(cor.x, cor.y, cor.z);
                    const double o = d.tamanhoFonte > 0 ? d.tamanhoFonte : fonteConfig;
                    estiloTexto(tp, static_cast<int>(o * (fatia ? s : 1.5)), d, true);
                    texto(c, a.x, a.y, d.texto);
                }
            }
            // The free text, separate from a measurement's value painted above, so a measurement
            // can show both. In the dump it is a record of its own with 7 in place of the type,
            // which means an arrow with text writes two records.
            if ((d.tipo == kDesenhoTexto || d.tipo == kDesenhoSeta || d.tipo == kDesenhoMedida) &&
                !textoLimpo.isEmpty()) {
                if (separado) {
                    despejo +=
                        QStringLiteral("DX= %0, %1, %2, %3, %4, %5, %6 , %7, %8\n")
                            .arg(7)
                            .arg(numeroG(b.x), numeroG(altura - b.y), numeroG(b.x + 1), numeroG(altura - b.y + 1),
                                 numeroG(cor.x), numeroG(cor.y), numeroG(cor.z), d.texto);
                } else {
                    tp->SetColor(cor.x, cor.y, cor.z);
                    const bool medida = d.tipo == kDesenhoMedida;
                    const double w = capturando ? ampliacao / 1.5 : (fatia && !medida ? s : 1.5);
                    const double p = d.tamanhoFonte > 0 && !medida ? d.tamanhoFonte : fonteConfig;
                    estiloTexto(tp, static_cast<int>(p * w), d, d.tipo == kDesenhoSeta);
                    if (medida) {
                        // A measurement's own text: the setting's size, plain Arial.
                        tp->SetBold(false);
                        tp->SetItalic(false);
                        tp->SetShadow(false);
                        tp->SetFontFamily(VTK_ARIAL);
                    }
                    if (d.tipo == kDesenhoSeta) {
                        // Falls back to the tail when no place could be computed. The text is
                        // centred on this point, while the other kinds start from the second
                        // point.
                        const PontoTela onde = (rotulo.posicionado || rotuloNoTerceiro) ? centroRotulo : a;
                        texto(c, onde.x, onde.y, d.texto);
                    } else {
                        texto(c, b.x, b.y, d.texto);
                    }
                }
            }
            if (d.tipo == kDesenhoPonto) {
                c->DrawEllipse(static_cast<float>(a.x), static_cast<float>(a.y), 2, 2);
            }
        }
        // Shows pins made on the slices in the pan view as well, and runs whatever `pintar` said.
        // The stored y is mirrored against the truncated reference (with 100, a y of 30 becomes
        // 70), and the cut position serves as z; `dz` is subtracted because `tela` adds it again.
        if (d.tipo == kDesenhoPino && d.lado == kLadoCortes && lado == kLadoPan && referencia) {
            const double h = std::trunc(referencia[1]);
            const PontoTela a2 = tela(d.x, h - d.y, d.corte - dz);
            const PontoTela b2 = tela(d.x2, h - d.y2, d.corte - dz);
            desenharPino(c, d, escala, a2, b2);
        }
    }
    // The batch is drawn straight to the context, and no later call may queue into an object about
    // to be destroyed. Flushing has to precede the restoring of pen and text property below.
    g_lote = nullptr;
    lote.descarregar(c);
    // Appends, so repeated captures add up in the file, with an empty line after each paint. If
    // the file cannot be opened the records are dropped without notice.
    if (separado && !despejo.isEmpty()) {
        QFile f(configuracaoGlobal()->caminhoLocal(QStringLiteral("c:/temp/dispSaida.txt")));
        if (f.open(QIODevice::Append | QIODevice::Text)) f.write((despejo + QLatin1Char('\n')).toUtf8());
    }
    // The pen goes back to the fixed default and not to what the caller had; only the text
    // property is truly restored.
    penPadrao(c);
    guardado.restaurar(tp);
}
