#pragma once
// The registration view: the study (left) beside the second volume or the
// selected element (right), with three buttons between them that turn both
// to the right, anterior or left view. Object name "dicomview" (the routine
// actions find and hide it by this name).

#include "app/ui/CGUIGrid.h"
#include "mainwindow/ui/VistaCranio.h"

class CViewDicom : public CGUIGrid {
    Q_OBJECT
public:
    /// Titled "Registro"; the last argument is not read.
    CViewDicom(const QString& titulo, QWidget* pai, int);
    ~CViewDicom() override;

    const VistaCranio& estudo() const { return m_estudo; }
    const VistaCranio& segundo() const { return m_segundo; }

public slots:
    /// From "pbDir", "pbAnt" or "pbEsq": both windows turn to R, A or L.
    void girarE() override;

private:
    VistaCranio m_estudo;   ///< cranioEstudo
    VistaCranio m_segundo;  ///< cranioSegundo
};
