#pragma once
// A render window as the picture source of a video: the picture of its
// last render, read back from OpenGL (RGBA, bottom row first, at the
// window's size in pixels).
//
// As the source of a screen recording it announces a picture at the end of
// every render of the window (its EndEvent), so a recording holds one frame
// per render; made not to announce, it is read at the recording's rate (a
// slice pane filmed while the 3D view turns renders only now and then). It holds the window weakly: a window destroyed
// meanwhile makes capturar and disponivel fail with "a janela gravada foi fechada" / "the recorded window was closed",
// which ends the recording. UI thread only.

#include "platform/video/IFonteQuadros.h"

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

class vtkCallbackCommand;
class vtkRenderWindow;

class CFonteJanelaRender : public ozra::video::IFonteQuadros {
public:
    explicit CFonteJanelaRender(vtkRenderWindow* janela, bool anunciar = true);
    ~CFonteJanelaRender() override;
    CFonteJanelaRender(const CFonteJanelaRender&) = delete;
    CFonteJanelaRender& operator=(const CFonteJanelaRender&) = delete;

    /// The picture of the window's last render into `quadro` (its buffer
    /// reused when it has the size). False with the reason for a null window
    /// or one of no size.
    static bool lerJanela(vtkRenderWindow* janela, ozra::video::QuadroVideo& quadro, QString& erro);

    bool capturar(ozra::video::QuadroVideo& quadro, QString& erro) override;
    bool disponivel(QString& erro) const override;
    bool avisarQuadros(std::function<void()> aviso) override;

private:
    vtkWeakPointer<vtkRenderWindow> m_janela;
    vtkSmartPointer<vtkCallbackCommand> m_observador;
    unsigned long m_tag = 0;
    std::function<void()> m_aviso;
    bool m_anunciar = true;
};
