#pragma once
// The scene elements panel of the "Elem." tab: the element tree and the element and canal lists.
// Created by the main window's form with its tab page as parent.

#include <QWidget>

class CElementosWidget : public QWidget {
    Q_OBJECT
public:
    explicit CElementosWidget(QWidget* parent = nullptr) : QWidget(parent) {}
};
