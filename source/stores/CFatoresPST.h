#pragma once
// The factor definitions of the analysis protocol: "Fatores/" of the data
// folder, one "<id>.ftr" file of 728 bytes per factor (see CArmazemFixo),
// sorted by calculation type.
//
// Reading corrects a factor file: one shorter than 700 bytes does not take
// the z direction into account, and a negative point or sub-factor
// reference (ponto1..4, fator1..4) reads as 0, no reference. The per-case
// copy is taken as it stands.
//
// Columns: id, name, calculation type, "p1 p2 p3 p4" and "f1 f2 f3 f4";
// headers "ID", "Nome", "Calculo".

#include "stores/CArmazemFixo.h"
#include "stores/CPontoCalculado.h"

#include <QJsonArray>

class CFatoresNormalidadePST;
struct RelatorioDetalhe;

class CFatoresPST : public CArmazemFixo<CPontoCalculado> {
    Q_OBJECT
public:
    /// Loads every factor of the folder, sorted by calculation type.
    explicit CFatoresPST(QObject* pai = nullptr);

    /// A new factor read from `nome` ("Fatores/" with the flag, else a whole
    /// path) with the reading corrections; the caller owns it. The same as
    /// ler, without a model.
    static CPontoCalculado* lerFator(const QString& nome, bool relativo);
    /// The reading corrections for a factor of which `lidos` bytes were read.
    static void corrigirFator(CPontoCalculado& fator, std::size_t lidos);

    int proximoId() const { return proximoIdArmazenado(); }
    /// 1 plus the largest id among the "*.ftr" files as they are now (1
    /// when none), reserving nothing: what the editor proposes for a new
    /// record, and the id each copy of a run takes after the one before it
    /// was written.
    static int proximoIdEmDisco();
    /// "<id>.ftr", the file name of record `id`.
    static QString nomeArquivo(int id);
    /// The whole path of that file in "Fatores/" of the data folder.
    static QString caminhoArquivo(int id);
    /// The list becomes the stored factors (read afresh, corrections
    /// included) that the text selects: by id when it is a whole number,
    /// else by name (letter case ignored); all for an empty text. Listing
    /// order, not sorted.
    void pesquisar(const QString& texto) { pesquisarArmazenados(texto); }
    /// The first factor of the list whose name equals `nome` exactly; when
    /// none, a new factor at its initial values (id 0) that the caller owns.
    CPontoCalculado* buscarPorNome(const QString& nome) const;
    /// One JSON object per factor, in list order.
    QJsonArray paraJson() const;

    /// When the per-case copy `caminho` exists, the list becomes its factors
    /// (an int32 count, then 728-byte records; only the records present; no
    /// corrections, no sorting). Returns whether the copy was there.
    bool carregarArquivo(const QString& caminho);
    /// Writes the list as a per-case copy; false when not written.
    bool salvarArquivo(const QString& caminho) const;

    /// The factor of an analysis detail row: the row's cached one; else,
    /// with the open study's factor model given, the factor of that id in it
    /// (null when it has none); else the factor read from "Fatores/<id>.ftr"
    /// (initial values when missing). The result is cached in the row.
    static CPontoCalculado* fatorDoDetalhe(RelatorioDetalhe& linha, const CFatoresPST* fatoresDoEstudo);

    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;

protected:
    QString textoCabecalho(int secao) const override;
    QString textoNomeRegistro(const CPontoCalculado& r) const override { return r.textoNome(); }
    void corrigirLido(CPontoCalculado& r, std::size_t lidos) const override;
    void ordenarCarregados() override;
};

/// Writes "normalidades.json" in the data folder: for every factor of
/// `fatores` (list order) that has normal ranges in `normalidades`, a block
/// {"nome", "normalidade": [...]} with the eight texts of each range (see
/// textoNormalidadesIA). Leaves `normalidades` showing the ranges of the
/// last factor. False when the file could not be written.
bool exportarNormalidadesIA(const CFatoresPST& fatores, CFatoresNormalidadePST& normalidades);
/// The text exportarNormalidadesIA writes (the same selection side effect).
QByteArray textoNormalidadesIA(const CFatoresPST& fatores, CFatoresNormalidadePST& normalidades);
