#include "stores/CCatalogoRegioes.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "platform/BuscaSemCaixa.h"
#include "stores/OrdemUtf8.h"

#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace ozra::json;

namespace {

/// Default colours of the drawings of a node's children, by position mod 8.
constexpr quint32 kCoresFilhos[8] = {0xffdc2828u, 0xff28aa5au, 0xff3278e6u, 0xffdc3cc8u,
                                     0xffe6961eu, 0xff28c8d2u, 0xffd2be28u, 0xff965adcu};

/// A whole number of a catalogue that may come with downloaded data: one
/// beyond the 32-bit range is held at its end, any other value (another
/// type, a fraction, not finite) gives the default.
int inteiroLimitado(const QJsonObject& o, const QString& chave, int padrao = 0) {
    const QJsonValue v = o.value(chave);
    if (!v.isDouble()) return padrao;
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::floor(d) != d) return padrao;
    const double minimo = std::numeric_limits<qint32>::min();
    const double maximo = std::numeric_limits<qint32>::max();
    return static_cast<int>(std::clamp(d, minimo, maximo));
}

/// Largest region catalogue read, and the deepest nesting of its arrays and
/// objects: the catalogue comes with downloaded data, and each level of
/// children is one more call of the reader.
constexpr qint64 kTamanhoMaximoCatalogo = 32 * 1024 * 1024;
constexpr int kProfundidadeMaxima = 64;

bool profundidadeAte(const QJsonValue& v, int restante) {
    if (!v.isArray() && !v.isObject()) return true;
    if (restante <= 0) return false;
    if (v.isArray()) {
        for (const QJsonValue f : v.toArray())
            if (!profundidadeAte(f, restante - 1)) return false;
    } else {
        const QJsonObject o = v.toObject();
        for (auto i = o.constBegin(); i != o.constEnd(); ++i)
            if (!profundidadeAte(i.value(), restante - 1)) return false;
    }
    return true;
}

CRegiao regiaoSimples(const QJsonObject& o) {
    CRegiao r;
    r.x = inteiroLimitado(o, QStringLiteral("x"), -1);
    r.y = inteiroLimitado(o, QStringLiteral("y"), -1);
    r.x2 = inteiroLimitado(o, QStringLiteral("x2"), -1);
    r.y2 = inteiroLimitado(o, QStringLiteral("y2"), -1);
    r.ordem = inteiroLimitado(o, QStringLiteral("ordem"));
    r.giroPadrao = lerNumero(o, QStringLiteral("giroPadrao"));
    r.nome = lerTexto(o, QStringLiteral("nome"));
    r.abreviado = lerTexto(o, QStringLiteral("abreviado"));
    r.prefixo = lerTexto(o, QStringLiteral("prefixo"));
    return r;
}

/// A point list longer than this is not one a hand drew.
constexpr int kNosMaximos = 1000000;

/// The point list of a drawing object ("nos": one [x, y, x2, y2] per node,
/// as the canvas keeps a stroke's segments), each node in the owner's
/// colour and thickness. False, giving nothing, when the key holds anything
/// else anywhere: the drawing then reads as one without points.
bool lerNos(const QJsonObject& o, const CDesenho& dono, std::vector<CDesenho>& saida) {
    const QJsonValue v = o.value(QStringLiteral("nos"));
    if (!v.isArray()) return false;
    const QJsonArray nos = v.toArray();
    if (nos.size() > kNosMaximos) return false;
    std::vector<CDesenho> lidos;
    lidos.reserve(static_cast<std::size_t>(nos.size()));
    for (const QJsonValue p : nos) {
        const QJsonArray c = p.toArray();
        if (!p.isArray() || c.size() != 4) return false;
        double xy[4];
        for (int i = 0; i < 4; ++i) {
            if (!c[i].isDouble() || !std::isfinite(c[i].toDouble())) return false;
            xy[i] = c[i].toDouble();
        }
        CDesenho n;
        n.tipo = kDesenhoPincel;
        n.x = xy[0];
        n.y = xy[1];
        n.x2 = xy[2];
        n.y2 = xy[3];
        n.cor = dono.cor;
        n.espessura = dono.espessura;
        lidos.push_back(n);
    }
    saida = std::move(lidos);
    return true;
}

QString textoOuAlternativo(const QJsonObject& o, const QString& chave, const QString& alternativa) {
    const QJsonValue v = o.value(chave);
    return v.isString() ? v.toString() : lerTexto(o, alternativa);
}

}  // namespace

CCatalogoRegioes::CCatalogoRegioes() {
    QJsonArray a;
    estado = lerCatalogoRegioes(ozra::plataforma::caminhoExistenteOu(caminhoDados(QStringLiteral("regioes.json"))), a);
    for (const QJsonValue v : a)
        if (v.isObject()) lista << regiaoSimples(v.toObject());
    ordenar();
}

EstadoArquivo lerCatalogoRegioes(const QString& caminho, QJsonArray& saida) {
    saida = QJsonArray();
    const QFileInfo info(caminho);
    if (info.exists() && info.size() > kTamanhoMaximoCatalogo) {
        gravarLog(QStringLiteral("Region catalogue over 32 MB ignored: %1").arg(caminho));
        return EstadoArquivo::Invalido;
    }
    QJsonArray lido;
    const EstadoArquivo estado = lerArrayArquivo(caminho, lido);
    if (estado != EstadoArquivo::Lido) return estado;
    if (!profundidadeAte(lido, kProfundidadeMaxima)) {
        gravarLog(QStringLiteral("Region catalogue nested too deep ignored: %1").arg(caminho));
        return EstadoArquivo::Invalido;
    }
    saida = lido;
    return estado;
}

CCatalogoRegioes::~CCatalogoRegioes() = default;

void CCatalogoRegioes::ordenar() {
    std::sort(lista.begin(), lista.end(), compararRegioesPorAbreviado);
}

qint32 corPadraoFilho(int indice) {
    if (indice < 0) return 0;
    return static_cast<qint32>(kCoresFilhos[indice % 8]);
}

CDesenho desenhoDeJson(const QJsonObject& o, const QString& grupoVisivelPadrao, qint32 corPadrao, bool comNos) {
    CDesenho d;
    d.tipo = o.contains(QStringLiteral("tipo")) ? inteiroLimitado(o, QStringLiteral("tipo"))
                                                : inteiroLimitado(o, QStringLiteral("drawingType"));
    d.x = lerNumero(o, QStringLiteral("x"));
    d.y = lerNumero(o, QStringLiteral("y"));
    d.x2 = lerNumero(o, QStringLiteral("x2"));
    d.y2 = lerNumero(o, QStringLiteral("y2"));
    if (o.contains(QStringLiteral("espessura"))) {
        d.espessura = inteiroLimitado(o, QStringLiteral("espessura"));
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
    if (comNos) lerNos(o, d, d.filhos);
    return d;
}

CRegiao regiaoDeJson(const QJsonObject& o, int indice, bool comNos) {
    CRegiao r;
    r.nome = textoOuAlternativo(o, QStringLiteral("name"), QStringLiteral("nome"));
    r.abreviado = textoOuAlternativo(o, QStringLiteral("abbr"), QStringLiteral("abreviado"));
    r.prefixo = lerTexto(o, QStringLiteral("prefixo"));
    r.ordem = inteiroLimitado(o, QStringLiteral("ordem"));
    r.giroPadrao = lerNumero(o, QStringLiteral("giroPadrao"));
    r.textoAudio = lerTexto(o, QStringLiteral("textoAudio"));
    r.desativarAudio = lerBooleano(o, QStringLiteral("desativarAudio"));
    r.x = inteiroLimitado(o, QStringLiteral("x"), -1);
    r.y = inteiroLimitado(o, QStringLiteral("y"), -1);
    r.x2 = inteiroLimitado(o, QStringLiteral("x2"), -1);
    r.y2 = inteiroLimitado(o, QStringLiteral("y2"), -1);

    // Entries that are not objects are no drawings and no children.
    const qint32 cor = corPadraoFilho(indice);
    for (const QJsonValue v : lerArray(o, QStringLiteral("drawings")))
        if (v.isObject()) r.drawings.push_back(desenhoDeJson(v.toObject(), r.abreviado, cor, comNos));
    int j = 0;
    for (const QJsonValue v : lerArray(o, QStringLiteral("children")))
        if (v.isObject()) r.children.push_back(regiaoDeJson(v.toObject(), j++, comNos));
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
