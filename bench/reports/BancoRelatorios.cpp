// The report page as it prints: an A4 page with two wrapped texts with
// placeholders, six JPEG captures of 1600 x 1200 (three cropped, one
// rotated by 7 degrees, one mirrored), four measurements and four arrows
// with labels, a dashed frame, an ellipse, a curve, a stamp and the page
// header as a sub-report.
//
// Ours: renderizarPaginaImagem at 101.6 dpi (the canvas at 100 %) and at
// 320 dpi, caches warm. Bare: QPainter on a picture of that size drawing
// the same primitives, the pictures decoded beforehand, crop, mirror and
// rotation by source rectangles and transforms, no placeholder, file or
// cache work. Also: the first paint of a fresh process (cold), a 10-page
// PDF against bare QPdfWriter (time, bytes per page, peak memory; both write
// the file) and 20 page thumbnails.
#include "comum/StatusProcesso.h"

#include "app/CConfiguracaoGlobal.h"
#include "reports/DesenharRelatorio.h"
#include "reports/ExportarRelatorio.h"
#include "reports/RelatorioQUZ.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextOption>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Times a report page drawn by the report renderer and by plain QPainter calls on the same inputs.
// ambiente() builds those inputs on its first call, and the benchmarks then share them: a folder
// with pictures, a saved sub-report, the page and the decoded captures. desenharNu() repeats by
// hand the coordinates that ambiente() gives the page's objects, so a change to the layout must be
// made in both or the two sides stop drawing the same page. The cold paint is registered first,
// because any other rendering before it would warm the caches.
constexpr double kPi = 3.14159265358979323846;
const QString kTexto1 = QStringLiteral(
    "Paciente =Nome, atendido em =DataAtendimento. Tomografia computadorizada de feixe conico da maxila e da "
    "mandibula com cortes axiais, sagitais e coronais reconstruidos a partir do volume adquirido.");
const QString kTexto2 = QStringLiteral(
    "Achados: imagem hipodensa periapical no dente 36 compativel com lesao inflamatoria cronica; canal mandibular "
    "preservado bilateralmente; seios maxilares sem alteracoes dignas de nota; ATM sem sinais de degeneracao.");

// One capture's placement, shared by both drawings. The frame is in page units, 4 to the
// millimetre; the crop limits are percentages of the picture, and corteX < corteX2 is what marks a
// crop, so four zeros mean the whole picture. giro is in degrees.
struct Foto {
    QRectF moldura;
    int corteX = 0, corteX2 = 0, corteY = 0, corteY2 = 0;
    double giro = 0;
    bool espelhar = false;
};

// The entries pair by index with cap0.jpg to cap5.jpg and with Ambiente::fotos. The count 6 is
// also written in that array and in the loops, so a new entry needs those changed too.
const Foto kFotos[] = {
    {QRectF(40, 200, 240, 180), 10, 60, 0, 100, 0, false},  {QRectF(300, 200, 240, 180), 0, 100, 20, 80, 0, false},
    {QRectF(560, 200, 240, 180), 25, 75, 25, 75, 0, false}, {QRectF(40, 400, 240, 180), 0, 0, 0, 0, 7, false},
    {QRectF(300, 400, 240, 180), 0, 0, 0, 0, 0, true},      {QRectF(560, 400, 240, 180), 0, 0, 0, 0, 0, false},
};

struct Ambiente {
    // Declared first so that it is destroyed last: the folder is removed after the document and
    // the images are gone.
    QTemporaryDir pasta;
    QString base;
    std::unique_ptr<CPaginaImpressao> documento;
    QImage fotos[6];  ///< the captures, decoded (for the bare drawing)
    QImage carimbo;   ///< the stamp, decoded
};

// Appends the object to the page and returns it so that the caller can set the fields that depend
// on its type. x2 and y2 are the opposite corner, not a size.
CDesenho* novo(CPaginaImpressao& d, int tipo, double x, double y, double x2, double y2, const QString& texto = {}) {
    auto* o = new CDesenho();
    o->tipo = tipo;
    o->x = x;
    o->y = y;
    o->x2 = x2;
    o->y2 = y2;
    o->texto = texto;
    // Opaque black as ARGB. With the alpha byte set the value exceeds the signed 32-bit range, so
    // the cast keeps the bits as a negative number.
    o->cor = static_cast<std::int32_t>(0xFF000000u);
    d.desenhos << o;
    return o;
}

// Owns what ambiente() makes, and main destroys it while the application
// still exists: its temporary folder goes with it, where a value never
// destroyed left the folder behind after every run.
std::unique_ptr<Ambiente> g_ambiente;

// The lambda runs once, however often the benchmarks are re-entered. The static pointer stays set
// after main resets g_ambiente, so nothing may call this after that reset.
Ambiente& ambiente() {
    static Ambiente* a = [] {
        auto* e = new Ambiente;
        e->base = e->pasta.path();
        configuracaoGlobal()->pastaDados = e->base + QStringLiteral("/dados/");
        // A camera-like capture: smooth gradients with detail, 1600 x 1200 JPEG.
        QImage foto(1600, 1200, QImage::Format_RGB32);
        for (int y = 0; y < foto.height(); ++y) {
            QRgb* linha = reinterpret_cast<QRgb*>(foto.scanLine(y));
            // The XOR with y & 31 touches only the low five bits of red, which adds fine detail
            // and keeps the value below 256. For x = 800, y = 33: red 127 ^ 1 = 126, green 7, blue
            // 833 / 13 = 64.
            for (int x = 0; x < foto.width(); ++x)
                linha[x] = qRgb((x * 255 / 1600) ^ (y & 31), (y * 255 / 1200), ((x + y) / 13) & 255);
        }
        QDir().mkpath(e->base + QStringLiteral("/Imagens"));
        for (int i = 0; i < 6; ++i) {
            foto.save(e->base + QStringLiteral("/Imagens/cap%1.jpg").arg(i), "JPG", 90);
            // Read back from the JPEG instead of kept from foto, so the bare drawing gets the
            // pixels left by the lossy compression and does no decoding while timed.
            e->fotos[i] = QImage(e->base + QStringLiteral("/Imagens/cap%1.jpg").arg(i));
        }
        QImage carimbo(200, 100, QImage::Format_ARGB32);
        carimbo.fill(QColor(0, 90, 200, 180));
        QDir().mkpath(e->base + QStringLiteral("/carimbos"));
        carimbo.save(e->base + QStringLiteral("/carimbos/ok.png"));
        e->carimbo = carimbo;
        configuracaoGlobal()->gravarValor(QStringLiteral("CaminhoCarimbo"), e->base + QStringLiteral("/carimbos"),
                                          false);
        // The header: two texts and a rule, 210 x 35 mm.
        CPaginaImpressao cabecalho;
        // 35 mm are 140 page units, so the rule at y = 134 still falls inside the header.
        cabecalho.Altura = 35;
        novo(cabecalho, 7, 0, 0, 840, 44, QStringLiteral("Laudo de tomografia"))->tamanhoFonte = 30;
        novo(cabecalho, 7, 0, 56, 560, 84, QStringLiteral("Paciente: =Nome"))->tamanhoFonte = 20;
        novo(cabecalho, 2, 0, 134, 840, 134)->espessura = 3;
        salvarRelatorioQUZ(&cabecalho, e->base + QStringLiteral("/Cabecalho.rel.xml"));

        e->documento = std::make_unique<CPaginaImpressao>();
        CPaginaImpressao& d = *e->documento;
        d.CorFundo = static_cast<std::int32_t>(0xFFFFFFFFu);
        // The text is the name under which the header was saved above. Its 760 x 140 frame is
        // narrower than the 840-unit header, hence the 760 / 840 scale in desenharNu().
        novo(d, 14, 40, 40, 800, 180, QStringLiteral("Cabecalho"));
        for (int i = 0; i < 6; ++i) {
            const Foto& f = kFotos[i];
            CDesenho* o = novo(d, 10, f.moldura.left(), f.moldura.top(), f.moldura.right(), f.moldura.bottom(),
                               QStringLiteral("[avulsas]/Imagens/cap%1.jpg").arg(i));
            o->estiloImagem = QStringLiteral("P");
            o->corteX = f.corteX;
            o->corteX2 = f.corteX2;
            o->corteY = f.corteY;
            o->corteY2 = f.corteY2;
            o->giro = f.giro;
            o->espelharHorizontal = f.espelhar;
        }
        for (int i = 0; i < 4; ++i) {
            // The label is fixed text, not computed from the line: each line is 140 units, 35 mm,
            // whatever its label says.
            novo(d, 3, 60 + 190 * i, 620, 200 + 190 * i, 620, QStringLiteral("%1,5 mm").arg(10 + i))->medTextoOffsetY =
                8;
            novo(d, 4, 60 + 190 * i, 700, 160 + 190 * i, 760, QStringLiteral("Achado %1").arg(i + 1));
        }
        novo(d, 5, 40, 800, 400, 900)->estilo = QStringLiteral("D");
        novo(d, 6, 440, 800, 800, 900)->corFundo = static_cast<std::int32_t>(0xFFD0E0F0u);
        CDesenho* curva = novo(d, 12, 40, 920, 400, 1000);
        // The curve's points are child objects held by value, of which only x and y are set.
        for (const QPointF& p : {QPointF(40, 990), QPointF(120, 920), QPointF(260, 990), QPointF(400, 930)}) {
            CDesenho ponto;
            ponto.x = p.x();
            ponto.y = p.y();
            curva->filhos.push_back(ponto);
        }
        // The tag is the base name of the ok.png written to the stamp folder above.
        novo(d, 9, 640, 930, 790, 1005)->tag = QStringLiteral("ok");
        CDesenho* t1 = novo(d, 7, 40, 1010, 800, 1080, kTexto1);
        t1->tamanhoFonte = 16;
        CDesenho* t2 = novo(d, 7, 40, 1090, 800, 1170, kTexto2);
        t2->tamanhoFonte = 16;
        t2->estilo = QStringLiteral("C");
        d.pastaAvulsas = e->base;
        g_ambiente.reset(e);
        return e;
    }();
    return *a;
}

QImage paginaVazia(double dpi) {
    // Truncates to whole pixels; the small term keeps a product that should be exact from landing
    // just below its integer. 101.6 dpi gives 840 x 1188, 320 dpi gives 2645 x 3741.
    QImage img(int(210 * dpi / 25.4 + 1e-6), int(297 * dpi / 25.4 + 1e-6), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

void textoNu(QPainter& p, const QRectF& r, const QString& t, int pixels, Qt::Alignment a) {
    QFont f(QStringLiteral("Microsoft Sans Serif"));
    // A pixel size ignores the device's resolution, so the text follows only the painter's scale:
    // 16 units become about 50 pixels at 320 dpi, on an image and in a PDF alike.
    f.setPixelSize(pixels);
    p.setFont(f);
    QTextOption o(a);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    p.drawText(r, t, o);
}

/// The same primitives with QPainter alone, in page units.
void desenharNu(QPainter& p, double escala) {
    const Ambiente& a = ambiente();
    p.save();
    p.scale(escala, escala);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(QRectF(0, 0, 840, 1188), Qt::white);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // The header.
    p.save();
    p.translate(40, 40);
    p.scale(760.0 / 840, 760.0 / 840);
    textoNu(p, QRectF(0, 0, 840, 44), QStringLiteral("Laudo de tomografia"), 30, Qt::AlignLeft | Qt::AlignTop);
    textoNu(p, QRectF(0, 56, 560, 28), QStringLiteral("Paciente: Maria"), 20, Qt::AlignLeft | Qt::AlignTop);
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(QPointF(0, 134), QPointF(840, 134));
    p.restore();
    for (int i = 0; i < 6; ++i) {
        const Foto& f = kFotos[i];
        const QImage& foto = a.fotos[i];
        const double w = foto.width(), h = foto.height();
        QRectF origem(0, 0, w, h);
        QRectF alvo = f.moldura;
        // Source and target shrink by the same percentages, so the kept part stays where it was in
        // the full frame. The first capture, 10 to 60 across, reads pixels 160 to 960 and draws
        // from x = 64, 120 units wide.
        if (f.corteX < f.corteX2) {
            origem = QRectF(w * f.corteX / 100, h * f.corteY / 100, w * (f.corteX2 - f.corteX) / 100,
                            h * (f.corteY2 - f.corteY) / 100);
            alvo = QRectF(f.moldura.left() + f.moldura.width() * f.corteX / 100,
                          f.moldura.top() + f.moldura.height() * f.corteY / 100,
                          f.moldura.width() * (f.corteX2 - f.corteX) / 100,
                          f.moldura.height() * (f.corteY2 - f.corteY) / 100);
        }
        p.save();
        // Set before the rotation so that the clip stays upright. Turned by 7 degrees, a 240 x 180
        // picture spans about 260 x 208, and its corners are cut at the frame.
        p.setClipRect(alvo, Qt::IntersectClip);
        // With the origin at the centre, the rotation and the mirroring keep the picture in its
        // place.
        p.translate(alvo.center());
        if (f.giro != 0) p.rotate(f.giro);
        if (f.espelhar) p.scale(-1, 1);
        p.drawImage(QRectF(-alvo.width() / 2, -alvo.height() / 2, alvo.width(), alvo.height()), foto, origem);
        p.restore();
    }
    QFont rotulo(QStringLiteral("Microsoft Sans Serif"));
    rotulo.setPixelSize(14);
    p.setFont(rotulo);
    for (int i = 0; i < 4; ++i) {
        const double x = 60 + 190 * i;
        p.drawLine(QPointF(x, 620), QPointF(x + 140, 620));
        p.drawLine(QPointF(x, 614), QPointF(x, 626));
        p.drawLine(QPointF(x + 140, 614), QPointF(x + 140, 626));
        p.drawText(QPointF(x + 70, 640), QStringLiteral("%1,5 mm").arg(10 + i));
        const QPointF inicio(x, 700), ponta(x + 100, 760);
        p.drawLine(inicio, ponta);
        // The two barbs run 14 units back from the tip, 30 degrees to either side of the shaft.
        // The shaft (100, 60) lies at about 31 degrees, so they end near (x + 86, 759.8) and (x +
        // 93.2, 747.8).
        const double ang = std::atan2(ponta.y() - inicio.y(), ponta.x() - inicio.x());
        for (const double lado : {-kPi / 6, kPi / 6})
            p.drawLine(ponta, ponta - 14.0 * QPointF(std::cos(ang + lado), std::sin(ang + lado)));
        p.drawText(QPointF(x + 6, 690), QStringLiteral("Achado %1").arg(i + 1));
    }
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.drawRect(QRectF(40, 800, 360, 100));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0xD0, 0xE0, 0xF0));
    p.drawEllipse(QRectF(440, 800, 360, 100));
    // drawPath fills with the current brush, so without this the open curve would be painted with
    // the ellipse's colour.
    p.setBrush(Qt::NoBrush);
    QPainterPath curva;
    curva.moveTo(40, 990);
    // The control points on either side of each joint mirror each other, (97, 920) and (143, 920)
    // around (120, 920), so the segments meet without a corner.
    curva.cubicTo(53, 978, 97, 920, 120, 920);
    curva.cubicTo(143, 920, 213, 992, 260, 990);
    curva.cubicTo(307, 988, 377, 940, 400, 930);
    p.drawPath(curva);
    p.setOpacity(1);
    p.drawImage(QRectF(640, 930, 150, 75), a.carimbo);
    textoNu(p, QRectF(40, 1010, 760, 70), kTexto1, 16, Qt::AlignLeft | Qt::AlignTop);
    textoNu(p, QRectF(40, 1090, 760, 80), kTexto2, 16, Qt::AlignHCenter | Qt::AlignTop);
    p.restore();
}

void BM_PrimeiraPintura(benchmark::State& state) {
    // Built outside the loop, so writing and decoding the pictures is not part of the cold time.
    Ambiente& a = ambiente();
    for (auto _ : state) {
        const QImage img = renderizarPaginaImagem(a.documento.get(), a.base, 101.6, -1, 0);
        benchmark::DoNotOptimize(img.constBits());
    }
}
// One iteration, since a second would already find the caches warm and pull the mean down.
BENCHMARK(BM_PrimeiraPintura)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Pagina(benchmark::State& state) {
    Ambiente& a = ambiente();
    // Benchmark arguments are integers, so 0 stands for 101.6 dpi.
    const double dpi = state.range(0) == 0 ? 101.6 : 320;
    renderizarPaginaImagem(a.documento.get(), a.base, dpi, -1, 0);  // warm
    for (auto _ : state) {
        const QImage img = renderizarPaginaImagem(a.documento.get(), a.base, dpi, -1, 0);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_Pagina)->Arg(0)->Arg(320)->Unit(benchmark::kMillisecond);

void BM_PaginaNua(benchmark::State& state) {
    // Called only to build the inputs now; otherwise the first desenharNu() would do it inside the
    // timed loop.
    ambiente();
    const double dpi = state.range(0) == 0 ? 101.6 : 320;
    for (auto _ : state) {
        QImage img = paginaVazia(dpi);
        QPainter p(&img);
        desenharNu(p, dpi / 101.6);
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_PaginaNua)->Arg(0)->Arg(320)->Unit(benchmark::kMillisecond);

/// The page ten times as a PDF of ten pages.
std::unique_ptr<CPaginaImpressao> dezPaginas() {
    Ambiente& a = ambiente();
    const CPaginaImpressao& d = *a.documento;
    auto dez = std::make_unique<CPaginaImpressao>();
    dez->CorFundo = d.CorFundo;
    dez->PageCount = 10;
    dez->pastaAvulsas = a.base;
    for (int pagina = 1; pagina <= 10; ++pagina)
        for (const CDesenho* o : d.desenhos) {
            // Copies, so that setting the page number leaves the shared document as the other
            // benchmarks expect it. Its 21 objects become 210, with Fase from 1 to 10.
            auto* c = new CDesenho(*o);
            c->Fase = pagina;
            dez->desenhos << c;
        }
    return dez;
}

void BM_Pdf10Paginas(benchmark::State& state) {
    Ambiente& a = ambiente();
    const auto dez = dezPaginas();
    const QString saida = a.base + QStringLiteral("/dez.pdf");
    // VmHWM is the high-water mark of the whole process, so pico_acrescido_kB is the growth beyond
    // what earlier work had already reached.
    const long antes = campoStatusKb("VmHWM:");
    for (auto _ : state) {
        QString erro;
        if (!exportarPdf(dez.get(), a.base, saida, &erro)) state.SkipWithError(erro.toUtf8().constData());
    }
    state.counters["bytes_por_pagina"] = double(QFileInfo(saida).size()) / 10;
    state.counters["pico_kB"] = double(campoStatusKb("VmHWM:"));
    state.counters["pico_acrescido_kB"] = double(campoStatusKb("VmHWM:") - antes);
}
BENCHMARK(BM_Pdf10Paginas)->Unit(benchmark::kMillisecond);

void BM_Pdf10PaginasNu(benchmark::State& state) {
    const Ambiente& a = ambiente();
    const QString saida = a.base + QStringLiteral("/dez-nu.pdf");
    for (auto _ : state) {
        QPdfWriter w(saida);
        w.setPageSize(QPageSize(QPageSize::A4));
        // Without margins the painter's origin is the corner of the sheet, as on the image, and
        // the same page coordinates fit.
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        w.setResolution(320);
        QPainter p(&w);
        for (int i = 0; i < 10; ++i) {
            // The writer starts on its first page, so a new one is opened only between pages.
            if (i) w.newPage();
            desenharNu(p, 320 / 101.6);
        }
        // Ends the document inside the iteration, so finishing the file is timed as well.
        p.end();
    }
    state.counters["bytes_por_pagina"] = double(QFileInfo(saida).size()) / 10;
}
BENCHMARK(BM_Pdf10PaginasNu)->Unit(benchmark::kMillisecond);

void BM_20Miniaturas(benchmark::State& state) {
    Ambiente& a = ambiente();
    for (auto _ : state)
        for (int i = 0; i < 20; ++i) {
            // 150 pixels wide, as the page panel shows pages.
            const QImage img = renderizarPaginaImagem(a.documento.get(), a.base, 150 / (210 / 25.4), -1, 0);
            benchmark::DoNotOptimize(img.constBits());
        }
}
BENCHMARK(BM_20Miniaturas)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must precede the application object, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_ambiente.reset();
    return 0;
}
