#pragma once
// The patient image gallery and stamps panel of the "Galeria" tab.
// Created by the main window's form with its tab page as parent.

#include <QWidget>

class CGaleriaWidget : public QWidget {
    Q_OBJECT
public:
    explicit CGaleriaWidget(QWidget* parent = nullptr) : QWidget(parent) {}

    void carregarCarimbos() {}
    /// The gallery takes input only while a study is open.
    void setGaleriaHabilitada(bool habilitada) { setEnabled(habilitada); }
};
