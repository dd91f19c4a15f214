/*
 * Gives each plain member its starting value; the two paths start empty by themselves, and
 * transparency is held in opacity, not in the colour.
 */
#include "app/EstadoCanalMandibular.h"

EstadoCanalMandibular::EstadoCanalMandibular()
    : etapa(0),
      color(255, 77, 77, 255),
      opacity(0.5),
      possuiMascara(false),
      possuiCanal(false),
      alterado(false),
      visible(false),
      canalSalvo(false),
      recortando(false),
      ocupado(false) {}
