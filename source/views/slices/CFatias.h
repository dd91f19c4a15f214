#pragma once
// An image window (a CJanela): a slice of an image, drawn through an image
// slice mapper with the window's image property. The DICOM series chooser
// uses one as its preview (pane number 0): each series chosen is handed to
// it with CJanela::setVolume and shown at slice 0 (the integer part of
// `posicaoFatia`) on the z axis; the first build resets the camera, later
// series keep its zoom and pan. An image without voxels (a series the
// DICOM guard could not read) shows an empty window.
//
// The same class is each window of the cross-section renderer (CFatiaCTR,
// panes 4 and 8): it holds the sharpen settings that the treatment plan
// stores, the image property the 2D filter panel sets, and the overlay
// layer (the canal mask over the window's image): a second image shown
// through a secondary property on an image slice that faces the window's
// camera at its focal point, in the renderer the pane hands it
// (CJanela::setRenderer).
//
// Coordinates are world millimetres of the image. UI thread only.

#include "views/slices/CJanela.h"

#include <vtkImageProperty.h>
#include <vtkSmartPointer.h>

class vtkImageData;
class vtkImageResliceMapper;
class vtkImageSlice;
class vtkImageSliceMapper;

class CFatias : public CJanela {
public:
    /// A window of pane `lado` (0 the preview, 4 the panoramic, 8 the
    /// cross-sections); nothing changes it afterwards.
    explicit CFatias(int lado = 0, CVolumeCTR* estudo = nullptr);
    ~CFatias() override;

    /// The base build, then on the first build the camera, mapper and
    /// slice; every build hands the mapper the image and the slice number.
    /// Nothing but clearing the mark when the window is not dirty.
    void montar() override;
    /// Rebuilds the overlay layer when it is marked, then builds when dirty
    /// and renders this window alone.
    void renderizar() override;

    int filtroLigado = 0;      ///< sharpen on/off
    int quantidadeFiltro = 0;  ///< integer sharpen setting
    double raioFiltro = 0;     ///< real sharpen setting
    /// Window 5000, level 1500, ambient 0.5, diffuse 1.0, opacity 1.0.
    vtkSmartPointer<vtkImageProperty> propriedade;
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

    int getLado() const { return lado; }
    bool isPan() const { return lado == 4; }
    bool isCortes() const { return lado == 8; }
    double getPosicaoFatia() const { return posicaoFatia; }
    vtkImageSliceMapper* getMapeador() const;
    vtkImageSlice* getFatia() const;

    // --- the overlay layer of the cross-section windows ----------------------
    /// The overlay image (null hides the overlay slice); the window is
    /// rebuilt at its next render.
    void setInputData2(vtkImageData* imagem);
    /// The property the overlay is shown with.
    void setSecondaryProperty(vtkImageProperty* p);
    vtkImageData* inputData2() const;
    /// Whether the overlay slice is in the renderer and visible.
    bool overlayVisivel() const;

private:
    const int lado;
    double posicaoFatia = 0;  ///< its integer part is the slice number shown
    vtkSmartPointer<vtkImageSliceMapper> mapeador;
    vtkSmartPointer<vtkImageSlice> fatia;

    vtkSmartPointer<vtkImageData> m_imagem2;
    vtkSmartPointer<vtkImageProperty> m_propriedade2;
    vtkSmartPointer<vtkImageResliceMapper> m_mapper2;
    vtkSmartPointer<vtkImageSlice> m_fatia2;
    bool m_overlaySujo = false;
    void montarOverlay();
};
