// The resource bundle's pictures: every picture the code and the window's
// form name is in the bundle and reads as a picture; the icons keep one
// palette and one stroke and are drawn, not blank, at the sizes their names
// give; and the build step that renders them refuses a drawing it cannot
// render instead of writing an empty picture.
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <map>
#include <vector>

static void registrarBundle() {
    Q_INIT_RESOURCE(ozra);
}

namespace {
const QString kFonte = QStringLiteral(OZRA_SOURCE_DIR "/source");

struct Referencia {
    QString caminho;  // as the code writes it
    QString arquivo;  // where
};

QString lerTexto(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every resource path of a picture written out in the program's code and
// forms: string literals, style-sheet urls and the form's icon sets. Paths
// with a placeholder ("%1bar.png") or ending in "/" are built at run time
// and are checked through the names the code fills in (below).
std::vector<Referencia> referenciasNoCodigo() {
    const QRegularExpression literal(QStringLiteral("\"(:/?img/(?:img|Icons)/[^\"]+)\""));
    const QRegularExpression url(QStringLiteral("url\\((:/?img/(?:img|Icons)/[^)]+)\\)"));
    const QRegularExpression formulario(QStringLiteral(">(:/?img/(?:img|Icons)/[^<]+)<"));
    std::vector<Referencia> r;
    QDirIterator it(kFonte, {"*.cpp", "*.h", "*.ui"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        const QString texto = lerTexto(arquivo);
        for (const QRegularExpression* re : {&literal, &url, &formulario}) {
            auto m = re->globalMatch(texto);
            while (m.hasNext()) {
                const QString c = m.next().captured(1);
                if (c.contains('%') || c.contains('<') || c.endsWith('/')) continue;
                r.push_back({c, QDir(kFonte).relativeFilePath(arquivo)});
            }
        }
    }
    return r;
}

// The pictures the code names by pieces: the banner and the splash take the
// product's name, the phase tree and the element lists add a bare file name
// to ":/img/img/", the right-panel toggle fills ":/img/img/%1".
const char* const kMontadas[] = {
    ":/img/img/ozradxviewerbar.png", ":/img/img/ozradxviewer.png", ":/img/img/laudo.png",    ":/img/img/lista.ico",
    ":/img/img/ligado.png",          ":/img/img/desligado.png",    ":/img/img/seta_esq.png",
};

bool ehFigura(const QString& caminho) {
    static const QRegularExpression sufixo(QStringLiteral("\\.(png|ico|svg|jpg|bmp)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return sufixo.match(caminho).hasMatch();
}

double parteDesenhada(const QImage& img) {
    const QImage a = img.convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += qAlpha(a.pixel(x, y)) > 64;
    return a.isNull() ? 0 : double(n) / (a.width() * a.height());
}

QStringList figurasDoBundle() {
    QStringList r;
    QDirIterator it(QStringLiteral(":/img"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString c = it.next();
        if (ehFigura(c)) r << c;
    }
    r.sort();
    return r;
}

QStringList desenhos() {
    QDir d(kFonte + "/img/svg");
    QStringList r;
    for (const QString& n : d.entryList({"*.svg"}, QDir::Files)) r << d.filePath(n);
    return r;
}
}  // namespace

TEST(FigurasBundle, EveryPictureTheCodeNamesIsInTheBundleAndReads) {
    ozra::teste::aplicacao();
    registrarBundle();
    std::vector<Referencia> refs = referenciasNoCodigo();
    // The form alone names more than thirty pictures, the panes and panels
    // as many again: a scan that finds few has lost its way.
    ASSERT_GE(refs.size(), 100u);
    for (const char* c : kMontadas) refs.push_back({QString::fromLatin1(c), QStringLiteral("(names filled in)")});
    QSet<QString> vistos;
    for (const Referencia& r : refs) {
        SCOPED_TRACE(qPrintable(r.caminho + " in " + r.arquivo));
        EXPECT_TRUE(QFile::exists(r.caminho)) << "the bundle lacks it";
        if (!ehFigura(r.caminho) || vistos.contains(r.caminho)) continue;
        vistos.insert(r.caminho);
        QImageReader leitor(r.caminho);
        const QImage img = leitor.read();
        ASSERT_FALSE(img.isNull()) << qPrintable(leitor.errorString());
        EXPECT_GE(qMin(img.width(), img.height()), 12);
        EXPECT_GT(parteDesenhada(img), 0.03) << "blank";
    }
    EXPECT_GE(vistos.size(), 80);
}

TEST(FigurasBundle, EachPictureIsDrawnAtTheSizeItsUseNeedsAndNoneIsBlank) {
    ozra::teste::aplicacao();
    registrarBundle();
    // Sizes the names give, and those of the pictures that are not buttons.
    const std::map<QString, QSize> tamanhos = {
        {":/img/img/printer32.png", {32, 32}},
        {":/img/img/save-32x32.png", {32, 32}},
        {":/img/img/imagens-64.png", {64, 64}},
        {":/img/img/recortar-polydata-branco-24.png", {24, 24}},
        {":/img/img/solumbra-mesh-48.png", {48, 48}},
        {":/img/img/refresh-arrow.ico", {16, 16}},  // cursors: hot spot (8, 8) in the middle
        {":/img/img/M2_Vermelho.ico", {16, 16}},
        {":/img/img/certo.png", {151, 101}},  // the scanner window's 151 x 101 labels
        {":/img/img/errado.png", {151, 101}},
        {":/img/img/ozradxviewer.png", {900, 400}},
    };
    const QStringList figuras = figurasDoBundle();
    ASSERT_GE(figuras.size(), 100);
    for (const QString& c : figuras) {
        SCOPED_TRACE(qPrintable(c));
        const QImage img(c);
        ASSERT_FALSE(img.isNull());
        const auto t = tamanhos.find(c);
        if (t != tamanhos.end()) {
            EXPECT_EQ(img.size(), t->second);
        }
        if (img.width() == 48 && img.height() == 48) {
            // A button picture: drawn, not a filled square, and nothing cut
            // off at the edges (a row or column of the border left clear).
            const double parte = parteDesenhada(img);
            EXPECT_GT(parte, 0.06);
            EXPECT_LT(parte, 0.75);
            int borda = 0;
            for (int i = 0; i < 48; ++i)
                borda += (qAlpha(img.pixel(i, 0)) > 200) + (qAlpha(img.pixel(i, 47)) > 200) +
                         (qAlpha(img.pixel(0, i)) > 200) + (qAlpha(img.pixel(47, i)) > 200);
            EXPECT_LT(borda, 24) << "the drawing runs off the picture";
            // Still there at the 24 px of the tool bars.
            EXPECT_GT(parteDesenhada(img.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)), 0.06);
        }
    }
}

TEST(FigurasBundle, EveryDrawingIsUsedAndTheIconsKeepOnePaletteAndStroke) {
    ozra::teste::aplicacao();
    registrarBundle();
    const QSet<QString> paleta = {"#E6EBF1", "#4EA1F5", "#F2B13C", "#47C28B", "#EE5D5D",
                                  "#EFE6D2", "#B9AE97", "#8A95A3", "#1D2229", "#FFFFFF"};
    QSet<QString> noBundle;
    for (const QString& c : figurasDoBundle()) noBundle.insert(QFileInfo(c).completeBaseName().replace(' ', '-'));
    const QStringList todos = desenhos();
    ASSERT_GE(todos.size(), 100);
    const QRegularExpression cor(QStringLiteral("#[0-9A-Fa-f]{6}"));
    int icones = 0;
    for (const QString& d : todos) {
        const QString nome = QFileInfo(d).completeBaseName();
        SCOPED_TRACE(qPrintable(nome));
        EXPECT_TRUE(noBundle.contains(nome)) << "a drawing no picture is made of";
        const QString texto = lerTexto(d);
        QSvgRenderer svg(d);
        ASSERT_TRUE(svg.isValid());
        if (svg.viewBoxF() != QRectF(0, 0, 24, 24)) continue;  // the mark, the examples, cursors, branches
        ++icones;
        EXPECT_TRUE(
            texto.contains(QLatin1String("stroke-width=\"2\" stroke-linecap=\"round\" "
                                         "stroke-linejoin=\"round\"")))
            << "an icon without the common stroke";
        auto m = cor.globalMatch(texto);
        while (m.hasNext()) {
            const QString c = m.next().captured(0).toUpper();
            EXPECT_TRUE(paleta.contains(c)) << "a colour outside the palette: " << qPrintable(c);
        }
    }
    EXPECT_GE(icones, 80);
}

TEST(DesenharFigura, RendersAtTheAskedSizeAndRefusesWhatItCannotDraw) {
    ozra::teste::aplicacao();
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QByteArray bom =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><circle cx=\"12\" cy=\"12\" r=\"8\" "
        "fill=\"#4EA1F5\"/></svg>";
    const struct {
        const char* nome;
        QByteArray svg;
        const char* saida;
        QStringList tamanho;
        bool aceita;
        QSize esperado;
    } casos[] = {
        {"a drawing to PNG", bom, "a.png", {"48", "48"}, true, {48, 48}},
        {"a drawing to ICO", bom, "a.ico", {"16", "16"}, true, {16, 16}},
        {"a wide picture", bom, "b.png", {"151", "101"}, true, {151, 101}},
        {"not SVG", "<svg><circle", "c.png", {"48", "48"}, false, {}},
        {"a drawing of nothing",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"/>",
         "d.png",
         {"48", "48"},
         false,
         {}},
        {"no size", bom, "e.png", {"0", "48"}, false, {}},
        {"a size that is not a number", bom, "f.png", {"x", "48"}, false, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString svg = pasta.filePath(QStringLiteral("desenho.svg"));
        ozra::teste::gravarArquivo(svg, c.svg);
        const QString saida = pasta.filePath(QString::fromLatin1(c.saida));
        // A refused drawing leaves the picture already there as it was.
        ozra::teste::gravarArquivo(saida, "anterior");
        QProcess p;
        p.start(QStringLiteral(OZRA_DESENHAR_FIGURA), QStringList{svg, saida} + c.tamanho);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        if (!c.aceita) {
            EXPECT_NE(p.exitCode(), 0);
            EXPECT_FALSE(p.readAllStandardError().isEmpty());
            EXPECT_EQ(ozra::teste::lerArquivo(saida), "anterior");
            continue;
        }
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
        const QImage img(saida);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), c.esperado);
        // The disc drawn in the middle, the corners left clear.
        EXPECT_EQ(QColor(img.pixel(img.width() / 2, img.height() / 2)), QColor(0x4E, 0xA1, 0xF5));
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
    }
}
