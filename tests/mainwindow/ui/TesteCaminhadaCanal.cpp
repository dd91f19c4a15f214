// The mandibular canal worked through the shown main window as a new user
// works it: a phantom head with a bright U-shaped jaw, written here as a
// NRRD file, opened with the open button; the canal panel opened from the
// elements panel's "btnACCCanalIA"; "Iniciar Recorte" puts the crop box
// around the jaw; "Confirmar e Gerar" once cancelled in its progress
// dialog, then run to the end with the canal model of a package in the
// data folder (the test model "identity plus threshold"); a brush stroke
// through the axial pane's interactor, undone and redone byte for byte
// with the panel's buttons; "Salvar Alterações"; the study opened again
// brings the canal back without the panel; "Regenerar Canal" and "Apagar
// Canal"; and the window closed while the canal's surface is being rebuilt.
// Screenshots under the build folder's screenshots/canal-mandibular/.

#include "ApoioCanal.h"

#include "app/Lados.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/segmentacao/ControladorCanalMandibular.h"
#include "mainwindow/ui/segmentacao/MandibularCanalWidget.h"
#include "panels/CElementosWidget.h"
#include "stores/CAtor.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/nifti/NIfTIUtils.h"

#include <QVTKOpenGLNativeWidget.h>
#include <QAbstractButton>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>

#include <vtkCommand.h>
#include <vtkImageResliceMapper.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

using namespace ozra::teste;

namespace {

constexpr int kNx = 96, kNy = 96, kNz = 64;
constexpr double kEsp = 0.5;

/// Whether voxel (x, y, z) lies in the jaw: half an annulus (radii 14 and
/// 22 voxels about (48, 40), the open side toward +y, legs to y = 70), 10
/// voxels thick from z = 16.
bool naMandibula(int x, int y, int z) {
    if (z < 16 || z >= 26) return false;
    const double dx = x - 48.0, dy = y - 40.0;
    if (dy <= 0) {
        const double r = std::sqrt(dx * dx + dy * dy);
        return r >= 14 && r <= 22;
    }
    return y <= 70 && std::abs(std::abs(dx) - 18) <= 4;
}

/// The head: soft tissue (200) in an ellipse, the jaw (2000), air 0; signed
/// 16-bit, raw little-endian NRRD, 0.5 mm.
bool gravarCabeca(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray cabecalho = QStringLiteral(
                                     "NRRD0004\ntype: short\ndimension: 3\nsizes: %1 %2 %3\n"
                                     "spacings: %4 %4 %4\nendian: little\nencoding: raw\n\n")
                                     .arg(kNx)
                                     .arg(kNy)
                                     .arg(kNz)
                                     .arg(kEsp)
                                     .toLatin1();
    if (f.write(cabecalho) != cabecalho.size()) return false;
    QByteArray fatia(kNx * kNy * 2, Qt::Uninitialized);
    for (int z = 0; z < kNz; ++z) {
        char* p = fatia.data();
        for (int y = 0; y < kNy; ++y)
            for (int x = 0; x < kNx; ++x, p += 2) {
                const double ex = (x - 48.0) / 44, ey = (y - 48.0) / 44;
                const qint16 v = naMandibula(x, y, z) ? 2000 : ex * ex + ey * ey <= 1 ? 200 : 0;
                qToLittleEndian(v, p);
            }
        if (f.write(fatia) != fatia.size()) return false;
    }
    return f.flush();
}

void esperar(int ms = 30) {
    QTest::qWait(ms);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

QByteArray bytesDe(vtkImageData* m) {
    if (!m || !m->GetScalarPointer()) return {};
    return QByteArray(static_cast<const char*>(m->GetScalarPointer()),
                      static_cast<int>(m->GetNumberOfPoints() * m->GetScalarSize()));
}

/// Display position (VTK's, origin bottom left) of a world point in a view.
QPoint telaDe(vtkRenderer* r, double x, double y, double z) {
    r->SetWorldPoint(x, y, z, 1);
    r->WorldToDisplay();
    const double* d = r->GetDisplayPoint();
    return {static_cast<int>(std::lround(d[0])), static_cast<int>(std::lround(d[1]))};
}

QString pastaFotos() {
    const QString p = QStringLiteral(OZRA_BINARY_DIR "/screenshots/canal-mandibular");
    QDir().mkpath(p);
    return p;
}

struct Caminhada {
    RoteiroInstalado r;
    std::unique_ptr<QUZ3dView> j;
    QString pasta, arquivo;
    MandibularCanalWidget* canal = nullptr;

    Caminhada() {
        prepararPaineis()->idioma = QStringLiteral("pt-BR");
        for (const char* chave : {"Teste", "UltimoAberto", "NaoFechar", "AutoSave", "DisplayPerfilAtual"})
            configuracaoGlobal()->gravarValor(QString::fromLatin1(chave), QString(), false);
        instalarCanalMandibular();
        pasta = pastaPessoal() + QStringLiteral("/caminhada-canal");
        QDir(pasta).removeRecursively();
        QDir().mkpath(pasta);
        arquivo = pasta + QStringLiteral("/cabeca.nrrd");
        EXPECT_TRUE(gravarCabeca(arquivo));
        QFile::remove(AmbienteCanal::arquivoPacote());
        AmbienteCanal::pacote("canal_limiar.onnx");
        j = std::make_unique<QUZ3dView>();
        j->resize(1500, 950);
        j->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(j.get()));
        canal = j->findChild<MandibularCanalWidget*>(QStringLiteral("MandibularCanalWidget"));
    }
    ~Caminhada() {
        definirFabricaProgressoCanal({});
        definirInicioTrabalhadorCanal({});
        j.reset();
        CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
        motor.SetMaskModifiedCallback({});
        motor.SetTargetActor(nullptr);
        motor.Initialize(nullptr, nullptr);
        QFile::remove(AmbienteCanal::arquivoPacote());
    }
    void abrir() {
        r.roteiro.responderArquivo(arquivo);
        auto* botao = j->findChild<QAbstractButton*>(QStringLiteral("btnAbrir"));
        ASSERT_TRUE(botao);
        botao->click();
        ASSERT_TRUE(j->estudo());
        esperar(100);
    }
    template <class T = QAbstractButton>
    T* controle(const char* nome) const {
        T* t = j->findChild<T*>(QLatin1String(nome));
        EXPECT_TRUE(t) << nome;
        return t;
    }
    /// A click on the control as a user makes it (it must be shown).
    void clicar(const char* nome) {
        QAbstractButton* b = controle(nome);
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->isVisible()) << nome << " is not shown";
        ASSERT_TRUE(b->isEnabled()) << nome << " is disabled";
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
        esperar();
    }
    QString legenda(const char* nome) const { return controle(nome)->text(); }
    /// The elements tab, by its tab.
    void abaElementos() {
        QTabWidget* abas = j->ui->tabWidget;
        const int i = abas->indexOf(j->ui->tabAtores);
        ASSERT_GE(i, 0);
        QTabBar* barra = abas->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, Qt::NoModifier, barra->tabRect(i).center());
        esperar();
        ASSERT_EQ(abas->currentWidget(), j->ui->tabAtores);
    }
    int elementosCanal() const {
        CVolumeCTR* e = j->estudo();
        int n = 0;
        if (e && e->elementos)
            for (CAtor* a : e->elementos->elementos) n += a && a->tipo == 14;
        return n;
    }
    vtkImageData* overlayAxial() const {
        CVolumeCTR* e = j->estudo();
        CCorte2d* c = e && e->cortes ? e->cortes->axial : nullptr;
        return c && c->mapper2 ? vtkImageData::SafeDownCast(c->mapper2->GetInput()) : nullptr;
    }
    QImage quadroAxial() const {
        CFormBuilder* b = j->builderDoLado(kLadoAxial);
        return b && b->janelaVTK() ? b->janelaVTK()->grabFramebuffer() : QImage();
    }
    void fotoPainel(const QString& nome) {
        esperar();
        EXPECT_TRUE(canal->grab().save(pastaFotos() + QLatin1Char('/') + nome + QStringLiteral(".png")));
    }
};

}  // namespace

TEST(CaminhadaCanal, CropGenerateBrushUndoSaveReopenRegenerateAndDeleteFromTheWindow) {
    Caminhada c;
    ASSERT_TRUE(c.canal);
    QUZ3dView& j = *c.j;

    // 1. The study opens; the canal command of the elements panel opens the
    // panel at its first step.
    c.abrir();
    c.r.roteiro.mostradas.clear();
    CVolumeCTR* e = j.estudo();
    ASSERT_TRUE(e->cortes && e->cortes->axial && e->imagemBruta);
    EXPECT_TRUE(c.canal->isHidden());
    c.abaElementos();
    c.clicar("btnACCCanalIA");
    ASSERT_FALSE(c.canal->isHidden());
    EXPECT_EQ(c.legenda("btnGerarCanal"), QStringLiteral("  Iniciar Recorte  "));
    c.fotoPainel(QStringLiteral("caminhada-sem-canal"));

    // 2. Start Crop: the box around the jaw (x 26..70, y 18..74, z 16..25
    // voxels, 0.5 mm), crop mode on.
    c.clicar("btnGerarCanal");
    EXPECT_TRUE(e->recorteLigado);
    EXPECT_EQ(c.legenda("btnGerarCanal"), QStringLiteral("  Confirmar e Gerar  "));
    EXPECT_TRUE(c.controle("btnCancelarCanal")->isVisible());
    const double* caixa = e->cortes->caixaRecorte;
    const double mandibula[6] = {26 * kEsp, 70 * kEsp, 18 * kEsp, 74 * kEsp, 16 * kEsp, 25 * kEsp};
    for (int k = 0; k < 3; ++k) {
        EXPECT_LE(caixa[k == 0 ? 0 : k == 1 ? 1 : 4], mandibula[2 * k] + 1e-6) << "axis " << k;
        EXPECT_GE(caixa[k == 0 ? 2 : k == 1 ? 3 : 5], mandibula[2 * k + 1] - 1e-6) << "axis " << k;
    }
    c.fotoPainel(QStringLiteral("caminhada-recorte"));

    // 3a. Confirm, cancelled in its progress dialog: no canal, back to the
    // first step with the crop off. The user cancels as soon as the dialog
    // shows; the worker starts only once the cancel has been asked for a
    // few times, and runs a slower model, so the cancel reaches it while it
    // works.
    AmbienteCanal::pacote("conv3x3.onnx");
    RegistroProgresso progresso;
    std::vector<std::unique_ptr<ProgressoFalso>> fakes;
    std::atomic<bool> liberado{false};
    int consultas = 0;
    definirFabricaProgressoCanal([&](const QString& rotulo, const QString& botao) {
        auto d = std::make_unique<ProgressoFalso>();
        d->cancelarEm = 0;
        d->valores.push_back(0);
        d->aoConsultar = [&] {
            if (++consultas >= 3) liberado = true;
        };
        progresso.criados.push_back({rotulo, botao, d.get()});
        fakes.push_back(std::move(d));
        return std::unique_ptr<IProgressoCanal>(new VistaProgresso(fakes.back().get()));
    });
    definirInicioTrabalhadorCanal([&liberado](std::function<void()> f) {
        return std::thread([&liberado, f = std::move(f)] {
            while (!liberado.load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            f();
        });
    });
    c.clicar("btnGerarCanal");
    ASSERT_EQ(progresso.criados.size(), 1u);
    EXPECT_TRUE(progresso.criados[0].dialogo->fechado);
    EXPECT_EQ(c.elementosCanal(), 0);
    EXPECT_FALSE(e->recorteLigado);
    EXPECT_EQ(c.legenda("btnGerarCanal"), QStringLiteral("  Iniciar Recorte  "));
    EXPECT_FALSE(c.canal->existeCanalSalvo());
    EXPECT_GE(consultas, 3);
    definirFabricaProgressoCanal({});
    definirInicioTrabalhadorCanal({});
    AmbienteCanal::pacote("canal_limiar.onnx");

    // 3b. Crop and confirm again, with the program's progress dialog: the
    // canal element in 3D, the overlay on the slices, Editing open with
    // the undo strip, the mask file written.
    c.clicar("btnGerarCanal");
    ASSERT_TRUE(e->recorteLigado);
    QStringList rotulosDialogo;
    QTimer vigia;
    vigia.setInterval(5);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible()) rotulosDialogo << d->labelText();
    });
    vigia.start();
    c.clicar("btnGerarCanal");
    vigia.stop();
    EXPECT_FALSE(rotulosDialogo.isEmpty()) << "the progress dialog was not shown";
    EXPECT_TRUE(rotulosDialogo.contains(QStringLiteral("Iniciando Segmentação do Canal Mandibular...")))
        << rotulosDialogo.join('|').toStdString();
    ASSERT_EQ(c.elementosCanal(), 1);
    EXPECT_FALSE(e->recorteLigado);
    ASSERT_TRUE(c.overlayAxial());
    EXPECT_GT(c.overlayAxial()->GetScalarRange()[1], 0);
    EXPECT_TRUE(c.controle<QWidget>("secEdicaoCanal")->isVisible());
    EXPECT_TRUE(c.controle<QWidget>("widNavegacaoCanal")->isVisible());
    EXPECT_FALSE(c.controle("btnCanalVoltar")->isEnabled());
    const QString arquivoMascara = c.canal->controlador().estado().caminhoMascara;
    EXPECT_TRUE(QFileInfo::exists(arquivoMascara));
    c.fotoPainel(QStringLiteral("caminhada-edicao"));

    // 4. The brush (1.5 mm) and a stroke through the axial pane's
    // interactor across the jaw's front, on the slice at z = 10 mm.
    CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
    c.clicar("btnCanalPincel");
    EXPECT_EQ(e->cortes->ferramentaAtual(), 17);
    c.controle<QSlider>("sldCanalBrushSize")->setValue(15);
    EXPECT_DOUBLE_EQ(motor.GetBrushRadius(), 1.5);
    CCorte2d* axial = e->cortes->axial;
    e->cortes->moverCortes(24, 12, 10.5);
    esperar();
    const double z = axial->posicaoCorte();
    const QByteArray antes = bytesDe(motor.GetMaskSnapshot());
    ASSERT_FALSE(antes.isEmpty());
    CFormBuilder* b = j.builderDoLado(kLadoAxial);
    ASSERT_TRUE(b && b->janelaVTK());
    vtkRenderWindowInteractor* i = b->janelaVTK()->interactor();
    ASSERT_TRUE(i);
    // Through the air in front of the jaw: 8 mm ahead of it along y.
    const QPoint de = telaDe(axial->renderer, 16, 4, z), ate = telaDe(axial->renderer, 32, 4, z);
    i->SetEventInformation(de.x(), de.y());
    i->InvokeEvent(vtkCommand::MouseMoveEvent);
    i->InvokeEvent(vtkCommand::LeftButtonPressEvent);
    for (int k = 1; k <= 12; ++k) {
        const QPoint p = de + (ate - de) * k / 12;
        i->SetEventInformation(p.x(), p.y());
        i->InvokeEvent(vtkCommand::MouseMoveEvent);
    }
    i->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
    esperar();
    const QByteArray pintado = bytesDe(motor.GetMaskSnapshot());
    EXPECT_NE(pintado, antes) << "the stroke changed nothing";
    EXPECT_TRUE(c.controle("btnCanalVoltar")->isEnabled());
    EXPECT_EQ(j.ultimoCursorCorte(), 92);
    {
        // The pane with the overlay and, where the pointer is, the brush
        // ring the pane shows.
        QImage quadro = c.quadroAxial();
        const QCursor anel = b->janelaVTK()->cursor();
        QPainter g(&quadro);
        const QPoint onde(ate.x(), quadro.height() - 1 - ate.y());
        g.drawPixmap(onde - anel.hotSpot(), anel.pixmap());
        g.end();
        EXPECT_FALSE(anel.pixmap().isNull()) << "the pane has no brush ring";
        quadro.save(pastaFotos() + QStringLiteral("/axial-pincel.png"));
    }
    c.clicar("btnCanalVoltar");
    EXPECT_EQ(bytesDe(motor.GetMaskSnapshot()), antes) << "undo";
    EXPECT_TRUE(c.controle("btnCanalAvancar")->isEnabled());
    c.clicar("btnCanalAvancar");
    EXPECT_EQ(bytesDe(motor.GetMaskSnapshot()), pintado) << "redo";

    // 5. Save Changes writes both files; the mask is the painted one.
    QFile::remove(arquivoMascara);
    c.clicar("btnSalvarCanalEdicao");
    EXPECT_TRUE(c.r.roteiro.mostradas.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(arquivoMascara));
    EXPECT_TRUE(QFileInfo::exists(c.canal->controlador().estado().caminhoAparencia));
    EXPECT_EQ(bytesDe(NIfTIUtils::LoadNIfTI(QFile::encodeName(arquivoMascara).toStdString())), pintado);

    // Another tool of the window lets the brush go; the panes lose the ring.
    c.clicar("btnNavegar");
    EXPECT_FALSE(c.controle("btnCanalPincel")->isChecked());
    EXPECT_NE(e->cortes->ferramentaAtual(), 17);
    EXPECT_EQ(b->janelaVTK()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(bytesDe(motor.GetMaskSnapshot()), pintado);

    // 6. The study opened again: the canal comes back by itself, the panel
    // stays hidden.
    c.clicar("btnFecharPainel");
    ASSERT_TRUE(c.canal->isHidden());
    c.abrir();
    c.r.roteiro.mostradas.clear();
    e = j.estudo();
    EXPECT_TRUE(c.canal->isHidden());
    ASSERT_EQ(c.elementosCanal(), 1);
    ASSERT_TRUE(c.overlayAxial());
    EXPECT_EQ(bytesDe(motor.GetMaskSnapshot()), pintado);

    // 7. Regenerate: back to the generation step, the canal and its files gone.
    c.abaElementos();
    c.clicar("btnACCCanalIA");
    ASSERT_FALSE(c.canal->isHidden());
    EXPECT_TRUE(c.controle<QWidget>("secEdicaoCanal")->isVisible());
    // Opening the panel keeps the mask of the canal in the scene: a
    // panoramic refresh does not open the saved canal a second time.
    EXPECT_TRUE(c.canal->mascaraCanal());
    j.atualizarCanaisFastPan();
    EXPECT_EQ(c.elementosCanal(), 1);
    c.clicar("btnRegenerarCanal");
    EXPECT_FALSE(c.canal->isHidden());
    EXPECT_TRUE(c.controle<QWidget>("secGeracaoCanal")->isVisible());
    EXPECT_EQ(c.legenda("btnGerarCanal"), QStringLiteral("  Iniciar Recorte  "));
    EXPECT_EQ(c.elementosCanal(), 0);
    EXPECT_FALSE(QFileInfo::exists(arquivoMascara));

    // Delete: a new canal, then Apagar Canal takes the element, the overlay
    // and both files.
    c.clicar("btnGerarCanal");
    c.clicar("btnGerarCanal");
    ASSERT_EQ(c.elementosCanal(), 1);
    ASSERT_TRUE(QFileInfo::exists(arquivoMascara));
    c.clicar("btnApagarCanal");
    EXPECT_TRUE(c.canal->isHidden());
    EXPECT_EQ(c.elementosCanal(), 0);
    EXPECT_FALSE(c.overlayAxial());
    EXPECT_FALSE(QFileInfo::exists(arquivoMascara));
    EXPECT_FALSE(QFileInfo::exists(c.canal->controlador().estado().caminhoAparencia));

    // A canal element deleted in the elements panel takes the canal, its
    // overlay and its files with it, and the panel hides.
    c.abaElementos();
    c.clicar("btnACCCanalIA");
    c.clicar("btnGerarCanal");
    c.clicar("btnGerarCanal");
    ASSERT_EQ(c.elementosCanal(), 1);
    ASSERT_TRUE(QFileInfo::exists(arquivoMascara));
    const int indice = c.canal->indiceElementoCanal();
    ASSERT_GE(indice, 0);
    j.ui->widElementos->excluirElemento(indice);
    esperar();
    EXPECT_TRUE(c.canal->isHidden());
    EXPECT_EQ(c.elementosCanal(), 0);
    EXPECT_FALSE(c.overlayAxial());
    EXPECT_FALSE(QFileInfo::exists(arquivoMascara));
    EXPECT_FALSE(CDynamicSegEngine::Instance().GetMaskSnapshot());
    EXPECT_TRUE(c.r.roteiro.mostradas.isEmpty());
}

// The user quits while the surface of the last stroke is being built: the
// brush engine, which outlives the window, keeps nothing of the study that
// went (its mask, its canal actor, its history), and no surface of that
// canal lands after the window went.
TEST(CaminhadaCanal, TheWindowClosedWhileTheCanalIsRebuiltLeavesTheBrushEngineNothing) {
    Caminhada c;
    ASSERT_TRUE(c.canal);
    c.abrir();
    c.abaElementos();
    c.clicar("btnACCCanalIA");
    c.clicar("btnGerarCanal");
    c.clicar("btnGerarCanal");
    ASSERT_EQ(c.elementosCanal(), 1);
    CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
    ASSERT_TRUE(motor.GetMaskSnapshot());
    ASSERT_TRUE(motor.GetTargetActor());
    c.clicar("btnCanalPincel");
    motor.SaveUndoSnapshot();
    motor.RequestMeshUpdate();
    c.j->close();
    c.j.reset();
    EXPECT_FALSE(motor.GetMaskSnapshot());
    EXPECT_FALSE(motor.GetTargetActor());
    EXPECT_FALSE(motor.CanUndo());
    QTest::qWait(300);
    EXPECT_FALSE(motor.HasPendingMesh()) << "a surface of the canal that went";
}
