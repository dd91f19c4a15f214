// The cross-section page of the panoramic: the cut positions along the
// curve, one CPU reslice per cut copied into a single mosaic image shown by
// one image slice, the tile list that maps mosaic points back to the volume,
// the tile labels and the sections of canals and point elements per tile.
#include "app/Traducao.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CImagemInteractorStyle.h"
#include "views/slices/PanControle.h"
#include "views/slices/RotuloCorte.h"
#include "views/slices/vtkPath2.h"
#include "volume/CVolumeCTR.h"

#include "app/CConfiguracaoGlobal.h"

#include <QCoreApplication>
#include <QTimer>

#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkCutter.h>
#include <vtkGenericRenderWindowInteractor.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageReslice.h>
#include <vtkImageSlice.h>
#include <vtkImageSliceMapper.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkStripper.h>
#include <vtkTextActor3D.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The same step is written as a factor of 4 in the slab count of mosaicoHorizontal, so the two
// change together.
constexpr double kPixel = 0.25;  // mm per mosaic pixel
// Two pixels of 0.25 mm make the 0.5 mm that construirPagina adds to its tile pitch; if they
// differ, the tile list no longer lies over the picture.
constexpr int kVao = 2;          // pixels between neighbouring tiles

// Rounds up to whole pixels, at least one. The small subtraction keeps rounding noise from adding
// a pixel: 20 mm gives 80 even if the division lands a hair above it, while 20.1 mm gives 81.
int larguraTile(double largura) {
    return std::max(1, static_cast<int>(std::ceil(largura / kPixel - 1e-9)));
}

/// The reslice of `imagem` along `eixos` into tw x th pixels of 0.25 mm,
/// a mean slab of `fatias` slices one output spacing apart.
vtkSmartPointer<vtkImageData> reslicar(vtkImageData* imagem, vtkMatrix4x4* eixos, int tw, int th, double e,
                                       int fatias) {
    vtkNew<vtkImageReslice> r;
    r->SetInputData(imagem);
    r->SetResliceAxes(eixos);
    r->SetOutputDimensionality(2);
    r->SetInterpolationModeToLinear();
    r->SetOutputSpacing(e, e, e);
    // With the output origin at zero, the translation of the axes matrix is the world position of
    // the tile's first pixel, which is why the matrices here place a corner and not a centre.
    r->SetOutputOrigin(0, 0, 0);
    r->SetOutputExtent(0, tw - 1, 0, th - 1, 0, 0);
    if (fatias > 1) {
        r->SetSlabModeToMean();
        r->SetSlabNumberOfSlices(fatias);
    }
    r->Update();
    auto saida = vtkSmartPointer<vtkImageData>::New();
    // The shallow copy keeps the pixels alive after the local filter is gone, without duplicating
    // them.
    saida->ShallowCopy(r->GetOutput());
    if (saida->GetNumberOfPoints() == 0) return nullptr;
    return saida;
}

// Takes the scalar type and component count of the source image, which copiarTile requires before
// it moves raw bytes.
vtkSmartPointer<vtkImageData> mosaicoVazio(vtkImageData* imagem, int w, int h) {
    auto m = vtkSmartPointer<vtkImageData>::New();
    m->SetDimensions(w, h, 1);
    m->SetSpacing(kPixel, kPixel, kPixel);
    m->SetOrigin(0, 0, 0);
    const int tipo = imagem ? imagem->GetScalarType() : VTK_UNSIGNED_CHAR;
    const int comps = imagem ? imagem->GetNumberOfScalarComponents() : 1;
    m->AllocateScalars(tipo, comps);
    // AllocateScalars does not clear the memory, and the gaps and the skipped cuts are never
    // written later, so they show what is set here.
    std::memset(m->GetScalarPointer(), 0, static_cast<size_t>(w) * h * comps * m->GetScalarSize());
    return m;
}

/// Copies `tile` into the mosaic with its lower-left pixel at (px, py);
/// mirrored left to right unless `direto`. Nothing when it would leave the
/// mosaic.
void copiarTile(vtkImageData* mosaico, vtkImageData* tile, int px, int py, int tw, int th, bool direto) {
    if (!tile) return;
    int dm[3], dt[3];
    mosaico->GetDimensions(dm);
    tile->GetDimensions(dt);
    if (tile->GetScalarType() != mosaico->GetScalarType() ||
        tile->GetNumberOfScalarComponents() != mosaico->GetNumberOfScalarComponents())
        return;
    // A tile larger than its place is cut to it, and a smaller one leaves the rest of the place at
    // zero.
    const int linhas = std::min(dt[1], th), cols = std::min(dt[0], tw);
    if (px < 0 || py < 0 || px + cols > dm[0] || py + linhas > dm[1]) return;
    const size_t pix = static_cast<size_t>(mosaico->GetScalarSize()) * mosaico->GetNumberOfScalarComponents();
    auto* destino = static_cast<unsigned char*>(mosaico->GetScalarPointer());
    const auto* origem = static_cast<const unsigned char*>(tile->GetScalarPointer());
    for (int y = 0; y < linhas; ++y) {
        // Rows are stepped by each image's own full width, since the tile's may differ from the
        // number of columns copied.
        unsigned char* d = destino + (static_cast<size_t>(py + y) * dm[0] + px) * pix;
        const unsigned char* o = origem + static_cast<size_t>(y) * dt[0] * pix;
        if (direto) {
            std::memcpy(d, o, cols * pix);
        } else if (pix == 2) {
            // 16-bit grey, the usual volume: a typed reversed copy.
            auto* d16 = reinterpret_cast<std::uint16_t*>(d);
            const auto* o16 = reinterpret_cast<const std::uint16_t*>(o);
            std::reverse_copy(o16, o16 + cols, d16);
        } else {
            // Whole pixels change places while the bytes within each keep their order, so
            // components are not swapped.
            for (int x = 0; x < cols; ++x) std::memcpy(d + x * pix, o + (cols - 1 - x) * pix, pix);
        }
    }
}

/// The local point of a tile (x across, y up, mm) at the mosaic point.
void mapearVertice(const CorteMosaico& t, double largura, double x, double y, CirculoCorte* c) {
    // The mirroring must match that of copiarTile, or sections would land on the wrong side of the
    // tile. For a width of 20 and a tile at 20.5, x = 3 becomes 23.5 when direct and 37.5 when
    // mirrored.
    c->x = (t.direto ? x : largura - x) + t.x0;
    c->y = y + t.y0;
    c->z = 0;
}

}  // namespace

// --- one cut --------------------------------------------------------------------------

vtkSmartPointer<vtkMatrix4x4> matrizCorte(vtkPath2* caminho, double posicao, double largura, double altura,
                                          double alturaPan, int tipo) {
    // Written as negated comparisons so that a NaN size is refused as well.
    if (!caminho || !(largura > 0) || !(altura > 0) || caminho->getComprimento() <= 0) return nullptr;
    // This moves the shared path to the cut, and the frame and the point read below depend on it.
    // Callers find the path's parameter changed afterwards.
    caminho->setParametro(posicao);
    auto m = vtkSmartPointer<vtkMatrix4x4>::New();
    if (tipo == 0) {
        // The path's frame has a unit tangent as its third axis, so a slab
        // of n output slices spans n x the spacing whatever the curve's
        // length.
        m->DeepCopy(caminho->matrizCorte(largura, altura));
        // Lifts the frame along world z by half the panoramic's height.
        m->SetElement(2, 3, m->GetElement(2, 3) + alturaPan / 2);
        return m;
    }
    // World directions of the tile's across and up axes for kinds 1 to 3: +x and +y, then -x and
    // -z, then -y and -z. These cuts keep their orientation wherever they sit on the path; the
    // path gives them only their centre.
    static const double colunas[3][2][3] = {{{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {0, 0, -1}}};
    if (tipo < 1 || tipo > 3) return nullptr;
    const double* c0 = colunas[tipo - 1][0];
    const double* c1 = colunas[tipo - 1][1];
    double c2[3];
    // The normal follows from the other two, which keeps the frame right-handed: +z, -y and +x for
    // kinds 1, 2 and 3.
    vtkMath::Cross(c0, c1, c2);
    const double* p = caminho->getPonto();
    if (!p) return nullptr;
    for (int i = 0; i < 3; ++i) {
        m->SetElement(i, 0, c0[i]);
        m->SetElement(i, 1, c1[i]);
        m->SetElement(i, 2, c2[i]);
        // Steps back half a tile along both axes so that the path's point falls in the middle.
        // Kind 1 with a 20 x 30 cut at (50, 60, 10) starts at (40, 45, 10).
        m->SetElement(i, 3, p[i] - largura / 2 * c0[i] - altura / 2 * c1[i]);
    }
    return m;
}

// One cut as an image, or null when an input or the matrix is missing. Row and column 0 are at the
// matrix's origin, and the image is not mirrored here; copiarTile does that.
vtkSmartPointer<vtkImageData> gerarImagemCorte(vtkImageData* imagem, vtkPath2* caminho, double posicao, double largura,
                                               double altura, double espacamento, double espessura, double alturaPan,
                                               int tipo) {
    if (!imagem || !caminho || !(espacamento > 0)) return nullptr;
    vtkSmartPointer<vtkMatrix4x4> m = matrizCorte(caminho, posicao, largura, altura, alturaPan, tipo);
    if (!m) return nullptr;
    const int tw = std::max(1, static_cast<int>(std::ceil(largura / espacamento - 1e-9)));
    const int th = std::max(1, static_cast<int>(std::ceil(altura / espacamento - 1e-9)));
    // The thickness becomes a count of slices one pixel spacing apart: 1 mm at 0.25 gives 4. Zero
    // or a negative thickness gives a single plane.
    const int fatias = espessura > 0 ? std::max(1, static_cast<int>(std::ceil(espessura / espacamento - 1e-9))) : 1;
    return reslicar(imagem, m, tw, th, espacamento, fatias);
}

// Lays the cuts out row by row from the top left, one block of linhas x colunas per series, with
// the blocks side by side. Places are sized with kPixel, so construirPagina passes that same value
// as the spacing to make each cut fill its place. Null is returned for unusable input.
vtkSmartPointer<vtkImageData> montarMosaico(vtkImageData* imagem, vtkPath2* caminho, const QList<double>& posicoes,
                                            double largura, double altura, int linhas, int colunas, int series,
                                            double espacamento, double espessura, const QList<bool>& diretos,
                                            double alturaPan, int tipo, bool inverterSeries) {
    if (!imagem || !caminho || !(largura > 0) || !(altura > 0) || !(espacamento > 0)) return nullptr;
    if (linhas <= 0 || colunas <= 0 || posicoes.isEmpty()) return nullptr;
    const int s = std::max(1, series);
    const int tw = larguraTile(largura), th = larguraTile(altura);
    // Gaps lie between tiles and not at the outer border: two columns of 80 pixels in one series
    // make 162.
    const int w = (colunas * s - 1) * kVao + colunas * s * tw;
    const int h = (linhas - 1) * kVao + linhas * th;
    auto mosaico = mosaicoVazio(imagem, w, h);
    const int n = linhas * colunas;
    const double comprimento = caminho->getComprimento();
    // Positions beyond the page are ignored, and a short list leaves the last places black.
    const int total = std::min(n * s, static_cast<int>(posicoes.size()));
    for (int i = 0; i < total; ++i) {
        const double p = posicoes[i];
        // A cut beyond either end of the curve has no place on it: black.
        if (p < 0 || p > comprimento) continue;
        auto tile = gerarImagemCorte(imagem, caminho, p, largura, altura, espacamento, espessura, alturaPan, tipo);
        // The index splits into a place k within the block and the block b. With 2 rows, 3 columns
        // and 2 series, i = 7 gives k = 1 and b = 1: row 0, column 4, or column 1 when the blocks
        // are reversed.
        const int k = i % n, b = i / n;
        const int coluna = k % colunas + colunas * (inverterSeries ? s - b - 1 : b);
        const int linha = k / colunas;
        // Image rows count upwards while the page reads downwards, so row 0 goes to the top. A cut
        // without an entry in diretos is mirrored.
        copiarTile(mosaico, tile, coluna * (tw + kVao), (linhas - linha - 1) * (th + kVao), tw, th,
                   i < diretos.size() && diretos[i]);
    }
    return mosaico->GetNumberOfPoints() > 0 ? mosaico : nullptr;
}

// --- the page ---------------------------------------------------------------------------

namespace {

// Runs once, on the first page that finds a render window, and builds what later pages reuse.
// construirPagina takes a non-null rendererCortes as the sign that this is done, and the mapper
// and slice are then used without further checks.
void criarPainelCortes(PanControle* c) {
    c->rendererCortes = vtkSmartPointer<vtkRenderer>::New();
    c->janelaRenderCortes->AddRenderer(c->rendererCortes);
    c->interactorCortes = c->janelaRenderCortes->GetInteractor();
    if (!c->interactorCortes) {
        // A generic one: an X interactor would open a connection of its own.
        c->interactorCortes = vtkSmartPointer<vtkGenericRenderWindowInteractor>::New();
        c->interactorCortes->SetRenderWindow(c->janelaRenderCortes);
    }
    c->estiloCortes = vtkSmartPointer<CImagemInteractorStyle>::New();
    c->estiloCortes->configurar(CImagemInteractorStyle::kModoCurva, c->rendererCortes, c);
    c->interactorCortes->SetInteractorStyle(c->estiloCortes);
    c->criarSobreposicoes();
    c->aplicarFerramentaEstilos();
    vtkCamera* cam = c->rendererCortes->GetActiveCamera();
    // Looks straight at the mosaic's plane with x to the right and y up, so that display and tile
    // coordinates run the same way.
    cam->SetPosition(0, 0, 1);
    cam->SetFocalPoint(0, 0, 0);
    cam->SetViewUp(0, 1, 0);
    cam->ParallelProjectionOn();
    c->mapeadorCortes = vtkSmartPointer<vtkImageSliceMapper>::New();
    c->mapeadorCortes->SetOrientationToZ();
    c->fatiaCortes = vtkSmartPointer<vtkImageSlice>::New();
    c->fatiaCortes->SetMapper(c->mapeadorCortes);
    c->cortes.propriedade->SetColorWindow(c->cortes.janela);
    c->cortes.propriedade->SetColorLevel(c->cortes.nivel);
    c->cortes.propriedade->SetInterpolationTypeToLinear();
    c->fatiaCortes->SetProperty(c->cortes.propriedade);
    // Hidden until a page succeeds, since the mapper has no image yet.
    c->fatiaCortes->SetVisibility(false);
    c->rendererCortes->AddViewProp(c->fatiaCortes);
}

/// The world x, y of the lower-left corner of the horizontal cuts: the
/// sagittal and coronal slice positions (else the image's centre) less half
/// the cut, or the crop box's lower corner.
void origemHorizontal(PanControle* c, double* x, double* y) {
    CVolumeCTR* e = c->estudo();
    double cx = 0, cy = 0;
    if (vtkImageData* im = c->imagemFonte()) {
        double b[6];
        im->GetBounds(b);
        cx = (b[0] + b[1]) / 2;
        cy = (b[2] + b[3]) / 2;
    }
    // Each slice position replaces its own coordinate only, so one missing view leaves the image's
    // centre for that axis.
    if (e && e->cortes && e->cortes->sagital) cx = e->cortes->sagital->posicaoCorte();
    if (e && e->cortes && e->cortes->coronal) cy = e->cortes->coronal->posicaoCorte();
    *x = cx - c->larguraCorte / 2;
    *y = cy - c->alturaCorte / 2;
    // A crop box (positive sizes) gives its lower corner instead.
    if (e && e->cortes && e->cortes->caixaRecorte[9] > 0 && e->cortes->caixaRecorte[10] > 0) {
        *x = e->cortes->caixaRecorte[0];
        *y = e->cortes->caixaRecorte[1];
    }
}

/// The mosaic of layout 1: axial slices at the world z of every position.
vtkSmartPointer<vtkImageData> mosaicoHorizontal(PanControle* c, const QList<double>& posicoes, int n, int s, double x0,
                                                double y0) {
    vtkImageData* im = c->imagemFonte();
    if (!im || posicoes.isEmpty()) return nullptr;
    const int tw = larguraTile(c->larguraCorte), th = larguraTile(c->alturaCorte);
    const int w = (c->colunas * s - 1) * kVao + c->colunas * s * tw;
    const int h = (c->linhas - 1) * kVao + c->linhas * th;
    auto mosaico = mosaicoVazio(im, w, h);
    // Four slices per millimetre, the inverse of the pixel size, with at least one.
    const int fatias = c->espessuraCorte > 0 ? std::max(1, static_cast<int>(std::ceil(c->espessuraCorte * 4))) : 1;
    for (int i = 0; i < std::min(n * s, static_cast<int>(posicoes.size())); ++i) {
        // A new matrix is the identity, so the tile lies along the world's x and y and only its
        // corner and height need setting.
        vtkNew<vtkMatrix4x4> m;
        m->SetElement(0, 3, x0);
        m->SetElement(1, 3, y0);
        m->SetElement(2, 3, posicoes[i]);
        auto tile = reslicar(im, m, tw, th, kPixel, fatias);
        // Fills the block from its last place back to its first. With 2 rows of 3, position 0 goes
        // to place 5, the bottom right, and position 5 to the top left. construirPagina repeats
        // this order for the tile list.
        const int k = n - i % n - 1;
        const int coluna = k % c->colunas + (i / n) * c->colunas;
        const int linha = k / c->colunas;
        copiarTile(mosaico, tile, coluna * (tw + kVao), (c->linhas - linha - 1) * (th + kVao), tw, th, true);
    }
    return mosaico;
}

// Labels are reused from page to page: missing ones are created, surplus ones are hidden and kept.
// It reads the tile list, so that has to be filled first.
void atualizarRotulos(PanControle* c) {
    const int n = c->numeroCortes();
    for (int i = n; i < c->rotulos.size(); ++i) c->rotulos[i]->setVisivel(false);
    for (int i = 0; i < n; ++i) {
        const CorteMosaico& t = c->cortesMosaico[i];
        const bool novo = i >= c->rotulos.size();
        if (novo) c->rotulos << new RotuloCorte;
        RotuloCorte* r = c->rotulos[i];
        r->setTexto1(textoDecimal(t.posicao, 1), t.x0 + 1, t.y0 + c->alturaCorte - 4.8, 0);
        // The side letters stand at the left edge of a direct tile and near the right edge of a
        // mirrored one.
        if (t.direto)
            r->setTexto2(QStringLiteral("V\nD"), t.x0 + 1, t.y0, 0);
        else
            r->setTexto2(QStringLiteral("V\nE"), t.x0 + c->larguraCorte - 2.5, t.y0 + 1.8, 0);
        // The first time the mark is created and the texts join the renderer; later pages just
        // move them, which avoids adding the same actors again.
        if (novo || !r->marca) {
            r->criarMarca(c->rendererCortes, c->escalaCorte, t.x0 + 0.2, t.y0 + 0.2, 0);
            c->rendererCortes->AddActor(r->texto1);
            c->rendererCortes->AddActor(r->texto2);
        } else {
            r->marca->SetPosition(t.x0 + 0.2, t.y0 + 0.2, 0);
        }
        r->setVisivel(true);
    }
}

// Builds one page in a fixed order: the defaults, the positions, the mosaic, then the tile list,
// and from that list the labels and canal sections. The camera and the cut lines come last. A
// failed mosaic ends it early with the previous page's image and tile list still in place.
void construirPagina(PanControle* c, bool enquadrar, bool renderizar) {
    c->aplicarFerramentaEstilos();
    if (!c->rendererCortes) {
        if (!c->janelaRenderCortes) {
            // Without the cross-section pane the cut lines still follow.
            if (c->comprimentoPan > 0 && (!c->posicaoDefinida || c->posicaoAtual <= 0)) {
                c->posicaoAtual = c->comprimentoPan / 2;
                c->posicaoDefinida = true;
            }
            c->desenharLinhasCorte(true);
            if (renderizar) renderizarPan(c);
            return;
        }
        criarPainelCortes(c);
    }
    const int n = c->linhas * c->colunas;
    const int s = std::max(1, c->series);
    // With two temporal blocks, or in layout 2, the first series is shown at the right, so the
    // block order is reversed in both the mosaic and the tile list.
    bool direitaParaEsquerda = false;
    if (c->layout == 2 || (s == 2 && c->modoAtm())) {
        direitaParaEsquerda = true;
        c->posicionarBlocosAtm();
    }
    const bool secundario = c->tipoSecao != 0 && c->caminhoSecundario;
    // A start of 0 or less counts as not chosen. The default centres a span of n on the curve,
    // rounded to a whole number: length 120 with 12 cuts gives 54, and the second series starts at
    // 65. Cuts on a secondary path keep the starts as they are.
    if ((!direitaParaEsquerda || !c->atmIniciado) && c->inicioSerie1 <= 0 && !secundario) {
        c->inicioSerie1 = std::floor((c->comprimentoPan - n) / 2 + 0.5);
        c->inicioSerie2 = c->inicioSerie1 + 11;
    }
    // A position of 0 or less is treated as unset and becomes the middle of the curve.
    if (!c->posicaoDefinida || c->posicaoAtual <= 0) {
        c->posicaoAtual = c->comprimentoPan / 2;
        c->posicaoDefinida = true;
    }
    vtkPath2* caminho = secundario ? c->caminhoSecundario.Get() : c->caminho.Get();
    const int tipo = secundario ? c->tipoSecao : 0;
    QList<double> posicoes;
    QList<bool> diretos;
    if (c->layout == 1) {
        // Zero stands for an offset not yet set, which then centres the cut height within the
        // panoramic's.
        if (c->deslocamentoFaixa == 0) c->deslocamentoFaixa = c->alturaPan / 2 - c->alturaCorte / 2;
        const int m = c->multiplicador > 1 ? c->multiplicador : 1;
        // Places the middle of the run at the working height by integer division. With 6 cuts and
        // a multiplier of 1, k is 2 and the positions run from 2 steps above to 3 steps below,
        // falling with i.
        const int k = (n * m - 1) / 2;
        for (int i = 0; i < n * s; ++i) {
            posicoes << c->alturaTrabalho - c->deslocamentoAxial + k * c->distanciaCortes - i * c->distanciaCortes;
            diretos << true;
        }
    } else if (caminho) {
        for (int b = 0; b < s; ++b) {
            const double inicio = b == 0 ? c->inicioSerie1 : c->inicioSerie2;
            for (int j = 0; j < n; ++j) {
                double p = inicio + j * c->distanciaCortes;
                // On a secondary path cuts past an end repeat the end's section. On the main curve
                // they keep their position, and montarMosaico leaves them black.
                if (secundario) p = std::clamp(p, 0.0, caminho->getComprimento());
                posicoes << p;
                // No phase of the slice-view set gives the tiles a side:
                // they show the reslice mirrored.
                diretos << false;
            }
        }
        if (!posicoes.isEmpty()) {
            // Keeps the point and the sideways direction at the last cut of the last series. The
            // path has to be moved there first, because the point, tangent and normal are read at
            // its current parameter; the clamp covers a last cut beyond the curve.
            caminho->setParametro(std::clamp(posicoes.back(), 0.0, caminho->getComprimento()));
            double* p = caminho->getPonto();
            if (p) std::copy(p, p + 3, c->ultimoPonto);
            double t[3] = {0, 0, 0}, up[3];
            caminho->tangenteEm(caminho->getParametro(), t);
            caminho->getNormal(up);
            vtkMath::Cross(up, t, c->ultimaLateral);
            vtkMath::Normalize(c->ultimaLateral);
        }
    }
    double hx = 0, hy = 0;
    vtkSmartPointer<vtkImageData> mosaico;
    if (c->layout == 1) {
        origemHorizontal(c, &hx, &hy);
        mosaico = mosaicoHorizontal(c, posicoes, n, s, hx, hy);
    } else {
        mosaico =
            montarMosaico(c->imagemFonte(), caminho, posicoes, c->larguraCorte, c->alturaCorte, c->linhas, c->colunas,
                          s, kPixel, c->espessuraCorte, diretos, c->alturaPan, tipo, direitaParaEsquerda);
    }
    if (!mosaico || mosaico->GetNumberOfPoints() == 0) {
        c->desenharLinhasCorte(true);
        if (renderizar) renderizarPan(c);
        return;
    }
    // State changes from here on, once the new image is known to exist, so image and tile list are
    // replaced together.
    c->mosaico = mosaico;
    ++c->paginasConstruidas;
    c->cortesMosaico.clear();
    // The tile pitch in millimetres, equal to the pixel pitch of the mosaic: a 20 mm cut takes 80
    // + 2 pixels, which is 20.5 mm.
    const double passoX = c->larguraCorte + 0.5, passoY = c->alturaCorte + 0.5;
    const int total = std::min(n * s, static_cast<int>(posicoes.size()));
    for (int i = 0; i < total; ++i) {
        CorteMosaico t;
        // The tile list has to follow the same order as the mosaic, so layout 1 counts back from
        // the last place here too.
        const int X = c->layout == 1 ? n - (i % n) - 1 : i % n;
        int b = i / n;
        if (direitaParaEsquerda) b = s - b - 1;
        t.y0 = (c->linhas - X / c->colunas - 1) * passoY;
        t.x0 = (b * c->colunas + X % c->colunas) * passoX;
        t.xMin = t.x0;
        t.yMin = t.y0;
        t.xMax = t.x0 + c->larguraCorte;
        t.yMax = t.y0 + c->alturaCorte;
        t.posicao = posicoes[i];
        t.direto = diretos[i];
        if (c->layout == 1) {
            t.matriz = vtkSmartPointer<vtkMatrix4x4>::New();
            t.matriz->SetElement(0, 3, hx);
            t.matriz->SetElement(1, 3, hy);
            t.matriz->SetElement(2, 3, t.posicao);
        } else if (caminho && t.posicao >= 0 && t.posicao <= caminho->getComprimento()) {
            // A cut off the curve gets no matrix. Its tile stays in the list, so indices still
            // agree with the positions, while pontoNoMosaico and the canal sections pass over it.
            t.matriz = matrizCorte(caminho, t.posicao, c->larguraCorte, c->alturaCorte, c->alturaPan, tipo);
        }
        c->cortesMosaico << t;
    }
    // Labels and sections both work from the tile list just filled, so neither can move above the
    // loop.
    atualizarRotulos(c);
    c->calcularSecoesCanais();
    c->mapeadorCortes->SetInputData(mosaico);
    c->cortes.propriedade->SetColorWindow(c->cortes.janela);
    c->cortes.propriedade->SetColorLevel(c->cortes.nivel);
    c->fatiaCortes->SetVisibility(true);
    c->mapeadorCortes->Update();
    c->fatiaCortes->Update();
    // Framing reads the bounds of the visible slice, so it has to follow the new input, the
    // visibility and the updates.
    if (enquadrar) {
        c->rendererCortes->GetActiveCamera()->ParallelProjectionOn();
        c->ajustarCameraCortes();
    }
    c->desenharLinhasCorte(true);
    if (renderizar) renderizarPan(c);
}

}  // namespace

void atualizarCurvaPan(PanControle* c, bool enquadrar) {
    montarPaginaCortes(c, enquadrar, true);
}

void montarPaginaCortes(PanControle* c, bool enquadrar, bool renderizar) {
    if (!c) return;
    // The pending request is 0 for none, 1 for a rebuild and 2 for a rebuild with framing; taking
    // the maximum means a plain request cannot cancel a framing one.
    if (c->construindoCortes) {
        // A request made while a page is being built (a render inside it)
        // does not stack a second build: the running one builds again once,
        // from the latest state.
        c->pedidoCortes = std::max(c->pedidoCortes, enquadrar ? 2 : 1);
        return;
    }
    c->construindoCortes = true;
    construirPagina(c, enquadrar, renderizar);
    // Also serves a request still waiting for the timer of solicitarCortes, whose callback then
    // finds nothing to do.
    while (c->pedidoCortes) {
        const bool e = c->pedidoCortes == 2;
        // Cleared before the build, so that a request arriving during it survives and brings
        // another pass.
        c->pedidoCortes = 0;
        construirPagina(c, e, renderizar);
    }
    c->construindoCortes = false;
}

// Gathers requests until control returns to the event loop, so several changes in a row cost one
// build. During a build the request is just recorded, and the loop in montarPaginaCortes picks it
// up.
void PanControle::solicitarCortes(bool enquadrar) {
    pedidoCortes = std::max(pedidoCortes, enquadrar ? 2 : 1);
    if (construindoCortes || pedidoAgendado) return;
    // Without a Qt application no event loop would fire the timer, so the page is built at once.
    if (!QCoreApplication::instance()) {
        const bool e = pedidoCortes == 2;
        pedidoCortes = 0;
        atualizarCurvaPan(this, e);
        return;
    }
    // The timer is bound to this object, which belongs to the panel: once it is destroyed the
    // callback no longer runs, and the captured pointer is not used after the panel's end.
    if (!contextoPedidos) contextoPedidos = std::make_unique<QObject>();
    pedidoAgendado = true;
    QTimer::singleShot(0, contextoPedidos.get(), [this] {
        pedidoAgendado = false;
        if (!pedidoCortes) return;
        const bool e = pedidoCortes == 2;
        pedidoCortes = 0;
        atualizarCurvaPan(this, e);
    });
}

// --- look-ups -----------------------------------------------------------------------------

bool PanControle::pontoNoMosaico(double x, double y, double out[3]) const {
    // Turns a point of the mosaic into a world point. Tiles are searched from the last, so a later
    // one wins where two would share a point; a point in a gap belongs to none and gives false
    // with out untouched.
    for (int i = static_cast<int>(cortesMosaico.size()) - 1; i >= 0; --i) {
        const CorteMosaico& t = cortesMosaico[i];
        if (!t.valido || !t.matriz) continue;
        if (x < t.xMin || x > t.xMax || y < t.yMin || y > t.yMax) continue;
        // Undoes the mirroring before the tile's matrix is applied. With a width of 20 and the
        // tile at 20.5, x = 23.5 is 3 across a direct tile and 17 across a mirrored one.
        const double local[4] = {t.direto ? x - t.x0 : larguraCorte - (x - t.x0), y - t.y0, 0, 1};
        double mundo[4];
        t.matriz->MultiplyPoint(local, mundo);
        std::copy(mundo, mundo + 3, out);
        return true;
    }
    return false;
}

// Unlike pontoNoMosaico this needs no matrix, so a black tile past the curve's end still reports
// its position. Null outputs are skipped.
bool PanControle::corteNoPonto(double x, double y, double* posicao, double* x0, double* y0) const {
    for (int i = static_cast<int>(cortesMosaico.size()) - 1; i >= 0; --i) {
        const CorteMosaico& t = cortesMosaico[i];
        if (!t.valido || x < t.xMin || x > t.xMax || y < t.yMin || y > t.yMax) continue;
        if (posicao) *posicao = t.posicao;
        if (x0) *x0 = t.x0;
        if (y0) *y0 = t.y0;
        return true;
    }
    return false;
}

// An index out of range or an invalid tile gives false and leaves the outputs as they were.
bool PanControle::infoCorte(int i, double* x0, double* y0, double* posicao) const {
    if (i < 0 || i >= cortesMosaico.size() || !cortesMosaico[i].valido) return false;
    const CorteMosaico& t = cortesMosaico[i];
    if (x0) *x0 = t.x0;
    if (y0) *y0 = t.y0;
    if (posicao) *posicao = t.posicao;
    return true;
}

void PanControle::ajustarCameraCortes() {
    if (!rendererCortes || !rendererCortes->GetActiveCamera()) return;
    vtkCamera* cam = rendererCortes->GetActiveCamera();
    double b[6];
    // The slice alone is measured, so labels and other overlays do not change the framing; they
    // count only while no page is shown.
    if (fatiaCortes && fatiaCortes->GetVisibility())
        fatiaCortes->GetBounds(b);
    else
        rendererCortes->ComputeVisiblePropBounds(b);
    cam->ParallelProjectionOn();
    // With nothing visible VTK returns inverted bounds, which fail this test and leave the
    // camera's position and scale alone.
    if (b[1] > b[0] && b[3] > b[2]) {
        rendererCortes->ResetCamera(b);
        const int* tam = rendererCortes->GetSize();
        if (tam[0] > 0 && tam[1] > 0) {
            const double aspecto = static_cast<double>(tam[0]) / tam[1];
            // ResetCamera fits a sphere around the bounds and leaves slack, so the scale is set
            // again to fit tightly. For a mosaic of 100 x 40 in a pane of 800 x 400 the aspect is
            // 2 and the scale max(25, 20) = 25, which fills the width.
            cam->SetParallelScale(std::max((b[1] - b[0]) / (2 * aspecto), (b[3] - b[2]) / 2));
        }
    }
    rendererCortes->ResetCameraClippingRange();
}

// --- sections of the canals per tile ---------------------------------------------------------

void PanControle::calcularSecoesCanais() {
    // Both lists are parallel to the tile list, one entry per tile even if empty. When there are
    // no tiles, image or curve they stay empty altogether, so a reader has to check the size
    // before using a tile's index.
    circulos.clear();
    poligonos.clear();
    if (cortesMosaico.isEmpty() || !imagemFonte() || !caminho) return;
    for (int i = 0; i < cortesMosaico.size(); ++i) {
        circulos << QList<CirculoCorte>();
        poligonos << QList<PoligonoCorte>();
    }
    // A point element is in a cut when it lies within the cut's slab (at
    // least a thousandth of a millimetre either side of its plane).
    const double tolerancia = std::max(0.001, espessuraCorte / 2);
    for (const CanalPan& canal : canais) {
        if (!canal.superficie || canal.superficie->GetNumberOfPoints() == 0) continue;
        for (int i = 0; i < cortesMosaico.size(); ++i) {
            const CorteMosaico& t = cortesMosaico[i];
            if (!t.valido || !t.matriz) continue;
            // The inverse brings world points into the tile's own frame, where the cut is the
            // plane z = 0 and the tile spans 0 to its width and height.
            vtkNew<vtkTransform> inversa;
            inversa->SetMatrix(t.matriz);
            inversa->Inverse();
            // A surface of a single point is a point element and becomes a circle, as there is
            // nothing to cut.
            if (canal.superficie->GetNumberOfPoints() == 1) {
                double p[3], q[3];
                canal.superficie->GetPoint(0, p);
                inversa->TransformPoint(p, q);
                // The third coordinate is the distance from the cut's plane. A thickness of 1
                // accepts up to 0.5 on either side, so a point may appear in several neighbouring
                // cuts.
                if (std::abs(q[2]) <= tolerancia && q[0] >= 0 && q[0] <= larguraCorte && q[1] >= 0 &&
                    q[1] <= alturaCorte) {
                    CirculoCorte c;
                    mapearVertice(t, larguraCorte, q[0], q[1], &c);
                    c.diametro = canal.diametro;
                    c.cor = canal.cor;
                    circulos[i] << c;
                }
                continue;
            }
            vtkNew<vtkTransformPolyDataFilter> local;
            local->SetInputData(canal.superficie);
            local->SetTransform(inversa);
            vtkNew<vtkPlane> plano;
            plano->SetOrigin(0, 0, 0);
            plano->SetNormal(0, 0, 1);
            vtkNew<vtkCutter> corte;
            corte->SetInputConnection(local->GetOutputPort());
            corte->SetCutFunction(plano);
            // The cutter delivers loose two-point segments. They are joined into outlines here;
            // left apart, each would be dropped by the length test below.
            vtkNew<vtkStripper> contornos;
            contornos->SetInputConnection(corte->GetOutputPort());
            contornos->JoinContiguousSegmentsOn();
            contornos->Update();
            vtkPolyData* saida = contornos->GetOutput();
            vtkCellArray* linhasSaida = saida->GetLines();
            vtkIdType npts = 0;
            const vtkIdType* ids = nullptr;
            for (linhasSaida->InitTraversal(); linhasSaida->GetNextCell(npts, ids);) {
                if (npts <= 2) continue;
                PoligonoCorte poligono;
                poligono.cor = canal.cor;
                bool dentro = true;
                // Stops at the first vertex outside, and the partly filled polygon is then
                // discarded.
                for (vtkIdType k = 0; k < npts && dentro; ++k) {
                    double q[3];
                    saida->GetPoint(ids[k], q);
                    // A section crossing the tile's border would spill into
                    // the neighbouring tile: it is left out whole.
                    dentro = q[0] >= 0 && q[0] <= larguraCorte && q[1] >= 0 && q[1] <= alturaCorte;
                    CirculoCorte v;
                    mapearVertice(t, larguraCorte, q[0], q[1], &v);
                    v.diametro = canal.diametro;
                    v.cor = canal.cor;
                    poligono.vertices << v;
                }
                if (dentro) poligonos[i] << poligono;
            }
        }
    }
}
