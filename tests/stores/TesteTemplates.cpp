/*
 * Checks how templates are saved, loaded and listed, down to the byte. imagemTemplate builds the
 * expected files by hand, so a test can compare them with what salvarTemplate wrote, or feed
 * carregarTemplate old, cut or inconsistent bytes. Loading also consults a landmark lookup kept
 * outside the template, which definirBusca swaps and RestaurarBusca clears. The listing test
 * counts files, so it needs a templates folder that starts empty.
 */
#include "ApoioArmazens.h"

#include "stores/ConfigImagem2d.h"
#include "stores/ConsultaPontosEstudo.h"
#include "stores/Template.h"

using namespace ozra::teste;

namespace {
using Busca = std::function<bool(std::int32_t, double*)>;
// Finds each id at 0, 0, 0. Adding that position to a stored offset changes nothing, so a saved
// item with a non-zero id must come back with the numbers it was given.
bool pontosNaOrigem(std::int32_t, double p[3]) {
    p[0] = p[1] = p[2] = 0;
    return true;
}
bool ponto42Deslocado(std::int32_t id, double p[3]) {
    if (id != 42) return false;
    p[0] = 10;
    p[1] = 20;
    p[2] = 30;
    return true;
}
bool semEstudo(std::int32_t, double*) {
    return false;
}

// A null Busca goes through as an empty std::function, which gives the loader a lookup with
// nothing to call.
void definirBusca(Busca b) {
    ozra::estudo::ConsultaPontosEstudo c;
    c.buscarPonto = std::move(b);
    ozra::estudo::definirConsultaPontosEstudo(c);
}
// Works from its destructor, so the lookup is reset even when a failed ASSERT leaves the test
// early.
struct RestaurarBusca {
    ~RestaurarBusca() { ozra::estudo::definirConsultaPontosEstudo({}); }
};

/// A template file image made from the layout tables: marker (or not),
/// record bytes, count, items.
QByteArray imagemTemplate(bool novo, bool fechada, double dx, double dy, double giro,
                          const QList<std::array<double, 4>>& itens, std::int32_t contagem) {
    QByteArray b;
    if (novo) {
        // The explicit length keeps the NUL, which a plain C-string conversion would drop. The
        // marker is 5 bytes and the record starts right after it.
        b = QByteArray("novo\0", 5);
        QByteArray r = imagemZerada(232);
        r[4] = fechada ? 1 : 0;
        poeI32(r, 8, 0x5a5a5a5a);  // the in-memory list slot: ignored when read
        poeF64(r, 16, dx);
        poeF64(r, 24, dy);
        poeF64(r, 32, giro);
        b += r;
    } else {
        // The old form has no marker and only a 16-byte record, so dx, dy and giro are ignored
        // here.
        QByteArray r = imagemZerada(16);
        r[4] = fechada ? 1 : 0;
        b += r;
    }
    // Written as given, not taken from itens, so that a test can make the two disagree.
    b += i32(contagem);
    for (const auto& it : itens) {
        // An item takes 240 bytes: id at 0, coordinates at 8, 16 and 24. The array carries the id
        // as a double, hence the cast.
        QByteArray i = imagemZerada(240);
        poeI32(i, 0, static_cast<std::int32_t>(it[0]));
        poeF64(i, 8, it[1]);
        poeF64(i, 16, it[2]);
        poeF64(i, 24, it[3]);
        b += i;
    }
    return b;
}
}  // namespace

TEST(Templates, SavedTemplateReadsBackTheSame) {
    RestaurarBusca r;
    definirBusca(pontosNaOrigem);
    Template t;
    t.fechada = true;
    t.deslocamentoX = 1.5;
    t.deslocamentoY = -2.25;
    t.giro = 30;
    t.adicionarPonto(0, 1, 2, 3);
    t.adicionarPonto(7, -4.5, 5.5, 6);
    t.adicionarItem(9);
    ASSERT_TRUE(salvarTemplate(QStringLiteral("curva.tpt"), t, true));
    const QByteArray arquivo = lerArquivo(emDados(QStringLiteral("templates/curva.tpt")));
    // imagemTemplate fills the list slot with a pattern, but a saved file must hold zeros there.
    // The slot sits at 5 + 8 = 13: the marker, then offset 8 of the record.
    EXPECT_EQ(arquivo, imagemTemplate(true, true, 1.5, -2.25, 30, {{0, 1, 2, 3}, {7, -4.5, 5.5, 6}, {9, 0, 0, 0}}, 3)
                           .replace(5 + 8, 4, QByteArray(4, '\0')))
        << "layout of the current form";
    std::unique_ptr<Template> lido(carregarTemplate(QStringLiteral("curva.tpt"), true));
    EXPECT_TRUE(lido->fechada);
    EXPECT_EQ(lido->deslocamentoX, 1.5);
    EXPECT_EQ(lido->deslocamentoY, -2.25);
    EXPECT_EQ(lido->giro, 30);
    ASSERT_EQ(lido->itens.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lido->itens[i].idPonto, t.itens[i].idPonto);
        EXPECT_EQ(lido->itens[i].x, t.itens[i].x);
        EXPECT_EQ(lido->itens[i].y, t.itens[i].y);
        EXPECT_EQ(lido->itens[i].z, t.itens[i].z);
    }
}

TEST(Templates, EmptyTemplateIsExactly241Bytes) {
    ASSERT_TRUE(salvarTemplate(QStringLiteral("vazio.tpt"), Template(), true));
    // 5 marker bytes + 232 record bytes + 4 count bytes = 241.
    const QByteArray esperado = QByteArray("novo\0", 5) + imagemZerada(232) + i32(0);
    EXPECT_EQ(lerArquivo(emDados(QStringLiteral("templates/vazio.tpt"))), esperado);
}

TEST(Templates, ItemsPlacedFromLandmarksTakeTheirPositions) {
    RestaurarBusca r;
    gravarArquivo(emDados(QStringLiteral("templates/a.tpt")),
                  imagemTemplate(true, false, 0, 0, 0, {{42, 1, 2, 3}, {0, 1, 2, 3}}, 2));
    // An item with an id stores an offset from its landmark: 10 + 1, 20 + 2 and 30 + 3 give 11,
    // 22, 33. When the lookup answers false or is empty, the offset alone is left. The second item
    // has id 0 and stays put in all three cases.
    const struct {
        Busca busca;
        double x0, y0, z0;
    } casos[] = {{ponto42Deslocado, 11, 22, 33}, {semEstudo, 1, 2, 3}, {nullptr, 1, 2, 3}};
    for (const auto& c : casos) {
        definirBusca(c.busca);
        std::unique_ptr<Template> t(carregarTemplate(QStringLiteral("a.tpt"), true));
        ASSERT_EQ(t->itens.size(), 2);
        EXPECT_EQ(t->itens[0].x, c.x0);
        EXPECT_EQ(t->itens[0].y, c.y0);
        EXPECT_EQ(t->itens[0].z, c.z0);
        EXPECT_EQ(t->itens[1].x, 1) << "an absolute item keeps its coordinates";
        EXPECT_EQ(t->itens[1].z, 3);
    }
}

TEST(Templates, OldFormReadsWithZeroOffsetsAndTheSameItems) {
    gravarArquivo(emDados(QStringLiteral("templates/velho.tpt")),
                  imagemTemplate(false, true, 0, 0, 0, {{0, 4, 5, 6}, {0, -1, -2, -3}}, 2));
    std::unique_ptr<Template> t(carregarTemplate(QStringLiteral("velho.tpt"), true));
    EXPECT_TRUE(t->fechada);
    EXPECT_EQ(t->deslocamentoX, 0);
    EXPECT_EQ(t->giro, 0);
    ASSERT_EQ(t->itens.size(), 2);
    EXPECT_EQ(t->itens[1].y, -2);
}

TEST(Templates, DamagedFilesGiveOnlyTheItemsReallyThere) {
    // 721 bytes: 241 without items, plus 2 * 240. Cutting 10 off leaves the second item 230 of its
    // 240 bytes, so it must be dropped whole while the first stays.
    const QByteArray dois = imagemTemplate(true, false, 0, 0, 0, {{0, 1, 1, 1}, {0, 2, 2, 2}}, 2);
    const struct {
        const char* caso;
        QByteArray dados;
        int itens;
    } casos[] = {
        {"count above the items", imagemTemplate(true, false, 0, 0, 0, {{0, 1, 1, 1}}, 1000000), 1},
        {"largest count", imagemTemplate(true, false, 0, 0, 0, {{0, 1, 1, 1}}, 0x7fffffff), 1},
        {"negative count", imagemTemplate(true, false, 0, 0, 0, {{0, 1, 1, 1}}, -1), 0},
        {"last item cut short", dois.left(dois.size() - 10), 1},
        {"no count", QByteArray("novo\0", 5) + imagemZerada(100), 0},
        {"empty file", QByteArray(), 0},
    };
    for (const auto& c : casos) {
        gravarArquivo(emDados(QStringLiteral("templates/d.tpt")), c.dados);
        std::unique_ptr<Template> t(carregarTemplate(QStringLiteral("d.tpt"), true));
        EXPECT_EQ(t->itens.size(), c.itens) << c.caso;
    }
    std::unique_ptr<Template> ausente(carregarTemplate(QStringLiteral("nao-existe.tpt"), true));
    EXPECT_TRUE(ausente->itens.isEmpty());
    EXPECT_FALSE(ausente->fechada);
}

TEST(Templates, UnsafeNamesAreRefusedAndFailedSavesKeepTheOldFile) {
    Template t;
    t.adicionarPonto(0, 1, 2, 3);
    for (const char* nome : {"../fora.tpt", "sub/x.tpt", "..", "a\nb.tpt", ""})
        EXPECT_FALSE(salvarTemplate(QString::fromUtf8(nome), t, true)) << nome;
    EXPECT_FALSE(QFile::exists(emDados(QStringLiteral("fora.tpt"))));

    ASSERT_TRUE(salvarTemplate(QStringLiteral("t.tpt"), t, true));
    const QByteArray antes = lerArquivo(emDados(QStringLiteral("templates/t.tpt")));
    // One item becomes 21, so the file would need 241 + 21 * 240 = 5281 bytes, past the limit of
    // 1000 set below. A save that emptied t.tpt before writing would lose the 481 bytes already
    // there.
    for (int i = 0; i < 20; ++i) t.adicionarItem(i);
    {
        LimiteGravacao limite(1000);
        EXPECT_FALSE(salvarTemplate(QStringLiteral("t.tpt"), t, true));
    }
    EXPECT_EQ(lerArquivo(emDados(QStringLiteral("templates/t.tpt"))), antes);
}

TEST(Templates, TheListHoldsEveryTemplateOfTheFolder) {
    Template a;
    a.adicionarItem(1);
    Template b;
    ASSERT_TRUE(salvarTemplate(QStringLiteral("b.tpt"), b, true));
    ASSERT_TRUE(salvarTemplate(QStringLiteral("a.tpt"), a, true));
    gravarArquivo(emDados(QStringLiteral("templates/outro.txt")), "x");
    // Saved as b then a, listed as a then b, so the result does not follow the order of saving.
    // The caller owns the pointers, hence qDeleteAll.
    QList<Template*> l = listaTemplates();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l.at(0)->itens.size(), 1);
    EXPECT_EQ(l.at(1)->itens.size(), 0);
    qDeleteAll(l);
}

TEST(Templates, DisplaySettingsStartFromTheirDefaults) {
    const ConfigImagem2d c;
    EXPECT_EQ(c.colorWindow, 5000);
    EXPECT_EQ(c.colorLevel, 1500);
    EXPECT_EQ(c.ambiente, 0.5);
    EXPECT_EQ(c.difuso, 1.0);
    EXPECT_EQ(c.opacidade, 1.0);
    EXPECT_EQ(c.filtrompr + c.qtdfiltrompr + c.filtropan + c.qtdfiltropan + c.filtrocts + c.qtdfiltrocts, 0);
    EXPECT_EQ(c.raiofiltrompr + c.raiofiltropan + c.raiofiltrocts, 0);
}
