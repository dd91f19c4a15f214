#include "views/slices/PanControle.h"

#include <vtkRenderWindow.h>

void renderizarPan(PanControle* controle) {
    if (!controle) return;
    if (controle->janelaPan) controle->janelaPan->Render();
    if (controle->janelaCortes) controle->janelaCortes->Render();
}
