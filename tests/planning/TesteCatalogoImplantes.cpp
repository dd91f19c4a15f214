// The implant library catalogue over a library the test writes (small
// cylinders as STL files): what each path and file name gives, what the
// walk leaves out, the search, the display order, the recents and
// favourites and their settings group.
#include "BibliotecaTeste.h"
#include "app/CConfiguracaoGlobal.h"
#include "planning/CatalogoImplantes.h"
#include "planning/GuideCropWidget.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>

#include <algorithm>

#include <unistd.h>

using namespace ozra::teste;

namespace {

// Linear search by the path relative to the library folder. The pointer leads into the catalogue
// itself, so it must not be used after the catalogue is loaded again; null means no entry has that
// path.
const ImplanteBiblioteca* porRelativo(const CatalogoImplantes& c, const QString& relativo) {
    for (const ImplanteBiblioteca& e : c)
        if (e.caminhoRelativo == relativo) return &e;
    return nullptr;
}

// A set, because the tests that use it care which files were taken and not in what order the walk
// met them.
QSet<QString> relativos(const CatalogoImplantes& c) {
    QSet<QString> r;
    for (const ImplanteBiblioteca& e : c) r.insert(e.caminhoRelativo);
    return r;
}

// Goes to the settings file directly instead of through the catalogue's own readers, so a stored
// value is checked independently of them. A missing key gives an empty string.
QString lerIni(const QString& chave) {
    return QSettings(caminhoIniPrincipal(), QSettings::IniFormat).value(chave).toString();
}

}  // namespace

TEST(CatalogoImplantes, EachFileGivesItsManufacturerLineNameAndSizeAndTheWalkLeavesOutHiddenFilesAndLinks) {
    // Must come before the load: "General", "No line" and "Diam." in the table are the English
    // texts, and the load needs the base folder that this call sets.
    prepararBiblioteca();
    const QString pasta = pastaPessoal() + QStringLiteral("/biblioteca");
    // One library file and all that is expected of its entry. The sizes are texts, not numbers, so
    // the decimal separator of the file name is checked too: "3,75" must stay "3,75".
    struct Caso {
        const char* relativo;
        const char* fabricante;
        const char* linha;
        const char* nome;
        const char* diametro;
        const char* comprimento;
        const char* rotulo;
    };
    // Traced for the second row: the first folder, Vendor, is the manufacturer; the folders below
    // it, Cone and RP, are joined to "Cone / RP"; in the base name "_" and "-" become spaces,
    // giving "Cone Regular 4.3x13"; and 4.3x13 is split into diameter and length. A file directly
    // in the root has no folder to read, so it gets the two fallback texts.
    const Caso casos[] = {
        {"Raiz_3.5x10.stl", "General", "No line", "Raiz 3.5x10", "3.5", "10", "Diam. 3.5 x 10 mm"},
        {"Vendor/Cone/RP/Cone_Regular-4.3x13.stl", "Vendor", "Cone / RP", "Cone Regular 4.3x13", "4.3", "13",
         "Diam. 4.3 x 13 mm"},
        {"Marca_A/impl-3,75X10.STL", "Marca A", "No line", "impl 3,75X10", "3,75", "10", "Diam. 3,75 x 10 mm"},
        // An underscore between a number and the "x" is not white space.
        {"Vendor/Curto/Short_4.1_x_10.stl", "Vendor", "Curto", "Short 4.1 x 10", "", "", ""},
        {"Vendor/Curto/Implant 4x.stl", "Vendor", "Curto", "Implant 4x", "", "", ""},
        {"Vendor/Curto/Implant 5.stl", "Vendor", "Curto", "Implant 5", "", "", ""},
        {"Vendor/Curto/Implant 4.1 x 8.5 mm.stl", "Vendor", "Curto", "Implant 4.1 x 8.5 mm", "4.1", "8.5",
         "Diam. 4.1 x 8.5 mm"},
        // Nothing is left of the base name once cleaned: the file name is shown.
        {"Vendor/_-_.stl", "Vendor", "No line", "_-_.stl", "", "", ""},
        // Any mix of capitals in the extension; the name's folders cleaned.
        {"Outra-Marca/Linha__Larga/  Largo  7X9.sTl", "Outra Marca", "Linha Larga", "Largo 7X9", "7", "9",
         "Diam. 7 x 9 mm"},
        // Only ASCII digits make a size.
        {"Vendor/Arabe \u0664x\u0665.stl", "Vendor", "No line", "Arabe \u0664x\u0665", "", "", ""},
    };
    // The same list is written to disk and later expected back, so a row added to the table needs
    // no change elsewhere.
    QStringList arquivos;
    for (const Caso& c : casos) arquivos << QString::fromUtf8(c.relativo);
    // The helper makes the missing folders and writes real cylinders. Its assertion leaves only
    // the helper on a failed write; the test goes on, and the missing file then shows up in the
    // comparison of the sets.
    gravarBiblioteca(pasta, arquivos);

    // Left out: a file named ".stl" and other hidden files (their names
    // begin with "." here), a hidden folder, other endings, links to a
    // file and to a folder outside, and an STL that is not a regular file.
    gravarBiblioteca(pasta, {QStringLiteral(".stl"), QStringLiteral("Vendor/.oculto_4x10.stl"),
                             QStringLiteral(".oculta/Dentro_4x10.stl"), QStringLiteral("Vendor/Curto/x.stl.bak")});
    gravarArquivo(pasta + QStringLiteral("/Vendor/notas.txt"), "texto");
    // Lies beside the library, not in it, so its cylinder can reach the catalogue only through one
    // of the two links made next. Both the link to the folder and the link to the file would lead
    // to a valid STL with a size in its name.
    const QString fora = pastaPessoal() + QStringLiteral("/fora");
    gravarBiblioteca(fora, {QStringLiteral("Fora_4x10.stl")});
    ASSERT_TRUE(QFile::link(fora, pasta + QStringLiteral("/Ligada")));
    ASSERT_TRUE(
        QFile::link(fora + QStringLiteral("/Fora_4x10.stl"), pasta + QStringLiteral("/Vendor/Ligado_4x10.stl")));
    // A named pipe with an .stl ending, so only its file type tells it from an implant. Opening a
    // pipe for reading normally blocks until something writes to it, so a walk that opened it
    // could hang instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pasta + QStringLiteral("/Vendor/fila.stl")).constData(), 0600), 0);

    CatalogoImplantes catalogo;
    carregarBiblioteca(pasta, catalogo);
    // Equality of the sets checks both directions: each file of the table was found, and none of
    // the left-out ones was added.
    EXPECT_EQ(relativos(catalogo), QSet<QString>(arquivos.begin(), arquivos.end()));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.relativo);
        const ImplanteBiblioteca* e = porRelativo(catalogo, QString::fromUtf8(c.relativo));
        // Ends the whole test when the entry is missing, since the lines below dereference it.
        ASSERT_TRUE(e);
        EXPECT_EQ(e->caminho, pasta + QLatin1Char('/') + QString::fromUtf8(c.relativo));
        EXPECT_EQ(e->fabricante, QString::fromUtf8(c.fabricante));
        EXPECT_EQ(e->linha, QString::fromUtf8(c.linha));
        EXPECT_EQ(e->nome, QString::fromUtf8(c.nome));
        EXPECT_EQ(e->diametro, QString::fromUtf8(c.diametro));
        EXPECT_EQ(e->comprimento, QString::fromUtf8(c.comprimento));
        EXPECT_EQ(rotuloTamanho(*e), QString::fromUtf8(c.rotulo));
        EXPECT_EQ(e->tamanhoBytes, QFileInfo(e->caminho).size());
        // A binary STL holds an 80-byte header and a 4-byte triangle count before its first
        // triangle, so more than 84 bytes shows that the entry describes a file with triangles.
        EXPECT_GT(e->tamanhoBytes, 84);
        EXPECT_EQ(e->modificadoEm, QFileInfo(e->caminho).lastModified());
        EXPECT_FALSE(e->favorito);
        // -1 stands for "not among the recents"; 0 is the most recent one.
        EXPECT_EQ(e->indiceRecente, -1);
    }
    // Loading also stores the folder as the last one used; nothing else in this test writes that
    // key.
    EXPECT_EQ(lerIni(QStringLiteral("Implantes/UltimaPasta")), pasta);

    // The language texts are chosen when the folder is loaded.
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
    // Loads into the catalogue that is already filled. The search returns the first match, so an
    // entry left from the English load would be found with "General" and fail the checks below:
    // the load has to replace the entries, not append to them.
    carregarBiblioteca(pasta, catalogo);
    const ImplanteBiblioteca* raiz = porRelativo(catalogo, QStringLiteral("Raiz_3.5x10.stl"));
    ASSERT_TRUE(raiz);
    EXPECT_EQ(raiz->fabricante, "Geral");
    EXPECT_EQ(raiz->linha, "Sem linha");
}

// Works on an entry built by hand, with no folder and no load. The caption is made from whichever
// of the two texts is not empty: a lone diameter keeps the "Diam." prefix, a lone length is shown
// without it, and neither leaves an "x" behind.
TEST(CatalogoImplantes, SizeCaptionOfOneNumberAlone) {
    ImplanteBiblioteca e;
    e.diametro = QStringLiteral("4,1");
    EXPECT_EQ(rotuloTamanho(e), "Diam. 4,1 mm");
    e.diametro.clear();
    e.comprimento = QStringLiteral("11.5");
    EXPECT_EQ(rotuloTamanho(e), "11.5 mm");
}

TEST(CatalogoImplantes, AMissingFolderIsStoredAndGivesAnEmptyCatalogue) {
    prepararBiblioteca();
    // Starts with three blank entries, so that the empty result proves the load clears what was
    // there even when the folder does not exist.
    CatalogoImplantes catalogo(3);
    const QString ausente = pastaPessoal() + QStringLiteral("/nao-existe");
    carregarBiblioteca(ausente, catalogo);
    EXPECT_TRUE(catalogo.empty());
    // The folder is remembered although it could not be read.
    EXPECT_EQ(lerUltimaPasta(), ausente);
    // An empty folder text stores nothing.
    carregarBiblioteca(QString(), catalogo);
    // Still the path of the first load: the empty text did not overwrite it.
    EXPECT_EQ(lerUltimaPasta(), ausente);
}

TEST(CatalogoImplantes, SearchMatchesEveryWordInAnyOrderAndCaseAndTheFiltersNarrowIt) {
    prepararBiblioteca();
    const QString pasta = pastaPessoal() + QStringLiteral("/biblioteca");
    gravarBiblioteca(
        pasta, {QStringLiteral("Vendor/Cone/RP/Cone_Regular-4.3x13.stl"),
                QStringLiteral("Vendor/Cone/NP/Cone_Narrow-3.5x10.stl"), QStringLiteral("Vendor/Reto/Straight 4.3.stl"),
                QStringLiteral("Marca_A/impl-3,75X10.STL"), QStringLiteral("Solto.stl")});
    CatalogoImplantes catalogo;
    carregarBiblioteca(pasta, catalogo);
    // The searches below compare names only, so a file lost in the load would otherwise look like
    // a fault of the filter.
    ASSERT_EQ(catalogo.size(), 5u);
    // Set in memory only, to the two Cone entries; the filter reads the flag from the entry, so no
    // favourites need to be stored.
    for (ImplanteBiblioteca& e : catalogo) e.favorito = e.nome.startsWith(QLatin1String("Cone"));

    // The arguments of the filter and the names it should let through. An empty manufacturer, line
    // or search does not narrow the result, and neither does `favoritos` when false.
    struct Caso {
        const char* fabricante;
        const char* linha;
        bool favoritos;
        const char* busca;
        QStringList nomes;
    };
    // The search is split at white space and each word may match in a different text. For "vendor
    // 4.3", "Straight 4.3" matches by manufacturer and name although it has no size. "marca_a/"
    // can match only the relative path, because the manufacturer is shown as "Marca A". The
    // manufacturer filter, unlike the search, is an exact comparison: "vendor" finds nothing.
    const Caso casos[] = {
        {"", "", false, "", {"Cone Regular 4.3x13", "Cone Narrow 3.5x10", "Straight 4.3", "impl 3,75X10", "Solto"}},
        {"", "", false, "   ", {"Cone Regular 4.3x13", "Cone Narrow 3.5x10", "Straight 4.3", "impl 3,75X10", "Solto"}},
        {"", "", false, "vendor 4.3", {"Cone Regular 4.3x13", "Straight 4.3"}},
        {"", "", false, "4.3 vendor", {"Cone Regular 4.3x13", "Straight 4.3"}},
        {"", "", false, "  VENDOR   4.3 ", {"Cone Regular 4.3x13", "Straight 4.3"}},
        // The size caption is searched: every entry with a size has "diam.".
        {"", "", false, "diam.", {"Cone Regular 4.3x13", "Cone Narrow 3.5x10", "impl 3,75X10"}},
        {"", "", false, "DIAM. 3,75", {"impl 3,75X10"}},
        // The line and the relative path are searched too.
        {"", "", false, "cone / np", {"Cone Narrow 3.5x10"}},
        {"", "", false, "marca_a/", {"impl 3,75X10"}},
        {"", "", false, "general", {"Solto"}},
        {"", "", false, "cone zzz", {}},
        {"Vendor", "", false, "", {"Cone Regular 4.3x13", "Cone Narrow 3.5x10", "Straight 4.3"}},
        {"Vendor", "Cone / RP", false, "", {"Cone Regular 4.3x13"}},
        {"vendor", "", false, "", {}},
        {"", "Reto", false, "4.3", {"Straight 4.3"}},
        {"", "", true, "", {"Cone Regular 4.3x13", "Cone Narrow 3.5x10"}},
        {"Vendor", "", true, "narrow", {"Cone Narrow 3.5x10"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.fabricante) + " | " + c.linha + " | " + c.busca);
        QStringList aceitos;
        for (const ImplanteBiblioteca& e : catalogo)
            if (aceitaFiltros(e, QString::fromUtf8(c.fabricante), QString::fromUtf8(c.linha), c.favoritos,
                              QString::fromUtf8(c.busca)))
                aceitos << e.nome;
        // Both lists are sorted because only the selection is tested here; the display order has
        // its own test.
        aceitos.sort();
        QStringList esperados = c.nomes;
        esperados.sort();
        EXPECT_EQ(aceitos, esperados);
    }
}

TEST(CatalogoImplantes, FavouritesComeFirstThenRecentsThenLocaleOrderAndEqualNamesByPath) {
    // Fixes the default locale to US English. The locale-aware comparison depends on it, so
    // without this call the expected order could change with the machine's settings.
    prepararBiblioteca();
    // Builds an entry in memory with just the fields the order looks at. The id becomes the path
    // below /lib/, which identifies the entry in the result and also serves as the last criterion
    // between equal names.
    auto entrada = [](const char* id, const char* fab, const char* linha, const char* nome, bool fav, int recente) {
        ImplanteBiblioteca e;
        e.caminho = QStringLiteral("/lib/") + QString::fromUtf8(id);
        e.fabricante = QString::fromUtf8(fab);
        e.linha = QString::fromUtf8(linha);
        e.nome = QString::fromUtf8(nome);
        e.favorito = fav;
        e.indiceRecente = recente;
        return e;
    };
    struct Caso {
        const char* descricao;
        std::vector<ImplanteBiblioteca> entradas;
        QStringList ordem;  ///< the ids (paths below /lib/) in list order
    };
    // Traced for the first case: "fr" and "f" are favourites and lead, "fr" first because it is
    // also a recent; then "r0" and "r1" by position 0 and 1; "a" comes last although its
    // manufacturer "A" sorts before "Z". By character codes the third case would give Beta, Fixo,
    // alpha, Émax instead of alpha, Beta, Émax, Fixo.
    const Caso casos[] = {
        {"favourites, then recents by position, then the rest",
         {entrada("a", "A", "L", "n", false, -1), entrada("r1", "Z", "L", "n", false, 1),
          entrada("f", "Z", "L", "n", true, -1), entrada("r0", "Z", "L", "n", false, 0),
          entrada("fr", "Z", "L", "n", true, 3)},
         {"fr", "f", "r0", "r1", "a"}},
        {"between favourites, recents decide, then the text",
         {entrada("f2", "A", "L", "n", true, -1), entrada("f1", "B", "L", "n", true, 5),
          entrada("f0", "C", "L", "n", true, 2)},
         {"f0", "f1", "f2"}},
        // In the locale's order (not by character codes) lower case and
        // accents sort among the capitals.
        {"manufacturer in locale order",
         {entrada("b", "Beta", "L", "n", false, -1), entrada("f", "Fixo", "L", "n", false, -1),
          entrada("e", "\u00c9max", "L", "n", false, -1), entrada("a", "alpha", "L", "n", false, -1)},
         {"a", "b", "e", "f"}},
        {"then line, then name",
         {entrada("3", "M", "L2", "a", false, -1), entrada("2", "M", "L1", "b", false, -1),
          entrada("1", "M", "L1", "a", false, -1)},
         {"1", "2", "3"}},
        {"equal names by their path",
         {entrada("z/x", "M", "L", "Igual", false, -1), entrada("b/x", "M", "L", "Igual", false, -1),
          entrada("m/x", "M", "L", "Igual", false, -1)},
         {"b/x", "m/x", "z/x"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        // Pointers are sorted so that the entries of the constant table stay where they are.
        std::vector<const ImplanteBiblioteca*> lista;
        for (const ImplanteBiblioteca& e : c.entradas) lista.push_back(&e);
        // A stable sort keeps the input order of entries that compare equal. The case of equal
        // names is entered as z, b, m, so its expected b, m, z can come only from the comparison
        // of the paths.
        std::stable_sort(lista.begin(), lista.end(), [](const ImplanteBiblioteca* a, const ImplanteBiblioteca* b) {
            return compararImplantes(*a, *b);
        });
        QStringList ordem;
        // Drops the five characters of "/lib/", leaving the id.
        for (const ImplanteBiblioteca* e : lista) ordem << e->caminho.mid(5);
        EXPECT_EQ(ordem, c.ordem);
        // A strict order: nothing before itself.
        for (const ImplanteBiblioteca& e : c.entradas) EXPECT_FALSE(compararImplantes(e, e));
    }
}

TEST(CatalogoImplantes, RecentsKeepTheLast24OnceEachMostRecentFirst) {
    prepararBiblioteca();
    const QString pasta = pastaPessoal() + QStringLiteral("/usados");
    QStringList arquivos;
    // One file more than the list holds: i0 to i24.
    for (int i = 0; i < 25; ++i) arquivos << QStringLiteral("%1/i%2.stl").arg(pasta).arg(i);
    // The paths are absolute already, and QDir::filePath returns an absolute path unchanged, so
    // the empty folder plays no part. The files have to exist for the links and dots further down
    // to be resolved to them.
    gravarBiblioteca(QString(), arquivos);
    // Registered in ascending order, each at the front: i24 ends up first, i1 last, and i0 is
    // pushed out by the 25th.
    for (const QString& a : arquivos) registrarRecente(a);
    QStringList recentes = lerRecentes();
    ASSERT_EQ(recentes.size(), 24);
    EXPECT_FALSE(recentes.contains(arquivos.first())) << "the first of 25 has left the list";
    EXPECT_EQ(recentes.first(), arquivos.last());
    EXPECT_EQ(recentes.last(), arquivos.at(1));

    // Used again: once, at the front.
    registrarRecente(arquivos.at(5));
    // The second call finds the path already at the front, the case where a duplicate would be
    // easiest to add.
    registrarRecente(arquivos.at(5));
    recentes = lerRecentes();
    // Moving a path that is already listed must not push another one out.
    EXPECT_EQ(recentes.size(), 24);
    EXPECT_EQ(recentes.first(), arquivos.at(5));
    EXPECT_EQ(recentes.count(arquivos.at(5)), 1);

    // Kept by the normalized path: "." and ".." and links resolved.
    const QString ligado = pastaPessoal() + QStringLiteral("/atalho.stl");
    ASSERT_TRUE(QFile::link(arquivos.at(7), ligado));
    // This spelling and the link after it both lead to i7.stl, so the list must end with that one
    // path at the front, once, and not with three entries for one file.
    registrarRecente(pasta + QStringLiteral("/../usados/./i7.stl"));
    registrarRecente(ligado);
    recentes = lerRecentes();
    EXPECT_EQ(recentes.first(), arquivos.at(7));
    EXPECT_EQ(recentes.count(arquivos.at(7)), 1);
    // A file that is not there is kept by its absolute path; an empty path is nothing.
    registrarRecente(pasta + QStringLiteral("/sumiu/../outro.stl"));
    // The folder "sumiu" does not exist, so ".." cannot be resolved on disk here; the path is
    // cleaned as text, which takes "sumiu/.." away.
    EXPECT_EQ(lerRecentes().first(), pasta + QStringLiteral("/outro.stl"));
    registrarRecente(QString());
    // The front is unchanged, so the empty path was not stored as an entry.
    EXPECT_EQ(lerRecentes().first(), pasta + QStringLiteral("/outro.stl"));
}

TEST(CatalogoImplantes, AFavouriteToggledTwiceIsGoneAndTheMarksComeBackOnTheNextLoad) {
    prepararBiblioteca();
    const QString pasta = pastaPessoal() + QStringLiteral("/biblioteca");
    gravarBiblioteca(
        pasta, {QStringLiteral("A/um_4x10.stl"), QStringLiteral("A/dois_4x11.stl"), QStringLiteral("B/tres_5x10.stl")});
    CatalogoImplantes catalogo;
    carregarBiblioteca(pasta, catalogo);
    // The search helper returns a pointer to const, but the catalogue itself is not const, so the
    // cast may be used to change the entry. The toggle needs the entry that lives in the
    // catalogue, not a copy.
    ImplanteBiblioteca* dois =
        const_cast<ImplanteBiblioteca*>(porRelativo(catalogo, QStringLiteral("A/dois_4x11.stl")));
    ImplanteBiblioteca* tres =
        const_cast<ImplanteBiblioteca*>(porRelativo(catalogo, QStringLiteral("B/tres_5x10.stl")));
    ASSERT_TRUE(dois && tres);

    // The order of these two calls is what the "newest first" check rests on: dois is marked
    // first, so it stands second.
    alternarFavoritoCatalogo(*dois, catalogo);
    alternarFavoritoCatalogo(*tres, catalogo);
    EXPECT_TRUE(dois->favorito);
    EXPECT_EQ(lerFavoritos(), (QStringList{tres->caminho, dois->caminho})) << "newest first";
    alternarFavoritoCatalogo(*dois, catalogo);
    EXPECT_FALSE(dois->favorito);
    // The second toggle removes only its own path and leaves the other favourite in place.
    EXPECT_EQ(lerFavoritos(), QStringList{tres->caminho});

    // The recents' map: when a path stands twice, its later position wins.
    QSettings(caminhoIniPrincipal(), QSettings::IniFormat)
        .setValue(QStringLiteral("Implantes/Recentes"),
                  QStringList{tres->caminho, pasta + QStringLiteral("/outro.stl"), tres->caminho, dois->caminho});
    // Refills the catalogue, so `dois` and `tres` must not be used from here on. The marks are now
    // read from the stored lists alone.
    carregarBiblioteca(pasta, catalogo);
    for (const ImplanteBiblioteca& e : catalogo) {
        SCOPED_TRACE(e.caminhoRelativo.toStdString());
        EXPECT_EQ(e.favorito, e.caminhoRelativo == QLatin1String("B/tres_5x10.stl"));
        // The stored list is tres, outro, tres, dois at positions 0 to 3. The later position wins,
        // so tres gets 2 and not 0; dois gets 3, because the path that is not in the library still
        // takes up a position. "um" is not listed and gets -1.
        const int recente = e.caminhoRelativo == QLatin1String("B/tres_5x10.stl")   ? 2
                            : e.caminhoRelativo == QLatin1String("A/dois_4x11.stl") ? 3
                                                                                    : -1;
        EXPECT_EQ(e.indiceRecente, recente);
    }
}

TEST(CatalogoImplantes, TheGroupRoundTripsThroughTheIniAndLeavesTheOtherGroupsInPlace) {
    CConfiguracaoGlobal* cfg = prepararBiblioteca();
    const QString ini = caminhoIniPrincipal();
    EXPECT_EQ(ini, pastaPessoal() + QStringLiteral("/quz/OzraDxViewer.ini"));
    {
        // The block ends the life of this object, whose destructor writes pending changes, before
        // the catalogue and the settings object write to the same file.
        QSettings s(ini, QSettings::IniFormat);
        // The comma matters: unless it is quoted in the file, an INI value with a comma is read
        // back as a list, and its toString() is empty.
        s.setValue(QStringLiteral("Guia/UltimaPasta"), QStringLiteral("/guias, antigas"));
        s.setValue(QStringLiteral("Config/lang2"), QStringLiteral("en-us"));
    }
    // A comma, quotes, "=" and accents in the paths survive the file's list form.
    const QString pasta = pastaPessoal() + QStringLiteral("/Biblioteca \"Ação\"=1");
    // The file names add a comma and a semicolon to the difficult characters of the folder, since
    // the favourites and recents store full paths.
    gravarBiblioteca(pasta, {QStringLiteral("Marca_A/impl-3,75X10.STL"), QStringLiteral("B/x; y_4x10.stl")});
    CatalogoImplantes catalogo;
    carregarBiblioteca(pasta, catalogo);
    ASSERT_EQ(catalogo.size(), 2u);
    // Entries are addressed by their index in this catalogue, so the test does not depend on the
    // order in which the walk finds the two files.
    alternarFavoritoCatalogo(catalogo.at(0), catalogo);
    registrarRecente(catalogo.at(1).caminho);
    // Registered last, so entry 0 is the most recent and entry 1 follows it.
    registrarRecente(catalogo.at(0).caminho);

    // The program-wide object writes its own group.
    cfg->grupo = QStringLiteral("Config");
    // Comes after the catalogue's writes on purpose: if it rewrote the whole file from its own
    // values, the Guia and Implantes groups checked below would be gone.
    cfg->gravarIni(ini);

    QSettings s(ini, QSettings::IniFormat);
    EXPECT_EQ(s.value(QStringLiteral("Guia/UltimaPasta")).toString(), "/guias, antigas");
    EXPECT_EQ(s.value(QStringLiteral("Implantes/UltimaPasta")).toString(), pasta);
    EXPECT_EQ(lerFavoritos(), QStringList{catalogo.at(0).caminho});
    EXPECT_EQ(lerRecentes(), (QStringList{catalogo.at(0).caminho, catalogo.at(1).caminho}));
    CatalogoImplantes outra;
    // A second catalogue, loaded through the stored folder, goes the way of a new start: path,
    // favourite and recents all come from the file.
    carregarBiblioteca(lerUltimaPasta(), outra);
    ASSERT_EQ(outra.size(), 2u);
    for (const ImplanteBiblioteca& e : outra) {
        const bool primeiro = e.caminho == catalogo.at(0).caminho;
        EXPECT_EQ(e.favorito, primeiro);
        // Entry 0 was registered after entry 1, so it has position 0.
        EXPECT_EQ(e.indiceRecente, primeiro ? 0 : 1);
    }
    // Shows that the program-wide object did write its group; without this, the survival of the
    // other groups would prove nothing.
    EXPECT_TRUE(s.contains(QStringLiteral("Config/dados")));
}

TEST(CatalogoImplantes, AFailedWriteIsLoggedAndTheMarkInMemoryStays) {
    CConfiguracaoGlobal* cfg = prepararBiblioteca();
    const QString pasta = pastaPessoal() + QStringLiteral("/biblioteca");
    gravarBiblioteca(pasta, {QStringLiteral("A/um_4x10.stl")});
    CatalogoImplantes catalogo;
    // Has to run while the file can still be written: storing the last folder creates the settings
    // file, which the next step expects to find and remove.
    carregarBiblioteca(pasta, catalogo);
    // The settings file cannot be written: a folder stands in its place.
    ASSERT_TRUE(QFile::remove(caminhoIniPrincipal()));
    // A folder under that name makes the write fail whatever the user's rights, whereas a
    // read-only file would not stop a test run as root.
    ASSERT_TRUE(QDir().mkpath(caminhoIniPrincipal()));
    alternarFavoritoCatalogo(catalogo.at(0), catalogo);
    // The mark is kept for the running session even though it could not be stored.
    EXPECT_TRUE(catalogo.at(0).favorito);
    // The log must name the key that was not written, so that the message can be traced to the
    // favourites.
    const QByteArray log = lerArquivo(cfg->caminhoLog());
    EXPECT_TRUE(log.contains("Implantes/Favoritos")) << log.toStdString();
}

// The shipped library's folders and lines read in the interface's language
// (the data folder's names file), word by word; the path, which cases and
// the favourites keep, is the file's, and a search finds the entry by its
// shown name and by its file's.
TEST(CatalogoImplantes, TheShippedNamesShowInTheInterfacesLanguageAndThePathStays) {
    // The accented letters are written as UTF-8 bytes. A hex escape runs on for as long as hex
    // digits follow, so a new text whose next letter is between a and f has to be split into two
    // literals.
    const struct {
        const char* idioma;
        const char* fabricante;
        const char* linha;
        const char* nome;
    } casos[] = {
        {"pt-BR", "Gen\xc3\xa9rico", "Cil\xc3\xadndrico", "Cil\xc3\xadndrico 3.5x8"},
        {"en-US", "Generic", "Cylindrical", "Cylindrical 3.5x8"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        prepararBiblioteca(QLatin1String(c.idioma));
        // Written before the load, which reads the names from it. Each value holds the Portuguese
        // and the English text with "||" between them. The key "generico" also serves the folder
        // "Generico", so capitals do not matter in the lookup.
        gravarArquivo(caminhoDados(QStringLiteral("Implantes/Nomes.json")),
                      "{\"generico\": \"Gen\xc3\xa9rico||Generic\", \"Cilindrico\": \"Cil\xc3\xadndrico||Cylindrical\","
                      " \"Curto\": \"\"}");
        const QString pasta = pastaPessoal() + QStringLiteral("/biblioteca");
        // The second language starts from an empty library instead of the files of the first
        // round.
        QDir(pasta).removeRecursively();
        gravarBiblioteca(pasta, {QStringLiteral("Generico/Cilindrico/Cilindrico_3.5x8.stl"),
                                 QStringLiteral("Vendor/Curto/Cilindricos 4x6.stl")});
        CatalogoImplantes catalogo;
        carregarBiblioteca(pasta, catalogo);
        // Found by the unaccented path in both languages, since the translation touches only the
        // shown texts.
        const ImplanteBiblioteca* e = porRelativo(catalogo, QStringLiteral("Generico/Cilindrico/Cilindrico_3.5x8.stl"));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->fabricante, QString::fromUtf8(c.fabricante));
        EXPECT_EQ(e->linha, QString::fromUtf8(c.linha));
        EXPECT_EQ(e->nome, QString::fromUtf8(c.nome));
        // Cleaned like the shown name but not translated; this keeps the file's own wording at
        // hand next to the shown one.
        EXPECT_EQ(e->nomeBase, QStringLiteral("Cilindrico 3.5x8"));
        EXPECT_EQ(e->caminho, pasta + QStringLiteral("/Generico/Cilindrico/Cilindrico_3.5x8.stl"));
        EXPECT_EQ(e->diametro, QStringLiteral("3.5"));
        // Only whole words the file names: "Cilindricos" and an empty entry stay.
        const ImplanteBiblioteca* outro = porRelativo(catalogo, QStringLiteral("Vendor/Curto/Cilindricos 4x6.stl"));
        ASSERT_TRUE(outro);
        EXPECT_EQ(outro->linha, QStringLiteral("Curto"));
        EXPECT_EQ(outro->nome, QStringLiteral("Cilindricos 4x6"));
        // In English the second search has no match in the shown name "Cylindrical 3.5x8"; it
        // succeeds through the texts that come from the file. The manufacturer filter is given the
        // translated name, as that is what the entry holds.
        for (const QString& busca : {QString::fromUtf8(c.linha), QStringLiteral("cilindrico 3.5")})
            EXPECT_TRUE(aceitaFiltros(*e, QString::fromUtf8(c.fabricante), QString(), false, busca))
                << busca.toStdString();
    }
}
