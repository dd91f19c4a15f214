/*
 * Places the two texts and the tick marks of one mosaic tile and switches their visibility
 * together. Both texts go through one helper, so they share their look, and only the tick marks
 * are added to a renderer here.
 */
#include "views/slices/RotuloCorte.h"

#include <vtkActor.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderer.h>
#include <vtkTextActor3D.h>
#include <vtkTextProperty.h>

namespace {

void definirTexto(vtkTextActor3D* ator, const QString& texto, double x, double y, double z) {
    // VTK's text actors read UTF-8: accented labels (a Latin-1 byte string
    // would reach the renderer as invalid UTF-8) keep their letters.
    ator->SetInput(texto.toUtf8().constData());
    ator->SetPosition(x, y, z);
    // With font size 12, this scale gives letters about 2.4 scene units high.
    ator->SetScale(0.2);
    ator->SetOrientation(180, 180, 180);
    ator->GetTextProperty()->SetShadow(1);
    ator->GetTextProperty()->SetFontSize(12);
}

}  // namespace

RotuloCorte::RotuloCorte()
    : texto1(vtkSmartPointer<vtkTextActor3D>::New()),
      texto2(vtkSmartPointer<vtkTextActor3D>::New()),
      mapeadorMarca(vtkSmartPointer<vtkPolyDataMapper>::New()) {}

void RotuloCorte::setTexto1(const QString& texto, double x, double y, double z) {
    definirTexto(texto1, texto, x, y, z);
}

void RotuloCorte::setTexto2(const QString& texto, double x, double y, double z) {
    definirTexto(texto2, texto, x, y, z);
}

// Each call makes a new actor but reuses the constructor's mapper, whose input it replaces.
// Without a renderer the actor is still created and kept in `marca`.
void RotuloCorte::criarMarca(vtkRenderer* renderer, vtkPolyData* escala, double x, double y, double z) {
    mapeadorMarca->SetInputData(escala);
    marca = vtkSmartPointer<vtkActor>::New();
    marca->SetMapper(mapeadorMarca);
    marca->SetPosition(x, y, z);
    if (renderer) renderer->AddActor(marca);
}

void RotuloCorte::setVisivel(bool visivel) {
    texto1->SetVisibility(visivel);
    texto2->SetVisibility(visivel);
    // The labels exist from construction, the marks perhaps not yet. Marks created later start
    // visible, even after a call with false.
    if (marca) marca->SetVisibility(visivel);
}
