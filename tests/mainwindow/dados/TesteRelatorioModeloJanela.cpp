// The shipped report template reached from the window as a user reaches
// it: a fresh install, the example study, the template "Laudo" selected in
// the templates tree; the panel's PDF, JPG, BMP and print buttons write and
// print its pages in the case folder; the planning menu's GIF writes a JPG
// with its notice, "explorer" opens the case folder, a group's PPT says it
// is not offered; a word no action knows, and a report that cannot be
// read, are told. A PDF page is saved under the build folder's
// screenshots/reports/.
#include "../ui/ApoioPaineis.h"
#include "ArvoreModelos.h"
#include "ExemploCbct.h"
#include "app/AreaTrabalho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/DadosDistribuidos.h"
#include "app/NomePessoa.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CPanWidget.h"
#include "platform/CGuardaDicom.h"
#include "stores/RegistroCaso.h"
#include "support/AmbienteTeste.h"
#include "support/ImpressoraPdf.h"
#include "support/dicom/FabricaDicom.h"
#include "ui_QUZ3dView.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

using namespace ozra::teste;

namespace {

QString saidaFerramenta(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

/// Right-clicks `item` and picks the menu entry named `acao`.
void menuDoItem(ImpressoraPdf& roteiro, QTreeWidget* arvore, QTreeWidgetItem* item, const QString& acao) {
    clicarItem(arvore, item);
    bool achada = false;
    roteiro.responderMenu([&](QMenu* m) -> QAction* {
        for (QAction* a : m->actions())
            if (a->objectName() == acao) {
                achada = true;
                return a;
            }
        return nullptr;
    });
    const QPoint p = arvore->visualItemRect(item).center();
    QContextMenuEvent evento(QContextMenuEvent::Mouse, p, arvore->viewport()->mapToGlobal(p));
    QApplication::sendEvent(arvore->viewport(), &evento);
    QCoreApplication::processEvents();
    EXPECT_TRUE(achada) << acao.toStdString();
}

}  // namespace

TEST(RelatorioModeloJanela, TheShippedTemplateIsExportedAndPrintedFromTheTemplatesPanel) {
    CConfiguracaoGlobal* cfg = prepararPaineis();
    ozra::plataforma::CGuardaDicom::definirCaminhoSonda(caminhoSondaDicom());
    const QString impresso = pastaPessoal() + QStringLiteral("/impressora/laudo.pdf");
    QDir().mkpath(QFileInfo(impresso).absolutePath());
    ImpressoraPdf roteiro(impresso);
    roteiro.imprimirResposta = true;
    CInteracaoUsuario* antes = CInteracaoUsuario::instalar(&roteiro);
    QList<QUrl> abertos;
    instalarAbridorDesktop([&](const QUrl& u) {
        abertos << u;
        return true;
    });
    ozra::dados::definirPastaDistribuida(QStringLiteral(OZRA_BINARY_DIR "/source/app/dados"));
    const QString exemplo = gerarExemploCbct("1.5");
    ASSERT_FALSE(HasFailure());

    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    // The fresh install holds the template, its marker, its preview and the
    // page header it draws.
    for (const char* arquivo :
         {"Impressao/Laudo.rel", "Impressao/Laudo.rel.xml", "Impressao/Laudo.jpg", "Impressao/Base/Cabecalho.rel.xml"})
        EXPECT_TRUE(QFileInfo(cfg->pastaDados + QLatin1String(arquivo)).isFile()) << arquivo;
    j.podeExecutar(exemplo);
    CVolumeCTR* estudo = j.estudo();
    ASSERT_NE(estudo, nullptr);
    const QString caso = estudo->pastaCaso;
    ASSERT_FALSE(caso.isEmpty());
    const QString paciente = estudo->caso ? RegistroCaso::texto(estudo->caso->paciente).trimmed() : QString();

    j.ui->tabWidget->setCurrentWidget(j.ui->tabPan);
    QTreeWidget* arvore = j.ui->widPanWidget->arvoreTemplates();
    for (int k = 0; k < arvore->topLevelItemCount(); ++k) arvore->topLevelItem(k)->setExpanded(true);
    QTreeWidgetItem* laudo = itemComTexto(arvore, QStringLiteral("Laudo"));
    ASSERT_NE(laudo, nullptr);
    clicarItem(arvore, laudo);
    ASSERT_EQ(arvore->currentItem(), laudo);
    // A button of the panel's toolbar pressed; what it said.
    const auto botao = [&](const char* nome) -> QStringList {
        auto* b = j.ui->widPanWidget->findChild<QToolButton*>(QLatin1String(nome));
        if (!b || !b->isVisible()) {
            ADD_FAILURE() << nome << " not shown";
            return {};
        }
        roteiro.mostradas.clear();
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
        QStringList textos;
        for (const auto& m : roteiro.mostradas) textos << m.texto;
        return textos;
    };
    for (const char* nome : {"btnPDF", "btnJPG", "btnBMP", "btnRelImprimir"})
        EXPECT_EQ(botao(nome), QStringList()) << nome;
    const QString pdf = caso + QStringLiteral("/Documentos/Laudo_trab.pdf");
    const QString jpg = caso + QStringLiteral("/Imagens/Laudo_trab.jpg");
    const QString bmp = caso + QStringLiteral("/Imagens/Laudo_trab.bmp");
    for (const QString& a : {pdf, jpg, bmp}) EXPECT_TRUE(QFileInfo(a).isFile()) << a.toStdString();
    EXPECT_EQ(roteiro.impressoesPerguntadas, 1);
    EXPECT_TRUE(lerArquivo(impresso).startsWith("%PDF"));
    // The PDF: one A4 page with the template's texts and the patient's name.
    const QString info = saidaFerramenta(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))))
        << info.toStdString();
    const QString texto = saidaFerramenta(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // (pdftotext gives "fi" as its ligature: no test text holds it)
    for (const QString& t : {QStringLiteral("computadorizada de feixe"), QStringLiteral("Achados"),
                             QStringLiteral("Imagem 1"), QStringLiteral("Paciente: ") + nomePessoaDicom(paciente)})
        EXPECT_TRUE(texto.simplified().contains(t.simplified())) << t.toStdString() << "\n" << texto.toStdString();
    // The name as a person reads it: no DICOM carets on paper.
    EXPECT_FALSE(texto.contains(QLatin1Char('^'))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("=Nome")));
    const QString capturas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/reports");
    QDir().mkpath(capturas);
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), pdf, capturas + QStringLiteral("/modelo-laudo-pdf")});
    EXPECT_TRUE(QFileInfo(capturas + QStringLiteral("/modelo-laudo-pdf.png")).isFile());
    // The JPG is a white A4 page at 320 dpi.
    const QImage pagina(jpg);
    EXPECT_EQ(pagina.size(), QSize(2645, 3741));
    EXPECT_EQ(QColor(pagina.pixel(20, 20)), QColor(Qt::white));

    // The planning menu: GIF writes a JPG and says so, never a GIF.
    QFile::remove(jpg);
    roteiro.mostradas.clear();
    menuDoItem(roteiro, arvore, laudo, QStringLiteral("gif"));
    EXPECT_TRUE(QFileInfo(jpg).isFile());
    EXPECT_FALSE(QFileInfo::exists(caso + QStringLiteral("/Imagens/Laudo_trab.gif")));
    ASSERT_EQ(roteiro.mostradas.size(), 1);
    EXPECT_TRUE(roteiro.mostradas[0].texto.contains(QStringLiteral("foi gerado JPG")));
    // "explorer" hands the case folder to the desktop.
    menuDoItem(roteiro, arvore, laudo, QStringLiteral("explorer"));
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_EQ(abertos[0], QUrl::fromLocalFile(caso));
    // A group's PPT: its notice.
    roteiro.mostradas.clear();
    menuDoItem(roteiro, arvore, laudo->parent(), QStringLiteral("grupoPpt"));
    ASSERT_EQ(roteiro.mostradas.size(), 1);
    EXPECT_TRUE(roteiro.mostradas[0].texto.contains(QStringLiteral("A acao ppt foi encaminhada")))
        << roteiro.mostradas[0].texto.toStdString();
    // A word no action knows (the launcher takes words in lower case).
    clicarItem(arvore, laudo);
    roteiro.mostradas.clear();
    j.chamaOzraReport(QStringLiteral("Xyz"));
    ASSERT_EQ(roteiro.mostradas.size(), 1);
    EXPECT_EQ(roteiro.mostradas[0].texto, QStringLiteral("Acao de relatorio nao reconhecida: xyz"));
    // A report that cannot be read any more: the load warning, nothing written.
    ASSERT_TRUE(QFile::rename(cfg->pastaDados + QStringLiteral("Impressao/Laudo.rel.xml"),
                              cfg->pastaDados + QStringLiteral("Impressao/Laudo.guardado")));
    ASSERT_TRUE(QFile::rename(cfg->pastaDados + QStringLiteral("Impressao/Laudo.rel"),
                              cfg->pastaDados + QStringLiteral("Impressao/Laudo.marcador")));
    QFile::remove(pdf);
    EXPECT_EQ(botao("btnPDF"),
              QStringList{QStringLiteral("Nao foi possivel carregar o relatorio para executar a acao.")});
    EXPECT_FALSE(QFileInfo::exists(pdf));
    CInteracaoUsuario::instalar(antes);
    instalarAbridorDesktop({});
    ozra::dados::definirPastaDistribuida(QString());
    ozra::plataforma::CGuardaDicom::definirCaminhoSonda(QString());
}
