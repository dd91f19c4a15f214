#pragma once
// An auxiliary slice window of the panoramic controller (made while the
// setting "Teste" is "S", on the render windows of the coronal, sagittal
// and axial panes): a 2D reslice of the study's current image through a
// 5-slice slab, filtered on demand (median, unsharp mask), with its own
// renderer, its own interaction style (CNovoInteractor) and a CGravuras
// overlay that marks the planes of all auxiliary windows.
//
// The pane's render window keeps its interactor: a Qt VTK widget feeds only
// its own. The window's style takes the place of the pane's slice style
// while the window lives and gives it back when the window goes with its
// controller; its renderer and props leave the pane's window then too.
//
// Coordinates: the reslice's axes and origin are world millimetres; the
// window's scene is the reslice's output frame (the slice in its plane
// z = 0), where the plane rectangles and the overlay's dots are drawn.
// Types: 1 coronal, 2 sagittal, 3 axial. UI thread only.

#include <vtkSmartPointer.h>

class CGravuras;
class PanControle;
class vtkActor;
class vtkContextActor;
class vtkImageData;
class vtkImageReslice;
class vtkImageResliceMapper;
class vtkImageSlice;
class vtkInteractorObserver;
class vtkPlane;
class vtkPlaneSource;
class vtkProp;
class vtkRenderWindow;
class vtkRenderWindowInteractor;
class vtkRenderer;

struct JanelaAuxiliar {
    JanelaAuxiliar();
    ~JanelaAuxiliar();
    JanelaAuxiliar(const JanelaAuxiliar&) = delete;
    JanelaAuxiliar& operator=(const JanelaAuxiliar&) = delete;

    vtkImageData* imagem = nullptr;  ///< the study's current image when made; not owned
    vtkSmartPointer<vtkRenderer> renderizador;
    vtkRenderWindow* janelaRender = nullptr;  ///< the pane's; not owned
    vtkSmartPointer<vtkImageResliceMapper> mapeador;
    vtkSmartPointer<vtkImageReslice> reslice;
    double mediana = 0;                    ///< median kernel size (0: no median)
    double nitidez = 0;                    ///< unsharp amount (0: no sharpening)
    double raio = 0;                       ///< radius factor of the unsharp blur
    int tipo = 0;                          ///< 1 coronal, 2 sagittal, 3 axial
    vtkSmartPointer<vtkPlane> planoAtual;  ///< plano()'s copy, made on first request
    vtkSmartPointer<vtkPlaneSource> fontePlano1, fontePlano2, fontePlano3;
    CGravuras* sobreposicao = nullptr;   ///< held by its context scene
    PanControle* controlador = nullptr;  ///< the controller the overlay reads; not owned

    /// Builds the window for `tipo`: the renderer, style and overlay once,
    /// then a new reslice, mapper and slice, the camera, and renders.
    void montar(int tipo);
    /// Stores the filter parameters, rebuilds the filter chain and renders.
    void aplicarFiltro(double mediana, double nitidez, double raio);
    /// Turns the slice to `p` (its normal and origin, world mm); null
    /// changes nothing.
    void reslicePorPlano(vtkPlane* p);
    /// The window's plane copy, made on the first call from the mapper's
    /// slice plane.
    vtkPlane* plano();
    /// Semi-transparent rectangles: plane A red, plane B green, this
    /// window's own blue.
    void mostrarPlanos(vtkPlane* a, vtkPlane* b);
    /// A prop added to the window's renderer (nothing before montar).
    void adicionarProp(vtkProp* prop);

    vtkImageSlice* getFatia() const;
    vtkInteractorObserver* getEstilo() const;
    /// The actor of rectangle i (0 plane A, 1 plane B, 2 its own), once shown.
    vtkActor* atorPlano(int i) const;

private:
    void filtrar();
    vtkSmartPointer<vtkRenderWindow> m_janelaPropria;  ///< made when none was given
    vtkSmartPointer<vtkRenderWindowInteractor> m_interactor;
    vtkSmartPointer<vtkInteractorObserver> m_estilo;
    vtkSmartPointer<vtkInteractorObserver> m_estiloAnterior;  ///< the pane's, given back at the end
    vtkSmartPointer<vtkContextActor> m_atorContexto;
    vtkSmartPointer<vtkImageSlice> m_fatia;
    vtkSmartPointer<vtkActor> m_atoresPlano[3];
};
