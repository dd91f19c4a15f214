// The shipped odontograms on the example study, as a fresh install meets
// them: a case report of the example opened in the findings view with the
// templates panel's Pivex button; each odontogram type chosen in the type
// box shows its picture, and a click on a drawn tooth selects that tooth's
// region. On the adult odontogram, tooth 36 clicked, a finding of the
// shipped catalogue marked on it with its tool reaches the findings text as
// tooth 36 and, through "Gerar Documento", the shipped starter model, in
// Portuguese and in English. Screenshots of each type go under the build
// folder's screenshots/odontogramas/.
#include "ArvoreModelos.h"
#include "ExemploCbct.h"
#include "app/CConfiguracaoGlobal.h"
#include "findings/OdontogramaTipos.h"
#include "findings/ui/DocumentoGeradoTeste.h"
#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "findings/ui/ReportPivexDescriptionsPanel.h"
#include "findings/ui/ReportPivexView.h"
#include "findings/ui/VistaAchadosTeste.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CPanWidget.h"
#include "reports/ui/ReportEditorWindow.h"
#include "stores/CCatalogoRegioesEditor.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"
#include "stores/LayoutImpressao.h"
#include "support/AmbienteTeste.h"
#include "ui_QUZ3dView.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace ozra::teste;

namespace {

using Canvas = ReportPivexAnnotationCanvas;

QString pastaTelas() {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/odontogramas");
    QDir().mkpath(pasta);
    return pasta;
}

/// The middle of a part's box, as the data folder's regions file of the
/// type gives it: where the picture draws that part of the tooth.
QPointF meioDaParte(const QString& tipo, const QString& parte) {
    const CCatalogoRegioesEditor catalogo(caminhoDados(QStringLiteral("odontograma/") + tipo));
    for (const CRegiao& dente : catalogo.lista)
        for (const CRegiao& p : dente.children)
            if (p.abreviado == parte) return QPointF((p.x + p.x2) / 2.0, (p.y + p.y2) / 2.0);
    ADD_FAILURE() << "no part " << parte.toStdString() << " in the " << tipo.toStdString() << " odontogram";
    return QPointF();
}

/// The example open in the shown window, a case report saved in its case
/// folder, and the findings view opened on it from the templates panel.
struct VistaDoExemplo {
    PrimeiroInicio& inicio;
    QUZ3dView j;
    QPointer<ReportEditorWindow> editor;
    ReportPivexView* vista = nullptr;
    CVolumeCTR* estudo = nullptr;

    VistaDoExemplo(PrimeiroInicio& i, const QString& exemplo) : inicio(i) {
        if (!mostrarJanela(j)) return;
        j.abrirG(exemplo);
        estudo = j.estudo();
        if (!estudo || !estudo->imagemAtual() || estudo->pastaCaso.isEmpty()) return;
        CPaginaImpressao p;
        p.Largura = 210;
        p.Altura = 297;
        QString erro;
        if (!salvarLayoutImpressao(&p, estudo->pastaCaso + QStringLiteral("/Laudo do exame.rel"), false, &erro)) return;
        j.carregarFases();
        j.ui->tabWidget->setCurrentWidget(j.ui->tabPan);
        QTreeWidget* arvore = j.ui->widPanWidget->arvoreTemplates();
        QTreeWidgetItem* laudo = itemComTexto(arvore, QStringLiteral("Laudo do exame"));
        if (!laudo) return;
        clicarItem(arvore, laudo);
        auto* pivex = j.ui->widPanWidget->findChild<QToolButton*>(QStringLiteral("btnPivex"));
        if (!pivex || !pivex->isVisible()) return;
        QTest::mouseClick(pivex, Qt::LeftButton);
        editor = ReportEditorWindow::currentEditor();
        if (editor) vista = qobject_cast<ReportPivexView*>(editor->pageStack()->currentWidget());
        if (editor) editor->resize(1600, 1000);
        QTest::qWait(100);
    }
    ~VistaDoExemplo() {
        fecharDocumento(inicio.roteiro);
        if (editor) editor->close();
        if (estudo) estudo->alterado = false;
    }
    Canvas* canvas() const { return vista ? vista->odontogramCanvas() : nullptr; }
    /// The odontogram type chosen in the type box as a user does.
    bool escolherTipo(const char* tipo) {
        return escolherNaCaixa(vista->odontogramTypeBox(), QLatin1String(tipo)) &&
               vista->attendanceContext().odontogramType == odontogramTypeCode(QLatin1String(tipo));
    }
    /// A click on the odontogram at picture point `p`, the tools dock on top.
    void clicar(const QPointF& p) {
        Canvas* c = canvas();
        QTest::mouseClick(c, Qt::LeftButton, {}, c->imageToWidget(p).toPoint());
        QCoreApplication::processEvents();
    }
    /// The tools panel's button of tool `codigo` (0: select) clicked.
    bool ferramenta(int codigo) {
        if (QDockWidget* d = vista->findChild<QDockWidget*>(QStringLiteral("pivexDockTools"))) d->raise();
        QTest::qWait(20);
        for (QAbstractButton* b : vista->findChildren<QAbstractButton*>())
            if (b->property("tool").isValid() && b->property("tool").toInt() == codigo && b->isVisible()) {
                QTest::mouseClick(b, Qt::LeftButton);
                return canvas()->tool() == codigo;
            }
        return false;
    }
    QString cabecalhoDente() const {
        auto* l = vista->findChild<QLabel*>(QStringLiteral("pivexToothHeader"));
        return l ? l->text() : QString();
    }
};

}  // namespace

TEST(OdontogramasExemplo, EachTypeShowsItsPictureAndAClickOnADrawnToothSelectsThatTooth) {
    PrimeiroInicio inicio;
    const QString exemplo = gerarExemploCbct("1.5", inicio.exemplo());
    ASSERT_FALSE(HasFailure());
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    VistaDoExemplo v(inicio, exemplo);
    ASSERT_TRUE(v.vista) << "the findings view did not open on the example";
    Canvas* c = v.canvas();
    ASSERT_TRUE(c);
    struct Caso {
        const char* tipo;
        const char* parte;  ///< the part clicked: biting face, crown or box
        std::vector<int> dentes;
    };
    const Caso casos[] = {
        {"adulto", "O", {18, 11, 21, 28, 38, 31, 44, 47}},
        {"infantil", "O", {55, 51, 61, 65, 75, 71, 81, 84}},
        {"tomografico", "C", {17, 13, 22, 26, 37, 33, 42, 46}},
        {"numerado", "N", {18, 55, 64, 27, 36, 73, 84, 41}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        ASSERT_TRUE(v.escolherTipo(caso.tipo));
        const QString tipo = QLatin1String(caso.tipo);
        EXPECT_EQ(QDir::cleanPath(c->imagePath()),
                  QDir::cleanPath(caminhoDados(QStringLiteral("odontograma/%1/imgMaior.png").arg(tipo))));
        ASSERT_FALSE(c->image().isNull());
        EXPECT_FALSE(c->regions().isEmpty());
        ASSERT_TRUE(v.ferramenta(0));
        // The picture shows: its white page covers much of the canvas.
        const QImage tela = c->grab().toImage();
        int claros = 0;
        for (int y = 0; y < tela.height(); y += 4)
            for (int x = 0; x < tela.width(); x += 4) claros += qGray(tela.pixel(x, y)) > 240;
        EXPECT_GT(claros, tela.width() * tela.height() / 16 / 4) << "the picture does not show";
        for (int fdi : caso.dentes) {
            SCOPED_TRACE(fdi);
            const int posicao = fdi % 10;
            const QString parte = QLatin1String(caso.parte) == QLatin1String("O") && posicao <= 3
                                      ? QStringLiteral("I")
                                      : QLatin1String(caso.parte);
            const QPointF p = meioDaParte(tipo, QStringLiteral("%1-%2").arg(fdi).arg(parte));
            ASSERT_TRUE(c->rect().contains(c->imageToWidget(p).toPoint())) << "tooth off the canvas";
            v.clicar(p);
            EXPECT_EQ(c->selectedRegionRef(), QString::number(fdi));
            EXPECT_TRUE(c->regionHighlight().contains(p));
            EXPECT_EQ(v.cabecalhoDente(), QStringLiteral("Dente %1").arg(fdi));
        }
        QTest::qWait(30);
        EXPECT_TRUE(v.editor->grab().save(pastaTelas() + QStringLiteral("/%1.png").arg(tipo)));
    }
}

TEST(OdontogramasExemplo, AFindingMarkedOnTooth36OfTheAdultOdontogramReachesTheStarterModel) {
    PrimeiroInicio inicio;
    const QString exemplo = gerarExemploCbct("1.5", inicio.exemplo());
    ASSERT_FALSE(HasFailure());
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    struct Lingua {
        const char* codigo;
        const char* modelo;
        const char* dente;
        const char* paciente;
    };
    const Lingua idiomas[] = {
        {"pt-BR", "Laudo de tomografia (CBCT)", "Dente 36", "Paciente: "},
        {"en-US", "CBCT report", "Tooth 36", "Patient: "},
    };
    for (const Lingua& idioma : idiomas) {
        SCOPED_TRACE(idioma.codigo);
        inicio.cfg->idioma = QLatin1String(idioma.codigo);
        VistaDoExemplo v(inicio, exemplo);
        ASSERT_TRUE(v.vista) << "the findings view did not open on the example";
        Canvas* c = v.canvas();
        ASSERT_TRUE(v.escolherTipo("adulto"));
        ASSERT_FALSE(c->image().isNull());

        // Tooth 36 clicked with the selection tool.
        const QPointF dente = meioDaParte(QStringLiteral("adulto"), QStringLiteral("36-O"));
        ASSERT_TRUE(v.ferramenta(0));
        v.clicar(dente);
        ASSERT_EQ(c->selectedRegionRef(), QStringLiteral("36"));
        EXPECT_EQ(v.cabecalhoDente(), QLatin1String(idioma.dente));

        // A finding of the shipped catalogue: its row clicked arms its
        // tool, and a click on the tooth marks it there.
        QTableWidget* tabela = v.vista->descriptionsPanel()->descriptionsTable();
        ASSERT_GT(tabela->rowCount(), 5) << "the adult odontogram has the shipped descriptions";
        int linha = -1;
        for (int r = 0; r < tabela->rowCount(); ++r)
            if (tabela->item(r, 1)->data(Qt::UserRole + 1).toString() == QLatin1String("CAOC")) linha = r;
        ASSERT_GE(linha, 0);
        const QString achado = tabela->item(linha, 1)->text();
        tabela->scrollToItem(tabela->item(linha, 1));
        QTest::mouseClick(tabela->viewport(), Qt::LeftButton, {},
                          tabela->visualItemRect(tabela->item(linha, 1)).center());
        ASSERT_NE(c->tool(), 0) << "the description armed no tool";
        const int antes = c->drawings().size();
        v.clicar(dente);
        ASSERT_EQ(c->drawings().size(), antes + 1);
        EXPECT_EQ(c->drawingRegionRef(c->drawings().last()), QStringLiteral("36"));
        EXPECT_EQ(v.vista->findingTeeth(QStringLiteral("CAOC")), QStringList{"36"});
        const QString html = v.vista->findingsHtml();
        EXPECT_TRUE(html.contains(achado)) << html.toStdString();
        EXPECT_TRUE(html.contains(QStringLiteral("36"))) << html.toStdString();
        EXPECT_TRUE(v.editor->grab().save(pastaTelas() + QStringLiteral("/adulto-36-%1.png").arg(idioma.codigo)));

        // "Gerar Documento", the starter model of the language taken.
        EscolhaModelo escolha(QLatin1String(idioma.modelo));
        escolha.instalar(inicio.roteiro);
        auto* gerar = v.vista->findChild<QPushButton*>(QStringLiteral("pivexGenerateDocumentButton"));
        ASSERT_TRUE(gerar && gerar->isVisible());
        QTest::mouseClick(gerar, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_TRUE(escolha.visto);
        const QString texto = textoDoDocumento();
        ASSERT_FALSE(texto.isEmpty()) << "the model did not open in the document editor";
        EXPECT_TRUE(texto.contains(QLatin1String(idioma.paciente) + v.vista->attendanceContext().patientName))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(achado)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("36"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("[ConteudoRelatorio]")));
        EXPECT_FALSE(texto.contains(QStringLiteral("[NomePaciente]")));
        if (QWidget* documento = htmleditor::currentGeneratedDocumentWindow()) {
            EXPECT_TRUE(documento->grab().save(pastaTelas() + QStringLiteral("/modelo-%1.png").arg(idioma.codigo)));
        }
    }
}
