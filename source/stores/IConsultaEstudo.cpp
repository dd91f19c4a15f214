#include "stores/IConsultaEstudo.h"

IConsultaEstudo::~IConsultaEstudo() = default;
