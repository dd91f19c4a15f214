// The findings view's output of its working copy of the report, with the
// findings drawn on it: one JPG per page into the patient's "Imagens", one
// PDF into "Documentos", or every page on paper through the print seam.
// The source report and its file are never touched here. And the "Gerar"
// dock that offers them, with the findings text's order and options.
#include "findings/ui/ReportPivexView.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "reports/ExportarRelatorio.h"
#include "stores/CPaginaImpressao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Picks the label for the program's language. Both texts are decoded as UTF-8 because labels such
// as "Título do laudo:" carry accents.
QString t(const char* pt, const char* en) {
    return textoIdioma(QString::fromUtf8(pt), QString::fromUtf8(en));
}

}  // namespace

// Builds the dock's content without a parent, so the caller must take ownership; the widgets
// inside belong to the panel. The two order and option fields read by updateFindingsReport() and
// the order box are kept as members.
QWidget* ReportPivexView::buildGeneratePanel() {
    auto* painel = new QWidget();
    painel->setObjectName(QStringLiteral("pivexGeneratePanel"));
    auto* v = new QVBoxLayout(painel);
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(4);

    auto* documento = new QPushButton(t("Gerar Documento", "Generate Document"), painel);
    documento->setObjectName(QStringLiteral("pivexGenerateDocumentButton"));
    // The click is passed on through gerarDocumentoRequested; unlike JPG and PDF, the document is
    // not produced by a method here.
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
    for (QPushButton* b : {documento, jpg, pdf, nuvem}) v->addWidget(b);
    v->addSpacing(6);

    // Puts a label and its field on one row; the stretch of 1 gives the field the width the label
    // leaves.
    const auto linha = [&](const QString& rotulo, QWidget* campo) {
        auto* h = new QHBoxLayout();
        h->addWidget(new QLabel(rotulo, painel));
        h->addWidget(campo, 1);
        v->addLayout(h);
    };
    auto* titulo = new QLineEdit(t("Laudo Radiográfico", "Radiographic Report"), painel);
    titulo->setObjectName(QStringLiteral("pivexReportTitleEdit"));
    linha(t("Título do laudo:", "Report title:"), titulo);
    // The items are what the findings text sorts by, so they read the same
    // in both languages.
    m_ordemAchados = new QComboBox(painel);
    m_ordemAchados->setObjectName(QStringLiteral("pivexOrderBox"));
    // An item's text is at once the sort key given to the generation and the value stored under
    // "OrdemDentes". After rewording one, a stored old text no longer matches and
    // showStoredFindingsOrder() falls back to the first item.
    m_ordemAchados->addItems({QStringLiteral("Marcação"), QStringLiteral("Crescente"), QStringLiteral("Horário"),
                              QStringLiteral("Cadastro")});
    showStoredFindingsOrder();
    linha(t("Organizar por:", "Sort by:"), m_ordemAchados);

    // Creates a check box in its initial state and returns it, so that the caller can keep it,
    // disable it or connect it.
    const auto caixa = [&](const char* nome, const QString& texto, bool marcadaAntes) {
        auto* c = new QCheckBox(texto, painel);
        c->setObjectName(QLatin1String(nome));
        c->setChecked(marcadaAntes);
        v->addWidget(c);
        return c;
    };
    m_apenasNumeroDente =
        caixa("pivexToothNumberOnlyCheck", t("Exibir apenas o nº do dente", "Show tooth number only"), true);
    m_coresNoWord = caixa("pivexColorsInWordCheck", t("Exibir cores no Word", "Show colors in Word"), true);
    caixa("pivexPatientPhotoCheck", t("Exibir foto do Paciente", "Show patient photo"), true);
    QCheckBox* clinica = caixa("pivexClinicDataCheck", t("Inserir dados da clínica", "Insert clinic data"), true);
    caixa("pivexNumberedNoPaintCheck", t("Numerado sem pintura", "Numbered without painting"), false)
        ->setEnabled(false);
    caixa("pivexSyncedImageCheck", t("Imagem Sincronizada:", "Synchronized Image:"), false);
    v->addStretch(1);

    // Connected once the initial states stand, so building stores nothing.
    const auto regenerar = [this] { updateFindingsReport(); };
    connect(titulo, &QLineEdit::textChanged, this, regenerar);
    connect(m_ordemAchados, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int indice) {
        // An index of -1 means no selection; going on would store an empty order over the user's
        // choice.
        if (indice < 0) return;
        // The item's text is stored rather than its index, so reordering the items does not change
        // what a stored choice means.
        configuracaoGlobal()->gravarValor(QStringLiteral("OrdemDentes"), m_ordemAchados->itemText(indice), true);
        updateFindingsReport();
    });
    for (QCheckBox* c : {m_apenasNumeroDente, m_coresNoWord, clinica}) connect(c, &QCheckBox::toggled, this, regenerar);
    return painel;
}

// Shows the stored order without regenerating the text; a caller that needs the new order in the
// text must call updateFindingsReport() itself.
void ReportPivexView::showStoredFindingsOrder() {
    if (!m_ordemAchados) return;
    const QString guardada = configuracaoGlobal()->valor(QStringLiteral("OrdemDentes"));
    // Index 0 stands for a missing or unknown stored value. Case is ignored, so a stored
    // "crescente" selects index 1, "Crescente".
    int indice = 0;
    for (int i = 0; i < m_ordemAchados->count(); ++i)
        if (m_ordemAchados->itemText(i).compare(guardada, Qt::CaseInsensitive) == 0) indice = i;
    // Once the panel is connected, an unblocked change would write the setting back, replacing an
    // unknown stored value with "Marcação", and regenerate the text.
    const QSignalBlocker bloqueio(m_ordemAchados);
    m_ordemAchados->setCurrentIndex(indice);
}

// Returns the named folder inside the patient's folder, creating it when needed. An empty result
// means the user has already been told, so callers just return.
QString ReportPivexView::outputFolder(const char* nome) {
    const QString paciente = m_contexto.patientFolder.trimmed();
    // Without a patient folder the pictures would land in the working
    // folder, where nobody looks for them.
    if (paciente.isEmpty()) {
        emit statusMessageRequested(QStringLiteral("Pasta do paciente nao definida."));
        return QString();
    }
    const QString pasta = QDir(paciente).filePath(QLatin1String(nome));
    // Creates missing parent folders too, and an existing folder is no error.
    QDir().mkpath(pasta);
    return pasta;
}

// Does nothing without a working copy. The folder is prepared first, since the file name is chosen
// for that folder.
void ReportPivexView::gerarJpg() {
    if (!m_copia) return;
    const QString pasta = outputFolder("Imagens");
    if (pasta.isEmpty()) return;
    const QString base = nomeArquivoRelatorio(m_copia.get(), pasta);
    QString erro;
    // The base name goes in without an extension, unlike in gerarPdf(). The working copy stays
    // owned by the view; the export gets a plain pointer.
    if (exportarJpg(m_copia.get(), m_contexto.patientFolder, base, &erro)) {
        emit statusMessageRequested(QStringLiteral("JPG salvo: %1").arg(base));
    } else {
        // The detailed reason goes to the log, while the user sees a short message.
        gravarLog(QStringLiteral("[Pivex] JPG nao gravado: %1").arg(erro));
        emit statusMessageRequested(QStringLiteral("Falha ao salvar JPG."));
    }
}

// Follows the same order as gerarJpg(): working copy, folder, name, export.
void ReportPivexView::gerarPdf() {
    if (!m_copia) return;
    const QString pasta = outputFolder("Documentos");
    if (pasta.isEmpty()) return;
    const QString base = nomeArquivoRelatorio(m_copia.get(), pasta);
    QString erro;
    // The extension is added for the export alone: a base of "laudo" is exported as "laudo.pdf"
    // and reported as "laudo".
    if (exportarPdf(m_copia.get(), m_contexto.patientFolder, base + QStringLiteral(".pdf"), &erro)) {
        emit statusMessageRequested(QStringLiteral("PDF salvo: %1").arg(base));
    } else {
        gravarLog(QStringLiteral("[Pivex] PDF nao gravado: %1").arg(erro));
        emit statusMessageRequested(QStringLiteral("Falha ao salvar PDF."));
    }
}

// Needs no output folder, so outputFolder() and its message about a missing patient folder play no
// part here.
void ReportPivexView::imprimir() {
    if (!m_copia) return;
    QString erro;
    // A false result without an error text passes silently; one with a text is logged, and neither
    // shows a status message.
    if (!imprimirRelatorio(m_copia.get(), m_contexto.patientFolder, this, &erro) && !erro.isEmpty())
        gravarLog(QStringLiteral("[Pivex] impressao falhou: %1").arg(erro));
}
