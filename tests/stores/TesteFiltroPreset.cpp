// The 2D filter preset file, its text fall-back and the preset names that
// become file names.
#include "stores/CFiltroPreset.h"

#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"

#include <QDir>

#include <cstring>
#include <limits>

#include <gtest/gtest.h>

namespace {
// The macro has to be a plain string literal: it is joined to "/" before QStringLiteral turns the
// whole into a QString at compile time.
QString dado(const char* nome) {
    return QStringLiteral(OZRA_TEST_DATA_DIR "/") + QLatin1String(nome);
}

// Checks a block against the numbers the fixture preset.f2d holds for position i. Five fields grow
// with i, so block 1 has sharpen 2, raio 1.5, window 401, level 41 and thickness 3.5, and a block
// read into the wrong view fails. The other three are the same in each block.
void conferirBloco(const ParametrosImagem2d& b, int i) {
    EXPECT_EQ(b.sharpen, i + 1);
    EXPECT_DOUBLE_EQ(b.raio, 0.5 + i);
    EXPECT_DOUBLE_EQ(b.window, 400.0 + i);
    EXPECT_DOUBLE_EQ(b.level, 40.0 + i);
    EXPECT_DOUBLE_EQ(b.ambiente, 0.1);
    EXPECT_DOUBLE_EQ(b.difuso, 0.9);
    EXPECT_DOUBLE_EQ(b.opacidade, 1.0);
    EXPECT_DOUBLE_EQ(b.thickness, 2.5 + i);
}
}  // namespace

TEST(FiltroPreset, BinaryFixtureReadsAndWritesBackIdentically) {
    CFiltroPreset p;
    p.carregar(dado("preset.f2d"));
    conferirBloco(p.mpr2d, 0);
    conferirBloco(p.pan2d, 1);
    conferirBloco(p.cortes2d, 2);
    // The copy goes to another path, so the fixture stays as it is. Comparing whole files also
    // covers bytes that none of the field checks look at.
    const QString caminho = ozra::teste::pastaPessoal() + "/copia.f2d";
    ASSERT_TRUE(p.salvar(caminho));
    EXPECT_EQ(ozra::teste::lerArquivo(caminho), ozra::teste::lerArquivo(dado("preset.f2d")));
}

TEST(FiltroPreset, TextFormFillsAllThreeBlocks) {
    // Both files are read by the text path. The number is the window expected in mpr2d, and
    // through the inner loop in the other two blocks as well; 0 is what a new preset holds when
    // nothing could be parsed.
    const struct {
        const char* arquivo;
        double window;
    } casos[] = {
        {"preset_texto.f2d", 400},
        // Binary, but its mpr2d level of 0.00005 looks like text bytes: read
        // again as text (which parses nothing here).
        {"preset_falso.f2d", 0},
    };
    for (const auto& c : casos) {
        CFiltroPreset p;
        p.carregar(dado(c.arquivo));
        EXPECT_DOUBLE_EQ(p.mpr2d.window, c.window) << c.arquivo;
        // The text form carries one set of values, which must reach all three views alike. It has
        // no thickness, so that field is expected to be 0.
        for (const ParametrosImagem2d* b : {&p.pan2d, &p.cortes2d}) {
            EXPECT_DOUBLE_EQ(b->window, p.mpr2d.window);
            EXPECT_DOUBLE_EQ(b->level, p.mpr2d.level);
            EXPECT_DOUBLE_EQ(b->raio, p.mpr2d.raio);
            EXPECT_EQ(b->sharpen, p.mpr2d.sharpen);
            EXPECT_DOUBLE_EQ(b->thickness, 0);
        }
    }
    CFiltroPreset t;
    t.carregar(dado("preset_texto.f2d"));
    EXPECT_DOUBLE_EQ(t.mpr2d.level, 40);
    EXPECT_DOUBLE_EQ(t.mpr2d.ambiente, 0.1);
    EXPECT_DOUBLE_EQ(t.mpr2d.difuso, 0.9);
    EXPECT_DOUBLE_EQ(t.mpr2d.opacidade, 1);
    EXPECT_EQ(t.mpr2d.sharpen, 2);
    EXPECT_DOUBLE_EQ(t.mpr2d.raio, 0.5);
}

TEST(FiltroPreset, LevelExactlyZeroIsNotTakenForText) {
    CFiltroPreset p;
    // The two windows differ on purpose. The text path would give the three blocks one common
    // window, so reading back 2000 and 1000 shows that the file was taken as binary although its
    // first level is 0.
    p.mpr2d.window = 2000;
    p.pan2d.window = 1000;
    p.mpr2d.level = 0;
    const QString caminho = ozra::teste::pastaPessoal() + "/zero.f2d";
    ASSERT_TRUE(p.salvar(caminho));
    CFiltroPreset lido;
    lido.carregar(caminho);
    EXPECT_DOUBLE_EQ(lido.mpr2d.window, 2000);
    EXPECT_DOUBLE_EQ(lido.pan2d.window, 1000);
}

TEST(FiltroPreset, ShortOrMissingFileFillsOnlyItsWholeBlocks) {
    CFiltroPreset p;
    // Values set before loading, to show later that blocks not read keep them.
    p.cortes2d.window = 77;
    p.pan2d.level = 5;
    const QString curto = ozra::teste::pastaPessoal() + "/curto.f2d";
    // 88 bytes hold block 0 and the first 24 bytes of block 1. The window of block 1, at bytes 80
    // to 87, is complete in the file, yet it must not be loaded: the checks below expect 0 and not
    // 401.
    ozra::teste::gravarArquivo(curto, ozra::teste::lerArquivo(dado("preset.f2d")).left(64 + 24));
    const CFiltroPreset::Leitura l = p.carregar(curto);
    conferirBloco(p.mpr2d, 0);
    // The cut block is not read at all: no half of a value is laid over it.
    EXPECT_EQ(p.pan2d.sharpen, 0);
    EXPECT_DOUBLE_EQ(p.pan2d.window, 0);
    EXPECT_DOUBLE_EQ(p.pan2d.level, 5);
    EXPECT_DOUBLE_EQ(p.cortes2d.window, 77);
    EXPECT_TRUE(l.aberto);
    // The size reported is that of the whole file, including the 24 bytes that were not used.
    EXPECT_EQ(l.tamanho, 88);
    EXPECT_TRUE(l.lido[0]);
    EXPECT_FALSE(l.lido[1]);
    EXPECT_FALSE(l.lido[2]);

    // A file that does not exist leaves the preset as it was and reports neither an open file nor
    // a block read.
    CFiltroPreset q;
    q.mpr2d.window = 3;
    const CFiltroPreset::Leitura nenhum = q.carregar(ozra::teste::pastaPessoal() + "/nao_existe.f2d");
    EXPECT_DOUBLE_EQ(q.mpr2d.window, 3);
    EXPECT_FALSE(nenhum.aberto);
    EXPECT_EQ(nenhum.blocosLidos(), 0);
}

TEST(FiltroPreset, PresetNamesNeverLeaveTheFilterFolder) {
    // cleanPath on both sides removes doubled slashes, so only the folders and names are compared.
    const QString filtros = QDir::cleanPath(configuracaoGlobal()->pastaDados + "/Filtros");
    // "Sem Grupo" and an empty group both mean the filter folder itself; another group becomes a
    // subfolder.
    EXPECT_EQ(QDir::cleanPath(CFiltroPreset::caminhoPreset("Sem Grupo", "Osso")), filtros + "/Osso.f2d");
    EXPECT_EQ(QDir::cleanPath(CFiltroPreset::caminhoPreset("", "Osso")), filtros + "/Osso.f2d");
    EXPECT_EQ(QDir::cleanPath(CFiltroPreset::caminhoPreset("Tomo", "Osso")), filtros + "/Tomo/Osso.f2d");
    // Each pair must give an empty path: a separator or ".." in the group or in the name, or an
    // empty name. An empty group is not among them, as it is valid.
    const struct {
        const char* grupo;
        const char* nome;
    } maus[] = {{"Tomo", "../x"}, {"Tomo", "a/b"}, {"..", "x"}, {"a/b", "x"}, {"Tomo", ""}, {"Tomo", ".."}};
    for (const auto& m : maus)
        EXPECT_TRUE(CFiltroPreset::caminhoPreset(m.grupo, m.nome).isEmpty()) << m.grupo << " " << m.nome;
    // The folder is found whatever its case.
    QDir().mkpath(configuracaoGlobal()->pastaDados + "/filtros/tomo");
    // The folder is made only after the checks above, since they expect the spelling "Filtros".
    // Once "filtros/tomo" exists, its own spelling is used for the group "Tomo" too.
    EXPECT_EQ(QDir::cleanPath(CFiltroPreset::caminhoPreset("Tomo", "Osso")),
              QDir::cleanPath(configuracaoGlobal()->pastaDados + "/filtros/tomo/Osso.f2d"));
}

// What a file of each length or content gives: only whole 64-byte blocks,
// only blocks a view can take, the text form on all three; a block not read
// keeps the values it had.
TEST(FiltroPreset, OnlyWholeSoundBlocksAreRead) {
    const QByteArray cheio = ozra::teste::lerArquivo(dado("preset.f2d"));
    // Three blocks of 64 bytes. The offsets and cuts in the table below count on this size, so the
    // test stops here if the fixture has another.
    ASSERT_EQ(cheio.size(), 192);
    // Returns a copy of the fixture with one double replaced, at byte bloco * 64 + deslocamento;
    // (1, 16) writes bytes 80 to 87. data() detaches the copy, so cheio is unchanged for the next
    // rows.
    const auto comValor = [&](int bloco, int deslocamento, double v) {
        QByteArray d = cheio;
        std::memcpy(d.data() + bloco * 64 + deslocamento, &v, sizeof v);
        return d;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // lidos tells which blocks must be read, texto whether the file was taken as text. A bad value
    // rejects its own block only: with NaN in the middle one, the first and third are still read.
    // Left-over bytes are ignored, as with 191 bytes, which give two blocks and 63 bytes unused.
    const struct {
        const char* nome;
        QByteArray conteudo;
        bool lidos[3];
        bool texto;
    } casos[] = {
        {"0 bytes", QByteArray(), {false, false, false}, false},
        {"63 bytes", cheio.left(63), {false, false, false}, false},
        {"64 bytes", cheio.left(64), {true, false, false}, false},
        {"100 bytes", cheio.left(100), {true, false, false}, false},
        {"191 bytes", cheio.left(191), {true, true, false}, false},
        {"192 bytes", cheio, {true, true, true}, false},
        {"300 bytes", cheio + QByteArray(108, '\x7f'), {true, true, true}, false},
        {"NaN window in block 2", comValor(1, 16, nan), {true, false, true}, false},
        {"negative window", comValor(0, 16, -5), {false, true, true}, false},
        {"opacity 1.5", comValor(2, 48, 1.5), {true, true, false}, false},
        {"infinite thickness", comValor(1, 56, std::numeric_limits<double>::infinity()), {true, false, true}, false},
        {"text form", "400 40 0.1 0.9 1 2 0.5\n", {true, true, true}, true},
        // Text all the same (its bytes read as doubles look like text), but
        // without five numbers: nothing.
        {"text with letters",
         "janela=400 nivel=40 ambiente=0.1 difuso=0.9 opacidade=1 raio=0.5 mais texto\n",
         {false, false, false},
         true},
    };
    for (const auto& c : casos) {
        const QString caminho = ozra::teste::pastaPessoal() + "/tabela.f2d";
        ozra::teste::gravarArquivo(caminho, c.conteudo);
        CFiltroPreset p;
        // 9999 occurs in none of the contents, so finding it after the load means that the block
        // was not touched.
        for (int i = 0; i < 3; ++i) p.bloco(i).window = 9999;
        const CFiltroPreset::Leitura l = p.carregar(caminho);
        EXPECT_TRUE(l.aberto) << c.nome;
        EXPECT_EQ(l.texto, c.texto) << c.nome;
        EXPECT_EQ(l.tamanho, c.conteudo.size()) << c.nome;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(l.lido[i], c.lidos[i]) << c.nome << " block " << i;
            // A defect text must be there exactly when the block was not read, be it cut short,
            // unsound or without usable text.
            EXPECT_EQ(l.defeito[i].isEmpty(), c.lidos[i]) << c.nome << " block " << i;
            if (!c.lidos[i])
                EXPECT_DOUBLE_EQ(p.bloco(i).window, 9999) << c.nome << " block " << i << " kept";
            else if (!c.texto)
                conferirBloco(p.bloco(i), i);
            else
                EXPECT_DOUBLE_EQ(p.bloco(i).window, 400) << c.nome;
        }
    }
    // A folder of a preset's name is no file: nothing read.
    const QString pasta = ozra::teste::pastaPessoal() + "/x.f2d";
    ASSERT_TRUE(QDir().mkpath(pasta));
    CFiltroPreset p;
    const CFiltroPreset::Leitura l = p.carregar(pasta);
    EXPECT_FALSE(l.aberto);
    EXPECT_EQ(l.blocosLidos(), 0);
}
