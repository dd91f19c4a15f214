// The mandibular-canal generation through the exported entry, in the shown
// window over the phantom study: the canal model of a package in the data
// folder ("identity plus threshold") on a tube phantom gives the mask of
// the NumPy reference voxel by voxel, the canal element in 3D only, the
// overlay on the slice views, the brush engine's mask and target, and
// "canal_mandibular.nii" as nibabel reads it. Then the edge cases in one
// table. The 3D pane and the axial pane are saved under the build folder's
// screenshots/canal-mandibular/.

#include "ApoioCanal.h"

#include "app/Lados.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/segmentacao/TarefaCanal.h"
#include "segmentation/GerarCanalMandibular.h"
#include "segmentation/nucleo/MedidorPerf.h"
#include "stores/CAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/volume3d/CListaElementos.h"

#include <QVTKOpenGLNativeWidget.h>
#include <QProcess>

#include <vtkActor.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkMapper.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>

#include <atomic>
#include <chrono>
#include <set>
#include <system_error>
#include <thread>

using namespace ozra::teste;

namespace {

// Calls the entry and adopts the raw mesh it returns. Take keeps the reference the caller already
// owns and adds none, so the mesh is freed with the last smart pointer; a plain assignment would
// leak it. A null result stays a null pointer, which the tests read as "no mesh".
vtkSmartPointer<vtkPolyData> gerar(vtkImageData* volume, CVolumeCTR* estudo, float r, float g, float b, float opacidade,
                                   vtkImageData* mascara, bool pular, bool* nada) {
    return vtkSmartPointer<vtkPolyData>::Take(
        GerarCanalMandibular(volume, estudo, r, g, b, opacidade, mascara, pular, nada));
}

// A study whose element list does not exist yet counts as 0, so a count before and one after a run
// can be compared in either state.
int totalElementos(CVolumeCTR& e) {
    return e.elementos ? e.elementos->elementos.size() : 0;
}

// Null stands for a missing view, a missing second mapper and a mapper without an image alike. The
// pointer is borrowed from the mapper, so it is good only while the mapper keeps that input.
vtkImageData* overlayDe(CCorte2d* c) {
    return c && c->mapper2 ? vtkImageData::SafeDownCast(c->mapper2->GetInput()) : nullptr;
}

// IsItemPresent gives a position counted from 1, and 0 when the prop is absent, so it converts
// straight to the answer.
bool noRenderer(vtkRenderer* r, vtkProp* p) {
    return r && r->GetViewProps()->IsItemPresent(p);
}

QString lerTexto(const QString& caminho) {
    return QString::fromUtf8(lerArquivo(caminho));
}

/// A diagnostic file of the run: beside the performance lines' file.
QString diagnostico(const char* nome) {
    return QFileInfo(QString::fromStdString(caminhoArquivoPerf())).absolutePath() + QLatin1Char('/') +
           QLatin1String(nome);
}

}  // namespace

// One whole run per language, followed outward from the returned mesh: messages, progress dialog,
// scene element, brush engine, slice overlays, diagnostics and the file on disk. The language
// changes only the texts; the voxels are held to the same reference both times.
TEST(CanalMandibular, TheModelOnATubeGivesTheReferenceMaskTheElementTheOverlayTheEngineAndTheFile) {
    for (const char* idioma : {"pt-BR", "en-US"}) {
        SCOPED_TRACE(idioma);
        // Built inside the loop, so each language starts with no messages and no dialogs recorded,
        // and the first window is gone before the second opens.
        AmbienteCanal a("canal_limiar.onnx", idioma);
        CVolumeCTR& e = a.estudo();
        // The qualified name is needed: the variable being declared already hides the function of
        // the same name inside its own initializer.
        const Tubo tubo = ozra::teste::tubo();
        ASSERT_TRUE(tubo.volume);
        const int antes = totalElementos(e);
        // The answer has to be waiting before the call, because the run asks its question from
        // inside gerar when pular is false.
        a.t.r.roteiro.responder(CInteracaoUsuario::Sim);
        // Starts at the opposite of the expected value, so the check below passes only if the run
        // wrote to it.
        bool nada = true;
        // The panel's colour: green; the opacity asked (0.3) is not the element's.
        vtkSmartPointer<vtkPolyData> malha = gerar(tubo.volume, &e, 0, 1, 0, 0.3f, nullptr, false, &nada);
        ASSERT_TRUE(malha);
        EXPECT_GT(malha->GetNumberOfPoints(), 0);
        EXPECT_FALSE(nada);

        // The question came first, without a default button; nothing else was shown.
        ASSERT_EQ(a.mensagens().size(), 1);
        EXPECT_EQ(a.mensagens()[0].icone, CInteracaoUsuario::Icone::Pergunta);
        EXPECT_EQ(a.mensagens()[0].botoes, CInteracaoUsuario::Sim | CInteracaoUsuario::Nao);
        EXPECT_EQ(a.mensagens()[0].padrao, CInteracaoUsuario::Nenhum);
        const bool pt = QLatin1String(idioma) == QLatin1String("pt-BR");
        EXPECT_EQ(a.mensagens()[0].titulo, pt ? "Canal Mandibular Automatizado" : "Automated Mandibular Canal");

        // The dialog: its label, the worker's progress and the mesh label.
        ASSERT_EQ(a.progresso.criados.size(), 1u);
        EXPECT_EQ(a.progresso.criados[0].rotulo, pt ? QStringLiteral("Iniciando Segmentação do Canal Mandibular...")
                                                    : QStringLiteral("Starting Mandibular Canal Segmentation..."));
        EXPECT_EQ(a.progresso.criados[0].botao, pt ? "Cancelar" : "Cancel");
        // A few turns of the event loop before the dialog is read, so that closing and label
        // changes still queued by the run have been delivered.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        ProgressoFalso* d = a.progresso.criados[0].dialogo;
        EXPECT_TRUE(d->fechado);
        EXPECT_FALSE(d->valores.empty());
        EXPECT_TRUE(d->rotulos.contains(pt ? "Gerando malha 3D..." : "Generating 3D mesh..."))
            << d->rotulos.join('|').toStdString();

        // The element: type 14, named with the trailing blank, green, opaque, in 3D only.
        ASSERT_EQ(totalElementos(e), antes + 1);
        CAtor* canal = e.elementos->elementos.last();
        ASSERT_TRUE(canal && canal->ator);
        EXPECT_EQ(canal->tipo, 14);
        EXPECT_EQ(canal->nome, pt ? QStringLiteral("Segmentação do Canal Mandibular ")
                                  : QStringLiteral("Mandibular Canal Segmentation "));
        EXPECT_EQ(canal->status, 0);
        double cor[3];
        canal->ator->GetProperty()->GetColor(cor);
        EXPECT_DOUBLE_EQ(cor[0], 0);
        EXPECT_DOUBLE_EQ(cor[1], 1);
        EXPECT_DOUBLE_EQ(cor[2], 0);
        EXPECT_DOUBLE_EQ(canal->ator->GetProperty()->GetOpacity(), 1.0);
        EXPECT_DOUBLE_EQ(canal->opacidade, 1.0);
        // With scalar visibility on, the mapper could colour the mesh from its scalars and the
        // green of the property would not show.
        EXPECT_FALSE(canal->ator->GetMapper()->GetScalarVisibility());
        EXPECT_TRUE(noRenderer(e.volume3d->renderizador, canal->ator));
        // The list may hold empty places, which are skipped; every view that exists must be
        // without the actor.
        for (CCorte2d* c : e.cortes->cortesLista)
            if (c) {
                EXPECT_FALSE(noRenderer(c->renderer, canal->ator)) << c->idVista;
            }

        // The brush engine holds the mask of the reference, 5 for 1, and the element's actor.
        CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
        // The engine is one instance for the whole process, so its target is compared with this
        // run's actor and not merely tested for being set.
        EXPECT_EQ(motor.GetTargetActor(), canal->ator);
        vtkSmartPointer<vtkImageData> mascara = motor.GetMaskSnapshot();
        ASSERT_TRUE(mascara);
        int dims[3];
        mascara->GetDimensions(dims);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(dims[k], tubo.tamanhoReamostrado[k]);
        // Asserted before the loop, which walks both buffers with one index and would run past the
        // shorter one. The first factor is widened to size_t so that the product is not computed
        // in int.
        ASSERT_EQ(tubo.mascara.size(), size_t(dims[0]) * dims[1] * dims[2]);
        const auto* v = static_cast<const unsigned char*>(mascara->GetScalarPointer());
        size_t diferentes = 0, canalVoxels = 0;
        for (size_t i = 0; i < tubo.mascara.size(); ++i) {
            // Each comparison adds 0 or 1. A reference voxel of 1 must be 5 in the engine, and any
            // other must be 0; so a 1 left as 1 counts as a difference, as does a 5 outside the
            // canal.
            diferentes += v[i] != (tubo.mascara[i] == 1 ? 5 : 0);
            canalVoxels += tubo.mascara[i] == 1;
        }
        EXPECT_EQ(diferentes, 0u);
        // Two empty masks would also agree voxel by voxel, so the reference has to hold a canal of
        // real size for the zero above to mean anything.
        EXPECT_GT(canalVoxels, 1000u);
        for (int k = 0; k < 3; ++k) {
            // The engine's mask lies on the resampled grid, with the same 0.45 step on the three
            // axes, and starts at the tube's own origin.
            EXPECT_NEAR(mascara->GetSpacing()[k], 0.45, 1e-9);
            EXPECT_NEAR(mascara->GetOrigin()[k], tubo.origem[k], 1e-9);
        }

        // The slice views carry the overlay in the canal colour.
        for (CCorte2d* c : {e.cortes->axial, e.cortes->sagital, e.cortes->coronal}) {
            // The upper end of the scalar range is the canal's value, so an overlay that is
            // attached but empty, or that still holds 1 for the canal, fails here.
            vtkImageData* o = overlayDe(c);
            ASSERT_TRUE(o);
            EXPECT_DOUBLE_EQ(o->GetScalarRange()[1], 5);
        }
        // The overlay's opacity is its own: the 0.3 passed to the run reaches neither it nor the
        // element.
        EXPECT_DOUBLE_EQ(e.cortes->propriedade2->GetOpacity(), 0.75);

        // The diagnostics of the run.
        EXPECT_TRUE(QFileInfo::exists(diagnostico("tooth_segmentation.log")));
        // The log exists but has no bytes after a successful run.
        EXPECT_EQ(QFileInfo(diagnostico("tooth_segmentation.log")).size(), 0);
        EXPECT_TRUE(lerTexto(diagnostico("pan_perf_debug.txt"))
                        .startsWith("==== Novo teste de performance do canal mandibular ====\n"));
        EXPECT_TRUE(lerTexto(diagnostico("pan_perf_debug.txt")).contains("Integracao inicial do canal mandibular"));
        const QString overlay = lerTexto(diagnostico("pan_overlay_debug.txt"));
        for (const char* l : {"==== Nova integracao do canal mandibular ====", "vctr = OK", "vctr->cortes = OK",
                              "vctr->fatCTR = NULL", "overlayMask ptr=", "imgProps2 apos ApplyOverlayPresentation"})
            EXPECT_TRUE(overlay.contains(QLatin1String(l))) << l;

        // The mask file, as nibabel reads it: uint8 of {0, 5}, 0.45 mm, the
        // crop's origin in RAS (x and y negated from ITK's LPS).
        ASSERT_TRUE(QFileInfo::exists(a.arquivoMascara()));
        // An independent reader checks the header and the voxels together, so a mistake shared by
        // the program's own writer and reader could not hide. The script prints one JSON object; a
        // missing module ends it with an exit code other than 0 and the reason on its error
        // stream.
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import json, sys, numpy, nibabel\n"
                                     "i = nibabel.load(sys.argv[1])\n"
                                     "d = numpy.asarray(i.dataobj)\n"
                                     "print(json.dumps({'dtype': str(i.get_data_dtype()),"
                                     " 'valores': sorted(int(x) for x in numpy.unique(d)),"
                                     " 'zooms': [float(z) for z in i.header.get_zooms()],"
                                     " 'origem': [float(x) for x in i.affine[:3, 3]],"
                                     " 'canal': int((d == 5).sum())}))\n"),
                      a.arquivoMascara()});
        // False both when the process cannot start and when a minute passes, so the exit code is
        // read only from a process that has ended.
        ASSERT_TRUE(python.waitForFinished(60000));
        ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        const QJsonObject r = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
        EXPECT_EQ(r["dtype"].toString(), "uint8");
        // The extra parentheses keep the comma between the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(r["valores"].toArray(), (QJsonArray{0, 5}));
        EXPECT_EQ(r["canal"].toInt(), static_cast<int>(canalVoxels));
        for (int k = 0; k < 3; ++k) {
            // The tolerances are wider than for the engine's mask because NIfTI headers keep these
            // values in single precision. For the origin, an ITK position of (10, 20, 30) has to
            // read as (-10, -20, 30): the factor is -1 for k 0 and 1, and 1 for k 2.
            EXPECT_NEAR(r["zooms"].toArray()[k].toDouble(), 0.45, 1e-6);
            EXPECT_NEAR(r["origem"].toArray()[k].toDouble(), (k < 2 ? -1 : 1) * tubo.origem[k], 1e-4);
        }

        // The file names carry no language, so one pass alone writes the pictures. They are for
        // looking at: a missing pane or a failed save does not fail the test.
        if (pt) {
            const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/canal-mandibular");
            QDir().mkpath(pasta);
            e.renderizar3d();
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            for (const auto& [lado, nome] :
                 {std::pair{kLado3d, "canal-3d.png"}, std::pair{kLadoAxial, "canal-axial.png"}})
                if (CFormBuilder* b = a.t.j.builderDoLado(lado))
                    if (b->janelaVTK()) b->janelaVTK()->grabFramebuffer().save(pasta + "/" + nome);
        }
        // Had the running mark stayed set, the next language's call would be taken for a second
        // one and return null at once.
        EXPECT_FALSE(geracaoCanalEmAndamento());
    }
}

// The edge cases of a generation, each on a fresh window.
TEST(CanalMandibular, EdgeCases) {
    // One row of the table. The case receives a window made with its own model, so the steps hold
    // only what differs from an ordinary run.
    struct Caso {
        const char* nome;
        const char* modelo;  // the package's model; empty: no package
        std::function<void(AmbienteCanal&)> caso;
    };
    // Built once and captured by reference in the cases, so a case must not write to its volume;
    // the one that needs other voxels copies it first.
    const Tubo tubo = ozra::teste::tubo();
    ASSERT_TRUE(tubo.volume);
    const Caso casos[] = {
        {"a declined question: no unpack, no dialog", "canal_limiar.onnx",
         [&](AmbienteCanal& a) {
             a.t.r.roteiro.responder(CInteracaoUsuario::Nao);
             const int antes = totalElementos(a.estudo());
             bool nada = true;
             EXPECT_FALSE(gerar(tubo.volume, &a.estudo(), 0, 1, 0, 1, nullptr, false, &nada));
             // A null mesh alone does not say why. Declined, cancelled and failed runs leave this
             // false, and true is kept for a run that finished and found no canal.
             EXPECT_FALSE(nada);
             EXPECT_TRUE(a.progresso.criados.empty());
             EXPECT_EQ(a.mensagens().size(), 1);
             EXPECT_EQ(totalElementos(a.estudo()), antes);
             EXPECT_FALSE(QFileInfo::exists(a.arquivoMascara()));
         }},
        {"a second call while one runs returns null at once, without a message", "canal_limiar.onnx",
         [&](AmbienteCanal& a) {
             int segundas = 0;
             bool segundaNula = true;
             // The worker waits for the first look at the dialog: on a
             // loaded machine it could otherwise end before the wait loop
             // asks once, and no second call would be made while it runs.
             std::atomic<bool> consultado{false};
             // The replacement starter takes effect for the next generation, so it is set before
             // the call. Its thread refers to a flag on this stack frame and must have ended
             // before the case returns. The function is moved into the thread's closure because
             // the parameter is gone once the starter returns.
             definirInicioTrabalhadorCanal([&consultado](std::function<void()> f) {
                 return std::thread([&consultado, f = std::move(f)] {
                     while (!consultado.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                     f();
                 });
             });
             // Runs on the caller's thread from inside the first call's wait. That call is still
             // on the stack, so the second one is made while it runs even if the worker has
             // finished by then.
             a.progresso.aoConsultar = [&] {
                 // Raised before anything else, on every look: without it the worker would sleep
                 // forever and the first call would never end.
                 consultado = true;
                 // The first look sees 0 and goes on to make the second call; later looks see 1 or
                 // more and stop here. The count is raised before the nested call, so even a
                 // second run that wrongly opened a dialog could not recurse without end.
                 if (segundas++ > 0) return;
                 bool nada2 = true;
                 vtkSmartPointer<vtkPolyData> m = gerar(tubo.volume, &a.estudo(), 0, 1, 0, 1, nullptr, true, &nada2);
                 // Null is not enough: the flag, set to true before the call, must also have been
                 // cleared, so a busy return is not mistaken for "nothing found".
                 segundaNula = !m && !nada2;
             };
             bool nada = true;
             EXPECT_TRUE(gerar(tubo.volume, &a.estudo(), 0, 1, 0, 1, nullptr, true, &nada));
             // The result variable starts as true, so without this count the next check would pass
             // even if no second call had been made.
             EXPECT_GT(segundas, 0);
             EXPECT_TRUE(segundaNula);
             EXPECT_EQ(a.progresso.criados.size(), 1u);
             EXPECT_TRUE(a.mensagens().isEmpty());
         }},
        {"red -1 takes the remembered colour: red on open, blue after a change", "canal_limiar.onnx",
         [&](AmbienteCanal& a) {
             CVolumeCTR& e = a.estudo();
             double cor[3];
             // The last argument is null here, which the entry has to accept from a caller that
             // does not want to know whether anything was found.
             ASSERT_TRUE(gerar(tubo.volume, &e, -1, 0, 0, 1, nullptr, true, nullptr));
             e.elementos->elementos.last()->ator->GetProperty()->GetColor(cor);
             EXPECT_EQ(QColor::fromRgbF(cor[0], cor[1], cor[2]), QColor(255, 0, 0));
             // Changing the colour of the newest element is what alters the remembered one; the
             // next run is given no colour of its own.
             e.setCorElemento(e.elementos->elementos.size() - 1, QColor(0, 0, 255));
             // Green and blue are 0.5 this time. If either were used despite the red of -1, the
             // result would not be the pure blue expected below.
             ASSERT_TRUE(gerar(tubo.volume, &e, -1, 0.5f, 0.5f, 1, nullptr, true, nullptr));
             e.elementos->elementos.last()->ator->GetProperty()->GetColor(cor);
             EXPECT_EQ(QColor::fromRgbF(cor[0], cor[1], cor[2]), QColor(0, 0, 255));
         }},
        {"a given 0/5 mask: no model, its mesh, overlay and engine, no file", "",
         [&](AmbienteCanal& a) {
             CVolumeCTR& e = a.estudo();
             // The mask is given ready made, which is why the volume in the call can be null.
             vtkSmartPointer<vtkImageData> m = barra();
             bool nada = true;
             // No package at all: a model would have failed.
             vtkSmartPointer<vtkPolyData> malha = gerar(nullptr, &e, 0, 1, 0, 1, m, false, &nada);
             ASSERT_TRUE(malha);
             EXPECT_GT(malha->GetNumberOfPoints(), 0);
             EXPECT_FALSE(nada);
             EXPECT_TRUE(a.mensagens().isEmpty());  // neither question nor box
             ASSERT_EQ(a.progresso.criados.size(), 1u);
             EXPECT_EQ(a.progresso.criados[0].rotulo, QStringLiteral("Processando segmentação carregada..."));
             EXPECT_EQ(e.elementos->elementos.last()->tipo, 14);
             EXPECT_TRUE(overlayDe(e.cortes->axial));
             vtkSmartPointer<vtkImageData> s = CDynamicSegEngine::Instance().GetMaskSnapshot();
             ASSERT_TRUE(s);
             EXPECT_DOUBLE_EQ(s->GetOrigin()[0], 10);
             EXPECT_EQ(CDynamicSegEngine::Instance().GetTargetActor(), e.elementos->elementos.last()->ator);
             EXPECT_FALSE(QFileInfo::exists(a.arquivoMascara()));
         }},
        {"a given mask of zeros: null, nothing found, no element", "",
         [&](AmbienteCanal& a) {
             const int antes = totalElementos(a.estudo());
             // Starts at false, the reverse of most cases, because here the run has to set it to
             // true.
             bool nada = false;
             // The temporary mask lives until the end of the whole expression, which is after the
             // call has returned.
             EXPECT_FALSE(gerar(nullptr, &a.estudo(), 0, 1, 0, 1, barra(0), true, &nada));
             EXPECT_TRUE(nada);
             EXPECT_EQ(totalElementos(a.estudo()), antes);
             EXPECT_TRUE(a.mensagens().isEmpty());
             // The previous case left a target in the shared engine, so null needs two things:
             // that target gone, and none set by this run.
             EXPECT_FALSE(CDynamicSegEngine::Instance().GetTargetActor());
         }},
        {"a cancel during inference: null, no element, overlay unchanged, no file", "canal_limiar.onnx",
         [&](AmbienteCanal& a) {
             CVolumeCTR& e = a.estudo();
             // Kept in a variable so that the check after the cancel can compare pointers: the
             // views must still show this very image, not an equal copy.
             vtkSmartPointer<vtkImageData> anterior = barra();
             for (CCorte2d* c : e.cortes->cortesLista)
                 if (c && c->mapper) c->setImagem(anterior);
             const int antes = totalElementos(e);
             // Set before the call, since gerar returns only when the run is over.
             a.progresso.cancelarEm = 0;
             bool nada = true;
             EXPECT_FALSE(gerar(tubo.volume, &e, 0, 1, 0, 1, nullptr, true, &nada));
             EXPECT_FALSE(nada);
             EXPECT_EQ(totalElementos(e), antes);
             EXPECT_EQ(overlayDe(e.cortes->axial), anterior.Get());
             EXPECT_FALSE(QFileInfo::exists(a.arquivoMascara()));
             EXPECT_TRUE(a.mensagens().isEmpty());
             ASSERT_EQ(a.progresso.criados.size(), 1u);
             EXPECT_TRUE(a.progresso.criados[0].dialogo->fechado);
         }},
        {"nothing above 0.5: nothing found, no element, empty overlay, no file", "canal_limiar.onnx",
         [&](AmbienteCanal& a) {
             CVolumeCTR& e = a.estudo();
             // Overlays are put in first, so finding none afterwards shows that the run removed
             // them and not that they were never there.
             for (CCorte2d* c : e.cortes->cortesLista)
                 if (c && c->mapper) c->setImagem(barra());
             auto plano = vtkSmartPointer<vtkImageData>::New();
             // A deep copy, because zeroing the tube itself would spoil the cases that share it.
             plano->DeepCopy(tubo.volume);
             // The byte count relies on the tube having one short per point. Geometry and scalar
             // type stay those of a volume the model accepts, so the run goes through to the end
             // and finds nothing above the threshold.
             std::memset(plano->GetScalarPointer(), 0, plano->GetNumberOfPoints() * sizeof(short));
             const int antes = totalElementos(e);
             bool nada = false;
             EXPECT_FALSE(gerar(plano, &e, 0, 1, 0, 1, nullptr, true, &nada));
             EXPECT_TRUE(nada);
             EXPECT_EQ(totalElementos(e), antes);
             for (CCorte2d* c : {e.cortes->axial, e.cortes->sagital, e.cortes->coronal}) EXPECT_FALSE(overlayDe(c));
             EXPECT_FALSE(QFileInfo::exists(a.arquivoMascara()));
             EXPECT_TRUE(a.mensagens().isEmpty());
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        AmbienteCanal a(c.modelo);
        c.caso(a);
        // Checked while the case's window still exists, so it is the run that has to clear the
        // mark, on the declined, cancelled and empty paths as well as on success.
        EXPECT_FALSE(geracaoCanalEmAndamento());
    }
}

// Every error ends with the one critical box, which says why, and the reason in the log.
TEST(CanalMandibular, EveryErrorShowsTheOneCriticalBoxAndLogsTheReason) {
    const Tubo tubo = ozra::teste::tubo();
    ASSERT_TRUE(tubo.volume);
    // The scalar type is what makes this volume unsupported, so its voxels are left unset: no
    // result depends on them.
    auto bytes = vtkSmartPointer<vtkImageData>::New();
    bytes->SetDimensions(8, 8, 8);
    bytes->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    // An empty motivo means that the wording is not fixed for that failure; the case then asks
    // only that some reason be given.
    const struct {
        const char* nome;
        const char* modelo;
        vtkImageData* volume;
        bool falhaInicio;
        const char* motivo;
    } casos[] = {
        {"no model package", "", tubo.volume, false, "Modelo de segmentacao indisponivel."},
        // Its one class block: the run fails at the first patch.
        {"a model that fails at run time", "identidade.onnx", tubo.volume, false, ""},
        {"an unsupported volume", "canal_limiar.onnx", bytes, false, "Tipo escalar nao suportado"},
        {"no input volume", "canal_limiar.onnx", nullptr, false, "Volume de entrada inexistente para gerar o canal."},
        {"the worker cannot start", "canal_limiar.onnx", tubo.volume, true, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        AmbienteCanal a(c.modelo);
        if (c.falhaInicio)
            definirInicioTrabalhadorCanal([](std::function<void()>) -> std::thread {
                // This is the error std::thread itself raises when the system refuses another
                // thread, so the run meets it where a real refusal would appear.
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            });
        // Removed before each case, so a reason found in the log comes from this run and not from
        // the row before.
        QFile::remove(configuracaoGlobal()->caminhoLog());
        const int antes = totalElementos(a.estudo());
        bool nada = true;
        // The question is skipped with pular, so the error box is the only message that can make
        // up the count of one.
        EXPECT_FALSE(gerar(c.volume, &a.estudo(), 0, 1, 0, 1, nullptr, true, &nada));
        // A failure must not pass for a finished run that found no canal, though both return null.
        EXPECT_FALSE(nada);
        ASSERT_EQ(a.mensagens().size(), 1);
        EXPECT_EQ(a.mensagens()[0].icone, CInteracaoUsuario::Icone::Critico);
        EXPECT_EQ(a.mensagens()[0].titulo, "Canal Mandibular");
        // The box says why, under its one line; the log keeps the reason too.
        const QString texto = a.mensagens()[0].texto;
        EXPECT_TRUE(texto.startsWith("Nao foi possivel executar a segmentacao automatica.\n\n")) << texto.toStdString();
        // The opening line alone would satisfy the check before this one; a longer text proves
        // that something follows it.
        EXPECT_GT(texto.size(), QStringLiteral("Nao foi possivel executar a segmentacao automatica.\n\n").size())
            << "no reason given";
        const QString log = lerTexto(configuracaoGlobal()->caminhoLog());
        EXPECT_TRUE(log.contains("ERRO CATCH (Canal Mandibular): ")) << log.toStdString();
        // Looks at the first character, so an empty string skips the exact wording.
        if (*c.motivo) {
            EXPECT_TRUE(texto.endsWith(QString::fromUtf8(c.motivo))) << texto.toStdString();
            EXPECT_TRUE(log.contains(QLatin1String(c.motivo))) << log.toStdString();
        }
        EXPECT_EQ(totalElementos(a.estudo()), antes);
        EXPECT_FALSE(QFileInfo::exists(a.arquivoMascara()));
        EXPECT_FALSE(geracaoCanalEmAndamento());
        // A case that fails before its dialog is created has nothing to go through here; every
        // dialog that was created must be closed.
        for (const auto& d : a.progresso.criados) EXPECT_TRUE(d.dialogo->fechado);
    }
}

// Without a study the run makes the mesh and touches no scene; the worker on
// its own sets the done flag and the error text of a job without volume.
TEST(CanalMandibular, WithoutAStudyOnlyTheMeshAndTheWorkerAlwaysEnds) {
    // No model package is needed, since the mask is handed in and the last step calls the worker
    // without a volume.
    AmbienteCanal a("");
    bool nada = true;
    // The red of -1 asks for the remembered colour with no study to take it from, so the colour
    // step must also cope with a null study.
    vtkSmartPointer<vtkPolyData> m = gerar(nullptr, nullptr, -1, 0, 0, 1, barra(), true, &nada);
    ASSERT_TRUE(m);
    EXPECT_GT(m->GetNumberOfPoints(), 0);
    EXPECT_FALSE(CDynamicSegEngine::Instance().GetTargetActor());

    // Run directly on the test's thread with a fresh job, so the flag and the text can be read as
    // soon as it returns, without a wait or a dialog.
    TarefaCanal t;
    executarTarefaCanal(t);
    // The flag is raised although the job failed; whoever waits on it learns of the failure from
    // the error text, the same one the critical box shows for a missing volume.
    EXPECT_TRUE(t.concluido.load());
    EXPECT_EQ(t.erro, "Volume de entrada inexistente para gerar o canal.");
}
