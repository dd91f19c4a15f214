/*
 * Runs the dental model over a CT volume on a worker thread and puts the resulting surfaces into
 * the study's scene from the UI thread. gerarSegmentacaoDental takes the process-wide flag, fills
 * a shared job, starts executarTarefaDental on it and waits; only after the join does it read the
 * labels, build the surfaces and deliver them. The installed study hook goes through the same
 * function and judges success by looking for a label surface in the scene.
 */
#include "mainwindow/ui/segmentacao/SegmentacaoDental.h"

#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "mainwindow/ui/segmentacao/ImagensVtkItk.h"
#include "mainwindow/ui/segmentacao/ProgressoCanal.h"
#include "mainwindow/ui/segmentacao/SuperficiesDentais.h"
#include "mainwindow/ui/segmentacao/TarefaDental.h"
#include "segmentation/inferencia/DentalSegmentatorEngine.h"
#include "segmentation/inferencia/PipelineDental.h"
#include "stores/CAtor.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"
#include "volume/SegmentacaoDentesEstudo.h"

#include <QFile>
#include <QFileInfo>

#include <vtkImageData.h>

#include <stdexcept>
#include <system_error>
#include <thread>

namespace {

// Taken with exchange, so testing and setting are one step. Events are processed in mid-run, so a
// second request can arrive on the very thread that is busy with the first.
std::atomic<bool> g_emAndamento{false};

void caixa(CInteracaoUsuario::Icone icone, const QString& titulo, const QString& texto) {
    CInteracaoUsuario::Mensagem m;
    m.icone = icone;
    m.titulo = titulo;
    m.texto = texto;
    mostrarMensagem(m);
}

// The skull reference does not count, because ehSuperficieDental knows only the label names: a
// study holding just the reference is still segmented.
bool temSegmentacaoDental(const CVolumeCTR& e) {
    if (!e.elementos) return false;
    for (const CAtor* a : e.elementos->elementos)
        if (a && ehSuperficieDental(a->nome)) return true;
    return false;
}

}  // namespace

void executarTarefaDental(TarefaDental& t) {
    // Declared outside the try, so its destructor runs after the catch blocks too: the done flag
    // comes last, once the result or the error text is written.
    struct Concluir {
        TarefaDental& t;
        ~Concluir() { t.concluido.exchange(true); }
    } concluir{t};
    try {
        if (!t.motor) throw std::runtime_error("Modelo de segmentacao indisponivel.");
        t.resultado = executarPipelineDental(*t.motor, t.entrada);
    } catch (const std::exception& e) {
        t.erro = e.what();
        // The UI thread recognises a failure by a non-empty text, so an exception with an empty
        // what() must not leave it blank.
        if (t.erro.empty()) t.erro = "erro desconhecido";
    } catch (...) {
        t.erro = "erro desconhecido";
    }
}

void gerarSegmentacaoDental(vtkImageData* volume, CVolumeCTR* controlador) {
    // No separate GPU build of the runtime to preload here: the one the
    // program links is used (its CUDA branch reports that no GPU is there).
    if (g_emAndamento.exchange(true)) {
        caixa(CInteracaoUsuario::Icone::Informacao, QStringLiteral("Aguarde"),
              QStringLiteral("Processamento em andamento."));
        return;
    }
    // Created only after the flag was won: the refused call above returns without clearing the
    // flag of the run that holds it.
    struct LiberarFlag {
        ~LiberarFlag() { g_emAndamento.store(false); }
    } liberarFlag;

    const QString modelo = caminhoModeloDental();
    if (!QFileInfo::exists(modelo)) return;
    const QString configuracao = caminhoConfiguracaoDental();
    if (!QFileInfo::exists(configuracao)) {
        caixa(CInteracaoUsuario::Icone::Critico, QStringLiteral("Erro"),
              QString::fromUtf8("Arquivo de configuração JSON não encontrado em %1").arg(pastaModeloDental()));
        return;
    }

    // Declared so that the worker is joined before the dialog closes and
    // the job and engine go last.
    std::shared_ptr<TarefaDental> tarefa;
    std::unique_ptr<IProgressoCanal> progresso;
    std::thread trabalhador;
    EncerramentoExecucao encerrar{trabalhador, progresso};

    try {
        tarefa = std::make_shared<TarefaDental>();
        tarefa->motor = std::make_shared<DentalSegmentatorEngine>(QFile::encodeName(modelo).toStdString(),
                                                                  QFile::encodeName(configuracao).toStdString());
        // The engine's cancelar is the run's single stop signal, handed to the progress callback,
        // the wait and the surface building alike.
        DentalSegmentatorEngine& motor = *tarefa->motor;
        if (!volume) throw std::runtime_error("Volume de entrada inexistente.");
        tarefa->entrada = ImagemItkFloat::New();
        copiarVolumeParaItk(volume, tarefa->entrada, "Volume de entrada inexistente.");

        progresso =
            fabricaProgressoCanal()(QString::fromUtf8("Iniciando Segmentação 1:1..."), QStringLiteral("Cancelar"));
        if (!progresso) throw std::runtime_error("sem dialogo de progresso");
        QObject* receptor = progresso->receptor();
        motor.callbackProgresso = progressoDoTrabalhador(receptor, motor.cancelar);

        // The lambda owns its own reference to the job; mutable lets it drop that reference as
        // soon as the body ends.
        trabalhador = inicioTrabalhadorCanal()([copia = tarefa]() mutable {
            executarTarefaDental(*copia);
            copia.reset();
        });
        if (!trabalhador.joinable())
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        esperarTrabalhador(*progresso, tarefa->concluido, &motor.cancelar);
        // Joining orders the worker's writes before the reads of erro and resultado below.
        trabalhador.join();

        // Tested before the cancel, so a run that failed is reported even if it was also
        // cancelled.
        if (!tarefa->erro.empty()) throw std::runtime_error(tarefa->erro);
        if (motor.cancelar.load()) return;

        const std::vector<SegmentoIA> segmentos =
            construirSegmentosDentais(tarefa->resultado, tarefa->entrada, progresso.get(), motor.cancelar);
        if (controlador) {
            entregarSegmentosDentais(*controlador, segmentos);
            controlador->renderizar3d();
        }
    } catch (const std::exception& e) {
        gravarLog(QStringLiteral("ERRO CATCH (IA Dental): %1").arg(QString::fromUtf8(e.what())));
        caixa(CInteracaoUsuario::Icone::Critico, QStringLiteral("Erro IA Dental"),
              QStringLiteral("Houve um erro no processamento: %1").arg(QString::fromUtf8(e.what())));
    }
}

bool segmentacaoDentalEmAndamento() {
    return g_emAndamento.load();
}

void instalarSegmentacaoDental() {
    SegmentacaoDentesEstudo s;
    s.disponivel = [] { return QFileInfo::exists(caminhoModeloDental()); };
    // gerarSegmentacaoDental returns nothing, so the scene is searched again afterwards. A run
    // cancelled after "Maxilla IA" was built and delivered therefore still gives true.
    s.executar = [](CVolumeCTR& e) {
        if (temSegmentacaoDental(e)) return true;
        if (e.imagemBruta) gerarSegmentacaoDental(e.imagemBruta, &e);
        return temSegmentacaoDental(e);
    };
    instalarSegmentacaoDentesEstudo(std::move(s));
}
