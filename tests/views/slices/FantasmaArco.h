#pragma once
// The arch phantom of the panoramic tests and a study over it with its
// panoramic controller set up as the open flow does.
#include "views/slices/EstudoVistas.h"

#include "app/RegistroPonto.h"
#include "support/AmbienteTeste.h"
#include "views/slices/PanControle.h"

#include <QDir>

#include <vtkNew.h>
#include <vtkPNGWriter.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace ozra::teste {

// The arch phantom (int16, 1 mm voxels, origin 0): 0 everywhere but a wall
// of 2000, 4 mm thick across and 4 mm high (z 18..22), along a U in the x-y
// plane: a half circle of radius 30 about (48, 40) for y >= 40 and two legs
// x = 18 and x = 78 from y = 10 to 40.
constexpr int kNx = 96, kNy = 96, kNz = 48;
constexpr double kZArco = 20;
constexpr double kAlturaTrabalho = 24, kAlturaPan = 40;

inline double distanciaAoU(double x, double y) {
    if (y >= 40) return std::abs(std::hypot(x - 48, y - 40) - 30);
    const double dy = y < 10 ? 10 - y : 0;
    return std::min(std::hypot(x - 18, dy), std::hypot(x - 78, dy));
}

inline vtkSmartPointer<vtkImageData> fantasmaArco() {
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(kNx, kNy, kNz);
    im->SetSpacing(1, 1, 1);
    im->AllocateScalars(VTK_SHORT, 1);
    auto* v = static_cast<short*>(im->GetScalarPointer());
    for (int z = 0; z < kNz; ++z)
        for (int y = 0; y < kNy; ++y)
            for (int x = 0; x < kNx; ++x)
                *v++ = static_cast<short>(std::abs(z - kZArco) <= 2 && distanciaAoU(x, y) <= 2 ? 2000 : 0);
    return im;
}

/// The arch curve along the U's middle line, as point records.
struct CurvaArco {
    CurvaArco() {
        auto ponto = [this](double x, double y) {
            registros.push_back(std::make_unique<RegistroPonto>());
            registros.back()->x = x;
            registros.back()->y = y;
            registros.back()->z = 99;  // ignored: the curve lies at the sheet's lower edge
            lista << registros.back().get();
        };
        for (double y : {12.0, 20.0, 30.0}) ponto(18, y);
        for (int k = 0; k <= 12; ++k) {
            const double a = M_PI - k * M_PI / 12;
            ponto(48 + 30 * std::cos(a), 40 + 30 * std::sin(a));
        }
        for (double y : {30.0, 20.0, 12.0}) ponto(78, y);
    }
    std::vector<std::unique_ptr<RegistroPonto>> registros;
    QList<RegistroPonto*> lista;
};

inline vtkSmartPointer<vtkRenderWindow> janelaPan(int w, int h) {
    auto j = vtkSmartPointer<vtkRenderWindow>::New();
    j->SetSize(w, h);
    j->OffScreenRenderingOn();
    j->SetMultiSamples(0);
    return j;
}

/// A study over the arch phantom with its controller set up as the open
/// flow does, the arch curve given and the panoramic built.
struct Panoramica {
    explicit Panoramica(bool montar = true) : e({}, 64, fantasmaArco()) {
        e.estudo.panControle = &pan;
        janela = janelaPan(600, 300);
        pan.setImagem(e.estudo.imagemAtual());
        pan.setJanelaRenderPan(janela);
        pan.setAlturaCurva(kAlturaTrabalho);
        pan.setAlturaPan(kAlturaPan);
        pan.setJanelaNivelPan(1000, 500);
        if (!montar) return;
        pan.pontosCurva(&curva.lista);
        pan.gerarSpline();
        pan.montarCortes(true);
    }
    ~Panoramica() { e.estudo.panControle = nullptr; }

    /// Grey level of the last frame at scene point (h, s).
    int cinza(vtkImageData* q, double h, double s) const {
        int px, py;
        tela(h, s, px, py);
        int ext[6];
        q->GetExtent(ext);
        if (px < ext[0] || px > ext[1] || py < ext[2] || py > ext[3]) return -1;
        // Blue: the grey image has it, the red and yellow cut lines do not.
        return static_cast<const unsigned char*>(q->GetScalarPointer(px, py, 0))[2];
    }
    void tela(double h, double s, int& px, int& py) const {
        pan.rendererPan->SetWorldPoint(h, s, 0, 1);
        pan.rendererPan->WorldToDisplay();
        const double* d = pan.rendererPan->GetDisplayPoint();
        px = static_cast<int>(std::lround(d[0]));
        py = static_cast<int>(std::lround(d[1]));
    }

    EstudoVistas e;
    PanControle pan;
    CurvaArco curva;
    vtkSmartPointer<vtkRenderWindow> janela;
};

inline void salvarPanoramica(vtkImageData* q, const QString& nome) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/panoramica");
    QDir().mkpath(pasta);
    vtkNew<vtkPNGWriter> w;
    w->SetInputData(q);
    w->SetFileName(QDir(pasta).filePath(nome).toUtf8().constData());
    w->Write();
}

}  // namespace ozra::teste
