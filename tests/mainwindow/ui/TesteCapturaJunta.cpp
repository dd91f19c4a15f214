// Capturing every pane at once: the joined picture's layouts from captures
// of known sizes, its name and pages, the pane captures it takes and
// removes, and the capture-all buttons of the window over the phantom.
#include "ComparaCaptura.h"
#include "JanelaCaptura.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/EstadoCaptura.h"
#include "app/Lados.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/ImagemJunta.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CGaleriaWidget.h"
#include "ui_QUZ3dView.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkRenderWindow.h>

#include <gtest/gtest.h>

using namespace ozra::teste;

namespace {

QImage cheia(int w, int h, Qt::GlobalColor cor) {
    QImage q(w, h, QImage::Format_RGB32);
    q.fill(cor);
    return q;
}

/// The colour of the joined picture at a point, near enough for a JPEG.
bool corEm(const QImage& q, int x, int y, QColor cor) {
    if (!q.rect().contains(x, y)) return false;
    const QColor c = q.pixelColor(x, y);
    return std::abs(c.red() - cor.red()) < 50 && std::abs(c.green() - cor.green()) < 50 &&
           std::abs(c.blue() - cor.blue()) < 50;
}

/// A pane's capture of known size and colour, written as a JPEG with a
/// state file, and made the pane's last capture.
QString capturaDe(CFormBuilder* b, const QString& pasta, const QString& nome, int w, int h, Qt::GlobalColor cor) {
    const QString caminho = pasta + QLatin1Char('/') + nome;
    cheia(w, h, cor).save(caminho, "JPG", 100);
    QFile(caminho + QStringLiteral(".ozpos")).open(QIODevice::WriteOnly);
    if (b) b->ultimaCaptura = caminho;
    return caminho;
}

/// The window over the phantom with its picture folder made.
class CapturaJunta : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(c.mostrada);
        QDir().mkpath(c.imagens);
        pasta = QDir(c.imagens);
    }
    JanelaCaptura c;
    QUZ3dView& j = c.j;
    QDir pasta;
};

}  // namespace

// The 3D layout by the window's layout pattern, from pictures of known
// sizes: the 3D capture at the top left, the slice captures around it, and
// every picture whole inside the result.
TEST(ImagemJunta, The3dLayoutPlacesTheSliceCapturesByThePattern) {
    struct Caso {
        int disposicao;
        OrdemJunta ordem;
    } casos[] = {
        {7, {1, 3, 2, true}}, {6, {2, 3, 1, true}}, {8, {3, 1, 2, true}}, {0, {3, 2, 1, false}}, {5, {3, 2, 1, false}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.disposicao);
        const OrdemJunta o = ordemJunta(c.disposicao);
        EXPECT_EQ(o.a, c.ordem.a);
        EXPECT_EQ(o.b, c.ordem.b);
        EXPECT_EQ(o.c, c.ordem.c);
        EXPECT_EQ(o.deslocado, c.ordem.deslocado);
    }
    const QImage t = cheia(100, 80, Qt::red), a = cheia(60, 50, Qt::green), b = cheia(90, 70, Qt::blue),
                 c = cheia(70, 60, Qt::yellow);
    // Side by side: A right of the wider of t and B, 10 apart; B and C
    // below the taller of t and A.
    QImage q = juntarImagens3d(t, a, b, c, false);
    EXPECT_EQ(q.size(), QSize(110 + 70, 90 + 70));
    EXPECT_TRUE(corEm(q, 50, 40, Qt::red));
    EXPECT_TRUE(corEm(q, 140, 25, Qt::green));
    EXPECT_TRUE(corEm(q, 45, 125, Qt::blue));
    EXPECT_TRUE(corEm(q, 178, 148, Qt::yellow)) << "C whole, to its last column and row";
    EXPECT_TRUE(corEm(q, 105, 40, Qt::black)) << "the gap";
    // Patterns 6 to 8: the bottom row starts under the 3D capture's edge.
    q = juntarImagens3d(t, a, b, c, true);
    EXPECT_EQ(q.size(), QSize(110 + 90 + 70, 160));
    EXPECT_TRUE(corEm(q, 140, 25, Qt::green)) << "A on the top row, right of the 3D";
    EXPECT_TRUE(corEm(q, 50, 125, Qt::black)) << "nothing under the 3D capture";
    EXPECT_TRUE(corEm(q, 145, 125, Qt::blue));
    EXPECT_TRUE(corEm(q, 235, 120, Qt::yellow));
    // Equal panes: two columns and two rows 10 apart.
    const QImage p = cheia(100, 100, Qt::white);
    EXPECT_EQ(juntarImagens3d(p, p, p, p, false).size(), QSize(210, 210));
    // An empty capture takes no room; none at all gives no picture.
    EXPECT_EQ(juntarImagens3d(t, QImage(), b, QImage(), false).size(), QSize(100, 160));
    EXPECT_TRUE(juntarImagens3d(QImage(), QImage(), QImage(), QImage(), false).isNull());
    // A lifelike picture joins the top row.
    q = juntarImagens3d(t, a, b, c, false, cheia(40, 30, Qt::magenta));
    EXPECT_TRUE(corEm(q, 120, 15, Qt::magenta));
    EXPECT_TRUE(corEm(q, 170, 25, Qt::green));
}

// The panoramic layout: the panoramic and the axial over the
// cross-sections, the sagittal and coronal below when there are any.
TEST(ImagemJunta, ThePanoramicLayoutCentresItsRows) {
    const QImage p = cheia(200, 60, Qt::red), x = cheia(80, 80, Qt::green), k = cheia(150, 50, Qt::blue),
                 s = cheia(60, 40, Qt::yellow), co = cheia(70, 50, Qt::cyan);
    QImage q = juntarImagensPan(p, x, k, s, co);
    // Top 200 + 10 + 80; block 80 (the taller of P and X) + 10 + 50 + 10 + 50.
    EXPECT_EQ(q.size(), QSize(290, 200));
    EXPECT_TRUE(corEm(q, 100, 30, Qt::red));
    EXPECT_TRUE(corEm(q, 250, 75, Qt::green)) << "the axial whole, not under the cross-sections";
    EXPECT_TRUE(corEm(q, 145, 115, Qt::blue));
    EXPECT_TRUE(corEm(q, 105, 170, Qt::yellow));
    EXPECT_TRUE(corEm(q, 180, 175, Qt::cyan));
    // Without the sagittal and coronal panes there is no bottom row: the
    // block is K.height + P.height + 10 high.
    const QImage alta = cheia(200, 90, Qt::red);
    q = juntarImagensPan(alta, x, k, QImage(), QImage());
    EXPECT_EQ(q.size(), QSize(290, 50 + 90 + 10));
    EXPECT_EQ(q.format(), QImage::Format_RGB32);
    // Only one of them: no gap in the bottom row.
    q = juntarImagensPan(p, x, k, QImage(), co);
    EXPECT_EQ(q.height(), 80 + 10 + 50 + 10 + 50);
    EXPECT_TRUE(corEm(q, 145 - 35 + 2, 155, Qt::cyan));
}

// The joined picture of the window's panes: the pane captures of this
// capture (their path holds its time stamp) are joined by the layout
// pattern, named capW_<first free>, announced in the gallery, and removed
// with their state files; a capture of before is neither used nor removed.
TEST_F(CapturaJunta, TheJoinedPictureTakesThePanesCapturesOfItsTimeStamp) {
    j.setDisposicao(7);
    for (QWidget* w : {j.ui->wid3d, j.ui->widCoro, j.ui->widSagi, j.ui->widAxi}) w->show();
    const QString quid = QStringLiteral("101112");
    const QString t = capturaDe(j.builderDoLado(kLado3d), c.imagens, quid + "3d_1.jpg", 100, 80, Qt::red);
    const QString co = capturaDe(j.builderDoLado(kLadoCoronal), c.imagens, quid + "Coro_1.jpg", 60, 50, Qt::green);
    const QString ax = capturaDe(j.builderDoLado(kLadoAxial), c.imagens, quid + "Axi_1.jpg", 90, 70, Qt::blue);
    // The sagittal pane's last capture is of an earlier capture.
    const QString antiga = capturaDe(j.builderDoLado(kLadoSagital), c.imagens, "090000Sagi_1.jpg", 70, 60, Qt::yellow);
    // capW_1 is taken by its file, capW_2 by its first page.
    QFile(pasta.filePath("capW_1.jpg")).open(QIODevice::WriteOnly);
    QFile(pasta.filePath("capW_2_Pg1.jpg")).open(QIODevice::WriteOnly);

    const QString junta = j.gerarImagemJunta(quid);
    EXPECT_EQ(junta, pasta.filePath("capW_3.jpg"));
    const QImage q(junta);
    ASSERT_FALSE(q.isNull());
    // Pattern 7: the coronal top right of the 3D, the axial below from the
    // 3D's right edge, the sagittal's place empty.
    EXPECT_EQ(q.size(), QSize(100 + 90, 90 + 70));
    EXPECT_TRUE(corEm(q, 50, 40, Qt::red));
    EXPECT_TRUE(corEm(q, 140, 25, Qt::green));
    EXPECT_TRUE(corEm(q, 145, 125, Qt::blue));
    EXPECT_TRUE(j.ui->widGaleria->imagens().contains(junta));
    for (const QString& f : {t, co, ax}) {
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
        EXPECT_FALSE(QFileInfo::exists(f + ".ozpos")) << f.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(antiga));
    EXPECT_TRUE(QFileInfo::exists(antiga + ".ozpos"));

    // Nothing of this time stamp: no picture, nothing announced.
    const int galeria = j.ui->widGaleria->imagens().size();
    EXPECT_TRUE(j.gerarImagemJunta(QStringLiteral("235959")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pasta.filePath("capW_4.jpg")));
    EXPECT_EQ(j.ui->widGaleria->imagens().size(), galeria);
}

// Three panoramic pages give three joined pages, each announced, and no
// single result.
TEST_F(CapturaJunta, APanoramicOfThreePagesGivesThreeJoinedPages) {
    j.ui->wid3d->hide();
    for (QWidget* w : {j.ui->widPan, j.ui->widCortes, j.ui->widAxi}) w->show();
    for (QWidget* w : {j.ui->widSagi, j.ui->widCoro}) w->hide();
    const QString quid = QStringLiteral("121314");
    CFormBuilder* pan = j.builderDoLado(kLadoPan);
    const QString base = c.imagens + "/" + quid + "Pan_1.jpg";
    const Qt::GlobalColor cores[] = {Qt::red, Qt::darkRed, Qt::magenta};
    for (int n = 1; n <= 3; ++n)
        capturaDe(nullptr, c.imagens, QFileInfo(CFormBuilder::nomePagina(base, n)).fileName(), 200, 60, cores[n - 1]);
    pan->ultimaCaptura = CFormBuilder::nomePagina(base, 1);
    const QString ax = capturaDe(j.builderDoLado(kLadoAxial), c.imagens, quid + "Axi_1.jpg", 80, 40, Qt::green);
    const QString k = capturaDe(j.builderDoLado(kLadoCortes), c.imagens, quid + "Cortes_1.jpg", 150, 50, Qt::blue);

    EXPECT_TRUE(j.gerarImagemJunta(quid).isEmpty());
    for (int n = 1; n <= 3; ++n) {
        const QString pagina = pasta.filePath(QStringLiteral("capW_1_Pg%1.jpg").arg(n));
        const QImage q(pagina);
        ASSERT_FALSE(q.isNull()) << pagina.toStdString();
        EXPECT_EQ(q.size(), QSize(290, 60 + 10 + 50)) << "no bottom row";
        EXPECT_TRUE(corEm(q, 100, 30, QColor(cores[n - 1]))) << "page " << n << " of the panoramic";
        EXPECT_TRUE(corEm(q, 145, 95, Qt::blue)) << "the one page of cross-sections on every page";
        EXPECT_TRUE(j.ui->widGaleria->imagens().contains(pagina));
    }
    EXPECT_FALSE(QFileInfo::exists(pasta.filePath("capW_1.jpg")));
    EXPECT_TRUE(pasta.entryList({quid + "*"}).isEmpty()) << pasta.entryList().join(' ').toStdString();
}

// The capture-all buttons on the phantom, as a new user tries them: a
// pane saved, then every pane captured joined; both pictures are in the
// case's picture folder. The line thickness of 1.5 is 1.5 after, and
// "JanelaTodas" is back to "N" in the settings file.
TEST_F(CapturaJunta, TheCaptureAllButtonsWriteEachPaneOrOneJoinedPicture) {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    const double espLinha = cfg->espLinha, espCaptura = cfg->espCaptura;
    cfg->espLinha = 1.5;
    cfg->espCaptura = 2.5;
    j.setDisposicao(0);
    for (QWidget* w : {j.ui->wid3d, j.ui->widCoro, j.ui->widSagi, j.ui->widAxi}) w->show();
    for (QWidget* w : {j.ui->widPan, j.ui->widCortes}) w->hide();
    QCoreApplication::processEvents();

    CFormBuilder* coronal = j.builderDoLado(kLadoCoronal);
    QTest::mouseClick(coronal->btnSalvar, Qt::LeftButton);
    const QString salva = coronal->ultimaCaptura;
    ASSERT_TRUE(QFileInfo(salva).isFile());

    // One picture per pane.
    auto* cada = j.findChild<QToolButton*>(QStringLiteral("btnCapturar"));
    ASSERT_TRUE(cada);
    const QStringList antes = QDir(c.imagens).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    QTest::mouseClick(cada, Qt::LeftButton);
    const QStringList depois = QDir(c.imagens).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    EXPECT_GE(depois.size() - antes.size(), 4) << depois.join(' ').toStdString();
    EXPECT_TRUE(cada->isEnabled());

    // One joined picture.
    auto* todas = j.findChild<QToolButton*>(QStringLiteral("btnCapturarTodas"));
    ASSERT_TRUE(todas);
    QSize tamanhos[4];
    const int lados[4] = {kLado3d, kLadoAxial, kLadoSagital, kLadoCoronal};
    for (int i = 0; i < 4; ++i) {
        const int* s = j.builderDoLado(lados[i])->renderWindow()->GetSize();
        tamanhos[i] = QSize(s[0], s[1]);
    }
    const QStringList antesJunta = QDir(c.imagens).entryList(QDir::Files);
    QTest::mouseClick(todas, Qt::LeftButton);
    const QString junta = QDir(c.imagens).filePath(QStringLiteral("capW_1.jpg"));
    ASSERT_TRUE(QFileInfo(junta).isFile()) << QDir(c.imagens).entryList().join(' ').toStdString();
    EXPECT_EQ(QDir(c.imagens).entryList(QDir::Files).size(), antesJunta.size() + 1)
        << "the pane captures went: " << QDir(c.imagens).entryList().join(' ').toStdString();
    const QImage q(junta);
    EXPECT_EQ(q.size(), juntarImagens3d(
                            QImage(tamanhos[0], QImage::Format_RGB32), QImage(tamanhos[1], QImage::Format_RGB32),
                            QImage(tamanhos[2], QImage::Format_RGB32), QImage(tamanhos[3], QImage::Format_RGB32), false)
                            .size());
    EXPECT_GT(claros(q, 200), 50) << "the white block shows";
    EXPECT_TRUE(QFileInfo(salva).isFile()) << "the pane's own save stays";
    EXPECT_DOUBLE_EQ(cfg->espLinha, 1.5);
    EXPECT_EQ(
        QSettings(cfg->caminhoIni, QSettings::IniFormat).value(cfg->grupo + QStringLiteral("/JanelaTodas")).toString(),
        QStringLiteral("N"));
    EXPECT_TRUE(todas->isEnabled());
    const QString telas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/capturas");
    QDir().mkpath(telas);
    EXPECT_TRUE(q.save(telas + QStringLiteral("/janelas-juntas.png")));
    cfg->espLinha = espLinha;
    cfg->espCaptura = espCaptura;
}
