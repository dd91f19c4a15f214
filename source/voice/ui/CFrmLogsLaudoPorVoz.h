#pragma once
// The step log of the spoken report: at most one window exists. The log it
// shows is written by the spoken-report session, which this version does
// not have yet: the window says so in the user's language.

#include <QWidget>

class CFrmLogsLaudoPorVoz : public QWidget {
    Q_OBJECT
public:
    /// A tool window that stays on top, shows without being activated and
    /// is deleted when closed.
    explicit CFrmLogsLaudoPorVoz(QWidget* parent = nullptr);
    ~CFrmLogsLaudoPorVoz() override;
};

/// The single log window, or null.
CFrmLogsLaudoPorVoz* logsLaudoPorVozAtual();
/// When the window exists: shown normal, raised and activated; true. False
/// when there is none.
bool trazerLogsLaudoPorVozParaFrente();
