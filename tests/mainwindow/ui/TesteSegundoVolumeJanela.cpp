// The second volume in the shown window, tried as a new user would: the
// menu adds it from a file, the element menu opens the registration window,
// its buttons position it by the landmark pairs, refine and weld it; the 3D
// pane then shows the merged volume. Also the photographs' angulation from
// its menu action and a weld that cannot run.

#include "ApoioPaineis.h"
#include "FantasmaJanela.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/Lados.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "app/ui/CGUIGrid.h"
#include "mainwindow/ui/AcoesRotina.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CElementosWidget.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CListaCortes.h"
#include "stores/CPontosPST.h"
#include "support/AmbienteTeste.h"
#include "support/MovimentoRigido.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/ArquivosVolume.h"
#include "volume/CVolumeCTR.h"
#include "volume/FusaoVolume.h"

#include <gtest/gtest.h>

#include <QVTKOpenGLNativeWidget.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <vtkActor.h>
#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkVolume.h>

#include <array>
#include <cmath>
#include <stdexcept>

using namespace ozra::teste;

namespace {

/// The shown window over the bone-block phantom (a block of 2000 over
/// voxels 40..56, 8..24, 8..24 of a 64-voxel cube, 1 mm), panes attached.
struct Janela {
    struct Preparo {
        Preparo() { prepararPaineis(); }
    } preparo;
    RoteiroInstalado r;
    /// The routine windows' buttons go to the program's handler.
    struct Despacho {
        CGUIGrid::Despachante anterior = CGUIGrid::definirDespachante(&processarAcaoRotina);
        ~Despacho() { CGUIGrid::definirDespachante(anterior); }
    } despacho;
    QUZ3dView j;
    std::unique_ptr<Fantasma> f;

    Janela() {
        j.resize(1400, 900);
        j.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&j));
        f = std::make_unique<Fantasma>(&j, 0, 1.0, 64);
        f->ligarMontado(j);
        // As the open road does: the routine windows reach this study.
        f->estudo->publicarRotinas();
    }
    ~Janela() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmPosicionarVolume")) w->close();
        j.desligarPaineis();
        if (f->cortes) f->cortes->editorDesenhos = nullptr;
    }
    CVolumeCTR& e() { return *f->estudo; }
    /// The 3D pane as drawn.
    QImage pane3d() {
        f->vista->janela->Render();
        QCoreApplication::processEvents();
        return j.builderDoLado(kLado3d)->janelaVTK()->grabFramebuffer();
    }
    /// Chooses `texto` in the element menu of row `linha` of the panel.
    void menuElemento(int linha, const QString& texto) {
        j.ui->widElementos->listaAtores()->setCurrentRow(linha);
        r.roteiro.responderMenu([texto](QMenu* m) -> QAction* {
            for (QAction* a : m->actions())
                if (a->text() == texto) return a;
            ADD_FAILURE() << "no menu entry " << texto.toStdString();
            return nullptr;
        });
        j.ui->widElementos->exibirMenuElemento(QPoint());
        QCoreApplication::processEvents();
    }
    /// Marks landmark `id` at a world point, defining it when the catalogue
    /// lacks it.
    void marcar(int id, std::array<double, 3> p) {
        CPontosPST* catalogo = e().dados->pontos();
        if (catalogo->indicePorId(id) < 0) {
            auto* d = new Ponto();
            d->id = id;
            catalogo->lista << d;
        }
        auto* r = new RegistroPonto();
        r->id = id;
        definirPonto(r, p[0], p[1], p[2]);
        r->x2 = p[0];
        r->y2 = p[1];
        r->z2 = p[2];
        e().pontos->lista1 << r;
    }
};

QWidget* janelaRegistro() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmPosicionarVolume") && w->isVisible()) return w;
    return nullptr;
}

void clicar(QWidget* janela, const char* nome) {
    auto* b = janela ? janela->findChild<QPushButton*>(QLatin1String(nome)) : nullptr;
    ASSERT_TRUE(b) << nome;
    ASSERT_TRUE(b->isEnabled()) << nome;
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
}

/// Bright pixels of a pane image.
int claros(const QImage& img, int limiar = 150) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            n += qRed(p) + qGreen(p) + qBlue(p) > 3 * limiar;
        }
    return n;
}

/// The placement the second scan was taken with: 5 degrees about z
/// through the cube's centre, then a shift.
vtkSmartPointer<vtkMatrix4x4> placementScan() {
    return movimentoRigido({32, 32, 32}, {0, 0, 1}, 5, {3, -2, 1});
}

/// The second scan: in the world, the study's block and a second block of
/// bone at voxels 8..24, 40..56, 8..24; in its own frame, both seen through
/// the placement g (shown with g, it shows them where the world has them).
vtkSmartPointer<vtkImageData> segundoScan(vtkImageData* estudo, vtkMatrix4x4* g) {
    auto mundo = vtkSmartPointer<vtkImageData>::New();
    mundo->DeepCopy(estudo);
    for (int z = 8; z < 24; ++z)
        for (int y = 40; y < 56; ++y)
            for (int x = 8; x < 24; ++x) *static_cast<short*>(mundo->GetScalarPointer(x, y, z)) = 2000;
    vtkNew<vtkTransform> t;
    t->SetMatrix(g);
    vtkNew<vtkImageReslice> r;
    r->SetInputData(mundo);
    r->SetResliceTransform(t);
    r->SetInterpolationModeToLinear();
    r->SetBackgroundLevel(0);
    r->Update();
    auto s = vtkSmartPointer<vtkImageData>::New();
    s->DeepCopy(r->GetOutput());
    return s;
}

QString pastaCapturas() {
    const QString p = QStringLiteral(OZRA_BINARY_DIR "/screenshots/segundo_volume");
    QDir().mkpath(p);
    return p;
}

}  // namespace

TEST(SegundoVolumeJanela, AddMarkPositionRefineAndWeldAsANewUserWould) {
    Janela t;
    CVolumeCTR& e = t.e();
    const QImage antes = t.pane3d();
    const int clarosAntes = claros(antes);
    ASSERT_GT(clarosAntes, 200) << "the study's block is drawn";

    // The second scan, from the menu's action and the file the user picks.
    vtkSmartPointer<vtkMatrix4x4> g = placementScan();
    const QString arquivo = QDir(pastaPessoal()).filePath(QStringLiteral("segundo.dquz"));
    QString erro;
    ASSERT_TRUE(ozra::volume::salvarVolumeArquivo(arquivo, segundoScan(t.f->imagem, g), 0, &erro))
        << erro.toStdString();
    t.r.roteiro.responderArquivo(arquivo);
    t.j.ui->actionAddVolume->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(e.volume2);
    const int linhaVolume2 = e.elementos->elementos.size() - 1;
    ASSERT_EQ(e.elementos->elementos.at(linhaVolume2)->nome, QStringLiteral("Volume2"));

    // The landmark pairs: three corners of the block on the study, and
    // where the second scan has them.
    vtkNew<vtkMatrix4x4> inversa;
    vtkMatrix4x4::Invert(g, inversa);
    const std::array<double, 3> alvos[3] = {{40, 8, 8}, {55, 8, 23}, {40, 23, 16}};
    for (int par = 0; par < 3; ++par) {
        t.marcar(10000 + 2 * par, alvos[par]);
        t.marcar(10001 + 2 * par, aplicarMatriz(inversa, alvos[par]));
    }

    // The element menu's "Registro..." opens the registration window; its
    // position button registers the selected element.
    t.menuElemento(linhaVolume2, QStringLiteral("Registro..."));
    QWidget* registro = janelaRegistro();
    ASSERT_TRUE(registro) << "the registration window is shown";
    t.j.ui->widElementos->listaAtores()->setCurrentRow(linhaVolume2);
    clicar(registro, "btnPosicionarObj");
    ASSERT_TRUE(e.volume2->GetUserMatrix());
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(e.volume2->GetUserMatrix()->GetElement(i, k), g->GetElement(i, k), 1e-6) << i << k;
    EXPECT_TRUE(e.alterado);

    // Refine: the study fits onto what the axial view shows (itself here),
    // so it stays where it is.
    vtkImageData* antesRefino = e.imagemAtual();
    double centroAntes[3];
    antesRefino->GetCenter(centroAntes);
    clicar(registro, "btnRefinarPos");
    ASSERT_NE(e.imagemAtual(), antesRefino) << "the refinement resliced the study";
    double p[3] = {48, 16, 16};
    int ijk[3];
    double pc[3];
    ASSERT_TRUE(e.imagemAtual()->ComputeStructuredCoordinates(p, ijk, pc));
    EXPECT_NEAR(e.imagemAtual()->GetScalarComponentAsDouble(ijk[0], ijk[1], ijk[2], 0), 2000, 20);

    // Stitch welds: the study volume steps aside, the second volume shows
    // the merge with both blocks where the world has them.
    clicar(registro, "btnSoldarPos");
    EXPECT_FALSE(e.volume->GetVisibility());
    EXPECT_TRUE(e.volume2->GetVisibility());
    EXPECT_EQ(e.volume2->GetUserMatrix(), nullptr) << "the placement is in the voxels now";
    auto* fundida = vtkImageData::SafeDownCast(e.mapperVolume2->GetInput());
    ASSERT_TRUE(fundida);
    EXPECT_EQ(fundida, e.imagemAtual());
    EXPECT_EQ(fundida->GetScalarType(), VTK_SHORT);
    const auto valor = [fundida](double x, double y, double z) {
        double q[3] = {x, y, z}, r[3];
        int i[3];
        return fundida->ComputeStructuredCoordinates(q, i, r) ? fundida->GetScalarComponentAsDouble(i[0], i[1], i[2], 0)
                                                              : -9999;
    };
    EXPECT_NEAR(valor(48, 16, 16), 2000, 30) << "the study's block";
    EXPECT_NEAR(valor(16, 48, 16), 2000, 30) << "the second scan's own block, placed";
    EXPECT_NEAR(valor(16, 16, 48), 0, 30) << "neither block";

    const QImage depois = t.pane3d();
    EXPECT_TRUE(depois.save(pastaCapturas() + "/soldado.png"));
    EXPECT_TRUE(antes.save(pastaCapturas() + "/antes.png"));
    EXPECT_GT(claros(depois), clarosAntes * 3 / 2) << "the 3D pane shows the second block as well";
}

TEST(SegundoVolumeJanela, AWeldTheBackEndCannotRunIsShownAndChangesNothing) {
    Janela t;
    CVolumeCTR& e = t.e();
    auto s = vtkSmartPointer<vtkImageData>::New();
    s->DeepCopy(t.f->imagem);
    e.adicionarVolume2(s);
    auto anterior = ozra::volume::definirExecutorTarefas(
        [](int, const std::function<void(int)>&) { throw std::runtime_error("no threads"); });
    const int mensagens = t.r.roteiro.mostradas.size();
    t.j.menuController(QStringLiteral("pWizardRegistro"), QString());
    QCoreApplication::processEvents();
    clicar(janelaRegistro(), "btnSoldarPos");
    ozra::volume::definirExecutorTarefas(anterior);
    ASSERT_EQ(t.r.roteiro.mostradas.size(), mensagens + 1);
    const QString texto = t.r.roteiro.mostradas.last().texto;
    EXPECT_TRUE(texto.contains(QStringLiteral("could not be merged")) || texto.contains(QStringLiteral("fundir")))
        << texto.toStdString();
    EXPECT_TRUE(e.volume->GetVisibility());
    EXPECT_EQ(e.mapperVolume2->GetInput(), s.Get());
}

TEST(SegundoVolumeJanela, TheScanMenuEntryRegistersTheSelectedScan) {
    Janela t;
    CVolumeCTR& e = t.e();
    vtkNew<vtkSphereSource> esfera;
    esfera->SetCenter(20, 20, 20);
    esfera->SetRadius(4);
    esfera->Update();
    vtkNew<vtkPolyDataMapper> mapper;
    mapper->SetInputData(esfera->GetOutput());
    vtkNew<vtkActor> scan;
    scan->SetMapper(mapper);
    t.f->vista->renderizador->AddActor(scan);
    CAtor* a = e.elementos->adicionarAtor(scan, QStringLiteral("scan.stl"), 0, 0, 11, true);
    t.j.adicionaListaAtores(a);
    const std::array<double, 3> alvos[3] = {{10, 10, 10}, {30, 12, 8}, {14, 34, 20}};
    for (int par = 0; par < 3; ++par) {
        t.marcar(10000 + 2 * par, alvos[par]);
        t.marcar(10001 + 2 * par, {alvos[par][0] - 4, alvos[par][1] + 2, alvos[par][2] - 1});
    }
    t.menuElemento(e.elementos->elementos.indexOf(a), QStringLiteral("Posicionar Escaneamento"));
    ASSERT_TRUE(scan->GetUserMatrix());
    EXPECT_NEAR(scan->GetUserMatrix()->GetElement(0, 3), 4, 1e-6);
    EXPECT_NEAR(scan->GetUserMatrix()->GetElement(1, 3), -2, 1e-6);
    EXPECT_NEAR(scan->GetUserMatrix()->GetElement(2, 3), 1, 1e-6);
}

TEST(SegundoVolumeJanela, TheAngulationByPhotographsFromItsMenuActionScalesThePhotosAndAsksToCheckTheOcclusion) {
    Janela t;
    CVolumeCTR& e = t.e();
    vtkNew<vtkActor> foto;
    foto->SetScale(2, 2, 2);
    CAtor* a = e.elementos->adicionarAtor(foto, QStringLiteral("foto.jpg"), 0, 0, 11, true);
    a->lado = 1;
    a->prop = foto;
    // Coronal: 20 mm on the photograph, 40 mm on the volume, level; the
    // other views' pairs are equal and level.
    t.marcar(2904, {0, 10, 0});
    t.marcar(2905, {20, 10, 0});
    t.marcar(2906, {5, 10, 5});
    t.marcar(2907, {45, 10, 5});
    t.marcar(2900, {3, 0, 0});
    t.marcar(2901, {3, 10, 0});
    t.marcar(2902, {3, 5, 5});
    t.marcar(2903, {3, 15, 5});
    t.marcar(2908, {10, 10, 4});
    t.marcar(2909, {30, 10, 4});
    const int mensagens = t.r.roteiro.mostradas.size();
    ASSERT_TRUE(t.j.ui->actionAngular_Pela_Fotografia->isEnabled());
    t.j.ui->actionAngular_Pela_Fotografia->trigger();
    QCoreApplication::processEvents();
    EXPECT_NEAR(foto->GetScale()[0], 4, 1e-9);
    ASSERT_EQ(t.r.roteiro.mostradas.size(), mensagens + 1);
    EXPECT_TRUE(t.r.roteiro.mostradas.last().texto.contains(QStringLiteral("clus"))) << "check the occlusion";
    EXPECT_EQ(e.modoAngulacao, 0);
    a->prop = nullptr;
}
