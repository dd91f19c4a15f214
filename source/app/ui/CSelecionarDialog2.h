#pragma once
// A one-value slider picker: a heading, a horizontal slider, a value label
// (the hint until the value first changes, then the number) and an "Ok"
// button that closes it. A click on the groove away from the handle moves
// the value there at once instead of paging.
//
// The dialog runs modally through the user-interaction seam
// (executarDialogo), so tests answer it; callers read valor() afterwards
// whatever the result.

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QSlider;
class QWidget;

class CSelecionarDialog2 : public QObject {
    Q_OBJECT
public:
    /// The dialog is a child of `pai` (may be null); it is destroyed with this
    /// object or with `pai`, whichever goes first.
    explicit CSelecionarDialog2(QWidget* pai);
    ~CSelecionarDialog2() override;

    /// Replaces the heading and the hint; a null pointer keeps that caption.
    void setTextos(const QString* titulo, const QString* dica);
    /// The slider's range, single step 1 and page step 1.
    void setFaixa(int minimo, int maximo);
    void setValor(int valor);
    /// Lays the dialog out and runs it modally; the dialog's result.
    int montarTela();
    /// The slider's value.
    int valor() const;

    QDialog* dialogo() const { return m_dialogo; }
    QSlider* slider() const { return m_slider; }
    QLabel* rotuloValor() const { return m_rotuloValor; }
    QString titulo() const { return m_titulo; }
    QString dica() const { return m_dica; }

public slots:
    /// Shows the value as a decimal number in the value label.
    void mudou(int valor);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QPointer<QDialog> m_dialogo;
    QSlider* m_slider;
    QString m_titulo;
    QString m_dica;
    QLabel* m_rotuloValor;
    bool m_montada = false;
};
