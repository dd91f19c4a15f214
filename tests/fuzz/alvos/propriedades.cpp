// The property file of a scene element ("<model>.prop", from a case folder
// or beside a model someone sent), read and checked as the element list
// reads it, then applied to an actor as it applies it: the matrix as the
// actor's user transform, else the pose lines. The mesh crop then inverts
// the actor's matrix, so a file the reader accepted must give an actor
// whose matrix is finite and invertible.
#include "NucleoFuzz.h"

#include "views/volume3d/ArquivoProp.h"

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString caminho = ozra::fuzz::gravarEntrada(dados, tamanho, QStringLiteral("modelo.stl.prop"));
    PropriedadesElemento p;
    QString motivo;
    if (!lerArquivoProp(caminho, p, &motivo)) {
        if (motivo.isEmpty()) ozra::fuzz::falha(QStringLiteral("a file that is there refused without a reason"));
        return 0;
    }
    if (p.quantidadeMatriz != 0 && p.quantidadeMatriz != 16)
        ozra::fuzz::falha(QStringLiteral("a matrix count of %1 accepted").arg(p.quantidadeMatriz));
    vtkNew<vtkActor> ator;
    if (p.quantidadeMatriz > 0) {
        vtkNew<vtkTransform> t;
        t->Identity();
        t->Concatenate(p.matriz);
        ator->SetUserTransform(t);
    } else {
        ator->SetPosition(p.posicao);
        ator->SetOrientation(p.orientacao);
        ator->SetScale(p.escala);
    }
    vtkMatrix4x4* m = ator->GetMatrix();
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m->GetElement(i / 4, i % 4)))
            ozra::fuzz::falha(QStringLiteral("an accepted file gives the actor a matrix that is not finite"));
    const double det = m->Determinant();
    if (!std::isfinite(det) || det == 0.0)
        ozra::fuzz::falha(QStringLiteral("an accepted file gives the actor a singular matrix (%1)").arg(det));
    vtkNew<vtkMatrix4x4> inversa;
    vtkMatrix4x4::Invert(m, inversa);
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(inversa->GetElement(i / 4, i % 4)))
            ozra::fuzz::falha(QStringLiteral("an accepted file gives the actor a matrix whose inverse is not finite"));
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    const QByteArray matriz = "1 0 0 7\n0 1 0 8\n0 0 1 9\n0 0 0 1\n";
    // The forms the element list writes (version 4, with and without a
    // matrix and a crop box) and the older ones it still reads.
    const struct {
        const char* nome;
        QByteArray texto;
    } sementes[] = {
        {"v4-matriz.prop", "1.500 -2.000 3.000\n0.000 0.000 90.000\n1.000 1.000 1.000\n4\n16\n" + matriz +
                               "1\n-10.000 -10.000 -5.000 10.000 10.000 5.000\n12\n"},
        {"v4-pose.prop", "1.000 2.000 3.000\n0.000 0.000 0.000\n2.000 2.000 2.000\n4\n0\n0\n0 0 0 0 0 0\n17\n"},
        {"v3-corte.prop", "1 2 3\n0 0 0\n1 1 1\n3\n0\n1\n0 0 0 1 1 1\n"},
        {"v2-matriz.prop", "1 2 3\n0 0 0\n1 1 1\n2\n" + matriz},
        {"tres-linhas.prop", "1 2 3\n0 0 90\n2 2 2\n"},
    };
    for (const auto& s : sementes) ozra::fuzz::gravarSemente(pasta, QString::fromLatin1(s.nome), s.texto);
}
