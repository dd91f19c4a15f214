#pragma once
// The findings catalogue's descriptions (the kinds of finding), browsed by
// group and searched by name or reference, created, edited (one description
// in ReportPivexDescriptionDialog) and deleted. The dialog reads its own
// copy of "descricoes.json"; every save and deletion goes straight to that
// file. Its caller learns through `alterado` whether to reload its own
// catalogue.

#include "stores/CCatalogoDescricoes.h"

#include <QDialog>
#include <QString>

#include <memory>

class QComboBox;
class QLineEdit;
class QTableWidget;

class ReportPivexDescricoesListDialog : public QDialog {
    Q_OBJECT

public:
    explicit ReportPivexDescricoesListDialog(QWidget* parent = nullptr);
    ~ReportPivexDescricoesListDialog() override;

    /// True once a description was written into the file or deleted from
    /// it; never reset.
    bool alterado() const { return m_alterado; }
    /// The dialog's copy of the catalogue.
    const CCatalogoDescricoes& catalogo() const { return *m_catalogo; }

public slots:
    void filtrar();
    void onTipoChanged(int indice);
    void novaDescricao();
    void editarSelecionada();
    void excluirSelecionada();

private:
    void montarInterface();
    void carregarGrupos();
    void abrirDescricao(const QString& referencia, bool nova);

    std::unique_ptr<CCatalogoDescricoes> m_catalogo;
    bool m_alterado = false;
    QComboBox* m_grupos = nullptr;
    QLineEdit* m_pesquisa = nullptr;
    QTableWidget* m_tabela = nullptr;
};
