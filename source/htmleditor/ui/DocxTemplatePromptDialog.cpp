/*
 * Edits one model's rules as plain text, typed by hand or replaced by the content of a chosen
 * file. The constructor fills the box from the text it receives and wires the buttons. The attach
 * button runs anexarArquivoDeRegras, which gets path, text and error from the free function
 * escolherArquivoDeRegras and then updates the box, the remembered path and the status line. Save
 * and Cancel just end the dialog with a result, so a caller reads textoRegras and arquivoCarregado
 * after acceptance.
 */
#include "htmleditor/ui/DocxTemplatePromptDialog.h"

#include "htmleditor/ModelosDocumento.h"

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace htmleditor {

DocxTemplatePromptDialog::DocxTemplatePromptDialog(const QString& nomeModelo, const QString& regras, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("docxTemplatePromptDialog"));
    const QString titulo = textoIdioma(QStringLiteral("Prompt do modelo"), QStringLiteral("Model prompt"));
    // The two-argument arg() fills both places in one pass, so a model name that itself contains
    // "%1" stays as typed. "Laudo" gives "Model prompt - Laudo"; a blank name leaves the title
    // without the dash.
    setWindowTitle(nomeModelo.trimmed().isEmpty() ? titulo : QStringLiteral("%1 - %2").arg(titulo, nomeModelo));
    resize(620, 460);
    // The two QLabel rules match by object name, so they apply only while the names set further
    // down stay docxPromptHint and docxPromptStatus.
    setStyleSheet(QStringLiteral(
        "QDialog { background: #252525; }"
        "QLabel#docxPromptHint { color: #b8b8b8; font-size: 11px; }"
        "QLabel#docxPromptStatus { color: #f0b429; font-size: 10px; font-style: italic; }"
        "QPlainTextEdit { background: #2a2a2a; color: #eeeeee; border: 1px solid #505050; border-radius: 4px; "
        "padding: 6px; selection-background-color: #00a8b8; }"
        "QPlainTextEdit:focus { border: 1px solid #00a8b8; }"
        "QPushButton { background: #3d3d3d; color: #eeeeee; border: 1px solid #565656; border-radius: 3px; "
        "padding: 4px 10px; }"
        "QPushButton:hover { background: #505050; }"));

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(12, 12, 12, 12);
    coluna->setSpacing(8);
    auto* dica = new QLabel(
        textoIdioma(QStringLiteral("Regras que a IA deve seguir SOMENTE neste modelo. Digite o texto ou carregue de "
                                   "um arquivo .txt, .json ou .docx."),
                    QStringLiteral("Rules the AI must follow ONLY in this model. Type the text or load it from a "
                                   ".txt, .json or .docx file.")),
        this);
    dica->setObjectName(QStringLiteral("docxPromptHint"));
    dica->setWordWrap(true);
    coluna->addWidget(dica);

    m_texto = new QPlainTextEdit(this);
    m_texto->setObjectName(QStringLiteral("docxPromptText"));
    m_texto->setPlainText(regras);
    m_texto->setPlaceholderText(textoIdioma(
        QStringLiteral("Ex.: sempre estruturar o laudo em Anatomia, Alteracoes e Impressoes Diagnosticas..."),
        QStringLiteral("E.g.: always structure the report in Anatomy, Findings and Diagnostic Impressions...")));
    // The stretch of 1 gives the box all spare height when the dialog grows; the other rows keep
    // their own.
    coluna->addWidget(m_texto, 1);

    auto* linha = new QHBoxLayout;
    linha->setSpacing(6);
    auto* anexar =
        new QPushButton(textoIdioma(QStringLiteral("Anexar regras..."), QStringLiteral("Attach rules...")), this);
    anexar->setObjectName(QStringLiteral("docxPromptAttachButton"));
    anexar->setToolTip(textoIdioma(
        QStringLiteral("Carrega o conteudo de um arquivo .txt, .json ou .docx para dentro da caixa de texto"),
        QStringLiteral("Loads the content of a .txt, .json or .docx file into the text box")));
    linha->addWidget(anexar);
    linha->addStretch();
    coluna->addLayout(linha);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("docxPromptStatus"));
    m_status->setWordWrap(true);
    coluna->addWidget(m_status);

    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Only the captions change, to follow the program's language. The buttons keep their standard
    // roles, which is what makes accepted and rejected fire below.
    botoes->button(QDialogButtonBox::Ok)->setText(textoIdioma(QStringLiteral("Salvar"), QStringLiteral("Save")));
    botoes->button(QDialogButtonBox::Cancel)
        ->setText(textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")));
    coluna->addWidget(botoes);

    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(anexar, &QPushButton::clicked, this, &DocxTemplatePromptDialog::anexarArquivoDeRegras);
}

QString DocxTemplatePromptDialog::textoRegras() const {
    // Text of nothing but spaces or line breaks comes back empty, while line breaks between rules
    // are kept.
    return m_texto->toPlainText().trimmed();
}

// True means that a file was chosen, not that it was read: callers must still test `texto`. On
// cancel `caminho` is overwritten with an empty path, but `texto` and `erro` keep what they held.
bool escolherArquivoDeRegras(QWidget* pai, QString& caminho, QString& texto, QString& erro) {
    CInteracaoUsuario::PedidoArquivo pedido;
    pedido.pai = pai;
    pedido.titulo = textoIdioma(QStringLiteral("Anexar arquivo de regras"), QStringLiteral("Attach rules file"));
    pedido.filtros = QStringList{textoIdioma(QStringLiteral("Documentos de texto (*.txt *.json *.docx)"),
                                             QStringLiteral("Text documents (*.txt *.json *.docx)"))};
    caminho = escolherArquivoUsuario(pedido);
    if (caminho.isEmpty()) return false;
    // A message left from an earlier call would otherwise pass for this file's error and suppress
    // the general one below.
    erro.clear();
    texto = readRulesFileText(caminho, &erro);
    // A reason given by the reader wins; the general message covers a file that yielded blank text
    // without one.
    if (texto.trimmed().isEmpty() && erro.isEmpty())
        erro = textoIdioma(QStringLiteral("Nao foi possivel ler regras do arquivo escolhido."),
                           QStringLiteral("Could not read rules from the chosen file."));
    return true;
}

void DocxTemplatePromptDialog::anexarArquivoDeRegras() {
    QString caminho, texto, erro;
    if (!escolherArquivoDeRegras(this, caminho, texto, erro)) return;
    // On failure the box and m_arquivo stay as they were, so a bad file never costs the user the
    // rules already typed or loaded.
    if (texto.trimmed().isEmpty()) {
        m_status->setText(erro);
        return;
    }
    // Replaces the whole box rather than appending, and setPlainText also clears the undo history.
    // Later typing does not reset m_arquivo, so the path tells where the text came from, not that
    // it still equals the file.
    m_texto->setPlainText(texto);
    m_arquivo = caminho;
    m_status->setText(QStringLiteral("%1 %2").arg(
        textoIdioma(QStringLiteral("Carregado de:"), QStringLiteral("Loaded from:")), QFileInfo(caminho).fileName()));
}

}  // namespace htmleditor
