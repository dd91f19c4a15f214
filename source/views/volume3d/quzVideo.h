#pragma once
// The render-window video recorder of a study. This declaration holds its
// state; recording comes with the 3D view.

#include <QString>

class quzVideo {
public:
    bool gravando = false;
    QString arquivo;
};
