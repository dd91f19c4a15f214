// The crop of a study: the crop box arithmetic (axis-aligned bounds, the
// oriented box of the angled crop, the slab behind a slice, the box fitted
// to the content) and its application as clipping planes and cropping
// regions on the volume mappers, the scene elements and the slice views.
// Voxels are never touched, so removing the planes and regions undoes it.
#include "volume/RecorteVolume.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Lados.h"
#include "app/TiposEstudo.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CCrop.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CRelatorios.h"
#include "stores/RelatorioDetalhe.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <vtkAbstractMapper.h>
#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkImageResliceMapper.h>
#include <vtkMapper.h>
#include <vtkMath.h>
#include <vtkPlane.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Planos = QList<vtkSmartPointer<vtkPlane>>;

// VTK clipping keeps the side the normal points to, so the planes of a box need normals that point
// into it.
vtkSmartPointer<vtkPlane> novoPlano(const double o[3], const double n[3]) {
    auto p = vtkSmartPointer<vtkPlane>::New();
    p->SetOrigin(o[0], o[1], o[2]);
    p->SetNormal(n[0], n[1], n[2]);
    return p;
}

void paraVetor(const Ponto3d& p, double v[3]) {
    v[0] = p.x;
    v[1] = p.y;
    v[2] = p.z;
}

Ponto3d paraPonto(const double v[3]) {
    return Ponto3d{v[0], v[1], v[2]};
}

// Replaces whatever planes the mapper had, so clips from successive calls do not add up. A null
// mapper is ignored.
void trocarPlanos(vtkAbstractMapper* m, const Planos& planos) {
    if (!m) return;
    m->RemoveAllClippingPlanes();
    for (const auto& p : planos) m->AddClippingPlane(p);
    m->Modified();
}

void limparPlanos(vtkAbstractMapper* m) {
    trocarPlanos(m, {});
}

// A volume can be cut in two ways: by the cropping region of the straight crop and by the clipping
// planes of the angled one. Both are removed, since either left behind would go on cutting.
void semRecorteVolume(vtkSmartVolumeMapper* m) {
    if (!m) return;
    m->CroppingOff();
    limparPlanos(m);
}

CCorte2d* vistaDoLado(const CCortesMPR* c, int lado) {
    if (!c) return nullptr;
    return lado == kLadoCoronal   ? c->coronal
           : lado == kLadoSagital ? c->sagital
           : lado == kLadoAxial   ? c->axial
                                  : nullptr;
}

// Extents of box `b` (VTK order) along three axes.
void extensoesAoLongo(const double b[6], const double eixos[3][3], double saida[3]) {
    for (int e = 0; e < 3; ++e) {
        double menor = 0, maior = 0;
        for (int k = 0; k < 8; ++k) {
            // The three bits of k choose the corner: k = 5 takes xmax, ymin and zmax.
            const double p[3] = {b[(k & 1) ? 1 : 0], b[(k & 2) ? 3 : 2], b[(k & 4) ? 5 : 4]};
            const double d = vtkMath::Dot(p, eixos[e]);
            if (k == 0 || d < menor) menor = d;
            if (k == 0 || d > maior) maior = d;
        }
        // The width of the box's shadow on the axis: a square of 100 by 100 measures about 141.4
        // along its diagonal.
        saida[e] = maior - menor;
    }
}

// Bounds in VTK order into the crop box's order (xmin, ymin, xmax, ymax,
// zmin, zmax).
void limitesNaCaixa(const double b[6], double* c) {
    // Only the six limits are written. The centre and sizes in slots 6 to 11 stay as they were,
    // which atualizarLimitesRecorte depends on in the angled form.
    c[0] = b[0];
    c[1] = b[2];
    c[2] = b[1];
    c[3] = b[3];
    c[4] = b[4];
    c[5] = b[5];
}

// The crop frame axes as rows X, Y, Z.
void eixosComoVetores(const CVolumeCTR& estudo, double eixos[3][3]) {
    Ponto3d X, Y, Z;
    // The result is not needed: the axes are set to the world axes even when it is false.
    estudo.eixosRecorte(X, Y, Z);
    paraVetor(X, eixos[0]);
    paraVetor(Y, eixos[1]);
    paraVetor(Z, eixos[2]);
}

}  // namespace

// --- shared helpers ----------------------------------------------------------------

Planos planosCaixaAlinhada(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax, int semEixo) {
    const double minimo[3] = {xmin, ymin, zmin}, maximo[3] = {xmax, ymax, zmax};
    Planos planos;
    // The pairs run z, y, x. That is the reverse of planosCaixaObliqua, so this list does not fit
    // the pair numbering recortarCortePorPlanos expects. `semEixo` leaves out one axis and returns
    // four planes.
    for (int eixo : {2, 1, 0}) {
        if (eixo == semEixo) continue;
        double n[3] = {0, 0, 0};
        n[eixo] = 1;
        // The minimum corner lies on all three lower faces and the maximum corner on all three
        // upper ones, so one point serves each group.
        planos << novoPlano(minimo, n);
        n[eixo] = -1;
        planos << novoPlano(maximo, n);
    }
    return planos;
}

// The limits come as minimum and maximum per axis. Callers holding a crop box must reorder it, as
// its slot 1 is ymin and its slot 2 is xmax.
void recortarMapperPorCaixa(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax,
                            vtkAbstractMapper* mapper) {
    trocarPlanos(mapper, planosCaixaAlinhada(xmin, xmax, ymin, ymax, zmin, zmax));
}

void recortarCortePorPlanos(CCorte2d* vista, const Planos& planos) {
    if (!vista) return;
    const int lado = vista->lado();
    // The number of the pair that faces the view, for planes in X, Y, Z order. It is left out
    // because its planes lie across the line of sight and would hide the whole slice once it stood
    // outside the box. For a sagittal view planes 0 and 1 go and 2 to 5 stay; an unknown side
    // keeps all six.
    const int semPar = lado == kLadoSagital ? 0 : lado == kLadoCoronal ? 1 : lado == kLadoAxial ? 2 : -1;
    Planos restantes;
    for (int i = 0; i < planos.size(); ++i)
        if (i / 2 != semPar) restantes << planos[i];
    if (vista->mapper) {
        vista->mapper->RemoveAllClippingPlanes();
        for (const auto& p : restantes) vista->mapper->AddClippingPlane(p);
    }
    if (vista->mapper2) {
        vista->mapper2->RemoveAllClippingPlanes();
        for (const auto& p : restantes) vista->mapper2->AddClippingPlane(p);
    }
}

// Derives the centre (slots 6 to 8) and the sizes (9 to 11) from the limits: x from 10 to 50 gives
// a centre of 30 and a size of 40.
void atualizarCentroTamanho(double* c) {
    if (!c) return;
    c[6] = (c[0] + c[2]) / 2;
    c[7] = (c[1] + c[3]) / 2;
    c[8] = (c[4] + c[5]) / 2;
    c[9] = c[2] - c[0];
    c[10] = c[3] - c[1];
    c[11] = c[5] - c[4];
}

// --- state queries --------------------------------------------------------------------

bool CVolumeCTR::recorteAnguladoAtivo() const {
    return recorteLigado && recorteAngulado;
}

// The crop box is straight here while the slice views turn. It excludes recorteAnguladoAtivo, so
// at most one of the two holds at a time.
bool CVolumeCTR::modoRecorteAtivo() const {
    return recorteLigado && !recorteAngulado && angulacaoMPR && modoAngulacao == 2;
}

// The world axes are set first and replaced only at the end, so each early return leaves a usable
// frame. False means there is no slice-view set; a straight crop or a degenerate plane still
// returns true, with the world axes.
bool CVolumeCTR::eixosRecorte(Ponto3d& X, Ponto3d& Y, Ponto3d& Z) const {
    X = {1, 0, 0};
    Y = {0, 1, 0};
    Z = {0, 0, 1};
    if (!cortes) return false;
    if (!recorteAnguladoAtivo()) return true;
    // The order matters: the sagittal normal stands for X, the coronal for Y and the axial for Z,
    // so row i is compared with world axis i below.
    const CCorte2d* vistas[3] = {cortes->sagital, cortes->coronal, cortes->axial};
    double n[3][3];
    for (int i = 0; i < 3; ++i) {
        vtkPlane* p = vistas[i] ? vistas[i]->planoCorte() : nullptr;
        if (!p) return true;
        p->GetNormal(n[i]);
        if (vtkMath::Norm(n[i]) < 1e-6) return true;
        vtkMath::Normalize(n[i]);
        // Turns each normal towards the positive side of its own axis, so a plane stored with the
        // opposite normal gives the same frame.
        if (n[i][i] < 0)
            for (double& c : n[i]) c = -c;
    }
    double x[3] = {n[0][0], n[0][1], n[0][2]}, y[3], z[3], zl[3];
    // The slice planes need not be perpendicular, so the part of the axial normal that runs along
    // x is taken out. With x = (1, 0, 0) and an axial normal of (0.6, 0, 0.8), d is 0.6 and what
    // remains is (0, 0, 0.8), which normalises to (0, 0, 1).
    const double d = vtkMath::Dot(n[2], x);
    for (int k = 0; k < 3; ++k) zl[k] = n[2][k] - d * x[k];
    if (vtkMath::Norm(zl) < 1e-6)
        std::copy(n[2], n[2] + 3, zl);
    else
        vtkMath::Normalize(zl);
    vtkMath::Cross(zl, x, y);
    if (vtkMath::Norm(y) < 1e-6)
        std::copy(n[1], n[1] + 3, y);
    else
        vtkMath::Normalize(y);
    // A cross product may come out pointing backwards, so each axis is turned to agree with the
    // normal it came from.
    if (vtkMath::Dot(y, n[1]) < 0)
        for (double& c : y) c = -c;
    // z and then x are rebuilt from the other two axes, which leaves the three perpendicular even
    // where a fallback above copied a raw normal.
    vtkMath::Cross(x, y, z);
    if (vtkMath::Norm(z) < 1e-6) return true;
    vtkMath::Normalize(z);
    if (vtkMath::Dot(z, n[2]) < 0)
        for (double& c : z) c = -c;
    vtkMath::Cross(y, z, x);
    if (vtkMath::Norm(x) < 1e-6) return true;
    vtkMath::Normalize(x);
    if (vtkMath::Dot(x, n[0]) < 0)
        for (double& c : x) c = -c;
    X = paraPonto(x);
    Y = paraPonto(y);
    Z = paraPonto(z);
    return true;
}

// Starts from the stored limits, takes the volume's bounds instead when its mapper has data, then
// widens them by the shown elements.
void CVolumeCTR::limitesCena(double b[6]) const {
    std::copy(limites, limites + 6, b);
    if (volume && volume->GetMapper() && volume->GetMapper()->GetDataSetInput()) volume->GetBounds(b);
    const QList<CAtor*> lista = elementos ? elementos->elementos : QList<CAtor*>();
    // With the volume's own element hidden the scene starts at the first
    // shown element; with none shown it stays the volume's.
    bool iniciado = lista.isEmpty() || lista.first()->status != 1;
    for (const CAtor* a : lista) {
        if (!a->ator || a->status == 1) continue;
        double e[6];
        a->ator->GetBounds(e);
        // An actor with nothing to draw reports inverted bounds, which would spoil the union.
        if (!vtkMath::AreBoundsInitialized(e)) continue;
        for (int i = 0; i < 3; ++i) {
            // Until something shown has been counted, the element's bounds replace the box instead
            // of widening it. With the volume's element hidden, a first shown element from 50 to
            // 80 gives 50 to 80 and not the volume's 0 to 200.
            b[2 * i] = iniciado ? std::min(b[2 * i], e[2 * i]) : e[2 * i];
            b[2 * i + 1] = iniciado ? std::max(b[2 * i + 1], e[2 * i + 1]) : e[2 * i + 1];
        }
        iniciado = true;
    }
}

void CVolumeCTR::extensaoCenaRecorte(double& sx, double& sy, double& sz) const {
    double b[6];
    limitesCena(b);
    double e[3] = {b[1] - b[0], b[3] - b[2], b[5] - b[4]};
    // In the angled form the sizes are measured along the crop frame, so the turned box still
    // spans the whole scene.
    if (recorteAnguladoAtivo()) {
        double eixos[3][3];
        eixosComoVetores(*this, eixos);
        extensoesAoLongo(b, eixos, e);
    }
    sx = e[0];
    sy = e[1];
    sz = e[2];
}

// --- the box ----------------------------------------------------------------------------

void CVolumeCTR::atualizarLimitesRecorte() {
    if (!cortes) return;
    double* c = cortes->caixaRecorte;
    // In the straight form the limits lead, and the centre and sizes follow from them. In the
    // angled form it is the other way round: the centre and sizes lead, and the limits are the
    // aligned box around the turned one.
    if (!recorteAnguladoAtivo()) {
        atualizarCentroTamanho(c);
        return;
    }
    // Three zero sizes mean that the angled box has not been set up yet, so it starts from the
    // straight limits.
    if (std::abs(c[9]) < 1e-6 && std::abs(c[10]) < 1e-6 && std::abs(c[11]) < 1e-6) atualizarCentroTamanho(c);
    double eixos[3][3];
    eixosComoVetores(*this, eixos);
    double minimo[3], maximo[3];
    for (int k = 0; k < 8; ++k) {
        double p[3] = {c[6], c[7], c[8]};
        for (int e = 0; e < 3; ++e) {
            // Bit e of k chooses the side of the centre along axis e, so the eight values of k
            // visit the eight corners. A box of 100 by 100 turned by 45 degrees about z reaches
            // about 70.7 to each side in x and y.
            const double h = std::abs(c[9 + e]) / 2 * ((k >> e) & 1 ? 1 : -1);
            for (int i = 0; i < 3; ++i) p[i] += h * eixos[e][i];
        }
        for (int i = 0; i < 3; ++i) {
            minimo[i] = k == 0 ? p[i] : std::min(minimo[i], p[i]);
            maximo[i] = k == 0 ? p[i] : std::max(maximo[i], p[i]);
        }
    }
    const double b[6] = {minimo[0], maximo[0], minimo[1], maximo[1], minimo[2], maximo[2]};
    limitesNaCaixa(b, c);
}

// Sets the box to the whole scene. For the angled crop the centre stays that of the scene, the
// sizes are measured again along the crop frame, and the limits are then rebuilt from both, so
// these can reach beyond the scene.
void CVolumeCTR::resetarCaixaRecorte() {
    if (!cortes) return;
    double b[6];
    limitesCena(b);
    double* c = cortes->caixaRecorte;
    limitesNaCaixa(b, c);
    atualizarCentroTamanho(c);
    if (!recorteAnguladoAtivo()) return;
    extensaoCenaRecorte(c[9], c[10], c[11]);
    atualizarLimitesRecorte();
}

// Returns the planes as X, Y and Z pairs, lower face first, with normals pointing inwards.
// extrairRecorteObliquo reads the axes out of planes 0, 2 and 4, and recortarCortePorPlanos drops
// a pair by its number, so this order must hold. A null box gives an empty list.
Planos CVolumeCTR::planosCaixaObliqua(const double* c) const {
    if (!c) return {};
    double eixos[3][3];
    eixosComoVetores(*this, eixos);
    Planos planos;
    for (int e = 0; e < 3; ++e) {
        const double* a = eixos[e];
        // The absolute value lets a box with a negative size give the same planes as its positive
        // twin.
        const double h = std::abs(c[9 + e]) / 2;
        const double o1[3] = {c[6] - h * a[0], c[7] - h * a[1], c[8] - h * a[2]};
        const double o2[3] = {c[6] + h * a[0], c[7] + h * a[1], c[8] + h * a[2]};
        const double menos[3] = {-a[0], -a[1], -a[2]};
        planos << novoPlano(o1, a) << novoPlano(o2, menos);
    }
    return planos;
}

// Gives the two directions of the crop rectangle in a slice view, with its width and height. The
// sizes are filled before the crop mode is tested, so after a false return they may be set while u
// and v are not.
bool CVolumeCTR::planoRecorte(int lado, Ponto3d& u, Ponto3d& v, double& largura, double& altura) const {
    if (!cortes) return false;
    const double* c = cortes->caixaRecorte;
    switch (lado) {
        case kLadoSagital: largura = std::abs(c[10]), altura = std::abs(c[11]); break;
        case kLadoCoronal: largura = std::abs(c[9]), altura = std::abs(c[11]); break;
        case kLadoAxial: largura = std::abs(c[9]), altura = std::abs(c[10]); break;
        default: return false;
    }
    if (!recorteAnguladoAtivo() && !modoRecorteAtivo()) return false;
    if (modoRecorteAtivo()) {
        // The view turns freely: its rectangle follows its camera.
        CCorte2d* vista = vistaDoLado(cortes, lado);
        vtkCamera* camera = vista && vista->renderer ? vista->renderer->GetActiveCamera() : nullptr;
        if (!camera) return false;
        double p[3], up[3], a[3], b[3];
        camera->GetDirectionOfProjection(p);
        camera->GetViewUp(up);
        if (vtkMath::Normalize(p) < 1e-6 || vtkMath::Normalize(up) < 1e-6) return false;
        // The direction of projection crossed with up gives the view's right, and right crossed
        // with the projection gives an up that is truly perpendicular. Looking along (0, 0, -1)
        // with up (0, 1, 0) yields (1, 0, 0) and (0, 1, 0).
        vtkMath::Cross(p, up, a);
        if (vtkMath::Normalize(a) < 1e-6) return false;
        vtkMath::Cross(a, p, b);
        if (vtkMath::Normalize(b) < 1e-6) return false;
        u = paraPonto(a);
        v = paraPonto(b);
        return true;
    }
    Ponto3d X, Y, Z;
    eixosRecorte(X, Y, Z);
    // Each view is spanned by the two axes it does not look along: Y and Z for sagittal, X and Z
    // for coronal, X and Y for axial. The pairs must match the sizes chosen in the switch above.
    u = lado == kLadoSagital ? Y : X;
    v = lado == kLadoAxial ? Y : Z;
    return true;
}

Planos CVolumeCTR::planosRecorteCorte(const CCorte2d* vista) const {
    Ponto3d pu, pv;
    double largura = 0, altura = 0;
    if (!vista || !planoRecorte(vista->lado(), pu, pv, largura, altura)) return {};
    // The slice-view set is known to exist here, because planoRecorte returns false without it.
    const double* c = cortes->caixaRecorte;
    double u[3], v[3];
    paraVetor(pu, u);
    paraVetor(pv, v);
    Planos planos;
    // Two facing planes for each direction, half a size from the box centre. None is added along
    // the depth, so the slice stays visible wherever it stands.
    for (const auto& [eixo, meio] : {std::pair<double*, double>{u, largura / 2}, {v, altura / 2}}) {
        const double o1[3] = {c[6] - meio * eixo[0], c[7] - meio * eixo[1], c[8] - meio * eixo[2]};
        const double o2[3] = {c[6] + meio * eixo[0], c[7] + meio * eixo[1], c[8] + meio * eixo[2]};
        const double menos[3] = {-eixo[0], -eixo[1], -eixo[2]};
        planos << novoPlano(o1, eixo) << novoPlano(o2, menos);
    }
    return planos;
}

// False means that the mappers were not touched, which lets setRecorte fall back to another way of
// clipping the view.
bool CVolumeCTR::recortarCorteNoPlano(CCorte2d* vista) const {
    if (!vista) return false;
    const Planos planos = planosRecorteCorte(vista);
    if (planos.size() != 4) return false;
    for (vtkImageResliceMapper* m : {vista->mapper.Get(), vista->mapper2.Get()}) {
        if (!m) continue;
        m->RemoveAllClippingPlanes();
        for (const auto& p : planos) m->AddClippingPlane(p);
    }
    return true;
}

// --- applying the crop ---------------------------------------------------------------------

void CVolumeCTR::recortarElemento(const double* c, vtkAbstractMapper* mapper) {
    // With a box the mapper is only clipped and the caller must render. Without one the planes are
    // removed and all views are drawn at once.
    if (c) {
        recortarMapperPorCaixa(c[0], c[2], c[1], c[3], c[4], c[5], mapper);
        return;
    }
    limparPlanos(mapper);
    renderizar3d();
    if (cortes) cortes->renderizarCortes();
}

// Finds the element's phase by number and looks for the item's text within that phase's file name,
// ignoring case. A text of "+final" exempts the elements of a phase whose file name contains
// "final". Without a current report, study data or a matching phase nothing is exempt.
bool CVolumeCTR::isentoDoRecorte(const CAtor* a) const {
    // An analysis item of kind 4 whose text carries a "+" names, without
    // it, the phase files whose elements stay whole.
    if (!a || !relatorioAtual || !dados) return false;
    const CFases* fase = nullptr;
    for (const CFases* f : dados->fases()->fases)
        if (f && f->numero == a->fase) fase = f;
    if (!fase) return false;
    const QString arquivo = QString::fromUtf8(fase->arquivo);
    for (const RelatorioDetalhe* d : relatorioAtual->detalhes) {
        if (!d || d->tipo != 4) continue;
        QString texto = QString::fromUtf8(d->texto);
        if (!texto.contains(QLatin1Char('+'))) continue;
        texto.remove(QLatin1Char('+'));
        // A bare "+" names no file: it exempts nothing.
        if (!texto.isEmpty() && arquivo.contains(texto, Qt::CaseInsensitive)) return true;
    }
    return false;
}

void CVolumeCTR::setRecorte(bool ligar) {
    // Only a volume study is cropped; for other studies the switch is only noted.
    recorteLigado = ligar;
    if (tipoEstudo != kEstudoVolume) {
        if (!ligar) recorteAngulado = false;
        return;
    }
    CCorte2d* vistas[3] = {cortes ? cortes->axial : nullptr, cortes ? cortes->sagital : nullptr,
                           cortes ? cortes->coronal : nullptr};
    auto semRecorteVistas = [&] {
        for (CCorte2d* v : vistas)
            if (v) v->removerRecortes();
    };
    QList<CAtor*> lista = elementos ? elementos->elementos : QList<CAtor*>();
    if (!ligar) {
        // Switched off: the volume, the slice views and every element lose their clip.
        recorteAngulado = false;
        // Both kinds of clip are cleared, as the crop may have been straight or angled until now.
        semRecorteVolume(mapperVolume);
        semRecorteVolume(mapperVolume2);
        semRecorteVistas();
        for (CAtor* a : lista) {
            try {
                // The main actor of an element with a curve is passed over here and in the
                // switching on below, while its second actor is handled in both.
                if (a->ator && !a->curva) limparPlanos(a->ator->GetMapper());
                if (a->ator && a->ator2) limparPlanos(a->ator2->GetMapper());
            } catch (...) {
            }
        }
        return;
    }
    // Switched on: the "ignorarRecorte" setting leaves the views whole; the box follows the slice-view set's crop
    // limits.
    const bool ignorar = configuracaoGlobal()->valor(QStringLiteral("ignorarRecorte")) == QLatin1String("S");
    // Both queries read recorteLigado, so they must come after it has been set at the top.
    const bool angulado = recorteAnguladoAtivo();
    const bool busca = modoRecorteAtivo();
    // The box is brought up to date before any plane is built from it. Without slice views there
    // is no box, and planosCaixaObliqua then returns an empty list, which the test for six planes
    // catches.
    if (cortes) atualizarLimitesRecorte();
    const double* caixa = cortes ? cortes->caixaRecorte : nullptr;
    Planos seis;
    if (angulado) {
        // The angled crop clips with the box's six planes.
        seis = planosCaixaObliqua(caixa);
        // The cropping region of an earlier straight crop would otherwise go on cutting together
        // with the six planes.
        semRecorteVolume(mapperVolume);
        semRecorteVolume(mapperVolume2);
        if (ignorar || seis.size() != 6) {
            semRecorteVistas();
        } else {
            // The view's own four planes are tried first; if they cannot be made, it gets the box
            // planes without the pair that faces it.
            for (CCorte2d* v : vistas)
                if (v && !recortarCorteNoPlano(v)) recortarCortePorPlanos(v, seis);
            trocarPlanos(mapperVolume, seis);
            if (volume2) trocarPlanos(mapperVolume2, seis);
        }
    } else {
        // The axis-aligned crop uses the mapper's cropping region.
        if (mapperVolume) mapperVolume->RemoveAllClippingPlanes();
        if (ignorar || !caixa) {
            if (mapperVolume) mapperVolume->CroppingOff();
            semRecorteVolume(mapperVolume2);
        } else {
            // The cropping region is in the volume's world coordinates, so a
            // study whose origin is not 0 crops the same world box.
            const double regiao[6] = {caixa[0], caixa[2], caixa[1], caixa[3], caixa[4], caixa[5]};
            if (mapperVolume) {
                mapperVolume->CroppingOn();
                mapperVolume->SetCroppingRegionFlagsToSubVolume();
                mapperVolume->SetCroppingRegionPlanes(regiao);
            }
            if (volume2 && mapperVolume2) {
                mapperVolume2->RemoveAllClippingPlanes();
                mapperVolume2->CroppingOn();
                mapperVolume2->SetCroppingRegionFlagsToSubVolume();
                mapperVolume2->SetCroppingRegionPlanes(regiao);
            }
        }
        // While the crop is a slab tied to a slice, the slice views stay whole and only the volume
        // and the elements are cut.
        if (fatiaRecorte != 0 || ignorar || !caixa) {
            semRecorteVistas();
        } else {
            // In the turning mode the planes follow the view's camera. If they cannot be made, or
            // in the plain straight crop, the view is given the limits of the box.
            for (CCorte2d* v : vistas)
                if (v && !(busca && recortarCorteNoPlano(v)))
                    v->setPlanoObliquo(caixa[0], caixa[2], caixa[1], caixa[3], caixa[4], caixa[5]);
        }
    }
    // The volumes redraw with their new clip.
    if (mapperVolume) mapperVolume->Modified();
    if (mapperVolume2) mapperVolume2->Modified();
    // One element's clip: its own box first, then the crop box (axis-aligned)
    // or the six planes (angled); a fallback that only removes planes
    // renders the views.
    auto recortarMapper = [&](const CAtor* a, vtkAbstractMapper* m) {
        if (!m) return;
        // An element that carries its own crop follows that one in both the straight and the
        // angled form.
        if (a->recortado) {
            if (a->caixaRecorte) {
                const CCrop& p = *a->caixaRecorte;
                recortarMapperPorCaixa(p.xmin, p.xmax, p.ymin, p.ymax, p.zmin, p.zmax, m);
            } else {
                recortarElemento(nullptr, m);
            }
        } else if (!angulado) {
            // Without a slice-view set the box is null, and this call then removes the planes and
            // renders.
            recortarElemento(caixa, m);
        } else if (ignorar || seis.size() != 6) {
            limparPlanos(m);
        } else {
            trocarPlanos(m, seis);
        }
    };
    for (CAtor* a : lista) {
        // An exception from one element is swallowed here, so the elements after it still get
        // their clip.
        try {
            if (isentoDoRecorte(a)) {
                // An exempt element may still have planes from an earlier crop, so they are
                // removed and not just left out.
                if (a->ator) limparPlanos(a->ator->GetMapper());
                if (a->ator2) limparPlanos(a->ator2->GetMapper());
                continue;
            }
            if (a->ator && !a->curva) recortarMapper(a, a->ator->GetMapper());
            if (a->ator && a->ator2) recortarMapper(a, a->ator2->GetMapper());
        } catch (...) {
        }
    }
}

void CVolumeCTR::recortarPelaFatia(int tipo, bool alinharCamera) {
    // The slab follows the chosen slice: centred on it, or behind it.
    const int anterior = fatiaRecorte;
    // Stored before setRecorte runs, which reads it to leave the slice views whole.
    fatiaRecorte = tipo;
    if (!angulacaoMPR) {
        // Placement 2 centres the slab; any other puts it behind the slice.
        const double a = posicaoFatia == 2 ? espessuraFatia / 2 : espessuraFatia;
        const double b = posicaoFatia == 2 ? espessuraFatia / 2 : 0;
        recorteLigado = true;
        recorteAngulado = false;
        // The reset makes the other two axes span the whole scene, so that only the slab's own
        // axis is narrowed below. The angled flag is cleared first to keep this box straight.
        resetarCaixaRecorte();
        CCorte2d* vista = vistaDoLado(cortes, tipo);
        if (vista) {
            double* c = cortes->caixaRecorte;
            const double p = vista->posicaoCorte();
            char letra = 0;
            // For a slice at 40 and a thickness of 10, placement 2 gives 35 to 45 on each axis.
            // Any other gives 30 to 40 for types 3 and 1, and 40 to 50 for type 2, whose slab lies
            // on the higher side. Only the limits change here; setRecorte refreshes the centre and
            // sizes.
            if (tipo == 3) c[4] = p - a, c[5] = p + b, letra = 'I';
            if (tipo == 1) c[1] = p - a, c[3] = p + b, letra = 'A';
            if (tipo == 2) c[0] = p - b, c[2] = p + a, letra = 'R';
            // The camera moves only when the slice type changes, so shifting the same slab keeps
            // the user's viewing angle.
            if (tipo != anterior && volume3d) volume3d->posicionarCamera(letra, false);
            setRecorte(true);
        }
    } else if (modoAngulacao == 2 && mapperVolume) {
        // Two planes facing each other around the slice.
        mapperVolume->RemoveAllClippingPlanes();
        if (CCorte2d* vista = vistaDoLado(cortes, tipo); vista && vista->planoCorte()) {
            auto p1 = vtkSmartPointer<vtkPlane>::New();
            auto p2 = vtkSmartPointer<vtkPlane>::New();
            vista->copiarPlano(p1, false);
            vista->copiarPlano(p2, true);
            // Push moves a plane along its own normal. As the two normals are opposed, the same
            // negative distance moves the planes apart: a thickness of 10 puts each 5 behind the
            // slice and leaves a slab of 10.
            p1->Push(-espessuraFatia / 2);
            p2->Push(-espessuraFatia / 2);
            mapperVolume->AddClippingPlane(p1);
            mapperVolume->AddClippingPlane(p2);
            if (alinharCamera && volume3d) volume3d->copiarCameraCorte(vista);
        }
        mapperVolume->Modified();
    }
    renderizar3d();
    if (cortes) cortes->renderizarCortes();
}

// --- the box fitted to the content ------------------------------------------------------------

namespace {

// The first and last voxel index along each axis, both included.
struct Caixa {
    int a[3], b[3];
};

// One search of the bright content over y in [ya, yb] and z in [za, zb].
bool buscarConteudo(vtkImageData* im, const int ext[6], double t, int ya, int za, const int margem[3], Caixa& saida) {
    // The search begins at the given y and z, held within the extent, and runs to the end of each
    // axis.
    int inicio[3] = {ext[0], std::clamp(ya, ext[2], ext[3]), std::clamp(za, ext[4], ext[5])};
    int n[3] = {ext[1] - ext[0] + 1, ext[3] - ext[2] + 1, ext[5] - ext[4] + 1};
    // Large images are sampled in steps, which limits the work to about 192 samples in x and in y
    // and 160 in z. An axis of 512 voxels has a step of 3, and one of 192 or fewer has a step of
    // 1.
    const int passo[3] = {std::max(1, (n[0] + 191) / 192), std::max(1, (n[1] + 191) / 192),
                          std::max(1, (n[2] + 159) / 160)};
    std::vector<long> contagem[3];
    for (int e = 0; e < 3; ++e) contagem[e].assign(static_cast<size_t>(n[e]), 0);
    long total = 0;
    for (int z = inicio[2]; z <= ext[5]; z += passo[2])
        for (int y = inicio[1]; y <= ext[3]; y += passo[1])
            for (int x = inicio[0]; x <= ext[1]; x += passo[0]) {
                if (im->GetScalarComponentAsDouble(x, y, z, 0) < t) continue;
                ++contagem[0][static_cast<size_t>(x - ext[0])];
                ++contagem[1][static_cast<size_t>(y - ext[2])];
                ++contagem[2][static_cast<size_t>(z - ext[4])];
                ++total;
            }
    // Nothing reached the threshold; the caller then searches a wider region.
    if (total == 0) return false;
    for (int e = 0; e < 3; ++e) {
        const long maior = *std::max_element(contagem[e].begin(), contagem[e].end());
        // A position counts only with 5 percent of the axis's highest count and at least 4
        // samples, so stray bright voxels do not stretch the box. A peak of 1000 asks for 50,
        // while a peak of 40 would ask for 2 and is raised to 4.
        const long limite = std::max(4L, static_cast<long>(0.05 * static_cast<double>(maior)));
        int primeiro = -1, ultimo = -1;
        for (int i = 0; i < n[e]; ++i)
            if (contagem[e][static_cast<size_t>(i)] >= limite) {
                // Only the outermost positions matter, so gaps between separate bright parts stay
                // inside the box.
                if (primeiro < 0) primeiro = i;
                ultimo = i;
            }
        // An axis with no position of 4 samples fails the whole search. The result may be partly
        // filled by then, which is harmless because the caller overwrites it with the next search
        // or the full extent.
        if (primeiro < 0) return false;
        const int base = ext[2 * e];
        saida.a[e] = std::clamp(base + primeiro - margem[e], ext[2 * e], ext[2 * e + 1]);
        saida.b[e] = std::clamp(base + ultimo + margem[e], ext[2 * e], ext[2 * e + 1]);
    }
    return true;
}

}  // namespace

// Only writes the crop box; no mapper is clipped and nothing is drawn until setRecorte applies it.
void CVolumeCTR::ajustarCaixaConteudo() {
    vtkImageData* im = imagemExibida();
    if (!im || !cortes || !im->GetPointData()) return;
    double s[3], o[3], faixa[2];
    int ext[6];
    im->GetSpacing(s);
    im->GetOrigin(o);
    im->GetExtent(ext);
    im->GetScalarRange(faixa);
    const int n[3] = {ext[1] - ext[0] + 1, ext[3] - ext[2] + 1, ext[5] - ext[4] + 1};
    double t = 250;
    // An image whose highest value is below 600 gets a threshold at 55 percent of its own range:
    // from 0 to 255 that is about 140.
    if (faixa[1] < 600) t = faixa[0] + 0.55 * (faixa[1] - faixa[0]);
    // The threshold is not left below the lowest value. With a range from 300 to 3000 it becomes
    // 300, and every voxel counts.
    if (faixa[0] > t) t = faixa[0];
    const double mm[3] = {12, 12, 10};
    int margem[3];
    for (int e = 0; e < 3; ++e) {
        // Turns the margin from millimetres into voxels: at a spacing of 0.5 these are 24, 24 and
        // 20. The lower bound on the spacing avoids a division by zero, and very coarse voxels
        // still get a margin of 2.
        margem[e] = static_cast<int>(std::ceil(mm[e] / std::max(0.001, std::abs(s[e]))));
        if (margem[e] < 3) margem[e] = 2;
    }
    // An image of at least 180 mm in both y and z is first searched without the lower 35 percent
    // of its y indices and 45 percent of its z indices. With 400 voxels on each axis the search
    // starts 140 and 180 voxels in.
    const bool grande = n[2] * std::abs(s[2]) >= 180 && n[1] * std::abs(s[1]) >= 180;
    const int ya = grande ? ext[2] + static_cast<int>(0.35 * n[1]) : ext[2];
    const int za = grande ? ext[4] + static_cast<int>(0.45 * n[2]) : ext[4];
    Caixa c{};
    // The search widens step by step and stops at the first success: first the reduced region,
    // then all of y, then all of z as well.
    const bool achou = buscarConteudo(im, ext, t, ya, za, margem, c) ||
                       buscarConteudo(im, ext, t, ext[2], za, margem, c) ||
                       buscarConteudo(im, ext, t, ext[2], ext[4], margem, c);
    // With no bright content found the box becomes the whole image.
    if (!achou)
        for (int e = 0; e < 3; ++e) c.a[e] = ext[2 * e], c.b[e] = ext[2 * e + 1];
    // Indices to world millimetres through the image's own origin.
    double lim[3][2];
    for (int e = 0; e < 3; ++e) {
        // With a negative spacing the first index has the larger coordinate, so the two ends are
        // sorted afterwards.
        const double p1 = c.a[e] * s[e] + o[e], p2 = c.b[e] * s[e] + o[e];
        lim[e][0] = std::min(p1, p2);
        lim[e][1] = std::max(p1, p2);
    }
    double* caixa = cortes->caixaRecorte;
    const double b[6] = {lim[0][0], lim[0][1], lim[1][0], lim[1][1], lim[2][0], lim[2][1]};
    limitesNaCaixa(b, caixa);
    // The centre and sizes must follow the new limits, since the angled form builds its planes
    // from them.
    atualizarCentroTamanho(caixa);
}
