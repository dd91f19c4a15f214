// The 2D filter panel over a phantom study with its three main slice views:
// slider moves reach the image property, the sharpen pair and the frame;
// the second-volume rules; the entries; the targets; the reset for a new
// study; the histogram counted once per image.

#include "BancadaFiltro2d.h"
#include "app/ui/EscolhaCor.h"
#include "filters/CHistograma2dWidget.h"
#include "filters/CfrmFiltro2d.h"
#include "filters/Cwid2dFilter.h"
#include "filters/HistogramaImagem.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "stores/CFiltroPreset.h"
#include "support/EsperaNiveis.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CFatiaCTR.h"
#include "views/slices/EstudoVistas.h"
#include "views/slices/PanControle.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <vtkGenericRenderWindowInteractor.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkLookupTable.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkWindowToImageFilter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

using namespace ozra::teste;

namespace {}  // namespace

// Follows a slider's value from the panel to each place it must reach: the image property, the
// sharpen values held by the three views, and the pixels of the rendered axial window.
TEST(Filtro2d, SlidersLevamJanelaNitidezEFatorAosTresCortesERenderizam) {
    Bancada b;
    ASSERT_NE(b.painel, nullptr);
    EXPECT_EQ(b.vistas->estudo.filtro2d, b.painel);
    EXPECT_EQ(b.painel->janelaAlvo, 3);
    int renders = 0;
    // Counts the renders of the axial window while it lives. It is declared after the bench and
    // the counter, so it goes before either of them.
    AoRenderizar contar(b.vistas->janelas.at(2), [&] { ++renders; });

    b.ui->sldLevel->setValue(500);
    b.ui->sldWindow->setValue(1000);
    EXPECT_DOUBLE_EQ(b.propriedade()->GetColorWindow(), 1000);
    EXPECT_DOUBLE_EQ(b.propriedade()->GetColorLevel(), 500);
    EXPECT_EQ(b.ui->txtWindow->text(), QStringLiteral("1000"));
    // Two moves must give at least one render each; the exact number is left open.
    EXPECT_GE(renders, 2);
    CCorte2d* axial = b.cortes()->axial;
    // The cube (1000) is white in window 1000 at level 500.
    auto q = quadro(b.vistas->janelas.at(2));
    // Window 1000 at level 500 spans 0 to 1000, so the cube's 1000 sits at the white end. The
    // limit of 250 leaves a little room below 255.
    EXPECT_GE(cinzaEm(axial, q, 32, 32, 31), 250);
    b.ui->sldWindow->setValue(4000);
    b.ui->sldLevel->setValue(2000);
    q = quadro(b.vistas->janelas.at(2));
    // Window 4000 at level 2000 spans 0 to 4000: 1000 / 4000 * 255 is about 64.
    EXPECT_NEAR(cinzaEm(axial, q, 32, 32, 31), 64, 8);
    salvarCaptura(q, QStringLiteral("filtro2d_axial.png"));

    // The views take the slider positions as they are: radius 150 arrives as 150, not as the 1.5
    // its text box stands for.
    b.ui->sldAmount->setValue(20);
    b.ui->sldRadius->setValue(150);
    for (CCorte2d* v : {b.cortes()->axial, b.cortes()->sagital, b.cortes()->coronal}) {
        EXPECT_EQ(v->nitidez, 20);
        EXPECT_DOUBLE_EQ(v->raio, 150);
        EXPECT_EQ(v->nitidezAtiva(), 1);
    }
    // These three sliders are percentages, so 30 becomes 0.30 in the property.
    b.ui->sldOpacidade->setValue(30);
    b.ui->sldAmbiente->setValue(40);
    b.ui->sldDifuso->setValue(50);
    EXPECT_DOUBLE_EQ(b.propriedade()->GetOpacity(), 0.30);
    EXPECT_DOUBLE_EQ(b.propriedade()->GetAmbient(), 0.40);
    EXPECT_DOUBLE_EQ(b.propriedade()->GetDiffuse(), 0.50);
    // The histogram follows the window in force.
    EXPECT_DOUBLE_EQ(b.painel->histograma->window, 4000);
    EXPECT_DOUBLE_EQ(b.painel->histograma->level, 2000);
}

TEST(Filtro2d, SegundoVolumeSegueComOpacidadeComplementarOuJanelaFixa) {
    Bancada b;
    ASSERT_NE(b.painel, nullptr);
    vtkImageProperty* p2 = b.cortes()->propriedade2;
    ASSERT_NE(p2, nullptr);
    b.ui->sldOpacidade->setValue(30);
    b.ui->sldWindow->setValue(1500);
    b.ui->btnAplicar->click();
    EXPECT_DOUBLE_EQ(b.propriedade()->GetOpacity(), 0.30);
    // The second volume gets what the first leaves, 1 - 0.30 = 0.70. The subtraction isn't exact
    // in binary, hence the tolerance.
    EXPECT_NEAR(p2->GetOpacity(), 0.70, 1e-12);
    EXPECT_DOUBLE_EQ(p2->GetColorWindow(), 1500);

    // A second volume shown in a main view keeps a fixed window, its opacity stays.
    b.cortes()->sagital->setImagem(fantasma());
    ASSERT_TRUE(b.cortes()->sagital->imagem2);
    // Set by hand to a value the panel would not work out itself: the complement rule would give
    // 0.70, so a remaining 0.5 proves that the opacity was left alone.
    p2->SetOpacity(0.5);
    b.ui->btnAplicar->click();
    // Window 255 at level 127.5 spans 0 to 255.
    EXPECT_DOUBLE_EQ(p2->GetColorWindow(), 255);
    EXPECT_DOUBLE_EQ(p2->GetColorLevel(), 127.5);
    EXPECT_DOUBLE_EQ(p2->GetOpacity(), 0.5);
    // The view's second image goes and the window returns to 1500, so the 255 expected below can
    // come only from the lookup table rule.
    b.cortes()->sagital->setImagem(nullptr);
    p2->SetColorWindow(1500);

    // A coloured second volume keeps its own window and gets 0.75.
    auto lut = vtkSmartPointer<vtkLookupTable>::New();
    p2->SetLookupTable(lut);
    b.ui->btnAplicar->click();
    EXPECT_DOUBLE_EQ(p2->GetColorWindow(), 255);
    EXPECT_DOUBLE_EQ(p2->GetColorLevel(), 127.5);
    EXPECT_DOUBLE_EQ(p2->GetOpacity(), 0.75);
    // The first volume keeps the sliders' window; the fixed one is for the second volume alone.
    EXPECT_DOUBLE_EQ(b.propriedade()->GetColorWindow(), 1500);
}

TEST(Filtro2d, EntradasAceitamVirgulaERecusamLetras) {
    Bancada b;
    ASSERT_NE(b.painel, nullptr);
    CCorte2d* axial = b.cortes()->axial;
    ASSERT_TRUE(axial->mapper);

    b.enter(b.ui->txtWindow, QStringLiteral("0"));
    // Zero is below the window slider's minimum, so it ends at 1.
    EXPECT_EQ(b.ui->sldWindow->value(), 1);
    b.enter(b.ui->txtWindow, QStringLiteral("2500"));
    EXPECT_EQ(b.ui->sldWindow->value(), 2500);
    EXPECT_DOUBLE_EQ(b.propriedade()->GetColorWindow(), 2500);

    struct Caso {
        const char* texto;
        int raio;  // sldRadius afterwards
    };
    // The box holds the radius and the slider its hundredfold: "1,5" gives 150, and "5" would give
    // 500 but stops at 300. Blanks around the number are accepted.
    for (const Caso& c : {Caso{"1,5", 150}, Caso{"5", 300}, Caso{" 0.42 ", 42}}) {
        SCOPED_TRACE(c.texto);
        b.enter(b.ui->txtRadius, QString::fromLatin1(c.texto));
        EXPECT_EQ(b.ui->sldRadius->value(), c.raio);
        EXPECT_DOUBLE_EQ(axial->raio, c.raio);  // applied
    }
    // Letters change nothing and apply nothing.
    axial->setNitidez(7, 42);
    for (QLineEdit* caixa : {b.ui->txtRadius, b.ui->txtAmbiente, b.ui->txtWindow, b.ui->txtLevel}) {
        SCOPED_TRACE(caixa->objectName().toStdString());
        // One sum over the four sliders is enough to notice a refused text that moves one of them.
        const int antes =
            b.ui->sldRadius->value() + b.ui->sldAmbiente->value() + b.ui->sldWindow->value() + b.ui->sldLevel->value();
        b.enter(caixa, QStringLiteral("abc"));
        EXPECT_EQ(
            b.ui->sldRadius->value() + b.ui->sldAmbiente->value() + b.ui->sldWindow->value() + b.ui->sldLevel->value(),
            antes);
        EXPECT_EQ(axial->nitidez, 7);
    }
    EXPECT_EQ(b.ui->txtWindow->text(), QStringLiteral("2500"));  // shows the value in force again

    // The slab: a decimal comma is read; letters and negative values are refused.
    const struct {
        // The rows depend on their order: "abc" and "-2" expect the 1.5 left by the first row, and
        // 0.25 then shows that a valid value is still taken.
        const char* texto;
        double espessura;
    } espessuras[] = {{"1,5", 1.5}, {"abc", 1.5}, {"-2", 1.5}, {"0.25", 0.25}};
    for (const auto& e : espessuras) {
        SCOPED_TRACE(e.texto);
        b.ui->txtThickMpr->setText(QString::fromLatin1(e.texto));
        b.ui->btnAplicar->click();
        for (CCorte2d* v : {b.cortes()->axial, b.cortes()->sagital, b.cortes()->coronal})
            EXPECT_DOUBLE_EQ(v->mapper->GetSlabThickness(), e.espessura);
    }
    // A slider release applies but leaves the slab to the button.
    b.ui->txtThickMpr->setText(QStringLiteral("3"));
    // The signal is emitted by hand because setValue() doesn't send it. The "3" waits in the box
    // while the slab keeps 0.25.
    emit b.ui->sldAmount->sliderReleased();
    EXPECT_DOUBLE_EQ(axial->mapper->GetSlabThickness(), 0.25);
}

TEST(Filtro2d, PanRecusadoComAPanoramicaEscondidaEAceitoComElaVisivel) {
    Bancada b;
    ASSERT_NE(b.painel, nullptr);
    CFatiaCTR fatias;
    b.vistas->estudo.fatCTR = &fatias;
    // The panoramic isn't visible yet, so the request is refused: the target stays 3 and the MPR
    // button keeps the asterisks that mark the current one.
    b.ui->btnToPan->click();
    EXPECT_EQ(b.painel->janelaAlvo, 3);
    EXPECT_EQ(b.ui->btnToMPR->text(), QStringLiteral("* MPR *"));
    EXPECT_EQ(fatias.modoExibicao, 3);

    b.vistas->ouvinte.panVisivel = true;
    b.ui->btnToPan->click();
    EXPECT_EQ(b.painel->janelaAlvo, 4);
    EXPECT_EQ(fatias.modoExibicao, 4);
    EXPECT_EQ(b.ui->btnToPan->text(), QStringLiteral("* Pan *"));
    EXPECT_EQ(configuracaoGlobal()->valor(QStringLiteral("SharpenAntigo")), QStringLiteral("S"));
    // Remembered for two checks: that moves aimed at the panoramic leave the slices alone, and
    // that the slider gets this value back on the return to MPR.
    const double janelaMpr = b.propriedade()->GetColorWindow();
    b.ui->sldWindow->setValue(3333);
    b.ui->sldAmount->setValue(9);
    EXPECT_DOUBLE_EQ(fatias.panoramica.getPropriedadeImagem()->GetColorWindow(), 3333);
    // The panoramic answers with the amount itself, 9, whereas a slice view with its sharpening on
    // answers 1.
    EXPECT_EQ(fatias.panoramica.nitidezAtiva(), 9);
    EXPECT_EQ(fatias.panoramica.filtroAtivo(), 1);
    EXPECT_DOUBLE_EQ(b.propriedade()->GetColorWindow(), janelaMpr);

    // The renderer's mode overrides the panel's own target.
    fatias.modoExibicao = 8;
    EXPECT_EQ(b.painel->alvoEfetivo(), 8);
    b.ui->sldWindow->setValue(777);
    EXPECT_DOUBLE_EQ(fatias.cortes.getPropriedadeImagem()->GetColorWindow(), 777);

    b.ui->btnToMPR->click();
    EXPECT_EQ(b.painel->janelaAlvo, 3);
    EXPECT_EQ(fatias.modoExibicao, 3);
    // The slider held 777 for the cross-sections; keeping it would push that window into the
    // slices at the next move.
    EXPECT_EQ(b.ui->sldWindow->value(), static_cast<int>(janelaMpr));  // reloaded from the axial view
    // `fatias` is destroyed before the bench, so the study must let go of the pointer first.
    b.vistas->estudo.fatCTR = nullptr;
}

TEST(Filtro2d, NovoEstudoVoltaOsControlesSemTocarAsVistas) {
    Bancada b;
    ASSERT_NE(b.painel, nullptr);
    b.ui->sldWindow->setValue(3000);
    b.ui->sldLevel->setValue(700);
    b.ui->sldAmount->setValue(33);
    b.ui->chkMultiQUZ3D->setChecked(true);
    const double janela = b.propriedade()->GetColorWindow();

    CVolumeCTR outro;
    // The new study is published before the reset, and it stays the current one until the end of
    // the test.
    configuracaoGlobal()->volumeAtual = &outro;
    b.host->resetar(&outro);
    EXPECT_EQ(b.host->painel(), b.painel);  // never recreated
    EXPECT_EQ(b.ui->sldWindow->value(), 1);
    EXPECT_EQ(b.ui->sldLevel->value(), 0);
    EXPECT_EQ(b.ui->sldAmount->value(), 1);
    EXPECT_EQ(b.ui->sldRadius->value(), 1);
    // The radius slider stands at 1, which its box shows as hundredths: 0.01.
    EXPECT_EQ(b.ui->txtRadius->text(), QStringLiteral("0.01"));
    EXPECT_EQ(b.ui->txtWindow->text(), QStringLiteral("1"));
    EXPECT_FALSE(b.ui->chkMultiQUZ3D->isChecked());
    EXPECT_TRUE(b.ui->chkMultiQUZ3D->isEnabled());
    EXPECT_DOUBLE_EQ(b.painel->histograma->window, 1);
    // The controls went back to 1 while the views keep 3000. A reset that let its slider changes
    // through would show 1 here.
    EXPECT_DOUBLE_EQ(b.propriedade()->GetColorWindow(), janela);
    // `outro` dies before the bench does, so the global pointer goes back to the bench's study.
    configuracaoGlobal()->volumeAtual = &b.vistas->estudo;
}

TEST(Filtro2d, SemEstudoDeVolumeNaoHaPainel) {
    // There is no bench in this test, so the application object that widgets need is asked for
    // here.
    aplicacao();
    for (int tipo : {1, 2}) {
        SCOPED_TRACE(tipo);
        CVolumeCTR estudo;
        estudo.tipoEstudo = tipo;
        configuracaoGlobal()->volumeAtual = &estudo;
        Cwid2dFilter host;
        host.show();
        // The widget has been shown and its events handled before the check, so a panel made on
        // showing would be there by now.
        QApplication::processEvents();
        EXPECT_EQ(host.painel(), nullptr);
        // The study lives for one round of the loop, so the global pointer is cleared before it
        // goes. The last case below relies on this too: it wants no study at all.
        configuracaoGlobal()->volumeAtual = nullptr;
    }
    Cwid2dFilter vazio;
    vazio.show();
    QApplication::processEvents();
    EXPECT_EQ(vazio.painel(), nullptr);
}

TEST(Filtro2d, HistogramaContadoUmaVezPorImagemEAcordeaoExclusivo) {
    Bancada b;
    ASSERT_NE(b.painel, nullptr);
    CHistograma2dWidget* h = b.painel->histograma;
    vtkImageData* im = b.vistas->estudo.imagemAtual();
    // Counted here apart from the panel, so bins and range are compared with the image and not
    // with the widget's own state.
    const HistogramaImagem esperado = calcularHistogramaImagem(im);
    ASSERT_EQ(h->bins.size(), 512u);
    EXPECT_EQ(h->bins, esperado.bins);
    EXPECT_DOUBLE_EQ(h->rangeMin, esperado.minimo);
    EXPECT_DOUBLE_EQ(h->rangeMax, esperado.maximo);

    b.ui->btnHistograma2d->click();
    EXPECT_TRUE(b.ui->fmeHistograma2d->isVisible());
    EXPECT_FALSE(b.ui->fmeAvancado2d->isVisible());
    // Voxels changed behind VTK's back are not seen: moving sliders never recounts.
    auto* v = static_cast<short*>(im->GetScalarPointer());
    const std::vector<float> antes = h->bins;
    // Writing through the raw pointer leaves the image's modification time as it was, and that is
    // what keeps the old count in place.
    for (int i = 0; i < 64 * 64 * 8; ++i) v[i] = 2000;
    b.ui->sldWindow->setValue(1200);
    b.painel->atualizarWL(false);
    EXPECT_EQ(h->bins, antes);
    // A changed image is counted again.
    im->Modified();
    b.painel->atualizarWL(false);
    EXPECT_NE(h->bins, antes);
    EXPECT_EQ(h->bins, calcularHistogramaImagem(im).bins);

    // An edit in the histogram reaches the views through the sliders.
    emit h->windowLevelEdited(30000, -12000);
    EXPECT_EQ(b.ui->sldWindow->value(), 30000);
    EXPECT_EQ(b.ui->sldLevel->value(), -12000);
    EXPECT_DOUBLE_EQ(b.propriedade()->GetColorWindow(), 30000);
    EXPECT_DOUBLE_EQ(b.propriedade()->GetColorLevel(), -12000);

    b.ui->btnAvancado2d->click();
    EXPECT_TRUE(b.ui->fmeAvancado2d->isVisible());
    EXPECT_FALSE(b.ui->fmeHistograma2d->isVisible());
    b.ui->btnHistograma2d->click();
    b.ui->sldWindow->setValue(1600);
    b.ui->sldLevel->setValue(800);
    QApplication::processEvents();
    QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/filtros"));
    EXPECT_TRUE(b.host->grab().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/filtros/filtro2d_histograma.png")));
    // For review: the panel beside the axial view it drives.
    {
        const QPixmap painel = b.host->grab();
        b.cortes()->renderizarCortes();
        auto q = quadro(b.vistas->janelas.at(2));
        int d[3];
        q->GetDimensions(d);
        QImage vista(d[0], d[1], QImage::Format_RGB888);
        for (int y = 0; y < d[1]; ++y)
            std::memcpy(vista.scanLine(d[1] - 1 - y), q->GetScalarPointer(0, y, 0), size_t(d[0]) * 3);
        // Wide enough for the panel and the view side by side, the view drawn at twice its size.
        QImage junto(painel.width() + d[0] * 2, std::max(painel.height(), d[1] * 2), QImage::Format_RGB888);
        junto.fill(Qt::black);
        QPainter g(&junto);
        g.drawPixmap(0, 0, painel);
        g.drawImage(QRect(painel.width(), 0, d[0] * 2, d[1] * 2), vista);
        // The painter must finish before the image it paints on is saved.
        g.end();
        EXPECT_TRUE(junto.save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/filtros/filtro2d_sobre_estudo.png")));
    }
    b.ui->btnAvancado2d->click();
    QApplication::processEvents();
    EXPECT_TRUE(b.host->grab().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/filtros/filtro2d_avancado.png")));

    // The first click opens the preset section and closes the advanced one, the second closes the
    // preset section again, so all three end up closed.
    b.ui->btnFiltros2->click();
    b.ui->btnFiltros2->click();
    for (QFrame* f : {b.ui->fmePreset2d, b.ui->fmeHistograma2d, b.ui->fmeAvancado2d}) EXPECT_FALSE(f->isVisible());
}

TEST(Filtro2d, AJanelaRepassaAJanelaArrastadaNasVistasAoPainel) {
    Bancada b;
    ASSERT_NE(b.painel, nullptr);
    QUZ3dView janela;
    // The window's study (published too, as the open leaves it).
    configuracaoGlobal()->volumeAtual = &b.vistas->estudo;
    entregarEstudoJanela(janela, &b.vistas->estudo);
    // Changed on the property itself, as a drag in a view does, so the panel knows nothing of it
    // until the window passes it on.
    b.propriedade()->SetColorWindow(2222);
    b.propriedade()->SetColorLevel(111);
    janela.atualizaWL();
    EXPECT_DOUBLE_EQ(b.painel->histograma->window, 2222);
    EXPECT_DOUBLE_EQ(b.painel->histograma->level, 111);
    // The sliders and their boxes show what the panes use: a later move of
    // another slider, which applies them all, keeps the dragged values.
    EXPECT_EQ(b.ui->sldWindow->value(), 2222);
    EXPECT_EQ(b.ui->sldLevel->value(), 111);
    EXPECT_EQ(b.ui->txtWindow->text(), QStringLiteral("2222"));
    // A slider signals only when its value changes, so the new value is chosen to differ from the
    // current one.
    b.ui->sldOpacidade->setValue(b.ui->sldOpacidade->value() == 50 ? 60 : 50);
    EXPECT_DOUBLE_EQ(b.propriedade()->GetColorWindow(), 2222);
    EXPECT_DOUBLE_EQ(b.propriedade()->GetColorLevel(), 111);
    // Values past the sliders' usual range are shown as they are, too.
    b.propriedade()->SetColorWindow(30000);
    b.propriedade()->SetColorLevel(-15000);
    janela.atualizaWL();
    EXPECT_EQ(b.ui->sldWindow->value(), 30000);
    EXPECT_EQ(b.ui->sldLevel->value(), -15000);
}

TEST(Filtro2d, AjusteFinoTodosSemPresetEGetters) {
    Bancada b;
    ASSERT_NE(b.painel, nullptr);
    b.ui->sldWindow->setValue(5000);
    b.ui->sldLevel->setValue(-200);
    // Fine adjustment leaves 1000 on either side: 5000 gives 4000 to 6000, and -200 gives -1200 to
    // 800.
    b.ui->chkAjusteFino->click();
    EXPECT_EQ(b.ui->sldWindow->minimum(), 4000);
    EXPECT_EQ(b.ui->sldWindow->maximum(), 6000);
    EXPECT_EQ(b.ui->sldLevel->minimum(), -1200);
    EXPECT_EQ(b.ui->sldLevel->maximum(), 800);
    b.ui->chkAjusteFino->click();
    // Unticking restores the full ranges, whatever the values in force.
    EXPECT_EQ(b.ui->sldWindow->minimum(), 1);
    EXPECT_EQ(b.ui->sldWindow->maximum(), 20000);
    EXPECT_EQ(b.ui->sldLevel->minimum(), -10000);
    EXPECT_EQ(b.ui->sldLevel->maximum(), 10000);
    EXPECT_EQ(b.painel->histograma->spnWlValue->minimum(), -10000);

    // "Todos" without a selected preset only shows its value.
    const double janela = b.propriedade()->GetColorWindow();
    b.ui->sldPercentagem->setValue(50);
    EXPECT_EQ(b.ui->txtPercentagem->text(), QStringLiteral("50"));
    EXPECT_EQ(b.ui->sldWindow->value(), 5000);
    EXPECT_DOUBLE_EQ(b.propriedade()->GetColorWindow(), janela);

    b.ui->sldRadius->setValue(150);
    b.ui->sldAmount->setValue(25);
    b.vistas->estudo.modoAngulacao = 1;  // a layout where the slice sharpen is in force
    b.ui->sldMultiQUZ->setValue(4);
    // The getters return a tenth of the slider, 150 as 15.0 and 25 as 2.5, unlike the radius box,
    // which shows hundredths.
    EXPECT_DOUBLE_EQ(b.painel->getRadius(), 15.0);
    EXPECT_DOUBLE_EQ(b.painel->getAmount(), 2.5);
    EXPECT_EQ(b.painel->getMultiQUZ(), 4);
    EXPECT_EQ(b.ui->txtMultiQUZ->text(), QStringLiteral("4"));
    EXPECT_EQ(b.cortes()->axial->nivelNitidez, 4);  // sharpening in the slice
    EXPECT_EQ(b.painel->getJanelaProp()->parentWidget(), b.host.get());
}

TEST(Filtro2d, TodosEscalaOPresetSelecionadoSemAplicarAteSoltar) {
    Bancada b;
    ASSERT_NE(b.painel, nullptr);
    CFiltroPreset p;
    // Odd numbers, so that half of them has a fraction: 2001 gives 1000.5 and 401 gives 200.5, and
    // the sliders show 1000 and 200.
    p.mpr2d.window = 2001;
    p.mpr2d.level = 401;
    b.painel->presets = {CFiltroPreset(), p};
    auto* grupo = new QTreeWidgetItem(b.ui->tvwFiltros, {QStringLiteral("Sem Grupo")});
    auto* item = new QTreeWidgetItem(grupo, {QStringLiteral("osso.f2d")});
    // An item finds its preset through the index kept under this role; 1 is `p`, after the default
    // preset at 0.
    item->setData(0, Qt::StatusTipRole, 1);
    // Group items and indices outside the list stand for no preset.
    EXPECT_EQ(b.painel->presetDoItem(grupo), nullptr);
    auto* fora = new QTreeWidgetItem(grupo, {QStringLiteral("fora.f2d")});
    // With two presets in the list, 7 is out of range and must give null rather than an access
    // past the end.
    fora->setData(0, Qt::StatusTipRole, 7);
    EXPECT_EQ(b.painel->presetDoItem(fora), nullptr);
    // The pointer leads into the panel's own list, not to a copy, so it holds only while that list
    // isn't changed.
    EXPECT_EQ(b.painel->presetDoItem(item), &b.painel->presets.at(1));

    b.ui->tvwFiltros->setCurrentItem(item);
    const double janela = b.propriedade()->GetColorWindow();
    b.ui->sldPercentagem->setValue(50);
    EXPECT_EQ(b.ui->sldWindow->value(), 1000);  // 1000.5 truncated
    EXPECT_EQ(b.ui->sldLevel->value(), 200);
    EXPECT_EQ(b.ui->txtWindow->text(), QStringLiteral("1000"));
    EXPECT_EQ(b.ui->txtLevel->text(), QStringLiteral("200"));
    EXPECT_DOUBLE_EQ(b.propriedade()->GetColorWindow(), janela);  // nothing applied yet
    // Stands for the release of the slider, the moment when the scaled values go to the views.
    b.painel->soltaPercentagem();
    EXPECT_DOUBLE_EQ(b.propriedade()->GetColorWindow(), 1000);
    EXPECT_DOUBLE_EQ(b.propriedade()->GetColorLevel(), 200);
}

TEST(Filtro2d, FundoDasVistasELayoutLadoALado) {
    Bancada b;
    ASSERT_NE(b.painel, nullptr);
    // The colour chooser is replaced so that no dialog opens, and the earlier one is kept to be
    // put back. VTK wants fractions: 51, 102 and 153 out of 255 are 0.2, 0.4 and 0.6.
    const EscolhaCor anterior = definirEscolhaCor([](const QColor&, QWidget*) { return QColor(51, 102, 153); });
    b.painel->setFundo();
    for (CCorte2d* v : {b.cortes()->axial, b.cortes()->sagital, b.cortes()->coronal}) {
        ASSERT_NE(v, nullptr);
        EXPECT_NEAR(v->renderer->GetBackground()[0], 0.2, 1e-9);
        EXPECT_NEAR(v->renderer->GetBackground()[2], 0.6, 1e-9);
    }
    // A cancelled choice changes nothing.
    definirEscolhaCor([](const QColor&, QWidget*) { return QColor(); });
    b.painel->setFundo();
    EXPECT_NEAR(b.cortes()->axial->renderer->GetBackground()[1], 0.4, 1e-9);
    definirEscolhaCor(anterior);

    auto* caixa = b.ui->fmeAvancado2d->findChild<QWidget*>(QStringLiteral("widget"));
    ASSERT_NE(caixa, nullptr);
    // Measured before the switch, which rearranges these widgets: the panel becomes two boxes wide
    // plus 20, so a box of 200 gives 420.
    const int largura = 2 * caixa->width() + 20;
    b.painel->setHLayout();
    EXPECT_TRUE(b.ui->widget_2->isHidden());
    EXPECT_EQ(b.painel->width(), largura);
    auto* grade = b.painel->findChild<QWidget*>(QStringLiteral("gradeLadoALado"));
    ASSERT_NE(grade, nullptr);
    // The sections are moved into the grid, not copied, so each must now have it as parent.
    for (QWidget* w : std::initializer_list<QWidget*>{b.ui->btnFiltros2, b.ui->fmePreset2d, b.ui->btnAvancado2d,
                                                      b.ui->fmeAvancado2d})
        EXPECT_EQ(w->parentWidget(), grade) << w->objectName().toStdString();
}

TEST(Filtro2d, ControladorPanoramicoRecebeJanelaENitidezDoAlvoPan) {
    Bancada b;
    ASSERT_NE(b.painel, nullptr);
    // Declared after the bench and so destroyed first, which is why the study's pointer to it is
    // cleared at the end.
    PanControle pan;
    pan.pan.janela = 2100;
    pan.pan.nivel = 600;
    pan.pan.nitidez = 12;
    auto janelaPan = vtkSmartPointer<vtkRenderWindow>::New();
    janelaPan->OffScreenRenderingOn();
    janelaPan->SetSize(40, 40);
    pan.setJanelaRenderPan(janelaPan);
    b.vistas->estudo.panControle = &pan;
    pan.setEstudo(&b.vistas->estudo);
    b.vistas->ouvinte.panVisivel = true;
    int renders = 0;
    AoRenderizar contar(janelaPan, [&] { ++renders; });

    // Switching to Pan applies the values in force to the panoramic.
    const int emVigor = b.ui->sldWindow->value();
    b.ui->btnToPan->click();
    EXPECT_EQ(b.painel->janelaAlvo, 4);
    EXPECT_DOUBLE_EQ(pan.pan.janela, emVigor);
    EXPECT_EQ(b.ui->sldWindow->value(), emVigor);
    // The controls load the controller's panoramic settings.
    pan.pan.janela = 2100;
    pan.pan.nivel = 600;
    pan.pan.nitidez = 12;
    b.painel->carregaProps();
    EXPECT_EQ(b.ui->sldWindow->value(), 2100);
    EXPECT_EQ(b.ui->sldLevel->value(), 600);
    EXPECT_EQ(b.ui->sldAmount->value(), 12);
    const double janelaMpr = b.propriedade()->GetColorWindow();
    b.ui->sldWindow->setValue(2600);
    b.ui->sldDifuso->setValue(40);
    EXPECT_DOUBLE_EQ(pan.pan.janela, 2600);
    EXPECT_DOUBLE_EQ(pan.pan.propriedade->GetDiffuse(), 0.40);
    EXPECT_DOUBLE_EQ(pan.cortes.janela, 5000);  // the cross-sections keep theirs
    EXPECT_DOUBLE_EQ(b.propriedade()->GetColorWindow(), janelaMpr);
    // Counted from zero, so the render below can come only from the button.
    renders = 0;
    b.ui->btnAplicar->click();
    EXPECT_GE(renders, 1);
    b.painel->atualizarWL(false);
    // With the panoramic as target the histogram follows its window, not that of the slices.
    EXPECT_DOUBLE_EQ(b.painel->histograma->window, 2600);
    // Releasing the multi-scale slider has the panoramic sample that level,
    // made on first use.
    b.ui->sldMultiQUZ->setValue(2);
    // setValue() isn't a release, so the slot for the release is called directly.
    b.painel->setMultiQUZ();
    // (made beside the work: the panoramic follows once it is there)
    ASSERT_TRUE(ozra::teste::esperarNiveis(b.vistas->estudo));
    EXPECT_EQ(pan.volumeMulti, 2);
    EXPECT_TRUE(b.vistas->estudo.imagens[2]);
    b.vistas->estudo.panControle = nullptr;
}

TEST(Filtro2d, ModosDeNitidezMarcamAsCaixasEGuardamAEscolha) {
    Bancada b;
    ASSERT_NE(b.painel, nullptr);
    // Marking (screen, forced): a mode is shown only when chosen explicitly,
    // and "Multi QUZ 3D" only goes with the slice mode.
    const struct {
        bool tela, forcado, novo, antigo, multiHabilitado, multiMantido;
    } casos[] = {{false, true, true, false, true, true},
                 {true, true, false, true, false, false},
                 {false, false, false, false, true, false},
                 {true, false, false, false, false, false}};
    for (const auto& c : casos) {
        // Ticked before each case, so the check below tells a box that was kept from one that was
        // cleared. For instance (false, false) leaves it enabled but clears it, and (false, true)
        // keeps it.
        b.ui->chkMultiQUZ3D->setChecked(true);
        b.painel->marcarNitidez(c.tela, c.forcado);
        EXPECT_EQ(b.ui->chkSharpenNovo->isChecked(), c.novo) << c.tela << c.forcado;
        EXPECT_EQ(b.ui->chkSharpenAntigo->isChecked(), c.antigo) << c.tela << c.forcado;
        EXPECT_EQ(b.ui->chkMultiQUZ3D->isEnabled(), c.multiHabilitado) << c.tela << c.forcado;
        EXPECT_EQ(b.ui->chkMultiQUZ3D->isChecked(), c.multiMantido) << c.tela << c.forcado;
    }

    CVolumeCTR& e = b.vistas->estudo;
    // In layout 0 the screen mode holds whatever is stored, so another layout is needed for the
    // setting to count.
    e.modoAngulacao = 1;
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    // Unticked first, so that the click ticks it whatever state the cases above left.
    b.ui->chkSharpenNovo->setChecked(false);
    b.ui->chkSharpenNovo->click();
    EXPECT_EQ(cfg->valor(QStringLiteral("SharpenAntigo")), QStringLiteral("N"));
    EXPECT_FALSE(CfrmFiltro2d::modoTela());
    EXPECT_TRUE(b.ui->chkSharpenNovo->isChecked());
    EXPECT_TRUE(b.ui->chkMultiQUZ3D->isEnabled());
    // Slice mode: a move already sets the level, the release on all three views.
    b.ui->sldMultiQUZ->setValue(3);
    EXPECT_EQ(b.cortes()->axial->nivelNitidez, 3);
    b.painel->setMultiQUZ();
    for (CCorte2d* v : {b.cortes()->axial, b.cortes()->sagital, b.cortes()->coronal}) EXPECT_EQ(v->nivelNitidez, 3);
    EXPECT_EQ(b.ui->txtMultiQUZ->text(), QStringLiteral("3"));

    // Screen mode: moving the slider changes no view's level.
    b.ui->chkSharpenAntigo->click();
    EXPECT_EQ(cfg->valor(QStringLiteral("SharpenAntigo")), QStringLiteral("S"));
    EXPECT_TRUE(CfrmFiltro2d::modoTela());
    EXPECT_TRUE(b.ui->chkSharpenAntigo->isChecked());
    EXPECT_FALSE(b.ui->chkSharpenNovo->isChecked());
    EXPECT_FALSE(b.ui->chkMultiQUZ3D->isEnabled());
    // A level other than the 3 already in the views, so a change that got through would show.
    b.ui->sldMultiQUZ->setValue(6);
    b.painel->setMultiQUZ();
    for (CCorte2d* v : {b.cortes()->axial, b.cortes()->sagital, b.cortes()->coronal}) EXPECT_EQ(v->nivelNitidez, 3);
    // Unticking "Na tela" while the setting says "S" leaves it marked.
    b.ui->chkSharpenAntigo->click();
    EXPECT_TRUE(b.ui->chkSharpenAntigo->isChecked());
    // The normal layout is screen mode whatever the setting says.
    cfg->gravarValor(QStringLiteral("SharpenAntigo"), QStringLiteral("N"), false);
    e.modoAngulacao = 0;
    EXPECT_TRUE(CfrmFiltro2d::modoTela());
    // The click asks for the slice mode, but layout 0 doesn't allow it, so the boxes return to the
    // screen mode.
    b.ui->chkSharpenNovo->click();
    EXPECT_TRUE(b.ui->chkSharpenAntigo->isChecked());
    EXPECT_FALSE(b.ui->chkSharpenNovo->isChecked());
}

TEST(Filtro2d, NitidezNaTelaDeUmaVistaFicaAteORenderSeguinte) {
    Bancada b;
    ASSERT_NE(b.painel, nullptr);
    vtkRenderWindow* janela = b.vistas->janelas.at(2);
    vtkNew<vtkGenericRenderWindowInteractor> interactor;
    janela->SetInteractor(interactor);
    CCorte2d* axial = b.cortes()->axial;
    // The panel's sliders first (each move renders); then only the screen
    // sharpen differs: the slice's own sharpening off, and a layout where
    // the overlay does not sharpen as it paints.
    b.vistas->estudo.modoAngulacao = 1;
    b.ui->sldWindow->setValue(2000);
    b.ui->sldLevel->setValue(1000);
    b.ui->sldAmount->setValue(20);
    b.ui->sldRadius->setValue(100);
    axial->setNitidezAtiva(0);
    // Draws the unsharpened state that the first capture reads.
    janela->Render();
    const auto buffer = [&] {
        vtkNew<vtkWindowToImageFilter> f;
        f->SetInput(janela);
        // Reading must not draw again: a new render would paint over the screen sharpen, and both
        // captures would then show the plain image.
        f->ShouldRerenderOff();
        f->ReadFrontBufferOn();  // what the window shows
        f->Update();
        auto im = vtkSmartPointer<vtkImageData>::New();
        // A copy of its own, since the filter ends with this lambda and the two captures are
        // compared later.
        im->DeepCopy(f->GetOutput());
        return im;
    };
    auto antes = buffer();
    const auto cinza = [&](vtkImageData* q, double x) { return cinzaEm(axial, q, x, 24, 31); };  // away from the guides
    b.painel->atualizaAxi();
    auto depois = buffer();
    // Sharpening steepens the cube's edge: more variation along a row across it.
    const auto variacao = [&](vtkImageData* q) {
        // Sums the grey steps along a row from x = 10 to 23 in quarters. A clean edge 20, 20, 100,
        // 100 adds up to 80; with the overshoot of sharpening, 20, 10, 110, 100, it is 10 + 100 +
        // 10 = 120.
        int soma = 0;
        for (double x = 10; x < 23; x += 0.25) soma += std::abs(cinza(q, x + 0.25) - cinza(q, x));
        return soma;
    };
    EXPECT_GT(variacao(depois), variacao(antes));
    EXPECT_EQ(cinza(depois, 27), cinza(antes, 27));  // flat inside stays
    // Rendering through the interactor is now off, so its own requests don't wipe the sharpened
    // pixels; the next render of the window is what replaces them.
    EXPECT_FALSE(interactor->GetEnableRender());
    janela->SetInteractor(nullptr);
}

// The advanced section's groups were laid out for a smaller font: each one
// holds its rows whole and none covers the next.
TEST(Filtro2d, TheAdvancedGroupsHoldTheirRowsAndNoneCoversTheNext) {
    Bancada b;
    ASSERT_NE(b.painel, nullptr);
    // The section must be open and laid out before its sizes mean anything.
    QTest::mouseClick(b.ui->btnAvancado2d, Qt::LeftButton);
    QApplication::processEvents();
    auto* caixa = b.ui->fmeAvancado2d->findChild<QWidget*>(QStringLiteral("widget"));
    ASSERT_NE(caixa, nullptr);
    // Direct children only: a nested group's position would be relative to another parent and
    // could not be compared with these.
    QList<QGroupBox*> grupos = caixa->findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_GE(grupos.size(), 5);
    // Ordered from top to bottom, since findChildren() doesn't sort by position and each group is
    // compared with the one below it.
    std::sort(grupos.begin(), grupos.end(), [](QGroupBox* a, QGroupBox* c) { return a->y() < c->y(); });
    for (int i = 0; i < grupos.size(); ++i) {
        QGroupBox* g = grupos.at(i);
        EXPECT_GE(g->height(), g->minimumSizeHint().height()) << g->objectName().toStdString();
        if (i + 1 < grupos.size()) {
            // QRect's bottom() is the last row inside: a group at y = 0 and 100 high ends at 99,
            // so the next one may start at 100 without covering it.
            EXPECT_LE(g->geometry().bottom(), grupos.at(i + 1)->y()) << g->objectName().toStdString();
        }
        // Every row's label stands inside its group.
        for (QLabel* l : g->findChildren<QLabel*>())
            EXPECT_LE(l->geometry().bottom(), g->height()) << l->objectName().toStdString();
    }
    EXPECT_LE(grupos.last()->geometry().bottom(), caixa->height());
}
