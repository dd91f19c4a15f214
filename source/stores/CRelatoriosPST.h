#pragma once
// The analyses: "Relatorios/" of the data folder, one "<id>.rel" file per
// analysis (see CRelatorios for the file). The constructed model lists the
// analyses by id and ends with the entry "Nenhum" (id -1), which pickers use
// for "no analysis".
//
// Columns: "ID", "Nome"/"Name", "Tipo"/"Type" ("Fator"/"Factor" for a factor
// analysis, "Gráfico"/"Chart" for the others).
//
// Reading never fails: a missing or short file gives a cleared record with
// no rows; row counts from a file are bounded by the rows really present.
//
// The analyses the store lists (those a search or a case's copy replaced
// included) and every row read from a file go to the arenas of their kinds
// (ArenaRegistros.h): they are freed when the last analysis store goes.
// A record lerRelatorio gives the caller stays the caller's; its rows do
// not.

#include "stores/ArenaRegistros.h"
#include "stores/CArmazemFixo.h"
#include "stores/CRelatorios.h"

#include <QJsonArray>

class CRelatoriosPST : public CModeloLista<CRelatorios> {
    Q_OBJECT
public:
    /// Loads every analysis of the folder sorted by id, then the "Nenhum"
    /// entry.
    explicit CRelatoriosPST(QObject* pai = nullptr);

    /// A new analysis read from `nome` ("Relatorios/" with the flag, else a
    /// whole path): the record, then its rows (240-byte rows with
    /// `antigo`, or when the file lacks the marker; else 752-byte rows),
    /// corrected (CRelatorios::corrigir). Never null; the caller owns it.
    static CRelatorios* lerRelatorio(const QString& nome, bool relativo, bool antigo = false);
    /// Sets versao '1', clears byte 276, then writes the record, the row
    /// count and every row (752 bytes). False when not written (the old file
    /// is then left whole).
    static bool salvarRelatorio(const QString& nome, CRelatorios& registro, bool relativo);
    /// The file image salvarRelatorio writes.
    static QByteArray imagemRelatorio(const CRelatorios& registro);

    /// 1 plus the largest id among the "*.rel" files (and the ids this
    /// process already handed out); 1 when there are none.
    int proximoId() const;
    /// 1 plus the largest id among the "*.rel" files as they are now (1 when
    /// none), reserving nothing: what the editor proposes for a new record.
    static int proximoIdEmDisco();
    /// "<id>.rel", the file name of analysis `id`.
    static QString nomeArquivo(int id);
    /// The whole path of that file in "Relatorios/" of the data folder.
    static QString caminhoArquivo(int id);
    /// Appends the analyses of the "*.rel" files of `pasta` (a whole path),
    /// then sorts the whole list by id.
    void carregar(const QString& pasta);
    /// The list becomes the analyses of the folder that the text selects (by
    /// id for a whole number, else by name ignoring case; all for an empty
    /// text), file-name order, without "Nenhum".
    void pesquisar(const QString& texto);
    /// 0 sorts by id, 1 by ordem; other kinds do nothing.
    void ordenar(int tipo);
    /// The first analysis with that id; when none, a new cleared record (id
    /// 0) outside the list, held by the arena like the listed ones.
    CRelatorios* buscarPorId(int id) const;
    /// When the per-case copy exists ("Relatorios/" + caminho with the
    /// flag, else the whole path) the list ("Nenhum" included) becomes its
    /// analyses: an int32 count, then for each the 600 record bytes, an
    /// int32 row count and its 752-byte rows; only what is really present.
    /// Returns whether the copy was there.
    bool carregarCopia(const QString& caminho, bool relativo);
    /// Writes the list as a per-case copy in that form; false when not
    /// written.
    bool salvarCopia(const QString& caminho) const;
    /// One JSON object per analysis, in list order.
    QJsonArray paraJson() const;

    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;

    /// Hands `registro` (made with new by the caller, e.g. an editor's new
    /// analysis put in the list) to the analyses' arena; returns it.
    static CRelatorios* guardar(CRelatorios* registro) { return ArenaRegistros<CRelatorios>::adotar(registro); }
    /// Hands a row made by the caller to the rows' arena; returns it.
    static RelatorioDetalhe* guardarLinha(RelatorioDetalhe* linha) {
        return ArenaRegistros<RelatorioDetalhe>::adotar(linha);
    }

protected:
    QString textoCabecalho(int secao) const override;

private:
    /// Keep the arenas of analyses and rows alive while the store lives.
    ArenaRegistros<CRelatorios> m_arena;
    ArenaRegistros<RelatorioDetalhe> m_arenaLinhas;
};
