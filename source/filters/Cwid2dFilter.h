#pragma once
// The 2D filter host widget that the main window places in its 2D filter
// tab ("verticalLayout_13"). It hosts the 2D filter form once a study is open.

#include <QWidget>

class Cwid2dFilter : public QWidget {
    Q_OBJECT
public:
    explicit Cwid2dFilter(QWidget* parent = nullptr) : QWidget(parent) { setObjectName(QStringLiteral("wid2dFilter")); }
};
