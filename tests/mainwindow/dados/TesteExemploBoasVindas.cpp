// A fresh install started without a file, as a user meets it: the window
// shows the welcome page, whose Examples tab holds the example study's case
// card (made once from the series the set-up writes, with its preview), and
// a double-click on the card opens the example in the views.
#include "ExemploCbct.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/DadosDistribuidos.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/PaginaInicioJanela.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "platform/CGuardaDicom.h"
#include "stores/ArquivoCaso.h"
#include "stores/RegistroCaso.h"
#include "support/AmbienteTeste.h"
#include "support/PreparoPaineis.h"
#include "support/dicom/FabricaDicom.h"
#include "ui_QUZ3dView.h"
#include "volume/CVolumeCTR.h"
#include "workstation/ui/CfrmWelcomeWorkstation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <QVTKOpenGLNativeWidget.h>
#include <vtkImageData.h>

using namespace ozra::teste;

namespace {

TEST(ExemploBoasVindas, AFreshStartShowsTheWelcomePageWhoseExampleCardOpensTheExampleInTheViews) {
    PrimeiroInicio inicio;
    CConfiguracaoGlobal* cfg = inicio.cfg;
    const QString exemplo = inicio.exemplo();
    QDir(exemplo).removeRecursively();
    QDir(exemplo + QStringLiteral("_imagens")).removeRecursively();
    gerarExemploCbct("1.5", exemplo);
    ASSERT_FALSE(HasFailure());
    {
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        ASSERT_EQ(cfg->valor(QStringLiteral("RecursosNovos")), QStringLiteral("S"));
        j.podeExecutar(QString());
        // The case folder is made on a worker once the page shows.
        ASSERT_TRUE(QTest::qWaitFor([&j] { return !casoExemploEmPreparo(&j); }, 60000));
        // The case folder, made from the series: the case file with the
        // phantom's name, the volume and the start thumbnail.
        const QString caso = exemplo + QStringLiteral("_imagens");
        RegistroCaso registro;
        ASSERT_TRUE(QFileInfo(caso + QStringLiteral("/paciente.cef")).isFile());
        carregarCaso(caso + QStringLiteral("/paciente.cef"), registro.limpar());
        EXPECT_EQ(RegistroCaso::texto(registro.paciente), QStringLiteral("Exemplo^Fantasma"));
        EXPECT_TRUE(QFileInfo(caso + QStringLiteral("/Volume.dquz")).size() > 0);
        const QImage miniatura(caso + QStringLiteral("/inicio.png"));
        ASSERT_EQ(miniatura.size(), QSize(200, 200));
        EXPECT_FALSE(QFileInfo::exists(caso + QStringLiteral(".parcial")));

        QPointer<CfrmWelcomeWorkstation> pagina = paginaBoasVindasAberta();
        ASSERT_TRUE(pagina);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pagina));
        auto* abas = pagina->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        QTabBar* barra = abas->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(2).center());
        ASSERT_EQ(abas->currentIndex(), 2);
        QListWidget* lista = pagina->listaExemplos();
        ASSERT_EQ(lista->count(), 1);
        EXPECT_EQ(lista->item(0)->toolTip(), caso);
        // The card shows the thumbnail: its preview is not the plain
        // stand-in of a picture that could not be read.
        auto* previa = lista->itemWidget(lista->item(0))->findChild<QLabel*>(QStringLiteral("recentPreview"));
        ASSERT_TRUE(previa && previa->pixmap());
        const QImage img = previa->pixmap()->toImage();
        int claros = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) claros += qGray(img.pixel(x, y)) > 120;
        EXPECT_GT(claros, 500) << "the card shows no bone of the thumbnail";

        QTest::qWait(50);
        const QRect r = lista->visualItemRect(lista->item(0));
        QTest::mousePress(lista->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseRelease(lista->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_FALSE(pagina->isVisible());
        ASSERT_NE(j.estudo(), nullptr);
        EXPECT_EQ(fatiasAbertas(j), 60);
        // The views show it: the axial pane is not blank.
        for (CFormBuilder* b : j.formBuilders()) b->renderJan();
        const QImage axial = j.builderDoLado(3)->janelaVTK()->grabFramebuffer();
        EXPECT_GT(ozra::teste::claros(axial, 90), 200);
        // A second start makes nothing again.
        const QDateTime feito = QFileInfo(caso + QStringLiteral("/paciente.cef")).lastModified();
        QTest::qWait(20);
        j.podeExecutar(QString());
        EXPECT_EQ(QFileInfo(caso + QStringLiteral("/paciente.cef")).lastModified(), feito);
        if (CfrmWelcomeWorkstation* p = paginaBoasVindasAberta()) p->close();
    }
}

// A first start given the example's series (its folder, or one of its
// files, as a file manager hands it) opens the example's case, made from
// the series before the open reads it: opened before its case was made, the
// series opened bare, unconverted, and its planning tab had no report.
TEST(ExemploBoasVindas, AFirstStartGivenTheExampleSeriesOpensTheCaseMadeFromIt) {
    for (const bool umArquivo : {false, true}) {
        SCOPED_TRACE(umArquivo ? "one file of the series" : "the series folder");
        PrimeiroInicio inicio;
        const QString exemplo = inicio.exemplo();
        QDir(exemplo).removeRecursively();
        const QString caso = exemplo + QStringLiteral("_imagens");
        QDir(caso).removeRecursively();
        gerarExemploCbct("1.5", exemplo);
        ASSERT_FALSE(HasFailure());
        const QStringList fatias = QDir(exemplo).entryList({QStringLiteral("*.dcm")}, QDir::Files, QDir::Name);
        ASSERT_FALSE(fatias.isEmpty());
        QUZ3dView j;
        ASSERT_EQ(j.podeExecutar(umArquivo ? QDir(exemplo).filePath(fatias.first()) : exemplo), 0);
        ASSERT_NE(j.estudo(), nullptr);
        EXPECT_EQ(fatiasAbertas(j), 60);
        EXPECT_FALSE(j.estudo()->naoConvertido) << "the series was opened bare";
        EXPECT_TRUE(QFileInfo(caso + QStringLiteral("/paciente.cef")).isFile());
        EXPECT_EQ(QDir::cleanPath(j.estudo()->pastaCaso), QDir::cleanPath(caso));
        EXPECT_FALSE(casoExemploEmPreparo(&j));
        // The planning tab, chosen on its tab, shows the case's report form.
        QTabWidget* abas = j.ui->tabWidget;
        if (abas->currentWidget() == j.ui->tabPlanejamento)
            abas->tabBar()->setCurrentIndex(abas->indexOf(j.ui->tabPan));
        abas->tabBar()->setCurrentIndex(abas->indexOf(j.ui->tabPlanejamento));
        EXPECT_NE(j.laudoDinamico(), nullptr);
        j.estudo()->alterado = false;
    }
}

/// Bright pixels of a card's preview: the thumbnail's bone, not the plain
/// stand-in of a picture that could not be read.
int clarosDaPrevia(QListWidget* lista, int linha) {
    QWidget* cartao = lista->itemWidget(lista->item(linha));
    auto* previa = cartao ? cartao->findChild<QLabel*>(QStringLiteral("recentPreview")) : nullptr;
    if (!previa || !previa->pixmap()) return -1;
    const QImage img = previa->pixmap()->toImage();
    int claros = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) claros += qGray(img.pixel(x, y)) > 120;
    return claros;
}

// "Abrir Pasta DICOM" on the welcome page, given the example's folder, opens
// it; the program started again without a file shows the example first
// among the recent cards, with its preview, and a double-click opens it.
TEST(ExemploBoasVindas, OpenDicomFolderOpensTheExampleAndTheNextStartShowsItAsTheFirstRecentCard) {
    PrimeiroInicio inicio;
    CConfiguracaoGlobal* cfg = inicio.cfg;
    CInteracaoUsuarioRoteiro& roteiro = inicio.roteiro;
    const QString exemplo = gerarExemploCbct("1.5", inicio.exemplo());
    ASSERT_FALSE(HasFailure());
    const QString caso = exemplo + QStringLiteral("_imagens");
    const QString pastaScreens = QStringLiteral(OZRA_BINARY_DIR "/screenshots/inicio");
    QDir().mkpath(pastaScreens);
    {
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        j.podeExecutar(QString());
        QPointer<CfrmWelcomeWorkstation> pagina = paginaBoasVindasAberta();
        ASSERT_TRUE(pagina);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pagina));
        auto* recentes = pagina->findChild<QListWidget*>(QStringLiteral("lstRecentes"));
        ASSERT_TRUE(recentes);
        EXPECT_EQ(recentes->count(), 0) << "a fresh install has no recent case";
        auto* abrirDicom = pagina->findChild<QPushButton*>(QStringLiteral("btnAbrirDicom"));
        ASSERT_TRUE(abrirDicom);
        // The open dialog is given one file of the series, as a user picks it.
        const QStringList fatias = QDir(exemplo).entryList({QStringLiteral("*.dcm")}, QDir::Files, QDir::Name);
        ASSERT_FALSE(fatias.isEmpty());
        roteiro.responderArquivo(QDir(exemplo).filePath(fatias.first()));
        QTest::mouseClick(abrirDicom, Qt::LeftButton);
        ASSERT_NE(j.estudo(), nullptr);
        EXPECT_EQ(fatiasAbertas(j), 60);
        EXPECT_TRUE(pagina.isNull() || !pagina->isVisible());
        j.estudo()->alterado = false;
    }
    for (const char* idioma : {"pt-BR", "en-US"}) {
        SCOPED_TRACE(idioma);
        cfg->idioma = QLatin1String(idioma);
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        j.podeExecutar(QString());
        QPointer<CfrmWelcomeWorkstation> pagina = paginaBoasVindasAberta();
        ASSERT_TRUE(pagina);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pagina));
        auto* abas = pagina->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        ASSERT_EQ(abas->currentIndex(), 0) << "the page opens on the recent cases";
        auto* recentes = pagina->findChild<QListWidget*>(QStringLiteral("lstRecentes"));
        ASSERT_TRUE(recentes);
        ASSERT_GE(recentes->count(), 1);
        EXPECT_TRUE(recentes->item(0)->toolTip().startsWith(caso)) << recentes->item(0)->toolTip().toStdString();
        EXPECT_GT(clarosDaPrevia(recentes, 0), 500) << "the card shows the case's start thumbnail";
        EXPECT_TRUE(pagina->grab().save(pastaScreens + QStringLiteral("/recente-exemplo-") +
                                        QLatin1String(idioma).left(2) + QStringLiteral(".png")));
        if (idioma[0] == 'e') {
            QTest::qWait(50);
            const QRect r = recentes->visualItemRect(recentes->item(0));
            QTest::mousePress(recentes->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseRelease(recentes->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(recentes->viewport(), Qt::LeftButton, {}, r.center());
            ASSERT_NE(j.estudo(), nullptr);
            EXPECT_EQ(fatiasAbertas(j), 60);
            j.estudo()->alterado = false;
        } else if (pagina) {
            pagina->close();
        }
    }
    cfg->idioma = QStringLiteral("pt-BR");
}

}  // namespace
