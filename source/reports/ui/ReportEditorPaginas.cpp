// The report editor window's page thumbnails and the multi-page cut
// expansion Save to patient runs first: a page-1 picture named as page 1 of
// a numbered series ("Cortes_Pg1_01.jpg") offers one page per further
// picture of that series found beside it ("Cortes_Pg2_01.jpg", ...), each a
// copy of page 1 with its picture replaced. The expansion runs on the
// canvas's page operations inside one undo group, so one Undo takes all its
// pages back, and traces its decisions into the patient folder's
// "_pg_debug.txt".

#include "app/CInteracaoUsuario.h"
#include "reports/DesenharRelatorio.h"
#include "reports/MarcadoresRelatorio.h"
#include "reports/ui/ReportCanvas.h"
#include "reports/ui/ReportEditorWindow.h"
#include "reports/ui/ReportPagePanel.h"
#include "stores/CPaginaImpressao.h"
#include "stores/TiposDesenho.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {

// Any Fase below 1 counts as page 1, so Fase 0 and Fase 1 are the same page and Fase 3 is page 3.
// The search for the seed and the search for its pasted copy both go through here and so agree on
// page numbers.
int paginaDoObjeto(const CDesenho* d) {
    return d->Fase < 1 ? 1 : d->Fase;
}

QString simNao(bool v) {
    return v ? QStringLiteral("sim") : QStringLiteral("nao");
}

/// The file name of a stored reference, whichever separator it was saved with.
QString nomeArquivo(const QString& referencia) {
    // QFileInfo takes a backslash as a separator only on Windows. Elsewhere the whole reference
    // would come back as the name, and a "_Pg1_" in a folder's name would pass for one in the
    // file's.
    QString r = referencia;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(r).fileName();
}

// Makes paths comparable as text: "." and ".." parts and doubled separators are resolved, so two
// spellings of one file become equal. Letter case is kept and links are not followed. An empty
// path stays empty.
QString limpo(const QString& caminho) {
    return caminho.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(caminho).absoluteFilePath());
}

}  // namespace

// The file is opened, appended to and closed for each line, so the trace up to a given step is
// already written when a later step goes wrong. Without a patient folder nothing is traced.
void ReportEditorWindow::appendPaginationDebug(const QString& pastaPaciente, const QString& linha) {
    if (pastaPaciente.isEmpty()) return;
    QFile f(QDir(pastaPaciente).filePath(QStringLiteral("_pg_debug.txt")));
    // A trace that cannot be written is skipped: it never stops a save.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
    QTextStream s(&f);
    // Without this, Qt 5 writes in the system's locale encoding, and accented letters in folder
    // names could be lost.
    s.setCodec("UTF-8");
    s << linha << '\n';
}

// Returns false while the document is still untouched: nothing to work on, no series found, or the
// user said no. Once the user agrees it returns true, even if no page was added because the
// pictures were already there or the page limit was reached.
bool ReportEditorWindow::expandCortesPagination(CPaginaImpressao* documento, ReportCanvas* canvas,
                                                const QString& pasta) {
    auto traco = [&pasta](const QString& linha) { appendPaginationDebug(pasta, linha); };
    traco(QStringLiteral("=== expandCortesPagination patientFolder=[%1] ===").arg(pasta));
    if (!documento || !canvas) {
        traco(QStringLiteral("abort: rel/desenhos/canvas nulo"));
        return false;
    }
    // The digit must be followed by an underscore or a dot, so "Cortes_Pg1_01.jpg" matches and
    // "Cortes_Pg10_01.jpg" does not.
    static const QRegularExpression marcaPg1(QStringLiteral("_Pg1(_|\\.)"), QRegularExpression::CaseInsensitiveOption);
    // Splits "Cortes_Pg1_01.jpg" into "Cortes_Pg", "1" and "_01.jpg". Only the first part is used,
    // as the prefix that the other files of the series share.
    static const QRegularExpression serie(QStringLiteral("^(.*_Pg)(\\d+)(.*)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression numero(QStringLiteral("_Pg(\\d+)"), QRegularExpression::CaseInsensitiveOption);

    QList<const CDesenho*> candidatos;
    const QList<CDesenho*>& objetos = documento->desenhos;
    for (int i = 0; i < objetos.size(); ++i) {
        const CDesenho* d = objetos[i];
        if (!d || d->tipo != kDesenhoImagem || d->texto.isEmpty()) continue;
        const int pagina = paginaDoObjeto(d);
        const bool pg1 = marcaPg1.match(nomeArquivo(d->texto)).hasMatch();
        traco(QStringLiteral("desenho[%1] tipo=%2 fase=%3(pagina=%4) texto=[%5] isPg1=%6")
                  .arg(i)
                  .arg(d->tipo)
                  .arg(d->Fase)
                  .arg(pagina)
                  .arg(d->texto, simNao(pg1)));
        if (pagina == 1 && pg1) candidatos << d;
    }
    if (candidatos.isEmpty()) {
        traco(QStringLiteral("abort: nenhuma imagem _Pg1_ encontrada na pagina 1"));
        return false;
    }

    // The first candidate whose folder holds further page numbers becomes the seed; the candidates
    // after it are not looked at.
    const CDesenho* semente = nullptr;
    QString arquivoSemente;
    QMap<int, QString> porPagina;
    for (const CDesenho* c : candidatos) {
        const QString resolvido = resolveAvulsasPath(c->texto, pasta);
        const QFileInfo info(resolvido);
        const bool existe = !resolvido.isEmpty() && info.isFile();
        traco(QStringLiteral("candidato texto=[%1] resolvido=[%2] exists=%3").arg(c->texto, resolvido, simNao(existe)));
        if (!existe) continue;
        const QRegularExpressionMatch m = serie.match(info.fileName());
        if (!m.hasMatch()) continue;
        const QString prefixo = m.captured(1);
        // The prefix is part of a file name: compared as text, never made
        // into a wildcard pattern.
        const QDir dir = info.absoluteDir();
        QStringList irmaos;
        for (const QString& nome : dir.entryList(QDir::Files, QDir::Name))
            if (nome.startsWith(prefixo, Qt::CaseInsensitive)) irmaos << nome;
        traco(QStringLiteral("  siblings.count=%1: %2").arg(irmaos.size()).arg(irmaos.join(QStringLiteral(", "))));
        // Keyed by page number, so the pages are later visited in numeric order: 2 comes before
        // 10, although the name order lists "_Pg10" ahead of "_Pg2".
        QMap<int, QString> mapa;
        for (const QString& nome : irmaos) {
            const QRegularExpressionMatch n = numero.match(nome);
            if (!n.hasMatch()) continue;
            bool ok = false;
            const int pagina = n.captured(1).toInt(&ok);
            // The first file in name order stands for its page: with "Cortes_Pg2_01.jpg" and
            // "Cortes_Pg2_02.jpg" side by side, page 2 gets the first. A number too large for an
            // int fails the conversion and is skipped.
            if (ok && !mapa.contains(pagina)) mapa.insert(pagina, dir.absoluteFilePath(nome));
        }
        // The candidate's own file is in the listing too, so a map with a single entry means there
        // is no further page to offer.
        if (mapa.size() > 1) {
            semente = c;
            arquivoSemente = info.fileName();
            porPagina = mapa;
            break;
        }
    }
    if (!semente) {
        traco(QStringLiteral("abort: nenhuma candidata resolveu para um arquivo com paginas irmas reais"));
        return false;
    }
    traco(QStringLiteral("seed escolhido=[%1] pathByPage.size=%2").arg(arquivoSemente).arg(porPagina.size()));

    CInteracaoUsuario::Mensagem pergunta;
    pergunta.icone = CInteracaoUsuario::Icone::Pergunta;
    pergunta.titulo = QStringLiteral("Multiplas paginas");
    pergunta.texto = QStringLiteral(
        "Foram encontradas imagens de outras paginas (Cortes/Axial) na pasta do paciente. Deseja utilizar multiplas "
        "paginas?");
    pergunta.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao;
    pergunta.padrao = CInteracaoUsuario::Sim;
    if (mostrarMensagem(pergunta) != CInteracaoUsuario::Sim) {
        traco(QStringLiteral("abort: usuario optou por nao usar multiplas paginas"));
        return false;
    }

    // The seed's text is copied before pages are made: the seed itself may
    // move in the list as objects are appended.
    const QString textoSemente = semente->texto;
    const int paginaAnterior = canvas->currentPage();
    // The place taken by the last page put in series order; page 1 is the start. It moves on only
    // when a page is really created.
    int posicao = 1;
    canvas->beginUndoGroup();
    for (auto it = porPagina.cbegin(); it != porPagina.cend(); ++it) {
        const int n = it.key();
        if (n == 1) continue;
        const QString caminho = limpo(it.value());
        bool presente = false;
        // Pictures on all pages are compared by resolved path, not by stored text, so a picture
        // that is already somewhere in the document does not get a second page.
        for (const CDesenho* d : documento->desenhos)
            if (d && d->tipo == kDesenhoImagem && !d->texto.isEmpty() &&
                limpo(resolveAvulsasPath(d->texto, pasta)) == caminho)
                presente = true;
        traco(QStringLiteral("pagina %1 -> alreadyPresent=%2").arg(n).arg(simNao(presente)));
        if (presente) continue;
        const int antes = canvas->pageCount();
        canvas->copyPage(1);
        canvas->pastePage();
        const int novaPagina = canvas->pageCount();
        // The page limit refused the copy: no further page can be made.
        if (novaPagina == antes) break;
        traco(QStringLiteral("pagina %1 criada: newPageNumber=%2").arg(n).arg(novaPagina));
        // The pasted page is taken to be the last one. The picture to replace is the first on it
        // that still carries the seed's text; other pictures copied from page 1 stay as they are.
        for (CDesenho* d : documento->desenhos) {
            if (!d || paginaDoObjeto(d) != novaPagina || d->tipo != kDesenhoImagem || d->texto != textoSemente)
                continue;
            d->texto = toAvulsasPath(caminho, pasta);
            // The copy of page 1's picture keeps none of its markers, view
            // state or preview.
            d->tag.clear();
            d->previewImagemB64.clear();
            break;
        }
        ++posicao;
        // Brings the new page up behind the series pages placed before it. With 3 pages, the first
        // copy becomes page 4 and posicao is 2, so ordem is 1, 4, 2, 3; the next copy is page 5
        // with posicao 3, giving 1, 2, 5, 3, 4.
        if (novaPagina != posicao) {
            QList<int> ordem;
            for (int p = 1; p < posicao; ++p) ordem << p;
            ordem << novaPagina;
            for (int p = posicao; p < novaPagina; ++p) ordem << p;
            canvas->reorderPages(ordem);
        }
    }
    // The break at the page limit leaves only the loop, so the group is closed on that way out as
    // well.
    canvas->endUndoGroup();
    canvas->setCurrentPage(paginaAnterior);
    return true;
}

// Scales the page to fit 150 by 200 pixels with its proportions kept. A size below 1 falls back to
// 210 by 297: that makes w 840 and h 1188, f is the smaller of 0.179 and 0.168, and the picture is
// about 141 by 200.
QImage ReportEditorWindow::renderPageThumbnail(CPaginaImpressao* documento, const QString& pastaBase, int pagina) {
    const double w = 4.0 * (documento && documento->Largura >= 1 ? documento->Largura : 210);
    const double h = 4.0 * (documento && documento->Altura >= 1 ? documento->Altura : 297);
    const double f = std::min(150.0 / w, 200.0 / h);
    // A very narrow page would round down to no width at all: 1 by 1000 gives f 0.05 and a width
    // of 0.2, which is raised to one pixel.
    const int largura = std::max(1, static_cast<int>(f * w));
    const int altura = std::max(1, static_cast<int>(f * h));
    QImage img(largura, altura, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull()) return img;
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    desenharRelatorio(&p, documento, pastaBase, f, false, -1, pagina, true);
    p.end();
    return img;
}

// Draws all pages anew, for changes that add, remove or move pages. The count goes to the panel
// first, so that it knows the pages before their pictures arrive. A single-page document is drawn
// with page number 0 instead of 1.
void ReportEditorWindow::refreshThumbnails() {
    if (!m_painelPaginas || !m_canvas) return;
    const int paginas = m_canvas->pageCount();
    m_painelPaginas->setPageCount(paginas, m_canvas->currentPage());
    if (!m_documento) return;
    for (int p = 1; p <= paginas; ++p)
        m_painelPaginas->setPageThumbnail(
            p, QPixmap::fromImage(renderPageThumbnail(m_documento.get(), m_pedido.patientPath, paginas > 1 ? p : 0)));
}

// Draws only the current page, which keeps the end of an edit cheap in a long document. It does
// not send the page count, so it is not enough after pages were added or removed. The page number
// 0 for a single page must match refreshThumbnails.
void ReportEditorWindow::refreshActiveThumbnail() {
    if (!m_painelPaginas || !m_canvas || !m_documento) return;
    const int p = m_canvas->currentPage();
    const int paginas = m_canvas->pageCount();
    m_painelPaginas->setPageThumbnail(
        p, QPixmap::fromImage(renderPageThumbnail(m_documento.get(), m_pedido.patientPath, paginas > 1 ? p : 0)));
}
