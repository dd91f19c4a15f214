// The report template gallery on its own, over folders the tests write
// with modification times set: its sections, the filter, the pictures, the
// lazily made cards, the grid's sizing, the choices it reports, and the
// lists a rebuild removes while one of them is still handling a signal.

#include "ApoioEditor.h"
#include "htmleditor/ui/GalleryGridList.h"
#include "htmleditor/ui/ReportTemplateGalleryWidget.h"
#include "support/SecaoGaleria.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ozra::teste;

namespace {

/// An empty file at `caminho` (its folders made) changed at `quando`.
void escrever(const QString& caminho, const QDateTime& quando) {
    // QFile::open does not make missing folders, so the parent chain is made first; "A/B/x.rel"
    // needs both A and B.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    // A failed ASSERT in a void helper ends the helper alone: the test that called it is marked as
    // failed but runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("rel");
    // The three bytes must leave the buffer before the time is set. Written later, when the file
    // closes, they would move the modification time to now and upset the order the tests count on.
    ASSERT_TRUE(f.flush());
    ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
}

// Reads the "sectionTitle" property and not the button's text, which also carries the mark for
// open or closed. The titles come in the order in which findChildren meets the headers.
QStringList titulos(QWidget* galeria) {
    QStringList r;
    for (QToolButton* b : galeria->findChildren<QToolButton*>(QStringLiteral("templateGallerySectionHeader")))
        if (b->parent()) r << b->property("sectionTitle").toString();
    return r;
}

// Goes from the header to its list through the "sectionList" property and reads the paths waiting
// in "pendingFiles". That shows what a closed section holds without opening it, which would make
// its cards. A title with no header gives an empty list.
QStringList pendentes(QWidget* galeria, const QString& titulo) {
    QToolButton* c = cabecalhoSecao(galeria, titulo);
    if (!c) return {};
    return c->property("sectionList").value<QObject*>()->property("pendingFiles").toStringList();
}

QStringList textos(const QListWidget* lista) {
    QStringList r;
    for (int i = 0; i < lista->count(); ++i) r << lista->item(i)->text();
    return r;
}

// Compares the whole card text, with regard to case, and gives the first match or null. The test
// of a removed file relies on the null to show that no card was made for it.
QListWidgetItem* cartao(const QListWidget* lista, const QString& texto) {
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->text() == texto) return lista->item(i);
    return nullptr;
}

// The item is scrolled into view first because visualItemRect answers in viewport coordinates and
// a click outside the viewport would miss the card. The single click before the double one gives
// the list the events a real user would cause, so a list that reported both would be caught by the
// counts.
void clicarDuplo(QListWidget* lista, QListWidgetItem* item) {
    ASSERT_TRUE(item);
    lista->scrollToItem(item);
    const QPoint ponto = lista->visualItemRect(item).center();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, ponto);
}

/// Twelve templates at the top a minute apart (Laudo_01 the oldest), the
/// newest of all in A/B, "a.b.rel" with a red "a.b.jpg", a group C.
struct PastaModelos {
    // Declared before `pasta`, whose initialiser calls tmp.path(): members are initialised in the
    // order they are declared. The folder and its files are removed when the fixture goes.
    QTemporaryDir tmp;
    QString pasta = tmp.path() + QStringLiteral("/Impressao");
    // Two days back, so that even the newest file, an hour after this base, still lies in the
    // past. The tests depend on the distances from it and not on the date itself.
    QDateTime base = QDateTime::currentDateTime().addDays(-2);
    PastaModelos() {
        for (int i = 1; i <= 12; ++i)
            escrever(pasta + QStringLiteral("/Laudo_%1.rel").arg(i, 2, 10, QLatin1Char('0')), base.addSecs(60 * i));
        // Newest of all at +3600 s, against +720 s for Laudo_12, so a file two folders down must
        // come first among the recent ones.
        escrever(pasta + QStringLiteral("/A/B/x.rel"), base.addSecs(3600));
        escrever(pasta + QStringLiteral("/a.b.rel"), base.addSecs(-3600));
        gravarPng(pasta + QStringLiteral("/a.b.jpg"), QSize(200, 100));
        escrever(pasta + QStringLiteral("/C/Orto.rel"), base.addSecs(-7200));
    }
    // Absolute paths, built the same way for each comparison with the paths the gallery keeps on
    // its cards and reports in its signal.
    QString arquivo(const QString& relativo) const { return QFileInfo(pasta + "/" + relativo).absoluteFilePath(); }
};

}  // namespace

// The fixture's times decide the sections. x.rel (+3600 s) leads, then Laudo_12 (+720 s) down to
// Laudo_04 (+240 s), which makes ten; Laudo_01 to Laudo_03, a.b.rel and Orto.rel are too old.
// Templates counts twelve Laudo files, a.b.rel and the blank card: 14. A nested folder makes one
// group named by its path, "A / B", and A, which holds no file itself, gets none.
TEST(GaleriaRelatorios, SectionsHoldTheTenNewestTheTopFilesWithTheBlankCardAndOneGroupPerSubFolder) {
    Idioma idioma("pt-BR");
    PastaModelos m;
    ReportTemplateGalleryWidget g;
    g.loadFolder(m.pasta);
    EXPECT_EQ(titulos(&g), (QStringList{"Recentes (10)", "Templates (14)", "Grupo: A / B (1)", "Grupo: C (1)"}));
    QStringList dezMais;
    dezMais << m.arquivo("A/B/x.rel");
    // Nine names, 12 down to 4, after x.rel make the ten. They are joined into one string below so
    // that a failure prints the whole order.
    for (int i = 12; i >= 4; --i) dezMais << m.arquivo(QStringLiteral("Laudo_%1.rel").arg(i, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(pendentes(&g, "Recentes").join('\n').toStdString(), dezMais.join('\n').toStdString());
    EXPECT_EQ(pendentes(&g, "Grupo: A / B"), QStringList{m.arquivo("A/B/x.rel")});
    // The top files in name order without regard to case.
    const QStringList topo = pendentes(&g, "Templates");
    // Thirteen and not the 14 of the title: the blank card has no file, so it is counted in the
    // title but is not among the pending paths.
    ASSERT_EQ(topo.size(), 13);
    EXPECT_EQ(topo.first(), m.arquivo("a.b.rel"));
    EXPECT_EQ(topo.at(1), m.arquivo("Laudo_01.rel"));
    // Nothing opened by itself, and no card made before a section opens.
    for (QToolButton* b : g.findChildren<QToolButton*>(QStringLiteral("templateGallerySectionHeader"))) {
        // Checked before the widget is shown or clicked, so these are the states loadFolder itself
        // leaves: closed, marked with the right-pointing triangle, and with an empty list whose
        // "populated" is still false.
        EXPECT_FALSE(b->isChecked());
        EXPECT_TRUE(b->text().startsWith(QStringLiteral("\u25B8 ")));
        auto* lista = qobject_cast<QListWidget*>(b->property("sectionList").value<QObject*>());
        ASSERT_TRUE(lista);
        EXPECT_EQ(lista->count(), 0);
        EXPECT_FALSE(lista->property("populated").toBool());
    }
    mostrar(g, QSize(1100, 800));
    GalleryGridList* recentes = abrirSecao(&g, "Recentes");
    ASSERT_TRUE(recentes);
    EXPECT_TRUE(recentes->isVisible());
    EXPECT_TRUE(cabecalhoSecao(&g, "Recentes")->text().startsWith(QStringLiteral("\u25BE ")));
    EXPECT_EQ(recentes->count(), 10);
    EXPECT_EQ(recentes->item(0)->text(), QStringLiteral("x"));
    EXPECT_EQ(recentes->item(0)->data(Qt::UserRole).toString(), m.arquivo("A/B/x.rel"));
    EXPECT_EQ(recentes->item(0)->toolTip(), m.arquivo("A/B/x.rel"));
    EXPECT_EQ(recentes->item(0)->sizeHint(), QSize(296, 436));
    // Closing hides the cards; reopening keeps the ones made.
    QTest::mouseClick(cabecalhoSecao(&g, "Recentes"), Qt::LeftButton);
    EXPECT_FALSE(recentes->isVisible());
    // The item's address is kept across the second opening. The same pointer with the same count
    // shows that the cards were kept and not made a second time.
    QListWidgetItem* primeiro = recentes->item(0);
    QTest::mouseClick(cabecalhoSecao(&g, "Recentes"), Qt::LeftButton);
    EXPECT_EQ(recentes->item(0), primeiro);
    EXPECT_EQ(recentes->count(), 10);
}

// Each case gives the typed text, the headers expected, those expected open, and whether the
// empty-state label shows. The blank card stays under every filter, so "LAUDO_1" gives Templates
// (4): Laudo_10, 11 and 12 plus the blank one. A filter also hides the Recentes section and opens
// the sections that hold a matching file.
TEST(GaleriaRelatorios, TheFilterMatchesBaseNamesInAnyCaseAndNeverGroupNames) {
    Idioma idioma("en-US");
    PastaModelos m;
    ReportTemplateGalleryWidget g;
    mostrar(g, QSize(1100, 800));
    g.loadFolder(m.pasta);
    auto* busca = g.findChild<QLineEdit*>(QStringLiteral("templateGallerySearch"));
    ASSERT_TRUE(busca);
    EXPECT_EQ(busca->placeholderText(), QStringLiteral("Template name"));
    const struct {
        const char* texto;
        QStringList secoes;
        QStringList abertas;
        bool vazio;
    } casos[] = {
        // Spaces only are no filter.
        {"   ", {"Recentes (10)", "Templates (14)", "Grupo: A / B (1)", "Grupo: C (1)"}, {}, false},
        {"LAUDO_1", {"Templates (4)", "Grupo: A / B (0)"}, {"Templates (4)"}, false},
        // "b" is in "a.b" but in no name of the group "A / B".
        {"b", {"Templates (2)"}, {"Templates (2)"}, false},
        // A group file only: the blank card alone, closed.
        {"ort", {"Templates (1)", "Grupo: C (1)"}, {"Grupo: C (1)"}, false},
        {"zzz", {"Templates (1)"}, {}, true},
    };
    for (const auto& c : casos) {
        // Cleared before each case so that the new text does not join the last one; typing by key
        // then filters letter by letter, as a user would.
        busca->clear();
        QTest::keyClicks(busca, QString::fromLatin1(c.texto));
        QStringList esperadas = c.secoes;
        // A group with no match is expected to have no header at all, so its entry with a count of
        // 0 is taken out before the comparison.
        esperadas.removeAll(QStringLiteral("Grupo: A / B (0)"));
        QCoreApplication::processEvents();
        EXPECT_EQ(titulos(&g).join('|'), esperadas.join('|')) << c.texto;
        QStringList abertas;
        for (QToolButton* b : g.findChildren<QToolButton*>(QStringLiteral("templateGallerySectionHeader")))
            if (b->parent() && b->isChecked()) abertas << b->property("sectionTitle").toString();
        EXPECT_EQ(abertas, c.abertas) << c.texto;
        QLabel* vazio = nullptr;
        for (QLabel* l : g.findChildren<QLabel*>(QStringLiteral("templateGalleryEmptyState")))
            if (l->parent()) vazio = l;
        EXPECT_EQ(vazio != nullptr, c.vazio) << c.texto;
        if (vazio) {
            EXPECT_EQ(vazio->text(), QStringLiteral("No template found."));
            EXPECT_TRUE(vazio->isVisible());
        }
    }
    busca->setText(QStringLiteral("laudo_1"));
    GalleryGridList* t = abrirSecao(&g, "Templates");
    ASSERT_TRUE(t);
    EXPECT_EQ(textos(t), (QStringList{"Blank document", "Laudo_10", "Laudo_11", "Laudo_12"}));
}

// The order matters: the folder is read, then a file is removed, then the section opens. Cards are
// made at the opening, so that is when the missing file is noticed.
TEST(GaleriaRelatorios, CardsShowThePictureBesideOrTheBuiltInOneAndFilesGoneGetNone) {
    Idioma idioma("pt-BR");
    PastaModelos m;
    ReportTemplateGalleryWidget g;
    g.loadFolder(m.pasta);
    mostrar(g, QSize(1100, 800));
    // A file removed after the rebuild but before its section opens.
    ASSERT_TRUE(QFile::remove(m.arquivo("Laudo_05.rel")));
    GalleryGridList* t = abrirSecao(&g, "Templates");
    ASSERT_TRUE(t);
    // Fourteen entries less Laudo_05. The header below still says 14, because its count was taken
    // when the folder was loaded and opening a section does not change it.
    EXPECT_EQ(t->count(), 13);
    EXPECT_EQ(cartao(t, "Laudo_05"), nullptr);
    EXPECT_EQ(cabecalhoSecao(&g, "Templates")->property("sectionTitle").toString(), QStringLiteral("Templates (14)"));
    EXPECT_EQ(t->item(0)->text(), QStringLiteral("Documento em branco"));
    // The blank card carries no path, which is what sets it apart from the cards that stand for a
    // file.
    EXPECT_EQ(t->item(0)->data(Qt::UserRole).toString(), QString());

    // "a.b.rel" keeps its first dot and shows "a.b.jpg": 200 x 100 red
    // fitted to 280 x 140, centred on the dark picture.
    QListWidgetItem* ab = cartao(t, "a.b");
    ASSERT_TRUE(ab);
    const QImage icone = ab->icon().pixmap(280, 380).toImage();
    ASSERT_EQ(icone.size(), QSize(280, 380));
    // Scaled to 280 x 140 in a picture 380 high, the red band covers y 120 to 259. So (140, 190)
    // and (5, 125) are red, the second close to the band's corner, and (140, 20) lies above it on
    // the dark ground.
    EXPECT_EQ(QColor(icone.pixel(140, 190)), QColor(200, 30, 30));
    EXPECT_EQ(QColor(icone.pixel(140, 20)), QColor(8, 8, 8));
    EXPECT_EQ(QColor(icone.pixel(5, 125)), QColor(200, 30, 30));

    // No picture beside: the built-in one, the same on every such card.
    const QImage embutida(QStringLiteral(":/img/img/gerarImagens.png"));
    ASSERT_FALSE(embutida.isNull());
    EXPECT_FALSE(QImage(QStringLiteral(":/img/img/save-32x32.png")).isNull());
    const QImage semFigura = cartao(t, "Laudo_01")->icon().pixmap(280, 380).toImage();
    EXPECT_EQ(semFigura, figuraCentradaEscura(embutida, 280, 380).toImage());
    // Without this check the equality above would also pass if both sides had come out as the bare
    // dark ground.
    EXPECT_NE(semFigura, figuraCentradaEscura(QImage(), 280, 380).toImage());

    // The blank card: white with a grey outline.
    const QImage branco = t->item(0)->icon().pixmap(280, 380).toImage();
    EXPECT_EQ(QColor(branco.pixel(140, 190)), QColor(Qt::white));
    EXPECT_EQ(QColor(branco.pixel(0, 0)), QColor(150, 150, 150));
    EXPECT_EQ(QColor(branco.pixel(279, 379)), QColor(150, 150, 150));
}

// Columns are the width divided by 332, at least one, and rows are the items over the columns,
// rounded up. Five items at 700 give 2 columns and 3 rows, 3 x 472 = 1416. 664 is exactly two
// columns and 663 falls to one. A width of 0 still counts as one column, and 1660 fits all five in
// a row.
TEST(GaleriaRelatorios, TheGridGrowsByWholeRowsOfItsWidth) {
    aplicacao();
    GalleryGridList lista;
    EXPECT_EQ(lista.heightForWidth(700), 0);
    EXPECT_TRUE(lista.hasHeightForWidth());
    for (int i = 0; i < 5; ++i) lista.addItem(QString::number(i));
    const struct {
        int largura, altura;
    } casos[] = {{700, 1416}, {664, 1416}, {663, 5 * 472}, {0, 5 * 472}, {1660, 472}, {1000, 2 * 472}};
    for (const auto& c : casos) EXPECT_EQ(lista.heightForWidth(c.largura), c.altura) << c.largura;
    EXPECT_EQ(lista.minimumSizeHint(), QSize(332, 5 * 472));
    // The height of 10 is far too small on purpose: sizeHint must follow from the width of 700
    // alone and ask for 1416.
    lista.resize(700, 10);
    EXPECT_EQ(lista.sizeHint(), QSize(-1, 1416));
    EXPECT_EQ(lista.iconSize(), QSize(280, 380));
    EXPECT_EQ(lista.gridSize(), QSize(332, 472));
    EXPECT_TRUE(lista.sizePolicy().hasHeightForWidth());
}

TEST(GaleriaRelatorios, ChoicesAndBackAreReportedAndARebuildInsideAListsSignalKeepsItAlive) {
    Idioma idioma("pt-BR");
    PastaModelos m;
    ReportTemplateGalleryWidget g;
    g.loadFolder(m.pasta);
    g.setBackButtonVisible(true);
    mostrar(g, QSize(1100, 900));
    // The three spies stay on for the whole test, so a choice that sent the wrong signal, or two
    // signals, shows up in the counts.
    QSignalSpy modelo(&g, &ReportTemplateGalleryWidget::templateChosen);
    QSignalSpy branco(&g, &ReportTemplateGalleryWidget::blankDocumentChosen);
    QSignalSpy voltar(&g, &ReportTemplateGalleryWidget::backRequested);
    GalleryGridList* t = abrirSecao(&g, "Templates");
    ASSERT_TRUE(t);
    // One double click is one choice.
    clicarDuplo(t, t->item(0));
    EXPECT_EQ(branco.size(), 1);
    EXPECT_EQ(modelo.size(), 0);
    branco.clear();
    clicarDuplo(t, cartao(t, "Laudo_02"));
    ASSERT_EQ(modelo.size(), 1);
    EXPECT_EQ(modelo.last().at(0).toString(), m.arquivo("Laudo_02.rel"));
    EXPECT_EQ(branco.size(), 0);
    // Enter on the current card chooses it too.
    QTest::keyClick(t, Qt::Key_Return);
    // The double click left Laudo_02 as the current card, so Enter reports it a second time and
    // the count goes from 1 to 2.
    EXPECT_EQ(modelo.size(), 2);
    auto* botao = g.findChild<QToolButton*>(QStringLiteral("templateGalleryBackBtn"));
    ASSERT_TRUE(botao && botao->isVisible());
    EXPECT_EQ(botao->text(), QStringLiteral("< Voltar"));
    QTest::mouseClick(botao, Qt::LeftButton);
    EXPECT_EQ(voltar.size(), 1);
    g.setBackButtonVisible(false);
    EXPECT_FALSE(botao->isVisible());

    // A host that rebuilds on a choice does it inside the list's own
    // signal: that list lives until the signal has returned.
    t = abrirSecao(&g, "Templates");
    // A QPointer turns null when its object is destroyed, so it can be asked about the list even
    // after the list is gone.
    QPointer<GalleryGridList> viva = t;
    bool vivaNoSinal = false;
    // Runs while the list is still inside its own double-click handling. Were the rebuild to
    // delete the list at once, control would return into a destroyed object.
    QObject::connect(&g, &ReportTemplateGalleryWidget::templateChosen, &g, [&] {
        g.reloadCurrentFolder();
        vivaNoSinal = viva && viva->count() > 0;
    });
    clicarDuplo(t, cartao(t, "Laudo_03"));
    EXPECT_TRUE(vivaNoSinal);
    EXPECT_FALSE(titulos(&g).isEmpty());
    // Deferred deletions wait for an event loop, and the test body runs none here, so they are
    // sent by hand. The list must be gone afterwards, or each rebuild would leave one behind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(viva);
}

TEST(GaleriaRelatorios, AMissingFolderShowsTheBlankCardAloneAndScreenshotsInBothLanguages) {
    for (const char* codigo : {"pt-BR", "en-US"}) {
        Idioma idioma(codigo);
        PastaModelos m;
        ReportTemplateGalleryWidget g;
        // This folder is never made. Loading it must fail quietly, and the same widget must then
        // load a real folder as usual.
        g.loadFolder(m.tmp.path() + QStringLiteral("/nenhuma"));
        EXPECT_EQ(titulos(&g), QStringList{"Templates (1)"});
        g.loadFolder(m.pasta);
        g.setBackButtonVisible(true);
        mostrar(g, QSize(1100, 1000));
        GalleryGridList* t = abrirSecao(&g, "Templates");
        ASSERT_TRUE(t);
        QCoreApplication::processEvents();
        const QImage q = g.grab().toImage();
        // The red picture of "a.b" is on the page.
        bool vermelho = false;
        // Every second pixel in both directions is enough, as the red picture is far larger than
        // that step, and the search stops at the first hit.
        for (int y = 0; y < q.height() && !vermelho; y += 2)
            for (int x = 0; x < q.width() && !vermelho; x += 2) vermelho = QColor(q.pixel(x, y)) == QColor(200, 30, 30);
        EXPECT_TRUE(vermelho) << codigo;
        EXPECT_TRUE(
            q.save(pastaScreenshots() + QStringLiteral("/report-gallery-%1.png").arg(QLatin1String(codigo).left(2))));
    }
}
