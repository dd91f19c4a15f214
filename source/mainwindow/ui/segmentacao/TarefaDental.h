#pragma once
// The job of one AI dental segmentation run (mainwindow/ui/segmentacao/SegmentacaoDental.h),
// shared by the UI thread and its worker, and the worker's body. Images in
// world millimetres on the volume's own grid.

#include "segmentation/inferencia/ImagensInferencia.h"

#include <atomic>
#include <memory>
#include <string>

class DentalSegmentatorEngine;

/// The worker writes `resultado` and `erro` before it sets `concluido`; the
/// UI thread reads them only after the join.
struct TarefaDental {
    std::shared_ptr<DentalSegmentatorEngine> motor;
    ImagemItkFloat::Pointer entrada;      ///< float copy of the volume (UI thread, before the start)
    ImagemItkRotulos::Pointer resultado;  ///< worker; null after a cancel
    std::string erro;                     ///< worker; empty when all went well
    std::atomic<bool> concluido{false};
};

/// The worker body: executarPipelineDental on the job's engine and input;
/// an exception becomes the error text; the done flag is set (atomic
/// exchange) on every way out.
void executarTarefaDental(TarefaDental& tarefa);
