// The report editor's image panel reloading a case folder of 100 JPEG
// captures of 1600 x 1200 (the folder listed, sorted, each capture checked
// and decoded at icon size, its thumbnail and item made).
//
// Ours: ReportAssetsPanel::reload on the shown panel. Bare: QImageReader
// decoding the same files at the same icon size (scaled size set from the
// header), nothing else.
#include "reports/ui/ReportAssetsPanel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

namespace {

struct Pasta {
    QTemporaryDir tmp;
    QStringList arquivos;
    Pasta() {
        QDir().mkpath(tmp.filePath(QStringLiteral("Imagens")));
        QImage img(1600, 1200, QImage::Format_RGB32);
        for (int i = 0; i < 100; ++i) {
            // A capture-like picture: gradients and shapes, different each.
            QPainter p(&img);
            QLinearGradient g(0, 0, 1600, 1200);
            g.setColorAt(0, QColor::fromHsv((i * 37) % 360, 120, 90));
            g.setColorAt(1, QColor::fromHsv((i * 53 + 90) % 360, 200, 230));
            p.fillRect(img.rect(), g);
            p.setPen(QPen(Qt::white, 6));
            for (int k = 0; k < 20; ++k) p.drawEllipse(QPoint(80 * k, 60 * ((k + i) % 20)), 120, 90);
            p.end();
            const QString c = tmp.filePath(QStringLiteral("Imagens/captura_%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
            img.save(c, "JPG", 90);
            arquivos << c;
        }
    }
};

Pasta& pasta() {
    static Pasta p;
    return p;
}

void BM_RecargaPainel(benchmark::State& state) {
    ReportAssetsPanel painel;
    painel.resize(266, 600);
    painel.show();
    QCoreApplication::processEvents();
    painel.setPatientFolder(pasta().tmp.path());
    for (auto _ : state) {
        painel.reload();
        benchmark::DoNotOptimize(painel.list()->count());
    }
    if (painel.list()->count() != 100) state.SkipWithError("the panel did not list the 100 captures");
    state.counters["icone"] = painel.list()->iconSize().width();
}
BENCHMARK(BM_RecargaPainel)->Unit(benchmark::kMillisecond);

void BM_LeituraNua(benchmark::State& state) {
    // The icon side the panel takes at that width.
    ReportAssetsPanel painel;
    painel.resize(266, 600);
    painel.show();
    QCoreApplication::processEvents();
    painel.setPatientFolder(pasta().tmp.path());
    const int lado = painel.list()->iconSize().width();
    for (auto _ : state) {
        for (const QString& c : pasta().arquivos) {
            QImageReader leitor(c);
            leitor.setScaledSize(leitor.size().scaled(lado, lado, Qt::KeepAspectRatio));
            const QImage img = leitor.read();
            benchmark::DoNotOptimize(img.constBits());
        }
    }
    state.counters["icone"] = lado;
}
BENCHMARK(BM_LeituraNua)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
