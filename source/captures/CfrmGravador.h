#pragma once
// The window that compacts, copies to CD and publishes the open study.
//
// Not built yet: the window opens and says so. Each publish command makes a
// new one, parented to the main window; closing it only hides it.

#include <QMainWindow>

class QLabel;

class CfrmGravador : public QMainWindow {
    Q_OBJECT
public:
    explicit CfrmGravador(QWidget* pai = nullptr);

    /// The text the window shows.
    QLabel* aviso() const { return m_aviso; }

private:
    QLabel* m_aviso = nullptr;
};
