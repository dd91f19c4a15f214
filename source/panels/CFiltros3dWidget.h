#pragma once
// The 3D filter gallery panel of the "3D" tab: filters, lights, landmark points and the tools grid.
// Created by the main window's form with its tab page as parent.

#include <QWidget>

class CFiltros3dWidget : public QWidget {
    Q_OBJECT
public:
    explicit CFiltros3dWidget(QWidget* parent = nullptr) : QWidget(parent) {}
};
