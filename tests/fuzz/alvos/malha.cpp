// Surface models from outside, read as the import reads them: STL through
// the program's own reader (points merged), PLY and OBJ through the guard's
// checks and then VTK's readers. The first byte picks the kind (the import
// picks it by the file's ending); the rest is the file. What a reader gives
// is then walked as the views walk it: every index of a cell must name a
// point, every coordinate must be finite where the checks promise it.
#include "NucleoFuzz.h"

#include "platform/CGuardaMalha.h"
#include "support/MalhasTeste.h"
#include "views/slices/LeitorStl.h"

#include <QFile>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkOBJReader.h>
#include <vtkPLYReader.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cmath>

namespace {

using ozra::plataforma::FormatoMalha;

const char* const kFinais[] = {".stl", ".ply", ".obj"};

/// The walk a view makes over a mesh: every cell's points, read.
void percorrer(vtkPolyData* malha, const char* tipo) {
    if (!malha) return;
    const vtkIdType nPontos = malha->GetNumberOfPoints();
    vtkPoints* pontos = malha->GetPoints();
    for (vtkCellArray* celulas : {malha->GetVerts(), malha->GetLines(), malha->GetPolys(), malha->GetStrips()}) {
        if (!celulas) continue;
        vtkNew<vtkIdList> ids;
        for (celulas->InitTraversal(); celulas->GetNextCell(ids);) {
            for (vtkIdType i = 0; i < ids->GetNumberOfIds(); ++i) {
                const vtkIdType id = ids->GetId(i);
                if (id < 0 || id >= nPontos)
                    ozra::fuzz::falha(QStringLiteral("%1: a cell names point %2 of %3").arg(tipo).arg(id).arg(nPontos));
                double p[3];
                pontos->GetPoint(id, p);
                if (!std::isfinite(p[0] + p[1] + p[2]))
                    ozra::fuzz::falha(QStringLiteral("%1: point %2 is not finite").arg(tipo).arg(id));
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    if (tamanho < 1) return 0;
    const int tipo = dados[0] % 3;
    const QString caminho = ozra::fuzz::gravarEntrada(dados + 1, tamanho - 1, QStringLiteral("modelo") + kFinais[tipo]);
    QString erro;
    if (tipo == 0) {
        auto malha = vtkSmartPointer<vtkPolyData>::New();
        if (lerStl(caminho, malha, &erro, true)) percorrer(malha, "STL");
        return 0;
    }
    const FormatoMalha formato = tipo == 1 ? FormatoMalha::Ply : FormatoMalha::Obj;
    // A fresh guard: the shared one remembers verdicts by path, size and
    // time, and every input here has the same path.
    ozra::plataforma::CGuardaMalha guarda;
    if (!guarda.verificar(caminho, formato, &erro)) return 0;
    const QByteArray nome = QFile::encodeName(caminho);
    if (formato == FormatoMalha::Ply) {
        vtkNew<vtkPLYReader> r;
        r->SetFileName(nome.constData());
        r->Update();
        percorrer(r->GetOutput(), "PLY");
    } else {
        vtkNew<vtkOBJReader> r;
        r->SetFileName(nome.constData());
        r->Update();
        percorrer(r->GetOutput(), "OBJ");
    }
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    using namespace ozra::teste;
    const auto semente = [&](const QString& nome, char tipo, const QByteArray& b) {
        ozra::fuzz::gravarSemente(pasta, nome, QByteArray(1, tipo) + b);
    };
    semente(QStringLiteral("binario.stl"), 0, stlBinario());
    semente(QStringLiteral("ascii.stl"), 0, stlAscii());
    semente(QStringLiteral("ascii.ply"), 1, plyAscii());
    semente(QStringLiteral("binario.ply"), 1, plyBinario(0, 1, 2));
    semente(QStringLiteral("binario-grande.ply"), 1, plyBinario(0, 1, 2, true));
    semente(QStringLiteral("triangulo.obj"), 2, objTriangulo());
    int i = 0;
    for (const MalhaHostil& h : malhasHostis()) {
        const QString n = QString::fromLatin1(h.nome);
        const char tipo = n.endsWith(QLatin1String(".stl")) ? 0 : n.endsWith(QLatin1String(".ply")) ? 1 : 2;
        if (n.endsWith(QLatin1String(".wrl"))) continue;
        semente(QStringLiteral("hostil-%1-%2").arg(++i).arg(n), tipo, h.dados);
    }
}
