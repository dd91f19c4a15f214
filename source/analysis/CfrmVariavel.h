#pragma once
// The variable editor: the catalogue of named variables of the analysis
// protocol, each with an integer type code. Each is one 312-byte Variavel
// record in "Variavel/" of the data folder, in a file named after the
// variable (CVariavelPST::nomeArquivo: the name made one safe file name, so
// "../x" is written as "Variavel/_x.var", an empty name as "_.var"); a
// variable has no id. An analysis-table editor (CJanelaTabela) without a
// search and without the id box; its captions are Portuguese in both
// interface languages.
//
// Opened, a new window each time, by the main window's records menu (the
// registration `editorVariavel` in app/ui/AbridoresJanelas.h).
//
// The list shows the names in byte order (upper case before lower case);
// after a construction, a save or a delete it is read afresh and its first
// variable is shown.
//
// Saving stores the typed name (cut to 99 UTF-8 bytes on a character
// boundary) and the type (0 when it is no number) under the name's file:
// a renamed variable gets a second file and the old one stays; two names
// that make the same file name overwrite each other. Success is told in a
// message box titled with the application's name. When the file cannot be
// written the user is told which, the record is taken back as it was, the
// old file stays and the form keeps what was typed. Deleting removes the
// file the listed record's name makes, never one the typed text names; a
// file that stays is told.

#include "analysis/CJanelaTabela.h"

class CVariavelPST;
class QLabel;
class QLineEdit;
struct Variavel;

class CfrmVariavel : public CJanelaTabela {
    Q_OBJECT
public:
    explicit CfrmVariavel(QWidget* pai = nullptr);

    /// Fills the form from `registro`, which becomes the current record.
    void mostrarRegistro(Variavel* registro);

    Variavel* variavel() const { return m_variavel; }
    /// The working list, the one the table shows.
    CVariavelPST* modelo() const { return m_modelo; }

    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    QLineEdit* txtTipo = nullptr;

public slots:
    void salvar() override;
    void cancelar() override;
    void novo() override;
    void seleciona(const QModelIndex& indice) override;
    void contextMenuEvent(const QPoint& ponto) override;
    void excluirRegistro() override;

private:
    /// The working list read afresh and shown; its first variable (a fresh
    /// one when there is none) becomes current.
    void recarregar();

    Variavel* m_variavel = nullptr;
    CVariavelPST* m_modelo = nullptr;
};
