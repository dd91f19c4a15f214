#pragma once
// The planning phases panel of the "Planejamento" tab: phase tree, comments, findings per phase.
// Created by the main window's form with its tab page as parent.

#include <QWidget>

class CPlanejamentoWidget : public QWidget {
    Q_OBJECT
public:
    explicit CPlanejamentoWidget(QWidget* parent = nullptr) : QWidget(parent) {}
};
