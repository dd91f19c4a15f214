// The plan's findings in the shown window: the phase dialog (its text cut
// at 499 characters, Cancel, the description and region chosen in its
// search form, the detail page following the parent), arming the findings
// tool once per state, clearing every finding with one save, and the
// dynamic report form made once in the planning panel, whose buttons reach
// the report editor.
#include "JanelaRelatorios.h"

#include "app/ui/CDicaFerramentaCursor.h"
#include "drawings/CEditorDesenhos.h"
#include "panels/CPlanejamentoWidget.h"
#include "stores/CBuildPST.h"
#include "stores/CDescricao.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CRegiao.h"
#include "stores/ListaRegistros.h"
#include "views/slices/CCortesMPR.h"
#include "voice/ui/CfrmLaudoDinamico.h"
#include "voice/ui/CfrmPesquisaDescricao.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include <functional>

using namespace ozra::teste;

namespace {

// Fixture for the tests below. The catalogue order matters because they pick by position: grid row
// 0 is Cárie, row 1 is Lesão, and the one region sits at index 1 of the region box, after its
// placeholder. The two sombra values differ so that a style flag taken from the wrong entry shows.
struct Achados : JanelaRelatorios {
    Achados() {
        CDescricao carie;
        carie.nome = QStringLiteral("Cárie");
        carie.referencia = QStringLiteral("CARIE");
        carie.sombra = false;
        CDescricao lesao;
        lesao.nome = QStringLiteral("Lesão <periapical>");
        lesao.referencia = QStringLiteral("LESAO");
        lesao.sombra = true;
        *j.dados()->descricoes() = {carie, lesao};
        CRegiao dente;
        dente.nome = QStringLiteral("Dente 11");
        dente.abreviado = QStringLiteral("11");
        *j.dados()->regioes() = {dente};
        j.carregarFases();
    }
    CFases* raiz() { return buscarPorIdLista(j.dados()->fases()->fases, 8999); }
    // Appends a phase directly to the case's list, bypassing the interface. The tree exists only
    // through `pai`: a null parent leaves the phase outside the report root. The list holds the
    // raw pointer, and no test deletes it.
    CFases* fase(std::int32_t id, CFases* pai) {
        auto* f = new CFases();
        f->numero = id;
        f->setDescricao(QStringLiteral("Fase %1").arg(id));
        f->pai = pai;
        j.dados()->fases()->fases << f;
        return f;
    }
    /// Runs the phase dialog for `f`, acting on it with `acao`, which gives
    /// the dialog's result.
    bool dialogo(CFases* f, std::function<int(QDialog*, CfrmPesquisaDescricao*, QTextEdit*)> acao) {
        // The answer is registered before getGUI, which runs the dialog and so calls it. A dialog
        // without its two parts is rejected, so `acao` gets no null pointer and the call still
        // returns.
        r.roteiro.responderDialogo([acao](QDialog* d) {
            auto* pesquisa = d->findChild<CfrmPesquisaDescricao*>();
            auto* texto = d->findChild<QTextEdit*>(QStringLiteral("txtDialogoFase"));
            EXPECT_TRUE(pesquisa && texto);
            if (!pesquisa || !texto) return int(QDialog::Rejected);
            return acao(d, pesquisa, texto);
        });
        return j.getGUI(f);
    }
};

// Puts a drawing straight into the study's editor list, with no mouse work. The tests vary only
// the tag, which decides whether clearing the findings takes the drawing away.
CDesenho* desenhoCom(CVolumeCTR& e, const QString& tag) {
    auto* d = new CDesenho();
    d->tipo = 4;
    d->tag = tag;
    d->lado = 3;
    e.cortes->editorDesenhos->desenhos << d;
    return d;
}

}  // namespace

TEST(AchadosJanela, ThePhaseDialogStoresTheTextCutAt499AndCancelChangesNothing) {
    Achados t;
    CFases* f = t.fase(9200, t.raiz());
    textoParaStd(f, QStringLiteral("antes"));
    // The two lengths pin the limit from both sides: of 600 characters the first 499 stay and 101
    // are dropped, while a text of exactly 499 must come through whole.
    const QString longo(600, QLatin1Char('a'));
    const QString exato(499, QLatin1Char('b'));
    EXPECT_TRUE(t.dialogo(f, [&](QDialog* d, CfrmPesquisaDescricao*, QTextEdit* texto) {
        // The dialog's form: the window's text box inside the search form,
        // Ok as the default button.
        EXPECT_EQ(texto->toPlainText(), QStringLiteral("antes"));
        EXPECT_GE(d->minimumWidth(), 500);
        EXPECT_EQ(d->size(), QSize(1437, 976));
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("btnOk"));
        EXPECT_TRUE(ok && ok->isDefault());
        texto->setPlainText(longo);
        return int(QDialog::Accepted);
    }));
    EXPECT_EQ(f->textoAnotacao(), longo.left(499));
    EXPECT_TRUE(t.estudo().alterado);
    EXPECT_TRUE(t.dialogo(f, [&](QDialog*, CfrmPesquisaDescricao*, QTextEdit* texto) {
        texto->setPlainText(exato);
        return int(QDialog::Accepted);
    }));
    EXPECT_EQ(f->textoAnotacao(), exato);
    // Cancel: nothing changes.
    const QString nome = f->textoDescricao();
    // The accepted dialogs left the flag on, so it is lowered here; otherwise the check after
    // Cancel could not tell an untouched study from a changed one.
    t.estudo().alterado = false;
    EXPECT_FALSE(t.dialogo(f, [&](QDialog*, CfrmPesquisaDescricao* p, QTextEdit* texto) {
        texto->setPlainText(QStringLiteral("descartado"));
        // Setting the current cell does not emit cellClicked, which Qt sends for a mouse click, so
        // the signal is emitted by hand. A description really is picked before the rejection,
        // which gives the empty `achado` below its meaning.
        p->gradeDescricoes()->setCurrentCell(0, 0);
        emit p->gradeDescricoes()->cellClicked(0, 0);
        return int(QDialog::Rejected);
    }));
    EXPECT_EQ(f->textoAnotacao(), exato);
    EXPECT_EQ(f->textoDescricao(), nome);
    EXPECT_TRUE(f->achado.isEmpty());
    EXPECT_FALSE(t.estudo().alterado);
    EXPECT_FALSE(t.j.getGUI(nullptr));
    // The text box is the window's and outlives the dialogs.
    EXPECT_EQ(t.j.findChild<QTextEdit*>(QStringLiteral("txtDialogoFase")), nullptr);
}

TEST(AchadosJanela, TheDescriptionAndRegionChosenNameTheFinding) {
    Achados t;
    CFases* f = t.fase(9200, t.raiz());
    // Region 21 is not in the catalogue, which knows only 11. Its survival after Ok shows that an
    // unchosen region neither clears nor replaces the phase's own.
    f->regiao = QStringLiteral("21");
    EXPECT_TRUE(t.dialogo(f, [](QDialog*, CfrmPesquisaDescricao* p, QTextEdit*) {
        QTableWidget* g = p->gradeDescricoes();
        EXPECT_EQ(g->rowCount(), 2);
        EXPECT_EQ(g->item(1, 0)->text(), QStringLiteral("Lesão <periapical>"));
        // A click on the second row, as the user does.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(1, 0)).center());
        return int(QDialog::Accepted);
    }));
    // The chosen entry is split over two fields: its name becomes the phase's description, angle
    // brackets included, and its reference becomes `achado`.
    EXPECT_EQ(f->textoDescricao(), QStringLiteral("Lesão <periapical>"));
    EXPECT_EQ(f->achado, QStringLiteral("LESAO"));
    // No region chosen: the phase keeps its own.
    EXPECT_EQ(f->regiao, QStringLiteral("21"));
    EXPECT_TRUE(t.dialogo(f, [](QDialog*, CfrmPesquisaDescricao* p, QTextEdit*) {
        QComboBox* c = p->comboRegiao();
        EXPECT_EQ(c->count(), 2);
        EXPECT_EQ(c->itemText(0), QStringLiteral("<Selecione>"));
        // Index 1 is "Dente 11", but the phase stores the short form "11", not the name shown in
        // the box.
        c->setCurrentIndex(1);
        return int(QDialog::Accepted);
    }));
    EXPECT_EQ(f->regiao, QStringLiteral("11"));
    // No description was picked in this second dialog, so the finding from the first one must
    // remain.
    EXPECT_EQ(f->achado, QStringLiteral("LESAO"));
}

TEST(AchadosJanela, TheDetailPageFollowsTheParent) {
    Achados t;
    CFases* item = t.fase(9200, t.raiz());
    CFases* detalhe = t.fase(9201, item);
    // The parent alone separates the cases: 9200 hangs on root 8999 and gets the manual tab only,
    // while 9201 hangs on 9200 and gets a second tab.
    const struct {
        CFases* fase;
        bool detalhe;
    } casos[] = {{item, false}, {detalhe, true}};
    for (const auto& c : casos) {
        // The expectations sit inside the dialog's callback. If no dialog opened they would be
        // skipped silently, so this flag proves that they ran.
        bool visto = false;
        t.dialogo(c.fase, [&](QDialog*, CfrmPesquisaDescricao* p, QTextEdit*) {
            visto = true;
            EXPECT_EQ(p->mostrarInteligente(), c.detalhe);
            EXPECT_EQ(p->abas()->count(), c.detalhe ? 2 : 1);
            EXPECT_EQ(p->abas()->tabText(0), QStringLiteral("Manual"));
            return int(QDialog::Rejected);
        });
        EXPECT_TRUE(visto);
    }
}

TEST(AchadosJanela, TheFindingsToolIsArmedOncePerState) {
    Achados t;
    CVolumeCTR& e = t.estudo();
    ASSERT_TRUE(e.cortes && e.cortes->editorDesenhos);
    CEditorDesenhos& editor = *e.cortes->editorDesenhos;
    // A mark the arming replaces: where it stays, the tool was not armed.
    const auto marcar = [&] {
        e.descricaoChave = QStringLiteral("marca");
        editor.tagPendente = QStringLiteral("marca");
    };
    const auto armado = [&] { return e.descricaoChave != QStringLiteral("marca"); };
    // "  SELECIONAR ": the tip hides and nothing is armed.
    mostrarDicaFerramentaCursor(QStringLiteral("seta"), QStringLiteral("11"));
    // The tip is shown first and checked to have text, so that its being empty later can only come
    // from the selection tool.
    ASSERT_TRUE(CDicaFerramentaCursor::instancia());
    EXPECT_FALSE(CDicaFerramentaCursor::instancia()->texto().isEmpty());
    PivexToolState s;
    s.toolName = QStringLiteral("  SELECIONAR ");
    marcar();
    t.j.armarFerramentaPivex(s);
    EXPECT_TRUE(CDicaFerramentaCursor::instancia()->texto().isEmpty());
    EXPECT_FALSE(armado());

    s.toolName = QStringLiteral("Seta");
    // Written in lower case on purpose: the catalogue holds CARIE. The lookup ignores case, yet
    // the study and the editor keep the reference as it was given.
    s.descriptionReference = QStringLiteral("carie");
    s.regionReference = QStringLiteral("11");
    s.regionName = QStringLiteral("Dente 11");
    s.labelText = QStringLiteral("Cárie 11");
    s.colourArgb = 0xff008080u;
    s.lineThickness = 3;
    s.textSize = 12;
    s.autoBold = true;
    t.j.armarFerramentaPivex(s);
    EXPECT_EQ(e.descricaoChave, QStringLiteral("carie"));
    EXPECT_EQ(e.descricaoGrupo, QStringLiteral("11"));
    EXPECT_EQ(e.descricaoNome, QStringLiteral("Dente 11"));
    EXPECT_EQ(editor.tagPendente, QStringLiteral("carie"));
    EXPECT_EQ(static_cast<std::uint32_t>(editor.cor), 0xff008080u);
    EXPECT_EQ(editor.espessuraTexto, 3);
    EXPECT_FLOAT_EQ(editor.tamanhoFonteSeta, 12.0f);
    EXPECT_TRUE(editor.negritoSeta);
    // The style flag: the catalogue's description (by reference, any case).
    EXPECT_FALSE(editor.sombraSeta);
    // The same state again arms nothing.
    marcar();
    t.j.armarFerramentaPivex(s);
    EXPECT_FALSE(armado());
    // Only the region label changes: armed again.
    s.regionName = QStringLiteral("Incisivo");
    t.j.armarFerramentaPivex(s);
    EXPECT_TRUE(armado());
    EXPECT_EQ(e.descricaoNome, QStringLiteral("Incisivo"));
    // The other description's own flag.
    s.descriptionReference = QStringLiteral("Lesão <periapical>");
    t.j.armarFerramentaPivex(s);
    EXPECT_TRUE(editor.sombraSeta);
    // Without a description catalogue the style flag stays on.
    t.j.dados()->descricoes()->clear();
    s.descriptionReference = QStringLiteral("CARIE");
    // Turned off by hand, so that only arming with the empty catalogue can turn it on again.
    editor.sombraSeta = false;
    t.j.armarFerramentaPivex(s);
    EXPECT_EQ(e.descricaoChave, QStringLiteral("CARIE"));
    EXPECT_TRUE(editor.sombraSeta);
    // The key joins the state's fields with bars: "Seta" is lowered to "seta", the reference keeps
    // its case, 0xff008080 is written in decimal as 4278222976, and bold becomes 1. A new field
    // that should cause arming again has to enter this key.
    EXPECT_EQ(QUZ3dView::chaveFerramentaPivex(s), QStringLiteral("seta|CARIE|Cárie 11|4278222976|3|12|1|11|Incisivo"));
    // Without a study nothing is armed.
    marcar();
    tirarEstudo(t.j);
    // A different tool name makes a new key, so the rule against arming the same state twice
    // cannot be what stops this call. The study is put back before the check.
    s.toolName = QStringLiteral("linha");
    t.j.armarFerramentaPivex(s);
    devolverEstudo(t.j, &e);
    EXPECT_FALSE(armado());
}

// Both clearing calls come before the event loop runs, so they share one pending save.
// processEvents carries it out and lowers the pending flag, and the count grows by one over the
// earlier value.
TEST(AchadosJanela, ClearingTwiceSavesOnceAndRemovesOnlyFindingDrawings) {
    Achados t;
    CVolumeCTR& e = t.estudo();
    CFases* item = t.fase(9200, t.raiz());
    CFases* detalhe = t.fase(9201, item);
    CFases* outra = t.fase(9300, nullptr);
    desenhoCom(e, QStringLiteral("CARIE"));
    // A tag of blanks alone counts as no finding reference. Of the three drawings only the CARIE
    // one goes, which leaves two.
    desenhoCom(e, QStringLiteral("  "));
    CDesenho* comum = desenhoCom(e, QString());
    const int antes = t.j.gravacoesAchados();
    t.j.limparAchadosPivexNoOzra();
    t.j.limparAchadosPivexNoOzra();
    EXPECT_TRUE(t.estudo().alterado);
    EXPECT_TRUE(t.j.persistenciaAchadosPendente);
    QCoreApplication::processEvents();
    EXPECT_FALSE(t.j.persistenciaAchadosPendente);
    EXPECT_EQ(t.j.gravacoesAchados(), antes + 1);
    const QList<CFases*>& plano = t.j.dados()->fases()->fases;
    // From here on the removed phases are only compared as addresses and not read, since clearing
    // may have freed them.
    EXPECT_FALSE(plano.contains(item));
    EXPECT_FALSE(plano.contains(detalhe));
    EXPECT_TRUE(plano.contains(outra));
    EXPECT_TRUE(plano.contains(t.raiz()));
    // Only the drawing with a finding reference went.
    const QList<CDesenho*>& desenhos = e.cortes->editorDesenhos->desenhos;
    ASSERT_EQ(desenhos.size(), 2);
    EXPECT_TRUE(desenhos.contains(comum));
}

TEST(AchadosJanela, TheDynamicReportFormIsMadeOnceAndItsButtonsReachTheEditor) {
    Achados t;
    ASSERT_FALSE(t.j.laudoDinamico());
    t.j.garantirLaudoDinamicoPlanejamento();
    CfrmLaudoDinamico* form = t.j.laudoDinamico();
    ASSERT_TRUE(form);
    t.j.garantirLaudoDinamicoPlanejamento();
    EXPECT_EQ(t.j.laudoDinamico(), form);
    EXPECT_EQ(t.j.findChildren<CfrmLaudoDinamico*>().size(), 1);
    // In the planning panel's report section.
    EXPECT_EQ(form->parentWidget(), t.j.ui->widPlanejamento->frameLaudo());
    EXPECT_EQ(form->parentWidget()->objectName(), QStringLiteral("fmeHoldLaudo"));
    // The planning panel's report header opens the section.
    t.j.ui->tabWidget->setCurrentWidget(t.j.ui->tabPlanejamento);
    // The header is clicked only while the section is closed; an open one is left as it is.
    if (!t.j.ui->widPlanejamento->laudoAberto())
        QTest::mouseClick(t.j.ui->widPlanejamento->findChild<QPushButton*>(QStringLiteral("btnACCLaudo")),
                          Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->botaoModelosDocumento()->text(), QStringLiteral("Modelos de documento"));
    QTest::mouseClick(form->botaoModelosDocumento(), Qt::LeftButton);
    QTest::mouseClick(form->botaoEditorRelatorios(), Qt::LeftButton);
    // The count is asserted before the indexing below. The requests are recorded in click order,
    // document models first.
    ASSERT_EQ(t.pedidos.size(), 2);
    EXPECT_EQ(t.pedidos[0].action, QStringLiteral("abrirmodelosdocumento"));
    EXPECT_EQ(t.pedidos[1].action, QStringLiteral("criar"));
}

TEST(AchadosJanela, TheFormRemovesAFindingWithItsSubPhases) {
    Achados t;
    t.j.garantirLaudoDinamicoPlanejamento();
    CfrmLaudoDinamico* form = t.j.laudoDinamico();
    ASSERT_TRUE(form);
    CFases* item = t.fase(9200, t.raiz());
    CFases* detalhe = t.fase(9201, item);
    CFases* neto = t.fase(9202, detalhe);
    CFases* vizinho = t.fase(9203, t.raiz());
    // The current phase lies inside the branch to be removed, so the removal must reset it to null
    // or the study would keep pointing at a phase no longer in the plan.
    t.estudo().faseAtual = detalhe;
    QSignalSpy fases(form, &CfrmLaudoDinamico::signalFasesLaudoExcluidas);
    // Neither 0 nor 4242 names a phase made here, and both must be refused before the real
    // removal. Removing 9200 then takes 9201 and 9202 along and spares the sibling 9203.
    EXPECT_FALSE(form->removerAchado(0));
    EXPECT_FALSE(form->removerAchado(4242));
    EXPECT_TRUE(form->removerAchado(9200));
    const QList<CFases*>& plano = t.j.dados()->fases()->fases;
    EXPECT_FALSE(plano.contains(item) || plano.contains(detalhe) || plano.contains(neto));
    EXPECT_TRUE(plano.contains(vizinho));
    EXPECT_EQ(t.estudo().faseAtual, nullptr);
    EXPECT_TRUE(t.estudo().alterado);
    // Removed on request: the form tells nothing.
    EXPECT_EQ(fases.count(), 0);
    // Phase 9203 is still in the plan, so the refusal comes from the absent current study alone.
    // The setting is global and is restored afterwards for whatever runs next.
    configuracaoGlobal()->volumeAtual = nullptr;
    EXPECT_FALSE(form->removerAchado(9203));
    configuracaoGlobal()->volumeAtual = &t.estudo();
}
