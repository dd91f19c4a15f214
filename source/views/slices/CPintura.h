#pragma once
// The 2D overlay of every CJanela window, carried by a vtkContextActor in
// the window's renderer. In the skull windows (no image window set) it marks
// the study's landmark points (marked records of kind 6) and, while the
// slice-view set's marking tool (6) is on, names the landmark the next click
// marks; in the series preview (an image window set) it paints nothing.
//
// Points are world millimetres, turned into display pixels (origin at the
// lower left) through the window's renderer. A dot is outlined white for the
// slice-view set's selected point and green for the others, then drawn red.
// Without a study, a display profile, or while the profile's `suspenderDesenhos`
// switch is on, nothing is painted. A study that went is never touched.
// UI thread only.

#include "volume/ReferenciaEstudo.h"

#include <vtkContextItem.h>

class CFatias;
class CVolumeCTR;
class vtkRenderer;

class CPintura : public vtkContextItem {
public:
    static CPintura* New();
    vtkTypeMacro(CPintura, vtkContextItem);
    CPintura(const CPintura&) = delete;
    void operator=(const CPintura&) = delete;

    bool Paint(vtkContext2D* painter) override;

    /// The renderer painted over (not owned) and the study of the window
    /// (watched; may be null).
    void configurar(vtkRenderer* renderer, CVolumeCTR* estudo);
    /// The image's upper x, y and z bounds, as the window's build hands them.
    void setLimites(double x, double y, double z);

    vtkRenderer* renderizador = nullptr;  ///< not owned
    CFatias* janela = nullptr;            ///< the image window; none in skull windows
    double limites[3] = {0, 0, 0};
    /// How many dots and captions the last paint drew (for the tests).
    int pontosPintados = 0;
    int legendasPintadas = 0;

protected:
    CPintura() = default;
    ~CPintura() override = default;

private:
    ReferenciaEstudo volume;
};
