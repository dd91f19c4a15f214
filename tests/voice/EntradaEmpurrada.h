#pragma once
// The live-dictation tests' waits and pushed capture live with the test
// support, which the window tests share.
#include "support/CapturaEmpurrada.h"
