/*
 * Loads, corrects, sorts and shows the factor records, and turns them with their normal ranges
 * into the exported text. Records read from the folder or by lerFator get the same corrections,
 * while a per-case copy replaces the list exactly as read. A detail row takes its factor from its
 * own cache, then from the study's list or from disk. The export walks the factor list and uses
 * the selection of the normal-range model as its working state, so that model shows something else
 * afterwards.
 */
#include "stores/CFatoresPST.h"

#include "stores/ArenaRegistros.h"
#include "stores/CFatoresNormalidadePST.h"
#include "stores/RelatorioDetalhe.h"

#include "stores/ListaRegistros.h"

#include "app/CamposFixos.h"

#include <algorithm>

using namespace ozra::binario;

namespace {
const QString kPasta = QStringLiteral("Fatores/");
/// Files shorter than this predate the z direction flag.
constexpr std::size_t kTamanhoComDirecaoZ = 700;

QString quatro(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    return QStringLiteral("%1 %2 %3 %4").arg(a).arg(b).arg(c).arg(d);
}
}  // namespace

// Loading happens in this constructor's body, not the base's: only here do virtual calls reach the
// corrigirLido and ordenarCarregados of this class.
CFatoresPST::CFatoresPST(QObject* pai) : CArmazemFixo<CPontoCalculado>(kPasta, QStringLiteral("*.ftr"), pai) {
    carregar(caminhoPasta());
}

// `lidos` is the number of bytes really read, not the record size. With 696 bytes the z flag is
// forced off whatever the record holds; with all 728 it stays as read. A reference of -1 becomes 0
// and 12 stays 12.
void CFatoresPST::corrigirFator(CPontoCalculado& r, std::size_t lidos) {
    if (lidos < kTamanhoComDirecaoZ) r.consideraDirecaoZ = false;
    for (std::int32_t* v : {&r.ponto1, &r.ponto2, &r.ponto3, &r.ponto4, &r.fator1, &r.fator2, &r.fator3, &r.fator4})
        if (*v < 0) *v = 0;
}

void CFatoresPST::corrigirLido(CPontoCalculado& r, std::size_t lidos) const {
    corrigirFator(r, lidos);
}

CPontoCalculado* CFatoresPST::lerFator(const QString& nome, bool relativo) {
    auto f = std::make_unique<CPontoCalculado>();
    // Reads at most one record's length. A file with no bytes gives `lidos` 0, so the correction
    // below also turns the z flag off for it.
    const QByteArray dados = ozra::registros::lerInicioArquivo(ozra::registros::caminhoRegistro(kPasta, nome, relativo),
                                                               static_cast<qint64>(CPontoCalculado::TAMANHO));
    f->lerBytes(dados.constData(), static_cast<std::size_t>(dados.size()));
    corrigirFator(*f, static_cast<std::size_t>(dados.size()));
    return f.release();
}

// The sort is stable, so factors of equal type keep their loading order: ids 5, 6, 7 with types 2,
// 1, 2 end as 6, 5, 7.
void CFatoresPST::ordenarCarregados() {
    std::stable_sort(lista.begin(), lista.end(), [](const CPontoCalculado* a, const CPontoCalculado* b) {
        return a->tipoCalculo < b->tipoCalculo;
    });
}

// Letter case counts here, unlike in pesquisar, and the first of several equal names wins. The
// result is never null; id 0 marks the fallback.
CPontoCalculado* CFatoresPST::buscarPorNome(const QString& nome) const {
    for (CPontoCalculado* f : lista)
        if (f->textoNome() == nome) return f;
    return new CPontoCalculado();
}

QJsonArray CFatoresPST::paraJson() const {
    QJsonArray a;
    for (const CPontoCalculado* f : lista) a.append(f->paraJson());
    return a;
}

bool CFatoresPST::carregarArquivo(const QString& caminho) {
    QList<CPontoCalculado*> lidos;
    // Reads into a local list first, so a failed read leaves the shown list and its views
    // untouched.
    if (!ozra::registros::lerCopiaCaso(caminho, lidos)) return false;
    guardarTodos(lidos);
    // The reset brackets the swap because the number of rows and every record pointer may change
    // at once.
    beginResetModel();
    lista = lidos;
    endResetModel();
    return true;
}

bool CFatoresPST::salvarArquivo(const QString& caminho) const {
    return ozra::registros::gravarCopiaCaso(caminho, lista);
}

CPontoCalculado* CFatoresPST::fatorDoDetalhe(RelatorioDetalhe& linha, const CFatoresPST* fatoresDoEstudo) {
    // A cached factor wins even when a study model is given, so the row keeps its first answer. A
    // null result does not pass this test, and such a row is looked up again on the next call.
    if (linha.definicaoCache) return linha.definicaoCache;
    CPontoCalculado* f = nullptr;
    if (fatoresDoEstudo) {
        f = buscarPorIdLista(fatoresDoEstudo->lista, linha.fator);
    } else {
        // Read for the row's cache: the factors' arena frees it with the
        // last factor store (with none living, at the program's end).
        f = ArenaRegistros<CPontoCalculado>::adotar(lerFator(QStringLiteral("%1.ftr").arg(linha.fator), true));
    }
    linha.setFator(f);
    return f;
}

int CFatoresPST::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : 5;
}

QVariant CFatoresPST::data(const QModelIndex& indice, int papel) const {
    if (papel != Qt::DisplayRole || !indice.isValid() || indice.row() >= lista.size()) return {};
    const CPontoCalculado* f = lista.at(indice.row());
    switch (indice.column()) {
        case 0: return f->id;
        case 1: return f->textoNome();
        case 2: return f->tipoCalculo;
        // Always four numbers, with 0 for an unused reference: points 12 and 15 alone show as "12
        // 15 0 0".
        case 3: return quatro(f->ponto1, f->ponto2, f->ponto3, f->ponto4);
        case 4: return quatro(f->fator1, f->fator2, f->fator3, f->fator4);
        default: return {};
    }
}

// Columns 3 and 4 have no heading; their cells carry the point and sub-factor references.
QString CFatoresPST::textoCabecalho(int secao) const {
    switch (secao) {
        case 0: return QStringLiteral("ID");
        case 1: return QStringLiteral("Nome");
        case 2: return QStringLiteral("Calculo");
        default: return QString();
    }
}

// --- normal-range export -------------------------------------------------------

namespace {
// Keeps a value on one line and inside the double quotes that the export writes around it. CR
// becomes a space and LF vanishes, so a CRLF pair leaves one space, not two; a double quote
// becomes a single one.
QString limpo(QString t) {
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.remove(QLatin1Char('\n'));
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    t.replace(QLatin1Char('"'), QLatin1Char('\''));
    return t;
}
// Six significant digits without trailing zeros: 12.50 gives "12.5", 0.1234567 gives "0.123457"
// and 1500000 gives "1.5e+06".
QString numeroG(double v) {
    return QString::asprintf("%g", v);
}
}  // namespace

QByteArray textoNormalidadesIA(const CFatoresPST& fatores, CFatoresNormalidadePST& normalidades) {
    QString t = QStringLiteral("[\r\n");
    bool algumBloco = false;
    for (const CPontoCalculado* f : fatores.lista) {
        // Replaces the model's selection on each pass, so the ranges must be taken from
        // listaFiltrada before the next factor is selected.
        normalidades.selecionarFator(f->id);
        const QList<FatorNormalidade*> faixas = normalidades.listaFiltrada;
        if (faixas.isEmpty()) continue;
        // The comma goes before every block but the first, because a factor without ranges is
        // skipped and the last block is not known in advance. With ranges for the first and third
        // of three factors, one comma is written.
        if (algumBloco) t += QStringLiteral(",\r\n");
        algumBloco = true;
        t += QStringLiteral("{ \"nome\":\"") + limpo(f->textoNome()) + QStringLiteral("\", \"normalidade\":\t[");
        for (int i = 0; i < faixas.size(); ++i) {
            const FatorNormalidade* n = faixas.at(i);
            t += QStringLiteral("\t{");
            t += QStringLiteral("\t \"sexo\":\"") + limpo(textoCampo(n->sexo, Codificacao::Utf8)) +
                 QStringLiteral("\",\r\n");
            t += QStringLiteral("\t \"descricao\":\"") + limpo(textoCampo(n->descricao, Codificacao::Utf8)) +
                 QStringLiteral("\",\r\n");
            t += QStringLiteral("\t \"idadeInicio\":\"") + numeroG(n->idadeInicio) + QStringLiteral("\",\r\n");
            t += QStringLiteral("\t \"idadeFim\":\"") + numeroG(n->idadeFim) + QStringLiteral("\",\r\n");
            t += QStringLiteral("\t \"valorInicio\":\"") + numeroG(n->valorInicio) + QStringLiteral("\",\r\n");
            t += QStringLiteral("\t \"valorFim\":\"") + numeroG(n->valorFim) + QStringLiteral("\",\r\n");
            t += QStringLiteral("\t \"variacao\":\"") + limpo(textoCampo(n->variacao, Codificacao::Utf8)) +
                 QStringLiteral("\",\r\n");
            t += QStringLiteral("\t \"normal\":\"") + limpo(textoCampo(n->normal, Codificacao::Utf8)) +
                 QStringLiteral("\"\r\n");
            t += QStringLiteral("\t}\r\n");
            // Within a block the count is known, so the comma follows each range but the last:
            // three ranges give two commas.
            if (i + 1 < faixas.size()) t += QStringLiteral("\t,\r\n");
        }
        t += QStringLiteral("]\r\n}\r\n");
    }
    t += QStringLiteral("]\r\n\n");
    return t.toUtf8();
}

bool exportarNormalidadesIA(const CFatoresPST& fatores, CFatoresNormalidadePST& normalidades) {
    return ozra::registros::gravarArquivoRegistro(caminhoDados(QStringLiteral("normalidades.json")),
                                                  textoNormalidadesIA(fatores, normalidades), false);
}

int CFatoresPST::proximoIdEmDisco() {
    return ozra::registros::proximoIdEmDisco(caminhoDados(QStringLiteral("Fatores/")), QStringLiteral("*.ftr"));
}

QString CFatoresPST::nomeArquivo(int id) {
    return QStringLiteral("%1.ftr").arg(id);
}

QString CFatoresPST::caminhoArquivo(int id) {
    return ozra::registros::caminhoRegistro(QStringLiteral("Fatores/"), nomeArquivo(id), true);
}
