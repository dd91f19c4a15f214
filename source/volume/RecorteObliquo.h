#pragma once
// The frame of a slice view as a reslice frame: what the slab form of the
// crop extraction (CVolumeCTR::extrairRecorteObliquo) slices the volume
// with.

class CCorte2d;
class vtkMatrix4x4;
struct Ponto3d;

/// Fills `eixos` with the reslice axes of `vista`'s slice plane (world
/// millimetres): columns x = up x n, y = n x x, z = n (each unit) and the
/// translation the plane's origin, where n is the plane's normal turned
/// towards the view's camera and up the camera's view-up ((0, 1, 0) without
/// a camera; another axis when up lies along n). `origem` and `normal`
/// receive the plane's origin and n. False, with nothing filled, for a null
/// view or matrix, a view without a slice plane, or a normal or direction
/// shorter than 1e-6.
bool eixosReslicePlanoCorte(const CCorte2d* vista, vtkMatrix4x4* eixos, Ponto3d& origem, Ponto3d& normal);
