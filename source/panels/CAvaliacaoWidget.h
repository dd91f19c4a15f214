#pragma once
// The assessments and camera videos panel of the "Aval." tab.
// Created by the main window's form with its tab page as parent.

#include <QWidget>

class CAvaliacaoWidget : public QWidget {
    Q_OBJECT
public:
    explicit CAvaliacaoWidget(QWidget* parent = nullptr) : QWidget(parent) {}

    void carregarAvaliacoes() {}
};
