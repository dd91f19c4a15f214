#pragma once
// The labels of one tile of the panoramic's cross-section mosaic: two 3D
// texts (the cut position and a two-line side label) and the tick-mark
// actor, created by the first criarMarca. The panoramic controller keeps one
// per tile and reuses them when the mosaic is rebuilt. Positions are in the
// cross-section pane's scene coordinates.

#include <QString>

#include <vtkSmartPointer.h>

class vtkActor;
class vtkPolyData;
class vtkPolyDataMapper;
class vtkRenderer;
class vtkTextActor3D;

struct RotuloCorte {
    RotuloCorte();

    vtkSmartPointer<vtkTextActor3D> texto1;
    vtkSmartPointer<vtkTextActor3D> texto2;
    vtkSmartPointer<vtkActor> marca;  ///< null until criarMarca
    vtkSmartPointer<vtkPolyDataMapper> mapeadorMarca;

    /// The text, at (x, y, z), scale 0.2, shadowed, font size 12. A label
    /// set twice shows only the last text and position.
    void setTexto1(const QString& texto, double x, double y, double z);
    void setTexto2(const QString& texto, double x, double y, double z);
    /// A new tick-mark actor over `escala` at (x, y, z), added to the
    /// renderer (when given).
    void criarMarca(vtkRenderer* renderer, vtkPolyData* escala, double x, double y, double z);
    /// Both labels and, once created, the tick marks.
    void setVisivel(bool visivel);
};
