#pragma once
// The first picture of a video file (the gallery's thumbnail of a camera
// video or a screen recording), decoded with Debian's libavformat and
// libavcodec and scaled to fit in a box.

#include "platform/video/QuadroVideo.h"

#include <QString>

namespace ozra::video {

/// The first frame of `arquivo` as RGB, scaled (keeping its shape) to fit
/// in larguraMax × alturaMax. False with the reason for a file that is not
/// a video libav can read, or has no frame; `quadro` is then left as it was.
bool lerPrimeiroQuadro(const QString& arquivo, int larguraMax, int alturaMax, QuadroVideo& quadro,
                       QString* erro = nullptr);

}  // namespace ozra::video
