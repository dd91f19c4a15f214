/*
 * Keeps the normality factors read from "*.ftn" files and presents a chosen subset as a six-column
 * table model. lista holds the loaded records and listaFiltrada holds pointers to the same
 * records, so filtering copies no record and the table shows what filtrar or selecionarFator last
 * picked. Both rebuild the subset between beginResetModel and endResetModel, so that attached
 * views drop their old indexes. carregarArquivo and salvarArquivo work on the whole of lista, not
 * on the subset.
 */
#include "stores/CFatoresNormalidadePST.h"

#include "app/CamposFixos.h"

#include <algorithm>

using namespace ozra::binario;

CFatoresNormalidadePST::CFatoresNormalidadePST(QObject* pai)
    : CArmazemFixo<FatorNormalidade>(QStringLiteral("FatoresNormalidade/"), QStringLiteral("*.ftn"), pai) {
    carregar(caminhoPasta());
}

void CFatoresNormalidadePST::filtrar(int fator, int raca, const QString& sexo, int tabela) {
    // Only the first UTF-8 byte is compared, so "Masculino" and "M" select alike; an empty text
    // passes a null character to mesmoSexo.
    const QByteArray s = sexo.toUtf8();
    const char primeiro = s.isEmpty() ? '\0' : s.at(0);
    beginResetModel();
    listaFiltrada.clear();
    for (FatorNormalidade* n : lista)
        if (n->fator == fator && n->raca == raca && n->mesmoSexo(primeiro) && n->tabela == tabela) listaFiltrada << n;
    // Rows are shown by ascending id; records with equal ids keep their order in lista.
    std::stable_sort(listaFiltrada.begin(), listaFiltrada.end(),
                     [](const FatorNormalidade* a, const FatorNormalidade* b) { return a->id < b->id; });
    endResetModel();
}

// Matches are left in the order of lista, without the sort by id that filtrar does.
void CFatoresNormalidadePST::selecionarFator(int fator) {
    beginResetModel();
    listaFiltrada.clear();
    for (FatorNormalidade* n : lista)
        if (n->fator == fator) listaFiltrada << n;
    endResetModel();
}

bool CFatoresNormalidadePST::carregarArquivo(const QString& caminho) {
    // Reading into a separate list keeps lista unchanged when the file can't be read.
    QList<FatorNormalidade*> lidos;
    if (!ozra::registros::lerCopiaCaso(caminho, lidos)) return false;
    guardarTodos(lidos);
    lista = lidos;
    return true;
}

bool CFatoresNormalidadePST::salvarArquivo(const QString& caminho) const {
    return ozra::registros::gravarCopiaCaso(caminho, lista);
}

int CFatoresNormalidadePST::rowCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : static_cast<int>(listaFiltrada.size());
}

int CFatoresNormalidadePST::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : 6;
}

QVariant CFatoresNormalidadePST::data(const QModelIndex& indice, int papel) const {
    if (papel != Qt::DisplayRole || !indice.isValid() || indice.row() >= listaFiltrada.size()) return {};
    const FatorNormalidade* n = listaFiltrada.at(indice.row());
    switch (indice.column()) {
        case 0: return QString::number(n->id);
        case 1: return textoCampo(n->descricao, Codificacao::Utf8);
        case 2: return textoCampo(n->normal, Codificacao::Utf8);
        case 3: return textoCampo(n->variacao, Codificacao::Utf8);
        // "%g" gives up to six significant digits and drops trailing zeros: 82.50 shows as 82.5.
        case 4: return QString::asprintf("%g", n->valorInicio);
        case 5: return QString::asprintf("%g", n->valorFim);
        default: return {};
    }
}

QString CFatoresNormalidadePST::textoCabecalho(int secao) const {
    // The titles follow the column numbers used in data(), so a new column has to be added there,
    // here with its bound, and in columnCount.
    static const char* const nomes[] = {"ID", "Descricao", "Normal", "Variacao", "V. Inicial", "V. Final"};
    return secao >= 0 && secao < 6 ? QString::fromLatin1(nomes[secao]) : QString();
}

QString CFatoresNormalidadePST::textoNomeRegistro(const FatorNormalidade& r) const {
    return textoCampo(r.descricao, Codificacao::Utf8);
}

int CFatoresNormalidadePST::proximoIdEmDisco() {
    return ozra::registros::proximoIdEmDisco(caminhoDados(QStringLiteral("FatoresNormalidade/")),
                                             QStringLiteral("*.ftn"));
}

QString CFatoresNormalidadePST::nomeArquivo(int id) {
    return QStringLiteral("%1.ftn").arg(id);
}

QString CFatoresNormalidadePST::caminhoArquivo(int id) {
    return ozra::registros::caminhoRegistro(QStringLiteral("FatoresNormalidade/"), nomeArquivo(id), true);
}
