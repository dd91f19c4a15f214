#pragma once
// The job of one canal generation (mainwindow/ui/segmentacao/CanalMandibular.h), shared
// by the UI thread and its worker, and the worker's body. Images in world
// millimetres; the mask holds 5 for canal voxels, 0 elsewhere.

#include "segmentation/inferencia/ImagensInferencia.h"

#include <vtkSmartPointer.h>

#include <atomic>
#include <memory>
#include <string>

class CanalSegmentatorEngine;
class IProgressoCanal;
class vtkImageData;
class vtkPolyData;

/// The job shared by the UI thread and the worker. The worker writes the
/// mask, the result, the mesh and the error text before it sets `concluido`;
/// the UI thread reads them only after the join.
struct TarefaCanal {
    std::atomic<bool> concluido{false};
    bool mascaraFornecida = false;
    vtkSmartPointer<vtkImageData> mascara;         ///< worker
    vtkSmartPointer<vtkImageData> mascaraEntrada;  ///< the caller's, or null
    bool* nadaEncontrado = nullptr;                ///< the caller's flag, may be null
    vtkSmartPointer<vtkImageData> volume;          ///< the input CT volume
    ImagemItkFloat::Pointer imagemTrabalho;        ///< float copy of the volume (made empty by the UI thread)
    ImagemItkFloat::Pointer resultado;             ///< model result (worker)
    CanalSegmentatorEngine* motor = nullptr;       ///< none when a mask was given
    IProgressoCanal* progresso = nullptr;
    vtkSmartPointer<vtkPolyData> malha;  ///< worker
    std::string erro;                    ///< worker; empty when all went well
};

/// The worker body: mask, surface and the nothing-found flag from the job;
/// an exception becomes the job's error text; the done flag is set on every
/// way out.
void executarTarefaCanal(TarefaCanal& tarefa);
/// The thread's entry: executarTarefaCanal, then its reference to the job
/// goes.
void iniciarTarefaCanal(std::shared_ptr<TarefaCanal> tarefa);
