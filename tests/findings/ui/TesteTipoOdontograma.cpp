// Choosing the odontogram in the findings view: the type names and codes,
// region trees read from the editor's file or converted from an older
// installation's region files, and the view opened from the editor's "Open
// in Pivex" with odontogram folders under the mapped base folder, where the
// type box is chosen with real clicks (pixel checks; screenshots under the
// build folder's screenshots/findings-view/).
#include "app/CConfiguracaoGlobal.h"
#include "findings/ConversaoLegado.h"
#include "findings/OdontogramaTipos.h"
#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "findings/ui/ReportPivexDescriptionsPanel.h"
#include "findings/ui/ReportPivexOdontograma.h"
#include "findings/ui/ReportPivexRegioesDialog.h"
#include "findings/ui/ReportPivexToolsPanel.h"
#include "findings/ui/ReportPivexView.h"
#include "reports/ui/JanelaCanvasPainel.h"
#include "reports/ui/JanelaEditor.h"
#include "reports/ui/ReportPivexCatalogDialogs.h"
#include "stores/CRegiao.h"
#include "support/AmbienteTeste.h"

#include "OdontogramasTeste.h"
#include "RegioesTeste.h"
#include "VistaAchadosTeste.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <gtest/gtest.h>

using namespace ozra::teste;

namespace {

using Canvas = ReportPivexAnnotationCanvas;

// Abbreviations of one level, in tree order; children are not visited, so a test that cares about
// them calls this again on the children list.
QStringList siglas(const QList<No>& arvore) {
    QStringList r;
    for (const No& n : arvore) r << n.abbr;
    return r;
}

QStringList nomesTabela(const ReportPivexView* vista) {
    QStringList l;
    const QTableWidget* t = vista->descriptionsPanel()->descriptionsTable();
    for (int r = 0; r < t->rowCount(); ++r) l << t->item(r, 1)->text();
    return l;
}

/// The colour of the canvas at a point of its picture.
QColor corNaFigura(Canvas* c, const QPointF& p) {
    // grab() paints the widget anew, and imageToWidget follows the current zoom and pan, so the
    // same picture point can be sampled before and after the view changes.
    return c->grab().toImage().pixelColor(c->imageToWidget(p).toPoint());
}

QString pastaTelas() {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings-view");
    QDir().mkpath(pasta);
    return pasta;
}

}  // namespace

TEST(TipoOdontograma, NamesCodesAndRegionFolders) {
    struct Caso {
        const char* tipo;
        const char* codigo;
        const char* nome;
        const char* pasta;
    };
    // The first column is the input, the rest is what must come back. Full names, short codes,
    // capitals and surrounding spaces meet in one result: " Numerado " and "num" both give the
    // code num and the folder numerado.
    const Caso casos[] = {
        {"tomografico", "tom", "tomografico", "tomografico"},
        {"tom", "tom", "tomografico", "tomografico"},
        {" Numerado ", "num", "numerado", "numerado"},
        {"num", "num", "numerado", "numerado"},
        {"Adulto", "adulto", "adulto", "adulto"},
        {"adulto", "adulto", "adulto", "adulto"},
        {"infantil", "infantil", "infantil", "infantil"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(odontogramTypeCode(QLatin1String(c.tipo)), QLatin1String(c.codigo));
        EXPECT_EQ(odontogramTypeName(QLatin1String(c.tipo)), QLatin1String(c.nome));
        EXPECT_EQ(odontogramRegionFolderName(QLatin1String(c.tipo)), QLatin1String(c.pasta));
    }
    EXPECT_EQ(odontogramTypeNames(), (QStringList{QStringLiteral("adulto"), QStringLiteral("infantil"),
                                                  QStringLiteral("numerado"), QStringLiteral("tomografico")}));
}

TEST(TipoOdontograma, RegionNodesTakeTheirDefaultsAndNormalisedBoxes) {
    const QJsonObject sem = QJsonDocument::fromJson(R"({"name": "A", "abbr": "a", "x": 1, "y": 2, "x2": 3})").object();
    // A box needs its four coordinates: with y2 absent it stays null and is not filled in with a
    // default.
    EXPECT_TRUE(readRegionNode(sem).box.isNull());
    const QJsonObject invertido =
        QJsonDocument::fromJson(R"({"x": 30, "y": 40, "x2": 10, "y2": 20, "type": "t"})").object();
    const No n = readRegionNode(invertido);
    // Corners given the wrong way round are put in order: 30, 40 to 10, 20 becomes a box from 10,
    // 20 to 30, 40, so its width and height are positive.
    EXPECT_EQ(n.box, QRectF(QPointF(10, 20), QPointF(30, 40)));
    EXPECT_EQ(n.type, QStringLiteral("t"));
    EXPECT_TRUE(n.name.isEmpty());
    const QJsonObject texto = QJsonDocument::fromJson(R"({"x": "dez", "y": 5, "x2": 7, "y2": 9})").object();
    // A coordinate that is present but no number becomes -1 in a box, here x; a drawing's
    // counterpart, tested below, becomes 0.
    EXPECT_EQ(readRegionNode(texto).box, QRectF(QPointF(-1, 5), QPointF(7, 9)));

    // Four strokes go in: one with defaults, one with its own type and thickness, one without y2,
    // one with text for x. The third is dropped, so the fourth is found at index 2 of the result.
    const QJsonObject tracos = QJsonDocument::fromJson(R"({"abbr": "d", "drawings": [
        {"x": 1, "y": 2, "x2": 3, "y2": 4},
        {"x": 1, "y": 2, "x2": 3, "y2": 4, "drawingType": 5, "thickness": 0.5},
        {"x": 1, "y": 2, "x2": 3},
        {"x": "um", "y": 2, "x2": 3, "y2": 4}],
        "children": [{"abbr": "c1", "children": [{"abbr": "c11"}]}, {"abbr": "c2"}]})")
                                   .object();
    const No d = readRegionNode(tracos);
    ASSERT_EQ(d.drawings.size(), 3) << "a drawing lacking a coordinate is dropped";
    EXPECT_EQ(d.drawings[0].drawingType, 0);
    EXPECT_DOUBLE_EQ(d.drawings[0].thickness, 2);
    EXPECT_EQ(d.drawings[1].drawingType, 5);
    EXPECT_DOUBLE_EQ(d.drawings[1].thickness, 0.5);
    EXPECT_DOUBLE_EQ(d.drawings[2].x, 0) << "a coordinate that is no number counts as 0";
    EXPECT_EQ(siglas(d.children), (QStringList{"c1", "c2"}));
    EXPECT_EQ(siglas(d.children[0].children), QStringList{"c11"});

    // Numbers are given depth first, a parent before its children: d 0, c1 1, c11 2, c2 3, and
    // then the second root 4. That root shares the key c2, so the 3 is overwritten, and its name N
    // is a key of its own with the same number.
    const QHash<QString, int> ordem = regionOrderOf({d, readRegionNode(QJsonObject{{"abbr", "c2"}, {"name", "N"}})});
    EXPECT_EQ(ordem.value(QStringLiteral("d")), 0);
    EXPECT_EQ(ordem.value(QStringLiteral("c1")), 1);
    EXPECT_EQ(ordem.value(QStringLiteral("c11")), 2);
    EXPECT_EQ(ordem.value(QStringLiteral("c2")), 4) << "a later node with the same key wins";
    EXPECT_EQ(ordem.value(QStringLiteral("N")), 4);
    // The nodes under d have no name, and an absent name must not become an empty key.
    EXPECT_FALSE(ordem.contains(QString()));
}

// A region outlined with the brush in the regions editor is saved as one
// stroke whose corners are only its running box, its path in "nos"; the
// view takes the path, so a click inside the outline finds the region.
// Names written "Portuguese||English" show in the interface's language.
TEST(TipoOdontograma, AnOutlineSavedByTheRegionsEditorIsFoundInsideItAndNamesFollowTheLanguage) {
    aplicacao();
    CRegiao detalhe;
    detalhe.nome = QStringLiteral("Coroa||Crown");
    detalhe.abreviado = QStringLiteral("R1C");
    CDesenho contorno;
    contorno.tipo = 1;
    contorno.espessura = 3;
    const QPointF caminho[] = {{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}};
    contorno.x = contorno.y = 100;
    contorno.x2 = contorno.y2 = 200;
    // Starts at 1 because a segment joins a point to the one before: the first goes from 100, 100
    // to 200, 100, the fourth returns to the start.
    for (int i = 1; i < 5; ++i) {
        CDesenho n;
        n.tipo = 1;
        n.x = caminho[i - 1].x();
        n.y = caminho[i - 1].y();
        n.x2 = caminho[i].x();
        n.y2 = caminho[i].y();
        contorno.filhos.push_back(n);
    }
    detalhe.drawings.push_back(contorno);
    CRegiao regiao;
    regiao.nome = QStringLiteral("Dente um||Tooth one");
    regiao.abreviado = QStringLiteral("R1");
    regiao.children.push_back(detalhe);

    QTemporaryDir pasta;
    Canvas c;
    c.resize(520, 420);
    ASSERT_TRUE(c.loadImage(gravarFigura(pasta.path()), QString()));
    for (const char* idioma : {"pt-BR", "en-US"}) {
        SCOPED_TRACE(idioma);
        Idioma lingua{QLatin1String(idioma)};
        // The name is split while the node is read, so the language has to be set first and the
        // JSON read again in each round.
        const No no = readRegionNode(regiao.paraJson());
        ASSERT_EQ(no.children.size(), 1);
        EXPECT_EQ(no.children[0].drawings.size(), 4) << "one stroke per segment of the path";
        EXPECT_EQ(no.name, idioma[0] == 'p' ? QStringLiteral("Dente um") : QStringLiteral("Tooth one"));
        c.setRegions({no});
        // The square spans 100 to 200 both ways: 150, 170 lies in it, while 250, 150 below is 50
        // to the right of its edge.
        EXPECT_TRUE(c.selectRegionAt({150, 170}));
        // The outline belongs to the child R1C, yet the reference reported is that of the region
        // above it, R1.
        EXPECT_EQ(c.selectedRegionRef(), QStringLiteral("R1"));
        EXPECT_EQ(c.selectedRegionLabel(), no.name);
        EXPECT_FALSE(c.selectRegionAt({250, 150})) << "outside the outline";
    }
}

TEST(TipoOdontograma, ATreeComesFromTheEditorsFileElseFromTheConvertedRegionFiles) {
    aplicacao();
    Legado legado;
    QString mensagem;
    const QList<No> adulto = loadOdontogramRegions(QStringLiteral("adulto"), &mensagem);
    EXPECT_EQ(siglas(adulto), siglas(arvoreTeste()));
    EXPECT_EQ(mensagem, QStringLiteral("Regioes carregadas do editor (%1)").arg(arvoreTeste().size()));
    EXPECT_EQ(adulto[0].children[0].drawings.size(), 4);

    const QList<No> numerado = loadOdontogramRegions(QStringLiteral(" Numerado "), &mensagem);
    EXPECT_EQ(siglas(numerado), (QStringList{"11", "21", "ARC"}));
    EXPECT_EQ(mensagem, QStringLiteral("Cache legado carregado com hierarquia completa (3 regioes)"));
    EXPECT_EQ(numerado[1].box, QRectF(QPointF(110.5, 40), QPointF(150, 90)));
    EXPECT_EQ(siglas(numerado[1].children), (QStringList{"21C", "21R"}));
    EXPECT_TRUE(QFileInfo::exists(legado.odontograma + QStringLiteral("/numerado/numerado_regions.json")));

    // An editor file that is no array gives an empty tree, never the cache.
    gravarArquivo(legado.odontograma + QStringLiteral("/numerado/regioes_editor.json"), R"({"name": "x"})");
    // The cache written above is still on disk, so an empty tree here shows that the editor file's
    // presence decides, not whether it can be used.
    EXPECT_TRUE(loadOdontogramRegions(QStringLiteral("numerado"), &mensagem).isEmpty());
    EXPECT_EQ(mensagem, QStringLiteral("Regioes carregadas do editor (0)"));

    EXPECT_TRUE(loadOdontogramRegions(QStringLiteral("infantil"), &mensagem).isEmpty());
    EXPECT_EQ(mensagem, QStringLiteral("Pasta legado do odontograma nao encontrada em %1")
                            .arg(legado.odontograma + QStringLiteral("/infantil")));
}

// The program's own odontograms lie in the data folder: they serve a type
// only where an older installation has no folder for it, and the
// attendance's odontogram folder comes before them.
TEST(TipoOdontograma, ShippedRegionsServeOnlyTypesTheOlderInstallationLacks) {
    aplicacao();
    const QString dados = QDir::cleanPath(caminhoDados(QStringLiteral("odontograma")));
    // A tree of one tooth, so the abbreviation alone tells which source answered: 41 the shipped
    // files, 85 the attendance's folder, 11, 21 and ARC the older installation's numerado.
    const QList<No> enviada{dente("41", "Dente 41", contorno("41-C", "Coroa 41", 10, 10, 50, 50))};
    // Written for three types: adulto and numerado exist in the older installation too and must
    // lose to it, infantil does not and must be served.
    for (const char* tipo : {"adulto", "infantil", "numerado"})
        gravarArquivo(dados + QLatin1Char('/') + QLatin1String(tipo) + QStringLiteral("/regioes_editor.json"),
                      arquivoEditor(enviada));
    QString mensagem;
    // Without an older installation the shipped ones are read.
    EXPECT_EQ(siglas(loadOdontogramRegions(QStringLiteral("infantil"), &mensagem)), QStringList{"41"});
    EXPECT_EQ(mensagem, QStringLiteral("Regioes carregadas do editor (1)"));
    // The attendance's folder, when it has the type, comes first.
    QTemporaryDir propria;
    gravarArquivo(propria.filePath(QStringLiteral("infantil/regioes_editor.json")),
                  arquivoEditor({dente("85", "Dente 85", contorno("85-C", "Coroa 85", 10, 10, 50, 50))}));
    EXPECT_EQ(siglas(loadOdontogramRegions(QStringLiteral("infantil"), &mensagem, propria.path())), QStringList{"85"});

    // Built here and not at the top, because the calls above need a state without an older
    // installation.
    Legado legado;
    // The older installation's adult folder wins, also its converted files.
    EXPECT_EQ(siglas(loadOdontogramRegions(QStringLiteral("adulto"), &mensagem)), siglas(arvoreTeste()));
    EXPECT_EQ(siglas(loadOdontogramRegions(QStringLiteral("numerado"), &mensagem)), (QStringList{"11", "21", "ARC"}));
    // A type it has no folder for still takes the shipped one.
    EXPECT_EQ(siglas(loadOdontogramRegions(QStringLiteral("infantil"), &mensagem)), QStringList{"41"});
}

TEST(TipoOdontograma, LoadingATypeSetsCodePictureCatalogueAndTool) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    Legado legado;
    QFile::remove(legado.odontograma + QStringLiteral("/adulto/imgMaior.png"));
    EditorComVista comVista;
    ReportPivexView* vista = abrirVista(comVista.e, QSize(1500, 1000));
    ASSERT_TRUE(vista);
    Canvas* canvas = vista->odontogramCanvas();
    QTableWidget* tabela = vista->descriptionsPanel()->descriptionsTable();

    // An empty type is the tomographic one.
    vista->loadOdontogram(QString());
    EXPECT_EQ(vista->attendanceContext().odontogramType, QStringLiteral("tom"));
    EXPECT_TRUE(canvas->imagePath().endsWith(QStringLiteral("/tom/imgMaior.png"))) << canvas->imagePath().toStdString();
    // Kept to compare with the adult catalogue: the two must differ, or a table that was not
    // refilled would pass unnoticed.
    const QStringList tomografico = nomesTabela(vista);

    // The adult type, without a picture of its own, shows the tomographic
    // one; its catalogue is the X-ray one, converted from the fixtures.
    vista->toolsPanel()->toolGroup()->buttons().at(2)->click();
    // Any tool but 0 will do; it makes the return to 0 after the load visible, on the canvas and
    // on the checked button.
    ASSERT_NE(canvas->tool(), 0);
    vista->loadOdontogram(QStringLiteral("Adulto"));
    EXPECT_EQ(vista->attendanceContext().odontogramType, QStringLiteral("adulto"));
    EXPECT_TRUE(canvas->imagePath().endsWith(QStringLiteral("/tom/imgMaior.png")));
    EXPECT_EQ(canvas->tool(), 0);
    EXPECT_TRUE(vista->toolsPanel()->toolGroup()->buttons().first()->isChecked());
    EXPECT_EQ(vista->odontogramTypeBox()->currentText(), QStringLiteral("adulto"));
    const QStringList raioX = nomesTabela(vista);
    EXPECT_NE(raioX, tomografico);
    EXPECT_TRUE(raioX.contains(QStringLiteral("Cárie oclusal"))) << raioX.join(", ").toStdString();
    EXPECT_EQ(siglas(canvas->regions()), siglas(arvoreTeste()));
    EXPECT_EQ(vista->regionOrder().value(QStringLiteral("D11C")), 1);

    // The same type again does not refill the table.
    tabela->setRowCount(0);
    vista->loadOdontogram(QStringLiteral("adulto"));
    EXPECT_EQ(tabela->rowCount(), 0);
    vista->loadOdontogram(QStringLiteral("num"));
    EXPECT_EQ(nomesTabela(vista), raioX) << "another type refills it";
    EXPECT_EQ(vista->odontogramTypeBox()->currentText(), QStringLiteral("numerado"));
    EXPECT_TRUE(canvas->imagePath().endsWith(QStringLiteral("/numerado/imgMaior.PNG")));
}

TEST(TipoOdontograma, WithoutAPatientFolderTheOdontogramHasNoAnnotationsFile) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    Legado legado;
    EditorComVista comVista;
    ReportPivexView* vista = abrirVista(comVista.e, QSize(1500, 1000));
    ASSERT_TRUE(vista);
    ReportAttendanceContext contexto = vista->attendanceContext();
    // The file name is the attendance code followed by the type's short code: code 7 on the
    // tomographic type gives 7tom.pt in the patient folder.
    EXPECT_EQ(vista->odontogramCanvas()->drawingsPath(),
              contexto.patientFolder + QLatin1Char('/') + contexto.attendanceCode + QStringLiteral("tom.pt"));
    contexto.patientFolder.clear();
    contexto.odontogramAnnotationsFile.clear();
    vista->setAttendanceContext(contexto);
    // The current directory belongs to the whole process, so the old one is kept. In a fresh empty
    // folder any file written by a relative path shows up at once.
    const QString antes = QDir::currentPath();
    QTemporaryDir trabalho;
    QDir::setCurrent(trabalho.path());
    vista->loadOdontogram(QStringLiteral("adulto"));
    Canvas* canvas = vista->odontogramCanvas();
    EXPECT_TRUE(canvas->drawingsPath().isEmpty());
    canvas->setTool(5);
    const QPointF a = canvas->imageToWidget({100, 100}), b = canvas->imageToWidget({150, 150});
    QTest::mousePress(canvas, Qt::LeftButton, {}, a.toPoint());
    QTest::mouseMove(canvas, b.toPoint());
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, b.toPoint());
    // With no path to write to, saving still answers true; the empty folder below shows that
    // nothing was put on disk instead.
    EXPECT_TRUE(canvas->saveAnnotations());
    EXPECT_TRUE(QDir(trabalho.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    // Goes back before trabalho is destroyed, since its folder is deleted at the end of the test
    // and must not be the current one then.
    QDir::setCurrent(antes);
}

// The road a user takes: Open in Pivex, the type box clicked and "adulto"
// chosen, a tooth clicked, the catalogue searched; then "numerado", whose
// regions come from the older region files; then "infantil", whose empty
// tree is told in the window's status line; then Registration >
// Regions. Once per language, photographed.
TEST(TipoOdontograma, ChosenInTheTopStripFromTheWindow) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    for (const char* idioma : {"pt-BR", "en-US"}) {
        SCOPED_TRACE(idioma);
        Idioma lingua{QLatin1String(idioma)};
        // Built anew per language: the round changes the adult editor file and adds files to the
        // tom folder, which would spoil the next round's expectations.
        Legado legado;
        // This picture also makes the infantil folder exist, so the type is converted to an empty
        // tree further down instead of being reported as not found.
        gravarFiguraCor(legado.odontograma + QStringLiteral("/infantil/imgMaior.jpg"), kVerde);
        EditorComVista comVista;
        EditorTeste& e = comVista.e;
        ReportPivexView* vista = abrirVista(e, QSize(1500, 1000));
        ASSERT_TRUE(vista);
        Canvas* canvas = vista->odontogramCanvas();
        QComboBox* caixa = vista->findChild<QComboBox*>(QStringLiteral("pivexOdontogramTypeBox"));
        ASSERT_TRUE(caixa);
        EXPECT_EQ(caixa->currentText(), QStringLiteral("tomografico"));
        // The picture's plain colour tells which type is on show: blue for tomografico, green for
        // adulto, orange for numerado.
        EXPECT_TRUE(perto(corNaFigura(canvas, {200, 150}), kAzul));

        ASSERT_TRUE(escolherTipoOdontograma(vista, QStringLiteral("adulto")));
        EXPECT_EQ(vista->attendanceContext().odontogramType, QStringLiteral("adulto"));
        // qWaitFor keeps the event loop running and returns as soon as the colour matches, so a
        // repaint that comes later than the click is not a failure.
        EXPECT_TRUE(QTest::qWaitFor([&] { return perto(corNaFigura(canvas, {200, 150}), kVerde); }, 2000));
        EXPECT_EQ(siglas(canvas->regions()), siglas(arvoreTeste()));
        // Choosing a type leaves the tools in their one tab group.
        auto* interna = vista->findChild<QMainWindow*>(QStringLiteral("pivexInnerWindow"));
        auto* ferramentas = vista->findChild<QDockWidget*>(QStringLiteral("pivexDockTools"));
        ASSERT_TRUE(interna && ferramentas);
        // tabifiedDockWidgets leaves out the dock it is asked about, so 3 means a group of four.
        EXPECT_EQ(interna->tabifiedDockWidgets(ferramentas).size(), 3);
        // ... which fills the right column from its top.
        EXPECT_LT(ferramentas->mapTo(interna, QPoint(0, 0)).y(), 40) << ferramentas->mapTo(interna, QPoint(0, 0)).y();
        EXPECT_TRUE(ferramentas->isVisible());
        QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->imageToWidget({60, 80}).toPoint());
        EXPECT_EQ(canvas->selectedRegionRef(), QStringLiteral("D11"));
        EXPECT_TRUE(nomesTabela(vista).contains(QStringLiteral("Cárie oclusal")));
        QLineEdit* pesquisa = vista->descriptionsPanel()->searchField();
        QTest::mouseClick(pesquisa, Qt::LeftButton);
        QTest::keyClicks(pesquisa, QStringLiteral("oclus"));
        // The typed part of the word must leave one row. The wait allows for a filter that does
        // not run on the key press itself.
        EXPECT_TRUE(QTest::qWaitFor([&] { return nomesTabela(vista) == QStringList{"Cárie oclusal"}; }, 2000))
            << nomesTabela(vista).join(", ").toStdString();
        QTest::qWait(50);
        const QString sufixo = QLatin1String(idioma).left(2) + QStringLiteral(".png");
        EXPECT_TRUE(vista->window()->grab().save(pastaTelas() + QStringLiteral("/odontogram-adult-") + sufixo));

        ASSERT_TRUE(escolherTipoOdontograma(vista, QStringLiteral("numerado")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return perto(corNaFigura(canvas, {200, 150}), kLaranja); }, 2000));
        EXPECT_EQ(siglas(canvas->regions()), (QStringList{"11", "21", "ARC"}));
        QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->imageToWidget({75, 50}).toPoint());
        EXPECT_EQ(canvas->selectedRegionRef(), QStringLiteral("11"));
        EXPECT_TRUE(vista->window()->grab().save(pastaTelas() + QStringLiteral("/odontogram-numbered-") + sufixo));

        ASSERT_TRUE(escolherTipoOdontograma(vista, QStringLiteral("infantil")));
        // Its folder holds the picture and no region file: the empty cache
        // written for it gives no region.
        const QString esperado = QStringLiteral(
            "Regioes do odontograma 'infantil' nao carregadas. Cache legado carregado com hierarquia completa (0 "
            "regioes)");
        EXPECT_TRUE(QTest::qWaitFor([&] { return e.janela->statusText() == esperado; }, 2000))
            << e.janela->statusText().toStdString();
        EXPECT_TRUE(canvas->regions().isEmpty());

        // Registration > Regions converts the older odontograms that have no
        // region file first; the dialog's change reloads the tree.
        ASSERT_TRUE(escolherTipoOdontograma(vista, QStringLiteral("adulto")));
        const QString tomCache = legado.odontograma + QStringLiteral("/tom/tom_regions.json");
        // Two tooth files are lent to the tom folder, which gives the conversion two roots to
        // write; the size of 2 checked at the end comes from them.
        for (const char* f : {"a_dente21.ldr", "b_dente11.ldr"})
            QFile::copy(legado.odontograma + QStringLiteral("/numerado/") + QLatin1String(f),
                        legado.odontograma + QStringLiteral("/tom/") + QLatin1String(f));
        // Set inside the dialog's answer, so it records whether the tom cache was there when the
        // dialog appeared, not whether it came later.
        bool convertidoAntes = false;
        // Registered before the menu is clicked, since that click opens the dialog. The answer
        // plays the user's part: it writes a new adult file and tells the dialog of the change
        // with markChanged.
        e.roteiro.roteiro.responderDialogo([&](QDialog* d) {
            convertidoAntes = QFileInfo::exists(tomCache);
            QList<No> nova = arvoreTeste();
            // Put in front, so that the reload can be recognised by one more root, A1 as the first
            // of them and order 0.
            nova.prepend(contorno("A1", "Nova", 300, 200, 340, 260));
            gravarArquivo(legado.odontograma + QStringLiteral("/adulto/regioes_editor.json"), arquivoEditor(nova));
            if (auto* r = qobject_cast<ReportPivexRegioesDialog*>(d)) r->markChanged();
            return int(QDialog::Accepted);
        });
        const bool pt = idioma[0] == 'p';
        auto* barra = vista->findChild<QMenuBar*>();
        auto* cadastro = vista->findChild<QMenu*>(QStringLiteral("pivexRegistrationMenu"));
        // Menu entries are not widgets of their own; the entry's rectangle is asked of the bar,
        // and of the menu below, to aim the click.
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(cadastro->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return cadastro->isVisible(); }, 2000));
        QAction* regioes = nullptr;
        for (QAction* a : cadastro->actions())
            if (a->text() == (pt ? QStringLiteral("Regiões") : QStringLiteral("Regions"))) regioes = a;
        ASSERT_TRUE(regioes);
        QTest::mouseClick(cadastro, Qt::LeftButton, {}, cadastro->actionGeometry(regioes).center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return canvas->regions().size() == arvoreTeste().size() + 1; }, 2000));
        EXPECT_TRUE(convertidoAntes);
        EXPECT_EQ(QJsonDocument::fromJson(lerArquivo(tomCache)).array().size(), 2);
        EXPECT_EQ(canvas->regions().first().abbr, QStringLiteral("A1"));
        EXPECT_EQ(vista->regionOrder().value(QStringLiteral("A1")), 0);
        // adulto has an editor file, so the conversion leaves it out and writes no cache for it.
        EXPECT_FALSE(QFileInfo::exists(legado.odontograma + QStringLiteral("/adulto/adulto_regions.json")));
    }
}

TEST(TipoOdontograma, ACameraPositionRecordedOnAnotherTypeBringsThatTypeBackBeforeItsZoomAndPan) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    Legado legado;
    EditorComVista comVista;
    ReportPivexView* vista = abrirVista(comVista.e, QSize(1500, 1000));
    ASSERT_TRUE(vista);
    Canvas* canvas = vista->odontogramCanvas();
    QComboBox* caixa = vista->findChild<QComboBox*>(QStringLiteral("pivexOdontogramTypeBox"));
    ASSERT_TRUE(canvas && caixa);
    ASSERT_EQ(caixa->currentText(), QStringLiteral("tomografico"));
    canvas->setZoom(200);
    canvas->setPan(QPointF(-30, 20));
    // The canvas's own values after the setters are the reference, not the 200 and -30, 20 passed
    // in, so a value it adjusts does not break the comparison.
    const int zoom = canvas->zoomPercent();
    const QPointF pan = canvas->pan();
    // A click on a button with nothing recorded stores the position; the same button clicked again
    // below recalls it. Button 1 goes with entry 1 of cameraPositions, both counted from 0.
    QPushButton* p2 = vista->cameraButtons().at(1);
    QTest::mouseClick(p2, Qt::LeftButton);
    ASSERT_TRUE(vista->cameraPositions()[1].defined);

    ASSERT_TRUE(escolherTipoOdontograma(vista, QStringLiteral("adulto")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return perto(corNaFigura(canvas, {200, 150}), kVerde); }, 2000));
    // Moved away from the recorded zoom and pan first, so that equal values at the end come from
    // the recall and not from a view left untouched.
    canvas->setZoom(100);
    canvas->setPan(QPointF(0, 0));
    QTest::mouseClick(p2, Qt::LeftButton);
    EXPECT_EQ(caixa->currentText(), QStringLiteral("tomografico"));
    EXPECT_EQ(vista->attendanceContext().odontogramType, QStringLiteral("tom"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return perto(corNaFigura(canvas, {200, 150}), kAzul); }, 2000));
    // Zoom and pan are compared after the picture has come back, so a late load that reset them
    // would be caught.
    EXPECT_EQ(canvas->zoomPercent(), zoom);
    EXPECT_EQ(canvas->pan(), pan);
}
