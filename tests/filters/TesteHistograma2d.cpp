// The 2D histogram panel: limits, the Auto rule, Reset, drags of the handle
// and the band's edges, Shift+wheel steps; and the histogram of the study
// image against VTK's own accumulator.

#include "filters/CHistograma2dWidget.h"
#include "filters/HistogramaImagem.h"
#include "support/AmbienteTeste.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>

#include <vtkDataArray.h>
#include <vtkImageAccumulate.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using namespace ozra::teste;

namespace {

/// The panel shown at its form size, answering its own edits as the dialog
/// does (the edit comes back as the window in force).
struct Painel {
    Painel() {
        aplicacao();
        w = std::make_unique<CHistograma2dWidget>();
        w->resize(334, 156);
        w->setLimits(1, 20000, -10000, 10000);
        QObject::connect(w.get(), &CHistograma2dWidget::windowLevelEdited,
                         [this](int ww, int wl) { w->setWindowLevel(ww, wl); });
        w->show();
        QApplication::processEvents();
    }
    std::unique_ptr<CHistograma2dWidget> w;
};

/// `n` bins over [lo, hi] with counts only in bins a..b.
std::vector<float> binsOcupados(int n, int a, int b) {
    std::vector<float> v(n, 0.f);
    for (int i = a; i <= b; ++i) v[i] = 10.f + i;
    return v;
}

void rodar(QWidget* alvo, QPoint angulo, Qt::KeyboardModifiers mods) {
    const QPointF pos(alvo->width() / 2.0, alvo->height() / 2.0);
    QWheelEvent e(pos, QPointF(alvo->mapToGlobal(pos.toPoint())), QPoint(), angulo, Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(alvo, &e);
}

}  // namespace

TEST(Histograma2dWidget, ResetVoltaAoPrimeiroParDadoEAutoSegueOsBinsOcupados) {
    Painel p;
    auto* w = p.w.get();
    EXPECT_EQ(w->spnWlValue->value(), 50);
    EXPECT_EQ(w->spnWwValue->value(), 100);
    w->setWindowLevel(2000, 400);
    w->setWindowLevel(3500, 900);
    QSignalSpy editado(w, &CHistograma2dWidget::windowLevelEdited);
    QSignalSpy concluido(w, &CHistograma2dWidget::windowLevelEditFinished);
    QTest::mouseClick(w->btnReset, Qt::LeftButton);
    ASSERT_EQ(concluido.count(), 1);
    EXPECT_EQ(concluido.at(0).at(0).toInt(), 2000);
    EXPECT_EQ(concluido.at(0).at(1).toInt(), 400);
    EXPECT_EQ(w->spnWwValue->value(), 2000);
    EXPECT_EQ(w->spnWlValue->value(), 400);

    // Auto: from the lower edge of the first occupied bin to that of the last.
    w->setHistogram(binsOcupados(100, 10, 20), 0, 1000, true, 0);
    EXPECT_DOUBLE_EQ(w->binWidth, 10.0);
    editado.clear();
    QTest::mouseClick(w->btnAuto, Qt::LeftButton);
    ASSERT_GE(editado.count(), 1);
    EXPECT_EQ(editado.at(0).at(0).toInt(), 100);
    EXPECT_EQ(editado.at(0).at(1).toInt(), 150);

    // Without an occupied bin: the widest window over the middle level.
    w->setHistogram(std::vector<float>(64, 0.f), -1000, 3000, true, 0);
    editado.clear();
    QTest::mouseClick(w->btnAuto, Qt::LeftButton);
    ASSERT_GE(editado.count(), 1);
    EXPECT_EQ(editado.at(0).at(0).toInt(), w->maxWindow);
    EXPECT_EQ(editado.at(0).at(1).toInt(), qRound((w->minLevel + w->maxLevel) / 2.0));
}

TEST(Histograma2dWidget, LimitesSoSeAlarganAteOIntervaloDoHistograma) {
    Painel p;
    auto* w = p.w.get();
    EXPECT_EQ(w->maxWindow, 100000);  // never below 100000
    EXPECT_EQ(w->spnWwValue->maximum(), 100000);
    w->setHistogram(binsOcupados(512, 0, 511), -15000.5, 140000.2, true, 2.5);
    EXPECT_DOUBLE_EQ(w->binWidth, 2.5);
    EXPECT_EQ(w->maxWindow, 155001);
    EXPECT_EQ(w->minLevel, -15001);
    EXPECT_EQ(w->maxLevel, 140001);
    EXPECT_EQ(w->spnWlValue->minimum(), -15001);
    EXPECT_EQ(w->spnWlValue->maximum(), 140001);
    EXPECT_EQ(w->canvas->minLevel, -15001);
    // Narrower slider limits do not shrink what the histogram's range needs.
    w->setLimits(500, 20000, -100, 100);
    EXPECT_EQ(w->maxWindow, 100000);
    EXPECT_EQ(w->minLevel, -15001);
    EXPECT_EQ(w->maxLevel, 140001);
    EXPECT_EQ(w->canvas->minWindow, 1);
    // A float image's range beyond int stops the limits at int's ends.
    w->setHistogram(binsOcupados(8, 0, 7), -1e12, 1e12, true, 0);
    EXPECT_EQ(w->maxWindow, std::numeric_limits<int>::max());
    EXPECT_EQ(w->minLevel, std::numeric_limits<int>::min());
    EXPECT_EQ(w->maxLevel, std::numeric_limits<int>::max());
    w->setHistogram(binsOcupados(512, 0, 511), -15000.5, 140000.2, true, 2.5);
    // A spin box edit is announced and finished, without changing the panel's own pair.
    QSignalSpy concluido(w, &CHistograma2dWidget::windowLevelEditFinished);
    QObject::disconnect(w, &CHistograma2dWidget::windowLevelEdited, nullptr, nullptr);
    w->spnWwValue->setValue(777);
    ASSERT_EQ(concluido.count(), 1);
    EXPECT_EQ(concluido.at(0).at(0).toInt(), 777);
    EXPECT_DOUBLE_EQ(w->window, 100);
}

TEST(Histograma2dWidget, ArrastosDaAlcaEDasBordas) {
    Painel p;
    auto* w = p.w.get();
    w->setHistogram(binsOcupados(512, 0, 511), 0, 4096, true, 0);
    w->setWindowLevel(1024, 2048);
    auto* c = w->canvas;
    const QRectF plot = c->plot();
    ASSERT_GT(plot.width(), 100);
    const double porPixel = 4096 / plot.width();
    QSignalSpy editado(w, &CHistograma2dWidget::windowLevelEdited);

    struct Caso {
        const char* nome;
        int borda;  // -1 left edge, +1 right edge
        int dx;
    };
    for (const Caso& caso : {Caso{"direita", 1, 30}, Caso{"esquerda", -1, -20}}) {
        SCOPED_TRACE(caso.nome);
        w->setWindowLevel(1024, 2048);
        const QRectF f = c->faixa(plot, c->window, c->level, c->handleHeight);
        const QPointF a = c->alca(plot, c->window, c->level, c->handleHeight);
        // Grip height away from the handle row, so that the edge and not the handle is hit.
        const int y = qRound(a.y() + 20);
        const int x0 = qRound(caso.borda > 0 ? f.right() : f.left());
        editado.clear();
        QTest::mousePress(c, Qt::LeftButton, {}, QPoint(x0, y));
        EXPECT_EQ(c->dragMode, caso.borda > 0 ? 7 : 6);
        QTest::mouseMove(c, QPoint(x0 + caso.dx, y));
        QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(x0 + caso.dx, y));
        EXPECT_EQ(c->dragMode, 0);
        ASSERT_GE(editado.count(), 2);
        // The handle keeps its value at mid height: the level holds, the
        // window grows by twice the edge's move.
        const double esperado = 1024 + 2 * std::abs(caso.dx) * porPixel;
        EXPECT_NEAR(w->window, esperado, 3 * porPixel);
        EXPECT_NEAR(w->level, 2048, porPixel);
        EXPECT_DOUBLE_EQ(c->handleHeight, 0.5);
    }

    // What a press grabs, by where it lands.
    {
        w->setWindowLevel(1024, 2048);
        const QRectF f = c->faixa(plot, c->window, c->level, c->handleHeight);
        const QPointF a = c->alca(plot, c->window, c->level, c->handleHeight);
        const QPointF rampa = f.bottomLeft() + 0.25 * (f.topRight() - f.bottomLeft());
        const struct {
            const char* nome;
            QPointF ponto;
            int modo;
        } casos[] = {
            {"alça", a, 2},
            {"borda esquerda", {f.left(), a.y() + 20}, 6},
            {"borda direita", {f.right(), a.y() + 20}, 7},
            {"rampa", rampa, 5},
            {"mesma coluna da alça", {a.x(), plot.top() + 3}, 3},
            {"mesma linha da alça", {f.right() + 20, a.y()}, 4},
            {"fora de tudo", {f.right() + 20, plot.top() + 3}, 1},
        };
        for (const auto& caso : casos) {
            SCOPED_TRACE(caso.nome);
            QTest::mousePress(c, Qt::LeftButton, {}, caso.ponto.toPoint());
            EXPECT_EQ(c->dragMode, caso.modo);
            QTest::mouseRelease(c, Qt::LeftButton, {}, caso.ponto.toPoint());
            w->setWindowLevel(1024, 2048);
            c->handleHeight = 0.5;
        }
    }

    // The handle follows the pointer: value from x, height from y.
    w->setWindowLevel(1024, 2048);
    const QPointF a = c->alca(plot, c->window, c->level, c->handleHeight);
    QTest::mousePress(c, Qt::LeftButton, {}, a.toPoint());
    EXPECT_EQ(c->dragMode, 2);
    const QPoint destino(qRound(plot.left() + plot.width() * 0.25), qRound(plot.top() + plot.height() * 0.25));
    QTest::mouseMove(c, destino);
    QTest::mouseRelease(c, Qt::LeftButton, {}, destino);
    const double h = (plot.bottom() - destino.y()) / plot.height();
    EXPECT_NEAR(c->handleHeight, h, 1e-9);
    const double valor = c->valorDoX(plot, destino.x());
    EXPECT_NEAR(w->level, valor - (h - 0.5) * 1024, 1.0);
    EXPECT_NEAR(w->window, 1024, 0.5);
    const QPointF depois = c->alca(plot, c->window, c->level, c->handleHeight);
    EXPECT_NEAR(depois.x(), destino.x(), plot.width() / 512.0 + 1);
    EXPECT_NEAR(depois.y(), destino.y(), 1.0);

    // Outside the plot nothing is dragged.
    editado.clear();
    QTest::mousePress(c, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(c->dragMode, 0);
    QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(editado.count(), 0);

    QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/filtros"));
    EXPECT_TRUE(w->grab().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/filtros/histograma2d.png")));
}

TEST(Histograma2dWidget, RodaComShiftOuHorizontalMudaAJanelaEmOitoPorCento) {
    Painel p;
    auto* w = p.w.get();
    w->setWindowLevel(1000, 300);
    QSignalSpy editado(w, &CHistograma2dWidget::windowLevelEdited);
    struct Caso {
        const char* nome;
        QPoint angulo;
        Qt::KeyboardModifiers mods;
        int janela;  // 0: no edit
    };
    const Caso casos[] = {
        {"vertical sem Shift rola o que contém o painel", {0, 120}, Qt::NoModifier, 0},
        {"Shift e um passo acima", {0, 120}, Qt::ShiftModifier, 1080},
        {"Shift e dois passos abaixo", {0, -240}, Qt::ShiftModifier, 840},
        {"horizontal sem Shift", {120, 0}, Qt::NoModifier, 1080},
        {"delta nulo", {0, 0}, Qt::ShiftModifier, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        w->setWindowLevel(1000, 300);
        editado.clear();
        rodar(w->canvas, caso.angulo, caso.mods);
        if (caso.janela == 0) {
            EXPECT_EQ(editado.count(), 0);
            continue;
        }
        ASSERT_EQ(editado.count(), 1);
        EXPECT_EQ(editado.at(0).at(0).toInt(), caso.janela);
        EXPECT_EQ(editado.at(0).at(1).toInt(), 300);
    }
    // Small windows step by at least 1 HU and never below 1.
    w->setWindowLevel(3, 0);
    editado.clear();
    rodar(w->canvas, {0, -120}, Qt::ShiftModifier);
    ASSERT_EQ(editado.count(), 1);
    EXPECT_EQ(editado.at(0).at(0).toInt(), 2);
    w->setWindowLevel(1, 0);
    editado.clear();
    rodar(w->canvas, {0, -120}, Qt::ShiftModifier);
    ASSERT_EQ(editado.count(), 1);
    EXPECT_EQ(editado.at(0).at(0).toInt(), 1);
}

// --- the histogram of the image ---------------------------------------------------------

namespace {

/// A 40 x 30 x 20 phantom of `tipo`: a background, a graded block and a few
/// bright voxels (well under 0.01 % of the whole would be trimmed, these are
/// more).
vtkSmartPointer<vtkImageData> fantasmaDistribuicao(int tipo) {
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(40, 30, 20);
    im->AllocateScalars(tipo, 1);
    for (int z = 0; z < 20; ++z)
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                double v = -1000;
                if (x >= 10 && x < 30) v = 37 * x + 3 * z - 13;
                if (x == 5 && y < 6 && z == 7) v = 3070;
                im->SetScalarComponentFromDouble(x, y, z, 0, v);
            }
    return im;
}

/// VTK's accumulator over [lo, hi] in n bins; its extra bin at hi (VTK
/// drops values on the last edge unless a bin holds them) is folded into
/// the last one, as our count puts the maximum in the last bin.
std::vector<double> referencia(vtkImageData* im, double lo, double hi, int n) {
    auto acc = vtkSmartPointer<vtkImageAccumulate>::New();
    acc->SetInputData(im);
    acc->SetComponentExtent(0, n, 0, 0, 0, 0);
    acc->SetComponentOrigin(lo, 0, 0);
    acc->SetComponentSpacing((hi - lo) / n, 1, 1);
    acc->Update();
    vtkImageData* c = acc->GetOutput();
    std::vector<double> r(n);
    for (int i = 0; i < n; ++i) r[i] = c->GetScalarComponentAsDouble(i, 0, 0, 0);
    r[n - 1] += c->GetScalarComponentAsDouble(n, 0, 0, 0);
    return r;
}

}  // namespace

TEST(HistogramaImagem, IgualAoAcumuladorDoVtkParaCadaTipo) {
    const struct {
        const char* nome;
        int tipo;
    } tipos[] = {{"short", VTK_SHORT}, {"float", VTK_FLOAT}, {"int", VTK_INT}};
    for (const auto& t : tipos) {
        SCOPED_TRACE(t.nome);
        auto im = fantasmaDistribuicao(t.tipo);
        for (int n : {512, 37}) {
            const std::vector<double> nosso = contarBins(im, -1000, 3070, n);
            const std::vector<double> deles = referencia(im, -1000, 3070, n);
            ASSERT_EQ(nosso.size(), deles.size());
            for (int i = 0; i < n; ++i) EXPECT_EQ(nosso[i], deles[i]) << "bin " << i;
        }
        const HistogramaImagem h = calcularHistogramaImagem(im);
        ASSERT_EQ(h.bins.size(), 512u);
        // 6 bright voxels are 0.025 % of 24000: the range keeps both ends.
        EXPECT_DOUBLE_EQ(h.minimo, -1000);
        EXPECT_DOUBLE_EQ(h.maximo, 3070);
        EXPECT_DOUBLE_EQ(h.largura, 4070.0 / 512);
        const std::vector<double> deles = referencia(im, h.minimo, h.maximo, 512);
        double soma = 0;
        for (int i = 0; i < 512; ++i) {
            EXPECT_EQ(h.bins[i], static_cast<float>(deles[i])) << "bin " << i;
            soma += h.bins[i];
        }
        EXPECT_EQ(soma, 40 * 30 * 20);
    }
}

TEST(HistogramaImagem, CaudasDeUmDecimoDeMilesimoSaoAparadas) {
    // 100000 voxels: one voxel at each extreme is 0.001 %, below the 0.01 % cut.
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(100, 100, 10);
    im->AllocateScalars(VTK_SHORT, 1);
    auto* v = static_cast<short*>(im->GetScalarPointer());
    for (int i = 0; i < 100000; ++i) v[i] = static_cast<short>(i % 1000);
    v[0] = -30000;
    v[1] = 30000;
    const HistogramaImagem h = calcularHistogramaImagem(im);
    ASSERT_EQ(h.bins.size(), 512u);
    EXPECT_GT(h.minimo, -1000);
    EXPECT_LE(h.minimo, 0);
    EXPECT_LT(h.maximo, 1200);
    EXPECT_GE(h.maximo, 999);
    double soma = 0;
    for (float b : h.bins) soma += b;
    EXPECT_EQ(soma, 99998);  // the two outliers lie outside the trimmed range

    // No range: nothing.
    auto plana = vtkSmartPointer<vtkImageData>::New();
    plana->SetDimensions(4, 4, 4);
    plana->AllocateScalars(VTK_SHORT, 1);
    std::fill_n(static_cast<short*>(plana->GetScalarPointer()), 64, short(5));
    EXPECT_TRUE(calcularHistogramaImagem(plana).bins.empty());
    EXPECT_TRUE(calcularHistogramaImagem(nullptr).bins.empty());
}

TEST(HistogramaImagem, TheSameVoxelsAreReadOnceUntilTheyAreMarkedChanged) {
    auto im = fantasmaDistribuicao(VTK_SHORT);
    const HistogramaImagem antes = calcularHistogramaImagem(im);
    ASSERT_EQ(antes.bins.size(), 512u);
    // New voxels, the array not told: they are not read again (the open
    // counts them ahead, the 2D filter panel then asks).
    auto* v = static_cast<short*>(im->GetScalarPointer());
    const auto preencher = [v](short alto) {
        std::fill_n(v, 40 * 30 * 20, short(7));
        std::fill_n(v, 100, alto);
    };
    preencher(100);
    EXPECT_EQ(calcularHistogramaImagem(im).bins, antes.bins);
    // Marked changed, the array or the image, they are counted again.
    const struct {
        const char* nome;
        vtkObject* marcado;
        short alto;
    } casos[] = {{"array", im->GetPointData()->GetScalars(), 100}, {"image", im, 300}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        preencher(c.alto);
        c.marcado->Modified();
        const HistogramaImagem depois = calcularHistogramaImagem(im);
        ASSERT_EQ(depois.bins.size(), 512u);
        EXPECT_DOUBLE_EQ(depois.minimo, 7);
        EXPECT_DOUBLE_EQ(depois.maximo, c.alto);
    }
}
