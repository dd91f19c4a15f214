#pragma once
// The collapsible tools panel at the top of the 3D filters panel: a grid of
// large tool buttons, four to a row, at most 8 shown, in the order and
// selection the user sets in its customise dialog. Order, selection and the
// collapsed state are kept in the user's native settings store (QSettings
// with the application's organisation and name), group
// "QUZ3dView/FerramentasWidget", keys "ordem", "visiveis", "recolhido".
//
// Saved ids of tools that no longer exist are dropped; tools the saved
// order does not know are appended in definition order; the load tops the
// visible list up to 8. An icon that cannot be loaded gives a button
// without an icon. UI thread only.

#include "panels/DefinicaoFerramenta.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QGridLayout;
class QPushButton;
class QToolButton;

class FerramentasWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaximoVisiveis = 8;
    static constexpr int kColunas = 4;

    explicit FerramentasWidget(QWidget* parent = nullptr);
    ~FerramentasWidget() override;

    /// Replaces the tools with copies of `lista`, reads the saved state and
    /// rebuilds the grid.
    void setFerramentas(const std::vector<DefinicaoFerramenta>& lista);
    void setPersonalizarVisivel(bool visivel);

    const QStringList& ordemAtual() const { return ordem; }
    const QStringList& visiveisAtuais() const { return visiveis; }
    bool estaRecolhido() const { return recolhido; }
    /// The button of tool `id` ("btnFerramenta_" + id); null when not shown.
    QToolButton* botao(const QString& id) const;

public slots:
    /// The modal customise dialog: drag to reorder, tick up to 8.
    void personalizar();
    /// Collapses or expands the grid; the state is saved.
    void alternarRecolhido();

private:
    void carregarEstado();
    void salvarEstado() const;
    void reconstruirGrade();
    QToolButton* criarBotao(const DefinicaoFerramenta& d);

    std::vector<std::unique_ptr<DefinicaoFerramenta>> definicoes;
    QStringList ordem;
    QStringList visiveis;
    QGridLayout* grade = nullptr;
    QWidget* containerGrade = nullptr;
    QPushButton* btnRecolherFerramentas = nullptr;
    QToolButton* btnPersonalizarFerramentas = nullptr;
    bool recolhido = false;
};
