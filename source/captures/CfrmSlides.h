#pragma once
// The presentation editor, opened over the main window by the slides
// command once the patient data are complete.
//
// Not built yet: the window opens and says so. Each command makes a new
// one; closing it destroys it.

#include <QMainWindow>

class QLabel;

class CfrmSlides : public QMainWindow {
    Q_OBJECT
public:
    explicit CfrmSlides(QWidget* pai = nullptr);

    QLabel* aviso() const { return m_aviso; }
    /// How many times removeAba ran.
    int abasRemovidas() const { return m_abasRemovidas; }

public slots:
    /// Removes the tab the slides command does not show (the editor's tabs
    /// come with the editor).
    void removeAba() { ++m_abasRemovidas; }

private:
    QLabel* m_aviso = nullptr;
    int m_abasRemovidas = 0;
};
