// The implant library dialog on the X server: its texts with nothing
// loaded, the summary and filters over a library the test writes, the
// choice kept or moved by a search, a corrupt STL, favourites and recents
// as the list shows them, accepting, names from outside shown as text, and
// the 3D preview's pixels (screenshot under screenshots/planning/).
#include "BibliotecaTeste.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "planning/CDlgImportaImplante.h"
#include "planning/CatalogoImplantes.h"
#include "planning/GuideCropWidget.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QVTKOpenGLNativeWidget.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTreeWidget>

#include <memory>

using namespace ozra::teste;

namespace {

/// The scripted user while it lives.
struct Roteiro {
    // Declared before anterior because members initialise in declaration order, and the next
    // initialiser hands this object's address to instalar.
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&roteiro);
    // The destructor body runs before the members are destroyed, so the previous user is installed
    // again while roteiro still exists. Declare a Roteiro after the dialog it answers and it goes
    // away first.
    ~Roteiro() { CInteracaoUsuario::instalar(anterior); }
};

/// The dialog shown on the X server, with its controls by object name.
struct Dialogo {
    CDlgImportaImplante d;
    // Clicks, key events and the framebuffer grab need a window that is really on screen, so the
    // constructor waits until it is exposed. EXPECT is used because gtest's ASSERT macros return
    // from the function, which a constructor does not allow.
    Dialogo() {
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
    }
    // Searches all descendants by object name and class. On a mismatch it records a failure naming
    // the control and returns null; the helpers and tests dereference the result at once, so both
    // name and type have to match the dialog.
    template <class T>
    T* o(const char* nome) {
        T* w = d.findChild<T*>(QString::fromLatin1(nome));
        EXPECT_TRUE(w) << nome;
        return w;
    }
    QTreeWidget* lista() { return o<QTreeWidget>("lstImplantes"); }
    QString texto(const char* rotulo) { return o<QLabel>(rotulo)->text(); }
    // Found by its standard role and not by its text, since the text follows the interface
    // language.
    QPushButton* ok() { return o<QDialogButtonBox>("botoes")->button(QDialogButtonBox::Ok); }
    QPushButton* favorito() { return o<QPushButton>("btnFavorito"); }
    QStringList nomes() { return nomesDasLinhas(lista()); }
    QTreeWidgetItem* linha(const QString& nome) { return linhaDoImplante(lista(), nome); }
    void clicar(const QString& nome) { clicarLinha(lista(), nome); }
    // Replaces the search instead of adding to it. Typing with key events makes the line edit
    // signal its changes as it would for a user, so the dialog's own connections are what filters
    // the list.
    void buscar(const QString& texto) {
        QLineEdit* busca = o<QLineEdit>("txtBusca");
        busca->clear();
        QTest::keyClicks(busca, texto);
    }
    // Picks by exact, case-sensitive text. The ASSERT needs a void function and ends only this
    // helper: the calling test goes on after the failure. It also keeps -1 from reaching
    // setCurrentIndex, which would clear the combo's choice.
    void escolherFabricante(const QString& nome) {
        QComboBox* c = o<QComboBox>("cboFabricante");
        const int i = c->findText(nome);
        ASSERT_GE(i, 0) << nome.toStdString();
        c->setCurrentIndex(i);
    }
    QString selecionado() const { return d.arquivoSelecionado(); }
    /// A click on the box's indicator.
    void marcar(const char* nome) {
        QCheckBox* c = o<QCheckBox>(nome);
        // The style needs the box's geometry and state to work out where a click counts. The
        // widget can be wider than its clickable part, so the widget's own centre might miss it.
        // Each call toggles, so a second one on the same box clears it.
        QStyleOptionButton opcao;
        opcao.initFrom(c);
        QTest::mouseClick(c, Qt::LeftButton, {},
                          c->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &opcao, c).center());
    }
    // The tooltip is rich text, so it is rendered back to plain text before comparing: escaped
    // names and line breaks then read as a user sees them. A missing row gives an empty string
    // instead of a null dereference.
    QString dica(const QString& nome) {
        QTreeWidgetItem* item = linha(nome);
        return item ? QTextDocumentFragment::fromHtml(item->toolTip(1)).toPlainText() : QString();
    }
};

/// Ten implants of three manufacturers, two of them favourites.
QString bibliotecaDeDez() {
    const QString pasta = pastaPessoal() + QStringLiteral("/biblioteca");
    // The folders give manufacturer and line: Alfa/Reto/Alfa_Reto-3.5x10.stl is listed as "Alfa
    // Reto 3.5x10", manufacturer Alfa, line Reto. The Gama files have no line folder, and
    // Solto_4x10.stl has neither folder, which puts it under "General".
    gravarBiblioteca(pasta, {
                                QStringLiteral("Alfa/Reto/Alfa_Reto-3.5x10.stl"),
                                QStringLiteral("Alfa/Reto/Alfa_Reto-4.0x10.stl"),
                                QStringLiteral("Alfa/Conico/Alfa_Conico-4.0x11.stl"),
                                QStringLiteral("Beta/Curto/Beta_Curto-5x6.stl"),
                                QStringLiteral("Beta/Curto/Beta_Curto-5x8.stl"),
                                QStringLiteral("Beta/Longo/Beta_Longo-4x13.stl"),
                                QStringLiteral("Beta/Longo/Beta_Longo-4x15.stl"),
                                QStringLiteral("Gama/Gama_A-3.3x12.stl"),
                                QStringLiteral("Gama/Gama_B-3.3x14.stl"),
                                QStringLiteral("Solto_4x10.stl"),
                            });
    // The settings object is a temporary, so its destructor flushes the value to the file at the
    // end of this statement. Favourites are stored as full paths and have to be in place before a
    // dialog loads the library.
    QSettings(caminhoIniPrincipal(), QSettings::IniFormat)
        .setValue(QStringLiteral("Implantes/Favoritos"),
                  QStringList{pasta + QStringLiteral("/Beta/Longo/Beta_Longo-4x15.stl"),
                              pasta + QStringLiteral("/Gama/Gama_A-3.3x12.stl")});
    return pasta;
}

}  // namespace

TEST(DlgImportaImplante, WithNothingLoadedItShowsItsHintsAndCannotBeAccepted) {
    // Each test starts with this call, before any dialog is built and before any setting or
    // library is written.
    prepararBiblioteca();
    Dialogo t;
    EXPECT_EQ(t.d.windowTitle(), "Implant library");
    EXPECT_TRUE(t.d.isModal());
    EXPECT_EQ(t.d.minimumSize(), QSize(1100, 660));
    // Opened large enough for the details under the preview.
    EXPECT_EQ(t.d.size(), QSize(1240, 880));
    EXPECT_EQ(t.texto("lblTitulo"), "No implant loaded.");
    EXPECT_EQ(t.texto("lblResumo"), "Select a folder to load the library.");
    EXPECT_EQ(t.texto("lblDetalhes"), "Select a library folder to locate implant STL files.");
    EXPECT_EQ(t.texto("lblModo"), "A new implant will be inserted at the current MPR position.");
    EXPECT_EQ(t.texto("lblPasta"), "No folder selected.");
    EXPECT_EQ(t.ok()->text(), "Use implant");
    EXPECT_FALSE(t.ok()->isEnabled());
    EXPECT_FALSE(t.favorito()->isEnabled());
    EXPECT_EQ(t.favorito()->text(), "Add to favorites");
    EXPECT_TRUE(t.o<QRadioButton>("rbInserirNovo")->isChecked());
    // Nothing in this test offers the dialog an implant to replace, so inserting a new one is the
    // only mode open.
    EXPECT_FALSE(t.o<QRadioButton>("rbSubstituir")->isEnabled());
    EXPECT_FALSE(t.d.modoSubstituir());
    EXPECT_EQ(t.lista()->columnCount(), 6);
    EXPECT_EQ(t.lista()->headerItem()->text(1), "Implant");

    // Neither a stored folder nor a default one that exists: nothing loads.
    QSettings(caminhoIniPrincipal(), QSettings::IniFormat)
        .setValue(QStringLiteral("Implantes/UltimaPasta"), pastaPessoal() + QStringLiteral("/sumiu"));
    // The stored folder is missing, so the default becomes the library folder even though it does
    // not exist either. The hints stay as they were; the message about a missing folder belongs to
    // a folder the user picks through the button.
    t.d.carregarPastaInicial(pastaPessoal() + QStringLiteral("/estudo_imagens"));
    EXPECT_EQ(t.d.pastaBiblioteca(), pastaPessoal() + QStringLiteral("/estudo_imagens"));
    EXPECT_EQ(t.texto("lblTitulo"), "No implant loaded.");
    EXPECT_EQ(t.texto("lblResumo"), "Select a folder to load the library.");
    EXPECT_TRUE(t.d.catalogo().empty());

    // accept without a chosen path keeps the dialog open; so does OK.
    t.d.accept();
    QTest::mouseClick(t.ok(), Qt::LeftButton);
    EXPECT_TRUE(t.d.isVisible());
    EXPECT_NE(t.d.result(), QDialog::Accepted);
    // An empty list of recents shows that the refused accept stopped before recording anything.
    EXPECT_TRUE(lerRecentes().isEmpty());
}

// The language rule picks every text of the pair: a Portuguese interface
// reads the Portuguese ones, the library's "General" and "No line" too.
TEST(DlgImportaImplante, APortugueseInterfaceReadsEveryTextInPortuguese) {
    // The language is set before the dialogs exist, so every text they build, at construction or
    // on loading, is covered.
    prepararBiblioteca(QStringLiteral("pt-BR"));
    {
        // This scope destroys the empty dialog before the library is written and a second dialog
        // loads it.
        Dialogo t;
        EXPECT_EQ(t.d.windowTitle(), "Biblioteca de implantes");
        EXPECT_EQ(t.texto("lblTitulo"), "Nenhum implante carregado.");
        EXPECT_EQ(t.texto("lblResumo"), "Selecione uma pasta para carregar a biblioteca.");
        EXPECT_EQ(t.texto("lblDetalhes"),
                  "Selecione uma pasta de biblioteca para localizar arquivos STL de implantes.");
        EXPECT_EQ(t.texto("lblModo"), "Um novo implante sera inserido no ponto atual do MPR.");
        EXPECT_EQ(t.texto("lblPasta"), "Nenhuma pasta selecionada.");
        EXPECT_EQ(t.ok()->text(), "Usar implante");
        EXPECT_EQ(t.o<QDialogButtonBox>("botoes")->button(QDialogButtonBox::Cancel)->text(), "Cancelar");
        EXPECT_EQ(t.favorito()->text(), "Adicionar aos favoritos");
        EXPECT_EQ(t.o<QPushButton>("btnAbrirPasta")->text(), "Abrir pasta...");
        EXPECT_EQ(t.o<QRadioButton>("rbSubstituir")->text(), "Substituir implante selecionado mantendo pose");
        EXPECT_EQ(t.lista()->headerItem()->text(2), "Fabricante");
    }
    const QString pasta = pastaPessoal() + QStringLiteral("/biblioteca");
    // A single file at the root has no manufacturer folder and no line folder, which is what
    // brings up "Geral" and "Sem linha".
    gravarBiblioteca(pasta, {QStringLiteral("Solto_4x10.stl")});
    Dialogo t;
    t.d.carregarPastaInicial(pasta);
    EXPECT_EQ(t.texto("lblResumo"), "Visiveis: 1  |  Total: 1  |  Favoritos: 0");
    EXPECT_EQ(t.o<QComboBox>("cboFabricante")->itemText(0), "Todos");
    EXPECT_EQ(t.o<QComboBox>("cboFabricante")->itemText(1), "Geral");
    EXPECT_EQ(t.o<QComboBox>("cboLinha")->itemText(0), "Todas");
    EXPECT_EQ(t.o<QComboBox>("cboLinha")->itemText(1), "Sem linha");
    EXPECT_TRUE(t.texto("lblDetalhes").startsWith(QLatin1String("Fabricante: Geral\nLinha: Sem linha\n")));
    t.buscar(QStringLiteral("nada"));
    // With a library loaded but every row filtered out the title says "selecionado", not the
    // "carregado" of an empty dialog. The total stays 1, because only the visible count follows
    // the filter.
    EXPECT_EQ(t.texto("lblTitulo"), "Nenhum implante selecionado.");
    EXPECT_EQ(t.texto("lblResumo"), "Visiveis: 0  |  Total: 1  |  Favoritos: 0\nFiltros: Busca: nada");
}

TEST(DlgImportaImplante, TheStartingFolderIsTheStoredOneWhenItExistsElseTheDefault) {
    prepararBiblioteca();
    const QString guardada = pastaPessoal() + QStringLiteral("/guardada");
    const QString padrao = pastaPessoal() + QStringLiteral("/estudo_imagens");
    gravarBiblioteca(guardada, {QStringLiteral("G/g_4x10.stl")});
    // Two implants here against one in the stored folder, so the catalogue itself tells which
    // folder was loaded.
    gravarBiblioteca(padrao, {QStringLiteral("P/p_4x10.stl"), QStringLiteral("P/q_4x11.stl")});
    {
        Dialogo t;
        t.d.carregarPastaInicial(padrao);
        EXPECT_EQ(t.d.pastaBiblioteca(), padrao) << "nothing stored yet";
        EXPECT_EQ(t.d.catalogo().size(), 2u);
        EXPECT_EQ(t.texto("lblPasta"), padrao);
        EXPECT_EQ(QTextDocumentFragment::fromHtml(t.o<QLabel>("lblPasta")->toolTip()).toPlainText(), padrao);
    }
    // Written after the first dialog is gone, so the next one starts from this value whatever the
    // first one stored. Both folders exist now, which makes the test one of precedence and not of
    // fallback.
    QSettings(caminhoIniPrincipal(), QSettings::IniFormat).setValue(QStringLiteral("Implantes/UltimaPasta"), guardada);
    Dialogo t;
    t.d.carregarPastaInicial(padrao);
    EXPECT_EQ(t.d.pastaBiblioteca(), guardada);
    EXPECT_EQ(t.nomes(), QStringList{"g 4x10"});
    // The first row is chosen and previewed at once.
    EXPECT_EQ(t.selecionado(), guardada + QStringLiteral("/G/g_4x10.stl"));
    EXPECT_TRUE(t.ok()->isEnabled());
}

TEST(DlgImportaImplante, TheSummaryCountsAndNamesTheActiveFilters) {
    prepararBiblioteca();
    const QString pasta = bibliotecaDeDez();
    Dialogo t;
    // The library is already on disk and has favourites, yet with no stored folder and an empty
    // default nothing is loaded.
    t.d.carregarPastaInicial(QString());
    EXPECT_EQ(t.texto("lblResumo"), "Select a folder to load the library.") << "nothing stored yet";
    Roteiro r;
    // The answer has to be queued before the click, because the folder question is put and
    // answered while the click is being handled.
    r.roteiro.responderPasta(pasta);
    QTest::mouseClick(t.o<QPushButton>("btnAbrirPasta"), Qt::LeftButton);
    // An ASSERT, since the next line indexes the list and would read past its end if no question
    // had been asked.
    ASSERT_EQ(r.roteiro.pastasPedidas.size(), 1);
    EXPECT_EQ(r.roteiro.pastasPedidas.at(0).titulo, "Open implant library...");
    ASSERT_EQ(t.d.catalogo().size(), 10u);
    EXPECT_EQ(t.texto("lblResumo"), "Visible: 10  |  Total: 10  |  Favorites: 2");
    // Favourites first, by manufacturer; then the rest in the locale's order.
    EXPECT_EQ(t.nomes(), (QStringList{"Beta Longo 4x15", "Gama A 3.3x12", "Alfa Conico 4.0x11", "Alfa Reto 3.5x10",
                                      "Alfa Reto 4.0x10", "Beta Curto 5x6", "Beta Curto 5x8", "Beta Longo 4x13",
                                      "Gama B 3.3x14", "Solto 4x10"}));

    // The manufacturers by character codes after "All"; the lines follow
    // the manufacturer.
    QComboBox* fabricantes = t.o<QComboBox>("cboFabricante");
    QComboBox* linhas = t.o<QComboBox>("cboLinha");
    QStringList itens;
    for (int i = 0; i < fabricantes->count(); ++i) itens << fabricantes->itemText(i);
    // "General" comes after "Gama" because 'e' has a higher code than 'a' in the second letter.
    EXPECT_EQ(itens, (QStringList{"All", "Alfa", "Beta", "Gama", "General"}));
    t.escolherFabricante(QStringLiteral("Alfa"));
    itens.clear();
    for (int i = 0; i < linhas->count(); ++i) itens << linhas->itemText(i);
    // Only Alfa's two lines remain; Curto and Longo belong to Beta and drop out.
    EXPECT_EQ(itens, (QStringList{"All", "Conico", "Reto"}));

    // 10 entries, 3 visible, 2 favourites, one manufacturer chosen.
    EXPECT_EQ(t.texto("lblResumo"), "Visible: 3  |  Total: 10  |  Favorites: 2\nFilters: Manufacturer: Alfa");

    // Every filter, in order.
    linhas->setCurrentIndex(linhas->findText(QStringLiteral("Reto")));
    // Both favourites are Beta and Gama implants, so with Alfa and Reto chosen this filter leaves
    // no row.
    t.marcar("chkSomenteFavoritos");
    // The spaces around the word are dropped: the summary names the search as "reto".
    t.buscar(QStringLiteral("  reto  "));
    // Favorites still reads 2 with nothing visible, because it counts the whole library and not
    // the filtered rows.
    EXPECT_EQ(t.texto("lblResumo"),
              "Visible: 0  |  Total: 10  |  Favorites: 2\n"
              "Filters: Search: reto | Manufacturer: Alfa | Line: Reto | Favorites only");
    // Choosing a line leaves the manufacturers as they were; a manufacturer
    // without the chosen line resets the line to "All".
    EXPECT_EQ(fabricantes->count(), 5);
    t.escolherFabricante(QStringLiteral("Beta"));
    EXPECT_EQ(linhas->currentText(), "All");
    // "All" plus Beta's Curto and Longo. Reto is not among them, so the line chosen for Alfa could
    // not be kept.
    EXPECT_EQ(linhas->count(), 3);

    // A search of spaces is no search.
    t.marcar("chkSomenteFavoritos");
    t.escolherFabricante(QStringLiteral("All"));
    t.buscar(QStringLiteral("    "));
    EXPECT_EQ(t.texto("lblResumo"), "Visible: 10  |  Total: 10  |  Favorites: 2");
}

TEST(DlgImportaImplante, ASearchThatHidesTheChoiceMovesItToTheFirstVisibleRow) {
    prepararBiblioteca();
    const QString pasta = bibliotecaDeDez();
    Dialogo t;
    t.d.carregarPastaInicial(pasta);
    // Neither the first row nor a favourite, so keeping this choice can be told apart from falling
    // back to the top row.
    t.clicar(QStringLiteral("Beta Curto 5x8"));
    EXPECT_EQ(t.selecionado(), pasta + QStringLiteral("/Beta/Curto/Beta_Curto-5x8.stl"));
    EXPECT_EQ(t.texto("lblTitulo"), "Beta Curto 5x8");

    // Still shown: still chosen.
    t.buscar(QStringLiteral("curto"));
    EXPECT_EQ(t.nomes(), (QStringList{"Beta Curto 5x6", "Beta Curto 5x8"}));
    // The chosen implant is now the second of two rows. A search that simply took the first
    // visible row would give Beta_Curto-5x6.stl here.
    EXPECT_EQ(t.selecionado(), pasta + QStringLiteral("/Beta/Curto/Beta_Curto-5x8.stl"));
    EXPECT_EQ(t.lista()->currentItem()->text(1), "Beta Curto 5x8");

    // Hidden: the first visible row is chosen and previewed.
    t.buscar(QStringLiteral("alfa 4.0"));
    // The words are matched separately: "Alfa Conico 4.0x11" holds both "alfa" and "4.0" but not
    // the two side by side. Alfa Reto 3.5x10 fails on "4.0".
    EXPECT_EQ(t.nomes(), (QStringList{"Alfa Conico 4.0x11", "Alfa Reto 4.0x10"}));
    EXPECT_EQ(t.selecionado(), pasta + QStringLiteral("/Alfa/Conico/Alfa_Conico-4.0x11.stl"));
    EXPECT_EQ(t.lista()->currentItem()->text(1), "Alfa Conico 4.0x11");
    EXPECT_EQ(t.texto("lblTitulo"), "Alfa Conico 4.0x11");
    // Points in the preview show that the STL was really read for the new choice, and not only its
    // row highlighted.
    EXPECT_GT(t.d.pontosPrevia(), 0);
    EXPECT_TRUE(t.ok()->isEnabled());

    // Every row hidden: no choice, no preview, nothing to use.
    t.buscar(QStringLiteral("nenhum"));
    EXPECT_EQ(t.lista()->topLevelItemCount(), 0);
    EXPECT_TRUE(t.selecionado().isEmpty());
    // The old model is taken out of the preview as well, so the picture cannot suggest a choice
    // that no longer exists.
    EXPECT_EQ(t.d.pontosPrevia(), 0);
    EXPECT_FALSE(t.ok()->isEnabled());
    EXPECT_FALSE(t.favorito()->isEnabled());
    EXPECT_EQ(t.texto("lblTitulo"), "No implant selected.");
}

// Only a click previews: the keyboard moves the current row and leaves the
// chosen implant (and what "Use implant" hands back) as it was.
TEST(DlgImportaImplante, MovingTheCurrentRowByKeyboardPreviewsNothing) {
    prepararBiblioteca();
    const QString pasta = bibliotecaDeDez();
    Dialogo t;
    t.d.carregarPastaInicial(pasta);
    const QString primeiro = t.selecionado();
    ASSERT_FALSE(primeiro.isEmpty());
    // The list needs the focus for the arrow keys to act on its rows.
    t.lista()->setFocus();
    QTest::keyClick(t.lista(), Qt::Key_Down);
    QTest::keyClick(t.lista(), Qt::Key_Down);
    // Loading makes row 0 current, and two presses lead to row 2. This has to hold first: if the
    // keys had moved nothing, an unchanged choice would prove nothing.
    ASSERT_EQ(t.lista()->currentItem(), t.lista()->topLevelItem(2));
    EXPECT_EQ(t.selecionado(), primeiro);
    EXPECT_EQ(t.texto("lblTitulo"), t.nomes().first());
    // A click on the current row previews it.
    t.clicar(t.nomes().at(2));
    // Each row keeps its implant's full path under UserRole in column 0; the visible columns hold
    // display text.
    EXPECT_EQ(t.selecionado(), t.lista()->topLevelItem(2)->data(0, Qt::UserRole).toString());
    EXPECT_EQ(t.texto("lblTitulo"), t.nomes().at(2));
}

TEST(DlgImportaImplante, TheDetailsOfALoadedImplant) {
    prepararBiblioteca();
    const QString pasta = pastaPessoal() + QStringLiteral("/biblioteca");
    // The folders below the manufacturer are joined into one line, so Cone/RP reads "Cone / RP".
    gravarBiblioteca(pasta, {QStringLiteral("Vendor/Cone/RP/Cone_Regular-4.3x13.stl")});
    const QString arquivo = pasta + QStringLiteral("/Vendor/Cone/RP/Cone_Regular-4.3x13.stl");
    Dialogo t;
    t.d.carregarPastaInicial(pasta);
    ASSERT_EQ(t.selecionado(), arquivo);
    // Size and modification time change from run to run, so the expected text takes them from the
    // file itself.
    const QFileInfo info(arquivo);
    // The name says 4.3 x 13 while the mesh measures 4 x 10 x 4, which keeps the detected
    // dimensions and the envelope apart in the details. The 124 triangles are 32 sides of two
    // each, 64, plus 30 for each of the two caps.
    EXPECT_EQ(t.texto("lblTitulo"), "Cone Regular 4.3x13");
    // A cylinder of radius 2 and height 10 along y, 32 sides: 64 corners, 124 triangles.
    EXPECT_EQ(t.texto("lblDetalhes"),
              QStringLiteral("Manufacturer: Vendor\nLine: Cone / RP\nDetected dimensions: Diam. 4.3 x 13 mm\n"
                             "STL envelope: 4 x 10 x 4 mm\nFile: Cone_Regular-4.3x13.stl\n"
                             "Path: Vendor/Cone/RP/Cone_Regular-4.3x13.stl\nSize: %1\nModified: %2\n"
                             "Points: 64\nTriangles: 124")
                  .arg(formatarTamanhoArquivo(info.size()),
                       info.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
    EXPECT_EQ(t.dica(QStringLiteral("Cone Regular 4.3x13")),
              "Cone Regular 4.3x13\nManufacturer: Vendor\nLine: Cone / RP\n"
              "File: Vendor/Cone/RP/Cone_Regular-4.3x13.stl\nDetected dimensions: Diam. 4.3 x 13 mm");
    // Columns 4 and 5 hold the diameter and length taken from the name, as bare numbers without
    // the unit.
    EXPECT_EQ(t.lista()->topLevelItem(0)->text(4), "4.3");
    EXPECT_EQ(t.lista()->topLevelItem(0)->text(5), "13");
}

TEST(DlgImportaImplante, ACorruptRowCannotBeUsedButCanBeAFavourite) {
    prepararBiblioteca();
    const QString pasta = pastaPessoal() + QStringLiteral("/biblioteca");
    gravarBiblioteca(pasta, {QStringLiteral("A/Bom_4x10.stl")});
    // Cut off in the middle of its first facet; the next file has no bytes at all. Both still get
    // a row with a name, and the failure shows only when they are clicked.
    gravarArquivo(pasta + QStringLiteral("/A/Quebrado_4x11.stl"), QByteArray("solid x\nfacet normal 0 0 1\nouter"));
    gravarArquivo(pasta + QStringLiteral("/A/Vazio_4x12.stl"), QByteArray());
    Dialogo t;
    t.d.carregarPastaInicial(pasta);
    for (const char* nome : {"Quebrado 4x11", "Vazio 4x12"}) {
        SCOPED_TRACE(nome);
        t.clicar(QString::fromLatin1(nome));
        // The display name is turned back into the file name, "Quebrado 4x11" into
        // "Quebrado_4x11.stl". The unreadable file does become the chosen one; what blocks its use
        // is the disabled OK button.
        EXPECT_TRUE(t.selecionado().endsWith(QString::fromLatin1(nome).replace(' ', '_') + QStringLiteral(".stl")));
        EXPECT_EQ(t.texto("lblTitulo"), "Failed to open the selected STL.");
        EXPECT_EQ(t.texto("lblDetalhes"), "Choose another file to continue.");
        EXPECT_FALSE(t.ok()->isEnabled());
        EXPECT_TRUE(t.favorito()->isEnabled());
        EXPECT_EQ(t.d.pontosPrevia(), 0);
    }
    // Marked favourite, it stays chosen (and still unusable) at the top.
    QTest::mouseClick(t.favorito(), Qt::LeftButton);
    // The loop ended on the empty file, so that is the one the button marks.
    EXPECT_EQ(t.nomes().first(), "Vazio 4x12");
    EXPECT_TRUE(t.selecionado().endsWith(QStringLiteral("Vazio_4x12.stl")));
    EXPECT_FALSE(t.ok()->isEnabled());
    EXPECT_EQ(t.favorito()->text(), "Remove from favorites");
    // A row that reads enables it again.
    t.clicar(QStringLiteral("Bom 4x10"));
    EXPECT_TRUE(t.ok()->isEnabled());
}

TEST(DlgImportaImplante, AFavouriteMovesToTheTopInBoldWithAStar) {
    prepararBiblioteca();
    const QString pasta = bibliotecaDeDez();
    Dialogo t;
    t.d.carregarPastaInicial(pasta);
    const QString nome = QStringLiteral("Alfa Reto 4.0x10");
    t.clicar(nome);
    EXPECT_EQ(t.favorito()->text(), "Add to favorites");
    // Index 4: the two favourites come first, then Alfa Conico 4.0x11 and Alfa Reto 3.5x10.
    EXPECT_EQ(t.nomes().indexOf(nome), 4);
    // Used only before the click. Afterwards the row is fetched from the list again, so the test
    // does not rely on the same item surviving the reordering.
    QTreeWidgetItem* antes = t.linha(nome);
    ASSERT_TRUE(antes);
    EXPECT_TRUE(antes->text(0).isEmpty());
    EXPECT_FALSE(antes->font(1).bold());

    QTest::mouseClick(t.favorito(), Qt::LeftButton);
    // First even among the favourites, since Alfa sorts before Beta and Gama.
    EXPECT_EQ(t.nomes().first(), nome);
    QTreeWidgetItem* depois = t.lista()->topLevelItem(0);
    EXPECT_EQ(depois->text(0), "*");
    EXPECT_TRUE(depois->font(1).bold());
    EXPECT_EQ(t.lista()->currentItem(), depois);
    EXPECT_EQ(t.favorito()->text(), "Remove from favorites");
    EXPECT_TRUE(t.texto("lblDetalhes").endsWith(QLatin1String("\nMarked as favorite.")));
    EXPECT_TRUE(t.dica(nome).endsWith(QLatin1String("\nMarked as favorite.")));
    EXPECT_EQ(t.texto("lblResumo"), "Visible: 10  |  Total: 10  |  Favorites: 3");
    const QString arquivo = pasta + QStringLiteral("/Alfa/Reto/Alfa_Reto-4.0x10.stl");
    // The change is already stored while the dialog is still open, without accepting it.
    EXPECT_EQ(lerFavoritos().first(), arquivo);

    // Again: no longer a favourite, back among the others, still chosen.
    QTest::mouseClick(t.favorito(), Qt::LeftButton);
    // Back at its earlier index, so the favourite mark alone had moved it.
    EXPECT_EQ(t.nomes().indexOf(nome), 4);
    EXPECT_EQ(t.lista()->currentItem()->text(1), nome);
    EXPECT_EQ(t.selecionado(), arquivo);
    EXPECT_EQ(t.favorito()->text(), "Add to favorites");
    EXPECT_FALSE(lerFavoritos().contains(arquivo));
}

TEST(DlgImportaImplante, OnlyTheImplantAcceptedLastReadsUsedRecently) {
    prepararBiblioteca();
    const QString pasta = bibliotecaDeDez();
    // A new dialog for each implant, as accepting closes it. The order matters: Beta Curto 5x6 is
    // accepted last and so heads the recents.
    for (const char* nome : {"Alfa Reto 3.5x10", "Beta Curto 5x6"}) {
        Dialogo t;
        t.d.carregarPastaInicial(pasta);
        t.clicar(QString::fromLatin1(nome));
        QTest::mouseClick(t.ok(), Qt::LeftButton);
        EXPECT_EQ(t.d.result(), QDialog::Accepted);
        EXPECT_FALSE(t.d.isVisible());
        EXPECT_FALSE(t.d.modoSubstituir());
    }
    EXPECT_EQ(lerRecentes(), (QStringList{pasta + QStringLiteral("/Beta/Curto/Beta_Curto-5x6.stl"),
                                          pasta + QStringLiteral("/Alfa/Reto/Alfa_Reto-3.5x10.stl")}));
    Dialogo t;
    // The empty default leaves the stored folder as the only place the library can come from.
    t.d.carregarPastaInicial(QString());
    EXPECT_EQ(t.d.pastaBiblioteca(), pasta) << "the last folder";
    // Favourites, then the two used (the last first), then the rest.
    EXPECT_EQ(t.nomes().mid(0, 4),
              (QStringList{"Beta Longo 4x15", "Gama A 3.3x12", "Beta Curto 5x6", "Alfa Reto 3.5x10"}));
    EXPECT_TRUE(t.dica(QStringLiteral("Beta Curto 5x6")).endsWith(QLatin1String("\nUsed recently.")));
    // This implant is in the stored recents too and is sorted with them, but the note goes only to
    // the latest one.
    EXPECT_FALSE(t.dica(QStringLiteral("Alfa Reto 3.5x10")).contains(QLatin1String("Used recently.")));
    t.clicar(QStringLiteral("Beta Curto 5x6"));
    EXPECT_TRUE(t.texto("lblDetalhes").endsWith(QLatin1String("\nUsed recently.")));
    t.clicar(QStringLiteral("Alfa Reto 3.5x10"));
    EXPECT_FALSE(t.texto("lblDetalhes").contains(QLatin1String("Used recently.")));
    // Cancel records nothing.
    QTest::mouseClick(t.o<QDialogButtonBox>("botoes")->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    EXPECT_EQ(t.d.result(), QDialog::Rejected);
    // Still the two accepted ones: the rows clicked in this dialog before Cancel added nothing.
    EXPECT_EQ(lerRecentes().size(), 2);
}

TEST(DlgImportaImplante, AMissingChosenFolderIsSaidAndACancelledQuestionChangesNothing) {
    prepararBiblioteca();
    const QString pasta = bibliotecaDeDez();
    Dialogo t;
    t.d.carregarPastaInicial(pasta);
    const QString escolhido = t.selecionado();
    Roteiro r;
    // An empty path stands for the user cancelling the folder question.
    r.roteiro.responderPasta(QString());
    QTest::mouseClick(t.o<QPushButton>("btnAbrirPasta"), Qt::LeftButton);
    ASSERT_EQ(r.roteiro.pastasPedidas.size(), 1);
    EXPECT_EQ(r.roteiro.pastasPedidas.at(0).inicio, QFileInfo(escolhido).absolutePath()) << "the chosen file's folder";
    EXPECT_EQ(t.selecionado(), escolhido);
    EXPECT_EQ(t.d.catalogo().size(), 10u);

    const QString sumiu = pastaPessoal() + QStringLiteral("/sumiu");
    r.roteiro.responderPasta(sumiu);
    QTest::mouseClick(t.o<QPushButton>("btnAbrirPasta"), Qt::LeftButton);
    EXPECT_EQ(t.texto("lblResumo"), "The selected folder does not exist.");
    EXPECT_EQ(t.texto("lblTitulo"), "No implant loaded.");
    // The ten rows of the earlier library are gone too, so nothing from the old folder can be used
    // under the new path.
    EXPECT_EQ(t.lista()->topLevelItemCount(), 0);
    EXPECT_FALSE(t.ok()->isEnabled());
    EXPECT_FALSE(t.favorito()->isEnabled());
    EXPECT_EQ(lerUltimaPasta(), sumiu) << "stored all the same";
    // The next question starts in the library folder, no file being chosen.
    r.roteiro.responderPasta(QString());
    QTest::mouseClick(t.o<QPushButton>("btnAbrirPasta"), Qt::LeftButton);
    EXPECT_EQ(r.roteiro.pastasPedidas.last().inicio, sumiu);

    // A folder without STL files.
    const QString vazia = pastaPessoal() + QStringLiteral("/vazia");
    // Writes a file that is not an STL, so the folder exists and is not empty but has nothing to
    // list.
    gravarArquivo(vazia + QStringLiteral("/leia.txt"), "x");
    r.roteiro.responderPasta(vazia);
    QTest::mouseClick(t.o<QPushButton>("btnAbrirPasta"), Qt::LeftButton);
    EXPECT_EQ(t.texto("lblResumo"), "No STL files were found in the folder or subfolders.");
    EXPECT_EQ(t.texto("lblTitulo"), "No implant loaded.");
}

TEST(DlgImportaImplante, NamesFromOutsideAreShownAsTheyStand) {
    prepararBiblioteca();
    // The folder name carries a tag and a ready-made entity. Shown as rich text, the tag would
    // vanish and "&amp;" would shrink to "&", so either slip changes the compared text.
    const QString pasta = pastaPessoal() + QStringLiteral("/<b>lib &amp;");
    gravarBiblioteca(pasta, {QStringLiteral("<i>Marca/<img src=x>_4x10.stl")});
    Dialogo t;
    t.d.carregarPastaInicial(pasta);
    ASSERT_EQ(t.lista()->topLevelItemCount(), 1);
    EXPECT_EQ(t.lista()->topLevelItem(0)->text(2), "<i>Marca");
    // A label's default format guesses from the content and would render such names as markup; the
    // format has to be fixed to plain text on every label that can show them.
    for (const char* rotulo : {"lblTitulo", "lblResumo", "lblDetalhes", "lblPasta", "lblModo"})
        EXPECT_EQ(t.o<QLabel>(rotulo)->textFormat(), Qt::PlainText) << rotulo;
    EXPECT_EQ(t.texto("lblTitulo"), "<img src=x> 4x10");
    EXPECT_TRUE(t.texto("lblDetalhes").startsWith(QLatin1String("Manufacturer: <i>Marca\n")));
    // The tags survive the conversion from rich text only if the tooltip had escaped them.
    EXPECT_TRUE(t.dica(QStringLiteral("<img src=x> 4x10"))
                    .startsWith(QLatin1String("<img src=x> 4x10\nManufacturer: <i>Marca\n")));
    EXPECT_EQ(QTextDocumentFragment::fromHtml(t.o<QLabel>("lblPasta")->toolTip()).toPlainText(), pasta);
}

TEST(DlgImportaImplante, ThePreviewsGoldFillsItsMiddle) {
    prepararBiblioteca();
    const QString pasta = pastaPessoal() + QStringLiteral("/biblioteca");
    // A radius of 2.5 gives the 5.0 diameter in the file name.
    gravarCilindro(pasta + QStringLiteral("/Generico/Cilindrico/Cilindrico_5.0x10.stl"), 2.5, 10);
    Dialogo t;
    t.d.carregarPastaInicial(pasta);
    // OK is enabled only for an STL that could be read, so the pixel checks below never run on an
    // empty preview.
    ASSERT_TRUE(t.ok()->isEnabled());
    QVTKOpenGLNativeWidget* vista = t.d.vistaPrevia();
    ASSERT_TRUE(vista);
    // The nested layouts settle in the event loop once the details are
    // filled: then every line of them shows.
    QLabel* detalhes = t.o<QLabel>("lblDetalhes");
    // A wrapped label needs more height as it gets narrower, so its height is compared with what
    // its present width calls for. The wait ends as soon as that holds, and the message gives both
    // numbers if it never does.
    EXPECT_TRUE(QTest::qWaitFor([&] { return detalhes->height() >= detalhes->heightForWidth(detalhes->width()); }))
        << detalhes->height() << " " << detalhes->heightForWidth(detalhes->width());
    // Grabs the 3D view alone, in a fixed pixel format, so the colours read below do not depend on
    // the framebuffer's own.
    const QImage quadro = vista->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(quadro.isNull());
    ASSERT_GE(quadro.width(), 560);
    ASSERT_GE(quadro.height(), 420);
    // Asks for a bright pixel whose red and green both stand well above blue. A grey fails
    // whatever its brightness, and the background, near 28, 31, 38, already fails on red.
    auto dourado = [](QRgb p) {
        return qRed(p) > 110 && qGreen(p) > 80 && qRed(p) > qBlue(p) + 60 && qGreen(p) > qBlue(p) + 40;
    };
    // The middle fifth is the implant's gold; the corners are the background.
    int ouro = 0, total = 0;
    // At the least size allowed above, 560 x 420, this is 112 x 84 pixels from (224, 168), 9408 in
    // all, of which more than 8467 have to be gold.
    const QRect meio(quadro.width() * 2 / 5, quadro.height() * 2 / 5, quadro.width() / 5, quadro.height() / 5);
    // QRect's bottom and right are the last row and column inside it, so both loops include them.
    // Each gold pixel adds 1, the bool converting to int.
    for (int y = meio.top(); y <= meio.bottom(); ++y)
        for (int x = meio.left(); x <= meio.right(); ++x, ++total) ouro += dourado(quadro.pixel(x, y));
    EXPECT_GT(ouro, total * 9 / 10) << ouro << " of " << total;
    // Two opposite corners, two pixels in from the edges. The model must reach neither, so the
    // view has to show the implant with room around it.
    for (const QPoint& canto : {QPoint(2, 2), QPoint(quadro.width() - 3, quadro.height() - 3)}) {
        const QRgb p = quadro.pixel(canto);
        EXPECT_NEAR(qRed(p), 28, 3);
        EXPECT_NEAR(qGreen(p), 31, 3);
        EXPECT_NEAR(qBlue(p), 38, 3);
    }
    const QString capturas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/planning");
    // Saving an image does not create folders, so the path is made first; mkpath also succeeds
    // when it is already there.
    QDir().mkpath(capturas);
    // This picture is of the whole dialog, unlike the frame checked above.
    EXPECT_TRUE(t.d.grab().save(capturas + QStringLiteral("/implant-library.png")));
}
