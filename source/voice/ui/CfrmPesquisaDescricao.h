#pragma once
// The description search form of the phase dialog: the user picks the
// finding kind (a description of the findings catalogue) and the region of
// the phase being edited. It is not a window of its own: the main window's
// phase dialog puts it into its splitter, lends it its text panel and, when
// the dialog is accepted, reads the chosen description and region back.
//
// So far: the manual page with every description of the open study's
// catalogue (name and reference; a click chooses one) and the region combo
// ("<Selecione>" first, then every region, its abbreviation as data), the
// frame that hosts the dialog's text panel, and the "Inteligente" page,
// which the detail flag keeps (the AI dictation it holds comes later). The
// typed search and voice input come with the form itself.
//
// Texts of the catalogue are shown as plain text.

#include "stores/CDescricao.h"
#include "stores/CRegiao.h"

#include <QMainWindow>

class QComboBox;
class QFrame;
class QTabWidget;
class QTableWidget;
class QTextEdit;

class CfrmPesquisaDescricao : public QMainWindow {
    Q_OBJECT
public:
    /// `mostrarInteligente` false removes the "Inteligente" page (a finding
    /// item of the dynamic report is edited without it, its details with it).
    CfrmPesquisaDescricao(QWidget* parent, bool mostrarInteligente);

    bool mostrarInteligente() const { return m_inteligente; }
    /// The chosen description (name and reference empty until one is chosen).
    const CDescricao& descricaoSelecionada() const { return m_descricao; }
    /// The chosen region (abbreviation empty until one is chosen).
    const CRegiao& regiaoSelecionada() const { return m_regiao; }

    /// Adds `painel` to the text host frame; nothing for null.
    void hospedarPainelTexto(QWidget* painel);
    /// Lends the host's phase text box; the form watches its events.
    void vincularTextoFase(QTextEdit* texto);
    QTextEdit* textoFase() const { return m_textoFase; }

    QTabWidget* abas() const { return m_abas; }
    QTableWidget* gradeDescricoes() const { return m_grade; }
    QComboBox* comboRegiao() const { return m_regioes; }

public slots:
    /// The description of the row clicked becomes the chosen one.
    void grdDescricaoClique(int linha, int coluna);
    /// The region of the combo's current entry becomes the chosen one; the
    /// first entry ("<Selecione>") chooses none.
    virtual void cmbRegiaoChange(QString texto);

private:
    bool m_inteligente;
    CDescricao m_descricao;
    CRegiao m_regiao;
    QTextEdit* m_textoFase = nullptr;
    QTabWidget* m_abas = nullptr;
    QTableWidget* m_grade = nullptr;
    QComboBox* m_regioes = nullptr;
    QFrame* m_hospedeiro = nullptr;
};
