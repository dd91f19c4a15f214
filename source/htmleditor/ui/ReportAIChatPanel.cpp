/*
 * Builds a chat panel that has an AI edit the active section of a report editor. Typed messages
 * and the automatic filling of a model share one path: show the instruction, read the section's
 * HTML, wait for the answer, and write it back only if the section is still the same. The editor
 * is reached by method names at run time, so no editor class is needed here. Rules from an
 * attached file join the request's context, and the file's path is remembered per document in an
 * INI file. Remembering needs a document path, so that has to be set first.
 */
#include "htmleditor/ui/ReportAIChatPanel.h"

#include "htmleditor/ui/DocxTemplatePromptDialog.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "htmleditor/AssistenteEdicaoIA.h"
#include "htmleditor/ModelosDocumento.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace htmleditor {

namespace {

// Settings group that holds one entry per document. Renaming it would cut off the associations
// already stored.
const char kGrupoRegras[] = "AIChatRegras";

// Used at construction and again after a removal, so the label returns to the same wording.
QString semArquivoDeRegras() {
    return textoIdioma(QStringLiteral("Nenhum arquivo de regras anexado"), QStringLiteral("No rules file attached"));
}

QString escapar(const QString& texto) {
    return texto.toHtmlEscaped();
}

/// The editor's section, read by name: false when the object has no such
/// slot (asked first, so an editor without it is reported, not warned about).
bool lerSecao(QObject* editor, QString& html) {
    if (!editor || editor->metaObject()->indexOfMethod("activeSectionHtml()") < 0) return false;
    // The direct call runs the slot before returning, so html is filled by then. The result is
    // false when the slot's return type is not QString.
    return QMetaObject::invokeMethod(editor, "activeSectionHtml", Qt::DirectConnection, Q_RETURN_ARG(QString, html));
}

bool gravarSecao(QObject* editor, const QString& html) {
    // The lookup needs the normalised signature, in which a const QString& parameter appears as
    // plain QString; a slot declared either way is found.
    if (!editor || editor->metaObject()->indexOfMethod("setActiveSectionHtml(QString)") < 0) return false;
    return QMetaObject::invokeMethod(editor, "setActiveSectionHtml", Qt::DirectConnection, Q_ARG(QString, html));
}

// The selectors match the object names set in the constructor. A widget whose name changes
// silently loses its style.
const char kEstilo[] = R"(
#reportAIChatPanel { background-color: #252525; }
#aiChatRulesBar { background-color: #2a2a2a; border: 1px solid #3f3f3f; border-radius: 4px; }
#aiChatRulesLabel { color: #b8b8b8; font-size: 10px; }
#aiChatModelRulesLabel { color: #8be9fd; font-size: 10px; font-style: italic; }
#aiChatTranscript { background-color: #202020; border: 1px solid #3f3f3f; border-radius: 4px; padding: 4px; }
#aiChatInput { background-color: #2a2a2a; color: #eeeeee; border: 1px solid #505050; border-radius: 4px;
  padding: 5px 7px; selection-background-color: #00a8b8; }
#aiChatInput:focus { border: 1px solid #00a8b8; }
#aiChatSendButton { background-color: #00a8b8; color: white; font-weight: bold; border: 1px solid #12c4d5;
  border-radius: 4px; padding: 5px 14px; }
#aiChatSendButton:hover { background-color: #12c4d5; }
#aiChatSendButton:pressed { background-color: #00808c; }
#aiChatSendButton:disabled { background-color: #3a3a3a; color: #7b7b7b; border: 1px solid #454545; }
#aiChatStatus { color: #f0b429; font-size: 10px; font-style: italic; }
#aiChatShortcutHint { color: #8a8a8a; font-size: 9px; }
#aiChatAttachButton, #aiChatRemoveButton { background-color: #3d3d3d; color: #dedede; border: 1px solid #565656;
  border-radius: 3px; padding: 3px 8px; font-size: 10px; }
#aiChatAttachButton:hover, #aiChatRemoveButton:hover { background-color: #505050; }
#aiChatAttachButton:disabled, #aiChatRemoveButton:disabled { background-color: #2a2a2a; color: #6e6e6e;
  border: 1px solid #3a3a3a; }
)";

}  // namespace

ReportAIChatPanel::ReportAIChatPanel(QObject* editor, QWidget* parent) : QWidget(parent), m_editor(editor) {
    setObjectName(QStringLiteral("reportAIChatPanel"));
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the panel's dark background would be missing.
    setAttribute(Qt::WA_StyledBackground, true);

    auto* barra = new QFrame(this);
    barra->setObjectName(QStringLiteral("aiChatRulesBar"));
    barra->setFrameShape(QFrame::NoFrame);
    auto* linhaRegras = new QHBoxLayout(barra);
    linhaRegras->setContentsMargins(8, 5, 8, 5);
    linhaRegras->setSpacing(6);
    m_rotuloRegras = new QLabel(semArquivoDeRegras(), barra);
    m_rotuloRegras->setObjectName(QStringLiteral("aiChatRulesLabel"));
    m_rotuloRegras->setWordWrap(true);
    m_anexar =
        new QPushButton(textoIdioma(QStringLiteral("Anexar regras..."), QStringLiteral("Attach rules...")), barra);
    m_anexar->setObjectName(QStringLiteral("aiChatAttachButton"));
    m_anexar->setToolTip(textoIdioma(
        QStringLiteral("Anexa um arquivo .txt, .json ou .docx com regras/protocolo de redacao e/ou base de referencia "
                       "de descricoes padronizadas para a IA seguir neste laudo"),
        QStringLiteral("Attach a .txt, .json or .docx file with writing rules/protocol and/or a standardized "
                       "description reference base for the AI to follow in this report")));
    m_remover = new QPushButton(textoIdioma(QStringLiteral("Remover"), QStringLiteral("Remove")), barra);
    m_remover->setObjectName(QStringLiteral("aiChatRemoveButton"));
    m_remover->setEnabled(false);
    linhaRegras->addWidget(m_rotuloRegras, 1);
    linhaRegras->addWidget(m_anexar);
    linhaRegras->addWidget(m_remover);

    m_rotuloRegrasModelo = new QLabel(this);
    m_rotuloRegrasModelo->setObjectName(QStringLiteral("aiChatModelRulesLabel"));
    m_rotuloRegrasModelo->setWordWrap(true);
    m_rotuloRegrasModelo->hide();

    m_transcricao = new QTextEdit(this);
    m_transcricao->setObjectName(QStringLiteral("aiChatTranscript"));
    m_transcricao->setReadOnly(true);
    m_transcricao->setAcceptRichText(true);
    m_transcricao->setFrameShape(QFrame::NoFrame);

    m_entrada = new QPlainTextEdit(this);
    m_entrada->setObjectName(QStringLiteral("aiChatInput"));
    m_entrada->setFrameShape(QFrame::NoFrame);
    m_entrada->setTabChangesFocus(true);
    m_entrada->setPlaceholderText(textoIdioma(QStringLiteral("Converse com a IA para editar o laudo..."),
                                              QStringLiteral("Chat with the AI to edit the report...")));
    const int linha = m_entrada->fontMetrics().lineSpacing();
    // Room for three to five lines plus 28 pixels: a line spacing of 16 gives a height between 76
    // and 108.
    m_entrada->setMinimumHeight(3 * linha + 28);
    m_entrada->setMaximumHeight(5 * linha + 28);

    m_enviar = new QPushButton(textoIdioma(QStringLiteral("Enviar"), QStringLiteral("Send")), this);
    m_enviar->setObjectName(QStringLiteral("aiChatSendButton"));
    m_enviar->setCursor(Qt::PointingHandCursor);

    m_dica = new QLabel(
        textoIdioma(QStringLiteral("Shift+Enter insere nova linha"), QStringLiteral("Shift+Enter inserts a new line")),
        this);
    m_dica->setObjectName(QStringLiteral("aiChatShortcutHint"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("aiChatStatus"));
    m_status->setWordWrap(true);
    // Error texts may quote the service: never read as markup.
    m_status->setTextFormat(Qt::PlainText);
    // This label shows a file name, which may hold characters that automatic detection would take
    // for markup.
    m_rotuloRegras->setTextFormat(Qt::PlainText);

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(6, 6, 6, 6);
    coluna->setSpacing(6);
    coluna->addWidget(barra);
    coluna->addWidget(m_rotuloRegrasModelo);
    coluna->addWidget(m_transcricao, 1);
    auto* linhaEntrada = new QHBoxLayout;
    linhaEntrada->setSpacing(6);
    linhaEntrada->addWidget(m_entrada, 1);
    linhaEntrada->addWidget(m_enviar, 0, Qt::AlignTop);
    coluna->addLayout(linhaEntrada);
    coluna->addWidget(m_dica);
    coluna->addWidget(m_status);

    setStyleSheet(QString::fromLatin1(kEstilo));

    // The buttons act when pressed down, not on release.
    connect(m_enviar, &QPushButton::pressed, this, &ReportAIChatPanel::enviarMensagem);
    connect(m_anexar, &QPushButton::pressed, this, &ReportAIChatPanel::anexarArquivoDeRegras);
    connect(m_remover, &QPushButton::pressed, this, &ReportAIChatPanel::removerArquivoDeRegras);

    // Key events reach the input widget itself, but wheel events go to the viewport of a scroll
    // area, so the filter is installed on different levels.
    m_entrada->installEventFilter(this);
    m_transcricao->viewport()->installEventFilter(this);
}

void ReportAIChatPanel::definirContexto(const QString& contexto) {
    m_contexto = contexto;
}

// Switches the panel to another document. The same path in another spelling changes nothing, so
// attached rules stay. Leaving a named document drops its rules from the panel but not from the
// settings. Rules attached while there was no document survive, unless the new document has stored
// rules that replace them.
void ReportAIChatPanel::definirDocumento(const QString& caminho) {
    const QString normalizado = normalizarCaminhoDocumento(caminho);
    if (normalizado == m_documento) return;
    if (!m_documento.isEmpty()) limparArquivoDeRegras();
    m_documento = normalizado;
    if (!m_documento.isEmpty()) restaurarRegrasDoDocumento(m_documento);
}

// Loads rules without any dialog or message. A blank path or a file without text leaves the
// present rules as they are.
void ReportAIChatPanel::carregarArquivoDeRegras(const QString& caminho) {
    if (caminho.trimmed().isEmpty()) return;
    const QString texto = readRulesFileText(caminho);
    if (texto.trimmed().isEmpty()) return;
    aplicarArquivoDeRegras(texto, QFileInfo(caminho).absoluteFilePath(), caminho);
    gravarRegrasDoDocumento(m_documento);
}

void ReportAIChatPanel::definirRegrasDoModelo(const QString& regras) {
    // Kept trimmed because enviarInstrucao compares the attached rules with it.
    m_regrasModelo = regras.trimmed();
    const bool ha = !m_regrasModelo.isEmpty();
    m_rotuloRegrasModelo->setText(
        ha ? textoIdioma(QStringLiteral("Regras deste modelo carregadas e aplicadas pela IA."),
                         QStringLiteral("This model's rules are loaded and applied by the AI."))
           : QString());
    m_rotuloRegrasModelo->setToolTip(m_regrasModelo);
    m_rotuloRegrasModelo->setVisible(ha);
}

void ReportAIChatPanel::agendarPreenchimentoComTranscricao(const QString& transcricao) {
    if (transcricao.trimmed().isEmpty()) return;
    m_transcricaoPendente = transcricao;
    // A zero timer runs once control is back in the event loop, so the caller can finish setting
    // up the panel first. Two calls in a row send once: the first run clears the pending text and
    // the second finds it empty.
    QTimer::singleShot(0, this, &ReportAIChatPanel::preencherModeloComTranscricao);
}

void ReportAIChatPanel::enviarMensagem() {
    const QString texto = m_entrada->toPlainText().trimmed();
    // Without an editor the typed text stays in the field, since it is cleared only after this
    // check.
    if (texto.isEmpty() || !m_editor) return;
    m_entrada->clear();
    enviarInstrucao(texto, texto, false);
}

void ReportAIChatPanel::preencherModeloComTranscricao() {
    if (m_transcricaoPendente.isEmpty() || !m_editor) return;
    // Here the pending text is just a flag: the instruction refers to the transcription in the
    // context, so the context has to contain it. It is cleared before the request because events
    // are still handled during the wait, and another timer could fire then.
    m_transcricaoPendente.clear();
    enviarInstrucao(
        QStringLiteral("Preencha este documento com o conteudo COMPLETO da transcricao ditada pelo profissional que "
                       "esta no contexto, seguindo as regras deste modelo de documento e preservando a estrutura, os "
                       "titulos e a formatacao ja existentes nele. Nao invente achados que nao estejam na "
                       "transcricao e nao remova partes do modelo que nao tenham conteudo correspondente na "
                       "transcricao."),
        textoIdioma(QStringLiteral("Preenchendo o modelo com a transcrição do Laudo por Voz..."),
                    QStringLiteral("Filling the model with the Voice Report transcription...")),
        true);
}

// Carries one request from the user's bubble to the applied answer, returning only when the
// request is over. textoMostrado is what the transcript shows; instrucao is what is sent and kept
// in the history.
void ReportAIChatPanel::enviarInstrucao(const QString& instrucao, const QString& textoMostrado, bool mesclar) {
    if (instrucao.isEmpty() || !m_editor) return;
    adicionarBolha(textoIdioma(QStringLiteral("Você"), QStringLiteral("You")), textoMostrado, true);
    m_status->clear();
    m_pontos = 0;
    m_caracteres = 0;
    // Has to be set before the bubble is drawn, as atualizarBolhaPensando does nothing without it.
    m_pensando = true;
    atualizarBolhaPensando();
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(400);
        connect(m_timer, &QTimer::timeout, this, &ReportAIChatPanel::animarBolhaPensando);
    }
    m_timer->start();
    // Events still run during the wait. With the button and the field disabled, the user cannot
    // start a second request inside the first.
    habilitarEntrada(false);

    QString secao;
    if (!lerSecao(m_editor.data(), secao)) {
        pararBolhaPensando();
        habilitarEntrada(true);
        m_status->setText(textoIdioma(QStringLiteral("Nao foi possivel ler a secao ativa do editor."),
                                      QStringLiteral("Could not read the editor's active section.")));
        return;
    }

    QString contexto = m_contexto;
    // The model's rules travel as an argument of their own, so an attached file with the same text
    // is left out instead of being sent twice. The placeholder is filled in the literal alone,
    // before it is appended, so a "%1" in the context stays untouched.
    if (!m_textoRegras.isEmpty() && m_textoRegras.trimmed() != m_regrasModelo)
        contexto += QStringLiteral(
                        "\n\nRegras definidas pelo usuario para este laudo (siga estas regras ao editar, sempre que "
                        "forem aplicaveis):\n%1")
                        .arg(m_textoRegras);

    // Either object may be deleted while the request waits; these local pointers then turn null.
    // After the call, painel is tested before any member is touched, because this may no longer
    // exist.
    QPointer<ReportAIChatPanel> painel(this);
    QPointer<QObject> editor(m_editor);
    // A window closed during the wait is deleted only once the request's
    // loop has returned: its editor still exists then, but the answer
    // belongs to nobody any more.
    auto* editorVisivel = qobject_cast<QWidget*>(m_editor.data());
    // Only a window that was visible at the start can count as closed later. For an editor that is
    // no widget, or is not shown yet, this is false and the answer is applied without the
    // visibility test.
    const bool janelaAberta = editorVisivel && editorVisivel->window()->isVisible();
    QString editado, comentario, erro;
    const bool ok = solicitarEdicaoIA(secao, contexto, m_regrasModelo, m_historico, instrucao, mesclar, editado,
                                      comentario, erro, [painel](int n) {
                                          // Progress arriving after the panel is gone or the
                                          // thinking bubble has stopped is dropped.
                                          if (!painel || !painel->m_pensando) return;
                                          painel->m_caracteres = n;
                                          painel->atualizarBolhaPensando();
                                      });
    if (!painel) return;
    // The panel is made usable again before the checks below, so each early return leaves the
    // input enabled.
    pararBolhaPensando();
    habilitarEntrada(true);
    if (!editor) return;
    if (janelaAberta && !qobject_cast<QWidget*>(editor.data())->window()->isVisible()) return;
    if (!ok) {
        // A failed request stays out of the history, so later requests do not carry a question
        // without an answer.
        m_status->setText(erro);
        return;
    }
    const QString rotuloIA = textoIdioma(QStringLiteral("IA"), QStringLiteral("AI"));
    // An empty edit means the AI only commented: nothing is written, and the exchange still enters
    // the history.
    if (!editado.isEmpty()) {
        // The editor stayed usable during the wait: write only into the very
        // section that was sent, untouched, never over another section or
        // over what the clinician typed meanwhile.
        QString agora;
        const bool lida = lerSecao(editor.data(), agora);
        // The comparison is on the exact HTML, so a change of formatting alone also blocks the
        // write. The comment is still shown, but the exchange is not recorded, as its edit never
        // took effect.
        if (lida && agora != secao) {
            m_status->setText(textoIdioma(
                QStringLiteral("A secao mudou enquanto a IA respondia; a edicao nao foi aplicada."),
                QStringLiteral("The section changed while the AI was answering; the edit was not applied.")));
            adicionarBolha(rotuloIA, comentario, false);
            return;
        }
        if (!lida || !gravarSecao(editor.data(), editado)) {
            m_status->setText(
                textoIdioma(QStringLiteral("A IA respondeu, mas nao foi possivel aplicar a edicao no editor."),
                            QStringLiteral("The AI responded, but the edit could not be applied to the editor.")));
            return;
        }
    }
    m_status->clear();
    adicionarBolha(rotuloIA, comentario, false);
    // Question and answer are added together, and only here, so the two roles alternate. The
    // section's HTML is not part of the history.
    m_historico.append({QStringLiteral("user"), instrucao});
    m_historico.append({QStringLiteral("assistant"), comentario});
}

QString ReportAIChatPanel::montarBolhaHtml(const QString& rotulo, const QString& texto, bool usuario) {
    // Escaping comes before the line breaks are inserted; the other way round the <br> tags would
    // show as text. "a<b" followed by a new line and "c" becomes "a&lt;b<br>c".
    const QString corpo = escapar(texto).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    const QString fundo = usuario ? QStringLiteral("#0d7c8a") : QStringLiteral("#3a3a3a");
    const QString cor = usuario ? QStringLiteral("#ffffff") : QStringLiteral("#eeeeee");
    const QString corRotulo = usuario ? QStringLiteral("#d7f7fb") : QStringLiteral("#8be9fd");
    const QString bolha = QStringLiteral(
                              "<td style=\"background-color:%1; color:%2; padding:8px;\"><span "
                              "style=\"color:%3; font-weight:bold; font-size:10px;\">%4</span><br>%5</td>")
                              .arg(fundo, cor, corRotulo, escapar(rotulo), corpo);
    const QString espaco = QStringLiteral("<td width=\"18%\">&nbsp;</td>");
    // An empty cell of 18 % pushes the user's bubbles to the right and leaves the AI's on the
    // left.
    const QString linha = usuario ? espaco + bolha : bolha + espaco;
    return QStringLiteral(
               "<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" "
               "style=\"margin-bottom:8px;\"><tr>%1</tr></table>")
        .arg(linha);
}

// Adds a lasting bubble. The thinking bubble is never stored in m_bolhas; during a request it is
// redrawn after the stored ones, so it stays last.
void ReportAIChatPanel::adicionarBolha(const QString& rotulo, const QString& texto, bool usuario) {
    const QString html = montarBolhaHtml(rotulo, texto, usuario);
    m_bolhas.append(html);
    if (m_pensando)
        atualizarBolhaPensando();
    else
        mostrarBolhas(QString());
}

void ReportAIChatPanel::mostrarBolhas(const QString& extra) {
    // Replacing the HTML rebuilds the whole transcript and loses the scroll position, so each
    // redraw, including each tick of the animation, goes back to the end.
    m_transcricao->setHtml(m_bolhas.join(QString()) + extra);
    QScrollBar* barra = m_transcricao->verticalScrollBar();
    barra->setValue(barra->maximum());
}

void ReportAIChatPanel::atualizarBolhaPensando() {
    if (!m_pensando) return;
    const QString texto =
        m_caracteres < 1
            ? textoIdioma(QStringLiteral("Pensando"), QStringLiteral("Thinking")) + QString(m_pontos, QLatin1Char('.'))
            : textoIdioma(QStringLiteral("Escrevendo... (%1 caracteres)"), QStringLiteral("Writing... (%1 characters)"))
                  .arg(m_caracteres);
    mostrarBolhas(montarBolhaHtml(textoIdioma(QStringLiteral("IA"), QStringLiteral("AI")), texto, false));
}

void ReportAIChatPanel::animarBolhaPensando() {
    // Cycles through 1, 2 and 3 dots; the 0 set at the start of a request appears only until the
    // first tick.
    m_pontos = (m_pontos % 3) + 1;
    atualizarBolhaPensando();
}

void ReportAIChatPanel::pararBolhaPensando() {
    if (m_timer) m_timer->stop();
    if (!m_pensando) return;
    // Cleared before the redraw so that a late tick or progress report cannot bring the bubble
    // back.
    m_pensando = false;
    mostrarBolhas(QString());
}

void ReportAIChatPanel::habilitarEntrada(bool sim) {
    m_enviar->setEnabled(sim);
    m_entrada->setEnabled(sim);
}

// Handles Enter in the input and Ctrl+wheel over the transcript. Shift+Enter passes through to
// insert a line; plain Enter is consumed even when the field is blank, so it never adds one.
bool ReportAIChatPanel::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == m_entrada && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            if (tecla->modifiers() & Qt::ShiftModifier) return QWidget::eventFilter(objeto, evento);
            enviarMensagem();
            return true;
        }
    }
    if (objeto == m_transcricao->viewport() && evento->type() == QEvent::Wheel) {
        auto* roda = static_cast<QWheelEvent*>(evento);
        if ((roda->modifiers() & Qt::ControlModifier) && roda->angleDelta().y() != 0) {
            QScrollBar* barra = m_transcricao->verticalScrollBar();
            // The delta comes in eighths of a degree: a usual notch of 120 is 15 degrees and
            // scrolls by 60. Consuming the event also keeps the read-only QTextEdit from zooming,
            // its normal reaction to Ctrl+wheel.
            barra->setValue(barra->value() - 4 * (roda->angleDelta().y() / 8));
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Changes only the panel's state and labels. Callers that pick a new file store the association
// themselves; a restore skips that, as its entry already exists.
void ReportAIChatPanel::aplicarArquivoDeRegras(const QString& texto, const QString& caminhoAbsoluto,
                                               const QString& dica) {
    m_textoRegras = texto;
    m_caminhoRegras = caminhoAbsoluto;
    m_rotuloRegras->setText(QFileInfo(caminhoAbsoluto).fileName());
    m_rotuloRegras->setToolTip(dica);
    m_remover->setEnabled(true);
}

// Leaves the stored association alone, which is why definirDocumento can use it when it switches
// documents.
void ReportAIChatPanel::limparArquivoDeRegras() {
    m_textoRegras.clear();
    m_caminhoRegras.clear();
    m_rotuloRegras->setText(semArquivoDeRegras());
    m_rotuloRegras->setToolTip(QString());
    m_remover->setEnabled(false);
}

void ReportAIChatPanel::anexarArquivoDeRegras() {
    QString escolhido, texto, erro;
    if (!escolherArquivoDeRegras(this, escolhido, texto, erro)) return;
    // A file without text reports the error and keeps the rules attached before.
    if (texto.trimmed().isEmpty()) {
        m_status->setText(erro);
        return;
    }
    aplicarArquivoDeRegras(texto, QFileInfo(escolhido).absoluteFilePath(), escolhido);
    m_status->clear();
    gravarRegrasDoDocumento(m_documento);
}

// Unlike a change of document, this also deletes the stored entry, so the rules do not return when
// the document is next opened.
void ReportAIChatPanel::removerArquivoDeRegras() {
    limparArquivoDeRegras();
    esquecerRegrasDoDocumento(m_documento);
}

// Saving under another path moves the association: the old entry is deleted and the current rules
// are stored under the new path. On the first save of an unnamed document, rules attached earlier
// are stored here.
void ReportAIChatPanel::documentoSalvo(const QString& caminho) {
    const QString normalizado = normalizarCaminhoDocumento(caminho);
    if (normalizado.isEmpty()) return;
    if (!m_documento.isEmpty() && m_documento != normalizado) esquecerRegrasDoDocumento(m_documento);
    m_documento = normalizado;
    gravarRegrasDoDocumento(m_documento);
}

QString ReportAIChatPanel::normalizarCaminhoDocumento(const QString& caminho) {
    if (caminho.trimmed().isEmpty()) return QString();
    const QFileInfo info(caminho);
    QString c = info.canonicalFilePath();
    // The canonical path is empty for a file that does not exist, so the absolute one stands in.
    if (c.isEmpty()) c = info.absoluteFilePath();
    // Spellings of one path must give one key: on Windows "C:\Laudos\A.docx" becomes
    // "c:/laudos/a.docx". Paths that differ only in case count as the same document.
    return QDir::cleanPath(QDir::fromNativeSeparators(c)).toLower();
}

QString ReportAIChatPanel::chaveDocumento(const QString& caminho) {
    const QString normalizado = normalizarCaminhoDocumento(caminho);
    if (normalizado.isEmpty()) return QString();
    // QSettings reads slashes in a key as subgroups. The hash turns a path of any length into 40
    // hexadecimal digits without them.
    return QStringLiteral("documento_") +
           QString::fromLatin1(QCryptographicHash::hash(normalizado.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// Brings the stored entry in line with the panel: with rules it writes the file's path, without
// them it removes the entry. Only the path is kept, so a restore reads the file again and picks up
// changes made to it. A document without a path stores nothing.
void ReportAIChatPanel::gravarRegrasDoDocumento(const QString& documento) {
    const QString chave = chaveDocumento(documento);
    if (chave.isEmpty()) return;
    QSettings s(configuracaoGlobal()->caminhoJanelas(), QSettings::IniFormat);
    s.beginGroup(QLatin1String(kGrupoRegras));
    if (!m_textoRegras.trimmed().isEmpty() && !m_caminhoRegras.isEmpty())
        s.setValue(chave, m_caminhoRegras);
    else
        s.remove(chave);
}

void ReportAIChatPanel::esquecerRegrasDoDocumento(const QString& documento) {
    const QString chave = chaveDocumento(documento);
    if (chave.isEmpty()) return;
    QSettings s(configuracaoGlobal()->caminhoJanelas(), QSettings::IniFormat);
    s.beginGroup(QLatin1String(kGrupoRegras));
    s.remove(chave);
}

void ReportAIChatPanel::restaurarRegrasDoDocumento(const QString& documento) {
    const QString chave = chaveDocumento(documento);
    if (chave.isEmpty()) return;
    QSettings s(configuracaoGlobal()->caminhoJanelas(), QSettings::IniFormat);
    s.beginGroup(QLatin1String(kGrupoRegras));
    const QString guardado = s.value(chave).toString();
    if (guardado.isEmpty()) return;
    const QString texto = QFileInfo::exists(guardado) ? readRulesFileText(guardado) : QString();
    // A rules file that has vanished or holds no text loses its entry, so it is not tried again at
    // the next opening.
    if (texto.trimmed().isEmpty()) {
        s.remove(chave);
        return;
    }
    aplicarArquivoDeRegras(texto, QFileInfo(guardado).absoluteFilePath(), guardado);
}

// Creates the panel and feeds it in a fixed order. The document comes before the rules file, so a
// file given here replaces the restored one and is stored for that document. The filling comes
// last and starts from the event loop, when context and model rules are in place. A non-null
// parent owns the panel.
ReportAIChatPanel* montarPainelIA(QWidget* parent, QObject* editor, const DadosPainelIA& dados) {
    auto* painel = new ReportAIChatPanel(editor, parent);
    painel->definirContexto(dados.contexto);
    painel->definirDocumento(dados.documento);
    // The editor is known only as a QObject, so signal and slot are matched by their text at run
    // time, and the signatures must keep this exact form.
    if (editor) QObject::connect(editor, SIGNAL(documentSaved(QString)), painel, SLOT(documentoSalvo(QString)));
    painel->carregarArquivoDeRegras(dados.arquivoRegras);
    painel->definirRegrasDoModelo(dados.regrasModelo);
    painel->agendarPreenchimentoComTranscricao(dados.transcricao);
    return painel;
}

}  // namespace htmleditor
