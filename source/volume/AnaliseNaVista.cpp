// An analysis record shown on the open study: the 3D camera turned to the
// analysis's direction from its reference planes, the crop box framed on
// its landmarks, its 3D filter loaded and its factors drawn as lines and
// planes. Positions are world millimetres; angles are degrees taken with
// 180 / 3.14, as the stored analyses expect.
#include "volume/CVolumeCTR.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CamposFixos.h"
#include "app/Geometria.h"
#include "app/Lados.h"
#include "app/ListasPontos.h"
#include "app/Log.h"
#include "app/RegistroPonto.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/NomesSeguros.h"
#include "portas/CodigosEvento.h"
#include "portas/IEventListener.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CPontoCalculado.h"
#include "stores/CRelatorios.h"
#include "stores/Ponto.h"
#include "stores/RegistroCaso.h"
#include "stores/RelatorioDetalhe.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/GeometriaAnalise.h"
#include "volume/RecorteVolume.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vtkActor.h>
#include <vtkBox.h>
#include <vtkCamera.h>
#include <vtkClipPolyData.h>
#include <vtkInteractorObserver.h>
#include <vtkInteractorStyleMultiTouchCamera.h>
#include <vtkLineSource.h>
#include <vtkPlane.h>
#include <vtkPlaneSource.h>
#include <vtkPolyDataMapper.h>
#include <vtkProp.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>

namespace {

// With this factor a slope of 1, atan 0.7854 rad, comes out as 45.02 degrees rather than 45. Every
// conversion in these drawings goes through the same constant, so the angles agree with each
// other.
constexpr double kGrausPorRadiano = 180 / 3.14;
/// The detail row kind of an element row ("Imagem/stl").
constexpr std::int32_t kDetalheElemento = 4;
/// The image kind shown square in the pane-9 view.
constexpr int kImagemPane9 = 9;

// An index other than 0 or 1 gives the third point; callers pass 0 to 2.
Ponto3d pontoDoPlano(const CPlano3Pontos& p, int i) {
    if (i == 0) return {p.x1, p.y1, p.z1};
    if (i == 1) return {p.x2, p.y2, p.z2};
    return {p.x3, p.y3, p.z3};
}

// The plane hands back a heap object that this function owns, so the result is copied out before
// the delete. When the plane gives no projection, the point itself comes back unchanged.
Ponto3d projetar(const CPlano3Pontos& plano, const Ponto3d& p) {
    Ponto3d* q = plano.projetar(p);
    const Ponto3d r = q ? *q : p;
    delete q;
    return r;
}

// Exact comparison with no tolerance: two projections that differ by a rounding step count as
// different points.
bool iguais(const Ponto3d& a, const Ponto3d& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

/// atan(num / den) in degrees; a 0 / 0 has no angle and gives 0.
double atanGraus(double num, double den) {
    // A zero denominator with a non-zero numerator gives an infinite quotient and so about 90
    // degrees with the numerator's sign; 0 / 0 is NaN, which the next line turns into 0.
    const double a = std::atan(num / den) * kGrausPorRadiano;
    return std::isfinite(a) ? a : 0;
}

/// The slope angle of the display line a -> b in radians: a vertical line
/// gives 4.71 when b lies above a, else 1.57.
double anguloInclinacao(const double a[3], const double b[3]) {
    // The equal-x test comes first because the quotient below would divide by zero. Through
    // kGrausPorRadiano the two constants become 270 and 90 degrees.
    if (a[0] == b[0]) return b[1] > a[1] ? 4.71 : 1.57;
    return std::atan((a[1] - b[1]) / (a[0] - b[0]));
}

char letraLado(const CRelatorios& r) {
    return r.lado[0];
}

/// The phase of number `numero` in the data store's plan; null when none.
const CFases* faseDoElemento(CBuildPST* dados, std::int32_t numero) {
    // The first phase with the number wins. The pointer still belongs to the plan and must not be
    // deleted by the caller.
    CPlanoTratamento* plano = dados ? dados->fases() : nullptr;
    if (!plano) return nullptr;
    for (const CFases* f : plano->fases)
        if (f && f->numero == numero) return f;
    return nullptr;
}

/// The element rows' test: the element's phase file holds the row's text
/// with every "+" removed, ignoring case.
bool faseContemTexto(CBuildPST* dados, const CAtor* a, const RelatorioDetalhe& linha) {
    // The "+" is dropped from the row's text alone, not from the file name: a row "Arco+sup"
    // matches a file "arcosup.stl". A text left with no characters matches every element that has
    // a phase, since any string contains the empty one.
    const CFases* f = a ? faseDoElemento(dados, a->fase) : nullptr;
    if (!f) return false;
    const QString arquivo = ozra::binario::textoCampo(f->arquivo, ozra::binario::Codificacao::Utf8);
    QString texto = ozra::binario::textoCampo(linha.texto, ozra::binario::Codificacao::Utf8);
    texto.remove(QLatin1Char('+'));
    return arquivo.contains(texto, Qt::CaseInsensitive);
}

QColor corDoFator(const CPontoCalculado* f) {
    return f ? f->cor.paraQColor() : QColor(Qt::white);
}

// Line width of the factor planes from the settings; a missing or non-numeric value gives 3.
int larguraPlanos() {
    bool ok = false;
    const int v = configuracaoGlobal()->valor(QStringLiteral("ep")).toInt(&ok);
    return ok ? v : 3;
}

// Opacity of the factor planes from the settings. The finite test matters because text such as
// "nan" can parse as a number and would reach the renderer.
double opacidadePlanos() {
    bool ok = false;
    const double v = configuracaoGlobal()->valor(QStringLiteral("transpPlano")).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0015;
}

/// `entrada` clipped to the box `b` (xmin, xmax, ymin, ymax, zmin, zmax).
vtkSmartPointer<vtkClipPolyData> recortarCaixa(vtkAlgorithmOutput* entrada, const double b[6]) {
    auto caixa = vtkSmartPointer<vtkBox>::New();
    caixa->SetBounds(b);
    auto corte = vtkSmartPointer<vtkClipPolyData>::New();
    corte->SetInputConnection(entrada);
    corte->SetClipFunction(caixa);
    corte->InsideOutOn();
    return corte;
}

}  // namespace

// Sets which way is up on the screen for a viewing side. For 'I' the roll acts on the view up just
// set, about the line from camera to focal point, so the position must be set before this call. An
// unknown letter leaves the view up alone.
void definirViewUpPorLado(vtkCamera* camera, char lado) {
    if (!camera) return;
    switch (lado) {
        case 'S': camera->SetViewUp(0, -1, 0); break;
        case 'I':
            camera->SetViewUp(0, -1, 0);
            camera->Roll(180);
            break;
        case 'A':
        case 'L':
        case 'P':
        case 'R': camera->SetViewUp(0, 0, -1); break;
        default: break;
    }
}

// Takes ownership of the record, which destroys the one held before. The pointer test keeps a
// record that is already held from being deleted by its own reset. A null argument changes nothing
// and returns the current record.
CRelatorios* CVolumeCTR::adotarRelatorio(CRelatorios* relatorio) {
    if (!relatorio) return relatorioAtual;
    if (m_relatorio.get() != relatorio) m_relatorio.reset(relatorio);
    relatorioAtual = relatorio;
    return relatorio;
}

// Chooses by image kind: 0 for the 3D scene with its elements, 1 to 3 and kLadoAxial2 for the
// slices with an oblique plane, 4 and 7 for a segment of points, 9 for its own pane. The record is
// borrowed here, so its owner must keep it alive while relatorioAtual names it.
void CVolumeCTR::aplicarRelatorio(CRelatorios* relatorio, bool renderizar) {
    if (!relatorio) return;
    // The listener hears of the selection before the kind is looked at, so a kind that draws
    // nothing is announced too.
    if (listener) listener->objetoSelecionado(kSelecaoRelatorio, relatorio->id);
    const int tipo = relatorio->tipoImagem;
    CCorte2d* vistas[3] = {cortes ? cortes->coronal : nullptr, cortes ? cortes->sagital : nullptr,
                           cortes ? cortes->axial : nullptr};
    if (tipo == 0) {
        for (CCorte2d* v : vistas)
            if (v) v->removerRecortes();
        if (elementos)
            for (const RelatorioDetalhe* linha : relatorio->detalhes) {
                if (!linha || linha->tipo != kDetalheElemento) continue;
                for (CAtor* a : elementos->elementos) {
                    if (!faseContemTexto(dados, a, *linha)) continue;
                    // In an element row the format's size field carries the opacity: 0 hides the
                    // element, any other value shows it with that opacity.
                    const double opacidade = linha->formatacao.tamanho;
                    elementos->setVisibilidade(a, opacidade != 0);
                    if (opacidade != 0) aplicarOpacidade(a, opacidade);
                }
            }
        // Clearing has to come before mostrarRelatorio, which appends the new lines and planes to
        // the same lists; done afterwards it would take the new drawings away, and left out the
        // old ones would pile up.
        limparDesenhosAnalise();
        posicionarVistaRelatorio(relatorio);
        mostrarRelatorio(relatorio);
    } else if ((tipo >= 1 && tipo <= 3) || tipo == kLadoAxial2) {
        relatorioAtual = relatorio;
        limparDesenhosAnalise();
        posicionarVistaRelatorio(relatorio);
        mostrarRelatorio(relatorio);
        // Id 0 stands for a corner that was not set. Both corners need a position for the oblique
        // plane; with one of them missing, the views lose their crops instead.
        const std::optional<Ponto3d> q =
            relatorio->superiorEsquerdo ? posicao(relatorio->superiorEsquerdo) : std::optional<Ponto3d>();
        const std::optional<Ponto3d> r =
            relatorio->inferiorDireito ? posicao(relatorio->inferiorDireito) : std::optional<Ponto3d>();
        for (CCorte2d* v : {vistas[1], vistas[2], vistas[0]}) {
            if (!v) continue;
            if (q && r)
                v->setPlanoObliquo(q->x, r->x, q->y, r->y, q->z, r->z);
            else
                v->removerRecortes();
        }
        selecionarPonto(1);
        selecionarPonto(relatorio->profInicial);
    } else if (tipo == 4 || tipo == 7) {
        if (!pontos) return;
        // The list owns its points, and clear() drops just the pointers, so they are deleted
        // first.
        qDeleteAll(pontos->lista2);
        pontos->lista2.clear();
        // The current record supplies the corners, and the one passed in serves when there is no
        // current record.
        CRelatorios* atual = relatorioAtual ? relatorioAtual : relatorio;
        selecionarPonto(atual->superiorEsquerdo);
        const std::optional<Ponto3d> q = posicao(atual->superiorEsquerdo);
        const std::optional<Ponto3d> r = posicao(atual->inferiorDireito);
        if (q && r) {
            // The segment extended by its own length beyond both ends.
            const Ponto3d d{q->x - r->x, q->y - r->y, q->z - r->z};
            // For Q at x = 10 and R at x = 4, d.x is 6 and the new points lie at x = -2 and x =
            // 16: a segment of 6 mm becomes one of 18 mm with the landmarks at its thirds.
            for (const Ponto3d& p :
                 {Ponto3d{r->x - d.x, r->y - d.y, r->z - d.z}, Ponto3d{q->x + d.x, q->y + d.y, q->z + d.z}}) {
                auto* novo = new RegistroPonto();
                ::definirPonto(novo, p.x, p.y, p.z);
                novo->x2 = p.x;
                novo->y2 = p.y;
                novo->z2 = p.z;
                pontos->lista2.append(novo);
            }
        }
        if (cortes) cortes->ocultarElementoPosicao();
        // Leaves before the shared rendering at the end, whatever `renderizar` says.
        return;
    } else if (tipo == kImagemPane9) {
        mostrarRelatorioPane9();
        return;
    } else {
        return;
    }
    if (renderizar) {
        renderizar3d();
        if (cortes) cortes->renderizarCortes();
    }
}

// Turns the pane-9 view to the plane through the two depth landmarks of relatorioAtual. It takes
// no argument, so the wanted record has to be current before the call.
void CVolumeCTR::mostrarRelatorioPane9() {
    CCorte2d* vista = cortes ? cortes->corteLado9 : nullptr;
    if (!vista) return;
    // Drawn once before the landmarks are looked up, so the pane is refreshed even when one is
    // missing and the method stops below.
    vista->renderizar();
    CRelatorios* atual = relatorioAtual;
    const std::optional<Ponto3d> q = atual ? posicao(atual->profInicial) : std::nullopt;
    const std::optional<Ponto3d> r = atual ? posicao(atual->profFinal) : std::nullopt;
    if (!q || !r) return;
    // The third point 10 mm from Q along the axis the letter names.
    Ponto3d b = *q;
    // Any letter but these three leaves the third point on Q, and then the points span no plane.
    // For 'L' and Q = (5, 20, 7) the third point is (5, 30, 7).
    const char lado = letraLado(*atual);
    if (lado == 'A') b.x += 10;
    if (lado == 'L') b.y += 10;
    if (lado == 'R') b.z += 10;
    Ponto3d normal;
    normalPlanoTresPontos(&normal, *q, *r, b);
    // Three points on one line give no plane to look at.
    if (normal.x == 0 && normal.y == 0 && normal.z == 0) return;
    auto plano = vtkSmartPointer<vtkPlane>::New();
    plano->SetOrigin(q->x, q->y, q->z);
    plano->SetNormal(normal.x, normal.y, normal.z);
    vista->setPlano(plano);
    if (vista->renderer) {
        vtkCamera* camera = vista->renderer->GetActiveCamera();
        camera->SetFocalPoint(q->x, q->y, q->z);
        // Placed against the normal from Q, 300 times its length away, so the camera looks along
        // the normal at Q.
        camera->SetPosition(q->x - normal.x * 300, q->y - normal.y * 300, q->z - normal.z * 300);
    }
    // The interactor takes its own reference to the style, so the temporary pointer may go at the
    // end of the statement.
    if (vista->interactor)
        vista->interactor->SetInteractorStyle(vtkSmartPointer<vtkInteractorStyleMultiTouchCamera>::New());
    vista->renderizar();
}

// Finds the viewing direction from plane V projected onto plane H, places and rolls the camera,
// stores the orientation angles and frames the crop. Each early return comes before the first
// change, so a record that gives no direction leaves camera, angles and crop box as they were.
void CVolumeCTR::posicionarVistaRelatorio(CRelatorios* relatorio) {
    if (!relatorio) return;
    // A reference plane that cannot be built leaves the camera as it is.
    const std::optional<CPlano3Pontos> h = planoDoFator(relatorio->plano);
    const std::optional<CPlano3Pontos> v = planoDoFator(relatorio->planoV);
    if (!h || !v) return;
    const char lado = letraLado(*relatorio);

    Ponto3d m = pontoDoPlano(*v, 0), t = pontoDoPlano(*v, 1);
    // For 'A' the target t is the point of V with the largest y, and m is another one. With y
    // values 5, 20 and 12, m is the first point and t the second; with 30, 20 and 12, m is the
    // second and t the first.
    if (lado == 'A') {
        const double y1 = v->y1, y2 = v->y2, y3 = v->y3;
        if (y1 >= y2 && y1 >= y3) {
            m = pontoDoPlano(*v, 1);
            t = pontoDoPlano(*v, 0);
        } else {
            m = pontoDoPlano(*v, 0);
            t = y2 >= y3 ? pontoDoPlano(*v, 1) : pontoDoPlano(*v, 2);
        }
    }
    // Projecting both points onto H keeps the viewing direction within that plane, whatever the
    // tilt of V.
    const Ponto3d pv = projetar(*h, m);
    Ponto3d ph = projetar(*h, t);
    // When the line m-t stands perpendicular to H, both ends fall on one spot and give no
    // direction, so V's third point takes over.
    if (iguais(ph, pv)) ph = projetar(*h, pontoDoPlano(*v, 2));

    Ponto3d d{ph.x - pv.x, ph.y - pv.y, ph.z - pv.z};
    // The opposite direction at twice the length. It makes 'L' end with d.x >= 0 and 'R' with d.x
    // <= 0: for 'L' with pv.x = 10 and ph.x = 4, d.x would be -6 and becomes 12. 'I' is reversed
    // without a test.
    const Ponto3d dobro{2 * (pv.x - ph.x), 2 * (pv.y - ph.y), 2 * (pv.z - ph.z)};
    if (lado == 'L' && !(pv.x <= ph.x)) d = dobro;
    if (lado == 'R' && !(pv.x >= ph.x)) d = dobro;
    if (lado == 'I') d = dobro;
    // A zero offset would put the camera on its own focal point, where it has no direction of
    // view.
    if (d.x == 0 && d.y == 0 && d.z == 0) return;

    vtkCamera* camera = volume3d && volume3d->renderizador ? volume3d->renderizador->GetActiveCamera() : nullptr;
    if (!camera) return;
    const double c[3] = {(limites[0] + limites[1]) / 2, (limites[2] + limites[3]) / 2, (limites[4] + limites[5]) / 2};
    camera->SetFocalPoint(c);
    // For 'P' the y part is mirrored: with d = (0, 50, 0) the camera stands 50 mm below the
    // centre's y instead of above it.
    if (lado == 'P')
        camera->SetPosition(c[0] + d.x, c[1] - d.y, c[2] + d.z);
    else
        camera->SetPosition(c[0] + d.x, c[1] + d.y, c[2] + d.z);
    posicionarCursor3d(c[0], c[1], c[2]);
    definirViewUpPorLado(camera, lado);
    volume3d->ajustarCamera(camera, true, false);
    volume3d->aplicarZoom(1.3);

    // The roll that lays the first reference plane flat on the screen.
    vtkRenderer* ren = volume3d->renderizador;
    // Display positions depend on the camera's state, so they are measured after placing, view up
    // and zoom, and before the roll that is derived from them.
    double tela[3][3];
    for (int i = 0; i < 3; ++i) {
        const Ponto3d p = pontoDoPlano(*h, i);
        vtkInteractorObserver::ComputeWorldToDisplay(ren, p.x, p.y, p.z, tela[i]);
    }
    // A line of H seen end on (its two points on one pixel spot) has no
    // slope: its rounding would pick 90 or 270 degrees at random. It is
    // passed over like a level one, for the line to the third point.
    const bool deTopo = std::fabs(tela[0][0] - tela[1][0]) < 1e-6 && std::fabs(tela[0][1] - tela[1][1]) < 1e-6;
    double q = deTopo ? 0 : anguloInclinacao(tela[0], tela[1]) * kGrausPorRadiano;
    if (q == 0) q = anguloInclinacao(tela[0], tela[2]) * kGrausPorRadiano;
    if (!std::isfinite(q)) q = 0;
    // Brings a steep slope back by a quarter turn: -70 becomes 20, 60 becomes -30 and 30 stays. A
    // value raised by the first test ends near 40 at most, so the second does not touch it again.
    if (q < -50) q += 90;
    if (q > 50) q -= 90;

    const double ymax = limites[3], zmax = limites[5];
    // Each plane's tilt is read from two probe points projected onto it. For an H of constant z
    // the probes keep x = 0, the quotient is 0 and the third angle is 360. For a V of constant x
    // with ymax equal to zmax, the second angle is 45.02.
    const Ponto3d va = projetar(*v, {0, 0, 0}), vb = projetar(*v, {0, ymax, zmax});
    const Ponto3d ha = projetar(*h, {0, 0, 0}), hb = projetar(*h, {0, ymax, 0});
    // These are the angles of the reference planes alone; the record's own angh, angv and ange,
    // applied below, are not part of them.
    volume3d->angulosOrientacao[0] = q;
    volume3d->angulosOrientacao[1] = atanGraus(va.z - vb.z, va.y - vb.y);
    volume3d->angulosOrientacao[2] = 360 - atanGraus(ha.x - hb.x, ha.y - hb.y);

    // The order counts: Azimuth turns about the view up and Elevation about the axis across it,
    // and both follow the levelling roll. The record's own roll comes last, so it does not tilt
    // those two axes.
    camera->Roll(-q);
    if (relatorio->angh != 0) camera->Azimuth(relatorio->angh);
    if (relatorio->angv != 0) camera->Elevation(relatorio->angv);
    if (relatorio->ange != 0) camera->Roll(-relatorio->ange);
    volume3d->atualizarVista(camera, true);

    // The crop frames the analysis's landmarks; a side without its
    // landmark keeps the volume's bound.
    resetarCaixaRecorte();
    if (cortes) {
        // The box is not in VTK's bounds order: x sits in 0 and 2, y in 1 and 3, z in 4 and 5.
        double* caixa = cortes->caixaRecorte;
        const auto ler = [&](std::int32_t id) -> std::optional<Ponto3d> {
            if (id == 0) return std::nullopt;
            const std::optional<Ponto3d> p = posicao(id);
            // An id that is set but has no position is logged; id 0 means no landmark was chosen
            // and passes silently.
            if (!p) registrar(QStringLiteral("Ponto nao marcado %0").replace(QLatin1String("%0"), QString::number(id)));
            return p;
        };
        if (const auto p = ler(relatorio->superiorEsquerdo)) {
            caixa[0] = p->x;
            caixa[4] = p->z;
        }
        if (const auto p = ler(relatorio->inferiorDireito)) {
            caixa[2] = p->x;
            caixa[5] = p->z;
        }
        // The depth landmarks give the two y sides: the initial one goes to index 3, the final one
        // to index 1.
        if (const auto p = ler(relatorio->profInicial)) caixa[3] = p->y;
        if (const auto p = ler(relatorio->profFinal)) caixa[1] = p->y;
        atualizarCentroTamanho(caixa);
    }
    setRecorte(true);
}

// Makes the record current and draws its rows: element rows set visibility and opacity, factor
// rows give lines or planes, point rows give labelled points. Lines and planes from an earlier
// record are not removed here, so limparDesenhosAnalise has to run first.
void CVolumeCTR::mostrarRelatorio(CRelatorios* relatorio) {
    if (!relatorio) return;
    pontosAusentes.clear();
    relatorioAtual = relatorio;

    const QString filtro = ozra::binario::textoCampo(relatorio->filtro, ozra::binario::Codificacao::Latin1);
    if (!filtro.isEmpty()) carregarFiltroRelatorio(filtro);

    if (geometriaAnalise) geometriaAnalise->limpar();
    for (const RelatorioDetalhe* linha : relatorio->detalhes) {
        if (!linha) continue;
        if (linha->tipo == kDetalheElemento) {
            if (!elementos) continue;
            for (int i = 0; i < elementos->elementos.size(); ++i) {
                CAtor* a = elementos->elementos.at(i);
                if (!faseContemTexto(dados, a, *linha)) continue;
                const double opacidade = linha->formatacao.tamanho;
                if (opacidade != 0) {
                    elementos->mostrar(i);
                    // Compared before the new opacity is applied; the tolerance keeps a record
                    // shown with unchanged opacities from marking the study as altered.
                    if (std::fabs(a->opacidade - opacidade) > 1e-6) alterado = true;
                    aplicarOpacidade(a, opacidade);
                } else {
                    elementos->ocultar(i);
                }
            }
            continue;
        }
        // A row whose factor is found is drawn as that factor and its point is not looked at; the
        // point part below serves rows without one.
        const CPontoCalculado* f = definicaoFator(linha->fator);
        if (f) {
            const int tipo = f->tipoCalculo;
            // The drawing kinds of angles are measures of the panes, not of the 3D scene.
            if (tipo == 32 || tipo == 33 || tipo == 34) continue;
            if (tipo == 37 || f->tipo == 2) {
                const std::optional<Ponto3d> a = posicao(f->ponto1);
                std::optional<Ponto3d> b = posicao(f->ponto2);
                // Here the second end becomes the foot of the perpendicular from A on the plane of
                // fator1, so the line shows the distance from point to plane. Without that plane,
                // no line is drawn.
                if (tipo == 20 && a && b) {
                    const std::optional<CPlano3Pontos> plano = planoDoFator(f->fator1);
                    b = plano ? std::optional<Ponto3d>(projetar(*plano, *a)) : std::nullopt;
                }
                if (a && b) desenharLinhaFator(*a, *b, f);
                continue;
            }
            const std::optional<CPlano3Pontos> plano = calcularPlano(f);
            if (!plano) continue;
            CPlano3Pontos teste = *plano;
            // Three points that span no plane are not drawn.
            const double ux = teste.x2 - teste.x1, uy = teste.y2 - teste.y1, uz = teste.z2 - teste.z1;
            const double vx = teste.x3 - teste.x1, vy = teste.y3 - teste.y1, vz = teste.z3 - teste.z1;
            const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
            // The length of the cross product is twice the triangle's area: (0,0,0), (10,0,0),
            // (0,10,0) give 100, three points in a row give 0. The negated test also turns away
            // NaN coordinates.
            if (!(std::sqrt(nx * nx + ny * ny + nz * nz) > 1e-6)) continue;
            const Ponto3d p1 = pontoDoPlano(*plano, 0), p2 = pontoDoPlano(*plano, 1), p3 = pontoDoPlano(*plano, 2);
            // The plane takes two actors in 3D, a faint filled surface and a wireframe, and a
            // third for the slice views when they show planes.
            desenharPlanoFator(p1, p2, p3, f, true, false);
            desenharPlanoFator(p1, p2, p3, f, true, true);
            if (planosNosCortes) desenharPlanoFator(p1, p2, p3, f, false, false);
            continue;
        }
        if (!geometriaAnalise) continue;
        if (const Ponto* definicao = definicaoPonto(linha->ponto))
            if (const std::optional<Ponto3d> p = posicao(linha->ponto))
                geometriaAnalise->adicionarPonto(
                    p->x, p->y, p->z, ozra::binario::textoCampo(definicao->sigla, ozra::binario::Codificacao::Utf8));
    }
}

// Loads the filter from the scanner model's own folder, filling that folder from the shared one on
// first use. Returns the target path, also when no source was found to copy, or an empty string
// for a refused name.
QString CVolumeCTR::carregarFiltroRelatorio(const QString& filtro) {
    using ozra::plataforma::ehNomeArquivoSeguro;
    // The analysis's ".f3d" names stay as they are; others are ".flt" files.
    QString nome = filtro + QStringLiteral(".flt");
    // "osso" becomes "osso.flt", while "osso.f3d" first becomes "osso.f3d.flt" and is cut back to
    // "osso.f3d".
    nome.replace(QStringLiteral(".f3d.flt"), QStringLiteral(".f3d"));
    const QString modelo =
        caso ? ozra::binario::textoCampo(caso->aparelho, ozra::binario::Codificacao::Latin1) : QString();
    // Both names come from outside (the DICOM scanner model, the analysis
    // record): each must be one plain path component.
    if (!ehNomeArquivoSeguro(modelo) || !ehNomeArquivoSeguro(nome)) {
        gravarLog(QStringLiteral("[Analise] filtro recusado: modelo \"%1\" filtro \"%2\"").arg(modelo, filtro));
        return QString();
    }
    const QString pastaFiltros = caminhoDados(QStringLiteral("filtros"));
    const QString pastaModelo = QDir(pastaFiltros).filePath(modelo);
    const QString alvo = QDir(pastaModelo).filePath(nome);
    // A filter already in the model's folder is not overwritten, so the model keeps its own copy.
    if (!QFileInfo::exists(alvo)) {
        const QString origem = ozra::plataforma::encontrarSemCaixa(QDir(pastaFiltros).filePath(nome));
        if (!origem.isEmpty() && QDir().mkpath(pastaModelo)) {
            // The copy is written under the record's spelling, so the existence test above finds
            // it the next time.
            QFile::copy(origem, alvo);
            // The preview image goes along under the same base name, "osso.flt" with "osso.bmp". A
            // missing preview does not stop the filter from loading.
            QString previa = nome;
            previa.replace(QStringLiteral("f3d"), QStringLiteral("bmp"))
                .replace(QStringLiteral("flt"), QStringLiteral("bmp"));
            const QString origemPrevia = ozra::plataforma::encontrarSemCaixa(QDir(pastaFiltros).filePath(previa));
            const QString alvoPrevia = QDir(pastaModelo).filePath(previa);
            if (!origemPrevia.isEmpty() && !QFileInfo::exists(alvoPrevia)) QFile::copy(origemPrevia, alvoPrevia);
        }
    }
    if (volume3d) volume3d->carregarFiltro(alvo);
    return alvo;
}

void CVolumeCTR::desenharLinhaFator(const Ponto3d& a, const Ponto3d& b, const CPontoCalculado* fator) {
    if (!volume3d || !volume3d->renderizador) return;
    auto linha = vtkSmartPointer<vtkLineSource>::New();
    linha->SetPoint1(a.x, a.y, a.z);
    linha->SetPoint2(b.x, b.y, b.z);
    auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    mapper->SetInputConnection(linha->GetOutputPort());
    auto ator = vtkSmartPointer<vtkActor>::New();
    ator->SetMapper(mapper);
    vtkProperty* p = ator->GetProperty();
    const int espessura = fator ? fator->espessura : 0;
    // Thickness 0 means none was chosen and gives a width of 4.
    p->SetLineWidth(espessura == 0 ? 4.0F : static_cast<float>(espessura));
    const int estilo = fator ? fator->estilo : 0;
    if (estilo == 1 || estilo == 2) {
        // The pattern is four bits on, four off. A repeat factor of 5 stretches that to runs of 20
        // pixels, a factor of 1 leaves runs of 4.
        p->SetLineStipplePattern(0xF0F0);
        p->SetLineStippleRepeatFactor(estilo == 1 ? 5 : 1);
    }
    const QColor cor = corDoFator(fator);
    p->SetColor(cor.red() / 255.0, cor.green() / 255.0, cor.blue() / 255.0);
    volume3d->renderizador->AddActor(ator);
    desenhosAnalise3d.append(ator);
    // This list holds a counted reference to the actor; limparDesenhosAnalise takes the prop off
    // the renderer before letting the reference go.
    m_propsAnalise.append(vtkSmartPointerBase(ator.Get()));
}

// Draws a factor's plane as a large sheet cut to the study's bounds. `em3d` with `contorno` off is
// the filled surface, with it on the wireframe; `em3d` off puts a wireframe in the main slice
// views.
void CVolumeCTR::desenharPlanoFator(const Ponto3d& p1, const Ponto3d& p2, const Ponto3d& p3,
                                    const CPontoCalculado* fator, bool em3d, bool contorno) {
    // The study's bounds, widened by every shown element that has an actor.
    double b[6];
    std::copy(limites, limites + 6, b);
    // The volume's own bounds replace the stored limits once it has a mapper to measure.
    if (volume && volume->GetMapper()) volume->GetBounds(b);
    if (elementos)
        for (const CAtor* a : elementos->elementos) {
            if (!a || !a->ator || a->status != 0) continue;
            const double* e = a->ator->GetBounds();
            // An actor without geometry reports a minimum above its maximum; taken in, such bounds
            // would distort the box.
            if (!e || !std::isfinite(e[0]) || e[0] > e[1]) continue;
            for (int i = 0; i < 3; ++i) {
                b[2 * i] = std::min(b[2 * i], e[2 * i]);
                b[2 * i + 1] = std::max(b[2 * i + 1], e[2 * i + 1]);
            }
        }

    auto fonte = vtkSmartPointer<vtkPlaneSource>::New();
    fonte->SetOrigin(p1.x, p1.y, p1.z);
    fonte->SetPoint1(p2.x, p2.y, p2.z);
    fonte->SetPoint2(p3.x, p3.y, p3.z);
    fonte->Update();
    // The three points serve just to get the normal and the centre, which are copied out before
    // the source is reshaped below.
    double normal[3], centro[3];
    fonte->GetNormal(normal);
    fonte->GetCenter(centro);
    // The sheet's side is twice the upper z bound: with b[5] = 80 it is 160 mm, in cells of about
    // 1.23 by 1.14 mm.
    const double lado = 2 * b[5];
    fonte->SetOrigin(0, 0, 0);
    fonte->SetPoint1(lado, 0, 0);
    fonte->SetPoint2(0, lado, 0);
    fonte->SetResolution(130, 140);
    // Normal and centre are set after the corners, because setting a corner recomputes both and
    // would undo the turn and the shift.
    fonte->SetNormal(normal);
    fonte->SetCenter(centro);
    fonte->Update();
    if (geometriaAnalise) geometriaAnalise->adicionarPlano(fonte);

    const bool preenchido3d = em3d && !contorno;
    double caixa[6];
    for (int i = 0; i < 3; ++i) {
        // The wireframes are first cut 1 mm outside the bounds and then to the bounds themselves:
        // 0 to 100 gives -1 to 101, then 0 to 100. The filled surface is cut once, at the bounds.
        caixa[2 * i] = b[2 * i] - (preenchido3d ? 0 : 1);
        caixa[2 * i + 1] = b[2 * i + 1] + (preenchido3d ? 0 : 1);
    }
    vtkSmartPointer<vtkClipPolyData> corte = recortarCaixa(fonte->GetOutputPort(), caixa);
    if (contorno || !em3d) corte = recortarCaixa(corte->GetOutputPort(), b);

    auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    mapper->SetInputConnection(corte->GetOutputPort());
    auto ator = vtkSmartPointer<vtkActor>::New();
    ator->SetMapper(mapper);
    vtkProperty* p = ator->GetProperty();
    const QColor cor = corDoFator(fator);
    const double rgb[3] = {cor.red() / 255.0, cor.green() / 255.0, cor.blue() / 255.0};
    p->SetColor(rgb[0], rgb[1], rgb[2]);
    // With ambient light alone the plane keeps one shade as the camera turns.
    p->SetAmbient(0.5);
    p->SetDiffuse(0);
    p->SetSpecular(0);
    p->SetLineWidth(static_cast<float>(larguraPlanos()));
    const double opacidade = opacidadePlanos();
    if (preenchido3d) {
        p->SetRepresentationToSurface();
        p->EdgeVisibilityOn();
        p->SetEdgeColor(rgb[0], rgb[1], rgb[2]);
        p->SetOpacity(opacidade);
    } else {
        p->SetRepresentationToWireframe();
    }
    auto costas = vtkSmartPointer<vtkProperty>::New();
    // Copied after the front is fully set, so width and representation carry over. The back has
    // red and blue exchanged, so a red plane looks blue from behind; a grey or pure green one
    // looks the same from both sides.
    costas->DeepCopy(p);
    costas->SetColor(rgb[2], rgb[1], rgb[0]);
    costas->SetOpacity(opacidade);
    ator->SetBackfaceProperty(costas);

    if (em3d) {
        if (!volume3d || !volume3d->renderizador) return;
        volume3d->renderizador->AddActor(ator);
        desenhosAnalise3d.append(ator);
        m_propsAnalise.append(vtkSmartPointerBase(ator.Get()));
    } else if (!contorno && cortes) {
        // The same actor is shared by the main slice views, so it is listed once and has to be
        // removed from each of them.
        for (CCorte2d* c : cortes->cortesLista)
            if (c && c->renderer && ladoCortePrincipal(c->lado())) c->renderer->AddActor(ator);
        desenhosAnaliseCortes.append(ator);
        m_propsAnalise.append(vtkSmartPointerBase(ator.Get()));
    }
}

// Takes the 3D drawings away in every case, and those of the slice views while planosNosCortes is
// on.
void CVolumeCTR::limparDesenhosAnalise() {
    if (volume3d && volume3d->renderizador)
        for (vtkProp* p : desenhosAnalise3d) volume3d->renderizador->RemoveViewProp(p);
    desenhosAnalise3d.clear();
    // The slice views' planes go only while they are drawn there; the
    // drawings the lists no longer name are let go.
    if (!planosNosCortes) {
        // Runs backwards so that a removal does not shift the entries still to be visited.
        // References to props still listed for the slices stay, as those are still on show.
        for (int i = m_propsAnalise.size() - 1; i >= 0; --i)
            if (!desenhosAnaliseCortes.contains(vtkProp::SafeDownCast(m_propsAnalise.at(i).GetPointer())))
                m_propsAnalise.removeAt(i);
        return;
    }
    if (cortes)
        for (CCorte2d* c : cortes->cortesLista)
            if (c && c->renderer && ladoCortePrincipal(c->lado()))
                for (vtkProp* p : desenhosAnaliseCortes) c->renderer->RemoveViewProp(p);
    desenhosAnaliseCortes.clear();
    // Both lists are empty by now, so no reference is needed any longer.
    m_propsAnalise.clear();
}
