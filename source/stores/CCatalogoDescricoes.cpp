/*
 * Reads a JSON catalogue of descriptions into a list sorted by name, looks entries up there, and
 * saves or removes one entry at a time. descricaoDeJson and descricaoParaJson are the two
 * directions of the mapping, with a pair of helpers for the tool rows. Saving and removing read
 * the file again, change one element of that fresh array, write it back and then update the list,
 * so the file keeps its own order.
 */
#include "stores/CCatalogoDescricoes.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Traducao.h"
#include "platform/BuscaSemCaixa.h"
#include "stores/OrdemUtf8.h"

#include <QJsonArray>

#include <algorithm>

using namespace ozra::json;

namespace {

// The name's key is chosen by the presence of "ferramenta", not by its content, so an empty
// "ferramenta" still wins over "nome". ferramentaParaJson writes just the first key.
CFerramentaDescricao ferramentaDeJson(const QJsonObject& o) {
    CFerramentaDescricao f;
    f.ferramenta = o.contains(QStringLiteral("ferramenta")) ? lerTexto(o, QStringLiteral("ferramenta"))
                                                            : lerTexto(o, QStringLiteral("nome"));
    f.texto = lerTexto(o, QStringLiteral("texto"));
    f.texto2 = lerTexto(o, QStringLiteral("texto2"));
    f.texto3 = lerTexto(o, QStringLiteral("texto3"));
    f.espessura = lerInteiro(o, QStringLiteral("espessura"), 1);
    f.mostrarDente = lerBooleano(o, QStringLiteral("mostrarDente"));
    f.mostrarGeral = lerBooleano(o, QStringLiteral("mostrarGeral"));
    f.estilo = lerTexto(o, QStringLiteral("estilo"));
    f.tamanhoFonte = lerInteiro(o, QStringLiteral("tamanhoFonte"), 8);
    return f;
}

QJsonObject ferramentaParaJson(const CFerramentaDescricao& f) {
    QJsonObject o;
    o.insert(QStringLiteral("ferramenta"), f.ferramenta);
    o.insert(QStringLiteral("texto"), f.texto);
    o.insert(QStringLiteral("texto2"), f.texto2);
    o.insert(QStringLiteral("texto3"), f.texto3);
    o.insert(QStringLiteral("espessura"), f.espessura);
    o.insert(QStringLiteral("mostrarDente"), f.mostrarDente);
    o.insert(QStringLiteral("mostrarGeral"), f.mostrarGeral);
    o.insert(QStringLiteral("estilo"), f.estilo);
    o.insert(QStringLiteral("tamanhoFonte"), f.tamanhoFonte);
    return o;
}

bool mesmoTexto(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

/// The index of the first element matching an id (when not 0) or a key.
int procurarNoArray(const QJsonArray& a, qint32 id, const QString& chave) {
    // Both tests run on each element before the next, so position decides, not the kind of match.
    // With id 5 and key "B", an array of {id 9, "b"} then {id 5, "C"} gives 0.
    for (int i = 0; i < a.size(); ++i) {
        const QJsonObject o = lerObjeto(a.at(i));
        // An entry without "id" reads as 0, and a new description also carries 0; without the
        // first test the new one would replace such an entry.
        if (id != 0 && lerInteiro(o, QStringLiteral("id")) == id) return i;
        if (mesmoTexto(lerTexto(o, QStringLiteral("referencia")), chave)) return i;
    }
    return -1;
}

QString caminhoPadrao() {
    return ozra::plataforma::caminhoExistenteOu(caminhoDados(QStringLiteral("descricoes.json")));
}

}  // namespace

CDescricao descricaoDeJson(const QJsonObject& o) {
    CDescricao d;
    d.id = lerInteiro(o, QStringLiteral("id"));
    d.nome = lerTexto(o, QStringLiteral("nome"));
    d.referencia = lerTexto(o, QStringLiteral("referencia"));
    d.ferramentaPadrao = lerTexto(o, QStringLiteral("ferramentaPadrao"));
    d.cor = lerCor(o, QStringLiteral("cor"));
    d.nomeArquivo = lerTexto(o, QStringLiteral("nomeArquivo"));
    d.naoDetalhaRegiao = lerBooleano(o, QStringLiteral("naoDetalhaRegiao"));
    d.naoVinculaDente = lerBooleano(o, QStringLiteral("naoVinculaDente"));
    d.autoInverter = lerBooleano(o, QStringLiteral("autoInverter"));
    d.sombra = lerBooleano(o, QStringLiteral("sombra"));
    d.inicioSeta = lerBooleano(o, QStringLiteral("inicioSeta"), true);
    d.tipoTexto = lerInteiro(o, QStringLiteral("tipoTexto"));
    d.addNumeroDente = lerBooleano(o, QStringLiteral("addNumeroDente"));
    d.ordem = lerInteiro(o, QStringLiteral("ordem"));
    d.larguraPadrao = lerInteiro(o, QStringLiteral("larguraPadrao"));
    d.alturaPadrao = lerInteiro(o, QStringLiteral("alturaPadrao"));

    // A missing or null group gives an empty object, so the fields below take their defaults. This
    // is how the null that descricaoParaJson writes for an unfilled group is read back.
    const QJsonObject g = lerObjeto(o.value(QStringLiteral("grupoWord")));
    d.grupoWord.id = lerInteiro(g, QStringLiteral("id"));
    d.grupoWord.nome = lerTexto(g, QStringLiteral("nome"));
    d.grupoWord.ordem = lerInteiro(g, QStringLiteral("ordem"));
    d.grupoWord.nomeArquivo = g.contains(QStringLiteral("nomeArquivo")) ? lerTexto(g, QStringLiteral("nomeArquivo"))
                                                                        : lerTexto(g, QStringLiteral("_NomeArquivo"));

    for (const QJsonValue v : lerArray(o, QStringLiteral("grupo"))) d.grupo << lerInteiro(v);
    for (const QJsonValue v : lerArray(o, QStringLiteral("listaCores"))) d.listaCores << lerCor(v);
    for (const QJsonValue v : lerArray(o, QStringLiteral("sinonimos"))) {
        // Synonyms that are blank after trimming are dropped: " a " is kept as "a", while a lone
        // space adds nothing.
        const QString s = lerTexto(v).trimmed();
        if (!s.isEmpty()) d.sinonimos << s;
    }
    for (const QJsonValue v : lerArray(o, QStringLiteral("ferramentas"))) {
        const CFerramentaDescricao f = ferramentaDeJson(lerObjeto(v));
        d.ferramentas << f;
        // The first usable text sticks: once textoPadrao is longer than one character, later tools
        // no longer change it. A tool with texto2 "X" and texto3 "Coroa" gives "Coroa", because
        // one character is too short to count.
        if (d.textoPadrao.size() <= 1) {
            if (f.texto2.size() > 1)
                d.textoPadrao = f.texto2;
            else if (f.texto3.size() > 1)
                d.textoPadrao = f.texto3;
        }
    }
    if (d.textoPadrao.size() <= 1) d.textoPadrao = d.nome;
    return d;
}

// textoPadrao gets no key, since descricaoDeJson derives it again from the tools and the name; a
// change to that field alone does not survive a reload.
QJsonObject descricaoParaJson(const CDescricao& d) {
    QJsonObject o;
    o.insert(QStringLiteral("id"), d.id);
    o.insert(QStringLiteral("nome"), d.nome);
    o.insert(QStringLiteral("referencia"), d.referencia);
    o.insert(QStringLiteral("ferramentaPadrao"), d.ferramentaPadrao);
    o.insert(QStringLiteral("cor"), d.cor);
    o.insert(QStringLiteral("nomeArquivo"), d.nomeArquivo);
    o.insert(QStringLiteral("naoDetalhaRegiao"), d.naoDetalhaRegiao);
    o.insert(QStringLiteral("naoVinculaDente"), d.naoVinculaDente);
    o.insert(QStringLiteral("autoInverter"), d.autoInverter);
    o.insert(QStringLiteral("sombra"), d.sombra);
    o.insert(QStringLiteral("inicioSeta"), d.inicioSeta);
    o.insert(QStringLiteral("tipoTexto"), d.tipoTexto);
    o.insert(QStringLiteral("addNumeroDente"), d.addNumeroDente);
    o.insert(QStringLiteral("ordem"), d.ordem);
    o.insert(QStringLiteral("larguraPadrao"), d.larguraPadrao);
    o.insert(QStringLiteral("alturaPadrao"), d.alturaPadrao);
    if (d.grupoWord.preenchido()) {
        QJsonObject g;
        g.insert(QStringLiteral("id"), d.grupoWord.id);
        g.insert(QStringLiteral("nome"), d.grupoWord.nome);
        g.insert(QStringLiteral("ordem"), d.grupoWord.ordem);
        g.insert(QStringLiteral("nomeArquivo"), d.grupoWord.nomeArquivo);
        o.insert(QStringLiteral("grupoWord"), g);
    } else {
        o.insert(QStringLiteral("grupoWord"), QJsonValue::Null);
    }
    QJsonArray grupo;
    for (qint32 g : d.grupo) grupo.append(g);
    o.insert(QStringLiteral("grupo"), grupo);
    QJsonArray cores;
    for (qint32 c : d.listaCores) cores.append(c);
    o.insert(QStringLiteral("listaCores"), cores);
    o.insert(QStringLiteral("sinonimos"), QJsonArray::fromStringList(d.sinonimos));
    QJsonArray ferramentas;
    for (const CFerramentaDescricao& f : d.ferramentas) ferramentas.append(ferramentaParaJson(f));
    o.insert(QStringLiteral("ferramentas"), ferramentas);
    return o;
}

CCatalogoDescricoes::CCatalogoDescricoes() {
    carregar(caminhoPadrao());
}

CCatalogoDescricoes::CCatalogoDescricoes(const QString& c) {
    carregar(c);
}

// The path is stored before reading, so it is set whatever the read finds. An array element that
// is not an object still gives an entry, with default fields.
void CCatalogoDescricoes::carregar(const QString& c) {
    lista.clear();
    caminho = c;
    QJsonArray a;
    estado = lerArrayArquivo(caminho, a);
    for (const QJsonValue v : a) lista << descricaoDeJson(lerObjeto(v));
    std::sort(lista.begin(), lista.end(), compararDescricoesPorNome);
}

bool compararDescricoesPorNome(const CDescricao& a, const CDescricao& b) {
    return ozra::utf8::vemAntes(a.nome, b.nome);
}

// Reference and name are tested together on each entry, so an earlier match by name wins over a
// later one by reference.
CDescricao buscarDescricaoPorNome(const QList<CDescricao>& lista, const QString& texto) {
    const QString baixo = texto.toLower();
    for (const CDescricao& d : lista) {
        if (d.referencia.toLower() == baixo || d.nome == texto) return d;
    }
    return CDescricao();
}

bool salvarDescricaoCatalogo(CCatalogoDescricoes& catalogo, const CDescricao& d, const QString& chave, QString* erro) {
    QJsonArray a;
    // Works from a fresh read, not from catalogo.lista, so changes made to other entries in the
    // file since the last load are kept.
    const EstadoArquivo estado = lerArrayArquivo(catalogo.caminho, a);
    // An absent file passes this test: the array is then empty and the write below creates the
    // file.
    if (estado == EstadoArquivo::Ilegivel || estado == EstadoArquivo::Invalido) {
        relatarErro(erro, descreverEstado(estado, catalogo.caminho) + QLatin1Char(' ') +
                              textoIdioma(QStringLiteral("A descrição não foi salva, para não perder as outras."),
                                          QStringLiteral("The description was not saved, so that the others are "
                                                         "not lost.")));
        return false;
    }
    // The key lets a reference be renamed: with chave "A1" and d.referencia "A2", the entry "A1"
    // is found and replaced instead of a second one being added.
    const QString k = chave.isEmpty() ? d.referencia : chave;

    qint32 maior = 0;
    for (const QJsonValue v : a) maior = std::max(maior, lerInteiro(lerObjeto(v), QStringLiteral("id")));
    QJsonObject o = descricaoParaJson(d);
    // Zero marks a description without a number. Ids 3 and 7 in the file give 8, and an empty file
    // gives 1.
    if (d.id == 0) o.insert(QStringLiteral("id"), maior + 1);

    const int i = procurarNoArray(a, d.id, k);
    if (i >= 0)
        a.replace(i, o);
    else
        a.append(o);

    // The result is held back, not returned at once, so that the list below is updated even when
    // the write fails.
    const bool gravado = gravarArrayArquivo(catalogo.caminho, a, erro);

    // The index i cannot be reused: loading sorts the list by name while the array keeps file
    // order, so the entry is searched for again.
    int j = -1;
    for (int n = 0; n < catalogo.lista.size(); ++n) {
        const CDescricao& e = catalogo.lista.at(n);
        if ((d.id != 0 && e.id == d.id) || mesmoTexto(e.referencia, k)) {
            j = n;
            break;
        }
    }
    if (j >= 0)
        catalogo.lista[j] = d;
    else
        catalogo.lista << d;
    return gravado;
}

bool excluirDescricaoCatalogo(CCatalogoDescricoes& catalogo, const QString& chave, QString* erro) {
    QJsonArray a;
    const EstadoArquivo estado = lerArrayArquivo(catalogo.caminho, a);
    if (estado != EstadoArquivo::Lido) {
        // An absent file has nothing to remove, so it returns false without a message; one that
        // could not be read or parsed is reported.
        if (estado != EstadoArquivo::Ausente) relatarErro(erro, descreverEstado(estado, catalogo.caminho));
        return false;
    }
    int i = -1;
    for (int n = 0; n < a.size(); ++n) {
        if (mesmoTexto(lerTexto(lerObjeto(a.at(n)), QStringLiteral("referencia")), chave)) {
            i = n;
            break;
        }
    }
    if (i < 0) return false;
    a.removeAt(i);
    // The file goes first: if the write fails, the function leaves before touching the list, and
    // both still hold the entry.
    if (!gravarArrayArquivo(catalogo.caminho, a, erro)) return false;
    for (int n = 0; n < catalogo.lista.size(); ++n) {
        if (mesmoTexto(catalogo.lista.at(n).referencia, chave)) {
            catalogo.lista.removeAt(n);
            break;
        }
    }
    return true;
}
