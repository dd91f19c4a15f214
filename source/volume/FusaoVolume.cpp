/*
 * Welds two volumes into one int16 image and samples a placed volume by trilinear interpolation.
 * gradeReamostragem supplies the grid size and index matrix of a placement:
 * reamostrarPosicionamento bakes with them, and a FonteFusao can carry them so that fundirFatias
 * computes the same voxels row by row without a baked copy. Both routes share interpolar and
 * paraTipo, so welding through a placement gives the values that baking first would give.
 * fatiaTarefa cuts the columns into disjoint slabs and executarTarefas runs the tasks; the current
 * runner, guarded by a mutex, is the one piece of state that outlives a call.
 */
#include "volume/FusaoVolume.h"

#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkInformation.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkSMPTools.h>
#include <vtkStreamingDemandDrivenPipeline.h>
#include <vtkTransform.h>
#include <vtkType.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <system_error>
#include <vector>

namespace ozra::volume {

namespace {

// The static lives inside the function so that it is built on first use, even when another file's
// static initialiser asks for it. Callers must hold travaExecutor() while they touch the returned
// reference.
ExecutorTarefas& executorAtual() {
    static ExecutorTarefas e;
    return e;
}

std::mutex& travaExecutor() {
    static std::mutex m;
    return m;
}

void executorSmp(int n, const std::function<void(int)>& tarefa) {
    // Grain 1: every slab is a task of its own, so the slabs stay the unit
    // of work whatever the back end.
    vtkSMPTools::For(0, n, 1, [&tarefa](int inicio, int fim) {
        for (int k = inicio; k < fim; ++k) tarefa(k);
    });
}

/// The voxels of one row segment of one input, as int16 values and a flag
/// telling whether the input has a voxel there.
struct LeituraLinha {
    // A slot means something only where `existe` is 1 at the same position: the flags are cleared
    // for each row, the values are not, so a skipped slot still holds a voxel of an earlier row.
    std::vector<short> valores;
    std::vector<unsigned char> existe;
};

/// Rounds and clamps an interpolated value to type T the way VTK's reslice
/// stores it.
template <class T>
T paraTipo(double v) {
    if constexpr (std::numeric_limits<T>::is_integer) {
        // The clamp comes before the cast because converting an out-of-range double to an integer
        // type is undefined. Halves go up: 2.5 gives 3 and -2.5 gives -2. For an unsigned type
        // kSemDado becomes 0.
        const double lo = static_cast<double>(std::numeric_limits<T>::lowest());
        const double hi = static_cast<double>(std::numeric_limits<T>::max());
        v = std::clamp(v, lo, hi);
        return static_cast<T>(std::floor(v + 0.5));
    } else {
        return static_cast<T>(v);
    }
}

/// Trilinear value of `dados` (dimensions d) at continuous index c; false
/// when c lies more than half a voxel outside the grid.
template <class T>
bool interpolar(const T* dados, const int d[3], const double c[3], double& v) {
    // Inside the grid, away from its last voxel: the eight neighbours exist
    // and no index needs clamping.
    if (c[0] >= 0 && c[1] >= 0 && c[2] >= 0 && c[0] < d[0] - 1 && c[1] < d[1] - 1 && c[2] < d[2] - 1) {
        // Truncation equals floor here because no coordinate is negative. The strict upper test
        // keeps x + 1, y + 1 and z + 1 inside the grid; an axis with a single voxel can never pass
        // it and takes the clamped path below.
        const int x = static_cast<int>(c[0]), y = static_cast<int>(c[1]), z = static_cast<int>(c[2]);
        const double fx = c[0] - x, fy = c[1] - y, fz = c[2] - z;
        // The slice stride is widened before multiplying, since an int product could overflow on a
        // large image.
        const vtkIdType sy = d[0], sz = static_cast<vtkIdType>(d[0]) * d[1];
        const T* p = dados + x + y * sy + z * sz;
        const double c00 = p[0] + (double(p[1]) - p[0]) * fx;
        const double c10 = p[sy] + (double(p[sy + 1]) - p[sy]) * fx;
        const double c01 = p[sz] + (double(p[sz + 1]) - p[sz]) * fx;
        const double c11 = p[sz + sy] + (double(p[sz + sy + 1]) - p[sz + sy]) * fx;
        const double y0 = c00 + (c10 - c00) * fy;
        const double y1 = c01 + (c11 - c01) * fy;
        v = y0 + (y1 - y0) * fz;
        return true;
    }
    double f[3];
    int i0[3], i1[3];
    for (int a = 0; a < 3; ++a) {
        const double m = d[a] - 1;
        // Written as a negated range so that a NaN coordinate also fails it. With 5 voxels, 4.5 is
        // still accepted and 4.6 is outside.
        if (!(c[a] >= -0.5 && c[a] <= m + 0.5)) return false;
        const double x = std::clamp(c[a], 0.0, m);
        int b = static_cast<int>(std::floor(x));
        // On the last voxel the cell steps back by one so that both neighbours exist. With 5
        // voxels, c = 4.3 is clamped to 4, b goes from 4 to 3, the fraction is 1 and the result is
        // voxel 4 itself. With one voxel, b and both neighbours are 0.
        if (b >= d[a] - 1) b = std::max(d[a] - 2, 0);
        f[a] = x - b;
        i0[a] = b;
        i1[a] = std::min(b + 1, d[a] - 1);
    }
    const vtkIdType sx = 1, sy = d[0], sz = static_cast<vtkIdType>(d[0]) * d[1];
    auto at = [&](int x, int y, int z) { return static_cast<double>(dados[x * sx + y * sy + z * sz]); };
    const double c00 = at(i0[0], i0[1], i0[2]) * (1 - f[0]) + at(i1[0], i0[1], i0[2]) * f[0];
    const double c10 = at(i0[0], i1[1], i0[2]) * (1 - f[0]) + at(i1[0], i1[1], i0[2]) * f[0];
    const double c01 = at(i0[0], i0[1], i1[2]) * (1 - f[0]) + at(i1[0], i0[1], i1[2]) * f[0];
    const double c11 = at(i0[0], i1[1], i1[2]) * (1 - f[0]) + at(i1[0], i1[1], i1[2]) * f[0];
    const double y0 = c00 * (1 - f[1]) + c10 * f[1];
    const double y1 = c01 * (1 - f[1]) + c11 * f[1];
    v = y0 * (1 - f[2]) + y1 * f[2];
    return true;
}

/// Reads row (y, z) of a source between output columns x0 and x1 into `l`.
template <class T>
void lerLinhaTipo(const FonteFusao& f, const int offset[3], int x0, int x1, int y, int z, LeituraLinha& l) {
    const int n = x1 - x0 + 1;
    // Clearing the flags first lets the early returns below mean a row without voxels.
    std::fill(l.existe.begin(), l.existe.begin() + n, 0);
    const T* dados = static_cast<const T*>(f.imagem->GetScalarPointer());
    int d[3];
    f.imagem->GetDimensions(d);
    const int j = y - offset[1], k = z - offset[2];
    if (!f.indiceParaFonte) {
        if (j < 0 || j >= d[1] || k < 0 || k >= d[2]) return;
        const T* linha = dados + (static_cast<vtkIdType>(k) * d[1] + j) * d[0];
        // Clips the segment to the image. With x0 = 10, x1 = 19, an offset of 12 and 5 columns, i
        // runs from 0 to 4 and fills slots 2 to 6; the other slots stay absent.
        const int iIni = std::max(x0 - offset[0], 0), iFim = std::min(x1 - offset[0], d[0] - 1);
        for (int i = iIni; i <= iFim; ++i) {
            const int s = i + offset[0] - x0;
            l.valores[s] = static_cast<short>(linha[i]);
            l.existe[s] = 1;
        }
        return;
    }
    // A placed input is bounded by the baked grid, not by the image's own dimensions, because j, k
    // and i are baked indexes here.
    const int* g = f.dimensoes;
    if (j < 0 || j >= g[1] || k < 0 || k >= g[2]) return;
    const double* a = f.indiceParaFonte->GetData();  // row by row
    const int iIni = std::max(x0 - offset[0], 0), iFim = std::min(x1 - offset[0], g[0] - 1);
    // Along the row the input index moves by the matrix's first column.
    const double base[3] = {a[1] * j + a[2] * k + a[3], a[5] * j + a[6] * k + a[7], a[9] * j + a[10] * k + a[11]};
    for (int i = iIni; i <= iFim; ++i) {
        const double c[3] = {a[0] * i + base[0], a[4] * i + base[1], a[8] * i + base[2]};
        double v;
        const int s = i + offset[0] - x0;
        // The baked image holds the background outside the placed volume:
        // a voxel there exists, with the "no data" level.
        // (in the baked image's type, as the bake stores it).
        l.valores[s] = static_cast<short>(interpolar(dados, d, c, v) ? paraTipo<T>(v) : paraTipo<T>(kSemDado));
        l.existe[s] = 1;
    }
}

void lerLinha(const FonteFusao& f, const int offset[3], int x0, int x1, int y, int z, LeituraLinha& l) {
    switch (f.imagem->GetScalarType()) {
        vtkTemplateMacro(lerLinhaTipo<VTK_TT>(f, offset, x0, x1, y, z, l));
        // A scalar type the macro does not cover reads as a row with no voxels, so the other input
        // fills it.
        default: std::fill(l.existe.begin(), l.existe.begin() + (x1 - x0 + 1), 0);
    }
}

// Fills columns x0 to x1 of the whole output and touches no others, which is what lets several
// slabs run at once on the same buffer. T is the scalar type of both images.
template <class T>
void reamostrarFatia(vtkImageData* imagem, const vtkMatrix4x4* a, vtkImageData* saida, int x0, int x1) {
    const T* dados = static_cast<const T*>(imagem->GetScalarPointer());
    T* out = static_cast<T*>(saida->GetScalarPointer());
    int d[3], g[3];
    imagem->GetDimensions(d);
    saida->GetDimensions(g);
    const double* m = a->GetData();
    for (int k = 0; k < g[2]; ++k)
        for (int j = 0; j < g[1]; ++j) {
            T* linha = out + (static_cast<vtkIdType>(k) * g[1] + j) * g[0];
            const double base[3] = {m[1] * j + m[2] * k + m[3], m[5] * j + m[6] * k + m[7],
                                    m[9] * j + m[10] * k + m[11]};
            for (int i = x0; i <= x1; ++i) {
                const double c[3] = {m[0] * i + base[0], m[4] * i + base[1], m[8] * i + base[2]};
                double v;
                linha[i] = interpolar(dados, d, c, v) ? paraTipo<T>(v) : paraTipo<T>(kSemDado);
            }
        }
}

}  // namespace

ExecutorTarefas definirExecutorTarefas(ExecutorTarefas executor) {
    // The lock covers only the swap. A merge already running keeps the copy of the runner it took
    // at its start.
    std::lock_guard<std::mutex> t(travaExecutor());
    ExecutorTarefas anterior = executorAtual();
    executorAtual() = std::move(executor);
    return anterior;
}

void executarTarefas(int n, const std::function<void(int)>& tarefa) {
    ExecutorTarefas e;
    {
        // The runner is copied out and the lock released before any task starts, so tasks never
        // run under the mutex and a nested call does not deadlock.
        std::lock_guard<std::mutex> t(travaExecutor());
        e = executorAtual();
    }
    try {
        if (e)
            e(n, tarefa);
        else
            executorSmp(n, tarefa);
    } catch (const std::system_error&) {
        // An error that is already a system_error keeps its own code; the handlers below wrap the
        // rest, including what a task itself throws, if the runner passes it on.
        throw;
    } catch (const std::exception& ex) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), ex.what());
    } catch (...) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
}

// The division rounds down and adds 1, so eight slabs always cover nx. For nx = 100 each slab has
// 13 columns and task 7 gets 91 to 99. For nx = 8 the slabs have 2 columns, tasks 0 to 3 do
// everything and task 4 gets 8 to 7, which is empty.
void fatiaTarefa(int nx, int k, int& primeira, int& ultima) {
    const int m = nx / 8 + 1;
    primeira = k * m;
    ultima = std::min((k + 1) * m - 1, nx - 1);
}

bool gradeReamostragem(vtkImageData* imagem, vtkMatrix4x4* placement, double origem[3], double espacamento[3],
                       int dimensoes[3], vtkMatrix4x4* indiceParaFonte) {
    if (!imagem || imagem->GetNumberOfPoints() == 0) return false;
    vtkNew<vtkTransform> inversa;
    // Without a placement the transform stays the identity, and the grid follows the image itself.
    if (placement) inversa->SetMatrix(placement);
    inversa->PostMultiply();
    inversa->Inverse();
    // The reslice's own information pass gives the auto-cropped grid, so
    // the grid is exactly the one vtkImageReslice would fill.
    vtkNew<vtkImageReslice> corte;
    corte->SetInputData(imagem);
    corte->SetResliceTransform(inversa);
    corte->AutoCropOutputOn();
    // Only the information pass runs, so no voxel is resliced just to learn the grid.
    corte->UpdateInformation();
    vtkInformation* info = corte->GetOutputInformation(0);
    int e[6];
    info->Get(vtkStreamingDemandDrivenPipeline::WHOLE_EXTENT(), e);
    info->Get(vtkDataObject::SPACING(), espacamento);
    double o[3];
    info->Get(vtkDataObject::ORIGIN(), o);
    for (int a = 0; a < 3; ++a) {
        dimensoes[a] = e[2 * a + 1] - e[2 * a] + 1;
        // The cropped extent may start anywhere, while the grid here counts from 0, so the origin
        // moves to the first voxel: origin 10, start -3 and spacing 0.5 give 8.5.
        origem[a] = o[a] + e[2 * a] * espacamento[a];
        if (dimensoes[a] <= 0) return false;
    }
    // grid index -> world -> (inverse placement) -> input world -> input index
    vtkNew<vtkMatrix4x4> grade;
    for (int a = 0; a < 3; ++a) {
        grade->SetElement(a, a, espacamento[a]);
        grade->SetElement(a, 3, origem[a]);
    }
    vtkNew<vtkMatrix4x4> paraIndice;
    const double* so = imagem->GetOrigin();
    const double* ss = imagem->GetSpacing();
    const int* ee = imagem->GetExtent();
    for (int a = 0; a < 3; ++a) {
        paraIndice->SetElement(a, a, 1.0 / ss[a]);
        // The extent's start is subtracted because interpolar counts from the first stored voxel,
        // whatever index the extent gives it.
        paraIndice->SetElement(a, 3, -so[a] / ss[a] - ee[2 * a]);
    }
    vtkNew<vtkMatrix4x4> t;
    // Products apply from right to left: the grid matrix acts first, then the inverse placement,
    // then the step to input indexes.
    vtkMatrix4x4::Multiply4x4(inversa->GetMatrix(), grade, t);
    vtkMatrix4x4::Multiply4x4(paraIndice, t, indiceParaFonte);
    return true;
}

bool reamostrarPosicionamento(vtkImageData* imagem, vtkMatrix4x4* placement, vtkImageData* saida) {
    double origem[3], espacamento[3];
    int g[3];
    vtkNew<vtkMatrix4x4> a;
    if (!saida || !gradeReamostragem(imagem, placement, origem, espacamento, g, a)) return false;
    // The size and buffer of `saida` must be settled before the tasks start, since each one writes
    // through a raw pointer into it.
    saida->SetExtent(0, g[0] - 1, 0, g[1] - 1, 0, g[2] - 1);
    saida->SetOrigin(origem);
    saida->SetSpacing(espacamento);
    saida->AllocateScalars(imagem->GetScalarType(), 1);
    executarTarefas(8, [&](int k) {
        int x0, x1;
        fatiaTarefa(g[0], k, x0, x1);
        // Narrow grids leave the last tasks without columns.
        if (x0 > x1) return;
        switch (imagem->GetScalarType()) { vtkTemplateMacro(reamostrarFatia<VTK_TT>(imagem, a, saida, x0, x1)); }
    });
    // Writing through the raw pointer does not mark the image as changed, so VTK has to be told.
    saida->Modified();
    return true;
}

void fundirFatias(const FonteFusao& prioridade, const FonteFusao& outra, vtkImageData* saida, const int tamanhos[3],
                  const int offsetPrioridade[3], const int offsetOutra[3], int xInicio, int xFim) {
    // Lets a caller pass a slab end beyond the last column; `xInicio` gets no such clamp and must
    // not be negative.
    xFim = std::min(xFim, tamanhos[0] - 1);
    if (!saida || xInicio > xFim || !prioridade.imagem || !outra.imagem) return;
    short* out = static_cast<short*>(saida->GetScalarPointer());
    const int n = xFim - xInicio + 1;
    // One pair of row buffers serves every row. They belong to this call, so concurrent slabs do
    // not share them.
    LeituraLinha p, q;
    p.valores.resize(n);
    p.existe.resize(n);
    q.valores.resize(n);
    q.existe.resize(n);
    for (int z = 0; z < tamanhos[2]; ++z)
        for (int y = 0; y < tamanhos[1]; ++y) {
            lerLinha(prioridade, offsetPrioridade, xInicio, xFim, y, z, p);
            lerLinha(outra, offsetOutra, xInicio, xFim, y, z, q);
            short* linha = out + (static_cast<vtkIdType>(z) * tamanhos[1] + y) * tamanhos[0] + xInicio;
            for (int s = 0; s < n; ++s) {
                short v = kSemDado;
                // A priority voxel of -1000 stays, while one of -1024 gives way to 300 in the
                // other image but is kept where the other has none.
                if (p.existe[s] && (p.valores[s] >= -1000 || !q.existe[s]))
                    v = p.valores[s];
                else if (q.existe[s])
                    v = q.valores[s];
                linha[s] = v;
            }
        }
}

void fundirFatias(vtkImageData* prioridade, vtkImageData* outra, vtkImageData* saida, const int tamanhos[3],
                  const int offsetPrioridade[3], const int offsetOutra[3], int xInicio, int xFim) {
    // With `indiceParaFonte` left null, lerLinha reads both images directly and ignores
    // `dimensoes`.
    FonteFusao p, o;
    p.imagem = prioridade;
    o.imagem = outra;
    fundirFatias(p, o, saida, tamanhos, offsetPrioridade, offsetOutra, xInicio, xFim);
}

}  // namespace ozra::volume
