#pragma once
// A study over the arch phantom with its panoramic controller set up as the
// open flow does, the arch curve given and the panoramic built.

#include "EstudoVistas.h"
#include "support/FantasmaArco.h"
#include "views/slices/PanControle.h"

#include <QDir>

#include <vtkNew.h>
#include <vtkPNGWriter.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

namespace ozra::teste {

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
    PanControle pan{&e.estudo};
    CurvaArco curva;
    vtkSmartPointer<vtkRenderWindow> janela;
};

/// A frame for review under the build folder's screenshots/panoramica/.
inline void salvarPanoramica(vtkImageData* q, const QString& nome) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/panoramica");
    QDir().mkpath(pasta);
    vtkNew<vtkPNGWriter> w;
    w->SetInputData(q);
    w->SetFileName(QDir(pasta).filePath(nome).toUtf8().constData());
    w->Write();
}

}  // namespace ozra::teste
