// The print layout preview: the page at its zoom, the strip of the case's
// pictures, placing them with the mouse and by drops from lists, and the
// exports and print of the page.
#include "ApoioCapturas.h"
#include "support/ImpressoraPdf.h"
#include "support/LimiteGravacao.h"
#include "support/RoteiroInstalado.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "captures/CfrmEditor.h"
#include "platform/CaminhosPlataforma.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>

#include <functional>

using namespace ozra::teste;

namespace {

/// A pixel of strong red (what the test pictures are).
bool vermelho(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 70 && qBlue(c) < 70;
}

int contar(const QImage& q, const QRect& r, const std::function<bool(QRgb)>& f) {
    int n = 0;
    const QRect a = r.intersected(q.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x) n += f(q.pixel(x, y));
    return n;
}

/// The bounding box of the pixels of `area` (the whole picture when null)
/// for which `f` holds.
QRect caixa(const QImage& q, const std::function<bool(QRgb)>& f, QRect area = QRect()) {
    const QRect a = area.isNull() ? q.rect() : area.intersected(q.rect());
    QRect r;
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (f(q.pixel(x, y))) r = r.united(QRect(x, y, 1, 1));
    return r;
}

CDesenho* imagem(const QString& caminho, double x, double y, double x2, double y2) {
    auto* d = new CDesenho();
    d->tipo = 10;
    d->texto = caminho;
    d->x = x;
    d->y = y;
    d->x2 = x2;
    d->y2 = y2;
    return d;
}

struct Editor {
    QString pasta = QDir(pastaPessoal()).filePath(QStringLiteral("caso"));
    std::shared_ptr<CPaginaImpressao> layout = std::make_shared<CPaginaImpressao>();
    std::unique_ptr<CfrmEditor> e;

    Editor() {
        // The exports' private temporary folder is this test's own: test
        // processes run side by side.
        QDir().mkpath(QDir(pastaPessoal()).filePath("tmp"));
        qputenv("TMPDIR", QFile::encodeName(QDir(pastaPessoal()).filePath("tmp")));
        aplicacao();
        configuracaoGlobal();
        QDir().mkpath(pasta);
        layout->Nome = QStringLiteral("Ortho/Laudo.rel");
        layout->Largura = 60;
        layout->Altura = 40;
        layout->CorFundo = static_cast<std::int32_t>(0xFFFFFFFFu);
        layout->pastaAvulsas = pasta;
        e = std::make_unique<CfrmEditor>();
        e->setAttribute(Qt::WA_DeleteOnClose, false);
        e->show();
    }
    QString noCaso(const QString& n) const { return QDir(pasta).filePath(n); }
    void carregar() {
        e->setRelatorio(layout);
        e->carregarPasta(pasta);
    }
    QImage tela() const { return e->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    void mouse(QEvent::Type tipo, const QPoint& p, Qt::MouseButton botao, Qt::MouseButtons botoes) {
        QMouseEvent m(tipo, p, e->mapToGlobal(p), botao, botoes, Qt::NoModifier);
        QApplication::sendEvent(e.get(), &m);
    }
    /// Presses the left button at `de`, moves to `ate` and lets go there.
    void arrastar(const QPoint& de, const QPoint& ate, Qt::MouseButton botao = Qt::LeftButton) {
        mouse(QEvent::MouseButtonPress, de, botao, botao);
        mouse(QEvent::MouseMove, (de + ate) / 2, Qt::NoButton, botao);
        mouse(QEvent::MouseMove, ate, Qt::NoButton, botao);
        mouse(QEvent::MouseButtonRelease, ate, botao, Qt::NoButton);
    }
    QPoint faixa(int y) const { return QPoint(e->width() - 25, y); }
};

}  // namespace

TEST(EditorImpressao, WithoutALayoutTheWindowSaysSoAndTheButtonsDoNothing) {
    RoteiroInstalado r;
    Editor t;
    EXPECT_EQ(t.e->objectName(), QStringLiteral("frmEditor"));
    EXPECT_EQ(t.e->size(), QSize(791, 516));
    EXPECT_EQ(t.e->windowTitle(), QStringLiteral("Form"));
    QSlider* zoom = t.e->findChild<QSlider*>(QStringLiteral("scrZoom"));
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->minimum(), 10);
    EXPECT_EQ(zoom->maximum(), 300);
    EXPECT_EQ(zoom->value(), 100);
    for (const char* n : {"btnPrint", "btnJPG", "btnPdf"}) EXPECT_TRUE(t.e->findChild<QPushButton*>(n)) << n;
    // The text is drawn at (20, 20) of the page, below the button frame.
    const QImage q = t.tela();
    const QColor fundo = q.pixelColor(400, 300);
    EXPECT_GT(contar(q, QRect(18, 34, 250, 18), [&](QRgb c) { return QColor(c) != fundo; }), 30);
    EXPECT_EQ(contar(q, QRect(18, 60, 250, 30), [&](QRgb c) { return QColor(c) != fundo; }), 0);
    QTest::mousePress(t.e->findChild<QPushButton*>("btnJPG"), Qt::LeftButton);
    QTest::mousePress(t.e->findChild<QPushButton*>("btnPdf"), Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(CfrmEditor::arquivoExportacao("jpg")));
    EXPECT_FALSE(QFileInfo::exists(CfrmEditor::arquivoExportacao("pdf")));
    EXPECT_TRUE(r.roteiro.mostradas.isEmpty());
    // A null layout keeps the title.
    t.e->setRelatorio(nullptr);
    EXPECT_EQ(t.e->windowTitle(), QStringLiteral("Form"));
    t.e->setRelatorio(t.layout);
    EXPECT_EQ(t.e->windowTitle(), QStringLiteral("Ortho/Laudo.rel"));
}

// The slider at 10, 100 and 300 paints the page at a tenth, once and three
// times its size: a 40 x 40 picture at page (300, 300) lands at the zoom
// times (300, 330).
TEST(EditorImpressao, TheZoomSliderScalesThePage) {
    Editor t;
    gravarImagemCor(t.noCaso("p.png"), Qt::red);
    t.layout->desenhos.append(imagem(t.noCaso("p.png"), 300, 300, 340, 340));
    t.carregar();
    t.e->resize(1300, 1200);
    QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/capturas"));
    for (int valor : {10, 100, 300}) {
        SCOPED_TRACE(valor);
        t.e->controleZoom()->setValue(valor);
        EXPECT_DOUBLE_EQ(t.e->zoom(), valor / 100.0);
        const QImage q = t.tela();
        const double z = valor / 100.0;
        // The picture's frame, drawn over its edges, is as wide as the zoom.
        const QRect r = caixa(q, vermelho);
        EXPECT_NEAR(r.left(), 300 * z, 1 + z);
        EXPECT_NEAR(r.top(), 330 * z, 1 + z);
        EXPECT_NEAR(r.width(), 40 * z, 1 + 2 * z);
        EXPECT_NEAR(r.height(), 40 * z, 1 + 2 * z);
        q.save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/capturas/editor-zoom-%1.png").arg(valor));
    }
}

TEST(EditorImpressao, TheStripListsTheCaseJpgsThenItsPdfsWithThePdfIcon) {
    Editor t;
    gravarImagemCor(t.noCaso("a.jpg"), Qt::red, 1000, 600);
    gravarArquivo(t.noCaso("c.pdf"), "%PDF-1.4\n");
    gravarImagemCor(t.noCaso("nada.jpg"), Qt::blue);
    gravarImagemCor(t.noCaso("b.png"), Qt::blue);
    t.carregar();
    ASSERT_EQ(t.e->arquivos(), (QStringList{t.noCaso("a.jpg"), t.noCaso("c.pdf")}));
    EXPECT_EQ(t.e->pasta(), t.pasta);
    const QImage pdf(QStringLiteral(":/img/img/pdf.png"), "PNG");
    ASSERT_FALSE(pdf.isNull());
    EXPECT_EQ(t.e->faixa()[1].imagem, pdf);
    // Decoded at most 256 pixels on a side.
    EXPECT_EQ(t.e->faixa()[0].imagem.size(), QSize(256, 153));
    // Painted 50 x 50 at the right edge, from 30 pixels below the top.
    const QImage q = t.tela();
    const int w = t.e->width();
    EXPECT_EQ(contar(q, QRect(w - 50, 30, 50, 50), vermelho), 2500);
    EXPECT_EQ(contar(q, QRect(w - 50, 80, 50, 50), vermelho), 0);
    EXPECT_EQ(contar(q, QRect(0, 0, w - 50, q.height()), vermelho), 0);
    // Reloading replaces the entries.
    QFile::remove(t.noCaso("c.pdf"));
    t.e->carregarPasta(t.pasta);
    EXPECT_EQ(t.e->arquivos(), QStringList{t.noCaso("a.jpg")});
}

// A press in the strip picks the entry drawn under it; below the last one
// it picks nothing and selects the object under the pointer.
TEST(EditorImpressao, APressInTheStripPicksTheEntryDrawnUnderIt) {
    Editor t;
    gravarImagemCor(t.noCaso("a.jpg"), Qt::red);
    gravarImagemCor(t.noCaso("b.jpg"), Qt::blue);
    const int w = t.e->width();
    // An object of the page under the strip's lower part.
    t.layout->desenhos.append(imagem(t.noCaso("nenhuma.png"), w - 60, 150, w, 300));
    t.carregar();
    struct Caso {
        int y;
        int entrada;
        bool objeto;
    };
    for (const Caso& c : {Caso{40, 0, false}, Caso{60, 0, false}, Caso{85, 1, false}, Caso{110, 1, false},
                          Caso{200, -1, true}, Caso{20, -1, false}}) {
        SCOPED_TRACE(c.y);
        t.mouse(QEvent::MouseButtonPress, t.faixa(c.y), Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(t.e->entradaEscolhida(), c.entrada);
        if (c.entrada >= 0) {
            ASSERT_TRUE(t.e->selecionado());
            EXPECT_EQ(t.e->selecionado()->texto, t.e->arquivos()[c.entrada]);
            EXPECT_EQ(t.e->selecionado()->tipo, 10);
            EXPECT_DOUBLE_EQ(t.e->selecionado()->x2 - t.e->selecionado()->x, 50);
            EXPECT_DOUBLE_EQ(t.e->selecionado()->x, w - 25 - 25);
            EXPECT_DOUBLE_EQ(t.e->selecionado()->y, c.y - 75);
        } else {
            EXPECT_EQ(t.e->selecionado(), c.objeto ? t.layout->desenhos[0] : nullptr);
        }
        // Letting go over the object ends the pick and the selection (a
        // picked entry only becomes the object's picture).
        t.mouse(QEvent::MouseButtonRelease, QPoint(w - 30 + 5, 250 + 30), Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(t.layout->desenhos.size(), 1);
        EXPECT_EQ(t.e->entradaEscolhida(), -1);
        EXPECT_FALSE(t.e->selecionado());
    }
}

TEST(EditorImpressao, ADragFromTheStripToFreeSpaceAddsA50PixelPictureDrawnThere) {
    Editor t;
    gravarImagemCor(t.noCaso("a.jpg"), Qt::red, 50, 50);
    t.carregar();
    const QPoint de = t.faixa(55), ate(300, 250);
    t.arrastar(de, ate);
    ASSERT_EQ(t.layout->desenhos.size(), 1);
    const CDesenho* d = t.layout->desenhos[0];
    EXPECT_EQ(d->tipo, 10);
    EXPECT_EQ(d->texto, t.noCaso("a.jpg"));
    EXPECT_DOUBLE_EQ(d->x2 - d->x, 50);
    EXPECT_DOUBLE_EQ(d->y2 - d->y, 50);
    // The frame followed the pointer from its start, (x - 25, y - 75).
    EXPECT_DOUBLE_EQ(d->x, de.x() - 25 + (ate.x() - de.x()));
    EXPECT_DOUBLE_EQ(d->y, de.y() - 75 + (ate.y() - de.y()));
    EXPECT_FALSE(t.e->selecionado());
    // Drawn there, 30 below the page's top: the 50 x 50 picture inside its
    // one-pixel frame (over its left and top edge).
    const QImage q = t.tela();
    const QRect r = caixa(q, vermelho, QRect(0, 0, t.e->width() - 50, 600));
    EXPECT_EQ(r, QRect(int(d->x) + 1, int(d->y) + 30 + 1, 49, 49));
    EXPECT_EQ(qGray(q.pixel(int(d->x), int(d->y) + 30 + 20)), 0);
    // Releasing over that object with another entry changes only its path.
    gravarImagemCor(t.noCaso("b.jpg"), Qt::blue, 50, 50);
    t.e->carregarPasta(t.pasta);
    const double x = d->x, y = d->y;
    t.arrastar(t.faixa(85), QPoint(int(d->x) + 5 + 10, int(d->y) + 30 + 10));
    ASSERT_EQ(t.layout->desenhos.size(), 1);
    EXPECT_EQ(d->texto, t.noCaso("b.jpg"));
    EXPECT_DOUBLE_EQ(d->x, x);
    EXPECT_DOUBLE_EQ(d->y, y);
    // A left drag on the object moves it by the pointer's movement.
    const QPoint sobre(int(d->x) + 5 + 20, int(d->y) + 30 + 20);
    t.arrastar(sobre, sobre + QPoint(40, 10));
    EXPECT_DOUBLE_EQ(d->x, x + 40);
    EXPECT_DOUBLE_EQ(d->y, y + 10);
    EXPECT_DOUBLE_EQ(d->x2 - d->x, 50);
    // A right drag pans the page.
    t.arrastar(QPoint(200, 300), QPoint(230, 320), Qt::RightButton);
    EXPECT_EQ(t.e->pan(), QPointF(30, 20));
    EXPECT_DOUBLE_EQ(d->x, x + 40);
}

// Drops from other windows: the role-4 path of a list's selected item (as
// the patient images dialog stores it), or a file URL; a selection made by
// selecionaImagem places a 30 x 30 picture at the page's corner.
TEST(EditorImpressao, ADropFromAListWithItsRole4PathPlacesThatFile) {
    Editor t;
    gravarImagemCor(t.noCaso("a.jpg"), Qt::red);
    gravarImagemCor(QDir(pastaPessoal()).filePath("fora/foto.png"), Qt::blue);
    t.layout->desenhos.append(imagem(t.noCaso("a.jpg"), 100, 100, 200, 200));
    t.carregar();
    QListWidget lista;
    auto* item = new QListWidgetItem(QStringLiteral("foto.png"), &lista);
    const QString foto = QDir(pastaPessoal()).filePath("fora/foto.png");
    item->setData(Qt::StatusTipRole, foto);
    item->setSelected(true);
    std::unique_ptr<QMimeData> dados(lista.model()->mimeData(lista.selectionModel()->selectedIndexes()));
    // Onto free space without a selection: nothing.
    EXPECT_TRUE(soltarEm(t.e.get(), QPoint(400, 400), dados.get()));
    EXPECT_EQ(t.layout->desenhos.size(), 1);
    // Onto the object: its picture is replaced, and it is selected.
    EXPECT_TRUE(soltarEm(t.e.get(), QPoint(150 + 5, 150 + 30), dados.get()));
    ASSERT_EQ(t.layout->desenhos.size(), 1);
    EXPECT_EQ(t.layout->desenhos[0]->texto, foto);
    EXPECT_EQ(t.e->selecionado(), t.layout->desenhos[0]);
    // Then onto free space: a picture with the selected object's box.
    EXPECT_TRUE(soltarEm(t.e.get(), QPoint(400, 400), dados.get()));
    ASSERT_EQ(t.layout->desenhos.size(), 2);
    EXPECT_EQ(t.layout->desenhos[1]->texto, foto);
    EXPECT_DOUBLE_EQ(t.layout->desenhos[1]->x, 100);
    EXPECT_DOUBLE_EQ(t.layout->desenhos[1]->y2, 200);
    // After selecionaImagem a 30 x 30 picture at the page's corner.
    t.e->selecionaImagem(item);
    EXPECT_TRUE(soltarEm(t.e.get(), QPoint(400, 400), dados.get()));
    ASSERT_EQ(t.layout->desenhos.size(), 3);
    const CDesenho* d = t.layout->desenhos[2];
    EXPECT_EQ(d->texto, foto);
    EXPECT_EQ(QRectF(QPointF(d->x, d->y), QPointF(d->x2, d->y2)), QRectF(0, 0, 30, 30));
    // A file URL from outside, onto the first object.
    gravarImagemCor(t.noCaso("url.jpg"), Qt::green);
    EXPECT_TRUE(soltarArquivos(t.e.get(), QPoint(150 + 5, 150 + 30), {t.noCaso("url.jpg")}));
    EXPECT_EQ(t.layout->desenhos[0]->texto, t.noCaso("url.jpg"));
    // Anything else is ignored.
    QMimeData texto;
    texto.setText(QStringLiteral("nada"));
    EXPECT_FALSE(soltarEm(t.e.get(), QPoint(150 + 5, 150 + 30), &texto));
    EXPECT_EQ(t.layout->desenhos[0]->texto, t.noCaso("url.jpg"));
}

TEST(EditorImpressao, HostileFilesGiveEmptyThumbnailsAndAreNotPlaced) {
    RoteiroInstalado r;
    Editor t;
    for (const Hostil& h : hostis()) fazerHostil(t.pasta, h);
    const long pico = picoMemoriaKb();
    t.carregar();
    EXPECT_LT(picoMemoriaKb() - pico, 64 * 1024);
    // The regular files are listed with an empty thumbnail; the FIFO and
    // the link to a device are not listed.
    QStringList esperados;
    for (const Hostil& h : hostis()) {
        const QString n = QString::fromLatin1(h.arquivo);
        if (n.endsWith(".jpg") && n != "fila.jpg" && n != "zero.jpg") esperados << t.noCaso(n);
    }
    esperados.sort();
    QStringList listados = t.e->arquivos();
    listados.sort();
    EXPECT_EQ(listados, esperados);
    for (const CfrmEditor::EntradaFaixa& e : t.e->faixa()) EXPECT_TRUE(e.imagem.isNull()) << e.caminho.toStdString();
    // The PNG ones are thumbnailed empty too, one by one.
    for (const char* n : {"curta.png", "gigante.png", "texto.png"}) {
        t.e->adicionarArquivo(t.noCaso(n));
        EXPECT_TRUE(t.e->faixa().last().imagem.isNull()) << n;
    }
    // Dragged onto the page, one is refused with its reason.
    t.arrastar(t.faixa(55), QPoint(300, 300));
    EXPECT_TRUE(t.layout->desenhos.isEmpty());
    ASSERT_EQ(r.roteiro.mostradas.size(), 1);
    EXPECT_TRUE(r.roteiro.mostradas[0].texto.contains(QDir::toNativeSeparators(t.e->arquivos()[0])));
}

// The exports write into the user's private temporary folder: the JPG at
// the page's size and 12598 dots per metre, the PDF one page showing the
// picture; the print through the print dialog gives the same page.
TEST(EditorImpressao, TheExportsAndThePrintGiveThePageWithItsPicture) {
    const QString impresso = QDir(pastaPessoal()).filePath("impresso.pdf");
    ImpressoraPdf impressora(impresso);
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&impressora);
    {
        Editor t;
        t.layout->Largura = 210;
        t.layout->Altura = 297;
        gravarImagemCor(t.noCaso("a.png"), Qt::red, 200, 200);
        t.layout->desenhos.append(imagem(t.noCaso("a.png"), 100, 100, 300, 300));
        t.carregar();
        const QString jpg = CfrmEditor::arquivoExportacao("jpg"), pdf = CfrmEditor::arquivoExportacao("pdf");
        EXPECT_TRUE(jpg.startsWith(ozra::plataforma::pastaTemporariaPrivada())) << jpg.toStdString();
        QFile::remove(jpg);
        QFile::remove(pdf);
        QTest::mousePress(t.e->findChild<QPushButton*>("btnJPG"), Qt::LeftButton);
        const QImage q(jpg);
        ASSERT_FALSE(q.isNull());
        EXPECT_EQ(q.size(), QSize(int(4 * 210 * 3.33), int(4 * 297 * 3.33)));
        EXPECT_EQ(q.dotsPerMeterX(), 12598);
        EXPECT_EQ(q.dotsPerMeterY(), 12598);
        EXPECT_TRUE(vermelho(q.pixel(int(200 * 3.33), int(200 * 3.33))));
        QTest::mousePress(t.e->findChild<QPushButton*>("btnPdf"), Qt::LeftButton);
        ASSERT_TRUE(QFileInfo::exists(pdf));
        impressora.imprimirResposta = true;
        QTest::mousePress(t.e->findChild<QPushButton*>("btnPrint"), Qt::LeftButton);
        EXPECT_EQ(impressora.impressoesPerguntadas, 1);
        ASSERT_TRUE(QFileInfo::exists(impresso));
        EXPECT_TRUE(impressora.mostradas.isEmpty());
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        ASSERT_TRUE(info.waitForFinished(30000));
        EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\n")));
        // Both PDFs as pictures at 30 dpi: the red square a quarter of the
        // way in, and the same page.
        QList<QImage> paginas;
        for (const QString& f : {pdf, impresso}) {
            const QString base = f + ".ppm";
            QProcess ppm;
            ppm.start(QStringLiteral("pdftoppm"), {"-r", "30", "-png", "-singlefile", f, base});
            ASSERT_TRUE(ppm.waitForFinished(30000));
            paginas << QImage(base + ".png").convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(paginas.last().isNull()) << f.toStdString();
        }
        const QImage& p = paginas[0];
        const QRect r = caixa(p, vermelho);
        // 200 layout pixels are 50 mm: about 59 pixels at 30 dpi, from 25 mm.
        EXPECT_NEAR(r.width(), 50 / 25.4 * 30, 3);
        EXPECT_NEAR(r.left(), 25 / 25.4 * 30, 3);
        EXPECT_EQ(paginas[1].size(), p.size());
        EXPECT_EQ(caixa(paginas[1], vermelho), r);
        // An export that cannot be written is told and names its file.
        {
            LimiteGravacao limite(512);
            QTest::mousePress(t.e->findChild<QPushButton*>("btnJPG"), Qt::LeftButton);
        }
        ASSERT_EQ(impressora.mostradas.size(), 1);
        EXPECT_TRUE(impressora.mostradas[0].texto.contains(QDir::toNativeSeparators(jpg)));
        EXPECT_TRUE(vermelho(QImage(jpg).pixel(int(200 * 3.33), int(200 * 3.33)))) << "the old export stays";
    }
    CInteracaoUsuario::instalar(anterior);
}
