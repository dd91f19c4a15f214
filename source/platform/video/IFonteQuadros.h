#pragma once
// Where a screen recording takes its pictures from: a render window read
// back after each of its renders, the main window or the whole screen
// grabbed at the recording's rate, or a test's own numbered pictures.
// Used on the UI thread only.

#include "platform/video/QuadroVideo.h"

#include <QString>

#include <functional>

namespace ozra::video {

class IFonteQuadros {
public:
    virtual ~IFonteQuadros() = default;

    /// The picture the source shows now. False, with the reason in `erro`
    /// (a window that is gone, a screen that could not be grabbed), when it
    /// has none: the recording then ends.
    virtual bool capturar(QuadroVideo& quadro, QString& erro) = 0;

    /// False, with the reason, once the source can give no more pictures (its
    /// window is gone). A recording asks it every 100 ms, so a source that
    /// announces its pictures and stops announcing them still ends it.
    virtual bool disponivel(QString& erro) const {
        (void)erro;
        return true;
    }

    /// A source that knows when a new picture is ready (a render window at
    /// the end of each render) calls `aviso` each time and returns true; the
    /// recording then takes one picture per call. A source that returns
    /// false is grabbed at the recording's rate.
    virtual bool avisarQuadros(std::function<void()> aviso) {
        (void)aviso;
        return false;
    }
};

}  // namespace ozra::video
