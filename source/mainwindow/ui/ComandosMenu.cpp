// Small window slots that menu actions and tool buttons reach through the
// window's connection table: leaving the program, the shell's dialogs, the
// marked-point display, the watermark filter and the STL routine.

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "app/PerfilDisplay.h"
#include "app/ui/GerenciaGpu.h"
#include "mainwindow/ui/AcoesDialogosShell.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "mainwindow/ui/Rotinas.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QCoreApplication>

#include <vtkGPUInfoList.h>
#include <vtkRenderWindow.h>
#include <vtkSmartPointer.h>

namespace {

/// The built-in 3D filter without the watermark.
const char* const kFiltroSemMarca = ":/img/img/FLT020.flt";

}  // namespace

void QUZ3dView::slotExit() {
    const QString nome = sender() ? sender()->objectName() : QString();
    // Leaving without saving: the close that follows asks nothing.
    if (nome == QLatin1String("actionSair_sem_salvar"))
        if (CVolumeCTR* estudo = this->estudo()) estudo->alterado = false;
    // The window closes first, through its close handling: ending the loop
    // alone destroyed it unasked, and the changes made since the last save
    // were lost. A close the user cancels, or a save that failed, keeps the
    // program running.
    if (!close()) return;
    QCoreApplication::exit(0);
}

void QUZ3dView::confirmarFase() {}

void QUZ3dView::gpuTeste() {
    // VTK's list of graphics adapters (on Linux its list holds none).
    vtkSmartPointer<vtkGPUInfoList> gpus = vtkSmartPointer<vtkGPUInfoList>::Take(vtkGPUInfoList::New());
    int quantas = 0;
    if (gpus) {
        gpus->Probe();
        quantas = gpus->GetNumberOfGPUs();
    }
    if (CVolumeCTR* estudo = this->estudo()) {
        vtkRenderWindow* axial =
            estudo->cortes && estudo->cortes->axial ? estudo->cortes->axial->janela.Get() : nullptr;
        const char* capacidades = axial ? axial->ReportCapabilities() : nullptr;
        gravarLog(
            QStringLiteral("GPUs : %1\n%2").arg(quantas).arg(QString::fromLatin1(capacidades ? capacidades : "")));
    }
    gerenciarGpu();
}

void QUZ3dView::abrirConfig() {
    ::abrirConfig(this);
}

void QUZ3dView::abrirDisplay() {
    ::abrirDisplay(this);
}

void QUZ3dView::mostrarPontos() {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo || !estudo->perfilDisplay) return;
    const QString nome = sender() ? sender()->objectName() : QString();
    if (nome == QLatin1String("actionTodos_os_Pontos"))
        estudo->perfilDisplay->mostrarTodosPontos = true;
    else if (nome == QLatin1String("actionPonto_Atual"))
        estudo->perfilDisplay->mostrarTodosPontos = false;
    else
        return;
    if (estudo->cortes) estudo->cortes->renderizarCortes();
}

void QUZ3dView::removeMarcaDagua() {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo || !estudo->volume3d) return;
    estudo->volume3d->carregarFiltro(QString::fromLatin1(kFiltroSemMarca));
    estudo->renderizar3d();
}

void QUZ3dView::exportaSLT() {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) return;
    // The study's own folder is its case folder (the source folder of a
    // DICOM series may not be ours to write in).
    CConfiguracaoGlobal::criarPasta(estudo->pastaCaso.isEmpty() ? estudo->pastaEstudo : estudo->pastaCaso);
    carregarRotina(QStringLiteral("Gerar STL"));
}
