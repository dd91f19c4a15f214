/*
 * Keeps a study's 2D drawings as an owned list of pointers and carries out their creation,
 * picking, label dragging, deletion and undo. A drawing is built in steps: iniciarDesenho saves an
 * undo snapshot and appends a styled object, setPosicaoInicial fixes its kind, pane and first
 * point, and setPosicaoFinal sets the second point. Later edits act on desenhoAtual, which
 * selecionarDesenho finds by projecting the stored world points to display pixels. Undo and redo
 * swap whole lists of deep copies, so a pointer to a drawing is no longer valid after either of
 * them.
 */
#include "drawings/CEditorDesenhos.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Geometria.h"
#include "app/Lados.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "app/Traducao.h"
#include "portas/CodigosEvento.h"
#include "portas/IEventListener.h"
#include "stores/CDesenho.h"
#include "stores/CFases.h"
#include "stores/DesenhosJson.h"
#include "stores/MedidaProp.h"
#include "stores/TiposDesenho.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "volume/CVolumeCTR.h"

#include <QGuiApplication>
#include <QScreen>

#include <vtkCamera.h>
#include <vtkInteractorObserver.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>
#include <limits>

double tamanhoFonteMedidaPadrao() {
    const double f = configuracaoGlobal()->fontMedida;
    return f > 0 ? f : 11;
}

bool terceiroPontoDefinido(const CDesenho& d) {
    return d.lnkX != 0 || d.lnkY != 0 || d.lnkZ != 0;
}

CDesenho* copiarDesenho(const CDesenho* d) {
    return d ? new CDesenho(*d) : nullptr;
}

// Tries an exact match on the trimmed, lower-case name first, then a substring, then falls back. "
// VERDANA " gives Verdana, "Courier 10 Pitch" gives Courier New, and an empty or unlisted name
// gives Arial.
QString normalizarFonte(const QString& fonte) {
    const QString f = fonte.trimmed().toLower();
    static const struct {
        const char* chave;
        const char* nome;
    } conhecidas[] = {{"arial", "Arial"},
                      {"times new roman", "Times New Roman"},
                      {"courier new", "Courier New"},
                      {"verdana", "Verdana"},
                      {"tahoma", "Tahoma"},
                      {"georgia", "Georgia"},
                      {"trebuchet ms", "Trebuchet MS"},
                      {"calibri", "Calibri"},
                      {"cambria", "Cambria"},
                      {"garamond", "Garamond"}};
    for (const auto& c : conhecidas)
        if (f == QLatin1String(c.chave)) return QString::fromLatin1(c.nome);
    if (f.contains(QLatin1String("courier"))) return QStringLiteral("Courier New");
    if (f.contains(QLatin1String("times"))) return QStringLiteral("Times New Roman");
    return QStringLiteral("Arial");
}

// The angle is used only when the caller allows it and the suffix holds a degree sign; otherwise
// the value is the distance between the first two points.
QString textoMedida(const CDesenho& d, bool anguloPermitido) {
    double v = distanciaEntrePontos(d.x, d.y, d.z, d.x2, d.y2, d.z2);
    // One vector leaves the second point towards the first, the other arrives at it from the
    // third, so the angle between them is the supplement of the corner. Subtracting from 180 turns
    // it back: 120 between the vectors is a corner of 60.
    if (anguloPermitido && d.Sufixo.contains(QChar(0x00B0)))
        v = 180 - anguloEntreVetores(d.x2, d.y2, d.z2, d.x, d.y, d.z, d.lnkX, d.lnkY, d.lnkZ, d.x2, d.y2, d.z2);
    // The two-argument form of arg fills both places in one pass, so a percent sign inside the
    // suffix is not taken for another placeholder.
    return QStringLiteral("%0%1").arg(textoDecimal(v, d.CasasDecimais), d.Sufixo);
}

// The zoomed size wins only above the legible minimum. At 96 dpi that minimum is ceil(9 / 0.7) =
// 13, so size 6 at zoom 1 gives 13 while size 11 at zoom 2 gives 22. At 144 dpi the minimum rises
// to 20.
double tamanhoRotuloMedida(double tamanho, double escala) {
    // Capitals of the label fonts stand about 0.7 of the font size high.
    constexpr double kMaiusculas96Dpi = 9, kAlturaMaiuscula = 0.7;
    double dpi = 96;
    if (const QScreen* tela = QGuiApplication::primaryScreen()) dpi = std::max(dpi, tela->logicalDotsPerInch());
    const double legivel = std::ceil(kMaiusculas96Dpi / kAlturaMaiuscula * dpi / 96);
    return std::max(tamanho * escala, legivel);
}

// The gap from the first point is 1.2 times the label's font size, so it grows with the text. A
// size of 13 puts the anchor 15.6 pixels away; on the kLadoCortes pane it then moves a further
// 11.7 left and 7.8 down. The hit test calls this too, so a change here also moves the area that
// answers to the pointer.
PontoTela posicaoTextoMedida(PontoTela a, PontoTela b, double tamanho, double escala, int lado) {
    const double phi = anguloLinhaRadianos(a.x, a.y, b.x, b.y) + 3.14;
    const double sigma = b.x > a.x ? 1 : -1;
    const double fonte = tamanhoRotuloMedida(tamanho, escala);
    const double r = fonte * 1.2;
    PontoTela t{a.x + sigma * r * std::cos(phi), a.y + sigma * r * std::sin(phi)};
    if (lado == kLadoCortes) {
        t.x -= fonte * 0.9;
        t.y -= fonte * 0.6;
    }
    return t;
}

// Text and arrow sizes both start from the measurement font setting, and an arrow width below 1 in
// the settings is replaced by 5.
CEditorDesenhos::CEditorDesenhos(CVolumeCTR* estudo) : volume(estudo) {
    CConfiguracaoGlobal* g = configuracaoGlobal();
    tamanhoFonteTexto = static_cast<float>(tamanhoFonteMedidaPadrao());
    tamanhoFonteSeta = tamanhoFonteTexto;
    const EstiloSeta seta = g->lerEstiloSeta();
    espessuraSeta = seta.espessura >= 1 ? seta.espessura : 5;
}

// The list and each snapshot hold their own copies, so freeing them one after the other deletes no
// drawing twice.
CEditorDesenhos::~CEditorDesenhos() {
    apagar(desenhos);
    for (auto& s : pilhaDesfazer) apagar(s);
    for (auto& s : pilhaRefazer) apagar(s);
}

// Deletes the drawings and also empties the list passed in, so the caller is not left with
// pointers to freed objects.
void CEditorDesenhos::apagar(Instantaneo& lista) {
    qDeleteAll(lista);
    lista.clear();
}

// Copies the objects and not just the pointers; otherwise a later edit of a live drawing would
// also change the snapshot that has to restore it.
CEditorDesenhos::Instantaneo CEditorDesenhos::copiarTodos() const {
    Instantaneo s;
    s.reserve(desenhos.size());
    for (const CDesenho* d : desenhos) s.append(copiarDesenho(d));
    return s;
}

void CEditorDesenhos::marcarAlterado() {
    if (volume) volume->alterado = true;
}

// A pending kind replaces only the text tool's result, so the other tools work the same while one
// is set. A result of 0 means the tool makes no drawing.
int CEditorDesenhos::tipoPorFerramenta(int ferramenta) const {
    if (tipoPendente != 0 && ferramenta == kFerramentaTexto) return tipoPendente;
    switch (ferramenta) {
        case kFerramentaMedir: return kDesenhoMedida;
        case kFerramentaCurva: return kDesenhoBezier;
        case kFerramentaSeta: return kDesenhoSeta;
        case kFerramentaPontos: return kDesenhoPonto;
        case kFerramentaLinha: return kDesenhoLinha;
        case kFerramentaQuadro: return kDesenhoQuadro;
        case kFerramentaTexto: return kDesenhoTexto;
        case kFerramentaPino: return kDesenhoPino;
        default: return 0;
    }
}

void CEditorDesenhos::iniciarDesenho(int tipo) {
    // The snapshot has to come before the append: it must hold the list without the new drawing,
    // both for undo and for descartarDesenhoNovo, which drops it again.
    guardarDesfazer();
    marcarAlterado();
    auto* d = new CDesenho();
    // The general colour is only a starting value; the text, arrow and measurement branches below
    // may replace it, while the remaining kinds keep it.
    d->cor = cor;
    desenhos.append(d);
    desenhoAtual = d;
    if (tipo == kDesenhoTexto || tipo == kDesenhoReferencia) {
        d->espessura = espessuraTexto;
        d->tamanhoFonte = tamanhoFonteTexto;
        d->negrito = negritoTexto;
        d->italico = italicoTexto;
        d->sombra = sombraTexto;
        d->cor = corTexto;
        d->fonte = fonteTexto;
    }
    if (!tagPendente.isEmpty()) d->tag = tagPendente;
    if (tipo == kDesenhoSeta) {
        d->espessura = espessuraSeta;
        d->cor = corSeta;
        d->tamanhoFonte = tamanhoFonteSeta;
        d->negrito = negritoSeta;
        d->italico = italicoSeta;
        d->sombra = sombraSeta;
        d->fonte = fonteSeta;
    }
    if (tipo == kDesenhoMedida) {
        // Only measurements get their kind here. The others receive it from setPosicaoInicial, so
        // that call must follow before the drawing is tested by kind.
        d->tipo = kDesenhoMedida;
        const MedidaProp* p = volume ? volume->medidaProp : nullptr;
        if (p) {
            d->espessura = static_cast<int>(p->espLinha);
            d->Haste = p->haste;
            d->tamanhoFonte = p->tamFonte != 0 ? static_cast<float>(p->tamFonte) : 11.0f;
            d->CasasDecimais = p->casas;
            // Successive measurements walk through the profile's colours and wrap round: with
            // three colours the index runs 0, 1, 2, 0. The check against the size first brings
            // back an index left over from a longer palette, which would otherwise read past the
            // end.
            if (!p->cores.isEmpty()) {
                if (indiceCor >= p->cores.size()) indiceCor = 0;
                d->cor = p->cores.at(indiceCor);
            }
            d->Sufixo = p->sufixo;
            d->lincar = p->lincar;
            indiceCor = indiceCor + 1 < p->cores.size() ? indiceCor + 1 : 0;
        } else {
            d->tamanhoFonte = 11;
        }
        // Distances are in millimetres: a profile without a suffix (the
        // "0,00mm" default among them) still labels them with the unit.
        if (d->Sufixo.trimmed().isEmpty()) d->Sufixo = QStringLiteral("mm");
    }
    if (tipo == kDesenhoPino) d->Haste = 4.0;
}

// Besides the first point this stores the pane and slice position that estaNoCorte compares, so a
// drawing stays tied to the slice it was begun on. Without a current drawing nothing happens.
void CEditorDesenhos::setPosicaoInicial(double x, double y, double z, int tipo, int lado, double corte) {
    if (!desenhoAtual) return;
    desenhoAtual->x = x;
    desenhoAtual->y = y;
    desenhoAtual->z = z;
    desenhoAtual->tipo = tipo;
    desenhoAtual->lado = lado;
    desenhoAtual->corte = corte;
}

void CEditorDesenhos::setPosicaoFinal(double x, double y, double z) {
    if (!desenhoAtual) return;
    desenhoAtual->x2 = x;
    desenhoAtual->y2 = y;
    desenhoAtual->z2 = z;
}

// Writes the phase index as the group text that grupoVisivel reads back. Passing 0 makes the
// drawing show in every phase.
void CEditorDesenhos::setTextoNumero(unsigned n) {
    if (desenhoAtual) desenhoAtual->grupoVisivel = QString::number(n);
}

bool CEditorDesenhos::estaNoCorte(const CDesenho& d, int lado, double corte) {
    // The tiny extra term keeps the 0.1 limit inclusive, since a difference such as 12.3 - 12.2
    // may come out slightly above 0.1 in floating point.
    return d.lado == lado && std::fabs(d.corte - corte) <= 0.1 + 1e-9;
}

// A group of "2" shows only while the visible index is 2. Text that is not a number hides the
// drawing, because ok stays false.
bool CEditorDesenhos::grupoVisivel(const CDesenho& d) const {
    if (d.grupoVisivel.isEmpty() || d.grupoVisivel == QLatin1String("0")) return true;
    bool ok = false;
    const int g = d.grupoVisivel.toInt(&ok);
    return ok && g == indiceFaseVisivel;
}

int CEditorDesenhos::idFaseAtual() const {
    return volume && volume->faseAtual ? volume->faseAtual->numero : -1;
}

// Without a study or a current phase nothing is filtered. Otherwise a drawing passes if it belongs
// to the current phase, if phases are not kept apart, or if its phase is 0, which means it belongs
// to all of them.
bool CEditorDesenhos::faseVisivel(const CDesenho& d) const {
    if (!volume || !volume->faseAtual) return true;
    return d.Fase == volume->faseAtual->numero || !separarPorFase || d.Fase == 0;
}

PontoTela CEditorDesenhos::paraTela(vtkRenderer* renderer, double x, double y, double z) {
    double saida[3] = {0, 0, 0};
    vtkInteractorObserver::ComputeWorldToDisplay(renderer, x, y, z, saida);
    return {saida[0], saida[1]};
}

ConversorTela::ConversorTela(vtkRenderer* renderer) : m_renderer(renderer) {
    vtkCamera* c = renderer ? renderer->GetActiveCamera() : nullptr;
    // A perspective projection divides by depth, so no fixed matrix could stand for it; in that
    // case m_afim stays false and each point is converted singly.
    if (!c || !c->GetParallelProjection()) return;
    const PontoTela o = CEditorDesenhos::paraTela(renderer, 0, 0, 0);
    const PontoTela ex = CEditorDesenhos::paraTela(renderer, 1, 0, 0);
    const PontoTela ey = CEditorDesenhos::paraTela(renderer, 0, 1, 0);
    const PontoTela ez = CEditorDesenhos::paraTela(renderer, 0, 0, 1);
    // Each column is the display shift caused by one world unit along an axis, and the last column
    // is where the origin lands. With the origin at x 300 and the unit x point at 305, a world x
    // of 10 maps to 5 * 10 + 300 = 350. The matrix is not refreshed, so a converter must not
    // outlive a change of camera or viewport.
    m_m[0][0] = ex.x - o.x, m_m[0][1] = ey.x - o.x, m_m[0][2] = ez.x - o.x, m_m[0][3] = o.x;
    m_m[1][0] = ex.y - o.y, m_m[1][1] = ey.y - o.y, m_m[1][2] = ez.y - o.y, m_m[1][3] = o.y;
    m_afim = true;
}

PontoTela ConversorTela::operator()(double x, double y, double z) const {
    if (!m_afim) return CEditorDesenhos::paraTela(m_renderer, x, y, z);
    return {m_m[0][0] * x + m_m[0][1] * y + m_m[0][2] * z + m_m[0][3],
            m_m[1][0] * x + m_m[1][1] * y + m_m[1][2] * z + m_m[1][3]};
}

// A smaller parallel scale means a closer view, hence the inverse: a scale of 50 gives 2 and a
// scale of 200 gives 0.5. The guard on zero or negative scales avoids a division by zero.
double CEditorDesenhos::fatorZoom(vtkRenderer* renderer) {
    vtkCamera* c = renderer ? renderer->GetActiveCamera() : nullptr;
    if (!c || c->GetParallelScale() <= 0) return 1;
    return 100.0 / c->GetParallelScale();
}

// The clicked view takes precedence over the one under the pointer, and the result is null when
// there is neither. excluirNaVistaAtual picks its view by the same rule.
vtkRenderer* CEditorDesenhos::rendererAtual() const {
    CCortesMPR* set = volume ? volume->cortes : nullptr;
    if (!set) return nullptr;
    CCorte2d* v = set->corteClicado ? set->corteClicado : set->corteSobMouse;
    return v ? v->renderer.Get() : nullptr;
}

namespace {

double distancia(PontoTela a, PontoTela b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Projects the point on the line and clamps the position to the segment, so beyond an end the
// distance is to that end. For a segment from (0,0) to (10,0), the point (5,3) is 3 away and
// (14,3) is 5 away. A segment of nearly no length is treated as a point, which avoids dividing by
// zero.
double distanciaSegmento(PontoTela c, PontoTela a, PontoTela b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double l2 = dx * dx + dy * dy;
    if (l2 <= 1e-6) return distancia(c, a);
    const double t = std::clamp(((c.x - a.x) * dx + (c.y - a.y) * dy) / l2, 0.0, 1.0);
    return distancia(c, {a.x + t * dx, a.y + t * dy});
}

struct Candidato {
    CDesenho* d = nullptr;
    int parte = 0;
    double dist = std::numeric_limits<double>::max();
    // The strict comparison keeps the earlier offer on a tie. As the hit test walks the list from
    // its end, the drawing painted on top wins.
    void oferecer(CDesenho* novo, int p, double dd) {
        if (dd < dist) {
            d = novo;
            parte = p;
            dist = dd;
        }
    }
};

}  // namespace

// Finds the drawing under a world point and stores it with the part that was hit. The old
// selection is cleared first, so a miss or a missing renderer leaves nothing selected. A hit on an
// end or label beats one on a body, even when the body is nearer, so handles can still be grabbed
// where lines cross.
bool CEditorDesenhos::selecionarDesenho(double x, double y, double z, int lado, double corte, vtkRenderer* renderer,
                                        int filtroTipo) {
    desenhoAtual = nullptr;
    parteSelecionada = 0;
    if (!renderer) renderer = rendererAtual();
    if (!renderer) return false;
    const ConversorTela tela(renderer);
    const PontoTela c = tela(x, y, z);
    const double k = fatorZoom(renderer);
    // The first pass considers only drawings whose group and phase are visible. The second drops
    // that condition and runs only if the first found nothing, so a hidden drawing cannot take a
    // hit from a visible one.
    for (int passo = 0; passo < 2; ++passo) {
        Candidato parte, corpo, ponto;
        for (int i = desenhos.size() - 1; i >= 0; --i) {
            CDesenho* d = desenhos.at(i);
            if (!estaNoCorte(*d, lado, corte)) continue;
            if (filtroTipo >= 0 && d->tipo != filtroTipo) continue;
            if (passo == 0 && !(grupoVisivel(*d) && faseVisivel(*d))) continue;
            const PontoTela a = tela(d->x, d->y, d->z);
            const PontoTela b = tela(d->x2, d->y2, d->z2);
            if (distancia(c, a) <= 10) parte.oferecer(d, 1, distancia(c, a));
            if (distancia(c, b) <= 10) parte.oferecer(d, 2, distancia(c, b));
            const QString texto = d->texto.trimmed();
            if (d->tipo == kDesenhoTexto && (lado == kLadoPan || lado == kLadoCortes) && !texto.isEmpty()) {
                // The text's box is estimated from its length without font metrics, and it extends
                // right and up from the second point. Ten characters at size 11 give s = 16.5, a
                // width of 99, a height of 16.5 and a margin of about 2.5 pixels.
                const double s = (d->tamanhoFonte > 0 ? d->tamanhoFonte : tamanhoFonteMedidaPadrao()) * 1.5;
                const double w = std::max(s * 0.6 * texto.size(), 1.0);
                const double h = std::max(s, 1.0);
                const double m = std::max(s * 0.15, 2.0);
                if (b.x - m <= c.x && c.x <= b.x + w + m && b.y - m <= c.y && c.y <= b.y + h + m)
                    corpo.oferecer(d, 0, 0);
            }
            const bool terceiro = terceiroPontoDefinido(*d);
            if (d->tipo == kDesenhoMedida) {
                PontoTela t;
                if (terceiro) {
                    t = tela(d->lnkX, d->lnkY, d->lnkZ);
                    // The same left and down shift that posicaoTextoMedida applies on this pane,
                    // repeated here because a label with its own third point does not go through
                    // that function.
                    if (lado == kLadoCortes) {
                        t.x -= tamanhoRotuloMedida(d->tamanhoFonte, k) * 0.9;
                        t.y -= tamanhoRotuloMedida(d->tamanhoFonte, k) * 0.6;
                    }
                } else {
                    t = posicaoTextoMedida(a, b, d->tamanhoFonte, k, lado);
                }
                const double u = tamanhoRotuloMedida(d->tamanhoFonte, k);
                // The label's text is only needed for its width, once the
                // pointer lies in its rows and right of its start.
                if (t.x - 3 <= c.x && t.y - 3 <= c.y && c.y <= t.y + u * 1.4 + 3) {
                    const QString rotulo = textoMedida(*d, terceiro);
                    const double w = rotulo.size() * u * 0.6;
                    if (c.x <= t.x + std::max(w, 3.0) + 3) {
                        // A label hit is recorded directly with distance 0, so no end point
                        // offered afterwards can replace it. The offset kept here lets
                        // moverTextoMedida drag the label without making its anchor jump to the
                        // pointer.
                        parte.d = d;
                        parte.parte = 3;
                        parte.dist = 0;
                        deslocamentoRotulo[0] = c.x - t.x;
                        deslocamentoRotulo[1] = c.y - t.y;
                    }
                }
            } else if (terceiro) {
                const PontoTela t = tela(d->lnkX, d->lnkY, d->lnkZ);
                if (distancia(c, t) <= 10) parte.oferecer(d, 3, distancia(c, t));
            }
            if (d->tipo == kDesenhoSeta && ladoCortePrincipal(lado) && !texto.isEmpty()) {
                PontoTela l = a;
                if (terceiro) {
                    l = tela(d->lnkX, d->lnkY, d->lnkZ);
                } else {
                    const double len = distancia(a, b);
                    if (len > 1e-4) {
                        const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
                        // Picks the normal whose y part is not negative, so the label stays on the
                        // upper side whichever way the arrow runs. For an arrow from (100,100) to
                        // (200,100) the label point is (80,108): 20 pixels behind the first point
                        // and 8 above it.
                        const double nx = ux >= 0 ? -uy : uy, ny = ux >= 0 ? ux : -ux;
                        l = {a.x - 20 * ux + 8 * nx, a.y - 20 * uy + 8 * ny};
                    }
                }
                if (distancia(c, l) <= 10) parte.oferecer(d, 3, distancia(c, l));
            }
            if (d->tipo == kDesenhoLinha || d->tipo == kDesenhoMedida || d->tipo == kDesenhoSeta ||
                d->tipo == kDesenhoQuadro || d->tipo == kDesenhoPino) {
                // A body is hit within 8 pixels of its line, slightly tighter than the 10 pixels
                // allowed around points.
                const double ds = distanciaSegmento(c, a, b);
                if (ds <= 8) corpo.oferecer(d, 0, ds);
            }
            if ((d->tipo == kDesenhoTexto || d->tipo == kDesenhoReferencia || d->tipo == kDesenhoPino) &&
                distancia(c, b) <= 10)
                ponto.oferecer(d, 0, distancia(c, b));
        }
        if (parte.d) {
            desenhoAtual = parte.d;
            parteSelecionada = parte.parte;
        } else if (corpo.d) {
            desenhoAtual = corpo.d;
        } else if (ponto.d) {
            desenhoAtual = ponto.d;
        }
        if (desenhoAtual) return true;
    }
    return false;
}

// The move is worked out in display pixels: the pointer is projected, the grab offset taken off
// and the result projected back to world. Storing it in the third point makes
// terceiroPontoDefinido true, so from then on the label has a fixed place instead of the computed
// one. The grab offset must come from the selecionarDesenho call that hit the label.
void CEditorDesenhos::moverTextoMedida(double x, double y, double z, vtkRenderer* renderer) {
    if (!desenhoAtual || !renderer) return;
    double d[3] = {0, 0, 0};
    vtkInteractorObserver::ComputeWorldToDisplay(renderer, x, y, z, d);
    double ax = d[0] - deslocamentoRotulo[0], ay = d[1] - deslocamentoRotulo[1];
    if (desenhoAtual->lado == kLadoCortes) {
        const double k = fatorZoom(renderer);
        ax += desenhoAtual->tamanhoFonte * 0.9 * k;
        ay += desenhoAtual->tamanhoFonte * 0.6 * k;
    }
    double w[4] = {0, 0, 0, 1};
    // The pointer's own depth is passed back in, so the label stays at the same distance from the
    // camera as the point it was dragged to.
    vtkInteractorObserver::ComputeDisplayToWorld(renderer, ax, ay, d[2], w);
    desenhoAtual->lnkX = w[0];
    desenhoAtual->lnkY = w[1];
    desenhoAtual->lnkZ = w[2];
}

// Steps through the visible drawings of the pane's present slice in list order and wraps at the
// end: with A, B and C, B leads to C and C leads to A. With no candidate the current drawing is
// left as it is.
void CEditorDesenhos::selecionarProximo(int lado) {
    parteSelecionada = 0;
    double posicao = 0;
    CCortesMPR* set = volume ? volume->cortes : nullptr;
    if (set) {
        CCorte2d* v = lado == kLadoCoronal   ? set->coronal
                      : lado == kLadoSagital ? set->sagital
                      : lado == kLadoAxial   ? set->axial
                                             : nullptr;
        if (v) posicao = v->posicaoCorte();
    }
    QList<CDesenho*> candidatos;
    for (CDesenho* d : desenhos)
        if (estaNoCorte(*d, lado, posicao) && grupoVisivel(*d) && faseVisivel(*d)) candidatos << d;
    for (int i = 0; i < candidatos.size(); ++i) {
        // Reaching the last entry means that it is the current one, that it is the only one, or
        // that the current drawing is not on this slice; each case goes to the first candidate.
        if (i == candidatos.size() - 1) {
            desenhoAtual = candidatos.first();
            return;
        }
        if (!desenhoAtual || desenhoAtual == candidatos.at(i)) {
            desenhoAtual = candidatos.at(i + 1);
            return;
        }
    }
}

void CEditorDesenhos::excluirDesenhoSelecionado(int lado) {
    if (!desenhoAtual || desenhoAtual->lado != lado) return;
    guardarDesfazer();
    // The report id and tag are copied out before the delete because the notifications below still
    // need them.
    const std::int32_t laudo = desenhoAtual->IdOrigemLaudoFalado;
    const QString tag = desenhoAtual->tag.trimmed();
    desenhos.removeOne(desenhoAtual);
    delete desenhoAtual;
    marcarAlterado();
    // The spoken-report entries and the findings that named the drawing
    // follow its removal.
    if (volume && laudo >= 0 && volume->listener)
        volume->listener->objetoAdicionado(kEventoHistoricoFaseRemovido, laudo);
    if (volume && !tag.isEmpty()) volume->notificarTagRemovida(tag);
    desenhoAtual = nullptr;
    parteSelecionada = 0;
}

// Only the last list entry qualifies, since that is where iniciarDesenho puts a new drawing. Call
// it before anything else saves an undo step, as it drops the newest snapshot without checking
// which action made it.
bool CEditorDesenhos::descartarDesenhoNovo() {
    if (!desenhoAtual || desenhos.isEmpty() || desenhos.last() != desenhoAtual) return false;
    desenhos.removeLast();
    delete desenhoAtual;
    desenhoAtual = nullptr;
    parteSelecionada = 0;
    // The snapshot iniciarDesenho took holds the list as it is again.
    if (!pilhaDesfazer.isEmpty()) {
        Instantaneo s = pilhaDesfazer.takeLast();
        apagar(s);
    }
    return true;
}

void CEditorDesenhos::excluirNaVistaAtual() {
    CCortesMPR* set = volume ? volume->cortes : nullptr;
    CCorte2d* v = set ? (set->corteClicado ? set->corteClicado : set->corteSobMouse) : nullptr;
    if (v) excluirDesenhoSelecionado(v->idVista);
}

// Empties the live list only; the undo and redo stacks and the study's changed flag stay as they
// are.
void CEditorDesenhos::limparDesenhos() {
    apagar(desenhos);
    desenhoAtual = nullptr;
    parteSelecionada = 0;
}

void CEditorDesenhos::limparMedidas() {
    const int fase = idFaseAtual();
    // Goes backwards so that removing an entry does not shift those still to be visited.
    for (int i = desenhos.size() - 1; i >= 0; --i) {
        CDesenho* d = desenhos.at(i);
        if (!d || (d->tipo != kDesenhoMedida && d->tipo != kDesenhoLinha) || d->Fase != fase) continue;
        if (d == desenhoAtual) {
            desenhoAtual = nullptr;
            parteSelecionada = 0;
        }
        desenhos.removeAt(i);
        delete d;
        marcarAlterado();
    }
}

// Answers for the whole pane, whatever the slice position: one drawing of the given phase is
// enough, and so is a point record on that pane of a type other than 6.
bool CEditorDesenhos::haDesenhoNoCorte(int lado, int indiceFase) const {
    for (const CDesenho* d : desenhos) {
        if (d->lado != lado) continue;
        if (d->grupoVisivel.isEmpty() || d->grupoVisivel == QLatin1String("0")) return true;
        bool ok = false;
        // toInt returns 0 for text that is not a number, so without the test of ok such a group
        // would count as phase 0. The call stands on the left because it has to run before ok is
        // read.
        if (d->grupoVisivel.toInt(&ok) == indiceFase && ok) return true;
    }
    if (volume && volume->pontos)
        for (const RegistroPonto* p : volume->pontos->lista1)
            if (p && p->lado == lado && p->tipo != 6) return true;
    return false;
}

// Call this before changing the list, as it saves the state to return to. The oldest snapshots go
// once there are more than 30, and the redo stack is emptied because its states no longer follow
// from the new edit.
void CEditorDesenhos::guardarDesfazer() {
    pilhaDesfazer.append(copiarTodos());
    while (pilhaDesfazer.size() > kMaxDesfazer) {
        Instantaneo velho = pilhaDesfazer.takeFirst();
        apagar(velho);
    }
    for (auto& s : pilhaRefazer) apagar(s);
    pilhaRefazer.clear();
}

// The live list is copied to the other stack before it is freed, which lets desfazer and refazer
// share this code with the stacks exchanged.
bool CEditorDesenhos::restaurar(QList<Instantaneo>& origem, QList<Instantaneo>& destino) {
    if (origem.isEmpty()) return false;
    destino.append(copiarTodos());
    Instantaneo s = origem.takeLast();
    apagar(desenhos);
    // Ownership of the drawings passes from the snapshot to the live list, so s must not be freed
    // here. The selection is cleared next because it pointed into the list just deleted.
    desenhos = s;
    desenhoAtual = nullptr;
    parteSelecionada = 0;
    marcarAlterado();
    return true;
}

bool CEditorDesenhos::desfazer() {
    return restaurar(pilhaDesfazer, pilhaRefazer);
}

// The push onto the undo stack here does not apply the limit.
bool CEditorDesenhos::refazer() {
    return restaurar(pilhaRefazer, pilhaDesfazer);
}

// Sets what the next arrows will take; existing ones keep their look. A width of 0 or less becomes
// 1 and a size of 0 or less becomes 11, so a new arrow cannot be invisible.
void CEditorDesenhos::setEstiloSeta(int espessura, int corRgb, float tamanho, bool negrito, bool italico, bool sombra,
                                    const QString& fonte) {
    corSeta = corRgb;
    espessuraSeta = espessura <= 0 ? 1 : espessura;
    negritoSeta = negrito;
    italicoSeta = italico;
    sombraSeta = sombra;
    tamanhoFonteSeta = tamanho <= 0 ? 11 : tamanho;
    fonteSeta = normalizarFonte(fonte);
}

void CEditorDesenhos::setEstiloTexto(float tamanho, bool negrito, bool italico, bool sombra, int corRgb,
                                     const QString& fonte) {
    tamanhoFonteTexto = tamanho <= 0 ? 11 : tamanho;
    negritoTexto = negrito;
    italicoTexto = italico;
    sombraTexto = sombra;
    corTexto = corRgb;
    fonteTexto = normalizarFonte(fonte);
}

QJsonArray CEditorDesenhos::paraJson() const {
    return desenhosParaJson(desenhos);
}
