// The 3D view's tools that compute on voxels: the airway marking along a
// curve, the threshold subtraction inside the crop box, the density of a
// cube at the slice crossing, the 27-voxel mean and the enlarged volume.
//
// Coordinates: world millimetres for curve points and slice positions;
// voxel indices are (coordinate - origin) / spacing, truncated, each axis
// with its own spacing.
#include "views/volume3d/CVolume3d.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "app/ui/CSelecionarDialog2.h"
#include "portas/IEventListener.h"
#include "stores/CAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vtkImageConstantPad.h>
#include <vtkImageData.h>
#include <vtkMetaImageWriter.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <thread>

namespace {

/// Subdivisions of the sampled airway curve.
constexpr int kSubdivisoesCurva = 217;
/// Half-widths of the airway window around the curve point (mm), and how
/// far the side searches look (mm).
constexpr double kMeiaJanelaX = 22, kMeiaJanelaY = 15, kBuscaX = 21, kBuscaY = 14;
/// Marks are 18000 + the slice's count, held at the 16-bit maximum.
constexpr int kBaseMarcacao = 18000;
// The cap is reached at 14767 voxels in range (18000 + 14767 = 32767), so larger slices all carry
// the same mark.
constexpr int kMarcaMaxima = 32767;

// Both ends of each axis are inclusive, as in a VTK extent. The read and write helpers below do no
// bounds check of their own, so their callers must pass this test first.
bool dentro(vtkImageData* img, int x, int y, int z) {
    const int* e = img->GetExtent();
    return x >= e[0] && x <= e[1] && y >= e[2] && y <= e[3] && z >= e[4] && z <= e[5];
}

/// The voxel read as a signed 16-bit value (the bytes of a 16-bit image as
/// they are, any other type converted and held in range).
int lerS16(vtkImageData* img, int x, int y, int z) {
    // The size test does not look at signedness: in an unsigned 16-bit image a stored 40000 comes
    // back here as -25536, while lerU16 gives 40000.
    if (img->GetScalarSize() == 2 && img->GetNumberOfScalarComponents() == 1)
        return *static_cast<const std::int16_t*>(img->GetScalarPointer(x, y, z));
    // The value is clamped before the cast, so 40000 becomes 32767, and the cast then drops the
    // fraction: 12.9 becomes 12.
    const double v = img->GetScalarComponentAsDouble(x, y, z, 0);
    return static_cast<int>(std::clamp(v, -32768.0, 32767.0));
}

/// The voxel read as an unsigned 16-bit value.
int lerU16(vtkImageData* img, int x, int y, int z) {
    // On a signed image the negative values land in the upper half: a stored -1000 reads as 64536.
    // Limits compared with this result must be given on the unsigned scale.
    if (img->GetScalarSize() == 2 && img->GetNumberOfScalarComponents() == 1)
        return *static_cast<const std::uint16_t*>(img->GetScalarPointer(x, y, z));
    const double v = img->GetScalarComponentAsDouble(x, y, z, 0);
    return static_cast<int>(std::clamp(v, 0.0, 65535.0));
}

// Does not call Modified(), since it runs once per voxel; the caller does that once after its
// loops, or the VTK pipeline would not notice the raw writes. In 16-bit images the value is
// narrowed to its low 16 bits.
void gravarS16(vtkImageData* img, int x, int y, int z, int valor) {
    if (img->GetScalarSize() == 2 && img->GetNumberOfScalarComponents() == 1)
        *static_cast<std::int16_t*>(img->GetScalarPointer(x, y, z)) = static_cast<std::int16_t>(valor);
    else
        img->SetScalarComponentFromDouble(x, y, z, 0, valor);
}

/// The point where the polyline first crosses the plane z = `z` (in its
/// drawing order); the end nearer in z when it does not reach the plane.
void pontoNoPlano(vtkPoints* pts, double z, double saida[3]) {
    // Needs at least one point; marcarViasFatia returns early on an empty curve. With a single
    // point the loop is skipped and that point is the answer.
    const vtkIdType n = pts->GetNumberOfPoints();
    double a[3], b[3];
    pts->GetPoint(0, a);
    for (vtkIdType i = 1; i < n; ++i) {
        pts->GetPoint(i, b);
        // The product is zero or negative when the segment crosses or touches the plane. A segment
        // lying flat in the plane is passed over, as its z difference would be a zero divisor.
        if ((a[2] - z) * (b[2] - z) <= 0 && a[2] != b[2]) {
            // Linear interpolation along the segment: from z = 10 to z = 14 with the plane at 11,
            // t is 0.25, so an x running from 0 to 8 gives 2.
            const double t = (z - a[2]) / (b[2] - a[2]);
            for (int k = 0; k < 3; ++k) saida[k] = a[k] + t * (b[k] - a[k]);
            return;
        }
        std::copy(b, b + 3, a);
    }
    double inicio[3], fim[3];
    pts->GetPoint(0, inicio);
    pts->GetPoint(n - 1, fim);
    // When both ends are equally far from the plane, the start of the curve wins.
    const double* perto = std::fabs(inicio[2] - z) <= std::fabs(fim[2] - z) ? inicio : fim;
    std::copy(perto, perto + 3, saida);
}

int indice(double coordenada, double origem, double espacamento) {
    const double v = (coordenada - origem) / espacamento;
    // A zero spacing makes the quotient infinite or NaN, which cannot be cast to int; the lowest
    // int stands for "no index".
    if (!std::isfinite(v)) return std::numeric_limits<int>::min();
    // Held to a thousand million either way because casting a double beyond the int range is
    // undefined.
    return static_cast<int>(std::clamp(std::trunc(v), -1e9, 1e9));
}

}  // namespace

// The level chosen is a tolerance around the voxel under the curve's start, not an absolute
// threshold: with the default 100 and a start voxel of -950, values from -1050 to -850 count as
// airway.
void CVolume3d::pedirNivelVias(int tipo) {
    CSelecionarDialog2 dialogo(nullptr);
    const QString titulo = QStringLiteral("Level");
    const QString dica = QStringLiteral("Default=100");
    dialogo.setTextos(&titulo, &dica);
    dialogo.setFaixa(0, 1000);
    dialogo.setValor(100);
    dialogo.montarTela();
    executarFerramentaVolume(tipo, dialogo.valor());
}

// The coordinates are voxel indices carried as doubles, not millimetres. The value is tested in
// the study; the marking image serves for its extent alone, so marks already written do not
// influence the answer.
bool CVolume3d::voxelNaFaixa(double x, double y, double z, vtkImageData* marcacao, double minimo, double maximo) {
    vtkImageData* estudo = m_imagemVias ? m_imagemVias : (volumeCTR ? volumeCTR->imagemAtual() : nullptr);
    if (!estudo || !marcacao) return false;
    const int i = static_cast<int>(x), j = static_cast<int>(y), k = static_cast<int>(z);
    if (!dentro(marcacao, i, j, k) || !dentro(estudo, i, j, k)) return false;
    const int v = lerS16(estudo, i, j, k);
    return v >= minimo && v <= maximo;
}

// For each slice, finds where the curve meets it, fits a rectangular window around that point,
// counts the voxels in range, then writes a mark derived from the count. The totals in r are added
// to and compared, not reset, so the caller must pass a fresh result.
void CVolume3d::marcarViasFatia(int zInicial, int zFinal, const double espacamento[3], const double origem[3],
                                vtkPoints* curva, vtkImageData* marcacao, const short* semente, double tolerancia,
                                ResultadoVias* r) {
    if (!curva || curva->GetNumberOfPoints() == 0 || !marcacao || !semente || !r) return;
    // Called on its own (not from the tool), the study's image is taken
    // once here rather than looked up for every voxel.
    const bool imagemPropria = !m_imagemVias;
    // The image is borrowed for the duration of the call and cleared at the end if it was set
    // here. An early return added in between would leave the member pointing at an old image.
    if (imagemPropria) m_imagemVias = volumeCTR ? volumeCTR->imagemAtual() : nullptr;
    const double sx = espacamento[0], sy = espacamento[1], sz = espacamento[2];
    const double lo = *semente - tolerancia, hi = *semente + tolerancia;
    const double volumeVoxel = sx * sy * sz;
    const int* ext = marcacao->GetExtent();
    // Whichever end was drawn first, the slices are scanned upwards, both
    // end slices included.
    const int z0 = std::max(std::min(zInicial, zFinal), ext[4]);
    // Ends outside the image are cut to its extent: ends 120 and 80 in an image with slices 0 to
    // 99 scan 80 to 99. If nothing overlaps, the loop does not run and r keeps its starting
    // values.
    const int z1 = std::min(std::max(zInicial, zFinal), ext[5]);
    // Rows are compared by index straight in the study's 16-bit voxels when
    // both images cover the same extent; otherwise voxel by voxel.
    vtkImageData* estudo = m_imagemVias;
    const int* extEstudo = estudo ? estudo->GetExtent() : nullptr;
    // The direct route indexes one raw buffer with the marking image's dimensions, so it is right
    // only for single-component 16-bit voxels and identical extents.
    const bool direto = estudo && estudo->GetScalarSize() == 2 && estudo->GetNumberOfScalarComponents() == 1 &&
                        std::equal(ext, ext + 6, extEstudo);
    const auto* voxels = direto ? static_cast<const std::int16_t*>(estudo->GetScalarPointer()) : nullptr;
    const long nx = ext[1] - ext[0] + 1, ny = ext[3] - ext[2] + 1;
    const auto noIntervalo = [&](int x, int y, int z) {
        if (!direto) return voxelNaFaixa(x, y, z, marcacao, lo, hi);
        if (x < ext[0] || x > ext[1] || y < ext[2] || y > ext[3] || z < ext[4] || z > ext[5]) return false;
        // x runs fastest, then y, then z. In a 512 x 512 image with extents starting at 0, voxel
        // (3, 2, 1) is at (1 * 512 + 2) * 512 + 3 = 263171. The bounds test above must come first,
        // as the side searches may step off the image.
        const int v = voxels[((z - ext[4]) * ny + (y - ext[2])) * nx + (x - ext[0])];
        return v >= lo && v <= hi;
    };
    for (int j = z0; j <= z1; ++j) {
        double p[3];
        // The slice index is turned back into a world z, the inverse of what indice() does,
        // because the curve is in millimetres.
        pontoNoPlano(curva, origem[2] + j * sz, p);
        const int cx = indice(p[0], origem[0], sx), cy = indice(p[1], origem[1], sy);
        // These default bounds stand on a side where the search below finds nothing. With 0.5 mm
        // voxels the window reaches 44 voxels to each side in x and 30 in y.
        int x0 = indice(p[0] - kMeiaJanelaX, origem[0], sx), x1 = indice(p[0] + kMeiaJanelaX, origem[0], sx);
        int y0 = indice(p[1] - kMeiaJanelaY, origem[1], sy), y1 = indice(p[1] + kMeiaJanelaY, origem[1], sy);
        // The side searches step one voxel; the farthest voxel in range on
        // each side bounds the window.
        const int passosX = static_cast<int>(kBuscaX / sx), passosY = static_cast<int>(kBuscaY / sy);
        // There is no break at the first miss: a later hit overwrites an earlier one, so gaps are
        // bridged. Hits at h = 1 to 10 and again at 30 put the bound at 30.
        for (int h = 1; h <= passosX; ++h) {
            if (noIntervalo(cx - h, cy, j)) x0 = cx - h;
            if (noIntervalo(cx + h, cy, j)) x1 = cx + h;
        }
        // Like the x search, this looks only along a single line through the curve point, here the
        // column at cx; the rest of the window is tested by the count.
        for (int k = 1; k <= passosY; ++k) {
            if (noIntervalo(cx, cy - k, j)) y0 = cy - k;
            if (noIntervalo(cx, cy + k, j)) y1 = cy + k;
        }
        // The window may stick out of the image, or lie wholly outside when the curve does. In
        // that case a lower bound exceeds its upper one, the loops below do nothing and the count
        // is 0, which still takes part in the minimum.
        x0 = std::max(x0, ext[0]);
        x1 = std::min(x1, ext[1]);
        y0 = std::max(y0, ext[2]);
        y1 = std::min(y1, ext[3]);
        long contagem = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (noIntervalo(x, y, j)) ++contagem;
        // The strict comparison keeps the lowest slice index when several slices share the
        // smallest count.
        if (contagem < r->contagemMin) {
            r->contagemMin = static_cast<double>(contagem);
            r->fatiaMin = j;
        }
        if (contagem > r->contagemMax) r->contagemMax = static_cast<double>(contagem);
        // The mark encodes the slice's size: 250 voxels in range give 18250.
        const int marca = static_cast<int>(std::min<long>(kBaseMarcacao + contagem, kMarcaMaxima));
        // A second pass is needed because the mark depends on the finished count. With voxels of
        // 0.5 x 0.5 x 1 mm, 250 marked voxels add 62.5 cubic millimetres.
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (noIntervalo(x, y, j)) {
                    gravarS16(marcacao, x, y, j, marca);
                    r->volumeMarcado += volumeVoxel;
                }
    }
    // Needed because the marks went in through raw pointers, which do not update the image's
    // modification time.
    marcacao->Modified();
    if (imagemPropria) m_imagemVias = nullptr;
}

// Type 1, the airway marking, is the one tool handled; other types return without effect. Runs
// from choosing the curve, through the scan, to storing the figures and showing the marked volume.
void CVolume3d::executarFerramentaVolume(int tipo, double tolerancia) {
    if (tipo != 1 || !volumeCTR) return;
    vtkImageData* imagem = volumeCTR->imagemAtual();
    CListaElementos* lista = volumeCTR->elementos;
    if (!imagem || !lista || !imagem->GetPointData() || imagem->GetNumberOfPoints() == 0) return;
    // The warning does not end the tool: another scalar type carries on through the converting
    // readers.
    if (QString::fromLatin1(imagem->GetScalarTypeAsString()) != QLatin1String("short"))
        avisoTraduzido(
            textoIdioma(QStringLiteral("Verifique tipo de dados do DICOM"), QStringLiteral("Check DICOM data type")),
            QString(), QString());
    // The curve: the first selected element when it has one, else the last
    // element that has one.
    int indiceCurva = -1;
    if (!lista->selecao.isEmpty() && lista->selecao.first() > 0) {
        const CAtor* a = lista->elemento(lista->selecao.first());
        if (a && a->curva) indiceCurva = lista->selecao.first();
    }
    // Searches backwards so that the element latest in the list is found first; empty entries are
    // skipped.
    if (indiceCurva < 0)
        for (int i = lista->elementos.size() - 1; i >= 0; --i)
            if (lista->elementos.at(i) && lista->elementos.at(i)->curva) {
                indiceCurva = i;
                break;
            }
    if (indiceCurva < 0) {
        renderizarJanela();
        return;
    }
    const CAtor* elemento = lista->elemento(indiceCurva);
    if (!elemento || !elemento->curva) return;
    auto linha = vtkSmartPointer<vtkPolyData>::New();
    lista->amostrarCurva(elemento, linha, kSubdivisoesCurva, -1, false);
    vtkPoints* pontos = linha->GetPoints();
    if (!pontos || pontos->GetNumberOfPoints() < 2) return;

    double o[3], s[3];
    imagem->GetOrigin(o);
    imagem->GetSpacing(s);
    double inicio[3], fim[3];
    pontos->GetPoint(0, inicio);
    pontos->GetPoint(pontos->GetNumberOfPoints() - 1, fim);
    // The slice range comes from the two ends of the curve alone. Where the curve bends above or
    // below both ends, those slices are not scanned.
    const int z0 = indice(inicio[2], o[2], s[2]);
    const int z1 = indice(fim[2], o[2], s[2]);
    const int semX = indice(inicio[0], o[0], s[0]), semY = indice(inicio[1], o[1], s[1]);
    // Checked before the seed is read, as lerS16 does not test bounds. The far end needs no such
    // check because marcarViasFatia cuts the range to the image.
    if (!dentro(imagem, semX, semY, z0)) {
        gravarLog(QStringLiteral("Airway curve starts outside the volume; nothing marked"));
        return;
    }
    // The seed is the voxel under the first sampled point, so the direction in which the curve was
    // drawn decides which voxel sets the accepted range.
    const short semente = static_cast<short>(lerS16(imagem, semX, semY, z0));
    auto marcacao = vtkSmartPointer<vtkImageData>::New();
    // A full copy lets marks replace voxels while the comparisons keep reading the unchanged
    // study.
    marcacao->DeepCopy(imagem);

    // The scan runs on a worker thread; the interface waits for it. The
    // worker writes only into the marking image and the result, and reads
    // the study's image, which nothing changes meanwhile.
    ResultadoVias r;
    // Set before the thread starts and cleared after join(), so marcarViasFatia uses this image
    // and does not look one up from the worker. The lambda holds references to locals, which
    // join() keeps valid.
    m_imagemVias = imagem;
    std::thread trabalho([&] { marcarViasFatia(z0, z1, s, o, pontos, marcacao, &semente, tolerancia, &r); });
    trabalho.join();
    m_imagemVias = nullptr;

    volumeVias = r.volumeMarcado;
    baseMarcacao = kBaseMarcacao;
    contagemMaxima = static_cast<std::int32_t>(r.contagemMax);
    // Keeps the minimum from exceeding the maximum, also when no slice was scanned and both still
    // hold their starting values.
    contagemMinima = static_cast<std::int32_t>(std::min(r.contagemMin, r.contagemMax));
    // The midpoint of the extremes in whole numbers, not an average over the slices: counts of 40
    // and 245 give 142 here and 51 for the quarter below.
    contagemMedia = (contagemMinima + contagemMaxima) / 2;
    quartoFaixa = (contagemMaxima - contagemMinima) / 4;
    fatiaMinimaVias = r.fatiaMin;
    gravarLog(QStringLiteral("Airway volume %1 mm3, slices %2 to %3, narrowest slice %4 (%5 voxels)")
                  .arg(volumeVias)
                  .arg(std::min(z0, z1))
                  .arg(std::max(z0, z1))
                  .arg(r.fatiaMin)
                  .arg(contagemMinima));

    volumeCTR->adicionarVolume2(marcacao);
    if (CCortesMPR* c = volumeCTR->cortes) {
        // Moves the axial view to the narrowest slice, from index back to millimetres: slice 50
        // with origin -100 and spacing 0.5 is at -75.
        if (c->axial) c->axial->setPosicaoCorte(o[2] + r.fatiaMin * s[2]);
        c->resetarCameras();
        c->renderizarCortes();
    }
    renderizarJanela();
}

// Values are read from the study and written to the edited image, so repeating the call does not
// subtract twice: a voxel of 1200 less 1000 stays at 200. It also means that an earlier edit of a
// voxel in range is replaced.
void CVolume3d::subtrairFaixaNaCaixa(int minimo, int maximo, int subtrair) {
    if (!volumeCTR || !volumeCTR->cortes) return;
    vtkImageData* estudo = volumeCTR->imagemAtual();
    if (!estudo) return;
    if (!imagemEditada) desfazerTodosRecortes(false);
    // Tested again because undoing the cuts may already have created the edited image; the copy is
    // made only if it did not.
    if (!imagemEditada) {
        imagemEditada = vtkSmartPointer<vtkImageData>::New();
        imagemEditada->DeepCopy(estudo);
    }
    const double* sp = imagemEditada->GetSpacing();
    // In the loops below the first index is truncated and the upper limit is exclusive but
    // fractional: bounds 10 to 15 with spacing 2 visit 5, 6 and 7, as 7 is below 7.5.
    const double* c = volumeCTR->cortes->caixaRecorte;  // xmin, ymin, xmax, ymax, zmin, zmax
    // The box's bounds over the spacing, with no origin taken off.
    for (int z = static_cast<int>(c[4] / sp[2]); z < c[5] / sp[2]; ++z)
        for (int y = static_cast<int>(c[1] / sp[1]); y < c[3] / sp[1]; ++y)
            for (int x = static_cast<int>(c[0] / sp[0]); x < c[2] / sp[0]; ++x) {
                if (!dentro(estudo, x, y, z) || !dentro(imagemEditada, x, y, z)) continue;
                const int l = lerU16(estudo, x, y, z);
                // A negative voxel survives the unsigned reading: -1000 reads as 64536, less 1000
                // is 63536, and its low 16 bits are -2000.
                if (l >= minimo && l <= maximo) gravarS16(imagemEditada, x, y, z, l - subtrair);
            }
    imagemEditada->Modified();
    // A separate snapshot, so later writes to the edited image do not reach it.
    copiaEditada = vtkSmartPointer<vtkImageData>::New();
    copiaEditada->DeepCopy(imagemEditada);
    if (volumeCTR->mapperVolume) {
        volumeCTR->mapperVolume->SetInputData(imagemEditada);
        if (volumeCTR->volume) volumeCTR->volume->SetMapper(volumeCTR->mapperVolume);
    }
    contorno = vtkSmartPointer<vtkPoints>::New();
    renderizarJanela();
    CCortesMPR* cortes = volumeCTR->cortes;
    // The views get the edited image before they are redrawn, so that slices and 3D volume show
    // the same voxels.
    for (CCorte2d* v : {cortes->axial, cortes->sagital, cortes->coronal})
        if (v) v->setImagem(imagemEditada);
    cortes->renderizarCortes();
}

// All bounds are inclusive, so equal bounds on one axis average a single plane. The type name must
// be that of the image; types other than "short" and "double" give NaN.
double CVolume3d::mediaCaixa(int x0, int x1, int y0, int y1, int z0, int z1, vtkImageData* imagem,
                             const char* tipoEscalar) {
    const QLatin1String tipo(tipoEscalar ? tipoEscalar : "");
    const bool curto = tipo == QLatin1String("short"), duplo = tipo == QLatin1String("double");
    double soma = 0;
    long contagem = 0;
    if (imagem && (curto || duplo))
        for (int z = z0; z <= z1; ++z)
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    if (!dentro(imagem, x, y, z)) continue;
                    soma += curto ? lerS16(imagem, x, y, z) : imagem->GetScalarComponentAsDouble(x, y, z, 0);
                    ++contagem;
                }
    // Divides by the voxels actually read: a 27-voxel box with 9 outside the image is averaged
    // over 18. A box wholly outside gives NaN rather than a division by zero.
    return contagem ? soma / contagem : std::numeric_limits<double>::quiet_NaN();
}

// Stricter than mediaCaixa: one neighbour outside the image makes the result NaN, which is why the
// divisor can be fixed at 27.
double CVolume3d::mediaVizinhanca(vtkImageData* imagem, int x, int y, int z) {
    if (!imagem) return std::numeric_limits<double>::quiet_NaN();
    double soma = 0;
    for (int k = z - 1; k <= z + 1; ++k)
        for (int j = y - 1; j <= y + 1; ++j)
            for (int i = x - 1; i <= x + 1; ++i) {
                if (!dentro(imagem, i, j, k)) return std::numeric_limits<double>::quiet_NaN();
                soma += lerS16(imagem, i, j, k);
            }
    return soma / 27;
}

// Besides computing the means, this moves the shared crop box to the slice crossing and turns
// cropping on. That happens even when texto is null; otherwise the report is appended to what
// texto holds.
void CVolume3d::calcularDensidades(int lado, QString* texto) {
    if (!volumeCTR || !volumeCTR->cortes) return;
    CCortesMPR* c = volumeCTR->cortes;
    vtkImageData* imagem = volumeCTR->imagemAtual();
    if (!imagem || !c->sagital || !c->coronal || !c->axial) return;
    configuracaoGlobal()->gravarValor(QStringLiteral("ignorarRecorte"), QStringLiteral("S"), false);
    // Whole-number division: a side of 5 gives a half-side of 2 and a box 4 mm wide, and a side of
    // 1 shrinks the box to the crossing point.
    const double g = static_cast<double>(lado / 2);
    const double px = c->sagital->posicaoCorte(), py = c->coronal->posicaoCorte(), pz = c->axial->posicaoCorte();
    // Points into the slice views' own box, so the writes below change it in place; all six bounds
    // are set before the limits are updated.
    double* b = c->caixaRecorte;  // xmin, ymin, xmax, ymax, zmin, zmax
    b[0] = px - g;
    b[2] = px + g;
    b[1] = py - g;
    b[3] = py + g;
    b[4] = pz - g;
    b[5] = pz + g;
    volumeCTR->atualizarLimitesRecorte();
    volumeCTR->setRecorte(true);
    const double* s = imagem->GetSpacing();
    // Both ends are included by mediaCaixa: a position of 50, a half-side of 5 and a spacing of
    // 0.5 give indices 90 to 110, which is 21 voxels.
    const int X0 = int(b[0] / s[0]), X1 = int(b[2] / s[0]);
    const int Y0 = int(b[1] / s[1]), Y1 = int(b[3] / s[1]);
    const int Z0 = int(b[4] / s[2]), Z1 = int(b[5] / s[2]);
    const char* tipo = imagem->GetScalarTypeAsString();
    const double media = mediaCaixa(X0, X1, Y0, Y1, Z0, Z1, imagem, tipo);
    // The slice position as an index on each axis; passed as both bounds, it reduces the box to
    // the plane of that view.
    const int yc = int(py / s[1]), xs = int(px / s[0]), za = int(pz / s[2]);
    const double coronal = mediaCaixa(X0, X1, yc, yc, Z0, Z1, imagem, tipo);
    const double sagital = mediaCaixa(xs, xs, Y0, Y1, Z0, Z1, imagem, tipo);
    const double axial = mediaCaixa(X0, X1, Y0, Y1, za, za, imagem, tipo);
    const auto n = [](double v) { return comSeparadorDecimal(QString::number(v, 'g', 6)); };
    if (texto)
        *texto += QStringLiteral(
                      "Densidade Media : %1\n\nDensidade Coronal : %2\nDensidade Sagital : %3\nDensidade Axial : %4\n")
                      .arg(n(media), n(coronal), n(sagital), n(axial));
    c->renderizarCortes();
}

bool CVolume3d::salvarMha() {
    if (!volumeCTR || !volumeCTR->imagemBruta) return false;
    vtkImageData* bruta = volumeCTR->imagemBruta;
    const int* e = bruta->GetExtent();
    vtkNew<vtkImageConstantPad> borda;
    borda->SetInputData(bruta);
    borda->SetConstant(-1500);
    // Padding is added at the upper end of each axis only, so existing voxels keep their indices
    // and positions. A 512-voxel axis running from 0 to 511 grows to 612.
    borda->SetOutputWholeExtent(e[0], e[1] + 100, e[2], e[3] + 100, e[4], e[5] + 100);
    borda->Update();
    vtkImageData* ampliada = borda->GetOutput();

    const QDir pasta(volumeCTR->pastaCaso);
    const QString mha = QStringLiteral("%1/%2.mha").arg(pasta.path(), QStringLiteral("Volume"));
    const QString temporario = pasta.filePath(QStringLiteral(".Volume-gravando.mha"));
    // Shared exit for failures: removes the temporary file, logs, tells the user if there is a
    // listener, and returns false so the caller can return its result directly.
    const auto falhar = [&](const QString& motivo) {
        QFile::remove(temporario);
        gravarLog(QStringLiteral("Enlarged volume not written: %1 (%2)").arg(mha, motivo));
        if (volumeCTR->listener)
            volumeCTR->listener->showMessage(
                textoIdioma(QStringLiteral("Nao foi possivel gravar o volume ampliado %0."),
                            QStringLiteral("The enlarged volume %0 could not be written.")),
                QString(), QDir::toNativeSeparators(mha));
        return false;
    };
    // The empty path is tested apart because QDir takes it as the current directory, which would
    // pass exists().
    if (volumeCTR->pastaCaso.isEmpty() || !pasta.exists()) return falhar(QStringLiteral("no study folder"));
    // Written beside its place and renamed over it: a write that fails
    // (612^3 voxels are 458 MB) leaves no half file under the name.
    vtkNew<vtkMetaImageWriter> escritor;
    escritor->SetInputData(ampliada);
    // Without compression the file is at least as large as the voxel data, which the size check
    // below relies on.
    escritor->SetCompression(false);
    const QByteArray nomeTemporario = QFile::encodeName(temporario);
    escritor->SetFileName(nomeTemporario.constData());
    escritor->Write();
    // Widened to 64 bits before multiplying, since large volumes exceed the int range. The header
    // adds to the file size, so the test is for "smaller than", not "different from".
    const qint64 esperado = static_cast<qint64>(ampliada->GetNumberOfPoints()) * ampliada->GetScalarSize() *
                            ampliada->GetNumberOfScalarComponents();
    if (escritor->GetErrorCode() != 0 || QFileInfo(temporario).size() < esperado)
        return falhar(QStringLiteral("the write did not complete"));
    // std::rename replaces an existing file on POSIX systems, whereas QFile::rename refuses to.
    if (std::rename(nomeTemporario.constData(), QFile::encodeName(mha).constData()) != 0)
        return falhar(QStringLiteral("the file could not be renamed"));
    // Moved to the study's volume name; an existing ".dquz" stays, and the
    // enlarged volume then stays in the ".mha".
    QString dquz = mha;
    dquz.replace(QStringLiteral(".mha"), QStringLiteral(".dquz"));
    if (!QFileInfo::exists(dquz)) QFile::rename(mha, dquz);
    if (volumeCTR->listener)
        volumeCTR->listener->showMessage(
            textoIdioma(QStringLiteral("Abra o exame novamente para atualizar!\r\nA angulacao do obliquo e pontos "
                                       "marcados serao perdidos após este processo!"),
                        QStringLiteral("Open the exam again to update!\r\nThe angulation and marked points will be "
                                       "lost after this process!")),
            QStringLiteral("msg.abrirNovamente"), QString());
    // True means the enlarged volume was written, whichever of the two names it ended up under.
    return true;
}
