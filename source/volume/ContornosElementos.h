#pragma once
// The parts of the element outlines on the coronal, sagittal and axial
// views (CVolumeCTR::atualizarContornos): one prepare/refresh pair per
// style and the implant geometry they use.
//
// Views are indexed 0 coronal, 1 sagittal, 2 axial. Every point is in world
// millimetres unless said otherwise; an implant's own frame is that of its
// centred mesh (CAtor::malha, bounds CAtor::limites).
//
// Where the per-view objects live (CAtor::propsVista, the slots the element
// list shows, hides and removes):
//   mesh outline (kind 17 or the outline flag)  triple 20: outline actors
//   guide outline (kind 15)                     triple 12: outline actors
//   label slice (kind 16)                       triple 14: image slices
//   implant (kind 10)                           triple 3: handle actors,
//     triple 6: axis line actors, triple 9: silhouette actors, single 3:
//     the axis line actor of the 3D view.
// An outline actor's pipeline is shared mesh -> placement filter -> cutter
// -> mapper: one placement filter per element feeds its three cutters, and
// the mesh is the 3D actor's own input, never a copy. A refresh only sets
// parameters (cut plane, placement, colour, opacity, visibility), so a
// slice move runs one cutter per element and view.
//
// Missing parts (no slice-view set, view, renderer, plane, actor, a mapper
// of another class) skip the step silently.

#include "app/Ponto3d.h"

#include <vtkSmartPointer.h>

class CCorte2d;
class CVolumeCTR;
class vtkActor;
class vtkMatrix4x4;
class vtkTransform;
struct CAtor;

/// View-prop triples and single of the styles.
inline constexpr int kTriploAlcaImplante = 3;
inline constexpr int kTriploEixoImplante = 6;
inline constexpr int kTriploSilhuetaImplante = 9;
inline constexpr int kSimplesEixo3dImplante = 3;
inline constexpr int kTriploContornoGuia = 12;
inline constexpr int kTriploFatiaObjeto = 14;
inline constexpr int kTriploContornoMalha = 20;

/// Builds what is missing of the mesh outline of a kind-17 or flagged
/// element and sets colour, opacity and visibility. False without the
/// slice-view set or a 3D actor with a poly-data mapper; an empty mesh also
/// takes its outlines out of the views and gives false.
bool prepararContornoMalha(CVolumeCTR& estudo, CAtor* a);
/// Preparation, then the outline follows the actor's placement and planes.
void atualizarContornoMalha(CVolumeCTR& estudo, CAtor* a);
/// The same for a guide (kind 15), always yellow; an empty mesh only gives
/// false.
bool prepararContornoGuia(CVolumeCTR& estudo, CAtor* a);
void atualizarContornoGuia(CVolumeCTR& estudo, CAtor* a);
/// Label slices of a placed object (kind 16) holding a label image:
/// value 0 transparent, value 1 the actor's colour (white without actor)
/// at alpha min(o, 1). False without label image or slice-view set.
bool prepararFatiasObjeto(CVolumeCTR& estudo, CAtor* a);
void atualizarFatiasObjeto(CVolumeCTR& estudo, CAtor* a);

/// The placement of an actor: its user transform's matrix when it has one,
/// else the actor's own matrix.
vtkSmartPointer<vtkTransform> transformacaoAtor(vtkActor* ator);
/// A 4 x 4 matrix filled row by row from 16 values.
vtkSmartPointer<vtkMatrix4x4> matrizDeValores(const double valores[16]);
/// The implant's world placement A · M (see CVolumeCTR.h).
vtkSmartPointer<vtkTransform> transformacaoImplante(const CVolumeCTR& estudo, const CAtor* a);
/// Local transform (M) and world transform rebuilt; the 3D actor and the
/// silhouettes' placement filter take the world one. Nothing without actor.
void atualizarTransformacaoImplante(CVolumeCTR& estudo, CAtor* a);
/// The implant's axis: the world origin and the two ends, 3 mm or half the
/// length beyond each end of the longest local side (x on ties), end 1
/// beyond the wider end (the high end when both are as wide); all three the
/// origin for a length below 1e-6.
void eixoImplante(const CVolumeCTR& estudo, const CAtor* a, double origem[3], double ponta1[3], double ponta2[3]);
/// Mean distance from the local axis `eixo` of the mesh points within
/// max(0.3, 0.18 · length) of the low (`extremidade` 0) or high end; -1 when
/// it cannot be told.
double raioMedioExtremidade(const CAtor* a, int eixo, int extremidade);
/// Radius of the implant handles: max(E / 180, 0.6) with E the larger of
/// the study's z and x extents; 1 when E is not above 0.
double raioAlcaImplante(const CVolumeCTR& estudo);
/// The three axis points on view v's plane, moved toward its camera by
/// max(2 r, 0.8): origin, end 1, end 2. Zeros without the view.
void secaoImplante(const CVolumeCTR& estudo, const CAtor* a, int v, double pontos[3][3]);
/// The point projected onto the view's cut plane (itself without plane).
Ponto3d projetarNoCorte(const CCorte2d* vista, const Ponto3d& p);
/// The unit normal of the view's cut plane facing its camera; (0, 0, 1)
/// without plane.
Ponto3d normalParaCamera(const CCorte2d* vista);
/// An implant made by CVolumeCTR::criarImplante: kind 10 with its centred
/// mesh, transforms and placement filter. Other kind-10 elements (box
/// elements) keep the props they were given.
bool ehImplante(const CAtor* a);
