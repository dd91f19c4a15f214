#pragma once
// The paging of the cloud's appointment list: the page on screen, the number
// of pages as far as it is known, and how that number is learnt (the cloud's
// count, else probing pages until a short one). The cloud answers 20 rows a
// page; a shorter page is the last.
//
// Every request waits in a local event loop, so the list may be reset while
// one waits: each reset starts a new generation, and an answer of an older
// generation changes nothing.

#include <QList>

#include <functional>

class PaginacaoAtendimentos {
public:
    /// Rows the cloud answers per page.
    static constexpr int kLinhasPorPagina = 20;
    /// Pages probed at most while learning the total (0 to 49).
    static constexpr int kPaginasSondagem = 50;
    /// A count above this is no count of one clinic's appointments.
    static constexpr qint64 kTotalMaximo = 10000000;
    /// contarLinhas's answer when the probing must stop as it is.
    static constexpr int kParar = -2;

    /// The page numbers the list's footer shows, and its two ellipses.
    struct JanelaPaginas {
        QList<int> paginas;
        bool reticenciasAntes = false;
        bool reticenciasDepois = false;
    };
    /// At most five pages around `paginaAtual` (1-based) within the known
    /// `totalPaginas` (above 0), or, with the total unknown (0 or less),
    /// within the highest page seen, four further when the current page is
    /// full. Never overflows, whatever the numbers.
    static JanelaPaginas calcularJanela(int paginaAtual, int maiorPaginaVista, int totalPaginas, bool paginaCheia);

    /// 0-based page on screen; -1 for a total not known.
    int paginaAtual() const { return m_paginaAtual; }
    int totalPaginas() const { return m_totalPaginas; }
    int geracao() const { return m_geracao; }
    /// A page change waits (on the back end or on the hold after a step).
    bool trocandoPagina() const { return m_trocandoPagina; }
    void definirTrocandoPagina(bool trocando) { m_trocandoPagina = trocando; }

    /// Back to page 0 (forgetting the total unless `manterTotalConhecido`)
    /// and a new generation, which it returns.
    int reiniciar(bool manterTotalConhecido);
    /// The cloud's count of appointments: false, changing nothing, for one
    /// that is no count (below 0, above kTotalMaximo).
    bool aplicarContagem(qint64 total);
    /// The table now holds `linhas` rows of page paginaAtual(): a short
    /// page is the last (an empty one only on page 0).
    void corrigirPelaPagina(int linhas);
    /// The footer of the page on screen (`paginaCheia`: it holds a whole
    /// page); it remembers the highest page seen.
    JanelaPaginas janela(bool paginaCheia);
    /// The page became `pagina0` (0-based) by a click on its number; a known
    /// total below it is forgotten.
    void irPara(int pagina0);
    /// One page back (never below 0) or forward (a total it passes is
    /// forgotten).
    void anterior();
    void proxima();

    /// Probes from the next page not yet probed with at most `orcamento`
    /// pages, `contarLinhas(pagina)` answering the rows of a page (-1 when
    /// it could not be had, which ends the probing for good; kParar when
    /// there is nothing to ask any more, which stops changing nothing). Stops at
    /// a short page (the total) or an older generation than `geracao`.
    /// True when the budget ran out while more pages may follow.
    bool sondar(int geracao, int orcamento, const std::function<int(int pagina)>& contarLinhas);

private:
    int m_paginaAtual = 0;
    int m_totalPaginas = -1;
    int m_maiorPaginaVista = 1;
    bool m_trocandoPagina = false;
    int m_proximaPaginaSondar = 1;
    int m_geracao = 0;
};
