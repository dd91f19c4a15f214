#include "views/slices/LeitorStl.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr qint64 kCabecalho = 84;
constexpr qint64 kFaceta = 50;

bool falhar(QString* erro, const QString& texto) {
    if (erro) *erro = texto;
    return false;
}

bool lerBinario(const QByteArray& dados, vtkPoints* pts, vtkCellArray* tri) {
    std::uint32_t n = 0;
    std::memcpy(&n, dados.constData() + 80, 4);
    for (std::uint32_t f = 0; f < n; ++f) {
        const char* base = dados.constData() + kCabecalho + static_cast<qint64>(f) * kFaceta + 12;
        vtkIdType ids[3];
        for (int v = 0; v < 3; ++v) {
            float xyz[3];
            std::memcpy(xyz, base + 12 * v, 12);
            if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2])) return false;
            ids[v] = pts->InsertNextPoint(xyz[0], xyz[1], xyz[2]);
        }
        tri->InsertNextCell(3, ids);
    }
    return true;
}

bool lerTexto(const QByteArray& dados, vtkPoints* pts, vtkCellArray* tri) {
    const QList<QByteArray> t = dados.simplified().split(' ');
    int i = 0;
    const int n = t.size();
    if (n < 1 || t[0] != "solid") return false;
    // The solid's name runs up to the first facet (or the end).
    ++i;
    while (i < n && t[i] != "facet" && t[i] != "endsolid") ++i;
    auto numero = [&](double& x) {
        if (i >= n) return false;
        bool ok = false;
        x = t[i++].toDouble(&ok);
        return ok && std::isfinite(x);
    };
    auto palavra = [&](const char* w) { return i < n && t[i++] == w; };
    while (i < n && t[i] == "facet") {
        ++i;
        double x;
        if (!palavra("normal") || !numero(x) || !numero(x) || !numero(x)) return false;
        if (!palavra("outer") || !palavra("loop")) return false;
        vtkIdType ids[3];
        for (int v = 0; v < 3; ++v) {
            double p[3];
            if (!palavra("vertex") || !numero(p[0]) || !numero(p[1]) || !numero(p[2])) return false;
            ids[v] = pts->InsertNextPoint(p);
        }
        if (!palavra("endloop") || !palavra("endfacet")) return false;
        tri->InsertNextCell(3, ids);
    }
    return i < n && t[i] == "endsolid";
}

}  // namespace

bool lerStl(const QString& caminho, vtkPolyData* saida, QString* erro) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return falhar(erro, QStringLiteral("Cannot open the STL file \"%1\".").arg(caminho));
    const QByteArray dados = f.readAll();
    vtkNew<vtkPoints> pts;
    vtkNew<vtkCellArray> tri;
    bool binario = false;
    if (dados.size() >= kCabecalho) {
        std::uint32_t n = 0;
        std::memcpy(&n, dados.constData() + 80, 4);
        binario = kCabecalho + static_cast<qint64>(n) * kFaceta == dados.size();
    }
    bool ok = false;
    if (binario)
        ok = lerBinario(dados, pts, tri);
    else if (dados.trimmed().startsWith("solid"))
        ok = lerTexto(dados, pts, tri);
    if (!ok || tri->GetNumberOfCells() == 0)
        return falhar(erro, QStringLiteral("The STL file \"%1\" is damaged or holds no triangles.").arg(caminho));
    saida->SetPoints(pts);
    saida->SetPolys(tri);
    return true;
}
