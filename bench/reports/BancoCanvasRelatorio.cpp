// The report canvas's undo step: a page of 300 objects (texts, lines,
// frames and circles), four of them images whose Base64 previews are of
// 4096 x 4096 pictures.
//
// Ours: ReportCanvas::pushUndo (the snapshot of every object, kept in the
// undo stack of 50). Bare: copying the same 300 objects, without their
// previews, into a list. Also: the resident memory the 50 kept steps add,
// against the document's own size (both read from "VmRSS:").
#include "comum/StatusProcesso.h"

#include "drawings/CDesenho.h"
#include "reports/ui/ReportCanvas.h"
#include "stores/CPaginaImpressao.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>

#include <malloc.h>

#include <memory>
#include <vector>

namespace {

/// A 4096 x 4096 picture of coloured blocks as Base64 PNG (a few MB, as a
/// photograph's preview), different per `semente`.
QString codificarPreview(int semente) {
    QImage img(4096, 4096, QImage::Format_RGB32);
    quint32 estado = 2463534242u + static_cast<quint32>(semente) * 7919u;
    for (int by = 0; by < 4096; by += 4)
        for (int bx = 0; bx < 4096; bx += 4) {
            estado ^= estado << 13;
            estado ^= estado >> 17;
            estado ^= estado << 5;
            const QRgb c = qRgb(estado & 0xff, (estado >> 8) & 0xff, (estado >> 16) & 0xff);
            for (int y = by; y < by + 4; ++y) {
                auto* linha = reinterpret_cast<QRgb*>(img.scanLine(y));
                for (int x = bx; x < bx + 4; ++x) linha[x] = c;
            }
        }
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG", 1);
    return QString::fromLatin1(png.toBase64());
}

/// The preview of `semente`, encoded once per process; each call returns a
/// text of its own, so a document built anew holds its own previews.
QString previewGrande(int semente) {
    static QString feitos[4];
    QString& feito = feitos[semente % 4];
    if (feito.isNull()) feito = codificarPreview(semente);
    return QString(feito.constData(), feito.size());
}

CDesenho* objeto(int tipo, int i) {
    auto* d = new CDesenho();
    d->tipo = tipo;
    d->x = 10 + (i * 37) % 700;
    d->y = 10 + (i * 53) % 1100;
    d->x2 = d->x + 60;
    d->y2 = d->y + 30;
    d->fonte = QStringLiteral("Microsoft Sans Serif");
    if (tipo == 7) d->texto = QStringLiteral("Achado %1: imagem hipodensa periapical compativel com lesao.").arg(i);
    d->tag = QStringLiteral("OZ_PREVIEW_LOCK=0");
    return d;
}

/// The page of the benchmark; its objects without previews in `semPreview`.
std::unique_ptr<CPaginaImpressao> pagina(std::vector<CDesenho>* semPreview = nullptr) {
    auto doc = std::make_unique<CPaginaImpressao>();
    const int tipos[] = {7, 2, 5, 6};
    for (int i = 0; i < 296; ++i) doc->desenhos << objeto(tipos[i % 4], i);
    for (int i = 0; i < 4; ++i) {
        CDesenho* img = objeto(10, 300 + i);
        img->texto = QStringLiteral("[avulsas]\\Imagens\\foto%1.jpg").arg(i);
        img->previewImagemB64 = previewGrande(i);
        doc->desenhos << img;
    }
    if (semPreview) {
        semPreview->clear();
        for (const CDesenho* d : doc->desenhos) {
            semPreview->push_back(*d);
            semPreview->back().previewImagemB64.clear();
        }
    }
    return doc;
}

void BM_PushUndo(benchmark::State& state) {
    auto doc = pagina();
    ReportCanvas canvas;
    canvas.setReport(doc.get(), QString());
    int i = 0;
    for (auto _ : state) {
        canvas.pushUndo();
        doc->desenhos[0]->x = ++i % 500;
    }
    canvas.setReport(nullptr, QString());
}
BENCHMARK(BM_PushUndo)->Unit(benchmark::kMicrosecond);

void BM_CopiaNua(benchmark::State& state) {
    std::vector<CDesenho> objetos;
    auto doc = pagina(&objetos);
    for (auto _ : state) {
        std::vector<CDesenho> copia;
        copia.reserve(objetos.size());
        for (const CDesenho& d : objetos) copia.push_back(d);
        benchmark::DoNotOptimize(copia.data());
    }
}
BENCHMARK(BM_CopiaNua)->Unit(benchmark::kMicrosecond);

/// The resident memory of 51 edits (50 kept steps) against the document's.
void BM_Memoria51Edicoes(benchmark::State& state) {
    for (int i = 0; i < 4; ++i) previewGrande(i);  // the encoded pictures are not the document's
    for (auto _ : state) {
        const long antes = campoStatusKb("VmRSS:");
        auto doc = pagina();
        const long comDocumento = campoStatusKb("VmRSS:");
        {
            ReportCanvas canvas;
            canvas.setReport(doc.get(), QString());
            for (int i = 0; i < 51; ++i) {
                canvas.pushUndo();
                doc->desenhos[i % 296]->x += 1;
            }
            const long depois = campoStatusKb("VmRSS:");
            const double documento = static_cast<double>(comDocumento - antes);
            state.counters["documento_kB"] = documento;
            state.counters["passos_kB"] = static_cast<double>(depois - comDocumento);
            double previews = 0;
            for (const CDesenho* d : doc->desenhos) previews += d->previewImagemB64.size() * 2.0 / 1024;
            state.counters["previews_kB"] = previews;
            state.counters["passos_por_documento"] = documento > 0 ? (depois - comDocumento) / documento : -1;
            canvas.setReport(nullptr, QString());
        }
    }
}
BENCHMARK(BM_Memoria51Edicoes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // A fixed threshold: freed pictures go back to the system instead of
    // staying resident for the next allocation, so "VmRSS:" tells what the
    // document and the steps hold.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
