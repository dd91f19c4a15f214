// Scene elements shown as surfaces in the 3D view appear in the coronal,
// sagittal and axial views as their section by each view's cut plane: a
// mesh in its own colour, a guide in yellow, a placed object as its label
// image, an implant as its silhouette, handle and axis (ContornosElementos.h).

#include "volume/ContornosElementos.h"

#include "app/Geometria.h"
#include "app/Lados.h"
#include "app/Log.h"
#include "stores/CAtor.h"
#include "stores/TiposAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "views/volume3d/PropriedadesCaso.h"
#include "volume/CVolumeCTR.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCutter.h>
#include <vtkImageData.h>
#include <vtkImageMapToColors.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkInteractorObserver.h>
#include <vtkLineSource.h>
#include <vtkLinearTransform.h>
#include <vtkLookupTable.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataSilhouette.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkVolume.h>

#include <algorithm>
#include <cmath>

namespace {

/// Display pixels around an implant's handle that pick it.
constexpr double kToleranciaAlca = 14;
/// How far (mm) an outline stands in front of its slice, toward the camera.
constexpr double kAfastamentoContorno = 0.05;

// The three orthogonal views in the order the prop slots use: 0 coronal, 1 sagittal, 2 axial. It
// holds plain pointers, so it is made afresh for each operation and not kept.
struct Vistas {
    CCorte2d* v[3] = {nullptr, nullptr, nullptr};
    explicit Vistas(const CVolumeCTR& e) {
        if (!e.cortes) return;
        v[0] = e.cortes->coronal;
        v[1] = e.cortes->sagital;
        v[2] = e.cortes->axial;
    }
    /// The view with a renderer and a cut plane, else null.
    CCorte2d* pronta(int i) const { return v[i] && v[i]->renderer && v[i]->planoCorte() ? v[i] : nullptr; }
};

/// View index (0..2) of view kind 1 coronal, 2 sagittal, 3 axial; -1 else.
int indiceDoTipo(int tipoVista) {
    return tipoVista >= kLadoCoronal && tipoVista <= kLadoAxial ? tipoVista - kLadoCoronal : -1;
}

// Returns a reference, so callers can also store into the slot. Each `triplo` owns three slots in
// a row, one per view, and any of them may be null.
vtkProp*& slot(CAtor* a, int triplo, int v) {
    return a->propsVista[CAtor::slotTriplo(triplo) + v];
}

// Outlines are fainter than the 3D surface but never vanish: 1 gives 0.65, 0.5 gives 0.325 and is
// raised to 0.45. Hiding an element therefore goes through its visibility, not its opacity.
double opacidadeContorno(double o) {
    return std::clamp(0.65 * o, 0.45, 0.9);
}

/// The element's props of `triplo` leave their views.
void removerTriplo(CAtor* a, int triplo, const Vistas& vistas) {
    // The slot is cleared even when its view has no renderer, so a later preparation starts from
    // nothing.
    for (int v = 0; v < 3; ++v) {
        vtkProp*& p = slot(a, triplo, v);
        if (p && vistas.v[v] && vistas.v[v]->renderer) vistas.v[v]->renderer->RemoveViewProp(p);
        p = nullptr;
    }
}

/// The 3D actor's poly-data mapper, updated, and its mesh when it has
/// points.
vtkPolyData* malhaDoAtor(CAtor* a) {
    // The mapper is updated before its input is read, because the points may come from a pipeline
    // that has not run yet.
    auto* mapper = a->ator ? vtkPolyDataMapper::SafeDownCast(a->ator->GetMapper()) : nullptr;
    if (!mapper) return nullptr;
    mapper->Update();
    vtkPolyData* malha = mapper->GetInput();
    return malha && malha->GetNumberOfPoints() > 0 ? malha : nullptr;
}

/// The cutter and the placement filter behind an outline actor.
vtkCutter* cortadorDe(vtkProp* p) {
    // Walks back from actor to mapper to cutter. Any other kind of prop, or a missing link, gives
    // null, which the preparation takes as a sign to build the outline.
    auto* ator = vtkActor::SafeDownCast(p);
    return ator && ator->GetMapper() ? vtkCutter::SafeDownCast(ator->GetMapper()->GetInputAlgorithm()) : nullptr;
}
vtkTransformPolyDataFilter* filtroDe(vtkProp* p) {
    vtkCutter* c = cortadorDe(p);
    return c ? vtkTransformPolyDataFilter::SafeDownCast(c->GetInputAlgorithm()) : nullptr;
}

// Compares exactly, without tolerance. It decides whether a transform is set again, and setting
// one makes the filters behind it run again, so equal matrices must count as unchanged.
bool mesmaMatriz(vtkMatrix4x4* a, vtkMatrix4x4* b) {
    for (int i = 0; i < 16; ++i)
        if (a->GetElement(i / 4, i % 4) != b->GetElement(i / 4, i % 4)) return false;
    return true;
}

/// Preparation shared by the mesh and guide outlines: one placement filter
/// on the actor's own mesh (refilled only when the mapper's input changed)
/// and, per view, a cutter, mapper and actor in the slots of `triplo`.
bool prepararContorno(CVolumeCTR& estudo, CAtor* a, int triplo, bool guia) {
    // Can be called repeatedly: what already exists is found through the slots and only brought up
    // to date. True means the element has a mesh to cut, even if no view was ready to show it.
    if (!estudo.cortes || !estudo.elementos || !a || !a->ator) return false;
    if (!vtkPolyDataMapper::SafeDownCast(a->ator->GetMapper())) return false;
    const Vistas vistas(estudo);
    vtkPolyData* malha = malhaDoAtor(a);
    if (!malha) {
        // A mesh element that lost its points takes its outlines out of the views; a guide keeps
        // the ones it has.
        if (!guia) removerTriplo(a, triplo, vistas);
        return false;
    }
    vtkTransformPolyDataFilter* filtro = nullptr;
    // The three outlines hang on one placement filter, so it is found through whichever view
    // already has one.
    for (int v = 0; v < 3 && !filtro; ++v) filtro = filtroDe(slot(a, triplo, v));
    vtkSmartPointer<vtkTransformPolyDataFilter> novoFiltro;
    if (!filtro) {
        novoFiltro = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
        novoFiltro->SetTransform(vtkSmartPointer<vtkTransform>::New());
        filtro = novoFiltro;
    }
    // Setting the same input again would mark the filter as modified and make all three sections
    // be cut anew.
    if (filtro->GetInput() != malha) filtro->SetInputData(malha);
    double cor[3] = {1, 1, 0};
    if (!guia) a->ator->GetProperty()->GetColor(cor);
    const double opacidade = opacidadeContorno(a->opacidade);
    const bool visivel = a->ator->GetVisibility() != 0;
    for (int v = 0; v < 3; ++v) {
        CCorte2d* vista = vistas.pronta(v);
        if (!vista) continue;
        auto* ator = vtkActor::SafeDownCast(slot(a, triplo, v));
        // Built once per view and then reused. A slot holding some other kind of prop gets a new
        // actor here.
        if (!ator || !cortadorDe(ator)) {
            auto cortador = vtkSmartPointer<vtkCutter>::New();
            cortador->SetInputConnection(filtro->GetOutputPort());
            auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
            mapper->SetInputConnection(cortador->GetOutputPort());
            // The mesh's own scalars, if it has any, would otherwise override the colour set
            // below.
            mapper->ScalarVisibilityOff();
            auto novo = vtkSmartPointer<vtkActor>::New();
            novo->SetMapper(mapper);
            // Full ambient and no diffuse light give the line its plain colour, whatever the angle
            // of the section to the light.
            novo->GetProperty()->SetAmbient(1);
            novo->GetProperty()->SetDiffuse(0);
            novo->GetProperty()->SetLineWidth(2);
            novo->PickableOff();
            // The slot is a plain pointer and holds no reference, so the actor is handed to the
            // element list before the local smart pointer lets go of it.
            estudo.elementos->guardar(novo);
            slot(a, triplo, v) = novo;
            ator = novo;
        }
        vtkCutter* cortador = cortadorDe(ator);
        if (cortador->GetInputAlgorithm() != filtro) cortador->SetInputConnection(filtro->GetOutputPort());
        // The cutter gets the view's own plane object, not a copy: once the plane moves, the next
        // render cuts at the new place without passing through here.
        if (cortador->GetCutFunction() != vista->planoCorte()) cortador->SetCutFunction(vista->planoCorte());
        if (!vista->renderer->HasViewProp(ator)) vista->renderer->AddActor(ator);
        // The section lies in the slice's own plane: drawn there it loses
        // the depth test to the slice image wherever the plane stands on a
        // voxel centre. A hair toward the camera it shows, at the same place
        // on the screen.
        const Ponto3d n = normalParaCamera(vista);
        // The element's placement lives in the filter, which leaves the actor's position free for
        // this shift. With the normal (0, 0, 1) it becomes (0, 0, 0.05).
        ator->SetPosition(kAfastamentoContorno * n.x, kAfastamentoContorno * n.y, kAfastamentoContorno * n.z);
        ator->GetProperty()->SetColor(cor);
        ator->GetProperty()->SetOpacity(opacidade);
        ator->SetVisibility(visivel);
    }
    return true;
}

/// The placement filter follows the 3D actor; it runs only when the
/// placement really changed.
void atualizarContorno(CVolumeCTR& estudo, CAtor* a, int triplo, bool guia) {
    // The preparation comes first, since it makes the filter searched for below.
    if (!prepararContorno(estudo, a, triplo, guia)) return;
    vtkSmartPointer<vtkTransform> colocacao = transformacaoAtor(a->ator);
    for (int v = 0; v < 3; ++v) {
        vtkTransformPolyDataFilter* filtro = filtroDe(slot(a, triplo, v));
        if (!filtro) continue;
        auto* atual = vtkTransform::SafeDownCast(filtro->GetTransform());
        if (!atual || !mesmaMatriz(atual->GetMatrix(), colocacao->GetMatrix())) filtro->SetTransform(colocacao);
        // The filter is shared by the three views, so updating it through the first slot that has
        // one is enough.
        break;
    }
}

vtkImageSlice* fatiaDe(CAtor* a, int v) {
    return vtkImageSlice::SafeDownCast(slot(a, kTriploFatiaObjeto, v));
}

/// The colour mapper behind the element's label slices, or null.
vtkImageMapToColors* coresDoObjeto(CAtor* a) {
    // The slices of the three views share one colour mapper, so the first one found stands for
    // all.
    for (int v = 0; v < 3; ++v)
        if (vtkImageSlice* f = fatiaDe(a, v))
            if (auto* m = vtkImageResliceMapper::SafeDownCast(f->GetMapper()))
                if (auto* c = vtkImageMapToColors::SafeDownCast(m->GetInputAlgorithm())) return c;
    return nullptr;
}

/// Value 1 of the label table: the 3D colour (white without actor) at
/// alpha min(o, 1).
void corRotulo(vtkLookupTable* t, const CAtor* a) {
    double cor[4] = {1, 1, 1, std::min(a->opacidade, 1.0)};
    if (a->ator) a->ator->GetProperty()->GetColor(cor);
    // An unchanged table leaves the colour map as it is: a slice move only
    // reslices. The table keeps 8 bits a channel.
    const double zero[4] = {0, 0, 0, 0};
    const auto igual = [](const double* a, const double* b) {
        // Half a step of 8 bits is allowed, since the table returns rounded values: 0.65 is kept
        // as 166/255, about 0.651, and must still count as equal. An exact test would rewrite the
        // table at every call.
        for (int i = 0; i < 4; ++i)
            if (std::fabs(a[i] - b[i]) > 0.5 / 255) return false;
        return true;
    };
    double atual[2][4];
    t->GetTableValue(0, atual[0]);
    t->GetTableValue(1, atual[1]);
    // Value 0, the voxels outside the object, is fully transparent, so the slice image shows
    // through.
    if (!igual(zero, atual[0])) t->SetTableValue(0, zero);
    if (!igual(cor, atual[1])) t->SetTableValue(1, cor);
    t->Build();
}

vtkActor* atorDe(CAtor* a, int triplo, int v) {
    return vtkActor::SafeDownCast(slot(a, triplo, v));
}

// The source or filter of type `Fonte` that feeds the actor's mapper, or null when the actor, its
// mapper or that type is missing.
template <class Fonte>
Fonte* fonteDe(vtkActor* ator) {
    return ator && ator->GetMapper() ? Fonte::SafeDownCast(ator->GetMapper()->GetInputAlgorithm()) : nullptr;
}

// Brings the implant's existing props up to date and creates none: an empty slot is passed over.
// Views without a renderer are updated too, as long as they have a cut plane.
void refrescarImplante(CVolumeCTR& estudo, CAtor* a) {
    if (!ehImplante(a)) return;
    // Goes first: the transform filter has to carry the current placement before a silhouette is
    // computed.
    atualizarTransformacaoImplante(estudo, a);
    Ponto3d cor;
    corRgbParaPonto(a->cor, &cor);
    double rgb[3] = {cor.x, cor.y, cor.z};
    const double o = a->opacidade;
    const double r = raioAlcaImplante(estudo);
    const Vistas vistas(estudo);
    for (int v = 0; v < 3; ++v) {
        CCorte2d* vista = vistas.v[v];
        if (!vista || !vista->planoCorte()) continue;
        if (vtkActor* s = atorDe(a, kTriploSilhuetaImplante, v)) {
            if (auto* sil = fonteDe<vtkPolyDataSilhouette>(s)) {
                // A silhouette depends on where it is seen from, so each view's filter has to
                // follow that view's own camera.
                if (vista->renderer && sil->GetCamera() != vista->renderer->GetActiveCamera())
                    sil->SetCamera(vista->renderer->GetActiveCamera());
                sil->Update();
            }
            s->GetProperty()->SetColor(rgb);
            s->GetProperty()->SetOpacity(opacidadeContorno(o));
        }
        double p[3][3];
        // Row 0 is the handle's centre, rows 1 and 2 the ends of the axis, already lifted in front
        // of the slice.
        secaoImplante(estudo, a, v, p);
        if (vtkActor* alca = atorDe(a, kTriploAlcaImplante, v)) {
            if (auto* esfera = fonteDe<vtkSphereSource>(alca)) {
                esfera->SetCenter(p[0]);
                esfera->SetRadius(r);
            }
            alca->GetProperty()->SetColor(rgb);
            // The handle and the axes stay clearer than the body: an implant at 0.5 gets a handle
            // at 0.6, a slice axis at 0.85 and a 3D axis at 0.75.
            alca->GetProperty()->SetOpacity(std::min(o + 0.1, 1.0));
        }
        if (vtkActor* eixo = atorDe(a, kTriploEixoImplante, v)) {
            if (auto* linha = fonteDe<vtkLineSource>(eixo)) {
                linha->SetPoint1(p[1]);
                linha->SetPoint2(p[2]);
            }
            eixo->GetProperty()->SetColor(1, 1, 1);
            eixo->GetProperty()->SetOpacity(std::min(o + 0.35, 1.0));
        }
    }
    // The 3D axis takes the true end points, neither projected onto a plane nor lifted.
    if (auto* eixo3d = vtkActor::SafeDownCast(a->propsVista[CAtor::slotSimples(kSimplesEixo3dImplante)])) {
        double origem[3], p1[3], p2[3];
        eixoImplante(estudo, a, origem, p1, p2);
        if (auto* linha = fonteDe<vtkLineSource>(eixo3d)) {
            linha->SetPoint1(p1);
            linha->SetPoint2(p2);
        }
        eixo3d->GetProperty()->SetOpacity(std::min(o + 0.25, 1.0));
        eixo3d->GetProperty()->SetColor(rgb);
    }
}

// Elements of other kinds come back as null, so the operations that take an index do nothing on
// them.
CAtor* implante(const CVolumeCTR& e, int i) {
    CAtor* a = e.elementos ? e.elementos->elemento(i) : nullptr;
    return ehImplante(a) ? a : nullptr;
}

/// The world origin of an implant.
Ponto3d origemImplante(const CVolumeCTR& e, const CAtor* a) {
    Ponto3d p;
    // Passes the address of x as an array of three, so x, y and z must lie one after the other,
    // and a new Ponto3d must start at zero to stand for the local origin.
    transformacaoImplante(e, a)->TransformPoint(&p.x, &p.x);
    return p;
}

/// The placement matrix's translation becomes the unangulated point of the
/// world origin `mundo`; the outlines follow and the views render.
void colocarImplante(CVolumeCTR& e, CAtor* a, const Ponto3d& mundo) {
    // The world transform applies the placement first and the angulation after it. The local
    // origin lands on the translation, so undoing the angulation on the wanted world point gives
    // that translation directly.
    const Ponto3d t = e.desfazerAngulacao(mundo);
    // The matrix is stored row by row, so 3, 7 and 11 are its last column, the translation. The
    // rotation stays untouched.
    a->matriz[3] = t.x;
    a->matriz[7] = t.y;
    a->matriz[11] = t.z;
    e.atualizarContornos();
    e.alterado = true;
    e.renderizarVistas();
}

/// The placement matrix becomes M · R, R the turn by `graus` about `eixo`
/// of the implant's own frame.
void girarNoProprio(CVolumeCTR& e, CAtor* a, double graus, const double eixo[3]) {
    auto t = vtkSmartPointer<vtkTransform>::New();
    t->PostMultiply();
    t->RotateWXYZ(graus, eixo[0], eixo[1], eixo[2]);
    vtkSmartPointer<vtkMatrix4x4> m = matrizDeValores(a->matriz);
    // R is multiplied on the right and has no translation, so the translation of M is kept and the
    // implant turns about its own origin. Multiply4x4 allows the result to be one of its operands.
    vtkMatrix4x4::Multiply4x4(m, t->GetMatrix(), m);
    for (int i = 0; i < 16; ++i) a->matriz[i] = m->GetElement(i / 4, i % 4);
    e.atualizarContornos();
    e.alterado = true;
    e.renderizarVistas();
}

}  // namespace

// --- the styles ---------------------------------------------------------------------------

bool prepararContornoMalha(CVolumeCTR& estudo, CAtor* a) {
    // Besides geometry elements, this style serves any element whose `contorno` flag is set.
    if (!a || (a->tipo != kTipoAtorGeometria && !a->contorno)) return false;
    return prepararContorno(estudo, a, kTriploContornoMalha, false);
}

void atualizarContornoMalha(CVolumeCTR& estudo, CAtor* a) {
    if (!a || !a->ator || (a->tipo != kTipoAtorGeometria && !a->contorno)) return;
    atualizarContorno(estudo, a, kTriploContornoMalha, false);
}

bool prepararContornoGuia(CVolumeCTR& estudo, CAtor* a) {
    if (!a || a->tipo != kTipoAtorGuia) return false;
    return prepararContorno(estudo, a, kTriploContornoGuia, true);
}

void atualizarContornoGuia(CVolumeCTR& estudo, CAtor* a) {
    if (!a || !a->ator || a->tipo != kTipoAtorGuia) return;
    atualizarContorno(estudo, a, kTriploContornoGuia, true);
}

// Builds or refreshes the label slices, without placing them: atualizarFatiasObjeto does that. As
// with the outlines, true does not mean that a view was ready.
bool prepararFatiasObjeto(CVolumeCTR& estudo, CAtor* a) {
    if (!a || a->tipo != kTipoAtorObjeto || !a->rotulo || !estudo.cortes || !estudo.elementos) return false;
    vtkImageMapToColors* cores = coresDoObjeto(a);
    vtkSmartPointer<vtkImageMapToColors> novas;
    if (!cores) {
        novas = vtkSmartPointer<vtkImageMapToColors>::New();
        auto tabela = vtkSmartPointer<vtkLookupTable>::New();
        // Two entries over the range 0 to 1, so label 0 takes the first and label 1 the second.
        tabela->SetNumberOfTableValues(2);
        tabela->SetRange(0, 1);
        novas->SetLookupTable(tabela);
        // The alpha channel is needed in the output: without it the background of the label would
        // cover the slice image.
        novas->SetOutputFormatToRGBA();
        cores = novas;
    }
    if (cores->GetInput() != a->rotulo) cores->SetInputData(a->rotulo);
    auto* tabela = vtkLookupTable::SafeDownCast(cores->GetLookupTable());
    corRotulo(tabela, a);
    cores->Update();
    const double opacidade = std::min(a->opacidade, 1.0);
    // An object without a 3D actor counts as visible.
    const bool visivel = !a->ator || a->ator->GetVisibility() != 0;
    const Vistas vistas(estudo);
    for (int v = 0; v < 3; ++v) {
        CCorte2d* vista = vistas.pronta(v);
        if (!vista) continue;
        vtkImageSlice* fatia = fatiaDe(a, v);
        if (!fatia || !vtkImageResliceMapper::SafeDownCast(fatia->GetMapper())) {
            auto mapper = vtkSmartPointer<vtkImageResliceMapper>::New();
            mapper->SetInputConnection(cores->GetOutputPort());
            auto nova = vtkSmartPointer<vtkImageSlice>::New();
            nova->SetMapper(mapper);
            nova->PickableOff();
            // Nearest samples: a label's edge stays where its voxels end.
            nova->GetProperty()->SetInterpolationTypeToNearest();
            estudo.elementos->guardar(nova);
            slot(a, kTriploFatiaObjeto, v) = nova;
            fatia = nova;
        }
        auto* mapper = vtkImageResliceMapper::SafeDownCast(fatia->GetMapper());
        if (mapper->GetInputAlgorithm() != cores) mapper->SetInputConnection(cores->GetOutputPort());
        // The mapper shares the view's plane object, so the label is resliced where the view cuts.
        if (mapper->GetSlicePlane() != vista->planoCorte()) mapper->SetSlicePlane(vista->planoCorte());
        if (!vista->renderer->HasViewProp(fatia)) vista->renderer->AddViewProp(fatia);
        fatia->GetProperty()->SetOpacity(opacidade);
        fatia->SetVisibility(visivel);
    }
    return true;
}

void atualizarFatiasObjeto(CVolumeCTR& estudo, CAtor* a) {
    if (!a || a->tipo != kTipoAtorObjeto || !a->ator || !prepararFatiasObjeto(estudo, a)) return;
    // The image stays in its own frame and the slice prop carries the placement, unlike the
    // outlines, whose points are transformed before the cut.
    vtkSmartPointer<vtkTransform> colocacao = transformacaoAtor(a->ator);
    for (int v = 0; v < 3; ++v) {
        vtkImageSlice* fatia = fatiaDe(a, v);
        if (!fatia) continue;
        auto* atual = vtkTransform::SafeDownCast(fatia->GetUserTransform());
        if (!atual || !mesmaMatriz(atual->GetMatrix(), colocacao->GetMatrix())) fatia->SetUserTransform(colocacao);
    }
}

// --- implant geometry ------------------------------------------------------------------------

vtkSmartPointer<vtkTransform> transformacaoAtor(vtkActor* ator) {
    // A user transform is taken alone, leaving out the actor's own position and orientation;
    // without one the actor's matrix is used. The values are copied, so the result does not follow
    // later moves. No actor gives the identity.
    auto t = vtkSmartPointer<vtkTransform>::New();
    if (!ator) return t;
    if (vtkLinearTransform* u = ator->GetUserTransform())
        t->SetMatrix(u->GetMatrix());
    else
        t->SetMatrix(ator->GetMatrix());
    return t;
}

vtkSmartPointer<vtkMatrix4x4> matrizDeValores(const double valores[16]) {
    auto m = vtkSmartPointer<vtkMatrix4x4>::New();
    m->DeepCopy(valores);
    return m;
}

// The type alone is not enough: the functions for implants use these four parts without testing
// them again, so an element still being set up is not treated as an implant.
bool ehImplante(const CAtor* a) {
    return a && a->tipo == kTipoAtorCaixa && a->malha && a->transformacao && a->transformacao2 &&
           a->filtroTransformacao;
}

vtkSmartPointer<vtkTransform> transformacaoImplante(const CVolumeCTR& estudo, const CAtor* a) {
    auto t = vtkSmartPointer<vtkTransform>::New();
    // With PostMultiply each matrix added is applied after those before it: first the placement,
    // then the volume's angulation. Swapped, the implant would not tilt together with the volume.
    t->PostMultiply();
    if (a) t->Concatenate(matrizDeValores(a->matriz));
    if (vtkLinearTransform* angulacao = estudo.transformacaoAngulacao()) t->Concatenate(angulacao->GetMatrix());
    return t;
}

void atualizarTransformacaoImplante(CVolumeCTR& estudo, CAtor* a) {
    if (!ehImplante(a) || !a->ator) return;
    vtkSmartPointer<vtkMatrix4x4> local = matrizDeValores(a->matriz);
    // Each transform is set only when its matrix differs, so a refresh without movement leaves the
    // pipeline unmodified.
    if (!mesmaMatriz(a->transformacao->GetMatrix(), local)) a->transformacao->SetMatrix(local);
    vtkSmartPointer<vtkTransform> mundo = transformacaoImplante(estudo, a);
    if (!mesmaMatriz(a->transformacao2->GetMatrix(), mundo->GetMatrix()))
        a->transformacao2->SetMatrix(mundo->GetMatrix());
    // The 3D actor and the filter that feeds the sections share this one transform, so they cannot
    // drift apart.
    if (a->ator->GetUserTransform() != a->transformacao2) a->ator->SetUserTransform(a->transformacao2);
    if (a->filtroTransformacao->GetTransform() != a->transformacao2)
        a->filtroTransformacao->SetTransform(a->transformacao2);
    a->filtroTransformacao->Update();
}

// Averages the distance from the local axis over the mesh points near one end, 0 being the low end
// and any other value the high one. Returns -1 when there is nothing to measure: no points, a
// wrong axis, almost no length, or no point within the band.
double raioMedioExtremidade(const CAtor* a, int eixo, int extremidade) {
    if (!a || !a->malha || !a->malha->GetPoints() || a->malha->GetNumberOfPoints() < 1 || eixo < 0 || eixo > 2)
        return -1;
    const double baixo = a->limites[2 * eixo], alto = a->limites[2 * eixo + 1];
    const double comprimento = alto - baixo;
    if (comprimento < 1e-6) return -1;
    // The band is 18% of the length but at least 0.3: limits 0 to 10 give 1.8, so the low end
    // takes points up to 1.8 and the high end those from 8.2.
    const double faixa = std::max(0.3, 0.18 * comprimento);
    const int u = (eixo + 1) % 3, w = (eixo + 2) % 3;
    double soma = 0;
    long n = 0;
    for (vtkIdType k = 0; k < a->malha->GetNumberOfPoints(); ++k) {
        double p[3];
        a->malha->GetPoint(k, p);
        const bool dentro = extremidade == 0 ? p[eixo] <= baixo + faixa : p[eixo] >= alto - faixa;
        if (!dentro) continue;
        // Measured from the local line through zero, not from the middle of the limits, so the
        // mesh has to be modelled around its own axis.
        soma += std::hypot(p[u], p[w]);
        ++n;
    }
    return n > 0 ? soma / n : -1;
}

// Gives the world origin and the two ends of a line drawn along the implant's longest side. ponta1
// lies beyond the wider end, and orientarImplante relies on that order to tell which way the
// implant points.
void eixoImplante(const CVolumeCTR& estudo, const CAtor* a, double origem[3], double ponta1[3], double ponta2[3]) {
    vtkSmartPointer<vtkTransform> t = transformacaoImplante(estudo, a);
    const double zero[3] = {0, 0, 0};
    t->TransformPoint(zero, origem);
    const double* l = a ? a->limites : zero;
    const double lados[3] = {l[1] - l[0], l[3] - l[2], l[5] - l[4]};
    // Axis 2 wins only when strictly longer than both others, and a tie between 0 and 1 goes to 0:
    // sides 4, 4, 10 give 2, and 4, 4, 4 give 0.
    const int d = lados[2] > std::max(lados[0], lados[1]) ? 2 : lados[0] < lados[1] ? 1 : 0;
    const double f = raioMedioExtremidade(a, d, 0), g = raioMedioExtremidade(a, d, 1);
    // Both radii must be measured, since -1 marks a missing one. When they are missing or
    // practically equal, the high end is taken as the wider.
    const bool baixoMaisLargo = f > 0 && g > 0 && std::fabs(f - g) > 1e-4 && f > g;
    const double baixo = a ? l[2 * d] : 0, alto = a ? l[2 * d + 1] : 0;
    // Without length there is no direction, so both ends fall on the origin and the line has no
    // extent.
    if (alto - baixo < 1e-6) {
        std::copy(origem, origem + 3, ponta1);
        std::copy(origem, origem + 3, ponta2);
        return;
    }
    // The line sticks out by half the length, at least 3, on each side. Limits 0 to 10 give 5, so
    // it runs from -5 to 15; a length of 4 gives 3, not 2.
    const double m = std::max((alto - baixo) / 2, 3.0);
    double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0};
    p1[d] = baixoMaisLargo ? baixo - m : alto + m;
    p2[d] = baixoMaisLargo ? alto + m : baixo - m;
    t->TransformPoint(p1, ponta1);
    t->TransformPoint(p2, ponta2);
}

// Scales the handle with the larger of the study's extents in z and x: 180 gives a radius of 1,
// while 90 would give 0.5 and is raised to 0.6. A study without extent gets 1.
double raioAlcaImplante(const CVolumeCTR& estudo) {
    const double* l = estudo.limites;
    const double extensao = std::max(std::fabs(l[5] - l[4]), std::fabs(l[1] - l[0]));
    return extensao <= 0 ? 1.0 : std::max(extensao / 180, 0.6);
}

// Drops the point perpendicularly onto the view's cut plane; without a plane the point comes back
// unchanged.
Ponto3d projetarNoCorte(const CCorte2d* vista, const Ponto3d& p) {
    vtkPlane* plano = vista ? vista->planoCorte() : nullptr;
    if (!plano) return p;
    Ponto3d q;
    plano->ProjectPoint(&p.x, &q.x);
    return q;
}

// Unit normal of the cut plane, turned to the side the camera is on. Without a plane, or with a
// normal of no length, the answer is (0, 0, 1), so callers can always use it as a direction.
Ponto3d normalParaCamera(const CCorte2d* vista) {
    vtkPlane* plano = vista ? vista->planoCorte() : nullptr;
    if (!plano) return Ponto3d{0, 0, 1};
    double n[3];
    plano->GetNormal(n);
    const double c = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (c < 1e-12) return Ponto3d{0, 0, 1};
    for (double& x : n) x /= c;
    if (vtkCamera* cam = vista->renderer ? vista->renderer->GetActiveCamera() : nullptr) {
        double pos[3], focal[3];
        cam->GetPosition(pos);
        cam->GetFocalPoint(focal);
        const double d[3] = {pos[0] - focal[0], pos[1] - focal[1], pos[2] - focal[2]};
        const double comprimento = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // A negative product means the normal points away from the camera: with the normal (0, 0,
        // 1) and the camera 200 below its focal point, the product is -200 and the result (0, 0,
        // -1).
        if (comprimento >= 1e-6 && n[0] * d[0] + n[1] * d[1] + n[2] * d[2] < 0)
            for (double& x : n) x = -x;
    }
    return Ponto3d{n[0], n[1], n[2]};
}

// Fills handle centre, first end and second end, in that order, each projected onto the cut plane
// and then lifted toward the camera. For a view that does not exist all nine values are zero, so
// the caller never reads unset numbers.
void secaoImplante(const CVolumeCTR& estudo, const CAtor* a, int v, double pontos[3][3]) {
    const Vistas vistas(estudo);
    CCorte2d* vista = v >= 0 && v < 3 ? vistas.v[v] : nullptr;
    if (!vista) {
        for (int i = 0; i < 3; ++i) std::fill(pontos[i], pontos[i] + 3, 0.0);
        return;
    }
    eixoImplante(estudo, a, pontos[0], pontos[1], pontos[2]);
    // Twice the handle's radius keeps the whole sphere in front of the slice: at radius 1 its
    // centre stands 2 away and its nearest point 1. Less than one radius would let the slice image
    // cut into it.
    const double k = std::max(2 * raioAlcaImplante(estudo), 0.8);
    const Ponto3d n = normalParaCamera(vista);
    for (int i = 0; i < 3; ++i) {
        const Ponto3d q = projetarNoCorte(vista, Ponto3d{pontos[i][0], pontos[i][1], pontos[i][2]});
        pontos[i][0] = q.x + k * n.x;
        pontos[i][1] = q.y + k * n.y;
        pontos[i][2] = q.z + k * n.z;
    }
}

// --- the study's refresh and implant operations ------------------------------------------------

void CVolumeCTR::removerContornoMalha(CAtor* a) {
    if (!cortes || !a) return;
    removerTriplo(a, kTriploContornoMalha, Vistas(*this));
}

// Refreshes the section props of every shown element by kind. Called after a placement change, it
// makes the views agree with the data, but it does not render: that is left to the caller.
void CVolumeCTR::atualizarContornos() {
    if (!cortes || !elementos) return;
    const Vistas vistas(*this);
    // Removing an element takes its view props out of these renderers.
    for (int v = 0; v < 3; ++v)
        elementos->renderizadoresCortes[v] = vistas.v[v] ? vistas.v[v]->renderer.Get() : nullptr;
    for (CAtor* a : elementos->elementos) {
        if (!a || a->lado == kLadoNenhum) continue;
        // The first test that fits decides. A guide stays in the guide style even with `contorno`
        // set, while a box with an actor and that flag gets the mesh outline instead of the
        // implant props.
        if (a->tipo == kTipoAtorGuia)
            atualizarContornoGuia(*this, a);
        else if (a->tipo == kTipoAtorObjeto)
            atualizarFatiasObjeto(*this, a);
        else if (a->tipo == kTipoAtorGeometria || (a->ator && a->contorno))
            atualizarContornoMalha(*this, a);
        else if (a->tipo == kTipoAtorCaixa)
            refrescarImplante(*this, a);
    }
    // Comes after the loop, when the selected implant's transforms are already up to date for the
    // widget.
    if (volume3d && ehImplante(elementos->elemento(elementoSelecionado)))
        volume3d->atualizarWidget(elementos->elemento(elementoSelecionado));
}

// Null when there is no volume or its user transform is missing or not linear; the callers read
// null as no angulation.
vtkLinearTransform* CVolumeCTR::transformacaoAngulacao() const {
    return volume ? vtkLinearTransform::SafeDownCast(volume->GetUserTransform()) : nullptr;
}

// Maps a point of the world back to the frame in which the placement matrices are kept.
Ponto3d CVolumeCTR::desfazerAngulacao(const Ponto3d& p) const {
    vtkLinearTransform* angulacao = transformacaoAngulacao();
    if (!angulacao) return p;
    auto inversa = vtkSmartPointer<vtkMatrix4x4>::New();
    vtkMatrix4x4::Invert(angulacao->GetMatrix(), inversa);
    const double h[4] = {p.x, p.y, p.z, 1};
    double q[4];
    inversa->MultiplyPoint(h, q);
    return Ponto3d{q[0] / q[3], q[1] / q[3], q[2] / q[3]};
}

void CVolumeCTR::girarImplante(int i, int eixo, double graus) {
    CAtor* a = implante(*this, i);
    // Angles below a thousandth of a degree are dropped, so an idle drag does not mark the study
    // as altered.
    if (std::fabs(graus) < 0.001 || !a || eixo < 0 || eixo > 2) return;
    double e[3] = {0, 0, 0};
    e[eixo] = 1;
    girarNoProprio(*this, a, graus, e);
}

// Turns the implant about the view's normal through the implant's own origin. Since the stored
// matrix is turned on the right, the world axis first has to be brought into the implant's own
// frame, in two steps.
void CVolumeCTR::girarImplanteNoCorte(int i, int tipoVista, double graus) {
    CAtor* a = implante(*this, i);
    const int v = indiceDoTipo(tipoVista);
    if (std::fabs(graus) < 0.001 || !a || v < 0) return;
    const Vistas vistas(*this);
    if (!vistas.v[v] || !vistas.v[v]->planoCorte()) return;
    // Because the normal faces the camera, a positive angle turns counterclockwise on the screen
    // from whichever side the view looks.
    const Ponto3d n = normalParaCamera(vistas.v[v]);
    double d[3] = {n.x, n.y, n.z};
    if (vtkMath::Norm(d) < 1e-6) return;
    // The world axis as a direction of the unangulated frame.
    if (vtkLinearTransform* angulacao = transformacaoAngulacao()) {
        auto inversa = vtkSmartPointer<vtkTransform>::New();
        inversa->SetMatrix(angulacao->GetMatrix());
        inversa->Inverse();
        // TransformVector leaves out the translation, as a direction needs; TransformPoint would
        // shift it.
        inversa->TransformVector(d, d);
    }
    if (vtkMath::Normalize(d) < 1e-6) return;
    // M · R with R about the axis as seen in the implant's own frame turns
    // it about the world axis through its origin.
    double local[3];
    auto m = vtkSmartPointer<vtkTransform>::New();
    m->SetMatrix(matrizDeValores(a->matriz));
    // For an implant already turned 90 degrees about z, the axis (1, 0, 0) becomes (0, -1, 0) in
    // its own frame; a turn about that moves the implant about x.
    m->GetLinearInverse()->TransformVector(d, local);
    if (vtkMath::Normalize(local) < 1e-6) return;
    girarNoProprio(*this, a, graus, local);
}

// Finds the smallest turn that brings the implant's direction, from its wider end to the other,
// onto `direcao`, given in world coordinates. The length of `direcao` does not matter, but a zero
// vector leaves the implant as it is.
void CVolumeCTR::orientarImplante(int i, const double direcao[3]) {
    CAtor* a = implante(*this, i);
    if (!a || !direcao) return;
    double origem[3], plataforma[3], apice[3];
    eixoImplante(*this, a, origem, plataforma, apice);
    double agora[3], alvo[3] = {direcao[0], direcao[1], direcao[2]};
    vtkMath::Subtract(apice, plataforma, agora);
    // Both directions in the implant's own frame: the angulation's inverse,
    // then the placement's.
    auto m = vtkSmartPointer<vtkTransform>::New();
    // With PostMultiply the angulation follows the placement, so a single inverse undoes both in
    // the right order.
    m->PostMultiply();
    m->SetMatrix(matrizDeValores(a->matriz));
    if (vtkLinearTransform* angulacao = transformacaoAngulacao()) m->Concatenate(angulacao->GetMatrix());
    m->GetLinearInverse()->TransformVector(agora, agora);
    m->GetLinearInverse()->TransformVector(alvo, alvo);
    if (vtkMath::Normalize(agora) < 1e-9 || vtkMath::Normalize(alvo) < 1e-9) return;
    // Rounding can push the product of two unit vectors just past 1, where acos gives no number.
    const double cosseno = std::clamp(vtkMath::Dot(agora, alvo), -1.0, 1.0);
    double eixo[3];
    vtkMath::Cross(agora, alvo, eixo);
    // The cross product vanishes when both directions lie on one line: either the implant already
    // points the right way, or it has to turn 180 degrees.
    if (vtkMath::Normalize(eixo) < 1e-9) {
        if (cosseno > 0) return;
        // Turned right round: about any axis across it.
        double qualquer[3];
        vtkMath::Perpendiculars(agora, eixo, qualquer, 0);
    }
    // For a current direction (0, 0, -1) and a wanted (1, 0, 0), the axis is (0, -1, 0) and the
    // angle 90 degrees.
    girarNoProprio(*this, a, vtkMath::DegreesFromRadians(std::acos(cosseno)), eixo);
}

// The shift is in world coordinates: it is added to the world origin, and colocarImplante converts
// the sum back. A shift below a millionth on all three axes changes nothing.
void CVolumeCTR::moverImplante(int i, const Ponto3d& delta) {
    CAtor* a = implante(*this, i);
    if (!a || (std::fabs(delta.x) < 1e-6 && std::fabs(delta.y) < 1e-6 && std::fabs(delta.z) < 1e-6)) return;
    const Ponto3d o = origemImplante(*this, a);
    colocarImplante(*this, a, Ponto3d{o.x + delta.x, o.y + delta.y, o.z + delta.z});
}

// Replaces the two world coordinates that lie in the view's plane and keeps the implant's depth:
// in the axial view, a = 10 and b = 20 move an origin (1, 2, 3) to (10, 20, 3), and c is ignored.
void CVolumeCTR::posicionarImplanteNoCorte(int i, int tipoVista, double a, double b, double c) {
    CAtor* e = implante(*this, i);
    if (!e) return;
    Ponto3d o = origemImplante(*this, e);
    if (tipoVista == kLadoAxial) {
        o.x = a;
        o.y = b;
    } else if (tipoVista == kLadoCoronal) {
        o.x = a;
        o.z = c;
    } else if (tipoVista == kLadoSagital) {
        o.y = b;
        o.z = c;
    }
    colocarImplante(*this, e, o);
}

// Compares on the screen, in display pixels, so the handle is equally easy to hit at any zoom.
// Returns the element's index, or -1 when no visible handle is close enough.
int CVolumeCTR::implanteNoPonto(double x, double y, double z, int tipoVista) {
    const int v = indiceDoTipo(tipoVista);
    if (v < 0 || !elementos) return -1;
    const Vistas vistas(*this);
    CCorte2d* vista = vistas.v[v];
    if (!vista || !vista->renderer) return -1;
    double alvo[3];
    vtkInteractorObserver::ComputeWorldToDisplay(vista->renderer, x, y, z, alvo);
    for (int i = 0; i < elementos->elementos.size(); ++i) {
        CAtor* a = implante(*this, i);
        // Handles come from the slots of this view, so an implant whose handle was not made here
        // cannot be picked.
        auto* esfera = a ? fonteDe<vtkSphereSource>(atorDe(a, kTriploAlcaImplante, v)) : nullptr;
        if (!esfera || !elementos->visivel(i)) continue;
        const double* c = esfera->GetCenter();
        double d[3];
        vtkInteractorObserver::ComputeWorldToDisplay(vista->renderer, c[0], c[1], c[2], d);
        // The zone is a square, not a circle: 10 pixels aside and 14 up still picks, 15 up does
        // not. Where handles overlap, the first in list order wins, not the nearest.
        if (std::fabs(d[0] - alvo[0]) <= kToleranciaAlca && std::fabs(d[1] - alvo[1]) <= kToleranciaAlca) return i;
    }
    return -1;
}

// Turns an element with a 3D actor into a guide. Its type is set before the outline is refreshed,
// because atualizarContornoGuia turns away elements of any other type.
void CVolumeCTR::marcarGuia(int i, bool salvar) {
    CAtor* a = elementos ? elementos->elemento(i) : nullptr;
    if (!a || !a->ator) return;
    a->tipo = kTipoAtorGuia;
    a->opacidade = a->ator->GetProperty()->GetOpacity();
    // A stored colour of 0 counts as not set and is taken from the actor; another value is kept.
    // Channels are rounded, so 0.5 becomes 128.
    if (a->cor == 0) {
        const double* c = a->ator->GetProperty()->GetColor();
        const auto canal = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
        a->cor = corParaInt(canal(c[0]), canal(c[1]), canal(c[2]));
    }
    atualizarContornoGuia(*this, a);
    if (!salvar) return;
    // A failed write is logged and nothing more: the element remains a guide in the open study.
    QString erro;
    // Beside the case, never beside the file the user picked.
    const QString prop = caminhoPropCaso(a->nome, pastaCaso);
    if (!CListaElementos::salvarProp(prop.chopped(5), *a, &erro))
        gravarLog(QStringLiteral("The guide's property file \"%1\" was not written: %2").arg(prop, erro));
}
