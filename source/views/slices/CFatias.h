#pragma once
// A cross-section image window (panoramic or cross-section) of the
// cross-section renderer (CFatiaCTR). This declaration holds the sharpen
// settings that the treatment plan stores, the image property the 2D filter
// panel sets, and the overlay layer (the canal mask over the window's
// image): a second image shown through a secondary property on an image
// slice that faces the window's camera at its focal point (world
// millimetres, like the study). The window draws into a renderer and render
// window it is given (not owned); without them nothing is drawn. UI thread.

#include <vtkImageProperty.h>
#include <vtkSmartPointer.h>

class vtkImageData;
class vtkImageResliceMapper;
class vtkImageSlice;
class vtkRenderWindow;
class vtkRenderer;

class CFatias {
public:
    int filtroLigado = 0;      ///< sharpen on/off
    int quantidadeFiltro = 0;  ///< integer sharpen setting
    double raioFiltro = 0;     ///< real sharpen setting
    /// Window, level and factors of the window's image.
    vtkSmartPointer<vtkImageProperty> propriedade = vtkSmartPointer<vtkImageProperty>::New();
    int filtroAtivo() const { return filtroLigado; }
    /// The window's integer sharpen setting.
    int nitidezAtiva() const { return quantidadeFiltro; }
    double valorFiltro() const { return raioFiltro; }
    void setNitidezAtiva(int ligado) { filtroLigado = ligado; }
    void setNitidez(int quantidade, double raio) {
        quantidadeFiltro = quantidade;
        raioFiltro = raio;
    }
    vtkImageProperty* getPropriedadeImagem() const { return propriedade; }

    // --- the window and its overlay layer -------------------------------------------
    vtkRenderer* renderer = nullptr;
    vtkRenderWindow* janela = nullptr;
    /// The overlay image (null hides the overlay slice); the window is
    /// rebuilt at its next render.
    void setInputData2(vtkImageData* imagem);
    /// The property the overlay is shown with.
    void setSecondaryProperty(vtkImageProperty* p);
    vtkImageData* inputData2() const;
    /// Whether the overlay slice is in the renderer and visible.
    bool overlayVisivel() const;
    /// Renders this window alone, rebuilding its overlay slice first when it
    /// is marked.
    void renderizar();

private:
    vtkSmartPointer<vtkImageData> m_imagem2;
    vtkSmartPointer<vtkImageProperty> m_propriedade2;
    vtkSmartPointer<vtkImageResliceMapper> m_mapper2;
    vtkSmartPointer<vtkImageSlice> m_fatia2;
    bool m_sujo = false;
};
