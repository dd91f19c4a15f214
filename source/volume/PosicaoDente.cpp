#include "volume/PosicaoDente.h"

#include "app/Lados.h"
#include "app/RegistroPonto.h"
#include "stores/CAtor.h"
#include "stores/ItemTemplate.h"
#include "stores/Template.h"
#include "stores/TiposAtor.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <vtkActor.h>
#include <vtkMath.h>
#include <vtkPoints.h>
#include <vtkProp3D.h>

#include <array>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

// Typical mesio-distal crown widths (mm), central incisor to third molar,
// as dental anatomy tables give them.
constexpr std::array<double, 8> kLargurasSuperiores = {8.5, 6.5, 7.5, 7.0, 6.5, 10.0, 9.0, 8.5};
constexpr std::array<double, 8> kLargurasInferiores = {5.0, 5.5, 7.0, 7.0, 7.0, 11.0, 10.5, 10.0};

struct NoArco {
    double p[3];
};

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

/// The arch's nodes: those the panoramic was made from, at the height they
/// were drawn (the panoramic's own points stand at its sheet's lower edge,
/// which need not be the jaw); when the panoramic holds none (another phase
/// became current, as the guided flow's guide phase does), the longest
/// curve drawn on the axial view that is no canal.
std::vector<NoArco> pontosDoArco(const CVolumeCTR& estudo) {
    std::vector<NoArco> nos;
    const PanControle* pan = estudo.panControle;
    if (pan && pan->fontePontos && pan->pontos && pan->pontos->GetNumberOfPoints() >= 2) {
        for (const RegistroPonto* r : *pan->fontePontos)
            if (r) nos.push_back({{r->x, r->y, r->z}});
        if (nos.size() >= 2) return nos;
        nos.clear();
    }
    const CAtor* melhor = nullptr;
    if (estudo.elementos)
        for (const CAtor* a : estudo.elementos->elementos)
            if (a && curvaDeArco(*a) &&
                (!melhor || comprimentoNos(a->curva->itens) > comprimentoNos(melhor->curva->itens)))
                melhor = a;
    if (melhor)
        for (const ItemTemplate& i : melhor->curva->itens) nos.push_back({{i.x, i.y, i.z}});
    return nos;
}

bool numeroDente(int fdi, int& quadrante, int& dente) {
    quadrante = fdi / 10;
    dente = fdi % 10;
    return quadrante >= 1 && quadrante <= 4 && dente >= 1 && dente <= 8;
}

}  // namespace

double larguraTipicaDente(int fdi) {
    int quadrante = 0, dente = 0;
    if (!numeroDente(fdi, quadrante, dente)) return 0;
    const bool superior = quadrante == 1 || quadrante == 2;
    return (superior ? kLargurasSuperiores : kLargurasInferiores)[static_cast<std::size_t>(dente - 1)];
}

bool posicaoDenteNoArco(const CVolumeCTR& estudo, int fdi, double saida[3]) {
    int quadrante = 0, dente = 0;
    if (!numeroDente(fdi, quadrante, dente)) return false;
    const std::vector<NoArco> nos = pontosDoArco(estudo);
    if (nos.size() < 2) return false;
    // Arc length at every node, on the axial plane the arch was drawn in.
    std::vector<double> s(nos.size(), 0.0);
    for (std::size_t i = 1; i < nos.size(); ++i)
        s[i] = s[i - 1] + std::sqrt(vtkMath::Distance2BetweenPoints(nos[i - 1].p, nos[i].p));
    const double comprimento = s.back();
    if (!(comprimento > 1)) return false;
    // Which end is the patient's right: the one farther toward the right.
    double direita[3];
    estudo.eixosPaciente.direcaoMundo('R', direita);
    const bool inicioDireita = vtkMath::Dot(nos.front().p, direita) > vtkMath::Dot(nos.back().p, direita);
    const bool ladoDireito = quadrante == 1 || quadrante == 4;
    // From the midline: the teeth before this one, then half of it.
    const auto& larguras = quadrante <= 2 ? kLargurasSuperiores : kLargurasInferiores;
    const double total = std::accumulate(larguras.begin(), larguras.end(), 0.0);
    const double antes = std::accumulate(larguras.begin(), larguras.begin() + (dente - 1), 0.0);
    const double fracao = (antes + larguras[static_cast<std::size_t>(dente - 1)] / 2) / total;
    const double meio = comprimento / 2;
    const double alvo = ladoDireito == inicioDireita ? meio - fracao * meio : meio + fracao * meio;
    for (std::size_t i = 1; i < nos.size(); ++i) {
        if (alvo > s[i] && i < nos.size() - 1) continue;
        const double t = s[i] > s[i - 1] ? (alvo - s[i - 1]) / (s[i] - s[i - 1]) : 0;
        for (int k = 0; k < 3; ++k) saida[k] = nos[i - 1].p[k] + t * (nos[i].p[k] - nos[i - 1].p[k]);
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

bool direcaoApicalDente(const CVolumeCTR& estudo, int fdi, double saida[3]) {
    const int quadrante = fdi / 10, dente = fdi % 10;
    if (quadrante < 1 || quadrante > 8 || dente < 1 || dente > (quadrante > 4 ? 5 : 8)) return false;
    const int q = (quadrante - 1) % 4 + 1;
    estudo.eixosPaciente.direcaoMundo(q <= 2 ? 'S' : 'I', saida);
    return true;
}
