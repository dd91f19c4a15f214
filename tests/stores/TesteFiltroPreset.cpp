// The 2D filter preset file, its text fall-back and the preset names that
// become file names.
#include "stores/CFiltroPreset.h"

#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {
QString dado(const char* nome) {
    return QStringLiteral(OZRA_TEST_DATA_DIR "/") + QLatin1String(nome);
}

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
    const QString caminho = ozra::teste::pastaPessoal() + "/copia.f2d";
    ASSERT_TRUE(p.salvar(caminho));
    EXPECT_EQ(ozra::teste::lerArquivo(caminho), ozra::teste::lerArquivo(dado("preset.f2d")));
}

TEST(FiltroPreset, TextFormFillsAllThreeBlocks) {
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
    p.cortes2d.window = 77;
    p.pan2d.level = 5;
    const QString curto = ozra::teste::pastaPessoal() + "/curto.f2d";
    ozra::teste::gravarArquivo(curto, ozra::teste::lerArquivo(dado("preset.f2d")).left(64 + 24));
    const CFiltroPreset::Leitura l = p.carregar(curto);
    conferirBloco(p.mpr2d, 0);
    // The cut block is not read at all: no half of a value is laid over it.
    EXPECT_EQ(p.pan2d.sharpen, 0);
    EXPECT_DOUBLE_EQ(p.pan2d.window, 0);
    EXPECT_DOUBLE_EQ(p.pan2d.level, 5);
    EXPECT_DOUBLE_EQ(p.cortes2d.window, 77);
    EXPECT_TRUE(l.aberto);
    EXPECT_EQ(l.tamanho, 88);
    EXPECT_TRUE(l.lido[0]);
    EXPECT_FALSE(l.lido[1]);
    EXPECT_FALSE(l.lido[2]);

    CFiltroPreset q;
    q.mpr2d.window = 3;
    const CFiltroPreset::Leitura nenhum = q.carregar(ozra::teste::pastaPessoal() + "/nao_existe.f2d");
    EXPECT_DOUBLE_EQ(q.mpr2d.window, 3);
    EXPECT_FALSE(nenhum.aberto);
    EXPECT_EQ(nenhum.blocosLidos(), 0);
}

TEST(FiltroPreset, PresetNamesNeverLeaveTheFilterFolder) {
    const QString filtros = QDir::cleanPath(configuracaoGlobal()->pastaDados + "/Filtros");
    EXPECT_EQ(QDir::cleanPath(CFiltroPreset::caminhoPreset("Sem Grupo", "Osso")), filtros + "/Osso.f2d");
    EXPECT_EQ(QDir::cleanPath(CFiltroPreset::caminhoPreset("", "Osso")), filtros + "/Osso.f2d");
    EXPECT_EQ(QDir::cleanPath(CFiltroPreset::caminhoPreset("Tomo", "Osso")), filtros + "/Tomo/Osso.f2d");
    const struct {
        const char* grupo;
        const char* nome;
    } maus[] = {{"Tomo", "../x"}, {"Tomo", "a/b"}, {"..", "x"}, {"a/b", "x"}, {"Tomo", ""}, {"Tomo", ".."}};
    for (const auto& m : maus)
        EXPECT_TRUE(CFiltroPreset::caminhoPreset(m.grupo, m.nome).isEmpty()) << m.grupo << " " << m.nome;
    // The folder is found whatever its case.
    QDir().mkpath(configuracaoGlobal()->pastaDados + "/filtros/tomo");
    EXPECT_EQ(QDir::cleanPath(CFiltroPreset::caminhoPreset("Tomo", "Osso")),
              QDir::cleanPath(configuracaoGlobal()->pastaDados + "/filtros/tomo/Osso.f2d"));
}
