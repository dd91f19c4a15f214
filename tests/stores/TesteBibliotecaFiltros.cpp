/*
 * Checks how 3D filters are collected from the data folder, looked up by a typed name or path,
 * kept in a list file and given a label in the interface's language. The folder tests build a
 * small tree of filter files whose tags tell where each one came from, load it and compare names,
 * order and tags. The list tests read and write whole lists and try counts, records and targets
 * that cannot be right. The files lie in folders shared by the tests and the language is a global
 * setting, so a test that runs several cases clears the data folder before each one, and the one
 * that changes the language puts it back.
 */
#include "app/CConfiguracaoGlobal.h"
#include "stores/BibliotecaFiltros.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace ozra::teste;

namespace {

// Points into the folder of stored test data named by the build, which the tests just read; what
// they write goes to the data and home folders instead.
QString dados(const char* nome) {
    return QStringLiteral(OZRA_TEST_DATA_DIR "/") + QLatin1String(nome);
}

// The tag is what the tests recognise a filter by, since several files share the name abc.f3d. The
// gradient opacity curve stays empty.
Filtro filtroCom(double x, const char* tag) {
    Filtro f;
    f.tag = tag;
    f.color = {{x, 1, 0, 0, 0.5, 0}};
    f.scalarOpacity = {{x, 0.5, 0.5, 0}};
    return f;
}

/// A library folder (spelled as given) with files at the top, in a scanner
/// sub-folder, in a hidden folder and one that does not match.
QString montarBiblioteca(const QString& nomePasta) {
    // The root is returned with its final slash, so that relativos can cut it off and leave paths
    // such as "scannerx/abc.f3d".
    const QString raiz = caminhoDados(nomePasta) + "/";
    gravarArquivo(raiz + "abc.f3d", filtroCom(1, "topo").corpoBinario(false));
    gravarArquivo(raiz + "scannerx/abc.f3d", filtroCom(2, "sub").corpoBinario(false));
    gravarArquivo(raiz + "scannerx/fundo/z.F3D", filtroCom(3, "fundo").corpoBinario(false));
    gravarArquivo(raiz + "Aparelho/abc.f3d", filtroCom(4, "aparelho").corpoBinario(false));
    gravarArquivo(raiz + ".oculto/h.f3d", filtroCom(5, "oculto").corpoBinario(false));
    gravarArquivo(raiz + "X.FLT", filtroCom(6, "binario").corpoBinario(false));
    // The text form of a filter. Its one colour point has x = 7, which the loading test looks for.
    gravarArquivo(raiz + "t.flt", "1\n7 1 1 1 0.5 0\n0\n0\n1 0 0.1 0.2 0.3 4 0.5 0 1 2\n");
    gravarArquivo(raiz + "leia.txt", "nada");
    return raiz;
}

QStringList relativos(const ListaFiltros& l, const QString& raiz) {
    QStringList r;
    // The name is copied first because remove changes the string it is called on, and the filters
    // in the list must keep their full paths.
    for (const auto& f : l) r << QString(f->nome).remove(raiz);
    return r;
}

}  // namespace

TEST(BibliotecaFiltros, LoadsTheFolderTreeInListingOrder) {
    for (const char* pasta : {"Filtros", "filtros"}) {
        // Without this the second round could find both "Filtros" and "filtros" where file names
        // are case-sensitive, and the files of the first round would mix with its own.
        QDir(caminhoDados("")).removeRecursively();
        const QString raiz = montarBiblioteca(pasta);
        const ListaFiltros l = listarFiltros3d();
        // A folder's files come before its sub-folders, and case is ignored in sorting: a plain
        // byte order would put "X.FLT" ahead of "abc.f3d". The hidden folder's filter and leia.txt
        // are absent, which leaves six.
        EXPECT_EQ(relativos(l, raiz), (QStringList{"abc.f3d", "t.flt", "X.FLT", "Aparelho/abc.f3d", "scannerx/abc.f3d",
                                                   "scannerx/fundo/z.F3D"}))
            << pasta;
        ASSERT_EQ(l.size(), 6u);
        // ".FLT" is read as a binary file, ".flt" as text.
        EXPECT_EQ(l[2]->tag, QString("binario"));
        ASSERT_EQ(l[1]->color.size(), 1u);
        EXPECT_EQ(l[1]->color[0].x, 7.0);
    }
}

TEST(BibliotecaFiltros, FindsByNameAndByRelativePath) {
    const QString raiz = montarBiblioteca("Filtros");
    const ListaFiltros l = listarFiltros3d();
    // Outer spaces, case and the direction of the slashes do not matter, but the extension does:
    // "abc" finds nothing. A bare name takes the first match in listing order, so "ABC.F3D" gives
    // the top file although two sub-folders have one too. A path with a wrong folder does not fall
    // back to the bare name.
    const struct {
        const char* texto;
        const char* tag;  // null: nothing found
    } casos[] = {
        {"ABC.F3D", "topo"},
        {"  abc.f3d ", "topo"},
        {"scannerx\\abc.f3d", "sub"},
        {"SCANNERX/ABC.F3D", "sub"},
        {"aparelho/ABC.f3d", "aparelho"},
        {"scannerx\\fundo\\z.f3d", "fundo"},
        {"z.f3d", "fundo"},
        {"x.flt", "binario"},
        {"abc", nullptr},
        {"   ", nullptr},
        {"", nullptr},
        {"outro/abc.f3d", nullptr},
        {"h.f3d", nullptr},
    };
    for (const auto& c : casos) {
        const Filtro* f = buscarFiltro(l, QString::fromUtf8(c.texto));
        if (!c.tag) {
            EXPECT_EQ(f, nullptr) << c.texto;
        } else {
            ASSERT_NE(f, nullptr) << c.texto;
            EXPECT_EQ(f->tag, QString(c.tag)) << c.texto;
        }
    }
}

TEST(BibliotecaFiltros, ReadsTheCommittedListFile) {
    ListaFiltros l;
    // An entry put in beforehand: two filters after the reading, not three, show that the list is
    // replaced.
    l.push_back(std::make_unique<Filtro>());
    // The scanner shift is not added to a list file's points.
    gravarArquivo(configuracaoGlobal()->pastaBase + "/ozradx.ini", "[Config]\nshift=10\n");
    ASSERT_TRUE(lerListaFiltros(l, dados("filtros_lista.dat")));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0]->nome, QString("/x/Filtros/primeiro.f3d"));
    EXPECT_EQ(l[0]->tag, QString("um"));
    EXPECT_EQ(l[0]->bloqueado, 'F');
    ASSERT_EQ(l[0]->color.size(), 1u);
    // With the shift of 10 added this would be 110.
    EXPECT_EQ(l[0]->color[0].x, 100.0);
    EXPECT_EQ(l[0]->scalarOpacity.size(), 1u);
    EXPECT_TRUE(l[0]->gradientOpacity.empty());
    EXPECT_EQ(l[1]->nome, QString("/x/Filtros/scanner/segundo.flt"));
    EXPECT_EQ(l[1]->descricao, QString("dois"));
    EXPECT_EQ(l[1]->bloqueado, 'V');
    ASSERT_EQ(l[1]->color.size(), 3u);
    // Kept in the stored order: no sorting.
    EXPECT_EQ(l[1]->color[0].x, 100.0);
    EXPECT_EQ(l[1]->color[1].x, -500.0);
    EXPECT_TRUE(l[1]->scalarOpacity.empty());
    EXPECT_EQ(l[1]->gradientOpacity.size(), 2u);
    // The result is the list's own element, not a copy, so it is valid only while the list holds
    // that filter.
    EXPECT_EQ(buscarFiltro(l, "SEGUNDO.FLT"), l[1].get());
}

TEST(BibliotecaFiltros, ListFileEdgeCases) {
    ListaFiltros l;
    l.push_back(std::make_unique<Filtro>());
    EXPECT_FALSE(lerListaFiltros(l, pastaPessoal() + "/ausente.dat"));
    // A missing file returns false and leaves the list alone, whereas an existing file with a
    // count of zero, next, returns true and empties it.
    EXPECT_EQ(l.size(), 1u);

    const QString vazio = pastaPessoal() + "/vazio.dat";
    gravarArquivo(vazio, QByteArray(4, '\0'));
    EXPECT_TRUE(lerListaFiltros(l, vazio));
    EXPECT_TRUE(l.empty());

    // A count far beyond the data, and a record cut short.
    const QByteArray completo = lerArquivo(dados("filtros_lista.dat"));
    QByteArray grande = completo;
    // These four bytes, lowest first, make the count 2147483647. The reader must stop where the
    // data ends rather than rely on the count: it keeps the two whole records and drops the one
    // begun by the 600 filler bytes.
    grande[0] = '\xff';
    grande[1] = '\xff';
    grande[2] = '\xff';
    grande[3] = '\x7f';
    const QString g = pastaPessoal() + "/grande.dat";
    gravarArquivo(g, grande + QByteArray(600, 'x'));
    EXPECT_TRUE(lerListaFiltros(l, g));
    EXPECT_EQ(l.size(), 2u);

    // A record that is a web page ends the reading.
    Filtro pagina;
    pagina.nome = "<!DOCTYPE html>";
    ListaFiltros tres;
    tres.push_back(std::make_unique<Filtro>(filtroCom(1, "a")));
    tres.push_back(std::make_unique<Filtro>(pagina));
    tres.push_back(std::make_unique<Filtro>(filtroCom(2, "c")));
    const QString p = pastaPessoal() + "/pagina.dat";
    ASSERT_TRUE(salvarListaFiltros(tres, p));
    // Ending early still counts as success. The good third record is not read, since nothing after
    // the page is taken.
    EXPECT_TRUE(lerListaFiltros(l, p));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0]->tag, QString("a"));
}

TEST(BibliotecaFiltros, ListRoundTripKeepsStoredNames) {
    ListaFiltros l;
    Filtro a = filtroCom(-100.5, "tag<&>");
    a.nome = QString::fromUtf8("/dados/Filtros/Crânio \"osso\" & <pele>.f3d");
    a.descricao = QString::fromUtf8("descrição");
    // The points stand in falling order, 255 before 0, so the equality below also shows that
    // neither saving nor reading sorts them.
    a.gradientOpacity = {{255, 1, 0.5, 0}, {0, 0.3, 0.5, 0}};
    a.bloqueado = 'V';
    l.push_back(std::make_unique<Filtro>(a));
    l.push_back(std::make_unique<Filtro>());
    const QString p = pastaPessoal() + "/filtros.dat";
    ASSERT_TRUE(salvarListaFiltros(l, p));
    ListaFiltros b;
    ASSERT_TRUE(lerListaFiltros(b, p));
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0]->nome, a.nome);
    EXPECT_EQ(b[0]->descricao, a.descricao);
    EXPECT_EQ(b[0]->tag, a.tag);
    EXPECT_EQ(b[0]->bloqueado, 'V');
    EXPECT_EQ(b[0]->color, a.color);
    EXPECT_EQ(b[0]->gradientOpacity, a.gradientOpacity);
    EXPECT_TRUE(b[1]->color.empty());
    EXPECT_EQ(b[1]->versao, QString("novo"));

    // A save that cannot happen says so.
    ASSERT_TRUE(QDir().mkpath(pastaPessoal() + "/ocupado"));
    EXPECT_FALSE(salvarListaFiltros(l, pastaPessoal() + "/ocupado"));
}

// The name a user reads for a filter or preset file: the names file's side
// of the interface's language, matched by the file name without extension
// whatever its case; any other file, an empty entry or a names file that
// cannot be read leaves the name as the list gave it.
TEST(BibliotecaFiltros, AFileIsNamedByTheNamesFileInTheInterfacesLanguage) {
    // Each entry holds the Portuguese name, two bars and the English one. "Unico" has no bars,
    // "Vazio" is blank and "Numero" is not a text.
    const QByteArray nomes =
        "{\"TecidoMole\": \"Tecido mole||Soft tissue\", \"padrao\": \"Padr\xc3\xa3o||Default\","
        " \"Unico\": \"Sem par\", \"Vazio\": \" \", \"Numero\": 3}";
    // A name without bars serves both languages. Where no name applies the given text comes back
    // untouched, folder and extension included, as for "Filtros/Osso.flt". The last three rows are
    // a names file cut short, one whose root is an array, and none.
    const struct {
        const char* arquivo;
        QByteArray conteudo;  ///< of the names file; empty: no file
        const char* idioma;
        const char* esperado;
    } casos[] = {
        {"TecidoMole.flt", nomes, "pt-BR", "Tecido mole"},
        {"TecidoMole.flt", nomes, "en-US", "Soft tissue"},
        {"/dados/Filtros/scanner/tecidomole.F3D", nomes, "en-US", "Soft tissue"},
        {"Default/Padrao.pst", nomes, "pt-BR", "Padr\xc3\xa3o"},
        {"Default\\PADRAO.srp", nomes, "en-US", "Default"},
        {"Unico.flt", nomes, "en-US", "Sem par"},
        {"Vazio.flt", nomes, "en-US", "Vazio.flt"},
        {"Numero", nomes, "en-US", "Numero"},
        {"Filtros/Osso.flt", nomes, "en-US", "Filtros/Osso.flt"},
        {"TecidoMole.flt", "{\"TecidoMole\": \"Tecido mole||Soft", "en-US", "TecidoMole.flt"},
        {"TecidoMole", "[\"TecidoMole\"]", "en-US", "TecidoMole"},
        {"TecidoMole.flt", QByteArray(), "en-US", "TecidoMole.flt"},
    };
    // The setting is shared by the whole process. The loop uses EXPECT and not ASSERT, so a failed
    // case does not skip the line that puts it back.
    const QString antes = configuracaoGlobal()->idioma;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.arquivo) + " " + c.idioma + " " + c.conteudo.toStdString());
        QDir(caminhoDados("")).removeRecursively();
        // The folder and file name are spelled in an unusual case on purpose, so the lookup has to
        // ignore case here too.
        if (!c.conteudo.isEmpty()) gravarArquivo(caminhoDados("filtros/Nomes.JSON"), c.conteudo);
        configuracaoGlobal()->idioma = QLatin1String(c.idioma);
        EXPECT_EQ(rotuloFiltro(QString::fromUtf8(c.arquivo)), QString::fromUtf8(c.esperado));
    }
    configuracaoGlobal()->idioma = antes;
}
