#include "volume/PosicaoDente.h"

#include "app/Lados.h"
#include "stores/ItemTemplate.h"
#include "stores/Template.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CAtor.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/TiposAtor.h"
#include "volume/CVolumeCTR.h"

#include <vtkActor.h>
#include <vtkMath.h>
#include <vtkPoints.h>
#include <vtkProp3D.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <vector>

namespace {

/// The kinds of curve that are no arch: canals (mandibular, endodontic, from
/// the mask) and implants.
bool curvaDeArco(const CAtor& a) {
    return a.curva && a.curva->itens.size() >= 2 && a.lado == kLadoAxial && a.tipo != 4 && a.tipo != 13 &&
           a.tipo != 14 && a.tipo != kTipoAtorCaixa;
}

double comprimentoNos(const QList<ItemTemplate>& itens) {
    double l = 0;
    for (int i = 1; i < itens.size(); ++i)
        l += std::hypot(itens[i].x - itens[i - 1].x, itens[i].y - itens[i - 1].y, itens[i].z - itens[i - 1].z);
    return l;
}

/// The arch's points: the panoramic curve's; when the panoramic holds none
/// (another phase became current, as the guided flow's guide phase does),
/// the longest curve drawn on the axial view that is no canal.
vtkSmartPointer<vtkPoints> pontosDoArco(const CVolumeCTR& estudo) {
    const PanControle* pan = estudo.panControle;
    if (pan && pan->pontos && pan->pontos->GetNumberOfPoints() >= 2) return pan->pontos;
    const CAtor* melhor = nullptr;
    if (estudo.elementos)
        for (const CAtor* a : estudo.elementos->elementos)
            if (a && curvaDeArco(*a) &&
                (!melhor || comprimentoNos(a->curva->itens) > comprimentoNos(melhor->curva->itens)))
                melhor = a;
    if (!melhor) return nullptr;
    auto pontos = vtkSmartPointer<vtkPoints>::New();
    for (const ItemTemplate& i : melhor->curva->itens) pontos->InsertNextPoint(i.x, i.y, i.z);
    return pontos;
}

}  // namespace

bool posicaoDenteNoArco(const CVolumeCTR& estudo, int fdi, double saida[3]) {
    const int quadrante = fdi / 10, dente = fdi % 10;
    if (quadrante < 1 || quadrante > 4 || dente < 1 || dente > 8) return false;
    const vtkSmartPointer<vtkPoints> arco = pontosDoArco(estudo);
    vtkPoints* pontos = arco.Get();
    if (!pontos || pontos->GetNumberOfPoints() < 2) return false;
    const vtkIdType n = pontos->GetNumberOfPoints();
    // Arc length at every node.
    std::vector<double> s(static_cast<std::size_t>(n), 0.0);
    for (vtkIdType i = 1; i < n; ++i) {
        double a[3], b[3];
        pontos->GetPoint(i - 1, a);
        pontos->GetPoint(i, b);
        s[static_cast<std::size_t>(i)] =
            s[static_cast<std::size_t>(i - 1)] + std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
    }
    const double comprimento = s.back();
    if (!(comprimento > 1)) return false;
    // Which end is the patient's right: the one farther toward the right.
    double direita[3], inicio[3], fim[3];
    estudo.eixosPaciente.direcaoMundo('R', direita);
    pontos->GetPoint(0, inicio);
    pontos->GetPoint(n - 1, fim);
    const bool inicioDireita = vtkMath::Dot(inicio, direita) > vtkMath::Dot(fim, direita);
    const bool ladoDireito = quadrante == 1 || quadrante == 4;
    const double fracao = (dente - 0.5) / 8;
    const double meio = comprimento / 2;
    const double alvo = ladoDireito == inicioDireita ? meio - fracao * meio : meio + fracao * meio;
    for (vtkIdType i = 1; i < n; ++i) {
        const double s0 = s[static_cast<std::size_t>(i - 1)], s1 = s[static_cast<std::size_t>(i)];
        if (alvo > s1 && i < n - 1) continue;
        double a[3], b[3];
        pontos->GetPoint(i - 1, a);
        pontos->GetPoint(i, b);
        const double t = s1 > s0 ? (alvo - s0) / (s1 - s0) : 0;
        for (int k = 0; k < 3; ++k) saida[k] = a[k] + t * (b[k] - a[k]);
        return true;
    }
    return false;
}

bool posicaoDente(const CVolumeCTR& estudo, int fdi, double saida[3]) {
    const QString nome = QStringLiteral("Dente %1").arg(fdi);
    if (estudo.elementos)
        for (const CAtor* a : estudo.elementos->elementos) {
            if (!a || a->tipo != kTipoAtorObjeto || a->nome.compare(nome, Qt::CaseInsensitive) != 0) continue;
            vtkProp3D* p = a->ator ? static_cast<vtkProp3D*>(a->ator) : a->prop;
            if (!p) continue;
            double b[6];
            p->GetBounds(b);
            if (!(b[1] >= b[0])) continue;
            for (int k = 0; k < 3; ++k) saida[k] = (b[2 * k] + b[2 * k + 1]) / 2;
            return true;
        }
    return posicaoDenteNoArco(estudo, fdi, saida);
}
