#pragma once
// The AI dental segmentation of the open study: the dental model
// ("dental_segmentator_inference.onnx" and its ".json" in the base folder's
// "3d/onnx/", DentalSegmentatorEngine.h) labels the CT volume, and the
// labels become five coloured surfaces in the 3D scene plus a grey skull
// reference:
//
//   label 1 "Maxilla IA"          #F2E8C9
//   label 2 "Mandibula IA"        #C39BD3
//   label 3 "Dentes Sup IA"       #E59866
//   label 4 "Dentes Inf IA"       #F9E79F
//   label 5 "Canal Mandibular IA" #E74C3C
//   context "Cranio (Referencia)" #E5E5E5 (the voxels of value exactly 200)
//
// each opaque (1.0), added in this order through CVolumeCTR::adicionarCanalIA.
// A label without any voxel gives no element; the reference is added even
// when empty. After colour and opacity each surface's property gets one
// further switch: Phong interpolation (SetInterpolationToPhong), so the
// smoothed surfaces shade smoothly wherever they carry normals.
//
// Threads: the model runs on one worker thread per run (executarTarefaDental,
// mainwindow/ui/segmentacao/TarefaDental.h: resampling to the model's spacing, sliding
// window, resampling back). The UI thread builds the engine, the volume's
// float copy and the progress dialog (the canal's seams,
// mainwindow/ui/segmentacao/ProgressoCanal.h), waits processing events every 20 ms, joins
// the worker, and then builds every surface and changes the scene itself;
// between two labels it processes pending events again and forwards a
// cancel. A process-wide flag refuses a second run while one is active,
// also one started from inside the first one's event processing.
//
// Texts are Portuguese only. Failures: a run in progress, the information
// box "Processamento em andamento." titled "Aguarde"; no model file, a
// silent end; no configuration file, the critical box "Erro" with
// "Arquivo de configuração JSON não encontrado em <folder>" (this
// platform's folder); every other error (runtime, resampling, an
// unsupported scalar type, a thread that cannot start) the critical box
// "Erro IA Dental" with "Houve um erro no processamento: <reason>". A
// cancel while the model runs adds nothing; one while the surfaces are
// built delivers the surfaces finished so far.
//
// Images are in world millimetres on the volume's own grid. The surfaces
// are built by mainwindow/ui/segmentacao/SuperficiesDentais.h.

class CVolumeCTR;
class vtkImageData;

/// Labels `volume` (short, unsigned short or float scalars) of the study
/// `controlador` with the dental model and adds the surfaces to its scene,
/// then renders its 3D view. Null `controlador`: the surfaces are built and
/// dropped. Every error is reported by its box; nothing is thrown.
void gerarSegmentacaoDental(vtkImageData* volume, CVolumeCTR* controlador);

/// Whether a run is active now (the process-wide flag).
bool segmentacaoDentalEmAndamento();

/// Installs the segmentation behind CVolumeCTR::segmentarDentes (the guided
/// implant-guide flow): available while the model file exists; a study
/// that holds none of the five label surfaces is segmented first.
void instalarSegmentacaoDental();
