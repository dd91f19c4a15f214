#pragma once
// The spoken report's step log shown live (CLaudoPorVozLog): one line per
// step, the latest step's text above the list, and a button that empties
// the list (the kept steps stay: a window opened later lists them again).
// At most one window exists; it has no parent widget, stays on top as a
// tool window, shows without taking the focus and is deleted when closed.
// New steps arrive through a queued connection, so a line is added after
// the writer's handler has returned.

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

class CFrmLogsLaudoPorVoz : public QWidget {
    Q_OBJECT
public:
    /// Lists the steps kept so far and follows the new ones.
    explicit CFrmLogsLaudoPorVoz(QWidget* parent = nullptr);
    ~CFrmLogsLaudoPorVoz() override;

public slots:
    /// Appends the line, scrolls to it and shows `etapa` as the current step.
    void onEntradaRegistrada(const QString& linhaFormatada, const QString& etapa);
    /// Empties the list only.
    void limparLog();

private:
    QLabel* lblEtapaAtualLog = nullptr;
    QListWidget* lstLogLaudoPorVoz = nullptr;
    QPushButton* btnLimparLogLaudoPorVoz = nullptr;
};

/// The single log window, or null.
CFrmLogsLaudoPorVoz* logsLaudoPorVozAtual();
/// When the window exists: shown normal, raised and activated; true. False
/// when there is none.
bool trazerLogsLaudoPorVozParaFrente();
