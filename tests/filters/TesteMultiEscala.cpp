// The multi-scale level of the 2D filter panel in screen mode, through the
// real slider: releasing `sldMultiQUZ` builds the level beside the work
// (the study's progress shows with Cancel, the slice views keep rendering),
// Cancel leaves the level in use, the finished level takes away an isolated
// bright voxel in the 3D and slice panes, closing the study mid-build ends
// cleanly, and with "segundoPlano" a level of the background build is
// waited for, not built again.

#include "filters/CfrmFiltro2d.h"
#include "filters/Cwid2dFilter.h"
#include "mainwindow/ui/AberturaJanela.h"
#include "support/ArrastarSlider.h"
#include "support/EsperaNiveis.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/EstudoVistas.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/ConstrutorNiveis.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <vtkColorTransferFunction.h>
#include <vtkGenericRenderWindowInteractor.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <gtest/gtest.h>

#include <memory>

using namespace ozra::teste;

namespace {

/// int16, spacing 1 mm: background 0, a block of 1000 over the middle half
/// on every axis, one voxel of 3000 inside it at `brilho`.
vtkSmartPointer<vtkImageData> fantasmaNivel(int lado, int altura, const int brilho[3]) {
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(lado, lado, altura);
    im->SetSpacing(1, 1, 1);
    im->AllocateScalars(VTK_SHORT, 1);
    auto* v = static_cast<short*>(im->GetScalarPointer());
    const int d[3] = {lado, lado, altura};
    for (int z = 0; z < altura; ++z)
        for (int y = 0; y < lado; ++y)
            for (int x = 0; x < lado; ++x) {
                const int p[3] = {x, y, z};
                bool dentro = true;
                // Integer bounds, lower end included and upper end not: a side of 64 gives 16 to
                // 47, a height of 120 gives 30 to 89. The pointer v steps once per voxel, so the
                // loops must keep x innermost and z outermost to match VTK's memory order.
                for (int e = 0; e < 3; ++e) dentro = dentro && p[e] >= d[e] / 4 && p[e] < 3 * d[e] / 4;
                *v++ = short(dentro ? 1000 : 0);
            }
    *static_cast<short*>(im->GetScalarPointer(brilho[0], brilho[1], brilho[2])) = 3000;
    return im;
}

// Bench shared by the tests: a study with its slice views, a 3D pane, the filter panel and the
// progress dialog. The study keeps raw pointers to vista3d and progresso, which the bench owns, so
// those pointers are cleared before their targets go.
struct BancadaNivel {
    BancadaNivel(int lado, int altura) {
        CConfiguracaoGlobal* cfg = configuracaoGlobal();
        // The settings are written before the study and the panel are built. With "segundoPlano"
        // at "N" only the level asked for is built; the last test turns it on after construction.
        cfg->gravarValor(QStringLiteral("RecursosNovos"), QStringLiteral("S"), false);
        cfg->gravarValor(QStringLiteral("SharpenAntigo"), QStringLiteral("S"), false);
        cfg->gravarValor(QStringLiteral("segundoPlano"), QStringLiteral("N"), false);
        // Must be set before fantasmaNivel reads it. The offset differs on each axis, so swapped
        // axes would miss the voxel: 64 x 64 gives (35, 27, 33), inside the block's 16 to 47.
        brilho[0] = lado / 2 + 3;
        brilho[1] = lado / 2 - 5;
        brilho[2] = altura / 2 + 1;
        vistas = std::make_unique<EstudoVistas>(QList<int>{1, 2, 3}, 200, fantasmaNivel(lado, altura, brilho));
        CVolumeCTR& e = vistas->estudo;
        for (CCorte2d* v : {e.cortes->axial, e.cortes->sagital, e.cortes->coronal}) v->setNitidezAtiva(0);
        // Window 3000 at level 1500 maps 0 to 3000 onto black to white: the block's 1000 shows
        // near grey 85 and the voxel's 3000 near 255. The grey margins in the tests rest on this
        // gap.
        e.cortes->axial->propriedadeImagem()->SetColorWindow(3000);
        e.cortes->axial->propriedadeImagem()->SetColorLevel(1500);
        e.cortes->axial->setPosicaoCorte(brilho[2]);
        // The 3D pane: only what is above 2000 shows, white.
        vista3d = std::make_unique<CVolume3d>(&e);
        e.volume3d = vista3d.get();
        e.mapperVolume->SetInputConnection(e.estagioImagem->GetOutputPort());
        e.volume->SetMapper(e.mapperVolume);
        janela3d->SetSize(200, 200);
        janela3d->SetMultiSamples(0);
        janela3d->OffScreenRenderingOn();
        interador->SetRenderWindow(janela3d);
        vista3d->janela = janela3d;
        vista3d->configurarFundo();
        vtkVolumeProperty* p = e.volume->GetProperty();
        vtkNew<vtkPiecewiseFunction> opacidade;
        // The block's 1000 lies on the flat zero part and the voxel's 3000 on the flat opaque
        // part. A level that brings the voxel down to 2000 or less therefore leaves the pane with
        // no white pixel.
        opacidade->AddPoint(-100, 0);
        opacidade->AddPoint(2000, 0);
        opacidade->AddPoint(2100, 1);
        opacidade->AddPoint(4000, 1);
        p->SetScalarOpacity(opacidade);
        vtkNew<vtkColorTransferFunction> cor;
        cor->AddRGBPoint(-100, 1, 1, 1);
        cor->AddRGBPoint(4000, 1, 1, 1);
        p->SetColor(cor);
        // Nearest keeps the voxel at 3000 right up to its faces; linear interpolation would blend
        // it with the 1000 around it and shrink the spot. Without shading the spot stays plain
        // white, whatever the light's angle.
        p->SetInterpolationTypeToNearest();
        p->ShadeOff();
        vista3d->renderizador->AddVolume(e.volume);
        // Comes after AddVolume, because the camera is fitted to the bounds of what the renderer
        // already holds.
        vista3d->renderizador->ResetCamera();

        host = std::make_unique<Cwid2dFilter>();
        host->resize(373, 760);
        host->show();
        QApplication::processEvents();
        painel = host->painel();
        dialogo = criarDialogoProgresso(host.get());
        progresso = std::make_unique<ProgressoAbertura>(dialogo);
        e.progresso = progresso.get();
    }
    // The panel's window is destroyed while the study still exists, then the study is closed. The
    // test on vistas is needed because a test may already have called fecharEstudo, and estudo()
    // dereferences vistas.
    ~BancadaNivel() {
        if (vistas) estudo().progresso = nullptr;
        host.reset();
        fecharEstudo();
    }
    CVolumeCTR& estudo() { return vistas->estudo; }
    // Drops the study but leaves the panel alive, so its slider can still be read. The raw
    // pointers are cleared first, and vista3d goes before vistas because it was built on the study
    // inside it. A second call does nothing.
    void fecharEstudo() {
        if (!vistas) return;
        estudo().progresso = nullptr;
        estudo().volume3d = nullptr;
        vista3d.reset();
        vistas.reset();
    }
    QSlider* slider() const { return host->findChild<QSlider*>(QStringLiteral("sldMultiQUZ")); }
    /// Puts the slider on `nivel`, then presses and releases its handle (the
    /// "Advanced" section opened first, as the user does).
    void soltar(int nivel) {
        // A failed ASSERT here returns from soltar only; the calling test carries on with its next
        // line.
        QSlider* s = slider();
        ASSERT_NE(s, nullptr);
        // A second call in the same test finds the slider visible and leaves the section's button
        // alone.
        if (!s->isVisible()) {
            auto* avancado = host->findChild<QPushButton*>(QStringLiteral("btnAvancado2d"));
            ASSERT_NE(avancado, nullptr);
            avancado->click();
            QApplication::processEvents();
            ASSERT_TRUE(s->isVisible());
        }
        s->setValue(nivel);
        // The options are read after setValue, so the handle's rectangle is the one at the new
        // value. A click at an old position could land on the groove and move the slider instead
        // of just releasing it.
        const QStyleOptionSlider o = ozra::teste::opcaoSlider(s);
        const QPoint c = s->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, s).center();
        QTest::mousePress(s, Qt::LeftButton, {}, c);
        QTest::mouseRelease(s, Qt::LeftButton, {}, c);
        ASSERT_EQ(s->value(), nivel);
    }
    /// White pixels of the 3D pane, rendered now.
    int brancos3d() {
        janela3d->Render();
        vtkSmartPointer<vtkImageData> q = quadro(janela3d);
        int n = 0;
        // Reads three bytes a pixel, so quadro must deliver unsigned char RGB.
        const auto* p = static_cast<const unsigned char*>(q->GetScalarPointer());
        for (vtkIdType i = 0; i < q->GetNumberOfPoints(); ++i)
            if (p[3 * i] > 120 && p[3 * i + 1] > 120 && p[3 * i + 2] > 120) ++n;
        return n;
    }
    /// Grey of the axial pane at the bright voxel (dx voxels beside it),
    /// rendered now.
    int cinzaBrilho(int dx = 0) {
        // Reads the slice the constructor chose, so the axial pane must still stand at brilho[2].
        // With a side of 64, dx = 4 reads x = 39, still in the block, which gives the reference
        // grey.
        CCorte2d* axial = estudo().cortes->axial;
        axial->renderizar();
        return cinzaEm(axial, quadro(vistas->janelas.at(2)), brilho[0] + dx, brilho[1], brilho[2]);
    }

    int brilho[3] = {};
    std::unique_ptr<EstudoVistas> vistas;
    std::unique_ptr<CVolume3d> vista3d;
    // Held as a member so that the window outlives vista3d, which fecharEstudo releases earlier.
    vtkSmartPointer<vtkRenderWindow> janela3d = vtkSmartPointer<vtkRenderWindow>::New();
    vtkSmartPointer<vtkRenderWindowInteractor> interador = vtkSmartPointer<vtkGenericRenderWindowInteractor>::New();
    std::unique_ptr<Cwid2dFilter> host;
    CfrmFiltro2d* painel = nullptr;
    QProgressDialog* dialogo = nullptr;
    std::unique_ptr<ProgressoAbertura> progresso;
};

// overrideCursor() is null when no override is set, hence the first half of the test.
bool cursorEspera() {
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

}  // namespace

TEST(MultiEscala, ReleasedAt10TheLevelBuildsBesideTheWorkAndCancelKeepsLevel0) {
    // 256 a side is about 16.8 million voxels, 64 times the next test's volume. The checks below
    // need the build still running after six slice renders.
    BancadaNivel b(256, 256);
    ASSERT_NE(b.painel, nullptr);
    CVolumeCTR& e = b.estudo();
    ASSERT_TRUE(CfrmFiltro2d::modoTela());
    b.soltar(10);
    ASSERT_TRUE(e.niveis()->ocupado());
    EXPECT_TRUE(b.dialogo->isVisible());
    EXPECT_FALSE(b.dialogo->isModal()) << "the window stays usable";
    EXPECT_TRUE(cursorEspera());
    EXPECT_EQ(b.host->findChild<QLineEdit*>(QStringLiteral("txtMultiQUZ"))->text(), QStringLiteral("10"));
    // A slice scroll goes on rendering while the level builds.
    CCorte2d* axial = e.cortes->axial;
    int quadros = 0;
    AoRenderizar contar(b.vistas->janelas.at(2), [&] { ++quadros; });
    for (int i = 0; i < 6; ++i) {
        axial->setPosicaoCorte(100 + i);
        axial->renderizar();
        QApplication::processEvents();
    }
    // One frame for each explicit render; extra ones from processEvents are allowed.
    EXPECT_GE(quadros, 6);
    EXPECT_EQ(e.nivelEmConstrucao(), 10) << "the scroll did not wait for the build";
    // For review: the panel with the build's progress beside it (once the
    // progress has moved).
    for (int i = 0; i < 400 && b.dialogo->value() <= 0 && e.niveis()->ocupado(); ++i) {
        // Gives up after 400 turns without failing, and stops early if the build ends.
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QTest::qWait(1);
    }
    {
        const QPixmap painel = b.host->grab(), progresso = b.dialogo->grab();
        QPixmap junto(painel.width() + progresso.width() + 8, std::max(painel.height(), progresso.height()));
        junto.fill(Qt::white);
        QPainter p(&junto);
        p.drawPixmap(0, 0, painel);
        p.drawPixmap(painel.width() + 8, 0, progresso);
        p.end();
        // QPixmap::save creates no folders and would return false without this one.
        QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots"));
        EXPECT_TRUE(junto.save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/filtro2d-multiescala.png")));
    }
    auto* cancelar = b.dialogo->findChild<QPushButton*>();
    ASSERT_NE(cancelar, nullptr);
    QTest::mouseClick(cancelar, Qt::LeftButton);
    ASSERT_TRUE(esperarNiveis(e));
    EXPECT_FALSE(e.imagens[10]);
    EXPECT_EQ(b.slider()->value(), 0);
    EXPECT_EQ(b.painel->nivelEmUso(), 0);
    EXPECT_EQ(b.host->findChild<QLineEdit*>(QStringLiteral("txtMultiQUZ"))->text(), QStringLiteral("0"));
    EXPECT_EQ(axial->mapper->GetInputAlgorithm(), e.estagioImagem.Get()) << "the views keep the study's image";
    EXPECT_FALSE(cursorEspera());
    EXPECT_FALSE(b.dialogo->isVisible());
}

TEST(MultiEscala, TheFinishedLevelTakesAnIsolatedBrightVoxelAwayInThe3dAndSlicePanes) {
    BancadaNivel b(64, 64);
    ASSERT_NE(b.painel, nullptr);
    CVolumeCTR& e = b.estudo();
    // Taken before any level is applied, as the reference for both states: about 85, so the raw
    // voxel at about 255 clears bloco + 60 easily.
    const int bloco = b.cinzaBrilho(4);
    EXPECT_GT(bloco, 30);
    EXPECT_GT(b.brancos3d(), 0);
    EXPECT_GT(b.cinzaBrilho(), bloco + 60);
    b.soltar(10);
    ASSERT_TRUE(esperarNiveis(e));
    ASSERT_TRUE(e.imagens[10]);
    EXPECT_EQ(b.painel->nivelEmUso(), 10);
    EXPECT_EQ(b.brancos3d(), 0);
    EXPECT_NEAR(b.cinzaBrilho(), bloco, 3) << "the voxel shows the block's grey";
    EXPECT_FALSE(cursorEspera());
    // Back to 0: the study's own image again, the voxel bright.
    b.soltar(0);
    // Nothing is waited for here: going back to 0 must have switched the view's input by the time
    // soltar returns.
    EXPECT_EQ(e.cortes->axial->mapper->GetInputAlgorithm(), e.estagioImagem.Get());
    EXPECT_GT(b.cinzaBrilho(), bloco + 60);
    EXPECT_GT(b.brancos3d(), 0);
}

TEST(MultiEscala, ClosingTheStudyMidBuildEndsCleanly) {
    BancadaNivel b(256, 256);
    ASSERT_NE(b.painel, nullptr);
    b.soltar(10);
    ASSERT_TRUE(b.estudo().niveis()->ocupado());
    ASSERT_TRUE(cursorEspera());
    // From here estudo() must not be called, so what follows looks only at the cursor and the
    // panel.
    b.fecharEstudo();
    EXPECT_FALSE(cursorEspera());
    EXPECT_EQ(b.slider()->value(), 0) << "back on the level in use";
    // Delivers events still queued from the build now that the study is gone; a late one that
    // touched it would show up here.
    QApplication::processEvents();
}

TEST(MultiEscala, WithTheBackgroundBuildALevelItQueuedIsWaitedForNotBuiltAgain) {
    BancadaNivel b(160, 120);
    ASSERT_NE(b.painel, nullptr);
    CVolumeCTR& e = b.estudo();
    configuracaoGlobal()->gravarValor(QStringLiteral("segundoPlano"), QStringLiteral("S"), false);
    // Baseline for the count at the end: 1 for the level asked for plus 3 from the background
    // makes 4, and building level 6 twice would make 5.
    const int antes = e.niveis()->construidos();
    b.soltar(1);
    // Level 1 in place, the background build of 5, 6 and 7 queued behind it.
    for (int i = 0; i < 100000 && !e.imagens[1]; ++i) QApplication::processEvents(QEventLoop::AllEvents, 5);
    // The loop above polls for level 1 alone, because esperarNiveis would let the queue run on and
    // level 6 has to be still pending when the slider asks for it.
    ASSERT_TRUE(e.imagens[1]);
    ASSERT_TRUE(e.niveis()->pendente(6));
    b.soltar(6);
    EXPECT_TRUE(cursorEspera());
    ASSERT_TRUE(esperarNiveis(e));
    EXPECT_TRUE(e.imagens[6]);
    EXPECT_EQ(b.painel->nivelEmUso(), 6);
    for (int n : {5, 7}) EXPECT_TRUE(e.imagens[n]) << n;
    EXPECT_EQ(e.niveis()->construidos() - antes, 4) << "levels 1, 5, 6 and 7, each once";
    EXPECT_FALSE(cursorEspera());
    // Every bench writes "N" when built, so a later test starts the same even if an ASSERT above
    // left early.
    configuracaoGlobal()->gravarValor(QStringLiteral("segundoPlano"), QStringLiteral("N"), false);
}
