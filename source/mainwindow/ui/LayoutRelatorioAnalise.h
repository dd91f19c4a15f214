#pragma once
// The builder of the cephalometric analysis documents of the open study
// (the graph document and the factor document, and their PDFs in the case's
// documents folder). The least of it: the documents are not built yet, so
// both operations log, with the presentations and the kinds asked for,
// that documents are not available yet, write nothing and return false.

#include <QStringList>

class CVolumeCTR;

class LayoutRelatorioAnalise {
public:
    explicit LayoutRelatorioAnalise(CVolumeCTR* estudo) : m_estudo(estudo) {}

    /// The PDFs of the graph and/or factor documents; true when one was
    /// written (never yet).
    bool gerarPdf(const QStringList& nomes, bool graficos, bool fatores);
    /// The documents, opened in the report editor; true when one was
    /// written (never yet).
    bool gerarDocumentos(const QStringList& nomes, bool graficos, bool fatores);

private:
    bool indisponivel(const char* operacao, const QStringList& nomes, bool graficos, bool fatores) const;

    CVolumeCTR* m_estudo = nullptr;
};
