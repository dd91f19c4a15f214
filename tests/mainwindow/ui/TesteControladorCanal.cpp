// The canal controller in the shown window over the phantom study: the
// canal files' folder rules, the appearance file as read, written and
// clamped, the display colour, saving the mask, batched renders, reopening
// an empty or a hostile saved canal, a failed save, and a study saved with
// its canal, closed and opened again.

#include "ApoioCanal.h"
#include "support/LeituraPaciente.h"

#include "mainwindow/ui/segmentacao/ControladorCanalMandibular.h"
#include "stores/CAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/nifti/NIfTIUtils.h"

#include <QTreeWidget>

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkImageProperty.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace ozra::teste;

namespace {

/// A controller on the environment's study, with a panel object of its own.
struct Controle {
    QObject painel;
    QTreeWidget lista;
    int alterados = 0, panoramicas = 0, paineis = 0;
    std::unique_ptr<ControladorCanalMandibular> c;
    explicit Controle(std::function<CVolumeCTR*()> estudo) {
        CallbacksCanalMandibular cb;
        cb.estudo = std::move(estudo);
        cb.listaElementos = &lista;
        cb.elementosAlterados = [this] { ++alterados; };
        cb.atualizarPanoramica = [this] { ++panoramicas; };
        cb.atualizarPainel = [this] { ++paineis; };
        c = std::make_unique<ControladorCanalMandibular>(&painel, cb);
    }
    ControladorCanalMandibular* operator->() { return c.get(); }
};

std::string nome(const QString& c) {
    return QFile::encodeName(c).toStdString();
}

/// A NIfTI-1 header of 348 bytes, its 4-byte extension and `dados`.
QByteArray nifti(int nx, int ny, int nz, short tipo, short bits, float espacamento, float deslocamento,
                 const QByteArray& dados) {
    QByteArray h(352, '\0');
    auto i32 = [&](int o, qint32 v) { std::memcpy(h.data() + o, &v, 4); };
    auto i16 = [&](int o, qint16 v) { std::memcpy(h.data() + o, &v, 2); };
    auto f32 = [&](int o, float v) { std::memcpy(h.data() + o, &v, 4); };
    i32(0, 348);
    i16(40, 3);
    i16(42, static_cast<qint16>(nx));
    i16(44, static_cast<qint16>(ny));
    i16(46, static_cast<qint16>(nz));
    for (int k = 4; k < 8; ++k) i16(40 + 2 * k, 1);
    i16(70, tipo);
    i16(72, bits);
    f32(76, 1);
    for (int k = 1; k < 4; ++k) f32(76 + 4 * k, espacamento);
    f32(108, deslocamento);
    f32(112, 1);
    std::memcpy(h.data() + 344, "n+1\0", 4);
    return h + dados;
}

struct Contador {
    int n = 0;
    vtkNew<vtkCallbackCommand> cmd;
    Contador(vtkRenderWindow* janela) {
        cmd->SetClientData(this);
        cmd->SetCallback([](vtkObject*, unsigned long, void* c, void*) { ++static_cast<Contador*>(c)->n; });
        if (janela) janela->AddObserver(vtkCommand::StartEvent, cmd);
        janelaObservada = janela;
    }
    ~Contador() {
        if (janelaObservada) janelaObservada->RemoveObserver(cmd);
    }
    vtkRenderWindow* janelaObservada;
};

}  // namespace

TEST(ControladorCanal, FolderRules) {
    AmbienteCanal a("");
    CVolumeCTR& e = a.estudo();
    const struct {
        const char* nome;
        QString caso, estudo;
        QString esperado;  // the mask's folder; empty: no paths
    } casos[] = {
        {"the working folder", a.pastaCaso, pastaPessoal() + "/aberto", a.pastaCaso},
        {"the opened study's folder when the working folder is empty", QString(), pastaPessoal() + "/aberto",
         pastaPessoal() + "/aberto"},
        {"neither folder", QString(), QString(), QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        e.pastaCaso = c.caso;
        e.pastaEstudo = c.estudo;
        Controle k([&] { return &e; });
        if (c.esperado.isEmpty()) {
            EXPECT_TRUE(k->estado().caminhoMascara.isEmpty());
            EXPECT_TRUE(k->estado().caminhoAparencia.isEmpty());
            EXPECT_FALSE(k->existeMascara());
            EXPECT_FALSE(k->salvarAparencia());
            EXPECT_FALSE(k->abrirCanalSalvo());
            k->setMascaraCanal(barra());
            EXPECT_FALSE(k->salvarMascara());
        } else {
            EXPECT_EQ(k->estado().caminhoMascara, c.esperado + "/canal_mandibular.nii");
            EXPECT_EQ(k->estado().caminhoAparencia, c.esperado + "/canal_mandibular.json");
        }
    }
    // A getter that throws leaves both paths empty.
    Controle k([]() -> CVolumeCTR* { throw std::runtime_error("no study"); });
    EXPECT_TRUE(k->estado().caminhoMascara.isEmpty());
    EXPECT_TRUE(k->estado().caminhoAparencia.isEmpty());
    EXPECT_FALSE(k->salvarMascara());
}

TEST(ControladorCanal, TheAppearanceFileAsRead) {
    AmbienteCanal a("");
    Controle k([&] { return &a.estudo(); });
    const QString json = k->estado().caminhoAparencia;
    const struct {
        const char* nome;
        QByteArray conteudo;
        bool lido;
        QColor cor;
        double opacidade;
        bool visivel;
    } casos[] = {
        {"out of range values are clamped", R"({"color": [300, -4, 10], "opacity": 7})", true, QColor(255, 0, 10), 1.0,
         true},
        {"two colour entries keep the colour", R"({"color": [1, 2], "opacity": 0.25, "visible": false})", true,
         QColor(9, 9, 9), 0.25, false},
        {"entries that are not integers take the defaults", R"({"color": [1.5, "x", 7]})", true, QColor(255, 77, 7),
         1.0, true},
        {"not an object", R"([{"color": [1, 2, 3]}])", false, QColor(9, 9, 9), 0.4, false},
        {"not JSON", "color = red", false, QColor(9, 9, 9), 0.4, false},
        {"over the size limit", "{\"color\": [1, 2, 3], \"x\": \"" + QByteArray(kLimiteAparenciaCanal, 'a') + "\"}",
         false, QColor(9, 9, 9), 0.4, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        k->estado().color = QColor(9, 9, 9);
        k->estado().opacity = 0.4;
        k->estado().visible = false;
        gravarArquivo(json, c.conteudo);
        EXPECT_EQ(k->carregarAparencia(), c.lido);
        EXPECT_EQ(k->estado().color, c.cor);
        EXPECT_DOUBLE_EQ(k->estado().opacity, c.opacidade);
        EXPECT_EQ(k->estado().visible, c.visivel);
    }
    QFile::remove(json);
    EXPECT_FALSE(k->carregarAparencia());

    // Written indented and read back as written.
    k->estado().color = QColor(12, 34, 56);
    k->estado().opacity = 0.6;
    k->estado().visible = true;
    ASSERT_TRUE(k->salvarAparencia());
    const QByteArray escrito = lerArquivo(json);
    EXPECT_TRUE(escrito.contains("\n    \"color\"")) << escrito.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(escrito).object();
    EXPECT_EQ(o["color"].toArray(), (QJsonArray{12, 34, 56}));
    EXPECT_DOUBLE_EQ(o["opacity"].toDouble(), 0.6);
    EXPECT_TRUE(o["visible"].toBool());
}

TEST(ControladorCanal, TheDisplayColourAndTheAppearanceOfTheElement) {
    EXPECT_EQ(ControladorCanalMandibular::corExibida(QColor(255, 77, 77), 0.5), QColor(143, 54, 54));
    EXPECT_EQ(ControladorCanalMandibular::corExibida(QColor(255, 77, 77), 0.99), QColor(255, 77, 77));
    EXPECT_EQ(ControladorCanalMandibular::corExibida(QColor(255, 77, 77), 1.0), QColor(255, 77, 77));
    EXPECT_EQ(ControladorCanalMandibular::corExibida(QColor(255, 77, 77), 0.0), QColor(30, 30, 30));

    AmbienteCanal a("");
    CVolumeCTR& e = a.estudo();
    Controle k([&] { return &e; });
    k->gerarCanal(nullptr, barra(), false);
    ASSERT_TRUE(k->estado().possuiCanal);
    EXPECT_TRUE(k->estado().visible);
    CAtor* canal = e.elementos->elemento(k->indiceElementoCanal());
    ASSERT_TRUE(canal && canal->ator);
    // The record's default colour at 0.5: drawn opaque and darker.
    double cor[3];
    canal->ator->GetProperty()->GetColor(cor);
    EXPECT_EQ(QColor::fromRgbF(cor[0], cor[1], cor[2]), QColor(143, 54, 54));
    EXPECT_DOUBLE_EQ(canal->ator->GetProperty()->GetOpacity(), 1.0);
    EXPECT_DOUBLE_EQ(canal->opacidade, 0.5);
    EXPECT_DOUBLE_EQ(e.cortes->propriedade2->GetOpacity(), 1.0);
    k->estado().visible = false;
    k->aplicarAparencia();
    EXPECT_DOUBLE_EQ(e.cortes->propriedade2->GetOpacity(), 0.0);

    // Removal takes the element and the panel's items away.
    k.lista.addTopLevelItem(new QTreeWidgetItem(QStringList{"Segmentação do Canal Mandibular "}));
    k.lista.addTopLevelItem(new QTreeWidgetItem(QStringList{"Implante 1"}));
    k->removerElementosCanal();
    EXPECT_EQ(k->indiceElementoCanal(), -1);
    ASSERT_EQ(k.lista.topLevelItemCount(), 1);
    EXPECT_EQ(k.lista.topLevelItem(0)->text(0), "Implante 1");
    EXPECT_EQ(k.alterados, 1);
}

TEST(ControladorCanal, SavingTheMask) {
    AmbienteCanal a("");
    CVolumeCTR& e = a.estudo();
    Controle k([&] { return &e; });
    // Nothing at all: nothing to save.
    EXPECT_FALSE(k->salvarMascara());

    // A loaded mask and no engine mask: a copy of the loaded mask is written.
    CDynamicSegEngine::Instance().Initialize(&e, nullptr);
    vtkSmartPointer<vtkImageData> carregada = barra();
    k->setMascaraCanal(carregada);
    ASSERT_TRUE(k->salvarMascara());
    EXPECT_TRUE(k->estado().canalSalvo);
    EXPECT_TRUE(k->estado().possuiMascara);
    EXPECT_NE(k->mascaraCanal(), carregada.Get());
    vtkSmartPointer<vtkImageData> lida = NIfTIUtils::LoadNIfTI(nome(k->estado().caminhoMascara));
    ASSERT_TRUE(lida);
    EXPECT_EQ(std::memcmp(lida->GetScalarPointer(), carregada->GetScalarPointer(), 30 * 20 * 20), 0);
    EXPECT_TRUE(QFileInfo::exists(k->estado().caminhoAparencia));

    // A canal element and no mask anywhere: only the appearance is written.
    QFile::remove(k->estado().caminhoMascara);
    QFile::remove(k->estado().caminhoAparencia);
    k->gerarCanal(nullptr, barra(), false);
    CDynamicSegEngine::Instance().Initialize(&e, nullptr);
    k->setMascaraCanal(nullptr);
    k->estado().color = QColor(1, 2, 3);
    ASSERT_TRUE(k->salvarMascara());
    EXPECT_FALSE(QFileInfo::exists(k->estado().caminhoMascara));
    EXPECT_EQ(QJsonDocument::fromJson(lerArquivo(k->estado().caminhoAparencia)).object()["color"].toArray(),
              (QJsonArray{1, 2, 3}));

    // A failed mask write returns false and leaves the appearance file as it
    // was (a folder in the mask's place cannot be replaced, even by root).
    const QByteArray aparencia = lerArquivo(k->estado().caminhoAparencia);
    QDir().mkpath(k->estado().caminhoMascara + "/ocupado");
    k->setMascaraCanal(barra());
    k->estado().color = QColor(200, 100, 0);
    EXPECT_FALSE(k->salvarMascara());
    EXPECT_EQ(lerArquivo(k->estado().caminhoAparencia), aparencia);
    QDir(k->estado().caminhoMascara).removeRecursively();
}

TEST(ControladorCanal, TenRenderRequestsGiveOneRenderOfEach) {
    AmbienteCanal a("");
    CVolumeCTR& e = a.estudo();
    Controle k([&] { return &e; });
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    Contador tresD(e.volume3d->renderizador->GetRenderWindow());
    Contador axial(e.cortes->axial->renderer->GetRenderWindow());
    for (int i = 0; i < 10; ++i) k->agendarRenderizacao(i % 2 == 0, i % 2 == 1);
    EXPECT_EQ(tresD.n, 0);
    EXPECT_EQ(axial.n, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(tresD.n, 1);
    EXPECT_EQ(axial.n, 1);
    EXPECT_EQ(k.panoramicas, 1);
    // A panel that goes drops the call.
    auto painel = std::make_unique<QObject>();
    CallbacksCanalMandibular cb;
    cb.estudo = [&] { return &e; };
    int panoramicas = 0;
    cb.atualizarPanoramica = [&] { ++panoramicas; };
    ControladorCanalMandibular semPainel(painel.get(), cb);
    semPainel.agendarRenderizacao(true, true);
    painel.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(panoramicas, 0);
}

TEST(ControladorCanal, ARenderAskedForDuringAHeldChangeIsMadeAtItsEnd) {
    AmbienteCanal a("");
    CVolumeCTR& e = a.estudo();
    Controle k([&] { return &e; });
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    Contador tresD(e.volume3d->renderizador->GetRenderWindow());
    Contador axial(e.cortes->axial->renderer->GetRenderWindow());
    // The open holds the renders and lets the event loop run between its
    // steps (renders suspended meanwhile, for what the user does): what a
    // step asked for waits for the change's end.
    e.segurarRenders();
    k->agendarRenderizacao(true, true);
    e.suspenderRenders(true);
    QCoreApplication::processEvents();
    e.suspenderRenders(false);
    EXPECT_EQ(tresD.n, 0);
    EXPECT_EQ(axial.n, 0);
    EXPECT_EQ(k.panoramicas, 1);
    e.soltarRenders();
    EXPECT_EQ(tresD.n, 1);
    EXPECT_EQ(axial.n, 1);
    // Outside a change the render is made at once, as before.
    k->agendarRenderizacao(true, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(tresD.n, 2);
}

TEST(ControladorCanal, ReopeningAnEmptySavedMaskRemovesItsFilesAndTellsTheUser) {
    AmbienteCanal a("");
    Controle k([&] { return &a.estudo(); });
    ASSERT_TRUE(NIfTIUtils::SaveNIfTI(nome(k->estado().caminhoMascara), barra(0), -1));
    gravarArquivo(k->estado().caminhoAparencia, R"({"color": [1, 2, 3]})");
    const int antes = a.estudo().elementos->elementos.size();
    EXPECT_FALSE(k->abrirCanalSalvo());
    EXPECT_FALSE(QFileInfo::exists(k->estado().caminhoMascara));
    EXPECT_FALSE(QFileInfo::exists(k->estado().caminhoAparencia));
    ASSERT_EQ(a.mensagens().size(), 1);
    EXPECT_EQ(a.mensagens()[0].texto,
              QStringLiteral("Nenhum canal mandibular foi identificado neste volume. A segmentação não foi criada."));
    EXPECT_EQ(a.mensagens()[0].titulo, "Canal Mandibular");
    EXPECT_FALSE(k->estado().possuiCanal || k->estado().possuiMascara || k->estado().canalSalvo);
    EXPECT_EQ(a.estudo().elementos->elementos.size(), antes);
    EXPECT_EQ(k.paineis, 1);
}

// Canal files from another machine: nothing past LoadNIfTI reaches the
// scene, and the files stay for the user to look at.
TEST(ControladorCanal, HostileCanalFilesReachNothing) {
    const QByteArray voxels(8 * 8 * 8, '\5');
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* nome;
        QByteArray mascara;
    } casos[] = {
        {"truncated", nifti(8, 8, 8, 2, 8, 1, 352, voxels).left(200)},
        {"huge dimensions", nifti(30000, 30000, 30000, 2, 8, 1, 352, voxels)},
        {"float data", nifti(8, 8, 8, 16, 32, 1, 352, QByteArray(8 * 8 * 8 * 4, '\0'))},
        {"a voxel offset past the end", nifti(8, 8, 8, 2, 8, 1, 1e6f, voxels)},
        {"NaN spacing", nifti(8, 8, 8, 2, 8, nan, 352, voxels)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        AmbienteCanal a("");
        Controle k([&] { return &a.estudo(); });
        gravarArquivo(k->estado().caminhoMascara, c.mascara);
        QFile::remove(configuracaoGlobal()->caminhoLog());
        const int antes = a.estudo().elementos->elementos.size();
        EXPECT_FALSE(k->abrirCanalSalvo());
        EXPECT_EQ(a.estudo().elementos->elementos.size(), antes);
        EXPECT_FALSE(k->mascaraCanal());
        EXPECT_FALSE(CDynamicSegEngine::Instance().GetMaskSnapshot());
        EXPECT_TRUE(QFileInfo::exists(k->estado().caminhoMascara));
        EXPECT_TRUE(a.mensagens().isEmpty());
        EXPECT_TRUE(QString::fromUtf8(lerArquivo(configuracaoGlobal()->caminhoLog())).contains("canal_mandibular.nii"));
    }
    // A sound mask beside a hostile appearance file: the canal opens with the
    // record's appearance.
    for (const QByteArray& json : {QByteArray("[1, 2, 3]"), QByteArray(kLimiteAparenciaCanal + 10, ' ') + "{}"}) {
        AmbienteCanal a("");
        Controle k([&] { return &a.estudo(); });
        ASSERT_TRUE(NIfTIUtils::SaveNIfTI(nome(k->estado().caminhoMascara), barra(), -1));
        gravarArquivo(k->estado().caminhoAparencia, json);
        k->estado().color = QColor(10, 200, 10);
        EXPECT_TRUE(k->abrirCanalSalvo());
        EXPECT_EQ(k->estado().color, QColor(10, 200, 10));
        EXPECT_TRUE(k->estado().visible);
    }
}

// The canal kept with the study: saved, the study closed, opened again.
TEST(ControladorCanal, SaveCloseAndReopenBringsTheCanalBack) {
    const Tubo tubo = ozra::teste::tubo();
    ASSERT_TRUE(tubo.volume);
    QString pasta;
    {
        AmbienteCanal a("canal_limiar.onnx");
        pasta = a.pastaCaso;
        Controle k([&] { return &a.estudo(); });
        k->gerarCanal(tubo.volume, nullptr, false);
        ASSERT_TRUE(k->estado().possuiCanal);
        // Generated: the file is there, the mask held by the engine.
        EXPECT_TRUE(QFileInfo::exists(k->estado().caminhoMascara));
        k->estado().color = QColor(0, 0, 255);
        k->estado().opacity = 0.5;
        k->aplicarAparencia();
        a.estudo().ocultarElemento(k->indiceElementoCanal());
        ASSERT_TRUE(k->salvarMascara());
        EXPECT_FALSE(k->estado().visible);
    }
    AmbienteCanal b("", "pt-BR", "estudo-outro");
    // The same study folder, opened again.
    b.estudo().pastaCaso = pasta;
    Controle k([&] { return &b.estudo(); });
    k->resetar();
    ASSERT_TRUE(k->existeMascara());
    EXPECT_TRUE(k->abrirCanalSalvo());
    EXPECT_TRUE(k->estado().canalSalvo);
    EXPECT_EQ(k->estado().color, QColor(0, 0, 255));
    EXPECT_DOUBLE_EQ(k->estado().opacity, 0.5);
    EXPECT_FALSE(k->estado().visible);
    const int i = k->indiceElementoCanal();
    ASSERT_GE(i, 0);
    CAtor* canal = b.estudo().elementos->elemento(i);
    ASSERT_TRUE(canal && canal->ator);
    EXPECT_EQ(canal->tipo, 14);
    double cor[3];
    canal->ator->GetProperty()->GetColor(cor);
    EXPECT_EQ(QColor::fromRgbF(cor[0], cor[1], cor[2]), ControladorCanalMandibular::corExibida(QColor(0, 0, 255), 0.5));
    EXPECT_DOUBLE_EQ(canal->opacidade, 0.5);
    EXPECT_FALSE(canal->ator->GetVisibility());
    EXPECT_DOUBLE_EQ(b.estudo().cortes->propriedade2->GetOpacity(), 0.0);
    // No model ran: the reopen uses the saved mask (no package here).
    EXPECT_TRUE(b.mensagens().isEmpty());
}

// Where the study lies in the patient, the mask file lies too: nibabel's
// affine puts each voxel of the canal where the study's frame puts it, and
// the mask comes back onto the study's grid. A mask an older case wrote in
// the program's own frame opens as it always did.
TEST(ControladorCanal, TheMaskFileLiesWhereTheStudyLiesInThePatient) {
    const Tubo tubo = ozra::teste::tubo();
    ASSERT_TRUE(tubo.volume);
    // As VTK's reader makes a series whose first file is at (-121.25, -96.5,
    // 37): rows turned over, slices from the head down.
    EixosPaciente frame;
    const double o[3] = {0, 0, 0}, s[3] = {1, 1, 1}, p0[3] = {-121.25, -96.5 + 63, 37};
    const double passos[3][3] = {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    ASSERT_TRUE(frame.definirGrade(o, s, p0, passos));
    QString pasta;
    vtkSmartPointer<vtkImageData> gerada;
    {
        AmbienteCanal a("canal_limiar.onnx");
        pasta = a.pastaCaso;
        a.estudo().eixosPaciente = frame;
        Controle k([&] { return &a.estudo(); });
        k->gerarCanal(tubo.volume, nullptr, false);
        ASSERT_TRUE(k->estado().possuiCanal);
        ASSERT_TRUE(k->salvarMascara());
        gerada = CDynamicSegEngine::Instance().GetMaskSnapshot();
        ASSERT_TRUE(gerada);
        const QJsonObject n = leituraPaciente({QStringLiteral("nifti-afim"), k->estado().caminhoMascara});
        EXPECT_EQ(n["nota"].toString(), QStringLiteral("OzraDx LPS"));
        EXPECT_GE(n["qform"].toInt(), 1);
        const QJsonArray afim = n["afim_lps"].toArray();
        // Voxel (i, j, k) of the mask at world origin + 0.45 (i, j, k).
        double primeiro[3], esperado[3];
        for (int e = 0; e < 3; ++e) primeiro[e] = gerada->GetOrigin()[e];
        frame.paraPaciente(primeiro, esperado);
        for (int r = 0; r < 3; ++r) {
            EXPECT_NEAR(afim[r].toArray()[3].toDouble(), esperado[r], 1e-3) << r;
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(afim[r].toArray()[c].toDouble(), frame.paraLps[r][c] * 0.45, 1e-5) << r << c;
        }
    }
    AmbienteCanal b("", "pt-BR", "estudo-outro");
    b.estudo().pastaCaso = pasta;
    b.estudo().eixosPaciente = frame;
    Controle k([&] { return &b.estudo(); });
    k->resetar();
    ASSERT_TRUE(k->abrirCanalSalvo());
    vtkImageData* lida = k->mascaraCanal();
    ASSERT_TRUE(lida);
    for (int e = 0; e < 3; ++e) {
        EXPECT_NEAR(lida->GetOrigin()[e], gerada->GetOrigin()[e], 1e-3) << e;
        EXPECT_NEAR(lida->GetSpacing()[e], 0.45, 1e-5) << e;
        EXPECT_EQ(lida->GetDimensions()[e], gerada->GetDimensions()[e]) << e;
    }

    // An older case's mask, in the program's own frame.
    AmbienteCanal c("", "pt-BR", "estudo-antigo");
    c.estudo().eixosPaciente = frame;
    Controle antigo([&] { return &c.estudo(); });
    ASSERT_TRUE(NIfTIUtils::SaveNIfTI(nome(antigo->estado().caminhoMascara), barra(), -1));
    EXPECT_TRUE(antigo->abrirCanalSalvo());
    ASSERT_TRUE(antigo->mascaraCanal());
    for (int e = 0; e < 3; ++e) EXPECT_NEAR(antigo->mascaraCanal()->GetOrigin()[e], barra()->GetOrigin()[e], 1e-6);
}
