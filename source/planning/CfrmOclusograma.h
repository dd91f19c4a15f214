#pragma once
// The occlusogram window: a frameless window that the main window places in
// the occlusion pane's layout. Its controls arrive with the occlusion planning.

#include <QWidget>

class CfrmOclusograma : public QWidget {
    Q_OBJECT
public:
    explicit CfrmOclusograma(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("frmOclusograma"));
    }
};
