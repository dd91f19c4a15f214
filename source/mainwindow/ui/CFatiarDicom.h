#pragma once
// The study sliced on three planes: three skull windows in one grid row,
// seen from the left, the front and below, each clipped to the 2 mm slab
// around the current cut across x, y and z. Object name "sliceview".

#include "app/ui/CGUIGrid.h"
#include "mainwindow/ui/VistaCranio.h"

#include <vector>

class CFatiarDicom : public CGUIGrid {
    Q_OBJECT
public:
    /// The title is always "Slice View"; the last argument is not read.
    CFatiarDicom(const QString& titulo, QWidget* pai, int);
    ~CFatiarDicom() override;

    const std::vector<VistaCranio>& vistas() const { return m_vistas; }

private:
    std::vector<VistaCranio> m_vistas;
};
