// The dynamic report form in the shown window over the phantom study: the
// planning panel's report section, its grids and buttons clicked as a user
// does, its context menu answered through the scripted seam, the window's
// key, menu actions and Alt+F3, the phase dialog that a new item opens, and
// the descriptive text and its upload against the loopback HTTP server.
#include "ComparaCaptura.h"
#include "JanelaRelatorios.h"
#include "LaudoPlanejamento.h"

#include "app/AreaTrabalho.h"
#include "app/CPosicao.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "drawings/CEditorDesenhos.h"
#include "panels/CPlanejamentoWidget.h"
#include "stores/CBuildPST.h"
#include "stores/CDescricao.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CRegiao.h"
#include "stores/ListaRegistros.h"
#include "stores/RegistroCaso.h"
#include "support/ServidorHttpTeste.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "voice/ui/CfrmLaudoDinamico.h"
#include "volume/caso/PlanoTratamentoArquivo.h"
#include "web/LimitesRede.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextEdit>

#include <vtkCamera.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cstring>
#include <functional>

using namespace ozra::teste;

namespace {

// Role under which column 0 of both grids holds the phase number; idLinha reads it back, so it
// must match the role the form writes.
constexpr int kIdPapel = Qt::StatusTipRole;

// Base of the tests here: a window with one patient, two regions, one description and the report
// form open. Its helpers act through clicks, menus and dialogs, and the answer to a dialog is
// queued before the action that opens it. Each test builds its own, so phases and row numbers
// start afresh.
struct Laudo : JanelaRelatorios {
    // Set as the constructor's last step but one. The fixture only borrows the form and never
    // deletes it.
    CfrmLaudoDinamico* form = nullptr;

    // The lists are filled before the form opens, and later checks rest on their content: "cari"
    // completes to the default text of the one description, region "36" prints as "Dente 36", and
    // the region box has three entries, a placeholder and these two.
    explicit Laudo(const char* idioma = "pt-BR") : JanelaRelatorios(QStringLiteral("Paciente 1"), idioma) {
        CDescricao carie;
        carie.nome = QString::fromUtf8("C\xc3\xa1rie");
        carie.referencia = QStringLiteral("CARI");
        carie.textoPadrao = QString::fromUtf8("C\xc3\xa1rie oclusal");
        *j.dados()->descricoes() = {carie};
        CRegiao dente;
        dente.nome = QStringLiteral("Dente 36");
        dente.abreviado = QStringLiteral("36");
        CRegiao outro;
        outro.nome = QStringLiteral("Dente 11");
        outro.abreviado = QStringLiteral("11");
        *j.dados()->regioes() = {dente, outro};
        // The report root is the largest id: the first item is 9101.
        form = abrirLaudoDinamico(j);
        // Opening the form is not what the tests measure; with the flag cleared here, a later true
        // value comes from what the test itself did.
        estudo().alterado = false;
    }
    // The phase with number 8999 is the parent of the items; details hang under an item in turn.
    CFases* raiz() { return buscarPorIdLista(j.dados()->fases()->fases, 8999); }
    // Looks the number up in the plan's own list and gives null when no phase has it, which is how
    // tests see that a phase is gone or was never made.
    CFases* fase(int id) { return buscarPorIdLista(j.dados()->fases()->fases, id); }
    QTableWidget* itens() { return form->gradeItens(); }
    QTableWidget* detalhes() { return form->gradeDetalhes(); }
    // Found by object name, so renaming a button in the form breaks the tests at run time and not
    // at compile time.
    QPushButton* botao(const char* nome) { return form->findChild<QPushButton*>(QLatin1String(nome)); }

    /// Answers the window's phase dialog: its text box gets `texto`.
    void aceitarFase(const QString& texto = QString(), bool aceitar = true) {
        // Only queues the answer, nothing opens yet. The text and the verdict are captured by
        // value because the lambda runs later, when this function has already returned.
        r.roteiro.responderDialogo([texto, aceitar](QDialog* d) {
            auto* caixa = d->findChild<QTextEdit*>(QStringLiteral("txtDialogoFase"));
            EXPECT_TRUE(caixa);
            if (caixa) caixa->setPlainText(texto);
            return int(aceitar ? QDialog::Accepted : QDialog::Rejected);
        });
    }
    /// "Novo Item" clicked, the phase dialog accepted with `texto`.
    CFases* novoItem(const QString& texto = QString()) {
        // The answer must be waiting before the click, since the click opens the dialog and does
        // not come back until it is closed.
        aceitarFase(texto);
        QTest::mouseClick(botao("btnNovoAchado"), Qt::LeftButton);
        QCoreApplication::processEvents();
        // A new phase becomes the study's current one, so this is the item just made. If nothing
        // was made it is whatever was current before, so a non-null result alone does not prove a
        // new item.
        return estudo().faseAtual;
    }
    /// "Novo Detalhe" for the items grid's row `linha`.
    CFases* novoDetalhe(int linha, const QString& texto = QString()) {
        // The button adds to the selected item, so the row is clicked first. That click also makes
        // the item current and restores its saved view.
        clicar(itens(), linha);
        aceitarFase(texto);
        QTest::mouseClick(botao("btnNovoDetalhe"), Qt::LeftButton);
        QCoreApplication::processEvents();
        return estudo().faseAtual;
    }
    // The assertion leaves only this helper: with a missing row the failure is recorded, and the
    // calling test carries on with the selection it had.
    void clicar(QTableWidget* g, int linha) {
        QTableWidgetItem* c = g->item(linha, 0);
        ASSERT_TRUE(c) << linha;
        // The cell's rectangle is in viewport coordinates; for a row scrolled out of sight its
        // centre would lie outside the viewport and the click would miss it.
        g->scrollToItem(c);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(c).center());
        QCoreApplication::processEvents();
    }
    /// A right click on row `linha` whose menu entry `entrada` is chosen;
    /// false when no menu came up.
    bool menu(QTableWidget* g, int linha, const char* entrada) {
        // The number of menus asked for so far. Comparing with it at the end tells a menu raised
        // by this click from earlier ones.
        const int antes = r.roteiro.menusPedidos.size();
        QStringList vistos;
        r.roteiro.responderMenu([entrada, &vistos](QMenu* m) {
            for (QAction* a : m->findChildren<QAction*>())
                if (!a->objectName().isEmpty()) vistos << a->objectName();
            // Null when the menu has no entry of that name, which chooses nothing.
            return m->findChild<QAction*>(QLatin1String(entrada));
        });
        // A row without a cell, or -1, gives a point 5 pixels from the left and 3 above the
        // bottom, which is below the last row as long as the rows do not fill the grid.
        const QPoint p = linha >= 0 && g->item(linha, 0) ? g->visualItemRect(g->item(linha, 0)).center()
                                                         : QPoint(5, g->viewport()->height() - 3);
        // The context menu event is built by hand and sent to the viewport, which is where a table
        // receives mouse input. sendEvent is synchronous, so the menu and any dialog behind its
        // entry are over when it returns.
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, g->viewport()->mapToGlobal(p));
        QCoreApplication::sendEvent(g->viewport(), &e);
        QCoreApplication::processEvents();
        // True means that a menu came up, not that the wanted entry was in it; the tests check the
        // entry's effect themselves.
        return r.roteiro.menusPedidos.size() > antes;
    }
    /// Runs the form's edit dialog from the context menu and hands it to
    /// `acao`, which gives its result.
    void editar(QTableWidget* g, int linha, std::function<int(QDialog*)> acao) {
        // Queued before the menu, because the chosen entry opens the dialog while menu() is still
        // running. The two grids name their edit entry differently, so the grid decides which one
        // is asked for.
        r.roteiro.responderDialogo(std::move(acao));
        EXPECT_TRUE(menu(g, linha, g == itens() ? "pEditarItem" : "pEditarDetalhe"));
    }
    // Gives -1 for a row without a cell. A cell whose stored value is not a number gives 0, as
    // toInt does.
    int idLinha(QTableWidget* g, int linha) {
        QTableWidgetItem* c = g->item(linha, 0);
        return c ? c->data(kIdPapel).toString().toInt() : -1;
    }
    // The numbers from top to bottom as shown, so comparing lists checks order and content at
    // once. The local r hides the fixture's member of that name.
    QList<int> ids(QTableWidget* g) {
        QList<int> r;
        for (int k = 0; k < g->rowCount(); ++k) r << idLinha(g, k);
        return r;
    }
    // Adds a drawing with corners 8 apart, so (10, 30) reaches to (18, 38). The list entry is the
    // same object that is returned, which lets tests compare pointers after a delete. The default
    // colour is opaque red, which the pixel count in the separation test looks for.
    CDesenho* desenho(int fase, double x, double y, int cor = 0xFFFF0000) {
        auto* d = new CDesenho();
        d->tipo = 2;
        d->Fase = fase;
        d->lado = 3;
        d->x = x;
        d->y = y;
        d->x2 = x + 8;
        d->y2 = y + 8;
        // Both depths and the slice are the axial view's present position, so the drawing lies on
        // the slice that is on screen.
        d->z = d->z2 = d->corte = f->cortes->axial->posicaoCorte();
        d->espessura = 6;
        d->cor = cor;
        f->cortes->editorDesenhos->desenhos << d;
        return d;
    }
    // Counts over everything shown since the fixture began or since the list was last cleared, so
    // a test that expects exactly 1 must not have caused the same message earlier.
    int mensagens(const QString& trecho) const {
        int n = 0;
        for (const auto& m : r.roteiro.mostradas) n += m.texto.contains(trecho);
        return n;
    }
};

}  // namespace

TEST(LaudoDinamicoJanela, NewItemsAndDetailsComeThroughThePhaseDialogAndShowAsRows) {
    Laudo t;
    ASSERT_TRUE(t.form);
    EXPECT_EQ(t.itens()->rowCount(), 0);
    EXPECT_EQ(t.itens()->objectName(), QStringLiteral("grdLaudo"));
    // The first item: 9101 (8999 is the largest id), its text "-".
    CFases* item = t.novoItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->numero, 9101);
    EXPECT_EQ(item->pai, t.raiz());
    EXPECT_EQ(item->textoAnotacao(), QStringLiteral("-"));
    ASSERT_EQ(t.itens()->rowCount(), 1);
    // The cell joins the phase's name and its text with a line break. The dialog was accepted with
    // an empty text, which is stored and shown as "-".
    EXPECT_EQ(t.itens()->item(0, 0)->text(), QStringLiteral("Item\n-"));
    EXPECT_EQ(t.idLinha(t.itens(), 0), 9101);
    // A cancelled dialog keeps no phase and no row.
    t.aceitarFase(QString(), false);
    QTest::mouseClick(t.botao("btnNovoAchado"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.itens()->rowCount(), 1);
    // The number after 9101 stays free, so the cancelled dialog left nothing in the plan either,
    // where the grid alone might not show it.
    EXPECT_FALSE(t.fase(9102));
    // A detail under the clicked item, shown in the details grid.
    CFases* detalhe = t.novoDetalhe(0, QStringLiteral("profunda"));
    ASSERT_TRUE(detalhe);
    EXPECT_EQ(detalhe->pai, item);
    // A detail gets this name by itself, as an item gets "Item"; only the text comes from the
    // dialog.
    EXPECT_EQ(detalhe->textoDescricao(), QStringLiteral("Nova posicao"));
    ASSERT_EQ(t.detalhes()->rowCount(), 1);
    EXPECT_EQ(t.detalhes()->item(0, 0)->text(), QStringLiteral("Nova posicao\nprofunda"));
    // Without an item selected the box says so and nothing is added.
    t.itens()->setCurrentCell(-1, -1);
    // Counted over the whole plan and not the grid, so a phase added under any parent would be
    // noticed. No dialog answer is queued, as none may open here.
    const int fases = t.j.dados()->fases()->fases.size();
    QTest::mouseClick(t.botao("btnNovoDetalhe"), Qt::LeftButton);
    EXPECT_EQ(t.mensagens(QStringLiteral("Selecione ou crie um item antes de adicionar um detalhe.")), 1);
    EXPECT_EQ(t.j.dados()->fases()->fases.size(), fases);
}

TEST(LaudoDinamicoJanela, ARowClickRestoresTheSavedViewOfAllPanes) {
    Laudo t;
    CFases* item = t.novoItem(QStringLiteral("um"));
    ASSERT_TRUE(item && item->posicao);
    // A copy of the values taken before anything moves, so the comparison at the end does not
    // depend on the phase's record staying untouched.
    const CPosicao salvo = *item->posicao;
    vtkCamera* camera = t.f->vista->renderizador->GetActiveCamera();
    // The user turns the 3D view and moves the axial plane away.
    camera->Azimuth(70);
    camera->Elevation(20);
    camera->Zoom(1.7);
    // Turning moves the camera's position, while zooming changes the view angle or scale instead,
    // so the position shows the two turns.
    double antes[3];
    camera->GetPosition(antes);
    // Shows that the camera really left the saved place. Without this the checks after the click
    // would pass even if the click restored nothing.
    EXPECT_GT(
        std::abs(antes[0] - salvo.pos3d.x) + std::abs(antes[1] - salvo.pos3d.y) + std::abs(antes[2] - salvo.pos3d.z),
        1.0);
    t.clicar(t.itens(), 0);
    EXPECT_EQ(t.estudo().faseAtual, item);
    double depois[3];
    camera->GetPosition(depois);
    EXPECT_NEAR(depois[0], salvo.pos3d.x, 1e-6);
    EXPECT_NEAR(depois[1], salvo.pos3d.y, 1e-6);
    EXPECT_NEAR(depois[2], salvo.pos3d.z, 1e-6);
    EXPECT_NEAR(t.f->cortes->axial->posicaoCorte(), salvo.corteAxial, 1e-6);
}

// Every command of the context menu and the faults mended, one row each.
TEST(LaudoDinamicoJanela, TheFormsCommandsOneRowEach) {
    // One row of the table: a name for the failure trace and the steps to run. An assertion inside
    // the steps returns from that lambda only, so a failing row does not keep the later rows from
    // running.
    struct Caso {
        const char* nome;
        std::function<void(Laudo&)> rodar;
    };
    const Caso casos[] = {
        {"a subtree delete takes drawings and points, keeps kind 6 points and tells the ids depth first",
         [](Laudo& t) {
             // The tree is a with details d1 and d2, and b beside it. Row 0 is a, since items show
             // in the order they were made, so both details go under a.
             CFases* a = t.novoItem(QStringLiteral("a"));
             CFases* b = t.novoItem(QStringLiteral("b"));
             ASSERT_TRUE(a && b);
             CFases* d1 = t.novoDetalhe(0, QStringLiteral("d1"));
             CFases* d2 = t.novoDetalhe(0, QStringLiteral("d2"));
             ASSERT_TRUE(d1 && d2);
             // The codes are chosen to overlap: "CARIE" and " carie " differ only in case and
             // blanks, and LESAO is used both by a deleted detail and by b, which stays.
             a->achado = QStringLiteral("CARIE");
             d1->achado = QStringLiteral(" carie ");
             d2->achado = QStringLiteral("LESAO");
             b->achado = QStringLiteral("LESAO");
             // A third level, put straight into the plan, since the form's buttons make only items
             // and their details. It shows that the delete follows the tree to its end and does
             // not stop at direct children.
             auto* neto = new CFases();
             neto->numero = 9500;
             neto->pai = d1;
             t.j.dados()->fases()->fases << neto;
             // Phase 0 matches no phase in the plan, so this drawing must outlive the delete, like
             // the one of b.
             CDesenho* comum = t.desenho(0, 0, 0);
             t.desenho(a->numero, 0, 0);
             t.desenho(neto->numero, 0, 0);
             CDesenho* deB = t.desenho(b->numero, 0, 0);
             // A landmark whose point definition id equals a deleted
             // phase's, a measurement of a deleted detail's child, and
             // one of the phase that stays.
             const auto ponto = [&](int tipo, int id) {
                 // Makes a point of the given kind and id and appends it to the study's list,
                 // whose order the comparison below relies on.
                 auto* p = new RegistroPonto();
                 p->tipo = tipo;
                 p->id = id;
                 t.estudo().pontos->lista1 << p;
                 return p;
             };
             // Same id as the kind 5 point added below, but only that one goes: for kind 6 the id
             // is not read as a phase number.
             RegistroPonto* marco = ponto(6, a->numero);
             ponto(1, 9500);
             ponto(5, a->numero);
             RegistroPonto* medidaB = ponto(1, b->numero);
             // Set away from 1, so that the return to 1 checked below is the work of the delete.
             t.f->cortes->indicePontoDefinicao = 7;
             // The spies are attached after the tree is built, so they record the delete and
             // nothing from the setup.
             QSignalSpy fases(t.form, &CfrmLaudoDinamico::signalFasesLaudoExcluidas);
             QSignalSpy achados(t.form, &CfrmLaudoDinamico::signalAchadosLaudoExcluidos);
             t.estudo().alterado = false;
             // Armed with another tool so that the change to 2 can be seen.
             t.f->cortes->setFerramenta(5);
             ASSERT_TRUE(t.menu(t.itens(), 0, "pExcluirItem"));
             ASSERT_EQ(fases.count(), 1);
             // Each phase comes before its own children and a branch is finished before the next
             // one: a, d1, then d1's child 9500, and d2 last.
             EXPECT_EQ(fases.at(0).at(0).value<QList<int>>(), (QList<int>{a->numero, d1->numero, 9500, d2->numero}));
             ASSERT_EQ(achados.count(), 1);
             // Three codes were deleted but two are told: trimmed and compared without case, the
             // second equals the first. LESAO is told although b still carries it, so the list
             // says what went, not what is now unused.
             EXPECT_EQ(achados.at(0).at(0).toStringList(), (QStringList{"CARIE", "LESAO"}));
             EXPECT_EQ(t.ids(t.itens()), QList<int>{b->numero});
             const QList<CDesenho*>& ds = t.f->cortes->editorDesenhos->desenhos;
             // Pointers are compared, so the survivors must be the same objects in the same order,
             // not equal copies.
             EXPECT_EQ(ds, (QList<CDesenho*>{comum, deB}));
             EXPECT_EQ(t.estudo().pontos->lista1, (QList<RegistroPonto*>{marco, medidaB}));
             EXPECT_EQ(t.f->cortes->indicePontoDefinicao, 1);
             EXPECT_TRUE(t.estudo().alterado) << "a delete marks the study changed";
             // The tool goes back to navigate and the caption is cleared.
             EXPECT_EQ(t.f->cortes->axial->ferramenta(), 2);
             EXPECT_TRUE(t.f->cortes->textoPaciente->isEmpty());
         }},
        {"deleting a detail keeps the item and goes back to navigate",
         [](Laudo& t) {
             CFases* a = t.novoItem();
             CFases* d = t.novoDetalhe(0);
             ASSERT_TRUE(a && d);
             // The tool and the caption are both set beforehand, so that each reset below has
             // something to undo.
             t.f->cortes->setFerramenta(15);
             *t.f->cortes->textoPaciente = QStringLiteral("CARIE");
             ASSERT_TRUE(t.menu(t.detalhes(), 0, "pExcluirDetalhe"));
             EXPECT_TRUE(t.fase(a->numero));
             EXPECT_FALSE(t.fase(d->numero));
             EXPECT_EQ(t.detalhes()->rowCount(), 0);
             EXPECT_EQ(t.f->cortes->axial->ferramenta(), 2);
             EXPECT_TRUE(t.f->cortes->textoPaciente->isEmpty());
         }},
        {"no menu on the empty area",
         [](Laudo& t) {
             t.novoItem();
             // Row -1 makes the helper click below the last row, where the form must not offer
             // commands that need an item.
             EXPECT_FALSE(t.menu(t.itens(), -1, "pExcluirItem"));
             EXPECT_EQ(t.itens()->rowCount(), 1);
         }},
        {"equal orders move, ties show in plan order, a move marks the study",
         [](Laudo& t) {
             CFases* a = t.novoItem(QStringLiteral("a"));
             CFases* b = t.novoItem(QStringLiteral("b"));
             CFases* c = t.novoItem(QStringLiteral("c"));
             // With three equal values, exchanging the orders of two neighbours would give 5 and 5
             // again and move nothing. The move has to give them different orders, and the rows
             // must then read b, a, c.
             a->ordem = b->ordem = c->ordem = 5;
             t.form->recarregarAchados(false);
             EXPECT_EQ(t.ids(t.itens()), (QList<int>{a->numero, b->numero, c->numero}));
             t.clicar(t.itens(), 0);
             // Cleared after the row click, so only the move can set it again.
             t.estudo().alterado = false;
             QTest::mouseClick(t.botao("btnDown"), Qt::LeftButton);
             EXPECT_EQ(t.ids(t.itens()), (QList<int>{b->numero, a->numero, c->numero}));
             EXPECT_TRUE(t.estudo().alterado);
             // And back up through the menu.
             ASSERT_TRUE(t.menu(t.itens(), 1, "pMoveUp"));
             EXPECT_EQ(t.ids(t.itens()), (QList<int>{a->numero, b->numero, c->numero}));
             // At the top nothing moves.
             t.itens()->setCurrentCell(0, 0);
             // The first row has no neighbour above, so the button must leave the order as it is.
             QTest::mouseClick(t.botao("btnUp"), Qt::LeftButton);
             EXPECT_EQ(t.ids(t.itens()), (QList<int>{a->numero, b->numero, c->numero}));
         }},
        {"details move by their own buttons",
         [](Laudo& t) {
             t.novoItem();
             CFases* d1 = t.novoDetalhe(0, QStringLiteral("1"));
             CFases* d2 = t.novoDetalhe(0, QStringLiteral("2"));
             ASSERT_TRUE(d1 && d2);
             t.clicar(t.detalhes(), 0);
             // The details have their own pair of buttons; btnDown moves items and would not touch
             // this grid.
             QTest::mouseClick(t.botao("btnDownDet"), Qt::LeftButton);
             EXPECT_EQ(t.ids(t.detalhes()), (QList<int>{d2->numero, d1->numero}));
         }},
        {"the 3D filter and the current settings go into the view state and mark the study",
         [](Laudo& t) {
             CFases* a = t.novoItem();
             ASSERT_TRUE(a && a->posicao);
             // The view holds a full path in the data folder, while the phase keeps only what
             // follows that folder: the stored name is "osso.flt".
             t.f->vista->caminhoFiltro = configuracaoGlobal()->pastaDados + "osso.flt";
             // Emptied first, so the name read back can only have been written by the command.
             std::memset(a->posicao->filtro3d, 0, sizeof a->posicao->filtro3d);
             t.estudo().alterado = false;
             ASSERT_TRUE(t.menu(t.itens(), 0, "pTrocarItem"));
             EXPECT_STREQ(a->posicao->filtro3d, "osso.flt");
             EXPECT_TRUE(t.estudo().alterado);
             // Turned after the item was stored, so the present camera and the saved one differ
             // and the next command has something to write.
             t.f->vista->renderizador->GetActiveCamera()->Azimuth(40);
             double agora[3];
             t.f->vista->renderizador->GetActiveCamera()->GetPosition(agora);
             t.estudo().alterado = false;
             ASSERT_TRUE(t.menu(t.itens(), 0, "pUsarAtualAction"));
             EXPECT_NEAR(a->posicao->pos3d.x, agora[0], 1e-6);
             EXPECT_NEAR(a->posicao->pos3d.z, agora[2], 1e-6);
             EXPECT_TRUE(t.estudo().alterado);
         }},
        {"Ctrl+Shift+M in a slice view stores the settings in the grid clicked last",
         [](Laudo& t) {
             CFases* a = t.novoItem();
             ASSERT_TRUE(a && a->posicao);
             // Tells the form which grid was clicked last. It must come before the camera is
             // turned, because a row click restores the saved view and would undo the turn.
             t.clicar(t.itens(), 0);
             t.f->vista->renderizador->GetActiveCamera()->Elevation(30);
             double agora[3];
             t.f->vista->renderizador->GetActiveCamera()->GetPosition(agora);
             t.estudo().alterado = false;
             // The key goes to the slice view's own interactor and not to the form, as when the
             // user has the pointer over the images.
             vtkRenderWindowInteractor* i = t.f->cortes->axial->interactor;
             ASSERT_TRUE(i);
             // Control and Shift are set, and the code is 13 because Control turns M, 77, into 77
             // - 64. Enter has the same code, so the symbol "m" is what tells the two apart.
             i->SetKeyEventInformation(1, 1, 13, 1, "m");
             i->InvokeEvent(vtkCommand::KeyPressEvent);
             // The interactor keeps the last key data. Without this reset Control and Shift would
             // still count as held for later events.
             i->SetKeyEventInformation(0, 0, 0, 0, nullptr);
             EXPECT_NEAR(a->posicao->pos3d.y, agora[1], 1e-6);
             EXPECT_TRUE(t.estudo().alterado);
         }},
        {"Seta and Carimbo arm code 5 and 15 with the reference as caption",
         [](Laudo& t) {
             CFases* a = t.novoItem();
             a->achado = QStringLiteral("CARIE");
             // The code was written straight into the phase, so the grid is reloaded for the row
             // to match it before the menu is used.
             t.form->recarregarAchados(true);
             ASSERT_TRUE(t.menu(t.itens(), 0, "pSetaAction"));
             EXPECT_EQ(t.f->cortes->axial->ferramenta(), 5);
             // The caption is the item's own code: the fixture's one description has the reference
             // CARI, so CARIE cannot come from there.
             EXPECT_EQ(*t.f->cortes->textoPaciente, QStringLiteral("CARIE"));
             *t.f->cortes->textoPaciente = QString();
             ASSERT_TRUE(t.menu(t.itens(), 0, "pCarimboAction"));
             EXPECT_EQ(t.f->cortes->axial->ferramenta(), 15);
             EXPECT_EQ(*t.f->cortes->textoPaciente, QStringLiteral("CARIE"));
         }},
        {"Add Detalhe from the menu",
         [](Laudo& t) {
             CFases* a = t.novoItem();
             // This menu entry opens the phase dialog, just as the button does, so its answer must
             // be queued first.
             t.aceitarFase(QStringLiteral("x"));
             ASSERT_TRUE(t.menu(t.itens(), 0, "pNovoDetalhe"));
             ASSERT_EQ(t.detalhes()->rowCount(), 1);
             EXPECT_EQ(t.fase(t.idLinha(t.detalhes(), 0))->pai, a);
         }},
        {"Editar stores the name, the text cut to the field and the region",
         [](Laudo& t) {
             CFases* a = t.novoItem();
             t.estudo().alterado = false;
             t.editar(t.itens(), 0, [](QDialog* d) {
                 auto* nome = d->findChild<QLineEdit*>(QStringLiteral("txtNome"));
                 auto* texto = d->findChild<QTextEdit*>(QStringLiteral("txtDialogoFase"));
                 auto* regiao = d->findChild<QComboBox*>(QStringLiteral("cmbRegiao"));
                 EXPECT_TRUE(nome && texto && regiao);
                 // Stands in for an assertion, which cannot be used in a lambda that returns a
                 // value. Rejecting also closes the dialog, so the test goes on to fail and does
                 // not wait for input.
                 if (!nome || !texto || !regiao) return int(QDialog::Rejected);
                 EXPECT_EQ(nome->text(), QStringLiteral("Item"));
                 // The placeholder and the two regions of the fixture.
                 EXPECT_EQ(regiao->count(), 3);
                 EXPECT_EQ(regiao->itemText(0), QStringLiteral("<Selecione>"));
                 // Both inputs are longer than their fields: of 400 letters 302 are kept in the
                 // name, and of 600 letters 499 in the text.
                 nome->setText(QString(400, QLatin1Char('n')));
                 texto->setPlainText(QString(600, QLatin1Char('a')));
                 // Entry 1 is the first region after the placeholder, "Dente 36"; the phase and
                 // the grid's column 1 get its short form, "36".
                 regiao->setCurrentIndex(1);
                 return int(QDialog::Accepted);
             });
             EXPECT_EQ(a->textoAnotacao(), QString(499, QLatin1Char('a')));
             EXPECT_EQ(a->textoDescricao(), QString(302, QLatin1Char('n')));
             EXPECT_EQ(a->regiao, QStringLiteral("36"));
             EXPECT_TRUE(t.estudo().alterado);
             EXPECT_EQ(t.itens()->item(0, 1)->text(), QStringLiteral("36"));
             // 499 accented letters: cut to fit 499 bytes of UTF-8.
             const QString acentos(499, QChar(0xE9));
             t.editar(t.itens(), 0, [&](QDialog* d) {
                 d->findChild<QTextEdit*>(QStringLiteral("txtDialogoFase"))->setPlainText(acentos);
                 return int(QDialog::Accepted);
             });
             // Each letter takes two bytes in UTF-8: 249 of them are 498 bytes and a 250th would
             // make 500, over the limit of 499. The cut falls between letters, never inside one.
             EXPECT_EQ(a->textoAnotacao(), acentos.left(249));
             // Cancel changes nothing.
             t.estudo().alterado = false;
             t.editar(t.itens(), 0, [](QDialog* d) {
                 d->findChild<QTextEdit*>(QStringLiteral("txtDialogoFase"))->setPlainText(QStringLiteral("x"));
                 return int(QDialog::Rejected);
             });
             // The text of the edit before is still there, although the rejected dialog held
             // another one.
             EXPECT_EQ(a->textoAnotacao(), acentos.left(249));
             EXPECT_FALSE(t.estudo().alterado);
         }},
        {"F3 after cari completes the description, and dictation fills name and text",
         [](Laudo& t) {
             CFases* a = t.novoItem();
             // Everything inside runs while the dialog is open, since completion and dictation
             // work on its live fields. The values reach the phase only when the dialog is
             // accepted.
             t.editar(t.itens(), 0, [&t](QDialog* d) {
                 auto* texto = d->findChild<QTextEdit*>(QStringLiteral("txtDialogoFase"));
                 auto* nome = d->findChild<QLineEdit*>(QStringLiteral("txtNome"));
                 texto->setPlainText(QStringLiteral("lesao,cari"));
                 // Setting the text puts the cursor at the start, and F3 completes the word before
                 // the cursor, so it is moved to the end first.
                 texto->moveCursor(QTextCursor::End);
                 QTest::keyClick(texto, Qt::Key_F3);
                 // Only the part after the comma is looked up. "cari" matches the reference CARI
                 // without regard to case and is replaced by that description's default text,
                 // while "lesao," is kept.
                 EXPECT_EQ(texto->toPlainText(), QString::fromUtf8("lesao,C\xc3\xa1rie oclusal"));
                 // A word that names nothing stays.
                 texto->setPlainText(QStringLiteral("xyz"));
                 texto->moveCursor(QTextCursor::End);
                 QTest::keyClick(texto, Qt::Key_F3);
                 EXPECT_EQ(texto->toPlainText(), QStringLiteral("xyz"));
                 // Dictation: the text gets it appended in lower case, the
                 // name replaced; a notice changes no field.
                 QFocusEvent foco(QEvent::FocusIn);
                 // The field that last got the focus takes the dictation. The event is sent by
                 // hand, so the test does not depend on the window really holding the keyboard
                 // focus.
                 QCoreApplication::sendEvent(texto, &foco);
                 // Called by name through the meta-object, so a renamed slot shows up only when
                 // this runs. "Muito Funda." loses its full stop and capitals and follows "xyz"
                 // after a blank.
                 QMetaObject::invokeMethod(t.form, "recognizeAsync", Q_ARG(QString, QStringLiteral("Muito Funda.")));
                 EXPECT_EQ(texto->toPlainText(), QStringLiteral("xyz muito funda"));
                 QCoreApplication::sendEvent(nome, &foco);
                 QMetaObject::invokeMethod(t.form, "recognizeAsync", Q_ARG(QString, QStringLiteral("Molar.")));
                 // The name field keeps the capital and loses only the full stop.
                 EXPECT_EQ(nome->text(), QStringLiteral("Molar"));
                 QMetaObject::invokeMethod(t.form, "ditadoClassificado", Q_ARG(QString, QStringLiteral("Cancelado!")),
                                           Q_ARG(bool, true));
                 EXPECT_EQ(nome->text(), QStringLiteral("Molar"));
                 // The notice goes to the tooltip of the field that has the dictation focus, here
                 // the name.
                 EXPECT_EQ(nome->toolTip(), QStringLiteral("Cancelado!"));
                 return int(QDialog::Accepted);
             });
             EXPECT_EQ(a->textoDescricao(), QStringLiteral("Molar"));
             EXPECT_EQ(a->textoAnotacao(), QStringLiteral("xyz muito funda"));
         }},
        {"Alt+F3 with a match only above the current row selects nothing",
         [](Laudo& t) {
             t.novoItem(QStringLiteral("alfa"));
             t.novoItem(QStringLiteral("beta"));
             t.novoItem(QStringLiteral("gama"));
             // The search starts from the middle row. "ALFA" is only in row 0 and the search does
             // not wrap round, so row 1 stays current; "GAM" is a part of "gama" in row 2, found
             // without regard to case.
             t.itens()->setCurrentCell(1, 0);
             t.r.roteiro.responderTexto(true, QStringLiteral("ALFA"));
             // Sent to the window and not to the form: the shortcut belongs to the window, which
             // passes the search on.
             QTest::keyClick(&t.j, Qt::Key_F3, Qt::AltModifier);
             // Checked before last() is called, which needs a list that is not empty.
             ASSERT_FALSE(t.r.roteiro.textosPedidos.isEmpty());
             EXPECT_EQ(t.r.roteiro.textosPedidos.last().rotulo, QStringLiteral("Pesquisar :"));
             EXPECT_EQ(t.itens()->currentRow(), 1);
             t.r.roteiro.responderTexto(true, QStringLiteral("GAM"));
             QTest::keyClick(&t.j, Qt::Key_F3, Qt::AltModifier);
             EXPECT_EQ(t.itens()->currentRow(), 2);
         }},
        {"chkAnimacao stores S without writing the settings file",
         [](Laudo& t) {
             auto* caixa = t.form->findChild<QCheckBox*>(QStringLiteral("chkAnimacao"));
             ASSERT_TRUE(caixa);
             EXPECT_FALSE(caixa->isChecked());
             const QString ini = configuracaoGlobal()->caminhoIni;
             // The file's bytes before the click; comparing them afterwards shows that the choice
             // is held in memory only.
             const QByteArray antes = lerArquivo(ini);
             QTest::mouseClick(caixa, Qt::LeftButton);
             EXPECT_EQ(configuracaoGlobal()->valor(QStringLiteral("Animacao")), QStringLiteral("S"));
             EXPECT_EQ(lerArquivo(ini), antes);
             // The setting is global to the process, so the second click also switches it off
             // again for the tests that follow.
             QTest::mouseClick(caixa, Qt::LeftButton);
             EXPECT_EQ(configuracaoGlobal()->valor(QStringLiteral("Animacao")), QStringLiteral("N"));
         }},
        {"the two menu actions reach the form",
         [](Laudo& t) {
             t.aceitarFase();
             t.j.ui->actionNovo_Item_New_Item->trigger();
             QCoreApplication::processEvents();
             ASSERT_EQ(t.itens()->rowCount(), 1);
             // A detail needs a selected item, and the menu action does not click a row as
             // novoDetalhe does, so the row is made current here.
             t.itens()->setCurrentCell(0, 0);
             t.aceitarFase();
             t.j.ui->actionNovo_Detalhe_New_Detail->trigger();
             QCoreApplication::processEvents();
             EXPECT_EQ(t.detalhes()->rowCount(), 1);
             // Neither action may end in the notice that a command is unavailable.
             EXPECT_EQ(t.mensagens(QStringLiteral("não está disponível")), 0);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh window for each row, so items, row numbers and the changed flag do not carry
        // over. Global settings do outlive it, and a row that changes one has to put it back.
        Laudo t;
        ASSERT_TRUE(t.form);
        c.rodar(t);
    }
}

TEST(LaudoDinamicoJanela, SeparatingByPhaseHidesTheOtherPhasesDrawings) {
    Laudo t;
    CFases* a = t.novoItem(QStringLiteral("a"));
    CFases* b = t.novoItem(QStringLiteral("b"));
    ASSERT_TRUE(a && b);
    // One red line of each phase, side by side on the axial view.
    t.desenho(a->numero, 10, 30);
    // The frames run from 10 to 18 and from 30 to 38 across, so they do not overlap and each adds
    // its own red pixels.
    t.desenho(b->numero, 30, 30);
    // The item made last, b, is current at this point; the click makes a the phase whose drawings
    // remain when separated.
    t.clicar(t.itens(), 0);
    ASSERT_EQ(t.estudo().faseAtual, a);
    ASSERT_TRUE(t.estudo().perfilDisplay);
    t.estudo().perfilDisplay->medidas = true;
    vtkRenderWindow* janela = t.f->cortes->axial->renderer->GetRenderWindow();
    // Counts the strongly red pixels of the axial window. Pure red passes, while grey image pixels
    // have three equal parts and fail. Each call also saves the picture, named 1 or 0 after the
    // separation flag.
    const auto vermelhos = [&] {
        const QImage q = grabJanela(janela);
        q.save(pastaCapturasTeste(QStringLiteral("voz")) +
               QStringLiteral("separar-%1.png").arg(t.f->cortes->editorDesenhos->separarPorFase ? 1 : 0));
        int n = 0;
        for (int y = 0; y < q.height(); ++y)
            for (int x = 0; x < q.width(); ++x) {
                const QRgb p = q.pixel(x, y);
                n += qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80;
            }
        return n;
    };
    auto* caixa = t.form->findChild<QCheckBox*>(QStringLiteral("chkSepararPorFase"));
    // The box must start checked, because the clicks below only toggle it: the first one has to
    // switch separation off.
    ASSERT_TRUE(caixa && caixa->isChecked());
    // The study starts separated, as the box says.
    ASSERT_TRUE(t.f->cortes->editorDesenhos->separarPorFase);
    // Off: both frames; on: only the current phase's.
    QTest::mouseClick(caixa, Qt::LeftButton);
    ASSERT_FALSE(t.f->cortes->editorDesenhos->separarPorFase);
    const int ambos = vermelhos();
    QTest::mouseClick(caixa, Qt::LeftButton);
    ASSERT_TRUE(t.f->cortes->editorDesenhos->separarPorFase);
    const int um = vermelhos();
    EXPECT_GT(um, 0);
    // Two equal frames should give about half when one is hidden. The bound of three quarters
    // leaves room for smoothed edges and other red in the view: with 400 pixels for both, one must
    // stay under 300.
    EXPECT_LT(um, ambos * 3 / 4);
}

TEST(LaudoDinamicoJanela, ChangesMarkTheStudyAndClosingThenAsks) {
    Laudo t;
    t.novoItem(QStringLiteral("a"));
    t.novoItem(QStringLiteral("b"));
    // Cleared after the items are made, so that the delete alone has to mark the study.
    t.estudo().alterado = false;
    ASSERT_TRUE(t.menu(t.itens(), 1, "pExcluirItem"));
    EXPECT_TRUE(t.estudo().alterado);
    // The answer is queued before close(), which asks while it runs. Cancel keeps the window open,
    // so close() returns false.
    t.r.roteiro.responder(CInteracaoUsuario::Cancelar);
    const int antes = t.r.roteiro.mostradas.size();
    EXPECT_FALSE(t.j.close());
    EXPECT_EQ(t.r.roteiro.mostradas.size(), antes + 1) << "the save question";
}

TEST(LaudoDinamicoJanela, ScreenshotsOfTheFormInBothLanguages) {
    // Announces a warning that Qt's offscreen platform prints when windows are shown; it stays in
    // force for both languages.
    AvisoEsperado aviso("propagateSizeHints");
    for (const char* idioma : {"pt-BR", "en-US"}) {
        SCOPED_TRACE(idioma);
        // The language is fixed when the window is built, so each one needs its own fixture.
        Laudo t(idioma);
        t.novoItem(QStringLiteral("Oclusal profunda"));
        t.novoItem(QStringLiteral("Periapical"));
        t.novoDetalhe(0, QStringLiteral("Mesial"));
        t.novoDetalhe(0, QStringLiteral("Distal"));
        t.clicar(t.itens(), 0);
        QCoreApplication::processEvents();
        const QImage q = t.form->grab().toImage();
        ASSERT_FALSE(q.isNull());
        // Beside the other tests' pictures, in the build folder's screenshots.
        const QString pasta = QDir(pastaCapturasTeste(QStringLiteral("voz")))
                                  .absoluteFilePath(QStringLiteral("../../../screenshots/voz"));
        ASSERT_TRUE(QDir().mkpath(pasta));
        ASSERT_TRUE(
            q.save(QDir::cleanPath(pasta) + QStringLiteral("/laudo-dinamico-%1.png").arg(QLatin1String(idioma))));
        // The button's label shows that the translation was really loaded; otherwise both pictures
        // could be in the same language.
        const QString esperado =
            QLatin1String(idioma) == QLatin1String("pt-BR") ? QStringLiteral("Novo Item") : QStringLiteral("New Item");
        EXPECT_EQ(t.botao("btnNovoAchado")->text(), esperado);
        // Rows drawn: the items grid is not blank.
        QSet<QRgb> cores;
        // Every second pixel in both directions is enough. Smoothed text brings many shades, while
        // an empty grid has only a few flat colours.
        const QImage g = t.itens()->viewport()->grab().toImage();
        for (int y = 0; y < g.height(); y += 2)
            for (int x = 0; x < g.width(); x += 2) cores.insert(g.pixel(x, y));
        EXPECT_GT(cores.size(), 3);
    }
}

// --- the descriptive text and its upload --------------------------------------------

namespace {

struct Envio : Laudo {
    ServidorHttpTeste servidor;
    // The pages the form asked the desktop to open, in order; no browser is started.
    QList<QUrl> abertos;
    // The settings and the page opener are global to the process, so whatever is set here the
    // destructor has to undo.
    Envio() {
        configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoServicoAchadosIA"), servidor.base(), false);
        configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoServicoDados"),
                                          QStringLiteral("https://dados.example/"), false);
        configuracaoGlobal()->gravarValor(QStringLiteral("IdCliente"), QStringLiteral("77"), false);
        configuracaoGlobal()->gravarValor(QStringLiteral("NomeClinica"), QStringLiteral("Clinica <A&B>"), false);
        // Holds this fixture by pointer and must be removed before it dies. It returns true, as if
        // the page had opened.
        instalarAbridorDesktop([this](const QUrl& u) {
            abertos << u;
            return true;
        });
        RegistroCaso& c = *estudo().caso;
        // Chosen one day apart in the calendar: the patient turned 43 on 31/12/2023, the day
        // before the visit. Subtracting the years alone would give 44.
        RegistroCaso::definirTexto(c.dataNasc, QStringLiteral("31/12/1980"));
        RegistroCaso::definirTexto(c.dataAtend, QStringLiteral("01/01/2024"));
        // One item "Cárie" with a region, one detail, and a hostile text.
        CFases* item = novoItem(QStringLiteral("Oclusal profunda"));
        // The dialog sets only the text, so the name and the region are written straight into the
        // phase. The documents are built from the phases, and the grid need not be reloaded for
        // them.
        item->setDescricao(QString::fromUtf8("C\xc3\xa1rie"));
        item->regiao = QStringLiteral("36");
        CFases* d = novoDetalhe(0, QStringLiteral("<script> a < b & c"));
        (void)d;
    }
    // Runs before the members are destroyed, so the opener is gone while the list it appends to
    // still exists. The settings are blanked for the tests that follow.
    ~Envio() {
        instalarAbridorDesktop({});
        for (const char* k : {"EnderecoServicoAchadosIA", "EnderecoServicoDados", "IdCliente", "NomeClinica"})
            configuracaoGlobal()->gravarValor(QLatin1String(k), QString(), false);
    }
    /// Runs the upload as a caller by name does, from a sender named `nome`.
    void enviar(const QString& nome) {
        // The slot decides by its sender's object name whether to open the page, so the name is
        // set before the click. The connection is direct: click() returns when the upload has
        // ended or failed, and the connection goes with the button.
        QPushButton remetente;
        remetente.setObjectName(nome);
        QObject::connect(&remetente, &QPushButton::clicked, form, &CfrmLaudoDinamico::btnUploadClick);
        remetente.click();
        QCoreApplication::processEvents();
    }
    QString arquivo(const char* nome) { return QString::fromUtf8(lerArquivo(pastaEstudo + "/" + nome)); }
};

// Joins the messages for a failure report, as a std::string because the test framework prints that
// readably and a QString not.
std::string textos(const QList<CInteracaoUsuario::Mensagem>& ms) {
    QStringList r;
    for (const auto& m : ms) r << m.texto;
    return r.join(QStringLiteral(" | ")).toStdString();
}

// The whole file expected for the fixture's report. Lines end in CR LF and one bare line feed
// closes the file. The detail's paragraph sits inside the item's, and a detail without a region
// still gets the " - " with nothing after it.
const char* const kDescritivo =
    "<html><body>\r\n"
    "<p>\r\n"
    "C\xc3\xa1rie<br>\r\n"
    "Oclusal profunda - Dente 36<br>\r\n"
    "<p>\r\n"
    "Nova posicao<br>\r\n"
    "&lt;script&gt; a &lt; b &amp; c - <br>\r\n"
    "</p>\r\n"
    "</p>\r\n"
    "</body></html>\r\n"
    "\n";

}  // namespace

TEST(LaudoDinamicoJanela, TheDescriptiveDocumentIsWrittenEscapedAndReplaced) {
    Envio t;
    // Writes Laudo.doc without any request. Its head carries the clinic's name, where the
    // characters of "<A&B>" must appear as HTML entities.
    ASSERT_TRUE(QMetaObject::invokeMethod(t.form, "gerarDescritivo"));
    const QString doc = t.arquivo("Laudo.doc");
    EXPECT_TRUE(doc.startsWith(QStringLiteral(
        "<html><body>\r\n<table width='600px'><tr><td colspan='2' rowspan='2'><img "
        "src='https://dados.example/cli/p/getImagem.aspx?cmp=3889' width='30px'/></td><td align='center'>LAUDO "
        "RADIOGRAFICO</td></tr><tr><td align='center'>Clinica &lt;A&amp;B&gt;</td></tr></table><p>\r\n")))
        << doc.toStdString();
    EXPECT_TRUE(doc.endsWith(QStringLiteral("</p>\r\n</body></html>\r\n\n")));
    t.servidor.responderPadrao(RespostaRoteiro::json(200, "{}"));
    // Any sender name but btnUpload will do: the file is written and sent, and no page is opened.
    t.enviar(QStringLiteral("outro"));
    EXPECT_EQ(t.arquivo("descritivo.html"), QString::fromUtf8(kDescritivo));
    // A second run with a shorter report replaces the file whole.
    ASSERT_TRUE(t.menu(t.detalhes(), 0, "pExcluirDetalhe"));
    t.enviar(QStringLiteral("outro"));
    // Nothing of the longer first report may remain after the closing line, as would happen if the
    // file were overwritten without being cut.
    EXPECT_EQ(t.arquivo("descritivo.html"),
              QString::fromUtf8("<html><body>\r\n<p>\r\nC\xc3\xa1rie<br>\r\nOclusal profunda - Dente 36<br>\r\n"
                                "</p>\r\n</body></html>\r\n\n"));
}

TEST(LaudoDinamicoJanela, TheUploadSendsBothBodiesAndOpensThePageOnlyForBtnUpload) {
    Envio t;
    t.servidor.responderPadrao(RespostaRoteiro::json(200, "{}"));
    // Drops what the setup may have shown, so the count of zero below speaks for the upload alone.
    t.r.roteiro.mostradas.clear();
    t.enviar(QStringLiteral("btnUpload"));
    const QList<PedidoHttp> pedidos = t.servidor.pedidos();
    // Two requests in a fixed order, first the document and then the visit, whose address ends in
    // the client id 77 from the settings.
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[0].alvo, QByteArray("/api/mobile/GeneralAI/PostFile/"));
    EXPECT_EQ(pedidos[1].alvo, QByteArray("/api/mobile/GeneralAI/SalvaAtendimento/77"));
    EXPECT_EQ(pedidos[0].cabecalhos.value("content-type"), QByteArray("application/json"));
    const QJsonObject arquivo = QJsonDocument::fromJson(pedidos[0].corpo).object();
    // The parsed object gives its keys sorted, so this checks which members there are, not how
    // they were ordered in the body.
    EXPECT_EQ(arquivo.keys(), (QStringList{"App", "Complemento", "Id", "IdCliente", "SeqAtend", "Texto"}));
    EXPECT_EQ(arquivo.value("App").toString(), QStringLiteral("3da"));
    EXPECT_EQ(arquivo.value("Complemento").toString(), QStringLiteral("LDDN.txt"));
    EXPECT_EQ(arquivo.value("IdCliente").toInt(), 77);
    EXPECT_EQ(arquivo.value("SeqAtend").toInt(), 123);
    // The text sent is the file without its last line feed, which is added back for the
    // comparison.
    EXPECT_EQ(arquivo.value("Texto").toString() + QLatin1Char('\n'), QString::fromUtf8(kDescritivo));
    // The members in the order of their names, as written.
    const QByteArray bruto = pedidos[1].corpo;
    QList<int> posicoes;
    // In byte order, where capitals come before small letters: IdPaciente therefore stands before
    // Idade.
    const QStringList nomes{"CodIndicacao", "DataAtend", "DataNasc", "Id",       "IdPaciente", "Idade",
                            "Indicacao",    "Paciente",  "Regs",     "SeqAtend", "Sexo",       "Status"};
    // The quotes are part of the search, so "Id" does not match inside "IdPaciente" or "Idade". A
    // missing name gives -1.
    for (const QString& n : nomes) posicoes << bruto.indexOf(QStringLiteral("\"%1\"").arg(n).toUtf8());
    // Together the two conditions also prove that no name is missing: a -1 in first place fails
    // the second one, and a -1 further on breaks the ascending order.
    EXPECT_TRUE(std::is_sorted(posicoes.begin(), posicoes.end()) && posicoes.first() >= 0) << bruto.toStdString();
    const QJsonObject atend = QJsonDocument::fromJson(bruto).object();
    // The 43rd birthday was the day before the visit; see the dates set in the fixture.
    EXPECT_EQ(atend.value("Idade").toString(), QStringLiteral("43"));
    EXPECT_EQ(atend.value("DataAtend").toString(), QStringLiteral("2024-01-01T09:49:09"));
    EXPECT_EQ(atend.value("DataNasc").toString(), QStringLiteral("1980-12-31"));
    EXPECT_EQ(atend.value("Sexo").toString(), QStringLiteral("Feminino"));
    EXPECT_EQ(atend.value("Status").toString(), QStringLiteral("Atendido"));
    EXPECT_EQ(atend.value("IdPaciente").toInt(), 1);
    EXPECT_EQ(atend.value("Regs").toInt(), 1);
    // Unlike in the HTML documents, the name arrives with its characters as they are, since JSON
    // needs no entities for them.
    EXPECT_EQ(atend.value("Paciente").toString(), QStringLiteral("Maria <Silva> & \"Souza\""));
    ASSERT_EQ(t.abertos.size(), 1);
    // The page's address is made of the service address, the client id and the visit's number.
    EXPECT_EQ(t.abertos[0].toString(), t.servidor.base() + QStringLiteral("app/mirelo/77/123"));
    EXPECT_EQ(t.r.roteiro.mostradas.size(), 0) << textos(t.r.roteiro.mostradas);
    // Any other sender, or none: both requests, no page.
    t.enviar(QStringLiteral("btnUpload_2"));
    // Called by name there is no sender at all, which must count as not being btnUpload.
    ASSERT_TRUE(QMetaObject::invokeMethod(t.form, "btnUploadClick"));
    // Three uploads of two requests each.
    EXPECT_EQ(t.servidor.pedidos().size(), 6);
    EXPECT_EQ(t.abertos.size(), 1);
}

TEST(LaudoDinamicoJanela, AFailedUploadSaysWhatFailedAndOpensNoPage) {
    struct Caso {
        const char* nome;
        // Runs after the default answer of 200 is set, so a row only has to state what differs
        // from a working upload.
        std::function<void(Envio&)> preparar;
        const char* trecho;  ///< in the message
        int pedidos;         ///< requests the server saw
        /// `pedidos` is only the most: a limit of 300 ms may end the wait
        /// before a loaded machine has the first request whole at the
        /// server. The thirty-second test below counts it.
        bool noMaximo = false;
    };
    const Caso casos[] = {
        {"a 500 on the first request",
         [](Envio& t) { t.servidor.roteiro("/api/mobile/GeneralAI/PostFile/", RespostaRoteiro::texto(500, "falhou")); },
         "PostFile", 1},
        {"a 500 on the second request",
         [](Envio& t) {
             // The first request still gets its 200, so the failure comes after the document was
             // accepted and the server sees both.
             t.servidor.roteiro("/api/mobile/GeneralAI/SalvaAtendimento/77", RespostaRoteiro::texto(500, "x"));
         },
         "SalvaAtendimento", 2},
        {"a silent server, the limit shortened",
         [](Envio& t) {
             t.servidor.responderPadrao(RespostaRoteiro::mudo());
             // The limit is global to the process, so the loop below puts it back.
             temposRede().requisicaoMs = 300;
         },
         "PostFile", 1, true},
        {"an unwritable study folder",
         [](Envio& t) {
             // A study folder under a plain file: nothing can be written there.
             gravarArquivo(t.pastaCaso + "/arquivo", "x");
             // The document is written before anything is sent, so this failure leaves the server
             // without a request.
             t.estudo().pastaEstudo = t.pastaCaso + "/arquivo/estudo";
         },
         "arquivo/estudo/descritivo.html", 0},
        {"a date not dd/MM/yyyy",
         [](Envio& t) { RegistroCaso::definirTexto(t.estudo().caso->dataNasc, QStringLiteral("1980-12-31")); },
         "1980-12-31", 0},
        {"no service address",
         [](Envio&) {
             // An address that is not HTTP is treated like a missing one, and the message names
             // the setting.
             configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoServicoAchadosIA"), QStringLiteral("ftp://x/"),
                                               false);
         },
         "EnderecoServicoAchadosIA", 0},
    };
    // Read once before the rows run, as the value to go back to after each of them.
    const int limite = temposRede().requisicaoMs;
    EXPECT_EQ(limite, 30000) << "each request waits at most 30 s";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Envio t;
        t.servidor.responderPadrao(RespostaRoteiro::json(200, "{}"));
        c.preparar(t);
        t.r.roteiro.mostradas.clear();
        t.enviar(QStringLiteral("btnUpload"));
        // Put back right after the upload and before the checks, because a failing assertion below
        // leaves the test at once and would hand the short limit to later tests.
        temposRede().requisicaoMs = limite;
        if (c.noMaximo)
            EXPECT_LE(t.servidor.pedidos().size(), c.pedidos);
        else
            EXPECT_EQ(t.servidor.pedidos().size(), c.pedidos);
        // Exactly one message: a failure ends the upload, so there is no second complaint about a
        // step that depended on it.
        ASSERT_EQ(t.r.roteiro.mostradas.size(), 1) << textos(t.r.roteiro.mostradas);
        EXPECT_TRUE(t.r.roteiro.mostradas[0].texto.contains(QLatin1String(c.trecho)))
            << t.r.roteiro.mostradas[0].texto.toStdString();
        EXPECT_TRUE(t.abertos.isEmpty());
    }
}

TEST(LaudoDinamicoJanela, ASilentServerIsGivenUpAfterThirtySeconds) {
    Envio t;
    t.servidor.responderPadrao(RespostaRoteiro::mudo());
    t.r.roteiro.mostradas.clear();
    QElapsedTimer relogio;
    relogio.start();
    t.enviar(QStringLiteral("btnUpload"));
    // One second below the limit of 30 s allows for timer tolerance.
    EXPECT_GE(relogio.elapsed(), 29000);
    // Two requests waiting one after the other would take 60 s, so staying below that shows that
    // the upload stopped at the first.
    EXPECT_LT(relogio.elapsed(), 60000);
    // The first request reached the server, which never answered; the
    // second was never sent.
    EXPECT_EQ(t.servidor.pedidos().size(), 1);
    ASSERT_EQ(t.r.roteiro.mostradas.size(), 1);
    EXPECT_TRUE(t.r.roteiro.mostradas[0].texto.contains(QLatin1String("PostFile")))
        << t.r.roteiro.mostradas[0].texto.toStdString();
    EXPECT_TRUE(t.abertos.isEmpty());
}

TEST(LaudoDinamicoJanela, AReportBuiltReorderedAndPrunedIsAsLeftAfterSavingAndReopening) {
    Laudo t;
    CFases* a = t.novoItem(QStringLiteral("primeiro"));
    CFases* b = t.novoItem(QStringLiteral("segundo"));
    ASSERT_TRUE(a && b);
    // Row 1 is b at this point, before the items are reordered.
    CFases* d = t.novoDetalhe(1, QStringLiteral("detalhe de b"));
    ASSERT_TRUE(d);
    // b above a, then a goes.
    t.clicar(t.itens(), 1);
    // Acts on the row clicked just before: b moves up and the rows read b, a.
    QTest::mouseClick(t.botao("btnUp"), Qt::LeftButton);
    EXPECT_EQ(t.ids(t.itens()), (QList<int>{b->numero, a->numero}));
    CFases* c = t.novoItem(QStringLiteral("terceiro"));
    // The new item goes to the end, so the rows are b, a, c and row 1 is a. The order left must be
    // b, c, across the gap that a leaves.
    ASSERT_TRUE(t.menu(t.itens(), 1, "pExcluirItem"));
    EXPECT_EQ(t.ids(t.itens()), (QList<int>{b->numero, c->numero}));
    // Taken before the reload: from then on the phases are compared by number, not through these
    // pointers.
    const int idB = b->numero, idC = c->numero, idD = d->numero;
    // Saved with the plan and read back into the window's plan.
    const QString caminho = t.pastaCaso + QStringLiteral("/paciente.plan");
    QString erro;
    ASSERT_TRUE(salvarPlano(t.j.dados()->fases(), caminho, t.estudo().elementos, &t.estudo(), &erro))
        << erro.toStdString();
    // Cleared before the plan is read again, so that the study does not go on pointing at a phase
    // from before the reload.
    t.estudo().faseAtual = nullptr;
    carregarPlano(t.j.dados()->fases(), caminho, t.estudo().elementos, &t.estudo());
    // The order matters: the plan is read, then the window takes over its phases, and only then is
    // the grid filled from them.
    t.j.dados()->adotarFasesPlano();
    t.form->recarregarAchados(true);
    ASSERT_EQ(t.ids(t.itens()), (QList<int>{idB, idC}));
    EXPECT_EQ(t.itens()->item(0, 0)->text(), QStringLiteral("Item\nsegundo"));
    EXPECT_EQ(t.itens()->item(1, 0)->text(), QStringLiteral("Item\nterceiro"));
    // The details grid shows the children of the clicked item, so this click is what brings up b's
    // detail and proves that the link to its parent was saved.
    t.clicar(t.itens(), 0);
    ASSERT_EQ(t.ids(t.detalhes()), QList<int>{idD});
    EXPECT_EQ(t.detalhes()->item(0, 0)->text(), QStringLiteral("Nova posicao\ndetalhe de b"));
}
