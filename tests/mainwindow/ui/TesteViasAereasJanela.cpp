// The airway volume tried in the shown window as a user would: a curve down
// the phantom's airway, "Calculate Volume" from the menu with the level
// dialog answered, and the coloured airway in the 3D pane.
#include "ApoioPaineis.h"
#include "FantasmaJanela.h"
#include "JanelaFantasma.h"

#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/Lados.h"
#include "app/ui/CGUIGrid.h"
#include "app/ui/JanelasFerramenta.h"
#include "mainwindow/ui/AcoesRotina.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "mainwindow/ui/Rotinas.h"
#include "stores/CAtor.h"
#include "stores/Filtro.h"
#include "stores/ItemTemplate.h"
#include "stores/Template.h"
#include "support/AmbienteTeste.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/volume3d/CListaElementos.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <QVTKOpenGLNativeWidget.h>
#include <vtkRenderWindow.h>

#include <cmath>
#include <memory>

using namespace ozra::teste;

namespace {

constexpr double kEsp = 0.5;

/// Tissue (40) with an air cavity (-1000) 40 mm high whose elliptic section
/// (14 × 9 mm) narrows to half in its middle; 60 × 50 × 56 mm.
vtkSmartPointer<vtkImageData> viasAereas() {
    auto img = vtkSmartPointer<vtkImageData>::New();
    img->SetDimensions(int(60 / kEsp), int(50 / kEsp), int(56 / kEsp));
    img->SetSpacing(kEsp, kEsp, kEsp);
    img->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<short*>(img->GetScalarPointer());
    const int* d = img->GetDimensions();
    for (int k = 0; k < d[2]; ++k)
        for (int j = 0; j < d[1]; ++j)
            for (int i = 0; i < d[0]; ++i) {
                const double x = i * kEsp, y = j * kEsp, z = k * kEsp;
                const double f = 1 - 0.5 * std::exp(-std::pow((z - 28) / 5, 2));
                const double u = (x - 30) / (7 * f), v = (y - 25) / (4.5 * f);
                *p++ = z >= 8 && z < 48 && u * u + v * v <= 1 ? -1000 : 40;
            }
    return img;
}

/// The shown window over a phantom study, its panes attached and both
/// views drawn; with `vias` the airway phantom replaces the bone block, as
/// the open road would leave it.
struct JanelaVias : JanelaFantasma {
    explicit JanelaVias(bool vias)
        : JanelaFantasma([vias](Fantasma& f) {
              if (!vias) return;
              f.imagem = viasAereas();
              f.estudo->imagemBruta = f.imagem;
              f.estudo->estagioImagem->SetInputData(f.imagem);
              f.estudo->estagioImagem->Update();
              f.imagem->GetBounds(f.estudo->limites);
          }) {}
    /// A curve element down the airway's axis, its points from z `de` to
    /// `ate` (mm) in that order.
    void curva(double de, double ate) {
        CAtor* a = f->estudo->elementos->adicionarCurva(QStringLiteral("Curva vias"));
        const double passo = ate > de ? 4 : -4;
        for (double z = de; passo > 0 ? z <= ate : z >= ate; z += passo) {
            ItemTemplate it;
            it.x = 30;
            it.y = 25;
            it.z = z;
            a->curva->itens.append(it);
        }
    }
};

}  // namespace

TEST(ViasAereasJanela, ACurveDownTheAirwayAndCalculateVolumeColourTheAirwayIn3d) {
    JanelaVias t(true);
    QUZ3dView& j = t.j;
    RoteiroInstalado& r = t.r;
    Fantasma& f = *t.f;
    // A binary 3D filter (the program's own kind): bone white, soft tissue
    // and air clear.
    Filtro osso;
    osso.color = {PontoCor{-1000, 0, 0, 0, 0.5, 0}, PontoCor{500, 0, 0, 0, 0.5, 0}, PontoCor{1000, 1, 1, 1, 0.5, 0},
                  PontoCor{3000, 1, 1, 1, 0.5, 0}};
    osso.scalarOpacity = {PontoOpacidade{-1000, 0, 0.5, 0}, PontoOpacidade{500, 0, 0.5, 0},
                          PontoOpacidade{1000, 1, 0.5, 0}, PontoOpacidade{3000, 1, 0.5, 0}};
    const QString filtro = configuracaoGlobal()->pastaDados + "osso-vias.f3d";
    ASSERT_TRUE(osso.salvar(filtro));
    f.vista->carregarFiltro(filtro);
    ASSERT_FALSE(f.vista->camadasFiltro.empty());

    // The curve the user drew down the airway, from its top to its bottom.
    t.curva(44, 12);

    // The pane before: tissue and air clear.
    f.vista->janela->Render();
    QCoreApplication::processEvents();
    const QImage antes = j.builderDoLado(kLado3d)->janelaVTK()->grabFramebuffer();

    // "Calculate Volume" from the menu; the level dialog keeps 100.
    int faixa[2] = {-1, -1};
    r.roteiro.responderDialogo([&](QDialog* d) {
        auto* s = d->findChild<QSlider*>();
        if (!s) return int(QDialog::Rejected);
        faixa[0] = s->minimum();
        faixa[1] = s->maximum();
        EXPECT_EQ(s->value(), 100);
        return int(QDialog::Accepted);
    });
    j.ui->actionVias_Aereas->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(r.roteiro.dialogosExecutados, 1);
    EXPECT_EQ(faixa[0], 0);
    EXPECT_EQ(faixa[1], 1000);

    // The volume: the air of the scanned slices (z 12 to 44 mm).
    long ar = 0;
    const int* d = f.imagem->GetDimensions();
    const auto* v = static_cast<const short*>(f.imagem->GetScalarPointer());
    for (int k = int(12 / kEsp); k <= int(44 / kEsp); ++k)
        for (long n = 0; n < long(d[0]) * d[1]; ++n) ar += v[long(k) * d[0] * d[1] + n] == -1000;
    const double esperado = ar * kEsp * kEsp * kEsp;
    EXPECT_NEAR(f.vista->volumeVias, esperado, esperado * 0.01);
    EXPECT_LT(f.vista->contagemMinima * 2, f.vista->contagemMaxima);
    // The axial view went to the narrowest slice, at the waist (z 28 mm).
    EXPECT_NEAR(f.cortes->axial->posicaoCorte(), 28, 1.5);

    // The 3D pane, turned to the front preset, shows the airway coloured:
    // blue where it is wide, warmer toward the waist.
    f.vista->janela->Render();
    QCoreApplication::processEvents();
    const QImage q = j.builderDoLado(kLado3d)->janelaVTK()->grabFramebuffer();
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/vias-aereas";
    QDir().mkpath(pasta);
    EXPECT_TRUE(q.save(pasta + "/vias-aereas-3d.png"));
    ASSERT_EQ(q.size(), antes.size());
    // The pixels the airway changed, and their colour by row: blue where it
    // is wide (the ends), toward red at the waist (the middle rows).
    int mudados = 0, azuis = 0, topo = q.height(), base = -1;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x) {
            const QRgb p = q.pixel(x, y), a = antes.pixel(x, y);
            if (std::abs(qRed(p) - qRed(a)) + std::abs(qGreen(p) - qGreen(a)) + std::abs(qBlue(p) - qBlue(a)) < 30)
                continue;
            ++mudados;
            azuis += qBlue(p) > qRed(p) + 40 && qBlue(p) > qGreen(p) + 40;
            topo = std::min(topo, y);
            base = std::max(base, y);
        }
    ASSERT_GT(mudados, 500) << "the airway is drawn";
    EXPECT_GT(azuis, mudados / 4) << "the wide airway is drawn blue";
    // Red minus blue along the middle column: at the waist against the ends.
    const auto vermelhoMenosAzul = [&](int y) {
        const QRgb p = q.pixel(q.width() / 2, y);
        return qRed(p) - qBlue(p);
    };
    const int meio = (topo + base) / 2, quarto = (base - topo) / 8;
    EXPECT_GT(vermelhoMenosAzul(meio), vermelhoMenosAzul(topo + quarto) + 40) << "the waist is redder than the top";
    EXPECT_GT(vermelhoMenosAzul(meio), vermelhoMenosAzul(base - quarto) + 40) << "the waist is redder than the base";
}

// "Resize volume" from the menu writes the enlarged volume beside the study's
// and asks to open the exam again; an existing "Volume.dquz" is kept.
TEST(ViasAereasJanela, ResizeVolumeFromTheMenuWritesTheEnlargedVolume) {
    JanelaVias t(false);
    RoteiroInstalado& r = t.r;
    Fantasma& f = *t.f;
    const QString pasta = pastaPessoal() + QStringLiteral("/redimensionar");
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    f.estudo->pastaCaso = pasta;
    for (const bool existia : {false, true}) {
        SCOPED_TRACE(existia ? "beside Volume.dquz" : "no Volume.dquz");
        QFile::remove(pasta + "/Volume.mha");
        QFile::remove(pasta + "/Volume.dquz");
        if (existia) gravarArquivo(pasta + "/Volume.dquz", "anterior");
        const int antes = r.roteiro.mostradas.size();
        t.j.ui->actionRedimensionar_Volume->trigger();
        QCoreApplication::processEvents();
        ASSERT_EQ(r.roteiro.mostradas.size(), antes + 1);
        EXPECT_TRUE(r.roteiro.mostradas.last().texto.startsWith("Abra o exame novamente") ||
                    r.roteiro.mostradas.last().texto.startsWith("Open the exam again"));
        // 64³ voxels and 100 more on each axis, 16-bit.
        const QString feito = existia ? pasta + "/Volume.mha" : pasta + "/Volume.dquz";
        EXPECT_GE(QFileInfo(feito).size(), 164LL * 164 * 164 * 2);
        if (existia) {
            EXPECT_EQ(lerArquivo(pasta + "/Volume.dquz"), QByteArray("anterior"));
        } else {
            EXPECT_FALSE(QFile::exists(pasta + "/Volume.mha"));
        }
    }
}

// The routine panel's controls on the real study: "Calcular Volume"'s
// "Mostrar" runs the airway tool with its slider's level; the density
// dialog's "Refresh" measures the cube of its size in mm and switches the
// crop on.
TEST(ViasAereasJanela, TheRoutinePanelButtonsRunTheToolsOnTheStudy) {
    JanelaVias t(true);
    Fantasma& f = *t.f;
    f.estudo->publicarRotinas();  // as the open road does
    // The grids' buttons reach the routine actions, as at start-up.
    const CGUIGrid::Despachante despachoAnterior = CGUIGrid::definirDespachante(&processarAcaoRotina);
    t.curva(12, 44);
    CGUIGrid* g = carregarRotina(QStringLiteral("Calcular Volume"));
    ASSERT_TRUE(g);
    auto* mostrar = g->findChild<QPushButton*>("btnMostrarVias_Aereas");
    ASSERT_TRUE(mostrar);
    mostrar->click();
    QCoreApplication::processEvents();
    EXPECT_GT(f.vista->volumeVias, 0);
    EXPECT_TRUE(f.estudo->volume2);
    const double volume = f.vista->volumeVias;

    // The density cube of 10 mm at the crossing (30, 25, 28).
    f.cortes->moverCortes(30, 25, 28);
    CGUIGrid* d = abrirDensidadeMedia();
    ASSERT_TRUE(d);
    auto* tamanho = d->findChild<QSpinBox*>("txtTamanho");
    ASSERT_TRUE(tamanho);
    tamanho->setValue(10);
    d->findChild<QPushButton*>("btnRun")->click();
    QCoreApplication::processEvents();
    const QString texto = d->findChild<QLabel*>("lblsaida")->text();
    EXPECT_TRUE(texto.startsWith("Densidade Media : ")) << texto.toStdString();
    EXPECT_TRUE(f.estudo->recorteLigado);
    EXPECT_DOUBLE_EQ(f.cortes->caixaRecorte[0], 25);
    EXPECT_DOUBLE_EQ(f.cortes->caixaRecorte[2], 35);
    EXPECT_DOUBLE_EQ(f.cortes->caixaRecorte[5], 33);
    EXPECT_DOUBLE_EQ(f.vista->volumeVias, volume);

    CGUIGrid::definirDespachante(despachoAnterior);
}
