#pragma once
// The drawing painter: paints the drawings of a CEditorDesenhos on the 2D
// context of one view (lines, measurements with end ticks and value text,
// arrows with heads and placed labels, texts, reference stamps, point
// marks, pins, selection handles). It only reads the drawings; the value
// text and its default place come from the editor's functions, which the
// hit test uses too, so that what is tested is what is painted.
//
// Positions are display pixels of the view (origin bottom left, y up).
// Stamp pictures are decoded once per path and kept for the run. UI thread,
// inside VTK's render pass.

#include <QString>

class CEditorDesenhos;
struct CDesenho;
struct PerfilDisplay;
struct PontoTela;
class vtkContext2D;
class vtkImageData;
class vtkRenderer;

struct RotuloSeta {
    bool posicionado = false;
    double inicio[3] = {0, 0, 0};  ///< start of the arrow line
    double centro[2] = {0, 0};     ///< label centre
};

/// Paints the drawings of `editor` that lie on (lado, corte). Every point
/// is offset by (dx, dy, dz); `escala` is the zoom factor (or the capture
/// magnification); `referencia[1]`, truncated, is the height that mirrors
/// the cross-section pane's pins onto the panoramic.
void desenharDesenhos(CEditorDesenhos* editor, vtkContext2D* contexto, double dx, double dy, double dz, double corte,
                      int lado, double escala, vtkRenderer* renderer, const PerfilDisplay* perfil,
                      const double* referencia);

RotuloSeta posicionarRotuloSeta(vtkContext2D* contexto, PontoTela a, PontoTela b, const QString& texto,
                                double tamanhoFonte, double multiplicador);
/// A line P -> Q with its head at Q; nothing for non-finite or too short.
void desenharSeta(vtkContext2D* contexto, PontoTela p, PontoTela q, double r, double g, double b, double espessura);
void desenharPino(vtkContext2D* contexto, const CDesenho& d, double escala, PontoTela a, PontoTela b);
/// The picture at `caminho` as 8-bit RGBA, bottom-up rows; null when it
/// cannot be read (a failed path is not tried again).
vtkImageData* imagemCacheada(const QString& caminho);
/// 1 Courier, 2 Times, 0 Arial.
int familiaFonteVtk(const QString& fonte);
/// Whether the segment meets the rectangle grown by `margem`.
bool segmentoCruzaRetangulo(double x1, double y1, double x2, double y2, double rx1, double ry1, double rx2, double ry2,
                            double margem);
/// The stamp picture of a drawing's tag: the stamp folder + tag + ".png",
/// only when the trimmed tag makes one safe file name inside that folder;
/// empty otherwise.
QString caminhoCarimboDesenho(const QString& pastaCarimbo, const QString& tag);
/// A text that the text renderer shows as it stands (no math markup).
QString textoSimples(QString texto);
