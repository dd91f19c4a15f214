#pragma once
// A 14 x 14 board for choosing a grid of rows by columns: pointing at a cell
// lights the rectangle from the first cell to it and the caption reads the
// size; a click on a cell chooses it, "Nenhum" chooses no grid, and any
// other close (a click outside the pop-up) cancels. Exactly one of the three
// callbacks runs per pop-up, and the pop-up deletes itself once hidden, so
// its user forgets its pointer inside the callbacks.

#include <QList>
#include <QWidget>

#include <functional>

class QEvent;
class QHideEvent;
class QLabel;
class QObject;
class QPoint;
class QToolButton;

class CDimensionGridPopup : public QWidget {
    Q_OBJECT
public:
    /// The largest number of rows and of columns offered.
    static constexpr int kLado = 14;

    CDimensionGridPopup(QWidget* parent, int linhas, int colunas, std::function<void(int, int)> aoEscolher,
                        std::function<void()> aoNenhum, std::function<void()> aoCancelar);

    /// The 196 cells, row by row.
    const QList<QToolButton*>& celulas() const { return m_celulas; }
    /// Lights the cells of rows 1 to `linhas` and columns 1 to `colunas`.
    void destacar(int linhas, int colunas);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    QList<QToolButton*> m_celulas;
    bool m_escolhido = false;
    std::function<void(int, int)> m_aoEscolher;
    std::function<void()> m_aoNenhum;
    std::function<void()> m_aoCancelar;
    QLabel* m_indicador = nullptr;
};

/// Fits `popup` to its contents and shows it with its top-left at `ponto`
/// (global), moved left or above the point where it would leave the
/// available area of the screen that holds the point.
void mostrarPopupDimensoes(CDimensionGridPopup* popup, const QPoint& ponto);
