/*
 * Checks the grid window: where rows and buttons land, which parent and window type it gets, how
 * controls are found by name and how a value label follows its slider. A case makes a
 * RoteiroDialogos before its grids, which sets the language and scripts the answers to modal
 * dialogs. Rows are numbered from 0 in the order they are added, and the cases read them back by
 * row and column.
 */
#include "RoteiroDialogos.h"
#include "app/ui/CGUIGrid.h"
#include "app/ui/Janelas.h"

#include <gtest/gtest.h>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {
// Null means that the cell holds no control, which the cases use to check that a column stays
// empty.
QWidget* celula(const CGUIGrid& g, int linha, int coluna) {
    return g.controleNaCelula(linha, coluna);
}
}  // namespace

// Column 0 stays empty, the caption goes to column 1 and the control to column 2. Mode 2 puts the
// control in column 1 instead, and so does an extra widget added without a control.
TEST(GUIGrid, OrdinaryRowsStandInTheirColumnsAndTheClosingButtonBelowTheGrid) {
    RoteiroDialogos r;
    CGUIGrid g("Grade");
    auto* semLegenda = new QLineEdit(&g);
    auto* modo2 = new QLabel("saida", &g);
    auto* comLegenda = new QLineEdit(&g);
    auto* extra = new QLabel("extra", &g);
    g.adicionarControle(QString(), semLegenda);
    g.adicionarControle(QString(), modo2, 2);
    g.adicionarControle("Legenda", comLegenda);
    g.adicionarControle(QString(), nullptr, 0, extra);
    ASSERT_EQ(g.linhaAtual(), 4);

    struct Caso {
        int linha;
        QWidget* col1;
        QWidget* col2;
    };
    // Row 2 is missing here because its column 1 holds a label the grid made itself, which can
    // only be checked by its text.
    const Caso casos[] = {{0, nullptr, semLegenda}, {1, modo2, nullptr}, {3, extra, nullptr}};
    for (const Caso& c : casos) {
        EXPECT_EQ(celula(g, c.linha, 0), nullptr) << c.linha;
        EXPECT_EQ(celula(g, c.linha, 1), c.col1) << c.linha;
        EXPECT_EQ(celula(g, c.linha, 2), c.col2) << c.linha;
    }
    auto* legenda = qobject_cast<QLabel*>(celula(g, 2, 1));
    ASSERT_TRUE(legenda);
    EXPECT_EQ(legenda->text(), "Legenda");
    EXPECT_TRUE(legenda->testAttribute(Qt::WA_NoSystemBackground));
    EXPECT_TRUE(g.grade()->itemAtPosition(2, 1)->alignment() & Qt::AlignRight);
    EXPECT_EQ(celula(g, 2, 2), comLegenda);
    // The extra widget is left out: it was not passed as the row's control.
    EXPECT_EQ(g.controles(), (QList<QWidget*>{semLegenda, modo2, comLegenda}));

    // Closing takes a grid row as well: an empty label fills row 4 and counts as a control, while
    // the button goes into the outer vertical layout, just after the grid.
    g.adicionarBotaoFechar();
    EXPECT_EQ(g.linhaAtual(), 5);
    auto* vazio = qobject_cast<QLabel*>(celula(g, 4, 2));
    ASSERT_TRUE(vazio);
    EXPECT_TRUE(vazio->text().isEmpty());
    EXPECT_EQ(g.controles().last(), vazio);
    auto* fechar = g.findChild<QPushButton*>("btnFechar");
    ASSERT_TRUE(fechar);
    EXPECT_EQ(fechar->text(), "Fechar");
    EXPECT_EQ(g.grade()->indexOf(fechar), -1);
    auto* caixa = qobject_cast<QVBoxLayout*>(g.layout());
    ASSERT_TRUE(caixa);
    EXPECT_EQ(caixa->indexOf(fechar), 1);

    // Close only hides: the window and its controls stay.
    g.mostrar();
    fechar->click();
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(celula(g, 2, 2), comLegenda);
}

TEST(GUIGrid, CloseButtonSpeaksTheLanguageAndOkIsTheDefaultButton) {
    RoteiroDialogos r("en-US");
    CGUIGrid g("Grade");
    g.adicionarBotaoFechar();
    EXPECT_EQ(g.findChild<QPushButton*>("btnFechar")->text(), "Close");
    CGUIGrid h("Confirma");
    h.adicionarBotaoOk();
    auto* ok = h.findChild<QPushButton*>("btnOk");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->isDefault());
    // The answer is queued before the modal call, which runs the dialog and returns its result.
    r.roteiro.responderDialogo([](QDialog* d) {
        d->findChild<QPushButton*>("btnOk")->click();
        return d->result();
    });
    EXPECT_EQ(h.mostrarModal(), QDialog::Accepted);
    EXPECT_EQ(r.roteiro.dialogosExecutados, 1);
}

TEST(GUIGrid, WithoutParentOrMainWindowItIsAParentlessToolWindow) {
    RoteiroDialogos r;
    // A main window left set by an earlier case would become the parent and spoil the checks
    // below.
    ASSERT_EQ(janelaPrincipal(), nullptr);
    CGUIGrid g("Sozinha");
    EXPECT_EQ(g.parentWidget(), nullptr);
    EXPECT_EQ(g.windowType(), Qt::Tool);
    for (Qt::WindowType f : {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint})
        EXPECT_TRUE(g.windowFlags().testFlag(f)) << f;
    EXPECT_EQ(g.windowTitle(), "Sozinha");
    // Declared before its child, so the child is destroyed first; in the other order the parent
    // would try to delete an object on the stack.
    QWidget pai;
    CGUIGrid filha("Filha", &pai);
    EXPECT_EQ(filha.parentWidget(), &pai);
    EXPECT_NE(filha.windowType(), Qt::Tool);
}

// With two controls of one name the first added wins, and case matters. Widgets added by
// adicionarLinha take a grid row but stay out of controles(), so the name lookup does not see
// them.
TEST(GUIGrid, LookupByNameFindsTheFirstControlAddedAndNeverALineWidget) {
    RoteiroDialogos r;
    CGUIGrid g("Nomes");
    auto* primeiro = new QLineEdit(&g);
    auto* segundo = new QLineEdit(&g);
    primeiro->setObjectName("txt");
    segundo->setObjectName("txt");
    auto* slider = new QSlider(&g);
    slider->setObjectName("setLevel");
    g.adicionarControle("a", primeiro);
    g.adicionarControle("b", segundo);
    g.adicionarLinha(new QLabel("Level", &g), slider, new QLabel(" 0", &g));
    EXPECT_EQ(g.controlePorNome("txt"), primeiro);
    EXPECT_EQ(g.controlePorNome("TXT"), nullptr);
    EXPECT_EQ(g.controlePorNome("setLevel"), nullptr);
    EXPECT_EQ(celula(g, 2, 1), slider);
    EXPECT_EQ(g.controles().size(), 2);
}

TEST(GUIGrid, ValueLabelFollowsItsSliderOnlyWhenTheSliderIsItsBuddy) {
    RoteiroDialogos r;
    CGUIGrid g("Valor");
    auto* slider = new QSlider(Qt::Horizontal, &g);
    slider->setRange(0, 100);
    // The slider stands at 41 and the label at 40, so an update is visible.
    slider->setValue(41);
    auto* valor = new QLabel(" 40", &g);
    valor->setBuddy(slider);
    auto* semCompanheiro = new QLabel("x", &g);
    auto* outroCompanheiro = new QLabel("y", &g);
    outroCompanheiro->setBuddy(new QLineEdit(&g));
    // Only the first of these labels has a slider as its buddy. No buddy, a buddy of another type,
    // a widget that is no label and a null pointer all leave the texts alone.
    g.onMapped(valor);
    g.onMapped(semCompanheiro);
    g.onMapped(outroCompanheiro);
    g.onMapped(slider);
    g.onMapped(nullptr);
    EXPECT_EQ(valor->text(), " 41");
    EXPECT_EQ(semCompanheiro->text(), "x");
    EXPECT_EQ(outroCompanheiro->text(), "y");
}
