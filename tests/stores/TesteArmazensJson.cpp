/*
 * Runs the two list models that keep one JSON file per record, video scripts under "GravaVideo/"
 * and measurement profiles under "MedidaProp/", against real files in the data folder. A test
 * usually saves through one model and then reads the file, or builds a second model, so that what
 * it checks has come from disk. The folder and the settings object are the state they share: row
 * counts and ids below hold only if the folder starts empty, and settings must be assigned before
 * a profile model is built, because building it writes the default profiles.
 */
#include "ApoioArmazens.h"

#include "stores/CBuildPST.h"
#include "stores/CGravaVideoPST.h"
#include "stores/CMedidaPropPST.h"

#include <QJsonDocument>

using namespace ozra::teste;

namespace {
// Sets just the id and the name; the other fields keep what the default constructor gives them.
CGravaVideo roteiro(int id, const QString& nome) {
    CGravaVideo g;
    g.id = id;
    g.nome = nome;
    return g;
}

// Keeps the order of the list, so a test that doesn't care about listing order has to sort the
// result first.
QList<int> ids(const QList<CGravaVideo*>& l) {
    QList<int> r;
    for (const auto* g : l) r << g->id;
    return r;
}
QList<int> ids(const QList<MedidaProp*>& l) {
    QList<int> r;
    for (const auto* g : l) r << g->id;
    return r;
}
}  // namespace

// The name and the complement carry quotes, markup, a newline, a tab and a backslash, characters
// that JSON must escape or that careless text handling would alter.
TEST(CGravaVideoPST, ScriptRoundTripsWithHostileTexts) {
    CGravaVideoPST m;
    CGravaVideo g;
    g.id = 7;
    g.nome = QString::fromUtf8("Rota\xc3\xa7\xc3\xa3o \"3D\" <a&b>");
    g.inicio = -45;
    g.fim = 315;
    g.eixo = 1;
    g.avaliacao = 12;
    g.tempo = 2.75;
    g.complemento = QStringLiteral("linha 1\nlinha 2\t\\");
    g.janela = 4;
    // With true as last argument the name is taken inside "GravaVideo/"; with false, as in the
    // last read of this test, the text is used as a path as it stands.
    ASSERT_TRUE(m.salvar(QStringLiteral("7.gvd"), g, true));
    EXPECT_TRUE(QFile::exists(emDados(QStringLiteral("GravaVideo/7.gvd"))));
    std::unique_ptr<CGravaVideo> lido(m.ler(QStringLiteral("7.gvd"), true));
    EXPECT_EQ(lido->paraJson(), g.paraJson());
    // Comparing two JSON forms can't reveal a field that paraJson leaves out of both. The nine
    // keys match the nine fields set above, so a new field needs a new value here and a higher
    // count.
    EXPECT_EQ(g.paraJson().keys().size(), 9);
    std::unique_ptr<CGravaVideo> porCaminho(m.ler(emDados(QStringLiteral("GravaVideo/7.gvd")), false));
    EXPECT_EQ(porCaminho->tempo, 2.75);
}

TEST(CGravaVideoPST, UnreadableFilesGiveDefaultRecordsThatAreStillListed) {
    gravarArquivo(emDados(QStringLiteral("GravaVideo/1.gvd")), "nao e json");
    // Valid JSON, but an array where a record must be an object.
    gravarArquivo(emDados(QStringLiteral("GravaVideo/2.gvd")), "[1, 2]");
    // Types are judged field by field: the text "3" is no number, so the id reads as 0, the number
    // 5 is no text, so the name stays empty, while the well-typed 1.5 is kept.
    gravarArquivo(emDados(QStringLiteral("GravaVideo/3.gvd")), R"({"id": "3", "nome": 5, "tempo": 1.5})");
    CGravaVideoPST m;
    ASSERT_EQ(m.rowCount(), 3);
    // Three records with the same id 0 stay in the list; duplicates are not merged, so an
    // unreadable file remains visible to the user.
    EXPECT_EQ(ids(m.lista), QList<int>({0, 0, 0}));
    EXPECT_EQ(m.lista.at(2)->tempo, 1.5);
    EXPECT_TRUE(m.lista.at(2)->nome.isEmpty());
}

TEST(CGravaVideoPST, NextIdFollowsTheLargestStoredAndIsNeverHandedOutTwice) {
    CGravaVideoPST m;
    EXPECT_EQ(m.proximoId(), 1);
    // Built while the folder is still empty. Its later answer of 11 shows that the number 10 given
    // out by the other model is remembered outside that model's own list.
    CGravaVideoPST vazio;
    // The file names hold no number, so the 10 expected below has to come from the stored ids: the
    // larger of 3 and 9, plus one.
    ASSERT_TRUE(m.salvar(QStringLiteral("a.gvd"), roteiro(3, "a"), true));
    ASSERT_TRUE(m.salvar(QStringLiteral("b.gvd"), roteiro(9, "b"), true));
    EXPECT_EQ(m.proximoId(), 10);
    // A second editor asking before the first saved gets the next one.
    EXPECT_EQ(vazio.proximoId(), 11);
    ASSERT_TRUE(m.salvar(QStringLiteral("11.gvd"), roteiro(11, "c"), true));
    EXPECT_EQ(m.proximoId(), 12);
}

TEST(CGravaVideoPST, SearchSelectsByIdOrByNameIgnoringCase) {
    {
        CGravaVideoPST m;
        // "axial 12" has id 3 but contains the digits 12. Searching for "12" must give only the
        // record whose id is 12, which shows that a numeric text is matched against ids and not
        // names.
        const QList<CGravaVideo> rs = {roteiro(12, "Giro Axial"), roteiro(3, "axial 12"), roteiro(5, "Coronal"),
                                       roteiro(0, "zero")};
        for (const CGravaVideo& r : rs)
            ASSERT_TRUE(m.salvar(QStringLiteral("%1-%2.gvd").arg(r.id).arg(r.nome.size()), r, true));
    }
    // A fresh model, so the records searched are those read back from the files.
    CGravaVideoPST m;
    const struct {
        const char* texto;
        QList<int> esperado;
    } casos[] = {
        {"12", {12}}, {"0", {0}}, {"AXIAL", {3, 12}}, {"xia", {3, 12}}, {"", {0, 3, 5, 12}}, {"nada", {}},
    };
    for (const auto& c : casos) {
        // The same model is searched again and again. "0" finds its record right after "12" has
        // left a single other row, so a search starts from the whole set and not from the previous
        // result.
        m.pesquisar(QString::fromUtf8(c.texto));
        QList<int> r = ids(m.lista);
        std::sort(r.begin(), r.end());
        EXPECT_EQ(r, c.esperado) << c.texto;
        EXPECT_EQ(m.rowCount(), c.esperado.size());
    }
}

// What the assessments panel and the video player use: a script saved by
// its id's name under "GravaVideo/" (or at a path of its own), found by id,
// and the list narrowed to one script and brought back whole.
TEST(CGravaVideoPST, SavedScriptsAreFoundByIdAndTheListNarrowsAndReloads) {
    CGravaVideoPST m;
    CGravaVideo a = roteiro(4, "Vista frontal");
    a.fim = 360;
    a.tempo = 12;
    ASSERT_TRUE(m.salvarVideo(QStringLiteral("4.gvd"), a));
    ASSERT_TRUE(m.salvarVideo(QStringLiteral("9.gvd"), roteiro(9, "Lateral")));
    const QString fora = pastaPessoal() + QStringLiteral("/fora.gvd");
    // Saved outside "GravaVideo/", which is why the store below lists two scripts and finds none
    // with id 5.
    ASSERT_TRUE(m.salvarVideo(fora, roteiro(5, "fora"), false));
    EXPECT_TRUE(QFile::exists(fora));
    EXPECT_FALSE(QFile::exists(emDados(QStringLiteral("GravaVideo/fora.gvd"))));
    CBuildPST dados;
    CGravaVideoPST* lista = dados.gravaVideo();
    ASSERT_EQ(lista->rowCount(), 2);
    const CGravaVideo* achado = lista->buscarPorId(4);
    ASSERT_TRUE(achado);
    EXPECT_EQ(achado->nome, QStringLiteral("Vista frontal"));
    EXPECT_EQ(achado->fim, 360);
    EXPECT_DOUBLE_EQ(achado->tempo, 12);
    EXPECT_EQ(lista->buscarPorId(5), nullptr);
    // From here buscarPorId sees only the rows left in the list: script 4 still exists on disk but
    // is no longer found.
    lista->filtrar(QStringLiteral("9"));
    EXPECT_EQ(ids(lista->lista), QList<int>{9});
    EXPECT_EQ(lista->buscarPorId(4), nullptr);
    // The same model stays narrowed until the store reloads the scripts.
    EXPECT_EQ(dados.gravaVideo()->rowCount(), 1);
    dados.recarregarVideos();
    QList<int> todos = ids(dados.gravaVideo()->lista);
    std::sort(todos.begin(), todos.end());
    EXPECT_EQ(todos, (QList<int>{4, 9}));
}

TEST(CGravaVideoPST, CellsAndHeaders) {
    CGravaVideoPST m;
    // Put straight into the public list, so this test needs no file.
    m.lista << new CGravaVideo(roteiro(4, "Video"));
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), QStringLiteral("4"));
    EXPECT_EQ(m.data(m.index(0, 1)).toString(), QStringLiteral("Video"));
    // Cells answer the display role only, so a view gets no value to edit.
    EXPECT_FALSE(m.data(m.index(0, 1), Qt::EditRole).isValid());
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_FALSE(m.headerData(2, Qt::Horizontal).isValid());
    EXPECT_FALSE(m.headerData(0, Qt::Vertical).isValid());
    EXPECT_FALSE(m.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

TEST(CGravaVideoPST, FailedSaveWarnsKeepsTheOldFileAndIsReported) {
    CGravaVideoPST m;
    ASSERT_TRUE(m.salvar(QStringLiteral("1.gvd"), roteiro(1, "original"), true));
    const QByteArray antes = lerArquivo(emDados(QStringLiteral("GravaVideo/1.gvd")));
    // A name of 5000 characters makes the JSON exceed the limit of 1000 set below, while the first
    // record was saved without a limit.
    CGravaVideo grande = roteiro(1, QString(5000, QLatin1Char('x')));
    {
        // Declared before the limit, so it is destroyed after it: the write limit is already
        // lifted when the expected warning goes out of scope.
        AvisoEsperado aviso(QStringLiteral("Couldn't open save file."));
        LimiteGravacao limite(1000);
        EXPECT_FALSE(m.salvar(QStringLiteral("1.gvd"), grande, true));
        EXPECT_EQ(aviso.vezes(), 1);
    }
    EXPECT_EQ(lerArquivo(emDados(QStringLiteral("GravaVideo/1.gvd"))), antes);
    AvisoEsperado aviso(QStringLiteral("Couldn't open save file."));
    // Joined to "GravaVideo/", this name would land one level up in the data folder, the very
    // place the next line checks.
    EXPECT_FALSE(m.salvar(QStringLiteral("../fora.gvd"), grande, true)) << "a name with a separator is refused";
    EXPECT_FALSE(QFile::exists(emDados(QStringLiteral("fora.gvd"))));
}

TEST(CMedidaPropPST, EmptyStoreGetsTheThreeDefaultsInOrder) {
    // These values differ from the fixed ones of the first two profiles, so the checks tell which
    // profile follows the settings: the millimetre profile keeps 2 decimals although the setting
    // is 3, and the curve takes the 3.
    configuracaoGlobal()->casasMedida = 3;
    configuracaoGlobal()->fontMedida = 9.5;
    configuracaoGlobal()->espLinha = 4;
    configuracaoGlobal()->corCurva = QColor(0x12, 0x34, 0x56);
    CMedidaPropPST m;
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(ids(m.lista), QList<int>({1, 2, 3}));
    for (int id = 1; id <= 3; ++id) EXPECT_TRUE(QFile::exists(emDados(QStringLiteral("MedidaProp/%1.mdp").arg(id))));
    const MedidaProp* mm = m.lista.at(0);
    EXPECT_EQ(mm->nome, QStringLiteral("0,00mm"));
    EXPECT_EQ(mm->casas, 2);
    EXPECT_EQ(mm->tamFonte, 6);
    EXPECT_EQ(mm->espLinha, 2);
    EXPECT_EQ(mm->haste, 2);
    EXPECT_TRUE(mm->sufixo.isEmpty());
    EXPECT_TRUE(mm->lincar);
    const MedidaProp* grau = m.lista.at(1);
    EXPECT_EQ(grau->nome, QString::fromUtf8("0,0\xc2\xb0"));
    EXPECT_EQ(grau->sufixo, QString::fromUtf8("\xc2\xb0"));
    EXPECT_EQ(grau->haste, 0);
    const MedidaProp* curva = m.lista.at(2);
    EXPECT_EQ(curva->nome, QStringLiteral("Curva"));
    EXPECT_EQ(curva->casas, 3);
    EXPECT_EQ(curva->tamFonte, 9.5);
    EXPECT_EQ(curva->espLinha, 4);
    EXPECT_FALSE(curva->lincar);
    // The colour is stored as 0xRRGGBB without alpha: red 0x12, green 0x34 and blue 0x56 give
    // 0x123456.
    EXPECT_EQ(curva->cores, QList<int>({0x123456}));
}

TEST(CMedidaPropPST, CurveDefaultsWhenTheSettingsAreOutOfRange) {
    configuracaoGlobal()->casasMedida = -1;
    configuracaoGlobal()->fontMedida = 0;
    configuracaoGlobal()->espLinha = 1;
    CMedidaPropPST m;
    ASSERT_EQ(m.rowCount(), 3);
    // A negative number of decimals becomes 0 and a font size of 0 becomes 6, while a line width
    // of 1 is accepted unchanged.
    EXPECT_EQ(m.lista.at(2)->casas, 0);
    EXPECT_EQ(m.lista.at(2)->tamFonte, 6);
    EXPECT_EQ(m.lista.at(2)->espLinha, 1);
}

TEST(CMedidaPropPST, NameKeysBlockDefaultsAndUserChangesSurvive) {
    const struct {
        const char* nome;
        int perfis;
    } casos[] = {
        {"0,0\xc2\xba", 3},      // ordinal indicator
        {"0,0\xcb\x9a", 3},      // ring above
        {"0,0\xef\xbf\xbd", 3},  // replacement character
        {" 0, 0\xc2\xb0 ", 3},   // white space
        {"0,0", 4},              // no degree sign: not the default's key
    };
    for (const auto& c : casos) {
        // Removes what the previous case left, so each case starts with the defaults that the
        // writer below creates.
        QDir(emDados(QStringLiteral("MedidaProp"))).removeRecursively();
        MedidaProp p;
        p.id = 50;
        p.nome = QString::fromUtf8(c.nome);
        p.casas = 5;
        {
            CMedidaPropPST escritor;
            ASSERT_TRUE(escritor.salvar(QStringLiteral("50.mdp"), p, true));
        }
        // Leaves profiles 1, 3 and 50. If the name of 50 counts as the degree default, nothing is
        // added and 3 rows remain; otherwise the default is made again and there are 4.
        QDir(emDados(QStringLiteral("MedidaProp"))).remove(QStringLiteral("2.mdp"));
        CMedidaPropPST m;
        EXPECT_EQ(m.rowCount(), c.perfis) << c.nome;
    }
    // The key is lower case, has no white space and uses the degree sign for its look-alikes.
    EXPECT_EQ(CMedidaPropPST::normalizarNome(QString::fromUtf8(" A b\t\xc2\xba")), QString::fromUtf8("ab\xc2\xb0"));
}

TEST(CMedidaPropPST, DeletedCurveProfileComesBackAboveTheLargestRemainingId) {
    {
        CMedidaPropPST m;
        MedidaProp extra;
        // Leaves ids 1, 2, 3 and 8 in the folder. Once 3 is deleted, the curve must come back as 8
        // + 1 = 9 and not reuse the free 3.
        extra.id = 8;
        extra.nome = QStringLiteral("Minha");
        ASSERT_TRUE(m.salvar(QStringLiteral("8.mdp"), extra, true));
    }
    ASSERT_TRUE(QFile::remove(emDados(QStringLiteral("MedidaProp/3.mdp"))));
    configuracaoGlobal()->casasMedida = 4;
    CMedidaPropPST m;
    ASSERT_EQ(m.rowCount(), 4);
    const auto it =
        std::find_if(m.lista.cbegin(), m.lista.cend(), [](const MedidaProp* p) { return p->nome == "Curva"; });
    ASSERT_NE(it, m.lista.cend());
    EXPECT_EQ((*it)->id, 9);
    EXPECT_EQ((*it)->casas, 4) << "made from the current settings";
    EXPECT_TRUE(QFile::exists(emDados(QStringLiteral("MedidaProp/9.mdp"))));
}

TEST(CMedidaPropPST, ProfileRoundTripsWithItsColoursInOrder) {
    CMedidaPropPST m;
    MedidaProp p;
    p.id = 20;
    p.nome = QString::fromUtf8("\xc3\x82ngulo \"<&>\"");
    p.haste = 1.25;
    p.espLinha = 0.5;
    p.casas = 3;
    p.tamFonte = 7.5;
    p.sufixo = QStringLiteral(" mm");
    p.lincar = true;
    // The final 0 is black, a real colour that must not be dropped as if it were unset.
    p.cores = {0xff0000, 0x00ff00, 0x0000ff, 0};
    ASSERT_TRUE(m.salvar(QStringLiteral("20.mdp"), p, true));
    std::unique_ptr<MedidaProp> lido(m.ler(QStringLiteral("20.mdp"), true));
    EXPECT_EQ(lido->paraJson(), p.paraJson());
    EXPECT_EQ(lido->cores, p.cores);
    // Reads the file without the model, to pin its shape on disk: "cores" is an array of objects,
    // each with the colour as an integer under "cor".
    const QJsonObject o = QJsonDocument::fromJson(lerArquivo(emDados(QStringLiteral("MedidaProp/20.mdp")))).object();
    EXPECT_EQ(o.value("cores").toArray().at(1).toObject().value("cor").toInt(), 0x00ff00);
}

TEST(CMedidaPropPST, HeaderFollowsTheLanguage) {
    CMedidaPropPST m;
    // The language is changed on a living model, so the header has to look it up at each call and
    // not keep the text from construction.
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    configuracaoGlobal()->idioma = QStringLiteral("en-US");
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
}
