#pragma once
// A phantom study for the window tests: a bone block in a 64-voxel cube,
// with its 3D view and slice-view set, current while it lives: published in
// the settings and handed to the window when the window is its listener.

#include "app/CConfiguracaoGlobal.h"
#include "app/ParametrosImagem2d.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "portas/IEventListener.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/ApoioVista3d.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>

#include <QCoreApplication>
#include <QPointer>

#include <memory>

namespace ozra::teste {

/// A phantom study as the open road leaves it: its volume image and mapper,
/// its 3D view and its slice-view set, current while it lives. `tipo`: the
/// study kind (0 volume, 1 mesh, 2 picture).
struct Fantasma {
    std::unique_ptr<CVolumeCTR> estudo;
    std::unique_ptr<CVolume3d> vista;
    std::unique_ptr<CCortesMPR> cortes;
    vtkSmartPointer<vtkImageData> imagem;
    /// The window the study was handed to, if its listener is one.
    QPointer<QUZ3dView> janela;

    Fantasma(IEventListener* ouvinte, int tipo = 0, double espacamento = 0.5, double altura = 64) {
        const int caixa[6] = {40, 56, 8, 24, 8, 24};
        imagem = fantoma(64, 0, 2000, caixa);
        imagem->SetSpacing(espacamento, espacamento, altura / 64.0);
        estudo = std::make_unique<CVolumeCTR>();
        estudo->setListener(ouvinte);
        estudo->tipoEstudo = tipo;
        configuracaoGlobal()->volumeAtual = estudo.get();
        janela = dynamic_cast<QUZ3dView*>(ouvinte);
        if (janela) entregarEstudoJanela(*janela, estudo.get());
        vista = std::make_unique<CVolume3d>(estudo.get());
        estudo->volume3d = vista.get();
        estudo->imagemBruta = imagem;
        estudo->estagioImagem->SetInputData(imagem);
        estudo->estagioImagem->Update();
        estudo->mapperVolume->SetInputConnection(estudo->estagioImagem->GetOutputPort());
        estudo->volume->SetMapper(estudo->mapperVolume);
        imagem->GetBounds(estudo->limites);
        cortes = std::make_unique<CCortesMPR>(estudo.get());
        estudo->cortes = cortes.get();
    }
    /// What the open road does once the 3D pane holds the view.
    void montar3d() {
        vista->configurarFundo();
        filtroOsso().gravar(configuracaoGlobal()->pastaDados + "osso.flt");
        vista->carregarFiltro(configuracaoGlobal()->pastaDados + "osso.flt");
        vista->renderizador->AddVolume(estudo->volume);
        vista->posicionarCamera('A', false);
    }
    /// And once the slice panes hold their views: window 2000 / level 1000
    /// (the block white), every plane through the block's centre.
    void montarCortes() {
        ParametrosImagem2d r;
        r.window = 2000;
        r.level = 1000;
        r.ambiente = 1;
        r.opacidade = 1;
        cortes->aplicarJanela(r, false);
        const double* e = imagem->GetSpacing();
        cortes->moverCortes(48 * e[0], 16 * e[1], 16 * e[2]);
        cortes->resetarCameras();
        cortes->renderizarCortes();
    }
    /// The window's panes attached to the study, both views built and drawn.
    template <class Janela>
    void ligarMontado(Janela& janela) {
        janela.ligarPaineis();
        montar3d();
        montarCortes();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    ~Fantasma() {
        if (configuracaoGlobal()->volumeAtual == estudo.get()) configuracaoGlobal()->volumeAtual = nullptr;
        if (janela) entregarEstudoJanela(*janela, nullptr);
        cortes.reset();
        estudo->cortes = nullptr;
        estudo->volume3d = nullptr;
        if (vista) vista->marcadorOrientacao = nullptr;
        vista.reset();
    }
};

/// No study for `janela`: none published and none handed to it.
inline void tirarEstudo(QUZ3dView& janela) {
    configuracaoGlobal()->volumeAtual = nullptr;
    entregarEstudoJanela(janela, nullptr);
}

/// `estudo` the study of `janela` again after tirarEstudo: handed to it, and
/// published for the parts below the window that still read the settings.
inline void devolverEstudo(QUZ3dView& janela, CVolumeCTR* estudo) {
    configuracaoGlobal()->volumeAtual = estudo;
    entregarEstudoJanela(janela, estudo);
}

}  // namespace ozra::teste
