#pragma once
// The 3D view of a study. This declaration holds the setting that the
// treatment plan carries; the view itself comes with the 3D view subsystem.

class CVolume3d {
public:
    /// The patient-range setting of the 3D view (stored in the plan's
    /// `projeto` section as `faixaPaciente`).
    int faixaPaciente = 0;
};
