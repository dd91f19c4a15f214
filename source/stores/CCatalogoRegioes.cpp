#include "stores/CCatalogoRegioes.h"

#include "app/CConfiguracaoGlobal.h"
#include "platform/BuscaSemCaixa.h"
#include "stores/OrdemUtf8.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace ozra::json;

namespace {

/// Default colours of the drawings of a node's children, by position mod 8.
constexpr quint32 kCoresFilhos[8] = {0xffdc2828u, 0xff28aa5au, 0xff3278e6u, 0xffdc3cc8u,
                                     0xffe6961eu, 0xff28c8d2u, 0xffd2be28u, 0xff965adcu};

CRegiao regiaoSimples(const QJsonObject& o) {
    CRegiao r;
    r.x = lerInteiro(o, QStringLiteral("x"), -1);
    r.y = lerInteiro(o, QStringLiteral("y"), -1);
    r.x2 = lerInteiro(o, QStringLiteral("x2"), -1);
    r.y2 = lerInteiro(o, QStringLiteral("y2"), -1);
    r.ordem = lerInteiro(o, QStringLiteral("ordem"));
    r.giroPadrao = lerNumero(o, QStringLiteral("giroPadrao"));
    r.nome = lerTexto(o, QStringLiteral("nome"));
    r.abreviado = lerTexto(o, QStringLiteral("abreviado"));
    r.prefixo = lerTexto(o, QStringLiteral("prefixo"));
    return r;
}

QString textoOuAlternativo(const QJsonObject& o, const QString& chave, const QString& alternativa) {
    const QJsonValue v = o.value(chave);
    return v.isString() ? v.toString() : lerTexto(o, alternativa);
}

}  // namespace

CCatalogoRegioes::CCatalogoRegioes() {
    QJsonArray a;
    estado = lerArrayArquivo(ozra::plataforma::caminhoExistenteOu(caminhoDados(QStringLiteral("regioes.json"))), a);
    for (const QJsonValue v : a) lista << regiaoSimples(lerObjeto(v));
    ordenar();
}

CCatalogoRegioes::~CCatalogoRegioes() = default;

void CCatalogoRegioes::ordenar() {
    std::sort(lista.begin(), lista.end(), compararRegioesPorAbreviado);
}

qint32 corPadraoFilho(int indice) {
    if (indice < 0) return 0;
    return static_cast<qint32>(kCoresFilhos[indice % 8]);
}

CDesenho desenhoDeJson(const QJsonObject& o, const QString& grupoVisivelPadrao, qint32 corPadrao) {
    CDesenho d;
    d.tipo = o.contains(QStringLiteral("tipo")) ? lerInteiro(o, QStringLiteral("tipo"))
                                                : lerInteiro(o, QStringLiteral("drawingType"));
    d.x = lerNumero(o, QStringLiteral("x"));
    d.y = lerNumero(o, QStringLiteral("y"));
    d.x2 = lerNumero(o, QStringLiteral("x2"));
    d.y2 = lerNumero(o, QStringLiteral("y2"));
    if (o.contains(QStringLiteral("espessura"))) {
        d.espessura = lerInteiro(o, QStringLiteral("espessura"));
    } else {
        const double t = std::trunc(lerNumero(o, QStringLiteral("thickness"), 2.0));
        const double limite = std::numeric_limits<qint32>::max();
        d.espessura = std::isfinite(t) ? static_cast<qint32>(std::clamp(t, -limite, limite)) : 2;
    }
    const qint32 cor = lerCor(o, QStringLiteral("cor"));
    d.cor = cor != 0 ? cor : corPadrao;
    if (o.contains(QStringLiteral("texto"))) d.texto = lerTexto(o, QStringLiteral("texto"));
    const QString grupo = lerTexto(o, QStringLiteral("grupoVisivel"));
    d.grupoVisivel = grupo.isEmpty() ? grupoVisivelPadrao : grupo;
    return d;
}

CRegiao regiaoDeJson(const QJsonObject& o, int indice) {
    CRegiao r;
    r.nome = textoOuAlternativo(o, QStringLiteral("name"), QStringLiteral("nome"));
    r.abreviado = textoOuAlternativo(o, QStringLiteral("abbr"), QStringLiteral("abreviado"));
    r.prefixo = lerTexto(o, QStringLiteral("prefixo"));
    r.ordem = lerInteiro(o, QStringLiteral("ordem"));
    r.giroPadrao = lerNumero(o, QStringLiteral("giroPadrao"));
    r.textoAudio = lerTexto(o, QStringLiteral("textoAudio"));
    r.desativarAudio = lerBooleano(o, QStringLiteral("desativarAudio"));
    r.x = lerInteiro(o, QStringLiteral("x"), -1);
    r.y = lerInteiro(o, QStringLiteral("y"), -1);
    r.x2 = lerInteiro(o, QStringLiteral("x2"), -1);
    r.y2 = lerInteiro(o, QStringLiteral("y2"), -1);

    const qint32 cor = corPadraoFilho(indice);
    for (const QJsonValue v : lerArray(o, QStringLiteral("drawings")))
        r.drawings.push_back(desenhoDeJson(lerObjeto(v), r.abreviado, cor));
    int j = 0;
    for (const QJsonValue v : lerArray(o, QStringLiteral("children")))
        r.children.push_back(regiaoDeJson(lerObjeto(v), j++));
    return r;
}

bool compararRegioesPorAbreviado(const CRegiao& a, const CRegiao& b) {
    return ozra::utf8::vemAntes(a.abreviado, b.abreviado);
}

CRegiao buscarRegiao(const QList<CRegiao>& lista, const QString& texto) {
    const QString baixo = texto.toLower();
    for (const CRegiao& r : lista) {
        if (r.abreviado.toLower() == baixo || r.nome == texto) return r;
    }
    return CRegiao();
}
