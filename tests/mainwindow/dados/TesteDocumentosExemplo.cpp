// Documents generated on the example study as a clinician makes them, in
// Portuguese and in English: a case report saved in the example's case
// folder, opened straight in the findings view with the templates panel's
// Pivex button; a finding marked there; "Gerar Documento" opens the
// "Modelos de Documento" dialog, whose model fills the document editor
// with the patient's name, the attendance date, the study's DICOM values
// and the findings text. In the editor the image panel puts a capture of
// the case into the document, and its New button brings the dialog back,
// where a document of the case saved in Windows-1252 opens with its
// accents. Screenshots of the dialog and the filled editor go under the
// build folder's screenshots/documents/.
#include "ArvoreModelos.h"
#include "ExemploCbct.h"
#include "app/CConfiguracaoGlobal.h"
#include "findings/ui/DocumentoGeradoTeste.h"
#include "findings/ui/ReportPivexView.h"
#include "htmleditor/ui/GeneratedDocumentWindow.h"
#include "htmleditor/ui/HtmlEditorWidget.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CPanWidget.h"
#include "reports/ui/ReportEditorWindow.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"
#include "stores/LayoutImpressao.h"
#include "support/AmbienteTeste.h"
#include "ui_QUZ3dView.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace ozra::teste;

namespace {

/// A report of the case, as the editor's Save into the patient leaves it.
void gravarLaudoDoCaso(const QString& caminho) {
    CPaginaImpressao p;
    p.Largura = 210;
    p.Altura = 297;
    auto* d = new CDesenho();
    d->tipo = 7;
    d->texto = QStringLiteral("Laudo do exame");
    p.desenhos << d;
    QString erro;
    ASSERT_TRUE(salvarLayoutImpressao(&p, caminho, false, &erro)) << erro.toStdString();
}

/// The toolbar control of the document editor's action with the key.
QWidget* botaoDoEditor(QWidget* janela, const char* chave) {
    auto* acao = janela->findChild<QAction*>(QStringLiteral("action_") + QLatin1String(chave));
    for (auto* linha : janela->findChildren<QToolBar*>())
        if (QWidget* w = acao ? linha->widgetForAction(acao) : nullptr) return w;
    return nullptr;
}

htmleditor::HtmlEditorWidget* editorAberto() {
    QWidget* janela = htmleditor::currentGeneratedDocumentWindow();
    return janela ? janela->findChild<htmleditor::HtmlEditorWidget*>() : nullptr;
}

QString pastaTelas() {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/documents");
    QDir().mkpath(pasta);
    return pasta;
}

}  // namespace

TEST(DocumentosExemplo, AModelFilledOnTheExampleThenACaptureAndAnOlderDocumentFromTheEditor) {
    PrimeiroInicio inicio;
    const QString exemplo = gerarExemploCbct("1.5", inicio.exemplo());
    ASSERT_FALSE(HasFailure());
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    // A model of the data folder with the attendance's marks.
    const QString modelos = caminhoDados(QStringLiteral("docx-templates"));
    ASSERT_TRUE(QDir().mkpath(modelos));
    gravarArquivo(QDir(modelos).filePath(QStringLiteral("Laudo do exame.html")),
                  "<p>Paciente: [NomePaciente]</p><p>Atendimento: [DataAtend]</p>"
                  "<p>Aparelho: [DicomFabricante] [DicomModelo], corte [DicomEspessuraCorte]</p>"
                  "<p>[ConteudoRelatorio]</p>");
    for (const char* idioma : {"pt-BR", "en-US"}) {
        SCOPED_TRACE(idioma);
        const bool pt = QLatin1String(idioma) == QLatin1String("pt-BR");
        inicio.cfg->idioma = QLatin1String(idioma);
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        j.abrirG(exemplo);
        CVolumeCTR* estudo = j.estudo();
        ASSERT_TRUE(estudo && estudo->imagemAtual());
        const QString caso = estudo->pastaCaso;
        ASSERT_FALSE(caso.isEmpty());
        // The case's capture and an older document of the case, written by
        // an earlier version in Windows-1252.
        ASSERT_TRUE(QDir().mkpath(caso + QStringLiteral("/Imagens")));
        QImage captura(320, 240, QImage::Format_RGB32);
        captura.fill(QColor(40, 120, 200));
        ASSERT_TRUE(captura.save(caso + QStringLiteral("/Imagens/Captura axial.jpg")));
        ASSERT_TRUE(QDir().mkpath(caso + QStringLiteral("/docs")));
        gravarArquivo(caso + QStringLiteral("/docs/Documento antigo.html"),
                      "<p>\x93Observa\xe7\xe3o\x94: les\xe3o periapical no dente 36</p>");
        gravarLaudoDoCaso(caso + QStringLiteral("/Laudo do exame.rel"));
        j.carregarFases();

        // The case report in the templates tree, its Pivex button: the
        // editor opens in the findings view.
        j.ui->tabWidget->setCurrentWidget(j.ui->tabPan);
        QTreeWidget* arvore = j.ui->widPanWidget->arvoreTemplates();
        QTreeWidgetItem* laudo = itemComTexto(arvore, QStringLiteral("Laudo do exame"));
        ASSERT_TRUE(laudo);
        clicarItem(arvore, laudo);
        auto* pivex = j.ui->widPanWidget->findChild<QToolButton*>(QStringLiteral("btnPivex"));
        ASSERT_TRUE(pivex && pivex->isVisible());
        QTest::mouseClick(pivex, Qt::LeftButton);
        QPointer<ReportEditorWindow> w = ReportEditorWindow::currentEditor();
        ASSERT_TRUE(w);
        auto* vista = qobject_cast<ReportPivexView*>(w->pageStack()->currentWidget());
        ASSERT_TRUE(vista);
        const ReportAttendanceContext& contexto = vista->attendanceContext();
        EXPECT_TRUE(contexto.patientName.contains(QStringLiteral("Exemplo"))) << contexto.patientName.toStdString();
        ASSERT_TRUE(
            QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$")).match(contexto.attendanceDate).hasMatch())
            << contexto.attendanceDate.toStdString();
        // A finding of the shipped catalogue, as the viewer hands it on.
        ReportEditorWindow::forwardFindingMarked(QStringLiteral("CAPX"), QStringLiteral("36"),
                                                 QStringLiteral("Primeiro molar inferior esquerdo (36)"));
        // The catalogue of the interface's language names it.
        const QString carie = pt ? QString::fromUtf8("Cárie proximal") : QStringLiteral("Proximal caries");
        ASSERT_TRUE(vista->findingsHtml().contains(carie)) << vista->findingsHtml().toStdString();

        // "Gerar Documento": the dialog, the model taken.
        EscolhaModelo escolha(QStringLiteral("Laudo do exame"));
        escolha.aoMostrar = [idioma](QDialog* d) {
            EXPECT_TRUE(d->grab().save(pastaTelas() + QStringLiteral("/modelos-documento-%1.png").arg(idioma)));
        };
        escolha.instalar(inicio.roteiro);
        auto* gerar = vista->findChild<QPushButton*>(QStringLiteral("pivexGenerateDocumentButton"));
        ASSERT_TRUE(gerar && gerar->isVisible());
        QTest::mouseClick(gerar, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_TRUE(escolha.visto);
        EXPECT_EQ(escolha.titulo, pt ? QStringLiteral("Modelos de Documento") : QStringLiteral("Document Models"));
        EXPECT_EQ(escolha.tamanho, QSize(1180, 720));
        ASSERT_TRUE(editorAberto()) << "the model opens in the document editor";
        const QStringList linhas = textoDoDocumento().split(QLatin1Char('\n'));
        EXPECT_TRUE(linhas.contains(QStringLiteral("Paciente: ") + contexto.patientName))
            << linhas.join('|').toStdString();
        EXPECT_TRUE(linhas.contains(QStringLiteral("Atendimento: ") + contexto.attendanceDate))
            << linhas.join('|').toStdString();
        // The example's scanner as its DICOM files name it.
        EXPECT_TRUE(linhas.contains(QStringLiteral("Aparelho: Ozra Fantasma CBCT, corte 1.5")))
            << linhas.join('|').toStdString();
        EXPECT_TRUE(textoDoDocumento().contains(carie)) << textoDoDocumento().toStdString();
        QWidget* documento = htmleditor::currentGeneratedDocumentWindow();
        QTest::qWait(50);
        EXPECT_TRUE(documento->grab().save(pastaTelas() + QStringLiteral("/documento-preenchido-%1.png").arg(idioma)));

        // The image panel: the case's capture, double-clicked, goes into
        // the document.
        QWidget* imagens = botaoDoEditor(documento, "image_panel");
        ASSERT_TRUE(imagens);
        QTest::mouseClick(imagens, Qt::LeftButton);
        auto* painel = documento->findChild<QDialog*>(QStringLiteral("generatedDocumentImagePanel"));
        ASSERT_TRUE(painel && painel->isVisible());
        auto* lista = painel->findChild<QListWidget*>(QStringLiteral("assetsList"));
        ASSERT_TRUE(lista);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !lista->findItems(QStringLiteral("Captura axial.jpg"), Qt::MatchExactly).isEmpty(); }, 3000));
        QListWidgetItem* item = lista->findItems(QStringLiteral("Captura axial.jpg"), Qt::MatchExactly).first();
        const QPoint centro = lista->visualItemRect(item).center();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, centro);
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, centro);
        QCoreApplication::processEvents();
        EXPECT_TRUE(editorAberto()->documentHtml().contains(QStringLiteral("Captura axial.jpg")))
            << editorAberto()->documentHtml().toStdString();

        // The editor's New: the dialog again, where the older document
        // opens with its accents and quotes.
        EscolhaModelo outra(QStringLiteral("Documento antigo"));
        outra.instalar(inicio.roteiro);
        inicio.roteiro.responder(CInteracaoUsuario::Nao);  // the filled document is not kept
        QWidget* novo = botaoDoEditor(documento, "new");
        ASSERT_TRUE(novo);
        QTest::mouseClick(novo, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_TRUE(outra.visto) << "the gallery-again callback reopened the dialog";
        ASSERT_TRUE(editorAberto());
        EXPECT_TRUE(
            textoDoDocumento().contains(QString::fromUtf8("\u201cObservação\u201d: lesão periapical no dente 36")))
            << textoDoDocumento().toStdString();
        fecharDocumento(inicio.roteiro);
        if (w) w->close();
        estudo->alterado = false;
    }
}
