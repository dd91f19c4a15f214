#pragma once
// The study of the view benchmarks, opened as the window opens one: the
// volume is written to a file of the program's own kind (".dquz", an
// uncompressed MetaImage) in a folder of its own and read by
// CVolumeCTR::abrir, which makes the study's own parts (its slice-view set,
// its 3D view, its element list) as it does for the window. Panes are added
// as the pane builders add them (CCortesMPR::adicionarCorte on a render
// window of the pane), the planes are centred and the cameras reset as the
// window does after an open, and the panoramic controller is the study's
// own (criarPanControle) with the panes' windows handed to it. Whatever the
// study comes to own, or make for itself, reaches the benchmarks the way it
// reaches the window.
//
// The study is published (the settings object's `volumeAtual`) while it
// lives. A volume that does not open ends the program with a line saying
// why: nothing could be measured on it.
//
// Coordinates: world millimetres, as the volume's spacing and origin give.

// TBB (the SMP back end) before Qt, whose "emit" keyword it uses as a name.
#include <vtkSMPTools.h>

#include "app/CConfiguracaoGlobal.h"
#include "comum/ExecucaoBanco.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/PanControle.h"
#include "volume/CVolumeCTR.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vtkImageData.h>
#include <vtkMetaImageWriter.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkSmartPointer.h>

#include <cstdio>
#include <cstdlib>

class EstudoBanco {
public:
    /// Opens `imagem` (which the caller may let go afterwards: the study
    /// reads its own copy) as the published study.
    explicit EstudoBanco(vtkImageData* imagem) {
        // The file and the study's copy of its voxels.
        const long mb = static_cast<long>(imagem->GetActualMemorySize() / 1024) + 16;
        exigirRecursosBanco(mb, mb);
        configuracaoGlobal()->volumeAtual = &estudo;
        estudo.publicarRotinas();
        estudo.setListener(nullptr);
        const QString arquivo = QDir(m_pasta.path()).filePath(QStringLiteral("volume.dquz"));
        QString erro;
        if (!m_pasta.isValid())
            erro = QStringLiteral("no temporary folder");
        else if (!gravar(imagem, arquivo))
            erro = QStringLiteral("could not write %1").arg(arquivo);
        else if (!estudo.abrir(arquivo))
            erro = estudo.ultimoErro;
        // The study holds its voxels: the file is of no further use.
        QFile::remove(arquivo);
        if (!erro.isNull() || !estudo.cortes) {
            std::fprintf(stderr, "the benchmark's study did not open: %s\n",
                         erro.isEmpty() ? "it has no slice-view set" : erro.toLocal8Bit().constData());
            std::exit(1);
        }
    }
    ~EstudoBanco() {
        if (configuracaoGlobal()->volumeAtual == &estudo) configuracaoGlobal()->volumeAtual = nullptr;
    }
    EstudoBanco(const EstudoBanco&) = delete;
    EstudoBanco& operator=(const EstudoBanco&) = delete;

    /// The study's slice-view set.
    CCortesMPR* cortes() { return estudo.cortes; }
    /// The image the study's views show.
    vtkImageData* imagem() { return estudo.imagemAtual(); }

    /// Pane `lado` (1 coronal, 2 sagittal, 3 axial, ...) drawing into
    /// `janela`, as its pane builder adds it.
    void adicionarPane(vtkRenderWindow* janela, int lado) { estudo.cortes->adicionarCorte(janela, lado); }

    /// What the window does once the panes show a new study: the planes
    /// cross at the study's centre and every pane's camera is reset.
    void centrar() {
        const double* l = estudo.limites;
        estudo.cortes->moverCortes((l[0] + l[1]) / 2, (l[2] + l[3]) / 2, (l[4] + l[5]) / 2);
        estudo.cortes->resetarCameras();
    }

    /// The study's own panoramic controller over its current image, with
    /// the panoramic pane's and the cross-section pane's windows (either
    /// may be null), as the window makes it after an open.
    PanControle* criarPanoramica(vtkRenderWindow* janelaPan, vtkRenderWindow* janelaCortes) {
        PanControle* pan = estudo.criarPanControle();
        pan->setImagem(estudo.imagemAtual());
        if (janelaPan) pan->setJanelaRenderPan(janelaPan);
        if (janelaCortes) pan->setJanelaRenderCortes(janelaCortes);
        return pan;
    }

    CVolumeCTR estudo;

private:
    static bool gravar(vtkImageData* imagem, const QString& arquivo) {
        // VTK writes one file (header and voxels) for a ".mha" name.
        const QString mha = arquivo + QStringLiteral(".mha");
        vtkNew<vtkMetaImageWriter> w;
        w->SetFileName(QFile::encodeName(mha).constData());
        w->SetCompression(false);
        w->SetInputData(imagem);
        w->Write();
        return w->GetErrorCode() == 0 && QFile::rename(mha, arquivo);
    }

    // Under the home of the run (mainBanco's, removed when it ends): the
    // study lives to the end of the process, and its folder with it.
    QTemporaryDir m_pasta{QDir::home().filePath(QStringLiteral("estudo-XXXXXX"))};
};
