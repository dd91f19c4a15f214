#pragma once
// The AI dental segmentation as the study reaches it for the guided
// implant-guide flow (CVolumeCTR::segmentarDentes). The segmentation lives
// above the study (it shows its dialog and boxes), so the program installs
// it here at start; tests install it too. UI thread.

#include <functional>

class CVolumeCTR;

struct SegmentacaoDentesEstudo {
    /// Whether a dental model is installed (its file is present).
    std::function<bool()> disponivel;
    /// Runs the segmentation on the study when it has none yet; whether the
    /// study then holds at least one of its label surfaces.
    std::function<bool(CVolumeCTR&)> executar;
};

/// Installs `s` (empty functions: none; the flow is then told it is not
/// available).
void instalarSegmentacaoDentesEstudo(SegmentacaoDentesEstudo s);
const SegmentacaoDentesEstudo& segmentacaoDentesEstudo();
