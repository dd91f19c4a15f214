/*
 * Draws the 2D layer over the panes of a PanControle: the cut marks on the axial pane, and the
 * canals, joint blocks and user drawings on the panoramic and cuts panes. Paint picks the pane
 * from the flags given to configurar, and the drawing methods read their geometry from the
 * PanControle and convert scene points to display pixels with the pane's camera. The rulers take
 * another path: atualizarReguas builds them as poly data held by the PanControle, shown by its own
 * actors, and has to run before the frame is rendered.
 */
#include "views/slices/CFastPanOverlay.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Geometria.h"
#include "app/PerfilDisplay.h"
#include "drawings/PintorDesenhos.h"
#include "portas/IEventListener.h"
#include "stores/CAtor.h"
#include "stores/TiposAtor.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/NitidezTela.h"
#include "views/slices/PanControle.h"
#include "views/slices/vtkPath2.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkBrush.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkContext2D.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkPen.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTextProperty.h>
#include <vtkVectorText.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

vtkStandardNewMacro(CFastPanOverlay);

namespace {

// Extent of one block along the scene's y axis. A block starting at 10 ends at 52 and has its
// centre dot at 31.
constexpr double kBlocoAtm = 42;

/// A scene point in display pixels of `r`.
void paraTela(vtkViewport* r, double x, double y, double z, double t[2]) {
    // The conversion uses the viewport's current camera and size, so the result holds for this
    // frame only. GetDisplayPoint returns the viewport's own storage, which the next conversion
    // overwrites; hence the copy. Depth is dropped.
    r->SetWorldPoint(x, y, z, 1);
    r->WorldToDisplay();
    const double* d = r->GetDisplayPoint();
    t[0] = d[0];
    t[1] = d[1];
}

// Sets pen and brush alike, so outline and fill match. The pen's width is left as the previous
// drawing set it.
void corPincel(vtkContext2D* p, int cor, double opacidade) {
    Ponto3d rgb;
    corRgbParaPonto(cor, &rgb);
    p->GetPen()->SetLineType(vtkPen::SOLID_LINE);
    p->GetPen()->SetColorF(rgb.x, rgb.y, rgb.z);
    p->GetPen()->SetOpacityF(opacidade);
    p->GetBrush()->SetColorF(rgb.x, rgb.y, rgb.z);
    p->GetBrush()->SetOpacityF(opacidade);
}

bool contem(const QString& nome, const char* parte) {
    return nome.contains(QLatin1String(parte), Qt::CaseSensitive);
}

/// Tick lines and labels of one ruler, in pixels from its lower-left corner.
/// A number's outline as vtkVectorText makes it, and its bounds. The rulers
/// are built again at every frame of the panoramic (the sheet's screen
/// rectangle moves with every curve edit) and carry the same few numbers:
/// the glyphs are made once each.
struct Glifo {
    vtkSmartPointer<vtkPolyData> forma;
    double limites[6];
};

// The reference stays valid until the cache is emptied, which a later call can do, so use it
// before asking for another number. The static map has no lock: call from one thread only.
const Glifo& glifo(int valor) {
    static std::map<int, Glifo> glifos;
    // A bound on what a session of odd sheet heights can keep.
    if (glifos.size() > 1024) glifos.clear();
    auto i = glifos.find(valor);
    if (i != glifos.end()) return i->second;
    vtkNew<vtkVectorText> texto;
    texto->SetText(std::to_string(valor).c_str());
    texto->Update();
    Glifo g;
    g.forma = vtkSmartPointer<vtkPolyData>::New();
    g.forma->DeepCopy(texto->GetOutput());
    g.forma->GetBounds(g.limites);
    return glifos.emplace(valor, std::move(g)).first->second;
}

// Collects a ruler's geometry in one point list shared by tick lines and digit polygons, then
// hands it over with guardar.
struct Regua {
    vtkNew<vtkPoints> pontos;
    vtkNew<vtkCellArray> linhas;
    vtkNew<vtkCellArray> poligonos;

    void linha(double x0, double y0, double x1, double y1) {
        // Braced initialisers run left to right, so the first id is the point (x0, y0).
        const vtkIdType ids[2] = {pontos->InsertNextPoint(x0, y0, 0), pontos->InsertNextPoint(x1, y1, 0)};
        linhas->InsertNextCell(2, ids);
    }
    /// The number at (x, y) of the text's left (centrado: middle) and
    /// vertical middle (embaixo: lower edge), `tamanho` pixels high.
    void rotulo(int valor, double x, double y, double tamanho, bool centrado, bool embaixo) {
        const Glifo& g = glifo(valor);
        const double* b = g.limites;
        // A shape without height counts as 1 high, which avoids a division by zero in the scale.
        const double altura = b[3] - b[2] > 0 ? b[3] - b[2] : 1;
        // A number 0.8 high and 1.2 wide drawn at 12 pixels gets k = 15 and a width of 18; centred
        // on x = 100 it starts at 91.
        const double k = tamanho / altura;
        const double largura = (b[1] - b[0]) * k;
        const double x0 = centrado ? x - largura / 2 : x, y0 = embaixo ? y : y - tamanho / 2;
        vtkPoints* origem = g.forma->GetPoints();
        // The glyph's cells count their points from 0, so they must be shifted by the points
        // already here: with 40 present, id 3 becomes 43. The ids are shifted in a copy because
        // the cached glyph is reused.
        const vtkIdType primeiro = pontos->GetNumberOfPoints();
        for (vtkIdType i = 0; origem && i < origem->GetNumberOfPoints(); ++i) {
            double p[3];
            origem->GetPoint(i, p);
            pontos->InsertNextPoint(x0 + k * (p[0] - b[0]), y0 + k * (p[1] - b[2]), p[2]);
        }
        auto copiar = [primeiro](vtkCellArray* de, vtkCellArray* para) {
            vtkIdType n;
            const vtkIdType* ids;
            std::vector<vtkIdType> deslocados;
            for (de->InitTraversal(); de->GetNextCell(n, ids);) {
                deslocados.assign(ids, ids + n);
                for (vtkIdType& id : deslocados) id += primeiro;
                para->InsertNextCell(n, deslocados.data());
            }
        };
        copiar(g.forma->GetPolys(), poligonos);
        copiar(g.forma->GetLines(), linhas);
    }
    // Refills the caller's object rather than replacing it, so its holders see the new ruler. The
    // poly data takes references to the arrays, which therefore outlive this struct.
    void guardar(vtkPolyData* destino) {
        destino->Initialize();
        destino->SetPoints(pontos);
        destino->SetLines(linhas);
        destino->SetPolys(poligonos);
        destino->Modified();
    }
};

double limitar(double v, double a, double b) {
    return std::clamp(v, a, b);
}

}  // namespace

// Fills r with xmin, xmax, ymin, ymax, width and height of the scene rectangle from (0, 0) to (a,
// b) on screen. All four corners are projected because a turned or mirrored camera can make any of
// them the extreme one. Corners that come out as NaN lose every comparison; if all do, width and
// height end at 0, which the ruler code tests for.
void retanguloTela(vtkViewport* viewport, double a, double b, double r[6]) {
    std::fill(r, r + 6, 0.0);
    if (!viewport) return;
    const double cantos[4][2] = {{0, 0}, {a, 0}, {0, b}, {a, b}};
    double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
    for (const auto& c : cantos) {
        double t[2];
        paraTela(viewport, c[0], c[1], 0, t);
        xmin = std::min(xmin, t[0]);
        xmax = std::max(xmax, t[0]);
        ymin = std::min(ymin, t[1]);
        ymax = std::max(ymax, t[1]);
    }
    r[0] = xmin;
    r[1] = xmax;
    r[2] = ymin;
    r[3] = ymax;
    r[4] = std::max(0.0, xmax - xmin);
    r[5] = std::max(0.0, ymax - ymin);
}

// An element counts as a canal by its type or by a case-sensitive part of its name. Its actor's
// visibility decides whether it is shown; without an actor, status 0 means shown.
bool temCanalMandibular(CVolumeCTR* e) {
    if (!e || !e->elementos) return false;
    for (const CAtor* a : e->elementos->elementos) {
        if (!a) continue;
        const bool canal = a->tipo == kTipoAtorSegmentacao || contem(a->nome, "Canal Mandibular") ||
                           contem(a->nome, "Canal Manibular") || contem(a->nome, "Segmentacao do Canal Mandibular");
        const bool visivel = a->ator ? a->ator->GetVisibility() != 0 : a->status == 0;
        if (canal && visivel) return true;
    }
    return false;
}

// Paint tests eAxial first, so it wins over eCortes; with both false the overlay serves the
// panoramic.
void CFastPanOverlay::configurar(PanControle* c, bool eCortes, bool eAxial) {
    controle = c;
    cortes = eCortes;
    axial = eAxial;
    Modified();
}

// The parallel scale is half the visible height in scene units, so the factor grows as the user
// zooms in: a scale of 50 gives 2, one of 200 gives 0.5. Without a camera or a usable scale it is
// 1, so callers get a finite positive number.
double CFastPanOverlay::fatorZoom(vtkRenderer* r) {
    vtkCamera* cam = r ? r->GetActiveCamera() : nullptr;
    const double escala = cam ? cam->GetParallelScale() : 0;
    return escala > 0 && std::isfinite(escala) ? 100 / escala : 1;
}

// A missing study, profile or camera just leaves the pane without annotations; the result is true
// either way.
bool CFastPanOverlay::Paint(vtkContext2D* painter) {
    if (!painter || !controle) return true;
    if (axial) {
        desenharMarcasCorte(painter);
        return true;
    }
    CVolumeCTR* e = controle->estudo();
    if (!e || !e->perfilDisplay) return true;
    vtkRenderer* r = cortes ? controle->rendererCortes.Get() : controle->rendererPan.Get();
    if (!r || !r->GetActiveCamera()) return true;
    // Old-style sharpening: the pane's pixels, as drawn so far, in place.
    vtkRenderWindow* janela = cortes ? controle->janelaRenderCortes : controle->janelaRenderPan;
    const bool ativa = cortes ? controle->nitidezCortesAtiva() : controle->nitidezPanAtiva();
    // The older sharpening is in force with "Na tela" chosen or in the normal layout.
    const bool modoAntigo =
        configuracaoGlobal()->valor(QStringLiteral("SharpenAntigo")) == QLatin1String("S") || e->modoAngulacao == 0;
    // This has to precede all drawing below: it works on the pixels already in the window, so
    // canals, blocks and drawings added earlier would be sharpened too.
    if (janela && ativa && modoAntigo) {
        const double raio = cortes ? controle->raioNitidezCortes() : controle->raioNitidezPan();
        const double quantidade = cortes ? controle->quantidadeNitidezCortes() : controle->quantidadeNitidezPan();
        // As the slice overlay and the panel do: amount / 10, the radius in
        // hundredths of a pixel, so the panel's largest radius (300) is a
        // sigma of 3.
        aplicarNitidez(janela, quantidade / 10, std::min(raio / 100, 3.0), false);
    }
    const double z = fatorZoom(r);
    if (e->perfilDisplay->canalMandibular && temCanalMandibular(e)) desenharCanais(painter, r, z);
    if (!cortes) {
        desenharBlocosAtm(painter, r);
        // The rulers were rebuilt when this frame started (atualizarReguas):
        // their actors render before this overlay.
    }
    if (e->perfilDisplay->medidas) desenharDesenhosPainel(painter, r, z);
    return true;
}

// The cuts pane draws ready-made circles and polygons; the panoramic draws a dot at each point of
// every canal's projection, dense points merging into a band.
void CFastPanOverlay::desenharCanais(vtkContext2D* p, vtkRenderer* r, double z) {
    if (!p || !r || !(z > 0) || !std::isfinite(z)) return;
    const PanControle& c = *controle;
    if (cortes) {
        for (const QList<CirculoCorte>& lista : c.circulos)
            for (const CirculoCorte& k : lista) {
                double t[2];
                paraTela(r, k.x, k.y, k.z, t);
                corPincel(p, k.cor, 0.9);
                // With z = 2 and a diameter of 3 the radius is 3 pixels. The floor of 0.75 keeps
                // small canals visible when zoomed out.
                const float raio = static_cast<float>(std::max(z * k.diametro * 0.5, 0.75));
                p->DrawEllipse(static_cast<float>(t[0]), static_cast<float>(t[1]), raio, raio);
            }
        for (const QList<PoligonoCorte>& lista : c.poligonos)
            for (const PoligonoCorte& pol : lista) {
                // Two vertices or fewer enclose no area.
                if (pol.vertices.size() <= 2) continue;
                std::vector<float> xy;
                for (const CirculoCorte& v : pol.vertices) {
                    double t[2];
                    // Polygon vertices are projected at depth 0 and use only x and y, unlike the
                    // circles above, which use their own z.
                    paraTela(r, v.x, v.y, 0, t);
                    xy.push_back(static_cast<float>(t[0]));
                    xy.push_back(static_cast<float>(t[1]));
                }
                corPincel(p, pol.cor, 0.9);
                p->DrawPolygon(xy.data(), static_cast<int>(xy.size() / 2));
            }
        return;
    }
    for (const CanalPan& canal : c.canais) {
        if (!canal.projecao || canal.projecao->GetNumberOfPoints() == 0) continue;
        corPincel(p, canal.cor, 0.85);
        double desvio[3] = {0, 0, 0};
        // The projection's points do not include the actor's position, so it is added here;
        // otherwise the dots would stay behind when the actor is moved.
        if (canal.ator) canal.ator->GetPosition(desvio);
        const float raio = static_cast<float>(std::max(z * canal.diametro, 0.5));
        for (vtkIdType i = 0; i < canal.projecao->GetNumberOfPoints(); ++i) {
            double q[3], t[2];
            canal.projecao->GetPoint(i, q);
            paraTela(r, q[0] + desvio[0], q[1] + desvio[1], q[2] + desvio[2], t);
            p->DrawEllipse(static_cast<float>(t[0]), static_cast<float>(t[1]), raio, raio);
        }
    }
}

void CFastPanOverlay::desenharBlocosAtm(vtkContext2D* p, vtkRenderer* r) {
    if (!p || !r || !controle->modoAtm() || controle->getTipoDesenho() == 12) return;
    // Called before the loop because the loop copies both start values when it begins.
    controle->posicionarBlocosAtm();
    for (double inicio : {controle->inicioAtm1, controle->inicioAtm2}) {
        double a[2], b[2], m[2];
        paraTela(r, 0, inicio, 0, a);
        paraTela(r, controle->alturaPan, inicio + kBlocoAtm, 0, b);
        paraTela(r, controle->alturaPan / 2, inicio + kBlocoAtm / 2, 0, m);
        p->GetPen()->SetLineType(vtkPen::DASH_LINE);
        p->GetPen()->SetColorF(1, 0.5, 0.5);
        p->GetPen()->SetOpacityF(1);
        p->GetPen()->SetWidth(1);
        // A transparent brush leaves only the dashed outline, so the image shows through. It is
        // made opaque again below, or the centre dot would not appear.
        p->GetBrush()->SetOpacityF(0);
        // DrawRect wants a corner and a positive size, while the camera may swap which projected
        // corner is lower; hence the minimum and the absolute differences.
        p->DrawRect(static_cast<float>(std::min(a[0], b[0])), static_cast<float>(std::min(a[1], b[1])),
                    static_cast<float>(std::abs(b[0] - a[0])), static_cast<float>(std::abs(b[1] - a[1])));
        p->GetPen()->SetLineType(vtkPen::SOLID_LINE);
        p->GetBrush()->SetColorF(1, 0.5, 0.5);
        p->GetBrush()->SetOpacityF(1);
        p->DrawEllipse(static_cast<float>(m[0]), static_cast<float>(m[1]), 2, 2);
    }
}

// Rebuilds both rulers for the current camera. They are hidden when the profile turns them off or
// the sheet has no size on screen, so no ruler from an earlier state stays visible.
void atualizarReguas(PanControle* controle) {
    if (!controle) return;
    PanControle& c = *controle;
    vtkRenderer* r = c.rendererPan;
    CVolumeCTR* e = c.estudo();
    auto ocultar = [&c] {
        if (c.atorReguaVertical) c.atorReguaVertical->SetVisibility(false);
        if (c.atorReguaHorizontal) c.atorReguaHorizontal->SetVisibility(false);
    };
    const int* tam = r ? r->GetSize() : nullptr;
    if (!e || !e->perfilDisplay || !e->perfilDisplay->regua || !tam || tam[0] <= 0 || tam[1] <= 0 ||
        !r->GetActiveCamera()) {
        ocultar();
        return;
    }
    // The actors are made on first need, so everything below may use them without a test.
    if (!c.atorReguaVertical || !c.atorReguaHorizontal) c.criarReguas();
    double ret[6];
    retanguloTela(r, c.alturaPan, c.comprimentoPan, ret);
    const double W = ret[4], H = ret[5];
    if (!(W > 0) || !(H > 0)) {
        ocultar();
        return;
    }
    // The ruler geometry is in pixels from the sheet's lower-left corner; the actor's position
    // moves it into place.
    c.atorReguaVertical->SetPosition(ret[0], ret[2]);
    c.atorReguaHorizontal->SetPosition(ret[0], ret[2]);
    const int G = std::max(0, static_cast<int>(std::floor(c.alturaPan)));
    const int L = std::max(0, static_cast<int>(std::floor(c.comprimentoPan)));
    // G and L are divisors below, so neither may be 0.
    if (G < 1 || L < 1) return;
    const double m = W / G;
    // Sizes follow m within limits that keep them readable at any zoom. For W = 800 and G = 40, m
    // is 20: ticks of 6.6, 12 and 18 pixels, a gap of 4, and text cut from 15 to 14.
    const double curto = limitar(m * 0.33, 3, 12), medio = limitar(m * 0.6, 4, 16), longo = limitar(m * 0.9, 6, 22);
    const double vao = limitar(m * 0.2, 4, 10), texto = limitar(m * 0.75, 8, 14);
    // The remainder test also works for negative values: -20 gets a long tick and -5 a medium one.
    auto traco = [&](int v) { return v % 10 == 0 ? longo : (v % 5 == 0 ? medio : curto); };
    Regua vertical;
    for (int i = 0; i <= G; ++i) {
        // The value at the top edge is the working height minus half the sheet's height. With 62.5
        // and 50 the first tick is 37 after truncation, and i = 3 gives 40, a long tick with its
        // number.
        const int v = static_cast<int>(std::trunc(c.alturaTrabalho - c.alturaPan / 2 + i));
        // i = 0 lies at the top edge and i = G at the bottom, so values grow downwards.
        const double y = H - H * i / G;
        vertical.linha(0, y, traco(v), y);
        if (v % 10 == 0) vertical.rotulo(v, vao + longo, y, texto, false, false);
    }
    vertical.guardar(c.reguaVertical);
    Regua horizontal;
    for (int i = 0; i <= L; ++i) {
        // Ticks spread evenly over the full width: with L = 120 and W = 600, i = 10 falls at 50
        // pixels.
        const double x = static_cast<double>(i) / L * W;
        horizontal.linha(x, 0, x, traco(i));
        if (i % 10 == 0) horizontal.rotulo(i, x, longo + vao, texto, true, true);
    }
    horizontal.guardar(c.reguaHorizontal);
    c.atorReguaVertical->SetVisibility(true);
    c.atorReguaHorizontal->SetVisibility(true);
}

// Only moves the rulers; tick spacing and numbers stay as atualizarReguas last built them. That is
// enough when the sheet shifts on screen, but a change of its size needs the rebuild.
void PanControle::posicionarReguas() {
    if (!rendererPan || !atorReguaVertical || !atorReguaHorizontal) return;
    double r[6];
    retanguloTela(rendererPan, alturaPan, comprimentoPan, r);
    if (!(r[4] > 0) || !(r[5] > 0)) return;
    atorReguaVertical->SetPosition(r[0], r[2]);
    atorReguaHorizontal->SetPosition(r[0], r[2]);
}

void CFastPanOverlay::desenharMarcasCorte(vtkContext2D* p) {
    PanControle& c = *controle;
    vtkRenderer* r = c.rendererAxial;
    if (!p || !r) return;
    if (c.layout == 1 && c.tipoSecao == 0) return;
    CVolumeCTR* e = c.estudo();
    // A missing profile does not suppress the marks here, and neither does a missing listener
    // below; just an explicit "off" does.
    if (!e || (e->perfilDisplay && !e->perfilDisplay->referencia)) return;
    if (e->listener && !e->listener->isPanVisible()) return;
    // The secondary curve takes precedence, and both the length checks and the mark positions then
    // refer to it.
    vtkPath2* caminho = c.caminhoSecundario ? c.caminhoSecundario.Get() : c.caminho.Get();
    if (!caminho || c.comprimentoPan <= 0 || caminho->getComprimento() <= 0 || c.inicioSerie1 < 0) return;
    p->GetPen()->SetLineType(vtkPen::SOLID_LINE);
    p->GetPen()->SetColorF(179 / 255.0, 209 / 255.0, 230 / 255.0);
    p->GetPen()->SetOpacityF(120 / 255.0);
    p->GetPen()->SetWidth(1.5);
    p->GetTextProp()->SetColor(1, 1, 1);
    const double z = fatorZoom(r);
    // Text grows with the zoom: z = 2 gives sizes 16 and 6. The minimum of 1 keeps the font size
    // valid when zoomed far out.
    const int grande = std::max(1, static_cast<int>(std::lround(z * 8)));
    const int pequeno = std::max(1, static_cast<int>(std::lround(z * 3)));
    // Far enough from any real position that the first multiple of 5 passes the distance test.
    int ultimoGrande = -1000;
    bool alternar = false;
    QList<double> posicoes;
    const int n = c.linhas * c.colunas;
    // Two rows of three cuts, starting at 10 and 2 apart, give 10, 12, 14, 16, 18 and 20.
    for (int i = 0; i < n; ++i) posicoes << c.inicioSerie1 + i * c.distanciaCortes;
    if (c.series >= 2 && c.inicioSerie2 >= 0)
        for (int i = 0; i < n; ++i) posicoes << c.inicioSerie2 + i * c.distanciaCortes;
    const bool secoes = c.tipoSecao != 0 && c.caminhoSecundario;
    for (double x : posicoes) {
        // Cuts that fall off either end of the curve get no mark.
        if (x < 0 || x > caminho->getComprimento()) continue;
        double primeiro[2], ancora[2];
        if (secoes) {
            vtkSmartPointer<vtkMatrix4x4> m =
                matrizCorte(caminho, x, c.larguraCorte, c.alturaCorte, c.alturaPan, c.tipoSecao);
            if (!m) continue;
            double cantos[4][3];
            for (int k = 0; k < 3; ++k) {
                // Column 3 of the matrix holds the cut's origin, columns 0 and 1 its width and
                // height directions. The corners are listed going round the rectangle, so that
                // consecutive ones share an edge.
                const double o = m->GetElement(k, 3), u = m->GetElement(k, 0), v = m->GetElement(k, 1);
                cantos[0][k] = o;
                cantos[1][k] = o + c.larguraCorte * u;
                cantos[2][k] = cantos[1][k] + c.alturaCorte * v;
                cantos[3][k] = o + c.alturaCorte * v;
            }
            float xy[8];
            bool finitos = true;
            for (int k = 0; k < 4; ++k) {
                double t[2];
                paraTela(r, cantos[k][0], cantos[k][1], cantos[k][2], t);
                finitos = finitos && std::isfinite(t[0]) && std::isfinite(t[1]);
                xy[2 * k] = static_cast<float>(t[0]);
                xy[2 * k + 1] = static_cast<float>(t[1]);
            }
            // One unusable corner drops the whole mark, label included.
            if (!finitos) continue;
            // The modulo closes the outline: for k = 3 the end point wraps to indices 0 and 1, the
            // first corner.
            for (int k = 0; k < 4; ++k) p->DrawLine(xy[2 * k], xy[2 * k + 1], xy[(2 * k + 2) % 8], xy[(2 * k + 3) % 8]);
            primeiro[0] = xy[0];
            primeiro[1] = xy[1];
            ancora[0] = xy[4];
            ancora[1] = xy[5];
        } else {
            // marcaCorteAxial: a third of the cut's width across the curve.
            double q[3], t[3], up[3], lateral[3];
            caminho->pontoNoParametro(x, q);
            caminho->tangenteEm(x, t);
            caminho->getNormal(up);
            // The curve's normal crossed with its tangent points sideways across the curve.
            // Normalize returns the former length; 0 means the two were parallel and there is no
            // direction to draw along.
            vtkMath::Cross(up, t, lateral);
            if (vtkMath::Normalize(lateral) <= 0) continue;
            // Half the mark's length: a cut 30 wide gets 5 on each side of the curve.
            const double meio = c.larguraCorte / 6;
            paraTela(r, q[0] - meio * lateral[0], q[1] - meio * lateral[1], q[2] - meio * lateral[2], primeiro);
            paraTela(r, q[0] + meio * lateral[0], q[1] + meio * lateral[1], q[2] + meio * lateral[2], ancora);
            p->DrawLine(static_cast<float>(primeiro[0]), static_cast<float>(primeiro[1]), static_cast<float>(ancora[0]),
                        static_cast<float>(ancora[1]));
        }
        const int a = static_cast<int>(std::lround(x));
        const std::string texto = std::to_string(a);
        // Large numbers go to multiples of 5, at least 5 from the last large one. Positions 9.5
        // and 10 both round to 10, and only the first is written large. The absolute difference
        // matters because a second series may start before the end of the first.
        if (a % 5 == 0 && std::abs(a - ultimoGrande) >= 5) {
            p->GetTextProp()->SetFontSize(grande);
            p->DrawString(static_cast<float>(primeiro[0] - 2), static_cast<float>(primeiro[1] + 1.5), texto.c_str());
            ultimoGrande = a;
        } else {
            p->GetTextProp()->SetFontSize(pequeno);
            // Small numbers switch between the two ends of the marks, which keeps neighbours from
            // overlapping when cuts are close.
            const double* onde = alternar ? primeiro : ancora;
            const double dx = alternar ? -2 : 2;
            p->DrawString(static_cast<float>(onde[0] + dx), static_cast<float>(onde[1] + 1.5), texto.c_str());
        }
        alternar = !alternar;
    }
    // Gives the pen a plain style, width and colour again, since the painter keeps its state after
    // this method.
    p->GetPen()->SetLineType(vtkPen::SOLID_LINE);
    p->GetPen()->SetWidth(1);
    p->GetPen()->SetColorF(1, 1, 1);
}

void CFastPanOverlay::desenharDesenhosPainel(vtkContext2D* p, vtkRenderer* r, double z) {
    CVolumeCTR* e = controle ? controle->estudo() : nullptr;
    if (!e || !e->cortes || !e->cortes->editorDesenhos) return;
    const PanControle& c = *controle;
    if (cortes) {
        const double tamanho[2] = {c.larguraCorte, c.alturaCorte};
        // Each valid tile gets its own call, with its origin in the mosaic and its position along
        // the curve; the panoramic below needs just one, at the origin.
        for (const CorteMosaico& t : c.cortesMosaico)
            if (t.valido)
                desenharDesenhos(e->cortes->editorDesenhos, p, t.x0, t.y0, 0, t.posicao, 8, z, r, e->perfilDisplay,
                                 tamanho);
        return;
    }
    const double tamanho[2] = {c.alturaPan, c.comprimentoPan};
    desenharDesenhos(e->cortes->editorDesenhos, p, 0, 0, 0, 0, 4, z, r, e->perfilDisplay, tamanho);
}

void CFastPanOverlay::PrintSelf(ostream& os, vtkIndent indent) {
    Superclass::PrintSelf(os, indent);
    // Prints the address without following it, so this also works before configurar has been
    // called with a control.
    os << indent << "controle: " << static_cast<void*>(controle) << "\n";
    os << indent << "cortes: " << cortes << "  axial: " << axial << "\n";
}
