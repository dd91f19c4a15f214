#pragma once
// The surfaces of an AI dental segmentation (mainwindow/ui/segmentacao/SegmentacaoDental.h),
// built on the UI thread from the run's labels and the volume's float copy,
// and their delivery to the study's scene. The label table:
//
//   label 1 "Maxilla IA"          #F2E8C9  decimated 80 %, smoothed 30 times
//   label 2 "Mandibula IA"        #C39BD3  decimated 80 %, smoothed 40 times
//   label 3 "Dentes Sup IA"       #E59866  decimated 20 %, smoothed 30 times
//   label 4 "Dentes Inf IA"       #F9E79F  decimated 20 %, smoothed 30 times
//   label 5 "Canal Mandibular IA" #E74C3C  decimated 20 %, smoothed 30 times
//   context "Cranio (Referencia)" #E5E5E5  the voxels of value exactly 200,
//                                          decimated 98 %
//
// A label surface is discrete marching cubes at 255 on the label's 0/255
// mask, then decimation with the topology preserved and a smoothing of
// relaxation 0.15; a label without any voxel gives no surface. Meshes carry
// no scalars (the colour is the actor's). World millimetres.

#include "mainwindow/ui/segmentacao/SegmentoIA.h"
#include "segmentation/inferencia/ImagensInferencia.h"

#include <QString>

#include <atomic>
#include <vector>

class CVolumeCTR;
class IProgressoCanal;

/// The surfaces of a finished run, on the UI thread: labels 1 to 5 of
/// `rotulos`, then the reference from `entrada` (the volume's float copy).
/// Before each label the dialog's value 85 + 2 i is queued (after the label
/// "Gerando malhas STL..."), "Gerando contexto..." before the reference;
/// after each one pending events are processed and a cancel of
/// `progresso` (when given) is forwarded to `cancelar`. Once `cancelar` is
/// set no further surface is made; those made are returned.
std::vector<SegmentoIA> construirSegmentosDentais(const ImagemItkRotulos* rotulos, const ImagemItkFloat* entrada,
                                                  IProgressoCanal* progresso, std::atomic<bool>& cancelar);

/// Adds each segment to the study's scene in order (adicionarCanalIA with
/// the name, 1, 0), colours the newest element and its actor, sets their
/// opacity and the Phong switch.
void entregarSegmentosDentais(CVolumeCTR& controlador, const std::vector<SegmentoIA>& segmentos);

/// Whether `nome` is the element name of one of the five label surfaces.
bool ehSuperficieDental(const QString& nome);
