// The copy of the element list that the project save writes, and the
// property files beside the imported models.
#include "app/CConfiguracaoGlobal.h"
#include "stores/CCrop.h"
#include "stores/Template.h"
#include "support/AmbienteTeste.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/PropriedadesCaso.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vtkActor.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>

#include <memory>

// Checks that copying an element list gives elements with their own curve and crop box, and that
// placement, crop and type survive the trip through the .prop text file beside a model or in the
// case folder. Saving tests run the real writer and compare its text; reading tests mostly feed
// hand-written text to lerProp, then look at its return value, the list's propLida flag and the
// element itself. Files go to subfolders emptied at the start of each test that uses them, so
// leftovers cannot sway an existence check. The lists hold plain pointers to elements the tests
// own, so several tests empty the list before those elements go.
TEST(CopiaElementos, TheCopyOwnsItsCurveAndCropAndLeavesTheListAsItIs) {
    CListaElementos lista;
    CAtor original;
    original.nome = QStringLiteral("Caminho 1");
    original.curva = std::make_shared<Template>();
    original.curva->adicionarPonto(1, 2, 3, 4);
    original.caixaRecorte = new CCrop();
    original.caixaRecorte->xmax = 5;
    original.tipo = 11;
    lista.elementos.append(&original);
    // A null entry must stay in its place in the copy, so that an index means the same element in
    // both lists.
    lista.elementos.append(nullptr);
    lista.anguloSuperior = 12;

    CListaElementos* copia = lista.copiar();
    ASSERT_EQ(copia->elementos.size(), 2);
    CAtor* c = copia->elementos[0];
    ASSERT_TRUE(c && c != &original);
    EXPECT_EQ(copia->elementos[1], nullptr);
    EXPECT_EQ(c->nome, original.nome);
    EXPECT_EQ(c->tipo, 11);
    EXPECT_DOUBLE_EQ(copia->anguloSuperior, 12);
    ASSERT_TRUE(c->curva && c->curva != original.curva);
    ASSERT_TRUE(c->caixaRecorte && c->caixaRecorte != original.caixaRecorte);
    // Different pointers alone do not show that the original is unaffected, so the copy is written
    // to and the original read again. The curve point was added with 1, 2, 3, 4 and its x is 2:
    // the first argument is not the x.
    c->curva->itens[0].x = 99;
    c->caixaRecorte->xmax = 99;
    EXPECT_DOUBLE_EQ(original.curva->itens[0].x, 2);
    EXPECT_DOUBLE_EQ(original.caixaRecorte->xmax, 5);
    CListaElementos::liberarCopia(copia);
    // original is declared after lista and so is destroyed first; without this the list would end
    // its life holding a dangling pointer.
    lista.elementos.clear();
}

TEST(CopiaElementos, OnlyImportedModelsGetAPropertyFile) {
    ozra::teste::aplicacao();
    const QString pasta = ozra::teste::pastaPessoal() + QStringLiteral("/props");
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    // The first row is the plain imported model, the only one to get a file. The others each
    // depart from it in one respect: a side number, type 10, a curve element of type 11, or no
    // model file on disk.
    const struct {
        const char* nome;
        bool arquivo;  // the model file exists
        int lado, tipo;
        bool curva, prop;
    } casos[] = {
        {"modelo.stl", true, 0, 0, false, true},     {"panoramico.stl", true, 4, 0, false, false},
        {"implante.stl", true, 0, 10, false, false}, {"curva.stl", true, 0, 11, true, false},
        {"ausente.stl", false, 0, 0, false, false},
    };
    CListaElementos lista;
    std::vector<std::unique_ptr<CAtor>> donos;
    std::vector<vtkSmartPointer<vtkActor>> atores;
    for (const auto& c : casos) {
        auto a = std::make_unique<CAtor>();
        a->nome = pasta + "/" + c.nome;
        if (c.arquivo) ozra::teste::gravarArquivo(a->nome, "solid x\nendsolid x\n");
        a->lado = c.lado;
        a->tipo = c.tipo;
        if (c.curva) a->curva = std::make_shared<Template>();
        atores.push_back(vtkSmartPointer<vtkActor>::New());
        atores.back()->SetPosition(1.5, -2, 3);
        a->ator = atores.back();
        // The raw pointer is taken before the move below, which leaves a empty; the element itself
        // does not move, so the pointer stays good as long as donos lives.
        lista.elementos.append(a.get());
        donos.push_back(std::move(a));
    }
    // An element named by no path at all gets none either.
    CAtor semCaminho;
    semCaminho.nome = QStringLiteral("modelo");
    semCaminho.ator = atores.front();
    lista.elementos.append(&semCaminho);

    // The models lie in the case folder itself: each file sits beside its model.
    EXPECT_TRUE(salvarPropriedadesElementos(lista, pasta).isEmpty());
    // The suffix goes after the whole name, extension included: modelo.stl gives modelo.stl.prop.
    for (const auto& c : casos) EXPECT_EQ(QFile::exists(pasta + "/" + c.nome + ".prop"), c.prop) << c.nome;
    EXPECT_FALSE(QFile::exists(QStringLiteral("modelo.prop")));
    const QByteArray prop = ozra::teste::lerArquivo(pasta + "/modelo.stl.prop");
    // Position is the first line, three decimals each: 1.5, -2, 3 becomes 1.500 -2.000 3.000.
    EXPECT_TRUE(prop.startsWith("1.500 -2.000 3.000\n")) << prop.constData();
    lista.elementos.clear();
}

namespace {

// Returns an empty folder for one test. A second call with the same name wipes what the first
// one's caller wrote there, so names must differ between tests.
QString pastaProps(const char* nome) {
    ozra::teste::aplicacao();
    const QString pasta = ozra::teste::pastaPessoal() + QStringLiteral("/props-leitura/") + QLatin1String(nome);
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    return pasta;
}

// Replaces the whole file. The text is on disk once this returns, because the QFile closes as it
// goes out of scope. A failed ASSERT leaves only this helper, not the calling test.
void escrever(const QString& caminho, const QByteArray& texto) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

}  // namespace

TEST(CopiaElementos, AModelFromOutsideTheCaseKeepsItsPropertyFileInTheCaseFolder) {
    const QString fonte = pastaProps("fonte");
    const QString caso = pastaProps("fonte_imagens");
    const QString modelo = fonte + QStringLiteral("/guia.stl");
    ozra::teste::gravarArquivo(modelo, "solid x\nendsolid x\n");
    // Three cases: a model outside the case folder keeps just its file name under that folder; a
    // model already inside it has the file beside it; with no case folder, the file goes beside
    // the model wherever that is.
    EXPECT_EQ(caminhoPropCaso(modelo, caso), caso + QStringLiteral("/guia.stl.prop"));
    EXPECT_EQ(caminhoPropCaso(caso + QStringLiteral("/m.ply"), caso), caso + QStringLiteral("/m.ply.prop"));
    EXPECT_EQ(caminhoPropCaso(modelo, QString()), modelo + QStringLiteral(".prop"));

    vtkNew<vtkActor> ator;
    ator->SetPosition(7, 8, 9);
    CAtor a;
    a.nome = modelo;
    a.ator = ator;
    CListaElementos lista;
    lista.elementos.append(&a);
    // The folder the user picked the guide from is not written to (it may
    // be read-only, or the study's DICOM source).
    const QStringList antes = QDir(fonte).entryList(QDir::Files);
    EXPECT_TRUE(salvarPropriedadesElementos(lista, caso).isEmpty());
    EXPECT_EQ(QDir(fonte).entryList(QDir::Files), antes);
    EXPECT_TRUE(QFile::exists(caso + QStringLiteral("/guia.stl.prop")));
    lista.elementos.clear();

    // Read back from the case folder into a fresh actor.
    vtkNew<vtkActor> novo;
    // This element has no name: the path to read comes from the modelo argument, and the list, now
    // empty, need not contain the element.
    CAtor lido;
    lido.ator = novo;
    EXPECT_TRUE(lerPropCaso(lista, modelo, &lido, caso));
    EXPECT_DOUBLE_EQ(novo->GetPosition()[0], 7);
    EXPECT_DOUBLE_EQ(novo->GetPosition()[2], 9);

    // A case saved before keeps its file beside the model: still read when
    // the case folder has none.
    QFile::remove(caso + QStringLiteral("/guia.stl.prop"));
    // A position unlike the 7, 8, 9 saved earlier, so that the -3 read back can only come from the
    // file beside the model.
    ator->SetPosition(-3, 2, 1);
    ASSERT_TRUE(CListaElementos::salvarProp(modelo, a));
    vtkNew<vtkActor> antigo;
    CAtor lidoAntigo;
    lidoAntigo.ator = antigo;
    EXPECT_TRUE(lerPropCaso(lista, modelo, &lidoAntigo, caso));
    EXPECT_DOUBLE_EQ(antigo->GetPosition()[0], -3);
    // Neither file: nothing read.
    QFile::remove(modelo + QStringLiteral(".prop"));
    CAtor nenhum;
    vtkNew<vtkActor> vazio;
    nenhum.ator = vazio;
    EXPECT_FALSE(lerPropCaso(lista, modelo, &nenhum, caso));
    // The flag tells of the latest read, so it must be false here although the same list has just
    // served two successful ones.
    EXPECT_FALSE(lista.propLida);
}

TEST(CopiaElementos, APlacedModelSavedAndReadIntoAFreshActorTakesItsPlaceAgain) {
    const QString pasta = pastaProps("ida-e-volta");
    const QString nome = pasta + QStringLiteral("/guia.stl");
    vtkNew<vtkActor> ator;
    ator->SetPosition(10, -20, 5);
    // Rotation, scale and a user transform together, so the saved matrix has to hold all of them
    // combined and not just the translation.
    ator->SetOrientation(0, 0, 45);
    ator->SetScale(2, 2, 2);
    vtkNew<vtkTransform> usuario;
    usuario->Translate(1, 2, 3);
    ator->SetUserTransform(usuario);
    CAtor a;
    a.ator = ator;
    a.tipo = 17;
    a.recortado = true;
    // x min, y min, x max, y max, z min, z max
    a.caixaRecorte = new CCrop{-1, -2, 4, 5, -3, 6};
    ASSERT_TRUE(CListaElementos::salvarProp(nome, a));
    const QByteArray texto = ozra::teste::lerArquivo(nome + ".prop");
    // Three decimals: the 45-degree matrix entry 0.70710678 is kept as 0.707.
    EXPECT_TRUE(texto.contains("\n4\n16\n")) << texto.constData();
    // The entry is scale times cosine, 2 × 0.70710678 = 1.41421, written as 1.414 on a line of its
    // own.
    EXPECT_TRUE(texto.contains("\n1.414\n")) << texto.constData();
    // The file lists the three minima and then the three maxima, unlike the member order of CCrop:
    // {-1, -2, 4, 5, -3, 6} is written as -1 -2 -3 4 5 6. The crop switch stands before the box
    // and the type after it.
    EXPECT_TRUE(texto.endsWith("1\n-1.000 -2.000 -3.000 4.000 5.000 6.000\n17\n")) << texto.constData();

    CListaElementos lista;
    vtkNew<vtkActor> novo;
    CAtor lido;
    lido.ator = novo;
    EXPECT_TRUE(lista.lerProp(nome, &lido));
    EXPECT_TRUE(lista.propLida);
    // Whole matrices are compared, since a saved matrix comes back as the user transform and not
    // as the separate position, angles and scale. Rounding to three decimals loses up to 0.0005 an
    // entry, well within the 2e-3 allowed.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(novo->GetMatrix()->GetElement(i, j), ator->GetMatrix()->GetElement(i, j), 2e-3) << i << j;
    EXPECT_EQ(lido.tipo, 17);
    ASSERT_TRUE(lido.recortado && lido.caixaRecorte);
    EXPECT_DOUBLE_EQ(lido.caixaRecorte->ymin, -2);
    EXPECT_DOUBLE_EQ(lido.caixaRecorte->zmax, 6);

    // A crop box with the switch off is not written.
    a.recortado = false;
    ASSERT_TRUE(CListaElementos::salvarProp(nome, a));
    // The box pointer is still set; the switch alone decides. Six zeros hold the box's place so
    // that the type stays on the line after it.
    EXPECT_TRUE(ozra::teste::lerArquivo(nome + ".prop").endsWith("0\n0 0 0 0 0 0\n17\n"));
    // An actor without user transform writes no matrix.
    vtkNew<vtkActor> simples;
    simples->SetPosition(1, 2, 3);
    a.ator = simples;
    ASSERT_TRUE(CListaElementos::salvarProp(nome, a));
    // Position, orientation and scale lines, then the layout version 4 and a matrix count of 0,
    // where an actor with a user transform has 16.
    EXPECT_TRUE(ozra::teste::lerArquivo(nome + ".prop")
                    .startsWith("1.000 2.000 3.000\n0.000 0.000 0.000\n1.000 1.000 1.000\n4\n0\n"));
}

TEST(CopiaElementos, PropertyFilesOfEveryVersionAndDamagedOnes) {
    const QString pasta = pastaProps("versoes");
    // Translation sits in the last column. Its 7, 8, 9 differ from the 1, 2, 3 of the pose lines,
    // so the result shows which of the two was applied.
    const QByteArray matriz = "1 0 0 7\n0 1 0 8\n0 0 1 9\n0 0 0 1\n";
    // The layouts grow by version: three pose lines alone; version 2 adds a matrix with no count;
    // version 3 puts a count before it and adds the crop switch and box; version 4 ends with the
    // type.
    const struct {
        const char* nome;
        QByteArray texto;
        bool comAtor;     // an actor, else a picture's prop
        bool lida;        // the file is applied
        bool poseLinhas;  // position 1 2 3 from the pose lines
        bool matrizUsuario;
        bool recortado;
        int tipo;  // 5 = unchanged
    } casos[] = {
        {"three lines", "1 2 3\n0 0 90\n2 2 2\n", true, true, true, false, false, 5},
        {"version 2 with its matrix", "1 2 3\n0 0 0\n1 1 1\n2\n" + matriz, true, true, false, true, false, 5},
        {"version 3 with crop", "1 2 3\n0 0 0\n1 1 1\n3\n0\n1\n0 0 0 1 1 1\n", true, true, true, false, true, 5},
        {"version 4 matrix into an actor", "1 2 3\n0 0 0\n1 1 1\n4\n16\n" + matriz + "0\n0 0 0 0 0 0\n12\n", true, true,
         false, true, false, 12},
        {"version 4 matrix into a picture", "1 2 3\n0 0 0\n1 1 1\n4\n16\n" + matriz + "0\n0 0 0 0 0 0\n12\n", false,
         true, true, false, false, 12},
        {"a word that is no number", "1 2 3\n0 0 x\n1 1 1\n", true, false, false, false, true, 5},
        {"too few values", "1 2 3\n0 0\n", true, false, false, false, true, 5},
        {"a matrix count of 20", "1 2 3\n0 0 0\n1 1 1\n4\n20\n" + matriz, true, false, false, false, true, 5},
        {"a matrix cut short", "1 2 3\n0 0 0\n1 1 1\n4\n16\n1 0 0\n", true, false, false, false, true, 5},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = pasta + QStringLiteral("/modelo.stl");
        escrever(nome + ".prop", c.texto);
        vtkNew<vtkActor> ator;
        CAtor a;
        // The same actor is hung on either member. Through prop the matrix in the file is passed
        // over and the pose lines are used.
        if (c.comAtor)
            a.ator = ator;
        else
            a.prop = ator;
        // No file in the table holds type 5, so a 5 afterwards means the type was left alone.
        a.tipo = 5;
        a.recortado = true;  // cleared by every file applied without a crop switch set
        CListaElementos lista;
        EXPECT_EQ(lista.lerProp(nome, &a), c.lida);
        EXPECT_EQ(lista.propLida, c.lida);
        // A fresh actor stands at 0, which is expected both for a refused file and for one placed
        // by its matrix.
        EXPECT_EQ(ator->GetPosition()[0], c.poseLinhas ? 1.0 : 0.0);
        EXPECT_EQ(ator->GetUserTransform() != nullptr, c.matrizUsuario);
        if (c.matrizUsuario) {
            // 8 comes from the matrix alone; had the pose lines been applied as well, their y of 2
            // would make it 10.
            EXPECT_DOUBLE_EQ(ator->GetMatrix()->GetElement(1, 3), 8);
        }
        EXPECT_EQ(a.recortado, c.recortado);
        EXPECT_EQ(a.tipo, c.tipo);
        if (c.poseLinhas && c.texto.startsWith("1 2 3\n0 0 90")) {
            EXPECT_DOUBLE_EQ(ator->GetOrientation()[2], 90);
            EXPECT_DOUBLE_EQ(ator->GetScale()[1], 2);
        }
    }
    // No file: nothing changes.
    CListaElementos lista;
    CAtor a;
    a.tipo = 5;
    EXPECT_FALSE(lista.lerProp(pasta + QStringLiteral("/ausente.stl"), &a));
    EXPECT_EQ(a.tipo, 5);
}

// A property file may come from another computer: none of these may move,
// turn, crop or retype the element, and each refusal reaches the log.
TEST(CopiaElementos, HostilePropertyFilesChangeNothingAndAreLogged) {
    const QString pasta = pastaProps("hostis");
    const QByteArray matriz = "1 0 0 7\n0 1 0 8\n0 0 1 9\n0 0 0 1\n";
    // The tail is valid: crop off, empty box, type 12. Reading on past the bad value would
    // therefore clear the crop switch and change the type, which the checks below would catch.
    const QByteArray resto = "0\n0 0 0 0 0 0\n12\n";
    QByteArray milhao;
    milhao.reserve(2 * 1000 * 1000);
    // Two bytes a line make 2,000,000 bytes, far over the 64 KB named in the expected reason.
    for (int i = 0; i < 1000 * 1000; ++i) milhao += "1\n";
    QByteArray binario;
    // 131 is odd, so each run of 256 steps yields every byte value once, zero and newline
    // included, and the content is the same on every run.
    for (int i = 0; i < 4096; ++i) binario += static_cast<char>((i * 131 + 7) & 0xff);
    // Each text row has one flaw. 1e300 is finite, so it must fail on range; -11000 mm shows that
    // the limit holds for negative values too; the singular matrix has a column of zeros. Count 17
    // is followed by 17 values, so the count itself is what is refused.
    const struct {
        const char* nome;
        QByteArray texto;
        const char* motivo;  // part of the log line
    } casos[] = {
        {"NaN position", "nan 2 3\n0 0 0\n1 1 1\n4\n0\n" + resto, "finite"},
        {"infinite orientation", "1 2 3\n0 inf 0\n1 1 1\n4\n0\n" + resto, "finite"},
        {"1e300 position", "1e300 2 3\n0 0 0\n1 1 1\n4\n0\n" + resto, "10 m"},
        {"11 m position", "1 -11000 3\n0 0 0\n1 1 1\n4\n0\n" + resto, "10 m"},
        {"1e300 translation", "1 2 3\n0 0 0\n1 1 1\n4\n16\n1 0 0 1e300\n0 1 0 8\n0 0 1 9\n0 0 0 1\n" + resto, "10 m"},
        {"zero scale", "1 2 3\n0 0 0\n1 0 1\n4\n0\n" + resto, "zero scale"},
        {"singular matrix", "1 2 3\n0 0 0\n1 1 1\n4\n16\n1 0 0 7\n2 0 0 8\n0 0 1 9\n0 0 0 1\n" + resto, "singular"},
        {"count 17", "1 2 3\n0 0 0\n1 1 1\n4\n17\n" + matriz + "1\n" + resto, "count"},
        {"a million lines", milhao, "64 KB"},
        {"binary", binario, "finite"},
    };
    const QString log = configuracaoGlobal()->caminhoLog();
    QDir().mkpath(QFileInfo(log).absolutePath());  // the log never makes its folder
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = pasta + QStringLiteral("/modelo.stl");
        escrever(nome + ".prop", c.texto);
        // Starts the log afresh, so the lines read at the end of the pass belong to this row only.
        QFile::remove(log);
        vtkNew<vtkActor> ator;
        // Position, scale, type, crop switch and box all start away from what the files hold, so
        // even a partly applied file would show.
        ator->SetPosition(4, 5, 6);
        ator->SetScale(2, 2, 2);
        CAtor a;
        a.ator = ator;
        a.tipo = 5;
        a.recortado = true;
        a.caixaRecorte = new CCrop();
        a.caixaRecorte->xmax = 3;
        CListaElementos lista;
        // Set beforehand so that the false expected below must come from lerProp clearing it.
        lista.propLida = true;
        EXPECT_FALSE(lista.lerProp(nome, &a));
        EXPECT_FALSE(lista.propLida);
        EXPECT_DOUBLE_EQ(ator->GetPosition()[0], 4);
        EXPECT_DOUBLE_EQ(ator->GetScale()[2], 2);
        EXPECT_EQ(ator->GetUserTransform(), nullptr);
        EXPECT_TRUE(a.recortado);
        ASSERT_NE(a.caixaRecorte, nullptr);
        EXPECT_DOUBLE_EQ(a.caixaRecorte->xmax, 3);
        EXPECT_EQ(a.tipo, 5);
        const QByteArray linhas = ozra::teste::lerArquivo(log);
        EXPECT_TRUE(linhas.contains("Damaged property file ignored: " + nome.toUtf8() + ".prop")) << linhas.constData();
        EXPECT_TRUE(linhas.contains(c.motivo)) << linhas.constData();
    }
    // The same file with a sound matrix is applied: the refusals above are
    // the values', not the layout's.
    const QString nome = pasta + QStringLiteral("/modelo.stl");
    escrever(nome + ".prop", "1 2 3\n0 0 0\n1 1 1\n4\n16\n" + matriz + resto);
    vtkNew<vtkActor> ator;
    CAtor a;
    a.ator = ator;
    CListaElementos lista;
    EXPECT_TRUE(lista.lerProp(nome, &a));
    // 7 is the matrix's x, against 1 in the pose line.
    EXPECT_DOUBLE_EQ(ator->GetMatrix()->GetElement(0, 3), 7);
    EXPECT_EQ(a.tipo, 12);
}

// Names are UTF-8 paths: an accented folder reads and writes its file.
TEST(CopiaElementos, AccentedPathsRoundTrip) {
    const QString pasta = pastaProps("acentuação");
    const QString nome = pasta + QStringLiteral("/guia çã ü.stl");
    vtkNew<vtkActor> ator;
    ator->SetPosition(3, 4, 5);
    CAtor a;
    a.ator = ator;
    a.tipo = 7;
    ASSERT_TRUE(CListaElementos::salvarProp(nome, a));
    // Checks the name on disk itself: a writer and reader that garbled the accents in the same way
    // would still pass the round trip below.
    EXPECT_TRUE(QFile::exists(nome + ".prop"));
    vtkNew<vtkActor> outro;
    CAtor b;
    b.ator = outro;
    CListaElementos lista;
    EXPECT_TRUE(lista.lerProp(nome, &b));
    EXPECT_DOUBLE_EQ(outro->GetPosition()[1], 4);
    EXPECT_EQ(b.tipo, 7);
}
