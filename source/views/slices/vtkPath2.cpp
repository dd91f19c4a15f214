/*
 * Turns the first line cell of a polyline into a private list of points with running arc lengths,
 * and answers geometric queries by arc length. `setEntrada` only swaps the input; the points
 * change when `atualizar` runs, so that call comes before the queries. `indiceDe` finds the
 * segment for a parameter, and `getPonto` and `tangenteEm` build on it, as do the frame, direction
 * and nearest-point queries. Many results live in member buffers that the next query overwrites,
 * and `setParametro` does not refresh the stored tangent.
 */
#include "views/slices/vtkPath2.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPerspectiveTransform.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(vtkPath2);

vtkPath2::vtkPath2()
    : pontos(vtkSmartPointer<vtkPoints>::New()),
      transformada(vtkSmartPointer<vtkPerspectiveTransform>::New()),
      pontosReamostrados(vtkSmartPointer<vtkPoints>::New()),
      pontosProjetados(vtkSmartPointer<vtkPoints>::New()),
      matriz(vtkSmartPointer<vtkMatrix4x4>::New()) {
    // vtkPoints holds floats by default; doubles keep the stored points in step with the arc
    // lengths, which `atualizar` sums from the double input coordinates.
    pontos->SetDataTypeToDouble();
    pontosReamostrados->SetDataTypeToDouble();
    pontosProjetados->SetDataTypeToDouble();
}

vtkPath2::~vtkPath2() {
    // Gives back the reference taken by `setEntrada`.
    setEntrada(nullptr);
}

void vtkPath2::setEntrada(vtkPolyData* e) {
    if (e == m_entrada) return;
    // The new input is registered before the old one is released, so an object kept alive only
    // through the old input survives the swap.
    if (e) e->Register(this);
    if (m_entrada) m_entrada->UnRegister(this);
    m_entrada = e;
    Modified();
}

vtkPolyData* vtkPath2::entrada() {
    return m_entrada;
}

void vtkPath2::atualizar(bool semUltimo) {
    vtkNew<vtkIdList> ids;
    // Without an input or a line, `ids` stays empty, n is 0 and the code below empties the path
    // instead of keeping the former one.
    if (m_entrada && m_entrada->GetLines() && m_entrada->GetLines()->GetNumberOfCells() > 0) {
        m_entrada->GetLines()->InitTraversal();
        m_entrada->GetLines()->GetNextCell(ids);
    }
    vtkIdType n = ids->GetNumberOfIds();
    // The closing point of a closed line is not part of the path: it is not
    // kept as a stale last point either, so every query sees only real ones.
    if (semUltimo && n > 0) --n;
    // Both containers must have n entries, since the queries use one index for the two. With an
    // unchanged count the values are overwritten in place.
    if (pontos->GetNumberOfPoints() != n || static_cast<vtkIdType>(distancias.size()) != n) {
        pontos->SetNumberOfPoints(n);
        distancias.assign(static_cast<size_t>(n), 0.0);
    }
    double anterior[3] = {0, 0, 0};
    for (vtkIdType i = 0; i < n; ++i) {
        double p[3];
        m_entrada->GetPoint(ids->GetId(i), p);
        pontos->SetPoint(i, p);
        // Running sum of segment lengths: (0,0,0), (3,4,0), (3,4,2) give 0, 5, 7. A repeated point
        // repeats its distance, so the list does not decrease, which the binary search in
        // `indiceDe` relies on.
        distancias[static_cast<size_t>(i)] =
            i == 0 ? 0.0
                   : distancias[static_cast<size_t>(i - 1)] + std::sqrt(vtkMath::Distance2BetweenPoints(p, anterior));
        std::copy(p, p + 3, anterior);
    }
    comprimento = n > 0 ? distancias.back() : 0.0;
    // SetPoint does not mark the vtkPoints as modified, so users of `getPontos` would miss the new
    // coordinates without this call.
    pontos->Modified();
    Modified();
}

double vtkPath2::getComprimento() {
    return comprimento;
}

double* vtkPath2::getDistancias() {
    // Points into the vector, so a later `atualizar` that changes the point count can invalidate
    // it.
    return distancias.empty() ? nullptr : distancias.data();
}

// Sums the least-squares normal equations and solves them by Cramer's rule. Points (0,0,0),
// (1,0,1), (0,1,0) give a determinant of 1, A = 1 and B = 0, so the normal becomes (0.707, 0,
// -0.707) and the answer is 1.414.
double vtkPath2::ajustarNormal() {
    double sxx = 0, sxy = 0, sx = 0, syy = 0, sy = 0, sxz = 0, syz = 0, sz = 0;
    const vtkIdType n = pontos->GetNumberOfPoints();
    for (vtkIdType i = 0; i < n; ++i) {
        double p[3];
        pontos->GetPoint(i, p);
        sxx += p[0] * p[0];
        sxy += p[0] * p[1];
        sx += p[0];
        syy += p[1] * p[1];
        sy += p[1];
        sxz += p[0] * p[2];
        syz += p[1] * p[2];
        sz += p[2];
    }
    const double nn = static_cast<double>(n);
    double m[3][3] = {{sxx, sxy, sx}, {sxy, syy, sy}, {sx, sy, nn}};
    const double det = vtkMath::Determinant3x3(m);
    // Points on one line in the x-y plane, or fewer than three, give a determinant of 0 up to
    // rounding; the negated test also catches NaN. A fitted length is at least 1 because of the -1
    // component, so the caller can tell the two answers apart.
    if (!(det > 0.001)) return det;
    const double r[3] = {sxz, syz, sz};
    double col[3][3];
    double solucao[2];
    // Column k is replaced by the right-hand side. C is not solved for, as the plane's offset has
    // no effect on its normal.
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) col[i][j] = j == k ? r[i] : m[i][j];
        solucao[k] = vtkMath::Determinant3x3(col) / det;
    }
    double v[3] = {solucao[0], solucao[1], -1.0};
    const double comprimentoV = vtkMath::Normalize(v);
    setNormal(v);
    return comprimentoV;
}

void vtkPath2::setNormal(const double n[3]) {
    setNormal(n[0], n[1], n[2]);
}

void vtkPath2::setNormal(double x, double y, double z) {
    if (normal[0] == x && normal[1] == y && normal[2] == z) return;
    normal[0] = x;
    normal[1] = y;
    normal[2] = z;
    Modified();
}

void vtkPath2::getNormal(double n[3]) {
    std::copy(normal, normal + 3, n);
}

void vtkPath2::getNormal(double& x, double& y, double& z) {
    x = normal[0];
    y = normal[1];
    z = normal[2];
}

double* vtkPath2::getNormal() {
    return normal;
}

// Binary search; with distances 0, 5, 7 a p of 3 or 5 gives 1, 9 gives 2 and -1 gives 0. An empty
// path would give -1, so callers check for points first.
int vtkPath2::indiceDe(double p) const {
    const auto it = std::lower_bound(distancias.begin(), distancias.end(), p);
    if (it == distancias.end()) return static_cast<int>(distancias.size()) - 1;
    return static_cast<int>(it - distancias.begin());
}

void vtkPath2::tangenteEm(double p, double t[3]) {
    const vtkIdType n = pontos->GetNumberOfPoints();
    if (n == 0) return;
    if (n == 1) {
        t[0] = t[1] = t[2] = 0;
        return;
    }
    // At a vertex this picks the segment that ends there: with distances 0, 5, 7, p = 5 uses
    // points 0 and 1. Index 0 has no segment before it and takes the first one.
    const int a = indiceDe(p);
    double p0[3], p1[3];
    pontos->GetPoint(a > 0 ? a - 1 : 0, p0);
    pontos->GetPoint(a > 0 ? a : 1, p1);
    for (int i = 0; i < 3; ++i) t[i] = p1[i] - p0[i];
}

double* vtkPath2::calcularTangente() {
    if (pontos->GetNumberOfPoints() == 0) return nullptr;
    // The stored tangent is what `girarNormal` and directions 1 to 3 read later, so call this
    // after moving the parameter and before using them.
    tangenteEm(parametro, tangente);
    return tangente;
}

// The double cross product removes the normal's component along the tangent and keeps its side:
// normal (0,0,1) with tangent (1,0,1) gives (-1,0,1) before normalising.
void vtkPath2::ortogonalizarNormal() {
    double* t = calcularTangente();
    if (!t) return;
    double c[3], r[3];
    vtkMath::Cross(normal, t, c);
    vtkMath::Cross(t, c, r);
    // A normal parallel to the tangent, or a zero tangent, leaves nothing to normalise; the old
    // normal is kept.
    if (vtkMath::Normalize(r) <= 0) return;
    setNormal(r);
}

vtkPoints* vtkPath2::getPontos() {
    return pontos;
}

void vtkPath2::girarNormal(double graus) {
    // The transform object is reused and RotateWXYZ concatenates, so without the reset the angles
    // of earlier calls would add up.
    transformada->Identity();
    transformada->RotateWXYZ(graus, tangente);
    double r[3];
    transformada->TransformPoint(normal, r);
    if (vtkMath::Normalize(r) <= 0) return;
    setNormal(r);
}

void vtkPath2::reamostrar(int n, double passo) {
    n = std::max(0, n);
    pontosReamostrados->SetNumberOfPoints(n);
    const int total = static_cast<int>(pontos->GetNumberOfPoints());
    if (total == 0) {
        // An empty path gives no samples, rather than n points without coordinates.
        pontosReamostrados->SetNumberOfPoints(0);
        return;
    }
    // Sample lengths grow with k, so i only moves forward and one pass serves them all. With
    // distances 0, 5, 7 and passo 2, s = 6 stops at i = 2 with t = 0.5, and s = 8 runs past the
    // end and takes the last point.
    int i = 0;
    for (int k = 0; k < n; ++k) {
        const double s = k * passo;
        double p[3];
        if (k == 0) {
            pontos->GetPoint(0, p);
        } else {
            while (i < total && distancias[static_cast<size_t>(i)] < s) ++i;
            if (i >= total) {
                pontos->GetPoint(total - 1, p);
            } else if (i == 0) {
                pontos->GetPoint(0, p);
            } else {
                double a[3], b[3];
                pontos->GetPoint(i - 1, a);
                pontos->GetPoint(i, b);
                const double d0 = distancias[static_cast<size_t>(i - 1)], d1 = distancias[static_cast<size_t>(i)];
                const double t = d1 > d0 ? (s - d0) / (d1 - d0) : 0.0;
                for (int c = 0; c < 3; ++c) p[c] = a[c] + t * (b[c] - a[c]);
            }
        }
        pontosReamostrados->SetPoint(k, p);
    }
    pontosReamostrados->Modified();
}

void vtkPath2::reamostrarProjetado(int tipo, int n, double passo) {
    reamostrar(n, passo);
    const vtkIdType m = pontosReamostrados->GetNumberOfPoints();
    pontosProjetados->SetNumberOfPoints(m);
    double origem[3] = {0, 0, 0};
    if (double* c = getPonto()) std::copy(c, c + 3, origem);
    double nrm[3];
    // Both calls return the same member buffer, so the two pointers span one array.
    std::copy(vetorDirecao(tipo), vetorDirecao(tipo) + 3, nrm);
    // A zero direction defines no plane; the samples are then copied unprojected.
    const bool plano = vtkMath::Normalize(nrm) > 0;
    for (vtkIdType k = 0; k < m; ++k) {
        double p[3], q[3];
        pontosReamostrados->GetPoint(k, p);
        if (plano)
            vtkPlane::ProjectPoint(p, origem, nrm, q);
        else
            std::copy(p, p + 3, q);
        pontosProjetados->SetPoint(k, q);
    }
    pontosProjetados->Modified();
}

vtkPoints* vtkPath2::getPontosReamostrados() {
    return pontosReamostrados;
}

vtkPoints* vtkPath2::getPontosProjetados() {
    return pontosProjetados;
}

void vtkPath2::setParametro(double p) {
    if (p == parametro) return;
    parametro = p;
    Modified();
}

double vtkPath2::getParametro() {
    return parametro;
}

double* vtkPath2::getPonto() {
    const vtkIdType n = pontos->GetNumberOfPoints();
    if (n == 0) return nullptr;
    const double p = parametro;
    const int a = indiceDe(p);
    const double da = distancias[static_cast<size_t>(a)];
    // The end cases come first because interpolation reads index a - 1. With distances 0, 5, 7, p
    // = 3 gives a = 1 and t = 0.6 below, while p = 9 exceeds da = 7 and gives the last point.
    if (p == da || p <= 0 || a == 0) {
        pontos->GetPoint(p <= 0 || a == 0 ? 0 : a, ponto);
    } else if (p > da) {
        pontos->GetPoint(n - 1, ponto);
    } else {
        const double d0 = distancias[static_cast<size_t>(a - 1)];
        double p0[3], p1[3];
        pontos->GetPoint(a - 1, p0);
        pontos->GetPoint(a, p1);
        if (da > d0) {
            const double t = (p - d0) / (da - d0);
            for (int i = 0; i < 3; ++i) ponto[i] = (1 - t) * p0[i] + t * p1[i];
        } else {
            std::copy(p1, p1 + 3, ponto);
        }
    }
    return ponto;
}

void vtkPath2::gerarPontos(int tipo, int n, double passo) {
    if (tipo == 0)
        reamostrar(n, passo);
    else if (tipo != 5)
        reamostrarProjetado(tipo, n, passo);
}

// Branches as `gerarPontos` does, so the same tipo fetches what that call filled.
vtkPoints* vtkPath2::pontosPorTipo(int tipo) {
    if (tipo == 0) return pontosReamostrados;
    if (tipo == 5) return nullptr;
    return pontosProjetados;
}

double* vtkPath2::vetorDirecao(int tipo) {
    switch (tipo) {
        case 0: std::copy(normal, normal + 3, direcao); break;
        case 1:
        case 2:
        case 3:
            // The comparisons give 1 for the chosen axis and 0 for the others: tipo 2 makes
            // (0,1,0). A tangent along that axis yields a zero direction.
            eixo[0] = tipo == 1;
            eixo[1] = tipo == 2;
            eixo[2] = tipo == 3;
            vtkMath::Cross(tangente, eixo, direcao);
            vtkMath::Normalize(direcao);
            break;
        case 4:
            calcularTangente();
            vtkMath::Cross(normal, tangente, direcao);
            vtkMath::Normalize(direcao);
            break;
        case 5:
            calcularTangente();
            std::copy(tangente, tangente + 3, direcao);
            break;
        default: break;
    }
    return direcao;
}

void vtkPath2::pontoNoParametro(double p, double saida[3]) {
    setParametro(p);
    if (double* c = getPonto()) std::copy(c, c + 3, saida);
}

double vtkPath2::pontoEDirecao(double p, double saida[3], double dir[3]) {
    setParametro(p);
    double* t = calcularTangente();
    if (!t) return 0;
    double c[3];
    vtkMath::Cross(normal, t, c);
    const double l = vtkMath::Norm(c);
    for (int i = 0; i < 3; ++i) dir[i] = l > 0 ? c[i] / l : 0.0;
    // A tangent exists only for a path with points, so `getPonto` cannot be null here.
    std::copy(getPonto(), getPonto() + 3, saida);
    return l;
}

// Column 1 takes the normal as it stands, so the axes are orthonormal only if it has unit length
// and is perpendicular to the tangent, as `ortogonalizarNormal` makes it. The matrix is reused by
// the next call; an empty path gives the identity.
vtkMatrix4x4* vtkPath2::matrizCorte(double largura, double altura) {
    matriz->Identity();
    double* tp = calcularTangente();
    double* c = getPonto();
    if (!tp || !c) return matriz;
    // A unit tangent keeps the frame a rotation: the difference of two
    // samples 0.05 mm apart would otherwise shrink the slice axis.
    double t[3] = {tp[0], tp[1], tp[2]};
    vtkMath::Normalize(t);
    double s[3];
    vtkMath::Cross(normal, t, s);
    vtkMath::Normalize(s);
    for (int i = 0; i < 3; ++i) {
        matriz->SetElement(i, 0, s[i]);
        matriz->SetElement(i, 1, normal[i]);
        matriz->SetElement(i, 2, t[i]);
        // For 40 x 20 the corner is c - 20 s - 10 normal, so the local point (20, 10, 0) lands on
        // the path.
        matriz->SetElement(i, 3, c[i] - largura / 2 * s[i] - altura / 2 * normal[i]);
    }
    return matriz;
}

void vtkPath2::pontoMaisProximo(const double origem[3], double resultado[3], double inicio, double fim, double passo,
                                double referencia) {
    resultado[0] = resultado[1] = resultado[2] = 0;
    // A step of zero or less would keep the loop from ending, and an empty path has no point to
    // copy.
    if (!(passo > 0) || pontos->GetNumberOfPoints() == 0) return;
    double melhor = 50000;
    auto distanciaXY = [](const double* a, double bx, double by) { return std::hypot(a[0] - bx, a[1] - by); };
    for (double x = inicio; x < fim; x += passo) {
        // Moves the shared parameter, which is left at the last sample tried, not at the nearest;
        // that one is in resultado[2].
        setParametro(x);
        double p[3];
        std::copy(getPonto(), getPonto() + 3, p);
        double t[3];
        tangenteEm(x, t);
        double dir[3];
        vtkMath::Cross(normal, t, dir);
        vtkMath::Normalize(dir);
        const double l = distanciaXY(origem, p[0], p[1]);
        // The strict comparison keeps the first of equally near samples.
        if (l < melhor) {
            const double o = distanciaXY(origem, p[0] + l * dir[0], p[1] + l * dir[1]);
            const double v = distanciaXY(origem, p[0] - l * dir[0], p[1] - l * dir[1]);
            // Tries both sides at distance l and sees which lands nearer. With direction (0,1),
            // sample (0,0) and origem (0,2), o = 0 and v = 4, so the answer is -2: the side of
            // normal x tangent is negative.
            resultado[0] = v > o ? -l : l;
            resultado[1] = referencia - origem[2];
            resultado[2] = x;
            melhor = l;
        }
    }
}

void vtkPath2::PrintSelf(ostream& os, vtkIndent indent) {
    Superclass::PrintSelf(os, indent);
    os << indent << "comprimento: " << comprimento << "\n";
    os << indent << "pontos: " << pontos->GetNumberOfPoints() << "\n";
    os << indent << "distancias: " << distancias.size() << "\n";
    os << indent << "normal: (" << normal[0] << ", " << normal[1] << ", " << normal[2] << ")\n";
    os << indent << "tangente: (" << tangente[0] << ", " << tangente[1] << ", " << tangente[2] << ")\n";
    os << indent << "entrada: " << static_cast<void*>(m_entrada) << "\n";
    os << indent << "pontosReamostrados: " << pontosReamostrados->GetNumberOfPoints() << "\n";
    os << indent << "pontosProjetados: " << pontosProjetados->GetNumberOfPoints() << "\n";
    os << indent << "parametro: " << parametro << "\n";
    os << indent << "ponto: (" << ponto[0] << ", " << ponto[1] << ", " << ponto[2] << ")\n";
    os << indent << "eixo: (" << eixo[0] << ", " << eixo[1] << ", " << eixo[2] << ")\n";
    os << indent << "direcao: (" << direcao[0] << ", " << direcao[1] << ", " << direcao[2] << ")\n";
    os << indent << "transformada:\n";
    transformada->PrintSelf(os, indent.GetNextIndent());
    os << indent << "matriz:\n";
    matriz->PrintSelf(os, indent.GetNextIndent());
}
