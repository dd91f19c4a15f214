#pragma once
// The angulation window (the coronal, sagittal and axial angles of the
// volume). Created hidden by the main window.

#include <QWidget>

class frmAngulacao : public QWidget {
    Q_OBJECT
public:
    explicit frmAngulacao(QWidget* parent = nullptr) : QWidget(parent, Qt::Tool) {
        setObjectName(QStringLiteral("frmAngulacao"));
    }
};
