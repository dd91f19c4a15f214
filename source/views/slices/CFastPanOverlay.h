#pragma once
// The 2D overlay item of the panoramic pane, of the cross-section pane
// (cross-section flag) and of the axial view (axial flag), carried by a
// vtkContextActor in each renderer. Rulers, position marks and drawings are
// painted by it once the panoramic's overlays are built; here it carries its
// two flags and the controller it reads (not owned), and paints nothing.

#include <vtkContextItem.h>

class PanControle;

class CFastPanOverlay : public vtkContextItem {
public:
    static CFastPanOverlay* New();
    vtkTypeMacro(CFastPanOverlay, vtkContextItem);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    CFastPanOverlay(const CFastPanOverlay&) = delete;
    void operator=(const CFastPanOverlay&) = delete;

    void configurar(PanControle* controle, bool cortes, bool axial);
    bool ehCortes() const { return cortes; }
    bool ehAxial() const { return axial; }

    bool Paint(vtkContext2D* painter) override;

protected:
    CFastPanOverlay() = default;
    ~CFastPanOverlay() override = default;

private:
    PanControle* controle = nullptr;
    bool cortes = false;
    bool axial = false;
};
