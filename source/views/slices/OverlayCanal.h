#pragma once
// The canal mask over the study's 2D views: every slice view of the study's
// slice-view set (and both cross-section windows, when the study has a
// cross-section renderer) shows the mask as its second image, in the canal
// colour at 0.75 over the CT slice; 0 is transparent.
//
// atualizarOverlayCanal makes the brush engine's mask-modified callback for
// a study: each call refreshes the views at once, except during a brush
// stroke, when the raw mask is shown (its cleaned copy is not built), the
// views take it at most every 45 ms, the slice views render at most every
// 45 ms and only the first cross-section window renders, at most every
// 60 ms. The three time stamps are process-wide, start 250 ms before the
// first call and are never reset. Each step appends its "[PAN-PERF] ... took
// N ms" line; the whole call "MaskModifiedCallback total".
//
// Missing parts (study, slice-view set, mask, overlay property,
// cross-section renderer) make their steps do nothing. UI thread.

#include <vtkSmartPointer.h>

#include <cstdint>
#include <functional>

class CVolumeCTR;
class vtkImageData;
class vtkImageProperty;

/// The cleaned copy of the mask the overlay shows (CleanMaskImage with its
/// defaults): null for a missing mask, one without point scalars or one
/// whose largest value is not above 0.
vtkSmartPointer<vtkImageData> construirImagemOverlay(vtkImageData* mascara);

/// The overlay's look: linear interpolation, unlit (ambient 1, diffuse 0),
/// window 255 / level 127.5, a 256-entry table (0 transparent black, 1..255
/// the colour, opaque) and opacity 0.75; the base property opaque. Nothing without an overlay
/// property. Colour components 0..1.
void ApplyOverlayPresentation(vtkImageProperty* base, vtkImageProperty* overlay, double vermelho, double verde,
                              double azul);

/// The mask-modified callback of `estudo` with the canal colour (0..1);
/// calling it once directly shows a mask.
std::function<void(vtkImageData*)> atualizarOverlayCanal(CVolumeCTR* estudo, float vermelho, float verde, float azul);

/// The clock of the gates and the timings, steady nanoseconds; tests step
/// one of their own. An empty function restores the steady clock. The
/// gates' marks start again on the new clock, every gate open.
void definirRelogioOverlayCanal(std::function<std::int64_t()> relogio);
