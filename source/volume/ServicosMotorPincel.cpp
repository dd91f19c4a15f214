/*
 * Gives the brush engine two callbacks, one for a study's raw image and one for the log, on the
 * first call in the process.
 */
#include "volume/ServicosMotorPincel.h"

#include "app/Log.h"
#include "segmentation/CDynamicSegEngine.h"
#include "volume/CVolumeCTR.h"

#include <QString>

#include <vtkImageData.h>

void instalarServicosMotorPincel() {
    static bool instalado = false;
    if (instalado) return;
    instalado = true;
    CDynamicSegEngine::HostServices s;
    // The engine gets a plain pointer without a reference of its own.
    s.sourceImage = [](CVolumeCTR* estudo) -> vtkImageData* { return estudo ? estudo->imagemBruta.Get() : nullptr; };
    s.log = [](const std::string& linha) { gravarLog(QString::fromStdString(linha)); };
    CDynamicSegEngine::SetHostServices(std::move(s));
}
