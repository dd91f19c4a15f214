#pragma once
// The assessments and camera videos panel of the "Aval." tab.
// Created by the main window's form with its tab page as parent.

#include <QStringList>
#include <QWidget>

class CAvaliacaoWidget : public QWidget {
    Q_OBJECT
public:
    explicit CAvaliacaoWidget(QWidget* parent = nullptr) : QWidget(parent) {}

    void carregarAvaliacoes() {}
    /// One line of the panel's log box.
    void adicionarLog(const QString& linha) { m_log << linha; }
    const QStringList& log() const { return m_log; }

private:
    QStringList m_log;
};
