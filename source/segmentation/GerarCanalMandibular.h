#pragma once
// The program's exported entry of the mandibular-canal generation. Other
// modules loaded into the process call it by name; it forwards to the
// implementation the program installs at start (the window's library,
// mainwindow/ui/segmentacao/CanalMandibular.h), so this library carries no copy of the
// study. Before an implementation is installed a call makes nothing.
//
// The arguments and the result are those of gerarCanalMandibular
// (mainwindow/ui/segmentacao/CanalMandibular.h): the result is a new reference the
// caller takes (vtkSmartPointer<vtkPolyData>::Take), or null.

#include "segmentation/CDynamicSegEngine.h"

class CVolumeCTR;
class vtkImageData;
class vtkPolyData;

using FuncaoGerarCanalMandibular = vtkPolyData* (*)(vtkImageData* volume, CVolumeCTR* controlador, float vermelho,
                                                    float verde, float azul, float opacidade, vtkImageData* mascara,
                                                    bool pularConfirmacao, bool* nadaEncontrado);

/// Forwards to the installed implementation; null (and `nadaEncontrado`
/// false) without one.
OZRA_SEGMENTACAO_EXPORT vtkPolyData* GerarCanalMandibular(vtkImageData* volume, CVolumeCTR* controlador, float vermelho,
                                                          float verde, float azul, float opacidade,
                                                          vtkImageData* mascara, bool pularConfirmacao,
                                                          bool* nadaEncontrado);
/// Installs the implementation (null uninstalls it); returns the one replaced.
OZRA_SEGMENTACAO_EXPORT FuncaoGerarCanalMandibular instalarGerarCanalMandibular(FuncaoGerarCanalMandibular f);
