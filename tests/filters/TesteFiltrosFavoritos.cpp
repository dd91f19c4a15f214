// The favourite filters: reading and writing "favorites.json", the grid's
// height, thumbnails found whatever their case, names that would leave the
// filter folder, the double click and the context menu, and the favourites
// of the 3D filters panel applying their filter.

#include "BancadaEditor3d.h"

#include "app/CInteracaoUsuarioRoteiro.h"
#include "panels/CFiltros3dWidget.h"
#include "panels/CFiltrosFavoritosWidget.h"
#include "support/LimiteGravacao.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ozra::teste;

namespace {

// Expected for names without a usable thumbnail, both as the path caminhoMiniatura returns and as
// the rendered icon.
const QString kPadrao = QStringLiteral(":/img/img/Sim.png");

/// A data folder of this test's own, with "Filtros/" and, when given, the
/// favourites file.
struct PastaFavoritos {
    // Build this before Favoritos: it starts the application that widgets need and points the
    // configuration at a wiped folder. Empty content with gravar true leaves a zero-length file,
    // while gravar false leaves no file, and the two cases are tested apart.
    explicit PastaFavoritos(const QByteArray& conteudo = QByteArray(), bool gravar = true) {
        aplicacao();
        CConfiguracaoGlobal* cfg = configuracaoGlobal();
        cfg->pastaDados = pastaPessoal() + QStringLiteral("/dados/");
        QDir(cfg->pastaDados).removeRecursively();
        QDir().mkpath(cfg->pastaDados + QStringLiteral("Filtros"));
        if (gravar) gravarArquivo(arquivo(), conteudo);
    }
    // Worked out from pastaDados at the time of the call, so a test that changes the setting gets
    // a different path from then on.
    static QString arquivo() { return configuracaoGlobal()->pastaDados + QStringLiteral("favorites.json"); }
    static QString filtros(const QString& nome) { return configuracaoGlobal()->pastaDados + "Filtros/" + nome; }
};

/// The list in a tree of its own, shown inside a host with a layout.
struct Favoritos {
    QWidget host;
    QTreeWidget* arvore = new QTreeWidget(&host);
    // Declared after the host so that it is destroyed first, while the tree it works on still
    // exists. The tree itself belongs to the host, which deletes it as its child.
    std::unique_ptr<CFiltrosFavoritosWidget> w;
    Favoritos() {
        auto* l = new QVBoxLayout(&host);
        l->addWidget(arvore);
        w = std::make_unique<CFiltrosFavoritosWidget>(arvore);
        host.resize(300, 600);
    }
    // Reads the names back from the status tip role in display order, so they can be compared
    // directly with the entries of the file, folder part included ("Grupo/Y.flt").
    QStringList mostrados() const {
        QStringList r;
        for (int i = 0; i < w->lstFavoritos->count(); ++i)
            r << w->lstFavoritos->item(i)->data(Qt::StatusTipRole).toString();
        return r;
    }
};

/// A double click on the item, as a person gives it.
void duploClique(QListWidget* lista, QListWidgetItem* item) {
    // Item rectangles are valid only after a layout. Without this and the scroll below, the click
    // could land beside the item or outside the viewport.
    lista->doItemsLayout();
    QApplication::processEvents();
    lista->scrollToItem(item);
    const QPoint centro = lista->visualItemRect(item).center();
    // A failure here leaves this helper only. The calling test goes on and then fails on its own
    // expectations.
    ASSERT_TRUE(lista->viewport()->rect().contains(centro));
    // A plain click precedes the double click, the order in which a desktop delivers them.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, centro);
}

/// The study with Osso and TresCores in its library, TresCores a
/// favourite, and the 3D filters panel shown over it.
struct PainelComFavoritos {
    // Declared before the panel and so destroyed after it: the panel's callbacks read the study
    // and its data from here through the captured pointer. For the same reason the fixture must
    // stay at one address.
    BancadaEditor3d b{
        {{QStringLiteral("Osso.f3d"), filtroOssoVermelho()}, {QStringLiteral("TresCores.f3d"), filtroTresCores()}}};
    CFiltros3dWidget painel;
    PainelComFavoritos() {
        // The favourites have to be on disk before carregarFiltros3d, since the tests look at the
        // list straight after construction and ask for no further reload.
        gravarArquivo(configuracaoGlobal()->pastaDados + QStringLiteral("favorites.json"), R"(["TresCores.f3d"])");
        CallbacksFiltros3d cb;
        cb.volumeAtual = [this] { return b.estudo.get(); };
        cb.dadosEstudo = [this] { return b.dados.get(); };
        painel.setCallbacks(cb);
        painel.resize(300, 700);
        painel.carregarFiltros3d();
        painel.show();
        QApplication::processEvents();
    }
};

}  // namespace

// In the first case " a.f3d " is trimmed to "a.f3d", which equals "A.f3d" ignoring case and is
// dropped, so the first spelling stays. The blank entry goes too. An object counts only through
// its "favorites" key, and cut-off JSON or an empty file gives an empty list.
TEST(FiltrosFavoritos, TheFileIsReadTrimmedWithoutRepeatsInEitherForm) {
    const struct {
        QByteArray conteudo;
        QStringList esperado;
    } casos[] = {
        {R"(["A.f3d", " a.f3d ", "", "Grupo/B.flt"])", {"A.f3d", "Grupo/B.flt"}},
        {R"({"favorites": ["X.f3d"]})", {"X.f3d"}},
        {R"({"outra": ["X.f3d"]})", {}},
        {R"(["A.f3d", )", {}},
        {"", {}},
    };
    for (const auto& c : casos) {
        // A new folder and a new widget per case, so neither the file nor the display carries over
        // from the case before.
        PastaFavoritos pasta(c.conteudo);
        Favoritos f;
        EXPECT_EQ(f.w->lerFavoritos(), c.esperado) << c.conteudo.toStdString();
        EXPECT_EQ(f.mostrados(), c.esperado);
        EXPECT_EQ(f.arvore->isHidden(), c.esperado.isEmpty());
        if (c.esperado.isEmpty()) {
            EXPECT_EQ(f.arvore->maximumHeight(), 0);
        }
    }
    // A missing file reads as an empty list, just like an empty one.
    PastaFavoritos semArquivo(QByteArray(), false);
    Favoritos f;
    EXPECT_TRUE(f.w->lerFavoritos().isEmpty());
    EXPECT_TRUE(f.arvore->isHidden());
}

TEST(FiltrosFavoritos, AddingAndRemovingIgnoreCaseAndTheObjectFormIsRewrittenAsAnArray) {
    PastaFavoritos pasta(R"({"favorites": ["X.f3d"]})");
    Favoritos f;
    // Already there, in another case: nothing written.
    const QByteArray antes = lerArquivo(PastaFavoritos::arquivo());
    // True means that the name is a favourite after the call, not that something was written. A
    // blank name gives false.
    EXPECT_TRUE(f.w->adicionarFavorito(QStringLiteral("x.F3D")));
    // Comparing bytes shows that the object form was left alone. The rewrite as an array comes
    // with the first real change, below.
    EXPECT_EQ(lerArquivo(PastaFavoritos::arquivo()), antes);
    EXPECT_FALSE(f.w->adicionarFavorito(QStringLiteral("  ")));
    EXPECT_TRUE(f.w->adicionarFavorito(QStringLiteral(" Grupo/Y.flt ")));
    const QJsonDocument d = QJsonDocument::fromJson(lerArquivo(PastaFavoritos::arquivo()));
    ASSERT_TRUE(d.isArray());
    // The existing entry keeps its spelling and place, and the new one is trimmed and added at the
    // end.
    EXPECT_EQ(d.array().toVariantList(), (QVariantList{QStringLiteral("X.f3d"), QStringLiteral("Grupo/Y.flt")}));
    EXPECT_EQ(f.mostrados(), (QStringList{"X.f3d", "Grupo/Y.flt"}));
    EXPECT_FALSE(f.arvore->isHidden());
    // Every entry equal to the name ignoring case goes.
    gravarArquivo(PastaFavoritos::arquivo(), R"(["A.f3d", "B.f3d", "a.F3D"])");
    // The file was replaced behind the widget's back, so the display still holds the old names.
    // That B.f3d alone is left shows that removal starts from the file and then refreshes the
    // display.
    EXPECT_TRUE(f.w->removerFavorito(QStringLiteral("a.f3d")));
    EXPECT_EQ(QJsonDocument::fromJson(lerArquivo(PastaFavoritos::arquivo())).array().toVariantList(),
              (QVariantList{QStringLiteral("B.f3d")}));
    EXPECT_EQ(f.mostrados(), QStringList{"B.f3d"});
    // Unlike adding a name already there, removing one that is absent reports false.
    EXPECT_FALSE(f.w->removerFavorito(QStringLiteral("nenhum.f3d")));
    EXPECT_TRUE(f.w->removerFavorito(QStringLiteral("B.f3d")));
    EXPECT_TRUE(f.arvore->isHidden()) << "an empty list hides the tree";
    EXPECT_EQ(f.arvore->maximumHeight(), 0);
}

TEST(FiltrosFavoritos, AFailedWriteReturnsFalseAndLeavesFileAndDisplay) {
    PastaFavoritos pasta(R"(["A.f3d"])");
    Favoritos f;
    const QByteArray antes = lerArquivo(PastaFavoritos::arquivo());
    {
        // The limit lasts for this block, so the reads and the second half of the test run without
        // it.
        LimiteGravacao limite(3);  // less than even an empty list, "[\n]\n"
        EXPECT_FALSE(f.w->adicionarFavorito(QStringLiteral("B.f3d")));
        EXPECT_FALSE(f.w->removerFavorito(QStringLiteral("A.f3d")));
    }
    EXPECT_EQ(lerArquivo(PastaFavoritos::arquivo()), antes);
    EXPECT_EQ(f.mostrados(), QStringList{"A.f3d"});
    // A folder that cannot be made: the file's folder is a file.
    configuracaoGlobal()->pastaDados = pastaPessoal() + QStringLiteral("/dados/favorites.json/");
    // Built after pastaDados has changed. The folder asked for would have to lie where
    // favorites.json is a plain file, so it cannot be created.
    Favoritos g;
    EXPECT_FALSE(g.w->adicionarFavorito(QStringLiteral("C.f3d")));
    // The path is spelled out because arquivo() now points below the file instead of at it.
    EXPECT_EQ(lerArquivo(pastaPessoal() + QStringLiteral("/dados/favorites.json")), antes);
    EXPECT_TRUE(g.w->lerFavoritos().isEmpty());
}

TEST(FiltrosFavoritos, FiveFavouritesIn200PixelsTakeTwoColumnsAndThreeRows) {
    PastaFavoritos pasta(R"(["a.f3d", "b.f3d", "c.f3d", "d.f3d", "e.f3d"])");
    Favoritos f;
    // A vertical scroll bar would take its width from the viewport and could change the number of
    // columns.
    f.w->lstFavoritos->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The fixed width includes the frame on both sides, so adding it twice leaves exactly 200
    // pixels for the viewport.
    f.w->lstFavoritos->setFixedWidth(200 + 2 * f.w->lstFavoritos->frameWidth());
    f.host.show();
    QApplication::processEvents();
    // Reloaded once the widget is shown and laid out, so that the columns are counted from the
    // final viewport width.
    f.w->recarregarFavoritos();
    ASSERT_EQ(f.w->lstFavoritos->viewport()->width(), 200);
    // Five items in two columns need three rows of 96, which is 288 pixels, plus the frame at top
    // and bottom and 4 more. Equal minimum and maximum heights then keep the list from being
    // stretched or squeezed by its layout.
    const int altura = 3 * 96 + 2 * f.w->lstFavoritos->frameWidth() + 4;
    EXPECT_EQ(f.w->lstFavoritos->maximumHeight(), altura);
    EXPECT_EQ(f.w->lstFavoritos->minimumHeight(), altura);
    EXPECT_EQ(f.w->itemFavoritos->sizeHint(0).height(), altura);
    // The header row follows the font but is at least 20 pixels high: a font height of 10 gives 18
    // and so 20, one of 16 gives 24.
    const int cabecalho = std::max(20, f.arvore->fontMetrics().height() + 8);
    EXPECT_EQ(f.arvore->maximumHeight(), altura + cabecalho + 2 * f.arvore->frameWidth());
    // Six still take three rows; seven take four.
    f.w->adicionarFavorito(QStringLiteral("f.f3d"));
    EXPECT_EQ(f.w->lstFavoritos->maximumHeight(), altura);
    f.w->adicionarFavorito(QStringLiteral("g.f3d"));
    EXPECT_EQ(f.w->lstFavoritos->maximumHeight(), altura + 96);
    // Widened to three columns, the seven take three rows again.
    f.w->lstFavoritos->setFixedWidth(300 + 2 * f.w->lstFavoritos->frameWidth());
    // No reload is called here: handling the resize alone must recount the columns. Seven items in
    // three columns take three rows.
    QApplication::processEvents();
    ASSERT_EQ(f.w->lstFavoritos->viewport()->width(), 300);
    EXPECT_EQ(f.w->lstFavoritos->maximumHeight(), altura);
}

TEST(FiltrosFavoritos, ThumbnailsAreFoundWhateverTheirCaseAndUnsafeNamesReadNothing) {
    PastaFavoritos pasta;
    QDir().mkpath(PastaFavoritos::filtros(QStringLiteral("Grupo")));
    QImage q(8, 8, QImage::Format_RGB32);
    q.fill(Qt::red);
    // Previews are written lower-cased next to their filters.
    ASSERT_TRUE(q.save(PastaFavoritos::filtros(QStringLiteral("Grupo/osso denso.bmp"))));
    // Pictures a name from the file could reach outside the filter folder.
    ASSERT_TRUE(q.save(configuracaoGlobal()->pastaDados + QStringLiteral("x.bmp")));
    ASSERT_TRUE(q.save(pastaPessoal() + QStringLiteral("/y.bmp")));
    // The outside names are chosen to hit pictures that exist: "../x.f3d" taken from Filtros/
    // would lead to x.bmp in the data folder, and the absolute name to y.bmp. Getting the built-in
    // picture therefore shows that the name was refused, not merely that nothing was found.
    const struct {
        QString nome;
        QString esperado;
    } casos[] = {
        {QStringLiteral("Grupo/Osso Denso.f3d"), PastaFavoritos::filtros(QStringLiteral("Grupo/osso denso.bmp"))},
        {QStringLiteral("grupo/OSSO DENSO.flt"), PastaFavoritos::filtros(QStringLiteral("Grupo/osso denso.bmp"))},
        {QStringLiteral("Sem previa.f3d"), kPadrao},
        {QStringLiteral("../x.f3d"), kPadrao},
        {QStringLiteral("Grupo/../../x.f3d"), kPadrao},
        {pastaPessoal() + QStringLiteral("/y.f3d"), kPadrao},
        {QStringLiteral("/etc/x"), kPadrao},
        {QStringLiteral("..\\x.f3d"), kPadrao},
        {QString(), kPadrao},
    };
    for (const auto& c : casos)
        EXPECT_EQ(QFileInfo(CFiltrosFavoritosWidget::caminhoMiniatura(c.nome)).absoluteFilePath(),
                  QFileInfo(c.esperado).absoluteFilePath())
            << c.nome.toStdString();
    // Listed all the same, with the built-in picture.
    gravarArquivo(PastaFavoritos::arquivo(), R"(["../x.f3d", "/etc/x", "Grupo/Osso Denso.f3d"])");
    Favoritos f;
    EXPECT_EQ(f.mostrados(), (QStringList{"../x.f3d", "/etc/x", "Grupo/Osso Denso.f3d"}));
    // Rendered at the same size as the item icons, so that the images can be compared pixel by
    // pixel.
    const QImage padrao = QIcon(kPadrao).pixmap(48, 48).toImage();
    EXPECT_EQ(f.w->lstFavoritos->item(0)->icon().pixmap(48, 48).toImage(), padrao);
    EXPECT_EQ(f.w->lstFavoritos->item(1)->icon().pixmap(48, 48).toImage(), padrao);
    EXPECT_NE(f.w->lstFavoritos->item(2)->icon().pixmap(48, 48).toImage(), padrao);
    f.host.show();
    QApplication::processEvents();
    EXPECT_TRUE(f.host.grab().save(pastaCapturasFiltros() + QStringLiteral("/favoritos.png")));
}

TEST(FiltrosFavoritos, DoubleClickAsksForTheFilterAndTheMenuRemovesIt) {
    PastaFavoritos pasta(R"(["A.f3d", "Grupo/B.flt"])");
    CInteracaoUsuarioRoteiro roteiro;
    // The script answers the menu in place of a person, so the test does not wait for input. The
    // previous object is kept because the script is a local and must be replaced before it goes
    // out of scope.
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&roteiro);
    Favoritos f;
    f.host.show();
    QApplication::processEvents();
    QSignalSpy pedidos(f.w.get(), &CFiltrosFavoritosWidget::signalFavoritoDoubleClicked);
    QListWidget* lista = f.w->lstFavoritos;
    ASSERT_EQ(lista->objectName(), QStringLiteral("lstFavoritos"));
    duploClique(lista, lista->item(1));
    // Taken after duploClique, which has laid out the list and scrolled the item into view.
    const QPoint b = lista->visualItemRect(lista->item(1)).center();
    ASSERT_EQ(pedidos.count(), 1);
    EXPECT_EQ(pedidos.at(0).at(0).toString(), QStringLiteral("Grupo/B.flt"));
    // The menu over an item, its one action chosen.
    QStringList oferecidas;
    // The texts are appended on each opening, so an unchanged size later on shows that no second
    // menu came up.
    roteiro.responderMenu([&oferecidas](QMenu* m) {
        for (QAction* a : m->actions()) oferecidas << a->text();
        return m->actions().value(0);
    });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, b, lista->viewport()->mapToGlobal(b));
    // sendEvent returns after the event is handled, so the menu has been answered and the item
    // removed by the next line.
    QApplication::sendEvent(lista->viewport(), &menu);
    EXPECT_EQ(oferecidas.size(), 1);
    EXPECT_EQ(f.mostrados(), QStringList{"A.f3d"});
    EXPECT_EQ(f.w->lerFavoritos(), QStringList{"A.f3d"});
    // Off the items no menu opens.
    QContextMenuEvent fora(QContextMenuEvent::Mouse, QPoint(190, 5), lista->viewport()->mapToGlobal(QPoint(190, 5)));
    QApplication::sendEvent(lista->viewport(), &fora);
    EXPECT_EQ(oferecidas.size(), 1);
    CInteracaoUsuario::instalar(anterior);
}

// The panel's favourites: a double click applies a copy of the library
// filter to the study's 3D view.
TEST(FiltrosFavoritos, TheFiltersPanelAppliesAFavouriteDoubleClicked) {
    PainelComFavoritos t;
    BancadaEditor3d& b = t.b;
    CFiltros3dWidget& painel = t.painel;
    auto* arvore = painel.findChild<QTreeWidget*>(QStringLiteral("twFavoritos"));
    ASSERT_NE(arvore, nullptr);
    EXPECT_FALSE(arvore->isHidden());
    auto* lista = arvore->findChild<QListWidget*>(QStringLiteral("lstFavoritos"));
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->count(), 1);
    duploClique(lista, lista->item(0));
    EXPECT_TRUE(CVolume3d::mesmoCaminhoFiltro(b.vista->caminhoFiltro, b.filtro(QStringLiteral("TresCores.f3d"))));
    ASSERT_EQ(b.vista->camadasFiltro.size(), 1u);
    EXPECT_EQ(b.camada().scalarOpacity.size(), 3u);
    // Compares addresses, not contents: the layer in the view must be an object of its own, so
    // that changing it does not change the library's filter.
    for (const auto& f : *b.dados->filtros()) EXPECT_NE(b.vista->camadasFiltro.front(), f.get());
    EXPECT_EQ(pixelsVermelhos(b.quadro3d()), 0) << "the three-colour filter shows no red block";
}

// With the editor open over the panel's window, a favourite double-clicked
// is loaded by the editor itself: its list follows and its stack is a copy.
TEST(FiltrosFavoritos, AFavouriteChosenWhileTheEditorIsOpenLoadsInTheEditor) {
    PainelComFavoritos t;
    BancadaEditor3d& b = t.b;
    CFiltros3dWidget& painel = t.painel;
    ASSERT_TRUE(painel.executarAcaoFiltro(QStringLiteral("actionCadastro3D"), QString()));
    auto* editor = painel.findChild<CfrmHistograma*>(QStringLiteral("frmHistograma"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // Starting on another filter is what gives the later check for TresCores its meaning.
    ASSERT_EQ(editor->ui.cmbFiltro->currentText(), QStringLiteral("Osso"));
    auto* lista = painel.findChild<QListWidget*>(QStringLiteral("lstFavoritos"));
    ASSERT_NE(lista, nullptr);
    duploClique(lista, lista->item(0));
    EXPECT_EQ(editor->ui.cmbFiltro->currentText(), QStringLiteral("TresCores"));
    ASSERT_EQ(b.vista->camadasFiltro.size(), 1u);
    EXPECT_EQ(b.camada().scalarOpacity.size(), 3u);
    for (const auto& f : *b.dados->filtros()) EXPECT_NE(b.vista->camadasFiltro.front(), f.get());
    // Asked for again, the same editor comes up.
    painel.executarAcaoFiltro(QStringLiteral("actionCadastro3D"), QString());
    // Still one editor among the panel's children, so the second request reused it instead of
    // making another.
    EXPECT_EQ(painel.findChildren<CfrmHistograma*>(QStringLiteral("frmHistograma")).size(), 1);
    // The editor is a child of the panel. Deleting it here takes it off the parent's list, so the
    // panel does not delete it again.
    delete editor;
}
