#include "app/inicio/InicioPrograma.h"

int main(int argc, char** argv) { return programaPrincipal(argc, argv); }
