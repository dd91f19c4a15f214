#pragma once
// An angulation position of the study (an oblique protocol), the element of
// CVolumeCTR::posicoes; the first is the natural head position. The record
// is the oblique curve entry of the treatment plan, which stores it field
// by field.

#include "stores/CListaCortes.h"

using CurvaObq = CListaCortes;
