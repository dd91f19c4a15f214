// The tools panel (grid, saved order and selection, collapse, customise
// dialog) in the native settings store under this test's own HOME, and the
// scanner setting window over the block phantom.

#include "BancadaEditor3d.h"

#include "app/ArquivoAparelho.h"
#include "app/ui/Janelas.h"
#include "filters/frmAparelho.h"
#include "panels/CFiltros3dWidget.h"
#include "panels/CFiltrosFavoritosWidget.h"
#include "panels/FerramentasWidget.h"
#include "platform/NomesSeguros.h"
#include "stores/RegistroCaso.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <cstring>

using namespace ozra::teste;

namespace {

// Settings group that the tests seed and clear. The checks further down spell out the same path
// with a key, such as "QUZ3dView/FerramentasWidget/visiveis", so a change here has to be made
// there too.
const char* const kGrupo = "QUZ3dView/FerramentasWidget";

/// The store empty, under the process's own HOME.
void limparEstado() {
    aplicacao();
    // A QSettings built without arguments finds its file through the organization and application
    // names, so both must be set before `s` exists. Names that are already set are kept.
    if (QCoreApplication::organizationName().isEmpty())
        QCoreApplication::setOrganizationName(QStringLiteral("OzraTeste"));
    if (QCoreApplication::applicationName().isEmpty())
        QCoreApplication::setApplicationName(QStringLiteral("Ferramentas"));
    QSettings s;
    // Checked before anything is removed, so a store outside the test's home is left as it was. A
    // failed ASSERT returns from this helper only; the calling test goes on, already marked as
    // failed.
    ASSERT_TRUE(s.fileName().startsWith(pastaPessoal())) << s.fileName().toStdString();
    // Removing a group name also takes the keys below it, so the order, the visible ids and the
    // collapsed flag go together.
    s.remove(QLatin1String(kGrupo));
    s.sync();
}

// Seeds the lists the widget reads when it loads its tools. Both keys are always written; a test
// passes an empty list for the one it isn't about, and the widget then falls back to the order of
// the definitions.
void gravarEstado(const QStringList& ordem, const QStringList& visiveis) {
    QSettings s;
    s.beginGroup(QLatin1String(kGrupo));
    s.setValue(QStringLiteral("ordem"), ordem);
    s.setValue(QStringLiteral("visiveis"), visiveis);
    s.endGroup();
    s.sync();
}

// Builds n tools with the ids f0 to f(n-1); ferramentas(3) gives f0, f1 and f2. The id also fills
// the two fields after it, so a test can tell the tools apart by id alone.
std::vector<DefinicaoFerramenta> ferramentas(int n, QStringList* cliques = nullptr) {
    std::vector<DefinicaoFerramenta> v;
    for (int i = 0; i < n; ++i) {
        const QString id = QStringLiteral("f%1").arg(i);
        v.push_back({id, id, id, QStringLiteral(":/img/img/mic.png"), [cliques, id] {
                         if (cliques) *cliques << id;
                     }});
    }
    return v;
}

/// The ids of the grid's buttons by row and column.
QStringList grade(FerramentasWidget& w, QList<QPoint>* posicoes = nullptr) {
    // Reads the layout itself rather than the widget's own lists, so it shows what was really
    // placed. Items come in the layout's index order and nothing sorts them here; a test that
    // cares about cells takes `posicoes` as well.
    auto* g = qobject_cast<QGridLayout*>(w.findChild<QWidget*>(QStringLiteral("containerGrade"))->layout());
    QStringList ids;
    for (int i = 0; i < g->count(); ++i) {
        int r, c, rs, cs;
        g->getItemPosition(i, &r, &c, &rs, &cs);
        // The id is what follows the object name's prefix: "btnFerramenta_pivex" gives "pivex".
        ids << g->itemAt(i)->widget()->objectName().mid(QStringLiteral("btnFerramenta_").size());
        // x is the column and y the row, so {0, 1} is the first button of the second row.
        if (posicoes) *posicoes << QPoint(c, r);
    }
    return ids;
}

/// The dialog's list with every item ticked as `marcar` says, then OK.
CInteracaoUsuarioRoteiro::RespostaDialogo marcarNoDialogo(std::function<bool(int)> marcar) {
    // The answer runs later, when the dialog is executed, so `marcar` is captured by value and
    // outlives this call.
    return [marcar](QDialog* d) {
        auto* lista = d->findChild<QListWidget*>(QStringLiteral("lstFerramentas"));
        // A dialog without the list is answered as cancelled, so the test fails on its
        // expectations instead of on a null pointer.
        if (!lista) return int(QDialog::Rejected);
        for (int i = 0; i < lista->count(); ++i) lista->item(i)->setCheckState(marcar(i) ? Qt::Checked : Qt::Unchecked);
        // OK is clicked, not just reported, so whatever the dialog does on acceptance runs as it
        // would for a user; its own result is then handed back.
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        return d->result();
    };
}

// Puts a scripted user in place for one test and the earlier one back at its end. `r` must stay
// declared before `anterior`, whose initialiser installs it, and the destructor body runs while
// `r` is still alive.
struct Roteiro {
    CInteracaoUsuarioRoteiro r;
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&r);
    ~Roteiro() { CInteracaoUsuario::instalar(anterior); }
};

}  // namespace

TEST(Ferramentas, WithoutSavedStateTheSevenToolsFillFourThenThree) {
    limparEstado();
    QMainWindow janela;
    auto* painel = new CFiltros3dWidget(&janela);
    int pivex = 0;
    CallbacksFiltros3d cb;
    cb.ferramentaPivex = [&] { ++pivex; };
    painel->setCallbacks(cb);
    QList<QPoint> pos;
    const QStringList ids = grade(*painel->ferramentas, &pos);
    EXPECT_EQ(ids, (QStringList{"solumbra", "cefalometria", "laudo-falado", "pivex", "editor-texto", "ozra-cloud",
                                "segmentacao"}));
    // With four columns the fifth tool (index 4) wraps to {0, 1} and the seventh (index 6) ends at
    // {2, 1}.
    EXPECT_EQ(pos, (QList<QPoint>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}}));
    // A click runs the call-back looked up when clicked; empty does nothing.
    auto* b = painel->findChild<QToolButton*>(QStringLiteral("btnFerramenta_pivex"));
    ASSERT_TRUE(b);
    b->click();
    EXPECT_EQ(pivex, 1);
    painel->findChild<QToolButton*>(QStringLiteral("btnFerramenta_laudo-falado"))->click();
    EXPECT_EQ(b->text(), QStringLiteral("Pivex"));
    EXPECT_EQ(painel->findChild<QToolButton*>(QStringLiteral("btnFerramenta_laudo-falado"))->text(),
              QStringLiteral("Report"));
}

TEST(Ferramentas, TheSavedOrderDropsUnknownIdsAndAppendsNewTools) {
    limparEstado();
    // f3 and f0 keep their saved places, "fantasma" matches no tool and goes, and f1, f2, f4, f5
    // and f6 follow in the order they were defined.
    gravarEstado({"f3", "f0", "fantasma"}, {});
    FerramentasWidget w;
    w.setFerramentas(ferramentas(7));
    EXPECT_EQ(w.ordemAtual(), (QStringList{"f3", "f0", "f1", "f2", "f4", "f5", "f6"}));
    // Seven tools are fewer than the eight the grid takes, so the grid shows the whole order.
    EXPECT_EQ(grade(w), w.ordemAtual());
    // Saved visible ids of no tool go; the list is topped up to 8.
    gravarEstado({}, {"fantasma", "f2"});
    // Setting the tools again makes the same widget read the store afresh. f2 is the one saved id
    // that exists, so it leads; f0, f1 and f3 to f7 bring the list to eight, and f8 and f9 stay
    // out.
    w.setFerramentas(ferramentas(10));
    EXPECT_EQ(w.visiveisAtuais(), (QStringList{"f2", "f0", "f1", "f3", "f4", "f5", "f6", "f7"}));
}

TEST(Ferramentas, TheDialogKeepsTheFirstEightTickedOrTheFirstToolWhenNoneIs) {
    limparEstado();
    // Installed before the customise button is clicked, because the dialog takes its answer from
    // the script while it runs.
    Roteiro roteiro;
    FerramentasWidget w;
    w.setFerramentas(ferramentas(10));
    roteiro.r.responderDialogo(marcarNoDialogo([](int) { return true; }));
    w.findChild<QToolButton*>(QStringLiteral("btnPersonalizarFerramentas"))->click();
    EXPECT_EQ(w.visiveisAtuais(), (QStringList{"f0", "f1", "f2", "f3", "f4", "f5", "f6", "f7"}));
    EXPECT_EQ(grade(w).size(), 8);
    // Read through a new QSettings, so the choice is known to be stored and not just held by the
    // widget.
    EXPECT_EQ(QSettings().value(QStringLiteral("QUZ3dView/FerramentasWidget/visiveis")).toStringList(),
              w.visiveisAtuais());

    roteiro.r.responderDialogo(marcarNoDialogo([](int) { return false; }));
    w.personalizar();
    EXPECT_EQ(w.visiveisAtuais(), QStringList{"f0"});
    EXPECT_EQ(grade(w), QStringList{"f0"});
    // The next load tops the list up again.
    FerramentasWidget outra;
    // `outra` loads the stored list of one, f0, and fills it up to eight, while `w` goes on
    // showing its single tool.
    outra.setFerramentas(ferramentas(10));
    EXPECT_EQ(outra.visiveisAtuais().size(), 8);

    // Cancelling changes nothing.
    roteiro.r.responderDialogo([](QDialog*) { return int(QDialog::Rejected); });
    w.personalizar();
    // Still the one tool `w` held before, although the other widget has loaded eight since then.
    EXPECT_EQ(w.visiveisAtuais(), QStringList{"f0"});
}

TEST(Ferramentas, CollapsingSurvivesARestart) {
    limparEstado();
    QWidget pai;
    // On the heap so that it can be deleted halfway, which stands for the restart; the parent
    // lives on.
    auto* w = new FerramentasWidget(&pai);
    w->setFerramentas(ferramentas(3));
    // isVisible() is true only when the ancestors are shown too, so without this the first check
    // below would fail for the wrong reason.
    pai.show();
    QWidget* gradeW = w->findChild<QWidget*>(QStringLiteral("containerGrade"));
    EXPECT_TRUE(gradeW->isVisible());
    w->findChild<QPushButton*>(QStringLiteral("btnRecolherFerramentas"))->click();
    EXPECT_FALSE(gradeW->isVisible());
    EXPECT_TRUE(QSettings().value(QStringLiteral("QUZ3dView/FerramentasWidget/recolhido")).toBool());
    delete w;
    FerramentasWidget depois;
    depois.setFerramentas(ferramentas(3));
    EXPECT_TRUE(depois.estaRecolhido());
    // `depois` is never shown, so isVisible() would be false in any case. isHidden() tells that
    // the grid itself was hidden explicitly.
    EXPECT_TRUE(depois.findChild<QWidget*>(QStringLiteral("containerGrade"))->isHidden());
}

TEST(Ferramentas, TheCloudButtonShowsTheLeftSquareOfItsWideLogo) {
    limparEstado();
    QMainWindow janela;
    auto* painel = new CFiltros3dWidget(&janela);
    painel->setCallbacks(CallbacksFiltros3d());
    const QPixmap logo(QStringLiteral(":/img/img/ozracloud_logo.png"));
    ASSERT_FALSE(logo.isNull());
    // The logo must be wider than tall: for a square one the crop and the whole picture would be
    // equal, and the last check could not tell them apart.
    ASSERT_GT(logo.width(), logo.height());
    auto* b = painel->findChild<QToolButton*>(QStringLiteral("btnFerramenta_ozra-cloud"));
    ASSERT_TRUE(b);
    const QImage mostrado = b->icon().pixmap(24, 24).toImage();
    // The crop starts at the top left corner and is as wide as the logo is high. It goes through
    // QIcon at 24 by 24 like the button's icon, so both have been scaled the same way.
    const QImage quadrado = QIcon(logo.copy(0, 0, logo.height(), logo.height())).pixmap(24, 24).toImage();
    const QImage inteiro = QIcon(logo).pixmap(24, 24).toImage();
    // Both sides are brought to one format, since images in different formats do not compare
    // equal.
    EXPECT_EQ(mostrado.convertToFormat(QImage::Format_ARGB32), quadrado.convertToFormat(QImage::Format_ARGB32));
    EXPECT_NE(mostrado.convertToFormat(QImage::Format_ARGB32), inteiro.convertToFormat(QImage::Format_ARGB32));
}

TEST(Ferramentas, TheSegmentationChooserRunsTheTaskWhileOpen) {
    limparEstado();
    Roteiro roteiro;
    QMainWindow janela;
    auto* painel = new CFiltros3dWidget(&janela);
    // The start value -1 means the canal task never ran, -2 that it ran without finding the
    // dialog, and 0 that it ran while the dialog was there with no result set yet.
    int resultadoDuranteCanal = -1, dentes = 0;
    QDialog* escolha = nullptr;
    CallbacksFiltros3d cb;
    cb.segmentarCanal = [&] {
        escolha = painel->findChild<QDialog*>(QStringLiteral("dlgEscolherSegmentacao"));
        resultadoDuranteCanal = escolha ? escolha->result() : -2;
    };
    cb.segmentarDentes = [&] { ++dentes; };
    painel->setCallbacks(cb);
    // Queues one answer for each click further down, in order: the first opening chooses the
    // canal, the second the teeth.
    for (const char* botao : {"btnSegmentarCanal", "btnSegmentarDentes"})
        roteiro.r.responderDialogo([botao](QDialog* d) {
            auto* b = d->findChild<QPushButton*>(QLatin1String(botao));
            if (!b) return 0;
            b->click();
            return d->result();
        });
    QToolButton* seg = painel->findChild<QToolButton*>(QStringLiteral("btnFerramenta_segmentacao"));
    ASSERT_TRUE(seg);
    seg->click();
    // Zero shows that the chooser had not been accepted when the task ran. Closing it first would
    // give another value here.
    EXPECT_EQ(resultadoDuranteCanal, 0);
    EXPECT_EQ(dentes, 0);
    seg->click();
    EXPECT_EQ(dentes, 1);
    EXPECT_EQ(roteiro.r.dialogosExecutados, 2);
}

// --- scanner setting window ---------------------------------------------------

namespace {

// Main window, panel and block study wired together as the scanner window expects them. The bench
// `b` is declared first and so destroyed last, after the panel that reads its study. The
// call-backs hold `this`, so an instance must stay where it was built.
struct JanelaAparelho {
    BancadaEditor3d b{{{QStringLiteral("Osso.f3d"), filtroOssoVermelho()}}};
    QMainWindow principal;
    CFiltros3dWidget* painel = new CFiltros3dWidget(&principal);
    explicit JanelaAparelho(const char* aparelho = "Scanner A") {
        // The field is cleared and at most its size less one is copied, so it ends in a zero even
        // when the name is longer and gets cut.
        std::memset(b.estudo->caso->aparelho, 0, sizeof(b.estudo->caso->aparelho));
        std::strncpy(b.estudo->caso->aparelho, aparelho, sizeof(b.estudo->caso->aparelho) - 1);
        principal.setCentralWidget(painel);
        CallbacksFiltros3d cb;
        cb.volumeAtual = [this] { return b.estudo.get(); };
        cb.dadosEstudo = [this] { return b.dados.get(); };
        painel->setCallbacks(cb);
        definirJanelaPrincipal(&principal);
    }
    // The global main window is withdrawn before `principal` is destroyed, so it never points to a
    // dead window.
    ~JanelaAparelho() { definirJanelaPrincipal(nullptr); }
};

}  // namespace

TEST(Aparelho, TheSliderMovesThePanelsShiftAndFineTuningNarrowsIt) {
    JanelaAparelho t;
    frmAparelho f(&t.principal);
    EXPECT_EQ(f.ui.lblDensidade->text(), QStringLiteral("Value = 0"));
    f.ui.sldShift->setValue(250);
    EXPECT_EQ(f.ui.lblDensidade->text(), QStringLiteral("Value = 250"));
    auto* sld = t.painel->findChild<QSlider*>(QStringLiteral("sldShift"));
    EXPECT_EQ(sld->value(), 250);
    EXPECT_EQ(t.b.vista->deslocamentoLimiar, 250);
    f.ui.sldShift->setValue(400);
    // Fine tuning leaves 150 on either side of the current value: 400 gives 250 to 550. The second
    // click brings the full range back without moving the slider, as the second window's 400
    // confirms.
    f.ui.chkAjusteFino->click();
    EXPECT_EQ(f.ui.sldShift->minimum(), 250);
    EXPECT_EQ(f.ui.sldShift->maximum(), 550);
    f.ui.chkAjusteFino->click();
    EXPECT_EQ(f.ui.sldShift->minimum(), -1500);
    EXPECT_EQ(f.ui.sldShift->maximum(), 3000);
    // A second window starts at the view's shift.
    frmAparelho g(&t.principal);
    EXPECT_EQ(g.ui.sldShift->value(), 400);
    // The example pictures are there; the window as shown.
    ASSERT_TRUE(g.ui.lblImg1->pixmap() && g.ui.lblImg2->pixmap());
    EXPECT_FALSE(g.ui.lblImg1->pixmap()->isNull());
    EXPECT_FALSE(g.ui.lblImg2->pixmap()->isNull());
    EXPECT_EQ(g.windowTitle(), QStringLiteral("Scanner setting"));
    EXPECT_EQ(g.ui.lblInformacao->textFormat(), Qt::RichText);
    EXPECT_FALSE(g.ui.lblInformacao->text().contains(QStringLiteral("||")));
    g.show();
    QApplication::processEvents();
    EXPECT_TRUE(g.grab().save(pastaCapturasFiltros() + QStringLiteral("/aparelho.png")));
}

TEST(Aparelho, OnlyYesStoresTheShiftForTheScanner) {
    const struct {
        int resposta;
        bool grava;
    } casos[] = {{CInteracaoUsuario::Sim, true}, {CInteracaoUsuario::Nao, false}, {CInteracaoUsuario::Cancelar, false}};
    for (const auto& c : casos) {
        // A new bench for each answer, so the list of messages shown starts empty and must hold
        // exactly one at the end.
        JanelaAparelho t("Scan:er/../X");
        const QString ini = ozra::aparelho::arquivoIniAparelho(QStringLiteral("Scan:er/../X"));
        // The name has a colon, slashes and "..", yet the file it leads to must lie inside the
        // filters folder.
        EXPECT_TRUE(ozra::plataforma::caminhoDentroDe(ozra::aparelho::pastaFiltrosDados(), ini));
        // The "yes" case comes first and leaves the file behind. Without this removal the two
        // refusals would find it and look as if they had written it.
        QFile::remove(ini);
        auto* f = new frmAparelho(&t.principal);
        f->show();
        f->ui.sldShift->setValue(130);
        // The answer is queued before the press, because the question comes up while the click is
        // being handled.
        t.b.roteiro.responder(c.resposta);
        QTest::mousePress(f->ui.btnOk, Qt::LeftButton);
        QTest::mouseRelease(f->ui.btnOk, Qt::LeftButton);
        EXPECT_FALSE(f->isVisible()) << c.resposta;
        ASSERT_EQ(t.b.roteiro.mostradas.size(), 1);
        // The question shows the scanner's name as it stands in the study, not the form used for
        // the file name.
        EXPECT_TRUE(t.b.roteiro.mostradas[0].texto.contains(QStringLiteral("Scan:er/../X")));
        EXPECT_EQ(QFileInfo::exists(ini), c.grava) << c.resposta;
        if (c.grava) {
            EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("Config/shift")).toInt(), 130);
            // The view now reads it as the scanner's shift.
            EXPECT_EQ(t.b.vista->lerDeslocamentoScanner(), 130);
        }
        delete f;
    }
}

TEST(Aparelho, ThePerScannerShiftBeatsTheGlobalOneAndNamesStayInTheFolder) {
    JanelaAparelho t("Planmeca X");
    // The global file says 40 and the scanner's own file is missing, so 40 is read; once the
    // scanner's file says 100, that value wins. Nothing is reloaded by hand between the two reads.
    gravarArquivo(configuracaoGlobal()->pastaBase + QStringLiteral("/ozradx.ini"), "[Config]\nshift=40\n");
    QFile::remove(ozra::aparelho::arquivoIniAparelho(QStringLiteral("Planmeca X")));
    EXPECT_EQ(t.b.vista->lerDeslocamentoScanner(), 40);
    gravarArquivo(ozra::aparelho::arquivoIniAparelho(QStringLiteral("Planmeca X")), "[Config]\nshift=100\n");
    EXPECT_EQ(t.b.vista->lerDeslocamentoScanner(), 100);
    // The global file is taken away so that its shift doesn't reach tests that run later.
    QFile::remove(configuracaoGlobal()->pastaBase + QStringLiteral("/ozradx.ini"));

    // One safe component whatever the name; an empty name is "_.ini"; the
    // folder is found whatever its case.
    const QString pasta = ozra::aparelho::pastaFiltrosDados();
    // Separators and colons become "_", so "a/b" and "a\b" share the file a_b.ini; ".." keeps
    // nothing of itself and ends like the empty name.
    const struct {
        const char* nome;
        const char* arquivo;
    } nomes[] = {{"", "_.ini"}, {"a/b", "a_b.ini"}, {"a\\b", "a_b.ini"}, {"c:d", "c_d.ini"}, {"..", "_.ini"}};
    for (const auto& n : nomes) {
        const QString ini = ozra::aparelho::arquivoIniAparelho(QLatin1String(n.nome));
        EXPECT_EQ(QFileInfo(ini).fileName(), QLatin1String(n.arquivo)) << n.nome;
        EXPECT_EQ(QFileInfo(ini).absolutePath(), QFileInfo(pasta).absoluteFilePath()) << n.nome;
    }
    const QString minusculas = configuracaoGlobal()->pastaDados + QStringLiteral("filtros");
    // The folder moves with its files, so the shift of 100 must still be found under the
    // lower-case name. It is renamed back at the end because other tests expect the usual one.
    ASSERT_TRUE(QDir().rename(pasta, minusculas));
    EXPECT_EQ(QFileInfo(ozra::aparelho::arquivoIniAparelho(QStringLiteral("x"))).absolutePath(), minusculas);
    EXPECT_EQ(t.b.vista->lerDeslocamentoScanner(), 100);
    ASSERT_TRUE(QDir().rename(minusculas, pasta));
}
