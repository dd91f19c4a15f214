/*
 * Reads the whole file into memory, gathers its facets through percorrerStl into local arrays, and
 * hands them to `saida` only once the walk has succeeded, either as read or with equal points
 * merged.
 */
#include "views/slices/LeitorStl.h"

#include "platform/VerificacaoMalha.h"

#include <QByteArray>
#include <QFile>

#include <vtkCellArray.h>
#include <vtkMergePoints.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

namespace {

// Returns false so that a caller can set the message and leave in one statement; `erro` may be
// null.
bool falhar(QString* erro, const QString& texto) {
    if (erro) *erro = texto;
    return false;
}

}  // namespace

bool lerStl(const QString& caminho, vtkPolyData* saida, QString* erro, bool mesclarPontos) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return falhar(erro, QStringLiteral("Cannot open the STL file \"%1\".").arg(caminho));
    const QByteArray dados = f.readAll();
    vtkNew<vtkPoints> pts;
    vtkNew<vtkCellArray> tri;
    const bool ok = ozra::plataforma::percorrerStl(dados, [&](const double* p) {
        vtkIdType ids[3];
        // `p` holds nine doubles, corner v starting at p[3 * v]; vtkPoints stores them as floats
        // by default.
        for (int v = 0; v < 3; ++v) ids[v] = pts->InsertNextPoint(p + 3 * v);
        tri->InsertNextCell(3, ids);
    });
    if (!ok) return falhar(erro, QStringLiteral("The STL file \"%1\" is damaged or holds no triangles.").arg(caminho));
    if (!mesclarPontos) {
        saida->SetPoints(pts);
        saida->SetPolys(tri);
        return true;
    }
    // As vtkSTLReader merges: an exact-coordinate locator over the points
    // read, in single precision.
    vtkNew<vtkPoints> unicos;
    vtkNew<vtkCellArray> triUnicos;
    vtkNew<vtkMergePoints> localizador;
    // The locator lays its bins over these bounds, so all points must be read before it starts.
    localizador->InitPointInsertion(unicos, pts->GetBounds());
    const vtkIdType* ids = nullptr;
    vtkIdType n = 0;
    for (tri->InitTraversal(); tri->GetNextCell(n, ids);) {
        vtkIdType novos[3];
        for (int v = 0; v < 3; ++v) localizador->InsertUniquePoint(pts->GetPoint(ids[v]), novos[v]);
        // Corners of a dropped triangle stay in `unicos`, even if no other triangle uses them.
        if (novos[0] != novos[1] && novos[0] != novos[2] && novos[1] != novos[2]) triUnicos->InsertNextCell(3, novos);
    }
    saida->SetPoints(unicos);
    saida->SetPolys(triUnicos);
    return true;
}
