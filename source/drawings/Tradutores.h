#pragma once
// Plane-to-display translators: a point given in the two coordinates of a
// view's plane (or a full 3D point) to display pixels of a renderer. The
// plane kinds put 1.0 on the axis of the plane's normal; in the parallel
// projection of a slice view that coordinate does not move the display x
// and y. Each translator keeps the last display point it produced.

class vtkRenderer;

class ITradutor {
public:
    virtual ~ITradutor() = default;
    /// Writes the display point of (a, b, c) as this kind builds it into
    /// `saida` (three doubles) and into x, y, z.
    virtual void converter(vtkRenderer* renderer, double a, double b, double c, double* saida) = 0;
    double x = 0, y = 0, z = 0;

protected:
    void converterMundo(vtkRenderer* renderer, double wx, double wy, double wz, double* saida);
};

/// (a, b, c) as given.
class TradutorReal : public ITradutor {
public:
    void converter(vtkRenderer* r, double a, double b, double c, double* saida) override {
        converterMundo(r, a, b, c, saida);
    }
};
/// (a, b, 1).
class TradutorAxial : public ITradutor {
public:
    void converter(vtkRenderer* r, double a, double b, double, double* saida) override {
        converterMundo(r, a, b, 1.0, saida);
    }
};
/// (a, 1, b).
class TradutorCoronal : public ITradutor {
public:
    void converter(vtkRenderer* r, double a, double b, double, double* saida) override {
        converterMundo(r, a, 1.0, b, saida);
    }
};
/// (1, a, b).
class TradutorSagital : public ITradutor {
public:
    void converter(vtkRenderer* r, double a, double b, double, double* saida) override {
        converterMundo(r, 1.0, a, b, saida);
    }
};
/// The secondary view's plane: as the axial one.
class TradutorSec : public TradutorAxial {};
