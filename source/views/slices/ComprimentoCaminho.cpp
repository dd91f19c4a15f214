/*
 * Measures a polyline by loading it into a temporary path, which is left open, and reading its
 * length.
 */
#include "views/slices/ComprimentoCaminho.h"

#include "views/slices/vtkPath2.h"

#include <vtkNew.h>

double comprimentoCaminho(vtkPolyData* linha) {
    if (!linha) return 0;
    vtkNew<vtkPath2> caminho;
    caminho->setEntrada(linha);
    caminho->atualizar(false);
    caminho->ajustarNormal();
    return caminho->getComprimento();
}
