// The special geometry through the real main window, shown on the X server,
// on the phantom sphere study: tried as a new user would (the Endo tab's
// vectors panel, Spatial Geometry, the threshold sliders dragged, "Poupa"
// picked from the preset list, Generate), the surfaces the two kinds build
// checked as data (a closed surface enclosing the sphere's volume), the
// preview checked in the panes' pixels, the crop reaching the window's
// dispatcher, and the screenshot build/screenshots/planning/special-geometry.png.
#include "ApoioGeometria.h"

#include "app/Lados.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/FantasmaJanela.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CElementosWidget.h"
#include "panels/CVectorWidget.h"
#include "panels/CfrmGeometriaEspecial.h"
#include "stores/TiposAtor.h"
#include "support/ArrastarSlider.h"
#include "support/ServidorProprio.h"
#include "ui_QUZ3dView.h"

#include <gtest/gtest.h>

#include <QVTKOpenGLNativeWidget.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <vtkActor.h>

using namespace ozra::teste;

namespace {

/// Opens the combo's list with a click, moves to the entry `texto` with
/// the keyboard (the entries passed on the way are only highlighted) and
/// picks it with Return.
void escolherNaLista(QComboBox* c, const QString& texto) {
    const int k = c->findText(texto);
    ASSERT_GE(k, 0) << texto.toStdString();
    QTest::mouseClick(c, Qt::LeftButton);
    QAbstractItemView* v = c->view();
    ASSERT_TRUE(esperarAte([v] { return v->isVisible(); }, 2000)) << "the list opens";
    while (v->currentIndex().row() != k) QTest::keyClick(v, v->currentIndex().row() < k ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(v, Qt::Key_Return);
    ASSERT_TRUE(esperarAte([v] { return !v->isVisible(); }, 2000));
    EXPECT_EQ(c->currentIndex(), k);
}

/// Pixels in the preview's red (lit or not).
int vermelhos(const QImage& q) {
    int n = 0;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x) {
            const QRgb p = q.pixel(x, y);
            n += qRed(p) > 90 && qGreen(p) < 0.45 * qRed(p) && qBlue(p) < 0.45 * qRed(p);
        }
    return n;
}

/// The main window on the sphere study, shown.
struct JanelaEsfera {
    QUZ3dView j;
    std::unique_ptr<Fantasma> f;
    JanelaEsfera() {
        j.resize(1400, 900);
        j.move(0, 0);
        j.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&j));
        f = std::make_unique<Fantasma>(&j, 0, kEspacamentoEsfera, kLadoEsfera * kEspacamentoEsfera);
        vtkSmartPointer<vtkImageData> esfera = imagemEsfera();
        f->imagem = esfera;
        f->estudo->imagemBruta = esfera;
        f->estudo->estagioImagem->SetInputData(esfera);
        f->estudo->estagioImagem->Update();
        esfera->GetBounds(f->estudo->limites);
        f->estudo->pastaEstudo = pastaPessoal() + QStringLiteral("/estudo");
        f->estudo->pastaCaso = pastaPessoal() + QStringLiteral("/estudo_imagens");
        QDir().mkpath(f->estudo->pastaEstudo);
        f->ligarMontado(j);
        f->cortes->moverCortes(kCentroEsfera, kCentroEsfera, kCentroEsfera);
        f->cortes->renderizarCortes();
        esperarMs(50);
    }
    ~JanelaEsfera() {
        if (auto* d = dialogo()) d->hide();
        j.desligarPaineis();
        f.reset();
    }
    CVolumeCTR* estudo() const { return f->estudo.get(); }
    CfrmGeometriaEspecial* dialogo() const {
        return j.findChild<CfrmGeometriaEspecial*>(QStringLiteral("CfrmGeometriaEspecial"));
    }
    QImage quadro(int lado) const {
        CFormBuilder* b = j.builderDoLado(lado);
        return b && b->janelaVTK() ? b->janelaVTK()->grabFramebuffer() : QImage();
    }
    /// The Endo tab, then Spatial Geometry in its vectors panel.
    CfrmGeometriaEspecial* abrirGeometria() {
        QTabWidget* abas = j.ui->tabWidget;
        const int aba = abas->indexOf(j.ui->tabEndo);
        EXPECT_GE(aba, 0);
        QTabBar* barra = abas->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, Qt::NoModifier, barra->tabRect(aba).center());
        EXPECT_EQ(abas->currentIndex(), aba);
        QPushButton* botao = j.ui->widVector->ui->btnGeometriaEspecial;
        EXPECT_TRUE(botao->isVisible());
        QTest::mouseClick(botao, Qt::LeftButton);
        CfrmGeometriaEspecial* d = dialogo();
        EXPECT_TRUE(d);
        if (!d) return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        // Beside the window's panes, as a user would put it.
        d->move(560, 470);
        esperarMs(50);
        return d;
    }
    CAtor* preview(CfrmGeometriaEspecial* d) const {
        const int i = d->elementoAtual();
        return i < 0 ? nullptr : estudo()->elementos->elemento(i);
    }
};

}  // namespace

TEST(GeometriaJanela, TriedAsANewUserPoupaFromTheVectorsPanelIsListedAndWrittenIntoTheCaseFolder) {
    prepararGeometria();
    UsuarioRoteiro u;
    JanelaEsfera t;
    const int antes = static_cast<int>(t.estudo()->elementos->elementos.size());
    CfrmGeometriaEspecial* d = t.abrirGeometria();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Spatial Geometry"));
    EXPECT_EQ(d->width(), 800);
    // A second click shows the same dialog.
    QTest::mouseClick(t.j.ui->widVector->ui->btnGeometriaEspecial, Qt::LeftButton);
    EXPECT_EQ(t.j.findChildren<CfrmGeometriaEspecial*>().size(), 1);

    // The thresholds dragged: one preview, listed in the elements panel.
    arrastarSlider(d->ui->sldThresholdInicial, 300);
    arrastarSlider(d->ui->sldThresholdFinal, 2500);
    ASSERT_TRUE(esperarAte([&] { return t.preview(d) != nullptr; }));
    EXPECT_EQ(t.estudo()->elementos->elementos.size(), antes + 1);
    CElementosWidget* painel = t.j.ui->widElementos;
    EXPECT_EQ(painel->quantidadeAtores(), antes + 1);

    // "Poupa" from the preset list: the Pulp type and its values.
    escolherNaLista(d->ui->cmbPresets, QStringLiteral("Poupa"));
    EXPECT_EQ(d->ui->cmbTipos->currentIndex(), 1);
    EXPECT_EQ(d->ui->cmbTipos->currentText(), QStringLiteral("Pulp"));
    EXPECT_TRUE(d->ui->textureContainer->isVisible());
    EXPECT_TRUE(u.textos().contains(QStringLiteral("The filter saved in the preset was not found: Polpa.f3d")));
    const int reconstrucoes = d->reconstrucoes();
    ASSERT_TRUE(esperarAte([&] { return d->reconstrucoes() > reconstrucoes; }));
    // The window around the seed narrowed to the sphere's value.
    arrastarSlider(d->ui->sldThresholdInicial, 100);
    arrastarSlider(d->ui->sldThresholdFinal, 100);
    d->ui->sldThresholdInicial->setValue(100);
    d->ui->sldThresholdFinal->setValue(100);

    u.roteiro.responderTexto(true, QStringLiteral("polpa 11"));
    QTest::mouseClick(d->ui->btnGerar, Qt::LeftButton);
    const int i = antes;
    CAtor* a = t.estudo()->elementos->elemento(i);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->tipo, kTipoAtorGenerico);
    // Into the case, never into the DICOM folder the study was read from.
    const QString arquivo = t.estudo()->pastaCaso + QStringLiteral("/polpa 11.stl");
    EXPECT_TRUE(QFileInfo(arquivo).isFile()) << arquivo.toStdString();
    EXPECT_TRUE(QDir(t.estudo()->pastaEstudo).isEmpty());
    ASSERT_GT(painel->quantidadeAtores(), i);
    EXPECT_EQ(painel->itemAtor(i)->text(), QStringLiteral("polpa 11")) << "listed under the name given";
    EXPECT_EQ(painel->linhaAtual(), i) << "and selected";
    EXPECT_TRUE(painel->itemAtor(i)->isSelected());
    // The pulp is the sphere.
    vtkPolyData* m = malhaDe(a);
    ASSERT_TRUE(m);
    EXPECT_EQ(bordasAbertas(m), 0);
    EXPECT_NEAR(volumeMalha(m), volumeEsfera(), 0.1 * volumeEsfera());
    EXPECT_EQ(d->elementoAtual(), -1);
    EXPECT_TRUE(t.estudo()->alterado);
}

namespace {

void esferaDaLesaoEDaPolpa() {
    prepararGeometria();
    UsuarioRoteiro u;
    JanelaEsfera t;
    const int vermelhos3dAntes = vermelhos(t.quadro(kLado3d));
    const int vermelhosAxialAntes = vermelhos(t.quadro(kLadoAxial));
    CfrmGeometriaEspecial* d = t.abrirGeometria();
    ASSERT_TRUE(d);

    // Lesion 40 .. 300, compact 4, filled: the sphere of 200 in air.
    d->ui->sldThresholdInicial->setValue(400);
    d->ui->sldThresholdFinal->setValue(3000);
    ASSERT_EQ(d->parametrosGeometria(), QStringLiteral("40;300;4;0;60;1"));
    ASSERT_TRUE(esperarAte([&] { return t.preview(d) != nullptr && malhaDe(t.preview(d))->GetNumberOfPolys() > 0; }));
    CAtor* a = t.preview(d);
    vtkPolyData* m = malhaDe(a);
    EXPECT_EQ(bordasAbertas(m), 0) << "a closed surface";
    // At 0.4 magnification the voxels are 1.25 mm and the 0 to 200 step is
    // spread over one of them: the surface at 40 lies 0.3 of a voxel
    // (0.375 mm) outside the step's middle, the sphere's edge. Within 5 %
    // of the volume of that larger sphere (4677 mm³; the sphere's own is
    // 4189 mm³).
    const double r = kRaioEsfera + 0.3 * 1.25;
    const double esperado = 4.0 / 3.0 * kPi * r * r * r;
    EXPECT_NEAR(a->volumeCubico, esperado, 0.05 * esperado) << a->volumeCubico;
    EXPECT_NEAR(volumeMalha(m), a->volumeCubico, 1e-6 * volumeEsfera());
    double b[6];
    a->ator->GetBounds(b);
    for (int e = 0; e < 3; ++e) {
        EXPECT_NEAR(b[2 * e], kCentroEsfera - kRaioEsfera, 1.25) << e;
        EXPECT_NEAR(b[2 * e + 1], kCentroEsfera + kRaioEsfera, 1.25) << e;
    }
    esperarMs(100);
    const int vermelhos3d = vermelhos(t.quadro(kLado3d));
    const int vermelhosAxial = vermelhos(t.quadro(kLadoAxial));
    EXPECT_GT(vermelhos3d, vermelhos3dAntes + 2000) << "the red sphere in the 3D pane";
    EXPECT_GT(vermelhosAxial, vermelhosAxialAntes + 40) << "its outline on the axial slice";
    // Half transparent: fewer pure reds in the 3D pane, no rebuild.
    const int n = d->reconstrucoes();
    d->ui->sldTransparencia->setValue(30);
    esperarMs(100);
    EXPECT_LT(vermelhos(t.quadro(kLado3d)), vermelhos3d);
    EXPECT_EQ(d->reconstrucoes(), n);
    d->ui->sldTransparencia->setValue(100);

    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/planning");
    QDir().mkpath(pasta);
    t.j.raise();
    d->raise();
    esperarMs(300);
    const QImage tela = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    ASSERT_FALSE(tela.isNull());
    EXPECT_TRUE(tela.save(pasta + QStringLiteral("/special-geometry.png")));
    EXPECT_GT(vermelhos(tela), 2000) << "the screenshot shows the surface";

    // Pulp seeded at the slices' crossing, the sphere's centre: the sphere.
    d->ui->cmbTipos->setCurrentIndex(1);
    d->ui->sldThresholdInicial->setValue(100);
    d->ui->sldThresholdFinal->setValue(100);
    ASSERT_EQ(d->parametrosGeometria(), QStringLiteral("100;100;4;0;60;1"));
    const int antesPolpa = d->reconstrucoes();
    ASSERT_TRUE(esperarAte([&] { return d->reconstrucoes() > antesPolpa; }));
    m = malhaDe(t.preview(d));
    EXPECT_EQ(bordasAbertas(m), 0);
    EXPECT_NEAR(volumeMalha(m), volumeEsfera(), 0.1 * volumeEsfera());
    t.preview(d)->ator->GetBounds(b);
    for (int e = 0; e < 3; ++e) {
        EXPECT_NEAR(b[2 * e], kCentroEsfera - kRaioEsfera, 1.5) << e;
        EXPECT_NEAR(b[2 * e + 1], kCentroEsfera + kRaioEsfera, 1.5) << e;
    }

    // Crop: through the window's dispatcher ("btnCortar"); the window's own
    // crop button follows, and the next surface stays inside the box.
    ASSERT_FALSE(t.estudo()->recorteLigado);
    QTest::mouseClick(d->ui->btnRecortar, Qt::LeftButton);
    EXPECT_TRUE(t.estudo()->recorteLigado);
    EXPECT_TRUE(d->ui->btnRecortar->isChecked());
    EXPECT_TRUE(t.j.ui->btnCortar->isChecked());
    // The box the open road sets (the whole volume), then its x maximum
    // moved to the sphere's centre: half the sphere stays.
    t.estudo()->resetarCaixaRecorte();
    double* caixa = t.f->cortes->caixaRecorte;  // xmin, ymin, xmax, ymax, zmin, zmax
    caixa[2] = kCentroEsfera;
    t.estudo()->atualizarLimitesRecorte();
    d->ui->cmbTipos->setCurrentIndex(0);
    const int antesRecorte = d->reconstrucoes();
    ASSERT_TRUE(esperarAte([&] { return d->reconstrucoes() > antesRecorte; }));
    t.preview(d)->ator->GetBounds(b);
    EXPECT_LT(b[1], kCentroEsfera + 1.5) << "cut at the box";
    EXPECT_NEAR(b[0], kCentroEsfera - kRaioEsfera, 1.25);
    QTest::mouseClick(d->ui->btnRecortar, Qt::LeftButton);
    EXPECT_FALSE(t.estudo()->recorteLigado);
    EXPECT_FALSE(d->ui->btnRecortar->isChecked());
    EXPECT_FALSE(t.j.ui->btnCortar->isChecked());
}

}  // namespace

// The screenshot is of the screen, the dialog over the window: on a server
// of its own, where no test beside it shows a window over them.
TEST(GeometriaJanela, LesionAndPulpBuildTheSphereShownInTheViewsAndTheCropReachesTheWindow) {
    prepararGeometria();
    noServidorProprio(
        "OZRA_GEOMETRIA_SERVIDOR_PROPRIO",
        QStringLiteral("GeometriaJanela.LesionAndPulpBuildTheSphereShownInTheViewsAndTheCropReachesTheWindow"),
        QStringLiteral("1920x1080x24"), esferaDaLesaoEDaPolpa);
}
