#pragma once
// Collects the error and warning events of VTK objects during one
// operation, so that a reader or writer that fails says why to its caller
// instead of printing to VTK's output window.

#include <QString>

#include <vtkCommand.h>
#include <vtkObject.h>
#include <vtkSmartPointer.h>

class ErrosVtk {
public:
    ErrosVtk();
    /// Listens to the error and warning events of `objeto` while this lives.
    void observar(vtkObject* objeto);
    bool houve() const;
    /// The observer itself, for code that attaches it to objects on its own.
    vtkCommand* comando() const;
    /// The messages received, one per line.
    QString texto() const;

private:
    class Observador;
    vtkSmartPointer<Observador> m_observador;
};
