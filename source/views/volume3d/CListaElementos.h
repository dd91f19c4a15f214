#pragma once
// The scene element list of a study: its elements in order of creation
// (indexes into it are the element numbers used everywhere), the user's
// selection, the jaw repositioning values and the two angles of the
// treatment plan, and the last curve-point pick.
//
// The list shows, hides and removes elements in the 3D view and in the three
// orthogonal slice views (coronal, sagittal, axial: `renderizadoresCortes`,
// set by the slice views when they are built). Element numbers out of range
// and empty slots are ignored: the operations then return -1, false, null
// or do nothing.
//
// Ownership: the list holds the element pointers but never frees a record
// (a removed element stays alive with pane 9 in `removidos`: phases may
// still refer to it); the list's owner frees both lists with
// liberarRegistros. The VTK objects the list itself puts into an element
// are kept alive by the list.
//
// Every element appended is announced to the main window through
// IEventListener::atorAdicionado when a study is current and the list's
// study has a listener.

#include "stores/CAtor.h"
#include "stores/Reposicao.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vtkSmartPointer.h>

#include <vector>

class CVolumeCTR;
class vtkActor;
class vtkLinearTransform;
class vtkPolyData;
class vtkObjectBase;
class vtkProp;
class vtkProp3D;
class vtkRenderer;

class CListaElementos {
public:
    /// The element list of `estudo`, which owns it (null: a list of no
    /// study, which tells nobody of its elements).
    explicit CListaElementos(CVolumeCTR* estudo = nullptr);
    CListaElementos(const CListaElementos&) = delete;
    CListaElementos& operator=(const CListaElementos&) = delete;

    QList<CAtor*> elementos;
    /// Elements taken out by removerAtores, alive until liberarRegistros.
    QList<CAtor*> removidos;
    /// Frees every record of both lists (for the list's owner).
    void liberarRegistros();
    /// The element added last, or null.
    CAtor* ultimo = nullptr;
    /// The last lerProp found and read its file.
    bool propLida = false;
    /// Raised by the curve style while it turns the selected elements.
    bool girando = false;
    /// Filled by the plan reader; zero when the plan has none.
    Reposicao reposicao;
    /// The plan's upper and lower angle ("Angulo": "superior", "inferior").
    double anguloSuperior = 0;
    double anguloInferior = 0;
    /// Element numbers selected, in order of selection, without repeats.
    QList<int> selecao;
    /// The study that owns the list.
    CVolumeCTR* volume = nullptr;
    int elementoPego = -1;   ///< element of the last curve-point pick; -1 none
    int pontoPego = -1;      ///< control point of that pick; -1 none, -2 the whole curve
    int pontoInsercao = -1;  ///< index before which a new control point goes; -1 none
    /// Renderers of the coronal, sagittal and axial views (null until those
    /// views exist); removal takes the element's props out of them.
    vtkRenderer* renderizadoresCortes[3] = {nullptr, nullptr, nullptr};

    // --- creation -----------------------------------------------------------
    /// Appends a record built elsewhere.
    CAtor* adicionar(CAtor* ator);
    /// A new element holding `ator`. Kind 0 becomes 12 when the name is "mm"
    /// (exactly), 11 otherwise; the name "mm" sets the measured flag.
    CAtor* adicionarAtor(vtkActor* ator, const QString& nome, int lado, int fase, int tipo, bool respeitaAngular);
    /// A new element holding a picture or image prop.
    CAtor* adicionarProp(vtkProp3D* prop, const QString& nome, int lado, int fase = 0);
    /// A new element holding a volume of the study, the 3D view's logo or a
    /// slice view's image slice (in `volume`: never removed).
    CAtor* adicionarVolume(vtkProp* prop, const QString& nome);
    /// A copy of `origem` with another actor, pane and phase; it shares the
    /// source's curve record. A name "mm" sets the measured flag; a curve
    /// element of kind 0 becomes 12 when measured, 11 otherwise.
    CAtor* duplicar(vtkActor* ator, const CAtor* origem, int lado, int fase);

    // --- selection ----------------------------------------------------------
    void selecionar(int i);
    bool selecionado(int i) const;
    void limparSelecao() { selecao.clear(); }
    /// The element at the first selected number, or null.
    CAtor* primeiroSelecionado() const;

    // --- visibility and state -----------------------------------------------
    /// Shows or hides the element's props (and the view props its kind
    /// uses); status 0 shown, 1 hidden.
    void setVisibilidade(CAtor* a, bool visivel);
    void mostrar(int i);
    void ocultar(int i);
    /// The visibility of the first present of volume, actor, prop, else of
    /// the second actor; an element with none is visible when its status is 0.
    bool visivel(int i) const;
    /// Shows a hidden element or hides a shown one; the new status, or -1.
    int alternarVisibilidade(int i);
    /// Hides every visible element of pane `lado`.
    void ocultarLado(int lado);
    void ocultarTubos();
    void mostrarTubos();
    /// Flips the lock; the new value (false for a bad number).
    bool alternarBloqueio(int i);
    /// For a curve element: its main actor takes the colour 0xRRGGBB (the
    /// field `cor` is left as it is).
    void setCorCodigo(int i, int cor);
    /// CAtor::alternarRecorte with the study's current crop box.
    void alternarRecorte(int i);
    /// Moves element i's prop 1 mm off its slice plane (x for pane 2, y for
    /// pane 1, z for pane 3).
    void destacarDoCorte(int i);
    /// Every linked copy takes its element's geometry, position and
    /// orientation.
    void sincronizarCopias();

    // --- removal ------------------------------------------------------------
    /// Takes element i out of the views and the list (volume elements stay);
    /// the selection is emptied, the record is hidden and gets pane 9.
    void removerAtores(int i);

    // --- look-up ------------------------------------------------------------
    /// The first element whose name starts with `texto` or with "Caminho "
    /// + `texto` (case-sensitive); -1 when none.
    int buscarPorPrefixo(const QString& texto) const;
    /// The same among paths (kind 11) and plain curves (kind 3 without tube
    /// and without the measured flag).
    int buscarPorNome(const QString& texto) const;

    /// Element i, or null for a bad number or an empty slot.
    CAtor* elemento(int i) const;

    // --- curve elements (CurvasElementos.cpp) ---------------------------------
    /// A new curve element on the study's current slice view with the
    /// defaults of the study's template element (`atorCanal`) and of the
    /// settings; a tube curve goes into the 3D view. Null without study.
    /// `tipo` above 0 is the new curve's kind from the start (before the
    /// list announces it), in place of the tube or path kind.
    CAtor* adicionarCurva(const QString& nome, bool tubo = false, int tipo = 0);
    /// Both actors of curve element i from its control points.
    void reconstruirCurva(int i);
    /// One actor of a curve element: the spline through the points, offset
    /// off its slice plane, as a line or a tube.
    void construirAtorCurva(CAtor* a, vtkActor* ator, bool segundo);
    /// The curve as a polyline of `n` subdivisions in `saida`; on pane 3 a
    /// `zFixo` >= 0 replaces z; `converter` maps the points into panoramic
    /// scene coordinates first (needs the panoramic controller).
    void amostrarCurva(const CAtor* a, vtkPolyData* saida, int n, double zFixo, bool converter) const;
    void gerarCurva(const CAtor* a, vtkPolyData* saida, int n) const { amostrarCurva(a, saida, n, -1, false); }
    /// The point at arc length `distancia` along the curve; the origin for a
    /// curve without points.
    void pontoNaCurva(const CAtor* a, double distancia, double saida[3]) const;
    /// Length in mm, axial curves measured in their plane; 0 below two points.
    double comprimentoCurva(int i) const;
    /// Area (mm²) of the polygon of the control points; 0 below three.
    double areaCurva(int i) const;
    /// Turns the selected elements' control points about z through the
    /// centre of element i's main actor.
    void girarSelecionados(int i, double graus);
    /// The transform on the control points of every following curve.
    void transformarCurvas(vtkLinearTransform* t);
    /// A fixed-length two-point segment keeps its length after point j
    /// moved: the other point goes along the segment to the Euclidean
    /// length `comprimento`. A segment of no length has no direction and is
    /// left as it is.
    void ajustarComprimento(int i, int j);
    /// The curve-point pick at the world point: `elementoPego`, `pontoPego`
    /// (-2 the centroid) and `pontoInsercao`.
    void pegarPontoCurva(double x, double y, double z, int lado);

    // --- copies and property files (CopiaElementos.cpp) ----------------------
    /// A new list (of no study, announcing nothing) with the header values
    /// and one new element per element, field by field: the VTK slots point
    /// at the same objects, while the name, the marks, the linked-copy list,
    /// the curve and the own crop box are copies of the copy's own. Empty
    /// slots stay empty. The caller frees the list with liberarCopia.
    CListaElementos* copiar() const;
    /// Frees a list made by copiar: every element, its curve and the list.
    static void liberarCopia(CListaElementos* copia);
    /// Writes the property file "<nome>.prop" of element `a`: position,
    /// orientation and scale of its actor (else its prop), three decimals,
    /// then version 4, the matrix count with, for an actor with a user
    /// transform, the 16 values of its whole matrix (else 0), the own crop
    /// switch with its box (x min, y min, z min, x max, y max, z max; zeros
    /// when the switch is off) and the kind. Through a temporary file and a
    /// rename; false, with the reason in `erro`, when it was not written.
    static bool salvarProp(const QString& nome, const CAtor& a, QString* erro = nullptr);
    /// Reads "<nome>.prop" into `a`: with a matrix, the actor's user
    /// transform becomes it (the pose lines are then not applied); else the
    /// actor (or the prop) takes position, orientation and scale. The crop
    /// switch follows the file (off when it has no crop lines), a crop box
    /// and a kind replace the element's. Files of the older versions (three
    /// lines; a version below 3 followed by 16 values; version 3 without
    /// kind) are read too. The file may come from another computer: a
    /// missing file, or a damaged one (over 64 KB, a word that is no finite
    /// number, a matrix count other than 0 or 16, values missing, a position
    /// or translation beyond 10 m, a zero scale, a singular matrix), changes
    /// nothing; a damaged one is logged with its reason. The name is a UTF-8
    /// path. Sets and returns `propLida`.
    bool lerProp(const QString& nome, CAtor* a);

    /// Keeps a VTK object of an element alive as long as the list.
    void guardar(vtkObjectBase* objeto);

private:
    CAtor* anunciar(CAtor* a);
    /// The view props of `a`'s kind that follow its visibility and removal.
    std::vector<vtkProp*> propsDoTipo(const CAtor* a, bool paraVisibilidade) const;

    std::vector<vtkSmartPointer<vtkObjectBase>> m_referencias;
};

/// The mean of the curve's control points; the origin without points.
void centroCurva(const Template& curva, double saida[3]);

/// The property file of every element that has an actor or a prop, carries
/// no curve, is not on the panoramic pane (4), is no implant or box element
/// (kind 10) and is named by the path of an existing file (an imported
/// model). The property files that could not be written.
QStringList salvarPropriedadesElementos(const CListaElementos& lista);
