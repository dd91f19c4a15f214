#pragma once
// A cross-section image window (panoramic or cross-section). This
// declaration holds the sharpen settings that the treatment plan stores and
// the image property the 2D filter panel sets.
#include <vtkImageProperty.h>
#include <vtkSmartPointer.h>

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
};
