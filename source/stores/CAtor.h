#pragma once
// One scene element of a study: an imported mesh (model, implant, guide,
// canal), a picture laid into a view, a volume, the logo, a slice view's
// image, a box element or a curve drawn on the slice views.
//
// A plain record (no base class, no virtual operations). This header holds
// the record and its JSON form only; the element list that creates, shows
// and removes elements, and the VTK objects themselves, belong to the 3D
// view. The VTK slots are plain pointers here: whoever fills them keeps the
// objects alive (the element list holds the references).
//
// Panes (`lado`, app/Lados.h): 0 3D view, 1 coronal, 2 sagittal, 3 axial,
// 4 panoramic, 101/102/103/203 extra views; 9 marks an element removed from
// the list. Kinds (`tipo`, TiposAtor.h): 0 generic, 3 curve, 4 canal curve,
// 10 box element or implant, 11 path, 12 measured curve, 13 tube curve,
// 14 segmentation mesh, 15 mesh with section props, 16 placed object, 17
// mesh with contour props.

#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class vtkActor;
class vtkImageData;
class vtkProp;
class vtkProp3D;
class vtkTubeFilter;
class vtkPolyData;
class vtkTransform;
class vtkTransformPolyDataFilter;
struct Template;
struct CCrop;

struct CAtor {
    static constexpr int PROPS_VISTA = 75;

    vtkActor* ator = nullptr;   ///< main actor of a mesh or curve element
    vtkProp3D* prop = nullptr;  ///< the element's prop when it is not an actor
    vtkProp* volume = nullptr;  ///< prop of a volume, the logo or a slice image
    vtkActor* ator2 = nullptr;  ///< curve as drawn in the extra view 203
    vtkTubeFilter* tubo = nullptr;
    /// Control points of a curve element; a duplicate shares its origin's,
    /// and the last element holding them frees them.
    std::shared_ptr<Template> curva;
    std::int32_t status = 0;  ///< 0 shown, 1 hidden
    QString nome;             ///< element name; the file path for imported files
    std::int32_t lado = 0;
    std::int32_t fase = 0;   ///< number of the phase that owns the element
    bool bloqueado = false;  ///< curve points cannot be picked
    double posicao[3] = {0, 0, 0};
    double escala[3] = {1, 1, 1};
    double orientacao[3] = {0, 0, 0};  ///< degrees about x, y, z
    double opacidade = 1.0;
    std::int32_t cor = 0;  ///< 0xRRGGBB
    double espessura = 1.0;
    double tamanhoLegenda = 0;  ///< legend font size; 0 or less = default
    double comprimento = 0;     ///< fixed length of a two-point segment; 0 = free
    double volumeCubico = 0;    ///< mm³
    double corteParasag = 0;
    bool contorno = false;
    std::int32_t tipo = 0;
    bool respeitaAngular = true;    ///< the curve follows the volume angulation
    QList<vtkProp3D*> copias;       ///< linked copies, one per slice view
    bool recortado = false;         ///< the element carries its own crop box
    bool medida = false;            ///< measured curve (shows its measurement)
    CCrop* caixaRecorte = nullptr;  ///< owned; see recortado
    QString regiao;                 ///< odontogram region
    QString rotuloCanal;            ///< label of a canal in the canal lists
    QList<double> marcas;           ///< selected curve parameters / distance marks (mm)
    std::int32_t marca = 0;         ///< marker of a template curve (1 when inserted from a template)
    /// The model file path as stored in the plan (implants: normally
    /// "implantes/<name>", relative to the study folder; box elements).
    QString arquivoModelo;
    QString nomeModelo;  ///< the model file's absolute path (implants)
    double matriz[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  ///< placement, row by row
    double centroLocal[3] = {0, 0, 0};
    double limites[6] = {0, 0, 0, 0, 0, 0};  ///< x min, x max, y min, y max, z min, z max
    vtkPolyData* malha = nullptr;
    vtkPolyData* malhaOriginal = nullptr;
    /// Label image of a placed object (kind 16): voxel value 1 inside the
    /// object, world millimetres; shown resliced on the slice views.
    vtkImageData* rotulo = nullptr;
    vtkTransform* transformacao2 = nullptr;
    vtkTransform* transformacao = nullptr;
    vtkTransformPolyDataFilter* filtroTransformacao = nullptr;
    vtkProp* propsVista[PROPS_VISTA] = {};

    /// A blank element: kind, pane, status and phase 0, opacity and
    /// thickness 1, respeitaAngular set, empty name and lists, unit scale,
    /// identity matrix, no curve.
    CAtor() = default;
    ~CAtor();
    CAtor& operator=(const CAtor&) = delete;

    /// Slot of view-prop triple k (1..20; one prop for each of the coronal,
    /// sagittal and axial views) and of single k (1..15) in `propsVista`:
    /// triples 1-9, singles 1-6, triples 10-12, singles 7-10, triples 13-14,
    /// singles 11-12, triples 15-17, singles 13-15, triples 18-20.
    static constexpr int slotTriplo(int k) {
        return k <= 9    ? (k - 1) * 3
               : k <= 12 ? 33 + (k - 10) * 3
               : k <= 14 ? 46 + (k - 13) * 3
               : k <= 17 ? 54 + (k - 15) * 3
                         : 66 + (k - 18) * 3;
    }
    static constexpr int slotSimples(int k) {
        return k <= 6 ? 27 + (k - 1) : k <= 10 ? 42 + (k - 7) : k <= 12 ? 52 + (k - 11) : 63 + (k - 13);
    }

    /// Switches the element's own crop box: when set, clears the flag (the
    /// box stays); otherwise sets it and gives the element a new box with
    /// the six bounds of `caixaAtual` (the study's current crop box).
    void alternarRecorte(const CCrop& caixaAtual);

    /// Appends a control point to the curve; nothing (false) without a
    /// curve, or for a fixed-length segment that has its two points.
    bool adicionarPonto(std::int32_t id, double x, double y, double z);

    /// The stored fields as JSON: "status", "nome", "lado", "fase",
    /// "bloqueado", "posicao0".."2", "escala0".."2", "orientacao0".."2",
    /// "opacidade", "cor", "espessura", "comprimento", "volumeCubico",
    /// "corteParasag", "contorno", "tipo", "respeitaAngular", "recortado",
    /// "regiao" and "crop" (the crop box, or an empty object).
    QJsonObject paraJson() const;

    /// A new element with every field of this one, owned by the caller: the
    /// VTK slots, the meshes, the linked copies and the curve pointer are
    /// shared (the element list keeps them), the crop box is the copy's own.
    /// The one place where an element's fields are copied: the compiler's
    /// member-wise copy takes every field, so a field added to the record
    /// cannot be left behind.
    CAtor* copiar() const;

private:
    CAtor(const CAtor&) = default;
};
