#pragma once
// The screen, or one window as the screen shows it, as the picture source
// of a screen recording: grabbed from the screen at the recording's rate
// (so OpenGL panes come out as they are shown). A window that is gone, or
// a grab that gives nothing, makes capturar fail with the reason, which
// ends the recording. UI thread only.

#include "platform/video/IFonteQuadros.h"

#include <QPointer>

class QWidget;

class CFonteTela : public ozra::video::IFonteQuadros {
public:
    /// `janela` null: the whole primary screen; else that widget's window.
    explicit CFonteTela(QWidget* janela = nullptr);

    bool capturar(ozra::video::QuadroVideo& quadro, QString& erro) override;
    bool disponivel(QString& erro) const override;

    bool telaToda() const { return m_telaToda; }

private:
    QPointer<QWidget> m_janela;
    bool m_telaToda;
};
