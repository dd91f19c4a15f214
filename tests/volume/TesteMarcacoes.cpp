// Markups files of another planning program read into the marked points:
// matching to the point catalogue, new ids, the coordinate systems, the
// points passed over, damaged files, and the case folder's markups file
// taken when the case has no marked points.

#include "app/CamposFixos.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "stores/CAtor.h"
#include "stores/CPontosPST.h"
#include "stores/Ponto.h"
#include "support/estudo/EstudoControlador.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/Marcacoes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using ozra::teste::EstudoComPontos;

namespace {

// Any leftover from an earlier run is removed before the folder is made again, so a test sees just
// the files it writes itself. Each caller passes its own name; two tests sharing one would wipe
// each other's files.
QString pastaTeste(const QString& nome) {
    const QString p = ozra::teste::pastaPessoal() + QStringLiteral("/marcacoes/") + nome;
    QDir(p).removeRecursively();
    QDir().mkpath(p);
    return p;
}

// Opening with WriteOnly truncates, so the loops below can write the same file name again for each
// case. The check is EXPECT and not ASSERT because ASSERT can't be used in a function that returns
// a value. The QFile closes as it leaves scope, so the bytes are on disk before the returned path
// is read.
QString gravar(const QString& pasta, const QString& nome, const QByteArray& texto) {
    const QString caminho = pasta + QLatin1Char('/') + nome;
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
    return caminho;
}

// Gives the first record with that id, passing over null entries, or nullptr when there is none.
// Callers assert the result before they read its fields.
const RegistroPonto* porId(const ListasPontos& p, int id) {
    for (const RegistroPonto* r : p.lista1)
        if (r && r->id == id) return r;
    return nullptr;
}

// The abbreviation is a fixed-size field, so the text goes in through definirCampo as Latin-1
// rather than by assignment.
void sigla(Ponto* p, const char* texto) {
    ozra::binario::definirCampo(p->sigla, QString::fromLatin1(texto), ozra::binario::Codificacao::Latin1);
}

}  // namespace

// The catalogue has two entries: 12, which can be found by its abbreviation "Sel", and 7, which
// the file reaches just by its id text. The three markups hold 12 control points between them (11,
// 1 and 0).
TEST(Marcacoes, ControlPointsAreMatchedToTheCatalogueOrGetNewIds) {
    EstudoComPontos e;
    sigla(e.definirPonto(12, "Sella turcica"), "Sel");
    e.definirPonto(7, "Nasion");
    const QString pasta = pastaTeste("casamento");
    const QString arquivo = gravar(pasta, "a.mrk.json", R"({"markups":[
      {"coordinateSystem":"ras","controlPoints":[
        {"label":" sel ","position":[10,20,30]},
        {"label":"S","id":"7","position":[1,2,3]},
        {"label":"Nada aqui","position":[4,5,6]},
        {"label":"","id":"","position":[7,8,9]},
        {"label":"outro ponto","position":[1,1,1],"positionStatus":"Defined"},
        {"label":"indefinido","position":[1,1,1],"positionStatus":"undefined"},
        {"label":"previa","position":[1,1,1],"positionStatus":"preview"},
        {"label":"curto","position":[1,2]},
        {"label":"texto","position":[1,"2",3]},
        {},
        {"label":"Um nome de vinte e cinco!","position":[0,0,1]}]},
      {"coordinateSystem":"LPS","controlPoints":[{"label":"lps","id":3,"position":[-1,-2,-3]}]},
      {"controlPoints":[]}]})");
    // Five of the 12 points are passed over: the undefined one, the preview, the position with two
    // numbers, the one with a text among its numbers, and the empty object. The other seven are
    // read; a status of "Defined" counts whatever its letter case.
    ASSERT_EQ(e.estudo.lerMarkups(arquivo, false, false), 7);
    EXPECT_TRUE(e.estudo.alterado);

    // New ids start at 500001 and run on across markups in reading order, so the point of the
    // second markup gets 500005. Its own id 3 isn't in the catalogue and is not taken over. The
    // "P4" name counts the place within the markup.
    const struct {
        int id;
        const char* nome;
        double x, y, z;
    } esperados[] = {
        {12, "sel", -10, -20, 30},  // abbreviation ignoring case and spaces; RAS turns x and y
        {7, "S", -1, -2, 3},        // the id text the catalogue holds
        {500001, "Nada aqui", -4, -5, 6},
        {500002, "P4", -7, -8, 9},  // neither label nor id: named by its place
        {500003, "outro ponto", -1, -1, 1},
        {500004, "Um nome de vinte e ", 0, 0, 1},  // 19 characters kept
        {500005, "lps", -1, -2, -3},               // LPS positions as they stand
    };
    ASSERT_EQ(e.pontos.lista1.size(), 7);
    // Records are looked up by id, so their order in the list isn't part of what is checked. Type
    // 6 and side 9 are expected of all seven, and the second z must follow the first.
    for (const auto& c : esperados) {
        SCOPED_TRACE(c.id);
        const RegistroPonto* r = porId(e.pontos, c.id);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->textoNome(), QString::fromLatin1(c.nome));
        EXPECT_EQ(r->tipo, 6);
        EXPECT_EQ(r->lado, 9);
        EXPECT_DOUBLE_EQ(r->x, c.x);
        EXPECT_DOUBLE_EQ(r->y, c.y);
        EXPECT_DOUBLE_EQ(r->z, c.z);
        EXPECT_DOUBLE_EQ(r->z2, c.z);
    }

    // Read again: the same records are updated, none added.
    ASSERT_EQ(e.estudo.lerMarkups(arquivo, false, false), 7);
    // For the size to stay at seven, the points without a catalogue entry must find their records
    // by name as well, including the 25-character label that was stored with 19 characters.
    EXPECT_EQ(e.pontos.lista1.size(), 7);
    // Replacing the imported points first gives the new ids from the start.
    ASSERT_EQ(e.estudo.lerMarkups(arquivo, true, false), 7);
    EXPECT_EQ(e.pontos.lista1.size(), 7);
    // If the numbering had gone on from the ids of the first reading, 500006 and higher would
    // appear here. The highest id being 500005 again shows that the replaced points gave theirs
    // back.
    EXPECT_TRUE(porId(e.pontos, 500005));
    EXPECT_FALSE(porId(e.pontos, 500006));
}

// One point is marked beforehand and each file is read with the replace option on. Replacing must
// therefore wait until the file has given at least one usable point; clearing first would lose the
// marked point on a damaged file.
TEST(Marcacoes, MissingOrDamagedFilesReadNothingAndLoseNothing) {
    EstudoComPontos e;
    e.marcar(1, 1, 2, 3);
    const QString pasta = pastaTeste("danificados");
    const struct {
        const char* nome;
        QByteArray texto;
    } casos[] = {
        {"not json", "{\"markups\": [ {\"controlPoints\": "},
        {"an array", "[1, 2, 3]"},
        {"no markups", "{\"outro\": 1}"},
        {"empty markups", "{\"markups\": []}"},
        {"no usable position", R"({"markups":[{"controlPoints":[{"label":"x","position":[1e999,0,0]}]}]})"},
    };
    // The last case is the subtle one: 1e999 is beyond the range of a double, so the structure is
    // there but no finite position can come of it. It must count as zero points read, like the
    // files without any markup.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Cleared in each round so that the check after the reading shows the effect of this file
        // alone.
        e.estudo.alterado = false;
        EXPECT_EQ(e.estudo.lerMarkups(gravar(pasta, "d.mrk.json", c.texto), true, false), 0);
        ASSERT_EQ(e.pontos.lista1.size(), 1);
        EXPECT_EQ(e.pontos.lista1.first()->id, 1);
        EXPECT_FALSE(e.estudo.alterado);
    }
    // A path that doesn't exist and an empty path both end in 0, the same answer as a file without
    // points; the caller gets no separate error.
    EXPECT_EQ(e.estudo.lerMarkups(pasta + "/ausente.mrk.json", false, false), 0);
    EXPECT_EQ(e.estudo.lerMarkups(QString(), false, false), 0);
}

// The key keeps letters and digits in lower case and drops spaces and signs, so "  Ponto-A (1) "
// and "pontoa1" are the same name. A text made of signs alone leaves nothing to compare.
TEST(Marcacoes, TheNameKeyAndTheCatalogueLookUp) {
    EXPECT_EQ(normalizarNomePonto(QStringLiteral("  Ponto-A (1) ")), QStringLiteral("pontoa1"));
    EXPECT_EQ(normalizarNomePonto(QStringLiteral("--")), QString());
    EstudoComPontos e;
    sigla(e.definirPonto(5, "Gonion"), "Go");
    sigla(e.definirPonto(6, "Go"), "Xx");  // a name equal to another's abbreviation: abbreviations first
    EXPECT_EQ(idPontoPorNome(e.dados().pontos(), QStringLiteral("go")), 5);
    EXPECT_EQ(idPontoPorNome(e.dados().pontos(), QStringLiteral("GONION")), 5);
    EXPECT_EQ(idPontoPorNome(e.dados().pontos(), QStringLiteral("xx")), 6);
    // 0 is the answer for "no match", so it can't serve as a catalogue id. A text whose key comes
    // out empty must end here rather than match some entry, and a null catalogue is accepted with
    // the same answer.
    EXPECT_EQ(idPontoPorNome(e.dados().pontos(), QStringLiteral("?")), 0);
    EXPECT_EQ(idPontoPorNome(nullptr, QStringLiteral("go")), 0);
}

// Loading the project is what triggers the search for a markups file, so in both halves the files
// are in the folder before carregarProjeto runs.
TEST(Marcacoes, ACaseWithoutMarkedPointsTakesItsFolderMarkupsFile) {
    const QByteArray markups = R"({"markups":[{"controlPoints":[{"label":"A","position":[1,2,3]}]}]})";
    {
        const QString pasta = pastaTeste("caso-vazio");
        // "b" is written before "a", yet the point of "a" is expected: the choice follows the file
        // names, not the order of writing, and one file alone is read.
        gravar(pasta, "b.mrk.json", markups);
        gravar(pasta, "a.mrk.json", R"({"markups":[{"controlPoints":[{"label":"Primeiro","position":[4,5,6]}]}]})");
        EstudoComPontos e(pasta);
        e.estudo.carregarProjeto();
        ASSERT_EQ(e.pontos.lista1.size(), 1);
        EXPECT_EQ(e.pontos.lista1.first()->textoNome(), QStringLiteral("Primeiro"));
    }
    {
        const QString pasta = pastaTeste("caso-com-pontos");
        gravar(pasta, "a.mrk.json", markups);
        EstudoComPontos e(pasta);
        // Marked before the project is loaded, since it is the presence of this point that must
        // keep the folder's file out. If the file were read as well, the list would hold two
        // records.
        e.marcar(3, 0, 0, 0);
        e.estudo.carregarProjeto();
        ASSERT_EQ(e.pontos.lista1.size(), 1);
        EXPECT_EQ(e.pontos.lista1.first()->id, 3);
    }
}

namespace {

/// The marked points as text, to see that nothing changed.
QStringList retrato(const ListasPontos& p) {
    // One line per point, in list order, with id, type, name and position. Comparing two such
    // lists therefore also notices a point added, lost or moved to another place in the list.
    QStringList r;
    for (const RegistroPonto* q : p.lista1)
        r << QStringLiteral("%1 %2 %3 %4 %5 %6")
                 .arg(q->id)
                 .arg(q->tipo)
                 .arg(q->textoNome())
                 .arg(q->x)
                 .arg(q->y)
                 .arg(q->z);
    return r;
}

// Wraps the fields of a single control point into a complete document. No coordinate system is
// given, so the tests built on it also go through the default one.
QByteArray umPonto(const QByteArray& campos) {
    return R"({"markups":[{"controlPoints":[{)" + campos + "}]}]}";
}

}  // namespace

// The first half holds files that must be refused as a whole, the second half a file whose points
// are all read but whose ids and labels need cleaning. Point 1 must come through both halves
// unchanged.
TEST(Marcacoes, HostileFilesCrashNothingAndInventNothing) {
    EstudoComPontos e;
    e.definirPonto(7, "Nasion");
    e.marcar(1, 1, 2, 3);
    const QString pasta = pastaTeste("hostis");
    // Files that read nothing at all: the marked points stay as they were,
    // even when asked to replace the imported ones.
    QByteArray fundo(10000, '[');
    // The brackets are balanced, so the text is well formed and its depth is the one reason to
    // refuse it.
    fundo += QByteArray(10000, ']');
    QByteArray grande = umPonto(R"("label":"Grande","position":[1,2,3])");
    // Blanks after the closing brace are legal JSON and the point in front of them is a good one,
    // so it is the size alone that makes this file give nothing.
    grande += QByteArray(70 * 1024 * 1024, ' ');
    // The 10 m limit is on the distance from the origin, not on each coordinate: (6000, 6000,
    // 6000) has every coordinate below 10000 mm but lies about 10392 mm away. The point at 9999
    // further down is just within it.
    const struct {
        const char* caso;
        QByteArray texto;
    } nada[] = {
        {"10 000 arrays deep", fundo},
        {"10 000 deep inside a markup", R"({"markups":[)" + fundo + "]}"},
        {"a bare NaN is no JSON", umPonto(R"("label":"x","position":[NaN,0,0])")},
        {"NaN as text", umPonto(R"("label":"x","position":["NaN",0,0])")},
        {"1e300 lies beyond 10 m", umPonto(R"("label":"x","position":[1e300,0,0])")},
        {"just beyond 10 m", umPonto(R"("label":"x","position":[6000,6000,6000])")},
        {"a 70 MB file", grande},
        {"a document that is an array", "[{\"markups\":[]}]"},
        {"markups that are not a list", R"({"markups":{"controlPoints":[]}})"},
    };
    const QStringList antes = retrato(e.pontos);
    for (const auto& c : nada) {
        e.estudo.alterado = false;
        EXPECT_EQ(e.estudo.lerMarkups(gravar(pasta, "h.mrk.json", c.texto), true, false), 0) << c.caso;
        EXPECT_EQ(retrato(e.pontos), antes) << c.caso;
        EXPECT_FALSE(e.estudo.alterado) << c.caso;
    }

    // Points that are read, with what outside text may not bring in.
    const QString arquivo = gravar(pasta, "h.mrk.json", R"({"markups":[{"controlPoints":[
        {"label":"Id enorme","id":1e12,"position":[1,1,1]},
        {"label":"","id":-3e9,"position":[2,2,2]},
        {"label":"","id":7.9,"position":[3,3,3]},
        {"label":"<b>Sella</b>\t\u0001x","position":[4,4,4]},
        {"label":"\u03a9\u70b9Orbitale","position":[5,5,5]},
        {"label":"ok","position":[9999,0,0]}]}]})");
    // All six are read: a bad id or odd characters in a label cost a point its id or some
    // characters, never the point itself.
    ASSERT_EQ(e.estudo.lerMarkups(arquivo, false, false), 6);
    const struct {
        int id;
        const char* nome;
        double x;
    } lidos[] = {
        {500001, "Id enorme", 1},        // no id from a number out of range
        {500002, "P2", 2},               // nor an empty one: named by its place
        {7, "7", 3},                     // 7.9 is the catalogue's 7
        {500003, "<b>Sella</b>??x", 4},  // control characters as "?", the markup kept as text
        {500004, "??Orbitale", 5},       // what Latin-1 cannot hold as "?"
        {500005, "ok", 9999},            // within 10 m
    };
    ASSERT_EQ(e.pontos.lista1.size(), 7);
    EXPECT_EQ(retrato(e.pontos).first(), antes.first());
    for (const auto& l : lidos) {
        const RegistroPonto* r = porId(e.pontos, l.id);
        ASSERT_TRUE(r) << l.id;
        EXPECT_EQ(r->textoNome(), QString::fromUtf8(l.nome)) << l.id;
        // The x values keep their sign: without a coordinateSystem the position is taken as LPS
        // and stored as it stands. Read as RAS, the first would be -1.
        EXPECT_EQ(r->x, l.x) << l.id;
    }
    // Read again, the cleaned names find their own records.
    ASSERT_EQ(e.estudo.lerMarkups(arquivo, false, false), 6);
    // A label has to be cleaned before it is compared with the stored names. Compared raw,
    // "<b>Sella</b>" with its control characters would miss its record and a further point would
    // be added.
    EXPECT_EQ(e.pontos.lista1.size(), 7);
}

TEST(Marcacoes, OElementoDoDentePeloNumeroEmQualquerCaixa) {
    EstudoComPontos e;
    EXPECT_EQ(e.estudo.indiceElementoDente(12), -1);  // no element list
    e.estudo.setListener(&e.ouvinte);
    // The second entry has the right name but type 11, so it must be passed over. "Dente 123"
    // begins with "Dente 12" and must not pass for it, so the whole number has to be compared.
    const struct {
        const char* nome;
        int tipo;
    } elementos[] = {{"Dente 11", 16}, {"Dente 12", 11}, {"DENTE 12", 16}, {"dente 12", 16}, {"Dente 123", 16}};
    for (const auto& d : elementos) {
        auto* a = new CAtor();
        a->nome = QString::fromLatin1(d.nome);
        a->tipo = d.tipo;
        e.estudo.elementos->elementos << a;
    }
    // Entries 2 and 3 both fit tooth 12 and the lower index wins. Index 0 is a valid answer, as
    // the next check shows, which is why a missing tooth is reported as -1.
    EXPECT_EQ(e.estudo.indiceElementoDente(12), 2);  // the first placed object of that name
    EXPECT_EQ(e.estudo.indiceElementoDente(11), 0);
    EXPECT_EQ(e.estudo.indiceElementoDente(123), 4);
    EXPECT_EQ(e.estudo.indiceElementoDente(13), -1);
}
