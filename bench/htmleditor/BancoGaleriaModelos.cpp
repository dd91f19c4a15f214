// One keystroke in the models gallery's search field, after its first
// build, over 20 DOCX models (python-docx, a picture inside each).
//
// Ours: the models without a picture beside them, so each card shows its
// rendered first page (kept from the first build). Baseline: the same 20
// models each with a ".jpg" beside, so the rebuild only loads and scales
// pictures. The first build over the DOCX models, which renders every page,
// is reported as a counter.
#include "comum/ExecucaoBanco.h"

#include "htmleditor/ui/DocxTemplateGalleryWidget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int kModelos = 20;

/// "docx/" with the 20 models alone and "jpg/" with the same models and a
/// ".jpg" beside each; empty when python-docx could not write them.
const QString& pastaModelos() {
    static QTemporaryDir tmp;
    static const QString pasta = [] {
        const QString docx = tmp.filePath(QStringLiteral("docx"));
        const QString jpg = tmp.filePath(QStringLiteral("jpg"));
        QDir().mkpath(docx);
        QDir().mkpath(jpg);
        const QString figura = tmp.filePath(QStringLiteral("figura.png"));
        QImage q(300, 200, QImage::Format_RGB32);
        q.fill(QColor(30, 90, 200));
        q.save(figura);
        QStringList args{QStringLiteral(OZRA_SOURCE_DIR "/tests/htmleditor/dados/galeria-docx.py"), docx, figura};
        for (int i = 1; i <= kModelos; ++i) args << QStringLiteral("Modelo_%1").arg(i, 2, 10, QLatin1Char('0'));
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), args);
        if (!p.waitForFinished(120000) || p.exitCode() != 0) return QString();
        QImage pagina(794, 1123, QImage::Format_RGB32);
        pagina.fill(Qt::white);
        for (int i = 1; i <= kModelos; ++i) {
            const QString nome = QStringLiteral("Modelo_%1").arg(i, 2, 10, QLatin1Char('0'));
            QFile::copy(docx + "/" + nome + ".docx", jpg + "/" + nome + ".docx");
            pagina.save(jpg + "/" + nome + ".jpg", "JPG", 85);
        }
        return tmp.path();
    }();
    return pasta;
}

/// Builds the gallery over `sub`, then times one search keystroke per
/// iteration (the text alternates between two filters that keep all 20).
void teclaNaGaleria(benchmark::State& state, const char* sub) {
    if (pastaModelos().isEmpty()) {
        state.SkipWithError("python-docx could not write the models");
        return;
    }
    DocxTemplateGalleryWidget g;
    g.resize(1200, 900);
    g.setLibraryFolder(pastaModelos() + QLatin1Char('/') + QLatin1String(sub));
    QElapsedTimer primeira;
    primeira.start();
    g.reloadCurrentFolder();
    // Only the program's first build over these models renders their
    // pages; later repetitions find them kept.
    static QHash<QString, double> fria;
    const double ms = double(primeira.nsecsElapsed()) / 1e6;
    if (!fria.contains(QLatin1String(sub))) fria.insert(QLatin1String(sub), ms);
    state.counters["primeira_montagem_fria_ms"] = fria.value(QLatin1String(sub));
    state.counters["montagem_ms"] = ms;
    QLineEdit* busca = g.findChild<QLineEdit*>(QStringLiteral("docxTemplateSearch"));
    const int conversoes = DocxTemplateGalleryWidget::previewConversionCount();
    int i = 0;
    for (auto _ : state) {
        busca->setText(++i % 2 ? QStringLiteral("o") : QStringLiteral("mo"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["conversoes_nas_teclas"] = DocxTemplateGalleryWidget::previewConversionCount() - conversoes;
}

void BM_GaleriaModelosTeclaDocx(benchmark::State& state) {
    teclaNaGaleria(state, "docx");
}
BENCHMARK(BM_GaleriaModelosTeclaDocx)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(iteracoesBanco(10))
    ->Repetitions(repeticoesBanco(5));

void BM_GaleriaModelosTeclaJpgAoLado(benchmark::State& state) {
    teclaNaGaleria(state, "jpg");
}
BENCHMARK(BM_GaleriaModelosTeclaJpgAoLado)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(iteracoesBanco(10))
    ->Repetitions(repeticoesBanco(5));

}  // namespace
