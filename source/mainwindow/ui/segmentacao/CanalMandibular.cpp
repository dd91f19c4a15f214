/*
 * Carries one canal generation from the optional question to the finished scene, in three stages.
 * The UI thread claims a process-wide flag, loads the model when no mask is given and fills a
 * TarefaCanal. A worker then runs executarTarefaCanal, which leaves its mask and mesh, or an error
 * text, in that shared task. Once the worker is joined, the UI thread puts the mesh into the
 * element list and hands the mask to the slice overlay, the brush engine and, for a new mask, the
 * file. The worker touches no scene object, so integration must stay after the join.
 */
#include "mainwindow/ui/segmentacao/CanalMandibular.h"

#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "mainwindow/ui/segmentacao/ImagensVtkItk.h"
#include "mainwindow/ui/segmentacao/TarefaCanal.h"
#include "segmentation/CDynamicSegEngine.h"
#include "segmentation/GerarCanalMandibular.h"
#include "segmentation/inferencia/CanalSegmentatorEngine.h"
#include "segmentation/inferencia/InferenciaCanal.h"
#include "segmentation/inferencia/PacoteModelos.h"
#include "segmentation/inferencia/PastaCacheModelos.h"
#include "segmentation/nucleo/MedidorPerf.h"
#include "segmentation/nucleo/SuperficieMascara.h"
#include "stores/CAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/OverlayCanal.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"
#include "volume/ReferencialPaciente.h"
#include "volume/nifti/NIfTIUtils.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QTextStream>

#include <vtkActor.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkMapper.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkScalarsToColors.h>

#include <chrono>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace {

// Taken by exchange in gerarCanalMandibular and released by that run's LiberarFlag. A store from
// elsewhere would let two runs overlap on the same scene and brush engine.
std::atomic<bool> g_emAndamento{false};

/// A diagnostic file of the base folder's "3d/" (the old fixed data
/// folder), beside the performance lines' file.
QString arquivoDiagnostico(const char* nome) {
    // Only the folder of the performance file is used; its own name is replaced by `nome`.
    const QString perf = QString::fromStdString(caminhoArquivoPerf());
    return QFileInfo(perf).absolutePath() + QLatin1Char('/') + QLatin1String(nome);
}

/// Opens the diagnostic file for one write (truncating or appending) and
/// writes `linhas`, each followed by a line end; a failure drops them.
void escreverDiagnostico(const char* nome, const QStringList& linhas, bool truncar) {
    const QString caminho = arquivoDiagnostico(nome);
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | (truncar ? QIODevice::Truncate : QIODevice::Append))) return;
    // The lines are joined first and written in one call. An empty list with `truncar` just leaves
    // an empty file, which is how a run clears an old log.
    QByteArray b;
    for (const QString& l : linhas) b += l.toUtf8() + '\n';
    f.write(b);
}

QString ponteiro(const void* p) {
    return QStringLiteral("0x%1").arg(reinterpret_cast<quintptr>(p), 0, 16);
}

/// "<rotulo> ptr=... dims=AxBxC spacing=[x,y,z] range=[a,b]", or
/// "<rotulo> = NULL".
QString descreverImagem(const char* rotulo, vtkImageData* im) {
    if (!im) return QLatin1String(rotulo) + QStringLiteral(" = NULL");
    int d[3];
    im->GetDimensions(d);
    const double* e = im->GetSpacing();
    double faixa[2] = {0, 0};
    // The range is asked for only when there are scalars; otherwise the text shows [0,0].
    if (im->GetPointData() && im->GetPointData()->GetScalars()) im->GetScalarRange(faixa);
    // Each later arg fills the lowest marker still open, so the calls must keep the order of the
    // numbers in the text.
    return QStringLiteral("%1 ptr=%2 dims=%3x%4x%5 spacing=[%6,%7,%8] range=[%9,%10]")
        .arg(QLatin1String(rotulo), ponteiro(im))
        .arg(d[0])
        .arg(d[1])
        .arg(d[2])
        .arg(e[0])
        .arg(e[1])
        .arg(e[2])
        .arg(faixa[0])
        .arg(faixa[1]);
}

QString descreverPropriedade(const char* rotulo, vtkImageProperty* p) {
    if (!p) return QLatin1String(rotulo) + QStringLiteral(" = NULL");
    return QStringLiteral("%1 ptr=%2 window=%3 level=%4 opacity=%5 lookupTable=%6")
        .arg(QLatin1String(rotulo), ponteiro(p))
        .arg(p->GetColorWindow())
        .arg(p->GetColorLevel())
        .arg(p->GetOpacity())
        .arg(ponteiro(p->GetLookupTable()));
}

/// 5 where the model result is above 0.5, 0 elsewhere, on the result's grid.
vtkSmartPointer<vtkImageData> mascaraDoResultado(const ImagemItkFloat* r) {
    // The mask has the result's grid, so one flat index addresses the same voxel in both buffers.
    vtkSmartPointer<vtkImageData> m = novaImagemVtkNaGrade(r, VTK_UNSIGNED_CHAR);
    const size_t n = r->GetBufferedRegion().GetNumberOfPixels();
    const float* v = r->GetBufferPointer();
    auto* s = static_cast<unsigned char*>(m->GetScalarPointer());
    // The test is strict: 0.5 gives 0 and 0.51 gives 5. A NaN also gives 0, since its comparison
    // is false.
    for (size_t i = 0; i < n; ++i) s[i] = v[i] > 0.5f ? 5 : 0;
    return m;
}

// Uses the same strict 0.5 as mascaraDoResultado. If the two limits differed, a run could pass
// this test and still produce a mask without a canal voxel. It stops at the first hit.
bool haAcimaDeMeio(const ImagemItkFloat* r) {
    const auto tamanho = r->GetLargestPossibleRegion().GetSize();
    const size_t n = size_t(tamanho[0]) * tamanho[1] * tamanho[2];
    const float* v = r->GetBufferPointer();
    for (size_t i = 0; i < n; ++i)
        if (v[i] > 0.5f) return true;
    return false;
}

// Writes through the caller's own pointer from the worker thread. That holds because
// gerarCanalMandibular joins the worker before it returns, and the caller reads the flag only
// afterwards.
void marcarNadaEncontrado(TarefaCanal& t) {
    if (t.nadaEncontrado) *t.nadaEncontrado = true;
}

/// The canal colour of a call: the given one, or with a red below 0 the
/// study's remembered element colour (white without a study).
void resolverCor(CVolumeCTR* estudo, float& r, float& g, float& b) {
    // The red value alone decides: with a red of 0 or more, green and blue are kept as given;
    // below 0 all three are replaced.
    if (r >= 0) return;
    if (!estudo || !estudo->atorCanal) {
        r = g = b = 1.0f;
        return;
    }
    // The colour is packed as 0xRRGGBB. For example 0xFF4D4D gives 255, 77 and 77, so about 1.0,
    // 0.30 and 0.30. The masks drop any higher bits, so a negative integer does no harm.
    const std::int32_t c = estudo->atorCanal->cor;
    r = ((c >> 16) & 0xFF) / 255.0f;
    g = ((c >> 8) & 0xFF) / 255.0f;
    b = (c & 0xFF) / 255.0f;
}

/// Puts the new canal mesh into the scene: the element of type 14 in the
/// canal colour, opaque, drawn in 3D only. Returns its actor (null when no
/// element was added).
vtkActor* integrarMalha(CVolumeCTR* estudo, vtkPolyData* malha, const float cor[3]) {
    MedidorPerf medidor("Integracao inicial do canal mandibular");
    const QString nome = textoIdioma(QStringLiteral("Segmentação do Canal Mandibular "),
                                     QStringLiteral("Mandibular Canal Segmentation "));
    // The growth of the list is the only sign used here that adicionarCanalIA added something. The
    // new element is then taken to be the last one, so nothing may be added in between.
    const int antes = estudo->elementos ? estudo->elementos->elementos.size() : 0;
    estudo->adicionarCanalIA(malha, nome, 1, 0);
    if (!estudo->elementos || estudo->elementos->elementos.size() <= antes) return nullptr;
    const int i = estudo->elementos->elementos.size() - 1;
    CAtor* a = estudo->elementos->elemento(i);
    if (!a || !a->ator) return nullptr;
    // The controller recognises the canal by this type or by the Portuguese words in its name. The
    // English name does not hold those words, so without the type the element would not be found
    // in an English interface.
    a->tipo = 14;
    estudo->setCorElemento(i, QColor::fromRgbF(cor[0], cor[1], cor[2], 1.0));
    vtkProperty* p = a->ator->GetProperty();
    p->SetAmbient(0.15);
    p->SetDiffuse(0.85);
    p->SetSpecular(0.3);
    p->SetSpecularPower(30);
    p->SetAmbientColor(cor[0], cor[1], cor[2]);
    p->SetDiffuseColor(cor[0], cor[1], cor[2]);
    p->SetColor(cor[0], cor[1], cor[2]);
    p->SetOpacity(1.0);
    a->opacidade = 1.0;
    // With scalar colouring on, a mesh carrying scalars would be drawn in lookup-table colours and
    // the canal colour set above would not show.
    if (a->ator->GetMapper()) a->ator->GetMapper()->ScalarVisibilityOff();
    // On the slice views the canal is the overlay alone.
    if (estudo->cortes)
        for (CCorte2d* c : estudo->cortes->cortesLista)
            if (c && c->renderer) c->renderer->RemoveViewProp(a->ator);
    // The order matters: the last call shows the element, so it ends visible. The controller may
    // hide it again afterwards.
    estudo->ocultarElemento(i);
    estudo->mostrarElemento(i);
    return a->ator;
}

/// The overlay, the brush engine and (for a new mask) the mask file.
void integrarCortes(CVolumeCTR* estudo, vtkImageData* mascara, vtkActor* alvo, bool mascaraFornecida,
                    const float cor[3]) {
    // The caller has checked that `cortes` exists. `mascara` is null after a model run that found
    // nothing, and `alvo` is null when no mesh was added.
    CCortesMPR* cortes = estudo->cortes;
    QStringList linhas{QStringLiteral("==== Nova integracao do canal mandibular ===="), QStringLiteral("vctr = OK"),
                       QStringLiteral("vctr->cortes = OK"),
                       estudo->fatCTR ? QStringLiteral("vctr->fatCTR = OK") : QStringLiteral("vctr->fatCTR = NULL"),
                       descreverImagem("mask", mascara)};
    // The overlay image is built from the mask; if that yields nothing, the mask itself is shown.
    vtkSmartPointer<vtkImageData> overlay = construirImagemOverlay(mascara);
    if (!overlay) overlay = mascara;
    linhas << descreverImagem("overlayMask", overlay);
    for (CCorte2d* c : cortes->cortesLista)
        if (c && c->mapper) c->setImagem(overlay);
    // The cross-section renderer is never created here: its steps do nothing.
    linhas << descreverPropriedade("imgProps2 antes de ApplyOverlayPresentation", cortes->propriedade2);
    // The presentation is set on both properties together, so it is skipped unless both exist. The
    // description is logged before and after to show what changed.
    if (cortes->propriedade && cortes->propriedade2) {
        ApplyOverlayPresentation(cortes->propriedade, cortes->propriedade2, cor[0], cor[1], cor[2]);
        linhas << descreverPropriedade("imgProps2 apos ApplyOverlayPresentation", cortes->propriedade2);
    }
    escreverDiagnostico("pan_overlay_debug.txt", linhas, false);
    cortes->renderizarCortes();

    // The brush engine is one shared instance, so a new canal must replace its callback, mask and
    // target actor together. Leaving one out would let strokes act on the previous canal.
    CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
    motor.SetMaskModifiedCallback(atualizarOverlayCanal(estudo, cor[0], cor[1], cor[2]));
    motor.Initialize(estudo, mascara);
    motor.SetTargetActor(alvo);

    // A given mask is not written back. For a saved canal it was just read from this very file by
    // the controller.
    if (!mascaraFornecida) {
        // The case folder comes first, then the study folder.
        // ControladorCanalMandibular::atualizarCaminhos makes the same choice with the same file
        // name; change both together or the saved canal will not be found again.
        const QString pasta = !estudo->pastaCaso.isEmpty() ? estudo->pastaCaso : estudo->pastaEstudo;
        const QString caminho = QDir(pasta).filePath(QStringLiteral("canal_mandibular.nii"));
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        // Where the study lies in the patient, so that other programs put
        // the canal on the CT.
        const EixosPaciente referencial = ozra::volume::referencialAtual(*estudo);
        const std::string arquivo = QFile::encodeName(caminho).toStdString();
        // The patient matrix is passed only when it is known, and the controller's loader decides
        // by the same flag. A null mask is skipped without a log line; a failed write is only
        // logged and the canal stays in the scene.
        if (mascara && !(referencial.conhecido ? NIfTIUtils::SaveNIfTI(arquivo, mascara, -1, &referencial.paraLps[0][0])
                                               : NIfTIUtils::SaveNIfTI(arquivo, mascara, -1)))
            gravarLog(QStringLiteral("Canal Mandibular: nao foi possivel gravar %1").arg(caminho));
    }
}

}  // namespace

namespace {

/// The run's own reasons, raised on the worker in Portuguese (the worker
/// reads no language setting), in the interface's language; any other
/// reason (the runtime's, the system's) as it came.
QString motivoNaTela(const QString& motivo) {
    // The first text of each pair is compared as a whole with the reason. Rewording a message
    // where it is thrown, without changing it here, makes it appear untranslated.
    static const struct {
        const char* portugues;
        const char* ingles;
    } conhecidos[] = {
        {"Volume de entrada inexistente para gerar o canal.", "There is no volume to trace the canal in."},
        {"Modelo de segmentacao indisponivel.", "The segmentation model is not available."},
        {"Tipo escalar nao suportado", "The volume's voxel type is not supported."},
        {"erro desconhecido", "unknown error"},
    };
    for (const auto& c : conhecidos)
        if (motivo == QLatin1String(c.portugues))
            return textoIdioma(QString::fromUtf8(c.portugues), QString::fromUtf8(c.ingles));
    return motivo;
}

}  // namespace

// Worker body. It lets no exception out: the outcome is left in `t` as an error text, as the
// nothing-found flag, or as a mask with its mesh. A cancel leaves none of these, and the caller
// recognises it by the engine's own flag.
void executarTarefaCanal(TarefaCanal& t) {
    // Sets `concluido` on every way out, early returns included. It stands outside the try block,
    // so the flag is raised only after a catch has stored its text. Without it the UI thread would
    // keep waiting.
    struct Concluir {
        TarefaCanal& t;
        ~Concluir() { t.concluido.exchange(true); }
    } concluir{t};
    try {
        if (!t.mascaraFornecida) {
            if (!t.volume) throw std::runtime_error("Volume de entrada inexistente para gerar o canal.");
            if (!t.imagemTrabalho) t.imagemTrabalho = ImagemItkFloat::New();
            copiarVolumeParaItk(t.volume, t.imagemTrabalho, "Volume de entrada inexistente para gerar o canal.");
            if (!t.motor) throw std::runtime_error("Modelo de segmentacao indisponivel.");
            t.resultado = inferirCanal(*t.motor, t.imagemTrabalho);
            // A missing result or a cancel is not "nothing found", so the flag stays false and the
            // user is not told that the volume has no canal.
            if (!t.resultado || t.motor->cancelar.load()) return;
            if (!haAcimaDeMeio(t.resultado)) {
                marcarNadaEncontrado(t);
                return;
            }
        } else {
            // The caller's mask is used as it is; no threshold is applied, and any value above 0
            // counts as canal.
            t.mascara = t.mascaraEntrada;
            double maximo = 0;
            // The negated comparison also treats a NaN maximum as empty.
            if (!maiorValorMascara(t.mascara, maximo) || !(maximo > 0)) {
                marcarNadaEncontrado(t);
                return;
            }
        }
        // The label belongs to the UI thread, so the change is queued and takes effect when that
        // thread processes events while waiting.
        if (t.progresso && t.progresso->receptor())
            QMetaObject::invokeMethod(t.progresso->receptor(), "setLabelText", Qt::QueuedConnection,
                                      Q_ARG(QString, textoIdioma(QStringLiteral("Gerando malha 3D..."),
                                                                 QStringLiteral("Generating 3D mesh..."))));
        if (!t.mascaraFornecida) t.mascara = mascaraDoResultado(t.resultado);
        double maximo = 0;
        if (maiorValorMascara(t.mascara, maximo) && maximo > 0) {
            // The cleanup serves the surface only. `t.mascara` stays uncleaned and is what the
            // overlay, the brush engine and the file receive.
            vtkSmartPointer<vtkImageData> limpa = CleanMaskImage(t.mascara, MaskCleanupOptions{});
            if (!limpa) limpa = t.mascara;
            t.malha = BuildMaskSurface(limpa, MaskSurfaceOptions{});
            // Cleaning can remove a small canal completely. The surface is then built from the
            // uncleaned mask, so that the canal still gets a mesh.
            if (!t.malha || t.malha->GetNumberOfPoints() == 0)
                t.malha = BuildMaskSurface(t.mascara, MaskSurfaceOptions{});
        } else {
            marcarNadaEncontrado(t);
        }
    } catch (const std::exception& e) {
        // The exception must end here, because one leaving a thread's function terminates the
        // program. An empty text is replaced, since the caller reads an empty `erro` as success.
        t.erro = e.what();
        if (t.erro.empty()) t.erro = "erro desconhecido";
    } catch (...) {
        t.erro = "erro desconhecido";
    }
}

// Takes its own share of the task and drops it before returning, so the worker keeps no images or
// mesh alive once it has ended.
void iniciarTarefaCanal(std::shared_ptr<TarefaCanal> tarefa) {
    if (tarefa) executarTarefaCanal(*tarefa);
    tarefa.reset();
}

vtkPolyData* gerarCanalMandibular(vtkImageData* volume, CVolumeCTR* controlador, float vermelho, float verde,
                                  float azul, float /*opacidade: the caller applies its own*/, vtkImageData* mascara,
                                  bool pularConfirmacao, bool* nadaEncontrado) {
    // Set before any early return, so a declined or refused call also leaves a defined value.
    if (nadaEncontrado) *nadaEncontrado = false;
    if (!mascara && !pularConfirmacao) {
        CInteracaoUsuario::Mensagem m;
        m.icone = CInteracaoUsuario::Icone::Pergunta;
        m.titulo =
            textoIdioma(QStringLiteral("Canal Mandibular Automatizado"), QStringLiteral("Automated Mandibular Canal"));
        m.texto = textoIdioma(
            QStringLiteral("Deseja iniciar a segmentação automática do canal mandibular?\n\nDica: O resultado é "
                           "melhorado quando o corte está focado na mandíbula completa.\n\nEste processo pode levar "
                           "alguns segundos dependendo do hardware."),
            QStringLiteral("Do you want to start the automatic mandibular canal segmentation?\n\nTip: The result is "
                           "improved when the slice is focused on the complete mandible.\n\nThis process may take a "
                           "few seconds depending on the hardware."));
        m.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao;
        m.padrao = CInteracaoUsuario::Nenhum;
        // Any answer but Sim, including closing the box, ends the call before the flag is taken or
        // a log is cleared.
        if (mostrarMensagem(m) != CInteracaoUsuario::Sim) return nullptr;
    }
    float cor[3] = {vermelho, verde, azul};
    resolverCor(controlador, cor[0], cor[1], cor[2]);

    // Claimed only after the question, whose box lets other events run: a generation started
    // meanwhile makes this call return null here. LiberarFlag is declared below the test so that a
    // refused call does not clear the flag of the running one.
    if (g_emAndamento.exchange(true)) return nullptr;
    struct LiberarFlag {
        ~LiberarFlag() { g_emAndamento.store(false); }
    } liberarFlag;

    // Both logs restart with each accepted run, whereas pan_overlay_debug.txt is appended to and
    // keeps earlier runs.
    escreverDiagnostico("tooth_segmentation.log", {}, true);
    escreverDiagnostico("pan_perf_debug.txt",
                        {QStringLiteral("==== Novo teste de performance do canal mandibular ====")}, true);

    // Declared in this order so that the engine goes before its cache
    // folder, and the dialog after the worker is joined.
    std::unique_ptr<PastaCacheModelos> pasta;
    std::unique_ptr<CanalSegmentatorEngine> motor;
    std::unique_ptr<IProgressoCanal> progresso;
    std::thread trabalhador;
    // Declared last and so destroyed first: on an exception the worker is dealt with while the
    // engine and the dialog it points to still exist.
    EncerramentoExecucao encerrar{trabalhador, progresso};

    vtkSmartPointer<vtkPolyData> resultado;
    try {
        if (!mascara) {
            // A given mask needs no model, so `pasta` and `motor` stay null. Below, a null `motor`
            // marks that path.
            pasta = std::make_unique<PastaCacheModelos>(extrairPacoteModelos());
            motor = std::make_unique<CanalSegmentatorEngine>(caminhoModelo(pasta->caminho(), kModeloCanalMandibular));
        }
        const QString rotulo = mascara ? textoIdioma(QStringLiteral("Processando segmentação carregada..."),
                                                     QStringLiteral("Processing loaded segmentation..."))
                                       : textoIdioma(QStringLiteral("Iniciando Segmentação do Canal Mandibular..."),
                                                     QStringLiteral("Starting Mandibular Canal Segmentation..."));
        progresso = fabricaProgressoCanal()(rotulo, textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")));
        if (!progresso) throw std::runtime_error("sem dialogo de progresso");
        if (motor) {
            QObject* receptor = progresso->receptor();
            // Set before the worker starts, so the engine's callback is not changed while
            // inference may be using it.
            motor->callbackProgresso = progressoDoTrabalhador(receptor, motor->cancelar);
        }

        // The task is shared with the worker, but `motor`, `progresso` and `nadaEncontrado` are
        // plain pointers in it. They stay valid only because this function does not leave before
        // the worker has ended.
        auto tarefa = std::make_shared<TarefaCanal>();
        tarefa->mascaraFornecida = mascara != nullptr;
        tarefa->mascaraEntrada = mascara;
        tarefa->nadaEncontrado = nadaEncontrado;
        tarefa->volume = volume;
        tarefa->imagemTrabalho = ImagemItkFloat::New();
        tarefa->motor = motor.get();
        tarefa->progresso = progresso.get();
        // The lambda moves its copy on, so the thread's closure does not hold a second share until
        // it is destroyed.
        trabalhador = inicioTrabalhadorCanal()([copia = tarefa]() mutable { iniciarTarefaCanal(std::move(copia)); });
        // The installed start function may hand back a thread that never started. Waiting for it
        // would not end, so it becomes the error a failed thread start raises.
        if (!trabalhador.joinable())
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));

        // Without an engine there is no cancel flag to pass.
        esperarTrabalhador(*progresso, tarefa->concluido, motor ? &motor->cancelar : nullptr);
        // `concluido` is raised just before the worker ends; the join makes sure that it has left
        // the task before its fields are read here.
        trabalhador.join();

        // The error is looked at before the cancel, so a failure is reported even when the user
        // had also cancelled.
        if (!tarefa->erro.empty()) throw std::runtime_error(tarefa->erro);
        if (motor && motor->cancelar.load()) return nullptr;

        if (controlador) {
            vtkActor* alvo = nullptr;
            if (tarefa->malha && tarefa->malha->GetNumberOfPoints() > 0) {
                alvo = integrarMalha(controlador, tarefa->malha, cor);
                controlador->renderizar3d();
            }
            // Runs without a mesh too, with a null `alvo`. It follows integrarMalha because the
            // brush engine needs the new actor as its target.
            if (controlador->cortes) integrarCortes(controlador, tarefa->mascara, alvo, tarefa->mascaraFornecida, cor);
        }
        resultado = tarefa->malha;
    } catch (const std::exception& e) {
        gravarLog(QStringLiteral("ERRO CATCH (Canal Mandibular): %1\n").arg(QString::fromUtf8(e.what())));
        CInteracaoUsuario::Mensagem m;
        m.icone = CInteracaoUsuario::Icone::Critico;
        m.titulo = textoIdioma(QStringLiteral("Canal Mandibular"), QStringLiteral("Mandibular Canal"));
        m.texto = textoIdioma(QStringLiteral("Nao foi possivel executar a segmentacao automatica."),
                              QStringLiteral("Unable to run the automatic segmentation."));
        // The reason goes with it: the user cannot act on a bare refusal
        // (a missing model wants a package, a volume of another kind another
        // study), and the log is not where a user looks.
        const QString motivo = motivoNaTela(QString::fromUtf8(e.what()).trimmed());
        if (!motivo.isEmpty()) m.texto += QStringLiteral("\n\n") + motivo;
        mostrarMensagem(m);
        return nullptr;
    }
    if (!resultado) return nullptr;
    // Adds the reference that the caller receives. Without it the mesh would be freed together
    // with `resultado` on return. The controller takes it over with vtkSmartPointer::Take.
    resultado->Register(nullptr);
    return resultado.Get();
}

void instalarCanalMandibular() {
    instalarGerarCanalMandibular(&gerarCanalMandibular);
}

// A momentary answer, good for enabling controls. What actually refuses a second run is the
// exchange in gerarCanalMandibular.
bool geracaoCanalEmAndamento() {
    return g_emAndamento.load();
}
