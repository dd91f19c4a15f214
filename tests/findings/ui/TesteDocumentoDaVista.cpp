// "Gerar Documento" from the findings view and the dispatcher's
// "gerardocumento": the "Modelos de Documento" dialog with the models
// gallery (answered through the dialog seam, a card clicked and taken), and
// the chosen document opened in the document editor filled with the
// attendance's values and the findings text.
#include "CatalogoTeste.h"
#include "DocumentoGeradoTeste.h"
#include "VistaAchadosTeste.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "findings/ui/ReportPivexView.h"
#include "htmleditor/ui/DocxTemplateGalleryWidget.h"
#include "htmleditor/ui/GeneratedDocumentWindow.h"
#include "htmleditor/ui/HtmlEditorWidget.h"
#include "reports/ui/ReportEditorWindow.h"
#include "support/AmbienteTeste.h"
#include "voice/ArquivosLaudoFalado.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

using namespace ozra::teste;

TEST(DocumentoDaVista, GerarDocumentoInTheViewOffersTheModelsAndTheBlankDocumentGetsTheFindingsText) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    gravarCatalogoTeste({{1, "Carie", "CX", 0xFFE03030}, {2, "Fratura de Raiz", "FR", 0xFF20A0A0}});
    EditorComVista comVista;
    ReportPivexView* vista = abrirVista(comVista.e, QSize(1400, 900));
    ASSERT_TRUE(vista);
    vista->markFindingFromHost(QStringLiteral("CX"), QStringLiteral("D11"), QStringLiteral("11"));
    ASSERT_TRUE(vista->findingsHtml().contains(QStringLiteral("Carie"))) << vista->findingsHtml().toStdString();

    EscolhaModelo escolha(QStringLiteral("Blank document"));
    escolha.instalar(comVista.e.roteiro.roteiro);
    QPushButton* gerar = vista->findChild<QPushButton*>(QStringLiteral("pivexGenerateDocumentButton"));
    ASSERT_TRUE(gerar);
    QTest::mouseClick(gerar, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(escolha.visto);
    EXPECT_EQ(escolha.titulo, QStringLiteral("Document Models"));
    EXPECT_EQ(escolha.tamanho, QSize(1180, 720));
    ASSERT_TRUE(htmleditor::currentGeneratedDocumentWindow()) << "the blank document opens in the editor";
    EXPECT_TRUE(textoDoDocumento().contains(QStringLiteral("Carie"))) << textoDoDocumento().toStdString();
    // The patient's documents folder is made for its saves.
    EXPECT_TRUE(QFileInfo(QDir(comVista.e.paciente).filePath(QStringLiteral("docs"))).isDir());
    fecharDocumento(comVista.e.roteiro.roteiro);
}

TEST(DocumentoDaVista, GerarDocumentoOfTheSpokenReportFillsAModelWithThePatientAndTheDictation) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    gravarCatalogoTeste({{1, "Carie", "CX", 0xFFE03030}});
    EditorComVista comVista;
    // A model of the data folder, the case's spoken report and its patient
    // dictionary, whose name came from DICOM in its caret form.
    gravarArquivo(QDir::cleanPath(caminhoDados(QStringLiteral("docx-templates/Atestado.html"))),
                  "<p>Paciente: [NomePaciente]</p><p>Idade: [Idade] anos</p><p>[LaudoFalado]</p>");
    gravarArquivo(QDir(comVista.e.paciente).filePath(QStringLiteral("paci.xml")),
                  "<?xml version='1.0' standalone='yes'?>\r\n<dicionario>\r\n<registro>\r\n<chave>\r\nNome\r\n"
                  "</chave>\r\n<valor>\r\nQuelbrant^Ysolde\r\n</valor>\r\n</registro>\r\n</dicionario>\r\n");
    ASSERT_TRUE(salvarTextoSessaoVoz(caminhoSessaoVoz(comVista.e.paciente), QStringLiteral("a < b\nc")));
    EscolhaModelo escolha(QStringLiteral("Atestado"));
    escolha.instalar(comVista.e.roteiro.roteiro);
    ReportEditorRequest pedido = comVista.e.pedido();
    pedido.action = QStringLiteral("gerardocumento");
    ASSERT_TRUE(ReportEditorWindow::executarPedido(pedido));
    ASSERT_TRUE(escolha.visto);
    ASSERT_TRUE(htmleditor::currentGeneratedDocumentWindow());
    const QStringList linhas = textoDoDocumento().split(QLatin1Char('\n'));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Paciente: Ysolde Quelbrant"))) << linhas.join('|').toStdString();
    // No birth date anywhere: the age's phrase is left out whole.
    EXPECT_TRUE(linhas.filter(QStringLiteral("Idade")).isEmpty()) << linhas.join('|').toStdString();
    EXPECT_TRUE(linhas.filter(QStringLiteral("anos")).isEmpty()) << linhas.join('|').toStdString();
    // The dictation as typed, one line break kept, nothing taken as markup.
    const int i = linhas.indexOf(QStringLiteral("a < b"));
    ASSERT_GE(i, 0) << linhas.join('|').toStdString();
    EXPECT_EQ(linhas.value(i + 1), QStringLiteral("c"));
    fecharDocumento(comVista.e.roteiro.roteiro);
}
