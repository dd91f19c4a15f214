// The shipped report template "Laudo" worked on for two patients one after
// the other in one program, as a fresh install meets it: patient A's study
// opened, the template chosen in the templates panel and opened with its
// Edit button, "Open in Pivex" on the ribbon, a finding of the shipped
// catalogue drawn with the arrow on the report's page, "Voltar" and "Save
// to patient"; then patient B's study, the same template straight into the
// findings view with the panel's Pivex button, a finding of its own drawn
// and saved. B's view shows nothing of A, and the data folder's template
// files stay byte for byte as shipped, with nothing written beside them.
// Each case opened again in a fresh window shows its own findings only:
// A's on its numbered copy (the template shows A none any more), B's on
// the template, kept in B's case until B has a copy.
#include "ArvoreModelos.h"
#include "ExemploCbct.h"
#include "app/CConfiguracaoGlobal.h"
#include "findings/ui/ReportPivexDescriptionsPanel.h"
#include "findings/ui/ReportPivexView.h"
#include "findings/ui/VistaAchadosTeste.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CPanWidget.h"
#include "reports/ui/ReportCanvas.h"
#include "reports/ui/ReportEditorWindow.h"
#include "reports/ui/ReportRibbonWidget.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"
#include "support/AmbienteTeste.h"
#include "ui_QUZ3dView.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QDockWidget>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace ozra::teste;

namespace {

/// A list as one readable text, for the checks' messages.
std::string lista(const QStringList& l) {
    return l.join(QStringLiteral(", ")).toStdString();
}

/// Every file below `pasta` by its relative path, with its bytes.
QMap<QString, QByteArray> arquivosDe(const QString& pasta) {
    QMap<QString, QByteArray> r;
    const QDir raiz(pasta);
    for (QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString caminho = it.next();
        r.insert(raiz.relativeFilePath(caminho), lerArquivo(caminho));
    }
    return r;
}

/// The files of `pasta` that are not byte for byte those of `enviados`
/// (changed, missing or added), by relative path.
QStringList diferentes(const QString& pasta, const QMap<QString, QByteArray>& enviados) {
    const QMap<QString, QByteArray> agora = arquivosDe(pasta);
    QStringList r;
    for (auto it = enviados.constBegin(); it != enviados.constEnd(); ++it)
        if (agora.value(it.key()) != it.value()) r << it.key();
    for (const QString& nome : agora.keys())
        if (!enviados.contains(nome)) r << nome;
    return r;
}

/// The drawing sheets (".pt") below `pasta` that hold the finding
/// `referencia`, by relative path.
QStringList folhasCom(const QString& pasta, const QByteArray& referencia) {
    QStringList r;
    const QMap<QString, QByteArray> todos = arquivosDe(pasta);
    for (auto it = todos.constBegin(); it != todos.constEnd(); ++it)
        if (it.key().endsWith(QLatin1String(".pt")) && it.value().contains(referencia)) r << it.key();
    return r;
}

/// The first lines of the findings drawings on the view's page.
QStringList achadosNaPagina(const ReportPivexView* vista) {
    QStringList r;
    const CPaginaImpressao* copia = vista ? vista->workingReport() : nullptr;
    for (const CDesenho* d : copia ? copia->desenhos : QList<CDesenho*>())
        if (d && d->grupoVisivel == QLatin1String("auto")) r << d->tag.section(QLatin1Char('\n'), 0, 0).trimmed();
    return r;
}

QStringList marcadas(const ReportPivexView* vista) {
    QStringList r;
    QTableWidget* t = vista ? vista->markedTable() : nullptr;
    for (int i = 0; t && i < t->rowCount(); ++i) r << (t->item(i, 2) ? t->item(i, 2)->text() : QString());
    return r;
}

/// `j` shown with the study of `pasta` open.
bool mostrarEAbrir(QUZ3dView& j, const QString& pasta) {
    if (!mostrarJanela(j)) return false;
    j.abrirG(pasta);
    return j.estudo() && j.estudo()->imagemAtual();
}

/// The report `texto` of the templates panel chosen and its toolbar's
/// `botao` ("btnEditar" or "btnPivex") clicked; the editor it opened,
/// shown and laid out.
ReportEditorWindow* abrirDoPainel(QUZ3dView& j, const QString& texto, const char* botao) {
    j.ui->tabWidget->setCurrentWidget(j.ui->tabPan);
    QTreeWidget* arvore = j.ui->widPanWidget->arvoreTemplates();
    for (int k = 0; k < arvore->topLevelItemCount(); ++k) arvore->topLevelItem(k)->setExpanded(true);
    QTreeWidgetItem* item = itemComTexto(arvore, texto);
    if (!item) {
        ADD_FAILURE() << "no " << texto.toStdString() << " in the templates panel";
        return nullptr;
    }
    clicarItem(arvore, item);
    auto* b = j.ui->widPanWidget->findChild<QToolButton*>(QLatin1String(botao));
    if (!b || !b->isVisible()) {
        ADD_FAILURE() << botao << " not shown";
        return nullptr;
    }
    QTest::mouseClick(b, Qt::LeftButton);
    ReportEditorWindow* w = ReportEditorWindow::currentEditor();
    if (!w || !w->report()) return nullptr;
    w->resize(1500, 1000);
    if (!QTest::qWaitForWindowExposed(w)) return nullptr;
    QTest::qWait(100);
    return w;
}

ReportPivexView* vistaDe(ReportEditorWindow* w) {
    return w ? qobject_cast<ReportPivexView*>(w->pageStack()->currentWidget()) : nullptr;
}

/// The description `referencia` clicked in the view's descriptions, then
/// the arrow of its tools, then a drag on the report's page shown: the
/// drawing it made, or null.
const CDesenho* desenharAchado(ReportPivexView* vista, const char* referencia, const QPointF& de, const QPointF& ate) {
    vista->findChild<QDockWidget*>(QStringLiteral("pivexDockTools"))->raise();
    QTest::qWait(20);
    QTableWidget* tabela = vista->descriptionsPanel()->descriptionsTable();
    int linha = -1;
    for (int r = 0; r < tabela->rowCount(); ++r)
        if (tabela->item(r, 2) && tabela->item(r, 2)->text() == QLatin1String(referencia)) linha = r;
    if (linha < 0) {
        ADD_FAILURE() << referencia << " is not among the view's descriptions";
        return nullptr;
    }
    tabela->scrollToItem(tabela->item(linha, 1));
    QTest::mouseClick(tabela->viewport(), Qt::LeftButton, {}, tabela->visualItemRect(tabela->item(linha, 1)).center());
    for (QToolButton* b : vista->findChildren<QToolButton*>(QStringLiteral("pivexAnnotationToolButton")))
        if (b->property("tool").toInt() == 4) QTest::mouseClick(b, Qt::LeftButton);
    ReportCanvas* doc = vista->documentCanvas();
    const int antes = vista->workingReport()->desenhos.size();
    arrastarWidget(doc, doc->toWidgetPoint(de), doc->toWidgetPoint(ate));
    const QList<CDesenho*>& desenhos = vista->workingReport()->desenhos;
    return desenhos.size() == antes + 1 ? desenhos.last() : nullptr;
}

void clicarNaVista(ReportPivexView* vista, const char* nome) {
    auto* b = vista->findChild<QPushButton*>(QLatin1String(nome));
    ASSERT_TRUE(b && b->isVisible()) << nome;
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
}

/// The editor closed and gone.
void fechar(QPointer<ReportEditorWindow>& w) {
    if (!w) return;
    EXPECT_TRUE(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

/// The findings drawings on the page of the view opened from the panel's
/// `texto` with its Pivex button, for the study of `pasta` in a fresh
/// window.
QStringList achadosNumaJanelaNova(const QString& pasta, const QString& texto) {
    QUZ3dView j;
    if (!mostrarEAbrir(j, pasta)) {
        ADD_FAILURE() << "the study did not open again: " << pasta.toStdString();
        return {};
    }
    QPointer<ReportEditorWindow> w = abrirDoPainel(j, texto, "btnPivex");
    ReportPivexView* vista = vistaDe(w);
    if (!vista) {
        ADD_FAILURE() << "no findings view for " << texto.toStdString();
        return {};
    }
    const QStringList achados = achadosNaPagina(vista);
    fechar(w);
    j.estudo()->alterado = false;
    return achados;
}

}  // namespace

TEST(AchadosModeloExemplo, AFindingMarkedOnTheShippedTemplateStaysWithItsPatientAndTheTemplateAsShipped) {
    PrimeiroInicio inicio;
    const QString pacienteA = gerarExemploCbct("1.5", pastaPessoal() + QStringLiteral("/PacienteA"));
    const QString pacienteB = gerarExemploCbct("1.5", pastaPessoal() + QStringLiteral("/PacienteB"));
    ASSERT_FALSE(HasFailure());
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    const QString modelos = inicio.cfg->pastaDados + QStringLiteral("Impressao");
    const QMap<QString, QByteArray> enviados =
        arquivosDe(QStringLiteral(OZRA_BINARY_DIR "/source/app/dados/Impressao"));
    ASSERT_TRUE(enviados.contains(QStringLiteral("Laudo.rel.xml")));
    QString casoA, casoB;
    {
        QUZ3dView j;
        ASSERT_TRUE(mostrarEAbrir(j, pacienteA));
        casoA = j.estudo()->pastaCaso;
        ASSERT_EQ(lista(diferentes(modelos, enviados)), "") << "the fresh install holds the shipped templates";

        // Patient A: the template with Edit, the findings view from the
        // ribbon, caries drawn on the page, back, and saved into A.
        QPointer<ReportEditorWindow> w = abrirDoPainel(j, QStringLiteral("Laudo"), "btnEditar");
        ASSERT_TRUE(w);
        ASSERT_FALSE(w->isReadOnly());
        ASSERT_TRUE(botaoPivex(*w));
        QTest::mouseClick(botaoPivex(*w), Qt::LeftButton);
        ReportPivexView* vista = vistaDe(w);
        ASSERT_TRUE(vista);
        QTest::qWait(100);
        ASSERT_EQ(lista(achadosNaPagina(vista)), "");
        const CDesenho* carie = desenharAchado(vista, "CARIE", {200, 300}, {320, 420});
        ASSERT_TRUE(carie);
        EXPECT_EQ(carie->tag.section(QLatin1Char('\n'), 0, 0), QStringLiteral("CARIE"));
        EXPECT_TRUE(marcadas(vista).contains(QStringLiteral("CARIE")));
        clicarNaVista(vista, "pivexBackButton");
        ASSERT_NE(w->pageStack()->currentWidget(), vista);
        QPushButton* salvarPaciente = nullptr;
        for (QPushButton* b : w->ribbon()->findChildren<QPushButton*>())
            if (b->property("ribbonCommand").toString() == QLatin1String("savePatient")) salvarPaciente = b;
        ASSERT_TRUE(salvarPaciente && salvarPaciente->isVisible());
        QTest::mouseClick(salvarPaciente, Qt::LeftButton);
        ASSERT_TRUE(QFileInfo(casoA + QStringLiteral("/Laudo_01.rel.xml")).isFile());
        EXPECT_EQ(lista(folhasCom(casoA, "CARIE")), "Laudo_01.pivex.pt")
            << "the finding goes with A's copy of the report";
        fechar(w);
        // The case saved, so that B's open asks nothing about A.
        ASSERT_TRUE(j.salvar());
        EXPECT_EQ(lista(diferentes(modelos, enviados)), "") << "nothing of A is written beside the template";

        // Patient B in the same program: the same template, straight into
        // the findings view; nothing of A shows.
        j.abrirG(pacienteB);
        ASSERT_TRUE(j.estudo() && j.estudo()->imagemAtual());
        casoB = j.estudo()->pastaCaso;
        ASSERT_NE(casoB, casoA);
        w = abrirDoPainel(j, QStringLiteral("Laudo"), "btnPivex");
        vista = vistaDe(w);
        ASSERT_TRUE(vista);
        EXPECT_EQ(lista(achadosNaPagina(vista)), "") << "B's report holds no finding of A";
        ASSERT_TRUE(desenharAchado(vista, "CAOC", {500, 300}, {620, 420}));
        clicarNaVista(vista, "pivexSaveAnnotationsButton");
        const QString telas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings");
        ASSERT_TRUE(QDir().mkpath(telas));
        EXPECT_TRUE(w->grab().save(telas + QStringLiteral("/shipped-template-second-patient.png")));
        fechar(w);
        EXPECT_EQ(lista(folhasCom(casoB, "CARIE")), "");
        EXPECT_EQ(lista(folhasCom(casoB, "CAOC")), "rep/pivex_template/Laudo.pivex.pt")
            << "B's finding waits in B's case for B's copy";
        EXPECT_EQ(lista(folhasCom(casoA, "CAOC")), "");
        ASSERT_TRUE(j.salvar());
    }
    EXPECT_EQ(lista(diferentes(modelos, enviados)), "") << "the template files are as shipped";

    // Each case in a fresh window: its own findings only.
    const struct {
        QString pasta, relatorio;
        const char* achados;
    } casos[] = {
        {pacienteA, QStringLiteral("Laudo_01"), "CARIE"},
        {pacienteA, QStringLiteral("Laudo"), ""},
        {pacienteB, QStringLiteral("Laudo"), "CAOC"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(lista(achadosNumaJanelaNova(c.pasta, c.relatorio)), c.achados)
            << c.pasta.toStdString() << " " << c.relatorio.toStdString();
    EXPECT_EQ(lista(diferentes(modelos, enviados)), "");
}
