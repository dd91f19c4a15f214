// The findings view's output of its working copy of the report, with the
// findings drawn on it: one JPG per page into the patient's "Imagens", one
// PDF into "Documentos", or every page on paper through the print seam.
// The source report and its file are never touched here.
#include "findings/ui/ReportPivexView.h"

#include "app/Log.h"
#include "app/Traducao.h"
#include "reports/ExportarRelatorio.h"
#include "stores/CPaginaImpressao.h"

#include <QBoxLayout>
#include <QDir>
#include <QDockWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString t(const char* pt, const char* en) {
    return textoIdioma(QString::fromUtf8(pt), QString::fromUtf8(en));
}

}  // namespace

void ReportPivexView::addGenerateButtons() {
    QDockWidget* gerar = dock("pivexDockGenerate");
    if (!gerar) return;
    QWidget* painel = gerar->widget();
    auto* v = painel ? qobject_cast<QBoxLayout*>(painel->layout()) : nullptr;
    if (!v) {
        painel = new QWidget();
        painel->setObjectName(QStringLiteral("pivexGeneratePanel"));
        v = new QVBoxLayout(painel);
        v->setContentsMargins(8, 8, 8, 8);
        v->setSpacing(4);
        v->addStretch(1);
        gerar->setWidget(painel);
    }
    // The buttons head the panel, over the findings text's options.
    auto* documento = new QPushButton(t("Gerar Documento", "Generate Document"), painel);
    documento->setObjectName(QStringLiteral("pivexGenerateDocumentButton"));
    connect(documento, &QPushButton::clicked, this, &ReportPivexView::gerarDocumentoRequested);
    auto* jpg = new QPushButton(t("Gerar JPG", "Generate JPG"), painel);
    jpg->setObjectName(QStringLiteral("pivexGenerateJpgButton"));
    connect(jpg, &QPushButton::clicked, this, &ReportPivexView::gerarJpg);
    auto* pdf = new QPushButton(t("Gerar PDF", "Generate PDF"), painel);
    pdf->setObjectName(QStringLiteral("pivexGeneratePdfButton"));
    connect(pdf, &QPushButton::clicked, this, &ReportPivexView::gerarPdf);
    auto* nuvem = new QPushButton(t("Enviar OzraCloud", "Send to OzraCloud"), painel);
    nuvem->setObjectName(QStringLiteral("pivexSendCloudButton"));
    nuvem->setEnabled(false);
    int i = 0;
    for (QPushButton* b : {documento, jpg, pdf, nuvem}) v->insertWidget(i++, b);
    v->insertSpacing(i, 6);
}

QString ReportPivexView::outputFolder(const char* nome) {
    const QString paciente = m_contexto.patientFolder.trimmed();
    // Without a patient folder the pictures would land in the working
    // folder, where nobody looks for them.
    if (paciente.isEmpty()) {
        emit statusMessageRequested(QStringLiteral("Pasta do paciente nao definida."));
        return QString();
    }
    const QString pasta = QDir(paciente).filePath(QLatin1String(nome));
    QDir().mkpath(pasta);
    return pasta;
}

void ReportPivexView::gerarJpg() {
    if (!m_copia) return;
    const QString pasta = outputFolder("Imagens");
    if (pasta.isEmpty()) return;
    const QString base = nomeArquivoRelatorio(m_copia.get(), pasta);
    QString erro;
    if (exportarJpg(m_copia.get(), m_contexto.patientFolder, base, &erro)) {
        emit statusMessageRequested(QStringLiteral("JPG salvo: %1").arg(base));
    } else {
        gravarLog(QStringLiteral("[Pivex] JPG nao gravado: %1").arg(erro));
        emit statusMessageRequested(QStringLiteral("Falha ao salvar JPG."));
    }
}

void ReportPivexView::gerarPdf() {
    if (!m_copia) return;
    const QString pasta = outputFolder("Documentos");
    if (pasta.isEmpty()) return;
    const QString base = nomeArquivoRelatorio(m_copia.get(), pasta);
    QString erro;
    if (exportarPdf(m_copia.get(), m_contexto.patientFolder, base + QStringLiteral(".pdf"), &erro)) {
        emit statusMessageRequested(QStringLiteral("PDF salvo: %1").arg(base));
    } else {
        gravarLog(QStringLiteral("[Pivex] PDF nao gravado: %1").arg(erro));
        emit statusMessageRequested(QStringLiteral("Falha ao salvar PDF."));
    }
}

void ReportPivexView::imprimir() {
    if (!m_copia) return;
    QString erro;
    if (!imprimirRelatorio(m_copia.get(), m_contexto.patientFolder, this, &erro) && !erro.isEmpty())
        gravarLog(QStringLiteral("[Pivex] impressao falhou: %1").arg(erro));
}
