#pragma once
// The automatic mandibular-canal generation of a study: the canal model on
// the CT volume (or a mask the caller already holds), the canal surface as a
// scene element, the mask as the slice views' overlay, the mask file
// "canal_mandibular.nii" of the study folder, and the mask handed to the
// brush engine for correction.
//
// The heavy work (volume copy, inference, mask, surface) runs on one worker
// thread per call (executarTarefaCanal, mainwindow/ui/segmentacao/TarefaCanal.h); the calling UI thread shows the
// progress dialog and processes events every 20 ms until the worker is done,
// then does all scene, view and file work itself. A process-wide flag
// refuses a second generation while one runs, also one started from inside
// the first one's event processing.
//
// Images are in world millimetres. The canal grid is the model result's
// (0.45 mm on every axis, the volume's origin); a given mask keeps its own.
// The mask holds 5 for canal voxels and 0 elsewhere (unsigned 8-bit).
//
// Failures: a declined question, a run already in progress and a cancel end
// silently with a null result; every error (model package, model, runtime,
// unsupported volume, thread start) ends with one critical box ("Unable to
// run the automatic segmentation.") and its reason in the program log.
// "Nothing found" is no error: the out flag tells the caller.

#include "mainwindow/ui/segmentacao/ProgressoCanal.h"

#include <vtkSmartPointer.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class CVolumeCTR;
class vtkImageData;
class vtkPolyData;

/// The implementation behind the exported GerarCanalMandibular.
///   volume: the CT volume (short, unsigned short or float scalars), or the
///     part of it the caller chose;
///   controlador: the study; null does no scene, overlay, brush or file work;
///   vermelho, verde, azul: the canal colour, 0..1; a red below 0 takes the
///     study's remembered element colour (white without a study);
///   opacidade: not used (the element is shown opaque; the caller applies
///     its own appearance afterwards);
///   mascara: a mask the caller holds; given, no model runs and no file is
///     written;
///   pularConfirmacao: false (and no mask) asks the user first;
///   nadaEncontrado: false on entry, true when no canal voxel came out.
/// Returns the canal mesh as a new reference for the caller, or null.
vtkPolyData* gerarCanalMandibular(vtkImageData* volume, CVolumeCTR* controlador, float vermelho, float verde,
                                  float azul, float opacidade, vtkImageData* mascara, bool pularConfirmacao,
                                  bool* nadaEncontrado);

/// Installs gerarCanalMandibular behind the exported entry (program start).
void instalarCanalMandibular();

/// Whether a generation runs now (the process-wide flag).
bool geracaoCanalEmAndamento();

// The seams of a run (the progress dialog, the worker start) are
// mainwindow/ui/segmentacao/ProgressoCanal.h's, shared with the AI dental segmentation.
