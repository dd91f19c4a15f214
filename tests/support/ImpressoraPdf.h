#pragma once
// The scripted user whose print dialog answers with a PDF file of the
// test's own, so that what is printed can be looked at: A4, no margins.
// Until `imprimirResposta` is set the dialog is declined.

#include "app/CInteracaoUsuarioRoteiro.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPrinter>
#include <QString>

#include <utility>

namespace ozra::teste {

class ImpressoraPdf : public CInteracaoUsuarioRoteiro {
public:
    explicit ImpressoraPdf(QString arquivo) : m_arquivo(std::move(arquivo)) {}
    bool escolherImpressora(QPrinter& impressora) override {
        ++impressoesPerguntadas;
        if (!imprimirResposta) return false;
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(m_arquivo);
        impressora.setPageSize(QPageSize(QPageSize::A4));
        impressora.setPageMargins(QMarginsF(0, 0, 0, 0));
        return true;
    }

private:
    QString m_arquivo;
};

}  // namespace ozra::teste
