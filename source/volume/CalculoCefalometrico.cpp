// The cephalometric calculation of CVolumeCTR: landmark positions,
// reference planes and factor values over the study's marked points.
//
// Point kinds (Ponto::tipoCalculo) and factor kinds (CPontoCalculado::
// tipoCalculo) are the numbers of the analysis catalogue. Results are world
// millimetres and degrees; every angle goes through anguloEntreVetores,
// whose degrees use 180 / 3.14 as the stored analyses expect.

#include "volume/CVolumeCTR.h"

#include "app/CamposFixos.h"
#include "app/Geometria.h"
#include "app/ListasPontos.h"
#include "drawings/CQUZDesenhos.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CFatoresPST.h"
#include "stores/CPontosPST.h"
#include "stores/ListaRegistros.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"

#include <QByteArray>
#include <QColor>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace {

/// Marks an id as being calculated for the lifetime of the object.
class EmCalculo {
public:
    // Pushes the id on the shared stack. Ids nested deeper see it there and stop, which is how a
    // definition that leads back to itself ends instead of recursing without limit.
    EmCalculo(QList<std::int32_t>& pilha, std::int32_t id) : m_pilha(pilha) { m_pilha.append(id); }
    // Removes the last entry, not a given id. That is right because guards are local objects,
    // destroyed in reverse order of creation, so the last entry is this guard's own on any return
    // path.
    ~EmCalculo() { m_pilha.removeLast(); }
    // A copy would pop a second entry in its destructor and drop the id of an outer calculation
    // still running.
    EmCalculo(const EmCalculo&) = delete;
    EmCalculo& operator=(const EmCalculo&) = delete;

private:
    // Held by reference, so the list must outlive the guard; the guards here refer to member lists
    // of the running CVolumeCTR.
    QList<std::int32_t>& m_pilha;
};

Ponto3d mais(const Ponto3d& a, const Ponto3d& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Ponto3d menos(const Ponto3d& a, const Ponto3d& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Ponto3d vezes(const Ponto3d& a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}

/// Takes over a point returned on the heap by the geometry helpers.
Ponto3d tomar(Ponto3d* p) {
    // The unique_ptr frees the helper's point on leaving. A null result turns into the origin, so
    // a caller cannot tell failure from a point at 0,0,0 and has to rule out bad input before the
    // call.
    const std::unique_ptr<Ponto3d> dono(p);
    return dono ? *dono : Ponto3d{};
}

// Corner `i` of the plane, counted from 0; a value other than 0 or 1 gives the third corner.
Ponto3d pontoDoPlano(const CPlano3Pontos& p, int i) {
    if (i == 0) return {p.x1, p.y1, p.z1};
    if (i == 1) return {p.x2, p.y2, p.z2};
    return {p.x3, p.y3, p.z3};
}

/// The occlusion movement named by the markers of `campo` (the last of
/// "[vsh]", "[vsv]", "[vih]", "[viv]" found, in that order); 0 for none.
template <std::size_t N>
double movimentoOclusao(const char (&campo)[N], const double movimentos[4]) {
    const QByteArray texto(campo, static_cast<int>(ozra::binario::comprimentoCampo(campo, N)));
    static const char* const marcadores[4] = {"[vsh]", "[vsv]", "[vih]", "[viv]"};
    double d = 0;
    // A later marker replaces an earlier one and nothing is summed: a field holding both "[vsh]"
    // and "[viv]" yields movimentos[3] alone.
    for (int i = 0; i < 4; ++i)
        if (texto.contains(marcadores[i])) d = movimentos[i];
    return d;
}

QString nomeFator(const CPontoCalculado& f) {
    return f.textoNome();
}

/// Three points that span no plane (collinear, or two of them equal) have
/// no normal: a projection onto them or a distance from them means nothing.
bool planoDegenerado(const CPlano3Pontos& p) {
    const double ux = p.x2 - p.x1, uy = p.y2 - p.y1, uz = p.z2 - p.z1;
    const double vx = p.x3 - p.x1, vy = p.y3 - p.y1, vz = p.z3 - p.z1;
    // Cross product of the two edges leaving the first corner. Corners (0,0,0), (1,0,0), (2,0,0)
    // give edges (1,0,0) and (2,0,0) and a normal of length 0, so they are degenerate; with
    // (0,1,0) as third corner the length is 1 and the plane is accepted.
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    // A point that is not a number spans no plane either.
    return !(std::sqrt(nx * nx + ny * ny + nz * nz) > 1e-6);
}

}  // namespace

// --- look-ups --------------------------------------------------------------------

const Ponto* CVolumeCTR::definicaoPonto(std::int32_t id) const {
    return dados ? buscarPorIdLista(dados->pontos()->lista, id) : nullptr;
}

const CPontoCalculado* CVolumeCTR::definicaoFator(std::int32_t id) const {
    return dados ? buscarPorIdLista(dados->fatores()->lista, id) : nullptr;
}

// Reduces buscarPonto to coordinates and keeps its effects: a calculated point is worked out anew,
// possibly through other points and planes, and an unmarked one is added to pontosAusentes.
std::optional<Ponto3d> CVolumeCTR::posicao(std::int32_t id) {
    const std::optional<RegistroPonto> r = buscarPonto(id);
    if (!r) return std::nullopt;
    return Ponto3d{r->x, r->y, r->z};
}

// The entry for using a factor as a reference plane. It differs from calcularPlano in that an
// undefined factor and a degenerate result both come back empty, so callers may project on what
// they get without testing the corners again.
std::optional<CPlano3Pontos> CVolumeCTR::planoDoFator(std::int32_t idFator) {
    const CPontoCalculado* f = definicaoFator(idFator);
    // Tested before the call because calcularPlano answers a null factor with a default plane, not
    // with an empty result.
    if (!f) return std::nullopt;
    std::optional<CPlano3Pontos> plano = calcularPlano(f);
    // A reference plane of collinear points cannot be built.
    if (plano && planoDegenerado(*plano)) return std::nullopt;
    return plano;
}

// --- points ----------------------------------------------------------------------

std::optional<RegistroPonto> CVolumeCTR::buscarPonto(std::int32_t id) {
    // Taken as non-const because the branch for calculated points writes the colour into the
    // catalogue entry itself.
    Ponto* definicao = dados ? buscarPorIdLista(dados->pontos()->lista, id) : nullptr;
    // An id the catalogue does not define is no point: a record at the
    // origin would pass for a landmark marked there.
    if (!definicao) return std::nullopt;
    // A `tipo` above 0 means the point is derived from others. It is calculated on each request
    // and not looked up among the marked points, so it follows any change in the points it rests
    // on.
    if (definicao->tipo > 0) {
        definicao->cor = CorBinaria::deQColor(QColor(0, 0, 255));
        const Ponto3d p = calcularPonto(definicao);
        RegistroPonto r;
        r.id = id;
        definirPonto(&r, p.x, p.y, p.z);
        // The second coordinate set repeats the position, so both sets of the record agree for a
        // calculated point.
        r.x2 = p.x;
        r.y2 = p.y;
        r.z2 = p.z;
        return r;
    }
    if (pontos) {
        // With the slice views the axial overlay finds the marked point, as
        // the views show it; a study without them (a calculation on its own)
        // looks the list up itself.
        CQUZDesenhos* sobreposicao = cortes && cortes->axial ? cortes->axial->desenhos : nullptr;
        // The index from the overlay is used on this list, so both must keep the same order. The
        // range and null tests below also cover the -1 of a point not found.
        const QList<RegistroPonto*>& lista = pontos->lista1;
        int indice = -1;
        if (sobreposicao) {
            indice = sobreposicao->indicePontoPorId(id);
        } else {
            for (int i = 0; i < lista.size() && indice < 0; ++i)
                if (lista.at(i) && lista.at(i)->id == id) indice = i;
        }
        if (indice >= 0 && indice < lista.size() && lista.at(indice)) return *lista.at(indice);
    }
    const QString linha = QStringLiteral("Id: %1   Nome: %2\n")
                              .arg(id)
                              .arg(ozra::binario::textoCampo(definicao->nome, ozra::binario::Codificacao::Utf8));
    // Several factors may ask for the same unmarked point during one calculation; the test keeps
    // its line from being listed again.
    if (!pontosAusentes.contains(linha)) pontosAusentes += linha;
    return std::nullopt;
}

// Resolves up to four reference points, combines them by kind, then adds the fixed and occlusion
// shifts. It and buscarPonto call each other, so a derived point may rest on further derived
// points to any depth that has no cycle.
Ponto3d CVolumeCTR::calcularPonto(const Ponto* d) {
    if (!d) return {};
    const std::int32_t id = d->id;
    const int tipo = d->tipoCalculo;
    // Kinds 12 and 13 name a plane factor in pontoF3, not a point.
    const bool f3EhFator = tipo == 12 || tipo == 13;
    // The comparisons catch a point that names itself; the stack catches longer loops, such as 5
    // built on 7 built on 5, and loops that pass through a plane factor. In kinds 12 and 13
    // pontoF3 may equal the id, since factors are numbered apart from points.
    if (d->pontoF1 == id || id == d->pontoF2 || (!f3EhFator && id == d->pontoF3) || id == d->pontoF4 ||
        m_pontosEmCalculo.contains(id)) {
        registrar(
            QStringLiteral("Recursivo - ponto chama ele mesmo %0").replace(QLatin1String("%0"), QString::number(id)));
        return {};
    }
    // Must exist before the references are resolved, because posicao can come back into this
    // method for the same id.
    const EmCalculo guarda(m_pontosEmCalculo, id);

    // The third slot is zeroed for kinds 12 and 13 so that a factor id is not looked up as a
    // point. References below 1 are not looked up and leave their slot empty.
    const std::int32_t refs[4] = {d->pontoF1, d->pontoF2, f3EhFator ? 0 : d->pontoF3, d->pontoF4};
    std::optional<Ponto3d> p[4];
    for (int i = 0; i < 4; ++i)
        if (refs[i] >= 1) p[i] = posicao(refs[i]);

    std::optional<Ponto3d> r;
    switch (tipo) {
        case 0:
            // Takes one axis from each point: (1,2,3), (4,5,6) and (7,8,9) give (1,5,9).
            if (p[0] && p[1] && p[2]) r = Ponto3d{p[0]->x, p[1]->y, p[2]->z};
            break;
        case 1:
            // Mean of two to four points. The first two are required, the others count when
            // present: x values 10, 20 and 60 give 30, but 15 when the third is not available.
            if (p[0] && p[1]) {
                Ponto3d soma = mais(*p[0], *p[1]);
                int n = 2;
                for (int i = 2; i < 4; ++i)
                    if (p[i]) {
                        soma = mais(soma, *p[i]);
                        ++n;
                    }
                r = vezes(soma, 1.0 / n);
            }
            break;
        case 2:
            if (p[0] && p[1] && p[2] && p[3])
                r = tomar(intersecaoRetas(p[0]->x, p[0]->y, p[0]->z, p[1]->x, p[1]->y, p[1]->z, p[2]->x, p[2]->y,
                                          p[2]->z, p[3]->x, p[3]->y, p[3]->z));
            break;
        case 5:
            if (p[0] && p[1] && p[2])
                r = tomar(projetarPontoSegmento(p[0]->x, p[0]->y, p[0]->z, p[1]->x, p[1]->y, p[1]->z, p[2]->x, p[2]->y,
                                                p[2]->z));
            break;
        case 11:
            if (p[0] && p[1] && p[2] && p[3]) {
                const CPlano3Pontos plano(*p[1], *p[2], *p[3]);
                // The test comes first because tomar would hide a failed projection as the origin;
                // a degenerate plane leaves `r` empty and is logged as an invalid calculation
                // below.
                if (!planoDegenerado(plano)) r = tomar(plano.projetar(*p[0]));
            }
            break;
        case 12:
            if (p[0] && p[1]) {
                // The plane comes from planoDoFator, which has already refused collinear corners,
                // so no further test is made here or in kind 13.
                if (const std::optional<CPlano3Pontos> plano = planoDoFator(d->pontoF3))
                    r = tomar(plano->intersectarReta(*p[1], &*p[0]));
            }
            break;
        case 13:
            if (p[0]) {
                if (const std::optional<CPlano3Pontos> plano = planoDoFator(d->pontoF3))
                    r = tomar(plano->projetar(*p[0]));
            }
            break;
        default: break;
    }
    // Reached when a required reference or plane is missing, or the kind is not handled. The
    // origin stands in, and the log entry is what tells it from a real result.
    if (!r) {
        registrar(QStringLiteral("Calculo invalido %0").replace(QLatin1String("%0"), QString::number(tipo)));
        r = Ponto3d{};
    }
    // Shifts are added last, along the world axes, for each kind and also for the fallback origin.
    // With x = 10, aux1 = 2 and "[vsv]" in sx while movimentosOclusao[1] is 1.5, x becomes 13.5.
    r->x += d->aux1 + movimentoOclusao(d->sx, movimentosOclusao);
    r->y += d->aux2 + movimentoOclusao(d->sy, movimentosOclusao);
    r->z += d->aux3 + movimentoOclusao(d->sz, movimentosOclusao);
    return *r;
}

// --- planes ----------------------------------------------------------------------

std::optional<CPlano3Pontos> CVolumeCTR::calcularPlano(const CPontoCalculado* f) {
    if (!f) return CPlano3Pontos();
    // The stack is shared with valorFator, so a loop is found even when it starts in a value and
    // continues through planes, as when a distance factor names itself as its plane.
    if (m_fatoresEmCalculo.contains(f->id)) {
        registrar(QStringLiteral("Recursivo - fator chama ele mesmo %0")
                      .replace(QLatin1String("%0"), QString::number(f->id)));
        return std::nullopt;
    }
    const EmCalculo guarda(m_fatoresEmCalculo, f->id);
    const int tipo = f->tipoCalculo;

    // Logs the failure and returns nullopt, so a case can leave with a single return. The two
    // lambdas after it only log, and the case goes on to choose its own result.
    const auto naoCalculada = [&]() {
        registrar(QStringLiteral("Operacao nao calculada %0 fator %1 ponto %2")
                      .arg(QString::number(tipo), QString::number(f->id), QString::number(f->ponto1)));
        std::printf("Fator nao calculado %d\n", tipo);
        return std::nullopt;
    };
    const auto naoMarcado = [&](std::int32_t ponto) {
        registrar(QStringLiteral("Ponto nao marcado %0").replace(QLatin1String("%0"), QString::number(ponto)));
    };
    const auto planoNaoCalculado = [&](std::int32_t fator) {
        registrar(QStringLiteral("Plano nao calculado %0").replace(QLatin1String("%0"), QString::number(fator)));
    };

    switch (tipo) {
        case 19:
            // An unmarked point enters as the origin. With two of them missing the corners
            // coincide, and planoDoFator then rejects the plane.
            return CPlano3Pontos(posicao(f->ponto1).value_or(Ponto3d{}), posicao(f->ponto2).value_or(Ponto3d{}),
                                 posicao(f->ponto3).value_or(Ponto3d{}));
        case 26: {
            const std::optional<Ponto3d> a = posicao(f->ponto1);
            if (!a) naoMarcado(f->ponto1);
            const std::optional<Ponto3d> b = posicao(f->ponto2);
            if (!b) naoMarcado(f->ponto2);
            Ponto3d p2{};
            if (a && b) {
                if (const std::optional<CPlano3Pontos> ref = planoDoFator(f->fator1)) {
                    const Ponto3d o = tomar(ref->projetar(*b));
                    const double d = distanciaEntrePontos(a->x, a->y, a->z, b->x, b->y, b->z);
                    // Gives a plane through both points that also holds the line from b to its
                    // projection `o`. For the reference z = 0, b = (0,0,2) and a = (3,0,2): o =
                    // (0,0,0), d = 3 and p2 = (0,0,-6). If b lies on the reference, p2 equals b
                    // and planoDoFator rejects the result.
                    p2 = menos(o, vezes(menos(*b, o), d));
                } else {
                    planoNaoCalculado(f->fator1);
                }
            }
            return CPlano3Pontos(b.value_or(Ponto3d{}), p2, a.value_or(Ponto3d{}));
        }
        case 27: {
            const std::optional<Ponto3d> a = posicao(f->ponto1);
            if (!a) return naoCalculada();
            const std::optional<CPlano3Pontos> r1 = planoDoFator(f->fator1);
            if (!r1) {
                planoNaoCalculado(f->fator1);
                return std::nullopt;
            }
            const std::optional<CPlano3Pontos> r2 = planoDoFator(f->fator2);
            if (!r2) {
                planoNaoCalculado(f->fator2);
                return std::nullopt;
            }
            // The plane through the point and its projections on both references. For references z
            // = 0 and x = 0 and the point (1,2,3) the corners are (1,2,3), (1,2,0) and (0,2,3),
            // the plane y = 2. A point lying on either reference makes two corners equal.
            return CPlano3Pontos(*a, tomar(r1->projetar(*a)), tomar(r2->projetar(*a)));
        }
        case 28: {
            const std::optional<Ponto3d> a = posicao(f->ponto1);
            if (!a) return naoCalculada();
            const std::optional<CPlano3Pontos> ref = planoDoFator(f->fator1);
            if (!ref) {
                planoNaoCalculado(f->fator1);
                return CPlano3Pontos();
            }
            // Moves the reference parallel to itself until its first corner falls on the point.
            // Corners (0,0,0), (1,0,0), (0,1,0) and the point (5,5,4) give (5,5,4), (6,5,4) and
            // (5,6,4).
            const Ponto3d desloc = menos(*a, pontoDoPlano(*ref, 0));
            return CPlano3Pontos(mais(pontoDoPlano(*ref, 0), desloc), mais(pontoDoPlano(*ref, 1), desloc),
                                 mais(pontoDoPlano(*ref, 2), desloc));
        }
        // Kinds 40 and 41 stand for whichever factor is selected at the moment. If the selection
        // leads back to this same factor, the stack check above ends it.
        case 40: return planoDoFator(planoHSel);
        case 41: return planoDoFator(planoVSel);
        case 42:
        case 43:
        case 44: {
            const std::optional<Ponto3d> a = posicao(f->ponto1);
            if (!a) return CPlano3Pontos();
            // The length 10 only spaces the corners well apart; the plane depends on the axes.
            // Kind 42 is parallel to xy, 43 to xz and 44 to yz. Corner order sets the direction of
            // the normal: +z, +y and -x.
            const Ponto3d x{10, 0, 0}, y{0, 10, 0}, z{0, 0, 10};
            if (tipo == 42) return CPlano3Pontos(*a, mais(*a, x), mais(*a, y));
            if (tipo == 43) return CPlano3Pontos(*a, mais(*a, z), mais(*a, x));
            return CPlano3Pontos(*a, mais(*a, z), mais(*a, y));
        }
        default: return std::nullopt;
    }
}

// --- factors ---------------------------------------------------------------------

double CVolumeCTR::calcularFatores(const CPontoCalculado* d) {
    // Whatever the positions held (a damaged case file, say), no infinity
    // or NaN reaches an analysis table: such a value is no value.
    const double v = valorFator(d);
    return std::isfinite(v) ? v : 0;
}

double CVolumeCTR::valorFator(const CPontoCalculado* d) {
    if (!d) return 0;
    if (m_fatoresEmCalculo.contains(d->id)) {
        registrar(QStringLiteral("Recursivo - fator chama ele mesmo %0")
                      .replace(QLatin1String("%0"), QString::number(d->id)));
        return 0;
    }
    // Stays in place while sub-factors and reference planes are worked out below, as both can lead
    // back to this id.
    const EmCalculo guarda(m_fatoresEmCalculo, d->id);
    const int tipo = d->tipoCalculo;
    // Calculates a sub-factor through calcularFatores, so a value that is not finite enters the
    // sums and quotients as 0. `existe` reports only whether the factor is defined; one that is
    // defined but fails still counts as existing with value 0.
    const auto valorDe = [this](std::int32_t id, bool* existe) {
        const CPontoCalculado* s = definicaoFator(id);
        if (existe) *existe = s != nullptr;
        return s ? calcularFatores(s) : 0.0;
    };

    switch (tipo) {
        case 5:
        case 7:
        case 8:
        case 31:
        case 32:
        case 33:
        case 34:
        case 35:
        case 36:
        case 39: return valorAngulo(*d);
        case 4: {
            const std::optional<Ponto3d> p = posicao(d->ponto1);
            // The factor serves only as a pair of points giving the line; its own kind and value
            // play no part.
            const CPontoCalculado* linha = definicaoFator(d->fator1);
            if (!p || !linha) return 0;
            const std::optional<Ponto3d> a = posicao(linha->ponto1);
            const std::optional<Ponto3d> b = posicao(linha->ponto2);
            if (!a || !b) return 0;
            const Ponto3d dir = menos(*b, *a);
            // A line of one point has no direction: no distance either.
            if (dir.x == 0 && dir.y == 0 && dir.z == 0) return 0;
            return distanciaPontoReta(p->x, p->y, p->z, a->x, a->y, a->z, dir.x, dir.y, dir.z);
        }
        case 9: {
            bool e1 = false, e2 = false;
            const double v1 = valorDe(d->fator1, &e1);
            const double v2 = valorDe(d->fator2, &e2);
            if (!e1 || !e2) return 0;
            // Here consideraDirecaoX means "keep the sign": values 3 and 5 give -2 with it and 2
            // without it.
            return d->consideraDirecaoX ? v1 - v2 : std::fabs(v1 - v2);
        }
        case 10: {
            double soma = 0;
            // An undefined factor adds 0, so a sum may use fewer than four terms.
            for (const std::int32_t id : {d->fator1, d->fator2, d->fator3, d->fator4}) soma += valorDe(id, nullptr);
            return soma;
        }
        case 11:
        case 12: {
            bool e1 = false, e2 = false;
            const double v1 = valorDe(d->fator1, &e1);
            const double v2 = valorDe(d->fator2, &e2);
            // A missing factor, or a divisor of 0, gives no proportion.
            if (!e1 || !e2 || v2 == 0) return 0;
            // Both are percentages, 30 over 40 giving 75; apart from rounding the two forms agree.
            return tipo == 11 ? v1 * 100 / v2 : v1 / v2 * 100;
        }
        case 20: return valorDistanciaPlano(*d);
        case 38: {
            // The curve length of the first element whose name holds the
            // factor's text, both in lower case.
            const QString procurado = ozra::binario::textoCampo(d->texto, ozra::binario::Codificacao::Utf8).toLower();
            if (elementos)
                for (int i = 0; i < elementos->elementos.size(); ++i) {
                    const CAtor* a = elementos->elementos.at(i);
                    if (a && a->nome.toLower().contains(procurado)) return elementos->comprimentoCurva(i);
                }
            break;
        }
        default: break;
    }
    // Reached by kinds not handled above and by kind 38 when no element matches.
    registrar(QStringLiteral("Operacao nao calculada %0 fator %1").arg(QString::number(tipo), QString::number(d->id)));
    std::printf("Fator nao calculado %d\n", tipo);
    return 0;
}

// Builds two directions, a to b and c to d, from the factor's own points or from two line factors,
// then applies sign and offset. Kind 5 shares the point look-up but returns a distance.
double CVolumeCTR::valorAngulo(const CPontoCalculado& f) {
    const int tipo = f.tipoCalculo;
    const auto pontoErrado = [&]() {
        registrar(QStringLiteral("Ponto errado no fator %0 - %1").arg(QString::number(f.id), nomeFator(f)));
        std::printf("Ponto errado no fator %d - %s\n", f.id, nomeFator(f).toLocal8Bit().constData());
        return 0.0;
    };
    const auto invalido = [&]() {
        registrar(QStringLiteral("Fator invalido %0 ou %1").arg(QString::number(f.fator1), QString::number(f.fator2)));
        std::printf("Fator invalido %d ou %d", f.fator1, f.fator2);
        return 0.0;
    };

    std::optional<Ponto3d> a, b, c, d;
    // Own points take precedence: the line factors are consulted only when ponto1 or ponto2 is
    // below 1.
    if (f.ponto1 >= 1 && f.ponto2 >= 1) {
        a = posicao(f.ponto1);
        b = posicao(f.ponto2);
        if (!a || !b) return invalido();
        if (tipo != 5) {
            if (f.ponto3 < 0) return pontoErrado();
            // These kinds turn at ponto2, which ends the first direction and starts the second.
            // Three points in a straight row therefore give an angle of 0, which kind 36 turns
            // into 180.
            if (tipo == 7 || tipo == 8 || tipo == 36) {
                c = posicao(f.ponto2);
                d = posicao(f.ponto3);
            } else {
                c = posicao(f.ponto3);
                d = posicao(f.ponto4);
            }
            if (!c || !d) return invalido();
        }
    } else {
        if (f.fator1 < 0 || f.fator2 < 0) return pontoErrado();
        const CPontoCalculado* linha1 = definicaoFator(f.fator1);
        if (!linha1) return 0;
        const CPontoCalculado* linha2 = definicaoFator(f.fator2);
        if (!linha2) return invalido();
        a = posicao(linha1->ponto1);
        b = posicao(linha1->ponto2);
        c = posicao(linha2->ponto1);
        d = posicao(linha2->ponto2);
        if (!a || !b || !c || !d) return invalido();
        // Reversing one line changes the angle to its supplement, about 30 to 150. The swap
        // precedes the sign tests below, so these compare the ends `b` and `d` as swapped.
        if (f.consideraDirecaoX) std::swap(a, b);
        if (f.consideraDirecaoY) std::swap(c, d);
    }

    // Has to return before the angle: with own points, kind 5 leaves `c` and `d` empty and they
    // must not be dereferenced.
    if (tipo == 5)
        return distanciaComSinal(a->x, a->y, a->z, b->x, b->y, b->z, f.consideraDirecaoX, f.consideraDirecaoY,
                                 f.consideraDirecaoZ, f.inverterSinal);

    // All four points are set here. Since the degrees use 3.14, a right angle reads about 90.046
    // and kind 8 gives about 0.046, so comparisons with exact values will not hold.
    double alfa = anguloEntreVetores(a->x, a->y, a->z, b->x, b->y, b->z, c->x, c->y, c->z, d->x, d->y, d->z);
    // Each condition that holds flips the sign once, so two of them cancel out. An angle of 30
    // with b->x = 5 and d->x = 2 under the X flag becomes -30, and inverterSinal makes it 30
    // again.
    if (f.consideraDirecaoX && b->x > d->x) alfa = -alfa;
    if (f.consideraDirecaoY && b->y > d->y) alfa = -alfa;
    if (f.consideraDirecaoZ && b->z > d->z) alfa = -alfa;
    if (f.inverterSinal) alfa = -alfa;
    // Offsets follow the sign: -30 in kind 33 gives 60, whereas adding 90 before the flip would
    // give -120.
    switch (tipo) {
        case 8:
        case 34: return alfa - 90;
        case 33: return alfa + 90;
        case 35:
        case 36: return 180 - alfa;
        case 39: return alfa + f.parametro1;
        default: return alfa;
    }
}

double CVolumeCTR::valorDistanciaPlano(const CPontoCalculado& f) {
    const std::optional<Ponto3d> p = posicao(f.ponto1);
    if (!p) {
        registrar(QStringLiteral("Operacao nao calculada %0 fator %1 ponto %2")
                      .arg(QString::number(f.tipoCalculo), QString::number(f.id), QString::number(f.ponto1)));
        std::printf("Fator nao calculado %d\n", f.tipoCalculo);
        return 0;
    }
    // planoDoFator is empty for an undefined, uncalculated or collinear plane alike, so one
    // message covers these cases.
    const std::optional<CPlano3Pontos> plano = planoDoFator(f.fator1);
    if (!plano) {
        registrar(QStringLiteral("Faltando Ponto para o plano"));
        return 0;
    }
    const Ponto3d projecao = tomar(plano->projetar(*p));
    const double distancia = plano->distancia(*p);
    double sinal = 1;
    // Unlike in valorAngulo, the conditions are joined, so several holding together still give one
    // -1. A distance of 2 with projecao.x = 12 and p->x = 10 under the X flag becomes -2, and
    // inverterSinal turns it back to 2.
    if ((f.consideraDirecaoX && projecao.x > p->x) || (f.consideraDirecaoY && projecao.z > p->z) ||
        (f.consideraDirecaoZ && projecao.y > p->y))
        sinal = -1;
    return f.inverterSinal ? distancia * -sinal : distancia * sinal;
}
