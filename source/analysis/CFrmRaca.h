#pragma once
// The race editor: the races of the analysis protocol, by which the normal
// values of the factors are told apart. An analysis-table editor
// (CJanelaTabela, without search) over a race table of its own (CRacaPST:
// "Raca/<id>.rca" of the data folder, 56 bytes each), read from the disk
// when the editor is built and again after every save and deletion. It does
// not use the main window's data store and does not touch the open study.
//
// Opened by the main window's records menu (`novaRaca`, through the
// registration editorRaca of app/ui/AbridoresJanelas.h).
//
// Form "frmRaca": the pattern's controls only; the title follows the
// interface language ("Raça" / "Race"), every other caption stays
// Portuguese.
//
// Saving writes "<id>.rca" with the id of the id box (the next free id for
// a new race, 1 plus the largest id on disk at that moment); the name is cut
// to its 52-byte field on a UTF-8 character boundary. The table is then read
// again and its first race (a new one when there is none) is shown, and a
// message box titled "Protocolo VOK" says the record was saved. A file that
// cannot be written is told instead: the old file stays, the form keeps
// what was typed and no success is shown. A record file that cannot be
// removed is told too, and the race stays listed.

#include "analysis/CJanelaTabela.h"

#include <memory>

class CRacaPST;
struct Raca;

class CFrmRaca : public CJanelaTabela {
    Q_OBJECT
public:
    explicit CFrmRaca(QWidget* pai = nullptr);
    ~CFrmRaca() override;

    /// Fills the form: the id (the next free one for a race not saved yet,
    /// id 0) and the name.
    void mostrarRegistro(Raca* registro);

    CRacaPST* modelo() const { return m_modelo; }
    /// The current race (never null).
    Raca* raca() const { return m_raca; }

public slots:
    void salvar() override;
    void cancelar() override;
    void novo() override;
    void seleciona(const QModelIndex& indice) override;
    void contextMenuEvent(const QPoint& ponto) override;
    void excluirRegistro() override;

private:
    /// Reads the table from the disk again, shows it and makes its first
    /// race (a new one when there is none) current.
    void recarregar();
    /// The race of row `linha` of the list; null for none.
    Raca* racaDaLinha(int linha) const;

    CRacaPST* m_modelo = nullptr;
    Raca* m_raca = nullptr;
    std::unique_ptr<Raca> m_nova;  ///< the race not saved yet, when current
};
