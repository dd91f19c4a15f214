#pragma once
// The vectors and canals panel of the "Endo" tab.
// Created by the main window's form with its tab page as parent.

#include <QWidget>

class CVectorWidget : public QWidget {
    Q_OBJECT
public:
    explicit CVectorWidget(QWidget* parent = nullptr) : QWidget(parent) {}
};
