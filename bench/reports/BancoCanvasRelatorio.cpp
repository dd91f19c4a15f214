// The report canvas's undo step: a page of 300 objects (texts, lines,
// frames and circles), four of them images whose Base64 previews are of
// 4096 x 4096 pictures.
//
// Ours: ReportCanvas::pushUndo (the snapshot of every object, kept in the
// undo stack of 50). Bare: copying the same 300 objects, without their
// previews, into a list. Also: the resident memory the 50 kept steps add,
// against the document's own size (both read from "VmRSS:").
//
// The canvas's drag: a page of 400 objects (150 texts, 100 lines and
// measure lines, 100 frames and circles, 40 arrows, 8 pictures with
// previews, 2 sub-reports), one frame dragged across it in 100 mouse moves
// at zoom 100 and 400. Ours: each step the canvas's mouseMoveEvent and its
// whole repaint, QWidget::render into a picture of the widget's size. Bare:
// QPainter drawing the same primitives into a picture of that size, same
// pens, fonts, text flags and clip, the pictures decoded beforehand at
// their shown size. Also: the pictures decoded during the drag (none).
#include "comum/StatusProcesso.h"

#include "reports/ImagemDesenho.h"
#include "reports/ui/ReportCanvas.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"
#include "stores/TiposDesenho.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QTemporaryDir>
#include <QTextOption>

#include <cmath>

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

// ------------------------------------------------------------------ drag

constexpr int kPassos = 100;
const QSize kJanela(1000, 760);

struct PaginaArraste {
    QTemporaryDir pasta;
    std::unique_ptr<CPaginaImpressao> documento;
    /// The pictures decoded at the size they show at zoom 100 and 400.
    std::vector<QImage> mostradas[2];
};

CDesenho* adicionar(CPaginaImpressao& d, int tipo, double x, double y, double w, double h, const QString& texto = {}) {
    auto* o = new CDesenho();
    o->tipo = tipo;
    o->x = x;
    o->y = y;
    o->x2 = x + w;
    o->y2 = y + h;
    o->texto = texto;
    o->cor = static_cast<std::int32_t>(0xFFFFFFFFu);
    o->espessura = 1;
    o->fonte = QStringLiteral("Microsoft Sans Serif");
    o->tamanhoFonte = 12;
    d.desenhos << o;
    return o;
}

// Owns what paginaArraste() makes, and main destroys it while the application
// still exists: its temporary folder goes with it, where a value never
// destroyed left the folder behind after every run.
std::unique_ptr<PaginaArraste> g_paginaArraste;

PaginaArraste& paginaArraste() {
    static PaginaArraste* a = [] {
        auto* e = new PaginaArraste;
        e->documento = std::make_unique<CPaginaImpressao>();
        CPaginaImpressao& d = *e->documento;
        for (int i = 0; i < 150; ++i)
            adicionar(d, kDesenhoTexto, 10 + (i % 5) * 165, 10 + (i / 5) * 39, 160, 36,
                      QStringLiteral("Achado %1: lesao periapical no dente %2").arg(i).arg(11 + i % 38));
        for (int i = 0; i < 100; ++i) {
            CDesenho* l = adicionar(d, i % 2 ? kDesenhoMedida : kDesenhoLinha, 20 + (i * 37) % 780,
                                    30 + (i * 53) % 1100, 40, 12, i % 2 ? QStringLiteral("10.2") : QString());
            l->Haste = 6;
        }
        for (int i = 0; i < 100; ++i)
            adicionar(d, i % 2 ? kDesenhoCirculo : kDesenhoQuadro, 15 + (i * 41) % 760, 20 + (i * 29) % 1120, 60, 40);
        for (int i = 0; i < 40; ++i)
            adicionar(d, kDesenhoSeta, 30 + (i * 61) % 760, 40 + (i * 83) % 1100, 50, 30, QStringLiteral("ref"));
        QImage foto(1200, 900, QImage::Format_RGB32);
        for (int y = 0; y < foto.height(); ++y)
            for (int x = 0; x < foto.width(); ++x) foto.setPixel(x, y, qRgb(x & 255, y & 255, (x + y) & 255));
        for (int i = 0; i < 8; ++i) {
            const QString arquivo = e->pasta.filePath(QStringLiteral("foto%1.png").arg(i));
            foto.save(arquivo, "PNG", 1);
            CDesenho* img = adicionar(d, kDesenhoImagem, 20 + (i % 4) * 205, 700 + (i / 4) * 160, 190, 140, arquivo);
            img->estiloImagem = QStringLiteral("A");
            refreshImagePreview(img, arquivo);
        }
        for (int i = 0; i < 2; ++i) adicionar(d, kDesenhoSubrelatorio, 20 + i * 410, 1030, 400, 120);
        // The dragged frame, on top.
        adicionar(d, kDesenhoQuadro, 100, 100, 100, 70);
        for (int z = 0; z < 2; ++z)
            for (const CDesenho* o : d.desenhos)
                if (o->tipo == kDesenhoImagem) {
                    const QRectF r = colocacaoImagem(o, QRectF(QPointF(o->x, o->y), QPointF(o->x2, o->y2)), foto);
                    e->mostradas[z].push_back(foto.scaled((r.size() * (z ? 4 : 1)).toSize(), Qt::IgnoreAspectRatio,
                                                          Qt::SmoothTransformation));
                }
        g_paginaArraste.reset(e);
        return e;
    }();
    return *a;
}

/// The bare drawing of a page at `fator` with its page's top left at `canto`.
void desenharArrasteNu(QImage& alvo, const CPaginaImpressao& d, double fator, const QPointF& canto,
                       const std::vector<QImage>& mostradas) {
    QPainter p(&alvo);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QRadialGradient fundo(QPointF(alvo.width() / 2.0, alvo.height() / 2.0), 0.72 * alvo.width());
    fundo.setColorAt(0, QColor(48, 48, 48));
    fundo.setColorAt(1, QColor(18, 18, 18));
    p.fillRect(alvo.rect(), fundo);
    const QRectF folha(0, 0, 840, 1188);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(40, 40, 40));
    p.drawRoundedRect(QRectF(canto, folha.size() * fator), 7, 7);
    p.translate(canto);
    p.scale(fator, fator);
    p.setClipRect(folha, Qt::IntersectClip);
    p.fillRect(folha, QColor(28, 28, 28));
    QFont base(QStringLiteral("Microsoft Sans Serif"));
    size_t imagem = 0;
    for (const CDesenho* o : d.desenhos) {
        const QPointF a(o->x, o->y), b(o->x2, o->y2);
        const QRectF r = QRectF(a, b).normalized();
        p.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        p.setBrush(Qt::NoBrush);
        p.setRenderHint(QPainter::Antialiasing, false);
        switch (o->tipo) {
            case kDesenhoTexto: {
                QFont f(base);
                f.setPixelSize(12);
                p.setFont(f);
                QTextOption opcao(Qt::AlignLeft | Qt::AlignTop);
                opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                p.drawText(r, o->texto, opcao);
                break;
            }
            case kDesenhoLinha: p.drawLine(a, b); break;
            case kDesenhoMedida: {
                p.drawLine(a, b);
                const QPointF n = QPointF(-(b.y() - a.y()), b.x() - a.x()) / QLineF(a, b).length();
                for (const QPointF& e : {a, b}) p.drawLine(e + n * 6, e - n * 6);
                QFont f(base);
                f.setPixelSize(12);
                p.setFont(f);
                p.drawText((a + b) / 2 + QPointF(6, -6), o->texto);
                break;
            }
            case kDesenhoQuadro: p.drawRect(r); break;
            case kDesenhoCirculo: p.drawEllipse(r); break;
            case kDesenhoSeta: {
                p.drawLine(a, b);
                const double ang = std::atan2(b.y() - a.y(), b.x() - a.x());
                for (const double lado : {-0.5236, 0.5236})
                    p.drawLine(b, b - 14.0 * QPointF(std::cos(ang + lado), std::sin(ang + lado)));
                QFont f(base);
                f.setPixelSize(12);
                f.setWeight(QFont::Bold);
                p.setFont(f);
                p.drawText(a + QPointF(6, -6), o->texto);
                break;
            }
            case kDesenhoImagem: {
                const QImage& m = mostradas[imagem++];
                const QSizeF t = QSizeF(m.size()) / (fator > 1 ? 4.0 : 1.0);
                p.drawImage(QRectF(r.center() - QPointF(t.width() / 2, t.height() / 2), t), m);
                break;
            }
            case kDesenhoSubrelatorio:
                p.drawRect(r);
                p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, o->texto);
                break;
            default: break;
        }
    }
    // The dragged frame's selection: dashed outline and handles.
    const CDesenho* s = d.desenhos.back();
    const QRectF r = QRectF(QPointF(s->x, s->y), QPointF(s->x2, s->y2)).normalized();
    p.setPen(QPen(QColor(0, 190, 210), 2, Qt::DashLine));
    p.drawRect(r);
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.setBrush(QColor(0, 190, 210));
    for (const QPointF& c : ReportCanvas::handlePoints(r)) p.drawRect(QRectF(c.x() - 3, c.y() - 3, 6, 6));
}

/// The seconds a step takes ("s_por_passo", 6.5m is 6.5 ms).
void contarPassos(benchmark::State& state) {
    state.counters["s_por_passo"] =
        benchmark::Counter(static_cast<double>(kPassos) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void enviarMouse(QWidget* w, QEvent::Type tipo, const QPointF& ponto, Qt::MouseButtons botoes) {
    QMouseEvent e(tipo, ponto, w->mapToGlobal(ponto.toPoint()), Qt::LeftButton, botoes, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

std::int64_t decodificacoes() {
    return estadoCacheImagens().decodificacoes + estadoCachePreviews().decodificacoes;
}

void BM_ArrasteCanvas(benchmark::State& state) {
    PaginaArraste& a = paginaArraste();
    CDesenho* quadro = a.documento->desenhos.back();
    ReportCanvas canvas;
    canvas.resize(kJanela);
    canvas.setReport(a.documento.get(), QString());
    canvas.setZoom(static_cast<int>(state.range(0)));
    QImage alvo(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.render(&alvo);  // the caches warm
    const std::int64_t antes = decodificacoes();
    for (auto _ : state) {
        quadro->x = 100;
        quadro->y = 100;
        quadro->x2 = 200;
        quadro->y2 = 170;
        QPointF w = canvas.toWidgetPoint(QPointF(150, 135));
        enviarMouse(&canvas, QEvent::MouseButtonPress, w, Qt::LeftButton);
        for (int i = 0; i < kPassos; ++i) {
            w += QPointF(3, 1);
            enviarMouse(&canvas, QEvent::MouseMove, w, Qt::LeftButton);
            canvas.render(&alvo);
        }
        enviarMouse(&canvas, QEvent::MouseButtonRelease, w, Qt::NoButton);
    }
    contarPassos(state);
    state.counters["decodificacoes_no_arraste"] = static_cast<double>(decodificacoes() - antes);
    canvas.setReport(nullptr, QString());
}
BENCHMARK(BM_ArrasteCanvas)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_ArrasteNu(benchmark::State& state) {
    PaginaArraste& a = paginaArraste();
    CDesenho* quadro = a.documento->desenhos.back();
    const double fator = static_cast<double>(state.range(0)) / 100.0;
    // Where the canvas puts the page's top left in a widget of that size.
    const QPointF canto(std::max(34.0, (kJanela.width() - 840 * fator) / 2),
                        std::max(28.0, (kJanela.height() - 1188 * fator) / 2));
    QImage alvo(kJanela, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        quadro->x = 100;
        quadro->y = 100;
        for (int i = 0; i < kPassos; ++i) {
            quadro->x += 3 / fator;
            quadro->y += 1 / fator;
            quadro->x2 = quadro->x + 100;
            quadro->y2 = quadro->y + 70;
            desenharArrasteNu(alvo, *a.documento, fator, canto, a.mostradas[fator > 1 ? 1 : 0]);
        }
    }
    contarPassos(state);
}
BENCHMARK(BM_ArrasteNu)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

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
    g_paginaArraste.reset();
    return 0;
}
