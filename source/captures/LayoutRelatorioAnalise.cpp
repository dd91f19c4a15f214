/*
 * Turns the evaluations placed in the named presentations into layouts of positioned items, saves
 * each layout, and then exports it as a PDF or hands it to the report editor. montarDocumento
 * drives a build: it starts a new document, walks presentations, slides and pictures, and sends
 * each wanted evaluation down the picture path or the table path. Both append items at the cursor
 * m_y of page m_pagina. One document is held at a time, so a PDF has to be exported before the
 * next build replaces it. The output path and the editor flag must be set before a build, because
 * the save that ends it reads them.
 */
#include "captures/LayoutRelatorioAnalise.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/TextoWindows1252.h"
#include "app/Traducao.h"
#include "reports/ExportarRelatorio.h"
#include "reports/ReportEditorRequest.h"
#include "stores/CBuildPST.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"
#include "stores/CRelatorios.h"
#include "stores/CRelatoriosDetalhePST.h"
#include "stores/CRelatoriosPST.h"
#include "stores/CSlidePST.h"
#include "stores/ImagemSlide.h"
#include "stores/LayoutImpressao.h"
#include "stores/Slide.h"
#include "stores/TiposDesenho.h"
#include "volume/CVolumeCTR.h"
#include "volume/FiltrosImagem.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImage>

namespace {

// Colours are packed as alpha, red, green, blue. With the alpha byte at 0xFF the value exceeds the
// range of int, hence the explicit casts: opaque black is stored as -16777216.
constexpr int kCorPreta = static_cast<int>(0xFF000000u);
constexpr int kCorAzul = static_cast<int>(0xFF0000C8u);
constexpr int kCorSombra = static_cast<int>(0xFFEEEEEEu);

/// A layout unit is a quarter millimetre: 101.6 units per inch, 4000 per
/// metre. Fonts are measured on a surface of that resolution, so a text's
/// advance comes out in layout units.
constexpr int kUnidadesPorMetro = 4000;

// One table column. The columns abut, each x being the previous x plus its width (40 + 220 = 260,
// 260 + 85 = 345), and the last ends at 735, the right edge of the row shading. Changing one width
// means moving the columns after it and that edge.
struct Coluna {
    const char* titulo;
    int x;
    int largura;
    int corTitulo;
    const char* estiloLinha;
    const char* estiloTitulo;
};
constexpr Coluna kColunas[5] = {
    {"Fator", 40, 220, kCorPreta, "LV", "LV"}, {"Obtido", 260, 85, kCorPreta, "CV", "CV"},
    {"Padrão", 345, 90, kCorAzul, "CV", "CV"}, {"Desvio", 435, 90, kCorAzul, "CV", "CV"},
    {"Obs", 525, 210, kCorAzul, "LV", "CV"},
};
/// The parts of a table line shown in the five columns (part 2, the range
/// colour, is not shown).
constexpr int kPartesMostradas[5] = {0, 1, 3, 4, 5};

// Sets the kind and the page number; the caller fills in the rest and appends the item to the
// document's `desenhos`. Nothing here deletes it.
CDesenho* novoItem(int tipo, int pagina) {
    auto* d = new CDesenho();
    d->tipo = tipo;
    d->Fase = pagina;
    return d;
}

}  // namespace

LayoutRelatorioAnalise::LayoutRelatorioAnalise(CVolumeCTR* estudo) : m_estudo(estudo) {}

LayoutRelatorioAnalise::~LayoutRelatorioAnalise() = default;

QString LayoutRelatorioAnalise::arquivoCabecalho() {
    return caminhoDados(QStringLiteral("Impressao/Base/Cabecalho.rel.xml"));
}

QString LayoutRelatorioAnalise::pastaCaso() const {
    return m_estudo ? m_estudo->pastaCaso : QString();
}

CRelatoriosPST* LayoutRelatorioAnalise::catalogo() {
    // The window's catalogue where there is one: the dialog judged the
    // kinds by it. Its records, like every catalogue record, outlive the
    // catalogue (the study keeps the evaluation it applied).
    if (m_estudo && m_estudo->dados) return m_estudo->dados->relatorios();
    // Created on first need and kept as long as this builder, so later builds reuse the same
    // catalogue.
    if (!m_catalogoProprio) m_catalogoProprio = std::make_unique<CRelatoriosPST>();
    return m_catalogoProprio.get();
}

bool LayoutRelatorioAnalise::gerarPdf(const QStringList& nomes, bool graficos, bool fatores) {
    if (!m_estudo || (!graficos && !fatores)) return false;
    // With the flag off, salvarDocumento returns true as soon as the layout file is written, which
    // is the condition for exporting below. The flag stays off until gerarDocumentos or
    // definirAbrirEditor sets it again.
    m_abrirEditor = false;
    m_falhasPdf.clear();
    bool algum = false;
    const QString documentos = pastaCaso() + QStringLiteral("/Documentos/");
    // A build that returns false skips its export and adds nothing to m_falhasPdf, so the warning
    // at the end covers failed exports alone.
    if (graficos && gerarDocumentoGraficos(nomes))
        algum |= exportarPdfDocumento(documentos + QStringLiteral("Cefalometria-Graficos.pdf"));
    if (fatores && gerarDocumentoFatores(nomes))
        algum |= exportarPdfDocumento(documentos + QStringLiteral("Cefalometria-Fatores.pdf"));
    avisarFalhasPdf();
    return algum;
}

bool LayoutRelatorioAnalise::gerarDocumentos(const QStringList& nomes, bool graficos, bool fatores) {
    m_abrirEditor = true;
    bool algum = false;
    // The compound assignment does not short-circuit: the factor document is still built when the
    // graph one fails, and one success is enough for true.
    if (graficos) algum |= gerarDocumentoGraficos(nomes);
    if (fatores) algum |= gerarDocumentoFatores(nomes);
    return algum;
}

bool LayoutRelatorioAnalise::gerarDocumentoGraficos(const QStringList& nomes) {
    // Replaces a path given through definirCaminhoSaida; a caller wanting its own path calls
    // montarDocumento directly.
    m_caminhoSaida = pastaCaso() + QStringLiteral("/Cefalometria-Graficos.xml");
    return montarDocumento(nomes, true, false);
}

bool LayoutRelatorioAnalise::gerarDocumentoFatores(const QStringList& nomes) {
    m_caminhoSaida = pastaCaso() + QStringLiteral("/Cefalometria-Fatores.xml");
    return montarDocumento(nomes, false, true);
}

// Items follow the order of the names, then of the slides, then of their pictures, with no removal
// of duplicates: an evaluation placed on two slides appears twice. A rejected call returns before
// novoDocumento and leaves the previous document in place.
bool LayoutRelatorioAnalise::montarDocumento(const QStringList& nomes, bool graficos, bool fatores) {
    if (!m_estudo || nomes.isEmpty() || (!graficos && !fatores)) return false;
    novoDocumento();
    CRelatoriosPST* relatorios = catalogo();

    for (const QString& nome : nomes) {
        QCoreApplication::processEvents();
        ApresentacaoLida apresentacao;
        apresentacao.carregar(nome);
        for (const Slide* slide : apresentacao.lista) {
            if (!slide) continue;
            const QString titulo = textoWindows1252(slide->titulo, sizeof slide->titulo);
            for (const ImagemSlide* detalhe : slide->imagens) {
                QCoreApplication::processEvents();
                if (!detalhe || detalhe->idRel <= 0) continue;
                CRelatorios* avaliacao = relatorios->buscarPorId(detalhe->idRel);
                // An id the catalogue does not hold gives a cleared record:
                // no evaluation to place.
                if (!relatorios->lista.contains(avaliacao)) continue;
                const bool grafico = avaliacao->tipo == 1;
                // Type 1 is a graph and every other type goes to a table. With graphs wanted and
                // factors not, a type 1 record passes and a type 2 record is skipped.
                if (grafico ? !graficos : !fatores) continue;
                if (!grafico) {
                    adicionarTabelaFatores(avaliacao, titulo);
                    continue;
                }
                // The picture is taken from the study's 3D view, so the evaluation has to be
                // applied before the capture.
                m_estudo->aplicarRelatorio(avaliacao, true);
                CConfiguracaoGlobal::criarPasta(pastaCaso());
                // The name depends on the id alone, so capturing the same evaluation again targets
                // the same file, and both pages then name it.
                const QString captura = QStringLiteral("%0/%1.jpg").arg(pastaCaso()).arg(avaliacao->id);
                if (!m_estudo->capturarImagem3d(captura, 0, 2, false)) {
                    gravarLog(QStringLiteral("[OzraDxViewer] captura da avaliacao %1 nao gravada: %2")
                                  .arg(avaliacao->id)
                                  .arg(captura));
                    continue;
                }
                // The picture is test-opened before adicionarImagem, which starts a page at once;
                // an unreadable file would otherwise leave a page without its picture.
                if (QFileInfo(captura).isFile() && filtrosImagem::abreImagem(captura).Get())
                    adicionarImagem(captura, titulo);
            }
        }
    }
    m_documento->Largura = 210;
    m_documento->Altura = 297;
    // novaPagina numbers pages from 1, so the last number is also the count.
    m_documento->PageCount = m_pagina;
    return salvarDocumento();
}

// Destroys the previous document, so a pointer obtained earlier from documento() is no longer
// valid. Clearing m_tabelaIniciada makes the first table open its own page.
void LayoutRelatorioAnalise::novoDocumento() {
    m_documento = std::make_unique<CPaginaImpressao>();
    m_documento->Nome = QStringLiteral("Cefalometria");
    m_documento->Largura = 210;
    m_documento->Altura = 297;
    m_documento->CorFundo = -1;
    m_y = 0;
    m_pagina = 0;
    m_tabelaIniciada = false;
}

void LayoutRelatorioAnalise::novaPagina(const QString& titulo) {
    // Raised before anything is added, since each item takes its page number from m_pagina when it
    // is created.
    ++m_pagina;
    m_y = 0;
    adicionarCabecalho();
    if (!titulo.isEmpty()) adicionarTitulo(titulo);
    // The header and title are placed relative to a cursor of 0; only then does it move to the
    // body. The title starts at 115, so a body at 145 leaves it 30 units.
    m_y = titulo.isEmpty() ? 110 : 145;
}

void LayoutRelatorioAnalise::adicionarCabecalho() {
    if (!m_documento) return;
    CDesenho* d = novoItem(kDesenhoSubrelatorio, m_pagina);
    d->x = 0;
    d->y = m_y;
    d->x2 = kLarguraPagina;
    d->y2 = m_y + kAlturaCabecalho;
    d->texto = arquivoCabecalho();
    m_documento->desenhos << d;
}

void LayoutRelatorioAnalise::adicionarTitulo(const QString& titulo) {
    if (!m_documento) return;
    QFont fonte(QStringLiteral("Arial"));
    // Must match `tamanhoFonte` below, or the measured box no longer fits the drawn text.
    fonte.setPointSizeF(16);
    // The surface the title is measured on has the layout's resolution, so
    // the metrics are those of the font the renderer really draws, in
    // layout units.
    QImage superficie(1, 1, QImage::Format_ARGB32);
    superficie.setDotsPerMeterX(kUnidadesPorMetro);
    superficie.setDotsPerMeterY(kUnidadesPorMetro);
    const QFontMetrics metricas(fonte, &superficie);
    const int largura = metricas.horizontalAdvance(titulo);
    const int altura = metricas.height();
    CDesenho* d = novoItem(kDesenhoTexto, m_pagina);
    // Centres the box: a title 200 units wide runs from 320 to 520.
    d->x = (kLarguraPagina - largura) / 2;
    d->y = m_y + kTopoTitulo;
    d->x2 = d->x + largura;
    d->y2 = d->y + altura;
    d->texto = titulo;
    d->fonte = QStringLiteral("Arial");
    d->tamanhoFonte = 16;
    d->cor = kCorPreta;
    m_documento->desenhos << d;
}

void LayoutRelatorioAnalise::adicionarImagem(const QString& caminho, const QString& titulo) {
    if (!m_documento) return;
    novaPagina(titulo);
    // The item holds the path and not the pixels, so the picture file has to stay where it is for
    // as long as the layout is used. The full-width box, 230 units high, remains if the picture
    // cannot be opened here.
    CDesenho* d = novoItem(kDesenhoImagem, m_pagina);
    d->texto = caminho;
    d->estiloImagem = QStringLiteral("N");
    d->x = 0;
    d->y = m_y;
    d->x2 = kLarguraPagina;
    d->y2 = m_y + 230;
    QImage imagem;
    if (filtrosImagem::abreImagem(caminho, &imagem).Get() && !imagem.isNull()) {
        double largura = imagem.width();
        double altura = imagem.height();
        // Qt answers the screen's resolution for a file that states none:
        // only a resolution the file itself states converts the size.
        if (filtrosImagem::pontosPorMetro(QFile::encodeName(caminho).constData()) > 0 && imagem.dotsPerMeterX() > 0 &&
            imagem.dotsPerMeterY() > 0) {
            // Pixels divided by dots per metre give metres, times 4000 gives units: 1600 pixels at
            // 8000 dots per metre become 800 units, placed from 20 to 820. Without a stated
            // resolution one pixel counts as one unit.
            largura = largura * kUnidadesPorMetro / imagem.dotsPerMeterX();
            altura = altura * kUnidadesPorMetro / imagem.dotsPerMeterY();
        }
        d->x = (kLarguraPagina - largura) * 0.5;
        d->x2 = d->x + largura;
        d->y2 = m_y + altura;
    }
    m_documento->desenhos << d;
    m_y += 240;
}

// Moves the cursor down 67 units, 35 for the evaluation's name and 32 for the column titles. The
// space checks in adicionarTabelaFatores depend on that height.
void LayoutRelatorioAnalise::cabecalhoTabela(CRelatorios* avaliacao) {
    if (!avaliacao) return;
    adicionarTexto(textoWindows1252(avaliacao->nome, sizeof avaliacao->nome), 40, m_y + 5, 800, 24, 11, kCorAzul,
                   QString());
    m_y += 35;
    for (const Coluna& c : kColunas)
        adicionarTexto(QString::fromUtf8(c.titulo), c.x, m_y, c.largura, 22, 11, c.corTitulo,
                       QLatin1String(c.estiloTitulo));
    m_y += kAlturaLinha;
}

void LayoutRelatorioAnalise::adicionarTabelaFatores(CRelatorios* avaliacao, const QString& titulo) {
    if (!m_documento || !avaliacao) return;
    const int fundo = m_documento->Altura * 4 - kMargemInferior;
    // Only the first table of a document forces a page; later ones continue below the previous
    // table, and their slide title is shown only if they start a page themselves.
    if (!m_tabelaIniciada) {
        novaPagina(titulo);
        m_tabelaIniciada = true;
    }
    // The 87 units cover the 67 of the heading and 20 more; the rows check their own space below.
    if (m_y + 87 > fundo) novaPagina(titulo);
    cabecalhoTabela(avaliacao);

    CRelatoriosDetalhePST tabela(5, 1);
    // Points at the evaluation's own details without copying them, so the record must outlive
    // `tabela`.
    tabela.detalhes = &avaliacao->detalhes;
    if (m_estudo && m_estudo->dados) {
        tabela.normalidades = m_estudo->dados->fatoresNormalidade();
        tabela.fatores = m_estudo->dados->fatores();
    }
    const QStringList linhas = tabela.avaliar(5, true).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = 0; i < linhas.size(); ++i) {
        // Fields are separated by semicolons. A short line is padded to six because part 5 is read
        // below, and `at` requires an index within the list.
        QStringList partes = linhas.at(i).split(QLatin1Char(';'));
        while (partes.size() < 6) partes << QString();
        // A row may end exactly on the bottom limit. After a break on a titled page, rows start at
        // 145 + 67 = 212, so 28 of them fit: 212 + 28 × 32 = 1108.
        if (m_y + kAlturaLinha > fundo) {
            novaPagina(titulo);
            cabecalhoTabela(avaliacao);
        }
        // Shades the second, fourth and later even rows. The index runs through the whole table,
        // so the alternation carries on across a page break.
        if (i % 2 == 1) {
            CDesenho* sombra = novoItem(kDesenhoQuadro, m_pagina);
            sombra->x = 40;
            sombra->y = m_y;
            sombra->x2 = 735;
            sombra->y2 = m_y + kAlturaLinha;
            sombra->espessura = 1;
            sombra->cor = kCorSombra;
            sombra->corFundo = kCorSombra;
            m_documento->desenhos << sombra;
        }
        for (int c = 0; c < 5; ++c) {
            const Coluna& coluna = kColunas[c];
            // Keeps 4 units free on each side of the cell: the column at 260 with width 85 gets
            // text from 264 to 341.
            adicionarTexto(partes.at(kPartesMostradas[c]), coluna.x + 4, m_y + 1, coluna.largura - 8, 30, 11, kCorPreta,
                           QLatin1String(coluna.estiloLinha));
        }
        m_y += kAlturaLinha;
    }
    m_y += 20;
}

// Takes a width and height but stores opposite corners, and puts the text on the current page
// without moving the cursor.
void LayoutRelatorioAnalise::adicionarTexto(const QString& texto, double x, double y, double largura, double altura,
                                            float tamanho, int cor, const QString& estilo) {
    if (!m_documento) return;
    CDesenho* d = novoItem(kDesenhoTexto, m_pagina);
    d->x = x;
    d->y = y;
    d->x2 = x + largura;
    d->y2 = y + altura;
    d->texto = texto;
    d->fonte = QStringLiteral("Arial");
    d->tamanhoFonte = tamanho;
    d->cor = cor;
    d->estilo = estilo;
    m_documento->desenhos << d;
}

bool LayoutRelatorioAnalise::salvarDocumento() {
    if (!m_documento || !m_estudo || m_documento->desenhos.isEmpty()) return false;
    const QString caminho =
        m_caminhoSaida.isEmpty() ? pastaCaso() + QStringLiteral("/Cefalometria.xml") : m_caminhoSaida;
    QString erro;
    // A reported success is not enough; the file must also exist on disk.
    if (!salvarLayoutImpressao(m_documento.get(), caminho, false, &erro) || !QFileInfo(caminho).isFile()) {
        gravarLog(QStringLiteral("[OzraDxViewer] documento de cefalometria nao gravado: %1 (%2)").arg(caminho, erro));
        return false;
    }
    m_documento->caminho = caminho;
    if (!m_abrirEditor) return true;
    // The request carries the path and not the document in memory, so the file has to be written
    // first. False from here on means the editor's request failed, although the layout file
    // exists.
    ReportEditorRequest pedido;
    pedido.action = QStringLiteral("editar");
    pedido.reportPath = caminho;
    pedido.patientPath = pastaCaso();
    pedido.dataStore = m_estudo->dados;
    pedido.volume = m_estudo;
    return pedido.execute();
}

bool LayoutRelatorioAnalise::exportarPdfDocumento(const QString& caminho) {
    if (!m_documento) return false;
    QString erro;
    // Exports the document in memory, not the saved file, so it must run right after the build it
    // belongs to.
    if (exportarPdf(m_documento.get(), pastaCaso(), caminho, &erro) && QFileInfo(caminho).isFile()) return true;
    gravarLog(QStringLiteral("[OzraDxViewer] PDF de cefalometria nao gravado: %1 (%2)").arg(caminho, erro));
    m_falhasPdf << QStringLiteral("%1: %2").arg(QFileInfo(caminho).fileName(), erro);
    return false;
}

// Joins the failures into a single message, one line per file, then empties the list so that they
// are not announced again.
void LayoutRelatorioAnalise::avisarFalhasPdf() {
    if (m_falhasPdf.isEmpty()) return;
    mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                 textoIdioma(QStringLiteral("Não foi possível gerar o PDF da cefalometria:\n%1"),
                             QStringLiteral("The cephalometric PDF could not be generated:\n%1"))
                     .arg(m_falhasPdf.join(QLatin1Char('\n'))));
    m_falhasPdf.clear();
}
