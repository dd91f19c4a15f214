#pragma once
// The builder of the cephalometric documents of the open study: from the
// evaluations the chosen presentations place, a graph document (one page
// per graph evaluation with its captured 3D view) and a factor document
// (tables of factor values against their normal ranges), written as print
// layouts in the case folder and, on request, as PDFs in its "Documentos"
// folder or opened in the report editor.
//
// Layout units are quarter millimetres, the units of the report's items:
// the A4 page is 840 × 1188 units and a page's usable bottom is its height
// less 80 (1108). Every item carries its page number (1 for the first) in
// `Fase`.
//
// Files (the case folder is the study's `pastaCaso`): "Cefalometria-
// Graficos.xml" and "Cefalometria-Fatores.xml" (a document saved without an
// output path goes to "Cefalometria.xml"), the PDFs "Documentos/
// Cefalometria-Graficos.pdf" and "Documentos/Cefalometria-Fatores.pdf", and
// the captures "<evaluation id>.jpg". Documents and PDFs replace earlier
// files of the same names through a temporary file and a rename, so a
// failed write leaves the earlier one whole.
//
// The page header is the sub-layout "Impressao/Base/Cabecalho.rel.xml" of
// the configured data folder. Titles are drawn in Arial 16; where Arial is
// not installed the font system's substitute is drawn, and the title's
// width and height are measured in that font.
//
// Failures: a graph evaluation whose capture fails or whose picture cannot
// be read is left out; a document without items is not written. A PDF
// that cannot be written is logged and told to the user once per request.
// Runs on the UI thread under the caller's progress dialog and lets
// pending events through before each presentation and each detail.

#include <QString>
#include <QStringList>

#include <memory>

class CPaginaImpressao;
struct CRelatorios;
class CRelatoriosPST;
class CVolumeCTR;

class LayoutRelatorioAnalise {
public:
    /// The page and the table geometry, in layout units.
    static constexpr int kLarguraPagina = 840;
    static constexpr int kMargemInferior = 80;
    static constexpr int kAlturaCabecalho = 124;
    static constexpr int kTopoTitulo = 115;
    static constexpr int kAlturaLinha = 32;

    explicit LayoutRelatorioAnalise(CVolumeCTR* estudo);
    ~LayoutRelatorioAnalise();
    LayoutRelatorioAnalise(const LayoutRelatorioAnalise&) = delete;
    LayoutRelatorioAnalise& operator=(const LayoutRelatorioAnalise&) = delete;

    /// The PDFs of the kinds wanted (graphs first); true when one was
    /// written. Nothing is opened in the editor.
    bool gerarPdf(const QStringList& nomes, bool graficos, bool fatores);
    /// The documents of the kinds wanted, each opened in the report editor;
    /// true when one was written and the editor took it.
    bool gerarDocumentos(const QStringList& nomes, bool graficos, bool fatores);

    /// One document of one kind into its output path.
    bool gerarDocumentoGraficos(const QStringList& nomes);
    bool gerarDocumentoFatores(const QStringList& nomes);
    /// Builds a fresh document from the presentations' evaluations of the
    /// kinds wanted and saves it (salvarDocumento).
    bool montarDocumento(const QStringList& nomes, bool graficos, bool fatores);

    // The steps of the layout, on the document being built.
    /// A fresh document ("Cefalometria", 210 × 297 mm, opaque white), the
    /// cursor at the top of no page yet.
    void novoDocumento();
    void novaPagina(const QString& titulo);
    void adicionarCabecalho();
    void adicionarTitulo(const QString& titulo);
    /// A new page with the title and the picture, centred, at its own size
    /// (converted from the resolution the file states, when it states one).
    void adicionarImagem(const QString& caminho, const QString& titulo);
    void adicionarTabelaFatores(CRelatorios* avaliacao, const QString& titulo);
    void cabecalhoTabela(CRelatorios* avaliacao);
    void adicionarTexto(const QString& texto, double x, double y, double largura, double altura, float tamanho, int cor,
                        const QString& estilo);
    /// Writes the document to the output path; then, with the editor flag,
    /// hands it to the report editor ("editar") and returns its answer.
    bool salvarDocumento();
    /// The document as a PDF at `caminho`; true when the file was written.
    bool exportarPdfDocumento(const QString& caminho);

    /// The document being built (null before the first build).
    CPaginaImpressao* documento() const { return m_documento.get(); }
    int y() const { return m_y; }
    int pagina() const { return m_pagina; }
    QString caminhoSaida() const { return m_caminhoSaida; }
    void definirCaminhoSaida(const QString& caminho) { m_caminhoSaida = caminho; }
    void definirAbrirEditor(bool abrir) { m_abrirEditor = abrir; }
    /// The header template every page names.
    static QString arquivoCabecalho();

private:
    CRelatoriosPST* catalogo();
    QString pastaCaso() const;
    /// Tells the user of the PDFs that were not written, once.
    void avisarFalhasPdf();

    CVolumeCTR* m_estudo = nullptr;
    std::unique_ptr<CPaginaImpressao> m_documento;
    std::unique_ptr<CRelatoriosPST> m_catalogoProprio;
    int m_y = 0;
    int m_pagina = 0;
    bool m_tabelaIniciada = false;
    QString m_caminhoSaida;
    bool m_abrirEditor = true;
    QStringList m_falhasPdf;
};
