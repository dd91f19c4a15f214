// The findings of the case in the findings view, reached as a user reaches
// them: the report opened in the editor with the host's hooks recording
// their calls, "Open in Pivex" clicked, findings drawn with the mouse on the
// odontogram and on the document, moved, deleted with the key, marked and
// removed by the host, cleared from the Edit menu's key, saved with the
// "Salvar anotacoes" button, and the observation note typed into the OBS
// dock and saved with its button (screenshots under the build folder's
// screenshots/findings-view/).
#include "app/CConfiguracaoGlobal.h"
#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "findings/ui/ReportPivexToolsPanel.h"
#include "findings/ui/ReportPivexView.h"
#include "reports/RelatorioQUZ.h"
#include "reports/ui/JanelaEditor.h"
#include "reports/ui/ReportCanvas.h"
#include "stores/CDesenho.h"
#include "support/AmbienteTeste.h"
#include "support/JanelaAtiva.h"
#include "support/PastaSomenteLeitura.h"

#include "CatalogoTeste.h"
#include "GestosTeste.h"
#include "RegioesTeste.h"
#include "VistaAchadosTeste.h"
#include "support/Espera.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ozra::teste;

namespace {

using Canvas = ReportPivexAnnotationCanvas;

/// The tomographic catalogue of the data folder: three findings.
void gravarCatalogo() {
    // Colours are ARGB, and the 0 leaves PO without one. CX's 0xFFE03030 is checked again on the
    // marked row of a finding the host sends, which takes the description's colour.
    gravarCatalogoTeste(
        {{1, "Carie", "CX", 0xFFE03030}, {2, "Fratura de Raiz", "FR", 0xFF20A0A0}, {3, "Perda", "PO", 0}});
}

void arrastar(Canvas* c, const QPointF& de, const QPointF& ate, int passos = 6) {
    // Points are given in pixels of the 400 x 300 test picture and converted here, so the tests do
    // not depend on the canvas's zoom or position.
    arrastarWidget(c, c->imageToWidget(de), c->imageToWidget(ate), passos);
}

void clicar(Canvas* c, const QPointF& p) {
    // A drag of no steps that ends where it began.
    arrastar(c, p, p, 0);
}

QString pastaTelas() {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings-view");
    // Saving an image does not create missing folders, so the folder has to exist before the first
    // screenshot.
    QDir().mkpath(pasta);
    return pasta;
}

/// The report opened in the editor with hooks that record their calls, the
/// findings view entered from the ribbon, the odontogram loaded from the
/// attendance's annotations file with the test region tree.
struct VistaDoCaso {
    // Members are built in the order they are declared. The expected warning and the installed
    // view come before the editor, and relatorio reads e.paciente, so it has to stay below e.
    AvisoEsperado aviso{QStringLiteral("propagateSizeHints")};
    VistaInstalada instalada;
    EditorTeste e;
    QStringList chamadas;
    QStringList desenhadosNoHost;  ///< what the host's study still draws
    // The three pointers stay null until entrar() has succeeded. They belong to the editor window
    // and have to be fetched anew when that window is replaced.
    ReportPivexView* vista = nullptr;
    Canvas* odonto = nullptr;
    ReportCanvas* doc = nullptr;
    QString relatorio = e.paciente + QStringLiteral("/laudo.rel.xml");
    QString figura;

    // The callback runs after the standard catalogue is written and before the report is opened,
    // so it can overwrite the catalogue or add files to the patient folder in time for the view's
    // first reading.
    explicit VistaDoCaso(const std::function<void(const QString& paciente)>& antes = {}) {
        gravarCatalogo();
        if (antes) antes(e.paciente);
        // The page is needed only until it is saved; the editor reads the report back from the
        // file.
        std::unique_ptr<CPaginaImpressao> d(paginaComQuadro());
        // A constructor cannot use the fatal assertions of the test library. A failure here just
        // leaves the pointers null, and the test stops at its ASSERT_TRUE on pronta().
        if (!salvarRelatorioQUZ(d.get(), relatorio) || !e.janela->openReportFile(pedido(), false)) return;
        entrar();
    }
    ReportEditorWindow& janela() { return *e.janela; }
    ReportEditorRequest pedido() {
        // The hooks capture this fixture and write one line for each call, such as "drawn
        // CX|D11|Dente 11", so a test can compare the exact calls and their order. They can be
        // called as long as the window lives.
        ReportEditorRequest p = e.pedido(relatorio);
        p.removeFinding = [this](const QString& r) { chamadas << QStringLiteral("removed ") + r; };
        p.clearFindings = [this] { chamadas << QStringLiteral("cleared"); };
        // Compared without regard to case: "cx" in the host's study counts as a drawing of CX.
        p.hasFindingDrawing = [this](const QString& r) { return desenhadosNoHost.contains(r, Qt::CaseInsensitive); };
        p.registerDrawnFinding = [this](const QString& r, const QString& reg, const QString& rot) {
            chamadas << QStringLiteral("drawn %1|%2|%3").arg(r, reg, rot);
        };
        return p;
    }
    /// "Open in Pivex" on the ribbon, then the odontogram as its loading
    /// shows it: the picture, the attendance's annotations and the regions,
    /// whose findings the view reloads.
    void entrar() {
        // Also used to enter a second time. The pointers below are then set again, since the old
        // ones may belong to a window that is gone.
        vista = entrarNaVista(janela(), QSize(1500, 1000));
        if (!vista) return;
        doc = vista->documentCanvas();
        odonto = mostrarOdontogramaTeste(vista, e.paciente, figura);
    }
    bool pronta() const { return vista && odonto && doc; }
    QTableWidget* marcadas() const { return vista->markedTable(); }
    QStringList referenciasMarcadas() const {
        QStringList r;
        // Column 2 holds the reference and column 1 the name; the result keeps the order of the
        // rows, which the tests rely on.
        for (int i = 0; i < marcadas()->rowCount(); ++i) r << marcadas()->item(i, 2)->text();
        return r;
    }
    QAbstractButton* ferramenta(int codigo) const {
        // The tool buttons share one object name and differ only in their "tool" property. The
        // codes these tests use are 0 for selection, 1 for the pencil and 4 for the arrow.
        for (QToolButton* b : vista->findChildren<QToolButton*>(QStringLiteral("pivexAnnotationToolButton")))
            if (b->property("tool").toInt() == codigo) return b;
        return nullptr;
    }
    /// The tool chosen with its button, as the user does.
    bool escolher(int codigo) {
        QAbstractButton* b = ferramenta(codigo);
        if (!b) return false;
        // The dock may lie behind another one in the same tab area; it is raised, and the event
        // loop given a moment, so that the button is in front when it is clicked.
        vista->findChild<QDockWidget*>(QStringLiteral("pivexDockTools"))->raise();
        QTest::qWait(20);
        b->click();
        // Success is read from the odontogram and not from the button, so a button that no longer
        // reaches the canvas makes this false.
        return odonto->tool() == codigo;
    }
    /// A finding arrow clicked onto the odontogram at `p`.
    void seta(const char* ref, const char* nome, const QPointF& p) {
        // Sets what the next drawing stands for. The arrow tool must already be chosen, as this
        // helper does not do it. The colour is plain red whatever the catalogue says, which is why
        // the preview tests look for #ff0000.
        odonto->setDescription(QLatin1String(ref), QLatin1String(nome), QColor(255, 0, 0));
        clicar(odonto, p);
    }
    /// The region under `p` chosen with the selection tool.
    void selecionarRegiao(const QPointF& p) {
        // The selection tool stays active afterwards, so a test has to choose the arrow again
        // before it draws.
        escolher(0);
        clicar(odonto, p);
    }
    /// Delete pressed with the focus on `alvo`, the window active; whether
    /// `alvo` had the focus as the key arrived.
    bool apagarEm(QWidget* alvo) { return pressionarNoFoco(alvo, Qt::Key_Delete); }
    // The start is used as a regular expression anchored at the beginning, which suits plain words
    // such as "drawn" and "removed".
    QStringList chamadasCom(const QString& inicio) const { return chamadas.filter(QRegularExpression("^" + inicio)); }
};

}  // namespace

TEST(AchadosDoCasoVista, ArrowsDrawnMovedAndDeletedOnTheOdontogramKeepTheFindingsTeethAndTellTheHost) {
    VistaDoCaso v;
    ASSERT_TRUE(v.pronta());
    // A point scrolled out of the widget could not be clicked. Checking it first separates a
    // layout problem from an error in the findings.
    for (const QPointF& p : {QPointF(60, 110), QPointF(220, 80), QPointF(120, 80)})
        ASSERT_TRUE(v.odonto->rect().contains(v.odonto->imageToWidget(p).toPoint())) << "on screen";
    // Tool 4 stays active for both arrows that follow.
    ASSERT_TRUE(v.escolher(4));

    // On D11: one row, tooth 11 and its region text, the host told once.
    v.seta("CX", "Carie", {60, 80});
    ASSERT_EQ(v.odonto->drawings().size(), 1);
    EXPECT_EQ(v.referenciasMarcadas(), QStringList{"CX"});
    EXPECT_EQ(v.marcadas()->item(0, 1)->text(), QStringLiteral("Carie"));
    // The point lies in the crown D11C, (40, 40) to (80, 120), yet the finding is kept on the
    // tooth above it: region D11, tooth "11".
    EXPECT_EQ(v.vista->findingTeeth("CX"), QStringList{"11"});
    EXPECT_EQ(v.vista->findingRegionTexts("CX"), QStringList{"Dente 11"});
    EXPECT_EQ(v.vista->regionFindings("D11"), QStringList{"CX"});
    EXPECT_EQ(v.chamadas, QStringList{"drawn CX|D11|Dente 11"});

    // The same finding on D21: a second tooth, not a second row.
    v.seta("CX", "Carie", {220, 80});
    ASSERT_EQ(v.odonto->drawings().size(), 2);
    // Rows are unique by reference; what grows with the second arrow is the list of teeth, from 11
    // to 11 and 21.
    EXPECT_EQ(v.referenciasMarcadas(), QStringList{"CX"});
    EXPECT_EQ(v.vista->findingTeeth("CX"), (QStringList{"11", "21"}));
    // The host hears of each drawing, also when the finding already has its row.
    EXPECT_EQ(v.chamadasCom("drawn").size(), 2);
    ASSERT_TRUE(v.marcadas()->grab().toImage().save(pastaTelas() + QStringLiteral("/marked-findings-11-21.png")));

    // The D21 arrow's head dragged onto D12: only that drawing's place
    // changes, the finding stays on 11.
    ASSERT_TRUE(v.escolher(0));
    // The grip is the arrow's head at the point where it was placed. The target (120, 80) lies in
    // the crown of D12, which spans x 100 to 140.
    arrastar(v.odonto, {220, 80}, {120, 80});
    // Moving a drawing does not change its place in the list: the second arrow is still index 1.
    CDesenho* movida = v.odonto->drawings()[1];
    ASSERT_EQ(v.odonto->drawingRegionRef(movida), QStringLiteral("D12"));
    EXPECT_EQ(v.vista->findingTeeth("CX"), (QStringList{"11", "12"}));
    EXPECT_EQ(v.vista->findingRegionTexts("CX"), (QStringList{"Dente 11", "Dente 12"}));
    // The old region has to lose the finding too, or tooth 21 would keep showing it after the
    // move.
    EXPECT_TRUE(v.vista->regionFindings("D21").isEmpty());
    EXPECT_EQ(v.vista->regionFindings("D12"), QStringList{"CX"});

    // Deleting the moved arrow (still selected) keeps the finding.
    ASSERT_EQ(v.odonto->selectedIndex(), 1);
    // The key works on the canvas that has the focus, so the result also tells whether the focus
    // was there. Without that check a key that went elsewhere would look like a failed deletion.
    ASSERT_TRUE(v.apagarEm(v.odonto));
    ASSERT_EQ(v.odonto->drawings().size(), 1);
    EXPECT_EQ(v.referenciasMarcadas(), QStringList{"CX"});
    EXPECT_EQ(v.vista->findingTeeth("CX"), QStringList{"11"});
    // The arrow on D11 still carries CX, so the host must not be told that the finding is gone.
    EXPECT_TRUE(v.chamadasCom("removed").isEmpty());

    // Deleting the last one removes it, saves the odontogram and tells the
    // host once.
    clicar(v.odonto, {60, 95});
    // The click was made at (60, 95), 15 pixels below the head placed at (60, 80), and has to hit
    // the arrow there.
    ASSERT_EQ(v.odonto->selectedIndex(), 0);
    // Attached only now, so that messages from the earlier steps cannot be taken for the save this
    // deletion causes.
    QSignalSpy status(v.vista, &ReportPivexView::statusMessageRequested);
    ASSERT_TRUE(v.apagarEm(v.odonto));
    EXPECT_TRUE(v.odonto->drawings().isEmpty());
    EXPECT_TRUE(v.referenciasMarcadas().isEmpty());
    EXPECT_TRUE(v.vista->findingReferences().isEmpty());
    EXPECT_TRUE(v.vista->findingTeeth("CX").isEmpty());
    EXPECT_EQ(v.chamadasCom("removed"), QStringList{"removed CX"});
    bool salvas = false;
    // Other messages may come with it, so the whole record is searched instead of the last entry.
    for (const QList<QVariant>& s : status) salvas = salvas || s[0].toString() == QLatin1String("Anotacoes salvas");
    EXPECT_TRUE(salvas);
    const QString pt = v.vista->attendanceContext().odontogramAnnotationsFile;
    ASSERT_FALSE(pt.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(pt));
    // No save button was clicked: removing the last drawing writes the file by itself. The file
    // remains, without the finding.
    EXPECT_FALSE(lerArquivo(pt).contains("CX"));
}

TEST(AchadosDoCasoVista, TheHostsFindingsLandOnTheirRegionAndTheUsersStaysSelected) {
    VistaDoCaso v;
    ASSERT_TRUE(v.pronta());
    auto* cabecalho = v.vista->findChild<QLabel*>(QStringLiteral("pivexToothHeader"));
    ASSERT_TRUE(cabecalho);
    EXPECT_EQ(cabecalho->text(), QStringLiteral("No region selected"));
    // Chooses D21, so that the host's finding on D11 arrives while another region is selected.
    v.selecionarRegiao({220, 100});
    ASSERT_EQ(v.odonto->selectedRegionRef(), QStringLiteral("D21"));
    EXPECT_EQ(cabecalho->text(), QStringLiteral("Tooth 21"));

    QSignalSpy status(v.vista, &ReportPivexView::statusMessageRequested);
    // The padding around the reference has to be trimmed, or " CX " would match nothing in the
    // catalogue.
    v.vista->markFindingFromHost(QStringLiteral(" CX "), QStringLiteral("D11"), QStringLiteral("Dente 11"));
    EXPECT_EQ(v.referenciasMarcadas(), QStringList{"CX"});
    EXPECT_EQ(v.vista->findingTeeth("CX"), QStringList{"11"});
    // Marking for the host must work on D11 without leaving it selected; otherwise the user's next
    // finding would land on the wrong tooth.
    EXPECT_EQ(v.vista->activeRegionRef(), QStringLiteral("D21"));
    EXPECT_EQ(v.odonto->selectedRegionRef(), QStringLiteral("D21"));
    EXPECT_EQ(cabecalho->text(), QStringLiteral("Tooth 21"));
    EXPECT_TRUE(v.chamadasCom("drawn").isEmpty()) << "the host's own finding is not handed back";
    // The colour is the description's.
    EXPECT_EQ(v.marcadas()->item(0, 1)->data(Qt::UserRole + 3).value<QColor>(), QColor(0xE0, 0x30, 0x30));

    // A reference without a description has neither name nor colour to show, so it is reported and
    // adds no row.
    v.vista->markFindingFromHost(QStringLiteral("NADA"), QStringLiteral("D11"), QString());
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last()[0].toString(),
              QStringLiteral("Achado marcado no Ozra ignorado: descricao 'NADA' nao existe no catalogo atual."));
    EXPECT_EQ(v.referenciasMarcadas(), QStringList{"CX"});

    // Still drawn (here on the odontogram, or in the host's study): the
    // host's removal changes nothing.
    ASSERT_TRUE(v.escolher(4));
    // FR is held by a drawing on the view's own odontogram, CX only by the hook below: two
    // separate reasons why a removal from the host has no effect.
    v.seta("FR", "Fratura de Raiz", {120, 80});
    // Written in lower case on purpose, since the hook compares without case.
    v.desenhadosNoHost << QStringLiteral("cx");
    v.vista->removeFindingFromHost(QStringLiteral("FR"));
    v.vista->removeFindingFromHost(QStringLiteral("CX"));
    EXPECT_EQ(v.referenciasMarcadas(), (QStringList{"CX", "FR"}));
    EXPECT_TRUE(v.chamadasCom("removed").isEmpty());
    // No longer drawn in the study: it goes, and the host is told.
    v.desenhadosNoHost.clear();
    // Neither canvas nor study draws CX now, so the same request goes through. The padded
    // reference is trimmed, and the host is told plain "CX".
    v.vista->removeFindingFromHost(QStringLiteral(" CX "));
    EXPECT_EQ(v.referenciasMarcadas(), QStringList{"FR"});
    EXPECT_TRUE(v.vista->findingTeeth("CX").isEmpty());
    EXPECT_EQ(v.chamadasCom("removed"), QStringList{"removed CX"});
}

TEST(AchadosDoCasoVista, APlansFindingsAreMarkedOnEntryAndAnUnknownOneIsSaidToBeSkipped) {
    // Phase 10 hangs directly under the root 8999 and phase 12 under phase 10, so both belong to
    // the report. Phase 13 has the parent 4; the 8999 within its Ator must not be taken for the
    // phase's own parent, nor the 99 within phase 10 for its region.
    const auto plano = [](const QString& paciente) {
        // Two items and a detail under the report root, one of them unknown
        // here; a phase elsewhere; scene elements naming the root.
        tocar(paciente + QStringLiteral("/paciente.plan"),
              "<?xml version=\"1.0\"?>\r\n<ArrayOfFase>\r\n"
              "<Fase><Id>8999</Id><Achado /><Atores /></Fase>\r\n"
              "<Fase><Id>10</Id><Pai>8999</Pai><Achado>CX</Achado><Regiao>D11</Regiao>"
              "<Atores><Ator><Id>1</Id><Regiao>99</Regiao></Ator></Atores></Fase>\r\n"
              "<Fase><Id>11</Id><Pai>8999</Pai><Achado>XX</Achado><Regiao>D12</Regiao><Atores /></Fase>\r\n"
              "<Fase><Id>12</Id><Pai>10</Pai><Achado>FR</Achado><Regiao>D21</Regiao><Atores /></Fase>\r\n"
              "<Fase><Id>13</Id><Pai>4</Pai><Achado>PO</Achado><Regiao>D21</Regiao>"
              "<Atores><Ator><Pai>8999</Pai></Ator></Atores></Fase>\r\n"
              "</ArrayOfFase>\r\n");
    };
    // Handed to the fixture as its callback, so the plan is on disk before the view is entered for
    // the first time.
    VistaDoCaso v(plano);
    ASSERT_TRUE(v.pronta());
    // XX is left out because the catalogue lacks it and PO because its phase belongs elsewhere;
    // FR, one level deeper, is included.
    EXPECT_EQ(v.referenciasMarcadas(), (QStringList{"CX", "FR"}));
    EXPECT_EQ(v.vista->findingTeeth("CX"), QStringList{"11"});
    EXPECT_EQ(v.vista->findingTeeth("FR"), QStringList{"21"});
    EXPECT_TRUE(v.chamadas.isEmpty()) << "the plan is the host's own";

    // The messages of the reload, as the window shows them.
    QSignalSpy status(v.vista, &ReportPivexView::statusMessageRequested);
    // The messages of the first entry came before the spy existed, so the reading is repeated to
    // record them.
    v.vista->reloadFromContext();
    QStringList textos;
    for (const QList<QVariant>& s : status) textos << s[0].toString();
    EXPECT_TRUE(textos.contains(
        QStringLiteral("Achado do painel Laudo ignorado: descricao 'XX' nao existe no catalogo atual.")));
    // The count covers the findings that were marked, CX and FR, and not the skipped XX.
    EXPECT_TRUE(textos.contains(QStringLiteral("2 achado(s) da lista \"Novo Detalhe\" carregado(s).")));
    EXPECT_EQ(v.referenciasMarcadas(), (QStringList{"CX", "FR"})) << "one row each, however often reloaded";
}

TEST(AchadosDoCasoVista, ADocumentFindingsDrawingKeepsTheSelectedRegionInItsTagAndIsRemovedByItsFirstLine) {
    VistaDoCaso v;
    ASSERT_TRUE(v.pronta());
    // The point lies within D36, (280, 40) to (320, 100), but outside its mesial part, which ends
    // at y 90. So the tooth is chosen and not the part.
    v.selecionarRegiao({284, 95});
    ASSERT_EQ(v.odonto->selectedRegionRef(), QStringLiteral("D36"));
    ASSERT_TRUE(v.escolher(4));
    v.doc->setPivexDescription(QStringLiteral("CX"), QStringLiteral("Carie"));
    // The report has objects of its own, so the tests compare with this count and not with zero.
    const int antes = v.doc->report()->desenhos.size();
    arrastarWidget(v.doc, v.doc->toWidgetPoint({420, 260}), v.doc->toWidgetPoint({520, 320}));
    ASSERT_EQ(v.doc->report()->desenhos.size(), antes + 1);
    const CDesenho* desenho = v.doc->report()->desenhos.last();
    // The first line is the reference alone; the lines after it keep the region and its label.
    // This is how a drawing on a page, which lies on no tooth, remembers where it belongs.
    EXPECT_EQ(desenho->tag, QStringLiteral("CX\nOZ_LOC_REF=D36\nOZ_LOC_LABEL=Dente 36"));
    EXPECT_EQ(v.referenciasMarcadas(), QStringList{"CX"});
    EXPECT_EQ(v.vista->findingTeeth("CX"), QStringList{"36"});
    EXPECT_EQ(v.chamadas, QStringList{"drawn CX|D36|Dente 36"});
    // A drawing on the document is not written by itself; the flag marks it as waiting for a save.
    EXPECT_TRUE(v.vista->overlayDirty());

    // The selection elsewhere: the drawing is announced again (as when the
    // view is entered) and comes back on D36, not on the selected tooth.
    v.selecionarRegiao({60, 100});
    // Makes sure that the selection really is a different region. With D36 still selected, the
    // check after the reload would prove nothing about the tag.
    ASSERT_EQ(v.vista->activeRegionRef(), QStringLiteral("D11"));
    v.vista->reloadFromContext();
    EXPECT_EQ(v.vista->findingTeeth("CX"), QStringList{"36"});

    // Delete with the drawing selected: matched by its first line.
    const int indice = v.doc->report()->desenhos.indexOf(const_cast<CDesenho*>(desenho));
    // Drawings of the document are selected by their index in the report's list, looked up just
    // before because other objects share that list.
    v.doc->selectObject(indice);
    ASSERT_TRUE(v.apagarEm(v.doc));
    EXPECT_EQ(v.doc->report()->desenhos.size(), antes);
    // The tag holds three lines, so comparing it as a whole with "CX" would never match and the
    // finding would stay marked.
    EXPECT_TRUE(v.referenciasMarcadas().isEmpty());
    EXPECT_EQ(v.chamadasCom("removed"), QStringList{"removed CX"});
}

TEST(AchadosDoCasoVista, ClearAnsweredNoChangesNothingAndYesEmptiesBothCanvasesAndTellsTheHost) {
    VistaDoCaso v;
    ASSERT_TRUE(v.pronta());
    ASSERT_TRUE(v.escolher(4));
    // One finding lives only on the odontogram and the other only on the document, so clearing has
    // to reach both canvases.
    v.seta("CX", "Carie", {60, 80});
    v.doc->setPivexDescription(QStringLiteral("FR"), QStringLiteral("Fratura de Raiz"));
    const int base = v.doc->report()->desenhos.size();
    arrastarWidget(v.doc, v.doc->toWidgetPoint({420, 260}), v.doc->toWidgetPoint({520, 320}));
    ASSERT_EQ(v.doc->report()->desenhos.size(), base + 1);
    ASSERT_EQ(v.referenciasMarcadas(), (QStringList{"CX", "FR"}));
    // Drops the "drawn" lines, so that whatever is recorded from here on comes from the clearing.
    v.chamadas.clear();

    QSignalSpy status(v.vista, &ReportPivexView::statusMessageRequested);
    // The count so far is the base for waiting, since opening the report may already have asked
    // something.
    const int perguntas = v.e.perguntas();
    // The answer has to be queued before the key is pressed, because the question is answered as
    // soon as it is shown.
    v.e.roteiro.roteiro.responder(CInteracaoUsuario::Nao);
    ASSERT_TRUE(pressionarNoFoco(&v.janela(), Qt::Key_L, Qt::ControlModifier));
    // The question need not be there when the key call returns, so the test waits for the counter
    // to move.
    ASSERT_TRUE(esperarAte([&] { return v.e.perguntas() > perguntas; }));
    ASSERT_EQ(v.e.perguntas(), perguntas + 1);
    const CInteracaoUsuario::Mensagem pergunta = v.e.roteiro.roteiro.mostradas.last();
    EXPECT_EQ(pergunta.titulo, QStringLiteral("Clear findings"));
    EXPECT_TRUE(pergunta.texto.startsWith(QStringLiteral("Are you sure?\n\nThis will delete ALL dental findings")));
    // No is the default, so a careless Enter deletes nothing.
    EXPECT_EQ(pergunta.padrao, CInteracaoUsuario::Nao);
    EXPECT_EQ(v.referenciasMarcadas(), (QStringList{"CX", "FR"}));
    EXPECT_EQ(v.odonto->drawings().size(), 1);
    EXPECT_EQ(v.doc->report()->desenhos.size(), base + 1);
    EXPECT_TRUE(v.chamadas.isEmpty());
    // Not even a status message may appear after a No.
    EXPECT_TRUE(status.isEmpty());

    v.e.roteiro.roteiro.responder(CInteracaoUsuario::Sim);
    ASSERT_TRUE(pressionarNoFoco(&v.janela(), Qt::Key_L, Qt::ControlModifier));
    ASSERT_TRUE(esperarAte([&] { return v.e.perguntas() > perguntas + 1; }));
    EXPECT_TRUE(v.referenciasMarcadas().isEmpty());
    EXPECT_TRUE(v.vista->findingReferences().isEmpty());
    EXPECT_TRUE(v.odonto->drawings().isEmpty());
    // Only the drawing added above base goes; clearing by emptying the report's list would take
    // the page's own objects along.
    EXPECT_EQ(v.doc->report()->desenhos.size(), base) << "the report's own objects stay";
    // A single "cleared" stands for all findings, with no "removed" line for each of them.
    EXPECT_EQ(v.chamadas, QStringList{"cleared"});
    QStringList textos;
    for (const QList<QVariant>& s : status) textos << s[0].toString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Anotacoes salvas")));
    ASSERT_FALSE(textos.isEmpty());
    // The final message must come after the one about saving, or the user would be left reading
    // only that something was saved.
    EXPECT_EQ(textos.last(), QStringLiteral("Referencias e anotacoes removidas."));
    EXPECT_FALSE(lerArquivo(v.vista->attendanceContext().odontogramAnnotationsFile).contains("CX"));
    EXPECT_FALSE(lerArquivo(v.vista->attendanceContext().reportAnnotationsFile).contains("FR"));
}

TEST(AchadosDoCasoVista, SaveAnnotationsWritesBothFilesWithTheirPointListsAndAFailedSaveIsRetried) {
    VistaDoCaso v;
    ASSERT_TRUE(v.pronta());
    auto* salvar = v.vista->findChild<QPushButton*>(QStringLiteral("pivexSaveAnnotationsButton"));
    ASSERT_TRUE(salvar);
    EXPECT_EQ(salvar->text(), QStringLiteral("Save annotations"));
    // Held by reference for the file names; the test keeps the same attendance throughout.
    const ReportAttendanceContext& c = v.vista->attendanceContext();
    ASSERT_FALSE(c.odontogramAnnotationsFile.isEmpty());
    ASSERT_FALSE(c.reportAnnotationsFile.isEmpty());

    // A pencil stroke of many points on the odontogram, an arrow on the
    // document.
    ASSERT_TRUE(v.escolher(1));
    v.odonto->setDescription(QStringLiteral("CX"), QStringLiteral("Carie"), QColor(255, 0, 0));
    // Eight steps between the ends give the stroke intermediate points, which are what the saving
    // must not lose.
    arrastar(v.odonto, {50, 60}, {70, 110}, 8);
    ASSERT_EQ(v.odonto->drawings().size(), 1);
    const size_t pontos = v.odonto->drawings()[0]->filhos.size();
    // At least three, because a stroke reduced to its two ends would otherwise pass the comparison
    // below.
    ASSERT_GE(pontos, 3u);
    ASSERT_TRUE(v.escolher(4));
    v.doc->setPivexDescription(QStringLiteral("FR"), QStringLiteral("Fratura de Raiz"));
    arrastarWidget(v.doc, v.doc->toWidgetPoint({420, 260}), v.doc->toWidgetPoint({520, 320}));
    // One click has to write both canvases: the stroke on the odontogram and the arrow on the
    // document.
    QTest::mouseClick(salvar, Qt::LeftButton);
    EXPECT_EQ(v.janela().statusText(), QStringLiteral("Anotacoes salvas"));
    EXPECT_FALSE(v.vista->overlayDirty());
    {
        // A fresh canvas has nothing in memory, so what it shows can come only from the file.
        Canvas outro;
        outro.setRegions(arvoreTeste());
        ASSERT_TRUE(outro.loadImage(v.figura, c.odontogramAnnotationsFile));
        ASSERT_EQ(outro.drawings().size(), 1);
        EXPECT_EQ(outro.drawings()[0]->filhos.size(), pontos) << "the stroke comes back whole";
    }
    // The bytes of both files as last saved, to show that a failed save leaves them as they were.
    const QByteArray folhaOdonto = lerArquivo(c.odontogramAnnotationsFile);
    const QByteArray folhaDoc = lerArquivo(c.reportAnnotationsFile);
    EXPECT_TRUE(folhaDoc.contains("FR"));

    {
        // The folder stays closed until the end of this block; the retry has to come after it.
        PastaSomenteLeitura fechada(v.e.paciente);
        // Where permissions do not hold, for example for a user who may write everywhere, the save
        // would succeed and the checks would mean nothing, so the test is skipped.
        if (!fechada.ativa()) GTEST_SKIP() << "the patient folder cannot be closed here";
        ASSERT_TRUE(v.escolher(4));
        v.seta("PO", "Perda", {220, 80});
        // Both canvases are changed while the folder is closed, so the later save has two files to
        // catch up on.
        v.doc->setPivexDescription(QStringLiteral("PO"), QStringLiteral("Perda"));
        arrastarWidget(v.doc, v.doc->toWidgetPoint({300, 260}), v.doc->toWidgetPoint({360, 330}));
        ASSERT_TRUE(v.vista->overlayDirty());
        QTest::mouseClick(salvar, Qt::LeftButton);
        EXPECT_EQ(v.janela().statusText(), QStringLiteral("Falha ao salvar anotacoes"));
        EXPECT_TRUE(v.vista->overlayDirty()) << "still to be written";
        // The comparison is byte for byte: a save that emptied or shortened the old file before
        // failing would show here.
        EXPECT_EQ(lerArquivo(c.odontogramAnnotationsFile), folhaOdonto);
        EXPECT_EQ(lerArquivo(c.reportAnnotationsFile), folhaDoc);
    }
    // Writable again: the next save writes what the failed one could not.
    QTest::mouseClick(salvar, Qt::LeftButton);
    EXPECT_EQ(v.janela().statusText(), QStringLiteral("Anotacoes salvas"));
    EXPECT_FALSE(v.vista->overlayDirty());
    // Nothing was drawn since the failure, so PO can be in the files only because the changes were
    // still held as unsaved.
    EXPECT_TRUE(lerArquivo(c.reportAnnotationsFile).contains("PO"));
    EXPECT_TRUE(lerArquivo(c.odontogramAnnotationsFile).contains("PO"));
}

namespace {

/// The OBS dock in front, its editor and Save button.
struct Observacoes {
    // Both pointers are null if the view lacks the widget, so a test asserts them before it types
    // or clicks.
    QPlainTextEdit* editor = nullptr;
    QPushButton* salvar = nullptr;
    explicit Observacoes(ReportPivexView* vista) {
        // The dock must be in front, since the click in the editor and on its button need visible
        // widgets.
        vista->findChild<QDockWidget*>(QStringLiteral("pivexDockObservations"))->raise();
        QTest::qWait(50);
        editor = vista->findChild<QPlainTextEdit*>(QStringLiteral("pivexObservationsEdit"));
        salvar = vista->findChild<QPushButton*>(QStringLiteral("pivexObservationsSaveButton"));
    }
    /// Typed at the end; a line break as the Return key.
    void digitar(const QString& texto) {
        // The click gives the editor the focus but also puts the cursor under the mouse; that is
        // why the cursor is moved to the end afterwards.
        QTest::mouseClick(editor->viewport(), Qt::LeftButton);
        editor->moveCursor(QTextCursor::End);
        const QStringList linhas = texto.split(QLatin1Char('\n'));
        for (int i = 0; i < linhas.size(); ++i) {
            // Return goes between the pieces only. "\nlinha 3" splits into an empty piece and
            // "linha 3", so it gives one Return followed by the text.
            if (i > 0) QTest::keyClick(editor, Qt::Key_Return);
            QTest::keyClicks(editor, linhas[i]);
        }
    }
};

QDateTime modificado(const QString& arquivo) {
    return QFileInfo(arquivo).lastModified();
}

/// Puts the file's modification time an hour back, so a write shows.
void envelhecer(const QString& arquivo) {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // A full hour leaves no doubt: two writes within the clock's resolution could carry the same
    // time and hide one of them. The file has to be open for its time to be set.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
}

}  // namespace

TEST(AchadosDoCasoVista, TheObservationIsWrittenOnlyWhenChangedAsPlainTextAndReloadedWithSingleLineBreaks) {
    const auto nota = [](const QString& paciente) {
        // Written with CR and LF, the form in which the line breaks could come out doubled in the
        // editor.
        tocar(paciente + QStringLiteral("/pivex_observacoes.txt"), "linha 1\r\nlinha 2");
    };
    VistaDoCaso v(nota);
    ASSERT_TRUE(v.pronta());
    Observacoes o(v.vista);
    ASSERT_TRUE(o.editor && o.salvar);
    EXPECT_EQ(o.salvar->text(), QStringLiteral("Save"));
    EXPECT_EQ(o.editor->toPlainText(), QStringLiteral("linha 1\nlinha 2"));
    EXPECT_FALSE(v.vista->observationsDirty()) << "loading is no edit";
    auto* usuarios = v.vista->findChild<QTableWidget*>(QStringLiteral("pivexReportUsersTable"));
    ASSERT_TRUE(usuarios);
    EXPECT_EQ(usuarios->rowCount(), 0);
    EXPECT_EQ(usuarios->horizontalHeaderItem(0)->text(), QStringLiteral("Name"));

    // Copied, so that the path stays usable when the patient folder is removed further down.
    const QString arquivo = v.vista->attendanceContext().observationsFile;
    envelhecer(arquivo);
    // Read back after the change, because the file system may round the time that was set.
    const QDateTime velho = modificado(arquivo);
    QTest::mouseClick(o.salvar, Qt::LeftButton);
    EXPECT_EQ(modificado(arquivo), velho) << "nothing changed, nothing written";

    o.digitar(QStringLiteral("\nlinha 3"));
    EXPECT_TRUE(v.vista->observationsDirty());
    QTest::mouseClick(o.salvar, Qt::LeftButton);
    EXPECT_FALSE(v.vista->observationsDirty());
    // The breaks are now a single LF, also the one that was CR LF in the file before.
    EXPECT_EQ(lerArquivo(arquivo), QByteArray("linha 1\nlinha 2\nlinha 3"));
    // Aged again, because the save just made set a current time and a second write could go
    // unnoticed.
    envelhecer(arquivo);
    const QDateTime depois = modificado(arquivo);
    QTest::mouseClick(o.salvar, Qt::LeftButton);
    EXPECT_EQ(modificado(arquivo), depois) << "the second save writes nothing";

    // Pasted with formatting: stored as its plain text.
    auto* dados = new QMimeData();
    // Both forms are offered, so the editor could take the formatted one; the file must hold
    // neither tags nor styles.
    dados->setHtml(QStringLiteral("<b>Forte</b> <i>claro</i>"));
    dados->setText(QStringLiteral("Forte claro"));
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(dados);
    // Everything is selected first, so the paste replaces the three lines instead of adding to
    // them.
    o.editor->selectAll();
    QTest::keyClick(o.editor, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(o.salvar, Qt::LeftButton);
    EXPECT_EQ(lerArquivo(arquivo), QByteArray("Forte claro"));

    // The patient folder removed meanwhile: made again on save.
    ASSERT_TRUE(QDir(v.e.paciente).removeRecursively());
    // The note has to be changed, as an unchanged one is not written and the folder would not be
    // needed.
    o.digitar(QStringLiteral("!"));
    QTest::mouseClick(o.salvar, Qt::LeftButton);
    EXPECT_EQ(lerArquivo(arquivo), QByteArray("Forte claro!"));
}

TEST(AchadosDoCasoVista, AChangedObservationGoesToItsOwnAttendanceAndAFailedWriteStaysChanged) {
    VistaDoCaso v;
    ASSERT_TRUE(v.pronta());
    Observacoes o(v.vista);
    ASSERT_TRUE(o.editor && o.salvar);
    EXPECT_TRUE(o.editor->toPlainText().isEmpty());
    // A copy and not a reference, because the context is replaced below and the first attendance's
    // path is still needed then.
    const QString primeiro = v.vista->attendanceContext().observationsFile;

    // A folder nothing can be written into: the note stays changed and the
    // view's save says it failed.
    o.digitar(QStringLiteral("Nota do primeiro"));
    {
        // Closed for this block only; once it ends, the same note can be written when the
        // attendance changes.
        PastaSomenteLeitura fechada(v.e.paciente);
        if (!fechada.ativa()) GTEST_SKIP() << "the patient folder cannot be closed here";
        QSignalSpy status(v.vista, &ReportPivexView::statusMessageRequested);
        QTest::mouseClick(o.salvar, Qt::LeftButton);
        EXPECT_TRUE(status.isEmpty()) << "the Save button says nothing";
        // The flag must survive the failure, or the text would be lost when the view moves on.
        EXPECT_TRUE(v.vista->observationsDirty());
        EXPECT_FALSE(QFileInfo::exists(primeiro));
        // The view's own button saves the note along with the drawings and does report the
        // failure, unlike the dock's button.
        QTest::mouseClick(v.vista->findChild<QPushButton*>(QStringLiteral("pivexSaveAnnotationsButton")),
                          Qt::LeftButton);
        EXPECT_EQ(v.janela().statusText(), QStringLiteral("Falha ao salvar anotacoes"));
        EXPECT_TRUE(v.vista->observationsDirty());
    }

    // Another attendance: the changed note lands in the previous one's file.
    const QString outroPaciente = v.e.tmp.filePath(QStringLiteral("outro"));
    ASSERT_TRUE(QDir().mkpath(outroPaciente));
    ReportEditorRequest pedido = v.pedido();
    pedido.patientPath = outroPaciente;
    // Only the patient folder differs, and the report stays the same. The note on screen is still
    // the first attendance's and still unsaved at this moment.
    v.vista->setAttendanceContext(ReportAttendanceContext::load(pedido, v.relatorio));
    // The pending text must be written to the old path before the editor is filled from the new
    // one; the other way round it would be lost or land with the wrong patient.
    v.vista->reloadFromContext();
    EXPECT_EQ(lerArquivo(primeiro), QByteArray("Nota do primeiro"));
    const QString segundo = v.vista->attendanceContext().observationsFile;
    EXPECT_NE(segundo, primeiro);
    // An empty note that nobody changed creates no file.
    EXPECT_FALSE(QFileInfo::exists(segundo));
    EXPECT_TRUE(o.editor->toPlainText().isEmpty());
    EXPECT_FALSE(v.vista->observationsDirty());
}

TEST(AchadosDoCasoVista, FindingsOnThreeTeethAndANoteComeBackWhenTheViewIsEnteredAgain) {
    const QString pasta = pastaTelas();
    for (const char* idioma : {"pt", "en"}) {
        SCOPED_TRACE(idioma);
        // Set before the fixture, so that the windows are built in this language; it holds until
        // the end of the loop's pass.
        Idioma lingua{QString::fromLatin1(idioma)};
        VistaDoCaso v;
        ASSERT_TRUE(v.pronta());
        ASSERT_TRUE(v.escolher(4));
        v.seta("CX", "Carie", {60, 80});
        v.seta("FR", "Fratura de Raiz", {120, 80});
        v.seta("PO", "Perda", {220, 80});
        ASSERT_EQ(v.referenciasMarcadas(), (QStringList{"CX", "FR", "PO"}));
        // FR removed with the key.
        ASSERT_TRUE(v.escolher(0));
        clicar(v.odonto, {120, 95});
        // Index 1 is FR, the second arrow drawn. The check keeps the key from deleting one of its
        // neighbours.
        ASSERT_EQ(v.odonto->selectedIndex(), 1);
        ASSERT_TRUE(v.apagarEm(v.odonto));
        ASSERT_EQ(v.referenciasMarcadas(), (QStringList{"CX", "PO"}));
        Observacoes o(v.vista);
        ASSERT_TRUE(o.editor);
        o.digitar(QStringLiteral("Controle em 6 meses"));
        ASSERT_TRUE(v.janela().grab().toImage().save(
            pasta + QStringLiteral("/findings-of-the-case-%1.png").arg(QLatin1String(idioma))));
        // The Tools dock with its "Marcadas" tab in front.
        v.vista->findChild<QDockWidget*>(QStringLiteral("pivexDockTools"))->raise();
        QTabWidget* abas = nullptr;
        // Climbs from the table to the tab widget that contains it, so the test does not depend on
        // that widget having a name.
        for (QWidget* w = v.marcadas(); w && !abas; w = w->parentWidget()) abas = qobject_cast<QTabWidget*>(w);
        ASSERT_TRUE(abas);
        // Found only if the table itself is the tab's page, as it is here; the check list's tree
        // lies deeper and needs another search.
        const int aba = abas->indexOf(v.marcadas());
        ASSERT_GE(aba, 0);
        abas->setCurrentIndex(aba);
        QTest::qWait(50);
        EXPECT_TRUE(v.marcadas()->isVisible());
        EXPECT_EQ(abas->tabText(aba),
                  QLatin1String(idioma) == QLatin1String("pt") ? QStringLiteral("Marcadas") : QStringLiteral("Marked"));
        ASSERT_TRUE(v.janela().grab().toImage().save(
            pasta + QStringLiteral("/findings-of-the-case-marked-%1.png").arg(QLatin1String(idioma))));

        // Back to the report and in again.
        QTest::mouseClick(v.vista->findChild<QPushButton*>(QStringLiteral("pivexBackButton")), Qt::LeftButton);
        ASSERT_FALSE(v.vista->isVisible());
        // The Save button of the dock was never clicked: leaving the view writes the note.
        EXPECT_EQ(lerArquivo(v.vista->attendanceContext().observationsFile), QByteArray("Controle em 6 meses"));
        v.entrar();
        ASSERT_TRUE(v.pronta());
        EXPECT_EQ(v.referenciasMarcadas(), (QStringList{"CX", "PO"}));
        // FR must not come back either, so its deletion has to be in what the second entry reads.
        EXPECT_EQ(v.vista->findingTeeth("CX"), QStringList{"11"});
        EXPECT_EQ(v.vista->findingTeeth("PO"), QStringList{"21"});
        EXPECT_EQ(Observacoes(v.vista).editor->toPlainText(), QStringLiteral("Controle em 6 meses"));

        // A new editor window: everything from the files.
        v.chamadas.clear();
        // The old window goes first, together with everything it keeps in memory. The fixture's
        // pointers to the view are invalid from here until entrar() sets them again.
        delete v.e.janela.data();
        v.e.janela = new ReportEditorWindow();
        // The request is built anew, and its hooks still record into the same fixture.
        ASSERT_TRUE(v.e.janela->openReportFile(v.pedido(), false));
        v.entrar();
        ASSERT_TRUE(v.pronta());
        EXPECT_EQ(v.referenciasMarcadas(), (QStringList{"CX", "PO"}));
        EXPECT_EQ(v.vista->findingTeeth("PO"), QStringList{"21"});
        EXPECT_EQ(Observacoes(v.vista).editor->toPlainText(), QStringLiteral("Controle em 6 meses"));
        // The drawings announced again reach the host with their places;
        // the plan's findings do not.
        EXPECT_EQ(v.chamadasCom("drawn"), (QStringList{"drawn CX|D11|Dente 11", "drawn PO|D21|Dente 21"}));
        ASSERT_TRUE(v.janela().grab().toImage().save(
            pasta + QStringLiteral("/findings-of-the-case-again-%1.png").arg(QLatin1String(idioma))));
    }
}

namespace {

/// The tomographic catalogue with its Word groups ("Raiz" before "Dentes")
/// and the installation's check list: a parent with two children, one of
/// them ticked from the start, and an item without help.
void gravarCatalogoComGrupos(const QString&) {
    // The same colours as in gravarCatalogo(), here as signed 32-bit numbers: 0xFFE03030 is
    // -2084816 and 0xFF20A0A0 is -14638944. Raiz has order 1 and Dentes 2, the reverse of the
    // sequence in which the preview test draws them.
    gravarArquivo(QDir::cleanPath(caminhoDados(QStringLiteral("/descricoes.json"))),
                  R"([{"id":1,"nome":"Carie","referencia":"CX","cor":-2084816,"ferramentaPadrao":"seta",
                       "grupoWord":{"id":1,"nome":"Dentes","ordem":2}},
                      {"id":2,"nome":"Fratura de Raiz","referencia":"FR","cor":-14638944,"ferramentaPadrao":"seta",
                       "grupoWord":{"id":2,"nome":"Raiz","ordem":1}},
                      {"id":3,"nome":"Perda","referencia":"PO","ferramentaPadrao":"seta",
                       "grupoWord":{"id":1,"nome":"Dentes","ordem":2}}])");
    // Only item 2 has a separate text for the document, in Anotacao; the others fall back to their
    // Descricao. Item 3 is ticked by its Mostrar and has no Ajuda, which the test of the help box
    // needs.
    gravarArquivo(configuracaoGlobal()->pastaBase + QStringLiteral("/Pivex/CheckList/CheckList.xml"),
                  "<?xml version=\"1.0\"?><ArrayOfFase>"
                  "<Fase><Id>1</Id><Descricao>Exame</Descricao><Pai>0</Pai><Ordem>1</Ordem><OrdemGeral>1</OrdemGeral>"
                  "<Ajuda>Itens do exame</Ajuda></Fase>"
                  "<Fase><Id>2</Id><Descricao>Canal mandibular</Descricao><Pai>1</Pai><Ordem>2</Ordem>"
                  "<OrdemGeral>1</OrdemGeral><Ajuda>Verificar o canal</Ajuda>"
                  "<Anotacao>Canal mandibular avaliado</Anotacao></Fase>"
                  "<Fase><Id>3</Id><Descricao>Seios maxilares</Descricao><Pai>1</Pai><Ordem>3</Ordem>"
                  "<OrdemGeral>1</OrdemGeral><Mostrar>true</Mostrar></Fase>"
                  "<Fase><Id>4</Id><Descricao>Orientar paciente</Descricao><Pai>0</Pai><Ordem>4</Ordem>"
                  "<OrdemGeral>1</OrdemGeral><Ajuda>Entregar a orientação</Ajuda></Fase>"
                  "</ArrayOfFase>");
}

QTextEdit* previaWord(ReportPivexView* vista) {
    return vista->findChild<QTextEdit*>(QStringLiteral("pivexWordPreview"));
}

/// The preview's lines, the no-break space after each square as a space.
QStringList linhasPrevia(ReportPivexView* vista) {
    // The generated HTML puts a no-break space after the square; replaced here, the expected lines
    // can be written with an ordinary space.
    return previaWord(vista)->toPlainText().replace(QChar(0xA0), QLatin1Char(' ')).split(QLatin1Char('\n'));
}

/// Pixels of the preview's picture close to `cor`.
int pixelsDaCor(QWidget* w, const QColor& cor) {
    const QImage img = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // The three differences are added up, unlike in the shared helper of the same name,
            // which tests each channel. Against pure red, (255, 20, 10) differs by 30 and counts,
            // while (255, 20, 20) differs by 40 and does not. The tolerance takes in part of the
            // softened edges.
            if (qAbs(c.red() - cor.red()) + qAbs(c.green() - cor.green()) + qAbs(c.blue() - cor.blue()) < 40) ++n;
        }
    return n;
}

/// The "Check List" tab of the Tools dock in front; its tree.
QTreeWidget* abaChecklist(ReportPivexView* vista) {
    vista->findChild<QDockWidget*>(QStringLiteral("pivexDockTools"))->raise();
    auto* arvore = vista->findChild<QTreeWidget*>(QStringLiteral("pivexChecklistTree"));
    if (!arvore) return nullptr;
    QTabWidget* abas = nullptr;
    // The tree sits inside a page, so the search goes up through its parents until a tab widget is
    // met.
    for (QWidget* w = arvore; w && !abas; w = w->parentWidget()) abas = qobject_cast<QTabWidget*>(w);
    if (!abas) return nullptr;
    // The page is recognised as an ancestor of the tree, since the tree itself is not the page.
    for (int i = 0; i < abas->count(); ++i)
        if (abas->widget(i)->isAncestorOf(arvore)) abas->setCurrentIndex(i);
    QTest::qWait(50);
    // Null also when the tree exists but could not be brought to the front, because clicks on a
    // hidden tree would prove nothing.
    return arvore->isVisible() ? arvore : nullptr;
}

/// A click on the item's check box, where the tree's style draws it.
void clicarCaixa(QTreeWidget* arvore, QTreeWidgetItem* item) {
    QStyleOptionViewItem opcao;
    opcao.initFrom(arvore->viewport());
    opcao.rect = arvore->visualItemRect(item);
    // Without the check indicator among the features the style would reserve no room for the box
    // and give no usable rectangle.
    opcao.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    opcao.text = item->text(0);
    // Asking the style for the position keeps the click right whatever the platform's box size and
    // margins.
    const QRect caixa = arvore->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opcao, arvore);
    QTest::mouseClick(arvore->viewport(), Qt::LeftButton, Qt::NoModifier, caixa.center());
}

QTreeWidgetItem* itemChecklist(QTreeWidget* arvore, const char* texto) {
    // The search covers all levels, as most of the items looked for are children, and compares the
    // whole text.
    const QList<QTreeWidgetItem*> achados =
        arvore->findItems(QString::fromUtf8(texto), Qt::MatchExactly | Qt::MatchRecursive);
    return achados.value(0, nullptr);
}

}  // namespace

TEST(AchadosDoCasoVista, TheWordPreviewFollowsTheFindingsDrawnUnderTheCataloguesGroupHeadings) {
    VistaDoCaso v(gravarCatalogoComGrupos);
    ASSERT_TRUE(v.pronta());
    QTextEdit* previa = previaWord(v.vista);
    ASSERT_TRUE(previa);
    v.vista->findChild<QDockWidget*>(QStringLiteral("pivexDockWordPreview"))->raise();
    EXPECT_TRUE(previa->toPlainText().isEmpty());
    const QColor vermelho(255, 0, 0);
    // The base for the later count: no red may be in the empty preview, or the squares could not
    // be told from something else.
    EXPECT_EQ(pixelsDaCor(previa, vermelho), 0);

    ASSERT_TRUE(v.escolher(4));
    v.seta("CX", "Carie", {60, 80});
    // In marking order Dentes comes first because CX was drawn first, although Raiz has the lower
    // order in the catalogue.
    v.seta("FR", "Fratura de Raiz", {220, 80});
    // Marking order: each finding under its group's heading.
    EXPECT_EQ(linhasPrevia(v.vista), (QStringList{"Dentes", QStringLiteral("\u25A0 Carie: 11"), "Raiz",
                                                  QStringLiteral("\u25A0 Fratura de Raiz: 21")}));
    QTest::qWait(50);
    // Looks at the painted widget, since plain text alone would not show whether the squares have
    // their colour.
    EXPECT_GT(pixelsDaCor(previa, vermelho), 20) << "the findings' colour squares";
    ASSERT_TRUE(previa->grab().toImage().save(pastaTelas() + QStringLiteral("/word-preview-two-teeth.png")));

    // A third finding on D12, then deleted with the key: gone again.
    v.seta("PO", "Perda", {120, 80});
    // The first four lines are unchanged, so only the rest is compared. The heading "Dentes" is
    // written again because FR's group stands in between.
    EXPECT_EQ(linhasPrevia(v.vista).mid(4), (QStringList{"Dentes", QStringLiteral("\u25A0 Perda: 12")}));
    ASSERT_TRUE(v.escolher(0));
    clicar(v.odonto, {120, 95});
    // Index 2 is PO, the third arrow drawn.
    ASSERT_EQ(v.odonto->selectedIndex(), 2);
    ASSERT_TRUE(v.apagarEm(v.odonto));
    ASSERT_EQ(v.referenciasMarcadas(), (QStringList{"CX", "FR"}));
    EXPECT_EQ(linhasPrevia(v.vista), (QStringList{"Dentes", QStringLiteral("\u25A0 Carie: 11"), "Raiz",
                                                  QStringLiteral("\u25A0 Fratura de Raiz: 21")}));
    // Checked in the document text too, which is a separate text from the one in the preview.
    EXPECT_FALSE(v.vista->findingsHtml().contains(QLatin1String("Perda")));
}

TEST(AchadosDoCasoVista, TickedCheckListItemsReachTheDocumentTextAndNotThePreviewAndShowTheirHelp) {
    const QString pasta = pastaTelas();
    for (const char* idioma : {"pt", "en"}) {
        SCOPED_TRACE(idioma);
        Idioma lingua{QString::fromLatin1(idioma)};
        VistaDoCaso v(gravarCatalogoComGrupos);
        ASSERT_TRUE(v.pronta());
        ASSERT_TRUE(v.escolher(4));
        v.seta("CX", "Carie", {60, 80});
        // The same finding on a second tooth, so that the list shows one line with "11, 21".
        v.seta("CX", "Carie", {220, 80});
        v.seta("FR", "Fratura de Raiz", {120, 80});

        QTreeWidget* arvore = abaChecklist(v.vista);
        ASSERT_TRUE(arvore);
        // "Exame" and "Orientar paciente" have the parent 0; the other two hang under "Exame".
        ASSERT_EQ(arvore->topLevelItemCount(), 2);
        QTreeWidgetItem* exame = itemChecklist(arvore, "Exame");
        QTreeWidgetItem* canal = itemChecklist(arvore, "Canal mandibular");
        QTreeWidgetItem* seios = itemChecklist(arvore, "Seios maxilares");
        QTreeWidgetItem* orientar = itemChecklist(arvore, "Orientar paciente");
        ASSERT_TRUE(exame && canal && seios && orientar);
        EXPECT_EQ(canal->parent(), exame);
        EXPECT_TRUE(canal->isHidden() == false && exame->isExpanded());
        EXPECT_EQ(seios->checkState(0), Qt::Checked) << "ticked from the file";

        // Ticked with clicks: a child of the unticked parent and a top item.
        clicarCaixa(arvore, canal);
        clicarCaixa(arvore, orientar);
        ASSERT_EQ(canal->checkState(0), Qt::Checked);
        ASSERT_EQ(orientar->checkState(0), Qt::Checked);
        // Ticking a child leaves its parent alone, so "Exame" must not appear in the text although
        // its children do.
        EXPECT_EQ(exame->checkState(0), Qt::Unchecked);
        const QString lista = QStringLiteral(
            "<p style='margin:8px 0 2px 0;'><b>Dentes</b></p>"
            "<p style='margin:2px 0;'><span style='color:#ff0000;font-size:14px;'>&#9632;</span>&nbsp;<b>Carie: 11, "
            "21</b></p>"
            "<p style='margin:8px 0 2px 0;'><b>Raiz</b></p>"
            "<p style='margin:2px 0;'><span style='color:#ff0000;font-size:14px;'>&#9632;</span>&nbsp;<b>Fratura de "
            "Raiz: 12</b></p>");
        // A ticked item gives its Anotacao if it has one: "Canal mandibular avaliado" and not
        // "Canal mandibular". The other two have none and give their description. Ticked children
        // count even under an unticked parent.
        EXPECT_EQ(v.vista->findingsHtml(),
                  lista + QStringLiteral("<p style='margin:10px 0 4px 0;'><b>Check List</b></p><ul style='margin:0;'>"
                                         "<li>Canal mandibular avaliado</li><li>Seios maxilares</li>"
                                         "<li>Orientar paciente</li></ul>"));
        EXPECT_FALSE(previaWord(v.vista)->toPlainText().contains(QLatin1String("Canal")));
        EXPECT_EQ(linhasPrevia(v.vista), (QStringList{"Dentes", QStringLiteral("\u25A0 Carie: 11, 21"), "Raiz",
                                                      QStringLiteral("\u25A0 Fratura de Raiz: 12")}));

        // Selecting an item shows its help; one without help empties the box.
        auto* ajuda = v.vista->findChild<QPlainTextEdit*>(QStringLiteral("pivexChecklistText"));
        ASSERT_TRUE(ajuda);
        // Twenty pixels right of the row's centre is well away from the box at its left end, so
        // the click selects the item without toggling it.
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, Qt::NoModifier,
                          arvore->visualItemRect(canal).center() + QPoint(20, 0));
        EXPECT_EQ(ajuda->toPlainText(), QStringLiteral("Verificar o canal"));
        EXPECT_EQ(canal->checkState(0), Qt::Checked) << "a click on the text does not untick";
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, Qt::NoModifier,
                          arvore->visualItemRect(seios).center() + QPoint(20, 0));
        EXPECT_TRUE(ajuda->toPlainText().isEmpty());
        EXPECT_EQ(ajuda->placeholderText(), QLatin1String(idioma) == QLatin1String("pt")
                                                ? QStringLiteral("Selecione um item do check list para ver o texto.")
                                                : QStringLiteral("Select a check list item to view the text."));
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, Qt::NoModifier,
                          arvore->visualItemRect(orientar).center() + QPoint(20, 0));
        EXPECT_EQ(ajuda->toPlainText(), QStringLiteral("Entregar a orientação"));

        v.vista->findChild<QDockWidget*>(QStringLiteral("pivexDockWordPreview"))->raise();
        QTest::qWait(50);
        ASSERT_TRUE(v.janela().grab().toImage().save(
            pasta + QStringLiteral("/word-preview-and-check-list-%1.png").arg(QLatin1String(idioma))));
        ASSERT_TRUE(previaWord(v.vista)->grab().toImage().save(
            pasta + QStringLiteral("/word-preview-%1.png").arg(QLatin1String(idioma))));
        ASSERT_TRUE(arvore->parentWidget()->grab().toImage().save(
            pasta + QStringLiteral("/check-list-%1.png").arg(QLatin1String(idioma))));

        // Unticking a box takes its text out again.
        clicarCaixa(arvore, orientar);
        // Read straight after the click, so the document text has to follow the box without a save
        // or a reload.
        EXPECT_FALSE(v.vista->findingsHtml().contains(QLatin1String("Orientar")));
        // Entering the attendance again reloads the list with the file's ticks.
        v.vista->reloadFromContext();
        // Fetched again because the list is loaded anew; the item pointers taken before the reload
        // must not be used any more.
        arvore = abaChecklist(v.vista);
        ASSERT_TRUE(arvore);
        // The user's tick is gone, as the file holds no Mostrar for this item; ticks last only
        // until the next reload.
        EXPECT_EQ(itemChecklist(arvore, "Canal mandibular")->checkState(0), Qt::Unchecked);
        EXPECT_TRUE(ajuda->toPlainText().isEmpty());
    }
}

TEST(AchadosDoCasoVista, WithDoubleDescriptionTheDocumentTextHasTheImpressionsAndTheGeneralTextBoxRegenerates) {
    // The setting belongs to the whole process, so the old value is kept and put back at the end
    // for the tests that follow.
    const QString antes = configuracaoGlobal()->valor(QStringLiteral("DescricaoDupla"));
    // Set before the fixture is built, so that the view finds it on its first entry.
    configuracaoGlobal()->gravarValor(QStringLiteral("DescricaoDupla"), QStringLiteral("S"), false);
    VistaDoCaso v([](const QString&) {
        // No check list: another test of this process may have left one.
        for (const char* pasta : {"/Pivex", "/pivex"})
            QDir(configuracaoGlobal()->pastaBase + QLatin1String(pasta)).removeRecursively();
        // Replaces the catalogue the fixture wrote a moment before. The one tool entry carries all
        // three texts with both flags set, so every section of the document can be seen from a
        // single finding.
        gravarArquivo(QDir::cleanPath(caminhoDados(QStringLiteral("/descricoes.json"))),
                      R"([{"id":1,"nome":"Carie","referencia":"CX","ferramentaPadrao":"seta",
                           "grupoWord":{"id":1,"nome":"Dentes","ordem":1},
                           "ferramentas":[{"ferramenta":"seta","texto":"Lesão de cárie","texto2":"Cárie em []",
                                           "mostrarDente":true,"texto3":"Cáries em []","mostrarGeral":true}]}])");
    });
    ASSERT_TRUE(v.pronta());
    // The impressions appear only for a tomographic type; a different fixture type should fail
    // here and not in the long comparison below.
    ASSERT_EQ(v.vista->attendanceContext().odontogramType, QStringLiteral("tom"));
    ASSERT_TRUE(v.escolher(4));
    v.seta("CX", "Carie", {60, 80});
    v.seta("CX", "Carie", {220, 80});
    const QString lista = QStringLiteral(
        "<p style='margin:8px 0 2px 0;'><b>Dentes</b></p><p style='margin:2px 0;'><span "
        "style='color:#ff0000;font-size:14px;'>&#9632;</span>&nbsp;<b>Lesão de cárie: 11, 21</b></p>");
    // The placeholder of texto2 takes the region's label, so there is one heading and one item for
    // each tooth: "Cárie em Dente 11".
    const QString impressoes = QStringLiteral(
        "<p style='margin:12px 0 4px 0;'><b>IMPRESSÕES DIAGNÓSTICAS:</b></p>"
        "<p style='margin:4px 0 0 0;'>&#9702; <b>Dente 11:</b></p><ul style='margin:0;'><li>Cárie em Dente 11</li></ul>"
        "<p style='margin:4px 0 0 0;'>&#9702; <b>Dente 21:</b></p><ul style='margin:0;'><li>Cárie em Dente "
        "21</li></ul>");
    // The general text names all the teeth at once and by number, "11, 21", in a single item for
    // the finding.
    const QString gerais = QStringLiteral(
        "<p style='margin:4px 0 0 0;'><b>Geral:</b></p><ul style='margin:0;'><li>Cáries em 11, 21</li></ul>");
    EXPECT_EQ(v.vista->findingsHtml(), lista + impressoes + gerais);
    // The preview shows the list only, although the document text has the other two sections as
    // well.
    EXPECT_EQ(linhasPrevia(v.vista), (QStringList{"Dentes", QStringLiteral("\u25A0 Lesão de cárie: 11, 21")}));

    // The tools panel's "Texto Geral" box, clicked off and on again.
    v.vista->findChild<QDockWidget*>(QStringLiteral("pivexDockTools"))->raise();
    QTest::qWait(30);
    QCheckBox* geral = v.vista->toolsPanel()->generalTextCheck();
    ASSERT_TRUE(geral && geral->isVisible() && geral->isChecked());
    // Eight pixels from the left at half height falls on the box or its label; the widget's centre
    // could be empty space that does not react.
    QTest::mouseClick(geral, Qt::LeftButton, Qt::NoModifier, QPoint(8, geral->height() / 2));
    ASSERT_FALSE(geral->isChecked());
    // Only the general part goes: the box does not touch the impressions per region.
    EXPECT_EQ(v.vista->findingsHtml(), lista + impressoes);
    QTest::mouseClick(geral, Qt::LeftButton, Qt::NoModifier, QPoint(8, geral->height() / 2));
    EXPECT_EQ(v.vista->findingsHtml(), lista + impressoes + gerais);
    configuracaoGlobal()->gravarValor(QStringLiteral("DescricaoDupla"), antes, false);
}

TEST(AchadosDoCasoVista, ACheckListWithACycleAndASelfParentShowsEveryItemAndItsTicksAreCollected) {
    VistaDoCaso v([](const QString&) {
        // Only the odd spelling exists, also after another test of this
        // process.
        QDir(configuracaoGlobal()->pastaBase + QStringLiteral("/Pivex")).removeRecursively();
        // A and B name each other as parent, S names itself and F hangs under A. Following parents
        // upward without a stop would never end, and starting only from items without a parent
        // would show none of these four.
        gravarArquivo(
            configuracaoGlobal()->pastaBase + QStringLiteral("/pivex/checklist/CHECKLIST.XML"),
            "<ArrayOfFase>"
            "<Fase><Id>a</Id><Descricao>A</Descricao><Pai>b</Pai><Ordem>1</Ordem><Mostrar>true</Mostrar></Fase>"
            "<Fase><Id>b</Id><Descricao>B</Descricao><Pai>a</Pai><Ordem>2</Ordem><Mostrar>true</Mostrar></Fase>"
            "<Fase><Id>s</Id><Descricao>S</Descricao><Pai>s</Pai><Ordem>3</Ordem><Mostrar>TRUE</Mostrar></Fase>"
            "<Fase><Id>f</Id><Descricao>F</Descricao><Pai>a</Pai><Ordem>4</Ordem><Mostrar>true</Mostrar></Fase>"
            "</ArrayOfFase>");
    });
    ASSERT_TRUE(v.pronta());
    QTreeWidget* arvore = abaChecklist(v.vista);
    ASSERT_TRUE(arvore);
    // Found whatever its case; the cycle's members and the self-parent at
    // the top level, the child of a cycle member under it.
    ASSERT_EQ(arvore->topLevelItemCount(), 3);
    EXPECT_EQ(arvore->topLevelItem(0)->text(0), QStringLiteral("A"));
    EXPECT_EQ(arvore->topLevelItem(1)->text(0), QStringLiteral("B"));
    EXPECT_EQ(arvore->topLevelItem(2)->text(0), QStringLiteral("S"));
    // F has an ordinary parent, so it keeps its place under A even though A belongs to the cycle.
    ASSERT_EQ(arvore->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(arvore->topLevelItem(0)->child(0)->text(0), QStringLiteral("F"));
    // Each item is followed by its children, so F with order 4 comes right after A and before B
    // with order 2. S is included although its Mostrar is written in capitals.
    EXPECT_EQ(v.vista->checklistHtml(),
              QStringLiteral("<p style='margin:10px 0 4px 0;'><b>Check List</b></p><ul style='margin:0;'>"
                             "<li>A</li><li>F</li><li>B</li><li>S</li></ul>"));
    // No findings: the document text is the check list alone, the preview
    // empty.
    EXPECT_EQ(v.vista->findingsHtml(), v.vista->checklistHtml());
    EXPECT_TRUE(previaWord(v.vista)->toPlainText().isEmpty());
    // The folder is shared by the tests of this process, and a list left behind would add its
    // ticked items to their document texts.
    QDir(configuracaoGlobal()->pastaBase + QStringLiteral("/pivex")).removeRecursively();
}
