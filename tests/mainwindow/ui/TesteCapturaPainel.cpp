// A pane's save buttons on a phantom study: the picture lands in the
// study's picture folder under its rule's name, numbered on, with its
// capture state file; the window capture is the pane as shown; a save while
// another slice pane is sliced writes nothing.

#include "ApoioPaineis.h"
#include "ComparaCaptura.h"
#include "FantasmaJanela.h"
#include "JanelaCaptura.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/CPosicao.h"
#include "app/EstadoCaptura.h"
#include "app/Lados.h"
#include "app/PerfilDisplay.h"
#include "drawings/CQUZDesenhos.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CGaleriaWidget.h"
#include "support/ImpressoraPdf.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"
#include "volume/FiltrosImagem.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkWindowToImageFilter.h>

#include <cstdlib>

using namespace ozra::teste;

TEST(CapturaPainel, TheSaveButtonWritesNumberedPicturesWithTheirStateFiles) {
    JanelaCaptura c;
    ASSERT_TRUE(c.mostrada);
    QUZ3dView& j = c.j;
    const QString& imagens = c.imagens;

    CFormBuilder* coronal = j.builderDoLado(kLadoCoronal);
    ASSERT_NE(coronal, nullptr);
    ASSERT_NE(coronal->btnSalvar, nullptr);
    ASSERT_NE(coronal->cmbTamanhos, nullptr);
    coronal->cmbTamanhos->setCurrentIndex(coronal->cmbTamanhos->findText(QStringLiteral("30x40")));
    ASSERT_EQ(coronal->cmbTamanhos->currentText(), QStringLiteral("30x40"));
    const QString prefixo = coronal->cmbPrefixo->currentText();
    ASSERT_FALSE(prefixo.isEmpty());

    QTest::mouseClick(coronal->btnSalvar, Qt::LeftButton);
    const QString primeira = QDir(imagens).filePath(prefixo + QStringLiteral("_1x1_30x40_1_1.jpg"));
    ASSERT_TRUE(QFileInfo(primeira).isFile()) << QDir(imagens).entryList().join(' ').toStdString();
    EXPECT_EQ(coronal->ultimaCaptura, primeira);
    EXPECT_EQ(QFileInfo(primeira + QStringLiteral(".ozpos")).size(), static_cast<qint64>(CPosicao::TAMANHO));
    EXPECT_EQ(tagsEstado(primeira + QStringLiteral(".ozpos")), QStringLiteral("SRC_LADO=1"));
    const QImage foto(primeira);
    ASSERT_FALSE(foto.isNull());
    // The block is white at window 2000 / level 1000: the picture is not blank.
    int claros = 0;
    for (int y = 0; y < foto.height(); y += 2)
        for (int x = 0; x < foto.width(); x += 2)
            if (qGray(foto.pixel(x, y)) > 200) ++claros;
    EXPECT_GT(claros, 20);

    // The next save takes the next free number; the first stays as it was.
    const qint64 tamanho = QFileInfo(primeira).size();
    QTest::mouseClick(coronal->btnSalvar, Qt::LeftButton);
    const QString segunda = QDir(imagens).filePath(prefixo + QStringLiteral("_1x1_30x40_1_2.jpg"));
    EXPECT_TRUE(QFileInfo(segunda).isFile());
    EXPECT_TRUE(QFileInfo(segunda + QStringLiteral(".ozpos")).isFile());
    EXPECT_EQ(QFileInfo(primeira).size(), tamanho);
    EXPECT_EQ(coronal->ultimaCaptura, segunda);

    // The high-resolution save renders at twice the normal magnification.
    QTest::mouseClick(coronal->btnSalvarHD, Qt::LeftButton);
    const QString alta = QDir(imagens).filePath(prefixo + QStringLiteral("_1x1_30x40_1_3.jpg"));
    ASSERT_TRUE(QFileInfo(alta).isFile()) << QDir(imagens).entryList().join(' ').toStdString();
    EXPECT_TRUE(QFileInfo(alta + QStringLiteral(".ozpos")).isFile());
    const QImage fotoAlta(alta);
    EXPECT_NEAR(fotoAlta.width(), 2 * foto.width(), 2);
    EXPECT_NEAR(fotoAlta.height(), 2 * foto.height(), 2);

    // A typed prefix with a separator stays one file name part.
    coronal->cmbPrefixo->setEditable(true);
    coronal->cmbPrefixo->setEditText(QStringLiteral("../fora"));
    QTest::mouseClick(coronal->btnSalvar, Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(c.caso.filePath(QStringLiteral("fora_1x1_30x40_1_1.jpg"))));
    EXPECT_TRUE(QFileInfo(coronal->ultimaCaptura).isFile());
    EXPECT_EQ(QFileInfo(coronal->ultimaCaptura).absolutePath(), QFileInfo(imagens).absoluteFilePath());

    // The 3D pane has no tags: prefix and number.
    CFormBuilder* tresD = j.builderDoLado(kLado3d);
    ASSERT_NE(tresD, nullptr);
    QTest::mouseClick(tresD->btnSalvar, Qt::LeftButton);
    const QString foto3d = QDir(imagens).filePath(tresD->cmbPrefixo->currentText() + QStringLiteral("_1.jpg"));
    EXPECT_TRUE(QFileInfo(foto3d).isFile()) << QDir(imagens).entryList().join(' ').toStdString();
    EXPECT_EQ(tagsEstado(foto3d + QStringLiteral(".ozpos")), QStringLiteral("SRC_LADO=0"));
}

TEST(CapturaPainel, ASliceSaveWhileAnotherPaneIsSlicedWarnsAndWritesNothing) {
    JanelaCaptura c;
    ASSERT_TRUE(c.mostrada);
    QUZ3dView& j = c.j;
    Fantasma& f = c.f;
    const QString& imagens = c.imagens;
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&roteiro);
    f.estudo->fatiaRecorte = kLadoSagital;

    CFormBuilder* coronal = j.builderDoLado(kLadoCoronal);
    ASSERT_NE(coronal, nullptr);
    QTest::mouseClick(coronal->btnSalvar, Qt::LeftButton);
    EXPECT_TRUE(QDir(imagens).entryList(QDir::Files).isEmpty());
    ASSERT_EQ(roteiro.mostradas.size(), 1);
    EXPECT_TRUE(roteiro.mostradas.first().texto.contains(QStringLiteral("fatiado")) ||
                roteiro.mostradas.first().texto.contains(QStringLiteral("sliced")));

    // The sliced pane itself saves.
    CFormBuilder* sagital = j.builderDoLado(kLadoSagital);
    QTest::mouseClick(sagital->btnSalvar, Qt::LeftButton);
    EXPECT_EQ(QDir(imagens).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), 1);
    EXPECT_EQ(roteiro.mostradas.size(), 1);
    CInteracaoUsuario::instalar(anterior);
}

TEST(CapturaPainel, TheSaveWindowButtonWritesThePaneAsShownWithItsStateFile) {
    JanelaCaptura c;
    ASSERT_TRUE(c.mostrada);
    QUZ3dView& j = c.j;
    Fantasma& f = c.f;
    const QString& imagens = c.imagens;

    CFormBuilder* axial = j.builderDoLado(kLadoAxial);
    ASSERT_NE(axial, nullptr);
    ASSERT_NE(axial->btnPrintScreen, nullptr);
    axial->cmbTamanhos->setCurrentIndex(axial->cmbTamanhos->findText(QStringLiteral("30x40")));
    const QString prefixo = axial->cmbPrefixo->currentText();
    const int alcasAntes = ocultarAlcasOverlay();

    QTest::mouseClick(axial->btnPrintScreen, Qt::LeftButton);
    const QString foto = QDir(imagens).filePath(prefixo + QStringLiteral("_1x1_30x40_1_1.jpg"));
    ASSERT_TRUE(QFileInfo(foto).isFile()) << QDir(imagens).entryList().join(' ').toStdString();
    EXPECT_EQ(axial->ultimaCaptura, foto);
    EXPECT_EQ(tagsEstado(foto + QStringLiteral(".ozpos")), QStringLiteral("SRC_LADO=3"));
    EXPECT_EQ(ocultarAlcasOverlay(), alcasAntes);
    EXPECT_TRUE(j.ui->widGaleria->imagens().contains(foto)) << "the button's capture joins the gallery";

    // At screen size: the pane's window as a grab of it shows it, within
    // the JPEG's loss.
    const QImage tela = grabJanela(f.cortes->axial->renderer->GetRenderWindow());
    const QImage lida(foto);
    ASSERT_EQ(lida.size(), tela.size());
    EXPECT_LT(diferencaMedia(lida.convertToFormat(QImage::Format_RGB32), tela.convertToFormat(QImage::Format_RGB32)),
              6.0);

    // The pane's own save writes the next number, not over the window capture.
    QTest::mouseClick(axial->btnSalvar, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo(QDir(imagens).filePath(prefixo + QStringLiteral("_1x1_30x40_1_2.jpg"))).isFile());

    // Asked for in code (as the capture of all panes asks), the window
    // capture stays out of the gallery.
    axial->salvar(true);
    const QString pedida = QDir(imagens).filePath(prefixo + QStringLiteral("_1x1_30x40_1_3.jpg"));
    EXPECT_EQ(axial->ultimaCaptura, pedida);
    EXPECT_TRUE(QFileInfo(pedida).isFile());
    EXPECT_FALSE(j.ui->widGaleria->imagens().contains(pedida));
}

// The saved pictures are the panes as they show: the slice save at its
// physical size (the plane's extent in millimetres at 96 dots per inch,
// times 2) is what the pane's window shows framed on the slice; the 3D save
// is the window's own view at twice its size.
TEST(CapturaPainel, ASavedPictureHasItsRulesSizeAndShowsWhatThePaneShows) {
    JanelaCaptura c;
    ASSERT_TRUE(c.mostrada);
    QUZ3dView& j = c.j;
    Fantasma& f = c.f;

    CFormBuilder* coronal = j.builderDoLado(kLadoCoronal);
    coronal->cmbTamanhos->setCurrentIndex(0);
    QTest::mouseClick(coronal->btnSalvar, Qt::LeftButton);
    const QImage foto(coronal->ultimaCaptura);
    ASSERT_FALSE(foto.isNull());
    // The coronal plane: x (64 x 0.5 mm) across, z (64 x 1 mm) up.
    const double* e = f.imagem->GetSpacing();
    EXPECT_EQ(foto.width(), pixelsA96Dpi(64 * e[0] * 2));
    EXPECT_EQ(foto.height(), pixelsA96Dpi(64 * e[2] * 2));
    const double dc = diferencaComJanela(foto, f.cortes->coronal->renderer, f.cortes->coronal->janela, 64 * e[2] / 2);
    EXPECT_LT(dc, 12.0) << "mean gray difference from the pane framed as the capture";

    CFormBuilder* tresD = j.builderDoLado(kLado3d);
    QTest::mouseClick(tresD->btnSalvar, Qt::LeftButton);
    const QImage foto3d(tresD->ultimaCaptura);
    ASSERT_FALSE(foto3d.isNull());
    const QImage tela = grabJanela(f.vista->janela);
    // The 3D picture keeps the pane's shape; a "3d" name is cropped to what
    // is not black, so it is compared over the same crop of the window.
    const auto conteudo = [](const QImage& q) {
        QRect r;
        for (int y = 0; y < q.height(); ++y)
            for (int x = 0; x < q.width(); ++x)
                if ((q.pixel(x, y) & 0xFFFFFF) != 0) r |= QRect(x, y, 1, 1);
        return q.copy(r);
    };
    const QImage a = conteudo(foto3d.convertToFormat(QImage::Format_RGB32));
    const QImage b = conteudo(tela.convertToFormat(QImage::Format_RGB32))
                         .scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_NEAR(double(a.width()) / a.height(), double(b.width()) / b.height(), 0.05);
    EXPECT_LT(diferencaMedia(a, b), 14.0);
}

// The names of the table of rules: the oblique tag after the page tag, the
// print that writes no picture and the axial pane's copies without
// references and without ruler.
TEST(CapturaPainel, TheObliqueTagThePrintAndTheAxialCopiesFollowTheirNames) {
    JanelaCaptura c;
    ASSERT_TRUE(c.mostrada);
    QUZ3dView& j = c.j;
    Fantasma& f = c.f;
    const QDir imagens(c.imagens);
    CConfiguracaoGlobal* cfg = configuracaoGlobal();

    // "_OB" and the oblique's index.
    cfg->obliquoNoArquivo = 1;
    f.cortes->indicePosicao = 2;
    CFormBuilder* coronal = j.builderDoLado(kLadoCoronal);
    coronal->cmbTamanhos->setCurrentIndex(coronal->cmbTamanhos->findText(QStringLiteral("30x40")));
    const QString pc = coronal->cmbPrefixo->currentText();
    QTest::mouseClick(coronal->btnSalvar, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo(imagens.filePath(pc + QStringLiteral("_1x1_30x40_1_OB2_1.jpg"))).isFile())
        << imagens.entryList().join(' ').toStdString();
    cfg->obliquoNoArquivo = 0;
    f.cortes->indicePosicao = 0;

    // The axial save writes its copies beside it under the same number,
    // and a number whose copy is taken is not used.
    CFormBuilder* axial = j.builderDoLado(kLadoAxial);
    axial->cmbTamanhos->setCurrentIndex(axial->cmbTamanhos->findText(QStringLiteral("30x40")));
    const QString pa = axial->cmbPrefixo->currentText() + QStringLiteral("_1x1_30x40_1");
    const PerfilDisplay antes = *f.estudo->perfilDisplay;
    QTest::mouseClick(axial->btnSalvar, Qt::LeftButton);
    for (const QString& n : {pa + "_1.jpg", "SD_" + pa + "_1.jpg", "SR_" + pa + "_1.jpg"})
        EXPECT_TRUE(QFileInfo(imagens.filePath(n)).isFile()) << n.toStdString();
    EXPECT_TRUE(QFileInfo(imagens.filePath(pa + "_1.jpg.ozpos")).isFile());
    EXPECT_FALSE(QFileInfo::exists(imagens.filePath("SD_" + pa + "_1.jpg.ozpos"))) << "the copies have none";
    EXPECT_EQ(f.estudo->perfilDisplay->paraBytes(), antes.paraBytes()) << "the switches come back";
    QFile(imagens.filePath("SD_" + pa + "_2.jpg")).open(QIODevice::WriteOnly);
    QTest::mouseClick(axial->btnSalvar, Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(imagens.filePath(pa + "_2.jpg")));
    EXPECT_TRUE(QFileInfo(imagens.filePath(pa + "_3.jpg")).isFile()) << imagens.entryList().join(' ').toStdString();
    EXPECT_EQ(QFileInfo(imagens.filePath("SD_" + pa + "_2.jpg")).size(), 0) << "the file there stays as it was";

    // No window control sends "btnImprimir": a sender of that name asks the
    // pane to print. The page of a one-page PDF holds the picture at its
    // origin at its physical size, and no picture or state file is left.
    const QString pdf = c.caso.filePath(QStringLiteral("impresso.pdf"));
    ImpressoraPdf impressora(pdf);
    impressora.imprimirResposta = true;
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&impressora);
    QToolButton imprimir;
    imprimir.setObjectName(QStringLiteral("btnImprimir"));
    QObject::connect(&imprimir, SIGNAL(clicked()), coronal, SLOT(salvar()));
    const QStringList antesImpressao = imagens.entryList(QDir::Files);
    imprimir.click();
    CInteracaoUsuario::instalar(anterior);
    EXPECT_EQ(impressora.impressoesPerguntadas, 1);
    EXPECT_EQ(imagens.entryList(QDir::Files), antesImpressao) << "a print leaves no file";
    ASSERT_TRUE(QFileInfo(pdf).isFile());
    EXPECT_TRUE(
        saidaDe(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    const QString base = c.caso.filePath(QStringLiteral("pagina"));
    saidaDe(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, base});
    const QImage pagina(base + QStringLiteral(".png"));
    ASSERT_FALSE(pagina.isNull());
    QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/capturas"));
    EXPECT_TRUE(pagina.save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/capturas/impressao-coronal.png")));
    // The coronal picture at magnification 1 from the page's top-left
    // corner: the pane's 30 x 40 frame (its slice size cropped the views),
    // and what is not white paper on the page is its box.
    const auto mm = [](double v) { return v / 25.4 * 72; };
    const auto escuro = [&](int x, int y) { return qGray(pagina.pixel(x, y)) < 200; };
    QRect impresso;
    for (int y = 0; y < pagina.height(); ++y)
        for (int x = 0; x < pagina.width(); ++x)
            if (escuro(x, y)) impresso |= QRect(x, y, 1, 1);
    EXPECT_LE(impresso.left(), 1);
    EXPECT_LE(impresso.top(), 1);
    EXPECT_TRUE(f.estudo->recorteLigado);
    EXPECT_NEAR(impresso.right() + 1, mm(30), 3);
    EXPECT_NEAR(impresso.bottom() + 1, mm(40), 3);
    EXPECT_FALSE(escuro(pagina.width() / 2, pagina.height() / 2));
}
