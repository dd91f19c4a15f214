#pragma once
// The chat column beside the generated document: an instruction typed here
// goes with the editor's active section, the visit context, the rules and
// the earlier exchanges to the AI edit request; the edited section comes
// back into the editor and the reply shows as a chat bubble. A rules file
// (.txt, .json, .docx) can be attached and is remembered per document in
// the window-geometry settings file (group "AIChatRegras"). A document
// generated right after a spoken report is filled from the dictation once.
//
// The editor is any object offering the slots `activeSectionHtml` and
// `setActiveSectionHtml`; the panel calls them by name and holds the object
// through a guarded pointer, so it stops sending when the editor is gone.
//
// The request waits in a local event loop while the editor stays usable.
// An answer is written only when the active section still holds exactly the
// HTML that was sent: a click into another section, a page change or typing
// meanwhile would otherwise be overwritten. The panel itself may be
// destroyed inside the request (the window closed): the rest of the send is
// then a no-op.

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class QTimer;

namespace htmleditor {

class ReportAIChatPanel : public QWidget {
    Q_OBJECT
public:
    ReportAIChatPanel(QObject* editor, QWidget* parent = nullptr);

    void definirContexto(const QString& contexto);
    void definirDocumento(const QString& caminho);
    void carregarArquivoDeRegras(const QString& caminho);
    void definirRegrasDoModelo(const QString& regras);
    void agendarPreenchimentoComTranscricao(const QString& transcricao);

    /// The exchanges that succeeded, oldest first ("user"/"assistant").
    const QList<QPair<QString, QString>>& historico() const { return m_historico; }
    /// The HTML of every bubble shown so far, in order.
    const QStringList& bolhas() const { return m_bolhas; }
    /// The normalised path of the document being edited.
    QString documento() const { return m_documento; }
    /// The absolute path of the attached rules file (empty when none).
    QString arquivoDeRegras() const { return m_caminhoRegras; }

    /// "/"-separated, cleaned, lower-case canonical (else absolute) path;
    /// empty for a blank path.
    static QString normalizarCaminhoDocumento(const QString& caminho);
    /// "documento_" + SHA-1 (hex) of the normalised path; empty for a blank path.
    static QString chaveDocumento(const QString& caminho);
    static QString montarBolhaHtml(const QString& rotulo, const QString& texto, bool usuario);

public slots:
    void enviarMensagem();
    void preencherModeloComTranscricao();
    void animarBolhaPensando();
    void anexarArquivoDeRegras();
    void removerArquivoDeRegras();
    void documentoSalvo(const QString& caminho);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void enviarInstrucao(const QString& instrucao, const QString& textoMostrado, bool mesclar);
    void adicionarBolha(const QString& rotulo, const QString& texto, bool usuario);
    void atualizarBolhaPensando();
    void pararBolhaPensando();
    void mostrarBolhas(const QString& extra);
    void habilitarEntrada(bool sim);
    void aplicarArquivoDeRegras(const QString& texto, const QString& caminhoAbsoluto, const QString& dica);
    void limparArquivoDeRegras();
    void gravarRegrasDoDocumento(const QString& documento);
    void esquecerRegrasDoDocumento(const QString& documento);
    void restaurarRegrasDoDocumento(const QString& documento);

    QPointer<QObject> m_editor;
    QString m_documento;
    QString m_caminhoRegras;
    QString m_contexto;
    QString m_textoRegras;
    QString m_regrasModelo;
    QString m_transcricaoPendente;
    QList<QPair<QString, QString>> m_historico;
    QStringList m_bolhas;
    bool m_pensando = false;
    int m_pontos = 0;
    int m_caracteres = 0;
    QTimer* m_timer = nullptr;

    QLabel* m_rotuloRegras = nullptr;
    QPushButton* m_anexar = nullptr;
    QPushButton* m_remover = nullptr;
    QLabel* m_rotuloRegrasModelo = nullptr;
    QTextEdit* m_transcricao = nullptr;
    QPlainTextEdit* m_entrada = nullptr;
    QPushButton* m_enviar = nullptr;
    QLabel* m_dica = nullptr;
    QLabel* m_status = nullptr;
};

/// What the caller hands the panel when the window opens; each may be empty.
struct DadosPainelIA {
    QString contexto;       ///< visit data and, after a spoken report, its text
    QString documento;      ///< the document's path (empty: not saved yet)
    QString arquivoRegras;  ///< a rules file to attach
    QString regrasModelo;   ///< the template's own rules
    QString transcricao;    ///< the spoken report that arms the automatic fill
};

/// Builds the panel for `editor` the way the window's AI panel factory must:
/// context, document, the editor's saves followed, rules file, template
/// rules, transcription, in this order.
ReportAIChatPanel* montarPainelIA(QWidget* parent, QObject* editor, const DadosPainelIA& dados);

}  // namespace htmleditor
