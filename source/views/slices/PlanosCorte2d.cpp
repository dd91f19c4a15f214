// The crop clipping of a slice view: the crop box's bounding planes on the
// view's mappers, less the pair across the view's own normal.
#include "views/slices/CCorte2d.h"

#include <vtkImageResliceMapper.h>
#include <vtkPlane.h>

void CCorte2d::setPlanoObliquo(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax) {
    if (!mapper) return;
    struct Plano {
        bool maximo;
        double n[3];
        int ladoOmitido;
    };
    // Lower corner with inward normals, upper corner with outward ones
    // turned in; the pair along the view's normal would clip the slice.
    static const Plano planos[6] = {{false, {0, 0, 1}, 3}, {true, {0, 0, -1}, 3}, {false, {0, 1, 0}, 1},
                                    {true, {0, -1, 0}, 1}, {false, {1, 0, 0}, 2}, {true, {-1, 0, 0}, 2}};
    removerRecortes();
    for (const Plano& p : planos) {
        if (p.ladoOmitido == ladoVista) continue;
        auto plano = vtkSmartPointer<vtkPlane>::New();
        if (p.maximo)
            plano->SetOrigin(xmax, ymax, zmax);
        else
            plano->SetOrigin(xmin, ymin, zmin);
        plano->SetNormal(p.n[0], p.n[1], p.n[2]);
        mapper->AddClippingPlane(plano);
        if (mapper2) mapper2->AddClippingPlane(plano);
    }
}

void CCorte2d::removerRecortes() {
    if (!mapper) return;
    mapper->RemoveAllClippingPlanes();
    if (mapper2) mapper2->RemoveAllClippingPlanes();
}
