/*
 * Converts older serialized region, description and group files (ldr, ldd, gpo) into JSON caches.
 * The bytes are parsed into a GrafoNet, Membros reads the members of its records by name, and the
 * values are gathered in a JsonOrdenado tree that texto() turns into indented text. The X-ray
 * conversion gives up at the first bad file, while the odontogram conversion skips it with a
 * warning and goes on. convertAllLegacyOdontograms runs the latter over the type folders that have
 * neither editor regions nor a cache.
 */
#include "findings/ConversaoLegado.h"

#include "findings/LeitorSerializacaoNet.h"

#include "app/CConfiguracaoGlobal.h"
#include "findings/PivexCatalogo.h"
#include "platform/BuscaSemCaixa.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <limits>

using ozra::legado::GrafoNet;
using ozra::legado::RegistroNet;
using ozra::legado::ValorNet;

JsonOrdenado JsonOrdenado::objeto() {
    JsonOrdenado j;
    j.tipo = Tipo::Objeto;
    return j;
}

JsonOrdenado JsonOrdenado::lista() {
    JsonOrdenado j;
    j.tipo = Tipo::Lista;
    return j;
}

// Appends without looking for the key, so a key given twice is written twice and valor() finds the
// first. Fields keep the order of the calls, which is the order in the file. The returned
// reference may be to a temporary, so a chain that starts at objeto() has to be copied within the
// same expression.
JsonOrdenado& JsonOrdenado::com(const QString& chave, const JsonOrdenado& valor) {
    campos.append({chave, valor});
    return *this;
}

// A missing key gives a default-built value, not an error, so the caller cannot tell the two
// apart.
JsonOrdenado JsonOrdenado::valor(const QString& chave) const {
    for (const auto& c : campos)
        if (c.first == chave) return c.second;
    return JsonOrdenado();
}

namespace {

/// A stored floating number as a whole one: 0 for a NaN, an infinity or a
/// value past the 64-bit range, which a hostile file may hold and which
/// has no integer (casting it is undefined).
qint64 inteiroDeNumero(double n) {
    // The limits lie just inside the 64-bit range, which ends near 9.22e18. A NaN fails both
    // comparisons and so gives 0. The cast cuts towards zero: 3.9 gives 3 and -3.9 gives -3.
    return n > -9.2e18 && n < 9.2e18 ? static_cast<qint64>(n) : 0;
}

/// A scalar as JSON text, escaped and with the shortest exact number.
QByteArray escalarTexto(const QJsonValue& v) {
    // A QJsonDocument holds an array or an object, not a bare scalar, so the value is wrapped in
    // an array and the two brackets are cut off again: 1.5 becomes [1.5] and then 1.5.
    const QByteArray t = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return t.mid(1, t.size() - 2);
}

}  // namespace

// nivel is the depth of this value. At level 0 the members are indented by 4 spaces and the
// closing bracket by none; at level 1 it is 8 and 4. The opening bracket gets no indent because
// the caller has already written the indent or the key before it.
QByteArray JsonOrdenado::texto(int nivel) const {
    const QByteArray recuo(4 * (nivel + 1), ' ');
    const QByteArray fecho(4 * nivel, ' ');
    switch (tipo) {
        case Tipo::Escalar: return escalarTexto(escalar);
        case Tipo::Objeto: {
            if (campos.isEmpty()) return "{}";
            QByteArray s = "{\n";
            for (int i = 0; i < campos.size(); ++i) {
                s += recuo + escalarTexto(campos[i].first) + ": " + campos[i].second.texto(nivel + 1);
                s += i + 1 < campos.size() ? ",\n" : "\n";
            }
            return s + fecho + "}";
        }
        case Tipo::Lista: {
            if (itens.isEmpty()) return "[]";
            QByteArray s = "[\n";
            for (int i = 0; i < itens.size(); ++i) {
                s += recuo + itens[i].texto(nivel + 1);
                s += i + 1 < itens.size() ? ",\n" : "\n";
            }
            return s + fecho + "]";
        }
    }
    return QByteArray();
}

namespace {

/// Reads members of one record of the graph, with the defaults of the
/// assumed layout.
struct Membros {
    // Both are borrowed: the graph has to outlive this view, and r has to be one of its records,
    // since texto() resolves the member's value through grafo.
    const GrafoNet& grafo;
    const RegistroNet& r;

    // The result of the lookup is dropped, so the typed readers below give their default for an
    // absent member. Where absence itself matters, ask tem().
    ValorNet valor(const char* nome) const {
        ValorNet v;
        GrafoNet::membro(r, QLatin1String(nome), v);
        return v;
    }
    bool tem(const char* nome) const {
        ValorNet v;
        return GrafoNet::membro(r, QLatin1String(nome), v);
    }
    QString texto(const char* nome) const { return grafo.texto(valor(nome)); }
    double numero(const char* nome) const {
        double n = 0;
        return valor(nome).numero(n) ? n : 0;
    }
    qint64 inteiro(const char* nome) const {
        const ValorNet v = valor(nome);
        // A stored integer is returned as it is, because the way through a double would lose
        // digits past 2^53: 9007199254740993 would come back as 9007199254740992.
        if (v.tipo == ValorNet::Tipo::Inteiro) return v.inteiro;
        double n = 0;
        return v.numero(n) ? inteiroDeNumero(n) : 0;
    }
    // A value that cannot be read as a number counts as false, as 0 does.
    bool logico(const char* nome) const {
        const ValorNet v = valor(nome);
        double n = 0;
        return v.numero(n) && n != 0;
    }
};

/// A whole number as JSON: doubles keep integers exact up to 2^53, which
/// every count and colour of the older files fits.
QJsonValue inteiroJson(qint64 n) {
    return QJsonValue(static_cast<double>(n));
}

/// A JSON number of a value that may be fractional.
QJsonValue numeroJson(double n) {
    return QJsonValue(n);
}

// Gives null both for a value without a record and for a record of another kind, so callers need a
// single test before reading members.
const RegistroNet* objetoDe(const GrafoNet& g, const ValorNet& v) {
    const RegistroNet* r = g.registro(v);
    return r && r->tipo == RegistroNet::Tipo::Objeto ? r : nullptr;
}

/// The int list of a member (empty when absent or null).
bool listaInteiros(const GrafoNet& g, const ValorNet& v, JsonOrdenado& saida, QString* erro) {
    saida = JsonOrdenado::lista();
    QList<ValorNet> itens;
    if (!g.elementos(v, itens, erro)) return false;
    for (const ValorNet& i : itens) {
        double n = 0;
        // An element that is no number becomes 0 instead of being left out, so the later elements
        // keep their positions.
        saida.itens.append(inteiroJson(i.numero(n) ? inteiroDeNumero(n) : 0));
    }
    return true;
}

// raiz points to a record of g, so it is valid only while g lives and is not read again. On
// success it is never null, which lets callers dereference it at once.
bool lerGrafo(const QByteArray& bytes, GrafoNet& g, const RegistroNet*& raiz, QString* erro) {
    if (!g.ler(bytes, erro)) return false;
    raiz = objetoDe(g, g.raiz());
    if (!raiz) {
        if (erro) *erro = QStringLiteral("a raiz nao e um objeto");
        return false;
    }
    return true;
}

/// One region node and its details, depth first. A detail that refers back
/// to a node above it, or a tree deeper than the reader's cap, is refused.
/// Shared details are written once per place they appear, so the nodes
/// and drawings written are counted against the file's size: a file cannot
/// make a tree larger than itself by repeating references.
struct Arvore {
    const GrafoNet& g;
    const QString& arquivo;
    const QString& tipo;
    qint64 orcamento;
    // Holds only the references on the path from the root to the current node, not those of
    // finished branches. Two siblings may therefore share a detail without it being taken for a
    // cycle.
    QSet<qint32> acima;
    QString* erro;

    // Takes one from the budget for each node or drawing. With a budget of 3, three calls pass and
    // the fourth brings it to -1 and refuses the file.
    bool gastar() {
        if (--orcamento >= 0) return true;
        if (erro) *erro = QStringLiteral("regioes repetidas demais para o tamanho do arquivo");
        return false;
    }
};

// On false the whole file is refused: saida may be half built and acima still holds the open path,
// so neither is usable afterwards. nulo tells the caller that the value was null and that saida
// was not filled.
bool noRegiao(Arvore& a, const ValorNet& v, int nivel, JsonOrdenado& saida, bool& nulo) {
    const GrafoNet& g = a.g;
    const QString& arquivo = a.arquivo;
    const QString& tipo = a.tipo;
    QSet<qint32>& acima = a.acima;
    QString* erro = a.erro;
    nulo = v.nulo();
    // A null detail is no failure; it costs no budget and the caller leaves it out of the
    // children.
    if (nulo) return true;
    if (!a.gastar()) return false;
    const RegistroNet* r = objetoDe(g, v);
    if (!r) {
        if (erro) *erro = QStringLiteral("regiao que nao e um objeto");
        return false;
    }
    // The root is level 0, and a region exactly at the cap still passes. The cap bounds the
    // recursion, and with it the use of the stack.
    if (nivel > GrafoNet::kProfundidadeMaxima) {
        if (erro) *erro = QStringLiteral("regioes aninhadas acima de %1 niveis").arg(GrafoNet::kProfundidadeMaxima);
        return false;
    }
    // If region 5 holds 7 and 7 holds 5 again, the set is {5, 7} when the second 5 arrives, and
    // the file is refused here instead of recursing on.
    if (acima.contains(v.referencia)) {
        if (erro) *erro = QStringLiteral("ciclo de referencias na regiao %1").arg(v.referencia);
        return false;
    }
    acima.insert(v.referencia);
    const Membros m{g, *r};
    saida = JsonOrdenado::objeto();
    saida.com(QStringLiteral("type"), tipo)
        .com(QStringLiteral("file"), arquivo)
        .com(QStringLiteral("name"), m.texto("Nome"))
        .com(QStringLiteral("abbr"), m.texto("Abreviado"));
    JsonOrdenado filhos = JsonOrdenado::lista();
    QList<ValorNet> detalhes;
    if (!g.elementos(m.valor("Detalhes"), detalhes, erro)) return false;
    for (const ValorNet& d : detalhes) {
        JsonOrdenado filho;
        bool filhoNulo = false;
        // The child's failure is passed straight up, with the reason already in erro, so one bad
        // detail at any depth refuses the file.
        if (!noRegiao(a, d, nivel + 1, filho, filhoNulo)) return false;
        if (!filhoNulo) filhos.itens.append(filho);
    }
    saida.com(QStringLiteral("children"), filhos);
    QList<ValorNet> desenhos;
    if (!g.elementos(m.valor("Desenhos"), desenhos, erro)) return false;
    JsonOrdenado lista = JsonOrdenado::lista();
    // The start values are the opposite extremes, so the first drawing replaces all four. lowest()
    // is needed for the maxima because min() of a double is the smallest positive number and would
    // hide negative coordinates.
    double x = std::numeric_limits<double>::max(), y = x;
    double x2 = std::numeric_limits<double>::lowest(), y2 = x2;
    for (const ValorNet& d : desenhos) {
        const RegistroNet* rd = objetoDe(g, d);
        // A drawing that is null or no object is passed over without cost, unlike a detail that is
        // no object, which refuses the file.
        if (!rd) continue;
        if (!a.gastar()) return false;
        const Membros md{g, *rd};
        const double dx = md.numero("X"), dy = md.numero("Y");
        lista.itens.append(JsonOrdenado::objeto()
                               .com(QStringLiteral("x"), numeroJson(dx))
                               .com(QStringLiteral("y"), numeroJson(dy))
                               .com(QStringLiteral("x2"), numeroJson(md.numero("X2")))
                               .com(QStringLiteral("y2"), numeroJson(md.numero("Y2")))
                               .com(QStringLiteral("drawingType"), inteiroJson(md.inteiro("Tipo")))
                               .com(QStringLiteral("thickness"), numeroJson(md.numero("Espessura"))));
        // The region's box spans the X and Y of its drawings; their X2 and Y2 do not enter.
        // Drawings at (2, 9) and (5, 4) give x 2, y 4, x2 5 and y2 9.
        x = std::min(x, dx);
        y = std::min(y, dy);
        x2 = std::max(x2, dx);
        y2 = std::max(y2, dy);
    }
    // Without a drawing the limits still hold their extreme start values, so the box is left out
    // together with the list.
    if (!lista.itens.isEmpty()) {
        saida.com(QStringLiteral("drawings"), lista)
            .com(QStringLiteral("x"), numeroJson(x))
            .com(QStringLiteral("y"), numeroJson(y))
            .com(QStringLiteral("x2"), numeroJson(x2))
            .com(QStringLiteral("y2"), numeroJson(y2));
    }
    // Closes this branch: were the reference to stay, the same detail under a later sibling would
    // be refused as a cycle.
    acima.remove(v.referencia);
    return true;
}

/// The files of a folder with one extension (any case), in name order
/// ignoring case.
QFileInfoList arquivosCom(const QString& pasta, const char* extensao) {
    // QDir matches name filters in any case unless QDir::CaseSensitive is set. A folder that does
    // not exist gives an empty list.
    QDir d(pasta);
    d.setNameFilters({QStringLiteral("*.%1").arg(QLatin1String(extensao))});
    d.setFilter(QDir::Files);
    d.setSorting(QDir::Name | QDir::IgnoreCase);
    return d.entryInfoList();
}

bool lerArquivo(const QString& caminho, QByteArray& bytes, QString* erro) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro) *erro = f.errorString();
        return false;
    }
    bytes = f.readAll();
    return true;
}

bool gravarCache(const QString& caminho, const QByteArray& texto, QString* erro) {
    QSaveFile f(caminho);
    // The tests run in this order so that commit(), which replaces the earlier cache, is reached
    // only after the whole text was written.
    if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size() || !f.commit()) {
        if (erro) *erro = f.errorString();
        return false;
    }
    return true;
}

QString pastaExistente(const QString& caminho) {
    return ozra::plataforma::caminhoExistenteOu(caminho);
}

}  // namespace

bool lerRegiaoLegado(const QByteArray& bytes, const QString& arquivo, const QString& tipo, JsonOrdenado& no,
                     QString* erro) {
    GrafoNet g;
    const RegistroNet* raiz = nullptr;
    if (!lerGrafo(bytes, g, raiz, erro)) return false;
    // The budget starts at the file's size in bytes. The struct keeps references to g, arquivo and
    // tipo, so it must not outlive this call.
    Arvore a{g, arquivo, tipo, bytes.size(), {}, erro};
    bool nulo = false;
    // lerGrafo has already refused a root that is no object, so nulo needs no look afterwards.
    return noRegiao(a, g.raiz(), 0, no, nulo);
}

// d is assigned only after the last step that can fail, so the caller's value is untouched when
// this returns false.
bool lerDescricaoLegado(const QByteArray& bytes, const QString& arquivo, JsonOrdenado& d, QString* erro) {
    GrafoNet g;
    const RegistroNet* raiz = nullptr;
    if (!lerGrafo(bytes, g, raiz, erro)) return false;
    const Membros m{g, *raiz};
    JsonOrdenado grupo, cores;
    if (!listaInteiros(g, m.valor("Grupo"), grupo, erro) || !listaInteiros(g, m.valor("ListaCores"), cores, erro))
        return false;
    JsonOrdenado grupoWord;
    // A missing group is no failure: grupoWord then stays default-built, and its key is written
    // all the same.
    if (const RegistroNet* gw = objetoDe(g, m.valor("GrupoWord"))) {
        // The group's file name may be stored under either of two member names; the one with the
        // underscore wins when it is present, even if its text is empty.
        const Membros w{g, *gw};
        grupoWord = JsonOrdenado::objeto()
                        .com(QStringLiteral("id"), inteiroJson(w.inteiro("Id")))
                        .com(QStringLiteral("nome"), w.texto("Nome"))
                        .com(QStringLiteral("ordem"), inteiroJson(w.inteiro("Ordem")))
                        .com(QStringLiteral("nomeArquivo"),
                             w.tem("_NomeArquivo") ? w.texto("_NomeArquivo") : w.texto("NomeArquivo"));
    }
    QList<ValorNet> linhas;
    if (!g.elementos(m.valor("Ferramentas"), linhas, erro)) return false;
    JsonOrdenado ferramentas = JsonOrdenado::lista();
    for (const ValorNet& l : linhas) {
        const RegistroNet* rl = objetoDe(g, l);
        // A null row, or one that is no object, is left out and the rest of the tools are kept.
        if (!rl) continue;
        const Membros f{g, *rl};
        ferramentas.itens.append(JsonOrdenado::objeto()
                                     .com(QStringLiteral("ferramenta"), f.texto("Ferramenta"))
                                     .com(QStringLiteral("texto"), f.texto("Texto"))
                                     .com(QStringLiteral("texto2"), f.texto("Texto2"))
                                     .com(QStringLiteral("texto3"), f.texto("Texto3"))
                                     .com(QStringLiteral("espessura"), inteiroJson(f.inteiro("Espessura")))
                                     .com(QStringLiteral("mostrarDente"), f.logico("MostrarDente"))
                                     .com(QStringLiteral("mostrarGeral"), f.logico("MostrarGeral"))
                                     .com(QStringLiteral("estilo"), f.texto("Estilo"))
                                     .com(QStringLiteral("tamanhoFonte"), inteiroJson(f.inteiro("TamanhoFonte"))));
    }
    // The name of the file on disk stands in only when the member is absent; a member stored with
    // an empty text stays empty.
    const QString nomeArquivo = m.tem("NomeArquivo") ? m.texto("NomeArquivo") : arquivo;
    d = JsonOrdenado::objeto();
    d.com(QStringLiteral("id"), inteiroJson(m.inteiro("Id")))
        .com(QStringLiteral("nome"), m.texto("Nome"))
        .com(QStringLiteral("referencia"), m.texto("Referencia"))
        .com(QStringLiteral("ferramentaPadrao"), m.texto("FerramentaPadrao"))
        .com(QStringLiteral("cor"), inteiroJson(m.inteiro("Cor")))
        .com(QStringLiteral("grupo"), grupo)
        .com(QStringLiteral("grupoWord"), grupoWord)
        .com(QStringLiteral("naoDetalhaRegiao"), m.logico("NaoDetalhaRegiao"))
        .com(QStringLiteral("naoVinculaDente"), m.logico("NaoVinculaDente"))
        .com(QStringLiteral("autoInverter"), m.logico("AutoInverter"))
        .com(QStringLiteral("sombra"), m.logico("Sombra"))
        .com(QStringLiteral("inicioSeta"), m.logico("InicioSeta"))
        .com(QStringLiteral("tipoTexto"), inteiroJson(m.inteiro("TipoTexto")))
        .com(QStringLiteral("addNumeroDente"), m.logico("AddNumeroDente"))
        .com(QStringLiteral("ordem"), inteiroJson(m.inteiro("Ordem")))
        .com(QStringLiteral("larguraPadrao"), inteiroJson(m.inteiro("LarguraPadrao")))
        .com(QStringLiteral("alturaPadrao"), inteiroJson(m.inteiro("AlturaPadrao")))
        .com(QStringLiteral("nomeArquivo"), nomeArquivo)
        .com(QStringLiteral("listaCores"), cores)
        .com(QStringLiteral("ferramentas"), ferramentas);
    return true;
}

bool lerGrupoLegado(const QByteArray& bytes, JsonOrdenado& grupo, QString* erro) {
    GrafoNet g;
    const RegistroNet* raiz = nullptr;
    if (!lerGrafo(bytes, g, raiz, erro)) return false;
    const Membros m{g, *raiz};
    grupo = JsonOrdenado::objeto()
                .com(QStringLiteral("id"), inteiroJson(m.inteiro("Id")))
                .com(QStringLiteral("nome"), m.texto("Nome"));
    return true;
}

// The folder given back need not exist, so the conversion tests it with isDir() before reading.
QString pastaLegadoRaioX() {
    return pastaExistente(configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/Pivex/descricao/Raio X")));
}

QString pastaLegadoOdontograma() {
    return pastaExistente(configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/Pivex/odontograma")));
}

bool convertLegacyXRayDescriptions(QString* mensagem) {
    const QString pasta = pastaLegadoRaioX();
    auto dizer = [mensagem](const QString& texto) {
        if (mensagem) *mensagem = texto;
    };
    if (!QFileInfo(pasta).isDir()) {
        dizer(QStringLiteral("Pasta legado de descricoes Raio X nao encontrada em %1").arg(pasta));
        return false;
    }
    const QString destino = xRayDescriptionsFile();
    // Returns false itself, so a failing step can set the message and leave in one statement.
    auto falha = [&](const QString& detalhe) {
        dizer(QStringLiteral("Falha ao gerar o cache de descricoes Raio X em %1. %2").arg(destino, detalhe));
        return false;
    };
    // Everything is read before anything is written: a bad file leaves the
    // caches as they were.
    JsonOrdenado descricoes = JsonOrdenado::lista(), grupos = JsonOrdenado::lista();
    // A folder without ldd files is no failure: the list stays empty and the cache is written as
    // [].
    for (const QFileInfo& a : arquivosCom(pasta, "ldd")) {
        QByteArray bytes;
        QString erro;
        JsonOrdenado d;
        if (!lerArquivo(a.filePath(), bytes, &erro) || !lerDescricaoLegado(bytes, a.fileName(), d, &erro))
            return falha(QStringLiteral("%1: %2").arg(a.fileName(), erro));
        descricoes.itens.append(d);
    }
    for (const QFileInfo& a : arquivosCom(pasta, "gpo")) {
        QByteArray bytes;
        QString erro;
        JsonOrdenado g;
        if (!lerArquivo(a.filePath(), bytes, &erro) || !lerGrupoLegado(bytes, g, &erro))
            return falha(QStringLiteral("%1: %2").arg(a.fileName(), erro));
        grupos.itens.append(g);
    }
    QString erro;
    // The groups file is left alone when the descriptions could not be written, because the
    // condition stops at the first failure.
    if (!gravarCache(destino, descricoes.texto(), &erro) || !gravarCache(xRayGroupsFile(), grupos.texto(), &erro))
        return falha(erro);
    dizer(QStringLiteral("Cache de descricoes Raio X gerado em %1").arg(destino));
    return true;
}

// Returns true when the cache is usable, whether it was reused or written anew. Files that were
// skipped do not change that, so a caller who cares about them has to read mensagem.
bool convertLegacyOdontogram(const QString& pastaTipo, const QString& cache, QString* mensagem) {
    auto dizer = [mensagem](const QString& texto) {
        if (mensagem) *mensagem = texto;
    };
    const QString pasta = pastaExistente(QDir(pastaLegadoOdontograma()).filePath(pastaTipo));
    // A type's folder is one name inside the older odontogram folder.
    const bool umNome = !pastaTipo.isEmpty() && !pastaTipo.contains(QLatin1Char('/')) &&
                        !pastaTipo.contains(QLatin1Char('\\')) && pastaTipo != QLatin1String("..") &&
                        pastaTipo != QLatin1String(".");
    // A name such as ".." or "a/b" would lead out of the odontogram folder, so it is answered like
    // a folder that is not there.
    if (!umNome || !QFileInfo(pasta).isDir()) {
        dizer(QStringLiteral("Pasta legado do odontograma nao encontrada em %1").arg(pasta));
        return false;
    }
    const QFileInfoList arquivos = arquivosCom(pasta, "ldr");
    const QFileInfo infoCache(cache);
    if (infoCache.isFile()) {
        const QDateTime quando = infoCache.lastModified();
        // A single newer file is enough to rebuild, and an equal time counts as not newer. With a
        // cache of 10:00, files of 9:58 and 10:00 reuse it, while one of 10:01 rebuilds it. With
        // no ldr files at all, an existing cache is reused.
        const bool novo = std::any_of(arquivos.begin(), arquivos.end(),
                                      [&](const QFileInfo& a) { return a.lastModified() > quando; });
        if (!novo) {
            dizer(QStringLiteral("Cache legado do odontograma reaproveitado de %1").arg(cache));
            return true;
        }
    }
    const QString pastaCache = infoCache.absolutePath();
    if (!QDir().mkpath(pastaCache)) {
        dizer(QStringLiteral("Nao foi possivel criar a pasta do cache em %1").arg(pastaCache));
        return false;
    }
    QList<JsonOrdenado> nos;
    QStringList avisos;
    for (const QFileInfo& a : arquivos) {
        QByteArray bytes;
        QString erro;
        JsonOrdenado no;
        if (!lerArquivo(a.filePath(), bytes, &erro) || !lerRegiaoLegado(bytes, a.fileName(), pastaTipo, no, &erro)) {
            // A bad file costs only its own region; the others are still converted and the warning
            // joins the final message.
            avisos << QStringLiteral("AVISO: falha ao ler %1: %2").arg(a.fileName(), erro);
            continue;
        }
        nos.append(no);
    }
    // The older conversion sorted by abbreviation ignoring case; equal ones
    // keep their file order.
    std::stable_sort(nos.begin(), nos.end(), [](const JsonOrdenado& a, const JsonOrdenado& b) {
        return a.valor(QStringLiteral("abbr"))
                   .escalar.toString()
                   .compare(b.valor(QStringLiteral("abbr")).escalar.toString(), Qt::CaseInsensitive) < 0;
    });
    JsonOrdenado lista = JsonOrdenado::lista();
    lista.itens = nos;
    QString erro;
    if (!gravarCache(cache, lista.texto(), &erro)) {
        // The outcome is put before the warnings, so the first line of the message tells whether
        // the cache was written.
        avisos.prepend(QStringLiteral("Falha ao gerar o cache legado do odontograma em %1. %2").arg(cache, erro));
        dizer(avisos.join(QLatin1Char('\n')));
        return false;
    }
    avisos.prepend(QStringLiteral("Cache legado do odontograma gerado em %1").arg(cache));
    dizer(avisos.join(QLatin1Char('\n')));
    return true;
}

void convertAllLegacyOdontograms() {
    const QString base = pastaLegadoOdontograma();
    if (!QFileInfo(base).isDir()) return;
    const QFileInfoList pastas =
        QDir(base).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& p : pastas) {
        const QString nome = p.fileName();
        // The cache lies inside the type's own folder and carries its name: a folder Adulto gives
        // Adulto/Adulto_regions.json.
        const QString cache = QDir(p.filePath()).filePath(QStringLiteral("%1_regions.json").arg(nome));
        const bool editor =
            !ozra::plataforma::encontrarSemCaixa(QDir(p.filePath()).filePath(QStringLiteral("regioes_editor.json")))
                 .isEmpty();
        // A folder with editor regions needs no cache, and a cache already there is kept whatever
        // its age, since the comparison of times in convertLegacyOdontogram is not reached for it.
        // Both names are looked up ignoring case.
        if (editor || !ozra::plataforma::encontrarSemCaixa(cache).isEmpty()) continue;
        // The result and the message are dropped, so a type that fails does not keep the next ones
        // from being converted.
        convertLegacyOdontogram(nome, cache);
    }
}
