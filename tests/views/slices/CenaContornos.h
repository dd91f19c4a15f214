#pragma once
// The phantom study (EstudoVistas) with a 3D view, and the scene elements
// whose sections the main slice views draw: a kind-17 cylinder, a guide, a
// placed object with its label image and an implant read from an STL that
// the test writes (a tapered post along z, its file name accented).

#include "EstudoVistas.h"

#include "stores/CAtor.h"
#include "views/volume3d/CVolume3d.h"

#include <QTemporaryDir>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkCubeSource.h>
#include <vtkCylinderSource.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSTLWriter.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <cmath>
#include <functional>

namespace ozra::teste {

/// A closed post along z over [-comprimento / 2, comprimento / 2] + `centro`:
/// radius `raioBaixo` at its low end, `raioAlto` at its high end, 24 sides;
/// each triangle with its own three points, as an STL file holds them.
inline vtkSmartPointer<vtkPolyData> poste(double raioBaixo, double raioAlto, double comprimento,
                                          const double centro[3] = nullptr) {
    const double zero[3] = {0, 0, 0};
    const double* c = centro ? centro : zero;
    auto pts = vtkSmartPointer<vtkPoints>::New();
    auto tri = vtkSmartPointer<vtkCellArray>::New();
    const int n = 24;
    auto ponto = [&](int k, bool alto) {
        const double t = 2 * M_PI * (k % n) / n;
        const double r = alto ? raioAlto : raioBaixo;
        return std::array<double, 3>{c[0] + r * std::cos(t), c[1] + r * std::sin(t),
                                     c[2] + (alto ? comprimento / 2 : -comprimento / 2)};
    };
    auto triangulo = [&](std::array<double, 3> a, std::array<double, 3> b, std::array<double, 3> d) {
        const vtkIdType ids[3] = {pts->InsertNextPoint(a.data()), pts->InsertNextPoint(b.data()),
                                  pts->InsertNextPoint(d.data())};
        tri->InsertNextCell(3, ids);
    };
    const std::array<double, 3> baixo{c[0], c[1], c[2] - comprimento / 2}, alto{c[0], c[1], c[2] + comprimento / 2};
    for (int k = 0; k < n; ++k) {
        triangulo(ponto(k, false), ponto(k + 1, false), ponto(k + 1, true));
        triangulo(ponto(k, false), ponto(k + 1, true), ponto(k, true));
        triangulo(baixo, ponto(k + 1, false), ponto(k, false));
        triangulo(alto, ponto(k, true), ponto(k + 1, true));
    }
    auto malha = vtkSmartPointer<vtkPolyData>::New();
    malha->SetPoints(pts);
    malha->SetPolys(tri);
    return malha;
}

inline void escreverStl(vtkPolyData* malha, const QString& caminho) {
    auto w = vtkSmartPointer<vtkSTLWriter>::New();
    w->SetInputData(malha);
    w->SetFileTypeToBinary();
    const QByteArray nome = caminho.toUtf8();
    w->SetFileName(nome.constData());
    w->Write();
}

/// An actor on `fonte` in colour (r, g, b).
inline vtkSmartPointer<vtkActor> atorMalha(vtkAlgorithm* fonte, double r, double g, double b) {
    auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    mapper->SetInputConnection(fonte->GetOutputPort());
    auto ator = vtkSmartPointer<vtkActor>::New();
    ator->SetMapper(mapper);
    ator->GetProperty()->SetColor(r, g, b);
    return ator;
}

/// Display bounds (x min, x max, y min, y max) of the frame's pixels that
/// pass `cor`, and their number.
struct Mancha {
    int n = 0;
    int x0 = 1 << 30, x1 = -1, y0 = 1 << 30, y1 = -1;
};
inline Mancha mancha(vtkImageData* q, const std::function<bool(const unsigned char*)>& cor) {
    Mancha m;
    int d[3];
    q->GetDimensions(d);
    for (int y = 0; y < d[1]; ++y)
        for (int x = 0; x < d[0]; ++x)
            if (cor(static_cast<const unsigned char*>(q->GetScalarPointer(x, y, 0)))) {
                ++m.n;
                m.x0 = std::min(m.x0, x);
                m.x1 = std::max(m.x1, x);
                m.y0 = std::min(m.y0, y);
                m.y1 = std::max(m.y1, y);
            }
    return m;
}

/// Display bounds of a world box (x min, x max, y min, y max, z min, z max)
/// in view v.
inline Mancha telaDaCaixa(CCorte2d* v, const double b[6]) {
    Mancha m;
    for (int k = 0; k < 8; ++k) {
        v->renderer->SetWorldPoint(b[k & 1], b[2 + ((k >> 1) & 1)], b[4 + ((k >> 2) & 1)], 1);
        v->renderer->WorldToDisplay();
        const double* d = v->renderer->GetDisplayPoint();
        m.x0 = std::min(m.x0, static_cast<int>(std::lround(d[0])));
        m.x1 = std::max(m.x1, static_cast<int>(std::lround(d[0])));
        m.y0 = std::min(m.y0, static_cast<int>(std::lround(d[1])));
        m.y1 = std::max(m.y1, static_cast<int>(std::lround(d[1])));
    }
    return m;
}

/// A 3D view of `estudo` rendered off screen, set as the study's while it
/// lives.
class Vista3dTeste {
public:
    explicit Vista3dTeste(CVolumeCTR& estudo) : m_estudo(estudo) {
        janela->SetSize(64, 64);
        janela->OffScreenRenderingOn();
        janela->SetMultiSamples(0);
        vista = std::make_unique<CVolume3d>(&estudo);
        vista->janela = janela;
        vista->renderizador = vtkSmartPointer<vtkRenderer>::New();
        janela->AddRenderer(vista->renderizador);
        estudo.volume3d = vista.get();
    }
    ~Vista3dTeste() { m_estudo.volume3d = nullptr; }
    vtkSmartPointer<vtkRenderWindow> janela = vtkSmartPointer<vtkRenderWindow>::New();
    std::unique_ptr<CVolume3d> vista;

private:
    CVolumeCTR& m_estudo;
};

/// An implant of `estudo` from a post written as an STL with an accented
/// name in `pasta`.
inline CAtor* implanteDePoste(CVolumeCTR& estudo, const QTemporaryDir& pasta, double raioBaixo, double raioAlto,
                              double comprimento, const double* matriz, int cor, double opacidade = 1) {
    static int n = 0;
    const double fora[3] = {5, -6, 7};  // the file's mesh is not centred
    const QString caminho = pasta.filePath(QStringLiteral("implante ção %1.stl").arg(++n));
    escreverStl(poste(raioBaixo, raioAlto, comprimento, fora), caminho);
    return estudo.criarImplante(caminho, QStringLiteral("implantes/x.stl"), QStringLiteral("Implante"), 0, matriz,
                                nullptr, cor, opacidade);
}

/// The phantom study with its slice views (`lado` pixels each), crossing at
/// its centre, and a 3D view rendered off screen.
class CenaContornos {
public:
    explicit CenaContornos(int lado = 192) : e({1, 2, 3}, lado), vista3d(e.estudo) {
        e.cortes->moverCortes(32, 32, 32);
        e.cortes->resetarCameras();
    }

    CCorte2d* vista(int v) const { return v == 0 ? e.cortes->coronal : v == 1 ? e.cortes->sagital : e.cortes->axial; }

    CAtor* implante(double raioBaixo, double raioAlto, double comprimento, const double* matriz, int cor,
                    double opacidade = 1) {
        return implanteDePoste(e.estudo, pasta, raioBaixo, raioAlto, comprimento, matriz, cor, opacidade);
    }

    EstudoVistas e;
    Vista3dTeste vista3d;
    QTemporaryDir pasta;
};

/// A placement matrix that only translates, row by row.
inline std::array<double, 16> translacao(double x, double y, double z) {
    return {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1};
}

}  // namespace ozra::teste
