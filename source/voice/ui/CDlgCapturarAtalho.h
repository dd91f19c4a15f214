#pragma once
// Captures one key or key combination: the spoken report's push-to-talk key,
// the findings view's microphone key. Every key is captured, Enter
// included; Escape cancels; a modifier held alone is only shown.

#include <QDialog>
#include <QKeySequence>

class QKeyEvent;
class QLabel;

class CDlgCapturarAtalho : public QDialog {
    Q_OBJECT
public:
    explicit CDlgCapturarAtalho(const QKeySequence& inicial, QWidget* parent = nullptr);
    /// The captured sequence (read only when the dialog was accepted).
    QKeySequence atalho() const { return m_atalho; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void atualizarRotulo();

    QKeySequence m_atalho;
    QLabel* m_rotulo;
};
