#pragma once
// The interaction style of the panoramic pane (pane 4) and of the
// cross-section pane (pane 8). What the panoramic controller sets of it: its
// mode (40 panoramic curve editing, 1024 window/level), the drawing kind of
// the current drawing tool, the selected item (-1 none), and the end of a
// gesture running in the window/level mode when the tool changes. The
// gestures themselves come with the panoramic's overlays.

#include <vtkInteractorStyleImage.h>

class PanControle;
class vtkRenderer;

class CImagemInteractorStyle : public vtkInteractorStyleImage {
public:
    static CImagemInteractorStyle* New();
    vtkTypeMacro(CImagemInteractorStyle, vtkInteractorStyleImage);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    CImagemInteractorStyle(const CImagemInteractorStyle&) = delete;
    void operator=(const CImagemInteractorStyle&) = delete;

    static constexpr int kModoCurva = 40;
    static constexpr int kModoJanela = 1024;

    /// The pane's renderer and the controller it serves (neither owned).
    void configurar(int modo, vtkRenderer* renderer, PanControle* controle);

    int getModo() const { return modo; }
    void setModo(int m) { modo = m; }
    int getTipoDesenho() const { return tipoDesenho; }
    void setTipoDesenho(int t) { tipoDesenho = t; }
    int getSelecionado() const { return selecionado; }
    void setSelecionado(int s) { selecionado = s; }
    /// Ends a window/level drag that is running.
    void encerrarGesto();
    bool gestoAtivo() { return GetState() != VTKIS_NONE; }

protected:
    CImagemInteractorStyle() = default;
    ~CImagemInteractorStyle() override = default;

private:
    int modo = kModoCurva;
    int tipoDesenho = 0;
    int selecionado = -1;
    vtkRenderer* renderer = nullptr;
    PanControle* controle = nullptr;
};
