// Textures of the special geometry: the gallery of the texture folder,
// importing a picture (copied once; a name already there is the file used),
// laying it on the preview and keeping it across rebuilds, removing it, a
// preset's texture found whatever its case, and damaged or foreign pictures
// warned of without the process or the preview suffering. Pictures are
// decoded by Qt's checked readers, BMP and TIFF among them.
#include "ApoioGeometria.h"

#include "panels/CfrmGeometriaEspecial.h"
#include "volume/FiltrosImagem.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBuffer>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QSlider>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

#include <vtkActor.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkTexture.h>

using namespace ozra::teste;

namespace {

// Read from the global configuration at each call, not cached, so the path follows whatever
// pastaBase holds at that moment.
QString pastaTexturas() {
    return configuracaoGlobal()->pastaBase + QStringLiteral("/3d/texturas");
}

/// A picture of `largura` x `altura` in `cor`, encoded as `formato`.
QByteArray figura(int largura, int altura, QColor cor, const char* formato) {
    QImage im(largura, altura, QImage::Format_RGB32);
    im.fill(cor);
    QByteArray d;
    QBuffer b(&d);
    b.open(QIODevice::WriteOnly);
    // EXPECT rather than ASSERT, because the fatal form needs a function that returns void. If the
    // encoder for this format is absent, the failure names the format and the caller still gets
    // whatever bytes were written.
    EXPECT_TRUE(im.save(&b, formato)) << formato;
    return d;
}

// Hands the path back so that the call can sit inside importar() or lerArquivo().
QString gravarFigura(const QString& caminho, int largura, int altura, QColor cor, const char* formato) {
    gravarArquivo(caminho, figura(largura, altura, cor, formato));
    return caminho;
}

/// The picture the preview's texture holds, as its size.
QSize tamanhoTextura(const CAtor* a) {
    // Each link from actor to texture to image may be missing: an actor without a texture is an
    // expected state here, and SafeDownCast passes a null through.
    vtkTexture* t = a && a->ator ? a->ator->GetTexture() : nullptr;
    auto* im = t ? vtkImageData::SafeDownCast(t->GetInput()) : nullptr;
    // The default QSize is -1 x -1, which equals no real picture, so a missing texture fails a
    // size comparison instead of crashing the test.
    if (!im) return QSize();
    int d[3];
    im->GetDimensions(d);
    return {d[0], d[1]};
}

// Collects the checked buttons instead of asking the group for its single checked one, so a test
// can tell none, one and several apart.
QList<QAbstractButton*> marcados(const CfrmGeometriaEspecial& d) {
    QList<QAbstractButton*> l;
    for (QAbstractButton* b : d.galeria()->buttons())
        if (b->isChecked()) l << b;
    return l;
}

// Declaration order matters: the scripted user and the sphere study are constructed before the
// dialog is made, and members are destroyed in reverse, so the dialog goes first.
struct Texturas {
    UsuarioRoteiro u;
    EstudoEsfera s;
    std::unique_ptr<CfrmGeometriaEspecial> d;
    /// The gallery's pictures exist before the dialog is made.
    explicit Texturas(const std::function<void()>& antes = {}) {
        // Runs once u and s exist but before the dialog does. An empty std::function throws when
        // called, so the default argument has to be skipped.
        if (antes) antes();
        d = std::make_unique<CfrmGeometriaEspecial>();
        d->show();
        // A constructor cannot use ASSERT, so a failed wait is reported and the test goes on. The
        // window must be showing for the isVisible() check made later on one of its children.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    }
    // Takes the dialog down while the study and the scripted user still stand. As the last member
    // it would go first anyway; the explicit reset keeps that true if the members are reordered.
    ~Texturas() { d.reset(); }
    // Looked up again at each call, so callers should not hold the result across a rebuild. A
    // negative index means that no preview element exists yet, which is what the waits below poll
    // for.
    CAtor* preview() const { return d->elementoAtual() < 0 ? nullptr : s.elemento(d->elementoAtual()); }
    void importar(const QString& arquivo) {
        // The answer must be queued before the click: mouseClick delivers the event synchronously,
        // so the file question comes up before it returns.
        u.roteiro.responderArquivo(arquivo);
        QTest::mouseClick(d->botaoImportarTextura(), Qt::LeftButton);
    }
    // Matches the tooltip with its exact case and returns null when nothing matches. Pointers from
    // here go stale when the gallery is rebuilt.
    QAbstractButton* botao(const QString& nome) const {
        for (QAbstractButton* b : d->galeria()->buttons())
            if (b->toolTip() == nome) return b;
        return nullptr;
    }
};

}  // namespace

TEST(TexturasGeometria, TheCheckedReadersDecodeBmpAndTiffAndRefuseCutFiles) {
    prepararGeometria();
    const QString pasta = pastaPessoal() + QStringLiteral("/figuras/");
    const struct {
        const char* nome;
        // The spellings vary on purpose: upper and lower case, and both .tif and .tiff, have to
        // lead to a reader.
        const char* formato;
    } casos[] = {{"a.png", "png"}, {"b.JPG", "jpeg"}, {"c.bmp", "bmp"}, {"d.tif", "tiff"}, {"e.TIFF", "tiff"}};
    for (const auto& c : casos) {
        const QByteArray inteira = figura(40, 30, QColor(10, 200, 30), c.formato);
        gravarArquivo(pasta + QLatin1String(c.nome), inteira);
        QImage lida;
        vtkSmartPointer<vtkImageData> im = filtrosImagem::abreImagem(pasta + QLatin1String(c.nome), &lida);
        // Fatal, because the image is dereferenced just below.
        ASSERT_TRUE(im) << c.nome;
        int d[3];
        im->GetDimensions(d);
        EXPECT_EQ(d[0], 40) << c.nome;
        EXPECT_EQ(d[1], 30) << c.nome;
        EXPECT_EQ(lida.size(), QSize(40, 30)) << c.nome;
        // The same file cut at 60 % and 20 %: refused, never half decoded.
        for (double parte : {0.6, 0.2}) {
            // The prefix leaves the extension as it was, so the refusal comes from the missing
            // bytes and not from the name.
            const QString cortada = pasta + QStringLiteral("cortada-") + QLatin1String(c.nome);
            // A file of 1000 bytes, for example, is cut to its first 600 and then its first 200.
            gravarArquivo(cortada, inteira.left(static_cast<int>(inteira.size() * parte)));
            EXPECT_FALSE(filtrosImagem::abreImagem(cortada)) << c.nome << " cut at " << parte;
        }
    }
    // A picture named for another format, and an extension no reader takes.
    gravarArquivo(pasta + QStringLiteral("mentira.bmp"), figura(8, 8, Qt::red, "png"));
    // The bytes are a whole, valid PNG, so this refusal shows that the content is held to the
    // format its extension claims.
    EXPECT_FALSE(filtrosImagem::abreImagem(pasta + QStringLiteral("mentira.bmp")));
    gravarArquivo(pasta + QStringLiteral("f.gif"), figura(8, 8, Qt::red, "png"));
    // Again a good PNG inside, which leaves the extension as the reason for the refusal.
    EXPECT_FALSE(filtrosImagem::abreImagem(pasta + QStringLiteral("f.gif")));
}

TEST(TexturasGeometria, AnImportCopiesThePictureLaysItOnThePreviewAndKeepsItAcrossRebuilds) {
    prepararGeometria();
    Texturas t;
    EXPECT_TRUE(t.d->galeria()->buttons().isEmpty()) << "no texture folder yet: an empty gallery";
    const QString fora = gravarFigura(pastaPessoal() + QStringLiteral("/fora/azul.png"), 64, 32, Qt::blue, "png");
    // No slider has been touched yet, so there is no preview at this point; the import has to make
    // one before it can lay the texture.
    t.importar(fora);
    ASSERT_EQ(t.u.roteiro.arquivosPedidos.size(), 1);
    EXPECT_EQ(t.u.roteiro.arquivosPedidos[0].titulo, QStringLiteral("Import texture"));
    EXPECT_EQ(
        t.u.roteiro.arquivosPedidos[0].filtros,
        (QStringList{QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.tif *.tiff)"), QStringLiteral("All (*)")}));
    EXPECT_TRUE(t.u.roteiro.mostradas.isEmpty());
    const QString copia = pastaTexturas() + QStringLiteral("/azul.png");
    ASSERT_TRUE(QFileInfo(copia).isFile()) << "the import makes the folder and copies the picture";
    EXPECT_EQ(lerArquivo(copia), lerArquivo(fora));
    // The source must survive, since the import copies and does not move.
    EXPECT_TRUE(QFileInfo(fora).isFile());
    EXPECT_EQ(t.d->texturaAtual(), copia);
    ASSERT_TRUE(t.preview()) << "the import built the preview first";
    EXPECT_EQ(tamanhoTextura(t.preview()), QSize(64, 32));
    EXPECT_TRUE(t.preview()->ator->GetTexture()->GetInterpolate());
    // A texture without coordinates on the surface has nothing to map it by, so both have to be
    // present.
    ASSERT_TRUE(malhaDe(t.preview())->GetPointData()->GetTCoords());
    // The gallery holds it, checked; Remove is on.
    ASSERT_EQ(t.d->galeria()->buttons().size(), 1);
    QAbstractButton* b = t.botao(QStringLiteral("azul.png"));
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isChecked());
    EXPECT_EQ(b->property("texturePath").toString(), copia);
    EXPECT_EQ(b->size(), QSize(52, 54));
    EXPECT_FALSE(b->icon().isNull());
    EXPECT_TRUE(t.d->ui->btnRemoverTextura->isEnabled());

    // A rebuild makes a new surface: it gets coordinates and the texture.
    const int n = t.d->reconstrucoes();
    // Kept to compare addresses. The rebuild may release this surface, so it must not be
    // dereferenced after the wait.
    vtkPolyData* antes = malhaDe(t.preview());
    t.d->ui->sldThresholdInicial->setValue(700);
    // The rebuild is awaited through its counter, because the slider change need not have rebuilt
    // anything by the time setValue returns.
    ASSERT_TRUE(esperarAte([&] { return t.d->reconstrucoes() > n; }));
    ASSERT_NE(malhaDe(t.preview()), antes);
    vtkDataArray* coordenadas = malhaDe(t.preview())->GetPointData()->GetTCoords();
    ASSERT_TRUE(coordenadas);
    // There must be one coordinate per point. An array carried over from the previous surface
    // would fail here as soon as the point counts differ.
    EXPECT_EQ(coordenadas->GetNumberOfTuples(), malhaDe(t.preview())->GetNumberOfPoints());
    EXPECT_EQ(tamanhoTextura(t.preview()), QSize(64, 32));
}

TEST(TexturasGeometria, ANameAlreadyInTheFolderAppliesThatFileWhateverItsCase) {
    prepararGeometria();
    QByteArray existente;
    Texturas t([&] {
        // The bytes are read back before the dialog exists, as the reference for proving that the
        // import did not overwrite the file.
        existente = lerArquivo(gravarFigura(pastaTexturas() + QStringLiteral("/Azul.PNG"), 16, 16, Qt::red, "png"));
    });
    ASSERT_EQ(t.d->galeria()->buttons().size(), 1) << "an upper-case extension is listed";
    // The two pictures differ in size, 16 x 16 in the folder and 64 x 32 outside, so the size of
    // the preview's texture tells which file was used.
    t.importar(gravarFigura(pastaPessoal() + QStringLiteral("/fora/azul.png"), 64, 32, Qt::blue, "png"));
    // Comparing the whole listing catches both a second copy beside the file and a renaming of it
    // to the imported spelling.
    EXPECT_EQ(QDir(pastaTexturas()).entryList(QDir::Files), QStringList{QStringLiteral("Azul.PNG")})
        << "nothing copied";
    EXPECT_EQ(lerArquivo(pastaTexturas() + QStringLiteral("/Azul.PNG")), existente);
    EXPECT_EQ(t.d->texturaAtual(), pastaTexturas() + QStringLiteral("/Azul.PNG"));
    EXPECT_EQ(tamanhoTextura(t.preview()), QSize(16, 16)) << "the file already there";
    EXPECT_TRUE(t.botao(QStringLiteral("Azul.PNG"))->isChecked());
}

TEST(TexturasGeometria, TheGallerySwitchesTexturesAndRemovingUnchecksIt) {
    prepararGeometria();
    Texturas t([] {
        gravarFigura(pastaTexturas() + QStringLiteral("/verde.png"), 20, 10, Qt::green, "png");
        gravarFigura(pastaTexturas() + QStringLiteral("/cinza.bmp"), 12, 6, Qt::gray, "bmp");
        gravarFigura(pastaTexturas() + QStringLiteral("/pele.tif"), 8, 4, QColor(230, 180, 160), "tiff");
        gravarFigura(pastaTexturas() + QStringLiteral("/osso.jpeg"), 30, 30, Qt::white, "jpeg");
        // A file with a foreign extension in the same folder, which must not get a button.
        gravarArquivo(pastaTexturas() + QStringLiteral("/leia-me.txt"), "not a picture");
    });
    QStringList nomes;
    for (QAbstractButton* b : t.d->galeria()->buttons()) nomes << b->toolTip();
    // The files were written in another order, so this also fixes the sorting by name.
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("cinza.bmp"), QStringLiteral("osso.jpeg"), QStringLiteral("pele.tif"),
                                  QStringLiteral("verde.png")}))
        << "pictures only, by name";
    EXPECT_TRUE(marcados(*t.d).isEmpty());
    EXPECT_FALSE(t.d->ui->btnRemoverTextura->isEnabled());
    // Without a preview a click applies nothing and says nothing.
    QTest::mouseClick(t.botao(QStringLiteral("verde.png")), Qt::LeftButton);
    EXPECT_TRUE(t.d->texturaAtual().isEmpty());
    EXPECT_TRUE(t.u.roteiro.mostradas.isEmpty());

    // Moving the threshold is what builds the first preview; the clicks below need it.
    t.d->ui->sldThresholdInicial->setValue(500);
    ASSERT_TRUE(esperarAte([&] { return t.preview() != nullptr; }));
    const struct {
        const char* nome;
        // All four sizes differ, so a texture left over from the previous click cannot pass for
        // the new one.
        QSize tamanho;
    } galeria[] = {{"cinza.bmp", {12, 6}}, {"pele.tif", {8, 4}}, {"osso.jpeg", {30, 30}}, {"verde.png", {20, 10}}};
    for (const auto& g : galeria) {
        QTest::mouseClick(t.botao(QLatin1String(g.nome)), Qt::LeftButton);
        EXPECT_EQ(tamanhoTextura(t.preview()), g.tamanho) << g.nome;
        EXPECT_EQ(t.d->texturaAtual(), pastaTexturas() + QLatin1Char('/') + QLatin1String(g.nome));
        // Exactly one checked button proves that the previous one was released. It is fatal
        // because the next line indexes the list.
        ASSERT_EQ(marcados(*t.d).size(), 1) << g.nome;
        EXPECT_EQ(marcados(*t.d)[0]->toolTip(), QLatin1String(g.nome));
    }
    EXPECT_TRUE(t.u.roteiro.mostradas.isEmpty());
    QTest::mouseClick(t.d->ui->btnRemoverTextura, Qt::LeftButton);
    EXPECT_TRUE(marcados(*t.d).isEmpty());
    EXPECT_FALSE(t.d->ui->btnRemoverTextura->isEnabled());
    EXPECT_TRUE(t.d->texturaAtual().isEmpty());
    EXPECT_EQ(t.preview()->ator->GetTexture(), nullptr);
    // And the next rebuild lays none.
    const int n = t.d->reconstrucoes();
    // The value has to differ from the 500 set earlier: a slider given the value it already has
    // emits no valueChanged, and the wait would time out.
    t.d->ui->sldThresholdInicial->setValue(520);
    ASSERT_TRUE(esperarAte([&] { return t.d->reconstrucoes() > n; }));
    EXPECT_EQ(t.preview()->ator->GetTexture(), nullptr);
}

TEST(TexturasGeometria, APresetsTexturePathInAnotherCaseOrTheOldLayoutFindsTheFileAndChecksItsButton) {
    prepararGeometria();
    Texturas t([] { gravarFigura(pastaTexturas() + QStringLiteral("/gengiva2.jpg"), 24, 24, Qt::red, "jpeg"); });
    t.d->ui->sldThresholdInicial->setValue(500);
    ASSERT_TRUE(esperarAte([&] { return t.preview() != nullptr; }));
    // A row as the earlier program on a case-blind disk wrote it.
    {
        // A named connection of its own leaves the default one alone. The block around it matters:
        // the database handle and the query must be gone before removeDatabase, or Qt warns that
        // the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("teste-texturas"));
        // Joined without a slash, so pastaDados is taken to end in one, unlike pastaBase in
        // pastaTexturas().
        db.setDatabaseName(configuracaoGlobal()->pastaDados + QStringLiteral("Ozra.dat"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // exec() also succeeds when no row matches, so this does not prove that the preset exists;
        // the texture checks further down do.
        ASSERT_TRUE(
            q.exec(QStringLiteral("UPDATE geometry SET texture_path = 'C:/quz/3d/TEXTURAS/Gengiva2.JPG', filter_name = "
                                  "'' WHERE name = 'Lesao 3'")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("teste-texturas"));
    // The row changed after the dialog was made, so the new path is found only if the preset is
    // read later than the dialog's construction.
    t.d->ui->cmbPresets->setCurrentIndex(t.d->ui->cmbPresets->findText(QStringLiteral("Lesao 3")));
    EXPECT_TRUE(t.u.roteiro.mostradas.isEmpty()) << t.u.textos().join('|').toStdString();
    // The stored folder is dropped and the file's own spelling wins: Gengiva2.JPG under TEXTURAS
    // resolves to gengiva2.jpg in the current texture folder.
    EXPECT_EQ(t.d->texturaAtual(), pastaTexturas() + QStringLiteral("/gengiva2.jpg"));
    EXPECT_EQ(tamanhoTextura(t.preview()), QSize(24, 24));
    ASSERT_EQ(marcados(*t.d).size(), 1);
    EXPECT_EQ(marcados(*t.d)[0]->toolTip(), QStringLiteral("gengiva2.jpg"));
    EXPECT_TRUE(t.d->ui->textureContainer->isVisible());
    // The none entry takes it off.
    t.d->ui->cmbPresets->setCurrentIndex(0);
    EXPECT_TRUE(t.d->texturaAtual().isEmpty());
    EXPECT_EQ(t.preview()->ator->GetTexture(), nullptr);
    EXPECT_TRUE(marcados(*t.d).isEmpty());
}

TEST(TexturasGeometria, DamagedOrForeignPicturesWarnAndChangeNothing) {
    prepararGeometria();
    const QByteArray png = figura(64, 64, Qt::yellow, "png");
    // Half of a valid PNG: the start is genuine and the rest is missing, so a reader has to get
    // past the header to notice.
    Texturas t([&] { gravarArquivo(pastaTexturas() + QStringLiteral("/quebrada.png"), png.left(png.size() / 2)); });
    QAbstractButton* quebrada = t.botao(QStringLiteral("quebrada.png"));
    // The gallery lists by file name, so a damaged picture still gets a button; it merely lacks an
    // icon.
    ASSERT_TRUE(quebrada);
    EXPECT_TRUE(quebrada->icon().isNull()) << "the checked reader refused it for the icon too";
    t.d->ui->sldThresholdInicial->setValue(500);
    ASSERT_TRUE(esperarAte([&] { return t.preview() != nullptr; }));
    // A good texture first: the bad ones must leave it.
    t.importar(gravarFigura(pastaPessoal() + QStringLiteral("/fora/boa.png"), 10, 10, Qt::cyan, "png"));
    ASSERT_EQ(tamanhoTextura(t.preview()), QSize(10, 10));
    // The path that must still be current after each refusal below.
    const QString boa = t.d->texturaAtual();

    // The import rebuilt the gallery: its buttons are new ones.
    quebrada = t.botao(QStringLiteral("quebrada.png"));
    ASSERT_TRUE(quebrada);
    QTest::mouseClick(quebrada, Qt::LeftButton);
    const QStringList aviso = {QStringLiteral("The selected image format is not supported.")};
    // Comparing the complete list also proves that the good import before it showed no message.
    EXPECT_EQ(t.u.textos(), aviso);
    EXPECT_EQ(t.u.roteiro.mostradas.last().titulo, QStringLiteral("Texture"));
    EXPECT_EQ(t.d->texturaAtual(), boa);
    EXPECT_EQ(tamanhoTextura(t.preview()), QSize(10, 10));

    // Imported: a cut PNG, a text file named ".png", a GIF through "All".
    const QString fora = pastaPessoal() + QStringLiteral("/fora/");
    gravarArquivo(fora + QStringLiteral("cortada.png"), png.left(png.size() / 3));
    // Plain text under an accepted extension: the name passes the file filter and the content has
    // to be what fails.
    gravarArquivo(fora + QStringLiteral("texto.png"), "hello, I am not a picture");
    gravarArquivo(fora + QStringLiteral("animada.gif"), figura(8, 8, Qt::red, "png"));
    for (const char* n : {"cortada.png", "texto.png", "animada.gif"}) {
        t.importar(fora + QLatin1String(n));
        // Looking at the last message alone would miss a refusal that stayed silent; the total
        // after the loop covers that.
        EXPECT_EQ(t.u.roteiro.mostradas.last().texto, aviso[0]) << n;
        EXPECT_EQ(t.d->texturaAtual(), boa) << n;
        EXPECT_EQ(tamanhoTextura(t.preview()), QSize(10, 10)) << n;
    }
    // One warning from the gallery click and three from the imports.
    EXPECT_EQ(t.u.roteiro.mostradas.size(), 4);
    // The dialog still works.
    const int n = t.d->reconstrucoes();
    t.d->ui->sldThresholdInicial->setValue(600);
    ASSERT_TRUE(esperarAte([&] { return t.d->reconstrucoes() > n; }));
    // The rebuilt surface carries the good texture, so none of the refused files was remembered
    // for the next rebuild.
    EXPECT_EQ(tamanhoTextura(t.preview()), QSize(10, 10));
}

TEST(TexturasGeometria, ImportWithoutAStudyDoesNothingAndACancelledPickNeither) {
    prepararGeometria();
    // The scripted user without EstudoEsfera, in contrast to the Texturas fixture: that is how
    // this test has no study.
    UsuarioRoteiro u;
    CfrmGeometriaEspecial d;
    // An empty path stands for a cancelled file dialog.
    u.roteiro.responderArquivo(QString());
    QTest::mouseClick(d.botaoImportarTextura(), Qt::LeftButton);
    u.roteiro.responderArquivo(gravarFigura(pastaPessoal() + QStringLiteral("/fora/a.png"), 4, 4, Qt::red, "png"));
    QTest::mouseClick(d.botaoImportarTextura(), Qt::LeftButton);
    // Both clicks reached the file question, so the second one, which had a real picture, stopped
    // after the pick for want of a study.
    EXPECT_EQ(u.roteiro.arquivosPedidos.size(), 2);
    EXPECT_TRUE(u.roteiro.mostradas.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pastaTexturas())) << "nothing copied, no folder made";
    EXPECT_TRUE(d.texturaAtual().isEmpty());
    EXPECT_EQ(d.reconstrucoes(), 0);
}

TEST(TexturasGeometria, TextureCoordinatesNeedAnActorAMapperAndASurface) {
    prepararGeometria();
    EXPECT_FALSE(CfrmGeometriaEspecial::gerarCoordenadasTextura(nullptr));
    vtkNew<vtkActor> semMapper;
    EXPECT_FALSE(CfrmGeometriaEspecial::gerarCoordenadasTextura(semMapper));
    vtkNew<vtkActor> vazio;
    vtkNew<vtkPolyDataMapper> m;
    // A surface with no points: the actor and mapper checks pass and the refusal has to come from
    // the data. The mapper keeps its own reference, so the temporary smart pointer may go.
    m->SetInputData(vtkSmartPointer<vtkPolyData>::New());
    vazio->SetMapper(m);
    EXPECT_FALSE(CfrmGeometriaEspecial::gerarCoordenadasTextura(vazio)) << "an empty preview: no VTK error either";
}
