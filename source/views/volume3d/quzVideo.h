#pragma once
// The render-window video recorder of a study: the camera of a render window
// turns in 2-degree steps, one frame a step, and the frames are written as
// a movie or as numbered PNG pictures. So far the movie is Ogg Theora
// whatever the name's extension says (the H.264 MP4 encoder, the filter
// and analysis lists shown during the turn and the cross-section sweep come
// with the camera videos); a name ending in ".png" gives "<name>_0001.png"
// and on. UI thread only.

#include <QString>

class vtkRenderWindow;

class quzVideo {
public:
    bool gravando = false;
    QString arquivo;

    void setArquivo(const QString& nome) { arquivo = nome; }
    void setRenderWindow(vtkRenderWindow* janela) { m_janela = janela; }
    /// Frames per second.
    void setValor(int valor) { m_valor = valor; }
    /// 0 to 100; the movie's quality steps follow it.
    void setQualidade(int qualidade) { m_qualidade = qualidade; }
    /// 0 the camera turns about the view-up (azimuth), else it turns up
    /// (elevation).
    void setEixoVertical(int eixo) { m_eixoVertical = eixo; }
    void setQuadros(int quadros) { m_quadros = quadros; }
    int valor() const { return m_valor; }
    int qualidade() const { return m_qualidade; }
    int eixoVertical() const { return m_eixoVertical; }
    int quadros() const { return m_quadros; }

    /// Records: false without a render window or a file name (with the
    /// line "quzVideo::Update: Please set render window" or "... Please set
    /// filename" on the standard error output), or when nothing could be
    /// written (the partial file is removed; an older file of that name
    /// stays until the new one is whole). The camera is put back afterwards.
    bool gravar();

private:
    vtkRenderWindow* m_janela = nullptr;
    int m_valor = 10;
    int m_qualidade = 20;
    int m_eixoVertical = 0;
    int m_quadros = 90;
};
