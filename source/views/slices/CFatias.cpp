#include "views/slices/CFatias.h"

#include <vtkImageData.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

void CFatias::setInputData2(vtkImageData* imagem) {
    m_imagem2 = imagem;
    m_sujo = true;
}

void CFatias::setSecondaryProperty(vtkImageProperty* p) {
    m_propriedade2 = p;
    if (m_fatia2 && p) m_fatia2->SetProperty(p);
}

bool CFatias::overlayVisivel() const {
    return m_fatia2 && renderer && renderer->HasViewProp(m_fatia2) && m_fatia2->GetVisibility();
}

void CFatias::renderizar() {
    if (m_sujo && renderer) {
        m_sujo = false;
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
            if (renderer->HasViewProp(m_fatia2)) renderer->RemoveViewProp(m_fatia2);
            renderer->AddViewProp(m_fatia2);
            m_fatia2->VisibilityOn();
        } else if (m_fatia2) {
            m_fatia2->VisibilityOff();
        }
    }
    if (janela) janela->Render();
}

vtkImageData* CFatias::inputData2() const {
    return m_imagem2;
}
