#pragma once
// The panoramic controller of the open study (CVolumeCTR::panControle): an
// arch curve drawn on the axial view becomes a curved sheet that follows
// the curve and stands through the volume; the sheet is sampled by the
// surface sampler (CAmostradorSuperficie) and shown flattened in the
// panoramic pane (pane 4). It also keeps the cross-section parameters and
// positions along the curve (series, layouts, the joint blocks), the cut
// lines drawn over the panoramic, the window/level, sharpening and slab of
// the panoramic and of the cross-section pane (pane 8), and the tool and
// drawing kind of both panes' interaction styles. Everything runs on the UI
// thread; one controller exists per opened study, made by the study
// (CVolumeCTR::criarPanControle) and handed it: the study outlives it. Its
// destruction takes its renderers out of the panes' windows, which outlive
// it, so nothing of the study stays drawn there.
//
// Coordinates: lengths and positions in millimetres; world coordinates are
// those of the volume image. Distances along the curve ("positions") are
// arc lengths of the 2000-sample path `caminho`. The panoramic scene is the
// plane z = 0 of its renderer: scene x is the height h over the sheet,
// 0..alturaPan, scene y the distance s along the curve, 0..comprimentoPan;
// a world point at height z lies at h = alturaTrabalho + alturaPan/2 - z.
// On screen s runs left to right and h bottom to top.
//
// While the setting "Teste" is "S" the controller also holds three
// auxiliary slice windows (JanelaAuxiliar) on the coronal, sagittal and
// axial panes' windows; they go with the controller.
//
// Missing pieces (no points, path, image, renderer or window) make every
// operation return without effect. A curve of one point shows nothing; two
// or more build the sheet.

#include "views/slices/CodigosFerramenta.h"

#include <QList>
#include <QObject>
#include <QString>

#include <vtkImageProperty.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <memory>
#include <vector>

class CAmostradorSuperficie;
class CFastPanOverlay;
class CImagemInteractorStyle;
class CVolumeCTR;
struct JanelaAuxiliar;
class vtkActor;
class vtkActor2D;
class vtkCallbackCommand;
class vtkContextActor;
class vtkImageData;
class vtkImageSlice;
class vtkLinearTransform;
class vtkMatrix4x4;
class vtkImageSliceMapper;
class vtkPlaneSource;
class vtkPoints;
class vtkPolyData;
class vtkRenderWindow;
class vtkRenderWindowInteractor;
class vtkRenderer;
class vtkPath2;
class vtkPlane;
struct ParametrosImagem2d;
struct RegistroPonto;
struct RotuloCorte;

/// One tile of the cross-section mosaic, in the mosaic scene (millimetres,
/// origin at the mosaic's lower-left corner).
struct CorteMosaico {
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    double x0 = 0, y0 = 0;  ///< the tile's origin (xMin, yMin)
    double posicao = 0;     ///< distance along the curve; world z in layout 1
    /// Reslice axes of the cut: column 0 the tile's x, column 1 its y, the
    /// last column the world position of the tile's origin.
    vtkSmartPointer<vtkMatrix4x4> matriz;
    bool direto = false;  ///< false: the tile shows the reslice mirrored left to right
    bool valido = true;
};

/// A point element crossing a tile, or one vertex of a canal's section.
struct CirculoCorte {
    double x = 0, y = 0, z = 0;  ///< mosaic scene
    double diametro = 0;
    int cor = 0;  ///< 0xRRGGBB
};

/// The outline of a canal cut by a tile's plane.
struct PoligonoCorte {
    QList<CirculoCorte> vertices;
    int cor = 0;
};

/// A canal or other scene element shown on the panoramic.
struct CanalPan {
    vtkSmartPointer<vtkPolyData> linhaCentral;   ///< centre line (or its one point), volume frame
    vtkSmartPointer<vtkPolyData> superficie;     ///< surface (or the centre line), volume frame
    vtkSmartPointer<vtkPolyData> projecao;       ///< centre line as (h, s, -0.25)
    vtkSmartPointer<vtkPolyData> projecaoBruta;  ///< (signed lateral distance, depth, position)
    vtkSmartPointer<vtkActor> ator;              ///< over projecao in the panoramic renderer, hidden
    double diametro = 0;
    int cor = 0;  ///< 0xRRGGBB
    bool canalMandibular = false;
};

/// Where one main slice view's plane crosses the panoramic sheet, drawn
/// over the panoramic: kind 1 coronal, 2 sagittal, 3 axial.
struct MarcadorCorte {
    int tipo = 0;
    vtkSmartPointer<vtkPlane> plano;      ///< a copy of the view's slice plane
    vtkSmartPointer<vtkPolyData> linhas;  ///< in the panoramic scene (h, s, -0.3)
    vtkSmartPointer<vtkActor> ator;       ///< over `linhas` in the panoramic renderer
};

class PanControle {
public:
    /// A controller of `estudo` (may be null: then nothing that needs the
    /// study's views or drawings happens).
    explicit PanControle(CVolumeCTR* estudo = nullptr);
    ~PanControle();
    PanControle(const PanControle&) = delete;
    PanControle& operator=(const PanControle&) = delete;

    /// The display settings of the panoramic image and of the
    /// cross-section images. The 2D filter panel writes them and asks for a
    /// render (renderizarPan), which hands the panoramic's window and level
    /// to the sampler; `propriedade` is the mirror the panel reads.
    struct Exibicao {
        int nitidez = 1;  ///< sharpening amount
        double raio = 1.0;
        double janela = 5000;
        double nivel = 1500;
        vtkSmartPointer<vtkImageProperty> propriedade = vtkSmartPointer<vtkImageProperty>::New();
    };

    // --- members, in their declared order ----------------------------------
    double alturaCorte = 40;       ///< vertical extent of one cross-section
    double posicaoAtual = 0;       ///< the current cut (the yellow middle line)
    double alturaTrabalho = 0;     ///< world z of the middle of the sheet
    double deslocamentoFaixa = 0;  ///< lower edge of the band (0: alturaPan/2 - alturaCorte/2)
    double inicioSerie1 = -1, inicioSerie2 = -1;
    double deslocamentoAxial = 0;                 ///< shift of the horizontal cut stack of layout 1
    Exibicao pan;                                 ///< window/level (propriedadePan) of the panoramic
    Exibicao cortes;                              ///< window/level (propriedadeCortes) of the cross-sections
    vtkSmartPointer<vtkPath2> caminho;            ///< the 2000-sample arch path
    vtkSmartPointer<vtkPath2> caminhoSecundario;  ///< the path of section types 1 to 3
    vtkSmartPointer<vtkPoints> pontos;            ///< the curve points (world)
    vtkSmartPointer<CAmostradorSuperficie> mapeadorPan;
    vtkSmartPointer<vtkImageSliceMapper> exibidorPan;  ///< draws the sampler's image
    /// The panoramic image in the pane: window/level then run at display,
    /// never as a new sampling.
    vtkSmartPointer<vtkImageSlice> atorPan;
    vtkSmartPointer<vtkPlaneSource> planoPan;  ///< the flat rectangle of the scene
    vtkSmartPointer<vtkPolyData> superficie;   ///< the sheet handed to the sampler
    QList<RotuloCorte*> rotulos;               ///< owned
    bool geometriaAlterada = true;
    vtkSmartPointer<vtkImageData> imagem;
    int volumeMulti = 0;
    vtkSmartPointer<vtkRenderer> rendererPan;
    vtkWeakPointer<vtkRenderWindow> janelaRenderPan;  ///< pane 4; not owned: it may go first
    vtkSmartPointer<vtkRenderWindowInteractor> interactorPan;
    vtkSmartPointer<CImagemInteractorStyle> estiloPan;
    vtkSmartPointer<vtkRenderer> rendererCortes;
    vtkWeakPointer<vtkRenderWindow> janelaRenderCortes;  ///< pane 8; not owned: it may go first
    vtkSmartPointer<CImagemInteractorStyle> estiloCortes;
    vtkSmartPointer<vtkRenderWindowInteractor> interactorCortes;
    vtkSmartPointer<vtkContextActor> atorContextoPan, atorContextoCortes, atorContextoAxial;
    vtkSmartPointer<CFastPanOverlay> sobreposicaoPan, sobreposicaoCortes, sobreposicaoAxial;
    vtkWeakPointer<vtkRenderer> rendererAxial;  ///< the study's axial view's; not owned
    vtkSmartPointer<vtkActor> atorLinhasCorte;
    vtkSmartPointer<vtkPolyData> escalaCorte;
    vtkSmartPointer<vtkPolyData> reguaVertical, reguaHorizontal;
    vtkSmartPointer<vtkActor2D> atorReguaVertical, atorReguaHorizontal;
    /// Rebuilds the rulers when a panoramic frame starts, so that the
    /// retained actors show this frame's geometry (the overlay paints after
    /// them).
    vtkSmartPointer<vtkCallbackCommand> observadorReguas;
    vtkSmartPointer<vtkPolyData> linhasCorte;
    double alturaPan = 50;
    double comprimentoPan = 0;
    double inicioAtm1 = -1, inicioAtm2 = -1;
    bool atmIniciado = false;
    int linhas = 1, colunas = 4, multiplicador = 1, series = 1;
    double ultimoPonto[3] = {0, 0, 0}, ultimaLateral[3] = {0, 0, 0};
    double larguraCorte = 30;
    double espessuraCorte = 0.25;
    double espessuraPan = 12;
    double distanciaCortes = 1.0;
    int layout = 0;     ///< 0 across the curve, 1 horizontal stack, 2 two series
    int tipoSecao = 0;  ///< 0 perpendicular; 1 axial, 2 coronal, 3 sagittal along caminhoSecundario
    bool alterado = false;
    bool posicaoDefinida = false;
    int ferramenta = kFerramentaNavegar;
    int tipoDesenho = 0;
    const QList<RegistroPonto*>* fontePontos = nullptr;  ///< not owned
    vtkSmartPointer<vtkCallbackCommand> observadorTamanho;
    vtkSmartPointer<vtkImageProperty>& propriedadePan = pan.propriedade;
    vtkSmartPointer<vtkImageProperty>& propriedadeCortes = cortes.propriedade;
    // The cross-section page (`cortes` above is the pane's display setting,
    // so the tile list is `cortesMosaico`).
    QList<CorteMosaico> cortesMosaico;
    QList<QList<CirculoCorte>> circulos;    ///< per tile
    QList<QList<PoligonoCorte>> poligonos;  ///< per tile
    QList<CanalPan> canais;
    vtkSmartPointer<vtkImageSliceMapper> mapeadorCortes;
    vtkSmartPointer<vtkImageSlice> fatiaCortes;
    vtkSmartPointer<vtkImageData> mosaico;  ///< the last page built

    // --- set-up -------------------------------------------------------------
    void setImagem(vtkImageData* im);
    /// Stores pane 4's window and observes its resizes.
    void setJanelaRenderPan(vtkRenderWindow* janela);
    void setJanelaRenderCortes(vtkRenderWindow* janela);

    // --- auxiliary slice windows ----------------------------------------------
    /// A new auxiliary window of type `tipo` (1 coronal, 2 sagittal, 3
    /// axial) on `janela`, showing the study's current image; the first of
    /// type 3 carries the axial position marks when no axial view does.
    void criarJanelaAuxiliar(vtkRenderWindow* janela, int tipo);
    /// Each of the first three windows shows the planes of the other two;
    /// nothing with fewer windows.
    void ligarJanelasAuxiliares();
    /// Every window's filter chain (median kernel, unsharp amount, radius).
    void aplicarParametrosAuxiliares(double mediana, double nitidez, double raio);
    /// Window `tipo` - 1 turns to `plano`; another type changes nothing.
    void aplicarAuxiliar(int tipo, vtkPlane* plano);
    /// A copy of the list (the controller owns the windows).
    QList<JanelaAuxiliar*> janelasAuxiliares() const;

    // --- curve --------------------------------------------------------------
    void novaCurva();
    /// Remembers `lista` (when given) and rebuilds the points from it at the
    /// sheet's lower edge (alturaTrabalho - alturaPan/2).
    void pontosCurva(const QList<RegistroPonto*>* lista);
    void adicionarPonto(double x, double y, double z, bool montar);
    void adicionarPonto(const RegistroPonto* ponto, bool montar);
    /// The 2000-sample path through the points.
    void gerarSpline();
    /// Moves the curve to working height z; answers the previous height.
    double setAlturaCurva(double z);
    void moverAlturaCurva(double dz);
    /// Builds caminhoSecundario from the records and centres the series.
    void setPontosCurva(const QList<RegistroPonto*>& lista);
    double comprimentoCurva() const;

    // --- geometry and series parameters --------------------------------------
    double setAlturaPan(double altura);
    void setTamanhoCortes(double largura, double altura);
    void setGradeCortes(int l, int c);
    void setMultiplicador(int m);
    void setNumeroSeries(int n);
    void setDistanciaCortes(double d) { distanciaCortes = d; }
    void setEspessuraCortes(double e) { espessuraCorte = e; }
    void setLayoutCortes(int v);
    void centralizarCortes(int tipo);
    void setPosicaoInicial(double p) { inicioSerie1 = p; }
    void setPosicaoInicialPercentual(double p);
    void avancarPagina(int n);
    /// Where the cross-section pages stand: the first positions of both
    /// series, the horizontal stack's shift and the page multiplier. A page
    /// walk keeps it and gives it back (restaurarPaginas) when done.
    struct EstadoPaginas {
        double inicioSerie1 = -1, inicioSerie2 = -1, deslocamentoAxial = 0;
        int multiplicador = 1;
    };
    EstadoPaginas estadoPaginas() const { return {inicioSerie1, inicioSerie2, deslocamentoAxial, multiplicador}; }
    void restaurarPaginas(const EstadoPaginas& e);
    void moverSerie1(double mm);
    void moverSerie1Cortes(double n);
    void moverSerie2(double mm);
    void moverSerie2Cortes(double n);
    void setVolumeMulti(int slot);
    /// Samples multi-scale level `nivel` (0 to 10; 0 the current image),
    /// making the level's volume on first use.
    void setNivelMultiEscala(int nivel);

    // --- display ------------------------------------------------------------
    void setJanelaNivelPan(double janela, double nivel);
    void setJanelaNivelCortes(double janela, double nivel);
    void setNitidezPan(int raio, double quantidade);
    void setNitidezCortes(int raio, double quantidade);
    void aplicarJanelaPan(const ParametrosImagem2d* p);
    void aplicarJanelaCortes(const ParametrosImagem2d* p);
    void setEspessuraPan(double e);
    /// 1 maximum intensity, 2 average; other values change nothing.
    void setModoProjecao(int modo);
    double getJanelaPan() const { return pan.janela; }
    double getNivelPan() const { return pan.nivel; }
    double getJanelaCortes() const { return cortes.janela; }
    double getNivelCortes() const { return cortes.nivel; }
    int raioNitidezPan() const { return static_cast<int>(pan.raio); }
    double quantidadeNitidezPan() const { return pan.nitidez; }
    bool nitidezPanAtiva() const { return pan.raio > 1 && pan.nitidez > 1; }
    int raioNitidezCortes() const { return static_cast<int>(cortes.raio); }
    double quantidadeNitidezCortes() const { return cortes.nitidez; }
    bool nitidezCortesAtiva() const { return cortes.raio > 1 && cortes.nitidez > 1; }
    vtkRenderer* getRendererPan() const;
    vtkRenderer* getRendererCortes() const;
    int getNumeroSeries() const { return series; }
    int getTipoDesenho() const { return tipoDesenho; }
    /// `imagem`, else the study's current image.
    vtkImageData* imagemFonte() const;
    /// The image's z spacing in layout 1, else its x spacing (absolute; 1
    /// when <= 1e-6 or without an image).
    double espacamentoImagem() const;
    void setVisivel(bool visivel);
    void setFerramenta(int f);
    void setTipoDesenho(int tipo);
    void limparSelecaoEstilos();

    // --- building -------------------------------------------------------------
    /// Sheet, sampler, canal projections and cross-sections of the curve.
    void montarCortes(bool enquadrar);
    void desenharLinhasCorte(bool atual);
    void gerarSuperficie(double altura);
    void criarMapeadorPan();
    void ajustarCameraPan();
    void atualizarFonte();
    void aplicarFerramentaEstilos();
    void criarSobreposicoes();
    /// Tick marks from `de` to `ate` mm across a tile of width `largura`.
    void gerarEscalaCorte(int de, int ate, double largura);
    /// The two ruler actors of the panoramic.
    void criarReguas();
    /// Moves both ruler actors to the sheet's lower-left display corner.
    void posicionarReguas();

    // --- captures -----------------------------------------------------------------
    /// Writes the panoramic pane at physical size (`escala` pixels at 96 dpi
    /// per millimetre's worth): the whole sheet to `arquivo`, or in the
    /// joint layout the two joint blocks, 42 mm wide each, to `arquivo`
    /// less its last four characters (when longer) plus "_L.jpg" and
    /// "_R.jpg". The cut lines are drawn without band and current cut for
    /// the capture and again with them afterwards. The files written.
    QStringList capturarPan(const QString& arquivo, int escala);
    /// Writes the cross-section page at physical size. False when nothing
    /// was written.
    bool capturarCortes(const QString& arquivo, int escala);
    /// The names capturarPan writes the joint blocks to.
    static QStringList nomesCapturaAtm(const QString& arquivo);

    // --- joint layout ---------------------------------------------------------
    bool modoAtm() const;
    void posicionarBlocosAtm();
    bool alcaAtmNoPonto(double h, double s, int* alca);
    double moverBlocoAtm(int alca, double ds);

    // --- canals and elements on the panoramic ----------------------------------
    /// Removes the canal actors and empties the entries and section marks.
    void limpar();
    /// Appends an entry (nothing for a line without points); the surface
    /// defaults to the line, both are passed through `t` when given.
    void adicionarCanal(vtkPolyData* linha, double diametro, int cor, bool canalMandibular, vtkPolyData* superficie,
                        vtkLinearTransform* t);
    /// Rebuilds the projections of the canal entries onto the panoramic.
    void projetarCanais();
    void transformarCanais(vtkLinearTransform* t);
    void moverCanais(double dx, double dy, double dz);
    /// Hides the panoramic, both rulers and every canal actor.
    void ocultarPan();
    /// A world point in panoramic scene coordinates (h, s, signed lateral
    /// distance - 10); NaN components without a path.
    void mundoParaPan(const double mundo[3], double pan[3]);
    /// The nearest curve position: (signed lateral distance, depth below the
    /// image's top, position); (0, 0, 0) on a path without samples.
    void projecaoBruta(const double mundo[3], double bruta[3]);
    /// The points projected (usarFaixa: mundoParaPan, else the raw
    /// projection), flattened to z -0.25 with achatar; null for fewer than
    /// two points or without path or image.
    vtkSmartPointer<vtkPolyData> projetarNaPan(vtkPolyData* dados, bool achatar, bool usarFaixa, bool copiarCelulas);
    /// The lower edge of the band, set to the sheet's middle when unset.
    double faixa();

    // --- cross-section page -------------------------------------------------------
    /// Asks for a rebuild of the cross-section page. Requests made while a
    /// rebuild runs (or before the queued one ran) merge: only the latest
    /// state is built, once. The entry point of curve drags.
    void solicitarCortes(bool enquadrar);
    bool pontoNoMosaico(double x, double y, double out[3]) const;
    bool corteNoPonto(double x, double y, double* posicao, double* x0, double* y0) const;
    bool infoCorte(int i, double* x0, double* y0, double* posicao) const;
    int numeroCortes() const { return static_cast<int>(cortesMosaico.size()); }
    void calcularSecoesCanais();
    void ajustarCameraCortes();
    bool construindoCortes = false;  ///< atualizarCurvaPan is running
    int pedidoCortes = 0;            ///< 0 none; 1 pending; 2 pending with framing
    bool pedidoAgendado = false;
    int paginasConstruidas = 0;                ///< pages built so far (a rebuild that found no mosaic not counted)
    std::unique_ptr<QObject> contextoPedidos;  ///< cancels a queued rebuild with the controller

    // --- other models -----------------------------------------------------------
    /// Reads an STL file (a UTF-8 path) after checking its size and counts
    /// and shows its surface in every auxiliary window; false with `erro`
    /// set for a missing or damaged file.
    bool adicionarModeloArquivo(const QString& caminhoArquivo, QString* erro = nullptr);
    /// The surfaces read by adicionarModeloArquivo.
    QList<vtkSmartPointer<vtkActor>> modelos;

    // --- what the image style's tools read (EstiloImagemFerramentas.cpp) -------
    /// The pane option "Reposicionar posição": a series drag is undone on release.
    bool reposicionarCortes = false;
    /// The absolute spacing the series drag moves by (espacamentoImagem).
    double espacamentoCortes() const { return espacamentoImagem(); }
    /// While the joint layout is active (modoAtm).
    bool protocoloAtm() const { return modoAtm(); }
    /// Drags joint block `alca` (3 or 4) and redraws what follows it.
    void moverAlcaAtm(int alca, double ds);
    /// Hides the curve overlays (the axial marks and the cut lines).
    void ocultarCurva();
    /// The next point marked on the cuts starts an element of its own (both
    /// styles forget the element they were marking).
    void novaMarcacao();

    // --- cut markers of the main slice views (MarcadoresCorte.cpp) -------------
    QList<MarcadorCorte> marcadores;
    /// A copy of the marker list.
    QList<MarcadorCorte> marcadoresCorte() const { return marcadores; }
    /// Gives the marker of view kind `tipo` (1 to 3) a copy of `plano`
    /// (made on first use); other kinds and a null plane change nothing.
    void setPlanoMarcador(int tipo, vtkPlane* plano);
    /// Rebuilds every marker's lines from its plane and the sheet: the
    /// points of the sheet (along the curve, over the panoramic's height)
    /// where the plane passes; an empty line where it does not cross it.
    void atualizarMarcadores();

    /// The study this controller belongs to.
    CVolumeCTR* estudo() const { return m_estudo; }
    void setEstudo(CVolumeCTR* estudo) { m_estudo = estudo; }

private:
    CVolumeCTR* m_estudo = nullptr;
    std::vector<std::unique_ptr<JanelaAuxiliar>> m_auxiliares;  ///< janelasAuxiliares
    void construirCaminho(vtkSmartPointer<vtkPath2>& destino, vtkPoints* origem);
    void centralizarSeries(vtkPath2* base);
    void resetarAtm();
};

/// Renders the panoramic window, the cross-section window and, when the
/// axial marks exist, the axial view's window; nothing for a null
/// controller. The panoramic's window and level go to the sampler first.
void renderizarPan(PanControle* controle);

/// Rebuilds what the cut positions show (the cut lines; the current cut
/// starts at the middle of the curve) and renders.
void atualizarCurvaPan(PanControle* controle, bool enquadrar);
/// The same page and cut lines, rendered only with `renderizar`.
void montarPaginaCortes(PanControle* controle, bool enquadrar, bool renderizar);

/// The reslice axes of a largura x altura cut at `posicao` along `caminho`
/// (tipo 0 across the curve, centred on the sheet's middle height; 1
/// axial, 2 coronal, 3 sagittal); null without path, size or point.
vtkSmartPointer<vtkMatrix4x4> matrizCorte(vtkPath2* caminho, double posicao, double largura, double altura,
                                          double alturaPan, int tipo);
/// One cut resliced at `espacamento` mm, a mean slab of `espessura` mm.
vtkSmartPointer<vtkImageData> gerarImagemCorte(vtkImageData* imagem, vtkPath2* caminho, double posicao, double largura,
                                               double altura, double espacamento, double espessura, double alturaPan,
                                               int tipo);
/// The tiles of `posicoes` copied into one image (layouts 0 and 2); the
/// tiles whose bit in `diretos` is clear are mirrored.
vtkSmartPointer<vtkImageData> montarMosaico(vtkImageData* imagem, vtkPath2* caminho, const QList<double>& posicoes,
                                            double largura, double altura, int linhas, int colunas, int series,
                                            double espacamento, double espessura, const QList<bool>& diretos,
                                            double alturaPan, int tipo, bool inverterSeries);
