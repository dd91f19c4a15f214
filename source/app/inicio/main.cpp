#include "app/inicio/InicioPrograma.h"

#include <vtkObject.h>

int main(int argc, char** argv) {
    // VTK's warning windows are off for the program's whole process. Only
    // here: the tests run the same start-up in their own process and must
    // see every unexpected VTK warning.
    vtkObject::GlobalWarningDisplayOff();
    return programaPrincipal(argc, argv);
}
