#pragma once
// What the routine actions ask of the main window: its action dispatcher
// (a routine button can run any main-window command by naming it), the
// element-selection call-back and the selected rows of the elements panel.
// The main window implements it and installs it once built
// (definirJanelaRotinas); without one, forwarded names are logged and go
// nowhere.

#include <QList>
#include <QString>

class IJanelaRotinas {
public:
    virtual ~IJanelaRotinas();
    /// Runs the main window's command `acao` with the parameter text.
    virtual void encaminharAcao(const QString& acao, const QString& parametros) = 0;
    /// The element `id` of kind `tipo` (3: scene element) was selected.
    virtual void objetoSelecionado(int tipo, int id) = 0;
    /// The selected rows of the elements panel, in order.
    virtual QList<int> linhasElementosSelecionadas() const = 0;
};

IJanelaRotinas* definirJanelaRotinas(IJanelaRotinas* janela);
IJanelaRotinas* janelaRotinas();
