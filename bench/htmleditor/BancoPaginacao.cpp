// A 200-page text put into page 1 of an empty document: paragraphs of
// mixed length, bold and coloured runs, a list and one image.
//
// Ours: the editor shown offscreen, the text loaded as its one page (and,
// in a second case, pasted at the caret on page 1), timed until the passes
// settle (the moved text on its pages), with the changes announced (one per
// pass that moved text) and the peak resident memory. Bare: one
// QTextDocument laid out with the same HTML, font and body width.
#include "comum/ExecucaoBanco.h"
#include "comum/StatusProcesso.h"

#include "htmleditor/ui/HtmlEditorWidget.h"
#include "htmleditor/ui/HtmlTextEdit.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>

#include <memory>

namespace {

using htmleditor::HtmlEditorWidget;
using htmleditor::HtmlTextEdit;

constexpr int kPaginas = 200;

const QString& texto() {
    static QTemporaryDir pasta;
    static const QString html = [] {
        const QString imagem = pasta.filePath(QStringLiteral("f.png"));
        QImage q(120, 90, QImage::Format_RGB32);
        q.fill(QColor(200, 30, 30));
        q.save(imagem);
        const QString frase = QStringLiteral("Imagem hipodensa periapical compativel com lesao inflamatoria cronica. ");
        QString h;
        for (int i = 0; i < kPaginas * 14; ++i) {
            h += QStringLiteral("<p>%1 ").arg(i) + frase.repeated(1 + i % 5);
            if (i % 4 == 1) h += QStringLiteral("<b>negrito %1</b> <span style=\"color:#c03020\">cor</span>").arg(i);
            h += QStringLiteral("</p>");
            if (i == kPaginas * 4) h += QStringLiteral("<ul><li>um</li><li>dois</li><li>tres</li></ul>");
            if (i == kPaginas * 5)
                h += QStringLiteral("<p><img src=\"%1\" width=\"120\" height=\"90\"></p>").arg(imagem);
        }
        return h;
    }();
    return html;
}

/// Runs the event loop until no pass has moved text for a few turns; the
/// changes the widget announced meanwhile (one per pass that moved text,
/// and the return to where the clinician was).
int assentar(QSignalSpy& mudou) {
    int quietas = 0;
    int antes = mudou.count();
    while (quietas < 5) {
        QCoreApplication::processEvents();
        quietas = mudou.count() == antes ? quietas + 1 : 0;
        antes = mudou.count();
    }
    return mudou.count();
}

/// The body editor on the card the stage shows.
HtmlTextEdit* corpoDe(HtmlEditorWidget& w) {
    for (QGraphicsItem* i : w.findChild<QGraphicsView*>(QStringLiteral("editorStage"))->scene()->items())
        if (auto* p = dynamic_cast<QGraphicsProxyWidget*>(i))
            if (auto* c = p->widget()->findChild<HtmlTextEdit*>(QStringLiteral("bodyEdit"))) return c;
    return nullptr;
}

/// The text put into an empty document, loaded (`colar` false) or pasted
/// at the caret, until the passes settle.
void paginar(benchmark::State& state, bool colar) {
    const QString& html = texto();
    int paginas = 0;
    int passos = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<HtmlEditorWidget>();
        w->resize(1200, 900);
        w->show();
        QCoreApplication::processEvents();
        HtmlTextEdit* corpo = corpoDe(*w);
        if (!corpo) {
            state.SkipWithError("no body editor");
            return;
        }
        QSignalSpy mudou(w.get(), &HtmlEditorWidget::htmlChanged);
        state.ResumeTiming();
        if (colar) {
            corpo->textCursor().insertHtml(html);
            while (mudou.isEmpty()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        } else {
            w->setDocumentHtml(html);
        }
        passos = assentar(mudou);
        state.PauseTiming();
        paginas = HtmlEditorWidget::parseDocument(w->documentHtml()).pages.size();
        w.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["paginas"] = paginas;
    state.counters["avisos"] = passos;
    state.counters["pico_MiB"] = campoStatusKb("VmHWM:") / 1024.0;
}

void BM_PaginarColagem(benchmark::State& state) {
    paginar(state, false);
}
BENCHMARK(BM_PaginarColagem)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(iteracoesBanco(3))
    ->Repetitions(repeticoesBanco(5))
    ->ReportAggregatesOnly(true);

/// The same text pasted where the caret stands on page 1 of an empty
/// document (the editor's own insertion, as a paste from the clipboard
/// makes it), until the passes settle. The passes begin only once the
/// editor's change notices have waited out their quiet time (300 and
/// 500 ms), idle on the event loop: the CPU column, not the wall time, is
/// this one's figure.
void BM_ColarNaPagina1(benchmark::State& state) {
    paginar(state, true);
}
BENCHMARK(BM_ColarNaPagina1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(iteracoesBanco(3))
    ->Repetitions(repeticoesBanco(5))
    ->ReportAggregatesOnly(true);

/// The page panel's pictures of every page drawn after the paste settled:
/// the time from the panel's refresh (its 300 ms wait taken off) until the
/// last page has its picture. Then one character typed on page 100 and
/// the pictures drawn again counted.
void BM_MiniaturasColagem(benchmark::State& state) {
    const QString& html = texto();
    int redesenhadas = -1;
    for (auto _ : state) {
        auto w = std::make_unique<HtmlEditorWidget>();
        w->resize(1200, 900);
        w->show();
        QCoreApplication::processEvents();
        QSignalSpy mudou(w.get(), &HtmlEditorWidget::htmlChanged);
        w->setDocumentHtml(html);
        assentar(mudou);
        const int n = HtmlEditorWidget::parseDocument(w->documentHtml()).pages.size();
        QElapsedTimer relogio;
        relogio.start();
        while (w->pageThumbnail(n).isNull()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.SetIterationTime(std::max(0.0, relogio.nsecsElapsed() / 1e9 - 0.3));

        QList<qint64> antes;
        for (int p = 1; p <= n; ++p) antes << w->pageThumbnail(p).cacheKey();
        auto* lista = w->findChild<QListWidget*>(QStringLiteral("htmlEditorPageList"));
        lista->setCurrentRow(99);
        HtmlTextEdit* corpo = corpoDe(*w);
        corpo->textCursor().insertText(QStringLiteral("x"));
        QElapsedTimer espera;
        espera.start();
        while (w->pageThumbnail(100).cacheKey() == antes[99] && espera.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        while (espera.elapsed() < 1500) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        redesenhadas = 0;
        for (int p = 1; p <= n; ++p) redesenhadas += w->pageThumbnail(p).cacheKey() != antes[p - 1];
    }
    state.counters["redesenhadas_depois_de_uma_tecla"] = redesenhadas;
}
BENCHMARK(BM_MiniaturasColagem)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(iteracoesBanco(2))
    ->Repetitions(repeticoesBanco(3))
    ->ReportAggregatesOnly(true);

/// The same pages drawn by as many bare renderSectionHtml calls onto a
/// sheet, without header, footer or scaling.
void BM_MiniaturasNuas(benchmark::State& state) {
    QStringList paginas;
    QFont fonte;
    {
        HtmlEditorWidget w;
        w.resize(1200, 900);
        w.show();
        QCoreApplication::processEvents();
        QSignalSpy mudou(&w, &HtmlEditorWidget::htmlChanged);
        w.setDocumentHtml(texto());
        assentar(mudou);
        paginas = HtmlEditorWidget::parseDocument(w.documentHtml()).pages;
        fonte = corpoDe(w)->font();
    }
    for (auto _ : state) {
        for (const QString& p : paginas) {
            QPixmap folha(794, 1123);
            folha.fill(Qt::white);
            QPainter pintor(&folha);
            HtmlEditorWidget::renderSectionHtml(&pintor, p, fonte, QStringLiteral("#1B1915"), QRectF(96, 96, 602, 835));
        }
    }
    state.counters["paginas"] = paginas.size();
}
BENCHMARK(BM_MiniaturasNuas)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(iteracoesBanco(2))
    ->Repetitions(repeticoesBanco(3))
    ->ReportAggregatesOnly(true);

void BM_LayoutNu(benchmark::State& state) {
    const QString& html = texto();
    QFont fonte;
    QString estilo;
    double largura = 0;
    {
        HtmlEditorWidget w;
        w.resize(1200, 900);
        w.show();
        QCoreApplication::processEvents();
        HtmlTextEdit* corpo = corpoDe(w);
        if (!corpo) {
            state.SkipWithError("no body editor");
            return;
        }
        fonte = corpo->font();
        estilo = corpo->document()->defaultStyleSheet();
        largura = corpo->document()->textWidth();
    }
    for (auto _ : state) {
        QTextDocument d;
        d.setDefaultFont(fonte);
        d.setDefaultStyleSheet(estilo);
        d.setDocumentMargin(0);
        d.setHtml(html);
        d.setTextWidth(largura);
        benchmark::DoNotOptimize(d.documentLayout()->documentSize());
    }
    state.counters["largura"] = largura;
}
BENCHMARK(BM_LayoutNu)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(iteracoesBanco(3))
    ->Repetitions(repeticoesBanco(5))
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
