#pragma once
// The 2D overlay of one slice view, painted at every render of the view in
// its context actor: the study captions (patient, referral, acquisition
// data) for 15 seconds after the study shows, the slice number, the
// information line (density, zoom, angle), the orientation letter, the
// element volumes, the border of the main view, the crop box and the
// drawing editor's drawings.
//
// The overlay keeps almost no state: each paint reads the study, its
// display profile, the slice-view set and the settings afresh, so a
// re-render is enough after any change. Display points are pixels of the
// view (origin bottom left, y up). "modoAnonimo" hides every patient text.
// The caption time runs on the slice views' monotonic clock
// (CCorte2d::agoraMs). UI thread only, inside the view's render.
//
// View kinds (`lado`): 1 coronal, 2 sagittal, 3 axial, 8 cross-sections,
// 9 the secondary view, 500 picture, 0 the 3D view.

#include <vtkContextItem.h>

#include <QString>

#include <memory>

class CCorte2d;
class CVolumeCTR;
class ITradutor;
struct Ponto3d;

class CQUZDesenhos : public vtkContextItem {
public:
    static CQUZDesenhos* New();
    vtkTypeMacro(CQUZDesenhos, vtkContextItem);

    /// The view whose overlay this is (not owned).
    CCorte2d* corte = nullptr;

    // --- members ---------------------------------------------------------------
    QString letraOrientacao;
    double extremosLinhaA[4] = {0, 0, 0, 0};
    double extremosLinhaB[4] = {0, 0, 0, 0};
    double alcas[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    /// While nonzero nothing is painted (held by a key combination).
    unsigned char ocultar = 0;
    double corPropria[3] = {1, 1, 1};
    double corLinhaA[3] = {1, 1, 1};
    double corLinhaB[3] = {1, 1, 1};
    std::unique_ptr<ITradutor> tradutorInicio;
    std::unique_ptr<ITradutor> tradutorFim;
    double extensaoH = 0, extensaoV = 0;
    int extremidadeSelecionada = 0;
    /// The study of the view that made the overlay (set by the view).
    CVolumeCTR* volume = nullptr;
    QString textoKv, textoMa, textoEspessura, textoLinhasColunas, textoFabricante, textoModelo;

    /// Stores the kind and sets colours, translators, extents and the
    /// orientation letter by it.
    void setLado(int lado);
    int lado() const { return m_lado; }

    /// The study captions show again for 15 seconds; renders the view.
    void reexibirLegendas();
    /// Whether the study captions show at the monotonic time `agora` (ms).
    bool legendasVisiveis(double agora) const;

    /// The display rectangle of the crop: the bounds of `limitesRecorte`
    /// when the study gives a crop plane for this view, else the slice-view
    /// set's crop box corners; false without study, set or renderer.
    bool retanguloRecorte(double canto0[3], double canto1[3]) const;
    /// The smallest and largest display x and y of the four `cantosRecorte`
    /// corners (z 0); false when there are no such corners.
    bool limitesRecorte(double minimo[3], double maximo[3]) const;

    // --- reference lines --------------------------------------------------------
    /// World points of the reference lines: on line A (the view's horizontal
    /// axis when unrotated), the crossing, and on line B (vertical axis).
    double pontoHorizontal[3] = {0, 0, 0};
    double pontoCruzamento[3] = {0, 0, 0};
    double pontoVertical[3] = {0, 0, 0};
    /// The three points back to the unrotated layout around the set's slice
    /// crossing, 0.85 of half the volume's extent away (whole mm).
    void atualizarLinhasReferencia();
    /// The points re-derived from the current, possibly rotated, planes.
    void atualizarAngulo();

    // --- marked records (the study's point list; current index in the set) --
    /// Appends a record of this overlay's view kind and makes it current.
    void novoRegistro();
    /// A marked record of `tipo` at the world point: appended and made
    /// current, filed under the current phase unless a landmark (6), given
    /// the pending point definition; the definition sequence advances and
    /// the listener is told PontoSelecionado(0, sequence). Nothing without a
    /// study or point list.
    void adicionarPonto(double x, double y, double z, int tipo);
    /// The current record's end chosen by the last search moves to the
    /// point: the first end on the view's two in-plane axes only (the slice
    /// coordinate stays), otherwise the second end, which also sets the kind.
    void definirExtremidade(double x, double y, double z, int tipo);
    void definirPontoAtual(double x, double y, double z);
    /// The end of a record at the world point (0 none, 1 first, 2 second);
    /// `tipoVista` 1..3 the view kind whose normal axis is not compared in
    /// the world-space search.
    int selecionarExtremidade(double x, double y, double z, int tipoVista);
    int indicePontoPorId(int id);
    void removerUltimoItem();

    /// The density information line at the slice crossing; empty for other
    /// scalar types and outside the image.
    QString linhaDensidade() const;

    bool Paint(vtkContext2D* contexto) override;

    CQUZDesenhos(const CQUZDesenhos&) = delete;
    CQUZDesenhos& operator=(const CQUZDesenhos&) = delete;

protected:
    CQUZDesenhos();
    ~CQUZDesenhos() override;

private:
    int m_lado = 0;
    /// Monotonic time of the first paint since construction or since
    /// reexibirLegendas; negative until then.
    double m_inicioExibicao = -1;
    /// The paint-time sharpening of the view's rendered pixels, unless a
    /// drag, the newer sharpening mode or a visible second image rules it out.
    void nitidezNaPintura(const struct PerfilDisplay& perfil) const;
    void pintarRegistros(vtkContext2D* c);
    void desenharRegistro(const struct RegistroPonto& r, vtkContext2D* c, bool atual);
    void pintarLinhasReferencia(vtkContext2D* c, double gap, bool miniatura, bool capturando);
    void pintarLegendas(vtkContext2D* c, double esq, double baixo, double dir, double topo, double e);
    /// The rulers along the bottom and left of the frame.
    void pintarReguas(vtkContext2D* c, double esq, double baixo, double hei, double e);
    /// Captions of measured curves, element marks, canal dots, endodontic
    /// marks and the control points of the curve being edited.
    void pintarMarcasElementos(vtkContext2D* c, double w, double wid, double hei, bool capturando, int ferramenta,
                               bool principal);
};

/// Places one reference point (`ponto`) of the view of kind `lado` on the
/// line where the view's plane (origin `o`, unit normal `n`) meets `outra`'s
/// plane, on the side it was; `papel` 1 line A, 3 line B.
/// The display points of the four corners of the study's crop rectangle
/// in the overlay's view (its in-plane axes and extents about the crop
/// box's centre), in the order (-,-), (+,-), (+,+), (-,+), and of the centre
/// when asked; false without view, renderer, study, crop box or a crop
/// plane for the view's kind.
bool cantosRecorte(const CQUZDesenhos& overlay, double cantos[4][3], double centro[3] = nullptr);

void posicionarAlca(double ponto[3], CCorte2d* outra, int lado, int papel, CVolumeCTR* volume, const double o[3],
                    const double n[3]);
/// Distance from the display point (x, y) along (dx, dy) to the first edge
/// of a window of `largura` x `altura`; 0 when none.
double distanciaAteBorda(double x, double y, double dx, double dy, double largura, double altura);

/// Sign factors of the two barbs of a marked arrow from display point p1 to
/// p2.
void sinaisFarpasSeta(const double p1[2], const double p2[2], double& s1, double& s2);
/// Orientation (degrees) of a classic measurement's length text for the
/// display line p1-p2, kept readable (never upside down).
double anguloTextoRegistro(const double p1[2], const double p2[2]);

struct CAtor;
/// The setting "FonteCurvaMedida" when above 0, else 6.
int fonteCurvaMedida();
/// The setting "FonteEndo" when above 0, else 6.
int fonteEndo();
/// The element's caption was moved: any coordinate of its position is
/// nonzero (NaN included); false for null.
bool temDeslocamentoLegenda(const CAtor* a);
/// A measured curve's caption: "12.5mm", or the area "%0mm2" without
/// trailing zeros ("100mm2").
QString textoMedidaCurva(double valor, bool area);
/// Hides (nonzero) the main view's border and the handle dots of every
/// overlay, around window captures.
void setOcultarAlcasOverlay(int ocultar);
int ocultarAlcasOverlay();
/// The slice number text: one decimal, ".0" as a space, "," as the mark
/// (12 -> "12 ", 12.5 -> "12,5").
QString textoNumeroCorte(double posicao);
