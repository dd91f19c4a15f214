#pragma once
// The 2D drawings of the open study (lines, measurements, arrows, texts,
// reference stamps, point marks, pins, curves) on every slice view, and the
// one place where they are created, hit-tested, edited, deleted and undone.
// The slice-view set makes one editor per study; every view tells its own
// drawings apart by pane number (`lado`) and slice position (`corte`).
//
// Stored points are world millimetres; hit tests run in display pixels of
// the view's renderer (origin bottom left, y up). Pixel tolerances scale by
// the zoom factor k = 100 / parallel scale of the active camera (1 without
// a camera).
//
// A drawing lies on a view when its pane equals the view's and its slice
// position is within +/-0.1 of the view's (inclusive); it is visible when
// its group (`grupoVisivel`: empty, "0" or the visible phase index) and its
// phase (`Fase`: 0, the current phase, or the separate-by-phase switch off)
// allow it. The painter applies the same rules. UI thread only.

#include <QJsonArray>
#include <QList>
#include <QString>

struct CDesenho;
class CVolumeCTR;
class vtkRenderer;

struct PontoTela {
    double x = 0, y = 0;
};

/// World to display points of one renderer for the duration of one paint or
/// hit test. With a parallel projection (the slice views) the mapping is
/// affine and is taken once from VTK's own conversion of four points; with
/// a perspective camera every point goes through VTK.
class ConversorTela {
public:
    explicit ConversorTela(vtkRenderer* renderer);
    PontoTela operator()(double x, double y, double z) const;

private:
    vtkRenderer* m_renderer;
    bool m_afim = false;
    double m_m[2][4] = {};
};

class CEditorDesenhos {
public:
    /// An editor of the drawings of `estudo` (null: a bare editor, as the
    /// tests and the record readers use).
    explicit CEditorDesenhos(CVolumeCTR* estudo = nullptr);
    ~CEditorDesenhos();
    CEditorDesenhos(const CEditorDesenhos&) = delete;
    CEditorDesenhos& operator=(const CEditorDesenhos&) = delete;

    using Instantaneo = QList<CDesenho*>;
    static constexpr int kMaxDesfazer = 30;

    // --- fields, in their declared order -----------------------------------
    /// In creation order, owned; later entries are painted over earlier ones.
    QList<CDesenho*> desenhos;
    CDesenho* desenhoAtual = nullptr;
    /// 0 whole drawing, 1 first point, 2 second point, 3 label.
    int parteSelecionada = 0;
    /// Pointer minus label anchor (display pixels) when a label was hit.
    double deslocamentoRotulo[2] = {0, 0};
    int cor = 0;
    int indiceCor = 0;
    /// The kind the text tool makes instead of text (9 a reference stamp).
    int tipoPendente = 0;
    QString tagPendente;
    float tamanhoFonteTexto = 11;
    /// The line width new text drawings (and reference stamps) take.
    int espessuraTexto = 1;
    bool negritoTexto = false, italicoTexto = false, sombraTexto = true;
    int corTexto = 0;
    QString fonteTexto = QStringLiteral("Arial");
    int espessuraSeta = 5;
    int corSeta = 0;
    float tamanhoFonteSeta = 11;
    bool negritoSeta = false, italicoSeta = false, sombraSeta = true;
    QString fonteSeta = QStringLiteral("Arial");
    CVolumeCTR* volume = nullptr;
    QList<Instantaneo> pilhaDesfazer;
    QList<Instantaneo> pilhaRefazer;
    /// The text the next text drawing takes (the slice-view set's pending
    /// text).
    QString textoPendente;
    /// The visible phase index of the slice-view set.
    int indiceFaseVisivel = 0;
    /// The study's separate-by-phase switch: on when the study is made, as
    /// the dynamic report form's "Somente deste grupo" box starts checked.
    bool separarPorFase = true;

    // --- creation -----------------------------------------------------------
    /// 1 -> 3, 4 -> 12, 5 -> 4, 6 -> 15, 8 -> 2, 14 -> 5, 15 -> 7 (or the
    /// pending kind), 16 -> 17; any other tool 0.
    int tipoPorFerramenta(int ferramenta) const;
    /// A new drawing of `tipo` becomes the current one; the study is marked
    /// changed.
    void iniciarDesenho(int tipo);
    void setPosicaoInicial(double x, double y, double z, int tipo, int lado, double corte);
    void setPosicaoFinal(double x, double y, double z);
    void setTextoNumero(unsigned n);

    // --- hit test and editing -----------------------------------------------
    /// Null `renderer`: the one of the set's current view. `filtroTipo` < 0
    /// accepts every kind.
    bool selecionarDesenho(double x, double y, double z, int lado, double corte, vtkRenderer* renderer, int filtroTipo);
    void moverTextoMedida(double x, double y, double z, vtkRenderer* renderer);
    void selecionarProximo(int lado);
    void excluirDesenhoSelecionado(int lado);
    void excluirNaVistaAtual();
    /// Takes back the drawing `iniciarDesenho` has just begun (the current
    /// one): it leaves the list and its undo snapshot is dropped, as if the
    /// press had not been. False, nothing changed, when there is no current
    /// drawing or it is not the last one of the list.
    bool descartarDesenhoNovo();
    void limparDesenhos();
    /// Removes the measurements (kind 3) and lines (kind 2) of the current
    /// phase; the other drawings stay. The study is marked changed when one
    /// went.
    void limparMedidas();
    bool haDesenhoNoCorte(int lado, int indiceFase) const;

    // --- undo -----------------------------------------------------------------
    void guardarDesfazer();
    bool desfazer();
    bool refazer();

    // --- styles -----------------------------------------------------------------
    void setEstiloSeta(int espessura, int corRgb, float tamanho, bool negrito, bool italico, bool sombra,
                       const QString& fonte);
    void setEstiloTexto(float tamanho, bool negrito, bool italico, bool sombra, int corRgb, const QString& fonte);

    QJsonArray paraJson() const;

    // --- visibility (shared with the painter) -----------------------------------
    static bool estaNoCorte(const CDesenho& d, int lado, double corte);
    bool grupoVisivel(const CDesenho& d) const;
    bool faseVisivel(const CDesenho& d) const;
    /// The current phase's id; -1 without one.
    int idFaseAtual() const;

    /// The display point of a world point in `renderer`.
    static PontoTela paraTela(vtkRenderer* renderer, double x, double y, double z);
    /// 100 / parallel scale of the active camera; 1 without one.
    static double fatorZoom(vtkRenderer* renderer);

private:
    vtkRenderer* rendererAtual() const;
    void marcarAlterado();
    static void apagar(Instantaneo& lista);
    Instantaneo copiarTodos() const;
    /// The current list goes to `destino`, the last snapshot of `origem`
    /// becomes the list; false when `origem` is empty.
    bool restaurar(QList<Instantaneo>& origem, QList<Instantaneo>& destino);
};

/// A deep copy (null gives null).
CDesenho* copiarDesenho(const CDesenho* d);
/// The font family normaliser: known families by name, else Courier New,
/// Times New Roman or Arial.
QString normalizarFonte(const QString& fonte);
/// A measurement's value text: the distance, or with `anguloPermitido` and
/// a "°" suffix the angle at the second point; "," as decimal mark under
/// "pt-BR".
QString textoMedida(const CDesenho& d, bool anguloPermitido);
/// The default anchor of the value text, beyond the first point on the
/// line's extension.
PontoTela posicaoTextoMedida(PontoTela a, PontoTela b, double tamanho, double escala, int lado);
/// The font size a measurement's value is drawn at: its profile's size times
/// the zoom factor, but never so small that its capitals are under 9 pixels
/// high at 96 dpi (more on a denser screen). The profiles' size of 6 would
/// otherwise give labels 3 to 4 pixels high at the usual zoom.
double tamanhoRotuloMedida(double tamanho, double escala);
/// The third point counts as set when not all three of its coordinates are 0.
bool terceiroPontoDefinido(const CDesenho& d);
/// The measurement font size setting when > 0, else 11.
double tamanhoFonteMedidaPadrao();
