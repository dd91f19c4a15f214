// The two account dialogs of the login card: signing up (the back end then
// e-mails a password) and asking for a temporary password. Neither request
// carries a password; every text is trimmed before it is sent.
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/SessaoWorkstation.h"
#include "cloud/ui/TemaWorkstation.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

/// The shared frame of both dialogs: title, message (hidden), stretch and
/// the button row, with the fields inserted by the caller before the
/// message.
struct QuadroDialogo {
    // Borrowed, not owned: the dialog is a local of the method that calls montarQuadro, so a frame
    // must not be kept after that method returns.
    QDialog* dialogo = nullptr;
    QVBoxLayout* layout = nullptr;
    // Exists from montarQuadro on, but enters the layout in fecharQuadro, which is what puts it
    // below the fields.
    QLabel* mensagem = nullptr;
    // Also placed by fecharQuadro. The caller connects its click and swaps its text while a
    // request is running.
    QPushButton* acao = nullptr;
};

// Builds the upper part of a dialog. The caller then adds its fields to q.layout and ends with
// fecharQuadro; until that call the message and the action button are children of the dialog
// without a place in its layout.
QuadroDialogo montarQuadro(QDialog& d, const QString& titulo, const QString& acao) {
    QuadroDialogo q;
    q.dialogo = &d;
    d.setStyleSheet(
        QStringLiteral("QDialog { background: #1c1c1c; }QLabel { color: #8B95A0; font: 9pt \"Segoe UI\"; "
                       "background: transparent; }"));
    q.layout = new QVBoxLayout(&d);
    q.layout->setContentsMargins(16, 16, 16, 16);
    auto* t = new QLabel(titulo, &d);
    t->setStyleSheet(
        QStringLiteral("QLabel { color: #E6E6E6; font: 700 11pt \"Segoe UI\"; background: transparent; }"));
    q.layout->addWidget(t);
    q.mensagem = new QLabel(&d);
    q.mensagem->setObjectName(QStringLiteral("lblMensagemDialogo"));
    // The label also shows error texts handed back by the session, so markup in them must appear
    // as typed instead of being rendered.
    q.mensagem->setTextFormat(Qt::PlainText);
    q.mensagem->setWordWrap(true);
    q.mensagem->setStyleSheet(
        QStringLiteral("QLabel { color: #E67E22; font: 9pt \"Segoe UI\"; background: transparent; }"));
    // A hidden widget takes no room in a layout, so there is no gap above the buttons until a
    // message is shown.
    q.mensagem->hide();
    q.acao = criarBotao(acao, &d, true);
    q.acao->setObjectName(QStringLiteral("btnAcaoDialogo"));
    return q;
}

// Call it once, after the last field: whatever is added to q.layout later lands under the buttons.
void fecharQuadro(QuadroDialogo& q) {
    q.layout->addWidget(q.mensagem);
    q.layout->addStretch(1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    QPushButton* cancelar =
        criarBotao(textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")), q.dialogo, false);
    cancelar->setObjectName(QStringLiteral("btnCancelarDialogo"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text field would
    // press one of them. With both settings off, Enter does nothing unless a dialog wires it up
    // itself, as the password dialog does.
    for (QPushButton* b : {cancelar, q.acao}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    QObject::connect(cancelar, &QPushButton::clicked, q.dialogo, &QDialog::reject);
    botoes->addWidget(cancelar);
    botoes->addWidget(q.acao);
    q.layout->addLayout(botoes);
}

// A later call replaces the earlier text; nothing hides the label again while the dialog is open.
void mostrarMensagemDialogo(QLabel* l, const QString& t) {
    l->setText(t);
    l->show();
}

// Sets just the title and the text, so the remaining fields of the message keep their defaults.
void informar(const QString& titulo, const QString& texto) {
    CInteracaoUsuario::Mensagem m;
    m.titulo = titulo;
    m.texto = texto;
    mostrarMensagem(m);
}

// Skips the brackets, blank and hyphen that formatarTelefone puts in: "(11) 91234-5678" counts as
// 11.
int contarDigitos(const QString& t) {
    int n = 0;
    for (QChar c : t)
        if (c.isDigit()) ++n;
    return n;
}

}  // namespace

// Throws away all but the digits 0 to 9 and rebuilds the punctuation from them, so it can be run
// on its own output without changing it. "11912345678" becomes "(11) 91234-5678" and "1132345678"
// becomes "(11) 3234-5678"; text without digits gives an empty string.
QString formatarTelefone(const QString& texto) {
    QString d;
    for (QChar c : texto) {
        // Digits after the eleventh are dropped, so an overlong paste keeps its beginning.
        if (d.size() >= 11) break;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
    }
    if (d.isEmpty()) return QString();
    // The split moves when the eleventh digit arrives: "(11) 9123-4567" followed by an 8 turns
    // into "(11) 91234-5678".
    const bool onze = d.size() == 11;
    // The closing bracket waits for a third digit, and the hyphen below for a digit after it. If
    // they were added sooner, Backspace would remove them and the next formatting would put them
    // straight back, leaving the user stuck.
    QString r = QLatin1Char('(') + d.left(2);
    if (d.size() > 2) r += QStringLiteral(") ") + d.mid(2, onze ? 5 : 4);
    if (d.size() > (onze ? 7 : 6)) r += QLatin1Char('-') + d.mid(onze ? 7 : 6);
    return r;
}

// Passes the request to the session and returns its result. The dialog copes with a failure that
// leaves erro empty by showing a text of its own.
bool CfrmProcessosWorkstation::cadastrarUsuarioNuvem(const QString& nome, const QString& telefone, const QString& email,
                                                     QString* erro) {
    return m_sessao->cadastrar(nome, telefone, email, erro);
}

bool CfrmProcessosWorkstation::solicitarRedefinicaoSenha(const QString& email, QString* erro) {
    return m_sessao->solicitarRedefinicao(email, erro);
}

// Checks the fields on each click of the action button and keeps the dialog open, with a message,
// until a request succeeds or the user cancels.
void CfrmProcessosWorkstation::mostrarDialogoCadastro() {
    QDialog d(this);
    d.setObjectName(QStringLiteral("dlgCadastroNuvem"));
    d.setWindowTitle(textoIdioma(QStringLiteral("Cadastre-se"), QStringLiteral("Sign up")));
    d.resize(420, 420);
    QuadroDialogo q =
        montarQuadro(d, textoIdioma(QStringLiteral("Criar nova conta"), QStringLiteral("Create new account")),
                     textoIdioma(QStringLiteral("Cadastrar"), QStringLiteral("Sign up")));
    q.layout->setSpacing(8);
    auto* nota =
        new QLabel(textoIdioma(QString::fromUtf8("* campos obrigatórios"), QStringLiteral("* required fields")), &d);
    nota->setStyleSheet(QStringLiteral("QLabel { color: #8B95A0; font: 8pt \"Segoe UI\"; background: transparent; }"));
    q.layout->addWidget(nota);
    // Appends a labelled field to the layout, so the order of the calls is the order on screen,
    // and all of them must come before fecharQuadro.
    const auto campo = [&](const QString& rotulo, const QString& nome) {
        auto* c = new QLineEdit(&d);
        c->setObjectName(nome);
        c->setStyleSheet(QLatin1String(tema_nuvem::kEstiloEntradaDialogo));
        q.layout->addLayout(criarCampoRotulado(rotulo, c, &d));
        return c;
    };
    QLineEdit* nome =
        campo(textoIdioma(QStringLiteral("Nome *"), QStringLiteral("Name *")), QStringLiteral("txtNomeCadastro"));
    QLineEdit* telefone = campo(textoIdioma(QStringLiteral("Telefone *"), QStringLiteral("Phone *")),
                                QStringLiteral("txtTelefoneCadastro"));
    telefone->setPlaceholderText(QStringLiteral("(11) 91234-5678"));
    // Exactly the length of "(11) 91234-5678", the longest text formatarTelefone returns.
    telefone->setMaxLength(15);
    QLineEdit* email = campo(QStringLiteral("E-mail *"), QStringLiteral("txtEmailCadastro"));
    email->setPlaceholderText(exemploEmailClinica());
    // textEdited reports the user's edits and not setText, so rewriting the text here does not
    // call this handler again.
    connect(telefone, &QLineEdit::textEdited, telefone, [telefone] {
        const QString f = formatarTelefone(telefone->text());
        // setText moves the cursor to the end, so text that is already in shape is left alone.
        if (f != telefone->text()) telefone->setText(f);
    });
    fecharQuadro(q);
    // Turns null if the window is destroyed while the request is being handled, which the click
    // handler checks.
    QPointer<CfrmProcessosWorkstation> eu(this);
    // The handler holds this method's locals by reference, so the method must not return while the
    // button can still be clicked.
    connect(q.acao, &QPushButton::clicked, &d, [&, eu] {
        const QString n = nome->text().trimmed(), t = telefone->text().trimmed(), e = email->text().trimmed();
        if (n.isEmpty() || t.isEmpty() || e.isEmpty()) {
            mostrarMensagemDialogo(q.mensagem, textoIdioma(QStringLiteral("Preencha nome, telefone e e-mail."),
                                                           QStringLiteral("Fill in name, phone and e-mail.")));
            return;
        }
        // Ten or eleven digits are the two complete shapes formatarTelefone produces: two for the
        // area code, then eight or nine. "(11) 9123" has six and is refused.
        const int digitos = contarDigitos(t);
        if (digitos != 10 && digitos != 11) {
            mostrarMensagemDialogo(
                q.mensagem,
                textoIdioma(QStringLiteral("Informe um telefone completo com DDD - ex.: (11) 91234-5678."),
                            QStringLiteral("Enter a complete phone number with area code - e.g. (11) 91234-5678.")));
            return;
        }
        // Must precede processEvents, which also delivers waiting clicks: a second click would
        // otherwise start a second sign-up.
        q.acao->setEnabled(false);
        q.acao->setText(textoIdioma(QStringLiteral("Cadastrando..."), QStringLiteral("Signing up...")));
        // Lets the disabled button and its new text be painted before the request starts.
        QApplication::processEvents();
        QString erro;
        const bool ok = eu && eu->cadastrarUsuarioNuvem(n, t, e, &erro);
        // The dialog is a child of the window, so neither its widgets nor the window's members may
        // be touched once the window is gone.
        if (!eu) return;
        // Restored before the result is examined, so that a failed attempt can be repeated from
        // the same dialog.
        q.acao->setEnabled(true);
        q.acao->setText(textoIdioma(QStringLiteral("Cadastrar"), QStringLiteral("Sign up")));
        if (!ok) {
            mostrarMensagemDialogo(q.mensagem, !erro.isEmpty()
                                                   ? erro
                                                   : textoIdioma(QStringLiteral("Falha ao realizar o cadastro."),
                                                                 QStringLiteral("Failed to sign up.")));
            return;
        }
        // Closes the dialog ahead of the success message. The locals stay valid, because the
        // dialog's loop cannot return before this handler does.
        d.accept();
        // Leaves the login card filled in with the new address, so that just the e-mailed password
        // remains to be typed.
        if (m_txtUsuario) m_txtUsuario->setText(e);
        informar(textoIdioma(QStringLiteral("Cadastre-se"), QStringLiteral("Sign up")),
                 textoIdioma(
                     QStringLiteral("Cadastro realizado com sucesso! A senha foi enviada para o seu email cadastrado."),
                     QStringLiteral("Sign up successful! The password was sent to your e-mail.")));
    });
    executarDialogo(&d);
}

// Follows the same course as the sign-up dialog with a single field, which is also locked while
// the request runs.
void CfrmProcessosWorkstation::mostrarDialogoEsqueciSenha() {
    QDialog d(this);
    d.setObjectName(QStringLiteral("dlgEsqueciSenhaNuvem"));
    d.setWindowTitle(textoIdioma(QStringLiteral("Esqueceu sua senha?"), QStringLiteral("Forgot your password?")));
    d.resize(380, 220);
    QuadroDialogo q = montarQuadro(d, textoIdioma(QStringLiteral("Redefinir senha"), QStringLiteral("Reset password")),
                                   textoIdioma(QStringLiteral("Enviar"), QStringLiteral("Send")));
    q.layout->setSpacing(10);
    auto* texto =
        new QLabel(textoIdioma(QString::fromUtf8("Informe seu e-mail. Enviaremos uma senha temporária para você "
                                                 "acessar e criar uma nova senha."),
                               QStringLiteral("Enter your e-mail. We'll send a temporary password so you can "
                                              "sign in and create a new one.")),
                   &d);
    texto->setWordWrap(true);
    q.layout->addWidget(texto);
    auto* email = new QLineEdit(&d);
    email->setObjectName(QStringLiteral("txtEmailEsqueci"));
    email->setStyleSheet(QLatin1String(tema_nuvem::kEstiloEntradaDialogo));
    email->setPlaceholderText(exemploEmailClinica());
    // Starts from what was typed in the login card. Blank text is not copied, which keeps the
    // sample address visible as a placeholder.
    if (m_txtUsuario && !m_txtUsuario->text().trimmed().isEmpty()) email->setText(m_txtUsuario->text().trimmed());
    q.layout->addWidget(email);
    fecharQuadro(q);
    // Needed because fecharQuadro leaves the dialog without a default button. click() does nothing
    // on a disabled button, so Enter is ignored while a request is running.
    connect(email, &QLineEdit::returnPressed, q.acao, &QPushButton::click);
    QPointer<CfrmProcessosWorkstation> eu(this);
    connect(q.acao, &QPushButton::clicked, &d, [&, eu] {
        const QString e = email->text().trimmed();
        if (e.isEmpty()) {
            mostrarMensagemDialogo(
                q.mensagem, textoIdioma(QStringLiteral("Informe o e-mail."), QStringLiteral("Enter the e-mail.")));
            return;
        }
        q.acao->setEnabled(false);
        q.acao->setText(textoIdioma(QStringLiteral("Enviando..."), QStringLiteral("Sending...")));
        // Keeps the address on screen equal to the one being sent, which was copied into e above.
        email->setEnabled(false);
        QApplication::processEvents();
        QString erro;
        const bool ok = eu && eu->solicitarRedefinicaoSenha(e, &erro);
        // As in the sign-up dialog, nothing of the dialog or the window may be used after this
        // point if the window has gone.
        if (!eu) return;
        q.acao->setEnabled(true);
        q.acao->setText(textoIdioma(QStringLiteral("Enviar"), QStringLiteral("Send")));
        // Unlocked on failure too, so that a mistyped address can be corrected and sent again.
        email->setEnabled(true);
        if (!ok) {
            mostrarMensagemDialogo(q.mensagem,
                                   !erro.isEmpty()
                                       ? erro
                                       : textoIdioma(QString::fromUtf8("Falha ao solicitar a redefinição de senha."),
                                                     QStringLiteral("Failed to request the password reset.")));
            return;
        }
        d.accept();
        informar(textoIdioma(QStringLiteral("Esqueceu sua senha?"), QStringLiteral("Forgot your password?")),
                 textoIdioma(QString::fromUtf8("Um e-mail foi enviado para a redefinição da senha."),
                             QString::fromUtf8("An e-mail was sent for the password reset.")));
    });
    executarDialogo(&d);
}
