#pragma once
// The link from a study to the transfer-function chart being edited: its
// render window, the volume it colours and the chart's control-point item.
// All null while no chart is open; nothing here owns them.

class vtkControlPointsItem;
class vtkRenderWindow;
class vtkVolume;

struct EdicaoHistograma {
    vtkRenderWindow* janela = nullptr;
    vtkVolume* volume = nullptr;
    vtkControlPointsItem* pontosControle = nullptr;
};
