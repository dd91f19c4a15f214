// Turning the study: the raw image resliced through the angulation into the
// study's resample stage, a coarse preview while a handle is dragged, and
// the geometry that lives in world coordinates turned with it.

#include "views/volume3d/CVolume3d.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "stores/CAtor.h"
#include "stores/CListaCortes.h"
#include "stores/RegistroCaso.h"
#include "stores/TiposAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"
#include "volume/IProgressoEstudo.h"
#include "volume/vtkReamostragemDireta.h"

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkImageResample.h>
#include <vtkImageReslice.h>
#include <vtkImageResliceMapper.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkTransform.h>
#include <vtkTransformFilter.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkVolume.h>

namespace {

// Null when the element has no actor or its mapper is not one for polygon data. Callers then work
// on the mesh in `malha` instead of a mapper's input.
vtkPolyDataMapper* mapperDaMalha(const CAtor* a) {
    return a && a->ator ? vtkPolyDataMapper::SafeDownCast(a->ator->GetMapper()) : nullptr;
}

/// translate(+centro) · rotate(graus about eixo) · translate(−centro), as a
/// map of points.
vtkSmartPointer<vtkTransform> giroEmTorno(const double centro[3], char eixo, double graus) {
    // VTK applies the last call first, so a point goes to the origin, turns and comes back. About
    // centre (10, 0, 0), 90 degrees on z takes (11, 0, 0) to (10, 1, 0). An axis letter other than
    // x, y or z leaves the points where they are.
    auto t = vtkSmartPointer<vtkTransform>::New();
    t->Translate(centro[0], centro[1], centro[2]);
    if (eixo == 'x') t->RotateX(graus);
    if (eixo == 'y') t->RotateY(graus);
    if (eixo == 'z') t->RotateZ(graus);
    t->Translate(-centro[0], -centro[1], -centro[2]);
    return t;
}

void giroDosPontos(vtkTransform* t, const QList<RegistroPonto*>& lista) {
    // All points of a list go through one transform filter as vertices and
    // come back in the list's order.
    vtkNew<vtkPoints> pontos;
    // Null entries are left out here and skipped again below, so that k stays in step: in a list
    // of A, null, B the outputs 0 and 1 go to A and B.
    for (const RegistroPonto* r : lista)
        if (r) pontos->InsertNextPoint(r->x, r->y, r->z);
    if (pontos->GetNumberOfPoints() == 0) return;
    vtkNew<vtkPolyData> vertices;
    vertices->SetPoints(pontos);
    vtkNew<vtkTransformFilter> filtro;
    filtro->SetTransform(t);
    filtro->SetInputData(vertices);
    filtro->Update();
    vtkPoints* girados = filtro->GetPolyDataOutput() ? filtro->GetPolyDataOutput()->GetPoints() : nullptr;
    if (!girados) return;
    vtkIdType k = 0;
    for (RegistroPonto* r : lista) {
        if (!r) continue;
        double p[3];
        girados->GetPoint(k++, p);
        r->x = p[0];
        r->y = p[1];
        r->z = p[2];
        if (r->tipo == 6) {
            // A landmark's second point is its first.
            r->x2 = p[0];
            r->y2 = p[1];
            r->z2 = p[2];
        } else {
            // The far end of a measurement or an arrow stays on the anatomy too.
            double q[3] = {r->x2, r->y2, r->z2};
            // The far end is not in the filter's batch, so it is turned on its own by the same
            // transform, which keeps the length of the measurement.
            t->TransformPoint(q, q);
            r->x2 = q[0];
            r->y2 = q[1];
            r->z2 = q[2];
        }
    }
}

}  // namespace

// --- the transform -------------------------------------------------------------------

vtkSmartPointer<vtkTransform> CVolume3d::transformacaoAngulacao(double a, double b, double c, double centro[3]) {
    // Builds the turn and returns its centre in centro, which setAngulacao needs for turning the
    // geometry and for undoing it later. The centre is the slice crossing when the setting is "N"
    // and slices exist, else the middle of the raw image, else the origin.
    centro[0] = centro[1] = centro[2] = 0;
    const bool noCruzamento = configuracaoGlobal()->valor(QStringLiteral("angularNoCentro")) == QLatin1String("N");
    if (noCruzamento && volumeCTR && volumeCTR->cortes) {
        const Ponto3d p = volumeCTR->cortes->centroCortes();
        centro[0] = p.x;
        centro[1] = p.y;
        centro[2] = p.z;
    } else if (vtkImageData* crua = volumeCTR ? volumeCTR->imagemCrua() : nullptr) {
        double l[6];
        crua->GetBounds(l);
        // Bounds come as min and max pairs per axis, so an axis from 0 to 100 has its centre at
        // 50.
        for (int i = 0; i < 3; ++i) centro[i] = (l[2 * i] + l[2 * i + 1]) / 2;
    }
    auto t = vtkSmartPointer<vtkTransform>::New();
    t->Translate(centro[0], centro[1], centro[2]);
    // The calls multiply to Ry(a)·Rx(b)·Rz(c), which turns a point about z first. Their order is
    // part of the meaning of the three angles: setAngulacao and girarGeometria undo or follow it
    // axis by axis and must change with it.
    t->RotateWXYZ(a, 0, 1, 0);
    t->RotateWXYZ(b, 1, 0, 0);
    t->RotateWXYZ(c, 0, 0, 1);
    t->Translate(-centro[0], -centro[1], -centro[2]);
    return t;
}

// --- reslicing -------------------------------------------------------------------------

void CVolume3d::reamostrarComTransformacao(vtkAbstractTransform* t) {
    // Computes the full-resolution stage for t. The preview state is dropped before the checks, so
    // it is gone even when there is no raw image to reslice.
    previaAtiva = false;
    angulosPrevia[0] = angulosPrevia[1] = angulosPrevia[2] = 0;
    estagioCompleto = nullptr;
    if (!volumeCTR || !volumeCTR->imagemCrua()) return;
    IProgressoEstudo* progresso = volumeCTR->progresso;
    if (progresso) progresso->definirValor(88);
    // The old stage lets its reslice go before the new one is computed: one
    // angulated volume at a time.
    volumeCTR->novaReamostragem(nullptr);
    vtkNew<vtkImageReslice> corte;
    // The input is the image stage and not the previous resample stage, so repeated turns do not
    // interpolate an already interpolated volume.
    corte->SetInputConnection(volumeCTR->estagioImagem->GetOutputPort());
    corte->SetInterpolationModeToLinear();
    corte->SetResliceTransform(t);
    // Output voxels that fall outside the source after the turn take the same value as cropped
    // ones.
    corte->SetBackgroundLevel(kVoxelRecortado);
    corte->Update();
    volumeCTR->novaReamostragem(corte->GetOutputPort());
    volumeCTR->angulado = true;
    // Progress stops at 99 here; aplicarAngulacaoPendente reports 100 once the geometry and slices
    // are done.
    if (progresso) progresso->definirValor(99);
}

// The angles are absolute, not added to the former ones. Going from 10 to 15 about y reslices the
// image at 15, while the geometry is first turned back by 10 and then forward by 15.
void CVolume3d::setAngulacao(double a, double b, double c, bool aplicarCortes, bool aplicarGeometria) {
    // A running preview must end first, so that the full-resolution stage is current again when
    // armazenarAngulacao looks at it.
    encerrarPrevia(true);
    m_fonteLimiar = nullptr;
    // Must run before the new centre is stored below, because it undoes the old turn about the old
    // centre.
    armazenarAngulacao(a, b, c, aplicarGeometria);
    m_angulacao[0] = a;
    m_angulacao[1] = b;
    m_angulacao[2] = c;
    if (!volumeCTR) return;
    CCortesMPR* cortes = volumeCTR->cortes;
    if (cortes)
        if (CListaCortes* fase = cortes->posicaoAngulacaoAtual()) {
            fase->angx = a;
            fase->angy = b;
            fase->angz = c;
        }
    if (a != 0 || b != 0 || c != 0) {
        double centro[3];
        transformacaoAngulacaoAtual = transformacaoAngulacao(a, b, c, centro);
        for (int i = 0; i < 3; ++i) m_centroAngulacao[i] = centro[i];
        // The crossing can move before the next turn, so the centre used now is kept for undoing
        // this one.
        m_centroGuardado = true;
        reamostrarComTransformacao(transformacaoAngulacaoAtual);
        if (aplicarGeometria) {
            // The inverse rotation of M, one axis at a time: the points land
            // where the resliced volume shows the anatomy they were on.
            transformarGeometria(giroEmTorno(centro, 'y', -a));
            transformarGeometria(giroEmTorno(centro, 'x', -b));
            transformarGeometria(giroEmTorno(centro, 'z', -c));
        }
    } else {
        // With all angles at zero there is no resample stage and no stored centre, and the study
        // is no longer marked as angulated.
        transformacaoAngulacaoAtual = nullptr;
        m_centroGuardado = false;
        volumeCTR->novaReamostragem(nullptr);
        volumeCTR->angulado = false;
    }
    // The slices read from the new stage only when asked; the opening of the view leaves their
    // input alone.
    if (aplicarCortes && volumeCTR->reamostragem && cortes)
        for (CCorte2d* v : {cortes->axial, cortes->sagital, cortes->coronal})
            if (v && v->mapper) v->mapper->SetInputConnection(volumeCTR->reamostragem->GetOutputPort());
}

// Undoes the geometry's previous turn and then stores the new angles in the case record. The order
// is essential: the record still holds the old angles when girarGeometria reads them. Without a
// resample stage there is no earlier turn to undo.
void CVolume3d::armazenarAngulacao(double a, double b, double c, bool aplicarGeometria) {
    RegistroCaso* caso = volumeCTR ? volumeCTR->caso : nullptr;
    if (aplicarGeometria && caso && volumeCTR->reamostragem && volumeCTR->imagemAtual()) {
        // The previous turn is undone about the centre it was made about:
        // the resample stage's centre (the reslice keeps the raw image's
        // frame), or the slice crossing of that time when the turn was
        // about the crossing; the crossing may have moved since.
        double centro[3];
        if (m_centroGuardado) {
            for (int i = 0; i < 3; ++i) centro[i] = m_centroAngulacao[i];
        } else {
            double l[6];
            volumeCTR->imagemAtual()->GetBounds(l);
            for (int i = 0; i < 3; ++i) centro[i] = (l[2 * i] + l[2 * i + 1]) / 2;
        }
        girarGeometria(centro, caso->angx, caso->angy, caso->angz, true);
    }
    if (caso) {
        caso->angx = a;
        caso->angy = b;
        caso->angz = c;
    }
    // Back at zero, the segmentation meshes are taken again from the copy made before their first
    // turn, so they return to their exact coordinates instead of keeping the rounding of several
    // rotations.
    if (!aplicarGeometria || a != 0 || b != 0 || c != 0 || !volumeCTR || !volumeCTR->elementos) return;
    for (CAtor* e : volumeCTR->elementos->elementos) {
        if (!e || e->tipo != kTipoAtorSegmentacao || !e->malhaOriginal) continue;
        vtkPolyDataMapper* m = mapperDaMalha(e);
        if (!m) {
            if (e->malha) e->malha->DeepCopy(e->malhaOriginal);
            continue;
        }
        // The mapper gets a copy so that later turns and edits of the shown mesh do not touch the
        // original.
        auto copia = vtkSmartPointer<vtkPolyData>::New();
        copia->DeepCopy(e->malhaOriginal);
        m_malhasGiradas[e] = copia;
        // Compared before SetInputData, while the mapper still holds the old mesh; afterwards it
        // could not be told whether `malha` was the displayed one.
        if (e->malha == m->GetInput()) e->malha = copia;
        m->SetInputData(copia);
        m->Update();
    }
}

// --- the drag preview ----------------------------------------------------------------

void CVolume3d::previaAngulacao(double a, double b, double c, bool aplicarCortes) {
    // Shows a coarse turn during a drag. It stores no angles in the case record and does not turn
    // the geometry; that is left to setAngulacao. The first call saves the stage, flag and
    // transform in force, so that encerrarPrevia can bring them back.
    if (!volumeCTR || !volumeCTR->mapperVolume || !volumeCTR->imagemCrua()) return;
    if (!previaAtiva) {
        estagioCompleto = volumeCTR->reamostragem;
        m_anguladoAntesPrevia = volumeCTR->angulado;
        m_transformacaoAntesPrevia = transformacaoAngulacaoAtual;
    } else {
        // Only the previous preview's stage goes: the full-resolution one
        // stays whole for the release.
        volumeCTR->liberarReamostragem();
    }
    // Detaches the saved full-resolution stage from the study, so that the preview takes its place
    // as the current one while estagioCompleto keeps it.
    volumeCTR->reamostragem = nullptr;
    double centro[3];
    transformacaoAngulacaoAtual = transformacaoAngulacao(a, b, c, centro);
    vtkNew<vtkImageResample> reduzir;
    reduzir->SetInputConnection(volumeCTR->estagioImagem->GetOutputPort());
    // The factor applies to each axis, so 0.5 would leave about an eighth of the voxels. The
    // reduced image covers the same region in world coordinates, which lets the reslice use the
    // full-size transform unchanged.
    for (int eixo = 0; eixo < 3; ++eixo) reduzir->SetAxisMagnificationFactor(eixo, fatorPrevia);
    vtkNew<vtkImageReslice> corte;
    corte->SetInputConnection(reduzir->GetOutputPort());
    // Nearest neighbour costs less per voxel than the linear mode of the final reslice, which
    // counts while the handle moves.
    corte->SetInterpolationModeToNearestNeighbor();
    corte->SetResliceTransform(transformacaoAngulacaoAtual);
    corte->SetBackgroundLevel(kVoxelRecortado);
    corte->Update();
    volumeCTR->novaReamostragem(corte->GetOutputPort());
    previaAtiva = true;
    angulosPrevia[0] = a;
    angulosPrevia[1] = b;
    angulosPrevia[2] = c;
    volumeCTR->angulado = true;
    if (aplicarCortes && volumeCTR->cortes)
        for (CCorte2d* v : {volumeCTR->cortes->axial, volumeCTR->cortes->sagital, volumeCTR->cortes->coronal})
            if (v && v->mapper) v->mapper->SetInputConnection(volumeCTR->reamostragem->GetOutputPort());
}

// With restaurar true the state from before the preview returns, including the inputs of the
// volume mapper and the slices. With false only the preview's bookkeeping is cleared and the
// inputs stay as they are, for a caller that replaces the stage itself.
void CVolume3d::encerrarPrevia(bool restaurar) {
    if (previaAtiva && restaurar && volumeCTR) {
        volumeCTR->liberarReamostragem();
        volumeCTR->reamostragem = estagioCompleto;
        volumeCTR->angulado = m_anguladoAntesPrevia;
        transformacaoAngulacaoAtual = m_transformacaoAntesPrevia;
        if (vtkSmartVolumeMapper* m = volumeCTR->mapperVolume) {
            // A preview begun on an unturned study has no stage to return to, so the mapper goes
            // back to the image stage.
            if (estagioCompleto)
                m->SetInputConnection(estagioCompleto->GetOutputPort());
            else if (volumeCTR->imagemCrua())
                m->SetInputConnection(volumeCTR->estagioImagem->GetOutputPort());
            if (volumeCTR->volume) volumeCTR->volume->SetMapper(m);
        }
        if (CCortesMPR* cortes = volumeCTR->cortes)
            for (CCorte2d* v : {cortes->axial, cortes->sagital, cortes->coronal})
                if (v && v->mapper)
                    v->mapper->SetInputConnection(estagioCompleto ? estagioCompleto->GetOutputPort()
                                                                  : volumeCTR->estagioImagem->GetOutputPort());
    }
    previaAtiva = false;
    angulosPrevia[0] = angulosPrevia[1] = angulosPrevia[2] = 0;
    estagioCompleto = nullptr;
    m_transformacaoAntesPrevia = nullptr;
}

void CVolume3d::resetarAngulacao() {
    encerrarPrevia(false);
    if (!volumeCTR || !volumeCTR->reamostragem) return;
    volumeCTR->novaReamostragem(nullptr);
    setAngulacao(0, 0, 0, true, true);
    if (volumeCTR->cortes) volumeCTR->cortes->atualizarLinhasReferencia();
}

// Carries out the angles left in angulosPendentes, with slices and geometry included, and then
// completes the progress.
void CVolume3d::aplicarAngulacaoPendente() {
    setAngulacao(angulosPendentes[0], angulosPendentes[1], angulosPendentes[2], true, true);
    if (volumeCTR) volumeCTR->setProgresso(100);
}

// --- the geometry ----------------------------------------------------------------------

void CVolume3d::girarGeometria(const double centro[3], double a, double b, double c, bool inverso) {
    // Rotations about different axes do not commute, so the inverse reverses both the signs and
    // the order: y, x, z with negated angles is undone by z, x, y with the plain ones. Keeping one
    // order for both would leave the points off the anatomy whenever two or more angles are not
    // zero.
    if (inverso) {
        transformarGeometria(giroEmTorno(centro, 'z', c));
        transformarGeometria(giroEmTorno(centro, 'x', b));
        transformarGeometria(giroEmTorno(centro, 'y', a));
    } else {
        transformarGeometria(giroEmTorno(centro, 'y', -a));
        transformarGeometria(giroEmTorno(centro, 'x', -b));
        transformarGeometria(giroEmTorno(centro, 'z', -c));
    }
}

// Applies one transform to everything that is kept in world coordinates: both point lists, curves,
// segmentation meshes, canals and the panoramic arch. A full turn calls it once per axis, so
// whatever is added here must accept several transforms in a row.
void CVolume3d::transformarGeometria(vtkTransform* t) {
    if (!volumeCTR || !t) return;
    if (ListasPontos* pontos = volumeCTR->pontos) {
        giroDosPontos(t, pontos->lista1);
        giroDosPontos(t, pontos->lista2);
    }
    CListaElementos* elementos = volumeCTR->elementos;
    // Curves are left where they are in angulation mode 2.
    if (elementos && volumeCTR->modoAngulacao != 2) elementos->transformarCurvas(t);
    if (elementos)
        for (CAtor* e : elementos->elementos) {
            if (!e || e->tipo != kTipoAtorSegmentacao || !e->respeitaAngular) continue;
            // The rendered mesh is its mapper's input; an element without a
            // mapper keeps its mesh in `malha`.
            vtkPolyDataMapper* m = mapperDaMalha(e);
            vtkPolyData* malha = m ? m->GetInput() : e->malha;
            if (!malha || !malha->GetPoints() || malha->GetNumberOfPoints() == 0) continue;
            // Taken once, before the first turn, and not renewed later; armazenarAngulacao
            // restores the mesh from it at zero angles. m_malhasSemGiro holds the reference that
            // keeps it alive.
            if (!e->malhaOriginal) {
                auto copia = vtkSmartPointer<vtkPolyData>::New();
                copia->DeepCopy(malha);
                m_malhasSemGiro.push_back(copia);
                e->malhaOriginal = copia;
            }
            // Without a mapper the points are moved in place, so `malha` stays the same object.
            // SetPoint does not update the modification time, hence the explicit Modified calls.
            if (!m) {
                vtkPoints* pontos = malha->GetPoints();
                for (vtkIdType i = 0; i < pontos->GetNumberOfPoints(); ++i) {
                    double p[3];
                    pontos->GetPoint(i, p);
                    t->TransformPoint(p, p);
                    pontos->SetPoint(i, p);
                }
                pontos->Modified();
                malha->Modified();
                continue;
            }
            vtkNew<vtkTransformPolyDataFilter> filtro;
            filtro->SetTransform(t);
            filtro->SetInputData(malha);
            filtro->Update();
            auto girada = vtkSmartPointer<vtkPolyData>::New();
            // The deep copy makes the mesh independent of the filter, which ends with this pass of
            // the loop. Storing it in m_malhasGiradas keeps it alive and releases the element's
            // previous turned mesh.
            girada->DeepCopy(filtro->GetOutput());
            m_malhasGiradas[e] = girada;
            // Only an element whose `malha` was the displayed mesh follows to the new one; a
            // different mesh there is left alone.
            if (e->malha == malha) e->malha = girada;
            m->SetInputData(girada);
            m->Update();
        }
    if (PanControle* pan = volumeCTR->panControle) {
        pan->transformarCanais(t);
        // The panoramic's own arch points stay on the anatomy too.
        if (vtkPoints* arco = pan->pontos) {
            // The arch is changed in place, so everything that holds this point set sees the turn,
            // and Modified makes pipelines that depend on it update.
            for (vtkIdType k = 0; k < arco->GetNumberOfPoints(); ++k) {
                double p[3];
                arco->GetPoint(k, p);
                t->TransformPoint(p, p);
                arco->SetPoint(k, p);
            }
            arco->Modified();
        }
    }
}

void CVolume3d::subtrairFaixa(int inicio, int fim, int subtrair) {
    // With the other voxel tools.
    subtrairFaixaNaCaixa(inicio, fim, subtrair);
}
