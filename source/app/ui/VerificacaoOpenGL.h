#pragma once
// The graphics check run at start-up, before any window exists: an OpenGL
// context of the default surface format (the one the VTK views need) must be
// created and made current. Writes "[SPLASH-DETAIL]" diagnostic lines.

#include <QString>

class QSurfaceFormat;

/// True when the default surface format works; otherwise false with the
/// reason in `motivo`.
bool verificarOpenGL(QString& motivo);
/// One probe of `formato` on an invisible window far outside every screen.
bool testarFormatoOpenGL(const QSurfaceFormat& formato, const QString& rotulo);
