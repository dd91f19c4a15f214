#pragma once
// The 3D view of a study. This declaration holds the setting that the
// treatment plan carries and the little that opening a study asks of the
// view; the view itself (render window, transfer functions, angulation)
// comes with the 3D view subsystem.

class CVolumeCTR;

class CVolume3d {
public:
    CVolume3d() = default;
    /// The view of `estudo` (not owned), built while it is the current study.
    explicit CVolume3d(CVolumeCTR* estudo) : estudo(estudo) {}

    /// The patient-range setting of the 3D view (stored in the plan's
    /// `projeto` section as `faixaPaciente`).
    int faixaPaciente = 0;
    /// The study the view shows.
    CVolumeCTR* estudo = nullptr;
    /// The 2D overlay (annotations, watermark) exists.
    bool sobreposicaoCriada = false;

    /// Creates the 2D overlay layer of the view.
    void criarSobreposicao() { sobreposicaoCriada = true; }
};
