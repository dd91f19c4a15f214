// The page column beside a canvas holding a 4-page report, wired as the
// editor window wires it: thumbnails clicked, the buttons, the right-click
// menu through the question seam, the rebuild's edge cases, and a real drag
// of a thumbnail (xdotool on an X server of its own) with pixel checks of
// the drop line.
#include "JanelaPaginas.h"

#include "support/ServidorProprio.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

using namespace ozra::teste;

namespace {

QList<int> ordemDe(const QSignalSpy& espia, int i = 0) {
    return espia.at(i).at(0).value<QList<int>>();
}

QStringList textosDosItens(QListWidget* lista) {
    QStringList r;
    for (int i = 0; i < lista->count(); ++i) r << lista->item(i)->text();
    return r;
}

/// How many pixels of a row of the picture are the drop line's colour.
int pixelsDaLinha(const QImage& img, int y) {
    return contarCor(img, QRect(0, y, img.width(), 1), QColor(80, 160, 255), 20);
}

}  // namespace

TEST(PainelPaginas, AClickedThumbnailIsShownOnTheCanvasAndTheRibbon) {
    JanelaPaginas j;
    j.abrir(4);
    j.mostrar();
    ASSERT_TRUE(j.lista);
    EXPECT_EQ(textosDosItens(j.lista), (QStringList{"Pg 1", "Pg 2", "Pg 3", "Pg 4"}));
    EXPECT_EQ(j.lista->item(3)->data(Qt::UserRole).toInt(), 4);
    EXPECT_TRUE(perto(j.meioDaPagina(), QColor(corDaPagina(1))));
    // Each thumbnail is its own page: its middle shows the page's frame.
    for (int linha = 0; linha < 4; ++linha) {
        const QImage mini = j.lista->item(linha)->icon().pixmap(150, 200).toImage();
        ASSERT_FALSE(mini.isNull()) << linha;
        EXPECT_TRUE(perto(mini.pixelColor(mini.width() / 2, mini.height() / 2), QColor(corDaPagina(linha + 1))))
            << linha << " " << cor(mini.pixelColor(mini.width() / 2, mini.height() / 2));
    }

    QSignalSpy escolhida(j.painel, &ReportPagePanel::pageSelected);
    QTest::mouseClick(j.qjanela(), Qt::LeftButton, Qt::NoModifier, j.itemNaJanela(2));
    QApplication::processEvents();
    ASSERT_EQ(escolhida.count(), 1);
    EXPECT_EQ(escolhida.at(0).at(0).toInt(), 3);
    EXPECT_EQ(j.canvas->currentPage(), 3);
    EXPECT_TRUE(perto(j.meioDaPagina(), QColor(corDaPagina(3)))) << cor(j.meioDaPagina());
    EXPECT_EQ(j.painel->currentPage(), 3);
    EXPECT_EQ(j.faixa->findChild<QComboBox*>(QStringLiteral("ribbonPageBox"))->currentText(), QStringLiteral("Pg3"));
    EXPECT_EQ(escolhida.count(), 1) << "the window's rebuild of the list emits nothing";
    // A widget holds the focus only in the active window.
    const QPoint segunda = j.itemNaJanela(1);
    EXPECT_TRUE(comJanelaAtiva(&j.janela, [&] {
        QTest::mouseClick(j.qjanela(), Qt::LeftButton, Qt::NoModifier, segunda);
        return j.painel->hasListFocus();
    })) << "the click gave the list the keyboard";
    EXPECT_TRUE(comJanelaAtiva(&j.janela, [&] {
        j.canvas->setFocus();
        return j.canvas->hasFocus() && !j.painel->hasListFocus();
    }));
}

TEST(PainelPaginas, ThePlusButtonAsksForAPageAndMinusNeedsTwoPages) {
    JanelaPaginas j;
    j.abrir(1);
    j.mostrar();
    auto* mais = j.painel->findChild<QToolButton*>(QStringLiteral("pageAddBtn"));
    auto* menos = j.painel->findChild<QToolButton*>(QStringLiteral("pageRemoveBtn"));
    ASSERT_TRUE(mais && menos);
    EXPECT_EQ(mais->text(), QStringLiteral("+"));
    EXPECT_EQ(menos->text(), QStringLiteral("-"));
    QSignalSpy adicionar(j.painel, &ReportPagePanel::addPageRequested);
    QSignalSpy remover(j.painel, &ReportPagePanel::removePageRequested);
    EXPECT_FALSE(menos->isEnabled());
    j.clicar(menos);
    j.escolher(QStringLiteral("pageRemoveAction"));
    QTest::mouseClick(j.qjanela(), Qt::RightButton, Qt::NoModifier, j.itemNaJanela(0));
    QApplication::processEvents();
    EXPECT_EQ(j.desabilitadas, (QStringList{"pagePasteAction", "pageRemoveAction"}));
    EXPECT_EQ(remover.count(), 0);
    EXPECT_EQ(j.canvas->pageCount(), 1);

    j.clicar(mais);
    ASSERT_EQ(adicionar.count(), 1);
    EXPECT_EQ(j.canvas->pageCount(), 2);
    EXPECT_EQ(j.lista->count(), 2);
    EXPECT_TRUE(j.modificado);
    ASSERT_TRUE(menos->isEnabled());

    // The new page is empty: its thumbnail is white where page 1's is red.
    const QImage mini = j.lista->item(1)->icon().pixmap(150, 200).toImage();
    EXPECT_TRUE(perto(mini.pixelColor(mini.width() / 2, mini.height() / 2), Qt::white));

    // "-" removes the current page.
    QTest::mouseClick(j.qjanela(), Qt::LeftButton, Qt::NoModifier, j.itemNaJanela(0));
    j.clicar(menos);
    ASSERT_EQ(remover.count(), 1);
    EXPECT_EQ(remover.at(0).at(0).toInt(), 1);
    EXPECT_EQ(j.canvas->pageCount(), 1);
    EXPECT_TRUE(perto(j.meioDaPagina(), QColor(33, 33, 33), 40)) << "page 1, red, went; the empty page stays";
    EXPECT_FALSE(menos->isEnabled());
}

TEST(PainelPaginas, TheMenuEntriesGoToThePageUnderThePointer) {
    JanelaPaginas j;
    j.abrir(4);
    j.mostrar();
    QSignalSpy copiar(j.painel, &ReportPagePanel::copyPageRequested);
    QSignalSpy colar(j.painel, &ReportPagePanel::pastePageRequested);
    QSignalSpy duplicar(j.painel, &ReportPagePanel::duplicatePageRequested);
    QSignalSpy adicionar(j.painel, &ReportPagePanel::addPageRequested);
    QSignalSpy remover(j.painel, &ReportPagePanel::removePageRequested);
    QSignalSpy escolhida(j.painel, &ReportPagePanel::pageSelected);
    auto direito = [&](int linha, const QString& entrada) {
        j.escolher(entrada);
        QTest::mouseClick(j.qjanela(), Qt::RightButton, Qt::NoModifier, j.itemNaJanela(linha));
        QApplication::processEvents();
    };

    // Nothing copied yet: "Paste page" is shown disabled, and a scripted
    // choice of it does nothing.
    direito(1, QStringLiteral("pagePasteAction"));
    EXPECT_EQ(j.textos, (QStringList{"Copy page", "Paste page", "Duplicate page", "—", "Add page", "Remove page"}));
    EXPECT_EQ(j.desabilitadas, QStringList{"pagePasteAction"});
    EXPECT_EQ(colar.count(), 0);
    EXPECT_EQ(j.painel->currentPage(), 1) << "the right press leaves the selection";
    EXPECT_EQ(escolhida.count(), 0);

    direito(1, QStringLiteral("pageCopyAction"));
    ASSERT_EQ(copiar.count(), 1);
    EXPECT_EQ(copiar.at(0).at(0).toInt(), 2);
    EXPECT_TRUE(j.canvas->hasCopiedPage());

    direito(3, QString());
    EXPECT_TRUE(j.desabilitadas.isEmpty())
        << "the window reported the copied page: " << j.desabilitadas.join(' ').toStdString();
    direito(3, QStringLiteral("pagePasteAction"));
    ASSERT_EQ(colar.count(), 1);
    ASSERT_EQ(j.canvas->pageCount(), 5);
    EXPECT_EQ(j.lista->count(), 5);
    EXPECT_EQ(j.canvas->currentPage(), 5);
    EXPECT_TRUE(perto(j.meioDaPagina(), QColor(corDaPagina(2)))) << "page 2 pasted as page 5";

    direito(2, QStringLiteral("pageDuplicateAction"));
    ASSERT_EQ(duplicar.count(), 1);
    EXPECT_EQ(duplicar.at(0).at(0).toInt(), 3);
    ASSERT_EQ(j.canvas->pageCount(), 6);
    EXPECT_TRUE(perto(j.meioDaPagina(), QColor(corDaPagina(3))));

    direito(0, QStringLiteral("pageAddAction"));
    EXPECT_EQ(adicionar.count(), 1);
    EXPECT_EQ(j.canvas->pageCount(), 7);

    direito(0, QStringLiteral("pageRemoveAction"));
    ASSERT_EQ(remover.count(), 1);
    EXPECT_EQ(remover.at(0).at(0).toInt(), 1);
    EXPECT_EQ(j.canvas->pageCount(), 6);

    // Closing the menu emits nothing.
    const int antes = copiar.count() + colar.count() + duplicar.count() + adicionar.count() + remover.count();
    direito(0, QString());
    EXPECT_EQ(copiar.count() + colar.count() + duplicar.count() + adicionar.count() + remover.count(), antes);
    EXPECT_EQ(j.menusMostrados(), 8);
}

TEST(PainelPaginas, ARightClickBelowTheItemsTargetsTheCurrentPage) {
    JanelaPaginas j;
    j.abrir(2);
    j.mostrar();
    QTest::mouseClick(j.qjanela(), Qt::LeftButton, Qt::NoModifier, j.itemNaJanela(1));
    QApplication::processEvents();
    ASSERT_EQ(j.painel->currentPage(), 2);
    const QRect ultimo = j.lista->visualItemRect(j.lista->item(1));
    const QPoint abaixo(ultimo.center().x(), ultimo.bottom() + 40);
    ASSERT_LT(abaixo.y(), j.lista->viewport()->height()) << "the list has room below its items";
    ASSERT_EQ(j.lista->itemAt(abaixo), nullptr);
    QSignalSpy duplicar(j.painel, &ReportPagePanel::duplicatePageRequested);
    j.escolher(QStringLiteral("pageDuplicateAction"));
    QTest::mouseClick(j.qjanela(), Qt::RightButton, Qt::NoModifier, j.lista->viewport()->mapTo(&j.janela, abaixo));
    QApplication::processEvents();
    ASSERT_EQ(duplicar.count(), 1);
    EXPECT_EQ(duplicar.at(0).at(0).toInt(), 2);
}

TEST(PainelPaginas, TheRebuildKeepsItsCountCurrentPageAndThumbnailsInRange) {
    aplicacao();
    ReportPagePanel painel;
    auto* lista = painel.findChild<PageListWidget*>(QStringLiteral("pageList"));
    auto* menos = painel.findChild<QToolButton*>(QStringLiteral("pageRemoveBtn"));
    ASSERT_TRUE(lista && menos);
    EXPECT_EQ(painel.objectName(), QStringLiteral("reportPagePanel"));
    EXPECT_EQ(painel.currentPage(), 1) << "no items yet";
    QSignalSpy escolhida(&painel, &ReportPagePanel::pageSelected);
    struct Caso {
        int quantidade, atual, itens, pagina;
        bool remover;
    };
    for (const Caso& c : {Caso{0, 1, 1, 1, false}, Caso{-3, 2, 1, 1, false}, Caso{4, 9, 4, 4, true},
                          Caso{4, 0, 4, 1, true}, Caso{2, 2, 2, 2, true}}) {
        painel.setPageCount(c.quantidade, c.atual);
        EXPECT_EQ(lista->count(), c.itens) << c.quantidade;
        EXPECT_EQ(painel.currentPage(), c.pagina) << c.quantidade << " " << c.atual;
        EXPECT_EQ(lista->currentRow(), c.pagina - 1);
        EXPECT_EQ(menos->isEnabled(), c.remover) << c.quantidade;
        EXPECT_EQ(lista->item(0)->text(), QStringLiteral("Pg 1"));
    }
    EXPECT_EQ(escolhida.count(), 0);

    painel.setPageCount(3, 1);
    QPixmap vermelho(150, 200), azul(150, 200);
    vermelho.fill(Qt::red);
    azul.fill(Qt::blue);
    painel.setPageThumbnail(2, vermelho);
    painel.setPageThumbnail(0, azul);
    painel.setPageThumbnail(4, azul);
    painel.setPageThumbnail(-1, azul);
    auto corDoIcone = [&](int linha) {
        const QImage img = lista->item(linha)->icon().pixmap(150, 200).toImage();
        return img.isNull() ? QColor() : img.pixelColor(75, 100);
    };
    EXPECT_FALSE(corDoIcone(0).isValid()) << "page 0 is no page";
    EXPECT_EQ(corDoIcone(1), QColor(Qt::red));
    EXPECT_FALSE(corDoIcone(2).isValid()) << "page 4 is beyond the list";
    // Thumbnails stay with their rows through a rebuild, new rows have none.
    painel.setPageCount(4, 4);
    EXPECT_EQ(corDoIcone(1), QColor(Qt::red));
    EXPECT_FALSE(corDoIcone(3).isValid());
    painel.setPageCount(1, 1);
    painel.setPageCount(2, 1);
    EXPECT_FALSE(corDoIcone(1).isValid()) << "the row removed took its picture";
}

namespace {

/// The drag, on a display where no other window lies under the pointer:
/// page 3's thumbnail pressed, held over the lower half of page 1's, moved
/// out of the list onto the canvas, and dropped on the upper half of page
/// 1's. A timer samples the list meanwhile, since the drag runs its own loop.
void arrastarTerceiraAoTopo() {
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    ASSERT_FALSE(xdotool.isEmpty()) << "xdotool is one of the setup's test packages";
    JanelaPaginas j;
    j.janela.move(0, 0);
    j.abrir(4);
    j.mostrar();
    // On its own server no other program takes the activation, so waiting
    // for it costs nothing: the drag starts as a user's does, in the active
    // window.
    ASSERT_TRUE(ativarJanela(&j.janela));
    QSignalSpy ordem(j.painel, &ReportPagePanel::pagesReordered);

    const QRect primeiro = j.lista->visualItemRect(j.lista->item(0));
    const QRect segundo = j.lista->visualItemRect(j.lista->item(1));
    const QPoint de = j.lista->viewport()->mapToGlobal(j.lista->visualItemRect(j.lista->item(2)).center());
    const QPoint metadeDeBaixo =
        j.lista->viewport()->mapToGlobal(QPoint(primeiro.center().x(), primeiro.top() + primeiro.height() * 3 / 4));
    const QPoint fora = j.canvas->mapToGlobal(j.canvas->rect().center());
    const QPoint metadeDeCima =
        j.lista->viewport()->mapToGlobal(QPoint(primeiro.center().x(), primeiro.top() + primeiro.height() / 4));

    // What the list showed at each drop row the sampler saw.
    QMap<int, QImage> vistas;
    QList<int> linhas;
    QTimer amostra;
    QObject::connect(&amostra, &QTimer::timeout, [&] {
        const int linha = j.lista->dropIndicatorRow();
        if (linhas.isEmpty() || linhas.last() != linha) linhas << linha;
        vistas[linha] = j.lista->viewport()->grab().toImage();
    });
    amostra.start(40);

    QStringList passos{
        "mousemove", QString::number(de.x()), QString::number(de.y()), "sleep", "0.3", "mousedown", "1", "sleep",
        "0.3"};
    auto mover = [&](QPoint a, QPoint b, double espera) {
        for (int k = 1; k <= 10; ++k) {
            const QPoint q = a + (b - a) * k / 10;
            passos << "mousemove" << QString::number(q.x()) << QString::number(q.y()) << "sleep"
                   << "0.05";
        }
        passos << "sleep" << QString::number(espera);
    };
    mover(de, metadeDeBaixo, 0.6);
    mover(metadeDeBaixo, fora, 0.6);
    mover(fora, metadeDeCima, 0.6);
    passos << "mouseup"
           << "1";
    QProcess arrasto;
    arrasto.start(xdotool, passos);
    ASSERT_TRUE(arrasto.waitForStarted(5000));
    QElapsedTimer limite;
    limite.start();
    while (arrasto.state() != QProcess::NotRunning && limite.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(arrasto.exitCode(), 0) << arrasto.readAllStandardError().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ordem.count() > 0; }, 3000))
        << "the drop moved the thumbnail; rows seen: " << ::testing::PrintToString(linhas.toVector().toStdVector())
        << " current " << j.painel->currentPage();
    amostra.stop();

    ASSERT_EQ(ordem.count(), 1);
    EXPECT_EQ(ordemDe(ordem), (QList<int>{3, 1, 2, 4}));
    EXPECT_EQ(j.canvas->currentPage(), 1) << "page 3, shown when pressed, is now page 1";
    EXPECT_TRUE(perto(j.meioDaPagina(), QColor(corDaPagina(3))));
    EXPECT_EQ(textosDosItens(j.lista), (QStringList{"Pg 1", "Pg 2", "Pg 3", "Pg 4"})) << "the window rebuilt it";
    const QImage mini = j.lista->item(0)->icon().pixmap(150, 200).toImage();
    EXPECT_TRUE(perto(mini.pixelColor(mini.width() / 2, mini.height() / 2), QColor(corDaPagina(3))));

    // Over the lower half of page 1's thumbnail the line lay below it, above
    // page 2's, with its ticks; then the pointer left the list, which took
    // the line away, and came back over the upper half.
    const int ondeAbaixo = linhas.indexOf(1);
    ASSERT_GE(ondeAbaixo, 0) << "rows seen: " << ::testing::PrintToString(linhas.toVector().toStdVector());
    const int ondeFora = linhas.indexOf(-1, ondeAbaixo);
    ASSERT_GT(ondeFora, ondeAbaixo) << ::testing::PrintToString(linhas.toVector().toStdVector());
    EXPECT_GE(linhas.indexOf(0, ondeFora), 0) << ::testing::PrintToString(linhas.toVector().toStdVector());
    const QImage abaixo = vistas.value(1);
    const int y = segundo.top() - 2;
    const int largura = j.lista->viewport()->width();
    EXPECT_GE(pixelsDaLinha(abaixo, y), largura - 16) << "the line from x = 6 to the width - 6";
    EXPECT_EQ(pixelsDaLinha(abaixo, primeiro.top() - 2), 0) << "not above page 1's thumbnail";
    EXPECT_TRUE(perto(abaixo.pixelColor(6, y - 4), QColor(80, 160, 255), 20)) << "the left tick";
    EXPECT_TRUE(perto(abaixo.pixelColor(largura - 6, y + 4), QColor(80, 160, 255), 20)) << "the right tick";
    EXPECT_GT(y, primeiro.bottom()) << "below page 1's thumbnail";
    // The view sampled last with no drag over the list: no line anywhere.
    const QImage semLinha = vistas.value(-1);
    int total = 0;
    for (int linha = 0; linha < semLinha.height(); ++linha) total += pixelsDaLinha(semLinha, linha);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(j.lista->dropIndicatorRow(), -1);
}

}  // namespace

TEST(PainelPaginas, DraggingTheThirdThumbnailToTheTopReordersThePages) {
    aplicacao();
    if (qEnvironmentVariableIsSet("OZRA_ARRASTO_PAGINAS")) {
        arrastarTerceiraAoTopo();
        return;
    }
    rodarEmServidorProprio("OZRA_ARRASTO_PAGINAS",
                           QStringLiteral("PainelPaginas.DraggingTheThirdThumbnailToTheTopReordersThePages"),
                           QStringLiteral("1400x1000x24"));
}
