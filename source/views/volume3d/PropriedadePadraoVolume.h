#pragma once
// The one volume look the system falls back on whenever no 3D filter
// describes a volume (a skull window's volume, a study volume whose filter
// file cannot be read). Values are in the volume's scalar units.

class vtkVolume;

/// Gives `volume` a new property of the system's default volume look: for
/// component 0 colour points 0: (0, 0, 0), 500 and 1000: (1, 0.5, 0.3),
/// 1150: (1, 1, 0.9); opacity 0: 0, 500 and 1000: 0.15, 1150: 0.85; gradient
/// opacity 0: 0, 90: 0.5, 100: 1; linear interpolation, shading on, ambient
/// 0.4, diffuse 0.6, specular 0.3. Nothing for a null volume.
void propriedadePadraoVolume(vtkVolume* volume);
