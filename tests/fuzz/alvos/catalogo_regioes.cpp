// The regions editor's catalogue of one odontogram folder, which may come
// with copied data: the first byte picks the file it is read from (the
// editor's own "regioes_editor.json", with its drawings' point lists, or the
// older files' cache "<folder>_regions.json"). Whatever it holds, the list
// is sorted, every point given back is a finite number, the cache gives no
// point lists, and a catalogue that may be saved reads back as it was saved.
#include "NucleoFuzz.h"

#include "stores/CCatalogoRegioesEditor.h"
#include "stores/CDesenho.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace {

/// Regions, drawings and point nodes, to any depth.
struct Contagem {
    qint64 regioes = 0, desenhos = 0, nos = 0;
    bool operator==(const Contagem& o) const { return regioes == o.regioes && desenhos == o.desenhos && nos == o.nos; }
};

void contar(const CRegiao& r, Contagem& c, bool cache) {
    ++c.regioes;
    for (const CDesenho& d : r.drawings) {
        ++c.desenhos;
        if (cache && !d.filhos.empty()) ozra::fuzz::falha(QStringLiteral("the cache gave a point list"));
        for (const CDesenho& n : d.filhos) {
            ++c.nos;
            if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.x2) || !std::isfinite(n.y2))
                ozra::fuzz::falha(QStringLiteral("a point that is not a number"));
        }
    }
    for (const CRegiao& f : r.children) contar(f, c, cache);
}

Contagem contarLista(const CCatalogoRegioesEditor& c, bool cache) {
    Contagem t;
    for (int i = 0; i < c.lista.size(); ++i) {
        if (i > 0 && compararRegioesPorAbreviado(c.lista[i], c.lista[i - 1]))
            ozra::fuzz::falha(QStringLiteral("the list is not sorted"));
        contar(c.lista[i], t, cache);
    }
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    if (tamanho < 1) return 0;
    const bool cache = dados[0] % 2 == 1;
    const QString pasta = ozra::fuzz::pastaEntrada() + QStringLiteral("/tipo");
    if (!QDir().mkpath(pasta)) ozra::fuzz::falha(QStringLiteral("cannot make %1").arg(pasta));
    const QString nome = cache ? QStringLiteral("tipo_regions.json") : QStringLiteral("regioes_editor.json");
    QFile f(pasta + QLatin1Char('/') + nome);
    const auto n = static_cast<qint64>(tamanho - 1);
    if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char*>(dados + 1), n) != n)
        ozra::fuzz::falha(QStringLiteral("cannot write %1").arg(f.fileName()));
    f.close();

    CCatalogoRegioesEditor c(pasta);
    const Contagem lida = contarLista(c, cache);
    if (!c.podeSalvar()) return 0;
    if (!c.salvar()) ozra::fuzz::falha(QStringLiteral("a readable catalogue could not be saved"));
    const CCatalogoRegioesEditor relido(pasta);
    if (relido.arquivoLido != c.caminho) ozra::fuzz::falha(QStringLiteral("the saved file was not the one read"));
    // The cache's point lists, never read, are not written either.
    if (!(contarLista(relido, false) == lida))
        ozra::fuzz::falha(QStringLiteral("the saved catalogue reads back otherwise"));
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    const auto semente = [&](const char* nome, char tipo, const QByteArray& b) {
        ozra::fuzz::gravarSemente(pasta, QLatin1String(nome), QByteArray(1, tipo) + b);
    };
    // A region with a detail whose brush outline has its points, written by
    // the catalogue itself.
    CRegiao r;
    r.abreviado = QStringLiteral("R1");
    r.nome = QStringLiteral("Região 1");
    CRegiao detalhe;
    detalhe.abreviado = QStringLiteral("D1");
    CDesenho traco;
    traco.tipo = kDesenhoPincel;
    traco.cor = -16776961;
    traco.espessura = 3;
    traco.tag = QStringLiteral("D1");
    for (int i = 0; i < 4; ++i) {
        CDesenho no;
        no.x = 10 * i;
        no.y = 5;
        no.x2 = 10 * (i + 1);
        no.y2 = 5 + i;
        traco.filhos.push_back(no);
    }
    CDesenho quadro;
    quadro.tipo = 5;
    quadro.x2 = 40;
    quadro.y2 = 30;
    detalhe.drawings = {traco, quadro};
    r.children = {detalhe};
    const QString tmp = ozra::fuzz::pastaEntrada() + QStringLiteral("/semente");
    QDir().mkpath(tmp);
    CCatalogoRegioesEditor escrito(tmp);
    if (!salvarRegiaoCatalogo(escrito, r, QString())) ozra::fuzz::falha(QStringLiteral("cannot write the seed"));
    QFile salvo(escrito.caminho);
    if (!salvo.open(QIODevice::ReadOnly)) ozra::fuzz::falha(QStringLiteral("cannot read the seed"));
    const QByteArray bytes = salvo.readAll();
    semente("editor.json", 0, bytes);
    semente("cache.json", 1, bytes);
    semente("nos-ruins.json", 0,
            R"([{"abbr": "A", "drawings": [{"tipo": 1, "nos": [[1, 2, 3, 4], [1, "2", 3, 4]]}, {"nos": "x"}],)"
            R"( "children": [{"abbr": "a", "drawings": [{"nos": [[1e308, -1e308, 0, 0]]}]}]}, 7])");
}
