#pragma once
// The normal ranges of the factors: "FatoresNormalidade/" of the data
// folder, one "<id>.ftn" file of 1120 bytes per range (see CArmazemFixo).
//
// `lista` holds every range loaded (listing order); the table shows the
// selection `listaFiltrada`, empty after construction, filled by filtrar
// (the ranges for a case) or selecionarFator (all ranges of a factor).
// Loading a per-case copy replaces `lista` and leaves the selection on the
// earlier records, which stay valid.
//
// Columns: id, descricao, normal, variacao, valorInicio and valorFim (as
// printf "%g"); headers "ID", "Descricao", "Normal", "Variacao",
// "V. Inicial", "V. Final".

#include "stores/CArmazemFixo.h"
#include "stores/FatorNormalidade.h"

class CFatoresNormalidadePST : public CArmazemFixo<FatorNormalidade> {
    Q_OBJECT
public:
    /// Loads every range of the folder; the selection is empty.
    explicit CFatoresNormalidadePST(QObject* pai = nullptr);

    /// The selected ranges: the model's rows.
    QList<FatorNormalidade*> listaFiltrada;

    int proximoId() const { return proximoIdArmazenado(); }
    /// 1 plus the largest id among the "*.ftn" files as they are now (1
    /// when none), reserving nothing: what the editor proposes for a new
    /// record, and the id each copy of a run takes after the one before it
    /// was written.
    static int proximoIdEmDisco();
    /// "<id>.ftn", the file name of record `id`.
    static QString nomeArquivo(int id);
    /// The whole path of that file in "FatoresNormalidade/" of the data folder.
    static QString caminhoArquivo(int id);
    /// The selection becomes the ranges whose factor, race, first byte of
    /// the sex text and norm table equal the arguments, sorted by id.
    void filtrar(int fator, int raca, const QString& sexo, int tabela);
    /// The selection becomes every range of the factor, in list order.
    void selecionarFator(int fator);

    /// When the per-case copy exists, `lista` becomes its ranges (only the
    /// records present); the selection is not touched. Returns whether the
    /// copy was there.
    bool carregarArquivo(const QString& caminho);
    /// Writes `lista` (never the selection) as a per-case copy.
    bool salvarArquivo(const QString& caminho) const;

    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;

protected:
    QString textoCabecalho(int secao) const override;
    QString textoNomeRegistro(const FatorNormalidade& r) const override;
};
