#pragma once
// The 2D overlay of each auxiliary slice window (JanelaAuxiliar), carried
// by a vtkContextActor in the window's renderer: for every auxiliary window
// of the panoramic controller it draws three white dots, at the display
// positions of that window's slice plane origin O and of O +/- 100 N (N the
// plane's normal), so each window shows the centre and a 200 mm stroke of
// the normal of every auxiliary plane, its own included. Points are taken
// as coordinates of this window's scene and turned into display pixels
// through its renderer. Without a controller or windows nothing is drawn.
// UI thread only.

#include <vtkContextItem.h>

class PanControle;
class vtkRenderer;

class CGravuras : public vtkContextItem {
public:
    static CGravuras* New();
    vtkTypeMacro(CGravuras, vtkContextItem);
    CGravuras(const CGravuras&) = delete;
    void operator=(const CGravuras&) = delete;

    bool Paint(vtkContext2D* painter) override;

    PanControle* controlador = nullptr;   ///< the study's; not owned
    vtkRenderer* renderizador = nullptr;  ///< the window's; not owned
    int pontosPintados = 0;               ///< dots of the last paint (for the tests)

protected:
    CGravuras() = default;
    ~CGravuras() override = default;
};
