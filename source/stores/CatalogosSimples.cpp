// The race, variable and patient stores.
#include "stores/CPacientePST.h"
#include "stores/CRacaPST.h"
#include "stores/CVariavelPST.h"

#include "app/Traducao.h"
#include "platform/NomesSeguros.h"

#include <algorithm>
#include <cstring>

// --- CRacaPST ----------------------------------------------------------------

CRacaPST::CRacaPST(QObject* pai) : CArmazemFixo<Raca>(QStringLiteral("Raca/"), QStringLiteral("*.rca"), pai) {
    // Loading runs in this constructor's body, not in the base's, so a virtual call made during
    // it, such as ordenarCarregados, reaches this class's override.
    carregar(caminhoPasta());
}

void CRacaPST::ordenarCarregados() {
    // Stable, so records with the same id keep the order in which they were loaded.
    std::stable_sort(lista.begin(), lista.end(), [](const Raca* a, const Raca* b) { return a->id < b->id; });
}

int CRacaPST::columnCount(const QModelIndex& pai) const {
    // The list is flat: a valid parent is a row, and rows have no children.
    return pai.isValid() ? 0 : 2;
}

QVariant CRacaPST::data(const QModelIndex& indice, int papel) const {
    // A valid index never has a negative row, so only the upper bound is tested; it stops an index
    // kept from a longer list.
    if (papel != Qt::DisplayRole || !indice.isValid() || indice.row() >= lista.size()) return {};
    const Raca* r = lista.at(indice.row());
    if (indice.column() == 0) return QString::number(r->id);
    if (indice.column() == 1) return r->textoNome();
    return {};
}

QString CRacaPST::textoCabecalho(int secao) const {
    if (secao == 0) return QStringLiteral("ID");
    if (secao == 1) return QStringLiteral("Nome");
    return QString();
}

// --- CVariavelPST ------------------------------------------------------------

CVariavelPST::CVariavelPST(QObject* pai)
    : CArmazemFixo<Variavel>(QStringLiteral("Variavel/"), QStringLiteral("*.var"), pai) {
    carregar(caminhoPasta());
}

QString CVariavelPST::nomeArquivo(const Variavel& variavel) {
    // The suffix is added after the name is made safe. Two variables whose names reduce to the
    // same safe text therefore share one file.
    return ozra::plataforma::nomeArquivoSeguro(variavel.textoNome()) + QStringLiteral(".var");
}

namespace {
// Must stay equal to the folder text given to the base class in the constructor, or saves would go
// to a different folder from the one loaded.
const QString kPastaVariavel = QStringLiteral("Variavel/");
}

QString CVariavelPST::caminhoArquivo(const Variavel& variavel) {
    return ozra::registros::caminhoRegistro(kPastaVariavel, nomeArquivo(variavel), true);
}

bool CVariavelPST::salvarVariavel(const QString& nome, const Variavel& registro, bool relativo) {
    // The flag is used twice: to resolve the path and again when writing, so both calls must
    // receive the same value.
    return ozra::registros::gravarArquivoRegistro(ozra::registros::caminhoRegistro(kPastaVariavel, nome, relativo),
                                                  registro.paraBytes(), relativo);
}

void CVariavelPST::ordenarCarregados() {
    // Byte by byte as unsigned bytes, up to the first difference or NUL.
    std::stable_sort(lista.begin(), lista.end(), [](const Variavel* a, const Variavel* b) {
        // The size limit stops the comparison at the end of the field when a name fills it without
        // a NUL. Upper-case letters sort before lower-case ones: "Z" (0x5A) comes before "a"
        // (0x61).
        return std::strncmp(a->nome, b->nome, sizeof a->nome) < 0;
    });
}

int CVariavelPST::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : 1;
}

QVariant CVariavelPST::data(const QModelIndex& indice, int papel) const {
    if (papel != Qt::DisplayRole || !indice.isValid() || indice.row() >= lista.size()) return {};
    if (indice.column() == 0) return lista.at(indice.row())->textoNome();
    return {};
}

QString CVariavelPST::textoCabecalho(int secao) const {
    return secao == 0 ? QStringLiteral("Nome") : QString();
}

// --- CPacientePST ------------------------------------------------------------

CPacientePST::CPacientePST(QObject* pai)
    : CArmazemFixo<Paciente>(QStringLiteral("Paciente/"), QStringLiteral("*.pac"), pai) {
    // The folder is created before it is listed, so the first run on an empty data folder finds it
    // in place.
    CConfiguracaoGlobal::criarPasta(caminhoPasta());
    carregar(caminhoPasta());
}

int CPacientePST::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : 2;
}

QVariant CPacientePST::data(const QModelIndex& indice, int papel) const {
    if (papel != Qt::DisplayRole || !indice.isValid() || indice.row() >= lista.size()) return {};
    const Paciente* p = lista.at(indice.row());
    if (indice.column() == 0) return QString::number(p->id);
    if (indice.column() == 1) return p->textoNome();
    return {};
}

QString CPacientePST::textoCabecalho(int secao) const {
    if (secao == 0) return QStringLiteral("ID");
    // This heading follows the program's language, while the heading of column 0 is the same in
    // both.
    if (secao == 1) return textoIdioma(QStringLiteral("Nome"), QStringLiteral("Name"));
    return QString();
}
