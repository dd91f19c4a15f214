/*
 * Checks how a rendering filter is read and written in its text form (.flt), its two binary
 * layouts (.f3d) and its JSON form. Loading a file picks the form by extension, adds the shift
 * configured in ozradx.ini to the x of colour and scalar opacity points, and sorts those points;
 * gradient points are left alone. Saving takes the shift off again and replaces a .flt by a .f3d.
 * The raw text reader and the JSON reader apply no shift. Most tests build a filter with every
 * field set, pass it through one of these paths and compare field by field, and the rest feed
 * damaged or absent input.
 */
#include "app/CConfiguracaoGlobal.h"
#include "app/CamposBinarios.h"
#include "stores/Filtro.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <vector>

using namespace ozra::teste;
using ozra::binario::lerF64;
using ozra::binario::lerI32;

namespace {

// The folder comes from a macro set at build time, so the fixtures are found whatever the working
// directory is.
QString dados(const char* nome) {
    return QStringLiteral(OZRA_TEST_DATA_DIR "/") + QLatin1String(nome);
}

// Replaces the whole configuration file with this one setting. It has to run before the load it
// should affect.
void definirDeslocamento(int d) {
    gravarArquivo(configuracaoGlobal()->pastaBase + "/ozradx.ini",
                  QByteArray("[Config]\nshift=") + QByteArray::number(d) + "\n");
}

// The built-in filter as its resource must hold it (x, r, g, b, colour
// midpoint, colour sharpness, opacity y, opacity midpoint, opacity sharpness).
const double kFlt020[14][9] = {
    {-1000.000, 0.000, 0.000, 0.000, 0.500, 0.000, 0.000, 0.500, 0.000},
    {-925.693, 1.000, 1.000, 1.000, 0.000, 0.000, 0.000, 0.000, 0.000},
    {-797.229, 1.000, 1.000, 1.000, 0.500, 0.000, 0.006, 0.500, 0.000},
    {-404.282, 0.482, 0.536, 0.676, 0.500, 0.000, 0.000, 0.500, 0.000},
    {-321.159, 0.449, 0.541, 0.650, 0.500, 0.000, 0.000, 0.500, 0.000},
    {-192.695, 0.000, 0.502, 1.000, 0.500, 0.000, 0.000, 0.500, 0.000},
    {86.902, 1.000, 1.000, 1.000, 0.500, 0.000, 0.000, 0.500, 0.000},
    {260.705, 0.000, 0.000, 0.000, 0.500, 0.000, 0.013, 0.500, 0.000},
    {494.962, 0.502, 0.502, 0.502, 0.511, 0.000, 0.019, 0.511, 0.000},
    {850.126, 0.502, 0.502, 0.502, 0.500, 0.000, 0.026, 0.500, 0.000},
    {1416.877, 1.000, 1.000, 1.000, 0.500, 0.000, 0.058, 0.500, 0.000},
    {2444.584, 1.000, 1.000, 1.000, 0.500, 0.000, 0.032, 0.500, 0.000},
    {3963.476, 1.000, 1.000, 1.000, 0.500, 1.000, 0.045, 0.500, 1.000},
    {7190.000, 1.000, 1.000, 1.000, 0.500, 0.000, 1.000, 0.500, 0.000},
};

// The shift is expected on the x of colour and scalar points, with -1000 becoming -990 at a shift
// of 10, while the gradient points stay at 0 and 255.
void esperarFlt020(const Filtro& f, double desloc) {
    // A failed ASSERT leaves this helper but not the calling test. It has to come first because
    // the loop below indexes fourteen points.
    ASSERT_EQ(f.color.size(), 14u);
    ASSERT_EQ(f.scalarOpacity.size(), 14u);
    ASSERT_EQ(f.gradientOpacity.size(), 2u);
    for (std::size_t i = 0; i < 14; ++i) {
        // One table row serves both lists: the colour point and the opacity point at the same
        // index share the x in column 0.
        const double* l = kFlt020[i];
        const PontoCor& c = f.color[i];
        EXPECT_DOUBLE_EQ(c.x, l[0] + desloc) << i;
        EXPECT_DOUBLE_EQ(c.r, l[1]) << i;
        EXPECT_DOUBLE_EQ(c.g, l[2]) << i;
        EXPECT_DOUBLE_EQ(c.b, l[3]) << i;
        EXPECT_DOUBLE_EQ(c.midpoint, l[4]) << i;
        EXPECT_DOUBLE_EQ(c.sharpness, l[5]) << i;
        const PontoOpacidade& o = f.scalarOpacity[i];
        EXPECT_DOUBLE_EQ(o.x, l[0] + desloc) << i;
        EXPECT_DOUBLE_EQ(o.y, l[6]) << i;
        EXPECT_DOUBLE_EQ(o.midpoint, l[7]) << i;
        EXPECT_DOUBLE_EQ(o.sharpness, l[8]) << i;
    }
    EXPECT_EQ(f.gradientOpacity[0], (PontoOpacidade{0.0, 1.0, 0.5, 0.0}));
    EXPECT_EQ(f.gradientOpacity[1], (PontoOpacidade{255.0, 1.0, 0.5, 0.0}));
    EXPECT_EQ(f.interpolationType, 1);
    EXPECT_EQ(f.shade, 0);
    EXPECT_DOUBLE_EQ(f.ambient, 0.18);
    EXPECT_DOUBLE_EQ(f.diffuse, 0.46);
    EXPECT_DOUBLE_EQ(f.specular, 0.25);
    EXPECT_DOUBLE_EQ(f.specularPower, 38.0);
    EXPECT_DOUBLE_EQ(f.scalarOpacityUnitDistance, 0.25);
    EXPECT_EQ(f.disableGradientOpacity, 0);
    EXPECT_EQ(f.clamping, 1);
    EXPECT_EQ(f.colorSpace, 1);
}

/// A filter with every field set and texts that a careless encoder breaks.
Filtro filtroCompleto() {
    Filtro f;
    // More than 300 characters, longer than the record's name field, with quotes and letters
    // outside ASCII in the part that survives the cut.
    f.nome = QString::fromUtf8("/tmp/Açúcar \"<&>\" ") + QString(300, QLatin1Char('n'));
    f.interpolationType = 1;
    f.shade = 1;
    f.ambient = 0.1;
    f.diffuse = 0.7;
    f.specular = 0.2;
    f.specularPower = 10.5;
    f.scalarOpacityUnitDistance = 0.8;
    f.disableGradientOpacity = 1;
    f.clamping = 1;
    f.colorSpace = 2;
    f.background = {{12.0, 34.0, 250.0}};
    f.bloqueado = 'V';
    f.tag = QString::fromUtf8("ção<&>");
    f.descricao = QString::fromUtf8("Descrição \"entre aspas\" & <marcas>");
    f.color = {
        {-1000.0, 0.0, 0.0, 0.0, 0.5, 0.0}, {-200.5, 0.5, 0.5, 0.5, 0.4, 0.1}, {3000.0, 1.0, 1.0, 1.0, 0.5, 1.0}};
    f.scalarOpacity = {{-1000.0, 0.0, 0.5, 0.0}, {400.25, 0.3, 0.5, 0.0}};
    // Deliberately out of order, 255 before 0, so that a reader or writer that sorts gradient
    // points is noticed.
    f.gradientOpacity = {{255.0, 1.0, 0.5, 0.0}, {0.0, 0.2, 0.5, 0.0}};
    return f;
}

// Leaves out nome, which a load from file replaces by the path, and deslocamento, which depends on
// the installation. Numbers are compared exactly, since both the binary and the JSON form must
// bring back the same doubles.
void esperarMesmosCampos(const Filtro& a, const Filtro& b) {
    EXPECT_EQ(a.interpolationType, b.interpolationType);
    EXPECT_EQ(a.shade, b.shade);
    EXPECT_EQ(a.ambient, b.ambient);
    EXPECT_EQ(a.diffuse, b.diffuse);
    EXPECT_EQ(a.specular, b.specular);
    EXPECT_EQ(a.specularPower, b.specularPower);
    EXPECT_EQ(a.scalarOpacityUnitDistance, b.scalarOpacityUnitDistance);
    EXPECT_EQ(a.disableGradientOpacity, b.disableGradientOpacity);
    EXPECT_EQ(a.clamping, b.clamping);
    EXPECT_EQ(a.colorSpace, b.colorSpace);
    EXPECT_EQ(a.background, b.background);
    EXPECT_EQ(a.bloqueado, b.bloqueado);
    EXPECT_EQ(a.versao, b.versao);
    EXPECT_EQ(a.tag, b.tag);
    EXPECT_EQ(a.descricao, b.descricao);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.scalarOpacity, b.scalarOpacity);
    EXPECT_EQ(a.gradientOpacity, b.gradientOpacity);
}

}  // namespace

TEST(Filtro, NewRecordHasTheDefaults) {
    const Filtro f;
    EXPECT_TRUE(f.nome.isEmpty());
    EXPECT_EQ(f.bloqueado, 'F');
    EXPECT_EQ(f.versao, QLatin1String("novo"));
    EXPECT_TRUE(f.color.empty() && f.scalarOpacity.empty() && f.gradientOpacity.empty());
    const QByteArray img = f.registroBinario();
    // The record has a fixed size of 1136 bytes, and in a file the point lists start right behind
    // it.
    ASSERT_EQ(img.size(), 1136);
    // The length is given explicitly so that the terminating zero is part of the comparison.
    EXPECT_EQ(img.mid(320, 5), QByteArray("novo\0", 5));
    EXPECT_EQ(img.at(288), 'F');
    EXPECT_EQ(img.mid(296, 24), QByteArray(24, '\0'));
}

TEST(Filtro, BuiltInResourceReadsAsItsTableGives) {
    definirDeslocamento(10);  // the raw reader never shifts
    Filtro f;
    f.nome = QStringLiteral("mantido");
    ASSERT_TRUE(f.carregarTextoBruto(QStringLiteral(":/img/img/FLT020.flt")));
    esperarFlt020(f, 0.0);
    EXPECT_EQ(f.background, (std::array<double, 3>{{0.0, 0.0, 0.0}}));
    // The raw reader fills in settings and points but does not take over the path as the name.
    EXPECT_EQ(f.nome, QLatin1String("mantido"));
    EXPECT_EQ(f.deslocamento, 0);
}

// Here a failed read wipes the earlier settings and points. The text loader that applies the shift
// behaves differently: it leaves the filter as it was.
TEST(Filtro, RawReaderOfAMissingFileZeroesEverySetting) {
    Filtro f = filtroCompleto();
    EXPECT_FALSE(f.carregarTextoBruto(pastaPessoal() + "/nada.flt"));
    EXPECT_TRUE(f.color.empty());
    EXPECT_EQ(f.interpolationType, 0);
    EXPECT_EQ(f.specularPower, 0.0);
    EXPECT_EQ(f.background, (std::array<double, 3>{{0.0, 0.0, 0.0}}));
}

TEST(Filtro, CurrentLayoutFixtureReads) {
    Filtro f;
    ASSERT_TRUE(f.carregarBinario(dados("filtro_novo.f3d"), false));
    // The name becomes the path the filter was loaded from, whatever the record holds.
    EXPECT_EQ(f.nome, dados("filtro_novo.f3d"));
    EXPECT_EQ(f.interpolationType, 1);
    EXPECT_EQ(f.shade, 1);
    EXPECT_DOUBLE_EQ(f.ambient, 0.18);
    EXPECT_DOUBLE_EQ(f.specularPower, 38.0);
    EXPECT_EQ(f.clamping, 1);
    EXPECT_EQ(f.colorSpace, 1);
    EXPECT_EQ(f.background, (std::array<double, 3>{{10.0, 20.0, 30.0}}));
    EXPECT_EQ(f.bloqueado, 'V');
    EXPECT_EQ(f.versao, QLatin1String("novo"));
    EXPECT_EQ(f.tag, QLatin1String("osso"));
    EXPECT_EQ(f.descricao, QString::fromUtf8("Descrição \"<&>\""));
    ASSERT_EQ(f.color.size(), 3u);
    // Sorted by x; gradient points keep their file order.
    EXPECT_EQ(f.color[0].x, -500.0);
    EXPECT_EQ(f.color[1], (PontoCor{100.0, 1.0, 0.5, 0.25, 0.5, 0.0}));
    EXPECT_EQ(f.color[2].x, 1500.0);
    ASSERT_EQ(f.scalarOpacity.size(), 2u);
    EXPECT_EQ(f.scalarOpacity[0].x, -500.0);
    ASSERT_EQ(f.gradientOpacity.size(), 2u);
    EXPECT_EQ(f.gradientOpacity[0].x, 255.0);
    EXPECT_EQ(f.gradientOpacity[1].x, 0.0);
}

TEST(Filtro, OldLayoutUpgradesToTheCurrentOne) {
    Filtro f;
    // Leftovers from an earlier filter, which the older layout has no values for; the load must
    // clear them instead of mixing two filters.
    f.tag = QStringLiteral("velho");
    f.descricao = QStringLiteral("velha");
    f.reservado = "xyz";
    // carregar takes the current layout first and falls back on the marker.
    ASSERT_TRUE(f.carregar(dados("filtro_antigo.f3d")));
    EXPECT_EQ(f.versao, QLatin1String("novo"));
    EXPECT_TRUE(f.tag.isEmpty());
    EXPECT_TRUE(f.descricao.isEmpty());
    EXPECT_TRUE(f.reservado.isEmpty());
    EXPECT_EQ(f.bloqueado, 'F');  // stored 'X'
    EXPECT_DOUBLE_EQ(f.diffuse, 0.46);
    EXPECT_EQ(f.background, (std::array<double, 3>{{10.0, 20.0, 30.0}}));
    // Points start right after the 416-byte record.
    ASSERT_EQ(f.color.size(), 2u);
    EXPECT_EQ(f.color[0].x, -500.0);
    EXPECT_EQ(f.color[1].x, 100.0);
    ASSERT_EQ(f.scalarOpacity.size(), 2u);
    ASSERT_EQ(f.gradientOpacity.size(), 1u);
    EXPECT_EQ(f.gradientOpacity[0].x, 255.0);

    // Saved, it is a current-layout file that reads back the same.
    const QString novo = pastaPessoal() + "/antigo.f3d";
    ASSERT_TRUE(f.salvar(novo));
    const QByteArray bytes = lerArquivo(novo);
    // Each list is a 4-byte count followed by its points, 48 bytes for a colour point and 32 for
    // an opacity point. That makes 1136 + 100 + 68 + 36 = 1340 bytes.
    ASSERT_EQ(bytes.size(), 1136 + 4 + 2 * 48 + 4 + 2 * 32 + 4 + 32);
    EXPECT_EQ(bytes.mid(320, 5), QByteArray("novo\0", 5));
    EXPECT_EQ(bytes.at(325), '\0');
    EXPECT_EQ(bytes.at(335), '\0');
    EXPECT_EQ(bytes.at(635), '\0');
    Filtro g;
    ASSERT_TRUE(g.carregar(novo));
    esperarMesmosCampos(f, g);
}

TEST(Filtro, ScannerShiftMovesColourAndScalarPointsOnLoadOnly) {
    definirDeslocamento(10);
    // Read without the shift, as a reference for the JSON check at the end.
    Filtro ref;
    ASSERT_TRUE(ref.carregarTextoBruto(QStringLiteral(":/img/img/FLT020.flt")));
    const QString flt = pastaPessoal() + "/FLT020.flt";
    gravarArquivo(flt, lerArquivo(QStringLiteral(":/img/img/FLT020.flt")));

    Filtro texto;
    ASSERT_TRUE(texto.carregar(flt));  // ".flt": text form
    EXPECT_EQ(texto.nome, flt);
    // The filter remembers the shift that was added, which lets a later save take it off again.
    EXPECT_EQ(texto.deslocamento, 10);
    esperarFlt020(texto, 10.0);

    Filtro binario;
    ASSERT_TRUE(binario.carregarBinario(dados("filtro_novo.f3d"), false));
    // The stored -500 and 100 become -490 and 110, while the gradient points at 255 and 0 do not
    // move.
    EXPECT_EQ(binario.color[0].x, -490.0);
    EXPECT_EQ(binario.color[1].x, 110.0);
    EXPECT_EQ(binario.scalarOpacity[0].x, -490.0);
    EXPECT_EQ(binario.gradientOpacity[0].x, 255.0);
    EXPECT_EQ(binario.gradientOpacity[1].x, 0.0);

    Filtro json;
    // JSON carries the points as they are, so reading it adds nothing even though a shift of 10 is
    // configured.
    json.lerJson(ref.paraJson());
    EXPECT_EQ(json.color, ref.color);
    EXPECT_EQ(json.deslocamento, 0);
}

TEST(Filtro, LoadSaveLoadGivesTheSameFilterUnderAShift) {
    definirDeslocamento(10);
    const QString flt = pastaPessoal() + "/FLT020.flt";
    gravarArquivo(flt, lerArquivo(QStringLiteral(":/img/img/FLT020.flt")));
    Filtro a;
    ASSERT_TRUE(a.carregar(flt));
    // Given the .flt path, this writes the .f3d beside it and then removes the text file.
    ASSERT_TRUE(a.salvar(flt));
    // The text file is replaced by the binary one.
    EXPECT_FALSE(QFileInfo::exists(flt));
    const QString f3d = pastaPessoal() + "/FLT020.f3d";
    ASSERT_TRUE(QFileInfo::exists(f3d));
    // The file holds the points without the installation's shift.
    const QByteArray bytes = lerArquivo(f3d);
    ASSERT_GE(bytes.size(), 1136 + 4 + 48);
    // The colour count sits right behind the record at 1136, so the first point's x is at 1140.
    EXPECT_EQ(lerI32(bytes.constData(), 1136), 14);
    // The x went from -1000 to -990 and back, so a small rounding error is allowed for.
    EXPECT_NEAR(lerF64(bytes.constData(), 1140), -1000.0, 1e-9);

    // Repeated because a shift left in the file would add up: the first x would be -990 after one
    // round and -980 after two.
    for (int volta = 0; volta < 3; ++volta) {
        Filtro b;
        ASSERT_TRUE(b.carregar(f3d));
        esperarFlt020(b, 10.0);
        ASSERT_TRUE(b.salvar(f3d));
    }
}

TEST(Filtro, TextAndBinaryAreChosenByTheExactExtension) {
    Filtro modelo = filtroCompleto();
    const QString maiusculo = pastaPessoal() + "/X.FLT";
    // Holds binary content under an upper-case extension, so a load that took it for text could
    // not give the model's points.
    gravarArquivo(maiusculo, modelo.corpoBinario(false));
    Filtro f;
    ASSERT_TRUE(f.carregar(maiusculo));  // ".FLT" is not ".flt": binary
    EXPECT_EQ(f.color, modelo.color);

    // Loading compares the extension exactly, but saving ignores its case: X.FLT is read as binary
    // and is still replaced by X.f3d.
    ASSERT_TRUE(f.salvar(maiusculo));
    EXPECT_TRUE(QFileInfo::exists(pastaPessoal() + "/X.f3d"));
    EXPECT_FALSE(QFileInfo::exists(maiusculo));
}

TEST(Filtro, RenameTouchesOnlyTheFinalExtension) {
    const struct {
        const char* entrada;
        const char* saida;
    } casos[] = {
        {"/a/b.flt", "/a/b.f3d"},
        {"/a/b.FLT", "/a/b.f3d"},
        {"/a/meus.flt/b.flt", "/a/meus.flt/b.f3d"},
        {"/a/meus.flt/b.f3d", "/a/meus.flt/b.f3d"},
        {"/a/b.flt.bak", "/a/b.flt.bak"},
        {"/a/b.f3d", "/a/b.f3d"},
    };
    // Looks at the end of the path alone: a folder called meus.flt keeps its name, and
    // "/a/b.flt.bak" is unchanged because .flt is not the final extension.
    for (const auto& c : casos) EXPECT_EQ(Filtro::caminhoSaida(c.entrada), QString(c.saida)) << c.entrada;

    // A folder named like a filter keeps its name on a real save.
    const QString pasta = pastaPessoal() + "/velhos.flt";
    ASSERT_TRUE(QDir().mkpath(pasta));
    ASSERT_TRUE(filtroCompleto().salvar(pasta + "/a.flt"));
    EXPECT_TRUE(QFileInfo::exists(pasta + "/a.f3d"));
}

TEST(Filtro, BinaryRoundTripKeepsEveryFieldAndCutsLongTexts) {
    const Filtro a = filtroCompleto();
    const QString caminho = pastaPessoal() + "/completo.f3d";
    ASSERT_TRUE(a.salvar(caminho));
    const QByteArray bytes = lerArquivo(caminho);
    // The name field holds the Latin-1 path cut to 199 bytes and a NUL.
    EXPECT_EQ(bytes.left(199), a.nome.toLatin1().left(199));
    EXPECT_EQ(bytes.at(199), '\0');
    EXPECT_EQ(bytes.mid(296, 24), QByteArray(24, '\0'));

    Filtro b;
    ASSERT_TRUE(b.carregar(caminho));
    EXPECT_EQ(b.nome, caminho);
    // Loading sorts the colour and scalar points, so the expected filter has to be sorted in the
    // same way before comparing.
    Filtro ordenado = a;
    ordenado.ordenarPontos();
    esperarMesmosCampos(ordenado, b);
    // Gradient points are never sorted.
    EXPECT_EQ(b.gradientOpacity[0].x, 255.0);

    Filtro longo;
    // Thirteen characters are cut to nine, and the 400 of the description below to 299.
    longo.tag = QStringLiteral("0123456789ABC");
    longo.descricao = QString(400, QLatin1Char('d'));
    Filtro lido;
    lido.lerRegistroBinario(longo.registroBinario().constData(), Filtro::tamanhoRegistro, false);
    EXPECT_EQ(lido.tag, QLatin1String("012345678"));
    EXPECT_EQ(lido.descricao, QString(299, QLatin1Char('d')));
}

TEST(Filtro, DocumentSavedUnderAFilterNameIsNotLoaded) {
    const QString caminho = pastaPessoal() + "/pagina.f3d";
    QByteArray html = "<!DOCTYPE html><html><body>not found</body></html>";
    // Padding takes the page beyond the 1136 bytes of a record, so length alone cannot rule it out
    // and the content has to.
    html += QByteArray(2000, ' ');
    gravarArquivo(caminho, html);
    Filtro f = filtroCompleto();
    const Filtro antes = f;
    EXPECT_FALSE(f.carregar(caminho));
    // A rejected document leaves every setting, the points and the name as they were, unlike an
    // absent binary file, which clears the points.
    esperarMesmosCampos(antes, f);
    EXPECT_EQ(f.nome, antes.nome);
    EXPECT_EQ(lerArquivo(caminho), html);
}

TEST(Filtro, TruncatedAndHostileBinaryFiles) {
    const Filtro modelo = filtroCompleto();
    const QByteArray corpo = modelo.corpoBinario(false);
    struct Caso {
        const char* nome;
        QByteArray bytes;
        // The number of points each list should hold after the load: whole points present in the
        // data count, whatever the stored count claims.
        std::size_t cores, escalares, gradientes;
    };
    QByteArray contagemGrande = modelo.registroBinario();
    // The count is stored low byte first, so these bytes are the largest positive 32-bit number.
    // Reserving memory for it before looking at the data would fail.
    contagemGrande += QByteArray::fromHex("ffffff7f");  // 2^31 - 1 colour points, two present
    contagemGrande += corpo.mid(1136 + 4, 2 * 48);
    // Low byte first, these bytes are -10, which must be taken as no points.
    QByteArray contagemNegativa = modelo.registroBinario() + QByteArray::fromHex("f6ffffff");
    // In the first case one whole point of 48 bytes and 20 bytes of the next remain, which gives
    // one. In the second all three colour points are there, but just two of the four bytes of the
    // scalar count, so the scalar list stays empty.
    const std::vector<Caso> casos = {
        {"cut inside the colour points", corpo.left(1136 + 4 + 48 + 20), 1, 0, 0},
        {"cut after the scalar count", corpo.left(1136 + 4 + 3 * 48 + 2), 3, 0, 0},
        {"count far beyond the data", contagemGrande, 2, 0, 0},
        {"negative count", contagemNegativa, 0, 0, 0},
        {"record only", corpo.left(1136), 0, 0, 0},
        {"empty file", QByteArray(), 0, 0, 0},
    };
    for (const Caso& c : casos) {
        const QString caminho = pastaPessoal() + "/t.f3d";
        gravarArquivo(caminho, c.bytes);
        Filtro f;
        // The result is not checked, because these cases are about the state left behind, which
        // must be usable after damaged input too.
        f.carregar(caminho);
        EXPECT_EQ(f.color.size(), c.cores) << c.nome;
        EXPECT_EQ(f.scalarOpacity.size(), c.escalares) << c.nome;
        EXPECT_EQ(f.gradientOpacity.size(), c.gradientes) << c.nome;
        EXPECT_EQ(f.nome, caminho) << c.nome;
        EXPECT_EQ(f.versao, QLatin1String("novo")) << c.nome;
    }

    // A record cut short keeps the fields it does not reach.
    const QString curto = pastaPessoal() + "/curto.f3d";
    // 230 bytes reach past ambient and diffuse but not to the end of specularPower, which
    // therefore keeps the 77 set below.
    gravarArquivo(curto, modelo.registroBinario().left(230));
    Filtro f;
    f.specularPower = 77.0;
    f.carregar(curto);
    EXPECT_EQ(f.ambient, modelo.ambient);
    EXPECT_EQ(f.diffuse, modelo.diffuse);
    EXPECT_EQ(f.specularPower, 77.0);
}

TEST(Filtro, MissingBinaryFileClearsPointsAndTakesThePath) {
    Filtro f = filtroCompleto();
    const QString caminho = pastaPessoal() + "/nao-existe.f3d";
    // An absent binary file still sets the name and clears the points, but the settings stay, as
    // the specular power of 10.5 shows.
    EXPECT_FALSE(f.carregarBinario(caminho, false));
    EXPECT_EQ(f.nome, caminho);
    EXPECT_TRUE(f.color.empty() && f.scalarOpacity.empty() && f.gradientOpacity.empty());
    EXPECT_EQ(f.specularPower, 10.5);

    Filtro t = filtroCompleto();
    const QString texto = pastaPessoal() + "/nao-existe.flt";
    // The text loader leaves the filter untouched in the same situation, name and points included.
    EXPECT_FALSE(t.carregarTexto(texto));
    esperarMesmosCampos(filtroCompleto(), t);
    EXPECT_EQ(t.nome, filtroCompleto().nome);
}

// The text holds three counted lists, then a line of settings that ends in the colour space, then
// an optional background. Reading stops at the first token that is not a number or at the end of
// the data, and keeps what was read so far.
TEST(Filtro, TextFormWithBackgroundGarbageAndShortData) {
    const struct {
        const char* nome;
        const char* texto;
        std::size_t cores;
        double fundo0;
        int colorSpace;
    } casos[] = {
        {"with background", "1\n-5 1 1 1 0.5 0\n0\n0\n1 0 0.1 0.2 0.3 4 0.5 0 1 2\n 10 20 30\n", 1, 10.0, 2},
        {"without background", "1\n-5 1 1 1 0.5 0\n0\n0\n1 0 0.1 0.2 0.3 4 0.5 0 1 2\n", 1, 99.0, 2},
        {"count beyond the data", "99999999\n-5 1 1 1 0.5 0\n", 1, 99.0, 7},
        {"garbage stops the data", "2\n-5 1 1 1 0.5 0\nxx 1 1 1 1 1\n0 0 1 1 1 1 1 1 1 1\n", 1, 99.0, 7},
        {"decimal comma is not a number", "1\n-5,5 1 1 1 0.5 0\n", 0, 99.0, 7},
    };
    for (const auto& c : casos) {
        const QString caminho = pastaPessoal() + "/t.flt";
        gravarArquivo(caminho, c.texto);
        Filtro f;
        // Marker values: a 99 or a 7 that survives shows that the reading did not get as far as
        // that field.
        f.background = {{99.0, 99.0, 99.0}};
        f.colorSpace = 7;
        f.bloqueado = 'Q';
        // Short or garbled text still counts as loaded. With "xx" in the second point, one point
        // is kept and the settings behind it are not read.
        ASSERT_TRUE(f.carregarTexto(caminho)) << c.nome;
        EXPECT_EQ(f.color.size(), c.cores) << c.nome;
        EXPECT_EQ(f.background[0], c.fundo0) << c.nome;
        EXPECT_EQ(f.colorSpace, c.colorSpace) << c.nome;
        // The text form has no such field, so loading it resets the value instead of keeping the
        // earlier 'Q'.
        EXPECT_EQ(f.bloqueado, 'F') << c.nome;
    }
}

TEST(Filtro, JsonRoundTripAndDefaults) {
    Filtro a = filtroCompleto();
    // Replaces the name of over 300 characters by a short one, because reading JSON cuts it to 199
    // and the comparison of names would fail.
    a.nome = QString::fromUtf8("nome \"<&>\" çã");
    // Reading JSON sorts the colour and scalar points too, so the original must be in that order
    // before it is compared.
    a.ordenarPontos();
    const QJsonObject o = a.paraJson();
    // Written as the character's code, 86 for 'V', and not as a text.
    EXPECT_EQ(o.value("bloqueado").toInt(), 86);
    EXPECT_EQ(o.value("color").toArray().size(), 3);
    // The background is spread over one key per component, here the third.
    EXPECT_EQ(o.value("background2").toDouble(), 250.0);

    // Through text, as the cloud workstation exchanges it.
    Filtro b;
    b.lerJson(QJsonDocument::fromJson(QJsonDocument(o).toJson()).object());
    esperarMesmosCampos(a, b);
    EXPECT_EQ(b.nome, a.nome);

    Filtro c = filtroCompleto();
    // Keys that are absent do not keep the old value: the colour points go, the specular power
    // becomes 0 and the version becomes empty instead of "novo".
    QJsonObject parcial;
    parcial.insert("bloqueado", 70);
    parcial.insert("tag", "0123456789ABC");
    parcial.insert("nome", QString(250, QLatin1Char('z')));
    // Three entries of different quality: the unknown key is ignored, absent values count as 0,
    // and the bare number 3 becomes a point of zeros. Sorting then gives x = -5, 0, 5.
    parcial.insert("scalarOpacity",
                   QJsonArray{QJsonObject{{"x", 5.0}, {"y", 0.5}, {"extra", "ignorado"}}, QJsonObject{{"x", -5.0}}, 3});
    c.lerJson(parcial);
    EXPECT_EQ(c.bloqueado, 'F');
    EXPECT_TRUE(c.versao.isEmpty());
    EXPECT_EQ(c.tag, QLatin1String("012345678"));
    EXPECT_EQ(c.nome.size(), 199);
    EXPECT_TRUE(c.color.empty());
    EXPECT_EQ(c.specularPower, 0.0);
    ASSERT_EQ(c.scalarOpacity.size(), 3u);
    EXPECT_EQ(c.scalarOpacity[0], (PontoOpacidade{-5.0, 0.0, 0.0, 0.0}));
    EXPECT_EQ(c.scalarOpacity[1], (PontoOpacidade{0.0, 0.0, 0.0, 0.0}));
    EXPECT_EQ(c.scalarOpacity[2], (PontoOpacidade{5.0, 0.5, 0.0, 0.0}));
}

TEST(Filtro, FailedSaveKeepsTheOldFileAndSaysSo) {
    const QString caminho = pastaPessoal() + "/bom.flt";
    gravarArquivo(caminho, "texto antigo");
    // The output's folder is a file: nothing can be written there.
    const QString bloqueio = pastaPessoal() + "/arquivo";
    // A plain file where the path needs a folder makes the write fail on any platform, without
    // relying on permissions.
    gravarArquivo(bloqueio, "x");
    EXPECT_FALSE(filtroCompleto().salvar(bloqueio + "/f.f3d"));
    // The .f3d cannot be made beside a .flt whose folder is fine but whose
    // target name is taken by a folder: the text file stays.
    ASSERT_TRUE(QDir().mkpath(pastaPessoal() + "/bom.f3d"));
    // The text file may be removed only after the .f3d has been written; in the other order this
    // failure would lose both.
    EXPECT_FALSE(filtroCompleto().salvar(caminho));
    EXPECT_EQ(lerArquivo(caminho), QByteArray("texto antigo"));
}

TEST(PontosTransferencia, JsonFormsOfTheNodes) {
    const PontoCor c{-350.0, 0.5, 0.5, 0.5, 0.25, 0.75};
    PontoCor c2;
    // Goes through JSON text and back, so the doubles must also survive being printed and parsed.
    c2.lerJson(QJsonDocument::fromJson(QJsonDocument(c.paraJson()).toJson()).object());
    EXPECT_EQ(c2, c);
    // QJsonObject keeps its keys sorted, so the list is alphabetical and not in member order.
    EXPECT_EQ(c.paraJson().keys(), (QStringList{"b", "g", "midpoint", "r", "sharpness", "x"}));

    PontoOpacidade o;
    // Set beforehand to show that an absent key resets the member to 0. The text given for
    // sharpness is of the wrong type and counts as 0 as well.
    o.midpoint = 9;
    o.lerJson(QJsonObject{{"x", 12.5}, {"y", 0.4}, {"outra", 1}, {"sharpness", "texto"}});
    EXPECT_EQ(o, (PontoOpacidade{12.5, 0.4, 0.0, 0.0}));
    EXPECT_EQ(PontoOpacidade().paraJson().size(), 4);

    // Six doubles of 8 bytes: x comes first at 0 and sharpness last at 40.
    char b[48];
    c.paraBytes(b);
    EXPECT_EQ(PontoCor::deBytes(b), c);
    EXPECT_EQ(lerF64(b, 0), -350.0);
    EXPECT_EQ(lerF64(b, 40), 0.75);
}
