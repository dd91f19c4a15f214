/*
 * Defers scene work to render time: new data is stored with a mark, and renderizar turns the marks
 * into VTK objects just before drawing. Two marks are kept apart, sujo for the window's own image
 * and m_overlaySujo for the second image, so changing the overlay does not rebuild the window. The
 * scene objects are created once and reused; an absent image hides its slice instead of removing
 * it.
 */
#include "views/slices/CFatias.h"

#include "views/slices/CImagemInteractorStyle.h"
#include "views/slices/CPintura.h"

#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkImageSliceMapper.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

CFatias::CFatias(int ladoJanela, CVolumeCTR* estudo)
    : CJanela(estudo), propriedade(vtkSmartPointer<vtkImageProperty>::New()), lado(ladoJanela) {
    // Window 5000 around level 1500 spans 1500 - 2500 to 1500 + 2500, so values from -1000 to 4000
    // share the grey ramp.
    propriedade->SetColorWindow(5000);
    propriedade->SetColorLevel(1500);
    propriedade->SetAmbient(0.5);
    propriedade->SetDiffuse(1.0);
    propriedade->SetOpacity(1.0);
}

CFatias::~CFatias() {
    // The renderer holds its own references to the slices and would go on drawing them after the
    // window is gone.
    if (renderizador) {
        if (fatia) renderizador->RemoveViewProp(fatia);
        if (m_fatia2) renderizador->RemoveViewProp(m_fatia2);
    }
}

void CFatias::montar() {
    if (!sujo) return;
    const bool primeira = !mapeador;
    CJanela::montar();
    if (primeira) {
        if (pintura) pintura->janela = this;
        if (estilo) estilo->setJanela(this);
        auto camera = vtkSmartPointer<vtkCamera>::New();
        camera->SetFocalPoint(0, 0, 0);
        camera->ComputeViewPlaneNormal();
        camera->ParallelProjectionOn();
        renderizador->SetActiveCamera(camera);
        mapeador = vtkSmartPointer<vtkImageSliceMapper>::New();
        fatia = vtkSmartPointer<vtkImageSlice>::New();
        fatia->SetMapper(mapeador);
        fatia->SetProperty(propriedade);
        fatia->SetPosition(0, 0, 0);
        fatia->PickableOff();
        renderizador->AddViewProp(fatia);
        // The request stays raised until an image with voxels arrives, since a camera reset on an
        // empty scene would frame nothing.
        reiniciarCamera = 1;
    }
    // An image without voxels (an unreadable series) shows nothing: the
    // mapper is never handed it.
    const bool temVoxels = imagem && imagem->GetNumberOfPoints() > 0;
    if (temVoxels) {
        mapeador->SetInputData(imagem);
        // The cast drops the fraction: 2.9 shows slice 2.
        mapeador->SetSliceNumber(static_cast<int>(posicaoFatia));
    }
    fatia->SetVisibility(temVoxels);
    if (reiniciarCamera && temVoxels) {
        renderizador->ResetCamera();
        renderizador->ResetCameraClippingRange();
        reiniciarCamera = 0;
    }
    sujo = 0;
}

void CFatias::renderizar() {
    // Without a renderer the mark stays raised, and the layer is built at a later render.
    if (m_overlaySujo && renderizador) montarOverlay();
    CJanela::renderizar();
}

vtkImageSliceMapper* CFatias::getMapeador() const {
    return mapeador;
}

vtkImageSlice* CFatias::getFatia() const {
    return fatia;
}

void CFatias::setInputData2(vtkImageData* im) {
    m_imagem2 = im;
    m_overlaySujo = true;
}

void CFatias::setSecondaryProperty(vtkImageProperty* p) {
    m_propriedade2 = p;
    // A null property never reaches the slice, which keeps the one it has.
    if (m_fatia2 && p) m_fatia2->SetProperty(p);
}

bool CFatias::overlayVisivel() const {
    return m_fatia2 && renderizador && renderizador->HasViewProp(m_fatia2) && m_fatia2->GetVisibility();
}

vtkImageData* CFatias::inputData2() const {
    return m_imagem2;
}

void CFatias::montarOverlay() {
    m_overlaySujo = false;
    if (m_imagem2) {
        if (!m_fatia2) {
            m_mapper2 = vtkSmartPointer<vtkImageResliceMapper>::New();
            m_mapper2->SliceFacesCameraOn();
            m_mapper2->SliceAtFocalPointOn();
            m_mapper2->BorderOn();
            m_fatia2 = vtkSmartPointer<vtkImageSlice>::New();
            m_fatia2->SetMapper(m_mapper2);
            m_fatia2->PickableOff();
        }
        if (m_propriedade2) m_fatia2->SetProperty(m_propriedade2);
        m_mapper2->SetInputData(m_imagem2);
        // Drawn after the window's own image, so it lies over it.
        if (renderizador->HasViewProp(m_fatia2)) renderizador->RemoveViewProp(m_fatia2);
        renderizador->AddViewProp(m_fatia2);
        m_fatia2->VisibilityOn();
    } else if (m_fatia2) {
        // The hidden slice stays in the renderer, ready for the next image.
        m_fatia2->VisibilityOff();
    }
}
