/*
 * Gives the study base class's virtual destructor its one out-of-line definition.
 */
#include "app/EstudoPublicado.h"

EstudoPublicavel::~EstudoPublicavel() = default;
