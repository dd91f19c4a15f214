#include "app/SaidaVtkLog.h"
#include "mainwindow/inicio/InicioPrograma.h"

int main(int argc, char** argv) {
    // VTK's errors and warnings go to the program log. Only here: the tests
    // run the same start-up in their own process with their own output
    // window, on which an unexpected VTK warning fails the test.
    instalarSaidaVtkLog();
    return programaPrincipal(argc, argv);
}
