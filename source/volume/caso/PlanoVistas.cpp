// The view settings of the treatment-plan file that are not tied to a
// phase: Reposicao, Angulo, selecao, obliquo, varios and config.

#include "app/CamposFixos.h"
#include "app/ListasPontos.h"
#include "app/Log.h"
#include "stores/CAtor.h"
#include "stores/CEscritorXmlNet.h"
#include "stores/CListaCortes.h"
#include "stores/ConfigImagem2d.h"
#include "stores/ValoresXml.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CFatiaCTR.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"
#include "volume/caso/PlanoTratamentoArquivo.h"
#include "volume/caso/SecoesPlano.h"

#include <vtkImageProperty.h>

#include <cmath>

using ozra::xml::lerFlag;
using ozra::xml::lerInteiro;
using ozra::xml::lerReal;

namespace {
/// A curve and the element records it holds, which are its own.
void liberarCurvaObliqua(CListaCortes* c) {
    // Null does nothing, so list entries can be handed over unchecked. The records go before the
    // curve, whose list is what reaches them.
    if (!c) return;
    qDeleteAll(c->elementos);
    delete c;
}
}  // namespace

void liberarPosicoesObliquas(QList<CListaCortes*>& posicoes) {
    for (CListaCortes* c : posicoes) liberarCurvaObliqua(c);
    // The pointers dangle after the loop, so the list is emptied at once. lerObliquo relies on
    // this: it appends to the same list and numbers new curves by its size.
    posicoes.clear();
}

namespace ozra::plano {

namespace {

// Ties an element name to the member that holds its value, so that escreverVistas and lerReposicao
// share one table and cannot drift apart.
struct CampoReposicao {
    const char* nome;
    double Reposicao::*campo;
};
// The order here is the order in the file, while reading goes by name and accepts any order. The
// names are part of the file format: after a rename, values saved under the old name are no longer
// found.
const CampoReposicao camposReposicao[] = {
    {"cirurgicoSupX", &Reposicao::cirurgicoSupX},           {"cirurgicoSupY", &Reposicao::cirurgicoSupY},
    {"cirurgicoInfX", &Reposicao::cirurgicoInfX},           {"cirurgicoInfY", &Reposicao::cirurgicoInfY},
    {"terapeuticoSupX", &Reposicao::terapeuticoSupX},       {"terapeuticoSupY", &Reposicao::terapeuticoSupY},
    {"terapeuticoInfX", &Reposicao::terapeuticoInfX},       {"terapeuticoInfY", &Reposicao::terapeuticoInfY},
    {"giroCirurgicoSup", &Reposicao::giroCirurgicoSup},     {"giroCirurgicoInf", &Reposicao::giroCirurgicoInf},
    {"giroTerapeuticoSup", &Reposicao::giroTerapeuticoSup}, {"giroTerapeuticoInf", &Reposicao::giroTerapeuticoInf}};

// Vectors are split into three elements, x, y and z for indices 0, 1 and 2. lerElementoObliquo
// matches the same names, so a change here needs the same change there.
void escreverElementoObliquo(CEscritorXmlNet& w, const CAtor& a) {
    w.abrir(QStringLiteral("elemento"));
    w.texto(QStringLiteral("arq"), a.nome);
    w.real(QStringLiteral("escalax"), a.escala[0]);
    w.real(QStringLiteral("escalay"), a.escala[1]);
    w.real(QStringLiteral("escalaz"), a.escala[2]);
    w.real(QStringLiteral("posicaox"), a.posicao[0]);
    w.real(QStringLiteral("posicaoy"), a.posicao[1]);
    w.real(QStringLiteral("posicaoz"), a.posicao[2]);
    w.real(QStringLiteral("orientacaox"), a.orientacao[0]);
    w.real(QStringLiteral("orientacaoy"), a.orientacao[1]);
    w.real(QStringLiteral("orientacaoz"), a.orientacao[2]);
    w.real(QStringLiteral("opacidade"), a.opacidade);
    w.real(QStringLiteral("Comprimento"), a.comprimento);
    w.fechar();
}

void escreverCurvaObliqua(CEscritorXmlNet& w, const CListaCortes& c) {
    w.abrir(QStringLiteral("curvaObq"));
    w.inteiro(QStringLiteral("idobq"), c.idobq);
    w.real(QStringLiteral("angx"), c.angx);
    w.real(QStringLiteral("angy"), c.angy);
    w.real(QStringLiteral("angz"), c.angz);
    w.real(QStringLiteral("alturaCorte"), c.alturaCorte);
    w.real(QStringLiteral("meioArco"), c.meioArco);
    w.texto(QStringLiteral("nome"), nomeCurva(&c));
    w.texto(QStringLiteral("legenda1"), QString::fromLatin1(c.legenda1));
    w.texto(QStringLiteral("legenda2"), QString::fromLatin1(c.legenda2));
    w.texto(QStringLiteral("legenda3"), QString::fromLatin1(c.legenda3));
    w.texto(QStringLiteral("legenda4"), QString::fromLatin1(c.legenda4));
    w.flag(QStringLiteral("espelharAntes"), c.espelharAntes);
    w.flag(QStringLiteral("espelharDepois"), c.espelharDepois);
    // Same element name as the study's own selection section. The two stay apart because
    // lerObliquo consumes a curve whole, so this inner one does not reach the loop in
    // carregarPlano.
    w.abrir(QStringLiteral("selecao"));
    for (double s : c.selecao) w.real(QStringLiteral("corteSelecionado"), s);
    w.fechar();
    w.abrir(QStringLiteral("elementos"));
    // Null entries are left out, so a list read back can be shorter than the one saved.
    for (const CAtor* a : c.elementos)
        if (a) escreverElementoObliquo(w, *a);
    w.fechar();
    w.fechar();
}

// Needs estudo.cortes to be set, as the first line dereferences it; escreverVistas checks that
// before the call.
void escreverConfig(CEscritorXmlNet& w, const CVolumeCTR& estudo) {
    const CCortesMPR& cortes = *estudo.cortes;
    w.abrir(QStringLiteral("config"));
    vtkImageProperty* p = cortes.propriedade;
    // The display values come from the live image property when there is one, then from the
    // study's stored settings, then from the defaults in padrao. atual may refer to padrao, which
    // therefore has to live until the end of the function.
    const ConfigImagem2d padrao;
    const ConfigImagem2d& atual = estudo.configImagem2d ? *estudo.configImagem2d : padrao;
    w.real(QStringLiteral("colorWindow"), p ? p->GetColorWindow() : atual.colorWindow);
    w.real(QStringLiteral("colorLevel"), p ? p->GetColorLevel() : atual.colorLevel);
    w.real(QStringLiteral("ambiente"), p ? p->GetAmbient() : atual.ambiente);
    w.real(QStringLiteral("difuso"), p ? p->GetDiffuse() : atual.difuso);
    w.real(QStringLiteral("opacidade"), p ? p->GetOpacity() : atual.opacidade);
    // The slice filter values are taken from the axial view alone and are written as zeros when
    // there is none.
    const CCorte2d* axial = cortes.axial;
    w.inteiro(QStringLiteral("filtrompr"), axial ? axial->nitidezAtiva() : 0);
    w.inteiro(QStringLiteral("qtdfiltrompr"), axial ? axial->raioNitidez() : 0);
    w.real(QStringLiteral("raiofiltrompr"), axial ? axial->quantidadeNitidez() : 0.0);
    // Without this view the six elements below are left out altogether, and lerConfig then keeps
    // whatever the settings record held for them.
    if (const CFatiaCTR* f = estudo.fatCTR) {
        const CFatias& pan = f->panoramica;
        const CFatias& cts = f->cortes;
        w.inteiro(QStringLiteral("filtropan"), pan.filtroAtivo());
        w.inteiro(QStringLiteral("qtdfiltropan"), pan.nitidezAtiva());
        w.real(QStringLiteral("raiofiltropan"), pan.valorFiltro());
        w.inteiro(QStringLiteral("filtrocts"), cts.filtroAtivo());
        w.inteiro(QStringLiteral("qtdfiltrocts"), cts.nitidezAtiva());
        w.real(QStringLiteral("raiofiltrocts"), cts.valorFiltro());
    }
    w.fechar();
}

/// Names damaged by an earlier wrong conversion, back to their letters.
QString repararNomeObliquo(const QString& nome) {
    // Only these two whole names are known, and any other name passes through unchanged. The first
    // literal is split before "bula" because a hex escape takes in every hex digit that follows:
    // without the split the letter b would become part of the last escape.
    if (nome == QString::fromUtf8("Mand\xc3\xaf\xc2\xbf\xc2\xbd"
                                  "bula"))
        return QString::fromUtf8("Mandíbula");
    if (nome == QString::fromUtf8("Posi\xc3\xaf\xc2\xbf\xc2\xbd\xc3\xaf\xc2\xbf\xc2\xbdo Natural"))
        return QString::fromUtf8("Posição Natural");
    return nome;
}

// The record is returned even when the document ends inside it, holding what was read up to there.
// The caller owns it; lerCurvaObliqua puts it in its curve at once, so it is freed with the curve
// if that turns out incomplete.
CAtor* lerElementoObliquo(QXmlStreamReader& leitor) {
    auto* a = new CAtor();
    lerAte(leitor, QLatin1String("elemento"), [&](const QString& n) {
        // The text is taken before the name is compared, so an unknown element is consumed like a
        // known one. Members without an element keep the values a new CAtor starts with.
        const QString t = textoElemento(leitor);
        if (n == QLatin1String("arq"))
            a->nome = t;
        else if (n == QLatin1String("escalax"))
            a->escala[0] = lerReal(t);
        else if (n == QLatin1String("escalay"))
            a->escala[1] = lerReal(t);
        else if (n == QLatin1String("escalaz"))
            a->escala[2] = lerReal(t);
        else if (n == QLatin1String("posicaox"))
            a->posicao[0] = lerReal(t);
        else if (n == QLatin1String("posicaoy"))
            a->posicao[1] = lerReal(t);
        else if (n == QLatin1String("posicaoz"))
            a->posicao[2] = lerReal(t);
        else if (n == QLatin1String("orientacaox"))
            a->orientacao[0] = lerReal(t);
        else if (n == QLatin1String("orientacaoy"))
            a->orientacao[1] = lerReal(t);
        else if (n == QLatin1String("orientacaoz"))
            a->orientacao[2] = lerReal(t);
        else if (n == QLatin1String("opacidade"))
            a->opacidade = lerReal(t);
        else if (n == QLatin1String("Comprimento"))
            a->comprimento = lerReal(t);
    });
    return a;
}

/// One `curvaObq`; null when the document ended inside it.
CListaCortes* lerCurvaObliqua(QXmlStreamReader& leitor, int numero) {
    auto* c = new CListaCortes();
    // A fallback for a curve without an idobq element, which otherwise replaces it. With two
    // curves already in the study, the next one starts as number 2.
    c->idobq = numero;
    c->elementos.clear();
    const bool completa = lerAte(leitor, QLatin1String("curvaObq"), [&](const QString& n) {
        // The two containers are dealt with first and return, because they hold child elements and
        // not a single value as the text read further down expects.
        if (n == QLatin1String("selecao")) {
            // The result of the inner walk can be ignored: when the document ends in here, the
            // outer walk over curvaObq reports it too.
            lerAte(leitor, QLatin1String("selecao"), [&](const QString& s) {
                if (s == QLatin1String("corteSelecionado")) c->selecao.append(lerReal(textoElemento(leitor)));
            });
            return;
        }
        if (n == QLatin1String("elementos")) {
            lerAte(leitor, QLatin1String("elementos"), [&](const QString& e) {
                if (e == QLatin1String("elemento")) c->elementos.append(lerElementoObliquo(leitor));
            });
            return;
        }
        const QString t = textoElemento(leitor);
        if (n == QLatin1String("idobq"))
            c->idobq = lerInteiro(t);
        else if (n == QLatin1String("angx"))
            c->angx = lerReal(t);
        else if (n == QLatin1String("angy"))
            c->angy = lerReal(t);
        else if (n == QLatin1String("angz"))
            c->angz = lerReal(t);
        else if (n == QLatin1String("alturaCorte"))
            c->alturaCorte = lerReal(t);
        else if (n == QLatin1String("meioArco")) {
            // A NaN is replaced by 0 here, so it does not get into the curve; the other reals of
            // the curve are taken as read.
            const double v = lerReal(t);
            c->meioArco = std::isnan(v) ? 0.0 : v;
        } else if (n == QLatin1String("nome"))
            ozra::binario::definirCampo(c->nome, repararNomeObliquo(t), ozra::binario::Codificacao::Latin1);
        else if (n == QLatin1String("legenda1"))
            definirLetraOrientacao(c, 1, t);
        else if (n == QLatin1String("legenda2"))
            definirLetraOrientacao(c, 2, t);
        else if (n == QLatin1String("legenda3"))
            definirLetraOrientacao(c, 3, t);
        else if (n == QLatin1String("legenda4"))
            definirLetraOrientacao(c, 4, t);
        else if (n == QLatin1String("espelharAntes"))
            c->espelharAntes = lerFlag(t);
        else if (n == QLatin1String("espelharDepois"))
            c->espelharDepois = lerFlag(t);
    });
    // A curve cut off by the end of the document is dropped whole, with the records already read
    // for it. Curves completed before it stay in the study.
    if (!completa) {
        liberarCurvaObliqua(c);
        return nullptr;
    }
    return c;
}

}  // namespace

// Every section but config is written even when its source is missing. Without a list, Reposicao
// carries the values of a newly made record and Angulo two zeros; without a study, selecao,
// obliquo and varios are empty elements.
void escreverVistas(CEscritorXmlNet& w, const CListaElementos* lista, const CVolumeCTR* estudo) {
    const Reposicao reposicaoNula;
    const Reposicao& r = lista ? lista->reposicao : reposicaoNula;
    w.abrir(QStringLiteral("Reposicao"));
    // The member access binds tighter than the pointer-to-member operator, so this reads the
    // member of r that c.campo points to.
    for (const CampoReposicao& c : camposReposicao) w.real(QString::fromLatin1(c.nome), r.*c.campo);
    w.fechar();

    w.abrir(QStringLiteral("Angulo"));
    w.real(QStringLiteral("superior"), lista ? lista->anguloSuperior : 0.0);
    w.real(QStringLiteral("inferior"), lista ? lista->anguloInferior : 0.0);
    w.fechar();

    w.abrir(QStringLiteral("selecao"));
    if (estudo && estudo->pontos) {
        const ListasPontos& p = *estudo->pontos;
        // Keeps the index inside the array whatever the stored count says: with 500 places, a
        // count of -3 writes nothing and a count of 620 writes the first 500.
        const int n = std::min<int>(std::max(0, p.quantidadePosicoes), ListasPontos::MAX_POSICOES);
        for (int i = 0; i < n; ++i) w.real(QStringLiteral("corteSelecionado"), p.posicoes[i]);
    }
    w.fechar();

    w.abrir(QStringLiteral("obliquo"));
    if (estudo)
        for (const CListaCortes* c : estudo->posicoes)
            if (c) escreverCurvaObliqua(w, *c);
    w.fechar();

    w.abrir(QStringLiteral("varios"));
    if (estudo) {
        w.inteiro(QStringLiteral("planohsel"), estudo->planoHSel);
        w.inteiro(QStringLiteral("planovsel"), estudo->planoVSel);
    }
    w.fechar();

    if (estudo && estudo->cortes) escreverConfig(w, *estudo);
}

// Reads into a fresh record and assigns it whole at the end, so a value missing from the section
// falls back to its default and does not keep the list's earlier one. A section cut after
// cirurgicoSupY therefore gives the two values read and defaults for the other ten.
void lerReposicao(QXmlStreamReader& leitor, CListaElementos* lista) {
    Reposicao r;
    lerAte(leitor, QLatin1String("Reposicao"), [&](const QString& n) {
        for (const CampoReposicao& c : camposReposicao)
            if (n == QLatin1String(c.nome)) {
                r.*c.campo = lerReal(textoElemento(leitor));
                return;
            }
    });
    // The list is tested only here, so the section is consumed in the same way without one.
    if (lista) lista->reposicao = r;
}

// Unlike lerReposicao this writes each angle as it is met, so an angle missing from the section
// keeps the value the list had.
void lerAngulo(QXmlStreamReader& leitor, CListaElementos* lista) {
    lerAte(leitor, QLatin1String("Angulo"), [&](const QString& n) {
        if (n == QLatin1String("superior")) {
            const double v = lerReal(textoElemento(leitor));
            if (lista) lista->anguloSuperior = v;
        } else if (n == QLatin1String("inferior")) {
            const double v = lerReal(textoElemento(leitor));
            if (lista) lista->anguloInferior = v;
        }
    });
}

void lerSelecao(QXmlStreamReader& leitor, CVolumeCTR* estudo) {
    // Null without a study or without its point lists. The values are then still read, but
    // dropped.
    ListasPontos* p = estudo ? estudo->pontos : nullptr;
    // The file holds the whole selection: what the array held before is
    // replaced, and values beyond its 500 places are left out.
    if (p) p->quantidadePosicoes = 0;
    int deixados = 0;
    lerAte(leitor, QLatin1String("selecao"), [&](const QString& n) {
        if (n != QLatin1String("corteSelecionado")) return;
        const double v = lerReal(textoElemento(leitor));
        if (!p) return;
        if (p->quantidadePosicoes < 0) p->quantidadePosicoes = 0;
        // The count is also the index of the next free place, so it has to be tested before the
        // store. A file with 503 values fills places 0 to 499 and leaves deixados at 3, reported
        // in one log line after the section.
        if (p->quantidadePosicoes >= ListasPontos::MAX_POSICOES) {
            ++deixados;
            return;
        }
        p->posicoes[p->quantidadePosicoes++] = v;
    });
    if (deixados > 0)
        gravarLog(QStringLiteral("paciente.plan: %1 selected cross-sections beyond the %2 the study holds were "
                                 "left out")
                      .arg(deixados)
                      .arg(ListasPontos::MAX_POSICOES));
}

// The old curves are freed when the section starts, not when the first new curve arrives: an empty
// section clears the study's curves, while a file without the section leaves them alone.
void lerObliquo(QXmlStreamReader& leitor, CVolumeCTR* estudo) {
    // The file's curves replace the study's.
    if (estudo) liberarPosicoesObliquas(estudo->posicoes);
    lerAte(leitor, QLatin1String("obliquo"), [&](const QString& n) {
        if (n != QLatin1String("curvaObq")) return;
        // The curve is read even without a study, because its nested elements have to be consumed
        // before the walk can go on to the next one.
        CListaCortes* c = lerCurvaObliqua(leitor, estudo ? static_cast<int>(estudo->posicoes.size()) : 0);
        if (!c) return;
        // From here the study owns the curve, and liberarPosicoesObliquas frees it later. Without
        // a study nothing else holds it, so it is freed on the spot.
        if (estudo)
            estudo->posicoes.append(c);
        else
            liberarCurvaObliqua(c);
    });
}

// A selection missing from the section keeps the study's earlier value. This is the case for a
// file saved without a study, where varios is empty.
void lerVarios(QXmlStreamReader& leitor, CVolumeCTR* estudo) {
    lerAte(leitor, QLatin1String("varios"), [&](const QString& n) {
        if (n == QLatin1String("planohsel")) {
            const int v = lerInteiro(textoElemento(leitor));
            if (estudo) estudo->planoHSel = v;
        } else if (n == QLatin1String("planovsel")) {
            const int v = lerInteiro(textoElemento(leitor));
            if (estudo) estudo->planoVSel = v;
        }
    });
}

// Fills the stored settings record only and does not touch the image property or the slice views.
// escreverConfig prefers those live objects, so a value read here reaches the next save only if it
// has been applied to them or if they do not exist.
void lerConfig(QXmlStreamReader& leitor, CVolumeCTR* estudo) {
    ConfigImagem2d* c = estudo ? estudo->configImagem2d : nullptr;
    // Two tables are needed because a pointer to a double member and one to a 32-bit integer
    // member are different types. A new setting needs a row in one of them and a matching write in
    // escreverConfig.
    static const struct {
        const char* nome;
        double ConfigImagem2d::*campo;
    } reais[] = {{"colorWindow", &ConfigImagem2d::colorWindow},     {"colorLevel", &ConfigImagem2d::colorLevel},
                 {"ambiente", &ConfigImagem2d::ambiente},           {"difuso", &ConfigImagem2d::difuso},
                 {"opacidade", &ConfigImagem2d::opacidade},         {"raiofiltrompr", &ConfigImagem2d::raiofiltrompr},
                 {"raiofiltropan", &ConfigImagem2d::raiofiltropan}, {"raiofiltrocts", &ConfigImagem2d::raiofiltrocts}};
    static const struct {
        const char* nome;
        std::int32_t ConfigImagem2d::*campo;
    } inteiros[] = {{"filtrompr", &ConfigImagem2d::filtrompr}, {"qtdfiltrompr", &ConfigImagem2d::qtdfiltrompr},
                    {"filtropan", &ConfigImagem2d::filtropan}, {"qtdfiltropan", &ConfigImagem2d::qtdfiltropan},
                    {"filtrocts", &ConfigImagem2d::filtrocts}, {"qtdfiltrocts", &ConfigImagem2d::qtdfiltrocts}};
    lerAte(leitor, QLatin1String("config"), [&](const QString& n) {
        // Tries the reals first, then the integers, and returns at the match, since the element's
        // text can be read only once. A name found in neither table changes nothing.
        for (const auto& r : reais)
            if (n == QLatin1String(r.nome)) {
                const double v = lerReal(textoElemento(leitor));
                if (c) c->*r.campo = v;
                return;
            }
        for (const auto& i : inteiros)
            if (n == QLatin1String(i.nome)) {
                const int v = lerInteiro(textoElemento(leitor));
                if (c) c->*i.campo = v;
                return;
            }
    });
}

}  // namespace ozra::plano
