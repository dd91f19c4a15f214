// Picture objects: placement, the crop window in percent and pixel modes,
// the preview lock, pictures and previews checked before they are decoded,
// and caches that decode a picture once, again when its file changes, and
// keep within their budget.
#include "ApoioRelatorios.h"

#include "reports/ImagemDesenho.h"

#include <QFile>

using namespace ozra::teste;

namespace {

// Exercises picture objects through image files written to test folders and through previews kept
// as base64 text in the object. The first two tests look at geometry and at the lock line of the
// tag. The later ones follow a picture from its file into the object's preview, through the checks
// before decoding and into the two caches. Decode counts are read before an action and compared as
// differences, so what earlier tests decoded does not matter. Tests that write files set up the
// application first and then work in a folder of their own.
void mudarHora(const QString& caminho, int segundos) {
    QFile f(caminho);
    // setFileTime needs the file to be open. A failed ASSERT ends this helper alone; the calling
    // test goes on.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(segundos), QFileDevice::FileModificationTime));
}

CDesenho imagemObjeto(int cx, int cy, int cx2, int cy2, int px = 0, int py = 0) {
    CDesenho d;
    d.tipo = 10;
    d.corteX = cx;
    d.corteY = cy;
    d.corteX2 = cx2;
    d.corteY2 = cy2;
    d.panX = px;
    d.panY = py;
    return d;
}

/// A 1000 x 500 picture whose column x holds the grey value x / 4, so a
/// crop's origin can be read from its first pixel.
QImage colunas() {
    QImage img(1000, 500, QImage::Format_RGB32);
    // The highest grey is 999 / 4 = 249, so it fits a colour byte, and each grey covers four
    // neighbouring columns.
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 1000; ++x) img.setPixel(x, y, qRgb(x / 4, x / 4, x / 4));
    return img;
}

}  // namespace

TEST(ImagemDesenho, TheCropWindowInPercentAndPixels) {
    aplicacaoRelatorios();
    const QImage fonte = colunas();
    // For 10-60 percent of 1000 columns the crop starts at column 100 (grey 25) and is 500 wide;
    // on a placement 200 wide it shows from 20 to 120. A pan of 20 moves the start to column 300
    // but leaves the visible rectangle alone. With 0-50 and a pan of 80 the source gives out after
    // 200 columns, so 300 stay transparent. In the pixel cases the picture stops at the source's
    // edge while the visible rectangle does not: 1500 of 1000 columns still gives 300. Reversed
    // edges (60 to 10) mean no crop.
    const struct {
        const char* nome;
        CDesenho objeto;
        QSize tamanho;
        int cinzaInicial;      ///< grey of the first opaque column, -1 none
        int transparentesDir;  ///< transparent columns at the right
        QRectF visivel;        ///< on a placement (0, 0, 200, 100)
    } casos[] = {
        {"10-60", imagemObjeto(10, 0, 60, 100), {500, 500}, 100 / 4, 0, QRectF(20, 0, 100, 100)},
        {"10-60, pan 20", imagemObjeto(10, 0, 60, 100, 20), {500, 500}, 300 / 4, 0, QRectF(20, 0, 100, 100)},
        {"0-150", imagemObjeto(0, 0, 150, 100), {1500, 500}, 0, 500, QRectF(0, 0, 300, 100)},
        {"pan beyond", imagemObjeto(0, 0, 50, 100, 80), {500, 500}, 800 / 4, 300, QRectF(0, 0, 100, 100)},
        {"0-1500 pixels", imagemObjeto(0, 0, 1500, 800), {1000, 500}, 0, 0, QRectF(0, 0, 300, 160)},
        {"pixels 100-400", imagemObjeto(100, 50, 400, 1250), {300, 450}, 100 / 4, 0, QRectF(20, 10, 60, 240)},
        {"inactive", imagemObjeto(60, 0, 10, 100), {1000, 500}, 0, 0, QRectF(0, 0, 200, 100)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QImage r = recortarImagem(&c.objeto, fonte);
        EXPECT_EQ(r.size(), c.tamanho);
        int primeira = -1;
        // Row 250 lies inside the lowest result, which is 450 high. The search stops at the first
        // opaque pixel; -1 would remain if there were none.
        for (int x = 0; x < r.width() && primeira < 0; ++x)
            if (qAlpha(r.pixel(x, 250)) == 255) primeira = qRed(r.pixel(x, 250));
        EXPECT_EQ(primeira, c.cinzaInicial);
        int transparentes = 0;
        for (int x = r.width() - 1; x >= 0 && qAlpha(r.pixel(x, 10)) == 0; --x) ++transparentes;
        EXPECT_EQ(transparentes, c.transparentesDir);
        // The geometry is worked out from the source's size alone, without the cropped picture, so
        // both must be kept in step by hand.
        const QRectF v = retanguloCorte(&c.objeto, QRectF(0, 0, 200, 100), fonte.size());
        EXPECT_NEAR(v.left(), c.visivel.left(), 1e-9);
        EXPECT_NEAR(v.top(), c.visivel.top(), 1e-9);
        EXPECT_NEAR(v.width(), c.visivel.width(), 1e-9);
        EXPECT_NEAR(v.height(), c.visivel.height(), 1e-9);
    }
    // The placement rectangle, the factor and the style letter.
    const QRectF r = escalarRetangulo(QRectF(10, 20, 100, 50), 0);
    EXPECT_NEAR(r.width(), 0.1, 1e-12);
    EXPECT_NEAR(r.height(), 0.05, 1e-12);
    EXPECT_EQ(r.center(), QPointF(60, 45));
    // Scaling is about the centre (5, 5), so doubling moves the top left corner to -5 instead of
    // leaving it at 0.
    EXPECT_EQ(escalarRetangulo(QRectF(0, 0, 10, 10), 2), QRectF(-5, -5, 20, 20));
    CDesenho d;
    // The letter is trimmed and made upper case; an empty style, like a null object further down,
    // counts as N.
    for (const auto& [estilo, esperado] : {std::pair<const char*, const char*>{" a ", "A"}, {"", "N"}, {"e", "E"}}) {
        d.estiloImagem = QLatin1String(estilo);
        EXPECT_EQ(estiloImagem(&d), QLatin1String(esperado)) << estilo;
    }
    EXPECT_EQ(estiloImagem(nullptr), QStringLiteral("N"));
    EXPECT_TRUE(recortarImagem(&casos[0].objeto, QImage()).isNull());
}

// A marker line in the tag overrides the caller's default even when its value is not a recognised
// yes: "=2" reads as unlocked although the default is true. The default decides when there is no
// such line. Prefix and value are read in any letter case, with surrounding spaces ignored.
TEST(ImagemDesenho, ThePreviewLockIsAMarkerLineOfTheTag) {
    const struct {
        const char* tag;
        bool padrao;
        bool travado;
    } leituras[] = {
        {"carimbo\n  oz_preview_lock= yes ", false, true},
        {"OZ_PREVIEW_LOCK=TRUE", false, true},
        {"OZ_PREVIEW_LOCK=1\nOZ_PREVIEW_LOCK=0", false, true},  // the first line decides
        {"OZ_PREVIEW_LOCK=2", true, false},
        {"carimbo", true, true},
        {"   ", true, true},
        {"", false, false},
    };
    for (const auto& l : leituras) {
        SCOPED_TRACE(l.tag);
        CDesenho d;
        d.tag = QString::fromLatin1(l.tag);
        EXPECT_EQ(previewTravado(&d, l.padrao), l.travado);
    }
    EXPECT_TRUE(previewTravado(nullptr, true));
    CDesenho d;
    // Rewriting drops the blank line, removes the old indented marker and appends one in the plain
    // 0 or 1 form, so "yes" does not survive.
    d.tag = QStringLiteral("carimbo\n\n  OZ_PREVIEW_LOCK=yes");
    definirPreviewTravado(&d, false);
    EXPECT_EQ(d.tag, QStringLiteral("carimbo\nOZ_PREVIEW_LOCK=0"));
    definirPreviewTravado(&d, true);
    EXPECT_EQ(d.tag, QStringLiteral("carimbo\nOZ_PREVIEW_LOCK=1"));
    CDesenho semTag;
    definirPreviewTravado(&semTag, true);
    EXPECT_EQ(semTag.tag, QStringLiteral("OZ_PREVIEW_LOCK=1"));
    definirPreviewTravado(nullptr, true);  // nothing to do
}

TEST(ImagemDesenho, ADeletedPictureIsShownFromItsPreviewAndLockedToIt) {
    aplicacaoRelatorios();
    const QString base = pasta(QStringLiteral("paciente"));
    const QString arquivo = gravarImagem(base + QStringLiteral("/cap.png"), quadrantes(40, 20));
    CDesenho d;
    d.tipo = 10;
    d.texto = QStringLiteral("[avulsas]/cap.png");
    d.tag = QStringLiteral("carimbo");
    // The preview has to be made while the file still exists; it is the one source of the picture
    // after the removal below.
    ASSERT_TRUE(refreshImagePreview(&d, arquivo));
    CPaginaImpressao doc;
    // Starts as true, so the check below proves that the call writes false and does not merely
    // leave the flag alone.
    bool usado = true;
    EXPECT_EQ(carregarImagemDesenho(&d, arquivo, &doc, base, &usado).size(), QSize(40, 20));
    EXPECT_FALSE(usado);
    EXPECT_FALSE(usaPreviewImagem(&d, &doc, base));

    const QByteArray bytes = lerArquivo(arquivo);
    ASSERT_TRUE(QFile::remove(arquivo));
    // Loading has a side effect here: falling back to the preview writes the lock line into the
    // object's tag, which the checks after it rely on.
    const QImage preview = carregarImagemDesenho(&d, arquivo, &doc, base, &usado);
    EXPECT_TRUE(usado);
    EXPECT_EQ(preview.size(), QSize(40, 20));
    EXPECT_EQ(d.tag, QStringLiteral("carimbo\nOZ_PREVIEW_LOCK=1"));
    // The file back: still the preview, until the lock is cleared.
    gravarArquivo(arquivo, bytes);
    EXPECT_TRUE(usaPreviewImagem(&d, &doc, base));
    definirPreviewTravado(&d, false);
    EXPECT_FALSE(usaPreviewImagem(&d, &doc, base));
    EXPECT_EQ(d.tag, QStringLiteral("carimbo\nOZ_PREVIEW_LOCK=0"));
    // Without a preview a missing file is an empty picture and no lock.
    CDesenho semPreview;
    // A picture object that has neither a file nor a preview must come through with its tag still
    // empty.
    semPreview.tipo = 10;
    EXPECT_TRUE(carregarImagemDesenho(&semPreview, base + QStringLiteral("/nada.png"), &doc, base, &usado).isNull());
    EXPECT_FALSE(usado);
    EXPECT_TRUE(semPreview.tag.isEmpty());
    EXPECT_FALSE(usaPreviewImagem(nullptr, &doc, base));
}

TEST(ImagemDesenho, PicturesAndPreviewsFromOutsideAreCheckedBeforeDecoding) {
    aplicacaoRelatorios();
    const QString base = pasta(QStringLiteral("fora"));
    const QString boa = gravarImagem(base + QStringLiteral("/boa.jpg"), quadrantes(64, 48), "JPG");
    const QByteArray jpeg = lerArquivo(boa);
    // The header and the first two thirds are genuine, so a check of the leading bytes alone would
    // accept this file.
    gravarArquivo(base + QStringLiteral("/cortada.jpg"), jpeg.left(jpeg.size() * 2 / 3));
    // Sound PNG data under a .jpg name: the content has to agree with the extension.
    gravarArquivo(base + QStringLiteral("/png-de-nome.jpg"),
                  lerArquivo(gravarImagem(base + "/p.png", quadrantes(8, 8))));
    // The length is given because the data holds zero bytes, at which a plain C string would end.
    gravarArquivo(base + QStringLiteral("/f.gif"), QByteArray("GIF89a\x01\x00\x01\x00", 10));
    EXPECT_EQ(carregarImagemCache(boa).size(), QSize(64, 48));
    for (const char* nome : {"cortada.jpg", "png-de-nome.jpg", "f.gif", "nada.png"})
        EXPECT_TRUE(carregarImagemCache(base + QLatin1Char('/') + QLatin1String(nome)).isNull()) << nome;
    EXPECT_TRUE(carregarImagemCache(QString()).isNull());

    // Previews: a sound one decodes; a cut one, one that is no base64 and
    // one that is no picture are empty; line breaks in base64 are allowed.
    const QString b64 = pngBase64(quadrantes(30, 10));
    QString quebrado = b64;
    // The step is 76 characters plus the two just inserted, so each full line keeps 76 characters
    // of base64.
    for (int i = 76; i < quebrado.size(); i += 78) quebrado.insert(i, QStringLiteral("\r\n"));
    const QByteArray png = QByteArray::fromBase64(b64.toLatin1());
    // A JPEG cut short, which Qt's decoder would fill with grey and call read.
    const QString jpegCortado = QString::fromLatin1(jpeg.left(jpeg.size() * 2 / 3).toBase64());
    const struct {
        const char* nome;
        QString texto;
        // An empty initialiser gives QSize its invalid size, which the loop takes to mean that a
        // null picture is expected.
        QSize tamanho;
    } previews[] = {
        {"sound", b64, {30, 10}},
        {"wrapped", quebrado, {30, 10}},
        {"cut", QString::fromLatin1(png.left(png.size() - 20).toBase64()), {}},
        {"cut JPEG", jpegCortado, {}},
        {"not base64", QStringLiteral("isto nao e base64!"), {}},
        {"text", QString::fromLatin1(QByteArray("just some text").toBase64()), {}},
        {"blank", QStringLiteral("   "), {}},
    };
    for (const auto& p : previews) {
        SCOPED_TRACE(p.nome);
        CDesenho d;
        d.tipo = 10;
        d.previewImagemB64 = p.texto;
        const QImage img = imagemPreview(&d);
        EXPECT_EQ(img.isNull(), !p.tamanho.isValid());
        if (p.tamanho.isValid()) {
            EXPECT_EQ(img.size(), p.tamanho);
        }
    }
    EXPECT_TRUE(imagemPreview(nullptr).isNull());
    // A picture object whose file is missing and whose preview is refused
    // shows nothing of it and is not locked to it.
    CDesenho d;
    d.tipo = 10;
    // The cut JPEG is used because the text is present: having a preview is not enough, it must
    // also decode before the object may be locked to it.
    d.previewImagemB64 = jpegCortado;
    CPaginaImpressao doc;
    bool usado = true;
    EXPECT_TRUE(carregarImagemDesenho(&d, base + QStringLiteral("/sumiu.jpg"), &doc, base, &usado).isNull());
    EXPECT_FALSE(usado);
    EXPECT_TRUE(d.tag.isEmpty());
}

// The cache notices a change by the file's time, not its content: after the touch the same bytes
// are decoded a second time. Code that rewrites a picture must therefore leave a different time
// behind for the new one to be drawn.
TEST(ImagemDesenho, AnUnchangedPictureIsDecodedOnceAndAChangedOneAgain) {
    aplicacaoRelatorios();
    const QString arquivo = gravarImagem(pasta(QStringLiteral("c")) + QStringLiteral("/a.png"), quadrantes(50, 40));
    const qint64 antes = estadoCacheImagens().decodificacoes;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(carregarImagemCache(arquivo).size(), QSize(50, 40));
    EXPECT_EQ(estadoCacheImagens().decodificacoes, antes + 1);
    mudarHora(arquivo, 10);  // touch
    EXPECT_EQ(carregarImagemCache(arquivo).size(), QSize(50, 40));
    EXPECT_EQ(estadoCacheImagens().decodificacoes, antes + 2);
    // A new picture under the same name is the one drawn.
    gravarImagem(arquivo, quadrantes(20, 10));
    // Set 20 seconds ahead, to differ from the 10 of the earlier touch; the two writes may be too
    // close together to tell apart by the clock.
    mudarHora(arquivo, 20);
    EXPECT_EQ(carregarImagemCache(arquivo).size(), QSize(20, 10));
    // A preview is decoded once per text.
    CDesenho d;
    d.previewImagemB64 = pngBase64(quadrantes(12, 12));
    const qint64 previews = estadoCachePreviews().decodificacoes;
    // Three calls on one object with an unchanged text must add a single decode.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(imagemPreview(&d).isNull());
    EXPECT_EQ(estadoCachePreviews().decodificacoes, previews + 1);
}

// One picture takes 2800 x 2800 x 4 = 31,360,000 bytes, so twenty take about 627 million. The
// budget of 268,435,456 bytes has room for eight of them (250,880,000) and not for nine.
TEST(ImagemDesenho, Drawing600MBOfPicturesKeepsTheCacheWithinItsBudget) {
    aplicacaoRelatorios();
    const QString dir = pasta(QStringLiteral("muitas"));
    // Twenty 2800 x 2800 pictures of one colour: small files, 30 MB each
    // decoded.
    QImage grande(2800, 2800, QImage::Format_RGB32);
    qint64 total = 0;
    QStringList arquivos;
    for (int i = 0; i < 20; ++i) {
        // The red value tells the pictures apart; the first has 0, which is checked when it is
        // loaded again at the end.
        grande.fill(qRgb(10 * i, 0, 0));
        arquivos << gravarImagem(QStringLiteral("%1/%2.png").arg(dir).arg(i), grande);
    }
    for (const QString& a : arquivos) {
        const QImage img = carregarImagemCache(a);
        ASSERT_FALSE(img.isNull());
        total += img.sizeInBytes();
        const EstadoCacheImagens e = estadoCacheImagens();
        // Checked after each load, so going over the budget for a while and trimming later would
        // fail as well.
        EXPECT_LE(e.bytes, e.orcamento);
    }
    const EstadoCacheImagens e = estadoCacheImagens();
    EXPECT_GT(total, 600LL * 1000 * 1000);
    EXPECT_EQ(e.orcamento, 256LL * 1024 * 1024);
    EXPECT_GT(e.bytes, e.orcamento / 2) << "the budget is used";
    EXPECT_LT(e.entradas, 20);
    // The most recent pictures stay; the oldest was dropped and is decoded again.
    const qint64 decodificacoes = e.decodificacoes;
    // The last picture must come from the cache. It is asked for before the first one, whose
    // decoding may push others out.
    EXPECT_FALSE(carregarImagemCache(arquivos.last()).isNull());
    EXPECT_EQ(estadoCacheImagens().decodificacoes, decodificacoes);
    EXPECT_EQ(qRed(carregarImagemCache(arquivos.first()).pixel(0, 0)), 0);
    EXPECT_EQ(estadoCacheImagens().decodificacoes, decodificacoes + 1);
}

// The longer side is brought down to 4096 and the other follows: 8000 x 2000 times 0.512 gives
// 4096 x 1024. The two pixels looked at lie in opposite quarters, so a cropped preview would not
// pass for a scaled one.
TEST(ImagemDesenho, ThePreviewOfALargePictureIsAPngWithin4096) {
    aplicacaoRelatorios();
    const QString arquivo =
        gravarImagem(pasta(QStringLiteral("g")) + QStringLiteral("/larga.png"), quadrantes(8000, 2000));
    CDesenho d;
    d.tipo = 10;
    ASSERT_TRUE(refreshImagePreview(&d, arquivo));
    const QByteArray png = QByteArray::fromBase64(d.previewImagemB64.toLatin1());
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    const QImage preview = QImage::fromData(png, "PNG");
    EXPECT_EQ(preview.size(), QSize(4096, 1024));
    EXPECT_EQ(QColor(preview.pixel(100, 100)), QColor(220, 0, 0));
    EXPECT_EQ(QColor(preview.pixel(4000, 1000)), QColor(0, 0, 230));
    // What is not a picture object, a path or a picture leaves it as it was.
    const QString guardada = d.previewImagemB64;
    // A failed refresh must keep the stored preview, since it may be the last copy of a picture
    // whose file is gone.
    EXPECT_FALSE(refreshImagePreview(&d, QString()));
    EXPECT_FALSE(refreshImagePreview(&d, arquivo + QStringLiteral(".nada")));
    EXPECT_EQ(d.previewImagemB64, guardada);
    CDesenho texto;
    texto.tipo = 7;
    EXPECT_FALSE(refreshImagePreview(&texto, arquivo));
    EXPECT_TRUE(texto.previewImagemB64.isEmpty());
    CDesenho semPreview;
    semPreview.tipo = 10;
    EXPECT_FALSE(refreshImagePreview(&semPreview, QString()));
    // Qt tells a null string from an empty one; even a refused refresh of a picture object leaves
    // the text empty and no longer null.
    EXPECT_FALSE(semPreview.previewImagemB64.isNull()) << "an absent preview text is made empty first";
}
