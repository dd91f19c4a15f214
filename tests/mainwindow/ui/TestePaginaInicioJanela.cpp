// The start page reached from the window as a user does: shown when the
// program starts without a file, brought back by the home button (with
// "RecursosNovos" set to another value after the window's construction),
// a recent card opened by a double-click on the list, the cross-section
// pane's matrix chosen on the grid picker its combo opens, the patients tab
// listing the DICOM folder, and the tabs following the settings dialog.
#include "app/CConfiguracaoGlobal.h"
#include "app/Lados.h"
#include "app/ListasPontos.h"
#include "mainwindow/ui/AcoesDialogosShell.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/PaginaInicioJanela.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "platform/CGuardaDicom.h"
#include "stores/ArquivoCaso.h"
#include "stores/CBuildPST.h"
#include "stores/RegistroCaso.h"
#include "support/AbaBoasVindas.h"
#include "support/AmbienteTeste.h"
#include "support/LacoEventos.h"
#include "support/RoteiroInstalado.h"
#include "support/dicom/FabricaDicom.h"
#include "ui_QUZ3dView.h"
#include "volume/CVolumeCTR.h"
#include "workstation/ui/CDimensionGridPopup.h"
#include "workstation/ui/CfrmInicio.h"
#include "workstation/ui/CfrmPaciente.h"
#include "workstation/ui/CfrmWelcomeWorkstation.h"
#include "workstation/ui/CfrmWorkstationBase.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <vtkImageData.h>

#include <array>

using namespace ozra::teste;

namespace {

struct Inicio {
    RoteiroInstalado r;
    CConfiguracaoGlobal* c;
    QString raiz;
    Inicio() {
        aplicacao();
        c = configuracaoGlobal();
        c->carregarIni();
        c->idioma = QStringLiteral("pt-BR");
        raiz = QDir(pastaPessoal()).filePath(QStringLiteral("inicio-janela"));
        QDir(raiz).removeRecursively();
        c->caminhoDicom = raiz + QStringLiteral("/DICOM");
        QDir().mkpath(c->caminhoDicom);
        for (const char* k : {"Inicio/Recentes", "Inicio/Exemplos", "Inicio/Cursos", "Inicio/OzraCloud", "Inicio/Pacs"})
            c->gravarValor(QLatin1String(k), QString(), false);
    }
};

/// A user's double-click on the first card: the view emits its
/// double-click only on the item it was pressed on.
void duploCliqueNoPrimeiro(QListWidget* lista) {
    QTest::qWait(50);
    const QRect r = lista->visualItemRect(lista->item(0));
    ASSERT_FALSE(r.isEmpty());
    QTest::mousePress(lista->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseRelease(lista->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, r.center());
}

TEST(PaginaInicioJanela, StartedWithoutAFileTheWindowShowsTheStartPageAndHomeBringsItBack) {
    Inicio in;
    QUZ3dView j;
    // With any value but "S" the legacy page shows.
    in.c->gravarValor(QStringLiteral("RecursosNovos"), QStringLiteral("N"), false);
    const QString caso = in.raiz + QStringLiteral("/casos/Ana");
    RegistroCaso registro;
    registro.setNome(QStringLiteral("Ana Souza"));
    ListasPontos listas;
    ASSERT_TRUE(QDir().mkpath(caso));
    ASSERT_TRUE(salvarCaso(caso + QStringLiteral("/paciente.cef"), listas, registro));
    const QString imagem = in.raiz + QStringLiteral("/foto.png");
    QImage img(32, 24, QImage::Format_RGB32);
    img.fill(Qt::gray);
    ASSERT_TRUE(img.save(imagem));
    *j.dados()->recentes() = QStringList{imagem, caso};

    ASSERT_EQ(j.podeExecutar(QString()), 0);
    QPointer<CfrmInicio> pagina = paginaInicioAberta();
    ASSERT_TRUE(pagina);
    EXPECT_TRUE(pagina->isVisible());
    EXPECT_TRUE(pagina->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(pagina->parentWidget(), &j);
    auto* lista = pagina->findChild<QListWidget*>(QStringLiteral("lstRecentes"));
    ASSERT_EQ(lista->count(), 2);
    EXPECT_TRUE(lista->item(1)->text().startsWith(QStringLiteral("Ana Souza\r\n")));

    // Closed, the home button brings the same page back, its recents refilled.
    pagina->close();
    j.dados()->recentes()->removeLast();
    QTest::mouseClick(j.ui->btnHome, Qt::LeftButton);
    EXPECT_EQ(paginaInicioAberta(), pagina.data());
    EXPECT_TRUE(pagina->isVisible());
    EXPECT_EQ(lista->count(), 1);
    int paginas = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) paginas += w->objectName() == QLatin1String("frmInicio");
    EXPECT_EQ(paginas, 1);

    // Patients lists the DICOM folder.
    RegistroCaso outro;
    outro.setNome(QStringLiteral("Bruno"));
    ASSERT_TRUE(QDir().mkpath(in.c->caminhoDicom + QStringLiteral("/Clinica/Bruno")));
    ASSERT_TRUE(salvarCaso(in.c->caminhoDicom + QStringLiteral("/Clinica/Bruno/paciente.cef"), listas, outro));
    auto* abas = pagina->findChild<QTabWidget*>(QStringLiteral("tabInicio"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pagina));
    QTabBar* barra = abas->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center());
    ASSERT_EQ(abas->currentWidget()->objectName(), QStringLiteral("tabPaciente"));
    auto* cmb = pagina->findChild<QComboBox*>(QStringLiteral("cmbPasta"));
    cmb->setCurrentIndex(cmb->findText(QStringLiteral("Clinica")));
    auto* grade = pagina->findChild<QTableWidget*>(QStringLiteral("grdPacientes"));
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(grade->item(0, 1)->text(), QStringLiteral("Bruno"));

    // The settings dialog's save takes a hidden tab away.
    in.c->gravarValor(QStringLiteral("Inicio/Pacs"), QStringLiteral("N"), false);
    configuracaoSalvaNaJanela(&j);
    EXPECT_EQ(abas->count(), 5);
    in.c->gravarValor(QStringLiteral("Inicio/Pacs"), QString(), false);
    configuracaoSalvaNaJanela(&j);
    EXPECT_EQ(abas->count(), 6);

    // A recent card opens on a double-click: the page closes and the
    // window opens the picture as its study.
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(0).center());
    ASSERT_EQ(abas->currentWidget()->objectName(), QStringLiteral("tabRec"));
    duploCliqueNoPrimeiro(lista);
    EXPECT_FALSE(pagina->isVisible());
    EXPECT_NE(j.estudo(), nullptr);
}

TEST(PaginaInicioJanela, WithNewFeaturesOnTheWindowShowsTheWelcomePageAndHomeBringsTheSameOneBack) {
    Inicio in;
    QUZ3dView j;
    // The window stores "S" at its construction: the page users meet.
    ASSERT_EQ(in.c->valor(QStringLiteral("RecursosNovos")), QStringLiteral("S"));
    const QString imagem = in.raiz + QStringLiteral("/foto.png");
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(QColor(20, 160, 90));
    QDir().mkpath(in.raiz);
    ASSERT_TRUE(img.save(imagem));
    const QString outra = in.raiz + QStringLiteral("/outra.png");
    ASSERT_TRUE(img.save(outra));
    *j.dados()->recentes() = QStringList{imagem, outra};

    ASSERT_EQ(j.podeExecutar(QString()), 0);
    QPointer<CfrmWelcomeWorkstation> pagina = paginaBoasVindasAberta();
    ASSERT_TRUE(pagina);
    EXPECT_TRUE(pagina->isVisible());
    EXPECT_EQ(pagina->parentWidget(), &j);
    EXPECT_EQ(paginaInicioAberta(), nullptr);
    EXPECT_EQ(pagina->build, j.dados());
    auto* lista = pagina->findChild<QListWidget*>(QStringLiteral("lstRecentes"));
    ASSERT_EQ(lista->count(), 2);
    // Centred over the screen the maximised window fills.
    const QRect tela = pagina->screen()->availableGeometry();
    EXPECT_LE((pagina->geometry().center() - tela.center()).manhattanLength(), 4);

    // Closed, Home shows the same page, its cards refilled.
    pagina->close();
    j.dados()->recentes()->removeLast();
    QTest::mouseClick(j.ui->btnHome, Qt::LeftButton);
    EXPECT_EQ(paginaBoasVindasAberta(), pagina.data());
    EXPECT_TRUE(pagina->isVisible());
    EXPECT_EQ(lista->count(), 1);
    int paginas = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        paginas += w->objectName() == QLatin1String("frmWelcomeWorkstation");
    EXPECT_EQ(paginas, 1);

    // A card's double-click closes the page and opens the picture as the study.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pagina));
    duploCliqueNoPrimeiro(lista);
    EXPECT_FALSE(pagina->isVisible());
    EXPECT_NE(j.estudo(), nullptr);

    // In the study, the cross-section pane's matrix combo opens the grid
    // picker, and the cell of 6 rows by 11 columns selects that preset.
    CFormBuilder* cortes = j.builderDoLado(kLadoCortes);
    ASSERT_NE(cortes, nullptr);
    ASSERT_NE(cortes->cmbCortesRelacao, nullptr);
    {
        // No window manager here: the picker's raise and keyboard grab are refused.
        AvisoEsperado raise(QStringLiteral("does not support raise()"));
        AvisoEsperado teclado(QStringLiteral("does not support grabbing the keyboard"));
        QTest::mouseClick(cortes->cmbCortesRelacao, Qt::LeftButton);
        CDimensionGridPopup* grade = cortes->popupDimensoes;
        ASSERT_NE(grade, nullptr);
        ASSERT_TRUE(grade->isVisible());
        QTest::mouseClick(grade->celulas().at(5 * CDimensionGridPopup::kLado + 10), Qt::LeftButton);
    }
    EXPECT_EQ(cortes->popupDimensoes, nullptr);
    EXPECT_EQ(cortes->cmbCortesRelacao->currentIndex(), 10);
    EXPECT_EQ(cortes->cmbCortesRelacao->currentText(), "6x11");

    // Set to another value after the window's construction, Home shows the legacy page.
    in.c->gravarValor(QStringLiteral("RecursosNovos"), QStringLiteral("N"), false);
    QTest::mouseClick(j.ui->btnHome, Qt::LeftButton);
    ASSERT_NE(paginaInicioAberta(), nullptr);
    EXPECT_TRUE(paginaInicioAberta()->isVisible());
    EXPECT_FALSE(pagina->isVisible());
    paginaInicioAberta()->close();
}

// End to end: the welcome page the window shows, its Patients tab searching
// a folder of the DICOM folder, a double-click on the series' row, and the
// series open in the viewer.
TEST(PaginaInicioJanela, APatientFoundOnTheWelcomePagesPatientsTabOpensInTheViewer) {
    Inicio in;
    ozra::plataforma::CGuardaDicom::definirCaminhoSonda(caminhoSondaDicom());
    const QString serie = in.c->caminhoDicom + QStringLiteral("/Clinica/Serie Lima");
    QDir().mkpath(serie);
    for (int z = 0; z < 6; ++z)
        ASSERT_TRUE(FabricaDicom::tomografia("1.2.826.0.1.3680043.2.1125.134", z + 1, 16)
                        .campo(0x0010, 0x0010, "PN", "LIMA^RUI")
                        .campo(0x7FE0, 0x0010, "OW", voxelsTeste(16, z))
                        .gravar(serie + QStringLiteral("/corte%1.dcm").arg(z)));
    in.c->gravarValor(QStringLiteral("welcomePacientesPastaAtual"), QString(), false);
    QUZ3dView j;
    ASSERT_EQ(j.podeExecutar(QString()), 0);
    QPointer<CfrmWelcomeWorkstation> pagina = paginaBoasVindasAberta();
    ASSERT_TRUE(pagina);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pagina));
    auto* abas = pagina->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(1).center());
    ASSERT_EQ(abas->currentIndex(), 1);
    auto* combo = pagina->findChild<QComboBox*>(QStringLiteral("cmbPasta"));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(combo->findText(QStringLiteral("Clinica")));
    auto* grade = pagina->findChild<QTableWidget*>(QStringLiteral("grdPacientes"));
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(grade->item(0, 1)->text(), QStringLiteral("LIMA^RUI"));
    EXPECT_EQ(grade->item(0, 4)->text(), serie);
    QTest::qWait(50);
    const QPoint ponto = grade->visualRect(grade->model()->index(0, 1)).center();
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
    ASSERT_TRUE(QTest::qWaitFor([&] { return j.estudo() != nullptr; }, 20000));
    std::array<int, 3> d{};
    j.estudo()->imagemAtual()->GetDimensions(d.data());
    EXPECT_EQ(d, (std::array<int, 3>{16, 16, 6}));

    // The patient's data command opens the patient form filled from the
    // series' DICOM files (read by the guard's child); its save copies the
    // patient into the open case.
    for (CfrmPaciente* f : j.findChildren<CfrmPaciente*>()) delete f;
    j.ui->actionAtualizar_Dados_do_Paciente->trigger();
    const QList<CfrmPaciente*> forms = j.findChildren<CfrmPaciente*>();
    ASSERT_EQ(forms.size(), 1);
    QPointer<CfrmPaciente> f = forms.first();
    EXPECT_TRUE(f->isVisible());
    // The DICOM form of the name, given name first.
    EXPECT_EQ(f->txtNome->text(), QStringLiteral("RUI LIMA"));
    f->txtNome->setText(QStringLiteral("Rui Lima"));
    f->txtIndicacao->setText(QStringLiteral("Dra. Eva"));
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmAparelho")) w->close();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(RegistroCaso::texto(j.estudo()->caso->paciente), QStringLiteral("Rui Lima"));
    EXPECT_EQ(RegistroCaso::texto(j.estudo()->caso->indicacao), QStringLiteral("Dra. Eva"));
    EXPECT_TRUE(j.ui->lblClinica->text().contains(QStringLiteral("Rui Lima")))
        << j.ui->lblClinica->text().toStdString();
    ozra::plataforma::CGuardaDicom::definirCaminhoSonda(QString());
}

// The welcome page the window shows: the footer button of its patients,
// cloud and PACS tabs opens that tab's workstation page over the window and
// closes the welcome page; Home brings the welcome page back.
TEST(PaginaInicioJanela, TheWelcomePagesTabsOpenTheirWorkstationPagesOverTheWindow) {
    Inicio in;
    QUZ3dView j;
    ASSERT_EQ(j.podeExecutar(QString()), 0);
    QPointer<CfrmWelcomeWorkstation> boasVindas = paginaBoasVindasAberta();
    ASSERT_TRUE(boasVindas);
    for (const PaginaDaAba& c : kPaginasDasAbas) {
        SCOPED_TRACE(c.botao);
        if (!boasVindas->isVisible()) QTest::mouseClick(j.ui->btnHome, Qt::LeftButton);
        ASSERT_EQ(paginaBoasVindasAberta(), boasVindas.data());
        ASSERT_TRUE(clicarNaAbaBoasVindas(boasVindas, c.aba, c.botao));
        EXPECT_FALSE(boasVindas->isVisible());
        QPointer<CfrmWorkstationBase> pagina = j.findChild<CfrmWorkstationBase*>(QLatin1String(c.pagina));
        ASSERT_FALSE(pagina.isNull());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pagina));
        EXPECT_TRUE(pagina->isWindow());
        EXPECT_EQ(pagina->parentWidget(), &j);
        QPushButton* fechar = nullptr;
        for (QPushButton* b : pagina->findChildren<QPushButton*>(QStringLiteral("btnFechar")))
            if (b->isVisible()) fechar = b;
        ASSERT_NE(fechar, nullptr);
        QTest::mouseClick(fechar, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(pagina.isNull());
    }
}

TEST(PaginaInicioJanela, TheLanguageSwitchEndsThroughTheWindowsCloseSoAnUnsavedStudyIsAskedFirst) {
    Inicio in;
    in.c->caminhoIni = in.raiz + QStringLiteral("/ozra.ini");
    in.c->gravarValor(QStringLiteral("AutoSave"), QStringLiteral("N"), false);
    QUZ3dView j;
    j.show();
    in.c->gravarValor(QStringLiteral("RecursosNovos"), QStringLiteral("N"), false);
    const QString imagem = in.raiz + QStringLiteral("/foto.png");
    QImage img(32, 24, QImage::Format_RGB32);
    img.fill(Qt::gray);
    ASSERT_TRUE(img.save(imagem));
    j.abrirG(imagem);
    ASSERT_NE(j.estudo(), nullptr);
    j.estudo()->alterado = true;
    QTest::mouseClick(j.ui->btnHome, Qt::LeftButton);
    QPointer<CfrmInicio> pagina = paginaInicioAberta();
    ASSERT_TRUE(pagina);
    auto* botao = pagina->findChild<QPushButton*>(QStringLiteral("btnEnglish"));
    ASSERT_TRUE(botao);

    // English chosen, then the window's question; Cancel keeps it all open.
    const auto escolher = [&](int resposta) {
        in.r.roteiro.responderDialogo([](QDialog* d) {
            if (auto* b = d->findChild<QAbstractButton*>(QStringLiteral("pButtonEnglish"))) b->click();
            return 0;
        });
        in.r.roteiro.responder(CInteracaoUsuario::Ok);
        in.r.roteiro.responder(resposta);
        return codigoDoLaco([botao] { botao->click(); }, 1500);
    };
    const int antes = in.r.roteiro.mostradas.size();
    EXPECT_EQ(escolher(CInteracaoUsuario::Cancelar), 99);
    ASSERT_EQ(in.r.roteiro.mostradas.size(), antes + 2);
    // The reopen message, then the window's question (in the new language).
    EXPECT_TRUE(in.r.roteiro.mostradas.at(antes).texto.startsWith(QStringLiteral("Reopen ")));
    EXPECT_TRUE(in.r.roteiro.mostradas.last().texto.startsWith(QStringLiteral("Save project?")));
    EXPECT_TRUE(j.isVisible());
    EXPECT_EQ(in.c->idioma, QStringLiteral("en-us"));
    ASSERT_NE(j.estudo(), nullptr);
    EXPECT_TRUE(j.estudo()->alterado);

    // Leaving without saving ends the loop with 0.
    EXPECT_EQ(escolher(CInteracaoUsuario::Nao), 0);
    EXPECT_FALSE(j.isVisible());
    in.c->idioma = QStringLiteral("pt-BR");
}

}  // namespace
