/*
 * Paints the 2D overlay of a slice view and edits the point and measurement records shown in it.
 * Paint is the entry: it clears the handle positions, sharpens the rendered pixels, then draws in
 * layers, so what comes later lies on top: texts, border, crop box, reference lines, rulers,
 * measurements, element marks. World positions go through TradutorReal to the view's display
 * coordinates before they are drawn. The editing methods share the study's record list, the slice
 * set's pontoAtual index and extremidadeSelecionada, so an end has to be picked or a record added
 * before one can be moved. The drawing code keeps one pen, brush and text property for all layers,
 * so a step that changes them sets them back or the next step sets its own.
 */
#include "drawings/CQUZDesenhos.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Geometria.h"
#include "app/Lados.h"
#include "app/ListasPontos.h"
#include "app/NomePessoa.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "app/Traducao.h"
#include "drawings/CEditorDesenhos.h"
#include "drawings/EventosMouse.h"
#include "drawings/LinhasEmLote.h"
#include "drawings/PintorDesenhos.h"
#include "drawings/Tradutores.h"
#include "portas/IEventListener.h"
#include "segmentation/CDynamicSegEngine.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPontosPST.h"
#include "stores/ConsultaResumoDicom.h"
#include "stores/Ponto.h"
#include "stores/RegistroCaso.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/slices/NitidezTela.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <vtkBrush.h>
#include <vtkCamera.h>
#include <vtkContext2D.h>
#include <vtkImageData.h>
#include <vtkImageSlice.h>
#include <vtkPen.h>
#include <vtkPlane.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkStdString.h>
#include <vtkTextProperty.h>
#include <vtkVolume.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// One value for all the overlays in the process. Non-zero leaves out the four handle dots of the
// rotatable lines and the main view's border; the handle positions in alcas are still computed and
// stored.
int g_ocultarAlcas = 0;
// How long the study captions stay up, counted from the first paint after they are shown again.
constexpr double kTempoLegendasMs = 15000;

void escrever(vtkContext2D* c, double x, double y, const QString& t) {
    // An empty caption (a DICOM tag the study lacks) would still cost a
    // text draw on every frame.
    if (t.isEmpty()) return;
    // textoSimples runs before the conversion, and textoCabendo measures through the same call, so
    // the width measured is that of the text drawn.
    c->DrawString(static_cast<float>(x), static_cast<float>(y), vtkStdString(textoSimples(t).toStdString()));
}

/// `t` as it fits in `largura` pixels with the context's font: whole, or cut
/// with an ellipsis; empty when not even the ellipsis fits.
QString textoCabendo(vtkContext2D* c, const QString& t, double largura) {
    // Measures with the font now set in the context, so the font family and size must be set
    // before textoCabendo is called. Element 2 of the bounds is the width.
    const auto mede = [c](const QString& s) {
        float limites[4] = {0, 0, 0, 0};
        c->ComputeStringBounds(vtkStdString(textoSimples(s).toStdString()), limites);
        return static_cast<double>(limites[2]);
    };
    // A text that fits whole comes back untouched, with no ellipsis. Past this line the full
    // length is known not to fit, which is what lets naoCabe start there.
    if (t.isEmpty() || mede(t) <= largura) return t;
    // The longest head that fits with the ellipsis, found by halving (a few
    // measures a frame, not one per letter).
    const QString reticencias = QString(QChar(0x2026));
    // cabe is a length that fits, or 0 while none has been found; naoCabe is one that does not.
    // The loop narrows them until they are neighbours. With 8 letters of which 5 fit: 4 fits, 6
    // does not, 5 fits, and the search ends after three measures.
    int cabe = 0, naoCabe = t.size();
    while (naoCabe - cabe > 1) {
        const int n = (cabe + naoCabe) / 2;
        (mede(t.left(n).trimmed() + reticencias) <= largura ? cabe : naoCabe) = n;
    }
    // cabe still 0 means that not even one letter and the ellipsis fit, and the empty text
    // returned here is then skipped by escrever.
    return cabe > 0 ? t.left(cabe).trimmed() + reticencias : QString();
}

// The fraction is dropped and the size is kept at 1 or more: 12 at a scale of 1.5 gives 18, while
// 12 at 0.05 gives 0.6, which becomes 0 and then 1.
void tamanhoFonte(vtkContext2D* c, double tamanho) {
    c->GetTextProp()->SetFontSize(std::max(1, static_cast<int>(tamanho)));
}

}  // namespace

// Stores the value without rendering; the views follow it at their next paint.
void setOcultarAlcasOverlay(int ocultar) {
    g_ocultarAlcas = ocultar;
}
int ocultarAlcasOverlay() {
    return g_ocultarAlcas;
}

// One decimal, with a zero decimal blanked: 12.5 stays 12.5 with the language's separator, and
// 12.0 becomes "12 ". The replacement looks for a point, so it has to run before
// comSeparadorDecimal.
QString textoNumeroCorte(double posicao) {
    QString t = QString::number(posicao, 'f', 1);
    t.replace(QLatin1String(".0"), QLatin1String(" "));
    return comSeparadorDecimal(t);
}

CQUZDesenhos::CQUZDesenhos() = default;

CQUZDesenhos::~CQUZDesenhos() = default;

// Ties the overlay to a view kind: its colours, translators, extents and orientation letter. The
// extents are read from the study's limits at the time of the call, so volume has to be set first;
// without a study they are 0. Calling it again replaces the translators.
void CQUZDesenhos::setLado(int lado) {
    m_lado = lado;
    CConfiguracaoGlobal* g = configuracaoGlobal();
    const QString letraLado =
        g->idioma.toLower().startsWith(QLatin1String("pt")) ? QStringLiteral("E") : QStringLiteral("L");
    // Limits come in pairs of minimum and maximum, x then y then z, so 1, 3 and 5 are the upper
    // ends.
    const double* lim = volume ? volume->limites : nullptr;
    const double xmax = lim ? lim[1] : 0, ymax = lim ? lim[3] : 0, zmax = lim ? lim[5] : 0;
    // Colours of the three planes come from the settings; the secondary
    // and the other views have fixed ones.
    const auto rgb = [](const QColor& c) { return std::array<double, 3>{c.redF(), c.greenF(), c.blueF()}; };
    const auto coronal = rgb(g->corCoronal2), sagital = rgb(g->corSagital2), axial = rgb(g->corAxial2);
    // Colours for kinds with no case of their own: blue for the view, red and green for its two
    // lines.
    std::array<double, 3> propria{0, 0, 1}, linhaA{1, 0, 0}, linhaB{0, 1, 0};
    // The coronal pair, x across and z up, is the starting point; the sagittal case replaces the
    // horizontal extent with y, and the axial and kLadoNenhum cases replace the vertical one with
    // y.
    extensaoH = xmax;
    extensaoV = zmax;
    switch (lado) {
        case kLadoCoronal:
            propria = coronal, linhaA = axial, linhaB = sagital;
            tradutorInicio = std::make_unique<TradutorCoronal>();
            tradutorFim = std::make_unique<TradutorCoronal>();
            letraOrientacao = letraLado;
            break;
        case kLadoSagital:
            propria = sagital, linhaA = axial, linhaB = coronal;
            tradutorInicio = std::make_unique<TradutorSagital>();
            tradutorFim = std::make_unique<TradutorSagital>();
            extensaoH = ymax;
            letraOrientacao = QStringLiteral("A");
            break;
        case kLadoAxial:
            propria = axial, linhaA = coronal, linhaB = sagital;
            tradutorInicio = std::make_unique<TradutorAxial>();
            tradutorFim = std::make_unique<TradutorAxial>();
            extensaoV = ymax;
            letraOrientacao = letraLado;
            break;
        // This case and the default leave letraOrientacao as it was, so a letter from an earlier
        // call stays.
        case kLadoNenhum:
            propria = {1, 1, 0}, linhaA = {1, 0, 0}, linhaB = {1, 1, 0};
            tradutorInicio = std::make_unique<TradutorSec>();
            tradutorFim = std::make_unique<TradutorSec>();
            extensaoV = ymax;
            break;
        default:
            tradutorInicio = std::make_unique<TradutorCoronal>();
            tradutorFim = std::make_unique<TradutorCoronal>();
            break;
    }
    std::copy(propria.begin(), propria.end(), corPropria);
    std::copy(linhaA.begin(), linhaA.end(), corLinhaA);
    std::copy(linhaB.begin(), linhaB.end(), corLinhaB);
}

// Starts the caption time over: -1 means not started, and the next Paint that gets past its early
// returns writes the current time there. Without a slice view the reset still counts for a later
// paint.
void CQUZDesenhos::reexibirLegendas() {
    m_inicioExibicao = -1;
    if (corte) corte->renderizar();
}

// Anonymous mode hides the captions whatever the time. A negative start counts as visible. The
// limit itself is excluded: at 14999 ms they show, at 15000 ms they do not. The test runs during a
// paint and schedules nothing.
bool CQUZDesenhos::legendasVisiveis(double agora) const {
    if (configuracaoGlobal()->modoAnonimo) return false;
    return m_inicioExibicao < 0 || agora - m_inicioExibicao < kTempoLegendasMs;
}

// Projects the four corners of the crop box's cut with this view's plane, and its centre when
// centro is given. Returns false, with the outputs unwritten, when there is no renderer or slice
// set, when the box is empty, or when planoRecorte gives no plane for this view kind.
bool cantosRecorte(const CQUZDesenhos& d, double cantos[4][3], double centro[3]) {
    CVolumeCTR* v = d.volume;
    CCortesMPR* set = v ? v->cortes : nullptr;
    if (!d.corte || !d.corte->renderer || !set) return false;
    const double* b = set->caixaRecorte;
    // The box is stored as xmin, ymin, xmax, ymax, zmin, zmax, so the pairs to compare are 0 with
    // 2, 1 with 3 and 4 with 5. It is empty when all three pairs are equal; a box flat along just
    // one axis still counts.
    if (b[0] == b[2] && b[1] == b[3] && b[4] == b[5]) return false;
    Ponto3d u, w;
    double a = 0, h = 0;
    if (!v->planoRecorte(d.lado(), u, w, a, h)) return false;
    // Elements 6 to 8 hold the centre from which the half sides are measured.
    const double M[3] = {b[6], b[7], b[8]};
    // The signs go round the outline, not across it, because Paint joins corner i to corner i + 1.
    // With a side a of 40 the corners lie at -20, 20, 20 and -20 along u.
    static const int sinais[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    TradutorReal t;
    for (int i = 0; i < 4; ++i) {
        const double su = std::abs(a) / 2 * sinais[i][0], sw = std::abs(h) / 2 * sinais[i][1];
        t.converter(d.corte->renderer, M[0] + u.x * su + w.x * sw, M[1] + u.y * su + w.y * sw,
                    M[2] + u.z * su + w.z * sw, cantos[i]);
    }
    if (centro) t.converter(d.corte->renderer, M[0], M[1], M[2], centro);
    return true;
}

// The upright screen rectangle around the corners, which may be turned. The third coordinate is
// set to 0 since the result is a place on the screen. When there are no corners it returns false
// and leaves both arrays as they were.
bool CQUZDesenhos::limitesRecorte(double minimo[3], double maximo[3]) const {
    double cantos[4][3];
    if (!cantosRecorte(*this, cantos)) return false;
    for (int k = 0; k < 2; ++k) {
        minimo[k] = std::min({cantos[0][k], cantos[1][k], cantos[2][k], cantos[3][k]});
        maximo[k] = std::max({cantos[0][k], cantos[1][k], cantos[2][k], cantos[3][k]});
    }
    minimo[2] = maximo[2] = 0;
    return true;
}

// The crop box as two opposite screen corners. Both are zeroed first, so they hold defined values
// even when false is returned.
bool CQUZDesenhos::retanguloRecorte(double canto0[3], double canto1[3]) const {
    for (int i = 0; i < 3; ++i) canto0[i] = canto1[i] = 0;
    CCortesMPR* set = volume ? volume->cortes : nullptr;
    if (!set || !corte || !corte->renderer) return false;
    const double* b = set->caixaRecorte;
    if (b[0] == b[2] && b[1] == b[3] && b[4] == b[5]) return false;
    // The rectangle around the projected corners is preferred, and then canto0 is the lower left.
    // The fallback below projects two opposite corners of the box itself, whose screen order
    // depends on the view, so callers take the minimum and maximum themselves.
    if (limitesRecorte(canto0, canto1)) return true;
    TradutorReal t;
    t.converter(corte->renderer, b[0], b[1], b[4], canto0);
    t.converter(corte->renderer, b[2], b[3], b[5], canto1);
    return true;
}

namespace {

// The current phase's number, or 0 without a study or phase. Records are stamped with it, and
// desenharRegistro compares it again to decide what belongs to the phase on show.
int idFase(const CVolumeCTR* v) {
    return v && v->faseAtual ? v->faseAtual->numero : 0;
}

QList<RegistroPonto*>* listaRegistros(CVolumeCTR* v) {
    return v && v->pontos ? &v->pontos->lista1 : nullptr;
}

// The record that pontoAtual points to. The index can be -1 for an empty list or be left over from
// a longer one, so it is checked here and callers need to test for null alone.
RegistroPonto* registroAtual(CVolumeCTR* v) {
    QList<RegistroPonto*>* l = listaRegistros(v);
    if (!l || !v->cortes) return nullptr;
    const int i = v->cortes->pontoAtual;
    return i >= 0 && i < l->size() ? l->at(i) : nullptr;
}

/// The two in-plane world axes of a view kind (coronal x z, sagittal y z,
/// axial and others x y).
void eixosPlano(int lado, int& a, int& b) {
    a = lado == kLadoSagital ? 1 : 0;
    b = lado == kLadoCoronal || lado == kLadoSagital ? 2 : 1;
}

}  // namespace

// Appends an empty record for this view kind and makes it the current one, so that
// definirExtremidade and definirPontoAtual act on it next. Without a slice set it is appended but
// nothing becomes current.
void CQUZDesenhos::novoRegistro() {
    QList<RegistroPonto*>* l = listaRegistros(volume);
    if (!l) return;
    auto* r = new RegistroPonto();  // the study's point list owns it
    r->lado = m_lado;
    l->append(r);
    if (volume->cortes) volume->cortes->pontoAtual = static_cast<int>(l->size()) - 1;
}

// Adds a record at a point and moves the landmark definitions on. The order matters: the record
// must be in the list and current before definirExtremidade can find it, and the pending landmark
// is handled after the record has its coordinates.
void CQUZDesenhos::adicionarPonto(double x, double y, double z, int tipo) {
    QList<RegistroPonto*>* l = listaRegistros(volume);
    if (!l) return;
    volume->alterado = true;
    novoRegistro();
    RegistroPonto* r = l->last();
    definirPonto(r, x, y, z);
    // Type 6 records do not take the phase number as their id; the others do, which ties them to
    // the phase in which they were placed.
    if (tipo != 6) r->id = idFase(volume);
    CCortesMPR* set = volume->cortes;
    if (!set) {
        // registroAtual needs a slice set and would find nothing here, so the new record is
        // written directly and the landmark steps are left out.
        r->definir(x, y, z, tipo);
        return;
    }
    definirExtremidade(x, y, z, tipo);
    set->definirPontoPendente();
    // Kept because the steps below may change the current index; it is put back before the
    // listener is told, so the record just added stays current.
    const int indice = set->pontoAtual;
    CPontosPST* definicoes = volume->dados ? volume->dados->pontosCaso() : nullptr;
    // A reference into the slice set: the ++ below advances the set's own index, and the listener
    // receives the value after the advance. A definition with an id of 10000 or more moves the
    // index by one directly; in other cases proximoPontoPendente does the moving.
    int& s = set->indicePontoDefinicao;
    if (definicoes && s >= 0 && s < definicoes->lista.size() && definicoes->lista.at(s) &&
        definicoes->lista.at(s)->id >= 10000)
        ++s;
    else
        set->proximoPontoPendente();
    set->pontoAtual = indice;
    if (volume->listener) volume->listener->PontoSelecionado(0, s);
}

// Moves the end chosen by selecionarExtremidade. With any choice but 1 the point and type go to
// the record's definir and nothing else changes. Does nothing without a current record.
void CQUZDesenhos::definirExtremidade(double x, double y, double z, int tipo) {
    RegistroPonto* r = registroAtual(volume);
    if (!r) return;
    if (extremidadeSelecionada != 1) {
        r->definir(x, y, z, tipo);
        return;
    }
    // The first end follows the pointer on the view's own plane only; its
    // coordinate across the plane stays.
    int a, b;
    // For an axial view a and b are x and y, so dragging to (10, 20, 30) changes x to 10 and y to
    // 20 and leaves z alone.
    eixosPlano(m_lado, a, b);
    double* p1[3] = {&r->x, &r->y, &r->z};
    const double novo[3] = {x, y, z};
    *p1[a] = novo[a];
    *p1[b] = novo[b];
    // An end moved while another phase is shown brings the record over to that phase, except for
    // type 6.
    if (r->tipo != 6) r->id = idFase(volume);
}

// Places the current record through definirPonto, whatever end is selected, and stamps it with the
// current phase unless it is of type 6.
void CQUZDesenhos::definirPontoAtual(double x, double y, double z) {
    RegistroPonto* r = registroAtual(volume);
    if (!r) return;
    definirPonto(r, x, y, z);
    if (r->tipo != 6) r->id = idFase(volume);
}

// Finds the record end near a point, makes its record current and returns 1 or 2, or 0 for none.
// There are two searches: over the whole list on the screen, when all points are shown, the list
// is empty or the measuring tool is active; otherwise over the current record alone, in world
// coordinates. After a miss the last record becomes current.
int CQUZDesenhos::selecionarExtremidade(double x, double y, double z, int tipoVista) {
    // Counts display pixels in the screen search and world units in the other one. The comparison
    // is strict, so a distance of exactly 4 is a miss.
    constexpr double kTolerancia = 4;
    extremidadeSelecionada = 0;
    QList<RegistroPonto*>* l = listaRegistros(volume);
    CCortesMPR* set = volume ? volume->cortes : nullptr;
    if (!l || !set) return 0;
    const int ultimo = static_cast<int>(l->size()) - 1;
    // Stands in when the study has no display profile, so the code below can read the options
    // without testing for null.
    const PerfilDisplay padrao;
    const PerfilDisplay& perfil = volume->perfilDisplay ? *volume->perfilDisplay : padrao;
    const int ferramenta = set->ferramentaAtual();
    if (perfil.mostrarTodosPontos || l->isEmpty() || ferramenta == kFerramentaMedir) {
        // Set before the search so that a miss, or the lack of a view to project with, already
        // leaves the last record current; for an empty list that is -1, which registroAtual treats
        // as none.
        set->pontoAtual = ultimo;
        // The clicked view is the one whose projection fits the pointer; this overlay's own view
        // is used when the clicked one is missing or has no renderer.
        CCorte2d* vista = set->corteClicado && set->corteClicado->renderer ? set->corteClicado : corte;
        if (!vista || !vista->renderer) return 0;
        double d[3], e1[3], e2[3];
        TradutorReal t;
        t.converter(vista->renderer, x, y, z, d);
        for (int i = 0; i < l->size(); ++i) {
            const RegistroPonto* r = l->at(i);
            // The landmark tool picks records of type 6 and no others; with another tool those are
            // the ones passed over.
            if (!r || (ferramenta == kFerramentaPontos) != (r->tipo == 6)) continue;
            t.converter(vista->renderer, r->x, r->y, r->z, e1);
            t.converter(vista->renderer, r->x2, r->y2, r->z2, e2);
            int acerto = 0;
            if (std::fabs(e1[0] - d[0]) < kTolerancia && std::fabs(e1[1] - d[1]) < kTolerancia)
                acerto = 1;
            else if (std::fabs(e2[0] - d[0]) < kTolerancia && std::fabs(e2[1] - d[1]) < kTolerancia)
                acerto = 2;
            // The first match in list order wins, and within a record the first end goes before
            // the second. Depth is not compared, so ends that coincide on the screen are settled
            // by this order.
            if (acerto) {
                set->pontoAtual = i;
                extremidadeSelecionada = acerto;
                return acerto;
            }
        }
        return 0;
    }
    const int atual = set->pontoAtual;
    const RegistroPonto* r = atual >= 0 && atual < l->size() ? l->at(atual) : nullptr;
    // The world axis left out of the comparison, the one across the clicked view: y for type 1, x
    // for type 2, z for type 3. Other types compare all three.
    const int pular = tipoVista == 1 ? 1 : tipoVista == 2 ? 0 : tipoVista == 3 ? 2 : -1;
    auto perto = [&](double px, double py, double pz) {
        const double p[3] = {px, py, pz}, q[3] = {x, y, z};
        for (int i = 0; i < 3; ++i)
            if (i != pular && !(std::fabs(p[i] - q[i]) < kTolerancia)) return false;
        return true;
    };
    // The second test overwrites the first, so when both ends are near, as in a very short
    // segment, the second end is the one chosen here.
    if (r) {
        if (perto(r->x, r->y, r->z)) extremidadeSelecionada = 1;
        if (perto(r->x2, r->y2, r->z2)) extremidadeSelecionada = 2;
    }
    if (!extremidadeSelecionada) set->pontoAtual = ultimo;
    return extremidadeSelecionada;
}

// Returns the first record with this id, or -1. Ids can repeat, since records of one phase share
// its number. It also clears the selected end, so a pick made earlier no longer holds after this
// call.
int CQUZDesenhos::indicePontoPorId(int id) {
    extremidadeSelecionada = 0;
    QList<RegistroPonto*>* l = listaRegistros(volume);
    if (!l) return -1;
    for (int i = 0; i < l->size(); ++i)
        if (l->at(i) && l->at(i)->id == id) return i;
    return -1;
}

void CQUZDesenhos::removerUltimoItem() {
    if (volume && volume->cortes) volume->cortes->removerUltimoItem();
}

// --- reference lines --------------------------------------------------------------

void CQUZDesenhos::atualizarLinhasReferencia() {
    CCortesMPR* set = volume ? volume->cortes : nullptr;
    if (!set) return;
    // All three points start at the common crossing of the slices; below, two of them are moved
    // along one in-plane axis so that each gives a direction together with the crossing.
    const Ponto3d c = set->centroCortes();
    for (double* p : {pontoHorizontal, pontoCruzamento, pontoVertical}) {
        p[0] = c.x;
        p[1] = c.y;
        p[2] = c.z;
    }
    // 85 % of half the upper limit along the axis, with the fraction dropped: a limit of 100 gives
    // 42.5 and so 42.
    auto deslocamento = [&](int eixo) { return std::trunc(volume->limites[2 * eixo + 1] * 0.5 * 0.85); };
    switch (m_lado) {
        case kLadoCoronal:
            pontoHorizontal[0] -= deslocamento(0);
            pontoVertical[2] -= deslocamento(2);
            break;
        case kLadoSagital:
            pontoHorizontal[1] -= deslocamento(1);
            pontoVertical[2] -= deslocamento(2);
            break;
        case kLadoAxial:
            pontoHorizontal[0] -= deslocamento(0);
            // In the axial view the vertical point goes towards higher y, while the other offsets
            // go towards lower values. posicionarAlca uses the same directions as its fallback.
            pontoVertical[1] += deslocamento(1);
            break;
        default: break;
    }
}

// Recomputes the crossing and the two line points from the slice planes when they can be tilted.
// It does nothing off the three main views or without a plane and a slice set.
void CQUZDesenhos::atualizarAngulo() {
    if (!corte || !corte->planoCorte() || !ladoCortePrincipal(m_lado) || !volume || !volume->cortes) return;
    CCortesMPR* set = volume->cortes;
    // Each line in this view is where another view's plane cuts it. The first comes from the axial
    // plane, or from the coronal one when this view is axial; the second from the sagittal plane,
    // or from the coronal one when this view is sagittal.
    CCorte2d* vistaA = m_lado == kLadoAxial ? set->coronal : set->axial;
    CCorte2d* vistaB = m_lado == kLadoSagital ? set->coronal : set->sagital;
    double o[3], n[3];
    corte->planoCorte()->GetOrigin(o);
    corte->planoCorte()->GetNormal(n);
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A normal of no length gives no direction, so the points keep their last position.
    if (len < 1e-6) return;
    for (double& v : n) v /= len;
    std::copy(o, o + 3, pontoCruzamento);
    // The points still hold their previous positions here, and posicionarAlca needs them to keep
    // each on its side of the crossing.
    posicionarAlca(pontoHorizontal, vistaA, m_lado, 1, volume, o, n);
    posicionarAlca(pontoVertical, vistaB, m_lado, 3, volume, o, n);
}

// Puts a line point on the intersection of this view's plane, with origin o and unit normal n, and
// the plane of the other view. papel 1 is the horizontal point; other values are taken as the
// vertical one. The point is both input and output, and stays as it is when the other plane or the
// study is missing.
void posicionarAlca(double ponto[3], CCorte2d* outra, int lado, int papel, CVolumeCTR* volume, const double o[3],
                    const double n[3]) {
    if (!ponto || !outra || !outra->planoCorte() || !volume) return;
    // Fallback direction for when the planes are parallel or the point lies on the origin: the
    // same side as in atualizarLinhasReferencia. eixo also chooses the limit that sets the
    // distance.
    double f[3] = {0, 0, 0};
    int eixo = 0;
    if (lado == kLadoCoronal) {
        eixo = papel == 1 ? 0 : 2;
        f[eixo] = -1;
    } else if (lado == kLadoSagital) {
        eixo = papel == 1 ? 1 : 2;
        f[eixo] = -1;
    } else {
        eixo = papel == 1 ? 0 : 1;
        f[eixo] = papel == 1 ? -1 : 1;
    }
    double m[3];
    outra->planoCorte()->GetNormal(m);
    // The cross product of two plane normals runs along the line the planes share. For a coronal
    // normal (0, 1, 0) and an axial one (0, 0, 1) it is (1, 0, 0), the x axis.
    double d[3] = {n[1] * m[2] - n[2] * m[1], n[2] * m[0] - n[0] * m[2], n[0] * m[1] - n[1] * m[0]};
    auto normalizar = [&](double v[3]) {
        const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // Below this length the division would blow up, so the fallback is copied in instead; this
        // covers parallel planes and a point that has not been moved away from the origin yet.
        if (l < 1e-6) {
            std::copy(f, f + 3, v);
            return;
        }
        for (int i = 0; i < 3; ++i) v[i] /= l;
    };
    normalizar(d);
    double q[3] = {ponto[0] - o[0], ponto[1] - o[1], ponto[2] - o[2]};
    normalizar(q);
    // A cross product can point either way along the line. Turning it to the side where the point
    // was keeps the handle from jumping across the crossing: with d = (1, 0, 0) and the old point
    // at lower x, the product is -1 and d becomes (-1, 0, 0).
    if (d[0] * q[0] + d[1] * q[1] + d[2] * q[2] < 0)
        for (double& v : d) v = -v;
    // The same 85 % of half the limit as in atualizarLinhasReferencia, here without dropping the
    // fraction: a limit of 100 puts the point 42.5 from the origin.
    const double h = volume->limites[2 * eixo + 1] * 0.5 * 0.85;
    for (int i = 0; i < 3; ++i) ponto[i] = o[i] + h * d[i];
}

// The factors desenharRegistro applies to the offsets of an arrow's two barbs. x decides whenever
// the ends differ in it, and both signs are then equal; an exactly vertical arrow is decided by y,
// with opposite signs. Ends that coincide give -1 twice, so the outputs are set in all cases.
void sinaisFarpasSeta(const double p1[2], const double p2[2], double& s1, double& s2) {
    if (p1[0] != p2[0]) {
        s1 = s2 = p1[0] > p2[0] ? -1 : 1;
    } else if (p1[1] < p2[1]) {
        s1 = 1;
        s2 = -1;
    } else if (p1[1] > p2[1]) {
        s1 = -1;
        s2 = 1;
    } else {
        s1 = s2 = -1;
    }
}

// Turns a line's angle into one for its caption, flipping by half a turn what would read upside
// down. A line angle of 225 gives 135, which becomes 315; one of 150 gives 210, which becomes 30.
// Exactly 90, 180 and 270 pass unchanged.
double anguloTextoRegistro(const double p1[2], const double p2[2]) {
    double w = 360 - anguloLinhaGraus(p1[0], p1[1], p2[0], p2[1]);
    if (w > 90 && w < 180)
        w += 180;
    else if (w > 180 && w < 270)
        w -= 180;
    return w;
}

// Distance from a point to the pane's border along a direction, in multiples of (dx, dy), so in
// pixels for a unit vector. From (100, 50) along (0.6, 0.8) in a 400 by 300 pane the right side is
// 500 away and the top 312.5, and the nearer one is returned. A point with no border ahead of it
// gives 0.
double distanciaAteBorda(double x, double y, double dx, double dy, double largura, double altura) {
    double r = 0;
    bool achou = false;
    auto considerar = [&](double t) {
        // Written as a negated comparison so that NaN is turned away together with zero and
        // negative distances, which lie behind the point.
        if (!(t > 0) || !std::isfinite(t)) return;
        r = achou ? std::min(r, t) : t;
        achou = true;
    };
    // A component near zero runs along that pair of sides and never meets them in practice, so the
    // division is skipped.
    if (std::fabs(dx) > 1e-6) considerar(((dx > 0 ? largura : 0) - x) / dx);
    if (std::fabs(dy) > 1e-6) considerar(((dy > 0 ? altura : 0) - y) / dy);
    return std::isfinite(r) ? r : 0;
}

namespace {

/// The brush ring at the crossing for the brush tools (17 paint green, 18
/// erase red); brush opacity 0 afterwards.
/// The dashed light-red pen and half-transparent light-blue brush of the
/// calibration line and of the contour pane's crop lines.
void canetaTracejada(vtkContext2D* c) {
    // Leaves the pen dashed and the brush half transparent; the caller has to set both back after
    // drawing.
    c->GetPen()->SetColorF(1, 0.5, 0.5);
    c->GetPen()->SetLineType(vtkPen::DASH_LINE);
    c->GetBrush()->SetColorF(0.8, 0.8, 1);
    c->GetBrush()->SetOpacityF(0.5);
}

// Returns without touching the context for other tools, so it can be called unconditionally. The
// radius is the gap that Paint has already converted to pixels, which makes the ring fill the
// opening between the reference lines.
void pintarAnelPincel(vtkContext2D* c, int ferramenta, float x, float y, float raio) {
    if (!ferramentaPincelIA(ferramenta)) return;
    const double cor[3] = {ferramenta == kFerramentaPincel ? 0.2 : 1.0, ferramenta == kFerramentaPincel ? 1.0 : 0.2,
                           0.2};
    c->GetPen()->SetColorF(cor[0], cor[1], cor[2]);
    c->GetPen()->SetOpacityF(0.8);
    c->GetBrush()->SetColorF(cor[0], cor[1], cor[2]);
    c->GetBrush()->SetOpacityF(0.2);
    c->DrawEllipse(x, y, raio, raio);
    c->GetBrush()->SetOpacityF(0);
}

}  // namespace

// Draws the two reference lines that turn with the planes, and records their ends in
// extremosLinhaA and extremosLinhaB and the four handles in alcas. gap is the free radius round
// the crossing. In a thumbnail the lines are not drawn but the positions are still recorded; while
// capturing, the handles are recorded but not drawn.
void CQUZDesenhos::pintarLinhasReferencia(vtkContext2D* c, double gap, bool miniatura, bool capturando) {
    CConfiguracaoGlobal* g = configuracaoGlobal();
    const PerfilDisplay padrao;
    const PerfilDisplay& perfil = volume->perfilDisplay ? *volume->perfilDisplay : padrao;
    vtkRenderer* ren = corte->renderer;
    const bool layout2 = volume->modoAngulacao == 2;
    const int ferramentaAtiva = volume->cortes ? volume->cortes->ferramentaAtual() : 0;
    c->GetPen()->SetOpacityF(1);
    c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
    c->GetPen()->SetWidth(static_cast<float>(g->espLinha));
    // Has to come before the conversions below, which read the points it rewrites.
    if (layout2) atualizarAngulo();
    double H[3], P[3];
    TradutorReal t;
    t.converter(ren, pontoHorizontal[0], pontoHorizontal[1], pontoHorizontal[2], H);
    t.converter(ren, pontoCruzamento[0], pontoCruzamento[1], pontoCruzamento[2], P);
    const double dx = P[0] - H[0], dy = P[1] - H[1];
    const double comprimento = std::sqrt(dx * dx + dy * dy);
    // Horizontal point and crossing fall on the same pixel position, so there is no line to draw.
    // Coming from Paint, alcas is still all zeros at this exit.
    if (!(comprimento > 0)) return;  // the directions are undefined
    // The second line is the first turned by a quarter on the screen; pontoVertical is not used
    // for it, so the two always look perpendicular.
    const double u[2] = {dx / comprimento, dy / comprimento}, v[2] = {-u[1], u[0]};
    const int* tamanho = ren->GetSize();
    const double wid = tamanho[0], hei = tamanho[1];
    // t1 and t2 reach the border ahead of and behind the crossing along u, t3 and t4 along v. They
    // bound the lines and also scale the handle distances below.
    const double t1 = distanciaAteBorda(P[0], P[1], u[0], u[1], wid, hei);
    const double t2 = distanciaAteBorda(P[0], P[1], -u[0], -u[1], wid, hei);
    const double t3 = distanciaAteBorda(P[0], P[1], v[0], v[1], wid, hei);
    const double t4 = distanciaAteBorda(P[0], P[1], -v[0], -v[1], wid, hei);
    auto linha = [c](double x1, double y1, double x2, double y2) {
        c->DrawLine(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2));
    };
    c->GetBrush()->SetColorF(0.8, 0.8, 1);
    c->GetBrush()->SetOpacityF(0.5);
    const double* dirs[2] = {u, v};
    const double* cores[2] = {corLinhaA, corLinhaB};
    const double frente[2] = {t1, t3}, tras[2] = {t2, t4};
    double* extremos[2] = {extremosLinhaA, extremosLinhaB};
    for (int k = 0; k < 2; ++k) {
        const double* d = dirs[k];
        c->GetPen()->SetColorF(cores[k][0], cores[k][1], cores[k][2]);
        c->GetPen()->SetOpacityF(0.5);
        c->GetPen()->SetLineType(layout2 ? vtkPen::SOLID_LINE : vtkPen::DASH_LINE);
        if (!miniatura) {
            linha(P[0] - gap * d[0], P[1] - gap * d[1], P[0] - tras[k] * d[0], P[1] - tras[k] * d[1]);
            linha(P[0] + gap * d[0], P[1] + gap * d[1], P[0] + frente[k] * d[0], P[1] + frente[k] * d[1]);
            if (perfil.guiasFina && layout2) {
                // The faint line runs through the gap from the crossing itself, under a quarter of
                // the opacity, so the centre can be followed without hiding the image there.
                c->GetPen()->SetOpacityF(0.25);
                linha(P[0], P[1], P[0] - tras[k] * d[0], P[1] - tras[k] * d[1]);
                linha(P[0], P[1], P[0] + frente[k] * d[0], P[1] + frente[k] * d[1]);
            }
        }
        // The full line from border to border, without the gap: these are the recorded ends, not
        // the drawn pieces.
        const double e[4] = {P[0] - tras[k] * d[0], P[1] - tras[k] * d[1], P[0] + frente[k] * d[0],
                             P[1] + frente[k] * d[1]};
        std::copy(e, e + 4, extremos[k]);
        c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
        // With the other layouts the upright cross is drawn too, solid beside the dashed turning
        // lines. 5000 is simply far past the pane; the drawing is cut off at its edge.
        if (!layout2 && !miniatura) {
            if (k == 0) {
                linha(P[0] - gap, P[1], 0, P[1]);
                linha(P[0] + gap, P[1], 5000, P[1]);
            } else {
                linha(P[0], P[1] - gap, P[0], 0);
                linha(P[0], P[1] + gap, P[0], 5000);
            }
        }
    }
    if (perfil.pontinho && !ferramentaPincelIA(ferramentaAtiva))
        c->DrawEllipse(static_cast<float>(P[0]), static_cast<float>(P[1]), 1, 1);
    pintarAnelPincel(c, ferramentaAtiva, static_cast<float>(P[0]), static_cast<float>(P[1]), static_cast<float>(gap));
    // Handles sit at this share of the way to the border, between 0.6 and 0.8, growing as the
    // camera zooms in. A parallel scale of 50 gives (2 - 1.6) / 2.4 = 0.17 and so about 0.63; a
    // scale of 25 gives 1 and so 0.8.
    double k = 0.6;
    if (vtkCamera* cam = ren->GetActiveCamera()) {
        const double S = cam->GetParallelScale();
        // Keeps a scale of zero out of the division below and takes the closest-zoom share
        // instead.
        if (S < 1e-6) {
            k = 0.8;
        } else {
            const double f = std::clamp((100 / S - 1.6) / 2.4, 0.0, 1.0);
            k = 0.6 + 0.2 * f;
        }
    }
    // Handles stay at least 12 pixels outside the gap even near a border. With a gap of 20 and 40
    // pixels to the border, 0.6 of the way is 24, so 32 is used.
    const double r = gap + 12;
    const double h1 = std::max(k * t1, r), h2 = std::max(k * t2, r), h3 = std::max(k * t3, r), h4 = std::max(k * t4, r);
    const double a[8] = {P[0] - h2 * u[0], P[1] - h2 * u[1], P[0] + h1 * u[0], P[1] + h1 * u[1],
                         P[0] - h4 * v[0], P[1] - h4 * v[1], P[0] + h3 * v[0], P[1] + h3 * v[1]};
    // Pairs of x and y in the order behind u, ahead on u, behind v, ahead on v. They are stored
    // before the test below, so hidden handles still have positions.
    std::copy(a, a + 8, alcas);
    if (!capturando && !g_ocultarAlcas) {
        c->GetPen()->SetColorF(corLinhaB[0], corLinhaB[1], corLinhaB[2]);
        c->GetPen()->SetOpacityF(0.85);
        for (int i = 0; i < 4; ++i)
            c->DrawEllipse(static_cast<float>(a[2 * i]), static_cast<float>(a[2 * i + 1]), 2, 2);
    }
    c->GetBrush()->SetOpacityF(1);
}

// Draws the study's records that belong in this view. Type 6 records are dots that appear whatever
// view they were placed in; the others are handed to desenharRegistro if their lado is this
// view's.
void CQUZDesenhos::pintarRegistros(vtkContext2D* c) {
    QList<RegistroPonto*>* l = listaRegistros(volume);
    CCortesMPR* set = volume->cortes;
    if (!l || !set) return;
    const PerfilDisplay padrao;
    const PerfilDisplay& perfil = volume->perfilDisplay ? *volume->perfilDisplay : padrao;
    const int ferramenta = set->ferramentaAtual();
    const double* lim = volume->limites;
    TradutorReal t;
    for (int i = 0; i < l->size(); ++i) {
        const RegistroPonto* r = l->at(i);
        if (!r) continue;
        const bool atual = i == set->pontoAtual;
        if (r->tipo == 6) {
            // Unless the profile shows all points, a dot appears just for the current record and
            // while the landmark tool is active.
            if (!perfil.mostrarTodosPontos && !(atual && ferramenta == kFerramentaPontos)) continue;
            // The colour tells in which half of the volume the point lies along each axis: with
            // limits of 100, a point at (80, 20, 60) gets (1, 0.5, 1).
            const double cor[3] = {r->x > lim[1] / 2 ? 1.0 : 0.5, r->y > lim[3] / 2 ? 1.0 : 0.5,
                                   r->z > lim[5] / 2 ? 1.0 : 0.5};
            c->GetPen()->SetColorF(cor[0], cor[1], cor[2]);
            c->GetBrush()->SetColorF(cor[0], cor[1], cor[2]);
            double p[3];
            t.converter(corte->renderer, r->x2, r->y2, r->z2, p);
            c->DrawEllipse(static_cast<float>(p[0]), static_cast<float>(p[1]), 1, 1);
            if (atual && perfil.numero) escrever(c, p[0] + 25, p[1] + 25, QStringLiteral("%0").arg(r->textoNome()));
            continue;
        }
        if (r->lado == m_lado) desenharRegistro(*r, c, atual);
    }
    // The last record may have been a dashed guide, and the layers after this one expect a solid
    // pen.
    c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
}

// Draws one record by its type: 14 a rectangle, 11 and 12 dashed guides, 5 an arrow, 1 a line with
// its length, the rest a plain line. The current record is white, the others green. Type 14 and
// the guides show in all phases; the others need the id of the current one.
void CQUZDesenhos::desenharRegistro(const RegistroPonto& r, vtkContext2D* c, bool atual) {
    const bool guia = r.tipo == 11 || r.tipo == 12;
    c->GetPen()->SetLineType(guia ? vtkPen::DASH_LINE : vtkPen::SOLID_LINE);
    const double e = corte->posicaoCorte();
    // The record's coordinate across the view, compared with the slice position: a record at z =
    // 10.1 shows on an axial slice at 10.0 but not at 10.5. Other view kinds take the slice
    // position itself and so pass the test. Guides skip it.
    const double noCorte = m_lado == kLadoAxial ? r.z : m_lado == kLadoCoronal ? r.y : m_lado == kLadoSagital ? r.x : e;
    if (!(std::fabs(noCorte - e) < 0.25) && !guia) return;
    double p1[3], p2[3];
    TradutorReal t;
    t.converter(corte->renderer, r.x, r.y, r.z, p1);
    t.converter(corte->renderer, r.x2, r.y2, r.z2, p2);
    if (atual)
        c->GetPen()->SetColorF(1, 1, 1);
    else
        c->GetPen()->SetColorF(0, 1, 0);
    const float x1 = static_cast<float>(p1[0]), y1 = static_cast<float>(p1[1]);
    const float x2 = static_cast<float>(p2[0]), y2 = static_cast<float>(p2[1]);
    const bool daFase = r.id == idFase(volume);
    if (r.tipo == 14) {
        // A transparent brush leaves just the rectangle's outline; the opacity is set back at once
        // for the shapes that follow.
        c->GetBrush()->SetOpacityF(0);
        c->DrawRect(x1, y1, x2 - x1, y2 - y1);
        c->GetBrush()->SetOpacityF(1);
    } else if (guia) {
        const int* tamanho = corte->renderer->GetSize();
        const double wid = tamanho[0], hei = tamanho[1];
        // A guide turns red when its first end is within 6 pixels of the left or bottom edge. Type
        // 11 also looks at the top edge and type 12 at the right one. The second end is not looked
        // at.
        bool borda = (p1[1] >= 0 && p1[1] <= 6) || (p1[0] >= 0 && p1[0] <= 6);
        if (r.tipo == 11) borda = borda || (p1[1] >= hei - 6 && p1[1] <= hei);
        if (r.tipo == 12) borda = borda || (p1[0] >= wid - 6 && p1[0] <= wid);
        if (borda) c->GetPen()->SetColorF(1, 0, 0);
        c->DrawLine(x1, y1, x2, y2);
    } else if (r.tipo != 6 && daFase) {
        c->DrawLine(x1, y1, x2, y2);
    }
    if (r.tipo == 5 && daFase) {
        const double a = anguloLinhaRadianos(p1[0], p1[1], p2[0], p2[1]);
        double s1 = 1, s2 = 1;
        sinaisFarpasSeta(p1, p2, s1, s2);
        c->DrawLine(x2, y2, static_cast<float>(p2[0] + 12 * s1 * std::cos(a + 10)),
                    static_cast<float>(p2[1] + 12 * s1 * std::sin(a + 10)));
        c->DrawLine(x2, y2, static_cast<float>(p2[0] + 12 * s2 * std::cos(a - 10)),
                    static_cast<float>(p2[1] + 12 * s2 * std::sin(a - 10)));
    }
    if (r.tipo == 1 && daFase) {
        // The length in this view's own plane: the plain x-y distance would
        // be wrong off the axial view.
        const double p[3] = {r.x, r.y, r.z}, q[3] = {r.x2, r.y2, r.z2};
        const double d = distanciaNoPlano(m_lado, p, q);
        const double w = anguloTextoRegistro(p1, p2);
        vtkTextProperty* tp = c->GetTextProp();
        tp->SetColor(0, 1, 0);
        // The text property is shared with all other captions, so the turn and the green colour
        // are undone right after the length is written.
        tp->SetOrientation(w);
        escrever(c, p2[0] + 5, p2[1] + 5, textoDecimal(d, 2));
        tp->SetOrientation(0);
        tp->SetColor(1, 1, 1);
    }
}

// The reading at the crossing of the three slices. For short images it gives the voxel and the
// mean of the 3 by 3 by 3 block around it; for double images the voxel alone. The text is empty
// without an image or the three views, for other scalar types, or when the crossing is outside,
// and Paint then draws no line.
QString CQUZDesenhos::linhaDensidade() const {
    vtkImageData* im = volume->imagemAtual();
    CCortesMPR* set = volume->cortes;
    if (!im || !set || !set->sagital || !set->coronal || !set->axial) return {};
    const double cx = set->sagital->posicaoCorte(), cy = set->coronal->posicaoCorte(), cz = set->axial->posicaoCorte();
    const QString palavra = textoIdioma(QStringLiteral("Densidade"), QStringLiteral("Density"));
    double origem[3], esp[3];
    int dims[3];
    im->GetOrigin(origem);
    im->GetSpacing(esp);
    im->GetDimensions(dims);
    // One spacing for the three axes, the image's second.
    const double s = esp[1];
    if (s <= 0) return {};
    // World position to voxel index: at 12.5 with an origin of 0 and a spacing of 0.25 the index
    // is 50.
    const int idx[3] = {static_cast<int>((cx - origem[0]) / s), static_cast<int>((cy - origem[1]) / s),
                        static_cast<int>((cz - origem[2]) / s)};
    const auto dentro = [&](int i, int j, int k) {
        return i >= 0 && j >= 0 && k >= 0 && i < dims[0] && j < dims[1] && k < dims[2];
    };
    if (im->GetScalarType() == VTK_SHORT) {
        const std::int16_t* v = volume->voxelEm(cx, cy, cz);
        if (!v) return {};
        double soma = 0;
        bool fora = false;
        for (int k = -1; k <= 1; ++k)
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    // One neighbour outside the image is enough to void the mean: the sum would no
                    // longer hold 27 values. The loop goes on, but the result is shown as NaN,
                    // while the voxel's own value still appears.
                    if (!dentro(idx[0] + i, idx[1] + j, idx[2] + k)) {
                        fora = true;
                        continue;
                    }
                    soma += im->GetScalarComponentAsDouble(idx[0] + i, idx[1] + j, idx[2] + k, 0);
                }
        const double media = fora ? std::nan("") : soma / 27;
        // Each arg call fills the lowest marker left, so the order is value for %0, mean for %1,
        // word for %2, although the word is printed first.
        return QStringLiteral(" %2 : %0 avg2: %1").arg(*v).arg(media).arg(palavra);
    }
    if (im->GetScalarType() == VTK_DOUBLE) {
        if (!dentro(idx[0], idx[1], idx[2])) return {};
        return QStringLiteral(" %1 : %0 ").arg(im->GetScalarComponentAsDouble(idx[0], idx[1], idx[2], 0)).arg(palavra);
    }
    return {};
}

// Writes the patient, indication and acquisition captions inside the given rectangle, which is the
// pane or, in a capture, the crop. e scales the corner kept for the slice number. The font size is
// the caller's; alignment and family are set here and put back to centred Arial at the end.
void CQUZDesenhos::pintarLegendas(vtkContext2D* c, double esq, double baixo, double dir, double topo, double e) {
    vtkTextProperty* tp = c->GetTextProp();
    tp->SetFontFamilyToCourier();
    const RegistroCaso* caso = volume->caso;
    const QString paciente = caso ? nomePessoaDicom(QString::fromLatin1(caso->paciente)) : QString();
    const QString indicacao = caso ? nomePessoaDicom(QString::fromLatin1(caso->indicacao)) : QString();
    // Read once per study (the rows and columns line is never empty).
    if (textoLinhasColunas.isEmpty()) {
        // The texts stay in members for later paints, with textoLinhasColunas as the mark that
        // they were read. It has a fixed beginning, so it is filled even when the tags are
        // missing. A summary that is absent on the first read leaves empty values that are not
        // read again until that text is cleared.
        const ResumoDicom* r = volume->dados ? volume->dados->resumoDicom() : nullptr;
        // DICOM pads its values with a space to an even length.
        auto tag = [r](const char* chave) { return r ? lerTagDicom(*r, QLatin1String(chave)).trimmed() : QString(); };
        textoKv = QStringLiteral("%0 kV").arg(tag("0018,0060"));
        textoMa = QStringLiteral("%0 mA").arg(tag("0018,1151"));
        textoEspessura = QStringLiteral("Thickness : %0 mm").arg(tag("0018,0050"));
        textoLinhasColunas = QStringLiteral("R/C : %0x%1").arg(tag("0028,0010"), tag("0028,0011"));
        textoFabricante = tag("0008,0070");
        textoModelo = tag("0008,1090");
    }
    // Each line keeps to its room and none is drawn over another: the two
    // top lines share the pane's width with the slice number in its corner,
    // the two bottom columns share it half and half; a line longer than its
    // room is cut with an ellipsis, and the lines a small pane has no height
    // for are dropped, the least needed first (model, maker, rows and
    // columns, kV, mA, indication, thickness, patient).
    const double linha = 17;
    const double largura = dir - esq;
    const double altura = topo - baixo;
    const double cantoNumero = 60 * e;
    struct Legenda {
        QString texto;
        double x, y;
        int justificacao;  // 0 left, 1 centre, 2 right
        double espaco;
        int prioridade;  // lower: dropped first
    };
    const double meio = (esq + dir) / 2;
    // With a width of 600 and e of 1, the top lines get 600 - 120 = 480 pixels and the bottom
    // columns 300 - 40 = 260 each.
    const double larguraTopo = largura - 2 * cantoNumero;
    const double metade = largura / 2 - 40;
    std::vector<Legenda> legendas = {
        {textoIdioma(QStringLiteral("Paciente : %0"), QStringLiteral("Patient : %0")).arg(paciente), meio, topo - 10, 1,
         larguraTopo, 8},
        {textoIdioma(QStringLiteral("Indicacao : %0"), QStringLiteral("Doctor : %0")).arg(indicacao), meio,
         topo - 10 - linha, 1, larguraTopo, 6},
        {textoKv, esq + 30, baixo + 10 + 3 * linha, 0, metade, 4},
        {textoMa, esq + 30, baixo + 10 + 2 * linha, 0, metade, 5},
        {textoEspessura, esq + 30, baixo + 10 + linha, 0, metade, 7},
        {textoLinhasColunas, esq + 30, baixo + 10, 0, metade, 3},
        {textoFabricante, dir - 30, baixo + 10 + linha, 2, metade, 2},
        {textoModelo, dir - 30, baixo + 10, 2, metade, 1},
    };
    // Height: the top lines and the bottom column must not meet, with the
    // slice number and orientation letter below the top lines.
    const auto ocupada = [&](int minima) {
        // The two bottom columns stand side by side, so just the taller one adds to the height.
        // With all eight lines filled that is 2 + 4 = 6 lines, or 102 pixels, plus 50 at e = 1,
        // making 152.
        int linhas[3] = {0, 0, 0};  // left column, top, right column
        for (const Legenda& l : legendas)
            if (l.prioridade >= minima && !l.texto.isEmpty())
                ++linhas[l.justificacao == 0 ? 0 : l.justificacao == 1 ? 1 : 2];
        return (linhas[1] + std::max(linhas[0], linhas[2])) * linha + 30 * e + 20;
    };
    // Raises the lowest priority kept until the rest fits. For a height of 140, dropping model and
    // maker changes nothing, as the left column still has four lines; dropping rows and columns
    // brings it to 135, and the search stops at 4. A value of 9 means that no caption is drawn.
    int minima = 1;
    while (minima <= 8 && ocupada(minima) > altura) ++minima;
    for (const Legenda& l : legendas) {
        // A room under 20 pixels, or a negative one in a narrow pane, is passed over before any
        // text is measured.
        if (l.prioridade < minima || l.espaco < 20) continue;
        if (l.justificacao == 0) tp->SetJustificationToLeft();
        if (l.justificacao == 1) tp->SetJustificationToCentered();
        if (l.justificacao == 2) tp->SetJustificationToRight();
        escrever(c, l.x, l.y, textoCabendo(c, l.texto, l.espaco));
    }
    // The slice number written next by Paint relies on centred text and this font.
    tp->SetJustificationToCentered();
    tp->SetFontFamilyToArial();
}

// Sharpens the rendered window in place, with several cases where it must stay out. The main views
// leave it to the newer mode when that is on, that is, when the setting is not S and modoAngulacao
// is not 0.
void CQUZDesenhos::nitidezNaPintura(const PerfilDisplay& perfil) const {
    // The older sharpening: the pixels the view just rendered, sharpened in
    // the window before the overlay paints over them.
    CCortesMPR* set = volume->cortes;
    const bool principalTipo = ladoCortePrincipal(m_lado);
    const bool novoModo = configuracaoGlobal()->valor(QStringLiteral("SharpenAntigo")) != QLatin1String("S") &&
                          volume->modoAngulacao != 0;
    if (principalTipo && novoModo) return;
    // A visible second image in the renderer also rules this sharpening out for the main views.
    if (principalTipo && corte->imagem2 && corte->imagem2->GetVisibility() &&
        corte->renderer->HasViewProp(corte->imagem2))
        return;
    // Both this view and the first of the slice list are checked, since a gesture in the main one
    // may be redrawing this one too. Window and level being adjusted under another tool, or a
    // moving camera, stops the sharpening.
    CCorte2d* principal = set && !set->cortesLista.isEmpty() ? set->cortesLista.first() : nullptr;
    for (const CCorte2d* v : {static_cast<const CCorte2d*>(corte), static_cast<const CCorte2d*>(principal)}) {
        const EventosMouse* estilo = v ? v->estilo.Get() : nullptr;
        if (!estilo) continue;
        if (estilo->getFerramenta() != kFerramentaJanelaNivel && estilo->modoJanelaNivel()) return;
        if (estilo->cameraEmMovimento()) return;
    }
    // While a button is held the frames have to come fast, and a missing window leaves nothing to
    // sharpen.
    if (!corte->nitidezEfetiva() || (set && set->pressionado) || !corte->janela) return;
    // The capture magnification; a 4× capture sharpens as 6×.
    double nivel = perfil.fatorCaptura;
    // The factor multiplies the radius: a stored radius of 15 is 1.5, and at a 4 times capture 1.5
    // * 6 = 9. The amount is a percentage and is not scaled.
    if (perfil.capturando && perfil.fatorCaptura == 4) nivel = 6;
    // Presenting now would show the picture without the overlay: the window
    // presents it with the overlay when the frame ends.
    aplicarNitidez(corte->janela, corte->raioNitidez() / 10.0 * nivel, corte->quantidadeNitidez() / 100.0, false);
}

// Draws one frame of the overlay and returns true in all cases, also when there is nothing to
// draw.
bool CQUZDesenhos::Paint(vtkContext2D* c) {
    // Cleared before the early exits, so a frame without rotatable lines leaves no handle
    // positions from an earlier one.
    std::fill(alcas, alcas + 8, 0.0);
    if (!c || !corte || !volume || !corte->renderer) return true;
    CConfiguracaoGlobal* g = configuracaoGlobal();
    const PerfilDisplay padrao;
    const PerfilDisplay& perfil = volume->perfilDisplay ? *volume->perfilDisplay : padrao;
    // Suspended drawing also skips the sharpening, whereas a hidden overlay, tested after it,
    // still gets a sharpened image.
    if (perfil.suspenderDesenhos) return true;
    CCortesMPR* set = volume->cortes;
    nitidezNaPintura(perfil);
    if (ocultar) return true;
    vtkRenderer* ren = corte->renderer;
    vtkTextProperty* tp = c->GetTextProp();

    // Set-up
    c->GetPen()->SetOpacityF(1);
    c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
    c->GetPen()->SetWidth(static_cast<float>(g->espLinha));
    tp->SetFontFamilyToArial();
    const double agora = CCorte2d::agoraMs();
    // The caption time starts at the first frame really drawn, not when reexibirLegendas was
    // called.
    if (m_inicioExibicao < 0) m_inicioExibicao = agora;
    const bool capturando = perfil.capturando;
    // w is the zoom handed to the measurement layer and e the scale of texts and margins. On the
    // screen w follows the camera and e is 1; in a capture both are the magnification, so texts
    // grow with the picture.
    double w = CEditorDesenhos::fatorZoom(ren), e = 1;
    if (capturando) w = e = perfil.fatorCaptura;
    const int* tamanho = ren->GetSize();
    const double wid = tamanho[0], hei = tamanho[1];
    // The frame in which captions are placed. A capture with the crop on uses the crop rectangle
    // instead of the pane, so the texts land inside the part that is kept; without a valid
    // rectangle the pane stays.
    double esq = 0, baixo = 0, dir = wid, topo = hei;
    if (capturando && volume->recorteLigado && m_lado <= kLadoAxial) {
        double c0[3], c1[3];
        if (retanguloRecorte(c0, c1)) {
            esq = std::min(c0[0], c1[0]);
            dir = std::max(c0[0], c1[0]);
            baixo = std::min(c0[1], c1[1]);
            topo = std::max(c0[1], c1[1]);
        }
    }
    tp->SetJustificationToCentered();
    tp->SetVerticalJustificationToCentered();
    tamanhoFonte(c, 20 * e);
    c->GetPen()->SetColorF(1, 1, 1);
    const int ferramenta = set ? set->ferramentaAtual() : 0;
    CCorte2d* principal = set && !set->cortesLista.isEmpty() ? set->cortesLista.first() : nullptr;

    // Slice number, captions and information line
    if (perfil.numero) {
        tamanhoFonte(c, 12 * e);
        QString numero;
        if (m_lado <= kLadoAxial) {
            if (ferramenta == kFerramentaPontos && !capturando && set && set->pontoPendente) {
                // The landmark that the next click marks.
                tp->SetJustificationToLeft();
                escrever(c, 30, hei - 10, QStringLiteral("%0").arg(QString::fromUtf8(set->pontoPendente->nome)));
                tp->SetJustificationToCentered();
            }
            if (legendasVisiveis(agora)) pintarLegendas(c, esq, baixo, dir, topo, e);
            numero = textoNumeroCorte(corte->posicaoCorte());
        }
        c->GetPen()->SetColorF(1, 1, 1);
        c->GetBrush()->SetColorF(0, 0, 0);
        tp->SetColor(1, 1, 1);
        // A mirrored view has its number in the left corner, and the orientation letter follows it
        // there 15 units lower.
        if (corte->espelhado)
            escrever(c, esq + 40 * e, topo - 10 * e, numero);
        else
            escrever(c, dir - 20 * e, topo - 10 * e, numero);
        // modoLeitura picks one reading: 1 density, 2 zoom, 3 rotation angle. Other values leave
        // the text empty and no line is written.
        QString info;
        if (perfil.modoLeitura == 1) info = linhaDensidade();
        if (perfil.modoLeitura == 2) info = QStringLiteral(" Zoom : %0 ").arg(w);
        if (perfil.modoLeitura == 3)
            info = QStringLiteral(" %1 : %0 ")
                       .arg(corte->anguloRotacao())
                       .arg(textoIdioma(QStringLiteral("Angulo"), QStringLiteral("Angle")));
        if (!info.isEmpty()) {
            tp->SetJustificationToLeft();
            tp->SetFontFamilyToCourier();
            escrever(c, esq + 20, topo - 10 * e, info);
            tp->SetJustificationToCentered();
            tp->SetFontFamilyToArial();
        }
    }

    // Orientation letter
    if (perfil.legenda) {
        tamanhoFonte(c, 12 * e);
        c->GetPen()->SetColorF(1, 1, 1);
        c->GetBrush()->SetColorF(0, 0, 0);
        tp->SetColor(1, 1, 1);
        if (corte->espelhado)
            escrever(c, esq + 40 * e, topo - 25 * e, letraOrientacao);
        else
            escrever(c, dir - 20 * e, topo - 25 * e, letraOrientacao);
    }

    // Element volumes
    if (ladoCortePrincipal(m_lado) && volume->elementos) {
        tamanhoFonte(c, 12 * e);
        tp->SetJustificationToLeft();
        const CListaElementos& lista = *volume->elementos;
        // Distance from the top of the pane, stepped by 17 for each line written, so hidden
        // elements and those without a volume leave no empty row. With e = 2 the first two lines
        // are 60 and 94 pixels down.
        double k = 30;
        for (int i = 0; i < lista.elementos.size(); ++i) {
            const CAtor* a = lista.elementos.at(i);
            if (!a || a->volumeCubico <= 0 || !lista.visivel(i)) continue;
            escrever(c, 20, hei - k * e,
                     QStringLiteral("%1: %2 mm\u00b3").arg(a->nome, textoDecimal(a->volumeCubico, 1)));
            k += 17;
        }
        tp->SetJustificationToCentered();
    }

    // View colour and border of the main view
    c->GetBrush()->SetColorF(corPropria[0], corPropria[1], corPropria[2]);
    c->GetPen()->SetColorF(corPropria[0], corPropria[1], corPropria[2]);
    // Marks which view is the main one, the first in the slice list. Captures leave the border
    // out.
    if (perfil.borda && !capturando && principal == corte && m_lado <= kLadoAxial && !g_ocultarAlcas) {
        c->GetBrush()->SetOpacityF(0);
        c->GetPen()->SetOpacityF(1);
        c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
        c->GetPen()->SetWidth(static_cast<float>(g->espLinha));
        // The rectangle's outline alone: its fill would be a transparent
        // draw on every frame.
        const float x1 = static_cast<float>(wid - 1), y1 = static_cast<float>(hei - 1);
        // Five points, the last equal to the first, close the outline; it sits one pixel inside
        // the pane so that no side is cut off.
        float borda[] = {1, 1, x1, 1, x1, y1, 1, y1, 1, 1};
        c->DrawPoly(borda, 5);
    }
    c->GetBrush()->SetOpacityF(1);

    // The point the 3D camera's fly-through along a curve reached
    const double* percurso = volume->cursor3d.ponto;
    // A point at (0, 0, 0) stands for none.
    if (principal == corte && percurso[0] + percurso[1] + percurso[2] != 0) {
        double p[3];
        TradutorReal().converter(ren, percurso[0], percurso[1], percurso[2], p);
        c->DrawEllipse(static_cast<float>(p[0]), static_cast<float>(p[1]), 5, 5);
    }

    // Crop box
    if (g->valor(QStringLiteral("JanelaTodas")) != QLatin1String("S") && !capturando && m_lado <= kLadoPan &&
        volume->recorteLigado && ferramenta != kFerramentaCurva && volume->fatiaRecorte == 0) {
        double cantos[4][3], centro[3];
        const bool aplicado = volume->recorteAnguladoAtivo(), editado = volume->modoRecorteAtivo();
        // The corners are wanted when the angled crop is applied or being edited. centro is
        // written just when this is true, which is why the centre dot below tests comCantos first.
        const bool comCantos = (aplicado || editado) && cantosRecorte(*this, cantos, centro);
        double c0[3], c1[3];
        // With an applied angled crop the corners are enough and retanguloRecorte is not called,
        // so c0 and c1 have no values then; the code below reads them in the other cases alone.
        const bool retangulo = comCantos && aplicado ? true : retanguloRecorte(c0, c1);
        if (retangulo) {
            c->GetPen()->SetColorF(1, 0.5, 0.5);
            c->GetPen()->SetLineType(vtkPen::DASH_LINE);
            c->GetBrush()->SetColorF(0.8, 0.8, 1);
            // A clear brush keeps the image visible inside the rectangle.
            c->GetBrush()->SetOpacityF(0);
            if (comCantos && aplicado) {
                // The angled crop: the quadrilateral through its corners.
                for (int i = 0; i < 4; ++i) {
                    const double* p = cantos[i];
                    const double* q = cantos[(i + 1) % 4];
                    c->DrawLine(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(q[0]),
                                static_cast<float>(q[1]));
                }
            } else {
                c->DrawRect(static_cast<float>(std::min(c0[0], c1[0])), static_cast<float>(std::min(c0[1], c1[1])),
                            static_cast<float>(std::fabs(c1[0] - c0[0])), static_cast<float>(std::fabs(c1[1] - c0[1])));
            }
            const double cx = comCantos ? centro[0] : (c0[0] + c1[0]) / 2;
            const double cy = comCantos ? centro[1] : (c0[1] + c1[1]) / 2;
            c->DrawEllipse(static_cast<float>(cx), static_cast<float>(cy), 2, 2);
            c->GetBrush()->SetOpacityF(1);
            c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
        }
    }

    // Gap radius and the rotatable reference lines
    const bool miniatura = perfil.mprPequena && principal && principal->lado() == m_lado;
    double gap = perfil.distanciaCentro;
    if (ferramentaPincelIA(ferramenta)) {
        // The gap becomes the brush ring: the brush radius on screen.
        const double S = ren->GetActiveCamera() ? ren->GetActiveCamera()->GetParallelScale() : 0;
        // The parallel scale is half the pane's height in world units, so hei / (2 * S) is pixels
        // per unit. With a height of 600, a scale of 50 and a brush radius of 5 the ring is 6 * 5
        // = 30 pixels. It is never smaller than 4, and without a usable scale the profile's gap
        // stays.
        if (S > 0 && hei > 0)
            gap = std::max(4.0, std::trunc(hei / (2 * S) * CDynamicSegEngine::Instance().GetBrushRadius()));
    }
    // angulacaoMPR decides between the two sets of lines: these turning ones, or the fixed ones
    // further down, which ask for it to be off.
    if (m_lado <= kLadoAxial && volume->angulacaoMPR && perfil.guiasAngulo && perfil.guias)
        pintarLinhasReferencia(c, gap, miniatura, capturando);

    // The calibration line on the main view
    if ((ferramenta == kFerramentaCalibrar || ferramenta == kFerramentaAngular) && set && set->corteClicado == corte) {
        // Six numbers: the first end's x, y, z, then the second's, hence l + 3 for the second
        // point.
        const double* l = volume->linhaCalibracao;
        double a[3], b[3];
        TradutorReal t;
        t.converter(ren, l[0], l[1], l[2], a);
        t.converter(ren, l[3], l[4], l[5], b);
        canetaTracejada(c);
        c->DrawLine(static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(b[0]),
                    static_cast<float>(b[1]));
        c->DrawEllipse(static_cast<float>(a[0]), static_cast<float>(a[1]), 2, 2);
        c->DrawEllipse(static_cast<float>(b[0]), static_cast<float>(b[1]), 2, 2);
        if (ferramenta == kFerramentaCalibrar) {
            // The length shown is the one calibration takes: in this view's plane.
            tp->SetColor(0, 1, 0);
            escrever(c, b[0], b[1], textoDecimal(distanciaNoPlano(m_lado, l, l + 3), 2));
            tp->SetColor(1, 1, 1);
        }
        // Undoes what canetaTracejada left in the shared brush and pen.
        c->GetBrush()->SetOpacityF(1);
        c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
    }

    // The 3D contour pane: lines from the volume's centre to the
    // corners of the crop box's near face as this view projects it. The
    // context paints in display coordinates (y up), the same as the
    // projections, so no ordinate is mirrored.
    if (m_lado == kLadoRecorte3d && !capturando && set && volume->volume) {
        const double* caixa = set->caixaRecorte;  // xmin, ymin, xmax, ymax, zmin, zmax
        double centro[3], a[3], b[3];
        std::copy_n(volume->volume->GetCenter(), 3, centro);
        TradutorReal t;
        double pc[3];
        t.converter(ren, centro[0], centro[1], centro[2], pc);
        t.converter(ren, caixa[0], caixa[1], caixa[4], a);
        t.converter(ren, caixa[2], caixa[3], caixa[4], b);
        canetaTracejada(c);
        // The projected corners can come in either order depending on the camera, so they are
        // sorted before being paired up.
        const double xs[2] = {std::min(a[0], b[0]), std::max(a[0], b[0])};
        const double ys[2] = {std::min(a[1], b[1]), std::max(a[1], b[1])};
        // The index arithmetic gives x as min, max, max, min and y as min, min, max, max, so the
        // four lines reach each corner once.
        for (int i = 0; i < 4; ++i)
            c->DrawLine(static_cast<float>(pc[0]), static_cast<float>(pc[1]), static_cast<float>(xs[(i + 1) / 2 % 2]),
                        static_cast<float>(ys[i / 2]));
        c->GetBrush()->SetOpacityF(1);
    }

    // Pen for the layers below, the fixed reference lines and edge ticks
    c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
    // This opacity is also the one saved and put back around the fixed lines, so the rulers are
    // painted with it.
    c->GetPen()->SetOpacityF(capturando ? 1 : 0.75);
    c->GetPen()->SetWidth(static_cast<float>(g->espLinha));
    if (set && ladoCortePrincipal(m_lado) && perfil.guias && !volume->angulacaoMPR) {
        const Ponto3d cc = set->centroCortes();
        double pc[3];
        TradutorReal t;
        t.converter(ren, cc.x, cc.y, cc.z, pc);
        const float px = static_cast<float>(pc[0]), py = static_cast<float>(pc[1]);
        const float G = static_cast<float>(gap);
        // The pen gives its opacity as 0 to 255 but is set with 0 to 1, hence the division; the
        // value goes back in after the lines.
        const double opacidade = c->GetPen()->GetOpacity() / 255.0;
        if (!miniatura && perfil.guiasFina) {
            // Thin guides across the whole volume along both in-plane axes.
            const int eixoH = m_lado == kLadoSagital ? 1 : 0, eixoV = m_lado == kLadoAxial ? 1 : 2;
            const double* lim = volume->limites;
            const double* cores[2] = {corLinhaA, corLinhaB};
            const int eixos[2] = {eixoH, eixoV};
            LinhasEmLote finas;
            for (int k = 0; k < 2; ++k) {
                double a[3] = {cc.x, cc.y, cc.z}, b[3] = {cc.x, cc.y, cc.z}, da[3], db[3];
                // Each guide passes through the crossing and runs from 0 to the upper limit along
                // its own axis, so on the screen it ends where the volume does and not at the
                // pane's edge.
                a[eixos[k]] = 0;
                b[eixos[k]] = lim[2 * eixos[k] + 1];
                t.converter(ren, a[0], a[1], a[2], da);
                t.converter(ren, b[0], b[1], b[2], db);
                c->GetPen()->SetColorF(cores[k][0], cores[k][1], cores[k][2]);
                c->GetPen()->SetOpacityF(0.25);
                finas.adicionar(c, da[0], da[1], db[0], db[1]);
            }
            // Drawn before the cross, so the stronger lines lie over the thin ones.
            finas.desenhar(c);
        }
        if (!miniatura) {
            // The centre dot takes the view's own colour, and the brush ring replaces it while a
            // brush tool is active.
            c->GetPen()->SetColorF(corPropria[0], corPropria[1], corPropria[2]);
            if (perfil.pontinho && !ferramentaPincelIA(ferramenta)) c->DrawEllipse(px, py, 1, 1);
            pintarAnelPincel(c, ferramenta, px, py, G);
            LinhasEmLote cruz;
            c->GetPen()->SetColorF(corLinhaA[0], corLinhaA[1], corLinhaA[2]);
            c->GetPen()->SetOpacityF(0.75);
            cruz.adicionar(c, 0, py, px - G, py);
            cruz.adicionar(c, px + G, py, 5000, py);
            // Recorded as one unbroken line through the crossing, although it is drawn in two
            // pieces with the gap left open.
            const double a[4] = {0, pc[1], 5000, pc[1]};
            std::copy(a, a + 4, extremosLinhaA);
            c->GetPen()->SetColorF(corLinhaB[0], corLinhaB[1], corLinhaB[2]);
            cruz.adicionar(c, px, 0, px, py - G);
            cruz.adicionar(c, px, py + G, px, 5000);
            cruz.desenhar(c);
            const double b[4] = {pc[0], 0, pc[0], 5000};
            std::copy(b, b + 4, extremosLinhaB);
        } else if (volume->modoAngulacao != 2) {
            // A thumbnail gets ticks of 40 pixels at the borders instead of the cross: in a pane
            // 200 wide they run from 0 to 40 and from 160 to 200 at the height of the crossing.
            // The recorded line ends are not updated here.
            const float fw = static_cast<float>(wid), fh = static_cast<float>(hei);
            c->GetPen()->SetColorF(corLinhaA[0], corLinhaA[1], corLinhaA[2]);
            c->GetPen()->SetOpacityF(0.75);
            c->DrawLine(0, py, 40, py);
            c->DrawLine(fw - 40, py, fw, py);
            c->GetPen()->SetColorF(corLinhaB[0], corLinhaB[1], corLinhaB[2]);
            c->DrawLine(px, 0, px, 40);
            c->DrawLine(px, fh - 40, px, fh);
        }
        c->GetPen()->SetOpacityF(opacidade);
    }

    // Rulers
    pintarReguas(c, esq, baixo, hei, e);

    // Measurement layer
    if (m_lado <= kLadoAxial || m_lado == kLadoCortes || m_lado == kLadoGaleria) {
        // Fresh pen and text settings, since the rulers and earlier layers leave their own.
        c->GetPen()->SetOpacityF(1);
        c->GetPen()->SetLineType(vtkPen::SOLID_LINE);
        c->GetPen()->SetColorF(1, 1, 1);
        tp->SetColor(1, 1, 1);
        tamanhoFonte(c, 10 * e);
        tp->SetJustificationToCentered();
        if (perfil.medidas && set && set->editorDesenhos) {
            // A capture sizes the text from w, which equals the magnification there, in place of
            // the 10 * e set above.
            if (capturando) tamanhoFonte(c, 6 * w);
            pintarRegistros(c);
            // The drawings expect upright text, so the orientation is reset between the records
            // and them, and again after them.
            tp->SetOrientation(0);
            desenharDesenhos(set->editorDesenhos, c, 0, 0, 0, corte->posicaoCorte(), m_lado, w, ren, &perfil,
                             volume->limites);
        }
        tp->SetOrientation(0);
        tp->SetColor(1, 1, 1);
    }

    // Curve captions, element marks and curve-editing points
    c->GetPen()->SetOpacityF(1);
    tp->SetJustificationToCentered();
    // Painted last, so the marks and editing points lie above the measurements.
    pintarMarcasElementos(c, w, wid, hei, capturando, ferramenta, principal == corte);
    return true;
}
