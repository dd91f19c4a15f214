/*
 * Finds the centre line of a labelled canal in a mask by sweeping along its longest axis,
 * averaging the labelled voxels of each slice and joining the smoothed averages into a polyline.
 * One entry point treats the whole mask as a single object, another makes a line for each
 * connected piece, and linhaCanalParaPan joins those pieces and falls back to the first way. They
 * all read the mask through Grade, collect slices in Fatias and finish in construirLinha.
 * CCacheLinhaCanal keeps the last joined line until the mask changes.
 */
#include "volume/LinhaCentralCanal.h"

#include "app/Log.h"

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkImageData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr unsigned char kRotuloCanal = 5;
constexpr unsigned char kRotuloExtra = 1;
// Smaller pieces get no line of their own; a piece of exactly 24 voxels does.
constexpr long long kMinimoVoxelsPeca = 24;

using P3 = std::array<double, 3>;

// A view of the mask, not a copy: dados points into the image's own buffer, so it holds only while
// the image lives and is not reallocated.
struct Grade {
    const unsigned char* dados = nullptr;
    int dim[3] = {0, 0, 0};
    int ext0[3] = {0, 0, 0};  // first index of the extent
    double esp[3] = {1, 1, 1};
    double org[3] = {0, 0, 0};
};

bool lerGrade(vtkImageData* m, Grade& g) {
    if (!m) return false;
    m->GetDimensions(g.dim);
    // A mask that is a single voxel thick along some axis is refused as well as an empty one, and
    // without a log entry.
    if (g.dim[0] <= 1 || g.dim[1] <= 1 || g.dim[2] <= 1) return false;
    if (m->GetScalarType() != VTK_UNSIGNED_CHAR || m->GetNumberOfScalarComponents() != 1) {
        gravarLog(QStringLiteral("Canal centre line: the mask is not one unsigned 8-bit label per voxel"));
        return false;
    }
    int e[6];
    m->GetExtent(e);
    // The buffer starts at the first index of the extent, which need not be 0. Loops count from 0
    // and this offset is added back in Fatias::centros.
    for (int k = 0; k < 3; ++k) g.ext0[k] = e[2 * k];
    m->GetSpacing(g.esp);
    m->GetOrigin(g.org);
    g.dados = static_cast<const unsigned char*>(m->GetScalarPointer());
    return g.dados != nullptr;
}

inline bool rotulado(unsigned char v, bool incluir1) {
    return v == kRotuloCanal || (incluir1 && v == kRotuloExtra);
}

/// The axis to sweep for physical extents ex, ey, ez.
int eixoVarredura(double ex, double ey, double ez) {
    // z is chosen only when strictly longer than both others, and x wins a tie with y: 10, 10, 10
    // gives 0 and 5, 8, 8 gives 1.
    if (ez > std::max(ex, ey)) return 2;
    return ex >= ey ? 0 : 1;
}

/// Smooths, limits the step and builds the polyline of the slice centroids.
vtkSmartPointer<vtkPolyData> construirLinha(const std::vector<P3>& brutos, const double esp[3]) {
    auto saida = vtkSmartPointer<vtkPolyData>::New();
    const int n = static_cast<int>(brutos.size());
    // A single centroid makes no line, so the caller gets an empty polydata, never null.
    if (n < 2) return saida;
    std::vector<P3> suaves(n);
    for (int k = 0; k < n; ++k) {
        // Mean of five neighbours with indices held inside the range, so the end points count
        // several times. For 0, 1, 2 the first point uses 0, 0, 0, 1, 2 and becomes 0.6, which
        // shortens the line slightly at its ends.
        const int ids[5] = {std::max(k - 2, 0), std::max(k - 1, 0), k, std::min(k + 1, n - 1), std::min(k + 2, n - 1)};
        P3 s{0, 0, 0};
        for (int i : ids)
            for (int c = 0; c < 3; ++c) s[c] += brutos[i][c];
        for (int c = 0; c < 3; ++c) suaves[k][c] = s[c] / 5.0;
    }
    // The longest step allowed between points: 2.2 times the finest spacing but at least 0.6.
    // Spacing 0.5 gives 1.1, spacing 0.08 gives 0.6.
    const double passoMax = std::max(2.2 * std::min({esp[0], esp[1], esp[2]}), 0.6);
    vtkNew<vtkPoints> pts;
    pts->SetDataTypeToDouble();
    P3 anterior = suaves[0];
    pts->InsertNextPoint(anterior.data());
    for (int k = 1; k < n; ++k) {
        P3 d{suaves[k][0] - anterior[0], suaves[k][1] - anterior[1], suaves[k][2] - anterior[2]};
        const double dist = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        P3 p = suaves[k];
        // A longer step keeps its direction but is cut to passoMax: a distance of 1.5 with a limit
        // of 0.6 is scaled by 0.4. The next step is measured from the shortened point, so a jump
        // is caught up over several points, and their number stays n.
        if (dist > passoMax && dist > 1e-9)
            for (int c = 0; c < 3; ++c) p[c] = anterior[c] + d[c] * (passoMax / dist);
        pts->InsertNextPoint(p.data());
        anterior = p;
    }
    vtkNew<vtkCellArray> linhas;
    linhas->InsertNextCell(static_cast<vtkIdType>(n));
    for (vtkIdType i = 0; i < n; ++i) linhas->InsertCellPoint(i);
    saida->SetPoints(pts);
    saida->SetLines(linhas);
    return saida;
}

/// Per-slice sums of the voxel indices, turned into world centroids.
struct Fatias {
    std::vector<double> s[3];
    std::vector<long long> n;
    explicit Fatias(int tamanho) : n(tamanho, 0) {
        for (auto& v : s) v.assign(tamanho, 0.0);
    }
    // f is the slice along the sweep axis, counted from the start of the range given to the
    // constructor; x, y and z are indices within the whole mask, because centros adds only the
    // extent offset.
    void somar(int f, int x, int y, int z) {
        s[0][f] += x;
        s[1][f] += y;
        s[2][f] += z;
        ++n[f];
    }
    std::vector<P3> centros(const Grade& g) const {
        std::vector<P3> r;
        for (size_t f = 0; f < n.size(); ++f) {
            // Empty slices give no point, which also avoids dividing by zero; the line then runs
            // straight across the gap.
            if (n[f] == 0) continue;
            P3 p;
            // Mean index to world position: indices 10 and 12 average 11, and with offset 0,
            // spacing 0.5 and origin 3 that gives 8.5.
            for (int c = 0; c < 3; ++c) p[c] = (s[c][f] / n[f] + g.ext0[c]) * g.esp[c] + g.org[c];
            r.push_back(p);
        }
        return r;
    }
};

}  // namespace

vtkSmartPointer<vtkPolyData> extrairLinhaCentralCanal(vtkImageData* mascara, bool incluirRotulo1) {
    Grade g;
    if (!lerGrade(mascara, g)) return vtkSmartPointer<vtkPolyData>::New();
    const int eixo = eixoVarredura(g.dim[0] * g.esp[0], g.dim[1] * g.esp[1], g.dim[2] * g.esp[2]);
    Fatias fatias(g.dim[eixo]);
    const unsigned char* p = g.dados;
    // p advances together with x, so the loops must keep this nesting to follow the memory order,
    // x fastest. Separate pieces that share a slice are averaged together, which puts the point
    // between them.
    for (int z = 0; z < g.dim[2]; ++z)
        for (int y = 0; y < g.dim[1]; ++y)
            for (int x = 0; x < g.dim[0]; ++x, ++p)
                if (rotulado(*p, incluirRotulo1)) fatias.somar(eixo == 0 ? x : eixo == 1 ? y : z, x, y, z);
    return construirLinha(fatias.centros(g), g.esp);
}

std::vector<vtkSmartPointer<vtkPolyData>> extrairLinhasCentraisCanal(vtkImageData* mascara, bool incluirRotulo1) {
    std::vector<vtkSmartPointer<vtkPolyData>> saida;
    Grade g;
    if (!lerGrade(mascara, g)) return saida;
    const long long nx = g.dim[0], ny = g.dim[1];
    // The box of the labelled voxels: the marks and component numbers
    // cover only it.
    int lo[3] = {g.dim[0], g.dim[1], g.dim[2]}, hi[3] = {-1, -1, -1};
    const unsigned char* p = g.dados;
    for (int z = 0; z < g.dim[2]; ++z)
        for (int y = 0; y < g.dim[1]; ++y, p += nx) {
            // Scans each row inwards from both ends. The second scan needs no bound, since the
            // first has already found a labelled voxel.
            int x0 = 0;
            while (x0 < nx && !rotulado(p[x0], incluirRotulo1)) ++x0;
            if (x0 == nx) continue;
            int x1 = static_cast<int>(nx) - 1;
            while (!rotulado(p[x1], incluirRotulo1)) --x1;
            lo[0] = std::min(lo[0], x0);
            hi[0] = std::max(hi[0], x1);
            lo[1] = std::min(lo[1], y);
            hi[1] = std::max(hi[1], y);
            lo[2] = std::min(lo[2], z);
            hi[2] = std::max(hi[2], z);
        }
    // hi keeps its -1 when no voxel is labelled; the box sizes below would make no sense then.
    if (hi[0] < 0) return saida;
    const long long bx = hi[0] - lo[0] + 1, by = hi[1] - lo[1] + 1, bz = hi[2] - lo[2] + 1;
    const long long total = bx * by * bz;
    std::vector<unsigned char> marcas(static_cast<size_t>(total), 0);
    // -1 marks a voxel that belongs to no piece yet; otherwise the value is the piece's index in
    // pecas.
    std::vector<std::int32_t> componente(static_cast<size_t>(total), -1);
    for (long long z = 0; z < bz; ++z)
        for (long long y = 0; y < by; ++y) {
            const unsigned char* linha = g.dados + ((z + lo[2]) * ny + (y + lo[1])) * nx + lo[0];
            unsigned char* m = marcas.data() + (z * by + y) * bx;
            for (long long x = 0; x < bx; ++x) m[x] = rotulado(linha[x], incluirRotulo1) ? 1 : 0;
        }

    // Bounds are inclusive and relative to the box, not to the mask.
    struct Peca {
        int lo[3], hi[3];
        long long voxels = 0;
    };
    std::vector<Peca> pecas;
    std::vector<long long> fila;
    fila.reserve(4096);
    for (long long i = 0; i < total; ++i) {
        if (!marcas[i] || componente[i] >= 0) continue;
        const auto id = static_cast<std::int32_t>(pecas.size());
        Peca pc{{INT32_MAX, INT32_MAX, INT32_MAX}, {-1, -1, -1}, 0};
        fila.clear();
        fila.push_back(i);
        componente[i] = id;
        // Breadth-first fill in which the queue is read by a moving index and never popped. A
        // voxel gets its number when it is queued, not when it is visited, so it cannot enter
        // twice.
        for (size_t cab = 0; cab < fila.size(); ++cab) {
            const long long v = fila[cab];
            // Undoes (z * by + y) * bx + x. With bx = 10 and by = 5, index 123 gives x = 3, y = 12
            // % 5 = 2, z = 123 / 50 = 2.
            const int x = static_cast<int>(v % bx), y = static_cast<int>((v / bx) % by),
                      z = static_cast<int>(v / (bx * by));
            const int c[3] = {x, y, z};
            for (int k = 0; k < 3; ++k) {
                pc.lo[k] = std::min(pc.lo[k], c[k]);
                pc.hi[k] = std::max(pc.hi[k], c[k]);
            }
            ++pc.voxels;
            // Visits all 26 neighbours, so voxels touching only at a corner belong to the same
            // piece. The voxel itself needs no exception because it already has a number.
            for (int dz = -1; dz <= 1; ++dz) {
                const int zz = z + dz;
                if (zz < 0 || zz >= bz) continue;
                for (int dy = -1; dy <= 1; ++dy) {
                    const int yy = y + dy;
                    if (yy < 0 || yy >= by) continue;
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int xx = x + dx;
                        if (xx < 0 || xx >= bx) continue;
                        const long long w = (zz * by + yy) * bx + xx;
                        if (marcas[w] && componente[w] < 0) {
                            componente[w] = id;
                            fila.push_back(w);
                        }
                    }
                }
            }
        }
        pecas.push_back(pc);
    }

    for (size_t id = 0; id < pecas.size(); ++id) {
        const Peca& pc = pecas[id];
        if (pc.voxels < kMinimoVoxelsPeca) continue;
        double ext[3];
        // Voxel counts are multiplied by the spacing so that the axis is chosen by physical
        // length. Each piece gets its own axis.
        for (int k = 0; k < 3; ++k) ext[k] = std::max(pc.hi[k] - pc.lo[k] + 1, 1) * g.esp[k];
        const int eixo = eixoVarredura(ext[0], ext[1], ext[2]);
        Fatias fatias(pc.hi[eixo] - pc.lo[eixo] + 1);
        for (int z = pc.lo[2]; z <= pc.hi[2]; ++z)
            for (int y = pc.lo[1]; y <= pc.hi[1]; ++y) {
                const std::int32_t* c = componente.data() + (z * by + y) * bx;
                for (int x = pc.lo[0]; x <= pc.hi[0]; ++x) {
                    // Bounding boxes of different pieces can overlap, so voxels of other pieces
                    // are passed over.
                    if (c[x] != static_cast<std::int32_t>(id)) continue;
                    const int idx[3] = {x, y, z};
                    // The slice counts from the start of the piece, while the coordinates are
                    // moved back from the box to the whole mask, as Fatias expects.
                    fatias.somar(idx[eixo] - pc.lo[eixo], x + lo[0], y + lo[1], z + lo[2]);
                }
            }
        auto linha = construirLinha(fatias.centros(g), g.esp);
        if (linha->GetNumberOfPoints() >= 2) saida.push_back(linha);
    }
    return saida;
}

vtkSmartPointer<vtkPolyData> linhaCanalParaPan(vtkImageData* mascara) {
    vtkNew<vtkAppendPolyData> juntar;
    int usadas = 0;
    for (const auto& l : extrairLinhasCentraisCanal(mascara, true)) {
        if (l->GetNumberOfPoints() <= 1 || l->GetNumberOfLines() < 1) continue;
        juntar->AddInputData(l);
        ++usadas;
    }
    // Reached when no piece gave a line, for example when the canal is broken into bits of fewer
    // than 24 voxels. The whole mask is then swept as one, with no minimum size.
    if (usadas == 0) return extrairLinhaCentralCanal(mascara, true);
    juntar->Update();
    auto saida = vtkSmartPointer<vtkPolyData>::New();
    saida->DeepCopy(juntar->GetOutput());
    return saida;
}

// The returned pointer stays owned by the cache and may stop being valid at the next call, which
// can replace or drop the line. A null mask empties the cache.
vtkPolyData* CCacheLinhaCanal::linha(vtkImageData* mascara) {
    if (!mascara) {
        m_mascara = nullptr;
        m_linha = nullptr;
        return nullptr;
    }
    const unsigned long tempo = mascara->GetMTime();
    // The modification time catches edits to the same image object. An empty line is stored like
    // any other, so a mask without a canal is not searched again until it changes.
    if (mascara != m_mascara || tempo != m_tempo || !m_linha) {
        m_linha = linhaCanalParaPan(mascara);
        m_mascara = mascara;
        m_tempo = tempo;
        ++m_calculos;
    }
    return m_linha;
}
