#pragma once
// The render-window video recorder of a study (owned by the study as
// `video`): the camera of a render window turns in 2-degree steps, one
// frame a step, and the frames are written as a movie or as numbered PNG
// pictures ("<name>_0001.png" and on). So far the movie is Ogg Theora
// whatever the name's extension says; the H.264 MP4 encoder comes with the
// camera videos. Before the frames it loads the listed 3D filter files and
// applies the listed analyses, in the order they were added, through two
// hooks the study fills (a test fills them with its own); both lists
// persist from one recording to the next until they are cleared. UI
// thread only.

#include <QList>
#include <QString>

#include <functional>

class vtkRenderWindow;
struct CRelatorios;

class quzVideo {
public:
    /// Writer kinds chosen from the file name: none, a movie (a name ending
    /// in "mp4") or numbered pictures (a name ending in "png").
    static constexpr int kEscritorNenhum = 0;
    static constexpr int kEscritorMp4 = 1;
    static constexpr int kEscritorPng = 2;

    /// File name empty, no render window, first setting 10, quality 20,
    /// vertical-axis flag 0, 90 frames, both lists empty.
    quzVideo() = default;
    quzVideo(const quzVideo&) = delete;
    quzVideo& operator=(const quzVideo&) = delete;

    bool gravando = false;

    void setArquivo(const QString& nome) { m_arquivo = nome; }
    void setRenderWindow(vtkRenderWindow* janela) { m_janela = janela; }
    /// The first setting (frames per second of the movie).
    void setValor(int valor) { m_valor = valor; }
    void setQualidade(int qualidade) { m_qualidade = qualidade; }
    /// Non-zero: the camera turns up (elevation); 0: about the view-up
    /// (azimuth).
    void setEixoVertical(int eixo) { m_eixoVertical = eixo; }
    void setQuadros(int quadros) { m_quadros = quadros; }
    const QString& arquivo() const { return m_arquivo; }
    vtkRenderWindow* renderWindow() const { return m_janela; }
    int valor() const { return m_valor; }
    int qualidade() const { return m_qualidade; }
    int eixoVertical() const { return m_eixoVertical; }
    int quadros() const { return m_quadros; }
    /// The writer kind the file name asks for (kEscritor...); the last
    /// gravar decides it.
    int escritor() const { return m_escritor; }

    /// Appends a 3D filter file to load while recording.
    void adicionarFiltro(const QString& arquivoFiltro) { m_filtros.append(arquivoFiltro); }
    /// Appends an analysis to apply while recording (not owned: the caller
    /// keeps it alive until limparRelatorios).
    void adicionarRelatorio(CRelatorios* relatorio) { m_relatorios.append(relatorio); }
    void limparFiltros() { m_filtros.clear(); }
    void limparRelatorios() { m_relatorios.clear(); }
    const QStringList& filtros() const { return m_filtros; }
    const QList<CRelatorios*>& relatorios() const { return m_relatorios; }

    /// Loads a listed filter file into the study (the study sets it).
    std::function<void(const QString&)> carregarFiltro;
    /// Applies a listed analysis (the study sets it).
    std::function<void(CRelatorios*)> aplicarRelatorio;

    /// False without a render window or a file name, with the line
    /// "quzVideo::Update: Please set render window" or "quzVideo::Update:
    /// Please set filename" on the standard error output. Otherwise loads
    /// each listed filter and applies each listed analysis, in order, then
    /// records; false when nothing could be written (the partial file is
    /// removed; an older file of that name stays until the new one is
    /// whole). The camera is put back afterwards.
    bool gravar();

private:
    QString m_arquivo;
    vtkRenderWindow* m_janela = nullptr;
    int m_valor = 10;
    int m_qualidade = 20;
    int m_eixoVertical = 0;
    int m_quadros = 90;
    int m_escritor = kEscritorNenhum;
    QStringList m_filtros;
    QList<CRelatorios*> m_relatorios;
};
