// The patient photos dialog: slot files under their fixed names, chosen
// through the slot button's file dialog or dropped on the button with real
// drag-and-drop events, the mesh companions, and the hostile files it
// refuses.
#include "ApoioCapturas.h"
#include "support/LimiteGravacao.h"
#include "support/RoteiroInstalado.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/DadosDistribuidos.h"
#include "captures/CfrmImagens.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace ozra::teste;

namespace {

// The dialog under test with two folders: `caso`, where the slot files land, and `fora`, which
// holds the files to choose or drop. `r` is declared before `d`, so the scripted answers outlive
// the dialog that uses them.
struct Dialogo {
    RoteiroInstalado r;
    QString caso = QDir(pastaPessoal()).filePath(QStringLiteral("caso"));
    QString fora = QDir(pastaPessoal()).filePath(QStringLiteral("fora"));
    std::unique_ptr<CfrmImagens> d;

    Dialogo() {
        // Must come before abrir, since Qt allows no widget without an application object.
        aplicacao();
        QDir().mkpath(fora);
        abrir();
    }
    // Can be called again to reopen the dialog, which is how the tests see files written since the
    // last load. The prefix is set before carregaFotos because the photos are looked for under it.
    void abrir() {
        d = std::make_unique<CfrmImagens>();
        d->setPrefixo(caso);
        d->show();
        d->carregaFotos();
    }
    QString noCaso(const QString& nome) const { return QDir(caso).filePath(nome); }
    QString deFora(const QString& nome) const { return QDir(fora).filePath(nome); }
    QToolButton* b(const char* codigo) const { return d->botao(QString::fromLatin1(codigo)); }
    // geometry() is given in the parent's coordinates, which is what soltar needs, as it sends the
    // drop to the dialog and not to the button.
    QPoint centro(const char* codigo) const { return b(codigo)->geometry().center(); }
    // The result tells whether the drop was accepted, not whether a file was written: a dropped
    // folder gives true and changes nothing.
    bool soltar(const char* codigo, const QStringList& arquivos) {
        return soltarArquivos(d.get(), centro(codigo), arquivos);
    }
    /// Chooses `arquivo` through the slot button's file dialog.
    void escolher(const char* codigo, const QString& arquivo) {
        // The answer is queued before the press, because the press may already open the file
        // dialog; the release then completes the click.
        r.roteiro.responderArquivo(arquivo);
        QTest::mousePress(b(codigo), Qt::LeftButton);
        QTest::mouseRelease(b(codigo), Qt::LeftButton);
    }
    QColor cor(const char* codigo) const { return corIcone(b(codigo)->icon(), b(codigo)->iconSize()); }
    // A running total for the whole life of the object, so a test with several steps compares it
    // with the count taken before the step.
    int avisos() const { return r.roteiro.mostradas.size(); }
};

}  // namespace

TEST(ImagensPaciente, TheDialogHasItsFourteenSlotsTitleAndPlacesThemAsTheFormDoes) {
    Dialogo t;
    CfrmImagens& d = *t.d;
    EXPECT_EQ(d.objectName(), QStringLiteral("frmImagens"));
    EXPECT_EQ(d.size(), QSize(624, 347));
    // The folder was set without a final slash; the dialog adds it, so a file name can be appended
    // directly.
    EXPECT_EQ(d.prefixo(), t.caso + QStringLiteral("/"));
    EXPECT_EQ(CfrmImagens::codigosFotos().size() + CfrmImagens::codigosScans().size(), 14);
    const QStringList nomes{"btnFfr",  "btnFs",  "btnFpd", "btnSuperior", "btnInferior", "btnFild", "btnFifr",
                            "btnFile", "btnFis", "btnFoi", "btnMD",       "btnMX",       "btnSFS",  "btnSFN"};
    for (const QString& n : nomes) {
        auto* b = d.findChild<QToolButton*>(n);
        ASSERT_TRUE(b) << n.toStdString();
        EXPECT_TRUE(b->acceptDrops());
        // Goes from button to code and back to the same button, so a code shared by two buttons or
        // left unmapped fails here.
        EXPECT_EQ(d.botao(CfrmImagens::codigoDoBotao(b)), b);
        EXPECT_TRUE(QRect(QPoint(0, 0), d.size()).contains(b->geometry())) << n.toStdString();
    }
    EXPECT_EQ(CfrmImagens::codigoDoBotao(d.findChild<QToolButton*>("btnSFS")), QStringLiteral("sfs"));
    // The first row left to right, the second below it, the scans smaller
    // below them (btnSFN, btnSFS, btnMX, btnMD), OK at the bottom right.
    const auto g = [&d](const char* n) { return d.findChild<QWidget*>(n)->geometry(); };
    // The layout is checked by order and not by pixel, so small shifts pass. A y greater than
    // another button's bottom() also proves that the two rows do not overlap.
    EXPECT_LT(g("btnFfr").x(), g("btnFs").x());
    EXPECT_EQ(g("btnFfr").y(), g("btnInferior").y());
    EXPECT_GT(g("btnFild").y(), g("btnFfr").bottom());
    EXPECT_LT(g("btnFifr").x(), g("btnFile").x());
    EXPECT_GT(g("btnSFN").y(), g("btnFoi").bottom());
    EXPECT_LT(g("btnSFN").width(), g("btnFfr").width());
    EXPECT_LT(g("btnSFN").x(), g("btnSFS").x());
    EXPECT_LT(g("btnMX").x(), g("btnMD").x());
    EXPECT_GT(g("btnOk").x(), g("btnMD").right());
    EXPECT_EQ(d.findChild<QToolButton*>("btnSFS")->text(), QStringLiteral("Scan\nfacial\nsorrindo"));
    // In English the form's captions and title come from the table.
    configuracaoGlobal()->idioma = QStringLiteral("en-us");
    // The loaded table is dropped with each change of language, so that the next dialog gets its
    // captions from the new language's table.
    configuracaoGlobal()->tabelaTraducao = nullptr;
    // Captions and title are read straight after construction; the dialog is not shown for this.
    CfrmImagens en;
    EXPECT_EQ(en.windowTitle(), QStringLiteral("Images"));
    EXPECT_EQ(en.findChild<QToolButton*>("btnFfr")->text(), QStringLiteral("Frontal Photo"));
    EXPECT_EQ(en.findChild<QToolButton*>("btnInferior")->text(), QStringLiteral("Lower Model"));
    // This caption is the same Portuguese text in the English dialog, and the test pins it as it
    // stands.
    EXPECT_EQ(en.findChild<QToolButton*>("btnFild")->text(), QStringLiteral("Intrabucal Direita"));
    // The configuration is shared by the whole process, so Portuguese is restored for the tests
    // that follow, and checked on the way.
    configuracaoGlobal()->idioma = QStringLiteral("pt-br");
    configuracaoGlobal()->tabelaTraducao = nullptr;
    CfrmImagens pt;
    EXPECT_EQ(pt.windowTitle(), QStringLiteral("Imagens"));
    EXPECT_EQ(pt.findChild<QToolButton*>("btnFfr")->text(), QStringLiteral("Foto Frontal"));
}

// Opening: the case's "<code>.jpg", else the data folder's placeholder, for
// the ten photo slots; the scans show nothing; each slot's tool tip is its
// code.
TEST(ImagensPaciente, OpeningShowsTheCasePhotoElseThePlaceholderAndNothingForTheScans) {
    // An ASSERT, because without the installed data there would be no placeholders to compare
    // with.
    ASSERT_TRUE(ozra::dados::instalarDadosDistribuidos(QStringLiteral(OZRA_BINARY_DIR "/source/app/dados"),
                                                       caminhoDados(QString()))
                    .manifestoLido);
    // A QImage that cannot be read is null, so this shows that each photo slot has a usable
    // placeholder before the dialog is tried.
    for (const QString& c : CfrmImagens::codigosFotos())
        EXPECT_FALSE(QImage(caminhoDados(QStringLiteral("img/%1.jpg").arg(c))).isNull()) << c.toStdString();
    // Taken from the file now, because the image folder is deleted near the end of the test.
    const QColor placeholder = QImage(caminhoDados(QStringLiteral("img/fs.jpg"))).pixelColor(45, 55);
    Dialogo t;
    // Three cases at once: ffr has the photo that is looked for, fs has one under another
    // extension, and md is a scan, whose picture is not shown on opening.
    gravarImagemCor(t.noCaso("ffr.jpg"), Qt::red);
    gravarImagemCor(t.noCaso("fs.png"), Qt::blue);
    gravarImagemCor(t.noCaso("md.jpg"), Qt::green);
    // The constructor loaded the slots before these files existed, so the dialog has to be opened
    // again.
    t.abrir();
    EXPECT_TRUE(corPerto(t.cor("ffr"), Qt::red));
    // Only "<code>.jpg" is looked for: fs shows its placeholder.
    EXPECT_TRUE(corPerto(t.cor("fs"), placeholder)) << t.cor("fs").name().toStdString();
    for (const QString& c : CfrmImagens::codigosFotos()) {
        EXPECT_FALSE(t.d->botao(c)->icon().isNull()) << c.toStdString();
        EXPECT_EQ(t.d->botao(c)->toolTip(), c);
    }
    // Holds for md too, although md.jpg is in the case folder.
    for (const QString& c : CfrmImagens::codigosScans()) EXPECT_TRUE(t.d->botao(c)->icon().isNull()) << c.toStdString();
    // Without placeholders the photo buttons are empty.
    QDir(caminhoDados(QStringLiteral("img"))).removeRecursively();
    t.abrir();
    EXPECT_TRUE(t.d->botao("fs")->icon().isNull());
    // The case photo does not depend on the placeholders, so it survives their removal.
    EXPECT_TRUE(corPerto(t.cor("ffr"), Qt::red));
}

// A file chosen for a slot or files dropped on one, one table: what is
// written in the case folder, and what the slot shows after.
TEST(ImagensPaciente, ChosenAndDroppedFilesLandUnderTheSlotNames) {
    // One row of the table: `fazer` prepares the source files and acts on an open dialog whose
    // case folder was emptied, and may add checks of its own.
    struct Caso {
        const char* nome;
        std::function<void(Dialogo&)> fazer;
        QStringList esperados;  ///< files of the case folder after, sorted
        const char* slot;       ///< the slot whose icon is checked
        QColor cor;             ///< its colour (invalid: an empty icon)
    };
    const QList<Caso> casos = {
        {"face.JPG chosen for btnFfr",
         [](Dialogo& t) {
             gravarImagemCor(t.deFora("face.JPG"), Qt::red, 40, 40, "JPG");
             // The upper-case extension is lowered on the way: face.JPG lands as ffr.jpg.
             t.escolher("ffr", t.deFora("face.JPG"));
         },
         {"ffr.jpg"},
         "ffr",
         Qt::red},
        {"a PNG chosen for btnFs",
         [](Dialogo& t) {
             gravarImagemCor(t.deFora("sorriso.png"), Qt::blue);
             // A PNG keeps its type, so it lands as fs.png. The reopening check at the end of the
             // loop skips this row, since it needs a .jpg.
             t.escolher("fs", t.deFora("sorriso.png"));
         },
         {"fs.png"},
         "fs",
         Qt::blue},
        {"a .jpeg lands as .jpg",
         [](Dialogo& t) {
             gravarImagemCor(t.deFora("perfil.jpeg"), Qt::yellow, 40, 40, "JPG");
             t.escolher("fpd", t.deFora("perfil.jpeg"));
         },
         {"fpd.jpg"},
         "fpd",
         Qt::yellow},
        {"scan.obj dropped on btnMD",
         [](Dialogo& t) {
             gravarArquivo(t.deFora("scan.obj"), "v 0 0 0\n");
             gravarImagemCor(t.deFora("scan.jpg"), Qt::green);
             gravarArquivo(t.deFora("scan.obj.prop"), "prop");
             // The mesh alone is dropped; scan.jpg and scan.obj.prop are found beside it and take
             // the slot's name. The green icon comes from that texture.
             EXPECT_TRUE(t.soltar("md", {t.deFora("scan.obj")}));
         },
         {"md.jpg", "md.obj", "md.obj.prop"},
         "md",
         Qt::green},
        {"Scan.OBJ with Scan.jpg and Scan.obj.prop",
         [](Dialogo& t) {
             gravarArquivo(t.deFora("Scan.OBJ"), "v 1 1 1\n");
             gravarImagemCor(t.deFora("Scan.jpg"), Qt::cyan);
             gravarArquivo(t.deFora("Scan.obj.prop"), "prop2");
             // The companions are found although the mesh ends in .OBJ and its property file in
             // .obj.prop, and the copied mesh gets a lower-case extension.
             EXPECT_TRUE(t.soltar("md", {t.deFora("Scan.OBJ")}));
             EXPECT_EQ(lerArquivo(t.noCaso("md.obj")), QByteArray("v 1 1 1\n"));
             EXPECT_EQ(lerArquivo(t.noCaso("md.obj.prop")), QByteArray("prop2"));
         },
         {"md.jpg", "md.obj", "md.obj.prop"},
         "md",
         Qt::cyan},
        {"only the file name's suffix names the companions",
         [](Dialogo& t) {
             // The folder's own name contains ".obj", so a search for the extension anywhere in
             // the path would look for the companions in the wrong place. MALHA.JPG also has to be
             // matched to malha.ply without regard to case.
             const QString pasta = t.deFora("scan.obj.d");
             gravarArquivo(pasta + "/malha.ply", "ply\n");
             gravarImagemCor(pasta + "/MALHA.JPG", Qt::magenta, 40, 40, "JPG");
             EXPECT_TRUE(t.soltar("mx", {pasta + "/malha.ply"}));
         },
         {"mx.jpg", "mx.ply"},
         "mx",
         Qt::magenta},
        {"a mesh without companions removes the old ones",
         [](Dialogo& t) {
             // These belong to an earlier mesh. Left behind, they would be taken for the new
             // mesh's texture and properties, so both must go when the new one has none.
             gravarImagemCor(t.noCaso("sfn.jpg"), Qt::red);
             gravarArquivo(t.noCaso("sfn.ply.prop"), "velho");
             gravarArquivo(t.deFora("nu.ply"), "ply\n");
             EXPECT_TRUE(t.soltar("sfn", {t.deFora("nu.ply")}));
         },
         {"sfn.ply"},
         "sfn",
         QColor()},
        {"two pictures dropped on one slot leave the second",
         [](Dialogo& t) {
             gravarImagemCor(t.deFora("um.jpg"), Qt::red);
             gravarImagemCor(t.deFora("dois.jpg"), Qt::blue);
             // The files are taken in the order given and share the name fis.jpg, so the blue
             // second picture replaces the red first one.
             EXPECT_TRUE(t.soltar("fis", {t.deFora("um.jpg"), t.deFora("dois.jpg")}));
         },
         {"fis.jpg"},
         "fis",
         Qt::blue},
        {"a drop on OK or between buttons changes nothing",
         [](Dialogo& t) {
             gravarImagemCor(t.deFora("x.jpg"), Qt::red);
             EXPECT_FALSE(soltarArquivos(t.d.get(), t.d->findChild<QWidget*>("btnOk")->geometry().center(),
                                         {t.deFora("x.jpg")}));
             const QRect a = t.b("ffr")->geometry(), b = t.b("fs")->geometry();
             // The point halfway between the right edge of ffr and the left edge of fs lies on no
             // button, so the drop is not accepted.
             EXPECT_FALSE(
                 soltarArquivos(t.d.get(), QPoint((a.right() + b.left()) / 2, a.center().y()), {t.deFora("x.jpg")}));
         },
         {},
         "ffr",
         QColor()},
        {"a folder dropped changes nothing",
         [](Dialogo& t) {
             // The folder is named like a picture, so judging by the extension alone would let it
             // through.
             QDir().mkpath(t.deFora("pasta.jpg"));
             EXPECT_TRUE(t.soltar("ffr", {t.deFora("pasta.jpg")}));
         },
         {},
         "ffr",
         QColor()},
        {"a file that is not a picture nor a mesh is copied unread",
         [](Dialogo& t) {
             gravarArquivo(t.deFora("notas.txt"), "texto");
             // The copy keeps its own extension and the slot's icon ends up empty, as there is no
             // picture to show.
             EXPECT_TRUE(t.soltar("foi", {t.deFora("notas.txt")}));
         },
         {"foi.txt"},
         "foi",
         QColor()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Dialogo t;
        // Both folders are emptied for each row, so files of one row cannot count in the next; the
        // dialog is then reopened on the empty case folder.
        QDir(t.caso).removeRecursively();
        QDir(t.fora).removeRecursively();
        QDir().mkpath(t.fora);
        t.abrir();
        // Used just in the failure message, to tell old files from new ones.
        const QStringList antes = QDir(t.caso).entryList(QDir::Files);
        c.fazer(t);
        QStringList depois = QDir(t.caso).entryList(QDir::Files, QDir::Name);
        EXPECT_EQ(depois, c.esperados) << depois.join(' ').toStdString()
                                       << " (before: " << antes.join(' ').toStdString() << ")";
        if (c.cor.isValid()) {
            EXPECT_TRUE(corPerto(t.cor(c.slot), c.cor)) << t.cor(c.slot).name().toStdString();
        } else if (std::string(c.nome).find("changes nothing") == std::string::npos) {
            // Reached by rows without a colour whose name lacks "changes nothing". Rows with those
            // words skip it, because their slot keeps what opening gave it; renaming a row can
            // therefore change what is checked.
            EXPECT_TRUE(t.b(c.slot)->icon().isNull());
        }
        EXPECT_EQ(t.avisos(), 0) << (t.avisos() ? t.r.roteiro.mostradas.last().texto.toStdString() : "");
        // Reopened, a photo slot shows its "<code>.jpg".
        if (QFileInfo::exists(t.noCaso(QStringLiteral("%1.jpg").arg(c.slot))) &&
            CfrmImagens::codigosFotos().contains(QString::fromLatin1(c.slot))) {
            // Scan slots are left out because opening shows nothing for them, even when their .jpg
            // exists.
            t.abrir();
            EXPECT_TRUE(corPerto(t.cor(c.slot), c.cor));
        }
    }
}

// Hostile files: refused with the reason, the slot file stays as it was,
// and the memory of the process hardly moves.
TEST(ImagensPaciente, HostileFilesAreRefusedWithTheirReasonAndTheSlotKeepsItsPhoto) {
    Dialogo t;
    gravarImagemCor(t.noCaso("ffr.jpg"), Qt::red);
    const QByteArray antes = lerArquivo(t.noCaso("ffr.jpg"));
    t.abrir();
    // The peak can only grow, so the difference at the end is the highest rise during all the
    // refusals.
    const long pico = picoMemoriaKb();
    for (const Hostil& h : hostis()) {
        SCOPED_TRACE(h.nome);
        const QString c = fazerHostil(t.fora, h);
        const int avisos = t.avisos();
        // The slot accepts the drop itself; the refusal comes afterwards, as a message.
        EXPECT_TRUE(t.soltar("ffr", {c}));
        // Exactly one message per file, and an ASSERT because last() below needs it to exist.
        ASSERT_EQ(t.avisos(), avisos + 1);
        const QString texto = t.r.roteiro.mostradas.last().texto;
        EXPECT_TRUE(texto.contains(QDir::toNativeSeparators(c))) << texto.toStdString();
        EXPECT_GT(texto.split('\n').size(), 1) << "the reason follows the file: " << texto.toStdString();
        EXPECT_EQ(lerArquivo(t.noCaso("ffr.jpg")), antes);
        EXPECT_TRUE(corPerto(t.cor("ffr"), Qt::red));
        // The folder holds nothing but the old photo, so a refused file leaves no partial or
        // temporary copy.
        EXPECT_EQ(QDir(t.caso).entryList(QDir::Files), QStringList{"ffr.jpg"});
    }
    // Both values are in kB, so the limit is 64 MB for the whole set of files.
    EXPECT_LT(picoMemoriaKb() - pico, 64 * 1024);
    // A hostile texture of a mesh is told and the slot's old texture stays.
    gravarImagemCor(t.noCaso("mx.jpg"), Qt::blue);
    // The mesh is valid and just its texture is not. The mesh is still copied, and the old texture
    // stays, unlike with a mesh that has no texture beside it, where the old one is removed.
    gravarArquivo(t.deFora("arco.obj"), "v 0 0 0\n");
    gravarArquivo(t.deFora("arco.jpg"), "not a picture");
    const int avisos = t.avisos();
    EXPECT_TRUE(t.soltar("mx", {t.deFora("arco.obj")}));
    EXPECT_EQ(t.avisos(), avisos + 1);
    EXPECT_TRUE(QFileInfo::exists(t.noCaso("mx.obj")));
    // Read from the file and not from the icon, so it proves what is on disk.
    EXPECT_TRUE(corPerto(QImage(t.noCaso("mx.jpg")).pixelColor(5, 5), Qt::blue));
}

TEST(ImagensPaciente, ACopyThatFailsKeepsTheOldPhotoAndIsTold) {
    Dialogo t;
    gravarImagemCor(t.noCaso("fs.jpg"), Qt::red);
    const QByteArray antes = lerArquivo(t.noCaso("fs.jpg"));
    // Made large so that its file goes past the write limit set below.
    gravarImagemCor(t.deFora("grande.jpg"), Qt::blue, 400, 400);
    t.abrir();
    {
        // No file of the process may grow past 1 kB: the copy cannot finish.
        LimiteGravacao limite(1024);
        // The inner block ends the limit right after this step, before the checks and any later
        // write of the test.
        t.escolher("fs", t.deFora("grande.jpg"));
    }
    // The old bytes survive a copy that broke off midway, so the new photo must not be written
    // straight over the old file.
    EXPECT_EQ(lerArquivo(t.noCaso("fs.jpg")), antes);
    ASSERT_EQ(t.avisos(), 1);
    // The message names the file that could not be written, where the refusal of a hostile file
    // names the source.
    EXPECT_TRUE(t.r.roteiro.mostradas.last().texto.contains(QDir::toNativeSeparators(t.noCaso("fs.jpg"))));
    EXPECT_TRUE(corPerto(t.cor("fs"), Qt::red));
    // The unfinished copy has been removed as well.
    EXPECT_EQ(QDir(t.caso).entryList(QDir::Files), QStringList{"fs.jpg"});
    // A cancelled file dialog changes nothing.
    t.escolher("fs", QString());
    // An empty answer stands for a cancelled file dialog.
    EXPECT_EQ(lerArquivo(t.noCaso("fs.jpg")), antes);
}

TEST(ImagensPaciente, OkClosesTheDialogAndWhatWasWrittenStays) {
    Dialogo t;
    gravarImagemCor(t.deFora("a.jpg"), Qt::red);
    // The photo is written at the moment of the drop, so OK has nothing left to save.
    EXPECT_TRUE(t.soltar("fifr", {t.deFora("a.jpg")}));
    QPushButton* ok = t.d->findChild<QPushButton*>("btnOk");
    ASSERT_TRUE(ok);
    // The press alone closes the dialog; no release is sent, so a button that waited for the full
    // click would fail here.
    QTest::mousePress(ok, Qt::LeftButton);
    EXPECT_FALSE(t.d->isVisible());
    EXPECT_TRUE(QFileInfo::exists(t.noCaso("fifr.jpg")));
}
