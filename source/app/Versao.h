#pragma once
// The program's version, the one the build names, for every label and
// request that shows or sends it: never empty, whichever application object
// (the viewer's, the report program's, a test's) runs the code.

#include <QString>

/// The application's version when one is set, else the build's.
QString versaoPrograma();
