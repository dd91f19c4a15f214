// A pane's save buttons on a phantom study: the picture lands in the
// study's picture folder under its rule's name, numbered on, with its
// capture state file; the window capture is the pane as shown; a save while
// another slice pane is sliced writes nothing.

#include "ApoioPaineis.h"
#include "FantasmaJanela.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/CPosicao.h"
#include "app/EstadoCaptura.h"
#include "app/Lados.h"
#include "drawings/CQUZDesenhos.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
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

namespace {
QString tagsDe(const QString& estado) {
    CPosicao r;
    if (!carregarPosicao(estado, &r, nullptr)) return QStringLiteral("<unreadable>");
    return QString::fromLatin1(r.tags, static_cast<int>(qstrnlen(r.tags, sizeof r.tags)));
}

/// The window shown with the phantom study attached and drawn, its study
/// folder in a fresh temporary folder.
struct JanelaCaptura {
    JanelaCaptura() : f(&j) {
        mostrada = mostrarJanela(j);
        f.ligarMontado(j);
        f.estudo->pastaEstudo = caso.filePath(QStringLiteral("estudo"));
        imagens = f.estudo->pastaEstudo + QStringLiteral("_imagens");
    }
    ~JanelaCaptura() { j.desligarPaineis(); }
    bool preparado = (prepararPaineis(), true);  ///< before the window is built
    QUZ3dView j;
    Fantasma f;
    QTemporaryDir caso;
    QString imagens;  ///< the study's picture folder
    bool mostrada = false;
};
}  // namespace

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
    EXPECT_EQ(tagsDe(primeira + QStringLiteral(".ozpos")), QStringLiteral("SRC_LADO=1"));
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
    EXPECT_EQ(tagsDe(foto3d + QStringLiteral(".ozpos")), QStringLiteral("SRC_LADO=0"));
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
    EXPECT_EQ(tagsDe(foto + QStringLiteral(".ozpos")), QStringLiteral("SRC_LADO=3"));
    EXPECT_EQ(ocultarAlcasOverlay(), alcasAntes);

    // At screen size: the pane's window as a grab of it shows it, within
    // the JPEG's loss.
    vtkRenderWindow* janela = f.cortes->axial->renderer->GetRenderWindow();
    janela->Render();
    auto grab = vtkSmartPointer<vtkWindowToImageFilter>::New();
    grab->SetInput(janela);
    grab->SetInputBufferTypeToRGB();
    grab->ReadFrontBufferOff();
    grab->Update();
    vtkImageData* g = grab->GetOutput();
    int dim[3];
    g->GetDimensions(dim);
    const QImage lida(foto);
    ASSERT_EQ(lida.width(), dim[0]);
    ASSERT_EQ(lida.height(), dim[1]);
    long soma = 0;
    for (int y = 0; y < dim[1]; ++y)
        for (int x = 0; x < dim[0]; ++x) {
            const auto* p = static_cast<const unsigned char*>(g->GetScalarPointer(x, y, 0));
            soma += std::abs(qGray(lida.pixel(x, dim[1] - 1 - y)) - qGray(p[0], p[1], p[2]));
        }
    EXPECT_LT(static_cast<double>(soma) / (dim[0] * dim[1]), 6.0);

    // The pane's own save writes the next number, not over the window capture.
    QTest::mouseClick(axial->btnSalvar, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo(QDir(imagens).filePath(prefixo + QStringLiteral("_1x1_30x40_1_2.jpg"))).isFile());
}
