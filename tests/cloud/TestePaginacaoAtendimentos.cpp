// The appointment list's paging on its own: how the number of pages is
// learnt from the cloud's count or by probing a list of given page sizes,
// what a reset during a probe's wait does, and how the steps keep the page
// and the known total consistent.
#include "cloud/PaginacaoAtendimentos.h"

#include <QVector>

#include <gtest/gtest.h>

namespace {

constexpr int kPorPagina = PaginacaoAtendimentos::kLinhasPorPagina;

/// A list of `n` appointments as the cloud pages it.
int linhasDaPagina(int n, int pagina) {
    return qBound(0, n - pagina * kPorPagina, kPorPagina);
}

// Probing after a reset (page 0 on screen holds a full page): the total and
// the pages asked, for lists of every length around the page size, the 50
// page bound, a failure that ends the probing for good, and a budget that
// runs out and is taken up again by the next call. Once the total is found,
// probing again asks nothing.
TEST(PaginacaoAtendimentos, ProbingFindsTheLastPage) {
    struct Caso {
        const char* nome;
        int linhas;          ///< appointments in the list
        int falhaNaPagina;   ///< the page whose count fails (-1: none)
        int orcamento;       ///< pages of the first call
        bool falta;          ///< the first call ran out of budget
        int paginasPedidas;  ///< by both calls together
        int total;
    };
    const Caso casos[] = {
        {"two full pages and a short one", 45, -1, 50, false, 2, 3},
        {"two full pages and an empty one", 40, -1, 50, false, 2, 2},
        {"exactly one page: page 1 is empty", 20, -1, 50, false, 1, 1},
        {"one page and one row", 21, -1, 50, false, 1, 2},
        {"the 50-page bound", 5000, -1, 50, false, 49, -1},
        {"the short 50th page, at the bound", 49 * 20 + 3, -1, 50, false, 49, 50},
        {"the last page within the bound", 49 * 20 - 3, -1, 50, false, 48, 49},
        {"a failed count ends the probing", 200, 3, 50, false, 3, -1},
        {"a budget of three, then the rest", 145, -1, 3, true, 7, 8},
        {"a budget that reaches the short page", 45, -1, 3, false, 2, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        PaginacaoAtendimentos p;
        const int geracao = p.reiniciar(false);
        QVector<int> pedidas;
        const auto contar = [&](int pagina) {
            pedidas << pagina;
            return pagina == c.falhaNaPagina ? -1 : linhasDaPagina(c.linhas, pagina);
        };
        EXPECT_EQ(p.sondar(geracao, c.orcamento, contar), c.falta);
        if (c.falta) {
            EXPECT_FALSE(p.sondar(geracao, PaginacaoAtendimentos::kPaginasSondagem, contar));
        }
        // Once the probing ended, another call asks nothing and keeps the total.
        const int antes = pedidas.size();
        EXPECT_FALSE(p.sondar(geracao, PaginacaoAtendimentos::kPaginasSondagem, contar));
        EXPECT_EQ(pedidas.size(), antes);
        QVector<int> esperadas;
        for (int i = 1; i <= c.paginasPedidas; ++i) esperadas << i;
        EXPECT_EQ(pedidas.mid(0, c.paginasPedidas), esperadas);
        EXPECT_EQ(p.totalPaginas(), c.total);
    }
}

// A reset while a count waits (the wait runs the event loop) makes that
// answer stale: it changes nothing, and the new generation probes from
// page 1 again. A back end gone stops the probe and leaves it to resume.
TEST(PaginacaoAtendimentos, AnOlderGenerationOrAGoneBackEndChangesNothing) {
    PaginacaoAtendimentos p;
    const int primeira = p.reiniciar(false);
    int pedidas = 0;
    EXPECT_FALSE(p.sondar(primeira, 50, [&](int pagina) {
        ++pedidas;
        if (pagina == 2) p.reiniciar(true);
        return pagina == 2 ? 3 : kPorPagina;
    }));
    EXPECT_EQ(pedidas, 2);
    EXPECT_EQ(p.totalPaginas(), -1) << "the stale short page 2 set no total";
    EXPECT_NE(p.geracao(), primeira);
    QVector<int> depois;
    EXPECT_FALSE(p.sondar(p.geracao(), 50, [&](int pagina) {
        depois << pagina;
        return pagina == 1 ? PaginacaoAtendimentos::kParar : 0;
    }));
    EXPECT_EQ(depois, QVector<int>{1});
    EXPECT_EQ(p.totalPaginas(), -1);
    EXPECT_FALSE(p.sondar(p.geracao(), 50, [&](int pagina) {
        depois << pagina;
        return linhasDaPagina(30, pagina);
    }));
    EXPECT_EQ(depois, (QVector<int>{1, 1}));
    EXPECT_EQ(p.totalPaginas(), 2);
}

// The cloud's count: pages of 20, at least one, and the counts that are no
// count refused without touching a total learnt before.
TEST(PaginacaoAtendimentos, TheCountGivesPagesOfTwenty) {
    const struct {
        qint64 total;
        bool aceita;
        int paginas;
    } casos[] = {{0, true, 1},
                 {1, true, 1},
                 {20, true, 1},
                 {21, true, 2},
                 {45, true, 3},
                 {-1, false, 7},
                 {10000000, true, 500000},
                 {10000001, false, 7},
                 {INT64_MAX, false, 7}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.total);
        PaginacaoAtendimentos p;
        p.reiniciar(false);
        ASSERT_TRUE(p.aplicarContagem(7 * kPorPagina));
        EXPECT_EQ(p.aplicarContagem(c.total), c.aceita);
        EXPECT_EQ(p.totalPaginas(), c.paginas);
    }
}

// The steps and the page on screen: a short page is the last (an empty one
// only on page 0), a step or a click past a known total forgets it, a step
// back stops at 0, the footer remembers the highest page seen, and a reset
// keeps the total only when asked.
TEST(PaginacaoAtendimentos, StepsKeepThePageAndTheTotalConsistent) {
    PaginacaoAtendimentos p;
    p.reiniciar(false);
    ASSERT_TRUE(p.aplicarContagem(3 * kPorPagina));
    p.anterior();
    EXPECT_EQ(p.paginaAtual(), 0);
    p.proxima();
    p.proxima();
    EXPECT_EQ(p.paginaAtual(), 2);
    EXPECT_EQ(p.totalPaginas(), 3);
    p.proxima();
    EXPECT_EQ(p.paginaAtual(), 3);
    EXPECT_EQ(p.totalPaginas(), -1) << "the cloud has more pages than it said";
    p.corrigirPelaPagina(0);
    EXPECT_EQ(p.totalPaginas(), -1) << "an empty page past 0 is no last page";
    p.corrigirPelaPagina(kPorPagina);
    EXPECT_EQ(p.totalPaginas(), -1);
    p.corrigirPelaPagina(4);
    EXPECT_EQ(p.totalPaginas(), 4);
    EXPECT_EQ(p.janela(false).paginas, (QList<int>{1, 2, 3, 4}));
    p.irPara(6);
    EXPECT_EQ(p.paginaAtual(), 6);
    EXPECT_EQ(p.totalPaginas(), -1);
    const auto j = p.janela(true);
    EXPECT_EQ(j.paginas, (QList<int>{5, 6, 7, 8, 9}));
    EXPECT_TRUE(j.reticenciasAntes);
    EXPECT_TRUE(j.reticenciasDepois);
    p.irPara(1);
    // Page 7 was seen: the footer still reaches it with the total unknown.
    EXPECT_EQ(p.janela(false).paginas, (QList<int>{1, 2, 3, 4, 5}));
    p.corrigirPelaPagina(9);
    EXPECT_EQ(p.totalPaginas(), 2);
    const int g = p.geracao();
    EXPECT_EQ(p.reiniciar(true), g + 1);
    EXPECT_EQ(p.paginaAtual(), 0);
    EXPECT_EQ(p.totalPaginas(), 2);
    p.reiniciar(false);
    EXPECT_EQ(p.totalPaginas(), -1);
    p.corrigirPelaPagina(0);
    EXPECT_EQ(p.totalPaginas(), 1) << "an empty first page is the only one";
    EXPECT_EQ(p.janela(false).paginas, QList<int>{1});
}

}  // namespace
