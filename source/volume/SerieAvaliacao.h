#pragma once
// The capture series of one graph evaluation: its target view (`tipoImagem`,
// 1 coronal, 2 sagittal, 3 axial slice view; other codes other views)
// captured from its farthest cut before to its farthest cut after, as
// "<pastaCaso>/<id>an<k>.jpg" (k = 0 .. before - 1), "<id>.jpg" and
// "<id>dp<k>.jpg" (k = 1 .. after), each with "uhd" before ".jpg" when asked.
// Shared by the presentation editor's slide-show export and the window's
// group exports.
//
// The window is asked to show only the target's pane (`selecionar`, called
// before and after the evaluation is applied). A slice view's plane is
// pushed back by the cuts before, then 1 mm along its normal after each
// capture, so it ends (after + 1) mm past where it started; it is not moved
// back. With "Espelhar" ('S') an unmirrored slice view is mirrored for the
// series and mirrored back after it. Negative cut counts count as 0. A
// capture that fails is logged and left out of the list returned; the
// series goes on.

#include <QString>
#include <QStringList>

#include <functional>

struct CRelatorios;
class CVolumeCTR;

/// The views as the captures show them: the display profile's ruler,
/// border, slice number, MPR guides and legend off, and only the current
/// marked point shown. Not restored afterwards.
void prepararVistasCaptura(CVolumeCTR* estudo);

/// The file of cut `deslocamento` (negative before, 0 the main image,
/// positive after) of evaluation `id` with `antes` cuts before.
QString arquivoSerieAvaliacao(const QString& pasta, int id, int deslocamento, int antes, bool uhd);

/// Captures the series at magnification 2, without cropping; returns the
/// files written, in order. Nothing without a study or an evaluation.
QStringList serieCapturasAvaliacao(CVolumeCTR* estudo, CRelatorios* avaliacao,
                                   const std::function<void(int vista)>& selecionar, bool uhd = false);
