/*
 * Tracks the current page, the page total and the highest page seen of a list, and computes the
 * five-page window to display. Stored page numbers start at 0 and displayed ones at 1; a total of
 * -1 means unknown. The total comes from a count, from a short page or from probing, and is
 * dropped when navigation goes past it.
 */
#include "cloud/PaginacaoAtendimentos.h"

#include <algorithm>
#include <climits>

PaginacaoAtendimentos::JanelaPaginas PaginacaoAtendimentos::calcularJanela(int paginaAtual, int maiorPaginaVista,
                                                                           int totalPaginas, bool paginaCheia) {
    // In 64 bits: a page number near the int limit must not wrap around.
    const qint64 atual = std::max(1, paginaAtual);
    qint64 limite = totalPaginas > 0 ? totalPaginas : std::max<qint64>(maiorPaginaVista, atual);
    if (totalPaginas <= 0 && paginaCheia) limite = std::max(limite, atual + 4);
    // Page 7 of 20 gives 5 to 9; page 10 of 10 gives 6 to 10, as the start is taken back from the
    // end.
    const qint64 ultima = std::min({std::max<qint64>(atual - 2, 1) + 4, limite, qint64(INT_MAX)});
    const qint64 primeira = std::max<qint64>(ultima - 4, 1);
    JanelaPaginas j;
    for (qint64 p = primeira; p <= ultima; ++p) j.paginas.append(int(p));
    // With primeira at 2 only page 1 is hidden, which needs no ellipsis.
    j.reticenciasAntes = primeira > 2;
    j.reticenciasDepois = totalPaginas > 0 ? ultima < totalPaginas : paginaCheia;
    return j;
}

int PaginacaoAtendimentos::reiniciar(bool manterTotalConhecido) {
    m_paginaAtual = 0;
    if (!manterTotalConhecido) {
        m_totalPaginas = -1;
        m_maiorPaginaVista = 1;
    }
    m_proximaPaginaSondar = 1;
    // The new number makes a sondar call still running with the old one stop without storing its
    // result.
    return ++m_geracao;
}

bool PaginacaoAtendimentos::aplicarContagem(qint64 total) {
    if (total < 0 || total > kTotalMaximo) return false;
    m_totalPaginas = int(std::max<qint64>((total + kLinhasPorPagina - 1) / kLinhasPorPagina, 1));
    return true;
}

void PaginacaoAtendimentos::corrigirPelaPagina(int linhas) {
    // A short page is the last one. An empty page after the first shows only that the end lies
    // earlier, so the total stays.
    if (linhas >= 0 && linhas < kLinhasPorPagina && (linhas > 0 || m_paginaAtual <= 0))
        m_totalPaginas = m_paginaAtual + 1;
}

PaginacaoAtendimentos::JanelaPaginas PaginacaoAtendimentos::janela(bool paginaCheia) {
    m_maiorPaginaVista = std::max(m_maiorPaginaVista, m_paginaAtual + 1);
    return calcularJanela(m_paginaAtual + 1, m_maiorPaginaVista, m_totalPaginas, paginaCheia);
}

void PaginacaoAtendimentos::irPara(int pagina0) {
    m_paginaAtual = std::max(pagina0, 0);
    if (m_totalPaginas > 0 && m_totalPaginas < m_paginaAtual + 1) m_totalPaginas = -1;
}

void PaginacaoAtendimentos::anterior() {
    if (m_paginaAtual > 0) --m_paginaAtual;
}

void PaginacaoAtendimentos::proxima() {
    if (m_paginaAtual < INT_MAX - 1) ++m_paginaAtual;
    if (m_totalPaginas > 0 && m_totalPaginas < m_paginaAtual + 1) m_totalPaginas = -1;
}

bool PaginacaoAtendimentos::sondar(int geracao, int orcamento, const std::function<int(int)>& contarLinhas) {
    for (int buscadas = 0;; ++buscadas) {
        const int p = m_proximaPaginaSondar;
        if (p >= kPaginasSondagem || buscadas >= orcamento) return p < kPaginasSondagem;
        const int linhas = contarLinhas(p);
        // Checked before any write, because reiniciar may have run during contarLinhas.
        if (linhas == kParar || geracao != m_geracao) return false;
        if (linhas < 0) {
            m_proximaPaginaSondar = kPaginasSondagem;
            return false;
        }
        m_proximaPaginaSondar = p + 1;
        if (linhas >= kLinhasPorPagina) continue;
        // If pages 0 to 2 are full, an empty page 3 gives a total of 3 and a partly filled one
        // gives 4.
        m_totalPaginas = linhas == 0 && p > 0 ? p : p + 1;
        // The short page ends the probing: a later call would ask the pages
        // past it and take an empty one for a further last page.
        m_proximaPaginaSondar = kPaginasSondagem;
        return false;
    }
}
