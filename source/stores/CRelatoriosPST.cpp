/*
 * Keeps the list of analyses in step with their files: reads records and rows from bytes, writes
 * them back, and sorts, searches and shows them as a three-column model. Single files and the
 * per-case copy share the row reader, but only the single-file path also accepts the older row
 * size. Listed records belong to an arena, so replacing the list drops pointers without freeing
 * the records, and pointers handed out earlier stay valid while an analysis store lives. Changes
 * to the list are wrapped in the model's reset or insert signals, which attached views depend on.
 */
#include "stores/CRelatoriosPST.h"

#include "app/Traducao.h"

#include <algorithm>

using namespace ozra::binario;

namespace {
const QString kPasta = QStringLiteral("Relatorios/");
const QString kPadrao = QStringLiteral("*.rel");
constexpr std::size_t kLinhaAntiga = 240;

/// Reads an int32 at `pos` when present; false at the end of the data.
bool lerContagem(const QByteArray& dados, std::size_t& pos, std::int32_t& contagem) {
    // On false, pos and contagem keep their values, so a caller's initial 0 stands for a missing
    // count.
    if (pos + 4 > static_cast<std::size_t>(dados.size())) return false;
    contagem = lerI32(dados.constData(), pos);
    pos += 4;
    return true;
}

/// Appends the rows that follow a record: `contagem` rows of `tamanho`
/// bytes, bounded by the bytes present.
void lerLinhas(const QByteArray& dados, std::size_t& pos, std::int32_t contagem, std::size_t tamanho,
               QList<RelatorioDetalhe*>& linhas) {
    // The min keeps the unsigned subtraction from wrapping to a huge number when pos is already
    // past the end.
    const std::size_t resto =
        static_cast<std::size_t>(dados.size()) - std::min(pos, static_cast<std::size_t>(dados.size()));
    // A count of 10 with 1504 bytes left and 752-byte rows gives 2 rows, and pos advances by those
    // 2, not by 10.
    const std::size_t n = registrosPresentes(contagem, static_cast<std::int64_t>(resto), tamanho);
    for (std::size_t i = 0; i < n; ++i, pos += tamanho) {
        // Rows travel between records (a study's copy shares them): the
        // rows' arena frees them, not the record.
        auto* l = ArenaRegistros<RelatorioDetalhe>::adotar(new RelatorioDetalhe());
        l->lerBytes(dados.constData() + pos, tamanho);
        l->setFator(nullptr);
        linhas << l;
    }
}

CRelatorios* lerDeDados(const QByteArray& dados, bool antigo) {
    auto r = std::make_unique<CRelatorios>();
    const auto tam = static_cast<std::size_t>(dados.size());
    r->lerBytes(dados.constData(), std::min(tam, CRelatorios::TAMANHO));
    // Without the marker the bytes are parsed again from the start with the older row size. The
    // second call has antigo set and skips this test, so the recursion goes one level deep; the
    // record begun here is freed on return.
    if (!antigo && !r->temMarcador()) return lerDeDados(dados, true);
    std::size_t pos = CRelatorios::TAMANHO;
    std::int32_t contagem = 0;
    if (tam >= CRelatorios::TAMANHO && lerContagem(dados, pos, contagem))
        lerLinhas(dados, pos, contagem, antigo ? kLinhaAntiga : RelatorioDetalhe::TAMANHO, r->detalhes);
    r->corrigir();
    return r.release();
}

CRelatorios* nenhum() {
    auto* r = new CRelatorios();
    r->id = -1;
    r->definirNome(QStringLiteral("Nenhum"));
    r->tipo = 1;
    return r;
}
}  // namespace

CRelatoriosPST::CRelatoriosPST(QObject* pai) : CModeloLista<CRelatorios>(pai) {
    carregar(caminhoDados(kPasta));
    // Added after the load so that it comes last: with id -1 it would sort before the positive
    // ids, which is also where a later ordenar(0) puts it.
    beginInsertRows(QModelIndex(), lista.size(), lista.size());
    lista << guardar(nenhum());
    endInsertRows();
}

CRelatorios* CRelatoriosPST::lerRelatorio(const QString& nome, bool relativo, bool antigo) {
    return lerDeDados(ozra::registros::lerArquivoInteiro(ozra::registros::caminhoRegistro(kPasta, nome, relativo)),
                      antigo);
}

QByteArray CRelatoriosPST::imagemRelatorio(const CRelatorios& r) {
    // The counterpart of what lerDeDados reads with antigo false: record, row count, rows. A
    // change of layout has to be made in both, and in carregarCopia, which reads a sequence of
    // these images.
    QByteArray dados = r.paraBytes();
    char n[4];
    gravarI32(n, 0, static_cast<std::int32_t>(r.detalhes.size()));
    dados.append(n, 4);
    for (const RelatorioDetalhe* l : r.detalhes) dados += l->paraBytes();
    return dados;
}

bool CRelatoriosPST::salvarRelatorio(const QString& nome, CRelatorios& registro, bool relativo) {
    // Changes the caller's record before the write, so both fields stay changed even when the file
    // could not be written.
    registro.versao = '1';
    registro.limpoAoSalvar = 0;
    return ozra::registros::gravarArquivoRegistro(ozra::registros::caminhoRegistro(kPasta, nome, relativo),
                                                  imagemRelatorio(registro), relativo);
}

int CRelatoriosPST::proximoId() const {
    const QString pasta = caminhoDados(kPasta);
    // Reserves the id: a second call gives another number even if nothing was saved in between,
    // unlike proximoIdEmDisco.
    return ozra::registros::reservarProximoId(pasta, ozra::registros::maiorIdEmDisco(pasta, kPadrao));
}

int CRelatoriosPST::proximoIdEmDisco() {
    return ozra::registros::proximoIdEmDisco(caminhoDados(kPasta), kPadrao);
}

QString CRelatoriosPST::nomeArquivo(int id) {
    return QStringLiteral("%1.rel").arg(id);
}

QString CRelatoriosPST::caminhoArquivo(int id) {
    return ozra::registros::caminhoRegistro(kPasta, nomeArquivo(id), true);
}

void CRelatoriosPST::carregar(const QString& pasta) {
    // The list is not cleared, so loading the same folder twice lists its analyses twice. Equal
    // ids keep their earlier order because the sort is stable.
    beginResetModel();
    const QDir d(pasta);
    for (const QString& n : listarArquivos(pasta, kPadrao)) lista << guardar(lerRelatorio(d.filePath(n), false));
    std::stable_sort(lista.begin(), lista.end(),
                     [](const CRelatorios* a, const CRelatorios* b) { return a->id < b->id; });
    endResetModel();
}

void CRelatoriosPST::pesquisar(const QString& texto) {
    beginResetModel();
    lista.clear();
    const QString pasta = caminhoDados(kPasta);
    const QDir d(pasta);
    for (const QString& n : listarArquivos(pasta, kPadrao)) {
        // The unique_ptr deletes the analyses that the text does not select; only the chosen ones
        // are released to the arena.
        std::unique_ptr<CRelatorios> r(lerRelatorio(d.filePath(n), false));
        if (ozra::registros::selecionadoPorPesquisa(texto, r->id, r->textoNome())) lista << guardar(r.release());
    }
    endResetModel();
}

void CRelatoriosPST::ordenar(int tipo) {
    // Leaves before the reset, so an unknown kind does not disturb the views. As the sorts are
    // stable, sorting by id and then by ordem leaves equal ordem values in id order.
    if (tipo != 0 && tipo != 1) return;
    beginResetModel();
    if (tipo == 0)
        std::stable_sort(lista.begin(), lista.end(),
                         [](const CRelatorios* a, const CRelatorios* b) { return a->id < b->id; });
    else
        std::stable_sort(lista.begin(), lista.end(),
                         [](const CRelatorios* a, const CRelatorios* b) { return a->ordem < b->ordem; });
    endResetModel();
}

// Tell a miss by the id of the result, not by null; each miss creates another record.
CRelatorios* CRelatoriosPST::buscarPorId(int id) const {
    for (CRelatorios* r : lista)
        if (r->id == id) return r;
    // Most callers show or edit the record they get and keep it: it goes to
    // the arena like the listed ones.
    return guardar(new CRelatorios());
}

bool CRelatoriosPST::carregarCopia(const QString& caminho, bool relativo) {
    const QString c = caminhoDadosSe(kPasta, caminho, relativo);
    if (c.isEmpty() || !QFileInfo(c).isFile()) return false;
    const QByteArray dados = ozra::registros::lerArquivoInteiro(c);
    // Filled completely before the model reset, so the old list stays in place until the new one
    // is ready. A file too short to hold a count still empties the list and returns true.
    QList<CRelatorios*> lidos;
    std::size_t pos = 0;
    std::int32_t contagem = 0;
    if (lerContagem(dados, pos, contagem)) {
        // The loop ends at the first analysis whose record and row count do not fit in the
        // remaining bytes; a negative count runs no round.
        for (std::int32_t i = 0; i < contagem; ++i) {
            // Each analysis is its record and a row count at least.
            if (pos + CRelatorios::TAMANHO + 4 > static_cast<std::size_t>(dados.size())) break;
            auto* r = guardar(new CRelatorios());
            r->lerBytes(dados.constData() + pos, CRelatorios::TAMANHO);
            pos += CRelatorios::TAMANHO;
            // Gives a record without a positive ordem a place of its own in ordenar(1).
            if (r->ordem <= 0) r->ordem = r->id;
            std::int32_t linhas = 0;
            // The result can be ignored: the size check above has already covered these four
            // bytes.
            lerContagem(dados, pos, linhas);
            lerLinhas(dados, pos, linhas, RelatorioDetalhe::TAMANHO, r->detalhes);
            r->corrigir();
            lidos << r;
        }
    }
    beginResetModel();
    lista = lidos;
    endResetModel();
    return true;
}

bool CRelatoriosPST::salvarCopia(const QString& caminho) const {
    char n[4];
    gravarI32(n, 0, static_cast<std::int32_t>(lista.size()));
    QByteArray dados(n, 4);
    // Takes "Nenhum" along if it is listed, which matters because carregarCopia does not add it.
    // Unlike in salvarRelatorio, versao is written as it stands.
    for (const CRelatorios* r : lista) dados += imagemRelatorio(*r);
    return ozra::registros::gravarArquivoRegistro(caminho, dados, false);
}

QJsonArray CRelatoriosPST::paraJson() const {
    QJsonArray a;
    for (const CRelatorios* r : lista) a.append(r->paraJson());
    return a;
}

int CRelatoriosPST::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : 3;
}

QVariant CRelatoriosPST::data(const QModelIndex& indice, int papel) const {
    if (papel != Qt::DisplayRole || !indice.isValid() || indice.row() >= lista.size()) return {};
    const CRelatorios* r = lista.at(indice.row());
    switch (indice.column()) {
        case 0: return QString::number(r->id);
        case 1: return r->textoNome();
        case 2:
            // The literal is split because a hex escape takes in every hex digit that follows:
            // unsplit, the f of "fico" would be read as part of the escape.
            return r->tipo != 0 ? textoIdioma(QString::fromUtf8("Gr\xc3\xa1"
                                                                "fico"),
                                              QStringLiteral("Chart"))
                                : textoIdioma(QStringLiteral("Fator"), QStringLiteral("Factor"));
        default: return {};
    }
}

QString CRelatoriosPST::textoCabecalho(int secao) const {
    switch (secao) {
        case 0: return QStringLiteral("ID");
        case 1: return textoIdioma(QStringLiteral("Nome"), QStringLiteral("Name"));
        case 2: return textoIdioma(QStringLiteral("Tipo"), QStringLiteral("Type"));
        default: return QString();
    }
}
