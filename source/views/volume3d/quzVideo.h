#pragma once
// The render-window video recorder of a study (owned by the study as
// `video`): a turn of the camera of a render window, or a sweep through the
// panoramic's cross-sections, written as a movie or as numbered pictures
// by the program's recorder (platform/video/CGravadorVideo.h), one frame per
// render, read back from the window.
//
// The file name decides the kind (`formato`), case-sensitively as the old
// program did: a name ending in "mp4" is an H.264 MP4 movie (1), "png"
// numbered PNG pictures "<name>_0001.png" and on (2), "avi" an MPEG-4 AVI
// movie (3); any other name, "MP4" in capitals too, is refused (0).
//
// gravar writes `quadros` frames at `taxa` frames per second (so they last
// quadros / taxa seconds), the camera of the window's first renderer turned
// by 2 degrees between frames (elevation with `eixoVertical`, else
// azimuth), the first frame as the camera stands. The listed 3D filters,
// then the listed analyses, each take an equal share of the frames in list
// order: item i of n is applied through the study's hook before frame
// i × quadros / n. `qualidade` 0..100 is the encoder's quality. The camera
// is put back afterwards. Both lists persist from one recording to the next
// until they are cleared.
//
// gravarCortes writes one frame per 0.25 mm step of the panoramic's
// cross-section page along the arch (the page's first cut from the start
// of the curve to where the page's last cut reaches its end), rendering the
// window at each step; the page is put back afterwards. It needs the
// study's panoramic with its curve and cross-section pane.
//
// Every refusal or failure returns false with one line on the standard
// error output (the two of the old program, "quzVideo::Update: Please set
// render window" and "quzVideo::Update: Please set filename", and
// `ultimoErro` for the others); the partial file is removed and an older
// file of that name stays whole. UI thread only.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class PanControle;
class vtkRenderWindow;
struct CRelatorios;

class quzVideo {
public:
    /// Writer kinds chosen from the file name (`formato`).
    static constexpr int kEscritorNenhum = 0;
    static constexpr int kEscritorMp4 = 1;
    static constexpr int kEscritorPng = 2;
    static constexpr int kEscritorAvi = 3;
    /// The step of gravarCortes along the arch, millimetres.
    static constexpr double kPassoCortes = 0.25;

    /// File name empty, no render window, rate 10, 90 frames, quality 20,
    /// azimuth, both lists empty.
    quzVideo() = default;
    quzVideo(const quzVideo&) = delete;
    quzVideo& operator=(const quzVideo&) = delete;

    /// True while a recording runs.
    bool gravando = false;

    void setArquivo(const QString& nome) { m_arquivo = nome; }
    void setRenderWindow(vtkRenderWindow* janela) { m_janela = janela; }
    /// Frames per second of the video.
    void setTaxa(int taxa) { m_taxa = taxa; }
    void setQuadros(int quadros) { m_quadros = quadros; }
    /// 0 (smallest file) to 100 (best picture).
    void setQualidade(int qualidade) { m_qualidade = qualidade; }
    /// Non-zero: the camera turns up (elevation); 0: about the view-up
    /// (azimuth).
    void setEixoVertical(int eixo) { m_eixoVertical = eixo; }
    const QString& arquivo() const { return m_arquivo; }
    vtkRenderWindow* renderWindow() const { return m_janela; }
    int taxa() const { return m_taxa; }
    int quadros() const { return m_quadros; }
    int qualidade() const { return m_qualidade; }
    int eixoVertical() const { return m_eixoVertical; }
    /// The writer kind of the last run (kEscritor...).
    int formato() const { return m_formato; }
    int escritor() const { return m_formato; }
    /// The frame the last run reached (frames written when it ended well).
    int quadroAtual() const { return m_quadroAtual; }
    /// Why the last run returned false (empty after a good one).
    const QString& ultimoErro() const { return m_erro; }

    /// Appends a 3D filter file to show while recording.
    void adicionarFiltro(const QString& arquivoFiltro) { m_filtros.append(arquivoFiltro); }
    /// Appends an analysis to show while recording (not owned: the caller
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
    /// The study's panoramic controller, null without one (the study sets it).
    std::function<PanControle*()> panoramica;

    /// The camera turn (see above).
    bool gravar();
    /// The sweep through the cross-sections (see above).
    bool gravarCortes();

private:
    /// The two checks of both runs and the kind of the name; false with the
    /// line written.
    bool verificar();
    bool falhar(const QString& motivo);

    QString m_arquivo;
    vtkRenderWindow* m_janela = nullptr;
    int m_taxa = 10;
    int m_quadros = 90;
    int m_eixoVertical = 0;
    int m_qualidade = 20;
    int m_formato = kEscritorNenhum;
    int m_quadroAtual = 0;
    QStringList m_filtros;
    QList<CRelatorios*> m_relatorios;
    QString m_erro;
};
